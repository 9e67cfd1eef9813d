#pragma once
// Settings storage in memory for tests: the saved bytes live in a shared state that outlives
// the store, so a test can open a second store on it as if the app had restarted, damage the
// saved bytes, or make writes fail.

#include <memory>
#include <string>

#include "engine/services/settings_storage.h"

namespace engine {

class MemorySettingsStorage : public SettingsStorage {
  public:
    /// What is saved, shared between the storage and the test that made it.
    struct State {
        bool hasBytes = false;    ///< whether anything is saved
        std::string bytes;        ///< the saved bytes
        bool hasBackup = false;   ///< whether damaged bytes were set aside
        std::string backup;       ///< the bytes set aside
        bool failWrites = false;  ///< when true every write fails
        int writeCount = 0;       ///< successful writes so far
    };

    /// A storage on a fresh, empty state.
    MemorySettingsStorage();
    /// A storage on `state` (shared with the caller).
    explicit MemorySettingsStorage(std::shared_ptr<State> state);

    SettingsReadResult read() override;
    bool write(std::string_view bytes, std::string& error) override;
    bool setAside() override;
    std::string describe() const override { return "memory"; }

    /// The shared state.
    const std::shared_ptr<State>& state() const { return state_; }

  private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
