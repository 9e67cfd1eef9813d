/*
 * Loads scene files from in-memory JSON and checks the node trees and timelines built from them. A
 * test stores its texts, loads a tree and, where motion matters, loads the timeline separately and
 * runs it on the tree's root. Frames are then reached by a direct jump or by stepping the driver.
 * The remaining tests feed damaged, cyclic, oversized or deeply nested files and expect an error
 * message with an empty node instead of a crash.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "engine/core/progress_timer.h"
#include "engine/core/sprite.h"
#include "tests/support/engine_test.h"
#include "tests/support/memory_resources.h"

namespace engine::test {
namespace {

// The loader is given names only and finds their text in this store. The driver and the log used
// by the tests come from the base fixture.
class SceneFileTest : public EngineTest {
  protected:
    MemoryResources files;
};

// A nested character whose bone scales from 1.0 to 1.02 and back over 60 frames. The scale is
// written both as one number and as a pair, so both forms are loaded.
const char* kCharacter = R"({
  "root": {"name": "charRoot", "children": [
    {"name": "centreBone", "position": [0, 0], "children": [
      {"type": "sprite", "name": "face", "picture": "face.png", "position": [0, 100], "opacity": 200}
    ]}
  ]},
  "timeline": {"fps": 60, "animations": [{"name": "breathing", "start": 0, "end": 60}],
    "tracks": [{"node": "centreBone", "property": "scale",
                "keys": [{"frame": 0, "value": 1.0, "ease": "sineInOut"}, {"frame": 30, "value": [1.02, 1.02]},
                         {"frame": 60, "value": 1.0}]}]}
})";

// A scene with one node of each kind. Its two animations cover frames 0 to 60 and 100 to 160, and
// lastFrame is 400, so the picture change at frame 390 lies outside both and is reached only by a
// direct jump. The name "btn1" is both a node and an animation. Changing a key here changes the
// numbers expected in several tests.
const char* kScene = R"({
  "root": {"name": "scene", "size": [960, 640], "children": [
    {"type": "sprite", "name": "btn1", "picture": "btn.png", "position": [100, 200], "anchor": [0.5, 0.5],
     "children": [{"type": "sprite", "name": "item", "picture": "item.png", "visible": false}]},
    {"type": "file", "name": "Char1", "file": "char.csb", "position": [300, 50], "z": 2},
    {"type": "bar", "name": "bar", "picture": "bar.png", "percent": 40, "midpoint": [0, 0.5], "rate": [1, 0]},
    {"type": "particle", "name": "soapPart", "file": "missing.plist"},
    {"type": "text", "name": "label", "text": "Hi", "fontSize": 30, "textColor": [255, 0, 0]}
  ]},
  "timeline": {"fps": 60, "lastFrame": 400,
    "animations": [{"name": "gridIn", "start": 0, "end": 60}, {"name": "btn1", "start": 100, "end": 160}],
    "tracks": [
      {"node": "btn1", "property": "position",
       "keys": [{"frame": 0, "value": [100, 200], "ease": "linear"}, {"frame": 60, "value": [400, 200]}]},
      {"node": "btn1/item", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 100, "value": true}]},
      {"node": "btn1", "property": "opacity",
       "keys": [{"frame": 0, "value": 0, "ease": "cubicInOut"}, {"frame": 60, "value": 255}]},
      {"node": "btn1", "property": "rotation", "keys": [{"frame": 100, "value": 0}, {"frame": 160, "value": 60}]},
      {"node": "btn1", "property": "picture", "keys": [{"frame": 0, "value": "btn.png"}, {"frame": 390, "value": "btn2.png"}]}
    ]}
})";

// Loads the scene with the character nested in it, so both texts are stored before the load.
TEST_F(SceneFileTest, NestedTreeLoadsWithEveryNodeInItsState) {
    files.put("char.csb", kCharacter);
    files.put("scene.csb", kScene);
    SceneLoadResult r = SceneFile::loadNodeChecked("scene.csb");
    ASSERT_TRUE(r.ok) << r.error;
    Node* root = r.node;
    EXPECT_EQ(root->getName(), "scene");
    Node* btn = root->getChildByName("btn1");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getPosition(), Vec2(100, 200));
    EXPECT_EQ(dynamic_cast<Sprite*>(btn)->getPicturePath(), "btn.png");
    EXPECT_FALSE(root->findByPath("btn1/item")->isVisible());
    // The nested file's root takes the outer node's name, place and z-order.
    Node* character = root->getChildByName("Char1");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->getPosition(), Vec2(300, 50));
    EXPECT_EQ(character->getLocalZOrder(), 2);
    Node* face = character->findByPath("centreBone/face");
    ASSERT_NE(face, nullptr);
    // This value comes from the nested file, two levels below the node that replaced the
    // reference.
    EXPECT_EQ(face->getOpacity(), 200);
    auto* bar = dynamic_cast<ProgressTimer*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40.f);
    // A missing particle file leaves a stopped, empty system in place.
    auto* particles = dynamic_cast<ParticleSystem*>(root->getChildByName("soapPart"));
    // The load as a whole still succeeded above, so a missing particle file is not treated as an
    // error of the scene.
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->isActive());
    EXPECT_EQ(root->getChildByName("label")->typeName(), std::string("text"));
}

// Jumps to chosen frames without running the driver, which shows that gotoFrameAndPause applies
// the tracks at once. Frames before, between and after the keys are covered.
TEST_F(SceneFileTest, PausingOnAFrameAppliesEveryTrackInterpolated) {
    files.put("char.csb", kCharacter);
    files.put("scene.csb", kScene);
    Node* root = SceneFile::loadNode("scene.csb");
    // The tree has no parent in this test, so this reference keeps it alive while the timeline
    // works on it.
    RefPtr<Node> keep(root);
    Timeline* timeline = SceneFile::loadTimeline("scene.csb");
    root->runAction(timeline);
    Node* btn = root->getChildByName("btn1");

    // Position: 100 + (400 - 100) × 30/60 = 250. Opacity: 255 × 0.5 = 127.5, rounded to 128.
    timeline->gotoFrameAndPause(30);
    EXPECT_FLOAT_EQ(btn->getPositionX(), 250.f);  // linear half way
    EXPECT_EQ(btn->getOpacity(), 128);            // cubic in-out is at 0.5 half way
    // Visibility is not blended: the false of frame 0 holds until the key at frame 100.
    EXPECT_FALSE(root->findByPath("btn1/item")->isVisible());
    EXPECT_FLOAT_EQ(btn->getRotation(), 0.f);  // before its first keyframe: the first value

    timeline->gotoFrameAndPause(15);
    // Frame 15 of 60 is 0.25 of the way. A cubic in-out curve gives 4 × 0.25³ = 0.0625 there, so
    // the opacity is about 16 and not the 64 of a straight line; this tells the easing apart from
    // linear, which the half-way point cannot.
    EXPECT_EQ(btn->getOpacity(), std::lround(255 * ease(Easing::CubicInOut, 0.25)));

    timeline->gotoFrameAndPause(130);
    EXPECT_FLOAT_EQ(btn->getPositionX(), 400.f);  // after the last keyframe: the last value
    EXPECT_TRUE(root->findByPath("btn1/item")->isVisible());
    // Half way between the keys at 100 and 160, so half of 60 degrees.
    EXPECT_FLOAT_EQ(btn->getRotation(), 30.f);

    timeline->gotoFrameAndPause(390);
    // A picture key takes effect on its own frame, not on the one after it.
    EXPECT_EQ(dynamic_cast<Sprite*>(btn)->getPicturePath(), "btn2.png");
    EXPECT_EQ(timeline->getCurrentFrame(), 390);
    EXPECT_FALSE(timeline->isPlaying());
}

// Plays in real steps of the driver. The root hangs in a running scene's layer here, so the
// timeline advances with the scene instead of by direct jumps.
TEST_F(SceneFileTest, AnimationOfSixtyFramesAtSixtyFpsLastsOneSecond) {
    files.put("char.csb", kCharacter);
    files.put("scene.csb", kScene);
    Layer* layer = runSceneWithLayer();
    Node* root = SceneFile::loadNode("scene.csb");
    layer->addChild(root);
    Timeline* timeline = SceneFile::loadTimeline("scene.csb");
    root->runAction(timeline);
    ASSERT_TRUE(timeline->play("gridIn", false));
    EXPECT_EQ(timeline->getCurrentAnimationName(), "gridIn");
    // Each step is 1/30 s, or two frames at 60 fps: 29 steps reach frame 58, still short of the
    // end.
    driver.step(29);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 58);
    driver.step();  // 30 frames of 1/30 s: 1.0 s
    EXPECT_FALSE(timeline->isPlaying());
    // A finished animation rests on its end frame, with the tracks applied there.
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_FLOAT_EQ(root->getChildByName("btn1")->getPositionX(), 400.f);
}

TEST_F(SceneFileTest, LoopingWrapsFromTheLastFrameToTheFirstAndPlayReplaces) {
    files.put("char.csb", kCharacter);
    files.put("scene.csb", kScene);
    Layer* layer = runSceneWithLayer();
    Node* root = SceneFile::loadNode("scene.csb");
    layer->addChild(root);
    Timeline* timeline = SceneFile::loadTimeline("scene.csb");
    root->runAction(timeline);
    timeline->play("btn1", true);
    // The range starts at 100, so 70 frames in means 70 - 60 = 10 into the second round, and 100 +
    // 10 = 110.
    driver.step(35);  // 70 frames into a 60-frame loop: frame 110
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 110);
    // Ten of 60 frames into a turn from 0 to 60 gives 10. The keys name no easing, so this also
    // fixes linear as the default.
    EXPECT_NEAR(root->getChildByName("btn1")->getRotation(), 10.f, 0.01f);

    timeline->play("gridIn", false);  // replaces the loop
    // Two seconds are twice the length of this animation; it must stop at frame 60, neither
    // running on nor looping as the one before it did.
    driver.advance(2.0);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    // An unknown name is reported both by the return value and by an error in the log.
    EXPECT_FALSE(timeline->play("nothing", true));
    EXPECT_TRUE(log.contains("no animation named 'nothing'", LogLevel::Error));
    // The names come in the order of the file, not sorted.
    EXPECT_EQ(timeline->getAnimationNames(), (std::vector<std::string>{"gridIn", "btn1"}));
}

// Runs the character's timeline on the nested node and the scene's on the root. Track paths are
// taken from the node a timeline runs on, so "centreBone" is found below Char1, and each timeline
// keeps its own current frame.
TEST_F(SceneFileTest, TimelinesOfTwoFilesAnimateOneTree) {
    files.put("char.csb", kCharacter);
    files.put("scene.csb", kScene);
    Node* root = SceneFile::loadNode("scene.csb");
    RefPtr<Node> keep(root);
    Timeline* sceneTimeline = SceneFile::loadTimeline("scene.csb");
    Timeline* charTimeline = SceneFile::loadTimeline("char.csb");
    root->runAction(sceneTimeline);
    Node* character = root->getChildByName("Char1");
    character->runAction(charTimeline);
    sceneTimeline->gotoFrameAndPause(60);
    charTimeline->gotoFrameAndPause(30);
    EXPECT_FLOAT_EQ(root->getChildByName("btn1")->getPositionX(), 400.f);
    EXPECT_FLOAT_EQ(character->getChildByName("centreBone")->getScale(), 1.02f);
}

// One damaged file: a label for the failure trace, the text to load and the words the error must
// contain.
struct BrokenCase {
    const char* label;
    std::string text;
    const char* expected;  // part of the message
};

// Each text breaks one rule of the format. The cases with a bad easing, key order or animation
// range have a valid root, which shows that an error in the timeline also makes loading the node
// fail.
TEST_F(SceneFileTest, DamagedFilesGiveAnEmptyNodeAndAMessageNamingTheFile) {
    const BrokenCase cases[] = {
        {"bad json", R"({"root": {"name": "a",)", "not valid JSON"},
        {"not an object", "[1, 2]", "needs an object with \"root\""},
        {"wrong type", R"({"root": {"position": "left"}})",
         "\"position\" must be an array of two numbers"},
        {"opacity range", R"({"root": {"opacity": 300}})",
         "\"opacity\" must be a whole number from 0 to 255"},
        {"unknown type", R"({"root": {"type": "spline"}})", "unknown node type \"spline\""},
        {"unknown key", R"({"root": {"colour": [1, 2, 3]}})", "unknown key \"colour\""},
        {"children not array", R"({"root": {"children": {}}})", "\"children\" must be an array"},
        {"overflow", R"({"root": {"rotation": 1e999}})", "number overflow"},
        {"bad easing",
         R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation", "keys": [{"frame": 0, "value": 1, "ease": "wobble"}]}]}})",
         "unknown easing \"wobble\""},
        {"keys out of order",
         R"({"root": {}, "timeline": {"tracks": [{"property": "rotation", "keys": [{"frame": 5, "value": 1}, {"frame": 2, "value": 1}]}]}})",
         "increasing frame order"},
        {"animation backwards",
         R"({"root": {}, "timeline": {"animations": [{"name": "x", "start": 9, "end": 3}]}})",
         "\"end\" is before \"start\""},
        {"file node without file", R"({"root": {"type": "file"}})", "needs a \"file\""},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        files.put("broken.csb", c.text);
        // The same file name is stored again with new text in each round, so the cached result of
        // the round before must go first.
        SceneFile::clearCache();
        SceneLoadResult r = SceneFile::loadNodeChecked("broken.csb");
        EXPECT_FALSE(r.ok);
        // Even a failed load returns a node, so callers get an empty one rather than null. The
        // next check uses it, hence the ASSERT.
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node->getChildrenCount(), 0u);
        EXPECT_NE(r.error.find("broken.csb"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST_F(SceneFileTest, CycleThroughNestedFilesIsCaught) {
    files.put("a.csb",
              R"({"root": {"children": [{"type": "file", "name": "b", "file": "b.csb"}]}})");
    files.put("b.csb",
              R"({"root": {"children": [{"type": "file", "name": "a", "file": "a.csb"}]}})");
    SceneLoadResult r = SceneFile::loadNodeChecked("a.csb");
    EXPECT_FALSE(r.ok);
    // The message gives the whole chain, ending with the file that closes the circle.
    EXPECT_NE(r.error.find("cycle: a.csb -> b.csb -> a.csb"), std::string::npos) << r.error;
}

TEST_F(SceneFileTest, HugeAndMissingFilesAreRefused) {
    // The filler alone is 10 bytes over the limit, whatever the text around it adds.
    std::string huge =
        R"({"root": {"comment": ")" + std::string(SceneFile::kMaxFileBytes + 10, 'x') + R"("}})";
    files.put("huge.csb", huge);
    SceneLoadResult r = SceneFile::loadNodeChecked("huge.csb");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("over the limit"), std::string::npos) << r.error;
    r = SceneFile::loadNodeChecked("nowhere.csb");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nowhere.csb"), std::string::npos);
    // A timeline of a missing file is an empty object, not null, so it can be used without a check
    // for null.
    Timeline* t = SceneFile::loadTimeline("nowhere.csb");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->getAnimationNames().empty());
}

// Builds valid JSON with 200 nodes inside one another: as many closing pairs as opening ones, with
// an empty node in the middle. Nothing but the depth can be the reason for the refusal.
TEST_F(SceneFileTest, DeepNestingIsRefusedNotOverflowed) {
    std::string deep = R"({"root": )";
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    deep += "}";
    files.put("deep.csb", deep);
    SceneLoadResult r = SceneFile::loadNodeChecked("deep.csb");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nested deeper"), std::string::npos) << r.error;
}

// Three files of 300 nested copies each would build 27 million nodes; every file is small and
// within the per-file limit, so only the bound on the built tree stops the load.
TEST_F(SceneFileTest, FanOutThroughNestedFilesEndsWithAMessage) {
    // Makes a file whose root has the given number of file nodes, named n0, n1 and so on, all
    // pointing to the same child. The comma is left out before the first, as JSON allows none
    // there.
    auto fanOut = [](const std::string& child, int copies) {
        std::string text = R"({"root": {"children": [)";
        for (int i = 0; i < copies; ++i)
            text += std::string(i ? "," : "") + R"({"type": "file", "name": "n)" +
                    std::to_string(i) + R"(", "file": ")" + child + R"("})";
        return text + "]}}";
    };
    files.put("top.csb", fanOut("middle.csb", 300));
    files.put("middle.csb", fanOut("leaf.csb", 300));
    files.put("leaf.csb", fanOut("end.csb", 300));
    files.put("end.csb", R"({"root": {"type": "sprite", "name": "dot"}})");
    SceneLoadResult r = SceneFile::loadNodeChecked("top.csb");
    EXPECT_FALSE(r.ok);
    ASSERT_NE(r.node, nullptr);
    // The part of the tree built before the bound was reached is not handed out.
    EXPECT_EQ(r.node->getChildrenCount(), 0u);
    EXPECT_NE(r.error.find("top.csb: more than 20000 nodes once its nested files are expanded"),
              std::string::npos)
        << r.error;
    EXPECT_TRUE(log.contains("more than 20000 nodes", LogLevel::Error));

    // A fan-out that stays under the bound builds every copy.
    files.put("small.csb", fanOut("middle2.csb", 20));
    // Twenty times twenty gives 400 sprites, far below the bound of 20000.
    files.put("middle2.csb", fanOut("end.csb", 20));
    SceneLoadResult ok = SceneFile::loadNodeChecked("small.csb");
    ASSERT_TRUE(ok.ok) << ok.error;
    ASSERT_EQ(ok.node->getChildrenCount(), 20u);
    // The last copy is checked: it carries the name from the outer file and has its own full set
    // of children.
    EXPECT_EQ(ok.node->getChildByName("n19")->getChildrenCount(), 20u);
}

// The first track names a node that is not in the tree; the second has no "node" and so applies to
// the root.
TEST_F(SceneFileTest, TrackOfAMissingNodeIsLoggedOnceAndSkipped) {
    files.put("t.csb", R"({"root": {"name": "r"}, "timeline": {"tracks": [
        {"node": "ghost", "property": "opacity", "keys": [{"frame": 0, "value": 10}]},
        {"property": "opacity", "keys": [{"frame": 0, "value": 20}]}]}})");
    Node* root = SceneFile::loadNode("t.csb");
    RefPtr<Node> keep(root);
    Timeline* t = SceneFile::loadTimeline("t.csb");
    root->runAction(t);
    t->gotoFrameAndPause(0);
    // The value 20 shows that the track after the skipped one was still applied, and that the 10
    // meant for the missing node did not land on the root.
    EXPECT_EQ(root->getOpacity(), 20);
    EXPECT_TRUE(log.contains("no node 'ghost'", LogLevel::Warning));
}

}  // namespace
}  // namespace engine::test
