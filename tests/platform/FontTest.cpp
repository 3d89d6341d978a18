// Fonts through fontconfig and FreeType, pinned to Liberation Sans (the face the tests install)
// so that every figure is that face's own: 2048 units per em, Windows ascent 1854, descent 434.
#include "KavFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<KavFont> Liberation(int height, int weight = 0, bool italic = false,
                                    bool underline = false)
{
    KavLogFont lf;
    lf.faceName = "Liberation Sans";
    lf.height = height;
    lf.weight = weight;
    lf.italic = italic;
    lf.underline = underline;
    return std::unique_ptr<KavFont>(KavFont::Create(lf));
}

std::string FileName(const KavFont& font)
{
    const std::string& path = font.GetFilePath();
    return path.substr(path.rfind('/') + 1);
}

// The set pixels of a glyph in glyph space (x right, y up, relative to the pen).
std::vector<std::pair<int, int>> SetPixels(const KavGlyphBitmap& b)
{
    std::vector<std::pair<int, int>> pixels;
    for (int row = 0; row < b.blackBoxY; ++row)
        for (int col = 0; col < b.blackBoxX; ++col)
            if (b.GetPixel(col, row))
                pixels.emplace_back(b.originX + col, b.originY - 1 - row);
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}
} // namespace

TEST(KavFontTest, MulDivRoundsHalfAwayFromZero)
{
    struct Case
    {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {8, 96, 72, 11},   {10, 96, 72, 13},    {12, 96, 72, 16},    {9, 96, 72, 12},
        {-8, 96, 72, -11}, {8, 96, -72, -11},   {3, 1, 2, 2},        {-3, 1, 2, -2},
        {5, 1, 0, -1},     {1 << 30, 8, 1, -1}, {1 << 30, 8, 4, -1}, {1 << 30, 2, 4, 1 << 29},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KavMulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(KavFontTest, FamiliesResolveThroughFontconfig)
{
    struct Case
    {
        const char* family;
        int weight;
        bool italic;
        const char* file;
    };
    // Arial has Liberation Sans as its metric twin; an unknown family is sans-serif's face.
    const Case cases[] = {
        {"Liberation Sans", 0, false, "LiberationSans-Regular.ttf"},
        {"Arial", 0, false, "LiberationSans-Regular.ttf"},
        {"Liberation Sans", 700, false, "LiberationSans-Bold.ttf"},
        {"Liberation Sans", 0, true, "LiberationSans-Italic.ttf"},
        {"Liberation Sans", 700, true, "LiberationSans-BoldItalic.ttf"},
    };
    for (const Case& c : cases)
    {
        KavLogFont lf;
        lf.faceName = c.family;
        lf.weight = c.weight;
        lf.italic = c.italic;
        std::unique_ptr<KavFont> font(KavFont::Create(lf));
        ASSERT_TRUE(font) << c.family;
        EXPECT_EQ(FileName(*font), c.file) << c.family << " " << c.weight << " " << c.italic;
    }
    KavLogFont sans;
    sans.faceName = "sans-serif";
    KavLogFont unknown;
    unknown.faceName = "No Such Family 1f3a";
    std::unique_ptr<KavFont> a(KavFont::Create(sans)), b(KavFont::Create(unknown));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetFilePath(), b->GetFilePath());
}

TEST(KavFontTest, MenuFontIsNinePointSansSerifUntilSet)
{
    KavLogFont menu;
    ASSERT_TRUE(KavGetMenuFont(menu));
    EXPECT_EQ(menu.faceName, "sans-serif");
    EXPECT_EQ(menu.height, -12);
    menu.faceName = "Liberation Sans";
    menu.height = -13;
    KavSetMenuFont(menu);
    KavLogFont again;
    KavGetMenuFont(again);
    EXPECT_EQ(again.faceName, "Liberation Sans");
    EXPECT_EQ(again.height, -13);
}

TEST(KavFontTest, MetricsFollowTheWindowsAscentAndDescent)
{
    struct Case
    {
        int height;
        int pixels, ascent, descent;
    };
    // ascent = ceil(1854 px / 2048), descent = ceil(434 px / 2048); a positive height asks
    // for the cell: 13 / (2288 / 2048) = 11.6 -> 12 pixels em.
    const Case cases[] = {
        {-11, 11, 10, 3},
        {-13, 13, 12, 3},
        {-16, 16, 15, 4},
        {13, 12, 11, 3},
    };
    for (const Case& c : cases)
    {
        auto font = Liberation(c.height);
        ASSERT_TRUE(font);
        const KavTextMetrics& m = font->GetTextMetrics();
        EXPECT_EQ(font->GetPixelSize(), c.pixels) << c.height;
        EXPECT_EQ(m.ascent, c.ascent) << c.height;
        EXPECT_EQ(m.descent, c.descent) << c.height;
        EXPECT_EQ(m.height, c.ascent + c.descent) << c.height;
        EXPECT_EQ(m.internalLeading, c.ascent + c.descent - c.pixels) << c.height;
        EXPECT_GT(m.aveCharWidth, 0);
        EXPECT_GE(m.maxCharWidth, font->GetCharAdvance(U'W'));
    }
    EXPECT_FALSE(Liberation(-4097));
    EXPECT_FALSE(Liberation(4097));
}

TEST(KavFontTest, GlyphBitmapsAreMonochromeWithTheirOriginsAndAdvance)
{
    auto font = Liberation(-16);
    ASSERT_TRUE(font);
    // Capital I: one solid bar standing on the baseline, as high as the capitals (0.716 em).
    KavGlyphBitmap i;
    ASSERT_TRUE(font->GetGlyphBitmap(U'I', nullptr, i));
    EXPECT_EQ(i.originY, i.blackBoxY);
    EXPECT_NEAR(i.blackBoxY, 0.716 * 16, 1.0);
    EXPECT_EQ(i.pitch, 4);
    EXPECT_EQ(SetPixels(i).size(), static_cast<size_t>(i.blackBoxX * i.blackBoxY));
    EXPECT_EQ(i.cellIncX, font->GetCharAdvance(U'I'));
    EXPECT_EQ(i.cellIncY, 0);
    // A descender reaches below the baseline; a dot sits on it.
    KavGlyphBitmap g, dot;
    ASSERT_TRUE(font->GetGlyphBitmap(U'g', nullptr, g));
    EXPECT_LT(g.originY - g.blackBoxY, -2);
    ASSERT_TRUE(font->GetGlyphBitmap(U'.', nullptr, dot));
    EXPECT_EQ(dot.originY - dot.blackBoxY, 0);
    // Private-use characters have no glyph in the face.
    KavGlyphBitmap none;
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_FALSE(font->HasGlyph(0xE000));
    EXPECT_FALSE(font->GetGlyphBitmap(0xE000, nullptr, none));
    EXPECT_EQ(none.blackBoxX, 0);
    EXPECT_TRUE(none.bits.empty());
}

TEST(KavFontTest, TurnedGlyphIsTheGlyphTurnedPixelForPixel)
{
    auto font = Liberation(-13);
    ASSERT_TRUE(font);
    // 90 degrees counter-clockwise: (x, y) -> (-y, x).
    const KavGlyphMatrix turn{0, 65536, -65536, 0};
    for (char32_t c : {U'L', U'g', U'F'})
    {
        KavGlyphBitmap upright, turned;
        ASSERT_TRUE(font->GetGlyphBitmap(c, nullptr, upright));
        ASSERT_TRUE(font->GetGlyphBitmap(c, &turn, turned));
        std::vector<std::pair<int, int>> expected;
        // Pixel (x, y) covers [x, x + 1) x [y, y + 1); turned it covers [-y - 1, -y) x [x, x + 1).
        for (auto [x, y] : SetPixels(upright))
            expected.emplace_back(-y - 1, x);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SetPixels(turned), expected) << static_cast<char>(c);
        EXPECT_EQ(turned.cellIncX, 0);
        EXPECT_EQ(turned.cellIncY, upright.cellIncX);
    }
}

TEST(KavFontTest, UnderlineRunsUnderTheWholeAdvance)
{
    auto plain = Liberation(-16);
    auto underlined = Liberation(-16, 0, false, true);
    ASSERT_TRUE(plain && underlined);
    KavGlyphBitmap a, b;
    ASSERT_TRUE(plain->GetGlyphBitmap(U'I', nullptr, a));
    ASSERT_TRUE(underlined->GetGlyphBitmap(U'I', nullptr, b));
    const int advance = plain->GetCharAdvance(U'I');
    EXPECT_EQ(b.cellIncX, advance);
    // Every pixel of the plain glyph stays, and a row below the baseline spans the advance.
    const auto withLine = SetPixels(b);
    for (const auto& p : SetPixels(a))
        EXPECT_TRUE(std::binary_search(withLine.begin(), withLine.end(), p));
    const int lineY = b.originY - b.blackBoxY;
    EXPECT_LT(lineY, 0);
    for (int x = 0; x < advance; ++x)
        EXPECT_TRUE(std::binary_search(withLine.begin(), withLine.end(), std::make_pair(x, lineY)))
            << x;
}

TEST(KavFontTest, BoldAndItalicChangeTheGlyphs)
{
    auto regular = Liberation(-16);
    auto bold = Liberation(-16, 700);
    auto italic = Liberation(-16, 0, true);
    ASSERT_TRUE(regular && bold && italic);
    KavGlyphBitmap r, b, i;
    ASSERT_TRUE(regular->GetGlyphBitmap(U'l', nullptr, r));
    ASSERT_TRUE(bold->GetGlyphBitmap(U'l', nullptr, b));
    ASSERT_TRUE(italic->GetGlyphBitmap(U'l', nullptr, i));
    EXPECT_GT(b.blackBoxX, r.blackBoxX);
    // The upright stem is one column wide throughout; the slanted one moves right going up.
    EXPECT_GT(i.blackBoxX, r.blackBoxX);
}

TEST(KavFontTest, TextExtentSumsTheAdvances)
{
    auto font = Liberation(-11);
    ASSERT_TRUE(font);
    int w = 0, h = 0;
    font->GetTextExtent(u"WIg", -1, w, h);
    EXPECT_EQ(w,
              font->GetCharAdvance(U'W') + font->GetCharAdvance(U'I') + font->GetCharAdvance(U'g'));
    EXPECT_EQ(h, font->GetTextMetrics().height);
    font->GetTextExtent(u"WIg", 1, w, h);
    EXPECT_EQ(w, font->GetCharAdvance(U'W'));
    font->GetTextExtent(nullptr, -1, w, h);
    EXPECT_EQ(w, 0);
}

TEST(KavFontTest, RenderedLineMatchesTheGlyphBitmaps)
{
    auto font = Liberation(-16);
    ASSERT_TRUE(font);
    constexpr int W = 40, H = 24, stride = 44, x0 = 3, baseline = 17;
    std::vector<uint8_t> buffer(stride * H, 0);
    ASSERT_TRUE(font->RenderText(u"Lg", -1, buffer.data(), W, H, stride, x0, baseline, false));
    std::vector<uint8_t> expected(stride * H, 0);
    int pen = x0;
    for (char32_t c : {U'L', U'g'})
    {
        KavGlyphBitmap b;
        ASSERT_TRUE(font->GetGlyphBitmap(c, nullptr, b));
        for (auto [x, y] : SetPixels(b))
            expected[(baseline - 1 - y) * stride + pen + x] = 255;
        pen += b.cellIncX;
    }
    EXPECT_EQ(buffer, expected);

    // Antialiased coverage has grey levels and covers at least the monochrome pixels' area.
    std::vector<uint8_t> grey(stride * H, 0);
    ASSERT_TRUE(font->RenderText(u"Lg", -1, grey.data(), W, H, stride, x0, baseline, true));
    EXPECT_TRUE(std::any_of(grey.begin(), grey.end(), [](uint8_t v) { return v > 0 && v < 255; }));
}

TEST(KavFontTest, RenderingClipsToTheBufferAndRefusesBadBuffers)
{
    auto font = Liberation(-16);
    ASSERT_TRUE(font);
    // The buffer sits inside a larger block whose guard bytes must stay untouched.
    constexpr int W = 6, H = 6, stride = 8, guard = 64;
    std::vector<uint8_t> block(guard + stride * H + guard, 0);
    uint8_t* buffer = block.data() + guard;
    for (auto [x, y] : {std::pair{-5, 3}, {-1000000, 100}, {2, -50}, {4, 4}, {2000000000, 5}})
        EXPECT_TRUE(font->RenderText(u"WWWW", -1, buffer, W, H, stride, x, y, true));
    for (int i = 0; i < guard; ++i)
        EXPECT_EQ(block[i] | block[block.size() - 1 - i], 0);
    for (int row = 0; row < H; ++row)
        for (int col = W; col < stride; ++col)
            EXPECT_EQ(buffer[row * stride + col], 0);
    EXPECT_FALSE(font->RenderText(u"W", -1, nullptr, W, H, stride, 0, 5, false));
    EXPECT_FALSE(font->RenderText(u"W", -1, buffer, W, H, W - 1, 0, 5, false));
    EXPECT_FALSE(font->RenderText(u"W", -1, buffer, 0, H, stride, 0, 5, false));
}

TEST(KavFontTest, OutlinesAreInEmUnits)
{
    auto font = Liberation(-16);
    ASSERT_TRUE(font);
    std::vector<KavOutlineContour> contours;
    float advance = 0;
    // Capital I is one rectangle 191 units wide and 1409 high (of 2048), advancing 569.
    ASSERT_TRUE(font->GetGlyphOutline(U'I', 4, contours, &advance));
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 4u);
    float x0 = 1, x1 = -1, y0 = 1, y1 = -1;
    for (const KavOutlinePoint& p : contours[0])
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    EXPECT_FLOAT_EQ(y0, 0.0f);
    EXPECT_FLOAT_EQ(y1, 1409.0f / 2048.0f);
    EXPECT_FLOAT_EQ(x1 - x0, 191.0f / 2048.0f);
    EXPECT_FLOAT_EQ(advance, 569.0f / 2048.0f);
    // An o has an outer and an inner contour; its curves are cut into the given segments.
    std::vector<KavOutlineContour> coarse, fine;
    ASSERT_TRUE(font->GetGlyphOutline(U'o', 1, coarse, nullptr));
    ASSERT_TRUE(font->GetGlyphOutline(U'o', 4, fine, nullptr));
    ASSERT_EQ(coarse.size(), 2u);
    ASSERT_EQ(fine.size(), 2u);
    EXPECT_GT(fine[0].size(), 3 * coarse[0].size());
    EXPECT_FALSE(font->GetGlyphOutline(0xE000, 4, contours, nullptr));
}
