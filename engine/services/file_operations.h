#pragma once
// The file system calls a crash-safe file replacement is made of, behind one interface: the
// settings file goes through it, so a test can record the order of the calls and a benchmark
// can count the syncs. posixFileOperations() is the real file system.
//
//   FILE* f = ops.create(tmp);  ops.write(f, bytes);  ops.flush(f);  ops.sync(f);
//   ops.close(f);  ops.rename(tmp, path);  ops.syncDirectory(dir);
//
// Every call that fails leaves errno set, as the C library does.

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class FileOperations {
public:
    virtual ~FileOperations() = default;
    /// Opens `path` for writing, created or emptied (close-on-exec); null on failure.
    virtual FILE* create(const std::string& path) = 0;
    /// Writes all of `bytes`; false when fewer went out.
    virtual bool write(FILE* file, std::string_view bytes) = 0;
    /// Hands the library's buffers to the kernel.
    virtual bool flush(FILE* file) = 0;
    /// Puts the file's contents on the disk (fsync).
    virtual bool sync(FILE* file) = 0;
    /// Closes the file; false when closing reported an error.
    virtual bool close(FILE* file) = 0;
    /// Renames `from` over `to`, atomically.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    /// Puts the directory's entries on the disk (fsync of the directory), so that a rename
    /// inside it survives a power cut.
    virtual bool syncDirectory(const std::string& directory) = 0;
    /// Removes `path`.
    virtual bool remove(const std::string& path) = 0;
};

/// The real file system (one object for the process).
FileOperations& posixFileOperations();

}  // namespace engine
