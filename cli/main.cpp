// ineq: the batch tool for puzzle setters and scripts. This file is the command table; each
// command's options and run are in its own file (cli/command.h).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "cli/command.h"
#include "cli/output.h"

namespace ineq::cli {

namespace {

// The tool itself: one command required, --version, and usage errors that name the command.
void setUpTool(CLI::App& app) {
    // Exactly one command: with none the parse fails, so after a successful parse one of the
    // command structs has been parsed.
    app.require_subcommand(1);
    // The two literals are joined by the compiler, so INEQ_VERSION must be defined as a quoted
    // string, not as a bare number.
    app.set_version_flag("--version", "ineq " INEQ_VERSION);
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        std::string command = "ineq";
        // Called without a filter, get_subcommands returns the commands that were parsed. An error
        // inside show thus points to "ineq show --help", and one before any command to "ineq
        // --help".
        for (const CLI::App* sub : a->get_subcommands()) command += " " + sub->get_name();
        return "ineq: " + std::string(e.what()) + " (see " + command + " --help)\n";
    });
}

// The tool's commands, comma-separated, in the help's order; a hidden one is left out.
std::string commandList(const CLI::App& app) {
    std::string list;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }))
        list += (list.empty() ? "" : ", ") + sub->get_name();
    return list;
}

// A first argument that names no command, or none at all, told with the commands there are; false
// then, as a usage error.
bool namesACommand(const CLI::App& app, int argc, char** argv) {
    if (argc >= 2) {
        const std::string first = argv[1];
        if (first == "-h" || first == "--help" || first == "--version") return true;
        if (first[0] == '-') {
            std::fprintf(stderr, "ineq: unknown option '%s' before the command (see ineq --help)\n", first.c_str());
            return false;
        }
        for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            if (sub->get_name() == first) return true;
        std::fprintf(stderr, "ineq: unknown command '%s' (commands: %s; see ineq --help)\n", first.c_str(),
                     commandList(app).c_str());
        return false;
    }
    std::fprintf(stderr, "ineq: no command given (commands: %s; see ineq --help)\n", commandList(app).c_str());
    return false;
}

// Parses the arguments; false, with the status to end with in code, after the help, the version
// or a usage error.
bool parseArguments(CLI::App& app, int argc, char** argv, int& code) {
    if (!namesACommand(app, argc, argv)) {
        code = 2;
        return false;
    }
    try {
        app.parse(argc, argv);
        return true;
    } catch (const CLI::ParseError& e) {
        // The help and the version go to standard output through the same checked writes.
        std::ostringstream out, err;
        code = app.exit(e, out, err);
        // CLI11 ends the help with its footer and no line end.
        const std::string text = out.str();
        outf("%s%s", text.c_str(), text.empty() || text.back() == '\n' ? "" : "\n");
        std::fputs(err.str().c_str(), stderr);
        code = code == 0 ? 0 : 2;
        return false;
    }
}

// Parses the arguments and runs the command; returns the exit status.
int run(int argc, char** argv) {
    CLI::App app{"ineq: check, rate and draw 5x5 inequality puzzles"};
    setUpTool(app);
    // The command table, in the order of the help's list of commands; completion, hidden, last.
    std::unique_ptr<Command> commands[] = {showCommand(),   checkCommand(), generateCommand(), rateCommand(),
                                           solveCommand(),  hintCommand(),  verifyCommand(),   importCommand(),
                                           exportCommand(), printCommand(), benchCommand(),    completionCommand()};
    for (const auto& command : commands) command->add(app);
    if (int code = 0; !parseArguments(app, argc, argv, code)) return code;
    for (const auto& command : commands)
        if (command->sub->parsed()) return command->run();
    return 2;
}

}  // namespace

}  // namespace ineq::cli

int main(int argc, char** argv) { return ineq::cli::finishOutput(ineq::cli::run(argc, argv)); }
