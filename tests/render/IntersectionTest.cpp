// The picking geometry against hand-computed cases and independent oracles: a winding-number
// count for point-in-polygon, barycentric coordinates for ray-triangle hits, distances for
// spheres and perpendicularity for closest points.
#include "BKOIntersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(IntersectionTest, LinePlaneHitsAndParallelLines)
{
    struct Case
    {
        BKVector n, q, p, d;
        bool hit;
        BKVector point;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 2}, {1, 1, 0}, {0, 0, 1}, true, {1, 1, 2}, 2.0f},
        {{0, 0, 1}, {0, 0, 2}, {1, 1, 0}, {0, 0, 4}, true, {1, 1, 2}, 0.5f}, // t in units of d
        {{0, 0, 1}, {0, 0, 2}, {1, 1, 5}, {0, 0, 1}, true, {1, 1, 2}, -3.0f},
        {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, true, {1, 0, 0}, 1.0f},
        {{0, 0, 1}, {0, 0, 2}, {1, 1, 0}, {1, 0, 0}, false, {}, 0.0f},
        {{0, 0, 1}, {0, 0, 2}, {1, 1, 0}, {0, 0, 0}, false, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        BKVector point(7, 7, 7);
        float t = 7.0f;
        EXPECT_EQ(c.hit, BKIntersectLinePlane(c.n, c.q, c.p, c.d, &point, &t));
        if (c.hit)
        {
            ExpectNear(c.point, point, 1e-6f);
            EXPECT_NEAR(c.t, t, 1e-6f);
        }
        else
        {
            EXPECT_EQ(BKVector(7, 7, 7), point);
            EXPECT_EQ(7.0f, t);
        }
        EXPECT_EQ(c.hit, BKIntersectLinePlane(c.n, c.q, c.p, c.d, nullptr, nullptr));
    }
}

// Winding number of a closed 2D polygon around (px, py); nonzero means inside.
int WindingNumber(const std::vector<std::pair<float, float>>& poly, float px, float py)
{
    int wn = 0;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        auto [x0, y0] = poly[i];
        auto [x1, y1] = poly[(i + 1) % poly.size()];
        double side = double(x1 - x0) * (py - y0) - double(px - x0) * (y1 - y0);
        if (y0 <= py && y1 > py && side > 0)
            ++wn;
        else if (y0 > py && y1 <= py && side < 0)
            --wn;
    }
    return wn;
}

// A convex square and a non-convex polygon laid into several planes (both windings), sampled
// on a grid whose points never lie on an edge.
TEST(IntersectionTest, PointInPolygonMatchesWindingNumberInEveryPlane)
{
    const std::vector<std::vector<std::pair<float, float>>> polygons = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
        {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}},         // a notch from above
        {{0, 0}, {5, 0}, {5, 1}, {1, 1}, {1, 5}, {0, 5}}, // an L
    };
    struct Frame
    {
        BKVector origin, u, v;
    };
    const Frame frames[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},       // xy plane
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},       // xy plane, opposite winding
        {{1, 2, 3}, {0, 1, 0}, {0, 0, 1}},       // yz plane
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},       // zx plane
        {{0, 0, 0}, {1, 0, 0.3f}, {0, 1, 0.2f}}, // tilted
        {{0, 0, 0}, {0.6f, 0, 0.8f}, {0, 1, 0}}, // steep tilt
    };
    for (const auto& poly : polygons)
    {
        for (const Frame& f : frames)
        {
            std::vector<BKVector> points;
            std::vector<int> indices;
            for (auto [a, b] : poly)
            {
                indices.push_back(static_cast<int>(points.size()));
                points.push_back(f.origin + f.u * a + f.v * b);
            }
            BKVector n = f.u.Cross(f.v);
            for (float a = -0.73f; a < 7.0f; a += 0.5f)
                for (float b = -0.61f; b < 7.0f; b += 0.5f)
                {
                    BKVector x = f.origin + f.u * a + f.v * b;
                    bool expected = WindingNumber(poly, a, b) != 0;
                    EXPECT_EQ(expected, BKIsPointInPolygon(n, points.data(), indices.data(),
                                                           static_cast<int>(indices.size()), x))
                        << "at (" << a << ", " << b << ") frame normal " << n.x << "," << n.y << ","
                        << n.z;
                }
        }
    }
    BKVector p(0, 0, 0);
    int index = 0;
    EXPECT_FALSE(BKIsPointInPolygon(BKVector(0, 0, 1), &p, &index, 0, p));
}

TEST(IntersectionTest, PointOnSegment)
{
    struct Case
    {
        BKVector a, b, x;
        bool on;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}, true},
        {{0, 0, 0}, {2, 2, 2}, {0, 0, 0}, true},
        {{0, 0, 0}, {2, 2, 2}, {2, 2, 2}, true},
        {{0, 0, 0}, {2, 2, 2}, {3, 3, 3}, false},    // on the line beyond b
        {{0, 0, 0}, {2, 2, 2}, {-1, -1, -1}, false}, // behind a
        {{0, 0, 0}, {2, 2, 2}, {1, 1, 1.1f}, false}, // off the line
        {{0, 0, 5}, {0, 0, 9}, {0, 0, 6}, true},     // only z varies
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false},    // zero-length segment
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.on, BKIsPointOnSegment(c.a, c.b, c.x)) << c.x.x << "," << c.x.y << "," << c.x.z;
}

// Hits agree with barycentric coordinates of the plane point, misses with a negative one or
// a point behind the origin.
TEST(IntersectionTest, RayTriangleAgreesWithBarycentricOracle)
{
    const BKVector points[] = {{0, 0, 0}, {3, 0, 1}, {0, 2, -1}};
    const int tri[3] = {0, 1, 2};
    BKVector n = (points[1] - points[0]).Cross(points[2] - points[0]);
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> uni(-0.5f, 1.5f);
    const BKVector origin(0.4f, 0.3f, 6.0f);
    for (int k = 0; k < 400; ++k)
    {
        float u = uni(rng), v = uni(rng);
        BKVector target = points[0] + (points[1] - points[0]) * u + (points[2] - points[0]) * v;
        bool inside = u > 0.01f && v > 0.01f && u + v < 0.99f;
        bool outside = u < -0.01f || v < -0.01f || u + v > 1.01f;
        if (!inside && !outside)
            continue;
        float scale = (k % 2) ? 1.0f : 0.25f;
        BKVector d = (target - origin) * scale;
        BKVector hit;
        float t = -1.0f;
        bool result = BKIntersectRayTriangle(points, tri, n, origin, d, hit, t);
        EXPECT_EQ(inside, result) << u << " " << v;
        if (inside && result)
        {
            ExpectNear(target, hit, 1e-4f);
            EXPECT_NEAR(1.0f / scale, t, 1e-4f);
        }
        // The same line pointing away never hits.
        EXPECT_FALSE(BKIntersectRayTriangle(points, tri, n, origin, -d, hit, t));
    }
}

TEST(IntersectionTest, RaySphere)
{
    struct Case
    {
        BKVector c;
        float r;
        BKVector o, d;
        float g;
        bool hit;
        BKVector point;
        float t;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, {0, 0, 5}, {0, 0, -1}, 0, true, {0, 0, 1}, 4},
        {{0, 0, 0}, 1, {0, 0, 5}, {0, 0, -2}, 0, true, {0, 0, 1}, 2},
        {{0, 0, 0}, 1, {0, 0, 0}, {1, 0, 0}, 0, true, {-1, 0, 0}, -1}, // origin inside
        {{0, 0, 0}, 1, {0, 1.5f, 5}, {0, 0, -1}, 0, false, {}, 0},
        // The radius grows by |c - o| g = sqrt(27.25) * 0.2 to 2.0440307, so the offset ray
        // hits.
        {{0, 0, 0}, 1, {0, 1.5f, 5}, {0, 0, -1}, 0.2f, true, {0, 1.5f, 1.3885465f}, 3.6114535f},
        {{2, 0, 0}, 1, {2, 0.6f, 10}, {0, 0, -1}, 0, true, {2, 0.6f, 0.8f}, 9.2f},
    };
    for (const Case& c : cases)
    {
        BKVector point(9, 9, 9);
        float t = 99.0f;
        EXPECT_EQ(c.hit, BKIntersectRaySphere(c.c, c.r, c.o, c.d, c.g, &point, &t));
        EXPECT_EQ(c.hit, BKIntersectRaySphere(c.c, c.r, c.o, c.d, c.g, nullptr, nullptr));
        if (c.hit)
        {
            ExpectNear(c.point, point, 1e-5f);
            EXPECT_NEAR(c.t, t, 1e-5f);
        }
    }
}

// Closest points are joined by a segment perpendicular to both lines.
TEST(IntersectionTest, ClosestPointsOfLinesArePerpendicular)
{
    struct Case
    {
        BKVector p0, p1, o, d;
        bool ok;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {0, 1, 0}, true},
        {{1, 2, 3}, {4, -1, 2}, {0, 0, 0}, {0.3f, 0.5f, -2}, true},
        {{-1, 0, 0}, {1, 1, 1}, {5, 5, 5}, {1, -1, 0.5f}, true},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {-4, 0, 0}, false}, // parallel
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false},  // zero segment
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false},  // zero direction
    };
    for (const Case& c : cases)
    {
        BKVector onSegment, onRay;
        float s = 0.0f, t = 0.0f;
        ASSERT_EQ(c.ok, BKClosestPointsOfLines(c.p0, c.p1, c.o, c.d, onSegment, onRay, &s, &t));
        if (!c.ok)
            continue;
        BKVector e = c.p1 - c.p0;
        BKVector gap = onSegment - onRay;
        EXPECT_NEAR(0.0f, gap.Dot(e) / e.GetLength(), 1e-4f);
        EXPECT_NEAR(0.0f, gap.Dot(c.d) / c.d.GetLength(), 1e-4f);
        ExpectNear(c.p0 + e * s, onSegment, 1e-5f);
        ExpectNear(c.o + c.d * t, onRay, 1e-5f);
    }
    BKVector a, b;
    EXPECT_TRUE(BKClosestPointsOfLines(BKVector(0, 0, 0), BKVector(2, 0, 0), BKVector(1, -1, 1),
                                       BKVector(0, 2, 0), a, b, nullptr, nullptr));
    ExpectNear(BKVector(1, 0, 0), a, 1e-6f);
    ExpectNear(BKVector(1, 0, 1), b, 1e-6f);
}

TEST(IntersectionTest, RayCylinder)
{
    struct Case
    {
        BKVector p0, p1;
        float r;
        BKVector o, d;
        float g;
        bool hit;
        float t;
    };
    // Segment along x from 0 to 2, ray straight down from z = 5 at x = 1 and offset in y.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, 0.5f, {1, 0.2f, 5}, {0, 0, -1}, 0, true, 4.5f},
        {{0, 0, 0}, {2, 0, 0}, 0.5f, {1, 0.2f, 5}, {0, 0, -2}, 0, true, 2.25f},
        {{0, 0, 0}, {2, 0, 0}, 0.1f, {1, 0.2f, 5}, {0, 0, -1}, 0, false, 0},
        // The radius grows by |d| t g = 5 * 0.05.
        {{0, 0, 0}, {2, 0, 0}, 0.1f, {1, 0.2f, 5}, {0, 0, -1}, 0.05f, true, 4.65f},
        {{0, 0, 0}, {2, 0, 0}, 0.5f, {3, 0, 5}, {0, 0, -1}, 0, false, 0}, // beyond p1
        {{0, 0, 0}, {2, 0, 0}, 0.5f, {1, 0, 5}, {1, 0, 0}, 0, false, 0},  // parallel
    };
    for (const Case& c : cases)
    {
        BKVector point;
        float t = 0.0f;
        EXPECT_EQ(c.hit, BKIntersectRayCylinder(c.p0, c.p1, c.r, c.o, c.d, c.g, &point, t));
        if (c.hit)
        {
            EXPECT_NEAR(c.t, t, 1e-5f);
            ExpectNear(BKVector(c.o.x, 0, 0), point, 1e-5f);
        }
    }
}

TEST(IntersectionTest, CentroidThroughOptionalRemap)
{
    const BKVector points[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 6}, {100, 100, 100}};
    const int list[] = {0, 1, 2, 3};
    BKVector centre;
    BKComputePolygonCentroid(list, 4, points, centre, nullptr);
    ExpectNear(BKVector(2, 1, 1.5f), centre, 1e-6f);
    const int remap[] = {4, 1, 2, 3};
    BKComputePolygonCentroid(list, 2, points, centre, remap);
    ExpectNear(BKVector(52, 50, 50), centre, 1e-5f);
}

TEST(IntersectionTest, PolygonNormal)
{
    // An 8-node face: corners 0, 2, 4, 6 in the xy plane, mid-side nodes pulled far off it,
    // so any use of them would tilt the normal.
    const BKVector quad8[] = {{0, 0, 0}, {1, 0, 9}, {2, 0, 0}, {2, 1, -9},
                              {2, 2, 0}, {1, 2, 9}, {0, 2, 0}, {0, 1, 9}};
    // A quadrilateral whose larger fan triangle tilts the normal to (0, -1, 1)/sqrt 2.
    const BKVector skew[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {0, 0.1f, 0}};
    const BKVector line[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    const int reversed[] = {6, 4, 2, 0};
    struct Case
    {
        const BKVector* points;
        const int* indices;
        int count;
        BKVector normal;
    };
    const float r = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {quad8, nullptr, 8, {0, 0, 1}}, {quad8, reversed, 4, {0, 0, -1}},
        {skew, nullptr, 4, {0, -r, r}}, {line, nullptr, 4, {0, 0, 1}}, // degenerate
        {quad8, nullptr, 2, {0, 0, 1}},                                // too few nodes
    };
    for (const Case& c : cases)
    {
        BKVector n(5, 5, 5);
        BKComputePolygonNormal(c.indices, c.count, c.points, n);
        ExpectNear(c.normal, n, 1e-6f);
    }
}

TEST(IntersectionTest, TriangleNormal)
{
    BKVector n;
    EXPECT_TRUE(
        BKTriangleNormal(BKVector(0, 0, 0), BKVector(2, 0, 0), BKVector(0, 3, 0), n, false));
    ExpectNear(BKVector(0, 0, 6), n, 0);
    EXPECT_TRUE(BKTriangleNormal(BKVector(0, 0, 0), BKVector(0, 3, 0), BKVector(2, 0, 0), n, true));
    ExpectNear(BKVector(0, 0, -1), n, 1e-6f);
    n.Set(1, 1, 1);
    EXPECT_FALSE(
        BKTriangleNormal(BKVector(0, 0, 0), BKVector(1, 1, 1), BKVector(2, 2, 2), n, true));
    ExpectNear(BKVector(0, 0, 1), n, 0);

    const BKVector points[] = {{5, 5, 5}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    BKTriangleIndices triangle{{1, 2, 3}};
    EXPECT_TRUE(triangle.ComputeNormal(points, n, true));
    ExpectNear(BKVector(0, 1, 0), n, 1e-6f);
}

TEST(IntersectionTest, NearestNodeAndEdge)
{
    const BKVector points[] = {{9, 9, 9}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const int triangle[] = {1, 2, 3};
    EXPECT_EQ(2, BKFindNearestNode(triangle, 3, points, BKVector(3, 1, 0)));
    EXPECT_EQ(-1, BKFindNearestNode(triangle, 0, points, BKVector(3, 1, 0)));
    const int twice[] = {2, 1, 2};
    EXPECT_EQ(2, BKFindNearestNode(twice, 3, points, BKVector(2, 0, 0))); // first on ties

    struct Case
    {
        BKVector x;
        int edge;
    };
    // Edges: 0 (0,0)-(4,0), 1 (4,0)-(0,4), 2 (0,4)-(0,0), measured to the infinite lines.
    const Case cases[] = {
        {{1, 0.2f, 0}, 0},   {{2.1f, 2.1f, 0}, 1},
        {{0.2f, 1, 0}, 2},   {{1, 1, 0}, 2}, // equally near edges 0 and 2: the closing edge wins
        {{-0.5f, 10, 0}, 2},                 // beyond the segment, still nearest its line
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.edge, BKFindNearestEdge(triangle, 3, points, c.x)) << c.x.x << "," << c.x.y;
}

TEST(IntersectionTest, RemoveRepeatedIndices)
{
    struct Case
    {
        std::vector<int> in;
        bool closed;
        std::vector<int> out;
    };
    const Case cases[] = {
        {{1, 1, 2, 3, 3, 1}, true, {1, 2, 3}},
        {{1, 1, 2, 3, 3, 1}, false, {1, 1, 2, 3, 3, 1}},
        {{4, 4, 4}, true, {}},
        {{4, 4, 4}, false, {}},
        {{7}, true, {}},
        {{5, 6, 6, 7}, true, {5, 6, 7}},
        {{5, 5, 6, 5, 5}, true, {5, 6}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> out(c.in.size(), -99);
        int n = BKRemoveRepeatedIndices(c.in.data(), static_cast<int>(c.in.size()), c.closed,
                                        out.data());
        ASSERT_EQ(static_cast<int>(c.out.size()), n);
        out.resize(static_cast<size_t>(n));
        EXPECT_EQ(c.out, out);
    }
}

TEST(IntersectionTest, RayPolygonFanAndIndexedPolygon)
{
    // A pentagon in the plane z = 1; the indexed form reaches it through a shifted list.
    const BKVector pentagon[] = {{0, 0, 1}, {4, 0, 1}, {5, 3, 1}, {2, 5, 1}, {-1, 3, 1}};
    const BKVector padded[] = {{9, 9, 9}, {-1, 3, 1}, {2, 5, 1}, {5, 3, 1}, {4, 0, 1}, {0, 0, 1}};
    const int list[] = {5, 4, 3, 2, 1};
    struct Case
    {
        BKVector o, d;
        bool hit;
    };
    const Case cases[] = {
        {{1, 0.5f, 5}, {0, 0, -1}, true}, // first fan triangle
        {{0, 2.5f, 5}, {0, 0, -2}, true}, // last fan triangle
        {{3, 4, 5}, {0, 0, -1}, true},    // middle
        {{6, 1, 5}, {0, 0, -1}, false},   // outside
        {{1, 1, 5}, {0, 0, 1}, false},    // pointing away
        {{1, 1, 0}, {0, 0, 1}, true},     // from below
    };
    for (const Case& c : cases)
    {
        BKVector point;
        float t = 0.0f;
        EXPECT_EQ(c.hit, BKIntersectRayPolygonFan(pentagon, 5, c.o, c.d, point, t));
        if (c.hit)
        {
            ExpectNear(BKVector(c.o.x, c.o.y, 1), point, 1e-5f);
            EXPECT_NEAR((1.0f - c.o.z) / c.d.z, t, 1e-5f);
        }
        EXPECT_EQ(c.hit, BKIntersectRayIndexedPolygon(padded, list, 5, c.o, c.d, point, t));
    }
    BKVector point;
    float t;
    EXPECT_FALSE(
        BKIntersectRayPolygonFan(pentagon, 2, BKVector(1, 0.2f, 5), BKVector(0, 0, -1), point, t));
}

// Two fan triangles at different depths under one ray: the first in fan order wins even
// though the second is nearer the origin.
TEST(IntersectionTest, PolygonFanTakesFirstTriangleNotNearest)
{
    const BKVector points[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 4, 2}, {4, 0, 2}};
    BKVector point;
    float t = 0.0f;
    ASSERT_TRUE(
        BKIntersectRayPolygonFan(points, 5, BKVector(1, 1, 5), BKVector(0, 0, -1), point, t));
    EXPECT_NEAR(5.0f, t, 1e-5f);
    ExpectNear(BKVector(1, 1, 0), point, 1e-5f);
}
} // namespace
