/*
 * Sends a command's text and bytes to standard output through stdio and keeps the errno of the
 * first failed write in one variable. The writing functions clear errno before the call and record
 * a failure right after it, so finishOutput has to come last to report it. The JSON functions
 * build a complete line as a string, which outJson passes on to outf. The variable is a plain int
 * without a lock, so the writing calls belong on one thread.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/techniques.h"
#include "model/utf8.h"

namespace ineq::cli {

namespace {

// errno of the first failed write to standard output, 0 while none failed. glibc drops what a
// failed flush held and clears the error for the next, so the failure is caught where it happens.
int writeError = 0;

// EIO stands in when a call failed without setting errno, since storing 0 would read as no
// failure.
void noteFailure() {
    if (writeError == 0) writeError = errno != 0 ? errno : EIO;
}

}  // namespace

void outf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    errno = 0;
    if (std::vprintf(format, args) < 0) noteFailure();
    va_end(args);
}

void outBytes(std::string_view bytes) {
    errno = 0;
    // Written by length, so zero bytes get through, where a %s would stop at the first.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) noteFailure();
}

void flushOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0) noteFailure();
}

bool outputFailed() { return writeError != 0; }

bool validUtf8(std::string_view text) {
    unsigned cp = 0;
    // The condition in the body sets length before the loop's step adds it; 0 returns, so i moves
    // on at each step.
    for (std::size_t i = 0, length; i < text.size(); i += length)
        if ((length = utf8Sequence(text, i, cp)) == 0) return false;
    return true;
}

std::string percentBytes(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // '%' is escaped too, so that a decoder can tell it from an escape: "5%" becomes "5%25".
        if (b < 0x20 || b >= 0x7F || b == '%') {
            text += '%';
            text += hex[b >> 4];
            text += hex[b & 15];
        } else {
            text += ch;
        }
    }
    return text;
}

std::string jsonText(nlohmann::ordered_json value) {
    if (value.is_object()) {
        // A second object, because adding members to value would upset the iteration over it;
        // insertion order puts a new KEY_bytes right behind its KEY.
        nlohmann::ordered_json withBytes = nlohmann::ordered_json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            withBytes[it.key()] = *it;
            if (it->is_string() && !validUtf8(it->get_ref<const std::string&>()))
                withBytes[it.key() + "_bytes"] = percentBytes(it->get_ref<const std::string&>());
        }
        value = std::move(withBytes);
    }
    // Without the replace handler dump would throw on a stray byte.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool plainJsonString(std::string_view text) {
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == '"' || ch == '\\') return false;
    return validUtf8(text);
}

std::string jsonTextWith(nlohmann::ordered_json head, std::string_view members) {
    std::string text = jsonText(std::move(head));
    // The last character is the closing brace: {"a":1} with ,"b":2 becomes {"a":1,"b":2}.
    text.insert(text.size() - 1, members);
    return text;
}

void outJson(const nlohmann::ordered_json& value) { outf("%s\n", jsonText(value).c_str()); }

std::string counted(long long n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

std::string inWords(std::size_t n) {
    static constexpr const char* kWords[] = {"no",      "one",     "two",       "three",    "four",
                                             "five",    "six",     "seven",     "eight",    "nine",
                                             "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                                             "twenty"};
    return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

std::string allTechniques() { return "all " + inWords(kTechniques.size()); }

std::string solverTechniques() {
    std::size_t n = 0;
    for (const Technique& t : kTechniques) n += t.solverRow != 0;
    return "the solver's " + inWords(n);
}

int finishOutput(int status) {
    // Text still in the buffer may fail only now, so the flush comes before the test of
    // writeError.
    flushOutput();
    // A run stopped because its reader went away has said so already.
    if (writeError == 0 || (writeError == EPIPE && status == 128 + SIGPIPE)) return status;
    std::fprintf(stderr, "ineq: cannot write to standard output: %s\n", std::strerror(writeError));
    return status == 0 ? 1 : status;
}

}  // namespace ineq::cli
