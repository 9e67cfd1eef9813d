#pragma once
// The scene factories by destination. The screens of every floor ask here for the scene a way
// out leads to; app/ registers the factory of every destination once, at the native start
// hook (app/scene_table.h), so no screen includes the screen it leads to.
//
//   registerSceneFactory(Destination::MainMenu, &MainMenu::scene);  // app/ only
//   runScene(sceneFor(Destination::MainMenu));                      // any screen

#include "shared/destination.h"

namespace engine {
class Scene;
}

/// Builds a new scene; a scene factory of the game (`MainMenu::scene`).
using SceneFactory = engine::Scene* (*)();

/// Makes `factory` the builder of `destination`'s scene, replacing any earlier one. None and
/// numbers outside the destinations are refused and logged.
void registerSceneFactory(Destination destination, SceneFactory factory);
/// A new scene of `destination`; null for Destination::None, and null (logged) when no factory
/// is registered for it.
engine::Scene* sceneFor(Destination destination);
