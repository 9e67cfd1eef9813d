#include "activities/makeup/hair_stages.h"

#include <string>

#include "activities/makeup/game_play_scene_make_up.h"

using M = GamePlaySceneMakeUp;

const char* hairLayerPath(HairLayer layer) {
    static const char* const kPaths[kHairLayerCount] = {
        "hairBone3/hairComb1",      "hairBone1/hairComb2",      "hairBackBone/hairComb3",
        "hairBone2/hairCut1",       "hairBone3/hairCut2",       "hairColorBone1/hairColor1",
        "hairColorBone1/hairColor2", "hairColorBone2/hairColor3", "hairColorBone2/hairColor4",
    };
    return kPaths[int(layer)];
}

std::string hairLayerNodePath(HairLayer layer) {
    return std::string("char2/centreBone/bodyBone/neckBone/faceBone/") + hairLayerPath(layer);
}

StageFlag hairStepFlag(HairStep step) {
    static const StageFlag kFlags[] = {&M::combArmed, &M::showerArmed, &M::scissorArmed,   &M::bookArmed,
                                       &M::pageArmed, &M::colourCombArmed, &M::brushArmed};
    return kFlags[int(step)];
}

Cues arming(const char* hintAnimation, HairStep step, const char* voice) {
    return {cue::loop(hintAnimation), cue::arm(int(step)), cue::sound(voice)};
}

const Cues& combArming() {
    static const Cues a = arming("combAni", HairStep::Comb, "sounds/makeUp/speaking/comb.mp3");
    return a;
}
const Cues& bookArming() {
    static const Cues a = arming("bookAni", HairStep::Book, "sounds/makeUp/speaking/book.mp3");
    return a;
}
const Cues& pageArming() {
    static const Cues a = arming("hanPointing", HairStep::Page, "sounds/makeUp/speaking/comb.mp3");
    return a;
}
const Cues& colourCombArming() {
    static const Cues a = arming("combAni1", HairStep::ColourComb, "sounds/makeUp/speaking/comb.mp3");
    return a;
}

const std::vector<HairStage>& hairStages() {
    using L = HairLayer;
    static const std::vector<HairStage> kStages = {
        {
            .name = "combing",
            .tool = "comb",
            .pickUpFrame = 20,
            .rest = {208.39f, 54.86f},
            .loopSound = "sounds/makeUp/combing.mp3",
            .particle = "hairFall",
            .particleStart = StageParticle::OnContact,
            .restAnimation = "combAni",
            .armed = &M::combArmed,
            .held = &M::combHeld,
            .finishesOnContact = false,
            .perMove = {{L::Comb1, -1}},
            .finalChange = {{L::Comb1, 0, false}},
            .end = joinCues({{cue::wait(1.0)}, arming("showerAni", HairStep::Shower, "sounds/makeUp/speaking/shower.mp3")}),
        },
        {
            .name = "shower",
            .tool = "shower",
            .pickUpFrame = 70,
            .rest = {309.94f, 132.55f},
            .loopSound = "sounds/makeUp/spray.mp3",
            .particle = "showerParticle",
            .particleStart = StageParticle::WhileDragged,
            .restAnimation = "showerAni",
            .armed = &M::showerArmed,
            .held = &M::showerHeld,
            .finishesOnContact = false,
            .perMove = {},
            .finalChange = {},
            .end = joinCues({{cue::wait(1.0)}, arming("scissorAni", HairStep::Scissor, "sounds/makeUp/speaking/scissor.mp3")}),
        },
        {
            .name = "cutting",
            .tool = "scissor",
            .pickUpFrame = 120,
            .rest = {151.07f, 135.63f},
            .loopSound = nullptr,
            .particle = "hairFall",
            .particleStart = StageParticle::Never,
            .restAnimation = "scissorAni",
            .armed = &M::scissorArmed,
            .held = &M::scissorHeld,
            .finishesOnContact = true,
            .perMove = {},
            .finalChange = {},
            .end = joinCues({{cue::wait(1.0)}, bookArming()}),
        },
        {
            .name = "colour combing",
            .tool = "comb",
            .pickUpFrame = 590,
            .rest = {208.39f, 54.86f},
            .loopSound = "sounds/makeUp/combing.mp3",
            .particle = "hairFall",
            .particleStart = StageParticle::OnContact,
            .restAnimation = "combAni",
            .armed = &M::colourCombArmed,
            .held = &M::colourCombHeld,
            .finishesOnContact = false,
            .perMove = {{L::Color1, +1}, {L::Color3, +1}, {L::Comb2, -1}, {L::Comb3, -1}},
            .finalChange = {{L::Comb2, 0, true}, {L::Comb3, 0, true}, {L::Color1, 255, false}, {L::Color3, 255, false}},
            .end = joinCues({{cue::wait(1.0), cue::play("colorCome"), cue::wait(1.0)},
                             arming("bruhsAni", HairStep::Brush, "sounds/makeUp/speaking/colorBrush.mp3")}),
        },
        {
            .name = "colour brushing",
            .tool = "brush",
            .pickUpFrame = 1310,
            .rest = {59.59f, 154.8f},
            .loopSound = "sounds/makeUp/colour-rubing.mp3",
            .particle = "starParticle",
            .particleStart = StageParticle::OnContact,
            .restAnimation = "bruhsAni",
            .armed = &M::brushArmed,
            .held = &M::brushHeld,
            .finishesOnContact = false,
            .perMove = {{L::Color2, +1}, {L::Color4, +1}},
            .finalChange = {{L::Color2, 255, false}, {L::Color4, 255, false}},
            // The make-up part begins: nothing more to arm in the chain.
            .end = {cue::wait(0.5), cue::play("makeUpBtnsCome"), cue::own(int(MakeUpCue::SwapStylistTool)),
                    cue::wait(1.5), cue::loop("blink")},
        },
    };
    return kStages;
}
