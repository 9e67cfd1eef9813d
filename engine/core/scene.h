#pragma once
// The root of what is shown: the director runs one scene at a time. A scene may carry a
// physics world, which takes in the bodies of the nodes under it.

#include <memory>

#include "engine/core/node.h"

namespace engine {

class PhysicsWorld;
class PhysicsBody;

class Scene : public Node {
  public:
    /// A scene the size of the design area.
    static Scene* create();
    /// A scene with a physics world.
    static Scene* createWithPhysics();
    bool init() override;
    const char* typeName() const override { return "scene"; }
    /// The physics world, or null for a plain scene.
    PhysicsWorld* getPhysicsWorld() const { return world_.get(); }
    /// Registers `body` with this scene's world (nothing for a plain scene).
    void attachPhysicsBody(PhysicsBody* body);

  public:
    Scene();

  protected:
    ~Scene() override;

  private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
