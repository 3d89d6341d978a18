// The scene-feature managers a frame set owns: the definitions of its cut planes, cut
// surfaces, iso surfaces and particle traces (its annotations have a manager of their own).
// Each definition carries an id, a change counter that the frame set raises to force
// recomputation, whether it is computed on visible parts only, and the results it is
// coloured with. Computing and drawing
// the items belong to the features themselves; these lists hold what the frame set asks of
// them.
#pragma once

#include "BKOArray.h"
#include "BKOFeatureSettings.h"
#include "BKOObject.h"
#include "BKOPartAttributes.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKPropertyGroup;
class BKPropertyGroupAPI;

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
