#include "screen/file_messages.h"

namespace ineq {

void showFileMessage(Screen& s, const std::string& text, bool beep) {
    s.endLine();
    s.print(text);
    s.endLine();
    s.print("press e to finish");
    s.endLine();
    if (beep) s.beep();
    s.waitForKey('e');
}

void showBadFileName(Screen& s, bool beep) {
    s.locate(1, 1);
    s.print("bad filename. press e to finish     ");
    s.endLine();
    if (beep) s.beep();
    s.waitForKey('e');
}

}  // namespace ineq
