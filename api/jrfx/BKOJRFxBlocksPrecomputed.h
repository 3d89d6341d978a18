// JRFxPrecomputedItemBlock: a cut plane, iso surface, cut surface or particle trace that the
// exporting program computed (block type "PrecomputedItem"). Its document lists, state by
// state, the IDs of the Nodes, IndexedFaceSet and ResultValues blocks of the same database
// that make up the item's surface parts, its regular cut-plane grid or its trace; it has no
// data entries of its own.
#pragma once

#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

// Item types.
constexpr int JRFX_PI_CUTPLANE = 0;
constexpr int JRFX_PI_ISOSURFACE = 1;
constexpr int JRFX_PI_CUTSURFACE = 2;
constexpr int JRFX_PI_PARTICLETRACE = 3;
constexpr int JRFX_PI_UNKNOWN = 4;

// "CUTPLANE", "ISOSURFACE", "CUTSURFACE", "PARTICLETRACE" compared with the upper-cased text
// (0 to 3); JRFX_PI_UNKNOWN for every other text.
int JRFxPrecomputedItemTypeFromName(const BKString& name);
// "Cutplane", "IsoSurface", "CutSurface", "ParticleTrace" for 0 to 3, else "Unknown".
const char16_t* JRFxPrecomputedItemTypeToName(int type);

class JRFxPrecomputedItemBlock : public JRFxBlock
{
public:
    // One surface part of a state: block IDs, below 0 none.
    struct PrecomputedPart
    {
        PrecomputedPart() = default;

        int32_t m_iIFSBlockID = -1;
        int32_t m_iNodeBlockID = -1;
        int32_t m_iFringesResultBlockID = -1;
        // A result mapping code (1 per node; 99 for a name that is not known).
        int32_t m_iFringesResultMapping = 1;
        int32_t m_iContourLinesResultBlockID = -1;
        int32_t m_iVectorResultBlockID = -1;
    };

    // What the item holds for one state (-1: every state, as the only record of a block).
    struct PrecomputedState
    {
        PrecomputedState() = default;

        int GetNumParts() const { return m_apParts.GetCount(); }
        // Null when the index lies outside 0 to count-1.
        const PrecomputedPart* GetPart(int index) const
        {
            return index >= 0 && index < m_apParts.GetCount() ? m_apParts.Get(index) : nullptr;
        }

        int32_t m_iStateID = -1;
        // The regular grid of a cut plane; no grid while the node block ID is below 0.
        int32_t m_iGridNodeBlockID = -1;
        int32_t m_iGridNumI = -1;
        int32_t m_iGridNumJ = -1;
        int32_t m_iGridComputedResultBlockID = -1;
        int32_t m_iGridScalarResultBlockID = -1;
        int32_t m_iGridVectorResultBlockID = -1;
        // The trace of a particle trace.
        int32_t m_iTracePositionNodeBlockID = -1;
        int32_t m_iTraceTimeResultBlockID = -1;
        int32_t m_iTraceScalarResultBlockID = -1;
        int32_t m_iTraceVectorResultBlockID = -1;
        // Owned, in file order.
        BKAEX<PrecomputedPart, BKANRC, BKADP, BKANP> m_apParts;
    };

    JRFxPrecomputedItemBlock(JRFxDatabase* database, int id);
    ~JRFxPrecomputedItemBlock() override;

    // Reads the item's root attributes and every "State"; true at once while the data is in
    // memory.
    bool ReadBlock() override;
    // Writes the block document from the records in memory.
    bool WriteBlock() override;
    // Deletes every state record with its parts and clears the data-read flag.
    void FreeBlock() override;

    int GetItemType() const { return m_iItemType; }
    int GetItemID() const { return m_iItemID; }
    int GetCaseID() const { return m_iCaseID; }
    int GetNumStates() const { return m_apStates.GetCount(); }
    // Null when the index lies outside 0 to count-1.
    const PrecomputedState* GetState(int index) const;
    // The only record when it is the block's single one with state ID -1, else the first
    // record of the state ID; null when there is none.
    const PrecomputedState* FindState(int stateID) const;

    // For writers.
    void SetItemType(int type) { m_iItemType = type; }
    void SetItemID(int id) { m_iItemID = id; }
    void SetCaseID(int id) { m_iCaseID = id; }
    // Appends a state the block then owns. False when the list cannot grow; the caller keeps
    // the state then.
    bool AddState(PrecomputedState* state);

private:
    int m_iItemType = JRFX_PI_UNKNOWN;
    int m_iItemID = -1;
    int m_iCaseID = -1;
    BKAEX<PrecomputedState, BKANRC, BKADP, BKANP> m_apStates;
};

// The factory's maker of type "PrecomputedItem".
JRFxBlock* JRFxMakePrecomputedItemBlock(JRFxDatabase* database, int id);
