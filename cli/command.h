// One command of the ineq tool, as the command table in main.cpp holds it: it adds itself with its
// options to the tool and, once they are parsed, checks what CLI11 cannot and runs. Each command's
// file makes its own; the helpers below are what the commands share.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "engine/engine.h"

namespace ineq::cli {

struct Command {
    CLI::App* sub = nullptr;  // the command's own options, once added
    virtual void add(CLI::App& app) = 0;
    virtual int run() = 0;
    virtual ~Command() = default;
};

// The commands, each made by its file, in the order of the help's list.
std::unique_ptr<Command> showCommand();
std::unique_ptr<Command> checkCommand();
std::unique_ptr<Command> generateCommand();
std::unique_ptr<Command> rateCommand();
std::unique_ptr<Command> solveCommand();
std::unique_ptr<Command> hintCommand();
std::unique_ptr<Command> verifyCommand();
std::unique_ptr<Command> importCommand();
std::unique_ptr<Command> exportCommand();
std::unique_ptr<Command> printCommand();
std::unique_ptr<Command> benchCommand();
// Hidden from the help: the bash completion script, which the build writes from this table.
std::unique_ptr<Command> completionCommand();

// One run takes at most as many files or IDs as `generate -n` makes; longer lists go in batches.
constexpr std::size_t kMaxInputs = 1000000;
// False, after telling so, when a list holds more than kMaxInputs.
bool withinInputLimit(const std::vector<std::string>& list);

// The codes of the table, blank-separated.
std::string techniqueCodeList();
// The help's table of techniques, in the order the rating takes them: code, the solver's key, name.
std::string techniqueTable();
// Reads the list an option gave into e; false after telling what is wrong with it: an empty list,
// an unknown item, or none among others.
bool readTechniques(const char* option, const std::string& list, Switches& e);
// True, after saying so, when standard output is a terminal, which binary bytes would only flood:
// they go to a file or a pipe instead, as compressors ask.
bool binaryToTerminal(const char* command, const char* what, const char* option);

// The options of a start from a player's position, which hint and solve --explain share.
struct StartFlags {
    StartOptions start;

    // Adds --entered and --position, the one excluding the other; returns them.
    std::pair<CLI::Option*, CLI::Option*> add(CLI::App* sub);
    // Takes what the parse gave; false after telling of an empty --position.
    bool read(const CLI::App* sub);
};


}  // namespace ineq::cli
