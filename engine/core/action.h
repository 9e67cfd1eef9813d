#pragma once
// Actions change a node over time. Each is a small state machine: started on a target, stepped
// by the frame time, done. Time is carried over exactly: an action that finishes part-way
// through a step reports the rest, so a sequence hands it on to its next step and a chain of
// waits adds up to the exact sum (3.0 s + 0.5 s ends on the frame where 3.5 s is reached).
//
//   node->runAction(Sequence::create({DelayTime::create(3.0), CallFunc::create([] { ... })}));

#include "engine/core/ref.h"

namespace engine {

class Node;

/// Times closer than this are treated as equal (frame steps are single-precision values).
inline constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
  public:
    /// Binds the action to `target` and resets it to its start.
    virtual void startWithTarget(Node* target);
    /// Unbinds the action; a stopped action does nothing more.
    virtual void stop();
    /// Advances by `dt` seconds. Returns the seconds left over once the action is done
    /// (0 while it still runs).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    /// Length in seconds (0 for instant actions; infinite for endless ones).
    virtual double getDuration() const { return 0.0; }
    /// A fresh copy that can run on another node.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;
    Node* target_ = nullptr;  // not owned; the action manager keeps it alive while stepping

  private:
    int tag_ = -1;
};

/// An action with a known length that can be driven by progress t in [0, 1]. Containers and
/// easings drive their parts through update(t).
class FiniteTimeAction : public Action {
  public:
    double getDuration() const override { return duration_; }
    /// Applies the state at progress `t` (0 start, 1 end).
    virtual void update(double t) = 0;
    FiniteTimeAction* clone() const override = 0;

  protected:
    /// Takes a duration; a negative or NaN one is logged and treated as 0.
    void setDuration(double seconds);
    double duration_ = 0.0;
};

/// A finite action spread over its duration.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

  private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

/// A finite action that happens at once.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

  private:
    bool done_ = false;
};

}  // namespace engine
