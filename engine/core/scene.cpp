/*
 * Builds a scene node, with or without a physics world, and takes it down in the order that world
 * needs.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"
#include "engine/core/physics.h"

namespace engine {

Scene::Scene() = default;
// world_ is destroyed after this body but before the Node base, so children left to the base would
// outlive the world they unregister from.
Scene::~Scene() {
    // Nodes below unregister their bodies from the world while they are destroyed.
    removeAllChildrenWithCleanup(true);
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene* Scene::createWithPhysics() {
    Scene* scene = create();
    // Set after init() has run, so getPhysicsWorld() is still null during init().
    if (scene) scene->world_ = std::make_unique<PhysicsWorld>();
    return scene;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

void Scene::attachPhysicsBody(PhysicsBody* body) {
    if (world_ && body) world_->addBody(body);
}

}  // namespace engine
