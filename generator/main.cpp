/*
 * Runs the generator in a desktop window, seeding its random numbers from the system clock so that
 * runs started at different times draw different puzzles; the callback ignores its board argument,
 * since the puzzle is made here, not loaded.
 */
#include <chrono>

#include "generator/generator_app.h"
#include "screen/desktop.h"

int main(int argc, char** argv) {
    const ineq::desktop::Program generator{
        "generator",
        "Makes a new 5x5 inequality puzzle at random, shows it with the techniques it needs, and asks\n"
        "whether to save it in the current folder (y or n, then a file name). It takes no puzzle:\n"
        "each run makes a new one (ineq generate makes many at once). F11 full screen.\n",
        false};
    return ineq::desktop::runInWindow(generator, argc, argv, [](ineq::Screen& screen, const ineq::Board*) {
        ineq::SeededRandom random(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        return ineq::runGenerator(screen, random);
    });
}
