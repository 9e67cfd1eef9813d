/*
 * Brings up the test fixture outside a test runner and reads the monotonic clock.
 */
#include "bench/game/bench_session.h"

#include <time.h>

namespace bench {

GameSession::GameSession(engine::FileOperations* settingsFiles) {
    SetUp();
    if (settingsFiles) {
        // The old services go first, so two sets never exist at once.
        services.reset();
        services = std::make_unique<engine::HeadlessServices>(
            dataDir(), engine::FileLookup::instance().pathResolver(), settingsFiles);
    }
}

double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace bench
