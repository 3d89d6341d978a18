// The immediate-mode shape helpers through GL feedback: the exact vertices of arrow heads,
// rectangles and plot markers, and for the solids their positions, outward normals, front
// faces and per-end colours (through a fake colour legend, as colours and as texture
// coordinates).
#include "BKOShapes.h"

#include "FakeColorLegend.h"
#include "GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Positions fed back to object coordinates, and normals, agree to about this.
void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance = 1e-4f)
{
    // The qualified name is needed: an unqualified call here would find this function itself and
    // recurse. The wrapper adds a default tolerance of 1e-4; the tests pass a wider one, 2e-3 or
    // 3e-3, for normals.
    kavtest::ExpectNear(expected, actual, tolerance);
}

using kavtest::FakeColorLegend;
using kavtest::FBPrimitive;
using kavtest::FBVertex;

constexpr float kPi = 3.1415927f;

// Both captures take the drawing as a callable, so a test can run the same lambda twice: Capture
// to read positions, colours or texture coordinates, and CaptureNormals to read v.Normal(). Keep
// that pairing when adding checks.
class ShapesGL : public kavtest::FeedbackGL
{
protected:
    static std::vector<FBPrimitive> Capture(const std::function<void()>& draw)
    {
        return kavtest::CaptureTurned(draw, false);
    }
    static std::vector<FBPrimitive> CaptureNormals(const std::function<void()>& draw)
    {
        return kavtest::CaptureTurned(draw, true);
    }
};

// Reduces primitives to their vertex positions, in drawing order. A primitive of the wrong kind is
// reported but its points are still returned, so the comparison that follows also runs. For an
// empty capture the result is empty and the kind plays no part.
std::vector<std::vector<BKVector>> Positions(const std::vector<FBPrimitive>& primitives,
                                             FBPrimitive::Kind kind)
{
    std::vector<std::vector<BKVector>> out;
    for (const FBPrimitive& p : primitives)
    {
        EXPECT_EQ(kind, p.kind);
        std::vector<BKVector> points;
        for (const FBVertex& v : p.v)
            points.push_back(v.p);
        out.push_back(points);
    }
    return out;
}

// Compares strictly in order: the same primitives, each with the same vertices in the same
// sequence, so a shape that starts at another corner fails. The size assertions keep the indexing
// in range; when one fires it leaves only this helper, and the calling test carries on.
void ExpectPrimitives(const std::vector<std::vector<BKVector>>& expected,
                      const std::vector<std::vector<BKVector>>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ(expected[i].size(), actual[i].size()) << i;
        for (size_t j = 0; j < expected[i].size(); ++j)
            ExpectNear(expected[i][j], actual[i][j]);
    }
}

TEST_F(ShapesGL, ArrowHeadStyles)
{
    // From (0, 0, 0) to (0, 0, 10), size 1: a head 2 long with its base at z = 8 and a half
    // width of 0.5; the side vectors are P = (0.5, 0, 0) and Q = (0, -0.5, 0).
    const BKVector end(0, 0, 10), base(0, 0, 8), base2(0, 0, 6);
    const BKVector P(0.5f, 0, 0), Q(0, -0.5f, 0);
    using Shape = std::vector<std::vector<BKVector>>;
    // Each head is two triangles in perpendicular planes through the axis, the one along Q first.
    // Towards has its tip at the end point; back swaps tip and base, so its tip is at z = 8 and
    // its wide side, for example (0, -0.5, 10), at the end.
    const Shape towards = {{end, base + Q, base - Q}, {end, base + P, base - P}};
    const Shape back = {{base, end + Q, end - Q}, {base, end + P, end - P}};
    // The double head repeats the triangles one head length further back: the second tip is the
    // first head's base at z = 8, and its own base is at z = 6.
    Shape twice = towards;
    twice.push_back({base, base2 + Q, base2 - Q});
    twice.push_back({base, base2 + P, base2 - P});
    struct Case
    {
        int style;
        FBPrimitive::Kind kind;
        Shape shape;
    };
    // Codes above 100 are not simply the low code plus 100: 101 to 103 draw like 1 to 3, but 4
    // draws outlines while 104 draws nothing, and 5 draws nothing while 105 draws a cross stroke
    // from (0, -1, 10) to (0, 1, 10). 999 draws like 1. For the empty shapes the kind is only a
    // filler.
    const Case cases[] = {
        {1, FBPrimitive::POLYGON, towards},
        {101, FBPrimitive::POLYGON, towards},
        {999, FBPrimitive::POLYGON, towards},
        {2, FBPrimitive::POLYGON, back},
        {102, FBPrimitive::POLYGON, back},
        {3, FBPrimitive::POLYGON, twice},
        {103, FBPrimitive::POLYGON, twice},
        {4,
         FBPrimitive::LINE,
         {{end, base + Q},
          {base + Q, base - Q},
          {base - Q, end},
          {end, base + P},
          {base + P, base - P},
          {base - P, end}}},
        {105, FBPrimitive::LINE, {{end + Q * 2, end - Q * 2}}},
        {0, FBPrimitive::LINE, {}},
        {104, FBPrimitive::LINE, {}},
        {5, FBPrimitive::LINE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        const auto primitives =
            Capture([&] { BKDrawArrowHead(BKVector(0, 0, 0), end, 1.0f, c.style); });
        ExpectPrimitives(c.shape, Positions(primitives, c.kind));
    }
    // The head grows with the segment; a segment below 1e-5 draws nothing.
    const auto big = Capture([] { BKDrawArrowHead(BKVector(0, 0, 0), BKVector(0, 0, 5), 2, 1); });
    // Half the segment length at twice the size gives the same head as before: 2 long, so its base
    // is at z = 5 - 2 = 3, with the same half width of 0.5. Vertex 1 is the base + Q corner. The
    // count is asserted first because big[0] is read next.
    ASSERT_EQ(2u, big.size());
    ExpectNear(BKVector(0, -0.5f, 3), big[0].v[1].p);
    // The two end points are different floats, about 1e-6 apart, so this exercises the length
    // threshold and not merely identical points.
    EXPECT_TRUE(Capture([] { BKDrawArrowHead(BKVector(1, 1, 1), BKVector(1, 1, 1.000001f), 1, 1); })
                    .empty());
}

TEST_F(ShapesGL, SegmentsAndRectangles)
{
    ExpectPrimitives(
        {{BKVector(1, 2, 3), BKVector(-4, 5, 6)}},
        Positions(Capture([] { BKDrawLineSegment(BKVector(1, 2, 3), BKVector(-4, 5, 6)); }),
                  FBPrimitive::LINE));
    const BKVector a(-2, -1, 0), b(2, -1, 0), c(2, 1, 0), d(-2, 1, 0);
    const auto filled = Capture([] { BKDrawRectangle(4, 2, true); });
    // A filled rectangle may come back as one polygon or as several, so the vertices are pooled
    // and each expected corner is looked up in any order. The outlines further down are compared
    // exactly instead.
    std::vector<BKVector> corners;
    for (const FBPrimitive& p : filled)
    {
        ASSERT_EQ(FBPrimitive::POLYGON, p.kind);
        for (const FBVertex& v : p.v)
            corners.push_back(v.p);
    }
    for (const BKVector& expected : {a, b, c, d})
    {
        bool found = false;
        for (const BKVector& v : corners)
            found |= v.GetDistance(expected) < 1e-4f;
        EXPECT_TRUE(found);
    }
    // A positive z means the vertices run counter-clockwise seen from +z, which agrees with the +z
    // normal checked next.
    EXPECT_GT(kavtest::WindingVector(filled[0]).z, 0.0f);
    const auto normals = CaptureNormals([] { BKDrawRectangle(4, 2, true); });
    ExpectNear(BK_UNIT_Z, normals[0].v[0].Normal(), 2e-3f);

    // The rectangle is centred on this point: corner a, (-2, -1, 0), moves to (1, 3, 5). The
    // outline starts there, runs counter-clockwise and closes with the edge from d back to a.
    const BKVector at(3, 4, 5);
    ExpectPrimitives(
        {{a + at, b + at}, {b + at, c + at}, {c + at, d + at}, {d + at, a + at}},
        Positions(Capture([&] { BKDrawRectangleAt(at, 4, 2, false); }), FBPrimitive::LINE));
    // The rectangle's arguments are two opposite corners, (1, 2) and (5, 7), not a corner and a
    // size.
    const BKVector e(1, 2, 0), f(5, 2, 0), g(5, 7, 0), h(1, 7, 0);
    ExpectPrimitives(
        {{e, f}, {f, g}, {g, h}, {h, e}},
        Positions(Capture([] { BKDrawRectOutline(BKFloatRect(1, 2, 5, 7)); }), FBPrimitive::LINE));
}

TEST_F(ShapesGL, PlotMarkers)
{
    // Size 7 at (10, 5): r = 3, the square from x - 3 to x + 4; R = 3.5 about (10.5, 5.5).
    const float x = 10, y = 5, cx = 10.5f, cy = 5.5f, R = 3.5f, k = 0.7071f * R;
    auto V = [](float vx, float vy) { return BKVector(vx, vy, 0); };
    using Shape = std::vector<std::vector<BKVector>>;
    // The diagonals span the whole square and so meet at its centre (10.5, 5.5). The straight
    // strokes of the star, dash and plus instead run through the marker's own point, x = 10 or y =
    // 5, half a unit off that centre.
    const Shape cross = {{V(7, 2), V(14, 9)}, {V(7, 9), V(14, 2)}};
    Shape star = cross;
    star.push_back({V(x, 9), V(x, 2)});
    const Shape dash = {{V(7, y), V(14, y)}};
    Shape plus = dash;
    plus.push_back({V(x, 9), V(x, 2)});
    // The rim starts at the bottom and runs clockwise with y up. k is R times the sine of 45
    // degrees, about 2.475, so the second point is near (8.025, 3.025).
    const std::vector<BKVector> rim = {V(cx, cy - R),     V(cx - k, cy - k), V(cx - R, cy),
                                       V(cx - k, cy + k), V(cx, cy + R),     V(cx + k, cy + k),
                                       V(cx + R, cy),     V(cx + k, cy - k)};
    // The modulo joins the last rim point back to the first, giving eight separate line segments.
    Shape octagon;
    for (size_t i = 0; i < rim.size(); ++i)
        octagon.push_back({rim[i], rim[(i + 1) % rim.size()]});
    struct Case
    {
        int type;
        FBPrimitive::Kind kind;
        Shape lines; // empty: checked by its corners below
        std::vector<BKVector> corners;
    };
    // Each case fills either lines or corners, and that choice selects the check below. The type 4
    // diamond is not symmetric: its side corners are at y = 5, while its lower and upper ones are
    // at 2 and 9.
    const Case cases[] = {
        {1, FBPrimitive::POLYGON, {}, {V(7, 2), V(14, 2), V(14, 9), V(7, 9)}},
        {2, FBPrimitive::POLYGON, {}, {V(cx - R, 2), V(cx, 9), V(cx + R, 2)}},
        {3, FBPrimitive::LINE, cross, {}},
        {4, FBPrimitive::POLYGON, {}, {V(cx, 2), V(cx - R, y), V(cx + R, y), V(cx, 9)}},
        {5, FBPrimitive::LINE, star, {}},
        {6, FBPrimitive::LINE, dash, {}},
        {7, FBPrimitive::LINE, plus, {}},
        {8, FBPrimitive::POLYGON, {}, rim},
        {9,
         FBPrimitive::LINE,
         {{V(7, 2), V(7, 9)}, {V(7, 9), V(14, 9)}, {V(14, 9), V(14, 2)}, {V(14, 2), V(7, 2)}},
         {}},
        {10, FBPrimitive::LINE, octagon, {}},
    };
    // The markers are captured directly, without the turned capture of the fixture, so the
    // modelview matrix has to be the identity for the positions to read back as drawn.
    glLoadIdentity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The three colour components differ, so finding 20 in byte 1 also shows that red, green
        // and blue are not swapped.
        const BKPlotMarker marker(c.type, 7, BKRGBColor(10, 20, 30));
        const auto primitives = kavtest::CaptureFeedback([&] { marker.Draw(x, y, nullptr); });
        ASSERT_FALSE(primitives.empty());
        for (const FBPrimitive& p : primitives)
        {
            for (const FBVertex& v : p.v)
                EXPECT_EQ(20, v.Byte(1));
        }
        if (!c.lines.empty())
        {
            ExpectPrimitives(c.lines, Positions(primitives, c.kind));
            continue;
        }
        // Filled shapes: every corner is drawn, and nothing outside them.
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& polygon : Positions(primitives, c.kind))
        {
            for (const BKVector& v : polygon)
            {
                bool corner = false;
                for (const BKVector& e : c.corners)
                    corner |= v.GetDistance(e) < 1e-4f;
                // The filled octagon may also use its centre as a vertex, as a fan around the
                // middle would; for the other filled types the centre is not accepted.
                corner |= v.GetDistance(V(cx, cy)) < 1e-4f && c.type == 8;
                EXPECT_TRUE(corner) << v.x << ", " << v.y;
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
            }
        }
        // These bounds have no tolerance, unlike the corner match, so a vertex even slightly left
        // of 7 or right of 14 fails.
        EXPECT_GE(minX, 7.0f);
        EXPECT_LE(maxX, 14.0f);
    }
    // Unknown types and (without a font) letter codes draw nothing but set the colour.
    for (const int type : {0, 11, 99, 125, 802})
    {
        // Black is set before each draw so that the green of 2/255 found afterwards can only come
        // from the marker, not from the previous type.
        glColor3ub(0, 0, 0);
        const BKPlotMarker marker(type, 7, BKRGBColor(1, 2, 3));
        EXPECT_TRUE(kavtest::CaptureFeedback([&] { marker.Draw(x, y, nullptr); }).empty());
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_NEAR(2 / 255.0f, colour[1], 1e-6f) << type;
    }
}

TEST_F(ShapesGL, CylinderSidesCapsAndEndColours)
{
    const FakeColorLegend legend;
    const float r = 1.5f, length = 4.0f;
    for (const bool smooth : {true, false})
    {
        SCOPED_TRACE(smooth);
        auto draw = [&] {
            BKDrawCylinderZ(r, length, 8, smooth, &legend, 3, 9, BK_SHAPE_CAP_DISK,
                            BK_SHAPE_CAP_DISK);
        };
        const auto normals = CaptureNormals(draw);
        kavtest::ExpectFrontFacesAlongNormals(normals);
        // Half of one facet's angle: eight segments span 45 degrees each, so this is 22.5 degrees.
        const float half = kPi / 8.0f;
        for (const FBPrimitive& p : normals)
        {
            // The kind of surface is told from the geometry: a primitive whose vertices all share
            // one z is a cap, anything else is part of the side wall.
            bool flat = true;
            for (const FBVertex& v : p.v)
                flat &= std::fabs(v.p.z - p.v[0].p.z) < 1e-4f;
            for (const FBVertex& v : p.v)
            {
                const BKVector n = v.Normal();
                if (flat) // a cap disk
                {
                    ExpectNear(BKVector(0, 0, v.p.z < 1 ? -1.0f : 1.0f), n, 2e-3f);
                    EXPECT_LE(std::hypot(v.p.x, v.p.y), r + 1e-4f);
                    continue;
                }
                EXPECT_NEAR(r, std::hypot(v.p.x, v.p.y), 1e-4f);
                EXPECT_NEAR(0.0f, n.z, 2e-3f);
                // Smooth: radial; per facet: turned half a segment back from the vertex.
                const float t = std::atan2(-v.p.x, v.p.y) - (smooth ? 0.0f : half);
                // t is 0 at +y and grows counter-clockwise, so (-sin t, cos t) is the outward
                // direction at that angle. For example, a vertex at 45 degrees expects its normal
                // at 45 degrees when smooth, but at 22.5 degrees, the middle of its facet,
                // otherwise.
                ExpectNear(BKVector(-std::sin(t), std::cos(t), 0), n, 3e-3f);
            }
        }
        // The caps are included here: each cylinder disk has the colour of its own end, index 3 at
        // z = 0 and 9 at z = 4.
        for (const FBPrimitive& p : Capture(draw))
        {
            for (const FBVertex& v : p.v)
                EXPECT_EQ(FakeColorLegend::Red(v.p.z < 1 ? 3 : 9), v.Byte(0));
        }
    }
}

TEST_F(ShapesGL, ColourIndicesAsLegendTextureCoordinates)
{
    const FakeColorLegend legend(true);
    const auto primitives = Capture(
        [&]
        { BKDrawCylinderZ(1, 2, 6, true, &legend, 0, 4, BK_SHAPE_CAP_NONE, BK_SHAPE_CAP_NONE); });
    // Without this, an empty capture would pass, since the loops below would check nothing.
    ASSERT_FALSE(primitives.empty());
    for (const FBPrimitive& p : primitives)
    {
        for (const FBVertex& v : p.v)
        {
            // Index 0 (undefined) sits in the texture's other row.
            const bool base = v.p.z < 1;
            EXPECT_NEAR(base ? 0.0f : 0.2f, v.s, 1e-6f);
            EXPECT_NEAR(base ? 0.9875f : 0.0125f, v.t, 1e-6f);
        }
    }
}

TEST_F(ShapesGL, SolidsBetweenTwoPoints)
{
    const FakeColorLegend legend;
    struct Case
    {
        BKVector start, end;
    };
    // Along -z the rotation is the half turn about +x.
    const Case cases[] = {{BKVector(0, 0, 0), BKVector(0, 0, -5)},
                          {BKVector(1, 2, 3), BKVector(4, -2, 3)},
                          {BKVector(-1, 1, -2), BKVector(2, 3, 4)},
                          {BKVector(0, 0, 1), BKVector(0, 0, 6)}};
    // The cases cover directions against z, across it, oblique and along it. The second axis is
    // (3, -4, 0) with length 5, the third (3, 2, 6) with length 7.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.end.x);
        const BKVector axis = c.end - c.start;
        const float length = axis.GetLength();
        auto draw = [&]
        {
            BKDrawCylinderBetween(c.start, c.end, 0.5f, true, 10, &legend, 2, 5, BK_SHAPE_CAP_DISK,
                                  BK_SHAPE_CAP_NONE);
        };
        const auto normals = CaptureNormals(draw);
        kavtest::ExpectFrontFacesAlongNormals(normals);
        for (const FBPrimitive& p : Capture(draw))
        {
            for (const FBVertex& v : p.v)
            {
                // The projection onto the axis gives the distance from the start, 0 to length,
                // whatever the direction of the solid. It replaces the z test of the axis-aligned
                // cases and also decides which end's colour a vertex should have.
                const float along = (v.p - c.start).Dot(axis) / length;
                EXPECT_GE(along, -1e-4f);
                EXPECT_LE(along, length + 1e-4f);
                // The distance is squared, so the limit is the radius 0.5 squared.
                EXPECT_LE(c.start.GetDistanceSqToLine(c.end, v.p), 0.25f + 1e-3f);
                EXPECT_EQ(FakeColorLegend::Red(along < length / 2 ? 2 : 5), v.Byte(0));
            }
        }
    }
}

TEST_F(ShapesGL, ConeNormalsAndCaps)
{
    const FakeColorLegend legend;
    // Slope 0.5: the smooth normals lean towards the top.
    auto draw = [&]
    { BKDrawConeZ(2, 0.5f, 3, 12, true, &legend, 3, 9, BK_SHAPE_CAP_DISK, BK_SHAPE_CAP_DISK); };
    const auto normals = CaptureNormals(draw);
    kavtest::ExpectFrontFacesAlongNormals(normals);
    int baseDisk = 0, topDisk = 0;
    for (const FBPrimitive& p : normals)
    {
        // Three vertices at one height are enough to recognise a cap, since a side polygon joins
        // the two ends.
        const bool flat = std::fabs(p.v[0].p.z - p.v[1].p.z) < 1e-4f &&
                          std::fabs(p.v[0].p.z - p.v[2].p.z) < 1e-4f;
        if (flat)
        {
            (p.v[0].p.z < 1 ? baseDisk : topDisk)++;
            continue;
        }
        for (const FBVertex& v : p.v)
        {
            const float t = std::atan2(-v.p.x, v.p.y);
            // The radius falls from 2 to 0.5 over a height of 3, so the normal rises (2 - 0.5) / 3
            // = 0.5 for each unit outward. Normalized, its z is about 0.447.
            BKVector expected(-std::sin(t), std::cos(t), 0.5f);
            expected.Normalize();
            ExpectNear(expected, v.Normal(), 3e-3f);
        }
    }
    EXPECT_GT(baseDisk, 0);
    EXPECT_GT(topDisk, 0);
    // The cone's disks show the colour set last (the base's), not their own end's.
    for (const FBPrimitive& p : Capture(draw))
    {
        const bool side = std::fabs(p.v[0].p.z - p.v[1].p.z) > 1e-4f ||
                          std::fabs(p.v[0].p.z - p.v[2].p.z) > 1e-4f;
        // Only side vertices near the top expect index 9. The top disk is also above z = 1 but
        // expects 3, which is why the height alone cannot decide here as it does for the cylinder.
        for (const FBVertex& v : p.v)
            EXPECT_EQ(FakeColorLegend::Red(side && v.p.z > 1 ? 9 : 3), v.Byte(0));
    }
    // Between two points the base sits at the start.
    for (const FBPrimitive& p : Capture(
             [&]
             {
                 BKDrawConeBetween(BKVector(0, 0, 4), BKVector(0, 0, 1), 1, 0, 8, true, &legend, 2,
                                   6, BK_SHAPE_CAP_NONE, BK_SHAPE_CAP_NONE);
             }))
    {
        for (const FBVertex& v : p.v)
        {
            // The cone points down, from radius 1 at z = 4 to its apex at z = 1, so the radius at
            // a height is (z - 1) / 3. Colour index 2 belongs to the start, which is the upper end
            // here.
            EXPECT_NEAR((v.p.z - 1) / 3, std::hypot(v.p.x, v.p.y), 1e-4f);
            EXPECT_EQ(FakeColorLegend::Red(v.p.z > 2 ? 2 : 6), v.Byte(0));
        }
    }
}

TEST_F(ShapesGL, PipeWallsAndRings)
{
    const FakeColorLegend legend;
    auto draw = [&]
    {
        BKDrawPipeBetween(BKVector(0, 0, 0), BKVector(0, 0, 3), 2, 0.5f, true, 12, &legend, 3, 9,
                          BK_SHAPE_CAP_DISK, BK_SHAPE_CAP_DISK);
    };
    int rings = 0;
    for (const FBPrimitive& p : CaptureNormals(draw))
    {
        const bool flat = std::fabs(p.v[0].p.z - p.v[1].p.z) < 1e-4f &&
                          std::fabs(p.v[0].p.z - p.v[2].p.z) < 1e-4f;
        for (const FBVertex& v : p.v)
        {
            const float radius = std::hypot(v.p.x, v.p.y);
            if (flat)
            {
                // The outer radius is 2 and the wall 0.5 thick, so the ring must leave the hole
                // inside 1.5 open.
                EXPECT_GE(radius, 1.5f - 1e-4f);
                ExpectNear(BKVector(0, 0, v.p.z < 1 ? -1.0f : 1.0f), v.Normal(), 2e-3f);
                continue;
            }
            // Both walls have outward normals.
            EXPECT_TRUE(std::fabs(radius - 2) < 1e-4f || std::fabs(radius - 1.5f) < 1e-4f);
            // The normal points away from the axis on the inner wall too, not into the hole, so
            // one formula serves both radii.
            ExpectNear(BKVector(v.p.x / radius, v.p.y / radius, 0), v.Normal(), 3e-3f);
        }
        rings += flat;
    }
    EXPECT_GT(rings, 0);
    for (const FBPrimitive& p : Capture(draw))
    {
        for (const FBVertex& v : p.v)
            EXPECT_EQ(FakeColorLegend::Red(v.p.z < 1 ? 3 : 9), v.Byte(0));
    }
}

TEST_F(ShapesGL, SpheresAndPartialDisks)
{
    const BKVector at(1, -2, 3);
    const auto sphere = CaptureNormals([&] { BKDrawSphereAt(at, 2, 12, 8, true); });
    kavtest::ExpectFrontFacesAlongNormals(sphere);
    for (const FBPrimitive& p : sphere)
    {
        for (const FBVertex& v : p.v)
        {
            EXPECT_NEAR(2.0f, v.p.GetDistance(at), 1e-4f);
            // Dividing the offset from the centre by the radius 2 gives the unit outward normal.
            ExpectNear((v.p - at) / 2.0f, v.Normal(), 3e-3f);
        }
    }
    // A quarter from +y clockwise to +x, between the radii.
    const auto quarter = Capture([] { BKDrawPartialDisk(1, 2, 8, 2, 0, kPi / 2, true); });
    ASSERT_FALSE(quarter.empty());
    for (const FBPrimitive& p : quarter)
    {
        EXPECT_EQ(FBPrimitive::POLYGON, p.kind);
        for (const FBVertex& v : p.v)
        {
            // The sweep is in radians. Turning the other way from +y would give negative x, so
            // these two signs pin both the start and the direction; the small slack absorbs
            // rounding at the quarter's ends.
            EXPECT_GE(v.p.x, -1e-4f);
            EXPECT_GE(v.p.y, -1e-4f);
            const float radius = std::hypot(v.p.x, v.p.y);
            EXPECT_GE(radius, 1 - 1e-4f);
            EXPECT_LE(radius, 2 + 1e-4f);
        }
    }
    const auto outline = Capture([] { BKDrawPartialDisk(1, 2, 8, 2, 0, kPi / 2, false); });
    ASSERT_FALSE(outline.empty());
    for (const FBPrimitive& p : outline)
        EXPECT_EQ(FBPrimitive::LINE, p.kind);
}

TEST_F(ShapesGL, SphereOfConstantScreenSize)
{
    glLoadIdentity();
    // The draw context has to pick up the identity just loaded before it computes any size from
    // the eye position.
    m_dc.UpdateModelviewMatrix();
    m_dc.SetZoomFactor(2.0f);
    m_dc.SetSceneExtent(10.0f);
    // The eye at the origin looks down -z: a point 10 ahead with the factor 0.1.
    BKVector point(0, 0, -10);
    // The expected size is distance times factor over zoom: 10 * 0.1 / 2 = 0.5. Half the scene
    // extent is 5, so the upper limit does not act yet.
    EXPECT_NEAR(0.5f, BKComputeConstantScreenScale(m_dc, point, 0.1f), 1e-5f);
    float radius = 0;
    const auto primitives = kavtest::CaptureFeedback(
        [&] { radius = BKDrawSphereConstantSize(m_dc, BKVector(0, 0, -10), 0.1f, 8, true); });
    EXPECT_NEAR(0.5f, radius, 1e-5f);
    for (const FBPrimitive& p : primitives)
    {
        for (const FBVertex& v : p.v)
            EXPECT_NEAR(0.5f, v.p.GetDistance(BKVector(0, 0, -10)), 1e-4f);
    }
    // Never larger than half the scene extent.
    m_dc.SetSceneExtent(0.6f);
    // The unlimited size would again be 0.5, but half of 0.6 is smaller and wins.
    EXPECT_NEAR(0.3f, BKDrawSphereConstantSize(m_dc, BKVector(0, 0, -10), 0.1f, 8, true), 1e-6f);

    // With a scene matrix the size is taken in scene space and the sphere drawn at the
    // point under the inverse of that matrix.
    m_dc.SetSceneExtent(100.0f);
    // The extent was raised first because the old limit of 0.3 would otherwise hide the size of 1
    // expected below.
    BKMatrix4 scene;
    scene.PreScale(2, 2, 2);
    m_dc.SetSceneMatrix(&scene);
    // The point is passed in and changed: it comes back in scene space, doubled to (0, 0, -20). At
    // that distance the size is 20 * 0.1 / 2 = 1.
    BKVector scaled(0, 0, -10);
    EXPECT_NEAR(1.0f, BKComputeConstantScreenScale(m_dc, scaled, 0.1f), 1e-5f);
    ExpectNear(BKVector(0, 0, -20), scaled);
    const auto inScene = kavtest::CaptureFeedback(
        [&] { radius = BKDrawSphereConstantSize(m_dc, BKVector(0, 0, -10), 0.1f, 8, true); });
    // The returned radius is the scene-space one. The geometry passes through the inverse matrix,
    // which halves it, so the vertices lie 0.5 from the original point while the function reports
    // 1.
    EXPECT_NEAR(1.0f, radius, 1e-5f);
    for (const FBPrimitive& p : inScene)
    {
        for (const FBVertex& v : p.v)
            EXPECT_NEAR(0.5f, v.p.GetDistance(BKVector(0, 0, -10)), 1e-4f);
    }
    // No zoom factor: no size.
    m_dc.SetSceneMatrix(nullptr);
    // A zoom factor of zero has to yield exactly 0 rather than an infinite size, hence the
    // comparison without tolerance.
    m_dc.SetZoomFactor(0.0f);
    BKVector any(0, 0, -10);
    EXPECT_EQ(0.0f, BKComputeConstantScreenScale(m_dc, any, 0.1f));
}
} // namespace
