// The subcommands of the ineq tool; each returns the exit status (0 ok, 1 some input failed).
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

namespace ineq::cli {

int show(const std::string& file, const std::string& png, int scale);

struct CheckOptions {
    Engine switches;  // the techniques to use
    bool json = false;
    int jobs = 1;
};
int check(const std::vector<std::string>& files, const CheckOptions& options);

}  // namespace ineq::cli
