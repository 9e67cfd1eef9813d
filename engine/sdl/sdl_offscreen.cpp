#include "engine/sdl/sdl_offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine {
namespace {
constexpr int kMaxSide = 16384;
}

Color4B RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < std::size_t(width) * height * 4) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool writePng(const RgbaImage& image, const std::string& path) {
    if (path.empty()) {
        logError("writePng: no path given");
        return false;
    }
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        logError("writePng '%s': the picture is empty or its pixels do not match %dx%d", path.c_str(), image.width,
                 image.height);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("writePng '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    static std::atomic<unsigned> counter{0};
    std::string temp = path + ".tmp-" + std::to_string(long(getpid())) + "-" + std::to_string(counter++);
    int saved = IMG_SavePNG(surface, temp.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) {
        logError("writePng '%s': writing '%s' failed: %s", path.c_str(), temp.c_str(), IMG_GetError());
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        logError("writePng '%s': renaming '%s' into place failed: %s", path.c_str(), temp.c_str(),
                 std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

RgbaImage readPicture(const std::string& path) {
    RgbaImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logError("readPicture '%s': %s", path.c_str(), IMG_GetError());
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logError("readPicture '%s': %s", path.c_str(), SDL_GetError());
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[std::size_t(y) * std::size_t(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

SdlOffscreen::SdlOffscreen(int width, int height, std::shared_ptr<SdlFonts> fonts) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("SdlOffscreen: a %dx%d target is refused (each side 1 to %d pixels)", width, height, kMaxSide);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        logError("SdlOffscreen: %dx%d surface not made: %s", width, height, SDL_GetError());
        return;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface_);
    if (!software) {
        logError("SdlOffscreen: software renderer not made: %s", SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = width;
    height_ = height;
    renderer_ = std::make_unique<SdlRenderer>(software, std::move(fonts));
}

SdlOffscreen::~SdlOffscreen() {
    renderer_.reset();  // the renderer draws into the surface: it goes first
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlOffscreen::renderFrame(Director& director) {
    if (!renderer_) return false;
    director.drawScene(*renderer_);
    return true;
}

RgbaImage SdlOffscreen::readPixels() const {
    RgbaImage image;
    if (!renderer_) return image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(std::size_t(width_) * std::size_t(height_) * 4);
    if (SDL_RenderReadPixels(renderer_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             width_ * 4) != 0) {
        logError("SdlOffscreen: reading %dx%d pixels failed: %s", width_, height_, SDL_GetError());
        return {};
    }
    return image;
}

bool SdlOffscreen::savePng(const std::string& path) const {
    if (!renderer_) {
        logError("SdlOffscreen: no picture for '%s' (the target is invalid)", path.c_str());
        return false;
    }
    return writePng(readPixels(), path);
}

bool saveScreenshot(Director& director, const std::string& path, int width, int height) {
    SdlOffscreen target(width, height);
    if (!target.renderFrame(director)) {
        logError("saveScreenshot '%s': no offscreen target", path.c_str());
        return false;
    }
    return target.savePng(path);
}

}  // namespace engine
