#pragma once
// Draws the engine's draw commands with WebGL (OpenGL ES 2) on the page's canvas: the same
// textured-quad queue as the SDL renderer. Design space (960 by 640, origin bottom left) is
// mapped through the director's View onto the canvas's drawing buffer, which the page keeps
// at the canvas's shown size times the device pixel ratio, so the game fills the canvas
// exactly and stays sharp on high-density screens.
//
// Quads are batched per texture into one vertex buffer (two triangles each, corners as given,
// so turned and mirrored sprites draw as they say); the vertex colour carries tint and opacity
// and blending is straight alpha, as on the desktop. Colour quads use a white texel. Text is
// drawn white by the browser (canvas 2D, in the label's font file, else DejaVu Sans where the
// machine has it) at the pixel size of engine/core/text_drawing.h, kept in the text cache and
// tinted by the vertex colour; labels keep the estimated boxes of the headless runs, so the
// text is as tall as its box and placed by its alignment.
//
//   auto renderer = WebRenderer::create("#canvas");   // null: no WebGL (logged)
//   Director::instance().setRenderBackend(renderer.get());

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/quad_batch.h"
#include "engine/core/render_queue.h"
#include "engine/core/text_cache.h"
#include "engine/services/frame_image.h"

namespace engine {

class View;

namespace detail {
struct WebRendererLife;
}

class WebRenderer : public RenderBackend {
  public:
    /// A renderer on the canvas `selector`; null when the browser gives no WebGL context.
    static std::unique_ptr<WebRenderer> create(const std::string& selector, std::string& error);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    void beginFrame() override;
    void draw(const DrawCommand& command) override;
    void endFrame() override;

    /// Uses `view`'s mapping instead of the director's (null: back to the director's).
    void setView(View* view);
    void setClearColor(Color4B color) { clearColor_ = color; }
    /// Linear (default) or nearest sampling of scaled textures.
    void setSmoothScaling(bool smooth) { smooth_ = smooth; }

    /// The drawing buffer's size in pixels (set by the page before each frame).
    void setOutputSize(int width, int height);
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }

    /// The game's part of the frame just drawn (without the bars of a fitted view), scaled
    /// (nearest) to `width` by `height`: for screen capture, in
    /// the director's after-draw step while the frame is still in the buffer.
    bool readFrame(int width, int height, FrameImage& image) const;

    struct Stats {
        uint64_t textureUploads = 0;
        uint64_t textRasterizations = 0;
        uint64_t drawCalls = 0;
        uint64_t skippedCommands = 0;
        uint64_t frames = 0;
    };
    const Stats& stats() const { return stats_; }
    const TextCache& textCache() const { return text_; }

  private:
    WebRenderer() = default;
    bool setUp(std::string& error);
    unsigned textureFor(Texture* texture);
    // The text picture of command `c`, made again once a font that was loading is ready.
    const TextPicture* textFor(const DrawCommand& c);
    bool makeText(const TextKey& key, TextPicture& out);
    void freeText(const TextPicture& picture);
    unsigned upload(const uint8_t* rgba, int width, int height);
    void appendQuad(unsigned texture, int texWidth, int texHeight, const Quad& quad,
                    const Vec2 texels[4], Color4B color);
    void flushBatch() { batch_.flush(); }
    void drawRun(const QuadBatch::Run& run);
    Vec2 toPixel(const Vec2& design) const;

    int context_ = 0;
    unsigned program_ = 0, buffer_ = 0, indexBuffer_ = 0, white_ = 0;
    int sizeUniform_ = -1, samplerUniform_ = -1;
    std::shared_ptr<detail::WebRendererLife> life_;
    RefPtr<View> view_;
    Color4B clearColor_{0, 0, 0, 255};
    bool smooth_ = true;
    bool inFrame_ = false;
    int width_ = 960, height_ = 640;

    Vec2 origin_;
    Vec2 scale_{1.f, 1.f};
    float designHeight_ = 640.f;

    QuadBatch batch_{[this](const QuadBatch::Run& run) { drawRun(run); }};
    TextCache text_{[this](const TextKey& key, TextPicture& out) { return makeText(key, out); },
                    [this](const TextPicture& picture) { freeText(picture); }};
    Stats stats_;
};

}  // namespace engine
