#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    void (*textureGoing)(SdlRenderer*, SDL_Texture*) = nullptr;
    uint64_t generation = 0;  // counts the times the renderer lost its textures
};
}  // namespace detail

namespace {

constexpr uint64_t kTextKeepFrames = 180;     // text unused this long is let go
constexpr std::size_t kTextCacheLimit = 256;  // and never more than this many pictures
constexpr std::size_t kBatchVertexLimit = 8192;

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

// SDL's software renderer (seen in 2.26) maps a triangle's texture coordinates onto texels
// 0..w-1 instead of 0..w, so the last column and row of a texture never show and the rest is
// stretched. One triangle over a four-texel strip tells whether this SDL does that.
bool softwareTrianglesDropLastTexel() {
    static const bool drops = [] {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        bool result = false;
        if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface)) {
            const uint8_t strip[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                       0,   0, 255, 255, 255, 255, 255, 255};
            SDL_Texture* t =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 1);
            if (t && SDL_UpdateTexture(t, nullptr, strip, 16) == 0) {
                SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
                SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                   {{32, 0}, {255, 255, 255, 255}, {1, 0}},
                                   {{0, 32}, {255, 255, 255, 255}, {0, 1}}};
                SDL_RenderGeometry(r, t, v, 3, nullptr, 0);
                SDL_RenderFlush(r);
                // Pixel 27 of the top row lies in the fourth texel (white); the third (blue)
                // shows when the strip is stretched over three texels' width.
                const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + 27 * 4;
                result = p[0] < 64 && p[1] < 64 && p[2] > 192;
            }
            if (t) SDL_DestroyTexture(t);
            SDL_DestroyRenderer(r);
        }
        SDL_FreeSurface(surface);
        if (result)
            logDebug(
                "SdlRenderer: SDL's software triangles drop a texture's last texel; padding "
                "textures");
        return result;
    }();
    return drops;
}

// The part of `box` (corners bottom left, bottom right, top right, top left) that a text of
// width/height `aspect` takes when it is as tall as the box, aligned 0 left, 1 centre, 2 right.
Quad fitTextInBox(const Quad& box, float aspect, int alignment) {
    Vec2 across = box.corners[1] - box.corners[0], up = box.corners[3] - box.corners[0];
    float boxWidth = across.length(), boxHeight = up.length();
    if (boxWidth <= 0.f || !(aspect > 0.f)) return box;
    float fraction = boxHeight * aspect / boxWidth;  // of the box's width
    float start = alignment == 0 ? 0.f : alignment == 2 ? 1.f - fraction : (1.f - fraction) / 2.f;
    Quad fitted;
    fitted.corners[0] = box.corners[0] + across * start;
    fitted.corners[1] = box.corners[0] + across * (start + fraction);
    fitted.corners[2] = fitted.corners[1] + up;
    fitted.corners[3] = fitted.corners[0] + up;
    return fitted;
}

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}
bool integral(float v) {
    return near(v, std::round(v));
}

// RGBA bytes to the byte order of SDL_PIXELFORMAT_ARGB8888 on this machine (B, G, R, A on a
// little-endian one), `count` pixels.
void rgbaToArgb8888(const uint8_t* src, uint8_t* dst, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        uint32_t v = uint32_t(src[3]) << 24 | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 |
                     uint32_t(src[2]);
        std::memcpy(dst, &v, 4);
    }
}

bool g_fastPathsDefault = [] {
    const char* env = std::getenv("SALON_SDL_FAST_PATHS");
    return !(env && std::strcmp(env, "0") == 0);
}();

// Sends SDL's "the device was reset" to every SdlRenderer alive.
int SDLCALL watchDeviceReset(void* self, SDL_Event* event) {
    if (event->type == SDL_RENDER_DEVICE_RESET) static_cast<SdlRenderer*>(self)->texturesLost();
    return 0;
}

}  // namespace

bool SdlRenderer::fastPathsByDefault() {
    return g_fastPathsDefault;
}
void SdlRenderer::setFastPathsByDefault(bool on) {
    g_fastPathsDefault = on;
}
uint32_t SdlRenderer::textureFormat(bool fastPaths) {
    return fastPaths ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), fastPaths_(g_fastPathsDefault) {
    if (!renderer_) {
        logError("SdlRenderer: no SDL renderer given; nothing will be drawn");
        return;
    }
    if (!fonts_) fonts_ = SdlFonts::shared();
    life_ = std::make_shared<detail::SdlRendererLife>();
    life_->owner = this;
    life_->textureGoing = [](SdlRenderer* self, SDL_Texture* texture) {
        if (self->batchTexture_ == texture) self->flushBatch();
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) padTextures_ = softwareTrianglesDropLastTexel();
    SDL_AddEventWatch(watchDeviceReset, this);
}

SdlRenderer::~SdlRenderer() {
    if (!renderer_) return;
    SDL_DelEventWatch(watchDeviceReset, this);
    for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
    textCache_.clear();
    if (framePicture_) SDL_DestroyTexture(framePicture_);
    life_->owner = nullptr;
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::setView(View* view) {
    view_ = view;
}

void SdlRenderer::texturesLost() {
    if (!renderer_) return;
    ++life_->generation;  // every texture's entry from before is stale from now on
    textLost_ = true;
    if (framePicture_)
        SDL_DestroyTexture(framePicture_);  // lost with the device: made again when needed
    framePicture_ = nullptr;
    frameW_ = frameH_ = 0;
}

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

    // The view's viewport is in its frame's pixels; the target may have another size (a
    // high-density window, or an offscreen picture of another size).
    const DesignToTarget mapping =
        designToTarget(view_ ? view_.get() : Director::instance().getOpenGLView(), outW, outH);
    const Rect& viewport = mapping.viewport;
    origin_ = viewport.origin;
    scale_ = mapping.scale;
    designHeight_ = mapping.designHeight;

    if (textLost_) {
        for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
        textCache_.clear();
        textLost_ = false;
    }
    toFrame_ = scaleOnce_ && beginScaledFrame(mapping);
    if (toFrame_) {
        outW = frameW_;
        outH = frameH_;
        origin_ = {0.f, 0.f};
        scale_ = {1.f, 1.f};
    }
    outW_ = outW;
    outH_ = outH;
    letterboxed_ = !toFrame_ && (viewport.minX() > 0.5f || viewport.minY() > 0.5f ||
                                 viewport.size.width < float(outW) - 0.5f ||
                                 viewport.size.height < float(outH) - 0.5f);
    if (toFrame_)
        clip_ = {0, 0, frameW_, frameH_};
    else
        clip_ = {int(std::lround(viewport.minX())), int(std::lround(viewport.minY())),
                 int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))};
    // The clear waits for the first command: a full-screen opaque picture makes it needless.
    clearPending_ = true;
    if (!fastPaths_) clearTarget();
}

bool SdlRenderer::beginScaledFrame(const DesignToTarget& mapping) {
    // Only where the view is larger than the design size: smaller or equal views draw directly.
    if (mapping.scale.x <= 1.001f && mapping.scale.y <= 1.001f) return false;
    int w = int(std::lround(mapping.viewport.size.width / mapping.scale.x));
    int h = int(std::lround(mapping.viewport.size.height / mapping.scale.y));
    if (w <= 0 || h <= 0) return false;
    if (!framePicture_ || frameW_ != w || frameH_ != h) {
        if (framePicture_) SDL_DestroyTexture(framePicture_);
        // In the window's own format and copied without blending (every pixel of a frame is
        // opaque), SDL stretches the frame straight into the window's surface; another format
        // or blending would make it convert the frame through two temporary surfaces.
        Uint32 format = textureFormat(fastPaths_);
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            Uint32 own = SDL_GetWindowPixelFormat(window);
            if (own == SDL_PIXELFORMAT_RGB888 || own == SDL_PIXELFORMAT_ARGB8888) format = own;
        }
        framePicture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        frameW_ = framePicture_ ? w : 0;
        frameH_ = framePicture_ ? h : 0;
        if (!framePicture_) {
            logWarningOnce("sdl-scale-once",
                           "SdlRenderer: no %dx%d frame picture (%s); drawing at full size", w, h,
                           SDL_GetError());
            scaleOnce_ = false;
            return false;
        }
        SDL_SetTextureBlendMode(framePicture_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, framePicture_) != 0) {
        logWarningOnce("sdl-scale-once-target",
                       "SdlRenderer: cannot draw into the frame picture (%s); drawing at full size",
                       SDL_GetError());
        scaleOnce_ = false;
        return false;
    }
    SDL_SetTextureScaleMode(framePicture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    frameView_ = {int(std::lround(mapping.viewport.minX())),
                  int(std::lround(mapping.viewport.minY())),
                  int(std::lround(mapping.viewport.size.width)),
                  int(std::lround(mapping.viewport.size.height))};
    return true;
}

void SdlRenderer::clearTarget() {
    clearPending_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    if (letterboxed_) {
        SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void SdlRenderer::draw(const DrawCommand& c) {
    if (!renderer_) return;
    if (!inFrame_) beginFrame();
    if (clearPending_ && c.kind != DrawCommand::Kind::TexturedQuad) clearTarget();
    switch (c.kind) {
        case DrawCommand::Kind::ColorQuad: {
            Vec2 pixels[4];
            for (int i = 0; i < 4; ++i) pixels[i] = designToPixel(c.quad.corners[i]);
            appendQuad(nullptr, pixels, nullptr, c.color);
            break;
        }
        case DrawCommand::Kind::TexturedQuad: {
            Texture* t = c.texture.get();
            bool opaque = false;
            SDL_Texture* tex = t ? textureFor(t, opaque) : nullptr;
            if (!tex) {
                ++stats_.skippedCommands;
                return;
            }
            drawTextured(tex, t->width(), t->height(), c.quad, c.tex.corners, c.color,
                         fastPaths_ && opaque);
            break;
        }
        case DrawCommand::Kind::Text: {
            const TextEntry* text = textFor(c);
            if (!text) {
                ++stats_.skippedCommands;
                return;
            }
            float w = float(text->width), h = float(text->height);
            const Vec2 texels[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
            // Measured by the same font, the label's box fits the picture, which fills it.
            // Boxes from the estimate do not: the text keeps its own proportions there, as tall
            // as the box and placed across it by the label's alignment.
            Quad box = c.quad;
            if (!SdlFonts::isLabelMeasurerInstalled())
                box = fitTextInBox(c.quad, w / h, c.style.alignment);
            drawTextured(text->texture, text->width, text->height, box, texels, c.color, false);
            break;
        }
    }
}

void SdlRenderer::drawTextured(SDL_Texture* texture, int width, int height, const Quad& quad,
                               const Vec2 texels[4], Color4B color, bool opaqueTexture) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = designToPixel(quad.corners[i]);
    // An opaque picture at full opacity covers what is below: no blending needed, and the
    // same pixels (blending a texel of alpha 255 gives the texel).
    const bool replaces = opaqueTexture && color.a == 255;
    bool splitAtCentre = false;
    if (software_) {
        // SDL's software renderer turns two triangles making an upright rectangle into a copy
        // of the texels their corners span, losing a quarter turn and fractional texels (and
        // the padding, when there is one). Upright quads over whole texels are copied here,
        // which is exact; other upright quads are split at their centre so that SDL keeps
        // them as triangles.
        bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) &&
                       near(p[1].x, p[2].x);
        bool quarterTurned = near(p[0].x, p[1].x) && near(p[2].x, p[3].x) && near(p[0].y, p[3].y) &&
                             near(p[1].y, p[2].y);
        float u0 = std::min(texels[0].x, texels[1].x), u1 = std::max(texels[0].x, texels[1].x);
        float v0 = std::min(texels[0].y, texels[3].y), v1 = std::max(texels[0].y, texels[3].y);
        bool wholeTexels = integral(u0) && integral(u1) && integral(v0) && integral(v1) &&
                           near(texels[0].x, texels[3].x) && near(texels[1].x, texels[2].x) &&
                           near(texels[0].y, texels[1].y) && near(texels[2].y, texels[3].y);
        if (upright && wholeTexels) {
            flushBatch();
            SDL_Rect src{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)),
                         int(std::lround(v1 - v0))};
            // Whole pixels, those whose centres the quad covers: SDL would cut the fractions
            // off the position and the size separately, losing up to two pixels.
            float x0 = std::round(std::min(p[0].x, p[1].x)),
                  x1 = std::round(std::max(p[0].x, p[1].x));
            float y0 = std::round(std::min(p[0].y, p[3].y)),
                  y1 = std::round(std::max(p[0].y, p[3].y));
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.f || dst.h <= 0.f) return;
            int flip = SDL_FLIP_NONE;
            if ((p[1].x < p[0].x) != (texels[1].x < texels[0].x)) flip |= SDL_FLIP_HORIZONTAL;
            if ((p[3].y < p[0].y) != (texels[3].y < texels[0].y)) flip |= SDL_FLIP_VERTICAL;
            if (clearPending_) {
                // The whole target under an opaque picture: clearing first would change nothing.
                bool covers = replaces && !letterboxed_ && x0 <= 0.f && y0 <= 0.f &&
                              x1 >= float(outW_) && y1 >= float(outH_);
                if (covers) {
                    clearPending_ = false;
                    ++stats_.clearsSkipped;
                } else {
                    clearTarget();
                }
            }
            SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            if (fastPaths_)
                SDL_SetTextureBlendMode(texture,
                                        replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            ++stats_.drawCalls;
            if (replaces) ++stats_.opaqueDraws;
            return;
        }
        splitAtCentre = upright || quarterTurned;
    }
    if (clearPending_) clearTarget();
    // Coordinates over the picture's own size: on a padded texture the software triangles
    // then land on the intended texels.
    float uv[8];
    for (int i = 0; i < 4; ++i) {
        uv[i * 2] = texels[i].x / float(width);
        uv[i * 2 + 1] = texels[i].y / float(height);
    }
    appendQuad(texture, p, uv, color, splitAtCentre, replaces);
}

void SdlRenderer::endFrame() {
    if (!renderer_) {
        inFrame_ = false;
        return;
    }
    if (!inFrame_) beginFrame();
    if (clearPending_) clearTarget();
    flushBatch();
    if (toFrame_) {
        // The frame, drawn at the design size, scaled into the view once; the rest of the
        // target in the clear colour.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const SDL_Rect view{frameView_.x, frameView_.y, frameView_.w, frameView_.h};
        // Only the bands around the view: the copy covers the rest.
        const SDL_Rect bands[4] = {{0, 0, w, view.y},
                                   {0, view.y + view.h, w, h - view.y - view.h},
                                   {0, view.y, view.x, view.h},
                                   {view.x + view.w, view.y, w - view.x - view.w, view.h}};
        SDL_BlendMode blending = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer_, &blending);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b,
                               clearColor_.a);
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
        SDL_SetRenderDrawBlendMode(renderer_, blending);
        SDL_RenderCopy(renderer_, framePicture_, nullptr, &view);
        ++stats_.drawCalls;
        toFrame_ = false;
    }
    if (capture_) {
        // What the target shows (after a scaled-once frame's copy: the whole target).
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        FrameImage image;
        image.width = w;
        image.height = h;
        image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, image.rgba.data(),
                                 w * 4) != 0)
            logWarning("SdlRenderer: the frame cannot be read: %s", SDL_GetError());
        else
            std::exchange(capture_, nullptr)(image);
        capture_ = nullptr;
    }
    SDL_RenderPresent(renderer_);
    inFrame_ = false;
    ++frame_;
    trimTextCache();
}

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

const SdlRenderer::TextEntry* SdlRenderer::textFor(const DrawCommand& c) {
    if (!fonts_) return nullptr;
    // Rasterised white at about the size the text has on the target, the label's own scale
    // taken in a few steps so that a label pulsing in size keeps one picture; the colour (and
    // a fading opacity) is the vertex colour.
    float unscaled = fonts_->blockHeight(c.text, c.style) * scale_.y;
    float shown = (designToPixel(c.quad.corners[3]) - designToPixel(c.quad.corners[0])).length();
    float scale = unscaled > 0.f ? shown / unscaled : 1.f;
    float step = 1.f;
    for (float s : {1.f, 1.5f, 2.f, 3.f, 4.f, 6.f, 8.f}) {
        step = s;
        if (s >= scale * 0.95f) break;
    }
    int px = std::clamp(int(std::lround(c.style.fontSize * scale_.y * step)), 1, 512);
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
        return &it->second;
    }
    SDL_Surface* glyphs = fonts_->rasterize(c.text, c.style.fontFile, px, c.style.alignment);
    if (!glyphs) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, textureFormat(fastPaths_), 0);
    SDL_FreeSurface(glyphs);
    SDL_Texture* tex = nullptr;
    TextEntry entry;
    if (rgba && rgba->w > 0 && rgba->h > 0) {
        SDL_LockSurface(rgba);
        tex =
            upload(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, false);
        SDL_UnlockSurface(rgba);
        entry.width = rgba->w;
        entry.height = rgba->h;
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (!tex) {
        logWarningOnce("sdl-text-upload:" + c.text.substr(0, 40),
                       "SdlRenderer: text '%s' could not be uploaded: %s",
                       c.text.substr(0, 40).c_str(), SDL_GetError());
        return nullptr;
    }
    ++stats_.textRasterizations;
    if (textCache_.size() >= kTextCacheLimit) {
        auto oldest = std::min_element(
            textCache_.begin(), textCache_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (oldest->second.texture == batchTexture_) flushBatch();
        SDL_DestroyTexture(oldest->second.texture);
        textCache_.erase(oldest);
    }
    entry.texture = tex;
    entry.lastUsed = frame_;
    return &(textCache_[key] = entry);
}

void SdlRenderer::appendQuad(SDL_Texture* texture, const Vec2 pixels[4], const float uv[8],
                             Color4B color, bool splitAtCentre, bool replaces) {
    if (texture != batchTexture_ || replaces != batchReplaces_ ||
        batchXY_.size() / 2 + 5 > kBatchVertexLimit) {
        flushBatch();
        batchTexture_ = texture;
        batchReplaces_ = replaces;
    }
    if (replaces) ++stats_.opaqueDraws;
    int base = int(batchXY_.size() / 2);
    auto vertex = [&](Vec2 p, float u, float v) {
        batchXY_.push_back(p.x);
        batchXY_.push_back(p.y);
        batchUV_.push_back(u);
        batchUV_.push_back(v);
        batchColor_.insert(batchColor_.end(), {color.r, color.g, color.b, color.a});
    };
    for (int i = 0; i < 4; ++i) vertex(pixels[i], uv ? uv[i * 2] : 0.f, uv ? uv[i * 2 + 1] : 0.f);
    if (!splitAtCentre) {
        for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
        return;
    }
    Vec2 centre = (pixels[0] + pixels[2]) * 0.5f;
    vertex(centre, uv ? (uv[0] + uv[4]) * 0.5f : 0.f, uv ? (uv[1] + uv[5]) * 0.5f : 0.f);
    for (int i : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) batchIndices_.push_back(base + i);
}

void SdlRenderer::flushBatch() {
    if (batchIndices_.empty()) {
        batchTexture_ = nullptr;
        return;
    }
    if (batchTexture_)
        SDL_SetTextureScaleMode(batchTexture_,
                                smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (batchTexture_ && fastPaths_)
        SDL_SetTextureBlendMode(batchTexture_,
                                batchReplaces_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    static_assert(sizeof(SDL_Color) == 4, "SDL_Color is four bytes");
    int vertices = int(batchXY_.size() / 2);
    if (SDL_RenderGeometryRaw(renderer_, batchTexture_, batchXY_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(batchColor_.data()),
                              sizeof(SDL_Color), batchTexture_ ? batchUV_.data() : nullptr,
                              2 * sizeof(float), vertices, batchIndices_.data(),
                              int(batchIndices_.size()), sizeof(int)) != 0) {
        logWarningOnce("sdl-geometry", "SdlRenderer: SDL_RenderGeometry failed: %s",
                       SDL_GetError());
    }
    ++stats_.drawCalls;
    batchXY_.clear();
    batchUV_.clear();
    batchColor_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
    batchReplaces_ = false;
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
