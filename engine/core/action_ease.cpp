/*
 * Runs an inner action over the same duration, passing each progress value through an easing curve
 * on its way to the inner update.
 */
#include "engine/core/action_ease.h"

#include "engine/core/log.h"

namespace engine {

EaseAction* EaseAction::create(FiniteTimeAction* inner, Easing easing) {
    auto* a = new EaseAction();
    a->autorelease();
    if (!inner) logError("EaseAction: null inner action");
    a->inner_ = inner;
    a->easing_ = easing;
    a->setDuration(inner ? inner->getDuration() : 0.0);
    return a;
}

EaseAction* EaseAction::clone() const {
    return create(inner_ ? inner_->clone() : nullptr, easing_);
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(double t) {
    // The inner action gets update and not step, so only the outer clock decides when it ends.
    if (inner_ && target_) inner_->update(ease(easing_, t));
}

}  // namespace engine
