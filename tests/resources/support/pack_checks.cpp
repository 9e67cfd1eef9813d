/*
 * Turns recurring questions about the asset pack into gtest expectations. The scene checks open a
 * file through the scene probe, which builds a fresh tree with its timeline running, and then
 * measure or compare frames. The emitter and picture checks work on a loaded system or on raw
 * bytes from the file lookup. A failed ASSERT leaves only the helper it stands in, so the calling
 * test carries on with its next case.
 */
#include "tests/resources/support/pack_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/assets/particle_system.h"
#include "tests/resources/support/scene_probe.h"

namespace engine::test::probe {

// The length is the distance between the two frame numbers, not the count of frames shown: frames
// 10 to 70 at 60 fps last 1 second.
void expectLasts(const Timing& t, double slack) {
    Opened o = open(t.file);
    const AnimationInfo* info = o.info(t.animation);
    ASSERT_NE(info, nullptr) << t.file << " " << t.animation;
    double seconds = (info->endFrame - info->startFrame) / o.timeline->getFps();
    EXPECT_GE(seconds, t.atLeast) << t.file << " " << t.animation;
    // Slack widens the upper limit only; the lower one stays strict.
    EXPECT_LE(seconds, t.atMost + slack) << t.file << " " << t.animation;
}

void expectJoins(const Joint& j) {
    Opened o = open(j.file);
    EXPECT_TRUE(joinsWithoutJump(o, j.from, j.to))
        << j.file << ": the end of " << j.from << " and the start of " << j.to;
}

void expectContractsHold(const std::vector<SceneContract>& contracts) {
    for (const SceneContract& c : contracts) {
        SceneCheck check = checkSceneContract(c);
        EXPECT_TRUE(check.ok()) << check.message();
    }
}

void expectEmitter(const ParticleSystem* system, const std::string& label, bool forever,
                   const FileLookup& files) {
    ASSERT_NE(system, nullptr) << label;
    ASSERT_TRUE(system->isLoaded()) << label;
    const ParticleConfig& c = system->getConfig();
    EXPECT_GT(c.maxParticles, 0) << label;
    // A negative duration is what marks an emitter that never ends by itself.
    EXPECT_EQ(c.duration < 0, forever) << label;
    if (!forever) {
        EXPECT_LE(c.duration, 1.0) << label;
    }
    // The variance is added to get the most opaque end a particle can have: 0.03 with a variance
    // of 0.03 gives 0.06 and fails.
    EXPECT_LT(c.endColor[3] + c.endColorVar[3], 0.05f) << label << ": particles should fade out";
    const std::string& file = system->getFilePath();
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the folder is empty and both
    // lookups below use the bare texture name.
    std::string slash = file.substr(0, file.rfind('/') + 1);
    EXPECT_TRUE(files.exists(slash + c.textureFile) || files.exists(c.textureFile))
        << label << ": " << c.textureFile;
}

int Picture::alphaAt(float x, float y) const {
    // Rows are stored from the top, so y is flipped: in a picture 10 high, y 0 reads row 9. Points
    // outside are clamped to the nearest edge pixel, which needs an image at least one pixel wide
    // and high.
    int px = std::clamp(int(x), 0, image.width - 1),
        py = std::clamp(image.height - 1 - int(y), 0, image.height - 1);
    return image.rgba[(std::size_t(py) * image.width + px) * 4 + 3];
}

Picture decodePicture(const FileLookup& files, const std::string& name) {
    Picture p;
    ResourceBytes bytes = files.readFile(name, 16u << 20);
    if (!bytes.ok) {
        p.error = name + ": " + bytes.error;
        return p;
    }
    PngDecoder png;
    p.ok = png.decode(reinterpret_cast<const uint8_t*>(bytes.bytes.data()), bytes.bytes.size(),
                      p.image, p.error);
    // The decoder puts its reason into p.error, so the picture's name can only be added
    // afterwards.
    if (!p.ok) p.error = name + ": " + p.error;
    return p;
}

}  // namespace engine::test::probe
