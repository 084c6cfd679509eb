// The editor on a web page: a puzzle linked as editor.html#ID is edited at once, as after loading it.
#include <optional>

#include "editor/editor_app.h"
#include "screen/web_backend.h"

int main() {
    const std::optional<ineq::Board> linked = ineq::web::linkedPuzzle();
    return ineq::web::runOnPage("editor", [&](ineq::Screen& screen) {
        return ineq::runEditor(screen, linked ? &*linked : nullptr);
    });
}
