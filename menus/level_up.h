#pragma once
// The level-complete popup an activity lays over itself when the child has finished: a short
// celebration (sparkles, the reward animation, hearts and stars, a congratulation), then home
// (to the activity selection), replay, next and more games.
//
//   LevelUp* popup = LevelUp::createLevelUp(nullptr, this, 2);
//   addChild(popup, 31);
//   popup->showLevel();
//   popup->returncapture();  // the last activity: no next button
//
// The popup never claims a touch: the activity underneath hears every touch too.

#include "engine/core/event.h"
#include "engine/core/layer.h"
#include "shared/music.h"

namespace engine {
class Menu;
class ParticleSystem;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class LevelUp : public engine::Layer, public Music {
  public:
    /// Builds the popup for activity `level` (1 to 4). `menu` (may be null) is disabled and
    /// hidden; `layer` is the activity that opens it (kept, not used). Autoreleased; null
    /// when the build fails.
    static LevelUp* createLevelUp(engine::Menu* menu, engine::Node* layer, int level);

    bool init(engine::Menu* menu, engine::Node* layer, int level);
    using engine::Layer::init;
    /// Starts the celebration; the buttons answer once it has finished (about 1.5 s).
    void showLevel();
    /// The last activity's variant: the second text instead of the first, no next button.
    void returncapture();
    /// Switches to activity `n` (1 to 4); any other number changes nothing.
    void runSceneNumber(int n);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    /// True once the celebration has finished.
    bool isReady() const { return popupReady; }

  private:
    int levelNumber = 0;
    engine::Node* openerLayer = nullptr;        // not owned
    engine::Node* popupRoot = nullptr;          // child of the layer
    engine::Timeline* popupTimeline = nullptr;  // runs on popupRoot
    engine::Node* homeButton = nullptr;         // children of popupRoot
    engine::Node* replayButton = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* moreGamesButton = nullptr;
    engine::Node* popupPanel = nullptr;  // "popup", with the texts "Text" and "Text1"
    engine::ParticleSystem* hearts[2] = {nullptr, nullptr};
    engine::ParticleSystem* stars = nullptr;
    bool popupReady = false;
};

}  // namespace salon
