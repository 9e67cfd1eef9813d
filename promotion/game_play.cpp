#include "promotion/game_play.h"

#include <string>

#include "engine/assets/scene_file.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/services/services.h"
#include "promotion/promotion.h"
#include "promotion/root.h"

using namespace engine;

namespace {
constexpr const char* kSceneFile = "promotion/moreappPromotionland.csb";
constexpr int kBanner = 1;
/// Tiles from this index on open their link only when the feed gave them one.
constexpr int kFirstTileNeedingALink = 8;
}  // namespace

GamePlay* GamePlay::scene(int, int) { return createAutoreleased<GamePlay>(); }

bool GamePlay::init() {
    logDebug("1");
    if (!Layer::init()) return false;
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    logDebug("2");

    Promotion::shared()->callforMoreApps();
    SettingsStore& settings = Services::settings();
    settings.setBool("hidetestbaanner", true);
    Root::shared()->hideAds(kBanner);

    rootNode = SceneFile::loadNode(kSceneFile);
    logDebug("3");
    rootNode->setPosition(480, 320);
    rootNode->setAnchorPoint({0.5f, 0.5f});
    rootNode->setGlobalZOrder(3);
    addChild(rootNode, 0);
    screenTimeline = SceneFile::loadTimeline(kSceneFile);
    rootNode->runAction(screenTimeline);
    screenTimeline->gotoFrameAndPause(0);
    screenTimeline->play("showScreen", false);
    logDebug("8");

    closeButton = rootNode->getChildByName("crossbtn");
    nextButton = rootNode->getChildByName("nextbtn");
    backButton = rootNode->getChildByName("backbtn");
    for (int i = 0; i < kTileCount; ++i)
        tiles[i] = dynamic_cast<Sprite*>(rootNode->getChildByName("exitAd_" + std::to_string(i)));

    imagesReady = settings.getBool("downloadmoreapps", false);
    logDebug("check 99 : %d", imagesReady ? 1 : 0);
    if (imagesReady) {
        logDebug("10");
        for (int i = 0; i < kTileCount; ++i) {
            if (!tiles[i]) continue;
            // A picture that cannot be shown (still downloading, failed, not a picture, no
            // game for this tile) leaves the pack's placeholder rather than an empty tile.
            const std::string placeholder = tiles[i]->getPicturePath();
            tiles[i]->setTexture(settings.getString("ImagePathmoregameName" + std::to_string(i) + ".jpg", ""));
            if (!tiles[i]->getTexture()) tiles[i]->setTexture(placeholder);
        }
    }
    logDebug("13");
    return true;
}

bool GamePlay::isHit(const Node* node) const {
    return node && node->isVisible() && node->getBoundingBox().containsPoint(touchPoint);
}

void GamePlay::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    touchPoint = rootNode->convertToNodeSpace(touches.front()->getLocation());
    logDebug("check internet : %d", imagesReady ? 1 : 0);
    // Each check stands alone: one touch may close the screen and open a tile. What is hit is
    // decided on the screen as the finger found it, before any animation started here moves
    // or hides a node.
    const bool closeHit = isHit(closeButton), nextHit = isHit(nextButton), backHit = isHit(backButton);
    std::array<bool, kTileCount> tileHit{};
    for (int i = 0; i < kTileCount; ++i) tileHit[i] = isHit(tiles[i]);
    if (closeHit) close();
    if (nextHit) screenTimeline->play("nextScreen", false);
    if (backHit) screenTimeline->play("showScreen", false);
    for (int i = 0; i < kTileCount; ++i)
        if (tileHit[i] && imagesReady) openTileLink(i);
}

void GamePlay::close() {
    logDebug("cT 1");
    SettingsStore& settings = Services::settings();
    settings.setBool("MoreAppClick", true);
    logDebug("cT 2");
    Root::shared()->loadAds(kBanner);
    Root::shared()->showAds(kBanner);
    logDebug("cT 3");
    settings.setBool("hidetestbaanner", false);
    runAction(Sequence::create(
        {DelayTime::create(0.5), CallFunc::create([] { Services::settings().setBool("touchState", true); })}));
    logDebug("cT 4");
    screenTimeline->play("Empty", false);
    logDebug("cT 5");
}

void GamePlay::openTileLink(int tile) {
    std::string link = Services::settings().getString("moregamelinkget" + std::to_string(tile), "");
    if (link.empty() && tile >= kFirstTileNeedingALink) return;
    // The opener lets through only store links (market, https) and refuses the rest.
    Services::links().open(link);
}
