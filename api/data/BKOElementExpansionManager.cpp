/*
 * Keeps, for a set of elements, an index into a shared list of expansions, a direction vector and,
 * optionally, a fixed number of eccentricity vectors per element. SetNumItems sizes the
 * per-element arrays and has to run before the element setters have any effect. Expansions are
 * held separately, so several elements can refer to one by its index. Look-ups outside the arrays
 * yield -1, null or the zero vector instead of failing.
 */
#include "BKOElementExpansionManager.h"

#include "BKOObject.h"

#include <new>

namespace
{
const BKVector kZeroVector(0.0f, 0.0f, 0.0f);

bool AllocError()
{
    return BKReportAllocError("BKElementExpansionManager::SetNumItems()", __FILE__, __LINE__);
}
} // namespace

// A count of zero or less turns eccentricities off: their array is then never created.
BKElementExpansionManager::BKElementExpansionManager(int eccentricitiesPerElement)
    : m_iEccentricitiesPerElement(eccentricitiesPerElement > 0 ? eccentricitiesPerElement : 0)
{
}

// The manager owns its expansions, so a pointer may occupy only one slot. Empty slots are null,
// which delete ignores.
BKElementExpansionManager::~BKElementExpansionManager()
{
    delete m_pavEccentricities;
    for (int i = 0; i < m_apExpansions.GetCount(); ++i)
        delete m_apExpansions[i];
}

// Directions and eccentricities go back to zero on every successful call, expansion indices to -1
// only with resetIndices. The expansion list is left alone.
bool BKElementExpansionManager::SetNumItems(int numElements, bool resetIndices)
{
    const int n = numElements > 0 ? numElements : 0;
    // A false result for zero elements is not an error.
    if (!m_aiExpansionIndex.Alloc(n, -1, true) && n > 0)
        return AllocError();
    if (!m_avDirections.Alloc(n, -1, true) && n > 0)
        return AllocError();
    m_avDirections.SetAll(kZeroVector);
    if (m_iEccentricitiesPerElement > 0)
    {
        // Multiplied in 64 bits so that the limit check below sees the true product: 300,000,000
        // elements with 8 entries give 2,400,000,000, more than an int holds.
        const int64_t count = static_cast<int64_t>(n) * m_iEccentricitiesPerElement;
        if (!m_pavEccentricities)
            m_pavEccentricities = new (std::nothrow) BKVectorArray;
        if (!m_pavEccentricities || count > INT32_MAX)
            return AllocError();
        if (!m_pavEccentricities->Alloc(static_cast<int>(count), -1, true) && count > 0)
            return AllocError();
        m_pavEccentricities->SetAll(kZeroVector);
    }
    if (resetIndices)
        m_aiExpansionIndex.SetAll(-1);
    return true;
}

// A null expansion reserves an empty slot. After -1 the expansion has not been stored and stays
// with the caller.
int BKElementExpansionManager::AddExpansion(BKElementExpansion* expansion)
{
    const int index = m_apExpansions.GetCount();
    return SetExpansionAt(index, expansion) ? index : -1;
}

bool BKElementExpansionManager::SetExpansionAt(int index, BKElementExpansion* expansion)
{
    if (index < 0)
        return false;
    if (index >= m_apExpansions.GetCount())
    {
        const int old = m_apExpansions.GetCount();
        if (!m_apExpansions.SetSize(index + 1))
            return false;
        // Clears the gap as well: with 2 slots and index 5, slots 2 to 5 become null, then 5 is
        // filled and 2 to 4 stay empty.
        for (int i = old; i <= index; ++i)
            m_apExpansions[i] = nullptr;
    }
    m_apExpansions[index] = expansion;
    return true;
}

int BKElementExpansionManager::GetNumExpansions(bool includeEmpty) const
{
    if (includeEmpty)
        return m_apExpansions.GetCount();
    int n = 0;
    for (int i = 0; i < m_apExpansions.GetCount(); ++i)
        n += m_apExpansions[i] ? 1 : 0;
    return n;
}

BKElementExpansion* BKElementExpansionManager::GetExpansionAt(int index) const
{
    return index >= 0 && index < m_apExpansions.GetCount() ? m_apExpansions[index] : nullptr;
}

// The index is not checked against the list; GetExpansion answers null while no expansion is
// there.
void BKElementExpansionManager::SetExpansionIndex(int element, int index)
{
    if (IsElement(element))
        m_aiExpansionIndex[element] = index;
}

int BKElementExpansionManager::GetExpansionIndex(int element) const
{
    return IsElement(element) ? m_aiExpansionIndex[element] : -1;
}

BKElementExpansion* BKElementExpansionManager::GetExpansion(int element) const
{
    return GetExpansionAt(GetExpansionIndex(element));
}

void BKElementExpansionManager::SetDirection(int element, const BKVector& direction)
{
    // The direction array's own length counts too, since SetNumItems can fail after sizing only
    // the indices.
    if (IsElement(element) && element < m_avDirections.GetCount())
        m_avDirections[element] = direction;
}

// The reference points into the array or to the shared zero vector, so copy the value before
// resizing.
const BKVector& BKElementExpansionManager::GetDirection(int element) const
{
    return IsElement(element) && element < m_avDirections.GetCount() ? m_avDirections[element]
                                                                     : kZeroVector;
}

int64_t BKElementExpansionManager::EccentricityEntry(int element, int node) const
{
    if (!m_pavEccentricities || !IsElement(element) || node < 0 ||
        node >= m_iEccentricitiesPerElement)
        return -1;
    // Entries lie element by element: with 4 per element, node 2 of element 3 is entry 14.
    const int64_t entry = int64_t(element) * m_iEccentricitiesPerElement + node;
    return entry < m_pavEccentricities->GetCount() ? entry : -1;
}

void BKElementExpansionManager::SetEccentricity(int element, int node, const BKVector& offset)
{
    const int64_t entry = EccentricityEntry(element, node);
    if (entry >= 0)
        (*m_pavEccentricities)[static_cast<int>(entry)] = offset;
}

const BKVector& BKElementExpansionManager::GetEccentricity(int element, int node) const
{
    const int64_t entry = EccentricityEntry(element, node);
    return entry >= 0 ? (*m_pavEccentricities)[static_cast<int>(entry)] : kZeroVector;
}
