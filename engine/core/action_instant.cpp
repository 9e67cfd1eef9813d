/*
 * Makes one change to the target node, or one function call, in update; the base step calls that
 * once per start, and without a target nothing happens.
 */
#include "engine/core/action_instant.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->autorelease();
    if (!fn) logError("CallFunc: null callback; the step will do nothing");
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    // Cleared on each start, so a repeated action calls its function in each round.
    called_ = false;
}

void CallFunc::update(double) {
    if (called_ || !target_) return;
    // Set before the call, so an update made from inside the callback cannot call it again.
    called_ = true;
    if (fn_) {
        auto fn = fn_;  // the call may destroy this action
        fn();
    }
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}
void Show::update(double) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}
void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->autorelease();
    a->position_ = position;
    return a;
}
void Place::update(double) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}
void RemoveSelf::update(double) {
    // No member is used after the removal, which may let go of this action.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
