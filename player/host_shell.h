#pragma once
// The desktop player's stand-in for the host activity: it answers the game's calls to
// "loadAd", "showAd", "hideAd" ("(I)V") and "getUniqueID" ("()Ljava/lang/String;"). A shown
// banner (placement 1) is a placeholder strip in the top band of the screen (y 544 to 640); a
// shown interstitial (placement 2) covers the whole window for a few seconds with a close
// button and takes the clicks meant for the game meanwhile. The id is random per install and
// kept in the writable directory. Ads stay the host's: the game only makes the calls.

#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace engine {
class HostMethodTable;
class RenderQueue;
}  // namespace engine

namespace salon {

class HostShell {
public:
    /// `dataDirectory` keeps the install id ("host-id.txt").
    explicit HostShell(std::string dataDirectory);
    /// A host bridge with the four methods, bound to this shell (which must outlive it).
    std::unique_ptr<engine::HostMethodTable> makeBridge();

    /// Advances the interstitial's clock by `seconds`.
    void update(double seconds);
    /// Queues the placeholders over the frame.
    void draw(engine::RenderQueue& queue) const;
    /// A click at `designPoint`: true when the shell took it (an interstitial is up).
    bool takeClick(const engine::Vec2& designPoint);

    bool bannerShown() const { return bannerShown_; }
    bool interstitialShown() const { return interstitialLeft_ > 0.0; }
    bool interstitialLoaded() const { return interstitialLoaded_; }
    const std::string& uniqueId() const { return id_; }

    /// Seconds an interstitial stays up unless closed.
    static constexpr double kInterstitialSeconds = 4.0;
    /// The close button of the interstitial, in design space.
    static constexpr engine::Rect kCloseButton{880, 560, 60, 60};

private:
    void loadAd(int placement);
    void showAd(int placement);
    void hideAd(int placement);

    std::string dataDirectory_;
    std::string id_;
    bool bannerLoaded_ = false, bannerShown_ = false;
    bool interstitialLoaded_ = false;
    double interstitialLeft_ = 0.0;
};

}  // namespace salon
