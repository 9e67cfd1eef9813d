#pragma once
// Where resource files are found: the resource root, an ordered search path of folders inside
// it, and the writable directory (settings file, downloads, screenshots).
//
// A name is tried relative to each search folder in order, then relative to the root; the
// first regular file found wins. A bare name ("bg.mp3") and a name with folders
// ("sounds/tool/x.mp3") are resolved the same way. An absolute name is accepted only when it
// lies inside the root or the writable directory. A name with a ".." component, an absolute
// name elsewhere, or a file whose real location (after symbolic links) leaves both places is
// refused and logged: names read from scene files or feeds can never open anything else.
//
//   FileLookup& files = FileLookup::instance();
//   files.setResourceRoot("resources");
//   for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
//       files.addSearchPath(f);
//   files.installAsResourceReader();              // scene and particle loaders read through it
//   std::string png = files.fullPathFor("soundOn.png");   // ".../resources/misc/soundOn.png"
//
// Set the lookup up before the frame loop starts; after that its lookups only read its
// settings and may be called from any thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/resource_reader.h"

namespace engine {

/// The outcome of resolving one name.
struct ResolvedFile {
    bool found = false;    // a regular file was found
    bool refused = false;  // the name was rejected (escapes the root, empty, too long...)
    std::string fullPath;  // absolute path of the file, when found
    std::string key;       // stable name: path relative to the root, or fullPath outside it
    std::string error;     // what went wrong and where it was looked for, when not found
    bool inPack = false;   // found under the resource root, outside the writable directory:
                           // a file of the installed pack, not one the game wrote or fetched
};

class FileLookup {
  public:
    /// Root and writable directory start as the current directory; the search path is empty.
    FileLookup();

    /// The process-wide lookup the engine's loaders use.
    static FileLookup& instance();

    /// Sets the resource root (made absolute; ends with '/').
    void setResourceRoot(const std::string& dir);
    /// The resource root: an absolute path ending with '/'.
    const std::string& resourceRoot() const { return root_; }

    FileLookup(const FileLookup&) = delete;
    FileLookup& operator=(const FileLookup&) = delete;

    /// Appends a search folder (relative to the root, or absolute inside the root or the
    /// writable directory). Returns false, and logs, when the folder is refused.
    bool addSearchPath(const std::string& folder);
    /// Replaces the search path; folders that are refused are logged and left out.
    void setSearchPaths(const std::vector<std::string>& folders);
    /// The search folders in lookup order, as given (normalised).
    const std::vector<std::string>& searchPaths() const { return search_; }

    /// Sets the writable directory (made absolute; always ends with '/').
    void setWritableDirectory(const std::string& dir);
    /// The writable directory: an absolute path ending with '/'.
    const std::string& writableDirectory() const { return writable_; }
    /// Creates the writable directory and its parents when missing. False when that failed.
    bool createWritableDirectory() const;
    /// The full path of `fileName` inside the writable directory, or empty (logged) when the
    /// name would leave it.
    std::string writablePath(const std::string& fileName) const;

    /// Resolves `name`; a missing file is logged once per name, a refused name every time.
    ResolvedFile resolve(const std::string& name) const;
    /// Resolves `name` without logging anything.
    ResolvedFile find(const std::string& name) const;
    /// The absolute path of `name`, or empty when it is missing or refused (logged once).
    std::string fullPathFor(const std::string& name) const;
    /// True when `name` resolves to a file (nothing is logged).
    bool exists(const std::string& name) const;

    /// Reads the whole file `name` (not logged when missing: the caller reports the error),
    /// refusing files larger than `maxBytes`.
    ResourceBytes readFile(const std::string& name, std::size_t maxBytes) const;

    /// A function giving the full path of a name, or empty when it is missing or refused,
    /// without logging: for modules that report missing files themselves (the sound
    /// resolver of engine/services). The lookup must outlive the function.
    std::function<std::string(const std::string&)> pathResolver() const;

    /// Makes engine::readResource resolve names through this lookup (which must outlive the
    /// installation). Returns the reader that was installed before.
    ResourceReaderFn installAsResourceReader();

    /// Longest name accepted, in bytes.
    static constexpr std::size_t kMaxNameLength = 1024;

  private:
    bool insideAllowed(const std::string& absolutePath) const;
    bool realPathAllowed(const std::string& fullPath) const;
    std::string keyFor(const std::string& fullPath) const;
    std::string searchList() const;

    std::string root_;
    std::vector<std::string> search_;  // relative folders end with '/', absolute ones too
    std::string writable_;
    // Real locations (symbolic links followed) of the root, the writable directory and the
    // folders files were found in, found when first needed after each change of a setting
    // (a folder may not exist yet when it is set).
    std::string realDirectory(const std::string& dir) const;
    mutable std::mutex realMutex_;
    mutable std::unordered_map<std::string, std::string> realDirs_;
};

}  // namespace engine
