#include "player/host_shell/host_shell.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/services/file_operations.h"
#include "engine/services/host_method_table.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "shared/settings_keys.h"

namespace salon {
namespace {

using engine::Color4B;
using engine::HostValue;
using engine::Rect;

/// The shell's own pictures, in the pack beside the game's.
constexpr const char* kBannerCardPicture = "host/bannerCard.png";
constexpr const char* kPlayPicture = "host/play.png";
constexpr const char* kBoardPicture = "promotion/moreapps/board.png";
constexpr const char* kFramePicture = "promotion/moreapps/tileFrame.png";
constexpr const char* kClosePicture = "promotion/moreapps/close.png";

constexpr Color4B kOutline{61, 43, 79, 255};
constexpr Color4B kCream{255, 246, 224, 255};
constexpr Color4B kDim{61, 43, 79, 215};
constexpr Color4B kWhite{255, 255, 255, 255};

/// A picture of the pack, or null when it is missing (the provider logs that once).
engine::Texture* packPicture(const char* path) {
    engine::TextureProvider* provider = engine::TextureProvider::current();
    return provider ? provider->textureForPath(path) : nullptr;
}

/// Queues `texture` stretched over `box`.
void drawPicture(engine::RenderQueue& queue, engine::Texture* texture, const Rect& box) {
    if (!texture) return;
    queue.addTexture(texture, Rect(0, 0, float(texture->width()), float(texture->height())),
                     box.size, engine::AffineTransform::identity(), kWhite, box.origin);
}

/// Queues the middle part of `texture` that fills `box` without stretching it.
void drawPictureCovering(engine::RenderQueue& queue, engine::Texture* texture, const Rect& box) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float w = float(texture->width()), h = float(texture->height());
    Rect src(0, 0, w, h);
    if (w * box.size.height > box.size.width * h) {
        src.size.width = h * box.size.width / box.size.height;
        src.origin.x = (w - src.size.width) / 2;
    } else {
        src.size.height = w * box.size.height / box.size.width;
        src.origin.y = (h - src.size.height) / 2;
    }
    queue.addTexture(texture, src, box.size, engine::AffineTransform::identity(), kWhite,
                     box.origin);
}

/// A rectangle outline `width` thick just outside `box`.
void drawOutline(engine::RenderQueue& queue, const Rect& box, float width, Color4B color) {
    const engine::AffineTransform id = engine::AffineTransform::identity();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    queue.addColorRect(Rect(x - width, y - width, w + 2 * width, width), id, color);
    queue.addColorRect(Rect(x - width, y + h, w + 2 * width, width), id, color);
    queue.addColorRect(Rect(x - width, y, width, h), id, color);
    queue.addColorRect(Rect(x + w, y, width, h), id, color);
}

/// A game's name in the game's outline colour on one line in `area`, as large as `largest`
/// and smaller when it is long. The renderer fills a text's box with it, so the box is the
/// text's own measured size, placed in the area by `alignment` (0 left, 1 centre); a tenth of
/// the area is kept spare for a font a little wider than the measure.
void drawName(engine::RenderQueue& queue, const std::string& name, const Rect& area, float largest,
              int alignment) {
    if (name.empty()) return;
    engine::TextStyle style;
    style.color = kOutline;
    style.alignment = alignment;
    style.fontSize = largest;
    engine::Size size = engine::Label::measure(name, style);
    while (style.fontSize > 16.f && size.width > area.size.width * 0.9f) {
        style.fontSize -= 2.f;
        size = engine::Label::measure(name, style);
    }
    const float w = std::min(size.width, area.size.width),
                h = std::min(size.height, area.size.height);
    const float x = alignment == 0 ? area.minX() : area.midX() - w / 2;
    queue.addText(name, style, Rect(x, area.midY() - h / 2, w, h),
                  engine::AffineTransform::identity());
}

Rect grown(const Rect& r, float by) {
    return Rect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

}  // namespace

std::unique_ptr<engine::HostMethodTable> HostShell::makeBridge() {
    auto table = std::make_unique<engine::HostMethodTable>();
    auto placement = [](const std::vector<HostValue>& args) {
        const int* p = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        return p ? *p : 0;
    };
    table->define("loadAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        loadAd(placement(a));
        return HostValue();
    });
    table->define("showAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        showAd(placement(a));
        return HostValue();
    });
    table->define("hideAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        hideAd(placement(a));
        return HostValue();
    });
    table->define("getUniqueID", "()Ljava/lang/String;",
                  [this](const std::vector<HostValue>&) { return HostValue(id_); });
    return table;
}

// --- The calls ---------------------------------------------------------------------------------

void HostShell::loadAd(int placement) {
    if (placement == 1) {
        bannerLoaded_ = true;
    } else if (placement == 2) {
        interstitial_ = nextInterstitialGame();
        interstitialLoaded_ = !interstitial_.empty();
        if (!interstitialLoaded_)
            engine::logInfo(
                "host shell: no promoted game has a picture yet; no interstitial loaded");
    } else {
        engine::logWarning("host shell: loadAd for unknown placement %d", placement);
    }
}

void HostShell::showAd(int placement) {
    if (placement == 1) {
        if (!bannerLoaded_)
            engine::logInfo("host shell: banner shown before it was loaded; loading it now");
        bannerLoaded_ = bannerShown_ = true;
        bannerLookIn_ = 0.0;
        refreshBanner();
    } else if (placement == 2) {
        if (!interstitialLoaded_) {
            engine::logInfo("host shell: no interstitial loaded; nothing shown");
            return;
        }
        if (exitDialogUp()) {
            // Nothing comes over the question whether to leave; the ad waits for the next.
            engine::logInfo(
                "host shell: the game's exit dialog is up; the interstitial is not shown");
            return;
        }
        if (gateAsking()) {
            // Nor over the grown-ups' question: it would hide the gate and take its taps.
            engine::logInfo(
                "host shell: the parental gate is asking; the interstitial is not shown");
            return;
        }
        if (gameOverlayUp()) {
            engine::logInfo(
                "host shell: a game's popup or panel is up; the interstitial is not shown");
            return;
        }
        interstitialLoaded_ = false;
        interstitialLeft_ = kInterstitialSeconds;
    } else {
        engine::logWarning("host shell: showAd for unknown placement %d", placement);
    }
}

void HostShell::hideAd(int placement) {
    if (placement == 1)
        bannerShown_ = false;
    else if (placement == 2)
        interstitialLeft_ = 0.0;
}

void HostShell::update(double seconds) {
    // Frame steps do not add up to whole seconds exactly: what is left under a microsecond is
    // nothing, so the interstitial ends on the frame its time is up.
    if (interstitialLeft_ > 0.0)
        interstitialLeft_ = interstitialLeft_ - seconds < 1e-6 ? 0.0 : interstitialLeft_ - seconds;
    if (bannerShown_) {
        bannerLookIn_ -= seconds;
        if (bannerLookIn_ <= 0.0) refreshBanner();
    }
}

// --- The feeds' games --------------------------------------------------------------------------

void HostShell::refreshBanner() {
    bannerLookIn_ = kFeedLookSeconds;
    const engine::SettingsStore& store = settings::store();
    const HouseAdKeys keys = bannerGameKeys();
    std::string source = promotedGameSource(store, keys);
    if (source == bannerSource_) return;
    bannerSource_ = std::move(source);
    std::string why;
    banner_ = readPromotedGame(store, keys, why);
    if (!banner_.empty()) {
        bannerMissing_.clear();
        engine::logInfo("host shell: the banner shows \"%s\"", banner_.name.c_str());
    } else if (why != bannerMissing_) {
        bannerMissing_ = why;
        engine::logInfo("host shell: the banner has nothing to show yet: %s", why.c_str());
    }
}

PromotedGame HostShell::nextInterstitialGame() {
    const engine::SettingsStore& store = settings::store();
    std::string why;
    for (int k = 0; k < kMoreAppsGameCount; ++k) {
        const int tile = (nextTile_ + k) % kMoreAppsGameCount;
        PromotedGame game = readPromotedGame(store, moreAppsGameKeys(tile), why);
        if (!game.empty()) {
            nextTile_ = (tile + 1) % kMoreAppsGameCount;
            return game;
        }
    }
    return readPromotedGame(store, bannerGameKeys(), why);
}

// --- Clicks and keys ---------------------------------------------------------------------------

bool HostShell::takePress(const engine::Vec2& p) {
    if (interstitialShown()) {
        if (kCloseButton.containsPoint(p)) {
            interstitialLeft_ = 0.0;
        } else if (kInterstitialPicture.containsPoint(p) || kPlayButton.containsPoint(p)) {
            interstitialLeft_ = 0.0;
            openStoreLink(interstitial_.link);
        }
        return true;
    }
    if (bannerVisible() && kBannerCard.containsPoint(p)) {
        openStoreLink(banner_.link);
        return true;
    }
    return false;
}

bool HostShell::exitDialogUp() {
    return settings::read(keys::exitVisible);
}

bool HostShell::gateAsking() {
    const engine::LinkGate* gate = engine::linkGate();
    return gate && gate->state().shown;
}

bool HostShell::gameOverlayUp() {
    return engine::Director::instance().eventDispatcher().modals().hostCovered();
}

bool HostShell::bannerVisible() const {
    // The banner steps aside while the exit dialog is up, the parental gate asks or any other
    // overlay or popup of the game covers it, so that it is the only thing on top and the
    // only one answering.
    return bannerShown_ && !banner_.empty() && !interstitialShown() && !exitDialogUp() &&
           !gateAsking() && !gameOverlayUp();
}

bool HostShell::takeBackKey() {
    if (!interstitialShown()) return false;
    interstitialLeft_ = 0.0;
    return true;
}

void HostShell::openStoreLink(const std::string& link) {
    if (link.empty()) {
        engine::logInfo("host shell: the promoted game has no store link");
        return;
    }
    // Out of the game only past the game's parental gate (engine/services/link_gate.h); the
    // opener then lets through only store links (market, https) and refuses the rest.
    engine::openLinkOutOfGame(link);
}

// --- Drawing -----------------------------------------------------------------------------------

void HostShell::draw(engine::RenderQueue& queue) const {
    if (interstitialShown())
        drawInterstitial(queue);
    else if (bannerVisible())
        drawBanner(queue);
}

void HostShell::drawBanner(engine::RenderQueue& queue) const {
    drawPictureCovering(queue, banner_.picture.get(), grown(kBannerPicture, 2));
    if (engine::Texture* card = packPicture(kBannerCardPicture)) {
        drawPicture(queue, card, kBannerCard);
    } else {
        // Without the card's picture: the picture framed by the outline, on a plain card.
        const engine::AffineTransform id = engine::AffineTransform::identity();
        queue.addColorRect(kBannerCard, id, kOutline);
        queue.addColorRect(grown(kBannerCard, -4), id, kCream);
        drawPictureCovering(queue, banner_.picture.get(), kBannerPicture);
        drawOutline(queue, kBannerPicture, 3, kOutline);
    }
    drawName(queue, banner_.name, kBannerName, 34.f, 0);
}

void HostShell::drawInterstitial(engine::RenderQueue& queue) const {
    const engine::AffineTransform id = engine::AffineTransform::identity();
    queue.addColorRect(Rect(0, 0, 960, 640), id, kDim);
    if (engine::Texture* board = packPicture(kBoardPicture)) {
        drawPicture(queue, board, kInterstitialBoard);
    } else {
        queue.addColorRect(kInterstitialBoard, id, kOutline);
        queue.addColorRect(grown(kInterstitialBoard, -6), id, kCream);
    }
    drawPictureCovering(queue, interstitial_.picture.get(), kInterstitialPicture);
    // The frame's open middle is 146 of its 170 units: it rounds the picture's corners.
    if (engine::Texture* frame = packPicture(kFramePicture))
        drawPicture(queue, frame,
                    grown(kInterstitialPicture, kInterstitialPicture.size.width * 12.f / 146.f));
    else
        drawOutline(queue, kInterstitialPicture, 4, kOutline);
    drawName(queue, interstitial_.name, kInterstitialName, 44.f, 1);
    drawPicture(queue, packPicture(kPlayPicture), kPlayButton);
    if (engine::Texture* close = packPicture(kClosePicture)) {
        drawPicture(queue, close, kCloseButton);
    } else {
        queue.addColorRect(kCloseButton, id, {255, 92, 127, 255});
        drawOutline(queue, kCloseButton, 4, kOutline);
    }
}

}  // namespace salon
