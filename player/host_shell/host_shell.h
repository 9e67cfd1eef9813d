#pragma once
// The desktop player's stand-in for the host activity: it answers the game's calls to
// "loadAd", "showAd", "hideAd" ("(I)V") and "getUniqueID" ("()Ljava/lang/String;"), and shows
// the house's own ads from the promotion feeds that the game keeps in the settings store
// (house_ads.h), as the host activity does on a phone:
// - a shown banner (placement 1) is the big-banner feed's game, its downloaded picture and
//   its name on a card in the game's look, in the top-left strip (x 0 to 480, y 544 to 640).
//   While the feed has given no picture, nothing is drawn: the strip is the game's own art.
//   A click on the card opens the game's store link. While the game's exit dialog is up
//   ("exitVisible"), the banner steps aside so that the question is the only thing on top.
// - a loaded interstitial (placement 2) is one promoted game of the feeds (the more-apps
//   games in turn, else the banner's); shown, it covers the whole window for a few seconds
//   with the game's picture and name, a play button and a big close button, and takes every
//   click and the back key meant for the game meanwhile. A click on the picture or on play
//   opens the game's store link; the close button or the back key closes it. With no
//   promoted picture downloaded there is nothing to load and none comes up, and none comes
//   up over the game's exit dialog either.
// Every store link goes out through openStoreLink(), the one place where the shell hands a
// link on: to engine::openLinkOutOfGame, so it opens only once a grown-up passed the game's
// parental gate (while the gate asks, the banner steps aside and no interstitial comes, as
// for the exit dialog). "getUniqueID" answers the game's own default id: no install id is kept.
// Ads stay the host's: the game only makes the calls.

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "player/host_shell/house_ads.h"

namespace engine {
class HostMethodTable;
class RenderQueue;
}  // namespace engine

namespace salon {

class HostShell {
  public:
    HostShell() = default;
    /// A host bridge with the four methods, bound to this shell (which must outlive it).
    std::unique_ptr<engine::HostMethodTable> makeBridge();

    /// Advances the interstitial's clock by `seconds` and, while the banner is shown, picks
    /// up a banner game that the feed has delivered since.
    void update(double seconds);
    /// Queues the shown ads over the frame.
    void draw(engine::RenderQueue& queue) const;
    /// A press at `designPoint`: true when the shell took it (an interstitial is up, or the
    /// press landed on the banner's card); the game then hears nothing of that press.
    bool takePress(const engine::Vec2& designPoint);
    /// The back key: true when the shell took it (it closes a shown interstitial).
    bool takeBackKey();

    bool bannerShown() const { return bannerShown_; }
    /// True while the banner is shown with a game on it, neither an interstitial, the game's
    /// exit dialog ("exitVisible"), its parental gate nor another overlay or popup of the
    /// game (gameOverlayUp()) over it.
    bool bannerVisible() const;
    bool interstitialShown() const { return interstitialLeft_ > 0.0; }
    bool interstitialLoaded() const { return interstitialLoaded_; }
    const std::string& uniqueId() const { return id_; }
    /// The banner's game (empty: none to show) and the game of the interstitial loaded or up.
    const PromotedGame& bannerGame() const { return banner_; }
    const PromotedGame& interstitialGame() const { return interstitial_; }

    /// Seconds an interstitial stays up unless closed.
    static constexpr double kInterstitialSeconds = 4.0;
    /// Seconds between looks at the banner feed's keys while the banner is shown.
    static constexpr double kFeedLookSeconds = 0.5;

    // Where things are, in design space.
    /// The strip the banner lies in, the card (its click area) and the card's parts.
    static constexpr engine::Rect kBannerStrip{0, 544, 480, 96};
    static constexpr engine::Rect kBannerCard{8, 556, 464, 80};
    static constexpr engine::Rect kBannerPicture{20, 568, 96,
                                                 58};  // seen through the card's window
    static constexpr engine::Rect kBannerName{124, 566, 262, 60};
    /// The interstitial: its board, the game's picture (a click opens its link), the name,
    /// the play button (also opens it) and the big close button over the board's corner.
    static constexpr engine::Rect kInterstitialBoard{100, 60, 760, 453};
    static constexpr engine::Rect kInterstitialPicture{380, 270, 200, 200};
    static constexpr engine::Rect kInterstitialName{150, 196, 660, 56};
    static constexpr engine::Rect kPlayButton{400, 106, 160, 76};
    static constexpr engine::Rect kCloseButton{808, 461, 104, 104};

  private:
    void loadAd(int placement);
    void showAd(int placement);
    void hideAd(int placement);
    /// Reads the banner's game from the feed keys again when they changed.
    void refreshBanner();
    /// The next promoted game with a picture, or an empty one.
    PromotedGame nextInterstitialGame();
    /// The one place where the shell's ads open a store link (through
    /// engine::openLinkOutOfGame: the parental gate, then the link opener).
    void openStoreLink(const std::string& link);
    /// The game's exit dialog says it is up through "exitVisible", which the host reads.
    static bool exitDialogUp();
    /// The game's parental gate is asking (engine::linkGate()'s state).
    static bool gateAsking();
    /// Another overlay of the game is up, or a popup or panel covers the game (the
    /// level-complete popup, the privacy panel): engine ModalOverlays::hostCovered().
    static bool gameOverlayUp();
    void drawBanner(engine::RenderQueue& queue) const;
    void drawInterstitial(engine::RenderQueue& queue) const;

    /// What "getUniqueID" answers: the game's own default id, the same on every computer.
    /// The desktop keeps no lasting install id; nothing in the game needs one.
    std::string id_ = "1234567890";
    bool bannerLoaded_ = false, bannerShown_ = false;
    PromotedGame banner_;
    std::string bannerSource_;   // what the feed keys said when banner_ was read
    std::string bannerMissing_;  // why there is no banner game, as last logged
    double bannerLookIn_ = 0.0;  // seconds to the next look at the feed keys
    bool interstitialLoaded_ = false;
    double interstitialLeft_ = 0.0;
    PromotedGame interstitial_;
    int nextTile_ = 0;  // the more-apps game the next interstitial starts looking from
};

}  // namespace salon
