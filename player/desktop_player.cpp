// The desktop player: the game in a resizable window at 30 frames per second, the fingers of
// a touch screen and the mouse as the fingers, Escape and Backspace as the back key, F11 and
// Alt+Enter for fullscreen, real sound, the host shell's ads, and the sample promotion server
// on loopback unless another server is named. The window's size and fullscreen state are
// remembered; every photo of the camera button is also kept in the pictures folder.

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/assets/decode_pool.h"
#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/services/application.h"
#include "engine/services/desktop_services.h"
#include "engine/services/host_method_table.h"
#include "engine/services/launch_options.h"
#include "engine/services/locale.h"
#include "engine/services/screen_capture.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "player/app_setup.h"
#include "player/frame_pacer.h"
#include "player/host_shell.h"
#include "player/input_feed.h"
#include "player/instance_lock.h"
#include "player/log_setup.h"
#include "player/photo_album.h"
#include "player/player_options.h"
#include "player/promo_server.h"
#include "player/window_memory.h"
#include "player/xdg_places.h"

namespace salon {

namespace {

constexpr const char* kWindowFile = "window.txt";

/// True for the mouse events SDL makes up for a finger (the finger events are handled).
bool isFingerMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
        default: return false;
    }
}

/// The design point where a press (mouse button or finger) went down; false for other events.
bool pressPoint(const SDL_Event& e, const engine::SdlInput& input, engine::Vec2& at) {
    if (e.type == SDL_MOUSEBUTTONDOWN && !isFingerMouse(e)) {
        at = input.toDesign(e.button.x, e.button.y, e.button.windowID);
        return true;
    }
    if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        at = input.fingerToDesign(e.tfinger.x, e.tfinger.y);
        return true;
    }
    return false;
}

/// True for a press or release of a key that is the back key (Escape, Backspace, Android back).
bool isBackKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    SDL_Keycode k = e.key.keysym.sym;
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

/// Turns a feed event into the SDL event a person's mouse or keyboard would make.
void pushFeedEvent(const FeedEvent& e, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Event ev{};
    Sint32 x = Sint32(e.point.x / 960.f * float(w));
    Sint32 y = Sint32((1.f - e.point.y / 640.f) * float(h));
    Uint32 id = SDL_GetWindowID(window);
    switch (e.kind) {
        case FeedEvent::Kind::Down:
        case FeedEvent::Kind::Up:
            ev.type = e.kind == FeedEvent::Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.windowID = id;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = e.kind == FeedEvent::Kind::Down ? SDL_PRESSED : SDL_RELEASED;
            ev.button.clicks = 1;
            ev.button.x = x;
            ev.button.y = y;
            break;
        case FeedEvent::Kind::Move:
            ev.type = SDL_MOUSEMOTION;
            ev.motion.windowID = id;
            ev.motion.state = SDL_BUTTON_LMASK;
            ev.motion.x = x;
            ev.motion.y = y;
            break;
        case FeedEvent::Kind::Key: {
            SDL_Keycode code = e.key == engine::KeyCode::Backspace ? SDLK_BACKSPACE : SDLK_ESCAPE;
            for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
                SDL_Event k{};
                k.type = type;
                k.key.windowID = id;
                k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                k.key.keysym.sym = code;
                k.key.keysym.scancode = SDL_GetScancodeFromKey(code);
                SDL_PushEvent(&k);
            }
            return;
        }
        case FeedEvent::Kind::FingerDown:
        case FeedEvent::Kind::FingerMove:
        case FeedEvent::Kind::FingerUp: {
            // As SDL reports a touch screen: the finger, then the mouse event it makes up.
            ev.type = e.kind == FeedEvent::Kind::FingerDown ? SDL_FINGERDOWN
                      : e.kind == FeedEvent::Kind::FingerMove ? SDL_FINGERMOTION
                                                              : SDL_FINGERUP;
            ev.tfinger.touchId = 1;
            ev.tfinger.fingerId = e.finger;
            ev.tfinger.x = e.point.x / 960.f;
            ev.tfinger.y = 1.f - e.point.y / 640.f;
            ev.tfinger.pressure = e.kind == FeedEvent::Kind::FingerUp ? 0.f : 1.f;
            ev.tfinger.windowID = id;
            SDL_PushEvent(&ev);
            SDL_Event mouse{};
            if (e.kind == FeedEvent::Kind::FingerMove) {
                mouse.type = SDL_MOUSEMOTION;
                mouse.motion = {SDL_MOUSEMOTION, 0, id, SDL_TOUCH_MOUSEID, SDL_BUTTON_LMASK, x, y, 0, 0};
            } else {
                mouse.type = e.kind == FeedEvent::Kind::FingerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                mouse.button.type = mouse.type;
                mouse.button.windowID = id;
                mouse.button.which = SDL_TOUCH_MOUSEID;
                mouse.button.button = SDL_BUTTON_LEFT;
                mouse.button.state = e.kind == FeedEvent::Kind::FingerDown ? SDL_PRESSED : SDL_RELEASED;
                mouse.button.clicks = 1;
                mouse.button.x = x;
                mouse.button.y = y;
            }
            SDL_PushEvent(&mouse);
            return;
        }
        case FeedEvent::Kind::Fullscreen:
            for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
                SDL_Event k{};
                k.type = type;
                k.key.windowID = id;
                k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                k.key.keysym.sym = SDLK_F11;
                k.key.keysym.scancode = SDL_SCANCODE_F11;
                SDL_PushEvent(&k);
            }
            return;
        case FeedEvent::Kind::Close: ev.type = SDL_QUIT; break;
    }
    SDL_PushEvent(&ev);
}

}  // namespace

int runDesktop(const PlayerOptions& o) {
    using namespace engine;
    std::vector<FeedEvent> feed;
    if (!o.input.empty()) {
        std::ifstream in(o.input);
        std::string why;
        if (!in) {
            std::cerr << "salon: cannot read the input feed '" << o.input << "'\n";
            return 2;
        }
        if (!parseInputFeed(in, feed, why)) {
            std::cerr << "salon: input feed " << why << '\n';
            return 2;
        }
    }
    std::size_t nextFeed = 0;
    const XdgPlaces places = xdgPlaces();
    if (!places.complete()) {
        std::cerr << "salon: " << noHomeMessage() << '\n';
        return 2;
    }
    std::string resources = o.resources.empty() ? defaultResourceRoot() : o.resources;
    std::string data = o.data.empty() ? places.data : o.data;
    std::string error;
    // One game at a time with a data folder: a second launch shows the first one's window.
    if (!makeFolders(data, error)) {
        std::cerr << "salon: " << error << " (see --data)\n";
        return 2;
    }
    InstanceLock lock = InstanceLock::take(data);
    if (lock.state() == InstanceLock::State::HeldElsewhere) {
        std::cout << "salon: " << alreadyOpenMessage(data, lock.askHolderToShow()) << '\n';
        return 0;
    }
    if (!setUpDesktopLog(places.state, o.verbose, error)) logWarning("salon: no log file: %s", error.c_str());
    if (lock.state() == InstanceLock::State::Failed)
        logWarning("salon: a second launch will not know this one: %s", lock.error().c_str());

    // The size and fullscreen state of the last run, unless the command line says otherwise.
    const std::string windowFile = places.config + kWindowFile;
    WindowMemory memory = loadWindowMemory(windowFile);
    if (o.sizeGiven || !memory.found) {
        memory.width = o.width;
        memory.height = o.height;
    }
    memory.fullscreen = memory.fullscreen || o.fullscreen;

    // The window's class names the desktop entry, so docks show the game's icon and name.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "net.zorbeta.tavilomerix", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "net.zorbeta.tavilomerix", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Salon");
    std::unique_ptr<SdlWindow> window = SdlWindow::open("Salon", memory.width, memory.height, true);
    if (!window) {
        std::cerr << "salon: cannot open a window (no display?); try salon --headless\n";
        return 1;
    }
    if (std::string icon = defaultWindowIcon(); !icon.empty()) window->setIconFromFile(icon);
    if (memory.fullscreen) window->setFullscreen(true);
    if (!prepareFiles(resources, data, error)) {
        std::cerr << "salon: " << error << '\n';
        return 2;
    }
    // The next scene's pictures are decoded on worker threads while it is being built (and
    // while the fade runs); the window uploads each on the main thread when it first draws it.
    DecodePool decodes(DecodePool::defaultWorkers());
    TextureCache& textures = TextureCache::instance();
    if (decodes.workerCount() > 0) {
        textures.setDecodeRunner(&decodes);
        textures.setDecoding(TextureDecoding::Background);
    }
    struct CacheLetsGo {  // before the pool goes, on every way out
        TextureCache& cache;
        ~CacheLetsGo() {
            cache.setDecoding(TextureDecoding::Lazy);
            cache.setDecodeRunner(nullptr);
        }
    } cacheLetsGo{textures};
    logInfo("salon: pictures decoded on %d worker thread(s)", decodes.workerCount());
    std::string dataDir = FileLookup::instance().writableDirectory();
    logInfo("salon: data in '%s', log in '%s', photos go to '%s'", dataDir.c_str(), places.state.c_str(),
            places.pictures.c_str());
    setCaptureKeeper([pictures = places.pictures](const FrameImage& image, const std::string&) {
        std::string why;
        std::string kept = keepPhoto(image, pictures, std::time(nullptr), why);
        if (kept.empty()) logWarning("salon: the photo was not kept in the pictures folder: %s", why.c_str());
        else logInfo("salon: photo kept as '%s'", kept.c_str());
    });

    PromoServer promo(resources + "/promo-sample");
    LaunchOptions launch{.promotionBase = o.promoBase,
                         .privacyUrl = o.privacyUrl,
                         .parentalGate = o.parentalGate,
                         .language = o.language,
                         .locale = systemLocale()};
    if (launch.promotionBase.empty()) {
        if (promo.start(0, error)) launch.promotionBase = promo.baseUrl();
        else logWarning("salon: no sample promotion server: %s", error.c_str());
    }
    if (launch.privacyUrl.empty() && !promo.baseUrl().empty()) launch.privacyUrl = promo.baseUrl() + "/privacy-mobile.html";
    setLaunchOptions(launch);

    Director& director = Director::instance();
    HostShell host;
    ServiceBackends backends = desktopServiceBackends(dataDir);
    backends.audio = std::make_unique<SdlAudio>(FileLookup::instance().pathResolver());
    backends.host = host.makeBridge();
    backends.frameReader = makeOffscreenFrameReader(director);
    Services::install(std::move(backends));

    director.setRenderBackend(&window->renderer());
    director.setOverlayDrawer([&host](RenderQueue& queue) { host.draw(queue); });
    installServiceFrameHooks();
    if (!launchGame(error)) {
        std::cerr << "salon: " << error << '\n';
        Services::shutdown();
        return 1;
    }
    if (View* view = director.getOpenGLView()) view->setFrameSize(window->size());

    SdlInput input(director);
    input.setWindowStateHandler([](WindowState s) {
        if (s == WindowState::Minimized) Application::enterBackground();
        else Application::enterForeground();
    });
    input.setWheelHandler([](Vec2 at, float steps) { WebView::scrollAt(at, steps); });
    auto rememberWindowedSize = [&] {
        if (window->isFullscreen()) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow(), &w, &h);
        if (w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide && h <= kMaxWindowSide) {
            memory.width = w;
            memory.height = h;
        }
    };

    const double interval = director.getAnimationInterval();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 start = SDL_GetPerformanceCounter();
    FramePacer pacer(interval);  // the first frame at once
    while (!input.quitRequested() && !director.hasEnded()) {
        double elapsed = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        while (nextFeed < feed.size() && feed[nextFeed].at <= elapsed) pushFeedEvent(feed[nextFeed++], window->sdlWindow());
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (SdlWindow::isFullscreenShortcut(event)) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                    rememberWindowedSize();
                    window->setFullscreen(!window->isFullscreen());
                }
                continue;  // neither the key nor its release reaches the game
            }
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED) rememberWindowedSize();
            // The host's ads lie over the game: a press on the banner or anywhere on an
            // interstitial is theirs, and so is the back key while an interstitial is up.
            Vec2 at;
            if (pressPoint(event, input, at) && host.takePress(at)) continue;
            if (isBackKey(event) && host.interstitialShown()) {
                if (event.type == SDL_KEYUP) host.takeBackKey();
                continue;
            }
            if (host.interstitialShown()) {
                bool follows = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONUP ||
                               event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
                if (follows && !input.isTouchDown()) continue;
            }
            input.handleEvent(event);
        }
        if (input.quitRequested()) break;
        if (InstanceLock::showRequested()) {
            logInfo("salon: another launch asked for the game; its window comes to the front");
            if (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window->sdlWindow());
            SDL_RaiseWindow(window->sdlWindow());
        }
        double now = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        // Fixed steps from real time; after a long stall, skip ahead instead of racing.
        for (int due = pacer.framesDue(now); due > 0; --due) {
            director.mainLoop();
            host.update(interval);
        }
        if (o.quitAfter > 0.0 && now >= o.quitAfter) director.end();
        double wait = pacer.secondsToNextFrame(double(SDL_GetPerformanceCounter() - start) / double(frequency));
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
    }
    rememberWindowedSize();
    memory.fullscreen = window->isFullscreen();
    if (!saveWindowMemory(windowFile, memory, error)) logWarning("salon: the window's size is not kept: %s", error.c_str());
    director.end();
    director.mainLoop();  // tears the scenes down
    setCaptureKeeper(nullptr);
    Services::shutdown();  // writes the settings, joins the network threads
    director.setRenderBackend(nullptr);
    director.setOverlayDrawer(nullptr);
    promo.stop();
    return 0;
}

}  // namespace salon
