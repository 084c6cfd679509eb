#include "generator/generator_app.h"

#include <string>

#include "engine/techniques.h"
#include "generate/generate.h"
#include "model/puzzle_file.h"
#include "screen/file_messages.h"
#include "screen/strokes.h"
#include "screen/switch_panel.h"

namespace ineq {

namespace {

struct CreatingMessage final : GeneratorObserver {
    explicit CreatingMessage(Screen& screen) : s(screen) {}
    void attemptStarted() override {
        s.clear();
        s.print("creating puzzle");
        s.endLine();
    }
    Screen& s;
};

// The techniques the puzzle needs: letters at column 24, labels at 26, a label dark grey when off.
void generatorSwitchPanel(Screen& s, const Switches& e) {
    for (const Technique& t : kTechniques)
        if (t.generatorRow != 0) printSwitchLine(s, {24, 26, false}, t.generatorRow, t.key, t.label, e.*t.flag == 1);
}

void drawPuzzle(Screen& s, const Board& b, const Switches& rating) {
    generatorSwitchPanel(s, rating);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) s.box(90 + 18 * c, 55 + 18 * r, 99 + 18 * c, 64 + 18 * r, 7);
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            s.circle(96 + 18 * c, 57 + 18 * r, 0, 0);
            drawBigDigitOnBlank(s, b.givens[c][r]);
        }
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize - 1; ++c) {
            const Int code = b.relation[c][r][kAcross];
            s.circle(103 + 18 * c, 59 + 18 * r, 0, 0);
            drawAcrossSign(s, code, code != 0 ? "c7" : "c0");
        }
    for (int r = 0; r < kSize - 1; ++r)
        for (int c = 0; c < kSize; ++c) {
            const Int code = b.relation[c][r][kDown];
            s.circle(94 + 18 * c, 68 + 18 * r, 0, 0);
            drawDownSign(s, code, code != 0 ? "c7" : "c0");
        }
}

}  // namespace

int runGenerator(Screen& s, Random& random) {
    try {
        s.setGraphicsMode();
        Board board;
        Switches rating;
        CreatingMessage creating(s);
        generatePuzzle(random, board, rating, &creating);
        drawPuzzle(s, board, rating);
        // The dialogue and a message write over the board: it is shown whole again before each new question.
        saveQuestion(s, board, false, [&] {
            s.clear();
            drawPuzzle(s, board, rating);
        });
        return 0;
    } catch (const std::exception&) {
        // Any other failure ends the program at once.
    }
    return 1;
}

}  // namespace ineq
