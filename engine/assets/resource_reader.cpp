/*
 * Fetches a resource's bytes through a replaceable function, or straight from disk when none is
 * installed. Both built-in paths report failure in the returned record's `error`, with `ok` left
 * false.
 */
#include "engine/assets/resource_reader.h"

#include <sys/stat.h>
#include <cstdio>

namespace engine {
namespace {
// A function-local static is created on first use, so a reader can be installed during another
// file's static initialisation.
ResourceReaderFn& reader() {
    static ResourceReaderFn r;
    return r;
}
}  // namespace

ResourceBytes readPlainFile(const std::string& path, std::size_t maxBytes) {
    ResourceBytes out;
    out.resolvedPath = path;
    struct stat st {};
    // stat comes before fopen so that directories and devices are turned away and the size is
    // known before memory is taken.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = "no file '" + path + "'";
        return out;
    }
    if (std::size_t(st.st_size) > maxBytes) {
        out.error = "'" + path + "' is " + std::to_string(st.st_size) +
                    " bytes, over the limit of " + std::to_string(maxBytes);
        return out;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        out.error = "cannot open '" + path + "'";
        return out;
    }
    out.bytes.resize(std::size_t(st.st_size));
    std::size_t got = out.bytes.empty() ? 0 : std::fread(out.bytes.data(), 1, out.bytes.size(), f);
    std::fclose(f);
    // The file can shrink between stat and fread; the partial bytes are then dropped.
    if (got != out.bytes.size()) {
        out.error = "short read of '" + path + "'";
        out.bytes.clear();
        return out;
    }
    out.ok = true;
    return out;
}

ResourceBytes readResource(const std::string& name, std::size_t maxBytes) {
    if (reader()) return reader()(name, maxBytes);
    return readPlainFile(name, maxBytes);
}

ResourceReaderFn setResourceReader(ResourceReaderFn r) {
    ResourceReaderFn previous = std::move(reader());
    reader() = std::move(r);
    return previous;
}

}  // namespace engine
