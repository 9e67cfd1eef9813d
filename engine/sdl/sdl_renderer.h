#pragma once
// Draws the engine's draw commands with an SDL_Renderer: a window's renderer or a software
// renderer on a surface (see SdlOffscreen). Design space (960 by 640, origin bottom left) is
// mapped onto the target through the director's View when one is set (its viewport, scaled
// from the view's frame to the target's pixel size), else stretched over the whole target.
//
// Every quad goes through SDL_RenderGeometry as triangles, so rotated, mirrored and unevenly
// scaled sprites draw as their corners say; the vertex colour carries tint and opacity, and
// everything is alpha blended (straight alpha). Consecutive quads of one texture share a call
// (the core's QuadBatch). Text is rasterised by SdlFonts at the core's pixel-size rule
// (engine/core/text_drawing.h) and kept in the core's TextCache, as on the web.
//
// Fast paths (on unless SALON_SDL_FAST_PATHS=0, or setFastPathsByDefault(false) before the
// renderer is made): textures in SDL_PIXELFORMAT_ARGB8888, which SDL's software blitters have
// fast routines for (tinted and faded copies included); an opaque picture (known at decode)
// drawn at full opacity without blending, which gives the same pixels; and no clear under a
// full-screen opaque picture. Without them every texture is RGBA32 and everything blends, as
// before; the benchmarks compare the two.
// On SDL's software renderer upright quads over whole texels are drawn as copies instead, and
// textures get one texel of padding, which keeps that renderer's sampling exact (see
// docs/rendering.md).
//
// Textures are uploaded on first use and the SDL_Texture is kept with the engine::Texture
// (its backend data), one per live renderer. When a renderer goes away the textures it made go
// with it; a texture that outlives it simply uploads again for the next renderer. Once
// uploaded, a texture's decoded pixels are let go of where they can be decoded again, so each
// picture is held once; if SDL reports that the device was reset (its textures lost), the
// renderer uploads each picture again on its next use, decoding it again.
//
//   SdlRenderer renderer(SDL_CreateRenderer(window, -1, 0));   // takes ownership
//   Director::instance().setRenderBackend(&renderer);
//
// One thread: the renderer, its textures and the engine's nodes live on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/quad_batch.h"
#include "engine/core/render_queue.h"
#include "engine/core/text_cache.h"
#include "engine/core/view.h"
#include "engine/services/frame_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlFonts;
class View;

namespace detail {
struct SdlRendererLife;
}

class SdlRenderer : public RenderBackend {
  public:
    /// Draws with `renderer`, which it now owns (destroyed with this object). A null renderer
    /// gives a renderer that draws nothing (isValid() is false).
    explicit SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<SdlFonts> fonts = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    /// Clears the target to `clearColor` and fixes the design-to-pixel mapping for the frame.
    void beginFrame() override;
    /// Draws (or batches) one command; outside beginFrame/endFrame it begins a frame first.
    void draw(const DrawCommand& command) override;
    /// Sends what is batched and shows the frame (SDL_RenderPresent).
    void endFrame() override;
    /// Uploads `texture` now when it is not uploaded yet and its pixels are ready without
    /// waiting (decoded, or its decode finished).
    bool uploadAhead(Texture* texture) override;

    /// Hands the whole target of the next frame, as drawn, to `taker` just before it is
    /// shown (once; a window's screenshot).
    void captureNextFrame(std::function<void(const FrameImage&)> taker) {
        capture_ = std::move(taker);
    }

    /// Forgets every texture uploaded so far: each is uploaded again (decoded again if its
    /// pixels were let go of) when next drawn. Called on SDL_RENDER_DEVICE_RESET.
    void texturesLost();

    /// Whether renderers made from now on use the fast paths (the process starts with
    /// SALON_SDL_FAST_PATHS: off for "0", else on).
    static bool fastPathsByDefault();
    static void setFastPathsByDefault(bool on);
    /// True when this renderer uses the fast paths.
    bool fastPaths() const { return fastPaths_; }
    /// The pixel format of textures (and of offscreen targets) with or without the fast paths.
    static uint32_t textureFormat(bool fastPaths);

    /// Uses `view`'s mapping instead of the director's (null: back to the director's).
    void setView(View* view);
    /// Colour of the target outside anything drawn, and of the bars of a letterboxed view.
    void setClearColor(Color4B color) { clearColor_ = color; }
    /// Draws each frame at the design size into a picture of its own and scales that into the
    /// view with one copy, where the view is larger than the design size. For SDL's software
    /// renderer (no GPU): drawing every picture at a large scale costs far more than one
    /// scaled copy, and the pictures hold no more detail than the design size shows. Off by
    /// default; SdlWindow turns it on for its software renderer unless SALON_SDL_SCALE_ONCE
    /// is "0".
    void setScaleOnce(bool on) { scaleOnce_ = on; }
    bool scalesOnce() const { return scaleOnce_; }
    /// Smooth (linear) or blocky (nearest) sampling of scaled textures. Default smooth.
    void setSmoothScaling(bool smooth) { smooth_ = smooth; }
    bool isSmoothScaling() const { return smooth_; }

    /// The target size in pixels (0 by 0 when invalid).
    int outputWidth() const;
    int outputHeight() const;
    /// Maps a design point to a target pixel position with this frame's mapping.
    Vec2 designToPixel(const Vec2& design) const;

    /// Counters for tests and benchmarks: textures uploaded, text pictures made, draw calls
    /// sent to SDL (geometry batches and copies), commands skipped (no pixels, upload failed,
    /// no font).
    struct Stats {
        uint64_t textureUploads = 0;
        uint64_t textRasterizations = 0;
        uint64_t drawCalls = 0;
        uint64_t skippedCommands = 0;
        uint64_t opaqueDraws = 0;    ///< pictures drawn without blending
        uint64_t clearsSkipped = 0;  ///< frames whose clear a full-screen picture made needless
    };
    const Stats& stats() const { return stats_; }
    /// Text pictures kept for reuse.
    std::size_t cachedTextCount() const { return text_.size(); }
    const TextCache& textCache() const { return text_; }

  private:
    SDL_Texture* textureFor(Texture* texture, bool& opaque);
    // The picture of `key` (the text cache's maker).
    bool makeText(const TextKey& key, TextPicture& out);
    void freeText(const TextPicture& picture);
    // `pixels` in the texture format, or RGBA bytes to convert when `fromRgba`.
    SDL_Texture* upload(const uint8_t* pixels, int width, int height, int pitch, bool fromRgba);
    void drawText(const DrawCommand& command);
    void drawTextured(SDL_Texture* texture, int width, int height, const Quad& quad,
                      const Vec2 texels[4], Color4B color, bool opaqueTexture);
    void appendQuad(SDL_Texture* texture, const Vec2 pixels[4], const float uv[8], Color4B color,
                    bool splitAtCentre = false, bool replaces = false);
    void clearTarget();
    void flushBatch() { batch_.flush(); }
    // Draws one run of the batch with SDL_RenderGeometryRaw.
    void drawRun(const QuadBatch::Run& run);

    SDL_Renderer* renderer_ = nullptr;  // owned
    std::shared_ptr<detail::SdlRendererLife> life_;
    std::shared_ptr<SdlFonts> fonts_;
    RefPtr<View> view_;
    Color4B clearColor_{0, 0, 0, 255};
    std::function<void(const FrameImage&)> capture_;
    bool smooth_ = true;
    bool inFrame_ = false;
    // SDL's software renderer takes two triangles that make an upright rectangle for a copy,
    // and (in the versions seen) samples other triangles as if the texture were a texel
    // narrower and shorter. See drawTextured.
    bool software_ = false;
    bool padTextures_ = false;
    bool fastPaths_ = true;
    bool textLost_ = false;
    bool clearPending_ = false;  // this frame's clear not done yet
    bool letterboxed_ = false;
    // Scale-once drawing: this frame goes to frame_ (design size), copied into frameView_.
    bool scaleOnce_ = false;
    bool toFrame_ = false;
    SDL_Texture* framePicture_ = nullptr;  // owned
    int frameW_ = 0, frameH_ = 0;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } frameView_;
    bool beginScaledFrame(const DesignToTarget& mapping);
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } clip_;
    int outW_ = 0, outH_ = 0;

    // This frame's mapping: pixel = origin + (x * scale.x, (designHeight - y) * scale.y).
    Vec2 origin_;
    Vec2 scale_{1.f, 1.f};
    float designHeight_ = 640.f;

    // Replace runs are of an opaque picture drawn without blending.
    QuadBatch batch_{[this](const QuadBatch::Run& run) { drawRun(run); }};
    TextCache text_{[this](const TextKey& key, TextPicture& out) { return makeText(key, out); },
                    [this](const TextPicture& picture) { freeText(picture); }};
    Stats stats_;
};

}  // namespace engine
