// The measures of the whole game, each side by side with its baseline in one run:
//   full play        simulated seconds per wall-clock second of the whole-game round, headless
//                    (and drawn offscreen every frame, as a window would)
//   frame            offscreen draw of a frozen frame of each activity scene / plain SDL drawing
//                    the same frame with the same primitive kinds; and the old drawing / the fast
//   full play, drawn the drawn round with the fast paths and the decode pool / the old drawing
//                    decoded on the main thread, and the longest frame of each
//   longest frame    of the drawn round, and of each scene switch through the first frame
//                    that draws the new scene / the frame interval
//   update           the director's frame without drawing / the same frame's particles,
//                    timeline tracks, tweens and callbacks written plainly by hand (update_cost.h)
//   disk syncs       of the settings file in the drawn round / the frames that changed a
//                    setting (one sync each at most)
//   scene switch     building a scene, decoding its pictures on the pool and its first draw /
//                    libpng decoding the same files on the same pool (and both on one thread)
//   cold start       process start to the first drawn frame, offscreen and in a window / the
//                    same program starting plain SDL on the same target and presenting once
//                    (cold_start.h)
//   large windows    the player's CPU per frame, frames a second and frames over 40 ms showing
//                    its main menu in a 960x640 and a 2560x1600 window (software renderer,
//                    Xvfb) / a plain SDL window presenting one stretched full-window picture a
//                    frame at the same size and pace (large_window.h)
//   peak memory      peak resident set of a full play, drawn / the same program holding the
//                    same pictures decoded once (peak_memory.h)
//   asset pack       its size on disk; its pictures against their decoded size
//
//   bench_game              runs all of them and prints the table
//   bench_game --rounds N   rounds of the headless full play (default 10)
//   bench_game --only LIST  only these measures, comma-separated: play, drawn, update, frame,
//                           switch, cold-start, window, memory, pack
//   bench_game --switches   the scene switches alone, as --only switch (taskset -c 2-5 for four
//                           cores)

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "bench/game/bench_session.h"
#include "bench/game/child_process.h"
#include "bench/game/cold_start.h"
#include "bench/game/frame_cost.h"
#include "bench/game/large_window.h"
#include "bench/game/pack_size.h"
#include "bench/game/peak_memory.h"
#include "bench/game/play_frames.h"
#include "bench/game/scene_switch.h"
#include "bench/game/update_cost.h"
#include "engine/assets/decode_pool.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "menus/game_play_scene_selection.h"
#include "menus/main_menu.h"
#include "tests/game/support/rounds/whole_game.h"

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

std::string mib(double bytes) {
    return format("%.1f MiB", bytes / (1024.0 * 1024.0));
}

// --- in-process measures --------------------------------------------------------------------

Row fullPlay(int rounds) {
    GameSession game;
    game.launchToMainMenu();
    double simulatedStart = game.driver.virtualTime();
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) game::test::playWholeGame(game);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double simulated = game.driver.virtualTime() - simulatedStart;
    return {"full play, headless", format("%.0f s simulated", simulated),
            format("%.2f s wall clock", wall), format("%.0fx real time", simulated / wall)};
}

void drawnRound(std::vector<Row>& rows) {
    PlayFrames p = playDrawnRound();
    rows.push_back({"full play, drawn offscreen", format("%.0f s simulated", p.simulatedSeconds),
                    format("%.2f s wall clock", p.wallSeconds),
                    format("%.0fx real time", p.simulatedSeconds / p.wallSeconds)});
    const double interval = 1e3 / 30.0;
    std::string intervalText = format("%.1f ms frame interval", interval);
    // The longest frame of a round and of each switch in it, against the frame interval.
    auto longestFrames = [&](const std::string& title, const PlayFrames& round) {
        rows.push_back({title + " (" + round.longestScene + ")", format("%.1f ms", round.longestMs),
                        intervalText, format("%.2f", round.longestMs / interval)});
        for (const SwitchFrames& s : round.switches) {
            rows.push_back({format("  switch (%.0fx) to ", s.switches) + s.scene,
                            format("%.1f ms", s.longestMs), intervalText,
                            format("%.2f", s.longestMs / interval)});
        }
    };
    longestFrames("longest frame, drawn play", p);
    const int cores = int(std::thread::hardware_concurrency());
    longestFrames(format("longest frame, drawn play, %.0f busy threads beside", cores),
                  playDrawnRound(cores));
    rows.push_back(
        {format("settings syncs, frames with changes (max %.0f)", double(p.mostSyncsInAFrame)),
         format("%.0f syncs", double(p.syncsInChangingFrames)),
         format("%.0f frames", p.framesWithChanges),
         format("%.2f a frame", p.framesWithChanges
                                    ? double(p.syncsInChangingFrames) / p.framesWithChanges
                                    : 0.0)});
    rows.push_back({"  settings syncs, every frame of the round",
                    format("%.0f syncs", double(p.syncs)), format("%.0f frames", double(p.frames)),
                    format("%.4f a frame", p.frames ? double(p.syncs) / p.frames : 0.0)});
}

void update(std::vector<Row>& rows) {
    UpdateCost u = measureUpdateCost();
    rows.push_back({"update, a frame", format("%.2f us", u.engineUs),
                    format("%.2f us same frame by hand", u.handUs),
                    format("%.2f", u.engineUs / u.handUs)});
    char work[160];
    std::snprintf(work, sizeof work,
                  "  a frame's work: %.0f particles (engine %.0f, %.1f born), %.0f tracks, %.1f "
                  "tweens, %.1f calls",
                  u.particleSteps, u.engineParticles, u.emissions, u.trackApplies, u.tweens,
                  u.callbacks);
    rows.push_back({work, "", "", ""});
}

void frames(std::vector<Row>& rows) {
    GameSession game;
    game.launchToMainMenu();
    for (const char* activity : {"GamePlaySceneMakeUp", "GamePlaySceneCleaning",
                                 "GamePlaySceneLevel3", "GamePlaySceneCake"}) {
        FrameCost c = measureFrameCost(game, activity, 300);
        rows.push_back({std::string("frame: ") + activity + format(" (%.0f pictures)", c.pictures),
                        format("%.3f ms", c.engineMs),
                        format("%.3f ms plain SDL, same draws", c.plainMs),
                        format("%.2f", c.engineMs / c.plainMs)});
        rows.push_back({format("  old drawing (%.0f pixels differ)", double(c.differingPixels)),
                        format("%.3f ms", c.oldEngineMs), format("%.3f ms fast paths", c.engineMs),
                        format("%.2fx faster", c.oldEngineMs / c.engineMs)});
    }
}

void drawnPlay(std::vector<Row>& rows) {
    DrawnPlay p = measureDrawnPlay(1);
    rows.push_back({format("full play, drawn: fast paths and %.0f decode threads / old", p.workers),
                    format("%.2f s wall clock", p.fastSeconds),
                    format("%.2f s old path", p.oldSeconds),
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
    for (const Target& t : {Target{"MainMenu", &MainMenu::scene},
                            Target{"GamePlaySceneSelection", &GamePlaySceneSelection::scene},
                            Target{"GamePlaySceneMakeUp", &GamePlaySceneMakeUp::scene},
                            Target{"GamePlaySceneCleaning", &GamePlaySceneCleaning::scene},
                            Target{"GamePlaySceneLevel3", &GamePlaySceneLevel3::scene},
                            Target{"GamePlaySceneCake", &GamePlaySceneCake::scene}}) {
        for (int workers : {engine::DecodePool::defaultWorkers(), 0}) {
            SwitchCost c = measureSceneSwitch(t.make, 9, workers);
            rows.push_back(
                {std::string(workers ? "scene switch: " : "  one thread: ") + t.name +
                     format(" (%.0f pictures", c.pictures) +
                     format(", %.0f decode threads)", c.workers),
                 format("%.2f ms", c.engineMs),
                 format(c.workers ? "%.2f ms libpng, same pool" : "%.2f ms libpng, one thread",
                        c.pngMs),
                 format("%.2f", c.engineMs / c.pngMs)});
        }
    }
}

void print(const std::vector<Row>& rows);

constexpr const char* kMeasures = "play,drawn,update,frame,switch,cold-start,window,memory,pack";

// The measures `--only` names, comma-separated (every one when empty).
bool wanted(const std::string& only, const char* name) {
    if (only.empty()) return true;
    std::string list = "," + only + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

void coldStart(std::vector<Row>& rows) {
    ColdStart offscreen = measureColdStartOffscreen(7);
    rows.push_back({"cold start to the first frame, offscreen", format("%.1f ms", offscreen.gameMs),
                    format("%.1f ms plain SDL target", offscreen.plainMs),
                    format("%.2f", offscreen.gameMs / offscreen.plainMs)});
    ColdStart window = measureColdStartWindow(11);
    if (window.measured) {
        rows.push_back({"cold start to the first frame, window", format("%.1f ms", window.gameMs),
                        format("%.1f ms plain SDL window", window.plainMs),
                        format("%.2f", window.gameMs / window.plainMs)});
    } else {
        rows.push_back({"cold start to the first frame, window", "no display", "-", "-"});
    }
}

// The window's CPU per frame at the design size and at 2560x1600, a minute each.
void largeWindows(std::vector<Row>& rows) {
    for (const auto& [w, h] : {std::pair{960, 640}, std::pair{2560, 1600}}) {
        LargeWindow l = measureLargeWindow(w, h, 60.0);
        std::string size = format("%.0f", w) + format("x%.0f", h);
        if (!l.game.measured || !l.plain.measured) {
            rows.push_back({"window " + size + ", CPU a frame", "not measured", "no display", "-"});
            continue;
        }
        rows.push_back({"window " + size + ", CPU a frame (main menu)",
                        format("%.2f ms", l.game.cpuMsPerFrame()),
                        format("%.2f ms plain SDL, one stretched picture", l.plain.cpuMsPerFrame()),
                        format("%.2f", l.game.cpuMsPerFrame() / l.plain.cpuMsPerFrame())});
        rows.push_back({"  frames a second", format("%.1f fps", l.game.fps()),
                        format("%.1f fps plain", l.plain.fps()), ""});
        rows.push_back(
            {format("  frames over 40 ms in %.0f s (longest)", l.game.seconds),
             format("%.0f", l.game.over40) + format(" (%.1f ms)", l.game.longestMs),
             format("%.0f", l.plain.over40) + format(" (%.1f ms) plain", l.plain.longestMs), ""});
        rows.push_back({"  share of a core", format("%.0f %%", l.game.coreShare() * 100),
                        format("%.0f %% plain", l.plain.coreShare() * 100), ""});
    }
}

void memory(std::vector<Row>& rows) {
    PeakMemory memory = measurePeakMemory();
    rows.push_back({format("peak memory of a full play, drawn (%.0f pictures)", memory.pictures),
                    mib(memory.gameKiB * 1024), mib(memory.plainKiB * 1024) + " same pictures held",
                    format("%.2f", memory.gameKiB / memory.plainKiB)});
    rows.push_back(
        {"  those pictures decoded (w x h x 4)", mib(double(memory.pictureBytes)), "", ""});
}

void pack(std::vector<Row>& rows) {
    PackSize pack = measurePack(std::string(SALON_SOURCE_DIR) + "/resources");
    rows.push_back({format("asset pack (%.0f files)", double(pack.files)),
                    mib(double(pack.packBytes)),
                    mib(double(pack.decodedBytes)) + " decoded pictures",
                    format("%.3f", double(pack.packBytes) / double(pack.decodedBytes))});
    rows.push_back({"  its pictures, PNG", mib(double(pack.pngBytes)),
                    mib(double(pack.decodedBytes)) + " decoded",
                    format("%.3f", double(pack.pngBytes) / double(pack.decodedBytes))});
}

std::string firstLineOf(const char* path, const char* prefix) {
    if (FILE* f = std::fopen(path, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, prefix, std::strlen(prefix)) != 0) continue;
            std::fclose(f);
            std::string text = line + std::strlen(prefix);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            std::size_t colon = text.find(':');
            if (*prefix && colon != std::string::npos) text = text.substr(colon + 2);
            return text;
        }
        std::fclose(f);
    }
    return "?";
}

std::string loadAverage() {
    std::string load = firstLineOf("/proc/loadavg", "");
    return load.substr(0, load.find(' '));
}

// What the table's figures were taken on, for the record beside them.
void printMachine() {
    char date[64];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    cpu_set_t set;
    int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::printf("%s; %s; %d of %u cores allowed; load average %s at the start; SDL %d.%d.%d\n\n",
                date, firstLineOf("/proc/cpuinfo", "model name").c_str(), allowed,
                std::thread::hardware_concurrency(), loadAverage().c_str(), sdl.major, sdl.minor,
                sdl.patch);
    std::fflush(stdout);
}

int all(int rounds, const std::string& only) {
    printMachine();
    std::vector<Row> rows;
    if (wanted(only, "play")) rows.push_back(fullPlay(rounds));
    if (wanted(only, "drawn")) {
        drawnRound(rows);
        drawnPlay(rows);
    }
    if (wanted(only, "update")) update(rows);
    if (wanted(only, "frame")) frames(rows);
    if (wanted(only, "switch")) switches(rows);
    if (wanted(only, "cold-start")) coldStart(rows);
    if (wanted(only, "window")) largeWindows(rows);
    if (wanted(only, "memory")) memory(rows);
    if (wanted(only, "pack")) pack(rows);

    print(rows);
    std::printf("\n(load average %s at the end)\n", loadAverage().c_str());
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
    auto line = [&w](const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d) {
        std::printf("| %-*s | %*s | %*s | %*s |\n", int(w[0]), a.c_str(), int(w[1]), b.c_str(),
                    int(w[2]), c.c_str(), int(w[3]), d.c_str());
    };
    line("measure", "engine", "baseline", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(w[0] + 2, '-').c_str(),
                std::string(w[1] + 2, '-').c_str(), std::string(w[2] + 2, '-').c_str(),
                std::string(w[3] + 2, '-').c_str());
    for (const Row& r : rows) line(r.measure, r.engine, r.baseline, r.ratio);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    std::string mode = argc > 1 ? argv[1] : "";
    std::string argument = argc > 2 ? argv[2] : "";
    if (bench::isColdStartMode(mode))
        return bench::coldStartChild(mode, std::atof(argument.c_str()));
    if (bench::isPeakMemoryMode(mode)) return bench::peakMemoryChild(mode, argument);
    if (bench::isLargeWindowMode(mode))
        return bench::largeWindowChild(mode, argument, argc > 3 ? std::atof(argv[3]) : 0.0);
    int rounds = 10;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--switches") {
            only = "switch";
        } else if ((a == "--rounds" || a == "--only") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--only")
                only = v;
            else
                rounds = std::max(1, std::atoi(v.c_str()));
        } else {
            std::fprintf(stderr, "bench_game: unknown argument '%s' (--rounds N, --only %s)\n",
                         a.c_str(), bench::kMeasures);
            return 2;
        }
    }
    for (std::size_t at = 0; !only.empty() && at <= only.size();) {
        std::size_t comma = std::min(only.find(',', at), only.size());
        std::string name = only.substr(at, comma - at);
        if (name.empty() || !bench::wanted(bench::kMeasures, name.c_str())) {
            std::fprintf(stderr, "bench_game: --only: no measure '%s' (%s)\n", name.c_str(),
                         bench::kMeasures);
            return 2;
        }
        at = comma + 1;
    }
    return bench::all(rounds, only);
}
