#include "BKOSort.h"

#include <new>
#include <utility>

#include "BKOObject.h"
#include "BKOString.h"

namespace
{
// Ranges of at most this many elements are finished by insertion sort.
constexpr int kInsertionLimit = 32;

void InsertionSortInt(int* values, int lo, int hi)
{
    for (int k = lo + 1; k <= hi; ++k)
    {
        const int v = values[k];
        int m = k - 1;
        while (m >= lo && values[m] > v)
        {
            values[m + 1] = values[m];
            --m;
        }
        values[m + 1] = v;
    }
}

int MedianOfThree(int a, int b, int c)
{
    if (a < b)
        return b < c ? b : (a < c ? c : a);
    return a < c ? a : (b < c ? c : b);
}

// The sorter quicksort over the elements themselves. S is a final sorter class, so its
// comparisons are bound statically. The smaller side is sorted by recursion and the larger
// one by the loop, which bounds the stack depth by log2 of the range size.
template <class S, class T> void SorterQuickSortInPlace(const S& s, T* e, int lo, int hi)
{
    while (lo < hi)
    {
        if (hi - lo < kInsertionLimit)
        {
            for (int k = lo + 1; k <= hi; ++k)
            {
                if (!s.IsGreater(e[k - 1], e[k]))
                    continue;
                T v = std::move(e[k]);
                int m = k - 1;
                while (m >= lo && s.IsGreater(e[m], v))
                {
                    e[m + 1] = std::move(e[m]);
                    --m;
                }
                e[m + 1] = std::move(v);
            }
            return;
        }
        const T pivot = e[lo + (hi - lo) / 2];
        int i = hi + 1;
        int j = lo - 1;
        for (;;)
        {
            do
                --i;
            while (s.IsGreater(e[i], pivot));
            do
                ++j;
            while (s.IsLess(e[j], pivot));
            if (j >= i)
                break;
            std::swap(e[i], e[j]);
        }
        if (i - lo < hi - i)
        {
            SorterQuickSortInPlace(s, e, lo, i);
            lo = i + 1;
        }
        else
        {
            SorterQuickSortInPlace(s, e, i + 1, hi);
            hi = i;
        }
    }
}

// The same over an order: the values stay, the order entries move.
template <class S, class T>
void SorterQuickSortIndexed(const S& s, const T* values, int* order, int lo, int hi)
{
    while (lo < hi)
    {
        if (hi - lo < kInsertionLimit)
        {
            for (int k = lo + 1; k <= hi; ++k)
            {
                const int o = order[k];
                const T& v = values[o];
                int m = k - 1;
                while (m >= lo && s.IsGreater(values[order[m]], v))
                {
                    order[m + 1] = order[m];
                    --m;
                }
                order[m + 1] = o;
            }
            return;
        }
        const T pivot = values[order[lo + (hi - lo) / 2]];
        int i = hi + 1;
        int j = lo - 1;
        for (;;)
        {
            do
                --i;
            while (s.IsGreater(values[order[i]], pivot));
            do
                ++j;
            while (s.IsLess(values[order[j]], pivot));
            if (j >= i)
                break;
            std::swap(order[i], order[j]);
        }
        if (i - lo < hi - i)
        {
            SorterQuickSortIndexed(s, values, order, lo, i);
            lo = i + 1;
        }
        else
        {
            SorterQuickSortIndexed(s, values, order, i + 1, hi);
            hi = i;
        }
    }
}
} // namespace

void BKQuickSortInt(int* values, int lo, int hi)
{
    if (!values)
        return;
    while (lo < hi)
    {
        if (hi - lo < kInsertionLimit)
        {
            InsertionSortInt(values, lo, hi);
            return;
        }
        const int pivot = MedianOfThree(values[lo], values[lo + (hi - lo) / 2], values[hi]);
        int i = lo - 1;
        int j = hi + 1;
        for (;;)
        {
            do
                --j;
            while (values[j] > pivot);
            do
                ++i;
            while (values[i] < pivot);
            if (i >= j)
                break;
            std::swap(values[i], values[j]);
        }
        // Recursing into the smaller side keeps the stack depth logarithmic.
        if (j - lo < hi - j)
        {
            BKQuickSortInt(values, lo, j);
            lo = j + 1;
        }
        else
        {
            BKQuickSortInt(values, j + 1, hi);
            hi = j;
        }
    }
}

void BKSortInt(int* values, int n)
{
    if (n > 0)
        BKQuickSortInt(values, 0, n - 1);
}

bool BKIsSortedInt(const int* values, int n)
{
    if (!values)
        return true;
    for (int k = 1; k < n; ++k)
        if (values[k] < values[k - 1])
            return false;
    return true;
}

namespace
{
// Binary search in values[lo..hi]; pos receives where key is or would be inserted.
template <typename T> int FindSortedValue(const T* values, T key, int lo, int hi, int* pos)
{
    int insert = 0;
    int found = -1;
    if (values)
    {
        insert = lo;
        while (lo <= hi)
        {
            if (lo == hi)
            {
                if (values[lo] == key)
                    found = insert = lo;
                else
                    insert = key < values[lo] ? lo : lo + 1;
                break;
            }
            const int mid = lo + (hi - lo) / 2;
            if (values[mid] == key)
            {
                found = insert = mid;
                break;
            }
            if (key < values[mid])
                hi = mid - 1;
            else
                lo = mid + 1;
            insert = lo;
        }
    }
    if (pos)
        *pos = insert;
    return found;
}
} // namespace

int BKFindSortedInt(const int* values, int key, int lo, int hi, int* pos)
{
    return FindSortedValue(values, key, lo, hi, pos);
}

int BKFindSortedIntIndexed(const int* values, const int* order, int key, int lo, int hi)
{
    if (!values || !order)
        return -1;
    while (lo <= hi)
    {
        if (lo == hi)
            return values[order[lo]] == key ? lo : -1;
        const int mid = lo + (hi - lo) / 2;
        const int v = values[order[mid]];
        if (v == key)
            return mid;
        if (key < v)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

int BKFindSortedFloat(const float* values, float key, int lo, int hi, int* pos)
{
    return FindSortedValue(values, key, lo, hi, pos);
}

int BKFindNthInt(const int* values, int n, int key, int nth)
{
    if (!values || nth < 1)
        return -1;
    for (int k = 0; k < n; ++k)
        if (values[k] == key && --nth == 0)
            return k;
    return -1;
}

int BKFindNthByte(const uint8_t* bytes, int n, uint8_t key, int nth)
{
    if (!bytes || nth < 1)
        return -1;
    for (int k = 0; k < n; ++k)
        if (bytes[k] == key && --nth == 0)
            return k;
    return -1;
}

void BKSetIdentityOrder(int* order, int n)
{
    if (!order)
        return;
    for (int k = 0; k < n; ++k)
        order[k] = k;
}

void BKSorterInt::SortIndex(const int* values, int* order, int lo, int hi)
{
    m_pIndexedValues = values;
    m_pOrder = order;
    SorterQuickSortIndexed(*this, m_pIndexedValues, m_pOrder, lo, hi);
    m_pIndexedValues = nullptr;
    m_pOrder = nullptr;
}

void BKSorterFloat::SortIndex(const float* values, int* order, int lo, int hi)
{
    m_pIndexedValues = values;
    m_pOrder = order;
    SorterQuickSortIndexed(*this, m_pIndexedValues, m_pOrder, lo, hi);
    m_pIndexedValues = nullptr;
    m_pOrder = nullptr;
}

bool BKSorterString::IsGreater(const BKString& a, const BKString& b) const
{
    return a > b;
}

bool BKSorterString::IsLess(const BKString& a, const BKString& b) const
{
    return a < b;
}

void BKSorterString::Sort(BKString* values, int lo, int hi)
{
    m_pValues = values;
    SorterQuickSortInPlace(*this, m_pValues, lo, hi);
    m_pValues = nullptr;
}

void BKGetSortIndexInt(const int* values, int* order, int n)
{
    if (n <= 0 || !values || !order)
        return;
    BKSetIdentityOrder(order, n);
    BKSorterInt sorter;
    sorter.SortIndex(values, order, 0, n - 1);
}

void BKGetSortIndexFloat(const float* values, int* order, int n)
{
    if (n <= 0 || !values || !order)
        return;
    BKSetIdentityOrder(order, n);
    BKSorterFloat sorter;
    sorter.SortIndex(values, order, 0, n - 1);
}

void BKSortStrings(BKString* strings, int n)
{
    if (n <= 0 || !strings)
        return;
    BKSorterString sorter;
    sorter.Sort(strings, 0, n - 1);
}

BKHash::~BKHash()
{
    Clear();
    delete[] m_pBlocks;
}

void BKHash::Clear()
{
    for (int b = 0; b < m_iBlockCount; ++b)
        delete[] m_pBlocks[b].m_pEntries;
    m_iBlockCount = 0;
    delete[] m_ppBuckets;
    m_ppBuckets = nullptr;
    m_iCount = 0;
    m_iBucketCount = 0;
    m_iExpected = 0;
    m_iCurrentBlock = 0;
    m_iCurrentSlot = 0;
}

bool BKHash::AddBlock(int size)
{
    if (m_iBlockCount == m_iBlockCapacity)
    {
        int step = m_iBlockCapacity / 8;
        step = step < 4 ? 4 : (step > 1024 ? 1024 : step);
        const int capacity = m_iBlockCapacity + step;
        Block* blocks = new (std::nothrow) Block[capacity];
        if (!blocks)
            return false;
        for (int b = 0; b < m_iBlockCount; ++b)
            blocks[b] = m_pBlocks[b];
        delete[] m_pBlocks;
        m_pBlocks = blocks;
        m_iBlockCapacity = capacity;
    }
    BKHashEntry* entries = new (std::nothrow) BKHashEntry[size]();
    if (!entries)
        return false;
    m_pBlocks[m_iBlockCount].m_pEntries = entries;
    m_pBlocks[m_iBlockCount].m_iSize = size;
    ++m_iBlockCount;
    return true;
}

bool BKHash::Init(int expected, int bucketCount)
{
    Clear();
    if (bucketCount > 0)
        m_ppBuckets = new (std::nothrow) BKHashEntry*[bucketCount]();
    if (!m_ppBuckets)
    {
        Clear();
        return BKReportAllocError("BKHash::Init()", __FILE__, __LINE__);
    }
    m_iBucketCount = bucketCount;
    m_iExpected = expected;
    if (expected >= 1)
    {
        const int blocks = (expected - 1) / m_iBlockSize + 1;
        const int last = (expected - 1) % m_iBlockSize + 1;
        for (int b = 0; b < blocks; ++b)
        {
            if (!AddBlock(b + 1 < blocks ? m_iBlockSize : last))
            {
                Clear();
                return BKReportAllocError("BKHash::Init()", __FILE__, __LINE__);
            }
        }
    }
    return true;
}

BKHashEntry* BKHash::Add(int bucket, int value)
{
    if (!m_ppBuckets || bucket < 0 || bucket >= m_iBucketCount)
        return nullptr;
    // The blocks from Init hold exactly the announced number; beyond it full blocks are
    // appended, so entries already handed out never move.
    if (m_iCurrentBlock == m_iBlockCount && !AddBlock(m_iBlockSize))
    {
        Clear();
        return nullptr;
    }
    Block& block = m_pBlocks[m_iCurrentBlock];
    BKHashEntry* entry = &block.m_pEntries[m_iCurrentSlot];
    entry->m_iValue = value;
    entry->m_pNext = m_ppBuckets[bucket];
    m_ppBuckets[bucket] = entry;
    ++m_iCount;
    if (++m_iCurrentSlot == block.m_iSize)
    {
        ++m_iCurrentBlock;
        m_iCurrentSlot = 0;
    }
    return entry;
}
