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
#include "promotion/parental_gate.h"
#include "promotion/picture_bounds.h"
#include "promotion/promotion.h"
#include "promotion/root.h"
#include "shared/settings_keys.h"
#include "shared/touch_gate.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSceneFile = "promotion/moreappPromotionland.csb";
constexpr int kBanner = 1;
/// Tiles from this index on open their link only when the feed gave them one.
constexpr int kFirstTileNeedingALink = 8;

/// The part of a picture of `picture` pixels that fills a box of `box` without stretching:
/// the whole of one side, centred on the other.
Rect coverCrop(Size picture, Size box) {
    if (picture.width * box.height > box.width * picture.height) {
        float width = picture.height * box.width / box.height;
        return Rect((picture.width - width) / 2, 0, width, picture.height);
    }
    float height = picture.width * box.height / box.width;
    return Rect(0, (picture.height - height) / 2, picture.width, height);
}
}  // namespace

GamePlay* GamePlay::scene(int, int) {
    return createAutoreleased<GamePlay>();
}

void GamePlay::showDownloadedPicture(Sprite& tile, const std::string& path) {
    // A picture that cannot be shown (still downloading, failed, not a picture, damaged, no
    // game for this tile, larger than a tile may decode) leaves the pack's placeholder rather than
    // an empty tile.
    ImageInfo info;
    std::string error;
    if (path.empty() || !readPictureFileSize(path, info, error)) return;
    if (info.width > kMaxPromotedPictureSide || info.height > kMaxPromotedPictureSide) {
        logWarning(
            "more games: the picture '%s' of %dx%d is larger than a tile shows (%dx%d); the "
            "placeholder stays",
            path.c_str(), info.width, info.height, kMaxPromotedPictureSide,
            kMaxPromotedPictureSide);
        return;
    }
    const Size box = tile.getContentSize();
    const std::string placeholder = tile.getPicturePath();
    tile.setTexture(path);
    // A header that passes says nothing of the rest: the picture is decoded now, so that one
    // whose content is damaged leaves the placeholder instead of an empty tile.
    if (!tile.getTexture() || !tile.getTexture()->ensurePixels()) {
        logWarning("more games: the picture '%s' cannot be decoded; the placeholder stays",
                   path.c_str());
        tile.setTexture(placeholder);
        return;
    }
    // The tile keeps the placeholder's box, so its place on the page and what a tap on it
    // hits are the scene file's whatever the picture's size; the picture fills the box.
    if (box.width > 0 && box.height > 0) {
        tile.setTextureRect(coverCrop(tile.getTexture()->contentSize(), box));
        tile.setContentSize(box);
    }
}

bool GamePlay::init() {
    logDebug("1");
    if (!Layer::init()) return false;
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesBegan(t, e);
    };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    logDebug("2");

    Promotion::shared()->callforMoreApps();
    settings::write(keys::hidetestbaanner, true);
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

    imagesReady = settings::read(keys::downloadmoreapps);
    logDebug("check 99 : %d", imagesReady ? 1 : 0);
    if (imagesReady) {
        logDebug("10");
        for (int i = 0; i < kTileCount; ++i) {
            if (tiles[i])
                showDownloadedPicture(*tiles[i], settings::read(keys::ImagePathmoregameName.at(i)));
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
    const bool closeHit = isHit(closeButton), nextHit = isHit(nextButton),
               backHit = isHit(backButton);
    std::array<bool, kTileCount> tileHit{};
    for (int i = 0; i < kTileCount; ++i) tileHit[i] = isHit(tiles[i]);
    if (closeHit) close();
    if (nextHit) screenTimeline->play("nextScreen", false);
    if (backHit) screenTimeline->play("showScreen", false);
    // Tiles do not overlap in the scene file; should a picture or a layout ever make them,
    // one tap still opens one store, the first tile's.
    for (int i = 0; i < kTileCount; ++i) {
        if (tileHit[i] && imagesReady) {
            openTileLink(i);
            break;
        }
    }
}

void GamePlay::close() {
    logDebug("cT 1");
    settings::write(keys::MoreAppClick, true);
    logDebug("cT 2");
    Root::shared()->loadAds(kBanner);
    Root::shared()->showAds(kBanner);
    logDebug("cT 3");
    settings::write(keys::hidetestbaanner, false);
    runAction(
        Sequence::create({DelayTime::create(0.5), CallFunc::create([] { openTouchGate(); })}));
    logDebug("cT 4");
    screenTimeline->play("Empty", false);
    logDebug("cT 5");
}

void GamePlay::openTileLink(int tile) {
    std::string link = settings::read(keys::moregamelinkget.at(tile));
    if (link.empty() && tile >= kFirstTileNeedingALink) return;
    // The link waits for a grown-up (the parental gate); the opener then lets through only
    // store links (market, https) and refuses the rest.
    ParentalGate::openLink(link);
}

}  // namespace salon
