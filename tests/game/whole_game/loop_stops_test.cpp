// Every looping sound of the four activities, played whole, stops when its step says: the
// tool sounds after their steps' lengths, the rub sounds with the finishing rub. A loop that
// is never stopped, stops late, or starts twice shows as a row that does not match.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/support/game_test.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

constexpr double kFrame = 1.0 / 30.0;
// A rub sound plays from the first counted rub to the finishing one, a move a frame: 251 rubs
// on a hair or bath stage, a pencil or a horse (250 fill the bar, the next finishes); the
// make-up categories finish on the 221st.
constexpr double kFullBarRub = 250 * kFrame;
constexpr double kCategoryRub = 220 * kFrame;

struct LoopStop {
    const char* path;
    double seconds;  // from its start to its stop
};

struct ActivityLoops {
    const char* name;
    const char* scene;
    std::vector<LoopStop> loops;  // in the order they start
};

const char* const kCombing = "sounds/makeUp/combing.mp3";
const char* const kRubbing = "sounds/makeUp/rubbing-sound.mp3";
const char* const kRub = "sounds/tool/rub.mp3";
const char* const kPencil = "sounds/makeUp/pencil-rub.mp3";
const char* const kSugar = "sounds/tool/suger.mp3";
const char* const kPouring = "sounds/tool/pouring-liquid.mp3";
const char* const kKnife = "sounds/tool/knife.mp3";

const ActivityLoops kActivities[] = {
    {"MakeUp",
     "GamePlaySceneMakeUp",
     {{kCombing, kFullBarRub},
      {"sounds/makeUp/spray.mp3", kFullBarRub},
      {"sounds/makeUp/scissor.mp3", 2.333 + 1.333},  // both cuts, then all effects stop
      {kCombing, kFullBarRub},
      {"sounds/makeUp/colour-rubing.mp3", kFullBarRub},
      {kRubbing, kCategoryRub},
      {kRubbing, kCategoryRub},
      {kRubbing, kCategoryRub}}},
    {"Grooming",
     "GamePlaySceneCleaning",
     {{kRub, kFullBarRub},
      {"sounds/tool/shower.mp3", kFullBarRub},
      {"sounds/tool/dryer.mp3", kFullBarRub},
      {"sounds/tool/teeth-brush.mp3", kFullBarRub},
      {"sounds/tool/jug.mp3", 2.0},
      {"sounds/tool/towel.mp3", kFullBarRub},
      {kRub, kFullBarRub},
      {kRub, kFullBarRub},
      {"sounds/tool/wrench.mp3", 11.0}}},
    {"Garden",
     "GamePlaySceneLevel3",
     {{kPencil, kFullBarRub},
      {kPencil, kFullBarRub},
      {kPencil, kFullBarRub},
      {kPencil, kFullBarRub},
      {kPencil, kFullBarRub},
      {kPencil, kFullBarRub},
      {"sounds/level3/digger.mp3", 3.93333},
      {"sounds/level3/digger.mp3", 4.5},
      {"sounds/level3/seed-pouring.mp3", 3.333},
      {"sounds/level3/seed-pouring.mp3", 3.333},
      {"sounds/tool/shower.mp3", 3.333},
      {"sounds/tool/shower.mp3", 3.333},
      {"sounds/tool/clock_timer.mp3", 7.6666}}},
    {"Kitchen",
     "GamePlaySceneCake",
     {{"sounds/tool/flour-pour.mp3", 3.333},
      {kSugar, 3.333},
      {kPouring, 3.333},
      {"sounds/tool/mix.mp3", 5.0},
      {"sounds/tool/clock_timer.mp3", 5.666 + 1.0},  // the clock's end, then the tool's completion
      {kKnife, 3.0},
      {kKnife, 3.0},
      {kKnife, 3.0},
      {kKnife, 3.0},
      {kKnife, 3.0},
      {kPouring, 3.333},
      {kSugar, 3.333},
      {kSugar, 3.333},
      {kSugar, 3.333},
      {"sounds/tool/stove.mp3", 6.666}}},
};

class LoopStopsTest : public GameTest, public ::testing::WithParamInterface<ActivityLoops> {};

TEST_P(LoopStopsTest, EveryLoopOfTheActivityStopsWhenItsStepSays) {
    const ActivityLoops& activity = GetParam();
    launchToMainMenu();
    ASSERT_TRUE(playWholeGame(*this));
    std::vector<LoopSpan> heard;
    for (const LoopSpan& s : loops.spans())
        if (s.scene == activity.scene) heard.push_back(s);
    std::ostringstream all;
    for (const LoopSpan& s : heard)
        all << "\n  " << s.path << " " << s.started << " s to " << s.stopped << " s";
    ASSERT_EQ(heard.size(), activity.loops.size())
        << "the loops heard in " << activity.scene << ":" << all.str();
    for (size_t i = 0; i < heard.size(); ++i) {
        const LoopStop& want = activity.loops[i];
        const LoopSpan& got = heard[i];
        SCOPED_TRACE("loop " + std::to_string(i + 1) + ", " + want.path);
        EXPECT_EQ(got.path, want.path);
        ASSERT_FALSE(got.playing()) << "never stopped";
        // Within the frame its step's time falls in.
        EXPECT_LE(std::abs(got.stopped - got.started - want.seconds), kFrame + 1e-6)
            << "played " << got.stopped - got.started << " s, its step " << want.seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Activities, LoopStopsTest, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
