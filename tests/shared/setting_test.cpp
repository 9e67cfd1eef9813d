// The game's settings keys: each has the name stored files and the host hold, its type and its
// default; the typed accessors round-trip every type through the engine's store, give the
// default for a missing key or one of another type, and name an indexed family's keys. The
// touch gate's helpers write "touchState".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/headless_services.h"
#include "engine/headless/memory_settings_storage.h"
#include "engine/services/services.h"
#include "engine/services/settings_store.h"
#include "shared/settings_keys.h"
#include "shared/touch_gate.h"

namespace salon {
namespace {

using engine::MemorySettingsStorage;
using engine::SettingsStore;

// One row of the tables below, with T the value type of the key. The three tables are separate
// because T differs, and the tests loop over each table in turn with the accessor calls unchanged.
template <typename T>
struct KeyCase {
    // Bound by reference, so the tests check the key object that the accessors are given and not a
    // copy made for the table.
    const Setting<T>& key;
    // Written out by hand and never derived from the key. A key whose stored name changes then
    // fails here, instead of silently leaving the values already stored under the old name behind.
    const char* name;
    SettingDefault<T> fallback;
};

// Every fixed key with the name it is stored under, as written in the stored files.
const KeyCase<bool> kBoolKeys[] = {
    {keys::soundState, "soundState", true},
    {keys::touchState, "touchState", true},
    {keys::downloadBigBanner, "downloadBigBanner", false},
    {keys::downloadmoreapps, "downloadmoreapps", false},
    {keys::dDone, "dDone", false},
    {keys::exitVisible, "exitVisible", false},
    {keys::laodingImages, "laodingImages", false},
    {keys::downloadAdImageComplete, "downloadAdImageComplete", false},
    {keys::downloadExitImageComplete, "downloadExitImageComplete", false},
    {keys::downloadThumbImageComplete, "downloadThumbImageComplete", false},
    {keys::status, "status", false},
    {keys::internetoff, "internetoff", false},
    {keys::firstLoad, "firstLoad", false},
    {keys::privacyload, "privacyload", false},
    {keys::MoreAppClick, "MoreAppClick", false},
    {keys::showInterAd, "showInterAd", false},
    {keys::hidetestbaanner, "hidetestbaanner", false},
    {keys::BigBannerload, "BigBannerload", false},
    {keys::isOnLoading, "isOnLoading", false},
    {keys::parentalGate, "parentalGate", true},
};
// Three defaults here are not zero (useCase 2, load 5, show 1), so a read that merely gave a zero
// for a missing int would fail on these rows.
const KeyCase<int> kIntKeys[] = {
    {keys::levelCount, "levelCount", 0},
    {keys::HandPointerPosition, "HandPointerPosition", 0},
    {keys::handOnScene, "handOnScene", 0},
    {keys::useCase, "useCase", 2},
    {keys::load, "load", 5},
    {keys::show, "show", 1},
    {keys::parentalGateWrong, "parentalGateWrong", 0},
};
// Each default in this table is the empty string, which is why the missing-key test compares these
// reads with "" directly.
const KeyCase<std::string> kStringKeys[] = {
    {keys::rulesMetaResponce, "rulesMetaResponce", ""},
    {keys::rulesExitMetaResponce, "rulesExitMetaResponce", ""},
    {keys::exitImagePath, "exitImagePath", ""},
    {keys::adImagePath, "adImagePath", ""},
    {keys::newImagePath, "newImagePath", ""},
    {keys::language, "language", ""},
    {keys::rulesloadBiggerBannerResponce, "rulesloadBiggerBannerResponce", ""},
    {keys::rulesloadMoreAppResponce, "rulesloadMoreAppResponce", ""},
    {keys::parentalGateLockedUntil, "parentalGateLockedUntil", ""},
    {keys::parentalGateDay, "parentalGateDay", ""},
};

// Each call builds a new store over its own memory storage, which the store takes over through the
// unique_ptr. A test therefore starts empty and sees no other test's writes, and the size checks
// below rely on that.
SettingsStore memoryStore() {
    return SettingsStore(std::make_unique<MemorySettingsStorage>());
}

// Looks only at the key objects, with no store involved: the name and the default of each key must
// equal the row's literals.
TEST(SettingKeys, EachFixedKeyHasItsStoredNameAndDefault) {
    for (const auto& c : kBoolKeys) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
    for (const auto& c : kIntKeys) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
    for (const auto& c : kStringKeys) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.fallback, c.fallback) << c.name;
    }
}

TEST(SettingKeys, AMissingKeyReadsItsDefault) {
    SettingsStore store = memoryStore();
    for (const auto& c : kBoolKeys) EXPECT_EQ(settings::read(store, c.key), c.fallback) << c.name;
    for (const auto& c : kIntKeys) EXPECT_EQ(settings::read(store, c.key), c.fallback) << c.name;
    for (const auto& c : kStringKeys) EXPECT_EQ(settings::read(store, c.key), "") << c.name;
    EXPECT_EQ(store.size(), 0u) << "reading stores nothing";
}

// Writes through the typed accessor, then reads twice: once through the accessor and once from the
// store by the literal name. The second read catches a key that round-trips under a wrong name.
TEST(SettingKeys, EachTypeRoundTripsUnderItsStoredName) {
    SettingsStore store = memoryStore();
    for (const auto& c : kBoolKeys) {
        // The opposite of the default is written, so a read that fell back to the default cannot
        // pass. For soundState (default true) false is stored, and getBool("soundState", true)
        // gives false only if the entry is really there.
        EXPECT_TRUE(settings::write(store, c.key, !c.fallback));
        EXPECT_EQ(settings::read(store, c.key), !c.fallback) << c.name;
        EXPECT_EQ(store.getBool(c.name, c.fallback), !c.fallback) << c.name;
    }
    for (const auto& c : kIntKeys) {
        // -41 is no int key's default, and it shows that the sign survives.
        EXPECT_TRUE(settings::write(store, c.key, -41));
        EXPECT_EQ(settings::read(store, c.key), -41) << c.name;
        EXPECT_EQ(store.getInt(c.name, 0), -41) << c.name;
    }
    for (const auto& c : kStringKeys) {
        // The key's name in the text makes each value different, so two keys sharing one entry
        // cannot go unnoticed. The trailing space and newline must come back untrimmed.
        const std::string text = std::string("a value of ") + c.name + " \n";
        EXPECT_TRUE(settings::write(store, c.key, text));
        EXPECT_EQ(settings::read(store, c.key), text) << c.name;
        EXPECT_EQ(store.getString(c.name, ""), text) << c.name;
    }
    // 20 bool, 7 int and 10 string keys must leave 37 entries. Two keys with one name, even of
    // different types, would leave fewer.
    EXPECT_EQ(store.size(), std::size(kBoolKeys) + std::size(kIntKeys) + std::size(kStringKeys));
}

// Each stored value would give something other than the default if it were converted: 0 would read
// as false where touchState defaults to true, "true" as true where MoreAppClick defaults to false,
// true as 1 where useCase defaults to 2, and 3 as "3" where language defaults to "".
TEST(SettingKeys, AValueOfAnotherTypeReadsTheDefault) {
    SettingsStore store = memoryStore();
    store.setInt("touchState", 0);
    store.setString("MoreAppClick", "true");
    store.setBool("useCase", true);
    store.setInt("language", 3);
    EXPECT_TRUE(settings::read(store, keys::touchState));
    EXPECT_FALSE(settings::read(store, keys::MoreAppClick));
    EXPECT_EQ(settings::read(store, keys::useCase), 2);
    EXPECT_EQ(settings::read(store, keys::language), "");
}

// The value goes in by its literal name and is looked up and removed by the key, so both must mean
// the same entry.
TEST(SettingKeys, ContainsAndRemoveGoByTheKeysName) {
    SettingsStore store = memoryStore();
    EXPECT_FALSE(settings::contains(store, keys::parentalGateWrong));
    store.setInt("parentalGateWrong", 2);
    EXPECT_TRUE(settings::contains(store, keys::parentalGateWrong));
    settings::remove(store, keys::parentalGateWrong);
    EXPECT_FALSE(store.contains("parentalGateWrong"));
    settings::remove(store, keys::parentalGateWrong);  // absent: nothing happens
    EXPECT_EQ(store.size(), 0u);
}

// The built name is held as a std::string of its own, so it stays valid whatever the lifetime of
// the key that at() gave.
struct IndexedCase {
    std::string built;
    const char* name;
};

// Index 10 shows that the number is written in full and without padding. In the two ImagePath
// families the file ending follows the index, so the name is not simply a prefix plus a number.
TEST(SettingKeys, AnIndexedFamilyNamesEachKeyByItsDecimalIndex) {
    const IndexedCase cases[] = {
        {keys::gameName.at(0).name, "gameName0"},
        {keys::gameName.at(1).name, "gameName1"},
        {keys::BiggBannerlinkget.at(0).name, "BiggBannerlinkget0"},
        {keys::moregameName.at(3).name, "moregameName3"},
        {keys::moregamelinkget.at(10).name, "moregamelinkget10"},
        {keys::ImagePathgameName.at(1).name, "ImagePathgameName1.png"},
        {keys::ImagePathmoregameName.at(0).name, "ImagePathmoregameName0.jpg"},
        {keys::ImagePathmoregameName.at(10).name, "ImagePathmoregameName10.jpg"},
        {keys::downloadComplete1gameName.at(1).name, "downloadComplete1gameName1"},
        {keys::downloadCompletemoregameName.at(7).name, "downloadCompletemoregameName7"},
    };
    for (const IndexedCase& c : cases) EXPECT_EQ(c.built, c.name);
}

// Each call of at() builds its key afresh, so a write and a later read meet only through the name.
// Index 5 still reads false after index 4 is written: neighbours share the default but not the
// value.
TEST(SettingKeys, AnIndexedKeyRoundTripsAndReadsTheFamilysDefault) {
    SettingsStore store = memoryStore();
    EXPECT_FALSE(settings::read(store, keys::downloadCompletemoregameName.at(4)));
    EXPECT_EQ(settings::read(store, keys::moregamelinkget.at(2)), "");
    settings::write(store, keys::downloadCompletemoregameName.at(4), true);
    settings::write(store, keys::moregamelinkget.at(2), "market://details?id=x");
    EXPECT_TRUE(store.getBool("downloadCompletemoregameName4", false));
    EXPECT_EQ(store.getString("moregamelinkget2", ""), "market://details?id=x");
    EXPECT_FALSE(settings::read(store, keys::downloadCompletemoregameName.at(5)));
}

// The short forms take no store, so their writes must land in the store that Services hands out.
TEST(SettingKeys, TheAccessorsWithoutAStoreUseTheGames) {
    engine::HeadlessServices services;
    settings::write(keys::levelCount, 4);
    EXPECT_EQ(engine::Services::settings().getInt("levelCount", 0), 4);
    // Addresses are compared, because a second store with equal contents would not do.
    EXPECT_EQ(&settings::store(), &engine::Services::settings());
}

TEST(TouchGate, OpensAndClosesThroughTouchState) {
    engine::HeadlessServices services;
    EXPECT_TRUE(isTouchGateOpen()) << "open while nothing is stored";
    closeTouchGate();
    // The fallback is the opposite of what is expected, here and after opening, so the check
    // passes only if the helper stored a value. Removing the key would not count as closing.
    EXPECT_FALSE(engine::Services::settings().getBool("touchState", true));
    EXPECT_FALSE(isTouchGateOpen());
    openTouchGate();
    EXPECT_TRUE(engine::Services::settings().getBool("touchState", false));
    EXPECT_TRUE(isTouchGateOpen());
    // This write goes past the helpers, so the gate has to read the setting at each question and
    // may not remember its last state.
    engine::Services::settings().setBool("touchState", false);  // a host closes it
    EXPECT_FALSE(isTouchGateOpen());
}

}  // namespace
}  // namespace salon
