/*
 * Exercises the lookup that turns a resource name into a file, using a temporary tree with a
 * resource root, a sibling folder outside it and a writable directory. A name is tried in the
 * search folders in order and then against the root; names that lead outside the permitted
 * directories are refused, which is kept apart from being missing. resolve logs a failure once per
 * name, while find, exists and readFile stay silent. The same rules are then checked for reading
 * with a size cap, for the installed resource reader and for paths meant for writing.
 */
#include "engine/assets/file_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/assets/support/temp_tree.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

// root/ is the resource tree, outside/ a sibling the lookup must never reach, data/ the
// writable directory.
class FileLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Many cases provoke refusals on purpose, so the log is kept off stderr until the teardown
        // turns it on again.
        setLogToStderr(false);
        // The same name holds different text in two folders, which makes the search order visible.
        tree.write("root/misc/twice.png", "misc");
        tree.write("root/sounds/twice.png", "sounds");
        tree.write("root/sounds/only.mp3", "only");
        tree.write("root/sounds/tool/x.mp3", "tool x");
        tree.write("root/top.txt", "top");
        tree.write("root/Armatures/black.csb", "{}");
        // Here folder.png is a directory, while the one in sounds is a file, so the search has to
        // pass over the first match by name.
        tree.mkdirs("root/misc/folder.png");
        tree.write("root/sounds/folder.png", "a file");
        tree.write("root/name with space.mp3", "spaced");
        tree.write("outside/secret.txt", "secret");
        // Link targets are relative to the folder of the link: from root/misc this one climbs out
        // of the root, and the next one stays inside.
        tree.symlink("root/misc/escape.txt", "../../outside/secret.txt");
        tree.symlink("root/misc/inner.mp3", "../sounds/only.mp3");
        tree.write("data/gameName0.jpg", "downloaded");
        // The root is set before the search folders because they are judged against it.
        files.setResourceRoot(tree.at("root"));
        files.setWritableDirectory(tree.at("data"));
        // Not all of these folders exist in the tree, scenes for one, and adding them still
        // succeeds: a search folder need not exist.
        for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            ASSERT_TRUE(files.addSearchPath(f));
    }
    void TearDown() override { setLogToStderr(true); }

    TempTree tree;
    FileLookup files;
};

struct Hit {
    const char* name;
    const char* key;  // expected path relative to the root
};

TEST_F(FileLookupTest, NamesResolveThroughTheSearchPathFirstHitWinning) {
    const Hit hits[] = {
        {"twice.png", "misc/twice.png"},             // "misc" comes before "sounds"
        {"only.mp3", "sounds/only.mp3"},             // bare name in a later folder
        {"tool/x.mp3", "sounds/tool/x.mp3"},         // folders relative to a search folder
        {"sounds/tool/x.mp3", "sounds/tool/x.mp3"},  // folders relative to the root
        {"Armatures/black.csb", "Armatures/black.csb"},
        {"top.txt", "top.txt"},                   // the root comes last
        {"./misc//twice.png", "misc/twice.png"},  // "." and doubled separators
        {"folder.png", "sounds/folder.png"},      // a folder of that name is no hit
        {"inner.mp3", "misc/inner.mp3"},          // a link that stays inside is fine
        {"name with space.mp3", "name with space.mp3"},
    };
    for (const Hit& hit : hits) {
        ResolvedFile r = files.resolve(hit.name);
        EXPECT_TRUE(r.found) << hit.name << ": " << r.error;
        EXPECT_EQ(r.key, hit.key) << hit.name;
        // The key is the path below the root after cleaning, so the full path is always the root
        // followed by the key.
        EXPECT_EQ(r.fullPath, tree.at("root/") + hit.key) << hit.name;
    }
}

TEST_F(FileLookupTest, SearchOrderFollowsTheFoldersAsSet) {
    files.setSearchPaths({"sounds", "misc"});
    EXPECT_EQ(files.find("twice.png").key, "sounds/twice.png");
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"sounds/", "misc/"}));
    // Without search folders only the root is left, so the bare name fails while the name with its
    // folder still works.
    files.setSearchPaths({});
    EXPECT_FALSE(files.exists("twice.png"));
    EXPECT_TRUE(files.exists("misc/twice.png"));
}

TEST_F(FileLookupTest, AddingAFolderTwiceKeepsItsFirstPlace) {
    // The trailing slash makes no difference: "misc/" is recognised as the folder already in
    // second place, and it is not moved to the end.
    EXPECT_TRUE(files.addSearchPath("misc/"));
    EXPECT_EQ(files.searchPaths().size(), 6u);
    EXPECT_EQ(files.searchPaths()[1], "misc/");
}

TEST_F(FileLookupTest, AbsoluteNamesInsideTheRootOrWritableDirectoryAreAccepted) {
    ResolvedFile inRoot = files.resolve(tree.at("root/sounds/only.mp3"));
    EXPECT_TRUE(inRoot.found) << inRoot.error;
    EXPECT_EQ(inRoot.key, "sounds/only.mp3");
    ResolvedFile downloaded = files.resolve(tree.at("data/gameName0.jpg"));
    EXPECT_TRUE(downloaded.found) << downloaded.error;
    // A file in the writable directory has no path below the root, so its key is the absolute
    // path.
    EXPECT_EQ(downloaded.key, tree.at("data/gameName0.jpg"));
}

TEST_F(FileLookupTest, NamesThatWouldLeaveTheRootAreRefusedAndLogged) {
    // The names cover climbing with either kind of slash, absolute paths, links and names that end
    // at a directory. The one of twelve characters has a null byte after "top.txt", where a C
    // string would stop and name a real file. The last is one character over the length limit.
    const std::string refused[] = {
        "../outside/secret.txt",
        "misc/../../outside/secret.txt",
        "..\\outside\\secret.txt",
        "misc/..",
        "/etc/passwd",
        tree.at("outside/secret.txt"),
        tree.at("root/../outside/secret.txt"),
        "escape.txt",  // a link inside the root that points out of it
        "misc/escape.txt",
        "",
        "./",
        std::string("top.txt\0.png", 12),
        std::string(FileLookup::kMaxNameLength + 1, 'a'),
    };
    for (const std::string& name : refused) {
        // A new recorder for each name keeps the count below to that name's own messages.
        LogRecorder log;
        ResolvedFile r = files.resolve(name);
        EXPECT_FALSE(r.found) << name;
        EXPECT_TRUE(r.refused) << name;
        EXPECT_TRUE(r.fullPath.empty()) << name;
        EXPECT_FALSE(r.error.empty()) << name;
        EXPECT_FALSE(files.readFile(name, 1 << 20).ok) << name;
        EXPECT_EQ(files.fullPathFor(name), "") << name;
        // Logged once per name, across the resolve above and later attempts.
        (void)files.resolve(name);
        // The logged line must equal the error in the result exactly, so both carry the same text.
        long logged = std::count_if(log.lines.begin(), log.lines.end(),
                                    [&](const std::string& l) { return l == r.error; });
        EXPECT_EQ(logged, 1) << name;
    }
}

TEST_F(FileLookupTest, AMissingFileIsReportedWithWhereItWasLookedForOnce) {
    LogRecorder log;
    const std::string name = "no-such-picture-" + std::to_string(::getpid()) + ".png";
    ResolvedFile r = files.resolve(name);
    EXPECT_FALSE(r.found);
    // A missing file is not a refusal: the name was acceptable and there was just nothing to find.
    EXPECT_FALSE(r.refused);
    EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("misc/"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(tree.at("root")), std::string::npos) << r.error;
    (void)files.resolve(name);
    (void)files.fullPathFor(name);
    // Any line that mentions the name counts, so a repeat in different words would be noticed too.
    long logged = std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
        return l.find(name) != std::string::npos;
    });
    EXPECT_EQ(logged, 1);
}

TEST_F(FileLookupTest, SilentQueriesLogNothing) {
    LogRecorder log;
    EXPECT_FALSE(files.exists("silent-missing.png"));
    EXPECT_FALSE(files.find("../silent.png").found);
    EXPECT_FALSE(files.readFile("silent-missing.csb", 100).ok);
    // The streamed part is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(FileLookupTest, SearchFoldersThatLeaveTheRootAreRefused) {
    for (std::string folder :
         {std::string("../outside"), std::string("/etc"), tree.at("outside")}) {
        EXPECT_FALSE(files.addSearchPath(folder)) << folder;
    }
    // The six folders of the setup are still there, and none of the refused ones was added.
    EXPECT_EQ(files.searchPaths().size(), 6u);
    EXPECT_FALSE(files.exists("secret.txt"));
}

TEST_F(FileLookupTest, AbsoluteSearchFolderInsideTheWritableDirectoryIsUsed) {
    EXPECT_TRUE(files.addSearchPath(tree.at("data")));
    EXPECT_EQ(files.find("gameName0.jpg").fullPath, tree.at("data/gameName0.jpg"));
}

TEST_F(FileLookupTest, OnlyFilesOfTheInstalledPackAreMarkedAsPack) {
    // A pack file is decoded without its checksums; a file the game wrote or downloaded never
    // is, even when the writable directory lies inside the resource root.
    EXPECT_TRUE(files.addSearchPath(tree.at("data")));
    EXPECT_TRUE(files.find("twice.png").inPack);
    EXPECT_TRUE(files.find("top.txt").inPack);
    EXPECT_FALSE(files.find("gameName0.jpg").inPack);
    EXPECT_FALSE(files.find(tree.at("data/gameName0.jpg")).inPack);

    // The writable directory now lies inside the root, so this file can be reached both by a plain
    // name and by an absolute one. Neither way may mark it as part of the pack.
    tree.write("root/downloads/moregameName0.jpg", "downloaded inside the root");
    files.setWritableDirectory(tree.at("root/downloads"));
    EXPECT_FALSE(files.find("downloads/moregameName0.jpg").inPack);
    EXPECT_FALSE(files.find(tree.at("root/downloads/moregameName0.jpg")).inPack);
    EXPECT_TRUE(files.find("twice.png").inPack);
}

TEST_F(FileLookupTest, ReadFileReadsWholeFilesUnderTheCap) {
    // "tool x" is six bytes long, so a cap of 6 just admits it and a cap of 5 does not: the limit
    // is inclusive.
    ResourceBytes r = files.readFile("tool/x.mp3", 6);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bytes, "tool x");
    EXPECT_EQ(r.resolvedPath, tree.at("root/sounds/tool/x.mp3"));

    ResourceBytes tooBig = files.readFile("tool/x.mp3", 5);
    EXPECT_FALSE(tooBig.ok);
    // A file over the cap gives no bytes at all, not the first five.
    EXPECT_TRUE(tooBig.bytes.empty());
    // The message gives the path that was found, with its sounds folder, not just the name asked
    // for.
    EXPECT_NE(tooBig.error.find("sounds/tool/x.mp3"), std::string::npos) << tooBig.error;

    ResourceBytes missing = files.readFile("tool/y.mp3", 100);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("tool/y.mp3"), std::string::npos) << missing.error;
}

TEST_F(FileLookupTest, InstalledLookupServesTheResourceReader) {
    ResourceReaderFn previous = files.installAsResourceReader();
    ResourceBytes viaReader = readResource("only.mp3", 100);
    ResourceBytes escaped = readResource("../outside/secret.txt", 100);
    // The reader is shared by the whole process and would otherwise go on using this fixture's
    // lookup after it is destroyed. It is put back before any result is checked.
    setResourceReader(previous);
    EXPECT_TRUE(viaReader.ok) << viaReader.error;
    EXPECT_EQ(viaReader.bytes, "only");
    EXPECT_FALSE(escaped.ok);
}

TEST_F(FileLookupTest, PathResolverGivesFullPathsAndNothingForBadNames) {
    LogRecorder log;
    auto resolve = files.pathResolver();
    EXPECT_EQ(resolve("only.mp3"), tree.at("root/sounds/only.mp3"));
    EXPECT_EQ(resolve("sounds/tool/x.mp3"), tree.at("root/sounds/tool/x.mp3"));
    // Missing and refused names both give an empty path, and neither is logged, as the last check
    // shows.
    EXPECT_EQ(resolve("resolver-missing.mp3"), "");
    EXPECT_EQ(resolve("../outside/secret.txt"), "");
    EXPECT_TRUE(log.lines.empty());
}

struct DirectoryCase {
    const char* given;
    const char* expected;  // relative to the tree
};

TEST_F(FileLookupTest, DirectorySettingsAreAbsoluteAndEndWithASeparator) {
    // Doubled separators, "." and ".." are cleaned away. The folder data/sub is never created, so
    // a setting may name a directory that does not exist yet.
    const DirectoryCase cases[] = {{"data", "data/"},
                                   {"data/", "data/"},
                                   {"data//sub/./", "data/sub/"},
                                   {"root/../data", "data/"}};
    for (const DirectoryCase& c : cases) {
        files.setWritableDirectory(tree.at(c.given));
        EXPECT_EQ(files.writableDirectory(), tree.at(c.expected)) << c.given;
        files.setResourceRoot(tree.at(c.given));
        EXPECT_EQ(files.resourceRoot(), tree.at(c.expected)) << c.given;
    }
    FileLookup fresh;
    // This has to stop the test on failure, since front() and back() need a string that is not
    // empty.
    ASSERT_FALSE(fresh.writableDirectory().empty());
    EXPECT_EQ(fresh.writableDirectory().front(), '/');
    EXPECT_EQ(fresh.writableDirectory().back(), '/');
}

TEST_F(FileLookupTest, WritablePathsStayInsideTheWritableDirectory) {
    // The file does not exist: the call only builds the path for something about to be written,
    // and the cache folder below need not exist either.
    EXPECT_EQ(files.writablePath("GalleryImageName.png"), tree.at("data/GalleryImageName.png"));
    EXPECT_EQ(files.writablePath("cache/moregameName3.jpg"),
              tree.at("data/cache/moregameName3.jpg"));
    EXPECT_EQ(files.writablePath(tree.at("data/gameName1.jpg")), tree.at("data/gameName1.jpg"));
    // Being inside the resource root is not enough here: root/x.png would be fine to look up but
    // is refused for writing.
    for (std::string bad : {std::string("../x.png"), std::string("a/../../x.png"), std::string(""),
                            std::string("/tmp/x.png"), tree.at("root/x.png"), std::string("./")}) {
        EXPECT_EQ(files.writablePath(bad), "") << bad;
    }
}

TEST_F(FileLookupTest, CreateWritableDirectoryMakesTheWholeChain) {
    // None of the three folders below data exists yet, so one call has to make them all.
    files.setWritableDirectory(tree.at("data/deep/er/still"));
    ASSERT_TRUE(files.createWritableDirectory());
    tree.write("data/deep/er/still/settings.json", "{}");
    EXPECT_TRUE(files.exists(tree.at("data/deep/er/still/settings.json")));
    EXPECT_TRUE(files.createWritableDirectory());  // already there

    // top.txt is a regular file and cannot hold a folder, so creation fails and is reported by the
    // return value.
    files.setWritableDirectory(tree.at("root/top.txt/sub"));  // a file stands in the way
    EXPECT_FALSE(files.createWritableDirectory());
}

}  // namespace
}  // namespace engine::test
