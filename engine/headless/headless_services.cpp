#include "engine/headless/headless_services.h"

#include "engine/core/director.h"
#include "engine/headless/memory_settings_storage.h"
#include "engine/headless/software_renderer.h"
#include "engine/services/settings_file.h"

namespace engine {

HeadlessServices::HeadlessServices(const std::string& dataDirectory, FileResolver sounds,
                                   FileOperations* settingsFiles) {
    ServiceBackends b;
    b.writableDirectory = dataDirectory;
    if (dataDirectory.empty()) {
        b.settings = std::make_unique<SettingsStore>(std::make_unique<MemorySettingsStorage>());
    } else {
        FileOperations& files = settingsFiles ? *settingsFiles : posixFileOperations();
        b.settings = std::make_unique<SettingsStore>(std::make_unique<FileSettingsStorage>(
            dataDirectory, FileSettingsStorage::kFileName, files));
    }
    if (!sounds) sounds = [](const std::string& name) { return name; };
    b.audio = std::make_unique<RecordingAudio>(std::move(sounds));
    b.http = std::make_unique<CannedHttpClient>(answers_);
    DownloadLimits limits;
    limits.allowedDirectory = dataDirectory;
    b.downloaders = [answers = answers_, made = made_, holding = holding_, limits] {
        auto d = std::make_shared<CannedDownloader>(answers, limits);
        d->setHolding(*holding);
        made->push_back(d);
        return d;
    };
    b.host = std::make_unique<RecordingHost>();
    b.links = std::make_unique<RecordingLinks>();
    b.device = std::make_unique<RecordingDevice>();
    b.frameReader = [](FrameImage& image) {
        return SoftwareRenderer::readFrame(Director::instance(), image);
    };

    settings_ = b.settings.get();
    audio_ = static_cast<RecordingAudio*>(b.audio.get());
    http_ = static_cast<CannedHttpClient*>(b.http.get());
    host_ = static_cast<RecordingHost*>(b.host.get());
    links_ = static_cast<RecordingLinks*>(b.links.get());
    device_ = static_cast<RecordingDevice*>(b.device.get());
    previous_ = Services::exchange(std::move(b));
}

HeadlessServices::~HeadlessServices() {
    // Shutdown comes before the swap, while this object's backends are still the installed ones.
    Services::shutdown();
    ServiceBackends mine = Services::exchange(std::move(previous_));
    // `mine` is destroyed here.
}

std::vector<std::shared_ptr<CannedDownloader>> HeadlessServices::downloaders() const {
    std::vector<std::shared_ptr<CannedDownloader>> live;
    for (auto& weak : *made_) {
        // The list doesn't keep downloaders alive, so those already gone are skipped.
        if (auto d = weak.lock()) live.push_back(d);
    }
    return live;
}

// Covers the HTTP client, live downloaders and later ones. Turning holding off affects new work
// only; what is already held still needs releaseAll() and then a pump.
void HeadlessServices::setHolding(bool holding) {
    *holding_ = holding;
    http_->setHolding(holding);
    for (auto& d : downloaders()) d->setHolding(holding);
}

void HeadlessServices::releaseAll() {
    http_->release();
    for (auto& d : downloaders()) d->release();
}

}  // namespace engine
