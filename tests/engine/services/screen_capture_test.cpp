/*
 * Checks that captureScreen saves the next finished frame as a PNG in the writable directory and
 * reports the result through a callback. The fixture runs a scene with a red left half and a blue
 * right half, installs headless services over a temporary folder, and counts callbacks through
 * record(). A test asks for a capture, steps the driver by a frame, and then looks at the
 * counters, the folder or the decoded picture. Tests that replace the keeper, the render backend
 * or the services put the earlier state back before they end.
 */
#include "engine/services/screen_capture.h"

#include <gtest/gtest.h>
#include <png.h>

#include "engine/core/layer.h"
#include "engine/core/render_queue.h"
#include "engine/headless/headless_services.h"
#include "tests/engine/services/support/temp_dir.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

// Reads a PNG file back as RGBA.
bool readPng(const std::string& path, FrameImage& image) {
    png_image png{};
    // libpng refuses the read unless the version is set before the call that begins it.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // The format has to be chosen between the two read calls: PNG_IMAGE_SIZE depends on it, and
    // the finishing call converts the pixels to it. For 960 by 640 the buffer becomes 960 * 640 *
    // 4 = 2457600 bytes.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without padding, which is the layout pixel() relies on.
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

Color4B pixel(const FrameImage& image, int x, int y) {
    // Four bytes per pixel, row by row: (100, 320) in a picture 960 wide starts at byte (320 * 960
    // + 100) * 4 = 1229200. Nothing checks the range, so x and y must lie inside the picture.
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A backend that draws nothing and counts frames, to see when the capture runs.
class CountingBackend : public RenderBackend {
  public:
    void beginFrame() override {}
    void draw(const DrawCommand&) override {}
    // Counted at the end of the frame, so a callback that sees 1 ran after the frame was
    // completely drawn.
    void endFrame() override { ++frames; }
    int frames = 0;
};

class ScreenCaptureTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Layer* layer = runSceneWithLayer();
        // Left half red, right half blue, so the picture's orientation shows.
        LayerColor* left = LayerColor::create({255, 0, 0, 255});
        left->setContentSize({480, 640});
        LayerColor* right = LayerColor::create({0, 0, 255, 255});
        right->setContentSize({480, 640});
        // Two halves of 480 side by side fill the 960 by 640 frame that the first test expects.
        right->setPosition({480, 0});
        layer->addChild(left);
        layer->addChild(right);
    }
    void TearDown() override { test::EngineTest::TearDown(); }

    test::TempDir dir;
    // Declared after dir because it takes the folder's path, and so destroyed before the folder
    // goes.
    HeadlessServices services{dir.path()};
    int calls = 0;
    bool succeeded = false;
    std::string savedPath;
    CaptureCallback record() {
        // The callback holds a pointer to the fixture, so a capture requested with it must finish
        // within the test.
        return [this](bool ok, const std::string& path) {
            ++calls;
            succeeded = ok;
            savedPath = path;
        };
    }
};

TEST_F(ScreenCaptureTest, NextFrameIsSavedAsAPngAndTheCallbackRunsOnce) {
    captureScreen(record(), "GalleryImageName.png");
    EXPECT_EQ(calls, 0) << "the capture waits for the next frame";
    driver.step();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(savedPath, dir.path() + "/GalleryImageName.png");

    FrameImage image;
    ASSERT_TRUE(readPng(savedPath, image));
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 640);
    EXPECT_EQ(pixel(image, 100, 320), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(image, 860, 320), (Color4B{0, 0, 255, 255}));

    // Further frames must not repeat the capture; the folder listing then shows that no temporary
    // file stays beside the picture.
    driver.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(test::listDirectory(dir.path()), std::vector<std::string>{"GalleryImageName.png"});
}

TEST_F(ScreenCaptureTest, TheKeeperGetsEverySavedPictureBeforeTheCallback) {
    std::vector<std::string> kept;
    int widthKept = 0;
    // The lambda refers to locals of this test, so the keeper it replaced is held in before and
    // put back below.
    CaptureKeeper before = setCaptureKeeper([&](const FrameImage& image, const std::string& path) {
        kept.push_back(path);
        widthKept = image.width;
        EXPECT_EQ(calls, 0) << "the keeper runs before the game hears of the picture";
    });
    captureScreen(record(), "GalleryImageName.png");
    driver.step();
    ASSERT_EQ(kept, std::vector<std::string>{dir.path() + "/GalleryImageName.png"});
    EXPECT_EQ(widthKept, 960);
    captureScreen(record(), "../refused.png");  // a failed capture keeps nothing
    driver.step();
    EXPECT_EQ(kept.size(), 1u);
    // The refused capture still reaches its callback, though not the keeper.
    EXPECT_EQ(calls, 2);
    setCaptureKeeper(std::move(before));
    captureScreen(record(), "GalleryImageName.png");
    driver.step();
    EXPECT_EQ(kept.size(), 1u) << "the keeper put back";
}

TEST_F(ScreenCaptureTest, WithARendererTheCaptureFollowsTheDraw) {
    CountingBackend backend;
    director.setRenderBackend(&backend);
    // Starts at -1 so that a callback that never runs cannot pass for one that ran before any
    // frame.
    int framesDrawnAtCallback = -1;
    captureScreen([&](bool, const std::string&) { framesDrawnAtCallback = backend.frames; },
                  "shot.png");
    driver.step();
    EXPECT_EQ(framesDrawnAtCallback, 1);
    // The backend is a local object, so the director must let go of it before the test returns.
    director.setRenderBackend(nullptr);
}

TEST_F(ScreenCaptureTest, NameThatIsNotAPlainFileNameFails) {
    for (const char* name : {"../escape.png", "sub/shot.png", "", ".."}) {
        // Reset for each name, so that every refused name is shown to produce exactly one
        // callback.
        calls = 0;
        captureScreen(record(), name);
        driver.step();
        EXPECT_EQ(calls, 1) << name;
        EXPECT_FALSE(succeeded) << name;
    }
    EXPECT_TRUE(test::listDirectory(dir.path()).empty());
    EXPECT_FALSE(test::fileExists(dir.path() + "/../escape.png"));
}

TEST_F(ScreenCaptureTest, WithoutAFrameReaderTheCallbackStillReportsFailure) {
    ServiceBackends bare;
    bare.writableDirectory = dir.path();
    // The bare set has a directory but nothing to read a frame with. exchange hands back the
    // fixture's services, which are reinstalled at the end.
    ServiceBackends mine = Services::exchange(std::move(bare));
    captureScreen(record(), "shot.png");
    driver.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(log.contains("no picture of the frame", LogLevel::Error));
    Services::exchange(std::move(mine));
}

}  // namespace
}  // namespace engine
