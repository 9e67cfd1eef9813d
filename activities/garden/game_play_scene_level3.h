#pragma once
// Activity 3: play buttons, a colouring book and a flower garden.
// For now the scene is the activity frame with this activity's row of the table: scene file,
// particles, top row, hint hand, exit dialog, interstitial, screenshot and level-complete
// step. Its tools and stages join this class.

#include "activities/frame/activity_frame.h"

class GamePlaySceneLevel3 : public ActivityFrame {
public:
    /// A scene with a physics world holding one GamePlaySceneLevel3 built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneLevel3>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneLevel3* create(engine::PhysicsWorld* world) { return engine::createAutoreleased<GamePlaySceneLevel3>(world); }

    GamePlaySceneLevel3() : ActivityFrame(Activity::Level3) {}
};
