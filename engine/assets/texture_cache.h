#pragma once
// The texture cache: one shared texture per picture file, found through the file lookup and
// decoded by an image decoder (PNG by default). It is the engine's TextureProvider, so every
// Sprite gets its picture here.
//
// By default a picture's size is read from its file header and its pixels are decoded the
// first time a renderer asks for them (Texture::ensurePixels); a headless run that never
// draws decodes nothing. Eager decoding reads the pixels up front and refuses a picture whose
// body is damaged before any sprite shows it. Background decoding reads the size now and
// starts decoding the pixels at once on a pool of worker threads (see DecodePool), so that a
// scene being built has its pictures decoded by the time it is first drawn; the renderer takes
// each result on the main thread (waiting for one not yet done) and uploads it there.
//
// Either way a texture keeps its loader, so a renderer that holds its own copy can let go of
// the decoded pixels and ask for them again if it loses that copy.
//
// removeAllTextures() only drops the cache's own references: a texture still shown by a
// sprite lives on through the sprite's reference and dies with the last one.
//
//   TextureCache::instance().install();        // sprites now load their pictures here
//   Sprite* s = Sprite::create("soundOn.png");
//   TextureCache::instance().removeAllTextures();  // a scene being built lets go of the last
//
// Used from the main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/file_lookup.h"
#include "engine/assets/image_decoder.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"

namespace engine {

/// When a picture's pixels are decoded.
enum class TextureDecoding {
    Lazy,        // size from the header now, pixels when first drawn
    Eager,       // size and pixels now
    Background,  // size now, pixels decoded at once on the cache's decode runner
};

class TextureCache : public TextureProvider {
  public:
    /// A cache that resolves names with `files` and decodes with `decoder` (PNG when null).
    explicit TextureCache(const FileLookup& files = FileLookup::instance(),
                          std::shared_ptr<const ImageDecoder> decoder = nullptr);
    /// Drops every cached texture and uninstalls the cache if it is the current provider.
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The process-wide cache over FileLookup::instance() (made on first use, never destroyed;
    /// the runner installs it).
    static TextureCache& instance();

    /// Makes this cache the TextureProvider sprites use.
    void install();

    /// Chooses when pixels are decoded (for textures loaded from now on). Background needs a
    /// runner (setDecodeRunner); without one it decodes lazily.
    void setDecoding(TextureDecoding decoding) { decoding_ = decoding; }
    /// Where Background decoding runs (not owned; null: nowhere). It must outlive the
    /// decodes it was given, which a DecodePool does by finishing them as it goes.
    void setDecodeRunner(DecodeRunner* runner) { runner_ = runner; }
    /// When pixels are decoded.
    TextureDecoding decoding() const { return decoding_; }

    /// The shared texture of the picture `path`, loading it on first use; null (logged once
    /// per name) when the file is missing, refused or not a readable picture.
    Texture* textureForPath(const std::string& path) override;
    /// True when `path` resolves to a file through the cache's lookup (nothing is logged).
    bool hasPicture(const std::string& path) const override { return files_.exists(path); }
    /// The cached texture of `path`, or null when it is not in the cache (nothing is loaded).
    Texture* cachedTexture(const std::string& path) const;

    /// Forgets every texture; textures still in use by sprites stay alive through them.
    void removeAllTextures();
    /// Forgets the texture of `path`, if cached.
    void removeTexture(const std::string& path);

    /// Number of textures in the cache.
    std::size_t textureCount() const { return textures_.size(); }
    /// Bytes of decoded pixels held by the cached textures.
    std::size_t byteSize() const;
    /// Bytes the cached textures hold once all are decoded (width * height * 4 each).
    std::size_t fullByteSize() const;

    /// Largest picture file read, in bytes.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

  private:
    Texture* load(const ResolvedFile& file);

    const FileLookup& files_;
    std::shared_ptr<const ImageDecoder> decoder_;
    TextureDecoding decoding_ = TextureDecoding::Lazy;
    DecodeRunner* runner_ = nullptr;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;  // by path relative to the root
};

}  // namespace engine
