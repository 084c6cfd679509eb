// The browser backend (emscripten): the frame on the page's canvas, the page's keys, the beep
// through Web Audio, and the puzzle folder kept in the browser's storage.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/board.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace ineq {

class WebBackend final : public Backend {
public:
    void present(const Framebuffer& frame) override;
    // Waits (the page runs on meanwhile) until a key comes or a quarter of a second has passed;
    // before that, stores the puzzle folder if a file in it has changed since it was last stored.
    std::optional<Key> pollKey() override;
    // The tone through Web Audio where the page may play sound; the pause happens either way.
    void beep(int hertz, int milliseconds) override;
    // The page's list of saved puzzles selects it, so that Download takes the open puzzle.
    void puzzleOpened(const std::string& path) override;
};

namespace web {

// The puzzle the page's link names after '#' as a game ID; nothing when there is none, and a note
// under the canvas when it cannot be read.
std::optional<Board> linkedPuzzle();

// The file name the name dialogue makes of a typed line, or "" where it would ask again or refuse it
// as a bad filename.
std::string dialogueName(const std::string& typed);

// Runs a program on the page: mounts the stored puzzle folder, adds the sample puzzles it lacks,
// makes it the current folder, runs the program, stores the folder and tells the page the status.
// The page hears of each puzzle file the program reads or writes, its open puzzle.
int runOnPage(const char* name, const std::function<int(Screen&)>& program);

}  // namespace web

}  // namespace ineq
