// Feeds arbitrary bytes to the particle loader and runs the system for a few frames.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/particle_system.h"
#include "engine/assets/resource_reader.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/render_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogToStderr(false);
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    // An input longer than cap leaves ok false and bytes empty, so the loader's path for a failed
    // read is exercised as well.
    engine::setResourceReader([&text](const std::string& name, std::size_t cap) {
        engine::ResourceBytes r;
        r.resolvedPath = name;
        r.ok = text.size() <= cap;
        if (r.ok) r.bytes = text;
        return r;
    });
    engine::ParticleSystem* p = engine::ParticleSystem::create("particles/fuzz.plist");
    // Ten steps of 1/30 s cover a third of a second of particle time before the draw.
    for (int i = 0; i < 10; ++i) p->update(1.0f / 30.0f);
    engine::RenderQueue queue;
    p->visit(queue, engine::AffineTransform::identity(), 255);
    p->stopSystem();
    p->resetSystem();
    p->update(0.1f);
    // The reader holds a reference to the local text, so it has to be taken out before this
    // function returns and that string dies.
    engine::setResourceReader(nullptr);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
