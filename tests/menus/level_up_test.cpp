/*
 * Checks the popup that closes an activity: what its scene file must hold, when its buttons start
 * to answer, where they lead and what becomes of touches it does not use. A test that needs the
 * popup enters an activity, calls levelComplete() on its layer and works on the LevelUp child that
 * appears. Sounds and host calls leave their logs as they are read, so a bare read before a tap
 * clears what came earlier and the read after it shows what the tap caused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "engine/assets/scene_contract.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "menus/level_up.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class LevelUpTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Enters the activity made by `make` and has it finish at once: its popup opens.
    LevelUp* finish(Scene* (*make)()) {
        leaveFor(make);
        driver.step();
        // Waits for the entry transition for half a second of frames at most, so one that never
        // ends fails the check below and does not hang the run.
        for (int i = driver.framesFor(0.5); i > 0 && director.isInTransition(); --i) driver.step();
        EXPECT_FALSE(director.isInTransition());
        auto* frame = dynamic_cast<ActivityFrame*>(mainLayer());
        frame->levelComplete();
        // Sounds and host calls made while entering and finishing are dropped here, so that
        // interstitialRequests() later counts just what the button led to.
        soundsStarted();
        services->host().takeCalls();
        for (Node* child : frame->getChildren())
            if (auto* popup = dynamic_cast<LevelUp*>(child)) return popup;
        ADD_FAILURE() << "no popup";
        return nullptr;
    }

    /// The design-space centre of the popup's child `name`, where a finger would press it.
    Vec2 centre(LevelUp* popup, const std::string& name) const {
        // Paths start at the popup's first child, the root of its scene. A node's position is in
        // its parent's space, so converting through the root fits only direct children such as
        // home, replay and next.
        Node* root = popup->getChildren().front();
        Node* n = root->findByPath(name);
        EXPECT_NE(n, nullptr) << name;
        if (!n) return {};
        return root->convertToWorldSpace(n->getPosition());
    }

    // Reading empties the call log, so the count runs from the previous read. A loadAd with an
    // argument other than 2 is not counted.
    int interstitialRequests() {
        int n = 0;
        for (const HostCall& c : services->host().takeCalls())
            if (c.name == "loadAd" && c.arguments == std::vector<HostValue>{2}) ++n;
        return n;
    }
};

TEST_F(LevelUpTest, SceneFileHoldsWhatThePopupUses) {
    SceneContract c;
    c.file = "levelUpMenu.csb";
    c.nodes = {"home", "replay", "next", "moreGames", "popup", "popup/Text", "popup/Text1"};
    c.animations = {"ToyRewardGiven", "TextAni"};
    c.types = {{"heart0", "particle"}, {"heart1", "particle"}, {"star", "particle"}};
    SceneCheck check = checkSceneContract(c);
    EXPECT_TRUE(check.ok()) << check.message();
}

// At 1.2 s the popup is not ready, while the button cases find it ready at 1.5 s, so this tap
// falls in the gap where home is already drawn.
TEST_F(LevelUpTest, CelebrationIgnoresTouchesEvenOnAButtonAlreadyShown) {
    LevelUp* popup = finish(&GamePlaySceneCleaning::scene);
    driver.advance(1.2);  // home has grown to full size by now
    ASSERT_FALSE(popup->isReady());
    ASSERT_GT(popup->getChildren().front()->getChildByName("home")->getScale(), 0.f);
    soundsStarted();
    driver.tap(centre(popup, "home"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{});
    EXPECT_FALSE(flag("showInterAd"));
    driver.advance(1.0);
    EXPECT_TRUE(popup->isReady());
    EXPECT_EQ(sceneName(), "GamePlaySceneCleaning");
    EXPECT_FALSE(director.isInTransition());
}

struct ButtonCase {
    const char* name;
    Scene* (*make)();
    const char* button;
    const char* leadsTo;
    bool interstitial;  // the scene led to asks for one on entry
};

// GoogleTest finds this overload through the namespace of ButtonCase and prints the case's name in
// failures, not the bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelUpButtonTest : public LevelUpTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelUpButtonTest, ButtonLeadsOnAndTheInterstitialFollowsHomeAndNext) {
    LevelUp* popup = finish(GetParam().make);
    // Replay leads to a scene of the same name, so only a different layer shows that a new one was
    // built. The old pointer is compared, not followed.
    Node* before = mainLayer();
    driver.advance(1.5);
    ASSERT_TRUE(popup->isReady());
    driver.tap(centre(popup, GetParam().button));
    EXPECT_TRUE(director.isInTransition());
    EXPECT_TRUE(settle(GetParam().leadsTo, 1.0));
    EXPECT_NE(mainLayer(), before);
    EXPECT_FALSE(flag("showInterAd"));
    // The button decides, not the target alone: the kitchen reached by next brings one request,
    // the kitchen reached by replay brings none.
    EXPECT_EQ(interstitialRequests(), GetParam().interstitial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Popup, LevelUpButtonTest,
                         ::testing::Values(ButtonCase{"CleaningHome", &GamePlaySceneCleaning::scene,
                                                      "home", "GamePlaySceneSelection", true},
                                           ButtonCase{"CleaningReplay",
                                                      &GamePlaySceneCleaning::scene, "replay",
                                                      "GamePlaySceneCleaning", false},
                                           ButtonCase{"CleaningNext", &GamePlaySceneCleaning::scene,
                                                      "next", "GamePlaySceneLevel3", true},
                                           ButtonCase{"Level3Next", &GamePlaySceneLevel3::scene,
                                                      "next", "GamePlaySceneCake", true},
                                           ButtonCase{"KitchenReplay", &GamePlaySceneCake::scene,
                                                      "replay", "GamePlaySceneCake", false},
                                           ButtonCase{"KitchenHome", &GamePlaySceneCake::scene,
                                                      "home", "GamePlaySceneSelection", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelUpTest, LastActivityHasNoNextButton) {
    LevelUp* popup = finish(&GamePlaySceneCake::scene);
    driver.advance(1.5);
    Node* root = popup->getChildren().front();
    EXPECT_FALSE(root->getChildByName("next")->isVisible());
    EXPECT_FALSE(root->findByPath("popup/Text")->isVisible());
    EXPECT_TRUE(root->findByPath("popup/Text1")->isVisible());

    soundsStarted();
    // The hidden button does not take this tap. The one selection sound is the activity's answer
    // to an unclaimed touch.
    driver.tap(centre(popup, "next"));
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"sounds/selection.mp3"}));
    // Goes past the button and asks for the switch directly: from the last activity this must
    // start no transition either.
    popup->runSceneNumber(5);
    driver.advance(1.0);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(sceneName(), "GamePlaySceneCake");
    EXPECT_FALSE(flag("showInterAd"));
}

TEST_F(LevelUpTest, UnclaimedTouchesReachTheActivityUnderneath) {
    LevelUp* popup = finish(&GamePlaySceneLevel3::scene);
    driver.advance(1.5);
    ASSERT_TRUE(popup->isReady());
    soundsStarted();
    // Away from the popup's buttons, and where the more-games button would be: it was
    // shrunk to nothing at build and nothing opens.
    for (Vec2 p : {Vec2{120, 560}, Vec2{910, 40}}) {
        // The trail particle belongs to the activity, so its move to the tapped point shows that
        // the touch got through the popup.
        driver.tap(p);
        EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"sounds/selection.mp3"}));
        EXPECT_EQ(node("trailParticle")->getPosition(), p);
    }
    for (Node* child : popup->getChildren()) EXPECT_NE(child->className(), "GamePlay");
    EXPECT_EQ(sceneName(), "GamePlaySceneLevel3");
}

}  // namespace
}  // namespace game::test
