#include "BKOUtils.h"

#include "BKOMath.h"

#include "KavClock.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>

float BKGetNiceNumber(float x, bool singlePrecision)
{
    if (!(x > 0.0f) || BKIsZero(x))
        return 0.0f;
    // Steps beyond the float range saturate instead of overflowing the conversion.
    if (!std::isfinite(x))
        return FLT_MAX;
    const int e = singlePrecision
                      ? static_cast<int>(std::floor(std::log10(x)))
                      : static_cast<int>(std::floor(std::log10(static_cast<double>(x))));
    const double p = std::pow(10.0, e);
    const double q = static_cast<double>(x) / p;
    static const double kFactors[] = {1.0, 2.0, 5.0};
    for (double factor : kFactors)
    {
        const double nice = factor * p;
        if (nice > FLT_MAX)
            return FLT_MAX;
        // Compared as floats, a value that is already nice as a float is kept; in single
        // precision the float's quotient decides, so 0.1f (just above a tenth) gives 0.2.
        if (singlePrecision ? q <= factor : static_cast<float>(nice) >= x)
            return static_cast<float>(nice);
    }
    const double nice = 10.0 * p;
    return nice > FLT_MAX ? FLT_MAX : static_cast<float>(nice);
}

int BKGetNumDigits(int n)
{
    int digits = 0;
    for (uint32_t u = static_cast<uint32_t>(n); u != 0; u /= 10)
        ++digits;
    return digits;
}

void BKGetDateTime(BKDateTime& out, bool local)
{
    out = BKDateTime{};
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0)
        return;
    std::tm parts{};
    time_t seconds = ts.tv_sec;
    if (!(local ? localtime_r(&seconds, &parts) : gmtime_r(&seconds, &parts)))
        return;
    out.iYear = parts.tm_year + 1900;
    out.iMonth = parts.tm_mon + 1;
    out.iDay = parts.tm_mday;
    out.iHour = parts.tm_hour;
    out.iMinute = parts.tm_min;
    out.iSecond = parts.tm_sec;
    out.iMillisecond = static_cast<int32_t>(ts.tv_nsec / 1000000);
}

int32_t BKGetTimeMs()
{
    return static_cast<int32_t>(KavMonotonicMs());
}

bool BKDecrementAll(int* values, int n)
{
    if (!values || n < 0)
        return false;
    // INT_MIN stays. Branch-free and in blocks of a fixed length, so that the inner loop
    // vectorises.
    constexpr int64_t kBlock = 64;
    int64_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
    {
        int* block = values + i;
        for (int64_t k = 0; k < kBlock; ++k)
            block[k] -= block[k] != INT_MIN ? 1 : 0;
    }
    for (; i < n; ++i)
        values[i] -= values[i] != INT_MIN ? 1 : 0;
    return true;
}

bool BKReturnFalse()
{
    return false;
}

BKStopwatch::BKStopwatch(bool start, bool highResolution) : m_uTimerStart(0), m_uTimerLapStart(0)
{
    if (start)
        Start();
}

void BKStopwatch::Start()
{
    m_uTimerStart = KavMonotonicMs();
    m_uTimerLapStart = m_uTimerStart;
}

void BKStopwatch::StartLap()
{
    m_uTimerLapStart = KavMonotonicMs();
}

int BKStopwatch::GetElapsedMs() const
{
    return static_cast<int>(KavMonotonicMs() - m_uTimerStart);
}

int BKStopwatch::GetLapMs(bool restart)
{
    uint32_t now = KavMonotonicMs();
    int lap = static_cast<int>(now - m_uTimerLapStart);
    if (restart)
        m_uTimerLapStart = now;
    return lap;
}

float BKStopwatch::GetElapsedSeconds() const
{
    return static_cast<float>(static_cast<uint32_t>(GetElapsedMs())) / 1000.0f;
}

float BKStopwatch::GetLapSeconds(bool restart)
{
    return static_cast<float>(static_cast<uint32_t>(GetLapMs(restart))) / 1000.0f;
}

BKString BKStopwatch::GetElapsedText() const
{
    return BKString::Formatted(u"%3.3f", static_cast<double>(GetElapsedSeconds()));
}
