/*
 * Changes one node property from a start value to an end value as progress goes from 0 to 1. The
 * start value is mostly read from the node in startWithTarget, not in create, so an action built
 * early still begins from the node's state at the moment it runs. Each update computes the value
 * from start and progress alone, so frame rate adds no drift, and it overwrites whatever else
 * changed that property since the last update. Non-finite arguments are replaced in create and
 * never reach the node.
 */
#include "engine/core/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/progress_timer.h"

namespace engine {
namespace {

// Autoreleases the new action, so whoever wants to keep it must take a reference. The duration is
// not applied here; each create still has to call setDuration.
template <class T>
T* make(double) {
    T* action = new T();
    action->autorelease();
    return action;
}

// t is not limited, so progress outside 0 to 1 carries the result beyond a or b.
float lerp(float a, float b, double t) {
    return float(a + (b - a) * t);
}

bool finiteVec(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// A length is all it needs: in a Sequence it moves the start of the next step back by that many
// seconds.
DelayTime* DelayTime::create(double seconds) {
    auto* a = make<DelayTime>(seconds);
    a->setDuration(seconds);
    return a;
}

MoveTo* MoveTo::create(double seconds, const Vec2& position) {
    auto* a = make<MoveTo>(seconds);
    a->setDuration(seconds);
    if (!finiteVec(position)) logError("MoveTo: target position is not finite");
    // One bad coordinate discards both, and the move then goes to the origin.
    a->end_ = finiteVec(position) ? position : Vec2();
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}
void MoveTo::update(double t) {
    if (target_) target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveBy* MoveBy::create(double seconds, const Vec2& delta) {
    auto* a = make<MoveBy>(seconds);
    a->setDuration(seconds);
    if (!finiteVec(delta)) logError("MoveBy: offset is not finite");
    a->delta_ = finiteVec(delta) ? delta : Vec2();
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}
// From x = 10 with an offset of 40, t = 0.25 gives 20. Two moves running together on one node do
// not add up: the one updated last sets the position.
void MoveBy::update(double t) {
    if (target_)
        target_->setPosition(float(start_.x + delta_.x * t), float(start_.y + delta_.y * t));
}

ScaleTo* ScaleTo::create(double seconds, float scaleX, float scaleY) {
    auto* a = make<ScaleTo>(seconds);
    a->setDuration(seconds);
    // The axes are checked separately, so a bad value on one falls back to 1 and leaves the other
    // as given.
    a->endX_ = std::isfinite(scaleX) ? scaleX : 1.f;
    a->endY_ = std::isfinite(scaleY) ? scaleY : 1.f;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}
void ScaleTo::update(double t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(double seconds, float factorX, float factorY) {
    auto* a = make<ScaleBy>(seconds);
    a->setDuration(seconds);
    a->factorX_ = std::isfinite(factorX) ? factorX : 1.f;
    a->factorY_ = std::isfinite(factorY) ? factorY : 1.f;
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}
// Interpolates towards start times factor: scale 2 with factor 1.5 is 2.5 at t = 0.5 and 3 at the
// end. Run again, it starts from 3 and ends at 4.5.
void ScaleBy::update(double t) {
    if (target_)
        target_->setScale(lerp(startX_, startX_ * factorX_, t),
                          lerp(startY_, startY_ * factorY_, t));
}

RotateTo* RotateTo::create(double seconds, float degrees) {
    auto* a = make<RotateTo>(seconds);
    a->setDuration(seconds);
    a->end_ = std::isfinite(degrees) ? degrees : 0.f;
    return a;
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}
// Angles are plain numbers and are not wrapped: going from 350 to 10 turns back through 340
// degrees.
void RotateTo::update(double t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(double seconds, float degrees) {
    auto* a = make<RotateBy>(seconds);
    a->setDuration(seconds);
    a->delta_ = std::isfinite(degrees) ? degrees : 0.f;
    return a;
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}
// Each restart reads the angle reached so far, so a repeated RotateBy keeps turning.
void RotateBy::update(double t) {
    if (target_) target_->setRotation(float(start_ + delta_ * t));
}

FadeTo* FadeTo::create(double seconds, uint8_t opacity) {
    auto* a = make<FadeTo>(seconds);
    a->setDuration(seconds);
    a->end_ = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}
void FadeTo::update(double t) {
    if (!target_) return;
    double v = start_ + (double(end_) - double(start_)) * t;
    // Rounds and clamps before narrowing, since uint8_t would wrap: fading from 0 to 255 at t =
    // 1.1 gives 281, which would become 25 instead of 255.
    target_->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

// Only the end opacity is fixed here; create does not make the node transparent first.
FadeIn* FadeIn::create(double seconds) {
    auto* a = make<FadeIn>(seconds);
    a->setDuration(seconds);
    a->end_ = 255;
    return a;
}

FadeOut* FadeOut::create(double seconds) {
    auto* a = make<FadeOut>(seconds);
    a->setDuration(seconds);
    a->end_ = 0;
    return a;
}

ProgressTo* ProgressTo::create(double seconds, float percent) {
    auto* a = make<ProgressTo>(seconds);
    a->setDuration(seconds);
    a->end_ = std::isfinite(percent) ? percent : 0.f;
    return a;
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a node of another type the error is logged once per start and update does nothing, but
    // the action still takes its full time.
    auto* bar = dynamic_cast<ProgressTimer*>(target);
    if (!bar && target)
        logError("ProgressTo: node '%s' is not a progress node", target->getName().c_str());
    start_ = bar ? bar->getPercentage() : 0.f;
}
void ProgressTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_))
        bar->setPercentage(lerp(start_, end_, t));
}

ProgressFromTo* ProgressFromTo::create(double seconds, float fromPercent, float toPercent) {
    auto* a = make<ProgressFromTo>(seconds);
    a->setDuration(seconds);
    a->from_ = std::isfinite(fromPercent) ? fromPercent : 0.f;
    a->to_ = std::isfinite(toPercent) ? toPercent : 0.f;
    return a;
}
// The start is the given from_ and not the node's percentage, so every run covers the same span: 0
// to 100 shows 25 at t = 0.25. A node of another type is skipped without a log.
void ProgressFromTo::update(double t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(lerp(from_, to_, t));
}

}  // namespace engine
