/*
 * Checks the small text file that remembers the window between launches. saveWindowMemory writes
 * size, fullscreen and, when set, the software renderer flag; loadWindowMemory reads them back and
 * falls back to defaults where the text is no good. Each test works in its own scratch folder and
 * compares whole WindowMemory values.
 */
#include "player/desktop/window_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/player/support/scratch_dir.h"

namespace salon {
namespace {

TEST(WindowMemory, WhatIsSavedIsLoadedBack) {
    test::ScratchDir dir;
    std::string path = dir.file("config/salon/window.txt"), error;
    // A missing file is no error: loading reports it through found. The folders don't exist yet
    // either, so the save below has to create them.
    EXPECT_FALSE(loadWindowMemory(path).found);
    ASSERT_TRUE(saveWindowMemory(path, {1280, 720, true}, error)) << error;
    WindowMemory back = loadWindowMemory(path);
    // The fourth value is found, which loading sets: the value saved above left it out.
    EXPECT_EQ(back, (WindowMemory{1280, 720, true, true}));
    ASSERT_TRUE(saveWindowMemory(path, {800, 600, false}, error)) << error;
    EXPECT_EQ(loadWindowMemory(path), (WindowMemory{800, 600, false, true}));
    // Nothing with .tmp in its name may stay beside the file after two saves.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(WindowMemory, TheRendererFoundEmulatedIsRememberedOnlyOnce) {
    // The "software" line is written only when set, so files of earlier launches read alike.
    test::ScratchDir dir;
    std::string path = dir.file("config/salon/window.txt"), error;
    // Found is false here and true in the value loaded back, so it tells of the load and is not
    // copied from what was saved.
    WindowMemory software{1000, 700, false, false, true};
    ASSERT_TRUE(saveWindowMemory(path, software, error)) << error;
    EXPECT_EQ(loadWindowMemory(path), (WindowMemory{1000, 700, false, true, true}));
    // Saving again without the flag must replace the whole file, or the old software line would
    // survive and be loaded.
    ASSERT_TRUE(saveWindowMemory(path, {1000, 700, false}, error)) << error;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "width 1000\nheight 700\nfullscreen 0\n");
    EXPECT_FALSE(loadWindowMemory(path).softwareRenderer);
}

// Width and height count as a pair: if either is missing, too small, too large or followed by
// other text, both return to 960x640 and found stays false. Fullscreen is judged on its own, so it
// is kept even without a size, but a value of 2 is ignored.
TEST(WindowMemory, BadLinesLeaveTheDefaults) {
    test::ScratchDir dir;
    struct Case {
        const char* text;
        WindowMemory expected;
    } cases[] = {
        {"width 1000\nheight 700\n", {1000, 700, false, true}},
        {"# a comment\n\nheight 700\nwidth 1000\nfullscreen 1\n", {1000, 700, true, true}},
        {"width 1000\n", {960, 640, false, false}},            // half a size is no size
        {"width 10\nheight 700\n", {960, 640, false, false}},  // too small
        {"width 99999999999999\nheight 700\n", {960, 640, false, false}},
        {"width 1000 px\nheight 700\n", {960, 640, false, false}},
        {"width abc\nheight 700\nfullscreen 2\n", {960, 640, false, false}},
        {"fullscreen 1\n", {960, 640, true, false}},
        {"\x01\xff garbage", {960, 640, false, false}},
    };
    for (const Case& c : cases) {
        dir.write("window.txt", c.text);
        EXPECT_EQ(loadWindowMemory(dir.file("window.txt")), c.expected) << c.text;
    }
}

TEST(WindowMemory, AFolderInTheWayFailsClearly) {
    test::ScratchDir dir;
    dir.write("config", "a file, not a folder");
    std::string error;
    // The parent folder's name is taken by a file, so the save must return false and say which
    // path failed.
    EXPECT_FALSE(saveWindowMemory(dir.file("config/window.txt"), {}, error));
    EXPECT_NE(error.find("config"), std::string::npos) << error;
}

}  // namespace
}  // namespace salon
