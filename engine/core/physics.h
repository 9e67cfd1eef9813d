#pragma once
// A physics world that holds static bodies (edge boxes) and the contact listeners of its scene.
// It simulates nothing: the game uses it only for a static frame around the screen.

#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Node;
class PhysicsWorld;

struct PhysicsMaterial {
    float density = 0.f;
    float restitution = 0.f;
    float friction = 0.f;
};

/// A static body; for now only the edge box shape (the outline of a rectangle).
class PhysicsBody : public Ref {
  public:
    /// An edge box of `size` centred on the node, with a border `borderWidth` thick.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                      float borderWidth, const Vec2& offset = {});
    const Size& getSize() const { return size_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    float getBorderWidth() const { return border_; }
    const Vec2& getOffset() const { return offset_; }
    bool isDynamic() const { return false; }
    Node* getNode() const { return node_; }
    PhysicsWorld* world() const { return world_; }

  private:
    friend class Node;
    friend class PhysicsWorld;
    PhysicsBody() = default;
    void setNode(Node* node) { node_ = node; }
    Size size_;
    PhysicsMaterial material_;
    float border_ = 0.f;
    Vec2 offset_;
    Node* node_ = nullptr;           // not owned
    PhysicsWorld* world_ = nullptr;  // not owned
};

/// Two bodies touching (never produced by the static world, but listeners can be tested).
class PhysicsContact {
  public:
    PhysicsContact(PhysicsBody* a, PhysicsBody* b) : a_(a), b_(b) {}
    PhysicsBody* getBodyA() const { return a_; }
    PhysicsBody* getBodyB() const { return b_; }

  private:
    PhysicsBody* a_;
    PhysicsBody* b_;
};

class PhysicsWorld {
  public:
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    ~PhysicsWorld();

  private:
    std::vector<PhysicsBody*> bodies_;  // retained
    Vec2 gravity_{0.f, -98.f};
};

}  // namespace engine
