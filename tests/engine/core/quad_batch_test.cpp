// The quad batch: quads sent in runs of one texture and blend, in the order they were added,
// a run cut where the texture or the blend changes or the batch is full.

#include "engine/core/quad_batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

struct SentRun {
    std::uintptr_t texture;
    QuadBlend blend;
    std::vector<QuadBatch::Vertex> vertices;
    std::vector<uint16_t> indices;
};

struct Recorder {
    std::vector<SentRun> runs;
    QuadBatch batch{[this](const QuadBatch::Run& r) {
        runs.push_back({r.texture, r.blend, r.vertices, r.indices});
    }};
    // A unit square at (x, 0), its colour's red channel telling the quads apart.
    void add(std::uintptr_t texture, QuadBlend blend, uint8_t tag, bool split = false) {
        const float x = float(tag);
        const Vec2 corners[4] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
        const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
        batch.add(texture, blend, corners, texture ? uv : nullptr, {tag, 0, 0, 255}, split);
    }
};

// The tags of a run's quads in the order their triangles are drawn.
std::vector<int> tagsOf(const SentRun& run) {
    std::vector<int> tags;
    for (uint16_t i : run.indices) {
        int tag = run.vertices.at(i).color.r;
        if (tags.empty() || tags.back() != tag) tags.push_back(tag);
    }
    return tags;
}

TEST(QuadBatchTest, ARunEndsWhereTheTextureOrTheBlendChangesAndOrderIsKept) {
    Recorder r;
    r.add(7, QuadBlend::Alpha, 1);
    r.add(7, QuadBlend::Alpha, 2);
    r.add(9, QuadBlend::Alpha, 3);    // another texture
    r.add(9, QuadBlend::Replace, 4);  // another blend
    r.add(9, QuadBlend::Replace, 5);
    r.add(0, QuadBlend::Alpha, 6);  // untextured
    r.add(7, QuadBlend::Alpha, 7);  // back to the first: a run of its own, after the others
    EXPECT_EQ(r.runs.size(), 4u);   // the last waits
    EXPECT_TRUE(r.batch.holds(7));
    EXPECT_FALSE(r.batch.holds(9));
    r.batch.flush();
    struct Expected {
        std::uintptr_t texture;
        QuadBlend blend;
        std::vector<int> tags;
    };
    const Expected expected[] = {
        {7, QuadBlend::Alpha, {1, 2}}, {9, QuadBlend::Alpha, {3}}, {9, QuadBlend::Replace, {4, 5}},
        {0, QuadBlend::Alpha, {6}},    {7, QuadBlend::Alpha, {7}},
    };
    ASSERT_EQ(r.runs.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.runs[i].texture, expected[i].texture);
        EXPECT_EQ(r.runs[i].blend, expected[i].blend);
        EXPECT_EQ(tagsOf(r.runs[i]), expected[i].tags);
        EXPECT_EQ(r.runs[i].indices.size(), 6 * expected[i].tags.size());
    }
    EXPECT_EQ(r.batch.runs(), 5u);
    EXPECT_TRUE(r.batch.empty());
    r.batch.flush();  // nothing waits: nothing is sent
    EXPECT_EQ(r.runs.size(), 5u);
}

TEST(QuadBatchTest, AQuadIsTwoTrianglesOverItsCornersOrFourAroundItsCentre) {
    Recorder r;
    r.add(3, QuadBlend::Alpha, 10);
    r.add(3, QuadBlend::Alpha, 20, /*split=*/true);
    r.batch.flush();
    ASSERT_EQ(r.runs.size(), 1u);
    const SentRun& run = r.runs[0];
    ASSERT_EQ(run.vertices.size(), 9u);
    EXPECT_EQ(run.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3,  //
                                                  8, 4, 5, 8, 5, 6, 8, 6, 7, 8, 7, 4}));
    const QuadBatch::Vertex& corner = run.vertices[6];  // top right of the second quad
    EXPECT_EQ(corner.x, 21.f);
    EXPECT_EQ(corner.y, 1.f);
    EXPECT_EQ(corner.u, 1.f);
    EXPECT_EQ(corner.v, 0.f);
    const QuadBatch::Vertex& centre = run.vertices[8];
    EXPECT_EQ(centre.x, 20.5f);
    EXPECT_EQ(centre.y, 0.5f);
    EXPECT_EQ(centre.u, 0.5f);
    EXPECT_EQ(centre.v, 0.5f);
    EXPECT_EQ(centre.color.r, 20);
}

TEST(QuadBatchTest, AFullBatchIsSentAndEveryIndexFitsSixteenBits) {
    Recorder r;
    const int quads = 5000;  // 20,000 vertices: three runs of at most 8192
    for (int i = 0; i < quads; ++i) r.add(5, QuadBlend::Alpha, uint8_t(i % 200));
    r.batch.flush();
    ASSERT_EQ(r.runs.size(), 3u);
    std::size_t total = 0;
    for (const SentRun& run : r.runs) {
        EXPECT_LE(run.vertices.size(), QuadBatch::kVertexLimit);
        for (uint16_t i : run.indices) ASSERT_LT(i, run.vertices.size());
        total += run.indices.size();
    }
    EXPECT_EQ(total, std::size_t(quads) * 6);
    // The cut keeps the order: the next run starts with the quad after the last one sent.
    EXPECT_EQ(r.runs[1].vertices.front().color.r, (r.runs[0].vertices.size() / 4) % 200);
}

}  // namespace
}  // namespace engine::test
