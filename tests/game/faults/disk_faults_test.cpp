// The writable directory goes bad while the whole game is played: it turns read-only, it is
// replaced by a file, the disk is full, the settings file is deleted. The game plays on; the
// file keeps what was flushed before the fault; once the fault is gone the next frame writes
// everything the game holds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/services/settings_file.h"
#include "tests/game/faults/support/settings_on_disk.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

class DiskFault;

struct FaultCase {
    const char* name;
    /// Makes the fault; false (with a reason) when this machine cannot make it.
    std::function<bool(DiskFault&, std::string& whyNot)> impose;
    std::function<void(DiskFault&)> lift;
    bool savesFail;  // whether saving fails while the fault lasts
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskFault : public GameTest, public ::testing::WithParamInterface<FaultCase> {
  public:
    std::string dir() const { return dataDir().substr(0, dataDir().size() - 1); }
    std::string settingsPath() const { return dataDir() + engine::FileSettingsStorage::kFileName; }
    std::string movedAside() const { return dir() + ".aside"; }
    rlimit savedLimit{};
    void (*savedHandler)(int) = nullptr;

  protected:
    void TearDown() override {
        ::chmod(dir().c_str(), 0755);
        GameTest::TearDown();
        fs::remove_all(movedAside());
    }
};

bool permissionsBind() {
    // Root (and anyone with CAP_DAC_OVERRIDE) writes into a read-only directory anyway.
    return ::geteuid() != 0;
}

const FaultCase kFaults[] = {
    {"ReadOnlyDirectory",
     [](DiskFault& t, std::string& whyNot) {
         if (!permissionsBind()) {
             whyNot =
                 "running as root, which ignores directory permissions "
                 "(faults_ReadOnlyDirectory_as_nobody "
                 "runs this case as nobody; DirectoryReplacedByAFile makes the directory "
                 "unwritable instead)";
             return false;
         }
         return ::chmod(t.dir().c_str(), 0555) == 0;
     },
     [](DiskFault& t) { ::chmod(t.dir().c_str(), 0755); }, true},
    {"DirectoryReplacedByAFile",
     [](DiskFault& t, std::string&) {
         fs::rename(t.dir(), t.movedAside());
         std::ofstream(t.dir()) << "not a directory";
         return true;
     },
     [](DiskFault& t) {
         fs::remove(t.dir());
         fs::rename(t.movedAside(), t.dir());
     },
     true},
    {"DiskFull",
     [](DiskFault& t, std::string&) {
         // A file-size limit stands in for a full disk: writes past it fail with EFBIG, for
         // root too. The signal the kernel sends with it would end the process.
         t.savedHandler = ::signal(SIGXFSZ, SIG_IGN);
         ::getrlimit(RLIMIT_FSIZE, &t.savedLimit);
         rlimit small = t.savedLimit;
         small.rlim_cur = 64;
         return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
     },
     [](DiskFault& t) {
         ::setrlimit(RLIMIT_FSIZE, &t.savedLimit);
         ::signal(SIGXFSZ, t.savedHandler);
     },
     true},
    {"SettingsFileDeleted", [](DiskFault& t, std::string&) { return fs::remove(t.settingsPath()); },
     [](DiskFault&) {}, false},
};

TEST_P(DiskFault, GamePlaysOnAndKeepsWhatWasFlushed) {
    launchToMainMenu();
    driver.step();
    const SettingsOnDisk flushed = settingsInMemory();
    ASSERT_EQ(settingsOnDisk(dir()), flushed);
    ASSERT_GT(fs::file_size(settingsPath()), 64u);

    std::string whyNot;
    if (!GetParam().impose(*this, whyNot)) {
        if (!whyNot.empty()) GTEST_SKIP() << whyNot;
        FAIL() << "the fault could not be made";
    }
    bool played = playWholeGame(*this);
    SettingsOnDisk during = settingsInMemory();
    std::optional<SettingsOnDisk> onDiskDuring =
        GetParam().savesFail ? std::nullopt : settingsOnDisk(dir());
    GetParam().lift(*this);
    ASSERT_TRUE(played);
    // A round changes settings (the hand pointer, the interstitial flag), so there was
    // something to save while the fault lasted.
    ASSERT_NE(during, flushed);
    if (GetParam().savesFail) {
        EXPECT_EQ(settingsOnDisk(dir()), flushed) << "the file no longer holds what was flushed";
        EXPECT_TRUE(log.contains("could not be saved")) << "saving never failed";
    } else {
        // Deleted: the next change wrote the whole store again, older keys included.
        EXPECT_EQ(onDiskDuring, during);
    }

    // Fault gone: the next frame saves everything, and nothing is left half-written.
    driver.step();
    EXPECT_EQ(settingsOnDisk(dir()), settingsInMemory());
    for (const auto& entry : fs::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find("settings.txt.tmp"), std::string::npos)
            << entry.path();
    ASSERT_TRUE(playWholeGame(*this));
    driver.step();
    EXPECT_EQ(settingsOnDisk(dir()), settingsInMemory());
}

INSTANTIATE_TEST_SUITE_P(WritableDirectory, DiskFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
