/*
 * Gives a test its own working directory and turns a framebuffer's pixels and the backend's key
 * events into text that can be compared. The constructor makes the directory current for the whole
 * process and the destructor goes back to the previous one, so nested objects must end in reverse
 * order. Screen reading works on cells of 8 by 8 pixels, each compared with the font's printable
 * glyphs.
 */
#include "tests/support/session.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "screen/font.h"

namespace ineq::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    previous_ = fs::current_path();
    // The process id and the counter keep parallel processes, and several objects in one process,
    // out of each other's directories.
    dir_ = fs::temp_directory_path() /
           ("ineq_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Leave the directory before deleting it; the error_code overloads keep a failure here from
    // throwing out of the destructor.
    fs::current_path(previous_, ec);
    // remove_all needs owner access to the directory, which a test may have taken away.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << content;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// The character whose glyph has exactly these lit pixels, or '?'.
char matchCell(const Framebuffer& fb, int row, int column) {
    // Rows and columns count from 1: row 2, column 3 starts at pixel (16, 8).
    int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    std::uint8_t bits[8]{};
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            if (fb.at(x0 + dx, y0 + dy) != 0) bits[dy] |= std::uint8_t(0x80 >> dx);
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        bool same = true;
        for (int dy = 0; dy < 8 && same; ++dy) same = kFont8x8[ch][dy] == bits[dy];
        if (same) return char(ch);
    }
    return '?';
}

}  // namespace

std::string textRow(const Framebuffer& fb, int row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) text += matchCell(fb, row, column);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int textColourAt(const Framebuffer& fb, int row, int column) {
    int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    // The first lit pixel from the top, left to right, decides the colour.
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            if (int colour = fb.at(x0 + dx, y0 + dy); colour != 0) return colour;
    return -1;
}

std::string describe(const Key& key) {
    switch (key.kind) {
        case Key::Kind::Char: {
            std::string text = "char '" + std::string(1, key.ch) + "'";
            if (key.alternate) text += key.typed ? " shift '" + std::string(1, key.typed) + "'" : " shift";
            return text;
        }
        case Key::Kind::Enter: return "enter";
        case Key::Kind::Backspace: return "backspace";
        case Key::Kind::Escape: return "escape";
        case Key::Kind::Delete: return "delete";
        case Key::Kind::Up: return "up";
        case Key::Kind::Down: return "down";
        case Key::Kind::Left: return "left";
        case Key::Kind::Right: return "right";
        case Key::Kind::Press:
            return "press " + std::to_string(key.x) + "," + std::to_string(key.y) + (key.alternate ? " secondary" : "");
    }
    return "?";
}

}  // namespace ineq::test
