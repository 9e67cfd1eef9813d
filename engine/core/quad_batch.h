#pragma once
// Collects textured quads in target pixels and hands them to the backend in runs: one run per
// stretch of quads that share a texture and a blend, in the order they were added. A change of
// texture or blend, a full batch or flush() sends what is collected through the backend's
// callback as one vertex and index list (triangles), which a renderer draws in one call.
//
//   QuadBatch batch([&](const QuadBatch::Run& run) { drawTriangles(run); });
//   batch.add(texture, QuadBlend::Alpha, corners, uv, colour);
//   batch.flush();   // before anything else draws, and at the end of the frame
//
// One thread: the renderer's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

/// How a run's quads are laid over what is below.
enum class QuadBlend {
    Alpha,    ///< straight alpha blending
    Replace,  ///< written as they are (an opaque picture at full opacity)
};

class QuadBatch {
  public:
    /// One corner: position in target pixels, texture coordinates (0 to 1), colour.
    struct Vertex {
        float x = 0.f, y = 0.f;
        float u = 0.f, v = 0.f;
        Color4B color;
    };
    /// Quads of one texture and blend, as triangles over `vertices`.
    struct Run {
        std::uintptr_t texture = 0;  ///< the backend's handle; 0 for untextured quads
        QuadBlend blend = QuadBlend::Alpha;
        const std::vector<Vertex>& vertices;
        const std::vector<uint16_t>& indices;
    };
    using Flush = std::function<void(const Run& run)>;

    /// The most vertices one run holds: its indices fit 16 bits (WebGL 1 draws no wider).
    static constexpr std::size_t kVertexLimit = 8192;

    explicit QuadBatch(Flush flush) : flush_(std::move(flush)) {}

    /// Adds the quad with `corners` (bottom left, bottom right, top right, top left as drawn)
    /// and texture coordinates `uv` (u, v per corner; null for untextured). With
    /// `splitAtCentre` the quad is four triangles meeting at its centre instead of two.
    void add(std::uintptr_t texture, QuadBlend blend, const Vec2 corners[4], const float uv[8],
             Color4B color, bool splitAtCentre = false);
    /// Sends what is collected (nothing when empty).
    void flush();

    bool empty() const { return indices_.empty(); }
    /// True when quads of `texture` wait to be sent.
    bool holds(std::uintptr_t texture) const { return !empty() && texture_ == texture; }
    /// Runs sent so far.
    uint64_t runs() const { return runs_; }

  private:
    Flush flush_;
    std::uintptr_t texture_ = 0;
    QuadBlend blend_ = QuadBlend::Alpha;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    uint64_t runs_ = 0;
};

}  // namespace engine
