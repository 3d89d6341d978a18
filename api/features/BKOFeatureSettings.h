// The definitions of the scene features: plain records copied by value. Every setter
// stores a value only when it differs from the stored one and then raises the change
// counter, by which the frames tell that what they computed from a copy is out of date.
// A result id pair (result id, section id) with a negative result id means none. The
// element filter (mask, value) lets an element take part only when its flag byte AND mask
// equals value; the frame generator sets it, property groups neither apply nor export it.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKNodes;
class BKPartIFS;

// Properties of class 115, cut planes.
enum : int
{
    BK_PS_CP_DESCRIPTION = 13001,
    BK_PV_CP_POSITION = 13002,
    BK_PV_CP_NORMAL = 13003,
    BK_PR_CP_MAP_SCALAR_RES_ID = 13004,
    BK_PR_CP_MAP_VECTOR_RES_ID = 13005,
    BK_PB_CP_COMPUTE_GRID = 13006,
    BK_PF_CP_GRID_SPACING = 13007,
    BK_PB_CP_RELATIVE_GRID_SPACING = 13008,
    BK_PF_CP_GRID_OFFSET_I = 13009,
    BK_PF_CP_GRID_OFFSET_J = 13010,
    BK_PF_CP_GRID_ROTATION = 13011,
    BK_PB_CP_VISIBLE_PARTS_ONLY = 13012,
    BK_PB_CP_SHOW_REG_GRID_LINES = 13030,
    BK_PB_CP_SHOW_REG_GRID_VECTORS = 13031,
    BK_PB_CP_SHOW_REG_GRID_LABELS = 13032,
    BK_PR_CP_CONTOUR_LINES_RES_ID = 13033,
    BK_PI_CP_ASSOCIATED_CLIP_PLANE_ID = 13034,
    BK_PB_CP_USE_PER_NODE_SCALAR_RES = 13035,
    BK_PB_CP_VEC_RES_AS_DISPLACEMENT = 13036,
    BK_PI_CP_ATTACH_TO_PART_INDEX = 13037,
};

// Properties of class 116, iso surfaces.
enum : int
{
    BK_PS_IS_DESCRIPTION = 14001,
    BK_PF_IS_ISO_SCALAR_VALUE = 14002,
    BK_PR_IS_ISO_SCALAR_RESULT_ID = 14003,
    BK_PR_IS_MAP_SCALAR_RESULT_ID = 14004,
    BK_PR_IS_MAP_VECTOR_RESULT_ID = 14005,
    BK_PB_IS_VISIBLE_PARTS_ONLY = 14006,
};

// Properties of class 121, cut surfaces. 18007 and 18008 hold the objects themselves.
enum : int
{
    BK_PS_CU_DESCRIPTION = 18001,
    BK_PR_CU_MAP_SCALAR_RES_ID = 18002,
    BK_PR_CU_MAP_VECTOR_RES_ID = 18003,
    BK_PR_CU_CONTOUR_LINES_RES_ID = 18004,
    BK_PM_CU_TRANSFORMATION_MATRIX = 18005,
    BK_PB_CU_VISIBLE_PARTS_ONLY = 18006,
    BK_PP_CU_PART_IFS_PTR = 18007,
    BK_PN_CU_NODES_PTR = 18008,
};

// What every feature definition carries: its ID and description, the results it shows
// (mapped scalar as fringes, contour lines, mapped vectors), whether it is computed on
// visible parts only, the element filter and the change counter.
class BKFeatureDefinition
{
public:
    bool SetID(int id) { return Change(m_iID, int32_t(id)); }
    bool SetDescription(const BKString& description)
    {
        return Change(m_strDescription, description);
    }
    bool SetMapScalarResultID(const BKIntPair& ids) { return Change(m_MapScalarResultID, ids); }
    bool SetMapVectorResultID(const BKIntPair& ids) { return Change(m_MapVectorResultID, ids); }
    bool SetVisiblePartsOnly(bool on) { return Change(m_bVisiblePartsOnly, on); }
    // One change when either byte differs.
    bool SetElementFilter(uint8_t mask, uint8_t value);
    // Forces the frames to compute the item again.
    void IncrementChangeCounter() { ++m_iChangeCounter; }

    int GetID() const { return m_iID; }
    const BKString& GetDescription() const { return m_strDescription; }
    const BKIntPair& GetMapScalarResultID() const { return m_MapScalarResultID; }
    const BKIntPair& GetContourLinesResultID() const { return m_ContourLinesResultID; }
    const BKIntPair& GetMapVectorResultID() const { return m_MapVectorResultID; }
    bool GetVisiblePartsOnly() const { return m_bVisiblePartsOnly; }
    void GetElementFilter(uint8_t& mask, uint8_t& value) const
    {
        mask = m_ucElementFilterMask;
        value = m_ucElementFilterValue;
    }
    int GetChangeCounter() const { return m_iChangeCounter; }

protected:
    BKFeatureDefinition();

    // Stores a differing value and counts the change. Floats compare unequal when either
    // is NaN, so a NaN always counts as a change.
    template <class T> bool Change(T& member, const T& value)
    {
        if (!(member != value))
            return false;
        member = value;
        ++m_iChangeCounter;
        return true;
    }
    bool SetContourLinesResultID(const BKIntPair& ids)
    {
        return Change(m_ContourLinesResultID, ids);
    }
    void ResetChangeCounter() { m_iChangeCounter = 0; }

private:
    int32_t m_iID;
    BKString m_strDescription;
    BKIntPair m_MapScalarResultID;
    BKIntPair m_ContourLinesResultID;
    BKIntPair m_MapVectorResultID;
    bool m_bVisiblePartsOnly;
    uint8_t m_ucElementFilterMask;
    uint8_t m_ucElementFilterValue;
    int32_t m_iChangeCounter;
};

// A plane (a point in it and a normal of any length) cut through the elements, the results
// shown on the cut and the regular grid that may sample them.
class BKCutPlaneSettings : public BKFeatureDefinition
{
public:
    BKCutPlaneSettings();

    using BKFeatureDefinition::SetContourLinesResultID;
    // False when nothing changed.
    bool SetPosition(const BKVector& position) { return Change(m_vPosition, position); }
    bool SetNormal(const BKVector& normal) { return Change(m_vNormal, normal); }
    bool SetUsePerNodeScalarResult(bool on) { return Change(m_bUsePerNodeScalarResult, on); }
    bool SetAssociatedClipPlaneID(int id) { return Change(m_iAssociatedClipPlaneID, int32_t(id)); }
    bool SetComputeGrid(bool on) { return Change(m_bComputeGrid, on); }
    // Both as one value.
    bool SetGridSpacing(float spacing, bool relative);
    bool SetGridOffsetI(float offset) { return Change(m_fGridOffsetI, offset); }
    bool SetGridOffsetJ(float offset) { return Change(m_fGridOffsetJ, offset); }
    bool SetGridRotation(float radians) { return Change(m_fGridRotation, radians); }
    // The nodes of the cut move along the normal by the mapped vectors (a carpet plot).
    bool SetVectorResultAsDisplacement(bool on)
    {
        return Change(m_bVectorResultAsDisplacement, on);
    }
    // -1: the plane stays where the definition puts it; a part index: it follows that
    // part's draw matrix.
    bool SetAttachToPartIndex(int index) { return Change(m_iAttachToPartIndex, int32_t(index)); }

    const BKVector& GetPosition() const { return m_vPosition; }
    const BKVector& GetNormal() const { return m_vNormal; }
    bool GetUsePerNodeScalarResult() const { return m_bUsePerNodeScalarResult; }
    int GetAssociatedClipPlaneID() const { return m_iAssociatedClipPlaneID; }
    bool GetComputeGrid() const { return m_bComputeGrid; }
    float GetGridSpacing() const { return m_fGridSpacing; }
    bool GetRelativeGridSpacing() const { return m_bRelativeGridSpacing; }
    float GetGridOffsetI() const { return m_fGridOffsetI; }
    float GetGridOffsetJ() const { return m_fGridOffsetJ; }
    float GetGridRotation() const { return m_fGridRotation; }
    bool GetVectorResultAsDisplacement() const { return m_bVectorResultAsDisplacement; }
    int GetAttachToPartIndex() const { return m_iAttachToPartIndex; }

private:
    BKVector m_vPosition;
    BKVector m_vNormal;
    bool m_bUsePerNodeScalarResult;
    int32_t m_iAssociatedClipPlaneID;
    bool m_bComputeGrid;
    float m_fGridSpacing;
    bool m_bRelativeGridSpacing;
    float m_fGridOffsetI;
    float m_fGridOffsetJ;
    float m_fGridRotation;
    bool m_bVectorResultAsDisplacement;
    int32_t m_iAttachToPartIndex;
};

// The surface inside the elements on which the iso scalar equals the iso value. The
// contour-lines result has no property and no setter: it travels only with a copied
// definition.
class BKIsoSurfaceSettings : public BKFeatureDefinition
{
public:
    BKIsoSurfaceSettings();

    bool SetIsoValue(float value) { return Change(m_fIsoValue, value); }
    bool SetIsoScalarResultID(const BKIntPair& ids) { return Change(m_IsoScalarResultID, ids); }

    float GetIsoValue() const { return m_fIsoValue; }
    const BKIntPair& GetIsoScalarResultID() const { return m_IsoScalarResultID; }

private:
    float m_fIsoValue;
    BKIntPair m_IsoScalarResultID;
};

// A face set of the result file (its polygons and nodes, shared by reference, optionally
// moved by a matrix) onto which the model's results are resampled.
class BKCutSurfaceSettings : public BKFeatureDefinition
{
public:
    BKCutSurfaceSettings();
    // References the source's face set and nodes.
    BKCutSurfaceSettings(const BKCutSurfaceSettings& other);
    // Releases the face set and nodes held before.
    BKCutSurfaceSettings& operator=(const BKCutSurfaceSettings& other);
    ~BKCutSurfaceSettings();

    using BKFeatureDefinition::SetContourLinesResultID;
    // Compare the pointers; release the old object, reference the new one (null allowed).
    bool SetPartIFS(BKPartIFS* ifs);
    bool SetNodes(BKNodes* nodes);
    // False when the matrix is unchanged.
    bool SetMatrix(const BKMatrix4& matrix) { return Change(m_Matrix, matrix); }

    BKPartIFS* GetPartIFS() const { return m_pPartIFS; }
    BKNodes* GetNodes() const { return m_pNodes; }
    const BKMatrix4& GetMatrix() const { return m_Matrix; }

private:
    BKPartIFS* m_pPartIFS;
    BKNodes* m_pNodes;
    BKMatrix4 m_Matrix;
};
