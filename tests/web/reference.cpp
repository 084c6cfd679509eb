// Runs the solver, the editor or the player on the scripted backend in a folder and writes there, as
// frame-N.ppm, the frame shown when the program reads its key N (from 0), and after the last key the
// frame it waits on or ends on: the pictures the web pages must show for the same keys. The player
// plays the puzzle of a game ID, keeps its positions in the folder's state/ and prints each message
// it shows as "said: TEXT". With "input", prints the event each page code given stands for, as the
// web backend reads it, one line each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "editor/editor_app.h"
#include "model/game_id.h"
#include "player/player_app.h"
#include "screen/palette.h"
#include "screen/scripted_backend.h"
#include "screen/web_backend.h"
#include "solver/solver_app.h"
#include "tests/support/session.h"

namespace {

void writeFrame(const ineq::Framebuffer& frame, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << ineq::kScreenWidth << " " << ineq::kScreenHeight << "\n255\n";
    for (int y = 0; y < ineq::kScreenHeight; ++y)
        for (int x = 0; x < ineq::kScreenWidth; ++x) {
            const std::uint32_t rgb = ineq::kPalette[frame.at(x, y)];
            const char bytes[3] = {char(rgb >> 16), char(rgb >> 8), char(rgb)};
            out.write(bytes, 3);
        }
}

// Plays the script and writes the frame on show at every key it hands out and at its end.
class FrameWriter final : public ineq::Backend {
public:
    explicit FrameWriter(std::string keys) { script_.keys(keys); }
    void present(const ineq::Framebuffer& frame) override {
        shown_ = frame;
        script_.present(frame);
    }
    std::optional<ineq::Key> pollKey() override {
        try {
            std::optional<ineq::Key> key = script_.pollKey();
            if (key) writeFrame(shown_, "frame-" + std::to_string(keys_++) + ".ppm");
            return key;
        } catch (const ineq::ScriptExhausted&) {
            writeFrame(shown_, "frame-" + std::to_string(keys_) + ".ppm");
            throw;
        }
    }
    void beep(int hertz, int milliseconds) override { script_.beep(hertz, milliseconds); }
    int keys() const { return keys_; }
    const ineq::Framebuffer& shown() const { return shown_; }

private:
    ineq::ScriptedBackend script_;
    ineq::Framebuffer shown_;
    int keys_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "input") {
        for (int i = 2; i < argc; ++i) {
            const std::optional<ineq::Key> key = ineq::web::pageInput(std::atoi(argv[i]));
            std::printf("%s\n", key ? ineq::test::describe(*key).c_str() : "none");
        }
        return 0;
    }
    const std::string program = argc >= 4 ? argv[1] : "";
    if (!((program == "solver" || program == "editor") && argc == 4) && !(program == "player" && argc == 5)) {
        std::fprintf(stderr, "usage: web_reference solver|editor DIR KEYS (a newline in KEYS is Enter)\n"
                             "       web_reference player DIR KEYS GAME-ID\n"
                             "       web_reference input CODE...\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::current_path(argv[2], error);
    if (error) {
        std::fprintf(stderr, "web_reference: %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    FrameWriter backend(argv[3]);
    ineq::Screen screen(backend);
    // The player's messages as the page's live region gets them.
    struct Printed final : ineq::PlayerOutlet {
        void said(const std::string& text) override { std::printf("said: %s\n", text.c_str()); }
        void playing(const std::string&) override {}
    } printed;
    ineq::Board puzzle;
    if (program == "player") {
        ineq::parseGameId(argv[4], puzzle);
        setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
    }
    int status = -1;
    try {
        if (program == "player") {
            status = ineq::runPlayer(screen, &puzzle, {1, &printed});
        } else {
            status = program == "solver" ? ineq::runSolver(screen) : ineq::runEditor(screen);
        }
        // What a window would show at the end: the last frame presented, not drawing left unshown.
        writeFrame(backend.shown(), "frame-" + std::to_string(backend.keys()) + ".ppm");
    } catch (const ineq::ScriptExhausted&) {
        // Waiting for a key past the script: its frame is written.
    }
    std::printf("%d keys read, status %d\n", backend.keys(), status);
    return 0;
}
