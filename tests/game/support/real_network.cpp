/*
 * Builds a full set of services around curl, exchanges it for the installed one and puts that one
 * back on destruction. Scenarios step the game through runUntil, which alternates short network
 * waits with frames, often until quiet reports nothing pending. The public raw pointers reach into
 * the installed set, so they hold only while it lives.
 */
#include "tests/game/support/real_network.h"

#include "engine/assets/file_lookup.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_host.h"

namespace game::test {

using namespace engine;
using namespace std::chrono_literals;

RealNetwork::RealNetwork(Options options) {
    ServiceBackends b;
    b.writableDirectory = options.writableDirectory;
    b.settings = std::make_unique<SettingsStore>(std::move(options.storage));
    b.audio = std::make_unique<RecordingAudio>(FileLookup::instance().pathResolver());
    auto host = std::make_unique<RecordingHost>();
    for (const char* m : {"loadAd", "showAd", "hideAd"}) host->answer(m, "(I)V");
    b.host = std::move(host);
    auto recordedLinks = std::make_unique<RecordingLinks>();
    // The raw pointer is taken before the move, which leaves recordedLinks empty; http below is
    // handled the same way.
    links = recordedLinks.get();
    b.links = std::move(recordedLinks);
    HttpLimits limits;  // the default body cap of the game's client
    limits.connectTimeout = 500ms;
    limits.requestTimeout = options.requestTimeout;
    auto client = std::make_unique<CurlHttpClient>(limits);
    http = client.get();
    b.http = std::move(client);
    DownloadLimits downloadLimits;
    downloadLimits.connectTimeout = 500ms;
    downloadLimits.transferTimeout = options.requestTimeout;
    downloadLimits.allowedDirectory = options.writableDirectory;
    // The limits are copied into the factory, but this is captured as a pointer, so the factory
    // must not be called after this object is gone.
    b.downloaders = [this, downloadLimits] {
        auto d = std::make_shared<CurlDownloader>(downloadLimits);
        // Kept as a weak pointer, so this list does not prolong a downloader's life.
        downloaders.push_back(d);
        return d;
    };
    saved_ = Services::exchange(std::move(b));
}

RealNetwork::~RealNetwork() {
    // The former services are back in place before the ones made here are destroyed.
    ServiceBackends mine = Services::exchange(std::move(saved_));
    mine = ServiceBackends();  // the HTTP client's thread is joined here
}

bool RealNetwork::runUntil(HeadlessDriver& driver, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        // Looked at only after done() has said no, so a condition that already holds succeeds even
        // past the deadline.
        if (std::chrono::steady_clock::now() > deadline) return false;
        http->waitForResults(2ms);
        for (auto& weak : downloaders)
            if (auto d = weak.lock()) d->waitForResults(2ms);
        driver.step();
    }
    return true;
}

bool RealNetwork::quiet() const {
    if (http->pendingCount() != 0) return false;
    // A downloader that has been destroyed no longer locks and counts as quiet.
    for (auto& weak : downloaders)
        if (auto d = weak.lock(); d && d->pendingCount() != 0) return false;
    return true;
}

}  // namespace game::test
