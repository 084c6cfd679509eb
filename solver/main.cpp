/*
 * Runs the solver in an SDL window and exits with its result, the ended session's status, or 1
 * after an error.
 */
#include <cstdio>
#include <stdexcept>

#include "screen/sdl_backend.h"
#include "solver/solver_app.h"

int main() {
    try {
        ineq::SdlBackend backend("solver");
        ineq::Screen screen(backend);
        return ineq::runSolver(screen);
    } catch (const ineq::SessionEnded& end) {
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "solver: %s\n", e.what());
        return 1;
    }
}
