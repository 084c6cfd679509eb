// One line of a program's switch panel: the key letter in white, then the label with "y" or "n",
// white when the switch is on and dark grey when off. Leaves the text colour at 15.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace ineq {

struct PanelPlace {
    int letterColumn, labelColumn;
    bool endLines;  // end the line after the letter and after the label
};

inline void printSwitchLine(Screen& s, const PanelPlace& at, int row, char key, std::string_view label, bool on) {
    s.setTextColour(15);
    s.locate(row, at.letterColumn);
    s.print(std::string(1, key));
    if (at.endLines) s.endLine();
    s.setTextColour(on ? 15 : 8);
    s.locate(row, at.labelColumn);
    s.print(std::string(label) + (on ? "y" : "n"));
    if (at.endLines) s.endLine();
    s.setTextColour(15);
}

}  // namespace ineq
