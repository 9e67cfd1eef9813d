#pragma once
// Easing wrappers: run an inner action with its progress bent by an easing curve.
//
//   node->runAction(EaseCubicInOut::create(ScaleTo::create(0.2, 0.8)));

#include "engine/core/action.h"
#include "engine/core/easing.h"

namespace engine {

/// Runs `inner` over the same duration with progress passed through `easing`.
class EaseAction : public ActionInterval {
  public:
    static EaseAction* create(FiniteTimeAction* inner, Easing easing);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    EaseAction* clone() const override;
    Easing getEasing() const { return easing_; }

  protected:
    RefPtr<FiniteTimeAction> inner_;
    Easing easing_ = Easing::Linear;
};

/// Cubic ease in and out.
struct EaseCubicInOut {
    static EaseAction* create(FiniteTimeAction* inner) {
        return EaseAction::create(inner, Easing::CubicInOut);
    }
};

/// Exponential ease in and out.
struct EaseExponentialInOut {
    static EaseAction* create(FiniteTimeAction* inner) {
        return EaseAction::create(inner, Easing::ExponentialInOut);
    }
};

/// Bouncing ease in and out.
struct EaseBounceInOut {
    static EaseAction* create(FiniteTimeAction* inner) {
        return EaseAction::create(inner, Easing::BounceInOut);
    }
};

}  // namespace engine
