/*
 * Runs the player in a desktop window: main pairs the program's name and help text with a
 * callback, and runInWindow supplies that callback with the screen and puzzle for runPlayer.
 */
#include <random>

#include "player/player_app.h"
#include "screen/desktop.h"

int main(int argc, char** argv) {
    const ineq::desktop::Program player{
        "player",
        "Plays a 5x5 inequality puzzle by hand in a window, with pencil marks, undo and redo, the rules\n"
        "shown as soon as they break, a check and hints from where you are; the position is kept and\n"
        "resumed the next time the same puzzle is played. FILE is a puzzle file and GAME-ID a game ID\n"
        "(5:...): the player starts on that puzzle. Without either it shows a menu: continue the last\n"
        "puzzle, load a puzzle file from the current folder, or make a new puzzle of a level.\n"
        "Keys: arrows or i m j k move; 1 to 5 enter a digit (a pencil mark in the mark mode), Shift+digit\n"
        "a mark; 0, Backspace or Delete clear; p the mode; u or z undo, r or y redo; f fill the marks\n"
        "from the rules, x clear them; c check; h a hint, h again applies it; g the game ID; space the\n"
        "message's next page; n a new puzzle; e the end. A click selects a cell, a click on a pencil\n"
        "place turns that mark, a right click the nearest one. F11 full screen.\n",
        true};
    // The outlet stays null, so Player::begin skips its call to playing.
    ineq::PlayerOptions options;
    // Two draws fill the high and low halves; the cast comes before the shift because shifting a
    // 32-bit value by 32 is undefined.
    options.seed = (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    // A null puzzle makes runPlayer open the start menu instead of a game.
    return ineq::desktop::runInWindow(player, argc, argv, [&](ineq::Screen& screen, const ineq::Board* puzzle) {
        return ineq::runPlayer(screen, puzzle, options);
    });
}
