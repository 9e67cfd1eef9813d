#pragma once
// The one place where the app installs the platform's backends and the game fetches them.
//
//   // at start-up (player or headless runner)
//   Services::install(std::move(backends));
//   // game code
//   Services::settings().setBool("soundState", false);
//   Services::audio().playEffect("sounds/camera.mp3", false, 1.f, 0.f, 1.f);
//   // the program, through frame hooks it adds to the director (player/app_setup.h)
//   director.addFrameHook(FramePhase::Start, [] { Services::pump(); });     // network results
//   director.addFrameHook(FramePhase::End, [] { Services::frameEnded(); }); // fades, settings
//   saved
//   // on lifecycle events
//   Services::enteredBackground(); // settings saved (Application::enterBackground calls it)
//   Services::shutdown();          // at exit: settings saved, network threads joined
//
// A backend left empty when installing is replaced by a fallback that does nothing useful
// and says so once in the log (settings then live in memory only, sounds are silent,
// requests and downloads fail, host methods are not found, links are not opened), so game
// code never has to check. Services is used from the main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/services/audio.h"
#include "engine/services/device.h"
#include "engine/services/downloader.h"
#include "engine/services/frame_image.h"
#include "engine/services/host_bridge.h"
#include "engine/services/http_client.h"
#include "engine/services/link_opener.h"
#include "engine/services/settings_store.h"

namespace engine {

/// Makes a new downloader (the game may own several, each with its own handlers).
using DownloaderFactory = std::function<std::shared_ptr<Downloader>()>;

/// A full set of backends, owned by Services once installed.
struct ServiceBackends {
    std::string writableDirectory;            ///< the app's writable directory
    std::unique_ptr<SettingsStore> settings;  ///< the settings store
    std::unique_ptr<Audio> audio;             ///< music and effects
    std::unique_ptr<HttpClient> http;         ///< the shared HTTP client
    DownloaderFactory downloaders;            ///< makes file downloaders
    std::unique_ptr<HostBridge> host;         ///< the host activity's static methods
    std::unique_ptr<LinkOpener> links;        ///< store and web links
    std::unique_ptr<Device> device;           ///< the accelerometer switch
    FrameReader frameReader;                  ///< reads the drawn frame for screen capture
};

class Services {
  public:
    /// Installs `backends`; the set installed before is shut down and destroyed.
    static void install(ServiceBackends backends);
    /// Installs `backends` and hands back the set installed before, untouched (tests use it
    /// to put the previous set back afterwards).
    static ServiceBackends exchange(ServiceBackends backends);
    /// Shuts down and destroys the installed set; the fallbacks serve from then on.
    static void uninstall();

    /// The settings store.
    static SettingsStore& settings();
    /// The audio backend.
    static Audio& audio();
    /// The shared HTTP client.
    static HttpClient& http();
    /// A new downloader; Services pumps it each frame and shuts it down at exit while it lives.
    static std::shared_ptr<Downloader> createDownloader();
    /// The host bridge.
    static HostBridge& host();
    /// The link opener.
    static LinkOpener& links();
    /// The device.
    static Device& device();
    /// Reads the frame just drawn (an empty function when none was installed).
    static const FrameReader& frameReader();
    /// The writable directory, ending with '/' (empty when none was installed).
    static const std::string& writableDirectory();

    /// Delivers finished network results to their handlers: the HTTP client's, then every
    /// live downloader's. The program calls it once per frame from a frame-start hook.
    static void pump();
    /// End of a frame: the audio's fades move on by one frame interval, and the settings are
    /// saved if anything changed, with one disk sync at most (SettingsStore::endFrame).
    static void frameEnded();
    /// The app went to the background: saves the settings if anything changed.
    static void enteredBackground();
    /// Exit: saves the settings, abandons network work and joins every network thread.
    /// Services stay usable (requests after it are refused and logged).
    static void shutdown();
};

}  // namespace engine
