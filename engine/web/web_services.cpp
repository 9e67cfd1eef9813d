/*
 * Builds a fresh set of browser backends on each call and hands ownership to the caller, with
 * settings and downloads sharing the one writable directory.
 */
#include "engine/web/web_services.h"

#include "engine/assets/file_lookup.h"
#include "engine/services/desktop_device.h"
#include "engine/services/host_method_table.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_link_opener.h"
#include "engine/web/web_network.h"
#include "engine/web/web_settings_storage.h"

namespace engine {

ServiceBackends webServiceBackends(const std::string& writableDirectory) {
    ServiceBackends b;
    b.writableDirectory = writableDirectory;
    b.settings =
        std::make_unique<SettingsStore>(std::make_unique<WebSettingsStorage>(writableDirectory));
    b.audio = std::make_unique<WebAudio>(FileLookup::instance().pathResolver());
    b.http = std::make_unique<WebHttpClient>();
    DownloadLimits limits;
    limits.allowedDirectory = writableDirectory;
    // The factory keeps its own copy of the limits because it is called after this function has
    // returned, when the local is gone; each call makes a separate downloader.
    b.downloaders = [limits] { return std::make_shared<WebDownloader>(limits); };
    b.host = std::make_unique<HostMethodTable>();
    b.links = std::make_unique<WebLinkOpener>();
    b.device = std::make_unique<DesktopDevice>();
    return b;
}

}  // namespace engine
