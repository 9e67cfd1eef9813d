#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_fonts.h"

namespace engine {

namespace detail {
// Shared between a renderer and the textures it uploaded. The renderer clears `owner` before
// it destroys its SDL_Renderer (which frees every SDL_Texture made with it), so a texture that
// outlives its renderer knows not to touch what it kept.
struct SdlRendererLife {
    SdlRenderer* owner = nullptr;
    SDL_Renderer* renderer = nullptr;
    void (*textureGoing)(SdlRenderer*, SDL_Texture*) = nullptr;
};
}  // namespace detail

namespace {

constexpr uint64_t kTextKeepFrames = 180;      // text unused this long is let go
constexpr std::size_t kTextCacheLimit = 256;   // and never more than this many pictures
constexpr std::size_t kBatchVertexLimit = 8192;

// The SDL textures of one engine::Texture, one per renderer that drew it.
class SdlTextureData : public TextureBackendData {
public:
    struct Entry {
        std::shared_ptr<detail::SdlRendererLife> life;
        SDL_Texture* texture = nullptr;  // null: upload failed on that renderer, not retried
    };

    ~SdlTextureData() override {
        for (Entry& e : entries_) {
            if (!e.life->owner || !e.texture) continue;
            e.life->textureGoing(e.life->owner, e.texture);
            SDL_DestroyTexture(e.texture);
        }
    }

    /// The entry for `life`, or null. Drops entries of renderers that are gone.
    Entry* find(const detail::SdlRendererLife* life) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.life->owner == nullptr; }),
                       entries_.end());
        for (Entry& e : entries_)
            if (e.life.get() == life) return &e;
        return nullptr;
    }

    Entry& add(std::shared_ptr<detail::SdlRendererLife> life, SDL_Texture* texture) {
        entries_.push_back(Entry{std::move(life), texture});
        return entries_.back();
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
    if (!renderer_) {
        logError("SdlRenderer: no SDL renderer given; nothing will be drawn");
        return;
    }
    if (!fonts_) fonts_ = SdlFonts::shared();
    life_ = std::make_shared<detail::SdlRendererLife>();
    life_->owner = this;
    life_->renderer = renderer_;
    life_->textureGoing = [](SdlRenderer* self, SDL_Texture* texture) {
        if (self->batchTexture_ == texture) self->flushBatch();
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    if (!renderer_) return;
    for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
    textCache_.clear();
    life_->owner = nullptr;
    life_->renderer = nullptr;
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::setView(View* view) { view_ = view; }

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

Vec2 SdlRenderer::designToPixel(const Vec2& p) const {
    return {origin_.x + p.x * scale_.x, origin_.y + (designHeight_ - p.y) * scale_.y};
}

void SdlRenderer::beginFrame() {
    inFrame_ = true;
    if (!renderer_) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);

    View* view = view_ ? view_.get() : Director::instance().getOpenGLView();
    Rect viewport(0, 0, float(outW), float(outH));
    Size design(960, 640);
    if (view) {
        // The view's viewport is in its frame's pixels; the target may have another size
        // (a high-density window, or an offscreen picture of another size).
        const Size& frame = view->getFrameSize();
        Rect vp = view->viewportInFrame();
        float kx = float(outW) / frame.width, ky = float(outH) / frame.height;
        viewport = Rect(vp.minX() * kx, vp.minY() * ky, vp.size.width * kx, vp.size.height * ky);
        design = view->getDesignResolutionSize();
    }
    origin_ = viewport.origin;
    scale_ = {viewport.size.width / design.width, viewport.size.height / design.height};
    designHeight_ = design.height;

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    bool letterboxed = viewport.minX() > 0.5f || viewport.minY() > 0.5f ||
                       viewport.size.width < float(outW) - 0.5f || viewport.size.height < float(outH) - 0.5f;
    if (letterboxed) {
        SDL_Rect clip{int(std::lround(viewport.minX())), int(std::lround(viewport.minY())),
                      int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void SdlRenderer::draw(const DrawCommand& c) {
    if (!renderer_) return;
    if (!inFrame_) beginFrame();
    switch (c.kind) {
        case DrawCommand::Kind::ColorQuad: {
            appendQuad(nullptr, c.quad, nullptr, c.color);
            break;
        }
        case DrawCommand::Kind::TexturedQuad: {
            Texture* t = c.texture.get();
            SDL_Texture* tex = t ? textureFor(t) : nullptr;
            if (!tex) {
                ++stats_.skippedCommands;
                return;
            }
            float w = float(t->width()), h = float(t->height());
            float uv[8];
            for (int i = 0; i < 4; ++i) {
                uv[i * 2] = c.tex.corners[i].x / w;
                uv[i * 2 + 1] = c.tex.corners[i].y / h;
            }
            appendQuad(tex, c.quad, uv, c.color);
            break;
        }
        case DrawCommand::Kind::Text: {
            SDL_Texture* tex = textTextureFor(c);
            if (!tex) {
                ++stats_.skippedCommands;
                return;
            }
            // The label's box comes from the same font, so the picture fills it.
            static const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
            appendQuad(tex, c.quad, uv, c.color);
            break;
        }
    }
}

void SdlRenderer::endFrame() {
    if (!renderer_) {
        inFrame_ = false;
        return;
    }
    if (!inFrame_) beginFrame();
    flushBatch();
    SDL_RenderPresent(renderer_);
    inFrame_ = false;
    ++frame_;
    trimTextCache();
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    auto* data = dynamic_cast<SdlTextureData*>(texture->backendData());
    if (data) {
        if (SdlTextureData::Entry* e = data->find(life_.get())) return e->texture;
    }
    if (!texture->ensurePixels()) {
        logWarningOnce("sdl-nopixels:" + texture->path(), "SdlRenderer: texture '%s' has no pixels; not drawn",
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
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, texture->pixels().data(), w * 4) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    if (!tex) {
        logError("SdlRenderer: texture '%s' (%dx%d) could not be uploaded: %s", texture->path().c_str(), w, h,
                 SDL_GetError());
        data->add(life_, nullptr);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++stats_.textureUploads;
    data->add(life_, tex);
    return tex;
}

SDL_Texture* SdlRenderer::textTextureFor(const DrawCommand& c) {
    if (!fonts_) return nullptr;
    // Rasterised at the size the text has on the target, white; the colour (and the fading
    // opacity) is the vertex colour, so an animated label reuses one picture.
    int px = std::clamp(int(std::lround(c.style.fontSize * scale_.y)), 1, 512);
    std::string key = c.style.fontFile;
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += char('0' + std::clamp(c.style.alignment, 0, 2));
    key += '\x1f';
    key += c.text;
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = fonts_->rasterize(c.text, c.style.fontFile, px, c.style.alignment);
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        logWarningOnce("sdl-text-upload:" + c.text.substr(0, 40), "SdlRenderer: text '%s' could not be uploaded: %s",
                       c.text.substr(0, 40).c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++stats_.textRasterizations;
    if (textCache_.size() >= kTextCacheLimit) {
        auto oldest = std::min_element(textCache_.begin(), textCache_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        if (oldest->second.texture == batchTexture_) flushBatch();
        SDL_DestroyTexture(oldest->second.texture);
        textCache_.erase(oldest);
    }
    textCache_[key] = TextEntry{tex, frame_};
    return tex;
}

void SdlRenderer::appendQuad(SDL_Texture* texture, const Quad& quad, const float uv[8], Color4B color) {
    if (texture != batchTexture_ || batchXY_.size() / 2 + 4 > kBatchVertexLimit) {
        flushBatch();
        batchTexture_ = texture;
    }
    int base = int(batchXY_.size() / 2);
    for (int i = 0; i < 4; ++i) {
        Vec2 p = designToPixel(quad.corners[i]);
        batchXY_.push_back(p.x);
        batchXY_.push_back(p.y);
        batchUV_.push_back(uv ? uv[i * 2] : 0.f);
        batchUV_.push_back(uv ? uv[i * 2 + 1] : 0.f);
        batchColor_.insert(batchColor_.end(), {color.r, color.g, color.b, color.a});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
}

void SdlRenderer::flushBatch() {
    if (batchIndices_.empty()) {
        batchTexture_ = nullptr;
        return;
    }
    if (batchTexture_) SDL_SetTextureScaleMode(batchTexture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    static_assert(sizeof(SDL_Color) == 4, "SDL_Color is four bytes");
    int vertices = int(batchXY_.size() / 2);
    if (SDL_RenderGeometryRaw(renderer_, batchTexture_, batchXY_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(batchColor_.data()), sizeof(SDL_Color),
                              batchTexture_ ? batchUV_.data() : nullptr, 2 * sizeof(float), vertices,
                              batchIndices_.data(), int(batchIndices_.size()), sizeof(int)) != 0) {
        logWarningOnce("sdl-geometry", "SdlRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
    }
    ++stats_.geometryCalls;
    batchXY_.clear();
    batchUV_.clear();
    batchColor_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

void SdlRenderer::trimTextCache() {
    if (frame_ % 30 != 0) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
