/*
 * Formats log lines and sends them to standard error, an optional size-capped file and an optional
 * observer. The public logging functions all end in vlogf(), which filters by level, builds the
 * text without the lock, writes it under the lock and calls the observer once the lock is
 * released. One process-wide state holds the levels, the open file with its byte count, the
 * observer and the keys of warnings already given.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Names must match exactly in lower case; an unset variable or any other value, such as "INFO",
// gives Debug.
LogLevel initialLevel() {
    const char* env = std::getenv("SALON_LOG_LEVEL");
    if (!env) return LogLevel::Debug;
    if (!std::strcmp(env, "info")) return LogLevel::Info;
    if (!std::strcmp(env, "warning")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    return LogLevel::Debug;
}

struct LogState {
    std::mutex mutex;  // worker threads of the network backend log too
    LogLevel level = initialLevel();
    int stderrLevel = 0;  // lines below it are not copied to standard error
    FILE* file = nullptr;
    std::string path;
    long maxBytes = 0;  // 0: no cap
    long bytes = 0;     // the open file's size
    LogObserver observer;
    std::unordered_set<std::string> onceKeys;
};

LogState& state() {
    static LogState* s = new LogState();  // never destroyed: logging works during exit
    return *s;
}

// Above every LogLevel value, so the comparison in vlogf() fails for each line and nothing is
// copied to standard error.
constexpr int kNoStderr = std::numeric_limits<int>::max();

// The caller holds the mutex. Moves the full file to PATH.1 and opens PATH anew; when the
// move fails the file is emptied instead, so the cap holds either way.
void rotate(LogState& s) {
    std::fclose(s.file);
    std::string older = s.path + ".1";
    bool moved = std::rename(s.path.c_str(), older.c_str()) == 0;
    // After a successful move, "a" creates a fresh file; after a failed one the full file is still
    // at the path and "w" truncates it. The open itself can fail and leave the file null, so
    // callers check it again.
    s.file = std::fopen(s.path.c_str(), moved ? "a" : "w");
    s.bytes = 0;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void vlogf(LogLevel level, const char* format, va_list args) {
    LogState& s = state();
    if (static_cast<int>(level) < static_cast<int>(s.level)) return;
    if (!format) format = "(null log format)";
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures the length. It works on a copy because vsnprintf uses up its
    // va_list, and args is still needed for the real formatting below.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminating zero, which lands on the string's own terminator.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);

    LogObserver observer;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (static_cast<int>(level) >= s.stderrLevel)
            std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
        if (s.file) {
            // "[" level "] " text "\n"
            long line = long(std::strlen(logLevelName(level)) + text.size() + 4);
            // The 4 extra bytes are two brackets, a space and the newline: "[info] ok" takes 4 + 2
            // + 4 = 10. With a cap of 100 and 95 bytes written, that line would reach 105, so the
            // file is rotated first. An empty file is not rotated, which would replace the older
            // log with nothing.
            if (s.maxBytes > 0 && s.bytes > 0 && s.bytes + line > s.maxBytes) rotate(s);
            if (s.file) {
                std::fprintf(s.file, "[%s] %s\n", logLevelName(level), text.c_str());
                std::fflush(s.file);
                s.bytes += line;
            }
        }
        // Copied under the lock but called after it: the mutex is not recursive, so an observer
        // that called setLogObserver() while it was held would deadlock.
        observer = s.observer;
    }
    if (observer) observer(level, text);
}

void logf(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlogf(level, format, args);
    va_end(args);
}

// A variadic function cannot pass its "..." on to another, so each of these wrappers opens its own
// va_list for vlogf().
#define SALON_DEFINE_LOG(fn, lvl)      \
    void fn(const char* format, ...) { \
        va_list args;                  \
        va_start(args, format);        \
        vlogf(lvl, format, args);      \
        va_end(args);                  \
    }
SALON_DEFINE_LOG(logDebug, LogLevel::Debug)
SALON_DEFINE_LOG(logInfo, LogLevel::Info)
SALON_DEFINE_LOG(logWarning, LogLevel::Warning)
SALON_DEFINE_LOG(logError, LogLevel::Error)
#undef SALON_DEFINE_LOG

void logWarningOnce(const std::string& key, const char* format, ...) {
    {
        LogState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The inner block ends the lock before vlogf() takes the same mutex. The key is recorded
        // even when the level filter then drops the warning.
        if (!s.onceKeys.insert(key).second) return;
    }
    va_list args;
    va_start(args, format);
    vlogf(LogLevel::Warning, format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    state().level = level;
}
LogLevel logLevel() {
    return state().level;
}

bool setLogFile(const std::string& path, long maxBytes) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.path = path;
    s.maxBytes = maxBytes > 0 ? maxBytes : 0;
    s.bytes = 0;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) return false;
    // The starting position of a stream opened for appending is implementation-defined, so it is
    // moved to the end before ftell() reads the existing size.
    std::fseek(s.file, 0, SEEK_END);
    s.bytes = std::ftell(s.file);
    if (s.bytes < 0) s.bytes = 0;
    if (s.maxBytes > 0 && s.bytes >= s.maxBytes) rotate(s);
    return s.file != nullptr;
}

// Shares one threshold with setLogStderrLevel(), so the later call wins: turning the copy on again
// admits all levels, not the level set earlier.
void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().stderrLevel = on ? 0 : kNoStderr;
}

void setLogStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().stderrLevel = static_cast<int>(level);
}

LogObserver setLogObserver(LogObserver observer) {
    std::lock_guard<std::mutex> lock(state().mutex);
    LogObserver previous = std::move(state().observer);
    state().observer = std::move(observer);
    return previous;
}

}  // namespace engine
