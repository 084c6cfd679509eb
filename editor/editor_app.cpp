#include "editor/editor_app.h"

#include <string>

#include "check/check_puzzle.h"
#include "views/editor_view.h"
#include "engine/techniques.h"
#include "model/puzzle_file.h"
#include "screen/board_view.h"
#include "screen/file_messages.h"

namespace ineq {

namespace {

// The editor's own keys; the switch keys are those the table of techniques gives the editor's panel.
constexpr std::string_view kEditingKeys = "ijkm012345ae";

bool editorKey(char key) {
    const Technique* t = techniqueForKey(key);
    return kEditingKeys.find(key) != std::string_view::npos || (t != nullptr && t->editorRow != 0);
}

// Reads keys until one that accept takes arrives.
char readKey(Screen& s, bool (*accept)(char)) {
    for (;;) {
        std::string key = s.pollKey();
        if (key.size() == 1 && accept(key[0])) return key[0];
    }
}

struct Editor {
    Screen& s;
    Board board;
    Engine engine;
    EditorView view;

    // Moves the cursor on the lattice, jumping over the corners between four cells and wrapping.
    void move(char key) {
        int& x = view.cursorX;
        int& y = view.cursorY;
        if (key == 'i') y -= x % 2 == 0 ? 1 : 2;
        if (key == 'm') y = (x % 2 == 0 || y == 8) ? (y + 1) % 9 : y + 2;
        if (key == 'j') x -= y % 2 == 0 ? 1 : 2;
        if (key == 'k') x = (y % 2 == 0 || x == 8) ? (x + 1) % 9 : x + 2;
        if (x < 0) x = 8;
        if (y < 0) y = 8;
    }

    // A digit on a cell or a code on a gap; false when a digit is refused.
    bool edit(char key) {
        if (key < '0' || key > '5') return true;
        const int value = key - '0';
        const int x = view.cursorX, y = view.cursorY;
        if (x % 2 == 1) {
            if (value <= 2) board.relation[x / 2][y / 2][kAcross] = Int(value);
        } else if (y % 2 == 1) {
            if (value <= 2) board.relation[x / 2][y / 2][kDown] = Int(value);
        } else {
            if (value != 0 && board.cand[x / 2][y / 2][value] != 1) return false;
            board.givens[x / 2][y / 2] = Int(value);
        }
        return true;
    }

    // The board, then "Fatal" in red with a beep when the puzzle has become contradictory.
    void showResult(char key) {
        editorDrawBoard(s, board, engine, view, key);
        evaluateBoard(board, engine);
        s.locate(21, 33);
        if (engine.contradiction == 1) {
            s.setTextColour(4);
            s.print("Fatal");
            s.beep();
        } else {
            s.print("     ");
        }
        s.setTextColour(15);
    }

    void checkAndShow(char key) {
        checkPuzzle(board, engine);
        showResult(key);
    }

    // The whole screen again, for after a message that was printed over the board.
    void redrawAll() {
        s.clear();
        editorSwitchPanel(s, engine, view);
        printEndHint();
        drawBoardBoxes(s);
        view.cursorDrawn = false;
        showResult(0);
    }

    void printEndHint() {
        s.locate(22, 33);
        s.print("press e");
        s.locate(23, 33);
        s.print("to end");
    }

    int run(const Board* puzzle) {
        s.setGraphicsMode();
        std::string unknown;
        parseTechniqueList("solver", engine, unknown);
        s.clear();
        bool loaded = puzzle != nullptr;
        if (loaded) {
            board = *puzzle;
        } else {
            s.print("load a puzzle from a file?");
            s.endLine();
            if (readKey(s, [](char k) { return k == 'y' || k == 'n'; }) == 'y') {
                const std::string name = fileNameDialogue(s);
                readPuzzle(name, board);
                s.puzzleOpened(name);
                loaded = true;
            }
        }
        s.clear();
        s.print("Type number in box or 0 to clear box.");
        s.endLine();
        s.print("Type i to move up, m to move down.");
        s.endLine();
        s.print("Type j to move left, k to move right.");
        s.endLine();
        editorSwitchPanel(s, engine, view);
        printEndHint();
        resetCandidates(board);
        drawBoardBoxes(s);
        try {
            editLoop(loaded);
        } catch (const SessionEnded&) {
            // A closed window ends the editing as "e" does, so nothing is lost unasked; a second
            // close, at the question or in the name dialogue, ends the program.
        }
        showResult('e');
        saveQuestion(s, board, true, [this] { redrawAll(); });
        return 0;
    }

    // The first drawing and the keys up to "e".
    void editLoop(bool loaded) {
        if (loaded)
            checkAndShow(0);
        else
            editorDrawBoard(s, board, engine, view, 0);
        for (;;) {
            const char key = readKey(s, editorKey);
            move(key);
            if (!edit(key)) continue;
            toggleSwitch(engine, key);
            if (key == 'e') return;
            checkAndShow(key);
        }
    }
};

}  // namespace

int runEditor(Screen& s, const Board* puzzle) {
    Editor editor{s, {}, {}, {}};
    return withFailureTrap(s, [&] { return editor.run(puzzle); });
}

}  // namespace ineq
