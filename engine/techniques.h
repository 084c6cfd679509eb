// The one table of techniques: code, switch, key, panel labels and places, rating position, and its
// step: where it stands in a run and on the check's climb, what brings it in, and the function.
// The run, the check, the panels, the key handling, the rating and the batch tool read it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace ineq {

// A technique's step on the board's candidates as masks; alongRows for the second pass of a step
// that looks along the lines.
using StepFunction = void (*)(Board&, const Engine&, const CandidateMasks&, bool alongRows);

struct Technique {
    std::string_view code;         // two-letter code of the batch tool
    Int Switches::*flag;           // its switch
    char key;                      // the key that toggles it and whose preview it colours
    std::string_view label;        // panel label of the solver and the generator
    std::string_view editorLabel;
    int solverRow;                 // text row of the solver's panel, 0 = not in the solver
    int editorRow;                 // text row of the editor's panel, 0 = not in the editor
    int generatorRow;              // text row of the generator's panel, 0 = not shown there
    int ratingOrder;               // position in which the rating switches it on, 1 first
    // The level a puzzle is of when this is the hardest technique it needs (ineq generate --level);
    // the levels take the rating order in stretches.
    std::string_view level;
    std::string_view name;         // in words
    // Its step, for a technique that has one of its own; the implied inequalities shape the chain
    // count too, and the colour test's extensions and the forcing extension only shape the colour test.
    StepFunction step = nullptr;
    int runPlace = 0;              // the step's place in a run's fixed order, 1 first; 0 = no step
    bool (*brings)(const Switches&) = nullptr;  // the switches that bring the step into a run
    bool alongLines = false;       // looks along the columns, then in a second pass along the rows
    bool afterPruning = false;     // sees the board after the sign pruning of the run
    bool notOnContradiction = false;  // left out where the run's evaluation found a contradiction
    int climbRank = 0;             // place on the check's climb, cheapest first; 0 = not on it
    int costRank = 0;              // place among the steps by cost, cheapest first, for the explained path
    // The code the run reports its findings under, when not the technique's own.
    const char* (*reportCode)(const Switches&) = nullptr;
};

// The code the colour test reports under: the switches that shape it, e.g. "mc,ac".
const char* colourTestCode(const Switches& e);

namespace steps {
constexpr bool on(Int flag) { return flag == 1; }
inline void chains(Board& b, const Engine& e, const CandidateMasks& m, bool) { findBivalueChains(b, e, m); }
inline void count(Board& b, const Engine& e, const CandidateMasks& m, bool) { countChains(b, e, m); }
inline void neighbours(Board& b, const Engine& e, const CandidateMasks& m, bool) { findForcedNeighbours(b, e, m); }
inline void partners(Board& b, const Engine& e, const CandidateMasks& m, bool) { findForcedPartners(b, e, m); }
inline void clusters(Board& b, const Engine& e, const CandidateMasks& m, bool) { findClusters(b, e, m); }
inline void trials(Board& b, const Engine& e, const CandidateMasks& m, bool) { findTrialContradictions(b, e, m); }
}  // namespace steps

inline constexpr auto kTechniques = std::to_array<Technique>({
    {.code = "cc", .flag = &Switches::useCC, .key = 'n', .label = "cc:", .editorLabel = "cc:",
     .solverRow = 5, .editorRow = 4, .generatorRow = 8, .ratingOrder = 1, .level = "easy", .name = "chain count",
     .step = steps::count, .runPlace = 5, .brings = [](const Switches& e) { return steps::on(e.useCC); },
     .notOnContradiction = true, .climbRank = 4, .costRank = 4},
    {.code = "np", .flag = &Switches::useNP, .key = 'p', .label = "np:", .editorLabel = "np:",
     .solverRow = 6, .editorRow = 5, .generatorRow = 9, .ratingOrder = 2, .level = "easy", .name = "naked pair",
     .step = findNakedPairs, .runPlace = 2, .brings = [](const Switches& e) { return steps::on(e.useNP); },
     .alongLines = true, .climbRank = 1, .costRank = 1},
    {.code = "hp", .flag = &Switches::useHP, .key = 'w', .label = "hp:", .editorLabel = "hp:",
     .solverRow = 7, .editorRow = 6, .generatorRow = 10, .ratingOrder = 3, .level = "easy", .name = "hidden pair",
     .step = findHiddenPairs, .runPlace = 1, .brings = [](const Switches& e) { return steps::on(e.useHP); },
     .alongLines = true, .climbRank = 2, .costRank = 2},
    {.code = "xw", .flag = &Switches::useXW, .key = 'x', .label = "xw:", .editorLabel = "xw:",
     .solverRow = 8, .editorRow = 7, .generatorRow = 11, .ratingOrder = 4, .level = "tricky", .name = "x-wing",
     .step = findXWings, .runPlace = 3, .brings = [](const Switches& e) { return steps::on(e.useXW); },
     .alongLines = true, .climbRank = 3, .costRank = 3},
    {.code = "ch", .flag = &Switches::useCH, .key = 'c', .label = "ch:", .editorLabel = "ch:",
     .solverRow = 9, .editorRow = 8, .generatorRow = 12, .ratingOrder = 5, .level = "tricky", .name = "bivalue chain",
     .step = steps::chains, .runPlace = 4, .brings = [](const Switches& e) { return steps::on(e.useCH); },
     .costRank = 5},
    // The step of the implied inequalities is the forced partners, which build on forced neighbours.
    {.code = "ii", .flag = &Switches::useII, .key = 'f', .label = "ii:", .editorLabel = "ii:",
     .solverRow = 10, .editorRow = 10, .generatorRow = 14, .ratingOrder = 6, .level = "hard", .name = "implied inequalities",
     .step = steps::partners, .runPlace = 7,
     .brings = [](const Switches& e) { return steps::on(e.useII) && steps::on(e.useLC); },
     .notOnContradiction = true, .costRank = 7},
    {.code = "lc", .flag = &Switches::useLC, .key = 'u', .label = "lc:", .editorLabel = "lc:",
     .solverRow = 11, .editorRow = 9, .generatorRow = 13, .ratingOrder = 7, .level = "hard", .name = "forced neighbours",
     .step = steps::neighbours, .runPlace = 6, .brings = [](const Switches& e) { return steps::on(e.useLC); },
     .costRank = 6},
    // The clusters with the colour test over them, brought in by either of the two.
    {.code = "mc", .flag = &Switches::useMC, .key = 'l', .label = "mc:", .editorLabel = "mc:",
     .solverRow = 12, .editorRow = 11, .generatorRow = 15, .ratingOrder = 8, .level = "extreme", .name = "clusters",
     .step = steps::clusters, .runPlace = 8,
     .brings = [](const Switches& e) { return steps::on(e.useMC) || steps::on(e.useNL); },
     .afterPruning = true, .costRank = 8, .reportCode = colourTestCode},
    {.code = "nl", .flag = &Switches::useNL, .key = 'o', .label = "nl:", .editorLabel = "lp:",
     .solverRow = 13, .editorRow = 12, .generatorRow = 16, .ratingOrder = 9, .level = "extreme", .name = "colour test"},
    {.code = "ac", .flag = &Switches::useAC, .key = 'v', .label = "ac:", .editorLabel = "ac:",
     .solverRow = 14, .editorRow = 13, .generatorRow = 17, .ratingOrder = 10, .level = "extreme", .name = "colour test through signs"},
    {.code = "fc", .flag = &Switches::useFC, .key = '#', .label = "fc:", .editorLabel = "fc:",
     .solverRow = 0, .editorRow = 14, .generatorRow = 18, .ratingOrder = 11, .level = "extreme", .name = "forcing extension"},
    // The last rung, on no program's panel: every candidate tried, after everything else in a run.
    {.code = "tr", .flag = &Switches::useTR, .key = 't', .label = "tr:", .editorLabel = "tr:",
     .solverRow = 0, .editorRow = 0, .generatorRow = 0, .ratingOrder = 12, .level = "fiendish", .name = "contradiction by trial",
     .step = steps::trials, .runPlace = 9, .brings = [](const Switches& e) { return steps::on(e.useTR); },
     .afterPruning = true, .costRank = 9},
});

// How many rows have a place in the order that Rank gives (1 first, 0 for none).
template <int Technique::*Rank>
constexpr std::size_t rankedRows() {
    std::size_t n = 0;
    for (const Technique& t : kTechniques) n += t.*Rank != 0;
    return n;
}
// True when the places 1 .. rankedRows<Rank>() are each held by exactly one row.
template <int Technique::*Rank>
constexpr bool eachPlaceHeldOnce() {
    for (int place = 1; place <= int(rankedRows<Rank>()); ++place) {
        int holders = 0;
        for (const Technique& t : kTechniques) holders += t.*Rank == place;
        if (holders != 1) return false;
    }
    return true;
}
// The rows with a place in the order that Rank gives, in that order.
template <int Technique::*Rank>
constexpr auto rowsInOrder() {
    std::array<const Technique*, rankedRows<Rank>()> rows{};
    std::size_t n = 0;
    for (int place = 1; place <= int(rows.size()); ++place)
        for (const Technique& t : kTechniques)
            if (t.*Rank == place) rows[n++] = &t;
    return rows;
}

// No two rows share a code or a key, no row's key is one the programs keep for themselves (all,
// end, the view, the cursor, yes, the digits; n answers no only at questions, outside the key loops),
// and no two rows share a row of one program's panel.
constexpr bool rowsAreDistinct() {
    constexpr std::string_view kProgramKeys = "aehijkmy0123456789";
    for (std::size_t i = 0; i < kTechniques.size(); ++i) {
        const Technique& t = kTechniques[i];
        if (t.code.size() != 2 || kProgramKeys.find(t.key) != std::string_view::npos) return false;
        for (std::size_t j = i + 1; j < kTechniques.size(); ++j) {
            const Technique& u = kTechniques[j];
            if (t.code == u.code || t.key == u.key) return false;
            if ((t.solverRow != 0 && t.solverRow == u.solverRow) || (t.editorRow != 0 && t.editorRow == u.editorRow) ||
                (t.generatorRow != 0 && t.generatorRow == u.generatorRow))
                return false;
        }
    }
    return true;
}
static_assert(rowsAreDistinct());

// The techniques with a step of their own, in a run's fixed order.
static_assert(eachPlaceHeldOnce<&Technique::runPlace>() && eachPlaceHeldOnce<&Technique::climbRank>());
inline constexpr auto kRunOrder = rowsInOrder<&Technique::runPlace>();

// The same steps by cost, cheapest first, as the explained path tries them.
static_assert(eachPlaceHeldOnce<&Technique::costRank>() && rankedRows<&Technique::costRank>() == kRunOrder.size());
inline constexpr auto kCostOrder = rowsInOrder<&Technique::costRank>();

// Every technique in the order in which the rating switches them on.
static_assert(eachPlaceHeldOnce<&Technique::ratingOrder>() && rankedRows<&Technique::ratingOrder>() == kTechniques.size());
inline constexpr auto kRatingOrder = rowsInOrder<&Technique::ratingOrder>();

// The techniques by name, in the order of the table's rows.
enum class TechniqueId {
#define INEQ_ID(name) name,
    INEQ_TECHNIQUE_NAMES(INEQ_ID)
#undef INEQ_ID
};

constexpr const Technique& technique(TechniqueId id) { return kTechniques[std::size_t(id)]; }

// True when the row of a name has that name's code and switch: CC the row "cc" with useCC.
constexpr bool namesItsRow(std::string_view name, TechniqueId id, Int Switches::*flag) {
    const Technique& t = technique(id);
    if (t.flag != flag || t.code.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (t.code[i] != name[i] - 'A' + 'a') return false;
    return true;
}
// As many names as rows, and each name stands at its own row.
#define INEQ_ROW_OF(name) +1
static_assert(0 INEQ_TECHNIQUE_NAMES(INEQ_ROW_OF) == kTechniques.size());
#undef INEQ_ROW_OF
#define INEQ_NAMES_ROW(name) &&namesItsRow(#name, TechniqueId::name, &Switches::use##name)
static_assert(true INEQ_TECHNIQUE_NAMES(INEQ_NAMES_ROW));
#undef INEQ_NAMES_ROW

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

// The switch key of a program: `a` turns the solver's techniques on when any of them is off, else
// all of them off, and leaves the forcing extension as it is; a technique's key flips its switch; other keys do
// nothing.
void toggleSwitch(Switches& e, char key);

// True when some technique is switched on.
constexpr bool anyOn(const Switches& s) {
    for (const Technique& t : kTechniques)
        if (s.*t.flag == 1) return true;
    return false;
}

// Every technique of the table switched on.
constexpr Switches everyTechnique() {
    Switches all;
    for (const Technique& t : kTechniques) all.*t.flag = 1;
    return all;
}

}  // namespace ineq

namespace ineq {

// Switches on the techniques of a list: comma-separated codes, or "all" (every technique), "solver"
// (those of the solver) or "none" (alone). Every switch is set, on or off. On an unknown item, or
// "none" among others, returns false and names it in unknown.
bool parseTechniqueList(std::string_view list, Switches& e, std::string& unknown);

}  // namespace ineq
