/*
 * Checks where the player keeps its data, state, settings and pictures on a Linux desktop.
 * xdgPlaces takes each folder from its environment variable or else from a default under the home
 * folder, and picturesFolder can also read the user-dirs.dirs file. Environment and account home
 * are passed in as functions, so the tests never depend on the real user. makeFolders, which
 * creates the folders, is tested last.
 */
#include "player/desktop/xdg_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/player/support/scratch_dir.h"

namespace salon {
namespace {

using Env = std::map<std::string, std::string>;

// Stands in for getenv: null for a name that is not in the map, which differs from one set to an
// empty string. The lambda refers to the map and returns pointers into it, so the map must outlive
// the lookup.
EnvironmentLookup lookup(const Env& env) {
    return [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
}

TEST(XdgPlaces, DefaultsUnderHome) {
    Env env{{"HOME", "/home/kim"}};
    XdgPlaces p = xdgPlaces(lookup(env));
    EXPECT_EQ(p.data, "/home/kim/.local/share/salon/");
    EXPECT_EQ(p.state, "/home/kim/.local/state/salon/");
    EXPECT_EQ(p.config, "/home/kim/.config/salon/");
    EXPECT_EQ(p.pictures, "/home/kim/Pictures/Salon/");
}

// Each place is decided by itself. A value counts when it is an absolute path, so the empty and
// the relative one fall back to HOME while the other two are used. The trailing slash of /data/ is
// not doubled.
TEST(XdgPlaces, VariablesThatAreSetAndAbsoluteWin) {
    Env env{{"HOME", "/home/kim"},
            {"XDG_DATA_HOME", "/data/"},
            {"XDG_STATE_HOME", "relative/state"},  // not absolute: ignored, as the rules say
            {"XDG_CONFIG_HOME", ""},
            {"XDG_PICTURES_DIR", "/photos"}};
    XdgPlaces p = xdgPlaces(lookup(env));
    EXPECT_EQ(p.data, "/data/salon/");
    EXPECT_EQ(p.state, "/home/kim/.local/state/salon/");
    EXPECT_EQ(p.config, "/home/kim/.config/salon/");
    EXPECT_EQ(p.pictures, "/photos/Salon/");
}

TEST(XdgPlaces, WithoutHomeTheAccountsHomeIsUsed) {
    // HOME unset, empty or relative: the account database's home, never the working folder.
    for (const Env& env : {Env{}, Env{{"HOME", ""}}, Env{{"HOME", "relative"}}}) {
        // The second argument supplies the account's home, and the places built from it are the
        // same as if HOME had held it.
        XdgPlaces p = xdgPlaces(lookup(env), [] { return std::string("/home/kim"); });
        EXPECT_TRUE(p.complete());
        EXPECT_EQ(p.data, "/home/kim/.local/share/salon/");
        EXPECT_EQ(p.state, "/home/kim/.local/state/salon/");
        EXPECT_EQ(p.config, "/home/kim/.config/salon/");
        EXPECT_EQ(p.pictures, "/home/kim/Pictures/Salon/");
    }
    Env home{{"HOME", "/home/ana"}};
    // The two homes differ, so the path shows which one was used.
    EXPECT_EQ(xdgPlaces(lookup(home), [] { return std::string("/home/kim"); }).data,
              "/home/ana/.local/share/salon/")
        << "HOME outranks the account database";
}

TEST(XdgPlaces, WithNeitherHomeThePlacesThatNeedOneAreUnknown) {
    auto noAccount = [] { return std::string(); };
    // The temporary Env lives until the end of this statement, long enough for the lookup to be
    // used inside the call.
    XdgPlaces none = xdgPlaces(lookup(Env{}), noAccount);
    // Unknown places are empty strings, not paths such as /.local/share that would start at the
    // root.
    EXPECT_FALSE(none.complete());
    EXPECT_EQ(none.data, "");
    EXPECT_EQ(none.state, "");
    EXPECT_EQ(none.config, "");
    EXPECT_EQ(none.pictures, "");
    // A relative account home counts as none.
    EXPECT_FALSE(xdgPlaces(lookup(Env{}), [] { return std::string("home/kim"); }).complete());
    // Every place named by its variable: no home is needed.
    Env all{{"XDG_DATA_HOME", "/d"},
            {"XDG_STATE_HOME", "/s"},
            {"XDG_CONFIG_HOME", "/c"},
            {"XDG_PICTURES_DIR", "/p"}};
    XdgPlaces named = xdgPlaces(lookup(all), noAccount);
    EXPECT_TRUE(named.complete());
    EXPECT_EQ(named.data, "/d/salon/");
    EXPECT_EQ(named.pictures, "/p/Salon/");
    // One missing: incomplete.
    all.erase("XDG_STATE_HOME");
    // Three of the four are still named here; the state folder alone makes the set incomplete.
    EXPECT_FALSE(xdgPlaces(lookup(all), noAccount).complete());
}

TEST(XdgPlaces, PicturesFolderFromUserDirs) {
    test::ScratchDir dir;
    // The environment has no XDG_PICTURES_DIR, which would otherwise win, so the answer has to
    // come from the file or the default.
    Env env{{"HOME", "/home/kim"}, {"XDG_CONFIG_HOME", dir.path()}};
    // The expected folder is the bare pictures folder: the Salon subfolder and the closing slash
    // seen in XdgPlaces are not part of it.
    struct Case {
        const char* file;
        const char* pictures;
    } cases[] = {
        {"# made by "
         "xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kim/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/family photos\"\n", "/srv/family photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/kim/Pictures"},       // home itself: not set
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/home/kim/Pictures"},  // not $HOME, not absolute
        {"XDG_PICTURES_DIR=Pictures\n", "/home/kim/Pictures"},         // unquoted: not the format
        {"", "/home/kim/Pictures"},
    };
    for (const Case& c : cases) {
        dir.write("user-dirs.dirs", c.file);
        // $HOME in the file stands for the home passed here: $HOME/Bilder gives /home/kim/Bilder.
        // A line that can't be used leads to the default Pictures folder, not to an error.
        EXPECT_EQ(picturesFolder(dir.path(), "/home/kim", lookup(env)), c.pictures) << c.file;
    }
}

TEST(XdgPlaces, MakeFoldersMakesEveryMissingLevel) {
    test::ScratchDir dir;
    std::string error;
    // Three levels are missing at once, and the path may end in a slash or not.
    EXPECT_TRUE(makeFolders(dir.file("a/b/c/"), error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/c")));
    EXPECT_TRUE(makeFolders(dir.file("a/b/c"), error)) << "an existing folder is fine";
    dir.write("file", "x");
    // A regular file can't hold a folder, so this fails and the error names the path.
    EXPECT_FALSE(makeFolders(dir.file("file/sub"), error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
}

}  // namespace
}  // namespace salon
