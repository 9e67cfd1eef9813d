/*
 * Rasterises quads on the CPU into an RGBA byte buffer. readFrame runs the whole path: it builds a
 * renderer at the visible size, has the director fill a queue, flushes that queue into the
 * renderer and copies the picture out. Each drawn command passes through draw, which converts its
 * corners to image pixels, and then fill, which tests pixel centres and blends. Blending reads
 * what is already in the buffer, so the order of commands decides what ends up on top.
 */
#include "engine/headless/software_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace engine {

// Design sizes below 1 count as 1, which keeps the scale divisions away from zero.
SoftwareRenderer::SoftwareRenderer(int width, int height, float designWidth, float designHeight)
    : scaleX_(width / std::max(designWidth, 1.f)), scaleY_(height / std::max(designHeight, 1.f)) {
    // A negative size becomes 0, so the buffer is empty and the clipped loops in fill never run.
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.rgba.assign(
        static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height) * 4, 0);
}

void SoftwareRenderer::beginFrame() {
    // Opaque black, as a cleared screen.
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = image_.rgba[i + 1] = image_.rgba[i + 2] = 0;
        image_.rgba[i + 3] = 255;
    }
}

void SoftwareRenderer::draw(const DrawCommand& command) {
    if (command.kind == DrawCommand::Kind::Text) return;
    // fill reads texels straight from memory, so a textured quad whose pixels cannot be had is
    // dropped here.
    if (command.kind == DrawCommand::Kind::TexturedQuad &&
        (!command.texture || !command.texture->ensurePixels())) {
        return;
    }
    // Design space (origin bottom left) to image pixels (origin top left).
    Quad q;
    // With a 640 pixel high image and scale 1, design y 0 lands on 640 (the bottom edge) and y 640
    // on 0.
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = {command.quad.corners[i].x * scaleX_,
                        image_.height - command.quad.corners[i].y * scaleY_};
    }
    fill(q, command);
}

void SoftwareRenderer::fill(const Quad& q, const DrawCommand& command) {
    // The quad is a parallelogram: p = c0 + u (c1 - c0) + v (c3 - c0) with u, v in [0, 1].
    const Vec2 c0 = q.corners[0];
    const Vec2 e1 = q.corners[1] - c0;
    const Vec2 e2 = q.corners[3] - c0;
    // The cross product of the two edges is the divisor for u and v below. Near zero the quad has
    // collapsed to a line or point and covers nothing. Its sign does not matter, so mirrored quads
    // draw too.
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return;
    float minX = c0.x, maxX = c0.x, minY = c0.y, maxY = c0.y;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The bounding box is clipped to the image, which keeps every buffer index below in range; a
    // quad wholly outside gives empty loops.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(maxY)));

    const Texture* texture =
        command.kind == DrawCommand::Kind::TexturedQuad ? command.texture.get() : nullptr;
    const TexQuad& t = command.tex;
    const Color4B c = command.color;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Solves for u and v at the pixel's centre. With c0 (0,10), e1 (10,0) and e2 (0,-10),
            // det is -100; pixel (2,3) gives d (2.5,-6.5), so u is 0.25 and v 0.65.
            const Vec2 d{px + 0.5f - c0.x, py + 0.5f - c0.y};
            const float u = (d.x * e2.y - d.y * e2.x) / det;
            const float v = (e1.x * d.y - e1.y * d.x) / det;
            if (u < 0.f || u > 1.f || v < 0.f || v > 1.f) continue;
            float r = c.r, g = c.g, b = c.b, a = c.a;
            if (texture) {
                // Corners 0, 1 and 3 of the texture quad match those of the destination.
                const Vec2 s = t.corners[0] + (t.corners[1] - t.corners[0]) * u +
                               (t.corners[3] - t.corners[0]) * v;
                // u or v of exactly 1 can point one texel past the edge, hence the clamp.
                const int sx = std::clamp(static_cast<int>(s.x), 0, texture->width() - 1);
                const int sy = std::clamp(static_cast<int>(s.y), 0, texture->height() - 1);
                const std::uint8_t* texel =
                    texture->pixels().data() +
                    (static_cast<std::size_t>(sy) * texture->width() + sx) * 4;
                r = texel[0] * c.r / 255.f;
                g = texel[1] * c.g / 255.f;
                b = texel[2] * c.b / 255.f;
                a = texel[3] * c.a / 255.f;
            }
            // Red 255 at alpha 128 over opaque black gives red 128, and the alpha comes out as 128
            // + 127 = 255, so an opaque background stays opaque.
            const float alpha = a / 255.f;
            std::uint8_t* out =
                image_.rgba.data() + (static_cast<std::size_t>(py) * image_.width + px) * 4;
            out[0] = static_cast<std::uint8_t>(std::lround(r * alpha + out[0] * (1.f - alpha)));
            out[1] = static_cast<std::uint8_t>(std::lround(g * alpha + out[1] * (1.f - alpha)));
            out[2] = static_cast<std::uint8_t>(std::lround(b * alpha + out[2] * (1.f - alpha)));
            out[3] = static_cast<std::uint8_t>(std::lround(a + out[3] * (1.f - alpha)));
        }
    }
}

bool SoftwareRenderer::readFrame(Director& director, FrameImage& image) {
    Size size = director.getVisibleSize();
    int w = static_cast<int>(std::lround(size.width));
    int h = static_cast<int>(std::lround(size.height));
    if (w <= 0 || h <= 0) return false;
    // The image has whole pixels while the design size may be fractional; passing both lets the
    // scale absorb the rounding.
    SoftwareRenderer renderer(w, h, size.width, size.height);
    RenderQueue queue;
    director.visitScene(queue, false);  // the game's own picture: no shell overlay
    queue.flush(renderer);
    image = renderer.image();
    return true;
}

}  // namespace engine
