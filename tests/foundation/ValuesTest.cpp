#include "BKOValues.h"

#include <gtest/gtest.h>

namespace
{
// Constant-initialised, so it is usable from any source file's static initialisation.
constinit BKIntPair g_staticDefault;

TEST(IntPair, DefaultIsTheUndefinedPair)
{
    EXPECT_EQ(g_staticDefault, BKIntPair(-1, -1));
    BKIntPair pair;
    EXPECT_EQ(pair.first, -1);
    EXPECT_EQ(pair.second, -1);
    EXPECT_EQ(pair, BK_UNDEFINED_INT_PAIR);
    EXPECT_FALSE(pair.IsDefined());

    pair.Set(4, 9);
    EXPECT_EQ(pair.GetExtent(), 5);
    pair.SetUndefinedFromConstant();
    EXPECT_EQ(pair, BK_UNDEFINED_INT_PAIR);
    pair.Set(BKIntPair(0, 0));
    EXPECT_TRUE(pair.IsZero());
    pair.SetUndefined();
    EXPECT_EQ(pair, BKIntPair(-1, -1));
}

TEST(IntPair, DefinedZeroAndEquality)
{
    const struct
    {
        BKIntPair a, b;
        bool aDefined, aZero, equal;
    } cases[] = {
        {{0, 0}, {0, 0}, true, true, true},      {{0, -1}, {0, -1}, false, false, true},
        {{-1, 0}, {-1, 3}, false, false, false}, {{3, 4}, {4, 3}, true, false, false},
        {{0, 7}, {0, 7}, true, false, true},     {{7, 0}, {7, 1}, true, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.IsDefined(), c.aDefined) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a.IsZero(), c.aZero) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a.IsNotEqual(c.b), !c.equal);
    }
}

TEST(IntPair, MatchesWithAndWithoutWildcard)
{
    const struct
    {
        BKIntPair a, b;
        bool exact, wildcard;
    } cases[] = {
        {{1, 2}, {1, 2}, true, true},    {{1, 2}, {1, 3}, false, false},
        {{-1, 2}, {5, 2}, false, true},  {{1, 2}, {1, -4}, false, true},
        {{-1, -1}, {5, 6}, false, true}, {{-1, 2}, {5, 3}, false, false},
        {{-1, 2}, {-1, 2}, true, true},  {{0, 2}, {1, 2}, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Matches(c.b, false), c.exact) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a.Matches(c.b, true), c.wildcard) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.b.Matches(c.a, true), c.wildcard) << "symmetric";
    }
}
} // namespace
