/*
 * Wraps the C library generator, whose single hidden state all three functions share.
 */
#include "engine/core/random.h"

#include <cstdlib>

namespace engine {

int randomNumber() { return std::rand(); }

int randomInRange(int low, int high) {
    if (high <= low) return low;
    // Inclusive count: 3 to 7 gives 5, so remainders 0 to 4 land on 3 to 7.
    long span = long(high) - long(low) + 1;
    return low + int(std::rand() % span);
}

void seedRandom(unsigned seed) { std::srand(seed); }

}  // namespace engine
