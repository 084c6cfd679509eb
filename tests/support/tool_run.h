// Runs a program the tests need (the PDF tools, xmllint) from an argument list, with no shell between.
#pragma once

#include <string>
#include <vector>

#include "tests/support/cli_run.h"

namespace ineq::test {

// argv[0] is looked up on PATH; stdout and stderr are captured through files of capturePath.
CliResult runTool(const std::vector<std::string>& argv);

}  // namespace ineq::test
