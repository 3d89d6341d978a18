// JRFxSetBlock ("Set"): a named selection of elements. The document holds the set's
// identity and size (its metadata) and one "Items" element per element block the
// selection draws from; each group's element IDs or indices lie in an int data entry.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class TiXmlElement;

// The only kind of set.
constexpr int JRFX_SET_TYPE_ELEMENT = 4;

class JRFxSetBlock : public JRFxBlock
{
public:
    // The items of one element block.
    class ItemGroup
    {
    public:
        ItemGroup() = default;

        int GetBlockID() const { return m_iBlockID; }
        // JRFX_BT_ELEMENTS once read.
        int GetBlockType() const { return m_iBlockType; }
        // Element IDs or element indices within the block.
        const BKIntArray& GetItems() const { return m_aItems; }
        BKIntArray& GetItems() { return m_aItems; }

        void SetBlockID(int id) { m_iBlockID = id; }
        void SetBlockType(int type) { m_iBlockType = type; }

    private:
        int m_iBlockID = -1;
        int m_iBlockType = 999999;
        BKIntArray m_aItems;
    };

    JRFxSetBlock(JRFxDatabase* database, int id);
    ~JRFxSetBlock() override;

    // The root's attributes, once: a failed read is not repeated.
    bool ReadMetaData() override;
    // The root's attributes into the fields; only element sets pass (1251).
    bool DoReadMetaData(const TiXmlElement* root);
    // The root's attributes again and every group with its items, once. The group records
    // FreeBlock keeps are dropped first, so a freed set reads back as it was.
    bool ReadBlock() override;
    // The document and one data entry per group with items.
    bool WriteBlock() override;
    // Frees every group's items (the records stay) and clears the data-read flag.
    void FreeBlock() override;

    int GetSetID() const { return m_iSetID; }
    BKString GetName() const { return m_sName; }
    int GetSetType() const { return m_iSetType; }
    // True: the items are element IDs; false: element indices.
    bool GetItemsSpecifiedAsIDs() const { return m_bItemsSpecifiedAsIDs; }
    // The stored total when it is 0 or more; else 2147483647 (not known yet) while nothing
    // is read and there are no groups; else the sum of the groups' item counts.
    int GetTotalNumItems() const;
    int GetNumItemGroups() const { return m_aGroups.GetCount(); }
    // Index 0 to GetNumItemGroups() - 1, not checked.
    ItemGroup* GetItemGroup(int index) const { return m_aGroups[index]; }

    // For writers.
    void SetSetID(int id) { m_iSetID = id; }
    void SetName(const BKString& name) { m_sName = name; }
    void SetSetType(int type) { m_iSetType = type; }
    void SetItemsSpecifiedAsIDs(bool ids) { m_bItemsSpecifiedAsIDs = ids; }
    // Below 0: the total is counted.
    void SetTotalNumItems(int total) { m_iTotalNumItems = total; }
    // A new group with the initial values appended at the end; null when it cannot be made.
    ItemGroup* AddItemGroup();

private:
    void DeleteGroups();

    int m_iSetID = -1;
    BKString m_sName;
    int m_iSetType = JRFX_SET_TYPE_ELEMENT;
    bool m_bItemsSpecifiedAsIDs = false;
    int m_iTotalNumItems = -1;
    BKOArray<ItemGroup*> m_aGroups;
};

// The factory's maker: a new JRFxSetBlock, or null.
JRFxBlock* JRFxMakeSetBlock(JRFxDatabase* database, int id);
