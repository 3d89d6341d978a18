// Bitmap font settings and the draw context's ten fonts, without a GL context: whatever needs
// glyphs fails softly (measures 0, draws nothing) and leaves the font to rebuild later.
#include "BKOBitmapFont.h"
#include "BKODrawContext.h"

#include "DrawContextTestRecorder.h"

#include <gtest/gtest.h>

#include <climits>

using kavtest::FakeRenderContext;

TEST(BitmapFontTest, PointSizesOutsideOneToHundredAreRefused)
{
    BKBitmapFont font;
    EXPECT_EQ(font.GetPointSize(), 8);
    // A refused size must leave the earlier one in force, so 8 is checked after each attempt.
    for (int size : {0, 101, -5, INT_MAX})
    {
        EXPECT_FALSE(font.SetPointSize(size)) << size;
        EXPECT_EQ(font.GetPointSize(), 8);
    }
    // Both limits, 1 and 100, are themselves accepted.
    for (int size : {1, 100, 12})
    {
        EXPECT_TRUE(font.SetPointSize(size)) << size;
        EXPECT_EQ(font.GetPointSize(), size);
    }
    // The flags are kept whole: bits besides the vertical one come back unchanged and do not
    // disturb IsVertical.
    font.SetStyleFlags(BK_FONT_VERTICAL | 0x00000F00);
    EXPECT_TRUE(font.IsVertical());
    EXPECT_EQ(font.GetStyleFlags(), BK_FONT_VERTICAL | 0x00000F00);
}

// An attached context that is not current must behave exactly like no context, hence the two
// rounds. The last check shows that no measuring or drawing call made the context current on its
// own.
TEST(BitmapFontTest, WithoutACurrentContextNothingIsMeasuredOrDrawn)
{
    FakeRenderContext rc;
    rc.SetAutoDelete(false);
    // An earlier test in the same process may have left a context current, and every zero expected
    // below depends on there being none.
    BKReleaseCurrentRenderContext();
    for (bool attached : {false, true})
    {
        SCOPED_TRACE(attached);
        BKBitmapFont font;
        if (attached)
        {
            EXPECT_EQ(font.SetRenderContext(&rc), nullptr);
        }
        const BKString text(u"Hg");
        EXPECT_EQ(font.GetTextWidth(text), 0);
        EXPECT_EQ(font.GetTextHeight(text), 0);
        EXPECT_EQ(font.GetTextSize(text).first, 0);
        EXPECT_EQ(font.GetAscent(), 0);
        // The output starts with text in it, so that FitText is seen to clear it on failure and
        // not just to leave it alone.
        BKString fitted(u"unchanged");
        EXPECT_EQ(font.FitText(text, 100, false, &fitted), 0);
        EXPECT_TRUE(fitted.IsEmpty());
        EXPECT_FALSE(font.DrawText(text));
        EXPECT_FALSE(font.DrawTextAligned(0, 0, text, 1, 1, -1, nullptr, false, false));
        // The failed calls must not mark the font as built, or it would stay without glyphs once a
        // context is current.
        EXPECT_TRUE(font.NeedsRebuild());
        EXPECT_EQ(font.ReleaseRenderContext(), attached ? &rc : nullptr);
        EXPECT_EQ(font.GetRenderContext(), nullptr);
    }
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
}

// A fixed value is the float times 65536 with the fraction cut off. One third gives 21845.33 and
// so 21845; -0.3 gives -19660.8 and so -19660, where rounding down would give -19661.
TEST(BitmapFontTest, FixedPointTruncatesTowardZero)
{
    struct Case
    {
        float value;
        int32_t fixed;
    };
    const Case cases[] = {
        {0.0f, 0},     {1.0f, 65536},        {-1.0f, -65536},
        {0.5f, 32768}, {1.0f / 3.0f, 21845}, {-0.3f, -19660},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKFloatToFixed16(c.value), c.fixed) << c.value;
}

TEST(BitmapFontTest, DrawContextMakesItsTenFonts)
{
    struct Case
    {
        int size;
        int style;
    };
    // The order matters, because callers choose a font by its index. The last three entries are
    // plain 8-point fonts like the first.
    const Case cases[BK_DC_NUM_FONTS] = {
        {8, 0},
        {8, BK_FONT_ITALIC},
        {10, 0},
        {10, BK_FONT_BOLD},
        {10, BK_FONT_VERTICAL},
        {12, BK_FONT_BOLD},
        {12, BK_FONT_BOLD | BK_FONT_ITALIC},
        {8, 0},
        {8, 0},
        {8, 0},
    };
    BKDrawContext dc;
    for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
    {
        const BKBitmapFont* font = dc.GetFont(i);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetPointSize(), cases[i].size) << i;
        EXPECT_EQ(font->GetStyleFlags(), cases[i].style) << i;
        EXPECT_EQ(font->GetRenderContext(), nullptr);
    }
    // Indices read from result files: anything outside 0 to 9 is font 0.
    for (int n : {-1, 10, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(dc.GetFont(n), dc.GetFont(0)) << n;
}

TEST(BitmapFontTest, FontsFollowTheDrawContextsRenderContext)
{
    FakeRenderContext a, b;
    a.SetAutoDelete(false);
    b.SetAutoDelete(false);
    BKDrawContext dc;
    dc.SetRenderContext(&a);
    for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
        EXPECT_EQ(dc.GetFont(i)->GetRenderContext(), &a);
    // Switches directly from one context to the other without a detach between, and the fonts must
    // not keep the old pointer.
    dc.SetRenderContext(&b);
    for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
        EXPECT_EQ(dc.GetFont(i)->GetRenderContext(), &b);
    dc.DetachRenderContext();
    for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
        EXPECT_EQ(dc.GetFont(i)->GetRenderContext(), nullptr);
    // Both contexts are local to this test, so the global pointer must not go on naming one of
    // them afterwards.
    BKSetCurrentRenderContext(nullptr);
}
