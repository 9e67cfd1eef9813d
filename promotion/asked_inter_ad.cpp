/*
 * Uses up a stored request: the flag is cleared before the overlay loads, so one request loads
 * once.
 */
#include "promotion/asked_inter_ad.h"

#include "promotion/load_ad.h"
#include "shared/settings_keys.h"

namespace salon {

void loadInterAdIfAsked(loadAd& overlay, engine::Node* layer) {
    if (!settings::read(keys::showInterAd)) return;
    settings::write(keys::showInterAd, false);
    overlay.loadInterAd(layer, nullptr);
}

}  // namespace salon
