/*
 * Holds a picture's size and path from the start and its RGBA pixels once they are available. A
 * lazy texture keeps a loader until ensurePixels() runs it, while createWithPixels takes the
 * finished bytes at once. A live count follows construction and destruction.
 */
#include "engine/core/texture.h"

#include <atomic>

#include "engine/core/log.h"

namespace engine {
namespace {
TextureProvider* g_provider = nullptr;
std::atomic<long> g_liveTextures{0};
}

Texture::Texture() { ++g_liveTextures; }
Texture::~Texture() { --g_liveTextures; }
long Texture::liveCount() { return g_liveTextures.load(); }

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
                                   std::vector<uint8_t> rgba) {
    auto* t = new Texture();
    t->path_ = path;
    // A 2x2 picture needs exactly 16 bytes. On a mismatch the caller still gets a texture, with
    // size 0 and no pixels. Widening to size_t first avoids int overflow in the product.
    if (width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4) {
        t->width_ = width;
        t->height_ = height;
        t->pixels_ = std::move(rgba);
    } else {
        logError("texture '%s': %zu bytes do not make a %dx%d RGBA picture", path.c_str(),
                 rgba.size(), width, height);
    }
    t->autorelease();
    return t;
}

bool Texture::ensurePixels() {
    if (!pixels_.empty()) return true;
    // A failed decode is remembered, so later calls neither rerun the loader nor log again.
    if (loadFailed_ || !loader_ || width_ == 0 || height_ == 0) return false;
    std::vector<uint8_t> rgba;
    if (!loader_(rgba) || rgba.size() != size_t(width_) * size_t(height_) * 4) {
        logError("texture '%s': decoding failed", path_.c_str());
        loadFailed_ = true;
        return false;
    }
    pixels_ = std::move(rgba);
    // Dropping the loader frees whatever it captured.
    loader_ = nullptr;
    return true;
}

TextureProvider* TextureProvider::current() { return g_provider; }
void TextureProvider::setCurrent(TextureProvider* provider) { g_provider = provider; }

}  // namespace engine
