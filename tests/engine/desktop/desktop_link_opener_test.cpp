#include "engine/desktop/desktop_link_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// The opener under test, its door made public (the game reaches it through openLinkOutOfGame).
class DesktopLinkOpener : public engine::DesktopLinkOpener {
  public:
    using engine::DesktopLinkOpener::DesktopLinkOpener;
    using LinkOpener::open;
};

// A stand-in for xdg-open that writes its argument count and arguments to a file, one per
// line, so the test sees exactly what the opener passed.
class DesktopLinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        script = dir.file("fake-open");
        ASSERT_TRUE(test::writeFile(
            script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir.file("args.tmp") +
                        "\"\nmv \"" + dir.file("args.tmp") + "\" \"" + dir.file("args") + "\"\n"));
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }
    // The opener does not wait for the program; poll for its output (bounded).
    std::string waitForArgs() {
        for (int i = 0; i < 500 && !test::fileExists(dir.file("args")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return test::readFile(dir.file("args"));
    }
    test::TempDir dir;
    std::string script;
};

TEST_F(DesktopLinkOpenerTest, LinkArrivesAsOneUnchangedArgumentWithoutAShell) {
    DesktopLinkOpener opener(script);
    const std::string link = "https://maker.test/a?b=1&c=$(touch%20x);d='e'*";
    ASSERT_TRUE(opener.open(link));
    EXPECT_EQ(waitForArgs(), "1\n" + link + "\n");
}

TEST_F(DesktopLinkOpenerTest, RefusedLinkNeverStartsTheProgram) {
    DesktopLinkOpener opener(script);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("https://maker.test/\n"));
    ASSERT_TRUE(opener.open("https://maker.test/after"));
    EXPECT_EQ(waitForArgs(), "1\nhttps://maker.test/after\n");
}

// A desktop has no store app: a store link opens the store's web page for the same game, the
// page the browser build opens; a store link without a page starts nothing.
TEST_F(DesktopLinkOpenerTest, StoreLinkOpensTheStoresWebPage) {
    DesktopLinkOpener opener(script);
    EXPECT_FALSE(opener.open("market://search?q=salon"));
    ASSERT_TRUE(opener.open("market://details?id=net.zorbeta.tavilomerix"));
    EXPECT_EQ(waitForArgs(),
              "1\nhttps://play.google.com/store/apps/details?id=net.zorbeta.tavilomerix\n");
}

TEST(BrowserAddress, OneMappingForEveryPlatformWithoutAStore) {
    struct {
        const char* link;
        const char* address;
    } const cases[] = {
        {"market://details?id=net.zorbeta.salon",
         "https://play.google.com/store/apps/details?id=net.zorbeta.salon"},
        {"MARKET://Details?id=game.0", "https://play.google.com/store/apps/details?id=game.0"},
        {"market://search?q=salon", ""},
        {"market://details", ""},
        {"https://www.zorbeta.net/games", "https://www.zorbeta.net/games"},
    };
    for (const auto& c : cases) EXPECT_EQ(browserAddress(c.link), c.address) << c.link;
}

TEST_F(DesktopLinkOpenerTest, MissingProgramIsLoggedAndReportedAsNotOpened) {
    DesktopLinkOpener opener(dir.file("no-such-opener"));
    EXPECT_EQ(opener.programPath(), "");
    test::LogCapture log;
    EXPECT_FALSE(opener.open("market://details?id=x"));
    EXPECT_EQ(log.count(LogLevel::Warning, "not installed"), 1);
}

TEST_F(DesktopLinkOpenerTest, ProgramIsFoundThroughPath) {
    const char* old = std::getenv("PATH");
    std::string saved = old ? old : "";
    setenv("PATH", ("/nonexistent:" + dir.path()).c_str(), 1);
    DesktopLinkOpener opener("fake-open");
    EXPECT_EQ(opener.programPath(), script);
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
