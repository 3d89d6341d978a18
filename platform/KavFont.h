// Fonts for the library's text, the stand-in for the system's font services: fontconfig
// finds the face file of a family, FreeType measures and renders its glyphs. Glyph bitmaps
// are monochrome in the system's layout (rows top-down, one bit per pixel, most significant
// bit first, rows padded to 32-bit words); whole lines of text can also be rasterised into
// an 8-bit coverage buffer. Metrics are whole pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a font is made from.
struct KavLogFont
{
    // Below 0: the character (em) height in pixels; above 0: the cell height (ascent plus
    // descent); 0: the default of 12 pixels em height.
    int height = 0;
    // 0 or 400 normal, 700 bold (any value 1 to 1000).
    int weight = 0;
    bool italic = false;
    bool underline = false;
    // UTF-8 family name; empty, and any family fontconfig does not know, is sans-serif.
    std::string faceName;
};

// The desktop's menu font, from which the views' fonts take their typeface. Sans-serif of
// 9 points unless set otherwise (the Qt glue, or a test that pins its face).
bool KavGetMenuFont(KavLogFont& out);
void KavSetMenuFont(const KavLogFont& font);

// Pixels per logical inch of the screen (96).
int KavGetLogPixelsY();
// a * b / c rounded half away from zero, computed in 64 bits; -1 when c is 0 or the result
// does not fit an int.
int KavMulDiv(int a, int b, int c);

struct KavTextMetrics
{
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height minus the em height
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A 2 x 2 glyph transformation in 16.16 fixed point, in glyph space (y up):
// x' = eM11 x + eM21 y, y' = eM12 x + eM22 y.
struct KavGlyphMatrix
{
    int32_t eM11 = 65536;
    int32_t eM12 = 0;
    int32_t eM21 = 0;
    int32_t eM22 = 65536;
};

// One rendered glyph. The origin is the upper-left corner of the black box relative to the
// pen position, y up; the cell increment is the (transformed) advance. An empty glyph (the
// blank) has a 0 x 0 box and no bits.
struct KavGlyphBitmap
{
    int blackBoxX = 0;
    int blackBoxY = 0;
    int originX = 0;
    int originY = 0;
    int cellIncX = 0;
    int cellIncY = 0;
    int pitch = 0; // bytes per row, a multiple of 4
    std::vector<uint8_t> bits;

    bool GetPixel(int x, int y) const
    {
        return (bits[static_cast<size_t>(y) * pitch + x / 8] >> (7 - x % 8)) & 1;
    }
};

struct KavOutlinePoint
{
    float x;
    float y;
};
using KavOutlineContour = std::vector<KavOutlinePoint>;

class KavFont
{
public:
    // The font, or null when no face can be found or loaded or the height is outside
    // -4096 to 4096.
    static KavFont* Create(const KavLogFont& font);
    ~KavFont();
    KavFont(const KavFont&) = delete;
    KavFont& operator=(const KavFont&) = delete;

    const std::string& GetFilePath() const { return m_sFile; }
    const std::string& GetFamilyName() const { return m_sFamily; }
    int GetPixelSize() const { return m_iPixelSize; }
    const KavTextMetrics& GetTextMetrics() const { return m_metrics; }

    // Whether the face maps the character to a glyph of its own.
    bool HasGlyph(char32_t c) const;
    // Advance in pixels of a character as drawn (the face's replacement glyph for a
    // missing one); 0 when it cannot be loaded.
    int GetCharAdvance(char32_t c);
    // Sum of the advances of count characters (-1: up to the first 0) and the cell height.
    void GetTextExtent(const char16_t* text, int count, int& width, int& height);

    // Monochrome bitmap of a character, transformed by the matrix when one is given; false
    // for a character the face lacks (nothing is written then).
    bool GetGlyphBitmap(char32_t c, const KavGlyphMatrix* matrix, KavGlyphBitmap& out);

    // Unhinted outline in em units (1 = em height), curves cut into curveSegments lines
    // each, contours closed implicitly; the advance in em units. False for a missing glyph.
    bool GetGlyphOutline(char32_t c, int curveSegments, std::vector<KavOutlineContour>& contours,
                         float* advance);

    // Rasterises count characters (-1: up to the first 0) into an 8-bit coverage buffer
    // (row 0 at the top, stride bytes per row), the pen starting at x on the baseline row
    // baseline. Pixels outside the buffer are clipped; coverage is combined by maximum.
    // Antialiased gives grey levels, else 0 and 255. False for an invalid buffer.
    bool RenderText(const char16_t* text, int count, uint8_t* buffer, int width, int height,
                    int stride, int x, int baseline, bool antialiased);

private:
    KavFont() = default;
    bool LoadGlyph(char32_t c, bool monochrome);

    void* m_pFace = nullptr; // FT_Face
    std::string m_sFile;
    std::string m_sFamily;
    int m_iPixelSize = 0;
    bool m_bSyntheticBold = false;
    bool m_bSyntheticItalic = false;
    bool m_bUnderline = false;
    int m_iUnderlineTop = 0; // pixels above the baseline (negative: below)
    int m_iUnderlineThickness = 0;
    KavTextMetrics m_metrics;
    int m_aiAdvanceCache[256] = {}; // -1 not known yet
};
