// Taps on the rims of neighbouring buttons: each answers alone within its own touch area, so a
// finger that lands off a picture's centre presses the button it meant and nothing beside it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "activities/grooming/game_play_scene_cleaning.h"
#include "engine/core/menu.h"
#include "engine/core/node.h"
#include "promotion/game_play.h"
#include "shared/touch_target.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

using namespace engine;

/// Half a touch area, less a unit: a point this far from a centre is on the area's rim.
constexpr float kRim = kMinTouchSide / 2 - 1;

struct RimTap {
    const char* name;
    const char* button;  ///< a node below the layer, or "sound" for the sound button
    Vec2 towards;        ///< the rim: this direction from the button's centre, kRim far
    const char* scene;   ///< the scene that runs a second later
    bool soundOn;        ///< the sound setting after the tap
    bool moreAppsOpen;   ///< the more-apps screen opened
};

void PrintTo(const RimTap& row, std::ostream* out) {
    *out << row.name;
}

class RimsTest : public GameTest {
  protected:
    /// The centre of `button` in design space.
    Vec2 centreOf(const std::string& button) const {
        const Node* n = button == "sound" ? soundButton(mainLayer()) : node(button);
        EXPECT_NE(n, nullptr) << button;
        if (!n) return {};
        Rect area = touchTarget(n);
        return {area.midX(), area.midY()};
    }
    static Node* soundButton(Node* root) {
        if (!root) return nullptr;
        for (Node* child : root->getChildren()) {
            if (dynamic_cast<MenuItemImage*>(child)) return child;
            if (Node* found = soundButton(child)) return found;
        }
        return nullptr;
    }
    bool moreAppsOpen() const {
        Node* layer = mainLayer();
        if (!layer) return false;
        for (Node* child : layer->getChildren())
            if (dynamic_cast<GamePlay*>(child)) return true;
        return false;
    }
};

class TouchTargetsTest : public RimsTest, public ::testing::WithParamInterface<RimTap> {};

// The grooming activity's column, bottom up: more games (hidden), home, sound, next. Each rim
// that faces a neighbour presses only its own button: home's lower rim opens no more-games
// screen, next's lower rim mutes nothing.
const std::vector<RimTap> kColumnRims = {
    {"more games, upper rim", "moreGamesButton", {0, 1}, "GamePlaySceneCleaning", true, true},
    {"home, lower rim", "homeButton", {0, -1}, "MainMenu", true, false},
    {"home, upper rim", "homeButton", {0, 1}, "MainMenu", true, false},
    {"sound, lower rim", "sound", {0, -1}, "GamePlaySceneCleaning", false, false},
    {"sound, upper rim", "sound", {0, 1}, "GamePlaySceneCleaning", false, false},
    {"next, lower rim", "nextButton", {0, -1}, "GamePlaySceneLevel3", true, false},
    {"next, left rim", "nextButton", {-1, 0}, "GamePlaySceneLevel3", true, false},
};

TEST_P(TouchTargetsTest, ARimOfTheActivityColumnPressesOnlyItsOwnButton) {
    const RimTap& row = GetParam();
    launchToMainMenu();
    leaveFor([] { return GamePlaySceneCleaning::scene(); });
    ASSERT_TRUE(settle("GamePlaySceneCleaning", 1.0));
    driver.advance(4.0);  // the intro is over, the gate open
    ASSERT_TRUE(flag("soundState", true));
    Vec2 c = centreOf(row.button);
    driver.tap({c.x + row.towards.x * kRim, c.y + row.towards.y * kRim});
    driver.advance(1.5);
    settle(row.scene, 3.0);
    EXPECT_EQ(sceneName(), row.scene);
    EXPECT_EQ(flag("soundState", true), row.soundOn);
    EXPECT_EQ(moreAppsOpen(), row.moreAppsOpen);
}

INSTANTIATE_TEST_SUITE_P(Column, TouchTargetsTest, ::testing::ValuesIn(kColumnRims),
                         [](const ::testing::TestParamInfo<RimTap>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

using SelectionRimsTest = RimsTest;

// The selection's home and sound button stand side by side: their facing rims each press their
// own.
TEST_F(SelectionRimsTest, HomeAndSoundEachAnswerOnTheirFacingRims) {
    launchToMainMenu();
    Vec2 play;
    ASSERT_TRUE(nodeCentre(*this, "mainMenu/playBtn", play));
    driver.tap(play);
    ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
    driver.advance(1.0);

    Vec2 sound = centreOf("sound"), home;
    ASSERT_TRUE(nodeCentre(*this, "homeButton", home));
    driver.tap({sound.x - kRim, sound.y});  // the sound button's left rim
    driver.advance(0.5);
    EXPECT_FALSE(flag("soundState", true));
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");

    driver.tap({home.x + kRim, home.y});  // home's right rim
    driver.advance(0.5);
    EXPECT_FALSE(flag("soundState", true)) << "home's rim does not toggle the sound";
    EXPECT_TRUE(settle("MainMenu", 3.0));
}

}  // namespace
}  // namespace game::test
