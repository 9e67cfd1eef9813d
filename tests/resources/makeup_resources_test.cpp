// Contract tests of the hair and make-up activity's pack: "makeUp.csb" and its two characters,
// the decoration folders, the lipsticks, the particles and the sounds. Beyond the names the game
// looks up, they check what the game relies on without naming it: the tools rest where the game
// sends them back to and hold still on the frames it pauses on, the scissors reach the locks the
// game cuts away when it cuts them, the face pictures of a folder all fit the one sprite they are
// swapped onto, the colour layers cover the hair they replace, the timeline leaves alone what the
// game changes, and the loops close on themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/particle_system.h"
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

using MakeUpResources = PackTest;

// The part of the 960 by 640 screen that things to be tapped or dragged must fit into whole. The
// checks pair it with inside(), while "is any of it visible" is asked with overlaps() against the
// full screen.
const Rect kPlayArea(0, 0, 860, 544);
// Path prefixes from the root of "makeUp.csb" down through the characters' bones. They end in a
// slash so that a child's path can be appended directly, as in kFace + "lensBone/lens".
const std::string kFace = "char2/centreBone/bodyBone/neckBone/faceBone/";
const std::string kHand = "char1/centreBone/rightArmBone/rightArmBone1/rightHandBone/";

// Points on the edge count as inside, since all four comparisons include equality.
bool contains(const Rect& r, Vec2 p) {
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

// Valid categories are 0 to 3. The result ends in a slash so that callers add the rest: folder(2)
// + "small/5.png" gives "makeUp/item_2/small/5.png".
std::string folder(int category) {
    return "makeUp/item_" + std::to_string(category) + "/";
}

// --- Names the game looks up -----------------------------------------------------------------

std::vector<SceneContract> contracts() {
    // Node paths here start at the root of "makeUp.csb". A child is listed by its full path
    // because the same last name can occur twice: "blushOn" is the tool, kFace + "blushOn" the
    // layer on the face.
    SceneContract scene;
    scene.file = "makeUp.csb";
    scene.nodes = {"comb",
                   "shower",
                   "shower/showerParticle",
                   "scissor",
                   "brush",
                   "hairFall",
                   "starParticle",
                   "shineStar",
                   "dummyHead",
                   "book",
                   "book/page1",
                   "book/page2",
                   "book/tick1",
                   "book/tick2",
                   "bookBtn",
                   "bar",
                   "bar/bar1",
                   "blushOn",
                   "eyeMakeUp",
                   "lipStick",
                   "rect",
                   "rect2",
                   "rect3",
                   "rect4",
                   "handP0",
                   "handP1",
                   "handP2",
                   "handP3",
                   "grid",
                   "grid/up",
                   "grid/down",
                   "btn1",
                   "btn2",
                   "btn3",
                   "btn4",
                   "char1",
                   "char2",
                   kHand + "tool1",
                   kHand + "tool2",
                   kFace + "hairBone3/hairComb1",
                   kFace + "hairBone1/hairComb2",
                   kFace + "hairBackBone/hairComb3",
                   kFace + "hairBone2/hairCut1",
                   kFace + "hairBone3/hairCut2",
                   kFace + "hairColorBone1/hairColor1",
                   kFace + "hairColorBone1/hairColor2",
                   kFace + "hairColorBone2/hairColor3",
                   kFace + "hairColorBone2/hairColor4",
                   kFace + "blushOn",
                   kFace + "eyeShade",
                   kFace + "lipsBone/lipStick",
                   kFace + "lensBone/lens"};
    // These are lookup keys and have to match the names stored in the scene file letter for
    // letter, "hanPointing" and "bruhsAni" included.
    scene.animations = {"combAni",   "showerAni",   "scissorAni",     "scissorMove",
                        "bookAni",   "hanPointing", "bookGo",         "combAni1",
                        "colorCome", "bruhsAni",    "makeUpBtnsCome", "blink"};
    // Frame 0 is where the layout tests pose the scene; the other five are the pick-up frames of
    // kPickUps. A frame changed in one list has to change in the other.
    scene.frames = {0, 20, 70, 120, 590, 1310};
    // The kind matters as well as the name: later tests cast the four particle nodes to
    // ParticleSystem, and "lipStick" and the four face targets to Sprite to read their pictures.
    scene.types = {{"shower/showerParticle", "particle"},
                   {"hairFall", "particle"},
                   {"starParticle", "particle"},
                   {"shineStar", "particle"},
                   {"bar/bar1", "sprite"},
                   {"blushOn", "sprite"},
                   {"eyeMakeUp", "sprite"},
                   {"lipStick", "sprite"},
                   {kFace + "blushOn", "sprite"},
                   {kFace + "eyeShade", "sprite"},
                   {kFace + "lipsBone/lipStick", "sprite"},
                   {kFace + "lensBone/lens", "sprite"}};
    // The character files are also checked on their own, because each has its own animations.
    // Their paths start at the character's root, so the stylist's tools have the path of kHand
    // without the leading "char1/", and the girl's face that of kFace without "char2/".
    SceneContract stylist;
    stylist.file = "level1_Char1.csb";
    stylist.nodes = {"centreBone/rightArmBone/rightArmBone1/rightHandBone/tool1",
                     "centreBone/rightArmBone/rightArmBone1/rightHandBone/tool2"};
    stylist.animations = {"ani1", "breathing"};
    SceneContract girl;
    girl.file = "level1_Char2.csb";
    girl.nodes = {"centreBone/bodyBone/neckBone/faceBone"};
    girl.animations = {"ani1", "breathing"};
    return {scene, stylist, girl};
}

TEST_F(MakeUpResources, EveryNodeAnimationAndFrameTheActivityNamesIsThere) {
    expectContractsHold(contracts());
}

TEST_F(MakeUpResources, EveryPictureSoundAndParticleFileTheActivityNamesResolves) {
    std::vector<std::string> names = {"sounds/makeUp/combing.mp3",
                                      "sounds/makeUp/spray.mp3",
                                      "sounds/makeUp/scissor.mp3",
                                      "sounds/makeUp/colour-rubing.mp3",
                                      "sounds/makeUp/rubbing-sound.mp3",
                                      "sounds/makeUp/pencil-rub.mp3",
                                      "sounds/makeUp/speaking/start.mp3",
                                      "sounds/makeUp/speaking/comb.mp3",
                                      "sounds/makeUp/speaking/shower.mp3",
                                      "sounds/makeUp/speaking/scissor.mp3",
                                      "sounds/makeUp/speaking/book.mp3",
                                      "sounds/makeUp/speaking/colorBrush.mp3",
                                      "sounds/selection.mp3",
                                      "sounds/completion.mp3",
                                      "star-particles-2.mp3",
                                      "particles/moveParticle.plist",
                                      "hand-XS.png"};
    // Two runs of nine files with different first numbers: these go from 1 to 9, the expressions
    // below from 0 to 8.
    for (int k = 1; k <= 9; ++k)
        names.push_back("sounds/dressUp/speaking/" + std::to_string(k) + ".mp3");
    for (int k = 0; k <= 8; ++k)
        names.push_back("sounds/expressions/" + std::to_string(k) + ".mp3");
    // Each number stands for nine files: a full picture and a thumbnail in each of the four
    // folders, plus one lipstick tube. Twelve numbers therefore add 12 x 9 = 108 names.
    for (int k = 1; k <= 12; ++k) {
        for (int c = 0; c < 4; ++c) {
            names.push_back(folder(c) + std::to_string(k) + ".png");
            names.push_back(folder(c) + "small/" + std::to_string(k) + ".png");
        }
        names.push_back("makeUp/lipstick/" + std::to_string(k) + ".png");
    }
    // The names are gathered first and checked in one call, so one failure message covers the
    // whole list.
    ResourceCheck check = checkResourcesResolve(files, names);
    EXPECT_TRUE(check.ok()) << check.message();
}

// --- Tools at rest -----------------------------------------------------------------------------

struct PickUp {
    // Path from the scene root. The comb has two rows, since it is picked up at frame 20 and again
    // at frame 590 and goes back to the same place both times.
    const char* tool;
    int frame;  // the frame the game pauses on when the tool is picked up
    Vec2 rest;  // where the game sends it back to
    // The looping animation that draws attention to the tool; its frame range must contain the
    // frame above.
    const char* hint;
};

const PickUp kPickUps[] = {
    {"comb", 20, {208.39f, 54.86f}, "combAni"},
    {"shower", 70, {309.94f, 132.55f}, "showerAni"},
    {"scissor", 120, {151.07f, 135.63f}, "scissorAni"},
    {"comb", 590, {208.39f, 54.86f}, "combAni1"},
    {"brush", 1310, {59.59f, 154.8f}, "bruhsAni"},
};

// Poses the scene at each pick-up frame and compares the tool with the place it is later sent back
// to. A difference would show as the tool settling somewhere other than where it was lifted from.
TEST_F(MakeUpResources, EachPickUpFrameShowsItsToolStillAtItsRestPlace) {
    Opened o = open("makeUp.csb");
    for (const PickUp& p : kPickUps) {
        o.at(p.frame);
        Node* tool = o.node(p.tool);
        ASSERT_NE(tool, nullptr) << p.tool;
        EXPECT_TRUE(shown(tool)) << p.tool << " at " << p.frame;
        // Half a unit of slack absorbs rounding in the scene file: the comb's x may lie between
        // 207.89 and 208.89.
        EXPECT_NEAR(tool->getPositionX(), p.rest.x, 0.5f) << p.tool << " at " << p.frame;
        EXPECT_NEAR(tool->getPositionY(), p.rest.y, 0.5f) << p.tool << " at " << p.frame;
        // The table stores no angle, so upright is taken as the rest pose. The raw value is
        // compared, which means a tool keyed to a full turn of 360 would fail although it looks
        // the same.
        EXPECT_NEAR(tool->getRotation(), 0.f, 0.5f) << p.tool << " at " << p.frame;
        // Tests the whole picture, not just its position: a tool can rest at the right point and
        // still stick out of the area.
        EXPECT_TRUE(inside(worldBox(tool), kPlayArea)) << p.tool << " " << describe(worldBox(tool));
    }
}

// While a hint plays, the tool may wiggle but must stay where the child expects to grab it. Each
// row of kPickUps is checked against its own hint, so the comb is followed through both "combAni"
// and "combAni1".
TEST_F(MakeUpResources, HintAnimationsStayAroundTheirToolsRestPlace) {
    Opened o = open("makeUp.csb");
    for (const PickUp& p : kPickUps) {
        const AnimationInfo* info = o.timeline->getAnimationInfo(p.hint);
        ASSERT_NE(info, nullptr) << p.hint;
        // Both ends of the range count, so a pick-up frame may be the hint's first or last one.
        EXPECT_GE(p.frame, info->startFrame) << p.hint << " should hold the pick-up frame";
        EXPECT_LE(p.frame, info->endFrame) << p.hint << " should hold the pick-up frame";
        // Every second frame is enough to follow a smooth wiggle. Counting starts at startFrame,
        // so the last frame is among those looked at when the range has an even length.
        for (int f = info->startFrame; f <= info->endFrame; f += 2) {
            o.at(f);
            Node* tool = o.node(p.tool);
            float dx = tool->getPositionX() - p.rest.x, dy = tool->getPositionY() - p.rest.y;
            // A straight-line distance, not a limit per axis: 12 across and 16 up is exactly 20
            // and passes, 15 and 15 is about 21.2 and fails. Rotation is left free, so a hint may
            // swing the tool on the spot.
            EXPECT_LE(std::sqrt(dx * dx + dy * dy), 20.f) << p.hint << " frame " << f;
        }
    }
}

TEST_F(MakeUpResources, TheScissorsReachEachLockWhenTheGameCutsItAway) {
    // The cut plays "scissorMove" and hides the first lock 2.333 s later, the second 1.333 s
    // after that; the scissors are not sent back, so the animation brings them home.
    Opened o = open("makeUp.csb");
    const AnimationInfo* info = o.timeline->getAnimationInfo("scissorMove");
    ASSERT_NE(info, nullptr);
    struct Snip {
        const char* lock;
        // Counted from the start of "scissorMove" for both locks, so the second value is the sum
        // of the two waits, 2.333 + 1.333, rounded up.
        double seconds;
    };
    for (const Snip& s : {Snip{"hairBone2/hairCut1", 2.333}, Snip{"hairBone3/hairCut2", 3.667}}) {
        // Turns seconds into a frame and steps back one, to look at the pose just before the lock
        // disappears. At 60 frames a second, 2.333 s gives 139.98, cut to 139, so the scene is
        // posed 138 frames after the start.
        o.at(info->startFrame + int(s.seconds * o.timeline->getFps()) - 1);
        // The scissors hang under the scene root and the locks deep in the girl's bones, so their
        // boxes can be compared only once both are in world space.
        Rect blades = worldBox(o.node("scissor")), lock = worldBox(o.node(kFace + s.lock));
        EXPECT_TRUE(overlaps(blades, lock))
            << s.lock << " " << describe(lock) << ", scissors " << describe(blades);
    }
    // The same upper limit as the "scissorMove" row of kTimings; keep the two in step.
    EXPECT_LE((info->endFrame - info->startFrame) / o.timeline->getFps(), 5.3);
    o.at(info->endFrame);
    // The scissors' rest place from kPickUps, repeated here. If that row moves, these two values
    // must move with it, or the next pick-up starts from a different spot.
    EXPECT_NEAR(o.node("scissor")->getPositionX(), 151.07f, 0.5f);
    EXPECT_NEAR(o.node("scissor")->getPositionY(), 135.63f, 0.5f);
}

// One moment and one expectation about one node. Rows come in pairs or more for the same node, so
// that both its absence and its presence are pinned down.
struct Seen {
    int frame;
    const char* node;
    bool seen;  // shown and at least partly on the screen
};

// What the child sees at the moments the game reaches: the book and its button only from the
// book step until the book goes, the brush only once the colour comes, the category buttons
// only after the hair, a cut lock only while it falls.
const Seen kSeen[] = {
    {20, "bookBtn", false},    {450, "bookBtn", true},   {590, "bookBtn", false},
    {20, "book", false},       {500, "book", true},      {500, "book/page1", true},
    {500, "book/page2", true}, {590, "book", false},     {20, "brush", false},
    {590, "brush", false},     {1310, "brush", true},    {1470, "brush", true},
    {1310, "btn1", false},     {1470, "btn1", true},     {1470, "btn4", true},
    {120, "cutLock1", false},  {300, "cutLock1", true},  {380, "cutLock2", true},
    {420, "cutLock2", false},  {590, "cutLock1", false}, {20, "comb", true},
    {1470, "comb", true},      {1310, "scissor", true},  {1310, "shower", true},
};

TEST_F(MakeUpResources, EachThingIsSeenOnlyWhileItsStepIsOn) {
    Opened o = open("makeUp.csb");
    // The full screen rather than kPlayArea, because a node that merely peeks in at the edge is
    // already visible to the child.
    const Rect screen(0, 0, 960, 640);
    for (const Seen& s : kSeen) {
        o.at(s.frame);
        Node* n = o.node(s.node);
        ASSERT_NE(n, nullptr) << s.node;
        // A node counts as unseen in either of two ways, hidden or placed off the screen, so the
        // scene file may use whichever suits it.
        bool seen = shown(n) && overlaps(worldBox(n), screen);
        EXPECT_EQ(seen, s.seen) << s.node << " at frame " << s.frame << " "
                                << describe(worldBox(n));
    }
    // The loop above leaves the scene at the frame of the last row, 1310, so it has to be posed
    // again at a frame where the book is open.
    o.at(500);
    Rect page1 = worldBox(o.node("book/page1")), page2 = worldBox(o.node("book/page2"));
    EXPECT_FALSE(overlaps(page1, page2)) << "the two colour pages must be told apart by a tap";
    EXPECT_TRUE(inside(page1, kPlayArea) && inside(page2, kPlayArea))
        << describe(page1) << " " << describe(page2);
}

// --- Timing and loops ----------------------------------------------------------------------------

struct Timing {
    const char* file;
    const char* animation;
    // Both limits are inclusive. The upper one is the time the game leaves before its next step,
    // the lower one catches an animation too short to be noticed.
    double atLeast, atMost;  // seconds
    bool loops;              // played looping: its last frame looks like its first
};

// The idle loop starts the stylist's "ani1" with the girl's "breathing" and 3.333 s later the
// girl's "ani1" with the stylist's "breathing", then waits 2.333 s and 1.0 s; "bookGo" has the
// 0.1 s to 1.0 s before the comb's hint; "colorCome" the 1.0 s before the brush's.
const Timing kTimings[] = {
    {"makeUp.csb", "combAni", 0.3, 3.0, true},
    {"makeUp.csb", "showerAni", 0.3, 3.0, true},
    {"makeUp.csb", "scissorAni", 0.3, 3.0, true},
    {"makeUp.csb", "scissorMove", 3.7, 5.3, false},
    {"makeUp.csb", "bookAni", 0.3, 3.0, true},
    {"makeUp.csb", "hanPointing", 0.5, 3.0, true},
    {"makeUp.csb", "bookGo", 0.2, 1.0, false},
    {"makeUp.csb", "combAni1", 0.3, 3.0, true},
    {"makeUp.csb", "colorCome", 0.3, 1.0, false},
    {"makeUp.csb", "bruhsAni", 0.3, 3.0, true},
    {"makeUp.csb", "makeUpBtnsCome", 0.3, 1.5, false},
    {"makeUp.csb", "blink", 0.5, 3.0, true},
    {"level1_Char1.csb", "ani1", 1.0, 3.333, false},
    {"level1_Char1.csb", "breathing", 1.0, 3.333, false},
    {"level1_Char2.csb", "ani1", 1.0, 3.333, false},
    {"level1_Char2.csb", "breathing", 1.0, 3.333, false},
};

// Checks each row of kTimings for length, for visible movement and, if it loops, for a smooth
// join.
TEST_F(MakeUpResources, AnimationsLastAsLongAsTheGameGivesThemAndLoopsClose) {
    for (const Timing& t : kTimings) {
        // Opened afresh for each row, so no pose left by one animation can influence the next.
        Opened o = open(t.file);
        const AnimationInfo* info = o.timeline->getAnimationInfo(t.animation);
        ASSERT_NE(info, nullptr) << t.file << " " << t.animation;
        // The length is the distance between the two frames, not the number of frames: 0 to 60 at
        // 60 frames a second is 1 s.
        double seconds = (info->endFrame - info->startFrame) / o.timeline->getFps();
        EXPECT_GE(seconds, t.atLeast) << t.file << " " << t.animation;
        EXPECT_LE(seconds, t.atMost) << t.file << " " << t.animation;
        // The length comes from the frame range alone, so an animation with a right range but
        // nothing keyed in it would pass without this check.
        EXPECT_GT(distinctLooks(o, t.animation), 1)
            << t.file << " " << t.animation << " moves nothing";
        // One-shot animations are exempt, since some are meant to end elsewhere: "makeUpBtnsCome"
        // starts with the buttons away and ends with them in place.
        if (t.loops) {
            // Passing the same name twice asks whether the animation's end joins its own start.
            EXPECT_TRUE(joinsWithoutJump(o, t.animation, t.animation))
                << t.file << " " << t.animation << " jumps when it loops";
        }
    }
}

// Gives each node a state the scene file did not, runs through the animations, and expects that
// state to be untouched.
TEST_F(MakeUpResources, TheTimelineLeavesAloneWhatTheGameChanges) {
    // The game fades the hair layers and face targets, shows the bar, the grid, the check marks,
    // the make-up tools and the hands while the scene timeline plays and pauses: no frame may
    // reset them.
    Opened o = open("makeUp.csb");
    // Of the similar nodes, such as the colour layers and the hands, the list takes a sample. The
    // tools "blushOn" and "lipStick" and the face layers of the same name are separate nodes, and
    // both are listed.
    const std::vector<std::string> owned = {kFace + "hairBone3/hairComb1",
                                            kFace + "hairBone1/hairComb2",
                                            kFace + "hairBackBone/hairComb3",
                                            kFace + "hairBone2/hairCut1",
                                            kFace + "hairBone3/hairCut2",
                                            kFace + "hairColorBone1/hairColor1",
                                            kFace + "hairColorBone2/hairColor4",
                                            kFace + "blushOn",
                                            kFace + "eyeShade",
                                            kFace + "lipsBone/lipStick",
                                            kFace + "lensBone/lens",
                                            "bar",
                                            "grid",
                                            "book/tick1",
                                            "book/tick2",
                                            "blushOn",
                                            "eyeMakeUp",
                                            "lipStick",
                                            "handP0",
                                            "handP3",
                                            kHand + "tool1",
                                            kHand + "tool2"};
    for (const std::string& path : owned) {
        Node* n = o.node(path);
        ASSERT_NE(n, nullptr) << path;
        // Flipping, rather than setting a fixed value, makes sure the state differs from the built
        // one. Otherwise a timeline that writes the built value back would go unnoticed.
        n->setVisible(!n->isVisible());
        // An in-between value, so that a key writing fully clear or fully opaque shows up as a
        // change.
        n->setOpacity(77);
    }
    // Taken after the loop above has changed every node, since the visibility to expect depends on
    // what the scene file had.
    std::vector<std::pair<bool, int>> before;
    for (const std::string& path : owned)
        before.push_back({o.node(path)->isVisible(), o.node(path)->getOpacity()});
    // Goes through the timeline's own list of names, so an animation added to the file later is
    // covered without editing this test.
    for (const std::string& a : o.timeline->getAnimationNames()) {
        const AnimationInfo* info = o.timeline->getAnimationInfo(a);
        // First, middle and last frame of each animation. The middle is an integer division: 20
        // and 45 give 32.
        for (int f : {info->startFrame, (info->startFrame + info->endFrame) / 2, info->endFrame}) {
            o.at(f);
            // The nodes are not restored between frames, so one that gets reset can be reported
            // again at later frames; the first message points to the animation that did it.
            for (std::size_t i = 0; i < owned.size(); ++i) {
                Node* n = o.node(owned[i]);
                EXPECT_EQ(n->isVisible(), before[i].first)
                    << owned[i] << " at frame " << f << " of " << a;
                EXPECT_EQ(n->getOpacity(), before[i].second)
                    << owned[i] << " at frame " << f << " of " << a;
            }
        }
    }
}

// --- Layout ----------------------------------------------------------------------------------

TEST_F(MakeUpResources, TheHeadAndFaceAreasAreWhereTheGirlsHeadAndFaceAre) {
    Opened o = open("makeUp.csb");
    o.at(0);
    Rect head = worldBox(o.node("dummyHead"));
    EXPECT_TRUE(contains(head, {469, 448}))
        << "the hint hand's spot should lie on her head " << describe(head);
    EXPECT_TRUE(inside(head, kPlayArea)) << describe(head);
    // Ties the area to the drawn girl: if she were moved in the scene without "dummyHead", the
    // fixed spot above could still pass, but this would not.
    EXPECT_TRUE(overlaps(head, worldBox(o.node(kFace + "hairBone1/hairComb2"))));
    // The two paths have different starting points: rect is looked up from the scene root, target
    // below kFace.
    struct Area {
        const char* rect;
        const char* target;
    };
    // The order is that of the folders, 0 to 3, and of the targets list in the picture test below:
    // cheeks, eyes, lips, lenses.
    for (const Area& a : {Area{"rect", "blushOn"}, Area{"rect2", "eyeShade"},
                          Area{"rect3", "lipsBone/lipStick"}, Area{"rect4", "lensBone/lens"}}) {
        Rect area = worldBox(o.node(a.rect)), target = worldBox(o.node(kFace + a.target));
        // An area without width or height could lie neatly on the head and still give a touch
        // nothing to land on.
        EXPECT_GT(area.size.width * area.size.height, 0.f) << a.rect;
        EXPECT_TRUE(inside(area, head))
            << a.rect << " " << describe(area) << " should be on the head " << describe(head);
        // Overlap is enough here: an area may be larger than its target, to be easier to hit, or
        // cover just part of it.
        EXPECT_TRUE(overlaps(area, target))
            << a.rect << " " << describe(area) << " misses " << a.target << " " << describe(target);
    }
}

TEST_F(MakeUpResources, EveryFacePictureOfAFolderFitsTheSpriteItIsSwappedOnto) {
    // The game gives the face target the chosen picture without moving it, so all twelve must
    // have the size of the one the scene file places; the lipstick tubes share the tool sprite.
    struct Family {
        // Path of the picture the scene file itself puts on the sprite; its size is the reference
        // for the family.
        std::string first;
        // Start of the paths of the twelve replacements; the number and ".png" are added to it.
        std::string prefix;
    };
    Opened o = open("makeUp.csb");
    std::vector<Family> families;
    const char* targets[] = {"blushOn", "eyeShade", "lipsBone/lipStick", "lensBone/lens"};
    // Position c in targets must belong to folder c, or a target would be measured against another
    // category's pictures.
    for (int c = 0; c < 4; ++c)
        families.push_back(
            {dynamic_cast<Sprite*>(o.node(kFace + targets[c]))->getPicturePath(), folder(c)});
    // The reference is the tool at the scene root, not the lips layer, which the loop above has
    // already paired with folder 2.
    families.push_back(
        {dynamic_cast<Sprite*>(o.node("lipStick"))->getPicturePath(), "makeUp/lipstick/"});
    for (const Family& f : families) {
        Picture first = decodePicture(files, f.first);
        // Without a decoded reference there is no size to compare with, so the test stops here
        // instead of reporting twelve misleading mismatches.
        ASSERT_TRUE(first.ok) << first.error;
        for (int k = 1; k <= 12; ++k) {
            Picture p = decodePicture(files, f.prefix + std::to_string(k) + ".png");
            ASSERT_TRUE(p.ok) << p.error;
            // Compared exactly, without slack: even a few pixels would shift the make-up on the
            // face when the picture is swapped.
            EXPECT_EQ(p.image.width, first.image.width) << f.prefix << k;
            EXPECT_EQ(p.image.height, first.image.height) << f.prefix << k;
        }
    }
}

TEST_F(MakeUpResources, TheGridShowsItsThumbnailsApartInsideThePlayArea) {
    Opened o = open("makeUp.csb");
    Node* grid = o.node("grid");
    // The game shows the grid when it is needed, so the test does the same before measuring it.
    grid->setVisible(true);
    Rect box = worldBox(grid);
    EXPECT_TRUE(inside(box, kPlayArea)) << describe(box);
    // Slots at y 329, 206 and 84 of the grid: a thumbnail taller than the 122 between them
    // would overlap its neighbour; the arrows must sit clear of the slots.
    const float slots[] = {329, 206, 84};
    for (int c = 0; c < 4; ++c)
        for (int k = 1; k <= 12; ++k) {
            Picture p = decodePicture(files, folder(c) + "small/" + std::to_string(k) + ".png");
            ASSERT_TRUE(p.ok) << p.error;
            // The slots are 123 and 122 apart. Two thumbnails of 120 centred on neighbouring slots
            // reach 60 each towards the other, which leaves at least 2 between them.
            EXPECT_LE(p.image.height, 120) << c << "/" << k;
            // A thumbnail may be wider than the grid's box by 10 in total, which is 5 on each side
            // when it is centred.
            EXPECT_LE(p.image.width, int(box.size.width) + 10) << c << "/" << k;
        }
    for (const char* arrow : {"up", "down"}) {
        Node* a = o.node(std::string("grid/") + arrow);
        // Measured in the grid's own space, because the slot heights are given there. The play
        // area check below needs the world box instead.
        Rect r = a->getBoundingBox();
        // Each slot is taken as an 80 by 80 square around its y: for 206 it runs from 166 to 246,
        // and from 5 to 85 across.
        for (float y : slots)
            EXPECT_FALSE(overlaps(r, Rect(5, y - 40, 80, 80)))
                << arrow << " over the slot at " << y;
        EXPECT_TRUE(inside(worldBox(a), kPlayArea)) << arrow;
    }
}

TEST_F(MakeUpResources, CategoryButtonsComeIntoThePlayAreaOnlyAfterTheHair) {
    Opened o = open("makeUp.csb");
    const AnimationInfo* come = o.timeline->getAnimationInfo("makeUpBtnsCome");
    ASSERT_NE(come, nullptr);
    // The opening frame and the pick-up frames of the second combing and the brush, all of them
    // before the buttons' turn.
    for (int f : {0, 590, 1310}) {
        o.at(f);
        for (int n = 1; n <= 4; ++n) {
            Rect r = worldBox(o.node("btn" + std::to_string(n)));
            // Tested against the whole screen, so a button waiting for its turn may not show even
            // an edge.
            EXPECT_FALSE(overlaps(r, Rect(0, 0, 960, 640)))
                << "btn" << n << " reachable at frame " << f;
        }
    }
    // Where the buttons stay once they have come in, and so where they are tapped.
    o.at(come->endFrame);
    std::vector<Rect> boxes;
    for (int n = 1; n <= 4; ++n) {
        Rect r = worldBox(o.node("btn" + std::to_string(n)));
        EXPECT_TRUE(inside(r, kPlayArea)) << "btn" << n << " " << describe(r);
        // Each button is compared with those before it and added afterwards, so none meets itself
        // and the four give 1 + 2 + 3 = 6 pairs.
        for (const Rect& other : boxes)
            EXPECT_FALSE(overlaps(r, other)) << "btn" << n << " overlaps another";
        boxes.push_back(r);
    }
}

TEST_F(MakeUpResources, TheColourLayersCoverTheHairTheyReplace) {
    Opened o = open("makeUp.csb");
    o.at(0);
    // One layer from each of the two colour bones. Each has to cover both pieces of hair by
    // itself, which makes four combinations, since hair left uncovered would keep its old colour
    // beside the new one.
    for (const char* layer : {"hairColorBone1/hairColor1", "hairColorBone2/hairColor3"})
        for (const char* hair : {"hairBone1/hairComb2", "hairBackBone/hairComb3"}) {
            Rect c = worldBox(o.node(kFace + layer)), h = worldBox(o.node(kFace + hair));
            // The hair goes first, as the inner box, and the colour layer second; swapped, the
            // check would ask for the opposite.
            EXPECT_TRUE(inside(h, c, 4.f))
                << layer << " " << describe(c) << " should cover " << hair << " " << describe(h);
        }
}

TEST_F(MakeUpResources, ToolParticlesRunUntilStoppedAndTheShineBurstsOnce) {
    Opened o = open("makeUp.csb");
    struct Emitter {
        const char* path;
        // True for an emitter that runs until the game stops it, false for a burst that ends by
        // itself.
        bool forever;
    };
    for (const Emitter& e : {Emitter{"shower/showerParticle", true}, Emitter{"hairFall", true},
                             Emitter{"starParticle", true}, Emitter{"shineStar", false}}) {
        // The cast gives null both for a missing node and for one of another kind, so the path is
        // passed along to name the emitter in the message.
        expectEmitter(dynamic_cast<ParticleSystem*>(o.node(e.path)), e.path, e.forever, files);
    }
}

}  // namespace
}  // namespace engine::test
