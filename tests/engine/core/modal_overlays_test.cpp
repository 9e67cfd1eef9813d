/*
 * Exercises a stack of modal overlays: while a running overlay is on top, a new touch stays within
 * its tree, and keys go to the key listener it was pushed with, if it has one. The input tests
 * share a fixture whose listeners append a name and a phase to one log, which is compared with the
 * expected sequence. The tests push or remove overlays between touches, keys and frames fed
 * through the driver. The drawing test leaves the stack out: it sets a draw floor on a node
 * directly and reads the resulting order from a journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/render_queue.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

/// A scene with a listening node "under" (a scene button) and an overlay node holding a
/// listening child "button", each recording what it hears.
class ModalOverlaysTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
        // At z 5 this button lies above the overlay at z 1, so in plain scene order it would claim
        // a touch first. A "button" entry in the log can therefore come only from the modal rule.
        under = addListening(layer, "under", 5);
        overlay = Node::create();
        layer->addChild(overlay, 1);
        overlayButton = addListening(overlay, "button", 0);
    }
    EventDispatcher& dispatcher() { return director.eventDispatcher(); }
    ModalOverlays& modals() { return dispatcher().modals(); }

    /// A child of `parent` whose swallowing listener claims every touch.
    Node* addListening(Node* parent, const std::string& name, int z) {
        Node* node = Node::create();
        parent->addChild(node, z, name);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Returning true claims the touch, which is what brings the later moved and ended calls
        // here. The name is captured by value because the listener outlives the reference
        // parameter.
        l->onTouchBegan = [this, name](Touch*, Event*) {
            calls.push_back(name + ".began");
            return true;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ".ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return node;
    }
    // With a node the listener follows that node's place in the scene; with null it has a fixed
    // priority and belongs to no node.
    EventListenerKeyboard* addKeys(const std::string& name, Node* node) {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this, name](KeyCode, Event*) { calls.push_back(name + ".key"); };
        if (node)
            dispatcher().addEventListenerWithSceneGraphPriority(keys, node);
        else
            dispatcher().addEventListenerWithFixedPriority(keys, 3);
        return keys;
    }

    Layer* layer = nullptr;
    Node* under = nullptr;
    Node* overlay = nullptr;
    Node* overlayButton = nullptr;
    Calls calls;
};

TEST_F(ModalOverlaysTest, ATouchDownUnderAnOverlayReachesOnlyItsTreeInEveryPhase) {
    // This listener sits on the layer, outside the overlay's tree, so "all.began" must stay out of
    // the log while the overlay is up.
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) {
        calls.push_back("all.began");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(all, layer);

    modals().push(overlay);
    EXPECT_EQ(modals().top(), overlay);
    driver.touchDown({10, 10});
    modals().remove(overlay);  // gone while the finger is down: the rest of the touch is still its
    driver.touchMove({20, 20});
    driver.touchUp({20, 20});
    EXPECT_EQ(calls, (Calls{"button.began", "button.moved", "button.ended"}));

    calls.clear();
    // A tap moves nowhere, hence no "moved" entry.
    driver.tap({10, 10});
    EXPECT_EQ(calls, (Calls{"under.began", "under.ended"}))
        << "without the overlay the scene answers again";
}

TEST_F(ModalOverlaysTest, AnOverlayWithoutListenersSwallowsEveryTouch) {
    Node* blank = Node::create();
    layer->addChild(blank, 0);
    // The button "under" would claim this tap, so an empty log shows that the overlay blocks it
    // even with nothing of its own to take it.
    modals().push(blank);
    driver.tap({10, 10});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ModalOverlaysTest, AFingerAlreadyDownKeepsItsListener) {
    driver.touchDown({10, 10});
    // The button claimed the finger before the push, so the release still belongs to it; otherwise
    // it would be left pressed.
    modals().push(overlay);
    driver.touchUp({10, 10});
    EXPECT_EQ(calls, (Calls{"under.began", "under.ended"}));
}

TEST_F(ModalOverlaysTest, TheTopOverlaysKeyListenerHearsKeysAlone) {
    EventListenerKeyboard* sceneKeys = addKeys("scene", nullptr);
    EventListenerKeyboard* overlayKeys = addKeys("overlay", overlay);
    (void)sceneKeys;
    modals().push(overlay);  // no key listener of its own: keys go everywhere
    driver.key(KeyCode::Back);
    // Both listeners hear the key; their order is left open, so just the count is checked.
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    // Pushing the same overlay again, now with a listener, takes effect at once and silences the
    // scene's listener.
    modals().push(overlay, overlayKeys);
    driver.key(KeyCode::Back);
    EXPECT_EQ(calls, (Calls{"overlay.key"}));

    calls.clear();
    // One removal is enough to reopen the keys, although the overlay was pushed twice.
    modals().remove(overlay);
    driver.key(KeyCode::Back);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ModalOverlaysTest, TheLastPushedRunningOverlayIsOnTopAndDrawsOverEverything) {
    Node* second = Node::create();
    layer->addChild(second, 0);
    modals().push(overlay);
    modals().push(second);
    EXPECT_EQ(modals().top(), second);
    // Floors rise by one per place in the stack: overlay has kDrawLevel and second, pushed after
    // it, has kDrawLevel + 1.
    EXPECT_FLOAT_EQ(second->getDrawFloor(), ModalOverlays::kDrawLevel + 1);

    // A node off the running scene is never on top.
    RefPtr<Node> offstage(Node::create());
    modals().push(offstage.get());
    EXPECT_EQ(modals().top(), second);

    modals().push(overlay);  // pushed again: moves to the top
    EXPECT_EQ(modals().top(), overlay);
    modals().remove(offstage.get());
    modals().remove(overlay);
    EXPECT_EQ(modals().top(), second);
    EXPECT_FALSE(overlay->hasDrawFloor());
    // With the other two gone, second is the lowest entry, so its floor has dropped from
    // kDrawLevel + 1 to kDrawLevel.
    EXPECT_FLOAT_EQ(second->getDrawFloor(), ModalOverlays::kDrawLevel);
}

TEST_F(ModalOverlaysTest, CleanupOrDeathTakesAnOverlayOffTheStack) {
    modals().push(overlay);
    overlay->removeFromParentAndCleanup(true);
    EXPECT_FALSE(modals().contains(overlay));
    {
        Node* brief = Node::create();
        layer->addChild(brief);
        modals().push(brief);
        layer->removeChild(brief, false);  // no cleanup: it stays on the stack until it dies
        EXPECT_TRUE(modals().contains(brief));
    }
    driver.step();  // the autoreleased node dies
    // The dead node must leave no pointer behind, or the next touch would be checked against freed
    // memory.
    EXPECT_EQ(modals().size(), 0u);
    driver.tap({10, 10});
    EXPECT_EQ(calls, (Calls{"under.began", "under.ended"}));
}

/// A node that queues one square whose red channel names it.
class Marker : public Node {
  public:
    // The returned node is autoreleased: a parent or a RefPtr must take it before the pool drains.
    static Marker* create(uint8_t id) {
        auto* m = new Marker();
        m->id = id;
        m->autorelease();
        return m;
    }
    void draw(RenderQueue& q, const AffineTransform& t, uint8_t opacity) override {
        q.addColorRect(Rect(0, 0, 10, 10), t, {id, 0, 0, opacity});
    }
    uint8_t id = 0;
};

struct Journal : RenderBackend {
    void beginFrame() override {}
    // Reads back the id that Marker put in the red channel. Nothing clears the list, so a second
    // flush into the same journal would append.
    void draw(const DrawCommand& c) override { ids.push_back(c.color.r); }
    void endFrame() override {}
    std::vector<int> ids;
};

TEST_F(ModalOverlaysTest, AnOverlaysSubtreeDrawsOverHigherGlobalZAndBelowOrder) {
    RefPtr<Node> root(Node::create());
    Marker* dialog = Marker::create(1);
    Marker* dialogChild = Marker::create(2);
    Marker* behindChild = Marker::create(3);
    Marker* popup = Marker::create(4);
    root->addChild(dialog, 0);
    dialog->addChild(dialogChild, 0);
    dialog->addChild(behindChild, -1);
    root->addChild(popup, 5);
    popup->setGlobalZOrder(10);
    // Set on the dialog alone, the floor must carry its children too and outrank the popup's
    // global z of 10.
    dialog->setDrawFloor(ModalOverlays::kDrawLevel);
    RenderQueue q;
    root->visit(q, AffineTransform::identity(), 255);
    Journal j;
    q.flush(j);
    // The popup (4) comes first despite its global z. Inside the dialog, the child at z -1 (3)
    // precedes its parent (1), and the child at z 0 (2) follows it.
    EXPECT_EQ(j.ids, (std::vector<int>{4, 3, 1, 2}))
        << "the whole subtree, its own order kept, over the popup";
}

}  // namespace
}  // namespace engine::test
