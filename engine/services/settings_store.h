#pragma once
// The engine's persistent key-value store: typed bool, int and string values, each read with
// a default that is returned when the key is absent or holds another type.
//
//   SettingsStore& s = Services::settings();
//   if (s.getBool("soundState", true)) ...
//   s.setInt("levelCount", 3);          // every reader sees 3 at once
//
// Values live in memory; a write marks the store dirty, and the end of each frame (endFrame)
// saves the whole store through its storage in one atomic replacement, syncing the disk at
// most once in that frame; on going to the background and at exit flushIfDirty() saves and
// syncs everything at once. Writing the value a key already
// holds changes nothing and marks nothing. A damaged saved file is logged, kept aside as a
// backup by the storage, and the store starts from defaults. A file larger than kMaxFileBytes
// is kept aside too, and the values that fit, smallest first, are carried over.
//
// The saved file is bounded whatever a caller writes: a string value whose saved form would
// pass kMaxValueBytes is refused, and so is a change that would take the file past
// kMaxFileBytes (each said once per key in the log; the key keeps what it held). So no
// outside text can make the file too big to read back or each save slow, and the small
// values of the game itself always have room.
//
// All members may be called from any thread; the game calls them from the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/settings_format.h"
#include "engine/services/settings_storage.h"
#include "engine/services/settings_value.h"

namespace engine {

class SettingsStore {
  public:
    /// Most bytes the saved file may take (its storage reads back far larger ones).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    /// Most bytes one string value may take in the file, escapes included.
    static constexpr std::size_t kMaxValueBytes = 64 << 10;

    /// How the saved state was found when the store was opened.
    enum class LoadState { Missing, Loaded, Damaged };

    /// Opens the store on `storage` and loads what it holds (see LoadState).
    explicit SettingsStore(std::unique_ptr<SettingsStorage> storage);
    /// Saves pending changes (flushIfDirty) before going away.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The bool under `key`, or `defaultValue` when absent or of another type.
    bool getBool(std::string_view key, bool defaultValue) const;
    /// The int under `key`, or `defaultValue` when absent or of another type.
    int getInt(std::string_view key, int defaultValue) const;
    /// The string under `key`, or `defaultValue` when absent or of another type.
    std::string getString(std::string_view key, std::string_view defaultValue) const;

    /// Stores a bool under `key` (replacing a value of any type). An empty key is refused.
    /// Each setter returns false when it refused the value (logged).
    bool setBool(std::string_view key, bool value);
    /// Stores an int under `key` (replacing a value of any type). An empty key is refused.
    bool setInt(std::string_view key, int value);
    /// Stores a string under `key` (replacing a value of any type); any bytes are kept. A
    /// value over kMaxValueBytes once saved, or one the file has no room for, is refused.
    bool setString(std::string_view key, std::string_view value);
    /// True when a string of these bytes is within kMaxValueBytes once saved.
    static bool fitsValue(std::string_view value);
    /// Bytes a string of these bytes takes in the saved file (escapes included).
    static std::size_t savedTextSize(std::string_view value);

    /// True when `key` holds a value of any type.
    bool contains(std::string_view key) const;
    /// The type held under `key`; false when the key is absent.
    bool typeOf(std::string_view key, SettingType& type) const;
    /// Removes `key` (a no-op when absent).
    void remove(std::string_view key);
    /// Every key with its type and value, sorted by key (for the runner's report).
    std::vector<SettingsEntry> entries() const;
    /// Number of keys held.
    std::size_t size() const;
    /// Bytes the saved file takes with the values held now.
    std::size_t savedSize() const;

    /// True when a change has not been saved yet.
    bool isDirty() const;
    /// Saves the store if anything changed since the last successful save, and finishes the
    /// storage's last write (its directory sync). Returns false when a save was needed and
    /// failed (the store stays dirty and tries again next time).
    bool flushIfDirty();
    /// The end of a frame, with one disk sync at most: changes are saved as flushIfDirty()
    /// saves them but the storage's last step (the directory sync) is left pending; a frame
    /// without changes runs that step. False while saving fails.
    bool endFrame();

    /// How the saved state was found at opening.
    LoadState loadState() const { return loadState_; }
    /// The storage's description (the settings file path).
    std::string describe() const { return storage_->describe(); }
    /// Number of successful saves since opening (tests and benchmarks read it).
    std::uint64_t saveCount() const;
    /// Number of changes since opening (benchmarks read it to find the frames that changed
    /// something).
    std::uint64_t changeCount() const;

  private:
    bool set(std::string_view key, SettingValue value);
    /// Writes pending changes through the storage; saveMutex_ is held.
    bool saveLocked();
    /// Sets the damaged file aside; when that fails, saving stays off for this run.
    void setAsideOrBlockSaving();
    /// Drops loaded values over kMaxValueBytes (an older build wrote them) and sums the rest.
    void dropOversizedValues();
    void keepWhatFits();

    std::unique_ptr<SettingsStorage> storage_;
    LoadState loadState_ = LoadState::Missing;

    mutable std::mutex mutex_;  // guards the fields below
    detail::SettingsMap values_;
    std::uint64_t revision_ = 0;       // bumped by every change
    std::uint64_t savedRevision_ = 0;  // the revision the storage holds
    std::uint64_t saveCount_ = 0;
    std::size_t entryBytes_ = 0;  // saved size of every entry line
    bool lastSaveFailed_ = false;
    bool savingBlocked_ = false;  // a damaged file could not be set aside: never overwrite it

    std::mutex saveMutex_;  // one save at a time, without blocking readers during the write
};

}  // namespace engine
