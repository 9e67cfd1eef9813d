/*
 * Draws part of a sprite's picture as a bar. The setters only clamp and store; visibleFraction()
 * turns their values into a rectangle of fractions, and draw() applies it to both the texture area
 * and the bar's size, so the picture is cropped, not squeezed. The sprite is not a child and only
 * lends its texture, rectangle and colour.
 */
#include "engine/core/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/render_queue.h"
#include "engine/core/sprite.h"

namespace engine {
namespace {
float clamp01(float v) {
    // std::clamp cannot order NaN, so that is caught first; infinities give 0 too.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // Copied once; a later change of the sprite's size does not reach the bar.
    setContentSize(sprite ? sprite->getContentSize() : Size());
    return true;
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    changeRate_ = {clamp01(rate.x), clamp01(rate.y)};
}

Rect ProgressTimer::visibleFraction() const {
    float alpha = percentage_ / 100.f;
    // Along an axis that takes part the shown length is alpha; along one that does not, 1.
    float w = changeRate_.x * alpha + (1.f - changeRate_.x);
    float h = changeRate_.y * alpha + (1.f - changeRate_.y);
    // Keeps the midpoint fixed while the bar grows around it. At 25 percent in x only, w is 0.25
    // and h is 1; midpoint x 0 gives minX 0, 0.5 gives 0.375 and 1 gives 0.75.
    float minX = midpoint_.x - w * midpoint_.x;
    float minY = midpoint_.y - h * midpoint_.y;
    return {std::clamp(minX, 0.f, 1.f - w), std::clamp(minY, 0.f, 1.f - h), w, h};
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect f = visibleFraction();
    const Rect& full = sprite_->getTextureRect();
    Size size = getContentSize();
    // Texture rows run top to bottom: the fraction's bottom is the rectangle's larger y.
    Rect src(full.minX() + f.minX() * full.size.width,
             full.minY() + (1.f - f.maxY()) * full.size.height, f.size.width * full.size.width,
             f.size.height * full.size.height);
    const Color3B& c = sprite_->getColor();
    // The colour is the sprite's but the opacity is the bar's own. The last argument shifts the
    // cropped piece to its place within the full bar.
    queue.addTexture(sprite_->getTexture(), src,
                     {f.size.width * size.width, f.size.height * size.height}, toWorld,
                     {c.r, c.g, c.b, opacity}, {f.minX() * size.width, f.minY() * size.height});
}

}  // namespace engine
