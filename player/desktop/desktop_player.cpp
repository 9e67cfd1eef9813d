// The desktop player: the game in a resizable window at 30 frames per second, the fingers of
// a touch screen and the mouse as the fingers, Escape and Backspace as the back key, F11 and
// Alt+Enter for fullscreen, real sound and the host shell's ads, all through the player's core
// (player/core/player_core.h); this front end turns SDL's events into the engine's and draws.
// The window's size and fullscreen state are remembered; every photo of the camera button is
// also kept in the pictures folder.

#include "player/desktop/desktop_player.h"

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
#include "engine/core/printable.h"
#include "engine/core/random.h"
#include "engine/core/view.h"
#include "engine/desktop/desktop_services.h"
#include "engine/headless/services_report.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "engine/services/application.h"
#include "engine/services/host_method_table.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_gate.h"
#include "engine/services/png_writer.h"
#include "engine/services/screen_capture.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "player/core/app_setup.h"
#include "player/core/frame_pacer.h"
#include "player/core/instance_lock.h"
#include "player/core/log_setup.h"
#include "player/core/player_core.h"
#include "player/core/player_options.h"
#include "player/core/promo_server.h"
#include "player/core/promotion_choice.h"
#include "player/core/state_report.h"
#include "player/desktop/input_feed.h"
#include "player/desktop/photo_album.h"
#include "player/desktop/window_memory.h"
#include "player/desktop/xdg_places.h"

namespace salon {

namespace {

constexpr const char* kWindowFile = "window.txt";

/// True for the mouse events SDL makes up for a finger (the finger events are handled).
bool isFingerMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION:
            return e.motion.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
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

/// Pushes a press and release of `code` to window `id`, as the keyboard makes them.
void pushKeyPress(Uint32 id, SDL_Keycode code) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event k{};
        k.type = type;
        k.key.windowID = id;
        k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        k.key.keysym.sym = code;
        k.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&k);
    }
}

/// Turns a feed event into the SDL event a person's mouse or keyboard would make, at the
/// window point where `fit` shows the feed's design point.
void pushFeedEvent(const FeedEvent& e, SDL_Window* window, const ViewFit& fit) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Event ev{};
    const engine::Vec2 at = fit.designToFrame(e.point);
    Sint32 x = Sint32(at.x / fit.frame.width * float(w));
    Sint32 y = Sint32(at.y / fit.frame.height * float(h));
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
        case FeedEvent::Kind::Key:
            pushKeyPress(id, e.key == engine::KeyCode::Backspace ? SDLK_BACKSPACE : SDLK_ESCAPE);
            return;
        case FeedEvent::Kind::FingerDown:
        case FeedEvent::Kind::FingerMove:
        case FeedEvent::Kind::FingerUp: {
            // As SDL reports a touch screen: the finger, then the mouse event it makes up.
            ev.type = e.kind == FeedEvent::Kind::FingerDown   ? SDL_FINGERDOWN
                      : e.kind == FeedEvent::Kind::FingerMove ? SDL_FINGERMOTION
                                                              : SDL_FINGERUP;
            ev.tfinger.touchId = 1;
            ev.tfinger.fingerId = e.finger;
            ev.tfinger.x = at.x / fit.frame.width;
            ev.tfinger.y = at.y / fit.frame.height;
            ev.tfinger.pressure = e.kind == FeedEvent::Kind::FingerUp ? 0.f : 1.f;
            ev.tfinger.windowID = id;
            SDL_PushEvent(&ev);
            SDL_Event mouse{};
            if (e.kind == FeedEvent::Kind::FingerMove) {
                mouse.type = SDL_MOUSEMOTION;
                mouse.motion = {
                    SDL_MOUSEMOTION, 0, id, SDL_TOUCH_MOUSEID, SDL_BUTTON_LMASK, x, y, 0, 0};
            } else {
                mouse.type =
                    e.kind == FeedEvent::Kind::FingerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                mouse.button.type = mouse.type;
                mouse.button.windowID = id;
                mouse.button.which = SDL_TOUCH_MOUSEID;
                mouse.button.button = SDL_BUTTON_LEFT;
                mouse.button.state =
                    e.kind == FeedEvent::Kind::FingerDown ? SDL_PRESSED : SDL_RELEASED;
                mouse.button.clicks = 1;
                mouse.button.x = x;
                mouse.button.y = y;
            }
            SDL_PushEvent(&mouse);
            return;
        }
        case FeedEvent::Kind::Fullscreen:
            pushKeyPress(id, SDLK_F11);
            return;
        case FeedEvent::Kind::Close:
            ev.type = SDL_QUIT;
            break;
        case FeedEvent::Kind::Background:
        case FeedEvent::Kind::Foreground:
            // What the window system reports when the window is minimised and restored.
            ev.type = SDL_WINDOWEVENT;
            ev.window.windowID = id;
            ev.window.event = e.kind == FeedEvent::Kind::Background ? SDL_WINDOWEVENT_MINIMIZED
                                                                    : SDL_WINDOWEVENT_RESTORED;
            break;
        case FeedEvent::Kind::Resize:
            SDL_SetWindowSize(window, e.width, e.height);
            return;
        case FeedEvent::Kind::Screenshot:
        case FeedEvent::Kind::Dump:
            return;  // the player's own, not SDL's
    }
    SDL_PushEvent(&ev);
}

/// One state line of a fed run: the runner's report (time, scene, nodes, settings, gate) and
/// what the core knows ("player": the fit, the background, the host shell) with whether the
/// mixer holds the sound.
nlohmann::json feedReport(double elapsed, const PlayerCore& core, const engine::SdlAudio& audio) {
    ReportSources sources;
    sources.settings = [] { return engine::settingsToJson(engine::Services::settings()); };
    sources.gate = [] {
        return engine::linkGateToJson(engine::linkGate() ? engine::linkGate()->state()
                                                         : engine::LinkGateState{});
    };
    nlohmann::json line =
        makeReport(elapsed, engine::Director::instance().getRunningScene(), sources);
    line["player"] = core.state();
    line["player"]["soundHeld"] = audio.isHeld();
    return line;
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
    std::ofstream reportFile;
    if (!o.report.empty()) {
        reportFile.open(o.report, std::ios::trunc);
        if (!reportFile) {
            std::cerr << "salon: cannot write the report '" << o.report << "'\n";
            return 2;
        }
    }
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
    const bool stateMade = makeFolders(places.state, error);
    if (!setUpDesktopLog(stateMade ? places.state : "", o.verbose, error))
        logWarning("salon: no log file: %s", error.c_str());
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
    std::unique_ptr<SdlWindow> window = SdlWindow::open(
        "Salon", memory.width, memory.height, true,
        memory.softwareRenderer ? RendererPreference::Software : RendererPreference::Probe);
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
    // The places come from the environment (XDG_*, HOME): escaped in the log.
    logInfo("salon: data in '%s', log in '%s', photos go to '%s'", printable(dataDir).c_str(),
            printable(places.state).c_str(), printable(places.pictures).c_str());
    setCaptureKeeper([pictures = places.pictures](const FrameImage& image, const std::string&) {
        std::string why;
        std::string kept = keepPhoto(image, pictures, std::time(nullptr), why);
        if (kept.empty())
            logWarning("salon: the photo was not kept in the pictures folder: %s", why.c_str());
        else
            logInfo("salon: photo kept as '%s'", kept.c_str());
    });

    PromoServer promo(resources + "/promo-sample");
    LaunchOptions launch;
    if (!chooseLaunchOptions(o, true, promo, launch, error)) {
        std::cerr << "salon: " << error << '\n';
        return 1;
    }
    const bool network = !launch.promotionBase.empty();
    if (!network) {
        logInfo(
            "salon: no promotion server is set (see --promo-base); the game asks for no "
            "promotions");
        launch.promotionBase = "https://promotion.invalid";  // answered by nobody: never asked
    }
    setLaunchOptions(launch);
    seedRandomAtStart();  // every launch asks other questions

    Director& director = Director::instance();
    PlayerCore core({.dataDirectory = dataDir, .hostShell = true, .fit = o.fit});
    ServiceBackends backends = desktopServiceBackends(dataDir);
    auto sdlAudio = std::make_unique<SdlAudio>(FileLookup::instance().pathResolver());
    const SdlAudio& audio = *sdlAudio;
    backends.audio = std::move(sdlAudio);
    backends.host = core.makeHostBridge();
    backends.frameReader = makeOffscreenFrameReader(director);
    if (!network) askNobody(backends);  // the more-games screen shows its placeholders
    Services::install(std::move(backends));

    director.setRenderBackend(&window->renderer());
    window->renderer().setClearColor(kFitBackground);
    core.frameResized(window->size());
    if (!core.launch(error)) {
        std::cerr << "salon: " << error << '\n';
        Services::shutdown();
        return 1;
    }

    SdlInput input(director);
    input.setWindowStateHandler([&core](WindowState s) {
        if (s == WindowState::Minimized)
            core.enterBackground();
        else
            core.enterForeground();
    });
    input.setWheelHandler([](Vec2 at, float steps) { WebView::scrollAt(at, steps); });
    auto rememberWindowedSize = [&] {
        if (window->isFullscreen()) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow(), &w, &h);
        if (w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide &&
            h <= kMaxWindowSide) {
            memory.width = w;
            memory.height = h;
        }
    };

    const double interval = director.getAnimationInterval();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 start = SDL_GetPerformanceCounter();
    FramePacer pacer(interval);  // the first frame at once
    while (!input.quitRequested() && !core.ended()) {
        double elapsed = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        // A screenshot or a dump comes after the events before it have been handled: the feed
        // waits there for the next turn of the loop.
        const FeedEvent* own = nullptr;
        while (nextFeed < feed.size() && feed[nextFeed].at <= elapsed) {
            const FeedEvent& e = feed[nextFeed++];
            if (e.kind == FeedEvent::Kind::Screenshot || e.kind == FeedEvent::Kind::Dump) {
                own = &e;
                break;
            }
            pushFeedEvent(e, window->sdlWindow(), core.fit());
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (SdlWindow::isFullscreenShortcut(event)) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                    rememberWindowedSize();
                    window->setFullscreen(!window->isFullscreen());
                }
                continue;  // neither the key nor its release reaches the game
            }
            if (event.type == SDL_WINDOWEVENT &&
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (event.window.data1 > 0 && event.window.data2 > 0)
                    core.frameResized({float(event.window.data1), float(event.window.data2)});
                rememberWindowedSize();
                continue;
            }
            // The core's rules: a press on the host's ads (or on the turn picture) is not the
            // game's, nor the back key while an interstitial is up, nor what follows such a press.
            Vec2 at;
            if (pressPoint(event, input, at) && core.takePress(at)) continue;
            if (isBackKey(event) && !event.key.repeat &&
                core.takeBackKey(event.type == SDL_KEYDOWN))
                continue;
            if (core.holdsFollowUps()) {
                bool follows = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONUP ||
                               event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
                if (follows && !input.isTouchDown()) continue;
            }
            input.handleEvent(event);
        }
        if (input.quitRequested()) break;
        if (InstanceLock::showRequested()) {
            logInfo("salon: another launch asked for the game; its window comes to the front");
            if (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_MINIMIZED)
                SDL_RestoreWindow(window->sdlWindow());
            SDL_RaiseWindow(window->sdlWindow());
        }
        if (own && own->kind == FeedEvent::Kind::Dump) {
            nlohmann::json line = feedReport(elapsed, core, audio);
            (reportFile.is_open() ? static_cast<std::ostream&>(reportFile) : std::cout)
                << line.dump() << '\n'
                << std::flush;
        } else if (own) {
            window->renderer().captureNextFrame([file = own->file](const FrameImage& image) {
                std::string why;
                if (!writePngFile(file, image, why))
                    logWarning("salon: the screenshot %s was not written: %s", file.c_str(),
                               why.c_str());
            });
            if (core.inBackground())
                logWarning("salon: screenshot %s waits for the window to come back",
                           own->file.c_str());
        }
        double now = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        // Fixed steps from real time; after a long stall, skip ahead instead of racing.
        for (int due = pacer.framesDue(now); due > 0; --due) director.mainLoop();
        if (o.quitAfter > 0.0 && now >= o.quitAfter) director.end();
        double wait = pacer.secondsToNextFrame(double(SDL_GetPerformanceCounter() - start) /
                                               double(frequency));
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
    }
    if (core.ended()) logInfo("salon: the window closes: the game ended");
    rememberWindowedSize();
    memory.fullscreen = window->isFullscreen();
    memory.softwareRenderer = memory.softwareRenderer || window->foundEmulatedGl();
    if (!saveWindowMemory(windowFile, memory, error))
        logWarning("salon: the window's size is not kept: %s", error.c_str());
    setCaptureKeeper(nullptr);
    core.shutdown();
    director.setRenderBackend(nullptr);
    promo.stop();
    return 0;
}

}  // namespace salon
