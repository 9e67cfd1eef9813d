// Leaving a scene stops everything it started, from the moment the way out is pressed: the
// actions of every node of its tree and its sound effects. Only the sound of the button that
// leads out goes on into the fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/headless/recording_audio.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kClick = "sounds/selection.mp3";
constexpr Vec2 kActivityHome{910, 110};

class LeavingSceneTest : public GameTest {
protected:
    ActivityFrame* enterKitchen() {
        launchToMainMenu();
        leaveFor(&GamePlaySceneCake::scene);
        settle("GamePlaySceneCake", 2.0);
        EXPECT_EQ(sceneName(), "GamePlaySceneCake");
        return dynamic_cast<ActivityFrame*>(mainLayer());
    }
    /// Paths of the effects playing now.
    Strings playing() const {
        Strings paths;
        const std::vector<AudioEvent> all = services->audio().events();
        for (EffectId id : services->audio().activeEffects())
            for (const AudioEvent& e : all)
                if (e.kind == AudioEvent::Kind::EffectPlay && e.id == id) paths.push_back(e.path);
        return paths;
    }
    /// Steps through the fade until `name` runs settled, then half a second more (the
    /// selection's own first sound comes 1 s after its fade).
    void intoNext(const std::string& name) {
        ASSERT_TRUE(settle(name, 2.0));
        driver.advance(0.5);
    }
};

TEST_F(LeavingSceneTest, HomeMidSequenceLeavesNoSoundOfTheOldSceneInTheNext) {
    ActivityFrame* kitchen = enterKitchen();
    // A cheer playing, and sequences on nodes deep in the tree that would cheer later.
    kitchen->playEffect("sounds/expressions/1.mp3", false);
    Node* deep = mainLayer()->getChildren().front();
    while (!deep->getChildren().empty()) deep = deep->getChildren().front();
    RefPtr<Node> keepDeep(deep);  // looked at once its scene is gone
    deep->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([kitchen] {
                                          kitchen->playEffect("sounds/expressions/2.mp3", false);
                                      })}));
    kitchen->playEffectWithDelay("sounds/expressions/3.mp3", 0.4f, deep);
    driver.step();
    soundsStarted();

    driver.tap(kActivityHome);
    EXPECT_EQ(Strings{kClick}, playing()) << "the cheer stops as home is pressed";
    intoNext("GamePlaySceneSelection");
    EXPECT_EQ(soundsStarted(), Strings{kClick}) << "no cheer of the kitchen in the selection";
    EXPECT_EQ(deep->getNumberOfRunningActions(), 0u);
}

TEST_F(LeavingSceneTest, ThePopupsCelebrationStopsWhenItsHomeIsPressed) {
    ActivityFrame* kitchen = enterKitchen();
    kitchen->levelComplete();
    driver.advance(1.8);  // hearts, stars and the congratulation have started
    Strings before = playing();
    ASSERT_NE(std::find(before.begin(), before.end(), "sounds/congratulation.mp3"), before.end());
    soundsStarted();

    driver.tap({340, 116});  // the popup's home
    EXPECT_EQ(playing(), Strings{kClick});
    intoNext("GamePlaySceneSelection");
    for (const std::string& s : soundsStarted()) EXPECT_EQ(s, kClick);
}

}  // namespace
}  // namespace game::test
