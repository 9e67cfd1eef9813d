#include "engine/core/texture.h"

#include <atomic>
#include <chrono>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {
TextureProvider* g_provider = nullptr;
std::atomic<long> g_liveTextures{0};
}  // namespace

Texture::Texture() {
    ++g_liveTextures;
}
Texture::~Texture() {
    // A decode still running finishes on its own thread; its result has no one to go to.
    --g_liveTextures;
}
long Texture::liveCount() {
    return g_liveTextures.load();
}

namespace {
// Runs on any thread: touches nothing but the loader's own copy. A loader that throws (out
// of memory on a huge picture) gives a failure saying so.
DecodedPixels runLoader(const Texture::PixelLoader& loader, const std::string& path) {
    DecodedPixels out;
    try {
        out.ok = loader(out.rgba, out.error);
    } catch (const std::exception& e) {
        out = DecodedPixels{};
        out.error = "picture '" + path + "': " + e.what();
    }
    if (out.ok) out.opaque = Texture::allOpaque(out.rgba);
    return out;
}
}  // namespace

DecodeJob::DecodeJob(std::function<DecodedPixels()> work) : work_(std::move(work)) {}

bool DecodeJob::runIfUnclaimed() {
    if (claimed_.exchange(true, std::memory_order_acq_rel)) return false;
    DecodedPixels result;
    try {
        result = work_();
    } catch (const std::exception& e) {
        result = DecodedPixels{};
        result.error = std::string("the decode stopped: ") + e.what();
    } catch (...) {
        result = DecodedPixels{};
        result.error = "the decode stopped on an exception";
    }
    work_ = nullptr;  // what it held (the loader's copies) goes now, not with the queue
    promise_.set_value(std::move(result));
    return true;
}

bool Texture::allOpaque(const std::vector<uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

Texture* Texture::createLazy(const std::string& path, int width, int height, PixelLoader loader) {
    auto* t = new Texture();
    t->path_ = path;
    t->width_ = width > 0 ? width : 0;
    t->height_ = height > 0 ? height : 0;
    t->loader_ = std::move(loader);
    t->autorelease();
    return t;
}

Texture* Texture::createWithPixels(const std::string& path, int width, int height,
                                   std::vector<uint8_t> rgba, PixelLoader loader) {
    auto* t = new Texture();
    t->path_ = path;
    if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) {
        t->width_ = width;
        t->height_ = height;
        t->opaque_ = allOpaque(rgba);
        t->pixels_ = std::move(rgba);
        t->loader_ = std::move(loader);
    } else {
        logError("texture '%s': %zu bytes do not make a %dx%d RGBA picture", path.c_str(),
                 rgba.size(), width, height);
    }
    t->autorelease();
    return t;
}

bool Texture::accept(DecodedPixels decoded) {
    if (!decoded.ok || decoded.rgba.size() != size_t(width_) * size_t(height_) * 4) {
        // The loader's own account first (it names the file), then the texture's.
        if (!decoded.error.empty()) logError("%s", decoded.error.c_str());
        logError("texture '%s': decoding failed", path_.c_str());
        loadFailed_ = true;
        return false;
    }
    pixels_ = std::move(decoded.rgba);
    opaque_ = decoded.opaque;
    return true;
}

bool Texture::ensurePixels() {
    if (!pixels_.empty()) return true;
    if (pending_.valid()) {
        // Not started by any worker yet: decoding it here beats waiting for one to get to it.
        if (job_ && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            job_->runIfUnclaimed();
        job_.reset();
        return accept(pending_.get());
    }
    if (loadFailed_ || !loader_ || width_ == 0 || height_ == 0) return false;
    return accept(runLoader(loader_, path_));
}

bool Texture::startDecoding(DecodeRunner& runner) {
    if (!pixels_.empty() || pending_.valid() || loadFailed_ || !loader_ || width_ == 0 ||
        height_ == 0)
        return false;
    // The job owns its copies; the texture may die first.
    job_ = std::make_shared<DecodeJob>(
        [loader = loader_, path = path_] { return runLoader(loader, path); });
    pending_ = job_->result();
    runner.submit(job_);
    return true;
}

bool Texture::decodeFinished() const {
    return pending_.valid() &&
           pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool Texture::takePixels(std::vector<uint8_t>& out) {
    if (!loader_ || pixels_.empty()) return false;
    out = std::move(pixels_);
    pixels_ = {};
    return true;
}

void Texture::releasePixels() {
    if (loader_) std::vector<uint8_t>().swap(pixels_);
}

TextureProvider* TextureProvider::current() {
    return g_provider;
}
void TextureProvider::setCurrent(TextureProvider* provider) {
    g_provider = provider;
}

}  // namespace engine
