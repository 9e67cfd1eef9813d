#pragma once
// Waiting for an overlay to close. The overlays that a screen opens over itself (the more-apps
// screen, the privacy panel) say that they closed by writing a bool setting true
// ("MoreAppClick", "privacyload"); the screen below writes it false when it opens one and then
// watches it: it reads the key at once and, while it is still false, again every 2 s, as a
// delay among the host node's actions (so the watch stops with them when the scene is left).
//
//   settings::write(keys::MoreAppClick, false);
//   watchUntilSet(this, keys::MoreAppClick, [this] { sceneBusy = false; });
//   openMoreApps(this);

#include <functional>

#include "shared/setting.h"

namespace engine {
class Node;
}

namespace salon {

/// Seconds between two reads of a watched key.
inline constexpr double kSettingWatchInterval = 2.0;

/// Reads `key` now and, while it is false, every kSettingWatchInterval on `host`'s actions
/// until it is true; then runs `whenSet` once. `beforeEachRead` (may be empty) runs right
/// before every read, the first included.
void watchUntilSet(engine::Node* host, const Setting<bool>& key, std::function<void()> whenSet,
                   std::function<void()> beforeEachRead = {});

}  // namespace salon
