#pragma once
// Scripted plays of the four activities, shared by each activity's scenarios, the whole-game
// scenario and the soak run. Each play starts with its activity's scene running and settled
// (entered from the selection screen or through the previous activity's way on) and plays it
// to its end with taps, drags and rubs, checking each stage's effect on the way (gtest
// EXPECT_/ADD_FAILURE). It returns true when the end was reached:
//   make-up: every hair stage and category done, the next button shown;
//   grooming, activity 3: the level-complete popup shown;
//   kitchen: the level-complete popup shown (it has no next).
// goOnFrom...() then takes the way to the next activity (make-up: its next button; grooming
// and activity 3: the popup's next) and waits until that activity runs settled.

#include "tests/game/support/game_test.h"

namespace game::test {

bool playMakeUp(GameTest& t);
bool playGrooming(GameTest& t);
bool playLevel3(GameTest& t);
bool playKitchen(GameTest& t);

bool goOnFromMakeUp(GameTest& t);
bool goOnFromGrooming(GameTest& t);
bool goOnFromLevel3(GameTest& t);

}  // namespace game::test
