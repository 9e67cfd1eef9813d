#include "promotion/exit_menu.h"

#include "engine/assets/scene_file.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "shared/settings_keys.h"
#include "shared/touch_gate.h"
#include "shared/touch_listener.h"

namespace salon {

using namespace engine;

exitMenu* exitMenu::createExitMenu(Menu* menu, Node* layer) {
    return createAutoreleased<exitMenu>(menu, layer);
}

bool exitMenu::init(Menu* menu, Node* layer) {
    logDebug("EM 1");
    if (!Layer::init()) return false;
    hostMenu = menu;
    hostLayer = layer;
    listenToTouches(this);
    loadDefault();
    logDebug("EM 14");
    return true;
}

void exitMenu::loadDefault() {
    logDebug("EM 50");
    openTouchGate();
    dialogShown = false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::instance().eventDispatcher().addEventListenerWithFixedPriority(keys, 3);
    keyListener = keys;

    backdropNode = SceneFile::loadNode("Armatures/black.csb");
    backdropNode->setPosition(480, 320);
    backdropNode->setAnchorPoint({0.5f, 0.5f});
    backdropNode->setGlobalZOrder(2);
    addChild(backdropNode, 0);
    backdropNode->setVisible(false);

    dialogNode = SceneFile::loadNode("exitMenu.csb");
    dialogNode->setPosition(480, 320);
    dialogNode->setAnchorPoint({0.5f, 0.5f});
    dialogNode->setGlobalZOrder(2);
    addChild(dialogNode, 0);
    dialogTimeline = SceneFile::loadTimeline("exitMenu.csb");
    dialogNode->runAction(dialogTimeline);
    dialogTimeline->gotoFrameAndPause(0);

    textNode = dialogNode->getChildByName("text");
    yesButton = textNode ? textNode->getChildByName("yes") : nullptr;
    noButton = textNode ? textNode->getChildByName("no") : nullptr;
    if (!textNode || !yesButton || !noButton)
        logError(
            "exitMenu.csb lacks \"text\", \"text/yes\" or \"text/no\"; the dialog cannot be "
            "answered");
    logDebug("EM 55");
}

void exitMenu::cleanup() {
    if (keyListener) Director::instance().eventDispatcher().removeEventListener(keyListener.get());
    Layer::cleanup();
}

// Covers a dialog destroyed without cleanup() having run, where the listener would otherwise call
// into a dead object.
exitMenu::~exitMenu() {
    if (keyListener) Director::instance().eventDispatcher().removeEventListener(keyListener.get());
}

void exitMenu::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back && key != KeyCode::Backspace) return;
    if (!dialogShown) {
        dialogShown = true;
        // Over whatever is open (more games, a popup, the privacy panel, the ad overlay), and
        // alone in answering touches and the back key until it is hidden again.
        Director::instance().eventDispatcher().modals().push(this, keyListener.get());
        closeTouchGate();
        dialogTimeline->play("exitIn", false);
        backdropNode->setVisible(true);
        settings::write(keys::exitVisible, true);
        if (hostMenu) hostMenu->setEnabled(false);
    } else {
        hideDialog(true);
    }
}

void exitMenu::hideDialog(bool byBackKey) {
    dialogShown = false;
    // The scene answers again from the next touch on; the dialog keeps drawing over
    // everything while "exitOut" takes it away.
    const bool raised = hasDrawFloor();
    const float drawLevel = getDrawFloor();
    Director::instance().eventDispatcher().modals().remove(this);
    if (raised) setDrawFloor(drawLevel);
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] {
                                    if (!dialogShown) openTouchGate();
                                })}));
    dialogTimeline->play("exitOut", false);
    backdropNode->setVisible(false);
    if (byBackKey) settings::write(keys::exitVisible, false);
    // Once more a moment later, unless the dialog is up again by then: "exitVisible" is true
    // exactly while it is on screen, however fast the back key comes.
    runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([this] {
                                    if (!dialogShown) settings::write(keys::exitVisible, false);
                                })}));
    if (hostMenu) hostMenu->setEnabled(true);
}

bool exitMenu::onTouchBegan(Touch* touch, Event*) {
    // Only a dialog on screen answers: the spots of its buttons mean nothing while it is
    // hidden or still on its way out.
    if (!textNode || !dialogShown) return false;
    Vec2 p = textNode->convertToNodeSpace(touch->getLocation());
    if (noButton && noButton->getBoundingBox().containsPoint(p)) hideDialog(false);
    if (yesButton && yesButton->getBoundingBox().containsPoint(p)) {
        settings::write(keys::exitVisible, false);
        Director::instance().end();
    }
    return false;
}

}  // namespace salon
