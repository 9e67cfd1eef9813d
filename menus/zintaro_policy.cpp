#include "menus/zintaro_policy.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "shared/touch_listener.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
// The maker's web host, used when the launch names no privacy page.
constexpr const char* kDefaultPrivacyHost = "https://www.zorbeta.net";
constexpr const char* kPrivacyPath = "/privacy-mobile.html";
}  // namespace

std::string zintaroPolicy::privacyAddress() {
    const std::string& configured = launchOptions().privacyUrl;
    return configured.empty() ? std::string(kDefaultPrivacyHost) + kPrivacyPath : configured;
}

zintaroPolicy* zintaroPolicy::createzintaroPolicy(Menu* menu, Node* layer) {
    return createAutoreleased<zintaroPolicy>(menu, layer);
}

bool zintaroPolicy::init(Menu* menu, Node* layer) {
    if (!Layer::init()) return false;
    opener = layer;
    listenToTouches(this);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    return true;
}

void zintaroPolicy::showpolicyBg() {
    policyPanel = Sprite::create("privecypolicy/backPenal.png");
    policyPanel->setPosition(480, 320);
    addChild(policyPanel, 4);
    policyBackground = Sprite::create("privecypolicy/white.png");
    policyBackground->setPosition(480, 320);
    addChild(policyBackground, 0);
    if (!Services::settings().getBool("privacyload", false)) {
        policyWebView = WebView::create();
        policyWebView->setUnavailableText("The privacy policy can be read at");
        policyWebView->loadURL(privacyAddress());
        policyWebView->setPosition(475.26f, 304.47f);
        policyWebView->setContentSize({800, 400});
        policyWebView->setScalesPageToFit(true);
        addChild(policyWebView, 0);
    }
    policyClose = Sprite::create("privecypolicy/cross.png");
    // On the panel's top-right corner: clear of the privacy button it opens from (a second tap
    // there would close it at once) and with its whole touch area on the screen.
    policyClose->setPosition(890.f, 552.f);
    policyClose->setScale(0.72f);
    addChild(policyClose, 8);
    // While it is open the host's ads keep off the panel.
    Director::instance().eventDispatcher().modals().cover(this);
}

bool zintaroPolicy::onTouchBegan(Touch* touch, Event*) {
    if (!policyClose) return false;
    if (policyClose->isVisible() && touches(policyClose, touch->getLocation())) {
        Services::settings().setBool("privacyload", true);
        policyPanel->setVisible(false);
        if (policyWebView) {
            policyWebView->removeFromParent();
            policyWebView = nullptr;
        }
        policyClose->setVisible(false);
        policyBackground->setVisible(false);
        Director::instance().eventDispatcher().modals().uncover(this);
    }
    return false;
}

}  // namespace salon
