// Feeds arbitrary bytes to the scene-file loader: it must give a tree or an empty node and a
// message, never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/resource_reader.h"
#include "engine/assets/scene_file.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogToStderr(false);
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Nested files resolve to the same bytes, so self-reference through "file" is reachable.
    engine::setResourceReader([&text](const std::string& name, std::size_t cap) {
        engine::ResourceBytes r;
        r.resolvedPath = name;
        if (text.size() > cap) {
            r.error = "too big";
            return r;
        }
        r.ok = true;
        r.bytes = text;
        return r;
    });
    engine::SceneFile::clearCache();
    engine::SceneLoadResult result = engine::SceneFile::loadNodeFromText("fuzz.csb", text);
    engine::Node* root = result.node;
    engine::Timeline* timeline = engine::SceneFile::loadTimeline("fuzz.csb");
    root->runAction(timeline);
    for (const std::string& name : timeline->getAnimationNames()) timeline->play(name, true);
    timeline->gotoFrameAndPause(0);
    timeline->gotoFrameAndPause(timeline->getData()->lastFrame());
    timeline->step(0.5);
    root->stopAllActions();
    engine::SceneFile::clearCache();
    engine::setResourceReader(nullptr);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
