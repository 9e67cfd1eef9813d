// Pixel checks of the renderer: blending, tint, draw order, rotation, bars, fades and the
// mapping of design space onto targets and views of other sizes.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/progress_timer.h"
#include "engine/core/sprite.h"
#include "engine/core/view.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

using DrawingTest = SdlTest;

const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

Sprite* addSprite(Node* parent, Texture* texture, Vec2 position, int localZ = 0) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(position);
    parent->addChild(s, localZ);
    return s;
}

struct OpacityCase {
    uint8_t own, parent;
    Color4B expected;  // blue at the drawn opacity over red
};

TEST_F(DrawingTest, TranslucentSpriteBlendsWithWhatIsBelow) {
    const OpacityCase cases[] = {
        {255, 255, {0, 0, 255, 255}},   {128, 255, {127, 0, 128, 255}},
        {255, 128, {127, 0, 128, 255}},  // opacity cascades from the parent
        {128, 128, {191, 0, 64, 255}},  {0, 255, {255, 0, 0, 255}},
    };
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << int(c.own) << " parent " << int(c.parent));
        Scene* scene = runScene();
        addSprite(scene, solidTexture(100, 100, kRed), {300, 300});
        Node* holder = Node::create();
        holder->setOpacity(c.parent);
        scene->addChild(holder);
        addSprite(holder, solidTexture(100, 100, kBlue), {300, 300})->setOpacity(c.own);
        EXPECT_TRUE(near(pixelAt(renderFrame(), {300, 300}), c.expected))
            << testing::PrintToString(pixelAt(renderFrame(), {300, 300}));
        director.reset();
    }
}

TEST_F(DrawingTest, TranslucentTexelsBlendWithTheirOwnAlphaTimesOpacity) {
    Scene* scene = runScene();
    addSprite(scene, solidTexture(100, 100, kWhite), {300, 300});
    addSprite(scene, solidTexture(100, 100, {0, 0, 0, 128}), {300, 300})->setOpacity(128);
    // Black at 128/255 * 128/255 (about a quarter) over white.
    EXPECT_TRUE(near(pixelAt(renderFrame(), {300, 300}), {191, 191, 191, 255}));
}

TEST_F(DrawingTest, TintMultipliesTheTextureColour) {
    Scene* scene = runScene();
    addSprite(scene, solidTexture(40, 40, kWhite), {100, 100})->setColor({128, 255, 0});
    addSprite(scene, solidTexture(40, 40, {200, 200, 200, 255}), {300, 100})
        ->setColor({255, 128, 0});
    FrameImage frame = renderFrame();
    EXPECT_TRUE(near(pixelAt(frame, {100, 100}), {128, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(frame, {300, 100}), {200, 100, 0, 255}));
}

TEST_F(DrawingTest, GlobalZOrderDrawsOnTopWhateverTheTreeSays) {
    Scene* scene = runScene();
    // Added first, so the tree would draw it first; its global z puts it last.
    addSprite(scene, solidTexture(100, 100, kGreen), {200, 200})->setGlobalZOrder(1);
    addSprite(scene, solidTexture(100, 100, kRed), {200, 200}, 5);
    // A child lifted by its own global z draws over its parent's later sibling.
    Node* parent = Node::create();
    scene->addChild(parent, -1);
    addSprite(parent, solidTexture(100, 100, kBlue), {600, 200})->setGlobalZOrder(2);
    addSprite(scene, solidTexture(100, 100, kRed), {600, 200});
    // A negative global z goes under everything of z 0.
    addSprite(scene, solidTexture(100, 100, kRed), {600, 450});
    addSprite(scene, solidTexture(100, 100, kBlue), {600, 450})->setGlobalZOrder(-1);

    FrameImage frame = renderFrame();
    EXPECT_TRUE(near(pixelAt(frame, {200, 200}), kGreen));
    EXPECT_TRUE(near(pixelAt(frame, {600, 200}), kBlue));
    EXPECT_TRUE(near(pixelAt(frame, {600, 450}), kRed));
}

TEST_F(DrawingTest, QuarterTurnCoversTheTurnedArea) {
    Scene* scene = runScene();
    // 200 by 40, red on its left half and blue on its right, turned a quarter clockwise
    // about its centre: it stands 40 wide and 200 tall, the red half on top.
    std::vector<uint8_t> px(200 * 40 * 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            uint8_t* p = &px[std::size_t(y * 200 + x) * 4];
            p[0] = x < 100 ? 255 : 0;
            p[2] = x < 100 ? 0 : 255;
            p[3] = 255;
        }
    Sprite* s =
        addSprite(scene, Texture::createWithPixels("halves", 200, 40, std::move(px)), {480, 320});
    s->setRotation(90);
    FrameImage frame = renderFrame(960, 640);

    struct Probe {
        Vec2 at;
        Color4B expected;
    };
    const Probe probes[] = {
        {{480, 415}, kRed},   {{462, 330}, kRed},   {{497, 225}, kBlue},
        {{480, 310}, kBlue},  {{480, 425}, kBlack}, {{480, 215}, kBlack},  // beyond the ends
        {{455, 320}, kBlack}, {{505, 320}, kBlack},                        // beside it
        {{560, 320}, kBlack}, {{400, 320}, kBlack},  // where the unturned sprite would be
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixelAt(frame, p.at), p.expected))
            << "at (" << p.at.x << ", " << p.at.y
            << "): " << testing::PrintToString(pixelAt(frame, p.at));
}

TEST_F(DrawingTest, ProgressBarShowsOnlyItsFilledPart) {
    Scene* scene = runScene();
    ProgressTimer* across =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(200, 100, kGreen)));
    across->setPosition(300, 400);
    across->setPercentage(50);  // grows from the left
    scene->addChild(across);
    ProgressTimer* up =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 200, kBlue)));
    up->setPosition(700, 300);
    up->setMidpoint({0.5f, 0});
    up->setBarChangeRate({0, 1});
    up->setPercentage(25);  // the bottom quarter: y 200 to 250
    scene->addChild(up);

    FrameImage frame = renderFrame(960, 640);
    EXPECT_TRUE(near(pixelAt(frame, {210, 400}), kGreen));
    EXPECT_TRUE(near(pixelAt(frame, {290, 400}), kGreen));
    EXPECT_TRUE(near(pixelAt(frame, {310, 400}), kBlack));
    EXPECT_TRUE(near(pixelAt(frame, {700, 205}), kBlue));
    EXPECT_TRUE(near(pixelAt(frame, {700, 245}), kBlue));
    EXPECT_TRUE(near(pixelAt(frame, {700, 255}), kBlack));
}

TEST_F(DrawingTest, ColourLayerFillsTheScreenAtItsOpacity) {
    Scene* scene = runScene();
    addSprite(scene, solidTexture(960, 640, kWhite), {480, 320});
    scene->addChild(LayerColor::create({0, 0, 255, 128}));
    FrameImage frame = renderFrame();
    for (Vec2 p : {Vec2(1, 1), Vec2(480, 320), Vec2(959, 639)})
        EXPECT_TRUE(near(pixelAt(frame, p), {127, 127, 255, 255}));
}

TEST_F(DrawingTest, HiddenSubtreeIsNotDrawn) {
    Scene* scene = runScene();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    addSprite(hidden, solidTexture(100, 100, kRed), {300, 300});
    EXPECT_TRUE(near(pixelAt(renderFrame(), {300, 300}), kBlack));
}

TEST_F(DrawingTest, FadeViaBlackDarkensTheOldSceneThenBrightensTheNew) {
    Scene* first = runScene();
    first->addChild(LayerColor::create(kWhite));
    ASSERT_TRUE(near(pixelAt(renderFrame(), {480, 320}), kWhite));

    Scene* second = Scene::create();
    second->addChild(LayerColor::create(kGreen));
    director.replaceScene(second, 0.5);
    driver.step();
    ASSERT_TRUE(director.isInTransition());

    int darker = 0;
    uint8_t previous = 255;
    bool sawGreen = false;
    while (director.isInTransition()) {
        double progress = director.getTransitionProgress();
        Color4B c = pixelAt(renderFrame(), {480, 320});
        if (progress > 0.0 && progress < 0.5) {
            // The old scene under black growing to full over the first half.
            int expected = int(255.0 * (1.0 - progress * 2.0) + 0.5);
            EXPECT_NEAR(c.r, expected, 3) << "progress " << progress;
            EXPECT_EQ(c.r, c.b);
            EXPECT_LT(c.r, previous);
            previous = c.r;
            ++darker;
        } else if (progress > 0.5) {
            // The new scene under black fading away over the second half.
            int expected = int(255.0 * (progress * 2.0 - 1.0) + 0.5);
            EXPECT_EQ(c.r, 0);
            EXPECT_NEAR(c.g, expected, 3) << "progress " << progress;
            sawGreen = true;
        }
        driver.step();
    }
    EXPECT_GE(darker, 3);
    EXPECT_TRUE(sawGreen);
    EXPECT_TRUE(near(pixelAt(renderFrame(), {480, 320}), kGreen));
}

struct MappingCase {
    const char* what;
    bool useView;
    Size frame;
    ResolutionPolicy policy;
    int width, height;
};

TEST_F(DrawingTest, DesignSpaceFillsTheTargetThroughTheView) {
    // Exact fit stretches design space over the whole target whatever its shape.
    const MappingCase cases[] = {
        {"no view, half size", false, {}, ResolutionPolicy::ExactFit, 480, 320},
        {"no view, wide", false, {}, ResolutionPolicy::ExactFit, 400, 100},
        {"view frame smaller than the target",
         true,
         {480, 320},
         ResolutionPolicy::ExactFit,
         960,
         640},
        {"view frame of another shape", true, {1000, 500}, ResolutionPolicy::ExactFit, 200, 300},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.useView) {
            View* view = View::create("test", c.frame);
            view->setDesignResolutionSize(960, 640, c.policy);
            director.setOpenGLView(view);
        }
        Scene* scene = runScene();
        // Red in the bottom-left quarter of design space, blue in the top-right one.
        Sprite* bottomLeft = addSprite(scene, solidTexture(480, 320, kRed), {0, 0});
        bottomLeft->setAnchorPoint({0, 0});
        Sprite* topRight = addSprite(scene, solidTexture(480, 320, kBlue), {960, 640});
        topRight->setAnchorPoint({1, 1});
        FrameImage frame = renderFrame(c.width, c.height);
        int w = c.width, h = c.height;
        EXPECT_TRUE(near(colorAt(frame, 0, h - 1), kRed));
        EXPECT_TRUE(near(colorAt(frame, w / 2 - 1, h / 2), kRed));
        EXPECT_TRUE(near(colorAt(frame, w / 2, h / 2 - 1), kBlue));
        EXPECT_TRUE(near(colorAt(frame, w - 1, 0), kBlue));
        EXPECT_TRUE(near(colorAt(frame, 0, 0), kBlack));
        EXPECT_TRUE(near(colorAt(frame, w - 1, h - 1), kBlack));
        director.reset();
    }
}

TEST_F(DrawingTest, ShowAllViewKeepsTheBarsClear) {
    // A 960 by 480 frame shows 960 by 640 design space 720 wide, with 120-pixel bars.
    View* view = View::create("bars", {960, 480});
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    director.setOpenGLView(view);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(kRed));
    // Hangs out over the left edge of design space, where the bar is.
    addSprite(scene, solidTexture(200, 200, kBlue), {0, 320});

    SdlOffscreen target(480, 240);  // half the frame: bars of 60 pixels
    target.renderer()->setClearColor({10, 20, 30, 255});
    target.renderFrame(director);
    FrameImage frame = target.readPixels();
    const Color4B bar{10, 20, 30, 255};
    EXPECT_TRUE(near(colorAt(frame, 30, 120), bar));
    EXPECT_TRUE(near(colorAt(frame, 59, 120), bar));
    EXPECT_TRUE(near(colorAt(frame, 61, 120), kBlue));
    EXPECT_TRUE(near(colorAt(frame, 240, 120), kRed));
    EXPECT_TRUE(near(colorAt(frame, 419, 10), kRed));
    EXPECT_TRUE(near(colorAt(frame, 421, 10), bar));
    EXPECT_TRUE(near(colorAt(frame, 470, 230), bar));
}

TEST_F(DrawingTest, SmoothScalingBlendsNeighbouringTexels) {
    Scene* scene = runScene();
    const uint8_t halves[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    Sprite* s = addSprite(scene, Texture::createWithPixels("halves", 2, 1, {halves, halves + 8}),
                          {480, 320});
    s->setScale(200, 100);  // x 280 to 680; the texel centres fall at 380 and 580
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "blocky");
        SdlOffscreen target(960, 640);
        target.renderer()->setSmoothScaling(smooth);
        target.renderFrame(director);
        FrameImage frame = target.readPixels();
        int mixed = 0;
        for (int x = 280; x < 680; ++x) {
            Color4B c = colorAt(frame, x, 320);
            if (c.r > 40 && c.b > 40) ++mixed;
        }
        EXPECT_TRUE(near(colorAt(frame, 300, 320), kRed))
            << testing::PrintToString(colorAt(frame, 300, 320));
        EXPECT_TRUE(near(colorAt(frame, 660, 320), kBlue))
            << testing::PrintToString(colorAt(frame, 660, 320));
        if (smooth)
            EXPECT_GT(mixed, 50);
        else
            EXPECT_EQ(mixed, 0);
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Turned, tinted, half-transparent and text-free pictures over an opaque background.
void addPicturesToScale(Scene* scene) {
    Sprite* back = Sprite::createWithTexture(solidTexture(960, 640, {253, 226, 228, 255}));
    back->setPosition({480, 320});
    scene->addChild(back);
    Sprite* quarters = Sprite::createWithTexture(quarterTexture(
        64, {255, 111, 145, 255}, {255, 199, 95, 255}, {77, 212, 172, 255}, {91, 141, 239, 255}));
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

TEST_F(SdlTest, ScaledOnceAFrameIsTheDesignSizeDrawingMagnified) {
    // Drawn at 1920 by 1280 in one scaled copy with blocky sampling, every 2x2 block is the
    // design-size picture's pixel; at the design size itself scale-once draws directly.
    addPicturesToScale(runScene());

    SdlOffscreen design(960, 640), large(1920, 1280);
    design.renderer()->setSmoothScaling(false);
    large.renderer()->setSmoothScaling(false);
    large.renderer()->setScaleOnce(true);
    design.renderer()->setScaleOnce(true);
    ASSERT_TRUE(design.renderFrame(director));
    ASSERT_TRUE(large.renderFrame(director));
    FrameImage small = design.readPixels(), big = large.readPixels();
    int differing = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (!near(colorAt(big, 2 * x + dx, 2 * y + dy), colorAt(small, x, y), 0))
                        ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(large.renderer()->stats().drawCalls,
              design.renderer()->stats().drawCalls + 1);  // the copy
}

// A window without a GPU draws a frame larger than the design size once at the design size
// and stretches it into the window: the frame picture takes the window's own pixel format
// and no blending, and only the bands around a letterboxed view are cleared. Blocky sampling
// makes the result exactly the design-size picture magnified, band pixels the clear colour.
// (The dummy video driver's window surface is RGB888, as an X11 window's is, unlike the
// offscreen targets above.)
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
    addPicturesToScale(runScene());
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
