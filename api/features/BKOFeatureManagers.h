// The scene-feature managers a frame set owns: the definitions of its cut planes, cut
// surfaces, iso surfaces and particle traces, and its annotations. Each definition carries
// an id, a change counter that the frame set raises to force recomputation, whether it is
// computed on visible parts only, and the results it is coloured with. Computing and drawing
// the items belong to the features themselves; these lists hold what the frame set asks of
// them.
#pragma once

#include "BKOAnnotation.h"
#include "BKOArray.h"
#include "BKOFeatureSettings.h"
#include "BKOObject.h"
#include "BKOPartAttributes.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKFrame;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKView;

using BKAnnotationINPArray = BKTemplateINPArray_NRP<BKAnnotation>;

// What the feature managers need of the frame set that owns them. The library's frame set
// implements it.
class BKFeatureFrameSet
{
public:
    virtual ~BKFeatureFrameSet() = default;
    // The frame set's drawing is stale.
    virtual void UpdateStamp() = 0;
};

using BKFeatureDefinitionIPArray = BKTemplateIPArray_NRP<BKFeatureDefinition>;
using BKFeaturePartAttributesArray = BKTemplateIPArray_NRP<BKFrameSetPartAttributes>;

class BKFeatureManager : public BKObject
{
public:
    // classType: the property class of the definitions' groups.
    explicit BKFeatureManager(int classType);

    int GetNumItems() const { return m_apItems.GetCount(); }
    // No index check.
    BKFeatureDefinition* GetItem(int i) const { return m_apItems.Get(i); }
    // The part attributes the item's computed parts are drawn with; no index check.
    BKFrameSetPartAttributes* GetPartAttributes(int i) const { return m_apPartAttributes.Get(i); }
    int GetItemIndex(int id) const { return m_apItems.FindIndexByID(id); }
    int FindIndex(int id) const { return GetItemIndex(id); }
    // A new definition with the id and its part attributes; its index, or -1 for a
    // repeated id or no memory.
    int Add(int id);
    int Add(int id, bool copyCurrent);
    void Clear();
    // The definitions' own values are not read or written yet: a group is taken as it comes
    // and the export names the definition only.
    bool ApplyPropertyGroup(int index, const BKPropertyGroup& group);
    bool GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const;
    // Raises the counters of every definition, or only of those on visible parts.
    void IncrementChangeCounts(bool visiblePartsOnly);
    // Adds, without duplicates, the scalar results the items are mapped or contoured with.
    void AddUsedScalarResultIDs(BKIntPairArray& ids) const;
    void AddUsedVectorResultIDs(BKIntPairArray& ids) const;
    // The index of the first item that maps, contours or draws vectors of the pair; -1.
    int FindItemUsingResult(const BKIntPair& ids) const;

private:
    int32_t m_iClassType;
    BKFeatureDefinitionIPArray m_apItems;
    BKFeaturePartAttributesArray m_apPartAttributes;
};

class BKCutPlaneManager : public BKFeatureManager
{
public:
    BKCutPlaneManager();
    int GetNumCutPlanes() const { return GetNumItems(); }
};

class BKCutSurfaceManager : public BKFeatureManager
{
public:
    BKCutSurfaceManager();
};

class BKIsoSurfaceManager : public BKFeatureManager
{
public:
    BKIsoSurfaceManager();
    int GetNumIsoSurfaces() const { return GetNumItems(); }
};

class BKParticleTraceManager : public BKFeatureManager
{
public:
    BKParticleTraceManager();
};

// The annotations of a frame set, in the order they were added; the list owns them. None are
// drawn until the annotation kinds draw themselves.
class BKAnnotationManager : public BKObject
{
public:
    BKAnnotationManager();

    void SetFrameSet(BKFeatureFrameSet* frameSet) { m_pFrameSet = frameSet; }
    BKFeatureFrameSet* GetFrameSet() const { return m_pFrameSet; }
    // The frame set is redrawn.
    void Notify();
    // Takes ownership; an annotation without an id gets the lowest free one. The index it
    // was appended at, or -1 (the caller keeps it) when the list cannot grow.
    int Add(BKAnnotation* annotation);
    // The annotations of the type (any for 0 or less) and category (any below 0).
    int GetCount(int type, int category) const;
    // The annotations of the kind (any for 0 or less) with the id (any for -1).
    int CountAnnotations(int kind, int id) const;
    // Frees the annotation with the id and redraws the frame set; false when none has it.
    bool RemoveAnnotation(int id);
    int GetNumAnnotations() const { return m_apAnnotations.GetCount(); }
    // A class 123 group: the annotation kinds do not read groups yet, so none is made.
    bool CreateFromPropertyGroup(const BKPropertyGroup& group);
    // One class 123 child group per annotation that writes itself (none yet).
    bool GetPropertyGroups(BKPropertyGroup& parent, int frameSetID) const;
    // Null outside 0..count-1.
    BKAnnotation* GetAnnotation(int index) const;
    void RemoveAll();
    void Draw(BKDrawContext& drawContext, BKView* view, const BKFrame& frame) const;

private:
    BKFeatureFrameSet* m_pFrameSet;
    BKAnnotationINPArray m_apAnnotations;
};
