#pragma once
// Steps of the scripted play of activity 3 (playLevel3 in plays.h), for its scenarios to
// reuse: each does one stage with the real touches and waits until the next one is armed.
// The times are the activity's own, with a few frames to spare.

#include <array>
#include <string>

#include "tests/game/support/game_test.h"

namespace salon {
class LevelUp;
}

namespace game::test::garden_play {

/// A little over three frames: what every wait below adds to the activity's own time.
constexpr double kSpare = 0.1;
/// From the end of the entry fade until the first play button reacts.
constexpr double kIntroSeconds = 3.0 + kSpare;
/// Holding time of an empty bar, per play button.
constexpr std::array<double, 4> kFillSeconds = {10.0, 10.0, 10.0, 20.0};
/// From a full bar until the next button (or the first pencil) reacts.
constexpr std::array<double, 4> kAfterFillSeconds = {2.7 + kSpare, 2.7 + kSpare, 2.7 + kSpare,
                                                     3.5 + kSpare};
/// Counted rubs that finish a pencil from an empty bar: 250 fill it, the next one paints.
constexpr int kRubsToFinish = 251;
/// From a finished pencil until the next pencil (or, after the last, the digger) reacts.
constexpr double kPencilHandOverSeconds = 1.4 + kSpare;
constexpr double kLastPencilHandOverSeconds = 3.4 + kSpare;
/// The garden's tools in the order of their taps, and the time from a tap to the next tap
/// being armed (the last: until the flowers can be picked).
const std::array<std::string, 6> kGardenTools = {"digger", "digger", "seed",
                                                 "seed",   "shower", "shower"};
constexpr std::array<double, 6> kGardenSeconds = {4.93333 + kSpare, 6.5 + kSpare,
                                                  4.333 + kSpare,   5.333 + kSpare,
                                                  4.333 + kSpare,   13.9996 + kSpare};
/// From a flower touching the vase until the next is armed; after the fourth, the popup.
constexpr double kFlowerSeconds = 1.0 + kSpare;
constexpr double kLastFlowerSeconds = 3.2 + kSpare;

/// Design-space centre of a node's box, where a finger presses it.
engine::Vec2 centreOf(const engine::Node* n);
/// A node of the activity's scene file by its path below the scene root (a failure when
/// missing).
engine::Node* sceneNode(GameTest& t, const std::string& path);
/// The level-complete popup on the activity, or null.
LevelUp* popup(GameTest& t);
/// Horizontal scale of the progress bar's fill.
float fill(GameTest& t);

/// Holds play button k (0..3) until its bar is full and waits for the next to be armed.
bool holdPlayButton(GameTest& t, int k);
/// Drags pencil i (0..5) onto its spot and rubs until its colour is in; waits for the next.
bool rubPencil(GameTest& t, int i);
/// Taps garden step s (0..5) and waits until the next is armed.
bool tapGarden(GameTest& t, int s);
/// Picks flower i (0..3) and drags it onto the vase; does not wait.
bool dropFlower(GameTest& t, int i);

}  // namespace game::test::garden_play
