#pragma once
// One round of the whole game, shared by the soak run and the full-play benchmark. It starts
// on the main menu, settled, goes through the selection into every activity and out again,
// and ends on the main menu, settled:
//
//   launchToMainMenu();
//   for (int i = 0; i < 50; ++i) ASSERT_TRUE(playWholeGame(*this));
//
// Each activity is played to its end by its scripted play (tests/game/support/plays/plays.h)
// and left through its way on: make-up's next, the popups' next, the kitchen's popup home.

#include <string>

#include "engine/core/geometry.h"
#include "tests/game/support/game_test.h"

namespace game::test {

/// Plays one round from the main menu back to it. False (with a gtest failure naming the
/// step) when a step did not reach the scene it leads to.
bool playWholeGame(GameTest& t);

/// The centre of the node at `path` below the main layer, in design space; false when the
/// running scene has no such node.
bool nodeCentre(GameTest& t, const std::string& path, engine::Vec2& centre);

}  // namespace game::test
