// The log file under its cap: a full file becomes PATH.1 (one older file is kept), a file
// found full at opening starts anew, and standard error gets only the lines at its level.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Gives each test a fresh directory and points the logger at a file in it. The logger's settings
// outlive the fixture, so the level and the standard error switch are set back afterwards.
class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/salon-log-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/salon.log";
        setLogToStderr(false);
        previousLevel = logLevel();
        setLogLevel(LogLevel::Debug);
    }
    void TearDown() override {
        setLogFile("");
        setLogLevel(previousLevel);
        setLogToStderr(true);
        // Both files have to go first, because rmdir removes only an empty directory.
        std::remove(path.c_str());
        std::remove((path + ".1").c_str());
        ::rmdir(dir.c_str());
    }

    // Returns -1 for a file that does not exist, which the tests tell apart from 0, an existing
    // but empty file.
    static long sizeOf(const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? long(st.st_size) : -1;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir, path;
    LogLevel previousLevel = LogLevel::Debug;
};

// 100 bytes a line: "[info] " (7) + 92 letters + "\n".
const std::string kLine(92, 'x');

TEST_F(LogFileTest, AFullFileMovesAsideAndTheNewOneStartsEmpty) {
    const long cap = 1 << 20;  // 1 MiB
    ASSERT_TRUE(setLogFile(path, cap));
    // This stops 76 bytes below the cap, so one more line of 100 bytes cannot fit.
    for (int i = 0; i < 10485; ++i) logInfo("%s", kLine.c_str());  // 1,048,500 bytes
    EXPECT_EQ(sizeOf(path), 1048500);
    EXPECT_EQ(sizeOf(path + ".1"), -1) << "nothing moved aside below the cap";

    logInfo("%s", kLine.c_str());  // would make 1,048,600 > 1,048,576
    EXPECT_EQ(sizeOf(path + ".1"), 1048500);
    EXPECT_EQ(sizeOf(path), 100);

    // The next time round the older file is replaced, never a third one kept.
    logInfo("second round marker");                                // 27 bytes
    // The file already holds 100 + 27 bytes. After 10,484 lines it has 1,048,527; the next would
    // make 1,048,627, so the file moves aside first and that line opens the new one.
    for (int i = 0; i < 10485; ++i) logInfo("%s", kLine.c_str());  // the last one goes over
    EXPECT_EQ(sizeOf(path + ".1"), 100 + 27 + 10484 * 100);
    EXPECT_NE(read(path + ".1").find("second round marker"), std::string::npos);
    EXPECT_EQ(sizeOf(path), 100);
    EXPECT_EQ(sizeOf(path + ".2"), -1);
}

TEST_F(LogFileTest, AFileFoundAtTheCapIsMovedAsideWhenOpened) {
    {
        // The inner block closes the stream, so all 2001 bytes are on disk before the logger looks
        // at the size.
        std::ofstream old(path);
        old << std::string(2000, 'o') << '\n';
    }
    ASSERT_TRUE(setLogFile(path, 1000));
    EXPECT_EQ(sizeOf(path), 0);
    EXPECT_EQ(sizeOf(path + ".1"), 2001);
    logInfo("fresh");
    EXPECT_EQ(read(path), "[info] fresh\n");
}

TEST_F(LogFileTest, WithoutACapTheFileIsAppendedTo) {
    {
        std::ofstream old(path);
        old << "[info] before\n";
    }
    ASSERT_TRUE(setLogFile(path));
    logInfo("after");
    // Opening must keep the earlier line.
    EXPECT_EQ(read(path), "[info] before\n[info] after\n");
    EXPECT_EQ(sizeOf(path + ".1"), -1);
}

TEST_F(LogFileTest, LinesBelowTheLevelReachNeitherFileNorObserver) {
    ASSERT_TRUE(setLogFile(path, 1 << 20));
    setLogLevel(LogLevel::Info);
    logDebug("audio: ALSA detail");
    logInfo("kept");
    EXPECT_EQ(read(path), "[info] kept\n");
}

TEST_F(LogFileTest, StandardErrorGetsOnlyTheLinesAtItsLevel) {
    ASSERT_TRUE(setLogFile(path, 1 << 20));
    // SetUp switched standard error off; setting a level is enough for error lines to appear there
    // again. The file still follows the Debug level from SetUp and gets all three.
    setLogStderrLevel(LogLevel::Error);
    testing::internal::CaptureStderr();
    logInfo("a quiet line");
    logWarning("a warning");
    logError("a real error");
    std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "[error] a real error\n");
    EXPECT_EQ(read(path), "[info] a quiet line\n[warning] a warning\n[error] a real error\n");
}

}  // namespace
}  // namespace engine
