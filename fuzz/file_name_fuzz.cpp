// The name dialogue on any typed lines: a file name it gives never leaves the current directory,
// holds a control character or is blank before ".txt", and a name it refuses really is one of those.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "model/puzzle_file.h"

using namespace ineq;
using ineq::fuzz::require;

namespace {

struct InputEnded {};

// Gives the input's lines one by one and counts the prompts; throws InputEnded past the last line.
struct FedConsole : LineConsole {
    std::vector<std::string> lines;
    std::size_t next = 0;
    int prompts = 0;
    void printText(std::string_view text) override {
        require(!text.empty(), "the dialogue printed an empty prompt");
        ++prompts;
    }
    void endLine() override {}
    std::string readLine() override {
        if (next == lines.size()) throw InputEnded{};
        return lines[next++];
    }
};

bool forbidden(unsigned char ch) { return ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F; }

bool endsInTxt(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0; }

// Nothing, or only blanks, before the ".txt" of a name that ends so.
bool blankStem(const std::string& name) {
    return name.substr(0, name.size() - 4).find_first_not_of(' ') == std::string::npos;
}

// The file name for item, or "" when it is refused; checks what each outcome promises.
std::string checkedName(const std::string& item) {
    const std::string expected = endsInTxt(item) ? item : item + ".txt";
    bool bad = blankStem(expected);
    for (unsigned char ch : expected) bad = bad || forbidden(ch);
    try {
        std::string name = fileNameFor(item);
        require(!bad, "a blank name or one with a slash, backslash or control character was accepted");
        require(name == expected, "the file name is not the item with .txt appended");
        return name;
    } catch (const BadFileName& e) {
        require(bad, "a harmless name was refused");
        require(e.name == expected, "the refusal names another file");
        return "";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The whole input as one typed line.
    const std::string item = dialogueItem(text);
    require(text.find(item) != std::string_view::npos, "the item is not part of the typed line");
    checkedName(item);

    // The input as lines typed one after another.
    FedConsole console;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        console.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The dialogue takes the first line whose item fits and asks again after every other.
    std::size_t taken = 0;
    bool ended = false;
    while (taken < console.lines.size() && dialogueItem(console.lines[taken]).size() > kMaxNameLength) ++taken;
    try {
        std::string name = fileNameDialogue(console);
        require(taken < console.lines.size(), "the dialogue accepted a line that is too long");
        require(console.next == taken + 1, "the dialogue did not stop at the first line that fits");
        require(name == checkedName(dialogueItem(console.lines[taken])), "the dialogue gave another name");
        require(name.size() <= kMaxNameLength + 4, "the dialogue gave a name longer than 8 characters and .txt");
        for (unsigned char ch : name) require(!forbidden(ch), "the dialogue gave a forbidden character");
        require(!blankStem(name), "the dialogue gave a name blank before .txt");
    } catch (const BadFileName&) {
        require(taken < console.lines.size() && console.next == taken + 1, "the dialogue refused the wrong line");
        require(checkedName(dialogueItem(console.lines[taken])).empty(), "the dialogue refused a harmless name");
    } catch (const InputEnded&) {
        require(taken == console.lines.size(), "the dialogue passed over a line that fits");
        ended = true;
    }
    require(console.prompts == int(console.next) + (ended ? 1 : 0), "the dialogue did not ask once before every line");
    return 0;
}
