/*
 * Shared helpers of the commands: checks made before a run, and help and error texts built from
 * the technique tables. The checks complain on standard error and hand back a bool, leaving the
 * exit status to the caller; check and hint return 2. StartFlags works in two steps: add binds
 * options to its start member, CLI11 fills that during the parse, and read must follow before
 * start is used.
 */
#include "cli/command.h"

#include <unistd.h>

#include <cstdio>

#include "engine/techniques.h"

namespace ineq::cli {

bool withinInputLimit(const std::vector<std::string>& list) {
    // The limit itself still passes: 1000000 names are taken, 1000001 are refused.
    if (list.size() <= kMaxInputs) return true;
    std::fprintf(stderr, "ineq: at most %zu files or IDs at once (got %zu); give them in batches, e.g. with xargs\n",
                 kMaxInputs, list.size());
    return false;
}

std::string techniqueCodeList() {
    std::string codes;
    // The blank goes before each code but the first, so none trails.
    for (const Technique& t : kTechniques) codes += (codes.empty() ? "" : " ") + std::string(t.code);
    return codes;
}

std::string techniqueTable() {
    std::string text = "Techniques, in the rating's order (code, the solver's key, name):\n";
    for (const Technique* t : kRatingOrder) {
        // A solverRow of 0 marks a technique without a solver key, shown as "-".
        text += "  " + std::string(t->code) + "  " + (t->solverRow != 0 ? std::string(1, t->key) : "-") + "  " +
                std::string(t->name) + (t->solverRow != 0 ? "" : " (not in the solver)") + "\n";
    }
    return text;
}

bool readTechniques(const char* option, const std::string& list, Switches& e) {
    std::string unknown;
    // An empty list never reaches the parser; otherwise unknown holds the item that the messages
    // below quote.
    if (!list.empty() && parseTechniqueList(list, e, unknown)) return true;
    if (list.empty())
        std::fprintf(stderr, "ineq: %s '': no technique listed (codes: %s, or all, solver, none)\n", option,
                     techniqueCodeList().c_str());
    else if (unknown == "none")
        std::fprintf(stderr, "ineq: %s %s: none stands alone, with no other item\n", option, list.c_str());
    else
        std::fprintf(stderr, "ineq: %s %s: unknown technique '%s' (codes: %s, or all, solver, none)\n", option,
                     list.c_str(), unknown.c_str(), techniqueCodeList().c_str());
    return false;
}

bool binaryToTerminal(const char* command, const char* what, const char* option) {
    // isatty also gives 0 when it fails, so only a confirmed terminal is refused.
    if (isatty(STDOUT_FILENO) == 0) return false;
    std::fprintf(stderr, "ineq: %s: not writing %s to a terminal; give %s a file name or redirect the output\n",
                 command, what, option);
    return true;
}

std::pair<CLI::Option*, CLI::Option*> StartFlags::add(CLI::App* sub) {
    // CLI11 keeps references to start's fields, so this object must stay in place until the parse
    // is over.
    auto* entered = sub->add_option("--entered", start.entered,
                                    "Start from these entries of a player, comma-separated: a1=3,c4=5 (cells a1 to "
                                    "e5, a1 top left; not on a given)")
                        ->type_name("CELL=DIGIT,...");
    auto* position = sub->add_option("--position", start.positionFile,
                                     "Start from a player's position file (see the README: Positions) of this puzzle")
                         ->type_name("POSITION");
    entered->excludes(position);
    return {entered, position};
}

bool StartFlags::read(const CLI::App* sub) {
    // Counting the option tells --entered '' from no --entered at all, which the text alone
    // cannot.
    start.hasEntered = sub->count("--entered") != 0;
    // readStart takes an empty positionFile as no position, so without this test --position ''
    // would quietly start from the givens.
    if (sub->count("--position") != 0 && start.positionFile.empty()) {
        std::fprintf(stderr, "ineq: --position needs a position file's name\n");
        return false;
    }
    return true;
}

}  // namespace ineq::cli
