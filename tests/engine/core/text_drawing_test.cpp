// The text drawing rules both renderers follow: the pixel size a label is rasterised at, the
// cache key of a text command, and where an unmeasured picture goes in its box.

#include "engine/core/text_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

// One row of the size table. ownHeight is in design units and shownHeight in target pixels, so the
// scale under test is shownHeight / (ownHeight * pixelsPerUnit).
struct SizeCase {
    const char* what;
    float fontSize, ownHeight, shownHeight, pixelsPerUnit;
    int expected;
};

TEST(TextDrawingTest, PixelSizeIsTheShownFontSizeInSteps) {
    // NaN compares false with every number, so these rows show which fallback wins: a NaN font
    // size ends at the floor of 4, while a NaN shown height counts as a scale of 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SizeCase cases[] = {
        {"its own size on a 960 by 640 target", 24, 28.8f, 28.8f, 1, 24},
        {"its own size on a target half as large again", 24, 28.8f, 43.2f, 1.5f, 36},
        {"its own size on a target half as large", 24, 28.8f, 14.4f, 0.5f, 12},
        {"a pulse of 5 % keeps its picture", 30, 36, 37.8f, 1, 30},
        {"1.2 times takes the step of 1.5", 30, 36, 43.2f, 1, 45},
        {"1.5 times", 30, 36, 54, 1, 45},
        {"1.6 times takes the step of 2", 30, 36, 57.6f, 1, 60},
        {"three times", 30, 36, 108, 1, 90},
        {"twenty times stops at eight", 20, 24, 480, 1, 160},
        {"shown smaller keeps its own size", 40, 48, 24, 1, 40},
        {"never above 512", 100, 120, 600, 1, 512},
        {"never below 4", 3, 3.6f, 3.6f, 1, 4},
        {"an unknown own height counts as its own size", 30, 0, 999, 1, 30},
        {"a broken font size", nan, 36, 36, 1, 4},
        {"a target with no pixels", 30, 36, 36, 0, 4},
        {"a broken shown height", 30, 36, nan, 1, 30},
        {"an endless shown height", 30, 36, std::numeric_limits<float>::infinity(), 1, 30},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // For the 1.2 row: 43.2 / (36 * 1) = 1.2, raised to the step 1.5, and 30 * 1 * 1.5 = 45.
        // On the 1.5 target 43.2 / (28.8 * 1.5) = 1, so only the density enlarges 24 to 36.
        EXPECT_EQ(textPixelSize(c.fontSize, c.ownHeight, c.shownHeight, c.pixelsPerUnit),
                  c.expected);
    }
}

TEST(TextDrawingTest, ATextCommandCarriesItsBoxHeightForTheRule) {
    RenderQueue queue;
    TextStyle style;
    style.fontSize = 30;
    style.fontFile = "/fonts/Fancy.ttf";
    const AffineTransform doubled{2, 0, 0, 2, 100, 50};
    queue.addText("Hi", style, Rect(0, 0, 40, 36), doubled);
    ASSERT_EQ(queue.commands().size(), 1u);
    const DrawCommand& c = queue.commands()[0];
    // The height is kept as it was before the transform: 36, not the 72 the doubled quad covers.
    // The rule needs both to find the scale.
    EXPECT_EQ(c.boxHeight, 36.f);
    // Shown twice as large on a target of 1.5 pixels a unit: 30 * 1.5 * 2.
    const Vec2 up = (c.quad.corners[3] - c.quad.corners[0]) * 1.5f;
    // The box's side edge is 72 units, or 108 pixels, against 36 * 1.5 = 54 at its own size, which
    // gives the scale of 2.
    EXPECT_EQ(textPixelSize(c, up, 1.5f), 90);
    TextKey key = textKey(c, 90);
    EXPECT_EQ(key.text, "Hi");
    EXPECT_EQ(key.font, "/fonts/Fancy.ttf");
    EXPECT_EQ(key.pixelSize, 90);
}

TEST(TextDrawingTest, KeysAlignLeftRightOrCentre) {
    DrawCommand c;
    c.text = "x";
    // Values outside 0 to 2 fall back to 1, so a stray alignment shares the key of a centred text.
    for (auto [given, expected] : {std::pair{0, 0}, {1, 1}, {2, 2}, {-1, 1}, {3, 1}}) {
        c.style.alignment = given;
        EXPECT_EQ(textKey(c, 24).alignment, expected) << given;
    }
}

TEST(TextDrawingTest, AnUnmeasuredPictureKeepsItsProportionsInTheBox) {
    Quad box;
    box.corners[0] = {0, 0};
    box.corners[1] = {100, 0};
    box.corners[2] = {100, 20};
    box.corners[3] = {0, 20};
    struct Case {
        int alignment;
        float left, right;
    };
    // The picture is as high as the box and 20 * 2 = 40 wide, leaving 60 spare: alignment 0 puts
    // it all on the right, 1 splits it 30 and 30, 2 puts it all on the left.
    for (Case c : {Case{0, 0, 40}, Case{1, 30, 70}, Case{2, 60, 100}}) {
        SCOPED_TRACE(c.alignment);
        Quad q = fitTextInBox(box, 2.f, c.alignment);  // 40 by 20
        EXPECT_FLOAT_EQ(q.corners[0].x, c.left);
        EXPECT_FLOAT_EQ(q.corners[1].x, c.right);
        EXPECT_FLOAT_EQ(q.corners[2].x, c.right);
        EXPECT_FLOAT_EQ(q.corners[3].x, c.left);
        EXPECT_FLOAT_EQ(q.corners[0].y, 0.f);
        EXPECT_FLOAT_EQ(q.corners[3].y, 20.f);
    }
    Quad same = fitTextInBox(box, 0.f, 1);  // no picture to fit: the box
    EXPECT_EQ(same.corners[1].x, 100.f);
}

}  // namespace
}  // namespace engine::test
