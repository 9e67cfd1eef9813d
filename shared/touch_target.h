#pragma once
// Where the game's touch targets answer: every tool, nail, page, flower, utensil, thumbnail and
// button a child touches answers within an area of at least kMinTouchSide by kMinTouchSide
// design units around its centre, larger than its picture where the picture is small.

#include "engine/core/geometry.h"

namespace engine {
class Node;
}

/// The least side of a touch target, in design units (about a child's fingertip).
constexpr float kMinTouchSide = 72.f;

/// The area in which `node` answers, in design space; empty for a null node or one at scale 0.
engine::Rect touchTarget(const engine::Node* node);

/// True when a touch at `worldPoint` (design space) lands on `node`.
bool touches(const engine::Node* node, const engine::Vec2& worldPoint);
