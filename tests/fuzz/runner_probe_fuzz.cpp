// A target for the fuzz runner's own tests: the input "overflow" adds its length to INT_MAX,
// a signed overflow the undefined-behaviour sanitizer reports; any other input does nothing.
// Run from a seed folder holding that input, the runner must fail.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
volatile int g_sink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 8 && std::memcmp(data, "overflow", 8) == 0) {
        volatile int big = INT_MAX;
        g_sink = big + int(size);
    }
    return 0;
}
