#include "FaceSetFixture.h"

#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

using kavtest::FacePolygon;
using kavtest::FaceSetFixture;

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float k60 = 1.0471976f;

// Two triangles (0 1 2) and (2 1 3) sharing the edge 1-2; folded lifts node 3 so that the
// second triangle stands at 90 degrees to the first.
std::vector<BKVector> TwoTriangles(bool folded)
{
    const BKVector third = folded ? BKVector(0.5f, 0.5f, 0.70710678f) : BKVector(1, 1, 0);
    return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, third};
}

std::vector<FacePolygon> TrianglePair(int elementA, int faceA, int elementB, int faceB)
{
    return {{{0, 1, 2}, elementA, faceA}, {{2, 1, 3}, elementB, faceB}};
}
} // namespace

// Positions 0-2 are the first triangle's edges 0-1, 1-2, 2-0; positions 3-5 the second's
// edges 2-1, 1-3, 3-2. The shared edge is typed at its first position (1) only.
TEST(PartFaceSetEdgeTypesTest, TwoTrianglesSharingAnEdge)
{
    struct Case
    {
        const char* name;
        bool folded;
        std::vector<FacePolygon> polygons;
        float creaseAngle;
        int shared;
    } cases[] = {
        {"coplanar, two elements", false, TrianglePair(0, 255, 1, 255), k60, 1},
        {"folded 90 degrees at 60", true, TrianglePair(0, 255, 1, 255), k60, 3},
        {"folded, undefined angle as 60", true, TrianglePair(0, 255, 1, 255), FLT_MAX, 3},
        {"folded 90 degrees at 180", true, TrianglePair(0, 255, 1, 255), kPi, 1},
        {"halves of one element face", true, TrianglePair(0, 2, 0, 2), k60, 0},
        {"two faces of one element", false, TrianglePair(0, 1, 0, 2), k60, 1},
        {"no element indices", false, TrianglePair(-1, 255, -1, 255), k60, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FaceSetFixture f(TwoTriangles(c.folded), c.polygons);
        ASSERT_TRUE(f.ifs.ComputeEdgeTypes(f.PolygonNormals(), c.creaseAngle, nullptr, 0));
        EXPECT_EQ(f.EdgeTypes(), (std::vector<int>{3, c.shared, 3, 0, 3, 3}));
    }
}

TEST(PartFaceSetEdgeTypesTest, MaskedPolygonsTakeNoPart)
{
    FaceSetFixture f(TwoTriangles(false), TrianglePair(0, 255, 1, 255));
    const BKNormals* normals = f.PolygonNormals();
    struct Case
    {
        uint8_t flag;
        uint8_t mask;
        std::vector<int> types;
    } cases[] = {
        // The second triangle hidden: the shared edge becomes a boundary.
        {1, 13, {3, 3, 3, 0, 0, 0}},
        // Highlighted only (bit 2) is not in the mask.
        {2, 13, {3, 1, 3, 0, 3, 3}},
    };
    for (const Case& c : cases)
    {
        BKUbyteArray flags;
        ASSERT_TRUE(flags.Alloc(2, -1, true));
        flags[0] = 0;
        flags[1] = c.flag;
        ASSERT_TRUE(f.ifs.ComputeEdgeTypes(normals, k60, &flags, c.mask));
        EXPECT_EQ(f.EdgeTypes(), c.types) << int(c.flag);
    }
    // Nothing visible: no positions to classify.
    BKUbyteArray all;
    ASSERT_TRUE(all.Alloc(2, -1, true));
    all.SetAll(8);
    EXPECT_FALSE(f.ifs.ComputeEdgeTypes(normals, k60, &all, 13));
    EXPECT_EQ(f.ifs.GetEdgeTypes(), nullptr);
}

TEST(PartFaceSetEdgeTypesTest, SmallAndDegeneratePolygons)
{
    const std::vector<BKVector> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    struct Case
    {
        const char* name;
        std::vector<FacePolygon> polygons;
        std::vector<int> types;
    } cases[] = {
        // A line gets both bits at its first node, a point nothing; the triangle's edge 0-1
        // is not shared with the line.
        {"line, point, triangle", {{{0, 1}}, {{2}}, {{0, 1, 2}}}, {3, 0, 0, 3, 3, 3}},
        // The polygon runs over 1-2 and 0-1 twice: mesh lines, typed once each.
        {"edge used twice by one polygon", {{{0, 1, 2, 1}}}, {1, 1, 0, 0}},
        {"degenerate edge", {{{0, 0, 1}}}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FaceSetFixture f(points, c.polygons);
        ASSERT_TRUE(f.ifs.ComputeEdgeTypes(f.PolygonNormals(), k60, nullptr, 0));
        EXPECT_EQ(f.EdgeTypes(), c.types);
    }
}

TEST(PartFaceSetEdgeTypesTest, PointsOnlyOrNoPolygonsGiveNoTypes)
{
    FaceSetFixture points({{0, 0, 0}, {1, 0, 0}}, {{{0}}, {{1}}});
    ASSERT_EQ(points.ifs.GetFixedPolygonSize(), 1);
    EXPECT_TRUE(points.ifs.ComputeEdgeTypes(nullptr, k60, nullptr, 0));
    EXPECT_EQ(points.ifs.GetEdgeTypes(), nullptr);

    FaceSetFixture empty({}, {});
    EXPECT_TRUE(empty.ifs.ComputeEdgeTypes(nullptr, k60, nullptr, 0));
    EXPECT_EQ(empty.ifs.GetEdgeTypes(), nullptr);
}

// A single visible node position still gets a hash bucket: the types are computed (all 0)
// instead of the computation failing.
TEST(PartFaceSetEdgeTypesTest, OneVisiblePositionStillHashes)
{
    FaceSetFixture f(TwoTriangles(false), {{{3}}, {{0, 1, 2}}});
    BKUbyteArray flags;
    ASSERT_TRUE(flags.Alloc(2, -1, true));
    flags[0] = 0;
    flags[1] = 1;
    ASSERT_TRUE(f.ifs.ComputeEdgeTypes(f.PolygonNormals(), k60, &flags, 15));
    EXPECT_EQ(f.EdgeTypes(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(PartFaceSetEdgeTypesTest, EdgeOfThreeTrianglesIsTypedOnce)
{
    // Three fins around the edge 0-1, 120 degrees apart.
    const std::vector<BKVector> points = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -0.5f, 0.8660254f}, {0, -0.5f, -0.8660254f}};
    FaceSetFixture f(points, {{{0, 1, 2}, 0}, {{0, 1, 3}, 1}, {{0, 1, 4}, 2}});
    ASSERT_TRUE(f.ifs.ComputeEdgeTypes(f.PolygonNormals(), k60, nullptr, 0));
    const std::vector<int> types = f.EdgeTypes();
    // The shared edge sits at positions 0, 3 and 6: a crease, typed at the first.
    EXPECT_EQ(types[0], 3);
    EXPECT_EQ(types[3], 0);
    EXPECT_EQ(types[6], 0);
}

// The cube: every corner lies on three 90-degree creases and every edge joins two faces.
TEST(PartFaceSetTest, CubeNormalsAndEdgesAtCreaseAngles)
{
    struct Case
    {
        float angle;
        bool nodeNormalsDefined;
        int edgeType;
    } cases[] = {{k60, false, 3}, {kPi, true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        FaceSetFixture f(kavtest::CubeCorners(), kavtest::CubeFaces());
        ASSERT_TRUE(f.ifs.ComputeNormals(&f.display, false, nullptr, c.angle));
        const BKNormals* nodes = f.display.GetNodeNormals();
        const BKNormals* polygons = f.display.GetPolygonNormals();
        for (int k = 0; k < 8; ++k)
        {
            ASSERT_EQ(!nodes->IsUndefined(k), c.nodeNormalsDefined) << k;
            if (!c.nodeNormalsDefined)
                continue;
            // The normalised sum of the three face normals points away from the centre.
            const BKVector n = nodes->Get(k);
            const BKVector corner = kavtest::CubeCorners()[k];
            const float s = 1.0f / std::sqrt(3.0f);
            EXPECT_NEAR(n.x, (corner.x * 2 - 1) * s, 0.01f) << k;
            EXPECT_NEAR(n.y, (corner.y * 2 - 1) * s, 0.01f) << k;
            EXPECT_NEAR(n.z, (corner.z * 2 - 1) * s, 0.01f) << k;
        }
        const BKVector faceNormals[6] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                         {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(polygons->Get(p), faceNormals[p]) << p;

        ASSERT_TRUE(f.ifs.ComputeEdgeTypes(polygons, c.angle, nullptr, 0));
        const std::vector<int> types = f.EdgeTypes();
        // Each of the twelve edges carries the type at exactly one of its two positions.
        std::set<std::pair<int, int>> typed;
        for (int p = 0; p < 24; ++p)
        {
            if (types[p] == 0)
                continue;
            EXPECT_EQ(types[p], c.edgeType) << p;
            const int* nodesOfFace = f.ifs.GetPolygonNodes(p / 4);
            const int a = nodesOfFace[p % 4];
            const int b = nodesOfFace[(p + 1) % 4];
            EXPECT_TRUE(typed.insert({std::min(a, b), std::max(a, b)}).second) << p;
        }
        EXPECT_EQ(typed.size(), 12u);
    }
}

// Node normals of the triangle pair: coplanar they all share the plane normal; folded by
// 90 degrees the two shared nodes lie on a crease at 60 degrees (no node normal) and take
// the normalised sum of both normals at 180 degrees.
TEST(PartFaceSetTest, TrianglePairNodeNormalsAtCreaseAngles)
{
    const BKVector up(0, 0, 1);
    const BKVector side(-0.70710678f, -0.70710678f, 0);
    const BKVector between(-0.5f, -0.5f, 0.70710678f);
    const BKVector none(FLT_MAX, 0, 0);
    struct Case
    {
        const char* name;
        bool folded;
        float angle;
        BKVector second;
        std::vector<BKVector> nodes;
    } cases[] = {
        {"coplanar at 60", false, k60, up, {up, up, up, up}},
        {"coplanar at 180", false, kPi, up, {up, up, up, up}},
        {"folded at 60", true, k60, side, {up, none, none, side}},
        {"folded at 180", true, kPi, side, {up, between, between, side}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FaceSetFixture f(TwoTriangles(c.folded), TrianglePair(0, 255, 1, 255));
        ASSERT_TRUE(f.ifs.ComputeNormals(&f.display, false, nullptr, c.angle));
        const BKNormals* polygons = f.display.GetPolygonNormals();
        const BKNormals* nodes = f.display.GetNodeNormals();
        const BKVector expectedPolygons[2] = {up, c.second};
        for (int p = 0; p < 2; ++p)
        {
            const BKVector n = polygons->Get(p);
            EXPECT_NEAR(n.x, expectedPolygons[p].x, 0.01f) << p;
            EXPECT_NEAR(n.y, expectedPolygons[p].y, 0.01f) << p;
            EXPECT_NEAR(n.z, expectedPolygons[p].z, 0.01f) << p;
        }
        for (int k = 0; k < 4; ++k)
        {
            const BKVector& e = c.nodes[static_cast<size_t>(k)];
            ASSERT_EQ(nodes->IsUndefined(k), e.x == FLT_MAX) << k;
            if (e.x == FLT_MAX)
                continue;
            const BKVector n = nodes->Get(k);
            EXPECT_NEAR(n.x, e.x, 0.01f) << k;
            EXPECT_NEAR(n.y, e.y, 0.01f) << k;
            EXPECT_NEAR(n.z, e.z, 0.01f) << k;
        }
        // Every node is referenced, whatever the crease.
        ASSERT_TRUE(f.ifs.ComputeNodeTypes(&f.display));
        const uint8_t* types = f.ifs.GetNodeTypes();
        EXPECT_EQ((std::vector<int>(types, types + 4)), (std::vector<int>{1, 1, 1, 1}));
    }
}

TEST(PartFaceSetTest, NodeAndEdgeTypesFollowTheOutOfDateMark)
{
    FaceSetFixture f(TwoTriangles(true), TrianglePair(0, 255, 1, 255));
    // A node that no polygon references.
    auto* nodes = f.display.GetNodes();
    ASSERT_TRUE(nodes->SetNumNodes(5));
    f.PolygonNormals();
    EXPECT_TRUE(f.ifs.AreTypesOutOfDate());
    ASSERT_TRUE(f.ifs.UpdateNodeAndEdgeTypes(&f.display, k60, nullptr, 0));
    EXPECT_FALSE(f.ifs.AreTypesOutOfDate());
    const uint8_t* nodeTypes = f.ifs.GetNodeTypes();
    ASSERT_NE(nodeTypes, nullptr);
    EXPECT_EQ((std::vector<int>(nodeTypes, nodeTypes + 5)), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(f.EdgeTypes()[1], 3);

    // Up to date: a changed crease angle is not applied until the types are marked stale.
    ASSERT_TRUE(f.ifs.UpdateNodeAndEdgeTypes(&f.display, kPi, nullptr, 0));
    EXPECT_EQ(f.EdgeTypes()[1], 3);
    f.ifs.SetTypesOutOfDate(true);
    ASSERT_TRUE(f.ifs.UpdateNodeAndEdgeTypes(&f.display, kPi, nullptr, 0));
    EXPECT_EQ(f.EdgeTypes()[1], 1);

    // Without display nodes the old node types stay.
    const uint8_t* kept = f.ifs.GetNodeTypes();
    ASSERT_NE(kept, nullptr);
    BKDisplayNodes none;
    EXPECT_FALSE(f.ifs.ComputeNodeTypes(&none));
    EXPECT_EQ(f.ifs.GetNodeTypes(), kept);
}

// Rebuilding the face set in any way drops the types and has them recomputed: types of the
// old polygons must not stay in force.
TEST(PartFaceSetTest, RebuiltFaceSetsRecomputeTheirTypes)
{
    struct Case
    {
        const char* name;
        void (*rebuild)(BKPartIFS&);
    } cases[] = {
        {"shared",
         [](BKPartIFS& ifs)
         {
             BKPartIFS other;
             ifs.Set(other, true);
         }},
        {"copied",
         [](BKPartIFS& ifs)
         {
             BKPartIFS other;
             ifs.Set(other, false);
         }},
        {"allocated", [](BKPartIFS& ifs) { ifs.Allocate(2, 6, false, 0, false, false, false); }},
        {"cleared", [](BKPartIFS& ifs) { ifs.Clear(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FaceSetFixture f(TwoTriangles(false), TrianglePair(-1, 255, -1, 255));
        f.PolygonNormals();
        ASSERT_TRUE(f.ifs.UpdateNodeAndEdgeTypes(&f.display, k60, nullptr, 0));
        ASSERT_FALSE(f.ifs.AreTypesOutOfDate());
        c.rebuild(f.ifs);
        EXPECT_EQ(f.ifs.GetNodeTypes(), nullptr);
        EXPECT_EQ(f.ifs.GetEdgeTypes(), nullptr);
        EXPECT_TRUE(f.ifs.AreTypesOutOfDate());
    }
}

TEST(PartFaceSetTest, UpdateDeterminesTheFixedPolygonSize)
{
    FaceSetFixture f(TwoTriangles(false), TrianglePair(-1, 255, -1, 255));
    f.ifs.GetIFS()->SetFixedPolygonSize(0);
    f.PolygonNormals();
    ASSERT_TRUE(f.ifs.UpdateNodeAndEdgeTypes(&f.display, k60, nullptr, 0));
    EXPECT_EQ(f.ifs.GetFixedPolygonSize(), 3);
    EXPECT_EQ(f.EdgeTypes(), (std::vector<int>{3, 1, 3, 0, 3, 3}));
}

// Sizes and starts that reach beyond the connectivity, and node indices beyond the node set,
// are cut off or skipped rather than read.
TEST(PartFaceSetTest, DamagedFaceSetStaysInsideItsArrays)
{
    FaceSetFixture f(TwoTriangles(false), TrianglePair(-1, 255, -1, 255));
    BKIFS* ifs = f.ifs.GetIFS();
    (*ifs->GetPolygonSizeArray())[1] = 200;
    ifs->GetConnectivityArray()[0] = 77;
    ifs->SetFixedPolygonSize(255);
    EXPECT_TRUE(f.ifs.ComputeNormals(&f.display, false, nullptr, k60));
    EXPECT_TRUE(f.ifs.ComputeEdgeTypes(f.display.GetPolygonNormals(), k60, nullptr, 0));
    EXPECT_EQ(f.EdgeTypes().size(), 6u);
    BKPickRay ray;
    ray.m_vOrigin.Set(0.2f, 0.2f, 1.0f);
    ray.m_vDirection.Set(0, 0, -1);
    BKPickResult result;
    // The first triangle names a node that does not exist and is skipped.
    EXPECT_FALSE(f.ifs.Pick(BKPartPickRay(ray), &f.display, nullptr, result));
    EXPECT_EQ(result.GetNumItems(), 0);
}

namespace
{
// Unit squares stacked along -z at z = 0, -1, -2, listed farthest first; the third node
// set carries node IDs.
FaceSetFixture MakeStack(bool withIDs = false)
{
    std::vector<BKVector> points;
    std::vector<FacePolygon> polygons;
    for (int layer = 2; layer >= 0; --layer)
    {
        const float z = -float(layer);
        const int base = int(points.size());
        for (const BKVector& corner :
             {BKVector(0, 0, z), BKVector(1, 0, z), BKVector(1, 1, z), BKVector(0, 1, z)})
            points.push_back(corner);
        polygons.push_back({{base, base + 1, base + 2, base + 3}, 10 + layer});
    }
    return FaceSetFixture(points, polygons, withIDs);
}

BKPartPickRay DownRay(float x, float y)
{
    BKPickRay ray;
    ray.m_vOrigin.Set(x, y, 5.0f);
    ray.m_vDirection.Set(0, 0, -1);
    BKPartPickRay part(ray);
    part.m_fToleranceFactor = 0.0f;
    return part;
}
} // namespace

TEST(PartFaceSetPickTest, NearestPolygonNodeAndEdge)
{
    FaceSetFixture f = MakeStack(true);
    BKPickResult result;
    ASSERT_TRUE(f.ifs.Pick(DownRay(0.8f, 0.3f), &f.display, nullptr, result));
    ASSERT_EQ(result.GetNumItems(), 1);
    const BKPickItem& hit = *result.GetFirstItem();
    // The top square is polygon 2, nodes 8 to 11; (0.8, 0.3) lies nearest node 9 and the
    // edge 9-10.
    EXPECT_EQ(hit.m_iPolygon, 2);
    EXPECT_EQ(hit.m_node, BKIntPair(9, 1009));
    EXPECT_EQ(hit.m_iPolygonEdge, 9);
    EXPECT_EQ(hit.m_element, BKIntPair(10, -1));
    EXPECT_FLOAT_EQ(hit.m_fDistance, 5.0f);
    EXPECT_TRUE(hit.m_v3DCoordinate.IsEqual(BKVector(0.8f, 0.3f, 0.0f)));
}

TEST(PartFaceSetPickTest, AllHitsInDepthOrder)
{
    FaceSetFixture f = MakeStack();
    BKPartPickRay ray = DownRay(0.5f, 0.4f);
    ray.m_aucFlags[0] = BK_PICK_FLAG_ALL_HITS;
    BKPickResult result;
    ASSERT_TRUE(f.ifs.Pick(ray, &f.display, nullptr, result));
    ASSERT_EQ(result.GetNumItems(), 3);
    const int polygons[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(result.GetItem(i)->m_iPolygon, polygons[i]) << i;
        EXPECT_FLOAT_EQ(result.GetItem(i)->m_fDistance, 5.0f + float(i)) << i;
    }

    // A result that keeps one hit gets the nearest.
    BKPickResult single;
    single.SetKeepAll(false);
    ASSERT_TRUE(f.ifs.Pick(ray, &f.display, nullptr, single));
    ASSERT_EQ(single.GetNumItems(), 1);
    EXPECT_EQ(single.GetFirstItem()->m_iPolygon, 2);
}

TEST(PartFaceSetPickTest, LimitsAndFlags)
{
    FaceSetFixture f = MakeStack();
    BKUbyteArray flags;
    ASSERT_TRUE(flags.Alloc(3, -1, true));
    flags.SetAll(0);
    flags[2] = 1;
    struct Case
    {
        const char* name;
        float minDistance;
        float maxDistance;
        uint8_t mask;
        int polygon;
    } cases[] = {
        {"maximum below every hit", FLT_MAX, 4.5f, 0, -1},
        {"minimum beyond the first hit", 5.5f, FLT_MAX, 0, 1},
        {"top square filtered", FLT_MAX, FLT_MAX, 13, 1},
        {"top square only highlighted", FLT_MAX, FLT_MAX, 2, 2},
        {"window around the bottom", 6.5f, 7.5f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKPartPickRay ray = DownRay(0.5f, 0.5f);
        ray.m_fMinDistance = c.minDistance;
        ray.m_fMaxDistance = c.maxDistance;
        ray.m_ucPolygonFlagMask = c.mask;
        BKPickResult result;
        EXPECT_EQ(f.ifs.Pick(ray, &f.display, &flags, result), c.polygon >= 0);
        if (c.polygon >= 0)
        {
            ASSERT_EQ(result.GetNumItems(), 1);
            EXPECT_EQ(result.GetFirstItem()->m_iPolygon, c.polygon);
        }
        else
            EXPECT_EQ(result.GetNumItems(), 0);
    }
}

TEST(PartFaceSetPickTest, EquallyNearHitsAreKeptAndFartherOnesNot)
{
    // The same triangle twice, then one farther down.
    FaceSetFixture f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}},
                     {{{0, 1, 2}}, {{0, 1, 2}}, {{3, 4, 5}}});
    BKPickResult result;
    ASSERT_TRUE(f.ifs.Pick(DownRay(0.2f, 0.2f), &f.display, nullptr, result));
    ASSERT_EQ(result.GetNumItems(), 2);
    EXPECT_EQ(result.GetItem(0)->m_iPolygon, 0);
    EXPECT_EQ(result.GetItem(1)->m_iPolygon, 1);
}

TEST(PartFaceSetPickTest, PointsAndLinesWithRadiiGrowingWithDistance)
{
    // A point at the origin and a segment along x at y = 1.
    FaceSetFixture f({{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}}, {{{0}}, {{1, 2}}});
    struct Case
    {
        const char* name;
        float y;
        float radius;
        float tolerance;
        int polygon;
    } cases[] = {
        {"point within its radius", 0.05f, 0.1f, 0.0f, 0},
        {"point missed", 0.2f, 0.1f, 0.0f, -1},
        // 5 units away a tolerance factor of 0.02 adds 0.1 to the radius.
        {"point within the tolerance", 0.05f, 0.0f, 0.02f, 0},
        {"line within its radius", 1.05f, 0.1f, 0.0f, 1},
        {"line within the tolerance", 0.95f, 0.0f, 0.02f, 1},
        {"line missed", 1.3f, 0.1f, 0.0f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKPartPickRay ray = DownRay(0.0f, c.y);
        ray.m_fPointRadius = c.radius;
        ray.m_fLineRadius = c.radius;
        ray.m_fToleranceFactor = c.tolerance;
        BKPickResult result;
        EXPECT_EQ(f.ifs.Pick(ray, &f.display, nullptr, result), c.polygon >= 0);
        if (c.polygon >= 0)
        {
            ASSERT_EQ(result.GetNumItems(), 1);
            EXPECT_EQ(result.GetFirstItem()->m_iPolygon, c.polygon);
            EXPECT_NEAR(result.GetFirstItem()->m_fDistance, 5.0f, 0.11f);
        }
    }
}

TEST(PartFaceSetPickTest, MissingInputLeavesTheResultAlone)
{
    BKPickResult result;
    BKPickItem earlier;
    earlier.m_iPolygon = 42;
    ASSERT_TRUE(result.Add(earlier));
    FaceSetFixture f = MakeStack();
    BKDisplayNodes none;
    EXPECT_FALSE(f.ifs.Pick(DownRay(0.5f, 0.5f), &none, nullptr, result));
    EXPECT_FALSE(f.ifs.Pick(DownRay(0.5f, 0.5f), nullptr, nullptr, result));
    BKPartIFS empty;
    EXPECT_FALSE(empty.Pick(DownRay(0.5f, 0.5f), &f.display, nullptr, result));
    ASSERT_EQ(result.GetNumItems(), 1);
    EXPECT_EQ(result.GetFirstItem()->m_iPolygon, 42);

    // With input but nothing hit the result is cleared.
    EXPECT_FALSE(f.ifs.Pick(DownRay(3.0f, 3.0f), &f.display, nullptr, result));
    EXPECT_EQ(result.GetNumItems(), 0);
}

TEST(PartFaceSetPickTest, PickRecordTakesTheViewRay)
{
    BKPickRay ray;
    ray.m_vOrigin.Set(1, 2, 3);
    ray.m_vDirection.Set(0, 1, 0);
    ray.m_fTolerance = 0.25f;
    const BKPartPickRay part(ray);
    EXPECT_EQ(part.m_vOrigin, BKVector(1, 2, 3));
    EXPECT_EQ(part.m_vDirection, BKVector(0, 1, 0));
    EXPECT_EQ(part.m_fToleranceFactor, 0.25f);
    EXPECT_EQ(part.m_aucFlags[0] | part.m_aucFlags[1] | part.m_ucPolygonFlagMask, 0);
    EXPECT_EQ(part.m_fPointRadius, 0.0f);
    EXPECT_EQ(part.m_fLineRadius, 0.0f);
    EXPECT_EQ(part.m_fMinDistance, FLT_MAX);
    EXPECT_EQ(part.m_fMaxDistance, FLT_MAX);
}

namespace
{
// A folded grid of quads big enough for the threaded loops, with what the loops must keep
// apart: split quads (two triangles of one element face), lines, a polygon with a repeated
// node, one naming a node past the set, a node shared by polygons far apart in order, and
// masked polygons. Its nodes are numbered row by row or scrambled.
struct ScrambledGrid
{
    static constexpr int kSide = 140;
    // Row by row, so that a slice of nodes is used by a few runs of polygons only.
    static constexpr int kInOrder = 1;
    // A permutation of the node numbers (prime to the count), so that the polygons of one
    // slice of nodes are spread over the whole face set.
    static constexpr int kScrambled = 7919;
    static inline int multiplier = kScrambled;
    static int Node(int x, int y)
    {
        const int n = kSide * kSide;
        return static_cast<int>((static_cast<int64_t>(y * kSide + x) * multiplier) % n);
    }
    static std::vector<BKVector> Points()
    {
        std::vector<BKVector> points(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                // A 90-degree fold along x = kSide / 2 and a gentle wave along y.
                const float z = std::fabs(float(x - kSide / 2)) + 0.3f * std::sin(0.2f * y);
                points[Node(x, y)] = BKVector(float(x), float(y), z);
            }
        }
        return points;
    }
    static std::vector<FacePolygon> Polygons()
    {
        std::vector<FacePolygon> polygons;
        int element = 0;
        for (int y = 0; y + 1 < kSide; ++y)
        {
            for (int x = 0; x + 1 < kSide; ++x, ++element)
            {
                const int a = Node(x, y), b = Node(x + 1, y), c = Node(x + 1, y + 1),
                          d = Node(x, y + 1);
                if (element % 7 == 3)
                {
                    polygons.push_back({{a, b, c}, element, 0});
                    polygons.push_back({{a, c, d}, element, 0});
                }
                else
                    polygons.push_back({{a, b, c, d}, element, 0});
                if (element % 97 == 5)
                    polygons.push_back({{a, b}, element, 1});
            }
        }
        polygons.push_back({{Node(3, 3), Node(4, 3), Node(4, 3), Node(3, 4)}, element++, 0});
        polygons.push_back({{Node(5, 5), kSide * kSide + 2, Node(6, 6)}, element++, 0});
        polygons.push_back(
            {{Node(0, 0), Node(kSide - 1, kSide - 1), Node(kSide / 2, 1)}, element++, 0});
        return polygons;
    }
};

struct ThreadLimit
{
    explicit ThreadLimit(int threads) { BKSetParallelThreads(threads); }
    ~ThreadLimit() { BKSetParallelThreads(0); }
};

struct NormalsAndTypes
{
    std::vector<int8_t> nodeNormals;
    std::vector<int8_t> polygonNormals;
    std::vector<int> edgeTypes;
    std::vector<int> nodeTypes;
    BKBoundingBox box;
};

NormalsAndTypes ComputeWithThreads(int threads, float angle, const BKUbyteArray* flags)
{
    const ThreadLimit limit(threads);
    FaceSetFixture f(ScrambledGrid::Points(), ScrambledGrid::Polygons());
    NormalsAndTypes out;
    EXPECT_TRUE(f.ifs.ComputeNormals(&f.display, false, nullptr, angle));
    const BKNormals* nodes = f.display.GetNodeNormals();
    const BKNormals* polygons = f.display.GetPolygonNormals();
    out.nodeNormals.assign(nodes->GetData(), nodes->GetData() + 3 * nodes->GetNumNormals());
    out.polygonNormals.assign(polygons->GetData(),
                              polygons->GetData() + 3 * polygons->GetNumNormals());
    EXPECT_TRUE(f.ifs.ComputeEdgeTypes(polygons, angle, flags, 4));
    out.edgeTypes = f.EdgeTypes();
    EXPECT_TRUE(f.ifs.ComputeBoundingBox(*f.display.GetNodes(), out.box));
    // Two nodes no polygon names.
    EXPECT_TRUE(f.display.GetNodes()->SetNumNodes(f.display.GetNumNodes() + 2));
    EXPECT_TRUE(f.ifs.ComputeNodeTypes(&f.display));
    const uint8_t* nodeTypes = f.ifs.GetNodeTypes();
    out.nodeTypes.assign(nodeTypes, nodeTypes + f.display.GetNumNodes());
    return out;
}
} // namespace

// The threaded normals, edge and node types and box are those of one thread, byte for byte.
TEST(PartFaceSetTest, NormalsAndEdgeTypesDoNotDependOnTheThreadCount)
{
    const int numPolygons = static_cast<int>(ScrambledGrid::Polygons().size());
    BKUbyteArray flags;
    ASSERT_TRUE(flags.Alloc(numPolygons, -1, true));
    for (int p = 0; p < numPolygons; ++p)
        flags[p] = p % 11 == 0 ? 4 : (p % 13 == 0 ? 1 : 0);
    for (const auto& [multiplier, angle] : {std::pair{ScrambledGrid::kScrambled, k60},
                                            {ScrambledGrid::kScrambled, kPi},
                                            {ScrambledGrid::kInOrder, k60}})
    {
        SCOPED_TRACE(testing::Message() << "numbering " << multiplier << ", angle " << angle);
        ScrambledGrid::multiplier = multiplier;
        const NormalsAndTypes one = ComputeWithThreads(1, angle, &flags);
        // The fixture is what it claims: creases, shared and undefined node normals.
        ASSERT_EQ(one.polygonNormals.size(), 3u * numPolygons);
        int outlines = 0;
        int meshOnly = 0;
        for (const int t : one.edgeTypes)
        {
            outlines += t == 3;
            meshOnly += t == 1;
        }
        EXPECT_GT(outlines, 0);
        EXPECT_GT(meshOnly, 0);
        EXPECT_EQ(one.box.m_vMin.x, 0.0f);
        EXPECT_EQ(one.box.m_vMax.x, float(ScrambledGrid::kSide - 1));
        EXPECT_LT(one.box.m_vMin.z, 0.0f);
        // Every grid node is referenced; the two added ones are not.
        const size_t gridNodes = ScrambledGrid::kSide * ScrambledGrid::kSide;
        ASSERT_EQ(one.nodeTypes.size(), gridNodes + 2);
        EXPECT_EQ(std::count(one.nodeTypes.begin(), one.nodeTypes.end(), 1), int(gridNodes));
        for (const int threads : {2, 3, 8})
        {
            SCOPED_TRACE(threads);
            const NormalsAndTypes many = ComputeWithThreads(threads, angle, &flags);
            // Whole arrays: a difference would print thousands of entries.
            EXPECT_TRUE(many.nodeNormals == one.nodeNormals);
            EXPECT_TRUE(many.polygonNormals == one.polygonNormals);
            EXPECT_TRUE(many.edgeTypes == one.edgeTypes);
            EXPECT_TRUE(many.nodeTypes == one.nodeTypes);
            EXPECT_EQ(many.box.m_vMin, one.box.m_vMin);
            EXPECT_EQ(many.box.m_vMax, one.box.m_vMax);
        }
    }
    ScrambledGrid::multiplier = ScrambledGrid::kScrambled;
}

// A face set with more edge uses than a round of the edge matching holds: a folded grid of
// quadrilaterals (its fold a crease), lines and polygons naming a node far past the others
// (so that buckets are shared), typed as an edge map of its own types them.
TEST(PartFaceSetTest, EdgeTypesOfAFaceSetTooLargeForOneRound)
{
    constexpr int kSide = 470; // nodes per row: 469^2 quadrilaterals, 880,000 edge uses
    constexpr int kFold = kSide / 2;
    auto node = [](int x, int y) { return y * kSide + x; };
    std::vector<BKVector> points(static_cast<size_t>(kSide) * kSide + 1);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            points[node(x, y)] = BKVector(float(x), float(y), float(std::abs(x - kFold)));
    points.back() = BKVector(0, 0, 50);
    const int far = kSide * kSide;
    std::vector<FacePolygon> polygons;
    for (int y = 0; y + 1 < kSide; ++y)
        for (int x = 0; x + 1 < kSide; ++x)
        {
            const int element = static_cast<int>(polygons.size());
            polygons.push_back({{node(x, y), node(x + 1, y), node(x + 1, y + 1), node(x, y + 1)},
                                element,
                                0});
            if ((x + 7 * y) % 1001 == 0)
                polygons.push_back({{node(x, y), far}, element + 1, 0});
            if ((x + 3 * y) % 997 == 0)
                polygons.push_back({{node(x, y), node(x + 1, y), far}, element + 2, 0});
        }
    FaceSetFixture f(points, polygons);
    ASSERT_TRUE(f.ifs.ComputeEdgeTypes(f.PolygonNormals(), k60, nullptr, 0));
    const std::vector<int> types = f.EdgeTypes();

    // The map: each edge's uses in position order; the first use of a polygon edge gets 3
    // when it is the only one or no two of its polygons come closer than 60 degrees, 1
    // otherwise; a line's first node gets 3.
    std::vector<int> expected(types.size(), 0);
    std::vector<int> firstUse(types.size(), -1);
    std::unordered_map<uint64_t, std::vector<int>> uses;
    std::vector<int> polygonOf(types.size());
    int position = 0;
    for (int p = 0; p < static_cast<int>(polygons.size()); ++p)
    {
        const std::vector<int>& nodes = polygons[p].nodes;
        const int n = static_cast<int>(nodes.size());
        if (n == 2)
            expected[position] = 3;
        for (int k = 0; k < n && n > 2; ++k)
        {
            const int a = nodes[k], b = nodes[(k + 1) % n];
            const uint64_t key = uint64_t(std::min(a, b)) << 32 | uint32_t(std::max(a, b));
            uses[key].push_back(position + k);
        }
        for (int k = 0; k < n; ++k)
            polygonOf[position + k] = p;
        position += n;
    }
    const BKNormals* normals = f.display.GetPolygonNormals();
    for (const auto& [key, at] : uses)
    {
        bool crease = true;
        for (size_t i = 1; i < at.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                crease = crease && normals->Get(polygonOf[at[i]])
                                           .Dot(normals->Get(polygonOf[at[j]])) <= 0.5f;
        expected[*std::min_element(at.begin(), at.end())] = crease ? 3 : 1;
    }
    ASSERT_EQ(types.size(), expected.size());
    int creases = 0;
    for (size_t k = 0; k < types.size(); ++k)
    {
        ASSERT_EQ(types[k], expected[k]) << "position " << k;
        creases += types[k] == 3;
    }
    // The outline, the fold and the far polygons' edges.
    EXPECT_GT(creases, 5 * kSide);
}
