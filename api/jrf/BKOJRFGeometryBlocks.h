// The JRF blocks of the model geometry: "*INDEXEDFACESET" (one surface part as polygons
// over the nodes of a node block), "*CROSSECTIONS" and "*DIRECTIONS" (beam sections and
// orientations that element groups name), and "*KAVRIOGEOMETRY" (which face-set and
// element blocks make up the geometry, step by step).
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFStepBlocks.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKPartIFS;

class JRFIndexedFaceSetBlock : public JRFPartBlock
{
public:
    JRFIndexedFaceSetBlock(JRFParser* parser, int blockID);
    ~JRFIndexedFaceSetBlock() override;

    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of polygons held (0 before ReadBlock).
    int GetNumEntries() override;
    bool FreeBlock() override;

    // A new face set (the caller's) with the polygons as the block holds them, after
    // checking that node indices lie within the node block; null after recording an error.
    BKPartIFS* GetIFS();

    bool HasIDs() const { return m_bWithIDs; }
    int GetNumPolygons() const { return m_iNumPolygons; }
    int GetNumReferences() const { return m_iNumReferences; }
    const BKIntArray& GetConnectivity() const { return m_aiConnectivity; }
    const BKIntArray& GetPolygonStarts() const { return m_aiPolygonStarts; }
    const BKIntArray& GetPolygonIDs() const { return m_aiPolygonIDs; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    // The polygons of either form, the node references made zero-based unless they are IDs.
    bool ReadPolygons();
    void FreeArrays();

    BKIntArray m_aiConnectivity;
    BKIntArray m_aiPolygonStarts;
    BKIntArray m_aiPolygonIDs;
    int32_t m_iNumPolygons = 0;
    int32_t m_iNumReferences = 0;
};

// Section type codes; the words of text files are their names.
enum JRFCrossSectionType : int32_t
{
    JRF_SECTION_IORH = 0,
    JRF_SECTION_PIPE = 1,
    JRF_SECTION_BOX = 2,
    JRF_SECTION_CYLINDER = 3,
    JRF_SECTION_L = 4,
    JRF_SECTION_CHANNEL = 5,
    JRF_SECTION_BAR = 6,
    JRF_SECTION_UNSYMMETRIC_I = 7,
    JRF_SECTION_CONE = 8,
    JRF_SECTION_NONE = -999
};

// Codes 0 to 8 stay, every other code is NONE.
int JRFCrossSectionTypeFromCode(int code);
// The type of a (trimmed, any case) type word; NONE when the word names none.
int JRFCrossSectionTypeFromWord(const BKString& word);
// "NONE" for NONE and for codes outside the table.
const char16_t* JRFCrossSectionTypeToWord(int type);

struct JRFCrossSectionRecord
{
    int GetNumEccentricities() const;
    bool HasEccentricities() const { return GetNumEccentricities() > 0; }
    bool HasOffsets() const;

    int32_t m_iType = JRF_SECTION_NONE;
    BKFloatArray m_afParameters;
    BKVector m_avEccentricities[3];
    float m_fOffsetY = 0.0f;
    float m_fOffsetZ = 0.0f;
};

class JRFCrossections : public JRFBlock
{
public:
    JRFCrossections(JRFParser* parser, int blockID);
    ~JRFCrossections() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of sections.
    int GetNumEntries() override;

    int GetNumSections() const { return m_aSections.GetCount(); }
    // Section index i in 0 .. count - 1, not checked.
    JRFCrossSectionRecord GetSection(int i) const { return m_aSections[i]; }
    int GetSectionType(int i) const { return m_aSections[i].m_iType; }
    BKFloatArray GetParameters(int i) const { return m_aSections[i].m_afParameters; }
    const BKVector& GetEccentricity(int i, int j) const
    {
        return m_aSections[i].m_avEccentricities[j];
    }
    float GetOffsetY(int i) const { return m_aSections[i].m_fOffsetY; }
    float GetOffsetZ(int i) const { return m_aSections[i].m_fOffsetZ; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();

    int32_t m_iCount = 0;
    BKOArray<JRFCrossSectionRecord> m_aSections;
};

class JRFDirections : public JRFBlock
{
public:
    JRFDirections(JRFParser* parser, int blockID);
    ~JRFDirections() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of directions.
    int GetNumEntries() override;

    const BKVectorArray& GetDirections() const { return m_avDirections; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();

    int32_t m_iCount = 0;
    BKVectorArray m_avDirections;
};

// A step of the geometry block: the parts of the geometry from this step on.
class JRFKavrioGeometryStep : public JRFStep
{
public:
    // The geometry ID when it is 0 or more, else the step number.
    int GetGeometryID() const { return m_iGeometryID >= 0 ? m_iGeometryID : m_iStepNumber; }

    // "%GEOMETRY_ID"; -1 = not given.
    int32_t m_iGeometryID = -1;
    JRFIDList m_aIFSBlockIDs;
    JRFIDList m_aElementBlockIDs;
};

// Parts of a step are numbered from 0: the face-set blocks of its list first, then its
// element blocks.
class JRFKavrioGeometryBlock : public JRFStepBlockBase
{
public:
    JRFKavrioGeometryBlock(JRFParser* parser, int blockID);
    ~JRFKavrioGeometryBlock() override;

    BKString GetDescription() override;
    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // 0 before parsing, else the block IDs listed over all steps.
    int GetNumEntries() override;
    bool FreeBlock() override;

    int GetNumSteps() const override { return m_apSteps.GetCount(); }
    JRFKavrioGeometryStep* GetStep(int i) const override { return m_apSteps[i]; }
    JRFKavrioGeometryStep* GetStepInfo(int i) const override { return m_apSteps[i]; }

    // Takes ownership and keeps the steps sorted; a step number held already records 1200
    // and deletes the record.
    bool AddStep(JRFKavrioGeometryStep* step);
    // The step record in effect at zero-based state index a; -1 when none.
    int FindStepIndex(int a) const { return FindSortedStepIndex(a); }
    // List counts of step record i; 0 outside the steps.
    int GetNumIFSParts(int stepIndex) const;
    int GetNumElementParts(int stepIndex) const;
    // Block ID of a part of the step in effect at state index a; -1 when there is no such
    // step or part.
    int GetIFSBlockID(int a, int part) const;
    int GetElementBlockID(int a, int part) const;
    // The most parts of any step; index gets the first step with that many, and stays as
    // it was when no step has a part.
    int GetLargestStep(int& index) const;
    // Name, part ID and colour of the block of part p of step record j (j < 0: the step
    // with the most parts); empty, -1 or false when there is none.
    BKString GetPartName(int part, int step) const;
    int GetPartID(int part, int step) const;
    bool GetPartColor(int part, int step, float color[3]) const;
    // Appends every step's geometry ID in record order; false when the array cannot grow.
    bool GetGeometryIDs(BKIntArray& out) const;
    // Geometry ID of the first step listing the element block; -1 when none does.
    int FindGeometryIDOfElementBlock(int elementBlockID) const;

    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    bool HasStateIDs() const { return m_bStepsHaveStateIDs; }
    bool HasGeometryIDs() const { return m_bStepsHaveGeometryIDs; }

protected:
    const BKString& GetNameText() const override { return m_strName; }
    const BKString& GetDescriptionText() const override { return m_strDescription; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    bool AssignUniqueGeometryIDs();
    // The face-set or element block of a part of step record j (j < 0: the largest step).
    JRFBlock* FindPartBlock(int part, int step) const;
    void DeleteSteps();
    void FreeLists();
    // The text parse: records in file order, then sorted; a repeated number fails the parse.
    bool AppendStep(JRFKavrioGeometryStep* step);
    bool SortSteps();

    BKString m_strName;
    BKString m_strDescription;
    int32_t m_iDescriptionBlockID = 0;
    BKOArray<JRFKavrioGeometryStep*, JRFKavrioGeometryStep*> m_apSteps;
    bool m_bStepsHaveStateIDs = false;
    bool m_bStepsHaveGeometryIDs = false;
    // Text: number of the first step after the parse ("%STEP" lines before the first list
    // renumber it), which the read pass starts with.
    int32_t m_iFirstStepNumber = 1;
};
