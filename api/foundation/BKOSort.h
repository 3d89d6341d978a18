// Sorting and searching of plain int, float and string buffers, and BKHash, a chained store
// of int values whose entries come from large preallocated blocks.
//
// Ranges lo..hi are inclusive; indices are int32 and -1 means none. The searches and sorts
// check only for null buffers; ranges must lie inside the buffer.
#pragma once

#include <cstdint>

class BKString;

// Ascending in place; not stable.
void BKQuickSortInt(int* values, int lo, int hi);
void BKSortInt(int* values, int n);
bool BKIsSortedInt(const int* values, int n);

// Binary search of a sorted range: index of a match or -1. pos (may be null) receives the
// match or the insertion position. With repeated keys any of the equal elements may be found.
int BKFindSortedInt(const int* values, int key, int lo, int hi, int* pos);
// The same over values[order[k]] for k in lo..hi; returns the position k of a match.
int BKFindSortedIntIndexed(const int* values, const int* order, int key, int lo, int hi);
// Exact equality for a match.
int BKFindSortedFloat(const float* values, float key, int lo, int hi, int* pos);

// Index of the nth (from 1) occurrence of key, -1 when there are fewer.
int BKFindNthInt(const int* values, int n, int key, int nth);
int BKFindNthByte(const uint8_t* bytes, int n, uint8_t key, int nth);

void BKSetIdentityOrder(int* order, int n);
// order receives the indices of the n values in ascending order of value; the values stay
// where they are. Equal values may come in any order.
void BKGetSortIndexInt(const int* values, int* order, int n);
void BKGetSortIndexFloat(const float* values, int* order, int n);
// Ordinal order of 16-bit code units; the empty string sorts first.
void BKSortStrings(BKString* strings, int n);

// The engine of the index sorts and the string sort: a quicksort with the middle element as
// pivot, either over the elements themselves or over an int order pointing into them.
template <class T> class BKSorterTemplate
{
public:
    BKSorterTemplate() = default;
    BKSorterTemplate(const BKSorterTemplate&) = delete;
    BKSorterTemplate& operator=(const BKSorterTemplate&) = delete;

    virtual bool IsGreater(const T& a, const T& b) const = 0;
    virtual bool IsLess(const T& a, const T& b) const = 0;

protected:
    // Sorters live on the stack of the sorting function; they are never deleted through
    // the template.
    ~BKSorterTemplate() = default;

    T* m_pValues = nullptr;
    const T* m_pIndexedValues = nullptr;
    int* m_pOrder = nullptr;
};

class BKSorterInt final : public BKSorterTemplate<int>
{
public:
    bool IsGreater(const int& a, const int& b) const override { return a > b; }
    bool IsLess(const int& a, const int& b) const override { return a < b; }
    void SortIndex(const int* values, int* order, int lo, int hi);
};

class BKSorterFloat final : public BKSorterTemplate<float>
{
public:
    bool IsGreater(const float& a, const float& b) const override { return a > b; }
    bool IsLess(const float& a, const float& b) const override { return a < b; }
    void SortIndex(const float* values, int* order, int lo, int hi);
};

class BKSorterString final : public BKSorterTemplate<BKString>
{
public:
    bool IsGreater(const BKString& a, const BKString& b) const override;
    bool IsLess(const BKString& a, const BKString& b) const override;
    void Sort(BKString* values, int lo, int hi);
};

struct BKHashEntry
{
    int32_t m_iValue;
    BKHashEntry* m_pNext;
};

// Callers compute the bucket number from their own keys and walk the chains themselves
// (m_ppBuckets[h], then m_pNext); the table never compares values. Entries never move once
// handed out and are released all at once.
class BKHash
{
public:
    BKHash() = default;
    BKHash(const BKHash&) = delete;
    BKHash& operator=(const BKHash&) = delete;
    ~BKHash();

    // Preallocates blocks for expected entries; false with an allocation report when the
    // bucket count is below 1 or memory runs out (the table is then empty).
    bool Init(int expected, int bucketCount);
    // Puts the value at the front of the bucket's chain. Adding beyond the announced number
    // takes new full blocks. Null when a block could not be allocated (the table is cleared).
    BKHashEntry* Add(int bucket, int value);
    void Clear();

    BKHashEntry* GetBucket(int bucket) const { return m_ppBuckets[bucket]; }
    int GetCount() const { return m_iCount; }
    int GetBucketCount() const { return m_iBucketCount; }
    int GetExpected() const { return m_iExpected; }
    int GetBlockCount() const { return m_iBlockCount; }
    // Entries the block holds.
    int GetBlockSize(int block) const { return m_pBlocks[block].m_iSize; }

    BKHashEntry** m_ppBuckets = nullptr;

private:
    struct Block
    {
        BKHashEntry* m_pEntries;
        int32_t m_iSize;
    };
    bool AddBlock(int size);

    Block* m_pBlocks = nullptr;
    int32_t m_iBlockCount = 0;
    int32_t m_iBlockCapacity = 0;
    int32_t m_iBlockSize = 10000;
    int32_t m_iCount = 0;
    int32_t m_iBucketCount = 0;
    int32_t m_iExpected = 0;
    // Where the next entry goes: a block and a slot in it.
    int32_t m_iCurrentBlock = 0;
    int32_t m_iCurrentSlot = 0;
};
