// Leaving a scene stops everything it started, from the moment the way out is pressed: the
// actions of every node of its tree and its sound effects. Only the sound of the button that
// leads out goes on into the fade. One table of moments in the middle of each activity's own
// sequences (voice lines still to come, a stage's cheer on its way): home there leaves no
// sound of the old scene in the next, where staying would have heard one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/headless/recording_audio.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/garden_play.h"
#include "tests/game/support/plays/grooming_play.h"
#include "tests/game/support/plays/kitchen_play.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kClick = "sounds/selection.mp3";
constexpr Vec2 kActivityHome{910, 136};

class LeavingSceneTest : public GameTest {
  protected:
    ActivityFrame* enterKitchen() {
        launchToMainMenu();
        leaveFor(&GamePlaySceneCake::scene);
        settle("GamePlaySceneCake", 2.0);
        driver.advance(1.0);  // home answers 1 s after the scene was shown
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

    driver.tap({410, 116});  // the popup's home, centred with replay (the kitchen has no next)
    EXPECT_EQ(playing(), Strings{kClick});
    intoNext("GamePlaySceneSelection");
    for (const std::string& s : soundsStarted()) EXPECT_EQ(s, kClick);
}

/// A moment in the middle of an activity's sequences.
struct MidSequence {
    const char* name;
    Scene* (*make)();
    const char* scene;
    /// Plays the activity from its settled entry up to the moment.
    std::function<void(LeavingSceneTest&)> reach;
    /// Where home leads, and every sound that scene plays of its own in its first seconds.
    const char* next;
    Strings nextOwnSounds;
};

void PrintTo(const MidSequence& row, std::ostream* out) {
    *out << row.name;
}

const Strings kSelectionSounds{kClick, "sounds/game-mode-choose.mp3"};
const Strings kMainMenuSounds{kClick, "bg.mp3", "sounds/welcome.mp3"};

std::vector<MidSequence> midSequences() {
    return {
        // Home answers from 1 s after the scene was shown, when the intros have said their lines:
        // the make-up's moment is the comb waiting, its reminder to come.
        {"make-up, the comb's reminder to come", &GamePlaySceneMakeUp::scene, "GamePlaySceneMakeUp",
         [](LeavingSceneTest& t) { t.driver.advance(7.0); }, "GamePlaySceneSelection",
         kSelectionSounds},
        {"grooming, the soap's stage just done", &GamePlaySceneCleaning::scene,
         "GamePlaySceneCleaning",
         [](LeavingSceneTest& t) {
             GroomingPlay play(t);
             play.intro();
             play.germs();
             play.pressAndRub(GroomingPlay::soap, 251);
             t.driver.touchUp(play.centre(GroomingPlay::soap.target));
             t.driver.advance(0.1);
         },
         "MainMenu", kMainMenuSounds},
        {"activity 3, the first play button held, its fill's cheer to come",
         &GamePlaySceneLevel3::scene, "GamePlaySceneLevel3",
         [](LeavingSceneTest& t) {
             t.driver.advance(3.5);  // the intro arms the first button
             t.driver.touchDown(garden_play::centreOf(garden_play::sceneNode(t, "btns/btn1")));
             t.driver.advance(7.0);  // three seconds of its ten to go
         },
         "GamePlaySceneSelection", kSelectionSounds},
        {"kitchen, the flour on its way into the bowl", &GamePlaySceneCake::scene,
         "GamePlaySceneCake",
         [](LeavingSceneTest& t) {
             KitchenPlay play(t);
             ASSERT_TRUE(play.waitForIntro());
             play.drag("flour", "bowl");
             t.driver.advance(1.0);
         },
         "GamePlaySceneSelection", kSelectionSounds},
    };
}

class LeavingMidSequence : public LeavingSceneTest,
                           public ::testing::WithParamInterface<MidSequence> {
  protected:
    void reachTheMoment() {
        const MidSequence& row = GetParam();
        launchToMainMenu();
        leaveFor(row.make);
        ASSERT_TRUE(settle(row.scene, 2.0));
        row.reach(*this);
        ASSERT_EQ(sceneName(), row.scene);
        soundsStarted();
    }
    /// The sounds started since the last look that the next scene does not play of its own.
    Strings strangers() {
        const Strings& own = GetParam().nextOwnSounds;
        Strings out;
        for (const std::string& s : soundsStarted())
            if (std::find(own.begin(), own.end(), s) == own.end()) out.push_back(s);
        return out;
    }
    /// What the next scene's first seconds (and the fade before them) take.
    static constexpr double kListenSeconds = 4.5;
};

TEST_P(LeavingMidSequence, StayingTheSequenceGoesOnToASound) {
    reachTheMoment();
    driver.advance(kListenSeconds);
    EXPECT_FALSE(strangers().empty())
        << "the moment is in the middle of a sequence that still sounds";
}

TEST_P(LeavingMidSequence, HomeThereLeavesNoSoundOfTheOldSceneInTheNext) {
    reachTheMoment();
    driver.tap(kActivityHome);
    EXPECT_EQ(playing(), Strings{kClick}) << "everything but the click stops as home is pressed";
    ASSERT_TRUE(settle(GetParam().next, 2.0));
    driver.advance(kListenSeconds);
    EXPECT_EQ(strangers(), Strings{}) << "sounds of the old scene in " << GetParam().next;
}

INSTANTIATE_TEST_SUITE_P(Activities, LeavingMidSequence, ::testing::ValuesIn(midSequences()),
                         [](const ::testing::TestParamInfo<MidSequence>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

}  // namespace
}  // namespace game::test
