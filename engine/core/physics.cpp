/*
 * Builds static edge boxes and keeps a world's list of them. A body's pointer to its world and its
 * entry in that world's list change together, so a body sits in at most one list, and only once.
 * Each entry holds one reference, dropped on removal or with the world.
 */
#include "engine/core/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                        float borderWidth, const Vec2& offset) {
    // The negated test also refuses a NaN width or height; zero is allowed.
    if (!(size.width >= 0 && size.height >= 0) || !std::isfinite(borderWidth)) {
        logError("PhysicsBody::createEdgeBox: bad size %gx%g or border", size.width, size.height);
        return nullptr;
    }
    auto* b = new PhysicsBody();
    b->size_ = size;
    b->material_ = material;
    b->border_ = borderWidth;
    b->offset_ = offset;
    b->autorelease();
    return b;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->world_ == this) return;
    if (body->world_) body->world_->removeBody(body);
    body->retain();
    body->world_ = this;
    bodies_.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it == bodies_.end()) return;
    bodies_.erase(it);
    // Cleared before release(), which may delete the body.
    body->world_ = nullptr;
    body->release();
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* b : bodies_) {
        // Bodies held elsewhere outlive the world and must not keep pointing at it.
        b->world_ = nullptr;
        b->release();
    }
}

}  // namespace engine
