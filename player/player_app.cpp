#include "player/player_app.h"

#include <deque>
#include <filesystem>
#include <system_error>

#include "generate/filter.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "play/position_file.h"

namespace ineq {
namespace {

// The newest position kept, when its puzzle is not solved yet.
std::optional<SavedPosition> lastUnsolved() {
    namespace fs = std::filesystem;
    const std::string folder = positionFolder();
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    fs::path newest;
    fs::file_time_type newestTime{};
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kPositionExtension || !it->is_regular_file(ec)) continue;
        const fs::file_time_type t = it->last_write_time(ec);
        if (!ec && (newest.empty() || t > newestTime)) {
            newest = it->path();
            newestTime = t;
        }
    }
    if (newest.empty()) return std::nullopt;
    try {
        SavedPosition saved = readPosition(newest.string());
        if (solved(saved.puzzle, saved.position)) return std::nullopt;
        return saved;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The program around the games: the start menu, the key loop, the clock and the saves.
class Player {
public:
    Player(Screen& s, const PlayerOptions& o) : s_(s), o_(o) {}

    int run(const Board* puzzle) {
        s_.setGraphicsMode();
        try {
            if (puzzle != nullptr) begin(*puzzle, "", levelLine(*puzzle));
            for (;;) {
                if (game_) {
                    const PlayerGame::Next next = play();
                    save();
                    if (next == PlayerGame::Next::End) return 0;
                }
                if (!menu()) return 0;
            }
        } catch (const SessionEnded& end) {
            save();
            return end.status;
        } catch (const std::exception&) {
            save();
            throw;
        }
    }

private:
    // The next event, those polled early first.
    std::optional<Key> next() {
        if (!pending_.empty()) {
            const Key k = pending_.front();
            pending_.pop_front();
            return k;
        }
        return s_.pollInput();
    }
    Key nextKey() {
        for (;;)
            if (std::optional<Key> k = next()) return *k;
    }
    // Shows the frame now, before a long piece of work: a poll presents it, and what it brings waits.
    void present() {
        if (std::optional<Key> k = s_.pollInput()) pending_.push_back(*k);
    }

    void save() {
        if (!game_) return;
        try {
            savePosition(game_->play().puzzle(), game_->play().position());
            game_->markSaved();
        } catch (const std::exception& e) {
            game_->markSaved();  // said once; the next move tries again
            if (!saveFailed_) game_->say(std::string("the position is not saved: ") + e.what());
            saveFailed_ = true;
            return;
        }
        saveFailed_ = false;
    }

    // Starts a game on the puzzle, resuming its kept position; intro names where it came from.
    void begin(const Board& puzzle, const std::string& intro, const std::string& level) {
        save();
        Board clean;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                clean.givens[c][r] = puzzle.givens[c][r];
                clean.relation[c][r][kAcross] = puzzle.relation[c][r][kAcross];
                clean.relation[c][r][kDown] = puzzle.relation[c][r][kDown];
            }
        Position start;
        std::string resumed;
        try {
            if (std::optional<Position> kept = loadPosition(clean); kept && fitsPuzzle(clean, *kept)) {
                start = *kept;
                resumed = "resumed";
            }
        } catch (const std::exception& e) {
            resumed = std::string("the kept position is not read (") + e.what() + ")";
        }
        game_.emplace(clean, start, level, o_.outlet);
        const std::string id = gameIdOf(clean);
        if (o_.outlet != nullptr) o_.outlet->playing(id);
        std::string text = intro.empty() ? "" : intro + ", ";
        text += "game " + id;
        if (resumed == "resumed") {
            int entered = 0;
            for (int c = 0; c < kSize; ++c)
                for (int r = 0; r < kSize; ++r) entered += start.entered[c][r] != 0;
            resumed = game_->solved() ? "resumed: " + game_->solvedText()
                                      : "resumed: " + std::to_string(entered) + (entered == 1 ? " digit" : " digits") +
                                            " entered, " + clockText(start.elapsedMs) + " played";
        }
        if (!resumed.empty()) text = resumed + ". " + text;
        game_->say(text);
    }

    // The key loop of the game; the time counts from the first drawing.
    PlayerGame::Next play() {
        game_->draw(s_);
        std::int64_t clock = s_.milliseconds();
        for (;;) {
            const std::optional<Key> key = next();
            const std::int64_t now = s_.milliseconds();
            if (game_->addTime(now - clock)) drawPlayerTime(s_, game_->play().position().elapsedMs);
            clock = now;
            if (!key) {
                // Saved while nothing waits, so that a burst of keys costs one save.
                if (game_->unsaved()) save();
                continue;
            }
            const PlayerGame::Next n = game_->handle(*key);
            if (n != PlayerGame::Next::Play) return n;
            game_->draw(s_);
        }
    }

    // The start menu until a game begins (true) or e ends the program (false).
    bool menu() {
        StartMenu m;
        m.canReturn = game_.has_value();
        std::optional<SavedPosition> last = lastUnsolved();
        m.canContinue = last.has_value();
        for (;;) {
            drawStartMenu(s_, m);
            Key key = nextKey();
            if (key.kind == Key::Kind::Press) {
                const std::optional<Key> chosen = startMenuPress(m, key.x, key.y);
                if (!chosen) continue;
                key = *chosen;
            }
            if (key.kind == Key::Kind::Escape && m.canReturn) return true;
            if (key.kind != Key::Kind::Char || key.alternate) continue;
            if (key.ch == 'e') return false;
            if (key.ch == 'c' && last) {
                begin(last->puzzle, "", levelLine(last->puzzle));
                return true;
            }
            if (key.ch == 'l' && load(m)) return true;
            if (key.ch >= '1' && key.ch < '1' + int(std::size(kLevels))) {
                if (make(key.ch - '1', m)) return true;
            }
        }
    }

    // The name dialogue and the file; false, with the menu's note saying what went wrong, when
    // the file cannot be read.
    bool load(StartMenu& m) {
        s_.clear();
        s_.setTextColour(15);
        m.note.clear();
        Board b;
        std::string name;
        try {
            name = fileNameDialogue(s_);
            readPuzzle(name, b);
        } catch (const BadFileName&) {
            m.note = "bad filename";
        } catch (const FileNotFound& f) {
            m.note = "I can't find a file called " + f.name;
        } catch (const NotPuzzleFile& f) {
            m.note = "not a puzzle file: " + f.name;
        }
        if (!m.note.empty()) {
            drawStartMenu(s_, m);
            s_.beep();
            return false;
        }
        s_.puzzleOpened(name);
        begin(b, name, levelLine(b));
        return true;
    }

    // A new puzzle of level i, made on the spot; false with a note when none was found.
    bool make(int i, StartMenu& m) {
        const PuzzleLevel& level = kLevels[i];
        m.note = std::string("making a ") + level.name + " puzzle";
        drawStartMenu(s_, m);
        present();
        FilteredPuzzle made;
        for (int tries = 0; tries < 4 && !made.kept; ++tries)
            makeFiltered(levelFilter(level), mixedSeed(o_.seed, made_++), nullptr, made);
        if (!made.kept) {
            m.note = std::string("no ") + level.name + " puzzle was found this time: try again";
            return false;
        }
        m.note.clear();
        begin(made.board, std::string("a new ") + level.name + " puzzle", std::string("level: ") + level.name);
        return true;
    }

    Screen& s_;
    PlayerOptions o_;
    std::deque<Key> pending_;
    std::optional<PlayerGame> game_;
    std::uint64_t made_ = 0;
    bool saveFailed_ = false;
};

}  // namespace

int runPlayer(Screen& s, const Board* puzzle, const PlayerOptions& options) {
    Player player(s, options);
    return player.run(puzzle);
}

}  // namespace ineq
