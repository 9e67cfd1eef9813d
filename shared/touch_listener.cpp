/*
 * Builds a one-by-one listener from the caller's handlers and registers it by the owner's place in
 * the scene graph, so touches reach it in the owner's drawing order.
 */
#include "shared/touch_listener.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"

namespace salon {

using namespace engine;

EventListenerTouchOneByOne* addSwallowingTouchListener(Node* owner,
                                                       std::function<bool(Touch*, Event*)> began,
                                                       std::function<void(Touch*, Event*)> moved,
                                                       std::function<void(Touch*, Event*)> ended) {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = std::move(began);
    if (moved) touches->onTouchMoved = std::move(moved);
    if (ended) {
        // Copied, not moved, because the same handler is still needed for the cancelled phase
        // below.
        touches->onTouchEnded = ended;
        touches->onTouchCancelled = std::move(ended);
    }
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, owner);
    return touches;
}

}  // namespace salon
