// Small value records shared by every subsystem, and the undefined markers that go with them:
// a float is undefined above 2.99e38 (BKIsUndefinedFloat), ids and indices use -1 and 8-bit
// sub-indices 255 for none.
#pragma once

#include "BKOMath.h"

#include <cfloat>
#include <climits>
#include <cstdint>

class BKDisplayNodes;
class BKIFS;
class BKPartColorLegend;
struct BKPartVectorSettings;

// Two ints: an index and an id, two ids, or a lower and an upper percent. (-1, -1) is
// undefined.
struct BKIntPair
{
    int32_t first;
    int32_t second;

    constexpr BKIntPair();
    constexpr BKIntPair(int f, int s) : first(f), second(s) {}
    constexpr BKIntPair(const BKIntPair& other) = default;
    constexpr BKIntPair& operator=(const BKIntPair& other) = default;

    constexpr void Set(int f, int s)
    {
        first = f;
        second = s;
    }
    constexpr void Set(const BKIntPair& other) { *this = other; }
    constexpr void SetUndefined()
    {
        first = -1;
        second = -1;
    }
    constexpr void SetUndefinedFromConstant();

    constexpr bool IsDefined() const { return first >= 0 && second >= 0; }
    constexpr bool IsZero() const { return first == 0 && second == 0; }
    constexpr bool IsEqual(const BKIntPair& other) const
    {
        return first == other.first && second == other.second;
    }
    constexpr bool IsNotEqual(const BKIntPair& other) const { return !IsEqual(other); }
    constexpr bool operator==(const BKIntPair& other) const { return IsEqual(other); }
    constexpr bool operator!=(const BKIntPair& other) const { return !IsEqual(other); }
    constexpr int GetExtent() const { return second - first; }

    // Each int matches when equal, or with the wildcard when either side is negative.
    constexpr bool Matches(const BKIntPair& other, bool wildcard) const
    {
        return MatchOne(first, other.first, wildcard) && MatchOne(second, other.second, wildcard);
    }

private:
    static constexpr bool MatchOne(int a, int b, bool wildcard)
    {
        return a == b || (wildcard && (a < 0 || b < 0));
    }
};

// The library-wide undefined pair; constant-initialised, so it is valid during static
// initialisation of any source file.
inline constexpr BKIntPair BK_UNDEFINED_INT_PAIR(-1, -1);

constexpr BKIntPair::BKIntPair() : BKIntPair(BK_UNDEFINED_INT_PAIR) {}
constexpr void BKIntPair::SetUndefinedFromConstant()
{
    *this = BK_UNDEFINED_INT_PAIR;
}

// A float value range; (1e30, -1e30) is undefined, so expanding it by the first defined value
// sets both ends. Default-constructed it is undefined.
struct BKFloatRange
{
    float minimum;
    float maximum;

    constexpr BKFloatRange() : minimum(1e30f), maximum(-1e30f) {}
    constexpr BKFloatRange(float lo, float hi) : minimum(lo), maximum(hi) {}

    constexpr void Set(float lo, float hi)
    {
        minimum = lo;
        maximum = hi;
    }
    constexpr void Clear() { Set(0.0f, 0.0f); }
    constexpr void SetUndefined() { Set(1e30f, -1e30f); }

    constexpr bool operator==(const BKFloatRange& o) const
    {
        return minimum == o.minimum && maximum == o.maximum;
    }
    constexpr bool operator!=(const BKFloatRange& o) const { return !(*this == o); }
    constexpr bool IsEqual(const BKFloatRange& o) const { return *this == o; }
    constexpr float GetExtent() const { return maximum - minimum; }

    bool ContainsApprox(float x) const
    {
        if (x < minimum)
            return BKIsEqualRelative(x, minimum);
        return x <= maximum || BKIsEqualRelative(x, maximum);
    }
    // Moves x into the range; true when it changed.
    constexpr bool Clamp(float& x) const
    {
        if (x < minimum)
        {
            x = minimum;
            return true;
        }
        if (x > maximum)
        {
            x = maximum;
            return true;
        }
        return false;
    }

    constexpr bool IsValid() const
    {
        return !BKIsUndefinedFloat(minimum) && !BKIsUndefinedFloat(maximum) && minimum <= maximum;
    }
    constexpr bool IsInvalid() const
    {
        return BKIsUndefinedFloat(minimum) || BKIsUndefinedFloat(maximum) || minimum > maximum;
    }
    constexpr bool IsUndefined() const
    {
        return BKIsUndefinedFloat(minimum) || BKIsUndefinedFloat(maximum) ||
               (minimum == 1e30f && maximum == -1e30f);
    }

    // Widens the range to include x; an undefined x is ignored. True when an end moved.
    constexpr bool Expand(float x)
    {
        if (BKIsUndefinedFloat(x))
            return false;
        bool moved = false;
        if (x < minimum)
        {
            minimum = x;
            moved = true;
        }
        if (x > maximum)
        {
            maximum = x;
            moved = true;
        }
        return moved;
    }
    // Widens the range to include other; a range with an undefined end is ignored.
    constexpr bool Expand(const BKFloatRange& other)
    {
        if (BKIsUndefinedFloat(other.minimum) || BKIsUndefinedFloat(other.maximum))
            return false;
        bool moved = false;
        if (other.minimum < minimum)
        {
            minimum = other.minimum;
            moved = true;
        }
        if (other.maximum > maximum)
        {
            maximum = other.maximum;
            moved = true;
        }
        return moved;
    }
};

// A float range with the indices where its ends were found; undefined (1e30, -1e30, -1, -1).
struct BKFloatRangeIndex
{
    float minimum;
    float maximum;
    int32_t minimumIndex;
    int32_t maximumIndex;

    constexpr BKFloatRangeIndex()
        : minimum(1e30f), maximum(-1e30f), minimumIndex(-1), maximumIndex(-1)
    {
    }
    constexpr void SetUndefined() { *this = BKFloatRangeIndex(); }

    // As BKFloatRange::Expand; an end that moves takes the index.
    constexpr bool Expand(float x, int index)
    {
        if (BKIsUndefinedFloat(x))
            return false;
        bool moved = false;
        if (x < minimum)
        {
            minimum = x;
            minimumIndex = index;
            moved = true;
        }
        if (x > maximum)
        {
            maximum = x;
            maximumIndex = index;
            moved = true;
        }
        return moved;
    }
    // An end that moves takes the other's index of that end.
    constexpr bool Expand(const BKFloatRangeIndex& other)
    {
        if (BKIsUndefinedFloat(other.minimum) || BKIsUndefinedFloat(other.maximum))
            return false;
        bool moved = false;
        if (other.minimum < minimum)
        {
            minimum = other.minimum;
            minimumIndex = other.minimumIndex;
            moved = true;
        }
        if (other.maximum > maximum)
        {
            maximum = other.maximum;
            maximumIndex = other.maximumIndex;
            moved = true;
        }
        return moved;
    }
};

// An integer range; undefined when either end is INT_MAX. Default-constructed it is undefined.
struct BKIntRange
{
    int32_t minimum;
    int32_t maximum;

    constexpr BKIntRange() : minimum(INT_MAX), maximum(INT_MAX) {}
    constexpr BKIntRange(int lo, int hi) : minimum(lo), maximum(hi) {}

    constexpr void SetUndefined()
    {
        minimum = INT_MAX;
        maximum = INT_MAX;
    }
    constexpr bool IsUndefined() const { return minimum == INT_MAX || maximum == INT_MAX; }
};

// A pixel rectangle; x1 and y1 are exclusive.
struct BKIntRect
{
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;

    constexpr BKIntRect() : x0(0), y0(0), x1(0), y1(0) {}
    constexpr BKIntRect(int ax0, int ay0, int ax1, int ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}

    constexpr void Set(int ax0, int ay0, int ax1, int ay1)
    {
        x0 = ax0;
        y0 = ay0;
        x1 = ax1;
        y1 = ay1;
    }
    constexpr void Clear() { Set(0, 0, 0, 0); }
    constexpr int GetWidth() const { return x1 - x0; }
    constexpr int GetHeight() const { return y1 - y0; }
    // Exchanges x0 with value; returns the new x0.
    constexpr int SwapFirst(int& value)
    {
        int old = x0;
        x0 = value;
        value = old;
        return x0;
    }
};

// A float rectangle; undefined FLT_MAX in all four values.
struct BKFloatRect
{
    float x0;
    float y0;
    float x1;
    float y1;

    constexpr BKFloatRect() : x0(0.0f), y0(0.0f), x1(0.0f), y1(0.0f) {}
    constexpr BKFloatRect(float ax0, float ay0, float ax1, float ay1)
        : x0(ax0), y0(ay0), x1(ax1), y1(ay1)
    {
    }

    constexpr void Set(float ax0, float ay0, float ax1, float ay1)
    {
        x0 = ax0;
        y0 = ay0;
        x1 = ax1;
        y1 = ay1;
    }
    constexpr void SetUndefined() { Set(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX); }
    constexpr bool operator==(const BKFloatRect& o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
    constexpr bool operator!=(const BKFloatRect& o) const { return !(*this == o); }
    constexpr void Inflate(float dx, float dy)
    {
        x0 -= dx;
        x1 += dx;
        y0 -= dy;
        y1 += dy;
    }
    constexpr float GetWidth() const { return x1 - x0; }
    constexpr float GetHeight() const { return y1 - y0; }
    // Half-open: x0 <= x < x1 and y0 <= y < y1.
    constexpr bool Contains(float x, float y) const
    {
        return x0 <= x && x < x1 && y0 <= y && y < y1;
    }
};

// An 8-bit RGB colour.
struct BKRGBColor
{
    uint8_t r;
    uint8_t g;
    uint8_t b;

    constexpr BKRGBColor() : r(0), g(0), b(0) {}
    constexpr BKRGBColor(uint8_t cr, uint8_t cg, uint8_t cb) : r(cr), g(cg), b(cb) {}

    // Each byte is value * 255 truncated, the value first clamped to 0..1 (NaN gives 0).
    void SetFromFloats(const float* rgb) { SetFromFloats(rgb[0], rgb[1], rgb[2]); }
    void SetFromFloats(float fr, float fg, float fb)
    {
        r = FloatToByte(fr);
        g = FloatToByte(fg);
        b = FloatToByte(fb);
    }
    // Each byte / 255 into rgb[0..2].
    void GetFloats(float* rgb) const
    {
        rgb[0] = r / 255.0f;
        rgb[1] = g / 255.0f;
        rgb[2] = b / 255.0f;
    }

    constexpr bool operator==(const BKRGBColor& o) const
    {
        return r == o.r && g == o.g && b == o.b;
    }
    constexpr bool operator!=(const BKRGBColor& o) const { return !(*this == o); }
    // tolerance 0: exact; otherwise every channel within tolerance.
    constexpr bool IsEqual(const BKRGBColor& o, int tolerance) const
    {
        if (tolerance == 0)
            return *this == o;
        return Within(r, o.r, tolerance) && Within(g, o.g, tolerance) && Within(b, o.b, tolerance);
    }
    constexpr void Invert()
    {
        r = static_cast<uint8_t>(255 - r);
        g = static_cast<uint8_t>(255 - g);
        b = static_cast<uint8_t>(255 - b);
    }
    // Each channel times factor, clamped to 0..255 and truncated (a NaN product gives 0).
    void Scale(float factor)
    {
        r = ScaleByte(r, factor);
        g = ScaleByte(g, factor);
        b = ScaleByte(b, factor);
    }

private:
    static uint8_t FloatToByte(float v)
    {
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 255;
        return static_cast<uint8_t>(v * 255.0f);
    }
    static uint8_t ScaleByte(uint8_t c, float factor)
    {
        float v = c * factor;
        if (!(v > 0.0f))
            return 0;
        if (v >= 255.0f)
            return 255;
        return static_cast<uint8_t>(v);
    }
    static constexpr bool Within(int a, int b, int tolerance)
    {
        return a - b <= tolerance && b - a <= tolerance;
    }
};

// A float colour with alpha, channels 0 to 1.
struct BKColorRGBAFloat
{
    float r;
    float g;
    float b;
    float a;

    constexpr BKColorRGBAFloat() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr BKColorRGBAFloat(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca)
    {
    }

    constexpr void SetFromRGB(const BKRGBColor& c)
    {
        r = c.r / 255.0f;
        g = c.g / 255.0f;
        b = c.b / 255.0f;
        a = 1.0f;
    }
    // Alpha included.
    constexpr void Invert()
    {
        r = 1.0f - r;
        g = 1.0f - g;
        b = 1.0f - b;
        a = 1.0f - a;
    }
    constexpr bool operator==(const BKColorRGBAFloat& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const BKColorRGBAFloat& o) const { return !(*this == o); }
};

// Identity of a display part of a frame and of the data part it shows: the geometry id and
// part id pair the database looks the part up by, the state id of the frame, the FEM model
// id. -1 is undefined, and "any" when matching with wildcards.
struct BKPartKey
{
    BKIntPair pair;
    int32_t stateID;
    int32_t femModelID;

    constexpr BKPartKey() : pair(-1, -1), stateID(-1), femModelID(-1) {}
    // Note the order: state and model first, then the pair.
    constexpr BKPartKey(int state, int model, int geometry, int part)
        : pair(geometry, part), stateID(state), femModelID(model)
    {
    }
    constexpr BKPartKey(const BKIntPair& p, int state, int model)
        : pair(p), stateID(state), femModelID(model)
    {
    }

    constexpr void SetUndefined() { *this = BKPartKey(); }
    constexpr void Clear() { SetUndefined(); }

    constexpr bool IsDefined(bool requireState, bool requireModel) const
    {
        return pair.IsDefined() && (!requireState || stateID >= 0) &&
               (!requireModel || femModelID >= 0);
    }
    constexpr bool Matches(const BKPartKey& o, bool compareState, bool compareModel,
                           bool wildcard) const
    {
        return pair.Matches(o.pair, wildcard) &&
               (!compareState || IdMatches(stateID, o.stateID, wildcard)) &&
               (!compareModel || IdMatches(femModelID, o.femModelID, wildcard));
    }

private:
    static constexpr bool IdMatches(int a, int b, bool wildcard)
    {
        return a == b || (wildcard && (a < 0 || b < 0));
    }
};

// An item (node, element, face, edge ...) picked or referenced inside a part; item -1 and
// sub-item 255 are none.
struct BKPartItem
{
    BKPartKey key;
    int32_t itemIndex;
    uint8_t subItemIndex;

    constexpr BKPartItem() : itemIndex(-1), subItemIndex(255) {}
    constexpr BKPartItem(int state, int model, int geometry, int part, int item, uint8_t subItem)
        : key(state, model, geometry, part), itemIndex(item), subItemIndex(subItem)
    {
    }
    constexpr BKPartItem(const BKPartKey& k, int item, uint8_t subItem)
        : key(k), itemIndex(item), subItemIndex(subItem)
    {
    }

    constexpr void SetUndefined() { *this = BKPartItem(); }
    constexpr void Copy(const BKPartItem& other) { *this = other; }

    // By pick item type: 0 none; 1 node, 2 polygon, 3 polygon edge, 4 element need an item
    // index; 5 element node, 6 element face, 7 element face node, 8 element edge also a
    // sub-item; 1 to 9 (9 part) need a defined pair; 10 and above are always valid.
    constexpr bool IsValidForType(int type) const
    {
        if (type <= 0)
            return false;
        if (type >= 10)
            return true;
        if (type >= 5 && type <= 8 && subItemIndex == 255)
            return false;
        if (type <= 8 && itemIndex < 0)
            return false;
        return key.pair.IsDefined();
    }
};

// The shape of the 3D arrow glyph, as fractions of the drawn vector's length.
struct BKArrowShape
{
    float shaftRadius;
    int32_t style;
    float headRadius;
    float headLength;

    constexpr BKArrowShape() : shaftRadius(0.05f), style(1), headRadius(0.1f), headLength(0.2f) {}

    // Exact float comparison: a NaN member never compares equal.
    constexpr bool operator==(const BKArrowShape& o) const
    {
        return style == o.style && shaftRadius == o.shaftRadius && headRadius == o.headRadius &&
               headLength == o.headLength;
    }
    constexpr bool operator!=(const BKArrowShape& o) const { return !(*this == o); }
    // A shape no glyph is ever built for, so the next drawing rebuilds it.
    constexpr void SetUnset()
    {
        shaftRadius = -1.0f;
        style = 999;
        headRadius = -1.0f;
        headLength = -1.0f;
    }

    // Tessellates the glyph of unit length along +z with n segments into the face set and a
    // new node set of the display nodes, with smooth node normals; false for a style without
    // a glyph or when memory runs out. Defined with the vector drawer.
    bool Build(int n, bool caps, BKIFS& ifs, BKDisplayNodes& displayNodes) const;
};

// Per-frame drawing information of one particle trace; the frame set fills every member.
struct BKParticleTraceFrameInfo
{
    // The particle time of the view's animation inside the frame shown.
    float particleTime;
    // The frame drawn is the frame the view shows.
    bool currentFrame;
    // The trace manager's GLSL-cylinder flag.
    bool managerDrawingFlag;
    int32_t animationSteps;
    int32_t currentAnimationStep;
    // The particle time range of the frame shown.
    BKFloatRange timeRange;
    bool particleAnimation;
    // Completed animation loops.
    int32_t loopCount;
    const BKPartColorLegend* colorLegend;       // not owned
    const BKPartVectorSettings* vectorSettings; // not owned
    // The legend's position among the frame set's fringe textures, -1 none.
    int32_t fringeTexture;

    constexpr BKParticleTraceFrameInfo() { Init(); }

    constexpr void Init()
    {
        particleTime = 0.0f;
        currentFrame = true;
        managerDrawingFlag = false;
        animationSteps = 0;
        currentAnimationStep = -1;
        timeRange.Set(0.0f, 0.0f);
        particleAnimation = false;
        loopCount = 0;
        colorLegend = nullptr;
        vectorSettings = nullptr;
        fringeTexture = -1;
    }
};

constexpr bool BKIsInRange(int value, int low, int high)
{
    return low <= value && value <= high;
}
// Moves value into low..high; true when it changed.
constexpr bool BKClampInt(int& value, int low, int high)
{
    if (value < low)
    {
        value = low;
        return true;
    }
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}
constexpr bool BKClampFloat(float& value, float low, float high)
{
    if (value < low)
    {
        value = low;
        return true;
    }
    if (value > high)
    {
        value = high;
        return true;
    }
    return false;
}
constexpr void BKSwapInt(int& a, int& b)
{
    int t = a;
    a = b;
    b = t;
}
// Luminance of a float RGB colour rgb[0..2].
constexpr float BKGetLuminance(const float* rgb)
{
    return 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2];
}
