/*
 * Works out the player's folders from the environment and makes folders on request. The home
 * folder is settled first because the defaults hang under it, then the config base, which is also
 * where picturesFolder looks for user-dirs.dirs. Bases are passed around without a trailing '/',
 * and the finished places end with one. An unknown base stays "" all the way through, so it never
 * turns into a path at the root such as "/salon/".
 */
#include "player/desktop/xdg_places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace salon {
namespace {

// Null, empty and relative values all become "". Trailing slashes are dropped, so "/home/a//"
// gives "/home/a", but "/" alone is kept.
std::string absoluteOrEmpty(const char* value) {
    if (!value || value[0] != '/') return "";
    std::string s(value);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The variable's folder, else `fallback` under home; "" when both are missing.
std::string baseDir(const EnvironmentLookup& env, const char* variable, const std::string& home,
                    const char* fallback) {
    std::string dir = absoluteOrEmpty(env(variable));
    if (!dir.empty()) return dir;
    return home.empty() ? "" : home + fallback;
}

std::string accountDatabaseHome() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    // sysconf gives -1 when there is no fixed limit, hence the fallback size. The strings of
    // `entry` live in `buffer`, so the result must be copied out before returning.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves `found` null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return "";
    return absoluteOrEmpty(found->pw_dir);
}

// The value of a `KEY="value"` line of user-dirs.dirs, with "$HOME" at its start expanded.
std::string userDirsValue(const std::string& line, const std::string& home) {
    std::size_t open = line.find('"'), close = line.rfind('"');
    // Also covers a line with a single quote, where both searches find the same place.
    if (open == std::string::npos || close <= open) return "";
    std::string value = line.substr(open + 1, close - open - 1);
    // Only the whole word counts: "$HOME/Bilder" is expanded, while "$HOMER/x" is left alone and
    // then dropped as not absolute.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
        value = home + value.substr(5);
    return absoluteOrEmpty(value.c_str());
}

}  // namespace

std::string picturesFolder(const std::string& configHome, const std::string& home,
                           const EnvironmentLookup& env) {
    // Comes before the test of `home`, because an absolute variable is enough without a home
    // folder.
    if (std::string dir = absoluteOrEmpty(env("XDG_PICTURES_DIR")); !dir.empty()) return dir;
    if (home.empty()) return "";
    std::ifstream dirs(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        // 17 is the length of "XDG_PICTURES_DIR=". Lines commented out with '#' do not match, and
        // a missing file simply yields no lines, leaving the default.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0)
            continue;
        std::string dir = userDirsValue(line.substr(start), home);
        // A pictures folder equal to home means "not set" for xdg-user-dirs.
        if (!dir.empty() && dir != home) return dir;
    }
    return home + "/Pictures";
}

XdgPlaces xdgPlaces(const EnvironmentLookup& lookup, const AccountHomeLookup& accountHome) {
    EnvironmentLookup env =
        lookup ? lookup : EnvironmentLookup([](const char* name) { return std::getenv(name); });
    std::string home = absoluteOrEmpty(env("HOME"));
    if (home.empty())
        home = accountHome ? absoluteOrEmpty(accountHome().c_str()) : accountDatabaseHome();
    auto under = [](const std::string& base, const char* name) {
        return base.empty() ? "" : base + name;
    };
    std::string config = baseDir(env, "XDG_CONFIG_HOME", home, "/.config");
    XdgPlaces p;
    p.data = under(baseDir(env, "XDG_DATA_HOME", home, "/.local/share"), "/salon/");
    p.state = under(baseDir(env, "XDG_STATE_HOME", home, "/.local/state"), "/salon/");
    p.config = under(config, "/salon/");
    p.pictures = under(picturesFolder(config, home, env), "/Salon/");
    return p;
}

std::string noHomeMessage() {
    return "cannot tell where your home folder is: HOME is not set and the account has no home "
           "folder; set HOME (or XDG_DATA_HOME, XDG_STATE_HOME, XDG_CONFIG_HOME and "
           "XDG_PICTURES_DIR)";
}

// Walks the path one '/' at a time: "/a/b" tries "/a", then "/a/b". The empty piece before a
// leading '/' is skipped, and an empty path succeeds without making anything. Folders made before
// a failure stay.
bool makeFolders(const std::string& path, std::string& error) {
    std::string sofar;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t next = path.find('/', i);
        if (next == std::string::npos) next = path.size();
        sofar = path.substr(0, next);
        i = next + 1;
        if (sofar.empty() || sofar == "." || sofar == "..") continue;
        // Making first and accepting EEXIST, rather than looking first, lets another process
        // create the same folder meanwhile.
        if (::mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make the folder '" + sofar + "': " + std::strerror(errno);
            return false;
        }
        struct stat st {};
        // EEXIST is also what a plain file of that name gives, so the type is checked. stat
        // follows links, so a link to a folder passes.
        if (::stat(sofar.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = "'" + sofar + "' is not a folder";
            return false;
        }
    }
    return true;
}

}  // namespace salon
