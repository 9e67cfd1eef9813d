#include "bench/game/update_cost.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "bench/game/bench_session.h"
#include "engine/core/director.h"
#include "engine/core/progress_timer.h"
#include "engine/core/scene.h"
#include "engine/headless/recording_file_operations.h"
#include "tests/game/support/rounds/whole_game.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProperties = 10;

struct Properties {
    float v[kProperties];
};

Properties read(engine::Node* node) {
    const engine::Color3B& c = node->getColor();
    auto* progress = dynamic_cast<engine::ProgressTimer*>(node);
    return {{node->getPositionX(), node->getPositionY(), node->getScaleX(), node->getScaleY(), node->getRotation(),
             float(node->getOpacity()), float(c.r), float(c.g), float(c.b), progress ? progress->getPercentage() : 0.f}};
}

void snapshot(engine::Node* node, std::unordered_map<engine::Node*, Properties>& into) {
    if (!node) return;
    into[node] = read(node);
    for (engine::Node* child : node->getChildren()) snapshot(child, into);
}

// One interpolated property of one frame: where the flat loop writes, and its two ends.
struct Tween {
    int slot;
    float from, to;
};

}  // namespace

UpdateCost measureUpdateCost() {
    engine::RecordingFileOperations files;
    GameSession game(&files);
    game.launchToMainMenu();
    engine::Director& director = game.director;

    std::unordered_map<engine::Node*, Properties> before, after;
    std::unordered_map<engine::Node*, int> slots;  // a record per node in the flat arrays
    std::vector<Tween> tweens;
    std::vector<std::size_t> frameEnds;  // end of each measured frame in `tweens`
    double engineSeconds = 0;
    Clock::time_point t0;
    engine::Scene* running = nullptr;
    std::size_t calls = 0;
    int start = director.addFrameHook(engine::FramePhase::Start, [&] {
        before.clear();
        snapshot(director.getRunningScene(), before);
        snapshot(director.getOutgoingScene(), before);
        running = director.getRunningScene();
        calls = files.callCount();
        t0 = Clock::now();
    });
    int end = director.addFrameHook(engine::FramePhase::End, [&] {
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (director.getRunningScene() != running || files.callCount() != calls) return;
        after.clear();
        snapshot(director.getRunningScene(), after);
        snapshot(director.getOutgoingScene(), after);
        for (const auto& [node, now] : after) {
            auto was = before.find(node);
            if (was == before.end()) continue;
            for (int p = 0; p < kProperties; ++p) {
                if (now.v[p] == was->second.v[p]) continue;
                auto [slot, added] = slots.emplace(node, int(slots.size()));
                tweens.push_back({slot->second * kProperties + p, was->second.v[p], now.v[p]});
            }
        }
        frameEnds.push_back(tweens.size());
        engineSeconds += seconds;
    });
    game::test::playWholeGame(game);
    director.removeFrameHook(start);
    director.removeFrameHook(end);

    UpdateCost cost;
    cost.frames = int(frameEnds.size());
    if (cost.frames == 0) return cost;
    cost.engineUs = engineSeconds / cost.frames * 1e6;
    cost.interpolationsPerFrame = double(tweens.size()) / cost.frames;

    // The flat loop: a property that changes over consecutive frames is one tween from its
    // value before the first of them to its value after the last, over that many frames;
    // each frame advances every tween it changed by one step, as the round did.
    struct Run {
        int slot;
        float from, to, duration, elapsed;
    };
    const float dt = float(director.getAnimationInterval());
    std::vector<Run> runs;
    std::unordered_map<int, std::pair<std::size_t, std::size_t>> openRuns;  // slot: run, its last frame
    std::vector<std::size_t> steps;  // the run each interpolation of each frame advances
    steps.reserve(tweens.size());
    std::size_t from = 0;
    for (std::size_t f = 0; f < frameEnds.size(); ++f) {
        for (std::size_t i = from; i < frameEnds[f]; ++i) {
            const Tween& tw = tweens[i];
            auto it = openRuns.find(tw.slot);
            if (it != openRuns.end() && it->second.second + 1 == f) {
                Run& run = runs[it->second.first];
                run.to = tw.to;
                run.duration += dt;
                it->second.second = f;
                steps.push_back(it->second.first);
            } else {
                runs.push_back({tw.slot, tw.from, tw.to, dt, 0.f});
                openRuns[tw.slot] = {runs.size() - 1, f};
                steps.push_back(runs.size() - 1);
            }
        }
        from = frameEnds[f];
    }
    std::vector<float> records(slots.size() * kProperties + 1, 0.f);
    std::vector<double> rounds;
    for (int r = 0; r < 5; ++r) {
        for (Run& run : runs) run.elapsed = 0.f;
        auto begin = Clock::now();
        std::size_t step = 0;
        for (std::size_t frameEnd : frameEnds) {
            for (; step < frameEnd; ++step) {
                Run& run = runs[steps[step]];
                run.elapsed += dt;
                float t = std::min(1.f, run.elapsed / run.duration);
                records[std::size_t(run.slot)] = run.from + (run.to - run.from) * t;
            }
        }
        rounds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        asm volatile("" : : "r"(records.data()) : "memory");
    }
    std::sort(rounds.begin(), rounds.end());
    cost.flatUs = rounds[rounds.size() / 2] / cost.frames * 1e6;
    return cost;
}

}  // namespace bench
