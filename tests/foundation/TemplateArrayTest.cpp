#include "BKOArray.h"
#include "BKOIndexByID.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

namespace
{
struct Owner
{
};

// A list element with every member the policies use; counts its deletions.
class Item : public BKRefCountClass
{
public:
    Item(int id, const BKString& name, int* deletions = nullptr)
        : m_iID(id), m_sName(name), m_pDeletions(deletions)
    {
    }
    ~Item() override
    {
        if (m_pDeletions)
            ++*m_pDeletions;
    }
    int GetID() const { return m_iID; }
    BKString GetName() const { return m_sName; }
    void SetParent(Owner* parent) { m_pParent = parent; }
    Owner* GetParent() const { return m_pParent; }

private:
    int m_iID;
    BKString m_sName;
    int* m_pDeletions;
    Owner* m_pParent = nullptr;
};

using OwnedItems = BKTemplateINPArray_NRP<Item>;
using CountedItems = BKTemplateIPArray_NP<Item, BKARC>;
using ParentedItems = BKAIP<Item, BKANRC, Owner, BKAP>;

// Counts live objects, so leaks and double destruction of value elements show.
struct Live
{
    static int s_live;
    int value = 7;
    Live() { ++s_live; }
    Live(const Live& other) : value(other.value) { ++s_live; }
    Live(Live&& other) noexcept : value(other.value) { ++s_live; }
    Live& operator=(const Live&) = default;
    Live& operator=(Live&&) = default;
    ~Live() { --s_live; }
};
int Live::s_live = 0;

std::vector<int> Ids(const BKOArray<Item*, Item*>& a)
{
    std::vector<int> ids;
    for (int i = 0; i < a.GetCount(); ++i)
        ids.push_back(a[i] ? a[i]->GetID() : -99);
    return ids;
}

TEST(TemplateArray, GrowRuleUsesTheCountClampedStep)
{
    struct Case
    {
        int from;
        int to;
        int growStep;
        int capacity;
    } const cases[] = {
        {10, 11, -1, 14},                               // 10 / 8 = 1 is clamped up to 4
        {8000, 8001, -1, 9000},                         // step 1000
        {20000, 20001, -1, 21024}, {100, 101, 50, 150}, // an explicit step
        {100, 300, -1, 300},                            // the need wins over capacity + step
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        BKOArray<int*, int*> a;
        ASSERT_TRUE(a.SetSize(c.from));
        EXPECT_EQ(a.GetCapacity(), c.from) << "the first allocation is exact";
        ASSERT_TRUE(a.SetSize(c.to, c.growStep));
        EXPECT_EQ(a.GetCount(), c.to);
        EXPECT_EQ(a.GetCapacity(), c.capacity);
    }
}

TEST(TemplateArray, GrowStepIsKeptUntilChangedAndAutomaticFollowsTheCount)
{
    BKOArray<int*, int*> a;
    ASSERT_TRUE(a.SetSize(100, 50));
    ASSERT_TRUE(a.SetSize(101));
    EXPECT_EQ(a.GetCapacity(), 150) << "-1 keeps the stored step";
    ASSERT_TRUE(a.SetSize(151, 0));
    EXPECT_EQ(a.GetCapacity(), 162) << "0 is automatic: 150 + 101 / 8";
    ASSERT_TRUE(a.SetSize(40));
    ASSERT_TRUE(a.SetSize(163));
    EXPECT_EQ(a.GetCapacity(), 167) << "the step comes from the count 40, not the capacity";
}

TEST(TemplateArray, SetSizeZeroFillsNewSlotsAndZeroReleases)
{
    int x = 0;
    BKOArray<int*, int*> a;
    ASSERT_TRUE(a.SetSize(3));
    a[0] = a[1] = a[2] = &x;
    ASSERT_TRUE(a.SetSize(1));
    EXPECT_EQ(a.GetCapacity(), 3);
    ASSERT_TRUE(a.SetSize(3));
    EXPECT_EQ(a[1], nullptr) << "regrowing within the capacity zeroes the slots again";
    EXPECT_EQ(a[2], nullptr);
    ASSERT_TRUE(a.SetSize(0));
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0);
    ASSERT_TRUE(a.SetSize(5));
    EXPECT_EQ(a.GetCapacity(), 5) << "after a release the next allocation is exact again";
}

TEST(TemplateArray, SetAtGrowAndInsertAndRemoveMoveElements)
{
    Item a(1, u"a"), b(2, u"b"), p(9, u"p");

    BKOArray<Item*, Item*> grown;
    ASSERT_TRUE(grown.SetAtGrow(5, &p));
    EXPECT_EQ(Ids(grown), (std::vector<int>{-99, -99, -99, -99, -99, 9}));

    BKOArray<Item*, Item*> list;
    ASSERT_TRUE(list.SetAtGrow(0, &a));
    ASSERT_TRUE(list.SetAtGrow(1, &b));
    ASSERT_TRUE(list.InsertAt(0, &p, 2));
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 9, 1, 2}));
    ASSERT_TRUE(list.InsertAt(6, &a));
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 9, 1, 2, -99, -99, 1}));

    list.RemoveAt(1, 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 2, -99, -99, 1}));
    list.RemoveAt(3, 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 2, -99}));
    list.RemoveAt(2, 10);
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 2})) << "a range past the end is clipped";
}

TEST(TemplateArray, ValueElementsAreConstructedMovedAndDestroyedOnce)
{
    Live::s_live = 0;
    {
        BKOArray<Live> a;
        ASSERT_TRUE(a.SetSize(3));
        EXPECT_EQ(Live::s_live, 3);
        EXPECT_EQ(a[2].value, 7) << "new slots are default-constructed";
        a[0].value = 1;
        a[1].value = 2;
        a[2].value = 3;
        ASSERT_TRUE(a.SetSize(40));
        EXPECT_EQ(Live::s_live, 40);
        EXPECT_EQ(a[2].value, 3) << "a reallocation keeps the elements";
        ASSERT_TRUE(a.SetSize(2));
        EXPECT_EQ(Live::s_live, 2);
        Live five;
        five.value = 5;
        ASSERT_TRUE(a.InsertAt(1, five, 2));
        EXPECT_EQ(Live::s_live, 5);
        EXPECT_EQ(a[0].value, 1);
        EXPECT_EQ(a[1].value, 5);
        EXPECT_EQ(a[3].value, 2);
        a.RemoveAt(0, 2);
        EXPECT_EQ(Live::s_live, 3);
        EXPECT_EQ(a[0].value, 5);
        EXPECT_EQ(a[1].value, 2);
        // An element of the array itself as the argument, while growing frees the buffer.
        ASSERT_TRUE(a.SetAtGrow(a.GetCapacity() + 3, a[1]));
        EXPECT_EQ(a[a.GetCount() - 1].value, 2);
    }
    EXPECT_EQ(Live::s_live, 0);

    BKOArray<BKIntPair> pairs;
    ASSERT_TRUE(pairs.SetSize(2));
    EXPECT_EQ(pairs[1], BK_UNDEFINED_INT_PAIR) << "records get their own default, not zero";
}

struct Huge
{
    char bytes[1 << 20];
};

TEST(TemplateArray, FailedAllocationIsReportedAndKeepsTheArray)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer aborts on impossible allocation sizes";
#endif
    BKOArray<Huge> a;
    ASSERT_TRUE(a.SetSize(2));
    a[1].bytes[0] = 'k';
    BKClearAllocErrorFlag();
    EXPECT_FALSE(a.SetSize(1 << 30));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_EQ(a[1].bytes[0], 'k');
    EXPECT_FALSE(a.SetAtGrow(1 << 30, a[0]));
    EXPECT_FALSE(a.InsertAt(0, a[0], 1 << 30));
    EXPECT_EQ(a.GetCount(), 2);

    BKOArray<Huge> empty;
    EXPECT_FALSE(empty.SetSize(1 << 30));
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetCount(), 0);
    BKClearAllocErrorFlag();
}

// A byte count beyond the address range fails before the allocator is asked.
struct Giant
{
    char bytes[1ull << 34];
};

TEST(TemplateArray, ByteCountOverflowFailsLikeAnAllocation)
{
    BKOArray<Giant> a;
    BKClearAllocErrorFlag();
    EXPECT_FALSE(a.SetSize(INT_MAX));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(TemplateArray, CountedElementsHoldOneReferenceWhileStored)
{
    int deletions = 0;
    Item* shared = new Item(1, u"shared", &deletions);
    Item* only = new Item(2, u"only", &deletions);
    Item* removed = new Item(3, u"removed", &deletions);
    BKRefCountClass::AddRef(shared);
    {
        CountedItems list;
        ASSERT_TRUE(list.Add(shared));
        ASSERT_TRUE(list.Add(only));
        ASSERT_TRUE(list.Add(nullptr));
        ASSERT_TRUE(list.Add(removed));
        EXPECT_EQ(BKRefCountClass::GetRefCount(shared), 2);
        EXPECT_EQ(BKRefCountClass::GetRefCount(only), 1);
        EXPECT_TRUE(list.RemoveByID(3));
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_FALSE(list.RemoveByID(3));
    }
    EXPECT_EQ(deletions, 2) << "the array's destruction released each element once";
    EXPECT_EQ(BKRefCountClass::GetRefCount(shared), 1);
    BKRefCountClass::Release(shared);
    EXPECT_EQ(deletions, 3);
}

TEST(TemplateArray, OwnedElementsAreDeletedOnlyWhenReleased)
{
    int deletions = 0;
    Item* kept = new Item(4, u"kept", &deletions);
    OwnedItems list;
    for (int id = 0; id < 4; ++id)
        ASSERT_TRUE(list.Add(new Item(id, u"x", &deletions)));
    ASSERT_TRUE(list.Add(kept));
    ASSERT_TRUE(list.Add(new Item(5, u"x", &deletions)));

    list.RemoveRange(4, 1, false);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(list.GetCount(), 5);
    delete kept;
    deletions = 0;

    list.RemoveRange(0, 2, true);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(list.Get(0)->GetID(), 2);

    ASSERT_TRUE(list.DeleteItemsFrom(1, -1));
    EXPECT_EQ(deletions, 4);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0)->GetID(), 2);
    ASSERT_TRUE(list.DeleteItemsFrom(0, -1));
    EXPECT_EQ(deletions, 5);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TemplateArray, ParentPolicyHandsTheArrayOwnerToEachElement)
{
    Owner owner;
    ParentedItems withParent(&owner);
    Item* a = new Item(0, u"a");
    ASSERT_TRUE(withParent.Add(a));
    ASSERT_TRUE(withParent.Add(nullptr));
    EXPECT_EQ(a->GetParent(), &owner);

    OwnedItems withoutParent;
    Item* b = new Item(0, u"b");
    b->SetParent(&owner);
    ASSERT_TRUE(withoutParent.Add(b));
    EXPECT_EQ(b->GetParent(), &owner) << "no parent policy leaves the element alone";
}

class TemplateArrayLookup : public testing::Test
{
protected:
    // Index: 0     1      2     3        4
    // Id:    5     7      null  7        2
    // Name:  Model Other  -     Model    (null name)
    void SetUp() override
    {
        m_list.Add(new Item(5, u"Model"));
        m_list.Add(new Item(7, u"Other"));
        m_list.Add(nullptr);
        m_list.Add(new Item(7, u"Model"));
        m_list.Add(new Item(2, BKString()));
    }
    OwnedItems m_list;
};

TEST_F(TemplateArrayLookup, ById)
{
    BKIntArray subset(3, 1);
    BKIntArray listsNullAndOutside(2, 99, -1, 0);
    struct Case
    {
        int id;
        const BKIntArray* subset;
        int index;
    } const cases[] = {
        {7, nullptr, 1},  {7, &subset, 3}, {5, &subset, -1}, {5, &listsNullAndOutside, 0},
        {4, nullptr, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_list.FindIndexByID(c.id, c.subset), c.index);
        Item* found = m_list.GetByID(c.id, c.subset);
        EXPECT_EQ(found, c.index < 0 ? nullptr : m_list.Get(c.index));
    }
}

TEST_F(TemplateArrayLookup, ByNameIsExactAndHonoursStartAndSubset)
{
    BKIntArray subset(3, 0, 1);
    struct Case
    {
        BKString name;
        int start;
        const BKIntArray* subset;
        int index;
    } const cases[] = {
        {u"Model", 0, nullptr, 0}, {u"Model", 1, nullptr, 3},  {u"model", 0, nullptr, -1},
        {u"Model", 0, &subset, 3}, {u"Other", 2, &subset, -1}, {BKString(), 0, nullptr, 4},
        {u"", 0, nullptr, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kavtest::U8(c.name) + " from " + std::to_string(c.start));
        EXPECT_EQ(m_list.FindByName(c.name, c.start, c.subset), c.index);
    }
}

TEST_F(TemplateArrayLookup, UniqueNamesCountUpFromTheFreeOne)
{
    m_list.Add(new Item(8, u"Model (2)"));
    m_list.Add(new Item(9, u"Other 1"));
    struct Case
    {
        const char16_t* name;
        bool alwaysNumber;
        bool parentheses;
        const char16_t* unique;
    } const cases[] = {
        {u"Fresh", false, true, u"Fresh"},     {u"Fresh", true, true, u"Fresh (1)"},
        {u"Model", false, true, u"Model (3)"}, {u"Model", true, true, u"Model (1)"},
        {u"Other", false, false, u"Other 2"},  {u"Other", true, false, u"Other 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kavtest::U8(BKString(c.name)));
        EXPECT_EQ(kavtest::U8(m_list.MakeUniqueName(c.name, c.alwaysNumber, c.parentheses)),
                  kavtest::U8(BKString(c.unique)));
    }
}

// Only what the pattern writes counts as a number: no sign, no leading zero, nothing after.
TEST_F(TemplateArrayLookup, UniqueNamesReadNumbersAsThePatternWritesThem)
{
    struct Case
    {
        std::vector<const char16_t*> names;
        const char16_t* name;
        bool alwaysNumber;
        bool parentheses;
        const char16_t* unique;
    } const cases[] = {
        {{u"Model (02)", u"Model (3) ", u"Model (-4)", u"Model (5)x", u"Model 2", u"Model ()",
          u"Model (4294967298)"},
         u"Model",
         false,
         true,
         u"Model (2)"},
        {{u"Model (3)", u"Model (2)", u"Model (5)"}, u"Model", false, true, u"Model (4)"},
        {{u"x (1)"}, u"x", true, true, u"x (2)"},
        {{u"x 1", u"x (1)"}, u"x", true, false, u"x 2"},
        {{u"Other 2", u"Other 3"}, u"Other", false, false, u"Other 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kavtest::U8(BKString(c.unique)));
        OwnedItems list;
        list.Add(new Item(1, u"Model"));
        list.Add(nullptr);
        list.Add(new Item(2, u"Other"));
        for (const char16_t* name : c.names)
            list.Add(new Item(3, name));
        EXPECT_EQ(kavtest::U8(list.MakeUniqueName(c.name, c.alwaysNumber, c.parentheses)),
                  kavtest::U8(BKString(c.unique)));
    }
}

// Naming each of a thousand like elements as it is added takes one pass over the others each
// time, not one per number tried.
TEST(TemplateArray, UniqueNamesOfAThousandLikeElements)
{
    OwnedItems list;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
        list.Add(new Item(i, list.MakeUniqueName(u"Model", false, true)));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(kavtest::U8(list.Get(0)->GetName()), "Model");
    EXPECT_EQ(kavtest::U8(list.Get(999)->GetName()), "Model (1000)");
}

TEST(TemplateArray, LowestFreeIdSkipsUsedIdsAndNullEntries)
{
    struct Case
    {
        std::vector<int> ids; // -1 stands for a null entry
        int free;
    } const cases[] = {
        {{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{}, 0}, {{2, 0}, 1}, {{0, -1, 1}, 2},
    };
    for (const Case& c : cases)
    {
        OwnedItems list;
        for (int id : c.ids)
            list.Add(id < 0 ? nullptr : new Item(id, u"x"));
        EXPECT_EQ(list.GetLowestFreeID(), c.free) << testing::PrintToString(c.ids);
    }
}
} // namespace

// The hash beside a list follows what its owner does to the list: ids changed in place, a
// longer list, repeated ids and empty slots.
TEST(FirstIndexByID, FollowsTheListItIndexes)
{
    std::vector<int> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(2 * i);
    std::vector<bool> empty(ids.size(), false);
    BKFirstIndexByID index;
    const auto find = [&](int id)
    {
        return index.Find(id, static_cast<int>(ids.size()),
                          [&](int i, int& at)
                          {
                              at = ids[size_t(i)];
                              return !empty[size_t(i)];
                          });
    };
    EXPECT_EQ(find(10), 5);
    EXPECT_EQ(find(11), -1);
    ids[5] = 11;
    EXPECT_EQ(find(11), 5) << "changed in place";
    EXPECT_EQ(find(10), -1);
    ids.push_back(4);
    empty.push_back(false);
    EXPECT_EQ(find(4), 2) << "the first of a repeated id";
    empty[2] = true;
    EXPECT_EQ(find(4), 100) << "an empty slot has no id";
    ids.resize(10);
    empty.resize(10);
    EXPECT_EQ(find(198), -1) << "shorter, and searched as it is";
    EXPECT_EQ(find(11), 5);
}

// A complete hash answers a miss without a search, so it follows only the changes its owner
// announces: empty slots that take an id, elements appended at the end, and Clear for the rest.
TEST(FirstIndexByID, ACompleteHashFollowsWhatItsOwnerAnnounces)
{
    std::vector<int> ids(100, -1);
    int reads = 0;
    BKFirstIndexByID index(true);
    const auto find = [&](int id)
    {
        return index.Find(id, static_cast<int>(ids.size()),
                          [&](int i, int& at)
                          {
                              ++reads;
                              at = ids[size_t(i)];
                              return at >= 0;
                          });
    };
    // Filling the empty slots one by one, each checked first, as a geometry fills its parts.
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(find(2 * i), -1);
        ids[size_t(i)] = 2 * i;
        index.Assign(i, 2 * i);
    }
    EXPECT_LT(reads, 300) << "a miss searched the list";
    EXPECT_EQ(find(10), 5);
    ids.push_back(10);
    ids.push_back(201);
    EXPECT_EQ(find(201), 101) << "appended";
    EXPECT_EQ(find(10), 5) << "the first of a repeated id";
    ids[5] = 11;
    EXPECT_EQ(find(11), -1) << "a change not announced";
    index.Clear();
    EXPECT_EQ(find(11), 5);
    EXPECT_EQ(find(10), 100);
    ids[3] = -1;
    index.Clear();
    EXPECT_EQ(find(6), -1);
    ids[3] = 10;
    index.Assign(3, 10);
    EXPECT_EQ(find(10), 3) << "an empty slot before the first of its id";
}
