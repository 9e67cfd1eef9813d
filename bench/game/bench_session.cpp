/*
 * Reads the monotonic clock as seconds, with the nanoseconds as the fraction.
 */
#include "bench/game/bench_session.h"

#include <time.h>

namespace bench {

double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace bench
