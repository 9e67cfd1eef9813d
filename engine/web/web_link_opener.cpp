#include "engine/web/web_link_opener.h"

#include "engine/core/log.h"
#include "engine/web/web_bridge.h"

namespace engine {

std::string WebLinkOpener::browserAddress(const std::string& url) {
    const std::string store = "market://details?id=";
    if (url.rfind(store, 0) == 0) return "https://play.google.com/store/apps/details?id=" + url.substr(store.size());
    if (url.rfind("market:", 0) == 0) return {};
    return url;
}

bool WebLinkOpener::launch(const std::string& url) {
    std::string address = browserAddress(url);
    if (address.empty()) {
        logWarning("links: '%s' has no page a browser can open", url.c_str());
        return false;
    }
    logInfo("links: opening '%s' in a new tab", address.c_str());
    return salon_web_open_tab(address.c_str()) != 0;
}

}  // namespace engine
