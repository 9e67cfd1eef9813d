#include "activities/garden/garden_steps.h"

namespace garden {

namespace {
constexpr const char* kCompletion = "sounds/completion.mp3";
constexpr const char* kDigger = "sounds/level3/digger.mp3";
constexpr const char* kSeeds = "sounds/level3/seed-pouring.mp3";
constexpr const char* kShower = "sounds/tool/shower.mp3";
constexpr const char* kClock = "sounds/tool/clock_timer.mp3";

// Frames of the button panel: every button at rest, every button gone.
constexpr int kPanelAtRest = 50;
constexpr int kPanelGone = 20;
// A player standing at rest; the bike ride at rest.
constexpr int kPlayerAtRest = 20;
constexpr int kBikeAtRest = 300;

/// The end of a player's button: the player and the panel come to rest, the scene moves on
/// with `sceneAnimation`, and the next button starts its hint and reacts.
Script playerDone(On player, const char* first, const char* second, const char* sceneAnimation, int next) {
    static const char* const kHints[] = {"btnAni1", "btnAni2", "btnAni3", "btnAni4"};
    return {sound(first),          sound(second),
            pauseOn(player, kPlayerAtRest), pauseOn(On::Panel, kPanelAtRest),
            wait(1.7),             once(sceneAnimation),
            wait(1.0),             looping(On::Panel, kHints[next]),
            arm(Arm::PlayButton, next)};
}

/// A garden tap's work: the tool's animation with its sound for `seconds`, then the cheer.
Script work(const char* animation, const char* loop, double seconds, Script then) {
    Script s = {once(animation), loopSound(loop), wait(seconds), stopSounds(), completionBurst(), happyVoice(),
                wait(1.0)};
    s.insert(s.end(), then.begin(), then.end());
    return s;
}
}  // namespace

const std::array<PlayButtonStep, 4> kPlayButtons = {{
    {"btn1", {looping(On::Player1, "play")}, "sounds/level3/speaking/1.mp3", 10.0,
     playerDone(On::Player1, kCompletion, "sounds/expressions/3.mp3", "musicCome", 1),
     {looping(On::Player1, "breathing"), looping(On::Panel, "btnAni1")}},
    {"btn2", {looping(On::Player2, "play")}, "sounds/level3/speaking/2.mp3", 10.0,
     playerDone(On::Player2, "sounds/expressions/5.mp3", kCompletion, "musicGo", 2),
     {looping(On::Player2, "breathing"), looping(On::Panel, "btnAni2")}},
    {"btn3", {looping(On::Player3, "play")}, "sounds/level3/speaking/3.mp3", 10.0,
     playerDone(On::Player3, "sounds/expressions/5.mp3", kCompletion, "slideCome", 3),
     {looping(On::Player3, "breathing"), looping(On::Panel, "btnAni3")}},
    // The fourth button rides the bike on the scene's own timeline; when it is done the
    // panel goes, the watching children start their idle loop and the picture book comes.
    {"btn4", {looping("slideAni")}, "sounds/level3/speaking/when-cycling.mp3", 20.0,
     {sound("sounds/expressions/7.mp3"), sound(kCompletion), pauseOn(On::Panel, kPanelGone),
      pauseOn(On::Scene, kBikeAtRest), charactersIdle(), wait(1.5), once("slideDone"), wait(1.0), once("bookCome"),
      wait(1.0), arm(Arm::Pencil, 0)},
     {pauseOn(On::Scene, kBikeAtRest), looping(On::Characters, "breathing"), looping(On::Panel, "btnAni4")}},
}};

const std::array<PencilStep, 6> kPencils = {{
    {"pencil1", "dummyColor1", "color1", {292, 313}, {64.94f, 403.12f}, {arm(Arm::Pencil, 1)}},
    {"pencil2", "dummyColor2", "color2", {686, 275}, {64.94f, 335.02f}, {arm(Arm::Pencil, 2)}},
    {"pencil3", "dummyColor3", "color3", {689, 226}, {64.94f, 266.93f}, {arm(Arm::Pencil, 3)}},
    {"pencil4", "dummyColor4", "color4", {342, 270}, {64.94f, 198.83f}, {arm(Arm::Pencil, 4)}},
    {"pencil5", "dummyColor5", "color5", {463, 306}, {64.94f, 130.74f}, {arm(Arm::Pencil, 5)}},
    // The last colour closes the book and brings the digger.
    {"pencil6", "dummyColor6", "color6", {312, 333}, {64.94f, 62.64f},
     {once("bookGo"), wait(1.0), once("diggerCome"), wait(1.0), looping("diggerAni1"),
      arm(Arm::GardenStep, kFirstGardenFlag)}},
}};

const std::array<GardenStep, 6> kGardenSteps = {{
    {6, "digger", work("dig1", kDigger, 3.93333, {looping("diggerAni2"), arm(Arm::GardenStep, 7)})},
    {7, "digger",
     work("dig2", kDigger, 4.5, {once("seedCome"), wait(1.0), looping("seedAni1"), arm(Arm::GardenStep, 8)})},
    {8, "seed", work("seedDrop1", kSeeds, 3.333, {looping("seedAni2"), arm(Arm::GardenStep, 9)})},
    {9, "seed",
     work("seedDrop2", kSeeds, 3.333, {once("showerCome"), wait(1.0), looping("showerAni1"), arm(Arm::GardenStep, 10)})},
    {10, "shower", work("showerMove1", kShower, 3.333, {looping("showerAni2"), arm(Arm::GardenStep, 11)})},
    // After the second watering the clock ticks while the flowers grow.
    {11, "shower",
     work("showerMove2", kShower, 3.333,
          {once("timeClock"), loopSound(kClock), wait(7.6666), stopSounds(), wait(1.0), once("zommInFlowerCome"),
           wait(1.0), arm(Arm::FlowerStage)})},
}};

}  // namespace garden
