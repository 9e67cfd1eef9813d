#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/render_queue.h"
#include "engine/core/sprite.h"
#include "engine/core/view.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

/// A layer that writes its lifecycle calls into a shared journal.
class JournalLayer : public Layer {
  public:
    // The returned layer belongs to the autorelease pool, so it must be added to a parent before
    // the frame ends. It keeps a bare pointer to the journal and still writes through it on
    // destruction, so the journal has to live longer than the layer.
    static JournalLayer* create(std::vector<std::string>* journal, const std::string& name) {
        auto* layer = new JournalLayer();
        layer->init();
        layer->journal_ = journal;
        layer->setName(name);
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        // The base class runs first, so an entry means that the layer's own enter or exit work is
        // already done.
        Layer::onEnter();
        journal_->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        journal_->push_back(getName() + ".entered");
    }
    void onExit() override {
        Layer::onExit();
        journal_->push_back(getName() + ".exit");
    }
    ~JournalLayer() override { journal_->push_back(getName() + ".destroyed"); }

  private:
    std::vector<std::string>* journal_ = nullptr;
};

Scene* sceneWith(Layer* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

int countTouchBegans(Director& director, Node* node, int* counter) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [counter](Touch*, Event*) {
        ++*counter;
        return true;
    };
    director.eventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return 0;
}

class DirectorTest : public EngineTest {
  protected:
    std::vector<std::string> journal;  // outlives the scenes torn down in TearDown
};

TEST_F(DirectorTest, FirstSceneIsShownWithoutTransition) {
    director.runWithScene(sceneWith(JournalLayer::create(&journal, "a")));
    driver.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.entered"}));
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorTest, ReplacementFadesForHalfASecondAndDestroysTheOldScene) {
    director.runWithScene(sceneWith(JournalLayer::create(&journal, "a")));
    driver.step();
    // The extra sprites make the final node count meaningful: the new scene adds two nodes (scene
    // and layer), while the old one takes 52 with it, so the total can drop only if the old tree
    // was really freed.
    for (int i = 0; i < 50; ++i) director.getRunningScene()->addChild(Sprite::create());
    // This step also drains the autorelease pool, so the count taken next holds no short-lived
    // leftovers.
    driver.step();
    long nodesWithA = Node::liveNodeCount();
    journal.clear();

    JournalLayer* b = JournalLayer::create(&journal, "b");
    int touches = 0;
    countTouchBegans(director, b, &touches);
    director.replaceScene(sceneWith(b));
    driver.step();  // the change starts at the end of this frame
    // The new layer enters while the old one has not yet exited, because both scenes stay alive
    // during the fade.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.enter"}));
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(director.getRunningScene(), b->getParent());

    // Touches during the fade reach nobody.
    driver.tap({480, 320});
    EXPECT_EQ(touches, 0);

    // The count of 14 includes two frames used by the tap above, so changing that tap moves the
    // boundary checked here.
    driver.step(12);  // 14 frames into the fade
    EXPECT_TRUE(director.isInTransition());
    driver.step();  // frame 15: 0.5 s
    EXPECT_FALSE(director.isInTransition());
    // The old scene is gone before the new layer hears that the transition finished, so code in
    // onEnterTransitionDidFinish can rely on the old scene's memory being released.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.enter", "a.exit", "a.destroyed", "b.entered"}));
    EXPECT_LT(Node::liveNodeCount(), nodesWithA);  // the old scene and its 50 sprites are gone

    driver.tap({480, 320});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, TheSceneShownTimeIsTheEndOfTheFrameItsFadeFinished) {
    director.runWithScene(sceneWith(JournalLayer::create(&journal, "a")));
    driver.step();
    const double frame = director.getAnimationInterval();
    EXPECT_NEAR(director.getSceneShownTime(), frame, 1e-9)
        << "the first scene: the end of its first frame";
    driver.step(10);
    director.replaceScene(sceneWith(JournalLayer::create(&journal, "b")));
    driver.step();
    EXPECT_TRUE(std::isinf(director.getSceneShownTime())) << "still fading in";
    while (director.isInTransition()) driver.step();
    // The fade began at the end of frame 12 and took 15 frames: the scene is wholly shown from
    // the end of frame 27.
    EXPECT_NEAR(director.getSceneShownTime(), 27 * frame, 1e-6);
    EXPECT_NEAR(director.getSceneShownTime(), director.getTotalTime(), 1e-9);
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneDarkeningThenTheNewBrightening) {
    director.runWithScene(sceneWith(Layer::create()));
    driver.step();
    Scene* next = sceneWith(Layer::create());
    director.replaceScene(next);
    driver.step();
    auto overlayAlpha = [&] {
        RenderQueue q;
        director.visitScene(q);
        for (const auto& c : q.commands())
            if (c.kind == DrawCommand::Kind::ColorQuad) return int(c.color.a);
        return 0;
    };
    std::vector<int> alphas;
    for (int i = 0; i < 15; ++i) {
        driver.step();
        alphas.push_back(overlayAlpha());
    }
    EXPECT_GT(alphas[6], alphas[2]);   // darkening
    EXPECT_LT(alphas[12], alphas[8]);  // brightening
    EXPECT_EQ(alphas.back(), 0);       // done
}

TEST_F(DirectorTest, SecondReplacementDuringAFadeFinishesTheFirst) {
    director.runWithScene(sceneWith(JournalLayer::create(&journal, "a")));
    driver.step();
    director.replaceScene(sceneWith(JournalLayer::create(&journal, "b")));
    driver.step(3);
    director.replaceScene(sceneWith(JournalLayer::create(&journal, "c")));
    driver.step();
    driver.advance(0.6);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.entered", "b.enter", "a.exit",
                                                 "a.destroyed", "b.entered", "c.enter", "b.exit",
                                                 "b.destroyed", "c.entered"}));
}

TEST_F(DirectorTest, StoppedFrameLoopFreezesActionsAndRestartContinues) {
    Layer* layer = runSceneWithLayer();
    layer->runAction(MoveBy::create(1.0, {300, 0}));
    driver.advance(0.5);
    float x = layer->getPositionX();
    driver.background();
    driver.advance(5.0);
    // Compared with the captured x, not a computed 150, so the check is purely that five seconds
    // in the background moved nothing.
    EXPECT_FLOAT_EQ(layer->getPositionX(), x);
    driver.foreground();
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 300.f);
}

TEST_F(DirectorTest, EndTearsDownTheSceneAndStopsTheLoop) {
    director.runWithScene(sceneWith(JournalLayer::create(&journal, "a")));
    driver.step();
    int calls = 0;
    director.getRunningScene()->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })})));
    director.end();
    driver.advance(1.0);
    EXPECT_TRUE(director.hasEnded());
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(journal.back(), "a.destroyed");
    EXPECT_EQ(calls, 0);
}

TEST_F(DirectorTest, FrameHooksRunInTheirPhases) {
    std::vector<std::string> order;
    // The End hook is registered before the Start hook, so the expected order can come only from
    // the phases.
    director.addFrameHook(FramePhase::End, [&] { order.push_back("end"); });
    int start = director.addFrameHook(FramePhase::Start, [&] { order.push_back("start"); });
    Layer* layer = runSceneWithLayer();
    layer->runAction(CallFunc::create([&] { order.push_back("action"); }));
    // Drops entries the hooks may have made while the scene was being set up. The action has not
    // run yet, since it waits for the next step.
    order.clear();
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "action", "end"}));
    director.removeFrameHook(start);
    order.clear();
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"end"}));
}

TEST_F(DirectorTest, HooksChangingTheHookListWhileTheyRun) {
    // A hook that removes a later hook of its phase, and adds hooks: the removed one is not
    // called again, not even later in the same walk; the added ones first run in the next frame.
    runSceneWithLayer();
    std::vector<std::string> order;
    int later = 0;
    int added = 0;
    director.addFrameHook(FramePhase::Start, [&] {
        order.push_back("first");
        director.removeFrameHook(later);
        if (added++ == 0)
            for (int i = 0; i < 64; ++i)  // enough to move a vector's storage
                director.addFrameHook(FramePhase::Start, [&order, i] {
                    if (i == 0) order.push_back("added");
                });
    });
    later = director.addFrameHook(FramePhase::Start, [&] { order.push_back("later"); });
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(DirectorTest, TimerThatSchedulesTimersWhileItRuns) {
    // The running callback stays where it is while it adds many timers (it is called in
    // place), and the timers it adds first fire in the next frame. The callback holds one
    // pointer, small enough to live inside its std::function, and reads it after scheduling.
    Layer* layer = runSceneWithLayer();
    struct State {
        Layer* layer;
        std::vector<int> fired;
        int rounds = 0;
    } state{layer, {}, 0};
    State* s = &state;
    layer->schedule(
        [s](float) {
            for (int i = 0; s->rounds == 0 && i < 64; ++i)
                s->layer->schedule([s, i](float) { s->fired.push_back(i); }, 0.f,
                                   "added" + std::to_string(i));
            ++s->rounds;
        },
        0.f, "adder");
    driver.step();
    EXPECT_EQ(state.rounds, 1);
    EXPECT_TRUE(state.fired.empty());
    driver.step();
    EXPECT_EQ(state.rounds, 2);
    EXPECT_EQ(state.fired.size(), 64u);
}

// A backend that keeps copies of its own: records what it was asked to upload ahead, and
// what it drew.
class UploadingBackend : public RenderBackend {
  public:
    void beginFrame() override {}
    void draw(const DrawCommand& c) override {
        if (c.texture) drawn.push_back(c.texture->path());
    }
    void endFrame() override {}
    bool uploadAhead(Texture* texture) override {
        if (uploaded.count(texture->path())) return false;
        uploaded.insert(texture->path());
        ahead.push_back(texture->path());
        return true;
    }
    std::set<std::string> uploaded;
    std::vector<std::string> ahead, drawn;
};

Texture* pictureOf(const std::string& path, int width, int height) {
    return Texture::createWithPixels(path, width, height,
                                     std::vector<uint8_t>(std::size_t(width * height * 4), 255));
}

TEST_F(DirectorTest, TheNewScenesPicturesGoUpSpreadOverTheFadesFirstHalf) {
    // Ten 1 MiB pictures and a 16 MiB one (more than one frame may send: never ahead). The
    // frame that builds the new scene sends nothing; the fade's first half (7 frames of a
    // 0.5 s fade at 30 a second) shares the 10 MiB out, 10/7 MiB a frame, so each frame sends
    // two pictures in draw order and all ten are up before the new scene is first drawn. The
    // old scene's picture is never asked for.
    UploadingBackend backend;
    director.setRenderBackend(&backend);
    Layer* a = Layer::create();
    a->addChild(Sprite::createWithTexture(pictureOf("old.png", 512, 512)));
    director.runWithScene(sceneWith(a));
    driver.step();
    EXPECT_TRUE(backend.ahead.empty());  // no fade, nothing ahead

    Layer* b = Layer::create();
    for (int i = 0; i < 10; ++i)
        b->addChild(
            Sprite::createWithTexture(pictureOf("new" + std::to_string(i) + ".png", 512, 512)));
    b->addChild(Sprite::createWithTexture(pictureOf("huge.png", 2048, 2048)));
    director.replaceScene(sceneWith(b));
    driver.step();  // the fade starts
    EXPECT_TRUE(backend.ahead.empty());
    std::vector<std::size_t> aheadAfterFrame;
    bool newSceneDrawn = false;
    std::size_t aheadWhenFirstDrawn = 0;
    while (director.isInTransition()) {
        backend.drawn.clear();
        driver.step();
        aheadAfterFrame.push_back(backend.ahead.size());
        bool drawsNew = std::find(backend.drawn.begin(), backend.drawn.end(), "new0.png") !=
                        backend.drawn.end();
        if (drawsNew && !newSceneDrawn) aheadWhenFirstDrawn = backend.ahead.size();
        newSceneDrawn = newSceneDrawn || drawsNew;
    }
    ASSERT_TRUE(newSceneDrawn);
    EXPECT_EQ(aheadWhenFirstDrawn, 10u);
    ASSERT_GE(aheadAfterFrame.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(aheadAfterFrame[i], 2 * (i + 1)) << "frame " << i;
    EXPECT_EQ(std::count(backend.ahead.begin(), backend.ahead.end(), "old.png"), 0);
    EXPECT_EQ(std::count(backend.ahead.begin(), backend.ahead.end(), "huge.png"), 0);
    EXPECT_EQ(backend.ahead.front(), "new0.png");
    EXPECT_EQ(backend.ahead.back(), "new9.png");
    director.setRenderBackend(nullptr);
}

TEST_F(DirectorTest, APictureBeyondTheShareStillGoesUpAlone) {
    // Three 4 MiB pictures: the share is 12/7 MiB, less than one picture, yet each frame sends
    // one (never two: 8 MiB would pass the 6 MiB a frame may send).
    UploadingBackend backend;
    director.setRenderBackend(&backend);
    director.runWithScene(sceneWith(Layer::create()));
    driver.step();
    Layer* b = Layer::create();
    for (int i = 0; i < 3; ++i)
        b->addChild(
            Sprite::createWithTexture(pictureOf("big" + std::to_string(i) + ".png", 1024, 1024)));
    director.replaceScene(sceneWith(b));
    driver.step();
    std::vector<std::size_t> counts;
    for (int i = 0; i < 4; ++i) {
        driver.step();
        counts.push_back(backend.ahead.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 3}));
    director.setRenderBackend(nullptr);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    long before = Node::liveNodeCount();
    // Nothing retains this node but the pool, so the next step destroys it.
    Node::create();
    EXPECT_EQ(Node::liveNodeCount(), before + 1);
    driver.step();
    EXPECT_EQ(Node::liveNodeCount(), before);
}

TEST_F(DirectorTest, FactoryReturnsNullAndDestroysTheObjectWhenInitFails) {
    struct Broken : Layer {
        bool init() override { return false; }
    };
    long before = Ref::liveCount();
    // No frame is stepped before the count is read, so the failed object must be destroyed at once
    // and not left to the pool.
    EXPECT_EQ(createAutoreleased<Broken>(), nullptr);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(DirectorTest, ExactFitMapsTheWindowOntoDesignSpace) {
    View* view = View::create("thisGame", {1920, 1080});
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    director.setOpenGLView(view);
    EXPECT_EQ(director.getVisibleSize(), Size(960, 640));
    // Window y runs down and design y runs up. The axes scale separately: 1920 / 960 = 2 and 1080
    // / 640 = 1.6875, so pixel (480, 540) becomes x = 480 / 2 = 240 and y = 640 - 540 / 1.6875 =
    // 320.
    Vec2 p = view->frameToDesign({1920, 0});  // top right pixel
    EXPECT_FLOAT_EQ(p.x, 960.f);
    EXPECT_FLOAT_EQ(p.y, 640.f);
    p = view->frameToDesign({480, 540});
    EXPECT_FLOAT_EQ(p.x, 240.f);
    EXPECT_FLOAT_EQ(p.y, 320.f);
}

TEST_F(DirectorTest, NullScenesAndBadIntervalsAreRefused) {
    director.runWithScene(nullptr);
    director.replaceScene(nullptr);
    director.setAnimationInterval(-1);
    director.setAnimationInterval(std::nan(""));
    // Neither bad value replaces the interval, which stays at 1/30 s. The step that follows must
    // also cope with having no scene at all.
    EXPECT_FLOAT_EQ(float(director.getAnimationInterval()), 1.0f / 30.0f);
    driver.step();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_TRUE(log.contains("null scene", LogLevel::Error));
    EXPECT_TRUE(log.contains("frame interval", LogLevel::Error));
}

}  // namespace
}  // namespace engine::test
