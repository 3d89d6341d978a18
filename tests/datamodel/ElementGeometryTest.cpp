/*
 * Checks the mapping from element coordinates rst to positions, and the centres, boxes and shrunk
 * positions computed from an element's nodes. The tests build a small element set and node set
 * through the fixtures, run a Compute method on element 0 and compare the result with an expected
 * value such as a corner, an affine map or a mean. Types 0 to 16 interpolate their nodes, while
 * points and pyramids shift their first node and are tested apart. Random input comes from
 * generators with fixed seeds, so a failing case can be repeated.
 */
#include "BKOFEMElements.h"
#include "ElementFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using elemtest::MakeElements;
using elemtest::MakeNodes;
using elemtest::Ref;
using elemtest::Sequence;

namespace
{

// Types 0 to 16, whose positions interpolate their corner nodes.
const int kInterpolatedTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Scattered positions make a wrong local node number show up as a wrong position, which a regular
// shape could hide through symmetry.
std::vector<BKVector> RandomNodes(int count, std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-4, 4);
    std::vector<BKVector> nodes;
    for (int k = 0; k < count; ++k)
        nodes.emplace_back(d(rng), d(rng), d(rng));
    return nodes;
}

// Each axis is compared on its own, and the label tells which type or quantity failed, since the
// callers loop over many cases.
void ExpectNear(const BKVector& a, const BKVector& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

} // namespace

TEST(ElementGeometryTest, ElementCoordinatesReachTheCornerNodes)
{
    struct Case
    {
        int type;
        BKVector rst;
        // Local number of the node expected at rst. Triangles and pentahedra shrink to one corner
        // at s = 1 whatever r is, and tetrahedra at t = 1 whatever r and s are; rows with values
        // such as 0.3 or -0.7 check that those coordinates drop out there.
        int node;
    } cases[] = {
        {BK_ELEMENT_BEAM, {-1, 0, 0}, 0},
        {BK_ELEMENT_BEAM, {1, 0, 0}, 1},
        {BK_ELEMENT_BEAM_3, {-1, 0, 0}, 0},
        {BK_ELEMENT_BEAM_3, {0, 0, 0}, 1},
        {BK_ELEMENT_BEAM_3, {1, 0, 0}, 2},
        {BK_ELEMENT_TRIANGLE, {-1, -1, 0}, 0},
        {BK_ELEMENT_TRIANGLE, {1, -1, 0}, 1},
        {BK_ELEMENT_TRIANGLE_6, {0.3f, 1, 0}, 2},
        {BK_ELEMENT_QUAD, {1, 1, 0}, 2},
        {BK_ELEMENT_QUAD_9, {-1, 1, 0}, 3},
        {BK_ELEMENT_SHELL, {1, -1, 0}, 1},
        {BK_ELEMENT_RIGID_SHELL, {-1, -1, 0}, 0},
        {BK_ELEMENT_TETRAHEDRON, {-1, -1, -1}, 0},
        {BK_ELEMENT_TETRAHEDRON, {1, -1, -1}, 1},
        {BK_ELEMENT_TETRAHEDRON, {-1, 1, -1}, 2},
        {BK_ELEMENT_TETRAHEDRON, {0.4f, -0.7f, 1}, 3},
        {BK_ELEMENT_TETRAHEDRON_10, {-0.2f, 0.9f, 1}, 3},
        {BK_ELEMENT_HEXAHEDRON, {1, 1, 1}, 6},
        {BK_ELEMENT_HEXAHEDRON, {-1, 1, 1}, 7},
        {BK_ELEMENT_HEXAHEDRON, {1, -1, -1}, 1},
        {BK_ELEMENT_HEXAHEDRON_20, {-1, -1, 1}, 4},
        {BK_ELEMENT_BRICK, {1, 1, -1}, 2},
        {BK_ELEMENT_THICK_SHELL, {1, -1, 1}, 5},
        {BK_ELEMENT_PENTAHEDRON, {-1, -1, -1}, 0},
        {BK_ELEMENT_PENTAHEDRON, {1, -1, -1}, 1},
        {BK_ELEMENT_PENTAHEDRON, {0.5f, 1, -1}, 2},
        {BK_ELEMENT_PENTAHEDRON, {-1, -1, 1}, 3},
        {BK_ELEMENT_PENTAHEDRON_15, {1, -1, 1}, 4},
        {BK_ELEMENT_PENTAHEDRON_15, {-0.5f, 1, 1}, 5},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases)
    {
        const int n = BKElementTypeTable[c.type].m_iNumNodes;
        const std::vector<BKVector> coordinates = RandomNodes(n, rng);
        // The connectivity is 0 to n - 1, so local and global node numbers agree and
        // coordinates[c.node] is the expected position.
        Ref<BKDataFEMElements> elements(MakeElements({{c.type, Sequence(n)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        BKVector out;
        elements->ComputePositionFromParametric(0, c.rst, *nodes, out);
        ExpectNear(out, coordinates[c.node], 1e-5f, BKElementTypeTable[c.type].m_szKeyword);
    }
}

TEST(ElementGeometryTest, AffineImagesOfTheReferenceElementMapAffinely)
{
    // Nodes A q + b over the reference corners q (components -1 or 1): a bilinear or
    // trilinear map of such nodes is the affine map itself, A rst + b.
    struct Case
    {
        int type;
        // Number of element coordinates the type uses; the others are held at zero for the nodes
        // and for the trial points alike.
        int dims;
    } cases[] = {{BK_ELEMENT_BEAM, 1},  {BK_ELEMENT_QUAD, 2},       {BK_ELEMENT_QUAD_8, 2},
                 {BK_ELEMENT_SHELL, 2}, {BK_ELEMENT_HEXAHEDRON, 3}, {BK_ELEMENT_HEXAHEDRON_20, 3},
                 {BK_ELEMENT_BRICK, 3}, {BK_ELEMENT_THICK_SHELL, 3}};
    // Row k is corner k: the four at t = -1 in turn around the element, then the four above them.
    // Beams use the first two rows and quads the first four.
    const float signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                               {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> d(-2, 2), unit(-1, 1);
    for (const Case& c : cases)
    {
        float a[3][3], b[3];
        for (int i = 0; i < 3; ++i)
        {
            b[i] = d(rng);
            for (int j = 0; j < 3; ++j)
                a[i][j] = d(rng);
        }
        auto map = [&](float r, float s, float t)
        {
            const float q[3] = {r, s, t};
            float p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = a[i][0] * q[0] + a[i][1] * q[1] + a[i][2] * q[2] + b[i];
            return BKVector(p[0], p[1], p[2]);
        };
        const int n = BKElementTypeTable[c.type].m_iNumNodes;
        std::vector<BKVector> coordinates;
        // Beams use corners 0 and 1 (r = -1, 1); further nodes are not read.
        for (int k = 0; k < n; ++k)
        {
            // The wrap only fills the array for types with mid-side nodes: node 8 of the 20-node
            // hexahedron, for instance, gets the place of corner 0.
            const float* q = signs[k % 8];
            coordinates.push_back(map(q[0], c.dims > 1 ? q[1] : 0, c.dims > 2 ? q[2] : 0));
        }
        Ref<BKDataFEMElements> elements(MakeElements({{c.type, Sequence(n)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        for (int trial = 0; trial < 20; ++trial)
        {
            // Unused coordinates must be zero here, or map would add columns of a that the nodes
            // were built without and the expected point would be off.
            const float r = unit(rng), s = c.dims > 1 ? unit(rng) : 0,
                        t = c.dims > 2 ? unit(rng) : 0;
            BKVector out;
            elements->ComputePositionFromParametric(0, {r, s, t}, *nodes, out);
            // The bound is 3.2e-4, for positions that can reach 3 * 2 + 2 = 8 on an axis.
            ExpectNear(out, map(r, s, t), 2e-5f * 16, BKElementTypeTable[c.type].m_szKeyword);
        }
    }
}

TEST(ElementGeometryTest, ShapeFunctionsReproduceLinearFields)
{
    // Interpolating g(P_k) through the same element coordinates must give g at the
    // interpolated point for every linear g: a second node set carries two fields of g in
    // place of the coordinates.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> d(-3, 3), unit(-1, 1);
    for (int type : kInterpolatedTypes)
    {
        const int n = BKElementTypeTable[type].m_iNumNodes;
        const std::vector<BKVector> coordinates = RandomNodes(n, rng);
        const BKVector grad1(d(rng), d(rng), d(rng)), grad2(d(rng), d(rng), d(rng));
        const float c1 = d(rng), c2 = d(rng);
        std::vector<BKVector> fields;
        // The constant third component turns the interpolated z into the plain sum of the weights.
        for (const BKVector& p : coordinates)
            fields.emplace_back(grad1.Dot(p) + c1, grad2.Dot(p) + c2, 1.0f);
        Ref<BKDataFEMElements> elements(MakeElements({{type, Sequence(n)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        Ref<BKNodes> values(MakeNodes(fields));
        for (int trial = 0; trial < 25; ++trial)
        {
            const BKVector rst(unit(rng), unit(rng), unit(rng));
            BKVector point, interpolated;
            // Both calls use the same element and rst and so the same weights; only the data at
            // the nodes differs.
            elements->ComputePositionFromParametric(0, rst, *nodes, point);
            elements->ComputePositionFromParametric(0, rst, *values, interpolated);
            // The expected value is formed in double so that it adds little rounding of its own.
            // Fields can reach 3 * (4 + 4 + 4) + 3 = 39, hence the wider bound of 1e-3 compared
            // with 1e-5 for the weights.
            const double g1 = double(grad1.x) * point.x + double(grad1.y) * point.y +
                              double(grad1.z) * point.z + c1;
            const double g2 = double(grad2.x) * point.x + double(grad2.y) * point.y +
                              double(grad2.z) * point.z + c2;
            EXPECT_NEAR(interpolated.x, g1, 1e-3) << "type " << type;
            EXPECT_NEAR(interpolated.y, g2, 1e-3) << "type " << type;
            // The weights add up to one.
            EXPECT_NEAR(interpolated.z, 1.0f, 1e-5f) << "type " << type;
        }
    }
}

TEST(ElementGeometryTest, SolidElementCoordinatesStayInsideTheElement)
{
    // Pyramids are left out because their rst is an offset from node 0, so a point within the -1
    // to 1 range may well lie outside the element.
    const int types[] = {BK_ELEMENT_TETRAHEDRON, BK_ELEMENT_TETRAHEDRON_10,
                         BK_ELEMENT_HEXAHEDRON,  BK_ELEMENT_HEXAHEDRON_20,
                         BK_ELEMENT_PENTAHEDRON, BK_ELEMENT_PENTAHEDRON_15,
                         BK_ELEMENT_BRICK,       BK_ELEMENT_THICK_SHELL};
    std::mt19937 rng(29);
    // Staying short of -1 and 1 keeps the points off the faces, where rounding would decide
    // whether a point counts as inside.
    std::uniform_real_distribution<float> unit(-0.95f, 0.95f);
    for (int type : types)
    {
        // Scaled by 3 and moved, the hexahedra span x from -1 to 2, y from 2 to 5 and z from 5 to
        // 8, so the check does not depend on a unit element at the origin.
        const std::vector<BKVector> coordinates =
            elemtest::ReferenceNodes(type, 3.0f, BKVector(-1, 2, 5));
        Ref<BKDataFEMElements> elements(
            MakeElements({{type, Sequence(BKElementTypeTable[type].m_iNumNodes)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        for (int trial = 0; trial < 40; ++trial)
        {
            BKVector p;
            elements->ComputePositionFromParametric(0, {unit(rng), unit(rng), unit(rng)}, *nodes,
                                                    p);
            EXPECT_TRUE(elements->IsPointInElement(0, p, *nodes)) << "type " << type;
        }
    }
}

TEST(ElementGeometryTest, OffsetTypesMoveTheFirstNode)
{
    for (int type : {BK_ELEMENT_POINT, BK_ELEMENT_PYRAMID, BK_ELEMENT_PYRAMID_13})
    {
        const int n = BKElementTypeTable[type].m_iNumNodes;
        std::vector<BKVector> coordinates = elemtest::ReferenceNodes(type, 1.0f, {2, 3, 4});
        Ref<BKDataFEMElements> elements(MakeElements({{type, Sequence(n)}}));
        Ref<BKNodes> nodes(MakeNodes(coordinates));
        BKVector out;
        elements->ComputePositionFromParametric(0, {0.5f, 0, -0.25f}, *nodes, out);
        // Node 0 is at (2, 3, 4), which gives (2.5, 3, 3.75). These values are exact in float, so
        // plain equality is right.
        EXPECT_EQ(out, coordinates[0] + BKVector(0.5f, 0, -0.25f)) << "type " << type;
    }
    // The catch-all type has no node to move: undefined, nothing read.
    Ref<BKDataFEMElements> elements(
        MakeElements({{BK_ELEMENT_UNKNOWN, {}}, {BK_ELEMENT_POINT, {0}}}));
    // The point element behind the empty one stores node 0, so the connectivity is not empty:
    // taking a first node for element 0 would give (1.5, 1, 1) instead of an undefined vector.
    Ref<BKNodes> nodes(MakeNodes({{1, 1, 1}}));
    BKVector out;
    elements->ComputePositionFromParametric(0, {0.5f, 0, 0}, *nodes, out);
    EXPECT_TRUE(BKIsUndefinedVector(out));
    elements->ComputeElementCenter(0, *nodes, out);
    EXPECT_TRUE(BKIsUndefinedVector(out));
    EXPECT_EQ(elements->ComputeFaceCenter(0, 0, *nodes, out), 0);
    EXPECT_TRUE(BKIsUndefinedVector(out));
}

TEST(ElementGeometryTest, ShrunkPositionsPullTowardsTheCentre)
{
    std::mt19937 rng(31);
    const std::vector<BKVector> coordinates = RandomNodes(8, rng);
    Ref<BKDataFEMElements> elements(MakeElements({{BK_ELEMENT_HEXAHEDRON, Sequence(8)}}));
    Ref<BKNodes> nodes(MakeNodes(coordinates));
    struct Case
    {
        BKVector rst;
        float shrink;
        // Element coordinates whose plain position must equal the shrunk one. Components are
        // scaled by 1 - shrink, and for the small shrink values those at exactly -1 or 1 also by
        // 0.75: with 0.005, 1 becomes 0.995 * 0.75 but 0.2 becomes 0.2 * 0.995. With 0.5 the outer
        // components become 0.5 with no further factor, and 0.9 without shrink stays 0.9.
        BKVector effective;
    } cases[] = {
        {{1, 0, 0}, 0.0f, {0.75f, 0, 0}},
        {{-1, 1, 0.5f}, 0.0f, {-0.75f, 0.75f, 0.5f}},
        {{1, -1, 1}, 0.5f, {0.5f, -0.5f, 0.5f}},
        {{1, 0.2f, -1}, 0.005f, {0.995f * 0.75f, 0.2f * 0.995f, -0.995f * 0.75f}},
        {{0.9f, 0, 0}, 0.0f, {0.9f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        BKVector shrunk, expected;
        elements->ComputeShrunkPosition(0, c.rst, *nodes, c.shrink, shrunk);
        // The expected point goes through the ordinary mapping, so the comparison is about the
        // change to rst and not about the interpolation.
        elements->ComputePositionFromParametric(0, c.effective, *nodes, expected);
        ExpectNear(shrunk, expected, 1e-5f, "shrunk");
    }
}

TEST(ElementGeometryTest, CentresAndBoxesUseAllNodes)
{
    // A 20-node hexahedron whose mid-side nodes lie off the corners' box.
    std::mt19937 rng(37);
    std::vector<BKVector> coordinates = elemtest::ReferenceNodes(BK_ELEMENT_HEXAHEDRON_20);
    std::uniform_real_distribution<float> d(-0.5f, 1.5f);
    for (int k = 8; k < 20; ++k)
        coordinates[k].Set(d(rng), d(rng), d(rng));
    // This node alone sets the box limits checked below, y = -2 and x = 3, since the other nodes
    // stay between -0.5 and 1.5.
    coordinates[19].Set(3, -2, 0.5f);
    Ref<BKDataFEMElements> elements(MakeElements({{BK_ELEMENT_HEXAHEDRON_20, Sequence(20)}}));
    Ref<BKNodes> nodes(MakeNodes(coordinates));

    BKVector centre;
    elements->ComputeElementCenter(0, *nodes, centre);
    ExpectNear(centre, elemtest::Mean(coordinates), 1e-5f, "centre");

    // The box is grown, not reset: its own minimum x of -5 has to survive, while the element pulls
    // the minimum y down to -2 and the maximum x up to 3.
    BKBoundingBox box(BKVector(-5, 0.5f, 0.5f), BKVector(-4, 0.5f, 0.5f));
    elements->ComputeElementBoundingBox(0, *nodes, box);
    EXPECT_EQ(box.m_vMin.x, -5.0f);
    EXPECT_EQ(box.m_vMin.y, -2.0f);
    EXPECT_EQ(box.m_vMax.x, 3.0f);

    BKVector out;
    // Face 255 stands for the element as a whole: the result is the element centre, with a
    // returned node count of 0.
    EXPECT_EQ(elements->ComputeFaceCenter(0, 255, *nodes, out), 0);
    EXPECT_EQ(out, centre);
    for (int f = 0; f < 6; ++f)
    {
        // The expected centre uses the table's full face list of four corners and four mid-side
        // nodes, which is why the calls return 8.
        const BKElementFace& face = BKElementTypeTable[BK_ELEMENT_HEXAHEDRON_20].m_pFaces[f];
        std::vector<BKVector> faceNodes;
        for (int k = 0; k < face.m_iNumNodes; ++k)
            faceNodes.push_back(coordinates[face.m_aiNodes[k]]);
        const BKVector faceCentre = elemtest::Mean(faceNodes);
        EXPECT_EQ(elements->ComputeFaceCenter(0, f, *nodes, out), 8);
        ExpectNear(out, faceCentre, 1e-5f, "face centre");
        // Each node moved halfway to the centre: the face centre moves halfway too.
        const float half = 0.5f;
        EXPECT_EQ(elements->ComputeFaceCenter(0, f, *nodes, out, &half), 8);
        ExpectNear(out, (faceCentre + centre) * 0.5f, 1e-5f, "shrunk face centre");
    }
    // The faces are numbered 0 to 5, so 6 gives no nodes and an undefined centre. Unlike 255 it
    // does not fall back to the element centre.
    EXPECT_EQ(elements->ComputeFaceCenter(0, 6, *nodes, out), 0);
    EXPECT_TRUE(BKIsUndefinedVector(out));
}
