/*
 * Sets the engine's log level from the flag or the environment, and for the desktop adds a capped
 * file.
 */
#include "player/core/log_setup.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace salon {

void setUpLogLevel(bool verbose) {
    if (verbose)
        engine::setLogLevel(engine::LogLevel::Debug);
    else if (!std::getenv("SALON_LOG_LEVEL"))
        engine::setLogLevel(engine::LogLevel::Info);
}

bool setUpDesktopLog(const std::string& stateFolder, bool verbose, std::string& error) {
    setUpLogLevel(verbose);
    engine::setLogStderrLevel(engine::LogLevel::Error);
    if (stateFolder.empty()) return false;
    // "/state" and "/state/" both give "/state/salon.log".
    std::string path =
        stateFolder + (stateFolder.empty() || stateFolder.back() == '/' ? "" : "/") + "salon.log";
    if (!engine::setLogFile(path, kLogFileCap)) {
        error = "cannot write the log '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace salon
