// Contract tests of the grooming pack: "Level2.csb" and the four files nested in it. Beyond the
// names the game looks up, they check what it relies on without naming it: that the frames it
// pauses on show the tool held ready where the child will press it, that each nail waits on
// its dish with its hole under the hand's spot, that the hint loops close on themselves, that
// the animations fit the fixed waits of the game's sequences and visibly move something, that
// the layers the game fades start as it expects, and that the particle systems run until the
// game stops them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/resource_contract.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "tests/resources/support/pack_checks.h"
#include "tests/resources/support/pack_fixture.h"
#include "tests/resources/support/scene_probe.h"

namespace engine::test {
namespace {

using namespace probe;

using GroomingResources = PackTest;

// The full screen, larger than the play area on the right and at the top. Tools of finished steps
// are measured against it, since one left in the margin outside the play area would still be seen.
const Rect kScreen(0, 0, 960, 640);

// --- Helpers -------------------------------------------------------------------------------------

const Rect kPlayArea(0, 0, 860, 544);

/// The activity as the game builds it: the scene file with its timeline, and the timelines of
/// the nested files run on the nodes they were nested as.
struct Activity {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the four runOn() calls below need the opened scene.
    Opened scene = open("Level2.csb");
    Timeline* bg = runOn(scene, "bg", "Level2Bg.csb");
    Timeline* girl = runOn(scene, "Char1", "Level2Char1.csb");
    Timeline* horse = runOn(scene, "Char2", "Level2Char2.csb");
    Timeline* hoof = runOn(scene, "working1", "Level2Working1.csb");
    Activity() {
        // Puts the scene and three of the nested timelines on frame 0, so each test starts from
        // the same pose whatever they were doing after loading. bg is not in the list and is not
        // paused here.
        scene.at(0);
        for (Timeline* t : {girl, horse, hoof})
            if (t) t->gotoFrameAndPause(0);
    }
    // Paths start at the scene's root, so a node of a nested file is reached through the node that
    // holds it, as in "working1/nail1".
    Node* node(const std::string& path) const { return scene.node(path); }
    /// The hoof close-up faded in, as the game shows it after the ear.
    void showHoof() const {
        // Call this before asking shown() of anything inside working1.
        // EveryNailMoveEndsWithTheNailInItsHole compares boxes only and does without it.
        Node* w = node("working1");
        w->setVisible(true);
        w->setOpacity(255);
    }
};

Vec2 centre(const Rect& r) {
    return {r.midX(), r.midY()};
}

// Straight-line distance, used with tolerances in scene units.
float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// --- Names the game looks up -----------------------------------------------------------------

std::vector<std::string> numbered(const std::string& stem, int from, int to,
                                  const std::string& tail = "") {
    // Both ends are included: "btn" from 1 to 3 with the tail "/item" gives btn1/item, btn2/item
    // and btn3/item. If from is greater than to, the list is empty.
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i) + tail);
    return out;
}

template <typename T>
std::vector<T> join(std::vector<T> a, const std::vector<T>& b) {
    // The first list is taken by value, so the caller's own vector stays as it was. The second is
    // added at the end in its order, and duplicates are kept.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ends with a slash so that a node name can be added straight after it, while kLips below is
// already a complete path.
const std::string kBody = "Char2/centreBone/bodyBone/dirtBone/";
const std::string kLips = "Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust";
// Entry i belongs to nail i + 1, here and in kNailHintSpots, so the two lists must keep the same
// length and order. The frames are also required by the hoof's contract below.
const std::vector<int> kNailFrames = {810, 910, 1020, 1110, 1210, 1310, 1410, 1510, 1610};
const std::vector<Vec2> kNailHintSpots = {{599, 299}, {589, 226}, {569, 175},
                                          {526, 152}, {469, 136}, {415, 154},
                                          {374, 191}, {350, 253}, {354, 298}};
// One point shared by all nine nails: whichever nail is next must cover it on its own frame,
// because the child picks each one up from the same place.
const Vec2 kNailRest(648, 92);

std::vector<SceneContract> contracts() {
    // The scene's contract reaches into the nested files by full path. The files get contracts of
    // their own further down, with paths that start at their own root.
    SceneContract scene;
    scene.file = "Level2.csb";
    // Eleven buttons, the item on each of them and three germs make 25 names; the horse's marks
    // and the hoof's nails are added to these below.
    scene.nodes =
        join(join(numbered("btn", 1, 11), numbered("btn", 1, 11, "/item")), numbered("jerm", 1, 3));
    scene.nodes = join(scene.nodes, numbered(kBody + "horseJerm", 1, 3));
    scene.nodes = join(scene.nodes,
                       join(numbered("working1/oldNail", 1, 9), numbered("working1/nail", 1, 9)));
    scene.nodes = join(scene.nodes, std::vector<std::string>{"bg",
                                                             "Char1",
                                                             "Char2",
                                                             "working1",
                                                             "magnifier",
                                                             "screenWater",
                                                             "toothBrush1",
                                                             "toothBrush2",
                                                             "paste",
                                                             "earZoom",
                                                             "earZoom/earDust",
                                                             "earDummy",
                                                             "teethDummy",
                                                             "earBud",
                                                             "working1/oldSteel",
                                                             "working1/newSteel",
                                                             "working1/nailRemover",
                                                             "working1/hammer",
                                                             "working1/footDust",
                                                             "bar",
                                                             "bar/inner",
                                                             "dummy",
                                                             "soap",
                                                             "shower",
                                                             "dryer",
                                                             "towel",
                                                             "sponge",
                                                             "shower/showerPart",
                                                             "dryer/dryerPart",
                                                             "soapPart",
                                                             "dustPart",
                                                             "brushPart",
                                                             kBody + "horseDust",
                                                             kBody + "horseSoap",
                                                             kBody + "horseDrops",
                                                             kLips});
    scene.animations =
        join(numbered("btn", 1, 11),
             std::vector<std::string>{"gridIn", "magIn", "magMove1", "magMove2", "magMove3",
                                      "magOut", "horseIn", "pasteMove", "brush1", "zoomIn", "budIn",
                                      "budBlink", "btnOut", "btnOut1"});
    // 0 is the start; the other five are the frames of kPauses, whose poses
    // EachPauseFrameHoldsItsToolReadyAtItsRest checks. A new pause belongs in both places.
    scene.frames = {0, 390, 875, 930, 1095, 1320};
    // A node with the right name but of another kind would pass a search by name, so the five
    // emitters must be particles as well. TheToolParticlesRunUntilTheGameStopsThemAndFade then
    // reads their settings.
    scene.types = {{"shower/showerPart", "particle"},
                   {"dryer/dryerPart", "particle"},
                   {"soapPart", "particle"},
                   {"dustPart", "particle"},
                   {"brushPart", "particle"}};

    SceneContract hoof;
    hoof.file = "Level2Working1.csb";
    hoof.nodes =
        join(join(numbered("oldNail", 1, 9), numbered("nail", 1, 9)),
             std::vector<std::string>{"oldSteel", "newSteel", "nailRemover", "hammer", "footDust"});
    // nailMove without a number is an animation of its own beside nailMove1 to nailMove9, and
    // nail1 to nail9 name both nodes and animations in this file.
    hoof.animations =
        join(join(numbered("nail", 1, 9), numbered("nailMove", 1, 9)),
             std::vector<std::string>{"removerIn", "removerBlink", "nailMove", "steelOut",
                                      "steelIn", "steelBlink", "steelMove", "plateIn", "hammerIn",
                                      "hammerBlink", "hammerMove"});
    hoof.frames = kNailFrames;

    // The braces give file, nodes, animations, frames and types in that order. The paths lack the
    // leading "Char2/" because here the file is opened by itself.
    SceneContract horse{"Level2Char2.csb",
                        {"centreBone/bodyBone/dirtBone/horseDust",
                         "centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust"},
                        {"breathing", "ani1", "jug"},
                        {0},
                        {}};
    SceneContract girl{"Level2Char1.csb", {}, {"breathing", "ani1", "ani2"}, {0}, {}};
    SceneContract bg{"Level2Bg.csb", {}, {"ani"}, {0}, {}};
    return {scene, hoof, horse, girl, bg};
}

TEST_F(GroomingResources, EveryNodeAnimationAndFrameTheActivityNamesIsThere) {
    expectContractsHold(contracts());
}

TEST_F(GroomingResources, EverySoundAndParticleFileTheActivityNamesResolves) {
    std::vector<std::string> names = {
        "sounds/tool/startCare.mp3",  "sounds/tool/magnifier.mp3",    "sounds/tool/rub.mp3",
        "sounds/tool/shower.mp3",     "sounds/tool/dryer.mp3",        "sounds/tool/teeth-brush.mp3",
        "sounds/tool/towel.mp3",      "sounds/tool/soap.mp3",         "sounds/tool/showers.mp3",
        "sounds/tool/dry.mp3",        "sounds/tool/brushss.mp3",      "sounds/tool/flor.mp3",
        "sounds/tool/jug.mp3",        "sounds/tool/drag.mp3",         "sounds/tool/wrench.mp3",
        "sounds/selection.mp3",       "sounds/completion.mp3",        "sounds/star-particles-2.mp3",
        "particles/DressUpEnd.plist", "particles/moveParticle.plist", "hand-XS.png"};
    // Adds nine names, from "sounds/expressions/0.mp3" to "sounds/expressions/8.mp3"; this series
    // starts at 0, unlike the numbered nodes.
    names = join(names, numbered("sounds/expressions/", 0, 8, ".mp3"));
    ResourceCheck check = checkResourcesResolve(files, names);
    EXPECT_TRUE(check.ok()) << check.message();
}

TEST_F(GroomingResources, TheToolParticlesRunUntilTheGameStopsThemAndFade) {
    // The game restarts each of them when the tool first touches its target and stops it when
    // the finger lifts or the stage ends, so each must emit for as long as it is left running.
    Activity a;
    for (const char* path :
         {"shower/showerPart", "dryer/dryerPart", "soapPart", "dustPart", "brushPart"}) {
        // The cast gives null for a missing node and for one that isn't a particle system, so the
        // check after it covers both.
        auto* system = dynamic_cast<ParticleSystem*>(a.node(path));
        ASSERT_NE(system, nullptr) << path;
        ASSERT_TRUE(system->isLoaded()) << path;
        const ParticleConfig& c = system->getConfig();
        EXPECT_GT(c.maxParticles, 0) << path;
        // A negative duration is the mark of a system without an end. With a duration of zero or
        // more it would run dry while the child is still rubbing.
        EXPECT_LT(c.duration, 0) << path << " must emit until stopped";
        // Takes the least faded case, the final alpha plus its full variance: 0.02 and 0.02 give
        // 0.04 and pass, while 0 and 0.1 fail because some particles would vanish while still
        // visible.
        EXPECT_LT(c.endColor[3] + c.endColorVar[3], 0.05f) << path << ": particles should fade out";
        EXPECT_TRUE(files.exists(c.textureFile)) << path << ": " << c.textureFile;
    }
}

// --- Start state -----------------------------------------------------------------------------

struct Layer {
    const char* path;
    int opacity;  // what the game expects before it starts fading
};

// Soap and drops start unseen at 0 and have to be brought out; the other five start fully opaque
// and have to be faded away. Starting at the wrong end would leave a stage with nothing to change.
const Layer kLayers[] = {
    {"Char2/centreBone/bodyBone/dirtBone/horseDust", 255},
    {"Char2/centreBone/bodyBone/dirtBone/horseSoap", 0},
    {"Char2/centreBone/bodyBone/dirtBone/horseDrops", 0},
    {"Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust", 255},
    {"earZoom/earDust", 255},
    {"working1/footDust", 255},
    {"screenWater", 255},
};

TEST_F(GroomingResources, TheLayersTheGameFadesStartAtTheOpacityItCountsFrom) {
    Activity a;
    for (const Layer& l : kLayers) {
        Node* n = a.node(l.path);
        ASSERT_NE(n, nullptr) << l.path;
        // The cast makes a failure print the opacity as a number rather than as a character.
        EXPECT_EQ(int(n->getOpacity()), l.opacity) << l.path;
        // A layer without a picture would still take opacity changes, yet the child would see
        // nothing happen, so its size is checked too.
        EXPECT_GT(n->getContentSize().width, 0.f) << l.path << " has no picture";
    }
    Node* fill = a.node("bar/inner");
    ASSERT_NE(fill, nullptr);
    // The fill grows along x, so exactly 0 is an empty bar; any other start would show progress
    // before the first rub.
    EXPECT_EQ(fill->getScaleX(), 0.f) << "the progress fill must start empty";
}

TEST_F(GroomingResources, TheHorsesGermMarksLieUnderTheGermsTheMagnifierFinds) {
    Activity a;
    for (int i = 1; i <= 3; ++i) {
        Node* mark = a.node(kBody + "horseJerm" + std::to_string(i));
        Node* germ = a.node("jerm" + std::to_string(i));
        ASSERT_TRUE(mark && germ) << i;
        EXPECT_TRUE(shown(mark)) << "germ mark " << i << " is visible from the start";
        // The mark hangs on the horse's bones and the germ on the scene, so their positions have
        // different parents and are compared as centres in world space. Less than 8 apart, the two
        // read as the same germ.
        EXPECT_LT(distance(centre(worldBox(mark)), centre(worldBox(germ))), 8.f) << i;
    }
}

// --- Targets under the hand's spots -------------------------------------------------------

struct Target {
    const char* animation;  // shown at the end of this animation ("" for frame 0)
    const char* path;       // the node the child must reach
    Vec2 spot;              // where the game shows the hint hand
};

// The hand hangs above its spot, pointing down: the thing it points at lies within its box,
// just under the spot.
const Target kTargets[] = {
    {"magIn", "magnifier", {645, 175}},
    {"magMove1", "jerm1", {398, 250}},
    {"magMove2", "jerm2", {495, 300}},
    {"magMove3", "jerm3", {595, 270}},
    {"", "dummy", {500, 290}},
    {"horseIn", "paste", {245, 153}},
    {"horseIn", "teethDummy", {306, 265}},
    {"horseIn", "screenWater", {306, 270}},
    {"budBlink", "earDummy", {442, 350}},
    {"", "working1/hoof", {492, 276}},
    {"", "working1/oldSteel", {490, 163}},
};

TEST_F(GroomingResources, WhatTheHandPointsAtLiesUnderItsSpot) {
    Activity a;
    for (const Target& t : kTargets) {
        if (*t.animation) a.scene.atEnd(t.animation);
        Node* n = a.node(t.path);
        ASSERT_NE(n, nullptr) << t.path;
        Rect box = worldBox(n);
        // The fingertip is taken to be 40 below the spot: for the magnifier, hinted at (645, 175),
        // the point (645, 135) must lie in its box. The nail test uses the same offset.
        Vec2 finger(t.spot.x, t.spot.y - 40);
        EXPECT_TRUE(box.containsPoint(finger))
            << t.path << " " << describe(box) << " misses the hand's tip";
        // Allows a margin of 200 around the 960 by 640 screen, so x may run from -200 to 1160 and
        // y from -200 to 840. This keeps a target from passing just because its box is enormous,
        // and it must also reach into the play area.
        EXPECT_TRUE(inside(box, Rect(-200, -200, 1360, 1040)) && kPlayArea.intersectsRect(box))
            << t.path;
    }
}

// Ties a layer to the box in which its rubs are counted. The two are separate nodes, so moving one
// in the scene without the other would let the child rub where nothing changes.
struct Cover {
    const char* animation;  // pose: the end of this animation ("" for frame 0)
    const char* layer;      // a layer the game fades while the tool rubs...
    const char* target;     // ...the box the tool must touch, which the layer must lie on
};

// Rubbing the target must visibly change what is under the tool: each faded layer lies on
// the box its stage counts rubs in.
const Cover kCovers[] = {
    {"", "Char2/centreBone/bodyBone/dirtBone/horseDust", "dummy"},
    {"", "Char2/centreBone/bodyBone/dirtBone/horseSoap", "dummy"},
    {"", "Char2/centreBone/bodyBone/dirtBone/horseDrops", "dummy"},
    {"horseIn", "Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust", "teethDummy"},
    {"zoomIn", "earZoom/earDust", "earDummy"},
    {"", "working1/footDust", "dummy"},
};

TEST_F(GroomingResources, EachFadedLayerLiesWhereItsToolRubs) {
    Activity a;
    for (const Cover& c : kCovers) {
        if (*c.animation) a.scene.atEnd(c.animation);
        Node* layer = a.node(c.layer);
        Node* target = a.node(c.target);
        ASSERT_TRUE(layer && target) << c.layer;
        // World boxes are needed because most of these layers sit deep in the horse's bones or in
        // the hoof, while the targets belong to the scene.
        Rect l = worldBox(layer), t = worldBox(target);
        EXPECT_TRUE(l.intersectsRect(t))
            << c.layer << " " << describe(l) << " is off " << c.target << " " << describe(t);
        EXPECT_TRUE(kPlayArea.intersectsRect(l)) << c.layer;
    }
}

// --- Pauses ----------------------------------------------------------------------------------

struct Pause {
    int frame;
    std::vector<const char*> ready;  // shown inside the play area at that frame
    Vec2 rest;                       // where the tool picked up there rests
    const char* tool;                // ...and the node that must lie there
};

const Pause kPauses[] = {
    {390, {"btn2", "btn3", "btn4", "btn2/item", "btn3/item", "btn4/item"}, {67, 340}, "btn2"},
    {390, {"btn3"}, {50, 224}, "btn3"},
    {390, {"btn4"}, {50, 80}, "btn4"},
    {875, {"toothBrush1", "toothBrush1/blob", "btn6"}, {377, 52}, "toothBrush1"},
    {930, {"btn6", "btn6/item", "btn7"}, {61, 277}, "btn6"},
    {1095, {"earBud", "earZoom", "earZoom/earDust"}, {607, 190}, "earBud"},
    {1320, {"btn8", "btn9", "btn10", "btn11", "btn8/item"}, {67, 250}, "btn8"},
};

TEST_F(GroomingResources, EachPauseFrameHoldsItsToolReadyAtItsRest) {
    Activity a;
    for (const Pause& p : kPauses) {
        // Jumps straight to the frame instead of playing up to it, so what is seen must come from
        // the tracks at that frame alone.
        a.scene.at(p.frame);
        for (const char* path : p.ready) {
            Node* n = a.node(path);
            ASSERT_NE(n, nullptr) << path;
            EXPECT_TRUE(shown(n)) << path << " is not shown at frame " << p.frame;
            // The whole box must fit in the play area, so that the child can see and press all of
            // the thing.
            EXPECT_TRUE(inside(worldBox(n), kPlayArea))
                << path << " " << describe(worldBox(n)) << " at " << p.frame;
        }
        Node* tool = a.node(p.tool);
        ASSERT_NE(tool, nullptr);
        // The game returns a tool to a fixed point, so the drawn pose must match it closely or the
        // tool would hop. With btn2 resting at (67, 340), a centre at (70, 344) is 5 away and
        // passes; one at (67, 346) is 6 away and fails.
        EXPECT_LT(distance(centre(worldBox(tool)), p.rest), 6.f)
            << p.tool << " at frame " << p.frame;
    }
}

TEST_F(GroomingResources, ThePauseFramesHideWhatBelongsToOtherSteps) {
    // Pausing shows every track at that frame: tools of finished steps must not come back.
    struct Gone {
        int frame;
        const char* path;
    };
    // A row pairs a pause frame with something that had its turn in another step. When a step is
    // added, its tool belongs here for the pauses at which it must be away.
    const Gone gone[] = {{390, "magnifier"}, {875, "btn2"},     {930, "magnifier"},
                         {1320, "earBud"},   {1320, "earZoom"}, {1320, "btn5"},
                         {1320, "btn6"},     {1320, "btn7"},    {1320, "paste"}};
    Activity a;
    for (const Gone& g : gone) {
        a.scene.at(g.frame);
        Node* n = a.node(g.path);
        ASSERT_NE(n, nullptr) << g.path;
        // Either being hidden or lying wholly off the full screen is enough. The play area would
        // be too small a measure, because its margins are visible as well.
        EXPECT_TRUE(!shown(n) || !kScreen.intersectsRect(worldBox(n)))
            << g.path << " is on screen at " << g.frame;
    }
}

TEST_F(GroomingResources, EachNailWaitsOnItsDishWithItsHoleUnderTheHand) {
    Activity a;
    // The hoof close-up is shown first, since the test asks whether nails and shoes can be seen
    // and not just where they are.
    a.showHoof();
    ASSERT_NE(a.hoof, nullptr);
    for (int i = 0; i < 9; ++i) {
        // Moves the hoof's own timeline; the scene's stays on frame 0 for the whole test.
        a.hoof->gotoFrameAndPause(kNailFrames[i]);
        std::string n = std::to_string(i + 1);
        Node* nail = a.node("working1/nail" + n);
        Node* hole = a.node("working1/oldNail" + n);
        ASSERT_TRUE(nail && hole) << n;
        EXPECT_TRUE(shown(nail)) << "nail" << n << " at its frame";
        EXPECT_TRUE(worldBox(nail).containsPoint(kNailRest))
            << "nail" << n << " " << describe(worldBox(nail));
        // The hole must lie under the hand's tip, 40 below the hint: for nail 1, hinted at (599,
        // 299), the point is (599, 259).
        EXPECT_TRUE(worldBox(hole).containsPoint({kNailHintSpots[i].x, kNailHintSpots[i].y - 40}))
            << "oldNail" << n;
        // Nailing comes after the shoes are exchanged, so both are checked on all nine frames: a
        // track that let the old shoe return on a later one would be caught.
        EXPECT_TRUE(shown(a.node("working1/newSteel"))) << "the new shoe is on at nail " << n;
        EXPECT_FALSE(shown(a.node("working1/oldSteel"))) << "the old shoe is gone at nail " << n;
        for (int j = 0; j < 9; ++j) {
            if (j == i) continue;
            Node* other = a.node("working1/nail" + std::to_string(j + 1));
            // On frame 1020, where i is 2, nail1 and nail2 must still touch their holes, while
            // nail4 to nail9 must be hidden or clear of nail3. A later nail lying on top would
            // hide the one to be picked up.
            if (j < i) {
                Node* otherHole = a.node("working1/oldNail" + std::to_string(j + 1));
                EXPECT_TRUE(worldBox(other).intersectsRect(worldBox(otherHole)))
                    << "nail" << j + 1 << " left its hole";
            } else {
                EXPECT_FALSE(shown(other) && worldBox(other).intersectsRect(worldBox(nail)))
                    << "nail" << j + 1 << " lies over nail" << n;
            }
        }
        // Only its own hole finishes a nail: the next hole is apart from it.
        if (i + 1 < 9) {
            Node* next = a.node("working1/oldNail" + std::to_string(i + 2));
            EXPECT_FALSE(worldBox(hole).intersectsRect(worldBox(next)))
                << "holes " << n << " and " << i + 2;
        }
    }
}

TEST_F(GroomingResources, EveryNailMoveEndsWithTheNailInItsHole) {
    Activity a;
    for (int i = 1; i <= 9; ++i) {
        // Looks at the last frame of each move, the pose that stays once the nail has been set.
        // Boxes that merely touch are enough, as in the check of the earlier nails above.
        a.hoof->gotoFrameAndPause(
            a.hoof->getAnimationInfo("nailMove" + std::to_string(i))->endFrame);
        Node* nail = a.node("working1/nail" + std::to_string(i));
        Node* hole = a.node("working1/oldNail" + std::to_string(i));
        EXPECT_TRUE(worldBox(nail).intersectsRect(worldBox(hole))) << i;
    }
    // From here on the nails are looked at after the hammering, all nine in the same pose.
    a.hoof->gotoFrameAndPause(a.hoof->getAnimationInfo("hammerMove")->endFrame);
    for (int i = 1; i <= 9; ++i) {
        // The picture's path belongs to sprites, so the node is cast first; the hammering is
        // expected to swap the nail's picture for one with "nailHead" in its path, not just to
        // move the nail.
        auto* nail = dynamic_cast<Sprite*>(a.node("working1/nail" + std::to_string(i)));
        ASSERT_NE(nail, nullptr);
        EXPECT_NE(nail->getPicturePath().find("nailHead"), std::string::npos)
            << "nail" << i << " not driven home";
    }
}

// --- Timing ----------------------------------------------------------------------------------

// The fixed waits of the game's sequences after it starts each animation (hint loops: any
// length that reads as a gentle loop).
const Timing kTimings[] = {
    {"Level2.csb", "gridIn", 0.4, 2.0},
    {"Level2.csb", "magIn", 0.4, 2.0},
    {"Level2.csb", "magMove1", 0.3, 1.0},
    {"Level2.csb", "magMove2", 0.3, 1.0},
    {"Level2.csb", "magMove3", 0.3, 1.0},
    {"Level2.csb", "magOut", 0.3, 2.0},
    {"Level2.csb", "btnOut", 0.4, 2.0},
    {"Level2.csb", "horseIn", 0.4, 2.0},
    {"Level2.csb", "pasteMove", 0.5, 3.5},
    {"Level2.csb", "zoomIn", 0.3, 2.0},
    {"Level2.csb", "budIn", 0.3, 2.0},
    {"Level2.csb", "btnOut1", 0.4, 1.0},
    {"Level2.csb", "btn1", 0.5, 3.0},
    {"Level2.csb", "brush1", 0.5, 3.0},
    {"Level2.csb", "budBlink", 0.5, 3.0},
    {"Level2Working1.csb", "removerIn", 0.4, 2.0},
    {"Level2Working1.csb", "nailMove", 5.0, 14.0},
    {"Level2Working1.csb", "steelOut", 0.4, 1.4},
    {"Level2Working1.csb", "steelIn", 0.4, 2.0},
    {"Level2Working1.csb", "steelMove", 0.4, 1.4},
    {"Level2Working1.csb", "plateIn", 0.4, 2.0},
    {"Level2Working1.csb", "nailMove1", 0.3, 1.5},
    {"Level2Working1.csb", "nailMove9", 0.3, 1.5},
    {"Level2Working1.csb", "hammerIn", 0.4, 2.0},
    {"Level2Working1.csb", "hammerMove", 6.0, 11.0},
    {"Level2Working1.csb", "removerBlink", 0.4, 3.0},
    {"Level2Working1.csb", "steelBlink", 0.4, 3.0},
    {"Level2Working1.csb", "hammerBlink", 0.4, 3.0},
    {"Level2Working1.csb", "nail1", 0.4, 3.0},
    {"Level2Char2.csb", "breathing", 1.0, 3.5},
    {"Level2Char2.csb", "ani1", 1.0, 3.0},
    {"Level2Char2.csb", "jug", 1.0, 2.0},
    {"Level2Char1.csb", "breathing", 1.0, 3.5},
    {"Level2Char1.csb", "ani1", 1.0, 3.5},
    {"Level2Char1.csb", "ani2", 1.0, 3.0},
    {"Level2Bg.csb", "ani", 2.0, 20.0},
};

TEST_F(GroomingResources, AnimationsFitTheWaitsOfTheGame) {
    // A row gives the shortest and longest length allowed: pasteMove may take from 0.5 to 3.5.
    // Series are sampled, with nailMove1 and nailMove9 standing for the nine moves and btn1 for
    // the button loops.
    for (const Timing& t : kTimings) expectLasts(t);
}

TEST_F(GroomingResources, EveryAnimationVisiblyMovesSomething) {
    for (const char* file : {"Level2.csb", "Level2Working1.csb", "Level2Char1.csb",
                             "Level2Char2.csb", "Level2Bg.csb"}) {
        Opened o = open(file);
        // The hoof's root is made visible first, because a hidden root would make all its frames
        // look the same and fail the count.
        if (std::string(file) == "Level2Working1.csb") o.root->setVisible(true);
        // Goes by the names the file itself holds, so an animation added to the pack is checked
        // without a new row here.
        for (const std::string& name : o.timeline->getAnimationNames()) {
            // At least three different looks are needed, so a mere switch between two pictures
            // does not count as movement.
            EXPECT_GT(distinctLooks(o, name), 2)
                << file << " " << name << " barely changes what is seen";
        }
    }
}

TEST_F(GroomingResources, HintLoopsCloseOnThemselves) {
    // A file and those of its animations that repeat while the game waits for the child.
    struct Loop {
        const char* file;
        std::vector<std::string> names;
    };
    const Loop loops[] = {
        {"Level2.csb",
         join(numbered("btn", 1, 11), std::vector<std::string>{"brush1", "budBlink"})},
        {"Level2Working1.csb",
         join(numbered("nail", 1, 9),
              std::vector<std::string>{"removerBlink", "steelBlink", "hammerBlink"})},
        {"Level2Bg.csb", {"ani"}},
    };
    for (const Loop& l : loops) {
        Opened o = open(l.file);
        for (const std::string& name : l.names) {
            // Compares the end of the loop with its own start. EXPECT lets the remaining names
            // run, so one pass reports all the loops that jump.
            EXPECT_TRUE(joinsWithoutJump(o, name, name))
                << l.file << ": " << name << " jumps when it wraps";
        }
    }
}

}  // namespace
}  // namespace engine::test
