// The player program: a person solves a puzzle by hand, with pencil marks, undo and redo, the rules
// shown at once, a check and hints from their own position; the position is kept between sessions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen/screen.h"
#include "views/player_game.h"

namespace ineq {

struct PlayerOptions {
    std::uint64_t seed = 1;  // the new puzzles' seeds come from it, one after another
    PlayerOutlet* outlet = nullptr;
};

// The whole program from graphics mode to its end, on the puzzle given or else from the start menu.
// Returns the exit status: 0 after e or a closed window, the position saved either way.
int runPlayer(Screen& s, const Board* puzzle = nullptr, const PlayerOptions& options = {});

}  // namespace ineq
