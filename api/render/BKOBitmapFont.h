// Bitmap fonts: the characters of a system font turned into OpenGL bitmap display lists, one
// list per character, built on first use and drawn at the current raster position, so that
// sizes and offsets are window pixels whatever the projection. The typeface is the desktop's
// menu font; a font chooses only its point size and style bits.
#pragma once

#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>
#include <memory>

class BKRenderContext;
class BKBitmapFont;
class KavFont;
struct KavGlyphBitmap;

// Style bits; other bits are kept and ignored.
enum : int
{
    // Glyphs turned 90 degrees counter-clockwise; text runs from the bottom up.
    BK_FONT_VERTICAL = 0x01000000,
    BK_FONT_BOLD = 0x10000000,
    BK_FONT_ITALIC = 0x20000000,
    BK_FONT_UNDERLINE = 0x40000000,
};

// Glyph list values that are not display lists.
enum : int32_t
{
    BK_GLYPH_NOT_BUILT = -1,
    BK_GLYPH_MISSING = -2,
};

// The cached record of one character.
struct BKBitmapGlyph
{
    int16_t m_sWidth = 0;
    int16_t m_sHeight = 0;
    int32_t m_iList = BK_GLYPH_NOT_BUILT;
};

// 16.16 fixed point: the float times 65536, truncated.
int32_t BKFloatToFixed16(float value);

// The client copy of a built glyph's bitmap, as its display list holds it: rows bottom-up,
// padded to 4 bytes.
struct BKBitmapGlyphImage
{
    int16_t m_sWidth = 0;
    int16_t m_sHeight = 0;
    float m_fXOrigin = 0.0f;
    float m_fYOrigin = 0.0f;
    float m_fXMove = 0.0f;
    float m_fYMove = 0.0f;
    std::unique_ptr<uint8_t[]> m_pRows;
};

// The glyph records of one font, indexed by 16-bit character code in blocks of 128 records
// that are allocated when a character of the block is first built.
class BKBitmapGlyphCache
{
public:
    enum : int
    {
        BLOCK_SIZE = 128,
        NUM_BLOCKS = 65536 / BLOCK_SIZE,
    };

    explicit BKBitmapGlyphCache(BKBitmapFont* owner);
    // Frees the records only; the lists must have been deleted (DeleteLists) or forgotten.
    ~BKBitmapGlyphCache();
    BKBitmapGlyphCache(const BKBitmapGlyphCache&) = delete;
    BKBitmapGlyphCache& operator=(const BKBitmapGlyphCache&) = delete;

    // The record, built first when it is not yet; unbuilt (0, 0, -1) while the owner's render
    // context is not current.
    const BKBitmapGlyph& GetGlyph(char16_t c);
    int GetGlyphWidth(char16_t c) { return GetGlyph(c).m_sWidth; }
    int GetGlyphHeight(char16_t c) { return GetGlyph(c).m_sHeight; }
    int GetGlyphList(char16_t c) { return GetGlyph(c).m_iList; }
    // The bitmap of a glyph built with a list; null for any other.
    const BKBitmapGlyphImage* GetGlyphImage(char16_t c) const;

    // False only when the owner's render context is not current.
    bool BuildGlyph(char16_t c);
    // Deletes every list in the owner's render context (false when it is not current) and
    // all records.
    bool DeleteLists();

private:
    struct Block
    {
        BKBitmapGlyph glyphs[BLOCK_SIZE];
        BKBitmapGlyphImage images[BLOCK_SIZE];
    };
    void RemoveAllBlocks();
    // Compiles the glyph's list from its bitmap and keeps the bitmap as its image.
    bool CompileGlyph(unsigned int list, const KavGlyphBitmap& bitmap, float xOrigin, float yOrigin,
                      float xMove, float yMove, BKBitmapGlyphImage& image);

    Block* m_apBlocks[NUM_BLOCKS];
    BKBitmapFont* m_pOwner;
};

class BKBitmapFont : public BKObject
{
public:
    BKBitmapFont();
    // Frees the font's own fields only: its owner releases the render context first, so that
    // the lists are deleted with the right context current.
    ~BKBitmapFont() override;
    BKBitmapFont(const BKBitmapFont&) = delete;
    BKBitmapFont& operator=(const BKBitmapFont&) = delete;

    // Settings; none of them touches the font system or OpenGL.
    // False for sizes outside 1 to 100 (nothing changes).
    bool SetPointSize(int size);
    int GetPointSize() const { return m_iPointSize; }
    void SetStyleFlags(int flags);
    int GetStyleFlags() const { return m_iStyleFlags; }
    bool IsVertical() const { return (m_iStyleFlags & BK_FONT_VERTICAL) != 0; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    bool NeedsRebuild() const { return m_bDirty || !m_pGlyphCache; }

    // Releases the current render context, attaches the new one and marks the font dirty;
    // the previous context.
    BKRenderContext* SetRenderContext(BKRenderContext* rc);
    // Deletes the system font and the lists, making the font's context current for the
    // moment unless makeCurrent is false (its owner found it cannot be): then the lists are
    // only forgotten. The previous context, null when none was attached.
    BKRenderContext* ReleaseRenderContext(bool makeCurrent = true);
    BKRenderContext* GetRenderContext() const { return m_pRenderContext; }
    // The system font, the metrics and an empty glyph cache; needs the render context current.
    bool Rebuild();

    // Measuring in pixels; 0 when the font cannot be rebuilt. Texts end at their first NUL.
    // Vertical fonts: the width is the line height, the height the sum of the glyph heights.
    int GetTextWidth(const BKString& text);
    int GetTextHeight(const BKString& text);
    BKIntPair GetTextSize(const BKString& text);
    int GetAscent();
    int GetDescent();
    // Count of leading characters whose widths (heights when vertical) sum to at most
    // maxWidth. Cutting at a blank breaks after the last blank that fits (never at index 0)
    // when characters remain. out receives the counted characters.
    int FitText(const BKString& text, int maxWidth, bool cutAtBlank, BKString* out = nullptr);

    // Drawing; the render context must be current. False for a blank text.
    bool DrawText(const BKString& text);
    bool DrawTextAt(float x, float y, const BKString& text);
    bool DrawTextFitted(float x, float y, const BKString& text, int maxWidth, bool cutAtBlank);
    // Horizontal alignment 1 left, 2 centre, 3 right; vertical 1 top, 2 centre, 4 bottom,
    // other values the baseline (for vertical fonts 1 top, 2 centre, other the text starts
    // at y). fitWidth -1 draws all, 0 or more fits first. scale (sx, sy) scales the offsets,
    // not the glyphs. keepInside moves a position pushed below 0 from a given one of 0 or more
    // to 1; autoContrast draws black on light and white on dark pixels.
    bool DrawTextAligned(float x, float y, const BKString& text, int hAlign, int vAlign,
                         int fitWidth, const float* scale, bool keepInside, bool autoContrast);

    // The system font of the last rebuild (the glyph cache draws from it) and the cache.
    KavFont* GetSystemFont() const { return m_pSystemFont; }
    BKBitmapGlyphCache* GetGlyphCache() const { return m_pGlyphCache; }

private:
    bool EnsureBuilt() { return !NeedsRebuild() || Rebuild(); }
    int SumGlyphs(const char16_t* text, bool heights);

    int m_iPointSize;
    int m_iStyleFlags;
    int m_iAscent;
    int m_iDescent;
    BKRenderContext* m_pRenderContext;
    bool m_bDirty;
    BKBitmapGlyphCache* m_pGlyphCache;
    KavFont* m_pSystemFont;
};
