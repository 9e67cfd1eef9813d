#pragma once
// What a test of the host shell or the player's core stands on without a game: the headless
// services on a scratch folder and the texture cache on the real pack, let go of in order (the
// pictures the shell decoded are autoreleased, and no frame loop drains the pool).
//
//   ShellServices base;           // a member of the fixture
//   HostShell shell(base.dir);    // base.services->settings() holds the feed keys

#include <memory>
#include <string>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/ref.h"
#include "engine/headless/headless_services.h"
#include "tests/player/support/scratch_dir.h"

namespace salon::test {

struct ShellServices {
    ShellServices() {
        dir = scratch.path() + "/";
        services = std::make_unique<engine::HeadlessServices>(dir);
        files.setResourceRoot(std::string(SALON_SOURCE_DIR) + "/resources");
        pictures = std::make_unique<engine::TextureCache>(files);
        pictures->install();
    }
    /// Call after the shell (and its pictures) are gone.
    ~ShellServices() {
        engine::AutoreleasePool::instance().drain();
        pictures.reset();
        services.reset();
        // No frame ends in these tests: drop the first references of the pictures made.
        engine::AutoreleasePool::instance().drain();
    }
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    ScratchDir scratch;
    std::string dir;  ///< the writable directory, with its trailing '/'
    std::unique_ptr<engine::HeadlessServices> services;
    engine::FileLookup files;
    std::unique_ptr<engine::TextureCache> pictures;
};

}  // namespace salon::test
