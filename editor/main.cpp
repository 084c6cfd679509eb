/*
 * Runs the editor in an SDL window; an ended session supplies its own exit status, other standard
 * exceptions print a message and give 1.
 */
#include <cstdio>
#include <stdexcept>

#include "editor/editor_app.h"
#include "screen/sdl_backend.h"

int main() {
    try {
        ineq::SdlBackend backend("editor");
        ineq::Screen screen(backend);
        return ineq::runEditor(screen);
    } catch (const ineq::SessionEnded& end) {
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "editor: %s\n", e.what());
        return 1;
    }
}
