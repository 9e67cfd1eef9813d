// Contract tests of the kitchen's pack: "level4.csb", its two chefs, the six decoration
// folders and the kitchen's sounds. Beyond the names the game looks up, they check what the
// game relies on without naming it: that each item it lets the child pick waits at its home on
// the frame the game pauses on while it is held, that the hint hand it shows points at the
// button it means, that hint loops stay at the item and close on themselves, that animations fit
// the time the game waits for them, that the category buttons (hit-tested even when hidden)
// only enter the screen while their dish is decorated, and that decoration pictures of one
// folder share one size so a new pick lands where the old one was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/png_decoder.h"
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

using KitchenResources = PackTest;

// Bounds for things that must be off the screen. Hidden draggables, category buttons and dishes
// are tested for overlap with this full 960 by 640 area, so even a sliver showing at an edge
// counts as being on it.
const Rect kScreen(0, 0, 960, 640);
// Stricter bounds for things the child must reach. They share the screen's origin but stop 100
// units short of its right edge and 96 short of its far vertical edge, so a box ending at x = 900
// is on the screen and still fails here.
const Rect kPlayArea(0, 0, 860, 544);
const char* const kScene = "level4.csb";

// --- Names the kitchen looks up ---------------------------------------------------------------

const std::vector<std::string> kDraggables = {"flour", "sugar", "egg",   "jug",  "bowlShape",
                                              "jug2",  "salt1", "salt2", "salt3"};

// Builds the names the contract test requires: 30 written out, 15 from the fruit and knife loop
// and 6 from the salt loop, 51 in total.
std::vector<std::string> sceneAnimations() {
    // The spellings are lookup keys. "cuttingDone" and "cutingDone", like "soupDone" and
    // "soupDOne", are separate animations that each have their own rows in the timing and joint
    // tables, so merging a pair would drop a required name.
    std::vector<std::string> out = {
        "toolCome",    "flourAni1",  "flourMove",   "sugarAni",    "sugarMove",   "eggCome",
        "eggAni",      "eggMove",    "jugAni",      "jugMove",     "spoonCome",   "spoonAni",
        "mix",         "ovenCome",   "bowlAni",     "bowlMove",    "ovenOn",      "ovenDone",
        "cuttingDone", "cutingDone", "decCakeCome", "cakedecDone", "stoveCome",   "jugAni2",
        "jugMove2",    "saltCome",   "stoveOn",     "soupDone",    "soupDecCome", "soupDOne"};
    // Five fruits go through the same three phases: it comes in, the knife hints, the knife cuts.
    // The joint table plays 1 and 2 before the cake is decorated and 3 to 5 after it.
    for (int n = 1; n <= 5; ++n) {
        out.push_back("fruitCome" + std::to_string(n));
        out.push_back("knifeAni" + std::to_string(n));
        out.push_back("knifeMove" + std::to_string(n));
    }
    // The salts need no "Come" of their own, because the single "saltCome" leads to the first hint
    // and each later hint follows directly on the previous move.
    for (int n = 1; n <= 3; ++n) {
        out.push_back("saltAni" + std::to_string(n));
        out.push_back("saltMove" + std::to_string(n));
    }
    return out;
}

// Failures here are gathered by the checker and reported as one message, so a broken pack shows
// its gaps together instead of one per run.
TEST_F(KitchenResources, EveryNodeAnimationAndFrameTheKitchenNamesIsThere) {
    SceneContract scene;
    scene.file = kScene;
    // A slash walks from a parent to its child, as in "grid/up". "oevn" is the key the scene uses,
    // and the pick table names the same node as the bowl's target, so both places have to change
    // together.
    scene.nodes = {"char1",
                   "char2",
                   "knife",
                   "bowl",
                   "oevn",
                   "cuttingBoard",
                   "fryPan",
                   "stove",
                   "spoon",
                   "btnOven",
                   "btnStove",
                   "tickBtn1",
                   "tickBtn2",
                   "handP",
                   "rect",
                   "grid",
                   "grid/up",
                   "grid/down",
                   "gridBtns",
                   "selecItem",
                   "palateCake",
                   "palateCake/item1",
                   "palateCake/item2",
                   "palateCake/item3",
                   "soup",
                   "soup/item2",
                   "soup/item3"};
    // The draggables come from the shared list that the overlap test also walks, so an item added
    // there is required here without a second edit.
    scene.nodes.insert(scene.nodes.end(), kDraggables.begin(), kDraggables.end());
    for (int i = 1; i <= 6; ++i) scene.nodes.push_back("btn" + std::to_string(i));
    scene.animations = sceneAnimations();
    // Frame 0 plus the nine frames of the pick table. A new pick on another frame has to be added
    // here and to the frame list of the category button test.
    scene.frames = {0, 70, 240, 460, 630, 1200, 3020, 3240, 3410, 3580};
    // the game sets pictures on these
    scene.types = {{"selecItem", "sprite"},
                   {"palateCake/item1", "sprite"},
                   {"palateCake/item2", "sprite"},
                   {"palateCake/item3", "sprite"},
                   {"soup", "sprite"},
                   {"soup/item2", "sprite"},
                   {"soup/item3", "sprite"}};
    // The result is checked with EXPECT, so a failing kitchen scene does not keep the two chefs
    // below from being checked.
    SceneCheck check = checkSceneContract(scene);
    EXPECT_TRUE(check.ok()) << check.message();
    for (const char* chef : {"level4Char1.csb", "level4Char2.csb"}) {
        SceneContract c;
        c.file = chef;
        // The chefs alternate between these two, which is why the joint table tests the passage in
        // both directions.
        c.animations = {"ani1", "breathing"};
        c.frames = {0};
        SceneCheck result = checkSceneContract(c);
        EXPECT_TRUE(result.ok()) << result.message();
    }
}

// Collects 126 names, 31 written out and 95 generated, and resolves them in one call so that a
// single message can cover them.
TEST_F(KitchenResources, EverySoundPictureAndParticleFileTheKitchenNamesResolves) {
    // These are exact file names, including the space and spelling in "suger added.mp3". Tidying
    // one here without renaming the file makes the lookup fail.
    std::vector<std::string> names = {"sounds/level4/speaking/start.mp3",
                                      "sounds/level4/speaking/cake.mp3",
                                      "sounds/level4/speaking/suger added.mp3",
                                      "sounds/level4/speaking/mixing.mp3",
                                      "sounds/level4/speaking/oven.mp3",
                                      "sounds/level4/speaking/cut vegetables.mp3",
                                      "sounds/level4/speaking/soup make.mp3",
                                      "sounds/level4/speaking/stove on.mp3",
                                      "sounds/tool/flour-pour.mp3",
                                      "sounds/tool/suger.mp3",
                                      "sounds/tool/egg-crack.mp3",
                                      "sounds/tool/pouring-liquid.mp3",
                                      "sounds/tool/mix.mp3",
                                      "sounds/tool/drag.mp3",
                                      "sounds/tool/clock_timer.mp3",
                                      "sounds/tool/clock_end.mp3",
                                      "sounds/tool/knife.mp3",
                                      "sounds/tool/stove.mp3",
                                      "sounds/decoPizza/press-button.mp3",
                                      "sounds/selection.mp3",
                                      "sounds/completion.mp3",
                                      "sounds/star-particles-2.mp3",
                                      "sounds/camera.mp3",
                                      "particles/explosion.plist",
                                      "particles/moveParticle.plist",
                                      "hand-XS.png",
                                      "black.png",
                                      "home.png",
                                      "camera.png",
                                      "next.png",
                                      "moreGames.png"};
    // Both ends are included, so each of the two folders must hold nine clips, 0.mp3 to 8.mp3.
    for (int k = 0; k <= 8; ++k) {
        names.push_back("sounds/tool/speaking/" + std::to_string(k) + ".mp3");
        names.push_back("sounds/expressions/" + std::to_string(k) + ".mp3");
    }
    for (int k = 1; k <= 5; ++k)
        names.push_back("sounds/DressUp/speaking/" + std::to_string(k) + ".mp3");
    // Folders count from 0 but pictures count from 1. Six folders with six pictures, each with a
    // full picture and a thumbnail, give 72 names, from "deco/item_0/1.png" to
    // "deco/item_5/small/6.png".
    for (int f = 0; f < 6; ++f)
        for (int n = 1; n <= 6; ++n) {
            names.push_back("deco/item_" + std::to_string(f) + "/" + std::to_string(n) + ".png");
            names.push_back("deco/item_" + std::to_string(f) + "/small/" + std::to_string(n) +
                            ".png");
        }
    ResourceCheck check = checkResourcesResolve(files, names);
    EXPECT_TRUE(check.ok()) << check.message();
}

// --- Picking, hint loops and where the hand points ----------------------------------------------

struct Pick {
    const char* item;
    // Also the first frame of the item's hint animation, which the hint loop test enforces, so
    // moving one means moving the other.
    int frame;           // the frame shown while the item is held
    // Compared with the node's own position, not with its box, so these are the coordinates of the
    // item's anchor.
    float homeX, homeY;  // where a released item goes back to
    // The node the item is dragged to. It must be visible and within the play area on the same
    // frame, yet apart from the item.
    const char* target;
    const char* hint;  // its looping hint animation
};

// One row per draggable, read by two tests: one poses the scene on the frame and checks the home,
// the other plays the hint around that home. If an item is moved in the scene, its home here and
// in the game must follow.
const Pick kPicks[] = {
    {"flour", 70, 749.26f, 171, "bowl", "flourAni1"},
    {"sugar", 240, 168.79f, 211, "bowl", "sugarAni"},
    {"egg", 460, 190.27f, 173, "bowl", "eggAni"},
    {"jug", 630, 199.3f, 183, "bowl", "jugAni"},
    {"bowlShape", 1200, 221.5f, 147, "oevn", "bowlAni"},
    {"jug2", 3020, 145.59f, 187, "fryPan", "jugAni2"},
    {"salt1", 3240, 770.78f, 152, "fryPan", "saltAni1"},
    {"salt2", 3410, 200.85f, 134, "fryPan", "saltAni2"},
    {"salt3", 3580, 75.29f, 131, "fryPan", "saltAni3"},
};

TEST_F(KitchenResources, OnEachPickFrameTheItemWaitsAtItsHomeAndItsTargetIsInReach) {
    // One opened scene serves every row. Node state depends on the last frame set, so the frame
    // must be set before any position, box or visibility is read.
    Opened o = open(kScene);
    for (const Pick& p : kPicks) {
        o.at(p.frame);
        Node* item = o.node(p.item);
        Node* target = o.node(p.target);
        // A missing node ends the whole test, not just this row, because the lines below use both
        // pointers.
        ASSERT_TRUE(item && target) << p.item;
        EXPECT_TRUE(shown(item)) << p.item << " is not seen on frame " << p.frame;
        // A released item would visibly jump if its waiting place and its home differed. One unit
        // is allowed either way, so flour passes with x from 748.26 to 750.26.
        EXPECT_NEAR(item->getPositionX(), p.homeX, 1.0f) << p.item << " on frame " << p.frame;
        EXPECT_NEAR(item->getPositionY(), p.homeY, 1.0f) << p.item << " on frame " << p.frame;
        // The home is a position without an angle, so the item has to wait upright for the return
        // to match its starting pose.
        EXPECT_NEAR(item->getRotation(), 0.f, 0.5f) << p.item << " on frame " << p.frame;
        EXPECT_TRUE(inside(worldBox(item), kPlayArea)) << p.item << " " << describe(worldBox(item));
        EXPECT_TRUE(shown(target)) << p.target << " is not seen while " << p.item << " is held";
        EXPECT_TRUE(inside(worldBox(target), kPlayArea))
            << p.target << " " << describe(worldBox(target));
        // Item and target must start apart, so that bringing them together takes a real drag.
        EXPECT_FALSE(overlaps(worldBox(item), worldBox(target)))
            << p.item << " touches " << p.target << " at home";
        // the other draggables of the same target are not in the way of this one
        for (const std::string& other : kDraggables) {
            // Skips the item itself, hidden items and those not wholly on the screen, such as ones
            // parked outside or partly across an edge. Targets are not compared, so any remaining
            // draggable counts, whichever dish it belongs to.
            if (other == p.item || !shown(o.node(other)) ||
                !inside(worldBox(o.node(other)), kScreen))
                continue;
            EXPECT_FALSE(overlaps(worldBox(item), worldBox(o.node(other))))
                << p.item << " and " << other << " lie on each other on frame " << p.frame;
        }
    }
}

TEST_F(KitchenResources, HintLoopsStayAtTheItemAndCloseOnThemselves) {
    Opened o = open(kScene);
    for (const Pick& p : kPicks) {
        const AnimationInfo* info = o.info(p.hint);
        ASSERT_NE(info, nullptr) << p.hint;
        // Were the start different, beginning the hint would move the item away from the pose it
        // is picked in.
        EXPECT_EQ(info->startFrame, p.frame)
            << p.hint << " should start on the frame the item is picked from";
        Node* item = o.node(p.item);
        // Every second frame is sampled to keep the walk short. From frame 70 that is 70, 72, 74
        // and so on; the end frame is among them when the span is even, and it is visited
        // separately below.
        for (int f = info->startFrame; f <= info->endFrame; f += 2) {
            o.at(f);
            float dx = item->getPositionX() - p.homeX, dy = item->getPositionY() - p.homeY;
            // The limit is a circle around the home, not a box: an offset of 12 and 16 is a
            // distance of exactly 20 and already fails.
            EXPECT_LT(std::hypot(dx, dy), 20.f)
                << p.hint << " takes " << p.item << " away on frame " << f;
        }
        o.at(info->startFrame);
        // The look is kept as a string because the same node is posed again on the end frame.
        // Comparing the node with itself afterwards would prove nothing.
        std::string first = looks(item);
        o.at(info->endFrame);
        EXPECT_EQ(first, looks(item)) << p.hint << " does not close on itself";
    }
}

struct Pointed {
    const char* button;
    int frame;
    // The position of the hand itself, not of its fingertip. The test subtracts 45, the middle of
    // the stated range, from y to find the point meant.
    float handX, handY;  // where the game shows the hint hand (its finger points 40 to 50 below)
};

// The frames are those on which flour, the bowl and the third salt wait to be picked. The points
// tested are (504, 206), (360, 115) and (531, 280).
const Pointed kPointed[] = {
    {"bowl", 70, 504, 251}, {"btnOven", 1200, 360, 160}, {"btnStove", 3580, 531, 325}};

TEST_F(KitchenResources, TheHintHandPointsAtWhatItMeans) {
    Opened o = open(kScene);
    for (const Pointed& p : kPointed) {
        o.at(p.frame);
        Node* n = o.node(p.button);
        ASSERT_NE(n, nullptr);
        Rect box = worldBox(n);
        EXPECT_TRUE(shown(n)) << p.button;
        // The fingertip has to fall inside the button's box. Moving either the button or the hand
        // in the game without the other breaks this.
        EXPECT_TRUE(box.containsPoint({p.handX, p.handY - 45}))
            << p.button << " " << describe(box) << " is not under the finger of the hand at "
            << p.handX << ", " << p.handY;
    }
}

struct Tap {
    const char* item;
    // Its start frame is taken as the moment the step opens, so the item must already be in place
    // then, not arrive during the animation.
    const char* ready;  // the hint animation that marks it as the next one
};

// The two buttons are tied to the hint before their own step: the oven button must be there while
// the bowl still waits to be dragged, and the stove button while the last salt does. The knife is
// checked anew for each of the five cuts.
const Tap kTaps[] = {{"spoon", "spoonAni"},  {"btnOven", "bowlAni"},  {"knife", "knifeAni1"},
                     {"knife", "knifeAni2"}, {"knife", "knifeAni3"},  {"knife", "knifeAni4"},
                     {"knife", "knifeAni5"}, {"btnStove", "saltAni3"}};

TEST_F(KitchenResources, TapItemsAreOnScreenWhenTheirStepOpens) {
    Opened o = open(kScene);
    for (const Tap& t : kTaps) {
        const AnimationInfo* info = o.info(t.ready);
        ASSERT_NE(info, nullptr) << t.ready;
        o.at(info->startFrame);
        Node* n = o.node(t.item);
        // Visibility and position are judged together, and the printed box helps tell which
        // failed: a box within the play area points to a hidden node.
        EXPECT_TRUE(shown(n) && inside(worldBox(n), kPlayArea))
            << t.item << " during " << t.ready << " " << describe(worldBox(n));
    }
}

// --- Timing --------------------------------------------------------------------------------------

// The game waits 0.3 s + 3.333 s after starting a pour, 0 + 3.333 s after the egg, 5.0 s after
// "mix", 1.0 s after "bowlMove", 5.666 s after "ovenOn", 6.666 s after "stoveOn", 3.0 s after a
// cut, 1.0 to 2.0 s after each "Come"/"Done" (1.3 s after "toolCome"); the chefs get 2.333 s.
const Timing kTimings[] = {
    {kScene, "toolCome", 0.5, 1.3},          {kScene, "flourMove", 1.0, 3.333},
    {kScene, "sugarMove", 1.0, 3.333},       {kScene, "eggCome", 0.4, 1.0},
    {kScene, "eggMove", 0.8, 3.333},         {kScene, "jugMove", 1.0, 3.333},
    {kScene, "spoonCome", 0.4, 1.0},         {kScene, "mix", 2.0, 5.0},
    {kScene, "ovenCome", 0.5, 2.0},          {kScene, "bowlMove", 0.5, 1.0},
    {kScene, "ovenOn", 4.0, 5.666},          {kScene, "ovenDone", 0.4, 1.0},
    {kScene, "fruitCome1", 0.4, 1.0},        {kScene, "fruitCome2", 0.4, 1.0},
    {kScene, "fruitCome3", 0.4, 1.0},        {kScene, "fruitCome4", 0.4, 1.0},
    {kScene, "fruitCome5", 0.4, 1.0},        {kScene, "knifeMove1", 1.0, 3.0},
    {kScene, "knifeMove2", 1.0, 3.0},        {kScene, "knifeMove3", 1.0, 3.0},
    {kScene, "knifeMove4", 1.0, 3.0},        {kScene, "knifeMove5", 1.0, 3.0},
    {kScene, "cuttingDone", 0.4, 1.0},       {kScene, "cutingDone", 0.4, 1.0},
    {kScene, "decCakeCome", 0.5, 2.0},       {kScene, "cakedecDone", 0.4, 1.5},
    {kScene, "stoveCome", 0.5, 1.0},         {kScene, "jugMove2", 1.0, 3.333},
    {kScene, "saltCome", 0.4, 1.0},          {kScene, "saltMove1", 1.0, 3.333},
    {kScene, "saltMove2", 1.0, 3.333},       {kScene, "saltMove3", 1.0, 3.333},
    {kScene, "stoveOn", 4.0, 6.666},         {kScene, "soupDone", 0.4, 1.0},
    {kScene, "soupDecCome", 0.5, 2.0},       {kScene, "soupDOne", 0.4, 1.5},
    {"level4Char1.csb", "ani1", 1.0, 2.333}, {"level4Char1.csb", "breathing", 1.0, 2.333},
    {"level4Char2.csb", "ani1", 1.0, 2.333}, {"level4Char2.csb", "breathing", 1.0, 2.333},
};

// In each row the last number is the longest allowed length and matches the wait listed above the
// table, while the one before it is the shortest. When a wait in the game changes, the last number
// has to change with it.
TEST_F(KitchenResources, AnimationsFitTheTimeTheGameWaitsForThem) {
    for (const Timing& t : kTimings) expectLasts(t, 1e-3);
}

TEST_F(KitchenResources, EveryAnimationVisiblyMovesSomething) {
    for (const char* file : {kScene, "level4Char1.csb", "level4Char2.csb"}) {
        Opened o = open(file);
        // The names come from the file's own timeline and not from the list above, so animations
        // the kitchen never names are covered too.
        for (const std::string& name : o.timeline->getAnimationNames())
            EXPECT_GT(distinctLooks(o, name), 1)
                << file << " " << name << " changes nothing that is seen";
    }
}

// The steps in the order the game plays them; the chefs alternate their two animations.
const Joint kJoints[] = {
    {kScene, "toolCome", "flourAni1"},
    {kScene, "flourMove", "sugarAni"},
    {kScene, "sugarMove", "eggCome"},
    {kScene, "eggCome", "eggAni"},
    {kScene, "eggMove", "jugAni"},
    {kScene, "jugMove", "spoonCome"},
    {kScene, "spoonCome", "spoonAni"},
    {kScene, "mix", "ovenCome"},
    {kScene, "ovenCome", "bowlAni"},
    {kScene, "bowlMove", "ovenOn"},
    {kScene, "ovenOn", "ovenDone"},
    {kScene, "ovenDone", "fruitCome1"},
    {kScene, "fruitCome1", "knifeAni1"},
    {kScene, "knifeMove1", "fruitCome2"},
    {kScene, "fruitCome2", "knifeAni2"},
    {kScene, "knifeMove2", "cuttingDone"},
    {kScene, "cuttingDone", "decCakeCome"},
    {kScene, "cakedecDone", "fruitCome3"},
    {kScene, "fruitCome3", "knifeAni3"},
    {kScene, "knifeMove3", "fruitCome4"},
    {kScene, "fruitCome4", "knifeAni4"},
    {kScene, "knifeMove4", "fruitCome5"},
    {kScene, "fruitCome5", "knifeAni5"},
    {kScene, "knifeMove5", "cutingDone"},
    {kScene, "cutingDone", "stoveCome"},
    {kScene, "stoveCome", "jugAni2"},
    {kScene, "jugMove2", "saltCome"},
    {kScene, "saltCome", "saltAni1"},
    {kScene, "saltMove1", "saltAni2"},
    {kScene, "saltMove2", "saltAni3"},
    {kScene, "saltMove3", "stoveOn"},
    {kScene, "stoveOn", "soupDone"},
    {kScene, "soupDone", "soupDecCome"},
    {kScene, "soupDecCome", "soupDOne"},
    {kScene, "knifeAni1", "knifeAni1"},
    {kScene, "spoonAni", "spoonAni"},
    {kScene, "bowlAni", "bowlAni"},
    {"level4Char1.csb", "ani1", "breathing"},
    {"level4Char1.csb", "breathing", "ani1"},
    {"level4Char2.csb", "ani1", "breathing"},
    {"level4Char2.csb", "breathing", "ani1"},
};

// Rows that name the same animation twice check that it can loop: its last pose has to lead back
// into its first without a jump.
TEST_F(KitchenResources, EachStepStartsWhereTheOneBeforeLeftOff) {
    // Opened afresh for every pair, so that no pose left by an earlier pair can affect the
    // comparison.
    for (const Joint& j : kJoints) {
        Opened o = open(j.file);
        // Both names are confirmed first, so a missing animation is reported as such and not as a
        // jump.
        ASSERT_TRUE(o.info(j.from) && o.info(j.to)) << j.from << " " << j.to;
        EXPECT_TRUE(joinsWithoutJump(o, j.from, j.to))
            << j.file << ": the end of " << j.from << " and the start of " << j.to;
    }
}

// --- The decoration stages ---------------------------------------------------------------------

struct Stage {
    const char* come;  // brings the dish and its buttons in
    const char* dish;
    // The first of three consecutive numbers: 4 means btn4, btn5 and btn6 belong to the dish, and
    // btn1 to btn3 must stay away.
    int firstButton;  // btn1..btn3 for the cake, btn4..btn6 for the soup
};

const Stage kStages[] = {{"decCakeCome", "palateCake", 1}, {"soupDecCome", "soup", 4}};

TEST_F(KitchenResources, CategoryButtonsComeIntoReachOnlyForTheirDish) {
    Opened o = open(kScene);
    // while cooking, no category button is on the screen (they are hit-tested even hidden)
    for (int frame : {0, 70, 240, 460, 630, 1200, 3020, 3240, 3410, 3580})
        for (int b = 1; b <= 6; ++b) {
            // The frame decides where the buttons are, so it is set before the box is read.
            // Visibility is not asked about, since hiding a button would not stop it from being
            // hit.
            o.at(frame);
            Node* n = o.node("btn" + std::to_string(b));
            EXPECT_FALSE(overlaps(worldBox(n), kScreen))
                << "btn" << b << " can be hit on frame " << frame << " " << describe(worldBox(n));
        }
    for (const Stage& s : kStages) {
        // The end of the entrance is the pose the child decorates in, so positions are judged
        // there and not while things are still sliding in.
        o.at(o.info(s.come)->endFrame);
        // Gathers what must not overlap during the stage: three buttons, the tick button, the drop
        // zone and the grid, six boxes compared in 15 pairs.
        std::vector<std::pair<std::string, Rect>> boxes;
        for (int b = 1; b <= 6; ++b) {
            std::string name = "btn" + std::to_string(b);
            Rect box = worldBox(o.node(name));
            // For the soup, b = 4, 5 and 6 pass and b = 3 does not. The two stages split the six
            // buttons with none shared.
            bool ours = b >= s.firstButton && b < s.firstButton + 3;
            if (ours) {
                EXPECT_TRUE(inside(box, kPlayArea))
                    << name << " during " << s.come << " " << describe(box);
                boxes.push_back({name, box});
            } else {
                // The other dish's buttons must be off the screen entirely, or a touch could
                // choose a category that does not belong to this dish.
                EXPECT_FALSE(overlaps(box, kScreen)) << name << " is in reach during " << s.come;
            }
        }
        for (const char* other : {"tickBtn1", "rect"})
            boxes.push_back({other, worldBox(o.node(other))});
        Rect grid = worldBox(o.node("grid"));
        EXPECT_TRUE(inside(grid, kPlayArea)) << "grid " << describe(grid);
        boxes.push_back({"grid", grid});
        // Starting the second index at i + 1 compares each pair once and never a box with itself,
        // which would overlap.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlaps(boxes[i].second, boxes[j].second))
                    << boxes[i].first << " and " << boxes[j].first << " overlap during " << s.come;
        // The dish is left out of the boxes above because, unlike them, it has to overlap the drop
        // zone.
        Node* dish = o.node(s.dish);
        EXPECT_TRUE(shown(dish)) << s.dish;
        EXPECT_TRUE(overlaps(worldBox(dish), worldBox(o.node("rect"))))
            << s.dish << " is not under the drop zone";
        EXPECT_TRUE(worldBox(o.node("rect")).containsPoint(o.node("handP")->getPosition()))
            << "decorations fly to the drop marker, which lies outside the drop zone";
        // a released preview goes back to (150, 300): there it must not count as dropped
        Node* preview = o.node("selecItem");
        // The position is remembered because the preview is moved by hand below, and the same
        // opened scene is used for the next stage.
        Vec2 held = preview->getPosition();
        // The box depends on the position, so the preview has to be moved before its box is read.
        // Its full size counts: a large preview can touch the zone even when (150, 300) itself
        // lies outside.
        preview->setPosition({150, 300});
        EXPECT_FALSE(overlaps(worldBox(preview), worldBox(o.node("rect"))))
            << "a released decoration lands on the dish";
        preview->setPosition(held);
    }
}

TEST_F(KitchenResources, TheDishesAreAwayWhileCooking) {
    Opened o = open(kScene);
    // The opening frame and the first and last pick of each recipe: 70 and 1200 for the cake, 3020
    // and 3580 for the soup.
    for (int frame : {0, 70, 1200, 3020, 3580})
        for (const char* dish : {"palateCake", "soup"}) {
            o.at(frame);
            // Overlap is tested instead of visibility, so a dish that is merely hidden while still
            // on the screen fails as well.
            EXPECT_FALSE(overlaps(worldBox(o.node(dish)), kScreen))
                << dish << " is seen on frame " << frame;
        }
}

struct Folder {
    int index;
    // Null leaves the folder without an outside reference, so its pictures are compared with one
    // another alone.
    const char* sameSizeAs;  // the picture the folder's pictures replace, or null
};

// Folders 0 and 3 replace a picture already in the scene, the icing and the soup, so their size is
// tied to that picture as well.
const Folder kFolders[] = {{0, "kitchen/cakeIcing.png"}, {1, nullptr}, {2, nullptr},
                           {3, "kitchen/soup.png"},      {4, nullptr}, {5, nullptr}};

TEST_F(KitchenResources, PicturesOfAFolderShareOneSizeAndThumbnailsFitTheirSlots) {
    for (const Folder& f : kFolders) {
        std::string folder = "deco/item_" + std::to_string(f.index) + "/";
        // Picture 1 sets the size for its folder. It is decoded before the loop so that the base
        // picture and the other five are measured against the same reference.
        Picture first = decodePicture(files, folder + "1.png");
        ASSERT_TRUE(first.ok) << first.error;
        if (f.sameSizeAs) {
            Picture base = decodePicture(files, f.sameSizeAs);
            ASSERT_TRUE(base.ok) << base.error;
            EXPECT_EQ(first.image.width, base.image.width) << folder << " and " << f.sameSizeAs;
            EXPECT_EQ(first.image.height, base.image.height) << folder << " and " << f.sameSizeAs;
        }
        // Starts at 1 although that picture is the reference. Its size comparison is trivially
        // true, but its thumbnail still has to be checked.
        for (int n = 1; n <= 6; ++n) {
            Picture full = decodePicture(files, folder + std::to_string(n) + ".png");
            Picture small = decodePicture(files, folder + "small/" + std::to_string(n) + ".png");
            // Decoding must have succeeded before sizes are read. A failure stops the test with
            // the decoder's own message instead of a misleading size mismatch.
            ASSERT_TRUE(full.ok) << full.error;
            ASSERT_TRUE(small.ok) << small.error;
            EXPECT_EQ(full.image.width, first.image.width) << folder << n;
            EXPECT_EQ(full.image.height, first.image.height) << folder << n;
            // the slots of a column lie 107 units apart in the panel
            EXPECT_LE(small.image.width, 100) << folder << "small/" << n;
            EXPECT_LE(small.image.height, 100) << folder << "small/" << n;
        }
    }
}

}  // namespace
}  // namespace engine::test
