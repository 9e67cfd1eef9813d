#include "tests/game/support/seen_at.h"

#include <cmath>
#include <vector>

#include "engine/core/render_queue.h"
#include "engine/core/texture.h"

namespace game::test {
namespace {

using namespace engine;

/// Keeps the sorted commands of one frame.
class KeepingBackend : public RenderBackend {
  public:
    void beginFrame() override { commands.clear(); }
    void draw(const DrawCommand& command) override { commands.push_back(command); }
    void endFrame() override {}
    std::vector<DrawCommand> commands;
};

/// Where `p` lies in the quad as (u, v) along its bottom and left edges (0..1 inside). A quad
/// is the image of a rectangle under an affine transform, so three corners say it all.
bool quadCoordinates(const Quad& q, Vec2 p, float& u, float& v) {
    const Vec2 o = q.corners[0];
    const Vec2 e1{q.corners[1].x - o.x, q.corners[1].y - o.y};
    const Vec2 e2{q.corners[3].x - o.x, q.corners[3].y - o.y};
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return false;
    const Vec2 d{p.x - o.x, p.y - o.y};
    u = (d.x * e2.y - d.y * e2.x) / det;
    v = (e1.x * d.y - e1.y * d.x) / det;
    return u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f;
}

/// Opacity (0..255) of a textured quad's pixel at (u, v), its tint included.
int pictureOpacity(const DrawCommand& c, float u, float v) {
    Texture* texture = c.texture.get();
    if (!texture || !texture->ensurePixels()) return 0;
    const TexQuad& t = c.tex;
    float x = t.corners[0].x + u * (t.corners[1].x - t.corners[0].x) +
              v * (t.corners[3].x - t.corners[0].x);
    float y = t.corners[0].y + u * (t.corners[1].y - t.corners[0].y) +
              v * (t.corners[3].y - t.corners[0].y);
    int px = std::min(texture->width() - 1, std::max(0, int(x)));
    int py = std::min(texture->height() - 1, std::max(0, int(y)));
    int alpha =
        texture
            ->pixels()[(std::size_t(py) * std::size_t(texture->width()) + std::size_t(px)) * 4 + 3];
    return alpha * c.color.a / 255;
}

/// Below this opacity a child sees through a picture or a fill.
constexpr int kSeenOpacity = 128;

}  // namespace

bool Seen::isPicture(const std::string& name) const {
    return kind == Kind::Picture && picture.size() >= name.size() &&
           picture.compare(picture.size() - name.size(), name.size(), name) == 0;
}

std::string Seen::describe() const {
    std::string z = " at z " + std::to_string(globalZ);
    switch (kind) {
        case Kind::Nothing:
            return "nothing";
        case Kind::Picture:
            return "picture " + picture + z;
        case Kind::Colour:
            return "a fill" + z;
    }
    return "?";
}

Seen seenAt(Director& director, Vec2 point) {
    RenderQueue queue;
    director.visitScene(queue);
    KeepingBackend frame;
    queue.flush(frame);
    for (auto it = frame.commands.rbegin(); it != frame.commands.rend(); ++it) {
        float u = 0.f, v = 0.f;
        if (!quadCoordinates(it->quad, point, u, v)) continue;
        Seen seen;
        seen.globalZ = it->globalZ;
        switch (it->kind) {
            case DrawCommand::Kind::TexturedQuad:
                if (pictureOpacity(*it, u, v) < kSeenOpacity) continue;
                seen.kind = Seen::Kind::Picture;
                seen.picture = it->texture->path();
                return seen;
            case DrawCommand::Kind::ColorQuad:
                if (it->color.a < kSeenOpacity) continue;
                seen.kind = Seen::Kind::Colour;
                return seen;
            case DrawCommand::Kind::Text:
                continue;
        }
    }
    return {};
}

}  // namespace game::test
