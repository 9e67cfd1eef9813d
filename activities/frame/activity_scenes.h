#pragma once
// Scene factories by destination: where the buttons of the activities, the activity selection
// and the level-complete popup lead.

#include "activities/frame/activity_table.h"

namespace engine {
class Scene;
}

/// A new scene of `destination`, or null for Destination::None.
engine::Scene* sceneFor(Destination destination);
/// A new scene of `activity`.
engine::Scene* activityScene(Activity activity);
