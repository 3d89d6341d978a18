/*
 * Keeps the geometry and the six result lists of one FEM model alive by reference counts. The
 * templates in the unnamed namespace carry the logic: KeyOf picks a record's key, FindIndex
 * searches a list by it, and AddEntry, RemoveEntryAt and ReleaseAll keep one reference per stored
 * entry. The methods of the class mostly choose a list and forward to them, a find feeding its
 * index straight into a removal. The range queries merge over matching results, and
 * RemoveUnreferencedResults prunes five of the lists.
 */
#include "BKOFEMModel.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKOFEMPart.h"

namespace
{
int KeyOf(const BKDataDisplacements* r)
{
    return r->GetID();
}
int KeyOf(const BKDataVisibilityResult* r)
{
    return r->GetID();
}
int KeyOf(const BKDataTransformations* r)
{
    return r->GetID();
}
// Results without an overload above are keyed by a pair; for the three types above the plain
// overloads win over this template. The pair is returned by value, so nothing refers to the local
// id afterwards.
template <class T> BKIntPair KeyOf(const T* r)
{
    BKIntPair id;
    return r->GetResultID(id);
}

// Linear search that skips null slots. AddEntry accepts repeated keys, so a later entry with the
// same key stays hidden until the first one is removed.
template <class T, class KEY> int FindIndex(const BKOArray<T*, T*>& array, const KEY& key)
{
    for (int i = 0; i < array.GetCount(); ++i)
    {
        const T* entry = array[i];
        if (entry && KeyOf(entry) == key)
            return i;
    }
    return -1;
}

template <class T, class KEY> T* FindEntry(const BKOArray<T*, T*>& array, const KEY& key)
{
    const int index = FindIndex(array, key);
    return index < 0 ? nullptr : array[index];
}

// The reference is taken only once the slot is stored, so a failed growth leaves the caller's
// count as it was.
template <class T> int AddEntry(BKOArray<T*, T*>& array, T* entry)
{
    const int index = array.GetCount();
    if (!array.SetAtGrow(index, entry))
        return -1;
    BKRefCountClass::AddRef(entry);
    return index;
}

// Index -1 is accepted and answers false, which lets callers pass on a failed find without testing
// it.
template <class T> bool RemoveEntryAt(BKOArray<T*, T*>& array, int i)
{
    if (i < 0 || i >= array.GetCount() || !array[i])
        return false;
    // The pointer is saved first because RemoveAt closes the gap, and released last because that
    // may destroy the entry.
    T* entry = array[i];
    array.RemoveAt(i);
    BKRefCountClass::Release(entry);
    return true;
}

template <class T> void ReleaseAll(BKOArray<T*, T*>& array)
{
    for (int i = 0; i < array.GetCount(); ++i)
    {
        T* entry = array[i];
        array[i] = nullptr;
        BKRefCountClass::Release(entry);
    }
    array.SetSize(0);
}

// True when the result has part records and none of them is held by anyone but it.
template <class T, class GET> bool OnlySelfHoldsParts(const T* result, GET getPart)
{
    // Only the highest count decides: parts counted 1, 1, 1 give true, 1, 3, 1 give false. Without
    // parts it stays 0, so a result with no parts answers false and is kept.
    int highest = 0;
    for (int i = 0; i < result->GetNumParts(); ++i)
    {
        const int count = BKRefCountClass::GetRefCount(getPart(result, i));
        if (count > highest)
            highest = count;
    }
    return highest == 1;
}

template <class T, class GET> int RemoveUnheld(BKOArray<T*, T*>& array, GET getPart)
{
    int removed = 0;
    // Runs backwards because a removal moves later entries down: once slot 4 goes, the old slot 5
    // sits there and has already been tested.
    for (int i = array.GetCount() - 1; i >= 0; --i)
    {
        const T* entry = array[i];
        if (entry && OnlySelfHoldsParts(entry, getPart) && RemoveEntryAt(array, i))
            ++removed;
    }
    return removed;
}

// An empty list of used pairs drops every non-null entry. Null slots stay, here and in
// RemoveUnheld.
template <class T> int RemoveUnlisted(BKOArray<T*, T*>& array, const BKIntPairArray& used)
{
    int removed = 0;
    for (int i = array.GetCount() - 1; i >= 0; --i)
    {
        const T* entry = array[i];
        if (entry && used.Find(KeyOf(entry)) < 0 && RemoveEntryAt(array, i))
            ++removed;
    }
    return removed;
}

bool IsValidRange(const BKFloatRangeIndex& range)
{
    // A range that nothing expanded is still undefined and fails here. A single value, such as 2
    // to 2, passes; 3 to 1 does not.
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}
} // namespace

BKDataFEMModel::BKDataFEMModel()
{
    SetClassName("BKDataFEMModel");
}

BKDataFEMModel::~BKDataFEMModel()
{
    ReleaseAll(m_apDisplacements);
    ReleaseAll(m_apScalarResults);
    ReleaseAll(m_apVectorResults);
    ReleaseAll(m_apVisibilityResults);
    ReleaseAll(m_apElementResults);
    ReleaseAll(m_apTransformations);
    BKDataFEMGeometry* geometry = m_pGeometry;
    m_pGeometry = nullptr;
    BKRefCountClass::Release(geometry);
}

void BKDataFEMModel::SetGeometry(BKDataFEMGeometry* geometry)
{
    if (geometry == m_pGeometry)
        return;
    BKDataFEMGeometry* old = m_pGeometry;
    m_pGeometry = geometry;
    // Taken before the old reference is dropped, so a geometry that only the old one keeps alive
    // survives the swap.
    BKRefCountClass::AddRef(geometry);
    BKRefCountClass::Release(old);
}

int BKDataFEMModel::FindPartIndexByID(int partID) const
{
    return m_pGeometry ? m_pGeometry->FindPartIndexByID(partID) : -1;
}

int BKDataFEMModel::AddDisplacement(BKDataDisplacements* result)
{
    return AddEntry(m_apDisplacements, result);
}
int BKDataFEMModel::FindDisplacementIndex(int id) const
{
    return FindIndex(m_apDisplacements, id);
}
BKDataDisplacements* BKDataFEMModel::GetDisplacement(int id) const
{
    return FindEntry(m_apDisplacements, id);
}
bool BKDataFEMModel::RemoveDisplacementAt(int i)
{
    return RemoveEntryAt(m_apDisplacements, i);
}
// With repeated ids one call removes just the first match; a missing id answers false.
bool BKDataFEMModel::RemoveDisplacement(int id)
{
    return RemoveEntryAt(m_apDisplacements, FindDisplacementIndex(id));
}

int BKDataFEMModel::AddScalarResult(BKDataScalarResult* result)
{
    return AddEntry(m_apScalarResults, result);
}
int BKDataFEMModel::FindScalarResultIndex(const BKIntPair& id) const
{
    return FindIndex(m_apScalarResults, id);
}
BKDataScalarResult* BKDataFEMModel::GetScalarResult(const BKIntPair& id) const
{
    return FindEntry(m_apScalarResults, id);
}
bool BKDataFEMModel::RemoveScalarResultAt(int i)
{
    return RemoveEntryAt(m_apScalarResults, i);
}
bool BKDataFEMModel::RemoveScalarResult(const BKIntPair& id)
{
    return RemoveEntryAt(m_apScalarResults, FindScalarResultIndex(id));
}

int BKDataFEMModel::AddVectorResult(BKDataVectorResult* result)
{
    return AddEntry(m_apVectorResults, result);
}
int BKDataFEMModel::FindVectorResultIndex(const BKIntPair& id) const
{
    return FindIndex(m_apVectorResults, id);
}
BKDataVectorResult* BKDataFEMModel::GetVectorResult(const BKIntPair& id) const
{
    return FindEntry(m_apVectorResults, id);
}
bool BKDataFEMModel::RemoveVectorResultAt(int i)
{
    return RemoveEntryAt(m_apVectorResults, i);
}
bool BKDataFEMModel::RemoveVectorResult(const BKIntPair& id)
{
    return RemoveEntryAt(m_apVectorResults, FindVectorResultIndex(id));
}

int BKDataFEMModel::AddVisibilityResult(BKDataVisibilityResult* result)
{
    return AddEntry(m_apVisibilityResults, result);
}
int BKDataFEMModel::FindVisibilityResultIndex(int id) const
{
    return FindIndex(m_apVisibilityResults, id);
}
BKDataVisibilityResult* BKDataFEMModel::GetVisibilityResult(int id) const
{
    return FindEntry(m_apVisibilityResults, id);
}
bool BKDataFEMModel::RemoveVisibilityResultAt(int i)
{
    return RemoveEntryAt(m_apVisibilityResults, i);
}
bool BKDataFEMModel::RemoveVisibilityResult(int id)
{
    return RemoveEntryAt(m_apVisibilityResults, FindVisibilityResultIndex(id));
}

int BKDataFEMModel::AddElementResult(BKDataElementResult* result)
{
    return AddEntry(m_apElementResults, result);
}
int BKDataFEMModel::FindElementResultIndex(const BKIntPair& id) const
{
    return FindIndex(m_apElementResults, id);
}
// Takes the pair, whereas GetElementResult takes a slot index. For the other kinds the plain name
// takes the key and the one ending in At takes the slot.
BKDataElementResult* BKDataFEMModel::GetElementResultByID(const BKIntPair& id) const
{
    return FindEntry(m_apElementResults, id);
}
bool BKDataFEMModel::RemoveElementResultAt(int i)
{
    return RemoveEntryAt(m_apElementResults, i);
}
bool BKDataFEMModel::RemoveElementResult(const BKIntPair& id)
{
    return RemoveEntryAt(m_apElementResults, FindElementResultIndex(id));
}

int BKDataFEMModel::AddTransformation(BKDataTransformations* result)
{
    return AddEntry(m_apTransformations, result);
}
int BKDataFEMModel::FindTransformationIndex(int id) const
{
    return FindIndex(m_apTransformations, id);
}
BKDataTransformations* BKDataFEMModel::GetTransformation(int id) const
{
    return FindEntry(m_apTransformations, id);
}
bool BKDataFEMModel::RemoveTransformationAt(int i)
{
    return RemoveEntryAt(m_apTransformations, i);
}
bool BKDataFEMModel::RemoveTransformation(int id)
{
    return RemoveEntryAt(m_apTransformations, FindTransformationIndex(id));
}

// Merges all matches instead of stopping at the first, so results that share a pair all count.
// With a first id of -1 the second id is ignored: ranges 0 to 5 and 3 to 9 then give 0 to 9.
bool BKDataFEMModel::GetScalarRange(const BKIntPair& id, int mapping,
                                    BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int i = 0; i < m_apScalarResults.GetCount(); ++i)
    {
        const BKDataScalarResult* result = m_apScalarResults[i];
        if (result && (id.first == -1 || KeyOf(result) == id))
            range.Expand(result->GetRange(mapping));
    }
    return IsValidRange(range);
}

bool BKDataFEMModel::GetVectorRange(const BKIntPair& id, BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int i = 0; i < m_apVectorResults.GetCount(); ++i)
    {
        const BKDataVectorResult* result = m_apVectorResults[i];
        if (result && (id.first == -1 || KeyOf(result) == id))
            range.Expand(result->GetRange());
    }
    return IsValidRange(range);
}

bool BKDataFEMModel::GetDisplacementRange(int id, BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int i = 0; i < m_apDisplacements.GetCount(); ++i)
    {
        const BKDataDisplacements* result = m_apDisplacements[i];
        if (result && (id == -1 || result->GetID() == id))
            range.Expand(result->GetRange());
    }
    return IsValidRange(range);
}

void BKDataFEMModel::SetDisplacementScaleFactor(float factor, int displacementID,
                                                const BKIntPair& vectorID)
{
    BKDataDisplacements* displacement = GetDisplacement(displacementID);
    if (!displacement || !m_pGeometry)
        return;
    // Here -1 is no wildcard: a negative first id, like a pair that is not found, passes null
    // vectors, and the nodes are still computed.
    const BKDataVectorResult* vectors = vectorID.first >= 0 ? GetVectorResult(vectorID) : nullptr;
    displacement->ComputeDisplacedNodes(factor, *m_pGeometry, vectors);
}

// Two tests are at work: scalar and vector results go by the caller's lists, the other three kinds
// by the reference counts of their part records. Transformations are never dropped here.
int BKDataFEMModel::RemoveUnreferencedResults(const BKIntPairArray& usedScalars,
                                              const BKIntPairArray& usedVectors)
{
    int removed = RemoveUnlisted(m_apScalarResults, usedScalars);
    removed += RemoveUnlisted(m_apVectorResults, usedVectors);
    // To keep a visibility result in this list, a user must hold a counted reference to one of its
    // part records; a reference to the result itself is not looked at.
    removed += RemoveUnheld(m_apVisibilityResults, [](const BKDataVisibilityResult* r, int i)
                            { return r->GetPartResult(i); });
    removed += RemoveUnheld(m_apElementResults, [](const BKDataElementResult* r, int i)
                            { return r->GetPartResult(i); });
    removed += RemoveUnheld(m_apDisplacements, [](const BKDataDisplacements* r, int i)
                            { return r->GetPartDisplacements(i); });
    return removed;
}
