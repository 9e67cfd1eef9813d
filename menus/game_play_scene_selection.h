#pragma once
// The activity selection: seven animated characters and four buttons, one per activity, with
// home (to the main menu), the sound button and a hidden button that opens the more-apps
// screen. The activity buttons are armed one second after the entry transition.

#include "engine/core/event.h"
#include "engine/core/layer.h"
#include "promotion/load_ad.h"

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class exitMenu;

class GamePlaySceneSelection : public engine::Layer, public loadAd {
  public:
    static constexpr int kButtons = 4;
    static constexpr int kCharacters = 7;

    /// A new scene holding one selection layer.
    static engine::Scene* scene();
    static GamePlaySceneSelection* create() {
        return engine::createAutoreleased<GamePlaySceneSelection>();
    }

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Polls "MoreAppClick" every 2 s until the more-apps screen has been closed, then lets
    /// touches through again.
    void moreappCheck();

    /// Whether activity button `n` (1 to 4) answers a tap.
    bool isArmed(int n) const { return n >= 1 && n <= kButtons && activityArmed[n - 1]; }
    /// True while touches are ignored (an activity chosen, the more-apps screen open).
    bool isBusy() const { return sceneBusy; }

  private:
    void chooseActivity(int n);

    engine::Node* selectionRoot = nullptr;          // child of the layer
    engine::Timeline* selectionTimeline = nullptr;  // runs on selectionRoot
    engine::Node* selectButtons[kButtons] = {};     // "select1".."select4" in the scene file
    engine::Timeline* selectTimelines[kButtons] = {};
    engine::Timeline* characterTimelines[kCharacters] = {};  // of "char1".."char7"
    engine::Node* appPromotionButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::ParticleSystem* trailParticle = nullptr;
    exitMenu* exitDialog = nullptr;
    bool activityArmed[kButtons] = {};
    bool sceneBusy = false;
};

}  // namespace salon
