/*
 * Drives the selection screen through real taps, keys and stepped time, and checks when its
 * buttons answer, where they lead and what holds them back. Each fixture test starts at the main
 * menu, enters the screen through enterSelection() and then measures time from the end of the
 * fade. Three things gate a tap here: the intro's first second, the busy state while the more-apps
 * screen is up, and the stored touchState flag. Sounds and host calls are read from logs that
 * reading empties, so the order of the reads matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_contract.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "menus/game_play_scene_selection.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class SelectionTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Switches to a new selection screen and waits until its entry transition has ended.
    GamePlaySceneSelection* enterSelection() {
        // The scene is handed over as a factory, so each call builds a new screen, even when a
        // selection screen is already showing.
        leaveFor([&] { return GamePlaySceneSelection::scene(); });
        EXPECT_TRUE(settle("GamePlaySceneSelection", 1.0));
        // Called only to empty the sound log, so that a test's next read holds just what started
        // after the entry.
        soundsStarted();
        return dynamic_cast<GamePlaySceneSelection*>(mainLayer());
    }

    /// The centre of a node's box, in design space.
    Vec2 centre(const std::string& path) const {
        // A missing node is reported as a failure and gives the origin, so the test goes on
        // instead of dereferencing null.
        Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        Rect box = n->getBoundingBox();
        // The bounding box is in the parent's coordinates, so the parent has to do the conversion,
        // not the node itself.
        return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    Vec2 button(int n) const { return centre("selection/select" + std::to_string(n)); }

    /// Taps the more-apps screen's close button, once it has come in.
    void closeMoreApps() {
        // The more-apps screen must already be open when this is called; the second lets it come
        // in before its button's place is measured.
        driver.advance(1.0);
        Node* cross = moreAppsScreen()->findByPath("moreApps/crossbtn");
        ASSERT_NE(cross, nullptr);
        Rect box = cross->getBoundingBox();
        driver.tap(cross->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    }
    Node* moreAppsScreen() const {
        // The screen is a direct child of the selection layer, not a scene of its own, so the
        // scene name stays the same while it is open. Null means that it is not open.
        for (Node* child : mainLayer()->getChildren())
            if (child->className() == "GamePlay") return child;
        return nullptr;
    }
    int interstitialRequests() {
        int n = 0;
        // Taking the calls empties the host's log, so each count covers only the time since the
        // last take. Only loadAd with the single argument 2 counts.
        for (const HostCall& c : services->host().takeCalls())
            if (c.name == "loadAd" && c.arguments == std::vector<HostValue>{2}) ++n;
        return n;
    }
};

TEST_F(SelectionTest, SceneFilesHoldWhatTheScreenUses) {
    auto contract = [](std::string file, std::vector<std::string> animations) {
        SceneContract c;
        c.file = std::move(file);
        c.animations = std::move(animations);
        return c;
    };
    SceneContract selection = contract("Selection.csb", {"duck"});
    selection.nodes = {"apppromotionbtn", "select1", "select2", "select3", "select4"};
    for (int n = 1; n <= 7; ++n) selection.nodes.push_back("char" + std::to_string(n));
    std::vector<SceneContract> contracts{selection};
    // With the main file this makes 12 contracts: 1 selection, 4 button files with a blink
    // animation and 7 character files with ani1.
    for (int n = 1; n <= 4; ++n)
        contracts.push_back(contract("Select" + std::to_string(n) + ".csb", {"blink"}));
    for (int n = 1; n <= 7; ++n)
        contracts.push_back(contract("selecChar" + std::to_string(n) + ".csb", {"ani1"}));
    for (const SceneContract& c : contracts) {
        SceneCheck check = checkSceneContract(c);
        EXPECT_TRUE(check.ok()) << check.message();
    }
}

class SelectionButtonTest : public SelectionTest,
                            public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(SelectionButtonTest, DeadForTheFirstSecondThenLeadsToItsActivity) {
    auto [n, activity] = GetParam();
    GamePlaySceneSelection* selection = enterSelection();
    driver.advance(0.9);
    driver.tap(button(n));  // ends 0.967 s after the fade
    EXPECT_FALSE(selection->isArmed(n));
    // The early tap does reach the screen, since the trail moves to it; only the button ignores
    // it.
    EXPECT_EQ(node("trailParticle")->getPosition(), button(n));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{});
    driver.step();  // 1.0 s: the intro arms the buttons and greets
    EXPECT_TRUE(selection->isArmed(n));
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"sounds/game-mode-choose.mp3"}));
    driver.tap(button(n));
    // Only the first sound is compared, as others may follow it in the same read.
    EXPECT_EQ(soundsStarted().front(), "sounds/selection.mp3");
    EXPECT_TRUE(settle(activity, 1.0));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SelectionButtonTest,
    ::testing::Values(std::pair{1, "GamePlaySceneMakeUp"}, std::pair{2, "GamePlaySceneCleaning"},
                      std::pair{3, "GamePlaySceneLevel3"}, std::pair{4, "GamePlaySceneCake"}),
    [](const auto& info) { return "Select" + std::to_string(info.param.first); });

TEST_F(SelectionTest, HiddenPromotionButtonOpensTheMoreAppsScreenAndHoldsTheButtons) {
    GamePlaySceneSelection* selection = enterSelection();
    driver.advance(1.5);
    EXPECT_FALSE(node("selection/apppromotionbtn")->isVisible());
    // The button is found by its place alone: being invisible does not stop it from taking the
    // tap.
    driver.tap(centre("selection/apppromotionbtn"));
    ASSERT_NE(moreAppsScreen(), nullptr);
    EXPECT_EQ(moreAppsScreen()->getLocalZOrder(), 31);
    EXPECT_FALSE(flag("MoreAppClick", true));
    EXPECT_TRUE(selection->isBusy());

    // While the screen is busy a button tap is dropped, not queued: even 5 s later the scene is
    // unchanged.
    driver.tap(button(1));
    driver.advance(5.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");

    closeMoreApps();
    EXPECT_TRUE(flag("MoreAppClick"));
    driver.advance(2.0);
    EXPECT_FALSE(selection->isBusy());
    driver.tap(button(1));
    EXPECT_TRUE(settle("GamePlaySceneMakeUp", 1.0));
}

TEST_F(SelectionTest, ExitDialogShutsEveryTouchOut) {
    enterSelection();
    driver.advance(1.5);
    driver.key(KeyCode::Back);
    ASSERT_FALSE(flag("touchState", true));
    // Two activity buttons, the way home and the hidden promotion button: with the gate shut, none
    // may change the scene or open the more-apps screen.
    for (Vec2 p : {button(1), button(4), centre("homeButton"), centre("selection/apppromotionbtn")})
        driver.tap(p);
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
    EXPECT_EQ(moreAppsScreen(), nullptr);

    driver.key(KeyCode::Back);  // hidden again; the gate opens 1.5 s later
    driver.advance(1.5);
    driver.tap(button(2));
    EXPECT_TRUE(settle("GamePlaySceneCleaning", 1.0));
}

TEST_F(SelectionTest, EntryOpensTheGateThePreviousSceneLeftClosed) {
    // Set before the entry, so the true read afterwards can only come from the new screen opening
    // the gate itself.
    Services::settings().setBool("touchState", false);
    enterSelection();
    EXPECT_TRUE(flag("touchState"));
    driver.advance(1.5);
    driver.tap(button(3));
    EXPECT_TRUE(settle("GamePlaySceneLevel3", 1.0));
}

TEST_F(SelectionTest, InterstitialFlagIsConsumedOnce) {
    // Drops the calls made during the launch, which would otherwise be counted with the screen's
    // own.
    services->host().takeCalls();
    Services::settings().setBool("showInterAd", true);
    enterSelection();
    EXPECT_FALSE(flag("showInterAd", true));
    EXPECT_EQ(interstitialRequests(), 1);
    // The flag was cleared by the first entry and nobody sets it again, so this one asks for no
    // ad: the counts are 1, then 0.
    enterSelection();
    EXPECT_EQ(interstitialRequests(), 0);
}

TEST_F(SelectionTest, HomeLeadsToTheMainMenu) {
    enterSelection();
    driver.advance(1.0);  // a way out answers 1 s after the scene was shown
    soundsStarted();
    driver.tap(centre("homeButton"));
    EXPECT_EQ(soundsStarted().front(), "sounds/selection.mp3");
    EXPECT_TRUE(settle("MainMenu", 1.0));
}

}  // namespace
}  // namespace game::test
