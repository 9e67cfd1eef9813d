// The scripted play of activity 3: the four play buttons held to the end, the six colours of
// the picture book rubbed in, the six garden taps, and the four flowers into the vase, up to
// the level-complete popup of level 3.

#include "tests/game/support/plays/garden_play.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "menus/level_up.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {

using namespace engine;

namespace garden_play {

// The bounding box is in the parent's coordinates, so the parent converts it to the world. A node
// that is given must therefore have a parent; null yields a default point.
Vec2 centreOf(const Node* n) {
    if (!n) return {};
    Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

// Records the failure for a missing node here, so callers only have to stop or skip.
Node* sceneNode(GameTest& t, const std::string& path) {
    Node* n = t.node("scene/" + path);
    if (!n) ADD_FAILURE() << "activity 3 has no node scene/" << path;
    return n;
}

// Returns null without a failure, leaving the callers to say what they were waiting for.
LevelUp* popup(GameTest& t) {
    Node* layer = t.mainLayer();
    if (!layer) return nullptr;
    for (Node* child : layer->getChildren())
        if (auto* p = dynamic_cast<LevelUp*>(child)) return p;
    return nullptr;
}

// The -1 for a missing bar matches neither the half-way nor the empty value, so those checks fail
// too.
float fill(GameTest& t) {
    Node* f = sceneNode(t, "bar/bar1");
    return f ? f->getScaleX() : -1.f;
}

// k counts from 0 while the nodes are named from 1: k = 0 holds btn1. Returns false only when the
// button is missing; a failed expectation is recorded and the play goes on.
bool holdPlayButton(GameTest& t, int k) {
    Node* button = sceneNode(t, "btns/btn" + std::to_string(k + 1));
    if (!button) return false;
    const double seconds = kFillSeconds[k];
    t.driver.touchDown(centreOf(button));
    t.driver.advance(seconds / 2);
    EXPECT_NEAR(fill(t), 0.5f, 0.01f) << "button " << k + 1 << " half way";
    EXPECT_TRUE(sceneNode(t, "bar")->isVisible());
    // The second half is held a little longer than needed, so that the bar is full before the
    // finger lifts.
    t.driver.advance(seconds / 2 + kSpare);
    t.driver.touchUp(centreOf(button));
    // Full: the bar is put away empty for the next one.
    EXPECT_FALSE(sceneNode(t, "bar")->isVisible()) << "button " << k + 1;
    EXPECT_EQ(fill(t), 0.f);
    t.driver.advance(kAfterFillSeconds[k]);
    // Checked only after the wait that follows the fill, by which time the button's loops must
    // have stopped.
    t.loops.checkNoneLeft("after play button " + std::to_string(k + 1));
    return true;
}

bool rubPencil(GameTest& t, int i) {
    const std::string n = std::to_string(i + 1);
    Node* pencil = sceneNode(t, "pencil" + n);
    Node* target = sceneNode(t, "dummyColor" + n);
    Node* colour = sceneNode(t, "book/color" + n);
    if (!pencil || !target || !colour) return false;
    const Vec2 spot = centreOf(target);
    // The touch goes down on the pencil and stays down through the strokes, which run 8 units
    // across the target's centre.
    t.driver.touchDown(centreOf(pencil));
    // 250 rubs fill the bar; the next one finds it full and paints the colour in.
    t.driver.rub(spot + Vec2(-4, 0), spot + Vec2(4, 0), kRubsToFinish);
    t.driver.touchUp(spot);
    // Looked at straight after the release, before the hand-over wait, so the colour has to be
    // there from the rubbing itself.
    EXPECT_EQ(colour->getOpacity(), 255) << "colour " << n;
    t.loops.checkNoneLeft("when colour " + n + " is painted in");
    // Pencils 1 to 5 (i from 0 to 4) share one wait; the sixth has its own.
    t.driver.advance(i < 5 ? kPencilHandOverSeconds : kLastPencilHandOverSeconds);
    return true;
}

namespace {
/// What each garden tap leaves in the bed: holes dug, seeds covered, sprouts, grown flowers.
struct GardenMark {
    std::vector<std::string> nodes;
    bool byScale;  // shown by scale 1 (else by opacity 255), hidden before
};
// Indexed by the tap number, as are kGardenTools and kGardenSeconds, so the three must keep the
// same order.
const std::array<GardenMark, 6> kGardenMarks = {{
    {{"hole1", "hole2"}, false},
    {{"hole3", "hole4"}, false},
    {{"mound1", "mound2"}, false},
    {{"mound3", "mound4"}, false},
    {{"sprout1", "sprout2"}, true},
    {{"flr1", "flr2", "flr3", "flr4"}, true},
}};

// Scale is a float and gets a small tolerance; opacity is a whole number and must be exactly 255.
// The node must not be null.
bool marked(const Node* n, bool byScale) {
    return byScale ? n->getScale() >= 0.99f : n->getOpacity() == 255;
}
}  // namespace

// The marks are checked before the tap as well as after it, which shows that this tap made them. A
// missing mark is a recorded failure but does not end the play; a missing tool does.
bool tapGarden(GameTest& t, int s) {
    Node* tool = sceneNode(t, kGardenTools[s]);
    if (!tool) return false;
    const GardenMark& mark = kGardenMarks[s];
    for (const std::string& n : mark.nodes)
        if (Node* node = sceneNode(t, n)) {
            EXPECT_FALSE(marked(node, mark.byScale)) << n << " before garden tap " << s + 1;
        }
    t.driver.tap(centreOf(tool));
    t.driver.advance(kGardenSeconds[s]);
    t.loops.checkNoneLeft("after garden tap " + std::to_string(s + 1));
    for (const std::string& n : mark.nodes)
        if (Node* node = sceneNode(t, n)) {
            EXPECT_TRUE(marked(node, mark.byScale)) << n << " after garden tap " << s + 1;
        }
    return true;
}

// True means only that the drag was sent. Whether the flowers arrived shows in playLevel3, where
// the popup must appear after the fourth.
bool dropFlower(GameTest& t, int i) {
    const std::string n = std::to_string(i + 1);
    Node* handle = sceneNode(t, "dummyFlr" + n);
    Node* vase = sceneNode(t, "dummyFlower");
    if (!handle || !vase) return false;
    t.driver.touchDown(centreOf(handle));
    t.driver.touchMove(centreOf(vase));
    t.driver.touchUp(centreOf(vase));
    return true;
}

}  // namespace garden_play

// Runs the stages in the order the activity opens them and stops at the first one that cannot find
// its nodes. True means the popup came up, even if some expectation on the way was recorded as
// failed.
bool playLevel3(GameTest& t) {
    using namespace garden_play;
    if (t.sceneName() != "GamePlaySceneLevel3") {
        ADD_FAILURE() << "activity 3 is not running: " << t.sceneName();
        return false;
    }
    t.driver.advance(kIntroSeconds);
    for (int k = 0; k < 4; ++k)
        if (!holdPlayButton(t, k)) return false;
    for (int i = 0; i < 6; ++i)
        if (!rubPencil(t, i)) return false;
    for (int s = 0; s < 6; ++s)
        if (!tapGarden(t, s)) return false;
    for (int i = 0; i < 4; ++i) {
        if (!dropFlower(t, i)) return false;
        // The fourth flower has a wait of its own, after which the popup is looked for.
        t.driver.advance(i < 3 ? kFlowerSeconds : kLastFlowerSeconds);
    }
    LevelUp* p = popup(t);
    EXPECT_NE(p, nullptr) << "no level-complete popup after the fourth flower";
    return p != nullptr;
}

bool goOnFromLevel3(GameTest& t) {
    LevelUp* p = garden_play::popup(t);
    if (!p) {
        ADD_FAILURE() << "no level-complete popup to go on from";
        return false;
    }
    // Steps until the popup is ready, for at most 3 s of frames, and does not tap before that.
    for (int i = t.driver.framesFor(3.0); i > 0 && !p->isReady(); --i) t.driver.step();
    if (!p->isReady()) {
        ADD_FAILURE() << "the popup never got ready";
        return false;
    }
    // The button is looked up under the popup's first child, so the popup must have at least one
    // child by now.
    Node* root = p->getChildren().front();
    Node* next = root->findByPath("next");
    if (!next) {
        ADD_FAILURE() << "the popup has no next button";
        return false;
    }
    // The button's position is relative to root, its direct parent, so root does the conversion to
    // world coordinates.
    t.driver.tap(root->convertToWorldSpace(next->getPosition()));
    return t.settle("GamePlaySceneCake", 2.0);
}

}  // namespace game::test
