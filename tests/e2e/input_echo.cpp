// A window for the input test only: each event the SDL backend delivers, one line on stdout in
// test::describe's words, until Escape.
#include <cstdio>

#include "screen/desktop.h"
#include "tests/support/session.h"

int main(int argc, char** argv) {
    const ineq::desktop::Program program{"input echo", "Prints each event of input; Escape ends.\n", false};
    return ineq::desktop::runInWindow(program, argc, argv, [](ineq::Screen& screen, const ineq::Board*) {
        for (;;) {
            const std::optional<ineq::Key> key = screen.pollInput();
            if (!key) continue;
            std::printf("%s\n", ineq::test::describe(*key).c_str());
            std::fflush(stdout);
            if (key->kind == ineq::Key::Kind::Escape) return 0;
        }
    });
}
