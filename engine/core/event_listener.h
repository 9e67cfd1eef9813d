#pragma once
// Listeners registered with the event dispatcher. A listener is tied either to a node (scene-
// graph priority: served while the node runs, topmost node first) or to a fixed priority.

#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

class Node;
class Touch;
class PhysicsContact;

class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, PhysicsContact };
    Kind getKind() const { return kind_; }
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// True from registration until removal.
    bool isRegistered() const { return registered_; }
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned; a node removes its listeners when it dies
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

/// One touch at a time: a listener claims a touch by returning true from onTouchBegan and
/// then alone receives its moves and end. With swallowing on, a claimed touch goes to no
/// later listener.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches this listener claimed
};

/// Every touch that no swallowing one-by-one listener claimed.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
};

/// Key presses and releases.
class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

/// Accelerometer readings (only while the device's accelerometer is on).
class EventListenerAcceleration : public EventListener {
  public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> fn);
    std::function<void(Acceleration*, Event*)> onAcceleration;

  private:
    EventListenerAcceleration() : EventListener(Kind::Acceleration) {}
};

/// Contacts between physics bodies.
class EventListenerPhysicsContact : public EventListener {
  public:
    static EventListenerPhysicsContact* create();
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&)> onContactPreSolve;
    std::function<void(PhysicsContact&)> onContactPostSolve;
    std::function<void(PhysicsContact&)> onContactSeparate;

  private:
    EventListenerPhysicsContact() : EventListener(Kind::PhysicsContact) {}
};

}  // namespace engine
