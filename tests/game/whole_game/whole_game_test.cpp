// The whole game in one run, as a child plays it: launch, main menu, selection, the four
// activities in order through their next buttons and popups, ending on the kitchen's popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "menus/level_up.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/plays.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

using namespace engine;

class WholeGameTest : public GameTest {
protected:
    LevelUp* popup() const {
        Node* layer = mainLayer();
        if (!layer) return nullptr;
        for (Node* child : layer->getChildren())
            if (auto* p = dynamic_cast<LevelUp*>(child)) return p;
        return nullptr;
    }
};

TEST_F(WholeGameTest, EveryActivityInOrderThroughItsWayOnEndsOnTheKitchensPopup) {
    launchToMainMenu();
    Vec2 p;
    ASSERT_TRUE(nodeCentre(*this, "mainMenu/playBtn", p));
    driver.tap(p);
    ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
    driver.advance(1.0);  // the selection's buttons come in first
    ASSERT_TRUE(nodeCentre(*this, "selection/select1", p));
    driver.tap(p);
    ASSERT_TRUE(settle("GamePlaySceneMakeUp", 2.0));

    // Each activity is played to its end, and its way on leads to the next one.
    std::vector<std::string> visited{sceneName()};
    ASSERT_TRUE(playMakeUp(*this));
    ASSERT_TRUE(goOnFromMakeUp(*this));
    visited.push_back(sceneName());
    ASSERT_TRUE(playGrooming(*this));
    ASSERT_NE(popup(), nullptr) << "grooming ends on its popup";
    ASSERT_TRUE(goOnFromGrooming(*this));
    visited.push_back(sceneName());
    ASSERT_TRUE(playLevel3(*this));
    ASSERT_NE(popup(), nullptr) << "activity 3 ends on its popup";
    ASSERT_TRUE(goOnFromLevel3(*this));
    visited.push_back(sceneName());
    ASSERT_TRUE(playKitchen(*this));
    EXPECT_EQ(visited, (std::vector<std::string>{"GamePlaySceneMakeUp", "GamePlaySceneCleaning",
                                                 "GamePlaySceneLevel3", "GamePlaySceneCake"}));

    // The kitchen's popup is the last screen: home and replay, no next.
    driver.advance(2.0);
    LevelUp* last = popup();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isReady());
    Node* next = last->findByPath("levelUpMenu/next");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isVisible());
    EXPECT_EQ(sceneName(), "GamePlaySceneCake");
    EXPECT_FALSE(director.isInTransition());
}

}  // namespace
}  // namespace game::test
