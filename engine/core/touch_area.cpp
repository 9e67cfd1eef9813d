/*
 * Computes a node's touch box in world space, enlarges it to a minimum side, and tests points
 * against it or two such boxes against each other.
 */
#include "engine/core/touch_area.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {

Rect grownToMinimum(const Rect& box, float minSide) {
    if (box.isEmpty()) return box;
    // With a minimum of 72, a 40 by 100 box becomes 72 by 100 about the same centre.
    float w = std::max(box.size.width, minSide), h = std::max(box.size.height, minSide);
    return Rect(box.midX() - w * 0.5f, box.midY() - h * 0.5f, w, h);
}

Rect touchArea(const Node* node, float minSide) {
    if (!node) return {};
    Rect box = node->getBoundingBox();
    if (box.isEmpty()) return {};
    if (const Node* parent = node->getParent())
        box = parent->getNodeToWorldTransform().applyToRect(box);
    // Growing comes after the parent's transform; done before, the parent's scale would shrink or
    // stretch the minimum too.
    return grownToMinimum(box, minSide);
}

bool touchAreaContains(const Node* node, const Vec2& worldPoint, float minSide) {
    return touchArea(node, minSide).containsPoint(worldPoint);
}

bool areasOverlap(const Rect& a, const Rect& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace engine
