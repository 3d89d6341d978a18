/*
 * Turns list positions into ids and back over two parallel arrays that hold, per run, its first id
 * and the position just past its end. Appends go through AddRange, which stretches the last run or
 * opens a new one; lookups compare against the end positions. The arrays must stay equally long
 * and the ends strictly rising.
 */
#include "BKOJRFIDList.h"

#include <algorithm>
#include <climits>

int JRFIDList::operator[](int i) const
{
    const int* end = m_aEnd.GetData();
    // Picks the first run whose end lies above i. With runs 5..7 and 20..21 the ends are 3 and 5,
    // so position 3 gives k = 1, start = 3 and id 20.
    const int k = static_cast<int>(std::upper_bound(end, end + m_aEnd.GetCount(), i) - end);
    const int start = k > 0 ? end[k - 1] : 0;
    return static_cast<int>(static_cast<int64_t>(m_aFirst[k]) + (i - start));
}

bool JRFIDList::AddRange(int first, int last)
{
    if (last < first)
        return true;
    const int64_t n = static_cast<int64_t>(last) - first + 1;
    const int count = GetCount();
    if (count + n > INT_MAX)
        return false;
    const int runs = m_aFirst.GetCount();
    if (runs > 0)
    {
        const int start = runs > 1 ? m_aEnd[runs - 2] : 0;
        // In 64 bits the id after INT_MAX matches no int, so a run ending there is not extended.
        const int64_t next = static_cast<int64_t>(m_aFirst[runs - 1]) + (count - start);
        if (next == first)
        {
            m_aEnd[runs - 1] = static_cast<int>(count + n);
            return true;
        }
    }
    // Room is made in both arrays before either grows, which keeps them paired on failure.
    if (!m_aFirst.ReserveMore(1) || !m_aEnd.ReserveMore(1))
        return false;
    m_aFirst.Add(first);
    m_aEnd.Add(static_cast<int>(count + n));
    return true;
}

bool JRFIDList::Add(int id)
{
    return AddRange(id, id);
}

bool JRFIDList::Append(const int* ids, int n)
{
    for (int k = 0; k < n; ++k)
        if (!AddRange(ids[k], ids[k]))
            return false;
    return true;
}

int JRFIDList::Find(int id) const
{
    int start = 0;
    for (int k = 0; k < m_aFirst.GetCount(); ++k)
    {
        const int64_t offset = static_cast<int64_t>(id) - m_aFirst[k];
        if (offset >= 0 && offset < m_aEnd[k] - start)
            return start + static_cast<int>(offset);
        start = m_aEnd[k];
    }
    return -1;
}

void JRFIDList::Free()
{
    m_aFirst.Free();
    m_aEnd.Free();
}
