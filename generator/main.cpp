/*
 * Seeds the random source from the system clock, opens the SDL backend and passes both to
 * runGenerator, whose result, or the status carried by SessionEnded, becomes the exit status.
 */
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "generator/generator_app.h"
#include "screen/sdl_backend.h"

int main() {
    try {
        ineq::SdlBackend backend("generator");
        ineq::Screen screen(backend);
        ineq::SeededRandom random(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
        return ineq::runGenerator(screen, random);
    } catch (const ineq::SessionEnded& end) {
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generator: %s\n", e.what());
        return 1;
    }
}
