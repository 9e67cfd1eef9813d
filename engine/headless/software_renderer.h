#pragma once
// A renderer without a window or GPU: draws the engine's colour and picture commands into an
// RGBA image in memory (nearest-pixel sampling, straight alpha blending). Headless screen
// captures use it. Text commands are not drawn: it has no font rasteriser.

#include "engine/core/render_queue.h"
#include "engine/services/frame_image.h"

namespace engine {

class Director;

class SoftwareRenderer : public RenderBackend {
  public:
    /// Draws into an image of `width` by `height` pixels covering the design area
    /// `designWidth` by `designHeight` (stretched, as the exact-fit view is).
    SoftwareRenderer(int width, int height, float designWidth = 960.f, float designHeight = 640.f);

    void beginFrame() override;
    void draw(const DrawCommand& command) override;
    void endFrame() override {}

    /// The picture drawn so far.
    const FrameImage& image() const { return image_; }

    /// Draws the director's current frame (running scene and fade, no shell overlay) in
    /// software at the design size; a frame reader for headless screen capture.
    static bool readFrame(Director& director, FrameImage& image);

  private:
    void fill(const Quad& quad, const DrawCommand& command);

    FrameImage image_;
    float scaleX_;
    float scaleY_;
};

}  // namespace engine
