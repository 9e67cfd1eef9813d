/*
 * Turns node-space rectangles into draw commands with transformed corners, then sorts them and
 * plays them to a backend. Each command is stamped with currentZ_ as it is queued, so the z has to
 * be set before the add call. What would be invisible, such as a zero alpha, is not queued by the
 * typed add methods.
 */
#include "engine/core/render_queue.h"

#include <algorithm>

#include "engine/core/texture.h"

namespace engine {
namespace {
// Transforms each corner by itself, so rotation and skew survive. The corner order has to match
// the texture corners set in addTexture().
Quad transformRect(const Rect& r, const AffineTransform& t) {
    Quad q;
    q.corners[0] = t.apply({r.minX(), r.minY()});
    q.corners[1] = t.apply({r.maxX(), r.minY()});
    q.corners[2] = t.apply({r.maxX(), r.maxY()});
    q.corners[3] = t.apply({r.minX(), r.maxY()});
    return q;
}
}  // namespace

void RenderQueue::addTexture(Texture* texture, const Rect& src, const Size& size,
                             const AffineTransform& toWorld, Color4B tint, const Vec2& offset) {
    if (!texture || tint.a == 0 || size.width <= 0 || size.height <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::TexturedQuad;
    c.globalZ = currentZ_;
    c.quad = transformRect(Rect(offset, size), toWorld);
    // Texture rows run top to bottom while node space runs bottom to top.
    c.tex.corners[0] = {src.minX(), src.maxY()};
    c.tex.corners[1] = {src.maxX(), src.maxY()};
    c.tex.corners[2] = {src.maxX(), src.minY()};
    c.tex.corners[3] = {src.minX(), src.minY()};
    c.texture = texture;
    c.color = tint;
    commands_.push_back(std::move(c));
}

void RenderQueue::addColorRect(const Rect& rect, const AffineTransform& toWorld, Color4B color) {
    if (color.a == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::ColorQuad;
    c.globalZ = currentZ_;
    c.quad = transformRect(rect, toWorld);
    c.color = color;
    commands_.push_back(std::move(c));
}

void RenderQueue::addText(const std::string& text, const TextStyle& style, const Rect& rect,
                          const AffineTransform& toWorld) {
    if (text.empty() || style.color.a == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.globalZ = currentZ_;
    c.quad = transformRect(rect, toWorld);
    // Taken before the transform, because the quad's corners already include any scaling in
    // toWorld.
    c.boxHeight = rect.size.height;
    c.text = text;
    c.style = style;
    c.color = style.color;
    commands_.push_back(std::move(c));
}

void RenderQueue::add(DrawCommand command) {
    // Overwrites whatever z the caller put in the command.
    command.globalZ = currentZ_;
    commands_.push_back(std::move(command));
}

void RenderQueue::flush(RenderBackend& backend) {
    // Commands A, B, C at z 1, 0, 1 are drawn B, A, C; an unstable sort could swap A and C.
    std::stable_sort(
        commands_.begin(), commands_.end(),
        [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    backend.beginFrame();
    for (const DrawCommand& c : commands_) backend.draw(c);
    backend.endFrame();
    // Also drops the references the commands held on their textures.
    commands_.clear();
}

}  // namespace engine
