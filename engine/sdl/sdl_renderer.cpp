// SdlRenderer: making and ending it, the frame's mapping onto the target, the clear and the
// present. Textures are in sdl_renderer_textures.cpp, drawing in sdl_renderer_draw.cpp.
#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_renderer_life.h"

namespace engine {

namespace {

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
        if (self->batch_.holds(std::uintptr_t(texture))) self->flushBatch();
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
    text_.clear();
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
        text_.clear();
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
        framePicture_ =
            SDL_CreateTexture(renderer_, textureFormat(fastPaths_), SDL_TEXTUREACCESS_TARGET, w, h);
        frameW_ = framePicture_ ? w : 0;
        frameH_ = framePicture_ ? h : 0;
        if (!framePicture_) {
            logWarningOnce("sdl-scale-once",
                           "SdlRenderer: no %dx%d frame picture (%s); drawing at full size", w, h,
                           SDL_GetError());
            scaleOnce_ = false;
            return false;
        }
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
        if (frameView_.x > 0 || frameView_.y > 0 || frameView_.w < w || frameView_.h < h) {
            SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b,
                                   clearColor_.a);
            SDL_RenderClear(renderer_);
        }
        const SDL_Rect view{frameView_.x, frameView_.y, frameView_.w, frameView_.h};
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
    text_.endFrame();
}

}  // namespace engine
