#pragma once
// What the platform shell hands to the game at launch: where the promotion server and the
// privacy page are, and whether links out of the game wait for the parental gate. The desktop player and the headless runner set them from their
// command line; an empty value means the game's own default.

#include <string>

namespace engine {

struct LaunchOptions {
    std::string promotionBase;  // scheme and host of the promotion server, no trailing '/'
    std::string privacyUrl;     // full address of the privacy page
    bool parentalGate = true;   // links out of the game wait for the game's parental gate
};

/// The options of this launch.
const LaunchOptions& launchOptions();
/// Sets them (before the application launches).
void setLaunchOptions(LaunchOptions options);

}  // namespace engine
