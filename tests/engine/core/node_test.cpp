/*
 * Checks scene-graph nodes and what is built on them: boxes and coordinate conversion, child order
 * and lookup, actions and timers, opacity, drawing, and the refusal of bad values. Geometry tests
 * set up nodes and read the results back directly. Drawing tests visit a tree into a render queue,
 * then inspect its commands or flush it into a journal that lists ids in draw order. Tests that
 * depend on time first start a scene with a layer, then move the driver on by frames or seconds.
 * Several tests hold their root in a RefPtr, since create returns a node that nobody owns yet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/action_interval.h"
#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/progress_timer.h"
#include "engine/core/render_queue.h"
#include "engine/core/scheduler.h"
#include "engine/core/sprite.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

using NodeTest = EngineTest;

// The tolerance absorbs float rounding, which rotation by sine and cosine brings in even at 90
// degrees.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3f);
    EXPECT_NEAR(r.minY(), y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

// One row of the table: the transform to apply and the box expected in the parent's space, as
// lower left corner and size. Rotation is in degrees, clockwise when positive.
struct BoxCase {
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// Without rotation the lower left corner is the position minus anchor times scaled size. For scale
// (2, 0.5) about the centre the size is 200 x 25, so the corner is (200 - 100, 100 - 12.5) = (100,
// 87.5). Turned by 90 degrees about the centre, the sides swap to 50 x 100 and the corner is (200
// - 25, 100 - 50) = (175, 50).
TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    // A 100 x 50 node placed at (200, 100).
    const BoxCase cases[] = {
        {{0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        {{0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {{1, 1}, 1, 1, 0, {100, 50, 100, 50}},
        {{0.5f, 0.5f}, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
        {{0.5f, 0.5f}, -1, 1, 0, {150, 75, 100, 50}},  // a mirrored node covers the same box
        {{0.5f, 0.5f}, 0, 0, 0, {200, 100, 0, 0}},     // scale 0: an empty box at the anchor
        {{0.5f, 0.5f}, 0, 1, 0, {200, 75, 0, 50}},
        {{0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        {{0, 0}, 1, 1, 90, {200, 0, 50, 100}},  // clockwise: the node swings below its anchor
    };
    for (const BoxCase& c : cases) {
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 100);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // Names the row in a failure message, since the checks themselves sit in a shared helper.
        SCOPED_TRACE(testing::Message()
                     << "anchor " << c.anchor.x << "," << c.anchor.y << " scale " << c.scaleX << ","
                     << c.scaleY << " rotation " << c.rotation);
        expectRect(n->getBoundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST_F(NodeTest, ANodeScaledToZeroCannotBeHitEvenAtItsPosition) {
    Node* button = Node::create();
    button->setContentSize({90, 90});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(910, 320);
    // At full scale the box runs from (865, 275) to (955, 365), with the point at its centre.
    EXPECT_TRUE(button->getBoundingBox().containsPoint({910, 320}));
    button->setScale(0);
    // The box has shrunk to a point at exactly the tested position. An empty box must contain
    // nothing, not even its own corner, or a button hidden by scale 0 could still be pressed.
    EXPECT_FALSE(button->getBoundingBox().containsPoint({910, 320}));
    EXPECT_FALSE(button->getBoundingBox().intersectsRect(Rect(0, 0, 960, 640)));
    // One zero axis is enough: the box keeps its height of 90 but has no width.
    button->setScale(0, 1);
    EXPECT_FALSE(button->getBoundingBox().containsPoint({910, 320}));
}

TEST_F(NodeTest, ConversionsRoundTripThroughNestedTransforms) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(30, 40);
    mid->setPosition(100, 0);
    mid->setRotation(30);
    mid->setScale(2, 0.5f);
    leaf->setContentSize({10, 10});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(-20, 15);
    leaf->setRotation(-75);
    // The last point lies far outside the 10 x 10 leaf, as conversion is not limited to a node's
    // own area.
    for (Vec2 p : {Vec2(0, 0), Vec2(5, 5), Vec2(-13.5f, 200)}) {
        Vec2 world = leaf->convertToWorldSpace(p);
        Vec2 back = leaf->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The anchor of a node lands on its position in the parent's space.
    Vec2 anchorWorld = leaf->convertToWorldSpace({5, 5});
    // The point (5, 5) is the leaf's anchor, 0.5 of its size of 10, so it must meet the leaf's
    // position as seen from mid.
    Vec2 expected = mid->convertToWorldSpace({-20, 15});
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3f);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3f);
    // A node scaled to 0 maps the world to a point without crashing.
    mid->setScale(0);
    // Scale 0 has no inverse, so no particular answer is expected, just one free of NaN and
    // infinity.
    Vec2 collapsed = leaf->convertToNodeSpace({500, 500});
    EXPECT_TRUE(std::isfinite(collapsed.x) && std::isfinite(collapsed.y));
    RefPtr<Node> keep(root);
}

TEST_F(NodeTest, LayerScalesAboutTheScreenCentre) {
    Layer* layer = Layer::create();
    layer->setScale(0.5f);
    // The screen is 960 x 640. Half of it is 480 x 320, and keeping the centre at (480, 320) puts
    // the corner at (480 - 240, 320 - 160) = (240, 160).
    expectRect(layer->getBoundingBox(), 240, 160, 480, 320);
    // The centre is the fixed point of the scaling, so it maps to itself.
    EXPECT_EQ(layer->convertToWorldSpace({480, 320}), Vec2(480, 320));
}

TEST_F(NodeTest, ChildrenAreFoundByNameTagAndPath) {
    Node* root = Node::create();
    RefPtr<Node> keep(root);
    Node* text = Node::create();
    Node* yes = Node::create();
    root->addChild(text, 0, std::string("text"));
    text->addChild(yes, 0, std::string("yes"));
    text->addChild(Node::create(), 2, 7);
    EXPECT_EQ(root->getChildByName("text"), text);
    EXPECT_EQ(root->getChildByName("yes"), nullptr) << "only direct children";
    EXPECT_EQ(root->findByPath("text/yes"), yes);
    EXPECT_EQ(root->findByPath("text/no"), nullptr);
    // An empty path finds nothing; it does not stand for the node itself.
    EXPECT_EQ(root->findByPath(""), nullptr);
    // Unlike getChildByName, this search goes below the direct children.
    EXPECT_EQ(root->findDescendant("yes"), yes);
    EXPECT_NE(text->getChildByTag(7), nullptr);
}

TEST_F(NodeTest, ChildrenDrawByLocalZThenArrival) {
    Node* root = Node::create();
    RefPtr<Node> keep(root);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, -1);
    root->addChild(c, 1);
    // b has the lowest z; a and c tie at 1 and keep the order in which they were added.
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    // Changing z after the child was added must sort the list again, moving b from first to last.
    b->setLocalZOrder(5);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{a, c, b}));
}

TEST_F(NodeTest, AddingTwiceOrUnderItselfIsRefused) {
    Node* root = Node::create();
    RefPtr<Node> keep(root);
    Node* child = Node::create();
    root->addChild(child);
    root->addChild(child);
    // The root has no parent, so the check for an existing parent would let this through; the
    // cycle check must stop it, or walking the tree would never end.
    child->addChild(root);
    // A null child is ignored and leaves the count as it was.
    root->addChild(nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("already has a parent", LogLevel::Error));
    EXPECT_TRUE(log.contains("cycle", LogLevel::Error));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutItPausesThem) {
    // Actions and timers run on nodes of a running scene, so the layer must be on stage first.
    Layer* layer = runSceneWithLayer();
    Node* kept = Node::create();
    Node* dropped = Node::create();
    layer->addChild(kept);
    layer->addChild(dropped);
    int ticks = 0;
    kept->runAction(MoveBy::create(1.0, {100, 0}));
    dropped->runAction(MoveBy::create(1.0, {100, 0}));
    // An interval of 0 fires once a frame, so three steps give three ticks.
    dropped->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // Removal drops the parent's reference; these keep both nodes alive for the checks that
    // follow.
    RefPtr<Node> hold(kept), holdDropped(dropped);
    driver.step(3);
    EXPECT_EQ(ticks, 3);
    kept->removeFromParentAndCleanup(false);
    // Called without an argument, removal cleans up: the action is gone and the timer no longer
    // ticks in the next three steps.
    dropped->removeFromParent();
    EXPECT_EQ(dropped->getNumberOfRunningActions(), 0u);
    driver.step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);  // paused, not stopped
    layer->addChild(kept);
    driver.advance(1.0);
    // The move resumes from where it paused. Three frames were already done, so one more second is
    // enough to finish it, and it stops at exactly 100.
    EXPECT_FLOAT_EQ(kept->getPositionX(), 100.f);
}

TEST_F(NodeTest, OpacityCascadesAndInvisibleSubtreesDrawNothing) {
    Node* root = Node::create();
    RefPtr<Node> keep(root);
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    mid->setOpacity(128);
    leaf->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, which gives 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    root->setOpacity(0);
    // A zero anywhere above brings the product to 0, whatever the leaf's own value.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
}

/// A node that queues one coloured square, so draw order can be read off the queue.
class Marker : public Node {
  public:
    // The caller does not own the result; adding it to a parent keeps it alive.
    static Marker* create(uint8_t id) {
        auto* m = new Marker();
        m->id = id;
        m->setContentSize({10, 10});
        m->autorelease();
        return m;
    }
    // The id travels in the red channel, where Journal picks it up again.
    void draw(RenderQueue& q, const AffineTransform& t, uint8_t opacity) override {
        q.addColorRect(Rect(0, 0, 10, 10), t, {id, 0, 0, opacity});
    }
    uint8_t id = 0;
};

struct Journal : RenderBackend {
    // Starting afresh keeps the ids of one frame from mixing with those of the next.
    void beginFrame() override { ids.clear(); }
    void draw(const DrawCommand& c) override { ids.push_back(c.color.r); }
    void endFrame() override {}
    std::vector<int> ids;
};

TEST_F(NodeTest, DrawOrderIsGlobalZThenSceneGraph) {
    Node* root = Node::create();
    RefPtr<Node> keep(root);
    Marker* m1 = Marker::create(1);
    Marker* m2 = Marker::create(2);
    Marker* m3 = Marker::create(3);
    Marker* m4 = Marker::create(4);
    Marker* hidden = Marker::create(5);
    root->addChild(m1, 2);
    root->addChild(m2, 1);
    m2->addChild(m3, -1);  // behind its parent
    root->addChild(m4, 0);
    m4->setGlobalZOrder(10);  // on top of everything
    m1->addChild(hidden);
    hidden->setVisible(false);
    RenderQueue q;
    root->visit(q, AffineTransform::identity(), 255);
    Journal j;
    q.flush(j);
    // By local z alone the order would be 4, then 3 and 2 (the child at -1 goes behind its
    // parent), then 1. Global z 10 moves 4 to the end, and the hidden node 5 adds nothing.
    EXPECT_EQ(j.ids, (std::vector<int>{3, 2, 1, 4}));
}

TEST_F(NodeTest, MissingPictureGivesAnEmptySprite) {
    Sprite* s = Sprite::create("nowhere.png");
    // A missing picture still yields a usable sprite, so callers need no null check for it. It
    // keeps the path that was asked for, has no size and queues no draw command.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getPicturePath(), "nowhere.png");
    RenderQueue q;
    s->visit(q, AffineTransform::identity(), 255);
    EXPECT_TRUE(q.commands().empty());
}

TEST_F(NodeTest, SpriteShowsItsTextureAndFollowsAReplacement) {
    // The pixel data must hold width * height * 4 bytes, one byte per channel.
    Texture* small = Texture::createWithPixels("a.png", 2, 3, std::vector<uint8_t>(2 * 3 * 4, 255));
    Texture* big =
        Texture::createWithPixels("b.png", 40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
    Sprite* s = Sprite::createWithTexture(small);
    s->setPosition(100, 100);
    EXPECT_EQ(s->getContentSize(), Size(2, 3));
    s->setTexture(big);
    // The size follows the new texture while the centre stays at (100, 100): 100 - 40 / 2 = 80 and
    // 100 - 20 / 2 = 90.
    expectRect(s->getBoundingBox(), 80, 90, 40, 20);
    RenderQueue q;
    // The 200 stands for the opacity inherited from a parent. The sprite is itself opaque, so it
    // arrives unchanged as the command's alpha.
    s->visit(q, AffineTransform::identity(), 200);
    ASSERT_EQ(q.commands().size(), 1u);
    EXPECT_EQ(q.commands()[0].texture.get(), big);
    EXPECT_EQ(q.commands()[0].color.a, 200);
}

TEST_F(NodeTest, ProgressBarShowsItsPercentageFromTheMidpoint) {
    Texture* t =
        Texture::createWithPixels("bar.png", 200, 20, std::vector<uint8_t>(200 * 20 * 4, 255));
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(t));
    bar->setMidpoint({0, 0.5f});
    // The bar changes along x only, so the visible part keeps its full height of 1.
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    expectRect(bar->visibleFraction(), 0, 0, 0.25f, 1);
    bar->setMidpoint({1, 0.5f});
    // From the right end, a quarter of the bar covers 0.75 to 1, so it starts at 1 - 0.25.
    expectRect(bar->visibleFraction(), 0.75f, 0, 0.25f, 1);
    // Values above 100 are cut to 100, and NaN, which no range comparison would catch, becomes 0.
    bar->setPercentage(150);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    bar->setPercentage(std::nanf(""));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
}

TEST_F(NodeTest, ProgressToMovesTheBar) {
    Layer* layer = runSceneWithLayer();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create());
    layer->addChild(bar);
    bar->runAction(ProgressTo::create(1.0, 80));
    driver.advance(0.5);
    EXPECT_NEAR(bar->getPercentage(), 40.f, 2.f);
    driver.advance(0.6);
    // By now 1.1 s have passed for an action of 1 s. The bar must rest at exactly 80 and not run
    // on to 88.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80.f);
}

TEST_F(NodeTest, LabelSizeComesFromTheMeasurer) {
    Label* label = Label::create("Hello", 20);
    Size estimate = label->getContentSize();
    EXPECT_GT(estimate.width, 0);
    // The measurer is shared by all labels. Until one is set, a label works out an estimate of its
    // own.
    Label::setMeasurer([](const std::string& s, const TextStyle& st) {
        return Size(float(s.size()) * st.fontSize, st.fontSize);
    });
    // A new string triggers a new measurement: 6 characters * 20 = 120 wide and 20 high.
    label->setString("Hello!");
    EXPECT_EQ(label->getContentSize(), Size(120, 20));
    // The measurer is static and would otherwise carry over into later tests.
    Label::setMeasurer(nullptr);
}

TEST_F(NodeTest, NonFiniteTransformValuesAreRefused) {
    Node* n = Node::create();
    n->setPosition(5, 6);
    // One bad coordinate rejects the whole call: the valid y of 1 is not taken either, and (5, 6)
    // stays.
    n->setPosition(std::nanf(""), 1);
    n->setScale(INFINITY);
    n->setRotation(std::nanf(""));
    // The negative width spoils the pair, so the height of 5 is not taken either.
    n->setContentSize({-1, 5});
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    EXPECT_EQ(n->getScale(), 1.f);
    EXPECT_EQ(n->getRotation(), 0.f);
    EXPECT_EQ(n->getContentSize(), Size(0, 0));
}

TEST_F(NodeTest, TimersKeepTheirPeriodAndFireOnce) {
    Layer* layer = runSceneWithLayer();
    std::vector<uint64_t> every, once;
    layer->schedule([&](float) { every.push_back(director.getFrameCount()); }, 0.25f, "every");
    layer->scheduleOnce([&](float) { once.push_back(director.getFrameCount()); }, 0.5f, "once");
    uint64_t start = director.getFrameCount();
    driver.advance(2.0);
    // With 60 frames in 2 s, 0.25 s is 7.5 frames. The timer must carry the half frame over:
    // restarting from zero each time would take 8 frames a turn and fit just 7 firings into 60
    // frames.
    ASSERT_EQ(every.size(), 8u);
    EXPECT_EQ(every.back() - start, 59u);  // 2.0 s is reached on the 60th frame (index 59)
    ASSERT_EQ(once.size(), 1u);
    // The key given to schedule identifies the timer here; the extra second after it must add no
    // firing.
    layer->unschedule("every");
    driver.advance(1.0);
    EXPECT_EQ(every.size(), 8u);
}

TEST_F(NodeTest, ClassNameIsTheUnqualifiedDynamicType) {
    EXPECT_EQ(Sprite::create()->className(), "Sprite");
    // Marker does not supply a name itself, so it must come from the object's actual type, with
    // the enclosing namespaces stripped.
    EXPECT_EQ(Marker::create(0)->className(), "Marker");
}

}  // namespace
}  // namespace engine::test
