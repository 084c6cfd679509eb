// The player's message area: words wrapped into lines of the text grid, never cut, and shown a
// page at a time when they need more lines than the area has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ineq {

// The text in lines of at most width characters. Words are parted at blanks and kept whole where
// they fit on a line, one blank between them; a word longer than a line starts where it stands and
// is broken over as many lines as it needs; '\n' starts a new line. Every character but the blanks stays, in order.
std::vector<std::string> wrapWords(std::string_view text, int width);

// A text paged over an area of rows lines: one page when it fits, else pages of rows - 1 lines,
// each with a last line that tells the page and the key for the next.
class MessagePages {
public:
    MessagePages() = default;
    MessagePages(std::string_view text, int width, int rows);

    int pages() const;
    int page() const { return page_; }
    // The next page, the first again after the last.
    void turn();
    // The lines of the page shown, its last line telling the page where there are several.
    std::vector<std::string> shown() const;
    bool empty() const { return lines_.empty(); }
    bool paged() const { return pages() > 1; }

private:
    std::vector<std::string> lines_;
    int rows_ = 1;
    int page_ = 0;
};

}  // namespace ineq
