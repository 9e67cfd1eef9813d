/*
 * Holds the hair part as data: lookups from enum values to node paths and flags, scripts of cues,
 * and the table of dragged-tool stages. The functions only return values, and the scene plays
 * them. The chain lives in the tails of the scripts, where the end of one step calls arming() for
 * the next: introCues(), the combing and shower rows, cuttingCues(), bookTappedCues(),
 * pageChosenCues(), then the two colour rows. The brush row arms nothing and brings in the make-up
 * buttons instead.
 */
#include "activities/makeup/hair_stages.h"

#include <string>

#include "activities/makeup/game_play_scene_make_up.h"

namespace salon {

using M = GamePlaySceneMakeUp;

const char* hairLayerPath(HairLayer layer) {
    // Indexed by the enum value, so the order must be that of HairLayer. A missing entry would
    // still compile and leave a null pointer at the end, which hairLayerNodePath() would then
    // append to a string.
    static const char* const kPaths[kHairLayerCount] = {
        "hairBone3/hairComb1",       "hairBone1/hairComb2",       "hairBackBone/hairComb3",
        "hairBone2/hairCut1",        "hairBone3/hairCut2",        "hairColorBone1/hairColor1",
        "hairColorBone1/hairColor2", "hairColorBone2/hairColor3", "hairColorBone2/hairColor4",
    };
    return kPaths[int(layer)];
}

std::string hairLayerNodePath(HairLayer layer) {
    return std::string("char2/centreBone/bodyBone/neckBone/faceBone/") + hairLayerPath(layer);
}

StageFlag hairStepFlag(HairStep step) {
    // In HairStep order. Nothing ties the array's size to the enum, so a new step needs its flag
    // here and its row in arming().
    static const StageFlag kFlags[] = {&M::combArmed, &M::showerArmed, &M::scissorArmed,
                                       &M::bookArmed, &M::pageArmed,   &M::colourCombArmed,
                                       &M::brushArmed};
    return kFlags[int(step)];
}

Cues arming(HairStep step) {
    struct Opening {
        const char* hintAnimation;
        const char* voice;
    };
    // One row per HairStep, in enum order. ColourComb speaks the same line as Comb but loops a
    // hint animation of its own.
    static const Opening kOpenings[] = {
        {"combAni", "sounds/makeUp/speaking/comb.mp3"},
        {"showerAni", "sounds/makeUp/speaking/shower.mp3"},
        {"scissorAni", "sounds/makeUp/speaking/scissor.mp3"},
        {"bookAni", "sounds/makeUp/speaking/book.mp3"},
        // The open book asks for a colour: the comb's line would name a tool the child cannot take
        // yet.
        {"hanPointing", "sounds/makeUp/speaking/page.mp3"},
        {"combAni1", "sounds/makeUp/speaking/comb.mp3"},
        {"bruhsAni", "sounds/makeUp/speaking/colorBrush.mp3"},
    };
    const Opening& o = kOpenings[int(step)];
    // No wait stands between the three cues. The arm cue carries the step, not the flag, and the
    // scene looks the flag up from it.
    return {cue::loop(o.hintAnimation), cue::arm(step), cue::voice(o.voice)};
}

// The comb is armed 1 second after the greeting starts; the last wait comes after the arming and
// does not delay it.
Cues introCues() {
    return joinCues({{cue::voice("sounds/makeUp/speaking/start.mp3"), cue::wait(1.0)},
                     arming(HairStep::Comb),
                     {cue::wait(1.0)}});
}

Cues cuttingCues() {
    using namespace cue;
    // The waits alone time the cut against the animation, so a change to scissorMove needs new
    // waits. Added up, they hide Cut1 at 2.333 s and Cut2 at 3.666 s, cheer at 4.266 s and arm the
    // book at 5.266 s. The scissor sound loops, so stopSounds() has to end it.
    return joinCues({{play("scissorMove"), loopSound("sounds/makeUp/scissor.mp3"), wait(2.333),
                      hide(hairLayerNodePath(HairLayer::Cut1)), wait(1.333),
                      hide(hairLayerNodePath(HairLayer::Cut2)), stopSounds(), wait(0.6),
                      completionBurst(), cheer(), wait(1.0)},
                     arming(HairStep::Book)});
}

Cues bookTappedCues() {
    return joinCues({{cue::wait(0.3)}, arming(HairStep::Page)});
}

// Only the first wait depends on the page: the colour comb is armed after 1.1 s of waits for page
// 0 and 1.5 s for page 1.
Cues pageChosenCues(int page) {
    using namespace cue;
    return joinCues(
        {{wait(page == 0 ? 0.1 : 0.5), play("bookGo"), completionBurst(), cheer(), wait(1.0)},
         arming(HairStep::ColourComb)});
}

Cues lookFinishedCues() {
    using namespace cue;
    // By its waits the chime and sparkles come at 2.0 s and the pointing hand at 3.5 s.
    return {wait(2.0),
            sound("sounds/star-particles-2.mp3"),
            own(MakeUpCue::FinishSparkles),
            voice("sounds/dressUp/speaking/7.mp3"),
            wait(1.5),
            own(MakeUpCue::PointAtNext)};
}

namespace {
constexpr const char* kCombing = "sounds/makeUp/combing.mp3";
constexpr double kBackToRest = 0.2;  // a hair tool's way back, and the wait after it

/// Per counted move, `layer` changes opacity by `delta`.
RubFade fade(HairLayer layer, int delta) {
    return {hairLayerNodePath(layer), delta};
}
/// At the finish, `layer` is set to `opacity`.
Cue settle(HairLayer layer, int opacity) {
    // Fades move in steps of 1 per counted move, so where they stop depends on the count: a layer
    // starting at 255 is at 155 after 100 moves. Settling sets the exact end value whatever was
    // reached.
    return cue::opacity(hairLayerNodePath(layer), opacity);
}

/// The end of a stage, run on its tool: back to `rest`, 0.2 s, a happy voice, then `then`.
Cues finished(engine::Vec2 rest, Cues then) {
    // The wait is as long as the move, so the cheer falls when the tool is back. With the combing
    // row's extra 1.0 s, the shower is armed after 1.2 s of waits.
    return joinCues(
        {{cue::moveTo(rest, kBackToRest), cue::wait(kBackToRest), cue::cheer()}, std::move(then)});
}
/// A drag given up: back to `rest`, 0.2 s, then the stage's hint loops again.
Cues givenUp(engine::Vec2 rest, const char* hint) {
    // Has no arm cue and no voice, so the step's flag is left as it is. The gate opens last, after
    // the tool has had its 0.2 s to return.
    return {cue::moveTo(rest, kBackToRest), cue::wait(kBackToRest), cue::loop(hint),
            cue::openGate()};
}
}  // namespace

const std::vector<HairStage>& hairStages() {
    using L = HairLayer;
    constexpr engine::Vec2 kCombRest{208.39f, 54.86f};
    // Built once, on the first call. Row order matters: the scene keeps its tools, particles and
    // rub stages in vectors with the same indexes. Combing and colour combing share the "comb"
    // node and its rest position, so only their flags tell which of them a drag belongs to.
    static const std::vector<HairStage> kStages = {
        {.name = "combing",
         .tool = "comb",
         .particle = "hairFall",
         .armed = &M::combArmed,
         .held = &M::combHeld,
         .rub = {.pickUpFrame = 20,
                 .hintSpot = kHintSpot,
                 .loopSound = kCombing,
                 .perRub = {fade(L::Comb1, -1)},
                 .finalChange = {settle(L::Comb1, 0)},
                 .end = finished(kCombRest, joinCues({{cue::wait(1.0)}, arming(HairStep::Shower)})),
                 .givenUp = givenUp(kCombRest, "combAni")}},
        {.name = "shower",
         .tool = "shower",
         .particle = "showerParticle",
         .armed = &M::showerArmed,
         .held = &M::showerHeld,
         .rub = {.pickUpFrame = 70,
                 .hintSpot = kHintSpot,
                 .loopSound = "sounds/makeUp/spray.mp3",
                 .particleStart = RubParticle::WhileDragged,
                 .end = finished({309.94f, 132.55f},
                                 joinCues({{cue::wait(1.0)}, arming(HairStep::Scissor)})),
                 .givenUp = givenUp({309.94f, 132.55f}, "showerAni")}},
        // The first touch of the head cuts (GamePlaySceneMakeUp::cutHair); the row has no end.
        {.name = "cutting",
         .tool = "scissor",
         .particle = "hairFall",
         .armed = &M::scissorArmed,
         .held = &M::scissorHeld,
         .finishesOnContact = true,
         .rub = {.pickUpFrame = 120,
                 .hintSpot = kHintSpot,
                 .particleStart = RubParticle::Never,
                 .givenUp = givenUp({151.07f, 135.63f}, "scissorAni")}},
        {.name = "colour combing",
         .tool = "comb",
         .particle = "hairFall",
         .armed = &M::colourCombArmed,
         .held = &M::colourCombHeld,
         .rub = {.pickUpFrame = 590,
                 .hintSpot = kHintSpot,
                 .loopSound = kCombing,
                 .perRub = {fade(L::Color1, +1), fade(L::Color3, +1), fade(L::Comb2, -1),
                            fade(L::Comb3, -1)},
                 .finalChange = {settle(L::Comb2, 0), cue::hide(hairLayerNodePath(L::Comb2)),
                                 settle(L::Comb3, 0), cue::hide(hairLayerNodePath(L::Comb3)),
                                 settle(L::Color1, 255), settle(L::Color3, 255)},
                 .end = finished(kCombRest,
                                 joinCues({{cue::wait(1.0), cue::play("colorCome"), cue::wait(1.0)},
                                           arming(HairStep::Brush)})),
                 .givenUp = givenUp(kCombRest, "combAni")}},
        // The make-up part begins: nothing more to arm in the chain.
        {.name = "colour brushing",
         .tool = "brush",
         .particle = "starParticle",
         .armed = &M::brushArmed,
         .held = &M::brushHeld,
         .rub = {.pickUpFrame = 1310,
                 .hintSpot = kHintSpot,
                 .loopSound = "sounds/makeUp/colour-rubing.mp3",
                 .perRub = {fade(L::Color2, +1), fade(L::Color4, +1)},
                 .finalChange = {settle(L::Color2, 255), settle(L::Color4, 255)},
                 .end = finished({59.59f, 154.8f}, {cue::wait(0.5), cue::play("makeUpBtnsCome"),
                                                    cue::own(MakeUpCue::SwapStylistTool),
                                                    cue::wait(1.5), cue::loop("blink")}),
                 .givenUp = givenUp({59.59f, 154.8f}, "bruhsAni")}},
    };
    return kStages;
}

}  // namespace salon
