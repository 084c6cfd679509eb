// Host tool: prints the README's table of techniques from the technique table, in the rating's
// order: code, the key of the programs' panels, name, level.
#include <cstdio>
#include <string>

#include "engine/techniques.h"

int main() {
    std::printf("| code | key | name | level |\n|---|---|---|---|\n");
    for (const ineq::Technique* t : ineq::kRatingOrder) {
        // The key where a panel shows the technique: the solver's, else the editor's and the generator's.
        const std::string key = t->solverRow != 0 ? "`" + std::string(1, t->key) + "`"
                                : t->editorRow != 0 ? "`" + std::string(1, t->key) + "` (editor, generator)"
                                                    : "none";
        std::printf("| `%.*s` | %s | %.*s | %.*s |\n", int(t->code.size()), t->code.data(), key.c_str(),
                    int(t->name.size()), t->name.data(), int(t->level.size()), t->level.data());
    }
    return 0;
}
