// Game IDs on any bytes: an accepted ID gives a board in range whose own ID reads back to it, and a
// refused one leaves the board alone. The same bytes as a raw board go out as an ID and back.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

using namespace ineq;
using ineq::fuzz::require;

namespace {

bool parse(std::string_view id, Board& b) {
    b = fuzz::sentinelBoard();
    const Board before = b;
    try {
        parseGameId(id, b);
        return true;
    } catch (const GameIdError& e) {
        require(e.cell >= -1 && e.cell <= 25, "the refusal names a cell that does not exist");
        require(std::string_view(e.what()).find("game ID '") == 0, "the refusal does not quote the ID");
        require(std::memcmp(&b, &before, sizeof b) == 0, "a refused ID changed the board");
        return false;
    }
}

// The board an ID can hold: givens as they are, codes kSmaller and kLarger between neighbours, else 0.
Board idView(const Board& b) {
    Board v;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            v.givens[c][r] = b.givens[c][r];
            for (int d = 0; d < 2; ++d) {
                const bool inner = d == kAcross ? c + 1 < kSize : r + 1 < kSize;
                const Int code = b.relation[c][r][d];
                v.relation[c][r][d] = inner && (code == kSmaller || code == kLarger) ? code : 0;
            }
        }
    return v;
}

// The ID of a board reads back to the part of the board an ID can hold.
void roundTrip(const Board& b) {
    const std::string id = gameIdOf(b);
    Board back;
    require(parse(id, back), "the ID of a board is refused");
    require(fuzz::sameTables(back, idView(b)), "the ID of a board reads back to another board");
    require(gameIdOf(back) == id, "the ID of a read board differs");
    // Every cell ends with a comma, and the last one may be left out on reading.
    require(id.back() == ',', "the ID of a board does not end with a comma");
    Board shorter;
    require(parse(std::string_view(id).substr(0, id.size() - 1), shorter) && fuzz::sameTables(shorter, back),
            "the ID without its last comma reads to another board");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Board b;
    if (parse(text, b)) {
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                require(b.givens[c][r] >= 0 && b.givens[c][r] <= 5, "a given outside 0..5 was read");
                for (int d = 0; d < 2; ++d) {
                    const Int code = b.relation[c][r][d];
                    require(code == 0 || code == kSmaller || code == kLarger, "a relation code other than 0, 1, 2");
                }
                require(c + 1 < kSize || b.relation[c][r][kAcross] == 0, "a sign across off the right edge");
                require(r + 1 < kSize || b.relation[c][r][kDown] == 0, "a sign down off the bottom edge");
            }
        require(std::memcmp(b.cand, fuzz::sentinelBoard().cand, sizeof b.cand) == 0, "the ID reader touched the candidates");
        roundTrip(b);
        // What an ID holds, a puzzle file holds too.
        Board file;
        parsePuzzle(puzzleText(b), "id.txt", file);
        require(fuzz::sameTables(file, b), "the puzzle file of an ID's board reads back to another board");
    }

    // The bytes as a raw board: givens -2..7 (the writer refuses those outside 0..5), codes -1..9.
    static constexpr Int kGivens[10] = {0, 1, 2, 3, 4, 5, -1, 6, 7, -2};
    fuzz::Bytes bytes(data, size);
    Board raw;
    bool writable = true;
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) {
            raw.givens[c][r] = kGivens[bytes.next() % 10];
            writable = writable && raw.givens[c][r] >= 0 && raw.givens[c][r] <= 5;
            for (int d = 0; d < 2; ++d) raw.relation[c][r][d] = Int(int(bytes.next() % 11) - 1);
        }
    try {
        roundTrip(raw);
        require(writable, "an ID was written for a given outside 0..5");
    } catch (const std::invalid_argument&) {
        require(!writable, "the ID of a board with givens in range was refused");
    }
    return 0;
}
