// Runs the built ineq binary in the current directory and captures what it printed.
#pragma once

#include <string>

namespace ineq::test {

struct CliResult {
    int status = -1;  // exit status, -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// args are passed through the shell as written; stdout and stderr go to out.txt and err.txt first.
CliResult runIneq(const std::string& args);

}  // namespace ineq::test
