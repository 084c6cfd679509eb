// ineq completion: the bash completion script, written from the tool's own commands and options as
// CLI11 holds them, so that the script the build installs lists what the tool takes. Hidden from
// the help: the build runs it, and a user only ever sources its output.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"

namespace ineq::cli {

namespace {

// The commands a user sees, in the help's order.
std::vector<const CLI::App*> visibleCommands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

// Every name of an option: -j and --jobs for -j,--jobs.
std::vector<std::string> optionNames(const CLI::Option* opt) {
    std::vector<std::string> names;
    for (const std::string& s : opt->get_snames()) names.push_back("-" + s);
    for (const std::string& l : opt->get_lnames()) names.push_back("--" + l);
    return names;
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
    return text;
}

// The choices an option's type lists, as the help shows them: TEXT:{files,ids,jsonl}.
std::vector<std::string> choicesOf(const CLI::Option* opt) {
    const std::string type = opt->get_type_name();
    const auto open = type.find('{'), close = type.rfind('}');
    std::vector<std::string> choices;
    if (open == std::string::npos || close == std::string::npos || close < open) return choices;
    std::string item;
    for (char c : type.substr(open + 1, close - open - 1)) {
        if (c == ',') {
            choices.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    choices.push_back(item);
    return choices;
}

// What the word after an option is: nothing for a flag, one of its choices, a name (TEXT, or a
// position file), completed as a file's, or some other value (a number, a range), not completed.
enum class Value { None, Choice, Name, Other };

Value valueOf(const CLI::Option* opt) {
    if (opt->get_expected_min() == 0) return Value::None;
    if (!choicesOf(opt).empty()) return Value::Choice;
    const std::string type = opt->get_type_name();
    return type == "TEXT" || type == "POSITION" ? Value::Name : Value::Other;
}

// The case arm of one command: its options, and what follows each option that takes a value.
std::string commandArm(const CLI::App* sub) {
    std::vector<std::string> all, names, others;
    std::string choiceArms;
    for (const CLI::Option* opt : sub->get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
        const std::vector<std::string> these = optionNames(opt);
        all.insert(all.end(), these.begin(), these.end());
        switch (valueOf(opt)) {
            case Value::None: break;
            case Value::Choice:
                choiceArms += "                " + joined(these, "|") + ") COMPREPLY=($(compgen -W '" +
                              joined(choicesOf(opt), " ") + "' -- \"$cur\")); return ;;\n";
                break;
            case Value::Other: others.insert(others.end(), these.begin(), these.end()); break;
            case Value::Name: names.insert(names.end(), these.begin(), these.end()); break;
        }
    }
    std::string arm = "        " + sub->get_name() + ")\n            options='" + joined(all, " ") + "'\n";
    if (choiceArms.empty() && names.empty() && others.empty()) return arm + "            ;;\n";
    arm += "            case $prev in\n" + choiceArms;
    if (!others.empty()) arm += "                " + joined(others, "|") + ") return ;;\n";
    if (!names.empty())
        arm += "                " + joined(names, "|") + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    return arm + "            esac\n            ;;\n";
}

std::string completionScript(const CLI::App& app) {
    std::vector<std::string> commands, topOptions;
    for (const CLI::App* sub : visibleCommands(app)) commands.push_back(sub->get_name());
    for (const CLI::Option* opt : app.get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
        const std::vector<std::string> these = optionNames(opt);
        topOptions.insert(topOptions.end(), these.begin(), these.end());
    }
    std::string arms;
    for (const CLI::App* sub : visibleCommands(app)) arms += commandArm(sub);
    return "# bash completion for ineq, written by `ineq completion` from the tool's commands and options.\n"
           "_ineq() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev= command= options= i\n"
           "    [ \"$COMP_CWORD\" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    # --opt=value reaches here as the words --opt, = and value.\n"
           "    if [ \"$cur\" = = ]; then\n"
           "        cur=\n"
           "    elif [ \"$prev\" = = ] && [ \"$COMP_CWORD\" -gt 1 ]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
           "    fi\n"
           "    COMPREPLY=()\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "            -*) ;;\n"
           "            *) command=${COMP_WORDS[i]}; break ;;\n"
           "        esac\n"
           "    done\n"
           "    if [ -z \"$command\" ]; then\n"
           "        COMPREPLY=($(compgen -W '" +
           joined(commands, " ") + " " + joined(topOptions, " ") +
           "' -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    case $command in\n" +
           arms +
           "        *) return ;;\n"
           "    esac\n"
           "    case $cur in\n"
           "        -*) COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")) ;;\n"
           "        *) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
           "    esac\n"
           "}\n"
           "complete -o filenames -F _ineq ineq\n";
}

struct CompletionCommand : Command {
    const CLI::App* app = nullptr;

    void add(CLI::App& tool) override {
        app = &tool;
        sub = tool.add_subcommand("completion", "Print the bash completion script for ineq")->group("");
    }

    int run() override {
        outf("%s", completionScript(*app).c_str());
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> completionCommand() { return std::make_unique<CompletionCommand>(); }

}  // namespace ineq::cli
