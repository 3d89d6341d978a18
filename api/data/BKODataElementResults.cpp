/*
 * Stores element results as parallel arrays that grow by one entry per added value, and keeps them
 * per element in slot arrays of raw pointers. The part record owns what its slots hold, so
 * replacing, shrinking and destruction go through shared templates that delete the old results,
 * with one thin wrapper each for 1D and 3D. Slots must exist before a result can be set, as
 * setting does not grow the array.
 */
#include "BKODataElementResults.h"

// ---- BKDataElementResult1D, BKDataElementResult3D

BKDataElementResult1D::BKDataElementResult1D()
{
    SetClassName("BKDataElementResult1D");
}

BKDataElementResult1D::~BKDataElementResult1D() = default;

bool BKDataElementResult1D::AddValue(const BKVector& position, float value)
{
    // Every append runs even if an earlier one failed. Entry i of each array describes the same
    // value, so they must grow together.
    const bool positionAdded = m_avPositions.SetGrow(m_avPositions.GetCount(), position);
    const bool valueAdded = m_afValues.SetGrow(m_afValues.GetCount(), value);
    return positionAdded && valueAdded;
}

BKDataElementResult3D::BKDataElementResult3D()
{
    SetClassName("BKDataElementResult3D");
}

BKDataElementResult3D::~BKDataElementResult3D() = default;

bool BKDataElementResult3D::AddValue(const BKVector& position, const BKVector& vector, int code)
{
    const bool positionAdded = m_avPositions.SetGrow(m_avPositions.GetCount(), position);
    const bool vectorAdded = m_avVectors.SetGrow(m_avVectors.GetCount(), vector);
    const bool codeAdded = m_aiCodes.SetAtGrow(m_aiCodes.GetCount(), code);
    return positionAdded && vectorAdded && codeAdded;
}

// ---- BKDataPartElementResult

namespace
{

template <class T> T* GetSlot(const BKOArray<T*, T*>& slots, int e)
{
    return e >= 0 && e < slots.GetCount() ? slots[e] : nullptr;
}

template <class T> bool SetSlot(BKOArray<T*, T*>& slots, int e, T* r)
{
    if (e < 0 || e >= slots.GetCount())
        return false;
    T* old = slots[e];
    // Setting the pointer already held must do nothing, or the delete would free the result just
    // stored.
    if (old != r)
    {
        slots[e] = r;
        delete old;
    }
    return true;
}

template <class T> bool RemoveSlotsFrom(BKOArray<T*, T*>& slots, int n)
{
    if (n < 0)
        return false;
    // With 5 slots and n = 3, results 3 and 4 are deleted. An n above the count skips the loop,
    // and SetSize alone changes the array.
    for (int e = n; e < slots.GetCount(); ++e)
    {
        T* old = slots[e];
        slots[e] = nullptr;
        delete old;
    }
    return slots.SetSize(n);
}

template <class T> int TotalValues(const BKOArray<T*, T*>& slots)
{
    int total = 0;
    for (int e = 0, n = slots.GetCount(); e < n; ++e)
    {
        // Null slots are elements without a result and add nothing.
        if (slots[e])
            total += slots[e]->GetNumValues();
    }
    return total;
}

} // namespace

BKDataPartElementResult::BKDataPartElementResult()
{
    SetClassName("BKDataPartElementResult");
}

BKDataPartElementResult::~BKDataPartElementResult()
{
    // The slots are raw pointers, so the results have to be deleted here explicitly.
    RemoveSlotsFrom(m_ap1D, 0);
    RemoveSlotsFrom(m_ap3D, 0);
}

BKDataElementResult1D* BKDataPartElementResult::Get1DResult(int e) const
{
    return GetSlot(m_ap1D, e);
}

BKDataElementResult3D* BKDataPartElementResult::Get3DResult(int e) const
{
    return GetSlot(m_ap3D, e);
}

bool BKDataPartElementResult::Set1DResult(int e, BKDataElementResult1D* r)
{
    return SetSlot(m_ap1D, e, r);
}

bool BKDataPartElementResult::Set3DResult(int e, BKDataElementResult3D* r)
{
    return SetSlot(m_ap3D, e, r);
}

bool BKDataPartElementResult::Remove1DResultsFrom(int n)
{
    return RemoveSlotsFrom(m_ap1D, n);
}

bool BKDataPartElementResult::Remove3DResultsFrom(int n)
{
    return RemoveSlotsFrom(m_ap3D, n);
}

int BKDataPartElementResult::GetTotalNum1DValues() const
{
    return TotalValues(m_ap1D);
}

int BKDataPartElementResult::GetTotalNum3DValues() const
{
    return TotalValues(m_ap3D);
}

void BKDataPartElementResult::SetColor(const unsigned char rgb[3])
{
    m_abColor[0] = rgb[0];
    m_abColor[1] = rgb[1];
    m_abColor[2] = rgb[2];
}

// ---- BKDataElementResult

BKDataElementResult::BKDataElementResult()
{
    SetClassName("BKDataElementResult");
}

BKDataElementResult::~BKDataElementResult() = default;
