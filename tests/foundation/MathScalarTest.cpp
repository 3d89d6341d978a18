/*
 * Checks the scalar helpers of BKOMath.h against tables of inputs and expected results, chosen on
 * both sides of each threshold. The tests share just the NaN and infinity constants and can run in
 * any order. Comparisons are tried with their arguments swapped, divisions at the limits of int,
 * and the power-of-two functions around every bit position.
 */
#include "BKOMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The float limit lies between 9.9e-31 and 1.1e-30, the double one between 9.9e-61 and 1.1e-60.
// NaN is not zero, so a caller cannot use this test to filter it out.
TEST(MathScalar, NearZeroThresholds)
{
    EXPECT_TRUE(BKIsZero(0.0f));
    EXPECT_TRUE(BKIsZero(-9.9e-31f));
    EXPECT_FALSE(BKIsZero(1.1e-30f));
    EXPECT_FALSE(BKIsZero(-1.1e-30f));
    EXPECT_FALSE(BKIsZero(kNaN));
    EXPECT_TRUE(BKIsZeroD(9.9e-61));
    EXPECT_FALSE(BKIsZeroD(1.1e-60));
    EXPECT_FALSE(BKIsZeroD(1e-31)) << "the double test is much tighter than the float one";
}

struct RelativeCase
{
    float a, b;
    bool equal;
};

// Nonzero values are compared by relative difference: 123456 and 123457 differ by about 8.1e-6 of
// their size and are equal, while 123458.5 is about 2.0e-5 away and is not. Against an exact 0 the
// near-zero limit decides, so 1e-31 matches and 1e-29 does not. Tiny values of opposite sign stay
// different.
const RelativeCase kRelativeCases[] = {
    {0.0f, 1e-31f, true},         {0.0f, 1e-29f, false},         {1e-29f, 0.0f, false},
    {-1e-31f, 0.0f, true},        {1.0f, 1.000005f, true},       {1.000005f, 1.0f, true},
    {1.0f, 1.00002f, false},      {-1.0f, -1.000005f, true},     {-1.0f, 1.0f, false},
    {1e-35f, -1e-35f, false},     {0.0f, -0.0f, true},           {1e-35f, 1.000001e-35f, true},
    {123456.0f, 123457.0f, true}, {123456.0f, 123458.5f, false}, {kInf, kInf, true},
    {kInf, FLT_MAX, false},       {kNaN, kNaN, false},           {kNaN, 1.0f, false},
    {0.0f, kNaN, false},          {kNaN, 0.0f, false},
};

TEST(MathScalar, RelativeEqualityIsSymmetricAndMatchesTheTable)
{
    for (const RelativeCase& c : kRelativeCases)
    {
        EXPECT_EQ(BKIsEqualRelative(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(BKIsEqualRelative(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(MathScalar, RelativeOrderingTreatsNearValuesAsEqual)
{
    struct OrderCase
    {
        float a, b;
        bool less, greater;
    };
    const OrderCase cases[] = {
        {1.0f, 2.0f, true, false},       {2.0f, 1.0f, false, true},
        {1.0f, 1.000005f, false, false}, {1.000005f, 1.0f, false, false},
        {-1.0f, 1.0f, true, false},      {0.0f, 1e-31f, false, false},
    };
    for (const OrderCase& c : cases)
    {
        EXPECT_EQ(BKIsLessRelative(c.a, c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(BKIsGreaterRelative(c.a, c.b), c.greater) << c.a << " > " << c.b;
        // "Less or equal" must be the exact opposite of "greater", so for near values such as 1
        // and 1.000005 both inclusive comparisons hold and both strict ones fail.
        EXPECT_EQ(BKIsLessOrEqualRelative(c.a, c.b), !c.greater) << c.a << " <= " << c.b;
        EXPECT_EQ(BKIsGreaterOrEqualRelative(c.a, c.b), !c.less) << c.a << " >= " << c.b;
    }
}

TEST(MathScalar, SafeDivide)
{
    EXPECT_EQ(BKSafeDivide(1.0, 4.0), 0.25);
    EXPECT_EQ(BKSafeDivide(-3.0, 0.0), DBL_MAX);
    EXPECT_EQ(BKSafeDivide(1.0, -0.0), DBL_MAX);
    EXPECT_EQ(BKSafeDivide(1.0, 1e-300), 1.0 / 1e-300) << "only an exact zero is refused";
}

TEST(MathScalar, SafeDivideIntTruncatesAndSaturates)
{
    struct Case
    {
        float a, b;
        int expected;
    };
    // A divisor near zero gives INT_MAX whatever the sign of the dividend, as -1 / 1e-31 shows.
    // Other quotients are cut towards zero and clamped: -1e30 / 1e-20 is -1e50, beyond even the
    // float range, and must end at INT_MIN. NaN becomes 0.
    const Case cases[] = {
        {7.0f, 2.0f, 3},
        {-7.0f, 2.0f, -3},
        {1.0f, 0.0f, INT_MAX},
        {-1.0f, 1e-31f, INT_MAX},
        {1e30f, 1e-20f, INT_MAX},
        {-1e30f, 1e-20f, INT_MIN},
        {3e9f, 1.0f, INT_MAX},
        {-3e9f, 1.0f, INT_MIN},
        {kInf, 1.0f, INT_MAX},
        {kNaN, 1.0f, 0},
        {2147483520.0f, 1.0f, 2147483520}, // the largest float below 2^31
        {-2147483648.0f, 1.0f, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKSafeDivideInt(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(MathScalar, SquareAndSign)
{
    EXPECT_EQ(BKSquare(3.0f), 9.0f);
    EXPECT_EQ(BKSquare(-3.0f), 9.0f);
    // With the second argument true the square keeps the sign of its input.
    EXPECT_EQ(BKSquare(-3.0f, true), -9.0f);
    EXPECT_EQ(BKSquare(3.0f, true), 9.0f);
    // 9e-19 squared is 8.1e-37, which a float can hold, so the 0 comes from a cutoff in the
    // function and not from underflow.
    EXPECT_EQ(BKSquare(9e-19f), 0.0f);
    EXPECT_GT(BKSquare(1.1e-18f), 0.0f);
    EXPECT_EQ(BKSign(-0.5f), -1);
    EXPECT_EQ(BKSign(0.0f), 1);
    EXPECT_EQ(BKSign(-0.0f), 1);
    EXPECT_EQ(BKSign(2.0f), 1);
}

TEST(MathScalar, PowersOfTwo)
{
    EXPECT_DOUBLE_EQ(BKLog2(8.0), 3.0);
    EXPECT_DOUBLE_EQ(BKLog2(0.5), -1.0);

    EXPECT_EQ(BKPowerOfTwo(0), 1);
    EXPECT_EQ(BKPowerOfTwo(10), 1024);
    EXPECT_EQ(BKPowerOfTwo(31), INT_MIN);
    EXPECT_EQ(BKPowerOfTwo(32), 1) << "shift count modulo 32";
    EXPECT_EQ(BKPowerOfTwo(33), 2);
    EXPECT_EQ(BKPowerOfTwo(-1), INT_MIN);

    struct Case
    {
        unsigned n;
        unsigned next;
        bool isPower;
    };
    // Zero is not a power of two, but its next power is 1. Above 2^31 no larger power fits in 32
    // bits, and the result is 0, which callers must be ready for.
    const Case cases[] = {
        {0u, 1u, false},
        {1u, 1u, true},
        {2u, 2u, true},
        {3u, 4u, false},
        {5u, 8u, false},
        {1000u, 1024u, false},
        {1024u, 1024u, true},
        {1025u, 2048u, false},
        {(1u << 29) - 1, 1u << 29, false},
        {1u << 29, 1u << 29, true},
        {(1u << 29) + 1, 1u << 30, false},
        {1u << 30, 1u << 30, true},
        {1u << 31, 1u << 31, true},
        {(1u << 31) + 1, 0u, false},
        {0xFFFFFFFFu, 0u, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BKNextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(BKIsPowerOfTwo(c.n), c.isPower) << c.n;
    }
}

TEST(MathScalar, NextPowerOfTwoIsExactForEveryPower)
{
    for (int k = 0; k < 32; ++k)
    {
        unsigned n = 1u << k;
        EXPECT_EQ(BKNextPowerOfTwo(n), n) << "2^" << k;
        EXPECT_TRUE(BKIsPowerOfTwo(n)) << "2^" << k;
        // Starts at 4, because 2 - 1 = 1 is itself a power of two and 1 - 1 = 0 has 1 as its next
        // power.
        if (k > 1)
        {
            EXPECT_EQ(BKNextPowerOfTwo(n - 1), n) << "2^" << k << " - 1";
            EXPECT_FALSE(BKIsPowerOfTwo(n - 1)) << "2^" << k << " - 1";
        }
    }
}
} // namespace
