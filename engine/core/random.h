#pragma once
// The game's only source of randomness: the C library generator. The players seed it from the
// system's entropy at start, so every launch asks other questions and picks other lines; tests,
// replays and the headless runner seed it with a fixed number, so that a seeded run repeats
// exactly.

#include <string>

namespace engine {

/// A number from the C library generator, 0 to RAND_MAX.
int randomNumber();
/// A number in [low, high] (inclusive) from the C library generator; low when high < low.
int randomInRange(int low, int high);
/// Seeds the C library generator (tests, replays and the headless runner).
void seedRandom(unsigned seed);
/// The players' start: seeds the C library generator from the system's entropy, or from
/// `fixedSeed` when it holds a decimal number (a replay; anything else is logged and the
/// entropy is used). Returns the seed, which it logs, so that a launch can be replayed.
unsigned seedRandomAtStart(const std::string& fixedSeed = "");

}  // namespace engine
