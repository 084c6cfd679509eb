// The puzzle file reader on any bytes, from memory and from a real file: it either fills a board
// that is in range and writes back to itself, or refuses with NotPuzzleFile and leaves the board alone.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/puzzle_file.h"

using namespace ineq;
using ineq::fuzz::require;

namespace {

// One scratch file per process, removed at exit.
const std::string& scratchPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/ineq-fuzz-XXXXXX";
        int fd = mkstemp(pattern.data());
        require(fd >= 0, "cannot create the scratch file");
        close(fd);
        static std::string keep = pattern;
        std::atexit([] { unlink(keep.c_str()); });
        return pattern;
    }();
    return path;
}

void writeScratch(std::string_view text) {
    int fd = open(scratchPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    require(fd >= 0, "cannot open the scratch file");
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        require(n > 0, "cannot write the scratch file");
        done += std::size_t(n);
    }
    close(fd);
}

// Parses text into a sentinel board; true when it was accepted. A refusal must leave the board as it was.
bool parse(std::string_view text, Board& b) {
    b = fuzz::sentinelBoard();
    const Board before = b;
    try {
        parsePuzzle(text, "fuzz.txt", b);
        return true;
    } catch (const NotPuzzleFile& e) {
        require(e.name == "fuzz.txt", "the refusal names another file");
        require(std::memcmp(&b, &before, sizeof b) == 0, "a refused text changed the board");
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Board b;
    const bool accepted = parse(text, b);

    if (accepted) {
        const Board sentinel = fuzz::sentinelBoard();
        require(std::memcmp(b.cand, sentinel.cand, sizeof b.cand) == 0, "the reader touched the candidates");
        require(std::memcmp(b.elimMark, sentinel.elimMark, sizeof b.elimMark) == 0, "the reader touched the marks");
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                require(b.givens[c][r] >= 0 && b.givens[c][r] <= 5, "a given outside 0..5 was read");
                for (int d = 0; d < 2; ++d)
                    require(b.relation[c][r][d] >= 0 && b.relation[c][r][d] <= 9, "a relation outside 0..9 was read");
            }
        const std::string written = puzzleText(b);
        require(written.size() == 15 * 7, "the written file is not 15 lines of 5 digits and CR LF");
        Board again;
        require(parse(written, again), "the written file is refused");
        require(fuzz::sameTables(b, again), "the written file reads back to another board");
        require(puzzleText(again) == written, "writing is not stable");
    }

    // The file reader follows the same rules as the text reader.
    writeScratch(text);
    Board fromFile = fuzz::sentinelBoard();
    bool fileAccepted = true;
    try {
        readPuzzle(scratchPath(), fromFile);
    } catch (const NotPuzzleFile&) {
        fileAccepted = false;
    }
    require(fileAccepted == accepted, "the file and the text readers disagree on accepting");
    if (accepted) require(fuzz::sameTables(fromFile, b), "the file and the text readers read different boards");
    return 0;
}
