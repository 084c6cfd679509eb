// One puzzle in play in the player: its moves, the cursor and the mode, the hint and the check on
// show, the message; what an event does to them, and the screen that shows them. The player's
// program runs it; its benchmark and tests drive it alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "play/game.h"
#include "screen/screen.h"
#include "views/message_area.h"
#include "views/player_view.h"

namespace ineq {

// Told what the player shows, for a page around the program (its live region and its link).
struct PlayerOutlet {
    // Each message as the message area starts to show it.
    virtual void said(const std::string& text) = 0;
    // A puzzle has begun, of this game ID.
    virtual void playing(const std::string& gameId) = 0;
    virtual ~PlayerOutlet() = default;
};

// One puzzle in play: its moves, the cursor and the mode, the hint and the check on show, the
// message; what an event does to them, and the screen that shows them.
class PlayerGame {
public:
    PlayerGame(const Board& puzzle, const Position& start, std::string level, PlayerOutlet* outlet = nullptr);

    enum class Next { Play, Menu, End };
    // Does what the event asks (Menu for n, End for e); the screen is to be drawn again after it.
    Next handle(const Key& key);
    // Adds time played while the puzzle is not solved; true when the time shown has changed.
    bool addTime(std::int64_t ms);
    void draw(Screen& s) const;
    // Shows a message in the message area, from its first page, and tells the outlet.
    void say(const std::string& text);

    const Play& play() const { return play_; }
    bool solved() const { return solved_; }
    // True after a change that the position file does not have yet.
    bool unsaved() const { return unsaved_; }
    void markSaved() { unsaved_ = false; }

    // "solved in 3:05 with 2 hints".
    std::string solvedText() const;

private:
    void moveCursor(int dc, int dr);
    void digit(int d, bool mark);
    void clearCell();
    Next press(const Key& key);
    void hintKey();
    void checkKey();
    // After a move that changed the position (or not): the hint and the check go, the message is
    // the one given, or "solved ..." when the move solved the puzzle.
    void moved(bool changed, const std::string& text = "");

    Play play_;
    std::string level_;
    PlayerOutlet* outlet_;
    int col_ = 0, row_ = 0;
    EntryMode mode_ = EntryMode::Digits;
    std::optional<Hint> hint_;
    std::optional<PositionCheck> check_;
    MessagePages pages_;
    bool solved_ = false;
    bool unsaved_ = false;
};

// The level line of the panel for a puzzle: the level of the hardest technique it needs.
std::string levelLine(const Board& puzzle);

}  // namespace ineq
