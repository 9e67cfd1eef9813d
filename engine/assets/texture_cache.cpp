/*
 * Turns picture paths into shared textures. A path is first resolved to a file, whose key finds
 * the texture in the map; on a miss the file is loaded by the chosen decoding mode and stored
 * under that key. Each texture made here also carries a loader that can read and decode its file
 * again, independently of the cache object. A load that fails stores nothing, so the next request
 * for the picture tries again.
 */
#include "engine/assets/texture_cache.h"

#include <cstdio>

#include "engine/assets/png_decoder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Reads at most `count` bytes from the start of `path`.
bool readFileStart(const std::string& path, std::size_t count, std::vector<uint8_t>& out) {
    // The buffer starts at full size for fread to fill and then shrinks to what was read. A file
    // shorter than `count` still succeeds, leaving the caller to judge the shorter data.
    out.assign(count, 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::size_t got = std::fread(out.data(), 1, count, f);
    std::fclose(f);
    out.resize(got);
    return true;
}

}  // namespace

// The lookup is held by reference, so it must outlive the cache.
TextureCache::TextureCache(const FileLookup& files, std::shared_ptr<const ImageDecoder> decoder)
    : files_(files), decoder_(decoder ? std::move(decoder) : std::make_shared<PngDecoder>()) {}

TextureCache::~TextureCache() {
    // Another cache may have been installed since; only this cache's own registration is cleared.
    if (TextureProvider::current() == this) TextureProvider::setCurrent(nullptr);
}

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache(FileLookup::instance());
    return *cache;
}

void TextureCache::install() {
    TextureProvider::setCurrent(this);
}

Texture* TextureCache::textureForPath(const std::string& path) {
    ResolvedFile file = files_.resolve(path);  // logs a missing or refused name once
    if (!file.found) return nullptr;
    // The key comes from the resolved file, not from `path`, so different spellings that resolve
    // to one key share one texture.
    auto it = textures_.find(file.key);
    if (it != textures_.end()) return it->second.get();
    Texture* texture = load(file);
    if (texture) textures_.emplace(file.key, texture);
    return texture;
}

namespace {

// Decodes the picture at `fullPath`, which must still be `width` by `height`. Runs on any
// thread; a failure is a log line in `error` for the texture to log.
// A file of the installed pack (`trusted`) is decoded without the checksums that only catch
// damage in transit.
Texture::PixelLoader fileLoader(std::shared_ptr<const ImageDecoder> decoder, std::string fullPath,
                                int width, int height, bool trusted) {
    // Everything is captured by value and the decoder is shared, so the loader stays usable after
    // the cache is gone.
    return [decoder = std::move(decoder), fullPath = std::move(fullPath), width, height, trusted](
               std::vector<uint8_t>& rgba, std::string& error) {
        ResourceBytes bytes = readPlainFile(fullPath, TextureCache::kMaxFileBytes);
        DecodedImage image;
        std::string why;
        // Each failing branch ends at the error line below. A failed decode has an empty branch
        // because the decoder has already filled `why`.
        if (!bytes.ok) {
            why = bytes.error;
        } else if (!(trusted ? decoder->decodeTrusted(
                                   reinterpret_cast<const uint8_t*>(bytes.bytes.data()),
                                   bytes.bytes.size(), image, why)
                             : decoder->decode(reinterpret_cast<const uint8_t*>(bytes.bytes.data()),
                                               bytes.bytes.size(), image, why))) {
        } else if (image.width != width || image.height != height) {
            // The texture was created with the earlier size, so pixels of another size would not
            // fit it: a 64 by 64 file replaced by one of 128 by 64 is refused.
            why = "its size changed since it was first read";
        } else {
            rgba = std::move(image.rgba);
            return true;
        }
        error = "picture '" + fullPath + "': " + why;
        return false;
    };
}

}  // namespace

Texture* TextureCache::load(const ResolvedFile& file) {
    std::string error;
    ImageInfo info;
    if (decoding_ == TextureDecoding::Eager) {
        ResourceBytes bytes = readPlainFile(file.fullPath, kMaxFileBytes);
        DecodedImage image;
        if (!bytes.ok) {
            error = bytes.error;
        } else if (file.inPack
                       ? decoder_->decodeTrusted(
                             reinterpret_cast<const uint8_t*>(bytes.bytes.data()),
                             bytes.bytes.size(), image, error)
                       : decoder_->decode(reinterpret_cast<const uint8_t*>(bytes.bytes.data()),
                                          bytes.bytes.size(), image, error)) {
            int w = image.width, h = image.height;
            return Texture::createWithPixels(
                file.key, w, h, std::move(image.rgba),
                fileLoader(decoder_, file.fullPath, w, h, file.inPack));
        }
    } else {
        std::vector<uint8_t> header;
        // Only the header is checked here. A file with a good header and a damaged body still
        // gives a texture, and the damage shows when its loader runs.
        if (!readFileStart(file.fullPath, decoder_->headerSize(), header)) {
            error = "cannot open '" + file.fullPath + "'";
        } else if (decoder_->readInfo(header.data(), header.size(), info, error)) {
            Texture* texture = Texture::createLazy(
                file.key, info.width, info.height,
                fileLoader(decoder_, file.fullPath, info.width, info.height, file.inPack));
            if (decoding_ == TextureDecoding::Background && runner_)
                texture->startDecoding(*runner_);
            return texture;
        }
    }
    // Failures of both modes end here. The full path is the key for logging once, so repeated
    // attempts on one file do not fill the log.
    logWarningOnce("picture:" + file.fullPath, "picture '%s' (%s) cannot be used: %s",
                   file.key.c_str(), file.fullPath.c_str(), error.c_str());
    return nullptr;
}

// The path is resolved afresh, so a file the lookup no longer finds gives null even while its
// texture is still in the map.
Texture* TextureCache::cachedTexture(const std::string& path) const {
    ResolvedFile file = files_.find(path);
    if (!file.found) return nullptr;
    auto it = textures_.find(file.key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(const std::string& path) {
    ResolvedFile file = files_.find(path);
    if (file.found) textures_.erase(file.key);
}

std::size_t TextureCache::byteSize() const {
    std::size_t total = 0;
    for (const auto& [key, texture] : textures_) total += texture->byteSize();
    return total;
}

std::size_t TextureCache::fullByteSize() const {
    std::size_t total = 0;
    // Widening to size_t before multiplying keeps large pictures from overflowing int. A 1024 by
    // 512 picture counts 2097152 bytes, decoded or not.
    for (const auto& [key, texture] : textures_)
        total += std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
    return total;
}

}  // namespace engine
