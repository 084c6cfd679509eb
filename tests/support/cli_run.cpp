#include "tests/support/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ineq::test {

namespace {
std::string slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

CliResult runIneq(const std::string& args) {
    CliResult r;
    int raw = std::system(("'" INEQ_CLI "' " + args + " >out.txt 2>err.txt").c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp("out.txt");
    r.err = slurp("err.txt");
    return r;
}

}  // namespace ineq::test
