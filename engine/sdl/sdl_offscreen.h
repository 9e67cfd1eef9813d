#pragma once
// Drawing without a window: an SdlRenderer on SDL's software renderer over a memory surface.
// Needs no display and no video subsystem, so the headless runner and the tests use it for
// screenshots and pixel checks.
//
//   SdlOffscreen target(960, 640);
//   target.renderFrame(Director::instance());     // the current frame, fade included
//   RgbaImage picture = target.readPixels();
//   target.savePng("out/frame.png");              // written to a temporary file, then renamed

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

struct SDL_Surface;

namespace engine {

class Director;
class SdlFonts;
class SdlRenderer;

/// Pixels read back from a target: RGBA, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) from the top-left corner; transparent black outside the picture.
    Color4B at(int x, int y) const;
};

/// Writes `image` as a PNG at `path`: into a temporary file next to it, renamed over `path`
/// only once complete. False (and logged, naming the path) when anything fails.
bool writePng(const RgbaImage& image, const std::string& path);

/// Reads a PNG (or any picture SDL2_image knows) into RGBA. Empty when unreadable (logged).
RgbaImage readPicture(const std::string& path);

class SdlOffscreen {
public:
    /// A target of `width` by `height` pixels. Sizes of zero, below or above 16384 give an
    /// invalid target (logged) on which every call is a harmless no-op.
    SdlOffscreen(int width, int height, std::shared_ptr<SdlFonts> fonts = nullptr);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The renderer drawing into this target (null when invalid).
    SdlRenderer* renderer() const { return renderer_.get(); }

    /// Draws `director`'s current frame (running scene and any fade). False when invalid.
    bool renderFrame(Director& director);
    /// The target's pixels as they are now.
    RgbaImage readPixels() const;
    /// Writes the target's pixels as a PNG (see writePng).
    bool savePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;  // owned; outlives the renderer drawing into it
    std::unique_ptr<SdlRenderer> renderer_;
};

/// Renders `director`'s current frame offscreen at `width` by `height` and writes it as a PNG
/// at `path`. For repeated screenshots keep an SdlOffscreen instead (textures stay uploaded).
bool saveScreenshot(Director& director, const std::string& path, int width = 960, int height = 640);

}  // namespace engine
