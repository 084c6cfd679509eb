// Game IDs: the letter of each sign, round trips through the ID, and the errors of malformed IDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "model/game_id.h"
#include "model/puzzle_file.h"
#include "tests/support/brute_force.h"
#include "tests/support/fixture_lines.h"

namespace ineq {
namespace {

// An ID whose cells are all "0" except those listed (index row by row), each ended by a comma.
std::string idWith(const std::map<int, std::string>& cells, int count = 25) {
    // Cells run row by row, so index i stands for column i % 5 and row i / 5: index 12 is column
    // 2, row 2, which is c3. Entries in the map at or beyond count are ignored.
    std::string id = "5:";
    for (int i = 0; i < count; ++i) {
        auto it = cells.find(i);
        // A listed text replaces the whole cell, so it must bring its own digit: "0L" is an empty
        // cell with a sign, while "" leaves nothing between two commas. The comma follows the last
        // cell too, as gameIdOf writes it.
        id += (it == cells.end() ? std::string("0") : it->second) + ",";
    }
    return id;
}

// Givens and all 50 relation entries, so a stray write anywhere shows as a differing text.
std::string tables(const Board& b) {
    std::string t = puzzleText(b);
    // The raw codes are added one by one, including the across entries of column e and the down
    // entries of row 5, which have no neighbour to compare with.
    for (int c = 0; c < kSize; ++c)
        for (int r = 0; r < kSize; ++r) t += std::to_string(b.relation[c][r][0]) + std::to_string(b.relation[c][r][1]);
    return t;
}

TEST(GameId, EachSignGoesOnTheLargerCellPointingAtTheSmaller) {
    struct Case {
        const char* what;
        // Zero-based column and row of the entry that is set. For a sign this is the left or upper
        // cell of the pair, which need not be the cell that carries the letter.
        int c, r, layer;  // layer -1 for a given
        Int value;
        std::map<int, std::string> cells;
    };
    // The board keeps a sign at the left or upper cell, the ID at the larger one. For c2 < c3 the
    // entry is relation[2][1][kDown] = kSmaller, but the letter U stands in c3, at index 2 * 5 + 2
    // = 12. With c2 > c3 the same entry holds kLarger and the letter D stays in c2, at index 7.
    const Case cases[] = {
        {"a1 < b1: b1 has L", 0, 0, kAcross, kSmaller, {{1, "0L"}}},
        {"a1 > b1: a1 has R", 0, 0, kAcross, kLarger, {{0, "0R"}}},
        {"c2 < c3: c3 has U", 2, 1, kDown, kSmaller, {{12, "0U"}}},
        {"c2 > c3: c2 has D", 2, 1, kDown, kLarger, {{7, "0D"}}},
        {"d5 < e5: e5 has L", 3, 4, kAcross, kSmaller, {{24, "0L"}}},
        {"e4 > e5: e4 has D", 4, 3, kDown, kLarger, {{19, "0D"}}},
        {"given 4 in d2", 3, 1, -1, 4, {{8, "4"}}},
    };
    for (const Case& k : cases) {
        Board b;
        if (k.layer < 0)
            b.givens[k.c][k.r] = k.value;
        else
            b.relation[k.c][k.r][k.layer] = k.value;
        // One expected text serves both directions: the board must write it, and reading it into a
        // new board must give back the same entries with nothing extra set.
        const std::string id = idWith(k.cells);
        EXPECT_EQ(gameIdOf(b), id) << k.what;
        Board read;
        ASSERT_NO_THROW(parseGameId(id, read)) << k.what;
        EXPECT_EQ(tables(read), tables(b)) << k.what;
    }
}

// c3 holds 3 and is larger than all four neighbours.
Board centreLargest() {
    Board b;
    b.givens[2][2] = 3;
    // The signs to the right and below are stored in c3's own entries, seen from c3 as larger.
    // Those to the left and above belong to b3 and c2, so the same fact is stored there as
    // smaller.
    b.relation[2][2][kAcross] = kLarger;   // R
    b.relation[2][2][kDown] = kLarger;     // D
    b.relation[1][2][kAcross] = kSmaller;  // L
    b.relation[2][1][kDown] = kSmaller;    // U
    return b;
}

TEST(GameId, LettersAreWrittenURDLAndReadInAnyOrderOrRepeated) {
    const Board b = centreLargest();
    EXPECT_EQ(gameIdOf(b), idWith({{12, "3URDL"}}));
    // next_permutation returns false once it wraps round to sorted order, so the letters must
    // start sorted for the loop to visit all 24 orders. The do-while also tests the starting order
    // itself.
    std::string letters = "DLRU";
    do {
        // The second form repeats the first two letters, as in "3DLRUDL"; a repeated letter must
        // change nothing.
        for (const std::string& cell : {"3" + letters, "3" + letters + letters.substr(0, 2)}) {
            Board read;
            ASSERT_NO_THROW(parseGameId(idWith({{12, cell}}), read)) << cell;
            EXPECT_EQ(tables(read), tables(b)) << cell;
        }
    } while (std::next_permutation(letters.begin(), letters.end()));
}

TEST(GameId, TheLastCommaThePeersLevelAndBlanksAroundAreOptional) {
    const Board b = centreLargest();
    const std::string id = gameIdOf(b);
    // Several forms below drop the last character to remove the comma, which only works if the ID
    // ends with one.
    ASSERT_EQ(id.back(), ',');
    const std::string cells = id.substr(2);
    const std::string forms[] = {
        id.substr(0, id.size() - 1),
        "5dt:" + cells,
        "5de:" + cells,
        "5dk:" + cells,
        "5dx:" + cells,
        "5dr:" + cells.substr(0, cells.size() - 1),
        // As pasted: blanks, tabs and line ends around the ID.
        "  " + id,
        id + " \t",
        "\t" + id.substr(0, id.size() - 1) + "\r\n",
        " \n5dx:" + cells + "  ",
    };
    for (const std::string& form : forms) {
        Board read;
        ASSERT_NO_THROW(parseGameId(form, read)) << form;
        EXPECT_EQ(tables(read), tables(b)) << form;
        // Whatever form was read, writing gives the one plain form: no level, no blanks, and a
        // comma after the last cell.
        EXPECT_EQ(gameIdOf(read), id) << form;
    }
}

// IDs the peer printed at each of its levels, with the peer's solution to each: the ID must read to
// a puzzle whose one solution is the peer's (signs read the wrong way round would change it) and
// write back unchanged.
TEST(GameId, PeerIdsReadToThePeersPuzzleAndWriteBackUnchanged) {
    const std::vector<std::string> ids = test::fixtureLines("peer_ids.txt");
    const std::vector<std::string> solutions = test::fixtureLines("peer_solutions.txt");
    // Without a minimum, an empty fixture would pass with no ID checked. The equal sizes asserted
    // next keep solutions[i] in range and pair each ID with its solution.
    ASSERT_GE(ids.size(), 40u);
    ASSERT_EQ(solutions.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Board b;
        ASSERT_NO_THROW(parseGameId(ids[i], b)) << ids[i];
        EXPECT_EQ(gameIdOf(b), ids[i]);
        test::Solution found;
        ASSERT_EQ(test::countSolutions(b, 2, &found), 1) << ids[i];
        std::string digits;
        // Rows form the outer loop because the digits are compared as text row by row, although
        // found.digit is indexed by column first.
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c) digits += char('0' + found.digit[c][r]);
        EXPECT_EQ(digits, solutions[i]) << ids[i];
    }
}

TEST(GameId, RandomBoardsRoundTrip) {
    // The fixed seed repeats the same boards from run to run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> given(0, 5), code(0, 2), noise(-3, 9);
    for (int n = 0; n < 500; ++n) {
        // The clean board holds only what an ID can express; the noisy one has the same meaning
        // but carries meaningless codes as well.
        Board clean, noisy;
        for (int c = 0; c < kSize; ++c)
            for (int r = 0; r < kSize; ++r) {
                clean.givens[c][r] = noisy.givens[c][r] = Int(given(rng));
                for (int layer = 0; layer < 2; ++layer) {
                    // An across entry has a neighbour only in columns 0..3, a down entry only in
                    // rows 0..3.
                    const bool inner = layer == kAcross ? c < kSize - 1 : r < kSize - 1;
                    if (inner) clean.relation[c][r][layer] = Int(code(rng));
                    // Codes other than 1 and 2, and entries without a neighbour, say nothing.
                    const Int junk = Int(noise(rng));
                    // True where noisy must copy clean: at a real sign, or where the junk would
                    // itself read as one. With clean 0 on an inner entry, junk 7 is stored, but
                    // junk 2 is dropped for 0. An entry without a neighbour takes any junk, even 1
                    // or 2.
                    const bool sign = inner && (clean.relation[c][r][layer] != 0 || junk == kSmaller || junk == kLarger);
                    noisy.relation[c][r][layer] = sign ? clean.relation[c][r][layer] : junk;
                }
            }
        const std::string id = gameIdOf(clean);
        EXPECT_EQ(gameIdOf(noisy), id);
        // Reading over the noisy board must replace every entry, the ones without a neighbour too.
        Board read = noisy;
        ASSERT_NO_THROW(parseGameId(id, read)) << id;
        ASSERT_EQ(tables(read), tables(clean)) << id;
    }
}

TEST(GameId, SamplePuzzlesRoundTripToTheirBytes) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles")) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        // Binary mode keeps the line ends as stored, since the comparison at the end is byte for
        // byte.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        Board file;
        ASSERT_NO_THROW(readPuzzle(entry.path().string(), file)) << entry.path();
        Board read;
        ASSERT_NO_THROW(parseGameId(gameIdOf(file), read)) << entry.path();
        EXPECT_EQ(puzzleText(read), bytes.str()) << entry.path();
    }
    // Guards against the loop passing because it found few or no puzzles.
    EXPECT_GE(files, 4);
}

TEST(GameId, GivensTheIdCannotHoldAreRefused) {
    // The values just outside 0..5 on either side.
    for (Int v : {Int(6), Int(-1)}) {
        Board b;
        b.givens[1][3] = v;
        EXPECT_THROW(gameIdOf(b), std::invalid_argument) << v;
    }
}

TEST(GameId, MalformedIdsNameTheCellAndTheFault) {
    struct Case {
        std::string id;
        // Zero-based index of the faulty cell, one less than the number in the message: 6 goes
        // with "cell 7 (b2)". It is -1 when the fault lies before the first cell, and 25 for a
        // cell too many.
        int cell;
        std::string message;     // after "game ID '...': "
        std::string quoted = "";  // the ID as the message quotes it, when not the ID itself
    };
    // With no commas, the 300 zeros form a single cell. The message shortens twice: the ID after
    // 100 characters and the given after 10 digits.
    const std::string longId = "5:" + std::string(300, '0');
    // substr(1) drops the size but keeps the colon, so another size or parameter can be put in
    // front; substr(2) drops both. Cutting the 24-cell ID to 49 characters removes only its last
    // comma, and the cell count must not change. A clash is reported at the later cell, the one
    // whose letter contradicts a sign already read.
    const Case cases[] = {
        {"", -1, "no '5:' at the start"},
        {idWith({}).substr(2), -1, "no '5:' at the start"},
        {"x" + idWith({}).substr(1), -1, "no '5:' at the start"},
        {"4:0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", -1, "size 4, only 5 is supported"},
        {"6" + idWith({}).substr(1), -1, "size 6, only 5 is supported"},
        {"6dx" + idWith({}).substr(1), -1, "size 6, only 5 is supported"},
        {"5a" + idWith({}).substr(1), -1, "'5a' is the adjacent variant, which is not supported"},
        {"5adk" + idWith({}).substr(1), -1, "'5adk' is the adjacent variant, which is not supported"},
        {"5dq" + idWith({}).substr(1), -1, "unknown parameters 'dq' after the size"},
        {"5dxx" + idWith({}).substr(1), -1, "unknown parameters 'dxx' after the size"},
        {"5 " + idWith({}).substr(1), -1, "unknown parameters ' ' after the size"},
        {idWith({}, 24), 24, "cell 25 (e5): missing, the ID ends after 24 cells"},
        {idWith({}, 24).substr(0, 49), 24, "cell 25 (e5): missing, the ID ends after 24 cells"},
        {"5:", 0, "cell 1 (a1): empty"},
        {idWith({}, 26), 25, "cell 26: more than 25 cells"},
        {idWith({}, 26).substr(0, 53), 25, "cell 26: more than 25 cells"},
        {idWith({}) + ",", 25, "cell 26: more than 25 cells"},
        {idWith({}) + " 0,", 25, "cell 26: more than 25 cells"},
        {idWith({{6, ""}}), 6, "cell 7 (b2): empty"},
        {idWith({{2, "6"}}), 2, "cell 3 (c1): given '6' is not one of 0..5"},
        {idWith({{2, "10R"}}), 2, "cell 3 (c1): given '10' is not one of 0..5"},
        {idWith({{4, "R"}}), 4, "cell 5 (e1): starts with 'R', not a digit"},
        {idWith({{6, "0X"}}), 6, "cell 7 (b2): unknown letter 'X'"},
        {idWith({{6, "0Rr"}}), 6, "cell 7 (b2): unknown letter 'r'"},
        {idWith({{6, "0 "}}), 6, "cell 7 (b2): unknown letter ' '"},
        {idWith({{6, "0\n"}}), 6, "cell 7 (b2): unknown letter '\\x0a'", idWith({{6, "0\\x0a"}})},
        {idWith({{6, "01"}}), 6, "cell 7 (b2): given '01' is not one of 0..5"},
        {idWith({{6, "0R1"}}), 6, "cell 7 (b2): unknown letter '1'"},
        {idWith({{2, "0U"}}), 2, "cell 3 (c1): U points off the board"},
        {idWith({{10, "0L"}}), 10, "cell 11 (a3): L points off the board"},
        {idWith({{9, "0R"}}), 9, "cell 10 (e2): R points off the board"},
        {idWith({{21, "0D"}}), 21, "cell 22 (b5): D points off the board"},
        {idWith({{0, "0R"}, {1, "0L"}}), 1, "cell 2 (b1): L clashes with R on a1: both cannot hold the larger digit"},
        {idWith({{7, "0D"}, {12, "0UL"}}), 12, "cell 13 (c3): U clashes with D on c2: both cannot hold the larger digit"},
        {longId, 0, "cell 1 (a1): given '0000000000...' is not one of 0..5", longId.substr(0, 100) + "..."},
    };
    for (const Case& k : cases) {
        // A failed read leaves the board as it was, even after good cells were read.
        Board b = centreLargest();
        // A successful read would replace this code, which is no sign and stands where e1 has no
        // right neighbour. It therefore shows whether a failed read touched the board.
        b.relation[4][0][kAcross] = 7;
        const std::string before = tables(b);
        try {
            parseGameId(k.id, b);
            // Reached only when the bad ID was accepted. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error for " << k.id;
        } catch (const GameIdError& e) {
            EXPECT_EQ(e.cell, k.cell) << k.id;
            EXPECT_EQ(std::string(e.what()), "game ID '" + (k.quoted.empty() ? k.id : k.quoted) + "': " + k.message);
        }
        EXPECT_EQ(tables(b), before) << k.id;
    }
}

}  // namespace
}  // namespace ineq
