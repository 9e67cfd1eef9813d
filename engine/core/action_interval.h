#pragma once
// Actions that change one property of a node over their duration.

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

/// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(double seconds);
    void update(double) override {}
    DelayTime* clone() const override { return create(duration_); }
};

/// Moves to an absolute position.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(double seconds, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveTo* clone() const override { return create(duration_, end_); }

  private:
    Vec2 start_, end_;
};

/// Moves by an offset from where the node is when the action starts.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(double seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveBy* clone() const override { return create(duration_, delta_); }

  private:
    Vec2 start_, delta_;
};

/// Scales to absolute x and y factors.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(double seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleTo* create(double seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }

  protected:
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ActionInterval {
  public:
    static ScaleBy* create(double seconds, float factor) { return create(seconds, factor, factor); }
    static ScaleBy* create(double seconds, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleBy* clone() const override { return create(duration_, factorX_, factorY_); }

  private:
    float startX_ = 1.f, startY_ = 1.f, factorX_ = 1.f, factorY_ = 1.f;
};

/// Rotates to an absolute angle in degrees (clockwise positive).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(double seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateTo* clone() const override { return create(duration_, end_); }

  private:
    float start_ = 0.f, end_ = 0.f;
};

/// Rotates by an angle in degrees from the angle at start.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(double seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateBy* clone() const override { return create(duration_, delta_); }

  private:
    float start_ = 0.f, delta_ = 0.f;
};

/// Changes the opacity to a value 0..255.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(double seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FadeTo* clone() const override { return create(duration_, end_); }

  protected:
    uint8_t start_ = 255, end_ = 255;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double seconds);
    FadeIn* clone() const override { return create(duration_); }
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double seconds);
    FadeOut* clone() const override { return create(duration_); }
};

/// Moves a progress node's percentage (0..100) to a value.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(double seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ProgressTo* clone() const override { return create(duration_, end_); }

  private:
    float start_ = 0.f, end_ = 0.f;
};

/// Moves a progress node's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(double seconds, float fromPercent, float toPercent);
    void update(double t) override;
    ProgressFromTo* clone() const override { return create(duration_, from_, to_); }

  private:
    float from_ = 0.f, to_ = 0.f;
};

}  // namespace engine
