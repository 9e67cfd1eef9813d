#pragma once
// The game's services with the real curl network in place of the canned one, for scenarios
// that talk to a loopback server: the HTTP client and the downloaders of the game's own
// kind (with short time-outs), recorders for audio, host and links, and the settings store the
// scenario chooses. Installed for the object's life; the services installed before come back
// when it goes (the HTTP client's worker thread is joined then).
//
//   RealNetwork net({dataDir(), std::make_unique<MemorySettingsStorage>(), 3s});
//   Promotion::shared()->callforMoreApps();
//   ASSERT_TRUE(net.runUntil(driver, [&] { return net.quiet(); }));

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
#include "engine/headless/headless_driver.h"
#include "engine/headless/recording_links.h"
#include "engine/services/services.h"
#include "engine/services/settings_store.h"

namespace game::test {

class RealNetwork {
  public:
    struct Options {
        std::string writableDirectory;                     ///< downloads must stay inside it
        std::unique_ptr<engine::SettingsStorage> storage;  ///< where the settings live
        std::chrono::milliseconds requestTimeout;          ///< whole request / transfer
    };

    explicit RealNetwork(Options options);
    ~RealNetwork();
    RealNetwork(const RealNetwork&) = delete;
    RealNetwork& operator=(const RealNetwork&) = delete;

    /// Runs frames, waiting on the network between them, until `done` holds. Gives up after
    /// five seconds of wall time so that a fault fails the test instead of hanging it.
    bool runUntil(engine::HeadlessDriver& driver, const std::function<bool()>& done);
    /// No request and no download in flight.
    bool quiet() const;

    engine::CurlHttpClient* http = nullptr;   ///< owned by the installed services
    engine::RecordingLinks* links = nullptr;  ///< likewise
    std::vector<std::weak_ptr<engine::CurlDownloader>> downloaders;  ///< every one made

  private:
    engine::ServiceBackends saved_;
};

}  // namespace game::test
