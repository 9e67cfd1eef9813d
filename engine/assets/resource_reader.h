#pragma once
// How the loaders of scene files and particle files get the bytes of a resource. The file
// lookup installs a reader that resolves names through the search path; with none installed
// a name is read as a plain path. Tests install readers that serve files from memory.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct ResourceBytes {
    bool ok = false;
    std::string bytes;
    std::string resolvedPath;  // where the bytes came from
    std::string error;         // why not, when !ok
};

/// Reads the resource `name`, refusing files larger than `maxBytes`.
using ResourceReaderFn =
    std::function<ResourceBytes(const std::string& name, std::size_t maxBytes)>;

ResourceBytes readResource(const std::string& name, std::size_t maxBytes);
/// Installs the reader (empty: read plain paths). Returns the previous one.
ResourceReaderFn setResourceReader(ResourceReaderFn reader);
/// Reads a plain file path with a size cap.
ResourceBytes readPlainFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
