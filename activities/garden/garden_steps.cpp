#include "activities/garden/garden_steps.h"

#include <string>

namespace salon {

namespace garden {

namespace {
constexpr const char* kCompletion = "sounds/completion.mp3";
constexpr const char* kDigger = "sounds/level3/digger.mp3";
constexpr const char* kSeeds = "sounds/level3/seed-pouring.mp3";
constexpr const char* kShower = "sounds/tool/shower.mp3";
constexpr const char* kClock = "sounds/tool/clock_timer.mp3";
constexpr const char* kPencilRub = "sounds/makeUp/pencil-rub.mp3";
constexpr double kHomeSeconds = 0.2;  // a pencil flies back to its place in this time
constexpr const char* kHoldIt = "sounds/party/speaking/hold-it.mp3";
constexpr const char* kFlowerDrop = "sounds/tool/drag.mp3";
constexpr const char* kStartVoice = "sounds/level3/speaking/start.mp3";

// Frames of the button panel: every button at rest, every button gone.
constexpr int kPanelAtRest = 50;
constexpr int kPanelGone = 20;
// A player standing at rest; the bike ride at rest.
constexpr int kPlayerAtRest = 20;
constexpr int kBikeAtRest = 300;

/// The end of a player's button: the two sounds (`first`, `second`: the chime and a happy
/// voice), the player and the panel come to rest, the scene moves on with `sceneAnimation`,
/// and the next button starts its hint and reacts.
Script playerDone(On player, Cue first, Cue second, const char* sceneAnimation, int next) {
    static const char* const kHints[] = {"btnAni1", "btnAni2", "btnAni3", "btnAni4"};
    return {first,
            second,
            pauseOn(kPlayerAtRest, player),
            pauseOn(kPanelAtRest, On::Panel),
            wait(1.7),
            play(sceneAnimation),
            wait(1.0),
            loop(kHints[next], On::Panel),
            arm(next, Arm::PlayButton)};
}

/// A garden tap's work: the tool's animation with its sound for `seconds`, then the cheer.
Script work(const char* animation, const char* toolSound, double seconds, Script then) {
    Script s = {play(animation), loopSound(toolSound), wait(seconds),
                stopSounds(),    completionBurst(),    cheer(),
                wait(1.0)};
    s.insert(s.end(), then.begin(), then.end());
    return s;
}
}  // namespace

const std::array<PlayButtonStep, 4> kPlayButtons = {{
    {"btn1",
     {loop("play", On::Player1)},
     "sounds/level3/speaking/1.mp3",
     10.0,
     playerDone(On::Player1, sound(kCompletion), voice("sounds/expressions/3.mp3"), "musicCome", 1),
     {loop("breathing", On::Player1), loop("btnAni1", On::Panel)}},
    {"btn2",
     {loop("play", On::Player2)},
     "sounds/level3/speaking/2.mp3",
     10.0,
     playerDone(On::Player2, voice("sounds/expressions/5.mp3"), sound(kCompletion), "musicGo", 2),
     {loop("breathing", On::Player2), loop("btnAni2", On::Panel)}},
    {"btn3",
     {loop("play", On::Player3)},
     "sounds/level3/speaking/3.mp3",
     10.0,
     playerDone(On::Player3, voice("sounds/expressions/5.mp3"), sound(kCompletion), "slideCome", 3),
     {loop("breathing", On::Player3), loop("btnAni3", On::Panel)}},
    // The fourth button rides the bike on the scene's own timeline; when it is done the
    // panel goes, the watching children start their idle loop and the picture book comes.
    {"btn4",
     {loop("slideAni")},
     "sounds/level3/speaking/when-cycling.mp3",
     20.0,
     {voice("sounds/expressions/7.mp3"), sound(kCompletion), pauseOn(kPanelGone, On::Panel),
      pauseOn(kBikeAtRest, On::Scene), charactersIdle(), wait(1.5), play("slideDone"), wait(1.0),
      play("bookCome"), wait(1.0), arm(0, Arm::Pencil)},
     {pauseOn(kBikeAtRest, On::Scene), loop("breathing", On::Characters),
      loop("btnAni4", On::Panel)}},
}};

Script introScript() {
    return {wait(0.5),
            voice(kStartVoice),
            wait(0.5),
            play("btnCome", On::Panel),
            wait(2.0),
            loop("btnAni1", On::Panel),
            arm(0, Arm::PlayButton)};
}

Script pressScript(int k, engine::Vec2 fill) {
    const PlayButtonStep& row = kPlayButtons[std::size_t(k)];
    const double left = (1.0 - fill.x) * row.fillSeconds;
    Script s;
    if (left > kLineRoom) s.push_back(voice(row.voice));
    if (left > kHoldItAt + kHoldItRoom) {
        // The fill runs on unchanged: split where "hold it" comes, at the share of the way
        // that time has reached.
        const float share = float(kHoldItAt / left);
        s.push_back(
            scaleTo(fill.x + (1.f - fill.x) * share, fill.y + (1.f - fill.y) * share, kHoldItAt));
        s.push_back(voice(kHoldIt));
        s.push_back(scaleTo(1.f, 1.f, left - kHoldItAt));
    } else {
        s.push_back(scaleTo(1.f, 1.f, left));
    }
    return joinCues(
        {s, {own(Own::PlayButtonFull, k), burst(), cheer(), stopSounds()}, row.afterFill});
}

Script flowerDropScript(int i) {
    Script drop = {play("flowerMove" + std::to_string(i + 1)), sound(kFlowerDrop), wait(1.0)};
    if (i < 3)
        drop.insert(drop.end(), {cheer(), burst(), arm(i + 1, Arm::Flower),
                                 loop("flowerAni" + std::to_string(i + 2))});
    else
        drop.push_back(own(Own::LastFlowerDone));
    return drop;
}

Script lastFlowerScript() {
    return {completionBurst(), cheer(), wait(0.7), play("flowerDone"), wait(1.5), levelComplete()};
}

const std::array<PencilStep, 6> kPencils = {{
    {"pencil1", "dummyColor1", "color1", {292, 313}, {64.94f, 403.12f}, {arm(1, Arm::Pencil)}},
    {"pencil2", "dummyColor2", "color2", {686, 275}, {64.94f, 335.02f}, {arm(2, Arm::Pencil)}},
    {"pencil3", "dummyColor3", "color3", {689, 226}, {64.94f, 266.93f}, {arm(3, Arm::Pencil)}},
    {"pencil4", "dummyColor4", "color4", {342, 270}, {64.94f, 198.83f}, {arm(4, Arm::Pencil)}},
    {"pencil5", "dummyColor5", "color5", {463, 306}, {64.94f, 130.74f}, {arm(5, Arm::Pencil)}},
    // The last colour closes the book and brings the digger.
    {"pencil6",
     "dummyColor6",
     "color6",
     {312, 333},
     {64.94f, 62.64f},
     {play("bookGo"), wait(1.0), play("diggerCome"), wait(1.0), loop("diggerAni1"),
      arm(kFirstGardenFlag, Arm::GardenStep)}},
}};

const std::array<GardenStep, 6> kGardenSteps = {{
    {6, "digger", work("dig1", kDigger, 3.93333, {loop("diggerAni2"), arm(7, Arm::GardenStep)})},
    {7, "digger",
     work("dig2", kDigger, 4.5,
          {play("seedCome"), wait(1.0), loop("seedAni1"), arm(8, Arm::GardenStep)})},
    {8, "seed", work("seedDrop1", kSeeds, 3.333, {loop("seedAni2"), arm(9, Arm::GardenStep)})},
    {9, "seed",
     work("seedDrop2", kSeeds, 3.333,
          {play("showerCome"), wait(1.0), loop("showerAni1"), arm(10, Arm::GardenStep)})},
    {10, "shower",
     work("showerMove1", kShower, 3.333, {loop("showerAni2"), arm(11, Arm::GardenStep)})},
    // After the second watering the clock ticks while the flowers grow.
    {11, "shower",
     work("showerMove2", kShower, 3.333,
          {play("timeClock"), loopSound(kClock), wait(7.6666), stopSounds(), wait(1.0),
           play("zommInFlowerCome"), wait(1.0), arm(Arm::FlowerStage)})},
}};

const std::array<RubStageRow, 6>& pencilRubs() {
    static const std::array<RubStageRow, 6> rows = [] {
        std::array<RubStageRow, 6> out;
        for (int i = 0; i < 6; ++i) {
            const PencilStep& p = kPencils[i];
            const std::string colour = std::string("book/") + p.colour;
            out[i] = {
                .pickUpStopsTool = true,
                .hintSpot = p.hintSpot,
                .loopSound = kPencilRub,
                .particleOnTarget = true,
                // The star keeps running when the pencil is taken into the top band.
                .bandKeepsParticle = true,
                .perRub = {{colour, +1}},
                .finalChange = {opacity(colour, 255)},
                .end = joinCues(
                    {{moveTo(p.rest, kHomeSeconds), wait(0.2), cheer(), wait(1.0)}, p.handOver}),
                // Arming the pencil again makes it pulse; it has stayed armed.
                .givenUp = {moveTo(p.rest, kHomeSeconds), wait(0.2), arm(i, Arm::Pencil),
                            openGate()}};
        }
        return out;
    }();
    return rows;
}

}  // namespace garden

}  // namespace salon
