/*
 * Maps a link to its browser address first, so launch gives false both when there is none and when
 * salon_web_open_tab answers 0.
 */
#include "engine/web/web_link_opener.h"

#include "engine/core/log.h"
#include "engine/web/web_bridge.h"

namespace engine {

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
