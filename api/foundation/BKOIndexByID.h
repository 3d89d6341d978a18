// The first index of each id in a list that its owner fills and changes: a hash beside the
// list, so that a look-up per element of a long list stays cheap.
#pragma once

#include <new>
#include <unordered_map>

template <class KEY> class BKFirstIndex
{
public:
    // A complete hash is one whose owner announces every change of the list other than
    // elements appended at its end: Clear, or Assign when an empty slot takes a key. A miss
    // is then an answer without a search, and a longer list hashes only its new elements.
    explicit BKFirstIndex(bool complete = false) : m_bComplete(complete) {}

    // The first index below count whose element has the key, or -1. keyAt(index, key) gives
    // the key of the element at the index and false for an empty slot. The hash is built
    // again when the list's length changed; the owner calls Clear when it changes keys in
    // place or fills the list anew at the same length, since no look-up can tell that an
    // earlier element took the key without searching the list. Until then every hit is
    // checked against the list and (unless the hash is complete) a key the hash does not hold
    // is searched for, so an edit that leaves no key repeated still finds its element.
    template <class KeyAt> int Find(const KEY& key, int count, const KeyAt& keyAt) const
    {
        if (count <= kLinearCount)
            return Search(key, count, keyAt);
        if (m_iIndexedCount != count && !Index(count, keyAt))
            return Search(key, count, keyAt);
        const auto found = m_firstIndex.find(key);
        KEY at{};
        if (found != m_firstIndex.end() && found->second < count && keyAt(found->second, at) &&
            at == key)
            return found->second;
        if (m_bComplete && found == m_firstIndex.end())
            return -1;
        const int index = Search(key, count, keyAt);
        // An element changed its key in place: the next look-up hashes the list again.
        if (index >= 0 || m_bComplete)
            m_iIndexedCount = -1;
        return index;
    }

    // The empty slot at the index took the key (for a complete hash).
    void Assign(int index, const KEY& key)
    {
        if (index < 0 || index >= m_iIndexedCount)
            return;
        try
        {
            const auto [at, added] = m_firstIndex.emplace(key, index);
            if (!added && at->second > index)
                at->second = index;
        }
        catch (const std::bad_alloc&)
        {
            Clear();
        }
    }

    // Cheap when nothing is hashed, as after an earlier Clear (emptying the map costs its
    // buckets), so that an owner may call it for every change.
    void Clear()
    {
        if (m_iIndexedCount < 0 && m_firstIndex.empty())
            return;
        m_firstIndex.clear();
        m_iIndexedCount = -1;
    }

private:
    // Short lists are searched as they are.
    static constexpr int kLinearCount = 32;

    template <class KeyAt> static int Search(const KEY& key, int count, const KeyAt& keyAt)
    {
        for (int i = 0; i < count; ++i)
        {
            KEY at{};
            if (keyAt(i, at) && at == key)
                return i;
        }
        return -1;
    }

    // False when memory runs out; the list is then searched.
    template <class KeyAt> bool Index(int count, const KeyAt& keyAt) const
    {
        const bool appended = m_bComplete && m_iIndexedCount >= 0 && m_iIndexedCount < count;
        const int from = appended ? m_iIndexedCount : 0;
        if (!appended)
            m_firstIndex.clear();
        m_iIndexedCount = -1;
        try
        {
            for (int i = from; i < count; ++i)
            {
                KEY at{};
                if (keyAt(i, at))
                    m_firstIndex.emplace(at, i);
            }
        }
        catch (const std::bad_alloc&)
        {
            m_firstIndex.clear();
            return false;
        }
        m_iIndexedCount = count;
        return true;
    }

    bool m_bComplete;
    mutable std::unordered_map<KEY, int> m_firstIndex;
    mutable int m_iIndexedCount = -1;
};

using BKFirstIndexByID = BKFirstIndex<int>;
