// The player on a web page: a puzzle linked as play.html#ID starts at once; the positions are kept
// in the browser, the messages go to the page's live region and the puzzle in play becomes the
// page's link.
#include <optional>
#include <random>

#include "player/player_app.h"
#include "screen/web_backend.h"

namespace {

struct PageOutlet final : ineq::PlayerOutlet {
    void said(const std::string& text) override { ineq::web::announce(text); }
    void playing(const std::string& gameId) override { ineq::web::linkPuzzle(gameId); }
};

}  // namespace

int main() {
    ineq::web::keepStateFolder();
    const std::optional<ineq::Board> linked = ineq::web::linkedPuzzle();
    PageOutlet outlet;
    ineq::PlayerOptions options;
    options.seed = (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    options.outlet = &outlet;
    return ineq::web::runOnPage("player", [&](ineq::Screen& screen) {
        return ineq::runPlayer(screen, linked ? &*linked : nullptr, options);
    });
}
