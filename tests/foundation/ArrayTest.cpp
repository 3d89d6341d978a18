#include "BKOArray.h"
#include "BKOError.h"
#include "BKOObject.h"
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace
{
std::vector<int> Values(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

BKIntArray Make(const std::vector<int>& v)
{
    BKIntArray a;
    for (int x : v)
        EXPECT_TRUE(a.Add(x));
    return a;
}

std::vector<int> RandomInts(int n, int range, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(0, range);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v)
        x = dist(rng);
    return v;
}
} // namespace

TEST(ArrayGrowth, AutomaticStepIsAnEighthOfTheCapacityClamped)
{
    BKIntArray a;
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetGrowStep(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_TRUE(a.IsOwner());

    struct Case
    {
        int capacity;
        int step;
    };
    const Case cases[] = {{0, 4},       {31, 4},      {40, 5},      {100, 12},
                          {8191, 1023}, {8192, 1024}, {20000, 1024}};
    for (const Case& c : cases)
    {
        if (c.capacity > 0)
        {
            ASSERT_TRUE(a.Resize(c.capacity, -1, false));
        }
        EXPECT_EQ(a.GetGrowBy(), c.step) << c.capacity;
    }
    ASSERT_TRUE(a.Resize(50, 0, false));
    EXPECT_EQ(a.GetGrowBy(), 0);
    ASSERT_TRUE(a.Resize(50, 9, false));
    EXPECT_EQ(a.GetGrowBy(), 9);
}

TEST(ArrayGrowth, AppendsGrowToNeedPlusStep)
{
    BKIntArray a;
    ASSERT_TRUE(a.SetGrow(10, 5));
    EXPECT_EQ(a.GetCapacity(), 14);
    EXPECT_EQ(a.GetCount(), 11);
    EXPECT_EQ(a[10], 5);

    // Repeated Add: each reallocation adds the automatic step of the old capacity.
    BKIntArray b;
    std::vector<int> capacities;
    for (int k = 0; k < 100000; ++k)
    {
        ASSERT_TRUE(b.Add(k));
        if (capacities.empty() || capacities.back() != b.GetCapacity())
            capacities.push_back(b.GetCapacity());
    }
    EXPECT_EQ(std::vector<int>(capacities.begin(), capacities.begin() + 6),
              (std::vector<int>{4, 8, 12, 16, 20, 24}));
    for (size_t k = 1; k < capacities.size(); ++k)
    {
        const int step = std::clamp(capacities[k - 1] / 8, 4, 1024);
        ASSERT_EQ(capacities[k], capacities[k - 1] + step) << k;
    }
    EXPECT_LT(capacities.size(), 200u);
    for (int k = 0; k < 100000; ++k)
        ASSERT_EQ(b[k], k);

    // An explicit step is kept by the growing operations.
    BKIntArray c;
    ASSERT_TRUE(c.Alloc(2, 9, false));
    ASSERT_TRUE(c.Add(1));
    ASSERT_TRUE(c.Add(2));
    ASSERT_TRUE(c.Add(3));
    EXPECT_EQ(c.GetCapacity(), 11);
    EXPECT_EQ(c.GetGrowStep(), 9);
    BKIntArray d(1, 2, 3, 4);
    ASSERT_TRUE(c.AddGrow(d));
    EXPECT_EQ(Values(c), (std::vector<int>{1, 2, 3, 1, 2, 3, 4}));
    EXPECT_EQ(c.GetCapacity(), 11);
    ASSERT_TRUE(c.AddGrow(d));
    ASSERT_TRUE(c.AddGrow(d));
    EXPECT_EQ(c.GetCapacity(), 15 + 9);
    ASSERT_TRUE(c.Insert(0, 8));
    EXPECT_EQ(c.GetCount(), 16);
}

TEST(ArrayGrowth, ReserveMoreAtLeastDoublesAndKeepsContents)
{
    const struct
    {
        int capacity, count, more, expected;
    } cases[] = {
        {10, 4, 6, 10},    // fits: nothing changes
        {10, 4, 7, 20},    // one short: doubled
        {10, 4, 100, 104}, // more than double: what is needed
        {0, 0, 3, 3},      // empty: what is needed
        {10, 4, -1, 10},   // nothing asked
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.capacity << " " << c.count << " " << c.more);
        BKUbyteArray a;
        ASSERT_TRUE(a.Alloc(c.capacity, 7, false));
        for (int k = 0; k < c.count; ++k)
            a[k] = static_cast<uint8_t>(k + 1);
        a.SetCount(c.count);
        ASSERT_TRUE(a.ReserveMore(c.more));
        EXPECT_EQ(a.GetCapacity(), c.expected);
        EXPECT_EQ(a.GetCount(), c.count);
        EXPECT_EQ(a.GetGrowStep(), 7);
        for (int k = 0; k < c.count; ++k)
            ASSERT_EQ(a[k], k + 1);
    }
    // Past INT_MAX entries: refused, the array as it was.
    BKUbyteArray b;
    ASSERT_TRUE(b.Alloc(16, -1, false));
    b.SetCount(10);
    EXPECT_FALSE(b.ReserveMore(INT_MAX - 5));
    EXPECT_EQ(b.GetCapacity(), 16);
    EXPECT_EQ(b.GetCount(), 10);
}

TEST(ArrayGrowth, AddGrowFromItselfReadsTheOldElements)
{
    BKIntArray a(1, 2, 3);
    ASSERT_EQ(a.GetCapacity(), 10);
    ASSERT_TRUE(a.AddGrow(a));
    ASSERT_TRUE(a.AddGrow(a));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    ASSERT_EQ(a.GetCapacity(), 21);
    // Placing a block that lies in the array itself past the capacity.
    ASSERT_TRUE(a.Set(a.GetData() + 1, 11, 12));
    EXPECT_EQ(a.GetCapacity(), 23);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3,
                                           2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(ArrayStorage, AllocKeepsOrDropsTheBuffer)
{
    BKIntArray a;
    EXPECT_TRUE(a.Alloc(0, -1, false));
    ASSERT_TRUE(a.Alloc(4, 7, true));
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetGrowStep(), 7);
    for (int k = 0; k < 4; ++k)
        a[k] = 10 + k;
    const int* buffer = a.GetData();
    ASSERT_TRUE(a.Alloc(4, -1, false));
    EXPECT_EQ(a.GetData(), buffer);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a[3], 13);
    ASSERT_TRUE(a.Alloc(6, -1, true));
    EXPECT_EQ(a.GetCapacity(), 6);
    EXPECT_EQ(a.GetCount(), 6);

    EXPECT_FALSE(a.Alloc(0, -1, false));
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ArrayStorage, ResizeCopiesTheWholeCapacity)
{
    BKIntArray a;
    ASSERT_TRUE(a.Alloc(8, -1, false));
    for (int k = 0; k < 8; ++k)
        a[k] = k;
    a.SetCount(3);
    ASSERT_TRUE(a.Resize(20, 5, false));
    EXPECT_EQ(a.GetGrowStep(), 5);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a[7], 7); // beyond the count, still copied
    ASSERT_TRUE(a.Resize(-1, -1, false));
    EXPECT_EQ(a.GetCapacity(), 3);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(a.Resize(2, -1, false));
    EXPECT_EQ(a.GetCount(), 2);
    ASSERT_TRUE(a.Resize(2, -1, true));
    ASSERT_TRUE(a.Resize(6, -1, true));
    EXPECT_EQ(a.GetCount(), 6);
    EXPECT_TRUE(a.Resize(0, -1, false));
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ArrayStorage, AssignmentCopiesCapacityCountAndStep)
{
    BKIntArray src;
    ASSERT_TRUE(src.Alloc(5, 3, false));
    for (int k = 0; k < 5; ++k)
        src[k] = k * k;
    src.SetCount(2);
    BKIntArray dst(7, 8);
    dst = src;
    EXPECT_EQ(dst.GetCapacity(), 5);
    EXPECT_EQ(dst.GetCount(), 2);
    EXPECT_EQ(dst.GetGrowStep(), 3);
    EXPECT_EQ(dst[4], 16);
    EXPECT_NE(dst.GetData(), src.GetData());
    BKIntArray copy(src);
    EXPECT_TRUE(copy.IsEqual(src));
    dst = dst;
    EXPECT_EQ(dst.GetCount(), 2);

    BKIntArray empty;
    dst = empty;
    EXPECT_EQ(dst.GetCapacity(), 0);
    EXPECT_EQ(dst.GetData(), nullptr);
}

TEST(ArrayStorage, AttachAndDetachHandOverTheBuffer)
{
    BKIntArray a(1, 2);
    int* buffer = static_cast<int*>(std::malloc(3 * sizeof(int)));
    ASSERT_NE(buffer, nullptr);
    buffer[0] = 4;
    buffer[1] = 5;
    buffer[2] = 6;
    a.Attach(buffer, 3);
    EXPECT_EQ(a.GetData(), buffer);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetCapacity(), 3);
    EXPECT_TRUE(a.IsOwner());
    ASSERT_TRUE(a.Add(7));
    EXPECT_EQ(Values(a), (std::vector<int>{4, 5, 6, 7}));

    int* out = a.Detach();
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(out[3], 7);
    std::free(out);

    // An attached buffer is released by the array itself.
    BKIntArray b;
    b.Attach(static_cast<int*>(BKMalloc(2 * sizeof(int))), 2);
}

TEST(ArrayStorage, ConstructorTakesUpToEightValues)
{
    BKIntArray a(5, INT_MAX, 7);
    EXPECT_EQ(Values(a), (std::vector<int>{5, 7}));
    EXPECT_EQ(a.GetGrowStep(), 9);
    EXPECT_EQ(a.GetCapacity(), 10);
    BKIntArray b(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    BKIntArray c(INT_MAX);
    EXPECT_EQ(Values(c), (std::vector<int>{INT_MAX}));
}

TEST(ArrayStorage, SetPlacesBlocksAndSequences)
{
    BKIntArray a(1, 2, 3);
    const int v[] = {7, 8, 9};
    const int* buffer = a.GetData();
    ASSERT_TRUE(a.Set(v, 3, 0)); // in place
    EXPECT_EQ(a.GetData(), buffer);
    EXPECT_EQ(Values(a), (std::vector<int>{7, 8, 9}));
    ASSERT_TRUE(a.Set(v, 3, 12));
    EXPECT_EQ(a.GetCapacity(), 15);
    EXPECT_EQ(a.GetCount(), 15);
    EXPECT_EQ(a[14], 9);

    BKIntArray b(0, 1, 2, 3, 4);
    BKIntArray c;
    ASSERT_TRUE(c.Set(b, -1, 1, 2));
    EXPECT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[3], 4);

    BKIntArray s;
    ASSERT_TRUE(s.SetSequence(4, 10));
    EXPECT_EQ(Values(s), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(s.GetCapacity(), 4);
    s.SetAll(-1);
    EXPECT_EQ(Values(s), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_TRUE(s.IsEqual(BKIntArray(-1, -1, -1, -1)));
    EXPECT_FALSE(s.IsEqual(BKIntArray(-1, -1, -1)));
    EXPECT_FALSE(s.IsEqual(BKIntArray(-1, -1, -1, 0)));
}

// Fills of big arrays, which run in pieces on several threads, reach every entry once.
TEST(ArrayStorage, BigFillsAndSequencesCoverEveryEntry)
{
    const int n = (3 << 20) + 7;
    BKIntArray big;
    ASSERT_TRUE(big.SetSequence(n, -5));
    int wrong = 0;
    for (int k = 0; k < n; ++k)
        wrong += big[k] != k - 5;
    EXPECT_EQ(wrong, 0);
    big.SetAll(42);
    for (int k = 0; k < n; ++k)
        wrong += big[k] != 42;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(big.GetCount(), n);
}

// Growing past INT_MAX elements cannot be sized: the report names the operation and the
// array stays as it was.
TEST(ArrayStorage, UnsizableGrowthIsReported)
{
    kavtest::ConsoleCapture console;
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(true);
    BKClearAllocErrorFlag();
    int* buffer = static_cast<int*>(std::malloc(4 * sizeof(int)));
    ASSERT_NE(buffer, nullptr);
    buffer[0] = 1;
    BKIntArray a;
    // The claimed size is never touched: the growth fails before any copy.
    a.Attach(buffer, INT_MAX - 2);
    const BKIntArray one(9);
    EXPECT_FALSE(a.AddGrow(one));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_NE(console.Err().find("Function:   BKIntArray::AddGrow()"), std::string::npos);
    EXPECT_NE(console.Err().find("BKOArray"), std::string::npos);
    console.Clear();
    EXPECT_FALSE(a.Insert(0, 5));
    EXPECT_NE(console.Err().find("Function:   BKIntArray::Insert()"), std::string::npos);
    EXPECT_EQ(a.GetData(), buffer);
    EXPECT_EQ(a.GetCount(), INT_MAX - 2);
    EXPECT_EQ(a[0], 1);
    EXPECT_FALSE(a.SetGrow(INT_MAX - 1, 1));
    EXPECT_EQ(a.Detach(), buffer);
    std::free(buffer);
    BKSetErrorReporting(reporting);
    BKClearAllocErrorFlag();
}

TEST(IntArray, FindForwardAndBackward)
{
    const BKIntArray a(4, 1, 4, 2);
    struct Case
    {
        int value;
        int start;
        bool forward;
        int found;
    };
    const Case cases[] = {{4, 0, true, 0},  {4, 1, true, 2},   {4, -1, false, 2},
                          {4, 1, false, 0}, {2, -1, true, 3},  {1, 2, true, -1},
                          {9, 0, true, -1}, {2, 0, false, -1}, {4, 7, true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(a.Find(c.value, c.start, c.forward), c.found)
            << c.value << " from " << c.start << (c.forward ? " forward" : " backward");
    EXPECT_EQ(BKIntArray().Find(0, 0, true), -1);

    int pos = -9;
    const BKIntArray sorted(1, 3, 7);
    EXPECT_EQ(sorted.FindSorted(5, 0, -1, &pos), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(sorted.FindSorted(7, 0, -1, &pos), 2);
    EXPECT_EQ(sorted.FindSorted(7, 0, 1, &pos), -1);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(BKIntArray().FindSorted(7, 0, -1, &pos), -1);
    EXPECT_EQ(pos, 0);
}

TEST(IntArray, SortAndSortIndexMatchStdSort)
{
    for (int n : {0, 1, 33, 5000})
    {
        const std::vector<int> v = RandomInts(n, n / 2 + 1, static_cast<unsigned>(n + 5));
        BKIntArray a = Make(v);
        int* order = a.GetSortIndex(false);
        ASSERT_EQ(order == nullptr, n == 0);
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(v[order[k]], expected[k]);
        delete[] order;
        a.Sort(false);
        EXPECT_EQ(Values(a), expected);
        EXPECT_TRUE(a.IsSorted());
        int* identity = a.GetSortIndex(true);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(identity[k], k);
        delete[] identity;
    }
    EXPECT_FALSE(BKIntArray(2, 1).IsSorted());
    EXPECT_TRUE(BKIntArray(1, 1).IsSorted());
}

TEST(IntArray, InsertKeepsOrder)
{
    BKIntArray a(1, 4, 6);
    ASSERT_TRUE(a.InsertSorted(4));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 4, 4, 6}));
    ASSERT_TRUE(a.InsertSorted(0));
    ASSERT_TRUE(a.InsertSorted(9));
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 4, 4, 6, 9}));

    BKIntArray b(1, 4, 6);
    bool inserted = true;
    int pos = -5;
    ASSERT_TRUE(b.InsertSortedUnique(4, &inserted, &pos));
    EXPECT_FALSE(inserted);
    EXPECT_EQ(pos, -5);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 4, 6}));
    ASSERT_TRUE(b.InsertSortedUnique(5, &inserted, &pos));
    EXPECT_TRUE(inserted);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 4, 5, 6}));

    BKIntArray c;
    ASSERT_TRUE(c.InsertSorted(3));
    ASSERT_TRUE(c.Insert(0, 2));
    ASSERT_TRUE(c.Insert(2, 5));
    EXPECT_EQ(Values(c), (std::vector<int>{2, 3, 5}));
    EXPECT_FALSE(c.Insert(4, 1));
    EXPECT_FALSE(c.Insert(-1, 1));

    // Random inserts stay sorted, as std::multiset does.
    std::multiset<int> oracle;
    BKIntArray d;
    for (int v : RandomInts(3000, 200, 9))
    {
        oracle.insert(v);
        ASSERT_TRUE(d.InsertSorted(v));
    }
    EXPECT_EQ(Values(d), std::vector<int>(oracle.begin(), oracle.end()));
}

TEST(IntArray, AddUniqueAndRemove)
{
    BKIntArray a(3, 1);
    bool added = true;
    ASSERT_TRUE(a.AddUnique(3, &added));
    EXPECT_FALSE(added);
    ASSERT_TRUE(a.AddUnique(2, &added));
    EXPECT_TRUE(added);
    bool any = true;
    ASSERT_TRUE(a.AddUnique(BKIntArray(1, 2), &any));
    EXPECT_FALSE(any);
    ASSERT_TRUE(a.AddUnique(BKIntArray(1, 5, 5, 6), &any));
    EXPECT_TRUE(any);
    EXPECT_EQ(Values(a), (std::vector<int>{3, 1, 2, 5, 6}));

    struct Case
    {
        int index;
        int n;
        std::vector<int> left;
    };
    const Case cases[] = {{2, -1, {0, 1}},        {1, 2, {0, 3, 4}}, {0, 5, {}},
                          {4, 1, {0, 1, 2, 3}},   {3, 9, {0, 1, 2}}, {0, 0, {0, 1, 2, 3, 4}},
                          {5, 1, {0, 1, 2, 3, 4}}};
    for (const Case& c : cases)
    {
        BKIntArray r(0, 1, 2, 3, 4);
        r.Remove(c.index, c.n);
        EXPECT_EQ(Values(r), c.left) << c.index << ", " << c.n;
    }

    BKIntArray v(1, 2, 1, 3, 1);
    EXPECT_TRUE(v.RemoveValue(1));
    EXPECT_EQ(Values(v), (std::vector<int>{2, 3}));
    EXPECT_FALSE(v.RemoveValue(1));
    BKIntArray w(1, 2, 3, 4, 2);
    EXPECT_TRUE(w.RemoveValues(BKIntArray(2, 4, 9)));
    EXPECT_EQ(Values(w), (std::vector<int>{1, 3}));
    EXPECT_TRUE(w.RemoveValues(w));
    EXPECT_EQ(w.GetCount(), 0);

    BKIntArray rev(1, 2, 3, 4, 5);
    rev.Reverse(1, -1);
    EXPECT_EQ(Values(rev), (std::vector<int>{1, 5, 4, 3, 2}));
    rev.Reverse(0, 1);
    EXPECT_EQ(Values(rev), (std::vector<int>{5, 1, 4, 3, 2}));
}

TEST(IntArray, RemoveDuplicates)
{
    BKIntArray empty;
    EXPECT_FALSE(empty.RemoveDuplicates(false));

    BKIntArray a(3, 1, 3, 2);
    ASSERT_TRUE(a.SetGrow(19, 2)); // capacity beyond the count
    a.SetCount(4);
    ASSERT_TRUE(a.RemoveDuplicates(false));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.GetCapacity(), 4);
    EXPECT_EQ(a.GetGrowStep(), -1);

    for (int n : {1, 50, 4000})
    {
        std::vector<int> v = RandomInts(n, n / 5, static_cast<unsigned>(n));
        BKIntArray r = Make(v);
        ASSERT_TRUE(r.RemoveDuplicates(false));
        std::set<int> oracle(v.begin(), v.end());
        EXPECT_EQ(Values(r), std::vector<int>(oracle.begin(), oracle.end()));
    }
}

TEST(IntArray, KeepCommon)
{
    BKIntArray a(5, 1, 9, 3, 1);
    ASSERT_TRUE(a.KeepCommon(BKIntArray(1, 3, 4)));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 3, 1}));
    ASSERT_TRUE(a.KeepCommon(a));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 3, 1}));
    ASSERT_TRUE(a.KeepCommon(BKIntArray()));
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);

    const std::vector<int> mine = RandomInts(3000, 1000, 1);
    const std::vector<int> theirs = RandomInts(700, 1000, 2);
    BKIntArray b = Make(mine);
    ASSERT_TRUE(b.KeepCommon(Make(theirs)));
    const std::set<int> present(theirs.begin(), theirs.end());
    std::vector<int> expected;
    for (int v : mine)
        if (present.count(v))
            expected.push_back(v);
    EXPECT_EQ(Values(b), expected);
}

TEST(IntArray, NextFreeValue)
{
    struct Case
    {
        std::vector<int> ids;
        int value;
        int expected;
    };
    const Case cases[] = {{{1, 2, 3}, 7, 7},        {{1, 2, 3}, 1, 4},
                          {{1, 2, 3}, 3, 4},        {{3, 4, 4, 5, 9}, 3, 6},
                          {{3, 4, 4, 5, 9}, 9, 10}, {{3, 4, 4, 5, 9}, 6, 6},
                          {{5, INT_MAX}, 5, 6},     {{}, 8, 8}};
    for (const Case& c : cases)
    {
        const BKIntArray sorted = Make(c.ids);
        EXPECT_EQ(sorted.GetNextFreeValue(c.value, true), c.expected) << c.value;
        std::vector<int> shuffled = c.ids;
        std::reverse(shuffled.begin(), shuffled.end());
        const BKIntArray unsorted = Make(shuffled);
        EXPECT_EQ(unsorted.GetNextFreeValue(c.value, false), c.expected) << c.value;
    }
}

TEST(IntIndexArray, FindsIndicesInUnsortedData)
{
    BKIntIndexArray a;
    for (int v : {40, 10, 30, 20})
        ASSERT_TRUE(a.Add(v));
    EXPECT_EQ(a.FindIndex(30), 2);
    EXPECT_EQ(a.FindIndex(40), 0);
    EXPECT_EQ(a.FindIndex(25), -1);
    // Reallocation drops the order, so the new value is found.
    for (int v = 100; v < 200; ++v)
        ASSERT_TRUE(a.Add(v));
    EXPECT_EQ(a.FindIndex(150), 54);
    EXPECT_EQ(a.FindIndex(10), 1);

    // A write inside the capacity keeps the order, which covers only what it was built on.
    BKIntIndexArray b;
    ASSERT_TRUE(b.Alloc(10, -1, false));
    for (int v : {3, 1, 2})
        ASSERT_TRUE(b.Add(v));
    ASSERT_TRUE(b.BuildIndex());
    ASSERT_TRUE(b.SetGrow(3, 0));
    EXPECT_EQ(b.FindIndex(0), -1);
    ASSERT_TRUE(b.BuildIndex());
    EXPECT_EQ(b.FindIndex(0), 3);

    BKIntIndexArray copy(b);
    EXPECT_EQ(copy.FindIndex(2), 2);
    copy = a;
    EXPECT_EQ(copy.FindIndex(150), 54);

    BKIntIndexArray empty;
    EXPECT_FALSE(empty.BuildIndex());
    EXPECT_EQ(empty.FindIndex(1), -1);
}

TEST(IntSortedLookup, FindsIndicesOfTheArrayAtBuild)
{
    const BKIntArray sorted(1, 5, 9);
    BKIntSortedLookup s(sorted);
    EXPECT_EQ(s.Find(9), 2);
    EXPECT_EQ(s.Find(4), -1);

    BKIntArray values(7, 3, 5, 3);
    BKIntSortedLookup u(values);
    ASSERT_TRUE(u.Build());
    EXPECT_EQ(u.Find(7), 0);
    EXPECT_EQ(u.Find(5), 2);
    const int three = u.Find(3);
    EXPECT_TRUE(three == 1 || three == 3);

    const BKIntArray empty;
    BKIntSortedLookup e(empty);
    EXPECT_FALSE(e.Build());
    EXPECT_EQ(e.Find(1), -1);
}

namespace
{
std::vector<std::pair<int, int>> Pairs(const BKIntPairArray& a)
{
    std::vector<std::pair<int, int>> v;
    for (int k = 0; k < a.GetCount(); ++k)
        v.emplace_back(a.GetAt(k).first, a.GetAt(k).second);
    return v;
}
} // namespace

TEST(IntPairArray, SortByFirstThenSecond)
{
    BKIntPairArray a;
    for (const BKIntPair& p : {BKIntPair(2, 1), BKIntPair(1, 5), BKIntPair(1, 3)})
        ASSERT_TRUE(a.Add(p));
    EXPECT_FALSE(a.IsSorted());
    a.Sort(false);
    EXPECT_EQ(Pairs(a), (std::vector<std::pair<int, int>>{{1, 3}, {1, 5}, {2, 1}}));
    EXPECT_TRUE(a.IsSorted());

    BKIntPairArray one;
    ASSERT_TRUE(one.Add(BKIntPair(4, 4)));
    one.Sort(false);
    EXPECT_EQ(Pairs(one), (std::vector<std::pair<int, int>>{{4, 4}}));

    std::mt19937 rng(5);
    std::uniform_int_distribution<int> dist(0, 30);
    BKIntPairArray r;
    std::vector<std::pair<int, int>> oracle;
    for (int k = 0; k < 5000; ++k)
    {
        const BKIntPair p(dist(rng), dist(rng) - 15);
        ASSERT_TRUE(r.Add(p));
        oracle.emplace_back(p.first, p.second);
    }
    r.Sort(true);
    std::sort(oracle.begin(), oracle.end());
    EXPECT_EQ(Pairs(r), oracle);
    EXPECT_TRUE(r.IsSorted());
}

TEST(IntPairArray, FindAddUniqueRemoveNegative)
{
    BKIntPairArray a;
    bool added = false;
    ASSERT_TRUE(a.AddUnique(BKIntPair(1, 2), &added));
    EXPECT_TRUE(added);
    ASSERT_TRUE(a.AddUnique(BKIntPair(1, 2), &added));
    EXPECT_FALSE(added);
    ASSERT_TRUE(a.Add(BKIntPair(-1, 7)));
    ASSERT_TRUE(a.Add(BKIntPair(2, 1)));
    ASSERT_TRUE(a.Add(BKIntPair(-3, 0)));
    EXPECT_EQ(a.Find(BKIntPair(2, 1), 0), 2);
    EXPECT_EQ(a.Find(BKIntPair(2, 1), 3), -1);
    EXPECT_EQ(a.Find(BKIntPair(1, 1), 0), -1);
    EXPECT_EQ(a.Find(BKIntPair(1, 2), 9), -1);

    BKIntPairArray b;
    bool any = false;
    ASSERT_TRUE(b.AddUnique(a, &any));
    EXPECT_TRUE(any);
    ASSERT_TRUE(b.AddUnique(a, &any));
    EXPECT_FALSE(any);
    EXPECT_EQ(b.GetCount(), 4);

    b.RemoveNegative();
    EXPECT_EQ(Pairs(b), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
    EXPECT_EQ(b.m_aFirst.GetCount(), b.m_aSecond.GetCount());

    BKIntPairArray c;
    c = b;
    EXPECT_EQ(Pairs(c), Pairs(b));
    c.SetAt(0, BKIntPair(9, 9));
    EXPECT_EQ(c.GetAt(0), BKIntPair(9, 9));
    EXPECT_EQ(b.GetAt(0), BKIntPair(1, 2));
    c.Free();
    EXPECT_EQ(c.GetCount(), 0);
}
