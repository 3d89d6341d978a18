// BKFrame, one displayable moment of a frame set: the display parts built from one state
// (or an interstate step or mode-shape phase), the data state they came from, a cached
// bounding box and the scene features computed for it. BKFrameReference names a frame of a
// frame set.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOObject.h"
#include "BKOPartServices.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

class BKCutPlaneSettings;
class BKCutSurfaceSettings;
class BKDataFEMModel;
class BKDataInterface;
class BKDisplayCutPlane;
class BKDisplayCutSurface;
class BKDisplayIsoSurface;
class BKAnimationControl;
class BKDisplayParticleTrace;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKDataState;
class BKDrawContext;
class BKFrameSet;
class BKIsoSurfaceSettings;
class BKPart;
class BKParticleTraceAttributes;
class BKParticleTraceSettings;
struct BKParticleState;
class BKPickResult;
class BKTraceTimer;
class BKView;
struct BKPickRay;

// Frame types.
enum : int
{
    BK_FRAME_TYPE_STATE = 0,
    BK_FRAME_TYPE_INTERSTATE = 1,
    BK_FRAME_TYPE_MODE_SHAPE = 2,
};

struct BKFrameReference
{
    int32_t frameSetIndex = -1;
    int32_t frameIndex = -1;
    float particleTime = FLT_MAX;

    BKFrameReference() = default;
    BKFrameReference(int frameSet, int frame) : frameSetIndex(frameSet), frameIndex(frame) {}
    void Reset() { *this = BKFrameReference(); }
};

// Asked while a long draw runs; true makes an abortable draw give up.
class BKFrameInputCheck
{
public:
    virtual ~BKFrameInputCheck() = default;
    virtual bool IsInputPending() = 0;
};

// The pixels at the top and the bottom of the view that automatically placed legends keep
// free for the view's own overlays (title, fixed axis cross, navigation cube).
struct BKLegendMargins
{
    // Of the left and the right column.
    float top[2] = {35.0f, 35.0f};
    float bottom[2] = {80.0f, 80.0f};
};

// What one draw of a frame needs of its view.
struct BKFrameDrawRequest
{
    const BKFrameReference* currentFrame = nullptr;
    // The view's animation: its steps, current step and particle mode for particle traces.
    const BKAnimationControl* animationControl = nullptr;
    const BKPartViewSettings* viewSettings = nullptr;
    bool navigating = false;
    bool abortable = false;
    BKFrameInputCheck* inputCheck = nullptr;
    // The view's drawing switches.
    bool hiddenLineObscure = false;
    bool fastTransparent = false;
    bool polygonOffset = false;
    // Part culling by the view frustum, by the parts' visible distances and by pixel size.
    bool frustumCulling = false;
    bool distanceCulling = false;
    bool pixelSizeCulling = false;
    // The view's lights light back faces too; the frame set keeps that through its hooks.
    bool twoSidedLighting = true;
    // The view shows legends; its animation runs through frames.
    bool showLegends = true;
    bool animationRunning = false;
    BKLegendMargins legendMargins;

    bool GiveUp() const { return abortable && inputCheck && inputCheck->IsInputPending(); }
};

// The draw order of transparent polygons: indices into keys (squared distances from the
// eye) in ascending order, a run of keys within 1e-5 of its nearest in ascending part order
// parts[i]. False when the work arrays cannot be allocated. A timer given traces the sort
// and the reordering of the runs as laps.
bool BKOrderPolygonsByDistance(const float* keys, int numKeys, const BKIntArray& parts,
                               BKIntArray& order, BKTraceTimer* timer = nullptr);

// Per-draw part lists of a frame.
struct BKFramePartLists
{
    BKIntArray levels;
    BKIntArray main;
    BKIntArray hiddenLines;
    BKIntArray none;
    BKIntArray hidden;
    BKIntArray transparent;
};

class BKFrame : public BKObject, public BKPartFrame
{
public:
    BKFrame();
    // Deletes the parts and releases the data state.
    ~BKFrame() override;
    BKFrame(const BKFrame&) = delete;
    BKFrame& operator=(const BKFrame&) = delete;

    // A copy with clones of the parts; null on failure.
    virtual BKFrame* Clone() const;
    virtual bool GetItemPosition(int itemType, const BKPartItem& item, const BKVector* offset,
                                 BKVector& position) const;
    virtual bool GetItemPoint(int itemType, const BKPartItem& item, const BKVector* offset,
                              float xyz[3]) const;
    virtual bool GetItemScalarValue(int itemType, const BKPartItem& item, float& value,
                                    bool& interpolated) const;
    // The views' number format, from the view manager through the frame set's display
    // manager; "%g" without one.
    BKString GetNumberFormat() const;
    bool CopyMembers(const BKFrame& source);

    // BKPartFrame.
    BKPartFrameSet* GetFrameSet() const override;
    BKDataFEMModel* GetFEMModel(int id) const override;
    bool GetLabelTotals(BKPartLabelTotals& totals) const override;

    BKFrameSet* GetOwner() const { return m_pFrameSet; }
    // The frame set's debug output, formatted only when that is on.
    void DebugInfo(const char* format, ...) const;
    void SetFrameSet(BKFrameSet* frameSet) { m_pFrameSet = frameSet; }
    // Mode-shape frames add their position in the frame set.
    int GetStateID() const;
    void SetStateID(int id) { m_iStateID = id; }
    int GetFrameType() const { return m_iFrameType; }
    void SetFrameType(int type) { m_iFrameType = type; }
    int GetIndexInFrameSet() const;
    // Holds a reference.
    void SetDataState(BKDataState* state);
    BKDataState* GetDataState() const { return m_pDataState; }
    float GetStateTime() const;
    void SetBoundingBoxStale() { m_bBoundingBoxStale = true; }
    bool IsBoundingBoxStale() const { return m_bBoundingBoxStale; }
    void SetFringeVisibilityStale() { m_bFringeVisibilityStale = true; }
    bool IsFringeVisibilityStale() const { return m_bFringeVisibilityStale; }
    BKDataPartScalarResult* GetDataPartScalarResult(const BKPartKey& key,
                                                    const BKIntPair& ids) const override;
    BKDataPartVectorResult* GetDataPartVectorResult(const BKPartKey& key,
                                                    const BKIntPair& ids) const override;

    int GetNumNodes() const;
    int GetNumPolygonNodes() const;
    int GetNumElements() const;

    // Parts; entries may be null, indices are the caller's to keep in range.
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKPart* GetPart(int i) const { return m_apParts[i]; }
    bool SetNumParts(int n);
    void SetPart(int i, BKPart* part);
    BKPart* DetachPart(int i);
    // -1 (the part still the caller's) for a key already present or a full list.
    int AddPart(BKPart* part);
    BKPart* FindPart(const BKPartKey& key) const;
    void SetPartsUpdated(bool updated);
    bool UpdateNodeAndEdgeTypes();

    // displacementMode: 0 as the attributes say, 1 undisplaced, 2 displaced.
    bool GetBoundingBox(BKBoundingBox& box, int displacementMode, bool noDrawMatrix,
                        bool storedPartBoxes, bool withMirrorCopies) const;
    void UpdateBoundingBox(bool force);
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetVectorRange(BKFloatRangeIndex& range, const BKIntPair& ids) const;
    void UpdateFringeVisibility(bool force);

    // Computed scene features, position i for definition i of the frame set's managers.
    // The lists are null when they could not be made; the caller keeps indices in range.
    BKOArray<BKDisplayCutPlane*>* GetDisplayCutPlanes() const { return m_papCutPlanes; }
    BKOArray<BKDisplayCutSurface*>* GetDisplayCutSurfaces() const { return m_papCutSurfaces; }
    BKOArray<BKDisplayIsoSurface*>* GetDisplayIsoSurfaces() const { return m_papIsoSurfaces; }
    BKOArray<BKDisplayParticleTrace*>* GetDisplayParticleTraces() const
    {
        return m_papParticleTraces;
    }
    int GetNumDisplayCutPlanes() const;
    BKDisplayCutPlane* GetDisplayCutPlane(int i) const { return (*m_papCutPlanes)[i]; }
    int GetNumDisplayCutSurfaces() const;
    BKDisplayCutSurface* GetDisplayCutSurface(int i) const { return (*m_papCutSurfaces)[i]; }
    int GetNumDisplayIsoSurfaces() const;
    BKDisplayIsoSurface* GetDisplayIsoSurface(int i) const { return (*m_papIsoSurfaces)[i]; }
    int GetNumDisplayParticleTraces() const;
    BKDisplayParticleTrace* GetDisplayParticleTrace(int i) const
    {
        return (*m_papParticleTraces)[i];
    }
    // Keep the computed items of one kind in step with the definitions by ID and compute
    // those that are forced or whose definition's change counter moved on (the others are
    // re-indexed); true when any was computed (BKOFrameFeatures.cpp). The option goes to the
    // data interface's precomputed items.
    bool ComputeCutPlanes(const BKOArray<BKCutPlaneSettings*>& definitions, bool force,
                          bool option);
    bool ComputeIsoSurfaces(const BKOArray<BKIsoSurfaceSettings*>& definitions, bool force,
                            bool option);
    bool ComputeCutSurfaces(const BKOArray<BKCutSurfaceSettings*>& definitions, bool force,
                            bool option);
    // Item index of definition index: read precomputed from the file when it carries it,
    // else computed from the frame's parts.
    bool ComputeCutPlane(const BKCutPlaneSettings& definition, int index, BKDisplayCutPlane& item,
                         bool option);
    bool ComputeIsoSurface(const BKIsoSurfaceSettings& definition, int index,
                           BKDisplayIsoSurface& item, bool option);
    bool ComputeCutSurface(const BKCutSurfaceSettings& definition, int index,
                           BKDisplayCutSurface& item, bool option);
    // False when given up because input waits.
    bool DrawCutPlanes(BKDrawContext& drawContext, const BKFrameDrawRequest& request);
    bool DrawIsoSurfaces(BKDrawContext& drawContext, const BKFrameDrawRequest& request);
    bool DrawCutSurfaces(BKDrawContext& drawContext, const BKFrameDrawRequest& request);
    // The computed items' parts; each hit carries (item position, item ID) and the
    // definition's change counter.
    bool PickFeatures(const BKPickRay& ray, BKPickResult& result) const;
    // Fringes of the items mapping the result, contour lines of those contouring it.
    void UpdateFeatureResultColors(const BKIntPair& ids);
    // Delete the computed items of one kind, to be computed again.
    void DeleteCutPlanes();
    void DeleteCutSurfaces();
    void DeleteIsoSurfaces();
    void DeleteParticleTraces();
    // The union of the computed traces' time spans, from the undefined range.
    BKFloatRange& GetParticleTraceTimeRange(BKFloatRange& range) const;

    // Particle traces (BKOFrameTraces.cpp). Keeps the displayed traces in step with the
    // definitions by ID; null deletes them all.
    void SyncParticleTraces(const BKOArray<BKParticleTraceSettings*>* definitions);
    // Takes the traces the file stores for this frame's state; true when every trace was
    // current or read, false when some are still to be computed (or the file has none).
    bool ReadPrecomputedParticleTraces(const BKOArray<BKParticleTraceSettings*>& definitions,
                                       bool force, bool option);
    // Traces the definition through the frame's parts into the displayed trace: backward
    // (stored reversed, so that times rise), then forward, each as enabled, then its colours
    // and its mesh. False when the seed lies in no part or a direction fails.
    bool ComputeParticleTrace(const BKParticleTraceSettings& definition,
                              const BKParticleTraceAttributes& attributes,
                              BKDisplayParticleTrace& trace);
    // One direction from the located seed (part, element, face) through the parts, handed
    // from part to part, appended to the trace within the definition's point budget;
    // finalState, when given, receives the particle's last state. False when the method or
    // a part's trace fails (nothing of this direction written).
    bool TraceParticle(const BKParticleTraceSettings& definition, BKDisplayParticleTrace& trace,
                       int part, int element, int face, bool backward,
                       BKParticleState* finalState = nullptr) const;
    // The part (not among the excluded positions) whose element holds the point, nearest
    // first when several do; each part's box is tested first.
    bool FindPartAtPoint(const BKVector& point, int& part, int& element, int& face,
                         const BKIntArray* excluded, float threshold, bool useSearchTrees) const;

    // Picking by the ray's pick mode; every hit gets the frame's stored state id.
    virtual bool Pick(const BKPickRay& ray, BKPickResult& result) const;
    // filter 7: every part but outline parts, 3: outline parts only, 0: surface parts only.
    bool PickParts(const BKPickRay& ray, BKPickResult& result, int filter) const;

    // Drawing into the current GL context; false when given up because input waits. The
    // blending, depth-write and front-face states it switches are restored on both paths.
    virtual bool Draw(BKDrawContext& drawContext, const BKFrameDrawRequest& request);
    void ClassifyParts(const BKPartViewSettings& viewSettings, BKFramePartLists& lists) const;
    // Culled positions get level -1; the LOD choice sets the others' levels.
    bool CullByViewFrustum(const BKDrawContext& drawContext, BKIntArray& levels) const;
    bool CullByDistanceAndPixelSize(const BKDrawContext& drawContext,
                                    const BKFrameDrawRequest& request, BKIntArray& levels) const;
    bool SelectPartLODs(const BKDrawContext& drawContext, BKIntArray& levels) const;
    // "Min" and "Max" labels of the fringe result (at most three of each per part) when its
    // settings ask for them.
    void DrawMinMaxLabels(BKDrawContext& drawContext) const;
    // "Max: v" in red or "Min: v" in blue at the point, with the item's type and its
    // identification on a second line when an item type is given.
    void DrawMinMaxLabel(BKDrawContext& drawContext, const BKString& format, bool max, float value,
                         const BKVector& point, int partPosition, int itemType, int item,
                         int subItem, int id) const;
    bool DrawPartLists(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                       const BKFramePartLists& lists);
    void DrawPartsDepthOnly(BKDrawContext& drawContext, const BKIntArray& list, bool polygonOffset);
    // Sorted back to front; true when given up.
    bool SortAndDrawSortedPolygons(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                                   const BKIntArray& transparent);
    // items: (part position, polygon) pairs; order: indices into them, nearest first.
    bool ComputeSortedPolyDrawOrder(BKDrawContext& drawContext, const BKIntArray& transparent,
                                    int numPolygons, BKIntPairArray& items, BKIntArray& order);
    bool DrawSortedPolygons(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                            const BKIntPairArray& items, const BKIntArray& order, bool* gaveUp);
    void UpdateResultColors(const BKIntPair& ids, bool force);
    // After a change of the displacement scale: every displaced part rebuilds its geometry
    // on the displaced nodes the state now holds.
    void UpdateDisplacements(bool displacementsOn);

    // The reader of the frame set's file when the file holds precomputed scene features (the
    // JRF and JRFx readers), else null.
    static BKDataInterface* GetPrecomputedItemReader(const BKFrameSet* frameSet);

private:
    // Widens the range by the computed cut planes, iso surfaces and particle traces.
    void FeatureRanges(const BKIntPair& ids, BKFloatRangeIndex& range, bool vectors) const;

    int32_t m_iStateID;
    int32_t m_iFrameType;
    BKOArray<BKPart*> m_apParts;
    BKBoundingBox m_boundingBox;
    bool m_bBoundingBoxStale;
    BKFrameSet* m_pFrameSet;
    BKDataState* m_pDataState;
    BKOArray<BKDisplayCutPlane*>* m_papCutPlanes;
    BKOArray<BKDisplayCutSurface*>* m_papCutSurfaces;
    BKOArray<BKDisplayIsoSurface*>* m_papIsoSurfaces;
    BKOArray<BKDisplayParticleTrace*>* m_papParticleTraces;
    bool m_bFringeVisibilityStale;
};
