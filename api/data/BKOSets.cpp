/*
 * Manages sets of data items and finds the items of one part within chosen element sets. A
 * BKDataSet owns its items and deletes them when they are replaced, cut off or cleared. The
 * manager keeps set ids unique as sets are added and raises its modification counter when sets
 * come or go. Its part query reads one unbroken run of matching items per set, so items of the
 * same part have to lie next to each other.
 */
#include "BKOSets.h"

#include "BKODatabase.h"
#include "BKOFEMPart.h"

#include <utility>

namespace
{
// Null items sort after every item.
bool ItemLess(const BKDataSetItem* a, const BKDataSetItem* b)
{
    // Tested first so that two nulls compare as equal; otherwise each would be less than the other
    // and the scans could run past the range.
    if (!a)
        return false;
    if (!b)
        return true;
    return *a < *b;
}

// Hoare partition around the middle item; equal items stop both scans, so equal runs split
// evenly. The smaller side recurses and the larger one loops, which bounds the depth.
void QuickSortItems(BKDataSetItem** items, int lo, int hi)
{
    while (lo < hi)
    {
        // The pointer is kept, not the position, because the swaps may move the pivot item.
        const BKDataSetItem* pivot = items[lo + (hi - lo) / 2];
        int i = lo;
        int j = hi;
        while (i <= j)
        {
            while (ItemLess(items[i], pivot))
                ++i;
            while (ItemLess(pivot, items[j]))
                --j;
            // Includes i == j, so that both indices step past a shared item and the loop ends.
            if (i <= j)
            {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i)
        {
            QuickSortItems(items, lo, j);
            lo = i;
        }
        else
        {
            QuickSortItems(items, i, hi);
            hi = j;
        }
    }
}
} // namespace

BKDataSet::BKDataSet()
{
    SetClassName("BKDataSet");
}

BKDataSet::~BKDataSet()
{
    DeleteItemsFrom(0);
}

void BKDataSet::DeleteItemsFrom(int start)
{
    for (int i = start; i < m_apItems.GetCount(); ++i)
    {
        BKDataSetItem* item = m_apItems[i];
        // The slot is emptied before the delete, so the array does not hold a dangling pointer
        // meanwhile.
        m_apItems[i] = nullptr;
        delete item;
    }
    if (start < m_apItems.GetCount())
        m_apItems.SetSize(start);
}

// On success the set owns the item, and a null item empties the slot. On false nothing was stored
// and the item remains the caller's.
bool BKDataSet::SetItem(int i, BKDataSetItem* item)
{
    if (i < 0 || i >= m_apItems.GetCount())
        return false;
    BKDataSetItem* old = m_apItems[i];
    m_apItems[i] = item;
    if (old != item)
        delete old;
    return true;
}

bool BKDataSet::SetNumItems(int n)
{
    if (n < 0)
        return false;
    if (n < m_apItems.GetCount())
    {
        DeleteItemsFrom(n);
        return true;
    }
    return m_apItems.SetSize(n);
}

bool BKDataSet::ClearItems()
{
    DeleteItemsFrom(0);
    const bool emptied = m_apItems.SetSize(0);
    if (m_pOwner)
        m_pOwner->RaiseModificationCounter();
    return emptied;
}

void BKDataSet::SetType(int type)
{
    // Items do not carry over to another type; setting the current type again keeps them.
    if (type != m_type)
        ClearItems();
    m_type = type;
}

// Null slots end up last, and equal items may change their relative order.
void BKDataSet::SortItems()
{
    if (m_apItems.GetCount() > 1)
        QuickSortItems(m_apItems.GetData(), 0, m_apItems.GetCount() - 1);
}

BKDataSetManager::BKDataSetManager(BKDatabase* database) : m_apSets(this), m_pDatabase(database)
{
    SetClassName("BKDataSetManager");
}

// Appends to ids without emptying it first.
void BKDataSetManager::GetSetIDs(BKIntArray& ids) const
{
    for (int i = 0; i < m_apSets.GetCount(); ++i)
    {
        if (const BKDataSet* set = m_apSets.Get(i))
            ids.Add(set->GetID());
    }
}

int BKDataSetManager::AddSet(BKDataSet* set)
{
    if (!set)
        return -1;
    if (set->GetID() < 0)
        set->SetID(GetNewSetID());
    // A taken id is refused, which also keeps the same set from being added twice. The refused set
    // is not stored.
    if (FindSetIndexByID(set->GetID()) >= 0)
        return -1;
    const bool added = m_apSets.Add(set);
    RaiseModificationCounter();
    return added ? m_apSets.GetCount() - 1 : -1;
}

void BKDataSetManager::RemoveSetsFrom(int index)
{
    RaiseModificationCounter();
    m_apSets.DeleteItemsFrom(index, -1);
}

int64_t BKDataSetManager::GetTotalNumItems() const
{
    // Summed in 64 bits, as several large sets together can exceed an int.
    int64_t total = 0;
    for (int i = 0; i < m_apSets.GetCount(); ++i)
    {
        if (const BKDataSet* set = m_apSets.Get(i))
            total += set->GetNumItems();
    }
    return total;
}

void BKDataSetManager::CollectPartItemIndices(const BKIntPair& key, const BKIntArray& setIDs,
                                              BKIntArray& out) const
{
    // Happens before setIDs is copied, so out and setIDs must be different arrays.
    out.SetCount(0);
    const int64_t total = GetTotalNumItems();
    if (total == 0)
        return;
    // Only a reservation: without it the output grows as it is filled.
    if (total <= INT32_MAX)
        out.Alloc(static_cast<int>(total));
    // FindSorted needs ascending ids, and the caller's array is const, so a copy is sorted.
    BKIntArray ids(setIDs);
    ids.Sort(false);
    for (int s = 0; s < m_apSets.GetCount(); ++s)
    {
        const BKDataSet* set = m_apSets.Get(s);
        if (!set || set->GetType() != BKDataSet::kElementSet || ids.FindSorted(set->GetID()) < 0)
            continue;
        const int count = set->GetNumItems();
        int i = 0;
        // For parts A, B, B, C and key B, this stops at index 1; the next loop takes 1 and 2 and
        // breaks at 3. Nulls are skipped here but end the run there.
        while (i < count && !(set->GetItem(i) && set->GetItem(i)->key.pair == key))
            ++i;
        for (; i < count; ++i)
        {
            const BKDataSetItem* item = set->GetItem(i);
            if (!item || item->key.pair != key)
                break;
            if (item->itemIndex >= 0)
                out.Add(item->itemIndex);
        }
    }
}

bool BKDataSetManager::GetPartItemIndices(const BKIntPair& key, const BKIntArray& setIDs,
                                          BKIntArray& out) const
{
    const BKDataFEMGeometry* geometry =
        m_pDatabase ? m_pDatabase->FindGeometry(key.first) : nullptr;
    // False means an unknown geometry or part and leaves out untouched; true with an empty out
    // means that no chosen set holds items of the part.
    if (!geometry || geometry->FindPartIndexByID(key.second) < 0)
        return false;
    CollectPartItemIndices(key, setIDs, out);
    return true;
}
