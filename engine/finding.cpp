/*
 * Collects a technique's result in fixed arrays, without allocating: pattern entries are stored
 * once each, and the explaining words are appended to one buffer. The other word methods all end
 * in say, which alone writes that buffer, and each returns the finding so that calls chain.
 */
#include "engine/finding.h"

namespace ineq {

void Finding::addPattern(int c, int r, int k, const char* colour) {
    for (int i = 0; i < patternCount; ++i)
        if (pattern[i].col == c && pattern[i].row == r && pattern[i].digit == k) return;
    // Distinct entries of the board number at most 5 * 5 * 5 = 125, so they all fit.
    if (patternCount < kMaxPattern) pattern[patternCount++] = {Int(c), Int(r), Int(k), colour};
}

void Finding::addPatternCell(int c, int r, unsigned digits, const char* colour) {
    for (int k = 1; k <= 5; ++k)
        if (digits >> k & 1u) addPattern(c, r, k, colour);
}

Finding& Finding::say(const char* text) {
    while (*text && wordCount + 1 < kMaxWords) words[wordCount++] = *text++;
    // The NUL is not counted in wordCount, so the next piece overwrites it and the text stays one
    // string.
    words[wordCount] = '\0';
    return *this;
}

Finding& Finding::sayCell(int c, int r) {
    const char name[3] = {char('a' + c), char('1' + r), '\0'};
    return say(name);
}

Finding& Finding::sayColumn(int c) {
    const char name[2] = {char('a' + c), '\0'};
    return say("column ").say(name);
}

Finding& Finding::sayRow(int r) {
    const char name[2] = {char('1' + r), '\0'};
    return say("row ").say(name);
}

Finding& Finding::sayLine(bool isRow, int index) { return isRow ? sayRow(index) : sayColumn(index); }

Finding& Finding::sayDigit(int k) { return sayNumber(k); }

Finding& Finding::sayDigits(unsigned digits) {
    bool first = true;
    for (int k = 1; k <= 5; ++k)
        if (digits >> k & 1u) {
            if (!first) say(",");
            sayDigit(k);
            first = false;
        }
    return *this;
}

Finding& Finding::sayNumber(int n) {
    char text[12];
    int len = 0;
    unsigned v = n < 0 ? unsigned(-n) : unsigned(n);
    // Digits come out lowest first, and the body runs once even for 0: -12 gives "21-", which the
    // copy into out reverses.
    do {
        text[len++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0) text[len++] = '-';
    char out[12];
    for (int i = 0; i < len; ++i) out[i] = text[len - 1 - i];
    out[len] = '\0';
    return say(out);
}

}  // namespace ineq
