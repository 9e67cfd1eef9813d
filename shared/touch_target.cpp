/*
 * Both functions hand the engine the same minimum side, so the area and the hit test share one
 * size.
 */
#include "shared/touch_target.h"

#include "engine/core/touch_area.h"

namespace salon {

engine::Rect touchTarget(const engine::Node* node) {
    return engine::touchArea(node, kMinTouchSide);
}

bool touches(const engine::Node* node, const engine::Vec2& worldPoint) {
    return engine::touchAreaContains(node, worldPoint, kMinTouchSide);
}

}  // namespace salon
