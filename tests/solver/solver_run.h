// Helpers for running the whole solver program on a scripted backend and reading its screen back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "model/board.h"
#include "screen/scripted_backend.h"
#include "screen/screen.h"
#include "solver/solver_app.h"
#include "views/solver_view.h"
#include "tests/support/board_builder.h"

namespace ineq::test {

// One solver session: the script goes into backend before run().
struct SolverRun {
    ScriptedBackend backend;
    Screen screen{backend};
    int status = -1;
    bool pollsAfterScript = false;  // the program asked for a key the script did not have
    const Board* puzzle = nullptr;  // given to the program in place of a file name

    SolverRun& run() {
        try {
            status = runSolver(screen, puzzle);
        } catch (const ScriptExhausted&) {
            pollsAfterScript = true;
        }
        return *this;
    }
    const Framebuffer& frame() const { return screen.frame(); }
};

// A puzzle file from its 15 lines, each ended by CR LF.
inline std::string puzzleFile(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    return text;
}

// The solver's first screen for a puzzle, drawn on a screen of its own.
inline Framebuffer startFrame(const std::string& fileText) {
    Board b = puzzleBoard(fileText);
    setUpFromGivens(b);
    NullBackend none;
    Screen s(none);
    s.setGraphicsMode();
    drawSolverStart(s, b, Engine{});
    return s.frame();
}

// Describes the first pixel that differs between two frames, leaving out the pixels skip(x, y) names;
// "" when they agree.
inline std::string frameDifference(const Framebuffer& actual, const Framebuffer& expected,
                                   const std::function<bool(int, int)>& skip = nullptr) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if ((!skip || !skip(x, y)) && actual.at(x, y) != expected.at(x, y)) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is colour " << int(actual.at(x, y)) << ", expected "
                    << int(expected.at(x, y));
                return out.str();
            }
    return "";
}

// The pixels of text rows first..last (from 1), from text column (from 1) on.
inline std::function<bool(int, int)> textArea(int first, int last, int column = 1) {
    return [=](int x, int y) { return y / 8 + 1 >= first && y / 8 + 1 <= last && x / 8 + 1 >= column; };
}

}  // namespace ineq::test
