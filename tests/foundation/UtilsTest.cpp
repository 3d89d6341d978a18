#include "BKOUtils.h"

#include "KavClock.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace
{
TEST(Utils, NiceNumberRoundsUpToOneTwoFiveTimesAPowerOfTen)
{
    struct Case
    {
        float x;
        float expected;
    };
    const Case cases[] = {
        {3.0f, 5.0f},
        {7.0f, 10.0f},
        {10.0f, 10.0f},
        {1.5f, 2.0f},
        {0.3f, 0.5f},
        {250.0f, 500.0f},
        {1.0f, 1.0f},
        {2.0f, 2.0f},
        {5.0f, 5.0f},
        {100.0f, 100.0f},
        {1000.0f, 1000.0f},
        {0.07f, 0.1f},
        {0.1f, 0.1f}, // just above 0.1, but already the nice float
        {0.2f, 0.2f},
        {0.5f, 0.5f},
        {0.001f, 0.001f},
        {0.10000002f, 0.2f},
        {12345.0f, 20000.0f},
        {4.9e-20f, 5e-20f},
        {3e37f, 5e37f},
        {0.0f, 0.0f},
        {-4.0f, 0.0f},
        {9e-31f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {3e38f, FLT_MAX},
        {std::numeric_limits<float>::infinity(), FLT_MAX},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BKGetNiceNumber(c.x), c.expected) << c.x;
    // In single precision the float's exact value is rounded up: 0.1f lies above a tenth.
    const Case single[] = {{0.1f, 0.2f},   {1.0f, 1.0f}, {1.59f, 2.0f},   {0.0741f, 0.1f},
                           {10.0f, 10.0f}, {0.0f, 0.0f}, {3e38f, FLT_MAX}};
    for (const Case& c : single)
        EXPECT_FLOAT_EQ(BKGetNiceNumber(c.x, true), c.expected) << c.x;
}

TEST(Utils, NumDigitsCountsTheUnsignedValue)
{
    struct Case
    {
        int n;
        int digits;
    };
    const Case cases[] = {
        {0, 0}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}, {-1, 10}, {INT_MIN, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKGetNumDigits(c.n), c.digits) << c.n;
}

TEST(Utils, DecrementAllTurnsIdsIntoIndices)
{
    int values[] = {1, 2, 0, INT_MAX, INT_MIN};
    EXPECT_TRUE(BKDecrementAll(values, 5));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], -1);
    EXPECT_EQ(values[3], INT_MAX - 1);
    EXPECT_EQ(values[4], INT_MIN) << "no signed overflow";

    EXPECT_TRUE(BKDecrementAll(values, 0));
    EXPECT_EQ(values[0], 0);
    EXPECT_FALSE(BKDecrementAll(values, -1));
    EXPECT_EQ(values[0], 0);
    EXPECT_FALSE(BKDecrementAll(nullptr, 3));
    EXPECT_TRUE(BKDecrementAll(values, 1));
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 1) << "only the first n change";
}

TEST(Utils, DecrementAllOfLongArraysMatchesOneByOne)
{
    // Lengths around the block length of the long loop and its rest.
    for (int n : {63, 64, 65, 128, 200})
    {
        SCOPED_TRACE(n);
        std::vector<int> values(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = i % 7 == 3 ? INT_MIN : i * 3 - 50;
        values[static_cast<size_t>(n)] = 42;
        ASSERT_TRUE(BKDecrementAll(values.data(), n));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(values[static_cast<size_t>(i)], i % 7 == 3 ? INT_MIN : i * 3 - 51) << i;
        EXPECT_EQ(values[static_cast<size_t>(n)], 42) << "only the first n change";
    }
}

TEST(Utils, HostNeedsNoByteSwap)
{
    EXPECT_FALSE(BKReturnFalse());
}

time_t SecondsOf(const BKDateTime& d)
{
    std::tm parts{};
    parts.tm_year = d.iYear - 1900;
    parts.tm_mon = d.iMonth - 1;
    parts.tm_mday = d.iDay;
    parts.tm_hour = d.iHour;
    parts.tm_min = d.iMinute;
    parts.tm_sec = d.iSecond;
    return timegm(&parts);
}

TEST(Utils, DateTimeReadsLocalAndUniversalTime)
{
    // A fixed zone five hours west of UTC without daylight saving.
    setenv("TZ", "EST5", 1);
    tzset();
    // The clock the library reads: time() may lag it by a tick across a second boundary.
    const auto realtimeSeconds = []
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return ts.tv_sec;
    };
    const time_t before = realtimeSeconds();
    BKDateTime utc{};
    BKDateTime local{};
    BKGetDateTime(utc, false);
    BKGetDateTime(local, true);
    const time_t after = realtimeSeconds();
    unsetenv("TZ");
    tzset();

    for (const BKDateTime* d : {&utc, &local})
    {
        EXPECT_GE(d->iMonth, 1);
        EXPECT_LE(d->iMonth, 12);
        EXPECT_GE(d->iDay, 1);
        EXPECT_LE(d->iDay, 31);
        EXPECT_GE(d->iMillisecond, 0);
        EXPECT_LE(d->iMillisecond, 999);
    }
    EXPECT_GE(SecondsOf(utc), before);
    EXPECT_LE(SecondsOf(utc), after);
    EXPECT_GE(SecondsOf(local) + 5 * 3600, before);
    EXPECT_LE(SecondsOf(local) + 5 * 3600, after);
}

uint32_t g_now = 0;
uint32_t FakeClock()
{
    return g_now;
}

class StopwatchTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        g_now = 1000;
        KavSetClockSource(FakeClock);
    }
    void TearDown() override { KavSetClockSource(nullptr); }
};

TEST_P(StopwatchTest, ElapsedTimeAndText)
{
    BKStopwatch watch(true, GetParam());
    g_now += 1500;
    EXPECT_EQ(watch.GetElapsedMs(), 1500);
    EXPECT_FLOAT_EQ(watch.GetElapsedSeconds(), 1.5f);
    BKString text = watch.GetElapsedText();
    EXPECT_STREQ(text.GetAscii(), "1.500");
    g_now += 10;
    text = watch.GetElapsedText();
    EXPECT_STREQ(text.GetAscii(), "1.510");
}

TEST_P(StopwatchTest, LapsRestartOnRequest)
{
    BKStopwatch watch(true, GetParam());
    g_now += 300;
    EXPECT_EQ(watch.GetLapMs(false), 300);
    EXPECT_EQ(watch.GetLapMs(true), 300);
    g_now += 200;
    EXPECT_EQ(watch.GetLapMs(false), 200);
    EXPECT_FLOAT_EQ(watch.GetLapSeconds(true), 0.2f);
    EXPECT_EQ(watch.GetLapMs(false), 0);
    EXPECT_EQ(watch.GetElapsedMs(), 500) << "laps leave the start alone";
    g_now += 40;
    watch.StartLap();
    g_now += 2;
    EXPECT_EQ(watch.GetLapMs(), 2);
    watch.Start();
    EXPECT_EQ(watch.GetElapsedMs(), 0);
    EXPECT_EQ(watch.GetLapMs(), 0);
}

TEST_P(StopwatchTest, IntervalsSurviveTheClockWrap)
{
    g_now = 0xFFFFFF00u;
    BKStopwatch watch(true, GetParam());
    g_now = 0x100u;
    EXPECT_EQ(watch.GetElapsedMs(), 0x200);
    EXPECT_EQ(watch.GetLapMs(), 0x200);
    EXPECT_FLOAT_EQ(watch.GetElapsedSeconds(), 0.512f);
}

TEST_P(StopwatchTest, NotStartedCountsFromZero)
{
    BKStopwatch watch(false, GetParam());
    EXPECT_EQ(watch.GetElapsedMs(), 1000);
    watch.Start();
    g_now += 7;
    EXPECT_EQ(watch.GetElapsedMs(), 7);
}

INSTANTIATE_TEST_SUITE_P(BothModes, StopwatchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Timer" : "Clock"; });

TEST(Utils, TimeMsIsTheMonotonicClock)
{
    g_now = 0xFFFFFFFFu;
    KavSetClockSource(FakeClock);
    EXPECT_EQ(BKGetTimeMs(), -1);
    g_now = 42;
    EXPECT_EQ(BKGetTimeMs(), 42);
    KavSetClockSource(nullptr);
    int32_t a = BKGetTimeMs();
    int32_t b = BKGetTimeMs();
    EXPECT_LE(static_cast<uint32_t>(b) - static_cast<uint32_t>(a), 1000u);
}
} // namespace
