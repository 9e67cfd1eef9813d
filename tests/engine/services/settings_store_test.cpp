/*
 * Checks a settings store against a storage kept in memory. The fixture's disk state outlives the
 * stores that open() builds on it, so a second open() plays a restart, and a test can also cut the
 * bytes, make writes fail or count them. Setters change only the store's memory; flushIfDirty() or
 * the store's destruction carries the changes to the disk. LogCapture objects are created just
 * before the step whose messages are counted.
 */
#include "engine/services/settings_store.h"

#include <gtest/gtest.h>

#include "engine/headless/memory_settings_storage.h"
#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Shared with the storage inside each store, so the bytes stay readable after a store is
    // destroyed.
    std::shared_ptr<MemorySettingsStorage::State> disk =
        std::make_shared<MemorySettingsStorage::State>();
    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<SettingsStore>(std::make_unique<MemorySettingsStorage>(disk));
    }
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaultOfEachRead) {
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Missing);
    EXPECT_TRUE(store->getBool("soundState", true));
    // The same key is read with both defaults, which shows that the first read did not store its
    // own.
    EXPECT_FALSE(store->getBool("soundState", false));
    EXPECT_EQ(store->getInt("load", 5), 5);
    EXPECT_EQ(store->getString("gameName0", "none"), "none");
    EXPECT_FALSE(store->contains("soundState"));
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceWithoutAFlush) {
    auto store = open();
    store->setBool("touchState", false);
    store->setInt("levelCount", 4);
    store->setString("status", "ok");
    EXPECT_FALSE(store->getBool("touchState", true));
    EXPECT_EQ(store->getInt("levelCount", 0), 4);
    EXPECT_EQ(store->getString("status", ""), "ok");
    // Checked while the store is still open, because its destruction saves what is pending.
    EXPECT_EQ(disk->writeCount, 0);
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndKeepsTheValue) {
    auto store = open();
    store->setInt("load", 1);
    EXPECT_TRUE(store->getBool("load", true));
    EXPECT_EQ(store->getString("load", "x"), "x");
    // The value is still 1 after two reads as other types: a mismatch neither converts nor removes
    // it.
    EXPECT_EQ(store->getInt("load", 5), 1);
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheValue) {
    auto store = open();
    store->setInt("key", 1);
    store->setString("key", "text");
    SettingType type{};
    ASSERT_TRUE(store->typeOf("key", type));
    EXPECT_EQ(type, SettingType::String);
    EXPECT_EQ(store->getInt("key", -1), -1);
    EXPECT_EQ(store->size(), 1u);
}

TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    auto store = open();
    // With nothing to write, a flush still counts as a success, so the write count is what shows
    // that the disk was left alone.
    EXPECT_TRUE(store->flushIfDirty());
    EXPECT_EQ(disk->writeCount, 0);

    store->setBool("a", true);
    store->setBool("b", false);
    EXPECT_TRUE(store->isDirty());
    EXPECT_TRUE(store->flushIfDirty());
    // Two changes are saved by one write.
    EXPECT_EQ(disk->writeCount, 1);
    EXPECT_FALSE(store->isDirty());

    EXPECT_TRUE(store->flushIfDirty());
    EXPECT_EQ(disk->writeCount, 1);

    store->setBool("a", true);  // same value: nothing changed
    EXPECT_FALSE(store->isDirty());
    store->remove("absent");
    EXPECT_FALSE(store->isDirty());
    store->remove("b");
    EXPECT_TRUE(store->isDirty());
}

TEST_F(SettingsStoreTest, SavedValuesSurviveARestart) {
    {
        auto store = open();
        store->setBool("soundState", false);
        store->setInt("HandPointerPosition", 3);
        // The length, 8, is passed because the text holds a zero byte: three characters before it
        // and four after.
        store->setString("rulesloadMoreAppResponce", std::string("<a>\0</a>", 8));
        ASSERT_TRUE(store->flushIfDirty());
    }
    auto again = open();
    EXPECT_EQ(again->loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_FALSE(again->getBool("soundState", true));
    EXPECT_EQ(again->getInt("HandPointerPosition", 0), 3);
    EXPECT_EQ(again->getString("rulesloadMoreAppResponce", ""), std::string("<a>\0</a>", 8));
}

TEST_F(SettingsStoreTest, DestructionSavesPendingChanges) {
    // The temporary store is destroyed at the end of this statement, and that is what saves the
    // value.
    open()->setInt("levelCount", 2);
    EXPECT_EQ(disk->writeCount, 1);
    EXPECT_EQ(open()->getInt("levelCount", 0), 2);
}

TEST_F(SettingsStoreTest, DamagedBytesAreKeptAsideAndDefaultsUsed) {
    {
        auto store = open();
        store->setInt("levelCount", 2);
    }
    // Removes the line feed and the last two checksum digits. A cut inside the end line is damage;
    // a cut before that line would have read as a file edited by hand.
    disk->bytes.resize(disk->bytes.size() - 3);
    std::string damaged = disk->bytes;
    // Must exist before open(), as the damage is found and logged while the store is built.
    test::LogCapture log;
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Damaged);
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(store->getInt("levelCount", 7), 7);
    EXPECT_TRUE(disk->hasBackup);
    EXPECT_EQ(disk->backup, damaged);
    // The damaged bytes are moved to the backup, not copied, so the next start finds no file.
    EXPECT_FALSE(disk->hasBytes);
    EXPECT_EQ(log.count(LogLevel::Error, "damaged"), 1);
}

TEST_F(SettingsStoreTest, FailedSaveStaysDirtyIsLoggedOnceAndRecovers) {
    auto store = open();
    disk->failWrites = true;
    store->setBool("a", true);
    test::LogCapture log;
    EXPECT_FALSE(store->flushIfDirty());
    EXPECT_FALSE(store->flushIfDirty());
    EXPECT_FALSE(store->flushIfDirty());
    EXPECT_TRUE(store->isDirty());
    // Three failed saves give one message, so a store flushed again and again does not fill the
    // log.
    EXPECT_EQ(log.count(LogLevel::Error, "could not be saved"), 1);

    disk->failWrites = false;
    EXPECT_TRUE(store->flushIfDirty());
    EXPECT_FALSE(store->isDirty());
    // A second store reads the disk while the first is still open, so this proves the bytes were
    // written and not just held in memory.
    EXPECT_TRUE(open()->getBool("a", false));
}

TEST_F(SettingsStoreTest, EntriesListEveryKeySortedWithItsType) {
    auto store = open();
    store->setString("b", "x");
    store->setInt("c", 3);
    store->setBool("a", true);
    // The keys were set in the order b, c, a, so this order comes from the store.
    std::vector<SettingsEntry> expected = {{"a", true}, {"b", std::string("x")}, {"c", 3}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_EQ(store->entries()[1].type(), SettingType::String);
}

TEST_F(SettingsStoreTest, EmptyKeyIsRefusedAndLogged) {
    auto store = open();
    test::LogCapture log;
    // decodeSettings rejects a file that has an empty key, so one stored here would cost all the
    // settings at the next start.
    store->setBool("", true);
    EXPECT_EQ(store->size(), 0u);
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(log.count(LogLevel::Error, "empty key"), 1);
}

// Whatever is written, the saved file stays within its cap and reads back, and the values
// refused leave the key as it was.
TEST_F(SettingsStoreTest, ValuesAndTheFileStayWithinTheirCaps) {
    auto store = open();
    store->setBool("soundState", false);
    test::LogCapture log;
    const std::size_t cap = SettingsStore::kMaxValueBytes;
    // A value is measured as saved: a space takes three bytes there.
    EXPECT_TRUE(store->setString("fits", std::string(cap / 3, ' ')));
    // One space more than cap / 3 takes over cap bytes as saved, whatever the remainder of the
    // division. The refused write must leave the earlier value, which the next line checks.
    EXPECT_FALSE(store->setString("fits", std::string(cap / 3 + 1, ' ')));
    EXPECT_EQ(store->getString("fits", "").size(), cap / 3);
    EXPECT_TRUE(store->setString("plain", std::string(cap, 'x')));
    EXPECT_FALSE(store->setString("plain", std::string(cap + 1, 'x')));
    EXPECT_FALSE(store->setString("new", std::string(4 << 20, ' ')));
    EXPECT_FALSE(store->contains("new"));
    // The message gives the plain length, 4 << 20 = 4194304, not the three times larger saved
    // size.
    EXPECT_EQ(log.count(LogLevel::Warning, "'new' not stored: its value of 4194304 bytes"), 1);
    for (int i = 0; i < 3; ++i) store->setString("new", std::string(4 << 20, ' '));
    EXPECT_EQ(log.count(LogLevel::Warning, "'new' not stored"), 1);  // once per key

    // Filling the file: the value that would pass the cap is refused, smaller ones still fit.
    int stored = 0;
    while (store->setString("fill" + std::to_string(stored), std::string(cap - 64, 'f'))) ++stored;
    EXPECT_GT(stored, 10);
    EXPECT_LE(store->savedSize(), SettingsStore::kMaxFileBytes);
    EXPECT_EQ(log.count(LogLevel::Warning, "the settings file would pass 1048576 bytes"), 1);
    // A bool is saved as 0 or 1, so the new entry is as long as the one it replaces, even in a
    // full file.
    EXPECT_TRUE(store->setBool("soundState", true));  // same size: always room
    EXPECT_TRUE(store->setString("fill0", "short"));  // shrinking: always room
    ASSERT_TRUE(store->flushIfDirty());
    EXPECT_EQ(disk->bytes.size(), store->savedSize());
    EXPECT_LE(disk->bytes.size(), SettingsStore::kMaxFileBytes);
    auto again = open();
    EXPECT_EQ(again->loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_TRUE(again->getBool("soundState", false));
    EXPECT_EQ(again->savedSize(), disk->bytes.size());
}

// A file an older build wrote with a giant feed body keeps the user's own settings; the giant
// value goes at once, so the next save is small again.
TEST_F(SettingsStoreTest, OversizedValuesOfAnOlderFileAreDroppedAndTheRestKept) {
    detail::SettingsMap old;
    old.emplace("soundState", false);
    old.emplace("levelCount", 3);
    // Encoded directly, since setString would refuse it. Its 1048576 spaces take three bytes each,
    // so the file is over 3 MiB, past the file cap too, and must still load.
    old.emplace("rulesloadMoreAppResponce", std::string(1 << 20, ' '));
    disk->bytes = detail::encodeSettings(old);
    disk->hasBytes = true;
    test::LogCapture log;
    auto store = open();
    EXPECT_EQ(store->loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_FALSE(store->getBool("soundState", true));
    EXPECT_EQ(store->getInt("levelCount", 0), 3);
    EXPECT_FALSE(store->contains("rulesloadMoreAppResponce"));
    EXPECT_EQ(log.count(LogLevel::Warning, "'rulesloadMoreAppResponce' held 1048576 bytes"), 1);
    // Nothing was set since the load; dropping the value is itself a change to save.
    EXPECT_TRUE(store->isDirty());
    ASSERT_TRUE(store->flushIfDirty());
    // What remains is about 62 bytes: 17 for the header and 15 each for the two entries and the
    // end line.
    EXPECT_LT(disk->bytes.size(), 200u);
}

}  // namespace
}  // namespace engine
