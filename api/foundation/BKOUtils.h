// Small shared helpers: round steps, digit counts, the clock as a date record, stopwatches,
// 1-based to 0-based index lists and the host byte-order test.
#pragma once

#include "BKOString.h"

#include <cstdint>

struct BKDateTime
{
    int32_t iYear;
    int32_t iMonth;
    int32_t iDay;
    int32_t iHour;
    int32_t iMinute;
    int32_t iSecond;
    int32_t iMillisecond;
};

// The smallest of 1, 2, 5 or 10 times a power of ten that is at least x; 0 for x that is
// zero by BKIsZero, negative or not a number. In single precision the float's own value is
// rounded up (0.1f, just above a tenth, gives 0.2), as the plot axes count their steps.
float BKGetNiceNumber(float x, bool singlePrecision = false);
// Decimal digits of n read as unsigned; 0 for 0.
int BKGetNumDigits(int n);
void BKGetDateTime(BKDateTime& out, bool local);
// Monotonic milliseconds, cut to 32 bits.
int32_t BKGetTimeMs();
// 1-based ids to 0-based indices; false for a null buffer or n < 0. INT_MIN stays as it is.
bool BKDecrementAll(int* values, int n);
// The host byte-order test of readers of little-endian data: true would mean "swap".
bool BKReturnFalse();

// Milliseconds on the monotonic clock, with 32-bit wrap-around differences. Both modes
// read that clock (CPU time would be wrong for intervals), so highResolution changes nothing.
class BKStopwatch
{
public:
    BKStopwatch(bool start = true, bool highResolution = true);

    void Start();
    void StartLap();
    int GetElapsedMs() const;
    int GetLapMs(bool restart = false);
    float GetElapsedSeconds() const;
    float GetLapSeconds(bool restart = false);
    BKString GetElapsedText() const;

private:
    uint32_t m_uTimerStart;
    uint32_t m_uTimerLapStart;
};
