#pragma once
// The file system calls a crash-safe file replacement is made of, behind one interface: the
// settings file goes through it, so a test can record the order of the calls and a benchmark
// can count the syncs. posixFileOperations() is the real file system.
//
//   std::string tmp;
//   FILE* f = createBeside(ops, path, ".tmp", tmp);  ops.write(f, bytes);  ops.flush(f);
//   ops.sync(f);  ops.close(f);  ops.rename(tmp, path);  ops.syncDirectory(dir);
//
// Every file the game writes is made this way: a new file under a name of its own beside the
// one it replaces, opened exclusively and never through a link, then renamed into place, so a
// link planted at a temporary name never sends the bytes elsewhere and two programs writing
// one file never share a temporary file.
//
// Every call that fails leaves errno set, as the C library does.

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class FileOperations {
  public:
    virtual ~FileOperations() = default;
    /// Creates `path` for writing (close-on-exec). It must not exist yet: null (errno EEXIST)
    /// when anything is at that name, a link included, which is never followed.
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

/// The first temporary name tried for `path`: `path` + `suffix` + "-" + the process id.
std::string temporaryNameFor(const std::string& path, const std::string& suffix);

/// Creates a new temporary file beside `path` through `ops.create`: temporaryNameFor() first,
/// then names with a serial number added while a name is taken. A link found at a name is
/// refused and logged; it and its target stay as they are. `tempPath` gets the name created.
/// Null (errno set) when no name could be had.
FILE* createBeside(FileOperations& ops, const std::string& path, const std::string& suffix,
                   std::string& tempPath);

/// Replaces `path` with `bytes` (a temporary file beside it named with `suffix`, written,
/// synced and renamed over it). False with `error` saying what failed; `path` is then untouched.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 const std::string& suffix = ".tmp");

}  // namespace engine
