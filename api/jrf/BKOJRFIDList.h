// The block ids a step of a step block lists, kept as runs of consecutive ids: a range of a
// text file costs one run however many ids it stands for, so a list costs memory in
// proportion to the file's words, not to the ids they name.
#pragma once

#include "BKOArray.h"

#include <cstdint>

class JRFIDList
{
public:
    int GetCount() const { return m_aEnd.IsEmpty() ? 0 : m_aEnd[m_aEnd.GetCount() - 1]; }
    bool IsEmpty() const { return GetCount() == 0; }
    // The id at list position i, 0 <= i < GetCount() (not checked).
    int operator[](int i) const;
    int GetAt(int i) const { return (*this)[i]; }

    // Appends first, first + 1, ..., last (nothing when last < first); ids that follow the
    // last run's last id join that run. False, with the list as it was, when memory runs out
    // or the count would pass INT_MAX.
    bool AddRange(int first, int last);
    bool Add(int id);
    // False when memory runs out, with the ids before the failing one appended.
    bool Append(const int* ids, int n);
    // List position of the first occurrence of id; -1 when absent.
    int Find(int id) const;
    void Free();

    int GetNumRuns() const { return m_aFirst.GetCount(); }
    // The same ids in the same order.
    bool IsEqual(const JRFIDList& other) const
    {
        return m_aFirst.IsEqual(other.m_aFirst) && m_aEnd.IsEqual(other.m_aEnd);
    }

private:
    // Per run: its first id, and the list position just past its last id.
    BKIntArray m_aFirst;
    BKIntArray m_aEnd;
};
