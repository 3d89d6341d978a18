/*
 * Checks the static table of element types and the functions that read it. One group compares
 * counts, names, lookups and shared lists with literal values. Another rebuilds each type's nodes
 * from corner positions, then tests that the table's faces, surface polygons and edges fit that
 * geometry. The last group adds surface polygons to a face set through AddTo and compares what
 * arrives with the table and with hand-written node lists.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOIFSGeometry.h"
#include "TestSupport.h"

namespace
{

// Double precision, because the geometric checks use bounds of 1e-12 that float could not meet.
struct Vec
{
    double x, y, z;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double s, Vec a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(Vec a)
{
    return std::sqrt(Dot(a, a));
}

// Area vector of a planar polygon (Newell): its direction follows the node order.
Vec AreaVector(const std::vector<Vec>& p)
{
    // For the unit square 0,0 - 1,0 - 1,1 - 0,1 in z = 0 only the third edge adds to n.z, (1 - 0)
    // * (1 + 1) = 2, so the result is (0, 0, 1): area 1, pointing up for counterclockwise order.
    // Nodes added midway along an edge leave the sum unchanged, which lets full faces be compared
    // with corner faces.
    Vec n{0, 0, 0};
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vec& a = p[i];
        const Vec& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return 0.5 * n;
}

// Reference geometry of each type, built from its corner positions and the documented
// numbering of mid-side nodes, independently of the table.
struct Reference
{
    int type;
    // For Beam_3 all three nodes are listed here, because its middle node comes before the second
    // end and midSide can only append after the corners.
    std::vector<Vec> corners;
    std::vector<std::pair<int, int>> midSide; // node corners.size() + k lies between the pair
    bool centreNode;                          // Quad_9's node 8
};

// The corner order in these lists is the local node numbering that the table's indices refer to,
// so reordering a list changes what the checks mean.
const std::vector<Vec> kTri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<Vec> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Vec> kTet = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<Vec> kHex = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<Vec> kPenta = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const std::vector<Vec> kPyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};

const std::vector<Reference>& References()
{
    // Covers types 0 to 19; the last two table records have no nodes and so no geometry. The list
    // is built on the first call from within a test, when the corner lists above are already
    // initialised.
    static const std::vector<Reference> refs = {
        {0, {{0, 0, 0}, {1, 0, 0}}, {}, false},
        // Beam_3 numbers its end nodes 0 and 2; node 1 is the middle.
        {1, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}, {}, false},
        {2, kTri, {}, false},
        {3, kTri, {{0, 1}, {1, 2}, {2, 0}}, false},
        {4, kQuad, {}, false},
        {5, kQuad, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, false},
        {6, kQuad, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, true},
        {7, kTet, {}, false},
        {8, kTet, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}, false},
        {9, kHex, {}, false},
        {10,
         kHex,
         {{0, 1},
          {1, 2},
          {2, 3},
          {3, 0},
          {4, 5},
          {5, 6},
          {6, 7},
          {7, 4},
          {0, 4},
          {1, 5},
          {2, 6},
          {3, 7}},
         false},
        {11, kPenta, {}, false},
        {12,
         kPenta,
         {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
         false},
        {13, kHex, {}, false},
        {14, kHex, {}, false},
        {15, kQuad, {}, false},
        {16, kQuad, {}, false},
        {17, {{0, 0, 0}}, {}, false},
        {18, kPyramid, {}, false},
        {19, kPyramid, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}, false},
    };
    return refs;
}

std::vector<Vec> NodesOf(const Reference& ref)
{
    // The order of the three steps gives the node numbers: corners, mid-side nodes, centre. For
    // Hexahedron_20 the pair {0, 4} is entry 8 of midSide and becomes node 8 + 8 = 16; for Quad_9
    // the centre becomes node 4 + 4 = 8.
    std::vector<Vec> nodes = ref.corners;
    for (const auto& [a, b] : ref.midSide)
        nodes.push_back(0.5 * (ref.corners[a] + ref.corners[b]));
    if (ref.centreNode)
        nodes.push_back({0.5, 0.5, 0});
    return nodes;
}

// Turns a table list of local numbers into points. The first n entries must be below nodes.size();
// unused slots beyond n are not read.
std::vector<Vec> Pick(const std::vector<Vec>& nodes, const uint8_t* local, int n)
{
    std::vector<Vec> p;
    for (int k = 0; k < n; ++k)
        p.push_back(nodes[local[k]]);
    return p;
}

// Needs at least one point, since it divides by the count.
Vec Centroid(const std::vector<Vec>& p)
{
    Vec c{0, 0, 0};
    for (const Vec& v : p)
        c = c + v;
    return (1.0 / static_cast<double>(p.size())) * c;
}

// Gives both walking directions of an edge one key, so 5-1 and 1-5 both become {1, 5}.
std::pair<int, int> Undirected(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

TEST(ElementTypeTable, RecordsHoldTheDocumentedCountsAndTexts)
{
    struct Row
    {
        const char16_t* name;
        const char* keyword;
        // For solids surfaceNodes counts the nodes of the full faces, otherwise the nodes of the
        // surface polygons. Tetrahedron_10 has 4 faces of 6 nodes, so 24, although its 16
        // triangles hold 48 entries; Quad_8 has 6 triangles, so 18.
        int nodes, corners, polygons, surfaceNodes, faces, edges, solid;
    };
    const Row rows[BK_NUM_ELEMENT_TYPES] = {
        {u"Beam", "%BEAMS", 2, 2, 1, 2, 0, 1, 0},
        {u"Beam_3", "%BEAMS_3", 3, 2, 2, 4, 0, 1, 0},
        {u"Triangle", "%TRIANGLES", 3, 3, 1, 3, 1, 3, 0},
        {u"Triangle_6", "%TRIANGLES_6", 6, 3, 4, 12, 1, 3, 0},
        {u"Quad", "%QUADS", 4, 4, 1, 4, 1, 4, 0},
        {u"Quad_8", "%QUADS_8", 8, 4, 6, 18, 1, 4, 0},
        {u"Quad_9", "%QUADS_9", 9, 4, 8, 24, 1, 4, 0},
        {u"Tetrahedron", "%TETRAHEDRONS", 4, 4, 4, 12, 4, 6, 1},
        {u"Tetrahedron_10", "%TETRAHEDRONS_10", 10, 4, 16, 24, 4, 6, 1},
        {u"Hexahedron", "%HEXAHEDRONS", 8, 8, 6, 24, 6, 12, 1},
        {u"Hexahedron_20", "%HEXAHEDRONS_20", 20, 8, 36, 48, 6, 12, 1},
        {u"Pentahedron", "%PENTAHEDRONS", 6, 6, 5, 18, 5, 9, 1},
        {u"Pentahedron_15", "%PENTAHEDRONS_15", 15, 6, 26, 36, 5, 9, 1},
        {u"Brick", "%BRICK", 8, 8, 6, 24, 6, 12, 1},
        {u"Thick shell", "%THICKSHELL", 8, 8, 6, 24, 6, 12, 1},
        {u"Shell", "%SHELL", 4, 4, 1, 4, 1, 4, 0},
        {u"Rigid Shell", "%RIGIDSHELL", 4, 4, 1, 4, 1, 4, 0},
        {u"Point", "%POINTS", 1, 1, 1, 1, 0, 0, 0},
        {u"Pyramid", "%PYRAMIDS", 5, 5, 5, 16, 5, 8, 1},
        {u"Pyramid_13", "%PYRAMIDS_13", 13, 5, 22, 32, 5, 8, 1},
        {u"Unknown", "%UNKNOWN", 0, 0, 0, 0, 0, 0, 0},
        {u"NULL", "NULL", 0, 0, 0, 0, 0, 0, 0},
    };
    for (int t = 0; t < BK_NUM_ELEMENT_TYPES; ++t)
    {
        SCOPED_TRACE(t);
        const BKElementTypeInfo& info = BKElementTypeTable[t];
        const Row& row = rows[t];
        // The type number has to equal the position in the table, as the table is indexed by type
        // throughout.
        EXPECT_EQ(info.m_iType, t);
        EXPECT_EQ(BKElementTypeGetName(t), BKString(row.name));
        EXPECT_EQ(BKElementTypeGetKeyword(t), BKString(row.keyword));
        EXPECT_EQ(info.m_iNumNodes, row.nodes);
        EXPECT_EQ(info.m_iNumCornerNodes, row.corners);
        EXPECT_EQ(info.m_iNumSurfacePolygons, row.polygons);
        EXPECT_EQ(info.m_iNumSurfaceNodes, row.surfaceNodes);
        EXPECT_EQ(info.m_iNumFaces, row.faces);
        EXPECT_EQ(info.m_iNumEdges, row.edges);
        EXPECT_EQ(info.m_bSolid, row.solid);
        // A list pointer is null exactly when its count is zero, so code may test either one.
        EXPECT_EQ(info.m_pFaces == nullptr, row.faces == 0);
        EXPECT_EQ(info.m_pCornerFaces == nullptr, row.faces == 0);
        EXPECT_EQ(info.m_pEdges == nullptr, row.edges == 0);
        EXPECT_EQ(info.m_pSurfacePolygons == nullptr, row.polygons == 0);

        // Local numbers stay below the node count; unused slots hold 0.
        auto checkList = [&](const uint8_t* nodes, int n, int limit)
        {
            // A failed ASSERT returns from the lambda only: it keeps the slot loop from running
            // with a bad count, and the remaining lists are still checked.
            ASSERT_LE(n, 8);
            for (int k = 0; k < 8; ++k)
                EXPECT_TRUE(k < n ? nodes[k] < limit : nodes[k] == 0) << "slot " << k;
        };
        for (int p = 0; p < info.m_iNumSurfacePolygons; ++p)
        {
            const BKElementSurfacePolygon& polygon = info.m_pSurfacePolygons[p];
            checkList(polygon.m_aiNodes, polygon.m_iNumNodes, info.m_iNumNodes);
            // A polygon names a face of its type, or carries the no-face marker if the type has no
            // faces, as beams and points do.
            EXPECT_TRUE(polygon.m_iFace < info.m_iNumFaces ||
                        (info.m_iNumFaces == 0 && polygon.m_iFace == BK_ELEMENT_NO_FACE));
            if (p > 0 && polygon.m_iFace != BK_ELEMENT_NO_FACE)
            {
                // The polygons of one face stand next to each other, in rising face order.
                EXPECT_GE(polygon.m_iFace, info.m_pSurfacePolygons[p - 1].m_iFace) << "grouped";
            }
        }
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            checkList(info.m_pFaces[f].m_aiNodes, info.m_pFaces[f].m_iNumNodes, info.m_iNumNodes);
            // Corner faces are held to the stricter limit: a number at or above the corner count
            // would be a mid-side or centre node.
            checkList(info.m_pCornerFaces[f].m_aiNodes, info.m_pCornerFaces[f].m_iNumNodes,
                      info.m_iNumCornerNodes);
        }
        // Edges join corners; Beam_3's corners are nodes 0 and 2 despite its corner count 2.
        const int cornerLimit = t == BK_ELEMENT_BEAM_3 ? 3 : info.m_iNumCornerNodes;
        for (int e = 0; e < info.m_iNumEdges; ++e)
        {
            EXPECT_LT(info.m_pEdges[e].m_iNodeA, cornerLimit);
            EXPECT_LT(info.m_pEdges[e].m_iNodeB, cornerLimit);
        }
    }
}

TEST(ElementTypeTable, SiblingTypesShareTheirLists)
{
    // The pointers themselves are compared, so a copy with equal contents would fail. Brick and
    // thick shell use the hexahedron's lists, and both shells use the quad's.
    const BKElementTypeInfo* t = BKElementTypeTable;
    for (int type : {13, 14})
    {
        EXPECT_EQ(t[type].m_pFaces, t[9].m_pFaces);
        EXPECT_EQ(t[type].m_pEdges, t[9].m_pEdges);
        EXPECT_EQ(t[type].m_pSurfacePolygons, t[9].m_pSurfacePolygons);
    }
    for (int type : {15, 16})
    {
        EXPECT_EQ(t[type].m_pFaces, t[4].m_pFaces);
        EXPECT_EQ(t[type].m_pSurfacePolygons, t[4].m_pSurfacePolygons);
    }
    // The corner faces of a quadratic type are the full faces of its linear partner, and the
    // edges, which join corners only, are the same list.
    const std::pair<int, int> quadratic[] = {{3, 2},  {5, 4},   {6, 4},  {8, 7},
                                             {10, 9}, {12, 11}, {19, 18}};
    for (const auto& [q, linear] : quadratic)
    {
        EXPECT_EQ(t[q].m_pCornerFaces, t[linear].m_pFaces) << q;
        EXPECT_EQ(t[q].m_pEdges, t[linear].m_pEdges) << q;
    }
    // Quad_9 has the 8-node face of Quad_8, so its centre node 8 is in no face list.
    EXPECT_EQ(t[6].m_pFaces, t[5].m_pFaces);
}

// Faces and surface polygons checked on each type's reference element: orientation, mid-side
// placement, a closed consistently oriented surface, polygon tiling and the edge set.
TEST(ElementTypeTable, ReferenceElementsHaveConsistentFacesPolygonsAndEdges)
{
    for (const Reference& ref : References())
    {
        SCOPED_TRACE(ref.type);
        const BKElementTypeInfo& info = BKElementTypeTable[ref.type];
        const std::vector<Vec> nodes = NodesOf(ref);
        // Stops here on a mismatch, because the picks below index nodes with the table's local
        // numbers.
        ASSERT_EQ(static_cast<int>(nodes.size()), info.m_iNumNodes);
        const Vec centre = Centroid(ref.corners);
        const Vec planeNormal{0, 0, 1}; // the shells lie in z = 0, numbered counterclockwise

        // Counts how often the corner faces walk each edge in a given direction; it is read after
        // the face loop to test that the surface is closed.
        std::map<std::pair<int, int>, int> directedEdges;
        std::vector<double> polygonArea(info.m_iNumFaces, 0.0);
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            SCOPED_TRACE(f);
            const BKElementFace& face = info.m_pFaces[f];
            const BKElementFace& corners = info.m_pCornerFaces[f];
            const std::vector<Vec> cornerPts = Pick(nodes, corners.m_aiNodes, corners.m_iNumNodes);
            const Vec area = AreaVector(cornerPts);
            // The full face traces the same outline, with mid-side nodes in between.
            const Vec fullArea = AreaVector(Pick(nodes, face.m_aiNodes, face.m_iNumNodes));
            EXPECT_NEAR(Length(area - fullArea), 0.0, 1e-12);
            if (face.m_iNumNodes != corners.m_iNumNodes)
            {
                // A quadratic face alternates corner and mid-side node: slot 2k holds corner k,
                // and slot 2k + 1 the node between it and the next corner, wrapping round at the
                // last one.
                ASSERT_EQ(face.m_iNumNodes, 2 * corners.m_iNumNodes);
                for (int k = 0; k < corners.m_iNumNodes; ++k)
                {
                    EXPECT_EQ(face.m_aiNodes[2 * k], corners.m_aiNodes[k]);
                    const Vec mid = 0.5 * (nodes[corners.m_aiNodes[k]] +
                                           nodes[corners.m_aiNodes[(k + 1) % corners.m_iNumNodes]]);
                    EXPECT_NEAR(Length(nodes[face.m_aiNodes[2 * k + 1]] - mid), 0.0, 1e-12);
                }
            }
            // A solid's face points outward if its area vector runs against the direction from the
            // face to the centre. For the unit hexahedron's face at z = 0 that is (0, 0, -1)
            // against (0.5, 0.5, 0.5), giving -0.5. Shells have no inside, so they are compared
            // with the plane's normal instead.
            if (info.m_bSolid)
                EXPECT_LT(Dot(area, centre - cornerPts[0]), -1e-9) << "face points inward";
            else
                EXPECT_GT(Dot(area, planeNormal), 1e-9);
            for (int k = 0; k < corners.m_iNumNodes; ++k)
                ++directedEdges[{corners.m_aiNodes[k],
                                 corners.m_aiNodes[(k + 1) % corners.m_iNumNodes]}];
        }

        for (int p = 0; p < info.m_iNumSurfacePolygons; ++p)
        {
            const BKElementSurfacePolygon& polygon = info.m_pSurfacePolygons[p];
            // Segments and points have no face to be measured against.
            if (polygon.m_iFace == BK_ELEMENT_NO_FACE)
                continue;
            SCOPED_TRACE(p);
            const BKElementFace& face = info.m_pFaces[polygon.m_iFace];
            const std::set<int> faceNodes(face.m_aiNodes, face.m_aiNodes + face.m_iNumNodes);
            // Quad_9's polygons may also use node 8, which lies on the face without being in its
            // list.
            for (int k = 0; k < polygon.m_iNumNodes; ++k)
                EXPECT_TRUE(faceNodes.count(polygon.m_aiNodes[k]) ||
                            (ref.centreNode && polygon.m_aiNodes[k] == 8))
                    << "node " << int(polygon.m_aiNodes[k]) << " is not on its face";
            const Vec area = AreaVector(Pick(nodes, polygon.m_aiNodes, polygon.m_iNumNodes));
            const Vec faceArea =
                AreaVector(Pick(nodes, info.m_pCornerFaces[polygon.m_iFace].m_aiNodes,
                                info.m_pCornerFaces[polygon.m_iFace].m_iNumNodes));
            // The bound above zero also rejects a polygon with no area, such as three nodes on one
            // edge.
            EXPECT_GT(Dot(area, faceArea), 1e-12) << "polygon turned against its face";
            // With all polygons turned the same way in one plane, their areas can simply be added.
            // In Quad_8 the corner triangle 0-4-7 has 0.5 * 0.5 * 0.5 = 0.125, and the six
            // together must give the unit square's 1.
            polygonArea[polygon.m_iFace] += Length(area);
        }
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            const BKElementFace& corners = info.m_pCornerFaces[f];
            EXPECT_NEAR(polygonArea[f],
                        Length(AreaVector(Pick(nodes, corners.m_aiNodes, corners.m_iNumNodes))),
                        1e-12)
                << "polygons of face " << f << " do not tile it";
        }

        // A solid's corner faces close up: each edge is walked once in each direction.
        std::set<std::pair<int, int>> faceEdges;
        for (const auto& [edge, count] : directedEdges)
        {
            if (info.m_bSolid)
            {
                // A count of 2 would mean two faces walk the edge the same way, so one of them is
                // turned; a missing reverse would mean a hole. The pyramid's faces have 4 + 4 * 3
                // = 16 directed edges, twice its 8 edges.
                EXPECT_EQ(count, 1);
                EXPECT_EQ(directedEdges.count({edge.second, edge.first}), 1u)
                    << edge.first << "-" << edge.second;
            }
            faceEdges.insert(Undirected(edge.first, edge.second));
        }
        std::set<std::pair<int, int>> listed;
        for (int e = 0; e < info.m_iNumEdges; ++e)
            listed.insert(Undirected(info.m_pEdges[e].m_iNodeA, info.m_pEdges[e].m_iNodeB));
        // The set drops duplicates, also those listed in reverse, so a smaller size reveals a
        // repeated edge.
        EXPECT_EQ(static_cast<int>(listed.size()), info.m_iNumEdges) << "repeated edge";
        // Beams list an edge but have no face to derive it from, so the comparison is limited to
        // types with faces.
        if (info.m_iNumFaces > 0)
        {
            EXPECT_EQ(listed, faceEdges);
        }
    }
}

TEST(ElementTypeTable, EdgeOrderOfTheVolumeTypes)
{
    // Edge numbers index the intersection case tables, so the order is fixed.
    const BKElementEdge* hexa = BKElementTypeTable[BK_ELEMENT_HEXAHEDRON].m_pEdges;
    // Both the position of an edge and which end is node A are checked, so swapping the ends fails
    // as well.
    EXPECT_EQ(hexa[0].m_iNodeA, 1);
    EXPECT_EQ(hexa[0].m_iNodeB, 5);
    EXPECT_EQ(hexa[11].m_iNodeA, 2);
    EXPECT_EQ(hexa[11].m_iNodeB, 3);
    const BKElementEdge* tetra = BKElementTypeTable[BK_ELEMENT_TETRAHEDRON].m_pEdges;
    const int tetraOrder[6][2] = {{0, 3}, {0, 1}, {1, 3}, {1, 2}, {0, 2}, {2, 3}};
    for (int e = 0; e < 6; ++e)
    {
        EXPECT_EQ(tetra[e].m_iNodeA, tetraOrder[e][0]);
        EXPECT_EQ(tetra[e].m_iNodeB, tetraOrder[e][1]);
    }
    // The one edge of Beam_3 joins the ends and skips the middle node 1.
    const BKElementEdge* beam3 = BKElementTypeTable[BK_ELEMENT_BEAM_3].m_pEdges;
    EXPECT_EQ(beam3[0].m_iNodeA, 0);
    EXPECT_EQ(beam3[0].m_iNodeB, 2);
}

TEST(ElementTypeTable, NameAndKeywordLookups)
{
    struct Case
    {
        const char16_t* text;
        // Expected results of the two lookups. A name that is not found gives 20, the Unknown
        // type, but a keyword that is not found gives 21, the NULL type. Matching is exact: other
        // letter case, a shortened text like %QUAD and the empty string all count as not found.
        int byName;
        int byKeyword;
    };
    const Case cases[] = {
        {u"Quad", 4, 21},
        {u"quad", 20, 21},
        {u"NULL", 21, 21},
        {u"Unknown", 20, 21},
        {u"%QUADS", 20, 4},
        {u"%UNKNOWN", 20, 20},
        {u"%QUAD", 20, 21},
        {u"Thick shell", 14, 21},
        {u"%THICKSHELL", 20, 14},
        {u"%PYRAMIDS_13", 20, 19},
        {u"", 20, 21},
        {u"%quads", 20, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kavtest::U8(BKString(c.text)));
        EXPECT_EQ(BKElementTypeFromName(BKString(c.text)), c.byName);
        EXPECT_EQ(BKElementTypeFromKeyword(BKString(c.text)), c.byKeyword);
    }
    for (int t = 0; t < BK_NUM_ELEMENT_TYPES; ++t)
    {
        // Every record must be found again by its own texts, which also requires the names and
        // keywords to be unique.
        EXPECT_EQ(BKElementTypeFromName(BKElementTypeGetName(t)), t);
        EXPECT_EQ(BKElementTypeFromKeyword(BKElementTypeGetKeyword(t)), t);
    }
}

TEST(ElementTypeTable, FaceNodeOffsets)
{
    struct Case
    {
        int type;
        // Running sums of the full faces' node counts, without the total at the end. The
        // pentahedron's faces have 3, 3, 4, 4 and 4 nodes, so they start at 0, 3, 6, 10 and 14,
        // and the total is 18.
        std::vector<int> offsets;
        int total;
    };
    const Case cases[] = {
        {BK_ELEMENT_PENTAHEDRON, {0, 3, 6, 10, 14}, 18},
        {BK_ELEMENT_PYRAMID_13, {0, 8, 14, 20, 26}, 32},
        {BK_ELEMENT_HEXAHEDRON_20, {0, 8, 16, 24, 32, 40}, 48},
        {BK_ELEMENT_TETRAHEDRON_10, {0, 6, 12, 18}, 24},
        {BK_ELEMENT_TRIANGLE_6, {0}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The array starts with old entries to show that the call replaces them and sets the count
        // to the number of faces.
        BKIntArray offsets(7, 7, 7);
        ASSERT_TRUE(BKElementTypeGetFaceNodeOffsets(c.type, offsets));
        ASSERT_EQ(offsets.GetCount(), static_cast<int>(c.offsets.size()));
        for (size_t f = 0; f < c.offsets.size(); ++f)
            EXPECT_EQ(offsets[static_cast<int>(f)], c.offsets[f]);
        EXPECT_EQ(BKElementTypeGetNumFaceNodes(c.type), c.total);
        // The last face has no following offset, so its size is the total less its start: 18 - 14
        // = 4 for the pentahedron.
        EXPECT_EQ(BKElementTypeGetFaceNumNodes(c.type, static_cast<int>(c.offsets.size()) - 1),
                  c.total - c.offsets.back());
    }
    for (int type : {BK_ELEMENT_BEAM, BK_ELEMENT_POINT, BK_ELEMENT_UNKNOWN, BK_ELEMENT_NULL})
    {
        // For types without faces the call returns false and leaves the array as it was, so
        // callers have to look at the result before using the offsets.
        BKIntArray offsets(5, 6);
        EXPECT_FALSE(BKElementTypeGetFaceNodeOffsets(type, offsets));
        EXPECT_EQ(offsets.GetCount(), 2);
        EXPECT_EQ(offsets[0], 5);
        EXPECT_EQ(BKElementTypeGetNumFaceNodes(type), 0);
    }
}

// Collects what AddSurfacePolygons hands to a face set.
struct Added
{
    std::vector<std::vector<int>> polygons;
    std::vector<int> faces;
    std::vector<int> elements;
};

// Runs the count and add functions with the same face and corner flag and reads the face set back.
// Face -1 asks for all of the type's polygons when cornerOnly is off. The nodes are copied out,
// since the face set is destroyed on return.
Added AddTo(int type, const int* elementNodes, int face, bool cornerOnly, bool* result = nullptr)
{
    int numPolygons = 0;
    int numNodes = 0;
    BKElementTypeGetSurfacePolygonCounts(type, face, numPolygons, numNodes, cornerOnly);
    BKPartIFS ifs;
    // One spare polygon and eight spare nodes leave room for a surplus, so that the comparisons at
    // the end can report it. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_TRUE(ifs.Allocate(numPolygons + 1, numNodes + 8, true, 0, true, false, false));
    // The 7 is an arbitrary element index that must come back with each polygon.
    const bool ok = BKElementTypeAddSurfacePolygons(type, elementNodes, &ifs, 7, face, cornerOnly);
    if (result)
        *result = ok;
    Added added;
    const BKIFS& set = *ifs.GetIFS();
    for (int p = 0; p < set.GetNumPolygons(); ++p)
    {
        const int* nodes = set.GetPolygonNodes(p);
        added.polygons.emplace_back(nodes, nodes + set.GetPolygonSize(p));
        added.faces.push_back(set.GetElementFace(p));
        added.elements.push_back(set.GetElementIndex(p));
    }
    // The counts size face sets exactly for what is added.
    EXPECT_EQ(set.GetNumPolygons(), numPolygons);
    EXPECT_EQ(set.GetNumPolygonNodes(), numNodes);
    return added;
}

// Global node k of the test element is 100 + k, so picked local numbers show.
const int kElementNodes[20] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                               110, 111, 112, 113, 114, 115, 116, 117, 118, 119};

TEST(ElementTypeSurfacePolygons, QuadraticShellWithAndWithoutCornerFlag)
{
    const Added all = AddTo(BK_ELEMENT_QUAD_8, kElementNodes, -1, false);
    ASSERT_EQ(all.polygons.size(), 6u);
    // The triangle is cut off at corner 0, between the mid-side nodes 4 (on edge 0-1) and 7 (on
    // edge 3-0).
    EXPECT_EQ(all.polygons[0], (std::vector<int>{100, 104, 107}));
    EXPECT_EQ(all.polygons[5], (std::vector<int>{105, 106, 107}));
    for (size_t p = 0; p < all.polygons.size(); ++p)
    {
        EXPECT_EQ(all.faces[p], 0);
        EXPECT_EQ(all.elements[p], 7);
    }
    const Added corners = AddTo(BK_ELEMENT_QUAD_8, kElementNodes, 0, true);
    ASSERT_EQ(corners.polygons.size(), 1u);
    // With the corner flag and a face given, the whole face becomes one polygon without the
    // mid-side nodes.
    EXPECT_EQ(corners.polygons[0], (std::vector<int>{100, 101, 102, 103}));
    EXPECT_EQ(corners.faces[0], 0);
}

TEST(ElementTypeSurfacePolygons, OneFaceOfAQuadraticTetrahedron)
{
    int polygons = 0;
    int nodes = 0;
    // A face of this type is cut into four triangles, so one face has 4 polygons with 12 nodes and
    // all four faces 16 with 48. These are polygon entries, not the 24 face nodes of the type's
    // record.
    BKElementTypeGetSurfacePolygonCounts(BK_ELEMENT_TETRAHEDRON_10, 2, polygons, nodes, false);
    EXPECT_EQ(polygons, 4);
    EXPECT_EQ(nodes, 12);
    BKElementTypeGetSurfacePolygonCounts(BK_ELEMENT_TETRAHEDRON_10, -1, polygons, nodes, false);
    EXPECT_EQ(polygons, 16);
    EXPECT_EQ(nodes, 48);
    // Face 0 of the pyramid is its base, counted here as one quad of four corners.
    BKElementTypeGetSurfacePolygonCounts(BK_ELEMENT_PYRAMID_13, 0, polygons, nodes, true);
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(nodes, 4);

    const Added face2 = AddTo(BK_ELEMENT_TETRAHEDRON_10, kElementNodes, 2, false);
    // Nodes 5, 8 and 9 are the midpoints of edges 1-2, 1-3 and 2-3: three triangles take one
    // corner each and 5-9-8 fills the middle. The comparison also fixes the order and the starting
    // node of each triangle.
    const std::vector<std::vector<int>> expected = {
        {101, 105, 108}, {105, 109, 108}, {105, 102, 109}, {108, 109, 103}};
    EXPECT_EQ(face2.polygons, expected);
    for (int f : face2.faces)
        EXPECT_EQ(f, 2);
}

TEST(ElementTypeSurfacePolygons, LineAndPointTypesBelongToNoFace)
{
    const Added segments = AddTo(BK_ELEMENT_BEAM_3, kElementNodes, -1, false);
    EXPECT_EQ(segments.polygons, (std::vector<std::vector<int>>{{100, 101}, {101, 102}}));
    EXPECT_EQ(segments.faces, (std::vector<int>{255, 255}));
    // The corner flag replaces the two segments by one straight line between the end nodes.
    const Added chord = AddTo(BK_ELEMENT_BEAM_3, kElementNodes, -1, true);
    EXPECT_EQ(chord.polygons, (std::vector<std::vector<int>>{{100, 102}}));
    EXPECT_EQ(chord.faces, (std::vector<int>{255}));
    const Added point = AddTo(BK_ELEMENT_POINT, kElementNodes, -1, true);
    EXPECT_EQ(point.polygons, (std::vector<std::vector<int>>{{100}}));
    // Corner-only with face -1 on a volume type: its first surface polygon.
    const Added hexa = AddTo(BK_ELEMENT_HEXAHEDRON_20, kElementNodes, -1, true);
    // Nodes 10 and 11 are the midpoints of edges 2-3 and 3-0, so this is the triangle at corner 3
    // of face 0 and not the face's four corners; those take an explicit face number.
    EXPECT_EQ(hexa.polygons, (std::vector<std::vector<int>>{{103, 110, 111}}));
    EXPECT_EQ(hexa.faces, (std::vector<int>{0}));

    bool ok = false;
    const Added unknown = AddTo(BK_ELEMENT_UNKNOWN, kElementNodes, -1, false, &ok);
    // Having nothing to add counts as success, so the result alone does not tell whether polygons
    // were added.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(unknown.polygons.empty());
}

TEST(ElementTypeSurfacePolygons, EveryTypeAddsItsTableListInOrder)
{
    // Stops before the Unknown type, so each type in the loop has at least one polygon.
    for (int t = 0; t < BK_ELEMENT_UNKNOWN; ++t)
    {
        SCOPED_TRACE(t);
        const BKElementTypeInfo& info = BKElementTypeTable[t];
        // The corner flag with face -1 adds a single polygon for every type, solids included.
        EXPECT_EQ(AddTo(t, kElementNodes, -1, true).polygons.size(), 1u);
        const Added all = AddTo(t, kElementNodes, -1, false);
        ASSERT_EQ(static_cast<int>(all.polygons.size()), info.m_iNumSurfacePolygons);
        size_t entries = 0;
        for (int p = 0; p < info.m_iNumSurfacePolygons; ++p)
        {
            const BKElementSurfacePolygon& polygon = info.m_pSurfacePolygons[p];
            ASSERT_EQ(static_cast<int>(all.polygons[p].size()), polygon.m_iNumNodes);
            // Taking off the base of 100 gives back the table's local numbers, so this compares
            // the nodes and their order within each polygon.
            for (int k = 0; k < polygon.m_iNumNodes; ++k)
                EXPECT_EQ(all.polygons[p][k], 100 + polygon.m_aiNodes[k]);
            EXPECT_EQ(all.faces[p], polygon.m_iFace);
            entries += all.polygons[p].size();
        }
        // Line, point and shell types: the record's surface node count is this total.
        if (!info.m_bSolid)
            EXPECT_EQ(static_cast<int>(entries), info.m_iNumSurfaceNodes);
        else
            EXPECT_EQ(BKElementTypeGetNumFaceNodes(t), info.m_iNumSurfaceNodes);
    }
}

} // namespace
