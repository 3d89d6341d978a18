// What a data interface reports about a database before any state is loaded: its FEM
// models, states, geometries with their parts, results, transformations, sets and result
// sections. Descriptions only; no node, element or result value lives here.
#pragma once

#include "../foundation/BKOArray.h"
#include "../foundation/BKOIndexByID.h"
#include "../foundation/BKOObject.h"
#include "../foundation/BKOString.h"
#include "../foundation/BKOTemplateArray.h"
#include "../foundation/BKOValues.h"

#include <climits>
#include <cstdint>

class BKDatabase;
// The most frames a frame set builds in one run. Every state is at least one frame, so a
// reader refuses a file of more states before it collects them.
constexpr int BK_MAX_NUM_FRAMES = 100000;

// Drawing attributes of a part, defined by the display layer; a part info only owns one.

class BKDataFEMModelInfo : public BKObject
{
public:
    BKDataFEMModelInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    int32_t m_iID = -1;
    BKString m_sName;
    // Models are created on state load only for infos with this flag.
    bool m_bReadFromInterface = false;
};

class BKDataStateInfo : public BKObject
{
public:
    BKDataStateInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }
    // "Time", "Frequency" or "Load case" for types 0 to 2, else empty.
    BKString GetTypeName() const;
    // The geometry id of model i; -1 when the geometry list is shorter.
    int GetGeometryIDAt(int i) const
    {
        return i >= 0 && i < m_aiGeometryIDs.GetCount() ? m_aiGeometryIDs[i] : -1;
    }

    int32_t m_iID = -1;
    int32_t m_iParentID = -1;
    bool m_bGroup = false;
    BKString m_sName;
    // Undefined above 2.99e38.
    float m_fRefValue = 0.0f;
    // 0 time, 1 frequency, 2 load case, 3 none.
    int32_t m_stateType = 0;
    BKIntArray m_aiModelIDs;
    // Parallel to m_aiModelIDs: the geometry id each model uses in this state.
    BKIntArray m_aiGeometryIDs;
};

class BKDataFEMPartInfo : public BKObject
{
public:
    BKDataFEMPartInfo();
    ~BKDataFEMPartInfo() override;
    BKDataFEMPartInfo(const BKDataFEMPartInfo&) = delete;
    BKDataFEMPartInfo& operator=(const BKDataFEMPartInfo&) = delete;
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    // The part's display attributes, owned; the frame layer stores its own attribute
    // objects here, so the data model only knows them as objects.
    BKObject* GetAttributes() const { return m_pAttributes; }
    // Takes ownership; the previously held object is deleted unless it is the same one.
    void SetAttributes(BKObject* attributes);

    int32_t m_iID = -1;
    BKString m_sName;
    BKString m_sDescription;

private:
    BKObject* m_pAttributes = nullptr;
};

using BKDataFEMPartInfoINPArray = BKTemplateINPArray_NRP<BKDataFEMPartInfo>;

class BKDataFEMGeometryInfo : public BKObject
{
public:
    BKDataFEMGeometryInfo();
    void Dump() override;

    // The first listed geometry id, -1 for an info that applies to every geometry.
    int GetID() const { return m_aiIDs.GetCount() > 0 ? m_aiIDs[0] : -1; }
    const BKString& GetName() const { return m_sName; }
    // An empty id list applies to every geometry id.
    bool AppliesToGeometry(int geometryID) const;
    // The first part info with the id, or null; hashed, so that a look-up per part stays
    // cheap on geometries of many parts.
    BKDataFEMPartInfo* FindPartInfoByID(int id) const;

    BKIntArray m_aiIDs;
    BKString m_sName;
    BKString m_sDescription;
    // A reader appends each info and gives it its id before any look-up.
    BKDataFEMPartInfoINPArray m_apPartInfo;

private:
    BKFirstIndexByID m_partInfoIndex;
};

class BKDataResultInfo : public BKObject
{
public:
    BKDataResultInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    int32_t m_iID = -1;
    int32_t m_iParentID = -1;
    bool m_bGroup = false;
    BKString m_sName;
    BKString m_sOrigName;
    // 0 scalar, 1 vector, 2 displacement, 3 visibility, 4 tensor, 5 element result.
    int32_t m_resultType = 0;
    // 1 node ... 7 polygon node; 99 = not given.
    int32_t m_mapping = 99;
    // Empty: the result has no sections.
    BKIntArray m_aiSectionIDs;
    // Empty: the result exists for every FEM model.
    BKIntArray m_aiFEMModelIDs;
    float m_fScaleFactor = 1.0f;
    BKString m_sSubtitle;
    // m_fScaleFactor was given by the file.
    bool m_bHasScaleFactor = false;
};

class BKDataSetInfo : public BKObject
{
public:
    BKDataSetInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    int32_t m_iID = -1;
    BKString m_sName;
    BKString m_sDescription;
    int32_t m_type = 0;
    // INT_MAX: no count given.
    int32_t m_iNumItems = INT_MAX;
};

class BKDataTransformationInfo : public BKObject
{
public:
    BKDataTransformationInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    int32_t m_iID = -1;
    BKString m_sName;
    // Empty: the transformation exists for every FEM model.
    BKIntArray m_aiFEMModelIDs;
};

class BKDataResultSectionInfo : public BKObject
{
public:
    BKDataResultSectionInfo();
    void Dump() override;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }

    int32_t m_iID = -1;
    BKString m_sName;
};

// Per-element property record; only owned and deleted here.
class BKDataElementPropertyInfo : public BKObject
{
public:
    BKDataElementPropertyInfo();
};

using BKDataFEMModelInfoINPArray = BKTemplateINPArray_NRP<BKDataFEMModelInfo>;
using BKDataStateInfoINPArray = BKTemplateINPArray_NRP<BKDataStateInfo>;
using BKDataFEMGeometryInfoINPArray = BKTemplateINPArray_NRP<BKDataFEMGeometryInfo>;
using BKDataResultInfoINPArray = BKTemplateINPArray_NRP<BKDataResultInfo>;
using BKDataTransformationInfoINPArray = BKTemplateINPArray_NRP<BKDataTransformationInfo>;
using BKDataSetInfoINPArray = BKTemplateINPArray_NRP<BKDataSetInfo>;
using BKDataResultSectionInfoINPArray = BKTemplateINPArray_NRP<BKDataResultSectionInfo>;
using BKDataElementPropertiesINPArray = BKTemplateINPArray_NRP<BKDataElementPropertyInfo>;

class BKDatabaseMetaData : public BKObject
{
public:
    explicit BKDatabaseMetaData(BKDatabase* owner);
    BKDatabaseMetaData(const BKDatabaseMetaData&) = delete;
    BKDatabaseMetaData& operator=(const BKDatabaseMetaData&) = delete;
    void Dump() override;

    BKDatabase* GetOwner() const { return m_pOwner; }

    // Empties every array, deleting the records; the scalar members keep their values.
    void Clear();
    // Ids of the non-group states in array order, each once.
    void GetStateIDs(BKIntArray& ids) const;
    // FEM model info ids in array order, each once.
    void GetFEMModelIDs(BKIntArray& ids) const;
    // Every set info id in array order; empty when the room cannot be allocated.
    void GetSetIDs(BKIntArray& ids) const;
    int GetNumStates() const;
    // The index of the first state info with the id, or -1; hashed, so that a look-up per
    // state stays cheap on files of many states.
    int FindStateInfoIndex(int id) const;
    BKDataStateInfo* FindStateInfo(int id) const;
    // The first part with the pair's part id in the first geometry info, in array order,
    // that applies to the pair's geometry id and has one; null when none.
    BKDataFEMPartInfo* GetPartInfo(const BKIntPair& key) const;

private:
    BKDatabase* m_pOwner;
    BKFirstIndexByID m_stateInfoIndex;

public:
    // 4 with the label "Step", or 1 with "Time".
    int32_t m_stepKind = 1;
    BKString m_sFileDetails;
    BKString m_sStepLabel;
    int32_t m_bHasPrecomputedItems = 0;
    BKDataFEMModelInfoINPArray m_apFEMModelInfo;
    BKDataStateInfoINPArray m_apStateInfo;
    BKDataFEMGeometryInfoINPArray m_apFEMGeometryInfo;
    BKDataResultInfoINPArray m_apScalarInfo;
    BKDataResultInfoINPArray m_apVectorInfo;
    BKDataResultInfoINPArray m_apDisplacementInfo;
    BKDataResultInfoINPArray m_apVisibilityResultInfo;
    BKDataResultInfoINPArray m_apTensorInfo;
    BKDataResultInfoINPArray m_apElementResultInfo;
    BKDataTransformationInfoINPArray m_apTransformationInfo;
    BKDataSetInfoINPArray m_apSetInfo;
    BKDataResultSectionInfoINPArray m_apResultSectionInfo;
    BKDataElementPropertiesINPArray m_apElementPropertyInfo;
};
