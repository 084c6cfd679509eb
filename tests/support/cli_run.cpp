/*
 * Runs the binary through the shell with both output streams sent to files in the current
 * directory, then reads them back whole; the next run overwrites them.
 */
#include "tests/support/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ineq::test {

std::string readCaptured(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CliResult runIneq(const std::string& args) {
    CliResult r;
    int raw = std::system(("'" INEQ_CLI "' " + args + " >out.txt 2>err.txt").c_str());
    // A process ended by a signal has no exit code.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readCaptured("out.txt");
    r.err = readCaptured("err.txt");
    return r;
}

}  // namespace ineq::test
