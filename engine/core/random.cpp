/*
 * Wraps the C library's generator, whose state the whole process shares: each draw moves it on, so
 * a seeded run repeats only if the same draws are made in the same order.
 */
#include "engine/core/random.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "engine/core/log.h"

namespace engine {

int randomNumber() {
    return std::rand();
}

int randomInRange(int low, int high) {
    if (high <= low) return low;
    // Counts both ends: for 3 to 5 the span is 3, and a raw 7 gives 3 + 1 = 4.
    long span = long(high) - long(low) + 1;
    return low + int(std::rand() % span);
}

void seedRandom(unsigned seed) {
    std::srand(seed);
}

unsigned seedRandomAtStart(const std::string& fixedSeed) {
    if (!fixedSeed.empty()) {
        // strtoul reports overflow through errno but does not clear it on success.
        errno = 0;
        char* end = nullptr;
        const unsigned long n = std::strtoul(fixedSeed.c_str(), &end, 10);
        // The digit test turns away a sign or leading blanks, which strtoul would accept: it reads
        // "-1" as a huge number.
        if (std::isdigit(static_cast<unsigned char>(fixedSeed[0])) && *end == '\0' && errno == 0 &&
            n <= UINT_MAX) {
            std::srand(unsigned(n));
            logInfo("random: seeded with %u as asked", unsigned(n));
            return unsigned(n);
        }
        logWarning(
            "random: the seed '%s' is not a number from 0 to %u; seeding from the system's entropy",
            fixedSeed.c_str(), UINT_MAX);
    }
    std::random_device entropy;
    const unsigned seed = entropy();
    std::srand(seed);
    logInfo("random: seeded with %u from the system's entropy", seed);
    return seed;
}

}  // namespace engine
