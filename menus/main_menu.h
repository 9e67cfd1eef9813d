#pragma once
// The main menu: the title screen between the loading scene and the activity selection, and
// where the home buttons lead. Two characters idle, the title, play, more games, rate us and
// privacy come in with the intro; the menu starts the music, the sound button, the exit
// dialog, asks for the banner and starts the more-apps feed once per launch.
//
// Its single-touch listener ignores touches while the menu is busy or the touch gate is
// closed, and otherwise tests every button in a fixed order (privacy, more games, play,
// title, rate us, then the rate-us answers yes and no: "yes" opens the store page once a
// grown-up passed the parental gate); each test that passes acts, and the
// later ones still run unless the button ends the touch. While the privacy panel or the
// more-apps screen is open the menu is busy and polls every 2 s for them to close.

#include <functional>

#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "shared/music.h"
#include "shared/setting.h"

namespace engine {
class Event;
class ParticleSystem;
class Scene;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class exitMenu;

class MainMenu : public engine::Layer, public Music {
  public:
    /// A new scene holding one main menu.
    static engine::Scene* scene();
    static MainMenu* create();
    MainMenu();
    ~MainMenu() override;

    bool init() override;
    /// Music, sound button, trail particle and exit dialog, then the engine's entry.
    void onEnter() override;
    /// Starts the intro.
    void onEnterTransitionDidFinish() override;

    /// The characters' idle loop: "ani1" on both, 4 s, "ani2" on both, 4 s, forever.
    void charAni();
    /// Re-arms the menu once the privacy panel wrote "privacyload"; else asks again in 2 s.
    void privacyload();
    /// Re-arms the menu once the more-apps screen wrote "MoreAppClick"; else asks again in 2 s.
    void morefunload();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /// Read-only views for tests and reports.
    bool isBusy() const { return menuBusy; }
    bool isTitleReady() const { return titleReady; }
    bool isPlayArmed() const { return playActive; }
    bool isMoreGamesArmed() const { return moreGamesActive; }
    bool isPrivacyArmed() const { return privacyActive; }
    bool isRateYesArmed() const { return rateYesActive; }
    bool isRateNoArmed() const { return rateNoActive; }

  private:
    /// True when `node`'s bounding box holds the world point `touch` (tested in the node's
    /// parent space, so the boxes of nested nodes are compared in their own space).
    static bool hits(const engine::Node* node, const engine::Vec2& touch);
    /// Runs `then` on the layer after `seconds`.
    void after(double seconds, std::function<void()> then);
    /// The polling of privacyload() and morefunload(): `key` true re-arms the menu.
    void pollUntilClosed(const Setting<bool>& key, void (MainMenu::*again)());
    void rearm();
    void pressPrivacy();
    void pressMoreGames();
    void pressPlay();
    void pressTitle();
    void showRateUs();
    void answerRateUs(bool yes);

    // Nodes of "mainMenu.csb" (owned by menuRoot) and the timelines running on them.
    engine::Node* menuRoot = nullptr;
    engine::Timeline* menuTimeline = nullptr;
    engine::Node* playButton = nullptr;
    engine::Node* playParticle = nullptr;  // "playBtn/play/playexp"
    engine::Node* moreGamesButton = nullptr;
    engine::Node* titleNode = nullptr;
    engine::Node* rateUsButton = nullptr;
    engine::Node* privacyButton = nullptr;
    engine::Timeline* playTimeline = nullptr;
    engine::Timeline* moreGamesTimeline = nullptr;
    engine::Timeline* titleTimeline = nullptr;
    engine::Timeline* rateUsTimeline = nullptr;
    engine::Timeline* characterTimelines[2] = {nullptr, nullptr};  // on "char1", "char2"

    // The rate-us dialog of "rateusland.csb" (a child of the layer).
    engine::Node* rateDialog = nullptr;
    engine::Timeline* rateDialogTimeline = nullptr;
    engine::Node* rateYes = nullptr;
    engine::Node* rateNo = nullptr;

    engine::RefPtr<engine::ParticleSystem> trailParticle;  // a child of the layer once entered
    exitMenu* exitDialog = nullptr;                        // child of the layer

    bool menuBusy = false;
    bool titleReady = false;
    bool playActive = false;
    bool moreGamesActive = false;
    bool privacyActive = false;
    bool rateYesActive = false;
    bool rateNoActive = false;
};

}  // namespace salon
