/*
 * Checks polygon face sets end to end: a set holds one flat connectivity array, and each polygon
 * is a start and a size within it, or every polygon shares one fixed size and both arrays are
 * absent. The tests allocate a set, add polygons or hand over ready connectivity, and then run the
 * derived steps (fixed size, sorting, reordering, copying, normals) that read this storage. The
 * helpers give polygons recognisable node numbers and turn the resulting state into vectors that
 * compare and print well. Normals are written to a display-nodes object that also holds the
 * points, so one face set can be evaluated against several of them.
 */
#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<int> Ints(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Asks for each size through the getter instead of reading the size array, so it also works for a
// fixed layout, where that array is null.
std::vector<int> Sizes(const BKIFS& ifs)
{
    std::vector<int> out;
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        out.push_back(ifs.GetPolygonSize(i));
    return out;
}

// Starts are offsets into the connectivity, not node numbers: sizes 3, 4, 3 give 0, 3, 7.
std::vector<int> Starts(const BKIFS& ifs)
{
    std::vector<int> out;
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        out.push_back(ifs.GetPolygonStart(i));
    return out;
}

// A variable-layout face set of polygons with the given sizes; polygon i uses nodes
// 10 i, 10 i + 1, ... and comes from element 100 + i, face i.
void Build(BKIFS& ifs, const std::vector<int>& sizes, bool withElements = false)
{
    // Allocate wants the summed node count next to the polygon count, so sizes {3, 4, 3} reserve 3
    // polygons and 10 nodes.
    int total = 0;
    for (int s : sizes)
        total += s;
    // One flag requests both the element indices and the element faces, since AddPolygonIndexed
    // below supplies both. The two trailing false values keep per-polygon starts and sizes. A
    // failing ASSERT leaves only this helper, so the calling test carries on with a partly filled
    // set.
    ASSERT_TRUE(
        ifs.Allocate(int(sizes.size()), total, withElements, 0, withElements, false, false));
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        std::vector<int> nodes;
        for (int k = 0; k < sizes[i]; ++k)
            nodes.push_back(int(10 * i) + k);
        if (withElements)
        {
            // Local indices pick corners from the node list, so the identity order stores the
            // nodes as listed and keeps 10 i as the first node of polygon i.
            std::vector<int> local(nodes.size());
            for (size_t k = 0; k < local.size(); ++k)
                local[k] = int(k);
            // The size and the face are narrowed to a byte, so sizes must stay below 256, and face
            // 255 would read as "no face".
            ASSERT_TRUE(ifs.AddPolygonIndexed(nodes.data(), local.data(), uint8_t(sizes[i]),
                                              100 + int(i), uint8_t(i)));
        }
        else
            ASSERT_TRUE(ifs.AddPolygon(nodes.data(), uint8_t(sizes[i]), -1));
    }
}

// The new node set is returned without a reference held on it. The caller either takes one with
// AddRef and releases it later, or passes the set to a display-nodes object, which takes its own.
BKNodes* MakeNodes(const std::vector<BKVector>& points)
{
    auto* nodes = new BKNodes;
    nodes->SetNumNodes(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        (*nodes->GetCoordinates())[int(i)] = points[i];
    return nodes;
}
} // namespace

TEST(IndexedFaceSetTest, AllocateAndAppendTriangles)
{
    BKIFS ifs;
    Build(ifs, {3, 3, 3});
    EXPECT_EQ(ifs.GetNumPolygons(), 3);
    EXPECT_EQ(Starts(ifs), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(Sizes(ifs), (std::vector<int>{3, 3, 3}));
    // Polygon 2 was built from nodes 20, 21 and 22.
    EXPECT_EQ(ifs.GetPolygonNodes(2)[1], 21);
    // Without element arrays the getters answer with their "none" values, -1 for the element and
    // 255 for the face.
    EXPECT_EQ(ifs.GetElementIndex(0), -1);
    EXPECT_EQ(ifs.GetElementFace(0), 255);
    EXPECT_EQ(ifs.GetNumElementStates(), 0);
    ASSERT_TRUE(ifs.ComputeFixedPolygonSize());
    EXPECT_EQ(ifs.GetFixedPolygonSize(), 3);
}

TEST(IndexedFaceSetTest, FixedPolygonSize)
{
    struct Case
    {
        // 255 stands for "no single size". Mixed sizes and an empty set give it, and so do two
        // five-node polygons although their sizes agree, while uniform sets of 2, 3 or 4 nodes
        // report their size.
        std::vector<int> sizes;
        int fixed;
    } cases[] = {{{3, 3, 4}, 255}, {{5, 5}, 255}, {{}, 255}, {{4, 4}, 4}, {{2}, 2}};
    for (const Case& c : cases)
    {
        BKIFS ifs;
        Build(ifs, c.sizes);
        EXPECT_TRUE(ifs.ComputeFixedPolygonSize());
        EXPECT_EQ(ifs.GetFixedPolygonSize(), c.fixed) << c.sizes.size();
    }
    BKIFS lazy;
    Build(lazy, {4, 4});
    // Adding polygons does not work out the common size: 0 means it is still unknown, and
    // EnsureFixedPolygonSize fills it in.
    EXPECT_EQ(lazy.GetFixedPolygonSize(), 0);
    lazy.EnsureFixedPolygonSize();
    EXPECT_EQ(lazy.GetFixedPolygonSize(), 4);
}

TEST(IndexedFaceSetTest, FixedLayoutStarts)
{
    BKIFS ifs;
    // The two trailing true values select the fixed layout, which goes without start and size
    // arrays. Starts then follow from the index, so polygon 2 of size 4 begins at 2 * 4 = 8.
    ASSERT_TRUE(ifs.Allocate(3, 12, false, 0, false, true, true));
    EXPECT_EQ(ifs.GetPolygonStartArray(), nullptr);
    EXPECT_EQ(ifs.GetPolygonSizeArray(), nullptr);
    ifs.SetFixedPolygonSize(4);
    EXPECT_EQ(ifs.GetPolygonStart(2), 8);
    EXPECT_EQ(ifs.GetPolygonSize(2), 4);
    // With no common size and no start array there is nothing to derive a start from, and the
    // getter falls back to 0.
    ifs.SetFixedPolygonSize(255);
    EXPECT_EQ(ifs.GetPolygonStart(2), 0);
}

TEST(IndexedFaceSetTest, FindPolygon)
{
    BKIFS ifs;
    BKIntArray connectivity;
    connectivity.SetSequence(9, 0);
    ifs.SetConnectivity(connectivity);
    // The repeated 3 makes polygon 1 empty. The polygon count comes from this array, and each size
    // is the distance to the next start, or to the end of the connectivity for the last: 3 - 0, 3
    // - 3, 6 - 3, 9 - 6.
    ifs.SetPolygonStartArray(new BKIntArray(0, 3, 3, 6));
    ASSERT_EQ(ifs.GetNumPolygons(), 4);
    ASSERT_TRUE(ifs.ComputePolygonSizes());
    EXPECT_EQ(Sizes(ifs), (std::vector<int>{3, 0, 3, 3}));
    ifs.EnsureFixedPolygonSize();
    struct Case
    {
        // Position 3 is the start of both polygon 1 and polygon 2, but the empty polygon 1 owns no
        // position, so 2 is the answer. Position 9 is one past the last node and, like -1, belongs
        // to no polygon.
        int position;
        int polygon;
    } cases[] = {{0, 0}, {2, 0}, {3, 2}, {8, 3}, {9, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ifs.FindPolygon(c.position), c.polygon) << c.position;

    BKIFS quads;
    ASSERT_TRUE(quads.Allocate(2, 8, false, 0, false, true, true));
    BKIntArray eight;
    eight.SetSequence(8, 0);
    quads.SetConnectivity(eight);
    quads.SetFixedPolygonSize(4);
    // Without a start array the answer matches a division by the fixed size: 7 / 4 is 1 and 3 / 4
    // is 0.
    EXPECT_EQ(quads.FindPolygon(7), 1);
    EXPECT_EQ(quads.FindPolygon(3), 0);
}

TEST(IndexedFaceSetTest, SortBySize)
{
    struct Case
    {
        std::vector<int> sizes;
        // Permission to move polygons. Without it, sizes already in ascending order still succeed,
        // as {2, 2, 3, 3, 3} does, while {3, 4, 3} is refused, keeps its order and gets no groups.
        bool reorder;
        bool result;
        // Polygons of one group keep their relative order. Sizes {6, 1, 5, 1} become polygons 1,
        // 3, 0, 2, where 6 stays ahead of 5 because both fall into the last group.
        std::vector<int> firstNodes;
        // Slots 0 to 3 count the polygons of 1 to 4 nodes and slot 4 the larger ones, so {6, 1, 5,
        // 1} gives {2, 0, 0, 0, 2}.
        std::vector<int> counts;
        // Index of the first polygon in each group, counted in polygons and not in nodes, with -1
        // for a group that has none.
        std::vector<int> starts;
    } cases[] = {
        {{3, 4, 3}, false, false, {0, 10, 20}, {}, {}},
        {{3, 4, 3}, true, true, {0, 20, 10}, {0, 0, 2, 1, 0}, {-1, -1, 0, 2, -1}},
        {{2, 2, 3, 3, 3}, false, true, {0, 10, 20, 30, 40}, {0, 2, 3, 0, 0}, {-1, 0, 2, -1, -1}},
        {{6, 1, 5, 1}, true, true, {10, 30, 0, 20}, {2, 0, 0, 0, 2}, {0, -1, -1, -1, 2}},
    };
    for (const Case& c : cases)
    {
        BKIFS ifs;
        Build(ifs, c.sizes, true);
        EXPECT_EQ(ifs.SortPolygonsBySize(c.reorder), c.result);
        std::vector<int> first;
        for (int i = 0; i < ifs.GetNumPolygons(); ++i)
        {
            // The first node reveals where a polygon came from: node 20 at sorted position 1 means
            // original polygon 2, which must still carry element 102, face 2 and its old size.
            first.push_back(ifs.GetPolygonNodes(i)[0]);
            // Each polygon keeps its nodes, element and face.
            const int original = first.back() / 10;
            EXPECT_EQ(ifs.GetElementIndex(i), 100 + original);
            EXPECT_EQ(ifs.GetElementFace(i), original);
            EXPECT_EQ(ifs.GetPolygonSize(i), c.sizes[original]);
        }
        EXPECT_EQ(first, c.firstNodes);
        EXPECT_EQ(Ints(*ifs.GetSizeGroupCount()), c.counts);
        EXPECT_EQ(Ints(*ifs.GetSizeGroupStart()), c.starts);
    }
}

TEST(IndexedFaceSetTest, ReorderRejectsBadOrders)
{
    BKIFS ifs;
    Build(ifs, {3, 4, 3});
    const std::vector<int> before = Ints(ifs.GetConnectivityArray());
    // An order needs one entry per polygon, and this one has two entries for three polygons.
    BKIntArray shortOrder(0, 1);
    EXPECT_FALSE(ifs.ReorderPolygons(shortOrder));
    // Valid entries are 0 to 2 here. The check after it shows that a refused order leaves the
    // connectivity as it was.
    BKIntArray outOfRange(0, 1, 3);
    EXPECT_FALSE(ifs.ReorderPolygons(outOfRange));
    EXPECT_EQ(Ints(ifs.GetConnectivityArray()), before);
    BKIntArray reverse(2, 1, 0);
    ASSERT_TRUE(ifs.ReorderPolygons(reverse));
    // The starts are rebuilt for the new sequence. Polygon 1 keeps its place in the reversed
    // order, so its fourth node is still 13.
    EXPECT_EQ(Starts(ifs), (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(Sizes(ifs), (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(ifs.GetPolygonNodes(1)[3], 13);
}

TEST(IndexedFaceSetTest, AppendOffsetsNodes)
{
    BKIFS pieces;
    ASSERT_TRUE(pieces.Allocate(2, 6, false, 0, false, false, false));
    const int a[] = {0, 1, 2};
    const int b[] = {2, 1, 3};
    pieces.AddPolygon(a, 3, -1);
    pieces.AddPolygon(b, 3, -1);

    BKIFS target;
    // The target has room for nothing, so Append has to grow it. The offset is added to every
    // appended node, turning {2, 1, 3} into {12, 11, 13}.
    ASSERT_TRUE(target.Allocate(0, 0, false, 0, false, false, false));
    ASSERT_TRUE(target.Append(pieces, 10));
    EXPECT_EQ(Ints(target.GetConnectivityArray()), (std::vector<int>{10, 11, 12, 12, 11, 13}));
    EXPECT_EQ(Starts(target), (std::vector<int>{0, 3}));
    // Append leaves the common size worked out, unlike adding polygons one by one: it is 3 for the
    // two triangles and turns to 255 once the quad joins them.
    EXPECT_EQ(target.GetFixedPolygonSize(), 3);

    // A second append of a quad keeps the first polygons and grows exactly.
    BKIFS quad;
    Build(quad, {4});
    ASSERT_TRUE(target.Append(quad, 100));
    EXPECT_EQ(Starts(target), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(Sizes(target), (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(target.GetPolygonNodes(2)[3], 103);
    EXPECT_EQ(target.GetFixedPolygonSize(), 255);
    EXPECT_EQ(target.GetPolygonStartArray()->GetCapacity(), 3);

    // A set that was never allocated can be appended; the call succeeds and adds nothing.
    BKIFS empty;
    EXPECT_TRUE(target.Append(empty, 0));
    EXPECT_EQ(target.GetNumPolygons(), 3);
}

TEST(IndexedFaceSetTest, AddPolygonNoRepeats)
{
    struct Case
    {
        // Repeats are neighbours with the same node, including the last node against the first:
        // {5, 5, 6, 7, 5} shrinks to {5, 6, 7}. One node repeated throughout, as in {3, 3, 3}, is
        // refused even when removal is off.
        std::vector<int> nodes;
        bool removeRepeats;
        // Matters when removal reduces a longer polygon to two nodes: {4, 4, 9} becomes {4, 9} and
        // is accepted only with this set. Input that has just two nodes from the outset, {4, 9},
        // passes without it.
        bool allowTwo;
        bool accepted;
        std::vector<int> kept;
    } cases[] = {
        {{5, 5, 6, 7, 5}, true, false, true, {5, 6, 7}},
        {{4, 4, 9}, true, false, false, {}},
        {{4, 4, 9}, true, true, true, {4, 9}},
        {{4, 9}, true, false, true, {4, 9}},
        {{3, 3, 3}, false, true, false, {}},
        {{5, 5, 6, 7, 5}, false, false, true, {5, 5, 6, 7, 5}},
        {{8}, true, true, false, {}},
    };
    for (const Case& c : cases)
    {
        BKIFS ifs;
        ASSERT_TRUE(ifs.Allocate(1, 8, true, 0, false, false, false));
        EXPECT_EQ(ifs.AddPolygonNoRepeats(c.removeRepeats, c.allowTwo, c.nodes.data(),
                                          int(c.nodes.size()), 4),
                  c.accepted);
        // A refused polygon must leave nothing behind, neither nodes nor a start entry, or later
        // polygons would be out of step with their arrays.
        EXPECT_EQ(Ints(ifs.GetConnectivityArray()), c.kept);
        EXPECT_EQ(ifs.GetNumPolygons(), c.accepted ? 1 : 0);
        if (c.accepted)
        {
            EXPECT_EQ(ifs.GetPolygonSize(0), int(c.kept.size()));
            EXPECT_EQ(ifs.GetElementIndex(0), 4);
        }
        else
            EXPECT_EQ(ifs.GetPolygonStartArray()->GetCount(), 0);
    }
}

// Polygons without an element keep their place in the element-index array, so that the
// polygons after them still name their own elements.
TEST(IndexedFaceSetTest, PolygonsWithoutAnElementKeepTheElementIndicesAligned)
{
    const int tri[] = {0, 1, 2};
    const int local[] = {2, 1, 0};
    // Runs the same sequence through each of the three ways of adding a polygon.
    for (int form = 0; form < 3; ++form)
    {
        SCOPED_TRACE(form);
        BKIFS ifs;
        ASSERT_TRUE(ifs.Allocate(3, 9, true, 0, true, false, false));
        // The polygon without an element sits in the middle on purpose: if its entry were skipped,
        // index 1 would answer 7 instead of -1.
        for (int element : {4, -1, 7})
        {
            bool added = form == 0   ? ifs.AddPolygon(tri, 3, element)
                         : form == 1 ? ifs.AddPolygonIndexed(tri, local, 3, element, 0)
                                     : ifs.AddPolygonNoRepeats(false, false, tri, 3, element);
            ASSERT_TRUE(added);
        }
        EXPECT_EQ(ifs.GetElementIndex(0), 4);
        EXPECT_EQ(ifs.GetElementIndex(1), -1);
        EXPECT_EQ(ifs.GetElementIndex(2), 7);
    }
}

TEST(IndexedFaceSetTest, CopyRoundTripsStorage)
{
    BKIFS source;
    // The number of element states is independent of the polygon count: three states here, for two
    // polygons.
    ASSERT_TRUE(source.Allocate(2, 7, true, 3, false, false, false));
    const int a[] = {0, 1, 2};
    const int b[] = {2, 1, 3, 4};
    source.AddPolygon(a, 3, 0);
    source.AddPolygon(b, 4, 2);
    source.GetElementStates()[1] = 1;

    BKIFS copy;
    // The destination starts with other polygons and with element faces. Copy has to replace all
    // of it, so the faces must be gone afterwards because the source has none.
    Build(copy, {2, 2}, true);
    ASSERT_TRUE(copy.Copy(source));
    EXPECT_EQ(Ints(copy.GetConnectivityArray()), Ints(source.GetConnectivityArray()));
    EXPECT_EQ(Starts(copy), (std::vector<int>{0, 3}));
    EXPECT_EQ(Sizes(copy), (std::vector<int>{3, 4}));
    EXPECT_EQ(copy.GetElementIndex(1), 2);
    EXPECT_EQ(copy.GetElementFaces(), nullptr);
    ASSERT_EQ(copy.GetNumElementStates(), 3);
    EXPECT_EQ(copy.GetElementStates()[1], 1);

    BKIFS fixed;
    ASSERT_TRUE(fixed.Allocate(2, 6, false, 0, false, true, true));
    BKIntArray six;
    six.SetSequence(6, 0);
    fixed.SetConnectivity(six);
    fixed.SetFixedPolygonSize(3);
    // Copying a fixed layout over a variable one also removes the start and size arrays. Polygon 1
    // is then found at 1 * 3, which holds node 3.
    ASSERT_TRUE(copy.Copy(fixed));
    EXPECT_EQ(copy.GetPolygonStartArray(), nullptr);
    EXPECT_EQ(copy.GetPolygonSizeArray(), nullptr);
    EXPECT_EQ(copy.GetNumPolygons(), 2);
    EXPECT_EQ(copy.GetPolygonNodes(1)[0], 3);
    EXPECT_EQ(copy.GetElementIndexArray(), nullptr);

    copy.Clear();
    EXPECT_EQ(copy.GetNumPolygons(), 0);
    EXPECT_EQ(copy.GetNumPolygonNodes(), 0);
    // Clear drops the polygons and nodes but keeps the fixed size, so a value here does not prove
    // that the set holds polygons.
    EXPECT_EQ(copy.GetFixedPolygonSize(), 3);
}

TEST(IndexedFaceSetTest, AllocateMakesZeroedElementStates)
{
    BKPartIFS part;
    ASSERT_TRUE(part.Allocate(2, 8, true, 5, true, false, false));
    ASSERT_EQ(part.GetNumElementStates(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(part.GetElementState(i), 0);
    const int nodes[] = {7, 8, 9, 6};
    // Positions within the element's node list: 3, 0, 1 select nodes 6, 7 and 8, and node 9 stays
    // unused.
    const int local[] = {3, 0, 1};
    ASSERT_TRUE(part.AddElementPolygon(nodes, local, 3, 4, 2));
    EXPECT_EQ(Ints(part.GetConnectivity()), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(part.GetElementFace(0), 2);
    EXPECT_EQ(part.GetElementIndex(0), 4);
    // Free gives up the element states along with the polygons.
    part.Free();
    EXPECT_EQ(part.GetNumPolygons(), 0);
    EXPECT_EQ(part.GetNumElementStates(), 0);
}

TEST(IndexedFaceSetTest, BoundingBoxCountsReferencedNodesOnly)
{
    // Node 2 at (100, 100, 100) belongs to no polygon and would stretch the box if all nodes were
    // counted.
    BKNodes* nodes = MakeNodes({{0, 0, 0}, {1, 2, 0}, {100, 100, 100}, {-1, 0, 3}});
    // No display-nodes object takes this node set, so the test holds the reference itself and
    // releases it at the end.
    BKRefCountClass::AddRef(nodes);
    BKIFS ifs;
    ASSERT_TRUE(ifs.Allocate(1, 3, false, 0, false, false, false));
    const int tri[] = {0, 1, 3};
    ifs.AddPolygon(tri, 3, -1);
    BKBoundingBox box;
    // A nonzero kind beforehand shows that the computation resets it to 0.
    box.m_iKind = 1;
    ASSERT_TRUE(ifs.ComputeBoundingBox(*nodes, box));
    EXPECT_EQ(box, BKBoundingBox(-1, 0, 0, 1, 2, 3));
    EXPECT_EQ(box.m_iKind, 0);
    BKRefCountClass::Release(nodes);
}

TEST(IndexedFaceSetTest, PartIFSSharesOrCopies)
{
    BKPartIFS a;
    BKPartIFS b;
    // Serials are handed out in construction order, so this relies on b being declared directly
    // after a.
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
    Build(*a.GetIFS(), {3});
    // With false, b gets a face set of its own. With true, both parts point to the same one, which
    // then counts two references, and a change through either part shows in both.
    ASSERT_TRUE(b.Set(a, false));
    EXPECT_NE(b.GetIFS(), a.GetIFS());
    EXPECT_EQ(b.GetNumPolygons(), 1);
    ASSERT_TRUE(b.Set(a, true));
    EXPECT_EQ(b.GetIFS(), a.GetIFS());
    EXPECT_EQ(BKRefCountClass::GetRefCount(a.GetIFS()), 2);
    EXPECT_TRUE(b.AreTypesOutOfDate());
}

TEST(DisplayNodesTest, NodesAndConstantNormals)
{
    EXPECT_EQ(BKDisplayNodes::GetNodes(nullptr), nullptr);
    BKNodes* nodes = MakeNodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The test's own reference keeps the nodes alive past the inner scope, so the count can still
    // be read after the display object has gone.
    BKRefCountClass::AddRef(nodes);
    {
        BKDisplayNodes display;
        EXPECT_EQ(display.GetCoordinates(), nullptr);
        // Without nodes the call succeeds but creates no node normals.
        EXPECT_TRUE(display.SetConstantNormals(BKVector(0, 0, 1), 2));
        EXPECT_EQ(display.GetNodeNormals(), nullptr);

        display.SetNodes(nodes);
        // Setting the same nodes again must not add a reference: one belongs to the test and one
        // to the display object.
        display.SetNodes(nodes);
        EXPECT_EQ(BKRefCountClass::GetRefCount(nodes), 2);
        EXPECT_EQ(display.GetNumNodes(), 4);
        EXPECT_EQ(display.GetCoordinates()[2], BKVector(1, 1, 0));

        // The second argument is the number of polygon normals; the number of node normals comes
        // from the nodes.
        ASSERT_TRUE(display.SetConstantNormals(BKVector(0, 0, -1), 2));
        ASSERT_EQ(display.GetNodeNormals()->GetNumNormals(), 4);
        ASSERT_EQ(display.GetPolygonNormals()->GetNumNormals(), 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(display.GetNodeNormals()->Get(i), BKVector(0, 0, -1));
        // Normals are packed as three signed bytes each, so index 5 is the z of polygon 1, and -1
        // is stored as -128.
        EXPECT_EQ(display.GetPolygonNormals()->GetData()[5], -128);

        // A polygon count of 0 removes both kinds of normals, the node normals included, although
        // the four nodes are still set.
        EXPECT_TRUE(display.SetConstantNormals(BKVector(0, 0, 1), 0));
        EXPECT_EQ(display.GetNodeNormals(), nullptr);
        EXPECT_EQ(display.GetPolygonNormals(), nullptr);
        ASSERT_TRUE(display.CreatePolygonNormals(3));
        EXPECT_EQ(display.GetPolygonNormals()->GetNumNormals(), 3);
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(nodes), 1);
    BKRefCountClass::Release(nodes);
}

namespace
{
// A display-nodes object over the points, owning its node set.
struct DisplayFixture
{
    explicit DisplayFixture(const std::vector<BKVector>& points)
    {
        display.SetNodes(MakeNodes(points));
    }
    BKDisplayNodes display;
};
} // namespace

TEST(IFSNormalsTest, FlatQuadGridHasThePlaneNormal)
{
    // A 3 x 3 node grid in a tilted plane through the origin with normal (0, -0.6, 0.8).
    const BKVector u(1, 0, 0);
    // u and v are perpendicular unit vectors, and u x v = (0, -0.6, 0.8) is the normal expected
    // below.
    const BKVector v(0, 0.8f, 0.6f);
    std::vector<BKVector> points;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            points.push_back(u * float(i) + v * float(j));
    DisplayFixture f(points);
    BKIFS ifs;
    ASSERT_TRUE(ifs.Allocate(4, 16, false, 0, false, false, false));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            // Node (i, j) has index 3 j + i. For i = 0, j = 1 the quad is 3, 4, 7, 6, which runs
            // from u towards v, so its normal points along u x v and not against it.
            const int q[] = {3 * j + i, 3 * j + i + 1, 3 * j + i + 4, 3 * j + i + 3};
            ifs.AddPolygon(q, 4, -1);
        }
    ASSERT_TRUE(ifs.ComputeNormals(&f.display, false, nullptr, 3.0e38f));
    const BKNormals* polygons = f.display.GetPolygonNormals();
    const BKNormals* nodes = f.display.GetNodeNormals();
    ASSERT_EQ(polygons->GetNumNormals(), 4);
    ASSERT_EQ(nodes->GetNumNormals(), 9);
    // The packed bytes agree with a scale of 128: -0.6 gives -76.8, rounded to -77, and 0.8 gives
    // 102.4, rounded to 102.
    const int8_t expected[3] = {0, -77, 102};
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(nodes->GetData()[3 * k + c], expected[c]) << k;
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(polygons->GetData()[3 * k + c], expected[c]) << k;
}

TEST(IFSNormalsTest, CubeCornersPointOutwardsDiagonally)
{
    std::vector<BKVector> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back(BKVector(float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)));
    // Faces counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    BKIFS ifs;
    ASSERT_TRUE(ifs.Allocate(6, 24, false, 0, false, false, false));
    for (const auto& face : faces)
        ifs.AddPolygon(face, 4, -1);

    // Averaging across the 90 degree edges needs an angle above 90 degrees.
    DisplayFixture smooth(corners);
    // The limit is in radians: 2.0 is about 115 degrees, wide enough to average the three faces
    // that meet at a corner.
    ASSERT_TRUE(ifs.ComputeNormals(&smooth.display, false, nullptr, 2.0f));
    const float d = 1.0f / std::sqrt(3.0f);
    for (int k = 0; k < 8; ++k)
    {
        const BKVector n = smooth.display.GetNodeNormals()->Get(k);
        // Corner minus centre has components of plus or minus 0.5. Doubling makes them 1, and d =
        // 1 / sqrt(3) scales the diagonal to unit length.
        const BKVector outward = (corners[k] - BKVector(0.5f, 0.5f, 0.5f)) * (2.0f * d);
        // The tolerance leaves room for the rounding of the packed bytes, whose steps are about
        // 0.008.
        EXPECT_NEAR(n.x, outward.x, 0.01f) << k;
        EXPECT_NEAR(n.y, outward.y, 0.01f) << k;
        EXPECT_NEAR(n.z, outward.z, 0.01f) << k;
    }
    const BKVector bottom = smooth.display.GetPolygonNormals()->Get(0);
    EXPECT_EQ(bottom, BKVector(0, 0, -1));

    // With the default 60 degrees every corner lies on a crease.
    DisplayFixture creased(corners);
    ASSERT_TRUE(ifs.ComputeNormals(&creased.display, false, nullptr, 3.0e38f));
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(creased.display.GetNodeNormals()->IsUndefined(k)) << k;
}

TEST(IFSNormalsTest, MissingOrEmptyNodes)
{
    BKIFS ifs;
    BKDisplayNodes none;
    // Normals left from before must not survive a failed computation, so some are created here and
    // expected to be gone afterwards.
    ASSERT_TRUE(none.CreateNodeNormals(2));
    EXPECT_FALSE(ifs.ComputeNormals(&none, false, nullptr, 1.0f));
    EXPECT_EQ(none.GetNodeNormals(), nullptr);
    DisplayFixture empty({});
    // A node set with no points counts as success with nothing to compute, unlike a missing node
    // set, which fails.
    EXPECT_TRUE(ifs.ComputeNormals(&empty.display, false, nullptr, 1.0f));
    EXPECT_EQ(empty.display.GetNodeNormals(), nullptr);
}

TEST(IFSNormalsTest, AveragePerElementFaceSharesOneNormal)
{
    BKDataFEMElements elements;
    ASSERT_TRUE(elements.Allocate(1, 8, false, false, false, 0, true));
    elements.SetElementType(BK_ELEMENT_HEXAHEDRON);
    elements.SetElementStart(0, 0);
    const int hex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    elements.SetElementNodes(0, hex);
    ASSERT_TRUE(elements.ComputeNeighbourInformation());

    // Triangle a lies in z = 0 with normal (0, 0, 1), b has (-1, -1, 1) / sqrt 3, and c has (0, 1,
    // 0).
    DisplayFixture f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, 1}});
    BKIFS ifs;
    ASSERT_TRUE(ifs.Allocate(4, 12, true, 0, true, false, false));
    const int local[3] = {0, 1, 2};
    const int a[3] = {0, 1, 2};
    const int b[3] = {1, 3, 2};
    const int c[3] = {0, 4, 1};
    // Two triangles of face 2, one of face 3, one without a face.
    ifs.AddPolygonIndexed(a, local, 3, 0, 2);
    ifs.AddPolygonIndexed(b, local, 3, 0, 2);
    ifs.AddPolygonIndexed(c, local, 3, 0, 3);
    // This repeats triangle b without a face. It must keep its own normal, which shows that
    // sharing goes by element face and not by position.
    ifs.AddPolygonIndexed(b, local, 3, 0, 255);
    ASSERT_TRUE(ifs.ComputeNormals(&f.display, true, &elements, 3.0e38f));

    const BKNormals* normals = f.display.GetPolygonNormals();
    // The normalised sum of (0, 0, 1) and (-1, -1, 1) / sqrt 3.
    const float s3 = 1.0f / std::sqrt(3.0f);
    // Unit normals are added, so both triangles weigh the same although b is larger. Weighting by
    // area would give the direction (-1, -1, 2), which differs by more than the tolerance below.
    const BKVector sum(-s3, -s3, 1.0f + s3);
    const BKVector shared = sum / std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    struct Case
    {
        int polygon;
        BKVector normal;
    } cases[] = {{0, shared}, {1, shared}, {2, {0, 1, 0}}, {3, {-s3, -s3, s3}}};
    for (const Case& k : cases)
    {
        const BKVector n = normals->Get(k.polygon);
        EXPECT_NEAR(n.x, k.normal.x, 0.02f) << k.polygon;
        EXPECT_NEAR(n.y, k.normal.y, 0.02f) << k.polygon;
        EXPECT_NEAR(n.z, k.normal.z, 0.02f) << k.polygon;
    }
}

TEST(IndexedFaceSetTest, ReallocGrowIsExactAndConvertsFixedLayout)
{
    BKIFS variable;
    Build(variable, {3, 4}, true);
    // The argument is the new total capacity and not an increment: two polygons are held and each
    // array ends up with room for exactly five.
    ASSERT_TRUE(variable.ReallocGrow(5));
    EXPECT_EQ(variable.GetPolygonStartArray()->GetCapacity(), 5);
    EXPECT_EQ(variable.GetPolygonSizeArray()->GetCapacity(), 5);
    EXPECT_EQ(variable.GetElementIndexArray()->GetCapacity(), 5);
    EXPECT_EQ(Sizes(variable), (std::vector<int>{3, 4}));
    EXPECT_EQ(variable.GetElementFace(1), 1);

    // Polygons already held in fixed layout keep their nodes once they get per-polygon entries.
    BKIFS fixed;
    ASSERT_TRUE(fixed.Allocate(2, 6, false, 0, false, true, true));
    BKIntArray six;
    six.SetSequence(6, 0);
    fixed.SetConnectivity(six);
    fixed.SetFixedPolygonSize(3);
    BKIFS quad;
    Build(quad, {4});
    // The quad does not fit the fixed size of 3, so the set needs explicit starts and sizes. The
    // two triangles, whose starts were only implied, must receive entries 0 and 3 before the quad
    // is placed at 6.
    ASSERT_TRUE(fixed.Append(quad, 6));
    EXPECT_EQ(Starts(fixed), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(Sizes(fixed), (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(fixed.GetPolygonNodes(2)[0], 6);
    // Position 4 lies in the second triangle, positions 3 to 5, and the lookup must still find it
    // after the change of layout.
    EXPECT_EQ(fixed.FindPolygon(4), 1);
}
