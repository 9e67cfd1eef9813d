/*
 * Resolves a sound name through the supplied lookup or a plain file check, and remembers each
 * failed name in a set shared by resolve() and wasMissing() under a mutex. Successful lookups are
 * not cached and take no lock.
 */
#include "engine/services/sound_file_resolver.h"

#include <sys/stat.h>

#include "engine/core/log.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SoundFileResolver::SoundFileResolver(FileResolver lookup) : lookup_(std::move(lookup)) {}

std::string SoundFileResolver::resolve(const std::string& name) {
    std::string path;
    if (!name.empty()) {
        if (lookup_) {
            path = lookup_(name);
        } else if (isRegularFile(name)) {
            path = name;
        }
    }
    if (!path.empty()) return path;
    std::lock_guard<std::mutex> lock(mutex_);
    // insert reports true only for a new name, so repeats stay silent.
    if (missing_.insert(name).second) {
        logWarning("audio: sound '%s' not found; it plays nothing", name.c_str());
    }
    return {};
}

bool SoundFileResolver::wasMissing(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return missing_.count(name) != 0;
}

}  // namespace engine
