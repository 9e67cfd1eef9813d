#pragma once
// Where the desktop player keeps things, by the XDG base directory rules: the writable
// directory (settings, downloaded pictures, the screenshot) in $XDG_DATA_HOME/salon, the log
// in $XDG_STATE_HOME/salon, the window's size in $XDG_CONFIG_HOME/salon, the photos in the
// user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs) under Salon. A variable that is
// unset, empty or not an absolute path counts as unset, as the rules say; the defaults are
// ~/.local/share, ~/.local/state, ~/.config and ~/Pictures. The home folder is $HOME, else
// the account's home in the account database; with neither, a place that needs it is left
// empty (and the player says so) rather than put beside the working folder.
//
//   XdgPlaces places = xdgPlaces();
//   setLogFile(places.state + "salon.log");

#include <functional>
#include <string>

namespace salon {

/// Reads an environment variable (null when unset); getenv by default.
using EnvironmentLookup = std::function<const char*(const char*)>;
/// The home folder of the account the program runs as ("" when unknown); by default the
/// account database's (getpwuid).
using AccountHomeLookup = std::function<std::string()>;

struct XdgPlaces {
    std::string data;      ///< writable directory, ending with '/'
    std::string state;     ///< logs, ending with '/'
    std::string config;    ///< the window's size, ending with '/'
    std::string pictures;  ///< photos, ending with '/'

    /// True when every place is known (else the home folder was needed and not found).
    bool complete() const {
        return !data.empty() && !state.empty() && !config.empty() && !pictures.empty();
    }
};

/// The player's places for the environment `env` reads and the account home `accountHome`
/// gives (asked only when HOME is unset, empty or relative).
XdgPlaces xdgPlaces(const EnvironmentLookup& env = nullptr,
                    const AccountHomeLookup& accountHome = nullptr);

/// What to tell the user when the places are not complete.
std::string noHomeMessage();

/// The user's pictures folder (no trailing '/'): $XDG_PICTURES_DIR when set, else the
/// XDG_PICTURES_DIR line of `configHome`/user-dirs.dirs ("$HOME/..." or an absolute path),
/// else $HOME/Pictures ("" when `home` is "" too).
std::string picturesFolder(const std::string& configHome, const std::string& home,
                           const EnvironmentLookup& env);

/// Makes `path` and every missing folder above it. False with `error` when one cannot be made.
bool makeFolders(const std::string& path, std::string& error);

}  // namespace salon
