// Growable typed arrays: the storage contract BKArray and the arrays of ints, int pairs,
// floats, unsigned shorts, bytes, strings, vectors and 4x4 matrices.
//
// Contract: count <= capacity; elements between count and capacity exist and keep what was
// last written there. A growing append reallocates to need + GetGrowBy(); a stored grow step
// of -1 means automatic (capacity / 8 clamped into 4..1024). Reallocation always goes through
// the virtual Resize. Reads and writes at an index are not checked (0 <= index < capacity).
// Failures return false; the arrays carry no error holder. Numeric, vector and matrix
// buffers are raw malloc blocks (elements are not constructed); string buffers are arrays
// of string objects.
#pragma once

#include <climits>
#include <cstdint>
#include <utility>

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKArray
{
public:
    BKArray() = default;
    virtual ~BKArray() = default;

    // n != capacity: the old contents are released and exactly n elements allocated (none
    // for n < 1); n == capacity keeps buffer and contents. count = setCount ? n : 0. False,
    // with an empty array, when allocation fails or when n < 1 had to release a buffer.
    virtual bool Alloc(int n, int growStep = -1, bool setCount = false) = 0;
    // Keeps the first min(capacity, n) elements; n < 0 means the count, 0 frees. On
    // allocation failure the array stays as it was.
    virtual bool Resize(int n, int growStep = -1, bool setCount = false) = 0;
    virtual void Free() = 0;

    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_iCapacity; }
    bool IsEmpty() const { return m_iCount <= 0; }
    // The caller keeps n within 0..capacity.
    void SetCount(int n) { m_iCount = n; }
    int GetGrowStep() const { return m_iGrowStep; }
    void SetGrowStep(int step) { m_iGrowStep = step; }
    bool IsOwner() const { return !m_bNotOwner; }

    // Room for n more entries behind the count; a capacity that has to grow is at least
    // doubled, so that appends after it cost amortised constant time. False when the size
    // would pass INT_MAX or memory runs out.
    bool ReserveMore(int n)
    {
        if (n <= m_iCapacity - m_iCount)
            return true;
        const int64_t need = static_cast<int64_t>(m_iCount) + n;
        const int64_t doubled = 2 * static_cast<int64_t>(m_iCapacity);
        const int64_t size = need > doubled ? need : (doubled < INT_MAX ? doubled : INT_MAX);
        return n >= 0 && need <= INT_MAX && Resize(static_cast<int>(size), m_iGrowStep);
    }

    // The effective grow step.
    int GetGrowBy() const
    {
        if (m_iGrowStep >= 0)
            return m_iGrowStep;
        const int step = m_iCapacity / 8;
        return step < 4 ? 4 : (step > 1024 ? 1024 : step);
    }

protected:
    BKArray(const BKArray&) = default;
    BKArray& operator=(const BKArray&) = default;

    // Storage of raw element blocks (no element is constructed; copies are block moves);
    // instantiated in BKOArray.cpp for the arrays declared here.
    template <class T> bool RawAlloc(T*& data, int n, int growStep, bool setCount);
    template <class T> bool RawResize(T*& data, int n, int growStep, bool setCount);
    template <class T> void RawFree(T*& data);
    // Assignment rule: source capacity < 1 frees, else the whole capacity is copied.
    template <class T>
    bool RawAssign(T*& data, const T* source, int count, int capacity, int growStep);
    template <class T> bool RawSetGrow(T*& data, int index, const T& value);
    template <class T> bool RawAddGrow(T*& data, const T* values, int n, const char* function);
    template <class T> bool RawSet(T*& data, const T* values, int n, int index, bool fastPath);

    int32_t m_iCount = 0;
    int32_t m_iCapacity = 0;
    int32_t m_iGrowStep = -1;
    bool m_bNotOwner = false;
};

class BKIntArray : public BKArray
{
public:
    BKIntArray() = default;
    // Holds v0 and each further value that is not INT_MAX; the grow step is 9.
    explicit BKIntArray(int v0, int v1 = INT_MAX, int v2 = INT_MAX, int v3 = INT_MAX,
                        int v4 = INT_MAX, int v5 = INT_MAX, int v6 = INT_MAX, int v7 = INT_MAX);
    BKIntArray(const BKIntArray& other);
    BKIntArray& operator=(const BKIntArray& other);
    ~BKIntArray() override { BKIntArray::Free(); }

    bool Alloc(int n, int growStep = -1, bool setCount = false) override;
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;

    int* GetData() { return m_pData; }
    const int* GetData() const { return m_pData; }
    int& operator[](int index) { return m_pData[index]; }
    int operator[](int index) const { return m_pData[index]; }
    int GetAt(int index) const { return m_pData[index]; }
    void SetAt(int index, int value) { m_pData[index] = value; }

    bool SetGrow(int index, int value)
    {
        if (index < m_iCapacity)
        {
            m_pData[index] = value;
            if (index >= m_iCount)
                m_iCount = index + 1;
            return true;
        }
        return SetGrowSlow(index, value);
    }
    bool Add(int value) { return SetGrow(m_iCount, value); }
    bool AddGrow(const BKIntArray& other);
    void AppendNoCheck(const BKIntArray& other);
    void AppendNoCheck(const int* values, int n);
    void SetAll(int value);
    bool Set(const int* values, int n, int index);
    // n = -1: from srcIndex to the other's count.
    bool Set(const BKIntArray& other, int n, int dstIndex, int srcIndex);
    bool IsEqual(const BKIntArray& other) const;
    bool SetSequence(int n, int start);
    // Takes over a buffer of n ints made with malloc (or BKMalloc), as the array's own
    // buffers are.
    void Attach(int* buffer, int n);
    // Hands the buffer (release with free) back and empties the array.
    int* Detach();

    // start = -1 means the last element; forward scans up to the count, backward down to 0.
    int Find(int value, int start = 0, bool forward = true) const;
    // Binary search between from and to (-1 = last); pos receives the match or the
    // insertion position.
    int FindSorted(int value, int from = 0, int to = -1, int* pos = nullptr) const;
    bool IsSorted() const;
    void Sort(bool checkFirst);
    // New int array (release with delete[]) of count entries: the indices in ascending order
    // of value. Null for an empty array or on allocation failure.
    int* GetSortIndex(bool checkFirst) const;

    // index must lie in 0..count.
    bool Insert(int index, int value);
    // An equal value goes before the match.
    bool InsertSorted(int value);
    bool InsertSortedUnique(int value, bool* inserted, int* pos = nullptr);
    bool AddUnique(int value, bool* added = nullptr);
    bool AddUnique(const BKIntArray& other, bool* anyAdded = nullptr);
    // n = -1: to the end.
    void Remove(int index, int n = 1);
    bool RemoveValue(int value);
    bool RemoveValues(const BKIntArray& other);
    // to < 0 means the last element.
    void Reverse(int from = 0, int to = -1);
    // Leaves the values ascending and free of repeats; false for an empty array.
    bool RemoveDuplicates(bool isSorted);
    // Keeps, in order, the values that the other array also holds.
    bool KeepCommon(const BKIntArray& other);
    // The smallest value above the run of consecutive present values starting at value;
    // value itself when it is absent.
    int GetNextFreeValue(int value, bool isSorted) const;

protected:
    bool SetGrowSlow(int index, int value);

    int32_t* m_pData = nullptr;
};

// An int array with an ascending lookup order built on first use. Writes that do not
// reallocate keep the order; call BuildIndex after changing values.
class BKIntIndexArray : public BKIntArray
{
public:
    BKIntIndexArray() = default;
    BKIntIndexArray(const BKIntIndexArray& other);
    BKIntIndexArray& operator=(const BKIntIndexArray& other);
    ~BKIntIndexArray() override { BKIntIndexArray::Free(); }

    bool Alloc(int n, int growStep = -1, bool setCount = false) override;
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;

    bool BuildIndex();
    // Element index of the value, -1 when absent or when no order could be built.
    int FindIndex(int value);

private:
    void DropIndex();

    int32_t* m_piOrder = nullptr;
    // Elements the order covers.
    int32_t m_iOrderCount = 0;
};

// Repeated lookups in an int array the caller owns; reflects the array as it was at Build.
class BKIntSortedLookup
{
public:
    explicit BKIntSortedLookup(const BKIntArray& array) : m_pArray(&array) {}
    BKIntSortedLookup(const BKIntSortedLookup&) = delete;
    BKIntSortedLookup& operator=(const BKIntSortedLookup&) = delete;
    ~BKIntSortedLookup();

    bool Build();
    // Element index of a match, -1 when absent or when the order cannot be built.
    int Find(int value);

private:
    const BKIntArray* m_pArray;
    int32_t* m_piOrder = nullptr;
    // The array's count at Build.
    int32_t m_iCount = 0;
};

// Pairs kept as two int arrays of equal count.
class BKIntPairArray
{
public:
    BKIntPairArray() = default;

    int GetCount() const { return m_aFirst.GetCount(); }
    // n must not exceed the capacities.
    void SetCount(int n)
    {
        m_aFirst.SetCount(n);
        m_aSecond.SetCount(n);
    }
    BKIntPair GetAt(int index) const { return BKIntPair(m_aFirst[index], m_aSecond[index]); }
    void SetAt(int index, const BKIntPair& pair)
    {
        m_aFirst[index] = pair.first;
        m_aSecond[index] = pair.second;
    }
    bool Add(const BKIntPair& pair);
    // First index >= start holding the pair, -1 when none.
    int Find(const BKIntPair& pair, int start = 0) const;
    bool AddUnique(const BKIntPair& pair, bool* added = nullptr);
    bool AddUnique(const BKIntPairArray& other, bool* anyAdded = nullptr);
    void RemoveNegative();
    bool IsSorted() const;
    // By first, then by second.
    void Sort(bool checkFirst);
    void Free();

    BKIntArray m_aFirst;
    BKIntArray m_aSecond;
};

// Values above 2.99e38 are undefined; FLT_MAX is written for undefined.
// Common storage of the arrays of plain elements (floats, shorts, bytes, vectors,
// matrices): the buffer, its element access and the growing set.
template <class T> class BKPlainArray : public BKArray
{
public:
    BKPlainArray() = default;
    BKPlainArray(const BKPlainArray&) = delete;
    BKPlainArray& operator=(const BKPlainArray&) = delete;
    ~BKPlainArray() override { BKPlainArray::Free(); }

    bool Alloc(int n, int growStep = -1, bool setCount = false) override;
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;

    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }
    T& operator[](int index) { return m_pData[index]; }
    const T& operator[](int index) const { return m_pData[index]; }
    const T& GetAt(int index) const { return m_pData[index]; }
    void SetAt(int index, const T& value) { m_pData[index] = value; }

    bool SetGrow(int index, const T& value)
    {
        if (index >= 0 && index < m_iCapacity)
        {
            m_pData[index] = value;
            if (index >= m_iCount)
                m_iCount = index + 1;
            return true;
        }
        return SetGrowSlow(index, value);
    }
    // Takes over a buffer of n elements made with malloc, as the array's own (count and
    // capacity n).
    void Attach(T* buffer, int n)
    {
        Free();
        m_pData = buffer;
        m_iCount = buffer && n > 0 ? n : 0;
        m_iCapacity = m_iCount;
    }
    // Hands the buffer (release with free; null when the array does not own one) back and
    // empties the array.
    T* Detach()
    {
        T* buffer = m_bNotOwner ? nullptr : m_pData;
        m_pData = nullptr;
        m_iCount = 0;
        m_iCapacity = 0;
        m_bNotOwner = false;
        return buffer;
    }
    // Exchanges buffers, counts, capacities, grow steps and ownership with the other array.
    void Swap(BKPlainArray& other)
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_iCount, other.m_iCount);
        std::swap(m_iCapacity, other.m_iCapacity);
        std::swap(m_iGrowStep, other.m_iGrowStep);
        std::swap(m_bNotOwner, other.m_bNotOwner);
    }

protected:
    bool SetGrowSlow(int index, const T& value);

    T* m_pData = nullptr;
};

class BKFloatArray : public BKPlainArray<float>
{
public:
    BKFloatArray() = default;
    BKFloatArray(const BKFloatArray& other);
    // Takes the source's grow step.
    BKFloatArray& operator=(const BKFloatArray& other);

    bool AddGrow(const BKFloatArray& other);
    void AppendNoCheck(const BKFloatArray& other);
    void SetAll(float value);
    bool Set(const float* values, int n, int index);
    bool Set(const BKFloatArray& other, int n, int dstIndex, int srcIndex);

    // to = -1 means the last element. Without exact, the neighbours of the insertion
    // position are also tried with relative equality.
    int FindSorted(float value, bool exact, int from = 0, int to = -1, int* pos = nullptr) const;
    bool IsSorted() const;
    BKFloatRangeIndex GetRange() const;
    // Sum of the defined values of index..index+n-1; n < 0 means to the end.
    float GetSum(int index = 0, int n = -1) const;
    void Scale(float factor);
    // a + (b - a) * t per element (undefined where either is); b holds at least a's count.
    bool SetInterpolated(const BKFloatArray& a, const BKFloatArray& b, float t);
    // New int array (release with delete[]) of capacity entries whose first count entries
    // order the elements ascending; null for capacity 0 or on allocation failure.
    int* GetSortIndex(bool checkFirst) const;
    bool GetSortIndex(BKIntArray& out, bool checkFirst) const;
};

class BKUshortArray : public BKPlainArray<uint16_t>
{
};

// Bytes, also used as arrays of bit masks.
class BKUbyteArray : public BKPlainArray<uint8_t>
{
public:
    BKUbyteArray() = default;
    BKUbyteArray(const BKUbyteArray& other);
    // Takes the source's grow step.
    BKUbyteArray& operator=(const BKUbyteArray& other);

    bool Add(uint8_t value)
    {
        if (m_iCount < m_iCapacity)
        {
            m_pData[m_iCount++] = value;
            return true;
        }
        return SetGrow(m_iCount, value);
    }
    bool AddGrow(const BKUbyteArray& other);
    void AppendNoCheck(const BKUbyteArray& other);
    void SetAll(uint8_t value);
    bool Set(const uint8_t* values, int n, int index);
    bool IsEqual(const BKUbyteArray& other) const;

    // n < 0 means from start to the count.
    void SetBits(uint8_t mask, int start = 0, int n = -1);
    void ClearBits(uint8_t mask, int start = 0, int n = -1);
    uint8_t GetBitsOr(int start = 0, int n = -1) const;
};

// The buffer is an array of string objects: they are constructed and destroyed with it.
class BKStringArray : public BKArray
{
public:
    BKStringArray() = default;
    BKStringArray(const BKStringArray& other);
    // Keeps this array's grow step.
    BKStringArray& operator=(const BKStringArray& other);
    ~BKStringArray() override { BKStringArray::Free(); }

    bool Alloc(int n, int growStep = -1, bool setCount = false) override;
    // Stores the grow step only when it reallocates.
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;

    BKString* GetData() { return m_pData; }
    const BKString* GetData() const { return m_pData; }
    BKString& operator[](int index) { return m_pData[index]; }
    const BKString& operator[](int index) const { return m_pData[index]; }
    const BKString& GetAt(int index) const { return m_pData[index]; }
    void SetAt(int index, const BKString& value) { m_pData[index] = value; }

    bool SetGrow(int index, const BKString& value);

    BKString Join(const BKString& separator) const;
    bool IsSorted() const;
    void Sort(bool checkFirst);
    int Find(const BKString& text, int start = 0, bool caseSensitive = true) const;
    // Appends the parts of text between separators. Inner empty parts are appended only with
    // keepBlank; a blank part at the very end never is.
    bool AddTokens(const BKString& text, const BKString& separator, bool trim, bool keepBlank);
    bool RemoveDuplicates(bool isSorted);

private:
    BKString* m_pData = nullptr;
};

// A vector with a component above 2.99e38 is undefined.
class BKVectorArray : public BKPlainArray<BKVector>
{
public:
    BKVectorArray() = default;
    // Holds the one vector.
    explicit BKVectorArray(const BKVector& vector);
    BKVectorArray(const BKVectorArray& other);
    // Keeps this array's grow step.
    BKVectorArray& operator=(const BKVectorArray& other);

    using BKPlainArray<BKVector>::SetAt;
    // No growth and no count change.
    void SetAt(int index, float x, float y, float z) { m_pData[index].Set(x, y, z); }

    bool AddGrow(const BKVectorArray& other);
    bool AddGrow(const BKVector* values, int n);
    void AppendNoCheck(const BKVectorArray& other);
    void AppendNoCheck(const BKVector* values, int n);
    void SetAll(const BKVector& value);
    bool Set(const BKVector* values, int n, int index);
    bool Set(const BKVectorArray& other, int n, int dstIndex, int srcIndex);

    // exact: all three components equal; otherwise BKVector::IsEqual.
    int Find(const BKVector& vector, bool exact, int start = 0) const;
    int FindUndefined(int start = 0) const;
    // n = -1: to the end.
    void Remove(int index, int n = 1);
    // Moves the defined vectors of the count.
    void Translate(float dx, float dy, float dz);
    // n < 1 means to the last element.
    void TransformPoints(const BKMatrix4& matrix, int start = 0, int n = -1);
    void TransformVectors(const BKMatrix4& matrix, int start = 0, int n = -1);
    // a + (b - a) * t per component (undefined where either is); b holds at least a's count.
    bool SetInterpolated(const BKVectorArray& a, const BKVectorArray& b, float t);
};

class BKMatrix4Array : public BKPlainArray<BKMatrix4>
{
};
