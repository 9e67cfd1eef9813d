/*
 * Finds the resource pack and the icon, points the engine's shared file lookup at the chosen
 * folders, and starts the game. Both lookups try a path relative to the running executable first,
 * then one under the compiled-in SALON_SOURCE_DIR. prepareFiles and launchGame return false with
 * `error` filled at the first step that fails, and leave `error` untouched on success.
 */
#include "player/core/app_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/application.h"
#include "engine/services/services.h"

extern "C" void salon_native_start(void* hostEnvironment);

namespace salon {
namespace {
bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr const char* kIconName = "icons/hicolor/64x64/apps/net.zorbeta.tavilomerix.png";

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string programFolder() {
    char buffer[4096];
    // readlink adds no terminating zero, so the string below is built from the length n.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, std::size_t(n));
    std::size_t slash = path.rfind('/');
    // "/usr/bin/salon" has its last slash at index 8, which gives "/usr/bin".
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string defaultResourceRoot() {
    // Installed: PREFIX/bin/salon finds PREFIX/share/salon.
    if (std::string bin = programFolder(); !bin.empty()) {
        std::string installed = bin + "/../share/salon";
        // Looking for "scenes" inside lets an empty share/salon fall through to the source tree.
        if (isDirectory(installed + "/scenes")) return installed;
    }
    // Returned without a check; prepareFiles rejects it when the folder is missing.
    return std::string(SALON_SOURCE_DIR) + "/resources";
}

std::string defaultWindowIcon() {
    if (std::string bin = programFolder(); !bin.empty()) {
        std::string installed = bin + "/../share/" + kIconName;
        if (isFile(installed)) return installed;
    }
    std::string source = std::string(SALON_SOURCE_DIR) + "/install/" + kIconName;
    return isFile(source) ? source : "";
}

bool prepareFiles(const std::string& resources, const std::string& data, std::string& error) {
    if (!isDirectory(resources)) {
        error = "the resource folder '" + resources + "' does not exist (see --resources)";
        return false;
    }
    engine::logInfo("salon: resources in '%s'", resources.c_str());
    engine::FileLookup& files = engine::FileLookup::instance();
    files.setResourceRoot(resources);
    files.setWritableDirectory(data);
    if (!files.createWritableDirectory()) {
        error = "cannot create the data folder '" + data + "' (see --data)";
        return false;
    }
    // Installed last, so a failed return above leaves no reader in place.
    files.installAsResourceReader();
    engine::TextureCache::instance().install();
    return true;
}

void installServiceFrameHooks() {
    engine::Director& director = engine::Director::instance();
    // The hook ids are dropped, so a second call would pump the services twice per frame.
    director.addFrameHook(engine::FramePhase::Start, [] { engine::Services::pump(); });
    director.addFrameHook(engine::FramePhase::End, [] { engine::Services::frameEnded(); });
}

bool launchGame(std::string& error) {
    salon_native_start(nullptr);
    if (!engine::Application::launch()) {
        error = "the game did not start (see the log)";
        return false;
    }
    return true;
}

}  // namespace salon
