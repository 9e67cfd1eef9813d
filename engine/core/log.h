#pragma once
// The engine's log: levelled lines to standard error and, when set, to a file that is kept
// under a size cap (the full file becomes PATH.1, replacing the one before, and PATH starts
// anew).
//
//   engine::logInfo("loaded %s", path.c_str());
//   engine::logDebug("sound is on?? %d", enabled);   // free-form game debug lines
//   engine::setLogFile(state + "salon.log", 1 << 20);  // at most 1 MiB, one older file
//   engine::setLogStderrLevel(engine::LogLevel::Error);  // the terminal sees errors only

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Name of a level as it appears in a line ("debug", "info", "warning", "error").
const char* logLevelName(LogLevel level);

/// Writes one line at `level`, printf-style. Lines below the minimum level are dropped.
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vlogf(LogLevel level, const char* format, va_list args);
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Logs a warning the first time `key` is seen in this process, and nothing afterwards.
/// Used for missing resources, which are reported once.
void logWarningOnce(const std::string& key, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// Lines below `level` are dropped (default Debug; the SALON_LOG_LEVEL environment variable,
/// one of debug/info/warning/error, sets the start value).
void setLogLevel(LogLevel level);
LogLevel logLevel();

/// Also append every line to `path` (empty path closes the file). With `maxBytes` above
/// zero the file never grows past it: a line that would take it over (or a file found that
/// large) first moves it to `path` + ".1", replacing that file, and `path` starts empty.
/// Returns false if the file cannot be opened.
bool setLogFile(const std::string& path, long maxBytes = 0);

/// Turns the standard-error copy of each line on or off (on by default).
void setLogToStderr(bool on);
/// Copies to standard error only the lines at `level` or above (they still go to the file).
void setLogStderrLevel(LogLevel level);

/// Observer that sees every line that passes the level filter (tests use it to assert on
/// messages). Pass an empty function to remove it. Returns the previous observer.
using LogObserver = std::function<void(LogLevel, const std::string&)>;
LogObserver setLogObserver(LogObserver observer);

}  // namespace engine
