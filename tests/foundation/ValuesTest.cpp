#include "BKOValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
// Constant-initialised, so it is usable from any source file's static initialisation.
constinit BKIntPair g_staticDefault;

TEST(IntPair, DefaultIsTheUndefinedPair)
{
    EXPECT_EQ(g_staticDefault, BKIntPair(-1, -1));
    BKIntPair pair;
    EXPECT_EQ(pair.first, -1);
    EXPECT_EQ(pair.second, -1);
    EXPECT_EQ(pair, BK_UNDEFINED_INT_PAIR);
    EXPECT_FALSE(pair.IsDefined());

    pair.Set(4, 9);
    EXPECT_EQ(pair.GetExtent(), 5);
    pair.SetUndefinedFromConstant();
    EXPECT_EQ(pair, BK_UNDEFINED_INT_PAIR);
    pair.Set(BKIntPair(0, 0));
    EXPECT_TRUE(pair.IsZero());
    pair.SetUndefined();
    EXPECT_EQ(pair, BKIntPair(-1, -1));
}

TEST(IntPair, DefinedZeroAndEquality)
{
    const struct
    {
        BKIntPair a, b;
        bool aDefined, aZero, equal;
    } cases[] = {
        {{0, 0}, {0, 0}, true, true, true},      {{0, -1}, {0, -1}, false, false, true},
        {{-1, 0}, {-1, 3}, false, false, false}, {{3, 4}, {4, 3}, true, false, false},
        {{0, 7}, {0, 7}, true, false, true},     {{7, 0}, {7, 1}, true, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.IsDefined(), c.aDefined) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a.IsZero(), c.aZero) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a.IsNotEqual(c.b), !c.equal);
    }
}

TEST(IntPair, MatchesWithAndWithoutWildcard)
{
    const struct
    {
        BKIntPair a, b;
        bool exact, wildcard;
    } cases[] = {
        {{1, 2}, {1, 2}, true, true},    {{1, 2}, {1, 3}, false, false},
        {{-1, 2}, {5, 2}, false, true},  {{1, 2}, {1, -4}, false, true},
        {{-1, -1}, {5, 6}, false, true}, {{-1, 2}, {5, 3}, false, false},
        {{-1, 2}, {-1, 2}, true, true},  {{0, 2}, {1, 2}, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Matches(c.b, false), c.exact) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.a.Matches(c.b, true), c.wildcard) << c.a.first << "," << c.a.second;
        EXPECT_EQ(c.b.Matches(c.a, true), c.wildcard) << "symmetric";
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Values, RecordsArePlainCopyableValues)
{
    EXPECT_TRUE(std::is_trivially_copyable_v<BKFloatRange>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKFloatRangeIndex>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKIntRect>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKFloatRect>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKRGBColor>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKPartKey>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKPartItem>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKArrowShape>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKVector>);
    EXPECT_TRUE(std::is_trivially_copyable_v<BKMatrix4>);
    EXPECT_EQ(sizeof(BKRGBColor), 3u);
    EXPECT_EQ(sizeof(BKVector), 12u);
    EXPECT_EQ(sizeof(BKMatrix4), 64u);
}

TEST(FloatRange, ExpandFromUndefined)
{
    BKFloatRange r;
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_FALSE(r.Expand(3e38f)) << "undefined values are ignored";
    EXPECT_TRUE(r.IsUndefined());
    EXPECT_TRUE(r.Expand(5.0f));
    EXPECT_EQ(r, BKFloatRange(5, 5));
    EXPECT_FALSE(r.Expand(5.0f));
    EXPECT_TRUE(r.Expand(-2.0f));
    EXPECT_TRUE(r.Expand(7.0f));
    EXPECT_EQ(r, BKFloatRange(-2, 7));
    EXPECT_FLOAT_EQ(r.GetExtent(), 9.0f);
    EXPECT_TRUE(r.Expand(2.98e38f)) << "2.98e38 is still a defined value";

    BKFloatRange a(1, 2);
    EXPECT_FALSE(a.Expand(BKFloatRange(1.5f, 1.8f)));
    EXPECT_FALSE(a.Expand(BKFloatRange(0, FLT_MAX)));
    EXPECT_EQ(a, BKFloatRange(1, 2));
    EXPECT_TRUE(a.Expand(BKFloatRange(0, 1.5f)));
    EXPECT_EQ(a, BKFloatRange(0, 2));
    BKFloatRange undefined;
    EXPECT_TRUE(undefined.Expand(a));
    EXPECT_EQ(undefined, a);
    EXPECT_FALSE(a.Expand(BKFloatRange())) << "an undefined range moves nothing";

    a.Clear();
    EXPECT_EQ(a, BKFloatRange(0, 0));
    a.SetUndefined();
    EXPECT_TRUE(a.IsEqual(BKFloatRange(1e30f, -1e30f)));
}

TEST(FloatRange, ValidityAndUndefinedTests)
{
    const struct
    {
        BKFloatRange r;
        bool valid, undefined;
    } cases[] = {
        {{1e30f, -1e30f}, false, true}, {{2, 1}, false, false},
        {{1, 2}, true, false},          {{3, 3}, true, false},
        {{0, FLT_MAX}, false, true},    {{2.995e38f, 2.996e38f}, false, true},
        {{-FLT_MAX, 0}, true, false},   {{0, 2.98e38f}, true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.r.IsValid(), c.valid) << c.r.minimum << ".." << c.r.maximum;
        EXPECT_EQ(c.r.IsInvalid(), !c.valid) << c.r.minimum << ".." << c.r.maximum;
        EXPECT_EQ(c.r.IsUndefined(), c.undefined) << c.r.minimum << ".." << c.r.maximum;
    }
}

TEST(FloatRange, ContainsApproxAndClamp)
{
    const BKFloatRange r(0, 1);
    const struct
    {
        float x;
        bool inside;
    } cases[] = {
        {1.000005f, true}, {1.1f, false},   {0.5f, true}, {1.0f, true},
        {-1e-31f, true},   {-0.01f, false}, {0.0f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.ContainsApprox(c.x), c.inside) << c.x;

    float x = 1.5f;
    EXPECT_TRUE(r.Clamp(x));
    EXPECT_EQ(x, 1.0f);
    x = -3;
    EXPECT_TRUE(r.Clamp(x));
    EXPECT_EQ(x, 0.0f);
    x = 0.25f;
    EXPECT_FALSE(r.Clamp(x));
    EXPECT_EQ(x, 0.25f);
}

TEST(FloatRangeIndex, ExpandRecordsTheIndexOfEachEnd)
{
    BKFloatRangeIndex r;
    EXPECT_EQ(r.minimum, 1e30f);
    EXPECT_EQ(r.maximum, -1e30f);
    EXPECT_EQ(r.minimumIndex, -1);
    EXPECT_EQ(r.maximumIndex, -1);
    EXPECT_TRUE(r.Expand(7.0f, 12));
    EXPECT_EQ(r.minimum, 7.0f);
    EXPECT_EQ(r.maximum, 7.0f);
    EXPECT_EQ(r.minimumIndex, 12);
    EXPECT_EQ(r.maximumIndex, 12);
    EXPECT_FALSE(r.Expand(FLT_MAX, 3));
    EXPECT_TRUE(r.Expand(9.0f, 4));
    EXPECT_EQ(r.minimumIndex, 12);
    EXPECT_EQ(r.maximumIndex, 4);
    EXPECT_FALSE(r.Expand(8.0f, 5));
    EXPECT_EQ(r.maximumIndex, 4);

    BKFloatRangeIndex other;
    other.Expand(1.0f, 30);
    other.Expand(8.0f, 31);
    EXPECT_TRUE(r.Expand(other));
    EXPECT_EQ(r.minimum, 1.0f);
    EXPECT_EQ(r.minimumIndex, 30);
    EXPECT_EQ(r.maximum, 9.0f);
    EXPECT_EQ(r.maximumIndex, 4) << "the maximum did not move";
    EXPECT_FALSE(r.Expand(BKFloatRangeIndex())) << "(1e30, -1e30) moves no end";
    r.SetUndefined();
    EXPECT_EQ(r.minimumIndex, -1);
    EXPECT_EQ(r.minimum, 1e30f);
}

TEST(IntRangeAndRects, SetGetAndUndefined)
{
    BKIntRange ir;
    EXPECT_TRUE(ir.IsUndefined());
    ir = BKIntRange(0, 5);
    EXPECT_FALSE(ir.IsUndefined());
    ir.maximum = INT_MAX;
    EXPECT_TRUE(ir.IsUndefined());
    ir = BKIntRange(INT_MAX, 0);
    EXPECT_TRUE(ir.IsUndefined());
    ir.SetUndefined();
    EXPECT_EQ(ir.minimum, INT_MAX);
    EXPECT_EQ(ir.maximum, INT_MAX);

    BKIntRect rect(2, 3, 12, 8);
    EXPECT_EQ(rect.GetWidth(), 10);
    EXPECT_EQ(rect.GetHeight(), 5);
    int other = 7;
    EXPECT_EQ(rect.SwapFirst(other), 7);
    EXPECT_EQ(rect.x0, 7);
    EXPECT_EQ(other, 2);
    rect.Clear();
    EXPECT_EQ(rect.GetWidth(), 0);
    EXPECT_EQ(rect.x1, 0);

    BKFloatRect f(0, 0, 4, 2);
    f.Inflate(1, 0.5f);
    EXPECT_EQ(f, BKFloatRect(-1, -0.5f, 5, 2.5f));
    EXPECT_FLOAT_EQ(f.GetWidth(), 6.0f);
    EXPECT_FLOAT_EQ(f.GetHeight(), 3.0f);
    EXPECT_TRUE(f != BKFloatRect(-1, -0.5f, 5, 2.6f));
    f.SetUndefined();
    EXPECT_EQ(f, BKFloatRect(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX));
}

TEST(IntRangeAndRects, ContainsIsHalfOpen)
{
    const BKFloatRect r(1, 2, 3, 4);
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {
        {1, 2, true},      {2.9f, 3.9f, true}, {3, 3, false},    {2, 4, false},
        {0.99f, 3, false}, {2, 1.99f, false},  {kNaN, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RGBColor, FromFloatsClampsIntoTheByteRange)
{
    const struct
    {
        float in;
        uint8_t out;
    } cases[] = {
        {0.0f, 0},  {1.0f, 255}, {0.5f, 127},  {0.999f, 254}, {1.5f, 255},
        {-0.2f, 0}, {kNaN, 0},   {1e30f, 255}, {-FLT_MAX, 0}, {0.1f, 25},
    };
    for (const auto& c : cases)
    {
        BKRGBColor color;
        color.SetFromFloats(c.in, c.in, c.in);
        EXPECT_EQ(color, BKRGBColor(c.out, c.out, c.out)) << c.in;
        const float rgb[3] = {c.in, 0.0f, 1.0f};
        color.SetFromFloats(rgb);
        EXPECT_EQ(color, BKRGBColor(c.out, 0, 255)) << c.in;
    }

    BKRGBColor color(51, 0, 255);
    float rgb[3];
    color.GetFloats(rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.2f);
    EXPECT_EQ(rgb[1], 0.0f);
    EXPECT_EQ(rgb[2], 1.0f);
    BKRGBColor back;
    back.SetFromFloats(rgb);
    EXPECT_EQ(back.b, 255);
}

TEST(RGBColor, CompareInvertAndScale)
{
    const BKRGBColor a(10, 10, 10);
    EXPECT_TRUE(a.IsEqual(BKRGBColor(12, 7, 10), 3));
    EXPECT_FALSE(a.IsEqual(BKRGBColor(14, 10, 10), 3));
    EXPECT_FALSE(a.IsEqual(BKRGBColor(10, 10, 11), 0));
    EXPECT_TRUE(a.IsEqual(BKRGBColor(10, 10, 10), 0));
    EXPECT_TRUE(a != BKRGBColor(10, 11, 10));

    BKRGBColor c(100, 200, 50);
    c.Scale(2.0f);
    EXPECT_EQ(c, BKRGBColor(200, 255, 100));
    c.Scale(0.5f);
    EXPECT_EQ(c, BKRGBColor(100, 127, 50));
    c.Scale(-1.0f);
    EXPECT_EQ(c, BKRGBColor(0, 0, 0));
    c = BKRGBColor(1, 2, 3);
    c.Scale(kNaN);
    EXPECT_EQ(c, BKRGBColor(0, 0, 0));
    c = BKRGBColor(0, 100, 255);
    c.Invert();
    EXPECT_EQ(c, BKRGBColor(255, 155, 0));

    BKColorRGBAFloat f;
    f.SetFromRGB(BKRGBColor(255, 51, 0));
    EXPECT_EQ(f, BKColorRGBAFloat(1.0f, 0.2f, 0.0f, 1.0f));
    f.Invert();
    EXPECT_EQ(f.r, 0.0f);
    EXPECT_FLOAT_EQ(f.g, 0.8f);
    EXPECT_EQ(f.b, 1.0f);
    EXPECT_EQ(f.a, 0.0f) << "alpha is inverted too";
    EXPECT_TRUE(f != BKColorRGBAFloat(0, 0.8f, 1, 1));

    const float white[3] = {1, 1, 1};
    const float green[3] = {0, 1, 0};
    EXPECT_NEAR(BKGetLuminance(white), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(BKGetLuminance(green), 0.7154f);
}

TEST(PartKey, ConstructionAndDefinedness)
{
    const BKPartKey key(3, 5, 8, 2);
    EXPECT_EQ(key.stateID, 3);
    EXPECT_EQ(key.femModelID, 5);
    EXPECT_EQ(key.pair, BKIntPair(8, 2));
    const BKPartKey fromPair(BKIntPair(8, 2), 3, 5);
    EXPECT_TRUE(fromPair.Matches(key, true, true, false));

    const struct
    {
        BKPartKey k;
        bool plain, withState, withModel;
    } cases[] = {
        {{3, 5, 8, 2}, true, true, true},   {{-1, 5, 8, 2}, true, false, true},
        {{3, -1, 8, 2}, true, true, false}, {{3, 5, -1, 2}, false, false, false},
        {{3, 5, 0, 0}, true, true, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.k.IsDefined(false, false), c.plain);
        EXPECT_EQ(c.k.IsDefined(true, false), c.withState);
        EXPECT_EQ(c.k.IsDefined(false, true), c.withModel);
        EXPECT_EQ(c.k.IsDefined(true, true), c.withState && c.withModel);
    }

    BKPartKey k = key;
    k.SetUndefined();
    EXPECT_EQ(k.pair, BK_UNDEFINED_INT_PAIR);
    EXPECT_EQ(k.stateID, -1);
    EXPECT_EQ(k.femModelID, -1);
    k = key;
    k.Clear();
    EXPECT_FALSE(k.IsDefined(false, false));
}

TEST(PartKey, MatchesWithFlagsAndWildcards)
{
    // (state, model, geometry, part) in constructor order.
    const struct
    {
        BKPartKey a, b;
        bool state, model, wildcard, match;
    } cases[] = {
        {{3, 5, -1, 2}, {3, 5, 8, 2}, true, false, true, true},
        {{3, 5, -1, 2}, {3, 5, 8, 2}, true, false, false, false},
        {{3, 5, -1, 2}, {-1, 5, 8, 2}, false, false, true, true},
        {{1, 5, 8, 2}, {2, 5, 8, 2}, false, true, true, true},
        {{1, 5, 8, 2}, {2, 5, 8, 2}, true, true, true, false},
        {{-1, 5, 8, 2}, {2, 5, 8, 2}, true, false, true, true},
        {{-1, 5, 8, 2}, {2, 5, 8, 2}, true, false, false, false},
        {{2, 4, 8, 2}, {2, 5, 8, 2}, true, true, true, false},
        {{2, -1, 8, 2}, {2, 5, 8, 2}, false, true, true, true},
        {{2, 4, 8, 2}, {2, 5, 8, 2}, true, false, false, true},
        {{2, 5, 8, 3}, {2, 5, 8, 2}, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Matches(c.b, c.state, c.model, c.wildcard), c.match)
            << c.a.stateID << "," << c.a.femModelID << " flags " << c.state << c.model
            << c.wildcard;
        EXPECT_EQ(c.b.Matches(c.a, c.state, c.model, c.wildcard), c.match) << "symmetric";
    }
}

TEST(PartItem, UndefinedCopyAndValidityByType)
{
    BKPartItem none;
    EXPECT_EQ(none.itemIndex, -1);
    EXPECT_EQ(none.subItemIndex, 255);
    EXPECT_FALSE(none.key.IsDefined(false, false));
    EXPECT_EQ(none.key.stateID, -1);

    const BKPartItem item(3, 5, 8, 2, 4, 255);
    EXPECT_EQ(item.key.stateID, 3);
    EXPECT_EQ(item.key.femModelID, 5);
    EXPECT_EQ(item.key.pair, BKIntPair(8, 2));
    BKPartItem copy;
    copy.Copy(item);
    EXPECT_EQ(copy.itemIndex, 4);
    EXPECT_TRUE(copy.key.Matches(item.key, true, true, false));
    copy.SetUndefined();
    EXPECT_EQ(copy.itemIndex, -1);
    EXPECT_EQ(copy.subItemIndex, 255);
    EXPECT_EQ(copy.key.pair, BK_UNDEFINED_INT_PAIR);

    const BKPartItem withSub(BKPartKey(3, 5, 8, 2), 4, 1);
    const BKPartItem noItem(BKPartKey(3, 5, 8, 2), -1, 1);
    const BKPartItem noPair(BKPartKey(3, 5, -1, 2), 4, 1);
    const struct
    {
        const BKPartItem& it;
        int type;
        bool valid;
    } cases[] = {
        {item, 6, false},    {item, 4, true},    {item, 1, true},    {item, 0, false},
        {withSub, 0, false}, {withSub, 5, true}, {withSub, 8, true}, {noItem, 4, false},
        {noItem, 7, false},  {noItem, 9, true},  {noPair, 9, false}, {noPair, 2, false},
        {none, 11, true},    {none, 10, true},   {none, 9, false},   {none, 12, true},
        {none, 0, false},    {noPair, 11, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.it.IsValidForType(c.type), c.valid)
            << "type " << c.type << " item " << c.it.itemIndex << " sub " << int(c.it.subItemIndex);
}

TEST(ArrowShape, DefaultUnsetAndNaN)
{
    const BKArrowShape def;
    EXPECT_EQ(def.shaftRadius, 0.05f);
    EXPECT_EQ(def.style, 1);
    EXPECT_EQ(def.headRadius, 0.1f);
    EXPECT_EQ(def.headLength, 0.2f);
    EXPECT_TRUE(def == BKArrowShape());
    BKArrowShape unset, unset2;
    unset.SetUnset();
    unset2.SetUnset();
    EXPECT_FALSE(def == unset);
    EXPECT_TRUE(unset == unset2);
    EXPECT_EQ(unset.style, 999);
    EXPECT_EQ(unset.headLength, -1.0f);

    BKArrowShape styled;
    styled.style = 2;
    EXPECT_FALSE(styled == def);
    BKArrowShape withNaN;
    withNaN.headRadius = kNaN;
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_FALSE(withNaN == def);
}

TEST(ParticleTraceFrameInfo, InitRestoresTheInitialValues)
{
    BKParticleTraceFrameInfo info;
    info.particleTime = 4;
    info.currentFrame = false;
    info.managerDrawingFlag = true;
    info.animationSteps = 9;
    info.currentAnimationStep = 3;
    info.timeRange.Set(1, 2);
    info.particleAnimation = true;
    info.loopCount = 2;
    info.colorLegend = reinterpret_cast<const BKPartColorLegend*>(&info);
    info.vectorSettings = reinterpret_cast<const BKPartVectorSettings*>(&info);
    info.fringeTexture = 2;
    info.Init();
    EXPECT_EQ(info.particleTime, 0.0f);
    EXPECT_TRUE(info.currentFrame);
    EXPECT_FALSE(info.managerDrawingFlag);
    EXPECT_EQ(info.animationSteps, 0);
    EXPECT_EQ(info.currentAnimationStep, -1);
    EXPECT_EQ(info.timeRange, BKFloatRange(0, 0));
    EXPECT_FALSE(info.particleAnimation);
    EXPECT_EQ(info.loopCount, 0);
    EXPECT_EQ(info.colorLegend, nullptr);
    EXPECT_EQ(info.vectorSettings, nullptr);
    EXPECT_EQ(info.fringeTexture, -1);
}

TEST(Values, ClampSwapAndRange)
{
    const struct
    {
        int in, low, high, out;
        bool changed;
    } cases[] = {
        {5, 0, 3, 3, true},  {2, 0, 3, 2, false}, {-4, 0, 3, 0, true},
        {0, 0, 3, 0, false}, {3, 0, 3, 3, false},
    };
    for (const auto& c : cases)
    {
        int v = c.in;
        EXPECT_EQ(BKClampInt(v, c.low, c.high), c.changed) << c.in;
        EXPECT_EQ(v, c.out) << c.in;
        EXPECT_EQ(BKIsInRange(c.in, c.low, c.high), !c.changed) << c.in;
        float f = float(c.in);
        EXPECT_EQ(BKClampFloat(f, float(c.low), float(c.high)), c.changed) << c.in;
        EXPECT_EQ(f, float(c.out));
    }
    int a = 1, b = 2;
    BKSwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
} // namespace
