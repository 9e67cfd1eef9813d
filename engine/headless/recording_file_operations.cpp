/*
 * Wraps another FileOperations: each operation is logged by name and passed on, and its result is
 * returned unchanged, so failed calls appear in the log like successful ones. Streams are known
 * only by pointer, so create() stores a name for each one, the stream calls look it up, and
 * close() drops it. The mutex guards the records alone and is released before the real operation
 * runs, so a slow sync does not block readers.
 */
#include "engine/headless/recording_file_operations.h"

namespace engine {
namespace {

// The last part of a path: "a/b/settings.txt" -> "settings.txt", "a/data/" -> "data".
std::string lastPart(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Trailing slashes are gone by now, except in "/" itself, which yields an empty name.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void RecordingFileOperations::record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    ++callCount_;
}

std::string RecordingFileOperations::nameOf(FILE* file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(file);
    return it == open_.end() ? "(unknown file)" : it->second;
}

FILE* RecordingFileOperations::create(const std::string& path) {
    FILE* file = real_.create(path);
    // Recorded after the attempt and whatever its outcome; only a stream that really opened gets a
    // name below.
    record("create " + lastPart(path));
    if (file) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_[file] = lastPart(path);
    }
    return file;
}

bool RecordingFileOperations::write(FILE* file, std::string_view bytes) {
    record("write " + nameOf(file));
    return real_.write(file, bytes);
}

bool RecordingFileOperations::flush(FILE* file) {
    record("flush " + nameOf(file));
    return real_.flush(file);
}

bool RecordingFileOperations::sync(FILE* file) {
    // nameOf() and record() each take the mutex in turn, so neither may be called with it held.
    record("sync " + nameOf(file));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts attempts: a sync that then fails is included.
        ++syncs_;
    }
    return real_.sync(file);
}

bool RecordingFileOperations::close(FILE* file) {
    record("close " + nameOf(file));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Forgotten before the real close, since the C library may reuse the pointer for the next
        // file opened; erasing afterwards could drop that new file's name.
        open_.erase(file);
    }
    return real_.close(file);
}

bool RecordingFileOperations::rename(const std::string& from, const std::string& to) {
    record("rename " + lastPart(from) + " " + lastPart(to));
    return real_.rename(from, to);
}

bool RecordingFileOperations::syncDirectory(const std::string& directory) {
    record("sync-directory " + lastPart(directory));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++syncs_;
    }
    return real_.syncDirectory(directory);
}

bool RecordingFileOperations::remove(const std::string& path) {
    record("remove " + lastPart(path));
    return real_.remove(path);
}

std::vector<std::string> RecordingFileOperations::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void RecordingFileOperations::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // callCount_ and syncs_ keep running: after 5 calls, a clear() and 2 more, calls() holds 2
    // while callCount() gives 7.
    calls_.clear();
}

std::size_t RecordingFileOperations::callCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callCount_;
}

std::size_t RecordingFileOperations::syncs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_;
}

}  // namespace engine
