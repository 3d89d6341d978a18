/*
 * Checks boxes stored as centre and half extents, and trees built over them, largely against
 * answers found independently: a scan over the boxes, interval arithmetic or sampled points. The
 * test tree makes its leaves from a vector of boxes, so item numbers are indices into that vector
 * and query results can be compared with it directly. Leaf groups, where wanted, are switched on
 * before BuildTree; after it the tests walk the nodes from the root or run point queries. Random
 * input comes from fixed seeds, so a failing trial comes up again on the next run with the same
 * standard library.
 */
#include "BKOBBTree.h"
#include "BKOBoundingBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <set>
#include <vector>

namespace
{

// Goes through SetFromBoundingBox instead of filling in the fields, so the tests see the rounding
// the class itself applies. Corners (0, 0, 0) and (1, 2, 4) give centre (0.5, 1, 2) and half
// extents of the same values.
BKAABBTreeBox Box(BKVector min, BKVector max)
{
    BKAABBTreeBox box;
    box.SetFromBoundingBox(BKBoundingBox(min, max));
    return box;
}

// A tree over explicit boxes; item i is box i.
class BoxTree : public BKAABBTree
{
public:
    explicit BoxTree(std::vector<BKAABBTreeBox> boxes) : m_boxes(std::move(boxes)) {}

    // Supplies the leaves that BuildTree arranges, one for each box in vector order. The array and
    // the leaves go into base class members and are not freed here, so their release is left to
    // the base class.
    bool CreateLeaves() override
    {
        const int n = static_cast<int>(m_boxes.size());
        // No boxes is a success with the leaf array left unset; building such a tree returns true
        // and leaves the root null.
        if (n == 0)
            return true;
        // The trailing parentheses set the pointers to null until the loop fills them.
        m_ppLeaves = new BKAABBTreeNodeLeaf*[n]();
        m_iNumLeaves = n;
        for (int i = 0; i < n; ++i)
        {
            m_ppLeaves[i] = new BKAABBTreeNodeLeaf;
            // The item number is the link from a leaf back to its box; ItemsOf and Walk collect it
            // from wherever the leaf ends up.
            m_ppLeaves[i]->m_iItem = i;
            m_ppLeaves[i]->m_box = m_boxes[i];
        }
        return true;
    }

    // Kept after the leaves are made, because a second BuildTree on the same tree needs the boxes
    // again.
    std::vector<BKAABBTreeBox> m_boxes;
};

// Flattens a query result into item numbers, whether they come from single leaves or groups. A set
// hides repeats, so a test that cares about an item being reported twice has to look at the node
// count instead.
std::set<int> ItemsOf(const BKAABBTreeNodeList& nodes)
{
    std::set<int> items;
    for (int i = 0; i < nodes.GetCount(); ++i)
    {
        const BKAABBTreeNode* node = nodes[i];
        // Whatever is not a leaf is cast to a leaf group, so the list must not hold internal
        // nodes.
        if (node->m_iKind == BK_AABB_NODE_LEAF)
            items.insert(static_cast<const BKAABBTreeNodeLeaf*>(node)->m_iItem);
        else
        {
            const BKIntArray& group = static_cast<const BKAABBTreeNodeLeafGroup*>(node)->m_aiItems;
            for (int k = 0; k < group.GetCount(); ++k)
                items.insert(group[k]);
        }
    }
    return items;
}

// What a walk over the whole tree collects. An empty tree keeps the initial values, so it passes
// the containment check with depth 0.
struct TreeShape
{
    // Depth of the deepest node with the root at 0; a tree that is a single leaf also has depth 0.
    int depth = 0;
    // A vector and not a set, so that an item placed twice shows up as an extra entry.
    std::vector<int> items;
    bool childBoxesInsideParents = true;
};

// Compares the two boxes as intervals, axis by axis, and allows for rounding.
bool BoxInside(const BKAABBTreeBox& inner, const BKAABBTreeBox& outer)
{
    // A negative half extent marks an empty box, which fits inside anything.
    if (inner.m_vHalfExtents.x < 0.0f)
        return true;
    for (int k = 0; k < 3; ++k)
    {
        // Indexing from the address of x relies on x, y and z lying next to each other as floats.
        const float ic = (&inner.m_vCenter.x)[k], ih = (&inner.m_vHalfExtents.x)[k];
        const float oc = (&outer.m_vCenter.x)[k], oh = (&outer.m_vHalfExtents.x)[k];
        // The tolerance grows with the size of the numbers: an outer centre of 100 and half extent
        // of 10 allow about 0.0011. The added 1 keeps it above zero for a point at the origin.
        const float slack = 1e-5f * (std::fabs(oc) + oh + 1.0f);
        if (ic - ih < oc - oh - slack || ic + ih > oc + oh + slack)
            return false;
    }
    return true;
}

// Visits the nodes depth first and adds to the caller's shape. It returns void because gtest's
// ASSERT macros need that; a failed one leaves just the current call, and the callers above go on.
void Walk(const BKAABBTreeNode* node, int depth, TreeShape& shape)
{
    shape.depth = std::max(shape.depth, depth);
    if (node->m_iKind == BK_AABB_NODE_LEAF)
        shape.items.push_back(static_cast<const BKAABBTreeNodeLeaf*>(node)->m_iItem);
    else if (node->m_iKind == BK_AABB_NODE_LEAF_GROUP)
    {
        const BKIntArray& group = static_cast<const BKAABBTreeNodeLeafGroup*>(node)->m_aiItems;
        // A group has to list its items in ascending order.
        EXPECT_TRUE(group.IsSorted());
        for (int k = 0; k < group.GetCount(); ++k)
            shape.items.push_back(group[k]);
    }
    else
    {
        const auto* internal = static_cast<const BKAABBTreeNodeInternal*>(node);
        // An internal node must have both children, and both are dereferenced below.
        ASSERT_NE(internal->m_pChildA, nullptr);
        ASSERT_NE(internal->m_pChildB, nullptr);
        for (const BKAABBTreeNode* child : {internal->m_pChildA, internal->m_pChildB})
        {
            // Each child is compared with its direct parent only; containment in higher nodes
            // follows step by step, within the slack.
            if (!BoxInside(child->m_box, node->m_box))
                shape.childBoxesInsideParents = false;
            Walk(child, depth + 1, shape);
        }
    }
}

TreeShape ShapeOf(const BKAABBTree& tree)
{
    TreeShape shape;
    if (tree.GetRoot())
        Walk(tree.GetRoot(), 0, shape);
    // Leaves are met in tree order, which depends on the splits. Sorting lets a test compare the
    // items with 0, 1, 2 and so on.
    std::sort(shape.items.begin(), shape.items.end());
    return shape;
}

} // namespace

// When z shares the largest extent it wins, otherwise x wins over y. So (2, 2, 1) gives axis 0,
// while (1, 2, 2), (2, 1, 2) and (1, 1, 1) give axis 2.
TEST(AABBTreeBoxTest, LongestAxisBreaksTiesAsDocumented)
{
    struct Case
    {
        BKVector half;
        int axis;
    } cases[] = {
        {{2, 2, 1}, 0}, {{1, 2, 2}, 2}, {{1, 2, 1}, 1}, {{3, 1, 2}, 0},
        {{1, 1, 1}, 2}, {{2, 1, 2}, 2}, {{1, 3, 2}, 1}, {{0, 0, 0}, 2},
    };
    for (const Case& c : cases)
    {
        BKAABBTreeBox box;
        box.m_vHalfExtents = c.half;
        EXPECT_EQ(box.GetLongestAxis(), c.axis)
            << "half extents " << c.half.x << " " << c.half.y << " " << c.half.z;
    }
}

TEST(AABBTreeBoxTest, ExpandGivesTheUnionAndIgnoresEmptyBoxes)
{
    BKAABBTreeBox empty;
    // A default box is the empty one, recognised by its negative half extent.
    EXPECT_LT(empty.m_vHalfExtents.x, 0.0f);

    BKAABBTreeBox a = Box({0, 0, 0}, {1, 2, 4});
    EXPECT_EQ(a.m_vCenter, BKVector(0.5f, 1, 2));
    EXPECT_EQ(a.m_vHalfExtents, BKVector(0.5f, 1, 2));

    // Growing an empty box must take over the other box as it is, without pulling in the empty
    // box's own centre.
    BKAABBTreeBox grown = empty;
    grown.Expand(a);
    EXPECT_EQ(grown.m_vCenter, a.m_vCenter);
    EXPECT_EQ(grown.m_vHalfExtents, a.m_vHalfExtents);

    grown.Expand(empty);
    EXPECT_EQ(grown.m_vCenter, a.m_vCenter);
    EXPECT_EQ(grown.m_vHalfExtents, a.m_vHalfExtents);

    // In x, [0, 1] and [-2, -1] join to [-2, 1], which is centre -0.5 and half extent 1.5. In y
    // the flat box at 1 already lies in [0, 2], and in z [0, 4] and [3, 8] join to [0, 8].
    grown.Expand(Box({-2, 1, 3}, {-1, 1, 8}));
    EXPECT_EQ(grown.m_vCenter, BKVector(-0.5f, 1, 4));
    EXPECT_EQ(grown.m_vHalfExtents, BKVector(1.5f, 1, 4));

    // Closed bounds, and an empty box holds no point, not even its own centre.
    EXPECT_TRUE(a.Contains({1, 2, 4}));
    EXPECT_TRUE(a.Contains({0, 0, 0}));
    // The upper x bound is 1, so whatever allowance is made for rounding must stay below 0.0001
    // here.
    EXPECT_FALSE(a.Contains({1.0001f, 1, 1}));
    EXPECT_FALSE(empty.Contains({0, 0, 0}));
}

TEST(AABBTreeBoxTest, StoredBoxesReachTheirOwnBounds)
{
    // Centre and half-extent in float need not add up to the bounds they came from.
    std::mt19937 rng(5);
    // Positions up to 1000 with sizes of at most 10 make the rounding of centre and half extent
    // matter.
    std::uniform_real_distribution<float> pos(-1000, 1000), size(0, 10);
    for (int trial = 0; trial < 5000; ++trial)
    {
        const BKVector min(pos(rng), pos(rng), pos(rng));
        const BKVector max = min + BKVector(size(rng), size(rng), size(rng));
        const BKAABBTreeBox box = Box(min, max);
        ASSERT_TRUE(box.Contains(min) && box.Contains(max)) << "trial " << trial;
        const BKVector min2(pos(rng), pos(rng), pos(rng));
        const BKVector max2 = min2 + BKVector(size(rng), size(rng), size(rng));
        BKAABBTreeBox grown = box;
        // Expand computes a new centre and half extent, so rounding enters again; the corners of
        // both boxes must still be contained afterwards.
        grown.Expand(Box(min2, max2));
        ASSERT_TRUE(grown.Contains(min) && grown.Contains(max) && grown.Contains(min2) &&
                    grown.Contains(max2))
            << "trial " << trial;
    }
}

// For boxes that stay axis aligned, the general overlap test has to agree with a plain comparison
// of intervals.
TEST(AABBTreeBoxTest, OrientedOverlapMatchesIntervalsForAxisAlignedPlacements)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), size(0, 2), scale(0.25f, 2);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const BKVector amin(pos(rng), pos(rng), pos(rng));
        const BKVector amax = amin + BKVector(size(rng), size(rng), size(rng));
        const BKVector bmin(pos(rng), pos(rng), pos(rng));
        const BKVector bmax = bmin + BKVector(size(rng), size(rng), size(rng));
        // The other box placed by a scale and a translation: its world box is known exactly.
        const float sx = scale(rng), sy = scale(rng), sz = scale(rng);
        const BKVector t(pos(rng), pos(rng), pos(rng));
        // The expected world box is right only if the entries not set below are those of an
        // identity matrix.
        BKMatrix4 m;
        m[0] = sx;
        m[5] = sy;
        m[10] = sz;
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
        // The scales lie between 0.25 and 2, so they are positive and a minimum stays a minimum
        // after scaling.
        const BKVector wmin(bmin.x * sx + t.x, bmin.y * sy + t.y, bmin.z * sz + t.z);
        const BKVector wmax(bmax.x * sx + t.x, bmax.y * sy + t.y, bmax.z * sz + t.z);
        // The largest signed distance over the three axes. Intervals [0, 1] and [1.5, 2] in x give
        // 0.5, which separates the boxes whatever y and z say; a negative value means they overlap
        // on all three axes.
        const float gap = std::max({wmin.x - amax.x, amin.x - wmax.x, wmin.y - amax.y,
                                    amin.y - wmax.y, wmin.z - amax.z, amin.z - wmax.z});
        // Boxes that just touch or just miss are left out, because rounding could decide them
        // either way.
        if (std::fabs(gap) < 1e-4f)
            continue;
        EXPECT_EQ(Box(amin, amax).OverlapsOrientedBox(Box(bmin, bmax), m), gap < 0.0f)
            << "trial " << trial;
    }
}

// The check works in one direction: a sampled point in both boxes proves an overlap, but finding
// none proves nothing, so such trials expect nothing.
TEST(AABBTreeBoxTest, OrientedOverlapNeverMissesTouchingRotatedBoxes)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1), pos(-2, 2), half(0.05f, 1);
    for (int trial = 0; trial < 400; ++trial)
    {
        BKAABBTreeBox a;
        a.m_vCenter.Set(pos(rng), pos(rng), pos(rng));
        a.m_vHalfExtents.Set(half(rng), half(rng), half(rng));
        BKAABBTreeBox b;
        b.m_vCenter.Set(unit(rng), unit(rng), unit(rng));
        b.m_vHalfExtents.Set(half(rng), half(rng), half(rng));
        BKMatrix4 m;
        // Adding 2 keeps the z part of the axis between 1 and 3, so the rotation axis cannot have
        // zero length. The angle runs from -3 to 3 radians.
        m.RotateTransposed(BKVector(unit(rng), unit(rng), unit(rng) + 2.0f), 3.0f * unit(rng));
        m.PreTranslate(pos(rng), pos(rng), pos(rng));
        // Any point of b that lands inside a proves an overlap.
        bool touching = false;
        for (int k = 0; k < 300 && !touching; ++k)
        {
            BKVector p(b.m_vCenter.x + b.m_vHalfExtents.x * unit(rng),
                       b.m_vCenter.y + b.m_vHalfExtents.y * unit(rng),
                       b.m_vCenter.z + b.m_vHalfExtents.z * unit(rng));
            // Takes the point from b's space into a's with the same matrix that is handed to the
            // overlap test.
            p.TransformPoint(m);
            touching = a.Contains(p);
        }
        if (touching)
        {
            EXPECT_TRUE(a.OverlapsOrientedBox(b, m)) << "trial " << trial;
        }
    }
}

TEST(AABBTreeBoxTest, OrientedOverlapSeparatesAlongTheTurnedAxes)
{
    // A unit cube turned by 45 degrees about z next to the corner of another: the world
    // axes see the two overlap, only the turned x axis separates them.
    const BKAABBTreeBox a = Box({-1, -1, -1}, {1, 1, 1});
    const BKAABBTreeBox b = Box({-1, -1, -1}, {1, 1, 1});
    BKMatrix4 m;
    m.RotateTransposed(BK_UNIT_Z, static_cast<float>(M_PI / 4));
    // About 1.82 on x and on y, so the centres are 2.57 apart along the diagonal. There a reaches
    // 1.41 and b reaches 1, together 2.41, which leaves a gap. Along world x the turned cube
    // reaches 1.41, and 1 + 1.41 is more than 1.82, so that axis shows an overlap.
    const float d = 2.5f / std::sqrt(2.0f) + 0.05f;
    m.PreTranslate(d, d, 0);
    EXPECT_FALSE(a.OverlapsOrientedBox(b, m));
    BKMatrix4 closer;
    closer.RotateTransposed(BK_UNIT_Z, static_cast<float>(M_PI / 4));
    // Now the centres are 1.5 times 1.41, about 2.12, apart along the diagonal, less than the 2.41
    // the cubes cover together.
    closer.PreTranslate(1.5f, 1.5f, 0);
    EXPECT_TRUE(a.OverlapsOrientedBox(b, closer));
    // An empty box overlaps nothing.
    EXPECT_FALSE(a.OverlapsOrientedBox(BKAABBTreeBox(), BKMatrix4()));
}

TEST(AABBTreeTest, PointQueriesMatchABruteForceScan)
{
    // The counts take in no box, one and two boxes, and both sides of 32, the largest grouped tree
    // whose shape SmallTreesHaveTheDocumentedShape checks.
    struct Case
    {
        int count;
        bool groups;
        // Share of boxes that are degenerate: points, flat boxes, duplicates or empty.
        float degenerate;
    } cases[] = {
        {0, false, 0},        {0, true, 0},      {1, false, 0},      {1, true, 0.5f},
        {2, true, 0},         {5, false, 0.5f},  {32, true, 0.2f},   {33, true, 0.2f},
        {34, false, 0},       {200, true, 0.3f}, {2000, true, 0.1f}, {2000, false, 0.3f},
        {20000, true, 0.05f},
    };
    for (const Case& c : cases)
    {
        // Cases with the same count start from the same seed, and cases with different counts get
        // different data.
        std::mt19937 rng(1000 + c.count);
        std::uniform_real_distribution<float> pos(0, 10), size(0, 1.5f), unit(0, 1);
        std::vector<BKAABBTreeBox> boxes;
        for (int i = 0; i < c.count; ++i)
        {
            BKVector min(pos(rng), pos(rng), pos(rng));
            BKVector ext(size(rng), size(rng), size(rng));
            if (unit(rng) < c.degenerate)
            {
                switch (rng() % 4)
                {
                // A box shrunk to a point, which still contains that point.
                case 0:
                    ext = BKVector();
                    break;
                case 1:
                    ext.y = 0;
                    break;
                case 2:
                    // Repeats the previous box. If there is none yet, the new box stays an
                    // ordinary one and is added after the switch.
                    if (!boxes.empty())
                    {
                        const BKAABBTreeBox copy = boxes.back();
                        boxes.push_back(copy);
                        // The box has been added already, so this goes on to the next i. Each pass
                        // adds exactly one box, which keeps the vector at c.count entries.
                        continue;
                    }
                    break;
                default:
                    // An empty box is still an item of the tree, although no query point lies in
                    // it.
                    boxes.push_back(BKAABBTreeBox());
                    continue;
                }
            }
            boxes.push_back(Box(min, min + ext));
        }
        // The tree takes a copy, and the vector here stays as the reference for the scan.
        BoxTree tree(boxes);
        tree.SetUseLeafGroups(c.groups);
        ASSERT_TRUE(tree.BuildTree());
        EXPECT_FALSE(tree.HasError());

        // Every item sits in the hierarchy exactly once, under boxes that hold it.
        const TreeShape shape = ShapeOf(tree);
        std::vector<int> all(c.count);
        for (int i = 0; i < c.count; ++i)
            all[i] = i;
        // Comparing the sorted items with 0 to count - 1 catches a lost item as well as a doubled
        // one.
        EXPECT_EQ(shape.items, all) << c.count;
        EXPECT_TRUE(shape.childBoxesInsideParents) << c.count;
        EXPECT_LE(shape.depth, BKAABBTree::kMaxDepth);

        std::vector<BKVector> queries;
        for (int k = 0; k < 300; ++k)
            queries.emplace_back(pos(rng), pos(rng), pos(rng));
        // Box corners and centres: points on the closed bounds.
        for (size_t i = 0; i < boxes.size() && i < 100; ++i)
        {
            const BKAABBTreeBox& b = boxes[i];
            // For an empty box this asks about its own centre, which it must not claim to contain.
            queries.push_back(b.m_vCenter);
            queries.push_back(b.m_vCenter + b.m_vHalfExtents);
            queries.push_back(b.m_vCenter - b.m_vHalfExtents);
        }
        for (const BKVector& p : queries)
        {
            std::set<int> expected;
            for (int i = 0; i < c.count; ++i)
                if (boxes[i].Contains(p))
                    expected.insert(i);
            BKAABBTreeNodeList found;
            // The return value is checked against the returned list and not against the expected
            // items, because a group may be returned although none of its boxes holds the point.
            const bool any = tree.FindLeavesContainingPoint(p, found);
            // Groups come whole, so only items whose boxes hold p need to be in them.
            std::set<int> hits;
            for (int i : ItemsOf(found))
                if (boxes[i].Contains(p))
                    hits.insert(i);
            EXPECT_EQ(hits, expected) << "count " << c.count;
            EXPECT_EQ(any, !ItemsOf(found).empty());
            if (!expected.empty())
            {
                EXPECT_TRUE(any);
            }
            if (!c.groups)
            {
                // Without groups the result consists of single leaves, so it has to match the scan
                // without filtering.
                EXPECT_EQ(ItemsOf(found), expected);
            }
        }
    }
}

TEST(AABBTreeTest, SmallTreesHaveTheDocumentedShape)
{
    BoxTree none({});
    ASSERT_TRUE(none.BuildTree());
    EXPECT_EQ(none.GetRoot(), nullptr);
    // An empty tree has size 0, and a query on it finds nothing despite the null root.
    EXPECT_EQ(none.GetTreeSize(), 0);
    BKAABBTreeNodeList out;
    EXPECT_FALSE(none.FindLeavesContainingPoint(BKVector(), out));

    BoxTree one({Box({0, 0, 0}, {1, 1, 1})});
    one.SetUseLeafGroups(true);
    ASSERT_TRUE(one.BuildTree());
    ASSERT_NE(one.GetRoot(), nullptr);
    // A single box becomes a plain leaf even with groups switched on.
    EXPECT_EQ(one.GetRoot()->m_iKind, BK_AABB_NODE_LEAF);
    EXPECT_TRUE(one.FindLeavesContainingPoint({0.5f, 0.5f, 0.5f}, out));
    // Drops the hit of the previous query so that the list starts empty again.
    out.SetSize(0);
    EXPECT_FALSE(one.FindLeavesContainingPoint({2, 0.5f, 0.5f}, out));

    // Two to 32 leaves with groups: the root range is split once.
    for (int n : {2, 3, 17, 32})
    {
        std::vector<BKAABBTreeBox> boxes;
        // Boxes in a row along x have different centres, so they can be split by centre.
        for (int i = 0; i < n; ++i)
            boxes.push_back(Box({float(i), 0, 0}, {float(i) + 1, 1, 1}));
        BoxTree tree(boxes);
        tree.SetUseLeafGroups(true);
        ASSERT_TRUE(tree.BuildTree());
        ASSERT_EQ(tree.GetRoot()->m_iKind, BK_AABB_NODE_INTERNAL) << n;
        const auto* root = static_cast<const BKAABBTreeNodeInternal*>(tree.GetRoot());
        // Either a leaf or a group will do; what is ruled out is a second level of splitting.
        for (const BKAABBTreeNode* child : {root->m_pChildA, root->m_pChildB})
            EXPECT_NE(child->m_iKind, BK_AABB_NODE_INTERNAL) << n;
    }
}

TEST(AABBTreeTest, TreeSizeCountsNodesAndGroupItems)
{
    // Seven unit boxes in a row split into groups of four and three.
    std::vector<BKAABBTreeBox> boxes;
    for (int i = 0; i < 7; ++i)
        boxes.push_back(Box({float(i) - 0.5f, 0, 0}, {float(i) + 0.5f, 1, 1}));
    BoxTree tree(boxes);
    tree.SetUseLeafGroups(true);
    ASSERT_TRUE(tree.BuildTree());
    ASSERT_EQ(tree.GetRoot()->m_iKind, BK_AABB_NODE_INTERNAL);
    const auto* root = static_cast<const BKAABBTreeNodeInternal*>(tree.GetRoot());
    const BKAABBTreeNode* a = root->m_pChildA;
    const BKAABBTreeNode* b = root->m_pChildB;
    ASSERT_EQ(a->m_iKind, BK_AABB_NODE_LEAF_GROUP);
    ASSERT_EQ(b->m_iKind, BK_AABB_NODE_LEAF_GROUP);
    // The groups differ by one item, so 4 is what a grouped item adds to the size. The absolute
    // value is taken because the test leaves open which child has four items.
    EXPECT_EQ(std::abs(tree.GetNodeSize(*a) - tree.GetNodeSize(*b)), 4);
    EXPECT_EQ(tree.GetTreeSize(),
              tree.GetNodeSize(*root) + tree.GetNodeSize(*a) + tree.GetNodeSize(*b));
    // A plain node is neither leaf, group nor internal node and counts as nothing.
    EXPECT_EQ(tree.GetNodeSize(BKAABBTreeNode()), 0);
    // The grouped leaves are gone from the leaf array; building again replaces the tree.
    ASSERT_TRUE(tree.BuildTree());
    EXPECT_EQ(ShapeOf(tree).items.size(), 7u);
}

TEST(AABBTreeTest, EqualCentresFallBackToTheMiddleOfTheRange)
{
    // All centres at the split value: the partition finds nothing below it.
    std::vector<BKAABBTreeBox> boxes(40, Box({0, 0, 0}, {2, 1, 1}));
    BoxTree tree(boxes);
    ASSERT_TRUE(tree.BuildTree());
    const TreeShape shape = ShapeOf(tree);
    EXPECT_EQ(shape.items.size(), 40u);
    // Halving 40 equal boxes gives 20, 10, 5, 3, 2 and 1 along the longer side, which is six
    // levels below the root.
    EXPECT_EQ(shape.depth, 6);
    const auto* root = static_cast<const BKAABBTreeNodeInternal*>(tree.GetRoot());
    // An internal child shows that the range was really divided, not cut into one leaf and the
    // rest.
    ASSERT_EQ(root->m_pChildA->m_iKind, BK_AABB_NODE_INTERNAL);
    BKAABBTreeNodeList out;
    EXPECT_TRUE(tree.FindLeavesContainingPoint({1, 0.5f, 0.5f}, out));
    // The node count is used here since a set of items would hide a leaf reported twice.
    EXPECT_EQ(out.GetCount(), 40);
}

TEST(AABBTreeTest, NestedBoxesKeepTheDepthBounded)
{
    // Beams fanning out from one point with growing lengths: every centre split peels off
    // only the longest, which without a bound nests one level per element.
    const int n = 200000;
    std::vector<BKAABBTreeBox> boxes;
    boxes.reserve(n);
    // The lengths run from 1 to about 201, and the centres lie at half the length.
    for (int i = 0; i < n; ++i)
        boxes.push_back(Box({0, 0, 0}, {1.0f + i * 0.001f, 0.01f, 0.01f}));
    BoxTree tree(boxes);
    ASSERT_TRUE(tree.BuildTree());
    const TreeShape shape = ShapeOf(tree);
    EXPECT_EQ(static_cast<int>(shape.items.size()), n);
    // Below the depth where centre splits end, halving takes over: 2 to the power 18 is 262144,
    // enough to bring 200000 items down to single leaves.
    EXPECT_LE(shape.depth, BKAABBTree::kMaxCentreSplitDepth + 18);
    // The points lie in all the beams, in roughly the longest quarter, and in about a hundred of
    // them. The exact numbers are counted with Contains, because the float lengths are rounded.
    for (float x : {0.5f, 150.0f, 200.9f})
    {
        BKAABBTreeNodeList out;
        tree.FindLeavesContainingPoint({x, 0.005f, 0.005f}, out);
        const int expected =
            static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                           [x](const BKAABBTreeBox& b) {
                                               return b.Contains({x, 0.005f, 0.005f});
                                           }));
        EXPECT_EQ(static_cast<int>(ItemsOf(out).size()), expected) << x;
    }
}

TEST(AABBTreeTest, TestLeafCountsAndUsesTheOrientedOverlap)
{
    // TestLeaf works on the leaf it is given, so the tree needs no boxes and is not built.
    BoxTree tree({});
    // Its box is still the empty default, so the test against it must fail.
    const BKAABBTreeNodeLeaf leaf;
    BKAABBTreeNodeLeaf near;
    near.m_box = Box({0, 0, 0}, {1, 1, 1});
    const BKAABBTreeBox box = Box({0.5f, 0.5f, 0.5f}, {2, 2, 2});
    EXPECT_FALSE(tree.TestLeaf(box, leaf, BKMatrix4()));
    EXPECT_TRUE(tree.TestLeaf(box, near, BKMatrix4()));
    EXPECT_EQ(tree.GetTestCounter(0), 0);
    // Both calls are counted, the miss as well as the hit, and the other two counters stay at
    // zero.
    EXPECT_EQ(tree.GetTestCounter(1), 2);
    EXPECT_EQ(tree.GetTestCounter(2), 0);
}
