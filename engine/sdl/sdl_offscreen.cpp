/*
 * Draws the director's frames into a memory surface through SDL's software renderer and hands the
 * pixels out as RGBA bytes or a PNG. The constructor builds surface, SDL renderer and SdlRenderer
 * in that order; a failed step leaves renderer_ null, which the other methods test. Reading or
 * saving takes the pixels as they stand, so renderFrame comes first; readFrame does both. The free
 * functions wrap a target for one picture or for repeated reads.
 */
#include "engine/sdl/sdl_offscreen.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services/png_writer.h"

namespace engine {
namespace {
constexpr int kMaxSide = 16384;
}

SdlOffscreen::SdlOffscreen(int width, int height, std::shared_ptr<SdlFonts> fonts) {
    // Checked before SDL allocates: 16384 passes, 16385 does not. The longest row is then 65536
    // bytes, well within the int pitch used in readPixels.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("SdlOffscreen: a %dx%d target is refused (each side 1 to %d pixels)", width,
                 height, kMaxSide);
        return;
    }
    // The renderer's texture format, for which SDL's blitters have their fast routines.
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, 32, SdlRenderer::textureFormat(SdlRenderer::fastPathsByDefault()));
    if (!surface_) {
        logError("SdlOffscreen: %dx%d surface not made: %s", width, height, SDL_GetError());
        return;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface_);
    if (!software) {
        logError("SdlOffscreen: software renderer not made: %s", SDL_GetError());
        // The surface stays ours when the renderer fails, so it is freed here and the pointer
        // cleared for the destructor.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = width;
    height_ = height;
    // SdlRenderer takes over the SDL renderer and destroys it; a null fonts makes it use the
    // shared ones.
    renderer_ = std::make_unique<SdlRenderer>(software, std::move(fonts));
}

SdlOffscreen::~SdlOffscreen() {
    renderer_.reset();  // the renderer draws into the surface: it goes first
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlOffscreen::renderFrame(Director& director, bool withShellOverlay) {
    if (!renderer_) return false;
    director.drawScene(*renderer_, withShellOverlay);
    return true;
}

FrameImage SdlOffscreen::readPixels() const {
    FrameImage image;
    if (!renderer_) return image;
    image.width = width_;
    image.height = height_;
    // Rows are packed without padding: 960x640 takes 2457600 bytes at 3840 a row.
    image.rgba.resize(std::size_t(width_) * std::size_t(height_) * 4);
    if (SDL_RenderReadPixels(renderer_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                             image.rgba.data(), width_ * 4) != 0) {
        logError("SdlOffscreen: reading %dx%d pixels failed: %s", width_, height_, SDL_GetError());
        // A fresh empty image, so a failed read does not pass for a black picture.
        return {};
    }
    return image;
}

bool SdlOffscreen::savePng(const std::string& path) const {
    std::string error;
    if (!savePng(path, error)) {
        logError("SdlOffscreen: the picture '%s' was not written: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool SdlOffscreen::savePng(const std::string& path, std::string& error) const {
    if (!renderer_) {
        error = "the offscreen target is invalid";
        return false;
    }
    return writePngFile(path, readPixels(), error);
}

bool SdlOffscreen::readFrame(Director& director, FrameImage& image) {
    if (!renderFrame(director, false)) return false;
    // A failed read replaces the caller's image with an empty one; an invalid target leaves it
    // untouched.
    image = readPixels();
    return image.isValid();
}

bool saveScreenshot(Director& director, const std::string& path, int width, int height) {
    SdlOffscreen target(width, height);
    if (!target.renderFrame(director)) {
        logError("saveScreenshot '%s': no offscreen target", path.c_str());
        return false;
    }
    return target.savePng(path);
}

FrameReader makeOffscreenFrameReader(Director& director, int width, int height,
                                     std::shared_ptr<SdlFonts> fonts) {
    // Copies of the lambda share this holder and so one target; a captured unique_ptr would make
    // the lambda uncopyable. The director is held by reference and must outlive the reader.
    auto target = std::make_shared<std::unique_ptr<SdlOffscreen>>();
    return [&director, target, width, height, fonts](FrameImage& image) {
        if (!*target) *target = std::make_unique<SdlOffscreen>(width, height, fonts);
        return (*target)->readFrame(director, image);
    };
}

}  // namespace engine
