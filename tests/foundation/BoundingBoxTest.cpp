#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOPlane.h"
#include "BKOValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Str(const BKVector& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

void ExpectNear(const BKVector& actual, const BKVector& expected, float tol = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.y, expected.y, tol) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.z, expected.z, tol) << Str(actual) << " vs " << Str(expected);
}

float Axis(const BKVector& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

TEST(BoundingBox, ValueOperations)
{
    BKBoundingBox box;
    EXPECT_EQ(box.m_iKind, 1);
    EXPECT_EQ(box.m_vMin, BKVector(0, 0, 0));
    EXPECT_EQ(box.m_vMax, BKVector(0, 0, 0));
    EXPECT_TRUE(box.IsValid()) << "a point is a valid box";

    const BKBoundingBox b(0, 0, 0, 2, 2, 1);
    EXPECT_FLOAT_EQ(b.GetRadius(), 1.5f);
    EXPECT_EQ(b.GetCenter(), BKVector(1, 1, 0.5f));
    EXPECT_EQ(b.GetExtent(), BKVector(2, 2, 1));
    EXPECT_FLOAT_EQ(b.GetMaxExtent(), 2.0f);
    EXPECT_FALSE(BKBoundingBox(0, 0, 0, 1, -1, 1).IsValid());

    BKBoundingBox inflated = b;
    inflated.Inflate(0.5f);
    EXPECT_EQ(inflated, BKBoundingBox(-0.5f, -0.5f, -0.5f, 2.5f, 2.5f, 1.5f));

    BKBoundingBox other(BKVector(1, 2, 3), BKVector(4, 5, 6));
    other.m_iKind = 7;
    BKBoundingBox assigned;
    assigned = other;
    EXPECT_EQ(assigned.m_iKind, 7);
    BKBoundingBox set;
    set.m_iKind = 3;
    set.Set(other);
    EXPECT_EQ(set.m_iKind, 1);
    EXPECT_EQ(set, other) << "the kind is not compared";
    set.Zero();
    EXPECT_EQ(set, BKBoundingBox());
}

TEST(BoundingBox, GrowsFromUndefined)
{
    BKBoundingBox box;
    box.SetUndefined();
    EXPECT_FALSE(box.IsValid());
    BKVectorArray one(BKVector(1, 2, 3));
    EXPECT_TRUE(box.Expand(one));
    EXPECT_EQ(box, BKBoundingBox(1, 2, 3, 1, 2, 3));
    EXPECT_FALSE(box.Expand(one));

    BKBoundingBox undefined;
    undefined.SetUndefined();
    const BKBoundingBox before = box;
    EXPECT_FALSE(box.Expand(undefined));
    EXPECT_EQ(box, before);
    EXPECT_TRUE(undefined.Expand(before));
    EXPECT_EQ(undefined, before);

    // The box of a point set, from all points and from an index list.
    const BKVector pts[] = {{3, -1, 2}, {-4, 5, 0}, {1, 1, 9}, {0, -7, -2}, {100, 100, 100}};
    BKVectorArray array;
    for (int i = 0; i < 4; ++i)
        array.SetGrow(i, pts[i]);
    BKBoundingBox all;
    all.SetUndefined();
    EXPECT_TRUE(all.Expand(array));
    EXPECT_EQ(all, BKBoundingBox(-4, -7, -2, 3, 5, 9));

    const int indices[] = {2, 0, 2};
    BKBoundingBox some;
    some.SetUndefined();
    EXPECT_TRUE(some.Expand(pts, indices, 3));
    EXPECT_EQ(some, BKBoundingBox(1, -1, 2, 3, 1, 9));
    EXPECT_FALSE(some.Expand(pts, indices, 0));
    EXPECT_TRUE(some.Expand(BKBoundingBox(0, 0, 0, 2, 2, 2)));
    EXPECT_EQ(some, BKBoundingBox(0, -1, 0, 3, 2, 9));
}

TEST(BoundingBox, ContainsIncludesTheBounds)
{
    const BKBoundingBox box(-1, -1, -1, 1, 1, 1);
    struct Case
    {
        BKVector p;
        bool inside;
    } const cases[] = {
        {{0, 0, 0}, true},    {{1, 0, 0}, true},        {{1, 1, 1}, true},
        {{-1, -1, -1}, true}, {{1.0001f, 0, 0}, false}, {{0, 0, -1.0001f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.Contains(c.p), c.inside) << Str(c.p);
}

TEST(BoundingBox, CornersFacesAndEdges)
{
    const BKBoundingBox box(1, 2, 3, 4, 6, 8);
    BKVector c[8];
    box.GetCorners(c);
    const BKVector expected[8] = {{1, 2, 3}, {4, 2, 3}, {4, 6, 3}, {1, 6, 3},
                                  {1, 2, 8}, {4, 2, 8}, {4, 6, 8}, {1, 6, 8}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], expected[i]) << i;

    BKVector g[8], normals[6];
    int faces[6][4];
    box.GetFaces(g, faces, normals);
    std::set<std::vector<float>> distinct;
    for (const BKVector& v : g)
        distinct.insert({v.x, v.y, v.z});
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_EQ(g[0], BKVector(1, 2, 8));
    EXPECT_EQ(g[7], BKVector(1, 6, 3));

    // Every face lies on the side of the box its normal names, and its corners run
    // counter-clockwise seen from outside.
    const BKVector center = box.GetCenter();
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        const BKVector& n = normals[f];
        EXPECT_FLOAT_EQ(n.GetLength(), 1.0f);
        for (int k = 0; k < 4; ++k)
        {
            const BKVector off = g[faces[f][k]] - center;
            EXPECT_FLOAT_EQ(off.Dot(n), std::fabs(box.GetExtent().Dot(n)) * 0.5f);
        }
        const BKVector winding =
            (g[faces[f][1]] - g[faces[f][0]]).Cross(g[faces[f][2]] - g[faces[f][0]]);
        EXPECT_GT(winding.Dot(n), 0.0f);
    }
    BKVector only[8];
    box.GetFaces(only);
    EXPECT_EQ(only[3], g[3]);

    // The edge table covers the twelve edges once, each from the minimum to the maximum of
    // its axis, in the order x, y, z.
    std::set<std::pair<int, int>> edges;
    for (int e = 0; e < 12; ++e)
    {
        SCOPED_TRACE(e);
        const BKVector& from = g[BKBoundingBox::s_aiEdges[e][0]];
        const BKVector& to = g[BKBoundingBox::s_aiEdges[e][1]];
        const int axis = e / 4;
        for (int i = 0; i < 3; ++i)
        {
            if (i == axis)
            {
                EXPECT_EQ(Axis(from, i), Axis(box.m_vMin, i));
                EXPECT_EQ(Axis(to, i), Axis(box.m_vMax, i));
            }
            else
                EXPECT_EQ(Axis(from, i), Axis(to, i));
        }
        const int lo = std::min(BKBoundingBox::s_aiEdges[e][0], BKBoundingBox::s_aiEdges[e][1]);
        const int hi = std::max(BKBoundingBox::s_aiEdges[e][0], BKBoundingBox::s_aiEdges[e][1]);
        edges.insert({lo, hi});
    }
    EXPECT_EQ(edges.size(), 12u);
}

TEST(BoundingBox, IntersectRay)
{
    const BKBoundingBox box(0, 0, 0, 1, 1, 1);
    struct Case
    {
        BKVector origin, direction;
        bool hit;
        float t;
        BKVector point;
    } const cases[] = {
        {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, 0, {0.5f, 0.5f, 0.5f}}, // inside
        {{1, 0.3f, 0}, {0, 0, -1}, true, 0, {1, 0.3f, 0}},            // on a corner edge
        {{-2, 0.5f, 0.5f}, {1, 0, 0}, true, 2, {0, 0.5f, 0.5f}},
        {{-2, 0.5f, 0.5f}, {2, 0, 0}, true, 1, {0, 0.5f, 0.5f}},
        {{0.5f, 3, 0.25f}, {0, -1, 0}, true, 2, {0.5f, 1, 0.25f}},
        {{-1, -2, 0.5f}, {1, 1, 0}, true, 2, {1, 0, 0.5f}}, // the later entry plane counts
        {{0.2f, 0.2f, -1}, {0.1f, 0.1f, 1}, true, 1, {0.3f, 0.3f, 0}},
        {{-2, 0.5f, 0.5f}, {-1, 0, 0}, false, 0, {}}, // points away
        {{-1, 2, 0.5f}, {1, 0, 0}, false, 0, {}},     // parallel, outside the slab
        {{-1, -3, 0.5f}, {1, 1, 0}, false, 0, {}},    // passes beside the box
        {{-1, 0.5f, 0.5f}, {0, 1, 0}, false, 0, {}},  // parallel to the entry face
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Str(c.origin) + " " + Str(c.direction));
        float t = -9;
        BKVector p(9, 9, 9);
        ASSERT_EQ(box.IntersectRay(&c.origin.x, &c.direction.x, &t, &p.x), c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(t, c.t, 1e-6f);
            ExpectNear(p, c.point);
            ExpectNear(p, c.origin + c.direction * t);
            EXPECT_TRUE(box.Contains(p));
        }
        else
        {
            EXPECT_EQ(t, -9.0f);
            EXPECT_EQ(p, BKVector(9, 9, 9));
        }
    }
    const float o[] = {-2, 0.5f, 0.5f}, d[] = {1, 0, 0};
    EXPECT_TRUE(box.IntersectRay(o, d)) << "the outputs are optional";
}

TEST(BoundingBox, DistanceAndNearestPoint)
{
    const BKBoundingBox box(-1, -1, -1, 1, 1, 1);
    struct Case
    {
        BKVector p;
        float distance;
        BKVector nearest;
    } const cases[] = {
        {{0.5f, -0.25f, 0}, 0, {0.5f, -0.25f, 0}},
        {{1, 1, 1}, 0, {1, 1, 1}},
        {{3, 0, 0}, 2, {1, 0, 0}},
        {{2, 2, 0.5f}, std::sqrt(2.0f), {1, 1, 0.5f}},
        {{-4, 5, -3}, std::sqrt(9.0f + 16.0f + 4.0f), {-1, 1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Str(c.p));
        BKVector nearest;
        EXPECT_NEAR(box.GetDistance(c.p, &nearest), c.distance, 1e-6f);
        ExpectNear(nearest, c.nearest);
        EXPECT_NEAR(box.GetDistance(c.p), c.distance, 1e-6f);
    }
}

TEST(BoundingBox, PlaneDistanceRange)
{
    const BKBoundingBox box(0, 0, 0, 1, 1, 1);
    BKFloatRange r;
    box.GetPlaneDistanceRange(BKPlane(0, 0, 1, -0.5f), r);
    EXPECT_FLOAT_EQ(r.minimum, -0.5f);
    EXPECT_FLOAT_EQ(r.maximum, 0.5f);
    box.GetPlaneDistanceRange(BKPlane(0, 0, -4, 2), r);
    EXPECT_FLOAT_EQ(r.minimum, -0.5f) << "distances use the unit normal";
    EXPECT_FLOAT_EQ(r.maximum, 0.5f);
    box.GetPlaneDistanceRange(BKPlane(1, 1, 0, 0), r);
    EXPECT_FLOAT_EQ(r.minimum, 0.0f);
    EXPECT_NEAR(r.maximum, std::sqrt(2.0f), 1e-6f);

    box.GetPlaneDistanceRange(BKPlane(0, 0, 0, 1), r);
    EXPECT_TRUE(r.IsUndefined());
    BKBoundingBox undefined;
    undefined.SetUndefined();
    r.Set(1, 2);
    undefined.GetPlaneDistanceRange(BKPlane(0, 0, 1, 0), r);
    EXPECT_TRUE(r.IsUndefined());
}

TEST(BoundingBox, TransformEnclosesTheTransformedCorners)
{
    struct Case
    {
        const char* name;
        BKMatrix4 matrix;
    };
    std::vector<Case> cases(3);
    cases[0].name = "eighth turn about z";
    cases[0].matrix.RotateTransposed(0, 0, 1, 3.14159265f / 4);
    cases[1].name = "translation";
    cases[1].matrix.PreTranslate(10, -20, 5);
    cases[2].name = "oblique turn, scale and shift";
    cases[2].matrix.RotateTransposed(1, 2, 3, 0.9f);
    cases[2].matrix.PreScale(2, 1, 0.5f);
    cases[2].matrix.PreTranslate(-3, 4, 1);

    const BKBoundingBox cube(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKBoundingBox box = cube;
        box.m_iKind = 4;
        ASSERT_TRUE(box.Transform(c.matrix));
        EXPECT_EQ(box.m_iKind, 1);
        BKVector corners[8];
        cube.GetCorners(corners);
        bool touchesMin[3] = {}, touchesMax[3] = {};
        for (BKVector& p : corners)
        {
            p.TransformPoint(c.matrix);
            EXPECT_TRUE(box.Contains(p)) << Str(p);
            for (int i = 0; i < 3; ++i)
            {
                touchesMin[i] |= Axis(p, i) == Axis(box.m_vMin, i);
                touchesMax[i] |= Axis(p, i) == Axis(box.m_vMax, i);
            }
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(touchesMin[i] && touchesMax[i]) << "the box is tight around the corners";
    }

    BKBoundingBox turned = cube;
    turned.Transform(cases[0].matrix);
    EXPECT_NEAR(turned.GetExtent().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(turned.GetExtent().y, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(turned.GetExtent().z, 1.0f, 1e-6f);
    BKBoundingBox moved = cube;
    moved.Transform(cases[1].matrix);
    EXPECT_EQ(moved, BKBoundingBox(9.5f, -20.5f, 4.5f, 10.5f, -19.5f, 5.5f));

    BKBoundingBox undefined;
    undefined.SetUndefined();
    const BKBoundingBox before = undefined;
    EXPECT_FALSE(undefined.Transform(cases[1].matrix));
    EXPECT_EQ(undefined, before);
}

// An orthographic stand-in for the draw context's projection: 10 pixels per unit, points
// with x above 100 do not project.
bool Project(void* context, const BKVector& p, int& x, int& y)
{
    ++*static_cast<int*>(context);
    if (p.x > 100)
        return false;
    x = static_cast<int>(std::floor(p.x * 10 + 0.5f));
    y = static_cast<int>(std::floor(p.y * 10 + 0.5f));
    return true;
}

TEST(BoundingBox, ScreenPixelAreaClampsToTheViewport)
{
    const BKPlane front(0, 0, 1, 0); // z >= 0 is in front
    struct Case
    {
        const char* name;
        BKBoundingBox box;
        bool result;
        int area;
    } const cases[] = {
        {"inside", {1, 1, 0, 3, 2, 1}, true, 21 * 11},
        {"clamped right and below", {5, -3, 0, 20, 2, 1}, true, 51 * 21},
        {"one pixel", {2, 2, 1, 2, 2, 1}, true, 1},
        {"partly unprojectable", {5, 0, 0, 150, 1, 1}, true, 1 * 11},
        {"nothing projects", {150, 0, 0, 160, 1, 1}, false, -1},
        {"reaches behind the plane", {1, 1, -0.5f, 3, 2, 1}, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int calls = 0;
        int area = -1;
        EXPECT_EQ(c.box.GetScreenPixelArea(front, 100, 50, Project, &calls, area), c.result);
        EXPECT_EQ(area, c.area);
    }
    int calls = 0, area = -1;
    BKBoundingBox(0, 0, -1, 1, 1, 1).GetScreenPixelArea(front, 100, 50, Project, &calls, area);
    EXPECT_EQ(calls, 0) << "corner 0 is behind the plane, so nothing is projected";
}
} // namespace
