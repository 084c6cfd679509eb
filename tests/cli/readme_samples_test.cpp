// The README's table of sample puzzles against what `ineq rate` says of each file, its command table
// and first commands against the tool, and the docs' table of techniques against the technique table.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/techniques.h"
#include "tests/support/cli_run.h"
#include "tests/support/tool_run.h"
#include "tests/support/session.h"

namespace ineq::test {
namespace {

// One row: the files it names and the techniques it claims, each code with the key given beside it.
struct SampleRow {
    // Raw text of the row, kept so that a failing check can print it as its trace.
    std::string line;
    std::vector<std::string> files;
    // Stays empty for a claim of "none". A code repeated in one row keeps the key read last.
    std::map<std::string, char> keyOfCode;
    std::string unreadable;  // why the claim could not be read, empty when it could
};

// Expects a line that opens with a bar, which readSampleTable has checked. A cell is stored when
// its closing bar is met, so text after the last bar is dropped: "| a | b |" gives " a " and " b
// ", spaces included.
std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// Strips spaces alone; tabs and carriage returns stay. For "  a b " the first kept index is 2 and
// the last is 4, so 3 characters from index 2 give "a b".
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    // A blank string has to leave here, since substr from npos would throw.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The claim is "none", or "`code` (`key`)" items separated by commas; anything after a colon is words.
void readClaim(const std::string& cell, SampleRow& row) {
    // Without a colon, find gives npos and substr takes the whole cell.
    const std::string list = trim(cell.substr(0, cell.find(':')));
    if (list == "none") return;
    static const std::regex item("`([a-z]{2})` \\(`(.)`\\)");
    std::size_t from = 0;
    // The <= lets an empty piece through as an item, so an empty claim or one ending in a comma is
    // reported as unreadable. Without a trailing comma, from ends at size + 1 and the loop stops.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string one = trim(list.substr(from, comma - from));
        std::smatch m;
        // The whole piece must match, so stray words beside an item are refused. Items read before
        // the bad one stay in keyOfCode, which is why the rating test checks unreadable first.
        if (!std::regex_match(one, m, item)) {
            row.unreadable = "\"" + one + "\" is neither none nor `code` (`key`)";
            return;
        }
        row.keyOfCode[m[1]] = m[2].str()[0];
        from = comma + 1;
    }
}

// The rows of the table under "## Sample puzzles", without its header and rule.
std::vector<SampleRow> readSampleTable() {
    // If the file cannot be opened, getline fails at once and the result is empty, which the
    // rating test reports as a missing table.
    std::ifstream in(INEQ_SOURCE_DIR "/README.md");
    std::vector<SampleRow> rows;
    bool inSection = false;
    int tableLine = 0;
    for (std::string line; std::getline(in, line);) {
        // The heading must match to the last character. The next "## " heading ends the section,
        // while a "### " heading leaves the state as it is.
        if (line.rfind("## ", 0) == 0) inSection = line == "## Sample puzzles";
        if (!inSection || line.rfind("|", 0) != 0) continue;
        // The count runs over the whole section, so just its first two lines that open with a bar
        // are taken as header and rule.
        if (++tableLine <= 2) continue;
        const auto cells = splitCells(line);
        SampleRow row;
        row.line = line;
        // The row is kept with its reason instead of being skipped, so that the rating test fails
        // on it.
        if (cells.size() < 2) {
            row.unreadable = "not a row of cells";
            rows.push_back(row);
            continue;
        }
        static const std::regex name("`([^`]+)`");
        // File names come from the first cell and the claim from the last; columns between them
        // are not looked at.
        const std::string& files = cells.front();
        for (std::sregex_iterator it(files.begin(), files.end(), name), end; it != end; ++it)
            row.files.push_back((*it)[1]);
        readClaim(cells.back(), row);
        rows.push_back(row);
    }
    return rows;
}

// Takes the name without its extension, as the README gives it. The same text is later the key for
// finding the file's rating.
std::string samplePath(const std::string& name) { return INEQ_SOURCE_DIR "/puzzles/" + name + ".txt"; }

// Multisets keep repeats, so a file named twice fails the comparison just as a missing or unknown
// one does.
TEST(ReadmeSampleTable, NamesEverySampleFileOnce) {
    std::multiset<std::string> named;
    for (const SampleRow& row : readSampleTable()) named.insert(row.files.begin(), row.files.end());
    std::multiset<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(INEQ_SOURCE_DIR "/puzzles"))
        if (entry.path().extension() == ".txt") present.insert(entry.path().stem().string());
    // Two empty sets would compare equal, so a directory without samples has to fail by itself.
    EXPECT_FALSE(present.empty());
    EXPECT_EQ(named, present);
}

// Rates the files of all rows in one run, indexes the output by file name, then compares each
// row's claim with the ratings of its files.
TEST(ReadmeSampleTable, ClaimsWhatIneqRateGives) {
    const auto rows = readSampleTable();
    ASSERT_FALSE(rows.empty()) << "no table under \"## Sample puzzles\" in README.md";
    std::string args = "rate --json";
    for (const SampleRow& row : rows)
        for (const std::string& f : row.files) args += " '" + samplePath(f) + "'";
    ScratchDir dir;
    const CliResult r = runIneq(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, nlohmann::json> rating;
    for (const std::string& l : lines(r.out)) {
        const auto j = nlohmann::json::parse(l);
        rating[j["file"]] = j;
    }

    for (const SampleRow& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_EQ(row.unreadable, "");
        EXPECT_FALSE(row.files.empty());
        std::set<std::string> claimed;
        for (const auto& [code, key] : row.keyOfCode) {
            claimed.insert(code);
            const Technique* t = nullptr;
            // t stays null when the table has no such code; the continue below then keeps the key
            // check from reading through it.
            for (const Technique& each : kTechniques)
                if (each.code == code) t = &each;
            if (!t) {
                ADD_FAILURE() << "no technique has the code " << code;
                continue;
            }
            EXPECT_EQ(key, t->key) << code << " is switched by " << t->key;
        }
        // The claim must hold for each file of the row separately, not for their techniques taken
        // together. Comparing sets ignores order and repeats.
        for (const std::string& f : row.files) {
            // Checked before the lookup below, because operator[] would insert a null entry for a
            // file that was not rated.
            ASSERT_EQ(rating.count(samplePath(f)), 1u) << f << " not rated: " << r.out;
            const nlohmann::json& j = rating[samplePath(f)];
            EXPECT_TRUE(j["solved"].get<bool>()) << f << " is not solved by the eleven techniques";
            const auto codes = j["techniques"].get<std::vector<std::string>>();
            EXPECT_EQ(claimed, std::set<std::string>(codes.begin(), codes.end())) << f;
        }
    }
}

// The lines of the README's section with this heading.
std::vector<std::string> readmeSection(const std::string& heading) {
    std::ifstream in(INEQ_SOURCE_DIR "/README.md");
    std::vector<std::string> section;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inside = line == heading;
        else if (inside) section.push_back(line);
    }
    return section;
}

// The table of ineq commands names each command of the tool's help, in its order, once.
TEST(ReadmeCommands, TheTableNamesEveryCommandInTheHelpsOrder) {
    ScratchDir dir;
    const CliResult help = runIneq("--help");
    ASSERT_EQ(help.status, 0) << help.err;
    std::vector<std::string> commands;
    bool listing = false;
    for (const std::string& line : lines(help.out)) {
        if (line == "Subcommands:") listing = true;
        else if (listing && line.size() > 2 && line[0] == ' ' && line[2] != ' ')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    ASSERT_FALSE(commands.empty()) << help.out;
    std::vector<std::string> shown;
    static const std::regex row(R"(^\| `ineq (\w+)[^`]*` \|.*see `ineq (\w+) --help` \|$)");
    for (const std::string& line : readmeSection("## The ineq commands")) {
        std::smatch m;
        if (line.rfind("| `ineq", 0) != 0) continue;
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        EXPECT_EQ(m[1], m[2]) << line;
        shown.push_back(m[1]);
    }
    EXPECT_EQ(shown, commands);
}

// The first commands of the quick start run as written, one after another, in a copy of this folder's
// puzzles.
TEST(ReadmeCommands, TheQuickStartsCommandsRun) {
    ScratchDir dir;
    std::filesystem::copy(INEQ_SOURCE_DIR "/puzzles", "puzzles");
    int run = 0;
    bool block = false;
    for (const std::string& line : readmeSection("## Quick start")) {
        if (line.rfind("```", 0) == 0) {
            block = !block;
            continue;
        }
        if (!block) continue;
        ASSERT_EQ(line.rfind("ineq ", 0), 0u) << line;
        const std::string command = line.substr(5, line.find('#') - 5);
        const CliResult r = runIneq(command);
        EXPECT_EQ(r.status, 0) << line << "\n" << r.err;
        EXPECT_FALSE(r.out.empty() && !std::filesystem::exists("sheet.pdf")) << line << " printed nothing";
        ++run;
    }
    EXPECT_EQ(run, 5);
    EXPECT_TRUE(std::filesystem::exists("mine/0020.txt"));
    EXPECT_TRUE(std::filesystem::exists("sheet.pdf"));
}

// The table between the technique markers of docs/rating.md is what scripts/technique-table.sh
// writes from the technique table: a row changed, added or taken away there shows here.
TEST(ReadmeTechniques, TheTableIsTheTechniqueTables) {
    std::ifstream readme(std::string(INEQ_SOURCE_DIR) + "/docs/rating.md");
    std::string shown, line;
    bool inside = false, found = false;
    while (std::getline(readme, line)) {
        if (line == "<!-- techniques -->") inside = found = true;
        else if (line == "<!-- /techniques -->") inside = false;
        else if (inside) shown += line + "\n";
    }
    ASSERT_TRUE(found) << "no technique table in docs/rating.md";
    ScratchDir dir;
    const CliResult made = runTool({INEQ_TECHNIQUE_TABLE});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(shown, made.out) << "scripts/technique-table.sh writes the table again";
}

}  // namespace
}  // namespace ineq::test
