// Part transformations and position results of JRF files: the older transformation block
// (*TRANSFORMATIONS, matrices per step), the transformation result block
// (*TRANSFORMATIONRESULT, one matrix) with its step block (*KAVRIOTRANSFORMATION), the
// position result block (*POSITIONRESULTS) with its step block (*KAVRIOPOSITIONRESULT), and
// the set block (BKOJRFSetBlock.h).
//
// Matrices are four groups of three floats in files (columns 0, 1, 2, then the
// translation) and column-major BKMatrix4 in memory with the fourth row (0, 0, 0, 1).
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFSetBlock.h"
#include "BKOJRFStepBlocks.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

// One matrix of a *TRANSFORMATIONS step.
struct JRFTransformationMatrix
{
    // The element or indexed face set block it applies to; -1 in blocks without ids.
    int32_t m_iBlockID = -1;
    BKMatrix4 m_Matrix;
};

using JRFTransformationMatrixArray = BKOArray<JRFTransformationMatrix>;

// "*TRANSFORMATIONS": per step one matrix per element block and per indexed face set
// block. Read only: writing always fails.
class JRFTransformationBlock : public JRFBlock
{
public:
    JRFTransformationBlock(JRFParser* parser, int blockID);
    ~JRFTransformationBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return m_iNumSteps; }
    bool FreeBlock() override;

    // The matrix lists of step index s; null when the data is not read or s is out of range.
    const JRFTransformationMatrixArray* GetElementMatrices(int s) const;
    const JRFTransformationMatrixArray* GetFaceSetMatrices(int s) const;

    BKString m_sName;
    bool m_bWithIDs = false;
    int32_t m_iNumSteps = 0;
    // Per step; exist only while the data is read.
    BKStringArray m_aStepNames;
    BKFloatArray m_aStepTimes;
    BKIntArray m_aStepNumbers;
    // Arrays of m_iNumSteps lists; null while the data is not read.
    JRFTransformationMatrixArray* m_paElementMatrices = nullptr;
    JRFTransformationMatrixArray* m_paFaceSetMatrices = nullptr;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool AllocSteps();
    void FreeSteps();
};

// "*TRANSFORMATIONRESULT": one matrix for the part built from an indexed face set block or
// an element block (for every part when it names neither).
class JRFTransformationResultBlock : public JRFBlock
{
public:
    JRFTransformationResultBlock(JRFParser* parser, int blockID);
    ~JRFTransformationResultBlock() override;

    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return 1; }
    bool FreeBlock() override;

    int GetIFSBlockID() const { return m_iIFSBlockID; }
    int GetElementBlockID() const { return m_iElementBlockID; }
    // Null until the data is read.
    const BKMatrix4* GetMatrix() const { return m_pMatrix; }

    // Owned; absent until read.
    BKMatrix4* m_pMatrix = nullptr;
    int32_t m_iIFSBlockID = -1;
    int32_t m_iElementBlockID = -1;

private:
    bool ParseText();
    bool ParseBinary();
    // The four groups of three floats of the matrix.
    bool ReadMatrixText(float* groups);
    bool ReadMatrixBinary(float* groups);
};

// "*KAVRIOTRANSFORMATION": per step the *TRANSFORMATIONRESULT blocks that apply.
class JRFKavrioTransformationBlock : public JRFKavrioResultStepBlock
{
public:
    JRFKavrioTransformationBlock(JRFParser* parser, int blockID);

    BKString GetDescription() override;
    bool ResolveReferences() override;

protected:
    int ParseDirective(const BKString& word, const BKString& line) override;
    int GetFullHeaderSize() const override { return 100; }
    void ReadHeaderFields(int headerSize) override;
    bool WriteHeaderFields() override;
    void WriteTextDirectives() override;
    const char16_t* GetNoStepsMessage() const override
    {
        return u"No steps in transformation step block (*KAVRIOTRANSFORMATION)";
    }
    IDBudget GetIDBudget() const override { return GetBackedIDBudget({JRF_TRANSFORMATIONRESULT}); }
};

// Arrow type codes of vector position results.
enum JRFArrowType : int
{
    JRF_NORMAL_ARROW = 1,
    JRF_REVERSE_ARROW = 2,
    JRF_DOUBLE_ARROW = 3,
    JRF_NORMAL_ARROW_OUTLINE = 4,
    JRF_SYMMETRIC_ARROW = 101,
    JRF_SYMMETRIC_REVERSE_ARROW = 102,
    JRF_SYMMETRIC_DOUBLE_ARROW = 103,
    JRF_SYMMETRIC_LINE = 104,
    JRF_SYMMETRIC_BARRED_LINE = 105
};

// The name of an arrow type code; "UNKNOWN" for codes without one.
const char16_t* JRFArrowTypeToText(int code);

// "*POSITIONRESULTS": values at points of the model (a scalar or a vector each), optionally
// with the element each belongs to.
class JRFPositionResultBlock : public JRFBlock
{
public:
    // Id mapping kinds.
    enum
    {
        MAP_NONE = 0,
        MAP_ID = 1,
        MAP_INDEX = 2
    };

    JRFPositionResultBlock(JRFParser* parser, int blockID);
    ~JRFPositionResultBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return m_iNumResults; }
    bool FreeBlock() override;

    // Sizes the arrays for n results (count n; positions, values or vectors zero, arrow
    // types 1, item references -1), the item references only when asked; the number of
    // results becomes n. False on the first failed allocation.
    bool AllocResults(int n, bool withItemReferences);

    bool HasItemReferences() const { return m_iIDMapping == MAP_ID || m_iIDMapping == MAP_INDEX; }

    int32_t m_iDimension = 1;
    int32_t m_iNumResults = 0;
    // 0 node block, 1 element block, -1 none.
    int32_t m_iMapToType = -1;
    int32_t m_iMapToBlockID = -1;
    int32_t m_iIDMapping = MAP_NONE;
    bool m_bGlobalPositions = true;
    bool m_bGlobalResults = true;
    uint8_t m_aucVectorColor[3] = {255, 255, 255};
    float m_fScalingFactor = 1.0f;
    // Exist only while the data is read.
    BKIntArray m_aItemReferences;
    BKVectorArray m_aPositions;
    BKFloatArray m_aScalarValues;
    BKVectorArray m_aVectorValues;
    BKIntArray m_aArrowTypes;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    void FreeResults();
};

// "*KAVRIOPOSITIONRESULT": per step the *POSITIONRESULTS blocks holding its values. Reading
// fills the per-step arrays; a block built in memory for writing holds step records.
class JRFKavrioPositionResultBlock : public JRFStepBlockBase
{
public:
    // Most steps a text block may hold.
    static constexpr int kMaxTextSteps = 10000;

    JRFKavrioPositionResultBlock(JRFParser* parser, int blockID);
    ~JRFKavrioPositionResultBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    // Writes the step records; a block without records writes the steps it has read.
    bool WriteBlock() override;
    int GetNumEntries() override { return m_iNumSteps; }
    bool FreeBlock() override;

    int GetNumSteps() const override { return m_apSteps.GetCount(); }
    JRFResultStep* GetStep(int i) const override { return m_apSteps[i]; }
    JRFResultStep* GetStepInfo(int i) const override { return m_apSteps[i]; }

    // Takes ownership; a record whose number exists already is deleted with error 1200
    // "Step already defined". Otherwise inserted in step-number order.
    void AddStep(JRFResultStep* step);

    // The result id as stored (-1 when none).
    int GetResultID() const { return m_iResultID; }
    // Ids of the step serving zero-based state index i: over the steps read when the data
    // is read, else over the step records; -1 when no step serves i.
    int GetNumResultBlockIDs(int i) const;
    int GetResultBlockID(int i, int j) const;

    BKString m_sName;
    BKString m_sDescription;
    int32_t m_iDescriptionBlockID = 0;
    int32_t m_iNumSteps = 0;
    int32_t m_iResultID = -1;
    // Per step, filled by reading (null entry: no ids); the id counts stay after FreeBlock.
    BKOArray<JRFIDList*> m_apStepIDs;
    BKIntArray m_aIDCounts;
    BKStringArray m_aStepNames;
    BKFloatArray m_aStepTimes;
    BKIntArray m_aStepNumbers;
    // Step records of a block built for writing.
    BKOArray<JRFResultStep*> m_apSteps;

protected:
    const BKString& GetNameText() const override { return m_sName; }
    const BKString& GetDescriptionText() const override { return m_sDescription; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool AllocSteps();
    void FreeSteps();
    void DeleteSteps();
    // Index of the step serving state index i, and its ids; -1 / null when none.
    int FindStep(int i, const JRFIDList** ids) const;
    bool WriteText();
    bool WriteBinary();
};
