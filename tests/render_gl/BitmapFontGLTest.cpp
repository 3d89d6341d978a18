// Bitmap fonts on a real context: exact monochrome pixels, advances, metrics, fitting,
// alignment, contrast, vertical text and the release of the glyph lists.
#include "TextGLFixture.h"

#include "BKOShapes.h"
#include "TestSupport.h"

#include <GL/gl.h>

using kavtest::AddGlyphPixels;
using kavtest::ExpectedText;
using kavtest::PixelSet;
using kavtest::RGB;
using kavtest::SystemFont;

namespace
{
// Flat text as the views draw it: without depth testing, so that a text drawn again over a
// cleared colour buffer is not hidden by the depth of the one before.
class BitmapFontGL : public kavtest::TextGL
{
protected:
    void SetUp() override
    {
        TextGL::SetUp();
        if (!IsSkipped())
            m_dc.SetDepthTest(false);
    }
};

} // namespace

TEST_F(BitmapFontGL, TextIsTheSystemFontsMonochromeGlyphsAtTheirAdvances)
{
    struct Case
    {
        int font, pointSize;
        bool bold;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 8, false, u"Lg.,W"},
        {2, 10, false, u"Hamburg"},
        {3, 10, true, u"Bold 12"},
        {5, 12, true, u"Kj\u00c4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.font);
        glClear(GL_COLOR_BUFFER_BIT);
        BKBitmapFont& font = *m_dc.GetFont(c.font);
        ASSERT_TRUE(font.DrawTextAt(4, 20, c.text));
        auto system = SystemFont(c.pointSize, c.bold);
        ASSERT_TRUE(system);
        EXPECT_EQ(LitPixels(), ExpectedText(*system, c.text, 4, 20));
        int width = 0, height = 0;
        system->GetTextExtent(c.text, -1, width, height);
        EXPECT_TRUE(RasterAt(4.0f + width, 20.0f));
        EXPECT_EQ(font.GetTextWidth(c.text), width);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BitmapFontGL, MetricsAreTheCharacterHeightWithoutInternalLeading)
{
    struct Case
    {
        int font;
        int ascent, descent;
    };
    // Liberation Sans: 8 points are 11 pixels (ascent 10 - leading 2, descent 3), 10 points 13
    // (12 - 2, 3), 12 points 16 (15 - 3, 4).
    const Case cases[] = {{0, 8, 3}, {1, 8, 3}, {2, 10, 3}, {3, 10, 3}, {5, 12, 4}, {6, 12, 4}};
    for (const Case& c : cases)
    {
        BKBitmapFont& font = *m_dc.GetFont(c.font);
        EXPECT_EQ(font.GetAscent(), c.ascent) << c.font;
        EXPECT_EQ(font.GetDescent(), c.descent) << c.font;
        EXPECT_EQ(font.GetTextHeight(u"Hg"), c.ascent + c.descent) << c.font;
        EXPECT_EQ(font.GetTextSize(u"Hg").second, c.ascent + c.descent) << c.font;
    }
}

TEST_F(BitmapFontGL, ChangingSizeOrStyleRebuildsTheGlyphs)
{
    BKBitmapFont& font = *m_dc.GetFont(7);
    EXPECT_TRUE(font.DrawTextAt(2, 10, u"x"));
    EXPECT_FALSE(font.NeedsRebuild());
    EXPECT_TRUE(font.SetPointSize(8)); // unchanged: stays built
    font.SetStyleFlags(0);
    EXPECT_FALSE(font.NeedsRebuild());
    const int small = font.GetTextWidth(u"WWW");
    EXPECT_TRUE(font.SetPointSize(16));
    EXPECT_TRUE(font.NeedsRebuild());
    EXPECT_GT(font.GetTextWidth(u"WWW"), small);
    EXPECT_FALSE(font.NeedsRebuild());
    font.SetStyleFlags(BK_FONT_BOLD);
    EXPECT_TRUE(font.NeedsRebuild());
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(font.DrawTextAt(2, 10, u"Wl"));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(16, true), u"Wl", 2, 10));
}

TEST_F(BitmapFontGL, MissingCharactersAreSkippedAndMeasureNothing)
{
    BKBitmapFont& font = *m_dc.GetFont(2);
    // A private-use character and a lone surrogate.
    const char16_t chars[] = {u'a', 0xE000, u'b', 0xD800, u'c', 0};
    const BKString with(chars);
    EXPECT_EQ(font.GetTextWidth(with), font.GetTextWidth(u"abc"));
    ASSERT_TRUE(font.DrawTextAt(3, 20, with));
    const PixelSet drawn = LitPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(font.DrawTextAt(3, 20, u"abc"));
    EXPECT_EQ(drawn, LitPixels());
    // Blank texts draw nothing and report it.
    for (const char16_t* blank : {u"", u"  ", u"\t\r\n "})
        EXPECT_FALSE(font.DrawText(blank));
}

TEST_F(BitmapFontGL, FittingCountsWhatFitsAndBreaksAfterABlank)
{
    BKBitmapFont& font = *m_dc.GetFont(2);
    const BKString text(u"ab cd");
    const int full = font.GetTextWidth(text);
    const int withoutLast = full - font.GetTextWidth(u"d");
    struct Case
    {
        const char16_t* text;
        int maxWidth;
        bool cut;
        int count;
        const char16_t* fitted;
    };
    const Case cases[] = {
        {u"ab cd", full, false, 5, u"ab cd"}, // a sum equal to the maximum fits
        {u"ab cd", full, true, 5, u"ab cd"},  // nothing remains: no cut
        {u"ab cd", withoutLast, false, 4, u"ab c"},
        {u"ab cd", withoutLast, true, 3, u"ab "}, // breaks after the blank, which stays
        {u"ab cd", full - 1, true, 3, u"ab "},
        {u" abcd", withoutLast, true, 4, u" abc"}, // a leading blank is no break point
        {u"ab cd", 0, false, 0, u""},
        {u"ab cd", -5, true, 0, u""},
    };
    for (const Case& c : cases)
    {
        BKString fitted;
        EXPECT_EQ(font.FitText(c.text, c.maxWidth, c.cut, &fitted), c.count)
            << kavtest::U8(BKString(c.text)) << " " << c.maxWidth << " " << c.cut;
        EXPECT_EQ(fitted, BKString(c.fitted));
    }
    // Fitted drawing draws exactly the counted characters; nothing fits: nothing drawn.
    ASSERT_TRUE(font.DrawTextFitted(2, 20, text, withoutLast, true));
    const PixelSet fitted = LitPixels();
    glClear(GL_COLOR_BUFFER_BIT);
    font.DrawTextAt(2, 20, u"ab ");
    EXPECT_EQ(fitted, LitPixels());
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_FALSE(font.DrawTextFitted(2, 20, text, 1, false));
    EXPECT_TRUE(LitPixels().empty());
}

TEST_F(BitmapFontGL, AlignmentMovesTheStartByWidthAscentAndDescent)
{
    BKBitmapFont& font = *m_dc.GetFont(2);
    const BKString text(u"Hg");
    const float w = static_cast<float>(font.GetTextWidth(text));
    const float ascent = static_cast<float>(font.GetAscent());
    const float descent = static_cast<float>(font.GetDescent());
    struct Case
    {
        int h, v;
        float sx, sy;
        float dx, dy; // start minus (x, y) in units of the offsets below
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0, -ascent},
        {2, 2, 1, 1, -w / 2, -ascent / 2},
        {3, 3, 1, 1, -w, 0},
        {3, 4, 1, 1, -w, descent},
        {0, 0, 1, 1, 0, 0}, // unknown alignments: left end and baseline
        {2, 4, 0.5f, 2, -w / 4, 2 * descent},
        {3, 1, 2, 0.5f, -2 * w, -ascent / 2},
    };
    for (const Case& c : cases)
    {
        const float scale[2] = {c.sx, c.sy};
        ASSERT_TRUE(font.DrawTextAligned(60, 24, text, c.h, c.v, -1, scale, false, false))
            << c.h << " " << c.v;
        // After drawing the raster position is the start moved by the advances.
        EXPECT_TRUE(RasterAt(60 + c.dx + w, 24 + c.dy))
            << c.h << " " << c.v << " " << c.sx << " " << c.sy;
    }
    // Right-aligned text ends at x; bottom-aligned, its lowest descender touches y.
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(font.DrawTextAligned(60, 10, u"g", 3, 4, -1, nullptr, false, false));
    const PixelSet g = LitPixels();
    ASSERT_FALSE(g.empty());
    int lowest = H, rightmost = 0;
    for (auto [x, y] : g)
    {
        lowest = std::min(lowest, y);
        rightmost = std::max(rightmost, x);
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_LT(rightmost, 60);
    EXPECT_NEAR(RasterPosition().first, 60.0f, 1e-3);
    // Fit widths: -1 draws all, 0 or more fits first, other negatives draw nothing.
    EXPECT_FALSE(font.DrawTextAligned(60, 24, text, 1, 3, -2, nullptr, false, false));
    EXPECT_FALSE(font.DrawTextAligned(60, 24, text, 1, 3, 0, nullptr, false, false));
    ASSERT_TRUE(
        font.DrawTextAligned(10, 24, text, 1, 3, font.GetTextWidth(u"H"), nullptr, false, false));
    EXPECT_TRUE(RasterAt(10.0f + font.GetTextWidth(u"H"), 24.0f));
}

TEST_F(BitmapFontGL, KeepingInsideMovesOnlyPositionsPushedOut)
{
    BKBitmapFont& font = *m_dc.GetFont(2);
    const BKString text(u"Hg");
    const float w = static_cast<float>(font.GetTextWidth(text));
    struct Case
    {
        float x, y;
        int h, v;
        bool keep;
        float startX, startY;
    };
    const Case cases[] = {
        {0, 20, 3, 3, true, 1, 20},   // aligned to -w from 0: moved to 1
        {0, 20, 3, 3, false, -w, 20}, // not kept: the raster position is outside
        {30, 2, 1, 1, true, 30, 1},   // pushed below the bottom by the ascent
        {-3, 20, 1, 3, true, -3, 20}, // a negative given position stays
    };
    for (const Case& c : cases)
    {
        glRasterPos2f(50, 40);
        font.DrawTextAligned(c.x, c.y, text, c.h, c.v, -1, nullptr, c.keep, false);
        float valid = 0;
        glGetFloatv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (c.startX < 0 || c.startY < 0)
            EXPECT_EQ(valid, 0.0f) << c.x << " " << c.y;
        else
            EXPECT_TRUE(RasterAt(c.startX + w, c.startY)) << c.x << " " << c.y;
    }
}

TEST_F(BitmapFontGL, AutomaticContrastPicksBlackOnLightAndWhiteOnDark)
{
    struct Case
    {
        uint8_t r, g, b;
        float text;
    };
    // Luminance 0.2125 R + 0.7154 G + 0.0721 B above one half gives black text.
    const Case cases[] = {
        {255, 255, 255, 0}, {0, 0, 0, 1},       {0, 255, 0, 0},     {255, 0, 0, 1},
        {0, 0, 255, 1},     {128, 128, 128, 0}, {127, 127, 127, 1}, {255, 255, 0, 0},
    };
    BKBitmapFont& font = *m_dc.GetFont(2);
    auto system = SystemFont(10);
    for (const Case& c : cases)
    {
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.5f, 0.25f, 0.75f);
        ASSERT_TRUE(font.DrawTextAligned(20, 20, u"Hg", 1, 3, -1, nullptr, false, true));
        float colour[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
        EXPECT_EQ(colour[0], c.text) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_EQ(colour[1], c.text);
        EXPECT_EQ(colour[2], c.text);
        // The glyphs' pixels have the text colour.
        const RGB expected = c.text == 0 ? RGB{0, 0, 0} : RGB{255, 255, 255};
        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(W, H);
        for (auto [x, y] : ExpectedText(*system, u"Hg", 20, 20))
            ASSERT_EQ(pixels[y * W + x], expected) << x << " " << y;
    }
}

TEST_F(BitmapFontGL, VerticalTextRunsUpwardsWithTurnedGlyphs)
{
    BKBitmapFont& font = *m_dc.GetFont(4);
    ASSERT_TRUE(font.IsVertical());
    auto system = SystemFont(10);
    const KavGlyphMatrix turn{0, 65536, -65536, 0};
    KavGlyphBitmap l, j;
    ASSERT_TRUE(system->GetGlyphBitmap(U'L', &turn, l));
    ASSERT_TRUE(system->GetGlyphBitmap(U'j', &turn, j));
    EXPECT_EQ(font.GetTextWidth(u"LL"), font.GetAscent() + font.GetDescent());
    EXPECT_EQ(font.GetTextHeight(u"LL"), 2 * l.cellIncY);
    ASSERT_TRUE(font.DrawTextAt(30, 4, u"L L"));
    // Each turned glyph's box starts one pixel right of the pen's x plus its origin, on the
    // pen's y; the blank advances by the j's advance and draws nothing.
    PixelSet expected;
    AddGlyphPixels(l, 30 + 1 + l.originX, 4 + l.blackBoxY, expected);
    const int second = 4 + l.cellIncY + j.cellIncY;
    AddGlyphPixels(l, 30 + 1 + l.originX, second + l.blackBoxY, expected);
    EXPECT_EQ(LitPixels(), expected);
    EXPECT_TRUE(RasterAt(30.0f, static_cast<float>(second + l.cellIncY)));
    EXPECT_EQ(font.GetTextHeight(u" "), j.cellIncY);
    // Left alignment puts the glyph tops at x, top alignment the end of the text at y.
    const float h = static_cast<float>(font.GetTextHeight(u"LL"));
    ASSERT_TRUE(font.DrawTextAligned(40, 44, u"LL", 1, 1, -1, nullptr, false, false));
    EXPECT_TRUE(RasterAt(40.0f + font.GetAscent(), 44.0f));
    ASSERT_TRUE(font.DrawTextAligned(40, 30, u"LL", 3, 2, -1, nullptr, false, false));
    EXPECT_TRUE(RasterAt(40.0f - font.GetDescent(), 30.0f - h / 2 + h));
}

TEST_F(BitmapFontGL, ReleasingDeletesTheListsAndRestoresTheCurrentContext)
{
    BKBitmapFont font;
    font.SetRenderContext(m_context);
    ASSERT_TRUE(font.DrawTextAt(2, 10, u"abc"));
    // The font's lists are the names after the ones that existed before it.
    std::vector<GLuint> lists;
    for (GLuint name = 1; name < 200; ++name)
        if (glIsList(name))
            lists.push_back(name);
    ASSERT_GE(lists.size(), 3u);
    BKRenderContextWin other;
    ASSERT_TRUE(other.CreatePBuffer(BKIntPair(4, 4)));
    ASSERT_TRUE(other.MakeCurrent());
    EXPECT_EQ(font.ReleaseRenderContext(), m_context);
    EXPECT_EQ(BKGetCurrentRenderContext(), &other);
    ASSERT_TRUE(m_context->MakeCurrent());
    std::vector<GLuint> left;
    for (GLuint name = 1; name < 200; ++name)
        if (glIsList(name))
            left.push_back(name);
    // Only the draw context's own fonts' lists (none built) could remain.
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(font.NeedsRebuild());
    EXPECT_EQ(font.GetRenderContext(), nullptr);
    other.Destroy();
}

TEST_F(BitmapFontGL, ListsOfADestroyedContextAreForgottenNotDeletedElsewhere)
{
    BKRenderContextWin gone;
    ASSERT_TRUE(gone.CreatePBuffer(BKIntPair(8, 8)));
    BKBitmapFont font;
    font.SetRenderContext(&gone);
    ASSERT_TRUE(gone.MakeCurrent());
    ASSERT_TRUE(font.DrawText(u"abcdef"));
    gone.Destroy();
    // This context's own lists carry the names the font's lists had in the other one.
    ASSERT_TRUE(m_context->MakeCurrent());
    const GLuint mine = glGenLists(16);
    ASSERT_EQ(mine, 1u);
    for (GLuint k = 0; k < 16; ++k)
    {
        glNewList(mine + k, GL_COMPILE);
        glEndList();
    }
    EXPECT_EQ(font.SetRenderContext(m_context), &gone);
    EXPECT_EQ(BKGetCurrentRenderContext(), m_context);
    ASSERT_TRUE(font.DrawTextAt(2, 10, u"abcdef"));
    for (GLuint k = 0; k < 16; ++k)
        EXPECT_TRUE(glIsList(mine + k)) << mine + k;
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(8), u"abcdef", 2, 10));
    font.ReleaseRenderContext();
}

TEST_F(BitmapFontGL, DrawContextTextUsesTheCurrentFont)
{
    const float p[3] = {5, 20, 0};
    for (int n : {0, 42, -1})
    {
        SCOPED_TRACE(n);
        glClear(GL_COLOR_BUFFER_BIT);
        m_dc.SetCurrentFont(n);
        ASSERT_TRUE(m_dc.DrawText2D(5, 20, u"Font"));
        EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(8), u"Font", 5, 20));
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(m_dc.DrawText3D(p, u"Font"));
        EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(8), u"Font", 5, 20));
    }
    m_dc.SetCurrentFont(5);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m_dc.DrawText2D(5, 20, u"Font"));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(12, true), u"Font", 5, 20));
    EXPECT_FALSE(m_dc.DrawText2D(5, 20, u" "));
}

TEST_F(BitmapFontGL, LetterCodePlotMarkersAreTextCentredOnThePosition)
{
    struct Case
    {
        int type;
        const char16_t* text;
    };
    const Case cases[] = {{100, u"A"}, {125, u"Z"}, {126, u"AA"}, {801, u"ZZ"}, {358, u"IY"}};
    BKBitmapFont& font = *m_dc.GetFont(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        glClear(GL_COLOR_BUFFER_BIT);
        BKPlotMarker(c.type, 7, BKRGBColor(0, 255, 0)).Draw(40, 24, &font);
        // The halves of the text's size in whole pixels.
        const BKIntPair size = font.GetTextSize(c.text);
        ASSERT_GT(size.first, 0);
        EXPECT_EQ(LitPixels(),
                  ExpectedText(*SystemFont(8), c.text, 40 - size.first / 2, 24 - size.second / 2));
        for (const auto& [x, y] : LitPixels())
            EXPECT_EQ((RGB{0, 255, 0}), PixelAt(x, y));
    }
    // Without a font, or of a type that is neither shape nor letters: nothing.
    for (const int type : {125, 99, 802})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        BKPlotMarker(type, 7, BKRGBColor(0, 255, 0)).Draw(40, 24, type == 125 ? nullptr : &font);
        EXPECT_TRUE(LitPixels().empty()) << type;
    }
}

TEST_F(BitmapFontGL, DetachingTheDrawContextDeletesTheFontLists)
{
    ASSERT_TRUE(m_dc.DrawText2D(5, 20, u"abc"));
    m_dc.SetCurrentFont(3);
    ASSERT_TRUE(m_dc.DrawText2D(5, 30, u"abc"));
    ASSERT_TRUE(glIsList(1));
    EXPECT_EQ(m_dc.DetachRenderContext(), m_context);
    EXPECT_EQ(BKGetCurrentRenderContext(), m_context);
    for (GLuint name = 1; name < 100; ++name)
        EXPECT_FALSE(glIsList(name)) << name;
    for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
        EXPECT_EQ(m_dc.GetFont(i)->GetRenderContext(), nullptr);
}

TEST_F(BitmapFontGL, GlyphsAreNotBuiltInsideAListBeingCompiled)
{
    // Text compiled into another list: a glyph list cannot be made there, so the glyphs are
    // built on the next use outside instead of being recorded with empty lists.
    BKBitmapFont& font = *m_dc.GetFont(2);
    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    font.DrawTextAt(4, 20, u"Lg");
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(font.DrawTextAt(4, 20, u"Lg"));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(10), u"Lg", 4, 20));
    glDeleteLists(outer, 1);
}

TEST_F(BitmapFontGL, TextIgnoresAndKeepsTheCallersPixelUnpacking)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    ASSERT_TRUE(m_dc.GetFont(2)->DrawTextAt(4, 20, u"Lg"));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(10), u"Lg", 4, 20));
    // The glyphs built above are drawn again under the same foreign state.
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m_dc.GetFont(2)->DrawTextAt(4, 20, u"gL"));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(10), u"gL", 4, 20));
    // A glyph built by measuring holds the same bitmap in its list.
    BKBitmapFont& font = *m_dc.GetFont(2);
    EXPECT_GT(font.GetTextWidth(u"W"), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(4, 20);
    glCallList(static_cast<GLuint>(font.GetGlyphCache()->GetGlyphList(u'W')));
    EXPECT_EQ(LitPixels(), ExpectedText(*SystemFont(10), u"W", 4, 20));
    int value = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 7);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &value);
    EXPECT_EQ(value, 3);
    glGetIntegerv(GL_UNPACK_LSB_FIRST, &value);
    EXPECT_EQ(value, GL_TRUE);
}
