/*
 * Runs a game window and a plain SDL window as child processes and compares how steadily and at
 * what CPU cost they present frames. measureLargeWindow is the parent: it launches the children
 * through xvfb-run, or on the current display, and largeWindowChild is the side they run. Each
 * child feeds its presented frames to a FrameClock, which ends the run and prints one line of
 * figures. parseFrames reads that line back, so its field order must match FrameClock::print. A
 * child that ends too early prints nothing, and its side stays unmeasured.
 */
#include "bench/game/large_window.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "bench/game/child_process.h"
#include "engine/core/director.h"
#include "player/core/frame_pacer.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGameMode = "--large-window-game";
constexpr const char* kPlainMode = "--large-window-plain";
constexpr double kSettleSeconds = 5.0;  // the loading scene's 3.5 s and the fade to the menu
// At 30 frames a second a frame is due every 33.3 ms, so 40 allows nearly 7 ms of jitter, while a
// skipped frame (66.7 ms) counts as long.
constexpr double kLongFrameMs = 40.0;
constexpr int kDesignWidth = 960, kDesignHeight = 640;

double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Told of every presented frame; from `settle` seconds after its start it counts frames, gaps
// and CPU time for `seconds`, then says it is done.
class FrameClock {
  public:
    FrameClock(double settle, double seconds)
        : start_(Clock::now()), settle_(settle), seconds_(seconds) {}

    /// One frame presented now; true once the measured seconds are over.
    bool presented() {
        double now = std::chrono::duration<double>(Clock::now() - start_).count();
        if (now < settle_) return false;
        // The first frame after settling only sets the time and CPU baselines; counting starts
        // with the next. frames_ is therefore a number of gaps: frames at 5.00, 5.03 and 5.06 s
        // give 2 over 0.06 s, so dividing them gives the true rate.
        if (frames_ < 0) {
            frames_ = 0;
            from_ = last_ = now;
            cpuFrom_ = cpuSeconds();
            return false;
        }
        ++frames_;
        double gapMs = (now - last_) * 1e3;
        if (gapMs > kLongFrameMs) ++over40_;
        if (gapMs > longestMs_) longestMs_ = gapMs;
        last_ = now;
        // The end is tested only when a frame arrives, so the span may run slightly past seconds_.
        // print reports the real span, last_ - from_, for that reason.
        if (now - from_ < seconds_) return false;
        cpu_ = cpuSeconds() - cpuFrom_;
        done_ = true;
        return true;
    }

    /// The figures, one line: frames, seconds, CPU seconds, long frames, longest gap (ms).
    int print() const {
        if (!done_) return 1;
        std::printf("%d %.6f %.6f %d %.3f\n", frames_, last_ - from_, cpu_, over40_, longestMs_);
        std::fflush(stdout);
        return 0;
    }

  private:
    Clock::time_point start_;
    double settle_, seconds_;
    int frames_ = -1, over40_ = 0;
    double from_ = 0, last_ = 0, cpuFrom_ = 0, cpu_ = 0, longestMs_ = 0;
    bool done_ = false;
};

bool parseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

int gameChild(int width, int height, double seconds) {
    engine::Director& director = engine::Director::instance();
    FrameClock clock(kSettleSeconds, seconds);
    // The hook holds clock by reference and must be in place before runPlayerWindow, which returns
    // once the run is over. Ending the director is what stops a measured run.
    director.addFrameHook(engine::FramePhase::AfterDraw, [&] {
        if (clock.presented()) director.end();
    });
    if (runPlayerWindow(width, height) != 0) return 1;
    return clock.print();
}

// One picture of the design size, opaque, as a plain program would show a frame it drew.
void paintPicture(SDL_Texture* texture) {
    // Each colour ramp stays within its byte, so it cannot spill into the neighbouring bits: x =
    // 959 gives 959 * 255 / 960 = 254.
    std::vector<Uint32> pixels(std::size_t(kDesignWidth) * kDesignHeight);
    for (int y = 0; y < kDesignHeight; ++y)
        for (int x = 0; x < kDesignWidth; ++x)
            pixels[std::size_t(y) * kDesignWidth + std::size_t(x)] =
                0xFF000000u | Uint32(x * 255 / kDesignWidth) << 16 |
                Uint32(y * 255 / kDesignHeight) << 8 | Uint32((x ^ y) & 0xFF);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kDesignWidth * 4);
}

int plainChild(int width, int height, double seconds) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the game without a GPU
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // The window's own pixel format: SDL stretches such a picture straight into the window.
    SDL_Texture* picture =
        renderer ? SDL_CreateTexture(renderer, SDL_GetWindowPixelFormat(window),
                                     SDL_TEXTUREACCESS_STATIC, kDesignWidth, kDesignHeight)
                 : nullptr;
    if (!picture) return 1;
    paintPicture(picture);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);

    // Started after the window and picture are ready, with the game's settle time, so set-up stays
    // out of the figures.
    FrameClock clock(kSettleSeconds, seconds);
    salon::FramePacer pacer(1.0 / 30.0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    auto elapsed = [&] { return double(SDL_GetPerformanceCounter() - start) / double(frequency); };
    bool done = false, quit = false;
    while (!done && !quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        // When several frames are due they are presented back to back, each one counted, and the
        // loop stops at the frame that completes the measurement.
        for (int due = pacer.framesDue(elapsed()); due > 0 && !done; --due) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            done = clock.presented();
        }
        double wait = pacer.secondsToNextFrame(elapsed());
        // The cast rounds down, so the requested sleep does not reach past the due time: 0.0127 s
        // asks for 12 ms. With 1 ms or less left, the loop polls again instead of sleeping.
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return clock.print();
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    // An unset PATH reads as an empty list. Empty entries are skipped, not taken as the current
    // folder.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

WindowFrames parseFrames(const std::string& text) {
    WindowFrames f;
    // All five numbers must parse and at least one frame must be counted, so the empty output of a
    // failed child leaves measured false.
    f.measured = std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &f.frames, &f.seconds,
                             &f.cpuSeconds, &f.over40, &f.longestMs) == 5 &&
                 f.frames > 0;
    return f;
}

}  // namespace

LargeWindow measureLargeWindow(int width, int height, double seconds) {
    LargeWindow w;
    std::vector<std::string> launcher;
    if (onPath("xvfb-run")) {
        // A virtual screen that holds the whole window, so the X server shows all of it.
        launcher = {"xvfb-run", "-a", "-s",
                    "-screen 0 " + std::to_string(width) + "x" + std::to_string(height) + "x24"};
    } else {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) return w;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // One home serves both game runs, because it carries what the first launch remembers into the
    // second.
    PlayerHome home;
    // A first launch finds OpenGL emulated and remembers it; the measured one is the next.
    runChild({kGameMode, size, "0.5"}, home.env(), launcher);
    w.game =
        parseFrames(runChild({kGameMode, size, std::to_string(seconds)}, home.env(), launcher));
    w.plain = parseFrames(runChild({kPlainMode, size, std::to_string(seconds)}, {}, launcher));
    return w;
}

bool isLargeWindowMode(const std::string& mode) {
    return mode == kGameMode || mode == kPlainMode;
}

int largeWindowChild(const std::string& mode, const std::string& size, double seconds) {
    int width = 0, height = 0;
    // Exit code 2 marks bad arguments, 1 a run that failed: "960x640" passes, "960" and "0x640" do
    // not. A mode other than kGameMode runs the plain side, so callers check isLargeWindowMode
    // first.
    if (!parseSize(size, width, height) || seconds <= 0) return 2;
    return mode == kGameMode ? gameChild(width, height, seconds)
                             : plainChild(width, height, seconds);
}

}  // namespace bench
