/*
 * Returns milliseconds from an installed source, else from CLOCK_MONOTONIC; the count wraps at
 * 2^32 ms, about 49.7 days, so 4294967296 reads as 0.
 */
#include "KavClock.h"

#include <atomic>
#include <ctime>

namespace
{
std::atomic<KavClockSource> g_source{nullptr};
}

uint32_t KavMonotonicMs()
{
    if (KavClockSource source = g_source.load())
        return source();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void KavSetClockSource(KavClockSource source) { g_source.store(source); }
