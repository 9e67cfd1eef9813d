// Cost of drawing one frame of 300 sprites offscreen at 960x640 (SDL's software renderer on a
// memory surface): through the engine (scene visit, draw queue sorted by global z, SdlRenderer)
// against plain SDL calls drawing the same 300 textures at the same places (SDL_RenderCopy).
// BM_EngineOverPlainSdl runs both in turn in each iteration and reports their ratio. The
// "Turned" pair turns and fades every sprite (engine: triangles; plain: SDL_RenderCopyEx).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/headless_driver.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"

namespace {

using namespace engine;

// With 12 pictures for 300 sprites, each is used about 25 times, so both sides draw from shared
// textures.
constexpr int kSprites = 300;
constexpr int kTextures = 12;

// Round pictures with soft edges, like the game's buttons and tools: 48 to 92 pixels.
std::vector<uint8_t> roundPicture(int size, int seed) {
    std::vector<uint8_t> px(std::size_t(size) * std::size_t(size) * 4);
    float r = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The added 0.5 measures from the middle of the pixel, which keeps the circle centred
            // in the picture.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            uint8_t* p = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            // Seeds run from 0 to 11, so red reaches 236 at most and green goes no lower than 68;
            // neither leaves the range of a byte.
            p[0] = uint8_t(60 + seed * 16);
            p[1] = uint8_t(200 - seed * 12);
            p[2] = uint8_t(120 + (x * 4) % 100);
            // Alpha falls from 255 to 0 over the last pixel inside the radius: half a pixel inside
            // gives 127, and anything outside is clamped to 0.
            p[3] = uint8_t(std::clamp((r - d) * 255.f, 0.f, 255.f));
        }
    return px;
}

// The y coordinate counts upwards from the bottom; PlainSdl flips it for SDL.
struct Placement {
    int texture;
    int x, y;  // design position of the sprite's centre
};

// The input both sides share, so that they draw the same pixels at the same places. Entries of
// sizes and pixels belong together by texture index.
struct Fixture {
    std::vector<int> sizes;
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<Placement> placements;

    Fixture() {
        for (int t = 0; t < kTextures; ++t) {
            sizes.push_back(48 + 4 * t);
            pixels.push_back(roundPicture(sizes.back(), t));
        }
        // A fixed start value and wrapping unsigned arithmetic give the same placements in every
        // run. The low 8 bits are dropped because they repeat after short periods in this kind of
        // generator.
        unsigned state = 12345;
        auto next = [&state] {
            return state = state * 1103515245u + 12345u, (state >> 8) & 0xffff;
        };
        // Braces evaluate their elements from left to right, so texture, x and y take their draws
        // in a fixed order.
        for (int i = 0; i < kSprites; ++i)
            placements.push_back({int(next() % kTextures), int(next() % 960), int(next() % 640)});
    }
};

// Built on first use and then kept, so all benchmarks work on one set of pictures and placements.
const Fixture& fixture() {
    static Fixture f;
    return f;
}

// Degrees for the sprite at index i, the same on both sides. As 37 and 360 share no factor, the
// 300 sprites all get different angles; sprite 10 is turned by 370 - 360 = 10.
float turnOf(std::size_t i) {
    return float((i * 37) % 360);
}

// The engine side: a running scene of 300 sprites.
void buildScene(bool turned = false) {
    Director& director = Director::instance();
    // The director is shared by the benchmarks, so whatever an earlier one left is cleared first.
    director.reset();
    const Fixture& f = fixture();
    std::vector<Texture*> textures;
    for (int t = 0; t < kTextures; ++t)
        textures.push_back(Texture::createWithPixels("round", f.sizes[t], f.sizes[t], f.pixels[t]));
    Scene* scene = Scene::create();
    for (const Placement& p : f.placements) {
        Sprite* s = Sprite::createWithTexture(textures[std::size_t(p.texture)]);
        s->setPosition(float(p.x), float(p.y));
        if (turned) {
            // Before addChild the child count equals this sprite's index, so the angle matches the
            // one drawFrame uses for the same placement.
            s->setRotation(turnOf(scene->getChildrenCount()));
            s->setOpacity(200);
        }
        scene->addChild(s);
    }
    director.runWithScene(scene);
    // One step ahead of the measurement keeps the work of the scene's first frame out of the
    // timings.
    HeadlessDriver(director).step();
}

// The plain side: SDL textures of the same pixels on a renderer of its own.
struct PlainSdl {
    // Members are initialised in the order declared, and the renderer draws into the surface, so
    // the surface has to come first.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Rect> places;

    PlainSdl() {
        const Fixture& f = fixture();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int t = 0; t < kTextures; ++t) {
            SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, f.sizes[t], f.sizes[t]);
            SDL_UpdateTexture(tex, nullptr, f.pixels[t].data(), f.sizes[t] * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            textures.push_back(tex);
        }
        for (const Placement& p : f.placements) {
            int size = f.sizes[std::size_t(p.texture)];
            // Turns a centre with y upwards into a top left corner with y downwards: centre (100,
            // 200) and size 48 give the corner (76, 416).
            places.push_back({p.x - size / 2, 640 - p.y - size / 2, size, size});
        }
    }
    // Destroying a renderer also frees its textures, so they have to go first, and the surface
    // last because the renderer draws into it.
    ~PlainSdl() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void drawFrame(bool turned = false) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const Fixture& f = fixture();
        for (std::size_t i = 0; i < places.size(); ++i) {
            SDL_Texture* t = textures[std::size_t(f.placements[i].texture)];
            if (turned) {
                SDL_SetTextureAlphaMod(t, 200);
                // With no centre given, SDL turns the picture about the middle of its rectangle.
                SDL_RenderCopyEx(renderer, t, nullptr, &places[i], turnOf(i), nullptr,
                                 SDL_FLIP_NONE);
            } else {
                // The alpha setting stays on the texture until it is changed, so full opacity is
                // set here and not assumed.
                SDL_SetTextureAlphaMod(t, 255);
                SDL_RenderCopy(renderer, t, nullptr, &places[i]);
            }
        }
        SDL_RenderPresent(renderer);
    }
    // Rows are packed at 960 * 4 bytes in RGBA order, so the result can be compared byte by byte
    // with the engine's picture.
    FrameImage pixels() const {
        FrameImage image{960, 640, std::vector<uint8_t>(960 * 640 * 4)};
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), 960 * 4);
        return image;
    }
};

void BM_EngineFrame(benchmark::State& state) {
    setLogToStderr(false);
    buildScene();
    SdlOffscreen target(960, 640);
    Director& director = Director::instance();
    for (auto _ : state) director.drawScene(*target.renderer());
    state.counters["sprites"] = kSprites;
    // The renderer's count runs on over all frames, so dividing it by the iterations gives the
    // calls of one frame.
    state.counters["sdl_calls_per_frame"] =
        double(target.renderer()->stats().drawCalls) / double(state.iterations());
    director.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Surface, renderer and textures are made before the loop, so only the drawing is timed.
void BM_PlainSdlFrame(benchmark::State& state) {
    PlainSdl plain;
    for (auto _ : state) plain.drawFrame();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameTurned(benchmark::State& state) {
    setLogToStderr(false);
    buildScene(true);
    SdlOffscreen target(960, 640);
    Director& director = Director::instance();
    for (auto _ : state) director.drawScene(*target.renderer());
    state.counters["sdl_calls_per_frame"] =
        double(target.renderer()->stats().drawCalls) / double(state.iterations());
    director.reset();
}
BENCHMARK(BM_EngineFrameTurned)->Unit(benchmark::kMicrosecond);

void BM_PlainSdlFrameTurned(benchmark::State& state) {
    PlainSdl plain;
    for (auto _ : state) plain.drawFrame(true);
}
BENCHMARK(BM_PlainSdlFrameTurned)->Unit(benchmark::kMicrosecond);

// Both in turn in each iteration, so that both see the same machine state; also counts the
// pixels on which the two pictures differ (they should not).
void BM_EngineOverPlainSdl(benchmark::State& state) {
    setLogToStderr(false);
    buildScene();
    SdlOffscreen target(960, 640);
    PlainSdl plain;
    Director& director = Director::instance();

    // One frame on each side before the timed loop supplies the pictures to compare, and takes
    // first-draw costs such as texture uploads out of the measurement.
    director.drawScene(*target.renderer());
    plain.drawFrame();
    FrameImage a = target.readPixels(), b = plain.pixels();
    long differing = 0;
    // A channel may be off by up to 2 without counting, and the break counts a pixel once however
    // many channels differ. Alpha is not compared.
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k)
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > 2) {
                ++differing;
                break;
            }

    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, sdl{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        director.drawScene(*target.renderer());
        // One reading ends the engine's share and starts SDL's, so no time falls between the two.
        Clock::time_point t1 = Clock::now();
        plain.drawFrame();
        Clock::time_point t2 = Clock::now();
        engine += t1 - t0;
        sdl += t2 - t1;
    }
    double n = double(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(engine).count() / n;
    double sdlUs = std::chrono::duration<double, std::micro>(sdl).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["plain_sdl_us"] = sdlUs;
    // Taken from the totals and not averaged over single frames, so one odd frame weighs little;
    // 1.5 means the engine takes half as long again as plain SDL.
    state.counters["ratio"] = engineUs / sdlUs;
    state.counters["differing_pixels"] = double(differing);
    director.reset();
}
BENCHMARK(BM_EngineOverPlainSdl)->Unit(benchmark::kMicrosecond);

}  // namespace
