// SDL textures kept with engine textures: uploaded once per renderer, dropped with either
// the texture or the renderer, whichever goes first, without touching freed memory (the
// sanitizer build checks that part).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/render_queue.h"
#include "engine/core/sprite.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

using TextureLifetimeTest = SdlTest;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

Sprite* showAt(Scene* scene, Texture* texture, Vec2 position) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(position);
    scene->addChild(s);
    return s;
}

// Two sprites over three frames draw the texture six times, yet the count must stay at one upload.
TEST_F(TextureLifetimeTest, UploadsOncePerRendererAndReusesIt) {
    Scene* scene = runScene();
    Texture* shared = solidTexture(20, 20, kRed);
    showAt(scene, shared, {100, 100});
    showAt(scene, shared, {300, 100});
    SdlOffscreen target(480, 320);
    for (int frame = 0; frame < 3; ++frame) {
        target.renderFrame(director);
        driver.step();
    }
    EXPECT_EQ(target.renderer()->stats().textureUploads, 1u);
    EXPECT_TRUE(near(pixelAt(target.readPixels(), {300, 100}), kRed));
}

TEST_F(TextureLifetimeTest, UploadedAheadOnlyWhenReadyAndThenDrawnWithoutUploadingAgain) {
    // A decoded picture goes up ahead and its first draw uploads nothing more; one still
    // waiting for its decode is not waited for (it goes up when drawn).
    Scene* scene = runScene();
    Texture* ready = solidTexture(20, 20, kRed);
    showAt(scene, ready, {100, 100});
    struct LaterRunner : DecodeRunner {
        std::vector<std::shared_ptr<DecodeJob>> jobs;
        void submit(std::shared_ptr<DecodeJob> job) override { jobs.push_back(std::move(job)); }
    } later;  // holds the decode: it has not finished
    RefPtr<Texture> waiting(
        Texture::createLazy("waiting.png", 8, 8, [](std::vector<uint8_t>& rgba, std::string&) {
            rgba.assign(8 * 8 * 4, 255);
            return true;
        }));
    ASSERT_TRUE(waiting->startDecoding(later));
    SdlOffscreen target(480, 320);
    SdlRenderer& renderer = *target.renderer();
    EXPECT_TRUE(renderer.uploadAhead(ready));
    EXPECT_FALSE(renderer.uploadAhead(ready));  // once
    EXPECT_FALSE(renderer.uploadAhead(waiting.get()));
    EXPECT_EQ(renderer.stats().textureUploads, 1u);
    target.renderFrame(director);
    EXPECT_EQ(renderer.stats().textureUploads, 1u);
    EXPECT_TRUE(near(pixelAt(target.readPixels(), {100, 100}), kRed));
    ASSERT_EQ(later.jobs.size(), 1u);
    later.jobs[0]->runIfUnclaimed();  // the decode finishes: now it may go up ahead
    EXPECT_TRUE(renderer.uploadAhead(waiting.get()));
    EXPECT_EQ(renderer.stats().textureUploads, 2u);
}

TEST_F(TextureLifetimeTest, TextureOutlivingItsRendererUploadsAgainForTheNext) {
    Scene* scene = runScene();
    // The test holds its own reference so that it can decide when the texture dies, after the
    // first renderer has gone.
    RefPtr<Texture> texture = solidTexture(20, 20, kBlue);
    showAt(scene, texture.get(), {100, 100});
    {
        SdlOffscreen first(480, 320);
        first.renderFrame(director);
        EXPECT_EQ(first.renderer()->stats().textureUploads, 1u);
    }
    ASSERT_NE(texture->backendData(), nullptr);  // still holds the dead renderer's entry
    SdlOffscreen second(480, 320);
    second.renderFrame(director);
    // Each renderer counts its own uploads. A 1 here shows that the second one did not mistake the
    // entry left by the first for its own.
    EXPECT_EQ(second.renderer()->stats().textureUploads, 1u);
    EXPECT_TRUE(near(pixelAt(second.readPixels(), {100, 100}), kBlue));
    // The texture dies while the second renderer lives: its SDL texture goes with it.
    scene->removeAllChildren();
    // The sprite's reference went with removeAllChildren and this drops the test's own. With
    // either left, the texture would outlive the check.
    texture.reset();
    driver.step();
    second.renderFrame(director);
    EXPECT_TRUE(near(pixelAt(second.readPixels(), {100, 100}), kBlack));
}

TEST_F(TextureLifetimeTest, TwoLiveRenderersKeepTheirOwnCopies) {
    Scene* scene = runScene();
    showAt(scene, solidTexture(20, 20, kRed), {100, 100});
    SdlOffscreen window(480, 320), screenshot(240, 160);
    // The renderers take turns on purpose: if the texture had room for one renderer's copy, each
    // turn would push out the other's and the counts would reach 3.
    for (int frame = 0; frame < 3; ++frame) {
        window.renderFrame(director);
        screenshot.renderFrame(director);
    }
    EXPECT_EQ(window.renderer()->stats().textureUploads, 1u);
    EXPECT_EQ(screenshot.renderer()->stats().textureUploads, 1u);
    EXPECT_TRUE(near(pixelAt(window.readPixels(), {100, 100}), kRed));
    EXPECT_TRUE(near(pixelAt(screenshot.readPixels(), {100, 100}), kRed));
}

TEST_F(TextureLifetimeTest, TextureDyingInTheMiddleOfAFrameIsDrawnFirst) {
    SdlOffscreen target(480, 320);
    SdlRenderer& r = *target.renderer();
    long refsBefore = Ref::liveCount();
    {
        // The only reference is the command's: once it goes, so does the texture, while its
        // quad (turned, so that it is batched rather than copied) still waits in the batch.
        DrawCommand c;
        RenderQueue queue;
        AffineTransform turned{0.8f, 0.6f, -0.6f, 0.8f, 100, 100};
        queue.addTexture(solidTexture(20, 20, kRed), Rect(0, 0, 20, 20), {100, 100}, turned,
                         {255, 255, 255, 255}, {-50, -50});
        c = queue.commands().front();
        queue.clear();
        AutoreleasePool::instance().drain();
        r.beginFrame();
        r.draw(c);
    }
    EXPECT_EQ(Ref::liveCount(), refsBefore);
    DrawCommand after;
    after.kind = DrawCommand::Kind::ColorQuad;
    after.quad = {{{400, 400}, {500, 400}, {500, 500}, {400, 500}}};
    after.color = kBlue;
    r.draw(after);
    r.endFrame();
    FrameImage frame = target.readPixels();
    EXPECT_TRUE(near(pixelAt(frame, {100, 100}), kRed));
    EXPECT_TRUE(near(pixelAt(frame, {450, 450}), kBlue));
}

TEST_F(TextureLifetimeTest, TextureWithoutPixelsIsSkippedAndNamed) {
    Scene* scene = runScene();
    Texture* broken = Texture::createLazy(
        "pictures/broken.png", 20, 20, [](std::vector<uint8_t>&, std::string&) { return false; });
    showAt(scene, broken, {100, 100});
    showAt(scene, solidTexture(20, 20, kRed), {300, 100});
    SdlOffscreen target(480, 320);
    target.renderFrame(director);
    target.renderFrame(director);
    FrameImage frame = target.readPixels();
    EXPECT_TRUE(near(pixelAt(frame, {100, 100}), kBlack));
    EXPECT_TRUE(near(pixelAt(frame, {300, 100}), kRed));
    EXPECT_EQ(target.renderer()->stats().skippedCommands, 2u);
    EXPECT_TRUE(log.contains("pictures/broken.png", LogLevel::Warning));
}

TEST_F(TextureLifetimeTest, RendererWithoutAnSdlRendererDrawsNothingAndSaysSo) {
    SdlRenderer nothing(nullptr);
    EXPECT_FALSE(nothing.isValid());
    EXPECT_TRUE(log.contains("no SDL renderer", LogLevel::Error));
    Scene* scene = runScene();
    showAt(scene, solidTexture(20, 20, kRed), {100, 100});
    // The scene holds a sprite with good pixels, so zero uploads comes from the missing SDL
    // renderer and not from an empty scene.
    director.drawScene(nothing);
    EXPECT_EQ(nothing.outputWidth(), 0);
    EXPECT_EQ(nothing.stats().textureUploads, 0u);
}

}  // namespace
}  // namespace engine::test
