/*
 * Keeps typed values in an ordered map and writes them out as one encoded text. Opening reads the
 * storage once and decodes it; from then on reads and writes touch only the map under mutex_.
 * Dirtiness is not a flag but a comparison: each change raises revision_, and a successful save
 * records the revision it wrote in savedRevision_. A save holds saveMutex_ throughout but mutex_
 * only while encoding and while recording the result.
 */
#include "engine/services/settings_store.h"

#include "engine/core/log.h"

namespace engine {

// Takes no lock, since no other thread can hold the object yet. `storage` must not be null because
// it is read at once. Every outcome leaves both revisions at 0, so a store that starts from
// defaults writes nothing until the first change.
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
            storage_->setAside();
            return;
        case SettingsReadResult::Status::Found:
            break;
    }
    detail::DecodedSettings decoded = detail::decodeSettings(saved.bytes);
    if (!decoded.values) {
        logError("settings: '%s' is damaged (%s); kept aside as a backup, starting from defaults",
                 storage_->describe().c_str(), decoded.error.c_str());
        loadState_ = LoadState::Damaged;
        storage_->setAside();
        return;
    }
    values_ = std::move(*decoded.values);
    loadState_ = LoadState::Loaded;
}

// The members still exist while this body runs, so the final save can use storage_ and both
// mutexes.
SettingsStore::~SettingsStore() { flushIfDirty(); }

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the variant holds another type, so an int 1 under this key yields the
    // default, not true.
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

// Returns a copy because a reference into the map could be changed or erased by another thread
// once the lock is released.
std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

void SettingsStore::set(std::string_view key, SettingValue value) {
    if (key.empty()) {
        logError("settings: a value was written with an empty key; ignored");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The map searches by string_view without building a string; an owned key is made only
        // here, for a new entry.
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    ++revision_;
}

void SettingsStore::setBool(std::string_view key, bool value) { set(key, value); }
void SettingsStore::setInt(std::string_view key, int value) { set(key, value); }
void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool SettingsStore::contains(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.find(key) != values_.end();
}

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
    values_.erase(it);
    // Counts changes, not differences: adding a key and removing it again raises the revision by 2
    // and leaves the store dirty.
    ++revision_;
}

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

bool SettingsStore::isDirty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return revision_ != savedRevision_;
}

std::uint64_t SettingsStore::saveCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saveCount_;
}

bool SettingsStore::flushIfDirty() {
    // Taken before mutex_; any code that needs both must keep this order or two threads could
    // deadlock.
    std::lock_guard<std::mutex> saveLock(saveMutex_);
    std::string bytes;
    std::uint64_t revision = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (revision_ == savedRevision_) return true;
        // The revision and the text are captured under one lock so that they describe the same
        // state.
        revision = revision_;
        bytes = detail::encodeSettings(values_);
    }
    std::string error;
    // Runs without mutex_, so getters and setters do not wait for the storage.
    bool ok = storage_->write(bytes, error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
        // Records the captured revision, not the current one. If revision 5 was written and a
        // setter made it 6 meanwhile, the store stays dirty and the next flush saves the rest.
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
