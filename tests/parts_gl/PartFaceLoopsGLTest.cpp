// The face-set loops of the part drawing through GL feedback: what each loop emits for a
// mixed face set, which flags hide a polygon, the fringe colour of each layout, the edge
// walk of mesh and outline edges, and face sets whose indices do not fit their nodes, also
// in the face arrays of a range of polygons.
#include "BKOPartFaceLoops.h"

#include "BKOArray.h"
#include "BKONodes.h"
#include "FaceSetFixture.h"
#include "FakeColorLegend.h"
#include "GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using kavtest::FacePolygon;
using kavtest::FaceSetFixture;
using kavtest::FakeColorLegend;
using kavtest::FBPrimitive;

// Nodes on a grid of 4-pixel steps, node i at (4 (i % 5) - 10, 4 (i / 5) - 10).
std::vector<BKVector> Grid()
{
    std::vector<BKVector> points;
    for (int i = 0; i < 25; ++i)
        points.push_back(BKVector(4.0f * (i % 5) - 10.0f, 4.0f * (i / 5) - 10.0f, 0.0f));
    return points;
}

// Triangles, a quad, a pentagon, a point and a segment, out of size order.
std::vector<FacePolygon> Mixed()
{
    return {{{0, 1, 6}}, {{1, 2, 7, 6}}, {{12}}, {{2, 3, 8}}, {{3, 4, 9, 14, 13}}, {{15, 16}}};
}

struct Shape
{
    FBPrimitive::Kind kind;
    size_t vertices;
    bool operator==(const Shape&) const = default;
};

std::vector<Shape> Shapes(const std::vector<FBPrimitive>& primitives)
{
    std::vector<Shape> out;
    for (const FBPrimitive& p : primitives)
        out.push_back({p.kind, p.v.size()});
    return out;
}

class PartFaceLoopsGL : public kavtest::FeedbackGL
{
protected:
    BKFaceLoopInput Input(FaceSetFixture& f)
    {
        f.PolygonNormals();
        BKFaceLoopInput in;
        in.ifs = f.ifs.GetIFS();
        in.coordinates = f.display.GetCoordinateArray();
        in.nodeNormals = f.display.GetNodeNormals();
        in.polygonNormals = f.display.GetPolygonNormals();
        return in;
    }
};

TEST_F(PartFaceLoopsGL, MixedFaceSetDrawsFacesThenPointsThenLines)
{
    FaceSetFixture f(Grid(), Mixed());
    const BKFaceLoopInput in = Input(f);
    BKFaceLoopResult result;
    const auto primitives = kavtest::CaptureFeedback(
        [&]
        {
            result = BKDrawFaces(in, nullptr, nullptr, false);
            BKDrawPointPolygons(in, nullptr, nullptr, 13);
            BKDrawLinePolygons(in, nullptr, nullptr, 13);
        });
    EXPECT_EQ(4, result.faces);
    EXPECT_TRUE(result.points);
    EXPECT_TRUE(result.lines);
    // Feedback gives every face as triangles: n - 2 of them for n corners, in face order.
    std::vector<Shape> expected(1 + 2 + 1 + 3, Shape{FBPrimitive::POLYGON, 3});
    expected.push_back({FBPrimitive::POINT, 1});
    expected.push_back({FBPrimitive::LINE, 2});
    EXPECT_EQ(expected, Shapes(primitives));
}

TEST_F(PartFaceLoopsGL, FlagMaskHidesPolygons)
{
    // Polygon 0 carries the fringe-filter bit only, polygon 1 the highlight bit.
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{2, 3, 8}}, {{12}}, {{13}}});
    BKFaceLoopInput in = Input(f);
    const uint8_t flags[4] = {2, 4, 2, 1};
    in.flags = flags;
    in.numFlags = 4;
    struct Case
    {
        uint8_t mask;
        int faces;
        int points;
    } cases[] = {{13, 1, 1}, {15, 0, 0}, {0, 2, 2}};
    for (const Case& c : cases)
    {
        in.flagMask = c.mask;
        BKFaceLoopResult result;
        int points = 0;
        kavtest::CaptureFeedback(
            [&]
            {
                result = BKDrawFaces(in, nullptr, nullptr, false);
                points = BKDrawPointPolygons(in, nullptr, nullptr, c.mask);
            });
        EXPECT_EQ(c.faces, result.faces) << "mask " << int(c.mask);
        EXPECT_EQ(c.points, points) << "mask " << int(c.mask);
    }
}

TEST_F(PartFaceLoopsGL, FringeColourOfEachLayout)
{
    const std::vector<std::vector<int>> polygons = {{0, 1, 6}, {1, 2, 7, 6}};
    FaceSetFixture f(Grid(), {{polygons[0]}, {polygons[1]}});
    const BKFaceLoopInput in = Input(f);
    FakeColorLegend legend;
    // Per polygon 5 + polygon; per node 3 + node; per corner 20 + position.
    std::vector<uint16_t> indices(25);
    struct Case
    {
        int layout;
        int base;
    } cases[] = {{1, 5}, {2, 3}, {3, 20}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < 25; ++i)
            indices[i] = static_cast<uint16_t>(c.base + i);
        BKFringeColoring coloring;
        coloring.legend = &legend;
        coloring.indices = indices.data();
        coloring.numIndices = 25;
        coloring.layout = c.layout;
        const auto primitives =
            kavtest::CaptureFeedback([&] { BKDrawFaces(in, &coloring, nullptr, false); });
        // The triangle, then the quad as two triangles.
        ASSERT_EQ(3u, primitives.size());
        for (size_t t = 0; t < 3; ++t)
        {
            const int polygon = t == 0 ? 0 : 1;
            const int start = polygon == 0 ? 0 : 3;
            for (const auto& v : primitives[t].v)
            {
                int k = 0;
                while (k < 4 && Grid()[polygons[polygon][k]].GetDistance(v.p) > 1e-3f)
                    ++k;
                ASSERT_LT(k, int(polygons[polygon].size()));
                const int expected = c.layout == 1   ? c.base + polygon
                                     : c.layout == 2 ? c.base + polygons[polygon][k]
                                                     : c.base + start + k;
                EXPECT_EQ(expected, 200 - v.Byte(1)) << "layout " << c.layout;
            }
        }
    }
}

TEST_F(PartFaceLoopsGL, TexturedLegendEmitsLegendCoordinates)
{
    FaceSetFixture f(Grid(), {{{0, 1, 6}}});
    const BKFaceLoopInput in = Input(f);
    FakeColorLegend legend(true);
    const uint16_t indices[3] = {4, 0, 7};
    BKFringeColoring coloring;
    coloring.legend = &legend;
    coloring.indices = indices;
    coloring.numIndices = 3;
    coloring.layout = 3;
    coloring.textured = true;
    const auto primitives =
        kavtest::CaptureFeedback([&] { BKDrawFaces(in, &coloring, nullptr, false); });
    ASSERT_EQ(1u, primitives.size());
    const float expected[3][2] = {{0.2f, 0.0125f}, {0.0f, 0.9875f}, {0.35f, 0.0125f}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(expected[k][0], primitives[0].v[k].s, 1e-5f);
        EXPECT_NEAR(expected[k][1], primitives[0].v[k].t, 1e-5f);
    }
}

TEST_F(PartFaceLoopsGL, IndicesOutsideTheirArraysDrawLessNeverReadPastTheEnd)
{
    // Polygon 1 names node 99 of 25; the index array covers only the first polygon.
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{1, 99, 7}}, {{2, 3, 8}}});
    BKFaceLoopInput in = Input(f);
    FakeColorLegend legend;
    const uint16_t indices[1] = {9};
    BKFringeColoring coloring;
    coloring.legend = &legend;
    coloring.indices = indices;
    coloring.numIndices = 1;
    coloring.layout = 1;
    const auto primitives =
        kavtest::CaptureFeedback([&] { BKDrawFaces(in, &coloring, nullptr, false); });
    ASSERT_EQ(2u, primitives.size());
    EXPECT_EQ(9, 200 - primitives[0].v[0].Byte(1));
    // Past the array's end an index reads as 0, the undefined colour.
    EXPECT_EQ(0, 200 - primitives[1].v[0].Byte(1));
    // A list naming polygons outside the face set draws the ones inside.
    BKIntArray list;
    for (int p : {7, -1, 2, 0})
        list.Add(p);
    const auto listed = kavtest::CaptureFeedback([&] { BKDrawFaces(in, nullptr, &list, true); });
    EXPECT_EQ(2u, listed.size());
}

TEST_F(PartFaceLoopsGL, FaceArraysOfARangeSkipFacesWithCornersOutsideTheNodes)
{
    // Polygon 1 names node 99 of 25, polygon 3 node -1.
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{1, 99, 7}}, {{2, 3, 8}}, {{3, -1, 9}}, {{4, 9, 8}}});
    const BKFaceLoopInput in = Input(f);
    const std::vector<BKVector> grid = Grid();
    struct Case
    {
        int first, last;
        // The nodes of the corners filled, in order.
        std::vector<int> corners;
    } cases[] = {
        {0, 4, {0, 1, 6, 2, 3, 8, 4, 9, 8}},   {1, 1, {}}, {1, 3, {2, 3, 8}}, {3, 4, {4, 9, 8}},
        {-5, 99, {0, 1, 6, 2, 3, 8, 4, 9, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        SCOPED_TRACE(c.last);
        std::vector<float> vertices(3 * 15, -1.0f), normals(3 * 15, -1.0f);
        int count = -1;
        ASSERT_TRUE(BKFillFaceArrays(in, c.first, c.last, 0, vertices.data(), 0, normals.data(), 0,
                                     nullptr, nullptr, 0, count));
        ASSERT_EQ(c.corners.size(), 3u * count);
        for (size_t k = 0; k < c.corners.size(); ++k)
        {
            const BKVector& v = grid[c.corners[k]];
            EXPECT_EQ(v.x, vertices[3 * k]) << k;
            EXPECT_EQ(v.y, vertices[3 * k + 1]) << k;
        }
        // Nothing past the faces filled is written.
        EXPECT_EQ(-1.0f, vertices[c.corners.size() * 3]);
    }
}

// Every corner gets its index's legend coordinate, whichever layout gives the index; indices
// 256 apart follow each other, as they would share a slot of a lookup by the low byte.
TEST_F(PartFaceLoopsGL, FaceArraysCarryEachCornersLegendCoordinate)
{
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{1, 2, 7}}, {{2, 3, 8}}});
    const BKFaceLoopInput in = Input(f);
    FakeColorLegend legend(true);
    const uint16_t perNode[9] = {1, 257, 513, 1, 0, 0, 769, 256, 0};
    const uint16_t perCorner[9] = {3, 259, 3, 0, 256, 0, 515, 3, 771};
    const uint16_t perPolygon[3] = {5, 261, 5};
    struct Case
    {
        int layout;
        const uint16_t* indices;
        int count;
    } cases[] = {{2, perNode, 9}, {3, perCorner, 9}, {1, perPolygon, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        BKFringeColoring coloring;
        coloring.legend = &legend;
        coloring.indices = c.indices;
        coloring.numIndices = c.count;
        coloring.layout = c.layout;
        coloring.textured = true;
        std::vector<float> vertices(27), normals(27), texCoords(18, -1.0f);
        int count = 0;
        ASSERT_TRUE(BKFillFaceArrays(in, 0, 2, 0, vertices.data(), 0, normals.data(), 0, &coloring,
                                     texCoords.data(), 0, count));
        ASSERT_EQ(3, count);
        for (int k = 0; k < 9; ++k)
        {
            const int node = f.ifs.GetConnectivity()[k];
            const uint16_t index = c.layout == 2 ? c.indices[node]
                                   : c.layout == 3 ? c.indices[k]
                                                   : c.indices[k / 3];
            float s = 0.0f, t = 0.0f;
            legend.GetTextureCoordinateByIndex(index, s, t);
            EXPECT_EQ(s, texCoords[2 * k]) << k;
            EXPECT_EQ(t, texCoords[2 * k + 1]) << k;
        }
    }
}

TEST_F(PartFaceLoopsGL, UniformTrianglesAreOneBlock)
{
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{1, 2, 7}}, {{2, 3, 8}}});
    ASSERT_EQ(3, f.ifs.GetFixedPolygonSize());
    BKFaceLoopInput in = Input(f);
    bool drawn = false;
    auto primitives = kavtest::CaptureFeedback([&] { drawn = BKDrawUniformFaces(in, nullptr); });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(3u, primitives.size());
    // A flagged polygon is tested for when flags come with the input.
    const uint8_t flags[3] = {0, 8, 0};
    in.flags = flags;
    in.numFlags = 3;
    in.flagMask = 13;
    primitives = kavtest::CaptureFeedback([&] { BKDrawUniformFaces(in, nullptr); });
    EXPECT_EQ(2u, primitives.size());
    FaceSetFixture mixed(Grid(), Mixed());
    EXPECT_FALSE(BKDrawUniformFaces(Input(mixed), nullptr));
}

TEST_F(PartFaceLoopsGL, SmoothAndFlatNormals)
{
    // A fold: two triangles at right angles, so the shared nodes have no common normal.
    const std::vector<BKVector> points = {
        {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {0, 0, 10}};
    FaceSetFixture f(points, {{{0, 1, 3}}, {{0, 1, 4}}});
    BKFaceLoopInput in = Input(f);
    in.byteNormals = true;
    ASSERT_TRUE(f.ifs.ComputeNormals(&f.display, false, nullptr, 0.1f));
    in.nodeNormals = f.display.GetNodeNormals();
    in.polygonNormals = f.display.GetPolygonNormals();
    // The nodes of the fold are undefined, so that smooth shading takes the polygon normal
    // there; node 3 has only the first triangle.
    ASSERT_TRUE(in.nodeNormals->IsUndefined(0));
    for (bool smooth : {false, true})
    {
        in.smooth = smooth;
        const auto primitives =
            kavtest::CaptureTurned([&] { BKDrawFaces(in, nullptr, nullptr, false); }, true);
        ASSERT_EQ(2u, primitives.size());
        for (const auto& v : primitives[0].v)
            kavtest::ExpectNear(BKVector(0, 0, 1), v.Normal(), 2e-2f);
        for (const auto& v : primitives[1].v)
            kavtest::ExpectNear(BKVector(0, -1, 0), v.Normal(), 2e-2f);
    }
}

TEST_F(PartFaceLoopsGL, EdgeWalkDrawsTheEdgesOfItsBit)
{
    FaceSetFixture f(Grid(), {{{0, 1, 6}}, {{12}}});
    // The triangle's edges are typed 1, 0, 3: two mesh segments and one outline segment.
    uint8_t types[4] = {1, 0, 3, 0};
    BKEdgeWalk walk;
    walk.ifs = f.ifs.GetIFS();
    walk.edgeTypes = types;
    walk.coordinates = f.display.GetCoordinates();
    walk.numCoordinates = 25;
    for (bool oneAtATime : {false, true})
    {
        walk.oneAtATime = oneAtATime;
        walk.edgeBit = 1;
        auto primitives = kavtest::CaptureFeedback([&] { walk.Walk(); });
        const std::vector<Shape> mesh = {
            {FBPrimitive::LINE, 2}, {FBPrimitive::LINE, 2}, {FBPrimitive::POINT, 1}};
        EXPECT_EQ(mesh, Shapes(primitives));
        walk.edgeBit = 2;
        primitives = kavtest::CaptureFeedback([&] { walk.Walk(); });
        const std::vector<Shape> outline = {{FBPrimitive::LINE, 2}, {FBPrimitive::POINT, 1}};
        ASSERT_EQ(outline, Shapes(primitives));
        // The outline segment is the closing one, from the last corner to the first.
        kavtest::ExpectNear(Grid()[6], primitives[0].v[0].p, 1e-3f);
        kavtest::ExpectNear(Grid()[0], primitives[0].v[1].p, 1e-3f);
    }
    // Without its single-node polygons (the mesh pass over surfaces).
    walk.edgeBit = 1;
    walk.minSize = 3;
    EXPECT_EQ(2, walk.Walk());
}

TEST_F(PartFaceLoopsGL, NormalsAsBytesOrFloats)
{
    BKNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(1));
    normals.GetData()[0] = -128;
    normals.GetData()[1] = 127;
    normals.GetData()[2] = 0;
    float n[3];
    BKSetGLNormal(normals, 0, false);
    glGetFloatv(GL_CURRENT_NORMAL, n);
    // Floats divide every byte by 127, the negative ones included.
    EXPECT_NEAR(-128.0f / 127.0f, n[0], 1e-5f);
    EXPECT_NEAR(1.0f, n[1], 1e-5f);
    BKSetGLNormal(normals, 0, true);
    glGetFloatv(GL_CURRENT_NORMAL, n);
    // Bytes map -128 to -1 as GL defines it.
    EXPECT_NEAR(-1.0f, n[0], 1e-5f);
    EXPECT_NEAR(1.0f, n[1], 1e-5f);
}
} // namespace
