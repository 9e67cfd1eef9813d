/*
 * Opens a window, picks the SDL renderer that draws into it, and handles its size, fullscreen
 * state and icon. Opening runs in steps (video subsystem, window, renderer), and a step that fails
 * gives back what the earlier ones took before returning null. An accelerated renderer is normally
 * made first and then inspected, because emulated OpenGL can only be recognised from a live
 * context; if it is found, SDL's software renderer takes its place. The finished object owns the
 * window and the renderer, and its destructor releases them in reverse order.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/sdl/bare_x11.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {

namespace {

// The name OpenGL gives its renderer on the current context, or "" (not OpenGL, or unknown).
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    std::string name = info.name;
    // Only SDL's OpenGL drivers leave a context current to ask; with another driver the lookup
    // below would have nothing to query.
    if (name != "opengl" && name != "opengles2" && name != "opengles") return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Matches substrings in a lower-cased copy, so "llvmpipe (LLVM 15, 256 bits)" and "Software
// Rasterizer" both count. An empty name matches nothing, so a renderer that is not OpenGL is not
// taken for an emulated one.
bool isEmulatedGl(const std::string& glRenderer) {
    std::string lower;
    for (char c : glRenderer) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

RendererChoice chooseRenderer(SDL_Renderer* renderer, bool driverNamedByUser) {
    RendererChoice choice;
    SDL_RendererInfo info;
    std::string name =
        SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        choice.software = true;
        choice.reason = "drawing with SDL's software renderer";
        return choice;
    }
    std::string gl = glRendererName(renderer);
    // A driver named by the user is kept even when emulated: the result then has both flags false,
    // and open() neither replaces the renderer nor turns on scale-once drawing.
    if (isEmulatedGl(gl) && !driverNamedByUser) {
        // OpenGL drawn by the CPU costs more than SDL's own software renderer does.
        choice.software = choice.replace = true;
        choice.reason = "drawing with SDL's software renderer ('" + name +
                        "' here is emulated by '" + gl + "')";
        return choice;
    }
    choice.reason =
        "drawing with the GPU renderer '" + name + "'" + (gl.empty() ? "" : " (" + gl + ")");
    return choice;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           bool resizable, RendererPreference preference) {
    if (width <= 0 || height <= 0) {
        logError("SdlWindow '%s': a %dx%d window is refused", title.c_str(), width, height);
        return nullptr;
    }
    // SDL counts these starts, so each return after this one, and the destructor, pairs it with
    // one SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("SdlWindow '%s': SDL video did not start: %s", title.c_str(), SDL_GetError());
        return nullptr;
    }
    Uint32 flags =
        SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        logError("SdlWindow '%s': the window did not open: %s", title.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool software = false, foundEmulated = false;
    // Being set is enough, whatever the value: it overrules both the remembered software
    // preference and the replacement of emulated OpenGL.
    const bool driverNamed = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (preference == RendererPreference::Software && !driverNamed) {
        // Known from an earlier launch: the OpenGL renderer would be thrown away again, after
        // its driver was loaded (and kept loaded) for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The hint has to be in place by now, since the software renderer takes the window's
        // surface as it is made. If this fails, renderer stays null and the accelerated attempt
        // below still runs.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = renderer != nullptr;
        if (software)
            logInfo(
                "SdlWindow '%s': drawing with SDL's software renderer (an earlier launch found "
                "OpenGL emulated)",
                title.c_str());
    }
    if (!renderer)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (software) {
        // the remembered choice, made above
    } else if (!renderer) {
        logInfo("SdlWindow '%s': no hardware renderer (%s); drawing in software", title.c_str(),
                SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    } else {
        RendererChoice choice = chooseRenderer(renderer, driverNamed);
        software = choice.software;
        if (choice.replace) {
            foundEmulated = true;
            // SDL allows one renderer per window, so the old one must go before the new one is
            // made.
            SDL_DestroyRenderer(renderer);
            // SDL would show the software renderer's frame through an OpenGL texture, which is
            // the same emulated OpenGL again; the window system's own framebuffer (XShm on X11)
            // costs a third of it. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        logInfo("SdlWindow '%s': %s", title.c_str(), choice.reason.c_str());
    }
    // The software attempts above are not checked where they are made; a null from any of them
    // ends here.
    if (!renderer) {
        logError("SdlWindow '%s': no renderer for the window: %s", title.c_str(), SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = window;
    w->software_ = software;
    // Tells what this launch found: it stays false when the remembered preference skipped the
    // OpenGL attempt.
    w->foundEmulatedGl_ = foundEmulated;
    w->renderer_ = std::make_unique<SdlRenderer>(renderer);
    // Without a GPU, a large window is drawn at the design size and scaled once.
    const char* scaleOnce = std::getenv("SALON_SDL_SCALE_ONCE");
    // Covers all the ways of ending up in software. Just the exact value "0" turns it off; unset
    // or anything else leaves it on.
    if (software && !(scaleOnce && std::string(scaleOnce) == "0")) w->renderer_->setScaleOnce(true);
    return w;
}

SdlWindow::~SdlWindow() {
    renderer_.reset();  // the renderer belongs to the window: it goes first
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

// In window units, not pixels: on a high-DPI display a 960 by 640 window may have a 1920 by 1280
// target, which the renderer's outputWidth() and outputHeight() report.
Size SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

}  // namespace engine

namespace engine {

bool SdlWindow::setFullscreen(bool fullscreen) {
    // Besides saving work, this protects windowed_: a second request for fullscreen would
    // otherwise store the screen's bounds as the place to return to.
    if (fullscreen == isFullscreen()) return true;
    // Without a window manager the window takes the screen, and gives it back, by itself.
    const bool bare = onBareX11(window_);
    if (bare && fullscreen) {
        // Read before the switch, while the window still has its windowed position and size.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("SdlWindow: %s failed: %s", fullscreen ? "fullscreen" : "leaving fullscreen",
                   SDL_GetError());
        return false;
    }
    // Placed only after SDL has changed the state. If the display's bounds can't be read the
    // window is left where it is, and the call still returns true.
    if (bare) {
        SDL_Rect screen{};
        if (!fullscreen)
            placeX11Window(window_, windowed_);
        else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0)
            placeX11Window(window_, {screen.x, screen.y, screen.w, screen.h});
    }
    return true;
}

bool SdlWindow::isFullscreen() const {
    // Asks SDL each time instead of keeping a flag, so a change made outside setFullscreen() is
    // seen too.
    return (SDL_GetWindowFlags(window_) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::setIconFromFile(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        logWarning("SdlWindow: no icon from '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the loaded surface can be freed at once.
    SDL_FreeSurface(icon);
    return true;
}

// True for the release as well as the press, and for auto-repeated presses, so a caller that
// toggles on it must check the event's type and repeat count. Either Alt key counts, but if Alt is
// let go before Enter, Enter's release no longer matches.
bool SdlWindow::isFullscreenShortcut(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace engine
