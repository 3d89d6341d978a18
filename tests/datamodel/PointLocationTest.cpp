/*
 * Checks which element of a part contains a given point, through the test of a single element, the
 * linear search, the search for many points at once and the search tree. The first three work
 * directly on elements and nodes, while the tree is built from a part and must be rebuilt when
 * that part changes. The search for many points gives the element number, -1 for a point inside
 * the node box but in no element, and -999 for a point outside the box. Points on shared faces,
 * slanted faces, degenerate elements and outdated trees get tests of their own, and the ways of
 * searching are compared with each other.
 */
#include "BKOBBTree.h"
#include "BKOBoundingBox.h"
#include "BKOFEMPart.h"
#include "ElementFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

using elemtest::Element;
using elemtest::MakeElements;
using elemtest::MakeNodes;
using elemtest::MakePart;
using elemtest::Ref;
using elemtest::Sequence;

namespace
{

const int kSolidTypes[] = {
    BK_ELEMENT_TETRAHEDRON,   BK_ELEMENT_TETRAHEDRON_10, BK_ELEMENT_HEXAHEDRON,
    BK_ELEMENT_HEXAHEDRON_20, BK_ELEMENT_PENTAHEDRON,    BK_ELEMENT_PENTAHEDRON_15,
    BK_ELEMENT_BRICK,         BK_ELEMENT_THICK_SHELL,    BK_ELEMENT_PYRAMID,
    BK_ELEMENT_PYRAMID_13,
};

// One element of the type on its reference nodes, scaled by 2 and moved (exactly
// representable, so axis-aligned faces stay exact).
struct SingleElement
{
    explicit SingleElement(int t)
        : type(t), coordinates(elemtest::ReferenceNodes(t, 2.0f, BKVector(1, -3, 0.5f))),
          elements(MakeElements({{t, Sequence(BKElementTypeTable[t].m_iNumNodes)}})),
          nodes(MakeNodes(coordinates))
    {
    }

    BKVector Corner(int k) const { return coordinates[k]; }
    // Averages the corner nodes only, which come first in the coordinate list, so middle nodes of
    // the higher types do not pull on the result.
    BKVector Centre() const
    {
        const int corners = BKElementTypeTable[type].m_iNumCornerNodes;
        return elemtest::Mean(
            std::vector<BKVector>(coordinates.begin(), coordinates.begin() + corners));
    }
    // Takes the corners of the face from the type table, so face numbers here are the same as
    // those the search reports.
    BKVector FaceCentre(int f) const
    {
        const BKElementFace& face = BKElementTypeTable[type].m_pCornerFaces[f];
        std::vector<BKVector> corners;
        for (int k = 0; k < face.m_iNumNodes; ++k)
            corners.push_back(coordinates[face.m_aiNodes[k]]);
        return elemtest::Mean(corners);
    }
    // Whether every corner of face f shares one coordinate exactly.
    bool FaceIsAxisAligned(int f) const
    {
        const BKElementFace& face = BKElementTypeTable[type].m_pCornerFaces[f];
        for (int axis = 0; axis < 3; ++axis)
        {
            bool same = true;
            for (int k = 1; k < face.m_iNumNodes; ++k)
                same = same && (&coordinates[face.m_aiNodes[k]].x)[axis] ==
                                   (&coordinates[face.m_aiNodes[0]].x)[axis];
            if (same)
                return true;
        }
        return false;
    }

    // Members are initialised in this order, whatever the constructor's list says. The nodes are
    // made from coordinates, which therefore has to be declared before them.
    int type;
    std::vector<BKVector> coordinates;
    Ref<BKDataFEMElements> elements;
    Ref<BKNodes> nodes;
};

int Locate(const BKDataFEMElements& elements, const BKNodes& nodes, const BKVector& p)
{
    BKVectorArray points(p);
    BKIntArray out;
    EXPECT_TRUE(elements.FindElementsForPoints(points, nullptr, nodes, out));
    // An answer with other than one entry is turned into -12345, a number that no test expects, so
    // the caller's comparison fails instead of reading out[0] from an empty array.
    return out.GetCount() == 1 ? out[0] : -12345;
}

} // namespace

TEST(PointLocationTest, SolidTypesLocateInsideOnFaceAndOutside)
{
    for (int type : kSolidTypes)
    {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const SingleElement el(type);
        const BKDataFEMElements& elements = *el.elements;
        const BKNodes& nodes = *el.nodes;
        BKBoundingBox nodeBox;
        // Expand can only enlarge a box, so it has to start undefined to end up as exactly the box
        // of the nodes.
        nodeBox.SetUndefined();
        nodeBox.Expand(*nodes.GetCoordinates());
        const BKVector c = el.Centre();

        // Starts at 99, so that the -1 expected for an inner point must have been written by the
        // call.
        int face = 99;
        EXPECT_TRUE(elements.IsPointInElement(0, c, nodes, &face));
        EXPECT_EQ(face, -1);

        for (int f = 0; f < BKElementTypeTable[type].m_iNumFaces; ++f)
        {
            SCOPED_TRACE(testing::Message() << "face " << f);
            const BKVector onFace = el.FaceCentre(f);
            // Both points lie on the line from the centre through the face centre: a factor of 0.9
            // stops short of the face and 1.2 passes it. This holds for each face because the
            // centre is inside the element.
            const BKVector inside = c + (onFace - c) * 0.9f;
            const BKVector outside = c + (onFace - c) * 1.2f;

            EXPECT_TRUE(elements.IsPointInElement(0, inside, nodes, &face));
            EXPECT_EQ(face, -1);
            EXPECT_EQ(Locate(elements, nodes, inside), 0);

            EXPECT_TRUE(elements.IsPointInElement(0, onFace, nodes, &face));
            // On an axis-aligned face the point lies exactly in the plane, so the face must be
            // named. On a slanted one, rounding can put it just inside, and then -1 is right as
            // well.
            if (el.FaceIsAxisAligned(f))
                EXPECT_EQ(face, f);
            else
                EXPECT_TRUE(face == f || face == -1) << face;
            EXPECT_EQ(Locate(elements, nodes, onFace), 0);
            int element = -5;
            // A tolerance of 0 must still accept a point on the face, since the boundary belongs
            // to the element.
            EXPECT_TRUE(elements.FindElementContainingPoint(onFace, nodes, element, face, 0.0f));
            EXPECT_EQ(element, 0);

            EXPECT_FALSE(elements.IsPointInElement(0, outside, nodes, &face));
            float distance = -1;
            EXPECT_FALSE(elements.FindElementContainingPoint(outside, nodes, element, face, 0.0f,
                                                             &distance));
            EXPECT_EQ(element, -1);
            // Past a slanted face the point can still lie in the node box, which gives -1;
            // otherwise it has left the box and gives -999. The box built above decides which one
            // to expect.
            EXPECT_EQ(Locate(elements, nodes, outside), nodeBox.Contains(outside) ? -1 : -999);
        }

        // Convex combinations of the corners with all weights positive lie inside.
        std::mt19937 rng(type);
        // Weights of at least 0.05 keep the points off the faces, where rounding could decide the
        // answer. The generator is seeded with the type, so a failing point comes back on the next
        // run.
        std::uniform_real_distribution<float> weight(0.05f, 1.0f);
        const int corners = BKElementTypeTable[type].m_iNumCornerNodes;
        for (int trial = 0; trial < 50; ++trial)
        {
            // The sums are kept in double and rounded to float once at the end, so the point stays
            // a true mean of the corners as closely as float allows.
            double sum = 0, x = 0, y = 0, z = 0;
            for (int k = 0; k < corners; ++k)
            {
                const double w = weight(rng);
                sum += w;
                x += w * el.Corner(k).x;
                y += w * el.Corner(k).y;
                z += w * el.Corner(k).z;
            }
            const BKVector p(float(x / sum), float(y / sum), float(z / sum));
            EXPECT_TRUE(elements.IsPointInElement(0, p, nodes)) << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST(PointLocationTest, TypesWithoutVolumeContainNoPoint)
{
    const int types[] = {BK_ELEMENT_BEAM,       BK_ELEMENT_BEAM_3, BK_ELEMENT_TRIANGLE,
                         BK_ELEMENT_TRIANGLE_6, BK_ELEMENT_QUAD,   BK_ELEMENT_QUAD_8,
                         BK_ELEMENT_QUAD_9,     BK_ELEMENT_SHELL,  BK_ELEMENT_RIGID_SHELL,
                         BK_ELEMENT_POINT,      BK_ELEMENT_UNKNOWN};
    for (int type : types)
    {
        SCOPED_TRACE(testing::Message() << "type " << type);
        // A second node set point above the element, so that the node box has a volume.
        std::vector<BKVector> coordinates = elemtest::ReferenceNodes(type);
        // The two added nodes belong to the node set but not to the element. They put all test
        // points inside the node box, so the expected answer is -1 and not -999.
        coordinates.push_back(BKVector(1, 1, 1));
        coordinates.push_back(BKVector(-1, -1, -1));
        Ref<BKDataFEMElements> elements(
            MakeElements({{type, Sequence(BKElementTypeTable[type].m_iNumNodes)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        // Below, on and above the element's plane or line.
        for (const BKVector& p : {BKVector(0.25f, 0.25f, -0.1f), BKVector(0.25f, 0.25f, 0.0f),
                                  BKVector(0.25f, 0.0f, 0.0f), BKVector(0.25f, 0.25f, 0.1f)})
        {
            EXPECT_FALSE(elements->IsPointInElement(0, p, *nodes));
            int element = 7, face = 7;
            // The tolerance of 1 is far larger than the distance of 0.1 from the plane, so a
            // refusal comes from the type and not from the distance. The element number must
            // change from 7 to -1.
            EXPECT_FALSE(elements->FindElementContainingPoint(p, *nodes, element, face, 1.0f));
            EXPECT_EQ(element, -1);
            EXPECT_EQ(Locate(*elements, *nodes, p), -1);
            // A type without nodes has no node list to pass to the direct face test.
            if (BKElementTypeTable[type].m_iNumNodes > 0)
            {
                EXPECT_FALSE(BKDataFEMElements::IsPointInsideFaces(
                    p, *nodes->GetCoordinates(), elements->GetElementNodes(0),
                    BKElementTypeTable[type].m_iNumNodes, type, &face));
            }
        }
    }
}

TEST(PointLocationTest, NearestFacePlaneWithinTolerance)
{
    // Just beyond the slanted face of a tetrahedron, inside its box and farther from the
    // other face planes.
    Ref<BKDataFEMElements> elements(MakeElements({{BK_ELEMENT_TETRAHEDRON, {0, 1, 2, 3}}}));
    Ref<BKNodes> nodes(MakeNodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    // A step of 0.01 / sqrt(3) along each axis moves the point 0.01 along the normal of the
    // slanted face x + y + z = 1. The other three planes are then about 0.34 away, so the slanted
    // face is clearly the nearest.
    const float step = 0.01f / std::sqrt(3.0f);
    const BKVector p(1.0f / 3 + step, 1.0f / 3 + step, 1.0f / 3 + step);
    EXPECT_FALSE(elements->IsPointInElement(0, p, *nodes));

    int element = -5, face = -5;
    float distance = -1;
    // The distance of 0.01 is within the tolerance of 0.1, so the element is accepted and its
    // nearest face reported. With 0.005 below, the same point is refused and the distance becomes
    // FLT_MAX.
    EXPECT_TRUE(elements->FindElementContainingPoint(p, *nodes, element, face, 0.1f, &distance));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(face, 2);
    EXPECT_NEAR(distance, 0.01f, 1e-5f);

    EXPECT_FALSE(elements->FindElementContainingPoint(p, *nodes, element, face, 0.005f, &distance));
    EXPECT_EQ(element, -1);
    EXPECT_EQ(distance, FLT_MAX);

    // Outside the box there is no candidate and the distance is not written.
    distance = -1;
    EXPECT_FALSE(
        elements->FindElementContainingPoint({2, 2, 2}, *nodes, element, face, 10.0f, &distance));
    EXPECT_EQ(distance, -1);
}

TEST(PointLocationTest, DegenerateElementsAreHandledSoundly)
{
    // A hexahedron collapsed into a wedge by repeated nodes: one face shrinks to an edge.
    const std::vector<BKVector> wedge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    {
        Ref<BKDataFEMElements> elements(
            MakeElements({{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 2, 3, 4, 5, 5}}}));
        Ref<BKNodes> nodes(MakeNodes(wedge));
        // The wedge covers x + y <= 1 between z = 0 and z = 1. Both points have a sum below 1,
        // while (0.6, 0.6, 0.5) below has 1.2: inside the box but beyond the slanted side.
        for (const BKVector& p : {BKVector(0.25f, 0.25f, 0.5f), BKVector(0.1f, 0.8f, 0.9f)})
        {
            EXPECT_TRUE(elements->IsPointInElement(0, p, *nodes));
            EXPECT_EQ(Locate(*elements, *nodes, p), 0);
        }
        EXPECT_FALSE(elements->IsPointInElement(0, {0.6f, 0.6f, 0.5f}, *nodes));
        EXPECT_EQ(Locate(*elements, *nodes, {0.6f, 0.6f, 0.5f}), -1);
    }
    // All nodes in one point: no volume, no face plane, no division by zero.
    {
        Ref<BKDataFEMElements> elements(
            MakeElements({{BK_ELEMENT_HEXAHEDRON, {0, 0, 0, 0, 0, 0, 0, 0}}}));
        // The two unused nodes at 0 and 2 give the node box a volume around the point, so the
        // answer is -1 for no element and not -999 for outside the box.
        Ref<BKNodes> nodes(MakeNodes({{1, 1, 1}, {0, 0, 0}, {2, 2, 2}}));
        EXPECT_FALSE(elements->IsPointInElement(0, {1, 1, 1}, *nodes));
        int element, face;
        EXPECT_FALSE(elements->FindElementContainingPoint({1, 1, 1}, *nodes, element, face, 1.0f));
        EXPECT_EQ(Locate(*elements, *nodes, {1, 1, 1}), -1);
    }
    // A node outside the node set, and a node with an undefined coordinate: the element has
    // no geometry, and the other element is still found.
    for (int bad : {0, 1})
    {
        SCOPED_TRACE(bad ? "undefined coordinate" : "node outside the set");
        std::vector<BKVector> coordinates = elemtest::ReferenceNodes(BK_ELEMENT_HEXAHEDRON);
        // The second hexahedron is 2 further along x. A gap separates it from the first, so
        // inSecond can belong to it alone.
        for (const BKVector& p : elemtest::ReferenceNodes(BK_ELEMENT_HEXAHEDRON, 1.0f, {2, 0, 0}))
            coordinates.push_back(p);
        std::vector<int> first = Sequence(8);
        // Only one corner, number 6, is spoiled in either way: by an undefined position, or by the
        // index 1000 into a set of 16 nodes. That is enough to take all geometry from the element.
        if (bad)
            coordinates[6] = BK_UNDEFINED_VECTOR;
        else
            first[6] = 1000;
        Ref<BKDataFEMPart> part(
            MakePart({{BK_ELEMENT_HEXAHEDRON, first}, {BK_ELEMENT_HEXAHEDRON, Sequence(8, 8)}},
                     coordinates));
        const BKDataFEMElements& elements = *part->GetElements();
        const BKNodes& nodes = *part->GetNodes();
        const BKVector inFirst(0.5f, 0.5f, 0.5f), inSecond(2.5f, 0.5f, 0.5f);
        EXPECT_FALSE(elements.IsPointInElement(0, inFirst, nodes));
        BKVector centre;
        elements.ComputeElementCenter(0, nodes, centre);
        EXPECT_TRUE(BKIsUndefinedVector(centre));
        BKBoundingBox box;
        // The box starts undefined and must stay so, since a box made from the seven good corners
        // would offer the element as a candidate.
        box.SetUndefined();
        elements.ComputeElementBoundingBox(0, nodes, box);
        EXPECT_FALSE(box.IsValid());

        int element, face;
        EXPECT_FALSE(elements.FindElementContainingPoint(inFirst, nodes, element, face, 0.1f));
        EXPECT_TRUE(elements.FindElementContainingPoint(inSecond, nodes, element, face, 0.0f));
        EXPECT_EQ(element, 1);
        // Building the tree must succeed despite the bad element, and the good one must keep its
        // number, 1, in it.
        ASSERT_TRUE(part->CreateSearchTree(false));
        EXPECT_FALSE(part->GetSearchTree()->FindElementContainingPoint(inFirst, &element));
        EXPECT_TRUE(part->GetSearchTree()->FindElementContainingPoint(inSecond, &element));
        EXPECT_EQ(element, 1);
        BKVectorArray points;
        ASSERT_TRUE(points.AddGrow(&inFirst, 1));
        ASSERT_TRUE(points.AddGrow(&inSecond, 1));
        BKIntArray out;
        ASSERT_TRUE(elements.FindElementsForPoints(points, nullptr, nodes, out));
        // The first point is still inside the box of the remaining nodes, so it counts as in no
        // element and not as outside.
        EXPECT_EQ(out[0], -1);
        EXPECT_EQ(out[1], 1);
    }
}

TEST(PointLocationTest, PointsToElementsMarksFirstElementAndOutsiders)
{
    // A 2 x 2 x 1 block without its last element, so that part of the node box is empty.
    elemtest::HexBlock block = elemtest::MakeHexBlock(2, 2, 1, 0.0f, 1);
    // Only the element is removed. Its nodes stay in the set, so the node box still spans the full
    // block and (1.5, 1.5, 0.5) lies in it without an element.
    block.elements.pop_back();
    Ref<BKDataFEMElements> elements(MakeElements(block.elements));
    Ref<BKNodes> nodes(MakeNodes(block.nodes));

    // Where several elements touch a point, the lowest number is expected. Points outside the node
    // box and the undefined point share the mark -999.
    struct Case
    {
        BKVector point;
        int element;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, 0},    {{1.5f, 0.5f, 0.5f}, 1},      {{0.5f, 1.5f, 0.5f}, 2},
        {{1.0f, 0.5f, 0.5f}, 0},  // on the face shared by elements 0 and 1
        {{1.0f, 1.0f, 0.5f}, 0},  // on the edge of elements 0, 1 and 2
        {{1.5f, 1.5f, 0.5f}, -1}, // in the node box, in no element
        {{5.0f, 0.5f, 0.5f}, -999}, {{0.5f, 0.5f, -0.01f}, -999}, {BK_UNDEFINED_VECTOR, -999},
    };
    BKVectorArray points;
    for (const Case& c : cases)
        ASSERT_TRUE(points.AddGrow(&c.point, 1));
    BKIntArray out;
    ASSERT_TRUE(elements->FindElementsForPoints(points, nullptr, *nodes, out));
    // Must hold before the loop, which reads one answer for each case.
    ASSERT_EQ(out.GetCount(), static_cast<int>(std::size(cases)));
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(out[static_cast<int>(k)], cases[k].element) << "point " << k;

    // The same points given 10 lower, moved up by the matrix.
    BKVectorArray lowered = points;
    lowered.Translate(0, 0, -10);
    BKMatrix4 up;
    up.Translate(0, 0, 10);
    BKIntArray moved;
    ASSERT_TRUE(elements->FindElementsForPoints(lowered, &up, *nodes, moved));
    // Stops one short of the end, so the undefined point, which is the last case, is not compared
    // after the move.
    for (size_t k = 0; k + 1 < std::size(cases); ++k)
        EXPECT_EQ(moved[static_cast<int>(k)], cases[k].element) << "point " << k;

    // No points: true, nothing written.
    BKIntArray none;
    EXPECT_TRUE(elements->FindElementsForPoints(BKVectorArray(), nullptr, *nodes, none));
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(PointLocationTest, PointsToElementsWithANodeBoxNeverComputed)
{
    // A node set filled in place has only the stale box it was made with.
    Ref<BKDataFEMElements> elements(MakeElements({{BK_ELEMENT_HEXAHEDRON, Sequence(8)}}));
    Ref<BKNodes> nodes(new BKNodes);
    const std::vector<BKVector> hex =
        elemtest::ReferenceNodes(BK_ELEMENT_HEXAHEDRON, 1.0f, {3, 3, 3});
    ASSERT_TRUE(nodes->SetNumNodes(8));
    for (int k = 0; k < 8; ++k)
        nodes->GetCoordinates()->SetAt(k, hex[k]);
    // Makes sure that the test meets its condition: writing positions through SetAt has not
    // refreshed the box. The search must then work from the real positions, 3 to 4 on each axis,
    // to tell 3.5 from 5.
    ASSERT_TRUE(nodes->IsBoundingBoxStale());
    EXPECT_EQ(Locate(*elements, *nodes, {3.5f, 3.5f, 3.5f}), 0);
    EXPECT_EQ(Locate(*elements, *nodes, {5.0f, 3.5f, 3.5f}), -999);
}

TEST(PointLocationTest, TreeAgreesWithTheLinearSearch)
{
    struct Case
    {
        int nx, ny, nz;
        float jitter;
    } cases[] = {{1, 1, 1, 0.0f}, {3, 2, 1, 0.0f}, {6, 5, 4, 0.3f}, {12, 10, 9, 0.25f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz);
        const elemtest::HexBlock block = elemtest::MakeHexBlock(c.nx, c.ny, c.nz, c.jitter, 5);
        Ref<BKDataFEMPart> part(MakePart(block.elements, block.nodes));
        ASSERT_TRUE(part->CreateSearchTree(false));
        const BKAABBFEMPartElementsTree* tree = part->GetSearchTree();
        ASSERT_NE(tree, nullptr);
        const BKDataFEMElements& elements = *part->GetElements();
        // The seed depends on the block only, so each case draws the same points on each run. The
        // ranges reach half a cell beyond the block on all sides, so some points lie in no
        // element.
        std::mt19937 rng(c.nx * 100 + c.nz);
        std::uniform_real_distribution<float> x(-0.5f, c.nx + 0.5f), y(-0.5f, c.ny + 0.5f),
            z(-0.5f, c.nz + 0.5f);
        for (int k = 0; k < 1500; ++k)
        {
            const BKVector p(x(rng), y(rng), z(rng));
            // Warped faces let neighbours overlap a little, so a point may lie in several.
            std::vector<int> containing;
            // Tests each element singly, which gives the full set of right answers in rising
            // order. The linear search must return the first of them.
            for (int e = 0; e < elements.GetNumElements(); ++e)
                if (elements.IsPointInElement(e, p, *part->GetNodes()))
                    containing.push_back(e);
            int linear = -1, face;
            elements.FindElementContainingPoint(p, *part->GetNodes(), linear, face, 0.0f);
            EXPECT_EQ(linear, containing.empty() ? -1 : containing.front());
            int fromTree = -1;
            const bool found = tree->FindElementContainingPoint(p, &fromTree);
            // The tree visits elements in its own order, so it must agree on whether there is a
            // hit, but may name any element that contains the point.
            EXPECT_EQ(found, !containing.empty()) << p.x << " " << p.y << " " << p.z;
            if (found)
            {
                EXPECT_NE(std::find(containing.begin(), containing.end(), fromTree),
                          containing.end());
            }
            if (c.jitter == 0.0f && p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < c.nx && p.y < c.ny &&
                p.z < c.nz)
            {
                // Without jitter the cells are unit cubes, so cutting off the fractions gives the
                // cell. In the 3 x 2 x 1 block the point (2.5, 1.5, 0.5) gives 2 + 3 * (1 + 2 * 0)
                // = 5. The bounds tested above keep the numbers within the block.
                const int ix = int(p.x), iy = int(p.y), iz = int(p.z);
                EXPECT_EQ(fromTree, ix + c.nx * (iy + c.ny * iz));
            }
        }
        // Every node of the block, corners of the whole block included, lies in an element.
        for (const BKVector& node : block.nodes)
        {
            // Nodes lie on the very edge of the element boxes, so a tree that left out the
            // boundary would miss them, above all at the outer corners.
            int e = -1;
            EXPECT_TRUE(tree->FindElementContainingPoint(node, &e))
                << node.x << " " << node.y << " " << node.z;
        }
        // A point on a face shared by two elements is in one of them.
        if (c.nx > 1 && c.jitter == 0.0f)
        {
            int e = -1;
            ASSERT_TRUE(tree->FindElementContainingPoint({1.0f, 0.5f, 0.5f}, &e));
            EXPECT_TRUE(e == 0 || e == 1) << e;
        }
    }
}

TEST(PointLocationTest, SearchTreeFollowsThePartCounters)
{
    // A part without elements still gets a tree, with a null root. A search in it fails and leaves
    // the caller's number at -3, unlike the linear search, which writes -1 when it finds nothing.
    Ref<BKDataFEMPart> empty(new BKDataFEMPart);
    ASSERT_TRUE(empty->CreateSearchTree(false));
    ASSERT_NE(empty->GetSearchTree(), nullptr);
    EXPECT_EQ(empty->GetSearchTree()->GetRoot(), nullptr);
    int element = -3;
    EXPECT_FALSE(empty->GetSearchTree()->FindElementContainingPoint({0, 0, 0}, &element));
    EXPECT_EQ(element, -3);

    const elemtest::HexBlock block = elemtest::MakeHexBlock(2, 1, 1, 0.0f, 1);
    Ref<BKDataFEMPart> part(MakePart(block.elements, block.nodes));
    EXPECT_EQ(part->GetSearchTree(), nullptr);
    ASSERT_TRUE(part->CreateSearchTree(false));
    const BKAABBFEMPartElementsTree* first = part->GetSearchTree();
    EXPECT_TRUE(part->IsSearchTreeCurrent());
    // The counters have not changed since the build, so this call succeeds without work and the
    // pointer stays the same.
    ASSERT_TRUE(part->CreateSearchTree(false));
    EXPECT_EQ(part->GetSearchTree(), first);

    // Nodes moved in place without a counter change: the tree keeps the old boxes until a
    // forced rebuild.
    BKVectorArray& coordinates = *part->GetNodes()->GetCoordinates();
    coordinates.Translate(10, 0, 0);
    // Translate works on the coordinates directly and raises no counter, so the tree passes for
    // current and is kept. Its boxes still cover x from 0 to 2, which is why 10.5 is not found
    // until the call with true.
    ASSERT_TRUE(part->CreateSearchTree(false));
    EXPECT_FALSE(part->GetSearchTree()->FindElementContainingPoint({10.5f, 0.5f, 0.5f}, &element));
    ASSERT_TRUE(part->CreateSearchTree(true));
    EXPECT_TRUE(part->GetSearchTree()->FindElementContainingPoint({10.5f, 0.5f, 0.5f}, &element));
    EXPECT_EQ(element, 0);

    // Setting the same elements again raises the counter: the tree is out of date. Until it
    // is rebuilt, items beyond a smaller element set are never handed out.
    part->SetElements(part->GetElements());
    EXPECT_FALSE(part->IsSearchTreeCurrent());
    part->SetElements(MakeElements({block.elements[0]}));
    // The old tree still has an entry for element 1, whose box holds x = 11.5, but the part now
    // has element 0 alone. Handing out number 1 would index past the new element set.
    EXPECT_FALSE(part->GetSearchTree()->FindElementContainingPoint({11.5f, 0.5f, 0.5f}, &element));
    // No forcing is needed this time, since the changed element counter alone causes the rebuild,
    // and the new tree has a single leaf.
    ASSERT_TRUE(part->CreateSearchTree(false));
    EXPECT_TRUE(part->IsSearchTreeCurrent());
    EXPECT_EQ(part->GetSearchTree()->GetNumLeaves(), 1);

    part->DeleteSearchTree();
    EXPECT_EQ(part->GetSearchTree(), nullptr);
    // Deleting the tree also resets the counters it was built for, so a part without a tree is not
    // taken for one with a current tree.
    EXPECT_EQ(part->m_iTreeNodesVersion, -1);
    EXPECT_EQ(part->m_iTreeElementsVersion, -1);
    EXPECT_FALSE(part->IsSearchTreeCurrent());
}
