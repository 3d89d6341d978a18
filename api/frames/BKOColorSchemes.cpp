/*
 * Answers colour questions about the numbered schemes from constant tables and short formulas,
 * keeping no state between calls. BKGetSchemeColor clamps the position, then evaluates a piecewise
 * formula or interpolates one of three tables through FromTable. BKGetSchemeStops describes the
 * same schemes as colours at values between min and max, reusing those tables. The preset rows
 * serve legends with a fixed number of levels and cover just the two rainbow schemes. A change to
 * a scheme therefore has to be made in the formula, the stops and the above and below colours
 * together.
 */
#include "BKOColorSchemes.h"

#include <cmath>

namespace
{
// The three tables hold evenly spaced colours: entry i stands at i / (count - 1), so the 11
// entries here sit at every tenth of the strip. The counts are repeated as literals where the
// tables are used and must change with them.
constexpr BKRGBColor kTableA[11] = {{0, 0, 0},       {16, 80, 79},    {27, 159, 155}, {96, 213, 87},
                                    {170, 234, 37},  {240, 215, 16},  {255, 167, 0},  {255, 64, 17},
                                    {252, 137, 125}, {255, 200, 200}, {255, 255, 255}};
constexpr BKRGBColor kTableB[12] = {{0, 0, 0},     {18, 0, 130},  {95, 0, 142},   {159, 0, 146},
                                    {193, 6, 135}, {225, 48, 65}, {240, 86, 0},   {240, 126, 0},
                                    {255, 166, 0}, {255, 205, 0}, {255, 237, 94}, {255, 255, 255}};
constexpr BKRGBColor kTableC[4] = {{0, 0, 0}, {218, 20, 5}, {210, 210, 30}, {218, 218, 218}};

constexpr BKRGBColor B{0, 0, 255};
constexpr BKRGBColor R{255, 0, 0};
constexpr BKRGBColor G{0, 255, 0};
constexpr BKRGBColor C{0, 255, 255};
constexpr BKRGBColor Y{255, 255, 0};

// Rows of the fixed level colours of scheme 0, for 1 to 13 levels, lowest level first.
constexpr BKRGBColor kPreset1[] = {B};
constexpr BKRGBColor kPreset2[] = {B, R};
constexpr BKRGBColor kPreset3[] = {B, G, R};
constexpr BKRGBColor kPreset4[] = {B, C, Y, R};
constexpr BKRGBColor kPreset5[] = {B, C, G, Y, R};
constexpr BKRGBColor kPreset6[] = {B, {0, 185, 255}, C, G, {255, 186, 0}, R};
constexpr BKRGBColor kPreset7[] = {B, {0, 185, 255}, C, G, Y, {255, 186, 0}, R};
constexpr BKRGBColor kPreset8[] = {B, {0, 120, 255}, {0, 200, 255}, C, G, Y, {255, 185, 0}, R};
constexpr BKRGBColor kPreset9[] = {B, {0, 120, 255}, {0, 200, 255}, C, G,
                                   Y, {255, 200, 0}, {255, 120, 0}, R};
constexpr BKRGBColor kPreset10[] = {
    B, {0, 100, 255}, {0, 160, 255}, {0, 210, 255}, C, G, Y, {255, 200, 0}, {255, 120, 0}, R};
constexpr BKRGBColor kPreset11[] = {B, {0, 100, 255}, {0, 160, 255}, {0, 210, 255}, C, G,
                                    Y, {255, 210, 0}, {255, 160, 0}, {255, 100, 0}, R};
constexpr BKRGBColor kPreset12[] = {B,
                                    {0, 90, 255},
                                    {0, 140, 255},
                                    {0, 180, 255},
                                    {0, 220, 255},
                                    C,
                                    G,
                                    Y,
                                    {255, 210, 0},
                                    {255, 160, 0},
                                    {255, 100, 0},
                                    R};
constexpr BKRGBColor kPreset13[] = {
    B, {0, 90, 255},  {0, 140, 255}, {0, 180, 255}, {0, 220, 255}, C, G,
    Y, {255, 220, 0}, {255, 180, 0}, {255, 140, 0}, {255, 90, 0},  R};
// Row n - 1 must hold exactly n colours, since BKGetPresetLevelColor checks its index against n
// and not against the row's real length.
constexpr const BKRGBColor* kPresetRows[13] = {kPreset1,  kPreset2,  kPreset3, kPreset4, kPreset5,
                                               kPreset6,  kPreset7,  kPreset8, kPreset9, kPreset10,
                                               kPreset11, kPreset12, kPreset13};

// Cuts the fraction off instead of rounding, so 191.25 and 191.9 both give 191. The negated test
// also sends NaN to 0, which keeps the cast within the range of a byte.
uint8_t Trunc(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint8_t>(v);
}

// 255 (1 - (1 - c/d)^2) and 255 (1 - (c/d)^2) on the segment from a to b, in the operation
// order the colours were defined with, so that segment ends hit their bytes.
uint8_t RisingQuadratic(float t, float a, float b)
{
    // Climbs fast at first and flattens towards b. Halfway, with c = d / 2, the product is 0.5 *
    // -1.5 * -255 = 191.25, which gives 191.
    const float c = t - a;
    const float d = b - a;
    return Trunc(1.0f / (d * d) * c * (c - 2.0f * d) * -255.0f);
}
uint8_t FallingQuadratic(float t, float a, float b)
{
    // The mirror image of the rising curve: it leaves a slowly and drops steeply towards b.
    // Halfway it gives (0.25 - 1) * -255 = 191.25, so 191 again.
    const float c = t - a;
    const float d = b - a;
    return Trunc((c * c - d * d) * (1.0f / (d * d)) * -255.0f);
}

// Interpolates linearly between the two table entries around t, which the caller has already
// clamped to 0..1. With the 4 entries of kTableC and t = 0.5, x is 1.5, so entries 1 and 2 are
// mixed half and half: {218, 20, 5} and {210, 210, 30} give {214, 115, 17}.
BKRGBColor FromTable(const BKRGBColor* table, int count, float t)
{
    const float x = static_cast<float>(count - 1) * t;
    int i = static_cast<int>(std::floor(x));
    if (i > count - 1)
        i = count - 1;
    // At t = 1 the last entry is its own neighbour, which avoids reading one past the end of the
    // table.
    const int j = i == count - 1 ? i : i + 1;
    const float f = x - static_cast<float>(i);
    // hi - lo is computed as int, so a falling channel gives a negative difference instead of
    // wrapping round.
    auto channel = [f](uint8_t lo, uint8_t hi)
    { return Trunc(static_cast<float>(lo) + static_cast<float>(hi - lo) * f); };
    return BKRGBColor(channel(table[i].r, table[j].r), channel(table[i].g, table[j].g),
                      channel(table[i].b, table[j].b));
}
} // namespace

bool BKGetSchemeColor(int scheme, float t, BKRGBColor& color, uint8_t* alpha)
{
    if (scheme < 0 || scheme >= BK_NUM_COLOR_SCHEMES)
        return false;
    if (alpha)
        *alpha = 255;
    // Written as a negated comparison so that NaN becomes 0 as well; it would pass unchanged
    // through a plain t < 0 test.
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    // Both ramps are truncated separately, so they need not add up to 255: t = 0.5 gives 127 for
    // each.
    const uint8_t up = Trunc(255.0f * t);
    const uint8_t down = Trunc(255.0f * (1.0f - t));
    switch (scheme)
    {
    case 0:
    case 1:
    {
        // Scheme 1 runs the rainbow of scheme 0 from red to blue.
        BKRGBColor c;
        if (t < 0.35f)
            c = BKRGBColor(0, RisingQuadratic(t, 0.0f, 0.35f), 255);
        else if (t < 0.5f)
            c = BKRGBColor(0, 255, Trunc(255.0f * (1.0f - (t - 0.35f) / (0.5f - 0.35f))));
        else if (t < 0.65f)
            c = BKRGBColor(Trunc(255.0f * (t - 0.5f) / (0.65f - 0.5f)), 255, 0);
        else
            c = BKRGBColor(255, FallingQuadratic(t, 0.65f, 1.0f), 0);
        // Swapping red and blue reverses the run because the segments lie symmetrically around
        // 0.5. At t = 0.35 scheme 0 is cyan, and the swap makes it yellow.
        color = scheme == 0 ? c : BKRGBColor(c.b, c.g, c.r);
        break;
    }
    case 2:
        color = BKRGBColor(up, up, up);
        break;
    case 3:
        color = BKRGBColor(down, down, down);
        break;
    case 4:
        color = BKRGBColor(up, 0, down);
        break;
    case 5:
        color = BKRGBColor(down, 0, up);
        break;
    case 6:
        color = BKRGBColor(0, up, down);
        break;
    case 7:
        color = BKRGBColor(255, down, 0);
        break;
    case 8:
        if (t < 0.25f)
            color = BKRGBColor(0, Trunc(255.0f * (1.0f - 4.0f * t)), 255);
        else if (t < 0.5f)
        {
            // u restarts at 0 for this quarter of the strip, fading blue into red: t = 0.375 gives
            // u = 0.5 and the colour (127, 0, 127).
            const float u = 4.0f * (t - 0.25f);
            color = BKRGBColor(Trunc(255.0f * u), 0, Trunc(255.0f * (1.0f - u)));
        }
        else if (t < 0.75f)
            color = BKRGBColor(255, Trunc(255.0f * 4.0f * (t - 0.5f)), 0);
        else
            color = BKRGBColor(255, 255, Trunc(255.0f * 4.0f * (t - 0.75f)));
        break;
    case 9:
        if (t < 0.5f)
            color = BKRGBColor(Trunc(255.0f * 2.0f * t), 255, 0);
        else
            color = BKRGBColor(255, Trunc(255.0f * (1.0f - 2.0f * (t - 0.5f))), 0);
        break;
    case 10:
        color = BKRGBColor(255, up, 0);
        break;
    case 11:
        color = FromTable(kTableA, 11, t);
        break;
    case 12:
        color = FromTable(kTableB, 12, t);
        break;
    case 13:
        color = FromTable(kTableC, 4, t);
        break;
    default:
        // After the range check only scheme 14 arrives here. It stays white along the whole strip
        // and varies in alpha alone.
        color = BKRGBColor(255, 255, 255);
        if (alpha)
            *alpha = up;
        break;
    }
    return true;
}

bool BKGetSchemeAboveBelowColors(int scheme, BKRGBColor& above, BKRGBColor& below)
{
    constexpr BKRGBColor W{255, 255, 255};
    constexpr BKRGBColor K{0, 0, 0};
    // Both arrays are indexed by scheme number. Each pair repeats the colours the scheme has at t
    // = 1 (above) and at t = 0 (below), so values outside the range continue the strip's ends.
    static constexpr BKRGBColor kAbove[BK_NUM_COLOR_SCHEMES] = {
        R, B, W, K, R, B, G, R, W, R, Y, W, W, {218, 218, 218}, W};
    static constexpr BKRGBColor kBelow[BK_NUM_COLOR_SCHEMES] = {B, R, K, W, B, R, B, Y,
                                                                C, G, R, K, K, K, W};
    if (scheme < 0 || scheme >= BK_NUM_COLOR_SCHEMES)
        return false;
    above = kAbove[scheme];
    below = kBelow[scheme];
    return true;
}

bool BKGetSchemeAboveBelowAlpha(int scheme, uint8_t& above, uint8_t& below)
{
    if (scheme < 0 || scheme >= BK_NUM_COLOR_SCHEMES)
        return false;
    above = 255;
    // Scheme 14 starts fully transparent, so values below its range are transparent too.
    below = scheme == 14 ? 0 : 255;
    return true;
}

bool BKGetPresetLevelColor(int scheme, int i, int n, BKRGBColor& color)
{
    if ((scheme != 0 && scheme != 1) || n < 1 || n > 13 || i < 0 || i >= n)
        return false;
    // Scheme 1 reads the row from its end: with n = 5, its level 0 is entry 4, red, and its level
    // 4 is entry 0, blue.
    color = kPresetRows[n - 1][scheme == 0 ? i : n - 1 - i];
    return true;
}

// The caller's array must have room for BK_MAX_COLOR_STOPS entries, a number the 12 colours of
// kTableB fill exactly. The stops ascend in value when min is less than max.
int BKGetSchemeStops(int scheme, float min, float max, BKColorStop* stops)
{
    const float range = max - min;
    int count = 0;
    auto add = [&](float value, BKRGBColor color, uint8_t alpha = 255) {
        stops[count++] = BKColorStop{value, color, alpha};
    };
    auto fromTable = [&](const BKRGBColor* table, int n)
    {
        // Spreads the table evenly over the range, with its first colour at min and its last at
        // max. Four entries over 0..30 land at about 0, 10, 20 and 30. n must be at least 2, or
        // the division has a zero divisor.
        for (int i = 0; i < n; ++i)
            add(min + range * (static_cast<float>(i) / static_cast<float>(n - 1)), table[i]);
    };
    // Percent positions of the two rainbows.
    auto percent = [&](float p) { return min + range / 100.0f * p; };
    switch (scheme)
    {
    case 1:
        add(min, R);
        add(percent(12.5f), {255, 128, 0});
        add(percent(35.0f), Y);
        add(percent(50.0f), G);
        add(percent(65.0f), C);
        add(percent(87.5f), {0, 128, 255});
        add(percent(100.0f), B);
        break;
    case 2:
        add(min, {0, 0, 0});
        add(max, {255, 255, 255});
        break;
    case 3:
        add(min, {255, 255, 255});
        add(max, {0, 0, 0});
        break;
    case 4:
        add(min, B);
        add(max, R);
        break;
    case 5:
        add(min, R);
        add(max, B);
        break;
    case 6:
        add(min, B);
        add(max, G);
        break;
    case 7:
        add(min, Y);
        add(max, R);
        break;
    case 8:
        add(min, C);
        add(min + range * 0.25f, B);
        add(min + range * 0.25f * 2.0f, R);
        add(min + range * 0.25f * 3.0f, Y);
        add(max, {255, 255, 255});
        break;
    case 9:
        add(min, G);
        add(min + range * 0.5f, Y);
        add(max, R);
        break;
    case 10:
        add(min, R);
        add(max, Y);
        break;
    case 11:
        fromTable(kTableA, 11);
        break;
    case 12:
        fromTable(kTableB, 12);
        break;
    case 13:
        fromTable(kTableC, 4);
        break;
    case 14:
        add(min, {255, 255, 255}, 0);
        add(max, {255, 255, 255}, 255);
        break;
    // Scheme 0 lands here together with every number outside the known schemes, so this function
    // always returns at least two stops.
    default:
        add(min, B);
        add(percent(12.5f), {0, 128, 255});
        add(percent(35.0f), C);
        add(percent(50.0f), G);
        add(percent(65.0f), Y);
        add(percent(87.5f), {255, 128, 0});
        add(percent(100.0f), R);
        break;
    }
    return count;
}
