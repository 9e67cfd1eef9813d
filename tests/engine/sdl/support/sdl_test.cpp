/*
 * Draws the fixture's scene offscreen, reads colours back out of pictures, makes small textures in
 * memory, and computes on the CPU what a list of sprites should look like. For the last,
 * referencePicture turns pixel centres into points of the 960 by 640 design space, and
 * referenceColorAt blends, back to front, the texels that texelUnder finds there. Pictures and
 * textures are packed RGBA bytes with rows from the top, while design space has y pointing up, so
 * y is turned over at each crossing.
 */
#include "sdl_test.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "engine/core/node.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {
// Declared in the namespace of Color4B because gtest finds PrintTo by argument-dependent lookup.
// The int casts make the channels print as numbers, not characters.
void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace engine::test {

// The step runs before the scene is returned, so nodes a caller adds are first seen by a later
// frame.
Scene* SdlTest::runScene() {
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    driver.step();
    return scene;
}

std::string SdlTest::outputDir() {
    std::string dir = std::string(SALON_BINARY_DIR) + "/test-output/sdl";
    // Succeeds quietly when the directory exists; this overload throws when it can't be made.
    std::filesystem::create_directories(dir);
    return dir;
}

FrameImage SdlTest::renderFrame(int width, int height) {
    SdlOffscreen target(width, height);
    // An empty picture reads as transparent black through colorAt, so a caller's colour checks
    // fail without an out-of-range read.
    if (!target.isValid()) return {};
    target.renderer()->setSmoothScaling(false);
    target.renderFrame(director);
    return target.readPixels();
}

Color4B colorAt(const FrameImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || !image.isValid())
        return {0, 0, 0, 0};
    // Four bytes a pixel, no padding: in a picture 480 wide, pixel (2, 1) starts at byte (480 + 2)
    // * 4 = 1928.
    const uint8_t* p =
        &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

FrameImage readPicture(const std::string& path) {
    FrameImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logError("readPicture '%s': %s", path.c_str(), IMG_GetError());
        return image;
    }
    // RGBA32 names the byte order in memory, R first on either endianness, which is the layout
    // FrameImage holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            &image.rgba[std::size_t(y) * std::size_t(rgba->w) * 4],
            static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
            std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Color4B pixelAt(const FrameImage& image, Vec2 p) {
    // On a 480 by 320 picture, design point (480, 160) gives x = 240 and y = 480 / 640 * 320 =
    // 240. The far edges, p.x = 960 and p.y = 0, land one past the last pixel and read as
    // transparent black.
    int x = int(std::floor(p.x / 960.f * float(image.width)));
    int y = int(std::floor((640.f - p.y) / 640.f * float(image.height)));
    return colorAt(image, x, y);
}

Texture* solidTexture(int width, int height, Color4B color) {
    std::vector<uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = color.r;
        px[i + 1] = color.g;
        px[i + 2] = color.b;
        px[i + 3] = color.a;
    }
    return Texture::createWithPixels("solid", width, height, std::move(px));
}

Texture* quarterTexture(int size, Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                        Color4B bottomRight) {
    std::vector<uint8_t> px(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer halves: with an odd size the right and bottom parts get the extra column and
            // row.
            bool left = x < size / 2, top = y < size / 2;
            Color4B c = top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
            uint8_t* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Texture::createWithPixels("quarters", size, size, std::move(px));
}

namespace {

// The texel of `s` under design point `p`, if the sprite covers it. Works backwards from the
// world point: undo the position, the clockwise rotation, the scale, the anchor and the flips.
bool texelUnder(const RefSprite& s, Vec2 p, Color4B* texel) {
    // A sprite scaled to nothing covers no point, and the divisions below need both scales
    // non-zero.
    if (s.scaleX == 0.f || s.scaleY == 0.f) return false;
    float w = float(s.texture->width()), h = float(s.texture->height());
    float rad = s.rotation * 3.14159265358979f / 180.f;
    float c = std::cos(rad), sn = std::sin(rad);
    // The inverse swaps the signs of the sine terms: at 90 degrees an offset of (0, -10) turns
    // back into (10, 0).
    Vec2 d = p - s.position;
    // Forward: x' = x cos + y sin, y' = -x sin + y cos (clockwise in a y-up space).
    Vec2 q(d.x * c - d.y * sn, d.x * sn + d.y * c);
    // In texels from the texture's bottom-left corner. A 16 pixel texture at (120, 120), anchor
    // (0, 0), scale 6, has local (5, 0) under point (150, 120).
    Vec2 local(q.x / s.scaleX + s.anchor.x * w, q.y / s.scaleY + s.anchor.y * h);
    if (s.flipX) local.x = w - local.x;
    if (s.flipY) local.y = h - local.y;
    if (local.x < 0 || local.y < 0 || local.x >= w || local.y >= h) return false;
    int col = std::min(int(local.x), s.texture->width() - 1);
    // At local.y = 0 the difference is h itself, one past the last row, so the clamp is needed: 16
    // becomes row 15.
    int row = std::min(int(h - local.y), s.texture->height() - 1);  // rows run top to bottom
    const uint8_t* px =
        &s.texture
             ->pixels()[(std::size_t(row) * std::size_t(s.texture->width()) + std::size_t(col)) *
                        4];
    *texel = {px[0], px[1], px[2], px[3]};
    return true;
}

}  // namespace

Color4B referenceColorAt(const std::vector<RefSprite>& sprites, Vec2 p, Color4B clear) {
    // Colours stay in 0..255 and alpha in 0..1, all as floats, so rounding happens once at the end
    // and does not build up over many sprites.
    float r = clear.r, g = clear.g, b = clear.b, a = clear.a / 255.f;
    for (const RefSprite& s : sprites) {
        Color4B t;
        if (!texelUnder(s, p, &t)) continue;
        // The tint leaves alpha alone. An opaque white texel at opacity 128 has alpha 0.502 and
        // gives 128 over black.
        float alpha = (t.a / 255.f) * (s.opacity / 255.f);
        r = t.r * (s.tint.r / 255.f) * alpha + r * (1 - alpha);
        g = t.g * (s.tint.g / 255.f) * alpha + g * (1 - alpha);
        b = t.b * (s.tint.b / 255.f) * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
    auto byte = [](float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(r), byte(g), byte(b), byte(a * 255.f)};
}

FrameImage referencePicture(const std::vector<RefSprite>& sprites, int width, int height,
                            Color4B clear, std::vector<bool>* stable) {
    FrameImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    if (stable) stable->assign(std::size_t(width) * std::size_t(height), true);
    float kx = 960.f / float(width), ky = 640.f / float(height);
    // On a 240 by 160 target both factors are 4, so the centre of pixel (0, 0) is design point (2,
    // 638).
    auto designOf = [&](float px, float py) { return Vec2(px * kx, 640.f - py * ky); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = referenceColorAt(sprites, designOf(x + 0.5f, y + 0.5f), clear);
            uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
            if (!stable) continue;
            // The offsets are the centres of the 3 by 3 block around the pixel. The comparison is
            // exact, so the smallest change of colour nearby makes the pixel unstable.
            bool same = true;
            for (float dy : {-0.5f, 0.5f, 1.5f})
                for (float dx : {-0.5f, 0.5f, 1.5f})
                    same = same && referenceColorAt(sprites, designOf(x + dx, y + dy), clear) == c;
            (*stable)[std::size_t(y) * std::size_t(width) + std::size_t(x)] = same;
        }
    }
    return image;
}

// The channels are promoted to int before subtracting, so a difference can be negative and does
// not wrap.
bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace engine::test
