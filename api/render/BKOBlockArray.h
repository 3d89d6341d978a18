// BKBlockArray: a sparse array over a large index range. Elements live in fixed-size blocks
// that are allocated when one of their elements is first written; reading an element of a
// missing block gives the default value and never allocates.
#pragma once

#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <climits>
#include <cstdint>
#include <new>

template <class T> class BKBlockArray
{
public:
    explicit BKBlockArray(const T& defaultValue) : m_iBlockSize(256), m_default(defaultValue) {}
    ~BKBlockArray() { RemoveAll(); }
    BKBlockArray(const BKBlockArray&) = delete;
    BKBlockArray& operator=(const BKBlockArray&) = delete;

    // Only while the block list is empty (no entry, not even a null one) and n > 0.
    bool SetBlockSize(int n)
    {
        if (m_blocks.GetCount() != 0 || n <= 0)
            return false;
        m_iBlockSize = n;
        return true;
    }
    int GetBlockSize() const { return m_iBlockSize; }
    const T& GetDefaultValue() const { return m_default; }

    // Block-list entries times the block size, null entries included; at most INT_MAX.
    int GetCapacity() const
    {
        const int64_t capacity = Capacity();
        return capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
    }

    // Element i, or the default value for a missing block or a negative index.
    const T* GetAt(int i) const
    {
        if (i < 0)
            return &m_default;
        const int k = i / m_iBlockSize;
        if (k >= m_blocks.GetCount() || !m_blocks[k])
            return &m_default;
        return &(*m_blocks[k])[i % m_iBlockSize];
    }

    // Stores the value and returns element i; null for a negative index or when the block
    // list or the block cannot be allocated (reported), the element then left unstored.
    T* SetAt(int i, const T& value)
    {
        if (i < 0)
            return nullptr;
        if (i >= Capacity() && !Grow(static_cast<int64_t>(i) + 1))
            return nullptr;
        Block*& block = m_blocks[i / m_iBlockSize];
        if (!block)
        {
            Block* created = new (std::nothrow) Block;
            if (!created)
            {
                BKReportAllocError("BKBlockArray::SetAt()", __FILE__, __LINE__);
                return nullptr;
            }
            if (!created->SetSize(m_iBlockSize))
            {
                delete created;
                return nullptr;
            }
            block = created;
        }
        T& element = (*block)[i % m_iBlockSize];
        element = value;
        return &element;
    }

    // Element i for writing, its block allocated first (its elements default-constructed).
    T* GetForWrite(int i)
    {
        if (i < 0)
            return nullptr;
        if (i < Capacity())
        {
            Block* block = m_blocks[i / m_iBlockSize];
            if (block)
                return &(*block)[i % m_iBlockSize];
        }
        return SetAt(i, m_default);
    }

    // Grows with null entries or cuts the list to ceil(n / block size) entries; elements at
    // n and beyond in the last kept block read as the default afterwards. n = 0 empties the
    // array and gives false, as does a negative n (nothing changed).
    bool SetCapacity(int n)
    {
        if (n < 0)
            return false;
        const int64_t capacity = Capacity();
        if (n == capacity)
            return true;
        if (n == 0)
        {
            RemoveAll();
            return false;
        }
        if (n > capacity)
            return Grow(n);
        const int keep =
            static_cast<int>((static_cast<int64_t>(n) + m_iBlockSize - 1) / m_iBlockSize);
        for (int k = m_blocks.GetCount() - 1; k >= keep; --k)
        {
            delete m_blocks[k];
            m_blocks[k] = nullptr;
        }
        if (!m_blocks.SetSize(keep))
            return false;
        if (Block* last = m_blocks[keep - 1])
        {
            const int64_t first = static_cast<int64_t>(keep - 1) * m_iBlockSize;
            for (int64_t j = n - first; j < m_iBlockSize; ++j)
                (*last)[static_cast<int>(j)] = m_default;
        }
        return true;
    }

    void RemoveAll()
    {
        for (int k = 0; k < m_blocks.GetCount(); ++k)
        {
            delete m_blocks[k];
            m_blocks[k] = nullptr;
        }
        m_blocks.SetSize(0);
    }

private:
    using Block = BKOArray<T>;

    int64_t Capacity() const { return static_cast<int64_t>(m_blocks.GetCount()) * m_iBlockSize; }

    // Appends null entries until the capacity reaches n.
    bool Grow(int64_t n)
    {
        const int64_t entries = (n + m_iBlockSize - 1) / m_iBlockSize;
        return m_blocks.SetSize(static_cast<int>(entries));
    }

    BKOArray<Block*> m_blocks;
    int32_t m_iBlockSize;
    T m_default;
};
