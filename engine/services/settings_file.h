#pragma once
// Settings kept in one file of the writable directory, replaced atomically on every write:
// the new bytes go to a temporary file beside it, which is flushed, synced to disk and then
// renamed over the old file, so the file always holds either the previous or the new state.
// The directory is synced after the rename, which makes the new state survive a power cut;
// write() leaves that sync to finishWrite(), so a frame that saves syncs the disk once (the
// store runs it at the end of the next frame without changes, and at once on going to the
// background and at exit).
// The file system calls go through a FileOperations (the real one unless a test or benchmark
// hands in its own).

#include <functional>
#include <string>

#include "engine/services/file_operations.h"
#include "engine/services/settings_storage.h"

namespace engine {

/// The points of a write at which a test can stop the process to show the file survives.
enum class SettingsWriteStage {
    TempOpened,   ///< the temporary file is open and empty
    HalfWritten,  ///< half of the bytes are in the temporary file
    Written,      ///< all bytes are written, not yet flushed
    Flushed,      ///< user-space buffers are flushed to the kernel
    Synced,       ///< the temporary file is synced to disk
    Renamed,      ///< the temporary file has replaced the settings file
};

class FileSettingsStorage : public SettingsStorage {
  public:
    /// Default file name of the settings inside the writable directory.
    static constexpr const char* kFileName = "settings.txt";

    /// Keeps the settings in `directory` (created on the first write if missing) under
    /// `fileName`, through `files` (which must outlive the storage).
    explicit FileSettingsStorage(std::string directory, std::string fileName = kFileName,
                                 FileOperations& files = posixFileOperations());

    SettingsReadResult read() override;
    /// Writes, syncs and renames the temporary file; the directory sync is left pending.
    bool write(std::string_view bytes, std::string& error) override;
    bool hasUnfinishedWrite() const override { return directoryUnsynced_; }
    /// Syncs the directory after the last rename.
    void finishWrite() override;
    /// Renames the settings file to the backup path, replacing an older backup. When the
    /// backup path cannot take a file (a directory sits there), the first of backupPath() +
    /// ".1" to ".9" that can is used. False when the file could not be moved at all.
    bool setAside() override;
    /// Numbered backup names tried after the usual one.
    static constexpr int kMaxExtraBackups = 9;
    std::string describe() const override { return path_; }

    /// Full path of the settings file.
    const std::string& path() const { return path_; }
    /// Full path of the temporary file of the last write (before any: the first name tried,
    /// "settings.txt.tmp-PID").
    const std::string& tempPath() const { return tempPath_; }
    /// Full path where a damaged file is kept.
    const std::string& backupPath() const { return backupPath_; }

    /// Test hook called at each stage of every write (empty by default).
    void setWriteHook(std::function<void(SettingsWriteStage)> hook) { hook_ = std::move(hook); }

  private:
    bool ensureDirectory(std::string& error);
    void removeLeftovers();
    void stage(SettingsWriteStage s) {
        if (hook_) hook_(s);
    }

    std::string directory_;
    std::string path_;
    std::string tempPath_;
    std::string backupPath_;
    FileOperations& files_;
    bool directoryUnsynced_ = false;  // a rename waits for its directory sync
    std::function<void(SettingsWriteStage)> hook_;
};

}  // namespace engine
