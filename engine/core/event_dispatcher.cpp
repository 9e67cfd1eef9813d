/*
 * Keeps one list of listeners and turns each incoming event into callbacks on them. The dispatch
 * methods ask ordered() for a sorted snapshot of one listener kind, then recheck isActive() before
 * each callback, because a handler may remove or disable listeners midway. A touch carries state
 * from call to call: its Began phase creates the entries in touches_ and touchOverlays_ that later
 * phases look up, and claimed_ in each one-by-one listener records which touches it follows.
 * Removal goes through unregister(), whose cleared flag is what a snapshot still in use gets to
 * see.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/physics.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"

namespace engine {

// --- Listener factories ------------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    // The constructors are private, so listeners come from these factories. autorelease() is
    // already called on the result; once registered, the listener is held by the dispatcher's own
    // reference in listeners_.
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}
EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}
EventListenerAcceleration* EventListenerAcceleration::create(
    std::function<void(Acceleration*, Event*)> fn) {
    auto* l = new EventListenerAcceleration();
    // An empty function is accepted; dispatchAcceleration() tests for it before calling.
    l->onAcceleration = std::move(fn);
    l->autorelease();
    return l;
}
EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* l = new EventListenerPhysicsContact();
    l->autorelease();
    return l;
}

Touch* Touch::create(int id, const Vec2& location, double startTime) {
    auto* t = new Touch();
    t->id_ = id;
    t->startTime_ = startTime;
    // All three positions start equal, so a touch that has not moved yet shows no displacement.
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

// --- Registration ------------------------------------------------------------------------------

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    // The number only grows, so it settles ties by age. A listener that is removed and added again
    // gets a new one and falls behind its equals.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("EventDispatcher: listener %s without a %s ignored", listener ? "" : "(null)",
                 node ? "listener" : "node");
        return;
    }
    // One registration at a time: a second call is refused, not treated as a move. To change the
    // node or priority, remove the listener first.
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered; ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Only a notice: the listener is added anyway, and isActive() keeps it silent until the node
    // runs.
    if (!node->isRunning())
        logDebug(
            "EventDispatcher: listener tied to node '%s' that is not running; it waits "
            "until the node enters the running scene",
            node->getName().c_str());
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        logError("EventDispatcher: null listener ignored");
        return;
    }
    if (listener->registered_) {
        logError("EventDispatcher: listener is already registered; ignored");
        return;
    }
    if (priority == 0) {
        logWarning("EventDispatcher: fixed priority 0 is reserved for node listeners; using 1");
        // As 1 it is served after the node listeners, along with the other positive priorities.
        priority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

// Only marks the listener as gone; the caller takes it out of listeners_. Clearing the claims
// matters when the same object is registered again: it must not receive the rest of a touch it
// claimed earlier.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    if (listener->kind_ == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // Holds the listener until the function returns, so that erasing the list's reference cannot
    // destroy it, and whatever its callbacks capture, in the middle of the erase.
    RefPtr<EventListener> keep(listener);
    unregister(listener);
    listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    modals_.remove(node);
    // Collects the references so that no listener is destroyed while the loop is still walking
    // listeners_. Destroying one also destroys what its callbacks captured, which could call back
    // into the dispatcher.
    std::vector<RefPtr<EventListener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->node_ == node) {
            unregister(it->get());
            removed.push_back(*it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    // Children are visited even when this node had no listeners, and each visited node is also
    // taken off the modal overlays.
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForNode(child, true);
}

void EventDispatcher::removeEventListenersForKind(EventListener::Kind kind) {
    std::vector<RefPtr<EventListener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->kind_ == kind) {
            unregister(it->get());
            removed.push_back(*it);
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    // The list is emptied before any listener is touched, and the references in `removed` are
    // dropped last, when listeners_ is already in its final state.
    removed.swap(listeners_);
    for (auto& l : removed) unregister(l.get());
}

std::size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

std::size_t EventDispatcher::listenerCount(EventListener::Kind kind) const {
    return std::size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                     [kind](const auto& l) { return l->kind_ == kind; }));
}

std::size_t EventDispatcher::activeListenerCount() const {
    return std::size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                     [this](const auto& l) { return isActive(l.get()); }));
}

std::vector<EventListener*> EventDispatcher::registeredListeners() const {
    std::vector<EventListener*> out;
    for (const auto& l : listeners_)
        if (l->registered_) out.push_back(l.get());
    return out;
}

bool EventDispatcher::isActive(const EventListener* l) const {
    // The registered_ test must come first. node_ is a plain pointer that unregister() leaves in
    // place, so for a removed listener it may point to a node that has since died.
    if (!l->registered_ || !l->enabled_) return false;
    return !l->node_ || l->node_->isRunning();
}

// The overlay was recorded when the finger went down, so opening or closing an overlay mid-touch
// does not change who hears the rest of it. A null entry means no overlay was on top, and everyone
// is reached.
bool EventDispatcher::reaches(const EventListener* listener, int id) const {
    auto it = touchOverlays_.find(id);
    if (it == touchOverlays_.end() || !it->second) return true;
    return ModalOverlays::isWithin(listener->node_, it->second);
}

// The comparison is strict: a finger that went down exactly at `time` does not count.
bool EventDispatcher::isFingerDownFromBefore(double time, int exceptId) const {
    for (const auto& [id, touch] : touches_)
        if (id != exceptId && touch->getStartTime() < time) return true;
    for (const auto& [id, start] : ignoredTouches_)
        if (id != exceptId && start < time) return true;
    return false;
}

void EventDispatcher::forgetTouches() {
    touches_.clear();
    touchOverlays_.clear();
    ignoredTouches_.clear();
    // Claims must go as well, since finger ids can come back: a leftover claim would hand a
    // listener the moves of a new touch it never accepted.
    for (auto& l : listeners_)
        if (l->kind_ == EventListener::Kind::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.clear();
}

// --- Ordering ----------------------------------------------------------------------------------

namespace {
// Numbers nodes in draw order (children with negative z, the node, the rest).
void numberNodes(Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child that is not negative, so it relies on the children being sorted by
    // local z-order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberNodes(children[i], order);
    // The size is read before the new entry is inserted, so numbering starts at 0. A node with
    // children at z -1 and 2 gives 0 to the first child, 1 to itself and 2 to the other child.
    order[node] = order.size();
    for (; i < children.size(); ++i) numberNodes(children[i], order);
}
}  // namespace

// Splits the active listeners into three groups, sorts each by its own rule and joins them. The
// result holds references, so a listener removed by a handler stays alive until the dispatch loop
// is done with it.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
    std::vector<EventListener*> negative, graph, positive;
    for (const auto& l : listeners_) {
        if (l->kind_ != kind || !isActive(l.get())) continue;
        if (l->node_)
            graph.push_back(l.get());
        else if (l->fixedPriority_ < 0)
            negative.push_back(l.get());
        else
            positive.push_back(l.get());
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        // Lower numbers come first in both groups: -5 before -1, and 1 before 10.
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, std::size_t> drawOrder;
        // Every running tree takes part (during a fade both scenes are running).
        Director& director = Director::instance();
        // The outgoing scene is numbered first, so the running scene's nodes get higher numbers
        // and, at equal global z-order, are served before it.
        if (Scene* s = director.getOutgoingScene()) numberNodes(s, drawOrder);
        if (Scene* s = director.getRunningScene()) numberNodes(s, drawOrder);
        std::vector<std::pair<EventListener*, std::size_t>> keyed;
        for (EventListener* l : graph) {
            auto it = drawOrder.find(l->node_);
            // A running node outside the director's scenes (a test's own root) goes last.
            keyed.emplace_back(l, it == drawOrder.end() ? 0 : it->second + 1);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            float za = a.first->node_->getGlobalZOrder(), zb = b.first->node_->getGlobalZOrder();
            if (za != zb) return za > zb;
            if (a.second != b.second) return a.second > b.second;
            return a.first->order_ < b.first->order_;
        });
        graph.clear();
        for (auto& k : keyed) graph.push_back(k.first);
    }
    std::vector<RefPtr<EventListener>> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    for (auto* l : negative) out.emplace_back(l);
    for (auto* l : graph) out.emplace_back(l);
    for (auto* l : positive) out.emplace_back(l);
    return out;
}

// --- Dispatch ----------------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    auto ignoredAt = std::find_if(ignoredTouches_.begin(), ignoredTouches_.end(),
                                  [id](const auto& t) { return t.first == id; });
    bool ignored = ignoredAt != ignoredTouches_.end();
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // A touch is accepted or ignored once, when it goes down. One that begins while the dispatcher
    // is disabled stays ignored until it ends, even if the dispatcher is enabled in between, so
    // listeners never get a move without its beginning.
    if (phase == TouchPhase::Began) {
        if (ignored || touches_.count(id)) {
            logWarning("EventDispatcher: touch %d began twice; the second is dropped", id);
            return;
        }
        const double now = Director::instance().getTotalTime();
        if (!enabled_) {
            ignoredTouches_.emplace_back(id, now);
            return;
        }
        touches_[id] = Touch::create(id, location, now);
        touchOverlays_[id] = modals_.top();
    } else {
        if (ignored) {
            if (ending) ignoredTouches_.erase(ignoredAt);
            return;
        }
        auto it = touches_.find(id);
        if (it == touches_.end()) return;  // never went down
        // Done before the enabled_ test, so the touch's position stays current even when the move
        // is not delivered.
        it->second->moveTo(location);
        if (!enabled_) {
            if (ending) {
                touches_.erase(it);
                touchOverlays_.erase(id);
            }
            return;
        }
    }
    // A reference of its own, because a handler may call forgetTouches() and empty touches_ while
    // the touch is still being delivered.
    RefPtr<Touch> touch = touches_[id];
    ++dispatching_;

    Event event(Event::Type::Touch);
    bool swallowed = false;
    for (auto& base : ordered(EventListener::Kind::TouchOneByOne)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!isActive(l) || !reaches(l, id)) continue;  // removed or disabled by an earlier handler
        if (phase == TouchPhase::Began) {
            if (!l->onTouchBegan) continue;
            bool claimed = l->onTouchBegan(touch.get(), &event);
            // A listener that removed itself inside its own callback gets no claim and swallows
            // nothing, so the touch goes on to the next one.
            if (claimed && l->registered_) {
                l->claimed_.push_back(id);
                if (l->swallow_) swallowed = true;
            }
        } else {
            auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
            if (claim == l->claimed_.end()) continue;
            // Erased before the callback runs: a handler that removes its listener clears
            // claimed_, which would leave this iterator dangling.
            if (ending) l->claimed_.erase(claim);
            // Read before the callback, so a handler that changes the setting affects later
            // events, not this one.
            bool swallow = l->swallow_;
            if (phase == TouchPhase::Moved && l->onTouchMoved)
                l->onTouchMoved(touch.get(), &event);
            else if (phase == TouchPhase::Ended && l->onTouchEnded)
                l->onTouchEnded(touch.get(), &event);
            else if (phase == TouchPhase::Cancelled && l->onTouchCancelled)
                l->onTouchCancelled(touch.get(), &event);
            if (swallow) swallowed = true;
        }
        if (swallowed || event.isStopped()) break;
    }

    // All-at-once listeners come second and get what was neither swallowed nor stopped. A touch
    // claimed without swallowing still arrives here, in a set that holds just this one touch.
    if (!swallowed && !event.isStopped()) {
        std::vector<Touch*> set{touch.get()};
        for (auto& base : ordered(EventListener::Kind::TouchAllAtOnce)) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base.get());
            if (!isActive(l) || !reaches(l, id)) continue;
            switch (phase) {
                case TouchPhase::Began:
                    if (l->onTouchesBegan) l->onTouchesBegan(set, &event);
                    break;
                case TouchPhase::Moved:
                    if (l->onTouchesMoved) l->onTouchesMoved(set, &event);
                    break;
                case TouchPhase::Ended:
                    if (l->onTouchesEnded) l->onTouchesEnded(set, &event);
                    break;
                case TouchPhase::Cancelled:
                    if (l->onTouchesCancelled) l->onTouchesCancelled(set, &event);
                    break;
            }
            if (event.isStopped()) break;
        }
    }
    --dispatching_;
    if (ending) {
        // Erased by id, not through the earlier iterator, since a handler may have emptied the
        // map; erasing an absent id does nothing.
        touches_.erase(id);
        touchOverlays_.erase(id);
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Event event(Event::Type::Keyboard);
    // The top overlay's own key listener, when it has one, hears the key alone.
    const EventListener* only = modals_.topKeyListener();
    for (auto& base : ordered(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!isActive(l) || (only && l != only)) continue;
        auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    if (!enabled_) return;
    Event event(Event::Type::Acceleration);
    // Listeners receive a pointer they can write through. The copy protects the caller's reading,
    // but a change made by one listener is seen by those after it.
    Acceleration value = acceleration;
    for (auto& base : ordered(EventListener::Kind::Acceleration)) {
        auto* l = static_cast<EventListenerAcceleration*>(base.get());
        if (!isActive(l)) continue;
        if (l->onAcceleration) l->onAcceleration(&value, &event);
        if (event.isStopped()) break;
    }
}

bool EventDispatcher::dispatchPhysicsContact(PhysicsContact& contact, int phase) {
    bool answer = true;
    for (auto& base : ordered(EventListener::Kind::PhysicsContact)) {
        auto* l = static_cast<EventListenerPhysicsContact*>(base.get());
        if (!isActive(l)) continue;
        switch (phase) {
            case 0:
                // The callback stands on the left of && so that it runs even after an earlier
                // listener said false. Answers true, false, true give false, with all three
                // listeners called. No Event is passed here, so a listener cannot stop the ones
                // after it.
                if (l->onContactBegin) answer = l->onContactBegin(contact) && answer;
                break;
            case 1:
                if (l->onContactPreSolve) answer = l->onContactPreSolve(contact) && answer;
                break;
            // Post-solve and separate only inform: their callbacks return nothing, and the method
            // then returns true.
            case 2:
                if (l->onContactPostSolve) l->onContactPostSolve(contact);
                break;
            default:
                if (l->onContactSeparate) l->onContactSeparate(contact);
                break;
        }
    }
    return answer;
}

}  // namespace engine
