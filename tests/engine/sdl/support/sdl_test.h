#pragma once
// Shared pieces of the SDL backend tests: the engine fixture with offscreen drawing, small
// RGBA textures made in memory, and a reference rasteriser that works out the colour
// each pixel should have from sprite parameters, without the engine's transforms or queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/services/frame_image.h"
#include "tests/support/engine_test.h"

namespace engine::test {

/// The engine fixture (fresh director, log recorder, leak check) with drawing helpers.
class SdlTest : public EngineTest {
  protected:
    /// A running scene (one frame stepped) to add nodes to.
    Scene* runScene();
    /// Where a test may write pictures: <build>/test-output/sdl, made on demand.
    static std::string outputDir();
    /// The director's current frame drawn offscreen at `width` by `height`, blocky sampling.
    FrameImage renderFrame(int width = 480, int height = 320);
};

/// The pixel at (x, y) from the top-left corner; transparent black outside the picture.
Color4B colorAt(const FrameImage& image, int x, int y);

/// Reads a picture file (PNG) into RGBA; an invalid image when unreadable (logged).
FrameImage readPicture(const std::string& path);

/// The pixel of `image` under design point `p` with design space stretched over the image.
Color4B pixelAt(const FrameImage& image, Vec2 p);

/// A texture of one colour.
Texture* solidTexture(int width, int height, Color4B color);
/// A square texture of `size` pixels in four quarters: top left, top right, bottom left,
/// bottom right (rows top to bottom, as textures are stored).
Texture* quarterTexture(int size, Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                        Color4B bottomRight);

/// A sprite as the reference rasteriser sees it: the parameters given to the node.
struct RefSprite {
    const Texture* texture = nullptr;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;  // degrees, clockwise
    bool flipX = false, flipY = false;
    Color3B tint;
    uint8_t opacity = 255;
};

/// The colour of design point `p` with `sprites` drawn in the given order over `clear`,
/// blended straight-alpha with nearest sampling.
Color4B referenceColorAt(const std::vector<RefSprite>& sprites, Vec2 p, Color4B clear);

/// The picture `sprites` make on a `width` by `height` target with design space 960 by 640
/// stretched over it. `stable` (optional) marks pixels whose whole neighbourhood (one pixel
/// each way) has one colour; pixels along edges, where rasterisation rules may differ by a
/// pixel, are not stable.
FrameImage referencePicture(const std::vector<RefSprite>& sprites, int width, int height,
                            Color4B clear, std::vector<bool>* stable = nullptr);

/// True when every channel of `a` and `b` differs by at most `tolerance`.
bool near(Color4B a, Color4B b, int tolerance = 3);

}  // namespace engine::test

namespace engine {
/// Printed by gtest in failure messages.
void PrintTo(const Color4B& c, std::ostream* os);
}  // namespace engine
