// Step blocks of JRF files: the step block base with its step records, the result block
// (*RESULTS) that holds the values of one result for one step, the scalar, vector and
// displacement step blocks that list the result blocks of each step, and the visibility
// block.
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cfloat>
#include <climits>
#include <cstdint>

// The part of a step record that every step block shares.
class JRFStep
{
public:
    JRFStep() = default;
    virtual ~JRFStep() = default;

    // Step times above 2.99e38 count as not given.
    bool HasStepTime() const { return m_fStepTime <= 2.99e38f; }

    // The number by which the step is found ("%STEP").
    int32_t m_iStepNumber = -1;
    // "%STEPNAME"; empty = no name.
    BKString m_sStepName;
    // "%STEPTIME"; FLT_MAX = undefined.
    float m_fStepTime = FLT_MAX;
    // The analysis state this step represents; the step number unless a binary file says.
    int32_t m_iStateID = -1;
};

// Step record of the result step blocks: the ids of the blocks holding the step's values.
class JRFResultStep : public JRFStep
{
public:
    // In file order; loaded by ReadBlock, freed by FreeBlock.
    JRFIDList m_aBlockIDs;
};

// Base of the blocks that change from step to step. Each concrete block keeps its records
// sorted by ascending step number (its own AddStep refuses a number that exists already).
class JRFStepBlockBase : public JRFBlock
{
public:
    // Largest step number (and number of binary step records) a step block accepts.
    static constexpr int kMaxStepNumber = 1000000;

    JRFStepBlockBase(JRFParser* parser, int blockID) : JRFBlock(parser, blockID) {}

    virtual int GetNumSteps() const = 0;
    // i in 0 .. GetNumSteps() - 1; not checked.
    virtual JRFStep* GetStep(int i) const = 0;
    // The same record as GetStep.
    virtual JRFStep* GetStepInfo(int i) const = 0;

    // Index of the record numbered n; -1 when there is none.
    int GetStepIndex(int n) const;
    JRFStep* GetStepByNumber(int n) const;
    // Index at which a record numbered n keeps the list sorted: before the first larger one.
    int GetStepInsertIndex(int n) const;
    // Number of the last record, -1 without records.
    int GetLastStepNumber() const;
    // Appends every record's number in list order; false when the array cannot grow.
    bool GetStepNumbers(BKIntArray& out) const;
    // The "%NAME" text, or the description when the name is empty.
    BKString GetName() const;

protected:
    // The texts GetName chooses from.
    virtual const BKString& GetNameText() const = 0;
    virtual const BKString& GetDescriptionText() const = 0;

    // Index of the record that serves zero-based state index i: the last record numbered at
    // most i + 1 of an ascending list, the exact match of i + 1 otherwise; -1 when none.
    int FindSortedStepIndex(int i) const;
    // Index of the first record numbered at least n, of a list sorted by number (the count
    // when there is none): a binary search, for lists of a million steps.
    int LowerBoundStep(int n) const;
    // Index of the record numbered n of a sorted list; -1 when none.
    int FindSortedNumber(int n) const;

    // Inserts the record (owned from here on) in step-number order: 1 inserted; 0 refused,
    // its number being present already; -1 the list could not grow (error 1002). A record
    // not inserted is deleted. The list must be sorted, as every insertion keeps it.
    template <class LIST, class STEP> int InsertStep(LIST& steps, STEP* step)
    {
        const int number = step->m_iStepNumber;
        const int at = LowerBoundStep(number);
        if (at < GetNumSteps() && GetStep(at)->m_iStepNumber == number)
        {
            delete step;
            return 0;
        }
        m_stepIndex.Clear();
        if (!steps.InsertAt(at, step))
        {
            delete step;
            SetAllocError(BK_LOCATION("JRFStepBlockBase::AddStep()"));
            return -1;
        }
        return 1;
    }
    // Error 1200 "Step already defined" for a refused record; the parse goes on.
    void RefuseRepeatedStep();
    // A file error for step numbers above kMaxStepNumber.
    bool CheckStepNumber(int n);
    void RecordsChanged() override { m_stepIndex.Clear(); }

private:
    // The records' numbers for FindSortedStepIndex, built at its first call after the
    // records changed.
    mutable JRFSortedIDIndex m_stepIndex;
};

// Mapping kinds of a result block.
enum JRFResultMapping : int
{
    JRF_MAP_PER_NODE = 0,
    JRF_MAP_PER_ELEMENT = 1,
    JRF_MAP_PER_FACE = 2,
    JRF_MAP_PER_ELEMENT_NODE = 3,
    JRF_MAP_PER_ELEMENT_FACE = 4,
    JRF_MAP_PER_ELEMENT_FACE_NODE = 5,
    JRF_NUM_RESULT_MAPPINGS = 6
};

// "*RESULTS": one value per item (one float, or three for any other dimension), optionally
// with item ids, mapped onto the items of another block.
class JRFResultBlock : public JRFBlock
{
public:
    JRFResultBlock(JRFParser* parser, int blockID);
    ~JRFResultBlock() override;

    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return GetNumValues(); }
    bool FreeBlock() override;

    // Values in memory; 0 before ReadBlock.
    int GetNumValues() const
    {
        return m_iDimension == 1 ? m_aScalarValues.GetCount() : m_aVectorValues.GetCount();
    }
    // The map-to block id when kind is the mapping kind or -1, else -1.
    int GetMapToBlockID(int kind) const
    {
        return (kind == -1 || kind == m_iMappingType) ? m_iMapToBlockID : -1;
    }
    // Parsed and not read: the "%WITH_ID" flag; otherwise whether item ids are held.
    bool HasIDs() const;
    // Value index of an item id (-1 when absent); without ids the items are numbered from 1.
    int GetIndexOfID(int id) const;

    int GetDimension() const { return m_iDimension; }
    int GetMappingType() const { return m_iMappingType; }
    // Values announced by the parse (counted or from the header).
    int GetNumParsedValues() const { return m_iNumValues; }
    // The block's arrays, read first when they are not yet; null when the read fails, for
    // the other dimension (scalars are one-dimensional, vectors three-dimensional) and for
    // ids the block does not hold.
    const BKIntArray* GetIDArray();
    const BKFloatArray* GetScalarArray();
    const BKVectorArray* GetVectorArray();

    BKIntArray m_aIDs;
    BKFloatArray m_aScalarValues;
    BKVectorArray m_aVectorValues;
    bool m_bWithIDs = false;
    int32_t m_iNumValues = 0;
    int32_t m_iDimension = 1;
    int32_t m_iMapToBlockID = -1;
    int32_t m_iMappingType = JRF_MAP_PER_NODE;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadValues();
    void FreeValues();

    BKIntSortedLookup* m_pIDIndex = nullptr;
};

// The common part of the scalar, vector and displacement step blocks and of the
// transformation step block (BKOJRFTransformBlocks.h): per step the ids of the result
// blocks holding its values.
class JRFKavrioResultStepBlock : public JRFStepBlockBase
{
public:
    JRFKavrioResultStepBlock(JRFParser* parser, int blockID);
    ~JRFKavrioResultStepBlock() override;

    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumEntries() override { return GetNumSteps(); }
    bool FreeBlock() override;

    int GetNumSteps() const override { return m_apSteps.GetCount(); }
    JRFResultStep* GetStep(int i) const override { return m_apSteps[i]; }
    JRFResultStep* GetStepInfo(int i) const override { return m_apSteps[i]; }

    // Takes ownership; a record whose number exists already is deleted with error 1200
    // "Step already defined". Otherwise inserted in step-number order.
    void AddStep(JRFResultStep* step);

    // The result id, or the block id when it is negative.
    int GetResultID() const { return m_iResultID < 0 ? m_iBlockID : m_iResultID; }
    // The record serving zero-based state index i; -1 when none.
    int FindStepIndex(int i) const { return FindSortedStepIndex(i); }
    // Block ids of the record serving state index i; -1 when none.
    int GetNumResultBlockIDs(int i) const;
    int GetResultBlockID(int i, int j) const;

    BKString m_sName;
    BKString m_sDescription;
    int32_t m_iResultID = -1;
    bool m_bStateIDsStored = false;
    BKOArray<JRFResultStep*> m_apSteps;

protected:
    const BKString& GetNameText() const override { return m_sName; }
    const BKString& GetDescriptionText() const override { return m_sDescription; }

    // HasMapping of the scalar and vector blocks.
    bool HasResultMapping(int k, int s) const;

    // A directive of the concrete block; 1 handled, 0 unknown, -1 failed (error recorded).
    virtual int ParseDirective(const BKString& word, const BKString& line) = 0;
    // The fixed-size binary header: minimum 92, the full size, and the fields after the
    // number of steps (read while the header bytes read are below the header size).
    virtual int GetFullHeaderSize() const = 0;
    virtual void ReadHeaderFields(int headerSize) = 0;
    virtual bool WriteHeaderFields() = 0;
    // Text lines between the header line and the first "%STEP".
    virtual void WriteTextDirectives() = 0;
    // The lines between "Name" and "Num Steps" of the description; none by default.
    virtual void AppendDescription(BKString&) {}
    // Message for ReadBlock without steps.
    virtual const char16_t* GetNoStepsMessage() const = 0;
    // What the steps' text lists may hold: they name "*RESULTS" blocks.
    virtual IDBudget GetIDBudget() const { return GetBackedIDBudget({JRF_RESULTS}); }

    // Reads the optional int after the fields read so far when the header holds it.
    int ReadOptionalInt(int headerSize, int fallback);
    float ReadOptionalFloat(int headerSize, float fallback);

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    void DeleteSteps();
    void FreeBlockIDs();
    // The text parse: records in file order, then sorted with repeated numbers refused.
    bool AppendStep(JRFResultStep* step);
    void SortAndDropRepeatedSteps();

    // Number of the first record after the parse (the first group's record, possibly
    // renumbered by "%STEP" lines before the first data line).
    int32_t m_iFirstStepNumber = 1;
};

// The common part of the scalar and the vector step block: a result of a section, with a
// scale factor and a description that may be a description block.
class JRFKavrioSectionResultBlock : public JRFKavrioResultStepBlock
{
public:
    JRFKavrioSectionResultBlock(JRFParser* parser, int blockID)
        : JRFKavrioResultStepBlock(parser, blockID)
    {
    }

    // True when a *RESULTS block listed by the record serving state index s (any record
    // for s = -1) exists in the parser and has mapping kind k.
    bool HasMapping(int k, int s) const { return HasResultMapping(k, s); }

    int32_t m_iDescriptionBlockID = 0;
    float m_fScaleFactor = 1.0f;
    int32_t m_iSectionID = -1;

protected:
    int ParseDirective(const BKString& word, const BKString& line) override;
    // "%OFFSET" and the directives of the concrete block, as ParseDirective.
    virtual int ParseOwnDirective(const BKString& word, const BKString& line) = 0;
    int GetFullHeaderSize() const override { return 104; }
    void ReadHeaderFields(int headerSize) override;
    bool WriteHeaderFields() override;
    void WriteTextDirectives() override;
    void AppendDescription(BKString& text) override;
};

// "*KAVRIOSCALAR": a scalar result, step by step.
class JRFKavrioScalarBlock : public JRFKavrioSectionResultBlock
{
public:
    JRFKavrioScalarBlock(JRFParser* parser, int blockID);

    float m_fOffset = 0.0f;

protected:
    int ParseOwnDirective(const BKString& word, const BKString& line) override;
    const char16_t* GetNoStepsMessage() const override
    {
        return u"No steps in scalar result block";
    }
};

// "*KAVRIOVECTOR": a vector result, step by step.
class JRFKavrioVectorBlock : public JRFKavrioSectionResultBlock
{
public:
    JRFKavrioVectorBlock(JRFParser* parser, int blockID);

    float m_afOffset[3] = {0.0f, 0.0f, 0.0f};
    bool m_bXValues = false;
    bool m_bYValues = false;
    bool m_bZValues = false;
    bool m_bDeformation = false;

protected:
    int ParseOwnDirective(const BKString& word, const BKString& line) override;
    const char16_t* GetNoStepsMessage() const override
    {
        return u"No steps in vector result block";
    }
};

// "*KAVRIODISPLACEMENT": the displacements, step by step.
class JRFKavrioDisplacementBlock : public JRFKavrioResultStepBlock
{
public:
    JRFKavrioDisplacementBlock(JRFParser* parser, int blockID);

    float GetScaleFactor() const { return m_fDefaultScaleFactor; }
    bool IsRelative() const { return m_bRelative; }

    float m_fDefaultScaleFactor = 1.0f;
    bool m_bRelative = false;

protected:
    int ParseDirective(const BKString& word, const BKString& line) override;
    int GetFullHeaderSize() const override { return 108; }
    void ReadHeaderFields(int headerSize) override;
    bool WriteHeaderFields() override;
    void WriteTextDirectives() override;
    void AppendDescription(BKString& text) override;
    const char16_t* GetNoStepsMessage() const override
    {
        return u"No steps in displacement result block";
    }
};

// "*KAVRIOVISIBILITY": per step the *RESULTS blocks whose items turn to the opposite of the
// default visibility. Read only; it cannot be written.
class JRFKavrioVisibilityBlock : public JRFBlock
{
public:
    // Most steps a visibility block may hold.
    static constexpr int kMaxSteps = 10000;

    JRFKavrioVisibilityBlock(JRFParser* parser, int blockID);
    ~JRFKavrioVisibilityBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    // Always false: the block cannot be written.
    bool WriteBlock() override;
    int GetNumEntries() override { return m_iNumSteps; }
    bool FreeBlock() override;

    // Ids of the step serving zero-based state index i; -1 when none or not read.
    int GetNumResultBlockIDs(int i) const;
    int GetResultBlockID(int i, int j) const;

    BKString m_sName;
    BKString m_sDescription;
    int32_t m_iDescriptionBlockID = 0;
    int32_t m_iNumSteps = 0;
    bool m_bDefaultVisible = true;
    // Per step (null entry: no ids); exist only while the block is read.
    BKOArray<JRFIDList*> m_apStepIDs;
    BKIntArray m_aIDCounts;
    BKStringArray m_aStepNames;
    BKFloatArray m_aStepTimes;
    BKIntArray m_aStepNumbers;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    void FreeSteps();
    int FindStep(int i) const;
};
