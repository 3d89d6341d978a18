/*
 * Checks node sets (BKNodes) and packed normals (BKNormals), mainly how they keep derived data in
 * step with their contents. A node set holds coordinates with optional ids and source indices, and
 * caches a bounding box that goes stale on a change and is rebuilt on request. Each change also
 * renews a modification stamp, while reading leaves it alone. Code that writes straight into the
 * coordinate array bypasses both until the set is told. Normals are stored as three signed bytes
 * each, with undefined ones marked in those same bytes.
 */
#include "BKOArray.h"
#include "BKONodes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace
{
// Builds a new array by writing at the current count, which grows it by one each time.
// SetCoordinates takes the array over, so callers that pass it there must not delete it;
// CopyCoordinates leaves it with the caller.
BKVectorArray* MakeCoordinates(std::initializer_list<BKVector> points)
{
    auto* array = new BKVectorArray;
    for (const BKVector& p : points)
        array->SetGrow(array->GetCount(), p);
    return array;
}

// The arrays made here go to SetNodeIDs or SetSourceIndices, which take them over.
BKIntArray* MakeInts(std::initializer_list<int> values)
{
    auto* array = new BKIntArray;
    for (int v : values)
        array->Add(v);
    return array;
}
} // namespace

TEST(NodesTest, IdsAndSourceIndicesAreOptional)
{
    BKNodes plain;
    plain.SetCoordinates(MakeCoordinates({{1, 2, 3}, {4, 5, 6}}));
    // Without an id array no lookup can succeed, and GetNode fills id and source index with -1.
    EXPECT_EQ(plain.GetNodeIndexFromID(0), -1);
    BKNode node;
    plain.GetNode(1, node);
    EXPECT_EQ(node.m_vCoordinate, BKVector(4, 5, 6));
    EXPECT_EQ(node.m_iID, -1);
    EXPECT_EQ(node.m_iSourceIndex, -1);

    // The flags ask for ids and source indices, in that order; SetNumNodes then sizes those arrays
    // along with the coordinates.
    BKNodes withIds(true, true);
    ASSERT_TRUE(withIds.SetNumNodes(3));
    EXPECT_EQ(withIds.GetNodeIDs()->GetCount(), 3);
    EXPECT_EQ(withIds.GetSourceIndices()->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        BKNode n;
        n.Set(BKVector(float(i), 0, 0), 10 + i, 7 - i);
        withIds.SetNode(i, n);
    }
    // A negative id leaves the stored id alone.
    BKNode keep;
    keep.Set(BKVector(9, 9, 9), -1, -1);
    // The source index follows the same rule as the id, but the coordinate is written in any case.
    withIds.SetNode(0, keep);
    withIds.GetNode(0, node);
    EXPECT_EQ(node.m_iID, 10);
    EXPECT_EQ(node.m_iSourceIndex, 7);
    EXPECT_EQ(node.m_vCoordinate, BKVector(9, 9, 9));
    EXPECT_EQ(withIds.GetNodeIndexFromID(12), 2);
    EXPECT_EQ(withIds.GetNodeIndexFromID(99), -1);

    ASSERT_TRUE(withIds.SetNumNodes(0));
    EXPECT_EQ(withIds.GetNumNodes(), 0);
    // Id 10 was found before the set was emptied; a lookup must not return an index that no longer
    // exists.
    EXPECT_EQ(withIds.GetNodeIndexFromID(10), -1);
}

TEST(NodesTest, BoundingBoxIsCachedUntilCoordinatesChange)
{
    BKNodes nodes;
    // With no coordinates there is no box, so callers have to expect null.
    EXPECT_EQ(nodes.GetBoundingBox(), nullptr);
    nodes.SetCoordinates(MakeCoordinates({{-1, 2, 0}, {3, -4, 5}}));
    EXPECT_TRUE(nodes.IsBoundingBoxStale());
    BKBoundingBox out;
    // Returns the cached box and also copies it to the argument. The corners are taken per
    // component: minimum (-1, -4, 0), maximum (3, 2, 5).
    const BKBoundingBox* box = nodes.GetBoundingBox(&out);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, BKBoundingBox(-1, -4, 0, 3, 2, 5));
    EXPECT_EQ(out, *box);
    EXPECT_FALSE(nodes.IsBoundingBoxStale());

    // Written in place: the cached box is served until the set is told.
    (*nodes.GetCoordinates())[0] = BKVector(-10, 0, 0);
    EXPECT_EQ(nodes.GetBoundingBox()->m_vMin.x, -1.0f);
    BKNode node;
    node.Set(BKVector(0, 0, 20), -1, -1);
    nodes.SetNode(1, node);
    // SetNode has made the box stale, yet the NoUpdate variant still returns the old one with z up
    // to 5. The next call rebuilds it and picks up the earlier in-place write of -10 as well.
    EXPECT_EQ(nodes.GetBoundingBoxNoUpdate()->m_vMax.z, 5.0f);
    EXPECT_EQ(*nodes.GetBoundingBox(), BKBoundingBox(-10, 0, 0, 0, 0, 20));
}

// Every change of a node set gives it a new stamp, unique among all sets (a set made where
// a freed one was has another); reading leaves it.
TEST(NodesTest, EveryChangeRenewsTheStamp)
{
    // Captured by reference in one of the cases, so it must outlive them; its coordinates are
    // filled in below, before any case runs.
    BKNodes other;
    const struct
    {
        const char* name;
        std::function<void(BKNodes&)> change;
    } cases[] = {
        {"SetNumNodes", [](BKNodes& n) { EXPECT_TRUE(n.SetNumNodes(3)); }},
        {"SetCoordinates",
         [](BKNodes& n) {
             n.SetCoordinates(MakeCoordinates({{1, 1, 1}}));
         }},
        {"CopyCoordinates",
         [](BKNodes& n)
         {
             // CopyCoordinates does not take the array over, so the test has to free it.
             const std::unique_ptr<BKVectorArray> source(MakeCoordinates({{5, 5, 5}}));
             EXPECT_TRUE(n.CopyCoordinates(*source));
         }},
        {"SetNode",
         [](BKNodes& n)
         {
             BKNode node;
             node.Set(BKVector(7, 7, 7), -1, -1);
             n.SetNode(0, node);
         }},
        {"CreateInterpolatedNodes", [&other](BKNodes& n)
         { EXPECT_TRUE(n.CreateInterpolatedNodes(other, other, 0.5f, false)); }},
        {"SetNodeIDs",
         [](BKNodes& n) {
             n.SetNodeIDs(MakeInts({4, 5}));
         }},
        {"SetSourceIndices",
         [](BKNodes& n) {
             n.SetSourceIndices(MakeInts({0, 1}));
         }},
        {"MarkStale", [](BKNodes& n) { n.MarkStale(); }},
    };
    other.SetCoordinates(MakeCoordinates({{0, 0, 0}, {2, 2, 2}}));
    // Collects every stamp met so far; insert reports false for a repeated one, which fails the
    // check.
    std::set<uint64_t> seen{other.GetModificationStamp()};
    for (const auto& c : cases)
    {
        // Each pass makes and frees a set on the heap, so a later one may get the same address.
        // Its stamp must differ even then.
        auto nodes = std::make_unique<BKNodes>();
        nodes->SetCoordinates(MakeCoordinates({{0, 0, 0}, {1, 2, 3}}));
        const uint64_t before = nodes->GetModificationStamp();
        EXPECT_TRUE(seen.insert(before).second) << c.name;
        // Building the box changes cached data only, so it must not count as a modification.
        nodes->GetBoundingBox();
        BKNode node;
        nodes->GetNode(0, node);
        EXPECT_EQ(nodes->GetModificationStamp(), before) << c.name << ": reading";
        c.change(*nodes);
        EXPECT_TRUE(seen.insert(nodes->GetModificationStamp()).second) << c.name;
    }
}

// Resizing the set drops the cached box with the nodes it covered.
TEST(NodesTest, SetNumNodesMarksTheBoxStale)
{
    BKNodes nodes;
    nodes.SetCoordinates(MakeCoordinates({{0, 0, 0}, {1, 1, 1}, {9, 9, 9}}));
    EXPECT_EQ(*nodes.GetBoundingBox(), BKBoundingBox(0, 0, 0, 9, 9, 9));
    // Cuts off node (9, 9, 9). A box kept from before would still reach to 9 instead of 1.
    ASSERT_TRUE(nodes.SetNumNodes(2));
    EXPECT_TRUE(nodes.IsBoundingBoxStale());
    EXPECT_EQ(*nodes.GetBoundingBox(), BKBoundingBox(0, 0, 0, 1, 1, 1));
}

TEST(NodesTest, CopyCoordinatesMarksStale)
{
    BKNodes nodes;
    BKVectorArray* source = MakeCoordinates({{1, 1, 1}, {2, 2, 2}});
    ASSERT_TRUE(nodes.CopyCoordinates(*source));
    EXPECT_EQ(nodes.GetNumNodes(), 2);
    // The set must hold its own array, because the source is deleted at the end of the test.
    EXPECT_NE(nodes.GetCoordinates(), source);
    EXPECT_EQ(*nodes.GetBoundingBox(), BKBoundingBox(1, 1, 1, 2, 2, 2));
    delete source;
}

TEST(NodesTest, InterpolationBlendsAndKeepsUndefined)
{
    BKNodes a(true, false);
    BKNodes b;
    // Node 2 is undefined in this set but defined in the other. One undefined input is enough to
    // make the blended node undefined for each t, including 1.
    a.SetCoordinates(MakeCoordinates({{0, 0, 0}, {2, 4, 6}, {FLT_MAX, 0, 0}}));
    a.SetNodeIDs(MakeInts({5, 6, 7}));
    b.SetCoordinates(MakeCoordinates({{10, 10, 10}, {4, 8, 12}, {1, 1, 1}}));

    struct Case
    {
        float t;
        // A weight of 0 gives the first set and 1 the second; 0.5 gives ((2 + 4) / 2, (4 + 8) / 2,
        // (6 + 12) / 2) = (3, 6, 9).
        BKVector node1;
    } cases[] = {{0.0f, {2, 4, 6}}, {1.0f, {4, 8, 12}}, {0.5f, {3, 6, 9}}};
    for (const Case& c : cases)
    {
        // Built with the opposite options to the first input, to show that the optional arrays
        // follow that input and not the target's constructor.
        BKNodes blend(false, true);
        ASSERT_TRUE(blend.CreateInterpolatedNodes(a, b, c.t, true)) << c.t;
        ASSERT_EQ(blend.GetNumNodes(), 3);
        EXPECT_EQ((*blend.GetCoordinates())[1], c.node1) << c.t;
        EXPECT_TRUE(BKIsUndefinedVector((*blend.GetCoordinates())[2])) << c.t;
        ASSERT_NE(blend.GetNodeIDs(), nullptr);
        EXPECT_EQ((*blend.GetNodeIDs())[2], 7);
        // a has no source indices, so the blend drops its own.
        EXPECT_EQ(blend.GetSourceIndices(), nullptr);
        // The box is already current when the call returns, unlike after SetCoordinates.
        EXPECT_FALSE(blend.IsBoundingBoxStale());
    }

    BKNodes noIds(true, true);
    // With false as the last argument the ids are dropped, although the first input has them.
    ASSERT_TRUE(noIds.CreateInterpolatedNodes(a, b, 0.5f, false));
    EXPECT_EQ(noIds.GetNodeIDs(), nullptr);
    EXPECT_EQ(noIds.GetSourceIndices(), nullptr);

    BKNodes empty;
    BKNodes target;
    // The inputs differ in size, 0 against 3 nodes. This counts as success and gives an empty set.
    EXPECT_TRUE(target.CreateInterpolatedNodes(empty, b, 0.5f, true));
    EXPECT_EQ(target.GetNumNodes(), 0);
}

TEST(NodesTest, DumpRangeClipsTheRequestedRange)
{
    BKNodes nodes(true, false);
    nodes.SetCoordinates(MakeCoordinates({{0, 0, 0}, {1, 0, 0}, {FLT_MAX, 0, 0}}));
    nodes.SetNodeIDs(MakeInts({4, 5, 6}));

    testing::internal::CaptureStdout();
    // A count of -1 means up to the last node, so three nodes give the range 0 to 2 without an
    // error.
    nodes.DumpRange(0, -1);
    std::string all = testing::internal::GetCapturedStdout();
    EXPECT_EQ(all.find("ERROR"), std::string::npos) << all;
    EXPECT_NE(all.find("dumping range 0 to 2 (num nodes 3)"), std::string::npos) << all;
    EXPECT_NE(all.find("2: id=6   coord=UNDEF  0.000000  0.000000"), std::string::npos) << all;

    testing::internal::CaptureStdout();
    // Start 5 is past the last node and is pulled back to 2. The dump still goes ahead after the
    // error text, with the requested count of 1.
    nodes.DumpRange(5, 1);
    std::string late = testing::internal::GetCapturedStdout();
    EXPECT_NE(late.find("ERROR in requested range (iStartIdx)"), std::string::npos) << late;
    EXPECT_NE(late.find("dumping range 2 to 2 (num nodes 1)"), std::string::npos) << late;

    testing::internal::CaptureStdout();
    // Five nodes from index 1 would end at 5, so the end is clipped to 2, the last node.
    nodes.DumpRange(1, 5);
    std::string over = testing::internal::GetCapturedStdout();
    EXPECT_NE(over.find("ERROR in requested range (iNumNodes)"), std::string::npos) << over;
    EXPECT_NE(over.find("dumping range 1 to 2"), std::string::npos) << over;
}

TEST(NormalsTest, PackingRoundTrips)
{
    struct Case
    {
        BKVector v;
        // A signed byte runs from -128 to 127, so 1 and -1 pack to different magnitudes. Unpack
        // must still turn both back into exactly 1 and -1.
        int8_t packed[3];
    } cases[] = {
        {{1, 0, -1}, {127, 0, -128}},
        {{0.5f, -0.5f, 0}, {64, -64, 0}},
        {{0, 0, -1}, {0, 0, -128}},
        {{0, 0, 1}, {0, 0, 127}},
    };
    BKNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(1));
    for (const Case& c : cases)
    {
        normals.Set(0, c.v);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(normals.GetData()[k], c.packed[k]) << k;
    }
    const int8_t bytes[3] = {127, 0, -128};
    EXPECT_EQ(BKNormals::Unpack(bytes), BKVector(1, 0, -1));
    // Out-of-range input saturates instead of wrapping.
    EXPECT_EQ(BKNormals::PackComponent(FLT_MAX), 127);
    EXPECT_EQ(BKNormals::PackComponent(-3.0f), -128);
}

TEST(NormalsTest, SizingAndUndefined)
{
    BKNormals normals;
    ASSERT_TRUE(normals.SetNumNormals(3));
    normals.SetAll(BKVector(0, 1, 0));
    const int8_t* before = normals.GetData();
    // Asking for the same count keeps the buffer and its contents, so pointers from GetData stay
    // valid.
    ASSERT_TRUE(normals.SetNumNormals(3));
    EXPECT_EQ(normals.GetData(), before);
    EXPECT_EQ(normals.Get(2), BKVector(0, 1, 0));

    normals.SetUndefined(1);
    EXPECT_TRUE(normals.IsUndefined(1));
    EXPECT_FALSE(normals.IsUndefined(0));
    int8_t* p = normals.GetData();
    // The undefined mark is a byte pattern and not a separate flag. Read as (1, 1, 0), these bytes
    // are longer than a unit normal, so no unit normal packs to them.
    p[0] = 127;
    p[1] = 127;
    p[2] = 0;
    EXPECT_TRUE(normals.IsUndefined(0));

    ASSERT_TRUE(normals.SetNumNormals(5));
    EXPECT_EQ(normals.GetNumNormals(), 5);
    // Zero is a valid size that leaves no buffer, while a negative count is refused and leaves the
    // set empty as it was.
    ASSERT_TRUE(normals.SetNumNormals(0));
    EXPECT_EQ(normals.GetData(), nullptr);
    EXPECT_FALSE(normals.SetNumNormals(-1));
    EXPECT_EQ(normals.GetNumNormals(), 0);
}
