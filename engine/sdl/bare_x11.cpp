/*
 * Asks Xlib directly about the window behind an SDL window. Both public calls first go through
 * x11Of, which yields the display and window id or reports that there is no X window. Without
 * SALON_HAVE_X11 both just answer false.
 */
#include "engine/sdl/bare_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SALON_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#ifdef SALON_HAVE_X11
namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& x11) {
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11 = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

bool onBareX11(SDL_Window* window) {
    Display* display = nullptr;
    Window x11 = 0;
    if (!x11Of(window, display, x11)) return false;
    // An EWMH window manager names its check window on the root (_NET_SUPPORTING_WM_CHECK).
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The atom is looked up without creating it; if it does not exist, no client has ever named
    // the property on this server.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &items, &after, &data);
    // A missing property still returns Success, but with type None and no items, so all three
    // tests are needed.
    bool managed = status == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return !managed;
}

bool placeX11Window(SDL_Window* window, const ScreenRect& place) {
    Display* display = nullptr;
    Window x11 = 0;
    // X rejects a zero width or height with a protocol error, so empty places are refused first.
    if (!x11Of(window, display, x11) || place.width <= 0 || place.height <= 0) return false;
    XMoveResizeWindow(display, x11, place.x, place.y, unsigned(place.width),
                      unsigned(place.height));
    XRaiseWindow(display, x11);
    // Xlib buffers requests; the flush sends them now without waiting for a reply.
    XFlush(display);
    return true;
}

#else

bool onBareX11(SDL_Window*) {
    return false;
}
bool placeX11Window(SDL_Window*, const ScreenRect&) {
    return false;
}

#endif

}  // namespace engine
