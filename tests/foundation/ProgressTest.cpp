/*
 * Checks progress reporting that maps a task's own 0 to 100 percent into the part of the range its
 * caller set aside for it. A recording reporter overrides the hooks and keeps what reaches them,
 * so the tests see the mapped values. The calls are static and take the reporter as a pointer,
 * which may be null. A range is pushed before a subtask and restored afterwards, innermost first,
 * with the pair that the push returned.
 */
#include "BKOProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class Recorder : public BKProgress
{
public:
    void OnPercent(int percent) override { percents.push_back(percent); }
    bool OnQueryAbort() override { return abort; }
    void OnMessage(const BKString& text) override
    {
        // Building a string from a null pointer is undefined, so a message without text is
        // recorded as an empty one.
        messages.emplace_back(text.GetText() ? text.GetText() : u"");
    }

    std::vector<int> percents;
    std::vector<std::u16string> messages;
    bool abort = false;
};

TEST(Progress, StartsAtTheWholeRange)
{
    Recorder progress;
    EXPECT_EQ(std::u16string(progress.GetClassName()), u"BKProgress");
    EXPECT_EQ(BKProgress::GetDepth(&progress), 0);
    EXPECT_EQ(BKProgress::MapPercent(&progress, 37), 37);
    // Values outside 0 to 100 are passed on without clamping.
    EXPECT_EQ(BKProgress::MapPercent(&progress, -7), -7);
    EXPECT_EQ(BKProgress::MapPercent(&progress, 250), 250);
}

TEST(Progress, MappingRoundsHalfUpAndTruncatesTowardZero)
{
    // All rows fit lower + (span * percent + 50) / 100 with integer division. For 20..60 at -10
    // that is (-400 + 50) / 100 = -3, so 17; for the falling range 60..20 at 50 it is -1950 / 100
    // = -19, so 41.
    const struct
    {
        int lower, upper, percent, mapped;
    } cases[] = {
        {20, 60, 0, 20},   {20, 60, 50, 40}, {20, 60, 100, 60}, {0, 33, 50, 17},  {0, 33, 49, 16},
        {20, 60, -10, 17}, {10, 10, 80, 10}, {60, 20, 50, 41},  {0, 99, 100, 99}, {5, 6, 50, 6},
    };
    for (const auto& c : cases)
    {
        Recorder progress;
        // The range is set through a push from (0, 100), which maps exactly.
        BKProgress::PushRange(&progress, c.lower, c.upper);
        EXPECT_EQ(BKProgress::MapPercent(&progress, c.percent), c.mapped)
            << c.lower << ".." << c.upper << " " << c.percent;
    }
}

TEST(Progress, NestedRangesMapIntoTheCallersRange)
{
    Recorder progress;
    BKIntPair outer = BKProgress::PushRange(&progress, 20, 60);
    EXPECT_EQ(outer, BKIntPair(0, 100));
    BKProgress::SetPercent(&progress, 50);
    // 0..50 of the outer 20..60 becomes 20..40, so the three reports below arrive as 20, 30 and
    // 40.
    BKIntPair inner = BKProgress::PushRange(&progress, 0, 50);
    EXPECT_EQ(inner, BKIntPair(20, 60));
    EXPECT_EQ(BKProgress::GetDepth(&progress), 2);
    BKProgress::SetPercent(&progress, 0);
    BKProgress::SetPercent(&progress, 50);
    BKProgress::SetPercent(&progress, 100);
    EXPECT_EQ(progress.percents, (std::vector<int>{40, 20, 30, 40}));

    BKProgress::PopRange(&progress, inner);
    EXPECT_EQ(BKProgress::GetDepth(&progress), 1);
    EXPECT_EQ(BKProgress::MapPercent(&progress, 100), 60);
    BKProgress::PopRange(&progress, outer);
    EXPECT_EQ(BKProgress::GetDepth(&progress), 0);
    EXPECT_EQ(BKProgress::PushRange(&progress, 0, 10), BKIntPair(0, 100));
}

TEST(Progress, StepsBecomePercentages)
{
    // A count of zero and a negative step both report 100. In the last row step * 100 is
    // 3,000,000,000, too large for a 32-bit int, so the product must not be formed in one.
    const struct
    {
        int step, count, reported;
    } cases[] = {
        {3, 0, 100},
        {1, 3, 33},
        {3, 3, 100},
        {0, 5, 0},
        {-1, 3, 100},
        {2, -4, -50},
        {30000000, 40000000, 75},
    };
    for (const auto& c : cases)
    {
        Recorder progress;
        BKProgress::SetStep(&progress, c.step, c.count);
        EXPECT_EQ(progress.percents, std::vector<int>{c.reported}) << c.step << "/" << c.count;
    }

    Recorder nested;
    BKProgress::PushRange(&nested, 50, 100);
    BKProgress::SetStep(&nested, 1, 2);
    EXPECT_EQ(nested.percents, std::vector<int>{75});
}

TEST(Progress, UpdateAsksForAbortFirst)
{
    Recorder progress;
    BKProgress::PushRange(&progress, 0, 50);
    EXPECT_FALSE(BKProgress::Update(&progress, 50));
    EXPECT_FALSE(BKProgress::IsAborted(&progress));
    progress.abort = true;
    // When the abort is reported, the 80 is not passed on: the list still holds just the 25 from
    // the first update.
    EXPECT_TRUE(BKProgress::Update(&progress, 80));
    EXPECT_TRUE(BKProgress::IsAborted(&progress));
    EXPECT_EQ(progress.percents, std::vector<int>{25});

    BKProgress base;
    EXPECT_FALSE(BKProgress::Update(&base, 10));
    EXPECT_FALSE(BKProgress::IsAborted(&base));
}

TEST(Progress, MessagesAreFormattedOrPassedAsTheyStand)
{
    Recorder progress;
    BKProgress::Message(&progress, u"Parsing %s: %d%%", u"a.jrf", 3);
    // A ready-made string is not treated as a format, so its percent signs survive.
    BKProgress::Message(&progress, BKString(u"100% %s"));
    EXPECT_EQ(progress.messages, (std::vector<std::u16string>{u"Parsing a.jrf: 3%", u"100% %s"}));
}

TEST(Progress, NullReporterDoesNothing)
{
    BKProgress* none = nullptr;
    // A null reporter maps to 0 rather than returning its input. PushRange still returns a usable
    // pair, so callers can push and pop without testing the pointer.
    EXPECT_EQ(BKProgress::MapPercent(none, 37), 0);
    BKProgress::SetPercent(none, 10);
    BKProgress::SetStep(none, 1, 2);
    EXPECT_FALSE(BKProgress::Update(none, 10));
    EXPECT_FALSE(BKProgress::IsAborted(none));
    BKProgress::Message(none, u"%d", 1);
    BKProgress::Message(none, BKString(u"x"));
    EXPECT_EQ(BKProgress::PushRange(none, 20, 60), BKIntPair(0, 100));
    BKProgress::PopRange(none, BKIntPair(0, 100));
    EXPECT_EQ(BKProgress::GetDepth(none), 0);
}
} // namespace
