/*
 * Opens a desktop window in three stages, the video subsystem, the window and its SDL renderer,
 * and undoes the finished stages in reverse when a later one fails. An SdlWindow exists only once
 * all three succeeded, so its methods use the handles without null checks. SDL counts subsystem
 * starts, so the destructor's quit balances one open.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, bool resizable) {
    if (width <= 0 || height <= 0) {
        logError("SdlWindow '%s': a %dx%d window is refused", title.c_str(), width, height);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("SdlWindow '%s': SDL video did not start: %s", title.c_str(), SDL_GetError());
        return nullptr;
    }
    // High DPI lets the renderer's output have more pixels than the window coordinates asked for:
    // 960 by 640 may give 1920 by 1280.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, flags);
    if (!window) {
        logError("SdlWindow '%s': the window did not open: %s", title.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool software = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        logInfo("SdlWindow '%s': no hardware renderer (%s); drawing in software", title.c_str(), SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!renderer) {
        logError("SdlWindow '%s': no renderer for the window: %s", title.c_str(), SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = window;
    w->software_ = software;
    w->renderer_ = std::make_unique<SdlRenderer>(renderer);
    return w;
}

// Without the explicit reset, renderer_ would be destroyed after this body, with the window
// already gone.
SdlWindow::~SdlWindow() {
    renderer_.reset();  // the renderer belongs to the window: it goes first
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

// For pixels, ask the renderer's outputWidth and outputHeight.
Size SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

}  // namespace engine
