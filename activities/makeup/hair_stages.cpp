/*
 * Supplies the hair part's fixed data: layer paths, the openings of single steps, and the table of
 * dragged tools. Each row names scene nodes, animations and sounds, and points to the scene's
 * flags by pointer to member, so the scene's touch code can run any row without knowing which it
 * is. The rows form a chain through their next fields, with the book and page steps in between
 * opened by the scene itself.
 */
#include "activities/makeup/hair_stages.h"

#include "activities/makeup/game_play_scene_make_up.h"

using M = GamePlaySceneMakeUp;

const char* hairLayerPath(HairLayer layer) {
    // Indexed by the enum's value, so the order must match HairLayer: Cut1 is 3 and gives
    // "hairBone2/hairCut1". An enum entry added without a path here would yield a null pointer.
    static const char* const kPaths[kHairLayerCount] = {
        "hairBone3/hairComb1",      "hairBone1/hairComb2",      "hairBackBone/hairComb3",
        "hairBone2/hairCut1",       "hairBone3/hairCut2",       "hairColorBone1/hairColor1",
        "hairColorBone1/hairColor2", "hairColorBone2/hairColor3", "hairColorBone2/hairColor4",
    };
    return kPaths[int(layer)];
}

// Opens the chain; nothing in the table leads to this step, so the scene has to arm it.
const Arming& combArming() {
    static const Arming a{"combAni", &M::combArmed, "sounds/makeUp/speaking/comb.mp3"};
    return a;
}
// A static inside a function is built on first use, so the table below can copy it safely whatever
// is initialised first.
const Arming& bookArming() {
    static const Arming a{"bookAni", &M::bookArmed, "sounds/makeUp/speaking/book.mp3"};
    return a;
}
// Has its own flag apart from the book's, so a page reacts only after the book has been tapped.
const Arming& pageArming() {
    static const Arming a{"hanPointing", &M::pageArmed, "sounds/makeUp/speaking/comb.mp3"};
    return a;
}
// The same comb node serves two rows, and the flag tells them apart: combArmed starts the row that
// pauses at frame 20, colourCombArmed the one at frame 590.
const Arming& colourCombArming() {
    static const Arming a{"combAni1", &M::colourCombArmed, "sounds/makeUp/speaking/comb.mp3"};
    return a;
}

// Builds the table on the first call and returns the same one from then on. Callers may keep
// references to rows, as the scene's delayed actions do, because the vector is constant and lives
// until the program ends.
const std::vector<HairStage>& hairStages() {
    using L = HairLayer;
    // Row order is part of the contract: the scene stores tools and particles by row index and
    // tests the book when it reaches index 2. perMove gives the gradual steps and finalChange the
    // exact ends, for example Comb2 falling by 1 per move and then set to 0 and hidden. The two
    // colour rows name layers of both pages, since only the chosen page's layers are visible. The
    // last row's next has no flag, which ends the chain.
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
            .waitAfterVoice = 1.0,
            .bridgeAnimation = nullptr,
            .waitAfterBridge = 0,
            .swapsStylistTool = false,
            .next = {"showerAni", &M::showerArmed, "sounds/makeUp/speaking/shower.mp3"},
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
            .waitAfterVoice = 1.0,
            .bridgeAnimation = nullptr,
            .waitAfterBridge = 0,
            .swapsStylistTool = false,
            .next = {"scissorAni", &M::scissorArmed, "sounds/makeUp/speaking/scissor.mp3"},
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
            .waitAfterVoice = 1.0,
            .bridgeAnimation = nullptr,
            .waitAfterBridge = 0,
            .swapsStylistTool = false,
            .next = bookArming(),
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
            .waitAfterVoice = 1.0,
            .bridgeAnimation = "colorCome",
            .waitAfterBridge = 1.0,
            .swapsStylistTool = false,
            .next = {"bruhsAni", &M::brushArmed, "sounds/makeUp/speaking/colorBrush.mp3"},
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
            .waitAfterVoice = 0.5,
            .bridgeAnimation = "makeUpBtnsCome",
            .waitAfterBridge = 1.5,
            .swapsStylistTool = true,
            .next = {"blink", nullptr, nullptr},
        },
    };
    return kStages;
}
