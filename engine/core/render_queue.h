#pragma once
// Drawing is split in two: nodes queue commands while the scene is visited, then the queue is
// sorted by global z-order (stable, so scene-graph order holds within one z) and handed to a
// RenderBackend, which does the actual drawing (SDL window, offscreen surface, or nothing).

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"

namespace engine {

class Texture;

/// Four corners in design space: bottom left, bottom right, top right, top left.
struct Quad {
    Vec2 corners[4];
};

/// Texture coordinates of a quad's corners, in pixels of the texture (origin top left).
struct TexQuad {
    Vec2 corners[4];
};

/// Text drawn by a label: the string, its style and the box it is laid out in.
struct TextStyle {
    std::string fontFile;  // resolved path, or empty for the default font
    float fontSize = 24.f;
    Color4B color;
    int alignment = 1;  // 0 left, 1 centre, 2 right
};

struct DrawCommand {
    enum class Kind { TexturedQuad, ColorQuad, Text };
    Kind kind = Kind::ColorQuad;
    float globalZ = 0.f;
    Quad quad;    // destination in design space
    TexQuad tex;  // TexturedQuad: source corners in texture pixels
    RefPtr<Texture> texture;
    Color4B color;     // tint and opacity (ColorQuad: the fill)
    std::string text;  // Text: the string, laid out inside `quad`
    TextStyle style;
    float boxHeight = 0.f;  // Text: the box's height in its node's space (0: not known)
};

/// Does the actual drawing of sorted commands.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame() = 0;
    virtual void draw(const DrawCommand& command) = 0;
    virtual void endFrame() = 0;
    /// Makes `texture` ready to draw ahead of its first use when that costs no wait: a backend
    /// that keeps copies of its own (GPU or SDL textures) uploads it now if its pixels are
    /// decoded or its decode has finished. True when it uploaded it now. A backend that draws
    /// from the pixels does nothing.
    virtual bool uploadAhead(Texture* texture) { return false; }
};

class RenderQueue {
  public:
    /// The global z-order that the next pushed commands carry (set by Node::visit).
    void setCurrentGlobalZ(float z) { currentZ_ = z; }
    /// The lowest global z-order the subtree being visited draws at (Node::setDrawFloor).
    void setDrawFloor(float z) { floorZ_ = z; }
    float drawFloor() const { return floorZ_; }
    /// Queues a rectangle of `size` in node space drawn with part `src` (pixels) of `texture`.
    void addTexture(Texture* texture, const Rect& srcPixels, const Size& size,
                    const AffineTransform& toWorld, Color4B tint, const Vec2& offset = {});
    /// Queues a filled rectangle given in node space.
    void addColorRect(const Rect& rect, const AffineTransform& toWorld, Color4B color);
    /// Queues a text laid out in `rect` (node space).
    void addText(const std::string& text, const TextStyle& style, const Rect& rect,
                 const AffineTransform& toWorld);
    /// Queues a ready-made command at the current global z-order.
    void add(DrawCommand command);

    /// Sorts by global z-order (stable) and hands every command to `backend`.
    void flush(RenderBackend& backend);
    void clear() { commands_.clear(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    std::vector<DrawCommand> commands_;
    float currentZ_ = 0.f;
    float floorZ_ = -std::numeric_limits<float>::infinity();
};

}  // namespace engine
