/*
 * Maps between frame pixels, design units and the pixels of a drawing target. viewportInFrame
 * derives the covered rectangle from the frame size, design size and policy on each call, so a
 * change to any of them takes effect at once. frameToDesign inverts that rectangle for input,
 * while designToTarget rescales it for drawing.
 */
#include "engine/core/view.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
GLContextAttrs g_attrs;
}

View* View::create(const std::string& name, const Size& frameSize) {
    auto* v = new View();
    v->name_ = name;
    // The name is set first because a refused size is logged with it.
    v->setFrameSize(frameSize);
    v->autorelease();
    return v;
}

void View::setFrameSize(const Size& size) {
    // Negated so that NaN is refused too. The previous size stays, which keeps the divisions by
    // frame and design sides away from zero.
    if (!(size.width > 0 && size.height > 0)) {
        logError("View '%s': frame size %gx%g refused", name_.c_str(), size.width, size.height);
        return;
    }
    frame_ = size;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) {
        logError("View '%s': design size %gx%g refused", name_.c_str(), width, height);
        return;
    }
    design_ = {width, height};
    policy_ = policy;
}

Rect View::viewportInFrame() const {
    if (policy_ == ResolutionPolicy::ExactFit) return {0, 0, frame_.width, frame_.height};
    // A 960 by 640 design in a 1280 by 720 frame takes the smaller ratio, 1.125: it covers 1080 by
    // 720, with bars 100 wide left and right.
    float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    float w = design_.width * scale, h = design_.height * scale;
    return {(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    Rect vp = viewportInFrame();
    float x = (pixel.x - vp.minX()) / vp.size.width * design_.width;
    // Flips the axis, as pixels count down from the top. A pixel in a bar gives a point outside
    // the design size; nothing is clamped.
    float y = (1.f - (pixel.y - vp.minY()) / vp.size.height) * design_.height;
    return {x, y};
}

DesignToTarget designToTarget(const View* view, int width, int height) {
    Rect viewport(0, 0, float(width), float(height));
    Size design(960, 640);
    if (view) {
        const Size& frame = view->getFrameSize();
        Rect vp = view->viewportInFrame();
        // Target pixels per frame pixel: a 1920 wide target for a 960 wide frame gives 2, doubling
        // the viewport's offset and width.
        float kx = float(width) / frame.width, ky = float(height) / frame.height;
        viewport = Rect(vp.minX() * kx, vp.minY() * ky, vp.size.width * kx, vp.size.height * ky);
        design = view->getDesignResolutionSize();
    }
    DesignToTarget mapping;
    mapping.viewport = viewport;
    mapping.scale = {viewport.size.width / design.width, viewport.size.height / design.height};
    mapping.designHeight = design.height;
    return mapping;
}

void View::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}
GLContextAttrs View::getGLContextAttrs() {
    return g_attrs;
}

}  // namespace engine
