// Contract tests of the garden activity's pack: the play buttons, the players, the picture
// book and its pencils, the garden tools, the flowers and the vase. Beyond the names the game
// looks up, they check what it relies on without naming it: the poses of the frames it pauses
// on, that animations fit the time it waits for them, that its loops close, that the colour
// layers are left to the game, and that the things it hit-tests lie where its hint spots and
// rest places say.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

using GardenResources = PackTest;

// Bounds for the placement checks below: x runs from 0 to 860 and y from 0 to 544. Tests use
// inside() where the whole box must fit and overlaps(), through onStage(), where any part reaching
// in counts.
const Rect kPlayArea(0, 0, 860, 544);
const char* const kScene = "level3.csb";

// --- Helpers -------------------------------------------------------------------------------------

/// The activity: the scene with each nested file's own timeline running on its node, as the
/// game runs them.
struct Garden {
    Opened scene = open(kScene);
    // Raw pointers in the order of nestedFiles. A nested node that isn't found adds no entry, so
    // an index here matches its table row only while the nodes before it exist.
    std::vector<Timeline*> inner;

    Garden() {
        // The row for btns has to stay first: WhatTheChildSeesStaysInThePlayArea reaches the
        // button panel's timeline as inner[0]. The left column is a node path in the scene, the
        // right one the file whose timeline runs on that node.
        const std::pair<const char*, const char*> nestedFiles[] = {
            {"btns", "level3_Btns.csb"},           {"charPlay1", "level3_CharPaly1.csb"},
            {"charPlay2", "level3_CharPaly2.csb"}, {"charPlay3", "level3_CharPaly3.csb"},
            {"char1", "level3_Char1.csb"},         {"char2", "level3_Char2.csb"}};
        for (const auto& [path, file] : nestedFiles) {
            Node* n = scene.node(path);
            // A missing node is passed over so that building a Garden doesn't stop on it. All six
            // paths are also listed in contracts(), where the name test reports the gap.
            if (!n) continue;
            Timeline* t = SceneFile::loadTimeline(file);
            n->runAction(t);
            inner.push_back(t);
        }
    }
};

/// A node's bounding box in its parent's space: what the game hit-tests.
Rect box(const Node* n) {
    // Tests compare this box directly with kPlayArea and with boxes from worldBox(), which is
    // meaningful only while the node's parent shares the play area's coordinates. For nodes deeper
    // in the tree use worldBox() instead.
    return n->getBoundingBox();
}

/// A shown node whose box reaches into the play area.
bool onStage(const Node* n) {
    // Mostly used negated, to show that something is gone. A node may pass that check in two ways,
    // by being hidden or by lying wholly outside the play area, so animations are free to slide
    // things out without hiding them.
    return shown(n) && overlaps(worldBox(n), kPlayArea);
}

std::string numbered(const std::string& stem, int i) {
    return stem + std::to_string(i);
}

// --- Names
// -----------------------------------------------------------------------------------------

std::vector<SceneContract> contracts() {
    // Collects what the name test looks for: one contract for the scene, then one for each of the
    // six nested files. A name the game starts to use belongs here, or its loss from the pack goes
    // unnoticed.
    SceneContract scene;
    scene.file = kScene;
    scene.nodes = {"starParticle", "charPlay1",   "charPlay2", "charPlay3", "char1",     "char2",
                   "btns",         "btns/btn1",   "btns/btn2", "btns/btn3", "btns/btn4", "bar",
                   "bar/bar1",     "dummyFlower", "book",      "seed",      "digger",    "shower"};
    // Flowers come in pairs: flr1 is the picture that moves and dummyFlr1 the handle laid over it,
    // whose position is checked in the flower frame test.
    for (int i = 1; i <= 4; ++i) {
        scene.nodes.push_back(numbered("flr", i));
        scene.nodes.push_back(numbered("dummyFlr", i));
    }
    // Each pencil number ties three nodes together: pencil1 is dragged, dummyColor1 is the spot it
    // must reach and book/color1 is the layer that gains opacity. The layer is also required to be
    // a sprite.
    for (int i = 1; i <= 6; ++i) {
        scene.nodes.push_back(numbered("pencil", i));
        scene.nodes.push_back(numbered("book/color", i));
        scene.nodes.push_back(numbered("dummyColor", i));
        scene.types.push_back({numbered("book/color", i), "sprite"});
    }
    scene.types.push_back({"starParticle", "particle"});
    scene.animations = {
        "musicCome",   "musicGo",     "slideCome",  "slideAni",         "slideDone",
        "bookCome",    "bookGo",      "diggerCome", "diggerAni1",       "diggerAni2",
        "dig1",        "dig2",        "seedCome",   "seedAni1",         "seedAni2",
        "seedDrop1",   "seedDrop2",   "showerCome", "showerAni1",       "showerAni2",
        "showerMove1", "showerMove2", "timeClock",  "zommInFlowerCome", "flowerDone"};
    for (int i = 1; i <= 4; ++i) {
        scene.animations.push_back(numbered("flowerAni", i));
        scene.animations.push_back(numbered("flowerMove", i));
    }
    // Frames the game jumps to by number rather than by animation name: 0 is the start, 300 the
    // bike ride at rest, and the last four are the flower frames. Later tests check the poses
    // found there.
    scene.frames = {0, 300, 2330, 2430, 2530, 2630};
    std::vector<SceneContract> all = {scene};
    // The braces fill the contract in the order file, nodes, animations, frames, types. An empty
    // list means nothing of that kind is asked of the file.
    all.push_back({"level3_Btns.csb",
                   {"btn1", "btn2", "btn3", "btn4"},
                   {"btnCome", "btnAni1", "btnAni2", "btnAni3", "btnAni4"},
                   {20, 50},
                   {}});
    // The stem has to match the pack's own spelling: for i = 1 it gives "level3_CharPaly1.csb",
    // the name the Garden constructor loads as well.
    for (int i = 1; i <= 3; ++i)
        all.push_back(
            {numbered("level3_CharPaly", i) + ".csb", {}, {"play", "breathing"}, {20}, {}});
    for (int i = 1; i <= 2; ++i)
        all.push_back({numbered("level3_Char", i) + ".csb", {}, {"ani1", "breathing"}, {0}, {}});
    return all;
}

TEST_F(GardenResources, EveryNodeAnimationAndFrameTheActivityNamesIsThere) {
    expectContractsHold(contracts());
}

TEST_F(GardenResources, EverySoundParticleAndPictureTheActivityNamesResolves) {
    ResourceCheck check = checkResourcesResolve(
        files, {"sounds/level3/speaking/start.mp3", "sounds/level3/speaking/1.mp3",
                "sounds/level3/speaking/2.mp3", "sounds/level3/speaking/3.mp3",
                "sounds/level3/speaking/when-cycling.mp3", "sounds/party/speaking/hold-it.mp3",
                "sounds/makeUp/pencil-rub.mp3", "sounds/level3/digger.mp3",
                "sounds/level3/seed-pouring.mp3", "sounds/tool/shower.mp3",
                "sounds/tool/clock_timer.mp3", "sounds/completion.mp3", "sounds/selection.mp3",
                "sounds/star-particles-2.mp3", "particles/tinyExp.plist",
                "particles/explosion.plist", "particles/gardenStars.plist", "hand-XS.png"});
    EXPECT_TRUE(check.ok()) << check.message();
}

// --- Timing
// ------------------------------------------------------------------------------------------

// Waits of the game after each animation it plays once; loops just have to be gentle.
const Timing kTimings[] = {
    {"level3_Btns.csb", "btnCome", 0.3, 2.0},
    {"level3_Btns.csb", "btnAni1", 0.5, 4.0},
    {"level3_Btns.csb", "btnAni4", 0.5, 4.0},
    {"level3_CharPaly1.csb", "play", 0.5, 4.0},
    {"level3_CharPaly2.csb", "play", 0.5, 4.0},
    {"level3_CharPaly3.csb", "play", 0.5, 4.0},
    {"level3_CharPaly1.csb", "breathing", 1.0, 6.0},
    {"level3_Char1.csb", "ani1", 1.0, 3.333},
    {"level3_Char2.csb", "ani1", 1.0, 3.333},
    {"level3_Char1.csb", "breathing", 1.0, 2.333},
    {"level3_Char2.csb", "breathing", 1.0, 2.333},
    {kScene, "musicCome", 0.3, 1.0},
    {kScene, "musicGo", 0.3, 1.0},
    {kScene, "slideCome", 0.3, 1.0},
    {kScene, "slideAni", 1.0, 6.0},
    {kScene, "slideDone", 0.3, 1.0},
    {kScene, "bookCome", 0.3, 1.0},
    {kScene, "bookGo", 0.3, 1.0},
    {kScene, "diggerCome", 0.3, 1.0},
    {kScene, "dig1", 2.0, 3.93333},
    {kScene, "dig2", 2.0, 4.5},
    {kScene, "seedCome", 0.3, 1.0},
    {kScene, "seedDrop1", 1.5, 3.333},
    {kScene, "seedDrop2", 1.5, 3.333},
    {kScene, "showerCome", 0.3, 1.0},
    {kScene, "showerMove1", 1.5, 3.333},
    {kScene, "showerMove2", 1.5, 3.333},
    {kScene, "timeClock", 4.0, 7.6666},
    {kScene, "zommInFlowerCome", 0.3, 1.0},
    {kScene, "flowerMove1", 0.3, 1.0},
    {kScene, "flowerMove2", 0.3, 1.0},
    {kScene, "flowerMove3", 0.3, 1.0},
    {kScene, "flowerMove4", 0.3, 1.0},
    {kScene, "flowerDone", 0.5, 1.5},
    {kScene, "diggerAni1", 0.3, 4.0},
    {kScene, "seedAni2", 0.3, 4.0},
    {kScene, "showerAni1", 0.3, 4.0},
    {kScene, "flowerAni1", 0.3, 4.0},
};

TEST_F(GardenResources, AnimationsLastNoLongerThanTheGameWaitsForThem) {
    // The two numbers of a row bound the length from below and above: dig1 must last at least 2.0
    // and at most 3.93333. The lower bound catches an animation cut down to almost nothing, the
    // upper one an animation still moving when the game goes on.
    for (const Timing& t : kTimings) expectLasts(t);
}

TEST_F(GardenResources, EveryAnimationVisiblyMovesSomething) {
    for (const Timing& t : kTimings) {
        // A fresh Garden for each row keeps the pose left by one animation from colouring the
        // count for the next.
        Garden g;
        // Scene rows use the Garden's scene, where the nested timelines are attached; rows for a
        // nested file open that file by itself.
        Opened o = std::string(t.file) == kScene ? g.scene : open(t.file);
        // Stops the test at a missing name, before distinctLooks() has to walk an animation that
        // isn't there.
        ASSERT_NE(o.info(t.animation), nullptr) << t.file << " " << t.animation;
        // More than two means at least three different looks, so an animation that merely flips
        // between a first and a second picture fails.
        EXPECT_GT(distinctLooks(o, t.animation), 2)
            << t.file << " " << t.animation << " barely changes what is seen";
    }
}

// Loops close on themselves; what the game plays right after another starts where it ended.
const Joint kJoints[] = {
    {"level3_Btns.csb", "btnAni1", "btnAni1"},
    {"level3_Btns.csb", "btnAni2", "btnAni2"},
    {"level3_Btns.csb", "btnAni3", "btnAni3"},
    {"level3_Btns.csb", "btnAni4", "btnAni4"},
    {"level3_Btns.csb", "btnCome", "btnAni1"},
    {"level3_CharPaly1.csb", "play", "play"},
    {"level3_CharPaly2.csb", "play", "play"},
    {"level3_CharPaly3.csb", "play", "play"},
    {"level3_CharPaly1.csb", "breathing", "breathing"},
    {"level3_CharPaly2.csb", "breathing", "breathing"},
    {"level3_CharPaly3.csb", "breathing", "breathing"},
    {"level3_Char1.csb", "ani1", "breathing"},
    {"level3_Char1.csb", "breathing", "ani1"},
    {"level3_Char2.csb", "ani1", "breathing"},
    {kScene, "slideCome", "slideAni"},
    {kScene, "slideAni", "slideAni"},
    {kScene, "slideAni", "slideDone"},
    {kScene, "diggerCome", "diggerAni1"},
    {kScene, "diggerAni1", "diggerAni1"},
    {kScene, "dig1", "diggerAni2"},
    {kScene, "diggerAni2", "diggerAni2"},
    {kScene, "seedCome", "seedAni1"},
    {kScene, "seedAni1", "seedAni1"},
    {kScene, "seedDrop1", "seedAni2"},
    {kScene, "seedAni2", "seedAni2"},
    {kScene, "showerCome", "showerAni1"},
    {kScene, "showerAni1", "showerAni1"},
    {kScene, "showerMove1", "showerAni2"},
    {kScene, "showerAni2", "showerAni2"},
    {kScene, "zommInFlowerCome", "flowerAni1"},
    {kScene, "flowerAni1", "flowerAni1"},
    {kScene, "flowerMove1", "flowerAni2"},
    {kScene, "flowerAni2", "flowerAni2"},
    {kScene, "flowerMove2", "flowerAni3"},
    {kScene, "flowerAni3", "flowerAni3"},
    {kScene, "flowerMove3", "flowerAni4"},
    {kScene, "flowerAni4", "flowerAni4"},
    {kScene, "flowerMove4", "flowerDone"},
};

TEST_F(GardenResources, LoopsCloseAndFollowingAnimationsJoinWithoutAJump) {
    // A row naming the same animation twice asks that its end meet its own start. Others chain
    // two: slideAni has rows for itself and for slideDone, so its last pose must suit another
    // round as well as the way out.
    for (const Joint& j : kJoints) expectJoins(j);
}

// --- Poses the game pauses on
// ----------------------------------------------------------------------

TEST_F(GardenResources, TheButtonPanelRestsOnFrame50AndIsGoneOnFrame20) {
    Opened o = open("level3_Btns.csb");
    for (int k = 1; k <= 4; ++k) {
        Node* b = o.node(numbered("btn", k));
        ASSERT_NE(b, nullptr);
        // Both poses are sought for each button in turn, so the timeline jumps back from 20 to 50
        // on the next pass. The poses must therefore not depend on the order in which frames are
        // visited.
        o.at(50);
        EXPECT_TRUE(shown(b) && inside(worldBox(b), kPlayArea))
            << "btn" << k << " on frame 50 at " << describe(worldBox(b));
        // A scale of exactly 1 shows the button has finished appearing; a frame taken while it is
        // still growing or bouncing would fail here.
        EXPECT_FLOAT_EQ(b->getScaleX(), 1.f) << "btn" << k;
        o.at(20);
        // Stricter than onStage(): the button must not be shown at all, and sliding it out of the
        // play area would not do.
        EXPECT_FALSE(shown(b)) << "btn" << k << " still seen on frame 20, after the last button";
    }
}

TEST_F(GardenResources, ThePlayButtonsCanBeHeldOneAtATime) {
    Opened o = open("level3_Btns.csb");
    o.at(50);
    std::vector<Rect> boxes;
    for (int k = 1; k <= 4; ++k) boxes.push_back(box(o.node(numbered("btn", k))));
    // Compares each pair once, six pairs for four buttons. The boxes share one parent's space, so
    // they can be compared directly. An overlap would leave a point where one press falls on two
    // buttons.
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(overlaps(boxes[a], boxes[b]))
                << "btn" << a + 1 << " and btn" << b + 1 << " overlap";
}

TEST_F(GardenResources, EachPlayerStandsInThePlayAreaAtRestOnFrame20) {
    for (int i = 1; i <= 3; ++i) {
        Opened o = open(numbered("level3_CharPaly", i) + ".csb");
        o.at(20);
        // Takes the whole pose of the player on frame 20 as text and compares it with the first
        // frame of play. If they differed, the player would jump when the game leaves the pause
        // and starts that animation.
        std::string rest = looks(o.root.get());
        o.at(o.start("play"));
        EXPECT_EQ(rest, looks(o.root.get()))
            << "player " << i << ": frame 20 is not where the play starts";
    }
    Garden g;
    // Player 1 is on stage from frame 0, player 2 once musicCome has ended and player 3 once
    // musicGo has ended. The array counts from 0, hence showsAt[i - 1].
    const int showsAt[] = {0, g.scene.end("musicCome"), g.scene.end("musicGo")};
    for (int i = 1; i <= 3; ++i) {
        g.scene.at(showsAt[i - 1]);
        Node* p = g.scene.node(numbered("charPlay", i));
        EXPECT_TRUE(shown(p) && inside(worldBox(p), kPlayArea))
            << "charPlay" << i << " at " << describe(worldBox(p));
        for (int j = 1; j <= 3; ++j)
            if (j != i) {
                // The two other players must be hidden or out of the play area, so that one player
                // at a time can be seen.
                EXPECT_FALSE(onStage(g.scene.node(numbered("charPlay", j)))) << "charPlay" << j;
            }
    }
}

TEST_F(GardenResources, TheBikeRideRestsOnFrame300InThePlayArea) {
    Garden g;
    g.scene.at(300);
    Node* bike = g.scene.node("bike");
    ASSERT_NE(bike, nullptr);
    // Looks at the bike's direct children one by one, because the picture is made of these parts
    // and a part sticking out would not have to show in the parent's own box.
    for (Node* part : bike->getChildren())
        EXPECT_TRUE(shown(part) && inside(worldBox(part), kPlayArea))
            << part->getName() << " at " << describe(worldBox(part));
}

// The book's colour layers belong to the game, which raises their opacity by rubbing: no
// animation may set them back, and the book stands at the origin unscaled while it is used.
TEST_F(GardenResources, TheBookIsAtTheOriginAndLeavesItsColoursToTheGame) {
    Garden g;
    Opened& s = g.scene;
    s.at(s.end("bookCome"));
    Node* book = s.node("book");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(book->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(book->getScaleY(), 1.f);
    // 200 is neither fully clear nor fully opaque, so a track that sets a layer to 0 or to 255 is
    // noticed either way. It is set once, before the loop: if an animation changes a layer, the
    // names after it are likely to fail too, and the first one reported is the cause.
    for (int i = 1; i <= 6; ++i) s.node(numbered("book/color", i))->setOpacity(200);
    for (const char* name : {"bookGo", "diggerCome", "timeClock", "musicCome", "bookCome"}) {
        // Visiting both ends applies the values the animation's tracks hold there. bookCome comes
        // last in the list because opening the book again must keep what has been coloured.
        s.at(s.start(name));
        s.at(s.end(name));
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(s.node(numbered("book/color", i))->getOpacity(), 200)
                << "color" << i << " changed by " << name;
    }
}

// One row of the colouring step: which pencil, and the two points that the game holds as plain
// numbers and the pack must agree with.
struct PencilStep {
    int pencil;
    Vec2 hint;  // where the game shows the hand when the pencil is picked up
    Vec2 rest;  // where the game puts the pencil back
};

// The rest places form one column at x 64.94, about 68.1 apart, from pencil 1 at the top down to
// pencil 6. Moving a pencil in the scene means changing its row here and the game's own number.
const PencilStep kPencils[] = {
    {1, {292, 313}, {64.94f, 403.12f}}, {2, {686, 275}, {64.94f, 335.02f}},
    {3, {689, 226}, {64.94f, 266.93f}}, {4, {342, 270}, {64.94f, 198.83f}},
    {5, {463, 306}, {64.94f, 130.74f}}, {6, {312, 333}, {64.94f, 62.64f}},
};

TEST_F(GardenResources, PencilsRestWhereTheGameReturnsThemAndTheirSpotsAreNearTheHints) {
    Garden g;
    Opened& s = g.scene;
    // The end of bookCome is the pose in which the child colours, so page, pencils and targets are
    // all measured there.
    s.at(s.end("bookCome"));
    Rect page = worldBox(s.node("book/page"));
    EXPECT_TRUE(inside(page, kPlayArea)) << "the open book at " << describe(page);
    for (const PencilStep& p : kPencils) {
        Node* pencil = s.node(numbered("pencil", p.pencil));
        Node* target = s.node(numbered("dummyColor", p.pencil));
        ASSERT_TRUE(pencil && target);
        Vec2 at = pencil->getPosition();
        EXPECT_NEAR(at.x, p.rest.x, 0.5f) << "pencil" << p.pencil;
        EXPECT_NEAR(at.y, p.rest.y, 0.5f) << "pencil" << p.pencil;
        EXPECT_TRUE(shown(pencil) && inside(box(pencil), kPlayArea)) << "pencil" << p.pencil;
        Rect t = box(target);
        EXPECT_TRUE(inside(t, page))
            << "dummyColor" << p.pencil << " " << describe(t) << " is off the page";
        // Distance from the middle of the target to the hint. For pencil 1, hinted at (292, 313),
        // a target centred on (310, 337) is off by 18 and 24, which makes 30 and passes; one
        // centred on (319, 349) is off by 27 and 36, exactly 45, and fails.
        float dx = t.midX() - p.hint.x, dy = t.midY() - p.hint.y;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 45.f)
            << "dummyColor" << p.pencil << " is far from its hint spot";
        // A pencil at rest must be clear of its target, since touching the target is what counts
        // as colouring.
        EXPECT_FALSE(overlaps(box(pencil), t))
            << "pencil" << p.pencil << " colours without being moved";
    }
    s.at(s.end("bookGo"));
    for (const PencilStep& p : kPencils)
        EXPECT_FALSE(onStage(s.node(numbered("pencil", p.pencil)))) << p.pencil;
    EXPECT_FALSE(onStage(s.node("book/page")));
}

struct ToolStep {
    const char* tool;
    const char* hint;  // the looping animation that waits for the tap
};

// Each tool has two waiting loops. The first follows the tool's arrival and the second follows its
// first use, as the rows of kJoints chain them: diggerCome to diggerAni1, then dig1 to diggerAni2.
const ToolStep kTools[] = {{"digger", "diggerAni1"}, {"digger", "diggerAni2"},
                           {"seed", "seedAni1"},     {"seed", "seedAni2"},
                           {"shower", "showerAni1"}, {"shower", "showerAni2"}};

TEST_F(GardenResources, EachGardenToolWaitsInThePlayAreaAndIsGoneForTheFlowers) {
    Garden g;
    Opened& s = g.scene;
    for (const ToolStep& t : kTools) {
        // Samples the loop's first frame and its middle: a loop from 100 to 140 is read at 100 and
        // 120. The end needs no reading, because kJoints has these loops finish where they start.
        for (int f : {s.start(t.hint), (s.start(t.hint) + s.end(t.hint)) / 2}) {
            s.at(f);
            Node* n = s.node(t.tool);
            EXPECT_TRUE(shown(n) && inside(box(n), kPlayArea))
                << t.tool << " during " << t.hint << " at " << describe(box(n));
        }
    }
    for (int f : {2330, 2430, 2530, 2630})
        for (const char* tool : {"digger", "seed", "shower", "book/page"}) {
            s.at(f);
            EXPECT_FALSE(onStage(s.node(tool))) << tool << " still on stage on frame " << f;
        }
}

// On flowerFrames[i] the game picks flower i up: it is at home, grown and in the play area,
// the flowers before it are in the vase, and the vase is where the hint hand points.
TEST_F(GardenResources, OnEachFlowerFrameThatFlowerIsHomeAndTheOnesBeforeItAreInTheVase) {
    Garden g;
    Opened& s = g.scene;
    const int frames[] = {2330, 2430, 2530, 2630};
    s.at(frames[0]);
    // Measured once, on the first flower frame, and used for all four, so the target is taken to
    // stay in place while the flowers are picked.
    Rect vase = box(s.node("dummyFlower"));
    EXPECT_TRUE(inside(vase, kPlayArea)) << describe(vase);
    // Lets the middle of the target lie between 439 and 559. The next check keeps its upper edge
    // below the hand's height of 366.
    EXPECT_LT(std::fabs(vase.midX() - 499.f), 60.f)
        << "the vase target is far from the hint at (499, 366)";
    EXPECT_LT(vase.maxY(), 366.f) << "the hint hand would cover the vase target";
    std::vector<Vec2> homes;
    // Homes are read while the scene is still on the first flower frame, when no flower has been
    // moved. Read any later, a flower already in the vase would be recorded as being at home
    // there.
    for (int i = 1; i <= 4; ++i) homes.push_back(s.node(numbered("flr", i))->getPosition());
    for (int i = 0; i < 4; ++i) {
        s.at(frames[i]);
        for (int j = 0; j < 4; ++j) {
            Node* f = s.node(numbered("flr", j + 1));
            EXPECT_TRUE(shown(f) && inside(box(f), kPlayArea))
                << "flr" << j + 1 << " on frame " << frames[i];
            // On frame 2530, where i is 2, flr1 and flr2 must touch the vase, while flr3 and flr4
            // must stand exactly at home and clear of it. A flower touching the vase too early
            // would count as delivered before it is dragged.
            if (j < i) {
                EXPECT_TRUE(overlaps(box(f), vase))
                    << "flr" << j + 1 << " not in the vase on frame " << frames[i];
            } else {
                EXPECT_EQ(f->getPosition(), homes[j])
                    << "flr" << j + 1 << " not at home on frame " << frames[i];
                EXPECT_FALSE(overlaps(box(f), vase))
                    << "flr" << j + 1 << " already touches the vase";
            }
        }
        // The handle the game taps lies over its flower at home.
        Node* handle = s.node(numbered("dummyFlr", i + 1));
        // On frame 0 the handles have a scale of 0, which leaves a box without area. Full size is
        // set here before the box is read, so that the overlap tests the handle's position.
        handle->setScale(1);
        EXPECT_TRUE(overlaps(box(handle), box(s.node(numbered("flr", i + 1)))))
            << "dummyFlr" << i + 1;
    }
}

struct Placement {
    const char* node;
    const char* during;  // an animation: its first and last frames are checked
};

// What the child sees and presses stays in the play area, clear of the banner and the top
// buttons' column.
const Placement kPlacements[] = {
    {"char1", "musicCome"},  {"char2", "musicCome"},   {"char1", "timeClock"},
    {"char2", "flowerDone"}, {"clock", "timeClock"},   {"vase", "flowerAni1"},
    {"stool", "flowerDone"}, {"bar", "slideAni"},      {"btns/btn4", "slideAni"},
    {"flr4", "flowerAni4"},  {"digger", "diggerAni2"}, {"shower", "showerAni2"},
};

TEST_F(GardenResources, WhatTheChildSeesStaysInThePlayArea) {
    Garden g;
    Opened& s = g.scene;
    // The panel is hidden on its frame 20 and at rest on 50, so it is paused there by hand; the
    // scene's timeline doesn't choose that frame, and btns/btn4 is among the placements.
    g.inner[0]->gotoFrameAndPause(50);  // the button panel at rest
    for (const Placement& p : kPlacements) {
        // Reads the animation's first frame and its middle one, rounded down.
        for (int f : {s.start(p.during), (s.start(p.during) + s.end(p.during)) / 2}) {
            s.at(f);
            Node* n = s.node(p.node);
            ASSERT_NE(n, nullptr) << p.node;
            // A node that is hidden on a sampled frame has no place to keep, so the row passes for
            // it; whether it must be shown is left to the other tests.
            if (!shown(n)) continue;
            EXPECT_TRUE(inside(worldBox(n), kPlayArea))
                << p.node << " on frame " << f << " at " << describe(worldBox(n));
        }
    }
}

TEST_F(GardenResources, NothingOfTheGardenShowsBeforeItsTime) {
    Garden g;
    Opened& s = g.scene;
    s.at(0);
    for (const char* n : {"digger", "seed", "shower", "clock", "vase", "book/page", "flr1", "flr4",
                          "bike", "pencil1"})
        EXPECT_FALSE(onStage(s.node(n))) << n << " is on stage on frame 0";
    // A handle scaled to 0 has no area to tap, so it can be present from the start without
    // reacting before its flower is ready.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(s.node(numbered("dummyFlr", i))->getScaleX(), 0.f)
            << "dummyFlr" << i << " can be tapped early";
}

}  // namespace
}  // namespace engine::test
