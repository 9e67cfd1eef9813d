/*
 * Keeps per-frame updates and timed callbacks in one list and runs both from update(). Callbacks
 * may schedule and cancel: while updating_ is set, cancelling only marks an entry, and compact()
 * erases the marked ones at the end. Scheduling cancels the matching entry first, so a key and
 * target, or the update of a target, has one live entry.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
namespace {
double sanitize(float seconds, const char* what, const std::string& key) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught too.
    if (!(seconds >= 0.f) || std::isinf(seconds)) {
        logError("Scheduler: %s %g of timer '%s' is not a non-negative number; using 0", what,
                 double(seconds), key.c_str());
        return 0.0;
    }
    return seconds;
}
}  // namespace

void Scheduler::schedule(std::function<void(float)> fn, Node* target, float interval,
                         unsigned repeat, float delay, const std::string& key) {
    if (!fn) {
        logError("Scheduler: timer '%s' has no callback; ignored", key.c_str());
        return;
    }
    unschedule(key, target);
    Timer t;
    t.fn = std::move(fn);
    t.target = target;
    t.key = key;
    t.interval = sanitize(interval, "interval", key);
    t.delay = sanitize(delay, "delay", key);
    // repeat counts the calls after the first: 2 gives 3 calls. kRepeatForever is passed on
    // unchanged, since adding one would wrap it to 0.
    t.callsLeft = repeat == kRepeatForever ? kRepeatForever : repeat + 1;
    t.addedInUpdate = updating_ ? updateCounter_ : 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (Timer& t : timers_)
        if (!t.removed && !t.isUpdate && t.target == target && t.key == key) t.removed = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    // Null marks the engine's own timers, which are left alone here; unschedule() with their key
    // removes them.
    if (!target) return;
    for (Timer& t : timers_)
        if (t.target == target) t.removed = true;
    if (!updating_) compact();
}

void Scheduler::scheduleUpdate(Node* target, std::function<void(float)> fn) {
    if (!target || !fn) {
        logError("Scheduler::scheduleUpdate: null %s ignored", target ? "callback" : "target");
        return;
    }
    unscheduleUpdate(target);
    Timer t;
    t.fn = std::move(fn);
    t.target = target;
    t.isUpdate = true;
    t.callsLeft = kRepeatForever;
    t.addedInUpdate = updating_ ? updateCounter_ : 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (Timer& t : timers_)
        if (t.isUpdate && t.target == target) t.removed = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.removed && !t.isUpdate && t.target == target && t.key == key;
    });
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) t.removed = true;
    if (!updating_) compact();
}

void Scheduler::update(double dt) {
    ++updateCounter_;
    updating_ = true;
    // Fixed before callbacks run, so entries they append wait for the next update.
    std::size_t count = timers_.size();
    // Per-frame updates first, then timers.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            Timer& t = timers_[i];
            if (t.removed || t.addedInUpdate == updateCounter_ || t.isUpdate != (pass == 0))
                continue;
            Node* target = t.target;
            if (target && !target->isRunning()) continue;
            // A callback may drop the last other reference to its node; this one keeps the node
            // alive until the callback returns.
            RefPtr<Node> keep(target);
            if (t.isUpdate) {
                ++calls_;
                t.fn(float(dt));
                continue;
            }
            t.elapsed += dt;
            // Fire as often as the time allows (a long step may cover several intervals).
            while (!timers_[i].removed) {
                Timer& cur = timers_[i];
                // The first call waits for the delay, or for one interval if there is no delay.
                // With interval 0.5, no delay and a step of 1.2, the timer fires twice and the
                // remaining 0.2 counts towards the next update.
                double due =
                    cur.firstDone ? cur.interval : (cur.delay > 0.0 ? cur.delay : cur.interval);
                if (cur.elapsed + kTimeEpsilon < due) break;
                // The epsilon can let a call through slightly early, which would leave a negative
                // remainder.
                cur.elapsed = std::max(0.0, cur.elapsed - due);
                cur.firstDone = true;
                // Settled before the call, so the callback finds its finished timer no longer
                // scheduled and may schedule the same key again.
                if (cur.callsLeft != kRepeatForever && --cur.callsLeft == 0) cur.removed = true;
                ++calls_;
                cur.fn(float(due));
                // Subtracting 0 uses up no elapsed time, so without this the loop would not end.
                if (due == 0.0) break;  // every-frame timers fire once per frame
            }
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

}  // namespace engine
