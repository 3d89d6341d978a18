/*
 * Checks integer, index and string sorting, binary search, n-th occurrence search and the bucketed
 * hash against standard library results or small hand-worked tables. Random data comes from fixed
 * seeds, so a failing case can be run again. The stack-depth tests build hostile input with
 * MakeKiller or simple patterns, sort it on a small-stack thread through RunWithSmallStack, and
 * then check the result on the main thread. Index sorts are first checked to be true permutations,
 * because the later checks use the order entries as subscripts. The hash tests walk the bucket
 * chains directly to see order, growth and refused buckets.
 */
#include "BKOError.h"
#include "BKOObject.h"
#include "BKOSort.h"
#include "BKOString.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace
{
// Draws n values from -range to range inclusive, so the range controls how many repeats occur:
// range 1 gives just -1, 0 and 1. With n 0 the vector is empty.
std::vector<int> RandomInts(int n, int range, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(-range, range);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v)
        x = dist(rng);
    return v;
}

// Runs the work on a thread with a small stack, so a sort whose recursion depth grows with
// the input size overflows it and crashes the test.
void RunWithSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attr;
    // A failed assertion leaves only this helper, not the calling test, so the caller carries on
    // with the work not run.
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // pthread_create takes; the work travels through the void pointer instead.
    auto entry = [](void* arg) -> void*
    {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, entry, const_cast<std::function<void()>*>(&work)), 0);
    // The thread uses the caller's work object by address, and the callers' lambdas capture locals
    // by reference, so the join has to come before returning. It also ensures the sort has
    // finished before the caller reads the data.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Inputs on which every partition of a quicksort splits off only a few elements at the top,
// so the left part stays almost as large as the range. Values are assigned lazily: a
// sampled pivot position that has no value yet takes the next largest one; every other
// element is compared only against the pivot and is smaller than any assigned value.
// medianOfThree selects the int quicksort's pivot rule (median of the ends and the middle,
// Hoare partition splitting at j); otherwise the middle element with the split at i.
std::vector<int> MakeKiller(int n, bool medianOfThree)
{
    // Every assigned value is 0 or more, so -1 compares as smaller than all of them, which is how
    // an undecided element stays on the left of the pivot.
    std::vector<int> value(static_cast<size_t>(n), -1); // by label; -1 = not assigned
    std::vector<int> label(static_cast<size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    // Labels are the original positions. Swaps move labels and leave value alone, so at(p) reads
    // the element now standing at p, while value stays in the order of the input being built.
    auto at = [&](int p) -> int& { return value[static_cast<size_t>(label[p])]; };
    // Counts down, so pivots chosen in earlier rounds are larger than those chosen later.
    int next = n - 1;
    int lo = 0;
    int hi = n - 1;
    // Stops once the range has 32 elements or fewer. The partition steps below must mirror the
    // real sort's: if that sort changes its pivot or split, the result is still a permutation and
    // the tests still pass, but the deep case is no longer reached.
    while (hi - lo >= 32)
    {
        const int mid = lo + (hi - lo) / 2;
        if (at(mid) < 0)
            at(mid) = next--;
        int split;
        if (medianOfThree)
        {
            if (at(hi) < 0)
                at(hi) = next--;
            // An undecided low end counts as -1, so the median is then the smaller of the other
            // two. With n 33, position 16 gets 32 and position 32 gets 31; the median of -1, 32
            // and 31 is 31.
            int s[3] = {at(lo), at(mid), at(hi)};
            std::sort(s, s + 3);
            const int pivot = s[1];
            int i = lo - 1;
            int j = hi + 1;
            for (;;)
            {
                do
                    --j;
                while (at(j) > pivot);
                do
                    ++i;
                while (at(i) < pivot);
                if (i >= j)
                    break;
                std::swap(label[i], label[j]);
            }
            split = j;
        }
        else
        {
            // With n 33, position 16 gets 32 and becomes the pivot. It is swapped to position 32,
            // the scans then cross, and i ends at 31: 32 elements stay on the left and one is
            // split off.
            const int pivot = at(mid);
            int i = hi + 1;
            int j = lo - 1;
            for (;;)
            {
                do
                    --i;
                while (at(i) > pivot);
                do
                    ++j;
                while (at(j) < pivot);
                if (j >= i)
                    break;
                std::swap(label[i], label[j]);
            }
            split = i;
        }
        // Follow the larger part; the decisions taken there hold whatever the rest becomes.
        if (split - lo >= hi - split)
            hi = split;
        else
            lo = split + 1;
    }
    // The undecided elements take 0 upwards, exactly filling the values below the assigned ones.
    // The result is therefore a permutation of 0 to n-1, which the string test relies on.
    int small = 0;
    for (int& v : value)
        if (v < 0)
            v = small++;
    return value;
}

// The range checks come before the lookup in seen, so a bad entry never becomes a subscript. Since
// n entries within 0 to n-1 without a repeat must cover them all, no final scan is needed.
bool IsPermutation(const int* order, int n)
{
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int k = 0; k < n; ++k)
    {
        if (order[k] < 0 || order[k] >= n || seen[static_cast<size_t>(order[k])])
            return false;
        seen[static_cast<size_t>(order[k])] = true;
    }
    return true;
}

// Maps a null text to an empty string, because constructing a std::u16string from a null pointer
// is undefined.
std::u16string Text(const BKString& s)
{
    return s.GetText() ? std::u16string(s.GetText()) : std::u16string();
}
} // namespace

TEST(SortInt, MatchesStdSortOnRandomData)
{
    struct Case
    {
        int n;
        int range;
    };
    // Sizes around the insertion-sort limit, and narrow ranges with many repeats.
    const Case cases[] = {{0, 10},    {1, 10},         {2, 10},     {31, 100},
                          {32, 100},  {33, 100},       {34, 3},     {100, 1},
                          {1000, 10}, {1000, 1000000}, {65537, 50}, {200000, INT_MAX / 2}};
    unsigned seed = 1;
    for (const Case& c : cases)
    {
        std::vector<int> v = RandomInts(c.n, c.range, seed++);
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        // For n 0 the vector is empty and data() may be null, so this also covers an empty sort.
        BKSortInt(v.data(), c.n);
        EXPECT_EQ(v, expected) << "n " << c.n << " range " << c.range;
        EXPECT_TRUE(BKIsSortedInt(v.data(), c.n));
    }
}

TEST(SortInt, SortsASubrangeOnly)
{
    std::vector<int> v = RandomInts(200, 1000, 7);
    std::vector<int> expected = v;
    // BKQuickSortInt takes inclusive bounds, 50 to 150, whereas std::sort wants one past the end,
    // hence 151. Comparing the whole vector shows that the elements outside the range did not
    // move.
    std::sort(expected.begin() + 50, expected.begin() + 151);
    BKQuickSortInt(v.data(), 50, 150);
    EXPECT_EQ(v, expected);
}

TEST(SortInt, ExtremeValuesAndIsSorted)
{
    // Both integer limits appear together, so a comparison done by subtraction would overflow and
    // misplace them.
    std::vector<int> v = {INT_MAX, INT_MIN, 0, -1, INT_MAX, INT_MIN, 1};
    BKSortInt(v.data(), static_cast<int>(v.size()));
    EXPECT_EQ(v, (std::vector<int>{INT_MIN, INT_MIN, -1, 0, 1, INT_MAX, INT_MAX}));

    // Equal neighbours count as sorted: the first three elements pass, and only the final drop
    // from 2 to 1 fails. A length of 0 is sorted too.
    const int down[] = {1, 2, 2, 1};
    EXPECT_FALSE(BKIsSortedInt(down, 4));
    EXPECT_TRUE(BKIsSortedInt(down, 3));
    EXPECT_TRUE(BKIsSortedInt(down, 0));
}

// A million elements in orders that defeat a naive pivot, and inputs crafted so that
// every partition leaves the left part almost whole: the stack depth must stay small.
TEST(SortInt, LargeAndAdversarialInputsKeepTheStackSmall)
{
    const int n = 1000000;
    std::vector<std::vector<int>> inputs;
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    inputs.push_back(v);
    std::reverse(v.begin(), v.end());
    inputs.push_back(v);
    inputs.push_back(std::vector<int>(n, 42));
    for (int k = 0; k < n; ++k)
        v[k] = k < n / 2 ? k : n - k; // organ pipe
    inputs.push_back(v);
    for (int k = 0; k < n; ++k)
        v[k] = k % 1000; // saw tooth
    inputs.push_back(v);
    // The flag must be true here, since BKSortInt is the sort with the median-of-three rule.
    inputs.push_back(MakeKiller(20000, true));

    for (size_t c = 0; c < inputs.size(); ++c)
    {
        std::vector<int> expected = inputs[c];
        std::sort(expected.begin(), expected.end());
        // A reference, so the sort works in place on the stored input; expected has to be copied
        // out before that.
        std::vector<int>& work = inputs[c];
        RunWithSmallStack([&] { BKSortInt(work.data(), static_cast<int>(work.size())); });
        EXPECT_EQ(work, expected) << "input " << c;
    }
}

TEST(SortIndex, OrdersWithoutMovingTheValues)
{
    for (int n : {1, 2, 32, 33, 1000, 50000})
    {
        const std::vector<int> values = RandomInts(n, n / 4 + 1, static_cast<unsigned>(n));
        std::vector<int> copy = values;
        // Prefilled with a negative number so that a slot the sort never writes fails the
        // permutation check.
        std::vector<int> order(static_cast<size_t>(n), -7);
        BKGetSortIndexInt(values.data(), order.data(), n);
        EXPECT_EQ(values, copy);
        ASSERT_TRUE(IsPermutation(order.data(), n)) << n;
        std::vector<int> seen(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            seen[k] = values[order[k]];
        // copy is sorted only after it has served as the untouched original in the comparison
        // above.
        std::sort(copy.begin(), copy.end());
        EXPECT_EQ(seen, copy) << n;
    }

    const float f[] = {2.5f, -1.0f, 7.0f};
    int order[3];
    BKGetSortIndexFloat(f, order, 3);
    // order[k] is the index of the k-th smallest value: -1.0 is at 1, 2.5 at 0 and 7.0 at 2.
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{1, 0, 2}));

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-1e6f, 1e6f);
    std::vector<float> fv(10000);
    for (float& x : fv)
        x = dist(rng);
    // Forces a three-way tie. The check below accepts equal neighbours, so the order among ties is
    // left open.
    fv[17] = fv[18] = fv[4000];
    std::vector<int> fo(fv.size());
    BKGetSortIndexFloat(fv.data(), fo.data(), static_cast<int>(fv.size()));
    ASSERT_TRUE(IsPermutation(fo.data(), static_cast<int>(fo.size())));
    for (size_t k = 1; k < fo.size(); ++k)
        ASSERT_LE(fv[fo[k - 1]], fv[fo[k]]) << k;

    int untouched = 5;
    // With a count of 0 nothing may be written, so one variable can stand in for both arrays.
    BKGetSortIndexInt(&untouched, &untouched, 0);
    EXPECT_EQ(untouched, 5);
    int identity[4];
    BKSetIdentityOrder(identity, 4);
    EXPECT_EQ(std::vector<int>(identity, identity + 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SortIndex, AdversarialAndSortedInputsKeepTheStackSmall)
{
    std::vector<std::vector<int>> inputs;
    // The index sort uses the middle element as pivot and splits at i, so the flag is false.
    inputs.push_back(MakeKiller(20000, false));
    std::vector<int> v(1000000);
    std::iota(v.begin(), v.end(), 0);
    inputs.push_back(v);
    inputs.push_back(std::vector<int>(1000000, 3));
    for (const std::vector<int>& values : inputs)
    {
        const int n = static_cast<int>(values.size());
        std::vector<int> order(values.size());
        RunWithSmallStack([&] { BKGetSortIndexInt(values.data(), order.data(), n); });
        ASSERT_TRUE(IsPermutation(order.data(), n));
        for (int k = 1; k < n; ++k)
            ASSERT_LE(values[order[k - 1]], values[order[k]]) << k;
    }
}

TEST(SortStrings, OrdinalOrderLikeStdSort)
{
    // Order is by code unit, so capitals come before small letters and "a" before "ab". The string
    // without text and the one with empty text both sort first, and their mutual order is not
    // checked.
    BKString s[] = {BKString(u"a"), BKString(u"B"),  BKString(),
                    BKString(u""),  BKString(u"ab"), BKString(u"A")};
    BKSortStrings(s, 6);
    EXPECT_TRUE(s[0].IsEmpty());
    EXPECT_TRUE(s[1].IsEmpty());
    EXPECT_EQ(Text(s[2]), u"A");
    EXPECT_EQ(Text(s[3]), u"B");
    EXPECT_EQ(Text(s[4]), u"a");
    EXPECT_EQ(Text(s[5]), u"ab");

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> len(0, 6);
    // Picks one of the six letters; the array's terminating zero at index 6 stays out of reach.
    std::uniform_int_distribution<int> ch(0, 5);
    const char16_t alphabet[] = u"aAbZ\u00e9\u4e2d";
    std::vector<BKString> strings(3000);
    std::vector<std::u16string> expected;
    for (BKString& str : strings)
    {
        std::u16string t;
        for (int k = len(rng); k > 0; --k)
            t += alphabet[ch(rng)];
        str = BKString(t.c_str());
        expected.push_back(t);
    }
    std::sort(expected.begin(), expected.end());
    BKSortStrings(strings.data(), static_cast<int>(strings.size()));
    for (size_t k = 0; k < strings.size(); ++k)
        ASSERT_EQ(Text(strings[k]), expected[k]) << k;
}

TEST(SortStrings, AdversarialInputKeepsTheStackSmall)
{
    const std::vector<int> killer = MakeKiller(6000, false);
    std::vector<BKString> strings;
    for (int v : killer)
        strings.push_back(BKString::Formatted("%06d", v));
    RunWithSmallStack([&] { BKSortStrings(strings.data(), static_cast<int>(strings.size())); });
    for (size_t k = 0; k < strings.size(); ++k)
        ASSERT_EQ(strings[k], BKString::Formatted("%06d", static_cast<int>(k))) << k;
}

TEST(FindSorted, KnownKeysAndInsertionPositions)
{
    const int v[] = {1, 3, 7};
    struct Case
    {
        int key;
        int lo;
        int hi;
        int found;
        int pos;
    };
    // On a miss, pos is the insertion position, counted from the array start and not from lo. Key
    // 4 searched in 1 to 1 sees just the 3 and gives 2. A key below the range gives lo, and the
    // empty range 0 to -1 gives 0.
    const Case cases[] = {
        {5, 0, 2, -1, 2},  {0, 0, 2, -1, 0}, {9, 0, 2, -1, 3}, {3, 0, 2, 1, 1},
        {1, 0, 2, 0, 0},   {7, 0, 2, 2, 2},  {2, 0, 0, -1, 1}, {4, 1, 1, -1, 2},
        {4, 0, -1, -1, 0}, {7, 1, 2, 2, 2},  {0, 2, 2, -1, 2},
    };
    for (const Case& c : cases)
    {
        // Reset to a value no search returns, so a position that was never written shows up.
        int pos = -99;
        EXPECT_EQ(BKFindSortedInt(v, c.key, c.lo, c.hi, &pos), c.found) << c.key;
        EXPECT_EQ(pos, c.pos) << c.key;
        // The position output is optional and may be null.
        EXPECT_EQ(BKFindSortedInt(v, c.key, c.lo, c.hi, nullptr), c.found);

        const float fv[] = {1.0f, 3.0f, 7.0f};
        pos = -99;
        EXPECT_EQ(BKFindSortedFloat(fv, static_cast<float>(c.key), c.lo, c.hi, &pos), c.found);
        EXPECT_EQ(pos, c.pos);
    }
    int pos = -99;
    // A null array counts as a miss, with position 0 whatever the bounds say.
    EXPECT_EQ(BKFindSortedInt(nullptr, 1, 0, 5, &pos), -1);
    EXPECT_EQ(pos, 0);
    pos = -99;
    EXPECT_EQ(BKFindSortedFloat(nullptr, 1.0f, 0, 5, &pos), -1);
    EXPECT_EQ(pos, 0);
    const float fv[] = {1.0f, 2.0f};
    // This literal rounds to the float just above 1.0f, so the miss shows that keys are matched
    // exactly, without a tolerance.
    EXPECT_EQ(BKFindSortedFloat(fv, 1.0000001f, 0, 1, &pos), -1);
}

TEST(FindSorted, AgreesWithLowerBoundOnRandomData)
{
    for (int n : {1, 2, 5, 64, 1001})
    {
        std::vector<int> v = RandomInts(n, n / 3 + 2, static_cast<unsigned>(100 + n));
        std::sort(v.begin(), v.end());
        // Runs two past both ends, so keys below and above all the values are covered along with
        // the gaps between them.
        for (int key = v.front() - 2; key <= v.back() + 2; ++key)
        {
            int pos = -1;
            const int found = BKFindSortedInt(v.data(), key, 0, n - 1, &pos);
            if (std::binary_search(v.begin(), v.end(), key))
            {
                ASSERT_GE(found, 0);
                // With repeated values any matching index is accepted; only on a miss must the
                // position equal lower_bound.
                EXPECT_EQ(v[found], key);
                EXPECT_EQ(pos, found);
            }
            else
            {
                EXPECT_EQ(found, -1);
                EXPECT_EQ(pos, std::lower_bound(v.begin(), v.end(), key) - v.begin()) << key;
            }
        }
    }
}

TEST(FindSorted, ThroughAnOrder)
{
    const int values[] = {30, 10, 20};
    // Read through this order the values are 10, 20, 30. The result is a position in the order,
    // not in values: 30 is stored at index 0 but found at 2.
    const int order[] = {1, 2, 0};
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 30, 0, 2), 2);
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 10, 0, 2), 0);
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 20, 0, 2), 1);
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 25, 0, 2), -1);
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 5, 0, 2), -1);
    EXPECT_EQ(BKFindSortedIntIndexed(values, order, 40, 0, 2), -1);
    EXPECT_EQ(BKFindSortedIntIndexed(values, nullptr, 30, 0, 2), -1);
    EXPECT_EQ(BKFindSortedIntIndexed(nullptr, order, 30, 0, 2), -1);
}

TEST(FindNth, CountsOccurrences)
{
    const int v[] = {4, 1, 4};
    EXPECT_EQ(BKFindNthInt(v, 3, 4, 1), 0);
    // Occurrences count from 1 and the result is an index, so the second 4 is at 2. Cutting the
    // length to 2 hides it and gives -1.
    EXPECT_EQ(BKFindNthInt(v, 3, 4, 2), 2);
    EXPECT_EQ(BKFindNthInt(v, 3, 4, 3), -1);
    EXPECT_EQ(BKFindNthInt(v, 2, 4, 2), -1);
    EXPECT_EQ(BKFindNthInt(v, 3, 9, 1), -1);
    EXPECT_EQ(BKFindNthInt(nullptr, 3, 4, 1), -1);
    const uint8_t b[] = {0, 255, 255, 0};
    EXPECT_EQ(BKFindNthByte(b, 4, 255, 2), 2);
    EXPECT_EQ(BKFindNthByte(b, 4, 0, 2), 3);
    EXPECT_EQ(BKFindNthByte(b, 4, 0, 3), -1);
}

namespace
{
// Collects a bucket's values from the head of its chain until the null link; an empty bucket gives
// an empty vector.
std::vector<int> Chain(const BKHash& hash, int bucket)
{
    std::vector<int> values;
    for (const BKHashEntry* e = hash.GetBucket(bucket); e; e = e->m_pNext)
        values.push_back(e->m_iValue);
    return values;
}
} // namespace

TEST(Hash, InitMakesBlocksForTheAnnouncedEntries)
{
    BKHash hash;
    EXPECT_EQ(hash.GetBlockCount(), 0);
    ASSERT_TRUE(hash.Init(25000, 100));
    // 25000 entries split into two full blocks of 10000 and a last one of 5000.
    ASSERT_EQ(hash.GetBlockCount(), 3);
    EXPECT_EQ(hash.GetBlockSize(0), 10000);
    EXPECT_EQ(hash.GetBlockSize(1), 10000);
    EXPECT_EQ(hash.GetBlockSize(2), 5000);
    EXPECT_EQ(hash.GetBucketCount(), 100);
    EXPECT_EQ(hash.GetExpected(), 25000);
    for (int b = 0; b < 100; ++b)
        EXPECT_EQ(hash.GetBucket(b), nullptr);

    // Calling Init again replaces the earlier blocks. With 0 announced entries none is made up
    // front, and the first Add creates a full-size one.
    ASSERT_TRUE(hash.Init(0, 100));
    EXPECT_EQ(hash.GetBlockCount(), 0);
    ASSERT_NE(hash.Add(3, 1), nullptr);
    ASSERT_EQ(hash.GetBlockCount(), 1);
    EXPECT_EQ(hash.GetBlockSize(0), 10000);

    hash.Clear();
    EXPECT_EQ(hash.GetBlockCount(), 0);
    EXPECT_EQ(hash.GetCount(), 0);
    EXPECT_EQ(hash.GetBucketCount(), 0);
    // After Clear there are no buckets, so even bucket 0 is refused.
    EXPECT_EQ(hash.Add(0, 1), nullptr);
}

TEST(Hash, InitWithoutBucketsFailsWithAReport)
{
    BKSetErrorReporting(false);
    // Cleared first, so that a flag left by an earlier failure cannot satisfy the checks below.
    BKClearAllocErrorFlag();
    BKHash hash;
    // Gives the hash contents to lose: the failing call after it must leave no blocks or buckets,
    // not the four made here.
    ASSERT_TRUE(hash.Init(10, 4));
    EXPECT_FALSE(hash.Init(10, 0));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_EQ(hash.GetBlockCount(), 0);
    EXPECT_EQ(hash.GetBucketCount(), 0);
    EXPECT_EQ(hash.m_ppBuckets, nullptr);
    EXPECT_FALSE(hash.Init(10, -3));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
}

TEST(Hash, ChainsListNewestFirst)
{
    BKHash hash;
    ASSERT_TRUE(hash.Init(6, 3));
    for (int v : {1, 2, 3})
        ASSERT_NE(hash.Add(1, v), nullptr);
    ASSERT_NE(hash.Add(0, 10), nullptr);
    ASSERT_NE(hash.Add(2, 20), nullptr);
    // Add links a new entry in at the head, so adding 1, 2, 3 reads back as 3, 2, 1.
    EXPECT_EQ(Chain(hash, 1), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Chain(hash, 0), (std::vector<int>{10}));
    EXPECT_EQ(Chain(hash, 2), (std::vector<int>{20}));
    EXPECT_EQ(hash.GetCount(), 5);
    // With three buckets the valid numbers are 0 to 2; anything else returns null.
    EXPECT_EQ(hash.Add(3, 1), nullptr);
    EXPECT_EQ(hash.Add(-1, 1), nullptr);
}

// Announced counts that are not a multiple of the block size leave a short last block;
// adding past it must take new blocks, and entries handed out earlier must stay put.
TEST(Hash, AddingBeyondTheAnnouncedCountGrows)
{
    for (int expected : {1, 5, 9999, 10000, 10001})
    {
        BKHash hash;
        ASSERT_TRUE(hash.Init(expected, 7));
        const int total = expected + 25000;
        std::vector<BKHashEntry*> entries;
        for (int v = 0; v < total; ++v)
        {
            // Values rise as they are added and go to bucket v % 7, so each chain must hold a
            // single remainder and strictly fall from head to tail.
            BKHashEntry* e = hash.Add(v % 7, v);
            ASSERT_NE(e, nullptr) << v;
            entries.push_back(e);
        }
        EXPECT_EQ(hash.GetCount(), total);
        // The pointers are read again only after all the growth, so an entry that had been moved
        // or overwritten would show a wrong value.
        for (int v = 0; v < total; ++v)
            ASSERT_EQ(entries[v]->m_iValue, v);
        int walked = 0;
        for (int b = 0; b < 7; ++b)
        {
            const std::vector<int> chain = Chain(hash, b);
            for (size_t k = 0; k < chain.size(); ++k)
            {
                ASSERT_EQ(chain[k] % 7, b);
                if (k > 0)
                {
                    ASSERT_GT(chain[k - 1], chain[k]);
                }
            }
            walked += static_cast<int>(chain.size());
        }
        // The chain lengths must add up to the total, which shows that no entry was dropped when a
        // new block was taken.
        EXPECT_EQ(walked, total) << expected;
    }
}
