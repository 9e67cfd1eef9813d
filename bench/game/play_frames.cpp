/*
 * Plays a whole game round drawn offscreen and times it from one frame end to the next. A hook at
 * the end of each director frame does all the bookkeeping: it takes the time since the previous
 * call, the settings syncs and changes in between, and any change of running scene. The texture
 * cache is a shared singleton, so it is switched to a local decode pool for the round and detached
 * again before that pool is destroyed.
 */
#include "bench/game/play_frames.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "bench/game/bench_session.h"
#include "engine/assets/decode_pool.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/headless/recording_file_operations.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services/services.h"
#include "tests/game/support/rounds/whole_game.h"

namespace bench {

namespace {

// Threads that keep every core busy until destroyed.
class BusyLoad {
  public:
    explicit BusyLoad(int threads) {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] {
                // volatile keeps the compiler from dropping the otherwise pointless counting.
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
            });
    }
    ~BusyLoad() {
        // The flag must be set before joining, or the join would wait forever.
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace

PlayFrames playDrawnRound(int busyThreads) {
    engine::RecordingFileOperations files;
    GameSession game(&files);
    engine::SdlOffscreen target(960, 640);
    engine::TextureCache& cache = engine::TextureCache::instance();
    const engine::TextureDecoding before = cache.decoding();
    engine::DecodePool pool(engine::DecodePool::defaultWorkers());
    cache.setDecodeRunner(&pool);
    cache.setDecoding(engine::TextureDecoding::Background);
    game.director.setRenderBackend(target.renderer());
    game.launchToMainMenu();
    // Started after the launch, so the extra load falls on the round and not on reaching the menu.
    BusyLoad busy(busyThreads);

    PlayFrames out;
    engine::Director& director = game.director;
    double lastEnd = monotonicSeconds();
    std::size_t lastSyncs = files.syncs();
    std::uint64_t lastChanges = engine::Services::settings().changeCount();
    engine::Scene* lastRunning = director.getRunningScene();
    int open = -1;  // the switch whose new scene has not been drawn yet
    // Finds the scene's record or appends one. It returns an index because a later push_back may
    // move the vector's elements.
    auto entry = [&out](const std::string& scene) {
        for (std::size_t i = 0; i < out.switches.size(); ++i)
            if (out.switches[i].scene == scene) return int(i);
        out.switches.push_back({scene, 0, 0});
        return int(out.switches.size() - 1);
    };
    int hook = director.addFrameHook(engine::FramePhase::End, [&] {
        double now = monotonicSeconds();
        double ms = (now - lastEnd) * 1e3;
        lastEnd = now;
        ++out.frames;
        std::size_t syncs = files.syncs() - lastSyncs;
        lastSyncs = files.syncs();
        std::uint64_t changes = engine::Services::settings().changeCount();
        out.syncs += syncs;
        out.mostSyncsInAFrame = std::max(out.mostSyncsInAFrame, syncs);
        // Syncs in frames that changed a setting are also summed apart, so syncs minus
        // syncsInChangingFrames is what happened in frames without a change.
        if (changes != lastChanges) {
            ++out.framesWithChanges;
            out.syncsInChangingFrames += syncs;
        }
        lastChanges = changes;
        if (ms > out.longestMs) {
            out.longestMs = ms;
            out.longestScene = game.sceneName();
        }
        engine::Scene* running = director.getRunningScene();
        // The frame in which the running scene changes opens a record, and its own time already
        // counts, since building the scene happened in it.
        if (running != lastRunning) {
            lastRunning = running;
            open = entry(game.sceneName());
            ++out.switches[std::size_t(open)].switches;
        }
        // Frames are charged to the switch until one has drawn the new scene. With fade progress
        // 0.2, 0.4 and 0.6, all three are timed and the third closes the record; without a
        // transition the first frame closes it.
        if (open >= 0) {
            SwitchFrames& s = out.switches[std::size_t(open)];
            s.longestMs = std::max(s.longestMs, ms);
            // The running scene is what the frame drew once the fade is past its middle.
            if (!director.isInTransition() || director.getTransitionProgress() >= 0.5) open = -1;
        }
    });
    double simulatedStart = game.driver.virtualTime();
    double start = monotonicSeconds();
    // Moves the baseline to the start of the round, so the set-up above is not charged to the
    // first frame.
    lastEnd = start;
    game::test::playWholeGame(game);
    out.wallSeconds = monotonicSeconds() - start;
    out.simulatedSeconds = game.driver.virtualTime() - simulatedStart;
    // The hook refers to locals of this function, so it must be gone before they are. The decoding
    // mode is restored before the runner is taken away.
    director.removeFrameHook(hook);
    game.director.setRenderBackend(nullptr);
    cache.setDecoding(before);
    cache.setDecodeRunner(nullptr);
    return out;
}

}  // namespace bench
