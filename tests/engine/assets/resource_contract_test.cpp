/*
 * Checks that a list of resource names resolves to files, and that such a list is read correctly
 * from text. The first test writes two small files into a temporary tree, points a FileLookup at
 * it and compares a passing check with a failing one. The second needs no files and runs a table
 * of texts through parseResourceList.
 */
#include "engine/assets/resource_contract.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/support/temp_tree.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

TEST(ResourceContract, NamesEveryResourceThatDoesNotResolve) {
    TempTree tree;
    tree.write("misc/soundOn.png", "x");
    tree.write("sounds/selection.mp3", "x");
    FileLookup files;
    files.setResourceRoot(tree.path());
    files.setSearchPaths({"misc", "sounds"});

    ResourceCheck good =
        checkResourcesResolve(files, {"soundOn.png", "sounds/selection.mp3", "selection.mp3"});
    EXPECT_TRUE(good.ok()) << good.message();
    EXPECT_EQ(good.message(), "");
    EXPECT_EQ(good.checked, 3u);

    LogRecorder log;
    // Three missing names and one refused make the "4 of 5" below. The name with ".." is refused
    // even though, taken from the search folder misc, it would lead to a file that exists.
    ResourceCheck bad = checkResourcesResolve(
        files, {"soundOn.png", "soundOff.png", "../misc/soundOn.png", "sounds/bg.mp3", "home.png"});
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.missing, (std::vector<std::string>{"soundOff.png", "sounds/bg.mp3", "home.png"}));
    EXPECT_EQ(bad.refused, (std::vector<std::string>{"../misc/soundOn.png"}));
    std::string message = bad.message();
    EXPECT_NE(message.find("4 of 5"), std::string::npos) << message;
    for (const char* name :
         {"'soundOff.png'", "'sounds/bg.mp3'", "'home.png'", "'../misc/soundOn.png'"})
        EXPECT_NE(message.find(name), std::string::npos) << name << " not in " << message;
    // The quotes matter: the refused name also ends in soundOn.png', but has a slash where this
    // search needs the opening quote.
    EXPECT_EQ(message.find("'soundOn.png'"), std::string::npos) << message;
    EXPECT_TRUE(log.lines.empty());  // the check reports; it does not log
}

struct ListCase {
    const char* text;
    std::vector<std::string> names;
};

// Spaces, tabs and carriage returns are trimmed from the ends of a line, while the space inside
// "cut vegetables.mp3" stays.
TEST(ResourceContract, ResourceListsSkipCommentsAndBlanks) {
    const ListCase cases[] = {
        {"", {}},
        {"# only a comment\n\n   \n", {}},
        {"bg.mp3", {"bg.mp3"}},
        {"bg.mp3\r\nhome.png\r\n", {"bg.mp3", "home.png"}},
        {"  sounds/level4/speaking/cut vegetables.mp3  \n#x.png\n",
         {"sounds/level4/speaking/cut vegetables.mp3"}},
        {"a\n\n\tb\n", {"a", "b"}},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(parseResourceList(c.text), c.names) << '"' << c.text << '"';
}

}  // namespace
}  // namespace engine::test
