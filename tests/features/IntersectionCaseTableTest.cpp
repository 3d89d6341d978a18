/*
 * Checks the table that turns a bit mask of cut element edges into the section polygons through
 * those edges. The helpers supply both sides of each comparison: one reads a row back as polygons,
 * the others derive masks, corner groups and shared faces from the element type descriptions
 * alone. The tests hold the rows against freshly generated ones, against a few fixed rows, and
 * against what the shape of an element demands of its corner configurations. They share no state,
 * so their order does not matter.
 */
#include "IntersectionCaseTable.h"
#include "BKOElementType.h"
#include "BKOSurfaceIntersector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{

// The polygons of a row, each as its list of edges.
std::vector<std::vector<int>> Polygons(int mask)
{
    // A row is a flat list of edge numbers that ends at the first negative entry, with a flag
    // where a new polygon starts. Mask 1134 (edges 1, 2, 3, 5, 6 and 10) reads as {1, 2, 3} and
    // {5, 6, 10}.
    std::vector<std::vector<int>> polygons;
    for (int i = 0; i < BK_INTERSECTION_CASE_ROW_LENGTH; ++i)
    {
        const int edge = BKGetIntersectionCaseEdge(mask, i);
        if (edge < 0)
            break;
        // The empty check opens the first polygon even without a start flag; back() must not be
        // called on an empty list.
        if (BKIsIntersectionCasePolygonStart(mask, i) || polygons.empty())
            polygons.emplace_back();
        polygons.back().push_back(edge);
    }
    return polygons;
}

std::set<int> FaceCorners(const BKElementFace& face)
{
    return std::set<int>(face.m_aiNodes, face.m_aiNodes + face.m_iNumNodes);
}

// Whether the two edges of the type lie on one face.
bool ShareFace(const BKElementTypeInfo& info, int e1, int e2)
{
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        const std::set<int> corners = FaceCorners(info.m_pCornerFaces[f]);
        auto on = [&](int e) {
            // Both ends must be on the face: an edge that leaves the face still has one corner on
            // it.
            return corners.count(info.m_pEdges[e].m_iNodeA) &&
                   corners.count(info.m_pEdges[e].m_iNodeB);
        };
        if (on(e1) && on(e2))
            return true;
    }
    return false;
}

// Bit c of inside puts corner c inside, and bit k of the result says that edge k joins the two
// sides. Swapping the sides gives the same mask, so a configuration and its complement read the
// same row.
int EdgeMask(const BKElementTypeInfo& info, unsigned inside)
{
    int mask = 0;
    for (int k = 0; k < info.m_iNumEdges; ++k)
    {
        const BKElementEdge& e = info.m_pEdges[k];
        if (((inside >> e.m_iNodeA) & 1) != ((inside >> e.m_iNodeB) & 1))
            mask |= 1 << k;
    }
    return mask;
}

// Counts the side changes around each face. Corners 1, 0, 1, 0 give four changes, 1, 1, 0, 0 give
// two; a triangle cannot exceed two, so four means a quadrilateral with alternating corners.
bool HasAlternatingFace(const BKElementTypeInfo& info, unsigned inside)
{
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        const BKElementFace& face = info.m_pCornerFaces[f];
        int changes = 0;
        for (int j = 0; j < face.m_iNumNodes; ++j)
            changes += ((inside >> face.m_aiNodes[j]) & 1) !=
                       ((inside >> face.m_aiNodes[(j + 1) % face.m_iNumNodes]) & 1);
        if (changes == 4)
            return true;
    }
    return false;
}

// The groups of corners on one side that edges join.
int CornerGroups(const BKElementTypeInfo& info, unsigned inside, bool side)
{
    const int n = info.m_iNumCornerNodes;
    std::vector<int> group(static_cast<size_t>(n), -1);
    int groups = 0;
    // A flood fill along the element's edges: each corner not yet reached starts a group and pulls
    // in the corners of its side that edges connect to it. An entry of -1 marks a corner as not
    // reached, which also keeps it from being stacked twice.
    for (int start = 0; start < n; ++start)
    {
        if (((inside >> start) & 1) != side || group[static_cast<size_t>(start)] >= 0)
            continue;
        std::vector<int> stack{start};
        group[static_cast<size_t>(start)] = groups;
        while (!stack.empty())
        {
            const int c = stack.back();
            stack.pop_back();
            for (int k = 0; k < info.m_iNumEdges; ++k)
            {
                const BKElementEdge& e = info.m_pEdges[k];
                const int other = e.m_iNodeA == c ? e.m_iNodeB : e.m_iNodeB == c ? e.m_iNodeA : -1;
                if (other >= 0 && ((inside >> other) & 1) == side &&
                    group[static_cast<size_t>(other)] < 0)
                {
                    group[static_cast<size_t>(other)] = groups;
                    stack.push_back(other);
                }
            }
        }
        ++groups;
    }
    return groups;
}

} // namespace

// Runs the generator again and compares entry by entry, so committed rows that no longer match it
// fail here. The asserts stop at the first difference, which names the mask and entry.
TEST(IntersectionCaseTable, CommittedRowsAreWhatTheFaceWalkMakes)
{
    std::vector<kavcasetable::CaseRow> rows;
    std::string error;
    ASSERT_TRUE(kavcasetable::MakeCaseTable(rows, error)) << error;
    for (int mask = 0; mask < BK_INTERSECTION_CASE_ROWS; ++mask)
    {
        const kavcasetable::CaseRow& row = rows[static_cast<size_t>(mask)];
        for (int i = 0; i < BK_INTERSECTION_CASE_ROW_LENGTH; ++i)
        {
            ASSERT_EQ(BKGetIntersectionCaseEdge(mask, i), row.edges[static_cast<size_t>(i)])
                << "mask " << mask << " entry " << i
                << ": run MakeIntersectionCaseTable and commit api/features/"
                   "BKOIntersectionCaseRows.h";
            ASSERT_EQ(BKIsIntersectionCasePolygonStart(mask, i), ((row.starts >> i) & 1) != 0)
                << "mask " << mask << " entry " << i;
        }
    }
    // Mask 0 cuts no edge, so its row ends at once.
    EXPECT_EQ(BKGetIntersectionCaseEdge(0, 0), -1);
}

// Fixed rows catch an error that the generator and the committed rows have in common. A mask is
// the sum of its edge bits: 19 = 1 + 2 + 16 holds edges 0, 1 and 4. The order around the polygon
// and its first edge count as well.
TEST(IntersectionCaseTable, TellingRows)
{
    const struct
    {
        int mask;
        std::vector<int> edges;
    } cases[] = {
        {19, {0, 1, 4}},     {29, {0, 2, 3, 4}},       {37, {0, 2, 5}},     {14, {1, 2, 3}},
        {549, {0, 2, 9, 5}}, {2093, {0, 2, 3, 11, 5}}, {344, {3, 4, 6, 8}}, {1120, {5, 6, 10}},
    };
    for (const auto& c : cases)
    {
        const auto polygons = Polygons(c.mask);
        ASSERT_EQ(polygons.size(), 1u) << c.mask;
        EXPECT_EQ(polygons[0], c.edges) << c.mask;
    }
}

// For every corner configuration of every type the table serves: the row holds exactly the
// cut edges, in one polygon per separated group of corners, and cyclic neighbours in a 3D
// polygon share a face of the type.
TEST(IntersectionCaseTable, EveryConfigurationWalksAroundItsSections)
{
    for (int type : {BK_ELEMENT_TETRAHEDRON, BK_ELEMENT_PENTAHEDRON, BK_ELEMENT_HEXAHEDRON,
                     BK_ELEMENT_PYRAMID, BK_ELEMENT_TRIANGLE, BK_ELEMENT_QUAD})
    {
        const BKElementTypeInfo& info = BKElementTypeTable[type];
        // The loop leaves out no corner and all corners inside, where no edge is cut. For a
        // tetrahedron all is 15 and inside runs from 1 to 14.
        const unsigned all = (1u << info.m_iNumCornerNodes) - 1;
        for (unsigned inside = 1; inside < all; ++inside)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " corners " << inside);
            const int mask = EdgeMask(info, inside);
            const auto polygons = Polygons(mask);
            std::set<int> listed;
            for (const auto& polygon : polygons)
                listed.insert(polygon.begin(), polygon.end());
            std::set<int> cut;
            for (int k = 0; k < info.m_iNumEdges; ++k)
                if ((mask >> k) & 1)
                    cut.insert(k);
            EXPECT_EQ(listed, cut);
            // The section of a flat type is a line, so its polygons are segments between two
            // edges.
            if (!info.m_bSolid)
            {
                for (const auto& polygon : polygons)
                    EXPECT_EQ(polygon.size(), 2u);
                continue;
            }
            // Each group of corners that edges join is cut off by a section of its own; a
            // face whose corners alternate may join two sections either way.
            const size_t groups = static_cast<size_t>(
                std::max(CornerGroups(info, inside, true), CornerGroups(info, inside, false)));
            // The larger count decides because either side may be the one that falls apart: with
            // corners 0 and 6 of a hexahedron inside there are two groups inside and one outside,
            // hence two sections.
            if (HasAlternatingFace(info, inside))
                EXPECT_GE(polygons.size(), 1u);
            else
                EXPECT_EQ(polygons.size(), groups);
            for (const auto& polygon : polygons)
            {
                ASSERT_GE(polygon.size(), 3u);
                for (size_t k = 0; k < polygon.size(); ++k)
                    EXPECT_TRUE(ShareFace(info, polygon[k], polygon[(k + 1) % polygon.size()]))
                        << "edges " << polygon[k] << ", " << polygon[(k + 1) % polygon.size()];
            }
        }
    }
}

// Corners 0 and 6 lie on no common face, so no face alternates and the two triangles are fully
// determined.
TEST(IntersectionCaseTable, SplitCornerGroupsGiveSeparatePolygons)
{
    const BKElementTypeInfo& hex = BKElementTypeTable[BK_ELEMENT_HEXAHEDRON];
    // Corners 0 and 6 inside: two triangles, one about each corner.
    const auto corners = Polygons(EdgeMask(hex, (1u << 0) | (1u << 6)));
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(corners[1], (std::vector<int>{5, 6, 10}));
    // A quadrilateral whose opposite corners alternate: two segments, none across.
    const auto quad = Polygons(EdgeMask(BKElementTypeTable[BK_ELEMENT_QUAD], 0x5u));
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(quad[0], (std::vector<int>{0, 3}));
    EXPECT_EQ(quad[1], (std::vector<int>{1, 2}));
}
