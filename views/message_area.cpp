/*
 * Turns a message into lines for a fixed area of the text grid. The text is wrapped once, when a
 * MessagePages is built; after that a page number alone selects the lines to show. Turning the
 * page therefore costs no new wrapping, and a new message needs a new object, which starts at its
 * first page.
 */
#include "views/message_area.h"

#include <algorithm>

namespace ineq {

std::vector<std::string> wrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) width = 1;
    const std::size_t w = std::size_t(width);
    std::size_t start = 0;
    // Each '\n'-ended piece on lines of its own.
    for (;;) {
        // Without a further '\n' the piece runs to the end of the text, which is also what ends
        // the loop below.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        std::string line;
        std::size_t i = 0;
        while (i < piece.size()) {
            if (piece[i] == ' ') {
                ++i;
                continue;
            }
            std::size_t wordEnd = piece.find(' ', i);
            if (wordEnd == std::string_view::npos) wordEnd = piece.size();
            std::string_view word = piece.substr(i, wordEnd - i);
            i = wordEnd;
            // A word that fits after a blank joins the line; else the line is done.
            if (!line.empty() && line.size() + 1 + word.size() <= w) {
                line.append(" ").append(word);
                continue;
            }
            // A word longer than a line begins where it stands, fills whole lines and leaves its
            // rest for the next.
            if (word.size() > w && !line.empty() && line.size() + 1 < w) {
                // At width 5, "ab cdefghij" has room for 2 characters after "ab ": the lines
                // become "ab cd", "efghi" and "j".
                const std::size_t room = w - line.size() - 1;
                line.append(" ").append(word.substr(0, room));
                word.remove_prefix(room);
            }
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            while (word.size() > w) {
                lines.emplace_back(word.substr(0, w));
                word.remove_prefix(w);
            }
            line.assign(word);
        }
        // An empty piece keeps its blank line, but a piece of blanks alone adds none. Blank lines
        // at the very end are dropped below, so a closing '\n' does not lengthen the message.
        if (!line.empty() || piece.empty()) lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// At least 2 rows, one for text and one for the page line: pages() divides by rows_ - 1.
MessagePages::MessagePages(std::string_view text, int width, int rows)
    : lines_(wrapWords(text, width)), rows_(std::max(rows, 2)) {}

int MessagePages::pages() const {
    const int n = int(lines_.size());
    if (n <= rows_) return 1;
    // Rounds up: 10 lines in 4 rows give 3 lines of text a page, so (10 + 2) / 3 = 4 pages.
    return (n + rows_ - 2) / (rows_ - 1);
}

void MessagePages::turn() { page_ = (page_ + 1) % pages(); }

std::vector<std::string> MessagePages::shown() const {
    if (!paged()) return lines_;
    const int per = rows_ - 1;
    const auto first = lines_.begin() + std::ptrdiff_t(page_ * per);
    const auto last = lines_.begin() + std::ptrdiff_t(std::min(int(lines_.size()), (page_ + 1) * per));
    std::vector<std::string> out(first, last);
    // A short last page is filled with empty lines, which keeps the page line on the area's bottom
    // row.
    out.resize(std::size_t(per));
    const bool lastPage = page_ + 1 == pages();
    out.push_back("page " + std::to_string(page_ + 1) + " of " + std::to_string(pages()) +
                  (lastPage ? ", space: the first" : ", space: more"));
    return out;
}

}  // namespace ineq
