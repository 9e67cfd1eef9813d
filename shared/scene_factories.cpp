/*
 * Keeps one function pointer per destination in a table indexed by the destination's number.
 * Registration fills a slot and sceneFor calls what it finds there, so registration must come
 * first.
 */
#include "shared/scene_factories.h"

#include <array>

#include "engine/core/log.h"

namespace salon {

namespace {
// A destination numbered above Cake is refused by isSceneDestination until this line names it
// instead.
constexpr int kDestinationCount = int(Destination::Cake) + 1;

/// The factory of each destination by its number; filled by app/ at start-up.
std::array<SceneFactory, kDestinationCount>& factories() {
    // The empty braces make every slot null, which sceneFor takes as not registered.
    static std::array<SceneFactory, kDestinationCount> table{};
    return table;
}

bool isSceneDestination(Destination destination) {
    return int(destination) > int(Destination::None) && int(destination) < kDestinationCount;
}
}  // namespace

void registerSceneFactory(Destination destination, SceneFactory factory) {
    if (!isSceneDestination(destination)) {
        engine::logError("registerSceneFactory: destination %d has no scene; not registered",
                         int(destination));
        return;
    }
    factories()[int(destination)] = factory;
}

engine::Scene* sceneFor(Destination destination) {
    // Tested before the range check, which would log None as an error.
    if (destination == Destination::None) return nullptr;
    if (!isSceneDestination(destination)) {
        engine::logError("sceneFor: destination %d has no scene", int(destination));
        return nullptr;
    }
    SceneFactory make = factories()[int(destination)];
    if (!make) {
        engine::logError("sceneFor: no scene factory registered for destination %d",
                         int(destination));
        return nullptr;
    }
    return make();
}

}  // namespace salon
