#pragma once
// One round of the whole game, shared by the soak run and the full-play benchmark. It starts
// on the main menu, settled, goes through the selection into every activity and out again,
// and ends on the main menu, settled:
//
//   launchToMainMenu();
//   for (int i = 0; i < 50; ++i) ASSERT_TRUE(playWholeGame(*this));
//
// Until the activities play themselves the round walks every screen with the frame only:
// each activity entered from the selection and left through its home button, the next
// buttons chaining all four, the kitchen's level-complete popup opened through
// ActivityFrame::levelComplete() and left through its home. The whole-game play of the
// scripted activities (tests/game/support/plays/plays.h) replaces that walk in
// playWholeGame() alone; callers stay as they are.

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
