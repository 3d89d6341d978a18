// BKFrameGenerator turns the states of one database into the frames of its frame set: one
// display part per FEM part of each listed state, with the per-part results its settings
// ask for, then legends, part attributes and result settings. A second run reuses what
// still matches: frames, parts, display nodes, surfaces and results.
#pragma once

#include "BKOError.h"
#include "BKOMetaData.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>
#include <unordered_map>

class BKColorLegend;
class BKDataFEMElements;
class BKDataFEMPart;
class BKPartColorLegend;
class BKDataState;
class BKDatabase;
class BKFrame;
class BKFrameSet;
class BKPart;
class BKPartDisplacements;
class BKProgress;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKScalarSettings;
class BKSelectionManager;
class BKViewManagerServices;

// Property ids of the frame generator settings (class 114).
enum : int
{
    BK_PI_FG_STATE_IDS = 12002,
    BK_PI_FG_FEM_MODEL_IDS = 12003,
    BK_PI_FG_VISIBLE_SET_IDS = 12004,
    BK_PI_FG_ITEM_COLOR_SOURCE = 12005,
    BK_PI_FG_ITEM_COLOR_SOURCE_ID = 12006,
    BK_PR_FG_FRINGE_RESULT_ID = 12007,
    BK_PR_FG_CONTOUR_RESULT_ID = 12008,
    BK_PI_FG_DISPLACEMENT_RESULT_ID = 12009,
    BK_PR_FG_VECTOR_RESULT_IDS = 12010,
    BK_PR_FG_ELEMENT_RESULT_IDS = 12011,
    BK_PI_FG_VISIBILITY_RESULT_ID = 12012,
    BK_PI_FG_TRANSFORMATION_RESULT_IDS = 12013,
    BK_PI_FG_NUM_MODE_SHAPE_FRAMES = 12014,
    BK_PI_FG_NUM_INTERSTATE_FRAMES = 12016,
    BK_PI_FG_SET_MODE = 12017,
    BK_PB_FG_SAME_NORMAL_PER_FACE = 12019,
    BK_PB_FG_MODE_SHAPE_BOUNCE = 12020,
    BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE = 12021,
    BK_PB_FG_REMOVE_INNER_SURFACES = 12022,
    BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL = 12023,
};

// The most frames one run builds; larger counts from settings files are refused.
constexpr int BK_FG_MAX_NUM_FRAMES = BK_MAX_NUM_FRAMES;

class BKFrameGenerator : public BKObject, public BKErrorBase
{
public:
    BKFrameGenerator();
    BKFrameGenerator(const BKFrameGenerator&) = delete;
    BKFrameGenerator& operator=(const BKFrameGenerator&) = delete;

    void Reset();
    void SetFrameSet(BKFrameSet* frameSet) { m_pFrameSet = frameSet; }
    BKFrameSet* GetFrameSet() const { return m_pFrameSet; }
    // The selection dropped (and highlighted again) when a run rebuilds part surfaces; not
    // owned, null for none.
    void SetSelectionManager(BKSelectionManager* selection) { m_pSelectionManager = selection; }
    BKSelectionManager* GetSelectionManager() const { return m_pSelectionManager; }
    BKDatabase* GetDatabase() const;

    // False when unchanged; otherwise resets the settings and clears the frame set.
    bool SetDatabaseID(int id);
    int GetDatabaseID() const { return m_iDatabaseID; }
    bool SetStateIDs(const BKIntArray& ids);
    bool SetStateID(int id);
    const BKIntArray& GetStateIDs() const { return m_aiStateIDs; }
    bool SetFEMModelIDs(const BKIntArray& ids);
    const BKIntArray& GetFEMModelIDs() const { return m_aiFEMModelIDs; }
    bool SetVisibleSetIDs(const BKIntArray& ids);
    bool AddVisibleSetID(int id);
    bool RemoveVisibleSetID(int id);
    const BKIntArray& GetVisibleSetIDs() const { return m_aiVisibleSetIDs; }
    bool SetVectorResultIDs(const BKIntPairArray& ids);
    bool GetVectorResultIDs(BKIntPairArray& out) const;
    bool SetElementResultIDs(const BKIntPairArray& ids);
    bool GetElementResultIDs(BKIntPairArray& out) const;
    bool SetTransformationResultIDs(const BKIntArray& ids);
    const BKIntArray& GetTransformationResultIDs() const { return m_aiTransformationIDs; }
    // 0 sets, 1 user property, 2 none.
    void SetItemColorSource(int source, int sourceID)
    {
        m_iItemColorSource = source;
        m_iItemColorSourceID = sourceID;
    }
    int GetItemColorSource() const { return m_iItemColorSource; }
    // Per-element visibility; -1 none.
    void SetVisibilityResultID(int id) { m_iVisibilityResultID = id; }
    int GetVisibilityResultID() const { return m_iVisibilityResultID; }
    void SetFringeResultID(const BKIntPair& ids) { m_FringeResult = ids; }
    const BKIntPair& GetFringeResultID() const { return m_FringeResult; }
    void SetContourResultID(const BKIntPair& ids) { m_ContourResult = ids; }
    const BKIntPair& GetContourResultID() const { return m_ContourResult; }
    void SetDisplacementResultID(int id) { m_iDisplacementResultID = id; }
    int GetDisplacementResultID() const { return m_iDisplacementResultID; }
    // Negative counts become 0; what a run may build is checked when it starts.
    void SetNumModeShapeFrames(int n) { m_iNumModeShapeFrames = n < 0 ? 0 : n; }
    int GetNumModeShapeFrames() const { return m_iNumModeShapeFrames; }
    void SetNumInterstateFrames(int n) { m_iNumInterstateFrames = n < 0 ? 0 : n; }
    int GetNumInterstateFrames() const { return m_iNumInterstateFrames; }
    // 0 whole model, 1 visible sets only, 2 their complement; others leave it unchanged.
    void SetSetMode(int mode);
    int GetSetMode() const;
    void SetRemoveInnerSurfaces(bool on) { m_bRemoveInnerSurfaces = on; }
    bool GetRemoveInnerSurfaces() const { return m_bRemoveInnerSurfaces; }
    void SetSameNormalPerFace(bool on) { m_bSameNormalPerFace = on; }
    bool GetSameNormalPerFace() const { return m_bSameNormalPerFace; }
    void SetModeShapeBounce(bool on) { m_bModeShapeBounce = on; }
    bool GetModeShapeBounce() const { return m_bModeShapeBounce; }
    void SetModeShapeOnlyPositive(bool on) { m_bModeShapeOnlyPositive = on; }
    bool GetModeShapeOnlyPositive() const { return m_bModeShapeOnlyPositive; }
    // 0 none, 1 scalars scaled by the mode-shape factor, 2 by its magnitude.
    void SetModeShapeScalarInterpolation(int mode) { m_iModeShapeInterpolation = mode; }
    int GetModeShapeScalarInterpolation() const { return m_iModeShapeInterpolation; }

    // Mode-shape count, else n + k (n - 1) for n states and k interstate frames (64-bit,
    // so that absurd counts cannot wrap).
    int64_t GetNumFramesToGenerate() const;
    bool IsFringeFiltered() const;
    // Scalar and vector pairs to read: fringe, contour / the vector list; once each,
    // negative ids dropped.
    void CollectScalarResultIDs(BKIntPairArray& out) const;
    void CollectVectorResultIDs(BKIntPairArray& out) const;
    // Appends, each once, the scalar (or vector) results of the frame set's iso surfaces,
    // cut planes, cut surfaces and particle traces, in this order.
    void AddFeatureResultIDs(BKIntPairArray& out, bool vectors) const;

    // stateID -1: every state; clearFrames deletes the frames first; forceReload reads the
    // data again.
    bool GenerateDisplayModel(BKProgress* progress, int stateID, bool clearFrames,
                              bool forceReload);

    bool UpdateFrameParts(BKFrame& frame, int f, BKDataState& state, bool stateChanged,
                          bool needsUpdate, bool removeInner, bool& surfaceRebuilt,
                          bool& displacementsChanged, BKProgress* progress);
    bool UpdatePart(BKFrame& frame, BKDataState& state, int f, int i, bool needsUpdate,
                    bool removeInner, bool stateChanged, float normalEdgeThreshold,
                    bool& partChanged, bool& surfaceRebuilt, bool& displacementsChanged);
    bool UpdatePartResults(BKPart& part, BKDataState& state, bool force,
                           bool& displacementsChanged);
    bool UpdateLODParts(BKPart& part, float normalEdgeThreshold);
    // One byte per element with the bit of value 4 on the elements of the visible sets;
    // false when the part has no elements or none of them is in a visible set.
    bool FlagVisibleSetElements(BKUbyteArray& flags, const BKIntPair& key,
                                const BKDataFEMElements* elements) const;
    bool EnsureAllFramesHaveSameNumParts();
    BKPart* FindPartInEarlierFrames(const BKPartKey& key, int f) const;
    bool UpdateScalarAndItemColorLegends();
    // The label of a scalar legend by the first use of its result: "Frin", "Cont", "Cut",
    // "Cut Cont", "CSu", "CSu Cont", "Iso", "Iso Map", "Iso Cont", "Particle", or empty.
    const char* GetLegendLabel(const BKIntPair& ids) const;
    // The item-colour legend from the set attributes: one level per set.
    bool UpdateSetLegend(BKColorLegend& legend, bool created);
    // The item-colour legend from a user property: one level per distinct value, ascending.
    bool UpdateUserPropertyLegend(BKColorLegend& legend, bool created, const BKDatabase& database);
    bool UpdateItemColors(BKDatabase& database, BKProgress* progress);
    bool UpdatePartItemColors(BKPart& part, const BKPartColorLegend* legend, BKDatabase& database);
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group) const;
    bool UpdateResultSettings();

    // Frames between the read frames, blended from their neighbours.
    bool CreateInterpolatedFrames(BKProgress* progress);
    // Copies of frame 0 with its displacements scaled by the mode-shape factor.
    bool CreateModeShapeFrames(BKProgress* progress);
    // cos of the phase angle of position i; 1 for i <= 0.
    float GetModeShapeFactor(int i) const;

private:
    bool ReadFailureEnd(const char* location, BKProgress* progress);
    bool FailureEnd(const char* location, BKProgress* progress);
    bool LoadVisibleSets(BKDatabase& database, int stateID);
    // Null when memory runs out.
    BKScalarSettings* AddScalarSettings(const BKIntPair& ids);
    // Adds vector settings of the pair when missing and calls the hook.
    bool EnsureVectorSettings(const BKIntPair& ids);
    // Through the frame set's manager and the display manager; null when one is missing.
    BKViewManagerServices* GetViewManager() const;
    // The library instance's model budget: what the display model may take.
    uint64_t GetMemoryBudget() const;
    // The display parts of this run's frames, as the metadata's part infos count the parts
    // of each state's geometries.
    int64_t CountDisplayParts(const BKDatabaseMetaData& meta) const;
    // The frames made from state position f: its read frame and the interstate frames cloned
    // from it, or all mode-shape frames.
    int64_t GetNumFramesOfState(int f) const;
    bool SurfaceFor(BKPart& part, BKDataFEMPart& dataPart, bool removeInner);
    // Hides the polygons of invisible elements and the faces between two visible ones.
    void UpdatePolygonVisibility(BKPart& part, BKDataState& state) const;
    bool BlendInterstateParts(BKFrame& clone, const BKFrame& a, const BKFrame& b, float x);
    bool ScaleModeShapeParts(BKFrame& clone, const BKFrame& base, float w);
    // Displacements of the part (new object) with normals on their nodes.
    bool TakeDisplacements(BKPart& part, BKPartDisplacements* displacements, const char* where);
    // Indexes the earlier frames' parts for the length of one state loop.
    class EarlierPartsScope;

    int32_t m_iDatabaseID;
    BKIntArray m_aiStateIDs;
    BKIntArray m_aiFEMModelIDs;
    BKIntArray m_aiVisibleSetIDs;
    BKIntPair m_FringeResult;
    BKIntPair m_ContourResult;
    int32_t m_iDisplacementResultID;
    BKIntPairArray m_aVectorResults;
    BKIntPairArray m_aElementResults;
    BKIntArray m_aiTransformationIDs;
    int32_t m_iItemColorSource;
    int32_t m_iItemColorSourceID;
    int32_t m_iVisibilityResultID;
    int32_t m_iModeShapeInterpolation;
    bool m_bModeShapeBounce;
    bool m_bModeShapeOnlyPositive;
    int32_t m_iNumModeShapeFrames;
    int32_t m_iNumInterstateFrames;
    uint8_t m_ucSetModeMask;
    uint8_t m_ucSetModeValue;
    bool m_bRemoveInnerSurfaces;
    bool m_bSameNormalPerFace;
    BKFrameSet* m_pFrameSet;
    BKSelectionManager* m_pSelectionManager;

    // Copies of the last successful run.
    uint8_t m_ucLastSetModeMask;
    uint8_t m_ucLastSetModeValue;
    int32_t m_iLastVisibilityResultID;
    BKIntArray m_aiLastStateIDs;
    BKIntArray m_aiLastVisibleSetIDs;
    int32_t m_iLastSetCounter;
    bool m_bLastRemoveInner;
    bool m_bLastComplementMesh;

    // While the state loop runs: the first part of each (geometry id, part id) in the frames
    // of the first m_iEarlierFrames states, which the loop no longer changes. -1 otherwise.
    mutable std::unordered_map<uint64_t, BKPart*> m_earlierParts;
    mutable int32_t m_iEarlierFrames = -1;
};
