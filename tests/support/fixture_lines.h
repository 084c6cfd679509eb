// The data lines of a text fixture in tests/fixtures/: lines starting with '#' and blank ones left out.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace ineq::test {

inline std::vector<std::string> fixtureLines(const std::string& name) {
    std::ifstream in(INEQ_SOURCE_DIR "/tests/fixtures/" + name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

}  // namespace ineq::test
