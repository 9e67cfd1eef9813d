// The renderer's drawing fast paths (ARGB8888 textures, opaque pictures without blending, no
// clear under a full-screen opaque picture) against the old drawing, each picture held once
// (the SDL texture is its copy where it can be decoded again), and the choice of renderer.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 200, 0, 255};
const Color4B kHalfBlue{0, 0, 255, 128};
const Color4B kBlack{0, 0, 0, 255};

// Shared setup for comparing the two ways of drawing. A test fills a scene through show(), then
// renders it into one or more targets from target(), each of which keeps the mode it was built
// with. Textures from reloadable() report every repeated decode through one shared counter, so a
// test can tell an upload from memory from one that needed a fresh decode.
class FastPathsTest : public SdlTest {
  protected:
    void TearDown() override {
        // The default is static and outlives the fixture, so the value read when the fixture was
        // constructed goes back for later tests.
        SdlRenderer::setFastPathsByDefault(fastBefore_);
        SdlTest::TearDown();
    }
    /// An offscreen target drawing with or without the fast paths.
    std::unique_ptr<SdlOffscreen> target(bool fast, int width = 480, int height = 320) {
        // The default matters only while the target is being constructed, so it is switched just
        // around that. A fast and an old target can then exist side by side and draw the same
        // scene.
        SdlRenderer::setFastPathsByDefault(fast);
        auto t = std::make_unique<SdlOffscreen>(width, height);
        SdlRenderer::setFastPathsByDefault(fastBefore_);
        return t;
    }
    Sprite* show(Scene* scene, Texture* texture, Vec2 at, float scale = 1.f, float turn = 0.f,
                 uint8_t opacity = 255, Color3B tint = {255, 255, 255}) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(at);
        s->setScale(scale);
        s->setRotation(turn);
        s->setOpacity(opacity);
        s->setColor(tint);
        scene->addChild(s);
        return s;
    }
    /// A picture of `w` by `h` with a gradient, all opaque unless `alpha` says otherwise.
    static std::vector<uint8_t> gradient(int w, int h, uint8_t alpha = 255) {
        std::vector<uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                // The largest index maps to 255: for a width of 64, x = 63 gives 63 * 255 / 63 =
                // 255. The max keeps a picture one pixel wide or high from dividing by zero.
                p[0] = uint8_t(x * 255 / std::max(1, w - 1));
                p[1] = uint8_t(y * 255 / std::max(1, h - 1));
                // Blue changes by one from each pixel to the next, wrapping after 255, so a
                // picture shifted by a single pixel does not compare equal.
                p[2] = uint8_t((x + y) % 256);
                p[3] = alpha;
            }
        return px;
    }
    /// A texture that can decode its pixels again, counting the decodes.
    Texture* reloadable(const std::string& path, int w, int h, uint8_t alpha = 255) {
        // The loader captures its own shared pointer, so the counter stays alive for as long as
        // the texture keeps the loader.
        auto decodes = decodes_;
        // The first pixels are handed over directly and are not counted; only a call of the loader
        // raises the counter.
        return Texture::createWithPixels(
            path, w, h, gradient(w, h, alpha),
            [w, h, alpha, decodes](std::vector<uint8_t>& rgba, std::string&) {
                ++*decodes;
                rgba = gradient(w, h, alpha);
                return true;
            });
    }
    std::shared_ptr<int> decodes_ = std::make_shared<int>(0);
    bool fastBefore_ = SdlRenderer::fastPathsByDefault();
};

// Counts pixels in which any of the four channels differs, with no tolerance. Buffers of unequal
// size give -1, which fails a comparison with 0 as surely as a real difference.
long differing(const FrameImage& a, const FrameImage& b) {
    if (a.rgba.size() != b.rgba.size()) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        if (!std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) ++n;
    return n;
}

// One scene of every kind of picture the fast paths treat differently, drawn both ways.
TEST_F(FastPathsTest, FastAndOldDrawingGiveTheSamePicture) {
    struct Case {
        const char* name;
        bool background;        // a full-screen opaque picture first
        float backgroundScale;  // 1: exactly the screen
    };
    // At scale 0.9 the 960 by 640 background covers 864 by 576 and leaves a border of 48 and 32
    // units, so the clear is still needed there.
    for (const Case& c :
         {Case{"no background", false, 1.f}, Case{"full-screen opaque background", true, 1.f},
          Case{"background smaller than the screen", true, 0.9f}}) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        if (c.background) show(scene, reloadable("bg", 960, 640), {480, 320}, c.backgroundScale);
        show(scene, reloadable("opaque", 64, 48), {150, 150});                // replaces
        show(scene, reloadable("faded", 64, 48), {300, 150}, 1.f, 0.f, 140);  // blends
        show(scene, reloadable("tinted", 64, 48), {450, 150}, 1.5f, 0.f, 255, {255, 120, 60});
        show(scene, reloadable("turned", 64, 48), {600, 300}, 1.2f, 30.f);  // triangles
        show(scene, reloadable("translucent", 64, 48, 128), {750, 300});    // blends
        // This square spans y 150 to 190 while the opaque picture ends at 174, so it blends both
        // with that picture and with whatever lies beneath it.
        show(scene, solidTexture(40, 40, kHalfBlue), {160, 170});           // over the opaque
        auto fast = target(true), old = target(false);
        fast->renderFrame(director);
        old->renderFrame(director);
        FrameImage a = fast->readPixels(), b = old->readPixels();
        // Two empty frames would compare as equal, so the picture has to be valid before the
        // difference means anything.
        ASSERT_TRUE(a.isValid());
        EXPECT_EQ(differing(a, b), 0);
        const SdlRenderer::Stats& s = fast->renderer()->stats();
        EXPECT_EQ(s.clearsSkipped, c.background && c.backgroundScale == 1.f ? 1u : 0u);
        // A lower bound, so other pictures may take the opaque path too. A tint changes colour but
        // not alpha, which is why the tinted picture counts.
        EXPECT_GE(s.opaqueDraws,
                  c.background ? 3u : 2u);  // the opaque, the tinted (and the background)
        EXPECT_EQ(old->renderer()->stats().opaqueDraws, 0u);
        EXPECT_EQ(old->renderer()->stats().clearsSkipped, 0u);
        EXPECT_TRUE(fast->renderer()->fastPaths());
        EXPECT_FALSE(old->renderer()->fastPaths());
        if (!c.background) {
            // Checked only without a background, because even the one at 0.9 reaches x 912 and y
            // 608 and would cover this point.
            EXPECT_TRUE(near(pixelAt(a, {900, 600}), kBlack));  // cleared
        }
        scene->removeAllChildren();
    }
}

TEST_F(FastPathsTest, ClearSkippedUnderAFullScreenPictureStillClearsTheFrameAfter) {
    // Frame 1 is covered by an opaque picture; frame 2 shows a smaller one and must show the
    // clear colour around it, not what frame 1 left.
    Scene* scene = runScene();
    Sprite* bg = show(scene, reloadable("bg", 960, 640), {480, 320});
    auto fast = target(true);
    fast->renderFrame(director);
    EXPECT_EQ(fast->renderer()->stats().clearsSkipped, 1u);
    bg->setScale(0.5f);
    fast->renderFrame(director);
    // The counter adds up over frames, so staying at 1 shows that this frame did clear.
    EXPECT_EQ(fast->renderer()->stats().clearsSkipped, 1u);
    // At half scale the picture spans x 240 to 720 and y 160 to 480, which leaves this corner to
    // the clear colour.
    EXPECT_TRUE(near(pixelAt(fast->readPixels(), {20, 20}), kBlack));
    // A faded full-screen picture lets what is below show: the clear happens.
    bg->setScale(1.f);
    bg->setOpacity(200);
    fast->renderFrame(director);
    EXPECT_EQ(fast->renderer()->stats().clearsSkipped, 1u);
    auto old = target(false);
    old->renderFrame(director);
    EXPECT_EQ(differing(fast->readPixels(), old->readPixels()), 0);
}

TEST_F(FastPathsTest, OpaquePicturesAreKnownAtDecode) {
    Texture* opaque = reloadable("o", 4, 4);
    // An alpha of 254, one short of full, is enough to make a picture not opaque.
    Texture* soft = reloadable("s", 4, 4, 254);
    Texture* lazy = Texture::createLazy("l", 2, 1, [](std::vector<uint8_t>& rgba, std::string&) {
        rgba = {1, 2, 3, 255, 4, 5, 6, 255};
        return true;
    });
    // No sprite uses these textures, so these references hold them for the length of the test.
    RefPtr<Texture> keep[] = {opaque, soft, lazy};
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(soft->isOpaque());
    EXPECT_FALSE(lazy->isOpaque());  // not known before its pixels are
    ASSERT_TRUE(lazy->ensurePixels());
    EXPECT_TRUE(lazy->isOpaque());
    // An empty buffer does not count as opaque.
    EXPECT_FALSE(Texture::allOpaque({}));
}

TEST_F(FastPathsTest, AnUploadedPictureIsHeldOnceAndDecodedAgainWhenTheRendererLosesIt) {
    Scene* scene = runScene();
    Texture* again = reloadable("again", 64, 48);
    Texture* only = solidTexture(20, 20, kRed);  // its pixels are its only copy
    show(scene, again, {150, 150});
    show(scene, only, {300, 150});
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast paths" : "old drawing");
        *decodes_ = 0;
        auto t = target(fast);
        t->renderFrame(director);
        FrameImage first = t->readPixels();
        EXPECT_EQ(t->renderer()->stats().textureUploads, 2u);
        EXPECT_EQ(again->byteSize(), 0u);  // the SDL texture holds it
        EXPECT_FALSE(again->hasPixels());
        // Without a loader the pixels cannot be made again, so all 1600 bytes stay in memory after
        // the upload.
        EXPECT_EQ(only->byteSize(), 20u * 20u * 4u);
        t->renderFrame(director);
        EXPECT_EQ(t->renderer()->stats().textureUploads, 2u);
        // In the first round the upload used the pixels given at creation, so nothing was decoded.
        EXPECT_EQ(*decodes_, fast ? 0 : 1);  // the old target's upload decoded it again

        t->renderer()->texturesLost();
        t->renderFrame(director);
        // Both pictures are uploaded again after the loss, but only the reloadable one needs a
        // decode; the other comes from its kept pixels.
        EXPECT_EQ(t->renderer()->stats().textureUploads, 4u);
        EXPECT_EQ(*decodes_, fast ? 1 : 2);
        EXPECT_EQ(again->byteSize(), 0u);
        EXPECT_EQ(differing(first, t->readPixels()), 0);
    }
}

TEST_F(FastPathsTest, APictureThatCannotBeDecodedAgainAfterALossIsSkippedAndNamed) {
    Scene* scene = runScene();
    // The loader shares this flag, so decoding can be made to fail after the first frame has been
    // drawn.
    auto fail = std::make_shared<bool>(false);
    Texture* t =
        Texture::createWithPixels("misc/gone.png", 8, 8, gradient(8, 8),
                                  [fail](std::vector<uint8_t>& rgba, std::string& error) {
                                      if (*fail) {
                                          error = "picture 'misc/gone.png': the file went away";
                                          return false;
                                      }
                                      rgba = gradient(8, 8);
                                      return true;
                                  });
    show(scene, t, {100, 100});
    auto fast = target(true);
    fast->renderFrame(director);
    *fail = true;
    fast->renderer()->texturesLost();
    fast->renderFrame(director);
    // Only this picture's command is dropped, and the frame is still finished.
    EXPECT_EQ(fast->renderer()->stats().skippedCommands, 1u);
    EXPECT_TRUE(log.contains("the file went away", LogLevel::Error));
    EXPECT_TRUE(log.contains("misc/gone.png", LogLevel::Warning));
    // The clear colour shows where the picture was, not its image from the frame before.
    EXPECT_TRUE(near(pixelAt(fast->readPixels(), {100, 100}), kBlack));
}

TEST_F(FastPathsTest, RendererChoiceTakesSoftwareWhereOpenGlIsEmulated) {
    struct Case {
        const char* glRenderer;
        bool emulated;
    };
    // A hardware driver's name can also contain "LLVM", so that word alone must not count as
    // emulation. An empty name counts as not emulated.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa swrast", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}}) {
        EXPECT_EQ(isEmulatedGl(c.glRenderer), c.emulated) << c.glRenderer;
    }
    // SDL's own software renderer is kept and named.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(software, nullptr);
    // The answer must be the same for both values of the flag.
    for (bool named : {false, true}) {
        RendererChoice choice = chooseRenderer(software, named);
        EXPECT_TRUE(choice.software);
        EXPECT_FALSE(choice.replace);
        EXPECT_NE(choice.reason.find("software renderer"), std::string::npos) << choice.reason;
    }
    // The renderer draws into the surface, so it is destroyed before the surface is freed.
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine::test
