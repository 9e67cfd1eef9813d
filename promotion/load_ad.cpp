/*
 * Covers a host layer with a loading picture while an interstitial is requested, then takes the
 * cover away again. loadInterAd() stores the host and menu, and showImage() builds the overlay
 * from them, so the host must be set first. Two sequences then run side by side: one on the bar,
 * which fills it and removes the overlay, and one on the host, which shows the ad.
 */
#include "promotion/load_ad.h"

#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/progress_timer.h"
#include "engine/core/sprite.h"
#include "promotion/root.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

void loadAd::loadInterAd(Node* layer, Menu* menu) {
    adHostLayer = layer;
    adHostMenu = menu;
    showImage();
}

void loadAd::showImage() {
    if (!adHostLayer) return;
    Size visible = Director::instance().getVisibleSize();

    overlayBackground = Sprite::create("promotion/Adloading/bg.png");
    overlayBackground->setPosition(0, 0);
    overlayBackground->setAnchorPoint({0, 0});
    adHostLayer->addChild(overlayBackground, 33);
    // While it is up the overlay takes every touch (nothing starts behind it before the
    // interstitial is shown); the back key still opens the exit dialog over it.
    EventDispatcher& events = Director::instance().eventDispatcher();
    events.modals().push(overlayBackground);
    settings::write(keys::BigBannerload, false);
    if (adHostMenu) adHostMenu->setEnabled(false);
    Root::shared()->loadAds(2);

    // The bar's centre is at 0.5 - 0.34 = 0.16 of the visible height: 96 for a height of 600.
    barPosition = Vec2(visible.width / 2, visible.height * 0.5f + visible.height * -34.0f / 100.0f);
    settings::write(keys::isOnLoading, true);
    overlayStrip = Sprite::create("promotion/Adloading/strip.png");
    overlayStrip->setPosition(barPosition);
    overlayBackground->addChild(overlayStrip, 3);
    overlayBar = ProgressTimer::create(Sprite::create("promotion/Adloading/bar.png"));
    overlayBar->setBarChangeRate({1, 0});
    overlayBar->setMidpoint({0, 0.5f});
    overlayBar->setPercentage(0);
    overlayBar->setPosition(barPosition);
    overlayBackground->addChild(overlayBar, 5);

    int useCase = settings::read(keys::useCase);
    settings::write(keys::load, 1);
    // Reads back the 1 just written, so the bar fills in one second and the overlay goes after 1 +
    // 1 + 0.2 = 2.2 s.
    int fill = settings::read(keys::load);
    int show = settings::read(keys::show);
    if (useCase != 1 && useCase != 2) return;

    // The callbacks run later, so they hold copies of these pointers instead of reading members
    // that another call may have replaced. The menu must still exist by then.
    Sprite* background = overlayBackground;
    Node* host = adHostLayer;
    Menu* menu = adHostMenu;
    overlayBar->runAction(Sequence::create(
        {DelayTime::create(1.0), ProgressTo::create(fill, 100.f), CallFunc::create([] {
             settings::write(keys::isOnLoading, false);
             logDebug("i am back form hell");
         }),
         DelayTime::create(0.2), CallFunc::create([background, host, menu] {
             background->stopAllActions();
             Director::instance().eventDispatcher().modals().remove(background);
             host->removeChild(background, true);
             if (menu) menu->setEnabled(true);
             settings::write(keys::BigBannerload, true);
         })}));
    // Runs on the host, not on the overlay, so removing the overlay does not take this timer with
    // it.
    adHostLayer->runAction(Sequence::create(
        {DelayTime::create(show + 1), CallFunc::create([] { Root::shared()->showAds(2); })}));
}

}  // namespace salon
