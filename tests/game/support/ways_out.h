#pragma once
// The ways out of the game a child can tap, each behind the parental gate: a more-games tile,
// the main menu's rate-us "yes", a link on the privacy page. For the gate's own tests and the
// gate tapper (tests/game/monkey).
//
//   prepareWaysOut(*this);                 // the privacy page with its link, before the launch
//   const WayOut& way = waysOut()[0];
//   way.reach(*this);                      // the launch, then the screen it is on
//   way.take(*this);                       // the gate asks for way.link

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tests/game/support/game_test.h"

namespace game::test {

struct WayOut {
    const char* name;
    /// Launches the game and reaches the screen the way out is on.
    std::function<void(GameTest&)> reach;
    /// Takes the way out once (the gate comes, or the link opens when it is off).
    std::function<void(GameTest&)> take;
    const char* link;
};

/// The privacy page the launch points at, and the link on it.
constexpr const char* kWayOutPrivacyPage = "https://example.org/privacy-mobile.html";
constexpr const char* kWayOutPrivacyLink = "https://example.org/terms.html";

/// Every way out, in the order above.
const std::vector<WayOut>& waysOut();
/// Serves the privacy page and points the launch at it (before `reach`).
void prepareWaysOut(GameTest& game);
/// The centre of the node at `path` of the main layer, in design space.
engine::Vec2 nodeCentre(const GameTest& game, const std::string& path);
/// Where the privacy page's link is drawn, in design space (none: the origin, and a failure).
engine::Vec2 privacyPageLink(GameTest& game);

}  // namespace game::test
