// The offscreen target: sizes it refuses, reading pixels back, PNG files and the frame reader
// for screen captures.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the test, so the checks on which files exist
// cannot see another test's output.
class OffscreenTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        dir =
            fs::path(outputDir()) / (std::string("offscreen_") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files from an earlier run would spoil those checks, so the folder is emptied before the
        // test and not after it. The results stay there to be looked at.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Lists one level only, and folders count as well as files. Directory order is unspecified, so
    // the names are sorted to make them comparable.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Fills the frame with an opaque colour and puts a scaled, turned sprite on it. One quarter of
    // the sprite is half transparent, so the picture holds blended pixels and slanted edges, not
    // just flat colour.
    void showSomething() {
        Scene* scene = runScene();
        scene->addChild(LayerColor::create({40, 90, 160, 255}));
        Sprite* s = Sprite::createWithTexture(quarterTexture(8, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                             {0, 0, 255, 255}, {255, 255, 0, 128}));
        s->setPosition(300, 200);
        s->setScale(20);
        s->setRotation(20);
        scene->addChild(s);
    }
    fs::path dir;
};

struct BadSize {
    int width, height;
};

TEST_F(OffscreenTest, RefusedSizesGiveAHarmlessTarget) {
    // Zero in either direction, a negative width and an overly large width. The constructor
    // reports each through the log, and every later call on the target fails quietly instead of
    // crashing.
    for (BadSize size : {BadSize{0, 640}, BadSize{960, 0}, BadSize{-5, 5}, BadSize{20000, 10}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // A new recorder for each size, so a message logged for an earlier size cannot satisfy the
        // check.
        LogRecorder local;
        SdlOffscreen target(size.width, size.height);
        EXPECT_FALSE(target.isValid());
        EXPECT_EQ(target.renderer(), nullptr);
        EXPECT_TRUE(local.contains(std::to_string(size.width) + "x" + std::to_string(size.height),
                                   LogLevel::Error));
        EXPECT_FALSE(target.renderFrame(director));
        EXPECT_TRUE(!target.readPixels().isValid());
        EXPECT_FALSE(target.savePng((dir / "never.png").string()));
    }
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(OffscreenTest, PngHoldsExactlyThePixelsRead) {
    showSomething();
    SdlOffscreen target(480, 320);
    target.renderFrame(director);
    FrameImage pixels = target.readPixels();
    std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(target.savePng(path));
    FrameImage loaded = readPicture(path);
    EXPECT_EQ(loaded.width, 480);
    EXPECT_EQ(loaded.height, 320);
    // Compares every byte, alpha included: PNG is lossless, so any difference would come from the
    // writing or the reading.
    EXPECT_EQ(loaded.rgba, pixels.rgba);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"frame.png"});  // no temporary left behind
}

TEST_F(OffscreenTest, FailedWriteNamesThePathAndLeavesNothing) {
    showSomething();
    SdlOffscreen target(64, 32);
    target.renderFrame(director);
    // The target path is a folder with something in it: the file cannot take its place.
    fs::create_directories(dir / "taken.png" / "inside");
    EXPECT_FALSE(target.savePng((dir / "taken.png").string()));
    EXPECT_TRUE(log.contains("taken.png", LogLevel::Error));
    // The one name listed is the folder itself. A partly written or temporary file beside it would
    // show up as a second entry.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"taken.png"});
    std::string why;
    // This overload hands the reason back to the caller in a string.
    EXPECT_FALSE(target.savePng((dir / "taken.png").string(), why));
    EXPECT_FALSE(why.empty());
    // Missing parent folders are not created; the save fails and the log gives the whole path.
    std::string nowhere = (dir / "no" / "such" / "folder" / "x.png").string();
    EXPECT_FALSE(saveScreenshot(director, nowhere, 64, 32));
    EXPECT_TRUE(log.contains(nowhere, LogLevel::Error));
}

TEST_F(OffscreenTest, FrameReaderDrawsTheCurrentFrameEachTime) {
    Scene* scene = runScene();
    LayerColor* fill = LayerColor::create({255, 0, 0, 255});
    scene->addChild(fill);
    FrameReader reader = makeOffscreenFrameReader(director, 32, 16);
    FrameImage image;
    ASSERT_TRUE(reader(image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 16);
    EXPECT_TRUE(near(colorAt(image, 10, 10), {255, 0, 0, 255}));
    // Changes the colour between two calls of the same reader. A reader that kept its first
    // picture would still return red. The second call also reuses the image that the first one
    // filled.
    fill->setColor({0, 0, 255});
    ASSERT_TRUE(reader(image));
    EXPECT_TRUE(near(colorAt(image, 10, 10), {0, 0, 255, 255}));
    // Making a reader for a refused size does not fail by itself; the failure shows when it is
    // called.
    FrameReader refused = makeOffscreenFrameReader(director, 0, 16);
    EXPECT_FALSE(refused(image));
}

TEST_F(OffscreenTest, TheGamesPictureLeavesTheShellsOverlayOut) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 255, 255}));
    // The shell's overlay (the desktop host's ad placeholder) covers the whole frame in green.
    director.setOverlayDrawer([](RenderQueue& queue) {
        // The rectangle is in design units, so it covers the frame whatever the target's size in
        // pixels, 32 by 16 here.
        queue.addColorRect({0, 0, 960, 640}, AffineTransform::identity(), {0, 255, 0, 255});
    });
    SdlOffscreen screen(32, 16);
    ASSERT_TRUE(screen.renderFrame(director));
    EXPECT_TRUE(near(colorAt(screen.readPixels(), 10, 10), {0, 255, 0, 255}))
        << "what the player shows";
    // Same director, same overlay still set: renderFrame() includes it, while the frame reader
    // must leave it out.
    FrameReader reader = makeOffscreenFrameReader(director, 32, 16);
    FrameImage image;
    ASSERT_TRUE(reader(image));
    EXPECT_TRUE(near(colorAt(image, 10, 10), {0, 0, 255, 255})) << "what the camera keeps";
    director.setOverlayDrawer(nullptr);
}

TEST_F(OffscreenTest, ScreenshotNeedsNeitherADisplayNorSdlVideo) {
    // The value is copied into a string because the pointer from getenv may not survive unsetenv.
    // The null check comes first, as a string cannot be built from a null pointer.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Checked before and after the screenshot. If video were already running, the second check
    // would prove nothing about saveScreenshot.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    showSomething();
    std::string path = (dir / "screenshot.png").string();
    EXPECT_TRUE(saveScreenshot(director, path, 240, 160));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    FrameImage loaded = readPicture(path);
    EXPECT_EQ(loaded.width, 240);
    EXPECT_EQ(loaded.height, 160);
    // The colour layer fills the frame, so no pixel is left at the clear colour.
    EXPECT_TRUE(near(colorAt(loaded, 5, 5), {40, 90, 160, 255}));
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(OffscreenTest, ScreenshotOfAnEmptyFrameIsTheClearColour) {
    std::string path = (dir / "empty.png").string();
    // No scene is started here, so there is nothing to draw over the clear colour.
    ASSERT_TRUE(saveScreenshot(director, path, 16, 8));
    FrameImage loaded = readPicture(path);
    ASSERT_TRUE(loaded.isValid());
    // All 128 pixels are compared with a tolerance of zero: the clear colour has to be exactly
    // black and fully opaque.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_TRUE(near(colorAt(loaded, x, y), {0, 0, 0, 255}, 0));
}

}  // namespace
}  // namespace engine::test
