/*
 * Turns single characters of a system font into OpenGL bitmaps and uses them to measure, fit and
 * draw text. Setting changes only mark the font dirty; measuring, fitting and drawing first
 * rebuild it if needed, which requires its render context to be current. A rebuild creates the
 * system font and an empty glyph cache, and the cache then builds glyphs as characters are asked
 * for, so even a width query can create display lists. The cache reads the context, system font
 * and direction back from its owning font, so those must stay in place until its lists are
 * deleted.
 */
#include "BKOBitmapFont.h"

#include "BKORenderContextWin.h"
#include "KavFont.h"

#include <GL/gl.h>

#include <cstring>
#include <new>

namespace
{
// Handed out by reference when no record can be given, with size 0 by 0 and list -1. Callers can
// therefore sum or test the result without a null check.
const BKBitmapGlyph kUnbuiltGlyph;

int16_t CutTo16(int v)
{
    return static_cast<int16_t>(v);
}

// Bitmaps are unpacked with GL's defaults whatever the caller set; the caller's state is
// pushed first and popped afterwards.
void PushDefaultUnpacking()
{
    // Each call needs a matching glPopClientAttrib. Alignment 4 with row length 0 fits the padded
    // glyph rows: a row 10 pixels wide holds 2 bytes of bits and takes 4.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// OpenGL reports index 0 when no list is under construction, since 0 is not a valid list name.
bool IsCompilingList()
{
    int list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    return list != 0;
}
} // namespace

// 1.0 becomes 65536 and -0.5 becomes -32768. The value must lie within about -32768 to 32768, or
// the product does not fit the integer.
int32_t BKFloatToFixed16(float value)
{
    return static_cast<int32_t>(value * 65536.0f);
}

// ---------------------------------------------------------------------------------------
// Glyph cache

BKBitmapGlyphCache::BKBitmapGlyphCache(BKBitmapFont* owner) : m_apBlocks{}, m_pOwner(owner) {}

BKBitmapGlyphCache::~BKBitmapGlyphCache()
{
    RemoveAllBlocks();
}

// Setting the pointers to null leaves the cache usable: the next request for a character allocates
// its block again. References returned by GetGlyph are dead after this.
void BKBitmapGlyphCache::RemoveAllBlocks()
{
    for (Block*& block : m_apBlocks)
    {
        delete block;
        block = nullptr;
    }
}

const BKBitmapGlyph& BKBitmapGlyphCache::GetGlyph(char16_t c)
{
    // The quotient picks the block and the remainder the record: code 200 is record 72 of block 1.
    // A glyph recorded as missing counts as built here, so the font is not asked for it again.
    const Block* block = m_apBlocks[c / BLOCK_SIZE];
    if (block && block->glyphs[c % BLOCK_SIZE].m_iList != BK_GLYPH_NOT_BUILT)
        return block->glyphs[c % BLOCK_SIZE];
    if (!BuildGlyph(c))
        return kUnbuiltGlyph;
    // Read again because BuildGlyph may just have allocated the block. It is still null if that
    // allocation failed, although BuildGlyph returned true.
    block = m_apBlocks[c / BLOCK_SIZE];
    return block ? block->glyphs[c % BLOCK_SIZE] : kUnbuiltGlyph;
}

const BKBitmapGlyphImage* BKBitmapGlyphCache::GetGlyphImage(char16_t c) const
{
    const Block* block = m_apBlocks[c / BLOCK_SIZE];
    // Covers both marker values, -1 and -2, as well as a block that was not allocated. This getter
    // does not build anything, so the glyph has to be requested through GetGlyph first.
    if (!block || block->glyphs[c % BLOCK_SIZE].m_iList <= 0)
        return nullptr;
    return &block->images[c % BLOCK_SIZE];
}

// The stand-in for the system's font-to-display-list call: one glBitmap of the glyph, its
// rows turned bottom-up (OpenGL's order) with the same 4-byte row padding.
bool BKBitmapGlyphCache::CompileGlyph(unsigned int list, const KavGlyphBitmap& bitmap,
                                      float xOrigin, float yOrigin, float xMove, float yMove,
                                      BKBitmapGlyphImage& image)
{
    const size_t pitch = static_cast<size_t>(bitmap.pitch);
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[bitmap.bits.size() + 4]());
    if (!rows)
        return BKReportAllocError("BKBitmapGlyphCache::BuildGlyph()", __FILE__, __LINE__);
    // The top source row goes last: with 3 rows, row 0 is copied to row 2, row 1 stays and row 2
    // goes to row 0.
    for (int r = 0; r < bitmap.blackBoxY; ++r)
        std::memcpy(rows.get() + static_cast<size_t>(bitmap.blackBoxY - 1 - r) * pitch,
                    bitmap.bits.data() + static_cast<size_t>(r) * pitch, pitch);
    image.m_sWidth = CutTo16(bitmap.blackBoxX);
    image.m_sHeight = CutTo16(bitmap.blackBoxY);
    image.m_fXOrigin = xOrigin;
    image.m_fYOrigin = yOrigin;
    image.m_fXMove = xMove;
    image.m_fYMove = yMove;
    image.m_pRows = std::move(rows);
    // OpenGL copies the bitmap while the list is compiled, using the unpack state in force at that
    // moment, so the caller must already have set the default unpacking. The list does not depend
    // on the image's rows afterwards.
    glNewList(list, GL_COMPILE);
    glBitmap(image.m_sWidth, image.m_sHeight, xOrigin, yOrigin, xMove, yMove, image.m_pRows.get());
    glEndList();
    return true;
}

bool BKBitmapGlyphCache::BuildGlyph(char16_t c)
{
    BKRenderContext* rc = m_pOwner->GetRenderContext();
    KavFont* font = m_pOwner->GetSystemFont();
    // A list cannot be made while another one is being compiled; the glyph is built on a
    // later use instead of being recorded with an empty list.
    if (!rc || !rc->IsCurrent() || !font || IsCompilingList())
        return false;
    // A reference to the table slot, so the allocation below is stored in the cache itself.
    Block*& block = m_apBlocks[c / BLOCK_SIZE];
    if (!block)
    {
        block = new (std::nothrow) Block;
        if (!block)
        {
            // Reported; the glyph stays unbuilt and is tried again on its next use.
            BKReportAllocError("BKBitmapGlyphCache::BuildGlyph()", __FILE__, __LINE__);
            return true;
        }
    }
    BKBitmapGlyph& glyph = block->glyphs[c % BLOCK_SIZE];
    BKBitmapGlyphImage& image = block->images[c % BLOCK_SIZE];
    PushDefaultUnpacking();
    KavGlyphBitmap bitmap;
    if (!m_pOwner->IsVertical())
    {
        // The blank counts as present even in a face without a glyph for it.
        const bool present = font->HasGlyph(c);
        // A missing glyph gets a lasting record of zero size. When glGenLists returns 0 instead,
        // the record stays unbuilt and the next use tries again.
        if (!present && c != u' ')
            glyph = {0, 0, BK_GLYPH_MISSING};
        else if (const unsigned int list = glGenLists(1))
        {
            int width = 0, height = 0;
            font->GetTextExtent(&c, 1, width, height);
            if (present)
                font->GetGlyphBitmap(c, nullptr, bitmap);
            else
                bitmap.cellIncX = width;
            // glBitmap subtracts the origin from the raster position. A box 12 rows high whose top
            // lies 9 above the baseline gives a y origin of 3, which puts 3 rows below the
            // baseline.
            if (CompileGlyph(list, bitmap, static_cast<float>(-bitmap.originX),
                             static_cast<float>(bitmap.blackBoxY - bitmap.originY),
                             static_cast<float>(bitmap.cellIncX), 0.0f, image))
                glyph = {CutTo16(width), CutTo16(height), static_cast<int32_t>(list)};
            else
                glDeleteLists(list, 1);
        }
    }
    else
    {
        // In fixed point the four values are 0, 65536, -65536 and 0, a quarter turn without
        // scaling.
        const KavGlyphMatrix turn = {BKFloatToFixed16(0.0f), BKFloatToFixed16(1.0f),
                                     BKFloatToFixed16(-1.0f), BKFloatToFixed16(0.0f)};
        // The blank has no box of its own: it takes the metrics of the letter j, drawn empty.
        const bool read = font->GetGlyphBitmap(c == u' ' ? u'j' : c, &turn, bitmap);
        if (read && c == u' ')
            bitmap.bits.assign(bitmap.bits.size(), 0);
        if (!read)
            glyph = {0, 0, BK_GLYPH_MISSING};
        else if (const unsigned int list = glGenLists(1))
        {
            // The advance is taken without its sign, so a cell step of -7 moves the raster
            // position up by 7. The same 7 is stored as the glyph's height, which keeps the
            // measured text height equal to the distance drawn.
            const int advance = bitmap.cellIncY < 0 ? -bitmap.cellIncY : bitmap.cellIncY;
            if (CompileGlyph(list, bitmap, static_cast<float>(-1 - bitmap.originX), 0.0f,
                             static_cast<float>(bitmap.cellIncX), static_cast<float>(advance),
                             image))
                glyph = {CutTo16(bitmap.blackBoxX), CutTo16(advance), static_cast<int32_t>(list)};
            else
                glDeleteLists(list, 1);
        }
    }
    glPopClientAttrib();
    return true;
}

bool BKBitmapGlyphCache::DeleteLists()
{
    BKRenderContext* rc = m_pOwner->GetRenderContext();
    if (!rc || !rc->IsCurrent())
        return false;
    // Commands issued so far are sent on before their lists go. On the early return above, lists
    // and records are both untouched.
    glFlush();
    for (const Block* block : m_apBlocks)
    {
        if (!block)
            continue;
        for (const BKBitmapGlyph& glyph : block->glyphs)
            if (glyph.m_iList > 0)
                glDeleteLists(static_cast<unsigned int>(glyph.m_iList), 1);
    }
    // The records go together with the lists, as a record left behind would name a deleted list
    // that OpenGL may hand out again.
    RemoveAllBlocks();
    return true;
}

// ---------------------------------------------------------------------------------------
// Font

BKBitmapFont::BKBitmapFont()
    : m_iPointSize(8), m_iStyleFlags(0), m_iAscent(0), m_iDescent(0), m_pRenderContext(nullptr),
      m_bDirty(true), m_pGlyphCache(nullptr), m_pSystemFont(nullptr)
{
    SetClassName("BKBitmapFont");
}

BKBitmapFont::~BKBitmapFont()
{
    delete m_pGlyphCache;
    delete m_pSystemFont;
}

// Setting the size already in use succeeds without marking the font dirty, so the built glyphs are
// kept.
bool BKBitmapFont::SetPointSize(int size)
{
    if (size < 1 || size > 100)
        return false;
    if (size != m_iPointSize)
    {
        m_iPointSize = size;
        m_bDirty = true;
    }
    return true;
}

// Any changed bit forces a rebuild. This matters most for the vertical bit, because cached glyphs
// hold their bitmap, size and advance for one direction.
void BKBitmapFont::SetStyleFlags(int flags)
{
    if (flags == m_iStyleFlags)
        return;
    m_iStyleFlags = flags;
    m_bDirty = true;
}

// Attaching the context that is already attached still drops all glyphs and forces a rebuild.
BKRenderContext* BKBitmapFont::SetRenderContext(BKRenderContext* rc)
{
    BKRenderContext* previous = ReleaseRenderContext();
    m_pRenderContext = rc;
    m_bDirty = true;
    return previous;
}

BKRenderContext* BKBitmapFont::ReleaseRenderContext(bool makeCurrent)
{
    BKRenderContext* rc = m_pRenderContext;
    if (rc)
    {
        delete m_pSystemFont;
        m_pSystemFont = nullptr;
        // Remembered before the switch so that the caller's context, or the state of having none,
        // can be restored below.
        BKRenderContext* previous = BKGetCurrentRenderContext();
        const bool switched = makeCurrent && !rc->IsCurrent();
        const bool current = rc->IsCurrent() || (switched && rc->MakeCurrent());
        if (current && m_pGlyphCache)
            m_pGlyphCache->DeleteLists();
        // Without the context current its list names are only forgotten: kept, a later
        // rebuild would delete lists of that name in whatever context is current then.
        delete m_pGlyphCache;
        m_pGlyphCache = nullptr;
        if (switched)
        {
            if (previous)
                previous->MakeCurrent();
            else
                BKReleaseCurrentRenderContext();
        }
    }
    // Cleared only now because DeleteLists asks the font for this context.
    m_pRenderContext = nullptr;
    m_bDirty = true;
    return rc;
}

bool BKBitmapFont::Rebuild()
{
    if (!m_pRenderContext || !m_pRenderContext->IsCurrent())
        return false;
    if (m_pGlyphCache)
    {
        m_pGlyphCache->DeleteLists();
        delete m_pGlyphCache;
        m_pGlyphCache = nullptr;
    }
    delete m_pSystemFont;
    m_pSystemFont = nullptr;
    // Stays set until the last step succeeds, so a rebuild that fails part way is tried again on
    // the next use.
    m_bDirty = true;
    KavLogFont lf;
    if (!KavGetMenuFont(lf))
        return false;
    // Converts points to pixels at the display's resolution: 12 points at 96 pixels per inch give
    // 12 * 96 / 72 = 16, passed as -16.
    lf.height = -KavMulDiv(m_iPointSize, KavGetLogPixelsY(), 72);
    // The weight replaces the menu font's own in both cases, whereas italic and underline are only
    // ever switched on, so a menu font that has them keeps them.
    lf.weight = (m_iStyleFlags & BK_FONT_BOLD) ? 700 : 0;
    if (m_iStyleFlags & BK_FONT_ITALIC)
        lf.italic = true;
    if (m_iStyleFlags & BK_FONT_UNDERLINE)
        lf.underline = true;
    m_pSystemFont = KavFont::Create(lf);
    if (!m_pSystemFont)
        return false;
    const KavTextMetrics& metrics = m_pSystemFont->GetTextMetrics();
    // The internal leading is left out of the ascent: 13 with a leading of 3 gives 10. Line
    // heights and top alignment use this smaller value.
    m_iAscent = metrics.ascent - metrics.internalLeading;
    m_iDescent = metrics.descent;
    m_pGlyphCache = new (std::nothrow) BKBitmapGlyphCache(this);
    if (!m_pGlyphCache)
        return BKReportAllocError("BKBitmapFont::Rebuild()", __FILE__, __LINE__);
    m_bDirty = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Measuring

int BKBitmapFont::SumGlyphs(const char16_t* text, bool heights)
{
    // The cache must exist, so callers run EnsureBuilt first. Missing glyphs add 0, and so do
    // glyphs that cannot be built at the moment, for instance while the caller is compiling a
    // list.
    int sum = 0;
    for (int i = 0; text && text[i]; ++i)
        sum += heights ? m_pGlyphCache->GetGlyphHeight(text[i])
                       : m_pGlyphCache->GetGlyphWidth(text[i]);
    return sum;
}

int BKBitmapFont::GetTextWidth(const BKString& text)
{
    if (!EnsureBuilt())
        return 0;
    return IsVertical() ? m_iAscent + m_iDescent : SumGlyphs(text.GetText(), false);
}

int BKBitmapFont::GetTextHeight(const BKString& text)
{
    if (!EnsureBuilt())
        return 0;
    return IsVertical() ? SumGlyphs(text.GetText(), true) : m_iAscent + m_iDescent;
}

BKIntPair BKBitmapFont::GetTextSize(const BKString& text)
{
    if (!EnsureBuilt())
        return BKIntPair(0, 0);
    return BKIntPair(GetTextWidth(text), GetTextHeight(text));
}

int BKBitmapFont::GetAscent()
{
    return EnsureBuilt() ? m_iAscent : 0;
}

int BKBitmapFont::GetDescent()
{
    return EnsureBuilt() ? m_iDescent : 0;
}

int BKBitmapFont::FitText(const BKString& text, int maxWidth, bool cutAtBlank, BKString* out)
{
    int count = 0;
    if (EnsureBuilt())
    {
        const char16_t* s = text.GetText();
        const bool vertical = IsVertical();
        // 64 bits wide, so that a very long text cannot overflow the sum before it is compared.
        int64_t sum = 0;
        int lastBlank = -1;
        for (; s && s[count]; ++count)
        {
            const char16_t c = s[count];
            sum += vertical ? m_pGlyphCache->GetGlyphHeight(c) : m_pGlyphCache->GetGlyphWidth(c);
            if (sum > maxWidth)
                break;
            if (c == u' ')
                lastBlank = count;
        }
        // With 6 pixels per character and a limit of 30, "ab cd ef" first fits 5 characters; the
        // last blank that fit is at index 2, so the count drops to 3 and the blank itself is kept.
        // If the whole text fits, s[count] is the terminator and nothing is cut.
        if (cutAtBlank && s && s[count] && lastBlank > 0)
            count = lastBlank + 1;
    }
    if (out)
        *out = text.Left(count);
    return count;
}

// ---------------------------------------------------------------------------------------
// Drawing

bool BKBitmapFont::DrawText(const BKString& text)
{
    if (!EnsureBuilt() || text.IsBlank())
        return false;
    // Each glyph's bitmap is issued as its list holds it, but from the client copy: the
    // software renderer draws a bitmap called from a list on its own, some hundred times
    // slower than consecutive glBitmap calls, which it gathers into one draw.
    PushDefaultUnpacking();
    const char16_t* s = text.GetText();
    for (int i = 0; s[i]; ++i)
    {
        // This call also builds the glyph on first use, and a positive list guarantees that the
        // image fetched next is not null. Skipped glyphs do not move the raster position. Building
        // one pushes and pops its own unpack state inside the one set above.
        if (m_pGlyphCache->GetGlyphList(s[i]) <= 0)
            continue;
        const BKBitmapGlyphImage* image = m_pGlyphCache->GetGlyphImage(s[i]);
        glBitmap(image->m_sWidth, image->m_sHeight, image->m_fXOrigin, image->m_fYOrigin,
                 image->m_fXMove, image->m_fYMove, image->m_pRows.get());
    }
    glPopClientAttrib();
    return true;
}

bool BKBitmapFont::DrawTextAt(float x, float y, const BKString& text)
{
    if (!EnsureBuilt())
        return false;
    glRasterPos2f(x, y);
    return DrawText(text);
}

bool BKBitmapFont::DrawTextFitted(float x, float y, const BKString& text, int maxWidth,
                                  bool cutAtBlank)
{
    BKString fitted;
    if (FitText(text, maxWidth, cutAtBlank, &fitted) < 1)
        return false;
    return DrawTextAt(x, y, fitted);
}

bool BKBitmapFont::DrawTextAligned(float x, float y, const BKString& text, int hAlign, int vAlign,
                                   int fitWidth, const float* scale, bool keepInside,
                                   bool autoContrast)
{
    if (!EnsureBuilt())
        return false;
    // The offsets are computed in pixels and the scale converts them to the caller's units: a
    // right-aligned text 40 pixels wide with sx 0.5 starts 20 units left of x.
    const float sx = scale ? scale[0] : 1.0f;
    const float sy = scale ? scale[1] : 1.0f;
    BKString fitted;
    const BKString* shown = &text;
    if (fitWidth >= 0)
    {
        if (FitText(text, fitWidth, false, &fitted) < 1)
            return false;
        shown = &fitted;
    }
    else if (fitWidth != -1)
        return false;
    float ax = x, ay = y;
    if (!IsVertical())
    {
        const float w = static_cast<float>(GetTextWidth(*shown));
        if (hAlign == 2)
            ax -= w * 0.5f * sx;
        else if (hAlign == 3)
            ax -= w * sx;
        if (vAlign == 1)
            ay -= m_iAscent * sy;
        else if (vAlign == 2)
            ay -= m_iAscent * 0.5f * sy;
        else if (vAlign == 4)
            ay += m_iDescent * sy;
    }
    else
    {
        // Turned glyphs have their ascent to the left of the baseline and their descent to the
        // right. Left alignment therefore moves the baseline right by the ascent, and top
        // alignment starts the text its full length below y, as it runs upwards.
        const float h = static_cast<float>(GetTextSize(*shown).second);
        if (hAlign == 1)
            ax += m_iAscent * sx;
        else if (hAlign == 2)
            ax += m_iAscent * 0.5f * sx;
        else if (hAlign == 3)
            ax -= m_iDescent * sx;
        if (vAlign == 1)
            ay -= h * sy;
        else if (vAlign == 2)
            ay -= h * 0.5f * sy;
    }
    if (autoContrast)
    {
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        glReadPixels(static_cast<int>(ax), static_cast<int>(ay), 1, 1, GL_RGB, GL_FLOAT, rgb);
        // A pure green pixel gives 0.7154 and gets black text, a pure blue one gives 0.0721 and
        // gets white. The chosen colour remains the current OpenGL colour after the call.
        const float luminance = 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2];
        const float c = luminance > 0.5f ? 0.0f : 1.0f;
        glColor3f(c, c, c);
    }
    if (keepInside)
    {
        // OpenGL draws no bitmap from a raster position that was clipped, so a start pushed past
        // the edge could lose the whole text. A 30 pixel text centred at x 5 would start at -10
        // and is moved to 1; a position already negative when passed in is left alone.
        if (ax < 0.0f && x >= 0.0f)
            ax = 1.0f;
        if (ay < 0.0f && y >= 0.0f)
            ay = 1.0f;
    }
    // Must follow the colour change, because glRasterPos captures the current colour for the
    // bitmaps drawn after it.
    glRasterPos2f(ax, ay);
    return DrawText(*shown);
}
