// SdlRenderer's drawing: each command to quads in target pixels, batched per texture and blend
// (engine/core/quad_batch.h) and sent to SDL as triangles, or copied where SDL's software
// renderer needs it.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text_drawing.h"
#include "engine/core/texture.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {

namespace {

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}
bool integral(float v) {
    return near(v, std::round(v));
}

}  // namespace

void SdlRenderer::draw(const DrawCommand& c) {
    if (!renderer_) return;
    if (!inFrame_) beginFrame();
    if (clearPending_ && c.kind != DrawCommand::Kind::TexturedQuad) clearTarget();
    switch (c.kind) {
        case DrawCommand::Kind::ColorQuad: {
            Vec2 pixels[4];
            for (int i = 0; i < 4; ++i) pixels[i] = designToPixel(c.quad.corners[i]);
            appendQuad(nullptr, pixels, nullptr, c.color);
            break;
        }
        case DrawCommand::Kind::TexturedQuad: {
            Texture* t = c.texture.get();
            bool opaque = false;
            SDL_Texture* tex = t ? textureFor(t, opaque) : nullptr;
            if (!tex) {
                ++stats_.skippedCommands;
                return;
            }
            drawTextured(tex, t->width(), t->height(), c.quad, c.tex.corners, c.color,
                         fastPaths_ && opaque);
            break;
        }
        case DrawCommand::Kind::Text:
            drawText(c);
            break;
    }
}

void SdlRenderer::drawText(const DrawCommand& c) {
    // Rasterised white (the colour and a fading opacity are the vertex colour) at the size the
    // label shows on the target.
    const Vec2 up = designToPixel(c.quad.corners[3]) - designToPixel(c.quad.corners[0]);
    const TextPicture* text = text_.get(textKey(c, textPixelSize(c, up, scale_.y)));
    if (!text) {
        ++stats_.skippedCommands;
        return;
    }
    const int width = text->width, height = text->height;
    const float w = float(width), h = float(height);
    const Vec2 texels[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    // Measured by the same font, the label's box fits the picture, which fills it. Boxes from
    // the estimate do not: the text keeps its own proportions there, as tall as the box and
    // placed across it by the label's alignment.
    Quad box = c.quad;
    if (!SdlFonts::isLabelMeasurerInstalled()) box = fitTextInBox(c.quad, w / h, c.style.alignment);
    drawTextured(reinterpret_cast<SDL_Texture*>(text->texture), width, height, box, texels, c.color,
                 false);
}

void SdlRenderer::drawTextured(SDL_Texture* texture, int width, int height, const Quad& quad,
                               const Vec2 texels[4], Color4B color, bool opaqueTexture) {
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = designToPixel(quad.corners[i]);
    // An opaque picture at full opacity covers what is below: no blending needed, and the
    // same pixels (blending a texel of alpha 255 gives the texel).
    const bool replaces = opaqueTexture && color.a == 255;
    bool splitAtCentre = false;
    if (software_) {
        // SDL's software renderer turns two triangles making an upright rectangle into a copy
        // of the texels their corners span, losing a quarter turn and fractional texels (and
        // the padding, when there is one). Upright quads over whole texels are copied here,
        // which is exact; other upright quads are split at their centre so that SDL keeps
        // them as triangles.
        bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) &&
                       near(p[1].x, p[2].x);
        bool quarterTurned = near(p[0].x, p[1].x) && near(p[2].x, p[3].x) && near(p[0].y, p[3].y) &&
                             near(p[1].y, p[2].y);
        float u0 = std::min(texels[0].x, texels[1].x), u1 = std::max(texels[0].x, texels[1].x);
        float v0 = std::min(texels[0].y, texels[3].y), v1 = std::max(texels[0].y, texels[3].y);
        bool wholeTexels = integral(u0) && integral(u1) && integral(v0) && integral(v1) &&
                           near(texels[0].x, texels[3].x) && near(texels[1].x, texels[2].x) &&
                           near(texels[0].y, texels[1].y) && near(texels[2].y, texels[3].y);
        if (upright && wholeTexels) {
            flushBatch();
            SDL_Rect src{int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)),
                         int(std::lround(v1 - v0))};
            // Whole pixels, those whose centres the quad covers: SDL would cut the fractions
            // off the position and the size separately, losing up to two pixels.
            float x0 = std::round(std::min(p[0].x, p[1].x)),
                  x1 = std::round(std::max(p[0].x, p[1].x));
            float y0 = std::round(std::min(p[0].y, p[3].y)),
                  y1 = std::round(std::max(p[0].y, p[3].y));
            SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.f || dst.h <= 0.f) return;
            int flip = SDL_FLIP_NONE;
            if ((p[1].x < p[0].x) != (texels[1].x < texels[0].x)) flip |= SDL_FLIP_HORIZONTAL;
            if ((p[3].y < p[0].y) != (texels[3].y < texels[0].y)) flip |= SDL_FLIP_VERTICAL;
            if (clearPending_) {
                // The whole target under an opaque picture: clearing first would change nothing.
                bool covers = replaces && !letterboxed_ && x0 <= 0.f && y0 <= 0.f &&
                              x1 >= float(outW_) && y1 >= float(outH_);
                if (covers) {
                    clearPending_ = false;
                    ++stats_.clearsSkipped;
                } else {
                    clearTarget();
                }
            }
            SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            if (fastPaths_)
                SDL_SetTextureBlendMode(texture,
                                        replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            ++stats_.drawCalls;
            if (replaces) ++stats_.opaqueDraws;
            return;
        }
        splitAtCentre = upright || quarterTurned;
    }
    if (clearPending_) clearTarget();
    // Coordinates over the picture's own size: on a padded texture the software triangles
    // then land on the intended texels.
    float uv[8];
    for (int i = 0; i < 4; ++i) {
        uv[i * 2] = texels[i].x / float(width);
        uv[i * 2 + 1] = texels[i].y / float(height);
    }
    appendQuad(texture, p, uv, color, splitAtCentre, replaces);
}

void SdlRenderer::appendQuad(SDL_Texture* texture, const Vec2 pixels[4], const float uv[8],
                             Color4B color, bool splitAtCentre, bool replaces) {
    if (replaces) ++stats_.opaqueDraws;
    batch_.add(std::uintptr_t(texture), replaces ? QuadBlend::Replace : QuadBlend::Alpha, pixels,
               uv, color, splitAtCentre);
}

void SdlRenderer::drawRun(const QuadBatch::Run& run) {
    auto* texture = reinterpret_cast<SDL_Texture*>(run.texture);
    if (texture)
        SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (texture && fastPaths_)
        SDL_SetTextureBlendMode(
            texture, run.blend == QuadBlend::Replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    static_assert(sizeof(SDL_Color) == sizeof(Color4B), "SDL_Color is a Color4B");
    using Vertex = QuadBatch::Vertex;
    const Vertex* v = run.vertices.data();
    if (SDL_RenderGeometryRaw(renderer_, texture, &v->x, sizeof(Vertex),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex),
                              texture ? &v->u : nullptr, sizeof(Vertex), int(run.vertices.size()),
                              run.indices.data(), int(run.indices.size()), sizeof(uint16_t)) != 0)
        logWarningOnce("sdl-geometry", "SdlRenderer: SDL_RenderGeometry failed: %s",
                       SDL_GetError());
    ++stats_.drawCalls;
}

}  // namespace engine
