// The displayed particle trace without GL: filling point by point and in one call, the time
// range, the point at a time, the mapped ranges, and the tube and ribbon meshes measured
// against their geometry (ring radii, the mitre at a bend, the start side of the rings).
#include "../parts/PartFixture.h"

#include "BKODisplayFeatures.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceGeometry.h"
#include "BKOParticleTraceSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Appending at index GetCount() keeps the order of the points. The check is EXPECT because an
// ASSERT returns without a value and does not compile in a function that returns one.
BKVectorArray Points(const std::vector<BKVector>& points)
{
    BKVectorArray out;
    for (const BKVector& p : points)
        EXPECT_TRUE(out.SetGrow(out.GetCount(), p));
    return out;
}

BKFloatArray Floats(const std::vector<float>& values)
{
    BKFloatArray out;
    for (float v : values)
        EXPECT_TRUE(out.SetGrow(out.GetCount(), v));
    return out;
}

// Points at x = 0, 1, 2, ... with the times given.
void FillTimed(BKDisplayParticleTrace& trace, const std::vector<float>& times)
{
    std::vector<BKVector> points;
    for (size_t i = 0; i < times.size(); ++i)
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    // Set takes the times by pointer, so they need a named local that outlives the call. A failed
    // ASSERT here leaves just this helper; the calling test goes on.
    const BKFloatArray t = Floats(times);
    ASSERT_TRUE(trace.Set(Points(points), &t, nullptr, nullptr));
}

using Legend = parttest::FakeLegend;

TEST(ParticleTraceDisplay, PointsAddedCarryUndefinedValuesUntilWritten)
{
    BKDisplayParticleTrace trace;
    // The flags ask for times, scalars and reference vectors but no vectors, as the getters below
    // show. The arrays asked for exist before the first point does.
    ASSERT_TRUE(trace.Configure(true, true, false, true, 8));
    ASSERT_NE(trace.GetTimes(), nullptr);
    EXPECT_EQ(trace.GetVectors(), nullptr);
    EXPECT_EQ(trace.AddPoint(BKVector(1, 2, 3)), 0);
    EXPECT_EQ(trace.AddPoint(BKVector(4, 5, 6)), 1);
    EXPECT_EQ(trace.GetTimes()->GetAt(1), BK_UNDEFINED_FLOAT);
    EXPECT_EQ(trace.GetScalars()->GetAt(0), BK_UNDEFINED_FLOAT);
    EXPECT_TRUE(BKIsUndefinedVector(trace.GetReferenceVectors()->GetAt(1)));
    EXPECT_TRUE(trace.GetTimeRange().IsUndefined());

    trace.SetTime(0, 2.0f);
    trace.SetTime(1, 5.0f);
    EXPECT_EQ(trace.GetTimeRange(), BKFloatRange(2.0f, 5.0f));
    // Overwriting the maximum with a smaller value finds the next largest time.
    ASSERT_EQ(trace.AddPoint(BKVector()), 2);
    // The times are now 2, 5, 4. The next call makes them 2, 3, 4, so the maximum falls from 5 to
    // the 4 at point 2 and not to the 3 just written.
    trace.SetTime(2, 4.0f);
    trace.SetTime(1, 3.0f);
    EXPECT_EQ(trace.GetTimeRange(), BKFloatRange(2.0f, 4.0f));
    // The same for the minimum: the times become 3.5, 3, 4, and the smallest is the 3 at point 1.
    trace.SetTime(0, 3.5f);
    EXPECT_EQ(trace.GetTimeRange(), BKFloatRange(3.0f, 4.0f));

    // Compact cuts the capacity down to the points held, FreeData drops the points but keeps the
    // configured arrays, and Clear drops the arrays as well.
    trace.Compact();
    EXPECT_EQ(trace.GetPoints().GetCapacity(), 3);
    trace.FreeData();
    EXPECT_EQ(trace.GetNumPoints(), 0);
    EXPECT_NE(trace.GetTimes(), nullptr);
    trace.Clear();
    EXPECT_EQ(trace.GetTimes(), nullptr);
}

TEST(ParticleTraceDisplay, SetRefusesArraysOfAnotherLengthWithoutChangingTheTrace)
{
    BKDisplayParticleTrace trace;
    BKParticleTraceSettings definition;
    definition.SetMapScalarResultID(BKIntPair(3, 0));
    trace.SetDefinition(definition, false);
    const BKVectorArray two = Points({{0, 0, 0}, {1, 0, 0}});
    const BKFloatArray twoValues = Floats({5.0f, 7.0f});
    // One array serves as times and scalars, so a wrongly replaced time shows in the range 5 to 7
    // and a wrongly replaced scalar in the 7 at point 1.
    ASSERT_TRUE(trace.Set(two, &twoValues, &twoValues, nullptr));
    Legend legend;
    ASSERT_TRUE(trace.ComputeColorIndices(legend));
    ASSERT_NE(trace.GetColorIndices(), nullptr);

    const BKVectorArray three = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const BKFloatArray four = Floats({1, 2, 3, 4});
    const BKFloatArray threeTimes = Floats({0, 1, 2});
    const BKVectorArray oneVector = Points({{1, 1, 1}});
    // Each row has an array whose length is not 3. In the first the times do fit, so a Set that
    // stored them before checking the scalars would leave the range 0 to 2.
    const struct
    {
        const char* name;
        const BKFloatArray* times;
        const BKFloatArray* scalars;
        const BKVectorArray* vectors;
    } refused[] = {
        {"four scalars", &threeTimes, &four, nullptr},
        {"four times", &four, nullptr, nullptr},
        {"one vector", nullptr, nullptr, &oneVector},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(trace.Set(three, c.times, c.scalars, c.vectors));
        EXPECT_EQ(trace.GetNumPoints(), 2);
        ASSERT_NE(trace.GetScalars(), nullptr);
        EXPECT_EQ(trace.GetScalars()->GetAt(1), 7.0f);
        EXPECT_NE(trace.GetColorIndices(), nullptr);
        EXPECT_EQ(trace.GetTimeRange(), BKFloatRange(5.0f, 7.0f));
    }

    // New scalars drop the colour indices; arrays not given go.
    ASSERT_TRUE(trace.Set(three, nullptr, &threeTimes, nullptr));
    EXPECT_EQ(trace.GetNumPoints(), 3);
    EXPECT_EQ(trace.GetTimes(), nullptr);
    EXPECT_EQ(trace.GetColorIndices(), nullptr);
    EXPECT_TRUE(trace.GetTimeRange().IsUndefined());
    // The trace's own arrays given back stay as they are.
    ASSERT_TRUE(trace.Set(trace.GetPoints(), nullptr, trace.GetScalars(), nullptr));
    // Source and target are the same arrays here, so clearing the target before copying would lose
    // the data; the 2 at point 2 shows that it survived.
    EXPECT_EQ(trace.GetScalars()->GetAt(2), 2.0f);
}

TEST(ParticleTraceDisplay, RangesAnswerOnlyTheMappedResults)
{
    BKDisplayParticleTrace trace;
    BKParticleTraceSettings definition;
    definition.SetMapScalarResultID(BKIntPair(3, 0));
    definition.SetMapVectorResultID(BKIntPair(4, 0));
    trace.SetDefinition(definition, false);
    BKVector undefined;
    undefined.SetUndefined();
    const BKVectorArray points = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const BKFloatArray scalars = Floats({4.0f, BK_UNDEFINED_FLOAT, -2.0f});
    // Vector ranges are of lengths: (3, 4, 0) has 5 and (0, 0, 1) has 1, and the undefined one
    // between them does not count.
    const BKVectorArray vectors = Points({{3, 4, 0}, undefined, {0, 0, 1}});
    ASSERT_TRUE(trace.Set(points, nullptr, &scalars, &vectors));
    BKFloatRangeIndex range;
    ASSERT_TRUE(trace.GetScalarRange(BKIntPair(3, 0), range));
    EXPECT_EQ(range.minimum, -2.0f);
    EXPECT_EQ(range.maximum, 4.0f);
    EXPECT_FALSE(trace.GetScalarRange(BKIntPair(4, 0), range));
    ASSERT_TRUE(trace.GetVectorRange(BKIntPair(4, 0), range));
    EXPECT_EQ(range.minimum, 1.0f);
    EXPECT_EQ(range.maximum, 5.0f);
    EXPECT_FALSE(trace.GetVectorRange(BKIntPair(3, 0), range));

    // With no defined value there is no minimum to give, so the answer is false rather than an
    // empty range.
    const BKVectorArray allUndefined = Points({undefined, undefined, undefined});
    ASSERT_TRUE(trace.Set(points, nullptr, nullptr, &allUndefined));
    EXPECT_FALSE(trace.GetVectorRange(BKIntPair(4, 0), range));
    EXPECT_FALSE(trace.GetScalarRange(BKIntPair(3, 0), range));
}

TEST(ParticleTraceDisplay, ColourIndicesFollowTheLegendOrGoWithoutScalars)
{
    BKDisplayParticleTrace trace;
    const BKFloatArray scalars = Floats({-1.0f, 0.4f, 5.2f, 11.0f, BK_UNDEFINED_FLOAT});
    ASSERT_TRUE(trace.Set(Points({{}, {}, {}, {}, {}}), nullptr, &scalars, nullptr));
    Legend legend;
    ASSERT_TRUE(trace.ComputeColorIndices(legend));
    // Indices 0 to 2 go to the undefined value and to the two outermost ones, -1 and 11, while 0.4
    // and 5.2 between them get 3 and 8.
    const std::vector<uint16_t> expected = {1, 3, 8, 2, 0};
    ASSERT_EQ(trace.GetColorIndices()->GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(trace.GetColorIndices()->GetAt(i), expected[static_cast<size_t>(i)]) << i;
    ASSERT_TRUE(trace.Set(trace.GetPoints(), nullptr, nullptr, nullptr));
    // Having no scalars is not an error: the call succeeds and leaves no indices, so a caller has
    // to test the pointer and not the result.
    EXPECT_TRUE(trace.ComputeColorIndices(legend));
    EXPECT_EQ(trace.GetColorIndices(), nullptr);
}

TEST(ParticleTraceDisplay, PointAtTimeIsTheSegmentStartInsideTheTimes)
{
    BKDisplayParticleTrace untimed;
    ASSERT_TRUE(untimed.Set(Points({{}, {}}), nullptr, nullptr, nullptr));
    EXPECT_EQ(untimed.FindPointAtTime(0.0f), -1);

    BKDisplayParticleTrace trace;
    FillTimed(trace, {0.0f, 1.0f, 2.0f, 4.0f});
    // The answer is the last point whose time is not after the one asked: 3.9 lies between the
    // times 2 and 4 and gives point 2. The end time 4 gives the last point itself, while -0.5, 4.5
    // and NAN give -1. 0.999999 counts as 1, so a time a rounding error short of a point still
    // finds that point.
    const struct
    {
        float time;
        int point;
    } cases[] = {{-0.5f, -1}, {0.0f, 0}, {0.5f, 0},  {1.0f, 1},      {1.000001f, 1},
                 {3.9f, 2},   {4.0f, 3}, {4.5f, -1}, {0.999999f, 1}, {NAN, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(trace.FindPointAtTime(c.time), c.point) << c.time;
}

// The distance of p from the line through a along d (unit).
float DistanceFromAxis(const BKVector& p, const BKVector& a, const BKVector& d)
{
    // Subtracting the part of r along d leaves the part across it. For p = (2, 3, 4) and the X
    // axis the rest is (0, 3, 4) and the distance 5. If d were not a unit vector, the part
    // subtracted would have the wrong length.
    const BKVector r = p - a;
    return (r - d * r.Dot(d)).GetLength();
}

BKParticleTraceAttributes Tubes(int style = 1)
{
    BKParticleTraceAttributes a;
    a.m_iDrawStyle = style;
    a.m_bDraw3DPrimitives = true;
    a.m_bRelativeFeatureSize = false;
    a.m_fFeatureSize = 0.5f;
    return a;
}

TEST(ParticleTraceTessellation, StraightTubeRingsLieAtTheRadiusStartingOnTheReferenceSide)
{
    const float radius = 0.5f;
    const BKVectorArray points = Points({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    BKDisplayParticleTraceGeometry mesh;
    ASSERT_TRUE(mesh.Create(Tubes(), radius, points, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(mesh.GetVerticesPerSection(), 12);
    // One ring of 12 for each of the 3 points; the 2 segments between them have 12 quads of 4
    // indices, 96 in all.
    ASSERT_EQ(mesh.GetVertices().GetCount(), 36);
    EXPECT_EQ(mesh.GetQuadIndices().GetCount(), 2 * 12 * 4);
    for (int v = 0; v < 36; ++v)
    {
        const BKVector& p = mesh.GetVertices()[v];
        EXPECT_NEAR(DistanceFromAxis(p, BKVector(), BK_UNIT_X), radius, 1e-5f) << v;
        EXPECT_NEAR(p.x, points[v / 12].x, 1e-6f) << v;
        // Normals point away from the axis.
        const BKVector outward = BKVector(0, p.y, p.z) / radius;
        EXPECT_NEAR(mesh.GetNormals()[v].Dot(outward), 1.0f, 1e-5f) << v;
    }
    // Along the X axis the X reference is replaced by the Y axis.
    const BKVector& first = mesh.GetVertices()[0];
    // A reference parallel to the tube has no part across it and so gives no start direction;
    // vertex 0 at (0, 0.5, 0) shows that Y took over.
    EXPECT_NEAR(first.y, radius, 1e-5f);
    EXPECT_NEAR(first.z, 0.0f, 1e-5f);
    // Consecutive ring vertices 30 degrees apart.
    const BKVector a = mesh.GetVertices()[1] - BKVector(0, 0, 0);
    EXPECT_NEAR(std::acos(a.Dot(first) / (radius * radius)), 3.1415927f / 6.0f, 1e-4f);
    // Quads join vertex j of one ring to vertex j of the next.
    const int* quad = mesh.GetQuadIndices().GetData();
    // Ring 1 starts at vertex 12, so the first quad takes one edge from each ring. The last quad
    // of the segment has to wrap from vertex 11 back to 0, or the tube would stay open along one
    // strip.
    EXPECT_EQ(std::vector<int>(quad, quad + 4), (std::vector<int>{12, 0, 1, 13}));
    const int* closing = quad + 11 * 4;
    EXPECT_EQ(std::vector<int>(closing, closing + 4), (std::vector<int>{23, 11, 0, 12}));
    // The last position in the quad indices up to each point: no segment ends at point 0, hence
    // -1; the first segment fills 0 to 47 and the second 48 to 95.
    EXPECT_EQ(mesh.GetLastIndices()[0], -1);
    EXPECT_EQ(mesh.GetLastIndices()[1], 47);
    EXPECT_EQ(mesh.GetLastIndices()[2], 95);
}

TEST(ParticleTraceTessellation, RingAtAQuarterBendStretchesInTheBendPlane)
{
    const float radius = 1.0f;
    // Along +x, then a right angle to +y at (4, 0, 0).
    const BKVectorArray points = Points({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    BKDisplayParticleTraceGeometry mesh;
    ASSERT_TRUE(mesh.Create(Tubes(), radius, points, nullptr, nullptr, nullptr, nullptr));
    const BKVector corner(4, 0, 0);
    // The mitre plane's in-plane axis is (-1, 1, 0)/sqrt 2, its normal (1, 1, 0)/sqrt 2.
    const BKVector across = BKVector(-1, 1, 0) / std::sqrt(2.0f);
    float widest = 0.0f;
    float highest = 0.0f;
    for (int k = 12; k < 24; ++k)
    {
        const BKVector r = mesh.GetVertices()[k] - corner;
        EXPECT_NEAR(r.Dot(BKVector(1, 1, 0)), 0.0f, 1e-5f) << k;
        widest = std::fmax(widest, std::fabs(r.Dot(across)));
        highest = std::fmax(highest, std::fabs(r.z));
    }
    // Across the bend the ring widens by 1 / cos of half the bend angle. The 90 degree bend counts
    // as 60, so the factor is 1 / cos 30 = 1.1547 and not 1 / cos 45 = 1.414. Along z,
    // perpendicular to the bend plane, the radius stays 1.
    const float stretched = radius / std::cos(3.1415927f / 6.0f);
    EXPECT_NEAR(widest, stretched, 1e-4f);
    EXPECT_NEAR(highest, radius, 1e-4f);

    // A reversal is limited to the same 60 degrees.
    BKVector vertices[12];
    BKVector normals[12];
    // Straight back, half the bend is 90 degrees with a cosine of 0, and an unlimited factor would
    // not be finite.
    ASSERT_TRUE(BKDisplayParticleTraceGeometry::ComputeTubeSection(
        BKVector(), BK_UNIT_Z, BK_UNIT_X, BK_UNIT_NEG_X, 12, vertices, normals, true, radius));
    for (const BKVector& n : normals)
        EXPECT_NEAR(n.GetLength(), 1.0f, 1e-5f);
}

TEST(ParticleTraceTessellation, CoincidingPointsShareTheNextRing)
{
    const BKVectorArray points = Points({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    BKDisplayParticleTraceGeometry mesh;
    ASSERT_TRUE(mesh.Create(Tubes(), 0.25f, points, nullptr, nullptr, nullptr, nullptr));
    // Point 1 has a zero direction: three rings, the second at point 2.
    EXPECT_EQ(mesh.GetVertices().GetCount(), 36);
    EXPECT_EQ(mesh.GetFirstVertices()[1], 12);
    EXPECT_EQ(mesh.GetFirstVertices()[2], 12);
    // Up to point 1 there are no indices, since the ring it shares is made with point 2; code that
    // looks up a point's last index has to expect -1 past the first point too.
    EXPECT_EQ(mesh.GetLastIndices()[1], -1 + 0);
    EXPECT_EQ(mesh.GetQuadIndices().GetCount(), 2 * 48);
    for (int v = 0; v < 36; ++v)
        EXPECT_FALSE(BKIsUndefinedVector(mesh.GetVertices()[v])) << v;

    BKDisplayParticleTraceGeometry two;
    ASSERT_TRUE(two.Create(Tubes(), 0.25f, Points({{0, 0, 0}, {0, 0, 2}}), nullptr, nullptr,
                           nullptr, nullptr));
    EXPECT_EQ(two.GetVertices().GetCount(), 24);
    EXPECT_EQ(two.GetQuadIndices().GetCount(), 12 * 4);
    // With all points in one place there is no direction at all; Create still succeeds and leaves
    // the mesh empty.
    BKDisplayParticleTraceGeometry none;
    ASSERT_TRUE(none.Create(Tubes(), 0.25f, Points({{1, 1, 1}, {1, 1, 1}}), nullptr, nullptr,
                            nullptr, nullptr));
    EXPECT_EQ(none.GetVertices().GetCount(), 0);
    EXPECT_EQ(none.GetQuadIndices().GetCount(), 0);
}

TEST(ParticleTraceTessellation, RibbonSectionsAreBoxesAlongTheReference)
{
    BKParticleTraceAttributes a = Tubes(3);
    a.m_fRibbonRelativeWidth = 2.0f;
    a.m_fRibbonRelativeThickness = 0.5f;
    const float radius = 1.0f;
    BKVectorArray references = Points({{0, 1, 0}, {0, 1, 0}});
    BKDisplayParticleTraceGeometry mesh;
    ASSERT_TRUE(mesh.Create(a, radius, Points({{0, 0, 0}, {0, 0, 5}}), &references, nullptr,
                            nullptr, nullptr));
    // Four flat sides have two vertices each: a corner belongs to two sides with different
    // normals, so its vertex is not shared. The one segment gives 4 quads, and none close the
    // ends.
    ASSERT_EQ(mesh.GetVerticesPerSection(), 8);
    ASSERT_EQ(mesh.GetVertices().GetCount(), 16);
    EXPECT_EQ(mesh.GetQuadIndices().GetCount(), 4 * 4);
    // Width 2 along y, thickness 0.5 along y x z = x.
    float maxY = 0.0f;
    float maxX = 0.0f;
    for (int v = 0; v < 8; ++v)
    {
        maxY = std::fmax(maxY, std::fabs(mesh.GetVertices()[v].y));
        maxX = std::fmax(maxX, std::fabs(mesh.GetVertices()[v].x));
    }
    // Measured from the centre, the extents are half of the full sizes: 2 / 2 = 1 and 0.5 / 2 =
    // 0.25, with a radius of 1.
    EXPECT_FLOAT_EQ(maxY, 1.0f);
    EXPECT_FLOAT_EQ(maxX, 0.25f);
    // The top side's normal is the thickness axis, the right side's the reference.
    EXPECT_EQ(mesh.GetNormals()[0], BK_UNIT_X);
    EXPECT_EQ(mesh.GetNormals()[6], BK_UNIT_Y);
}

TEST(ParticleTraceTessellation, LegendColouredMeshesCarryTextureCoordinates)
{
    BKDisplayParticleTrace trace;
    const BKFloatArray scalars = Floats({0.4f, 5.2f});
    ASSERT_TRUE(trace.Set(Points({{0, 0, 0}, {1, 0, 0}}), nullptr, &scalars, nullptr));
    Legend legend;
    ASSERT_TRUE(trace.ComputeColorIndices(legend));
    const BKParticleTraceAttributes tubes = Tubes();
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(tubes, 10.0f, &legend, nullptr));
    const BKDisplayParticleTraceGeometry* mesh = trace.GetGeometry();
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->GetTextureCoordinates(), nullptr);
    ASSERT_EQ(mesh->GetTextureCoordinates()->GetCount(), 48);
    // 0.03 and 0.08 go with the indices 3 and 8 that the legend gives 0.4 and 5.2. Each vertex has
    // two coordinates, so entries 46 and 47 are the pair of the last one.
    EXPECT_FLOAT_EQ(mesh->GetTextureCoordinates()->GetAt(0), 0.03f);
    EXPECT_FLOAT_EQ(mesh->GetTextureCoordinates()->GetAt(47), 0.0125f);
    EXPECT_FLOAT_EQ(mesh->GetTextureCoordinates()->GetAt(46), 0.08f);
    // Without a legend the mesh is plain.
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(tubes, 10.0f, nullptr, nullptr));
    EXPECT_EQ(trace.GetGeometry()->GetTextureCoordinates(), nullptr);
}

TEST(ParticleTraceTessellation, NeedsANewMeshAfterAStyleOrRadiusChangeOnly)
{
    BKDisplayParticleTrace trace;
    ASSERT_TRUE(trace.Set(Points({{0, 0, 0}, {1, 0, 0}}), nullptr, nullptr, nullptr));
    BKParticleTraceAttributes a = Tubes();
    a.m_bRelativeFeatureSize = true;
    a.m_fFeatureSize = 1.0f;
    EXPECT_TRUE(trace.NeedsTessellation(a, 10.0f));
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(a, 10.0f, nullptr, nullptr));
    ASSERT_NE(trace.GetGeometry(), nullptr);
    EXPECT_FLOAT_EQ(trace.GetGeometry()->GetRadius(), 0.06f);
    EXPECT_FALSE(trace.NeedsTessellation(a, 10.0f));

    BKParticleTraceAttributes colour = a;
    colour.m_color = BKRGBColor(1, 2, 3);
    EXPECT_FALSE(trace.NeedsTessellation(colour, 10.0f));
    BKParticleTraceAttributes size = a;
    size.m_fFeatureSize = 2.0f;
    EXPECT_TRUE(trace.NeedsTessellation(size, 10.0f));
    // The size is relative, so the second argument scales the radius: 20 in place of 10 needs a
    // new mesh though the attributes are the same.
    EXPECT_TRUE(trace.NeedsTessellation(a, 20.0f));
    BKParticleTraceAttributes ribbons = a;
    ribbons.m_iDrawStyle = 3;
    EXPECT_TRUE(trace.NeedsTessellation(ribbons, 10.0f));
    BKParticleTraceAttributes flat = a;
    flat.m_bDraw3DPrimitives = false;
    // Without 3D primitives the answer is first true because the old mesh has to go; the next call
    // removes it, and then nothing remains to do.
    EXPECT_TRUE(trace.NeedsTessellation(flat, 10.0f));
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(flat, 10.0f, nullptr, nullptr));
    EXPECT_EQ(trace.GetGeometry(), nullptr);
    EXPECT_FALSE(trace.NeedsTessellation(flat, 10.0f));
    BKParticleTraceAttributes spheres = a;
    spheres.m_iDrawStyle = 2;
    EXPECT_FALSE(trace.NeedsTessellation(spheres, 10.0f));

    // A radius that is not a number is built once, not again and again.
    BKParticleTraceAttributes nan = a;
    nan.m_fFeatureSize = NAN;
    ASSERT_TRUE(trace.ComputeTessellatedGeometry(nan, 10.0f, nullptr, nullptr));
    // NAN compares unequal even to itself, so a plain comparison of the old and new radius would
    // ask for a mesh each time.
    EXPECT_FALSE(trace.NeedsTessellation(nan, 10.0f));
}

// Where the layers of the arrow cover a texel: layer L (0 the head, value 255; then 208,
// 160, 112, 64, 16) is the triangle with its tip at row 52 + L and its base at row 11 - L,
// half width (tip - row) / 2 rounded down about column 31, the fading layers limited to
// columns 9 - L to 54 + L; a texel takes the first layer that covers it.
uint8_t ExpectedArrowTexel(int row, int column)
{
    // The layers nest, each wider than the one before, so the search starts at the head; in
    // reverse order the faintest layer would hide the others.
    for (int layer = 0; layer <= 5; ++layer)
    {
        const int tip = 52 + layer;
        if (row > tip || row < 11 - layer)
            continue;
        if (layer > 0 && (column < 9 - layer || column > 54 + layer))
            continue;
        // The division rounds down: in row 11 the head has (52 - 11) / 2 = 20, thus columns 11 to
        // 51. The values fall by 48 a layer, from 256 - 48 = 208 to 256 - 240 = 16.
        if (std::abs(column - 31) <= (tip - row) / 2)
            return static_cast<uint8_t>(layer == 0 ? 255 : 256 - 48 * layer);
    }
    return 0;
}

TEST(ParticleTraceTexture, ArrowTextureTexelByTexel)
{
    uint8_t image[64 * 64];
    BKParticleTraceTextureContext::BuildArrowImage(image);
    // Each odd width from 1 to 41 occurs in two rows, and 1 + 3 + ... + 41 is 21 * 21, so the
    // count must come to 882.
    int head = 0;
    for (int r = 0; r < 64; ++r)
    {
        for (int c = 0; c < 64; ++c)
        {
            EXPECT_EQ(image[r * 64 + c], ExpectedArrowTexel(r, c)) << r << "," << c;
            head += image[r * 64 + c] == 255;
        }
    }
    // The head: rows 11 to 52 of widths 41, 41, 39, ..., 1.
    EXPECT_EQ(head, 2 * 21 * 21);
    EXPECT_EQ(image[52 * 64 + 31], 255);
    EXPECT_EQ(image[57 * 64 + 31], 16);
    EXPECT_EQ(image[58 * 64 + 31], 0);
    EXPECT_EQ(image[11 * 64 + 11], 255);
    EXPECT_EQ(image[11 * 64 + 10], 208);
    BKParticleTraceTextureContext textures(BKParticleTraceTextureContext::CONTEXT_OBJECT_ID,
                                           BKString("Particle Trace Texture Object"));
    EXPECT_EQ(textures.GetID(), 1234);
    EXPECT_EQ(textures.GetTypeNumber(), BK_CTX_OBJ_TYPE_PARTICLE_TRACE_TEXTURES);
    EXPECT_EQ(textures.GetTextureName(), 0u);
}
} // namespace
