#pragma once
// Serves resource files from memory while it lives, for loader tests.

#include <map>
#include <string>

#include "engine/assets/resource_reader.h"

namespace engine::test {

class MemoryResources {
  public:
    MemoryResources();
    ~MemoryResources();
    /// Adds or replaces the file `name`.
    void put(const std::string& name, const std::string& content) { files_[name] = content; }

  private:
    std::map<std::string, std::string> files_;
    ResourceReaderFn previous_;
};

}  // namespace engine::test
