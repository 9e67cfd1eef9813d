#pragma once
// The game's only source of randomness: the C library generator, unseeded unless a test or
// a replay seeds it, so that a seeded run repeats exactly.

namespace engine {

/// A number from the C library generator, 0 to RAND_MAX.
int randomNumber();
/// A number in [low, high] (inclusive) from the C library generator; low when high < low.
int randomInRange(int low, int high);
/// Seeds the C library generator (tests and replays only; the game never seeds it).
void seedRandom(unsigned seed);

}  // namespace engine
