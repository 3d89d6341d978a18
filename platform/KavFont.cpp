/*
 * Finds a font file for a requested family, weight and slant through fontconfig, opens it with
 * FreeType and turns characters into widths, one-bit bitmaps, outlines or drawn text.
 * KavFont::Create does the matching and fixes pixel size and metrics; the glyph methods then load
 * a character into the face's glyph slot and read it there, so a new load replaces the former
 * glyph. Matching, opening and closing faces run under one shared mutex. The glyph methods take no
 * lock, and a font used by several threads needs one held by the caller.
 */
#include "KavFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace
{
constexpr int kMaxPixelHeight = 4096;

// FreeType's library and fontconfig are shared by every font; creating and destroying faces
// and matching patterns are serialised. Both live for the rest of the process.
std::mutex& LibraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

FT_Library Library()
{
    static FT_Library library = []
    {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            return static_cast<FT_Library>(nullptr);
        return lib;
    }();
    return library;
}

// Fontconfig's current configuration, shared with the toolkit's font database (which has
// usually loaded it already, so that it is not parsed twice) and referenced until exit.
FcConfig* Fontconfig()
{
    struct Holder
    {
        FcConfig* config = FcConfigReference(nullptr);
        ~Holder()
        {
            if (config)
                FcConfigDestroy(config);
        }
    };
    static Holder holder;
    return holder.config;
}

struct MenuFont
{
    std::mutex mutex;
    KavLogFont font;
    MenuFont()
    {
        // Nine points at 96 dots per inch: 9 * 96 / 72 = 12, and the minus sign makes it the em
        // size in pixels rather than the cell height.
        font.height = -KavMulDiv(9, KavGetLogPixelsY(), 72);
        font.faceName = "sans-serif";
    }
};

MenuFont& TheMenuFont()
{
    static MenuFont menu;
    return menu;
}

// What fontconfig chose for a request.
struct FaceChoice
{
    std::string file;
    std::string family;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Fontconfig's answer for a family, weight and slant, cached: matching costs milliseconds.
bool ChooseFace(const std::string& family, int weight, bool italic, FaceChoice& out)
{
    // Has no lock of its own: KavFont::Create holds LibraryMutex around the call. Failed matches
    // are not stored and are looked up again.
    static std::map<std::tuple<std::string, int, bool>, FaceChoice> cache;
    const auto key = std::make_tuple(family, weight, italic);
    if (auto it = cache.find(key); it != cache.end())
    {
        out = it->second;
        return true;
    }
    FcConfig* config = Fontconfig();
    if (!config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Unknown families fall back to sans-serif rather than to fontconfig's last resort.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitutions have to precede FcFontMatch: the first applies the configuration's rules,
    // the second fills in properties still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    // These point into match, so the strings are copied before it is destroyed.
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    FcBool outline = FcFalse;
    FcBool embolden = FcFalse;
    int index = 0;
    int slant = FC_SLANT_ROMAN;
    int matchedWeight = FC_WEIGHT_REGULAR;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetBool(match, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
    if (ok)
    {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        out.file = reinterpret_cast<const char*>(file);
        out.family = FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch
                         ? reinterpret_cast<const char*>(name)
                         : "";
        out.index = index;
        // Asking for 700 where the best face is regular gives a face to be emboldened later;
        // asking for 500 does not. Fontconfig's rules can also request it.
        out.syntheticBold = embolden || (weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD);
        out.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
        cache[key] = out;
    }
    FcPatternDestroy(match);
    return ok;
}

// ceil(units * pixels / unitsPerEm) for non-negative units.
int ScaleUp(int64_t units, int pixels, int64_t unitsPerEm)
{
    return static_cast<int>((units * pixels + unitsPerEm - 1) / unitsPerEm);
}

int RoundScale(int64_t units, int pixels, int64_t unitsPerEm)
{
    const double v = static_cast<double>(units) * pixels / static_cast<double>(unitsPerEm);
    // The cast cuts towards zero, so half is added away from zero first: 2.5 becomes 3 and -2.5
    // becomes -3.
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

int Round26Dot6(FT_Pos v)
{
    // 64 units make a pixel: 96, one and a half, gives 128 >> 6 = 2. Negative values are mirrored,
    // so -96 gives -2 and not the -1 a plain shift would give.
    return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6));
}

// Flattens an outline into polylines, in the outline's units times scale.
struct OutlineSink
{
    std::vector<KavOutlineContour>* contours;
    int segments;
    float scale;
    // The end of the previous segment in the outline's own units, not scaled, since FreeType gives
    // the control points in those units too.
    KavOutlinePoint last;

    void Add(float x, float y)
    {
        last = {x, y};
        contours->back().push_back({x * scale, y * scale});
    }
    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* sink = static_cast<OutlineSink*>(user);
        sink->contours->emplace_back();
        sink->Add(static_cast<float>(to->x), static_cast<float>(to->y));
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        static_cast<OutlineSink*>(user)->Add(static_cast<float>(to->x), static_cast<float>(to->y));
        return 0;
    }
    static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
    {
        auto* sink = static_cast<OutlineSink*>(user);
        // Copied, because Add moves last on at each step while the curve still needs its start.
        const KavOutlinePoint p0 = sink->last;
        for (int i = 1; i <= sink->segments; ++i)
        {
            const float t = static_cast<float>(i) / sink->segments;
            // With two segments from (0, 0) over (100, 200) to (200, 0), t = 0.5 weighs 0.25, 0.5,
            // 0.25 and gives (100, 100). At t = 1 the weights are 0, 0, 1, so the end point is met
            // exactly, which the comparison of first and last point in GetGlyphOutline relies on.
            const float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, d = t * t;
            sink->Add(a * p0.x + b * c->x + d * to->x, a * p0.y + b * c->y + d * to->y);
        }
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* sink = static_cast<OutlineSink*>(user);
        const KavOutlinePoint p0 = sink->last;
        for (int i = 1; i <= sink->segments; ++i)
        {
            const float t = static_cast<float>(i) / sink->segments, u = 1 - t;
            const float a = u * u * u, b = 3 * u * u * t, e = 3 * u * t * t, d = t * t * t;
            sink->Add(a * p0.x + b * c1->x + e * c2->x + d * to->x,
                      a * p0.y + b * c1->y + e * c2->y + d * to->y);
        }
        return 0;
    }
};
} // namespace

bool KavGetMenuFont(KavLogFont& out)
{
    MenuFont& menu = TheMenuFont();
    std::lock_guard<std::mutex> lock(menu.mutex);
    out = menu.font;
    return true;
}

void KavSetMenuFont(const KavLogFont& font)
{
    MenuFont& menu = TheMenuFont();
    std::lock_guard<std::mutex> lock(menu.mutex);
    menu.font = font;
}

int KavGetLogPixelsY()
{
    return 96;
}

int KavMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    // Rounds halves away from zero: 5 * 1 / 2 has q = 2, r = 1, and 2 >= 2 makes it 3; with -5 it
    // is -3. c is widened before the negation, as -INT_MIN does not fit an int.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}

KavFont* KavFont::Create(const KavLogFont& font)
{
    if (font.height < -kMaxPixelHeight || font.height > kMaxPixelHeight)
        return nullptr;
    const int weight = font.weight <= 0 ? 400 : std::min(font.weight, 1000);
    // Held to the end, for the statics, the match cache and the face. The destructor takes the
    // same mutex, so no KavFont may be deleted in here.
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FaceChoice choice;
    if (!Library() || !ChooseFace(font.faceName, weight, font.italic, choice))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), choice.file.c_str(), choice.index, &face) != 0)
        return nullptr;
    const int64_t upem = face->units_per_EM;
    int64_t ascentUnits = face->ascender;
    int64_t descentUnits = -static_cast<int64_t>(face->descender);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF is FreeType's mark for a font without a usable OS/2 table; the ascender and
    // descender above then stay in force, as they do when both Windows values are 0.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    // A negative height is the em size in pixels, a positive one the cell height, and 0 gives 12.
    // For height 16 with 2048 units per em and 1854 + 434 units of ascent and descent, 16 * 2048 /
    // 2288 = 14.3, so 14 pixels; ascent and descent below then round up to 13 and 3, again 16.
    int pixels = 12;
    if (font.height < 0)
        pixels = -font.height;
    else if (font.height > 0 && ascentUnits + descentUnits > 0)
        pixels = std::max(
            1, RoundScale(font.height, static_cast<int>(upem), ascentUnits + descentUnits));
    if (!FT_IS_SCALABLE(face) || upem <= 0 || ascentUnits < 0 || descentUnits < 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    auto* result = new KavFont;
    result->m_pFace = face;
    result->m_sFile = choice.file;
    result->m_sFamily = choice.family;
    result->m_iPixelSize = pixels;
    result->m_bSyntheticBold = choice.syntheticBold;
    result->m_bSyntheticItalic = choice.syntheticItalic;
    result->m_bUnderline = font.underline;
    KavTextMetrics& m = result->m_metrics;
    m.ascent = ScaleUp(ascentUnits, pixels, upem);
    m.descent = ScaleUp(descentUnits, pixels, upem);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - pixels);
    m.maxCharWidth = ScaleUp(face->max_advance_width, pixels, upem);
    m.aveCharWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                         ? RoundScale(os2->xAvgCharWidth, pixels, upem)
                         : 0;
    // The underline's upper edge, at the baseline or below it.
    const int thickness = std::max(1, RoundScale(face->underline_thickness, pixels, upem));
    result->m_iUnderlineThickness = thickness;
    // FreeType gives the position of the stroke's middle, so half the thickness is added to reach
    // its upper edge. With -217 and 150 units at 14 pixels and 2048 per em, -142 scales to -0.97,
    // so -1.
    result->m_iUnderlineTop = std::min(
        0, RoundScale(face->underline_position + face->underline_thickness / 2, pixels, upem));
    // -1 means not measured yet, as 0 is a possible advance. This has to come before the
    // GetCharAdvance call below, which reads the cache.
    std::fill(std::begin(result->m_aiAdvanceCache), std::end(result->m_aiAdvanceCache), -1);
    if (m.aveCharWidth == 0)
        m.aveCharWidth = result->GetCharAdvance(U'x');
    return result;
}

KavFont::~KavFont()
{
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FT_Done_Face(static_cast<FT_Face>(m_pFace));
}

bool KavFont::HasGlyph(char32_t c) const
{
    return FT_Get_Char_Index(static_cast<FT_Face>(m_pFace), c) != 0;
}

bool KavFont::LoadGlyph(char32_t c, bool monochrome)
{
    auto face = static_cast<FT_Face>(m_pFace);
    // A character the font lacks has index 0 and loads the font's missing-glyph shape rather than
    // failing; callers that must know ask HasGlyph.
    const FT_UInt index = FT_Get_Char_Index(face, c);
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    if (m_bSyntheticItalic)
        FT_GlyphSlot_Oblique(face->glyph);
    if (m_bSyntheticBold)
        FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

int KavFont::GetCharAdvance(char32_t c)
{
    // The cache covers the first 256 characters. A glyph that fails to load is stored there as 0
    // and not tried again.
    if (c < 256 && m_aiAdvanceCache[c] >= 0)
        return m_aiAdvanceCache[c];
    const int advance =
        LoadGlyph(c, true) ? Round26Dot6(static_cast<FT_Face>(m_pFace)->glyph->advance.x) : 0;
    if (c < 256)
        m_aiAdvanceCache[c] = advance;
    return advance;
}

void KavFont::GetTextExtent(const char16_t* text, int count, int& width, int& height)
{
    int64_t sum = 0;
    // A negative count means zero-terminated text; null text has width 0 and still the line's
    // height.
    for (int i = 0; text && (count < 0 ? text[i] != 0 : i < count); ++i)
        sum += GetCharAdvance(text[i]);
    width = static_cast<int>(std::min<int64_t>(sum, INT_MAX));
    height = m_metrics.height;
}

bool KavFont::GetGlyphBitmap(char32_t c, const KavGlyphMatrix* matrix, KavGlyphBitmap& out)
{
    if (!HasGlyph(c) || !LoadGlyph(c, true))
        return false;
    FT_GlyphSlot slot = static_cast<FT_Face>(m_pFace)->glyph;
    const int advance = Round26Dot6(slot->advance.x);
    KavGlyphMatrix m;
    if (matrix)
        m = *matrix;
    // Hinted in glyph space first, then turned, as the system does.
    if (matrix)
    {
        // FT_Matrix is ordered xx, xy, yx, yy, so eM21, which carries y into x, comes second.
        FT_Matrix ftm = {m.eM11, m.eM21, m.eM12, m.eM22};
        FT_Outline_Transform(&slot->outline, &ftm);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    auto fixed = [](int32_t f, int v)
    {
        // The factor is 16.16 fixed point: 32768, one half, times 5 is 2.5 and rounds to 3.
        const double r = static_cast<double>(f) * v / 65536.0;
        return static_cast<int>(r < 0 ? r - 0.5 : r + 0.5);
    };
    // The glyph's box, and with underlining the union with the transformed underline.
    int left = slot->bitmap_left;
    int top = slot->bitmap_top;
    int right = left + static_cast<int>(bitmap.width);
    int bottom = top - static_cast<int>(bitmap.rows);
    int ux0 = 0, ux1 = 0, uy0 = 0, uy1 = 0;
    if (m_bUnderline)
    {
        const int cx[2] = {0, advance};
        const int cy[2] = {m_iUnderlineTop - m_iUnderlineThickness, m_iUnderlineTop};
        // Start inverted, so that the first corner sets both bounds. The four corners are all
        // needed, since a rotation can put the extremes at any of them.
        ux0 = uy0 = INT_MAX;
        ux1 = uy1 = INT_MIN;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
            {
                const int x = fixed(m.eM11, cx[i]) + fixed(m.eM21, cy[j]);
                const int y = fixed(m.eM12, cx[i]) + fixed(m.eM22, cy[j]);
                ux0 = std::min(ux0, x);
                ux1 = std::max(ux1, x);
                uy0 = std::min(uy0, y);
                uy1 = std::max(uy1, y);
            }
        // An empty glyph such as a space has no box of its own; without this its zero-size box
        // would be drawn into the union.
        if (bitmap.width == 0 || bitmap.rows == 0)
        {
            left = ux0;
            right = ux1;
            top = uy1;
            bottom = uy0;
        }
        left = std::min(left, ux0);
        right = std::max(right, ux1);
        top = std::max(top, uy1);
        bottom = std::min(bottom, uy0);
    }
    out.blackBoxX = right - left;
    out.blackBoxY = top - bottom;
    out.originX = left;
    out.originY = top;
    out.cellIncX = fixed(m.eM11, advance);
    out.cellIncY = fixed(m.eM12, advance);
    // Rows are padded to 4 bytes: 32 columns take 4 bytes, 33 take 8.
    out.pitch = (out.blackBoxX + 31) / 32 * 4;
    out.bits.assign(static_cast<size_t>(out.pitch) * out.blackBoxY, 0);
    auto set = [&out](int col, int row)
    {
        // The leftmost pixel is the highest bit: column 10 sets 0x20 in byte 1.
        out.bits[static_cast<size_t>(row) * out.pitch + col / 8] |=
            static_cast<uint8_t>(0x80u >> (col % 8));
    };
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (unsigned r = 0; r < bitmap.rows; ++r)
    {
        const unsigned char* src =
            bitmap.buffer + static_cast<size_t>(bitmap.pitch < 0 ? bitmap.rows - 1 - r : r) * pitch;
        for (unsigned col = 0; col < bitmap.width; ++col)
            if ((src[col / 8] >> (7 - col % 8)) & 1)
                set(slot->bitmap_left - left + static_cast<int>(col),
                    top - slot->bitmap_top + static_cast<int>(r));
    }
    // y points up and rows run down from top: the underline's highest row, y = uy1 - 1, lands in
    // row 0 when top equals uy1. A turned underline fills its bounding box.
    if (m_bUnderline)
        for (int y = uy0; y < uy1; ++y)
            for (int x = ux0; x < ux1; ++x)
                set(x - left, top - 1 - y);
    return true;
}

bool KavFont::GetGlyphOutline(char32_t c, int curveSegments,
                              std::vector<KavOutlineContour>& contours, float* advance)
{
    auto face = static_cast<FT_Face>(m_pFace);
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Loaded here and not through LoadGlyph, so the outline is unhinted, in font units and without
    // synthetic slant or weight, independent of the pixel size.
    if (index == 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    contours.clear();
    // The scale makes one em 1.0, so 1024 units of 2048 become 0.5. A segment count below 1 is
    // raised to 1, which draws a curve as a straight line.
    OutlineSink sink{&contours, std::max(1, curveSegments), 1.0f / face->units_per_EM, {0, 0}};
    FT_Outline_Funcs funcs = {};
    funcs.move_to = &OutlineSink::MoveTo;
    funcs.line_to = &OutlineSink::LineTo;
    funcs.conic_to = &OutlineSink::ConicTo;
    funcs.cubic_to = &OutlineSink::CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
        return false;
    // The decomposition closes each contour onto its first point; the contours here are
    // closed implicitly.
    for (KavOutlineContour& contour : contours)
        if (contour.size() > 1 && contour.front().x == contour.back().x &&
            contour.front().y == contour.back().y)
            contour.pop_back();
    if (advance)
        *advance = static_cast<float>(face->glyph->metrics.horiAdvance) * sink.scale;
    return true;
}

bool KavFont::RenderText(const char16_t* text, int count, uint8_t* buffer, int width, int height,
                         int stride, int x, int baseline, bool antialiased)
{
    if (!buffer || width <= 0 || height <= 0 || stride < width)
        return false;
    FT_GlyphSlot slot = static_cast<FT_Face>(m_pFace)->glyph;
    // Clips to the buffer and keeps the larger value, so overlapping glyphs do not erase one
    // another. The buffer is not cleared first.
    auto plot = [&](int64_t px, int64_t py, uint8_t value)
    {
        if (px < 0 || py < 0 || px >= width || py >= height)
            return;
        uint8_t& dst = buffer[py * stride + px];
        dst = std::max(dst, value);
    };
    int64_t pen = x;
    for (int i = 0; text && (count < 0 ? text[i] != 0 : i < count); ++i)
    {
        if (!LoadGlyph(text[i], !antialiased))
            continue;
        const int advance = Round26Dot6(slot->advance.x);
        if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0)
        {
            const FT_Bitmap& bitmap = slot->bitmap;
            const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
            for (unsigned r = 0; r < bitmap.rows; ++r)
            {
                const unsigned char* src =
                    bitmap.buffer +
                    static_cast<size_t>(bitmap.pitch < 0 ? bitmap.rows - 1 - r : r) * pitch;
                // bitmap_top counts up from the baseline while rows count down: baseline 20 and
                // bitmap_top 9 put the first row at 11.
                const int64_t py = static_cast<int64_t>(baseline) - slot->bitmap_top + r;
                for (unsigned col = 0; col < bitmap.width; ++col)
                {
                    const int64_t px = pen + slot->bitmap_left + col;
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    {
                        if ((src[col / 8] >> (7 - col % 8)) & 1)
                            plot(px, py, 255);
                    }
                    else if (src[col])
                        plot(px, py, src[col]);
                }
            }
        }
        // Drawn apart from the glyph's bitmap, so spaces are underlined too. m_iUnderlineTop is 0
        // or negative, so subtracting it moves down: -1 starts one row below the baseline row.
        if (m_bUnderline)
            for (int row = 0; row < m_iUnderlineThickness; ++row)
                for (int col = 0; col < advance; ++col)
                    plot(pen + col, static_cast<int64_t>(baseline) - m_iUnderlineTop + row, 255);
        pen += advance;
    }
    return true;
}
