#include "screen/web_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "screen/palette.h"

// The page's script (web/ineq.js) keeps the queue of keys and presses and draws the frame on the
// canvas; these functions hand it the frame and take the events from it. Asyncify turns the waits into yields, so the
// page stays live while a program sits in its key loop.

// Copies the 320x200 palette indices and the palette; the page scales them onto the canvas.
EM_JS(void, ineq_present, (const std::uint8_t* pixels, const std::uint32_t* palette), {
    window.ineq.show(HEAPU8.slice(pixels, pixels + 320 * 200), HEAPU32.slice(palette >> 2, (palette >> 2) + 16));
});

// The next event's code (web::pageInput reads it), or -1 when none came within waitMs. A changed
// puzzle folder (or kept state folder) is stored first, so a save outlasts a reload once the
// program asks for its next key.
EM_ASYNC_JS(int, ineq_next_key, (int waitMs), {
    const page = window.ineq;
    let listing = "";
    const list = dir => {
        for (const name of FS.readdir(dir)) {
            if (name === "." || name === "..") continue;
            const path = dir + "/" + name;
            const st = FS.stat(path);
            if (FS.isDir(st.mode)) {
                list(path);
                continue;
            }
            listing += path + "/" + st.mtime.getTime() + "/" + st.size + "\n";
        }
    };
    for (const dir of [FS.cwd()].concat(page.keptFolders)) list(dir);
    if (listing !== page.storedListing) {
        await new Promise(done => FS.syncfs(false, error => {
            if (error) page.note("The browser did not store the puzzle files: " + error);
            done();
        }));
        page.storedListing = listing;
        page.stores++;
        page.filesChanged();
    }
    if (page.keys.length === 0) {
        page.waiting = true;
        await new Promise(done => {
            page.wake = done;
            setTimeout(done, waitMs);
        });
        page.wake = null;
        page.waiting = false;
    }
    if (page.keys.length === 0) return -1;
    page.keysTaken++;
    return page.keys.shift();
});

// A square wave for the tone's length; the pause is kept even where the page may not play sound.
EM_ASYNC_JS(void, ineq_beep, (int hertz, int milliseconds), {
    try {
        const page = window.ineq;
        if (!page.audio) page.audio = new AudioContext();
        const audio = page.audio;
        audio.resume().catch(() => {});
        const tone = audio.createOscillator();
        const level = audio.createGain();
        tone.type = "square";
        tone.frequency.value = hertz;
        level.gain.value = 0.2;
        tone.connect(level).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + milliseconds / 1000);
    } catch (e) {
        // No Web Audio here: the beep is a silent pause.
    }
    await new Promise(done => setTimeout(done, milliseconds));
});

// Mounts the browser's storage at /puzzles, reads back what it holds, adds each sample puzzle (put
// at /samples by the build) that is not there, and makes /puzzles the current folder.
EM_ASYNC_JS(void, ineq_open_folder, (), {
    const page = window.ineq;
    const dir = "/puzzles";
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    await new Promise(done => FS.syncfs(true, error => {
        if (error) page.note("The browser keeps no puzzle files for this page: " + error);
        done();
    }));
    for (const name of FS.readdir("/samples")) {
        if (name === "." || name === ".." || FS.analyzePath(dir + "/" + name).exists) continue;
        FS.writeFile(dir + "/" + name, FS.readFile("/samples/" + name));
    }
    FS.chdir(dir);
    page.storedListing = "";
    page.filesReady(FS);
});

// Mounts the browser's storage at /state and reads back what it holds; the polls store it from then on.
EM_ASYNC_JS(void, ineq_open_state_folder, (), {
    const page = window.ineq;
    const dir = "/state";
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    await new Promise(done => FS.syncfs(true, error => {
        if (error) page.note("The browser keeps nothing of this page's state: " + error);
        done();
    }));
    page.keptFolders.push(dir);
});

EM_JS(void, ineq_announce, (const char* text), { window.ineq.announce(UTF8ToString(text)); });

EM_JS(void, ineq_link_puzzle, (const char* id), { window.ineq.linkPuzzle(UTF8ToString(id)); });

EM_ASYNC_JS(void, ineq_store_folder, (), {
    await new Promise(done => FS.syncfs(false, error => {
        if (error) window.ineq.note("The browser did not store the puzzle files: " + error);
        done();
    }));
    window.ineq.filesChanged();
});

EM_JS(char*, ineq_linked_id, (), {
    let id = window.location.hash.slice(1);
    try {
        id = decodeURIComponent(id);
    } catch (e) {
        // Not percent-encoded as a link should be: the ID is read as it stands and named if it fails.
    }
    const size = lengthBytesUTF8(id) + 1;
    const text = _malloc(size);
    stringToUTF8(id, text, size);
    return text;
});

// Gives the page the name dialogue's own reading of a typed line (ineq_dialogue_name below): a file
// from the disk joins the puzzle folder only under a name that typing it opens.
EM_JS(void, ineq_lend_dialogue, (), {
    window.ineq.dialogueName = typed => {
        const size = lengthBytesUTF8(typed) + 1;
        const text = _malloc(size);
        stringToUTF8(typed, text, size);
        const name = UTF8ToString(_ineq_dialogue_name(text));
        _free(text);
        return name;
    };
});

EM_JS(void, ineq_file_used, (const char* path), { window.ineq.fileUsed(UTF8ToString(path)); });

EM_JS(void, ineq_note, (const char* text), { window.ineq.note(UTF8ToString(text)); });

EM_JS(void, ineq_ended, (const char* name, int status), { window.ineq.ended(UTF8ToString(name), status); });

namespace ineq {

void WebBackend::present(const Framebuffer& frame) { ineq_present(frame.pixels(), kPalette); }

std::optional<Key> WebBackend::pollKey() { return web::pageInput(ineq_next_key(250)); }

void WebBackend::puzzleOpened(const std::string& path) { ineq_file_used(path.c_str()); }

void WebBackend::beep(int hertz, int milliseconds) {
    if (milliseconds > 0) ineq_beep(hertz, milliseconds);
}

namespace web {

std::optional<Board> linkedPuzzle() {
    char* text = ineq_linked_id();
    const std::string id = text;
    std::free(text);
    if (id.empty()) return std::nullopt;
    Board board;
    try {
        parseGameId(id, board);
    } catch (const GameIdError& e) {
        ineq_note(("The link's game ID is not read: " + std::string(e.what())).c_str());
        return std::nullopt;
    }
    return board;
}

std::string dialogueName(const std::string& typed) {
    // The dialogue itself, fed the one line: a second read means it asks again.
    struct AsksAgain {};
    struct OneLine final : LineConsole {
        const std::string& line;
        bool read = false;
        explicit OneLine(const std::string& l) : line(l) {}
        void printText(std::string_view) override {}
        void endLine() override {}
        std::string readLine() override {
            if (read) throw AsksAgain{};
            read = true;
            return line;
        }
    } console(typed);
    try {
        return fileNameDialogue(console);
    } catch (const AsksAgain&) {
        return "";
    } catch (const BadFileName&) {
        return "";
    }
}

void keepStateFolder() {
    ineq_open_state_folder();
    setenv("XDG_STATE_HOME", "/state", 1);
}

void announce(const std::string& text) { ineq_announce(text.c_str()); }

void linkPuzzle(const std::string& gameId) { ineq_link_puzzle(gameId.c_str()); }

int runOnPage(const char* name, const std::function<int(Screen&)>& program) {
    // Emscripten starts with a mask of 0777, under which a saved puzzle would get no permission at
    // all and could not be read back; 022 is the usual desktop mask.
    umask(022);
    ineq_lend_dialogue();
    ineq_open_folder();
    WebBackend backend;
    Screen screen(backend);
    int status = 1;
    try {
        status = program(screen);
    } catch (const SessionEnded& end) {
        status = end.status;
    } catch (const std::exception& e) {
        ineq_note((std::string(name) + ": " + e.what()).c_str());
    }
    ineq_store_folder();
    ineq_ended(name, status);
    return status;
}

}  // namespace web

}  // namespace ineq

// For the page (ineq_lend_dialogue): the file name the dialogue makes of typed, or "" for none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ineq_dialogue_name(const char* typed) {
    static std::string name;
    name = ineq::web::dialogueName(typed);
    return name.c_str();
}
