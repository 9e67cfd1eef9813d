/*
 * Times the engine's fast drawing path against its old one and against plain SDL calls for the
 * same frame. measureFrameCost holds one scene still, draws it on both kinds of offscreen target,
 * then hands its render queue to PlainFrame, which works out textures, rectangles and flips once
 * so that its draw is little more than SDL calls. measureDrawnPlay plays the whole game on each
 * path in turn and, on the fast run, redraws sampled frames the old way to count differing pixels.
 * The fast-path default and the texture cache's decoding mode are shared with later runs, so each
 * is put back after use.
 */
#include "bench/game/frame_cost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "activities/frame/activity_table.h"
#include "bench/game/bench_session.h"
#include "engine/assets/decode_pool.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/render_queue.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "shared/scene_factories.h"
#include "tests/game/support/rounds/whole_game.h"

namespace bench {
namespace {

using namespace engine;
using namespace salon;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 960, kHeight = 640;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy because it sorts. An even count gives the upper middle value, an empty list 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// An offscreen target on the old drawing path or the fast one.
std::unique_ptr<SdlOffscreen> makeTarget(bool fastPaths) {
    // The default is changed only around the construction, so renderers made elsewhere keep the
    // earlier setting.
    bool before = SdlRenderer::fastPathsByDefault();
    SdlRenderer::setFastPathsByDefault(fastPaths);
    auto target = std::make_unique<SdlOffscreen>(kWidth, kHeight);
    SdlRenderer::setFastPathsByDefault(before);
    return target;
}

long differingPixels(const FrameImage& a, const FrameImage& b) {
    // Images of different shape count as wholly different: a 960 x 640 first image gives 614400.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return long(a.rgba.size() / 4);
    long n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0) ++n;
    return n;
}

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}
// Within a thousandth of a whole number: 12.0004 passes, 12.01 does not.
bool integral(float v) {
    return near(v, std::round(v));
}

/// One frame as plain SDL draws it, on a software renderer over a surface of the fast
/// format: a texture per picture (ARGB8888, uploaded once), no blending for opaque pictures
/// at full opacity, and for each quad the call the engine makes for it: SDL_RenderCopyExF for
/// an upright quad over whole texels, SDL_RenderGeometry for any other, and for a colour.
class PlainFrame {
  public:
    PlainFrame(const std::vector<DrawCommand>& commands, SdlRenderer& mapping) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        std::vector<DrawCommand> sorted = commands;
        // The sort is stable, so commands with equal globalZ keep the order in which the scene
        // queued them.
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
        for (const DrawCommand& c : sorted) add(c, mapping);
        // Clearing is skipped only when the bottom item is an opaque picture over the whole
        // target, which overwrites every pixel anyway.
        clear_ = items_.empty() || !items_.front().coversTarget;
    }
    ~PlainFrame() {
        // Textures go before the renderer, because SDL_DestroyRenderer frees its remaining
        // textures and would leave these pointers dangling.
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl.texture);
        for (SDL_Texture* t : texts_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    int pictures() const { return pictures_; }

    void draw() {
        if (clear_) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        for (const Item& i : items_) {
            if (i.texture) {
                // Colour, alpha and blend mode belong to the texture, which several items may
                // share, so they are set again for each item.
                SDL_SetTextureColorMod(i.texture, i.color.r, i.color.g, i.color.b);
                SDL_SetTextureAlphaMod(i.texture, i.color.a);
                SDL_SetTextureBlendMode(i.texture,
                                        i.replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            }
            if (i.copy)
                SDL_RenderCopyExF(renderer_, i.texture, &i.src, &i.dst, 0.0, nullptr, i.flip);
            else
                SDL_RenderGeometry(renderer_, i.texture, i.vertices, 4, kIndices, 6);
        }
        SDL_RenderPresent(renderer_);
    }

  private:
    // Two triangles, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    struct Texel {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    // A quad reduced to the arguments of one SDL call: src, dst and flip count when copy is set,
    // vertices otherwise.
    struct Item {
        SDL_Texture* texture = nullptr;  // null: a colour
        bool copy = false;
        bool replaces = false;
        bool coversTarget = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Vertex vertices[4]{};
        Color4B color;
    };

    // Turns one command into an item. A picture without pixels, or a text that yields no glyphs or
    // texture, adds nothing. A plain colour keeps a null texture and therefore takes the geometry
    // branch.
    void add(const DrawCommand& c, SdlRenderer& mapping) {
        Item item;
        item.color = c.color;
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = mapping.designToPixel(c.quad.corners[i]);
        Vec2 texels[4];
        int width = 1, height = 1;
        bool opaque = false;
        if (c.kind == DrawCommand::Kind::TexturedQuad) {
            if (!c.texture || !c.texture->ensurePixels()) return;
            Texel t = upload(c.texture.get());
            item.texture = t.texture;
            opaque = t.opaque;
            width = c.texture->width();
            height = c.texture->height();
            for (int i = 0; i < 4; ++i) texels[i] = c.tex.corners[i];
            ++pictures_;
        } else if (c.kind == DrawCommand::Kind::Text) {
            // Rounded to whole pixels and kept within 1 to 512: a size of 0.3 becomes 1, and 600
            // becomes 512.
            int px = std::clamp(int(std::lround(c.style.fontSize)), 1, 512);
            SDL_Surface* glyphs =
                SdlFonts::shared()->rasterize(c.text, c.style.fontFile, px, c.style.alignment);
            if (!glyphs) return;
            item.texture = SDL_CreateTextureFromSurface(renderer_, glyphs);
            width = glyphs->w;
            height = glyphs->h;
            SDL_FreeSurface(glyphs);
            if (!item.texture) return;
            texts_.push_back(item.texture);
            float w = float(width), h = float(height);
            // Corners run bottom left, bottom right, top right, top left, while texel rows count
            // down from the top, so corner 0 gets v = h.
            texels[0] = {0, h}, texels[1] = {w, h}, texels[2] = {w, 0}, texels[3] = {0, 0};
        }
        // Full opacity is needed as well as an opaque picture, since a lower alpha has to blend
        // with what lies beneath.
        item.replaces = opaque && c.color.a == 255;
        // Edges 0-1 and 2-3 must be level and 0-3 and 1-2 vertical. Mirrored quads pass; a quarter
        // turn does not.
        bool upright = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) &&
                       near(p[1].x, p[2].x);
        float u0 = std::min(texels[0].x, texels[1].x), u1 = std::max(texels[0].x, texels[1].x);
        float v0 = std::min(texels[0].y, texels[3].y), v1 = std::max(texels[0].y, texels[3].y);
        bool whole = item.texture && integral(u0) && integral(u1) && integral(v0) && integral(v1);
        if (upright && whole) {
            item.copy = true;
            item.src = {int(std::lround(u0)), int(std::lround(v0)), int(std::lround(u1 - u0)),
                        int(std::lround(v1 - v0))};
            // The edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, 11 wide. Two
            // quads sharing an edge round it alike and leave no gap.
            float x0 = std::round(std::min(p[0].x, p[1].x)),
                  x1 = std::round(std::max(p[0].x, p[1].x));
            float y0 = std::round(std::min(p[0].y, p[3].y)),
                  y1 = std::round(std::max(p[0].y, p[3].y));
            item.dst = {x0, y0, x1 - x0, y1 - y0};
            int flip = SDL_FLIP_NONE;
            // A flip is needed only when position and texels run in opposite directions. With
            // p[0].x = 100, p[1].x = 50 and texels from 0 to 32 the picture is mirrored; if the
            // texels ran backwards too, the two would cancel out.
            if ((p[1].x < p[0].x) != (texels[1].x < texels[0].x)) flip |= SDL_FLIP_HORIZONTAL;
            if ((p[3].y < p[0].y) != (texels[3].y < texels[0].y)) flip |= SDL_FLIP_VERTICAL;
            item.flip = SDL_RendererFlip(flip);
            item.coversTarget =
                item.replaces && x0 <= 0 && y0 <= 0 && x1 >= kWidth && y1 >= kHeight;
        } else {
            // Positions stay unrounded here. SDL wants texture coordinates as fractions, so texel
            // 16 of a 64 wide picture becomes 0.25.
            for (int i = 0; i < 4; ++i) {
                item.vertices[i].position = {p[i].x, p[i].y};
                item.vertices[i].color = {c.color.r, c.color.g, c.color.b, c.color.a};
                item.vertices[i].tex_coord = {texels[i].x / float(width),
                                              texels[i].y / float(height)};
            }
        }
        items_.push_back(item);
    }

    // Keyed by the texture's address, so commands showing the same picture share one SDL texture.
    // The pixels must be present on the first call, which add ensures beforehand.
    Texel upload(Texture* texture) {
        auto it = textures_.find(texture);
        if (it != textures_.end()) return it->second;
        int w = texture->width(), h = texture->height();
        std::vector<uint8_t> argb(texture->pixels().size());
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, texture->pixels().data(), w * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
        Texel t;
        t.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t.texture, nullptr, argb.data(), w * 4);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.opaque = texture->isOpaque();
        texture->releasePixels();  // the engine's renderer had let go of them too
        textures_[texture] = t;
        return t;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<Texture*, Texel> textures_;
    std::vector<SDL_Texture*> texts_;
    std::vector<Item> items_;
    // Counts textured quads, not distinct textures: one picture drawn twice adds 2.
    int pictures_ = 0;
    bool clear_ = true;
};

// A name that matches none of the table's classes gives Cake.
Activity activityNamed(const std::string& className) {
    for (Activity a : {Activity::MakeUp, Activity::Cleaning, Activity::Level3, Activity::Cake})
        if (className == activityTable(a).className) return a;
    return Activity::Cake;
}

}  // namespace

FrameCost measureFrameCost(GameSession& game, const std::string& className, int frames) {
    FrameCost cost;
    Activity activity = activityNamed(className);
    game.leaveFor([activity] { return sceneFor(activityDestination(int(activity))); });
    game.settle(className, 2.0);
    game.driver.advance(2.0);  // its entry animations under way; from here the frame is frozen

    Director& director = game.director;
    std::unique_ptr<SdlOffscreen> fast = makeTarget(true), old = makeTarget(false);
    director.drawScene(*fast->renderer());  // pictures decoded and uploaded
    director.drawScene(*old->renderer());
    // Compared before any timing, on the same frozen frame.
    cost.differingPixels = differingPixels(fast->readPixels(), old->readPixels());

    RenderQueue queue;
    director.visitScene(queue);
    // The fast renderer serves only to map design coordinates to pixels while the items are built;
    // PlainFrame keeps no reference to it or to the queue.
    PlainFrame plain(queue.commands(), *fast->renderer());
    cost.pictures = plain.pictures();
    // One untimed draw, so plain SDL is warmed up like the two engine targets.
    plain.draw();

    std::vector<double> engineFast, engineOld, sdl;
    // Five batches share the frames: 100 gives 20 per batch, while 3 still gives 1 each, or five
    // frames in all.
    const int batch = std::max(1, frames / 5);
    // The three ways alternate within a round, so a slow spell of the machine tends to touch them
    // all. Each batch yields an average per frame, and the median of the five drops outliers.
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) director.drawScene(*fast->renderer());
        engineFast.push_back(msSince(start) / batch);
        start = Clock::now();
        for (int i = 0; i < batch; ++i) director.drawScene(*old->renderer());
        engineOld.push_back(msSince(start) / batch);
        start = Clock::now();
        for (int i = 0; i < batch; ++i) plain.draw();
        sdl.push_back(msSince(start) / batch);
    }
    cost.engineMs = median(engineFast);
    cost.oldEngineMs = median(engineOld);
    cost.plainMs = median(sdl);
    return cost;
}

DrawnPlay measureDrawnPlay(int rounds, int sampleEvery) {
    DrawnPlay play;
    TextureCache& cache = TextureCache::instance();
    // Declared outside the loop so the workers outlast each run; the cache lets go of the pool at
    // the end of every pass.
    DecodePool pool(DecodePool::defaultWorkers());
    play.workers = pool.workerCount();
    std::vector<double> oldRuns, fastRuns;
    for (int i = 0; i < rounds; ++i) {
        for (bool fast : {false, true}) {
            GameSession game;
            std::unique_ptr<SdlOffscreen> target = makeTarget(fast), other;
            // The old run, and any run without workers, leaves the cache's decoding mode alone.
            if (fast && play.workers > 0) {
                cache.setDecodeRunner(&pool);
                cache.setDecoding(TextureDecoding::Background);
            }
            game.director.setRenderBackend(target->renderer());
            // Each frame's wall time (the longest is the one a scene switch costs), and on the
            // fast run every so many frames drawn on the old path too, to compare the pictures
            // (which counts against the fast run's time).
            if (fast) other = makeTarget(false);
            long frame = 0;
            Clock::time_point began;
            // Bound to the field itself, so the maximum carries over all rounds of that path,
            // including the frames before the main menu.
            double& longest = fast ? play.fastLongestMs : play.oldLongestMs;
            int startHook =
                game.director.addFrameHook(FramePhase::Start, [&] { began = Clock::now(); });
            int endHook = game.director.addFrameHook(FramePhase::End, [&] {
                longest = std::max(longest, msSince(began));
                // On the old run other is null and the hook stops here. With sampleEvery = 10,
                // frames 10, 20 and so on are compared; it must not be 0. The frame's time is
                // already taken, so the comparison does not lengthen it.
                if (!other || ++frame % sampleEvery != 0) return;
                other->renderFrame(game.director);
                play.differingPixels += differingPixels(target->readPixels(), other->readPixels());
                ++play.comparedFrames;
            });
            game.launchToMainMenu();
            double simulatedStart = game.driver.virtualTime();
            // The clock starts at the main menu, so launching is left out of the run's seconds.
            auto start = Clock::now();
            game::test::playWholeGame(game);
            (fast ? fastRuns : oldRuns).push_back(msSince(start) / 1e3);
            play.simulated = game.driver.virtualTime() - simulatedStart;
            // The hooks capture this pass's locals by reference, so they must be gone before those
            // locals are.
            game.director.removeFrameHook(startHook);
            game.director.removeFrameHook(endHook);
            // target is declared after game and so destroyed first; the director must drop its
            // renderer before that.
            game.director.setRenderBackend(nullptr);
            // Back to lazy decoding, so the next round's old run does not inherit the background
            // mode.
            cache.setDecoding(TextureDecoding::Lazy);
            cache.setDecodeRunner(nullptr);
        }
    }
    play.oldSeconds = median(oldRuns);
    play.fastSeconds = median(fastRuns);
    return play;
}

}  // namespace bench
