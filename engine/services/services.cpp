/*
 * Holds the backends the app installed and lends them to the game, with fallback objects for
 * missing ones. Accessors look at the installed set first and make a fallback only when it is
 * needed; downloaders belong to their callers and are known here through weak pointers. pump()
 * delivers network results, frameEnded() moves the audio on and lets the settings save, and
 * shutdownAll() flushes and stops the installed set. All of this state sits in one Registry.
 */
#include "engine/services/services.h"

#include <deque>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/desktop_device.h"

namespace engine {
namespace {

// ---- fallbacks for backends that were not installed -----------------------------------------

class VolatileSettingsStorage : public SettingsStorage {
  public:
    SettingsReadResult read() override { return {}; }
    // Reports success though the bytes go nowhere: keeping values in memory only is not treated as
    // a failed save.
    bool write(std::string_view, std::string&) override { return true; }
    bool setAside() override { return true; }
    std::string describe() const override { return "memory (no settings store installed)"; }
};

class SilentAudio : public Audio {
  public:
    void playBackgroundMusic(const std::string& path, bool) override { warn(path); }
    void stopBackgroundMusic() override {}
    // Kept so that the getter returns what was last set, though nothing plays.
    void setBackgroundMusicVolume(float volume) override { volume_ = volume; }
    float backgroundMusicVolume() const override { return volume_; }
    bool isBackgroundMusicPlaying() const override { return false; }
    EffectId playEffect(const std::string& path, bool, float, float, float) override {
        warn(path);
        return kNoEffect;
    }
    void pauseEffect(EffectId) override {}
    void resumeEffect(EffectId) override {}
    void stopEffect(EffectId) override {}
    void stopAllEffects() override {}
    EffectId playVoice(const std::string& path) override {
        return playEffect(path, false, 1.f, 0.f, 1.f);
    }
    bool isVoiceSpeaking() const override { return false; }
    void advance(double) override {}
    void holdAll(bool) override {}

  private:
    static void warn(const std::string& path) {
        // Music, effects and voices share this one key, so the log names only the first sound
        // asked for.
        logWarningOnce("services-no-audio",
                       "services: no audio installed; '%s' and later sounds are silent",
                       path.c_str());
    }
    float volume_ = 1.f;
};

class UnavailableHttpClient : public HttpClient {
  public:
    // Only queues the request. Failing it here would run the handler inside send(), before the
    // caller has moved on; pump() fails it later.
    void send(HttpRequest request) override {
        logWarningOnce("services-no-http", "services: no HTTP client installed; requests fail");
        queue_.push_back(std::move(request));
    }
    void setConnectTimeout(std::chrono::milliseconds timeout) override { timeout_ = timeout; }
    std::chrono::milliseconds connectTimeout() const override { return timeout_; }
    void pump() override {
        std::deque<HttpRequest> due;
        // Emptying the queue first lets a handler send again: the new request waits for the next
        // pump() instead of changing the deque being walked.
        due.swap(queue_);
        for (HttpRequest& request : due) {
            HttpResponse r;
            r.tag = request.tag;
            r.url = request.url;
            r.error = TransferError::ConnectFailed;
            r.errorMessage = request.url + ": no HTTP client installed";
            if (request.onResponse) request.onResponse(r);
        }
    }
    std::size_t pendingCount() const override { return queue_.size(); }
    // Drops the waiting requests without calling their handlers.
    void shutdown() override { queue_.clear(); }

  private:
    std::deque<HttpRequest> queue_;
    std::chrono::milliseconds timeout_{10000};
};

class UnavailableDownloader : public Downloader {
  public:
    void start(DownloadTask task) override {
        logWarningOnce("services-no-downloader",
                       "services: no downloader installed; downloads fail");
        queue_.push_back(std::move(task));
    }
    void pump() override {
        std::deque<DownloadTask> due;
        // Swapped out for the same reason as in the HTTP fallback: an error handler may start
        // another download.
        due.swap(queue_);
        for (DownloadTask& task : due) {
            reportError(task,
                        {TransferError::ConnectFailed, 0, task.url + ": no downloader installed"});
        }
    }
    std::size_t pendingCount() const override { return queue_.size(); }
    void shutdown() override { queue_.clear(); }

  private:
    std::deque<DownloadTask> queue_;
};

class UnavailableHost : public HostBridge {
  protected:
    HostCallResult invoke(const std::string&, const std::string&, const HostSignature&,
                          const std::vector<HostValue>&) override {
        return {};
    }
};

class UnavailableLinks : public LinkOpener {
  protected:
    bool launch(const std::string& url) override {
        logWarning("services: no link opener installed; '%s' is not opened", url.c_str());
        return false;
    }
};

// ---- the installed set ----------------------------------------------------------------------

struct Registry {
    ServiceBackends installed;
    // Weak, so the game alone decides how long a downloader lives; pump() prunes the expired
    // entries.
    std::vector<std::weak_ptr<Downloader>> downloaders;

    // Fallbacks, made on first use.
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<HostBridge> host;
    std::unique_ptr<LinkOpener> links;
    std::unique_ptr<Device> device;

    ~Registry() { shutdownAll(); }

    // Runs from install(), from shutdown() and again at exit, so it has to bear repeating: the
    // settings are flushed only if dirty, and the downloader list is empty the second time. The
    // installed objects stay in place, which keeps the accessors working afterwards.
    void shutdownAll() {
        // Saved first, so that a slow network shutdown cannot hold up the save.
        if (installed.settings) installed.settings->flushIfDirty();
        if (installed.http) installed.http->shutdown();
        for (auto& weak : downloaders) {
            if (auto d = weak.lock()) d->shutdown();
        }
        // Downloaders the game still owns are no longer pumped after this.
        downloaders.clear();
    }
};

Registry& registry() {
    // Destroyed at exit, which saves the settings and joins the network threads even when
    // the player forgot to call shutdown().
    static Registry r;
    return r;
}

// "saves" becomes "saves/", so callers can append a file name directly. An empty path stays empty,
// as adding the slash would turn it into the root directory.
void normalise(ServiceBackends& b) {
    if (!b.writableDirectory.empty() && b.writableDirectory.back() != '/')
        b.writableDirectory += '/';
}

}  // namespace

// Fallbacks are not part of the swap: values held by the memory-only settings survive it and show
// again when no store is installed.
ServiceBackends Services::exchange(ServiceBackends backends) {
    Registry& r = registry();
    normalise(backends);
    ServiceBackends previous = std::move(r.installed);
    r.installed = std::move(backends);
    // Downloaders made by the previous factory stay with their owners; they are no longer
    // pumped or shut down from here.
    r.downloaders.clear();
    return previous;
}

void Services::install(ServiceBackends backends) {
    Registry& r = registry();
    // Must come before exchange(), which clears the downloader list and so would leave nothing to
    // shut the old downloaders down by.
    r.shutdownAll();
    ServiceBackends previous = exchange(std::move(backends));
    // `previous` is destroyed here: its settings flush, its threads join.
}

void Services::uninstall() {
    install(ServiceBackends{});
}

// The reference to an installed store lasts only as long as that set, so fetch it anew after
// install() or exchange(). A fallback, once made, lives until exit.
SettingsStore& Services::settings() {
    Registry& r = registry();
    if (r.installed.settings) return *r.installed.settings;
    if (!r.settings) {
        // Logged only when the fallback is made, hence once per process.
        logWarning("services: no settings store installed; values are kept in memory only");
        r.settings = std::make_unique<SettingsStore>(std::make_unique<VolatileSettingsStorage>());
    }
    return *r.settings;
}

Audio& Services::audio() {
    Registry& r = registry();
    if (r.installed.audio) return *r.installed.audio;
    if (!r.audio) r.audio = std::make_unique<SilentAudio>();
    return *r.audio;
}

HttpClient& Services::http() {
    Registry& r = registry();
    if (r.installed.http) return *r.installed.http;
    if (!r.http) r.http = std::make_unique<UnavailableHttpClient>();
    return *r.http;
}

std::shared_ptr<Downloader> Services::createDownloader() {
    Registry& r = registry();
    std::shared_ptr<Downloader> made;
    if (r.installed.downloaders) made = r.installed.downloaders();
    // Covers both a missing factory and one that returned null, so the caller gets a downloader
    // either way.
    if (!made) made = std::make_shared<UnavailableDownloader>();
    // This entry is what lets pump() and shutdownAll() reach the downloader.
    r.downloaders.push_back(made);
    return made;
}

HostBridge& Services::host() {
    Registry& r = registry();
    if (r.installed.host) return *r.installed.host;
    if (!r.host) {
        logWarning("services: no host bridge installed; host methods are not found");
        r.host = std::make_unique<UnavailableHost>();
    }
    return *r.host;
}

LinkOpener& Services::links() {
    Registry& r = registry();
    if (r.installed.links) return *r.installed.links;
    if (!r.links) r.links = std::make_unique<UnavailableLinks>();
    return *r.links;
}

Device& Services::device() {
    Registry& r = registry();
    if (r.installed.device) return *r.installed.device;
    if (!r.device) r.device = std::make_unique<DesktopDevice>();
    return *r.device;
}

// There is no fallback here: the function may be empty, and callers have to test it before
// calling, as complete() in screen_capture.cpp does.
const FrameReader& Services::frameReader() {
    return registry().installed.frameReader;
}

const std::string& Services::writableDirectory() {
    return registry().installed.writableDirectory;
}

void Services::pump() {
    Registry& r = registry();
    // Goes through http() rather than the installed pointer, so that requests queued in the
    // fallback get their failure delivered too.
    http().pump();
    // A handler may create or drop downloaders: work on a copy, prune afterwards.
    std::vector<std::weak_ptr<Downloader>> live = r.downloaders;
    for (auto& weak : live) {
        // The locked pointer keeps the downloader alive through its own pump(), even if a handler
        // drops the last other owner. One created by a handler in this loop is not in the copy and
        // waits for the next frame.
        if (auto d = weak.lock()) d->pump();
    }
    std::erase_if(r.downloaders, [](const std::weak_ptr<Downloader>& w) { return w.expired(); });
}

void Services::frameEnded() {
    audio().advance(Director::instance().getAnimationInterval());
    // With no store installed, the first frame to end makes the fallback and logs its warning,
    // even if the game never touched a setting.
    settings().endFrame();
}

void Services::enteredBackground() {
    settings().flushIfDirty();
}

void Services::shutdown() {
    registry().shutdownAll();
}

}  // namespace engine
