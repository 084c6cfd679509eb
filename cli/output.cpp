#include "cli/output.h"

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/techniques.h"

namespace ineq::cli {

namespace {

// errno of the first failed write to standard output, 0 while none failed. glibc drops what a
// failed flush held and clears the error for the next, so the failure is caught where it happens.
int writeError = 0;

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
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) noteFailure();
}

void flushOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0) noteFailure();
}

bool outputFailed() { return writeError != 0; }

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int more;
        unsigned min;  // the least code point with this length, to refuse overlong forms
        unsigned cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= std::size_t(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

std::string percentBytes(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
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
        nlohmann::ordered_json withBytes = nlohmann::ordered_json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            withBytes[it.key()] = *it;
            if (it->is_string() && !validUtf8(it->get_ref<const std::string&>()))
                withBytes[it.key() + "_bytes"] = percentBytes(it->get_ref<const std::string&>());
        }
        value = std::move(withBytes);
    }
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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
    flushOutput();
    // A run stopped because its reader went away has said so already.
    if (writeError == 0 || (writeError == EPIPE && status == 128 + SIGPIPE)) return status;
    std::fprintf(stderr, "ineq: cannot write to standard output: %s\n", std::strerror(writeError));
    return status == 0 ? 1 : status;
}

}  // namespace ineq::cli
