#pragma once
// Every settings key of the game, once, with the type of its value and the default its reads
// give. The names are those the stored files and the host already hold, letter for letter,
// misspellings and all ("laodingImages", "hidetestbaanner"): a constant is called by its key so
// that a search for the key finds it. Keys that the game only writes (the host and the stored
// file read them) default to false, 0 or "". Read and write them through shared/setting.h;
// the touch gate has helpers of its own (shared/touch_gate.h).
//
//   if (!settings::read(keys::dDone)) settings::write(keys::dDone, true);

#include <string>

#include "shared/setting.h"

namespace salon::keys {

// --- The scene helper (Music) ----------------------------------------------------------------
/// The sound switch: true plays music and the switch shows "on".
inline constexpr Setting<bool> soundState{"soundState", true};
/// The touch gate (shared/touch_gate.h): true lets the scenes react to touches.
inline constexpr Setting<bool> touchState{"touchState", true};

// --- Reset at every launch -------------------------------------------------------------------
/// True once the big-banner feed's pictures are in: the feed is not asked for again.
inline constexpr Setting<bool> downloadBigBanner{"downloadBigBanner", false};
/// True once the more-apps feed's pictures are in: the feed is not asked for again.
inline constexpr Setting<bool> downloadmoreapps{"downloadmoreapps", false};
/// True once the main menu asked for the more-apps feed in this launch.
inline constexpr Setting<bool> dDone{"dDone", false};
/// True exactly while the exit dialog is on screen (the host shell keeps its ads off it).
inline constexpr Setting<bool> exitVisible{"exitVisible", false};

// --- Reset by the loading scene (the host reads them) ---------------------------------------
inline constexpr Setting<std::string> rulesMetaResponce{"rulesMetaResponce", ""};
inline constexpr Setting<std::string> rulesExitMetaResponce{"rulesExitMetaResponce", ""};
inline constexpr Setting<std::string> exitImagePath{"exitImagePath", ""};
inline constexpr Setting<std::string> adImagePath{"adImagePath", ""};
inline constexpr Setting<std::string> newImagePath{"newImagePath", ""};
/// Written true by the loading scene and whenever a batch of promoted pictures starts.
inline constexpr Setting<bool> laodingImages{"laodingImages", false};
inline constexpr Setting<bool> downloadAdImageComplete{"downloadAdImageComplete", false};
inline constexpr Setting<bool> downloadExitImageComplete{"downloadExitImageComplete", false};
inline constexpr Setting<bool> downloadThumbImageComplete{"downloadThumbImageComplete", false};
inline constexpr Setting<bool> status{"status", false};

// --- The menus -------------------------------------------------------------------------------
/// Set to 0 by every main menu.
inline constexpr Setting<int> levelCount{"levelCount", 0};
/// False from every main menu; true once a batch of promoted pictures has arrived.
inline constexpr Setting<bool> internetoff{"internetoff", false};
/// Set false when play is pressed.
inline constexpr Setting<bool> firstLoad{"firstLoad", false};
/// False while the privacy panel is open, true once it was closed (its opener polls it).
inline constexpr Setting<bool> privacyload{"privacyload", false};
/// False while the more-apps screen is open, true once it was closed (its opener polls it).
inline constexpr Setting<bool> MoreAppClick{"MoreAppClick", false};
/// True when the next selection or activity shown starts with the interstitial ad.
inline constexpr Setting<bool> showInterAd{"showInterAd", false};
/// Written by an activity's home press: that activity's own value (docs/activity-frame.md).
inline constexpr Setting<int> HandPointerPosition{"HandPointerPosition", 0};
/// Set to 2 by the make-up activity.
inline constexpr Setting<int> handOnScene{"handOnScene", 0};
/// The language spoken ("de"); empty or absent: the system's (shared/language.h).
inline constexpr Setting<std::string> language{"language", ""};

// --- The promotion feeds (docs/promotion.md) -------------------------------------------------
/// The big-banner feed as it came, or "NULL" after its first picture failed.
inline constexpr Setting<std::string> rulesloadBiggerBannerResponce{"rulesloadBiggerBannerResponce",
                                                                    ""};
/// The more-apps feed as it came, or "NULL" after its second picture failed.
inline constexpr Setting<std::string> rulesloadMoreAppResponce{"rulesloadMoreAppResponce", ""};
/// The big-banner feed's names: "gameName0", "gameName1".
inline constexpr IndexedSetting<std::string> gameName{"gameName", "", ""};
/// The big-banner feed's link: "BiggBannerlinkget0" (its first game's; the only one stored).
inline constexpr IndexedSetting<std::string> BiggBannerlinkget{"BiggBannerlinkget", "", ""};
/// The more-apps feed's names and links: "moregameName0", "moregamelinkget0", ...
inline constexpr IndexedSetting<std::string> moregameName{"moregameName", "", ""};
inline constexpr IndexedSetting<std::string> moregamelinkget{"moregamelinkget", "", ""};
/// Where each promoted picture is downloaded to: "ImagePathgameName0.png" (the big banner's),
/// "ImagePathmoregameName0.jpg" (the more-apps screen's tiles).
inline constexpr IndexedSetting<std::string> ImagePathgameName{"ImagePathgameName", ".png", ""};
inline constexpr IndexedSetting<std::string> ImagePathmoregameName{"ImagePathmoregameName", ".jpg",
                                                                   ""};
/// False when a picture's download starts, true once its batch has arrived:
/// "downloadComplete1gameName0", "downloadCompletemoregameName0", ...
inline constexpr IndexedSetting<bool> downloadComplete1gameName{"downloadComplete1gameName", "",
                                                                false};
inline constexpr IndexedSetting<bool> downloadCompletemoregameName{"downloadCompletemoregameName",
                                                                   "", false};

// --- The more-apps screen and the ads --------------------------------------------------------
/// True while the more-apps screen is open (the banner is hidden then).
inline constexpr Setting<bool> hidetestbaanner{"hidetestbaanner", false};
/// False while the ad-loading overlay is up, true once it is gone.
inline constexpr Setting<bool> BigBannerload{"BigBannerload", false};
/// True while the ad-loading overlay's bar fills.
inline constexpr Setting<bool> isOnLoading{"isOnLoading", false};
/// The ad-loading overlay's case: 1 or 2 fill the bar, any other leaves it.
inline constexpr Setting<int> useCase{"useCase", 2};
/// Seconds the ad-loading overlay's bar takes to fill.
inline constexpr Setting<int> load{"load", 5};
/// Seconds after which the interstitial is shown, less one.
inline constexpr Setting<int> show{"show", 1};

// --- The parental gate (docs/promotion.md) ---------------------------------------------------
/// False turns the gate off (a hand in settings.txt): links open at once.
inline constexpr Setting<bool> parentalGate{"parentalGate", true};
/// Wrong answers counted today since the last right one.
inline constexpr Setting<int> parentalGateWrong{"parentalGateWrong", 0};
/// When the lock ends, as seconds since 1970 ("1799999999.250").
inline constexpr Setting<std::string> parentalGateLockedUntil{"parentalGateLockedUntil", ""};
/// The local calendar day of the last wrong answer ("2027-01-04").
inline constexpr Setting<std::string> parentalGateDay{"parentalGateDay", ""};

}  // namespace salon::keys
