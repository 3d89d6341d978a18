// The first index of each id in a list that its owner fills and changes: a hash beside the
// list, so that a look-up per element of a long list stays cheap.
#pragma once

#include <unordered_map>

class BKFirstIndexByID
{
public:
    // The first index below count whose element has the id, or -1. idAt(index, id) gives the
    // id of the element at the index and false for an empty slot. The hash is built again
    // when the list's length changed; the owner calls Clear when it changes ids in place or
    // fills the list anew at the same length, since no look-up can tell that an earlier
    // element took the id without searching the list. Until then every hit is checked
    // against the list and an id the hash does not hold is searched for, so an edit that
    // leaves no id repeated still finds its element.
    template <class IDAt> int Find(int id, int count, const IDAt& idAt) const
    {
        if (count <= kLinearCount)
            return Search(id, count, idAt);
        if (m_iIndexedCount != count)
        {
            m_firstIndex.clear();
            for (int i = 0; i < count; ++i)
            {
                int at = 0;
                if (idAt(i, at))
                    m_firstIndex.emplace(at, i);
            }
            m_iIndexedCount = count;
        }
        const auto found = m_firstIndex.find(id);
        int at = 0;
        if (found != m_firstIndex.end() && found->second < count && idAt(found->second, at) &&
            at == id)
            return found->second;
        const int index = Search(id, count, idAt);
        // An element changed its id in place: the next look-up hashes the list again.
        if (index >= 0)
            m_iIndexedCount = -1;
        return index;
    }

    void Clear()
    {
        m_firstIndex.clear();
        m_iIndexedCount = -1;
    }

private:
    // Short lists are searched as they are.
    static constexpr int kLinearCount = 32;

    template <class IDAt> static int Search(int id, int count, const IDAt& idAt)
    {
        for (int i = 0; i < count; ++i)
        {
            int at = 0;
            if (idAt(i, at) && at == id)
                return i;
        }
        return -1;
    }

    mutable std::unordered_map<int, int> m_firstIndex;
    mutable int m_iIndexedCount = -1;
};
