// Host tool for the web build: prints the keys of a program's technique panel, in the panel's row
// order and blank-separated, so that a page's on-screen keys come from the technique table.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/techniques.h"

int main(int argc, char** argv) {
    const std::string_view program = argc == 2 ? argv[1] : "";
    int ineq::Technique::*row = program == "solver"      ? &ineq::Technique::solverRow
                                : program == "editor"    ? &ineq::Technique::editorRow
                                : program == "generator" ? &ineq::Technique::generatorRow
                                                         : nullptr;
    if (row == nullptr) {
        std::fprintf(stderr, "usage: touch_keys solver|editor|generator\n");
        return 2;
    }
    std::vector<const ineq::Technique*> panel;
    for (const ineq::Technique& t : ineq::kTechniques)
        if (t.*row != 0) panel.push_back(&t);
    std::sort(panel.begin(), panel.end(), [row](auto* a, auto* b) { return a->*row < b->*row; });
    for (std::size_t i = 0; i < panel.size(); ++i) std::printf("%s%c", i == 0 ? "" : " ", panel[i]->key);
    std::printf("\n");
    return 0;
}
