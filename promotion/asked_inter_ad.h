#pragma once
// The interstitial that a way out asked for. The level-complete popup's home and next buttons
// write "showInterAd" true; the selection and the activities, on entry, clear it and cover
// themselves with the ad-loading overlay (promotion/load_ad.h), which asks the host for the
// interstitial.
//
//   void GamePlaySceneSelection::onEnter() {
//       loadInterAdIfAsked(*this, this);
//       ...

namespace engine {
class Node;
}

namespace salon {

class loadAd;

/// When "showInterAd" is true: writes it false, then covers `layer` with `overlay`'s
/// ad-loading overlay (no menu to disable). Else nothing.
void loadInterAdIfAsked(loadAd& overlay, engine::Node* layer);

}  // namespace salon
