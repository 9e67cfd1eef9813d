// SdlRenderer's textures: pictures uploaded on first use and kept with the engine::Texture,
// and the text cache's pictures rasterised by SdlFonts.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_renderer_life.h"

namespace engine {

namespace {

// The SDL textures of one engine::Texture, one per renderer that drew it.
class SdlTextureData : public TextureBackendData {
  public:
    struct Entry {
        std::shared_ptr<detail::SdlRendererLife> life;
        SDL_Texture* texture = nullptr;  // null: upload failed on that renderer, not retried
        uint64_t generation = 0;         // the renderer's, when this was uploaded
    };

    ~SdlTextureData() override {
        for (Entry& e : entries_) {
            if (!e.life->owner || !e.texture) continue;
            e.life->textureGoing(e.life->owner, e.texture);
            SDL_DestroyTexture(e.texture);
        }
    }

    /// The entry for `life`, or null. Drops entries of renderers that are gone, and this
    /// renderer's entry from before it lost its textures (destroying what is left of it).
    Entry* find(const detail::SdlRendererLife* life) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(),
                           [life](const Entry& e) {
                               if (e.life->owner == nullptr) return true;
                               if (e.life.get() != life || e.generation == life->generation)
                                   return false;
                               if (e.texture) SDL_DestroyTexture(e.texture);
                               return true;
                           }),
            entries_.end());
        for (Entry& e : entries_)
            if (e.life.get() == life) return &e;
        return nullptr;
    }

    Entry& add(std::shared_ptr<detail::SdlRendererLife> life, SDL_Texture* texture) {
        uint64_t generation = life->generation;
        entries_.push_back(Entry{std::move(life), texture, generation});
        return entries_.back();
    }

  private:
    std::vector<Entry> entries_;
};

// RGBA bytes to the byte order of SDL_PIXELFORMAT_ARGB8888 on this machine (B, G, R, A on a
// little-endian one), `count` pixels.
void rgbaToArgb8888(const uint8_t* src, uint8_t* dst, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        uint32_t v = uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 |
                     uint32_t(src[2]);
        std::memcpy(dst, &v, 4);
    }
}

}  // namespace

bool SdlRenderer::uploadAhead(Texture* texture) {
    if (!texture || !renderer_) return false;
    if (auto* data = dynamic_cast<SdlTextureData*>(texture->backendData());
        data && data->find(life_.get()))
        return false;  // uploaded already (or failed: not retried)
    if (!texture->hasPixels() && !(texture->isDecoding() && texture->decodeFinished()))
        return false;
    bool opaque = false;
    return textureFor(texture, opaque) != nullptr;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture, bool& opaque) {
    auto* data = dynamic_cast<SdlTextureData*>(texture->backendData());
    if (data) {
        if (SdlTextureData::Entry* e = data->find(life_.get())) {
            opaque = texture->isOpaque();
            return e->texture;
        }
    }
    if (!texture->ensurePixels()) {
        logWarningOnce("sdl-nopixels:" + texture->path(),
                       "SdlRenderer: texture '%s' has no pixels; not drawn",
                       texture->path().c_str());
        return nullptr;
    }
    if (!data) {
        // Anything else kept there belonged to another kind of backend, which is not running.
        auto fresh = std::make_unique<SdlTextureData>();
        data = fresh.get();
        texture->setBackendData(std::move(fresh));
    }
    int w = texture->width(), h = texture->height();
    opaque = texture->isOpaque();
    // The SDL texture becomes the picture's one copy where the pixels can be decoded again
    // (see texturesLost); they are converted in place on their way there.
    std::vector<uint8_t> taken;
    SDL_Texture* tex = nullptr;
    if (texture->takePixels(taken)) {
        bool convert = fastPaths_;
        if (convert && !padTextures_ && !software_) {
            rgbaToArgb8888(taken.data(), taken.data(), taken.size() / 4);
            convert = false;
        }
        tex = upload(taken.data(), w, h, w * 4, convert);
        std::vector<uint8_t>().swap(taken);
    } else {
        tex = upload(texture->pixels().data(), w, h, w * 4, fastPaths_);
    }
    if (!tex) {
        logError("SdlRenderer: texture '%s' (%dx%d) could not be uploaded: %s",
                 texture->path().c_str(), w, h, SDL_GetError());
        data->add(life_, nullptr);
        return nullptr;
    }
    ++stats_.textureUploads;
    data->add(life_, tex);
    return tex;
}

namespace {
// Row `y` of a texture `texW` wide made from `pixels` (`width` by `height`, rows `pitch` bytes
// apart): rows past the picture repeat its last, a column past it repeats its last pixel.
void stageRow(const uint8_t* pixels, int width, int height, int pitch, bool fromRgba, int texW,
              int y, uint8_t* dst) {
    const uint8_t* src = pixels + std::size_t(std::min(y, height - 1)) * std::size_t(pitch);
    if (fromRgba)
        rgbaToArgb8888(src, dst, std::size_t(width));
    else
        std::memcpy(dst, src, std::size_t(width) * 4);
    if (texW > width)
        std::memcpy(dst + std::size_t(width) * 4, dst + std::size_t(width - 1) * 4, 4);
}
}  // namespace

SDL_Texture* SdlRenderer::upload(const uint8_t* pixels, int width, int height, int pitch,
                                 bool fromRgba) {
    std::vector<uint8_t> staged;
    int texW = width, texH = height;
    if (fastPaths_ && software_ && (padTextures_ || fromRgba)) {
        // A software texture is a surface: its rows are written in place, converted and padded,
        // with no staging copy.
        texW = padTextures_ ? width + 1 : width;
        texH = padTextures_ ? height + 1 : height;
        SDL_Texture* tex = SDL_CreateTexture(renderer_, textureFormat(fastPaths_),
                                             SDL_TEXTUREACCESS_STREAMING, texW, texH);
        void* target = nullptr;
        int targetPitch = 0;
        if (tex && SDL_LockTexture(tex, nullptr, &target, &targetPitch) != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
        if (!tex) return nullptr;
        for (int y = 0; y < texH; ++y)
            stageRow(pixels, width, height, pitch, fromRgba, texW, y,
                     static_cast<uint8_t*>(target) + std::size_t(y) * std::size_t(targetPitch));
        SDL_UnlockTexture(tex);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    }
    if (padTextures_ || fromRgba) {
        // Padding: one more column and row repeating the last ones; drawing never reaches them
        // except where SDL's triangles would have stopped a texel short.
        texW = padTextures_ ? width + 1 : width;
        texH = padTextures_ ? height + 1 : height;
        staged.resize(std::size_t(texW) * std::size_t(texH) * 4);
        for (int y = 0; y < texH; ++y)
            stageRow(pixels, width, height, pitch, fromRgba, texW, y,
                     &staged[std::size_t(y) * std::size_t(texW) * 4]);
        pixels = staged.data();
        pitch = texW * 4;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, textureFormat(fastPaths_),
                                         SDL_TEXTUREACCESS_STATIC, texW, texH);
    if (tex && SDL_UpdateTexture(tex, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

bool SdlRenderer::makeText(const TextKey& key, TextPicture& out) {
    if (!fonts_) return false;
    SDL_Surface* glyphs = fonts_->rasterize(key.text, key.font, key.pixelSize, key.alignment);
    if (!glyphs) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, textureFormat(fastPaths_), 0);
    SDL_FreeSurface(glyphs);
    SDL_Texture* tex = nullptr;
    if (rgba && rgba->w > 0 && rgba->h > 0) {
        SDL_LockSurface(rgba);
        tex =
            upload(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, false);
        SDL_UnlockSurface(rgba);
        out.width = rgba->w;
        out.height = rgba->h;
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (!tex) {
        logWarningOnce("sdl-text-upload:" + key.text.substr(0, 40),
                       "SdlRenderer: text '%s' could not be uploaded: %s",
                       key.text.substr(0, 40).c_str(), SDL_GetError());
        return false;
    }
    ++stats_.textRasterizations;
    out.texture = std::uintptr_t(tex);
    return true;
}

void SdlRenderer::freeText(const TextPicture& picture) {
    if (batch_.holds(picture.texture)) flushBatch();
    SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(picture.texture));
}

}  // namespace engine
