// The solver on a web page: a puzzle linked as solver.html#ID starts at once, as after loading its file.
#include <optional>

#include "screen/web_backend.h"
#include "solver/solver_app.h"

int main() {
    const std::optional<ineq::Board> linked = ineq::web::linkedPuzzle();
    return ineq::web::runOnPage("solver", [&](ineq::Screen& screen) {
        return ineq::runSolver(screen, linked ? &*linked : nullptr);
    });
}
