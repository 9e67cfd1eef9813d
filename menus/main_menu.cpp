/*
 * Runs the main menu: it loads the scene, plays the buttons and characters in, and answers taps on
 * play, the title, the rating dialog and the two overlays. init creates the nodes with their
 * timelines held at frame 0, onEnter adds the sound button, the trail and the exit dialog, and the
 * end of the transition starts the animations. onTouchBegan hands hits to the matching handlers.
 * menuBusy blocks new touches altogether, while the active flags and titleReady switch single
 * buttons; the overlays are watched by polling a setting until it reads true.
 */
#include "menus/main_menu.h"

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "menus/game_play_scene_selection.h"
#include "menus/zintaro_policy.h"
#include "promotion/exit_menu.h"
#include "promotion/more_apps.h"
#include "promotion/parental_gate.h"
#include "promotion/promotion.h"
#include "promotion/root.h"
#include "shared/leaving_touch.h"
#include "shared/settings_keys.h"
#include "shared/touch_listener.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
constexpr const char* kStoreLink = "market://details?id=net.zorbeta.tavilomerix";
constexpr int kBanner = 1;

/// Runs the timeline of `file` on `node`, held on frame 0; null (logged) without a node.
Timeline* runPaused(Node* node, const char* file) {
    // A scene file without the node costs only that animation: the null timeline is stored, and
    // play() skips it later.
    if (!node) {
        logError("main menu: no node for the timeline of %s", file);
        return nullptr;
    }
    Timeline* timeline = SceneFile::loadTimeline(file);
    node->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    return timeline;
}

void play(Timeline* timeline, const char* animation, bool loop) {
    if (timeline) timeline->play(animation, loop);
}

Node* child(Node* parent, const char* name) {
    Node* node = parent->getChildByName(name);
    if (!node) logError("main menu: the scene file has no \"%s\"", name);
    return node;
}
}  // namespace

Scene* MainMenu::scene() {
    Scene* scene = Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

MainMenu* MainMenu::create() {
    return createAutoreleased<MainMenu>();
}
MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

bool MainMenu::init() {
    if (!Layer::init()) return false;
    // Clears the cache while this screen has loaded nothing yet, so only earlier textures go.
    TextureCache::instance().removeAllTextures();

    // The more-apps feed once per launch: start-up clears "dDone".
    if (!settings::read(keys::dDone)) {
        // Stored before the request, so a later return to the menu in the same launch does not ask
        // again, even if the request failed.
        settings::write(keys::dDone, true);
        Promotion::shared()->callforMoreApps();
    }
    Root::shared()->showAds(kBanner);

    listenToTouchesAndMoves(this);

    Sprite* topStrip = Sprite::create("black.png");
    // Anchored by its top-left corner, the strip hangs down from y 640; z 30 puts it over the menu
    // at 0.
    topStrip->setAnchorPoint({0, 1});
    topStrip->setPosition(0, 640);
    addChild(topStrip, 30);

    moreGamesActive = playActive = privacyActive = true;
    settings::write(keys::levelCount, 0);
    menuBusy = titleReady = false;
    settings::write(keys::internetoff, false);

    // Created here but added to the layer only in onEnter, so the member has to keep it alive in
    // between.
    trailParticle = ParticleSystem::create("particles/moveParticle.plist");

    menuRoot = SceneFile::loadNode("mainMenu.csb");
    addChild(menuRoot, 0);
    menuTimeline = runPaused(menuRoot, "mainMenu.csb");

    privacyButton = child(menuRoot, "privacybtn");
    if (privacyButton) {
        privacyButton->setScale(0);
        privacyButton->setVisible(false);
        privacyButton->setOpacity(0);
    }
    playButton = child(menuRoot, "playBtn");
    playTimeline = runPaused(playButton, "MainplayBtn.csb");
    playParticle = playButton ? playButton->findByPath("play/playexp") : nullptr;
    // The cast yields null for a missing node as well as for one of another type, so both are
    // skipped.
    if (auto* particle = dynamic_cast<ParticleSystem*>(playParticle)) particle->stopSystem();

    moreGamesButton = child(menuRoot, "moreGames");
    moreGamesTimeline = runPaused(moreGamesButton, "MainmoreFun.csb");
    if (moreGamesButton) {
        moreGamesButton->setVisible(false);
        moreGamesButton->setOpacity(0);
    }
    for (int n = 1; n <= 2; ++n) {
        // For n = 1 this pairs node "char1" with "mainChar1.csb" and stores the timeline in slot
        // 0; charAni plays the slots together.
        Node* character = child(menuRoot, ("char" + std::to_string(n)).c_str());
        characterTimelines[n - 1] =
            runPaused(character, ("mainChar" + std::to_string(n) + ".csb").c_str());
    }
    titleNode = child(menuRoot, "title");
    titleTimeline = runPaused(titleNode, "Maintitle.csb");
    rateUsButton = child(menuRoot, "rateUs");
    rateUsTimeline = runPaused(rateUsButton, "Mainrateus.csb");

    rateDialog = SceneFile::loadNode("rateusland.csb");
    rateDialog->setPosition(480, 320);
    rateDialog->setAnchorPoint({0.5f, 0.5f});
    addChild(rateDialog, 2);
    rateDialogTimeline = runPaused(rateDialog, "rateusland.csb");
    rateYes = child(rateDialog, "yes");
    rateNo = child(rateDialog, "no");
    // The dialog is already in the tree, so its answers stay off until showRateUs has played it
    // in.
    rateNoActive = rateYesActive = false;
    return true;
}

void MainMenu::onEnter() {
    playbackGroundMusic("bg.mp3");
    addSoundButton(250, 40, this);  // its touch area wholly on the screen
    trailParticle->setPosition(480, 320);
    addChild(trailParticle.get(), 6);
    trailParticle->stopSystem();
    exitDialog = exitMenu::createExitMenu(nullptr, this);
    if (exitDialog) {
        exitDialog->setGlobalZOrder(10);
        addChild(exitDialog, 30);
    }
    Layer::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    menuBusy = false;
    // Counted from the end of the transition: voice and characters start at 0.5 s, buttons and
    // title come in at 0.9 s, and at 2.9 s they change to their idle loop and the title begins to
    // answer taps.
    runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            playVoice("sounds/welcome.mp3");
            charAni();
        }),
        DelayTime::create(0.4),
        CallFunc::create([this] {
            for (Timeline* t : {moreGamesTimeline, rateUsTimeline, titleTimeline, playTimeline})
                play(t, "inComing", false);
            play(menuTimeline, "ani", true);
        }),
        DelayTime::create(2.0),
        CallFunc::create([this] {
            for (Timeline* t : {playTimeline, moreGamesTimeline, rateUsTimeline, titleTimeline})
                play(t, "ani", true);
            titleReady = true;
        }),
    }));
}

// Returns at once and leaves an endless 8 s round running on the layer, "ani1" at 0 s and "ani2"
// at 4 s, until pressPlay stops the layer's actions.
void MainMenu::charAni() {
    auto both = [this](const char* animation) {
        return CallFunc::create([this, animation] {
            for (Timeline* t : characterTimelines) play(t, animation, false);
        });
    };
    runAction(RepeatForever::create(Sequence::create(
        {both("ani1"), DelayTime::create(4.0), both("ani2"), DelayTime::create(4.0)})));
}

// The wait is an action of the layer, so stopAllActions also cancels a callback that is still
// pending.
void MainMenu::after(double seconds, std::function<void()> then) {
    runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(then))}));
}

// A node without a parent counts as missed, so a button taken out of the tree no longer answers.
bool MainMenu::hits(const Node* node, const Vec2& touch) {
    return node && node->getParent() && touches(node, touch);
}

// --- Touches ------------------------------------------------------------------------------

bool MainMenu::onTouchBegan(Touch* touch, Event*) {
    const bool gateOpen = isSceneTouchEnable();
    logDebug(" __ %d  __ e = %d", gateOpen ? 1 : 0, menuBusy ? 1 : 0);
    // A closed gate means a dialog over the menu (the exit dialog) has the touch: its buttons
    // lie over the menu's, and a tap on its "no" must not also press play.
    if (menuBusy || !gateOpen) return false;
    const Vec2 world = touch->getLocation();
    trailParticle->setPosition(convertToNodeSpace(world));
    trailParticle->resetSystem();

    // These tests are not exclusive, so the flags keep one touch from pressing several of them:
    // pressPrivacy clears moreGamesActive and playActive, and pressMoreGames clears playActive,
    // before the next test reads them.
    if (privacyActive && hits(privacyButton, world)) pressPrivacy();
    if (moreGamesActive && hits(moreGamesButton, world)) pressMoreGames();
    // Play leads to another screen (shared/leaving_touch.h).
    if (playActive && hits(playButton, world) && mayLeaveScene(touch)) {
        pressPlay();
        // pressPlay has removed the listeners, so there are no later move or end calls to claim
        // the touch for.
        return false;
    }
    if (titleReady && hits(titleNode, world)) pressTitle();
    if (hits(rateUsButton, world)) showRateUs();
    if (rateYesActive && hits(rateYes, world)) answerRateUs(true);
    if (rateNoActive && hits(rateNo, world)) {
        answerRateUs(false);
        return true;
    }
    return true;
}

void MainMenu::onTouchMoved(Touch* touch, Event*) {
    trailParticle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void MainMenu::onTouchEnded(Touch*, Event*) {
    trailParticle->stopSystem();
}

void MainMenu::pressPrivacy() {
    stopAllEffect();
    menuBusy = true;
    // Closes the gate that onTouchBegan checks first; rearm opens it again once the panel's
    // setting reads true.
    disableSceneTouch();
    moreGamesActive = playActive = false;
    playEffect(kSelectionSound, false);
    // Has to be false before privacyload makes its first read below, or a true left from an
    // earlier visit would re-arm the menu at once.
    settings::write(keys::privacyload, false);
    if (zintaroPolicy* panel = zintaroPolicy::createzintaroPolicy(nullptr, this)) {
        addChild(panel, 3);
        panel->showpolicyBg();
    }
    privacyActive = false;
    privacyload();
}

void MainMenu::pressMoreGames() {
    stopAllEffect();
    playEffect(kSelectionSound, false);
    moreGamesActive = playActive = privacyActive = false;
    settings::write(keys::MoreAppClick, false);
    openMoreApps(this);
    morefunload();
}

void MainMenu::pressPlay() {
    stopAllEffect();
    playEffect(kSelectionSound, false);
    if (auto* particle = dynamic_cast<ParticleSystem*>(playParticle)) particle->resetSystem();
    menuBusy = true;
    play(playTimeline, "outGoing", false);
    settings::write(keys::firstLoad, false);
    // From here nothing of the scene reacts: touches, keys and the sound button go dead.
    Director::instance().eventDispatcher().removeAllEventListeners();
    // Must come before after(): the other way round it would cancel the wait that starts the next
    // scene. "outGoing" was started on the play button's timeline and has those 1.5 s to be seen.
    stopAllActions();
    stopAllEffect();
    after(1.5, [this] {
        playEffect(kSelectionSound, false);
        runScene(GamePlaySceneSelection::scene());
    });
}

void MainMenu::pressTitle() {
    titleReady = false;
    playVoice("welcome.mp3");
    play(titleTimeline, "touchani", false);
    // Until this fires, further taps on the title do nothing, so its voice and animation cannot be
    // restarted within 2 s.
    titleNode->runAction(Sequence::create(
        {DelayTime::create(2.0), CallFunc::create([this] { titleReady = true; })}));
}

void MainMenu::showRateUs() {
    play(rateDialogTimeline, "rateusShow", false);
    menuBusy = true;
    // Taps are held back for 0.5 s after the dialog starts to play in; from then on they count
    // again, now for yes and no too.
    after(0.5, [this] {
        menuBusy = false;
        rateNoActive = rateYesActive = true;
    });
}

void MainMenu::answerRateUs(bool yes) {
    if (yes) ParentalGate::openLink(kStoreLink);  // once a grown-up answered the gate
    play(rateDialogTimeline, "rateusout", false);
    // Blocks the menu for the first 0.5 s in which the dialog plays out.
    menuBusy = true;
    after(0.5, [this] { menuBusy = false; });
    (yes ? rateYesActive : rateNoActive) = false;
}

// --- Waiting for the overlays -------------------------------------------------------------

void MainMenu::privacyload() {
    pollUntilClosed(keys::privacyload, &MainMenu::privacyload);
}

void MainMenu::morefunload() {
    pollUntilClosed(keys::MoreAppClick, &MainMenu::morefunload);
}

// Serves both overlays: `again` is the member that called it, so each new poll comes back with the
// same key. The first read is immediate and the next ones follow every 2 s; an overlay closed
// after 3 s is noticed at 4 s.
void MainMenu::pollUntilClosed(const Setting<bool>& key, void (MainMenu::*again)()) {
    menuBusy = true;
    if (settings::read(key)) {
        rearm();
        return;
    }
    after(2.0, [this, again] { (this->*again)(); });
}

// Undoes in one step what pressPrivacy and pressMoreGames switched off, so either overlay can end
// here; of the two, only pressPrivacy itself closes the scene touch gate.
void MainMenu::rearm() {
    menuBusy = false;
    enableSceneTouch();
    moreGamesActive = playActive = privacyActive = true;
}

}  // namespace salon
