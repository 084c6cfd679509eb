// The one table of techniques: code, switch, key, panel labels and places, rating position.
// Every list of techniques (panels, key handling, rating, the batch tool) reads it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace ineq {

struct Technique {
    std::string_view code;     // two-letter code of the batch tool
    Int Engine::*flag;         // its switch
    char key;                  // the key that toggles it and whose preview it colours
    std::string_view label;    // panel label of the solver and the generator
    std::string_view editorLabel;
    int solverRow;             // text row of the solver's panel, 0 = not in the solver
    int editorRow;             // text row of the editor's panel
    int generatorRow;          // text row of the generator's panel
    int ratingOrder;           // position in which the rating switches it on, 1..11
    std::string_view name;     // in words
};

inline constexpr std::array<Technique, 11> kTechniques{{
    {"cc", &Engine::useCC, 'n', "cc:", "cc:", 5, 4, 8, 1, "chain count"},
    {"np", &Engine::useNP, 'p', "np:", "np:", 6, 5, 9, 2, "naked pair"},
    {"hp", &Engine::useHP, 'w', "hp:", "hp:", 7, 6, 10, 3, "hidden pair"},
    {"xw", &Engine::useXW, 'x', "xw:", "xw:", 8, 7, 11, 4, "x-wing"},
    {"ch", &Engine::useCH, 'c', "ch:", "ch:", 9, 8, 12, 5, "bivalue chain"},
    {"ii", &Engine::useII, 'f', "ii:", "ii:", 10, 10, 14, 6, "implied inequalities"},
    {"lc", &Engine::useLC, 'u', "lc:", "lc:", 11, 9, 13, 7, "forced neighbours"},
    {"mc", &Engine::useMC, 'l', "mc:", "mc:", 12, 11, 15, 8, "clusters"},
    {"nl", &Engine::useNL, 'o', "nl:", "lp:", 13, 12, 16, 9, "colour test"},
    {"ac", &Engine::useAC, 'v', "ac:", "ac:", 14, 13, 17, 10, "colour test through signs"},
    {"fc", &Engine::useFC, '#', "fc:", "fc:", 0, 14, 18, 11, "forcing extension"},
}};

// The techniques by name, in the order of the table's rows.
enum class TechniqueId { CC, NP, HP, XW, CH, II, LC, MC, NL, AC, FC };

constexpr const Technique& technique(TechniqueId id) { return kTechniques[std::size_t(id)]; }

// Each name stands at its own row.
static_assert(technique(TechniqueId::CC).code == "cc" && technique(TechniqueId::NP).code == "np" &&
              technique(TechniqueId::HP).code == "hp" && technique(TechniqueId::XW).code == "xw" &&
              technique(TechniqueId::CH).code == "ch" && technique(TechniqueId::II).code == "ii" &&
              technique(TechniqueId::LC).code == "lc" && technique(TechniqueId::MC).code == "mc" &&
              technique(TechniqueId::NL).code == "nl" && technique(TechniqueId::AC).code == "ac" &&
              technique(TechniqueId::FC).code == "fc");

// True when the run colours the pattern of this technique: a preview run asked for by the key that
// the table gives it.
constexpr bool coloursFor(const Engine& e, TechniqueId id) {
    return e.previewMode == 1 && e.lastKey == technique(id).key;
}

// The technique whose key this is, or null.
inline const Technique* techniqueForKey(char key) {
    for (const Technique& t : kTechniques)
        if (t.key == key) return &t;
    return nullptr;
}

// The switch key of a program: `a` turns the solver's ten on when any of them is off, else all ten
// off, and leaves the forcing extension as it is; a technique's key flips its switch; other keys do
// nothing.
void toggleSwitch(Engine& e, char key);

}  // namespace ineq

namespace ineq {

// Switches on the techniques of a list: comma-separated codes, or "all" (the eleven), "solver" (the
// ten of the solver) or "none". Every switch is set, on or off. On an unknown item returns false and
// names it in unknown.
bool parseTechniqueList(std::string_view list, Engine& e, std::string& unknown);

}  // namespace ineq
