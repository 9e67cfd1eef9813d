#pragma once
// The view: the window or surface the game draws into, and how design space maps onto it.

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

enum class ResolutionPolicy {
    ExactFit,  // stretch design space over the whole frame in both directions
    ShowAll,   // keep the aspect ratio; bars where the frame is wider or taller
};

/// Bits per channel and buffers asked of the platform's drawing context.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

/// Where design space lands on a drawing target: the target pixels it covers (x, y top left,
/// width, height), target pixels per design unit, and the design height (targets count rows
/// from the top, design space from the bottom).
struct DesignToTarget {
    Rect viewport;
    Vec2 scale{1.f, 1.f};
    float designHeight = 640.f;
};

class View;

/// The mapping for a target of `width` by `height` pixels showing `view`'s frame, which may
/// have another size than the frame (a high-density window, an offscreen picture, a canvas's
/// drawing buffer). Without a view, 960 by 640 design units fill the target.
DesignToTarget designToTarget(const View* view, int width, int height);

class View : public Ref {
  public:
    /// A view named `name` whose frame is `frameSize` pixels (960 by 640 when not given).
    static View* create(const std::string& name, const Size& frameSize = {960, 640});
    const std::string& getName() const { return name_; }

    /// The frame (window) size in pixels.
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The part of design space that is visible (all of it for both policies).
    Size getVisibleSize() const { return design_; }
    /// Converts a frame pixel (origin top left) to design space (origin bottom left).
    Vec2 frameToDesign(const Vec2& pixel) const;
    /// The frame pixels covered by design space: x, y (top left), width, height.
    Rect viewportInFrame() const;

    /// Attributes for the drawing context, set before the view is made.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

  private:
    View() = default;
    std::string name_;
    Size frame_{960, 640};
    Size design_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
