// The measures of the whole game, each side by side with its baseline in one run:
//   full play        simulated seconds per wall-clock second of the whole-game round, headless
//                    (and drawn offscreen every frame, as a window would)
//   frame            offscreen draw of a frozen frame of each activity scene / plain SDL drawing
//                    the same frame with the same primitive kinds; and the old drawing / the fast
//   full play, drawn the drawn round with the fast paths and the decode pool / the old drawing
//                    decoded on the main thread, and the longest frame of each
//   scene switch     building a scene, decoding its pictures on the pool and its first draw /
//                    libpng decoding the same files on one thread (and the same on one thread)
//   cold start       process start to the first drawn frame / start of the same program that
//                    exits at once
//   peak memory      peak resident set of a full play, drawn / of the same program set up
//                    and idle
//   asset pack       its size on disk; its pictures against their decoded size
//
//   bench_game              runs all of them and prints the table
//   bench_game --rounds N   rounds of the headless full play (default 10)
//   bench_game --switches   the scene switches alone (taskset -c 2-5 for four cores)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "bench/game/bench_session.h"
#include "bench/game/frame_cost.h"
#include "bench/game/pack_size.h"
#include "bench/game/scene_switch.h"
#include "engine/assets/decode_pool.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "menus/game_play_scene_selection.h"
#include "menus/main_menu.h"
#include "tests/game/support/rounds/whole_game.h"

extern char** environ;

namespace bench {
namespace {

using namespace salon;
using Clock = std::chrono::steady_clock;

struct Row {
    std::string measure, engine, baseline, ratio;
};

std::string format(const char* f, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, f, v);
    return buffer;
}

std::string mib(double bytes) { return format("%.1f MiB", bytes / (1024.0 * 1024.0)); }

/// The peak resident set of this program image. (getrusage's figure would not do: Linux
/// carries it over an exec, so a child would report its parent's peak.)
long peakRssKiB() {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib;
}

/// Runs this program again with `args` and returns what it printed.
std::string runChild(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    static std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(out[0]);
    if (spawned == 0) ::waitpid(pid, nullptr, 0);
    return text;
}

double medianOfChildren(const std::string& mode, int runs) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        std::string start = format("%.9f", monotonicSeconds());
        values.push_back(std::atof(runChild({mode, start}).c_str()));
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// --- child modes --------------------------------------------------------------------------

int bareStart(double startedAt) {
    std::printf("%.9f\n", monotonicSeconds() - startedAt);
    return 0;
}

int coldStart(double startedAt) {
    GameSession game;
    engine::SdlOffscreen target(960, 640);
    game.director.setRenderBackend(target.renderer());
    game.launch();
    game.driver.step();  // the loading scene comes in and is drawn
    std::printf("%.9f\n", monotonicSeconds() - startedAt);
    game.director.setRenderBackend(nullptr);
    return 0;
}

int idleMemory() {
    GameSession game;
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

int playMemory() {
    GameSession game;
    engine::SdlOffscreen target(960, 640);
    game.director.setRenderBackend(target.renderer());
    game.launchToMainMenu();
    game::test::playWholeGame(game);
    game.director.setRenderBackend(nullptr);
    std::printf("%ld\n", peakRssKiB());
    return 0;
}

// --- in-process measures --------------------------------------------------------------------

Row fullPlay(int rounds, bool drawn) {
    GameSession game;
    engine::SdlOffscreen target(960, 640);
    if (drawn) game.director.setRenderBackend(target.renderer());
    game.launchToMainMenu();
    double simulatedStart = game.driver.virtualTime();
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) game::test::playWholeGame(game);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double simulated = game.driver.virtualTime() - simulatedStart;
    game.director.setRenderBackend(nullptr);
    return {std::string("full play, ") + (drawn ? "drawn offscreen" : "headless"),
            format("%.0f s simulated", simulated), format("%.2f s wall", wall),
            format("%.0fx real time", simulated / wall)};
}

void frames(std::vector<Row>& rows) {
    GameSession game;
    game.launchToMainMenu();
    for (const char* activity : {"GamePlaySceneMakeUp", "GamePlaySceneCleaning", "GamePlaySceneLevel3", "GamePlaySceneCake"}) {
        FrameCost c = measureFrameCost(game, activity, 300);
        rows.push_back({std::string("frame: ") + activity + format(" (%.0f pictures)", c.pictures),
                        format("%.3f ms", c.engineMs), format("%.3f ms plain SDL", c.plainMs),
                        format("%.2f", c.engineMs / c.plainMs)});
        rows.push_back({format("  old drawing (%.0f pixels differ)", double(c.differingPixels)),
                        format("%.3f ms", c.oldEngineMs), format("%.3f ms fast", c.engineMs),
                        format("%.2fx faster", c.oldEngineMs / c.engineMs)});
    }
}

void drawnPlay(std::vector<Row>& rows) {
    DrawnPlay p = measureDrawnPlay(1);
    rows.push_back({format("full play, drawn: fast paths and %.0f decode threads / old", p.workers),
                    format("%.2f s wall", p.fastSeconds), format("%.2f s wall old", p.oldSeconds),
                    format("%.2fx faster", p.oldSeconds / p.fastSeconds)});
    rows.push_back({format("  longest frame (%.0f frames compared", double(p.comparedFrames)) +
                        format(", %.0f pixels differ)", double(p.differingPixels)),
                    format("%.1f ms", p.fastLongestMs), format("%.1f ms old", p.oldLongestMs),
                    format("%.2f", p.fastLongestMs / p.oldLongestMs)});
}

void switches(std::vector<Row>& rows) {
    GameSession game;
    game.launchToMainMenu();  // the game's search path
    struct Target {
        const char* name;
        engine::Scene* (*make)();
    };
    for (const Target& t : {Target{"MainMenu", &MainMenu::scene}, Target{"GamePlaySceneSelection", &GamePlaySceneSelection::scene},
                            Target{"GamePlaySceneMakeUp", &GamePlaySceneMakeUp::scene},
                            Target{"GamePlaySceneCleaning", &GamePlaySceneCleaning::scene},
                            Target{"GamePlaySceneLevel3", &GamePlaySceneLevel3::scene},
                            Target{"GamePlaySceneCake", &GamePlaySceneCake::scene}}) {
        for (int workers : {engine::DecodePool::defaultWorkers(), 0}) {
            SwitchCost c = measureSceneSwitch(t.make, 9, workers);
            rows.push_back({std::string(workers ? "scene switch: " : "  one thread: ") + t.name +
                                format(" (%.0f pictures", c.pictures) + format(", %.0f decode threads)", c.workers),
                            format("%.2f ms", c.engineMs), format("%.2f ms libpng", c.pngMs),
                            format("%.2f", c.engineMs / c.pngMs)});
        }
    }
}

void print(const std::vector<Row>& rows);

int all(int rounds) {
    std::vector<Row> rows;
    rows.push_back(fullPlay(rounds, false));
    rows.push_back(fullPlay(1, true));
    drawnPlay(rows);
    frames(rows);
    switches(rows);

    double cold = medianOfChildren("--cold-start", 7), bare = medianOfChildren("--bare-start", 7);
    rows.push_back({"cold start to the first frame", format("%.1f ms", cold * 1e3),
                    format("%.1f ms bare start", bare * 1e3), format("%.1f", cold / bare)});
    double play = std::atof(runChild({"--play-memory"}).c_str()), idle = std::atof(runChild({"--idle-memory"}).c_str());
    rows.push_back({"peak memory of a full play, drawn", mib(play * 1024), mib(idle * 1024) + " idle",
                    format("%.2f", play / idle)});
    PackSize pack = measurePack(std::string(SALON_SOURCE_DIR) + "/resources");
    rows.push_back({format("asset pack (%.0f files)", double(pack.files)), mib(double(pack.packBytes)),
                    mib(double(pack.decodedBytes)) + " decoded pictures",
                    format("%.3f", double(pack.packBytes) / double(pack.decodedBytes))});
    rows.push_back({"  its pictures, PNG", mib(double(pack.pngBytes)), mib(double(pack.decodedBytes)) + " decoded",
                    format("%.3f", double(pack.pngBytes) / double(pack.decodedBytes))});

    print(rows);
    return 0;
}

void print(const std::vector<Row>& rows) {
    std::size_t w[4] = {7, 6, 8, 5};
    for (const Row& r : rows) {
        w[0] = std::max(w[0], r.measure.size());
        w[1] = std::max(w[1], r.engine.size());
        w[2] = std::max(w[2], r.baseline.size());
        w[3] = std::max(w[3], r.ratio.size());
    }
    auto line = [&w](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        std::printf("| %-*s | %*s | %*s | %*s |\n", int(w[0]), a.c_str(), int(w[1]), b.c_str(), int(w[2]), c.c_str(),
                    int(w[3]), d.c_str());
    };
    line("measure", "engine", "baseline", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(w[0] + 2, '-').c_str(), std::string(w[1] + 2, '-').c_str(),
                std::string(w[2] + 2, '-').c_str(), std::string(w[3] + 2, '-').c_str());
    for (const Row& r : rows) line(r.measure, r.engine, r.baseline, r.ratio);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    std::string mode = argc > 1 ? argv[1] : "";
    double startedAt = argc > 2 ? std::atof(argv[2]) : 0;
    if (mode == "--bare-start") return bench::bareStart(startedAt);
    if (mode == "--cold-start") return bench::coldStart(startedAt);
    if (mode == "--idle-memory") return bench::idleMemory();
    if (mode == "--play-memory") return bench::playMemory();
    if (mode == "--switches") {  // the scene switches alone (to run under taskset)
        std::vector<bench::Row> rows;
        bench::switches(rows);
        bench::print(rows);
        return 0;
    }
    int rounds = mode == "--rounds" && argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    return bench::all(rounds);
}
