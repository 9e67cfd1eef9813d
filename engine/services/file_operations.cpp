/*
 * Replaces a file as a whole by writing a temporary file beside it and renaming that over the
 * target. replaceFile() drives the steps in order: createBeside() finds a free name, then the
 * bytes are written, flushed, synced, closed and renamed. Failures travel through errno, so the
 * code saves it around clean-up calls that could overwrite it.
 */
#include "engine/services/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMaxNameAttempts = 16;
// Shared by all threads, so two calls in one process never try the same numbered name until the
// counter wraps.
std::atomic<unsigned> g_serial{0};

class PosixFileOperations : public FileOperations {
  public:
    FILE* create(const std::string& path) override {
        // O_EXCL makes an existing name fail with EEXIST, which createBeside() relies on to try
        // another. The process's umask narrows the 0666 mode.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        FILE* file = ::fdopen(fd, "wb");
        if (!file) {
            // The empty file was just created here, so it is removed again; close and unlink may
            // change errno, which the caller reads.
            int err = errno;
            ::close(fd);
            ::unlink(path.c_str());
            errno = err;
        }
        return file;
    }
    bool write(FILE* file, std::string_view bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    bool flush(FILE* file) override { return std::fflush(file) == 0; }
    // fsync sees only what the kernel already holds, so flush() must come first.
    bool sync(FILE* file) override { return ::fsync(fileno(file)) == 0; }
    bool close(FILE* file) override { return std::fclose(file) == 0; }
    bool rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    bool syncDirectory(const std::string& directory) override {
        int fd =
            ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        bool synced = ::fsync(fd) == 0;
        int err = errno;
        ::close(fd);
        errno = err;
        return synced;
    }
    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
};

}  // namespace

FileOperations& posixFileOperations() {
    static PosixFileOperations ops;
    return ops;
}

std::string temporaryNameFor(const std::string& path, const std::string& suffix) {
    return path + suffix + "-" + std::to_string(::getpid());
}

FILE* createBeside(FileOperations& ops, const std::string& path, const std::string& suffix,
                   std::string& tempPath) {
    const std::string first = temporaryNameFor(path, suffix);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        // For "a.xml", suffix ".tmp" and process 42 the names are "a.xml.tmp-42", then
        // "a.xml.tmp-42-1" if the serial stood at 0.
        tempPath = attempt == 0 ? first : first + "-" + std::to_string(++g_serial);
        FILE* file = ops.create(tempPath);
        if (file) return file;
        // Only a taken name is worth another try; an error such as a missing directory would meet
        // the next name too.
        if (errno != EEXIST) break;
        struct stat st {};
        if (::lstat(tempPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            logWarning("files: refused to write through the link at '%s'", tempPath.c_str());
    }
    int err = errno;
    tempPath.clear();
    errno = err;
    return nullptr;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 const std::string& suffix) {
    FileOperations& ops = posixFileOperations();
    std::string temp;
    FILE* file = createBeside(ops, path, suffix, temp);
    if (!file) {
        error = "cannot write '" + path + "': no temporary file beside it: " + std::strerror(errno);
        return false;
    }
    const char* failed = nullptr;
    if (!ops.write(file, bytes))
        failed = "writing";
    else if (!ops.flush(file))
        failed = "flushing";
    else if (!ops.sync(file))
        failed = "syncing";
    int err = errno;
    // The file is closed even after an earlier failure, which keeps its own name and errno in the
    // message.
    if (!ops.close(file) && !failed) {
        failed = "closing";
        err = errno;
    }
    // Until this rename `path` keeps its old contents, so every earlier failure only costs the
    // temporary file.
    if (!failed && !ops.rename(temp, path)) {
        failed = "renaming";
        err = errno;
    }
    if (failed) {
        error = "cannot write '" + path + "': " + failed + " '" + temp +
                "' failed: " + std::strerror(err);
        ops.remove(temp);
        return false;
    }
    return true;
}

}  // namespace engine
