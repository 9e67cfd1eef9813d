#pragma once
// The house's own ads: the games the two promotion feeds promote, as the game's promotion
// client left them in the settings store and the writable directory, read for the host
// shell. A game is its name, its store link and its downloaded picture:
// - the banner game is the big-banner feed's first game: "gameName0", the picture at
//   "ImagePathgameName0.png" (the file "gameName0.jpg"), the link "BiggBannerlinkget0";
// - the more-apps games 0 to 10: "moregameName" + i, "ImagePathmoregameName" + i + ".jpg",
//   "moregamelinkget" + i.
// A game is shown only with its picture. A picture that is not there yet, is damaged, is not
// a PNG or is larger than a promoted picture is kept (kMaxPromotedPictureSide) leaves the game
// out, with a line saying why.
//
//   HouseAdKeys keys = bannerGameKeys();
//   std::string why;
//   PromotedGame game = readPromotedGame(settings::store(), keys, why);
//   if (game.empty()) logInfo("host shell: no banner: %s", why.c_str());

#include <string>

#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "shared/setting.h"

namespace engine {
class SettingsStore;
}

namespace salon {

/// One promoted game as the shell shows it.
struct PromotedGame {
    std::string name;
    std::string link;
    engine::RefPtr<engine::Texture> picture;  ///< decoded; null: nothing to show
    /// True when there is nothing to show.
    bool empty() const { return !picture; }
};

/// The settings keys that hold one promoted game.
struct HouseAdKeys {
    SettingAt<std::string> name;     ///< its name
    SettingAt<std::string> picture;  ///< the full path of its downloaded picture
    SettingAt<std::string> link;     ///< its store link
};

/// Games of the more-apps feed that have pictures (the more-apps screen's tiles).
constexpr int kMoreAppsGameCount = 11;

/// The big-banner feed's game.
HouseAdKeys bannerGameKeys();
/// The more-apps game `index` (0 to kMoreAppsGameCount - 1).
HouseAdKeys moreAppsGameKeys(int index);

/// What the keys and the picture file say now, in one string: a game is read again only when
/// it changes (a new feed, a finished download).
std::string promotedGameSource(const engine::SettingsStore& settings, const HouseAdKeys& keys);

/// Reads the game the keys name. Without a picture that can be shown it is empty and `why`
/// says what is missing.
PromotedGame readPromotedGame(const engine::SettingsStore& settings, const HouseAdKeys& keys,
                              std::string& why);

/// Decodes the promoted picture at `path`: null, with `why`, when it is missing, not a PNG,
/// damaged or larger than kMaxPromotedPictureSide on a side.
engine::RefPtr<engine::Texture> loadPromotedPicture(const std::string& path, std::string& why);

}  // namespace salon
