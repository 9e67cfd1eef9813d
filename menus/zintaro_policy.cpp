#include "menus/zintaro_policy.h"

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/services/launch_options.h"
#include "engine/services/web_view.h"
#include "shared/game_texts.h"
#include "shared/language.h"
#include "shared/settings_keys.h"
#include "shared/touch_listener.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
// The maker's web host, used when the launch names no privacy page.
constexpr const char* kDefaultPrivacyHost = "https://www.zorbeta.net";
constexpr const char* kPrivacyPath = "/privacy-mobile.html";
// The row of flags below the frame, centred under the page: centres kFlagStep apart. The
// language spoken shows its flag whole and bright; the others stand back, smaller and dimmer.
constexpr float kFlagRowX = 475.f, kFlagRowY = 55.f, kFlagStep = 98.f;
constexpr float kChosenScale = 1.f, kOtherScale = 0.86f;
const Color3B kChosenTint{255, 255, 255}, kOtherTint{190, 180, 200};
}  // namespace

std::string zintaroPolicy::privacyAddress() {
    const std::string& configured = launchOptions().privacyUrl;
    // A configured address is used whole; the path is appended only to the default host.
    return configured.empty() ? std::string(kDefaultPrivacyHost) + kPrivacyPath : configured;
}

std::string zintaroPolicy::privacyAddress(const std::string& code) {
    const std::string english = privacyAddress();
    if (code == kDefaultLanguage || !speaks(code)) return english;
    // The language goes in as a folder in front of the file: before the last '/' of the path
    // (not into the host, nor into a query or fragment).
    const std::size_t scheme = english.find("://");
    const std::size_t pathStart = english.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const std::size_t pathEnd =
        std::min(english.find_first_of("?#", pathStart == std::string::npos ? 0 : pathStart),
                 english.size());
    if (pathStart == std::string::npos || pathStart > pathEnd) {
        const std::size_t hostEnd =
            std::min(english.find_first_of("?#", scheme == std::string::npos ? 0 : scheme + 3),
                     english.size());
        return english.substr(0, hostEnd) + "/" + code + "/" + english.substr(hostEnd);
    }
    const std::size_t lastSlash = english.rfind('/', pathEnd - 1);
    return english.substr(0, lastSlash + 1) + code + english.substr(lastSlash);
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
    if (!settings::read(keys::privacyload)) {
        policyWebView = WebView::create();
        policyWebView->setPosition(475.26f, 304.47f);
        policyWebView->setContentSize({800, 400});
        policyWebView->setScalesPageToFit(true);
        addChild(policyWebView, 0);
    }
    for (std::size_t i = 0; i < spokenLanguages().size(); ++i) {
        const std::string& code = spokenLanguages()[i];
        Sprite* flag = Sprite::create("privecypolicy/flag-" + code + ".png");
        flag->setPosition(
            kFlagRowX + (float(i) - float(spokenLanguages().size() - 1) / 2.f) * kFlagStep,
            kFlagRowY);
        addChild(flag, 8);
        policyFlags.emplace_back(code, flag);
    }
    showLanguage();
    policyClose = Sprite::create("privecypolicy/cross.png");
    // On the panel's top-right corner: clear of the privacy button it opens from (a second tap
    // there would close it at once) and with its whole touch area on the screen.
    policyClose->setPosition(890.f, 552.f);
    policyClose->setScale(0.72f);
    addChild(policyClose, 8);
    // While it is open the host's ads keep off the panel.
    Director::instance().eventDispatcher().modals().cover(this);
}

Sprite* zintaroPolicy::flagOf(const std::string& code) const {
    for (const auto& [flagCode, flag] : policyFlags)
        if (flagCode == code) return flag;
    return nullptr;
}

void zintaroPolicy::showLanguage() {
    const std::string& code = currentLanguage();
    for (const auto& [flagCode, flag] : policyFlags) {
        flag->setScale(flagCode == code ? kChosenScale : kOtherScale);
        flag->setColor(flagCode == code ? kChosenTint : kOtherTint);
    }
    if (!policyWebView) return;
    policyWebView->setLoadingText(gameText(GameText::PageLoading, code));
    policyWebView->setUnavailableText(gameText(GameText::PrivacyReadAt, code));
    const std::string address = privacyAddress(code);
    if (policyWebView->getURL() != address) policyWebView->loadURL(address, privacyAddress());
}

void zintaroPolicy::pickLanguage(const std::string& code) {
    if (!speaks(code)) return;
    speakLanguage(code, FileLookup::instance());
    settings::write(keys::language, code);
    logInfo("salon: speaking %s (a flag of the privacy panel)", code.c_str());
    showLanguage();
}

bool zintaroPolicy::onTouchBegan(Touch* touch, Event*) {
    if (!policyClose) return false;
    if (policyClose->isVisible()) {
        for (const auto& [code, flag] : policyFlags) {
            if (flag->isVisible() && touches(flag, touch->getLocation())) {
                playEffect("sounds/selection.mp3", false);
                pickLanguage(code);
                return false;
            }
        }
    }
    if (policyClose->isVisible() && touches(policyClose, touch->getLocation())) {
        settings::write(keys::privacyload, true);
        policyPanel->setVisible(false);
        if (policyWebView) {
            policyWebView->removeFromParent();
            policyWebView = nullptr;
        }
        policyClose->setVisible(false);
        policyBackground->setVisible(false);
        for (const auto& entry : policyFlags) entry.second->setVisible(false);
        Director::instance().eventDispatcher().modals().uncover(this);
    }
    return false;
}

}  // namespace salon
