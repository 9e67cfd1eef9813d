#pragma once
// Drawing without a window: an SdlRenderer on SDL's software renderer over a memory surface.
// Needs no display and no video subsystem, so the headless runner and the tests use it for
// screenshots and pixel checks.
//
//   SdlOffscreen target(960, 640);
//   target.renderFrame(Director::instance());     // the current frame, fade included
//   FrameImage picture = target.readPixels();
//   target.savePng("out/frame.png");              // written to a temporary file, then renamed
//
// For the screen capture service, makeOffscreenFrameReader gives a FrameReader that draws the
// director's current frame offscreen each time it is called.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/services/frame_image.h"

struct SDL_Surface;

namespace engine {

class Director;
class SdlFonts;
class SdlRenderer;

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

    /// Draws `director`'s current frame (running scene, any fade, and the platform shell's
    /// overlay unless `withShellOverlay` is false). False when invalid.
    bool renderFrame(Director& director, bool withShellOverlay = true);
    /// The target's pixels as they are now (an invalid image when the target is).
    FrameImage readPixels() const;
    /// Draws `director`'s current frame without the shell's overlay (the game's own picture)
    /// and reads it into `image`. False when invalid.
    bool readFrame(Director& director, FrameImage& image);
    /// Writes the target's pixels as a PNG at `path` (a temporary file beside it, renamed
    /// into place when complete). False, logged with the path and the reason, on failure.
    bool savePng(const std::string& path) const;
    /// The same, handing the reason for a failure to the caller (for example a script runner
    /// that reports it with the script's line) instead of logging it.
    bool savePng(const std::string& path, std::string& error) const;

  private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;  // owned; outlives the renderer drawing into it
    std::unique_ptr<SdlRenderer> renderer_;
};

/// Renders `director`'s current frame offscreen at `width` by `height` and writes it as a PNG
/// at `path`. For repeated screenshots keep an SdlOffscreen instead (textures stay uploaded).
bool saveScreenshot(Director& director, const std::string& path, int width = 960, int height = 640);

/// A frame reader (Services' screen capture) that draws `director`'s current frame on an
/// offscreen target of its own, made on first use and kept while the reader lives. What the
/// platform shell draws over the game (the desktop host's ad placeholders) is not in it.
FrameReader makeOffscreenFrameReader(Director& director, int width = 960, int height = 640,
                                     std::shared_ptr<SdlFonts> fonts = nullptr);

}  // namespace engine
