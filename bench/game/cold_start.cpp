#include "bench/game/cold_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/game/bench_session.h"
#include "bench/game/child_process.h"
#include "engine/core/director.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"

namespace bench {
namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr const char* kGameOffscreen = "--cold-start-offscreen";
constexpr const char* kPlainOffscreen = "--plain-start-offscreen";
constexpr const char* kGameWindow = "--cold-start-window";
constexpr const char* kPlainWindow = "--plain-start-window";

void printSince(double startedAt) {
    std::printf("%.9f\n", monotonicSeconds() - startedAt);
    std::fflush(stdout);
}

int gameOffscreen(double startedAt) {
    GameSession game;
    engine::SdlOffscreen target(kWidth, kHeight);
    game.director.setRenderBackend(target.renderer());
    game.launch();
    game.driver.step();  // the loading scene comes in and is drawn
    printSince(startedAt);
    game.director.setRenderBackend(nullptr);
    return 0;
}

// A plain program's first frame: cleared and presented, then the time since the start.
void presentFirstFrame(SDL_Renderer* renderer, double startedAt) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    printSince(startedAt);
}

int plainOffscreen(double startedAt) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    presentFirstFrame(renderer, startedAt);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return 0;
}

// The player as `salon` runs it, in a home of its own (the parent sets the XDG folders),
// ended by its first drawn frame.
int gameWindow(double startedAt) {
    engine::Director& director = engine::Director::instance();
    bool first = true;
    director.addFrameHook(engine::FramePhase::AfterDraw, [&] {
        if (first) printSince(startedAt);
        first = false;
        director.end();
    });
    return runPlayerWindow(kWidth, kHeight);
}

int plainWindow(double startedAt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    // The renderer the game draws with on a machine without a GPU, asked for at once: SDL's
    // software renderer, its frame going to the window system's framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    presentFirstFrame(renderer, startedAt);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

ColdStart measureColdStartOffscreen(int runs) {
    ColdStart c;
    c.gameMs = medianOfChildren({kGameOffscreen}, runs) * 1e3;
    c.plainMs = medianOfChildren({kPlainOffscreen}, runs) * 1e3;
    c.measured = c.gameMs > 0 && c.plainMs > 0;
    return c;
}

ColdStart measureColdStartWindow(int runs) {
    ColdStart c;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) return c;
    PlayerHome home;
    c.gameMs = medianOfChildren({kGameWindow}, runs, home.env()) * 1e3;
    c.plainMs = medianOfChildren({kPlainWindow}, runs) * 1e3;
    c.measured = c.gameMs > 0 && c.plainMs > 0;
    return c;
}

bool isColdStartMode(const std::string& mode) {
    return mode == kGameOffscreen || mode == kPlainOffscreen || mode == kGameWindow ||
           mode == kPlainWindow;
}

int coldStartChild(const std::string& mode, double startedAt) {
    if (mode == kGameOffscreen) return gameOffscreen(startedAt);
    if (mode == kPlainOffscreen) return plainOffscreen(startedAt);
    if (mode == kGameWindow) return gameWindow(startedAt);
    return plainWindow(startedAt);
}

}  // namespace bench
