/*
 * Checks how a small node gets a larger area in which it answers touches. The plain rectangle rule
 * comes first: a side under the minimum grows about the box's centre and an empty box stays empty.
 * The same rule is then applied to nodes placed through a parent, to pairs of areas, and finally
 * to a menu item pressed by simulated taps. The fixture starts a scene with one layer for every
 * test, and nodes have to hang under that layer for their place on the screen to count.
 */
#include <gtest/gtest.h>

#include "engine/core/menu.h"
#include "engine/core/node.h"
#include "engine/core/touch_area.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

class TouchAreaTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runSceneWithLayer();
    }
    Layer* layer = nullptr;
};

struct GrowCase {
    const char* name;
    Rect box;
    Rect expected;
};

TEST_F(TouchAreaTest, SmallBoxesGrowAroundTheirCentreLargeOnesStayEmptyOnesAnswerNowhere) {
    // Each side is treated alone. The nail's centre is (112, 130), so 24 by 60 becomes 72 by 72
    // starting at (112 - 36, 130 - 36) = (76, 94).
    const GrowCase cases[] = {
        {"a thin nail grows both ways", Rect(100, 100, 24, 60), Rect(76, 94, 72, 72)},
        {"a wide tool keeps its width", Rect(0, 0, 150, 40), Rect(0, -16, 150, 72)},
        {"a large tile stays as it is", Rect(10, 20, 150, 150), Rect(10, 20, 150, 150)},
        {"a box of no area stays empty", Rect(50, 50, 0, 0), Rect(50, 50, 0, 0)},
    };
    for (const GrowCase& c : cases) EXPECT_EQ(grownToMinimum(c.box, 72), c.expected) << c.name;
}

TEST_F(TouchAreaTest, TheAreaIsInDesignSpaceWhateverTheParentsScaleAndPlace) {
    Node* parent = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(0.5f);
    layer->addChild(parent);
    Node* nail = Node::create();
    nail->setContentSize({24, 60});
    nail->setAnchorPoint({0.5f, 0.5f});
    nail->setPosition(100, 100);  // (250, 150) on the screen, 12 by 30 there
    parent->addChild(nail);
    // The minimum applies after the parent's scale: 12 by 30 on the screen grows to 72 by 72
    // around (250, 150), starting 36 to the left and 36 below.
    EXPECT_EQ(touchArea(nail, 72), Rect(214, 114, 72, 72));
    // The area reaches 36 from the centre, so 35 off on both axes is inside and 37 off on one is
    // outside.
    EXPECT_TRUE(touchAreaContains(nail, {250 + 35, 150 - 35}, 72));
    EXPECT_FALSE(touchAreaContains(nail, {250 + 37, 150}, 72));

    // A scale of 0 leaves a box of no area, which must not be grown to the minimum, or a hidden
    // node would take touches.
    nail->setScale(0);
    EXPECT_TRUE(touchArea(nail, 72).isEmpty()) << "a node shrunk away answers nowhere";
    EXPECT_FALSE(touchAreaContains(nail, {250, 150}, 72));
    EXPECT_TRUE(touchArea(nullptr, 72).isEmpty());
}

TEST_F(TouchAreaTest, AreasThatOnlyShareAnEdgeDoNotOverlap) {
    EXPECT_FALSE(areasOverlap(Rect(0, 0, 72, 72), Rect(72, 0, 72, 72)));
    EXPECT_TRUE(areasOverlap(Rect(0, 0, 72, 72), Rect(70, 70, 72, 72)));
    // An empty area overlaps nothing, even when it lies inside the other one.
    EXPECT_FALSE(areasOverlap(Rect(0, 0, 72, 72), Rect(10, 10, 0, 0)));
}

TEST_F(TouchAreaTest, AMenuWithAMinimumSidePressesItsSmallItemWithinThatArea) {
    int pressed = 0;
    auto* item = MenuItemImage::create("none.png", "none.png", [&](Ref*) { ++pressed; });
    item->setContentSize({40, 40});
    item->setPosition(300, 300);
    Menu* menu = Menu::create({item});
    // With the menu at the origin the item's position is also its place in the layer, so the taps
    // can be given as offsets from (300, 300).
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);

    driver.tap({300 + 30, 300});
    EXPECT_EQ(pressed, 0) << "without a minimum the item answers within its 40 units";
    menu->setMinimumTouchSide(72);
    // The same tap that missed now hits: half of 40 reaches 20 from the centre, half of 72 reaches
    // 36, and the tap is 30 away. The next one, 40 away, is outside both.
    driver.tap({300 + 30, 300});
    EXPECT_EQ(pressed, 1);
    driver.tap({300 + 40, 300});
    EXPECT_EQ(pressed, 1) << "past the area's rim";
}

}  // namespace
}  // namespace engine::test
