#include "model/puzzle_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ineq {

std::string dialogueItem(std::string_view typed) {
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == ' ') ++i;
    typed.remove_prefix(i);
    if (!typed.empty() && typed.front() == '"') {
        typed.remove_prefix(1);
        return std::string(typed.substr(0, typed.find('"')));
    }
    return std::string(typed.substr(0, typed.find(',')));
}

std::string fileNameFor(std::string_view item) {
    std::string name(item);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
    for (unsigned char ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F) throw BadFileName(name);
    // Nothing but blanks before ".txt" would name a hidden file that nobody meant.
    if (name.find_first_not_of(' ') == name.size() - 4) throw BadFileName(name);
    return name;
}

std::string fileNameDialogue(LineConsole& console) {
    for (;;) {
        console.printText("enter filename (max 8 characters):");
        console.endLine();
        std::string item = dialogueItem(console.readLine());
        if (item.size() <= kMaxNameLength) return fileNameFor(item);
    }
}

namespace {

// The last five characters of one item and its length: all the reader ever needs of it, with the
// first character that is not a digit and the line it stands on.
struct ItemTail {
    char last[5]{};
    std::size_t length = 0;
    int badLine = 0;  // 0 while every character is a digit
    unsigned char bad = 0;

    void push(char ch, int line) {
        if ((ch < '0' || ch > '9') && badLine == 0) {
            badLine = line;
            bad = static_cast<unsigned char>(ch);
        }
        if (length < 5) {
            last[length] = ch;
        } else {
            std::memmove(last, last + 1, 4);
            last[4] = ch;
        }
        ++length;
    }
    // Character n of the row (0..4): the first of the item's last 5 - n characters, or of the whole item.
    int value(int n) const {
        if (length == 0) return 0;
        std::size_t need = std::size_t(5 - n);
        std::size_t kept = length < 5 ? length : 5;
        return last[length >= need ? kept - need : 0] - '0';
    }
};

// How a refusal names a character that is not a digit.
std::string describe(unsigned char ch) {
    if (ch == ' ') return "a blank";
    if (ch > 0x20 && ch < 0x7F) return std::string("\"") + char(ch) + "\"";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02x", ch);
    return hex;
}

// The characters of a source with the line each stands on. The line end is CR, and LF is dropped
// as TAB is, unless the source holds no CR at all: then LF is the line end.
template <typename Next>
struct Lines {
    Next& next;
    int lineEnd;
    int line = 1;

    int get() {
        int ch = next();
        if (ch == lineEnd) ++line;
        return ch;
    }
    bool dropped(int ch) const { return ch == '\t' || (ch == '\n' && lineEnd == '\r'); }
};

// Reads one item; false when the input ends before an item begins. Whatever follows a closing
// quote up to the delimiter belongs to no item and may only be blanks.
template <typename Source>
bool readItem(Source& in, ItemTail& item) {
    int ch;
    do ch = in.get();
    while (ch == ' ' || in.dropped(ch));
    if (ch == EOF) return false;
    if (ch == '"') {
        for (int at = in.line; (ch = in.get()) != EOF && ch != '"'; at = in.line)
            if (!in.dropped(ch)) item.push(char(ch), at);
        if (ch == '"')
            for (int at = in.line; (ch = in.get()) != EOF && ch != in.lineEnd && ch != ','; at = in.line)
                if (ch != ' ' && !in.dropped(ch)) item.push(char(ch), at);
        return true;
    }
    for (int at = in.line; ch != EOF && ch != in.lineEnd && ch != ','; at = in.line, ch = in.get())
        if (!in.dropped(ch)) item.push(char(ch), at);
    return true;
}

template <typename Next>
void readBoard(Next& source, const std::string& name, Board& board) {
    // A puzzle file is about a hundred bytes; a source that runs on (a device, a huge file without
    // delimiters) is refused once its first 15 items pass the bound, instead of being read forever.
    std::size_t taken = 0;
    bool tooLong = false;
    auto bounded = [&]() -> int {
        if (taken == kMaxPuzzleFileBytes) {
            tooLong = true;
            return EOF;
        }
        ++taken;
        return source();
    };
    auto longer = [&] { return NotPuzzleFile(name, "longer than " + std::to_string(kMaxPuzzleFileBytes) + " bytes"); };
    // Which character ends a line is known once a CR is seen or the source has ended without one;
    // what was read to find out is read again.
    std::string ahead;
    int ch;
    while ((ch = bounded()) != EOF && ch != '\r') ahead += char(ch);
    if (tooLong) throw longer();
    if (ch == '\r') ahead += '\r';
    std::size_t replayed = 0;
    auto next = [&]() -> int {
        if (replayed < ahead.size()) return static_cast<unsigned char>(ahead[replayed++]);
        return ch == EOF ? EOF : bounded();
    };
    Lines<decltype(next)> in{next, ch == '\r' ? '\r' : '\n'};

    Board loaded = board;
    for (int line = 0; line < 15; ++line) {
        ItemTail item;
        const int itemLine = in.line;
        bool found = readItem(in, item);
        if (tooLong) throw longer();
        if (!found) throw NotPuzzleFile(name, "fewer than 15 lines");
        // Only a quoted item can hold a line end.
        if (item.badLine != 0 && item.bad == in.lineEnd)
            throw NotPuzzleFile(name, "line " + std::to_string(item.badLine) + ": a quote runs past the line end");
        if (item.badLine != 0)
            throw NotPuzzleFile(name, "line " + std::to_string(item.badLine) + " holds " + describe(item.bad) +
                                          ", not a digit");
        int r = line % 5;
        for (int c = 0; c < kSize; ++c) {
            Int v = Int(item.value(c));
            if (line < 5) {
                if (v > 5) throw NotPuzzleFile(name, "line " + std::to_string(itemLine) + ": a given digit above 5");
                loaded.givens[c][r] = v;
            } else {
                // A digit above 2 where a sign can stand would be read as no sign, changing the
                // puzzle unseen; the entries without a neighbour carry nothing and are kept as read.
                const int dir = line < 10 ? kAcross : kDown;
                const bool hasNeighbour = dir == kAcross ? c < kSize - 1 : r < kSize - 1;
                if (v > 2 && hasNeighbour)
                    throw NotPuzzleFile(name, "line " + std::to_string(itemLine) + ": a sign digit " + std::to_string(v) +
                                                  ", not 0, 1 or 2");
                loaded.relation[c][r][dir] = v;
            }
        }
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            board.givens[c][r] = loaded.givens[c][r];
            board.relation[c][r][0] = loaded.relation[c][r][0];
            board.relation[c][r][1] = loaded.relation[c][r][1];
        }
}

// A file as the writer lays it out: 15 lines of five digits, each ended by CR LF, every digit one
// the rules take (givens up to 5, signs up to 2 where a sign can stand). Such text fills the board
// directly: readBoard would take a CR for the line end, each line for one item, the LF for nothing,
// and would never look past the 15th CR. Returns false, leaving the board, for any other text.
bool readWrittenLayout(std::string_view text, Board& board) {
    constexpr std::size_t kLine = 7;
    if (text.size() < 15 * kLine) return false;
    for (std::size_t line = 0; line < 15; ++line) {
        const std::string_view l = text.substr(line * kLine, kLine);
        if (l[5] != '\r' || l[6] != '\n') return false;
        for (std::size_t c = 0; c < 5; ++c) {
            const int v = l[c] - '0';
            const bool hasNeighbour = line < 10 ? c < 4 : line < 14;
            if (v < 0 || v > (line < 5 ? 5 : hasNeighbour ? 2 : 9)) return false;
        }
    }
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            auto digit = [&](int line) { return Int(text[std::size_t(line) * kLine + std::size_t(c)] - '0'); };
            board.givens[c][r] = digit(r);
            board.relation[c][r][kAcross] = digit(5 + r);
            board.relation[c][r][kDown] = digit(10 + r);
        }
    return true;
}

// Closes the descriptor when the reading ends, however it ends.
struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { ::close(fd); }
};

}  // namespace

void readPuzzle(const std::string& path, Board& board) {
    // Opened without blocking, so that a FIFO with no writer cannot hang the program. A regular file
    // then costs three system calls: open, one read (a puzzle is about a hundred bytes), close.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileNotFound(path, std::strerror(errno));
    DescriptorCloser closer{fd};
    char buffer[4096];
    std::size_t have = 0, at = 0;
    bool ended = false, blocking = false;
    // A read that fails is told as such, not taken for the end of the file; a directory shows itself
    // by the read it refuses. A source with nothing yet to give (a FIFO whose writer has not written)
    // is waited for from then on, as a blocking read would.
    auto fill = [&] {
        while (at == have && !ended) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                have = std::size_t(n);
                at = 0;
            } else if (n == 0) {
                ended = true;
            } else if (errno == EINTR) {
            } else if (errno == EAGAIN && !blocking) {
                blocking = true;
                const int flags = ::fcntl(fd, F_GETFL);
                if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
                    throw NotPuzzleFile(path, std::strerror(errno));
            } else if (errno == EISDIR) {
                throw NotPuzzleFile(path, "is a directory");
            } else {
                throw NotPuzzleFile(path, std::strerror(errno));
            }
        }
    };
    auto next = [&]() -> int {
        fill();
        return at == have ? EOF : static_cast<unsigned char>(buffer[at++]);
    };
    // Most files come whole in the first read, as the writer made them; the rest, and any file that
    // breaks a rule, go through the reader that tells what is wrong.
    fill();
    if (readWrittenLayout(std::string_view(buffer, have), board)) return;
    readBoard(next, path, board);
}

void parsePuzzle(std::string_view text, const std::string& name, Board& board) {
    std::size_t at = 0;
    auto next = [&] { return at < text.size() ? int(static_cast<unsigned char>(text[at++])) : EOF; };
    readBoard(next, name, board);
}

std::string puzzleText(const Board& board) {
    std::string text;
    auto lastDigit = [](Int v) { return std::to_string(v).back(); };
    for (int layer = 0; layer < 3; ++layer)
        for (int r = 0; r < kSize; ++r) {
            for (int c = 0; c < kSize; ++c)
                text += lastDigit(layer == 0 ? board.givens[c][r] : board.relation[c][r][layer - 1]);
            text += "\r\n";
        }
    return text;
}

void writePuzzle(const std::string& path, const Board& board) {
    FileOps ops;
    writePuzzle(path, board, ops);
}

void writePuzzle(const std::string& path, const Board& board, FileOps& ops) {
    writeOutputFile(path, puzzleText(board), ops);
}

std::string stagePuzzle(const std::string& path, const Board& board, FileOps& ops, const std::string& pattern) {
    return stageFile(path, puzzleText(board), ops, pattern);
}

}  // namespace ineq
