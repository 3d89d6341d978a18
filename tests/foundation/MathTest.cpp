/*
 * Checks the vector, matrix, quaternion, axis-pair and interpolation code of BKOMath.h, partly
 * against hand-worked tables and partly against rules that must hold for random input. Matrices
 * are written row by row through FromRows, and Product multiplies them independently of the
 * library, so a mistake in BKMatrix4::Multiply cannot hide itself. Points are column vectors: in a
 * product the right-hand matrix acts first. Results computed from small whole numbers are compared
 * exactly, the rest with a tolerance. Each test builds its own data, and random ones start from a
 * fixed seed.
 */
#include "BKOMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

namespace
{
const float kPi = 3.1415927f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tolerance is absolute and applies to each component, so callers widen it when they work with
// larger coordinates.
void ExpectNear(const BKVector& actual, const BKVector& expected, float tolerance,
                const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectNear(const BKMatrix4& actual, const BKMatrix4& expected, float tolerance,
                const char* what = "")
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " element " << k;
}

// Row-major literal to the column-major layout.
BKMatrix4 FromRows(const float (&rows)[4][4])
{
    BKMatrix4 m;
    // Element (r, c) belongs at index 4 * c + r, so the x translation in rows[0][3] lands in
    // m[12].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * c + r] = rows[r][c];
    return m;
}

BKMatrix4 Translation(float x, float y, float z)
{
    return FromRows({{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}});
}

// Textbook product of row-major index arithmetic, independent of BKMatrix4::Multiply.
BKMatrix4 Product(const BKMatrix4& a, const BKMatrix4& b)
{
    BKMatrix4 p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Summed in double and rounded to float once at the end, which keeps the reference at
            // least as exact as the result it judges. The local p also lets a and b be the same
            // matrix.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(a[4 * k + r]) * b[4 * c + k];
            p[4 * c + r] = static_cast<float>(sum);
        }
    return p;
}

struct Random
{
    // The fixed seed makes every Random object start the same sequence, so a failing iteration
    // comes back on the next run.
    std::mt19937 engine{12345};
    float Uniform(float lo, float hi)
    {
        return std::uniform_real_distribution<float>(lo, hi)(engine);
    }
    BKVector Vector(float range)
    {
        // Braces guarantee that the three draws happen from left to right; as function arguments
        // their order would be up to the compiler.
        return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)};
    }
};

TEST(Vector, ArithmeticAndProducts)
{
    BKVector a(1, 2, 3), b(-4, 5, 0.5f);
    EXPECT_EQ(a + b, BKVector(-3, 7, 3.5f));
    EXPECT_EQ(a - b, BKVector(5, -3, 2.5f));
    EXPECT_EQ(2.0f * a, BKVector(2, 4, 6));
    EXPECT_EQ(-a / 2.0f, BKVector(-0.5f, -1, -1.5f));
    // 1 * -4 + 2 * 5 + 3 * 0.5 = 7.5, which is exact in float.
    EXPECT_EQ(a.Dot(b), 7.5f);
    EXPECT_EQ(BK_UNIT_X.Cross(BK_UNIT_Y), BK_UNIT_Z);
    EXPECT_EQ(BK_UNIT_Y.Cross(BK_UNIT_X), BK_UNIT_NEG_Z);
    BKVector c = a.Cross(b);
    EXPECT_FLOAT_EQ(c.Dot(a), 0.0f);
    EXPECT_FLOAT_EQ(c.Dot(b), 0.0f);
    EXPECT_FLOAT_EQ(BKVector(3, 4, 12).GetLength(), 13.0f);
    EXPECT_FLOAT_EQ(BKVector(1, 1, 1).GetDistance(BKVector(4, 5, 1)), 5.0f);
    EXPECT_FLOAT_EQ(BKVector(1, 1, 1).GetDistanceSq(BKVector(4, 5, 1)), 25.0f);
}

TEST(Vector, EqualityExactRelativeAndUndefined)
{
    BKVector a(1, 2, 3);
    // IsEqual allows a small relative difference in each component, where operator== and
    // IsEqualExact allow none. A NaN component makes a vector unequal even to itself.
    EXPECT_TRUE(a.IsEqual(BKVector(1.000005f, 2, 3)));
    EXPECT_FALSE(a == BKVector(1.000005f, 2, 3));
    EXPECT_FALSE(a.IsEqualExact(BKVector(1.000005f, 2, 3)));
    EXPECT_FALSE(a.IsEqual(BKVector(1.0001f, 2, 3)));
    BKVector n(kNaN, 0, 0);
    EXPECT_FALSE(n == n);
    EXPECT_TRUE(n != n);

    // Without an argument IsZero accepts components up to the near-zero limit; with true it wants
    // exact zeros, though -0 still counts as one.
    EXPECT_TRUE(BKVector(1e-31f, -1e-31f, 0).IsZero());
    EXPECT_FALSE(BKVector(1e-31f, -1e-31f, 0).IsZero(true));
    EXPECT_TRUE(BKVector(0, -0.0f, 0).IsZero(true));
    EXPECT_FALSE(BKVector(0, 0, 2e-30f).IsZero());

    BKVector u(1, 2, 3);
    u.SetUndefined();
    EXPECT_EQ(u, BKVector(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_TRUE(BKIsUndefinedVector(u));
    // One huge positive component is enough to make a vector undefined, and the limit lies between
    // 2.98e38 and 2.995e38. -FLT_MAX does not count.
    EXPECT_TRUE(BKIsUndefinedVector(BKVector(0, 2.995e38f, 0)));
    EXPECT_FALSE(BKIsUndefinedVector(BKVector(2.98e38f, -FLT_MAX, 0)));
    EXPECT_TRUE(BKIsUndefinedFloat(FLT_MAX));
    EXPECT_FALSE(BKIsUndefinedFloat(2.9e38f));

    BKVector d;
    EXPECT_TRUE(d.IsZero(true)) << "default is the origin";
    // A double beyond the float range, like 1e300, arrives as infinity.
    d.SetFromDouble(BKVectorD(0.1, -2.5, 1e300));
    EXPECT_EQ(d.x, 0.1f);
    EXPECT_EQ(d.y, -2.5f);
    EXPECT_TRUE(std::isinf(d.z));
}

TEST(Vector, NormalizeAndSetLength)
{
    struct Case
    {
        BKVector in;
        bool ok;
        BKVector out;
    };
    // The squared length has to be formed in double. For (2e19, 2e19, 0) it is 8e38, above
    // FLT_MAX, and for 1e-25 it would vanish in float. At 1e-31 the square is 1e-62, under the
    // guard: the call returns false and also clears the vector, so the old value is lost.
    const Case cases[] = {
        {{3, 0, 4}, true, {0.6f, 0, 0.8f}},
        {{0, -7, 0}, true, {0, -1, 0}},
        {{1e-31f, 0, 0}, false, {0, 0, 0}},
        // the squared length 1e-50 is below the float range but above the 1e-60 guard
        {{1e-25f, 0, 0}, true, {1, 0, 0}},
        {{0, 0, 0}, false, {0, 0, 0}},
        {{2e19f, 2e19f, 0}, true, {0.70710677f, 0.70710677f, 0}},
    };
    for (const Case& c : cases)
    {
        BKVector v = c.in;
        EXPECT_EQ(v.Normalize(), c.ok) << c.in.x << "," << c.in.y << "," << c.in.z;
        ExpectNear(v, c.out, 1e-6f);
    }

    struct LengthCase
    {
        BKVector in;
        float len;
        bool ok;
        BKVector out;
    };
    // A negative length reverses the direction: (3, 0, 4) has length 5, so -5 scales it by -1. A
    // zero vector may be set to length 0, but any other length fails and leaves zero.
    const LengthCase lengthCases[] = {
        {{3, 0, 4}, 10, true, {6, 0, 8}}, {{3, 0, 4}, -5, true, {-3, 0, -4}},
        {{3, 0, 4}, 0, true, {0, 0, 0}},  {{0, 0, 0}, 2, false, {0, 0, 0}},
        {{0, 0, 0}, 0, true, {0, 0, 0}},  {{1e-31f, 0, 0}, 2, false, {0, 0, 0}},
    };
    for (const LengthCase& c : lengthCases)
    {
        BKVector v = c.in;
        EXPECT_EQ(v.SetLength(c.len), c.ok) << c.len;
        ExpectNear(v, c.out, 1e-5f);
    }

    BKVectorD d(0, 3, -4);
    EXPECT_TRUE(d.Normalize());
    EXPECT_DOUBLE_EQ(d.y, 0.6);
    EXPECT_DOUBLE_EQ(d.z, -0.8);
    // Normalize compares the squared length with its guard, so 1e-31 is refused here, although
    // IsZero on double components only accepts values near 1e-60 and below.
    BKVectorD tiny(1e-31, 0, 0);
    EXPECT_FALSE(tiny.Normalize());
    EXPECT_TRUE(tiny.IsZero(true));
    EXPECT_TRUE(BKVectorD(1e-61, 0, 0).IsZero());
    EXPECT_FALSE(BKVectorD(1e-61, 0, 0).IsZero(true));
    EXPECT_FALSE(BKVectorD(0, 1e-59, 0).IsZero());
}

TEST(Vector, ComponentSelection)
{
    struct Case
    {
        BKVector v;
        int absAxis;
        float maxValue;
        int maxIndex;
    };
    // On a tie the lowest index wins, as with (-3, 3, 1), where x and y have the same magnitude
    // and axis 0 is chosen. GetMaxComponent compares signed values instead: for (-1, -9, -2) the
    // axis is 1 but the maximum is -1 at index 0.
    const Case cases[] = {
        {{-3, 3, 1}, 0, 3, 1},  {{1, 2, 2}, 1, 2, 1},     {{1, 2, 3}, 2, 3, 2},
        {{5, 5, 5}, 0, 5, 0},   {{-1, -9, -2}, 1, -1, 0}, {{0, 0, -4}, 2, 0, 0},
        {{2, -2, -2}, 0, 2, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BKVector::GetMaxAbsAxis(c.v), c.absAxis) << c.v.x << "," << c.v.y << "," << c.v.z;
        int index = -1;
        EXPECT_EQ(c.v.GetMaxComponent(&index), c.maxValue);
        EXPECT_EQ(index, c.maxIndex) << c.v.x << "," << c.v.y << "," << c.v.z;
        // The index pointer is optional.
        EXPECT_EQ(c.v.GetMaxComponent(), c.maxValue);
    }
}

TEST(Vector, PerpendicularAndParallel)
{
    struct PerpCase
    {
        BKVector v, expected;
    };
    // The result is perpendicular but not of unit length: for (3, 1, 2) it is (1, 0, -1.5), and 3
    // * 1 + 2 * -1.5 = 0. A zero vector still gets a usable answer, the y axis.
    const PerpCase perpCases[] = {
        {{2, 0, 0}, {0, 1, 0}},
        {{1, 2, 0}, {1, -0.5f, 0}},
        {{3, 1, 2}, {1, 0, -1.5f}},
        {{0, 0, 0}, {0, 1, 0}},
    };
    for (const PerpCase& c : perpCases)
    {
        BKVector out(9, 9, 9);
        EXPECT_EQ(&c.v.GetPerpendicular(out), &out);
        EXPECT_EQ(out, c.expected);
        EXPECT_FLOAT_EQ(out.Dot(c.v), 0.0f);
    }

    struct ParallelCase
    {
        BKVector a, b;
        bool parallel;
    };
    // The test is not symmetric for zero vectors: a zero vector is parallel to everything, yet a
    // nonzero one is not parallel to zero. Opposite directions count as parallel, and a component
    // of 1e-31 is treated as 0.
    const ParallelCase parallelCases[] = {
        {{2, 4, 6}, {-1, -2, -3}, true},      {{0, 1, 0}, {1, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, true},         {{0, 0, 0}, {1, 2, 3}, true},
        {{1, 2, 3}, {0, 0, 0}, false},        {{0, 0, 5}, {0, 0, -0.1f}, true},
        {{0, 3, 6}, {0, 1, 2}, true},         {{0, 3, 6}, {0, 1, 2.1f}, false},
        {{1, 0, 0}, {0, 1, 0}, false},        {{1e-31f, 2, 4}, {0, 1, 2}, true},
        {{1, 2, 3}, {1.000001f, 2, 3}, true},
    };
    for (const ParallelCase& c : parallelCases)
        EXPECT_EQ(c.a.IsParallel(c.b), c.parallel)
            << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") vs (" << c.b.x << "," << c.b.y
            << "," << c.b.z << ")";

    // Removes the part of v that lies along the given direction, whose length and sign do not
    // matter. What remains is not normalised, as (3, -2, 0) below shows.
    BKVector v(1, 1, 0);
    EXPECT_TRUE(v.ProjectPerpendicular(BKVector(2, 0, 0)));
    ExpectNear(v, BKVector(0, 1, 0), 1e-6f);
    BKVector w(3, -2, 7);
    EXPECT_TRUE(w.ProjectPerpendicular(BKVector(0, 0, -0.5f)));
    ExpectNear(w, BKVector(3, -2, 0), 1e-5f);
    BKVector p(2, 4, 6);
    // Nothing would be left of a vector parallel to the direction, so the call returns false and
    // keeps the vector unchanged. A zero direction is refused in the same way.
    EXPECT_FALSE(p.ProjectPerpendicular(BKVector(-1, -2, -3)));
    EXPECT_EQ(p, BKVector(2, 4, 6));
    EXPECT_FALSE(p.ProjectPerpendicular(BKVector(0, 0, 0)));
    EXPECT_EQ(p, BKVector(2, 4, 6));
}

TEST(Vector, AngleBetweenKnownVectors)
{
    struct Case
    {
        BKVector a, b;
        float radians;
    };
    // For the third case the dot product is -2 and both lengths are 2, so the cosine is -0.5 and
    // the angle 2 pi / 3. A zero vector on either side gives angle 0 and no error.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, kPi / 2},
        {{1, 0, 0}, {1, 1, 0}, kPi / 4},
        {{2, 0, 0}, {-1, std::sqrt(3.0f), 0}, 2 * kPi / 3},
        {{0, 0, 3}, {0, 0, -0.5f}, kPi},
        {{1e20f, 0, 0}, {0, 0, 1e20f}, kPi / 2}, // squared lengths beyond the float range
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1, 2, 3}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.a.GetAngle(c.b, false), c.radians, 1e-6f) << c.a.x << "," << c.b.x;
        EXPECT_NEAR(c.b.GetAngle(c.a, true), c.radians * 180 / kPi, 1e-4f);
    }
    // Nearly parallel vectors snap to the end of the range: the true angle is about 1e-4, yet
    // exactly 0 comes back, or exactly pi when they are nearly opposite. Small angles cannot be
    // measured this way.
    EXPECT_EQ(BKVector(1, 0, 0).GetAngle(BKVector(1, 0.0001f, 0), false), 0.0f);
    EXPECT_EQ(BKVector(1, 0, 0).GetAngle(BKVector(-1, 0, 0), false), kPi);
    EXPECT_EQ(BKVector(1, 0, 0).GetAngle(BKVector(-1, 0.0001f, 0), false), kPi);
    EXPECT_EQ(BKVector(1, 0, 0).GetAngle(BKVector(-1, 0, 0), true), 180.0f);
}

TEST(Vector, DistanceToLine)
{
    struct Case
    {
        BKVector a, b, q;
        float distanceSq;
    };
    // The line through a and b has no ends. For q = (-5, 3, 4) the foot of the perpendicular lies
    // outside the piece between a and b, and the result is still 3 * 3 + 4 * 4 = 25.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {5, 1, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, {-5, 3, 4}, 25},
        {{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, 0},
        {{1, 1, 1}, {1, 1, 1}, {1, 4, 5}, 25}, // degenerate line: distance from the point
        {{0, 2, 0}, {0, 2, 1e-25f}, {3, 2, 0}, 9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.a.GetDistanceSqToLine(c.b, c.q), c.distanceSq, 1e-5f) << c.q.x;
}

TEST(Vector, RotationAboutAxes)
{
    struct Case
    {
        BKVector v, axis;
        float angle;
        BKVector expected;
    };
    // Positive angles turn counter-clockwise when the axis points at the viewer, so a quarter turn
    // about z takes x to y. The length of the axis has no influence on the result.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, kPi / 2, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 3}, kPi / 2, {-1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}, kPi / 2, {0, 0, 1}},
        {{0, 0, 1}, {0, 2, 0}, kPi / 2, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, -1}, kPi / 2, {0, -1, 0}},
        {{1, 0, 0}, {1, 1, 1}, 2 * kPi / 3, {0, 1, 0}}, // cyclic permutation of the axes
        {{2, 3, 4}, {0, 0, 1}, kPi, {-2, -3, 4}},
    };
    for (const Case& c : cases)
    {
        BKVector v = c.v;
        BKVector axis = c.axis;
        EXPECT_TRUE(v.Rotate(axis, c.angle));
        ExpectNear(v, c.expected, 1e-6f);
        EXPECT_NEAR(axis.GetLength(), 1.0f, 1e-6f) << "the axis is normalised in place";
        EXPECT_TRUE(axis.IsParallel(c.axis));
    }

    // A const axis cannot be normalised in place, so the same rotation must work without changing
    // it.
    const BKVector fixedAxis(0, 0, 7);
    BKVector v(1, 0, 0);
    EXPECT_TRUE(v.Rotate(fixedAxis, kPi / 2));
    ExpectNear(v, BKVector(0, 1, 0), 1e-6f);

    BKVector zeroAxis;
    BKVector u(1, 2, 3);
    // A zero axis is reported with false and the vector keeps its value.
    EXPECT_FALSE(u.Rotate(zeroAxis, 1.0f));
    EXPECT_EQ(u, BKVector(1, 2, 3));

    // Random rotations keep the length and the component along the axis.
    Random random;
    for (int i = 0; i < 50; ++i)
    {
        BKVector p = random.Vector(10), ax = random.Vector(1);
        BKVector r = p;
        r.Rotate(ax, random.Uniform(-3, 3));
        EXPECT_NEAR(r.GetLength(), p.GetLength(), 1e-4f);
        // Rotate has already brought ax to unit length here, so both dot products measure along
        // the same normalised axis.
        EXPECT_NEAR(r.Dot(ax), p.Dot(ax), 1e-4f);
    }
}

TEST(Vector, RotationAboutCoordinateAxesMatchesGeneralRotation)
{
    const float angle = 0.7f;
    const float c = std::cos(angle), s = std::sin(angle);
    // These take the cosine and sine ready-made instead of the angle, so a caller turning many
    // vectors computes them once.
    void (*const rotators[3])(BKVector*, float, float) = {BKVector::RotateX, BKVector::RotateY,
                                                          BKVector::RotateZ};
    const BKVector axes[3] = {BK_UNIT_X, BK_UNIT_Y, BK_UNIT_Z};
    for (int i = 0; i < 3; ++i)
    {
        BKVector a(1.5f, -2, 0.5f), b = a;
        rotators[i](&a, c, s);
        b.Rotate(axes[i], angle);
        ExpectNear(a, b, 1e-6f, "counter-clockwise seen from the positive axis");
        // A null vector must be accepted without effect.
        rotators[i](nullptr, c, s);
    }
}

TEST(Vector, TransformPointAndVector)
{
    BKMatrix4 m = FromRows({{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 2, 30}, {0, 0, 0, 1}});
    BKVector p(1, 2, 3);
    p.TransformPoint(m);
    // Rows give x = -2 + 10 = 8, y = 1 + 20 = 21 and z = 2 * 3 + 30 = 36. TransformVector below
    // leaves the translation out, as a direction needs, and yields (-2, 1, 6).
    EXPECT_EQ(p, BKVector(8, 21, 36));
    BKVector d(1, 2, 3);
    d.TransformVector(m);
    EXPECT_EQ(d, BKVector(-2, 1, 6));
}

TEST(Matrix, LayoutIdentityAndColumns)
{
    BKMatrix4 m;
    EXPECT_TRUE(m.IsIdentity());
    m.Zero();
    EXPECT_FALSE(m.IsIdentity());
    m.SetIdentity();
    m[12] = 5;
    EXPECT_FALSE(m.IsIdentity());
    m[12] = 1e-31f;
    m[0] = 1.000005f;
    EXPECT_TRUE(m.IsIdentity()) << "relative diagonal, near-zero elsewhere";

    BKMatrix4 t = Translation(4, 5, 6);
    EXPECT_EQ(t[12], 4);
    EXPECT_EQ(t[13], 5);
    EXPECT_EQ(t[14], 6);
    EXPECT_EQ(t.GetColumn(3), t.m + 12);
    EXPECT_EQ(t.GetColumn(1), t.m + 4);
    // A column number outside 0 to 3 falls back to the first column instead of pointing outside
    // the matrix.
    EXPECT_EQ(t.GetColumn(4), t.m);
    EXPECT_EQ(t.GetColumn(-1), t.m);

    BKMatrix4 f;
    f.Fill(FLT_MAX);
    for (float e : f.m)
        EXPECT_EQ(e, FLT_MAX);
    BKMatrix4 c;
    c.CopyFrom(t.m);
    EXPECT_TRUE(c == t);
    BKMatrix4 s;
    EXPECT_EQ(&s.Set(t), &s);
    EXPECT_FALSE(s != t);
    // The tolerant comparison is relative, so against an exact 0 it accepts only values near the
    // zero limit, and 1e-20 is far above that. At m[12], 4.00001 differs from 4 by just 2.5e-6 of
    // its size and passes.
    s[7] = 1e-20f;
    EXPECT_TRUE(s != t);
    EXPECT_FALSE(s.IsEqual(t, true));
    EXPECT_FALSE(s.IsEqual(t, false)) << "1e-20 against 0 is not relatively equal";
    s[7] = 0;
    s[12] = 4.00001f;
    EXPECT_TRUE(s.IsEqual(t, false));
    EXPECT_FALSE(s.IsEqual(t, true));
}

TEST(Matrix, ProductsAndBuildersAgainstExplicitMatrices)
{
    const BKMatrix4 a = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    const BKMatrix4 b = FromRows({{2, 0, 1, 0}, {0, 1, 0, 3}, {1, 0, 0, 1}, {0, 2, 1, 1}});
    // Worked out by hand; the first element is 1 * 2 + 2 * 0 + 3 * 1 + 4 * 0 = 5.
    const BKMatrix4 ab =
        FromRows({{5, 10, 5, 13}, {17, 22, 13, 33}, {29, 34, 21, 53}, {41, 46, 29, 73}});
    BKMatrix4 out;
    BKMatrix4::Multiply(a, b, out);
    EXPECT_TRUE(out == ab);
    // The output may be the left factor, the right factor or both. Writing elements straight into
    // it would overwrite inputs that are still needed.
    BKMatrix4 aliasA = a;
    BKMatrix4::Multiply(aliasA.m, b.m, aliasA.m);
    EXPECT_TRUE(aliasA == ab);
    BKMatrix4 aliasB = b;
    BKMatrix4::Multiply(a.m, aliasB.m, aliasB.m);
    EXPECT_TRUE(aliasB == ab);
    BKMatrix4 square = a;
    BKMatrix4::Multiply(square, square, square);
    EXPECT_TRUE(square == Product(a, a));
    BKMatrix4 m = a;
    m *= b;
    EXPECT_TRUE(m == ab);
    m.SetProduct(b, a);
    EXPECT_TRUE(m == Product(b, a));

    const BKMatrix4 scale = FromRows({{2, 0, 0, 0}, {0, -3, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}});
    // PreTranslate and PreScale put the new matrix on the left, so it acts after what is already
    // there. Translate puts it on the right, where it acts first.
    BKMatrix4 pre = a;
    pre.PreTranslate(1, -2, 3);
    EXPECT_TRUE(pre == Product(Translation(1, -2, 3), a));
    pre = a;
    pre.PreTranslate(BKVector(1, -2, 3));
    EXPECT_TRUE(pre == Product(Translation(1, -2, 3), a));
    BKMatrix4 post = a;
    post.Translate(1, -2, 3);
    EXPECT_TRUE(post == Product(a, Translation(1, -2, 3)));
    BKMatrix4 scaled = a;
    scaled.PreScale(2, -3, 0.5f);
    EXPECT_TRUE(scaled == Product(scale, a));
}

TEST(Matrix, RotationDirections)
{
    BKMatrix4 r;
    // BKMatrix4::Rotate turns the opposite way to BKVector::Rotate: a quarter turn about z takes x
    // to -y. Code that mixes the two must use RotateTransposed or negate the angle.
    r.Rotate(0, 0, 1, kPi / 2);
    BKVector x = BK_UNIT_X;
    x.TransformVector(r);
    ExpectNear(x, BKVector(0, -1, 0), 1e-6f);

    BKMatrix4 rt;
    rt.RotateTransposed(BKVector(0, 0, 1), kPi / 2);
    x = BK_UNIT_X;
    x.TransformVector(rt);
    ExpectNear(x, BKVector(0, 1, 0), 1e-6f);

    // The transposed rotation turns right-handed, as BKVector::Rotate does, for any axis.
    Random random;
    for (int i = 0; i < 20; ++i)
    {
        BKVector axis = random.Vector(2), p = random.Vector(5);
        float angle = random.Uniform(-3, 3);
        BKMatrix4 m;
        m.RotateTransposed(axis, angle);
        BKVector viaMatrix = p, viaVector = p;
        viaMatrix.TransformVector(m);
        viaVector.Rotate(axis, angle);
        ExpectNear(viaMatrix, viaVector, 1e-4f);
        // Added on top of the transposed rotation with the same axis and angle, this one must
        // cancel it and leave the identity.
        m.Rotate(axis, angle);
        ExpectNear(m, BKMatrix4(), 1e-5f, "a rotation and its opposite");
    }

    // Rotate pre-multiplies: the new rotation acts after the existing translation.
    BKMatrix4 t = Translation(1, 0, 0);
    t.Rotate(0, 0, 1, -kPi / 2);
    // The origin first moves to (1, 0, 0) and is then turned to (0, 1, 0). Had the rotation acted
    // first, it would have stayed at (1, 0, 0).
    BKVector o;
    o.TransformPoint(t);
    ExpectNear(o, BKVector(0, 1, 0), 1e-6f);

    BKMatrix4 none;
    none.Rotate(0, 0, 0, 1.0f);
    EXPECT_TRUE(none.IsIdentity()) << "a zero axis turns nothing";
}

TEST(Matrix, Handedness)
{
    BKMatrix4 m;
    EXPECT_TRUE(m.IsRightHanded());
    m.PreScale(-1, 1, 1);
    EXPECT_FALSE(m.IsRightHanded());
    m.PreScale(1, -1, 1);
    EXPECT_TRUE(m.IsRightHanded()) << "two mirrorings make a rotation";
    BKMatrix4 r;
    r.Rotate(1, 2, 3, 2.0f);
    r.PreTranslate(5, 5, 5);
    EXPECT_TRUE(r.IsRightHanded());
    // A matrix that flattens space has determinant 0 and does not count as right-handed.
    BKMatrix4 flat;
    flat.PreScale(1, 1, 0);
    EXPECT_FALSE(flat.IsRightHanded());
}

TEST(Matrix, DeterminantAndAdjugate)
{
    EXPECT_EQ(BKDeterminant2(1, 2, 3, 4), -2.0);
    EXPECT_EQ(BKDeterminant3(1, 0, 0, 0, 2, 0, 0, 0, 3), 6.0);
    EXPECT_EQ(BKDeterminant3(1, 2, 3, 0, 1, 4, 5, 6, 0), 1.0);

    BKMatrix4 diag;
    diag.PreScale(2, 3, 4);
    EXPECT_EQ(diag.GetDeterminant(), 24.0);
    // For a triangular matrix the determinant is the product of the diagonal: 2 * 3 * -1 * 5 =
    // -30.
    BKMatrix4 tri = FromRows({{2, 7, 1, 8}, {0, 3, 2, 5}, {0, 0, -1, 4}, {0, 0, 0, 5}});
    EXPECT_EQ(tri.GetDeterminant(), -30.0);
    const BKMatrix4 a = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    EXPECT_EQ(a.GetDeterminant(), 0.0);
    BKMatrix4 swapped = FromRows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(swapped.GetDeterminant(), -1.0);

    // M adj(M) = det(M) I.
    BKMatrix4 m = FromRows({{4, -2, 1, 3}, {0, 5, 2, -1}, {2, 1, 3, 0}, {1, 0, -2, 6}});
    BKMatrix4 adj;
    m.GetAdjoint(adj);
    BKMatrix4 expected;
    expected.PreScale(float(m.GetDeterminant()), float(m.GetDeterminant()),
                      float(m.GetDeterminant()));
    // PreScale changes only the first three diagonal elements, so the last one is set by hand to
    // complete det(M) I.
    expected[15] = float(m.GetDeterminant());
    ExpectNear(Product(m, adj), expected, 1e-3f);
}

TEST(Matrix, InverseOfWellConditionedMatrices)
{
    Random random;
    for (int i = 0; i < 50; ++i)
    {
        BKMatrix4 m;
        m.Rotate(random.Vector(1), random.Uniform(-3, 3));
        // The z factor is negative, so these matrices mirror as well as rotate and their
        // determinants are below zero.
        m.PreScale(random.Uniform(0.5f, 2), random.Uniform(0.5f, 2), random.Uniform(-2, -0.5f));
        m.PreTranslate(random.Vector(100));
        // The noise also reaches the bottom row, so the matrices are no longer affine and a
        // shortcut that assumes 0, 0, 0, 1 there would fail.
        for (int k = 0; k < 16; ++k)
            m[k] += random.Uniform(-0.05f, 0.05f);
        BKMatrix4 inv;
        ASSERT_TRUE(m.GetInverse(inv));
        ExpectNear(Product(inv, m), BKMatrix4(), 1e-4f, "inverse times matrix");
        ExpectNear(Product(m, inv), BKMatrix4(), 1e-4f, "matrix times inverse");
        // Every way to the inverse, in place, into itself or through Inverse, must agree to the
        // last bit with the first result, which the products above have verified.
        BKMatrix4 inPlace = m;
        EXPECT_TRUE(inPlace.Invert());
        EXPECT_TRUE(inPlace == inv);
        BKMatrix4 self = m;
        EXPECT_TRUE(self.GetInverse(self));
        EXPECT_TRUE(self == inv);
        BKMatrix4 viaInverse;
        EXPECT_EQ(&m.Inverse(viaInverse), &viaInverse);
        EXPECT_TRUE(viaInverse == inv);
    }

    BKMatrix4 t = Translation(1, 2, 3);
    BKMatrix4 inv;
    ASSERT_TRUE(t.GetInverse(inv));
    EXPECT_TRUE(inv == Translation(-1, -2, -3));
}

TEST(Matrix, SingularMatricesAreRefused)
{
    BKMatrix4 zero;
    zero.Zero();
    BKMatrix4 out = Translation(7, 8, 9);
    // The two functions treat failure differently: GetInverse returns false and leaves the output
    // as it was, while Inverse has no status to return and writes zeros over it.
    EXPECT_FALSE(zero.GetInverse(out));
    EXPECT_TRUE(out == Translation(7, 8, 9)) << "output untouched";
    EXPECT_TRUE(zero.Inverse(out) == zero) << "Inverse gives the zero matrix";

    BKMatrix4 flat;
    flat.PreScale(1, 1, 0);
    BKMatrix4 unchanged = flat;
    EXPECT_FALSE(flat.Invert());
    EXPECT_TRUE(flat == unchanged);

    BKMatrix4 tiny;
    // Uniform scaling by s gives the determinant s * s * s. 1e-21 leads to 1e-63, which is
    // refused, and 1e-16 to 1e-48, which is accepted although a float would round it to 0.
    tiny.PreScale(1e-21f, 1e-21f, 1e-21f);
    EXPECT_FALSE(tiny.Invert()) << "determinant 1e-63";
    BKMatrix4 small;
    small.PreScale(1e-16f, 1e-16f, 1e-16f);
    ASSERT_TRUE(small.GetInverse(out)) << "determinant 1e-48, far below the float range";
    EXPECT_NEAR(out[0], 1e16f, 1e10f);

    BKMatrix4 withNaN;
    // A NaN makes ordinary comparisons false, so a check written as "too small, then refuse" would
    // let it through. It must be refused and the output left alone.
    withNaN[6] = kNaN;
    out = Translation(7, 8, 9);
    EXPECT_FALSE(withNaN.GetInverse(out));
    EXPECT_TRUE(out == Translation(7, 8, 9));
}

// Rotation matrix to quaternion, the standard trace-based extraction; the library's rotation
// matrix is the transpose of the usual one, so the usual formula is applied to M^T.
BKQuaternion QuaternionFromRotation(const BKMatrix4& m)
{
    auto u = [&](int r, int c) { return double(m[4 * r + c]); }; // element (r, c) of M^T
    double trace = u(0, 0) + u(1, 1) + u(2, 2);
    double x, y, z, w;
    // Each branch solves for a component that is large enough to divide by, since s is four times
    // that component. The identity has trace 3, so s = 4 and w = 1. A half turn about x has trace
    // -1, where w is 0 and dividing by it would fail; there the second branch gives s = 4 and x =
    // 1.
    if (trace > 0)
    {
        double s = std::sqrt(trace + 1.0) * 2;
        w = 0.25 * s;
        x = (u(2, 1) - u(1, 2)) / s;
        y = (u(0, 2) - u(2, 0)) / s;
        z = (u(1, 0) - u(0, 1)) / s;
    }
    else if (u(0, 0) > u(1, 1) && u(0, 0) > u(2, 2))
    {
        double s = std::sqrt(1.0 + u(0, 0) - u(1, 1) - u(2, 2)) * 2;
        w = (u(2, 1) - u(1, 2)) / s;
        x = 0.25 * s;
        y = (u(0, 1) + u(1, 0)) / s;
        z = (u(0, 2) + u(2, 0)) / s;
    }
    else if (u(1, 1) > u(2, 2))
    {
        double s = std::sqrt(1.0 + u(1, 1) - u(0, 0) - u(2, 2)) * 2;
        w = (u(0, 2) - u(2, 0)) / s;
        x = (u(0, 1) + u(1, 0)) / s;
        y = 0.25 * s;
        z = (u(1, 2) + u(2, 1)) / s;
    }
    else
    {
        double s = std::sqrt(1.0 + u(2, 2) - u(0, 0) - u(1, 1)) * 2;
        w = (u(1, 0) - u(0, 1)) / s;
        x = (u(0, 2) + u(2, 0)) / s;
        y = (u(1, 2) + u(2, 1)) / s;
        z = 0.25 * s;
    }
    return BKQuaternion(float(x), float(y), float(z), float(w));
}

TEST(Quaternion, AxisAngleAndMatrixRoundTrip)
{
    BKVector axis(0, 0, 2);
    BKQuaternion q;
    BKQuaternion::SetFromAxisAngle(axis, kPi / 2, q);
    EXPECT_EQ(axis, BK_UNIT_Z) << "the axis is normalised in place";
    // A quaternion holds half the angle, so a quarter turn about z has z = sin(pi / 4) and w =
    // cos(pi / 4), both the root of 0.5.
    EXPECT_FLOAT_EQ(q.z, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(q.w, std::sqrt(0.5f));
    EXPECT_EQ(q.x, 0.0f);

    BKQuaternion same;
    BKQuaternionFromAxisAngle(0, 0, 2, kPi / 2, same);
    EXPECT_TRUE(same == q);
    BKQuaternion viaConst;
    BKQuaternion::SetFromAxisAngle(BKVector(0, 0, 2), kPi / 2, viaConst);
    EXPECT_TRUE(viaConst == q);

    // q still holds the quarter turn from above, so the identity matrix below proves that a zero
    // axis resets it.
    BKVector zeroAxis;
    BKQuaternion::SetFromAxisAngle(zeroAxis, 1.0f, q);
    BKMatrix4 m;
    m.SetRotation(q);
    EXPECT_TRUE(m.IsIdentity());
    m.SetRotation(BKQuaternion(0, 0, 0, 0));
    EXPECT_TRUE(m == BKMatrix4()) << "a zero quaternion gives the identity";

    Random random;
    for (int i = 0; i < 50; ++i)
    {
        BKQuaternion r;
        BKQuaternion::SetFromAxisAngle(random.Vector(1), random.Uniform(-3, 3), r);
        // Both signs describe the same rotation, so the input and the extracted quaternion are
        // brought to w >= 0 before their components are compared.
        if (r.w < 0)
            r = BKQuaternion(-r.x, -r.y, -r.z, -r.w);
        BKMatrix4 rot;
        rot.SetRotation(r);
        BKQuaternion back = QuaternionFromRotation(rot);
        if (back.w < 0)
            back = BKQuaternion(-back.x, -back.y, -back.z, -back.w); // q and -q are one rotation
        EXPECT_NEAR(back.x, r.x, 1e-5f);
        EXPECT_NEAR(back.y, r.y, 1e-5f);
        EXPECT_NEAR(back.z, r.z, 1e-5f);
        EXPECT_NEAR(back.w, r.w, 1e-5f);
        EXPECT_TRUE(rot.IsRightHanded());

        BKMatrix4 transposed;
        transposed.SetRotationTransposed(r);
        // The inverse of a rotation is its transpose, so the product has to be the identity.
        ExpectNear(Product(rot, transposed), BKMatrix4(), 1e-5f, "orthogonal");

        // Three times the components makes |q|^2 nine times as large, and dividing by it takes the
        // factor out again, so callers need not normalise first.
        BKQuaternion scaled(3 * r.x, 3 * r.y, 3 * r.z, 3 * r.w);
        BKMatrix4 fromScaled;
        fromScaled.SetRotation(scaled);
        ExpectNear(fromScaled, rot, 1e-5f, "scale-free through 2 / |q|^2");
    }
}

TEST(Quaternion, ProductAndNormalisation)
{
    // i j = k, j i = -k
    BKQuaternion i(1, 0, 0, 0), j(0, 1, 0, 0), out;
    i.Multiply(j, out);
    EXPECT_TRUE(out == BKQuaternion(0, 0, 1, 0));
    j.Multiply(i, out);
    EXPECT_TRUE(out == BKQuaternion(0, 0, -1, 0));

    // The matrix of a product applies the right factor first: SetRotation(a b) =
    // SetRotation(b) SetRotation(a).
    Random random;
    for (int n = 0; n < 20; ++n)
    {
        BKQuaternion a, b, ab;
        BKQuaternion::SetFromAxisAngle(random.Vector(1), random.Uniform(-3, 3), a);
        BKQuaternion::SetFromAxisAngle(random.Vector(1), random.Uniform(-3, 3), b);
        a.Multiply(b, ab);
        BKMatrix4 ma, mb, mab;
        ma.SetRotation(a);
        mb.SetRotation(b);
        mab.SetRotation(ab);
        ExpectNear(mab, Product(mb, ma), 1e-5f);
        // The output may be the left operand, so the old components have to be read before any is
        // replaced.
        BKQuaternion aliased = a;
        aliased.Multiply(b, aliased);
        EXPECT_TRUE(aliased == ab);
    }

    // Length 5, so multiplying by the identity quaternion yields 3 / 5 and 4 / 5.
    BKQuaternion big(0, 3, 0, 4);
    BKQuaternion twice;
    big.Multiply(BKQuaternion(), twice);
    EXPECT_FLOAT_EQ(twice.y, 0.6f) << "the product is normalised";
    EXPECT_FLOAT_EQ(twice.w, 0.8f);

    // The return value runs opposite to BKVector::Normalize: false means that it worked. A
    // quaternion too short to normalise gives true and keeps its components, whereas a vector
    // would be cleared.
    EXPECT_FALSE(big.Normalize()) << "false after a normalisation";
    EXPECT_FLOAT_EQ(big.y, 0.6f);
    BKQuaternion tiny(1e-31f, 0, 0, 0);
    EXPECT_TRUE(tiny.Normalize()) << "true when too short to normalise";
    EXPECT_TRUE(tiny == BKQuaternion(1e-31f, 0, 0, 0));
    EXPECT_TRUE(BKQuaternion() == BKQuaternion(0, 0, 0, 1));
}

TEST(AxisPair, RotationOntoTargetPair)
{
    const BKAxisPair axes(BK_UNIT_X, BK_UNIT_Y);
    BKMatrix4 out;

    // Opposite directions turn about the target's up vector.
    EXPECT_TRUE(axes.GetRotationTo(BKAxisPair(BK_UNIT_NEG_X, BK_UNIT_Y), nullptr, nullptr, out));
    ExpectNear(out, FromRows({{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), 1e-6f);

    EXPECT_TRUE(axes.GetRotationTo(axes, nullptr, nullptr, out));
    EXPECT_TRUE(out.IsIdentity());

    // Same direction, up turned half-way round: about the direction.
    EXPECT_TRUE(axes.GetRotationTo(BKAxisPair(BK_UNIT_X, BK_UNIT_NEG_Y), nullptr, nullptr, out));
    ExpectNear(out, FromRows({{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}), 1e-6f);

    Random random;
    for (int i = 0; i < 30; ++i)
    {
        BKVector d = random.Vector(3), u = random.Vector(3);
        // Up must be perpendicular to the direction, as x and y are. Without this step no rotation
        // could carry both axes onto the target pair.
        u.ProjectPerpendicular(d);
        BKVector from = random.Vector(10), to = random.Vector(10);
        ASSERT_TRUE(axes.GetRotationTo(BKAxisPair(d, u), &from, &to, out));
        // Directions go through TransformVector and the point through TransformPoint, so the
        // translation that takes from to to shows up only in p.
        BKVector ex = BK_UNIT_X, ey = BK_UNIT_Y, p = from;
        ex.TransformVector(out);
        ey.TransformVector(out);
        p.TransformPoint(out);
        // The target pair has arbitrary lengths, but a rotation keeps lengths, so the unit axes
        // must land on the normalised targets.
        BKVector dn = d, un = u;
        dn.Normalize();
        un.Normalize();
        ExpectNear(ex, dn, 1e-4f, "direction onto direction");
        ExpectNear(ey, un, 1e-4f, "up onto up");
        ExpectNear(p, to, 1e-4f, "from point onto to point");
        EXPECT_TRUE(out.IsRightHanded());
    }

    // Without both points no translation is added.
    BKVector from(1, 2, 3);
    axes.GetRotationTo(BKAxisPair(BK_UNIT_Y, BK_UNIT_Z), &from, nullptr, out);
    EXPECT_EQ(out[12], 0.0f);
    EXPECT_EQ(out[13], 0.0f);
    EXPECT_EQ(out[14], 0.0f);
}

class InverseDistance : public ::testing::Test
{
protected:
    // Nodes on the x axis at 0, 1, 2, ..., each with the value 10 * its position.
    BKVector nodes[24];
    float scalars[24];
    BKVector vectors[24];
    int indices[24];

    void SetUp() override
    {
        for (int i = 0; i < 24; ++i)
        {
            nodes[i].Set(float(i), 0, 0);
            scalars[i] = 10.0f * i;
            // The last component is 1 at every node, so an interpolated vector keeps it at 1 only
            // if the weights are divided by their sum.
            vectors[i].Set(float(i), -float(i), 1);
            indices[i] = i;
        }
    }
};

TEST_F(InverseDistance, PointOnANodeTakesItsValue)
{
    const int list[] = {0, 1, 2, 3, 4};
    const BKVector point(3, 0, 0);
    float s = -1;
    BKVector v(9, 9, 9);
    // At a node the distance is 0 and its inverse weight would be infinite, so the node's own
    // value has to be returned exactly and without blending.
    BKInterpolateInverseDistance(nodes, list, 5, scalars, vectors, 1, &point, &s, &v);
    EXPECT_EQ(s, 30.0f);
    EXPECT_EQ(v, vectors[3]);
    const BKVector nearly(3, 1e-19f, 0);
    BKInterpolateInverseDistance(nodes, list, 5, scalars, vectors, 2, &nearly, &s, &v);
    EXPECT_EQ(s, 30.0f) << "differences below 1e-18 count as 0";
}

TEST_F(InverseDistance, WeightsByInverseSquareOrFourthPower)
{
    // Point at 1 between nodes 0 and 3: distances 1 and 2.
    const int list[] = {0, 3};
    const BKVector point(1, 0, 0);
    float s = -1;
    BKVector v;
    // With 1 as the power argument the weights are 1 / d^2: 1 for node 0 and 1/4 for node 3,
    // giving 7.5 / 1.25 = 6. With 2 they are 1 / d^4, and the far node counts for less: 30 / 17,
    // about 1.76.
    BKInterpolateInverseDistance(nodes, list, 2, scalars, vectors, 1, &point, &s, &v);
    EXPECT_NEAR(s, (0 * 1.0f + 30 * 0.25f) / 1.25f, 1e-5f);
    ExpectNear(v, BKVector(0.6f, -0.6f, 1), 1e-6f);
    BKInterpolateInverseDistance(nodes, list, 2, scalars, vectors, 2, &point, &s, &v);
    EXPECT_NEAR(s, 30 * (1.0f / 16) / (1 + 1.0f / 16), 1e-5f);

    // A far point: fourth powers of 1e10 do not overflow into zero weights.
    const BKVector far(0, 1e10f, 0);
    BKInterpolateInverseDistance(nodes, list, 2, scalars, vectors, 2, &far, &s, &v);
    EXPECT_NEAR(s, 15.0f, 1e-3f);
}

TEST_F(InverseDistance, OnlyTheFirstSixteenIndicesCount)
{
    // The point lies on node 20, which is beyond the first 16 entries.
    const BKVector point(20, 0, 0);
    float s16 = -1, s20 = -1;
    BKInterpolateInverseDistance(nodes, indices, 20, scalars, nullptr, 1, &point, &s20, nullptr);
    BKInterpolateInverseDistance(nodes, indices, 16, scalars, nullptr, 1, &point, &s16, nullptr);
    EXPECT_EQ(s20, s16);
    // The values of nodes 0 to 15 end at 150, so any weighted mean of them is smaller; if node 20
    // were counted, the point lying on it would give 200.
    EXPECT_LT(s20, 150.0f);
}

TEST_F(InverseDistance, MissingInputsAndOutputs)
{
    const BKVector point(0.5f, 0, 0);
    float s = -1;
    BKVector v(9, 9, 9);
    // Without source arrays the outputs are still written, as zeros. Missing nodes, indices or
    // point, tried below, instead leave the outputs as they were, so a caller cannot tell that
    // case from the result alone.
    BKInterpolateInverseDistance(nodes, indices, 2, nullptr, nullptr, 1, &point, &s, &v);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, BKVector());

    s = -1;
    BKInterpolateInverseDistance(nullptr, indices, 2, scalars, vectors, 1, &point, &s, &v);
    BKInterpolateInverseDistance(nodes, nullptr, 2, scalars, vectors, 1, &point, &s, &v);
    BKInterpolateInverseDistance(nodes, indices, 2, scalars, vectors, 1, nullptr, &s, &v);
    EXPECT_EQ(s, -1.0f) << "nothing happens without nodes, indices or point";

    // An empty list differs from a missing one: the scalar is set to 0 and not left at -1.
    BKInterpolateInverseDistance(nodes, indices, 0, scalars, vectors, 1, &point, &s, &v);
    EXPECT_EQ(s, 0.0f);
    BKInterpolateInverseDistance(nodes, indices, -3, scalars, vectors, 1, &point, &s, &v);
    EXPECT_EQ(s, 0.0f);

    // Nodes 0 and 1 are both 0.5 away from the point, so once -1 is skipped the result is the mean
    // of 0 and 10. Using it as an index would read before the arrays.
    const int withNegative[] = {-1, 0, 1};
    BKInterpolateInverseDistance(nodes, withNegative, 3, scalars, vectors, 1, &point, &s, &v);
    EXPECT_NEAR(s, 5.0f, 1e-5f) << "a negative index is skipped";
}
} // namespace
