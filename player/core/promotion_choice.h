#pragma once
// Which promotion server a native launch (the window or the runner) talks to, and the privacy
// page it shows. The promotion server is --promo-base; else, with --promo-sample, the sample
// server on loopback (started here); else, for the shipped program, the address built in
// (the build option SALON_PROMO_BASE, empty by default). With none the game asks nothing: its
// requests fail at once and the more-games screen shows its placeholders. The privacy page is
// --privacy-url, else the built-in SALON_PRIVACY_URL, else the sample server's.
//
//   PromoServer sample(resources + "/promo-sample");
//   LaunchOptions launch;
//   if (!chooseLaunchOptions(options, true, sample, launch, error)) return fail(error);
//   bool network = !launch.promotionBase.empty();

#include <string>

#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "player/core/player_options.h"
#include "player/core/promo_server.h"

namespace salon {

/// The address built into the shipped program ("" without one).
std::string builtInPromotionBase();
std::string builtInPrivacyUrl();

/// Fills `launch` from `options`: the parental gate, the language, the system's locale, and
/// the promotion server and privacy page, starting `sample` for --promo-sample; `builtIn`
/// takes the built-in addresses when nothing else is named. False with `error` when the
/// sample server does not start.
bool chooseLaunchOptions(const PlayerOptions& options, bool builtIn, PromoServer& sample,
                         engine::LaunchOptions& launch, std::string& error);

/// Backends for a launch with no promotion server: every request and download fails at once,
/// as when nobody answers, without asking the network (the runner's and the window's alike).
void askNobody(engine::ServiceBackends& backends);

}  // namespace salon
