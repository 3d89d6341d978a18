// Monotonic millisecond clock for intervals and stopwatches (never CPU time). The value is
// cut to 32 bits; differences are taken as unsigned and so survive the wrap.
#pragma once

#include <cstdint>

typedef uint32_t (*KavClockSource)();

uint32_t KavMonotonicMs();
// Tests replace the clock; null restores CLOCK_MONOTONIC.
void KavSetClockSource(KavClockSource source);
