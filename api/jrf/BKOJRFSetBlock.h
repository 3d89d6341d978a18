// "*SET": a named set of items of the model, grouped by the element block that holds them.
// Item indices are counted from 1 in files and from 0 in memory.
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

// One "%BLOCK" of a set: the element block and its items.
class JRFSetItemBlock
{
public:
    // Id of the *ELEMENTS block whose items follow.
    int32_t m_iBlockID = -1;
    // Item ids, or item indices counted from 0; loaded by ReadBlock, freed by FreeBlock.
    BKIntArray m_aItems;
    // Item lines the text parse counted for this record.
    int32_t m_iNumItemLines = 0;
};

class JRFSetBlock : public JRFBlock
{
public:
    // Item kind of element sets, the only kind the text form states.
    static constexpr int kElementItems = 4;

    JRFSetBlock(JRFParser* parser, int blockID);
    ~JRFSetBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return GetNumItems(); }
    bool FreeBlock() override;

    int GetSetID() const { return m_iSetID; }
    BKString GetName() const { return m_sName; }
    int GetItemType() const { return m_iItemType; }
    bool GetMapItemIDs() const { return m_bMapItemIDs; }
    int GetGeometryID() const { return m_iGeometryID; }

    int GetNumItemBlocks() const { return m_apItemBlocks.GetCount(); }
    // i in 0 .. GetNumItemBlocks() - 1; not checked.
    JRFSetItemBlock* GetItemBlock(int i) const { return m_apItemBlocks[i]; }
    // Appends the record and takes ownership; false (the caller keeps it) when the array
    // cannot grow.
    bool AddItemBlock(JRFSetItemBlock* record);
    // The announced total when above 0; 2147483647 (unknown) while parsed and not read;
    // else the items held.
    int GetNumItems() const;

    int32_t m_iSetID = -1;
    BKString m_sName;
    int32_t m_iItemType = kElementItems;
    bool m_bMapItemIDs = false;
    int32_t m_iGeometryID = -1;
    int32_t m_iTotalNumItems = 0;
    BKOArray<JRFSetItemBlock*> m_apItemBlocks;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    // Binary: the sub-header of an item block in the loaded section (the block id into
    // record, the item count into count); the rest of a longer sub-header is skipped.
    bool ReadItemHeader(JRFSetItemBlock& record, int& count);
    // The items of either form, indices made zero-based.
    bool ReadItems();
    bool WriteText();
    bool WriteBinary();
    void DeleteItemBlocks();
    void FreeItems();
};
