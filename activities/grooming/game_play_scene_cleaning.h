#pragma once
// Activity 2, grooming: a horse is cleaned, brushed and shod.
// For now the scene is the activity frame with this activity's row of the table: scene file,
// particles, top row, hint hand, exit dialog, interstitial, screenshot and level-complete
// step. Its tools and stages join this class.

#include "activities/frame/activity_frame.h"

class GamePlaySceneCleaning : public ActivityFrame {
public:
    /// A scene with a physics world holding one GamePlaySceneCleaning built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneCleaning>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneCleaning* create(engine::PhysicsWorld* world) { return engine::createAutoreleased<GamePlaySceneCleaning>(world); }

    GamePlaySceneCleaning() : ActivityFrame(Activity::Cleaning) {}
};
