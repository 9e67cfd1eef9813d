// The offscreen render of a scene against a picture the test works out on its own: every
// pixel's colour follows from the sprites' positions, anchors, scales, rotations, flips,
// opacities and z-orders, blended by a small rasteriser of the fixture.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services/png_writer.h"
#include "support/sdl_test.h"

namespace engine::test {
namespace {

struct Placed {
    RefSprite ref;
    int localZ = 0;
    float globalZ = 0.f;
};

class ScreenshotTest : public SdlTest {
  protected:
    // Builds the sprites under the running scene in the order given and returns the order the
    // reference draws them in: by global z, then local z, then order of addition.
    std::vector<RefSprite> build(const std::vector<Placed>& placed) {
        Scene* scene = runScene();
        for (const Placed& p : placed) {
            Sprite* s = Sprite::createWithTexture(const_cast<Texture*>(p.ref.texture));
            s->setPosition(p.ref.position);
            s->setAnchorPoint(p.ref.anchor);
            s->setScale(p.ref.scaleX, p.ref.scaleY);
            s->setRotation(p.ref.rotation);
            s->setFlippedX(p.ref.flipX);
            s->setFlippedY(p.ref.flipY);
            s->setColor(p.ref.tint);
            s->setOpacity(p.ref.opacity);
            s->setGlobalZOrder(p.globalZ);
            scene->addChild(s, p.localZ);
        }
        std::vector<std::size_t> order(placed.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (placed[a].globalZ != placed[b].globalZ)
                return placed[a].globalZ < placed[b].globalZ;
            return placed[a].localZ < placed[b].localZ;
        });
        std::vector<RefSprite> sorted;
        for (std::size_t i : order) sorted.push_back(placed[i].ref);
        return sorted;
    }
};

const Color4B kRed{230, 40, 40, 255}, kGreen{40, 200, 80, 255}, kBlue{40, 80, 230, 255},
    kYellow{250, 210, 40, 255};
const Color4B kClear{0, 0, 0, 255};

TEST_F(ScreenshotTest, SceneMatchesIndependentRasterisationAtEverySize) {
    RefPtr<Texture> background = solidTexture(4, 4, {180, 200, 220, 255});
    RefPtr<Texture> quarters = quarterTexture(16, kRed, kGreen, kBlue, kYellow);
    // Half-transparent and fully transparent quarters show what lies below.
    RefPtr<Texture> seeThrough =
        quarterTexture(8, {255, 255, 255, 255}, {255, 0, 255, 128}, {0, 0, 0, 0}, kGreen);
    RefPtr<Texture> bar = solidTexture(12, 6, {220, 30, 60, 255});

    auto sprite = [](Texture* t, Vec2 pos) {
        RefSprite r;
        r.texture = t;
        r.position = pos;
        return r;
    };
    std::vector<Placed> placed;
    {  // the background, drawn first whatever comes after it
        Placed p{sprite(background.get(), {0, 0}), -10};
        p.ref.anchor = {0, 0};
        p.ref.scaleX = 240;
        p.ref.scaleY = 160;
        placed.push_back(p);
    }
    {  // the bar sits above everything by global z although it is added early
        Placed p{sprite(bar.get(), {500, 320}), 0, 3.f};
        p.ref.scaleX = p.ref.scaleY = 8;
        placed.push_back(p);
    }
    {  // bottom-left anchor
        Placed p{sprite(quarters.get(), {120, 120})};
        p.ref.anchor = {0, 0};
        p.ref.scaleX = p.ref.scaleY = 6;
        placed.push_back(p);
    }
    {  // top-right anchor, uneven scale, a little transparent
        Placed p{sprite(quarters.get(), {420, 520})};
        p.ref.anchor = {1, 1};
        p.ref.scaleX = 8;
        p.ref.scaleY = 3;
        p.ref.opacity = 200;
        placed.push_back(p);
    }
    {  // rotated, tinted, with transparent texels
        Placed p{sprite(seeThrough.get(), {480, 300})};
        p.ref.scaleX = p.ref.scaleY = 12;
        p.ref.rotation = 30;
        p.ref.tint = {255, 200, 120};
        placed.push_back(p);
    }
    {  // a quarter turn, mirrored in x, anchored on its left edge
        Placed p{sprite(quarters.get(), {700, 200})};
        p.ref.anchor = {0, 0.5f};
        p.ref.scaleX = 10;
        p.ref.scaleY = 5;
        p.ref.rotation = 90;
        p.ref.flipX = true;
        placed.push_back(p);
    }
    {  // half opacity over the first quarters, drawn late through its local z
        Placed p{sprite(quarters.get(), {200, 200}), 2};
        p.ref.scaleX = p.ref.scaleY = 4;
        p.ref.rotation = -45;
        p.ref.opacity = 128;
        placed.push_back(p);
    }
    {  // mirrored by a negative scale and flipped in y: the two cancel vertically
        Placed p{sprite(quarters.get(), {800, 480})};
        p.ref.anchor = {0.2f, 0.8f};
        p.ref.scaleX = 5;
        p.ref.scaleY = -4;
        p.ref.flipY = true;
        placed.push_back(p);
    }
    {  // upside down: an upright quad with both axes reversed
        Placed p{sprite(quarters.get(), {860, 300})};
        p.ref.scaleX = p.ref.scaleY = 5;
        p.ref.rotation = 180;
        placed.push_back(p);
    }
    {  // three quarter turns, unevenly scaled
        Placed p{sprite(quarters.get(), {120, 420})};
        p.ref.scaleX = 6;
        p.ref.scaleY = 3;
        p.ref.rotation = 270;
        placed.push_back(p);
    }
    {  // scale 0 draws nothing
        Placed p{sprite(quarters.get(), {300, 420})};
        p.ref.scaleX = 0;
        placed.push_back(p);
    }
    {  // hangs over the bottom-right corner of the screen
        Placed p{sprite(quarters.get(), {950, 10})};
        p.ref.scaleX = p.ref.scaleY = 6;
        placed.push_back(p);
    }
    std::vector<RefSprite> expectedOrder = build(placed);

    struct Target {
        int width, height;
    };
    for (Target t : {Target{240, 160}, Target{320, 160}, Target{480, 320}, Target{200, 250}}) {
        SCOPED_TRACE(testing::Message() << t.width << "x" << t.height);
        SdlOffscreen target(t.width, t.height);
        ASSERT_TRUE(target.isValid());
        target.renderer()->setSmoothScaling(false);
        ASSERT_TRUE(target.renderFrame(director));
        FrameImage actual = target.readPixels();
        std::vector<bool> stable;
        FrameImage expected = referencePicture(expectedOrder, t.width, t.height, kClear, &stable);

        std::string name =
            outputDir() + "/scene_" + std::to_string(t.width) + "x" + std::to_string(t.height);
        std::string error;
        EXPECT_TRUE(writePngFile(name + "_render.png", actual, error)) << error;
        EXPECT_TRUE(writePngFile(name + "_reference.png", expected, error)) << error;

        long compared = 0, wrong = 0;
        std::string firstWrong;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                if (!stable[std::size_t(y) * std::size_t(t.width) + std::size_t(x)]) continue;
                ++compared;
                if (near(colorAt(actual, x, y), colorAt(expected, x, y), 4)) continue;
                if (wrong++ < 5)
                    firstWrong += " (" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                                  testing::PrintToString(colorAt(actual, x, y)) + " want " +
                                  testing::PrintToString(colorAt(expected, x, y));
            }
        }
        // Most of the picture is away from edges, so most of it is compared.
        EXPECT_GT(compared, long(t.width) * t.height * 6 / 10);
        EXPECT_EQ(wrong, 0) << "pixels off:" << firstWrong << " (pictures in " << name << "_*.png)";
    }
}

}  // namespace
}  // namespace engine::test
