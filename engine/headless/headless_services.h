#pragma once
// Headless services in one call, for tests and benchmarks: recording audio, host, links and
// device, canned network answers, screen captures drawn in software, and settings either in
// memory or in a file of a data directory. The previous services are put back when the object
// goes away. (The headless runner installs a set of its own: the same recorders, with the real
// network when it has a promotion server and the SDL offscreen renderer for captures.)
//
//   HeadlessServices services(tempDir);          // Services::settings() now lives in tempDir
//   services.answers().respond(url, 200, feed);
//   ... run the game ...
//   EXPECT_EQ(services.links().opened().size(), 1u);

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_network.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_device.h"
#include "engine/headless/recording_host.h"
#include "engine/headless/recording_links.h"
#include "engine/services/file_operations.h"
#include "engine/services/services.h"
#include "engine/services/sound_file_resolver.h"

namespace engine {

class HeadlessServices {
  public:
    /// Installs headless backends. With a `dataDirectory`, it is the writable directory and
    /// the settings live in its file; with an empty one, settings live in memory and there is
    /// no writable directory. `sounds` resolves sound names for the audio recorder (every name
    /// counts as found when empty). The settings file goes through `settingsFiles` when given
    /// (a recorder counting the disk syncs), which must outlive the services.
    explicit HeadlessServices(const std::string& dataDirectory = "", FileResolver sounds = {},
                              FileOperations* settingsFiles = nullptr);
    /// Uninstalls them (saving the settings) and puts the previous services back.
    ~HeadlessServices();
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    /// The settings store installed.
    SettingsStore& settings() { return *settings_; }
    /// The audio recorder.
    RecordingAudio& audio() { return *audio_; }
    /// The canned HTTP client.
    CannedHttpClient& http() { return *http_; }
    /// The answers shared by the HTTP client and every downloader.
    CannedAnswers& answers() { return *answers_; }
    /// The host recorder.
    RecordingHost& host() { return *host_; }
    /// The link recorder.
    RecordingLinks& links() { return *links_; }
    /// The device.
    RecordingDevice& device() { return *device_; }
    /// Downloaders made through Services::createDownloader() that are still alive.
    std::vector<std::shared_ptr<CannedDownloader>> downloaders() const;
    /// Holds (or lets go) requests and download tasks in flight, now and for later downloaders.
    void setHolding(bool holding);
    /// Lets every held request and task finish at the next pump.
    void releaseAll();

  private:
    ServiceBackends previous_;
    std::shared_ptr<CannedAnswers> answers_ = std::make_shared<CannedAnswers>();
    std::shared_ptr<std::vector<std::weak_ptr<CannedDownloader>>> made_ =
        std::make_shared<std::vector<std::weak_ptr<CannedDownloader>>>();
    std::shared_ptr<bool> holding_ = std::make_shared<bool>(false);
    SettingsStore* settings_ = nullptr;
    RecordingAudio* audio_ = nullptr;
    CannedHttpClient* http_ = nullptr;
    RecordingHost* host_ = nullptr;
    RecordingLinks* links_ = nullptr;
    RecordingDevice* device_ = nullptr;
};

}  // namespace engine
