// Text with SDL2_ttf: labels measured with the real font while fonts are open, drawn into
// their boxes in their colour, aligned, faded without re-rasterising, and a clean fallback
// when a font is missing.

#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/label.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

// Tests that need a real font; on a machine without one they are skipped, not failed.
class TextTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so the base
        // fixture has to be set up first.
        if (SdlFonts::findDefaultFont().empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    }
};

// Pixels where red text was drawn over black: their bounding rectangle in pixels.
struct Ink {
    // The bounds start inside out so that the first inked pixel sets all four. With no ink,
    // width() and height() are hugely negative, so a test checks count before it trusts an upper
    // limit on them.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0, brightest = 0;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Scans rows fromY up to but not including toY; a negative toY means down to the bottom. Rows
// outside the picture read as transparent black and add no ink.
Ink inkOf(const FrameImage& image, int fromY = 0, int toY = -1) {
    Ink ink;
    if (toY < 0) toY = image.height;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < image.width; ++x) {
            Color4B c = colorAt(image, x, y);
            // Taken before the filter below, so that text faded to 40, too dark to count as ink,
            // still reports its brightness.
            ink.brightest = std::max(ink.brightest, int(c.r));
            // Drops the faint edges of the glyphs and anything with a clear share of green, such
            // as white.
            if (c.r < 96 || c.g > 40) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ++ink.count;
        }
    return ink;
}

// A label's bounding box in pixels of a 960 by 640 target (rows from the top).
struct PixelBox {
    float minX, minY, maxX, maxY;
};
// Turns the y-up box over: design y from 460 to 540 becomes rows 100 to 180. The result matches
// pixels only on a 960 by 640 target, where one design unit is one pixel.
PixelBox pixelBox(const Node* n) {
    Rect b = n->getBoundingBox();
    return {b.minX(), 640.f - b.maxY(), b.maxX(), 640.f - b.minY()};
}

// Label::measure has no fonts argument, so the test watches its answers change as the fonts come
// and go: estimate, real glyph sizes, then the same estimate again.
TEST_F(TextTest, OpenFontsMeasureLabelsByTheirGlyphs) {
    TextStyle style;
    style.fontSize = 30;
    Size estimatedW = Label::measure("WWWW", style);
    EXPECT_EQ(estimatedW, Label::measure("iiii", style));  // the estimate counts characters
    {
        // The inner block bounds the life of this pointer, so the fonts can be released before the
        // last check.
        std::shared_ptr<SdlFonts> fonts = SdlFonts::shared();
        ASSERT_TRUE(fonts->hasDefaultFont());
        Size w = Label::measure("WWWW", style), i = Label::measure("iiii", style);
        EXPECT_GT(w.width, 2.f * i.width);
        EXPECT_EQ(w.height, i.height);
        // Also applies to the line-height check below, while w keeps the size at 30 for comparison
        // with the label. The style goes back to 30 after the block, or the estimates would not be
        // comparable.
        style.fontSize = 60;
        EXPECT_NEAR(Label::measure("WWWW", style).width, 2.f * w.width,
                    0.03f * 2.f * w.width);  // hinting
        EXPECT_GT(Label::measure("W\nW", style).height, 1.8f * Label::measure("W", style).height);
        Label* label = Label::create("WWWW", 30);
        EXPECT_EQ(label->getContentSize(), w);
    }
    style.fontSize = 30;
    EXPECT_EQ(Label::measure("WWWW", style), estimatedW);  // the measurer went with the fonts
}

// One way of showing the same label; `what` names it in failure messages.
struct LabelPose {
    const char* what;
    float scale, rotation;
};

// Checks both directions: ink may not leave the label's bounding box by more than a pixel, and it
// must cover most of it, so text drawn too small fails as well.
TEST_F(TextTest, LabelIsDrawnInsideItsBoxAndFillsIt) {
    SdlOffscreen target(960, 640);  // opens the fonts before the label is measured
    for (LabelPose pose :
         {LabelPose{"plain", 1, 0}, LabelPose{"doubled", 2, 0}, LabelPose{"standing", 1, 90}}) {
        SCOPED_TRACE(pose.what);
        Scene* scene = runScene();
        Label* label = Label::create("Hello", 48);
        label->setTextColor({255, 0, 0, 255});
        label->setPosition(480, 320);
        label->setScale(pose.scale);
        label->setRotation(pose.rotation);
        scene->addChild(label);
        target.renderFrame(director);
        Ink ink = inkOf(target.readPixels());
        PixelBox box = pixelBox(label);
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.minX, box.minX - 1);
        EXPECT_LE(ink.maxX, box.maxX + 1);
        EXPECT_GE(ink.minY, box.minY - 1);
        EXPECT_LE(ink.maxY, box.maxY + 1);
        float boxW = box.maxX - box.minX, boxH = box.maxY - box.minY;
        // Comparing long side with long side lets one pair of limits serve the upright and the
        // standing label. A label turned the wrong way would pass these limits, which is why the
        // orientations are compared as well.
        float along = std::max(boxW, boxH), across = std::min(boxW, boxH);
        float inkAlong = float(std::max(ink.width(), ink.height())),
              inkAcross = float(std::min(ink.width(), ink.height()));
        EXPECT_GT(inkAlong, 0.8f * along);
        EXPECT_GT(inkAcross, 0.5f * across);
        EXPECT_EQ(boxW > boxH, ink.width() > ink.height());
        // Each pose starts from a reset director; the label is not used after this.
        director.reset();
    }
}

// Opacity should be applied when the picture is drawn, not baked into it: four frames at four
// opacities may cost one rasterisation.
TEST_F(TextTest, FadingLabelReusesOnePicture) {
    SdlOffscreen target(480, 320);
    Scene* scene = runScene();
    Label* label = Label::create("Well done!", 40);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(480, 320);
    scene->addChild(label);
    // One above the largest channel value, so the first pass, at 255, satisfies the falling order
    // too.
    int previous = 256;
    for (uint8_t opacity : {255, 200, 120, 40}) {
        label->setOpacity(opacity);
        target.renderFrame(director);
        int brightest = inkOf(target.readPixels()).brightest;
        // Full red over black leaves the opacity itself in the red channel: 255 * 200 / 255 = 200.
        EXPECT_NEAR(brightest, opacity, 4);
        EXPECT_LT(brightest, previous);
        previous = brightest;
    }
    EXPECT_EQ(target.renderer()->stats().textRasterizations, 1u);
    EXPECT_EQ(target.renderer()->cachedTextCount(), 1u);
}

// Text is rasterised for steps of its shown size, a compromise between sharp glyphs and a new
// picture for each frame of an animation.
TEST_F(TextTest, ScaledLabelIsRasterisedAtItsShownSize) {
    SdlOffscreen target(960, 640);
    Scene* scene = runScene();
    Label* label = Label::create("Big", 30);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(480, 320);
    scene->addChild(label);
    // A pulse in size takes the picture from a few size steps: 1 (for 1 and 1.05), then 1.5.
    for (float scale : {1.f, 1.05f, 1.2f, 1.4f, 1.f}) {
        label->setScale(scale);
        target.renderFrame(director);
    }
    // Five frames, two pictures: 1.2 and 1.4 share the larger step, and the return to 1 finds the
    // first picture still cached.
    EXPECT_EQ(target.renderer()->stats().textRasterizations, 2u);
    // Three times as large, the glyphs keep sharp edges: most inked pixels are full red,
    // where a stretched small picture would be mostly soft ramps.
    label->setScale(3);
    target.renderFrame(director);
    FrameImage frame = target.readPixels();
    // Counted here and not with inkOf, whose threshold would leave out the soft pixels this ratio
    // is meant to expose. Each comparison adds 0 or 1.
    int inked = 0, full = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Color4B c = colorAt(frame, x, y);
            inked += c.r > 0;
            full += c.r > 240;
        }
    ASSERT_GT(inked, 0);
    EXPECT_GT(double(full) / inked, 0.7) << full << " of " << inked;
}

// The expected centres show the meaning of the numbers: 0 is left, 1 centre, 2 right.
struct AlignCase {
    int alignment;
    float expectedShortLineCentre;  // as a fraction of the box width
};

// The line of Ws sets the width of the box, so the position of the short line above it depends on
// the alignment alone.
TEST_F(TextTest, AlignmentPlacesTheShorterLine) {
    SdlOffscreen target(960, 640);
    for (AlignCase c : {AlignCase{0, 0.1f}, AlignCase{1, 0.5f}, AlignCase{2, 0.9f}}) {
        SCOPED_TRACE(c.alignment);
        Scene* scene = runScene();
        Label* label = Label::create("ab\nWWWWWWWWWW", 40);
        label->setTextColor({255, 0, 0, 255});
        label->setAlignment(c.alignment);
        label->setPosition(480, 320);
        scene->addChild(label);
        target.renderFrame(director);
        PixelBox box = pixelBox(label);
        // Scanning stops at the middle of the box, which keeps the long second line out of the
        // measurement.
        int middle = int((box.minY + box.maxY) / 2);
        Ink shortLine = inkOf(target.readPixels(), int(box.minY), middle);
        ASSERT_GT(shortLine.count, 0);
        // For a box from 280 to 680 and ink from 290 to 330 this is (310 - 280) / 400 = 0.075,
        // within the tolerance of the left-aligned 0.1.
        float centre = ((shortLine.minX + shortLine.maxX) / 2.f - box.minX) / (box.maxX - box.minX);
        EXPECT_NEAR(centre, c.expectedShortLineCentre, 0.08f);
        director.reset();
    }
}

// A picture no longer drawn must leave the cache, while one in use must stay however many frames
// pass.
TEST_F(TextTest, UnusedTextPicturesAreLetGo) {
    SdlOffscreen target(240, 160);
    Scene* scene = runScene();
    Label* kept = Label::create("kept", 30);
    kept->setPosition(200, 200);
    scene->addChild(kept);
    Label* gone = Label::create("gone", 30);
    gone->setPosition(600, 200);
    scene->addChild(gone);
    target.renderFrame(director);
    EXPECT_EQ(target.renderer()->cachedTextCount(), 2u);
    gone->removeFromParent();
    for (int frame = 0; frame < 240; ++frame) target.renderFrame(director);
    EXPECT_EQ(target.renderer()->cachedTextCount(), 1u);
    // Still the two from the first frame: the kept label was not dropped and rasterised again
    // along the way.
    EXPECT_EQ(target.renderer()->stats().textRasterizations, 2u);
}

// Two labels over two frames ask for the missing file repeatedly, yet the log may name it once.
TEST_F(TextTest, UnknownFontFileFallsBackToTheDefaultOnce) {
    SdlOffscreen target(960, 640);
    Scene* scene = runScene();
    const std::string missing = "/nonexistent/fonts/Fancy-fallback.ttf";
    for (float x : {300.f, 700.f}) {
        Label* label = Label::createWithFont("Hi", missing, 40);
        label->setTextColor({255, 0, 0, 255});
        label->setPosition(x, 320);
        scene->addChild(label);
    }
    target.renderFrame(director);
    target.renderFrame(director);
    // Ink proves that the fallback font drew the labels, so a silent failure to draw can't pass.
    EXPECT_GT(inkOf(target.readPixels()).count, 0);
    int mentions = 0;
    // Adds one for each log line that contains the path, whatever its level.
    for (const std::string& line : log.lines) mentions += line.find(missing) != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// Fonts without a usable default must leave measuring as it was and let a frame finish: the label
// is skipped and counted, not drawn.
TEST_F(TextTest, MissingDefaultFontDrawsNoTextAndKeepsTheEstimate) {
    TextStyle style;
    style.fontSize = 30;
    // Taken before the fonts exist, so the later comparisons show that creating them changed
    // nothing.
    Size estimated = Label::measure("WWWW", style);
    auto fonts = std::make_shared<SdlFonts>("/nonexistent/fonts/Default-missing.ttf");
    EXPECT_FALSE(fonts->hasDefaultFont());
    EXPECT_TRUE(log.contains("Default-missing.ttf", LogLevel::Warning));
    EXPECT_EQ(Label::measure("WWWW", style), estimated);
    EXPECT_EQ(fonts->measure("WWWW", style), estimated);

    // Handing over the fontless object makes the target draw with it. The label is the one thing
    // in the scene, hence the single skipped command below.
    SdlOffscreen target(480, 320, fonts);
    Scene* scene = runScene();
    Label* label = Label::create("no font", 30);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(480, 320);
    scene->addChild(label);
    target.renderFrame(director);
    EXPECT_EQ(inkOf(target.readPixels()).count, 0);
    EXPECT_EQ(target.renderer()->stats().skippedCommands, 1u);
}

// The estimate gives WWWW and iiii equal boxes. Text stretched to fill its box would make them
// equally wide, so the difference in ink width shows that the glyphs keep their proportions.
TEST_F(TextTest, EstimatedBoxesShowUndistortedText) {
    // Fonts that draw but leave labels their estimated boxes, as a headless run keeps them.
    auto fonts = std::make_shared<SdlFonts>(SdlFonts::findDefaultFont(), false);
    ASSERT_TRUE(fonts->hasDefaultFont());
    EXPECT_FALSE(SdlFonts::isLabelMeasurerInstalled());
    SdlOffscreen target(960, 640, fonts);
    Scene* scene = runScene();
    Label* wide = Label::create("WWWW", 40);
    Label* narrow = Label::create("iiii", 40);
    ASSERT_EQ(wide->getContentSize(), narrow->getContentSize());  // the estimate counts letters
    Label* left = Label::create("ab\ncd", 40);
    left->setAlignment(0);
    // Far enough apart in height that the rows of one label hold no ink of another, which inkIn
    // relies on because it scans whole rows.
    const Vec2 places[] = {{480, 500}, {480, 320}, {480, 140}};
    Label* labels[] = {wide, narrow, left};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setTextColor({255, 0, 0, 255});
        labels[i]->setPosition(places[i]);
        scene->addChild(labels[i]);
    }
    target.renderFrame(director);
    FrameImage frame = target.readPixels();
    auto inkIn = [&](Label* l) {
        PixelBox box = pixelBox(l);
        // toY is exclusive and the cast cuts off the fraction, so one is added to include the last
        // row the box touches.
        return inkOf(frame, int(box.minY), int(box.maxY) + 1);
    };
    Ink w = inkIn(wide), n = inkIn(narrow), a = inkIn(left);
    ASSERT_GT(n.count, 0);
    EXPECT_GT(w.width(), 3 * n.width());
    // Both as tall as their (equal) boxes allow: the glyphs' heights match the font's.
    EXPECT_NEAR(w.height(), n.height(), 4);
    EXPECT_LE(float(w.height()), pixelBox(wide).maxY - pixelBox(wide).minY + 1);
    // Centred text centres on the box; left-aligned text starts at its left edge.
    EXPECT_NEAR((n.minX + n.maxX) / 2.f, 480.f, 3.f);
    EXPECT_NEAR(float(a.minX), pixelBox(left).minX, 4.f);
}

// The two labels share text, size, colour and box, so a cache that ignored the font file would
// show one label's picture for both.
TEST_F(TextTest, EachFontFileHasAPictureOfItsOwn) {
    const std::string builtIn = SdlFonts::findDefaultFont();
    // Keeps the directory with its slash. Without a slash, rfind gives npos, which plus one wraps
    // to 0 and leaves the bare file name.
    const std::string mono = builtIn.substr(0, builtIn.rfind('/') + 1) + "DejaVuSansMono.ttf";
    if (!std::ifstream(mono).good()) GTEST_SKIP() << "no DejaVu Sans Mono beside " << builtIn;
    // Estimated boxes: the same box for both, so only the font tells them apart.
    auto fonts = std::make_shared<SdlFonts>(builtIn, false);
    SdlOffscreen target(960, 640, fonts);
    Scene* scene = runScene();
    Label* plain = Label::create("iiiiiiii", 40);
    Label* fixed = Label::createWithFont("iiiiiiii", mono, 40);
    plain->setPosition(480, 450);
    fixed->setPosition(480, 190);
    for (Label* l : {plain, fixed}) {
        l->setTextColor({255, 0, 0, 255});
        scene->addChild(l);
    }
    target.renderFrame(director);
    // The second frame should find both pictures cached, so the count of rasterisations stays at
    // two.
    target.renderFrame(director);
    EXPECT_EQ(target.renderer()->stats().textRasterizations, 2u);
    EXPECT_EQ(target.renderer()->cachedTextCount(), 2u);
    FrameImage frame = target.readPixels();
    // Design heights 450 and 190 are rows 190 and 450, so row 320 parts the labels. If the lower
    // one drew nothing, its negative width would fail the comparison below.
    Ink top = inkOf(frame, 0, 320), bottom = inkOf(frame, 320, 640);
    ASSERT_GT(top.count, 0);
    EXPECT_GT(bottom.width(), top.width() * 3 / 2);  // a monospaced i is as wide as a W
}

// The variable wins when it names a readable file; a missing file or an empty value gives the
// built-in choice.
TEST_F(TextTest, EnvironmentNamesTheDefaultFontWhenReadable) {
    const char* old = std::getenv("SALON_FONT");
    // Copied into a string at once, because the pointer getenv returns may not survive the setenv
    // and unsetenv calls below. Afterwards old serves only as a null test.
    std::string saved = old ? old : "";
    // The built-in font has to be looked up with the variable unset, or a value from the caller's
    // environment would become the expected result.
    unsetenv("SALON_FONT");
    std::string builtIn = SdlFonts::findDefaultFont();
    // Any other readable file will do: fonts-dejavu-core ships a serif next to the sans.
    std::string serif = builtIn.substr(0, builtIn.rfind('/') + 1) + "DejaVuSerif.ttf";
    struct Case {
        std::string env, expected;
    };
    const Case cases[] = {
        {serif, std::ifstream(serif).good() ? serif : builtIn},
        {"/nonexistent/fonts/Env-missing.ttf", builtIn},
        {"", builtIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        setenv("SALON_FONT", c.env.c_str(), 1);
        // EXPECT, not ASSERT: a mismatch must not leave the test before the environment is
        // restored.
        EXPECT_EQ(SdlFonts::findDefaultFont(), c.expected);
    }
    // Keeps a variable that was unset apart from one that was set but empty; later tests in the
    // process see what they would have seen before.
    if (old)
        setenv("SALON_FONT", saved.c_str(), 1);
    else
        unsetenv("SALON_FONT");
}

}  // namespace
}  // namespace engine::test
