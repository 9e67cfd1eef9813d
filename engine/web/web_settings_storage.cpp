/*
 * Delegates to the file storage and then requests the browser sync; a failed write skips it.
 */
#include "engine/web/web_settings_storage.h"

#include "engine/web/web_bridge.h"

namespace engine {

WebSettingsStorage::WebSettingsStorage(std::string directory) : file_(std::move(directory)) {}

bool WebSettingsStorage::write(std::string_view bytes, std::string& error) {
    if (!file_.write(bytes, error)) return false;
    salon_web_sync_storage();
    return true;
}

bool WebSettingsStorage::setAside() {
    bool ok = file_.setAside();
    // Requested whatever the result, unlike in write.
    salon_web_sync_storage();
    return ok;
}

}  // namespace engine
