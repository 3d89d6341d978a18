// JRFxGeometryBlock ("Geometry"): which parts make up the model geometry, for each state or
// once for all states. Each state entry lists its parts; each part names an element block
// or an indexed-face-set block by type and block ID, with a part ID and a name. The block
// has a document and no data entries.
#pragma once

#include "BKOArray.h"
#include "BKOIndexByID.h"
#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

// One part of a geometry state: a plain record owned by its state.
class JRFxGeometryPart
{
public:
    JRFxGeometryPart() = default;

    // -1 when the document gives none; the part is then numbered by its position.
    int GetPartID() const { return m_iPartID; }
    int GetBlockID() const { return m_iBlockID; }
    // JRFX_BT_ELEMENTS or JRFX_BT_INDEXED_FACE_SET.
    int GetBlockType() const { return m_iBlockType; }
    const BKString& GetPartName() const { return m_sPartName; }
    int GetAPIGeometryID() const { return m_iAPIGeometryID; }

    void SetPartID(int id) { m_iPartID = id; }
    void SetBlockID(int id) { m_iBlockID = id; }
    void SetBlockType(int type) { m_iBlockType = type; }
    void SetPartName(const BKString& name) { m_sPartName = name; }
    void SetAPIGeometryID(int id) { m_iAPIGeometryID = id; }

private:
    int m_iPartID = -1;
    int m_iBlockID = -1;
    int m_iBlockType = 2;
    BKString m_sPartName;
    int m_iAPIGeometryID = -1;
};

// The geometry of one state (or of all states): a plain record owned by the block.
class JRFxGeometryState
{
public:
    JRFxGeometryState() = default;
    ~JRFxGeometryState();

    JRFxGeometryState(const JRFxGeometryState&) = delete;
    JRFxGeometryState& operator=(const JRFxGeometryState&) = delete;

    int GetStateID() const { return m_iStateID; }
    // States with the same geometry ID share one geometry.
    int GetGeometryID() const { return m_iGeometryID; }
    const BKIntArray& GetAPIGeometryIDs() const { return m_aAPIGeometryIDs; }
    BKIntArray& GetAPIGeometryIDs() { return m_aAPIGeometryIDs; }
    int GetNumParts() const { return m_aParts.GetCount(); }
    // Index 0 to GetNumParts() - 1, not checked.
    JRFxGeometryPart* GetPart(int index) const { return m_aParts[index]; }

    void SetStateID(int id) { m_iStateID = id; }
    void SetGeometryID(int id) { m_iGeometryID = id; }
    // A new part with the initial values appended at the end; null when it cannot be made.
    JRFxGeometryPart* AddPart();

private:
    int m_iStateID = -1;
    int m_iGeometryID = -1;
    BKIntArray m_aAPIGeometryIDs;
    BKOArray<JRFxGeometryPart*> m_aParts;
};

class JRFxGeometryBlock : public JRFxBlock
{
public:
    JRFxGeometryBlock(JRFxDatabase* database, int id);
    ~JRFxGeometryBlock() override;

    // Name, states and parts from the document, once. A state child other than "Elements",
    // "IndexedFaceSet" and "KavrioAPIGeometryIDs" fails the read (1251). Whatever the lists
    // held before is dropped first.
    bool ReadBlock() override;
    // The document of the name, states and parts.
    bool WriteBlock() override;
    // Deletes every state with its parts and clears the data-read flag.
    void FreeBlock() override;

    const BKString& GetName() const { return m_sName; }
    void SetName(const BKString& name) { m_sName = name; }

    int GetNumGeometryStates() const { return m_aStates.GetCount(); }
    // Index 0 to GetNumGeometryStates() - 1, not checked.
    JRFxGeometryState* GetGeometryState(int index) const { return m_aStates[index]; }
    // The only state for every state ID when there is exactly one; otherwise the first with
    // the ID, or null.
    JRFxGeometryState* FindGeometryState(int stateID) const;
    // The geometry ID of the first state listing a part of that block type and ID; -1 when
    // none does.
    int FindGeometryID(int blockType, int blockID) const;
    // A new state with the initial values appended at the end; null when it cannot be made.
    JRFxGeometryState* AddGeometryState();

private:
    void DeleteStates();

    BKString m_sName;
    BKOArray<JRFxGeometryState*> m_aStates;
    BKFirstIndexByID m_stateIndex;
};

// The factory's maker: a new JRFxGeometryBlock, or null.
JRFxBlock* JRFxMakeGeometryBlock(JRFxDatabase* database, int id);
