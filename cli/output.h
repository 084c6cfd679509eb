// What ineq writes to standard output, through one place: JSON lines that stay valid whatever bytes a
// name holds, and the first failed write remembered, so that the command can end by reporting it.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ineq::cli {

// printf to standard output; a failed write is remembered for finishOutput.
void outf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the bytes as they are, for a PNG on standard output.
void outBytes(std::string_view bytes);
// Flushes standard output, remembering a failure.
void flushOutput();
// True once a write to standard output has failed.
bool outputFailed();

// The text of a JSON value on one line. A member string of the object that is not valid UTF-8 is
// written with U+FFFD for each stray byte, and a member KEY_bytes beside it holds its exact bytes,
// percent-encoded (see percentBytes); any deeper stray byte becomes U+FFFD.
std::string jsonText(nlohmann::ordered_json value);
// jsonText of an object with at least one member, and then, before its closing brace, members
// already written as JSON text (",\"key\":value..."): for members whose text is cheaper made by hand.
std::string jsonTextWith(nlohmann::ordered_json head, std::string_view members);
// True when jsonText writes text as a JSON string just by quoting it: well-formed UTF-8 without a
// control character, a quote or a backslash.
bool plainJsonString(std::string_view text);
// One JSON line on standard output.
void outJson(const nlohmann::ordered_json& value);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool validUtf8(std::string_view text);
// The bytes with '%', the control characters and every byte from 0x7F up as %XX (upper-case hex):
// ASCII text that decodes back to exactly these bytes.
std::string percentBytes(std::string_view bytes);

// "1 given", "2 givens": a count with its noun, plural by a trailing s.
std::string counted(long long n, std::string_view noun);

// A count in words up to twenty ("eleven"), in digits beyond.
std::string inWords(std::size_t n);
// "all eleven": every technique of the table; "the solver's ten": those the solver has.
std::string allTechniques();
std::string solverTechniques();

// Flushes standard output; after a failed write, tells of it on standard error and returns 1 in
// place of a status of 0, else returns status.
int finishOutput(int status);

}  // namespace ineq::cli
