#pragma once
// What the platform shell hands to the game at launch: where the promotion server and the
// privacy page are, whether links out of the game wait for the parental gate, and which
// language it speaks. The desktop player and the headless runner set them from their command
// line and environment, the web player from its page; an empty value means the game's own
// default.

#include <string>

namespace engine {

struct LaunchOptions {
    std::string promotionBase;  // scheme and host of the promotion server, no trailing '/'
    std::string privacyUrl;     // full address of the privacy page
    bool parentalGate = true;   // links out of the game wait for the game's parental gate
    std::string language{};     // the language asked for this launch ("de"; --language)
    std::string locale{};       // the system's locale or the browser's language ("de_DE.UTF-8")
};

/// The options of this launch.
const LaunchOptions& launchOptions();
/// Sets them (before the application launches).
void setLaunchOptions(LaunchOptions options);

}  // namespace engine
