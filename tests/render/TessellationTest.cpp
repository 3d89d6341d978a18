// Rings, disks, tubes and cones as face sets: node and polygon counts, exact positions, the
// winding (closed surfaces whose faces all look outwards, or all inwards when asked) and the
// placement between two points.
#include "BKOArray.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOTessellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Polygon = std::vector<int>;

// Copies the coordinates out, so a result taken earlier does not change when the same nodes are
// tessellated again. The coordinate pointer is dereferenced unchecked, so call this only after a
// tessellation has succeeded.
std::vector<BKVector> Points(const BKNodes& nodes)
{
    const BKVectorArray& a = *nodes.GetCoordinates();
    return std::vector<BKVector>(a.GetData(), a.GetData() + a.GetCount());
}

// Each polygon is copied with its own size, so quads and triangles can stand side by side.
// Comparing two results is strict about polygon order, starting corner and winding.
std::vector<Polygon> Polygons(const BKIFS& ifs)
{
    std::vector<Polygon> out;
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
    {
        const int* p = ifs.GetPolygonNodes(i);
        out.emplace_back(p, p + ifs.GetPolygonSize(i));
    }
    return out;
}

// Half the cross-product sum around the polygon: its normal scaled by its area, pointing to
// the side from which the corners run counter-clockwise.
BKVector AreaNormal(const Polygon& polygon, const std::vector<BKVector>& points)
{
    // For the triangle (0,0,0), (1,0,0), (0,1,0) only the z sum is non-zero: it reaches 1, and
    // halving gives the area 0.5 along +z. The opposite corner order gives -0.5. A two-node line
    // sums to zero.
    double x = 0, y = 0, z = 0;
    for (size_t k = 0; k < polygon.size(); ++k)
    {
        const BKVector& a = points[polygon[k]];
        // The modulo joins the last corner to the first. Without that closing edge the sum would
        // depend on where the origin lies.
        const BKVector& b = points[polygon[(k + 1) % polygon.size()]];
        x += double(a.y) * b.z - double(a.z) * b.y;
        y += double(a.z) * b.x - double(a.x) * b.z;
        z += double(a.x) * b.y - double(a.y) * b.x;
    }
    return BKVector(float(x / 2), float(y / 2), float(z / 2));
}

BKVector Centroid(const Polygon& polygon, const std::vector<BKVector>& points)
{
    // The sum relies on a default vector being zero, as do the closed-surface checks that compare
    // against BKVector(). The polygon must not be empty, since its size is the divisor.
    BKVector c;
    for (int i : polygon)
        c += points[i];
    return c / float(polygon.size());
}

struct SurfaceCheck
{
    BKVector areaSum; // zero for a closed surface
    double volume;    // divergence theorem: positive when the faces look outwards
    int facesOutward; // faces whose normal points away from the solid's centre
    int facesInward;
};

// For convex solids: every face of an outward mesh looks away from the centre.
SurfaceCheck CheckSurface(const BKIFS& ifs, const BKNodes& nodes, const BKVector& centre)
{
    const std::vector<BKVector> points = Points(nodes);
    SurfaceCheck check{BKVector(), 0.0, 0, 0};
    for (const Polygon& polygon : Polygons(ifs))
    {
        const BKVector n = AreaNormal(polygon, points);
        const BKVector c = Centroid(polygon, points);
        check.areaSum += n;
        // This is the signed volume of the pyramid from the origin to the face. Any point in the
        // face's plane would serve as well as the centroid. For the cylinder of height 3 with end
        // area A, the bottom adds 0, the top A and the sides 2A, so the total is 3A. The total is
        // independent of the origin only when the surface is closed.
        check.volume += c.Dot(n) / 3.0;
        // A face with no area, or one whose plane passes through the centre, gives 0 and is
        // counted on neither side. Expecting the outward count to equal the polygon count
        // therefore rules out degenerate faces too.
        const float side = (c - centre).Dot(n);
        if (side > 0)
            ++check.facesOutward;
        else if (side < 0)
            ++check.facesInward;
    }
    return check;
}

// Area of the regular n-gon of circumradius r.
double PolygonArea(int n, double r)
{
    // The polygon is n triangles from the centre, each r * r * sin(2 pi / n) / 2; four segments at
    // radius 1 give 2. Comparing with the polygon rather than the circle keeps the volume checks
    // exact for any segment count.
    return n / 2.0 * r * r * std::sin(2 * M_PI / n);
}

void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(Tessellation, RingStartsAtPlusYAndRunsCounterClockwise)
{
    BKNodes nodes;
    BKIFS ifs;
    ASSERT_TRUE(BKTessellateRing(BKVector(0, 0, 0), 1.0f, 4, &ifs, nodes));
    const std::vector<BKVector> points = Points(nodes);
    ASSERT_EQ(4u, points.size());
    ExpectNear(BKVector(0, 1, 0), points[0]);
    ExpectNear(BKVector(-1, 0, 0), points[1]);
    ExpectNear(BKVector(0, -1, 0), points[2]);
    ExpectNear(BKVector(1, 0, 0), points[3]);
    // The ring is made of two-node lines, and the last one returns to node 0 instead of to a
    // duplicated end node.
    EXPECT_EQ((std::vector<Polygon>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}), Polygons(ifs));
    EXPECT_EQ(2, ifs.GetFixedPolygonSize());

    // Without a face set only the points, about the centre.
    ASSERT_TRUE(BKTessellateRing(BKVector(1, 2, 3), 2.0f, 2, nullptr, nodes));
    // The nodes held four points from the first call, so a count of 2 also shows that the second
    // call replaced them instead of appending.
    ASSERT_EQ(2, nodes.GetNumNodes());
    ExpectNear(BKVector(1, 4, 3), Points(nodes)[0]);
    ExpectNear(BKVector(1, 0, 3), Points(nodes)[1]);
}

TEST(Tessellation, CircleFanFacesUpOrDown)
{
    struct Case
    {
        bool faceDown;
        // Node 0 is the centre and 1 to 3 are the rim. Facing down keeps the nodes and walks the
        // rim backwards, from 1 to 3 to 2.
        std::vector<Polygon> triangles;
        float normalZ;
    };
    const Case cases[] = {
        {false, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}}, 1.0f},
        {true, {{0, 1, 3}, {0, 3, 2}, {0, 2, 1}}, -1.0f},
    };
    for (const Case& c : cases)
    {
        BKNodes nodes;
        BKIFS ifs;
        ASSERT_TRUE(BKTessellateCircle(2.0f, 3, c.faceDown, &ifs, nodes));
        const std::vector<BKVector> points = Points(nodes);
        ASSERT_EQ(4u, points.size());
        ExpectNear(BKVector(0, 0, 0), points[0]);
        ExpectNear(BKVector(0, 2, 0), points[1]);
        EXPECT_EQ(c.triangles, Polygons(ifs)) << c.faceDown;
        EXPECT_EQ(3, ifs.GetFixedPolygonSize());
        for (const Polygon& t : Polygons(ifs))
        {
            EXPECT_GT(AreaNormal(t, points).z * c.normalZ, 0.0f) << c.faceDown;
        }
    }
}

TEST(Tessellation, CappedCylinderIsClosedAndLooksOutwards)
{
    BKNodes nodes;
    BKIFS ifs;
    ASSERT_TRUE(BKTessellateCylinderZ(1.0f, 1.0f, 3.0f, 20, true, true, true, ifs, nodes, 1));
    // The side has two rings of 20, and each cap has its own rim of 20 plus a centre: 40 + 2 * 21
    // = 82. The caps share no nodes with the side.
    EXPECT_EQ(82, nodes.GetNumNodes());
    // 20 side quads and two fans of 20 triangles make 60.
    ASSERT_EQ(60, ifs.GetNumPolygons());
    int quads = 0;
    for (const Polygon& p : Polygons(ifs))
        quads += p.size() == 4;
    EXPECT_EQ(20, quads);

    const SurfaceCheck check = CheckSurface(ifs, nodes, BKVector(0, 0, 1.5f));
    ExpectNear(BKVector(), check.areaSum, 1e-4f);
    EXPECT_EQ(60, check.facesOutward);
    EXPECT_NEAR(PolygonArea(20, 1.0) * 3.0, check.volume, 1e-4);
}

TEST(Tessellation, FrustumSectionsAndInwardWinding)
{
    const int n = 8, s = 3;
    for (const bool outward : {true, false})
    {
        BKNodes nodes;
        BKIFS ifs;
        ASSERT_TRUE(BKTessellateFrustumTo(1.0f, 2.5f, BKVector(0, 0, 6), n, outward, true, true,
                                          ifs, nodes, s));
        // With n = 8 and s = 3 there are four rings of 8 and two caps of 9, which is 50 nodes. The
        // polygons are 24 quads and 16 triangles, the 40 expected of the facing counts below. The
        // rings come first, so m * n + j finds a side node whether or not there are caps.
        EXPECT_EQ((s + 1) * n + 2 * (n + 1), nodes.GetNumNodes());
        EXPECT_EQ(n * s + 2 * n, ifs.GetNumPolygons());
        // Ring m lies at z = 2 m with the radius 1 + 0.5 m; point j of a ring at angle j a.
        const std::vector<BKVector> points = Points(nodes);
        for (int m = 0; m <= s; ++m)
        {
            const float r = 1.0f + 0.5f * m;
            for (int j = 0; j < n; ++j)
            {
                const float t = float(j) * 2.0f * 3.1415927f / n;
                ExpectNear(BKVector(-std::sin(t) * r, std::cos(t) * r, 2.0f * m),
                           points[m * n + j]);
            }
        }
        const SurfaceCheck check = CheckSurface(ifs, nodes, BKVector(0, 0, 3));
        ExpectNear(BKVector(), check.areaSum, 1e-4f);
        const double a0 = PolygonArea(n, 1.0), a1 = PolygonArea(n, 2.5);
        // The end faces are similar polygons, so the frustum formula h / 3 * (a0 + a1 + sqrt(a0 *
        // a1)) holds exactly. Here a0 is about 2.83 and a1 about 17.68, giving roughly 55.15.
        // Inward winding changes only the sign.
        const double volume = 6.0 / 3.0 * (a0 + a1 + std::sqrt(a0 * a1));
        EXPECT_NEAR(outward ? volume : -volume, check.volume, 1e-3) << outward;
        EXPECT_EQ(outward ? 40 : 0, check.facesOutward);
        EXPECT_EQ(outward ? 0 : 40, check.facesInward);
    }
}

TEST(Tessellation, ConeApexSharingAndCap)
{
    const int n = 12;
    struct Case
    {
        // A shared apex needs 12 + 1 = 13 nodes, while one apex per side triangle needs 24. The
        // cap adds its own rim and centre, 13 more nodes, and 12 triangles.
        bool shared, cap;
        int nodes, polygons;
    };
    const Case cases[] = {
        {true, false, n + 1, n},
        {false, false, 2 * n, n},
        {true, true, 2 * n + 2, 2 * n},
        {false, true, 3 * n + 1, 2 * n},
    };
    for (const Case& c : cases)
    {
        BKNodes nodes;
        BKIFS ifs;
        ASSERT_TRUE(BKTessellateCone(2.0f, 5.0f, n, true, c.cap, c.shared, ifs, nodes));
        EXPECT_EQ(c.nodes, nodes.GetNumNodes());
        EXPECT_EQ(c.polygons, ifs.GetNumPolygons());
        const std::vector<BKVector> points = Points(nodes);
        ExpectNear(BKVector(0, 2, 0), points[0]);
        ExpectNear(BKVector(0, 0, 5), points[n]);
        // Side triangle i runs i, i + 1, apex; its own apex node without sharing.
        EXPECT_EQ((Polygon{n - 1, 0, c.shared ? n : 2 * n - 1}), Polygons(ifs)[n - 1]);
        // A quarter of the height, 5 / 4, is the centroid of the solid cone and so lies strictly
        // inside. The facing test works without a cap, but area sum and volume need the closed
        // surface and are checked only with one.
        const SurfaceCheck check = CheckSurface(ifs, nodes, BKVector(0, 0, 1.25f));
        EXPECT_EQ(c.polygons, check.facesOutward);
        if (c.cap)
        {
            ExpectNear(BKVector(), check.areaSum, 1e-4f);
            EXPECT_NEAR(PolygonArea(n, 2.0) * 5.0 / 3.0, check.volume, 1e-4);
        }
    }
}

TEST(Tessellation, InwardConeWithCapIsClosedInwards)
{
    BKNodes nodes;
    BKIFS ifs;
    ASSERT_TRUE(BKTessellateCone(1.0f, 2.0f, 10, false, true, true, ifs, nodes));
    const SurfaceCheck check = CheckSurface(ifs, nodes, BKVector(0, 0, 0.5f));
    ExpectNear(BKVector(), check.areaSum, 1e-4f);
    // Ten side triangles and ten cap triangles: asking for inward winding must turn the cap along
    // with the side, or the area sum would not vanish.
    EXPECT_EQ(20, check.facesInward);
    EXPECT_NEAR(-PolygonArea(10, 1.0) * 2.0 / 3.0, check.volume, 1e-4);
}

TEST(Tessellation, RotationFromZCarriesZOntoTheDirection)
{
    // The directions are deliberately not unit length. They include both poles and one vector just
    // off -z, where the rotation axis is poorly defined.
    const BKVector directions[] = {
        BKVector(1, 0, 0),   BKVector(0, 1, 0),      BKVector(0, -1, 0),
        BKVector(-1, -1, 0), BKVector(1, 2, 3),      BKVector(-3, 1, -0.5f),
        BKVector(0, 0, -2),  BKVector(1e-4f, 0, -1), BKVector(0, 0, 4),
    };
    for (const BKVector& d : directions)
    {
        BKMatrix4 m;
        BKRotationFromZ(d, m);
        BKVector unit = d;
        unit.Normalize();
        BKVector z = BK_UNIT_Z;
        z.TransformPoint(m);
        // Within 1.5e-3 of +z or -z the angle counts as 0 or 180 degrees.
        ExpectNear(unit, z, 1.5e-3f);
        // A determinant of +1 excludes a mirroring matrix, which could still carry z correctly but
        // would turn face winding inside out.
        EXPECT_NEAR(1.0, m.GetDeterminant(), 1e-5);
        BKVector x = BK_UNIT_X, y = BK_UNIT_Y;
        x.TransformPoint(m);
        y.TransformPoint(m);
        EXPECT_NEAR(0.0f, x.Dot(y), 1e-5f);
        EXPECT_NEAR(1.0f, x.GetLength(), 1e-5f);
    }
    // Straight down: the half turn about +x.
    BKMatrix4 down;
    // Any half turn about an axis in the xy plane carries +z to -z, so the images of x and y are
    // needed to pin down which one is used.
    BKRotationFromZ(BKVector(0, 0, -1), down);
    BKVector x = BK_UNIT_X, y = BK_UNIT_Y;
    x.TransformPoint(down);
    y.TransformPoint(down);
    ExpectNear(BK_UNIT_X, x);
    ExpectNear(BK_UNIT_NEG_Y, y);
    BKMatrix4 none;
    // A zero vector has no direction to turn to, and the expected result is no rotation.
    BKRotationFromZ(BKVector(0, 0, 0), none);
    EXPECT_TRUE(none.IsIdentity());
    BKRotationFromZ(BKVector(0, 0, 3), none);
    EXPECT_TRUE(none.IsIdentity());
}

TEST(Tessellation, PiecesBetweenTwoPoints)
{
    // Along +z the nodes are those along z moved to the start.
    BKNodes along, moved;
    BKIFS ifsAlong, ifsMoved;
    // The length 2 matches the distance from z = 3 to z = 5 in the call below, so the two pieces
    // can differ only by the translation.
    ASSERT_TRUE(BKTessellateCylinderZ(0.5f, 0.5f, 2.0f, 6, true, true, true, ifsAlong, along, 1));
    ASSERT_TRUE(BKTessellateCylinderBetween(BKVector(1, 2, 3), BKVector(1, 2, 5), 0.5f, 0.5f, 6,
                                            true, true, true, ifsMoved, moved, 1));
    ASSERT_EQ(along.GetNumNodes(), moved.GetNumNodes());
    for (int i = 0; i < along.GetNumNodes(); ++i)
        ExpectNear(Points(along)[i] + BKVector(1, 2, 3), Points(moved)[i]);
    EXPECT_EQ(Polygons(ifsAlong), Polygons(ifsMoved));

    // Slanted: the first ring around the start, the last around the end, both at the
    // radius and perpendicular to the axis; still closed and outward.
    const BKVector start(1, -2, 0.5f), end(-2, 3, 4);
    const BKVector axis = end - start;
    BKNodes nodes;
    BKIFS ifs;
    // Two sections give three rings of 16 nodes, starting at 0, 16 and 32. That is why the far
    // ring is read from 32 + j.
    ASSERT_TRUE(
        BKTessellateCylinderBetween(start, end, 0.5f, 1.5f, 16, true, true, true, ifs, nodes, 2));
    const std::vector<BKVector> points = Points(nodes);
    for (int j = 0; j < 16; ++j)
    {
        EXPECT_NEAR(0.5f, points[j].GetDistance(start), 1e-4f);
        // The axis is not normalized and is about 6.8 long, so the tolerance on the actual offset
        // along it is tighter than 1e-4.
        EXPECT_NEAR(0.0f, (points[j] - start).Dot(axis), 1e-4f);
        EXPECT_NEAR(1.5f, points[32 + j].GetDistance(end), 1e-4f);
    }
    const SurfaceCheck check = CheckSurface(ifs, nodes, (start + end) * 0.5f);
    ExpectNear(BKVector(), check.areaSum, 1e-3f);
    EXPECT_EQ(ifs.GetNumPolygons(), check.facesOutward);

    BKNodes coneNodes;
    BKIFS coneIfs;
    ASSERT_TRUE(BKTessellateConeBetween(start, end, 1.0f, 9, true, true, true, coneIfs, coneNodes));
    // Nine segments fill nodes 0 to 8, so the shared apex is node 9 and must land on the end
    // point.
    ExpectNear(end, Points(coneNodes)[9], 1e-5f);
    const SurfaceCheck cone = CheckSurface(coneIfs, coneNodes, start + axis * 0.25f);
    EXPECT_EQ(coneIfs.GetNumPolygons(), cone.facesOutward);
}

TEST(Tessellation, RefusesMissingSegmentsOrSections)
{
    BKNodes nodes;
    BKIFS ifs;
    EXPECT_FALSE(BKTessellateRing(BKVector(), 1.0f, 0, &ifs, nodes));
    EXPECT_FALSE(BKTessellateCircle(1.0f, -3, false, &ifs, nodes));
    EXPECT_FALSE(BKTessellateCylinderZ(1.0f, 1.0f, 1.0f, 0, true, true, true, ifs, nodes, 1));
    EXPECT_FALSE(BKTessellateCylinderZ(1.0f, 1.0f, 1.0f, 8, true, true, true, ifs, nodes, 0));
    EXPECT_FALSE(BKTessellateCone(1.0f, 1.0f, 0, true, true, true, ifs, nodes));
    // The nodes are shared by all the refused calls, so this one check shows that none of them
    // left points behind.
    EXPECT_EQ(0, nodes.GetNumNodes());
}
} // namespace
