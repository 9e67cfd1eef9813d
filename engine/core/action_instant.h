#pragma once
// Actions that happen at once, mostly as steps of a sequence.

#include <functional>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

/// Calls a function.
class CallFunc : public ActionInstant {
  public:
    /// A null function is logged; the action then does nothing.
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    CallFunc* clone() const override { return create(fn_); }

  private:
    std::function<void()> fn_;
    bool called_ = false;
};

/// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    void update(double t) override;
    Show* clone() const override { return create(); }
};

/// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(double t) override;
    Hide* clone() const override { return create(); }
};

/// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(double t) override;
    Place* clone() const override { return create(position_); }

  private:
    Vec2 position_;
};

/// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void update(double t) override;
    RemoveSelf* clone() const override { return create(); }
};

}  // namespace engine
