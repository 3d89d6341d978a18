// The polygon font's static glyph table and the font's metrics and measuring, without GL.
#include "BKOPolygonFont.h"
#include "BKOPolygonFontTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Range
{
    float min, max;
};

// A count is in triangles: each has three vertices of three floats, so count * 3 vertices are
// visited and axis 0, 1 or 2 picks x, y or z.
Range VertexRange(const float* v, int count, int axis)
{
    // The range starts inverted so that the first vertex replaces both ends. A count of zero would
    // return it still inverted.
    Range r{1e30f, -1e30f};
    for (int i = 0; i < count * 3; ++i)
    {
        r.min = std::min(r.min, v[3 * i + axis]);
        r.max = std::max(r.max, v[3 * i + axis]);
    }
    return r;
}
} // namespace

TEST(PolygonFontTest, EveryGlyphIsFlatClockwiseAndStartsAtZero)
{
    int first = 0, last = 0;
    BKGetPolygonFontCharRange(first, last);
    EXPECT_EQ(first, 33);
    EXPECT_EQ(last, 126);
    // Running offset, in floats, of where the next glyph must begin in the shared array.
    int expectedFloat = 0;
    for (int c = first; c <= last; ++c)
    {
        SCOPED_TRACE(static_cast<char>(c));
        int count = 0;
        const float* v = nullptr;
        float x[2], y[2], z[2];
        ASSERT_TRUE(BKGetPolygonFontGlyph(c, &count, &v, x, y, z));
        ASSERT_GE(count, 2);
        // The glyphs follow each other in the shared vertex array, which ends with the last.
        EXPECT_EQ(v, g_afBKPolygonFontVertices + expectedFloat);
        // Three vertices of three floats make 9 per triangle, so a glyph of two triangles moves
        // the offset by 18.
        expectedFloat += count * 9;
        const Range rx = VertexRange(v, count, 0), ry = VertexRange(v, count, 1),
                    rz = VertexRange(v, count, 2);
        // With the left edge at exactly zero, the right edge is the glyph's width, which the text
        // width test below relies on.
        EXPECT_EQ(rx.min, 0.0f);
        EXPECT_EQ(x[0], rx.min);
        EXPECT_EQ(x[1], rx.max);
        EXPECT_EQ(y[0], ry.min);
        EXPECT_EQ(y[1], ry.max);
        EXPECT_EQ(rz.min, 0.0f);
        EXPECT_EQ(rz.max, 0.0f);
        EXPECT_EQ(z[0], 0.0f);
        EXPECT_EQ(z[1], 0.0f);
        for (int t = 0; t < count; ++t)
        {
            const float* a = v + 9 * t;
            // Twice the signed area, from the cross product of two edges. The corners (0,0),
            // (0,1), (1,0) give 0 * 0 - 1 * 1 = -1, which is clockwise. A degenerate triangle
            // gives 0 and fails too.
            const float area = (a[3] - a[0]) * (a[7] - a[1]) - (a[6] - a[0]) * (a[4] - a[1]);
            ASSERT_LT(area, 0.0f) << "triangle " << t << " is not clockwise seen from +z";
        }
    }
    EXPECT_EQ(expectedFloat, g_iBKPolygonFontNumFloats);
    // Values on both sides of 33 to 126, the space among them. The -7 markers show that a refused
    // character leaves the outputs untouched.
    for (int c : {0, 10, 32, 127, 255, -1})
    {
        int count = -7;
        const float* v = nullptr;
        float x[2] = {-7, -7};
        EXPECT_FALSE(BKGetPolygonFontGlyph(c, &count, &v, x, nullptr, nullptr)) << c;
        EXPECT_EQ(count, -7);
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(x[0], -7);
    }
    // Each output pointer may be null; the result still tells whether the glyph exists.
    EXPECT_TRUE(BKGetPolygonFontGlyph('A', nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(PolygonFontTest, GlyphsHaveTheFontsBoxesAndZones)
{
    struct Case
    {
        char c;
        float x1, y0, y1;
    };
    const Case cases[] = {
        {'!', 0.108887f, 0, 0.715820f},          {'-', 0.270020f, 0.214844f, 0.303223f},
        {'.', 0.100098f, 0, 0.100098f},          {'0', 0.466797f, -0.012207f, 0.718750f},
        {'@', 0.924805f, -0.210449f, 0.729004f}, {'I', 0.094727f, 0, 0.715820f},
        {'M', 0.683105f, 0, 0.715820f},          {'W', 0.920410f, 0, 0.715820f},
        {'g', 0.457031f, -0.210449f, 0.530273f}, {'j', 0.199219f, -0.210449f, 0.715820f},
        {'~', 0.499512f, 0.271973f, 0.432129f},
    };
    for (const Case& c : cases)
    {
        float x[2], y[2];
        ASSERT_TRUE(BKGetPolygonFontGlyph(c.c, nullptr, nullptr, x, y, nullptr));
        // The expected numbers have six decimals, so half a unit of the last one is allowed.
        EXPECT_NEAR(x[1], c.x1, 5e-7) << c.c;
        EXPECT_NEAR(y[0], c.y0, 5e-7) << c.c;
        EXPECT_NEAR(y[1], c.y1, 5e-7) << c.c;
    }
    // Flat capitals stand on the baseline at the capital height (round ones overshoot both),
    // short lower-case letters reach 0.518555 to 0.530273, descenders -0.210449.
    for (char c = 'A'; c <= 'Z'; ++c)
    {
        float y[2];
        BKGetPolygonFontGlyph(c, nullptr, nullptr, nullptr, y, nullptr);
        EXPECT_GE(y[1], 0.715820f - 5e-7f) << c;
        EXPECT_LE(y[1], 0.72f) << c;
    }
    // Letters flat at top and bottom, so here the baseline is exact and the height has no
    // overshoot.
    for (char c : {'E', 'H', 'I', 'M', 'T', 'Z'})
    {
        float y[2];
        BKGetPolygonFontGlyph(c, nullptr, nullptr, nullptr, y, nullptr);
        EXPECT_EQ(y[0], 0.0f) << c;
        EXPECT_NEAR(y[1], 0.715820f, 5e-7) << c;
    }
    for (char c : {'a', 'c', 'e', 'm', 'n', 'o', 'r', 's', 'u', 'v', 'w', 'x', 'z'})
    {
        float y[2];
        BKGetPolygonFontGlyph(c, nullptr, nullptr, nullptr, y, nullptr);
        EXPECT_GE(y[1], 0.518555f - 5e-7f) << c;
        EXPECT_LE(y[1], 0.530273f + 5e-7f) << c;
    }
    for (char c : {'g', 'j', 'p', 'q', 'y'})
    {
        float y[2];
        BKGetPolygonFontGlyph(c, nullptr, nullptr, nullptr, y, nullptr);
        EXPECT_NEAR(y[0], -0.210449f, 5e-7) << c;
    }
}

TEST(PolygonFontTest, MetricsComeFromCapitalMAndLowerCaseG)
{
    BKPolygonFont font;
    // Before Build, lookups answer with null and -1 rather than failing.
    EXPECT_FALSE(font.IsBuilt());
    EXPECT_EQ(font.GetGlyph('A'), nullptr);
    EXPECT_EQ(font.GetFirstChar(), -1);
    ASSERT_TRUE(font.Build());
    EXPECT_TRUE(font.IsBuilt());
    EXPECT_EQ(font.GetFirstChar(), 33);
    // Ascent plus descent is 0.715820 + 0.210449 = 0.926269 glyph units, and the scale brings that
    // to a line height of one.
    EXPECT_NEAR(font.GetScale(), 1.0f / 0.926269f, 1e-5);
    EXPECT_NEAR(font.GetAscent(), 0.715820f, 5e-7);
    EXPECT_NEAR(font.GetDescent(), 0.210449f, 5e-7);
    // Dividing by the scale gives glyph units, so after scaling a space is 0.2 and a letter gap
    // 0.05 of the text height.
    EXPECT_FLOAT_EQ(font.GetSpaceAdvance(), 0.2f / font.GetScale());
    EXPECT_FLOAT_EQ(font.GetLetterSpacing(), 0.05f / font.GetScale());
    for (float h : {1.0f, 0.25f, 37.5f})
        EXPECT_FLOAT_EQ(font.GetLineHeight(h), h);
    for (int c : {32, 10, 127, 0, 32 - 1000, 1000})
        EXPECT_EQ(font.GetGlyph(c), nullptr) << c;
    const BKPolygonGlyph* bang = font.GetGlyph(33);
    ASSERT_NE(bang, nullptr);
    EXPECT_EQ(bang->m_iChar, '!');
    int count = 0;
    const float* v = nullptr;
    BKGetPolygonFontGlyph('!', &count, &v, nullptr, nullptr, nullptr);
    EXPECT_EQ(bang->m_iNumTriangles, count);
    // The glyph points into the static table; its vertices are not copied.
    EXPECT_EQ(bang->m_pVertices, v);
    font.Reset();
    EXPECT_FALSE(font.IsBuilt());
    EXPECT_EQ(font.GetGlyph(33), nullptr);
    EXPECT_EQ(font.GetScale(), 1.0f);
}

TEST(PolygonFontTest, TextWidthSumsAdvancesAndSpacing)
{
    BKPolygonFont font;
    ASSERT_TRUE(font.Build());
    const float wI = font.GetGlyph('I')->m_box.m_vMax.x;
    const float wM = font.GetGlyph('M')->m_box.m_vMax.x;
    const float ls = font.GetLetterSpacing(), space = font.GetSpaceAdvance(), s = font.GetScale();
    struct Case
    {
        const char16_t* text;
        float glyphUnits; // before scaling by scale x height
    };
    // Characters without a glyph (the line feed, a tab, non-ASCII) add only their spacing.
    const Case cases[] = {
        {u"I", wI},
        {u"IM", ls + wI + wM},
        {u"I M", 2 * ls + wI + space + wM},
        {u"I\nM", 2 * ls + wI + wM},
        {u"I\t\u00e9", 2 * ls + wI},
    };
    // For "IM" at height 2: (0.046313 + 0.094727 + 0.683105) / 0.926269 * 2 is about 1.7795.
    // Spacing counts between characters, hence one gap less than there are characters.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(font.GetTextWidth(c.text, 2.0f), c.glyphUnits * s * 2.0f)
            << BKString(c.text).GetAscii();
    // An empty text must give zero, not minus one letter gap.
    EXPECT_EQ(font.GetTextWidth(BKString(), 2.0f), 0.0f);
    const BKVector size = font.GetTextSize(u"IM", 3.0f);
    EXPECT_FLOAT_EQ(size.x, font.GetTextWidth(u"IM", 3.0f));
    EXPECT_FLOAT_EQ(size.y, 3.0f);
    EXPECT_EQ(size.z, 0.0f);
}
