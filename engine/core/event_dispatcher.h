#pragma once
// Delivers touches, keys, accelerometer readings and physics contacts to listeners.
//
// Order: fixed-priority listeners with negative priority (lowest first), then listeners tied
// to nodes, topmost node first (higher global z-order first, then later in draw order first),
// then fixed-priority listeners with positive priority. One-by-one touch listeners are served
// before all-at-once ones. Listeners added during a dispatch take part from the next event; a
// listener removed during a dispatch receives nothing more.
//
// While a modal overlay is on top (modals(), engine/core/modal_overlays.h), a touch that goes
// down reaches only the listeners of the overlay's tree, and the overlay's own key listener,
// when it has one, gets every key alone.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_listener.h"
#include "engine/core/geometry.h"
#include "engine/core/modal_overlays.h"
#include "engine/core/ref.h"
#include "engine/core/touch.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
  public:
    /// Ties `listener` to `node`: it is served while the node is in the running scene.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers `listener` at a fixed priority (not 0; 0 is taken as 1).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Removes the listeners tied to `node` (and its subtree when `recursive`) and takes the
    /// node off the modal overlays.
    void removeEventListenersForNode(Node* node, bool recursive);
    void removeEventListenersForKind(EventListener::Kind kind);
    /// Removes every listener of every kind at once.
    void removeAllEventListeners();
    /// A disabled dispatcher drops every event (the director disables it during a fade).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// Delivers one touch phase at `location` (design space) for finger `id`.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& acceleration);
    /// Contact phases: 0 begin, 1 pre-solve, 2 post-solve, 3 separate. Returns the AND of
    /// the boolean answers (true when none answered).
    bool dispatchPhysicsContact(PhysicsContact& contact, int phase);

    std::size_t listenerCount() const;
    std::size_t listenerCount(EventListener::Kind kind) const;
    /// Listeners that would be served now (registered, enabled, node running).
    std::size_t activeListenerCount() const;
    /// Every registered listener, in order of registration (tests look at what they are tied to).
    std::vector<EventListener*> registeredListeners() const;
    /// Touches currently down.
    std::size_t activeTouches() const { return touches_.size(); }
    /// True when a finger other than `exceptId` that went down before game time `time` is
    /// still down, whether it was heard or went down while the dispatcher was disabled.
    bool isFingerDownFromBefore(double time, int exceptId) const;
    /// Forgets every touch that is down (their later phases are dropped). The director does
    /// this when it tears everything down, so a finger left down cannot leak into what follows.
    void forgetTouches();
    /// The modal overlays that decide who hears touches and keys while one of them is on top.
    ModalOverlays& modals() { return modals_; }
    const ModalOverlays& modals() const { return modals_; }

  private:
    void add(EventListener* listener);
    bool isActive(const EventListener* listener) const;
    /// Registered listeners of `kind`, in delivery order.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Kind kind) const;
    void unregister(EventListener* listener);
    /// False when touch `id` went down under a modal overlay that `listener` is not part of.
    bool reaches(const EventListener* listener, int id) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    // Went down while the dispatcher was disabled: id and game time.
    std::vector<std::pair<int, double>> ignoredTouches_;
    // The overlay that was on top when each touch went down (compared, never dereferenced).
    std::map<int, const Node*> touchOverlays_;
    ModalOverlays modals_;
    uint64_t nextOrder_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
