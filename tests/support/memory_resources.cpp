/*
 * Replaces the engine's resource reader with a lookup in a map, and clears the scene file cache at
 * both ends so scenes cached under one reader are not reused under the other.
 */
#include "tests/support/memory_resources.h"

#include "engine/assets/scene_file.h"

namespace engine::test {

MemoryResources::MemoryResources() {
    SceneFile::clearCache();
    previous_ = setResourceReader([this](const std::string& name, std::size_t maxBytes) {
        ResourceBytes out;
        out.resolvedPath = name;
        auto it = files_.find(name);
        if (it == files_.end()) {
            out.error = "no file '" + name + "'";
        } else if (it->second.size() > maxBytes) {
            // A size equal to the limit passes: with maxBytes 10, 11 bytes fail.
            out.error =
                "'" + name + "' is " + std::to_string(it->second.size()) + " bytes, over the limit";
        } else {
            out.ok = true;
            out.bytes = it->second;
        }
        return out;
    });
}

MemoryResources::~MemoryResources() {
    setResourceReader(previous_);
    SceneFile::clearCache();
}

}  // namespace engine::test
