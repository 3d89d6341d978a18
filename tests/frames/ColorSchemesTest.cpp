// The colour schemes: colours at fixed positions of every scheme (segment ends, table
// interpolation, the alpha ramp), the above/below defaults, the fixed level rows and the
// stops of interpolated mode.
#include "BKOColorSchemes.h"

#include <gtest/gtest.h>

namespace
{
// One expected answer: the colour and alpha a scheme must give at position t. The rows are plain
// aggregates, so their values follow the order of the members.
struct SchemeCase
{
    int scheme;
    // Positions run from 0 to 1, but a value outside is valid input: scheme 0 answers -3 with its
    // colour at 0 and 7 with its colour at 1.
    float t;
    BKRGBColor color;
    uint8_t alpha;
};

} // namespace

TEST(ColorSchemes, ColourAtFixedPositions)
{
    // Expected channels are cut, not rounded: halfway through scheme 2, 0.5 * 255 = 127.5 gives
    // 127. In scheme 0, t = 0.175 is the middle of the stretch from blue to cyan at 0.35; a
    // straight blend would give a green of 127 there, so the expected 191 pins a curved ramp.
    const SchemeCase cases[] = {
        {0, 0.0f, {0, 0, 255}, 255},      {0, 0.35f, {0, 255, 255}, 255},
        {0, 0.5f, {0, 255, 0}, 255},      {0, 0.65f, {255, 255, 0}, 255},
        {0, 1.0f, {255, 0, 0}, 255},      {0, 0.175f, {0, 191, 255}, 255},
        {0, -3.0f, {0, 0, 255}, 255},     {0, 7.0f, {255, 0, 0}, 255},
        {1, 0.0f, {255, 0, 0}, 255},      {1, 0.5f, {0, 255, 0}, 255},
        {1, 1.0f, {0, 0, 255}, 255},      {2, 0.5f, {127, 127, 127}, 255},
        {2, 1.0f, {255, 255, 255}, 255},  {3, 0.0f, {255, 255, 255}, 255},
        {4, 0.25f, {63, 0, 191}, 255},    {5, 0.25f, {191, 0, 63}, 255},
        {6, 1.0f, {0, 255, 0}, 255},      {7, 0.0f, {255, 255, 0}, 255},
        {8, 0.0f, {0, 255, 255}, 255},    {8, 0.25f, {0, 0, 255}, 255},
        {8, 0.5f, {255, 0, 0}, 255},      {8, 0.75f, {255, 255, 0}, 255},
        {8, 1.0f, {255, 255, 255}, 255},  {9, 0.0f, {0, 255, 0}, 255},
        {9, 0.5f, {255, 255, 0}, 255},    {9, 1.0f, {255, 0, 0}, 255},
        {10, 0.0f, {255, 0, 0}, 255},     {10, 1.0f, {255, 255, 0}, 255},
        {11, 0.05f, {8, 40, 39}, 255},    {11, 1.0f, {255, 255, 255}, 255},
        {11, 0.5f, {240, 215, 16}, 255},  {12, 0.0f, {0, 0, 0}, 255},
        {12, 1.0f, {255, 255, 255}, 255}, {13, 0.5f, {214, 115, 17}, 255},
        {13, 1.0f, {218, 218, 218}, 255}, {14, 0.0f, {255, 255, 255}, 0},
        {14, 0.5f, {255, 255, 255}, 127}, {14, 1.0f, {255, 255, 255}, 255},
    };
    for (const SchemeCase& c : cases)
    {
        // These start values match no row, so a call that returned true without writing its
        // outputs would still fail the comparisons.
        BKRGBColor color(1, 2, 3);
        uint8_t alpha = 7;
        ASSERT_TRUE(BKGetSchemeColor(c.scheme, c.t, color, &alpha));
        EXPECT_EQ(color, c.color) << "scheme " << c.scheme << " at " << c.t;
        EXPECT_EQ(alpha, c.alpha) << "scheme " << c.scheme << " at " << c.t;
    }
    // The numbers on either side of 0 to 14 are refused, and a refusal must leave the caller's
    // colour as it was.
    BKRGBColor untouched(1, 2, 3);
    EXPECT_FALSE(BKGetSchemeColor(15, 0.5f, untouched, nullptr));
    EXPECT_FALSE(BKGetSchemeColor(-1, 0.5f, untouched, nullptr));
    EXPECT_EQ(untouched, BKRGBColor(1, 2, 3));
}

TEST(ColorSchemes, AboveBelowDefaults)
{
    struct Case
    {
        int scheme;
        BKRGBColor above, below;
        uint8_t belowAlpha;
    };
    // Above is the scheme's colour at t = 1 and below its colour at t = 0, so scheme 0 has red
    // above and blue below. Scheme 14 also takes the zero alpha of its lower end for below.
    const Case cases[] = {
        {0, {255, 0, 0}, {0, 0, 255}, 255},        {1, {0, 0, 255}, {255, 0, 0}, 255},
        {3, {0, 0, 0}, {255, 255, 255}, 255},      {8, {255, 255, 255}, {0, 255, 255}, 255},
        {10, {255, 255, 0}, {255, 0, 0}, 255},     {13, {218, 218, 218}, {0, 0, 0}, 255},
        {14, {255, 255, 255}, {255, 255, 255}, 0},
    };
    for (const Case& c : cases)
    {
        BKRGBColor above, below;
        uint8_t aboveAlpha = 0, belowAlpha = 0;
        ASSERT_TRUE(BKGetSchemeAboveBelowColors(c.scheme, above, below));
        ASSERT_TRUE(BKGetSchemeAboveBelowAlpha(c.scheme, aboveAlpha, belowAlpha));
        EXPECT_EQ(above, c.above) << c.scheme;
        EXPECT_EQ(below, c.below) << c.scheme;
        EXPECT_EQ(aboveAlpha, 255);
        EXPECT_EQ(belowAlpha, c.belowAlpha) << c.scheme;
    }
    BKRGBColor above(1, 1, 1), below(2, 2, 2);
    EXPECT_FALSE(BKGetSchemeAboveBelowColors(20, above, below));
    EXPECT_EQ(above, BKRGBColor(1, 1, 1));
}

TEST(ColorSchemes, PresetRows)
{
    BKRGBColor c;
    ASSERT_TRUE(BKGetPresetLevelColor(0, 3, 10, c));
    EXPECT_EQ(c, BKRGBColor(0, 210, 255));
    // Scheme 1 reads the row backwards: red first.
    ASSERT_TRUE(BKGetPresetLevelColor(1, 0, 13, c));
    EXPECT_EQ(c, BKRGBColor(255, 0, 0));
    // Read backwards, index 1 of 13 is entry 13 - 1 - 1 = 11 of the forward row.
    ASSERT_TRUE(BKGetPresetLevelColor(1, 1, 13, c));
    EXPECT_EQ(c, BKRGBColor(255, 90, 0));
    ASSERT_TRUE(BKGetPresetLevelColor(0, 0, 1, c));
    EXPECT_EQ(c, BKRGBColor(0, 0, 255));
    // Refused in turn: a row of 14 levels, one more than the 13 used above, a scheme without rows,
    // an index equal to the count, and a count of zero.
    EXPECT_FALSE(BKGetPresetLevelColor(0, 0, 14, c));
    EXPECT_FALSE(BKGetPresetLevelColor(2, 0, 5, c));
    EXPECT_FALSE(BKGetPresetLevelColor(0, 5, 5, c));
    EXPECT_FALSE(BKGetPresetLevelColor(0, 0, 0, c));
}

TEST(ColorSchemes, InterpolatedStops)
{
    BKColorStop stops[BK_MAX_COLOR_STOPS];
    ASSERT_EQ(BKGetSchemeStops(0, 0.0f, 1.0f, stops), 7);
    // Seven evenly spaced stops would put stop 1 near 0.167, so 0.125 shows that scheme 0 spaces
    // its stops unevenly.
    EXPECT_FLOAT_EQ(stops[1].value, 0.125f);
    EXPECT_EQ(stops[1].color, BKRGBColor(0, 128, 255));
    EXPECT_FLOAT_EQ(stops[6].value, 1.0f);
    EXPECT_EQ(stops[6].color, BKRGBColor(255, 0, 0));

    ASSERT_EQ(BKGetSchemeStops(8, 10.0f, 30.0f, stops), 5);
    // Five stops over 10 to 30 lie 5 apart, so stop 2 is at 10 + 2 * 5 = 20, the middle, where the
    // scheme is red.
    EXPECT_FLOAT_EQ(stops[2].value, 20.0f);
    EXPECT_EQ(stops[2].color, BKRGBColor(255, 0, 0));

    ASSERT_EQ(BKGetSchemeStops(12, 0.0f, 11.0f, stops), 12);
    EXPECT_FLOAT_EQ(stops[5].value, 5.0f);
    EXPECT_EQ(stops[5].color, BKRGBColor(225, 48, 65));

    ASSERT_EQ(BKGetSchemeStops(14, -1.0f, 1.0f, stops), 2);
    EXPECT_EQ(stops[0].alpha, 0);
    EXPECT_EQ(stops[1].alpha, 255);

    // Scheme numbers without a colour function build like scheme 0.
    ASSERT_EQ(BKGetSchemeStops(40, 0.0f, 1.0f, stops), 7);
    EXPECT_EQ(stops[0].color, BKRGBColor(0, 0, 255));
}
