// Cost of one frame of the engine core: 500 nodes, 200 running actions (moves, scales, fades,
// eased and repeated), 20 sequences of callbacks. Reported per frame and as action steps per
// microsecond.

#include <benchmark/benchmark.h>

#include "engine/core/action_compose.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless_driver.h"

namespace {

using namespace engine;

// The repeating callbacks keep the counter's address, so the counter must live until the director
// is reset. At least one node is needed when there are actions, because the node index is taken
// modulo the node count.
void buildScene(int nodes, int actions, int callbackSequences, long* callbacks) {
    Director& director = Director::instance();
    director.reset();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    std::vector<Node*> all;
    for (int i = 0; i < nodes; ++i) {
        // Every fifth node is a plain one: of 500, 100 are plain nodes and 400 are sprites.
        Node* n = (i % 5 == 0) ? static_cast<Node*>(Node::create()) : Sprite::create();
        n->setPosition(float(i % 960), float((i * 7) % 640));
        n->setContentSize({40, 40});
        // Each tenth node hangs from the layer and the others from the node before them, so 500
        // nodes make 50 chains, each ten deep.
        Node* parent = all.empty() || i % 10 == 0 ? static_cast<Node*>(layer) : all[size_t(i - 1)];
        parent->addChild(n, i % 3);
        all.push_back(n);
    }
    for (int i = 0; i < actions; ++i) {
        Node* n = all[size_t(i) % all.size()];
        FiniteTimeAction* step = nullptr;
        // The four kinds take turns, so 200 actions are 50 of each, on the first 200 nodes.
        switch (i % 4) {
            case 0:
                step = MoveBy::create(0.5, {5, 0});
                break;
            case 1:
                step = EaseCubicInOut::create(ScaleTo::create(0.4, 1.2f));
                break;
            case 2:
                step = FadeTo::create(0.3, 100);
                break;
            default:
                step = EaseExponentialInOut::create(
                    Sequence::create({MoveBy::create(0.2, {0, 3}), MoveBy::create(0.2, {0, -3})}));
        }
        // The clone gives the sequence two separate action objects; the same pointer twice would
        // make both halves share one action's progress.
        n->runAction(RepeatForever::create(Sequence::create({step, step->clone()})));
    }
    for (int i = 0; i < callbackSequences; ++i) {
        std::vector<FiniteTimeAction*> steps;
        // The delays grow from 0.1 to 0.5 s, 1.5 s a round with five callbacks, so twenty
        // sequences make 100 callbacks per round.
        for (int k = 0; k < 5; ++k) {
            steps.push_back(DelayTime::create(0.1 * (k + 1)));
            steps.push_back(CallFunc::create([callbacks] { ++*callbacks; }));
        }
        layer->runAction(RepeatForever::create(Sequence::create(steps)));
    }
    director.runWithScene(scene);
    // One frame outside the timed loop, so that starting the scene is not measured.
    director.mainLoop();
}

void BM_FrameUpdate(benchmark::State& state) {
    setLogToStderr(false);
    long callbacks = 0;
    buildScene(500, 200, 20, &callbacks);
    Director& director = Director::instance();
    uint64_t stepsBefore = director.actionManager().stepsTaken();
    for (auto _ : state) director.mainLoop();
    uint64_t steps = director.actionManager().stepsTaken() - stepsBefore;
    state.counters["actions"] = double(director.actionManager().totalActions());
    // The rate divides by the benchmark's seconds, and the 1e6 turns that into microseconds:
    // 2,000,000 steps in 0.5 s show as 4.
    state.counters["action_steps_per_us"] =
        benchmark::Counter(double(steps) / 1e6, benchmark::Counter::kIsRate);
    state.counters["callbacks"] = double(callbacks);
    // Drops the scene and its callbacks while the local counter they point to still exists.
    director.reset();
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// The same frame with the scene visited into a draw queue (what a renderer is given).
void BM_FrameUpdateAndVisit(benchmark::State& state) {
    setLogToStderr(false);
    long callbacks = 0;
    buildScene(500, 200, 20, &callbacks);
    Director& director = Director::instance();
    for (auto _ : state) {
        director.mainLoop();
        // A new queue each time, so draw commands do not pile up; creating and freeing it counts
        // in the frame's time.
        RenderQueue queue;
        director.visitScene(queue);
        benchmark::DoNotOptimize(queue.commands().size());
    }
    director.reset();
}
BENCHMARK(BM_FrameUpdateAndVisit)->Unit(benchmark::kMicrosecond);

}  // namespace
