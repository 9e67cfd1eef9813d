#include "engine/services/file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

class PosixFileOperations : public FileOperations {
public:
    FILE* create(const std::string& path) override { return std::fopen(path.c_str(), "wbe"); }
    bool write(FILE* file, std::string_view bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    bool flush(FILE* file) override { return std::fflush(file) == 0; }
    bool sync(FILE* file) override { return ::fsync(fileno(file)) == 0; }
    bool close(FILE* file) override { return std::fclose(file) == 0; }
    bool rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    bool syncDirectory(const std::string& directory) override {
        int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace engine
