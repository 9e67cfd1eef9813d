#pragma once
// The settings file in the browser: the desktop's file storage on the writable folder, which
// the web player mounts on IndexedDB (IDBFS, loaded before the game starts). Each write the
// store makes (at most one per frame, only when something changed, as on the desktop) is
// copied to IndexedDB right after, so the settings survive a reload or a closed tab; copies
// asked for while one runs become one more copy after it.

#include <memory>

#include "engine/services/settings_file.h"

namespace engine {

class WebSettingsStorage : public SettingsStorage {
  public:
    explicit WebSettingsStorage(std::string directory);

    SettingsReadResult read() override { return file_.read(); }
    bool write(std::string_view bytes, std::string& error) override;
    bool hasUnfinishedWrite() const override { return file_.hasUnfinishedWrite(); }
    void finishWrite() override { file_.finishWrite(); }
    bool setAside() override;
    std::string describe() const override { return file_.describe() + " (IndexedDB)"; }

  private:
    FileSettingsStorage file_;
};

}  // namespace engine
