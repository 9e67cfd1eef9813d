#pragma once
// Windows on an X display where no window manager runs (a kiosk session, a virtual display):
// nobody answers a window's request to fill the screen there, so SDL believes the window is
// fullscreen while it keeps its old place and size. These calls let the window place itself.
// They do nothing on Wayland, on X displays with a window manager, or in builds without Xlib.
//
//   if (onBareX11(window)) placeX11Window(window, {0, 0, 1280, 800});

struct SDL_Window;

namespace engine {

/// A window's place on the screen, in pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// True when `window` is an X window and no window manager that follows the EWMH rules
/// (the ones that handle fullscreen) runs on its display.
bool onBareX11(SDL_Window* window);
/// Moves and sizes the X window of `window` to `place` and raises it. False when `window` is
/// not an X window.
bool placeX11Window(SDL_Window* window, const ScreenRect& place);

}  // namespace engine
