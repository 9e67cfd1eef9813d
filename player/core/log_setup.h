#pragma once
// The log of the program's runs. Both: info level, debug with --verbose (SALON_LOG_LEVEL,
// when set, chooses the level instead of the default). The desktop player writes its log to
// the state folder, "salon.log", at most 1 MiB with the one before kept as "salon.log.1",
// and copies only errors to standard error; headless runs log to standard error.

#include <string>

namespace salon {

/// The cap of the desktop log file: 1 MiB.
constexpr long kLogFileCap = 1L << 20;

/// Sets the level for this run: debug when `verbose`, else SALON_LOG_LEVEL's, else info.
void setUpLogLevel(bool verbose);
/// The desktop log in `stateFolder` (an existing folder; "" for none, `error` then left as it
/// is). False with `error` when there can be no log file: the level and standard error's
/// errors are set all the same.
bool setUpDesktopLog(const std::string& stateFolder, bool verbose, std::string& error);

}  // namespace salon
