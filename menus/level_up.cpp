/*
 * Builds the level-complete popup from its scene file, plays a timed celebration over it, and then
 * switches scenes on a tap. createLevelUp runs init, which leaves the particles stopped and the
 * popup deaf to touches; showLevel must follow, since its last step sets popupReady and
 * onTouchBegan ignores touches until then. returncapture adapts the layout for an activity without
 * a successor. The level number given at creation decides where replay and next lead, through
 * runSceneNumber.
 */
#include "menus/level_up.h"

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/touch.h"
#include "promotion/more_apps.h"
#include "shared/leaving_touch.h"
#include "shared/scene_factories.h"
#include "shared/settings_keys.h"
#include "shared/touch_listener.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kPopupFile = "levelUpMenu.csb";
constexpr const char* kSelectionSound = "sounds/selection.mp3";

// Null both when the child is missing and when it is a node of another type, so callers test the
// result before use.
ParticleSystem* particleChild(Node* root, const char* name) {
    auto* system = dynamic_cast<ParticleSystem*>(root->getChildByName(name));
    if (!system) logWarning("%s has no particle system \"%s\"", kPopupFile, name);
    return system;
}

bool hits(const Node* node, const Vec2& world) {
    return node && touches(node, world);
}
}  // namespace

LevelUp* LevelUp::createLevelUp(Menu* menu, Node* layer, int level) {
    return createAutoreleased<LevelUp>(menu, layer, level);
}

bool LevelUp::init(Menu* menu, Node* layer, int level) {
    if (!Layer::init()) return false;
    levelNumber = level;
    openerLayer = layer;

    listenToTouches(this);
    // The popup covers the game: the host's ads keep off it until the scene goes.
    Director::instance().eventDispatcher().modals().cover(this);

    popupReady = false;
    popupRoot = SceneFile::loadNode(kPopupFile);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    popupRoot->setPosition(480, 320);
    popupRoot->setAnchorPoint({0.5f, 0.5f});
    popupRoot->setScale(1.0f);
    addChild(popupRoot, 15);
    popupRoot->setGlobalZOrder(10);
    popupTimeline = SceneFile::loadTimeline(kPopupFile);
    popupRoot->runAction(popupTimeline);

    homeButton = popupRoot->getChildByName("home");
    replayButton = popupRoot->getChildByName("replay");
    nextButton = popupRoot->getChildByName("next");
    moreGamesButton = popupRoot->getChildByName("moreGames");
    popupPanel = popupRoot->getChildByName("popup");
    if (!homeButton || !replayButton || !nextButton || !moreGamesButton || !popupPanel)
        logWarning("%s lacks one of \"home\", \"replay\", \"next\", \"moreGames\", \"popup\"",
                   kPopupFile);
    if (moreGamesButton) {
        moreGamesButton->setVisible(false);
        moreGamesButton->setScale(0);
    }
    hearts[0] = particleChild(popupRoot, "heart0");
    hearts[1] = particleChild(popupRoot, "heart1");
    stars = particleChild(popupRoot, "star");
    // Silences the particles until showLevel restarts each at its own moment.
    for (ParticleSystem* system : {hearts[0], hearts[1], stars})
        if (system) system->stopSystem();
    return true;
}

void LevelUp::showLevel() {
    ParticleSystem* heart0 = hearts[0];
    ParticleSystem* heart1 = hearts[1];
    ParticleSystem* star = stars;
    Timeline* timeline = popupTimeline;
    // The delays add up from the call: reward animation at 0 s, first heart at 0.33 s, second at
    // 0.48 s, stars, voice and looping text at 1.48 s. popupReady is set in that last step, so a
    // tap cannot cut the celebration short.
    runAction(Sequence::create({
        CallFunc::create([this, timeline] {
            playEffect("sounds/when-sparkles-drop.mp3", false);
            timeline->play("ToyRewardGiven", false);
        }),
        DelayTime::create(0.33),
        CallFunc::create([heart0] {
            if (heart0) heart0->resetSystem();
        }),
        DelayTime::create(0.15),
        CallFunc::create([heart1] {
            if (heart1) heart1->resetSystem();
        }),
        DelayTime::create(1.0),
        CallFunc::create([this, star, timeline] {
            if (star) star->resetSystem();
            playVoice("sounds/congratulation.mp3");
            timeline->play("TextAni", true);
            popupReady = true;
        }),
    }));
}

void LevelUp::returncapture() {
    if (popupPanel) {
        if (Node* text = popupPanel->getChildByName("Text")) text->setVisible(false);
        if (Node* text = popupPanel->getChildByName("Text1")) text->setVisible(true);
    }
    if (!nextButton) return;
    nextButton->setVisible(false);
    // Without next, home and replay keep their spacing and stand centred where the three stood.
    if (homeButton && replayButton) {
        // Half the gap between next and replay. With the three at x 380, 480 and 580, say, the
        // shift is 50: home goes to 430 and replay to 530, centred on 480. The shift adds to the
        // current positions, so call this once per popup.
        float shift = (nextButton->getPositionX() - replayButton->getPositionX()) * 0.5f;
        homeButton->setPositionX(homeButton->getPositionX() + shift);
        replayButton->setPositionX(replayButton->getPositionX() + shift);
    }
}

void LevelUp::runSceneNumber(int n) {
    Destination activity = activityDestination(n);
    if (activity == Destination::None) return;
    runScene(sceneFor(activity));
}

bool LevelUp::onTouchBegan(Touch* touch, Event*) {
    if (!popupReady) return false;
    const Vec2 point = touch->getLocation();
    playEffect(kSelectionSound, false);
    EventDispatcher& events = Director::instance().eventDispatcher();

    // Home, replay and next lead to other screens (shared/leaving_touch.h).
    const bool mayLeave = mayLeaveScene(touch);
    if (mayLeave && hits(homeButton, point)) {
        // The selection screen reads and clears this when it enters, so it has to be written
        // before the scene change. Replay leaves it alone.
        settings::write(keys::showInterAd, true);
        // Empties the whole dispatcher, so the activity underneath stops hearing touches too.
        events.removeAllEventListeners();
        runScene(sceneFor(Destination::Selection));
    } else if (mayLeave && hits(replayButton, point)) {
        events.removeAllEventListeners();
        runSceneNumber(levelNumber);
    } else if (mayLeave && hits(nextButton, point) && nextButton->isVisible()) {
        // Reached only while next is visible: returncapture hides the button but leaves it in the
        // tree, so visibility is tested besides the position.
        settings::write(keys::showInterAd, true);
        events.removeAllEventListeners();
        // From level 2 this opens activity 3.
        runSceneNumber(levelNumber + 1);
    }
    if (hits(moreGamesButton, point)) {
        stopAllEffect();
        playEffect(kSelectionSound, false);
        settings::write(keys::MoreAppClick, false);
        openMoreApps(this);
    }
    return false;
}

}  // namespace salon
