#include "BKOSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace
{
BKDataSet* NewSet(int id, int type, const std::vector<BKDataSetItem>& items = {})
{
    auto* set = new BKDataSet;
    set->SetID(id);
    set->SetType(type);
    set->SetNumItems(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        set->SetItem(static_cast<int>(i), new BKDataSetItem(items[i]));
    return set;
}

std::vector<int> ToVector(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

struct ItemKey
{
    int geometry, part, item, sub;
    bool operator==(const ItemKey&) const = default;
};

std::vector<ItemKey> Keys(const BKDataSet& set)
{
    std::vector<ItemKey> keys;
    for (int i = 0; i < set.GetNumItems(); ++i)
    {
        const BKDataSetItem* item = set.GetItem(i);
        keys.push_back(
            {item->key.pair.first, item->key.pair.second, item->itemIndex, item->subItemIndex});
    }
    return keys;
}

class SetManagerTest : public ::testing::Test
{
protected:
    BKDataSetManager m_manager{nullptr};
};
} // namespace

TEST(DataSet, SortOrdersByGeometryPartItemThenSubItem)
{
    BKDataSet set;
    set.SetType(BKDataSet::kElementSet);
    set.SetNumItems(5);
    set.SetItem(0, new BKDataSetItem(2, 0, 0));
    set.SetItem(1, new BKDataSetItem(1, 2, 5));
    set.SetItem(2, new BKDataSetItem(1, 2, 5, 0));
    set.SetItem(3, new BKDataSetItem(1, 9, -1));
    set.SetItem(4, new BKDataSetItem(1, 2, 4));
    set.SortItems();
    const std::vector<ItemKey> expected = {
        {1, 2, 4, 255}, {1, 2, 5, 0}, {1, 2, 5, 255}, {1, 9, -1, 255}, {2, 0, 0, 255}};
    EXPECT_EQ(Keys(set), expected);
}

TEST(DataSet, SortMatchesAnIndependentSortOnManyItems)
{
    // Many equal keys and already sorted runs are the quicksort's hard inputs.
    std::mt19937 random(7);
    for (int layout = 0; layout < 3; ++layout)
    {
        std::vector<ItemKey> keys;
        for (int i = 0; i < 3000; ++i)
        {
            if (layout == 0)
                keys.push_back({int(random() % 3), int(random() % 4), int(random() % 50),
                                int(random() % 2 ? 255 : random() % 3)});
            else if (layout == 1)
                keys.push_back({1, 1, i, 255});
            else
                keys.push_back({1, 1, 7, 255});
        }
        BKDataSet set;
        set.SetNumItems(static_cast<int>(keys.size()));
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const ItemKey& k = keys[i];
            set.SetItem(static_cast<int>(i),
                        new BKDataSetItem(k.geometry, k.part, k.item, static_cast<uint8_t>(k.sub)));
        }
        set.SortItems();
        std::sort(keys.begin(), keys.end(),
                  [](const ItemKey& a, const ItemKey& b)
                  {
                      return std::tie(a.geometry, a.part, a.item, a.sub) <
                             std::tie(b.geometry, b.part, b.item, b.sub);
                  });
        EXPECT_EQ(Keys(set), keys) << "layout " << layout;
    }
}

TEST(DataSet, ResizingAndReplacingItemsDeleteWhatTheyDrop)
{
    // The sanitizer build reports any item left behind.
    BKDataSet set;
    ASSERT_TRUE(set.SetNumItems(3));
    EXPECT_EQ(set.GetItem(2), nullptr);
    for (int i = 0; i < 3; ++i)
        set.SetItem(i, new BKDataSetItem(1, 1, i));
    auto* kept = set.GetItem(0);
    EXPECT_TRUE(set.SetItem(0, kept));
    EXPECT_TRUE(set.SetItem(1, new BKDataSetItem(1, 1, 10)));
    auto* outside = new BKDataSetItem(1, 1, 11);
    EXPECT_FALSE(set.SetItem(3, outside));
    delete outside;
    ASSERT_TRUE(set.SetNumItems(1));
    EXPECT_EQ(set.GetNumItems(), 1);
    EXPECT_EQ(set.GetItem(0), kept);
    EXPECT_FALSE(set.SetNumItems(-1));
}

TEST_F(SetManagerTest, NewSetIdIsTheLowestFreeOne)
{
    const struct
    {
        std::vector<int> ids;
        int expected;
    } cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{5, 6}, 0}, {{1, 0}, 2}};
    for (const auto& c : cases)
    {
        BKDataSetManager manager(nullptr);
        for (int id : c.ids)
            ASSERT_GE(manager.AddSet(NewSet(id, 4)), 0);
        EXPECT_EQ(manager.GetNewSetID(), c.expected) << c.ids.size() << " sets";
    }
}

TEST_F(SetManagerTest, AddSetRefusesDuplicatesAndNumbersUnsetIds)
{
    EXPECT_EQ(m_manager.AddSet(NewSet(0, 4)), 0);
    EXPECT_EQ(m_manager.AddSet(NewSet(3, 4)), 1);
    EXPECT_EQ(m_manager.GetModificationCounter(), 2);

    BKDataSet* duplicate = NewSet(3, 4);
    EXPECT_EQ(m_manager.AddSet(duplicate), -1);
    EXPECT_EQ(m_manager.GetModificationCounter(), 2);
    EXPECT_EQ(m_manager.GetNumSets(), 2);
    EXPECT_EQ(duplicate->GetParent(), nullptr);
    delete duplicate;

    BKDataSet* unnumbered = NewSet(-1, 4);
    EXPECT_EQ(m_manager.AddSet(unnumbered), 2);
    EXPECT_EQ(unnumbered->GetID(), 1);
    EXPECT_EQ(unnumbered->GetParent(), &m_manager);
    EXPECT_EQ(m_manager.GetSet(1), unnumbered);
    EXPECT_EQ(m_manager.FindSetIndexByID(3), 1);
    EXPECT_EQ(m_manager.GetSet(2), nullptr);
    EXPECT_EQ(m_manager.FindSetIndexByID(2), -1);

    BKIntArray ids(99);
    m_manager.GetSetIDs(ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int>{99, 0, 3, 1}));
}

TEST_F(SetManagerTest, TypeChangeClearsItemsAndRaisesTheCounter)
{
    BKDataSet* set = NewSet(0, 4, {{1, 1, 0}, {1, 1, 1}});
    ASSERT_EQ(m_manager.AddSet(set), 0);
    const int counter = m_manager.GetModificationCounter();

    set->SetType(4);
    EXPECT_EQ(set->GetNumItems(), 2);
    EXPECT_EQ(m_manager.GetModificationCounter(), counter);

    set->SetType(0);
    EXPECT_EQ(set->GetNumItems(), 0);
    EXPECT_EQ(set->GetType(), 0);
    EXPECT_EQ(m_manager.GetModificationCounter(), counter + 1);

    EXPECT_TRUE(set->ClearItems());
    EXPECT_EQ(m_manager.GetModificationCounter(), counter + 2);
}

TEST_F(SetManagerTest, RemoveSetsFromDeletesTheTailAndCountsItems)
{
    m_manager.AddSet(NewSet(0, 4, {{1, 1, 0}}));
    m_manager.AddSet(NewSet(1, 4, {{1, 1, 0}, {1, 2, 0}}));
    m_manager.AddSet(NewSet(2, 4, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}));
    EXPECT_EQ(m_manager.GetTotalNumItems(), 6);
    const int counter = m_manager.GetModificationCounter();

    m_manager.RemoveSetsFrom(1);
    EXPECT_EQ(m_manager.GetNumSets(), 1);
    EXPECT_EQ(m_manager.GetTotalNumItems(), 1);
    EXPECT_EQ(m_manager.GetModificationCounter(), counter + 1);

    m_manager.RemoveSetsFrom(0);
    EXPECT_EQ(m_manager.GetNumSets(), 0);
    EXPECT_EQ(m_manager.GetTotalNumItems(), 0);
    EXPECT_EQ(m_manager.GetNewSetID(), 0);
}

TEST_F(SetManagerTest, PartItemIndicesComeFromListedElementSetsOnly)
{
    // Set 0: the part (1, 2) in one run, with an item without index.
    m_manager.AddSet(NewSet(0, 4, {{1, 1, 9}, {1, 2, 4}, {1, 2, -1}, {1, 2, 6}, {2, 2, 8}}));
    // Set 1: no type, never contributes.
    m_manager.AddSet(NewSet(1, 0));
    m_manager.GetSet(1)->SetNumItems(1);
    m_manager.GetSet(1)->SetItem(0, new BKDataSetItem(1, 2, 50));
    // Set 2: not listed below.
    m_manager.AddSet(NewSet(2, 4, {{1, 2, 60}}));
    // Set 3: shares element 4 with set 0; a second run of the pair is not looked at.
    m_manager.AddSet(NewSet(3, 4, {{1, 2, 4}, {1, 3, 0}, {1, 2, 70}}));

    const BKIntArray listed(3, 1, 0);
    BKIntArray out(123);
    m_manager.CollectPartItemIndices(BKIntPair(1, 2), listed, out);
    EXPECT_EQ(ToVector(out), (std::vector<int>{4, 6, 4}));

    m_manager.CollectPartItemIndices(BKIntPair(5, 5), listed, out);
    EXPECT_EQ(out.GetCount(), 0);
}
