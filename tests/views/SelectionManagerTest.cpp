/*
 * Runs BKSelectionManager against a fake frame set and checks two things: which items it holds,
 * and which highlight calls it makes. Highlight calls end in the FakeParts, which write them as
 * short texts to the one log that the frame set owns. Two frames hold the same two parts, so
 * highlighting one item logs the same text twice. Tests empty the log after their setup, so that a
 * comparison covers just the step at hand. The frame set has to outlive the manager, which still
 * clears highlights when it is destroyed.
 */
#include "BKOArray.h"
#include "BKOSelection.h"
#include "BKOString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A part that logs the highlight calls it receives as short texts.
struct FakePart : BKSelectionPart
{
    // The log is borrowed from the frame set, and the parts of both frames write to it, so their
    // calls appear in the order they were made.
    FakePart(int index, int partID, int geometryID, int modelID, std::vector<std::string>* log)
        : index(index), partID(partID), geometryID(geometryID), modelID(modelID), log(log)
    {
    }

    int GetIndex() const override { return index; }
    int GetPartID() const override { return partID; }
    void GetIDs(BKPartKey& key) const override { key = BKPartKey(-1, modelID, geometryID, partID); }
    int GetDataGeometryID() const override { return geometryID; }
    int GetNumDataElements() const override { return 10; }
    // Element IDs are the index plus 500: ID 503 gives index 3, while 777 lies outside 500 to 509
    // and gives -1.
    int FindElementIndex(int id) const override { return id >= 500 && id < 510 ? id - 500 : -1; }
    // There is no range check here: index 10 would give 510, an ID that FindElementIndex does not
    // know. The limit comes from GetNumDataElements.
    int GetElementID(int i, bool) const override { return 500 + i; }
    int GetNumNodes() const override { return 4; }
    // Node IDs work the same way from 900, for four nodes: 902 gives index 2. The two ID ranges do
    // not overlap, so a mix-up of nodes and elements shows.
    int FindNodeIndex(int id) const override { return id >= 900 && id < 904 ? id - 900 : -1; }
    int GetNodeID(int i, bool) const override { return 900 + i; }
    void SetHighlighted(bool on) override { Log(on ? "part on" : "part off"); }
    int AddHighlightItems(int type, const BKIntArray& items, const BKIntArray& sub) override
    {
        Log("add " + Item(type, items, sub));
        return 1;
    }
    bool RemoveHighlightItems(int type, const BKIntArray& items, const BKIntArray& sub) override
    {
        Log("remove " + Item(type, items, sub));
        return true;
    }
    int AddHighlight3DCoordinates(const BKVectorArray& points) override
    {
        // Only the x of the first point is logged, cut to an integer, so the array must not be
        // empty.
        Log("add point " + std::to_string(int(points[0].x)));
        return 1;
    }
    bool RemoveHighlight3DCoordinates(const BKVectorArray& points) override
    {
        Log("remove point " + std::to_string(int(points[0].x)));
        return true;
    }
    void ClearHighlights() override { Log("clear"); }

    // Builds "type:item/sub" from the first entry of each array, so both need at least one entry.
    // Type 4 with element 5 and sub item -1 reads "4:5/-1".
    static std::string Item(int type, const BKIntArray& items, const BKIntArray& sub)
    {
        return std::to_string(type) + ":" + std::to_string(items[0]) + "/" + std::to_string(sub[0]);
    }
    // The prefix is the part index and not the frame, so the copies of a part in both frames log
    // identical texts.
    void Log(const std::string& text) { log->push_back(std::to_string(index) + " " + text); }

    int index;
    int partID;
    int geometryID;
    int modelID;
    std::vector<std::string>* log;
};

struct FakeFrame : BKSelectionFrame
{
    int GetNumParts() const override { return int(parts.size()); }
    BKSelectionPart* GetPart(int i) const override
    {
        // An index outside the list gives null instead of reading past the end.
        return i >= 0 && i < int(parts.size()) ? parts[i].get() : nullptr;
    }
    int GetStateID() const override { return stateID; }

    std::vector<std::unique_ptr<FakePart>> parts;
    int stateID = 0;
};

// Two frames (states 11 and 12) of the same two parts: part 0 (ID 20, geometry 1) and part 1
// (ID 21, geometry 1, model 3).
struct FakeFrameSet : BKSelectionFrameSet
{
    // The parts keep the address of this object's log, so the set must stay where it was built.
    FakeFrameSet()
    {
        for (int f = 0; f < 2; ++f)
        {
            frames[f].stateID = 11 + f;
            frames[f].parts.push_back(std::make_unique<FakePart>(0, 20, 1, 2, &log));
            frames[f].parts.push_back(std::make_unique<FakePart>(1, 21, 1, 3, &log));
        }
    }

    void UpdateStamp() override { ++stamps; }
    // A negative argument matches any value. Matches come frame by frame, so part index 1 alone
    // yields two entries, one from each frame. The result is true even when nothing matched.
    bool GetParts(int partIndex, int geometryID, int partID,
                  BKSelectionPartArray& parts) const override
    {
        // Empties the caller's array first, so a reused array holds no parts from an earlier
        // query.
        parts.SetSize(0);
        for (const FakeFrame& frame : frames)
        {
            for (const auto& part : frame.parts)
            {
                if ((partIndex < 0 || part->index == partIndex) &&
                    (geometryID < 0 || part->geometryID == geometryID) &&
                    (partID < 0 || part->partID == partID))
                    parts.SetAtGrow(parts.GetCount(), part.get());
            }
        }
        return true;
    }
    // State 12 gives frame index 1; a state that neither frame has gives -1.
    int FindFrameIndexByStateID(int stateID) const override
    {
        for (int f = 0; f < 2; ++f)
            if (frames[f].stateID == stateID)
                return f;
        return -1;
    }

    FakeFrame frames[2];
    std::vector<std::string> log;
    int stamps = 0;
};

// The part ID follows from the index as in FakeFrameSet: part 1 gets ID 21. Without an id argument
// the element ID stays -1, which leaves it open.
BKSelectItem Element(int part, int index, int id = -1)
{
    BKSelectItem item;
    item.m_iGeometryID = 1;
    item.m_part.Set(part, 20 + part);
    item.m_element.Set(index, id);
    return item;
}

using Log = std::vector<std::string>;

// A selection manager of the fake frame set.
class SelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.SetFrameSet(&frameSet); }

    // Declared first, so that the manager clears its highlights while the frame set lives.
    FakeFrameSet frameSet;
    BKSelectionManager manager;
};
} // namespace

TEST(SelectionManagerTest, Defaults)
{
    BKSelectionManager manager;
    EXPECT_EQ(BKString(manager.GetClassName()), BKString(u"BKSelectionMana"));
    EXPECT_EQ(manager.GetItemType(), 4);
    EXPECT_EQ(manager.GetNumItems(), 0);
    EXPECT_FALSE(manager.GetAppend());
    EXPECT_FALSE(manager.GetToggle());
    EXPECT_TRUE(manager.GetHighlight());
    EXPECT_TRUE(manager.GetShowHighlights());
    EXPECT_EQ(manager.GetHighlightColor(), BKRGBColor(255, 255, 255));
    EXPECT_EQ(manager.GetHighlightLineWidth(), 2);
    EXPECT_EQ(manager.GetLabelMode(), 0);
    EXPECT_EQ(manager.GetLabelVariant(), 0);
    EXPECT_TRUE(manager.GetLabelPrefix().IsEmpty());
}

TEST(SelectionManagerTest, SelectingTheSameElementTwice)
{
    // Each mode starts with its own manager and frame set, so the second pass does not inherit an
    // item from the first.
    for (bool toggle : {false, true})
    {
        FakeFrameSet frameSet;
        BKSelectionManager manager;
        manager.SetFrameSet(&frameSet);
        manager.SetToggle(toggle);
        ASSERT_TRUE(manager.Add(Element(0, 5, 505)));
        frameSet.log.clear();
        // Element ID -1 in the query matches the stored ID.
        ASSERT_TRUE(manager.Add(Element(0, 5)));
        if (toggle)
        {
            EXPECT_EQ(manager.GetNumItems(), 0);
            // The second add took the item out again: one removal in each of the two frames.
            EXPECT_EQ(frameSet.log, (Log{"0 remove 4:5/-1", "0 remove 4:5/-1"}));
        }
        else
        {
            ASSERT_EQ(manager.GetNumItems(), 1);
            // The stored item took the new values.
            EXPECT_EQ(manager.GetItem(0)->m_element, BKIntPair(5, -1));
            // The exact comparison also shows that a repeated item is highlighted again without a
            // clear before it, although append is off.
            EXPECT_EQ(frameSet.log, (Log{"0 add 4:5/-1", "0 add 4:5/-1"}));
        }
    }
}

TEST_F(SelectionTest, NewItemsReplaceOrJoinTheSelection)
{
    ASSERT_TRUE(manager.Add(Element(0, 5)));
    frameSet.log.clear();
    ASSERT_TRUE(manager.Add(Element(1, 6)));
    ASSERT_EQ(manager.GetNumItems(), 1);
    EXPECT_EQ(manager.GetItem(0)->m_element.first, 6);
    // The old highlights go from every part of every frame before the new one is set.
    EXPECT_EQ(frameSet.log,
              (Log{"0 clear", "0 part off", "1 clear", "1 part off", "0 clear", "0 part off",
                   "1 clear", "1 part off", "1 add 4:6/-1", "1 add 4:6/-1"}));

    manager.SetAppend(true);
    ASSERT_TRUE(manager.Add(Element(0, 7)));
    EXPECT_EQ(manager.GetNumItems(), 2);
    // Faces of one element are different selections.
    ASSERT_TRUE(manager.SetItemType(6));
    // Changing the item type empties the selection, even with append on.
    EXPECT_EQ(manager.GetNumItems(), 0);
    BKSelectItem face = Element(0, 7);
    face.m_ucElementFace = 1;
    ASSERT_TRUE(manager.Add(face));
    face.m_ucElementFace = 2;
    ASSERT_TRUE(manager.Add(face));
    EXPECT_EQ(manager.GetNumItems(), 2);
    // The same type again keeps the selection.
    ASSERT_TRUE(manager.SetItemType(6));
    EXPECT_EQ(manager.GetNumItems(), 2);
}

TEST_F(SelectionTest, ItemsWithoutTheTypeAreRefused)
{
    BKSelectItem node;
    node.m_node.Set(1, 901);
    EXPECT_FALSE(manager.Add(node));
    EXPECT_EQ(manager.GetNumItems(), 0);

    BKPickResult result;
    BKPickItem hit;
    hit.m_element.Set(3, -1);
    result.Add(hit);
    BKPickItem miss;
    result.Add(miss);
    // False here does not mean that nothing was added: the pick with element 3 is kept, and only
    // the one without an element is refused.
    EXPECT_FALSE(manager.AddPickResult(result));
    EXPECT_EQ(manager.GetNumItems(), 1);
}

TEST_F(SelectionTest, EmptyPickClearsUnlessAppending)
{
    BKPickResult result;
    BKPickItem hit;
    hit.m_element.Set(3, -1);
    result.Add(hit);
    ASSERT_TRUE(manager.AddPickResult(result));
    EXPECT_EQ(manager.GetNumItems(), 1);
    const BKPickResult empty;
    manager.SetAppend(true);
    // An empty pick succeeds in both modes; append only decides whether the existing item survives
    // it.
    ASSERT_TRUE(manager.AddPickResult(empty));
    EXPECT_EQ(manager.GetNumItems(), 1);
    manager.SetAppend(false);
    ASSERT_TRUE(manager.AddPickResult(empty));
    EXPECT_EQ(manager.GetNumItems(), 0);
}

TEST(SelectionManagerTest, HighlightsByItemType)
{
    struct Case
    {
        int type;
        Log log;
    } cases[] = {
        {9, {"1 part on", "1 part on"}},
        {11, {"1 add point 8", "1 add point 8"}},
        {5, {"1 add 5:6/2", "1 add 5:6/2"}},
    };
    // The same item carries an element, an element node and a coordinate, so the item type alone
    // decides which of them reaches the parts.
    for (const Case& c : cases)
    {
        FakeFrameSet frameSet;
        BKSelectionManager manager;
        manager.SetFrameSet(&frameSet);
        manager.SetAppend(true);
        ASSERT_TRUE(manager.SetItemType(c.type));
        BKSelectItem item = Element(1, 6);
        item.m_ucElementNode = 2;
        item.m_v3DCoordinate.Set(8, 0, 0);
        frameSet.log.clear();
        ASSERT_TRUE(manager.Add(item));
        EXPECT_EQ(frameSet.log, c.log) << c.type;
    }

    // Derived parts carry no highlights; without a frame set highlighting fails but the
    // selection stays.
    FakeFrameSet frameSet;
    BKSelectionManager manager;
    manager.SetFrameSet(&frameSet);
    BKSelectItem derived = Element(0, 1);
    derived.m_ucPartType = 1;
    ASSERT_TRUE(manager.Add(derived));
    frameSet.log.clear();
    // A derived part counts as success with nothing logged, whereas index 1 below fails because
    // the selection holds one item.
    EXPECT_TRUE(manager.HighlightItem(0, true));
    EXPECT_TRUE(frameSet.log.empty());
    EXPECT_FALSE(manager.HighlightItem(1, true));
    manager.SetFrameSet(nullptr);
    EXPECT_FALSE(manager.HighlightItem(0, true));
    EXPECT_FALSE(manager.HighlightAll());
    EXPECT_FALSE(manager.ClearHighlights());
    EXPECT_EQ(manager.GetNumItems(), 1);
}

TEST_F(SelectionTest, SelectByNumber)
{
    // These pairs are {index, ID}, and -1 leaves that half open.
    const int anyPart[2] = {-1, -1};
    const int secondPart[2] = {-1, 21};

    // By ID in the first matching part; the index is found and stays with the caller.
    int element[2] = {-1, 503};
    ASSERT_TRUE(manager.SelectElement(&frameSet.frames[1], element, secondPart, -1));
    ASSERT_EQ(manager.GetNumItems(), 1);
    // This reference points at the manager's own item. The next selection replaces it, so later
    // checks fetch the item again.
    const BKSelectItem& selected = *manager.GetItem(0);
    EXPECT_EQ(selected.m_part, BKIntPair(1, 21));
    EXPECT_EQ(selected.m_element, BKIntPair(3, 503));
    // The frame passed in has state 12, which the frame set maps to index 1.
    EXPECT_EQ(selected.m_frame.first, 1);
    EXPECT_EQ(selected.m_iGeometryID, 1);

    // By index: the missing ID is written back.
    int byIndex[2] = {4, -1};
    // The last argument narrows by model: both parts contain element index 4, but only part 1 has
    // model 3.
    ASSERT_TRUE(manager.SelectElement(&frameSet.frames[0], byIndex, anyPart, 3));
    EXPECT_EQ(byIndex[1], 504);
    EXPECT_EQ(manager.GetItem(0)->m_part, BKIntPair(1, 21));

    const int stamps = frameSet.stamps;
    // Index 10 is one past the last of the ten elements. The failed call still stamps the frame
    // set.
    int outside[2] = {10, -1};
    EXPECT_FALSE(manager.SelectElement(&frameSet.frames[0], outside, anyPart, -1));
    EXPECT_GT(frameSet.stamps, stamps);
    int unknown[2] = {-1, 777};
    EXPECT_FALSE(manager.SelectElement(&frameSet.frames[0], unknown, anyPart, -1));
    EXPECT_FALSE(manager.SelectElement(nullptr, byIndex, anyPart, -1));
    // Nodes need a node selection.
    int node[2] = {-1, 902};
    EXPECT_FALSE(manager.SelectNode(&frameSet.frames[0], node, anyPart, -1));
    ASSERT_TRUE(manager.SetItemType(1));
    ASSERT_TRUE(manager.SelectNode(&frameSet.frames[0], node, anyPart, -1));
    // ID 902 is node index 2, and with the part left open the first part is taken.
    EXPECT_EQ(manager.GetItem(0)->m_node, BKIntPair(2, 902));
    EXPECT_EQ(manager.GetItem(0)->m_part, BKIntPair(0, 20));
}

TEST(SelectionManagerTest, SettingsStampTheFrameSetAndDeletionClears)
{
    FakeFrameSet frameSet;
    {
        // The inner block ends the manager's life while the frame set and its log can still be
        // examined.
        BKSelectionManager manager;
        manager.SetFrameSet(&frameSet);
        const int before = frameSet.stamps;
        manager.SetLabelMode(4);
        manager.SetLabelPrefix(BKString(u"Node: "));
        EXPECT_EQ(frameSet.stamps, before + 2);
        EXPECT_EQ(manager.GetLabelPrefix(), BKString(u"Node: "));
        ASSERT_TRUE(manager.Add(Element(0, 1)));
        frameSet.log.clear();
        ASSERT_TRUE(manager.HighlightAll());
        EXPECT_EQ(frameSet.log, (Log{"0 add 4:1/-1", "0 add 4:1/-1"}));
        frameSet.log.clear();
        // No item has index 5, so nothing is removed and no highlight call is made.
        manager.Remove(5);
        EXPECT_TRUE(frameSet.log.empty());
        frameSet.log.clear();
    }
    // Destroying the manager logs "clear" and "part off" for two parts in two frames: 2 x 2 x 2 =
    // 8.
    EXPECT_EQ(frameSet.log.size(), 8u);
    EXPECT_EQ(frameSet.log.front(), "0 clear");
}
