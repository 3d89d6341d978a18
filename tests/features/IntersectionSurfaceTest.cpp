/*
 * Builds small meshes, cuts them with planes or iso values through CreateCutPlaneSurface and
 * CreateIsoSurface, and compares the surface with results known in closed form. Most checks rest
 * on a linear field: interpolation along an edge reproduces it, so the value at a cut point must
 * equal the field evaluated there. The remaining tests cover merged points, filtered elements,
 * dropped polygons and sections that fall apart, and check that the values stay matched to the
 * polygons and corners left over. Several tests fill one surface object repeatedly, so each call
 * has to replace the earlier result.
 */
#include "BKODataResults.h"
#include "BKOFeatureSettings.h"
#include "BKOSurfaceIntersector.h"
#include "FeatureMeshes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

using featuretest::Area;
using featuretest::Mesh;
using featuretest::Points;
using featuretest::Ref;

namespace
{

// The plane x + y + z = 1.5 cuts the unit cube in a regular hexagon with sides of sqrt(2) / 2,
// whose area is 3 sqrt(3) / 4, about 1.299.
const double kSqrt3 = std::sqrt(3.0);

// The vector field carried by the nodes is their own position, so an interpolated vector has to
// equal the cut point it belongs to.
BKVector Position(const BKVector& p)
{
    return p;
}

// Copies the nodes into the array type the cut takes as its vector field. A failed copy is
// recorded as a test failure, but the array is returned all the same.
BKVectorArray NodeVectors(const std::vector<BKVector>& nodes)
{
    BKVectorArray vectors;
    EXPECT_TRUE(vectors.AddGrow(nodes.data(), static_cast<int>(nodes.size())));
    return vectors;
}

// The normal is handed on at its given length; one of the planes below uses (0, 0, 2) for that
// reason.
BKCutPlaneSettings Plane(const BKVector& point, const BKVector& normal)
{
    BKCutPlaneSettings plane;
    plane.SetPosition(point);
    plane.SetNormal(normal);
    return plane;
}

// The polygon edges (node pairs, smaller first) with how many polygons hold each.
std::map<std::pair<int, int>, int> EdgeUse(const BKPartIFS& ifs)
{
    // With the smaller node first, both walking directions reach the same key: 7 to 3 in one
    // polygon and 3 to 7 in its neighbour both count for (3, 7). A count of 2 marks an edge where
    // two polygons meet, 1 an open border.
    std::map<std::pair<int, int>, int> use;
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
    {
        const int* nodes = ifs.GetPolygonNodes(p);
        const int n = ifs.GetPolygonNumNodes(p);
        for (int k = 0; k < n; ++k)
        {
            const int a = nodes[k], b = nodes[(k + 1) % n];
            ++use[{std::min(a, b), std::max(a, b)}];
        }
    }
    return use;
}

// The tolerance allows for coordinates that come out of an interpolation and may miss 0 or 1 by
// rounding.
bool OnCubeFace(const BKVector& p)
{
    for (float c : {p.x, p.y, p.z})
        if (std::fabs(c) < 1e-6f || std::fabs(c - 1.0f) < 1e-6f)
            return true;
    return false;
}

// Sums the cross products of the fan around the first corner. For a flat polygon the length is
// twice the area; it is not normalised because the callers test only the sign of a dot product.
BKVector Normal(const BKPartIFS& ifs, const BKVectorArray& points, int p)
{
    const int* nodes = ifs.GetPolygonNodes(p);
    const int n = ifs.GetPolygonNumNodes(p);
    BKVector normal;
    for (int k = 1; k + 1 < n; ++k)
        normal +=
            (points[nodes[k]] - points[nodes[0]]).Cross(points[nodes[k + 1]] - points[nodes[0]]);
    return normal;
}

} // namespace

// Each mesh of the unit cube cut by each plane: the section's area, the linear field and the
// node positions (as vectors) carried exactly, every polygon facing along the normal.
TEST(IntersectionSurface, PlaneSectionsOfTheUnitCube)
{
    // With five cells per side the node layers lie at 0.4 and 0.6, so the plane z = 0.5 passes
    // through the middle of cells. The mesh of pentahedra and pyramids has a node layer exactly
    // there, and its section must still have area 1 and not count twice.
    const Mesh meshes[] = {featuretest::Hexahedra(5), featuretest::Tetrahedra(1),
                           featuretest::PentahedraAndPyramids(), featuretest::Hexahedra20(5)};
    const struct
    {
        BKVector point, normal;
        double area;
    } planes[] = {
        {{0.3f, 0.6f, 0.505f}, {0, 0, 1}, 1.0},
        {{0, 0, 0.5f}, {0, 0, 2}, 1.0},
        {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, 3.0 * kSqrt3 / 4.0},
    };
    for (const Mesh& mesh : meshes)
    {
        Ref<BKDataFEMPart> part(featuretest::MakePart(mesh));
        // The nodes are passed as an object of their own here, while the other tests pass the
        // part's.
        Ref<BKNodes> nodes(elemtest::MakeNodes(mesh.nodes));
        const BKFloatArray field = featuretest::NodeValues(mesh.nodes, featuretest::LinearField);
        const BKVectorArray positions = NodeVectors(mesh.nodes);
        for (const auto& c : planes)
        {
            SCOPED_TRACE(testing::Message() << mesh.name << ", normal (" << c.normal.x << ", "
                                            << c.normal.y << ", " << c.normal.z << ")");
            BKIntersectionSurface surface;
            // The same linear field goes in twice, as the scalar and as the contour values, both
            // with mapping 1 (one value per node), so the two outputs can be checked against one
            // formula.
            ASSERT_TRUE(part->CreateCutPlaneSurface(surface, Plane(c.point, c.normal), 1, *nodes,
                                                    nullptr, &field, &positions, 1, &field));
            EXPECT_NEAR(Area(surface), c.area, 1e-5);
            EXPECT_EQ(surface.m_ucPartType, 2);
            // The surface has to report a unit normal whatever length was set: (0, 0, 2) becomes
            // (0, 0, 1).
            BKVector unit = c.normal;
            unit.Normalize();
            EXPECT_EQ(surface.m_vNormal, unit);
            const BKVectorArray& points = Points(surface);
            const BKFloatArray& values = *surface.m_pScalar->GetValues();
            const BKFloatArray& lines = *surface.m_pContour->GetValues();
            const BKVectorArray& vectors = *surface.m_pVectors->GetVectors();
            // The loop below indexes values by point, so the counts must agree before it starts.
            ASSERT_EQ(values.GetCount(), points.GetCount());
            EXPECT_EQ(surface.m_pScalar->GetMapping(), 1);
            for (int i = 0; i < points.GetCount(); ++i)
            {
                const BKVector& p = points[i];
                // The point must lie in the plane: its offset from the plane's point has no part
                // along the unit normal.
                EXPECT_NEAR(unit.Dot(p - c.point), 0.0f, 1e-6f) << i;
                EXPECT_NEAR(values[i], featuretest::LinearField(p), 1e-5f) << i;
                EXPECT_NEAR(lines[i], featuretest::LinearField(p), 1e-5f) << i;
                EXPECT_NEAR(vectors[i].x, Position(p).x, 1e-6f);
                EXPECT_NEAR(vectors[i].y, Position(p).y, 1e-6f);
                EXPECT_NEAR(vectors[i].z, Position(p).z, 1e-6f);
            }
            // A positive dot product means that the corners run counterclockwise when seen from
            // the side the normal points to.
            for (int p = 0; p < surface.m_pIFS->GetNumPolygons(); ++p)
                EXPECT_GT(Normal(*surface.m_pIFS, points, p).Dot(unit), 0.0f) << "polygon " << p;
        }
    }
}

// Counts the points to show that elements with a common cut edge use one point for it. Two
// hexahedra side by side give two quadrilaterals with 8 corners in all, but only 6 distinct
// points.
TEST(IntersectionSurface, NeighboursShareTheirCutPoints)
{
    Ref<BKDataFEMPart> part(
        featuretest::MakePart({"pair", elemtest::MakeHexBlock(2, 1, 1, 0.0f, 1).nodes,
                               elemtest::MakeHexBlock(2, 1, 1, 0.0f, 1).elements}));
    BKIntersectionSurface surface;
    // No field is passed here: the mapping 99 goes with null arrays, and the surface then has no
    // scalar object.
    ASSERT_TRUE(part->CreateCutPlaneSurface(surface, Plane({0, 0, 0.5f}, {0, 0, 1}), 99,
                                            *part->GetNodes(), nullptr, nullptr, nullptr, 99,
                                            nullptr));
    EXPECT_EQ(surface.m_pIFS->GetNumPolygons(), 2);
    EXPECT_EQ(Points(surface).GetCount(), 6) << "the shared edge's two points made once";
    EXPECT_EQ(surface.m_pScalar, nullptr);
    // Polygons keep the index of the element they were cut from, here the second of the pair.
    EXPECT_EQ(surface.m_pIFS->GetElementIndex(1), 1);

    // 2500 elements run in three batches; points on batch borders merge all the same.
    Ref<BKDataFEMPart> plate(
        featuretest::MakePart({"plate", elemtest::MakeHexBlock(50, 50, 1, 0.0f, 1).nodes,
                               elemtest::MakeHexBlock(50, 50, 1, 0.0f, 1).elements}));
    ASSERT_TRUE(plate->CreateCutPlaneSurface(surface, Plane({0, 0, 0.5f}, {0, 0, 1}), 99,
                                             *plate->GetNodes(), nullptr, nullptr, nullptr, 99,
                                             nullptr));
    EXPECT_EQ(surface.m_pIFS->GetNumPolygons(), 2500);
    // 2500 quadrilaterals have 10000 corners; merged, they leave the 51 * 51 = 2601 points of the
    // grid. A point left double at a batch border would raise this count.
    EXPECT_EQ(Points(surface).GetCount(), 51 * 51);
    EXPECT_NEAR(Area(surface), 2500.0, 1e-3);

    // A plane that misses the part builds nothing.
    EXPECT_FALSE(plate->CreateCutPlaneSurface(surface, Plane({0, 0, 5}, {0, 0, 1}), 99,
                                              *plate->GetNodes(), nullptr, nullptr, nullptr, 99,
                                              nullptr));
    // The surface still held the plate's section before this call, so a failed cut must also clear
    // the old result.
    EXPECT_EQ(surface.m_pIFS, nullptr);
}

TEST(IntersectionSurface, ElementFilterAndValueMappings)
{
    // Eight cells, numbered with x running fastest, then y, then z: the plane z = 0.25 cuts the
    // lower layer, elements 0 to 3.
    const Mesh mesh = featuretest::Hexahedra(2);
    Ref<BKDataFEMPart> part(featuretest::MakePart(mesh));
    BKUbyteArray flags;
    ASSERT_TRUE(flags.Alloc(8, -1, true));
    flags.SetAll(0);
    flags[0] = 4;
    flags[1] = 4;
    BKCutPlaneSettings plane = Plane({0, 0, 0.25f}, {0, 0, 1});
    // With this filter the elements that carry flag 4 drop out. Elements 2 and 3 remain, each with
    // a section of 0.5 * 0.5, which makes the area 0.5.
    plane.SetElementFilter(4, 0);
    BKFloatArray perElement;
    ASSERT_TRUE(perElement.Alloc(8, -1, true));
    // Each value names its element, so a value attached to the wrong polygon shows at once.
    for (int e = 0; e < 8; ++e)
        perElement[e] = 100.0f + e;
    BKIntersectionSurface surface;
    ASSERT_TRUE(part->CreateCutPlaneSurface(surface, plane, 2, *part->GetNodes(), &flags,
                                            &perElement, nullptr, 99, nullptr));
    ASSERT_EQ(surface.m_pIFS->GetNumPolygons(), 2) << "elements 0 and 1 are left out";
    EXPECT_NEAR(Area(surface), 0.5, 1e-6);
    // Values given per element (mapping 2) come out per polygon (mapping 6): the first polygon is
    // element 2 with 102, the second element 3 with 103.
    EXPECT_EQ(surface.m_pScalar->GetMapping(), 6);
    ASSERT_EQ(surface.m_pScalar->GetNumValues(), 2);
    EXPECT_EQ(surface.m_pScalar->GetValue(0), 102.0f);
    EXPECT_EQ(surface.m_pScalar->GetValue(1), 103.0f);

    // Per element node: one value per polygon corner, in corner order.
    BKFloatArray perCorner;
    // Asked with -1, the call gives the length of the whole connectivity. It has to cover index 8
    // * 7 + 7 = 63, the last one written below.
    const int connectivity = part->GetElements()->GetNumElementNodes(-1);
    ASSERT_TRUE(perCorner.Alloc(connectivity, -1, true));
    for (int e = 0; e < 8; ++e)
        for (int k = 0; k < 8; ++k)
            perCorner[8 * e + k] = featuretest::LinearField(
                mesh.nodes[static_cast<size_t>(part->GetElements()->GetElementNodes(e)[k])]);
    ASSERT_TRUE(part->CreateCutPlaneSurface(surface, Plane({0, 0, 0.25f}, {0, 0, 1}), 3,
                                            *part->GetNodes(), nullptr, &perCorner, nullptr, 99,
                                            nullptr));
    // Values per element node (mapping 3) come out per polygon corner (mapping 7). They are stored
    // polygon after polygon, so corner k of polygon p is found at GetPolygonStart(p) + k.
    EXPECT_EQ(surface.m_pScalar->GetMapping(), 7);
    const BKPartIFS& ifs = *surface.m_pIFS;
    ASSERT_EQ(surface.m_pScalar->GetNumValues(), ifs.GetNumPolygonNodes());
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
        for (int k = 0; k < ifs.GetPolygonNumNodes(p); ++k)
            EXPECT_NEAR(surface.m_pScalar->GetValue(ifs.GetPolygonStart(p) + k),
                        featuretest::LinearField(Points(surface)[ifs.GetPolygonNodes(p)[k]]),
                        1e-5f);
}

// A plane through a node layer: the points on the layer's edges merge into the nodes, and
// the polygons that collapse to a line are dropped with their per-polygon values.
TEST(IntersectionSurface, DegeneratePolygonsAreDroppedWithTheirValues)
{
    // Pyramids 3 and 4 touch the plane z = 0.5 with one base edge each, so their cut points
    // collapse onto two nodes. Pyramid 2 has its whole base in the plane and keeps a square of
    // area 1; the pentahedra have no corner above it.
    const Mesh mesh = featuretest::PentahedraAndPyramids();
    Ref<BKDataFEMPart> part(featuretest::MakePart(mesh));
    BKFloatArray perElement;
    ASSERT_TRUE(perElement.Alloc(5, -1, true));
    for (int e = 0; e < 5; ++e)
        perElement[e] = static_cast<float>(e);
    BKIntersectionSurface surface;
    ASSERT_TRUE(part->CreateCutPlaneSurface(surface, Plane({0, 0, 0.5f}, {0, 0, 1}), 2,
                                            *part->GetNodes(), nullptr, &perElement, nullptr, 99,
                                            nullptr));
    ASSERT_EQ(surface.m_pIFS->GetNumPolygons(), 1) << "only the pyramid on z = 0.5 keeps one";
    EXPECT_EQ(surface.m_pIFS->GetElementIndex(0), 2);
    // One value left, and it is that of element 2: the values of the dropped polygons went with
    // them, and the kept one moved to the front.
    ASSERT_EQ(surface.m_pScalar->GetNumValues(), 1);
    EXPECT_EQ(surface.m_pScalar->GetValue(0), 2.0f);
    EXPECT_NEAR(Area(surface), 1.0, 1e-6);
}

TEST(IntersectionSurface, IsoSurfaceOfALinearFieldIsItsPlane)
{
    // The node sums x + y + z are multiples of 0.2, so no node has the value 1.5 and each cut
    // point lies strictly inside an edge.
    const Mesh mesh = featuretest::Tetrahedra(5);
    Ref<BKDataFEMPart> part(featuretest::MakePart(mesh));
    auto field = [](const BKVector& p) { return p.x + p.y + p.z; };
    const BKFloatArray values = featuretest::NodeValues(mesh.nodes, field);
    BKIsoSurfaceSettings iso;
    iso.SetIsoValue(1.5f);
    iso.SetIsoScalarResultID(BKIntPair(2, 0));
    BKIntersectionSurface surface;
    ASSERT_TRUE(part->CreateIsoSurface(surface, iso, 1, *part->GetNodes(), &values, nullptr,
                                       nullptr, nullptr, 99, nullptr));
    EXPECT_EQ(surface.m_ucPartType, 1);
    EXPECT_NEAR(Area(surface), 3.0 * kSqrt3 / 4.0, 1e-5);
    // The result ID set in the settings must arrive on the surface unchanged.
    EXPECT_EQ(surface.m_ScalarResultID, BKIntPair(2, 0));
    const BKVectorArray& points = Points(surface);
    for (int i = 0; i < points.GetCount(); ++i)
    {
        // The position is interpolated and may be off by rounding, but the scalar must be exactly
        // the iso value, hence EXPECT_EQ on the next check.
        EXPECT_NEAR(field(points[i]), 1.5f, 1e-6f) << i;
        EXPECT_EQ(surface.m_pScalar->GetValue(i), 1.5f) << "the iso value itself";
    }
    // Closed inside the cube: every polygon edge off the cube's faces belongs to two (the
    // iso value lies halfway along edges that neighbours walk in opposite directions).
    for (const auto& [edge, count] : EdgeUse(*surface.m_pIFS))
    {
        // Edges with both ends on the cube's faces may belong to the rim of the surface, where
        // only one polygon holds them, so they are left out of the count.
        const bool boundary = OnCubeFace(points[edge.first]) && OnCubeFace(points[edge.second]);
        if (!boundary)
        {
            EXPECT_EQ(count, 2) << edge.first << "-" << edge.second;
        }
    }
    // The polygons face toward rising values.
    for (int p = 0; p < surface.m_pIFS->GetNumPolygons(); ++p)
        EXPECT_GT(Normal(*surface.m_pIFS, points, p).Dot(BKVector(1, 1, 1)), 0.0f);

    // An iso value beyond the field, and values per element, give no surface.
    iso.SetIsoValue(4.0f);
    // The field reaches 3 at most, at corner (1, 1, 1), so 4 is met nowhere.
    EXPECT_FALSE(part->CreateIsoSurface(surface, iso, 1, *part->GetNodes(), &values, nullptr,
                                        nullptr, nullptr, 99, nullptr));
    // Back to a value the field does reach, so that the failures below come from the kind of input
    // and not from the iso value.
    iso.SetIsoValue(1.5f);
    BKFloatArray perElement;
    ASSERT_TRUE(perElement.Alloc(part->GetNumElements(), -1, true));
    // The values 0, 1 and 2 lie on both sides of 1.5, so their range alone would not rule out a
    // surface; mapping 2 does.
    for (int e = 0; e < part->GetNumElements(); ++e)
        perElement[e] = static_cast<float>(e % 3);
    EXPECT_FALSE(part->CreateIsoSurface(surface, iso, 2, *part->GetNodes(), &perElement, nullptr,
                                        nullptr, nullptr, 99, nullptr));
    // The mapping is per node again, but without values there is nothing to cut.
    EXPECT_FALSE(part->CreateIsoSurface(surface, iso, 1, *part->GetNodes(), nullptr, nullptr,
                                        nullptr, nullptr, 99, nullptr));
}

// Where the corners of one side fall apart, each group gets its own polygon: a hexahedron
// with corners 0 and 6 above the iso value, a quadrilateral whose corners alternate.
TEST(IntersectionSurface, SplitCornerGroupsMakeSeparatePolygons)
{
    // A single element whose connectivity follows the node order, so the index into the values is
    // also the corner number.
    Ref<BKDataFEMPart> hex(
        featuretest::MakePart({"one",
                               elemtest::ReferenceNodes(BK_ELEMENT_HEXAHEDRON),
                               {{BK_ELEMENT_HEXAHEDRON, elemtest::Sequence(8)}}}));
    BKFloatArray values;
    ASSERT_TRUE(values.Alloc(8, -1, true));
    values.SetAll(0.0f);
    // Corners 0 and 6 are opposite ends of the main diagonal. With 1 there, 0 elsewhere and an iso
    // value of 0.5, each cut lies at the middle of an edge.
    values[0] = 1.0f;
    values[6] = 1.0f;
    BKIsoSurfaceSettings iso;
    iso.SetIsoValue(0.5f);
    BKIntersectionSurface surface;
    ASSERT_TRUE(hex->CreateIsoSurface(surface, iso, 1, *hex->GetNodes(), &values, nullptr, nullptr,
                                      nullptr, 99, nullptr));
    ASSERT_EQ(surface.m_pIFS->GetNumPolygons(), 2);
    EXPECT_EQ(surface.m_pIFS->GetPolygonNumNodes(0), 3);
    EXPECT_EQ(surface.m_pIFS->GetPolygonNumNodes(1), 3);
    // Each triangle is equilateral with sides of sqrt(2) / 2 and an area of sqrt(3) / 8, about
    // 0.217.
    EXPECT_NEAR(Area(surface), 2 * kSqrt3 / 8.0, 1e-6) << "two corner triangles of legs 1/2";

    Ref<BKDataFEMPart> quad(featuretest::MakePart({"quad",
                                                   elemtest::ReferenceNodes(BK_ELEMENT_QUAD),
                                                   {{BK_ELEMENT_QUAD, elemtest::Sequence(4)}}}));
    BKFloatArray alternating;
    ASSERT_TRUE(alternating.Alloc(4, -1, true));
    // Neighbouring corners lie on different sides all the way around, so all four edges are cut
    // and two segments are needed.
    alternating[0] = 1.0f;
    alternating[1] = 0.0f;
    alternating[2] = 1.0f;
    alternating[3] = 0.0f;
    ASSERT_TRUE(quad->CreateIsoSurface(surface, iso, 1, *quad->GetNodes(), &alternating, nullptr,
                                       nullptr, nullptr, 99, nullptr));
    ASSERT_EQ(surface.m_pIFS->GetNumPolygons(), 2) << "two segments, no area across the quad";
    EXPECT_EQ(surface.m_pIFS->GetPolygonNumNodes(0), 2);
    EXPECT_EQ(surface.m_pIFS->GetPolygonNumNodes(1), 2);
    // An exact comparison is fine here: Area fans out triangles only from three corners on, so
    // segments add nothing to its sum.
    EXPECT_EQ(Area(surface), 0.0);
}

// A cut through a pyramid comes out convex and in order, whatever the case table's order.
TEST(IntersectionSurface, PyramidCutsAreOrderedAboutTheirCentre)
{
    for (int type : {BK_ELEMENT_PYRAMID, BK_ELEMENT_PYRAMID_13})
    {
        SCOPED_TRACE(type);
        // The second type has 13 nodes instead of 5, but the mid-side nodes must not add corners:
        // both types have to give the same four-cornered section.
        Ref<BKDataFEMPart> pyramid(featuretest::MakePart(
            {"pyramid",
             elemtest::ReferenceNodes(type),
             {{type, elemtest::Sequence(BKElementTypeTable[type].m_iNumNodes)}}}));
        // A slanted plane through all four side edges: a quadrilateral.
        BKIntersectionSurface surface;
        ASSERT_TRUE(pyramid->CreateCutPlaneSurface(surface, Plane({0.5f, 0.5f, 0.5f}, {0.2f, 0, 1}),
                                                   99, *pyramid->GetNodes(), nullptr, nullptr,
                                                   nullptr, 99, nullptr));
        ASSERT_EQ(surface.m_pIFS->GetNumPolygons(), 1);
        ASSERT_EQ(surface.m_pIFS->GetPolygonNumNodes(0), 4);
        const BKVectorArray& points = Points(surface);
        const int* corners = surface.m_pIFS->GetPolygonNodes(0);
        // Convex and turning about the normal: every consecutive turn has the same sense.
        for (int k = 0; k < 4; ++k)
        {
            const BKVector a = points[corners[(k + 1) % 4]] - points[corners[k]];
            const BKVector b = points[corners[(k + 2) % 4]] - points[corners[(k + 1) % 4]];
            // The sign of each turn is taken against the plane's normal, whose length does not
            // matter. Corners in a crossed order would give turns of both signs, and a reversed
            // order only negative ones.
            EXPECT_GT(a.Cross(b).Dot(BKVector(0.2f, 0, 1)), 0.0f) << k;
        }
    }
}

// A plane through a corner of a tetrahedron whose next corners lie above it: the two cut
// points at that corner merge, the quadrilateral keeps three corners, and its values per
// corner keep in step with them.
TEST(IntersectionSurface, MergedCornersKeepTheirValuesInStep)
{
    // With z = 0 as the plane, node 0 counts with node 3 below it, so edges 0-1, 0-2, 3-1 and 3-2
    // are cut. The first two cuts both fall on node 0; the others lie at (0.65, 0.15, 0) and
    // (0.15, 0.65, 0).
    const std::vector<BKVector> nodes = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {0.3f, 0.3f, -1}};
    Ref<BKDataFEMPart> tet(
        featuretest::MakePart({"tet", nodes, {{BK_ELEMENT_TETRAHEDRON, elemtest::Sequence(4)}}}));
    // The single element lists its nodes in order, so values per node serve as values per element
    // corner too.
    BKFloatArray perCorner = featuretest::NodeValues(nodes, featuretest::LinearField);
    BKIntersectionSurface surface;
    ASSERT_TRUE(tet->CreateCutPlaneSurface(surface, Plane({0, 0, 0}, {0, 0, 1}), 3,
                                           *tet->GetNodes(), nullptr, &perCorner, nullptr, 99,
                                           nullptr));
    const BKPartIFS& ifs = *surface.m_pIFS;
    ASSERT_EQ(ifs.GetNumPolygons(), 1);
    ASSERT_EQ(ifs.GetPolygonNumNodes(0), 3);
    // Four cuts were made, so one value has to go with the merged corner. The three left are 1 at
    // node 0, 1.85 and -0.65; dropping the wrong one would shift the values against the corners.
    ASSERT_EQ(surface.m_pScalar->GetNumValues(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(surface.m_pScalar->GetValue(k),
                    featuretest::LinearField(Points(surface)[ifs.GetPolygonNodes(0)[k]]), 1e-5f)
            << k;
}
