// Item sets a result file defines (element sets: elements of given parts) and the
// database's manager of the sets loaded so far.
#pragma once

#include "../foundation/BKOArray.h"
#include "../foundation/BKOObject.h"
#include "../foundation/BKOTemplateArray.h"
#include "../foundation/BKOValues.h"

#include <cstdint>

class BKDatabase;
class BKDataSetManager;

// The part key's pair holds (geometry id, part id); its state and model ids stay -1. The
// item index is the element's index within the part.
struct BKDataSetItem : public BKPartItem
{
    constexpr BKDataSetItem() = default;
    constexpr BKDataSetItem(int geometryID, int partID, int item, uint8_t subItem = 255)
        : BKPartItem(-1, -1, geometryID, partID, item, subItem)
    {
    }

    // Geometry id, then part id, then item index, then sub-item index.
    constexpr bool operator<(const BKDataSetItem& o) const
    {
        if (key.pair.first != o.key.pair.first)
            return key.pair.first < o.key.pair.first;
        if (key.pair.second != o.key.pair.second)
            return key.pair.second < o.key.pair.second;
        if (itemIndex != o.itemIndex)
            return itemIndex < o.itemIndex;
        return subItemIndex < o.subItemIndex;
    }
};

class BKDataSet : public BKObject
{
public:
    // Item kind of an element set.
    static constexpr int kElementSet = 4;

    BKDataSet();
    ~BKDataSet() override;
    BKDataSet(const BKDataSet&) = delete;
    BKDataSet& operator=(const BKDataSet&) = delete;

    void SetParent(BKDataSetManager* owner) { m_pOwner = owner; }
    BKDataSetManager* GetParent() const { return m_pOwner; }

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetType() const { return m_type; }
    // A different type first clears the items.
    void SetType(int type);

    int GetNumItems() const { return m_apItems.GetCount(); }
    // No bounds check.
    BKDataSetItem* GetItem(int i) const { return m_apItems[i]; }
    // The set owns the item from then on and deletes the one the slot held; false, with
    // the caller keeping the item, when slot i does not exist.
    bool SetItem(int i, BKDataSetItem* item);
    // Resizes to n slots; new slots are null, dropped ones are deleted.
    bool SetNumItems(int n);
    // Deletes every item and tells the owner the sets changed.
    bool ClearItems();
    void SortItems();

private:
    void DeleteItemsFrom(int start);

    BKDataSetManager* m_pOwner = nullptr;
    BKOArray<BKDataSetItem*, BKDataSetItem*> m_apItems;
    int32_t m_iID = -1;
    int32_t m_type = 0;
};

using BKDataSetIPArray = BKAIP<BKDataSet, BKANRC, BKDataSetManager, BKAP>;

class BKDataSetManager : public BKObject
{
public:
    explicit BKDataSetManager(BKDatabase* database);
    BKDataSetManager(const BKDataSetManager&) = delete;
    BKDataSetManager& operator=(const BKDataSetManager&) = delete;

    BKDatabase* GetDatabase() const { return m_pDatabase; }
    int GetModificationCounter() const { return m_iModificationCounter; }
    void RaiseModificationCounter() { ++m_iModificationCounter; }

    int GetNumSets() const { return m_apSets.GetCount(); }
    BKDataSet* GetSetAt(int i) const { return m_apSets.Get(i); }
    int FindSetIndexByID(int id) const { return m_apSets.FindIndexByID(id); }
    BKDataSet* GetSet(int id) const { return m_apSets.GetByID(id); }
    // Appends the ids of the non-null sets; the array is not emptied first.
    void GetSetIDs(BKIntArray& ids) const;
    int GetNewSetID() const { return m_apSets.GetLowestFreeID(); }
    // Takes the set and answers its index; -1 (the caller keeps the set) when its id is
    // already used or the array cannot grow. A negative id is replaced by a free one.
    int AddSet(BKDataSet* set);
    void RemoveSetsFrom(int index);
    int64_t GetTotalNumItems() const;

    // Replaces out with the item indices of the part key (geometry id, part id) in the
    // element sets whose ids are listed, in manager order and not made unique. The caller
    // has checked that the database has that geometry part.
    void CollectPartItemIndices(const BKIntPair& key, const BKIntArray& setIDs,
                                BKIntArray& out) const;
    // The same after checking that a loaded geometry of the database has the part; false,
    // with out left alone, when none has.
    bool GetPartItemIndices(const BKIntPair& key, const BKIntArray& setIDs, BKIntArray& out) const;

private:
    BKDataSetIPArray m_apSets;
    int32_t m_iModificationCounter = 0;
    BKDatabase* m_pDatabase;
};
