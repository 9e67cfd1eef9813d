#pragma once
// How much memory the process holds now: the allocator's bytes in use (the sanitizer's
// allocator under ASan, glibc's otherwise) and the resident set size.

#include <cstddef>

namespace game::test {

struct MemorySample {
    std::size_t heapBytes = 0;     ///< bytes handed out by the allocator and not yet freed
    std::size_t rssBytes = 0;      ///< resident set size
    std::size_t peakRssBytes = 0;  ///< the largest resident set so far
};

MemorySample sampleMemory();

}  // namespace game::test
