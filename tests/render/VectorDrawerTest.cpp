// The vector drawer without GL: which vectors are drawn and how long, the configuration
// rules, the glyph mesh of every arrow style and its conversion to 16-bit triangles, and
// the per-vector matrix.
#include "BKOArray.h"
#include "BKODisplayNodes.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOShapes.h"
#include "BKOVectorDrawer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
// Compares component by component with an absolute tolerance. EXPECT_NEAR is non-fatal, so one
// call can report up to three wrong components and the test carries on.
void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// One drawer configuration for the table below. The clamp and filter ranges count only while their
// flag is on, because Configure does not pass them to the drawer otherwise.
struct Settings
{
    float scale = 1.0f;
    bool clamp = false;
    float clampMin = 0.0f, clampMax = 0.0f;
    bool filter = false;
    float filterMin = 0.0f, filterMax = 0.0f;
    BKVector offset;
    float minimum = -1.0f; // keep the default
    bool points = false;
};

// The assertions here return from this helper only, not from the calling test. After a refused
// setting the caller still runs its checks, on a half-configured drawer.
void Configure(BKVectorDrawer& drawer, const Settings& s)
{
    ASSERT_TRUE(drawer.SetScaleFactor(s.scale));
    drawer.SetLengthClamp(s.clamp);
    if (s.clamp)
    {
        ASSERT_TRUE(drawer.SetLengthClampRange(s.clampMin, s.clampMax));
    }
    drawer.SetLengthFilter(s.filter);
    if (s.filter)
    {
        ASSERT_TRUE(drawer.SetLengthFilterRange(s.filterMin, s.filterMax));
    }
    drawer.SetOffsetVector(s.offset);
    // A negative minimum is the marker for "not set", so the drawer keeps its own default. Zero is
    // a real setting and is passed on.
    if (s.minimum >= 0.0f)
        drawer.SetMinimumLength(s.minimum);
    drawer.SetShortVectorPoints(s.points, 3);
}

TEST(VectorDrawer, TransformVectorSelectsAndScales)
{
    struct Case
    {
        const char* name;
        Settings settings;
        BKVector in;
        bool drawn;
        BKVector out;
    };
    Settings scaled;
    scaled.scale = 2.0f;
    // Builds on the scale of 2 to fix the order of the two steps: the clamp works on the input
    // length and the scale follows. Length 10 is clamped to 4 and drawn as 8; length 0.5 is raised
    // to 1 and drawn as 2.
    Settings clamped = scaled;
    clamped.clamp = true;
    clamped.clampMin = 1.0f;
    clamped.clampMax = 4.0f;
    // A zero vector has no direction, so the clamp cannot lengthen it to 1. It stays zero, falls
    // below the minimum of 0.1 and is dropped, unless short vectors are shown as points.
    Settings clampZero;
    clampZero.clamp = true;
    clampZero.clampMin = 1.0f;
    clampZero.clampMax = 4.0f;
    clampZero.minimum = 0.1f;
    Settings clampZeroPoints = clampZero;
    clampZeroPoints.points = true;
    // The filter judges the length before scaling: 1.5 lies within 1 to 2 and is drawn, although
    // its scaled length of 0.15 would not pass.
    Settings filtered;
    filtered.filter = true;
    filtered.filterMin = 1.0f;
    filtered.filterMax = 2.0f;
    filtered.scale = 0.1f;
    // The offset is added before the filter looks at the length: (0, 0, 4) becomes (0, 0, 1),
    // which is within 0 to 2, while the original length of 4 would be rejected.
    Settings offset;
    offset.offset = BKVector(0, 0, -3);
    offset.filter = true;
    offset.filterMin = 0.0f;
    offset.filterMax = 2.0f;
    // The minimum is inclusive. (0.5, 0.5, 0) has length 0.707 and is dropped; a length of exactly
    // 1 is kept.
    Settings minimum;
    minimum.minimum = 1.0f;
    // For vectors that are not drawn the last column is not compared, so what the output then
    // holds is left open. FLT_MAX in a component marks an undefined vector, which is dropped even
    // when short vectors are shown as points.
    const Case cases[] = {
        {"default", Settings(), BKVector(3, 4, 0), true, BKVector(3, 4, 0)},
        {"scaled", scaled, BKVector(3, 4, 0), true, BKVector(6, 8, 0)},
        {"clamped above", clamped, BKVector(0, 0, 10), true, BKVector(0, 0, 8)},
        {"clamped below", clamped, BKVector(0.5f, 0, 0), true, BKVector(2, 0, 0)},
        {"within the clamp", clamped, BKVector(0, 3, 0), true, BKVector(0, 6, 0)},
        {"clamp bound inclusive", clamped, BKVector(0, 4, 0), true, BKVector(0, 8, 0)},
        {"clamped zero", clampZero, BKVector(0, 0, 0), false, BKVector(0, 0, 0)},
        {"clamped zero as point", clampZeroPoints, BKVector(0, 0, 0), true, BKVector(0, 0, 0)},
        {"filtered above", filtered, BKVector(0, 0, 3), false, BKVector()},
        {"filtered below", filtered, BKVector(0, 0.5f, 0), false, BKVector()},
        {"passes the filter", filtered, BKVector(0, 0, 1.5f), true, BKVector(0, 0, 0.15f)},
        {"offset before the filter", offset, BKVector(0, 0, 4), true, BKVector(0, 0, 1)},
        {"below the minimum", minimum, BKVector(0.5f, 0.5f, 0), false, BKVector()},
        {"at the minimum", minimum, BKVector(0, 1, 0), true, BKVector(0, 1, 0)},
        {"undefined", scaled, BKVector(FLT_MAX, 0, 0), false, BKVector()},
        {"undefined z", clampZeroPoints, BKVector(0, 0, FLT_MAX), false, BKVector()},
        {"not a number", Settings(), BKVector(NAN, 0, 0), false, BKVector()},
    };
    for (const Case& c : cases)
    {
        BKVectorDrawer drawer(1, u"VD");
        Configure(drawer, c.settings);
        // No case expects -9, so a drawn vector whose output was never written fails the
        // comparison.
        BKVector out(-9, -9, -9);
        EXPECT_EQ(c.drawn, drawer.TransformVector(c.in, out)) << c.name;
        if (c.drawn)
            ExpectNear(c.out, out);
        // In and out may be the same vector.
        BKVector inPlace = c.in;
        EXPECT_EQ(c.drawn, drawer.TransformVector(inPlace, inPlace)) << c.name;
        if (c.drawn)
            ExpectNear(c.out, inPlace);
    }
}

TEST(VectorDrawer, ConfigurationRules)
{
    BKVectorDrawer drawer(7, u"VD_NORM_7");
    EXPECT_EQ(BK_CTX_OBJ_TYPE_VECTOR_DRAWER, drawer.GetContextObjectType());
    EXPECT_EQ(7, drawer.GetID());
    EXPECT_TRUE(drawer.GetUse3DArrows());
    EXPECT_EQ(BKArrowShape(), drawer.GetArrowShape());
    // The built shape starts out unset and so differs from the requested default shape. That
    // difference is what marks the glyph as still to be built.
    BKArrowShape unset;
    unset.SetUnset();
    EXPECT_EQ(unset, drawer.GetBuiltShape());

    // A range is refused when its lower bound is negative or above its upper one. Equal bounds are
    // accepted, as the clamp to 2..2 shows.
    EXPECT_FALSE(drawer.SetLengthFilterRange(-1.0f, 2.0f));
    EXPECT_FALSE(drawer.SetLengthFilterRange(3.0f, 2.0f));
    EXPECT_FALSE(drawer.SetLengthClampRange(2.0f, 1.0f));
    EXPECT_TRUE(drawer.SetLengthClampRange(2.0f, 2.0f));
    EXPECT_FALSE(drawer.SetScaleFactor(-0.5f));
    // NaN compares false with everything, so a plain test for "less than zero" would let it
    // through; it needs a check of its own.
    EXPECT_FALSE(drawer.SetScaleFactor(NAN));
    // The refused calls must leave the earlier factor in place. Zero, set next, is a valid factor.
    EXPECT_EQ(1.0f, drawer.GetScaleFactor());
    EXPECT_TRUE(drawer.SetScaleFactor(0.0f));

    // Styles outside 0..3 and 101..105 become 0; negative lengths 0.
    struct Geometry
    {
        int style;
        int stored;
    };
    for (const Geometry g : {Geometry{3, 3}, Geometry{7, 0}, Geometry{100, 0}, Geometry{101, 101},
                             Geometry{105, 105}, Geometry{106, 0}, Geometry{-1, 0}})
    {
        drawer.SetArrowGeometry(0.1f, g.style, 0.2f, 0.3f);
        EXPECT_EQ(g.stored, drawer.GetArrowShape().style) << g.style;
    }
    drawer.SetArrowGeometry(-0.1f, 1, -0.2f, -0.3f);
    EXPECT_EQ(0.0f, drawer.GetArrowShape().shaftRadius);
    EXPECT_EQ(0.0f, drawer.GetArrowShape().headRadius);
    EXPECT_EQ(0.0f, drawer.GetArrowShape().headLength);

    // Line widths 1 to 5 give shaft radii 0.02 to 0.07, clamped beyond.
    struct Width
    {
        int lineWidth;
        float shaft;
    };
    for (const Width w :
         {Width{1, 0.02f}, Width{3, 0.045f}, Width{5, 0.07f}, Width{9, 0.07f}, Width{0, 0.02f}})
    {
        // The settings take effect on the shape through ComputeArrowGeometry. The shaft radius is
        // linear in the width: 0.02 + (3 - 1) * 0.0125 = 0.045 for width 3. The head is expected
        // to be the same for all five widths, so it does not follow the line width.
        drawer.SetArrowSettings(w.lineWidth, 2, 2.0f);
        drawer.ComputeArrowGeometry();
        EXPECT_NEAR(w.shaft, drawer.GetArrowShape().shaftRadius, 1e-6f) << w.lineWidth;
        EXPECT_EQ(2, drawer.GetArrowShape().style);
        EXPECT_NEAR(0.14f, drawer.GetArrowShape().headRadius, 1e-6f);
        EXPECT_NEAR(0.4f, drawer.GetArrowShape().headLength, 1e-6f);
    }
}

// Every vertex of the glyph within the unit arrow, its normal unit and pointing away from
// the axis (or along it on the end disks); every triangle wound to face where its corners'
// normals point.
void ExpectSoundGlyph(const BKVectorDrawer& drawer, float zMin, float zMax, float radius)
{
    const BKVectorArray& v = drawer.GetGlyphVertices();
    const BKVectorArray& n = drawer.GetGlyphNormals();
    const BKUshortArray& idx = drawer.GetGlyphIndices();
    // These three are fatal because the loops below index both arrays with the same i and read the
    // indices in threes.
    ASSERT_GT(v.GetCount(), 0);
    ASSERT_EQ(v.GetCount(), n.GetCount());
    ASSERT_EQ(0, idx.GetCount() % 3);
    for (int i = 0; i < v.GetCount(); ++i)
    {
        EXPECT_GE(v[i].z, zMin - 1e-6f);
        EXPECT_LE(v[i].z, zMax + 1e-6f);
        EXPECT_LE(std::hypot(v[i].x, v[i].y), radius + 1e-6f);
        EXPECT_NEAR(1.0f, n[i].GetLength(), 0.02f) << i;
        // On the end disks the normal is at right angles to the radial vector, and on the axis the
        // radial vector is zero. Both give a dot product of about 0, hence a bound slightly below
        // zero instead of a strict test.
        const BKVector radial(v[i].x, v[i].y, 0.0f);
        EXPECT_GE(n[i].Dot(radial), -1e-4f) << i;
    }
    for (int k = 0; k < idx.GetCount(); k += 3)
    {
        const BKVector& a = v[idx[k]];
        const BKVector& b = v[idx[k + 1]];
        const BKVector& c = v[idx[k + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise, and its
        // length is twice the triangle's area.
        const BKVector face = (b - a).Cross(c - a);
        // A triangle with next to no area has no dependable direction, so its winding is not
        // judged.
        if (face.GetLength() < 1e-7f)
            continue;
        // Summing the three corner normals gives an average direction. On the curved sides a
        // single corner's normal may lean away from the flat face.
        const BKVector corners = n[idx[k]] + n[idx[k + 1]] + n[idx[k + 2]];
        EXPECT_GT(face.Dot(corners), 0.0f) << "triangle " << k / 3;
    }
}

TEST(VectorDrawer, GlyphOfEveryStyle)
{
    // The table's sums can be checked by hand. Style 0 is a tube with two cap disks: 40 + 2 * 21 =
    // 82 vertices and 40 + 2 * 20 = 80 triangles, hence 240 indices. Styles 0 to 3 run from z = 0
    // to 1; those from 101 are centred on the origin.
    struct Case
    {
        int style;
        float zMin, zMax;
        int vertices, triangles;
    };
    // 20 segments. Tube: 40 nodes, 40 triangles, a cap disk 21 nodes and 20 triangles; cone
    // with a shared apex: 21 nodes and 20 triangles, its base disk the same again.
    const Case cases[] = {
        {0, 0.0f, 1.0f, 40 + 42, 40 + 40},      {1, 0.0f, 1.0f, 61 + 42, 60 + 40},
        {2, 0.0f, 1.0f, 61 + 61, 60 + 60},      {3, 0.0f, 1.0f, 61 + 84, 60 + 80},
        {101, -0.5f, 0.5f, 40 + 84, 40 + 80},   {102, -0.5f, 0.5f, 40 + 122, 40 + 120},
        {103, -0.5f, 0.5f, 40 + 168, 40 + 160}, {104, -0.5f, 0.5f, 40 + 42, 40 + 40},
        {105, -0.5f, 0.5f, 40 + 42, 40 + 40},
    };
    for (const Case& c : cases)
    {
        BKVectorDrawer drawer(1, u"VD");
        // The head radius of 0.1 is the largest radius given here, so it is also the bound passed
        // to ExpectSoundGlyph.
        drawer.SetArrowGeometry(0.05f, c.style, 0.1f, 0.2f);
        ASSERT_TRUE(drawer.RebuildGlyph()) << c.style;
        EXPECT_EQ(drawer.GetArrowShape(), drawer.GetBuiltShape());
        EXPECT_EQ(c.vertices, drawer.GetGlyphVertices().GetCount()) << c.style;
        EXPECT_EQ(3 * c.triangles, drawer.GetGlyphIndices().GetCount()) << c.style;
        SCOPED_TRACE(c.style);
        ExpectSoundGlyph(drawer, c.zMin, c.zMax, 0.1f);
    }
}

TEST(VectorDrawer, ArrowGlyphReachesItsTipAndHeadBase)
{
    BKVectorDrawer drawer(1, u"VD");
    // Builds the default shape. The radii and heights below therefore also pin the defaults: shaft
    // radius 0.05, head radius 0.1 and head length 0.2, which puts the base of the head at 1 - 0.2
    // = 0.8.
    ASSERT_TRUE(drawer.RebuildGlyph());
    const BKVectorArray& v = drawer.GetGlyphVertices();
    bool tip = false, headRim = false, shaftRim = false;
    for (int i = 0; i < v.GetCount(); ++i)
    {
        const float r = std::hypot(v[i].x, v[i].y);
        tip |= std::fabs(v[i].z - 1.0f) < 1e-6f && r < 1e-6f;
        headRim |= std::fabs(v[i].z - 0.8f) < 1e-6f && std::fabs(r - 0.1f) < 1e-6f;
        shaftRim |= std::fabs(v[i].z) < 1e-6f && std::fabs(r - 0.05f) < 1e-6f;
    }
    EXPECT_TRUE(tip);
    EXPECT_TRUE(headRim);
    EXPECT_TRUE(shaftRim);
}

// A face set of quads over a node set of n nodes in a row, with node normals.
void MakeStrip(int n, BKIFS& ifs, BKDisplayNodes& displayNodes, bool normals)
{
    BKNodes* nodes = new BKNodes;
    ASSERT_TRUE(nodes->GetCoordinates()->Alloc(n, -1, true));
    // Nodes go up in pairs, two to a column: node 5 is at x = 5 / 2 = 2 and y = 5 % 2 = 1.
    for (int i = 0; i < n; ++i)
        (*nodes->GetCoordinates())[i] = BKVector(float(i / 2), float(i % 2), 0.0f);
    displayNodes.SetNodes(nodes);
    // Each quad spans two neighbouring columns: 6 nodes make 3 columns and 2 quads. With the
    // pentagon that takes 3 polygons and 4 * 2 + 5 = 13 node indices.
    const int quads = n / 2 - 1;
    ASSERT_TRUE(ifs.Allocate(quads + 1, 4 * quads + 5, false, 0, false, false, false));
    for (int q = 0; q < quads; ++q)
    {
        // Counter-clockwise seen from +z, matching the normals set below. The first quad is 0, 2,
        // 3, 1.
        const int quad[4] = {2 * q, 2 * q + 2, 2 * q + 3, 2 * q + 1};
        ASSERT_TRUE(ifs.AddPolygon(quad, 4, -1));
    }
    // A pentagon is left out of the glyph.
    const int pentagon[5] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(ifs.AddPolygon(pentagon, 5, -1));
    if (normals)
    {
        // Has to follow the last AddPolygon, since the polygon count passed here includes the
        // pentagon.
        ASSERT_TRUE(displayNodes.SetConstantNormals(BKVector(0, 0, 1), ifs.GetNumPolygons()));
    }
}

TEST(VectorDrawer, GlyphGeometryFromAFaceSet)
{
    BKVectorDrawer drawer(1, u"VD");
    BKIFS ifs;
    BKDisplayNodes displayNodes;
    MakeStrip(6, ifs, displayNodes, true);
    ASSERT_TRUE(drawer.SetGlyphGeometry(ifs, displayNodes));
    const BKUshortArray& idx = drawer.GetGlyphIndices();
    // Each quad a, b, c, d is split into a, b, c and c, d, a: 0, 2, 3, 1 gives 0 2 3 and 3 1 0.
    // The pentagon adds nothing, so two quads make 12 indices.
    const std::vector<int> expected = {0, 2, 3, 3, 1, 0, 2, 4, 5, 5, 3, 2};
    ASSERT_EQ(int(expected.size()), idx.GetCount());
    for (int k = 0; k < idx.GetCount(); ++k)
        EXPECT_EQ(expected[k], idx[k]);
    ExpectNear(BKVector(0, 0, 1), drawer.GetGlyphNormals()[4], 0.01f);
    ExpectNear(BKVector(2, 1, 0), drawer.GetGlyphVertices()[5]);
}

TEST(VectorDrawer, GlyphGeometryRefusals)
{
    struct Case
    {
        const char* name;
        int nodes;
        bool normals;
        bool badIndex;
    };
    // A 16-bit index reaches 65536 nodes at most, so 70000 cannot be addressed. With 6 nodes the
    // valid indices end at 5, which makes 6 the first bad one.
    const Case cases[] = {
        {"no normals", 6, false, false},
        {"too many nodes", 70000, true, false},
        {"index past the nodes", 6, true, true},
    };
    for (const Case& c : cases)
    {
        BKVectorDrawer drawer(1, u"VD");
        // Starts from a finished glyph, so the empty arrays checked below prove that a refusal
        // clears the old mesh and does not merely leave a new drawer empty.
        ASSERT_TRUE(drawer.RebuildGlyph());
        BKIFS ifs;
        BKDisplayNodes displayNodes;
        MakeStrip(c.nodes, ifs, displayNodes, c.normals);
        if (c.badIndex)
            ifs.GetPolygonNodes(0)[2] = 6;
        EXPECT_FALSE(drawer.SetGlyphGeometry(ifs, displayNodes)) << c.name;
        EXPECT_EQ(0, drawer.GetGlyphVertices().GetCount()) << c.name;
        EXPECT_EQ(0, drawer.GetGlyphIndices().GetCount()) << c.name;
        // The glyph counts as not built, so the next batch rebuilds it.
        EXPECT_NE(drawer.GetArrowShape(), drawer.GetBuiltShape()) << c.name;
    }
    // A face set without polygons is an empty glyph.
    BKVectorDrawer drawer(1, u"VD");
    BKIFS empty, strip;
    BKDisplayNodes displayNodes;
    MakeStrip(4, strip, displayNodes, true);
    // The strip supplies just the nodes and normals; the polygons come from the empty set. Having
    // nothing to draw counts as success, unlike the refusals above.
    EXPECT_TRUE(drawer.SetGlyphGeometry(empty, displayNodes));
    EXPECT_EQ(0, drawer.GetGlyphVertices().GetCount());
}

TEST(VectorDrawer, QuaternionMatrixTurnsZOntoTheDirection)
{
    // The drawer's quaternion (-d.y, d.x, 0, 1 + d.z) and the half turn about y for -z.
    struct Case
    {
        BKQuaternion q;
        BKVector d;
    };
    // The axis (-d.y, d.x, 0) is z cross d. The squared length is 2 + 2 * d.z, so the quaternion
    // is generally not of unit length: for +z it is (0, 0, 0, 2). The matrix must come out right
    // regardless. For -z all four components vanish, which is why that direction needs the
    // separate half turn.
    auto half = [](const BKVector& d) { return BKQuaternion(-d.y, d.x, 0.0f, 1.0f + d.z); };
    BKVector slanted(1, -2, 2);
    slanted.Normalize();
    const Case cases[] = {
        {half(BK_UNIT_Z), BK_UNIT_Z},
        {half(BK_UNIT_X), BK_UNIT_X},
        {half(BK_UNIT_NEG_Y), BK_UNIT_NEG_Y},
        {half(slanted), slanted},
        {BKQuaternion(0, 1, 0, 0), BK_UNIT_NEG_Z},
    };
    for (const Case& c : cases)
    {
        BKMatrix4 m;
        BKQuaternionMatrixScaled(c.q, 5.0f, BKVector(1, 2, 3), m);
        // The unit glyph's tip must land at the position plus five times the direction: for +x
        // that is (1 + 5, 2, 3).
        BKVector tip = BK_UNIT_Z;
        tip.TransformPoint(m);
        ExpectNear(BKVector(1, 2, 3) + c.d * 5.0f, tip, 1e-5f);
        // A uniform scale of 5 gives 5 * 5 * 5 = 125. The positive sign shows that the matrix does
        // not mirror, which would reverse the winding of the triangles.
        EXPECT_NEAR(125.0, m.GetDeterminant(), 1e-3);
    }
    // The half turn about y keeps y and mirrors x.
    BKMatrix4 m;
    BKQuaternionMatrixScaled(BKQuaternion(0, 1, 0, 0), 1.0f, BKVector(), m);
    BKVector x = BK_UNIT_X, y = BK_UNIT_Y;
    x.TransformPoint(m);
    y.TransformPoint(m);
    ExpectNear(BK_UNIT_NEG_X, x);
    ExpectNear(BK_UNIT_Y, y);
}

TEST(PlotMarker, LetterCodes)
{
    struct Case
    {
        int type;
        const char* text;
    };
    // Codes 100 to 125 are single letters, and the 26 * 26 = 676 pairs fill 126 to 801. For 152
    // the rest is 152 - 126 = 26, so 26 / 26 = 1 gives B and 26 % 26 = 0 gives A.
    const Case cases[] = {{100, "A"},  {125, "Z"}, {126, "AA"}, {151, "AZ"}, {152, "BA"},
                          {801, "ZZ"}, {99, ""},   {802, ""},   {11, ""}};
    for (const Case& c : cases)
    {
        // Room for two letters and the terminator. The text is read below even for codes out of
        // range, so GetLetterCode must write an empty string when it returns false.
        char text[3];
        EXPECT_EQ(*c.text != '\0', BKPlotMarker::GetLetterCode(c.type, text)) << c.type;
        EXPECT_EQ(std::string(c.text), std::string(text)) << c.type;
    }
}
} // namespace
