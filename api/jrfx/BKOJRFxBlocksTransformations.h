// The two blocks of a transformation result, which moves parts rigidly from state to state.
// JRFxTransformationResultsBlock ("TransformationResults") names the result, gives its
// result ID and lists per state the IDs of the value blocks of that state;
// JRFxTransformationResultValuesBlock ("TransformationResultValues") holds one 4x4 matrix and
// names the element or face-set block whose parts it moves.
#pragma once

#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOMath.h"
#include "BKOString.h"

class JRFxDatabase;
class TiXmlElement;

class JRFxTransformationResultValuesBlock : public JRFxBlock
{
public:
    JRFxTransformationResultValuesBlock(JRFxDatabase* database, int id);
    ~JRFxTransformationResultValuesBlock() override;

    // "MapToBlockID", "MapToBlockType" and the rows "Row1" to "Row4"; a missing row leaves
    // that row of the matrix as it was.
    bool ReadBlock() override;
    bool WriteBlock() override;
    // Does nothing: a read matrix stays until the block is deleted.
    void FreeBlock() override;

    // Column-major, as BKMatrix4 keeps it; the document's rows are the matrix rows.
    const BKMatrix4& GetMatrix() const { return m_matrix; }
    BKMatrix4& GetMatrix() { return m_matrix; }
    int GetMapToBlockID() const { return m_iMapToBlockID; }
    // A block type (JRFX_BT_INDEXED_FACE_SET or JRFX_BT_ELEMENTS for the reader);
    // JRFX_INVALID_BLOCK_TYPE when the name was missing or unknown.
    int GetMapToBlockType() const { return m_iMapToBlockType; }

    // For writers.
    void SetMatrix(const BKMatrix4& matrix) { m_matrix = matrix; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    void SetMapToBlockType(int type) { m_iMapToBlockType = type; }

private:
    BKMatrix4 m_matrix;
    int m_iMapToBlockID = -1;
    int m_iMapToBlockType;
};

class JRFxTransformationResultsBlock : public JRFxBlock
{
public:
    JRFxTransformationResultsBlock(JRFxDatabase* database, int id);
    // Deletes the state records.
    ~JRFxTransformationResultsBlock() override;

    // The root attributes, then one record per "State" child, in document order.
    bool ReadBlock() override;
    bool WriteBlock() override;
    // Deletes every record and clears the data-read flag; the name and result ID stay.
    void FreeBlock() override;
    // "Name" and "ResultID" once; a failed metadata read is not retried.
    bool ReadMetaData() override;

    const BKString& GetName() const { return m_sName; }
    int GetResultID() const { return m_iResultID; }
    // The first record whose state ID equals the one asked, null when none does; a record
    // with state ID -1 answers only a request for -1.
    JRFxStateResult* FindStateResult(int stateID) const;

    // The records in document order.
    const JRFxStateResultArray& GetStateResults() const { return m_aStateResults; }

    // For writers.
    void SetName(const BKString& name) { m_sName = name; }
    void SetResultID(int id) { m_iResultID = id; }
    // Appends the record, which the block then owns (deleted also when appending fails);
    // false for null or a failed allocation.
    bool AddStateResult(JRFxStateResult* stateResult);

private:
    // "Name" and "ResultID" of the root into the members.
    void ParseRootAttributes(const TiXmlElement* root);

    BKString m_sName;
    int m_iResultID = -1;
    JRFxStateResultArray m_aStateResults;
};

// The factory's makers of the two classes (new with std::nothrow).
JRFxBlock* JRFxMakeTransformationResultValuesBlock(JRFxDatabase* database, int id);
JRFxBlock* JRFxMakeTransformationResultsBlock(JRFxDatabase* database, int id);
