/*
 * Checks how pick hits are described, compared and collected. A hit carries index and ID pairs
 * plus a distance, and a type number from 0 to 12 selects which of its fields the name, text,
 * index and comparison calls look at. The collection tests build hits with the two helpers below
 * and recognise them by polygon number, so the order and survival of hits can be compared as a
 * plain list. The last test pins the starting values of a pick ray.
 */
#include "BKOSelection.h"
#include "BKOString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// Fields other than these two keep their defaults, so the polygon number is what tells one test
// hit from another.
BKPickItem Hit(int polygon, float distance)
{
    BKPickItem item;
    item.m_iPolygon = polygon;
    item.m_fDistance = distance;
    return item;
}

// Lists the hits in stored order. GetItem returns null outside the valid range, so the loop has to
// stop at GetNumItems.
std::vector<int> Polygons(const BKPickResult& result)
{
    std::vector<int> out;
    for (int i = 0; i < result.GetNumItems(); ++i)
        out.push_back(result.GetItem(i)->m_iPolygon);
    return out;
}
} // namespace

TEST(PickItemTest, NamesAndTexts)
{
    // The position in this array is the type number, so 4 is an element and 9 a part; reordering
    // either side breaks the match.
    const char16_t* names[] = {
        u"None",         u"Node",          u"Polygon",           u"Polygon Edge", u"Element",
        u"Element Node", u"Element Face",  u"Element Face Node", u"Element Edge", u"Part",
        u"Intersection", u"3D coordinate", u"A 2D coordinate"};
    for (int type = 0; type < 13; ++type)
        EXPECT_EQ(BKGetPickItemTypeName(type), BKString(names[type])) << type;
    EXPECT_EQ(BKGetPickItemTypeName(13), BKString(u"Unknown"));
    EXPECT_EQ(BKGetPickItemTypeName(-1), BKString(u"Unknown"));

    // Indexes are stored from 0 and shown from 1, while IDs are shown unchanged. Node index 16
    // without an ID therefore reads "#17" behind part number 3 (index 2), and element ID 42 with
    // node 0 reads "42.1".
    BKSelectItem item;
    item.m_part.Set(2, -1);
    item.m_node.Set(16, -1);
    item.m_element.Set(4, 42);
    item.m_ucElementNode = 0;
    item.m_ucElementFace = 2;
    item.m_ucElementFaceNode = 3;
    item.m_iPolygon = 4;
    item.m_iPolygonEdge = 10;
    struct Case
    {
        int type;
        const char16_t* text;
    } cases[] = {{1, u"3:#17"}, {2, u"#3:5"}, {3, u"#3:11"}, {4, u"42"}, {5, u"42.1"},
                 {6, u"42.3"},  {7, u"42.4"}, {9, u"3"},     {0, u""},   {11, u""}};
    for (const Case& c : cases)
    {
        const BKString text = item.FormatItemText(c.type);
        if (*c.text)
            EXPECT_EQ(text, BKString(c.text)) << c.type;
        else
            EXPECT_TRUE(text.IsEmpty()) << c.type;
    }
    // With an ID present, the node text drops both the part prefix and the "#". Taking the element
    // ID away turns "42.1" into "3:#5.1": the prefix still counts from part index 2, even though
    // the part now has ID 77.
    item.m_node.second = 1001;
    item.m_part.second = 77;
    item.m_element.second = -1;
    EXPECT_EQ(item.FormatItemText(1), BKString(u"1001"));
    EXPECT_EQ(item.FormatItemText(9), BKString(u"77"));
    EXPECT_EQ(item.FormatItemText(5), BKString(u"3:#5.1"));
}

TEST(PickItemTest, ItemsAndSubItemsByType)
{
    BKSelectItem item;
    for (int type = 0; type <= 13; ++type)
        EXPECT_FALSE(item.HasItem(type)) << type;
    item.m_node.Set(1, 101);
    item.m_iPolygon = 2;
    item.m_iPolygonEdge = 3;
    item.m_element.Set(4, 104);
    item.m_part.Set(9, 109);
    item.m_ucElementNode = 5;
    item.m_ucElementFace = 6;
    item.m_ucElementFaceNode = 7;
    item.m_v3DCoordinate.Set(1, 2, 3);
    // An index of -1 means none. Types 5 to 7 return the element's index 4 and put their own
    // number in the sub-index, while a coordinate is present without having an index. Type 8 stays
    // absent although a polygon edge is set.
    struct Case
    {
        int type;
        bool has;
        int index;
        int sub;
    } cases[] = {{0, false, -1, -1}, {1, true, 1, -1}, {2, true, 2, -1},    {3, true, 3, -1},
                 {4, true, 4, -1},   {5, true, 4, 5},  {6, true, 4, 6},     {7, true, 4, 7},
                 {8, false, -1, -1}, {9, true, 9, -1}, {10, false, -1, -1}, {11, true, -1, -1},
                 {12, false, -1, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(item.HasItem(c.type), c.has) << c.type;
        EXPECT_EQ(item.GetItemIndex(c.type), c.index) << c.type;
        EXPECT_EQ(item.GetSubItemIndex(c.type), c.sub) << c.type;
    }
    EXPECT_EQ(item.GetGeometryPartIDs(), BKIntPair(-1, 109));
    // In this byte field 255 stands for no face. Likewise, one FLT_MAX component is enough to make
    // the whole coordinate count as absent.
    item.m_ucElementFace = 255;
    EXPECT_FALSE(item.HasItem(6));
    item.m_v3DCoordinate.z = FLT_MAX;
    EXPECT_FALSE(item.HasItem(11));
}

TEST(PickItemTest, SameItemWithWildcardsOnTheQuerySide)
{
    BKSelectItem stored;
    stored.m_iGeometryID = 3;
    stored.m_part.Set(1, 20);
    stored.m_frame.Set(4, 5);
    stored.m_iFEMModelID = 6;
    stored.m_element.Set(7, 700);
    stored.m_ucElementFace = 2;
    stored.m_v3DCoordinate.Set(1, 2, 3);

    auto query = [&stored]
    {
        BKSelectItem q = stored;
        return q;
    };
    struct Case
    {
        const char* name;
        BKSelectItem q;
        int type;
        bool same;
    };
    std::vector<Case> cases;
    cases.push_back({"identical", query(), 4, true});
    {
        BKSelectItem q = query();
        // A -1 here matches whatever the stored item has: element index 7 alone finds the element
        // with ID 700, and geometry and part drop out of the comparison.
        q.m_element.second = -1;
        q.m_iGeometryID = -1;
        q.m_part.Set(-1, -1);
        cases.push_back({"element by index only", q, 4, true});
    }
    {
        BKSelectItem q = query();
        q.m_element.second = 701;
        cases.push_back({"other element ID", q, 4, false});
    }
    {
        BKSelectItem q = query();
        q.m_iFEMModelID = 9;
        q.m_frame.Set(0, 0);
        cases.push_back({"model and frame are not compared", q, 4, true});
    }
    {
        BKSelectItem q = query();
        q.m_ucElementFace = 3;
        cases.push_back({"other face of the element", q, 6, false});
    }
    {
        BKSelectItem q = query();
        q.m_ucPartType = 2;
        cases.push_back({"other part type", q, 4, false});
    }
    {
        BKSelectItem q = query();
        // The part ID 20 still agrees, yet the differing index alone rules the item out.
        q.m_part.first = 2;
        cases.push_back({"other part index", q, 4, false});
    }
    {
        BKSelectItem q = query();
        q.m_v3DCoordinate.Set(1.000001f, 2, 3);
        cases.push_back({"coordinate within the tolerance", q, 11, true});
    }
    {
        BKSelectItem q = query();
        q.m_v3DCoordinate.Set(1.1f, 2, 3);
        cases.push_back({"other coordinate", q, 11, false});
    }
    {
        BKSelectItem q = query();
        // Presence hangs on the index, so -1 in this half is no wildcard: the query has no element
        // to compare, although ID 700 is still set.
        q.m_element.first = -1;
        cases.push_back({"query without the item", q, 4, false});
    }
    cases.push_back({"type the items lack", query(), 1, false});
    for (const Case& c : cases)
        EXPECT_EQ(stored.IsSameItem(c.q, c.type), c.same) << c.name;
}

TEST(PickItemTest, CopiesKeepTheirOwnClassName)
{
    BKPickItem hit = Hit(3, 2.5f);
    hit.m_node.Set(1, 2);
    BKSelectItem item;
    // Assigning the base item copies the pick fields but must leave the target's class name alone,
    // or a BKSelectItem would report itself as "PickItem".
    item = hit;
    EXPECT_EQ(BKString(item.GetClassName()), BKString(u"BKSelectItem"));
    EXPECT_EQ(item.m_iPolygon, 3);
    EXPECT_EQ(item.m_node, BKIntPair(1, 2));
    const BKPickItem copy(hit);
    EXPECT_EQ(BKString(copy.GetClassName()), BKString(u"PickItem"));
    EXPECT_EQ(copy.m_fDistance, 2.5f);
    EXPECT_EQ(BKPickItem().m_fDistance, 1e30f);
}

TEST(PickResultTest, NearestHitsOnly)
{
    BKPickResult result;
    ASSERT_TRUE(result.AddNearest(Hit(1, 5.0f)));
    ASSERT_TRUE(result.AddNearest(Hit(2, 5.0f)));
    EXPECT_EQ(Polygons(result), (std::vector<int>{1, 2}));
    // True does not mean the hit was stored: the farther hit at 6 and the one whose distance is
    // not a number are dropped, and both calls still succeed.
    EXPECT_TRUE(result.AddNearest(Hit(3, 6.0f)));
    EXPECT_TRUE(result.AddNearest(Hit(4, std::nanf(""))));
    EXPECT_EQ(Polygons(result), (std::vector<int>{1, 2}));
    ASSERT_TRUE(result.AddNearest(Hit(5, 4.0f)));
    EXPECT_EQ(Polygons(result), (std::vector<int>{5}));
    EXPECT_EQ(result.GetItem(1), nullptr);
    EXPECT_EQ(result.GetItem(-1), nullptr);
}

TEST(PickResultTest, KeepingOneItem)
{
    BKPickResult result;
    result.SetKeepAll(false);
    ASSERT_TRUE(result.Add(Hit(1, 5.0f)));
    // Plain Add ignores the distance, so with a single slot the newcomer at 9 replaces the hit at
    // 5. AddNearest does compare: it drops 10 but lets an equal 9 take the slot.
    ASSERT_TRUE(result.Add(Hit(2, 9.0f)));
    EXPECT_EQ(Polygons(result), (std::vector<int>{2}));
    EXPECT_TRUE(result.AddNearest(Hit(3, 10.0f)));
    EXPECT_EQ(Polygons(result), (std::vector<int>{2}));
    ASSERT_TRUE(result.AddNearest(Hit(4, 9.0f)));
    EXPECT_EQ(Polygons(result), (std::vector<int>{4}));

    BKPickResult many;
    ASSERT_TRUE(many.Add(Hit(7, 1.0f)));
    ASSERT_TRUE(many.Add(Hit(8, 1.0f)));
    // AddAll leaves the first hit of the source, 7; adding the two one at a time would have ended
    // with 8.
    ASSERT_TRUE(result.AddAll(many));
    EXPECT_EQ(Polygons(result), (std::vector<int>{7}));
}

TEST(PickResultTest, MergeKeepsTheNearerResult)
{
    // Our hits are numbered from 0 and theirs from 10, so the merged list shows where each came
    // from. At equal distance both lists stay, ours first, giving 0, 10, 11; otherwise the farther
    // list goes as a whole. An empty side gives way to the other.
    struct Case
    {
        const char* name;
        std::vector<float> ours;
        std::vector<float> theirs;
        std::vector<int> merged;
    } cases[] = {
        {"theirs nearer", {5, 5}, {3}, {10}},
        {"ours nearer", {5}, {6, 6}, {0}},
        {"equally near", {5}, {5, 5}, {0, 10, 11}},
        {"ours empty", {}, {7}, {10}},
        {"theirs empty", {2}, {}, {0}},
    };
    for (const Case& c : cases)
    {
        BKPickResult ours;
        BKPickResult theirs;
        for (size_t i = 0; i < c.ours.size(); ++i)
            ours.Add(Hit(int(i), c.ours[i]));
        for (size_t i = 0; i < c.theirs.size(); ++i)
            theirs.Add(Hit(10 + int(i), c.theirs[i]));
        EXPECT_TRUE(ours.MergeNearest(theirs));
        EXPECT_EQ(Polygons(ours), c.merged) << c.name;
    }
}

TEST(PickResultTest, StampingReachesEveryItem)
{
    BKPickResult result;
    result.Add(Hit(1, 1.0f));
    result.Add(Hit(2, 1.0f));
    result.SetPart(BKIntPair(3, 30));
    // Index and ID of the frame arrive in separate calls but share one pair, so neither call may
    // overwrite the other's half.
    result.SetFrameIndex(4);
    result.SetFrameID(40);
    result.SetGeometryID(5);
    result.SetFEMModelID(6);
    result.SetPartTypeItem(BKIntPair(7, 70));
    result.SetPartItemVersion(8);
    for (int i = 0; i < 2; ++i)
    {
        const BKPickItem& item = *result.GetItem(i);
        EXPECT_EQ(item.m_part, BKIntPair(3, 30));
        EXPECT_EQ(item.m_frame, BKIntPair(4, 40));
        EXPECT_EQ(item.m_iGeometryID, 5);
        EXPECT_EQ(item.m_iFEMModelID, 6);
        EXPECT_EQ(item.m_partTypeItem, BKIntPair(7, 70));
        EXPECT_EQ(item.m_iPartItemVersion, 8);
    }
    result.Clear();
    EXPECT_EQ(result.GetNumItems(), 0);
    EXPECT_EQ(result.GetFirstItem(), nullptr);
}

TEST(PickRayTest, Defaults)
{
    // The default direction has no length, so a ray needs one set before it points anywhere.
    const BKPickRay ray;
    EXPECT_EQ(ray.m_vOrigin, BKVector(0, 0, 0));
    EXPECT_EQ(ray.m_vDirection, BKVector(0, 0, 0));
    EXPECT_EQ(ray.m_fTolerance, 0.005f);
    EXPECT_EQ(ray.m_pView, nullptr);
    EXPECT_EQ(ray.m_aiWindowPoint[0], INT_MAX);
    EXPECT_EQ(ray.m_aiWindowPoint[1], INT_MAX);
    EXPECT_EQ(ray.m_iPickMode, 2);
}
