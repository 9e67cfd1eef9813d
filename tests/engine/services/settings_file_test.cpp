#include "engine/services/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/headless/recording_file_operations.h"
#include "engine/services/settings_store.h"
#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

class SettingsFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string dataDir() const { return dir.path() + "/data"; }
    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SettingsStore>(std::make_unique<FileSettingsStorage>(dataDir()));
    }
    // Supplies the paths to inspect and takes no part in the stores' own reads and writes. It must
    // stay declared after dir, because dataDir() reads dir and members are initialised in
    // declaration order.
    FileSettingsStorage names{dataDir()};
};

TEST_F(SettingsFileTest, MissingFileMeansDefaultsAndNothingIsWrittenUntilAChange) {
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Missing);
    EXPECT_TRUE(store->getBool("soundState", true));
    // A flush with nothing to save also returns true, so success does not mean that a file exists.
    EXPECT_TRUE(store->flushIfDirty());
    EXPECT_FALSE(test::fileExists(names.path()));
}

TEST_F(SettingsFileTest, FlushCreatesTheDirectoryAndTheFileOnly) {
    auto store = open();
    store->setInt("levelCount", 3);
    ASSERT_TRUE(store->flushIfDirty());
    // Comparing the whole listing also shows that no temporary or backup file stays behind after a
    // flush.
    EXPECT_EQ(test::listDirectory(dataDir()), std::vector<std::string>{"settings.txt"});
    EXPECT_EQ(open()->getInt("levelCount", 0), 3);
}

TEST_F(SettingsFileTest, StaleTemporaryFileIsRemovedAtOpening) {
    {
        auto store = open();
        store->setBool("a", true);
    }
    // Left by this process, by a process that is gone, by an older build; and one of a game
    // that still runs (init's id stands for it), which is its to finish.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string base = dataDir() + "/settings.txt.tmp";
    const std::string stale[] = {names.tempPath(), base + "-" + std::to_string(gone) + "-3", base};
    for (const std::string& path : stale) ASSERT_TRUE(test::writeFile(path, "half a file"));
    ASSERT_TRUE(test::writeFile(base + "-1", "another game's save"));
    auto store = open();
    EXPECT_TRUE(store->getBool("a", false));
    for (const std::string& path : stale) EXPECT_FALSE(test::fileExists(path)) << path;
    EXPECT_TRUE(test::fileExists(base + "-1"));
}

TEST_F(SettingsFileTest, UnwritableDirectoryFailsTheFlushWithoutLosingValues) {
    // A regular file in the directory's place makes the flush fail even for root, whom permission
    // bits would not stop.
    ASSERT_TRUE(test::writeFile(dir.file("data"), "a file where the directory should be"));
    test::LogCapture log;
    auto store = open();
    store->setBool("a", true);
    EXPECT_FALSE(store->flushIfDirty());
    EXPECT_TRUE(store->getBool("a", false));
    EXPECT_EQ(log.count(LogLevel::Error, dataDir()), 1);
}

// The order that makes a save survive a power cut at any moment: the temporary file's bytes
// are synced before the rename points the name at them, and the directory is synced after
// the rename (here at once, as on going to the background and at exit).
// The temporary file is the program's own: its name carries the process id.
const std::string kTemp = "settings.txt.tmp-" + std::to_string(::getpid());
const std::vector<std::string> kReplaceFile = {"create " + kTemp,
                                               "write " + kTemp,
                                               "write " + kTemp,
                                               "flush " + kTemp,
                                               "sync " + kTemp,
                                               "close " + kTemp,
                                               "rename " + kTemp + " settings.txt"};

TEST_F(SettingsFileTest, SaveSyncsTheTemporaryFileBeforeTheRenameAndTheDirectoryAfterIt) {
    RecordingFileOperations files;
    SettingsStore store(
        std::make_unique<FileSettingsStorage>(dataDir(), FileSettingsStorage::kFileName, files));
    store.setInt("levelCount", 3);
    ASSERT_TRUE(store.flushIfDirty());
    std::vector<std::string> expected = kReplaceFile;
    expected.push_back("sync-directory data");
    EXPECT_EQ(files.calls(), expected);
    EXPECT_EQ(open()->getInt("levelCount", 0), 3);
}

// At the end of a frame the disk is synced once at most: a frame with changes saves them at
// once and leaves the directory sync pending (a newer rename just takes the place of the one
// waiting); the first frame without changes syncs the directory, and so does a flush.
TEST_F(SettingsFileTest, EachFrameEndSyncsTheDiskAtMostOnce) {
    RecordingFileOperations files;
    SettingsStore store(
        std::make_unique<FileSettingsStorage>(dataDir(), FileSettingsStorage::kFileName, files));
    const std::vector<std::string> directorySync = {"sync-directory data"}, nothing = {};
    struct Frame {
        int levelCount;  // 0: the frame changes nothing
        const std::vector<std::string>& calls;
        int saved;
    } frames[] = {
        {3, kReplaceFile, 3},  // in place before its directory is synced
        {4, kReplaceFile, 4},  // saved at once, the directory still waiting
        {5, kReplaceFile, 5}, {0, directorySync, 5}, {0, nothing, 5}, {6, kReplaceFile, 6},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame setting levelCount to " + std::to_string(f.levelCount));
        files.clear();
        std::size_t syncsBefore = files.syncs();
        if (f.levelCount) store.setInt("levelCount", f.levelCount);
        ASSERT_TRUE(store.endFrame());
        EXPECT_EQ(files.calls(), f.calls);
        EXPECT_LE(files.syncs() - syncsBefore, 1u);
        EXPECT_FALSE(store.isDirty());
        EXPECT_EQ(open()->getInt("levelCount", 0), f.saved);
    }
    files.clear();
    ASSERT_TRUE(store.flushIfDirty());  // going to the background: the pending sync at once
    EXPECT_EQ(files.calls(), directorySync);
}

// Every cut of a good file inside a line loads as defaults, keeps the cut bytes as the backup
// and lets the next flush write a good file again.
TEST_F(SettingsFileTest, TruncatedFileAtAnyLengthLoadsDefaultsAndKeepsABackup) {
    {
        auto store = open();
        store->setBool("soundState", false);
        store->setInt("levelCount", 3);
        store->setString("gameName0", "Pony");
    }
    const std::string good = test::readFile(names.path());
    ASSERT_GT(good.size(), 20u);
    for (std::size_t len = 0; len < good.size(); ++len) {
        SCOPED_TRACE("cut to " + std::to_string(len) + " bytes");
        ASSERT_TRUE(test::writeFile(names.path(), good.substr(0, len)));
        // Cut after a whole line, before the end line, the file reads as one edited by hand
        // (README): the lines before the cut, each value whole.
        if (len > 0 && good[len - 1] == '\n') {
            auto store = open();
            EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Loaded);
            EXPECT_LE(store->size(), 3u);
            if (store->contains("gameName0")) EXPECT_EQ(store->getString("gameName0", ""), "Pony");
            if (store->contains("levelCount")) EXPECT_EQ(store->getInt("levelCount", 0), 3);
            continue;
        }
        auto store = open();
        EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Damaged);
        EXPECT_EQ(store->size(), 0u);
        EXPECT_TRUE(store->getBool("soundState", true));
        EXPECT_EQ(test::readFile(names.backupPath()), good.substr(0, len));
        EXPECT_FALSE(test::fileExists(names.path()));
    }
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Missing);
    store->setInt("levelCount", 1);
    ASSERT_TRUE(store->flushIfDirty());
    EXPECT_EQ(open()->loadState(), SettingsStore::LoadState::Loaded);
}

// A file over the 1048576 bytes the store writes (another build's, a parent's) could never be
// saved again: it is kept aside as a damaged one, the child's small values carried over, and
// the game goes on saving.
TEST_F(SettingsFileTest, AFileOverTheStoresCapIsKeptAsideWithTheValuesThatFit) {
    detail::SettingsMap values{
        {"soundState", false}, {"levelCount", 3}, {"gameName0", std::string("Pony")}};
    for (int i = 0; i < 20; ++i)
        values.emplace("feed" + std::to_string(i), std::string(60000, 'x'));
    const std::string big = detail::encodeSettings(values);
    ASSERT_GT(big.size(), 1048576u);
    ASSERT_TRUE(::mkdir(dataDir().c_str(), 0755) == 0 && test::writeFile(names.path(), big));
    test::LogCapture log;
    {
        auto store = open();
        EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Damaged);
        EXPECT_EQ(test::readFile(names.backupPath()), big) << "the whole file is kept aside";
        EXPECT_FALSE(store->getBool("soundState", true));
        EXPECT_EQ(store->getInt("levelCount", 0), 3);
        EXPECT_EQ(store->getString("gameName0", ""), "Pony");
        EXPECT_GT(store->size(), 10u);
        EXPECT_LT(store->size(), values.size());
        EXPECT_LE(store->savedSize(), 1048576u);
        EXPECT_TRUE(store->setInt("levelCount", 4)) << "changes are stored again";
        EXPECT_TRUE(store->flushIfDirty());
    }
    EXPECT_EQ(log.count(LogLevel::Error, "more than the 1048576 bytes the store keeps"), 1);
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_EQ(store->getInt("levelCount", 0), 4);
    EXPECT_FALSE(store->getBool("soundState", true));
}

// A directory where the backup goes must not make the damaged file disappear: it is kept
// under a numbered name, and when even that is impossible nothing overwrites it.
TEST_F(SettingsFileTest, DamagedFileIsKeptWhenTheBackupNameIsADirectory) {
    {
        auto store = open();
        store->setInt("levelCount", 3);
    }
    const std::string damaged = "salon-settings 1\nb soundState 0\ni level";  // cut inside a line
    ASSERT_TRUE(test::writeFile(names.path(), damaged));
    ASSERT_EQ(::mkdir(names.backupPath().c_str(), 0755), 0);
    ASSERT_TRUE(test::writeFile(names.backupPath() + "/inside", "x"));
    test::LogCapture log;
    {
        auto store = open();
        EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Damaged);
        store->setInt("levelCount", 1);
        EXPECT_TRUE(store->flushIfDirty());
    }
    EXPECT_EQ(test::readFile(names.backupPath() + ".1"), damaged);
    EXPECT_EQ(log.count(LogLevel::Error, "the damaged file is kept as"), 1);
    EXPECT_EQ(open()->getInt("levelCount", 0), 1);

    // Every name taken by a directory: the damaged file stays where it is, untouched.
    ASSERT_TRUE(test::writeFile(names.path(), damaged));
    for (int i = 1; i <= FileSettingsStorage::kMaxExtraBackups; ++i) {
        std::string name = names.backupPath() + "." + std::to_string(i);
        ::unlink(name.c_str());
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        ASSERT_TRUE(test::writeFile(name + "/inside", "x"));
    }
    {
        auto store = open();
        EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Damaged);
        store->setInt("levelCount", 2);
        EXPECT_FALSE(store->flushIfDirty());
        EXPECT_EQ(store->getInt("levelCount", 0), 2);
    }
    EXPECT_EQ(test::readFile(names.path()), damaged);
    EXPECT_EQ(log.count(LogLevel::Error, "could not be kept aside"), 1);
}

// A child process writes the old state, then starts writing the new one and is killed at one
// stage of that write. The parent then opens the store: before the rename it must find exactly
// the old state, from the rename on exactly the new one.
class SettingsCrashTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<SettingsWriteStage> {};

void writeOldState(SettingsStore& s) {
    s.setBool("soundState", true);
    s.setInt("levelCount", 1);
    s.setString("gameName0", "old");
}

// Changes each old key and adds one, so that a mixture of both states fails at least one check in
// the parent.
void writeNewState(SettingsStore& s) {
    s.setBool("soundState", false);
    s.setInt("levelCount", 2);
    s.setString("gameName0", std::string(5000, 'n'));  // large enough to span several writes
    s.setString("added", "new key");
}

TEST_P(SettingsCrashTest, KillDuringAWriteLeavesTheOldOrTheNewState) {
    const SettingsWriteStage killAt = GetParam();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto storage = std::make_unique<FileSettingsStorage>(dataDir());
        // Ownership moves into the store on the next line; this pointer is kept to install the
        // hook later.
        FileSettingsStorage* raw = storage.get();
        SettingsStore store(std::move(storage));
        writeOldState(store);
        // _exit skips destructors, which matters here: a normal return would let the child delete
        // the directory that the parent is about to read, and go on running tests.
        if (!store.flushIfDirty()) _exit(2);
        // Installed after the first flush, so the old state is complete on disk before a kill can
        // happen.
        raw->setWriteHook([killAt](SettingsWriteStage s) {
            // SIGKILL cannot be caught, so no cleanup runs and bytes still buffered in the process
            // are lost. Bytes already handed to the kernel survive, so this models a dying process
            // and not a power failure.
            if (s == killAt) raise(SIGKILL);
        });
        writeNewState(store);
        store.flushIfDirty();
        _exit(3);  // the hook never fired: the parent reports it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 2 means that the old state could not be saved, 3 that the hook did not fire.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = open();
    ASSERT_EQ(store->loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_FALSE(test::fileExists(names.backupPath()));
    if (killAt == SettingsWriteStage::Renamed) {
        EXPECT_FALSE(store->getBool("soundState", true));
        EXPECT_EQ(store->getInt("levelCount", 0), 2);
        EXPECT_EQ(store->getString("gameName0", ""), std::string(5000, 'n'));
        EXPECT_EQ(store->getString("added", ""), "new key");
    } else {
        EXPECT_TRUE(store->getBool("soundState", false));
        EXPECT_EQ(store->getInt("levelCount", 0), 1);
        EXPECT_EQ(store->getString("gameName0", ""), "old");
        EXPECT_FALSE(store->contains("added"));
    }
    // A kill before the rename can leave a temporary file; opening the store above must have
    // removed it.
    EXPECT_FALSE(test::fileExists(names.tempPath()));
}

// Uses the enumerator's number as an index, so the names must follow the order of the enum,
// starting at 0.
std::string stageName(const ::testing::TestParamInfo<SettingsWriteStage>& info) {
    static const char* const kNames[] = {"TempOpened", "HalfWritten", "Written",
                                         "Flushed",    "Synced",      "Renamed"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryStage, SettingsCrashTest,
                         ::testing::Values(SettingsWriteStage::TempOpened,
                                           SettingsWriteStage::HalfWritten,
                                           SettingsWriteStage::Written, SettingsWriteStage::Flushed,
                                           SettingsWriteStage::Synced, SettingsWriteStage::Renamed),
                         stageName);

}  // namespace
}  // namespace engine
