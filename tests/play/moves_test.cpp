// The game's moves: what each does to a cell, and unlimited undo and redo over any sequence, held
// against a replay of the moves that stand.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/puzzle_file.h"
#include "play/game.h"
#include "tests/play/play_fixtures.h"

namespace ineq::test {
namespace {

// Drives games through listed and random moves and checks the cells they leave. A Move is plain
// data and make() turns it into a call on a Play, so one sequence can run on the game under test
// and again on a new one. The table test covers single moves and their undo; the random test keeps
// its own lists of standing and undone moves and compares the game with a replay from the start.
// The remaining tests cover what undo leaves alone, hints gone stale and starting positions that
// are refused.
enum class Kind { Enter, Clear, Toggle, Fill, ClearMarks, Hint };
// The defaults let moves on the whole board be written as {Kind::Fill}; make() ignores the cell
// and digit for those.
struct Move {
    Kind kind;
    int c = 0, r = 0, digit = 0;
};

// Returns whether the game took the move. A hint is not stored in the Move but asked for afresh,
// so a replay matches only if equal positions give equal hints.
bool make(Play& play, const Move& m) {
    switch (m.kind) {
        case Kind::Enter: return play.enter(m.c, m.r, m.digit);
        case Kind::Clear: return play.clear(m.c, m.r);
        case Kind::Toggle: return play.toggleMark(m.c, m.r, m.digit);
        case Kind::Fill: return play.fillMarks();
        case Kind::ClearMarks: return play.clearMarks();
        case Kind::Hint: return play.applyHint(play.hint());
    }
    return false;
}

// Compares entries and marks only; elapsed time and hints used may differ, since undo does not
// bring them back.
bool sameCells(const Position& a, const Position& b) {
    return std::memcmp(a.entered, b.entered, sizeof a.entered) == 0 && std::memcmp(a.marks, b.marks, sizeof a.marks) == 0;
}

// A sample puzzle with givens and signs, so that some moves are refused and hints have steps.
Board samplePuzzle() {
    Board b;
    readPuzzle(std::string(INEQ_SOURCE_DIR) + "/puzzles/pairs.txt", b);
    return b;
}

TEST(Moves, WhatEachDoesToACell) {
    const Board puzzle = puzzleOf("a1=3", "");
    struct Case {
        const char* name;
        const char* entered;
        const char* marks;
        Move move;
        bool made;
        const char* enteredAfter;
        const char* marksAfter;
    };
    // Cells count from 0, column first, so {1, 0} is b1. In the fill case c1 gets 245, as row 1
    // already holds 3 and 1, and the old mark 3 in c2 gives way to 12345.
    const Case cases[] = {
        {"a digit in an empty cell", "", "", {Kind::Enter, 1, 0, 4}, true, "b1=4", ""},
        {"a digit takes the cell's marks away", "", "b1=12", {Kind::Enter, 1, 0, 4}, true, "b1=4", ""},
        {"a digit over another", "b1=2", "", {Kind::Enter, 1, 0, 4}, true, "b1=4", ""},
        {"the same digit again changes nothing", "b1=4", "", {Kind::Enter, 1, 0, 4}, false, "b1=4", ""},
        {"no digit on a given", "", "", {Kind::Enter, 0, 0, 4}, false, "", ""},
        {"no digit outside 1..5", "", "", {Kind::Enter, 1, 0, 6}, false, "", ""},
        {"clear takes the entry", "b1=2", "", {Kind::Clear, 1, 0, 0}, true, "", ""},
        {"clear takes the marks", "", "b1=12 b2=3", {Kind::Clear, 1, 0, 0}, true, "", "b2=3"},
        {"clear on an empty cell changes nothing", "", "", {Kind::Clear, 1, 0, 0}, false, "", ""},
        {"a mark on", "", "b1=1", {Kind::Toggle, 1, 0, 5}, true, "", "b1=15"},
        {"a mark off", "", "b1=15", {Kind::Toggle, 1, 0, 1}, true, "", "b1=5"},
        {"no mark on an entered cell", "b1=2", "", {Kind::Toggle, 1, 0, 5}, false, "b1=2", ""},
        {"no mark on a given", "", "", {Kind::Toggle, 0, 0, 5}, false, "", ""},
        {"fill: the rules' marks on every empty cell", "b1=1", "c2=3",
         {Kind::Fill}, true, "b1=1", "a2=1245 a3=1245 a4=1245 a5=1245 b2=2345 b3=2345 b4=2345 b5=2345 "
                                     "c1=245 c2=12345 c3=12345 c4=12345 c5=12345 d1=245 d2=12345 d3=12345 "
                                     "d4=12345 d5=12345 e1=245 e2=12345 e3=12345 e4=12345 e5=12345"},
        {"clear marks", "b1=1", "c2=3 d4=15", {Kind::ClearMarks}, true, "b1=1", ""},
        {"clear marks without any changes nothing", "b1=1", "", {Kind::ClearMarks}, false, "b1=1", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Play play(puzzle, positionOf(puzzle, t.entered, t.marks));
        EXPECT_EQ(make(play, t.move), t.made);
        EXPECT_TRUE(sameCells(play.position(), positionOf(puzzle, t.enteredAfter, t.marksAfter)));
        // The game is new, so undo is offered only if this move was recorded; a refused move must
        // leave no step behind.
        EXPECT_EQ(play.canUndo(), t.made);
        if (t.made) {
            EXPECT_TRUE(play.undo());
            // Undo must bring back marks as well as digits: after 4 is entered over b1's marks 12,
            // those marks return.
            EXPECT_TRUE(sameCells(play.position(), positionOf(puzzle, t.entered, t.marks)));
        }
    }
}

// Random moves, undos and redos; after each, the position is the replay of the moves that stand
// on a new game, undo and redo are offered exactly when there is something to take back or bring
// back, and a move refused changes nothing.
TEST(Moves, UndoAndRedoOverRandomSequences) {
    const Board puzzle = samplePuzzle();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Play play(puzzle);
        // The test's own model of the history, with the latest move at the back of each list.
        std::vector<Move> standing, undone;
        for (int step = 0; step < 400; ++step) {
            // Of 100 rolls, 0 to 19 undo, 20 to 31 redo and the other 68 try a new move, so
            // histories grow but are often cut back.
            const unsigned roll = rng() % 100;
            const Position before = play.position();
            if (roll < 20) {
                // The answer is compared before the model changes, so an undo with nothing
                // standing must return false.
                EXPECT_EQ(play.undo(), !standing.empty());
                if (!standing.empty()) {
                    undone.push_back(standing.back());
                    standing.pop_back();
                }
            } else if (roll < 32) {
                EXPECT_EQ(play.redo(), !undone.empty());
                if (!undone.empty()) {
                    standing.push_back(undone.back());
                    undone.pop_back();
                }
            } else {
                const Kind kinds[] = {Kind::Enter, Kind::Enter, Kind::Clear, Kind::Toggle, Kind::Toggle,
                                      Kind::Toggle, Kind::Fill, Kind::ClearMarks, Kind::Hint};
                // Braces evaluate their items from left to right, so a seed gives the same moves
                // on every run. Digits stay within 1 to 5; refusals come from the state of the
                // cells.
                const Move m{kinds[rng() % 9], int(rng() % 5), int(rng() % 5), int(1 + rng() % 5)};
                if (make(play, m)) {
                    standing.push_back(m);
                    // A move that is made ends the chance to redo; a refused one leaves the undone
                    // moves as they were.
                    undone.clear();
                } else {
                    EXPECT_TRUE(sameCells(play.position(), before));
                }
            }
            Play replay(puzzle);
            // A standing move that fails here would make every later comparison meaningless, so
            // the test stops.
            for (const Move& m : standing) ASSERT_TRUE(make(replay, m));
            ASSERT_TRUE(sameCells(play.position(), replay.position())) << "after step " << step;
            EXPECT_EQ(play.canUndo(), !standing.empty());
            EXPECT_EQ(play.canRedo(), !undone.empty());
        }
    }
}

TEST(Moves, TimeAndHintsAreNoMoves) {
    const Board puzzle = samplePuzzle();
    Play play(puzzle);
    ASSERT_TRUE(play.enter(0, 0, 1));
    play.addTime(1500);
    play.countHint();
    // The only move is taken back, yet the time and the hint count stay, and neither has left an
    // undo step of its own.
    ASSERT_TRUE(play.undo());
    EXPECT_EQ(play.position().elapsedMs, 1500);
    EXPECT_EQ(play.position().hintsUsed, 1);
    EXPECT_FALSE(play.canUndo());
}

TEST(Moves, AHintAppliesOnlyToThePositionItWasMadeFrom) {
    const Board puzzle = samplePuzzle();
    Play play(puzzle);
    const Hint hint = play.hint();
    ASSERT_EQ(hint.kind, HintKind::Step);
    ASSERT_TRUE(play.toggleMark(0, 0, 1));
    EXPECT_FALSE(play.applyHint(hint));
    ASSERT_TRUE(play.undo());
    // After the undo the same Hint object fits again, so what counts is the position and not how
    // many moves were made since.
    EXPECT_TRUE(play.applyHint(hint));
}

TEST(Moves, AStartThatDoesNotFitIsRefused) {
    const Board puzzle = puzzleOf("a1=3");
    Position onGiven;
    onGiven.entered[0][0] = 2;
    Position marksOnEntry;
    marksOnEntry.entered[1][0] = 2;
    // Bit k stands for the mark k, so 0x6 is the marks 1 and 2, here on a cell that already has a
    // digit.
    marksOnEntry.marks[1][0] = 0x6;
    Position badMark;
    // Bit 6 would be a mark for the digit 6, outside 1 to 5.
    badMark.marks[1][1] = 1u << 6;
    for (const Position& p : {onGiven, marksOnEntry, badMark}) EXPECT_THROW(Play(puzzle, p), std::invalid_argument);
}

}  // namespace
}  // namespace ineq::test
