// Whole player sessions on the scripted backend: the start menu and its puzzles, the cursor, the
// digits, the marks and the pointer, the rules in the error colour, undo and redo, the check, the
// hint shown and applied, a whole solve to "solved", the message area's pages, and the position
// kept and resumed; each read back from the screen at the view's coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "generate/filter.h"
#include "model/game_id.h"
#include "play/position_file.h"
#include "tests/play/play_fixtures.h"
#include "tests/player/player_run.h"
#include "tests/support/brute_force.h"

namespace ineq::test {
namespace {

namespace fs = std::filesystem;
using namespace player_colour;

// pairs: givens e1=3, a5=1, c5=5 and five signs; its one solution, row by row.
constexpr const char* kPairsSolution[5] = {"21453", "43215", "54321", "35142", "12534"};
int pairsDigit(int c, int r) { return kPairsSolution[r][c] - '0'; }

Key arrow(Key::Kind kind) { return Key::of(kind); }

// The position kept for a puzzle, which must be there.
Position kept(const Board& puzzle) {
    const std::optional<Position> p = loadPosition(puzzle);
    EXPECT_TRUE(p) << "no position is kept for " << gameIdOf(puzzle);
    return p.value_or(Position{});
}

using PlayerSession = PlayerTest;

TEST_F(PlayerSession, TheStartMenuMakesAPuzzleOfEachLevelOnTheSpot) {
    for (int i = 0; i < int(std::size(kLevels)); ++i) {
        const std::string level = kLevels[i].name;
        SCOPED_TRACE(level);
        forgetPositions();
        PlayerRun run;
        // The level's key, and a key already waiting while the puzzle is made.
        run.script().typeAhead(std::string(1, char('1' + i)) + "x");
        run.run();
        ASSERT_TRUE(run.pollsAfterScript);
        ASSERT_EQ(run.backend.seen.size(), 2u);
        const Framebuffer& menu = run.backend.seen[0].frame;
        EXPECT_EQ(textRow(menu, 1), "play a puzzle");
        EXPECT_EQ(textRow(menu, 3), "") << "nothing kept to continue";
        EXPECT_EQ(textRow(menu, 4), "l  load a puzzle file");
        EXPECT_EQ(textRow(menu, 7 + i), std::string(1, char('1' + i)) + "  " + level);
        EXPECT_EQ(textRow(menu, 13), "") << "no puzzle to go back to";
        EXPECT_EQ(textRow(menu, 14), "e  end");
        EXPECT_EQ(textRow(run.backend.seen[1].frame, kStartNoteRow), "making a " + level + " puzzle");

        ASSERT_EQ(run.heard.games.size(), 1u);
        Board made;
        parseGameId(run.heard.games[0], made);
        EXPECT_EQ(countSolutions(made), 1);
        Board rated = made;
        Switches rating;
        ASSERT_TRUE(ratePuzzle(rated, rating));
        EXPECT_EQ(levelName(rating), level);
        EXPECT_EQ(run.panel(1), "level: " + level);
        ASSERT_FALSE(run.heard.messages.empty());
        EXPECT_EQ(run.heard.messages[0], "a new " + level + " puzzle, game " + run.heard.games[0]);
        // The key that waited reached the game.
        EXPECT_EQ(run.messageText(), "no marks to clear");
    }
}

TEST_F(PlayerSession, TheStartMenuLoadsAFileOrSaysWhyNot) {
    scratch().write("pairs.txt", "00003\r\n00000\r\n00000\r\n00000\r\n10500\r\n00000\r\n00200\r\n00200\r\n00000\r\n"
                                 "00000\r\n00200\r\n00000\r\n01001\r\n00000\r\n00000\r\n");
    scratch().write("junk.txt", "not a puzzle\n");
    struct Case {
        const char* typed;
        const char* note;  // "" when the puzzle is loaded
    };
    const Case cases[] = {
        {"pairs", ""},
        {"absent", "I can't find a file called absent.txt"},
        {"junk", "not a puzzle file: junk.txt"},
        {"a/b", "bad filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        forgetPositions();
        PlayerRun run;
        run.script().keys("l").line(c.typed);
        run.run();
        ASSERT_TRUE(run.pollsAfterScript);
        const std::string note = c.note;
        if (note.empty()) {
            EXPECT_EQ(run.backend.script.beeps(), 0);
            EXPECT_EQ(run.heard.games, std::vector<std::string>{gameIdOf(sample("pairs"))});
            EXPECT_EQ(run.messageText().substr(0, 16), "pairs.txt, game ");
            EXPECT_EQ(cellDigit(run.frame(), 4, 0), "3 in 15");
        } else {
            EXPECT_EQ(run.backend.script.beeps(), 1);
            EXPECT_TRUE(run.heard.games.empty());
            EXPECT_EQ(textRow(run.frame(), 4), "l  load a puzzle file") << "back at the menu";
            EXPECT_EQ(textRow(run.frame(), kStartNoteRow), note);
        }
    }
}

// The cursor moves with the arrows and i m j k, wrapping at the edges as the editor's does, and
// goes to the cell a press is on; in the mark mode it has the mode's colour.
TEST_F(PlayerSession, TheCursorMovesByKeysAndPressesAndWraps) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        int col, row, colour = kCursor;
    };
    const Case cases[] = {
        {"at the start", {}, 0, 0},
        {"k k", {Key::character('k'), Key::character('k')}, 2, 0},
        {"j wraps to the last column", {Key::character('j')}, 4, 0},
        {"i wraps to the last row", {Key::character('i')}, 0, 4},
        {"m five times comes back", std::vector<Key>(5, Key::character('m')), 0, 0},
        {"the arrows", {arrow(Key::Kind::Right), arrow(Key::Kind::Down), arrow(Key::Kind::Down), arrow(Key::Kind::Left)}, 0, 2},
        {"up and left wrap", {arrow(Key::Kind::Up), arrow(Key::Kind::Left)}, 4, 4},
        {"a press on a cell", {pressOnCell(3, 2)}, 3, 2},
        {"a secondary press on a given", {pressOnCell(4, 0, true)}, 4, 0},
        {"a press on a gap moves nothing", {Key::character('k'), Key::press(cellCorner(1, 1).x + 28, cellCorner(1, 1).y + 12)}, 1, 0},
        {"in the mark mode", {Key::character('p'), Key::character('m')}, 0, 1, kCursorMarks},
    };
    const Board pairs = sample("pairs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run;
        playFresh(run, c.keys, pairs);
        for (int col = 0; col < kSize; ++col)
            for (int row = 0; row < kSize; ++row) {
                const bool here = col == c.col && row == c.row;
                EXPECT_EQ(cellBoxes(run.frame(), col, row), here ? std::pair(c.colour, c.colour) : std::pair(kBox, 0))
                    << cellName(col, row);
            }
        EXPECT_EQ(run.panel(player_layout::kModeRow), c.colour == kCursorMarks ? "mode marks" : "mode digits");
    }
}

// Digits entered at the cursor are drawn large in the entries' colour, never on a given; 0,
// Backspace and Delete clear; the buttons of the panel do the same.
TEST_F(PlayerSession, DigitsAreEnteredLargeAndClearedByEachClearingKey) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* a1;  // what a1 shows at the end
        const char* e1;  // the given's cell
    };
    const Key right = Key::character('k');
    const Case cases[] = {
        {"a digit", {Key::character('4')}, "4 in 11", "3 in 15"},
        {"another over it", {Key::character('4'), Key::character('2')}, "2 in 11", "3 in 15"},
        {"6 is no digit", {Key::character('6')}, "empty", "3 in 15"},
        {"0 clears", {Key::character('4'), Key::character('0')}, "empty", "3 in 15"},
        {"backspace clears", {Key::character('4'), Key::backspace()}, "empty", "3 in 15"},
        {"delete clears", {Key::character('4'), arrow(Key::Kind::Delete)}, "empty", "3 in 15"},
        {"a given stays", {right, right, right, right, Key::character('5'), Key::character('0')}, "empty", "3 in 15"},
        {"the button 5 and the button 0", {pressOnCell(4, 1), Key::press(33 * 8 + 4, 44), pressOnCell(0, 0),
                                           Key::press(24 * 8 + 4, 44), Key::press(36 * 8 + 4, 44)}, "empty", "3 in 15"},
    };
    const Board pairs = sample("pairs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run;
        playFresh(run, c.keys, pairs);
        EXPECT_EQ(cellDigit(run.frame(), 0, 0), c.a1);
        EXPECT_EQ(cellDigit(run.frame(), 4, 0), c.e1);
    }
    forgetPositions();
    PlayerRun buttons;
    buttons.script().key(pressOnCell(4, 1)).key(Key::press(33 * 8 + 4, 44));
    buttons.run(&pairs);
    EXPECT_EQ(cellDigit(buttons.frame(), 4, 1), "5 in 11") << "the button 5 on e2";
}

// Pencil marks at their places in the mark colour: by digits in the mark mode, by Shift+digit and
// by presses in either mode; a second toggle takes the mark off; a cell holding a digit takes none.
TEST_F(PlayerSession, PencilMarksAreToggledByEveryWayAtTheirPlaces) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* b2;  // the marks b2 shows
    };
    const Key toB2[] = {Key::character('k'), Key::character('m')};
    auto at = [&](std::vector<Key> rest) {
        std::vector<Key> keys(std::begin(toB2), std::end(toB2));
        keys.insert(keys.end(), rest.begin(), rest.end());
        return keys;
    };
    const Case cases[] = {
        {"the mark mode", at({Key::character('p'), Key::character('3'), Key::character('5')}), "3:7 5:7"},
        {"the mark mode twice", at({Key::character('p'), Key::character('3'), Key::character('3')}), ""},
        {"back to digits", at({Key::character('p'), Key::character('1'), Key::character('p'), Key::character('2')}), "marks"},
        {"shift and a digit", at({Key::shiftedDigit('2', '@'), Key::shiftedDigit('4', '$')}), "2:7 4:7"},
        {"a press on a place", {pressOnMark(1, 1, 1), pressOnMark(1, 1, 4)}, "1:7 4:7"},
        {"a press on a place in the mark mode", {Key::character('p'), pressOnMark(1, 1, 5)}, "5:7"},
        {"a press on a place twice", {pressOnMark(1, 1, 2), pressOnMark(1, 1, 2)}, ""},
        {"a press off the places only selects", {pressOnCell(1, 1)}, ""},
        {"a secondary press takes the nearest place", {Key::press(markPoint(1, 1, 3).x + 4, markPoint(1, 1, 3).y + 1, true)}, "3:7"},
        {"a digit's cell takes none", at({Key::character('4'), Key::shiftedDigit('2', '@'), pressOnMark(1, 1, 1)}), "marks"},
    };
    const Board pairs = sample("pairs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run;
        playFresh(run, c.keys, pairs);
        const std::string expected = c.b2;
        if (expected == "marks") {
            EXPECT_NE(cellDigit(run.frame(), 1, 1), "empty");
            EXPECT_EQ(cellMarks(run.frame(), 1, 1).find(":7"), std::string::npos) << "a digit, no marks";
        } else {
            EXPECT_EQ(cellMarks(run.frame(), 1, 1), expected);
        }
    }
}

// Two equal digits in a line, and a pair against its sign, are in the error colour as soon as
// they stand, givens too; taken back, they are in their own colours again.
TEST_F(PlayerSession, BrokenRulesAreDrawnInTheErrorColourAtOnce) {
    const Board pairs = sample("pairs");
    const Point c2d2 = acrossSignPoint(2, 1), c1c2 = downSignPoint(2, 0);
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::pair<Point, const char*>> cells;  // (cell, what it shows)
        int acrossC2, downC1;                              // the colours of the signs c2 > d2 and c1 v c2
    };
    const Case cases[] = {
        {"a 3 beside the given 3", "kkk3", {{{3, 0}, "3 in 12"}, {{4, 0}, "3 in 12"}}, kSign, kSign},
        {"two 2s in column a", "2m2", {{{0, 0}, "2 in 12"}, {{0, 1}, "2 in 12"}, {{4, 0}, "3 in 15"}}, kSign, kSign},
        {"c2 < d2 against its sign", "kkm1k4", {{{2, 1}, "1 in 12"}, {{3, 1}, "4 in 12"}}, kError, kSign},
        {"c1 < c2 against its sign", "kk2m4", {{{2, 0}, "2 in 12"}, {{2, 1}, "4 in 12"}}, kSign, kError},
        {"the sign kept", "kkm4k1", {{{2, 1}, "4 in 11"}, {{3, 1}, "1 in 11"}}, kSign, kSign},
        {"a break taken back", "kkk3u", {{{3, 0}, "empty"}, {{4, 0}, "3 in 15"}}, kSign, kSign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetPositions();
        PlayerRun run;
        run.script().keys(c.keys);
        run.run(&pairs);
        for (const auto& [cell, shows] : c.cells) EXPECT_EQ(cellDigit(run.frame(), cell.x, cell.y), shows) << cellName(cell.x, cell.y);
        EXPECT_EQ(signColour(run.frame(), c2d2), c.acrossC2);
        EXPECT_EQ(signColour(run.frame(), c1c2), c.downC1);
    }
}

// Every kind of move undone one by one back to the start and redone to the end, by both keys of
// each, the position kept on the end read back; a move after an undo drops what redo would bring.
TEST_F(PlayerSession, UndoAndRedoWalkEveryMoveBothWays) {
    const Board pairs = sample("pairs");
    // Six moves: a digit in a1, a mark by Shift in b1, a mark by a press in c3, the marks filled,
    // c2's marks cleared by Backspace, every mark cleared.
    auto sixMoves = [](ScriptedBackend& s) {
        s.keys("2k").key(Key::shiftedDigit('3', '#')).key(pressOnMark(2, 2, 4)).keys("fi").key(Key::backspace()).keys("x");
    };
    PlayerRun all;
    sixMoves(all.script());
    all.script().keys("e");
    all.run(&pairs);
    ASSERT_EQ(all.status, 0);
    const Position end = kept(pairs);
    ASSERT_NE(end.entered[0][0], 0);

    struct Case {
        const char* what;
        const char* keys;
        bool atStart;  // else at the end
        const char* message;
    };
    const Case cases[] = {
        {"undone with u", "uuuuuu", true, "undone"},
        {"undone with z", "zzzzzz", true, "undone"},
        {"one undo too many", "uuuuuuu", true, "nothing to undo"},
        {"undone and redone with r", "uuuuuurrrrrr", false, "redone"},
        {"undone and redone with y", "zzzzzzyyyyyy", false, "redone"},
        {"one redo too many", "urr", false, "nothing to redo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetPositions();
        PlayerRun run;
        sixMoves(run.script());
        run.script().keys(c.keys).keys("e");
        run.run(&pairs);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.messageText(), c.message);
        const Position p = kept(pairs);
        const Position expected = c.atStart ? Position{} : end;
        EXPECT_EQ(std::memcmp(p.entered, expected.entered, sizeof p.entered), 0);
        EXPECT_EQ(std::memcmp(p.marks, expected.marks, sizeof p.marks), 0);
    }
    forgetPositions();
    PlayerRun dropped;
    dropped.script().keys("2ku1r");
    dropped.run(&pairs);
    EXPECT_EQ(dropped.messageText(), "nothing to redo");
    EXPECT_EQ(cellDigit(dropped.frame(), 0, 0), "empty");
    EXPECT_EQ(cellDigit(dropped.frame(), 1, 0), "1 in 11");
}

// The check marks wrong entries and marks that lost the solution's digit until the next move, and
// says so; a puzzle without exactly one solution is said to be one.
TEST_F(PlayerSession, TheCheckMarksWhatIsWrongUntilTheNextMove) {
    const Board pairs = sample("pairs");
    struct Case {
        const char* what;
        Board puzzle;
        std::vector<Key> keys;
        const char* message;
    };
    const Case cases[] = {
        {"right so far", pairs, {Key::character('2'), Key::character('c')}, "check: nothing is wrong so far"},
        {"a wrong entry and lost marks", pairs,
         {Key::character('5'), Key::character('k'), Key::shiftedDigit('2', '@'), Key::shiftedDigit('3', '#'), Key::character('c')},
         "check: wrong entry a1; marks without the digit in b1"},
        {"two wrong entries", pairs, {Key::character('5'), Key::character('k'), Key::character('2'), Key::character('c')},
         "check: wrong entries a1, b1"},
        {"several solutions", Board{}, {Key::character('c')}, "check: the puzzle has several solutions"},
        {"no solution", puzzleOf("a1=1 b1=1"), {Key::character('c')}, "check: the puzzle has no solution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRun run;
        playFresh(run, c.keys, c.puzzle);
        EXPECT_EQ(run.messageText(), c.message);
        EXPECT_EQ(run.heard.messages.back(), c.message);
    }
    // What the check marks, on the board and after the next move.
    forgetPositions();
    PlayerRun run;
    run.script().keys("5k").key(Key::shiftedDigit('2', '@')).key(Key::shiftedDigit('3', '#')).keys("c");
    run.run(&pairs);
    EXPECT_EQ(cellBoxes(run.frame(), 0, 0), std::pair(kError, kError));
    EXPECT_EQ(cellDigit(run.frame(), 0, 0), "5 in 12");
    EXPECT_EQ(cellBoxes(run.frame(), 1, 0), std::pair(kError, kCursor)) << "the cursor inside";
    EXPECT_EQ(cellBoxes(run.frame(), 2, 0), std::pair(kBox, 0));
    forgetPositions();
    PlayerRun after;
    after.script().keys("5k").key(Key::shiftedDigit('2', '@')).key(Key::shiftedDigit('3', '#')).keys("ck4");
    after.run(&pairs);
    EXPECT_EQ(cellBoxes(after.frame(), 0, 0), std::pair(kBox, 0));
    EXPECT_EQ(cellDigit(after.frame(), 0, 0), "5 in 11");
    EXPECT_EQ(cellBoxes(after.frame(), 1, 0), std::pair(kBox, 0));
    EXPECT_EQ(after.messageText(), "");
}

// The marks a cell the hint speaks of shows, as the hint gives them: the marks (or without marks the
// digits its path leaves the cell) in their colour, the pattern in its preview colours, and what it
// takes off in the removals' red.
std::string hintMarks(const Hint& h, const Position& p, int c, int r) {
    std::string out;
    for (int k = 1; k <= 5; ++k) {
        const unsigned base = p.marks[c][r] != 0 ? p.marks[c][r] : cellMask(h.board.cand[c][r]);
        int colour = (base >> k & 1u) != 0 ? (p.marks[c][r] != 0 ? kMark : kPathCandidate) : 0;
        for (const FindingEntry& e : h.step.pattern)
            if (e.col == c && e.row == r && e.digit == k) colour = std::atoi(e.colour + 1);
        if ((h.seen[c][r] >> k & 1u) != 0) colour = kRemoval;
        if (colour != 0) addMark(out, k, std::to_string(colour));
    }
    return out;
}

bool speaksOf(const Hint& h, int c, int r) {
    if (h.seen[c][r] != 0) return true;
    for (const FindingEntry& e : h.step.pattern)
        if (e.col == c && e.row == r) return true;
    return false;
}

// The first press shows the hint from the position (its words, its pattern and removals, one more
// hint used); the second applies it as one move, which undo takes back; with marks and without.
TEST_F(PlayerSession, AHintIsShownFirstAndAppliedByTheSecondPressAsOneMove) {
    const Board pairs = sample("pairs");
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "with the rules' marks" : "without marks");
        forgetPositions();
        Play model(pairs);
        if (filled) model.fillMarks();
        const Position before = model.position();
        const Hint h = model.hint();
        ASSERT_EQ(h.kind, HintKind::Step);

        PlayerRun shown;
        shown.script().keys(filled ? "fh" : "h");
        shown.run(&pairs);
        EXPECT_EQ(shown.messageText(), h.text);
        EXPECT_EQ(shown.heard.messages.back(), h.text);
        EXPECT_EQ(shown.panel(player_layout::kHintsRow), "hints 1");
        EXPECT_EQ(shown.panel(14), "h  apply the hint");
        int spoken = 0;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r)
                if (model.digit(c, r) == 0 && speaksOf(h, c, r)) {
                    EXPECT_EQ(cellMarks(shown.frame(), c, r), hintMarks(h, before, c, r)) << cellName(c, r);
                    ++spoken;
                }
        EXPECT_GT(spoken, 0);

        // Applied by a press on the panel's hint line, then undone.
        forgetPositions();
        PlayerRun applied;
        applied.script().keys(filled ? "fh" : "h").key(Key::press(25 * 8, 13 * 8 + 3)).keys("e");
        applied.run(&pairs);
        EXPECT_EQ(applied.messageText(), "applied: " + h.text);
        const Position after = appliedHint(before, h);
        Position p = kept(pairs);
        EXPECT_EQ(std::memcmp(p.entered, after.entered, sizeof p.entered), 0);
        EXPECT_EQ(std::memcmp(p.marks, after.marks, sizeof p.marks), 0);
        EXPECT_EQ(p.hintsUsed, 1);

        forgetPositions();
        PlayerRun undone;
        undone.script().keys(filled ? "fhhue" : "hhue");
        undone.run(&pairs);
        p = kept(pairs);
        EXPECT_EQ(std::memcmp(p.entered, before.entered, sizeof p.entered), 0);
        EXPECT_EQ(std::memcmp(p.marks, before.marks, sizeof p.marks), 0);
        EXPECT_EQ(p.hintsUsed, 1) << "undo takes back the move, not the hint used";
    }
}

// A wrong entry comes first, drawn as what the hint takes off; Escape puts the hint away.
TEST_F(PlayerSession, AWrongEntryIsTheHintAndEscapePutsAHintAway) {
    const Board pairs = sample("pairs");
    PlayerRun wrong;
    wrong.script().keys("3h");
    wrong.run(&pairs);
    EXPECT_EQ(wrong.messageText(), "a1 is not 3");
    EXPECT_EQ(cellDigit(wrong.frame(), 0, 0), "3 in 4");
    forgetPositions();
    PlayerRun applied;
    applied.script().keys("3hh");
    applied.run(&pairs);
    EXPECT_EQ(cellDigit(applied.frame(), 0, 0), "empty");
    EXPECT_EQ(applied.messageText(), "applied: a1 is not 3");

    forgetPositions();
    PlayerRun away;
    away.script().keys("fh").key(Key::escape());
    away.run(&pairs);
    EXPECT_EQ(away.messageText(), "");
    EXPECT_EQ(away.panel(14), "h  hint");
    Play model(pairs);
    model.fillMarks();
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (model.digit(c, r) == 0) {
                std::string marks;
                for (int k = 1; k <= 5; ++k)
                    if ((model.position().marks[c][r] >> k & 1u) != 0) addMark(marks, k, "7");
                EXPECT_EQ(cellMarks(away.frame(), c, r), marks) << cellName(c, r);
            }
}

// A whole solve says "solved" with the time and the hints, and the clock stops: by hand with the
// clock moving, and by hints alone.
TEST_F(PlayerSession, AWholeSolveSaysSolvedWithTheTimeAndTheHints) {
    const Board pairs = sample("pairs");
    {
        PlayerRun run;
        int c = 0, r = 0, entered = 0;
        for (int tr = 0; tr < kSize; ++tr)
            for (int tc = 0; tc < kSize; ++tc) {
                if (pairs.givens[tc][tr] != 0) continue;
                run.script().keys(cursorKeys(c, r, tc, tr) + char('0' + pairsDigit(tc, tr)));
                if (++entered <= 13) run.script().wait(5000);
            }
        run.script().wait(60000).keys("k");
        run.run(&pairs);
        EXPECT_EQ(run.messageText(), "solved in 1:05 with no hints");
        EXPECT_EQ(run.panel(player_layout::kTimeRow), "time 1:05") << "the clock stops";
        EXPECT_NE(std::find(run.heard.messages.begin(), run.heard.messages.end(), "solved in 1:05 with no hints"),
                  run.heard.messages.end());
        for (int tc = 0; tc < kSize; ++tc)
            for (int tr = 0; tr < kSize; ++tr)
                EXPECT_EQ(cellDigit(run.frame(), tc, tr), std::to_string(pairsDigit(tc, tr)) + (pairs.givens[tc][tr] ? " in 15" : " in 11"));
    }
    forgetPositions();
    Play model(pairs);
    int hints = 0;
    while (!model.isSolved() && hints < 60) {
        ASSERT_TRUE(model.applyHint(model.hint()));
        ++hints;
    }
    ASSERT_TRUE(model.isSolved());
    PlayerRun byHints;
    for (int i = 0; i < hints; ++i) byHints.script().keys("hh");
    byHints.run(&pairs);
    const std::string solved = "solved in 0:00 with " + std::to_string(hints) + " hints";
    EXPECT_EQ(byHints.messageText(), solved);
    EXPECT_EQ(byHints.panel(player_layout::kHintsRow), "hints " + std::to_string(hints));
    forgetPositions();
    PlayerRun after;
    for (int i = 0; i < hints; ++i) after.script().keys("hh");
    after.script().keys("h");
    after.run(&pairs);
    EXPECT_EQ(after.messageText(), "solved: no step left");
    EXPECT_EQ(after.panel(player_layout::kHintsRow), "hints " + std::to_string(hints)) << "no hint is used when none is left";
}

// A long message is paged: the page line says which page and that space (or a press on the area)
// brings the next, the first again after the last; the game ID is shown whole for sharing.
TEST_F(PlayerSession, LongMessagesArePagedAndTheGameIdIsShownWhole) {
    const Board colours = sample("colours");
    // The walk of hint after hint on the rules' marks, to the first hint whose words need pages.
    Play model(colours);
    model.fillMarks();
    std::optional<Hint> longHint;
    for (int n = 0; n < 100 && !longHint; ++n) {
        Hint h = model.hint();
        if (h.kind == HintKind::None) break;
        if (wrapWords(h.text, kTextColumns).size() > std::size_t(player_layout::kMessageRows)) longHint = h;
        else ASSERT_TRUE(model.applyHint(h));
    }
    ASSERT_TRUE(longHint) << "no hint of the walk needs pages";
    const std::vector<std::string> lines = wrapWords(longHint->text, kTextColumns);
    const int pages = int(lines.size() + 2) / 4;
    savePosition(colours, model.position());

    PlayerRun run;
    run.script().keys("h");
    run.run(&colours);
    std::vector<std::string> seen = run.message();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4), std::vector<std::string>(lines.begin(), lines.begin() + 4));
    EXPECT_EQ(seen[4], "page 1 of " + std::to_string(pages) + ", space: more");
    EXPECT_EQ(textColourAt(run.frame(), player_layout::kMessageRow + 4, 1), kPageLine);
    // Every page in turn, by space and by presses on the area, and round to the first.
    std::vector<std::string> all(seen.begin(), seen.begin() + 4);
    for (int p = 2; p <= pages + 1; ++p) {
        forgetPositions();
        savePosition(colours, model.position());
        PlayerRun next;
        next.script().keys("h");
        for (int i = 1; i < p; ++i) {
            if (i % 2 == 1) next.script().keys(" ");
            else next.script().press(100, 190);
        }
        next.run(&colours);
        seen = next.message();
        const int page = (p - 1) % pages + 1;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), "page " + std::to_string(page) + " of " + std::to_string(pages) +
                                   (page == pages ? ", space: the first" : ", space: more"));
        if (p <= pages) all.insert(all.end(), seen.begin(), seen.end() - 1);
    }
    while (!all.empty() && all.back().empty()) all.pop_back();
    EXPECT_EQ(all, lines);

    forgetPositions();
    PlayerRun id;
    id.script().keys("g");
    id.run(&colours);
    const std::string text = "game " + gameIdOf(colours);
    EXPECT_EQ(id.heard.messages.back(), text);
    std::string joined;
    for (const std::string& l : id.message()) joined += l;
    std::string unbroken = text;
    unbroken.erase(std::remove(unbroken.begin(), unbroken.end(), ' '), unbroken.end());
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, unbroken);
}

// The position is kept on the end, on a closed window and after moves, and resumed on the next start
// of the same puzzle, however it is started; a position that cannot be read is said and replaced.
TEST_F(PlayerSession, ThePositionIsKeptAndResumedOnTheSamePuzzle) {
    const Board pairs = sample("pairs");
    PlayerRun first;
    first.script().keys("2k").key(Key::shiftedDigit('3', '#')).wait(30000).keys("he");
    first.run(&pairs);
    ASSERT_EQ(first.status, 0);
    Position p = kept(pairs);
    EXPECT_EQ(p.entered[0][0], 2);
    EXPECT_EQ(p.marks[1][0], 1u << 3);
    EXPECT_EQ(p.elapsedMs, 30000);
    EXPECT_EQ(p.hintsUsed, 1);

    PlayerRun second;
    second.script().wait(5000).keys("k");
    second.run(&pairs);
    const std::string id = gameIdOf(pairs);
    ASSERT_FALSE(second.heard.messages.empty());
    EXPECT_EQ(second.heard.messages[0], "resumed: 1 digit entered, 0:30 played. game " + id);
    EXPECT_EQ(cellDigit(second.frame(), 0, 0), "2 in 11");
    EXPECT_EQ(cellMarks(second.frame(), 1, 0), "3:7");
    EXPECT_EQ(second.panel(player_layout::kTimeRow), "time 0:35");
    EXPECT_EQ(second.panel(player_layout::kHintsRow), "hints 1");

    // From the menu, the last puzzle unsolved is offered and resumed; a move is kept while the
    // program waits for the next key; a closed window keeps the time as well.
    PlayerRun third;
    third.script().keys("c4").wait(1000).close();
    third.run();
    EXPECT_EQ(third.status, 0);
    EXPECT_EQ(third.heard.messages.at(0).substr(0, 33), "resumed: 1 digit entered, 0:30 pl");
    p = kept(pairs);
    EXPECT_EQ(p.entered[0][0], 4);
    EXPECT_EQ(p.elapsedMs, 31000);

    // A kept position that cannot be read: said, and the game starts afresh; the next move keeps a
    // good one.
    const std::string path = positionPath(id);
    {
        std::ofstream(path) << "ineq position 9\n";
    }
    PlayerRun broken;
    broken.script().keys("5").wait(0);
    broken.run(&pairs);
    EXPECT_EQ(broken.heard.messages.at(0), "the kept position is not read (" + path + " line 1: version '9' of the position file; this program reads version 1). game " + id);
    EXPECT_EQ(cellDigit(broken.frame(), 0, 0), "5 in 11");
    EXPECT_EQ(kept(pairs).entered[0][0], 5);
}

// A solved puzzle is resumed as solved and not offered to continue; the menu goes back to the
// puzzle open, and ends the program.
TEST_F(PlayerSession, TheMenuGoesBackToThePuzzleAndOffersOnlyWhatIsUnsolved) {
    const Board pairs = sample("pairs");
    PlayerRun run;
    run.script().keys("2n").key(Key::escape()).keys("knpq");
    run.run(&pairs);
    ASSERT_GE(run.backend.seen.size(), 3u);
    const Framebuffer& menu = run.backend.seen[2].frame;
    EXPECT_EQ(textRow(menu, 3), "c  continue the last puzzle");
    EXPECT_EQ(textRow(menu, 13), "escape  back to the puzzle");
    EXPECT_EQ(cellDigit(run.backend.seen[3].frame, 0, 0), "2 in 11") << "back in the same game";
    EXPECT_EQ(textRow(run.frame(), 1), "play a puzzle") << "n leaves the game for the menu again";

    forgetPositions();
    Play model(pairs);
    while (!model.isSolved()) ASSERT_TRUE(model.applyHint(model.hint()));
    model.addTime(90000);
    savePosition(pairs, model.position());
    PlayerRun resumed;
    resumed.run(&pairs);
    EXPECT_EQ(resumed.heard.messages.at(0), "resumed: solved in 1:30 with no hints. game " + gameIdOf(pairs));
    PlayerRun menuOnly;
    menuOnly.script().keys("e");
    menuOnly.run();
    EXPECT_EQ(menuOnly.status, 0);
    EXPECT_EQ(textRow(menuOnly.frame(), 3), "") << "a solved puzzle is not offered";
}

}  // namespace
}  // namespace ineq::test
