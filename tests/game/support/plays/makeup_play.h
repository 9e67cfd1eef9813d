#pragma once
// The make-up play in pieces, for the make-up scenarios that look between its steps: the hair
// chain with either page of the colour book, one category picked and rubbed in, and the places
// a finger goes. playMakeUp (plays.h) is these pieces in order.

#include <string>

#include "engine/core/geometry.h"
#include "tests/game/support/game_test.h"

namespace engine {
class Sprite;
}

namespace game::test::makeup {

/// The girl's head, where the hair tools work (inside "dummyHead").
constexpr engine::Vec2 kHeadA{460, 400}, kHeadB{480, 410};
/// Counted moves that fill the progress bar and the one more that finishes the stage.
constexpr int kMovesToFinish = 251;

/// A node of the scene file by its path below "makeUp" ("comb", "char2/centreBone/...").
engine::Node* sceneNode(GameTest& t, const std::string& path);
/// A hair layer or face target of the girl by its path below her "faceBone".
engine::Node* faceNode(GameTest& t, const std::string& path);
/// The centre of a scene node's box, in design space.
engine::Vec2 centreOf(GameTest& t, const std::string& path);
/// The scene animation last started, and whether the timeline is playing.
std::string animation(GameTest& t);

/// The thumbnail of `category`, `row`, `column` in the grid, or null.
engine::Sprite* thumbnail(GameTest& t, int category, int row, int column);
/// The row of `category` the grid shows (-1: none; -2: more than one).
int shownRow(GameTest& t, int category);
/// The centre of a node's box, in design space.
engine::Vec2 centreOfNode(engine::Node* n);

/// Picks the tool up at its place, rubs `moves` moves over the head and lifts the finger.
void rubHead(GameTest& t, const std::string& tool, int moves);
/// From the comb armed by the intro to the category buttons in, choosing page `page` (0 or
/// 1) of the colour book. Checks each stage's effect on the way; true when the buttons came.
bool playHair(GameTest& t, int page);
/// Presses the button of `category` (0 to 3), picks the thumbnail of `row` and `column` and,
/// for the rubbed-in categories, rubs it in with the tool. True when the picture is on.
bool playCategory(GameTest& t, int category, int row, int column);

}  // namespace game::test::makeup
