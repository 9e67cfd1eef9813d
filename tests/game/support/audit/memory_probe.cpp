/*
 * Takes one snapshot of the process's memory from three sources: the allocator's own count, the
 * kernel's page count for the process, and the usage record that keeps the peak.
 */
#include "tests/game/support/audit/memory_probe.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces ASan through __has_feature, GCC through __SANITIZE_ADDRESS__; either one selects
// the sanitizer's count.
#define SALON_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SALON_UNDER_ASAN 1
#endif

#ifdef SALON_UNDER_ASAN
// From the sanitizer runtime (not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace game::test {

MemorySample sampleMemory() {
    MemorySample s;
#ifdef SALON_UNDER_ASAN
    s.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    // uordblks leaves out large blocks that malloc maps separately; hblkhd adds them.
    s.heapBytes = info.uordblks + info.hblkhd;
#endif
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // A file that cannot be opened or parsed gives a resident size of 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    s.rssBytes = std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE));
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    s.peakRssBytes = std::size_t(usage.ru_maxrss) * 1024;
    return s;
}

}  // namespace game::test
