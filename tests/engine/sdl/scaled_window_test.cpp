// A window without a GPU draws a frame larger than the design size once at the design size
// and stretches it into the window: the frame picture takes the window's own pixel format
// and no blending, and only the bands around a letterboxed view are cleared. Blocky sampling
// makes the result exactly the design-size picture magnified, band pixels the clear colour.
// (The dummy video driver's window surface is in a format of its own, RGB888, as an X11
// window's is, unlike the offscreen targets of drawing_test.cpp.)

#include <SDL.h>

#include <memory>

#include "engine/core/sprite.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

class ScaledWindowTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    void TearDown() override {
        director.reset();
        SdlTest::TearDown();
    }

    // A scene with turned, tinted and half-transparent pictures over an opaque background.
    void buildScene() {
        Scene* scene = runScene();
        Sprite* back = Sprite::createWithTexture(solidTexture(960, 640, {253, 226, 228, 255}));
        back->setPosition({480, 320});
        scene->addChild(back);
        Sprite* quarters =
            Sprite::createWithTexture(quarterTexture(64, {255, 111, 145, 255}, {255, 199, 95, 255},
                                                     {77, 212, 172, 255}, {91, 141, 239, 255}));
        quarters->setPosition({300, 300});
        quarters->setRotation(30.f);
        quarters->setScale(2.5f);
        scene->addChild(quarters);
        Sprite* faded = Sprite::createWithTexture(solidTexture(100, 60, {179, 136, 235, 255}));
        faded->setPosition({700, 420});
        faded->setOpacity(128);
        faded->setColor({200, 255, 120});
        scene->addChild(faded);
    }
};

TEST_F(ScaledWindowTest, AWindowShowsTheDesignSizeFrameMagnifiedWithClearedBands) {
    struct Case {
        int width, height;  // the window
        int left, top;      // where the 2x view starts
        ResolutionPolicy policy;
    };
    const Case cases[] = {
        {1920, 1280, 0, 0, ResolutionPolicy::ExactFit},  // fills the window
        {2100, 1280, 90, 0, ResolutionPolicy::ShowAll},  // bands left and right
        {1920, 1400, 0, 60, ResolutionPolicy::ShowAll},  // bands above and below
    };
    const Color4B clear{20, 40, 60, 255};
    buildScene();
    SdlOffscreen design(960, 640);
    design.renderer()->setSmoothScaling(false);
    ASSERT_TRUE(design.renderFrame(director));
    const FrameImage small = design.readPixels();
    View* designView = director.getOpenGLView();

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::unique_ptr<SdlWindow> window = SdlWindow::open("scaled", c.width, c.height);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isSoftware());
        EXPECT_EQ(SDL_GetWindowPixelFormat(window->sdlWindow()), Uint32(SDL_PIXELFORMAT_RGB888));
        RefPtr<View> view = View::create("scaled", {float(c.width), float(c.height)});
        view->setDesignResolutionSize(960, 640, c.policy);
        director.setOpenGLView(view.get());
        SdlRenderer& renderer = window->renderer();
        renderer.setSmoothScaling(false);
        renderer.setClearColor(clear);
        FrameImage big;
        renderer.captureNextFrame([&big](const FrameImage& image) { big = image; });
        director.drawScene(renderer, false);
        ASSERT_EQ(big.width, c.width);
        ASSERT_EQ(big.height, c.height);
        int differing = 0, bandWrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int dx = x - c.left, dy = y - c.top;
                bool inView = dx >= 0 && dy >= 0 && dx < 1920 && dy < 1280;
                Color4B got = colorAt(big, x, y);
                if (!inView)
                    bandWrong += !near(got, clear, 0);
                else
                    differing += !near(got, colorAt(small, dx / 2, dy / 2), 0);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(bandWrong, 0);
        director.setOpenGLView(designView);
    }
}

}  // namespace
}  // namespace engine::test
