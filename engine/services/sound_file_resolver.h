#pragma once
// Turns the game's sound names into files for an audio backend and logs, once per name, a
// sound that cannot be found. File lookup itself (the resource search path) belongs to the
// assets module, which hands its lookup in as a function.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

namespace engine {

/// Returns the full path of a resource name, or an empty string when there is none.
using FileResolver = std::function<std::string(const std::string& name)>;

class SoundFileResolver {
  public:
    /// Uses `lookup`; with an empty function every name resolves to itself when such a file
    /// exists, and to nothing otherwise.
    explicit SoundFileResolver(FileResolver lookup = {});

    /// The full path of the sound `name`, or an empty string when it is missing (logged as a
    /// warning the first time `name` is asked for).
    std::string resolve(const std::string& name);
    /// True when `name` was asked for and found missing at least once.
    bool wasMissing(const std::string& name) const;

  private:
    FileResolver lookup_;
    mutable std::mutex mutex_;
    std::unordered_set<std::string> missing_;
};

}  // namespace engine
