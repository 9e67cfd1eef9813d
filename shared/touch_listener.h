#pragma once
// The single-touch wiring of the game's screens and popups: a swallowing one-by-one listener
// tied to the layer (served while the layer runs, removed with it) that calls the layer's own
// touch handlers.
//
//   bool LevelUp::init(...) {
//       listenToTouches(this);           // onTouchBegan only
//   }
//   bool MainMenu::init() {
//       listenToTouchesAndMoves(this);   // onTouchBegan, onTouchMoved, onTouchEnded
//   }

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

namespace salon {

/// Ties a swallowing one-by-one listener to `owner` with these handlers; an empty `moved` or
/// `ended` leaves that phase unheard, and a cancelled touch goes to `ended`. Returns the
/// listener (owned by the event dispatcher).
engine::EventListenerTouchOneByOne* addSwallowingTouchListener(
    engine::Node* owner, std::function<bool(engine::Touch*, engine::Event*)> began,
    std::function<void(engine::Touch*, engine::Event*)> moved = {},
    std::function<void(engine::Touch*, engine::Event*)> ended = {});

/// The layer hears a touch going down (`layer->onTouchBegan`); claiming it swallows it.
template <class Screen>
engine::EventListenerTouchOneByOne* listenToTouches(Screen* layer) {
    return addSwallowingTouchListener(
        layer, [layer](engine::Touch* t, engine::Event* e) { return layer->onTouchBegan(t, e); });
}

/// The layer also follows a touch it claimed: `onTouchMoved`, and `onTouchEnded` when it is
/// lifted or cancelled.
template <class Screen>
engine::EventListenerTouchOneByOne* listenToTouchesAndMoves(Screen* layer) {
    return addSwallowingTouchListener(
        layer, [layer](engine::Touch* t, engine::Event* e) { return layer->onTouchBegan(t, e); },
        [layer](engine::Touch* t, engine::Event* e) { layer->onTouchMoved(t, e); },
        [layer](engine::Touch* t, engine::Event* e) { layer->onTouchEnded(t, e); });
}

}  // namespace salon
