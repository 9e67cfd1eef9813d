/*
 * Builds the set of service backends for the desktop, with settings and downloads both tied to the
 * one writable directory passed in.
 */
#include "engine/desktop/desktop_services.h"

#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
#include "engine/desktop/desktop_link_opener.h"
#include "engine/services/desktop_device.h"
#include "engine/services/host_method_table.h"
#include "engine/services/settings_file.h"

namespace engine {

ServiceBackends desktopServiceBackends(const std::string& writableDirectory) {
    ServiceBackends b;
    b.writableDirectory = writableDirectory;
    b.settings =
        std::make_unique<SettingsStore>(std::make_unique<FileSettingsStorage>(writableDirectory));
    b.http = std::make_unique<CurlHttpClient>();
    DownloadLimits limits;
    limits.allowedDirectory = writableDirectory;
    // Each call makes a separate downloader with its own worker thread; limits is captured by
    // copy, since the function may run long after this one has returned.
    b.downloaders = [limits] { return std::make_shared<CurlDownloader>(limits); };
    b.host = std::make_unique<HostMethodTable>();
    b.links = std::make_unique<DesktopLinkOpener>();
    b.device = std::make_unique<DesktopDevice>();
    return b;
}

}  // namespace engine
