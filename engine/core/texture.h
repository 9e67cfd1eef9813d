#pragma once
// A picture known to the engine: its pixel size and, once decoded, its RGBA pixels.
//
// Textures are shared through a TextureProvider (the texture cache of engine/assets). A sprite
// retains its texture, so a picture still shown stays alive after the cache lets go of it.
// A headless run that never draws only needs the size, which a provider can read from the file
// header; pixels are decoded on first use by a renderer (see ensurePixels).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

/// Per-backend data a renderer attaches to a texture (for example its GPU texture).
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
};

class Texture : public Ref {
public:
    /// Loads pixels on demand: fills `rgba` (width*height*4 bytes, rows top to bottom).
    using PixelLoader = std::function<bool(std::vector<uint8_t>& rgba)>;

    /// A texture of the given size whose pixels come from `loader` when first needed.
    static Texture* createLazy(const std::string& path, int width, int height, PixelLoader loader);
    /// A texture from decoded RGBA pixels (rows top to bottom).
    static Texture* createWithPixels(const std::string& path, int width, int height,
                                     std::vector<uint8_t> rgba);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return {float(width_), float(height_)}; }

    /// Decodes the pixels if that has not happened yet. False when decoding failed.
    bool ensurePixels();
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Bytes held by this texture's pixels (0 until decoded).
    std::size_t byteSize() const { return pixels_.size(); }

    TextureBackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> data) { backend_ = std::move(data); }

    /// Textures alive now, in or out of any cache (tests show pictures die with their scene).
    static long liveCount();

    ~Texture() override;

private:
    Texture();
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    PixelLoader loader_;
    bool loadFailed_ = false;
    std::unique_ptr<TextureBackendData> backend_;
};

/// Where sprites get their pictures from. engine/assets installs the texture cache here.
class TextureProvider {
public:
    virtual ~TextureProvider() = default;
    /// The shared texture for `path` (looked up through the search path), or null when the
    /// picture is missing or unreadable (the provider logs that once).
    virtual Texture* textureForPath(const std::string& path) = 0;
    /// True when a picture file `path` can be found (nothing is loaded or logged).
    virtual bool hasPicture(const std::string& path) const { return false; }

    /// The provider in use, or null (then every sprite picture is missing).
    static TextureProvider* current();
    static void setCurrent(TextureProvider* provider);
};

}  // namespace engine
