// The generator on a web page, seeded from the clock as on the desktop.
#include <chrono>

#include "generator/generator_app.h"
#include "screen/web_backend.h"

int main() {
    return ineq::web::runOnPage("generator", [](ineq::Screen& screen) {
        ineq::SeededRandom random(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        return ineq::runGenerator(screen, random);
    });
}
