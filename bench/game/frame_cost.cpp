#include "bench/game/frame_cost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "activities/frame/activity_table.h"
#include "bench/game/bench_session.h"
#include "engine/core/director.h"
#include "engine/core/render_queue.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/sdl/sdl_renderer.h"
#include "shared/scene_factories.h"

namespace bench {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 960, kHeight = 640;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The pictures of one frame as plain SDL draws them: a texture per picture, uploaded once,
/// and for each quad its place, turn, tint and opacity (SDL_RenderCopy at whole
/// pixels, or SDL_RenderCopyExF for a turned one).
class PlainFrame {
public:
    explicit PlainFrame(std::vector<DrawCommand> commands) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        std::stable_sort(commands.begin(), commands.end(),
                         [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
        for (const DrawCommand& c : commands) add(c);
    }
    ~PlainFrame() {
        for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    int pictures() const { return int(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.texture; })); }

    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Item& i : items_) {
            if (i.texture) {
                SDL_SetTextureColorMod(i.texture, i.color.r, i.color.g, i.color.b);
                SDL_SetTextureAlphaMod(i.texture, i.color.a);
                if (i.angle == 0) SDL_RenderCopy(renderer_, i.texture, &i.src, &i.pixels);
                else SDL_RenderCopyExF(renderer_, i.texture, &i.src, &i.dst, i.angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_SetRenderDrawColor(renderer_, i.color.r, i.color.g, i.color.b, i.color.a);
                SDL_RenderFillRectF(renderer_, &i.dst);
            }
        }
        SDL_RenderPresent(renderer_);
    }

private:
    struct Item {
        SDL_Texture* texture = nullptr;  // null: a filled rectangle
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_Rect pixels{};  // dst in whole pixels, for an upright picture
        double angle = 0;
        Color4B color;
    };

    void add(const DrawCommand& c) {
        const Vec2* q = c.quad.corners;
        Item item;
        item.color = c.color;
        if (c.kind == DrawCommand::Kind::ColorQuad) {
            float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
            float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
            item.dst = {x0, float(kHeight) - y1, x1 - x0, y1 - y0};
            items_.push_back(item);
            return;
        }
        if (c.kind != DrawCommand::Kind::TexturedQuad || !c.texture || !c.texture->ensurePixels()) return;
        item.texture = upload(c.texture.get());
        float w = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y), h = std::hypot(q[3].x - q[0].x, q[3].y - q[0].y);
        float cx = (q[0].x + q[2].x) / 2, cy = (q[0].y + q[2].y) / 2;
        item.dst = {cx - w / 2, float(kHeight) - cy - h / 2, w, h};
        item.angle = -std::atan2(q[1].y - q[0].y, q[1].x - q[0].x) * 180.0 / M_PI;
        if (std::fabs(item.angle) < 1e-3) item.angle = 0;
        item.pixels = {int(std::lround(item.dst.x)), int(std::lround(item.dst.y)), int(std::lround(item.dst.w)),
                       int(std::lround(item.dst.h))};
        const Vec2* t = c.tex.corners;
        float sx0 = std::min({t[0].x, t[1].x, t[2].x, t[3].x}), sx1 = std::max({t[0].x, t[1].x, t[2].x, t[3].x});
        float sy0 = std::min({t[0].y, t[1].y, t[2].y, t[3].y}), sy1 = std::max({t[0].y, t[1].y, t[2].y, t[3].y});
        item.src = {int(sx0), int(sy0), std::max(1, int(sx1 - sx0)), std::max(1, int(sy1 - sy0))};
        items_.push_back(item);
    }
    SDL_Texture* upload(Texture* texture) {
        auto it = textures_.find(texture);
        if (it != textures_.end()) return it->second;
        SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texture->width(), texture->height());
        SDL_UpdateTexture(sdl, nullptr, texture->pixels().data(), texture->width() * 4);
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        textures_[texture] = sdl;
        return sdl;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<Texture*, SDL_Texture*> textures_;
    std::vector<Item> items_;
};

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
    game.driver.advance(2.0);  // its entry animations under way

    Director& director = game.director;
    SdlOffscreen target(kWidth, kHeight);
    director.setRenderBackend(target.renderer());
    game.driver.step(10);  // pictures decoded and uploaded

    RenderQueue queue;
    director.visitScene(queue);
    PlainFrame plain(queue.commands());
    cost.pictures = plain.pictures();
    plain.draw();

    std::vector<double> engine, sdl;
    const int batch = std::max(1, frames / 5);
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        game.driver.step(batch);
        engine.push_back(msSince(start) / batch);
        start = Clock::now();
        for (int i = 0; i < batch; ++i) plain.draw();
        sdl.push_back(msSince(start) / batch);
    }
    director.setRenderBackend(nullptr);
    cost.engineMs = median(engine);
    cost.plainMs = median(sdl);
    return cost;
}

}  // namespace bench
