/*
 * Checks how touches, keys, acceleration readings and physics contacts reach their listeners,
 * mostly by comparing a list of recorded calls with the expected one. The fixture starts a scene
 * with one layer and its helpers hang recording listeners on it. Input then goes in through the
 * driver or straight into the dispatcher, and callbacks append their names to the shared list. As
 * that list keeps dispatch order, one comparison shows who was called, in which order, and who was
 * left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/menu.h"
#include "engine/core/node.h"
#include "engine/core/physics.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

class EventsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
    }
    EventDispatcher& dispatcher() { return director.eventDispatcher(); }

    /// A one-by-one listener on a new child of the layer at `z` that records its calls.
    EventListenerTouchOneByOne* addRecorder(const std::string& name, int z, bool claims,
                                            bool swallows) {
        // A node of its own gives each recorder its own draw position, so `z` decides which
        // recorder hears a touch first.
        Node* node = Node::create();
        layer->addChild(node, z, name);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The value returned here decides whether the listener owns the touch: without a claim its
        // moved and ended callbacks stay silent. `name` and `claims` are captured by value because
        // the callback runs long after this call has returned.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back(name + ".began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ".ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // These callbacks add one entry per call, however many touches the vector holds.
    void addAllAtOnce() {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) {
            calls.push_back("all.began");
        };
        l->onTouchesMoved = [this](const std::vector<Touch*>&, Event*) {
            calls.push_back("all.moved");
        };
        l->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) {
            calls.push_back("all.ended");
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    }
    using Calls = std::vector<std::string>;
    Layer* layer = nullptr;
    Calls calls;
};

TEST_F(EventsTest, AFingerDownFromBeforeATimeIsKnownUntilItIsUp) {
    driver.step(3);
    // Finger 1 goes down at exactly this time. The query compares strictly, so asking with
    // `before` does not count it, while asking with `later`, three frames on, does.
    const double before = director.getTotalTime();
    dispatcher().dispatchTouch(TouchPhase::Began, 1, {10, 10});
    driver.step(3);
    const double later = director.getTotalTime();
    dispatcher().dispatchTouch(TouchPhase::Began, 2, {20, 20});
    EXPECT_FALSE(dispatcher().isFingerDownFromBefore(before, 2))
        << "finger 1 went down at that time, not before";
    EXPECT_TRUE(dispatcher().isFingerDownFromBefore(later, 2)) << "finger 1 is down from before";
    EXPECT_FALSE(dispatcher().isFingerDownFromBefore(later, 1))
        << "the finger asked about is left out";
    dispatcher().dispatchTouch(TouchPhase::Ended, 1, {10, 10});
    EXPECT_FALSE(dispatcher().isFingerDownFromBefore(later, 2));
    dispatcher().dispatchTouch(TouchPhase::Ended, 2, {20, 20});
    // A finger that went down while the dispatcher was off (a fade) counts as well.
    dispatcher().setEnabled(false);
    // The touch is sent while dispatching is off: no listener needs to hear it, but the finger
    // must still be tracked.
    dispatcher().dispatchTouch(TouchPhase::Began, 3, {30, 30});
    dispatcher().setEnabled(true);
    // Time has to move past the moment finger 3 went down, or the strict comparison would leave it
    // out.
    driver.step();
    // Finger 4 never goes down. It only stands as the one asking, so that finger 3 is not the
    // finger left out.
    EXPECT_TRUE(dispatcher().isFingerDownFromBefore(director.getTotalTime(), 4));
    dispatcher().dispatchTouch(TouchPhase::Ended, 3, {30, 30});
    EXPECT_FALSE(dispatcher().isFingerDownFromBefore(director.getTotalTime(), 4));
}

// Both recorders would claim, but the higher z is asked first. Its swallowing claim ends the walk,
// which keeps the touch from the lower recorder and from the all-at-once listener through all
// three phases.
TEST_F(EventsTest, SwallowedClaimReachesNoLowerListener) {
    addRecorder("low", 1, true, true);
    addRecorder("high", 2, true, true);
    addAllAtOnce();
    driver.touchDown({10, 10});
    driver.touchMove({20, 20});
    driver.touchUp({20, 20});
    EXPECT_EQ(calls, (Calls{"high.began", "high.moved", "high.ended"}));
}

TEST_F(EventsTest, UnclaimedTouchGoesDownAndToAllAtOnceListeners) {
    addRecorder("low", 1, true, false);
    // The swallow flag has no effect here, because this listener returns false and swallowing
    // applies only to a claimed touch.
    addRecorder("high", 2, false, true);
    addAllAtOnce();
    driver.touchDown({10, 10});
    driver.touchMove({20, 20});
    driver.touchUp({20, 20});
    // Only the claimer gets moves and the end; a non-swallowing claim still reaches all-at-once.
    EXPECT_EQ(calls, (Calls{"high.began", "low.began", "all.began", "low.moved", "all.moved",
                            "low.ended", "all.ended"}));
}

TEST_F(EventsTest, OrderFollowsFixedPriorityThenGlobalZThenDrawOrder) {
    addRecorder("first", 5, false, false);
    addRecorder("second", 1, false, false);
    EventListenerTouchOneByOne* raised = addRecorder("raised", 0, false, false);
    // The global z is changed after the listener was registered, so the order must follow the
    // node's present value. It lifts a node with local z 0 above those with 5 and 1.
    raised->getNode()->setGlobalZOrder(10);
    // Priority 3 is registered before -3, so registration order alone could not produce the
    // expected list. Negative priorities run ahead of the scene graph listeners and positive ones
    // after them.
    for (int priority : {3, -3}) {
        auto* fixed = EventListenerTouchOneByOne::create();
        fixed->onTouchBegan = [this, priority](Touch*, Event*) {
            calls.push_back("fixed" + std::to_string(priority));
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(fixed, priority);
    }
    driver.tap({1, 1});
    EXPECT_EQ(calls, (Calls{"fixed-3", "raised.began", "first.began", "second.began", "fixed3"}));
}

TEST_F(EventsTest, RemovingAllListenersInsideBeganLeavesNothingReacting) {
    addRecorder("low", 1, true, true);
    addAllAtOnce();
    auto* top = EventListenerTouchOneByOne::create();
    // Returning false would normally let the touch go on to "low" and the all-at-once listener.
    // Both are removed while the dispatch is still under way, so it must skip listeners that were
    // present when it began.
    top->onTouchBegan = [this](Touch*, Event*) {
        calls.push_back("top.began");
        dispatcher().removeAllEventListeners();
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(top, -1);
    driver.touchDown({5, 5});
    driver.touchUp({5, 5});
    driver.tap({5, 5});
    EXPECT_EQ(calls, (Calls{"top.began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventsTest, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [this](Touch*, Event*) {
        // The list is empty only in the first tap, so "late" is added once. In the second tap it
        // comes before the adder, since scene graph listeners run ahead of fixed priority 1.
        if (calls.empty()) addRecorder("late", 0, false, false);
        calls.push_back("adder");
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(adder, 1);
    driver.tap({0, 0});
    driver.tap({0, 0});
    EXPECT_EQ(calls, (Calls{"adder", "late.began", "adder"}));
}

TEST_F(EventsTest, ListenerOfANodeNeverAddedStaysSilentAndSaysSo) {
    Node* loose = Node::create();
    loose->setName("loose");
    // Holds the node past the frame's end, when autoreleased objects without another owner are
    // destroyed.
    RefPtr<Node> keep(loose);
    int began = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts the call and claims the touch in one expression; the count must stay 0.
    l->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    dispatcher().addEventListenerWithSceneGraphPriority(l, loose);
    dispatcher().addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(),
                                                        nullptr);
    driver.tap({1, 1});
    EXPECT_EQ(began, 0);
    EXPECT_TRUE(log.contains("'loose' that is not running"));
    EXPECT_TRUE(log.contains("without a node", LogLevel::Error));
}

TEST_F(EventsTest, RemovingANodeWithCleanupRemovesItsListeners) {
    auto* l = addRecorder("gone", 1, true, true);
    // Removing the node makes the dispatcher drop its listener, so this reference keeps `l` valid
    // for the check that follows.
    RefPtr<EventListener> keep(l);
    l->getNode()->removeFromParent();
    EXPECT_FALSE(l->isRegistered());
    driver.tap({1, 1});
    EXPECT_TRUE(calls.empty());
}

// The finger is never lifted before the reset. If the dispatcher still remembered it, the second
// touch with the same id 1 might not count as a new one.
TEST_F(EventsTest, AFingerLeftDownDoesNotOutliveATearDown) {
    director.eventDispatcher().dispatchTouch(TouchPhase::Began, 1, {5, 5});
    EXPECT_EQ(dispatcher().activeTouches(), 1u);
    director.reset();
    // The old layer went away with its scene, so `layer` must be renewed before addRecorder
    // attaches a node to it.
    layer = runSceneWithLayer();
    addRecorder("after", 1, true, true);
    director.eventDispatcher().dispatchTouch(TouchPhase::Began, 1, {5, 5});
    EXPECT_EQ(calls, (Calls{"after.began"}));
}

TEST_F(EventsTest, KeyboardSeesBackAndBackspaceAsDistinctReleases) {
    std::vector<KeyCode> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    dispatcher().addEventListenerWithFixedPriority(keys, 3);
    driver.key(KeyCode::Back);
    driver.key(KeyCode::Backspace);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Backspace}));
}

TEST_F(EventsTest, AccelerationAndContactListenersAreServed) {
    int readings = 0;
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create(
            [&](Acceleration* a, Event*) { readings += a->x > 0 ? 1 : 0; }),
        layer);
    driver.accelerate({0.5, 0, 0, 0});
    EXPECT_EQ(readings, 1);

    auto* contact = EventListenerPhysicsContact::create();
    // The contact holds two null pointers, which is fine as long as the callback does not look
    // into it.
    contact->onContactBegin = [](PhysicsContact&) { return false; };
    dispatcher().addEventListenerWithSceneGraphPriority(contact, layer);
    PhysicsContact c(nullptr, nullptr);
    // With 0 as second argument the callback's refusal comes back as the result; with 1 the result
    // is true although the same listener is still registered.
    EXPECT_FALSE(dispatcher().dispatchPhysicsContact(c, 0));
    EXPECT_TRUE(dispatcher().dispatchPhysicsContact(c, 1));
}

TEST_F(EventsTest, MenuCallsItsItemWhenTheFingerLiftsOnIt) {
    int pressed = 0;
    auto* item = MenuItemImage::create("none.png", "none.png", [&](Ref*) { ++pressed; });
    // The size is set by hand, so the area that reacts does not depend on the image.
    item->setContentSize({90, 90});
    item->setPosition(910, 180);
    Menu* menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its position in the layer, and the
    // tap coordinates can match it directly.
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);
    addRecorder("under", 0, true, true);

    driver.tap({910, 180});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(calls.empty()) << "the menu swallows the touch it claims";

    driver.touchDown({910, 180});
    driver.touchMove({500, 300});  // slid off the button
    driver.touchUp({500, 300});
    EXPECT_EQ(pressed, 1);

    menu->setEnabled(false);
    driver.tap({910, 180});
    EXPECT_EQ(pressed, 1);
    // The list covers the whole test: the slid-off touch did not reach the recorder below either,
    // and only the tap on the disabled menu fell through.
    EXPECT_EQ(calls, (Calls{"under.began", "under.ended"}));
}

}  // namespace
}  // namespace engine::test
