// One technique's cases, keyed by its id in the technique table: a board, what the step marks and
// which previews colour its pattern. The runner takes the step and each technique's key from the
// table, and runs the step as a program would: a preview for every technique and for none, and an
// apply run, each compared with the case.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/techniques.h"
#include "model/board.h"
#include "tests/support/board_builder.h"
#include "tests/support/board_text.h"

namespace ineq::test {

// A row of five cells, each with all five candidates.
inline constexpr const char* kAll = "12345 12345 12345 12345 12345";

struct Sign {
    int c, r, dir;  // relation[c][r][dir]
    Int code;
};

struct Entered {
    int c, r, digit;  // cand[c][r][0] = digit; the picture gives the cell's candidates
};

// A board of candidates as candidatesBoard reads them, with signs and entered digits.
struct BoardText {
    const char* rows[5];
    std::vector<Sign> signs = {};
    std::vector<Entered> entered = {};
};

inline Board boardOf(const BoardText& t) {
    Board b = candidatesBoard(t.rows);
    for (const Sign& s : t.signs) b.relation[s.c][s.r][s.dir] = s.code;
    for (const Entered& d : t.entered) b.cand[d.c][d.r][0] = Int(d.digit);
    return b;
}

// Every entry of a board marked and drawn in this colour, as an earlier finding might leave it.
inline void markAndColourAll(Board& b, const char* colour) {
    for (auto& column : b.elimMark)
        for (auto& cell : column)
            for (Int& mark : cell) mark = 1;
    for (auto& column : b.candColour)
        for (auto& cell : column)
            for (const char*& c : cell) c = colour;
}

// How many entries of a board are not marked.
inline int unmarkedCount(const Board& b) {
    int n = 0;
    for (auto& column : b.elimMark)
        for (auto& cell : column)
            for (Int mark : cell) n += mark != 1;
    return n;
}

// The place of a technique's code in the order the rating switches them on, 1 first; -1 for a code
// the table does not have.
inline int ratingPositionOf(std::string_view code) {
    for (const Technique* t : kRatingOrder)
        if (t->code == code) return t->ratingOrder;
    return -1;
}

// Tells a run which technique's pattern to colour (none for null), by the key the table gives it.
inline void colourFor(Engine& e, const Technique* t) { e.lastKey = t ? t->key : 0; }
inline void colourFor(Engine& e, TechniqueId id) { colourFor(e, &technique(id)); }
// A preview run that colours the pattern of this technique.
inline void previewFor(Engine& e, TechniqueId id) {
    e.previewMode = 1;
    colourFor(e, id);
}

// The previews that colour a pattern: the technique asked for, and what it colours by cell.
struct Shown {
    TechniqueId by;
    const char* cyan;        // "c3" candidates
    const char* green = "";  // "c2" candidates
};

// The same colours in the previews of several techniques.
inline std::vector<Shown> shownBy(const std::vector<TechniqueId>& ids, const char* cyan, const char* green = "") {
    std::vector<Shown> shown;
    for (TechniqueId id : ids) shown.push_back({id, cyan, green});
    return shown;
}

struct TechniqueCase {
    const char* name;
    TechniqueId technique;  // whose step runs, with its switch on
    BoardText board;
    const char* marks;           // what the step marks, by cell, in every run
    std::vector<Shown> shown = {};  // every other preview, and every apply run, colours nothing
    Switches on = {};               // switched on beside the technique's own
};

// A step on a board under an engine; the board's candidates are read as masks first.
using StepRun = std::function<void(Board&, const Engine&)>;

// The table's step of a technique; a line technique looks along the columns only. A technique
// without a step of its own (one that only shapes another's) fails the test that asks for it.
inline StepRun tableStep(TechniqueId id) {
    const StepFunction step = technique(id).step;
    if (!step) ADD_FAILURE() << technique(id).code << " has no step of its own";
    return [step](Board& b, const Engine& e) {
        if (step) step(b, e, CandidateMasks(b), false);
    };
}

// A whole engine run, as the programs make it.
inline void wholeRun(Board& b, const Engine& e) {
    Engine run = e;
    solveStep(b, run);
}

// The candidates of start that a board has lost, by cell.
inline std::string removedFrom(const Board& start, const Board& b) {
    return cellsWhere([&](int c, int r, int k) { return start.cand[c][r][k] == 1 && b.cand[c][r][k] == 0; });
}

// Entries with a colour other than none, "c2" and "c3", by cell.
inline std::string otherColours(const Board& b) {
    return cellsWhere([&](int c, int r, int k) {
        return !hasColour(b, c, r, k, "") && !hasColour(b, c, r, k, "c2") && !hasColour(b, c, r, k, "c3");
    });
}

// Every run a program makes: a preview for each technique of the table and for none, then an apply
// run for each; run gets the engine with these switches, the technique whose preview it is (null for
// none and for apply runs) and the run's name.
using RunVisit = std::function<void(Engine&, const Technique* preview, const std::string& name)>;
inline void forEveryRun(const Switches& on, const RunVisit& run) {
    std::vector<const Technique*> asked{nullptr};
    for (const Technique& t : kTechniques) asked.push_back(&t);
    for (Int preview : {Int(1), Int(0)})
        for (const Technique* t : asked) {
            Engine e(on);
            e.previewMode = preview;
            colourFor(e, t);
            run(e, preview ? t : nullptr,
                std::string(preview ? "preview" : "apply") + " for " +
                    (t ? std::string(t->code) + " (key " + t->key + ")" : std::string("none")));
        }
}

// A step in every run: marks in all of them, colours only in the previews that shown lists, and the
// candidates the step takes (previewRemoves in a preview, applyRemoves in an apply run; null for
// the marked candidates).
inline void expectEveryRun(const std::string& name, const Board& start, const Switches& on, const StepRun& step,
                           const char* marks, const std::vector<Shown>& shown, const char* previewRemoves = "",
                           const char* applyRemoves = "") {
    forEveryRun(on, [&](Engine& e, const Technique* preview, const std::string& run) {
        Board b = start;
        step(b, e);
        const Shown* show = nullptr;
        for (const Shown& s : shown)
            if (preview == &technique(s.by)) show = &s;
        const std::string what = name + " / " + run;
        EXPECT_EQ(marksOf(b), marks) << what;
        EXPECT_EQ(colouredWith(b, "c3"), show ? show->cyan : "") << what;
        EXPECT_EQ(colouredWith(b, "c2"), show ? show->green : "") << what;
        EXPECT_EQ(otherColours(b), "") << what;
        const char* removes = e.previewMode == 1 ? previewRemoves : applyRemoves;
        const std::string marked =
            cellsWhere([&](int c, int r, int k) { return start.cand[c][r][k] == 1 && b.elimMark[c][r][k] == 1; });
        EXPECT_EQ(removedFrom(start, b), removes ? removes : marked) << what;
    });
}

// The switches of a case's runs: its technique's own and those it lists.
inline Switches switchesOf(const TechniqueCase& t) {
    Switches s = t.on;
    s.*technique(t.technique).flag = 1;
    return s;
}

// The case's step alone, as the table has it: it marks and colours, and takes no candidate.
inline void expectTechniqueCase(const TechniqueCase& t) {
    expectEveryRun(std::string(t.name) + " [" + std::string(technique(t.technique).code) + "]", boardOf(t.board),
                   switchesOf(t), tableStep(t.technique), t.marks, t.shown);
}

// The case in whole runs with its switches on: an apply run takes the marked candidates, unless
// the case says otherwise (the singles and the sign pruning take candidates too).
inline void expectWholeRuns(const TechniqueCase& t, const char* applyRemoves = nullptr,
                            const char* previewRemoves = "") {
    expectEveryRun(std::string(t.name) + " [" + std::string(technique(t.technique).code) + ", whole run]",
                   boardOf(t.board), switchesOf(t), wholeRun, t.marks, t.shown, previewRemoves, applyRemoves);
}

}  // namespace ineq::test
