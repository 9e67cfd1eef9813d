// The whole game in one run, as a child plays it: launch, main menu, selection, the four
// activities in order through their next buttons and popups, ending on the kitchen's popup.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/services/launch_options.h"
#include "engine/services/web_view.h"
#include "menus/level_up.h"
#include "menus/zintaro_policy.h"
#include "shared/language.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/plays.h"
#include "tests/game/support/rounds/whole_game.h"
#include "tests/game/support/voice_lines.h"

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

// The whole game in each language: one voice at a time, every line from the language's own
// files, and no English on the screen (the privacy panel's words are the only text drawn).
class WholeGameInEveryLanguage : public WholeGameTest,
                                 public ::testing::WithParamInterface<std::string> {
  protected:
    void TearDown() override {
        setLaunchOptions({});
        WholeGameTest::TearDown();
    }
};

TEST_P(WholeGameInEveryLanguage, HearsOneVoiceAtATimeInTheLanguageAndSeesNoEnglish) {
    const std::string code = GetParam();
    LaunchOptions options;
    options.language = code;
    setLaunchOptions(options);
    VoiceWatch watch(*this);
    launchToMainMenu();
    driver.advance(3.0);

    // The privacy panel, its page not to be had: what it says is in the language.
    auto* panel = zintaroPolicy::createzintaroPolicy(nullptr, mainLayer());
    mainLayer()->addChild(panel, 3);
    panel->showpolicyBg();
    std::vector<std::string> shown;
    for (int frame = 0; frame < 30; ++frame, driver.step())
        for (Node* n : panel->getChildren())
            if (auto* view = dynamic_cast<WebView*>(n))
                for (const auto& segment : view->layout().segments) shown.push_back(segment.text);
    ASSERT_FALSE(shown.empty());
    for (const std::string& text : shown) {
        if (code == salon::kDefaultLanguage) continue;
        for (const char* english : {"Loading the page...", "The privacy policy can be read at",
                                    "This page can be read at"})
            EXPECT_EQ(text.find(english), std::string::npos) << code << ": " << text;
    }
    driver.tap({890.f, 552.f});  // closed again

    ASSERT_TRUE(playWholeGame(*this));
    EXPECT_EQ(watch.overlaps(), "");
    const std::string folder = code == salon::kDefaultLanguage ? "" : "languages/" + code + "/";
    ASSERT_GT(watch.sounds().size(), 30u);
    std::cout << "heard in " << code << ":";
    for (const std::string& sound : watch.sounds()) {
        const std::string key = FileLookup::instance().find(sound).key;
        std::cout << " " << key;
        if (isVoiceLine(sound))
            EXPECT_EQ(key.rfind(folder, 0), 0u) << sound << " in " << code << " is " << key;
    }
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGameInEveryLanguage,
                         ::testing::ValuesIn(salon::spokenLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game::test
