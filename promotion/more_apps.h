#pragma once
// The one place where the game's screens open the more-apps screen over themselves.

namespace engine {
class Node;
}

/// Z-order of the more-apps screen over its host.
constexpr int kMoreAppsZOrder = 31;

/// Adds a new more-apps screen to `host` at z-order 31 and returns it (null when it could not
/// be built). The screen reports its closing through the setting "MoreAppClick".
engine::Node* openMoreApps(engine::Node* host);
