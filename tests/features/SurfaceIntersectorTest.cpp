#include "BKOFeatureSettings.h"
#include "BKOSurfaceIntersector.h"
#include "FeatureMeshes.h"

#include <gtest/gtest.h>

#include <cfloat>

using featuretest::Ref;

namespace
{

BKVectorArray Vectors(const std::vector<BKVector>& points)
{
    BKVectorArray array;
    EXPECT_TRUE(array.AddGrow(points.data(), static_cast<int>(points.size())));
    return array;
}

BKFloatArray Floats(const std::vector<float>& values)
{
    BKFloatArray array;
    EXPECT_TRUE(array.Alloc(static_cast<int>(values.size()), -1, true));
    for (size_t i = 0; i < values.size(); ++i)
        array[static_cast<int>(i)] = values[i];
    return array;
}

BKCutPlaneSettings Plane(const BKVector& point, const BKVector& normal)
{
    BKCutPlaneSettings plane;
    plane.SetPosition(point);
    plane.SetNormal(normal);
    plane.SetMapScalarResultID(BKIntPair(3, 0));
    plane.SetContourLinesResultID(BKIntPair(4, 0));
    plane.SetMapVectorResultID(BKIntPair(5, 0));
    return plane;
}

// One tetrahedron on the reference corners 0 (origin), 1 (x), 2 (y), 3 (z).
Ref<BKDataFEMElements> Tetrahedron()
{
    return Ref<BKDataFEMElements>(elemtest::MakeElements({{BK_ELEMENT_TETRAHEDRON, {0, 1, 2, 3}}}));
}

const std::vector<BKVector> kTetNodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

} // namespace

TEST(SurfaceIntersector, PlaneSidesAndCutEdges)
{
    const BKVectorArray nodes = Vectors(kTetNodes);
    Ref<BKDataFEMElements> tet = Tetrahedron();
    const struct
    {
        const char* what;
        BKVector point, normal;
        int count, mask;
    } cases[] = {
        {"corner 0 alone below", {0.5f, 0, 0}, {1, 1, 1}, 3, 19},
        {"all on one side", {2, 0, 0}, {1, 0, 0}, 0, 0},
        // A corner in the plane counts as outside: its three edges are cut at the corner.
        {"through corner 0, the rest above", {0, 0, 0}, {1, 1, 1}, 3, 19},
        {"corners 0 and 1 below", {0, 0, 0.5f}, {0, 1, 1}, 4, 29},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const BKCutPlaneSettings plane = Plane(c.point, c.normal);
        const BKPlaneIntersector cutter(plane, nullptr, 1, nullptr, nullptr, 1, &nodes, nullptr);
        int mask = -1;
        EXPECT_EQ(cutter.ClassifyElement(*tet, 0, &mask), c.count);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(cutter.ClassifyElement(*tet, 0, nullptr), c.count);
    }
    const BKCutPlaneSettings plane = Plane({0, 0, 0}, {1, 1, 1});
    const BKPlaneIntersector cutter(plane, nullptr, 1, nullptr, nullptr, 1, &nodes, nullptr);
    BKVector point;
    float t = -1.0f;
    cutter.IntersectEdge(0, 1, 0, 1, -1, -1, &point, nullptr, nullptr, nullptr, nullptr, &t);
    EXPECT_EQ(point, BKVector(0, 0, 0)) << "the cut point of a corner in the plane";
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(cutter.IsNodeInside(7, 0, 0)) << "a node outside the array";
    EXPECT_EQ(cutter.GetPartType(), 2);
    EXPECT_TRUE(cutter.OrientPolygons());
}

TEST(SurfaceIntersector, PlaneEdgeCarriesValuesAndMarksWhatItCannotReach)
{
    const BKVectorArray nodes = Vectors({{0, 0, 0}, {2, 0, 0}});
    const BKFloatArray a = Floats({10, 30});
    const BKFloatArray b = Floats({-1, 3});
    // The second node has no vector.
    const BKVectorArray shortVectors = Vectors({{1, 0, 0}});
    const BKVectorArray vectors = Vectors({{1, 0, 0}, {3, 2, 0}});
    const BKCutPlaneSettings plane = Plane({0.5f, 0, 0}, {2, 0, 0});
    const BKPlaneIntersector cutter(plane, &a, 1, &vectors, &b, 1, &nodes, nullptr);
    BKVector point, vector, direction;
    float va = 0, vb = 0, t = 0;
    cutter.IntersectEdge(0, 1, 0, 1, 0, 1, &point, &va, &vector, &vb, &direction, &t);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_EQ(point, BKVector(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(va, 15.0f);
    EXPECT_FLOAT_EQ(vb, 0.0f);
    EXPECT_EQ(vector, BKVector(1.5f, 0.5f, 0));
    EXPECT_EQ(direction, BKVector(2, 0, 0)) << "the normal as stored";
    EXPECT_EQ(cutter.GetResultIDA(), BKIntPair(3, 0));
    EXPECT_EQ(cutter.GetResultIDB(), BKIntPair(4, 0));
    EXPECT_EQ(cutter.GetVectorResultID(), BKIntPair(5, 0));

    cutter.IntersectEdge(0, 1, 0, 2, -1, 1, nullptr, &va, nullptr, &vb, nullptr, nullptr);
    EXPECT_EQ(va, FLT_MAX) << "an index beyond A";
    EXPECT_EQ(vb, FLT_MAX) << "a negative index of B";
    const BKPlaneIntersector shortCutter(plane, &a, 1, &shortVectors, nullptr, 1, &nodes, nullptr);
    shortCutter.IntersectEdge(0, 1, 0, 1, 0, 1, nullptr, nullptr, &vector, nullptr, nullptr,
                              nullptr);
    EXPECT_TRUE(BKIsUndefinedVector(vector)) << "a node beyond the vectors";
    EXPECT_FALSE(shortCutter.IsValid(1, 0, 0));
    EXPECT_TRUE(cutter.IsValid(1, 1, 0));
    EXPECT_FALSE(cutter.IsValid(1, 2, 0));

    BKBoundingBox box;
    ASSERT_TRUE(cutter.GetBoundingBox(box));
    EXPECT_EQ(box.m_vMax, BKVector(2, 0, 0)) << "computed from the nodes without a valid box";
    const BKPlaneIntersector empty(plane, nullptr, 1, nullptr, nullptr, 1, nullptr, nullptr);
    EXPECT_FALSE(empty.GetBoundingBox(box));
    EXPECT_EQ(empty.GetNumNodes(), 0);
}

TEST(SurfaceIntersector, IsoSidesDirectionsAndValues)
{
    const BKVectorArray nodes = Vectors(kTetNodes);
    Ref<BKDataFEMElements> tet = Tetrahedron();
    BKIsoSurfaceSettings iso;
    iso.SetIsoValue(1.0f);
    iso.SetIsoScalarResultID(BKIntPair(7, 0));
    iso.SetMapScalarResultID(BKIntPair(8, 0));
    const BKFloatArray values = Floats({0, 2, 1, 4});
    const BKFloatArray mapped = Floats({10, 20, 30, 40});

    // Without a mapped scalar the iso values are values A, and every cut carries the iso
    // value exactly.
    const BKIsoSurfaceIntersector own(iso, &values, &values, 1, nullptr, nullptr, 1, &nodes,
                                      nullptr);
    EXPECT_EQ(own.GetResultIDA(), BKIntPair(7, 0));
    int mask = 0;
    // Corner 2 holds exactly the iso value: outside, like corner 0.
    EXPECT_EQ(own.ClassifyElement(*tet, 0, &mask), 4);
    BKVector point, direction;
    float va = 0, t = 0;
    own.IntersectEdge(0, 1, 0, 1, -1, -1, &point, &va, nullptr, nullptr, &direction, &t);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(va, 1.0f);
    EXPECT_EQ(direction, BKVector(1, 0, 0)) << "toward the rising value";
    own.IntersectEdge(1, 0, 1, 0, -1, -1, nullptr, nullptr, nullptr, nullptr, &direction, nullptr);
    EXPECT_EQ(direction, BKVector(1, 0, 0));
    EXPECT_EQ(own.GetNormal(), BKVector(0, 0, 0));

    const BKIsoSurfaceIntersector other(iso, &values, &mapped, 1, nullptr, &values, 1, &nodes,
                                        nullptr);
    EXPECT_EQ(other.GetResultIDA(), BKIntPair(8, 0));
    float vb = 0;
    other.IntersectEdge(0, 3, 0, 3, 0, 3, nullptr, &va, nullptr, &vb, nullptr, &t);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FLOAT_EQ(va, 17.5f);
    EXPECT_EQ(vb, 1.0f) << "values B that are the iso values";
    EXPECT_TRUE(other.IsValid(3, 3, 3));
    EXPECT_FALSE(other.IsValid(3, 4, 3));

    // Per element, all corners share one value: never cut.
    const BKFloatArray perElement = Floats({5});
    const BKIsoSurfaceIntersector element(iso, &perElement, &perElement, 2, nullptr, nullptr, 1,
                                          &nodes, nullptr);
    EXPECT_EQ(element.ClassifyElement(*tet, 0, &mask), 0);
    // Per element node, by connectivity position.
    const BKIsoSurfaceIntersector elementNode(iso, &values, &values, 3, nullptr, nullptr, 1, &nodes,
                                              nullptr);
    EXPECT_EQ(elementNode.ClassifyElement(*tet, 0, &mask), 4);
    // Iso values that do not reach every corner: the element is left uncut.
    const BKFloatArray shortValues = Floats({0, 2});
    const BKIsoSurfaceIntersector partial(iso, &shortValues, &shortValues, 1, nullptr, nullptr, 1,
                                          &nodes, nullptr);
    EXPECT_EQ(partial.ClassifyElement(*tet, 0, &mask), 0);
    EXPECT_FALSE(partial.IsNodeInside(0, 2, 0));
}

TEST(SurfaceIntersector, BeamsAreCutOnceAndNeverMakePolygons)
{
    const BKVectorArray nodes = Vectors({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Ref<BKDataFEMElements> beams(elemtest::MakeElements(
        {{BK_ELEMENT_BEAM, {0, 1}}, {BK_ELEMENT_BEAM_3, {0, 1, 2}}, {BK_ELEMENT_POINT, {2}}}));
    const BKCutPlaneSettings plane = Plane({0.5f, 0, 0}, {1, 0, 0});
    const BKPlaneIntersector cutter(plane, nullptr, 1, nullptr, nullptr, 1, &nodes, nullptr);
    int mask = 0;
    EXPECT_EQ(cutter.ClassifyElement(*beams, 0, &mask), 1);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(cutter.ClassifyElement(*beams, 1, &mask), 1) << "the corner-to-corner edge";
    EXPECT_EQ(cutter.ClassifyElement(*beams, 2, &mask), 0);
}
