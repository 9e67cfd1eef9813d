#pragma once
// Activity 4, the kitchen: a cake is baked and a soup cooked, each then decorated.
// For now the scene is the activity frame with this activity's row of the table: scene file,
// particles, top row, hint hand, exit dialog, interstitial, screenshot and level-complete
// step. Its tools and stages join this class.

#include "activities/frame/activity_frame.h"

class GamePlaySceneCake : public ActivityFrame {
public:
    /// A scene with a physics world holding one GamePlaySceneCake built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneCake>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneCake* create(engine::PhysicsWorld* world) { return engine::createAutoreleased<GamePlaySceneCake>(world); }

    GamePlaySceneCake() : ActivityFrame(Activity::Cake) {}
};
