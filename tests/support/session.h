// Runs whole programs on the scripted backend inside a scratch directory, and reads the screen back.
#pragma once

#include <filesystem>
#include <string>

#include "screen/backend.h"
#include "screen/framebuffer.h"

namespace ineq::test {

// A fresh empty directory that becomes the current directory for the test's lifetime.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }
    // Writes a file in the directory with exactly this content.
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// The text on one row of the text grid (1..25), matched cell by cell against the font; cells that
// match no printable character read as '?'; trailing blanks dropped.
std::string textRow(const Framebuffer& fb, int row);
// The colour of the glyph pixels in a text cell, or -1 when the cell is blank.
int textColourAt(const Framebuffer& fb, int row, int column);

// An event as one line of words: "char 'a'", "char '1' shift '!'" (a shifted digit and what it
// typed), "up", "delete", "press 10,20", "press 0,0 secondary", ...
std::string describe(const Key& key);

}  // namespace ineq::test
