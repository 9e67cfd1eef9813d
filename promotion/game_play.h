#pragma once
// The more-games screen: a layer a host adds over itself (z-order 31) to show up to 11 tiles
// with the pictures of the maker's other games, on two pages, with next, back and close. A
// tile opens its game's store link once a grown-up passed the parental gate
// (parental_gate.h). The banner ad is hidden while the screen is open.
//
//   addChild(GamePlay::scene(1, 2), 31);
//   // ...the host polls "MoreAppClick", which the screen writes true when it is closed
//
// The screen never removes itself: closing plays its "Empty" animation and the layer stays,
// showing nothing, until its host goes. Its touch listener takes every touch at once and
// claims none, so the host sees the same touches and keeps its own buttons off meanwhile.

#include <array>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "promotion/picture_bounds.h"

namespace engine {
class Event;
class Sprite;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class GamePlay : public engine::Layer {
  public:
    /// Builds the screen; the two numbers are what every host passes (1 and 2) and are not
    /// used. Autoreleased, ready to be added; null if the layer cannot be built.
    static GamePlay* scene(int first, int second);
    /// Tiles on the screen.
    static constexpr int kTileCount = 11;

    bool init() override;
    /// The screen comes with its host; the host's entry transition means nothing to it.
    void onEnterTransitionDidFinish() override {}

    /// The screen's reaction to a touch going down (the first touch of the event).
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);

    /// Whether the tiles got the downloaded pictures (and so open links) when built.
    bool hasImages() const { return imagesReady; }
    /// Most pixels the screen's downloaded pictures decode, all tiles together: each tile
    /// shows at most kMaxPromotedPictureSide squared.
    static constexpr long long kDownloadedPixelBudget =
        kTileCount * (long long)kMaxPromotedPictureSide * kMaxPromotedPictureSide;

  private:
    /// True when `node` is shown and its box holds the last touch point.
    bool isHit(const engine::Node* node) const;
    void close();
    void openTileLink(int tile);
    /// Shows the downloaded picture at `path` on `tile` within the placeholder's box, or
    /// leaves the placeholder.
    static void showDownloadedPicture(engine::Sprite& tile, const std::string& path);

    engine::Node* rootNode = nullptr;            // child of the layer
    engine::Timeline* screenTimeline = nullptr;  // runs on rootNode
    engine::Node* closeButton = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* backButton = nullptr;
    std::array<engine::Sprite*, kTileCount> tiles{};  // children of rootNode, or null
    bool imagesReady = false;
    engine::Vec2 touchPoint;  // rootNode space
};

}  // namespace salon
