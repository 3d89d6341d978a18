// The template family for lists of library objects: BKOArray, a growable array of values
// (mostly object pointers); BKAEX, BKAIP and BKAINP, owning pointer arrays that delete or
// release their elements and look them up by id and by name; and the element policies
// that are their template arguments.
//
// Element requirements by policy:
//   BKARC  the element derives from BKRefCountClass; adding takes a reference, removing
//          releases it.
//   BKANRC the element has a virtual destructor; removing deletes it.
//   BKAP   the element has SetParent (parent pointer); adding hands it the array's parent.
//   BKANP  nothing (with the placeholder parent type BKADP).
//   BKAIP  the element has int GetID () const.
//   BKAINP the element has GetName () const giving a BKString.
// Null elements are legal everywhere: lookups skip them and the policies ignore them.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

// Growable array of TYPE. Elements live in slots 0..count-1; slots up to the capacity are
// raw storage. Trivially copyable elements are moved bytewise; other value elements are
// constructed, moved and destroyed in place, so they may not depend on their address
// across a reallocation. Pointer elements are never deleted by the array.
template <class TYPE, class ARG_TYPE = const TYPE&> class BKOArray
{
public:
    BKOArray() = default;
    ~BKOArray() { FreeBuffer(); }
    BKOArray(const BKOArray&) = delete;
    BKOArray& operator=(const BKOArray&) = delete;

    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_iCapacity; }
    int GetGrowStep() const { return m_iGrowStep; }
    TYPE* GetData() { return m_pData; }
    const TYPE* GetData() const { return m_pData; }
    // No bounds check.
    TYPE& operator[](int index) { return m_pData[index]; }
    const TYPE& operator[](int index) const { return m_pData[index]; }

    // growStep -1 keeps the stored step; 0 means automatic (count / 8 clamped to 4..1024).
    bool SetSize(int n, int growStep = -1);
    // Grows to index + 1 first when index is at or beyond the count.
    bool SetAtGrow(int index, ARG_TYPE element);
    // Stores the element into n slots at index, moving the elements from index up.
    bool InsertAt(int index, ARG_TYPE element, int n = 1);
    // Moves the tail down over n elements at index; removed pointers are not deleted. The
    // range is clipped to the elements that exist.
    void RemoveAt(int index, int n = 1);

private:
    static constexpr bool kBytewise = std::is_trivially_copyable_v<TYPE>;

    static TYPE* Allocate(int64_t n)
    {
        if (n > static_cast<int64_t>(SIZE_MAX / sizeof(TYPE)))
            return nullptr;
        return static_cast<TYPE*>(::operator new(static_cast<size_t>(n) * sizeof(TYPE),
                                                 std::align_val_t(alignof(TYPE)), std::nothrow));
    }
    static void Deallocate(TYPE* p)
    {
        ::operator delete(p, std::align_val_t(alignof(TYPE)), std::nothrow);
    }
    // Zero-filled, and default-constructed for elements with a constructor of their own.
    static void Construct(TYPE* p, int n)
    {
        if (n <= 0)
            return;
        std::memset(static_cast<void*>(p), 0, static_cast<size_t>(n) * sizeof(TYPE));
        if constexpr (!std::is_trivially_default_constructible_v<TYPE>)
        {
            for (int i = 0; i < n; ++i)
                ::new (static_cast<void*>(p + i)) TYPE();
        }
    }
    static void Destroy(TYPE* p, int n)
    {
        if constexpr (!std::is_trivially_destructible_v<TYPE>)
        {
            for (int i = 0; i < n; ++i)
                p[i].~TYPE();
        }
    }
    // Moves n live elements into raw storage; the sources end as raw storage.
    static void Relocate(TYPE* dst, TYPE* src, int n)
    {
        if (n <= 0)
            return;
        if constexpr (kBytewise)
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src),
                        static_cast<size_t>(n) * sizeof(TYPE));
        else
        {
            for (int i = 0; i < n; ++i)
            {
                ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
                src[i].~TYPE();
            }
        }
    }
    void FreeBuffer()
    {
        if (!m_pData)
            return;
        Destroy(m_pData, m_iCount);
        Deallocate(m_pData);
        m_pData = nullptr;
    }

    TYPE* m_pData = nullptr;
    int32_t m_iCount = 0;
    int32_t m_iCapacity = 0;
    int32_t m_iGrowStep = 0;
};

template <class TYPE, class ARG_TYPE> bool BKOArray<TYPE, ARG_TYPE>::SetSize(int n, int growStep)
{
    if (growStep != -1)
        m_iGrowStep = growStep;
    if (n < 0)
        return false;
    if (n == 0)
    {
        FreeBuffer();
        m_iCount = m_iCapacity = 0;
        return true;
    }
    if (!m_pData)
    {
        TYPE* data = Allocate(n);
        if (!data)
            return BKReportAllocError("BKOArray::SetSize()", __FILE__, __LINE__);
        Construct(data, n);
        m_pData = data;
        m_iCount = m_iCapacity = n;
        return true;
    }
    if (n > m_iCapacity)
    {
        int64_t step = m_iGrowStep;
        if (step == 0)
            step = m_iCount / 8 < 4 ? 4 : (m_iCount / 8 > 1024 ? 1024 : m_iCount / 8);
        int64_t capacity = static_cast<int64_t>(m_iCapacity) + step;
        if (capacity < n)
            capacity = n;
        if (capacity > INT32_MAX)
            capacity = INT32_MAX;
        TYPE* data = Allocate(capacity);
        if (!data)
            return BKReportAllocError("BKOArray::SetSize()", __FILE__, __LINE__);
        Relocate(data, m_pData, m_iCount);
        Construct(data + m_iCount, n - m_iCount);
        Deallocate(m_pData);
        m_pData = data;
        m_iCount = n;
        m_iCapacity = static_cast<int32_t>(capacity);
        return true;
    }
    if (n > m_iCount)
        Construct(m_pData + m_iCount, n - m_iCount);
    else
        Destroy(m_pData + n, m_iCount - n);
    m_iCount = n;
    return true;
}

template <class TYPE, class ARG_TYPE>
bool BKOArray<TYPE, ARG_TYPE>::SetAtGrow(int index, ARG_TYPE element)
{
    if (index < 0 || index == INT32_MAX)
        return false;
    if (index >= m_iCount)
    {
        // The element may live in this array's buffer, which growing releases.
        TYPE value(element);
        if (!SetSize(index + 1))
            return false;
        m_pData[index] = std::move(value);
        return true;
    }
    m_pData[index] = element;
    return true;
}

template <class TYPE, class ARG_TYPE>
bool BKOArray<TYPE, ARG_TYPE>::InsertAt(int index, ARG_TYPE element, int n)
{
    if (index < 0 || n <= 0 ||
        static_cast<int64_t>(index > m_iCount ? index : m_iCount) + n > INT32_MAX)
        return false;
    TYPE value(element);
    if (index < m_iCount)
    {
        const int oldCount = m_iCount;
        if (!SetSize(oldCount + n))
            return false;
        if constexpr (kBytewise)
        {
            std::memmove(static_cast<void*>(m_pData + index + n),
                         static_cast<const void*>(m_pData + index),
                         static_cast<size_t>(oldCount - index) * sizeof(TYPE));
        }
        else
        {
            for (int i = oldCount - 1; i >= index; --i)
                m_pData[i + n] = std::move(m_pData[i]);
        }
    }
    else if (!SetSize(index + n))
        return false;
    for (int i = 0; i < n; ++i)
        m_pData[index + i] = value;
    return true;
}

template <class TYPE, class ARG_TYPE> void BKOArray<TYPE, ARG_TYPE>::RemoveAt(int index, int n)
{
    if (index < 0 || index >= m_iCount || n <= 0)
        return;
    if (n > m_iCount - index)
        n = m_iCount - index;
    const int tail = m_iCount - (index + n);
    if (tail > 0)
    {
        if constexpr (kBytewise)
            std::memmove(static_cast<void*>(m_pData + index),
                         static_cast<const void*>(m_pData + index + n),
                         static_cast<size_t>(tail) * sizeof(TYPE));
        else
        {
            for (int i = 0; i < tail; ++i)
                m_pData[index + i] = std::move(m_pData[index + n + i]);
        }
    }
    Destroy(m_pData + m_iCount - n, n);
    m_iCount -= n;
}

// Keep-alive policies: what adding and removing do to an element.
struct BKARC
{
    static void OnAdd(BKRefCountClass* element) { BKRefCountClass::AddRef(element); }
    static void OnRemove(BKRefCountClass* element) { BKRefCountClass::Release(element); }
};

struct BKANRC
{
    template <class T> static void OnAdd(T*) {}
    template <class T> static void OnRemove(T* element) { delete element; }
};

// Placeholder parent type of arrays whose elements learn no parent.
struct BKADP
{
};

// Parent policies: whether an added element learns the array's parent.
struct BKAP
{
    template <class T, class PARENT> static void OnAdd(T* element, PARENT* parent)
    {
        if (element)
            element->SetParent(parent);
    }
};

struct BKANP
{
    template <class T, class PARENT> static void OnAdd(T*, PARENT*) {}
};

// Owning array of T pointers.
template <class T, class KEEP, class PARENT, class PARENT_POLICY> class BKAEX
{
public:
    BKAEX() = default;
    explicit BKAEX(PARENT* parent) : m_pParent(parent) {}
    virtual ~BKAEX() { DeleteItemsFrom(0, -1); }
    BKAEX(const BKAEX&) = delete;
    BKAEX& operator=(const BKAEX&) = delete;

    void SetParent(PARENT* parent) { m_pParent = parent; }
    PARENT* GetParent() const { return m_pParent; }

    int GetCount() const { return m_apItems.GetCount(); }
    // No bounds check.
    T* Get(int index) const { return m_apItems[index]; }

    // Appends the element and applies the policies. False when the array cannot grow:
    // then nothing is stored and the caller keeps the element.
    bool Add(T* element)
    {
        if (!m_apItems.SetAtGrow(m_apItems.GetCount(), element))
            return false;
        KEEP::OnAdd(element);
        PARENT_POLICY::OnAdd(element, m_pParent);
        return true;
    }

    // Removes n elements at start; with release the keep-alive policy frees them.
    void RemoveRange(int start, int n, bool release)
    {
        const int count = m_apItems.GetCount();
        if (start < 0 || start >= count || n <= 0)
            return;
        if (n > count - start)
            n = count - start;
        if (release)
        {
            for (int i = start; i < start + n; ++i)
                ReleaseSlot(i);
        }
        m_apItems.RemoveAt(start, n);
    }

    // Frees every element from start on and cuts the array there; (0, -1) empties it.
    bool DeleteItemsFrom(int start, int growStep)
    {
        if (start < 0)
            start = 0;
        if (start > m_apItems.GetCount())
            start = m_apItems.GetCount();
        for (int i = start; i < m_apItems.GetCount(); ++i)
            ReleaseSlot(i);
        return m_apItems.SetSize(start, growStep);
    }

protected:
    // The slot is cleared before the element goes, so nothing can reach it through the
    // array while its destructor runs.
    void ReleaseSlot(int index)
    {
        T* element = m_apItems[index];
        m_apItems[index] = nullptr;
        if (element)
            KEEP::OnRemove(element);
    }

    BKOArray<T*, T*> m_apItems;
    PARENT* m_pParent = nullptr;
};

// Owning array with lookup by id.
template <class T, class KEEP, class PARENT, class PARENT_POLICY>
class BKAIP : public BKAEX<T, KEEP, PARENT, PARENT_POLICY>
{
    using Base = BKAEX<T, KEEP, PARENT, PARENT_POLICY>;

public:
    using Base::Base;

    // First index whose element has the id; with a subset, the first listed index (in the
    // subset's order) whose element has it. Listed indices outside the array are skipped.
    int FindIndexByID(int id, const BKIntArray* subset = nullptr) const
    {
        const int count = this->GetCount();
        if (!subset)
        {
            for (int i = 0; i < count; ++i)
            {
                const T* element = this->m_apItems[i];
                if (element && element->GetID() == id)
                    return i;
            }
            return -1;
        }
        const int n = subset->GetCount();
        for (int k = 0; k < n; ++k)
        {
            const int i = (*subset)[k];
            if (i < 0 || i >= count)
                continue;
            const T* element = this->m_apItems[i];
            if (element && element->GetID() == id)
                return i;
        }
        return -1;
    }

    T* GetByID(int id, const BKIntArray* subset = nullptr) const
    {
        const int index = FindIndexByID(id, subset);
        return index < 0 ? nullptr : this->m_apItems[index];
    }

    bool RemoveByID(int id)
    {
        const int index = FindIndexByID(id);
        if (index < 0)
            return false;
        this->RemoveRange(index, 1, true);
        return true;
    }

    // The smallest id in 0..count-1 that no element has; count when all are used.
    int GetLowestFreeID() const
    {
        const int count = this->GetCount();
        for (int id = 0; id < count; ++id)
        {
            if (FindIndexByID(id) < 0)
                return id;
        }
        return count;
    }
};

// Owning array with lookup by id and by name.
template <class T, class KEEP, class PARENT, class PARENT_POLICY>
class BKAINP : public BKAIP<T, KEEP, PARENT, PARENT_POLICY>
{
    using Base = BKAIP<T, KEEP, PARENT, PARENT_POLICY>;

public:
    using Base::Base;

    // First index from start on whose element has exactly the name (case-sensitive; a
    // null name matches only a null name). With a subset, listed indices below start are
    // skipped.
    int FindByName(const BKString& name, int start = 0, const BKIntArray* subset = nullptr) const
    {
        const int count = this->GetCount();
        if (start < 0)
            start = 0;
        if (!subset)
        {
            for (int i = start; i < count; ++i)
            {
                if (HasName(i, name))
                    return i;
            }
            return -1;
        }
        const int n = subset->GetCount();
        for (int k = 0; k < n; ++k)
        {
            const int i = (*subset)[k];
            if (i >= start && i < count && HasName(i, name))
                return i;
        }
        return -1;
    }

    // name, or "name N" / "name (N)" with the lowest N from 1 (alwaysNumber) or 2 that no
    // element uses. One pass over the elements, so that naming each of thousands of elements
    // as it is added does not grow with the square of their count.
    BKString MakeUniqueName(const BKString& name, bool alwaysNumber, bool parentheses) const
    {
        const char16_t* pattern = parentheses ? u"%s (%d)" : u"%s %d";
        const int first = alwaysNumber ? 1 : 2;
        const int count = this->GetCount();
        // The numbered form is the prefix, the decimal number and the suffix.
        const BKString probe = BKString::Formatted(pattern, name.GetText(), 1);
        const int suffixLength = parentheses ? 1 : 0;
        const int prefixLength = probe.GetLength() - 1 - suffixLength;
        // Of count elements at most count use a number: one of the first count + 1 is free.
        // Should even that little not be had, one above the highest used is free too.
        BKUbyteArray used;
        const bool marking = used.Alloc(count + 1, -1, true);
        if (marking)
            used.SetAll(0);
        int64_t highest = first - 1;
        bool plainUsed = false;
        for (int i = 0; i < count; ++i)
        {
            const T* element = this->m_apItems[i];
            if (!element)
                continue;
            const auto& elementName = element->GetName();
            if (!alwaysNumber && elementName == name)
            {
                plainUsed = true;
                continue;
            }
            const int64_t number = NumberedForm(elementName, probe, prefixLength, suffixLength);
            if (number < first)
                continue;
            if (number > highest)
                highest = number;
            if (marking && number - first <= count)
                used[int(number - first)] = 1;
        }
        if (!alwaysNumber && !plainUsed)
            return name;
        int free = 0;
        while (marking && used[free])
            ++free;
        const int64_t chosen = marking ? first + free : std::min<int64_t>(highest + 1, INT32_MAX);
        return BKString::Formatted(pattern, name.GetText(), int(chosen));
    }

private:
    bool HasName(int index, const BKString& name) const
    {
        const T* element = this->m_apItems[index];
        return element && element->GetName() == name;
    }

    // The number N when text is the probe's prefix, N as %d writes it (no sign, no leading
    // zero) and the probe's suffix; -1 otherwise.
    static int64_t NumberedForm(const BKString& text, const BKString& probe, int prefixLength,
                                int suffixLength)
    {
        const int digits = text.GetLength() - prefixLength - suffixLength;
        if (digits < 1 || digits > 10)
            return -1;
        const char16_t* t = text.GetText();
        const char16_t* p = probe.GetText();
        if (std::char_traits<char16_t>::compare(t, p, size_t(prefixLength)) != 0 ||
            std::char_traits<char16_t>::compare(t + prefixLength + digits, p + prefixLength + 1,
                                                size_t(suffixLength)) != 0)
            return -1;
        const char16_t* d = t + prefixLength;
        if (d[0] < u'1' || d[0] > u'9')
            return -1;
        int64_t number = 0;
        for (int k = 0; k < digits; ++k)
        {
            if (d[k] < u'0' || d[k] > u'9')
                return -1;
            number = number * 10 + (d[k] - u'0');
        }
        return number;
    }
};

template <class T> using BKTemplateIPArray_NRP = BKAIP<T, BKANRC, BKADP, BKANP>;
template <class T> using BKTemplateINPArray_NRP = BKAINP<T, BKANRC, BKADP, BKANP>;
template <class T, class KEEP> using BKTemplateIPArray_NP = BKAIP<T, KEEP, BKADP, BKANP>;
