/*
 * Steps a puzzle through the engine and tells what each step did and where it ended. Each round in
 * solve runs solveStep twice on the same board, with previewMode 1 and then 0, while a StepLog set
 * as the engine's observer groups the events it is told of. A round that changes no candidate ends
 * the loop untold; the others go to printStep or stepJson. evaluateBoard then runs before
 * checkStatus gives the verdict, and the board follows as text or as a last JSON line. With
 * --explain, cli::explain takes over instead.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "check/check_puzzle.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/input.h"
#include "cli/output.h"
#include "engine/techniques.h"
#include "model/game_id.h"
#include "model/puzzle_file.h"

namespace ineq::cli {

namespace {

// The name is printed with %s, so each name in kTechniques must end in a null character, as a
// string literal does. A code that is neither "bounds" nor in the table gets the last wording.
const char* techniqueWords(const std::string& code) {
    if (code == "bounds") return "the signs";
    for (const Technique& t : kTechniques)
        if (code == t.code) return t.name.data();
    return "the colour test";
}

// Collects what the runs of one step enter and exclude, in the order it happens: the preview's sign
// pruning comes before the apply run's singles, which it may have made.
struct StepLog final : EngineObserver {
    struct Entered {
        int c, r, digit;
        bool hidden;
    };
    // One group of consecutive events: digits entered alike (hidden or naked), or one technique's
    // exclusions with their cells and digits, in the order first seen.
    struct Group {
        // Tells which fields count: true goes with hidden and digits, false with technique and
        // cells.
        bool entry = false;
        bool hidden = false;
        std::string technique;
        std::vector<Entered> digits;
        // A cell's name with its digits as characters, such as "a1" with "34".
        std::vector<std::pair<std::string, std::string>> cells;
    };
    std::vector<Group> groups;

    void entered(int c, int r, int digit, bool hidden) override {
        // Only the last group can grow. Hidden, hidden, naked, hidden makes three groups, which
        // keeps the order of events instead of gathering all hidden singles in one.
        if (groups.empty() || !groups.back().entry || groups.back().hidden != hidden)
            groups.push_back({true, hidden, "", {}, {}});
        groups.back().digits.push_back({c, r, digit, hidden});
    }
    void excluded(const char* technique, int c, int r, int digit) override {
        // The group holds the technique as a std::string, so this compares the text and not the
        // pointers.
        if (groups.empty() || groups.back().entry || groups.back().technique != technique)
            groups.push_back({false, false, technique, {}, {}});
        auto& cells = groups.back().cells;
        const std::string cell = cellName(c, r);
        for (auto& [name, list] : cells)
            if (name == cell) {
                // A digit told twice for one cell is kept once: 3, 4 and 3 again from a1 leave
                // "34".
                if (list.find(char('0' + digit)) == std::string::npos) list += char('0' + digit);
                return;
            }
        cells.push_back({cell, std::string(1, char('0' + digit))});
    }
    // Only the preview's sign pruning is kept: its other findings are the apply run's to commit.
    void keepOnlyPruning() {
        std::erase_if(groups, [](const Group& g) { return g.entry || g.technique != "bounds"; });
    }
};

// Puts commas between the digits: "34" becomes "3,4".
std::string digitList(const std::string& digits) {
    std::string out;
    for (char d : digits) {
        if (!out.empty()) out += ',';
        out += d;
    }
    return out;
}

// Prints one line for each group, all with the same step number, for example "step 2: hidden
// singles enter 3 in a1, 5 in b2".
void printStep(int n, const StepLog& log) {
    for (const StepLog::Group& g : log.groups) {
        if (g.entry) {
            std::string list;
            for (const auto& d : g.digits) list += (list.empty() ? "" : ", ") + std::to_string(d.digit) + " in " + cellName(d.c, d.r);
            const bool one = g.digits.size() == 1;
            outf("step %d: %s %s %s\n", n, g.hidden ? (one ? "hidden single" : "hidden singles") : (one ? "naked single" : "naked singles"),
                 one ? "enters" : "enter", list.c_str());
            continue;
        }
        std::string what;
        for (std::size_t i = 0; i < g.cells.size(); ++i) {
            // The separator goes before each cell but the first, and the last one is " and ":
            // three cells read "3 from a1, 3 from b1 and 4 from c1".
            what += i == 0 ? "" : i + 1 == g.cells.size() ? " and " : ", ";
            what += digitList(g.cells[i].second) + " from " + g.cells[i].first;
        }
        outf("step %d: %s %s %s\n", n, techniqueWords(g.technique), g.technique == "bounds" ? "exclude" : "excludes",
             what.c_str());
    }
}

// The groups dissolve here into one object for each entered digit and one for each cell of an
// exclusion group. Both arrays are made up front, so a reader finds them even when they are empty.
nlohmann::ordered_json stepJson(int n, const StepLog& log) {
    nlohmann::ordered_json step;
    step["step"] = n;
    step["entered"] = nlohmann::ordered_json::array();
    step["excluded"] = nlohmann::ordered_json::array();
    for (const StepLog::Group& g : log.groups) {
        for (const auto& d : g.digits)
            step["entered"].push_back({{"cell", cellName(d.c, d.r)}, {"digit", d.digit}, {"single", d.hidden ? "hidden" : "naked"}});
        for (const auto& [cell, digits] : g.cells) {
            std::vector<int> list;
            for (char d : digits) list.push_back(d - '0');
            step["excluded"].push_back({{"technique", g.technique}, {"cell", cell}, {"digits", list}});
        }
    }
    return step;
}

}  // namespace

// The cells come row by row, so with five columns the cell in column c and row r is at r * 5 + c,
// the index printBoardText uses: c4, column 2 and row 3 from zero, is at 17. An empty text is a
// cell without candidates.
std::vector<std::string> cellTexts(const Board& b) {
    std::vector<std::string> cells;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            std::string s;
            for (int k = 1; k <= 5; ++k)
                if (b.cand[c][r][k] == 1) s += char('0' + k);
            cells.push_back(s);
        }
    return cells;
}

void printBoardText(const std::string& file, const char* status, const Board& b) {
    const auto cells = cellTexts(b);
    outf("%s: %s\n", file.c_str(), status);
    outf("  %6s%6s%6s%6s%6s\n", "a", "b", "c", "d", "e");
    for (int r = 0; r < kSize; ++r) {
        outf("%d ", r + 1);
        for (int c = 0; c < kSize; ++c) {
            const std::string& cell = cells[std::size_t(r * 5 + c)];
            // A cell with no candidate left shows "-", so that it cannot be taken for a gap in the
            // row.
            outf("%6s", cell.empty() ? "-" : cell.c_str());
        }
        outf("\n");
    }
}

// Returns 1 only when the file cannot be set up. A board that ends unsolved or in a contradiction
// still returns 0, and the status text tells it.
int solve(const std::string& file, const Switches& switches, bool trace, bool json) {
    Board board;
    if (!readSetUp(file, board, json)) return 1;
    Engine e(switches);
    // Steps as the solver's space key makes them: a preview run, then an apply run, until a step
    // changes nothing; a contradiction ends the stepping as it ends the solver.
    for (int n = 1;; ++n) {
        StepLog log;
        if (trace || json) e.observer = &log;
        Board before = board;
        e.lastKey = ' ';
        e.previewMode = 1;
        solveStep(board, e);
        // This must come before the apply run, whose entries and other exclusions it would drop as
        // well.
        log.keepOnlyPruning();
        e.previewMode = 0;
        solveStep(board, e);
        // log ends with this round, but the engine is used again after the loop, so it must not
        // keep the pointer.
        e.observer = nullptr;
        // Only the candidates decide whether the step did something.
        const bool changed = std::memcmp(before.cand, board.cand, sizeof board.cand) != 0;
        if (!changed) break;
        // Told before the test for a contradiction, so that the step that led to one is still
        // seen.
        if (json)
            outJson(stepJson(n, log));
        else if (trace)
            printStep(n, log);
        if (hasContradiction(board)) break;
    }
    evaluateBoard(board, e);
    const char* statusText = statusName(checkStatus(e));
    const auto cells = cellTexts(board);
    if (json) {
        // This line has no "step" key, which tells it from the step lines before it.
        nlohmann::ordered_json last;
        last["file"] = file;
        last["status"] = statusText;
        last["cells"] = cells;
        outJson(last);
        return 0;
    }
    printBoardText(file, statusText, board);
    return 0;
}

namespace {

struct SolveCommand final : Command {
    std::string file, techniques = "solver";
    bool trace = false, explain = false, json = false;
    StartFlags from;

    void add(CLI::App& app) override {
        sub = app.add_subcommand("solve", "Step a puzzle as the solver's space key does and print the board");
        sub->footer(techniqueTable() + "\nExample: ineq solve --trace puzzles/pairs.txt\n"
                                       "Example: ineq solve --explain --entered a1=2,c4=1 puzzles/pairs.txt");
        sub->add_option("FILE", file, "Puzzle file")->required();
        sub->add_option("--techniques", techniques,
                        "Comma-separated codes (below), or solver (the default): " + solverTechniques() +
                            ", as the solver has no forcing extension; all: " + allTechniques() + "; none")
            ->capture_default_str();
        auto* traceFlag = sub->add_flag("--trace", trace, "Tell each step in words");
        auto* explainFlag = sub->add_flag("--explain", explain,
                                          "Explain the path a person would take instead: one pattern a step, the "
                                          "cheapest first, each in words")
                                ->excludes(traceFlag);
        // The start these options describe is passed to cli::explain only, so both need --explain.
        auto [entered, position] = from.add(sub);
        entered->needs(explainFlag);
        position->needs(explainFlag);
        sub->add_flag("--json", json, "One JSON object per step and line, then the board");
    }
    int run() override {
        Switches switches;
        if (!readTechniques("--techniques", techniques, switches) || !from.read(sub)) return 2;
        // The cli:: is needed because the flag named explain hides the function inside this class.
        if (explain) return cli::explain(file, switches, json, from.start);
        return solve(file, switches, trace, json);
    }
};

}  // namespace

std::unique_ptr<Command> solveCommand() { return std::make_unique<SolveCommand>(); }

}  // namespace ineq::cli
