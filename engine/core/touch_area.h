#pragma once
// The area in which a node answers a touch. A small picture is hard to hit with a finger, so
// the area is the node's box grown around its centre to a minimum side; a larger box is used as
// it is. Everything is in world (design) space, so the minimum is the same on every screen
// whatever the scales of the node and its parents.
//
//   if (touchAreaContains(button, worldPoint, 72.f)) press();

#include "engine/core/geometry.h"

namespace engine {

class Node;

/// The node's bounding box in world space, each side grown around the box's centre to at least
/// `minSide`. Empty for a null node and for a node whose box has no area (a button scaled to 0
/// answers nowhere, not even with a minimum).
Rect touchArea(const Node* node, float minSide);

/// True when `worldPoint` lies inside `touchArea(node, minSide)` (edges included).
bool touchAreaContains(const Node* node, const Vec2& worldPoint, float minSide);

/// `box` grown around its centre to at least `minSide` on each side; an empty box stays empty.
Rect grownToMinimum(const Rect& box, float minSide);

/// True when the two areas share more than their edges (areas that only touch do not overlap).
bool areasOverlap(const Rect& a, const Rect& b);

}  // namespace engine
