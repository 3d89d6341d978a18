// The result blocks of a JRFx database. A result values block (type 4, "ResultValues")
// holds one array of values, a float or a 3-float vector per item of one node, element or
// face-set block, optionally with the item ID of every value. A results block (type 5,
// "Results") names a result, gives its type, its mapping onto the geometry, its result and
// section IDs and its default scale factor, and lists per state the value blocks that hold
// its data (JRFxStateResult, which the transformation results block uses too). The names of
// the result types and mappings live here as well.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

class TiXmlElement;

// Result types: the number kept by a results block.
constexpr int JRFX_RESULT_SCALAR = 0;
constexpr int JRFX_RESULT_VECTOR = 1;
constexpr int JRFX_RESULT_DISPLACEMENT = 2;
constexpr int JRFX_RESULT_VISIBILITY = 3;
constexpr int JRFX_RESULT_TENSOR = 4;
constexpr int JRFX_RESULT_ELEMENT = 5;

// Result mappings: what one value belongs to.
constexpr int JRFX_MAPPING_NODE = 1;        // a node of a node block
constexpr int JRFX_MAPPING_ELEMENT = 2;     // an element of an element block
constexpr int JRFX_MAPPING_ELEMENTNODE = 3; // a node of each element, in connectivity order
constexpr int JRFX_MAPPING_SURFACE = 4;     // a face of each element
constexpr int JRFX_MAPPING_SURFACENODE = 5; // a node of each element face
constexpr int JRFX_MAPPING_POLYGON = 6;     // a polygon of a face-set block
constexpr int JRFX_MAPPING_POLYGONNODE = 7; // a node of each polygon of a face-set block
constexpr int JRFX_MAPPING_NONE = 99;

// Names compared without letter case; every other text (the empty one included) gives
// SCALAR, or the mapping 99.
int JRFxResultTypeFromName(const BKString& name);
int JRFxResultMappingFromName(const BKString& name);
// The mixed-case names written ("Scalar", "ElementNode", ...); "Unknown" outside the tables.
const char16_t* JRFxResultTypeToName(int type);
const char16_t* JRFxResultMappingToName(int mapping);

// One "State" of a results document: the state (-1: every state) and the value blocks that
// hold its data. Owned by its block.
class JRFxStateResult
{
public:
    JRFxStateResult() = default;
    virtual ~JRFxStateResult() = default;

    JRFxStateResult(const JRFxStateResult&) = delete;
    JRFxStateResult& operator=(const JRFxStateResult&) = delete;

    int GetStateID() const { return m_iStateID; }
    void SetStateID(int stateID) { m_iStateID = stateID; }
    BKIntArray& GetBlockIDs() { return m_aBlockIDs; }
    const BKIntArray& GetBlockIDs() const { return m_aBlockIDs; }

private:
    int m_iStateID = -1;
    BKIntArray m_aBlockIDs;
};

using JRFxStateResultArray = BKAEX<JRFxStateResult, BKANRC, BKADP, BKANP>;

// Appends one record per "State" child of the element, in document order: "ID" (default -1)
// and the leading integer of the text of every child of its "ResultValues" (whatever its
// name; no text or no digits read 0). False only when an allocation fails; the records
// read so far stay in the list.
bool JRFxReadStateResults(const TiXmlElement* element, JRFxStateResultArray* list);
// Appends a "State" child per record with its "ID" and, when it lists block IDs, a
// "ResultValues" child with "Value0", "Value1", ... False when a child cannot be made.
bool JRFxWriteStateResults(TiXmlElement* element, const JRFxStateResultArray& list);

class JRFxResultValuesBlock : public JRFxBlock
{
public:
    JRFxResultValuesBlock(JRFxDatabase* database, int id);
    ~JRFxResultValuesBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeBlock() override;

    // The count of the array in use: floats for dimension 1, vectors for 3, else 0.
    int GetNumValues() const;
    // The array in use, null for the other dimension.
    BKFloatArray* GetScalarValues();
    const BKFloatArray* GetScalarValues() const;
    BKVectorArray* GetVectorValues();
    const BKVectorArray* GetVectorValues() const;
    bool HasIDs() const { return m_paIDs != nullptr; }
    // Null without IDs.
    const BKIntArray* GetIDs() const { return m_paIDs; }
    // The index of the value of an item ID, -1 when none. With IDs a binary search (the
    // first index when several values carry the ID); without, IDs 1 to count are implicit.
    int GetIndexOfID(int itemID);

    int GetMapToBlockID() const { return m_iMapToBlockID; }
    int GetMapToBlockType() const { return m_iMapToBlockType; }
    int GetNumDimensions() const { return m_iNumDimensions; }

    // For writers: what WriteBlock writes. SetIDs copies the IDs (null: none); false when
    // the copy cannot be made.
    void SetMapToBlock(int type, int id)
    {
        m_iMapToBlockType = type;
        m_iMapToBlockID = id;
    }
    void SetNumDimensions(int dimensions) { m_iNumDimensions = dimensions; }
    bool SetScalarValues(const BKFloatArray& values);
    bool SetVectorValues(const BKVectorArray& values);
    bool SetIDs(const BKIntArray* ids);

private:
    void FreeIDs();
    bool BuildIDOrder();

    int m_iMapToBlockID = -1;
    int m_iMapToBlockType = 0;
    int m_iNumDimensions = 1;
    BKFloatArray m_aScalarValues;
    BKVectorArray m_aVectorValues;
    BKIntArray* m_paIDs = nullptr;
    // The indices of the IDs ascending by ID, then by index (m_iIDOrderCount entries);
    // null with m_bIDsAscending when the IDs themselves ascend. Built is false until the
    // order is made for the IDs held.
    int* m_piIDOrder = nullptr;
    int m_iIDOrderCount = 0;
    bool m_bIDsAscending = false;
    bool m_bIDOrderBuilt = false;
};

class JRFxResultBlock : public JRFxBlock
{
public:
    JRFxResultBlock(JRFxDatabase* database, int id);
    ~JRFxResultBlock() override;

    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeBlock() override;
    // The root attributes; tried once.
    bool ReadMetaData() override;

    const BKString& GetName() const { return m_sName; }
    const BKString& GetDescription() const { return m_sDescription; }
    int GetResultType() const { return m_iResultType; }
    int GetMapping() const { return m_iResultMapping; }
    // (result ID, section ID).
    BKIntPair GetResultID() const { return m_ResultID; }
    float GetDefaultScaleFactor() const { return m_fDefaultScaleFactor; }

    // A single record with state -1 answers every state; otherwise the first record of
    // the state, or null.
    JRFxStateResult* FindStateResult(int stateID) const;
    int GetNumStateResults() const { return m_apStateResults.GetCount(); }
    JRFxStateResult* GetStateResult(int index) const;

    // For writers: what WriteBlock writes. AddStateResult takes the record (false, the
    // caller keeping it, when the list cannot grow).
    void SetName(const BKString& name) { m_sName = name; }
    void SetDescription(const BKString& description) { m_sDescription = description; }
    void SetResultType(int type) { m_iResultType = type; }
    void SetMapping(int mapping) { m_iResultMapping = mapping; }
    void SetResultID(const BKIntPair& resultID) { m_ResultID = resultID; }
    void SetDefaultScaleFactor(float factor) { m_fDefaultScaleFactor = factor; }
    bool AddStateResult(JRFxStateResult* stateResult);

private:
    void ParseRootAttributes(const TiXmlElement* root);

    BKString m_sName;
    BKString m_sDescription;
    int m_iResultType = JRFX_RESULT_SCALAR;
    int m_iResultMapping = JRFX_MAPPING_NONE;
    BKIntPair m_ResultID{-1, -1};
    float m_fDefaultScaleFactor = 1.0f;
    JRFxStateResultArray m_apStateResults;
};

// Factory makers (new with std::nothrow).
JRFxBlock* JRFxNewResultValuesBlock(JRFxDatabase* database, int id);
JRFxBlock* JRFxNewResultBlock(JRFxDatabase* database, int id);
