/*
 * Holds the settings in memory, loads them once at construction and writes them back as one whole
 * file when they have changed. Changes raise a revision counter, and a save records the revision
 * it wrote, so the store is dirty while the two differ. One mutex guards the values and counters,
 * a second one serialises saving; where both are needed the save mutex is taken first, and the
 * value mutex is not held during disk work. A running byte total lets a change that would outgrow
 * the file limit be refused up front. A file that cannot be used is moved aside before anything is
 * saved, and if that fails, saving is blocked.
 */
#include "engine/services/settings_store.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Takes no lock, as no other thread can know the object yet. Storage must not be null. When the
// file is missing, unreadable or damaged, the constructor returns early with no values, so the
// getters answer with their defaults.
SettingsStore::SettingsStore(std::unique_ptr<SettingsStorage> storage)
    : storage_(std::move(storage)) {
    SettingsReadResult saved = storage_->read();
    switch (saved.status) {
        case SettingsReadResult::Status::Missing:
            loadState_ = LoadState::Missing;
            return;
        case SettingsReadResult::Status::Failed:
            logError("settings: %s; starting from defaults", saved.error.c_str());
            loadState_ = LoadState::Damaged;
            // A failed read does not prove that the file is worthless, so it is moved out of the
            // way of the next save just like a damaged one.
            setAsideOrBlockSaving();
            return;
        case SettingsReadResult::Status::Found:
            break;
    }
    detail::DecodedSettings decoded = detail::decodeSettings(saved.bytes);
    if (!decoded.values) {
        logError("settings: '%s' is damaged (%s); kept aside as a backup, starting from defaults",
                 storage_->describe().c_str(), decoded.error.c_str());
        loadState_ = LoadState::Damaged;
        setAsideOrBlockSaving();
        return;
    }
    if (decoded.handEdited)
        logInfo("settings: '%s' has no \"end\" line: read as edited by hand",
                storage_->describe().c_str());
    values_ = std::move(*decoded.values);
    loadState_ = LoadState::Loaded;
    // Has to run before the size test below: it adds up entryBytes_, and dropping a huge value may
    // already bring the file under the limit.
    dropOversizedValues();
    if (entryBytes_ + detail::encodedFrameSize(values_.size()) > kMaxFileBytes) keepWhatFits();
}

void SettingsStore::keepWhatFits() {
    // A file larger than the store would write (another build's, or grown by hand) could never
    // be saved again: it is kept aside as a damaged one is, and the values that fit, smallest
    // first (the game's own flags and numbers), go on in a file of the usual size.
    logError(
        "settings: '%s' holds %zu bytes, more than the %zu bytes the store keeps; kept aside as a "
        "backup, "
        "the values that fit are carried over",
        storage_->describe().c_str(), entryBytes_ + detail::encodedFrameSize(values_.size()),
        kMaxFileBytes);
    // Map iterators stay valid while other elements are taken out, so the list can be sorted and
    // walked as values_ shrinks.
    std::vector<std::pair<std::size_t, detail::SettingsMap::iterator>> bySize;
    for (auto it = values_.begin(); it != values_.end(); ++it)
        bySize.emplace_back(detail::encodedEntrySize(it->first, it->second), it);
    // Being stable, the sort leaves entries of equal size in key order, so the same file yields
    // the same selection each time.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    detail::SettingsMap kept;
    std::size_t bytes = 0;
    for (auto& [size, it] : bySize) {
        // Stopping here is enough: later entries are at least as large, so none of them would fit
        // either. The frame is sized for one entry more because the digits of the count can grow.
        if (bytes + size + detail::encodedFrameSize(kept.size() + 1) > kMaxFileBytes) break;
        bytes += size;
        // Moves the map node across without copying its strings; what remains in values_ is what
        // gets left behind, which the warning below counts.
        kept.insert(values_.extract(it));
    }
    logWarning("settings: %zu values carried over, %zu left in the backup only", kept.size(),
               values_.size());
    values_ = std::move(kept);
    entryBytes_ = bytes;
    loadState_ = LoadState::Damaged;
    // Marks the store dirty, so the next flush writes the reduced file.
    ++revision_;
    setAsideOrBlockSaving();
}

// Once savingBlocked_ is set, saveLocked returns false for a changed store without touching the
// storage, while reading and changing values in memory go on as usual.
void SettingsStore::setAsideOrBlockSaving() {
    if (storage_->setAside()) return;
    // Saving now would replace the only copy of what the file held.
    savingBlocked_ = true;
    logError(
        "settings: '%s' could not be kept aside; this run's settings stay in memory so that it is "
        "not "
        "overwritten",
        storage_->describe().c_str());
}

void SettingsStore::dropOversizedValues() {
    std::size_t dropped = 0;
    // The loop header has no increment because erase already returns the next element; stepping
    // again would skip one.
    for (auto it = values_.begin(); it != values_.end();) {
        const std::string* text = std::get_if<std::string>(&it->second);
        if (text && !fitsValue(*text)) {
            logWarning("settings: '%s' held %zu bytes, more than a value may; it is dropped",
                       it->first.c_str(), text->size());
            it = values_.erase(it);
            ++dropped;
            continue;
        }
        entryBytes_ += detail::encodedEntrySize(it->first, it->second);
        ++it;
    }
    if (dropped) ++revision_;  // the next flush writes the file without them
}

std::size_t SettingsStore::savedTextSize(std::string_view value) {
    return detail::encodedTextSize(value);
}

// Escaping never shortens a text, so the second test decides; the first merely spares a scan of a
// text that is too long anyway. A value made of spaces takes three times its length and so reaches
// the limit at a third of it.
bool SettingsStore::fitsValue(std::string_view value) {
    return value.size() <= kMaxValueBytes && detail::encodedTextSize(value) <= kMaxValueBytes;
}

// Saves outstanding changes and completes a pending directory sync. The result is dropped, so a
// caller that needs to know about a failure must flush beforehand.
SettingsStore::~SettingsStore() {
    flushIfDirty();
}

// A value of another type counts as missing and gives the default; nothing is converted, so an int
// 1 does not read as true.
bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

// Returns a copy, which stays valid after the lock is released and the stored value changes.
std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

bool SettingsStore::set(std::string_view key, SettingValue value) {
    if (key.empty()) {
        logError("settings: a value was written with an empty key; ignored");
        return false;
    }
    // Depends on the arguments alone, so it is worked out before taking the lock.
    const std::size_t newBytes = detail::encodedEntrySize(key, value);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    const std::size_t oldBytes =
        it == values_.end() ? 0 : detail::encodedEntrySize(key, it->second);
    // Equality includes the type, so replacing int 1 with bool true is still a change. Writing the
    // same value again succeeds without making the store dirty, which avoids a needless disk
    // write.
    if (it != values_.end() && it->second == value) return true;
    const std::size_t count = values_.size() + (it == values_.end() ? 1 : 0);
    // A replacement that takes no more room than the old entry passes even at the limit. For a
    // larger one, the old entry is subtracted first and the frame counts a new key.
    if (newBytes > oldBytes &&
        entryBytes_ - oldBytes + newBytes + detail::encodedFrameSize(count) > kMaxFileBytes) {
        logWarningOnce("settings-file:" + std::string(key),
                       "settings: '%.*s' not stored: the settings file would pass %zu bytes",
                       int(key.size()), key.data(), kMaxFileBytes);
        return false;
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // The old size is part of the total, so the unsigned subtraction cannot wrap. Changing
    // levelCount from 9 to 10 takes its line from 15 to 16 bytes and a total of 100 to 101.
    entryBytes_ = entryBytes_ - oldBytes + newBytes;
    ++revision_;
    return true;
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return set(key, value);
}
bool SettingsStore::setInt(std::string_view key, int value) {
    return set(key, value);
}
bool SettingsStore::setString(std::string_view key, std::string_view value) {
    // An empty key is let through so that set reports it, rather than a complaint about the
    // value's size.
    if (!key.empty() && !fitsValue(value)) {
        logWarningOnce("settings-value:" + std::string(key),
                       "settings: '%.*s' not stored: its value of %zu bytes is over the %zu bytes "
                       "a value may take",
                       int(key.size()), key.data(), value.size(), kMaxValueBytes);
        return false;
    }
    return set(key, std::string(value));
}

bool SettingsStore::contains(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.find(key) != values_.end();
}

// Leaves `type` untouched when the key is missing, so callers must check the result first.
bool SettingsStore::typeOf(std::string_view key, SettingType& type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    type = settingTypeOf(it->second);
    return true;
}

void SettingsStore::remove(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must come before the erase, since the size is computed from the entry itself. Removing an
    // unknown key returns earlier and does not make the store dirty.
    entryBytes_ -= detail::encodedEntrySize(it->first, it->second);
    values_.erase(it);
    ++revision_;
}

// Copies under a single lock, so the list shows one moment of the store, in key order.
std::vector<SettingsEntry> SettingsStore::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SettingsEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

std::size_t SettingsStore::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.size();
}

// Stays true after a failed save and while saving is blocked, because savedRevision_ moves on a
// successful write.
bool SettingsStore::isDirty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return revision_ != savedRevision_;
}

// The size the current values would take if written now, which differs from the file on disk while
// changes are unsaved.
std::size_t SettingsStore::savedSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entryBytes_ + detail::encodedFrameSize(values_.size());
}

std::uint64_t SettingsStore::changeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return revision_;
}

std::uint64_t SettingsStore::saveCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveCount_;
}

bool SettingsStore::flushIfDirty() {
    std::lock_guard<std::mutex> saveLock(saveMutex_);
    bool ok = saveLocked();
    // Runs even when there was nothing to save or the save failed, because an earlier endFrame may
    // have left a directory sync waiting.
    storage_->finishWrite();
    return ok;
}

bool SettingsStore::endFrame() {
    std::lock_guard<std::mutex> saveLock(saveMutex_);
    bool changed = false;
    {
        // The inner scope releases the lock before saveLocked takes it again; std::mutex is not
        // recursive, so holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        changed = revision_ != savedRevision_;
    }
    // One disk sync a frame. A frame with changes saves them (the temporary file's sync) and
    // leaves the directory's sync pending; a newer rename only replaces the one waiting, so a
    // power cut still finds an older whole file or the newest. The first frame without
    // changes, going to the background or the exit syncs the directory.
    if (changed) return saveLocked();
    storage_->finishWrite();
    std::lock_guard<std::mutex> lock(mutex_);
    return !lastSaveFailed_;
}

// The caller holds saveMutex_ but not mutex_. Values are encoded under mutex_ and written after
// its release, so other threads can read and change settings during a slow write.
bool SettingsStore::saveLocked() {
    std::string bytes;
    std::uint64_t revision = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (revision_ == savedRevision_) return true;
        // Tested after the revision, so a blocked store without changes still reports success.
        if (savingBlocked_) return false;
        revision = revision_;
        bytes = detail::encodeSettings(values_);
    }
    std::string error;
    bool ok = storage_->write(bytes, error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
        // Records the revision that was encoded, not the current one. If revision 7 is being
        // written and a setter raises it to 8, savedRevision_ becomes 7 and the store stays dirty
        // for the next save.
        savedRevision_ = revision;
        ++saveCount_;
        if (lastSaveFailed_) logInfo("settings: saving to '%s' works again", describe().c_str());
        lastSaveFailed_ = false;
    } else {
        // Said once per run of failures, not on every frame that retries.
        if (!lastSaveFailed_) {
            logError("settings: changes could not be saved (%s); retrying at every flush",
                     error.c_str());
        }
        lastSaveFailed_ = true;
    }
    return ok;
}

}  // namespace engine
