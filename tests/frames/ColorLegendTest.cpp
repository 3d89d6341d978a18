// The colour legend without GL: value -> colour index tables, the colour table and texture
// strip of a new legend, texture sizes, range widening, levels mode, logarithmic mode,
// part legends, and the class 110 and 111 property groups (including bad counts from files).
#include "BKOColorLegend.h"

#include "BKOClassType.h"
#include "BKOImage.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr BKRGBColor kBlue{0, 0, 255};
constexpr BKRGBColor kRed{255, 0, 0};

// A null index list maps value i to item i. The output starts at 999, which no expected result
// uses, so an entry left unwritten shows up in the comparison.
std::vector<uint16_t> Map(const BKColorLegend& legend, const std::vector<float>& values)
{
    std::vector<uint16_t> out(values.size(), 999);
    legend.MapValuesToColorIndices(values.data(), static_cast<int>(values.size()), nullptr,
                                   static_cast<int>(values.size()), out.data());
    return out;
}

BKRGBColor TexturePixel(const BKColorLegend& legend, int x, int y = 0)
{
    return legend.GetTextureImage()->GetPixel(x, y);
}
} // namespace

// Indices 0, 1 and 2 stand for undefined, below and above. The 20000 table entries follow as 3 to
// 20002, and the tests in this file rely on that offset of 3.
TEST(ColorLegend, NewLegendLayout)
{
    BKColorLegend legend;
    EXPECT_EQ(legend.GetLegendMode(), BK_CL_MODE_INTERPOLATED);
    EXPECT_EQ(legend.GetRange(), BKFloatRange(0.0f, 1.0f));
    ASSERT_EQ(legend.GetNumLevels(), 6);
    EXPECT_EQ(legend.GetLevel(0).m_cBottomColor, kBlue);
    EXPECT_EQ(legend.GetLevel(5).m_cTopColor, kRed);
    EXPECT_FALSE(legend.GetColorsChanged());
    EXPECT_EQ(legend.GetNumLevelColors(), 20000);
    // The strip's 24 colours sit centred in the next power of two, 32 columns, which leaves (32 -
    // 24) / 2 = 4 columns on each side. The tables of a new legend are ready without a call to
    // UpdateColors.
    EXPECT_EQ(legend.GetTextureColorCount(), 24);
    const BKRGBImage* image = legend.GetTextureImage();
    ASSERT_EQ(image->GetWidth(), 32);
    ASSERT_EQ(image->GetHeight(), 8);
    EXPECT_TRUE(legend.IsReady());

    // Row 0: below (columns 0..2), the strip (4..27) with its repeated ends, above (29..31).
    EXPECT_EQ(TexturePixel(legend, 0), kBlue);
    EXPECT_EQ(TexturePixel(legend, 4), kBlue);
    EXPECT_EQ(TexturePixel(legend, 3), kBlue);
    EXPECT_EQ(TexturePixel(legend, 27), kRed);
    EXPECT_EQ(TexturePixel(legend, 28), kRed);
    EXPECT_EQ(TexturePixel(legend, 31), kRed);
    EXPECT_EQ(TexturePixel(legend, 15, 3), BKRGBColor(150, 150, 150));

    struct Coord
    {
        uint16_t index;
        float s;
        float t;
    };
    // Index 3 maps to the left edge of the strip, 4 / 32, and 20002 to its right edge, 28 / 32.
    // Below and above stay just inside the texture at 0.01 and 0.99. Index 20003 is one past the
    // table and falls back to the middle, 0.5. Undefined takes its colour from another row, hence
    // the different t.
    const Coord coords[] = {{0, 0.5f, 0.9875f},
                            {1, 0.01f, 0.0125f},
                            {2, 0.99f, 0.0125f},
                            {3, 4.0f / 32.0f, 0.0125f},
                            {20002, 28.0f / 32.0f, 0.0125f},
                            {20003, 0.5f, 0.0125f}};
    for (const Coord& c : coords)
    {
        float s = 0, t = 0;
        legend.GetTextureCoordinateByIndex(c.index, s, t);
        EXPECT_NEAR(s, c.s, 1e-6f) << c.index;
        EXPECT_FLOAT_EQ(t, c.t) << c.index;
    }

    // Colours by index, from the texture and from the table.
    EXPECT_EQ(legend.GetColorByIndex(0), BKRGBColor(150, 150, 150));
    EXPECT_EQ(legend.GetColorByIndex(3), kBlue);
    // The right edge, 28 / 32, reads column 28, just past the strip. It is red only because the
    // end colour is repeated there.
    EXPECT_EQ(legend.GetColorByIndex(20002), kRed);
    // s = 0.99 rounds to column 32 of a 32-wide strip; it reads the last column.
    EXPECT_EQ(legend.GetColorByIndex(2), kRed);
    // An index past the table gives the undefined grey.
    EXPECT_EQ(legend.GetColorByIndex(60000), BKRGBColor(150, 150, 150));
    // From here the colours come from the table and not from the strip.
    legend.SetTexturedFringes(false);
    EXPECT_EQ(legend.GetColorByIndex(1), kBlue);
    EXPECT_EQ(legend.GetColorByIndex(20002), kRed);
    EXPECT_EQ(legend.GetColorByIndex(3 + 10000), BKRGBColor(0, 255, 0));
}

TEST(ColorLegend, ValueToIndex)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BKColorLegend legend;
    // A table entry is about 0.00005 wide over the range 0 to 1. The values 1.00001 and -0.00002
    // lie less than one entry outside and still get the end entries, while 1.1 gives 2 (above) and
    // -0.1 gives 1 (below). The value 3e38 counts as undefined, like NaN, and not as above the
    // range.
    EXPECT_EQ(Map(legend, {0.0f, 1.0f, 1.00001f, 1.1f, -0.1f, 3e38f, 0.5f, -0.00002f, nan}),
              (std::vector<uint16_t>{3, 20002, 20002, 2, 1, 0, 10003, 3, 0}));
    EXPECT_EQ(legend.GetColorIndex(-1e-3f), 1);
    // A range that is not a number is refused, so no mapping ever divides by it.
    EXPECT_FALSE(legend.SetRange(BKFloatRange(nan, nan), true));
    EXPECT_FALSE(legend.SetRange(BKFloatRange(0.0f, std::numeric_limits<float>::infinity()), true));
    EXPECT_EQ(legend.GetRange(), BKFloatRange(0.0f, 1.0f));

    // An index list reads through to the values; positions outside them are undefined.
    const float values[] = {0.0f, 1.0f};
    // Items 0 and 1 read values[1] and values[0], giving 20002 and 3. Positions 2 and -1 lie
    // outside the two values, so those items get 0.
    const int list[] = {1, 0, 2, -1};
    uint16_t out[4] = {};
    legend.MapValuesToColorIndices(values, 2, list, 4, out);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{20002, 3, 0, 0}));
    // No values: every item is undefined; a negative count writes nothing.
    uint16_t none[2] = {7, 7};
    // The array starts at 7, so a 0 afterwards proves that the entry was written and a 7 that it
    // was left alone.
    legend.MapValuesToColorIndices(values, 0, nullptr, 2, none);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 0);
    none[0] = 7;
    legend.MapValuesToColorIndices(values, -1, nullptr, 2, none);
    EXPECT_EQ(none[0], 7);

    ASSERT_TRUE(legend.SetRange(BKFloatRange(1.0f, 1000.0f), false));
    ASSERT_TRUE(legend.SetLogarithmicMode(true, true));
    // Zero and negative values have no logarithm, yet they count as below the range, not as
    // undefined. On this scale 1 is 0 and 1000 is 3, the two ends of the table.
    EXPECT_EQ(Map(legend, {0.0f, -5.0f, 1.0f, 1000.0f, 2000.0f, 0.5f}),
              (std::vector<uint16_t>{1, 1, 3, 20002, 2, 1}));
    // log10(31.62...) is 1.5: the middle of the table.
    EXPECT_NEAR(legend.GetColorIndex(std::sqrt(1000.0f)), 3 + 9999.5f, 1.0f);
}

TEST(ColorLegend, RangeWidening)
{
    struct Case
    {
        bool logarithmic;
        BKFloatRange in, out;
    };
    // A range without width keeps its minimum and gets a larger maximum: 5 is doubled to 10, 0
    // becomes 1, and -5 is halved to -2.5, because doubling it would put the maximum below the
    // minimum. In logarithmic mode a minimum of 0 is raised to 1e-30 if the maximum is positive.
    // If neither end is positive the range becomes 1e-10 to 1.
    const Case cases[] = {
        {false, {5, 5}, {5, 10}},      {false, {-5, -5}, {-5, -2.5f}},  {false, {0, 0}, {0, 1}},
        {false, {2, 3}, {2, 3}},       {true, {0, 100}, {1e-30f, 100}}, {true, {0, 0}, {1e-10f, 1}},
        {true, {-4, -1}, {1e-10f, 1}}, {true, {3, 3}, {3, 6}},
    };
    for (const Case& c : cases)
    {
        BKColorLegend legend;
        // The mode is set first so that SetRange applies the rules of that mode.
        legend.SetLogarithmicMode(c.logarithmic, false);
        legend.SetRange(c.in, true);
        EXPECT_EQ(legend.GetRange(), c.out) << c.in.minimum << " " << c.in.maximum;
    }
    BKColorLegend legend;
    // Setting the range the legend already has reports no change.
    EXPECT_FALSE(legend.SetRange(BKFloatRange(0, 1), true));
    // Rescaling maps the levels onto the new range.
    ASSERT_TRUE(legend.SetRange(BKFloatRange(10, 20), true));
    EXPECT_FLOAT_EQ(legend.GetLevel(0).m_Range.minimum, 10.0f);
    // The lowest default level ends at 0.125 of the range, so on 10 to 20 it ends at 10 + 0.125 *
    // 10 = 11.25.
    EXPECT_FLOAT_EQ(legend.GetLevel(0).m_Range.maximum, 11.25f);
    EXPECT_FLOAT_EQ(legend.GetLevel(5).m_Range.maximum, 20.0f);
    EXPECT_TRUE(legend.GetMappingChanged());
}

TEST(ColorLegend, TextureSizes)
{
    struct Case
    {
        int requested, colours, width;
    };
    // The width is the smallest power of two that holds the colours, up to 1024. A request of 854
    // is still taken as it is, while 855 and larger ones drop to 819 colours, so the count does
    // not grow steadily with the request.
    const Case cases[] = {{24, 24, 32},           {1, 1, 1},        {100, 100, 128},
                          {854, 854, 1024},       {855, 819, 1024}, {2000, 819, 1024},
                          {2147483647, 819, 1024}};
    for (const Case& c : cases)
    {
        BKColorLegend legend;
        legend.SetNumInterpolatedContourLevels(c.requested);
        // A new colour count reaches the strip when the colours are rebuilt.
        ASSERT_TRUE(legend.UpdateColors());
        EXPECT_EQ(legend.GetTextureColorCount(), c.colours) << c.requested;
        EXPECT_EQ(legend.GetTextureImage()->GetWidth(), c.width) << c.requested;
        // The integer division rounds down: 819 colours in 1024 columns leave 205, so the strip
        // starts at column 102. With one column there is no margin, and s stays at its lower limit
        // of 0.01.
        const int first = (c.width - c.colours) / 2;
        float s, t;
        legend.GetTextureCoordinateByIndex(3, s, t);
        EXPECT_NEAR(s, c.width == 1 ? 0.01f : std::max(0.01f, float(first) / c.width), 1e-6f);
    }
}

TEST(ColorLegend, LevelsMode)
{
    BKColorLegend legend;
    ASSERT_TRUE(legend.SetLegendMode(BK_CL_MODE_LEVELS));
    ASSERT_TRUE(legend.UpdateColors());
    ASSERT_EQ(legend.GetNumLevels(), 10);
    // The ten colours scheme 0 gives to ten levels, from the lowest to the highest. Each level is
    // flat, so its bottom and top colours are equal.
    const BKRGBColor row10[10] = {{0, 0, 255},   {0, 100, 255}, {0, 160, 255}, {0, 210, 255},
                                  {0, 255, 255}, {0, 255, 0},   {255, 255, 0}, {255, 200, 0},
                                  {255, 120, 0}, {255, 0, 0}};
    for (int i = 0; i < 10; ++i)
    {
        const BKColorLegendLevel& level = legend.GetLevel(i);
        EXPECT_NEAR(level.m_Range.minimum, 0.1f * i, 1e-6f) << i;
        EXPECT_NEAR(level.m_Range.maximum, 0.1f * (i + 1), 1e-6f) << i;
        EXPECT_EQ(level.m_cBottomColor, row10[i]) << i;
        EXPECT_EQ(level.m_cTopColor, row10[i]) << i;
        EXPECT_FALSE(level.m_bColorSpecified);
    }
    // Scalar levels mode uses 819 colours of a 1024 strip; the table holds flat levels.
    EXPECT_EQ(legend.GetTextureColorCount(), 819);
    legend.SetTexturedFringes(false);
    // The value 0.35 falls in the level from 0.3 to 0.4, which is row 3. The table is used here
    // because its 20000 entries follow the level edges much more finely than the strip's 819
    // colours.
    EXPECT_EQ(legend.GetColorByIndex(legend.GetColorIndex(0.35f)), row10[3]);
    EXPECT_EQ(legend.GetColorByIndex(legend.GetColorIndex(0.95f)), row10[9]);

    // A colour-specified level keeps its colour over a scheme change; others follow.
    legend.GetLevel(2).SetColor(BKRGBColor(1, 2, 3), 255);
    ASSERT_TRUE(legend.SetColorScheme(2, true));
    EXPECT_EQ(legend.GetLevel(2).m_cTopColor, BKRGBColor(1, 2, 3));
    EXPECT_EQ(legend.GetLevel(9).m_cTopColor, BKRGBColor(255, 255, 255));
    EXPECT_EQ(legend.GetBelowColor(), BKRGBColor(0, 0, 0));
    // An unknown scheme is refused and leaves the current one in place.
    EXPECT_FALSE(legend.SetColorScheme(15, true));
    EXPECT_EQ(legend.GetColorScheme(), 2);

    // Reversing swaps the above and below colours and runs the colours backwards.
    ASSERT_TRUE(legend.UpdateLevelColors(true, false));
    EXPECT_EQ(legend.GetLevel(0).m_cTopColor, BKRGBColor(255, 255, 255));
    EXPECT_EQ(legend.GetBelowColor(), BKRGBColor(255, 255, 255));
    EXPECT_EQ(legend.GetAboveColor(), BKRGBColor(0, 0, 0));

    // Fourteen levels of scheme 0 take the scheme function at i / 13.
    BKColorLegend many;
    many.SetLegendMode(BK_CL_MODE_LEVELS);
    ASSERT_TRUE(many.SetNumLevels(14, true));
    // The last level gets 13 / 13 = 1, the very end of the scheme, so it is pure red.
    EXPECT_EQ(many.GetLevel(13).m_cTopColor, kRed);
    BKRGBColor expected;
    many.GetSchemeColor(1.0f / 13.0f, expected, nullptr);
    EXPECT_EQ(many.GetLevel(1).m_cTopColor, expected);
}

TEST(ColorLegend, AlphaSchemeMakesAnRGBAStrip)
{
    BKColorLegend legend;
    ASSERT_TRUE(legend.SetColorScheme(14, true));
    EXPECT_TRUE(legend.HasTransparentColors());
    ASSERT_TRUE(legend.UpdateColors());
    const BKRGBImage* image = legend.GetTextureImage();
    ASSERT_EQ(image->GetBytesPerPixel(), 4);
    // Transparency belongs to the colour strip: the first strip colour and the column below it are
    // fully transparent, while the pixel checked in row 5 stays opaque.
    EXPECT_EQ(image->GetAlpha(0, 0), 0);
    EXPECT_EQ(image->GetAlpha(4, 0), 0);
    // The last column samples one float-accumulated step short of the maximum.
    EXPECT_GE(image->GetAlpha(27, 0), 254);
    EXPECT_EQ(image->GetAlpha(10, 5), 255);
    const int count = legend.GetTextureChangeCount();
    ASSERT_TRUE(legend.SetColorScheme(0, true));
    ASSERT_TRUE(legend.UpdateColors());
    // Going back to a scheme without alpha changes the pixel size from 4 bytes to 3, and the
    // change count must grow with it.
    EXPECT_EQ(legend.GetTextureImage()->GetBytesPerPixel(), 3);
    EXPECT_GT(legend.GetTextureChangeCount(), count);
}

TEST(ColorLegend, LogarithmicModeBoundsTheRangeBeforeTheTables)
{
    // Switching on without redistributing keeps the levels, but the tables are still built
    // from a range whose lower end is positive: the top of the table is the top colour.
    BKColorLegend legend;
    ASSERT_TRUE(legend.SetRange(BKFloatRange(0.0f, 100.0f), true));
    ASSERT_TRUE(legend.SetLogarithmicMode(true, false));
    EXPECT_EQ(legend.GetRange(), BKFloatRange(1e-30f, 100.0f));
    // The range 1e-30 to 100 spans 32 decades over 24 columns, about 1.3 decades per column.
    // Columns 4 to 9 therefore stay below 1e-21, while the lowest level, left where it was,
    // reaches up to 12.5.
    ASSERT_TRUE(legend.UpdateColors());
    legend.SetTexturedFringes(false);
    EXPECT_EQ(legend.GetColorByIndex(20002), kRed);
    // The strip's first decades lie deep inside the lowest level, column by column.
    for (int x = 4; x < 10; ++x)
        EXPECT_EQ(TexturePixel(legend, x), kBlue) << x;
    // The first entry, one near the middle and the last are checked, because a logarithm of zero
    // would turn the coordinates into infinity or NaN.
    for (uint16_t index : {uint16_t(3), uint16_t(10000), uint16_t(20002)})
        EXPECT_TRUE(std::isfinite(legend.GetTextureSByIndex(index)));
    EXPECT_EQ(legend.GetColorIndex(100.0f), 20002);
    EXPECT_EQ(legend.GetColorIndex(1e-30f), 3);

    // With redistribution the levels span equal decades.
    BKColorLegend decades;
    decades.SetLegendMode(BK_CL_MODE_LEVELS);
    decades.SetNumLevels(3, true);
    decades.SetRange(BKFloatRange(1.0f, 1000.0f), true);
    ASSERT_TRUE(decades.SetLogarithmicMode(true, true));
    // Repeating the same mode reports no change.
    EXPECT_FALSE(decades.SetLogarithmicMode(true, true));
    // Three levels over 1 to 1000 take one decade each, so their edges are 10 and 100 and not the
    // thirds of a linear range.
    EXPECT_NEAR(decades.GetLevel(0).m_Range.maximum, 10.0f, 1e-4f);
    EXPECT_NEAR(decades.GetLevel(1).m_Range.maximum, 100.0f, 1e-3f);
}

TEST(ColorLegend, PartLegendLevels)
{
    BKColorLegend legend;
    legend.SetLegendType(BK_CL_TYPE_PARTS);
    legend.SetLegendMode(BK_CL_MODE_LEVELS);
    ASSERT_TRUE(legend.SetNumLevels(3, true));
    for (int i = 0; i < 3; ++i)
        legend.GetLevel(i).m_iLevelID = 10 + i;
    ASSERT_TRUE(legend.UpdateColors());
    // A part legend has one table entry per level instead of 20000, so a level's colour index is
    // its position plus 3. Level ID 12 is at position 2 and gives 5; an unknown ID or position -1
    // gives 0, the undefined index.
    EXPECT_EQ(legend.GetNumLevelColors(), 3);
    // Textured or not, a part legend's colours come from its table: it keeps no strip.
    ASSERT_TRUE(legend.GetTexturedFringes());
    EXPECT_EQ(legend.GetColorByIndex(3), kBlue);
    EXPECT_EQ(legend.GetColorByIndex(4), BKRGBColor(0, 255, 0));
    EXPECT_EQ(legend.GetColorByIndex(5), kRed);
    EXPECT_EQ(legend.GetColorIndexOfLevelId(12), 5);
    EXPECT_EQ(legend.GetColorIndexOfLevelId(99), 0);
    EXPECT_EQ(BKColorLegend::LevelIndexToColorIndex(-1), 0);
    BKIntArray ids;
    ASSERT_TRUE(legend.GetLevelIds(ids));
    ASSERT_EQ(ids.GetCount(), 3);
    EXPECT_EQ(ids[2], 12);
    EXPECT_FALSE(legend.ShouldDrawAboveBelow());
    int position = -1;
    // Three levels over 0 to 1 meet at 1/3 and 2/3, so 0.5 is in the level at position 1. Both
    // output pointers may be null.
    EXPECT_TRUE(legend.FindLevel(0.5f, nullptr, &position));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(legend.FindLevel(2.0f, nullptr, nullptr));

    // Freed tables make the legend undrawable until rebuilt.
    legend.FreeColorTables();
    EXPECT_TRUE(legend.LacksColorTables());
    EXPECT_FALSE(legend.IsReady());
    // Index 4 was green above. Without tables it reads as the undefined grey instead of reaching
    // into freed memory.
    EXPECT_EQ(legend.GetColorByIndex(4), BKRGBColor(150, 150, 150));
}

TEST(ColorLegend, StopsOutsideTheRangeAreRefused)
{
    BKColorLegend legend;
    EXPECT_FALSE(legend.AddColorStop(1.5f, kRed, 255));
    ASSERT_TRUE(legend.AddColorStop(0.25f, BKRGBColor(9, 9, 9), 255));
    ASSERT_EQ(legend.GetNumLevels(), 7);
    // The stop splits the level that holds it: a level that started at 0.125 now ends at 0.25, and
    // the next one starts with the stop's colour. That makes seven levels out of six.
    EXPECT_EQ(legend.GetLevel(1).m_Range, BKFloatRange(0.125f, 0.25f));
    EXPECT_EQ(legend.GetLevel(2).m_cBottomColor, BKRGBColor(9, 9, 9));
}

TEST(ColorLegend, LegendGroupRoundTrip)
{
    BKColorLegend legend;
    legend.SetResultID(BKIntPair(7, 1));
    BKPropertyGroupAPI group;
    ASSERT_TRUE(legend.GetPropertyGroup(group, 3));
    EXPECT_EQ(group.GetClassType(), BK_CT_COLOR_LEGEND_SETTINGS);
    // The context holds the number passed in, the legend type and the two parts of the result ID,
    // in this order.
    EXPECT_EQ(group.GetContext(0), 3);
    EXPECT_EQ(group.GetContext(1), 0);
    EXPECT_EQ(group.GetContext(2), 7);
    EXPECT_EQ(group.GetContext(3), 1);
    // The order is not sorted: 9032 comes between 9019 and 9020, and 9034 before 9033. The test
    // fixes both the set of IDs and their sequence.
    const std::vector<int> order = {9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009,
                                    9010, 9011, 9012, 9013, 9016, 9017, 9018, 9019, 9032,
                                    9020, 9021, 9022, 9023, 9024, 9025, 9026, 9027, 9028,
                                    9029, 9030, 9031, 9034, 9033, 9035};
    ASSERT_EQ(group.GetNumProperties(), static_cast<int>(order.size()));
    for (int i = 0; i < group.GetNumProperties(); ++i)
        EXPECT_EQ(group.GetProperty(i)->GetID(), order[i]);

    BKColorLegend copy;
    // The exported group already holds these two properties. Adding them again must replace the
    // values, as the copy then reads scheme 4 and maximum 50.
    group.AddPropertyInt(BK_PI_CL_LEGEND_COLORING, 4, true);
    group.AddPropertyFloat(BK_PF_CL_RANGE_MAX, 50.0f, true);
    ASSERT_TRUE(copy.ApplyPropertyGroup(group));
    EXPECT_EQ(copy.GetColorScheme(), 4);
    EXPECT_EQ(copy.GetRange(), BKFloatRange(0.0f, 50.0f));
    EXPECT_EQ(copy.GetLegendMode(), BK_CL_MODE_INTERPOLATED);
    // Applying the group moves the levels along with the range, so the last one ends at the new
    // maximum.
    EXPECT_EQ(copy.GetLevel(copy.GetNumLevels() - 1).m_Range.maximum, 50.0f);

    BKPropertyGroup parent(1, 0);
    ASSERT_TRUE(legend.GetPropertyGroups(parent, 3));
    // The legend's own group comes first, followed by one group per level.
    EXPECT_EQ(parent.GetNumChildGroups(), 1 + legend.GetNumLevels());
    EXPECT_EQ(parent.GetChildGroup(1)->GetClassType(), BK_CT_COLOR_LEGEND_LEVEL);
}

TEST(ColorLegend, GroupWithoutModeSwitchesToLevels)
{
    BKColorLegend legend;
    BKPropertyGroup group(0, BK_CT_COLOR_LEGEND_SETTINGS);
    // The group names no legend mode, and applying it must take the legend out of the interpolated
    // mode it starts in.
    group.AddPropertyInt(BK_PI_CL_NUM_LEVELS, 4, false);
    group.AddPropertyInt(BK_PI_CL_BELOW_ALPHA, 300, false);
    ASSERT_TRUE(legend.ApplyPropertyGroup(group));
    EXPECT_EQ(legend.GetLegendMode(), BK_CL_MODE_LEVELS);
    EXPECT_EQ(legend.GetNumLevels(), 4);
    // An alpha of 300 is clamped to 255. Cutting it down to a byte would give 44 instead.
    EXPECT_EQ(legend.GetBelowAlpha(), 255);
}

TEST(ColorLegend, BadCountsFromFilesAreClamped)
{
    struct Case
    {
        int levels, textureColours, drawnLevels;
        int expectLevels, expectTextureColours, expectDrawnLevels;
    };
    // Negative level counts become 0, but the strip colours and drawn levels keep at least 1. The
    // smallest int is written as a difference because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {-5, 0, 0, 0, 1, 1},
        {-2147483647 - 1, -40, -3, 0, 1, 1},
        {2147483647, 5, 2, BK_CL_MAX_NUM_LEVELS, 5, 2},
    };
    for (const Case& c : cases)
    {
        BKColorLegend legend;
        BKPropertyGroup group(0, BK_CT_COLOR_LEGEND_SETTINGS);
        group.AddPropertyInt(BK_PI_CL_NUM_LEVELS, c.levels, false);
        group.AddPropertyInt(BK_PI_CL_NUM_INTERP_CONT_LEVELS, c.textureColours, false);
        group.AddPropertyInt(BK_PI_CL_MAX_NUM_DRAW_LEVELS, c.drawnLevels, false);
        group.AddPropertyInt(BK_PI_CL_MAX_NUM_TICKMARKS, -1, false);
        ASSERT_TRUE(legend.ApplyPropertyGroup(group));
        EXPECT_EQ(legend.GetNumLevels(), c.expectLevels);
        EXPECT_EQ(legend.GetNumInterpolatedContourLevels(), c.expectTextureColours);
        EXPECT_EQ(legend.GetMaxNumDrawLevels(), c.expectDrawnLevels);
        // A tick mark count of -1 leaves the legend with 10.
        EXPECT_EQ(legend.GetMaxNumTickMarks(), 10);
        // Rebuilding must also succeed with no levels at all, as in the first two cases.
        EXPECT_TRUE(legend.UpdateColors());
        EXPECT_LE(legend.GetTextureColorCount(), 819);

        // The same counts in interpolated mode: the strip still has at least one colour.
        BKColorLegend interpolated;
        interpolated.SetNumInterpolatedContourLevels(c.textureColours);
        ASSERT_TRUE(interpolated.UpdateColors());
        EXPECT_GE(interpolated.GetTextureColorCount(), 1);
        EXPECT_TRUE(interpolated.IsReady());
    }
}

// The group says that the colour is not specified but also brings a colour, and the level must end
// up marked as specified. Properties missing from the group keep their values: the bottom colour
// stays white and the range minimum stays 0.
TEST(ColorLegend, LevelGroupLeavesTheLevelColourSpecified)
{
    BKColorLegendLevel level;
    level.m_iLevelID = 4;
    BKPropertyGroupAPI exported;
    ASSERT_TRUE(level.GetPropertyGroup(exported, 1, 2, BKIntPair(3, 0), 5));
    EXPECT_EQ(exported.GetContext(4), 5);
    ASSERT_EQ(exported.GetNumProperties(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(exported.GetProperty(i)->GetID(), 9501 + i);

    BKPropertyGroup group(0, BK_CT_COLOR_LEGEND_LEVEL);
    group.AddPropertyBool(BK_PB_LL_COLOR_SPECIFIED, false, false);
    group.AddPropertyColor(BK_PC_LL_TOP_COLOR, BKRGBColor(1, 2, 3), false);
    group.AddPropertyFloat(BK_PF_LL_RANGE_MAX, 7.0f, false);
    group.AddPropertyInt(BK_PI_LL_BOTTOM_ALPHA, 20, false);
    ASSERT_TRUE(level.ApplyPropertyGroup(group));
    EXPECT_TRUE(level.m_bColorSpecified);
    EXPECT_EQ(level.m_cTopColor, BKRGBColor(1, 2, 3));
    EXPECT_EQ(level.m_cBottomColor, BKRGBColor(255, 255, 255));
    EXPECT_EQ(level.m_Range, BKFloatRange(0.0f, 7.0f));
    EXPECT_EQ(level.m_ucBottomAlpha, 20);
}

TEST(ColorLegend, LevelSizes)
{
    BKColorLegend legend;
    legend.SetLegendType(BK_CL_TYPE_SETS);
    legend.SetLegendMode(BK_CL_MODE_LEVELS);
    ASSERT_TRUE(legend.SetNumLevels(4, true));
    legend.GetLevel(0).m_fSize = 2.0f;
    legend.GetLevel(1).m_fSize = 1.0f;
    legend.GetLevel(3).m_Range = BKFloatRange(5.0f, 5.0f);
    // A size set on the level wins, as with 2.0 here. Level 2 has none and takes the width of its
    // range, a quarter of 0 to 1. Level 3 has a range without width and counts as 1, so the total
    // is 2 + 1 + 0.25 + 1 = 4.25.
    EXPECT_FLOAT_EQ(legend.GetLevelSize(0), 2.0f);
    EXPECT_FLOAT_EQ(legend.GetLevelSize(2), 0.25f);
    EXPECT_FLOAT_EQ(legend.GetLevelSize(3), 1.0f);
    EXPECT_FLOAT_EQ(legend.GetTotalLevelSize(false), 4.25f);
    // At least one level is drawn, so 0 becomes 1, and the drawn total is then the size of level 0
    // alone.
    legend.SetMaxNumDrawLevels(0);
    EXPECT_EQ(legend.GetMaxNumDrawLevels(), 1);
    EXPECT_FLOAT_EQ(legend.GetTotalLevelSize(true), 2.0f);
}
