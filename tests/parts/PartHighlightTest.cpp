// The highlight record of a display part: what the selection adds and removes, the polygon
// flags that follow highlighted polygons and elements, and the items left out.
#include "PartFixture.h"

#include "BKOPartDrawSettings.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using parttest::PartFixture;
using parttest::Polygon;

// Two quad elements side by side, each one polygon of the part.
std::vector<BKVector> TwoQuadPoints()
{
    // Nodes 0 to 2 lie at y = 0 and nodes 3 to 5 above them at y = 1, so the quads {0, 1, 4, 3}
    // and {1, 2, 5, 4} share the edge between nodes 1 and 4.
    return {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
}

// The selection's drawing switch, which decides whether highlights mark polygon flags.
class Part : public PartFixture
{
public:
    class FrameSet : public parttest::FakeFrameSet
    {
    public:
        void GetHighlightSettings(BKPartHighlightSettings& settings) const override
        {
            // Read at the moment of the call, so a test can change drawGeometry between adding and
            // removing and the part sees the new value.
            settings.drawGeometry = drawGeometry;
        }
        bool drawGeometry = true;
    };

    Part()
        : PartFixture(TwoQuadPoints(), {{{0, 1, 4, 3}, 0, 0}, {{1, 2, 5, 4}, 1, 0}},
                      {{BK_ELEMENT_QUAD, {0, 1, 4, 3}}, {BK_ELEMENT_QUAD, {1, 2, 5, 4}}})
    {
        // Replaces the frame set of the fixture with the member below. The part is given its
        // address, so a Part has to stay where it was built.
        part->SetFrame(&highlightFrameSet);
    }

    // Hands out the whole flag byte, so comparing it with one flag also proves that no other bit
    // is set.
    uint8_t Flag(int p) const { return part->GetPolygonFlags()[p]; }
    // The sub list runs parallel to items and matters only for element nodes, where it holds the
    // node number within the element. The result is the number of accepted items.
    int Add(int type, std::vector<int> items, std::vector<int> sub = {})
    {
        return part->AddHighlightItems(type, Ints(items), Ints(sub));
    }
    bool Remove(int type, std::vector<int> items, std::vector<int> sub = {})
    {
        return part->RemoveHighlightItems(type, Ints(items), Ints(sub));
    }
    static BKIntArray Ints(const std::vector<int>& values)
    {
        BKIntArray out;
        for (int v : values)
            out.Add(v);
        return out;
    }
    // Needs an earlier Add, because the record is null until then and is used here unchecked. A
    // null array reads as an empty list.
    std::vector<int> Items(int type, bool second = false)
    {
        BKIntArray* paired = nullptr;
        BKIntArray* items = part->GetHighlight()->GetItems(type, &paired);
        // Edges deliver their polygons through the second argument of GetItems, while the node
        // numbers of element nodes are kept as sub items.
        if (type == BK_PICK_ITEM_ELEMENT_NODE)
            paired = part->GetHighlight()->GetSubItems(type);
        const BKIntArray* from = second ? paired : items;
        std::vector<int> out;
        for (int i = 0; from && i < from->GetCount(); ++i)
            out.push_back((*from)[i]);
        return out;
    }

    FrameSet highlightFrameSet;
};

TEST(PartHighlight, PolygonsOnceEachWithTheirFlag)
{
    Part p;
    EXPECT_EQ(p.part->GetHighlight(), nullptr);
    EXPECT_FALSE(p.Remove(BK_PICK_ITEM_POLYGON, {1})) << "no record yet";
    EXPECT_EQ(p.Add(BK_PICK_ITEM_POLYGON, {1}), 1);
    // The result counts valid polygons and not new entries. A held element node pair, in contrast,
    // counts as 0.
    EXPECT_EQ(p.Add(BK_PICK_ITEM_POLYGON, {1}), 1) << "held already, still accepted";
    EXPECT_EQ(p.Items(BK_PICK_ITEM_POLYGON), std::vector<int>{1});
    EXPECT_EQ(p.Flag(1), BK_POLYGON_FLAG_HIGHLIGHTED);
    EXPECT_EQ(p.Flag(0), 0);
    EXPECT_EQ(p.part->GetPolygonFlagsUsed(), BK_POLYGON_FLAG_HIGHLIGHTED);
    EXPECT_TRUE(p.Remove(BK_PICK_ITEM_POLYGON, {1}));
    EXPECT_TRUE(p.Items(BK_PICK_ITEM_POLYGON).empty());
    EXPECT_EQ(p.Flag(1), 0);
    EXPECT_EQ(p.part->GetPolygonFlagsUsed(), 0);
    // The record outlives its last item: the pointer was null before the first Add and from now on
    // only HasItems tells that nothing is highlighted.
    EXPECT_FALSE(p.part->GetHighlight()->HasItems());
}

TEST(PartHighlight, ItemsOutsideTheirRangeAreSkipped)
{
    Part p;
    struct Case
    {
        int type;
        std::vector<int> items;
        int accepted;
    };
    // 6 nodes, 2 polygons of 8 corners, 2 elements.
    const Case cases[] = {
        {BK_PICK_ITEM_NODE, {-1, 5, 6}, 1},
        {BK_PICK_ITEM_POLYGON, {2, -3}, 0},
        {BK_PICK_ITEM_POLYGON_EDGE, {7, 8}, 1},
        {BK_PICK_ITEM_ELEMENT, {0, 2}, 1},
        {BK_PICK_ITEM_PART, {0}, 0},
        {BK_PICK_ITEM_3D_COORDINATE, {0}, 0},
    };
    // All cases fill the same part, which works because each uses another item type. For edges,
    // position 7 is the last corner of polygon 1 and 8 is one past it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(p.Add(c.type, c.items), c.accepted);
    }
    EXPECT_FALSE(p.Remove(BK_PICK_ITEM_PART, {0})) << "no items of that type";
}

TEST(PartHighlight, EdgesKeepTheirPolygons)
{
    Part p;
    // Positions 4 and 5 are the first two edges of polygon 1.
    EXPECT_EQ(p.Add(BK_PICK_ITEM_POLYGON_EDGE, {4, 5}), 2);
    EXPECT_EQ(p.Items(BK_PICK_ITEM_POLYGON_EDGE), (std::vector<int>{4, 5}));
    EXPECT_EQ(p.Items(BK_PICK_ITEM_POLYGON_EDGE, true), (std::vector<int>{1, 1}));
    // The edge and its polygon leave together. If only one array shrank, edge 5 would be paired
    // with the wrong entry.
    EXPECT_TRUE(p.Remove(BK_PICK_ITEM_POLYGON_EDGE, {4}));
    EXPECT_EQ(p.Items(BK_PICK_ITEM_POLYGON_EDGE), std::vector<int>{5});
    EXPECT_EQ(p.Items(BK_PICK_ITEM_POLYGON_EDGE, true), std::vector<int>{1});
    EXPECT_EQ(p.part->GetPolygonFlagsUsed(), 0) << "edges mark no polygon";
}

TEST(PartHighlight, ElementFlagsFollowTheDrawingSwitch)
{
    Part p;
    EXPECT_EQ(p.Add(BK_PICK_ITEM_ELEMENT, {1}), 1);
    EXPECT_EQ(p.Flag(1), BK_POLYGON_FLAG_HIGHLIGHTED);
    EXPECT_TRUE(p.Remove(BK_PICK_ITEM_ELEMENT, {1}));
    EXPECT_EQ(p.Flag(1), 0);

    // Without the geometry drawn no polygon is marked; removing clears the bit anyway.
    p.highlightFrameSet.drawGeometry = false;
    EXPECT_EQ(p.Add(BK_PICK_ITEM_ELEMENT, {0}), 1);
    EXPECT_EQ(p.Flag(0), 0);
    // Set by hand, since the Add above left the highlight bit off. The filtered bit is there to
    // show that removing touches nothing else in the byte.
    p.part->GetPolygonFlags()[0] = BK_POLYGON_FLAG_HIGHLIGHTED | BK_POLYGON_FLAG_FILTERED;
    EXPECT_TRUE(p.Remove(BK_PICK_ITEM_ELEMENT, {0}));
    EXPECT_EQ(p.Flag(0), BK_POLYGON_FLAG_FILTERED);
    // The filtered bit was never announced with SetPolygonFlagUsed, so the mask must have been
    // gathered anew from the flag bytes during the removal.
    EXPECT_EQ(p.part->GetPolygonFlagsUsed(), BK_POLYGON_FLAG_FILTERED);
}

TEST(PartHighlight, ElementNodesArePairs)
{
    Part p;
    // An item is the pair of element and node number, so element 1 may appear twice, as (1, 3) and
    // (1, 2).
    EXPECT_EQ(p.Add(BK_PICK_ITEM_ELEMENT_NODE, {1, 1}, {3, 2}), 2);
    EXPECT_EQ(p.Add(BK_PICK_ITEM_ELEMENT_NODE, {1}, {3}), 0) << "the pair is held";
    // A node number the element does not have, or none at all, is no item.
    EXPECT_EQ(p.Add(BK_PICK_ITEM_ELEMENT_NODE, {1, 0}, {4}), 0);
    EXPECT_EQ(p.Items(BK_PICK_ITEM_ELEMENT_NODE), (std::vector<int>{1, 1}));
    EXPECT_EQ(p.Items(BK_PICK_ITEM_ELEMENT_NODE, true), (std::vector<int>{3, 2}));
    EXPECT_TRUE(p.Remove(BK_PICK_ITEM_ELEMENT_NODE, {1}, {2}));
    EXPECT_EQ(p.Items(BK_PICK_ITEM_ELEMENT_NODE, true), std::vector<int>{3});
}

TEST(PartHighlight, CoordinatesWithinToleranceOnceAndRemovedExactly)
{
    Part p;
    BKVectorArray points;
    points.SetGrow(0, BKVector(1, 2, 3));
    points.SetGrow(1, BKVector(1.000001f, 2, 3));
    points.SetGrow(2, BKVector(0, 2, 3));
    // The first two points differ by about 0.000001 in x and count as one, which leaves two of the
    // three.
    EXPECT_EQ(p.part->AddHighlight3DCoordinates(points), 2);
    BKVectorArray near(BKVector(1.000001f, 2, 3));
    // True although nothing matched: the count below stays at 2.
    EXPECT_TRUE(p.part->RemoveHighlight3DCoordinates(near));
    EXPECT_EQ(p.part->GetHighlight()->GetCoordinates().GetCount(), 2) << "not exactly equal";
    BKVectorArray exact(BKVector(1, 2, 3));
    EXPECT_TRUE(p.part->RemoveHighlight3DCoordinates(exact));
    ASSERT_EQ(p.part->GetHighlight()->GetCoordinates().GetCount(), 1);
    EXPECT_EQ(p.part->GetHighlight()->GetCoordinates()[0], BKVector(0, 2, 3));
}

TEST(PartHighlight, ClearEmptiesTheRecordAndOnlyTheHighlightBits)
{
    Part p;
    p.Add(BK_PICK_ITEM_POLYGON, {0});
    p.Add(BK_PICK_ITEM_NODE, {2});
    p.part->GetPolygonFlags()[1] = BK_POLYGON_FLAG_INVISIBLE;
    // Writing the flag byte directly does not update the mask of used flags, so the test has to do
    // both.
    p.part->SetPolygonFlagUsed(BK_POLYGON_FLAG_INVISIBLE, true);
    p.part->ClearHighlights();
    EXPECT_FALSE(p.part->GetHighlight()->HasItems());
    EXPECT_EQ(p.Flag(0), 0);
    EXPECT_EQ(p.Flag(1), BK_POLYGON_FLAG_INVISIBLE);
    EXPECT_EQ(p.part->GetPolygonFlagsUsed(), BK_POLYGON_FLAG_INVISIBLE);
}
} // namespace
