/*
 * Checks plane arithmetic, and the regions built from several planes, on small inputs whose
 * answers can be worked out by hand. Free helpers compare vectors and planes component by
 * component within a tolerance, build point arrays and set up partition planes. The first tests
 * cover a single plane and the next ones a plane with accept flags; the last ones combine such
 * planes into a unit cube or a view frustum and ask which points, groups, segments and boxes lie
 * inside. Outputs are often preset to 9s, so that a refused call can be seen to leave them
 * untouched. The tests share no mutable state and can run in any order.
 */
#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOPlane.h"
#include "BKOValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

std::string Str(const BKVector& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// The tolerance is absolute and applies to each component on its own. Both vectors are printed
// whichever component fails, since one number rarely shows what went wrong.
void ExpectNear(const BKVector& actual, const BKVector& expected, float tol = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.y, expected.y, tol) << Str(actual) << " vs " << Str(expected);
    EXPECT_NEAR(actual.z, expected.z, tol) << Str(actual) << " vs " << Str(expected);
}

// Compares raw coefficients, not geometry: (0, 0, 6, -12) and (0, 0, 1, -2) both describe z = 2
// but do not match here. That is how the tests tell a normalised plane from an unnormalised one.
void ExpectPlane(const BKPlane& p, float a, float b, float c, float d, float tol = 1e-5f)
{
    EXPECT_NEAR(p.a, a, tol);
    EXPECT_NEAR(p.b, b, tol);
    EXPECT_NEAR(p.c, c, tol);
    EXPECT_NEAR(p.d, d, tol);
}

BKVectorArray Points(const std::vector<BKVector>& list)
{
    BKVectorArray a;
    // Writing at the current count appends, so an index into the array is the position in the
    // list. The index tables of the group tests rely on that order.
    for (const BKVector& v : list)
        a.SetGrow(a.GetCount(), v);
    return a;
}

// The normal is (p2 - p1) x (p3 - p1) and d is minus its dot product with p1. In the second case
// the edges are (2, 0, 0) and (0, 3, 0), which gives (0, 0, 6) and d = -6 * 2 = -12. Swapping two
// points negates the normal.
TEST(Plane, SetFromPointsKeepsTheCrossProductNormal)
{
    struct Case
    {
        BKVector p1, p2, p3;
        BKPlane expected;
    } const cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0}},
        {{0, 0, 2}, {2, 0, 2}, {0, 3, 2}, {0, 0, 6, -12}}, // not normalised
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1, 0}},  // order flips the side
        {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {0, 0, 0, 0}},   // collinear
    };
    for (const Case& c : cases)
    {
        BKPlane p;
        p.SetFromPoints(c.p1, c.p2, c.p3);
        ExpectPlane(p, c.expected.a, c.expected.b, c.expected.c, c.expected.d);
    }

    // Collinear points leave a zero normal, so there is no length to divide by. The distance is
    // then FLT_MAX for either point, a marker that callers must not take for a real measurement.
    BKPlane degenerate;
    degenerate.SetFromPoints({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    EXPECT_EQ(degenerate.GetDistance({0, 0, 0}), FLT_MAX);
    EXPECT_EQ(degenerate.GetDistance({5, -1, 2}), FLT_MAX);
    // The 7s show that a failed GetNormal still writes its output, clearing it to zero.
    // ProjectVector differs: it leaves its output alone when it fails.
    BKVector n(7, 7, 7);
    EXPECT_FALSE(degenerate.GetNormal(n));
    EXPECT_EQ(n, BKVector(0, 0, 0));
}

TEST(Plane, DistancesAndTheFootFromTheOriginByHand)
{
    // 3x + 4y - 10 = 0: |n| = 5, the foot from the origin is 2 along (0.6, 0.8).
    const BKPlane p(3, 4, 0, -10);
    // Evaluate returns the raw 3 * 6 + 4 * 8 - 10 = 40, while GetDistance divides by the normal's
    // length 5 and gives 8. The sign tells the side: the origin evaluates to -10 and so lies at
    // -2.
    EXPECT_FLOAT_EQ(p.Evaluate({6, 8, 1}), 40.0f);
    EXPECT_FLOAT_EQ(p.GetDistance({0, 0, 0}), -2.0f);
    EXPECT_FLOAT_EQ(p.GetDistance({6, 8, -3}), 8.0f);
    EXPECT_FLOAT_EQ(p.GetDistance({2, 1, 9}), 0.0f);
    // The factor scales the unnormalised normal to reach the foot: -d / |n|^2 = 10 / 25 = 0.4, and
    // 0.4 * (3, 4, 0) = (1.2, 1.6, 0).
    EXPECT_FLOAT_EQ(p.GetOriginFactor(), 0.4f);
    BKVector foot;
    p.GetPointNearestOrigin(foot);
    ExpectNear(foot, {1.2f, 1.6f, 0});
    BKVector n;
    EXPECT_TRUE(p.GetNormal(n));
    ExpectNear(n, {0.6f, 0.8f, 0});

    // With a zero normal the division by |n|^2 has no result, so FLT_MAX is returned as for
    // distances.
    EXPECT_EQ(BKPlane(0, 0, 0, 3).GetOriginFactor(), FLT_MAX);
}

TEST(Plane, SetFromPointNormalStoresAUnitNormal)
{
    BKPlane p;
    EXPECT_TRUE(p.SetFromPointNormal({1, 2, 3}, {0, 0, 2}));
    ExpectPlane(p, 0, 0, 1, -3);
    // The stored normal is (-0.707, -0.707, 0), and d = -(n . point) = 1.414. The origin therefore
    // gets a positive distance although the point itself has positive coordinates.
    EXPECT_TRUE(p.SetFromPointNormal({1, 1, 0}, {-1, -1, 0}));
    EXPECT_NEAR(p.GetDistance({0, 0, 0}), std::sqrt(2.0f), 1e-6f)
        << "the origin is on the normal's side";
    // A zero normal is refused, and the plane from the previous call is cleared as well. After a
    // failure p no longer holds its old value.
    EXPECT_FALSE(p.SetFromPointNormal({1, 2, 3}, {0, 0, 0}));
    ExpectPlane(p, 0, 0, 0, 0);
}

TEST(Plane, ProjectionsOntoThePlane)
{
    const BKPlane z0(0, 0, 1, 0);
    const BKPlane z2(0, 0, 5, -10); // z = 2, normal not of unit length
    const BKPlane diagonal(1, 1, 0, 0);

    BKVector out(9, 9, 9);
    EXPECT_TRUE(z0.ProjectVector({1, 2, 3}, out));
    ExpectNear(out, {1, 2, 0});
    // Only the part along the normal is removed, and d plays no role: (1, 0, 0) - (1 / 2) * (1, 1,
    // 0) = (0.5, -0.5, 0).
    EXPECT_TRUE(diagonal.ProjectVector({1, 0, 0}, out));
    ExpectNear(out, {0.5f, -0.5f, 0});
    // The successful calls above have overwritten out, so it is preset again before the refusals.
    out.Set(9, 9, 9);
    // A vector along the normal projects to zero length, which counts as a failure just like a
    // zero input or a zero normal.
    EXPECT_FALSE(z0.ProjectVector({0, 0, -4}, out));
    EXPECT_FALSE(z0.ProjectVector({0, 0, 0}, out));
    EXPECT_FALSE(BKPlane(0, 0, 0, 1).ProjectVector({1, 0, 0}, out));
    EXPECT_EQ(out, BKVector(9, 9, 9)) << "a failed projection writes nothing";

    // In these rows false does not mean that there is no foot. It comes back for points such as
    // (0, 0, 7), which lie along the normal as seen from the origin; the foot is still written,
    // here (0, 0, 2), and the loop checks it for either result.
    struct Case
    {
        BKPlane plane;
        BKVector point;
        bool result;
        BKVector foot;
    } const cases[] = {
        {z0, {1, 2, 3}, true, {1, 2, 0}},        {z0, {0, 0, 5}, false, {0, 0, 0}},
        {z2, {3, 4, -1}, true, {3, 4, 2}},       {z2, {0, 0, 7}, false, {0, 0, 2}},
        {diagonal, {2, 0, 1}, true, {1, -1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Str(c.point));
        BKVector foot;
        EXPECT_EQ(c.plane.ProjectPoint(c.point, foot), c.result);
        ExpectNear(foot, c.foot);
        EXPECT_NEAR(c.plane.Evaluate(foot), 0.0f, 1e-5f);
    }
}

TEST(Plane, InPlaneVectorLiesInThePlane)
{
    BKVector v;
    EXPECT_TRUE(BKPlane(1, 0, 0, 0).GetInPlaneVector(v));
    EXPECT_EQ(v, BKVector(0, 1, 0));
    EXPECT_TRUE(BKPlane(0, 0, 1, 0).GetInPlaneVector(v));
    ExpectNear(v, {1, 0, 0});
    // Many directions lie in a tilted plane, so the test fixes none of them and checks the
    // property instead. The length check is needed because a zero vector would also pass the dot
    // product.
    const BKPlane tilted(1, 2, 3, 4);
    EXPECT_TRUE(tilted.GetInPlaneVector(v));
    EXPECT_NEAR(v.Dot({1, 2, 3}), 0.0f, 1e-6f);
    EXPECT_GT(v.GetLength(), 0.5f);
}

TEST(Plane, IntersectionLineSatisfiesBothPlanes)
{
    BKVector point(9, 9, 9), dir(9, 9, 9);
    EXPECT_TRUE(BKPlane(0, 0, 1, 0).Intersect(BKPlane(0, 1, 0, 0), point, &dir));
    ExpectNear(point, {0, 0, 0});
    // Either direction along the x axis describes the same line, so the sign is left open.
    EXPECT_NEAR(std::fabs(dir.x), 1.0f, 1e-6f);
    EXPECT_NEAR(dir.y, 0.0f, 1e-6f);
    EXPECT_NEAR(dir.z, 0.0f, 1e-6f);

    // The direction argument may be left out. 2z = 0 and 3y - 3 = 0 give z = 0 and y = 1; x is
    // free along the line and is not checked.
    EXPECT_TRUE(BKPlane(0, 0, 2, 0).Intersect(BKPlane(0, 3, 0, -3), point));
    EXPECT_NEAR(point.y, 1.0f, 1e-6f);
    EXPECT_NEAR(point.z, 0.0f, 1e-6f);

    // Lines along each axis and an oblique one: the point is on both planes, the direction
    // perpendicular to both normals.
    const BKPlane pairs[][2] = {
        {{1, 0, 0, -2}, {0, 1, 0, -3}},
        {{1, 0, 0, -2}, {0, 0, 1, 5}},
        {{0, 2, 0, -1}, {0, 0, 3, 4}},
        {{1, 2, 3, -4}, {-2, 1, 0.5f, 1}},
    };
    for (const auto& pr : pairs)
    {
        // A fatal check, because after a failed call point and dir would still hold the results of
        // the previous pair.
        ASSERT_TRUE(pr[0].Intersect(pr[1], point, &dir));
        // GetDistance is used rather than Evaluate so that the tolerance means a length, whatever
        // the scale of the pair's normals.
        EXPECT_NEAR(pr[0].GetDistance(point), 0.0f, 1e-5f);
        EXPECT_NEAR(pr[1].GetDistance(point), 0.0f, 1e-5f);
        EXPECT_NEAR(dir.GetLength(), 1.0f, 1e-6f);
        EXPECT_NEAR(dir.Dot({pr[0].a, pr[0].b, pr[0].c}), 0.0f, 1e-5f);
        EXPECT_NEAR(dir.Dot({pr[1].a, pr[1].b, pr[1].c}), 0.0f, 1e-5f);
    }

    point.Set(9, 9, 9);
    dir.Set(9, 9, 9);
    // z = 0 and z = 2 are parallel although their normals point in opposite ways, and the second
    // pair contains a plane with a zero normal. Both are refused before either output is written.
    EXPECT_FALSE(BKPlane(0, 0, 1, 0).Intersect(BKPlane(0, 0, -2, 4), point, &dir));
    EXPECT_FALSE(BKPlane(0, 0, 0, 1).Intersect(BKPlane(0, 0, 1, 0), point, &dir));
    EXPECT_EQ(point, BKVector(9, 9, 9));
    EXPECT_EQ(dir, BKVector(9, 9, 9));
}

TEST(Plane, TransformMovesThePlaneWithSpace)
{
    BKMatrix4 shift;
    shift.PreTranslate(0, 0, 2);
    BKPlane p(0, 0, 2, -2); // z = 1
    // Transform also normalises: (0, 0, 2, -2) is z = 1, the shift takes it to z = 3, and the
    // result is (0, 0, 1, -3) rather than a multiple of it.
    EXPECT_TRUE(p.Transform(shift));
    ExpectPlane(p, 0, 0, 1, -3);

    // A right-handed quarter turn about x carries y = 1 onto z = 1.
    BKMatrix4 turn;
    turn.RotateTransposed(1, 0, 0, kPi / 2);
    BKPlane q(0, 1, 0, -1);
    EXPECT_TRUE(q.Transform(turn));
    ExpectPlane(q, 0, 0, 1, -1);

    // A point of the plane, moved with it, stays on it.
    BKMatrix4 m;
    m.RotateTransposed(1, 2, 3, 0.7f);
    m.PreTranslate(4, -5, 6);
    const BKPlane original(2, -1, 3, 5);
    // Transform works in place, so a copy is moved and the original stays available for
    // comparison.
    BKPlane moved = original;
    ASSERT_TRUE(moved.Transform(m));
    BKVector onPlane;
    original.ProjectPoint({1, 1, 1}, onPlane);
    onPlane.TransformPoint(m);
    EXPECT_NEAR(moved.Evaluate(onPlane), 0.0f, 1e-4f);
    // Signed distances survive a rigid motion.
    BKVector off(0, 0, 0);
    // off becomes the image of the origin under m. Its distance from the moved plane must equal
    // the origin's distance from the original, 5 / sqrt(14) or about 1.336.
    off.TransformPoint(m);
    EXPECT_NEAR(moved.GetDistance(off), original.GetDistance({0, 0, 0}), 1e-4f);
}

TEST(PartitionPlane, DefaultsAndCopies)
{
    BKPartitionPlane p;
    // The expected name is 15 characters long and stops before the final e. The region class below
    // is also compared with a 15-character name.
    EXPECT_EQ(std::u16string(p.GetClassName()), u"BKPartitionPlan");
    EXPECT_EQ(p.GetID(), -1);
    ExpectPlane(p.GetPlane(), 0, 0, 1, 0);
    EXPECT_EQ(p.GetAcceptFlags(), 0);
    EXPECT_FALSE(p.IsRequired());
    EXPECT_FALSE(p.Classify({0, 0, 1})) << "no flags accept nothing";

    p.SetID(4);
    p.SetPlane(BKPlane(1, 0, 0, 0));
    p.SetAcceptFlags(5);
    p.SetRequired(true);
    // Constructed first and assigned afterwards, so that the assignment operator is tested and not
    // the copy constructor.
    BKPartitionPlane q;
    q = p;
    EXPECT_EQ(q.GetID(), 4);
    ExpectPlane(q.GetPlane(), 1, 0, 0, 0);
    EXPECT_EQ(q.GetAcceptFlags(), 5);
    EXPECT_TRUE(q.IsRequired());
}

TEST(PartitionPlane, ClassifiesPointsAndGroupsBySide)
{
    // The flags form a bit mask of accepted sides: 1 in front, 2 on the plane, 4 behind. Flag 3
    // therefore takes z = 0 as well as z = 1. The planes in the loop keep their default, z = 0
    // facing +z.
    struct Case
    {
        uint8_t flags;
        BKVector point;
        bool accepted;
    } const points[] = {
        {1, {0, 0, 1}, true},       {1, {0, 0, 0}, false},  {1, {0, 0, -1}, false},
        {3, {0, 0, 0}, true},       {3, {0, 0, -1}, false}, {4, {0, 0, -1}, true},
        {2, {5, 5, 1e-31f}, true}, // within 1e-30 of the plane counts as on it
        {2, {5, 5, 1e-29f}, false},
    };
    for (const Case& c : points)
    {
        BKPartitionPlane p;
        p.SetAcceptFlags(c.flags);
        EXPECT_EQ(p.Classify(c.point), c.accepted) << int(c.flags) << " " << Str(c.point);
    }

    // Each group paired with the one flag that accepts it.
    struct Group
    {
        std::vector<BKVector> points;
        uint8_t flag;
    } const groups[] = {
        {{}, 4},
        {{{0, 0, 1}, {1, 1, 2}}, 1},
        {{{0, 0, -1}, {1, 1, -2}}, 4},
        {{{0, 0, 1}, {0, 0, -1}}, 2}, // straddles
        {{{0, 0, 1}, {3, 3, 0}}, 2},  // touches
    };
    // A group gets one side as a whole: 1 if all points are in front, 4 if all are behind, 2 for
    // anything mixed or touching. {z = 1, z = 0} is therefore 2, not 1. An empty array comes out
    // as 4.
    for (const Group& g : groups)
    {
        const BKVectorArray pts = Points(g.points);
        // The order of the indices must not change the side, so the two points are visited
        // backwards.
        const int reversed[] = {1, 0};
        for (uint8_t flag : {1, 2, 4})
        {
            BKPartitionPlane p;
            p.SetAcceptFlags(flag);
            EXPECT_EQ(p.ClassifyPoints(pts), flag == g.flag) << g.points.size() << " " << int(flag);
            // The index table names two points, so the empty group is left out here.
            if (pts.GetCount() == 2)
            {
                EXPECT_EQ(p.ClassifyIndexedPoints(pts, reversed, 2), flag == g.flag);
            }
        }
    }

    BKPartitionPlane all;
    all.SetAcceptFlags(7);
    const BKVectorArray pts = Points({{0, 0, 1}});
    // Zero indices are refused even with all flags set, unlike the empty array above, which flag 4
    // accepts. The second call shows that the count decides, not the pointer.
    EXPECT_FALSE(all.ClassifyIndexedPoints(pts, nullptr, 0));
    const int one[] = {0};
    EXPECT_FALSE(all.ClassifyIndexedPoints(pts, one, 0)) << "no indices, no group";
}

// Flags 1 keep the open half-space in front of the plane; flags 3 include the plane itself.
BKPartitionPlane Half(const BKPlane& plane, uint8_t flags, bool required)
{
    BKPartitionPlane p;
    p.SetPlane(plane);
    p.SetAcceptFlags(flags);
    p.SetRequired(required);
    return p;
}

// The cube [0, 1]^3 as six required planes facing inwards, faces included.
void AddUnitCube(BKPartitionerPlanes& region)
{
    // A face such as (-1, 0, 0, 1) means 1 - x >= 0, so its front is the side with x below 1. The
    // order of the list matters to the clipping test, which expects crossings in plane order.
    const BKPlane faces[] = {{1, 0, 0, 0},  {-1, 0, 0, 1}, {0, 1, 0, 0},
                             {0, -1, 0, 1}, {0, 0, 1, 0},  {0, 0, -1, 1}};
    // AddPlane returns the index of the new plane, so a negative value is a failure. A failed
    // assertion leaves this helper but not the test that called it.
    for (const BKPlane& f : faces)
        ASSERT_GE(region.AddPlane(Half(f, 3, true)), 0);
}

TEST(PartitionerPlanes, MinimumCountAndRequiredPlanes)
{
    BKPartitionerPlanes region;
    EXPECT_EQ(std::u16string(region.GetClassName()), u"BKPartitionerPl");
    // -1 stands for no minimum, in which case all planes must accept.
    EXPECT_EQ(region.GetMinNumInside(), -1);
    EXPECT_FALSE(region.IsInside(BKVector(0, 0, 0))) << "no planes accept nothing";

    EXPECT_EQ(region.AddPlane(Half({1, 0, 0, 0}, 1, false)), 0);
    EXPECT_EQ(region.AddPlane(Half({0, 1, 0, 0}, 1, false)), 1);
    // In front of x = 0 but behind y = 0, so exactly one of the two planes accepts it. The answer
    // changes once the minimum is 1.
    const BKVector p(1, -1, 0);
    EXPECT_FALSE(region.IsInside(p)) << "all planes by default";
    EXPECT_TRUE(region.IsInside(BKVector(1, 1, 0)));
    region.SetMinNumInside(1);
    EXPECT_TRUE(region.IsInside(p));
    EXPECT_FALSE(region.IsInside(BKVector(-1, -1, 0)));

    // Once enough planes accepted, a later required plane is not consulted.
    region.AddPlane(Half({0, 0, 1, 0}, 1, true));
    // The first plane accepts and reaches the minimum of 1, so the required plane z = 0, which
    // would refuse z = -1, has no say. The order in which planes are added is therefore part of a
    // region's meaning.
    EXPECT_TRUE(region.IsInside(BKVector(1, 1, -1)));
    BKPartitionerPlanes requiredFirst;
    requiredFirst.AddPlane(Half({0, 0, 1, 0}, 1, true));
    requiredFirst.AddPlane(Half({1, 0, 0, 0}, 1, false));
    requiredFirst.SetMinNumInside(1);
    EXPECT_FALSE(requiredFirst.IsInside(BKVector(1, 1, -1)));
    // An accepting required plane counts towards the minimum too: x = -1 fails the second plane,
    // yet the first alone is enough.
    EXPECT_TRUE(requiredFirst.IsInside(BKVector(-1, 1, 1)));
}

TEST(PartitionerPlanes, PointGroupsAndPolygons)
{
    BKPartitionerPlanes cube;
    AddUnitCube(cube);
    const BKVectorArray pts = Points({{0.2f, 0.2f, 0.5f},
                                      {0.8f, 0.2f, 0.5f},
                                      {0.5f, 0.8f, 0.5f},
                                      {2, 0.5f, 0.5f},
                                      {3, 0.5f, 0.5f},
                                      {3, 2, 0.5f},
                                      {-5, -5, 0.5f},
                                      {5, -5, 0.5f},
                                      {0, 10, 0.5f}});
    // The points spread across the faces, so for each plane the group counts as 2, which the
    // cube's flags 3 accept.
    EXPECT_TRUE(cube.IsInside(pts)) << "a group straddling faces counts as on them";

    // The group test goes plane by plane and refuses when all points are behind one face, as with
    // x = 2, 3, 3. The last triangle lies around the cube, so no single face excludes it. The
    // polygon test looks at the outline and answers false, although the triangle covers the cube's
    // cross-section.
    struct Case
    {
        std::vector<int> indices;
        bool group;
        bool polygon;
    } const cases[] = {
        {{0, 1, 2}, true, true},   // inside
        {{0, 1, 3}, true, true},   // one corner outside
        {{3, 4, 5}, false, false}, // wholly beyond the face x = 1
        {{6, 7, 8}, true, false},  // surrounds the cube: its outline misses it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.indices));
        const int n = static_cast<int>(c.indices.size());
        EXPECT_EQ(cube.IsInside(pts, c.indices.data(), n), c.group);
        EXPECT_EQ(cube.IsPolygonInside(pts, c.indices.data(), n), c.polygon);
    }
}

TEST(PartitionerPlanes, ClipSegmentAgainstACube)
{
    BKPartitionerPlanes cube;
    AddUnitCube(cube);
    // The ends do not keep the direction of the segment: an end that starts inside comes first,
    // followed by the crossing. In the oblique row y = 0 is met at t = 1/3, giving z = 0.7, and z
    // = 1 at t = 0.8 / 1.5, giving y = 0.3. The last row crosses x = 0 and x = 1, but at y = 2,
    // outside the cube.
    struct Case
    {
        BKVector p0, p1;
        bool result;
        BKVector a, b;
    } const cases[] = {
        {{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}, true, {0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
        {{2, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
        // Crossings come in plane order: x = 0 before x = 1.
        {{2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, true, {0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}},
        {{0.5f, -0.5f, 0.2f}, {0.5f, 1, 1.7f}, true, {0.5f, 0, 0.7f}, {0.5f, 0.3f, 1}},
        {{2, 2, 2}, {3, 2, 2}, false, {}, {}},
        {{-1, 2, 0.5f}, {2, 2, 0.5f}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Str(c.p0) + " " + Str(c.p1));
        BKVector a(9, 9, 9), b(9, 9, 9);
        ASSERT_EQ(cube.ClipSegment(c.p0, c.p1, &a, &b), c.result);
        if (c.result)
        {
            ExpectNear(a, c.a);
            ExpectNear(b, c.b);
        }
        else
        {
            EXPECT_EQ(a, BKVector(9, 9, 9));
            EXPECT_EQ(b, BKVector(9, 9, 9));
        }
    }
}

TEST(PartitionerPlanes, BoxTestIsConservative)
{
    BKPartitionerPlanes none;
    // A region without planes lets a box through, while it refuses a point.
    EXPECT_TRUE(none.IsBoxInside(BKBoundingBox(5, 5, 5, 6, 6, 6)));

    BKPartitionerPlanes cube;
    AddUnitCube(cube);
    // Flags play no part: the box test only asks whether a box is wholly behind a plane.
    cube.GetPlane(0).SetAcceptFlags(0);
    // True means that no single plane has the whole box behind it, so it is not proof of overlap.
    // The corner box meets the cube in the one point (1, 1, 1), which lies on the faces and not
    // behind them.
    struct Case
    {
        BKBoundingBox box;
        bool inside;
    } const cases[] = {
        {{0.2f, 0.2f, 0.2f, 0.4f, 0.4f, 0.4f}, true},
        {{0.5f, 0.5f, 0.5f, 3, 3, 3}, true}, // straddles
        {{-2, -2, -2, 3, 3, 3}, true},       // encloses
        {{2, 0, 0, 3, 1, 1}, false},         // beyond x = 1
        {{-1, 2, -1, 2, 3, 2}, false},       // beyond y = 1
        {{1, 1, 1, 2, 2, 2}, true},          // touches a corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(cube.IsBoxInside(c.box), c.inside) << Str(c.box.m_vMin) << Str(c.box.m_vMax);
}

TEST(PartitionerPlanes, FrustumFromTheEyeRectangle)
{
    BKPartitionerPlanes refused;
    // A near distance of 0 is refused, and so is a matrix that cannot be inverted. Neither attempt
    // leaves planes behind.
    EXPECT_FALSE(refused.SetFrustum(BKFloatRect(-1, -1, 1, 1), 0, 10, BKMatrix4()));
    BKMatrix4 singular;
    singular.Zero();
    EXPECT_FALSE(refused.SetFrustum(BKFloatRect(-1, -1, 1, 1), 1, 10, singular));
    EXPECT_EQ(refused.GetNumPlanes(), 0);

    BKPartitionerPlanes eye;
    // The rectangle lies at the near distance 1, where it reaches 1 to each side; at distance d
    // the frustum therefore reaches d.
    ASSERT_TRUE(eye.SetFrustum(BKFloatRect(-1, -1, 1, 1), 1, 10, BKMatrix4()));
    EXPECT_EQ(eye.GetNumPlanes(), 6);
    EXPECT_EQ(eye.GetMinNumInside(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(eye.GetPlane(i).IsRequired());
        // Flag 1 alone excludes the faces themselves, unlike the cube, which uses 3.
        EXPECT_EQ(eye.GetPlane(i).GetAcceptFlags(), 1);
    }
    // At distance 5 the frustum spans -5..5 in x and y.
    struct Case
    {
        BKVector p;
        bool inside;
    } const cases[] = {
        {{0, 0, -5}, true},      {{0, 0, -0.5f}, false},      {{0, 0, -11}, false},
        {{4.9f, 0, -5}, true},   {{5.1f, 0, -5}, false},      {{0, -4.9f, -5}, true},
        {{0, -5.1f, -5}, false}, {{9.5f, 9.5f, -9.9f}, true}, {{0, 0, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eye.IsInside(c.p), c.inside) << Str(c.p);
    EXPECT_TRUE(eye.IsBoxInside(BKBoundingBox(-1, -1, -2, 1, 1, -0.5f))) << "straddles near";
    // This box ends at z = -0.5, wholly in front of the near plane z = -1. The next one starts at
    // x = 6, where the frustum reaches at most 5 for its depths.
    EXPECT_FALSE(eye.IsBoxInside(BKBoundingBox(-1, -1, -0.5f, 1, 1, 0)));
    EXPECT_FALSE(eye.IsBoxInside(BKBoundingBox(6, -1, -5, 7, 1, -4)));

    // The model-view matrix puts the eye at z = 10 looking down -z: the planes come out in
    // model space.
    BKMatrix4 modelView;
    modelView.PreTranslate(0, 0, -10);
    BKPartitionerPlanes model;
    ASSERT_TRUE(model.SetFrustum(BKFloatRect(-1, -1, 1, 1), 1, 10, modelView));
    EXPECT_TRUE(model.IsInside(BKVector(0, 0, 5)));
    EXPECT_TRUE(model.IsInside(BKVector(4.9f, 0, 5)));
    // Model z = 9.6 is eye z = -0.4, nearer than the near plane. Model z = -0.5 becomes -10.5,
    // beyond the far plane.
    EXPECT_FALSE(model.IsInside(BKVector(0, 0, 9.6f)));
    EXPECT_FALSE(model.IsInside(BKVector(0, 0, -0.5f)));
}

TEST(PartitionerPlanes, OffsetTransformAndCopies)
{
    BKPartitionerPlanes cube;
    AddUnitCube(cube);
    // A positive offset pushes the faces outwards, so the cube grows to -0.5 to 1.5 on each axis.
    // The shift below then moves its x range to 9.5 to 11.5.
    cube.Offset(0.5f);
    EXPECT_TRUE(cube.IsInside(BKVector(1.4f, 0.5f, -0.4f)));
    EXPECT_FALSE(cube.IsInside(BKVector(1.6f, 0.5f, 0.5f)));
    EXPECT_FALSE(cube.IsInside(BKVector(0.5f, -0.6f, 0.5f)));

    BKMatrix4 shift;
    shift.PreTranslate(10, 0, 0);
    cube.Transform(shift);
    EXPECT_TRUE(cube.IsInside(BKVector(11.4f, 0.5f, 0.5f)));
    EXPECT_FALSE(cube.IsInside(BKVector(1, 0.5f, 0.5f)));

    cube.SetMinNumInside(5);
    // The caller owns the clone. planes below merely borrows it and must not outlive it.
    std::unique_ptr<BKPartitioner> clone(cube.Clone());
    ASSERT_NE(clone, nullptr);
    auto* planes = dynamic_cast<BKPartitionerPlanes*>(clone.get());
    ASSERT_NE(planes, nullptr);
    EXPECT_EQ(planes->GetNumPlanes(), 6);
    EXPECT_EQ(planes->GetMinNumInside(), 5);
    EXPECT_TRUE(clone->IsInside(BKVector(11.4f, 0.5f, 0.5f)));
    // This brings the original's x range back to 10 to 11. The clone still accepts 11.4, which
    // would fail if the two shared planes.
    cube.Offset(-0.5f);
    EXPECT_TRUE(clone->IsInside(BKVector(11.4f, 0.5f, 0.5f))) << "the clone has its own planes";

    BKPartitionerPlanes merged;
    merged.AddPlane(Half({0, 0, 1, 0}, 1, false));
    // CopyFrom appends planes but replaces the minimum: 1 + 6 = 7 planes, and the count of 5 comes
    // from the source.
    ASSERT_TRUE(merged.CopyFrom(*planes));
    EXPECT_EQ(merged.GetNumPlanes(), 7) << "planes already held stay";
    EXPECT_EQ(merged.GetMinNumInside(), 5);
    // Copying from itself must stop at the 7 planes held at the start, giving 14. Index 7 is then
    // the copy of the first plane, z = 0.
    ASSERT_TRUE(merged.CopyFrom(merged));
    EXPECT_EQ(merged.GetNumPlanes(), 14);
    ExpectPlane(merged.GetPlane(7).GetPlane(), 0, 0, 1, 0);
}
} // namespace
