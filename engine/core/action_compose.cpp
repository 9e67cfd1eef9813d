/*
 * Combines finite actions under one parent. Sequence, Spawn and Repeat turn their progress t back
 * into seconds and drive their children through update, not step; RepeatForever has no end, so it
 * counts seconds in its own step. A child is started, updated up to 1.0 and then stopped, and a
 * repeated child is started again for the next round. A child's update may run a callback that
 * stops the container, so the update and step loops hold a reference to the container and check
 * target_ before going on.
 */
#include "engine/core/action_compose.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& in,
                                              const char* what) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : in) {
        if (!a) {
            logError("%s: null step skipped", what);
            continue;
        }
        out.emplace_back(a);
    }
    return out;
}

// The returned raw pointers carry no ownership; the create call that receives them takes its
// references through collect.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& in) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : in) out.push_back(a->clone());
    return out;
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    auto* s = new Sequence();
    s->autorelease();
    s->steps_ = collect(steps, "Sequence");
    double total = 0.0;
    for (const auto& step : s->steps_) {
        // Durations 3.0, 0 and 0.5 give starts 0, 3.0 and 3.0 and a total of 3.5.
        s->starts_.push_back(total);
        total += step->getDuration();
    }
    s->setDuration(total);
    return s;
}

Sequence* Sequence::clone() const {
    return create(clones(steps_));
}

// No step is started here. Each one starts when its time comes, so a MoveTo in the middle reads
// the position that the steps before it left.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the running step needs a stop: earlier ones were stopped on finishing and later ones
    // have not been started.
    if (currentStarted_ && current_ < steps_.size()) steps_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(double t) {
    if (!target_ || steps_.empty()) return;
    RefPtr<Sequence> keep(this);  // a step's callback may stop and drop this sequence
    double now = t * duration_;

    // Easing curves may move time backwards: go back to the step that holds `now`.
    if (current_ < steps_.size() && now + kTimeEpsilon < starts_[current_]) {
        // Must come before current_ moves, while the index still points at the running step.
        if (currentStarted_) steps_[current_]->stop();
        while (current_ > 0 && now + kTimeEpsilon < starts_[current_]) --current_;
        currentStarted_ = false;
    }

    while (current_ < steps_.size()) {
        FiniteTimeAction* step = steps_[current_].get();
        Node* target = target_;
        if (!currentStarted_) {
            step->startWithTarget(target);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double length = step->getDuration();
        // With starts 0, 3.0, 3.0 and lengths 3.0, 0, 0.5, a jump to now = 3.2 finishes the first
        // two steps in this call and gives the third (3.2 - 3.0) / 0.5 = 0.4.
        if (now + kTimeEpsilon >= start + length) {
            step->update(1.0);
            if (!target_) return;  // stopped from inside the step
            step->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The clamp matters when the previous step ended up to kTimeEpsilon early: now is then
        // slightly below start and the quotient would be negative.
        step->update(length > 0.0 ? std::clamp((now - start) / length, 0.0, 1.0) : 1.0);
        break;
    }
}

// --- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* s = new Spawn();
    s->autorelease();
    s->parts_ = collect(parts, "Spawn");
    double longest = 0.0;
    for (const auto& p : s->parts_) longest = std::max(longest, p->getDuration());
    s->setDuration(longest);
    return s;
}

Spawn* Spawn::clone() const {
    return create(clones(parts_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    // All parts start before any is updated, so they all read the same initial state of the node.
    for (auto& p : parts_) p->startWithTarget(target);
}

void Spawn::stop() {
    // Finished parts got their stop in update and are passed over.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i]) parts_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(double t) {
    if (!target_) return;
    RefPtr<Spawn> keep(this);
    double now = t * duration_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        double length = parts_[i]->getDuration();
        // Parts of 1.0 and 2.0 seconds at t = 0.6 give now = 1.2: the first is done and gets 1.0,
        // the second gets 0.6. A part of length zero counts as done at now = 0, which keeps it out
        // of the division. A finished part stays at its end even if an easing curve moves t back.
        bool done = now + kTimeEpsilon >= length;
        parts_[i]->update(done ? 1.0 : now / length);
        if (!target_) return;
        if (done) {
            finished_[i] = true;
            parts_[i]->stop();
        }
    }
}

// --- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->autorelease();
    if (!action) logError("Repeat: null action");
    r->inner_ = action;
    // With no action the count becomes zero too, so start, update and stop have nothing to run and
    // the duration is zero.
    r->times_ = action ? times : 0;
    r->setDuration(action ? action->getDuration() * times : 0.0);
    return r;
}

Repeat* Repeat::clone() const {
    return create(inner_ ? inner_->clone() : nullptr, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round completed_ equals times_ and update has already stopped the inner
    // action.
    if (inner_ && completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(double t) {
    if (!target_ || !inner_ || times_ == 0) return;
    RefPtr<Repeat> keep(this);
    double length = inner_->getDuration();
    double now = t * duration_;
    // Finish every round that `now` has passed, then place the current one.
    while (completed_ < times_) {
        // For three rounds of 2.0 seconds at now = 4.5, the rounds ending at 2.0 and 4.0 are
        // finished here and the third gets (4.5 - 4.0) / 2.0 = 0.25.
        double roundEnd = length * (completed_ + 1);
        bool finished = length == 0.0 || now + kTimeEpsilon >= roundEnd;
        if (!finished) {
            inner_->update(std::clamp((now - length * completed_) / length, 0.0, 1.0));
            return;
        }
        inner_->update(1.0);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Starting again makes the inner action read the node afresh, so a repeated MoveBy goes on
        // from where the last round ended.
        if (completed_ < times_) inner_->startWithTarget(target_);
        if (length == 0.0 && t < 1.0) return;  // instant rounds: one per update until the end
    }
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = new RepeatForever();
    r->autorelease();
    if (!action) logError("RepeatForever: null action");
    r->inner_ = action;
    return r;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}

double RepeatForever::getDuration() const {
    return std::numeric_limits<double>::infinity();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    // There is never any time left over to report, because the action has no end; without an inner
    // action it stays idle.
    if (!target_ || !inner_) return 0.0;
    RefPtr<RepeatForever> keep(this);
    if (!(dt >= 0.0)) dt = 0.0;
    double length = inner_->getDuration();
    if (length <= 0.0) {
        // An instant round: once per frame, never a busy loop.
        inner_->update(1.0);
        if (!target_) return 0.0;
        inner_->stop();
        inner_->startWithTarget(target_);
        return 0.0;
    }
    elapsed_ += dt;
    // With length 2.0 and elapsed_ at 4.2 after a long frame, two rounds finish here, 0.2 remains
    // and the new round is placed at 0.1.
    while (target_ && elapsed_ + kTimeEpsilon >= length) {
        inner_->update(1.0);
        if (!target_) return 0.0;
        inner_->stop();
        elapsed_ -= length;
        // A round may end up to kTimeEpsilon early, which leaves a tiny negative rest; zero keeps
        // the next progress from falling below 0.
        if (elapsed_ < 0.0) elapsed_ = 0.0;
        inner_->startWithTarget(target_);
    }
    if (target_) inner_->update(elapsed_ / length);
    return 0.0;
}

}  // namespace engine
