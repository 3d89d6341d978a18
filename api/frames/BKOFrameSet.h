// BKFrameSet, one case in its displayed form: the frames built from one database and what
// says how they are drawn (attributes, per-part and per-set attributes, scalar and vector
// settings, colour legends, primitives), with the frame generator that fills it.
// BKFrameSetManager lists the frame sets of one library instance.
#pragma once

#include "BKOBoundingBox.h"
#include "BKODisplayServices.h"
#include "BKOError.h"
#include "BKOFeatureManagers.h"
#include "BKOFlipbook.h"
#include "BKOFrame.h"
#include "BKOFrameSetAttributes.h"
#include "BKOIndexByID.h"
#include "BKOObject.h"
#include "BKOPartAttributes.h"
#include "BKOPartServices.h"
#include "BKOSelection.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

class BKAnnotationManager;
class BKClipPlaneManager;
class BKColorLegend;
class BKColorLegendHandler;
class BKMirrorHandler;
class BKDataManager;
class BKDatabase;
class BKDrawContext;
class BKFrame;
class BKPickResult;
struct BKPickRay;
struct BKFrameDrawRequest;
struct BKPartHighlightSettings;
struct BKFrameReference;
class BKFrameGenerator;
class BKFrameSetManager;
class BKKavrioAPIInstance;
class BKPart;
class BKPropertyValue;
class BKRGBImage;
class BKScalarSettings;
class BKVectorSettings;
class BKView;

// The passes of the particle-trace drawing: with the opaque scene, and the comets before
// the transparent parts.
enum : int
{
    BK_TRACE_PASS_OPAQUE = 0,
    BK_TRACE_PASS_COMETS = 1,
};

class BKFrameSet : public BKRefCountClass,
                   public BKErrorBase,
                   public BKPartFrameSet,
                   public BKPartAttributesOwner,
                   public BKFrameSetUsage,
                   public BKSelectionFrameSet,
                   public BKFeatureFrameSet
{
public:
    BKFrameSet();
    ~BKFrameSet() override;
    BKFrameSet(const BKFrameSet&) = delete;
    BKFrameSet& operator=(const BKFrameSet&) = delete;

    // False when an owned member could not be created; such a frame set is not listed.
    bool IsComplete() const;

    // Factories and hooks an application may override.
    virtual BKFrame* CreateFrame();
    virtual BKPart* CreatePart();
    virtual BKColorLegend* CreateColorLegend();
    virtual void Clear();
    virtual void OnColorLegendCreated(BKColorLegend* legend) { (void)legend; }
    virtual bool OnScalarSettingsCreated(BKScalarSettings* settings)
    {
        (void)settings;
        return true;
    }
    virtual void OnVectorSettingsCreated(BKVectorSettings* settings) { (void)settings; }
    virtual void OnPartAttributesCreated(BKFrameSetPartAttributes* attributes) { (void)attributes; }
    virtual bool OnDisplayModelGenerated() { return true; }
    virtual bool OnFrameGenerated(int frameIndex, BKFrame* frame)
    {
        (void)frameIndex;
        (void)frame;
        return true;
    }
    virtual bool DrawBeforeFrame(BKDrawContext& drawContext, BKView* view, int frameIndex,
                                 bool strict)
    {
        (void)drawContext;
        (void)view;
        (void)frameIndex;
        (void)strict;
        return true;
    }
    virtual bool DrawAfterFrame(BKDrawContext& drawContext, BKView* view, int frameIndex,
                                bool strict)
    {
        (void)drawContext;
        (void)view;
        (void)frameIndex;
        (void)strict;
        return true;
    }
    // Brings the named frame up to date for drawing: legends, fringe visibility, primitives,
    // boxes, and the fringe range after a change of part visibility.
    virtual void PrepareFrame(const BKFrameReference& reference);
    // The per-context part buffers of this frame set in the draw context, sized to the parts
    // of frame 0; false when they cannot be made.
    bool PrepareContextObject(BKDrawContext& drawContext);
    // Selects this frame set's display lists in the draw context (making them first) and
    // recompiles the material lists, legend textures and image textures that changed (all
    // of them with force).
    bool PrepareDisplayLists(BKDrawContext& drawContext, bool force);
    // Primitives, the hooks and the current frame of the request; false when drawing is
    // blocked, the frame is missing, a strict hook failed or the draw was given up.
    virtual bool Draw(BKDrawContext& drawContext, BKView* view, const BKFrameDrawRequest& request,
                      bool skipLegends, bool strict);
    // The particle traces of the request's frame (transient traces of every frame), each with
    // a copy of its attributes (points while navigating in a move-as mode), its legend and
    // vector settings: pass 0 every style but comets, pass 1 comets, another pass all. False
    // when the draw gives up for pending input.
    bool DrawParticleTraces(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                            int pass);
    // The part legend: one level per part-attribute record, in part colours.
    virtual bool UpdatePartLegend();
    // Fringe visibility, node and edge types when asked, boxes; always true.
    bool PrepareFrameSet(bool updateNodeTypes);
    // The metadata name of the part at the position of frame 0; empty when unknown.
    BKString GetPartName(int index) const;
    // Which legend type colours the parts: 0 result, 1 item colours, 2 parts.
    int GetActiveLegendType() const;
    // The automatically placed legends to draw, in drawing order.
    void GetAutoPlacedLegends(BKOArray<BKColorLegend*>& out) const;
    // Pixel rectangle (x0, y0, x1, y1) of legend i of n in a viewport of the size, between
    // the margins; false when it would be lower than 20 pixels.
    bool ComputeLegendLayout(const BKIntPair& viewport, int i, int n, BKFloatRect& rect,
                             bool* leftSide,
                             const BKLegendMargins& margins = BKLegendMargins()) const;

    // The frame at the index (in range) picks; every hit gets the frame index.
    virtual bool Pick(const BKPickRay& ray, int frameIndex, BKPickResult& result);
    // Pick into the given result (or a temporary one) and, with select, add the hits to the
    // selection.
    virtual bool PickAndSelect(const BKPickRay& ray, int frameIndex, BKPickResult* result,
                               bool select);
    // The frame at the index (in range) asks the part that holds the item.
    virtual bool GetItemPosition(int frameIndex, int itemType, const BKPartItem& item,
                                 const BKVector* offset, BKVector& position) const;
    virtual bool GetItemPoint(int frameIndex, int itemType, const BKPartItem& item,
                              const BKVector* offset, float xyz[3]) const;
    void Dump() override;
    virtual void SetDrawingBlocked(bool blocked) { m_bDrawingBlocked = blocked; }
    virtual bool ApplyFrameSetAttributesGroup(const BKPropertyGroup& group);
    virtual bool GetFrameSetAttributesGroup(BKPropertyGroupAPI& group) const;
    // Applies every child group of the tree to the object it names, creating that object
    // when it is missing; groups of classes above 499 go to ApplyFrameSetAttributesGroup.
    // False at the first child that fails, the children before it staying applied.
    bool ApplyAllPropertyGroups(const BKPropertyGroup& root);
    // Appends the frame set's groups as children of the tree, each object writing its own;
    // false at the first that fails, the groups before it staying in the tree.
    bool GetAllPropertyGroups(BKPropertyGroup& root) const;

    // Owner chain; null without an owner.
    BKFrameSetManager* GetOwner() const { return m_pOwner; }
    void SetOwner(BKFrameSetManager* owner) { m_pOwner = owner; }
    BKDataManager* GetDataManager() const override;
    BKDatabase* GetDatabase() const;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    BKFrameGenerator* GetFrameGenerator() const { return m_pFrameGenerator; }
    BKColorLegendHandler* GetColorLegendHandler() const { return m_pLegendHandler; }
    BKSelectionManager* GetSelectionManager() const { return m_pSelectionManager; }
    BKMirrorHandler* GetMirrorHandler() const { return m_pMirrorHandler; }
    BKCutPlaneManager* GetCutPlaneManager() const { return m_pCutPlaneManager; }
    BKCutSurfaceManager* GetCutSurfaceManager() const { return m_pCutSurfaceManager; }
    BKIsoSurfaceManager* GetIsoSurfaceManager() const { return m_pIsoSurfaceManager; }
    BKParticleTraceManager* GetParticleTraceManager() const { return m_pParticleTraceManager; }
    BKClipPlaneManager* GetClipPlaneManager() const { return m_pClipPlaneManager; }
    BKAnnotationManager* GetAnnotationManager() const { return m_pAnnotationManager; }
    BKPrimitiveManager* GetPrimitiveManager() const { return m_pPrimitiveManager; }
    BKFrameSetAttributes* GetFrameSetAttributes() { return &m_attributes; }
    const BKFrameSetAttributes* GetFrameSetAttributes() const { return &m_attributes; }
    unsigned int GetStamp() const { return m_iStamp; }
    void UpdateStamp() override { m_iStamp = BKNewModificationStamp(); }
    int GetDisplayChangeCount() const { return m_iDisplayChangeCount; }
    void IncrementDisplayChangeCount() { ++m_iDisplayChangeCount; }
    bool IsDrawingBlocked() const { return m_bDrawingBlocked; }

    // Frames.
    int GetNumFrames() const { return m_apFrames.GetCount(); }
    BKFrame* GetFrame(int i) const { return m_apFrames[i]; }
    // Sizes the list to n frames, deleting those behind; new positions are empty.
    bool SetNumFrames(int n);
    void SetFrame(int index, BKFrame* frame);
    void RemoveFrames(int first);
    int FindFrameIndexByStateID(int stateID) const override;
    int GetParts(int partIndex, const BKPartKey& key, BKOArray<BKPart*>& out) const;

    // Part attributes.
    int GetNumPartAttributes() const { return m_apPartAttributes.GetCount(); }
    BKFrameSetPartAttributes* GetPartAttributes(int i) const { return m_apPartAttributes[i]; }
    bool SetNumPartAttributes(int n);
    // Hashed by part and geometry id (the records tell the frame set of new ids), so that a
    // look-up per part stays cheap on frame sets of many parts; a key without part id is
    // searched for.
    int FindPartAttributesIndex(const BKPartKey& key) const;
    BKFrameSetPartAttributes* FindPartAttributes(const BKPartKey& key) const;
    bool UpdatePartAttributes();
    // The attributes the file stores for the part, else the palette colour of the index
    // with the key's part and geometry ids.
    void SetPartAttributesDefaults(const BKPartKey& key, int index,
                                   BKFrameSetPartAttributes& record) const;
    // Part and geometry ids of the records first..last (last -1: the last record, a negative
    // first: 0); false without records or for a range outside the list.
    bool GetPartIDs(int first, int last, BKIntArray& partIDs, BKIntArray* geometryIDs) const;
    // The value through each record's setter, records first..last (last below 0: the last);
    // true when any record changed.
    bool ApplyPartAttributeProperty(const BKPropertyValue& value, int first, int last);
    bool SetPartAttributeBool(int propertyID, bool value, int first, int last);
    // The value all records first..last agree on; false when they differ or none exists.
    bool GetPartAttributeProperty(BKPropertyValue& value, int first, int last) const;
    bool GetPartAttributeBool(int propertyID, bool* value, int first, int last) const;

    // Set attributes.
    int GetNumSetAttributes() const { return m_apSetAttributes.GetCount(); }
    BKFrameSetSetAttributes* GetSetAttributes(int i) const { return m_apSetAttributes[i]; }
    BKFrameSetSetAttributes* FindSetAttributes(int setID) const;
    bool UpdateSetAttributes();

    // Scalar and vector settings, unique by result pair.
    int GetNumScalarSettings() const { return m_apScalarSettings.GetCount(); }
    BKScalarSettings* GetScalarSettingsAt(int i) const { return m_apScalarSettings[i]; }
    int FindScalarSettingsIndex(const BKIntPair& ids) const;
    // The undefined pair stands for the generator's fringe result.
    BKScalarSettings* GetScalarSettings(const BKIntPair& ids) const;
    bool AddScalarSettings(BKScalarSettings* settings);
    int GetNumVectorSettings() const { return m_apVectorSettings.GetCount(); }
    BKVectorSettings* GetVectorSettingsAt(int i) const { return m_apVectorSettings[i]; }
    int FindVectorSettingsIndex(const BKIntPair& ids) const;
    BKVectorSettings* GetVectorSettings(const BKIntPair& ids) const;
    bool AddVectorSettings(BKVectorSettings* settings);

    // Legends; for type 0 the undefined pair stands for the generator's fringe result.
    BKColorLegend* FindColorLegend(int legendType, const BKIntPair& ids) const;
    // A legend of the type and pair from the factory, added to the handler and announced
    // through OnColorLegendCreated; null when memory runs out.
    BKColorLegend* AddNewColorLegend(int legendType, const BKIntPair& ids);

    // Ranges and fringes.
    bool ComputeScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool SetScalarRange(float minimum, float maximum, const BKIntPair& ids);
    void SetScalarFullRange(const BKIntPair& ids);
    void UpdateFringes(const BKIntPair& ids, bool force);
    void SetPartDataUpdated(bool updated);
    // Every frame recomputes its fringe visibility; the part buffers are rebuilt.
    void UpdateFringeVisibility(bool force);
    // The referenced frame (or every frame) when the fringe result filters.
    void UpdateFringeVisibilityIfFiltered(const BKFrameReference* reference);
    bool ComputeVectorRange(BKFloatRangeIndex& range, const BKIntPair& ids) const;
    // The automatic scale factors of the vector results (all for the undefined pair).
    bool UpdateVectorScaleFactors(const BKIntPair& ids);

    // Scene features (BKOFrameSetFeatures.cpp). Each frame in range (the referenced one,
    // none for a negative index, every frame for null) brings its items of the kind in
    // step with the manager's definitions; true when any was computed or read, false
    // without frames.
    bool UpdateCutPlanes(const BKFrameReference* reference, bool force, bool option);
    bool UpdateIsoSurfaces(const BKFrameReference* reference, bool force, bool option);
    bool UpdateCutSurfaces(const BKFrameReference* reference, bool force, bool option);
    // The particle traces of every frame, in frame order: transient ones in every frame, each
    // going on from where the previous frame's ended, the others in the referenced frame (every
    // frame for null), each only when forced, changed or wanting a new mesh, or read from the
    // file. True when any was computed.
    bool ComputeParticleTraces(const BKFrameReference* reference, bool force, bool option);
    // After traces were computed.
    virtual void OnParticleTracesComputed() {}
    // All four kinds unforced; a new stamp when anything was computed, and for a file of
    // precomputed items the full range of the scalar results it reads.
    void UpdateDerivedItems(const BKFrameReference* reference);
    // The generator's fringe and contour results (when asked) and the results coloured on
    // derived items, without negative ids.
    void GetLegendResultIDs(BKIntPairArray& ids, bool withGenerator) const;
    void UpdateContourLines();
    void OnDisplacementScaleChanged(bool keepUndisplacedBox);

    // Bounding boxes.
    bool GetBoundingBox(BKBoundingBox& box, int displacementMode, bool noDrawMatrix, bool option,
                        bool withMirrorCopies) const;
    void UpdateBoundingBoxes(bool force);
    void SetUserBoundingBox(const BKBoundingBox& box);
    const BKBoundingBox& GetUserBoundingBox() const { return m_userBox; }

    // Hands the text to the info handler's debug output when that is on.
    void DebugInfo(const char* format, ...) const;
    void DebugInfoArgs(const char* format, va_list args) const;

    // BKPartFrameSet.
    BKFrameSetPartAttributes* GetPartAttributes(int partType, int index) const override;
    BKPartColorLegend* GetColorLegend(int type, const BKIntPair& ids) const override;
    int GetNumContourLevels(const BKIntPair& ids) const override;
    float GetOutlineCreaseAngle() const override { return m_attributes.m_fOutlineCreaseAngle; }
    float GetNormalEdgeThreshold() const override { return m_attributes.m_fNormalEdgeThreshold; }
    bool GetSameNormalPerFace() const override;
    int GetSetMode(BKIntArray& visibleSetIDs) const override;
    void SetPickLimits(BKPartPickRay& ray) const override;
    bool GetElementExpansionRadius(const BKDataFEMElements& elements, int element,
                                   float& radius) const override;
    int GetFrameSetID() const override { return m_iID; }
    int GetPartHighlightMode() const override { return m_attributes.m_iPartHighlightMode; }
    bool GetShowUndeformedModel() const override { return m_attributes.m_bShowUndeformedModel; }
    BKRGBColor GetUndeformedColor() const override { return m_attributes.m_cUndeformedColor; }
    bool GetShowComplementMesh() const override { return m_attributes.GetComplementMesh(); }
    int GetMaxNumLabelsToDraw() const override { return m_attributes.m_iMaxNumLabelsToDraw; }
    int GetMaxNumLabelsToSort() const override { return m_attributes.m_iMaxNumLabelsToSort; }
    int GetFringeTextureIndex(const BKPartColorLegend& legend) const override;
    bool HasTransparentColors(const BKPartColorLegend& legend) const override;
    int GetImageTextureIndex(const BKRGBImage* image) const override;
    // The record of the vector settings of the result; false when the frame set has none.
    bool GetVectorSettings(const BKIntPair& ids, BKPartVectorSettings& settings) const override;
    void GetHighlightSettings(BKPartHighlightSettings& settings) const override;

    // BKSelectionFrameSet.
    bool GetParts(int partIndex, int geometryID, int partID,
                  BKSelectionPartArray& parts) const override;
    // The selection manager's SelectElement (item type 4) or SelectNode (1) among the
    // frame's parts; false for a null frame or another type.
    bool SelectNumberedItem(int type, const BKFrame* frame, int item[2], const int part[2],
                            int femModelID);

    // BKPartAttributesOwner.
    void OnPartAttributeChanged(int id) override;
    void OnPartIDsChanged() override;

    // BKFrameSetUsage.
    const BKDatabase* GetDatabaseConst() const override { return GetDatabase(); }
    int GetUsedScalarResultIDs(BKIntPairArray& ids) const override;
    int GetUsedVectorResultIDs(BKIntPairArray& ids) const override;

private:
    class LegendView;
    class SelectionPartView;
    // The automatically placed legends in their column layout, then those placed by hand.
    void DrawLegends(BKDrawContext& drawContext, const BKFrameDrawRequest& request);
    // Legend i of n of the automatic layout in its computed rectangle (nothing when it does
    // not fit); a legend placed by hand at its own place.
    void DrawAutoPlacedLegend(BKDrawContext& drawContext, BKColorLegend& legend, int i, int n,
                              const BKRGBColor& textColor, const BKScalarSettings* settings,
                              const BKIntPair& viewport, const BKLegendMargins& margins);
    // The part-side view of a legend of the handler, made on first use.
    LegendView* FindLegendView(const BKColorLegend* legend) const;
    // Raises the change counters of the derived surfaces (only those on visible parts when
    // asked) and, with traces, of the particle traces.
    void IncrementFeatureChangeCounts(bool visiblePartsOnly, bool withTraces);
    bool IsResultUsedByFeature(const BKIntPair& ids) const;
    // The scalar results the manager's items are coloured or cut by.
    void CollectColouredResultIDs(const BKFeatureManager& manager, BKIntPairArray& pairs) const;
    // Cut planes, cut surfaces, iso surfaces, particle traces.
    std::array<BKFeatureManager*, 4> GetFeatureManagers() const;
    int AddUsedResultIDs(BKIntPairArray& ids, bool vectors) const;
    // Parts at the index (-1: every part) over the frames.
    int64_t CountCandidateParts(int partIndex) const;

    BKFrameSetManager* m_pOwner;
    int32_t m_iID;
    BKBoundingBox m_undisplacedBox;
    bool m_bUndisplacedBoxStale;
    BKBoundingBox m_displacedBox;
    bool m_bDisplacedBoxStale;
    BKBoundingBox m_userBox;
    BKOArray<BKFrame*> m_apFrames;
    BKFrameSetAttributes m_attributes;
    BKOArray<BKFrameSetPartAttributes*> m_apPartAttributes;
    // The first record of each part and geometry id pair and of each part id, among the
    // records with a part id; complete, since the list changes only here.
    BKFirstIndex<int64_t> m_partAttributesByKey{true};
    BKFirstIndexByID m_partAttributesByPartID{true};
    BKOArray<BKFrameSetSetAttributes*> m_apSetAttributes;
    BKOArray<BKScalarSettings*> m_apScalarSettings;
    BKOArray<BKVectorSettings*> m_apVectorSettings;
    BKFrameGenerator* m_pFrameGenerator;
    BKSelectionManager* m_pSelectionManager;
    BKMirrorHandler* m_pMirrorHandler;
    BKCutPlaneManager* m_pCutPlaneManager;
    BKCutSurfaceManager* m_pCutSurfaceManager;
    BKIsoSurfaceManager* m_pIsoSurfaceManager;
    BKParticleTraceManager* m_pParticleTraceManager;
    BKColorLegendHandler* m_pLegendHandler;
    BKClipPlaneManager* m_pClipPlaneManager;
    BKAnnotationManager* m_pAnnotationManager;
    BKPrimitiveManager* m_pPrimitiveManager;
    int32_t m_iDisplayChangeCount;
    unsigned int m_iStamp;
    bool m_bDrawingBlocked;
    bool m_bRefitFringeRange;
    mutable std::vector<std::unique_ptr<LegendView>> m_legendViews;
    // The selection's view of the parts handed out by the last GetParts.
    mutable std::vector<SelectionPartView> m_selectionParts;
};

class BKFrameSetManager : public BKObject, public BKErrorBase
{
public:
    // The display manager may be null (tests, tools); the instance leads to the data.
    BKFrameSetManager(BKDisplayManagerServices* displayManager, BKKavrioAPIInstance* instance);
    ~BKFrameSetManager() override;
    BKFrameSetManager(const BKFrameSetManager&) = delete;
    BKFrameSetManager& operator=(const BKFrameSetManager&) = delete;

    BKDisplayManagerServices* GetDisplayManager() const { return m_pDisplayManager; }
    BKKavrioAPIInstance* GetInstance() const { return m_pInstance; }
    BKDataManager* GetDataManager() const;

    // Takes a reference and becomes the owner. False (nothing taken) for a null or
    // incomplete frame set or a full list.
    bool AddFrameSet(BKFrameSet* frameSet);
    int GetNumFrameSets() const { return m_apFrameSets.GetCount(); }
    BKFrameSet* GetFrameSet(int i) const { return m_apFrameSets[i]; }
    BKFrameSet* FindFrameSet(int id) const;
    int FindFrameSetIndex(int id) const;
    // Every frame set whose generator shows that displacement result refreshes its
    // displaced geometry; a negative id touches none.
    void OnDisplacementScaleChanged(int displacementResultID);
    // Releases the frame sets from first on.
    void RemoveFrom(int first);
    void Dump() override;

private:
    BKDisplayManagerServices* m_pDisplayManager;
    BKKavrioAPIInstance* m_pInstance;
    BKOArray<BKFrameSet*> m_apFrameSets;
};
