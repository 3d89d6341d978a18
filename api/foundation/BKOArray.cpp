#include "BKOArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "BKOObject.h"
#include "BKOParallel.h"
#include "BKOSort.h"

namespace
{
// Raw element blocks come from malloc, so that growing goes through realloc: glibc then
// extends in place or remaps large blocks instead of copying them, which keeps the linear
// grow steps (at most 1024 elements) cheap for arrays of millions of entries. No element
// is constructed.
template <class T> T* NewBlock(int n)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    return static_cast<T*>(BKMallocLarge(static_cast<size_t>(n) * sizeof(T)));
}

template <class T> void DeleteBlock(T* p)
{
    std::free(p);
}

template <class T> void CopyBlock(T* dst, const T* src, int n)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (n > 0)
        std::memmove(dst, src, static_cast<size_t>(n) * sizeof(T));
}

// Whether p points into the n elements at data (a source that Resize could release).
template <class T> bool PointsInto(const T* p, const T* data, int n)
{
    return data && n > 0 && !std::less<const T*>()(p, data) && std::less<const T*>()(p, data + n);
}
} // namespace

// ---- storage contract of the raw element arrays

template <class T> void BKArray::RawFree(T*& data)
{
    if (data && !m_bNotOwner)
        DeleteBlock(data);
    data = nullptr;
    m_bNotOwner = false;
    m_iCount = 0;
    m_iCapacity = 0;
}

template <class T> bool BKArray::RawAlloc(T*& data, int n, int growStep, bool setCount)
{
    if (n < 0)
        n = 0;
    bool ok = true;
    if (n != m_iCapacity)
    {
        const bool released = data != nullptr;
        RawFree(data);
        if (n >= 1)
        {
            data = NewBlock<T>(n);
            ok = data != nullptr;
        }
        else
            ok = !released;
    }
    m_iGrowStep = growStep;
    if (!ok)
    {
        m_iCount = 0;
        m_iCapacity = 0;
        return false;
    }
    m_iCapacity = n;
    m_iCount = setCount ? n : 0;
    return true;
}

template <class T> bool BKArray::RawResize(T*& data, int n, int growStep, bool setCount)
{
    m_iGrowStep = growStep;
    if (n < 0)
        n = m_iCount;
    if (n == m_iCapacity)
    {
        if (setCount)
            m_iCount = m_iCapacity;
        return true;
    }
    if (n == 0)
    {
        RawFree(data);
        return true;
    }
    T* block;
    if (data && !m_bNotOwner)
    {
        // Keeps the first min(capacity, n) elements; on failure the old block stays.
        block = static_cast<T*>(std::realloc(data, static_cast<size_t>(n) * sizeof(T)));
        if (!block)
            return false;
    }
    else
    {
        block = NewBlock<T>(n);
        if (!block)
            return false;
        CopyBlock(block, data, m_iCapacity < n ? m_iCapacity : n);
    }
    m_bNotOwner = false;
    data = block;
    m_iCapacity = n;
    if (m_iCount > n)
        m_iCount = n;
    if (m_iCount < 0)
        m_iCount = 0;
    if (setCount)
        m_iCount = n;
    return true;
}

template <class T>
bool BKArray::RawAssign(T*& data, const T* source, int count, int capacity, int growStep)
{
    if (capacity < 1 || !source)
    {
        Free();
        return true;
    }
    if (!Alloc(capacity, growStep, true))
        return false;
    CopyBlock(data, source, capacity);
    m_iCount = count;
    return true;
}

template <class T> bool BKArray::RawSetGrow(T*& data, int index, const T& value)
{
    if (index < 0)
        return false;
    if (index >= m_iCapacity)
    {
        const int64_t need = static_cast<int64_t>(index) + GetGrowBy();
        const T copy = value; // value may lie in the buffer that Resize releases
        if (need > INT_MAX || !Resize(static_cast<int>(need), m_iGrowStep, false))
            return false;
        data[index] = copy;
    }
    else
        data[index] = value;
    if (index >= m_iCount)
        m_iCount = index + 1;
    return true;
}

template <class T> bool BKArray::RawAddGrow(T*& data, const T* values, int n, const char* function)
{
    if (n <= 0)
        return true;
    if (static_cast<int64_t>(m_iCount) + n > m_iCapacity)
    {
        const int64_t need = static_cast<int64_t>(m_iCount) + n + GetGrowBy();
        const bool self = PointsInto(values, data, m_iCapacity);
        const ptrdiff_t offset = self ? values - data : 0;
        if (need > INT_MAX || !Resize(static_cast<int>(need), m_iGrowStep, false))
            return BKReportAllocError(function, __FILE__, __LINE__);
        if (self)
            values = data + offset;
    }
    CopyBlock(data + m_iCount, values, n);
    m_iCount += n;
    return true;
}

template <class T> bool BKArray::RawSet(T*& data, const T* values, int n, int index, bool fastPath)
{
    if (n < 0 || index < 0)
        return false;
    if (n == 0)
        return true;
    if (fastPath && index == 0 && n == m_iCount)
    {
        CopyBlock(data, values, n);
        return true;
    }
    const int64_t end = static_cast<int64_t>(index) + n;
    if (end > INT_MAX)
        return false;
    if (m_iCapacity < end)
    {
        const bool self = PointsInto(values, data, m_iCapacity);
        const ptrdiff_t offset = self ? values - data : 0;
        if (!Resize(static_cast<int>(end), m_iGrowStep, false))
            return false;
        if (self)
            values = data + offset;
    }
    CopyBlock(data + index, values, n);
    if (m_iCount < end)
        m_iCount = static_cast<int>(end);
    return true;
}

// ---- BKPlainArray

template <class T> bool BKPlainArray<T>::Alloc(int n, int growStep, bool setCount)
{
    return RawAlloc(m_pData, n, growStep, setCount);
}

template <class T> bool BKPlainArray<T>::Resize(int n, int growStep, bool setCount)
{
    return RawResize(m_pData, n, growStep, setCount);
}

template <class T> void BKPlainArray<T>::Free()
{
    RawFree(m_pData);
}

template <class T> bool BKPlainArray<T>::SetGrowSlow(int index, const T& value)
{
    return RawSetGrow(m_pData, index, value);
}

template class BKPlainArray<float>;
template class BKPlainArray<uint16_t>;
template class BKPlainArray<uint8_t>;
template class BKPlainArray<BKVector>;
template class BKPlainArray<BKMatrix4>;

// ---- BKIntArray

BKIntArray::BKIntArray(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7)
{
    if (!BKIntArray::Alloc(1, 9, true))
        return;
    m_pData[0] = v0;
    for (int v : {v1, v2, v3, v4, v5, v6, v7})
        if (v != INT_MAX)
            Add(v);
}

BKIntArray::BKIntArray(const BKIntArray& other) : BKArray()
{
    RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
}

BKIntArray& BKIntArray::operator=(const BKIntArray& other)
{
    if (this != &other)
        RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
    return *this;
}

bool BKIntArray::Alloc(int n, int growStep, bool setCount)
{
    return RawAlloc(m_pData, n, growStep, setCount);
}

bool BKIntArray::Resize(int n, int growStep, bool setCount)
{
    return RawResize(m_pData, n, growStep, setCount);
}

void BKIntArray::Free()
{
    RawFree(m_pData);
}

bool BKIntArray::SetGrowSlow(int index, int value)
{
    return RawSetGrow(m_pData, index, value);
}

bool BKIntArray::AddGrow(const BKIntArray& other)
{
    return RawAddGrow(m_pData, other.m_pData, other.m_iCount, "BKIntArray::AddGrow()");
}

void BKIntArray::AppendNoCheck(const BKIntArray& other)
{
    AppendNoCheck(other.m_pData, other.m_iCount);
}

void BKIntArray::AppendNoCheck(const int* values, int n)
{
    if (n <= 0)
        return;
    CopyBlock(m_pData + m_iCount, values, n);
    m_iCount += n;
}

namespace
{
// Fills of big arrays run on several threads: a fresh array's pages are faulted in by the
// first write, which costs more than the write itself.
constexpr int64_t kParallelFillMin = int64_t(1) << 20;
constexpr int64_t kParallelFillChunk = int64_t(1) << 18;

template <class Fill> void FillInts(int64_t n, Fill fill)
{
    if (n < kParallelFillMin)
        fill(0, n);
    else
        BKParallelFor(n, kParallelFillChunk, std::move(fill));
}
} // namespace

void BKIntArray::SetAll(int value)
{
    int* data = m_pData;
    FillInts(m_iCapacity, [data, value](int64_t begin, int64_t end)
             { std::fill(data + begin, data + end, value); });
}

bool BKIntArray::Set(const int* values, int n, int index)
{
    return RawSet(m_pData, values, n, index, true);
}

bool BKIntArray::Set(const BKIntArray& other, int n, int dstIndex, int srcIndex)
{
    if (n == -1)
        n = other.m_iCount - srcIndex;
    if (n <= 0)
        return n == 0;
    return Set(other.m_pData + srcIndex, n, dstIndex);
}

bool BKIntArray::IsEqual(const BKIntArray& other) const
{
    if (m_iCount != other.m_iCount)
        return false;
    return m_iCount <= 0 ||
           std::memcmp(m_pData, other.m_pData, static_cast<size_t>(m_iCount) * sizeof(int)) == 0;
}

bool BKIntArray::SetSequence(int n, int start)
{
    if (n <= 0)
        return n == 0;
    if (m_iCapacity < n && !Resize(n, m_iGrowStep, false))
        return false;
    int* data = m_pData;
    FillInts(n,
             [data, start](int64_t begin, int64_t end)
             {
                 for (int64_t k = begin; k < end; ++k)
                     data[k] = static_cast<int>(start + k);
             });
    if (m_iCount < n)
        m_iCount = n;
    return true;
}

void BKIntArray::Attach(int* buffer, int n)
{
    Free();
    if (!buffer || n < 0)
        n = 0;
    m_pData = buffer;
    m_iCount = n;
    m_iCapacity = n;
}

int* BKIntArray::Detach()
{
    int* buffer = m_pData;
    m_pData = nullptr;
    m_iCount = 0;
    m_iCapacity = 0;
    m_bNotOwner = false;
    return buffer;
}

int BKIntArray::Find(int value, int start, bool forward) const
{
    if (!m_pData || m_iCount <= 0)
        return -1;
    if (start == -1 || start >= m_iCount)
    {
        if (forward && start != -1)
            return -1;
        start = m_iCount - 1;
    }
    if (start < 0)
    {
        if (!forward)
            return -1;
        start = 0;
    }
    if (forward)
    {
        for (int k = start; k < m_iCount; ++k)
            if (m_pData[k] == value)
                return k;
    }
    else
    {
        for (int k = start; k >= 0; --k)
            if (m_pData[k] == value)
                return k;
    }
    return -1;
}

int BKIntArray::FindSorted(int value, int from, int to, int* pos) const
{
    if (m_iCount < 1 || !m_pData)
    {
        if (pos)
            *pos = 0;
        return -1;
    }
    if (to == -1)
        to = m_iCount - 1;
    return BKFindSortedInt(m_pData, value, from, to, pos);
}

bool BKIntArray::IsSorted() const
{
    return BKIsSortedInt(m_pData, m_iCount);
}

void BKIntArray::Sort(bool checkFirst)
{
    if (m_iCount < 1 || (checkFirst && IsSorted()))
        return;
    BKSortInt(m_pData, m_iCount);
}

int* BKIntArray::GetSortIndex(bool checkFirst) const
{
    if (m_iCount <= 0)
        return nullptr;
    int* order = new (std::nothrow) int[static_cast<size_t>(m_iCount)];
    if (!order)
        return nullptr;
    if (checkFirst && IsSorted())
        BKSetIdentityOrder(order, m_iCount);
    else
        BKGetSortIndexInt(m_pData, order, m_iCount);
    return order;
}

bool BKIntArray::Insert(int index, int value)
{
    if (index < 0 || index > m_iCount)
        return false;
    if (index == m_iCount)
        return Add(value) || BKReportAllocError("BKIntArray::Insert()", __FILE__, __LINE__);
    if (m_iCount == m_iCapacity)
    {
        const int64_t need = static_cast<int64_t>(m_iCount) + GetGrowBy();
        if (need > INT_MAX || !Resize(static_cast<int>(need), m_iGrowStep, false))
            return BKReportAllocError("BKIntArray::Insert()", __FILE__, __LINE__);
    }
    CopyBlock(m_pData + index + 1, m_pData + index, m_iCount - index);
    m_pData[index] = value;
    ++m_iCount;
    return true;
}

bool BKIntArray::InsertSorted(int value)
{
    int pos = 0;
    BKFindSortedInt(m_pData, value, 0, m_iCount - 1, &pos);
    return Insert(pos, value);
}

bool BKIntArray::InsertSortedUnique(int value, bool* inserted, int* pos)
{
    if (inserted)
        *inserted = false;
    int at = 0;
    if (BKFindSortedInt(m_pData, value, 0, m_iCount - 1, &at) >= 0)
        return true;
    if (!Insert(at, value))
        return false;
    if (inserted)
        *inserted = true;
    if (pos)
        *pos = at;
    return true;
}

bool BKIntArray::AddUnique(int value, bool* added)
{
    if (added)
        *added = false;
    if (Find(value, 0, true) >= 0)
        return true;
    if (!Add(value))
        return false;
    if (added)
        *added = true;
    return true;
}

bool BKIntArray::AddUnique(const BKIntArray& other, bool* anyAdded)
{
    if (anyAdded)
        *anyAdded = false;
    for (int k = 0; k < other.m_iCount; ++k)
    {
        bool added = false;
        if (!AddUnique(other.m_pData[k], &added))
            return false;
        if (added && anyAdded)
            *anyAdded = true;
    }
    return true;
}

void BKIntArray::Remove(int index, int n)
{
    if (index < 0 || index >= m_iCount)
        return;
    if (n == -1)
        n = m_iCount - index;
    if (n <= 0)
        return;
    if (static_cast<int64_t>(index) + n >= m_iCount)
    {
        m_iCount = index;
        return;
    }
    CopyBlock(m_pData + index, m_pData + index + n, m_iCount - index - n);
    m_iCount -= n;
}

bool BKIntArray::RemoveValue(int value)
{
    int kept = 0;
    for (int k = 0; k < m_iCount; ++k)
        if (m_pData[k] != value)
            m_pData[kept++] = m_pData[k];
    const bool removed = kept < m_iCount;
    m_iCount = kept;
    return removed;
}

bool BKIntArray::RemoveValues(const BKIntArray& other)
{
    if (&other == this)
    {
        m_iCount = 0;
        return true;
    }
    for (int k = 0; k < other.m_iCount; ++k)
        RemoveValue(other.m_pData[k]);
    return true;
}

void BKIntArray::Reverse(int from, int to)
{
    if (to < 0)
        to = m_iCount - 1;
    if (from < 0)
        from = 0;
    while (from < to)
        std::swap(m_pData[from++], m_pData[to--]);
}

bool BKIntArray::RemoveDuplicates(bool isSorted)
{
    if (m_iCount < 1)
        return false;
    if (!isSorted)
        Sort(true);
    int kept = 1;
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k] != m_pData[k - 1])
            ++kept;
    if (kept == m_iCount)
        return true;
    BKIntArray unique;
    if (!unique.Alloc(m_iCount, -1, false))
        return BKReportAllocError("BKIntArray::RemoveDuplicates()", __FILE__, __LINE__);
    unique.m_pData[0] = m_pData[0];
    unique.m_iCount = 1;
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k] != m_pData[k - 1])
            unique.m_pData[unique.m_iCount++] = m_pData[k];
    // Take over the temporary's buffer (capacity = old count) instead of copying it.
    const int capacity = unique.m_iCapacity;
    Free();
    m_pData = unique.Detach();
    m_iCapacity = capacity;
    m_iCount = kept;
    m_iGrowStep = -1;
    return true;
}

bool BKIntArray::KeepCommon(const BKIntArray& other)
{
    if (other.m_iCount < 1)
    {
        Free();
        return true;
    }
    if (&other == this)
        return true;
    BKIntSortedLookup lookup(other);
    if (!lookup.Build())
        return false;
    int kept = 0;
    for (int k = 0; k < m_iCount; ++k)
        if (lookup.Find(m_pData[k]) >= 0)
            m_pData[kept++] = m_pData[k];
    m_iCount = kept;
    return true;
}

int BKIntArray::GetNextFreeValue(int value, bool isSorted) const
{
    if (!m_pData || m_iCount <= 0 || value == INT_MAX)
        return value;
    if (isSorted)
    {
        int i = BKFindSortedInt(m_pData, value, 0, m_iCount - 1, nullptr);
        if (i < 0)
            return value;
        int candidate = value + 1;
        while (i + 1 < m_iCount && m_pData[i + 1] <= candidate && m_pData[i + 1] != INT_MAX)
            candidate = m_pData[++i] + 1;
        return candidate;
    }
    int* order = GetSortIndex(true);
    if (!order)
        return value;
    int k = BKFindSortedIntIndexed(m_pData, order, value, 0, m_iCount - 1);
    int candidate = value;
    if (k >= 0)
    {
        candidate = value + 1;
        while (k + 1 < m_iCount && m_pData[order[k + 1]] <= candidate &&
               m_pData[order[k + 1]] != INT_MAX)
            candidate = m_pData[order[++k]] + 1;
    }
    delete[] order;
    return candidate;
}

// ---- BKIntIndexArray

BKIntIndexArray::BKIntIndexArray(const BKIntIndexArray& other) : BKIntArray(other) {}

BKIntIndexArray& BKIntIndexArray::operator=(const BKIntIndexArray& other)
{
    if (this != &other)
        BKIntArray::operator=(other);
    return *this;
}

void BKIntIndexArray::DropIndex()
{
    delete[] m_piOrder;
    m_piOrder = nullptr;
    m_iOrderCount = 0;
}

bool BKIntIndexArray::Alloc(int n, int growStep, bool setCount)
{
    DropIndex();
    return BKIntArray::Alloc(n, growStep, setCount);
}

bool BKIntIndexArray::Resize(int n, int growStep, bool setCount)
{
    DropIndex();
    return BKIntArray::Resize(n, growStep, setCount);
}

void BKIntIndexArray::Free()
{
    DropIndex();
    BKIntArray::Free();
}

bool BKIntIndexArray::BuildIndex()
{
    DropIndex();
    m_piOrder = GetSortIndex(true);
    if (!m_piOrder)
        return false;
    m_iOrderCount = m_iCount;
    return true;
}

int BKIntIndexArray::FindIndex(int value)
{
    if (!m_piOrder && !BuildIndex())
        return -1;
    // The order covers the elements as they were when it was built.
    const int k = BKFindSortedIntIndexed(m_pData, m_piOrder, value, 0, m_iOrderCount - 1);
    return k >= 0 ? m_piOrder[k] : -1;
}

// ---- BKIntSortedLookup

BKIntSortedLookup::~BKIntSortedLookup()
{
    delete[] m_piOrder;
}

bool BKIntSortedLookup::Build()
{
    delete[] m_piOrder;
    m_piOrder = nullptr;
    m_iCount = 0;
    const int capacity = m_pArray->GetCapacity();
    if (capacity < 1)
        return false;
    m_piOrder = new (std::nothrow) int[static_cast<size_t>(capacity)];
    if (!m_piOrder)
        return false;
    const int* data = m_pArray->GetData();
    m_iCount = m_pArray->GetCount();
    if (BKIsSortedInt(data, m_iCount))
        BKSetIdentityOrder(m_piOrder, m_iCount);
    else
        BKGetSortIndexInt(data, m_piOrder, m_iCount);
    return true;
}

int BKIntSortedLookup::Find(int value)
{
    if (!m_piOrder && !Build())
        return -1;
    const int k = BKFindSortedIntIndexed(m_pArray->GetData(), m_piOrder, value, 0, m_iCount - 1);
    return k >= 0 ? m_piOrder[k] : -1;
}

// ---- BKIntPairArray

bool BKIntPairArray::Add(const BKIntPair& pair)
{
    if (!m_aFirst.Add(pair.first))
        return false;
    if (!m_aSecond.Add(pair.second))
    {
        // Keep both halves of equal count.
        m_aFirst.SetCount(m_aFirst.GetCount() - 1);
        return false;
    }
    return true;
}

int BKIntPairArray::Find(const BKIntPair& pair, int start) const
{
    const int count = GetCount();
    if (start < 0)
        start = 0;
    for (int k = start; k < count; ++k)
        if (m_aFirst[k] == pair.first && m_aSecond[k] == pair.second)
            return k;
    return -1;
}

bool BKIntPairArray::AddUnique(const BKIntPair& pair, bool* added)
{
    if (Find(pair, 0) >= 0)
    {
        if (added)
            *added = false;
        return true;
    }
    if (added)
        *added = true;
    return Add(pair);
}

bool BKIntPairArray::AddUnique(const BKIntPairArray& other, bool* anyAdded)
{
    if (anyAdded)
        *anyAdded = false;
    const int count = other.GetCount();
    for (int k = 0; k < count; ++k)
    {
        bool added = false;
        if (!AddUnique(other.GetAt(k), &added))
            return false;
        if (added && anyAdded)
            *anyAdded = true;
    }
    return true;
}

void BKIntPairArray::RemoveNegative()
{
    const int count = GetCount();
    int kept = 0;
    for (int k = 0; k < count; ++k)
    {
        if (m_aFirst[k] < 0)
            continue;
        m_aFirst[kept] = m_aFirst[k];
        m_aSecond[kept] = m_aSecond[k];
        ++kept;
    }
    SetCount(kept);
}

bool BKIntPairArray::IsSorted() const
{
    const int count = GetCount();
    for (int k = 1; k < count; ++k)
    {
        if (m_aFirst[k] < m_aFirst[k - 1])
            return false;
        if (m_aFirst[k] == m_aFirst[k - 1] && m_aSecond[k] < m_aSecond[k - 1])
            return false;
    }
    return true;
}

void BKIntPairArray::Sort(bool checkFirst)
{
    const int count = GetCount();
    if (count < 2 || (checkFirst && IsSorted()))
        return;
    int* order = m_aFirst.GetSortIndex(true);
    if (!order)
        return;
    BKIntArray firsts;
    BKIntArray seconds;
    if (!firsts.Alloc(count, -1, true) || !seconds.Alloc(count, -1, true))
    {
        delete[] order;
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        firsts[k] = m_aFirst[order[k]];
        seconds[k] = m_aSecond[order[k]];
    }
    delete[] order;
    m_aFirst.Attach(firsts.Detach(), count);
    m_aSecond.Attach(seconds.Detach(), count);
    m_aFirst.SetGrowStep(-1);
    m_aSecond.SetGrowStep(-1);
    // Each run of equal firsts is put in order of second.
    int* s = m_aSecond.GetData();
    for (int run = 0; run < count;)
    {
        int end = run + 1;
        while (end < count && m_aFirst[end] == m_aFirst[run])
            ++end;
        if (end - run > 1)
            BKSortInt(s + run, end - run);
        run = end;
    }
}

void BKIntPairArray::Free()
{
    m_aFirst.Free();
    m_aSecond.Free();
}

// ---- BKFloatArray

BKFloatArray::BKFloatArray(const BKFloatArray& other) : BKPlainArray()
{
    RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
}

BKFloatArray& BKFloatArray::operator=(const BKFloatArray& other)
{
    if (this != &other)
        RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
    return *this;
}

bool BKFloatArray::AddGrow(const BKFloatArray& other)
{
    return RawAddGrow(m_pData, other.m_pData, other.m_iCount, "BKFloatArray::AddGrow()");
}

void BKFloatArray::AppendNoCheck(const BKFloatArray& other)
{
    if (other.m_iCount <= 0)
        return;
    CopyBlock(m_pData + m_iCount, other.m_pData, other.m_iCount);
    m_iCount += other.m_iCount;
}

void BKFloatArray::SetAll(float value)
{
    for (int k = 0; k < m_iCapacity; ++k)
        m_pData[k] = value;
}

bool BKFloatArray::Set(const float* values, int n, int index)
{
    return RawSet(m_pData, values, n, index, true);
}

bool BKFloatArray::Set(const BKFloatArray& other, int n, int dstIndex, int srcIndex)
{
    if (n == -1)
        n = other.m_iCount - srcIndex;
    if (n <= 0)
        return n == 0;
    return Set(other.m_pData + srcIndex, n, dstIndex);
}

int BKFloatArray::FindSorted(float value, bool exact, int from, int to, int* pos) const
{
    if (m_iCount < 1 || !m_pData)
    {
        if (pos)
            *pos = 0;
        return -1;
    }
    if (to == -1)
        to = m_iCount - 1;
    int at = 0;
    int found = BKFindSortedFloat(m_pData, value, from, to, &at);
    if (found < 0 && !exact)
    {
        const int lo = at - 1 < 0 ? 0 : at - 1;
        const int hi = at + 1 > m_iCount - 1 ? m_iCount - 1 : at + 1;
        for (int k = lo; k <= hi; ++k)
        {
            if (BKIsEqualRelative(m_pData[k], value))
            {
                found = at = k;
                break;
            }
        }
    }
    if (pos)
        *pos = at;
    return found;
}

bool BKFloatArray::IsSorted() const
{
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k - 1] > m_pData[k])
            return false;
    return true;
}

BKFloatRangeIndex BKFloatArray::GetRange() const
{
    BKFloatRangeIndex range;
    for (int k = 0; k < m_iCount; ++k)
        range.Expand(m_pData[k], k);
    return range;
}

float BKFloatArray::GetSum(int index, int n) const
{
    if (m_iCount <= 0)
        return 0.0f;
    if (index < 0)
        index = 0;
    const int64_t end = n < 0 ? m_iCount : static_cast<int64_t>(index) + n;
    float sum = 0.0f;
    for (int64_t k = index; k < end; ++k)
        if (!BKIsUndefinedFloat(m_pData[k]))
            sum += m_pData[k];
    return sum;
}

void BKFloatArray::Scale(float factor)
{
    if (factor == 1.0f)
        return;
    for (int k = 0; k < m_iCount; ++k)
        if (!BKIsUndefinedFloat(m_pData[k]))
            m_pData[k] *= factor;
}

bool BKFloatArray::SetInterpolated(const BKFloatArray& a, const BKFloatArray& b, float t)
{
    const int count = a.m_iCount;
    if (count <= 0)
    {
        Free();
        return true;
    }
    if (b.m_iCount < count)
        return false;
    if (!Resize(count, -1, true))
        return false;
    for (int k = 0; k < count; ++k)
    {
        const float va = a.m_pData[k];
        const float vb = b.m_pData[k];
        m_pData[k] =
            BKIsUndefinedFloat(va) || BKIsUndefinedFloat(vb) ? FLT_MAX : va + (vb - va) * t;
    }
    return true;
}

int* BKFloatArray::GetSortIndex(bool checkFirst) const
{
    if (m_iCapacity <= 0)
        return nullptr;
    int* order = new (std::nothrow) int[static_cast<size_t>(m_iCapacity)]();
    if (!order)
        return nullptr;
    if (checkFirst && IsSorted())
        BKSetIdentityOrder(order, m_iCount);
    else
        BKGetSortIndexFloat(m_pData, order, m_iCount);
    return order;
}

bool BKFloatArray::GetSortIndex(BKIntArray& out, bool checkFirst) const
{
    if (m_iCount <= 0)
    {
        out.Free();
        return true;
    }
    if (out.GetCapacity() < m_iCount && !out.Alloc(m_iCount, -1, true))
        return false;
    out.SetCount(m_iCount);
    if (checkFirst && IsSorted())
        out.SetSequence(m_iCount, 0);
    else
        BKGetSortIndexFloat(m_pData, out.GetData(), m_iCount);
    return true;
}

// ---- BKUshortArray

// ---- BKUbyteArray

BKUbyteArray::BKUbyteArray(const BKUbyteArray& other) : BKPlainArray()
{
    RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
}

BKUbyteArray& BKUbyteArray::operator=(const BKUbyteArray& other)
{
    if (this != &other)
        RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, other.m_iGrowStep);
    return *this;
}

bool BKUbyteArray::AddGrow(const BKUbyteArray& other)
{
    return RawAddGrow(m_pData, other.m_pData, other.m_iCount, "BKUbyteArray::AddGrow()");
}

void BKUbyteArray::AppendNoCheck(const BKUbyteArray& other)
{
    if (other.m_iCount <= 0)
        return;
    CopyBlock(m_pData + m_iCount, other.m_pData, other.m_iCount);
    m_iCount += other.m_iCount;
}

void BKUbyteArray::SetAll(uint8_t value)
{
    if (m_pData && m_iCapacity > 0)
        std::memset(m_pData, value, static_cast<size_t>(m_iCapacity));
}

bool BKUbyteArray::Set(const uint8_t* values, int n, int index)
{
    return RawSet(m_pData, values, n, index, false);
}

bool BKUbyteArray::IsEqual(const BKUbyteArray& other) const
{
    if (m_iCount != other.m_iCount)
        return false;
    return m_iCount <= 0 || std::memcmp(m_pData, other.m_pData, static_cast<size_t>(m_iCount)) == 0;
}

void BKUbyteArray::SetBits(uint8_t mask, int start, int n)
{
    if (m_iCount == 0 && n == -1)
        return;
    const int64_t end = n < 0 ? m_iCount : static_cast<int64_t>(start) + n;
    for (int64_t k = start < 0 ? 0 : start; k < end; ++k)
        m_pData[k] |= mask;
}

void BKUbyteArray::ClearBits(uint8_t mask, int start, int n)
{
    if (m_iCount == 0 && n == -1)
        return;
    const int64_t end = n < 0 ? m_iCount : static_cast<int64_t>(start) + n;
    const uint8_t keep = static_cast<uint8_t>(~mask);
    for (int64_t k = start < 0 ? 0 : start; k < end; ++k)
        m_pData[k] &= keep;
}

uint8_t BKUbyteArray::GetBitsOr(int start, int n) const
{
    if (m_iCount <= 0)
        return 0;
    const int64_t end = n < 0 ? m_iCount : static_cast<int64_t>(start) + n;
    uint8_t bits = 0;
    for (int64_t k = start < 0 ? 0 : start; k < end; ++k)
        bits |= m_pData[k];
    return bits;
}

// ---- BKStringArray

BKStringArray::BKStringArray(const BKStringArray& other) : BKArray()
{
    *this = other;
}

BKStringArray& BKStringArray::operator=(const BKStringArray& other)
{
    if (this == &other)
        return *this;
    if (other.m_iCapacity < 1 || !other.m_pData)
    {
        Free();
        return *this;
    }
    if (!Alloc(other.m_iCapacity, m_iGrowStep, true))
        return *this;
    for (int k = 0; k < other.m_iCapacity; ++k)
        m_pData[k] = other.m_pData[k];
    m_iCount = other.m_iCount;
    return *this;
}

bool BKStringArray::Alloc(int n, int growStep, bool setCount)
{
    if (n < 0)
        n = 0;
    bool ok = true;
    if (n != m_iCapacity)
    {
        const bool released = m_pData != nullptr;
        Free();
        if (n >= 1)
        {
            m_pData = new (std::nothrow) BKString[static_cast<size_t>(n)];
            ok = m_pData != nullptr;
        }
        else
            ok = !released;
    }
    m_iGrowStep = growStep;
    if (!ok)
    {
        m_iCount = 0;
        m_iCapacity = 0;
        return false;
    }
    m_iCapacity = n;
    m_iCount = setCount ? n : 0;
    return true;
}

bool BKStringArray::Resize(int n, int growStep, bool setCount)
{
    if (n < 0)
        n = m_iCount;
    if (n == m_iCapacity)
    {
        if (setCount)
            m_iCount = m_iCapacity;
        return true;
    }
    if (n == 0)
    {
        Free();
        return true;
    }
    BKString* strings = new (std::nothrow) BKString[static_cast<size_t>(n)];
    if (!strings)
        return false;
    const int keep = m_iCapacity < n ? m_iCapacity : n;
    for (int k = 0; k < keep; ++k)
        strings[k] = std::move(m_pData[k]);
    if (m_pData && !m_bNotOwner)
        delete[] m_pData;
    m_bNotOwner = false;
    m_pData = strings;
    m_iGrowStep = growStep;
    m_iCapacity = n;
    if (m_iCount > n)
        m_iCount = n;
    if (setCount)
        m_iCount = n;
    return true;
}

void BKStringArray::Free()
{
    if (m_pData && !m_bNotOwner)
        delete[] m_pData;
    m_pData = nullptr;
    m_bNotOwner = false;
    m_iCount = 0;
    m_iCapacity = 0;
}

bool BKStringArray::SetGrow(int index, const BKString& value)
{
    if (index < 0)
        return false;
    if (index >= m_iCapacity)
    {
        const int64_t need = static_cast<int64_t>(index) + GetGrowBy();
        BKString copy(value); // value may be one of the strings that Resize moves
        if (need > INT_MAX || !Resize(static_cast<int>(need), m_iGrowStep, false))
            return false;
        m_pData[index] = std::move(copy);
    }
    else
        m_pData[index] = value;
    if (index >= m_iCount)
        m_iCount = index + 1;
    return true;
}

BKString BKStringArray::Join(const BKString& separator) const
{
    BKString joined(u"");
    if (m_iCount <= 0)
        return joined;
    int64_t total = static_cast<int64_t>(m_iCount - 1) * separator.GetLength();
    for (int k = 0; k < m_iCount; ++k)
        total += m_pData[k].GetLength();
    if (total + 1 <= INT_MAX)
        joined.SetCapacity(static_cast<int>(total + 1));
    for (int k = 0; k < m_iCount; ++k)
    {
        if (k > 0)
            joined += separator;
        joined += m_pData[k];
    }
    return joined;
}

bool BKStringArray::IsSorted() const
{
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k - 1] > m_pData[k])
            return false;
    return true;
}

void BKStringArray::Sort(bool checkFirst)
{
    if (m_iCount < 1 || (checkFirst && IsSorted()))
        return;
    BKSortStrings(m_pData, m_iCount);
}

int BKStringArray::Find(const BKString& text, int start, bool caseSensitive) const
{
    if (!m_pData)
        return -1;
    for (int k = start < 0 ? 0 : start; k < m_iCount; ++k)
    {
        if (caseSensitive ? m_pData[k] == text : m_pData[k].CompareNoCase(text) == 0)
            return k;
    }
    return -1;
}

bool BKStringArray::AddTokens(const BKString& text, const BKString& separator, bool trim,
                              bool keepBlank)
{
    BKString source(text);
    bool more = false;
    BKString token = source.GetFirstToken(separator, &more);
    do
    {
        if (trim)
            token.Trim(false);
        if ((keepBlank || !token.IsBlank()) && !SetGrow(m_iCount, token))
            return false;
        token = source.GetNextToken(separator, &more);
    } while (!token.IsBlank() || more);
    return true;
}

bool BKStringArray::RemoveDuplicates(bool isSorted)
{
    if (m_iCount < 1)
        return false;
    if (!isSorted)
        Sort(true);
    int kept = 1;
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k] != m_pData[k - 1])
            ++kept;
    if (kept == m_iCount)
        return true;
    BKStringArray unique;
    if (!unique.Alloc(m_iCount, -1, false))
        return BKReportAllocError("BKStringArray::RemoveDuplicates()", __FILE__, __LINE__);
    BKString* out = unique.m_pData;
    out[0] = std::move(m_pData[0]);
    int n = 1;
    for (int k = 1; k < m_iCount; ++k)
        if (m_pData[k] != out[n - 1])
            out[n++] = std::move(m_pData[k]);
    // Take over the temporary's strings; the grow step stays this array's.
    const int capacity = unique.m_iCapacity;
    Free();
    m_pData = unique.m_pData;
    unique.m_pData = nullptr;
    unique.m_iCapacity = unique.m_iCount = 0;
    m_iCapacity = capacity;
    m_iCount = n;
    return true;
}

// ---- BKVectorArray

BKVectorArray::BKVectorArray(const BKVector& vector)
{
    SetGrow(0, vector);
}

BKVectorArray::BKVectorArray(const BKVectorArray& other) : BKPlainArray()
{
    RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, m_iGrowStep);
}

BKVectorArray& BKVectorArray::operator=(const BKVectorArray& other)
{
    if (this != &other)
        RawAssign(m_pData, other.m_pData, other.m_iCount, other.m_iCapacity, m_iGrowStep);
    return *this;
}

bool BKVectorArray::AddGrow(const BKVectorArray& other)
{
    return RawAddGrow(m_pData, other.m_pData, other.m_iCount, "BKVectorArray::AddGrow()");
}

bool BKVectorArray::AddGrow(const BKVector* values, int n)
{
    return RawAddGrow(m_pData, values, n, "BKVectorArray::AddGrow()");
}

void BKVectorArray::AppendNoCheck(const BKVectorArray& other)
{
    AppendNoCheck(other.m_pData, other.m_iCount);
}

void BKVectorArray::AppendNoCheck(const BKVector* values, int n)
{
    if (n <= 0)
        return;
    CopyBlock(m_pData + m_iCount, values, n);
    m_iCount += n;
}

void BKVectorArray::SetAll(const BKVector& value)
{
    const BKVector v = value;
    for (int k = 0; k < m_iCapacity; ++k)
        m_pData[k] = v;
}

bool BKVectorArray::Set(const BKVector* values, int n, int index)
{
    return RawSet(m_pData, values, n, index, true);
}

bool BKVectorArray::Set(const BKVectorArray& other, int n, int dstIndex, int srcIndex)
{
    if (n == -1)
        n = other.m_iCount - srcIndex;
    if (n <= 0)
        return n == 0;
    return Set(other.m_pData + srcIndex, n, dstIndex);
}

int BKVectorArray::Find(const BKVector& vector, bool exact, int start) const
{
    if (!m_pData)
        return -1;
    for (int k = start < 0 ? 0 : start; k < m_iCount; ++k)
        if (exact ? m_pData[k] == vector : m_pData[k].IsEqual(vector))
            return k;
    return -1;
}

int BKVectorArray::FindUndefined(int start) const
{
    if (!m_pData)
        return -1;
    for (int k = start < 0 ? 0 : start; k < m_iCount; ++k)
        if (BKIsUndefinedVector(m_pData[k]))
            return k;
    return -1;
}

void BKVectorArray::Remove(int index, int n)
{
    if (index < 0 || index >= m_iCount)
        return;
    if (n == -1)
        n = m_iCount - index;
    if (n <= 0)
        return;
    if (static_cast<int64_t>(index) + n >= m_iCount)
    {
        m_iCount = index;
        return;
    }
    CopyBlock(m_pData + index, m_pData + index + n, m_iCount - index - n);
    m_iCount -= n;
}

void BKVectorArray::Translate(float dx, float dy, float dz)
{
    const BKVector d(dx, dy, dz);
    for (int k = 0; k < m_iCount; ++k)
        if (!BKIsUndefinedVector(m_pData[k]))
            m_pData[k] += d;
}

void BKVectorArray::TransformPoints(const BKMatrix4& matrix, int start, int n)
{
    if (start < 0)
        start = 0;
    const int64_t end =
        n < 1 ? m_iCount : std::min<int64_t>(static_cast<int64_t>(start) + n, m_iCount);
    for (int64_t k = start; k < end; ++k)
        m_pData[k].TransformPoint(matrix);
}

void BKVectorArray::TransformVectors(const BKMatrix4& matrix, int start, int n)
{
    if (start < 0)
        start = 0;
    const int64_t end =
        n < 1 ? m_iCount : std::min<int64_t>(static_cast<int64_t>(start) + n, m_iCount);
    for (int64_t k = start; k < end; ++k)
        m_pData[k].TransformVector(matrix);
}

bool BKVectorArray::SetInterpolated(const BKVectorArray& a, const BKVectorArray& b, float t)
{
    const int count = a.m_iCount;
    if (count <= 0)
    {
        Free();
        return true;
    }
    if (b.m_iCount < count)
        return false;
    if (!Resize(count, -1, true))
        return false;
    for (int k = 0; k < count; ++k)
    {
        const BKVector va = a.m_pData[k];
        const BKVector vb = b.m_pData[k];
        if (BKIsUndefinedVector(va) || BKIsUndefinedVector(vb))
            m_pData[k].SetUndefined();
        else
            m_pData[k] = va + (vb - va) * t;
    }
    return true;
}

// ---- BKMatrix4Array
