// The node block "*NODES" (coordinates, optionally with node IDs) and the state info block
// "*KAVRIOSTATEINFO" (one record per analysis state).
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cfloat>

class JRFNodeBlock : public JRFBlock
{
public:
    JRFNodeBlock(JRFParser* parser, int blockID);
    ~JRFNodeBlock() override;

    // The base text, then "\nNum nodes: %d\nWith ID: %d".
    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of nodes read; 0 before reading.
    int GetNumEntries() override;
    bool FreeBlock() override;

    BKVectorArray& GetNodes() { return m_aNodes; }
    BKIntArray& GetNodeIDs() { return m_aNodeIDs; }
    // Parsed and not read: the directive or header flag; otherwise whether the ID array
    // holds values or storage.
    bool HasNodeIDs() const;
    // With IDs the position of the ID, else the ID itself when it is a valid index; -1 when
    // absent. Valid after ReadBlock.
    int GetNodeIndex(int nodeID);
    // Nodes found by ParseBlock.
    int GetNodeCount() const { return m_iNodeCount; }
    // Hands the read coordinates (and with ids the node IDs) over into the empty arrays and
    // releases the block's data, which is read again on its next use. False, with nothing
    // moved, for a block not read from a file or arrays it does not own.
    bool TakeNodes(BKVectorArray& coordinates, BKIntArray* ids);

private:
    bool ParseText();
    bool ParseBinary();
    // The data section's nodes (and IDs) into the arrays, the ID lookup built.
    bool ReadNodes();
    // Refuses (error 1200, arrays freed) nodes with a NaN or infinite coordinate.
    bool CheckCoordinatesFinite();
    // Unique IDs over a range at most about twice the node count get a flat table from
    // ID - base to position; false (no table) otherwise.
    bool BuildIDTable();

    bool m_bWithIDs = false;
    int m_iNodeCount = 0;
    BKVectorArray m_aNodes;
    BKIntArray m_aIDTable;
    int m_iIDTableBase = 0;
    BKIntArray m_aNodeIDs;
    BKIntSortedLookup* m_pIDLookup = nullptr;
};

// One analysis state.
struct JRFStateInfoRecord
{
    int m_iStateID = -1;
    int m_iStep = -1;
    BKString m_strName;
    // Values above 2.99e38 are undefined.
    float m_fRefValue = FLT_MAX;
    // 0 time, 1 frequency, 2 load case, 3 other.
    int m_iRefType = 0;
    bool m_bGroup = false;
    int m_iParent = -1;
};

class JRFKavrioStateInfoBlock : public JRFBlock
{
public:
    JRFKavrioStateInfoBlock(JRFParser* parser, int blockID);
    ~JRFKavrioStateInfoBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The records held, else the count found by ParseBlock.
    int GetNumEntries() override;
    bool FreeBlock() override;

    // Null outside 0 to the number of records - 1.
    JRFStateInfoRecord* GetState(int i);
    // Stores the record (owned from now on) at i, growing the list to i + 1 entries; a
    // record already there is deleted. False when i is negative or growing fails.
    bool SetState(int i, JRFStateInfoRecord* record);

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    void DeleteRecords();

    int m_iStateCount = 0;
    BKOArray<JRFStateInfoRecord*> m_aStates;
};
