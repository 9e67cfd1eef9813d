/*
 * Turns resource names into files on disk, accepting files that lie in the resource root or the
 * writable directory. A lookup checks the name's text, splits it into components, builds a
 * candidate path for each search folder and one for the root, and takes the first regular file
 * whose real location, links followed, is inside either directory. Both directories are kept
 * absolute and ending in '/', which the prefix tests rely on. Real folder locations are cached
 * under a mutex and dropped when either directory is set. Absolute search folders are checked
 * against both directories on entry, so set those first.
 */
#include "engine/assets/file_lookup.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

// Splits `name` on '/' (and '\', which no resource name uses for anything else) into its
// components, dropping empty and "." ones. False when a component is "..".
bool splitName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    std::string part;
    // Runs at each separator and once more after the loop, because the last component has no
    // separator behind it. "a//./b" gives a and b, while "a/../b" stops with false.
    auto flush = [&]() -> bool {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush()) return false;
        } else {
            part.push_back(c);
        }
    }
    return flush();
}

// Joins components with '/', after `prefix` and before `suffix` (the suffix only when there
// are components).
std::string joinParts(const std::vector<std::string>& parts, const std::string& prefix = {},
                      const std::string& suffix = {}) {
    std::string out = prefix;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.push_back('/');
        out.append(parts[i]);
    }
    // Without components the suffix is left off, so prefix "/" with suffix "/" gives "/" and not
    // "//", and an empty relative folder stays empty instead of turning into the absolute "/".
    if (!parts.empty()) out.append(suffix);
    return out;
}

std::string currentDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer)) return buffer;
    return "/";
}

// Makes a directory setting absolute and removes "." and ".." lexically; ends with '/'.
// Settings come from the program itself (command line, start-up), so ".." is allowed here.
std::string absoluteDirectory(const std::string& dir) {
    std::string path = dir.empty() ? "." : dir;
    if (path[0] != '/') path = currentDirectory() + "/" + path;
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (part == "..") {
            // A ".." at the top has nothing to remove and is dropped. With the working directory
            // /home/me, "../data" becomes /home/me/../data and ends as /home/data/.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (char c : path) {
        if (c == '/')
            flush();
        else
            part.push_back(c);
    }
    flush();
    // The closing '/' makes a plain prefix test respect folder borders: /game/ is no prefix of
    // /gamedata/a.png, though /game would be.
    return joinParts(parts, "/", "/");
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file passes here; where it leads is checked by
    // realPathAllowed.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The real location of an existing path with a trailing '/' for directories, or empty.
std::string realPath(const std::string& path, bool directory) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return {};
    std::string out = buffer;
    if (directory && (out.empty() || out.back() != '/')) out.push_back('/');
    return out;
}

// Checks the parts of a name that do not depend on where it is looked for.
bool acceptableName(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "empty resource name";
        return false;
    }
    if (name.size() > FileLookup::kMaxNameLength) {
        error = "resource name of " + std::to_string(name.size()) + " bytes is longer than " +
                std::to_string(FileLookup::kMaxNameLength);
        return false;
    }
    // The system calls take C strings and would stop at the NUL, so the file opened would not be
    // the one the whole name stands for.
    if (name.find('\0') != std::string::npos) {
        error = "resource name holds a NUL byte";
        return false;
    }
    return true;
}

}  // namespace

FileLookup::FileLookup() {
    root_ = absoluteDirectory(".");
    writable_ = root_;
}

FileLookup& FileLookup::instance() {
    static FileLookup* lookup = new FileLookup();  // never destroyed: loaders may run at exit
    return *lookup;
}

void FileLookup::setResourceRoot(const std::string& dir) {
    root_ = absoluteDirectory(dir);
    // The lock covers the cache but not root_, so the root must be set before other threads look
    // files up.
    std::lock_guard<std::mutex> lock(realMutex_);
    realDirs_.clear();
}

bool FileLookup::addSearchPath(const std::string& folder) {
    std::vector<std::string> parts;
    std::string entry;
    if (!splitName(folder, parts)) {
        logWarning("search folder '%s' refused: it must not contain '..'", folder.c_str());
        return false;
    }
    if (!folder.empty() && folder[0] == '/') {
        // An absolute folder is tested once, here, against the directories in force now. A
        // relative one is stored as given and joined to the root in find, so it follows a later
        // change of root.
        entry = joinParts(parts, "/", "/");
        if (!insideAllowed(entry)) {
            logWarning(
                "search folder '%s' refused: it lies outside the resource root '%s' and "
                "the writable directory '%s'",
                folder.c_str(), root_.c_str(), writable_.c_str());
            return false;
        }
    } else {
        entry = joinParts(parts, {}, "/");
    }
    // A folder already listed keeps its earlier place in the order, and adding it again counts as
    // success.
    for (const std::string& existing : search_)
        if (existing == entry) return true;
    search_.push_back(entry);
    return true;
}

void FileLookup::setSearchPaths(const std::vector<std::string>& folders) {
    search_.clear();
    for (const std::string& f : folders) addSearchPath(f);
}

void FileLookup::setWritableDirectory(const std::string& dir) {
    writable_ = absoluteDirectory(dir);
    std::lock_guard<std::mutex> lock(realMutex_);
    realDirs_.clear();
}

bool FileLookup::createWritableDirectory() const {
    // Each '/' after the first ends one prefix, so /a/b/ tries /a and then /a/b, parents before
    // children. The closing '/' of writable_ is what brings in the last folder.
    for (std::size_t slash = 1; slash < writable_.size(); ++slash) {
        if (writable_[slash] != '/') continue;
        std::string prefix = writable_.substr(0, slash);
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                logError("writable directory '%s': '%s' is not a directory", writable_.c_str(),
                         prefix.c_str());
                return false;
            }
            continue;
        }
        // mkdir also fails when something else has just created the folder, so a failure counts
        // only if there is still no directory there.
        if (::mkdir(prefix.c_str(), 0755) != 0 &&
            !(::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            logError("writable directory '%s': cannot create '%s'", writable_.c_str(),
                     prefix.c_str());
            return false;
        }
    }
    return true;
}

std::string FileLookup::writablePath(const std::string& fileName) const {
    std::string error;
    std::vector<std::string> parts;
    if (!acceptableName(fileName, error) || !splitName(fileName, parts) || parts.empty()) {
        logWarning("writable file name '%s' refused: %s", fileName.c_str(),
                   error.empty() ? "it must name a file without '..'" : error.c_str());
        return {};
    }
    // A relative name is placed under writable_; an absolute one keeps its own path and must then
    // pass the prefix test below.
    std::string path = joinParts(parts, fileName[0] == '/' ? std::string("/") : writable_);
    if (!startsWith(path, writable_)) {
        logWarning("writable file name '%s' refused: it lies outside the writable directory '%s'",
                   fileName.c_str(), writable_.c_str());
        return {};
    }
    return path;
}

bool FileLookup::insideAllowed(const std::string& absolutePath) const {
    return startsWith(absolutePath, root_) || startsWith(absolutePath, writable_);
}

std::string FileLookup::realDirectory(const std::string& dir) const {
    // Taken here for each call, and the mutex is not recursive, so callers must not hold it.
    std::lock_guard<std::mutex> lock(realMutex_);
    auto it = realDirs_.find(dir);
    if (it != realDirs_.end()) return it->second;
    std::string real = realPath(dir, true);
    if (!real.empty()) realDirs_.emplace(dir, real);  // a missing folder is asked again later
    return real;
}

bool FileLookup::realPathAllowed(const std::string& fullPath) const {
    // The file's folder, through links, plus the file itself when it is a link.
    std::size_t slash = fullPath.rfind('/');
    // The folder part comes from the cache, while the file itself is examined on each call. For
    // /game/img/a.png the cached key is /game/img/ and a.png is appended to its real location.
    std::string folder = realDirectory(fullPath.substr(0, slash + 1));
    if (folder.empty()) return false;
    std::string real = folder + fullPath.substr(slash + 1);
    struct stat st {};
    if (::lstat(fullPath.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode)) real = realPath(fullPath, false);
    // The two directories are resolved as well, since either may itself be reached through a link
    // and would then not match a real path.
    std::string realRoot = realDirectory(root_), realWritable = realDirectory(writable_);
    return (!realRoot.empty() && startsWith(real, realRoot)) ||
           (!realWritable.empty() && startsWith(real, realWritable));
}

// A file under the root is keyed by its path relative to it, so /game/ui/a.png with root /game/
// gives ui/a.png; any other file keeps its full path.
std::string FileLookup::keyFor(const std::string& fullPath) const {
    if (startsWith(fullPath, root_)) return fullPath.substr(root_.size());
    return fullPath;
}

std::string FileLookup::searchList() const {
    std::string list;
    for (const std::string& f : search_) list += (f.empty() ? std::string("./") : f) + ", ";
    return list + "then the root";
}

ResolvedFile FileLookup::find(const std::string& name) const {
    ResolvedFile out;
    std::vector<std::string> parts;
    if (!acceptableName(name, out.error)) {
        out.refused = true;
        return out;
    }
    if (!splitName(name, parts) || parts.empty()) {
        out.refused = true;
        out.error = "resource name '" + name + "' refused: " +
                    (parts.empty() ? "it names no file" : "'..' may not appear in it");
        return out;
    }
    std::string relative = joinParts(parts);
    std::vector<std::string> candidates;
    if (name[0] == '/') {
        std::string absolute = joinParts(parts, "/");
        if (!insideAllowed(absolute)) {
            out.refused = true;
            out.error = "resource name '" + name +
                        "' refused: it lies outside the resource root '" + root_ +
                        "' and the writable directory '" + writable_ + "'";
            return out;
        }
        candidates.push_back(absolute);
    } else {
        // Search folders come before the root, in the order added. With root /game/ and folder
        // hd/, "ui//a.png" tries /game/hd/ui/a.png and then /game/ui/a.png.
        for (const std::string& folder : search_)
            candidates.push_back((!folder.empty() && folder[0] == '/' ? folder : root_ + folder) +
                                 relative);
        candidates.push_back(root_ + relative);
    }
    for (const std::string& candidate : candidates) {
        if (!isRegularFile(candidate)) continue;
        if (!realPathAllowed(candidate)) {
            out.refused = true;
            out.error = "resource '" + name + "' refused: '" + candidate +
                        "' leads outside the resource root and the writable directory";
            // A refused candidate does not end the search. A later one may still be accepted,
            // which clears the refusal; otherwise the last refusal's message remains.
            continue;
        }
        out.found = true;
        out.refused = false;
        out.error.clear();
        out.fullPath = candidate;
        out.key = keyFor(candidate);
        // The writable directory wins where the two overlap: with root /app/assets/ and writable
        // directory /app/, nothing under the root counts as in the pack.
        out.inPack = candidate.compare(0, root_.size(), root_) == 0 &&
                     candidate.compare(0, writable_.size(), writable_) != 0;
        return out;
    }
    if (!out.refused) {
        out.error = "resource '" + name + "' not found under '" + root_ + "' (searched " +
                    searchList() + ")";
    }
    return out;
}

ResolvedFile FileLookup::resolve(const std::string& name) const {
    ResolvedFile out = find(name);
    // find reports through its result and logs nothing itself; the warning is given here, once for
    // each name.
    if (!out.found) logWarningOnce("resource:" + name, "%s", out.error.c_str());
    return out;
}

std::string FileLookup::fullPathFor(const std::string& name) const {
    return resolve(name).fullPath;
}

bool FileLookup::exists(const std::string& name) const {
    return find(name).found;
}

ResourceBytes FileLookup::readFile(const std::string& name, std::size_t maxBytes) const {
    // Uses find and not resolve, so a missing file is reported in the returned error without a log
    // line.
    ResolvedFile file = find(name);
    if (!file.found) {
        ResourceBytes out;
        out.error = file.error;
        return out;
    }
    return readPlainFile(file.fullPath, maxBytes);
}

std::function<std::string(const std::string&)> FileLookup::pathResolver() const {
    // The function holds a pointer to this lookup, which must outlive it. It sees later changes to
    // the folders, because the search runs at each call.
    return [this](const std::string& name) { return find(name).fullPath; };
}

ResourceReaderFn FileLookup::installAsResourceReader() {
    // The reader also keeps a pointer to this object, so an installed lookup has to live as long
    // as reads may happen.
    return setResourceReader(
        [this](const std::string& name, std::size_t maxBytes) { return readFile(name, maxBytes); });
}

}  // namespace engine
