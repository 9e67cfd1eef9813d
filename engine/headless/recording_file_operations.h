#pragma once
// A FileOperations that records every call, with the name of the file it touched, and then
// makes it on the real file system: a test reads the order in which a save reached the
// disk, a benchmark counts the syncs.
//
//   RecordingFileOperations files;
//   FileSettingsStorage storage(dir, FileSettingsStorage::kFileName, files);
//   ... save ...
//   files.calls()  // {"create settings.txt.tmp", "write settings.txt.tmp", ..., "sync-directory
//   data"}

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/file_operations.h"

namespace engine {

class RecordingFileOperations : public FileOperations {
  public:
    /// Records on top of `real` (the process's file system unless given).
    explicit RecordingFileOperations(FileOperations& real = posixFileOperations()) : real_(real) {}

    FILE* create(const std::string& path) override;
    bool write(FILE* file, std::string_view bytes) override;
    bool flush(FILE* file) override;
    bool sync(FILE* file) override;
    bool close(FILE* file) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool syncDirectory(const std::string& directory) override;
    bool remove(const std::string& path) override;

    /// Every call so far, oldest first: the operation and the last part of each path
    /// ("rename settings.txt.tmp settings.txt").
    std::vector<std::string> calls() const;
    /// Number of calls so far (forgotten ones included).
    std::size_t callCount() const;
    /// Forgets the calls recorded so far.
    void clear();
    /// Disk syncs so far, of files and of directories.
    std::size_t syncs() const;

  private:
    void record(const std::string& call);
    std::string nameOf(FILE* file) const;

    FileOperations& real_;
    mutable std::mutex mutex_;
    std::map<FILE*, std::string> open_;  // the name of each file opened through create()
    std::vector<std::string> calls_;
    std::size_t callCount_ = 0;
    std::size_t syncs_ = 0;
};

}  // namespace engine
