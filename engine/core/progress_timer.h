#pragma once
// A bar that shows part of a sprite's picture: `percentage` 0..100 of it, growing from the
// `midpoint` along the axes given by `barChangeRate` ((1, 0) grows in x only).

#include "engine/core/node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
  public:
    /// A bar over `sprite` (retained; may be null for an empty bar).
    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);
    using Node::init;

    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    /// Where the bar grows from, in fractions of the picture (0..1 each).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// How much each axis takes part (0..1 each).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return changeRate_; }
    Sprite* getSprite() const { return sprite_.get(); }
    /// The shown part of the picture in fractions (origin bottom left).
    Rect visibleFraction() const;

    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "bar"; }

  public:
    ProgressTimer() = default;

  protected:
  private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.f, 0.5f};
    Vec2 changeRate_{1.f, 0.f};
};

}  // namespace engine
