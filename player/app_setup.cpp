/*
 * Gets the process ready for the game and starts it: folders and resource loading, per-frame
 * service calls, then the launch. The steps that can fail return false and put a message for the
 * user in `error`, which they leave untouched on success.
 */
#include "player/app_setup.h"

#include <sys/stat.h>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/services/application.h"
#include "engine/services/services.h"

// C linkage does not check parameter types when linking, so this declaration must match the
// definition by hand.
extern "C" void salon_native_start(void* hostEnvironment);

namespace salon {
namespace {
bool isDirectory(const std::string& path) {
    struct stat st {};
    // stat() follows symbolic links, so a link to a folder passes. A failed call gives false
    // before st is read.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string defaultResourceRoot() { return std::string(SALON_SOURCE_DIR) + "/resources"; }

bool prepareFiles(const std::string& resources, const std::string& data, std::string& error) {
    // The resource folder must already exist, whereas the data folder is created below.
    if (!isDirectory(resources)) {
        error = "the resource folder '" + resources + "' does not exist (see --resources)";
        return false;
    }
    engine::FileLookup& files = engine::FileLookup::instance();
    files.setResourceRoot(resources);
    files.setWritableDirectory(data);
    if (!files.createWritableDirectory()) {
        error = "cannot create the data folder '" + data + "' (see --data)";
        return false;
    }
    files.installAsResourceReader();
    engine::TextureCache::instance().install();
    return true;
}

void installServiceFrameHooks() {
    engine::Director& director = engine::Director::instance();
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
