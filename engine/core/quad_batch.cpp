/*
 * Turns quads into indexed triangles and collects them until one cannot join the run. The callback
 * gets the collecting lists by reference and they are emptied when it returns, so it must use or
 * copy them before then.
 */
#include "engine/core/quad_batch.h"

namespace engine {

void QuadBatch::add(std::uintptr_t texture, QuadBlend blend, const Vec2 corners[4],
                    const float uv[8], Color4B color, bool splitAtCentre) {
    // Must precede the assignments below, as flush() labels the run with texture_ and blend_. Five
    // is the most vertices a quad adds: with 8187 collected it still fits, with 8188 the batch is
    // sent first.
    if (!empty() && (texture != texture_ || blend != blend_ || vertices_.size() + 5 > kVertexLimit))
        flush();
    texture_ = texture;
    blend_ = blend;
    const auto base = uint16_t(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            {corners[i].x, corners[i].y, uv ? uv[i * 2] : 0.f, uv ? uv[i * 2 + 1] : 0.f, color});
    if (!splitAtCentre) {
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(uint16_t(base + i));
        return;
    }
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    vertices_.push_back({centre.x, centre.y, uv ? (uv[0] + uv[4]) * 0.5f : 0.f,
                         uv ? (uv[1] + uv[5]) * 0.5f : 0.f, color});
    for (int i : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) indices_.push_back(uint16_t(base + i));
}

void QuadBatch::flush() {
    if (empty()) return;
    ++runs_;
    if (flush_) flush_(Run{texture_, blend_, vertices_, indices_});
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
