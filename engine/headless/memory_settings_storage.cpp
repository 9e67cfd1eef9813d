/*
 * Serves reads and writes from a State held by shared_ptr, so whoever holds the same State sees
 * each change at once and can steer failures through it.
 */
#include "engine/headless/memory_settings_storage.h"

namespace engine {

MemorySettingsStorage::MemorySettingsStorage() : state_(std::make_shared<State>()) {}

MemorySettingsStorage::MemorySettingsStorage(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

SettingsReadResult MemorySettingsStorage::read() {
    SettingsReadResult result;
    if (state_->hasBytes) {
        result.status = SettingsReadResult::Status::Found;
        result.bytes = state_->bytes;
    }
    return result;
}

bool MemorySettingsStorage::write(std::string_view bytes, std::string& error) {
    // A failed write leaves the earlier bytes and the write count as they were.
    if (state_->failWrites) {
        error = "writes to the memory storage are set to fail";
        return false;
    }
    state_->hasBytes = true;
    state_->bytes.assign(bytes);
    ++state_->writeCount;
    return true;
}

bool MemorySettingsStorage::setAside() {
    if (!state_->hasBytes) return true;
    state_->hasBackup = true;
    state_->backup = std::move(state_->bytes);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    state_->bytes.clear();
    state_->hasBytes = false;
    return true;
}

}  // namespace engine
