// The puzzle file reader on any bytes, from memory and from a real file: it either fills a board
// that is in range and writes back to itself, or refuses with NotPuzzleFile and leaves the board alone.
// Both readers give the same answer; a text without CR reads as the same text with CR LF; a character
// that is not a digit put into a line of an accepted file refuses it, naming that line.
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

// Parses text into a sentinel board; true when it was accepted, else why is the refusal without the
// name. A refusal must leave the board as it was.
bool parse(std::string_view text, Board& b, std::string* why = nullptr) {
    b = fuzz::sentinelBoard();
    const Board before = b;
    try {
        parsePuzzle(text, "fuzz.txt", b);
        return true;
    } catch (const NotPuzzleFile& e) {
        require(e.name == "fuzz.txt", "the refusal names another file");
        require(std::memcmp(&b, &before, sizeof b) == 0, "a refused text changed the board");
        if (why) *why = std::string(e.what()).substr(std::string("fuzz.txt: ").size());
        return false;
    }
}

bool isDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Board b;
    std::string why;
    const bool accepted = parse(text, b, &why);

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

        // One character that is neither a digit nor one the rules give a meaning (blank, TAB, line
        // end, comma, quote) in a line of the written file refuses it, naming that line.
        const unsigned char odd = size > 0 ? data[0] : 'x';
        if (!isDigit(odd) && std::string_view(" \t\r\n,\"").find(char(odd)) == std::string_view::npos) {
            const std::size_t line = size % 15, column = size / 15 % 5;
            std::string spoiled = written;
            spoiled[line * 7 + column] = char(odd);
            std::string refusal;
            require(!parse(spoiled, again, &refusal), "a line with a character other than a digit was accepted");
            require(refusal.rfind("line " + std::to_string(line + 1) + " holds ", 0) == 0,
                    "the refusal names another line");
        }
    }

    // Without any CR, LF ends the lines: the same text with CR LF reads the same.
    if (text.find('\r') == std::string_view::npos && 2 * size < kMaxPuzzleFileBytes) {
        std::string crlf;
        for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        Board twin;
        std::string twinWhy;
        const bool twinAccepted = parse(crlf, twin, &twinWhy);
        require(twinAccepted == accepted, "LF and CR LF line ends disagree on accepting");
        if (accepted) require(fuzz::sameTables(twin, b), "LF and CR LF line ends read different boards");
        else require(twinWhy == why, "LF and CR LF line ends are refused for different reasons");
    }

    // The file reader follows the same rules as the text reader.
    writeScratch(text);
    Board fromFile = fuzz::sentinelBoard();
    bool fileAccepted = true;
    try {
        readPuzzle(scratchPath(), fromFile);
    } catch (const NotPuzzleFile& e) {
        fileAccepted = false;
        require(std::string(e.what()) == scratchPath() + ": " + why,
                "the file and the text readers refuse differently");
    }
    require(fileAccepted == accepted, "the file and the text readers disagree on accepting");
    if (accepted) require(fuzz::sameTables(fromFile, b), "the file and the text readers read different boards");
    return 0;
}
