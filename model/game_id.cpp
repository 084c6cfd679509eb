#include "model/game_id.h"

#include <algorithm>
#include <cstdio>

namespace ineq {

namespace {

// The letter for each of kDirections (right, down, left, up), and the order the writer uses.
constexpr std::string_view kLetters = "RDLU";
constexpr int kWriteOrder[4] = {3, 0, 1, 2};  // U R D L
// The peer's level letters: trivial, easy, tricky, extreme, recursive.
constexpr std::string_view kLevels = "tekxr";

// Text for a message: control and non-ASCII bytes as \xNN, cut after max characters.
std::string shown(std::string_view text, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == max) return out + "...";
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            out += hex;
        } else {
            out += char(ch);
        }
    }
    return out;
}

std::string quoted(char ch) {
    std::string out(1, '\'');
    out += shown(std::string_view(&ch, 1), 1);
    out += '\'';
    return out;
}

std::string messageFor(std::string_view id, int cell, const std::string& reason) {
    std::string where;
    if (cell >= kSize * kSize)
        where = "cell " + std::to_string(cell + 1) + ": ";
    else if (cell >= 0)
        where = "cell " + std::to_string(cell + 1) + " (" + cellName(cell % kSize, cell / kSize) + "): ";
    return "game ID '" + shown(id, 100) + "': " + where + reason;
}

struct Tables {
    Int givens[5][5]{};
    Int relation[5][5][2]{};
};

// The relation entry a letter in direction d on (c, r) sets, and the code that makes (c, r) the larger.
Int& entryFor(Tables& t, int c, int r, int d, Int& code) {
    const int nc = c + kDirections[d].dc, nr = r + kDirections[d].dr;
    if (d < 2) {
        code = kLarger;
        return t.relation[c][r][d];
    }
    code = kSmaller;  // the entry belongs to the neighbour, which is the smaller one
    return t.relation[nc][nr][d - 2];
}

void readCell(std::string_view id, std::string_view text, int cell, Tables& t) {
    auto fail = [&](const std::string& reason) { throw GameIdError(id, cell, reason); };
    if (text.empty()) fail("empty");
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) fail("starts with " + quoted(text[0]) + ", not a digit");
    if (digits > 1 || text[0] > '5') fail("given '" + shown(text.substr(0, digits), 10) + "' is not one of 0..5");
    const int c = cell % kSize, r = cell / kSize;
    t.givens[c][r] = Int(text[0] - '0');
    for (char ch : text.substr(1)) {
        const std::size_t d = kLetters.find(ch);
        if (d == std::string_view::npos) fail("unknown letter " + quoted(ch));
        const int nc = c + kDirections[d].dc, nr = r + kDirections[d].dr;
        if (nc < 0 || nc >= kSize || nr < 0 || nr >= kSize) fail(std::string(1, ch) + " points off the board");
        Int code;
        Int& entry = entryFor(t, c, r, int(d), code);
        if (entry != 0 && entry != code)
            fail(std::string(1, ch) + " clashes with " + kLetters[(d + 2) % 4] + " on " + cellName(nc, nr) +
                 ": both cannot hold the larger digit");
        entry = code;
    }
}

}  // namespace

GameIdError::GameIdError(std::string_view id, int at, const std::string& reason)
    : std::runtime_error(messageFor(id, at, reason)), cell(at) {}

std::string cellName(int c, int r) { return std::string(1, char('a' + c)) + char('1' + r); }

std::string gameIdOf(const Board& board) {
    std::string id = "5:";
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const Int given = board.givens[c][r];
            if (given < 0 || given > 5)
                throw std::invalid_argument("given " + std::to_string(given) + " in " + cellName(c, r) +
                                            " is outside 0..5");
            id += char('0' + given);
            for (int d : kWriteOrder)
                if (signTowards(board, c, r, d) == kLarger) id += kLetters[std::size_t(d)];
            id += ',';
        }
    return id;
}

void parseGameId(std::string_view id, Board& board) {
    // A pasted ID often comes with blanks or a line end around it; they say nothing.
    constexpr std::string_view kBlanks = " \t\r\n";
    id.remove_prefix(std::min(id.find_first_not_of(kBlanks), id.size()));
    id.remove_suffix(id.size() - (id.find_last_not_of(kBlanks) + 1));
    const std::size_t colon = id.find(':');
    const std::string_view params = id.substr(0, colon == std::string_view::npos ? 0 : colon);
    const std::size_t digits = std::min(params.find_first_not_of("0123456789"), params.size());
    if (colon == std::string_view::npos || digits == 0) throw GameIdError(id, -1, "no '5:' at the start");
    const std::string_view size = params.substr(0, digits), rest = params.substr(digits);
    if (size != "5") throw GameIdError(id, -1, "size " + shown(size, 10) + ", only 5 is supported");
    // The peer's full parameters may name a level ("5dx"), which says nothing about the puzzle; its
    // "a" variant gives the same letters another meaning (neighbours differing by one).
    if (rest.find('a') != std::string_view::npos)
        throw GameIdError(id, -1, "'" + shown(params, 10) + "' is the adjacent variant, which is not supported");
    if (!rest.empty() && !(rest.size() == 2 && rest[0] == 'd' && kLevels.find(rest[1]) != std::string_view::npos))
        throw GameIdError(id, -1, "unknown parameters '" + shown(rest, 10) + "' after the size");

    Tables t;
    const std::string_view cells = id.substr(colon + 1);
    int cell = 0;
    for (std::size_t start = 0;; ++cell) {
        // A comma may end the last cell too, as in the peer's IDs.
        if (cell > 0 && start == cells.size()) break;
        if (cell >= kSize * kSize) throw GameIdError(id, cell, "more than 25 cells");
        const std::size_t comma = cells.find(',', start);
        readCell(id, cells.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start),
                 cell, t);
        if (comma == std::string_view::npos) {
            ++cell;
            break;
        }
        start = comma + 1;
    }
    if (cell < kSize * kSize)
        throw GameIdError(id, cell, "missing, the ID ends after " + std::to_string(cell) + " cells");

    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            board.givens[c][r] = t.givens[c][r];
            board.relation[c][r][kAcross] = t.relation[c][r][kAcross];
            board.relation[c][r][kDown] = t.relation[c][r][kDown];
        }
}

}  // namespace ineq
