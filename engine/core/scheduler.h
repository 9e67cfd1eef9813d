#pragma once
// Timers and per-frame updates. A timer tied to a node fires only while the node is running;
// timers carry leftover time over, so an interval timer keeps its period exactly.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    /// Calls `fn(dt)` after `delay` seconds and then every `interval` seconds, `repeat` more
    /// times (kRepeatForever for no end). `target` may be null for a timer of the engine
    /// itself. Scheduling an existing key of the same target replaces it.
    void schedule(std::function<void(float)> fn, Node* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    /// Calls `fn(dt)` every frame while `target` runs (one update per target).
    void scheduleUpdate(Node* target, std::function<void(float)> fn);
    void unscheduleUpdate(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAll();

    /// Runs the per-frame updates, then the timers that are due.
    void update(double dt);
    /// Callbacks called since the start, per-frame updates included (a measure for benchmarks).
    uint64_t callsMade() const { return calls_; }

  private:
    struct Timer {
        std::function<void(float)> fn;
        Node* target = nullptr;  // not owned; a node removes its timers when it dies
        std::string key;
        double interval = 0.0;
        double delay = 0.0;
        unsigned callsLeft = 1;  // kRepeatForever: no end
        double elapsed = 0.0;
        bool firstDone = false;
        bool removed = false;
        bool isUpdate = false;
        uint64_t addedInUpdate = 0;
    };
    void compact();

    // A deque: a callback that schedules timers while it runs never moves the one running,
    // so callbacks are called in place (removed timers are only marked until the update ends).
    std::deque<Timer> timers_;
    uint64_t updateCounter_ = 0;
    uint64_t calls_ = 0;
    bool updating_ = false;
};

}  // namespace engine
