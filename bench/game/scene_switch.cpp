#include "bench/game/scene_switch.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "engine/assets/decode_pool.h"
#include "engine/assets/file_lookup.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/progress_timer.h"
#include "engine/core/ref.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"

namespace bench {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Walks the tree depth first. A progress timer's sprite is visited on its own, as well as the
// children. The set keeps a texture shared by many nodes from being listed twice.
void texturesOf(Node* node, std::set<Texture*>& out) {
    Texture* t = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(node)) t = s->getTexture();
    if (auto* p = dynamic_cast<ParticleSystem*>(node)) t = p->getTexture();
    if (t) out.insert(t);
    if (auto* bar = dynamic_cast<ProgressTimer*>(node))
        if (bar->getSprite()) texturesOf(bar->getSprite(), out);
    for (Node* child : node->getChildren()) texturesOf(child, out);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Builds the scene, enters it (some scenes add their content on entry), decodes every
/// picture it shows and draws it once on `target` (which uploads them); gives the pictures'
/// files.
double buildOnce(Scene* (*make)(), SdlOffscreen& target, std::vector<std::string>* files) {
    TextureCache::instance().removeAllTextures();
    auto start = Clock::now();
    Scene* scene = make();
    scene->onEnter();
    RenderQueue queue;
    scene->visit(queue, AffineTransform::identity(), 255);
    queue.flush(*target.renderer());  // waits for each picture's decode in turn, uploads it
    std::set<Texture*> textures;
    texturesOf(scene, textures);
    for (Texture* t : textures)
        if (!t->backendData()) t->ensurePixels();  // those the first frame does not show
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (files) {
        for (Texture* t : textures) {
            ResolvedFile f = FileLookup::instance().find(t->path());
            if (f.found) files->push_back(f.fullPath);
        }
    }
    scene->onExit();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeAllTextures();
    return ms;
}

DecodedPixels decodeOne(const std::string& path) {
    DecodedPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    return out;
}

// libpng's simplified reader on the same files, on the same pool as the engine's decodes
// (threads against threads), or on this thread alone when the pool has no workers; the main
// thread waits for every picture, as the engine's first frame does.
double decodeWithLibpng(const std::vector<std::string>& files, DecodePool& pool) {
    auto start = Clock::now();
    if (pool.workerCount() == 0) {
        for (const std::string& path : files) decodeOne(path);
    } else {
        std::vector<std::future<DecodedPixels>> results;
        results.reserve(files.size());
        for (const std::string& path : files)
            results.push_back(pool.run([path] { return decodeOne(path); }));
        for (auto& r : results) r.get();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

SwitchCost measureSceneSwitch(Scene* (*make)(), int rounds, int workers) {
    SwitchCost cost;
    TextureCache& cache = TextureCache::instance();
    TextureDecoding before = cache.decoding();
    DecodePool pool(workers);
    cost.workers = pool.workerCount();
    if (workers > 0) {
        cache.setDecodeRunner(&pool);
        cache.setDecoding(TextureDecoding::Background);
    }
    SdlOffscreen target(960, 640);
    std::vector<std::string> files;
    buildOnce(make, target, &files);  // scene files parsed and cached, as after the first visit
    cost.pictures = int(files.size());
    std::vector<double> engine, png;
    for (int i = 0; i < rounds; ++i) {
        engine.push_back(buildOnce(make, target, nullptr));
        png.push_back(decodeWithLibpng(files, pool));
    }
    cache.setDecoding(before);
    cache.setDecodeRunner(nullptr);
    cost.engineMs = median(engine);
    cost.pngMs = median(png);
    return cost;
}

}  // namespace bench
