/*
 * Turns a position into a short text file and back, and keeps one such file per puzzle in a folder
 * of the user's. Loading goes from positionPath through readPosition, which bounds the size, to
 * parsePosition, which gathers the lines first and then reads them in a fixed order, since entries
 * are checked against the givens and marks against both. Saving goes through positionText and
 * writePosition, which refuses to replace a puzzle file. Faults in a file's content are thrown as
 * PositionFileError, with the line number where one is known.
 */
#include "play/position_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/masks.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq {

namespace {

std::string errorText(const std::string& name, int line, const std::string& why) {
    return line > 0 ? name + " line " + std::to_string(line) + ": " + why : name + ": " + why;
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The items of a list parted by separator; for a blank, by runs of blanks and tabs, none empty.
std::vector<std::string_view> itemsOf(std::string_view list, char separator) {
    // The items are views into list, so the text behind it must outlive them.
    std::vector<std::string_view> items;
    if (separator == ' ') {
        for (std::size_t i = 0; i < list.size();) {
            if (isBlank(list[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < list.size() && !isBlank(list[end])) ++end;
            items.push_back(list.substr(i, end - i));
            i = end;
        }
        return items;
    }
    // An empty list has no items, not one empty item. Otherwise empty items are kept for the
    // caller to refuse: with a comma, "a1=2,,b3=4" gives three, the middle one empty, and a
    // trailing comma adds an empty last one.
    if (list.empty()) return items;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find(separator, start);
        items.push_back(list.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return items;
        start = end + 1;
    }
}

// One item "CELL=DIGITS" split into its cell and digits; the fault in words, "" when it reads.
std::string splitItem(std::string_view item, int& c, int& r, std::string_view& digits) {
    // The split is at the first '='. A second one lands among the digits and fails their range
    // check, as in "b2=1=2".
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return "not CELL=DIGIT";
    if (!readCellName(item.substr(0, eq), c, r))
        return "no cell '" + std::string(item.substr(0, eq)) + "' (cells are a1 to e5)";
    digits = item.substr(eq + 1);
    if (digits.empty()) return "no digit after '='";
    for (char ch : digits)
        if (ch < '1' || ch > '5') return "the digits must be 1 to 5";
    return "";
}

std::string quoted(std::string_view item) { return std::string(item) + ": "; }

// The marks of list ("b2=125" items, blank-separated) into p.marks, after the entries are read.
std::string readMarkList(std::string_view list, const Board& puzzle, Position& p) {
    bool seen[5][5]{};
    for (std::string_view item : itemsOf(list, ' ')) {
        int c = 0, r = 0;
        std::string_view digits;
        if (std::string why = splitItem(item, c, r, digits); !why.empty()) return quoted(item) + why;
        if (seen[c][r]) return quoted(item) + cellName(c, r) + " is listed twice";
        seen[c][r] = true;
        // digitAt sees the entries only because they were read before; in the other order a marked
        // cell could also receive an entry, and the position would no longer fit the puzzle.
        if (digitAt(puzzle, p, c, r) != 0) return quoted(item) + cellName(c, r) + " holds a digit, so it shows no marks";
        unsigned marks = 0;
        for (char ch : digits) {
            // Digits may come in any order but not twice: "125" and "521" both give 4 + 2 + 32 =
            // 38.
            const unsigned bit = digitBit(ch - '0');
            if (marks & bit) return quoted(item) + ch + " twice";
            marks |= bit;
        }
        p.marks[c][r] = marks;
    }
    return "";
}

// A whole number in 0..most; false for anything else.
template <typename T>
bool readCount(std::string_view text, T most, T& value) {
    // from_chars takes a minus sign for signed types, so the first character must be a digit; this
    // also refuses an empty value.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end refuses trailing text such as "12 ms", and a number too large for T
    // comes back as an error instead of wrapping.
    return error == std::errc() && at == text.data() + text.size() && value <= most;
}

// "125" for bits 1, 2 and 5.
std::string digitsOf(unsigned marks) {
    std::string out;
    // Going up from 1 writes the digits in ascending order, so equal marks give equal text.
    for (int k = 1; k <= 5; ++k)
        if (marks >> k & 1u) out.push_back(char('0' + k));
    return out;
}

struct Line {
    std::string_view value;
    int number = 0;  // 0 when the file has no such line
};

}  // namespace

PositionFileError::PositionFileError(std::string fileName, int lineNumber, const std::string& why)
    : PuzzleFileError(fileName, errorText(fileName, lineNumber, why)), line(lineNumber) {}

bool readCellName(std::string_view name, int& c, int& r) {
    // The letter is the column and the digit the row, both counted from 0: "b3" gives c = 1, r =
    // 2. On failure c and r are left as they were.
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'e' || name[1] < '1' || name[1] > '5') return false;
    c = name[0] - 'a';
    r = name[1] - '1';
    return true;
}

// Entries go into p as they are read, so after a fault the earlier ones are still there and the
// caller should discard p. An empty result means success.
std::string readEntryList(std::string_view list, char separator, const Board& puzzle, Position& p) {
    bool seen[5][5]{};
    for (std::string_view item : itemsOf(list, separator)) {
        if (item.empty()) return "an empty item";
        int c = 0, r = 0;
        std::string_view digits;
        if (std::string why = splitItem(item, c, r, digits); !why.empty()) return quoted(item) + why;
        // splitItem lets several digits through because mark items need them; an entry takes one.
        if (digits.size() != 1) return quoted(item) + "one digit 1 to 5 a cell";
        if (seen[c][r]) return quoted(item) + cellName(c, r) + " is entered twice";
        seen[c][r] = true;
        if (puzzle.givens[c][r] != 0) return quoted(item) + cellName(c, r) + " holds a given";
        p.entered[c][r] = Int(digits[0] - '0');
    }
    return "";
}

// The "entered" and "marks" keys are written even with nothing after them. Cells go column by
// column, so a position with 2 in a1 and 4 in b3 has the line "entered a1=2 b3=4".
std::string positionText(const Board& puzzle, const Position& p) {
    std::string text = "ineq position ";
    text.append(std::to_string(kPositionVersion)).append("\npuzzle ").append(gameIdOf(puzzle)).append("\nentered");
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (p.entered[c][r] != 0) text.append(" ").append(cellName(c, r)).append("=").push_back(char('0' + p.entered[c][r]));
    text.append("\nmarks");
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r)
            if (p.marks[c][r] != 0) text.append(" ").append(cellName(c, r)).append("=").append(digitsOf(p.marks[c][r]));
    text.append("\ntime ").append(std::to_string(p.elapsedMs)).append("\nhints ").append(std::to_string(p.hintsUsed));
    text.push_back('\n');
    return text;
}

SavedPosition parsePosition(std::string_view text, const std::string& name) {
    const std::string header = "ineq position " + std::to_string(kPositionVersion);
    const char* const keys[] = {"puzzle", "entered", "marks", "time", "hints"};
    // Indexed like keys. The values are views into text, and a number of 0 marks a key not met
    // yet, which also lets the second line of a kind be told from the first.
    Line found[5];
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts: start then passes the end and the loop
        // stops. A newline at the very end adds no extra empty line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Dropping the CR before the header is compared lets files with CR LF line ends read the
        // same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            // The header must match exactly; blanks are trimmed only from the lines after it.
            if (line == header) continue;
            // The prefix is 14 characters long, so what follows it is shown as the version found.
            if (line.starts_with("ineq position "))
                throw PositionFileError(name, 1, "version '" + std::string(line.substr(14)) + "' of the position file; this program reads version " +
                                                     std::to_string(kPositionVersion));
            throw PositionFileError(name, 1, "not a position file (it starts with '" + header + "')");
        }
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        if (line.empty()) continue;
        std::size_t keyEnd = 0;
        while (keyEnd < line.size() && !isBlank(line[keyEnd])) ++keyEnd;
        const std::string_view key = line.substr(0, keyEnd);
        std::string_view value = line.substr(keyEnd);
        while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
        int which = 0;
        while (which < 5 && key != keys[which]) ++which;
        if (which == 5) throw PositionFileError(name, number, "unknown line '" + std::string(key) + "'");
        if (found[which].number != 0)
            throw PositionFileError(name, number, "a second '" + std::string(key) + "' line (the first is line " +
                                                      std::to_string(found[which].number) + ")");
        found[which] = {value, number};
    }
    if (number == 0) throw PositionFileError(name, 0, "empty, not a position file");
    // Only the puzzle line is required. A missing entered or marks line has an empty value and
    // gives no items; missing time and hints lines keep their defaults of 0.
    if (found[0].number == 0) throw PositionFileError(name, 0, "no 'puzzle' line");
    SavedPosition out;
    try {
        parseGameId(found[0].value, out.puzzle);
    } catch (const GameIdError& e) {
        throw PositionFileError(name, found[0].number, e.what());
    }
    if (std::string why = readEntryList(found[1].value, ' ', out.puzzle, out.position); !why.empty())
        throw PositionFileError(name, found[1].number, why);
    if (std::string why = readMarkList(found[2].value, out.puzzle, out.position); !why.empty())
        throw PositionFileError(name, found[2].number, why);
    // The line number is tested first because readCount refuses an empty value: a missing line is
    // allowed, while "time" with nothing after it is a fault.
    if (found[3].number != 0 && !readCount<std::int64_t>(found[3].value, INT64_MAX, out.position.elapsedMs))
        throw PositionFileError(name, found[3].number, "the time must be a whole number of milliseconds");
    if (found[4].number != 0 && !readCount<int>(found[4].value, INT32_MAX, out.position.hintsUsed))
        throw PositionFileError(name, found[4].number, "the hints must be a whole number");
    return out;
}

SavedPosition readPosition(const std::string& path) {
    std::error_code ec;
    // Opening a directory for reading can succeed on POSIX systems, so it is ruled out first to
    // give a clear message.
    if (std::filesystem::is_directory(path, ec)) throw PositionFileError(path, 0, "is a directory, not a position file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileNotFound(path, std::strerror(errno));
    std::string text;
    char chunk[4096];
    // The last read usually comes up short and fails, yet has bytes to keep. A file of 5000 bytes
    // gives 4096, then 904 with a failed read, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, std::size_t(in.gcount()));
        // Checked after each chunk, so an endless source is given up at most one chunk past the
        // limit.
        if (text.size() > kMaxPositionFileBytes)
            throw PositionFileError(path, 0, "longer than " + std::to_string(kMaxPositionFileBytes / 1024) + " KiB, not a position file");
    }
    // The loop ends alike on end of file and on a read error; bad() tells them apart, so a partly
    // read text is not parsed.
    if (in.bad()) throw PositionFileError(path, 0, "cannot be read");
    return parsePosition(text, path);
}

void writePosition(const std::string& path, const Board& puzzle, const Position& p, FileOps& ops) {
    if (!path.ends_with(kPositionExtension))
        throw SaveFailed(path, "a position file's name ends in " + std::string(kPositionExtension));
    // A regular file there (a link is replaced, never followed) is read first: a puzzle stays.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular) {
        Board scratch;
        bool isPuzzle = true;
        try {
            // Success is what blocks the save: a position file's first line is no number, so
            // readPuzzle throws and isPuzzle turns false.
            readPuzzle(path, scratch);
        } catch (const PuzzleFileError&) {
            isPuzzle = false;
        }
        // Thrown outside the try block because SaveFailed is itself a PuzzleFileError, which the
        // handler above would swallow.
        if (isPuzzle) throw SaveFailed(path, "holds a puzzle, and a position is never written over a puzzle file");
    }
    writeOutputFile(path, positionText(puzzle, p), ops);
}

void writePosition(const std::string& path, const Board& puzzle, const Position& p) {
    FileOps ops;
    writePosition(path, puzzle, p, ops);
}

std::string positionFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over in favour of HOME. Both results end in a slash,
    // since positionPath appends the file name directly; an empty result means there is no folder.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/ineq/positions/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/ineq/positions/";
    return "";
}

std::string positionPath(std::string_view gameId) {
    Board b;
    parseGameId(gameId, b);
    const std::string folder = positionFolder();
    if (folder.empty()) return "";
    // FNV-1a, 64 bits: a short stable name; the file holds the ID itself, which loading compares.
    std::uint64_t hash = 0xcbf29ce484222325u;
    // The ID is parsed and written anew before hashing, so the name depends on the puzzle and not
    // on how gameId was spelled. The cast keeps a negative char from spreading its sign bits over
    // the hash, and the product wraps at 64 bits.
    for (const char ch : gameIdOf(b)) hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
    char hex[17];
    // Filled from the right, lowest four bits first, so leading zeros stay and the name has 16
    // digits: 0x2a would end in "2a" after fourteen zeros.
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = "0123456789abcdef"[hash & 15u];
    hex[16] = '\0';
    return folder + hex + std::string(kPositionExtension);
}

std::optional<Position> loadPosition(const Board& puzzle) {
    const std::string id = gameIdOf(puzzle);
    const std::string path = positionPath(id);
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one counts as present and fails in
    // readPosition instead of passing for no saved position.
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    const SavedPosition saved = readPosition(path);
    // Two puzzles can share a hash, so a file made for another puzzle is treated as no saved
    // position.
    if (gameIdOf(saved.puzzle) != id) return std::nullopt;
    return saved.position;
}

void savePosition(const Board& puzzle, const Position& p) {
    const std::string path = positionPath(gameIdOf(puzzle));
    if (path.empty()) throw SaveFailed("the position folder", "neither XDG_STATE_HOME nor HOME is set");
    const std::string folder = positionFolder();
    std::error_code ec;
    // Folders that already exist are no error here, so this can run before every save.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw SaveFailed(folder, ec.message());
    writePosition(path, puzzle, p);
}

}  // namespace ineq
