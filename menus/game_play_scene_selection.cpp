/*
 * Loads the selection screen from its scene file, lets it idle, and turns a tap into a scene
 * change. init builds the nodes and attaches their timelines, onEnter adds the trail, the controls
 * and the exit dialog, and onEnterTransitionDidFinish starts the animations and arms the buttons.
 * onTouchBegan routes taps, refusing them while sceneBusy is set or scene touches are off.
 * Settings carry state between screens: showInterAd arrives from the level popup, and MoreAppClick
 * tells when the more-apps screen is done.
 */
#include "menus/game_play_scene_selection.h"

#include <string>
#include <vector>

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
#include "promotion/exit_menu.h"
#include "promotion/more_apps.h"
#include "shared/leaving_touch.h"
#include "shared/scene_factories.h"
#include "shared/settings_keys.h"
#include "shared/touch_listener.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSelectionFile = "Selection.csb";
constexpr const char* kSelectionSound = "sounds/selection.mp3";
// Indexed from zero, while the scene file counts from one: "select3" is index 2 and opens Level3.
// Keep one entry per button, since C++ fills a missing one with a zero value without an error.
constexpr Destination kDestinationOfButton[GamePlaySceneSelection::kButtons] = {
    Destination::MakeUp, Destination::Cleaning, Destination::Level3, Destination::Cake};

/// True when the touch at `world` lands on `node`.
bool hits(const Node* node, const Vec2& world) {
    return node && touches(node, world);
}
}  // namespace

Scene* GamePlaySceneSelection::scene() {
    Scene* scene = Scene::create();
    if (GamePlaySceneSelection* layer = GamePlaySceneSelection::create()) scene->addChild(layer);
    return scene;
}

bool GamePlaySceneSelection::init() {
    if (!Layer::init()) return false;
    // Done before anything here is loaded, so the textures of this screen are not the ones
    // dropped.
    TextureCache::instance().removeAllTextures();

    listenToTouchesAndMoves(this);

    Sprite* black = Sprite::create("black.png");
    black->setAnchorPoint({0, 1});
    black->setScale(1);
    black->setPosition(0, 640);
    addChild(black, 30);

    selectionRoot = SceneFile::loadNode(kSelectionFile);
    selectionTimeline = SceneFile::loadTimeline(kSelectionFile);
    addChild(selectionRoot, 0);
    selectionRoot->runAction(selectionTimeline);
    selectionTimeline->gotoFrameAndPause(0);

    appPromotionButton = selectionRoot->getChildByName("apppromotionbtn");
    if (appPromotionButton) {
        appPromotionButton->setVisible(false);
        appPromotionButton->setOpacity(0);
    } else {
        logWarning("%s has no \"apppromotionbtn\"", kSelectionFile);
    }

    for (int i = 0; i < kButtons; ++i) {
        std::string number = std::to_string(i + 1);
        selectButtons[i] = selectionRoot->getChildByName("select" + number);
        // A missing button leaves both its slots null; the later loop and hits() skip null
        // entries.
        if (!selectButtons[i]) {
            logWarning("%s has no \"select%s\"", kSelectionFile, number.c_str());
            continue;
        }
        selectTimelines[i] = SceneFile::loadTimeline("Select" + number + ".csb");
        selectButtons[i]->runAction(selectTimelines[i]);
        selectTimelines[i]->gotoFrameAndPause(0);
    }
    for (bool& armed : activityArmed) armed = false;

    for (int i = 0; i < kCharacters; ++i) {
        std::string number = std::to_string(i + 1);
        Node* character = selectionRoot->getChildByName("char" + number);
        if (!character) {
            logWarning("%s has no \"char%s\"", kSelectionFile, number.c_str());
            continue;
        }
        characterTimelines[i] = SceneFile::loadTimeline("selecChar" + number + ".csb");
        character->runAction(characterTimelines[i]);
    }
    return true;
}

void GamePlaySceneSelection::onEnter() {
    // LevelUp sets this flag on home and next. It is cleared before the ad is requested, so one
    // setting leads to one request and a later return does not repeat it.
    if (settings::read(keys::showInterAd)) {
        settings::write(keys::showInterAd, false);
        loadInterAd(this, nullptr);
    }

    trailParticle = ParticleSystem::create("particles/moveParticle.plist");
    trailParticle->setName("trailParticle");
    trailParticle->setPosition(480, 320);
    addChild(trailParticle, 6);
    trailParticle->stopSystem();

    homeButton = Sprite::create("home.png");
    homeButton->setName("homeButton");
    // Home and sound stand 96 apart and 40 up, so that their touch areas keep 24 units between
    // them and stay on the screen.
    homeButton->setPosition(444, 40);
    addChild(homeButton, 1);

    addSoundButton(540, 40, this);
    showSoundBtn();

    exitDialog = exitMenu::createExitMenu(nullptr, this);
    if (exitDialog) {
        exitDialog->setGlobalZOrder(10);
        addChild(exitDialog, 30);
    }
    // Called last, so the nodes added above are already children when the base class enters.
    Layer::onEnter();
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The idle loop plays "ani1" on two groups of characters in turn (by number, 1 to 7).
    auto playGroup = [this](std::vector<int> group) {
        // The group is captured by copy because the loop calls this long after playGroup has
        // returned.
        return CallFunc::create([this, group] {
            for (int n : group)
                if (Timeline* t = characterTimelines[n - 1]) t->play("ani1", false);
        });
    };
    // One round lasts 1.0 + 3.333 + 2.333 = 6.666 s. The first group starts at 1.0 s and the
    // second at 4.333 s, and the wait back to the first is again 3.333 s, so the third character,
    // which is in both groups, plays at even intervals.
    runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0), playGroup({1, 3, 5}), DelayTime::create(3.333f),
                          playGroup({2, 3, 6, 7}), DelayTime::create(2.333f)})));
    runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([this] {
                                    playVoice("sounds/game-mode-choose.mp3");
                                    selectionTimeline->play("duck", true);
                                    for (bool& armed : activityArmed) armed = true;
                                    for (Timeline* t : selectTimelines)
                                        if (t) t->play("blink", true);
                                })}));
}

bool GamePlaySceneSelection::onTouchBegan(Touch* touch, Event*) {
    if (!isSceneTouchEnable() || sceneBusy) return false;
    const Vec2 world = touch->getLocation();
    Vec2 point = convertToNodeSpace(world);
    trailParticle->setPosition(point);
    trailParticle->resetSystem();

    if (hits(appPromotionButton, world)) {
        sceneBusy = true;
        stopAllEffect();
        playEffect(kSelectionSound, false);
        // Reset before the polling starts: a true left from an earlier visit would end the wait on
        // the first read.
        settings::write(keys::MoreAppClick, false);
        moreappCheck();
        openMoreApps(this);
    }
    // Home and the activities lead to other screens (shared/leaving_touch.h).
    const bool mayLeave = mayLeaveScene(touch);
    if (mayLeave && hits(homeButton, world)) {
        // Removes every listener, not just this layer's, so no second tap can start another scene
        // change; stopAllActions then ends the idle loop and any pending poll.
        Director::instance().eventDispatcher().removeAllEventListeners();
        stopAllActions();
        stopAllEffect();
        playEffect(kSelectionSound, false);
        runScene(sceneFor(Destination::MainMenu));
        return false;
    }
    for (int i = 0; i < kButtons; ++i) {
        if (mayLeave && activityArmed[i] && hits(selectButtons[i], world)) {
            chooseActivity(i);
            return false;
        }
    }
    // Claiming the touch is what brings the later move and end calls, which drag the trail and
    // stop it.
    return true;
}

// Takes the zero-based index, unlike isArmed, which counts from one: "select2" arrives as 1 and
// opens Cleaning.
void GamePlaySceneSelection::chooseActivity(int i) {
    activityArmed[i] = false;
    sceneBusy = true;
    Director::instance().eventDispatcher().removeAllEventListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelectionSound, false);
    runScene(sceneFor(kDestinationOfButton[i]));
}

void GamePlaySceneSelection::onTouchMoved(Touch* touch, Event*) {
    trailParticle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void GamePlaySceneSelection::onTouchEnded(Touch*, Event*) {
    trailParticle->stopSystem();
}

// Reads at once, then again after each 2 s wait, with each poll queuing the next. A screen closed
// 2.5 s after opening is noticed at the 4 s read, so touches can stay blocked for up to 2 s
// longer.
void GamePlaySceneSelection::moreappCheck() {
    if (settings::read(keys::MoreAppClick)) {
        sceneBusy = false;
        return;
    }
    runAction(
        Sequence::create({DelayTime::create(2.0), CallFunc::create([this] { moreappCheck(); })}));
}

}  // namespace salon
