#pragma once
// Activity 1, hair and make-up: a stylist works on a girl's hair, then her make-up.
// For now the scene is the activity frame with this activity's row of the table: scene file,
// particles, top row, hint hand, exit dialog, interstitial, screenshot and level-complete
// step. Its tools and stages join this class.

#include "activities/frame/activity_frame.h"

class GamePlaySceneMakeUp : public ActivityFrame {
public:
    /// A plain scene holding one GamePlaySceneMakeUp.
    static engine::Scene* scene() { return plainScene<GamePlaySceneMakeUp>(); }
    /// The layer; autoreleased, null when the build fails.
    static GamePlaySceneMakeUp* create() { return engine::createAutoreleased<GamePlaySceneMakeUp>(); }

    GamePlaySceneMakeUp() : ActivityFrame(Activity::MakeUp) {}
};
