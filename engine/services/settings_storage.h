#pragma once
// Where the settings store keeps its bytes between runs. The store encodes and decodes; a
// storage only reads, replaces and sets aside whole files.

#include <string>
#include <string_view>

namespace engine {

/// Outcome of reading the saved settings.
struct SettingsReadResult {
    /// Nothing saved yet, the saved bytes, or a read that failed.
    enum class Status { Missing, Found, Failed };
    Status status = Status::Missing;  ///< what the read found
    std::string bytes;                ///< the saved bytes when status is Found
    std::string error;                ///< why the read failed when status is Failed
};

class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    /// Reads the saved bytes.
    virtual SettingsReadResult read() = 0;
    /// Replaces the saved bytes with `bytes` so that a crash at any moment leaves either the
    /// old or the new bytes in place. False when the write failed, with the cause (what and
    /// where) in `error`; the store decides how often to log it.
    virtual bool write(std::string_view bytes, std::string& error) = 0;
    /// True when the last write is in place but a step that makes it survive a power cut (a
    /// disk sync) was left for finishWrite(), so that one frame never waits on two syncs.
    virtual bool hasUnfinishedWrite() const { return false; }
    /// Does the step the last write left, if any.
    virtual void finishWrite() {}
    /// Keeps the current saved bytes as a backup beside the store and removes them from where
    /// read() looks, so that the next read finds nothing. False when that failed.
    virtual bool setAside() = 0;
    /// Where the bytes live, for log messages (a path, or "memory").
    virtual std::string describe() const = 0;
};

}  // namespace engine
