#pragma once
// The ad-loading overlay shared by the loading scene, the selection and the activities: a
// loading picture with a filling bar over the scene for about two seconds, while the host is
// asked to load an interstitial, which is shown two seconds after the overlay starts. While
// it is up the overlay is a modal overlay (docs/overlays.md) that takes every touch.

#include "engine/core/geometry.h"
#include "shared/music.h"

namespace engine {
class Menu;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace salon {

class loadAd : public Music {
  public:
    /// Covers `layer` with the overlay; `menu` (may be null) is disabled meanwhile.
    void loadInterAd(engine::Node* layer, engine::Menu* menu);
    /// Builds the overlay and starts its two timed sequences.
    void showImage();

  protected:
    engine::Node* adHostLayer = nullptr;          // not owned
    engine::Menu* adHostMenu = nullptr;           // not owned
    engine::Sprite* overlayBackground = nullptr;  // owned by adHostLayer once added
    engine::Sprite* overlayStrip = nullptr;       // child of overlayBackground
    engine::ProgressTimer* overlayBar = nullptr;  // child of overlayBackground
    engine::Vec2 barPosition;
};

}  // namespace salon
