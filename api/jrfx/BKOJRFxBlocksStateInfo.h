// JRFxStateInfoBlock ("StateInfo"): the states of a JRFx database (time steps, frequencies,
// load cases) with their names, reference values, parents and group flags, and the export
// options each was written with. Everything is in the block document.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

// Reference types of a state.
constexpr int JRFX_STATE_TYPE_TIME = 0;
constexpr int JRFX_STATE_TYPE_FREQUENCY = 1;
constexpr int JRFX_STATE_TYPE_LOAD_CASE = 2;
constexpr int JRFX_STATE_TYPE_OTHER = 3;

// "TIME", "FREQUENCY" or "LOADCASE" in any letter case; every other text (the empty one
// too) is JRFX_STATE_TYPE_OTHER.
int JRFxStateTypeFromName(const BKString& name);
// "Time", "Frequency", "LoadCase", "Other"; "Unknown" for every other number.
const char16_t* JRFxStateTypeToName(int type);

// One state: a plain record owned by the block.
class JRFxStateInfo
{
public:
    JRFxStateInfo() = default;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }
    // BK_UNDEFINED_FLOAT when not given.
    float GetRefValue() const { return m_fRefValue; }
    int GetRefType() const { return m_iRefType; }
    // -1 for none.
    int GetParentID() const { return m_iParentID; }
    bool GetGroup() const { return m_bGroup; }

    // Export options, kept and written back.
    bool GetPolygonModel() const { return m_bPolygonModel; }
    bool GetVisiblePartsOnly() const { return m_bVisiblePartsOnly; }
    bool GetFirstOrderNodesOnly() const { return m_bFirstOrderNodesOnly; }
    const BKIntArray& GetVisibleSetIDs() const { return m_aVisibleSetIDs; }
    BKIntArray& GetVisibleSetIDs() { return m_aVisibleSetIDs; }
    const BKIntArray& GetPartFlags() const { return m_aPartFlags; }
    BKIntArray& GetPartFlags() { return m_aPartFlags; }

    void SetID(int id) { m_iID = id; }
    void SetName(const BKString& name) { m_sName = name; }
    void SetRefValue(float value) { m_fRefValue = value; }
    void SetRefType(int type) { m_iRefType = type; }
    void SetParentID(int id) { m_iParentID = id; }
    void SetGroup(bool group) { m_bGroup = group; }
    void SetPolygonModel(bool on) { m_bPolygonModel = on; }
    void SetVisiblePartsOnly(bool on) { m_bVisiblePartsOnly = on; }
    void SetFirstOrderNodesOnly(bool on) { m_bFirstOrderNodesOnly = on; }

private:
    int m_iID = -1;
    BKString m_sName;
    float m_fRefValue = BK_UNDEFINED_FLOAT;
    int m_iRefType = JRFX_STATE_TYPE_TIME;
    int m_iParentID = -1;
    bool m_bGroup = false;
    bool m_bPolygonModel = true;
    bool m_bVisiblePartsOnly = false;
    bool m_bFirstOrderNodesOnly = false;
    BKIntArray m_aVisibleSetIDs;
    BKIntArray m_aPartFlags;
};

class JRFxStateInfoBlock : public JRFxBlock
{
public:
    JRFxStateInfoBlock(JRFxDatabase* database, int id);
    ~JRFxStateInfoBlock() override;

    // Every "State" child in document order, once; no check of IDs, parents or count.
    // Whatever the list held before is dropped first.
    bool ReadBlock() override;
    // One "State" per record, each with its "JRFxExportInfo".
    bool WriteBlock() override;
    // Deletes every record and clears the data-read flag.
    void FreeBlock() override;

    int GetNumStates() const { return m_aStates.GetCount(); }
    // Index 0 to GetNumStates() - 1, not checked.
    JRFxStateInfo* GetState(int index) const { return m_aStates[index]; }
    // A new record with the initial values appended at the end; null when it cannot be made.
    JRFxStateInfo* AddState();

private:
    void DeleteStates();

    BKOArray<JRFxStateInfo*> m_aStates;
};

// The factory's maker: a new JRFxStateInfoBlock, or null.
JRFxBlock* JRFxMakeStateInfoBlock(JRFxDatabase* database, int id);
