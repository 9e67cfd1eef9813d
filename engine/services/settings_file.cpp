#include "engine/services/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// A settings file larger than this is not ours; reading it whole could exhaust memory.
constexpr off_t kMaxFileBytes = 32 * 1024 * 1024;

// An empty directory leaves the name relative to the current directory, and a directory that
// already ends in '/' gets no second one.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string errnoText(int err) {
    return std::strerror(err);
}

constexpr const char* kTempSuffix = ".tmp";

// Whether `name` is a temporary file of `base` that no running program is writing: the fixed
// name of older builds ("settings.txt.tmp"), or "settings.txt.tmp-PID[-N]" of a process that
// is gone or of this one (which has written nothing yet).
bool isLeftover(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTempSuffix;
    if (name == prefix) return true;
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0)
        return false;
    std::size_t digits = prefix.size() + 1, end = digits;
    while (end < name.size() && end - digits < 10 && name[end] >= '0' && name[end] <= '9') ++end;
    if (end == digits || (end < name.size() && name[end] != '-')) return false;
    long pid = std::stol(name.substr(digits, end - digits));
    if (pid == long(::getpid())) return true;
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

FileSettingsStorage::FileSettingsStorage(std::string directory, std::string fileName,
                                         FileOperations& files)
    : directory_(std::move(directory)),
      path_(joinPath(directory_, fileName)),
      tempPath_(temporaryNameFor(path_, kTempSuffix)),
      backupPath_(path_ + ".damaged"),
      files_(files) {}

SettingsReadResult FileSettingsStorage::read() {
    SettingsReadResult result;
    removeLeftovers();
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return result;  // nothing saved there yet
        result.status = SettingsReadResult::Status::Failed;
        result.error = "cannot open '" + path_ + "': " + errnoText(err);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        result.status = SettingsReadResult::Status::Failed;
        result.error = "'" + path_ + "' is not a regular file of at most " +
                       std::to_string(kMaxFileBytes) + " bytes";
        return result;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            result.status = SettingsReadResult::Status::Failed;
            result.error = "cannot read '" + path_ + "': " + errnoText(err);
            return result;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > static_cast<std::size_t>(kMaxFileBytes)) {
            ::close(fd);
            result.status = SettingsReadResult::Status::Failed;
            result.error = "'" + path_ + "' grew past " + std::to_string(kMaxFileBytes) + " bytes";
            return result;
        }
    }
    ::close(fd);
    result.status = SettingsReadResult::Status::Found;
    result.bytes = std::move(bytes);
    return result;
}

void FileSettingsStorage::removeLeftovers() {
    // A temporary file left by a write that never finished holds nothing we need: the
    // settings file itself was not touched by that write. Another running game's file is
    // left alone. (Removing a link removes the link, never what it points at.)
    std::size_t slash = path_.rfind('/');
    std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    DIR* dir = ::opendir(directory_.empty() ? "." : directory_.c_str());
    if (!dir) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
        if (isLeftover(entry->d_name, base))
            leftovers.push_back(joinPath(directory_, entry->d_name));
    ::closedir(dir);
    for (const std::string& path : leftovers)
        if (::unlink(path.c_str()) == 0)
            logInfo("settings: removed '%s' left by an interrupted write", path.c_str());
}

bool FileSettingsStorage::ensureDirectory(std::string& error) {
    if (directory_.empty()) return true;
    // Creates each parent in turn: "/data/app" gives "/data" at pos 5 and the whole path at pos 9.
    // Starting at 1 skips the leading '/', which would give an empty name.
    for (std::size_t pos = 1; pos <= directory_.size(); ++pos) {
        if (pos != directory_.size() && directory_[pos] != '/') continue;
        std::string part = directory_.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create directory '" + part + "': " + errnoText(errno);
            return false;
        }
    }
    // mkdir reports EEXIST for a plain file of that name as well, so the final path is checked to
    // be a directory.
    struct stat st {};
    if (::stat(directory_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "'" + directory_ + "' is not a directory";
        return false;
    }
    return true;
}

bool FileSettingsStorage::write(std::string_view bytes, std::string& error) {
    if (!ensureDirectory(error)) return false;
    FILE* file = createBeside(files_, path_, kTempSuffix, tempPath_);
    if (!file) {
        error = "cannot create '" + tempPath_ + "': " + errnoText(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        int err = errno;
        error = std::string(what) + " '" + tempPath_ + "' failed: " + errnoText(err);
        if (file) files_.close(file);
        files_.remove(tempPath_);
        return false;
    };
    stage(SettingsWriteStage::TempOpened);
    std::size_t half = bytes.size() / 2;
    if (!files_.write(file, bytes.substr(0, half))) return fail("writing");
    stage(SettingsWriteStage::HalfWritten);
    if (!files_.write(file, bytes.substr(half))) return fail("writing");
    stage(SettingsWriteStage::Written);
    if (!files_.flush(file)) return fail("flushing");
    stage(SettingsWriteStage::Flushed);
    // The bytes are on the disk before the name points at them: after a power cut the name
    // gives the old file or this one, never an empty or partial one.
    if (!files_.sync(file)) return fail("syncing");
    stage(SettingsWriteStage::Synced);
    bool closed = files_.close(file);
    file = nullptr;
    if (!closed) return fail("closing");
    if (!files_.rename(tempPath_, path_)) {
        error = "cannot rename '" + tempPath_ + "' to '" + path_ + "': " + errnoText(errno);
        files_.remove(tempPath_);
        return false;
    }
    stage(SettingsWriteStage::Renamed);
    directoryUnsynced_ = true;
    return true;
}

void FileSettingsStorage::finishWrite() {
    if (!directoryUnsynced_) return;
    directoryUnsynced_ = false;
    files_.syncDirectory(directory_);  // the file is in place whatever this says
}

bool FileSettingsStorage::setAside() {
    // The usual backup name first; when something that is not a file sits there (a
    // directory), numbered names beside it, so the damaged bytes are never lost to the next
    // save.
    for (int attempt = 0; attempt <= kMaxExtraBackups; ++attempt) {
        std::string target =
            attempt == 0 ? backupPath_ : backupPath_ + "." + std::to_string(attempt);
        struct stat st {};
        if (attempt > 0 && ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) continue;
        if (std::rename(path_.c_str(), target.c_str()) == 0) {
            if (attempt > 0) {
                logError("settings: '%s' cannot hold the backup; the damaged file is kept as '%s'",
                         backupPath_.c_str(), target.c_str());
            }
            return true;
        }
        if (errno == ENOENT) return true;  // nothing there to keep
        if (errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR) break;
    }
    logError("settings: cannot move '%s' aside to '%s': %s", path_.c_str(), backupPath_.c_str(),
             errnoText(errno).c_str());
    return false;
}

}  // namespace engine
