/*
 * Turns result values into colours. The levels, coloured value ranges in ascending order, are the
 * source from which UpdateColors builds a colour table and a texture strip with one texture
 * coordinate for each table entry. Table index 0 is the undefined colour, 1 below, 2 above, and
 * the level colours start at 3; MapValuesToColorIndices produces these indices and the drawing
 * calls look them up. Changing range, scheme, levels or colours marks the legend as changed, and
 * UpdateColors has to run before table and strip show the change. Property groups save and restore
 * the settings, one group for the legend and one for each level.
 */
#include "BKOColorLegend.h"

#include "BKOClassType.h"
#include "BKOColorSchemes.h"
#include "BKOImage.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// Slightly below FLT_MAX, so that FLT_MAX and infinity in the results are taken as undefined.
constexpr float kUndefinedValue = 2.99e38f;
// The smallest minimum a logarithmic range may start from; its logarithm is -30, still finite.
constexpr float kLogLowerBound = 1e-30f;

// Property groups carry alphas as ints. Narrowing without the clamp would wrap, 300 to 44 for
// instance.
uint8_t ClampAlpha(int alpha)
{
    return static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
}

// The difference hi - lo is an int and may be negative, so falling ramps work too. The result is
// cut, not rounded: 0 to 255 at t = 0.5 gives 127. The clamp comes before the cast because
// converting a float outside the target's range is undefined.
uint8_t Lerp(uint8_t lo, uint8_t hi, float t)
{
    const float v = static_cast<float>(lo) + static_cast<float>(hi - lo) * t;
    return static_cast<uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
}

// The smallest power of two not below n: 28 gives 32, 32 stays 32, and anything up to 1 gives 1.
int NextPowerOfTwo(int64_t n)
{
    int64_t w = 1;
    while (w < n)
        w *= 2;
    return static_cast<int>(w);
}

// A property of another type counts as absent, so the three helpers below return their fallback
// instead of reading a value in the wrong type.
const BKPropertyValue* Typed(const BKPropertyGroup& group, int id, int type)
{
    const BKPropertyValue* value = group.GetPropertyByID(id);
    return value && value->GetType() == type ? value : nullptr;
}
float FloatOr(const BKPropertyGroup& group, int id, float fallback)
{
    const BKPropertyValue* value = Typed(group, id, BK_PT_FLOAT);
    return value ? value->GetFloat() : fallback;
}
int IntOr(const BKPropertyGroup& group, int id, int fallback)
{
    const BKPropertyValue* value = Typed(group, id, BK_PT_INT);
    return value ? value->GetInt() : fallback;
}
BKRGBColor ColorOr(const BKPropertyGroup& group, int id, const BKRGBColor& fallback)
{
    BKRGBColor color = fallback;
    if (const BKPropertyValue* value = Typed(group, id, BK_PT_COLOR))
        value->GetColor(color);
    return color;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Levels

void BKColorLegendLevel::SetColor(const BKRGBColor& color, uint8_t alpha)
{
    SetTopColor(color, alpha);
    SetBottomColor(color, alpha);
}

void BKColorLegendLevel::SetTopColor(const BKRGBColor& color, uint8_t alpha)
{
    m_cTopColor = color;
    m_ucTopAlpha = alpha;
    // The flag protects the level from UpdateLevelColors with keepSpecified. Code that sets a
    // generated colour through these setters has to clear it afterwards.
    m_bColorSpecified = true;
}

void BKColorLegendLevel::SetBottomColor(const BKRGBColor& color, uint8_t alpha)
{
    m_cBottomColor = color;
    m_ucBottomAlpha = alpha;
    m_bColorSpecified = true;
}

bool BKColorLegendLevel::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int legendType,
                                          const BKIntPair& resultID, int levelIndex) const
{
    // The class type must be set first, because it decides how many contexts the group has; the
    // five contexts written below need all of them.
    if (!group.SetClassType(BK_CT_COLOR_LEGEND_LEVEL) || group.GetNumContexts() < 5)
        return false;
    group.SetContext(0, frameSetID);
    group.SetContext(1, legendType);
    group.SetContext(2, resultID.first);
    group.SetContext(3, resultID.second);
    group.SetContext(4, levelIndex);
    return group.AddPropertyColor(BK_PC_LL_TOP_COLOR, m_cTopColor, true) &&
           group.AddPropertyColor(BK_PC_LL_BOTTOM_COLOR, m_cBottomColor, true) &&
           group.AddPropertyFloat(BK_PF_LL_RANGE_MIN, m_Range.minimum, true) &&
           group.AddPropertyFloat(BK_PF_LL_RANGE_MAX, m_Range.maximum, true) &&
           group.AddPropertyFloat(BK_PF_LL_SIZE, m_fSize, true) &&
           group.AddPropertyBool(BK_PB_LL_COLOR_SPECIFIED, m_bColorSpecified, true) &&
           group.AddPropertyInt(BK_PI_LL_LEVEL_ID, m_iLevelID, true) &&
           group.AddPropertyString(BK_PS_LL_LEVEL_NAME, m_sName, true) &&
           group.AddPropertyInt(BK_PI_LL_TOP_ALPHA, m_ucTopAlpha, true) &&
           group.AddPropertyInt(BK_PI_LL_BOTTOM_ALPHA, m_ucBottomAlpha, true);
}

bool BKColorLegendLevel::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    // Colour and alpha arrive as separate properties in any order, while the setters at the end
    // take them as a pair. The locals start from the present values, so a property the group lacks
    // changes nothing.
    BKRGBColor top = m_cTopColor;
    BKRGBColor bottom = m_cBottomColor;
    uint8_t topAlpha = m_ucTopAlpha;
    uint8_t bottomAlpha = m_ucBottomAlpha;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PC_LL_TOP_COLOR:
            value->GetColor(top);
            break;
        case BK_PC_LL_BOTTOM_COLOR:
            value->GetColor(bottom);
            break;
        case BK_PF_LL_RANGE_MIN:
            m_Range.minimum = value->GetFloat();
            break;
        case BK_PF_LL_RANGE_MAX:
            m_Range.maximum = value->GetFloat();
            break;
        case BK_PF_LL_SIZE:
            m_fSize = value->GetFloat();
            break;
        case BK_PB_LL_COLOR_SPECIFIED:
            m_bColorSpecified = value->GetBool();
            break;
        case BK_PI_LL_LEVEL_ID:
            m_iLevelID = value->GetInt();
            break;
        case BK_PS_LL_LEVEL_NAME:
            m_sName = value->GetString();
            break;
        case BK_PI_LL_TOP_ALPHA:
            topAlpha = ClampAlpha(value->GetInt());
            break;
        case BK_PI_LL_BOTTOM_ALPHA:
            bottomAlpha = ClampAlpha(value->GetInt());
            break;
        default:
            break;
        }
    }
    SetTopColor(top, topAlpha);
    SetBottomColor(bottom, bottomAlpha);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction

BKColorLegend::BKColorLegend()
{
    SetClassName("BKColorLegend");
    // Without memory the image stays null, which the methods using it check for. The reference
    // taken here is the legend's own; the destructor gives it back, and BuildTexture moves it to a
    // new image when the pixel format changes.
    m_pTextureImage = new (std::nothrow) BKRGBImage();
    if (m_pTextureImage)
        BKRefCountClass::AddRef(m_pTextureImage);
    SetDefaults();
}

BKColorLegend::~BKColorLegend()
{
    BKRefCountClass::Release(m_pTextureImage);
    FreeTables();
}

void BKColorLegend::SetDefaults()
{
    m_cUndefinedColor = BKRGBColor(150, 150, 150);
    m_cBelowColor = BKRGBColor(0, 0, 255);
    m_cAboveColor = BKRGBColor(255, 0, 0);
    m_ucAboveAlpha = m_ucBelowAlpha = 255;
    m_iDrawAboveBelow = 2;
    m_bDrawUndefined = false;
    m_sAboveText = BKString(u"Above");
    m_sBelowText = BKString(u"Below");
    m_sUndefinedText = BKString(u"Undefined");
    m_bTextContrast = false;
    m_iLegendMode = BK_CL_MODE_INTERPOLATED;
    m_Range = BKFloatRange(0.0f, 1.0f);
    // The scheme and the logarithmic switch come first so that the stops are those of scheme 0
    // over a linear range.
    m_iColorScheme = 0;
    m_bLogarithmic = false;
    // The range and the above colour must be set by now: AddColorStop refuses stops outside the
    // range and starts with the above colour at the upper end.
    BuildInterpolatedStops();
    m_iNumInterpTextureColors = 24;
    m_iScalarTableSize = 20000;
    m_iMaxTextureWidth = 1024;
    m_iLegendType = BK_CL_TYPE_SCALAR;
    m_ResultID.SetUndefined();
    SetBothChanged();
    // Comes last because the table size, the strip's colour count and its width limit set above
    // decide how much is built.
    UpdateColors();
}

void BKColorLegend::SetLegendType(int type)
{
    if (type == m_iLegendType)
        return;
    m_iLegendType = type;
    SetBothChanged();
}

// ---------------------------------------------------------------------------------------------
// Scheme hooks

bool BKColorLegend::GetAboveBelowColors(int scheme, BKRGBColor& above, BKRGBColor& below) const
{
    return BKGetSchemeAboveBelowColors(scheme, above, below);
}

bool BKColorLegend::GetAboveBelowAlpha(int scheme, uint8_t& above, uint8_t& below) const
{
    return BKGetSchemeAboveBelowAlpha(scheme, above, below);
}

bool BKColorLegend::GetSchemeColor(float t, BKRGBColor& color, uint8_t* alpha) const
{
    return BKGetSchemeColor(m_iColorScheme, t, color, alpha);
}

bool BKColorLegend::GetPresetLevelColor(int i, int n, BKRGBColor& color) const
{
    return BKGetPresetLevelColor(m_iColorScheme, i, n, color);
}

// A preset colour for level i of n wins and is opaque. Otherwise the scheme is sampled at t and
// may supply an alpha of its own, so i and n matter to the presets only and t to the scheme only.
void BKColorLegend::GetLevelColor(int i, int n, float t, BKRGBColor& color, uint8_t& alpha) const
{
    alpha = 255;
    if (GetPresetLevelColor(i, n, color))
        return;
    GetSchemeColor(t, color, &alpha);
}

bool BKColorLegend::BuildInterpolatedStops()
{
    m_Levels.SetSize(0);
    BKColorStop stops[BK_MAX_COLOR_STOPS];
    const int n = BKGetSchemeStops(m_iColorScheme, m_Range.minimum, m_Range.maximum, stops);
    bool ok = true;
    // The call stands before the && so that one refused stop does not keep the later ones from
    // being added; the result is still false.
    for (int i = 0; i < n; ++i)
        ok = AddColorStop(stops[i].value, stops[i].color, stops[i].alpha) && ok;
    SetBothChanged();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Mapping

void BKColorLegend::MapValuesToColorIndices(const float* values, int valueCount,
                                            const int* indexList, int itemCount,
                                            uint16_t* out) const
{
    if (itemCount <= 0 || valueCount < 0 || !out)
        return;
    // Without values each item is undefined, so the output is written in full whenever there is an
    // output to write.
    if (valueCount == 0 || !values)
    {
        for (int i = 0; i < itemCount; ++i)
            out[i] = 0;
        return;
    }
    // The count is that of the colour table, so the table has to be built before values are
    // mapped.
    const int n = m_iNumLevelColors;
    const float min = m_Range.minimum;
    const float extent = m_Range.maximum - min;
    // The range spans n - 1 steps and 0.5 rounds to the nearest entry. For range 0 to 1 and n = 5
    // the factor is 4: 0.3 gives 1.7, entry 1, index 4; 1.0 gives 4.5, entry 4, index 7. An empty
    // range gives factor 0, which puts its values on the first entry instead of dividing by zero.
    const float b = extent > 0.0f ? static_cast<float>(n - 1) / extent : 0.0f;
    const float fn = static_cast<float>(n);
    float l0 = 0.0f;
    float logFactor = 0.0f;
    if (m_bLogarithmic)
    {
        // The same bound as in BuildColorTable, so that an index and the colour stored under it
        // belong to the same value.
        const BKFloatRange r = BoundForLogarithm(m_Range);
        l0 = std::log10(r.minimum);
        const float d = std::log10(r.maximum) - l0;
        logFactor = d > 0.0f ? static_cast<float>(n - 1) / d : 0.0f;
    }
    for (int i = 0; i < itemCount; ++i)
    {
        const int j = indexList ? indexList[i] : i;
        // An index list may point outside the values; such an item becomes undefined and nothing
        // is read for it.
        if (j < 0 || j >= valueCount)
        {
            out[i] = 0;
            continue;
        }
        const float v = values[j];
        // Not a number counts as undefined too.
        if (!(v <= kUndefinedValue))
        {
            out[i] = 0;
            continue;
        }
        float l;
        if (m_bLogarithmic)
        {
            // Zero and negative values have no logarithm and lie below any logarithmic range.
            if (v <= 0.0f)
            {
                out[i] = 1;
                continue;
            }
            l = (std::log10(v) - l0) * logFactor + 0.5f;
        }
        else
            l = (v - min) * b + 0.5f;
        // Values up to half a step outside the range still get the end entries: with 0 to 1 and n
        // = 5, -0.1 gives 0.1 and index 3, while -0.2 gives -0.3 and index 1. The negated test
        // also catches not a number, which minus infinity times a zero factor produces. The
        // largest index is n + 2 and has to fit 16 bits.
        if (!(l >= 0.0f))
            out[i] = 1;
        else if (l >= fn)
            out[i] = 2;
        else
            out[i] = static_cast<uint16_t>(static_cast<int>(l) + 3);
    }
}

uint16_t BKColorLegend::GetColorIndex(float value) const
{
    uint16_t index = 0;
    // A list of one value goes through the array mapping, so single values and whole arrays cannot
    // be coloured by different rules.
    MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
    return index;
}

// The first level with the id wins; an unknown id gives 0, the index of the undefined colour.
int BKColorLegend::GetColorIndexOfLevelId(int id) const
{
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        if (m_Levels[i].m_iLevelID == id)
            return LevelIndexToColorIndex(i);
    }
    return 0;
}

bool BKColorLegend::GetLevelIds(BKIntArray& ids) const
{
    const int n = m_Levels.GetCount();
    // Without levels the caller's array keeps its old content although the result is true.
    if (n == 0)
        return true;
    if (!ids.Alloc(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        ids[i] = m_Levels[i].m_iLevelID;
    return true;
}

bool BKColorLegend::FindLevel(float value, BKColorLegendLevel* level, int* position) const
{
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        // A value on the border that two ranges both accept goes to the earlier level.
        if (m_Levels[i].m_Range.ContainsApprox(value))
        {
            if (level)
                *level = m_Levels[i];
            if (position)
                *position = i;
            return true;
        }
    }
    return false;
}

BKRGBColor BKColorLegend::GetColorByIndex(uint16_t index) const
{
    // Without a table, or past its last entry, the index falls back to the undefined colour.
    if (!m_pColorTable || index >= m_iNumLevelColors + 3)
        index = 0;
    // Part legends keep no strip (their texture is never rebuilt), so they answer from the table.
    if (m_bTexturedFringes && m_iLegendType != BK_CL_TYPE_PARTS && m_pTextureImage &&
        m_pTextureImage->GetData() && m_pTextureCoords)
    {
        // The undefined entry has the coordinate 0.5, which points into the middle of the level
        // colours, so its colour cannot be read from the strip.
        if (index == 0)
            return m_cUndefinedColor;
        const int width = m_pTextureImage->GetWidth();
        int column = static_cast<int>(static_cast<float>(width) * m_pTextureCoords[index] + 0.5f);
        // s reaches 0.99, which rounds past the last column of narrow strips.
        if (column > width - 1)
            column = width - 1;
        return m_pTextureImage->GetPixel(column, 0);
    }
    return m_pColorTable ? m_pColorTable[index] : m_cUndefinedColor;
}

float BKColorLegend::GetTextureSByIndex(uint16_t index) const
{
    if (!m_pTextureCoords)
        return 0.5f;
    return index < m_iNumLevelColors + 3 ? m_pTextureCoords[index] : m_pTextureCoords[0];
}

// With textured fringes the alpha argument has no effect, because the strip holds the alphas of
// its colours.
void BKColorLegend::SetGLColorOrTexCoord(float value, uint8_t alpha) const
{
    const uint16_t index = GetColorIndex(value);
    if (m_bTexturedFringes)
    {
        float s, t;
        GetTextureCoordinateByIndex(index, s, t);
        glTexCoord2f(s, t);
    }
    else
        SetGLColorByIndex(index, alpha);
}

// No change is marked, since UpdateColors does not look at this switch when it builds the table
// and the strip.
void BKColorLegend::SetTexturedFringes(bool on)
{
    m_bTexturedFringes = on;
}

int BKColorLegend::GetTextureChangeCount() const
{
    return m_pTextureImage ? m_pTextureImage->GetChangeCount() : 0;
}

bool BKColorLegend::IsReady() const
{
    return !LacksColorTables() && m_pTextureImage && m_pTextureImage->GetData();
}

// Needs a current GL context with the target texture bound, because glTexImage2D fills whichever
// texture is bound to GL_TEXTURE_2D.
bool BKColorLegend::UploadTexture()
{
    if (!m_pTextureImage)
        return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The whole strip is uploaded, so it is its width that must fit.
    if (maxSize > 0 && maxSize < m_pTextureImage->GetWidth())
    {
        // BuildTexture sizes the strip by these members, so the smaller limit goes in first. A
        // strip of 1000 colours in 2048 columns meeting a limit of 1024 is rebuilt with 819
        // colours in 1024 columns.
        m_iMaxTextureWidth = maxSize;
        if (m_iLegendMode == BK_CL_MODE_INTERPOLATED)
            m_iNumInterpTextureColors = maxSize;
        BuildTexture();
    }
    if (!m_pTextureImage->GetData())
        return false;
    const bool rgba = m_pTextureImage->GetBytesPerPixel() == 4;
    // The image rows are packed tightly. Two RGB columns take 6 bytes, but with an alignment of 4
    // GL would step 8 bytes to the next row. The old alignment is put back below for the caller's
    // other uploads.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? 4 : 3, m_pTextureImage->GetWidth(),
                 m_pTextureImage->GetHeight(), 0, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 m_pTextureImage->GetData());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Linear filtering would blend neighbouring columns and so smear the borders between levels
    // and the below and above colours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Coordinate generation would replace the coordinates given with glTexCoord2f.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Levels and ranges

BKFloatRange BKColorLegend::BoundForLogarithm(const BKFloatRange& range)
{
    // The negated comparisons also catch not a number. (-5, 100) becomes (1e-30, 100), (0, 0)
    // becomes (1e-10, 1), and a range whose minimum is large enough stays as it is.
    BKFloatRange r = range;
    if (!(r.minimum >= kLogLowerBound))
    {
        if (!(r.maximum >= kLogLowerBound))
            r.Set(1e-10f, 1.0f);
        else
            r.minimum = kLogLowerBound;
    }
    return r;
}

bool BKColorLegend::SetNumLevels(int n, bool resetRanges)
{
    // A count out of bounds is clamped, not refused, so the caller may end up with fewer levels
    // than it asked for.
    n = n < 0 ? 0 : (n > BK_CL_MAX_NUM_LEVELS ? BK_CL_MAX_NUM_LEVELS : n);
    if (n == m_Levels.GetCount() && !resetRanges)
        return true;
    if (!m_Levels.SetSize(n))
        return false;
    // Legends of other types have one table entry and one strip colour for each level, so both
    // follow the count at once. A scalar legend's sizes do not depend on the number of levels.
    if (m_iLegendType != BK_CL_TYPE_SCALAR)
    {
        SetTextureColorCount(n);
        SetNumLevelColors(n);
    }
    SetBothChanged();
    if (resetRanges)
        DistributeLevelRanges();
    // Runs after the list has its final size, because each level's place in the scheme depends on
    // the count. Colours marked as specified survive.
    UpdateLevelColors(false, true);
    return true;
}

bool BKColorLegend::SetLegendMode(int mode)
{
    // Setting the present mode again is refused as well, which keeps the existing levels from
    // being rebuilt.
    if (mode == m_iLegendMode || (mode != BK_CL_MODE_LEVELS && mode != BK_CL_MODE_INTERPOLATED))
        return false;
    m_iLegendMode = mode;
    SetBothChanged();
    if (mode == BK_CL_MODE_LEVELS)
    {
        // Emptying the list first leaves no old level whose specified colour UpdateLevelColors
        // would keep among the ten new ones.
        SetNumLevels(0, true);
        return SetNumLevels(10, true);
    }
    return BuildInterpolatedStops();
}

void BKColorLegend::RescaleLevels(const BKFloatRange& from, const BKFloatRange& to)
{
    const float extent = from.GetExtent();
    // A range without extent has no scale to map from; the negated test stops not a number too.
    if (!(extent != 0.0f))
        return;
    const float factor = to.GetExtent() / extent;
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        // Both ends keep their relative place: from (0, 10) to (0, 100) a level of (2, 4) becomes
        // (20, 40).
        BKFloatRange& r = m_Levels[i].m_Range;
        r.Set(to.minimum + (r.minimum - from.minimum) * factor,
              to.minimum + (r.maximum - from.minimum) * factor);
    }
}

bool BKColorLegend::SetRange(const BKFloatRange& range, bool rescaleLevels)
{
    // An infinite or undefined end would spread through the level borders and the table steps, so
    // the old range stays.
    if (!std::isfinite(range.minimum) || !std::isfinite(range.maximum))
        return false;
    // The logarithmic bound comes first, so that a range of zeros becomes (1e-10, 1).
    BKFloatRange r = m_bLogarithmic ? BoundForLogarithm(range) : range;
    // Equal ends are pulled apart because later code divides by the extent: (0, 0) becomes (0, 1),
    // (5, 5) becomes (5, 10) and (-4, -4) becomes (-4, -2).
    if (BKIsEqualRelative(r.minimum, r.maximum))
    {
        if (BKIsZero(r.minimum))
            r.Set(0.0f, 1.0f);
        else
            r.maximum = r.minimum > 0.0f ? 2.0f * r.minimum : 0.5f * r.minimum;
    }
    if (r == m_Range)
        return false;
    // Needs the old range, so it must come before the assignment.
    if (rescaleLevels)
        RescaleLevels(m_Range, r);
    m_Range = r;
    // A linear rescale would not keep the levels equally wide on the logarithmic scale, so here
    // they are laid out anew whether or not rescaling was asked for.
    if (m_bLogarithmic)
        DistributeLevelRanges();
    SetBothChanged();
    return true;
}

bool BKColorLegend::SetLogarithmicMode(bool on, bool redistribute)
{
    if (on == m_bLogarithmic)
        return false;
    m_bLogarithmic = on;
    if (on)
    {
        // The bound applies at once, so that no table is built from the log of zero.
        const BKFloatRange bounded = BoundForLogarithm(m_Range);
        if (redistribute)
            RescaleLevels(m_Range, bounded);
        m_Range = bounded;
    }
    // Also runs when the mode is switched off, to make the levels equally wide in value again. The
    // range keeps the bound it got while the mode was on.
    if (redistribute)
        DistributeLevelRanges();
    SetBothChanged();
    return true;
}

bool BKColorLegend::SetColorScheme(int scheme, bool applyDefaults)
{
    if (scheme < 0 || scheme >= BK_NUM_COLOR_SCHEMES)
        return false;
    m_iColorScheme = scheme;
    // Comes before the stops are rebuilt, because the first stop borrows the above colour.
    if (applyDefaults)
    {
        GetAboveBelowColors(scheme, m_cAboveColor, m_cBelowColor);
        GetAboveBelowAlpha(scheme, m_ucAboveAlpha, m_ucBelowAlpha);
    }
    m_bColorsChanged = true;
    // In level mode the ranges and specified colours stay and only generated colours change. In
    // interpolated mode the levels are replaced by the stops of the new scheme, and stops added by
    // hand are lost.
    if (m_iLegendMode == BK_CL_MODE_LEVELS)
        UpdateLevelColors(false, true);
    else
        BuildInterpolatedStops();
    return true;
}

bool BKColorLegend::SetNumInterpolatedContourLevels(int n)
{
    // This is the number of strip columns BuildTexture asks for in interpolated mode; the levels
    // themselves do not change.
    m_iNumInterpTextureColors = n < 1 ? 1 : n;
    SetBothChanged();
    return true;
}

bool BKColorLegend::UpdateLevelColors(bool reverse, bool keepSpecified)
{
    const int n = m_Levels.GetCount();
    if (n == 0)
        return false;
    BKRGBColor color;
    uint8_t alpha = 255;
    // A single level is treated apart because the position i / (n - 1) below would divide by zero.
    if (n == 1)
    {
        GetLevelColor(0, 1, 0.0f, color, alpha);
        m_Levels[0].SetColor(color, 255);
        m_Levels[0].m_bColorSpecified = false;
    }
    else
    {
        // The outside colours change places along with the levels, so each stays next to the end
        // it matched. A second reversed call swaps them back.
        if (reverse)
        {
            const BKRGBColor below = m_cBelowColor;
            m_cBelowColor = m_cAboveColor;
            m_cAboveColor = below;
        }
        for (int j = 0; j < n; ++j)
        {
            BKColorLegendLevel& level = m_Levels[j];
            if (keepSpecified && level.m_bColorSpecified)
                continue;
            // The scheme is read backwards while the levels keep their order: with n = 5 level 0
            // takes position 4, t = 1, and level 4 takes position 0, t = 0.
            const int i = reverse ? n - 1 - j : j;
            GetLevelColor(i, n, static_cast<float>(i) / static_cast<float>(n - 1), color, alpha);
            level.SetColor(color, alpha);
            // SetColor has just marked the colour as specified. Clearing the mark lets the next
            // scheme change replace this generated colour.
            level.m_bColorSpecified = false;
        }
    }
    m_bColorsChanged = true;
    return true;
}

void BKColorLegend::DistributeLevelRanges()
{
    const int n = m_Levels.GetCount();
    if (n == 0)
        return;
    if (m_bLogarithmic)
    {
        const BKFloatRange r = BoundForLogarithm(m_Range);
        const double lo = std::log10(static_cast<double>(r.minimum));
        // Equal steps in the exponent: 1 to 1000 with three levels gives 1 to 10, 10 to 100 and
        // 100 to 1000. Each border is computed from its number, not by adding up, so rounding
        // errors do not grow, and neighbours get their common border from the same formula.
        const double step = (std::log10(static_cast<double>(r.maximum)) - lo) / n;
        for (int i = 0; i < n; ++i)
            m_Levels[i].m_Range.Set(static_cast<float>(std::pow(10.0, lo + i * step)),
                                    static_cast<float>(std::pow(10.0, lo + (i + 1) * step)));
        return;
    }
    const float step = (m_Range.maximum - m_Range.minimum) / static_cast<float>(n);
    float lo = m_Range.minimum;
    // Both ends advance by the same additions, so the top of one level equals the bottom of the
    // next and no gap opens between them.
    float hi = m_Range.minimum + step;
    for (int i = 0; i < n; ++i)
    {
        m_Levels[i].m_Range.Set(lo, hi);
        lo += step;
        hi += step;
    }
}

bool BKColorLegend::AddColorStop(float value, const BKRGBColor& color, uint8_t alpha)
{
    if (!m_Range.ContainsApprox(value))
        return false;
    // Builds the ramp by splitting. On the range 0 to 1, blue at 0 makes one level from blue to
    // the above colour; green at 0.5 splits it into blue to green and green to above; red at 1
    // then replaces the above colour at the top.
    const int n = m_Levels.GetCount();
    if (n == 0)
    {
        BKColorLegendLevel level;
        level.m_Range = m_Range;
        level.m_cBottomColor = color;
        level.m_ucBottomAlpha = alpha;
        level.m_cTopColor = m_cAboveColor;
        level.m_ucTopAlpha = m_ucAboveAlpha;
        if (!m_Levels.SetAtGrow(0, level))
            return false;
    }
    else
    {
        // The loop goes on after a match at a border, because an inner border belongs to two
        // levels: the stop becomes the top colour of one and the bottom colour of the next.
        for (int i = 0; i < n; ++i)
        {
            BKColorLegendLevel& level = m_Levels[i];
            if (BKIsEqualRelative(level.m_Range.minimum, value))
            {
                level.m_cBottomColor = color;
                level.m_ucBottomAlpha = alpha;
            }
            else if (BKIsEqualRelative(level.m_Range.maximum, value))
            {
                level.m_cTopColor = color;
                level.m_ucTopAlpha = alpha;
            }
            else if (value > level.m_Range.minimum && value < level.m_Range.maximum)
            {
                // The upper half is copied before the insertion, which may move the array's
                // storage and leave the reference level dangling. That is why the lower half is
                // fetched again by its index.
                BKColorLegendLevel upper = level;
                upper.m_Range.minimum = value;
                upper.m_cBottomColor = color;
                upper.m_ucBottomAlpha = alpha;
                if (!m_Levels.InsertAt(i + 1, upper))
                    return false;
                BKColorLegendLevel& lower = m_Levels[i];
                lower.m_Range.maximum = value;
                lower.m_cTopColor = color;
                lower.m_ucTopAlpha = alpha;
                m_bColorsChanged = true;
                return true;
            }
        }
    }
    SetBothChanged();
    return true;
}

// Both the table and the strip take their level colours from here. Position 0 is the bottom colour
// and 1 the top: for a level of 10 to 20 with red from 0 to 200, the value 15 gives 100. Values
// outside are clamped to the nearer end, and a level without extent answers with its bottom
// colour.
void BKColorLegend::GetLevelColorAt(const BKColorLegendLevel& level, float value, BKRGBColor& color,
                                    uint8_t& alpha)
{
    const float extent = level.m_Range.maximum - level.m_Range.minimum;
    float t = extent > 0.0f ? (value - level.m_Range.minimum) / extent : 0.0f;
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    color = BKRGBColor(Lerp(level.m_cBottomColor.r, level.m_cTopColor.r, t),
                       Lerp(level.m_cBottomColor.g, level.m_cTopColor.g, t),
                       Lerp(level.m_cBottomColor.b, level.m_cTopColor.b, t));
    alpha = Lerp(level.m_ucBottomAlpha, level.m_ucTopAlpha, t);
}

// ---------------------------------------------------------------------------------------------
// Colour table and texture

void BKColorLegend::FreeTables()
{
    std::free(m_pColorTable);
    std::free(m_pTextureCoords);
    m_pColorTable = nullptr;
    m_pTextureCoords = nullptr;
    // The count must drop with the arrays, because the mapping and the lookups take it as the
    // number of valid entries.
    m_iNumLevelColors = 0;
}

bool BKColorLegend::SetNumLevelColors(int n)
{
    if (n < 0)
        n = 0;
    // A table of the right size is kept with its colours and coordinates, and the mapping is not
    // marked as changed.
    if (n == m_iNumLevelColors && m_pColorTable)
        return true;
    FreeTables();
    // Indices handed out for the old size now mean other colours, so stored ones have to be mapped
    // again.
    m_bMappingChanged = true;
    if (n == 0)
        return true;
    // Three entries for undefined, below and above precede the level colours: n = 10 makes 13
    // entries, the last at index 12.
    const size_t entries = static_cast<size_t>(n) + 3;
    m_pColorTable = static_cast<BKRGBColor*>(std::malloc(entries * sizeof(BKRGBColor)));
    m_pTextureCoords = static_cast<float*>(std::malloc(entries * sizeof(float)));
    if (!m_pColorTable || !m_pTextureCoords)
    {
        FreeTables();
        return BKReportAllocError("BKColorLegend::SetNumLevelColors()", __FILE__, __LINE__);
    }
    // Fills all entries, so that a lookup before BuildColorTable finds the undefined colour and
    // not raw memory.
    for (size_t i = 0; i < entries; ++i)
    {
        m_pColorTable[i] = m_cUndefinedColor;
        m_pTextureCoords[i] = 0.5f;
    }
    m_iNumLevelColors = n;
    return true;
}

bool BKColorLegend::BuildColorTable()
{
    const int n = m_iLegendType == BK_CL_TYPE_SCALAR ? m_iScalarTableSize : m_Levels.GetCount();
    if (!SetNumLevelColors(n))
        return false;
    // Success without a table means a count of 0, which leaves nothing to fill.
    if (!m_pColorTable)
        return true;
    m_pColorTable[0] = m_cUndefinedColor;
    m_pColorTable[1] = m_cBelowColor;
    m_pColorTable[2] = m_cAboveColor;
    const int levels = m_Levels.GetCount();
    if (levels == 0)
    {
        for (int k = 0; k < n; ++k)
            m_pColorTable[3 + k] = m_cUndefinedColor;
        return true;
    }
    const float min = m_Range.minimum;
    // Dividing by n - 1 puts the first entry on the minimum and the last on the maximum, the
    // inverse of the factor in MapValuesToColorIndices. Range 0 to 1 with n = 5 samples 0, 0.25,
    // 0.5, 0.75 and 1.
    const float step = n < 2 ? 1.0f : (m_Range.maximum - min) / static_cast<float>(n - 1);
    float l0 = 0.0f, logStep = 0.0f;
    if (m_bLogarithmic)
    {
        const BKFloatRange r = BoundForLogarithm(m_Range);
        l0 = std::log10(r.minimum);
        logStep = n < 2 ? 0.0f : (std::log10(r.maximum) - l0) / static_cast<float>(n - 1);
    }
    int current = 0;
    uint8_t alpha;
    for (int k = 0; k < n; ++k)
    {
        const float v = m_bLogarithmic ? std::pow(10.0f, l0 + static_cast<float>(k) * logStep)
                                       : min + static_cast<float>(k) * step;
        // The sampled values rise, so the search only moves forward, at most one level for each
        // entry. A value exactly on a border still belongs to the lower level, and values past the
        // last level stay with it.
        if (v > m_Levels[current].m_Range.maximum && current + 1 < levels)
            ++current;
        // The alpha is dropped, since the table holds plain colours; transparency reaches the
        // drawing through the strip.
        GetLevelColorAt(m_Levels[current], v, m_pColorTable[3 + k], alpha);
    }
    return true;
}

bool BKColorLegend::SetTextureColorCount(int n)
{
    if (!m_pTextureImage)
        return false;
    if (n <= 0)
    {
        m_pTextureImage->FreeData();
        m_iTextureColorCount = 0;
        return true;
    }
    // Leaves an existing strip of the same count untouched, so its size and its pixels stay as
    // they are.
    if (m_pTextureImage->GetData() && n == m_iTextureColorCount)
        return true;
    const int maxWidth = m_iMaxTextureWidth < 1 ? 1 : m_iMaxTextureWidth;
    // A fifth more columns than colours leaves room for the below and above colours at the sides:
    // 24 colours need 28 columns, rounded up to 32 further down.
    int64_t w = static_cast<int64_t>(n) + static_cast<int64_t>(0.2f * static_cast<float>(n));
    if (w > maxWidth)
    {
        // At the limit the colours shrink to keep that margin: 1000 colours would need 1200
        // columns, so a limit of 1024 leaves 819 colours.
        n = static_cast<int>(std::floor(0.8 * maxWidth));
        w = maxWidth;
    }
    if (n < 1)
        n = 1;
    if (!m_pTextureImage->Alloc(NextPowerOfTwo(w), 8, true))
    {
        m_iTextureColorCount = 0;
        return false;
    }
    m_iTextureColorCount = n;
    SetBothChanged();
    return true;
}

void BKColorLegend::SetMaxTextureWidth(int width)
{
    // Takes effect when the strip is next allocated; the present one keeps its width.
    m_iMaxTextureWidth = width < 1 ? 1 : width;
}

bool BKColorLegend::BuildTexture()
{
    if (!m_pTextureImage)
        return false;
    // In interpolated mode the caller's count applies. In level mode a scalar legend uses the
    // whole width, 819 of 1024 columns, to place the borders finely, and other types need one
    // column for each level.
    int requested = m_iNumInterpTextureColors;
    if (m_iLegendMode == BK_CL_MODE_LEVELS)
        requested = m_iLegendType == BK_CL_TYPE_SCALAR
                        ? static_cast<int>(std::floor(0.8 * m_iMaxTextureWidth))
                        : m_Levels.GetCount();
    SetTextureColorCount(requested);

    const bool alpha = HasTransparentColors();
    const int bpp = m_pTextureImage->GetBytesPerPixel();
    // The image class fixes the bytes per pixel, so the image is replaced when transparency
    // appears or goes away. The new one has the same size, which keeps the colour count valid.
    if ((alpha && bpp == 3) || (!alpha && bpp == 4))
    {
        BKRGBImage* image =
            alpha ? new (std::nothrow) BKRGBAImage() : new (std::nothrow) BKRGBImage();
        if (!image)
            return BKReportAllocError("BKColorLegend::BuildTexture()", __FILE__, __LINE__);
        BKRefCountClass::AddRef(image);
        if (m_pTextureImage->GetData() &&
            !image->Alloc(m_pTextureImage->GetWidth(), m_pTextureImage->GetHeight(), true))
            m_iTextureColorCount = 0;
        // Carrying the count over keeps a user who compares GetTextureChangeCount from seeing it
        // start again with the new image.
        image->SetChangeCount(m_pTextureImage->GetChangeCount());
        // The old image has to live until its size and change count have been read.
        BKRefCountClass::Release(m_pTextureImage);
        m_pTextureImage = image;
    }
    BKRGBImage& img = *m_pTextureImage;
    const int width = img.GetData() ? img.GetWidth() : 0;
    const int e = width > 0 ? m_iTextureColorCount : 0;
    // Centres the colours: 24 of them in 32 columns run from column 4 to column 27.
    const int first = (width - e) / 2;
    const int last = first + e - 1;
    if (width > 0)
    {
        img.Fill(m_cUndefinedColor);
        const bool rgba = img.GetBytesPerPixel() == 4;
        // The helper below writes row 0 only, so the alpha of the other rows has to be set here.
        if (rgba)
            for (int y = 0; y < img.GetHeight(); ++y)
                for (int x = 0; x < width; ++x)
                    img.SetAlpha(x, y, 255);
        auto put = [&](int x, const BKRGBColor& c, uint8_t a)
        {
            img.SetPixel(x, 0, c);
            if (rgba)
                img.SetAlpha(x, 0, a);
        };
        const int levels = m_Levels.GetCount();
        if (levels > 0 && e > 0)
        {
            if (m_iLegendType == BK_CL_TYPE_SCALAR)
            {
                float v = m_Range.minimum;
                float h =
                    e <= 1 ? 1.0f : (m_Range.maximum - m_Range.minimum) / static_cast<float>(e - 1);
                // In this mode v and h are exponents, and each column turns v back into a value
                // before it looks for the level.
                if (m_bLogarithmic)
                {
                    const BKFloatRange r = BoundForLogarithm(m_Range);
                    v = std::log10(r.minimum);
                    h = (std::log10(r.maximum) - v) / static_cast<float>(e);
                }
                int current = 0;
                for (int x = first; x <= last; ++x)
                {
                    const float sample = m_bLogarithmic ? std::pow(10.0f, v) : v;
                    // Moving on only when the present level no longer holds the sample relies on
                    // ascending levels; the last level takes everything that remains.
                    if (!m_Levels[current].m_Range.ContainsApprox(sample) && current + 1 < levels)
                        ++current;
                    BKRGBColor c;
                    uint8_t a;
                    GetLevelColorAt(m_Levels[current], sample, c, a);
                    put(x, c, a);
                    v += h;
                }
            }
            else
            {
                // More columns than levels (interpolated mode) stretch the levels over the strip.
                for (int i = 0; i < e; ++i)
                {
                    // With 24 columns and 6 levels each level gets four columns. The product is
                    // formed in 64 bits because column times level count can exceed an int.
                    const int level =
                        e <= levels ? i : static_cast<int>(static_cast<int64_t>(i) * levels / e);
                    const BKColorLegendLevel& l = m_Levels[level < levels ? level : levels - 1];
                    // These levels are shown as one flat colour, the top one; there is no ramp
                    // inside them.
                    put(first + i, l.m_cTopColor, l.m_ucTopAlpha);
                }
            }
        }
        auto copy = [&](int to, int from)
        { put(to, img.GetPixel(from, 0), rgba ? img.GetAlpha(from, 0) : 255); };
        // Each end colour is repeated once outside the colours, since the last table entry's
        // coordinate lies just past them: 4 + 24 of 32 columns is 0.875 and hits column 28, which
        // must look like column 27. So below fills columns 0 to 2 and above 29 to 31.
        if (first >= 1 && first < width)
            copy(first - 1, first);
        if (last < width - 1 && last >= 0)
            copy(last + 1, last);
        for (int x = 0; x <= first - 2; ++x)
            put(x, m_cBelowColor, m_ucBelowAlpha);
        for (int x = last + 2; x < width; ++x)
            put(x, m_cAboveColor, m_ucAboveAlpha);
    }
    // Runs without pixels too; a width of 0 gives the level entries a neutral 0.5.
    ComputeTextureCoordinates(first, width);
    img.Touch();
    return true;
}

void BKColorLegend::ComputeTextureCoordinates(int first, int width)
{
    if (!m_pTextureCoords)
        return;
    // Near the ends 0.01 and 0.99 fall on the outer columns, 0 and 31 of 32, which hold the below
    // and above colours.
    m_pTextureCoords[0] = 0.5f;
    m_pTextureCoords[1] = 0.01f;
    m_pTextureCoords[2] = 0.99f;
    const int n = m_iNumLevelColors;
    if (width <= 0)
    {
        for (int k = 0; k < n; ++k)
            m_pTextureCoords[3 + k] = 0.5f;
        return;
    }
    const float w = static_cast<float>(width);
    const float e = static_cast<float>(m_iTextureColorCount);
    const float f = static_cast<float>(first);
    for (int k = 0; k < n; ++k)
    {
        // Spreads the entries over the coloured part only. With n = 5 and 24 colours from column 4
        // of 32, entry 0 gets 0.125, entry 2 gets 0.5 and entry 4 gets 0.875.
        const float p = n < 2 ? 0.5f : static_cast<float>(k) / static_cast<float>(n - 1);
        float s = p * e / w + f / w;
        // The texture repeats, so a coordinate of 1 would wrap to the first column. Four colours
        // fill four columns without a margin, and their last entry would do just that.
        s = s < 0.01f ? 0.01f : (s > 0.99f ? 0.99f : s);
        m_pTextureCoords[3 + k] = s;
    }
}

bool BKColorLegend::UpdateColors()
{
    if (m_iLegendMode == BK_CL_MODE_LEVELS && m_Levels.GetCount() == 0)
        return true;
    // The table comes first because its allocation also creates the coordinate array that
    // BuildTexture fills.
    if (!BuildColorTable())
        return false;
    if (m_iLegendType != BK_CL_TYPE_PARTS && !BuildTexture())
        return false;
    // Reached only when everything was built; after a failure the mark stays and the work can be
    // tried again. The mark for a changed mapping is not cleared here.
    m_bColorsChanged = false;
    return true;
}

void BKColorLegend::FreeColorTables()
{
    // Levels, range and colours stay, so UpdateColors can build everything again.
    FreeTables();
    if (m_pTextureImage)
        m_pTextureImage->FreeData();
    m_iTextureColorCount = 0;
}

bool BKColorLegend::ApplyLevelPropertyGroup(int i, const BKPropertyGroup& group)
{
    if (i < 0 || i >= m_Levels.GetCount())
        return false;
    m_Levels[i].ApplyPropertyGroup(group);
    // A level group may carry a range as well as colours, so both marks are set.
    SetBothChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colours

void BKColorLegend::SetUndefinedColor(const BKRGBColor& color)
{
    m_cUndefinedColor = color;
    m_bColorsChanged = true;
}

void BKColorLegend::SetBelowColor(const BKRGBColor& color, uint8_t alpha)
{
    m_cBelowColor = color;
    m_ucBelowAlpha = alpha;
    m_bColorsChanged = true;
}

void BKColorLegend::SetAboveColor(const BKRGBColor& color, uint8_t alpha)
{
    m_cAboveColor = color;
    m_ucAboveAlpha = alpha;
    m_bColorsChanged = true;
}

void BKColorLegend::SetAboveBelowFromLevels()
{
    const int n = m_Levels.GetCount();
    if (n == 0)
        return;
    // Both outside colours become opaque, whatever alpha the levels have.
    SetBelowColor(m_Levels[0].m_cBottomColor, 255);
    SetAboveColor(m_Levels[n - 1].m_cTopColor, 255);
}

bool BKColorLegend::HasTransparentColors() const
{
    // Decides between the RGB and the RGBA strip. One transparent colour is enough, and the
    // outside colours count even if no value falls outside.
    if (m_ucAboveAlpha != 255 || m_ucBelowAlpha != 255)
        return true;
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        if (m_Levels[i].m_ucTopAlpha != 255 || m_Levels[i].m_ucBottomAlpha != 255)
            return true;
    }
    return false;
}

bool BKColorLegend::ShouldDrawAboveBelow() const
{
    if (m_iLegendType != BK_CL_TYPE_SCALAR)
        return false;
    if (m_iDrawAboveBelow == 1)
        return true;
    // Mode 1 has been answered above; mode 2 depends on the colours, and other modes answer no.
    // The comparison needs a built table.
    if (m_iDrawAboveBelow != 2 || !m_pColorTable || m_iNumLevelColors < 1)
        return false;
    // The outside colours are worth showing when one of them differs from its neighbouring end of
    // the table; index 3 is the first level entry and count + 2 the last.
    return m_cBelowColor != m_pColorTable[3] ||
           m_cAboveColor != m_pColorTable[m_iNumLevelColors + 2];
}

void BKColorLegend::SetDrawAboveBelowColors(int mode)
{
    m_iDrawAboveBelow = mode;
}

// ---------------------------------------------------------------------------------------------
// Property groups

bool BKColorLegend::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    // The mode goes first because changing it rebuilds the levels and because the level count
    // below is obeyed in level mode only. A group without a mode selects level mode.
    SetLegendMode(group.GetInt(BK_PI_CL_LEGEND_MODE, BK_CL_MODE_LEVELS));
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        BKRGBColor color;
        switch (value->GetID())
        {
        case BK_PI_CL_NUM_LEVELS:
            if (m_iLegendMode == BK_CL_MODE_LEVELS)
                SetNumLevels(value->GetInt(), true);
            break;
        case BK_PC_CL_UNDEFINED_COLOR:
            SetUndefinedColor(value->GetColor(color));
            break;
        case BK_PI_CL_DRAW_ABOVE_BELOW_COLORS:
            SetDrawAboveBelowColors(value->GetInt());
            break;
        case BK_PB_CL_DRAW_UNDEFINED_COLOR:
            SetDrawUndefinedColor(value->GetBool());
            break;
        case BK_PS_CL_ABOVE_COLOR_TEXT:
            SetAboveText(value->GetString());
            break;
        case BK_PS_CL_BELOW_COLOR_TEXT:
            SetBelowText(value->GetString());
            break;
        case BK_PS_CL_UNDEFINED_COLOR_TEXT:
            SetUndefinedText(value->GetString());
            break;
        case BK_PB_CL_TEXTURED_FRINGES:
            SetTexturedFringes(value->GetBool());
            break;
        case BK_PS_CL_DESCRIPTION:
            SetDescription(value->GetString());
            break;
        case BK_PB_CL_AUTO_DESCRIPTION:
            SetAutoDescription(value->GetBool());
            break;
        case BK_PI_CL_MAX_NUM_DRAW_LEVELS:
            SetMaxNumDrawLevels(value->GetInt());
            break;
        case BK_PI_CL_MAX_NUM_TICKMARKS:
            SetMaxNumTickMarks(value->GetInt());
            break;
        case BK_PI_CL_DISPLAY_MODE:
            SetDisplayMode(value->GetInt());
            break;
        case BK_PB_CL_AUTO_PLACEMENT:
            SetAutoPlacement(value->GetBool());
            break;
        case BK_PB_CL_DRAW_TICKMARKS:
            SetDrawTickMarks(value->GetBool());
            break;
        case BK_PB_CL_LOGARITHMIC_MODE:
            SetLogarithmicMode(value->GetBool(), true);
            break;
        case BK_PI_CL_NUM_INTERP_CONT_LEVELS:
            SetNumInterpolatedContourLevels(value->GetInt());
            break;
        case BK_PI_CL_LEGEND_COLORING:
            // Without the scheme's defaults, so that outside colours missing from the group keep
            // their present values.
            SetColorScheme(value->GetInt(), false);
            break;
        case BK_PF_CL_MIN_TICK_MARK_TEXT_DIST:
            SetMinTickMarkTextDist(value->GetFloat());
            break;
        case BK_PB_CL_DRAW_TEXT_CONTRAST_COLOR:
            SetDrawTextContrastColor(value->GetBool());
            break;
        default:
            break;
        }
    }
    // Colours, positions and sizes are set in pairs, so they are gathered after the loop; a half
    // the group lacks keeps its present value.
    const BKRGBColor above = ColorOr(group, BK_PC_CL_ABOVE_COLOR, m_cAboveColor);
    const BKRGBColor below = ColorOr(group, BK_PC_CL_BELOW_COLOR, m_cBelowColor);
    const uint8_t aboveAlpha = ClampAlpha(IntOr(group, BK_PI_CL_ABOVE_ALPHA, m_ucAboveAlpha));
    const uint8_t belowAlpha = ClampAlpha(IntOr(group, BK_PI_CL_BELOW_ALPHA, m_ucBelowAlpha));
    SetBelowColor(below, belowAlpha);
    SetAboveColor(above, aboveAlpha);
    SetDrawPosition(FloatOr(group, BK_PF_CL_DRAW_POSITION_X, m_fDrawPositionX),
                    FloatOr(group, BK_PF_CL_DRAW_POSITION_Y, m_fDrawPositionY));
    SetDrawSize(FloatOr(group, BK_PF_CL_DRAW_SIZE_X, m_fDrawSizeX),
                FloatOr(group, BK_PF_CL_DRAW_SIZE_Y, m_fDrawSizeY));
    SetUserScaling(FloatOr(group, BK_PF_CL_SCALE_FIRST_DEGREE_TERM, m_fScaleFirst),
                   FloatOr(group, BK_PF_CL_SCALE_CONSTANT_TERM, m_fScaleConstant));
    // Comes after the loop, when the level count and the logarithmic switch are settled, and
    // stretches the levels onto the new range. Both ends go in together: going from (0, 1) to (5,
    // 10) one end at a time would pass through (5, 1).
    SetRange(BKFloatRange(FloatOr(group, BK_PF_CL_RANGE_MIN, m_Range.minimum),
                          FloatOr(group, BK_PF_CL_RANGE_MAX, m_Range.maximum)),
             true);
    return true;
}

bool BKColorLegend::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    if (!group.SetClassType(BK_CT_COLOR_LEGEND_SETTINGS) || group.GetNumContexts() < 4)
        return false;
    group.SetContext(0, frameSetID);
    group.SetContext(1, m_iLegendType);
    group.SetContext(2, m_ResultID.first);
    group.SetContext(3, m_ResultID.second);
    // The chain stops at the first property that cannot be added, so a false result may leave the
    // group partly filled.
    return group.AddPropertyInt(BK_PI_CL_NUM_LEVELS, m_Levels.GetCount(), true) &&
           group.AddPropertyColor(BK_PC_CL_UNDEFINED_COLOR, m_cUndefinedColor, true) &&
           group.AddPropertyColor(BK_PC_CL_BELOW_COLOR, m_cBelowColor, true) &&
           group.AddPropertyColor(BK_PC_CL_ABOVE_COLOR, m_cAboveColor, true) &&
           group.AddPropertyInt(BK_PI_CL_DRAW_ABOVE_BELOW_COLORS, m_iDrawAboveBelow, true) &&
           group.AddPropertyBool(BK_PB_CL_DRAW_UNDEFINED_COLOR, m_bDrawUndefined, true) &&
           group.AddPropertyString(BK_PS_CL_ABOVE_COLOR_TEXT, m_sAboveText, true) &&
           group.AddPropertyString(BK_PS_CL_BELOW_COLOR_TEXT, m_sBelowText, true) &&
           group.AddPropertyString(BK_PS_CL_UNDEFINED_COLOR_TEXT, m_sUndefinedText, true) &&
           group.AddPropertyInt(BK_PI_CL_LEGEND_MODE, m_iLegendMode, true) &&
           group.AddPropertyFloat(BK_PF_CL_RANGE_MIN, m_Range.minimum, true) &&
           group.AddPropertyFloat(BK_PF_CL_RANGE_MAX, m_Range.maximum, true) &&
           group.AddPropertyBool(BK_PB_CL_TEXTURED_FRINGES, m_bTexturedFringes, true) &&
           group.AddPropertyString(BK_PS_CL_DESCRIPTION, m_sDescription, true) &&
           group.AddPropertyBool(BK_PB_CL_AUTO_DESCRIPTION, m_bAutoDescription, true) &&
           group.AddPropertyInt(BK_PI_CL_MAX_NUM_DRAW_LEVELS, m_iMaxNumDrawLevels, true) &&
           group.AddPropertyInt(BK_PI_CL_MAX_NUM_TICKMARKS, m_iMaxNumTickMarks, true) &&
           group.AddPropertyFloat(BK_PF_CL_MIN_TICK_MARK_TEXT_DIST, m_fMinTickTextDist, true) &&
           group.AddPropertyInt(BK_PI_CL_DISPLAY_MODE, m_iDisplayMode, true) &&
           group.AddPropertyFloat(BK_PF_CL_DRAW_POSITION_X, m_fDrawPositionX, true) &&
           group.AddPropertyFloat(BK_PF_CL_DRAW_POSITION_Y, m_fDrawPositionY, true) &&
           group.AddPropertyFloat(BK_PF_CL_DRAW_SIZE_X, m_fDrawSizeX, true) &&
           group.AddPropertyFloat(BK_PF_CL_DRAW_SIZE_Y, m_fDrawSizeY, true) &&
           group.AddPropertyBool(BK_PB_CL_AUTO_PLACEMENT, m_bAutoPlacement, true) &&
           group.AddPropertyFloat(BK_PF_CL_SCALE_FIRST_DEGREE_TERM, m_fScaleFirst, true) &&
           group.AddPropertyFloat(BK_PF_CL_SCALE_CONSTANT_TERM, m_fScaleConstant, true) &&
           group.AddPropertyBool(BK_PB_CL_DRAW_TICKMARKS, m_bDrawTicks, true) &&
           group.AddPropertyBool(BK_PB_CL_LOGARITHMIC_MODE, m_bLogarithmic, true) &&
           group.AddPropertyInt(BK_PI_CL_NUM_INTERP_CONT_LEVELS, m_iNumInterpTextureColors, true) &&
           group.AddPropertyInt(BK_PI_CL_LEGEND_COLORING, m_iColorScheme, true) &&
           group.AddPropertyInt(BK_PI_CL_ABOVE_ALPHA, m_ucAboveAlpha, true) &&
           group.AddPropertyInt(BK_PI_CL_BELOW_ALPHA, m_ucBelowAlpha, true) &&
           group.AddPropertyBool(BK_PB_CL_DRAW_TEXT_CONTRAST_COLOR, m_bTextContrast, true);
}

bool BKColorLegend::GetPropertyGroups(BKPropertyGroup& parent, int frameSetID) const
{
    // The children's ids run on from the parent's largest, found once: a legend may have
    // tens of thousands of levels.
    int nextID = parent.GetNextFreeChildGroupID();
    auto addChild = [&parent, &nextID](auto fill)
    {
        BKPropertyGroupAPI* group = new (std::nothrow) BKPropertyGroupAPI();
        if (!group)
            return BKReportAllocError("BKColorLegend::GetPropertyGroups()", __FILE__, __LINE__);
        // Keeps the group alive while it is filled and appended. After the release below, an
        // accepted group lives on through its parent and a failed one is freed.
        BKRefCountClass::AddRef(group);
        group->SetID(nextID);
        const bool ok = fill(*group) && parent.AppendChildGroup(group);
        BKRefCountClass::Release(group);
        // At the largest int the id stays put, because a signed overflow would be undefined.
        if (nextID < INT32_MAX)
            ++nextID;
        return ok;
    };
    // The legend's own group comes first, then the levels in list order. A failure ends the work,
    // and the children appended before it stay in the parent.
    if (!addChild([&](BKPropertyGroupAPI& g) { return GetPropertyGroup(g, frameSetID); }))
        return false;
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        if (!addChild(
                [&](BKPropertyGroupAPI& g) {
                    return m_Levels[i].GetPropertyGroup(g, frameSetID, m_iLegendType, m_ResultID,
                                                        i);
                }))
            return false;
    }
    return true;
}
