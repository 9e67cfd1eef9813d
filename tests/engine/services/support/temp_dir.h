#pragma once
// Test helpers: a fresh temporary directory removed with its contents at the end of a test,
// and a capture of the engine's log lines.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::test {

/// A new empty directory under $TMPDIR (or /tmp), removed recursively on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory's path, without a trailing separator.
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Names of the entries in the directory, sorted.
    std::vector<std::string> list() const;

  private:
    std::string path_;
};

/// Whole contents of a file, or "<missing>" when it cannot be read.
std::string readFile(const std::string& path);
/// Replaces the contents of a file; false when that failed.
bool writeFile(const std::string& path, const std::string& bytes);
/// Names of the entries of a directory, sorted (empty when it cannot be read).
std::vector<std::string> listDirectory(const std::string& path);
/// True when the path exists.
bool fileExists(const std::string& path);

/// Collects every log line while alive (the previous observer is restored afterwards).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    /// Lines at `level` or above that contain `text`.
    int count(LogLevel level, const std::string& text) const;
    /// All lines so far, "[level] text".
    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    LogObserver previous_;
};

}  // namespace engine::test
