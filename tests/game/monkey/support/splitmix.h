#pragma once
// The random players' generator: splitmix64, the same numbers on every machine and standard
// library, so a seed replays its run anywhere.
//
//   std::uint64_t state = seed * 0x9e3779b97f4a7c15ull + 1;
//   std::uint64_t n = splitmix64(state);

#include <cstdint>

namespace game::test {

inline std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace game::test
