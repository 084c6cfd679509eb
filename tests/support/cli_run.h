// Runs the built ineq binary in the current directory and captures what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace ineq::test {

struct CliResult {
    int status = -1;  // exit status, -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// args are passed through the shell as written; stdout and stderr go to files of capturePath first.
CliResult runIneq(const std::string& args);

// A file of the given name in a temporary folder of this test process's own (removed at its exit),
// for what a child process writes: never in the folder a test works in.
std::string capturePath(const char* name);

// The bytes of a file, empty when it cannot be read: what a child process wrote.
std::string readCaptured(const char* path);

// The lines of a program's output, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A puzzle file from its five given lines (each with CR LF), then the across lines given, the rest zeros.
inline std::string puzzle(const std::string& givens, const std::string& across = "") {
    std::string rest = across;
    while (rest.size() < 10 * 7) rest += "00000\r\n";
    return givens + rest;
}

}  // namespace ineq::test
