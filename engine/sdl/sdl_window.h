#pragma once
// The desktop window: an SDL window with a renderer for it (the GPU's when the machine has
// one, SDL's software renderer otherwise, and also where OpenGL would be emulated on the CPU,
// as Mesa's llvmpipe does, unless SDL_RENDER_DRIVER names a driver; its frame then goes to
// the window system's framebuffer, not through OpenGL), drawn through an
// SdlRenderer. One log line says which renderer draws. It can fill the
// screen (SDL's desktop fullscreen: no change of video mode) and back, and carry an icon.
//
//   std::unique_ptr<SdlWindow> window = SdlWindow::open("Salon", 960, 640);
//   if (!window) return 1;                        // the reason is in the log
//   Director::instance().setRenderBackend(&window->renderer());

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/sdl/bare_x11.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

/// True when an OpenGL renderer name (GL_RENDERER) is a rasteriser running on the CPU.
bool isEmulatedGl(const std::string& glRenderer);

/// Whether `renderer` is SDL's software renderer or is to be replaced by it, and the words
/// that say which renderer draws (for the log).
struct RendererChoice {
    bool software = false;  ///< the window draws with SDL's software renderer
    bool replace = false;   ///< `renderer` is to be replaced by SDL's software renderer
    std::string reason;
};
RendererChoice chooseRenderer(SDL_Renderer* renderer, bool driverNamedByUser);

/// What a caller knows of this machine's renderer from an earlier launch.
enum class RendererPreference {
    Probe,     ///< try the GPU's renderer and keep it unless OpenGL turns out to be emulated
    Software,  ///< an earlier launch found OpenGL emulated: SDL's software renderer at once,
               ///< without loading the OpenGL driver (unless SDL_RENDER_DRIVER names one)
};

class SdlRenderer;

class SdlWindow {
  public:
    /// Starts SDL's video subsystem and opens a window of `width` by `height` (window
    /// coordinates). Null, with the reason logged, when the video driver or the window fails.
    static std::unique_ptr<SdlWindow> open(
        const std::string& title, int width, int height, bool resizable = true,
        RendererPreference preference = RendererPreference::Probe);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    /// The id SDL puts in this window's events.
    uint32_t id() const;
    /// The renderer drawing into this window.
    SdlRenderer& renderer() const { return *renderer_; }
    /// The window's size in window coordinates (what mouse events use).
    Size size() const;
    /// True when the renderer is SDL's software one (no hardware renderer was available).
    bool isSoftware() const { return software_; }
    /// True when this window found OpenGL emulated on the CPU and replaced it by SDL's
    /// software renderer: worth remembering for the next launch (RendererPreference::Software).
    bool foundEmulatedGl() const { return foundEmulatedGl_; }

    /// Fills the screen (true) or goes back to a window. False, logged, when SDL refused. On an
    /// X display without a window manager the window moves and sizes itself.
    bool setFullscreen(bool fullscreen);
    /// True while the window fills the screen.
    bool isFullscreen() const;
    /// Shows the picture in the PNG file at `path` as the window's icon. False, logged, when
    /// the file cannot be read.
    bool setIconFromFile(const std::string& path);
    /// True for the key press that toggles fullscreen: F11, or Alt with Return.
    static bool isFullscreenShortcut(const SDL_Event& event);

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;  // owned
    std::unique_ptr<SdlRenderer> renderer_;
    bool software_ = false;
    bool foundEmulatedGl_ = false;
    ScreenRect windowed_;  // place before fullscreen, kept only where no window manager runs
};

}  // namespace engine
