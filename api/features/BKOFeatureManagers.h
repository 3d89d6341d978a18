// The scene-feature managers a frame set owns: the definitions of its cut planes, cut
// surfaces, iso surfaces and particle traces, each with the part attributes its computed
// parts are drawn with (the annotations have a manager of their own).
//
// Every feature kind follows one pattern (BKFeatureList): definitions and part attributes
// in two parallel owned lists (item i of both belongs together), a template of each that
// new items copy, and a current ID. IDs are unique; adding with ID -1 takes the smallest ID
// from 0 that no item has. The frames keep one computed item per definition, in step by ID
// and recomputed when the definition's change counter moves on.
#pragma once

#include "BKOArray.h"
#include "BKOFeatureSettings.h"
#include "BKOObject.h"
#include "BKOPartAttributes.h"
#include "BKOParticleTraceSettings.h"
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

// The part attributes of a cut plane: those of any part, and whether its regular grid is
// drawn with lines, vectors and value labels (13030 to 13032; only drawing reads them).
class BKCutPlanePartAttributes : public BKFrameSetPartAttributes
{
public:
    BKCutPlanePartAttributes();

    using BKFrameSetPartAttributes::CopyFrom;
    // The base attributes, then the three grid switches.
    void CopyFrom(const BKCutPlanePartAttributes& other);
    // The base defaults, then grid lines off, grid vectors on, grid labels off.
    void SetDefaults(int paletteIndex) override;

    bool m_bDrawGridLines;
    bool m_bDrawGridVectors;
    bool m_bDrawGridLabels;
};

// What the frame set drives in every feature manager alike.
class BKFeatureManager : public BKObject
{
public:
    virtual int GetNumItems() const = 0;
    // Deletes every definition and its part attributes; no current item is left.
    virtual void RemoveAll() = 0;
    // Forces recomputation of every item, or only of those computed on visible parts only.
    virtual void IncrementChangeCounters(bool visiblePartsOnly) = 0;
    // The pairs (result id 0 or more) the items carry, each once, appended to the list;
    // the list's count.
    virtual int CollectScalarResultIDs(BKIntPairArray& ids) const = 0;
    virtual int CollectVectorResultIDs(BKIntPairArray& ids) const = 0;
};

// The feature pattern over definitions S and part attributes A (explicitly instantiated
// for each kind in BKOFeatureManagers.cpp).
template <class S, class A> class BKFeatureList : public BKFeatureManager
{
public:
    // addLocation and sourceFile name the allocation failures of Add.
    BKFeatureList(const char* addLocation, const char* sourceFile);
    ~BKFeatureList() override;
    BKFeatureList(const BKFeatureList&) = delete;
    BKFeatureList& operator=(const BKFeatureList&) = delete;

    // A new item with the ID (-1: the next free ID from 0), copied from the templates, or
    // from the current item when copyCurrent is set and there is one. Its part attributes
    // take palette colour (items before adding) as material colour, front and back. The
    // new item becomes the current one. Its index, or -1 for an ID in use or no memory.
    int Add(int id, bool copyCurrent);
    // -1 removes all. The current ID moves to the item now at the index, to the one before
    // when the last was removed, or to none.
    void Remove(int index);
    void RemoveAll() override { Remove(-1); }
    int FindIndex(int id) const;
    int GetNumItems() const override { return m_apItems.GetCount(); }
    // No index checks.
    S* GetItem(int i) const { return m_apItems[i]; }
    A* GetPartAttributes(int i) const { return m_apPartAttributes[i]; }
    int GetID(int i) const { return m_apItems[i]->GetID(); }
    // The definitions in manager order, for the frames to keep in step with.
    const BKOArray<S*>& GetItems() const { return m_apItems; }
    // -1 is accepted; an ID no item has is refused.
    bool SetCurrent(int id);
    // The current ID becomes item i's; an index out of range leaves it.
    void SetCurrentByIndex(int i)
    {
        if (i >= 0 && i < GetNumItems())
            m_iCurrentID = GetID(i);
    }
    int GetCurrentID() const { return m_iCurrentID; }
    int GetCurrentIndex() const { return FindIndex(m_iCurrentID); }
    // The smallest ID not below start that no item uses.
    int GetNextFreeID(int start) const;
    S& GetTemplate() { return m_Template; }
    A& GetTemplatePartAttributes() { return m_TemplatePartAttributes; }
    void IncrementChangeCounters(bool visiblePartsOnly) override;
    const BKIntPair& GetMapScalarResultID(int i) const
    {
        return m_apItems[i]->GetMapScalarResultID();
    }
    // The first item whose mapped scalar result is the pair, or -1.
    int FindByMapScalarResult(const BKIntPair& ids) const;

protected:
    S m_Template;
    A m_TemplatePartAttributes;

private:
    const char* m_szAddLocation;
    const char* m_szSourceFile;
    int32_t m_iCurrentID;
    BKOArray<S*> m_apItems;
    BKOArray<A*> m_apPartAttributes;
};

// The surfaces cut out of (or resampled from) the elements: cut planes, iso surfaces and
// cut surfaces, which share the element filter and the contour-lines result.
template <class S, class A> class BKSurfaceFeatureList : public BKFeatureList<S, A>
{
public:
    using BKFeatureList<S, A>::BKFeatureList;

    // Sets the filter on every definition.
    void SetElementFilter(uint8_t mask, uint8_t value)
    {
        for (int i = 0; i < this->GetNumItems(); ++i)
            this->GetItem(i)->SetElementFilter(mask, value);
    }
    // The first item whose contour-lines result is the pair, or -1.
    int FindByContourResult(const BKIntPair& ids) const
    {
        for (int i = 0; i < this->GetNumItems(); ++i)
        {
            if (this->GetItem(i)->GetContourLinesResultID() == ids)
                return i;
        }
        return -1;
    }
};

class BKCutPlaneManager : public BKSurfaceFeatureList<BKCutPlaneSettings, BKCutPlanePartAttributes>
{
public:
    BKCutPlaneManager();

    // Clears the description, applies the group's values of class 115 to definition and
    // part attributes `index`, and names an undescribed definition "Cutplane %d".
    bool ApplyPropertyGroup(int index, const BKPropertyGroup& group);
    // Class 115, context 0 the frame-set ID and 1 the ID, the values in export order.
    bool GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const;
    // Mapped scalar and contour pairs; vectors: the mapped vector pairs.
    int CollectScalarResultIDs(BKIntPairArray& ids) const override;
    int CollectVectorResultIDs(BKIntPairArray& ids) const override;
};

class BKIsoSurfaceManager
    : public BKSurfaceFeatureList<BKIsoSurfaceSettings, BKFrameSetPartAttributes>
{
public:
    BKIsoSurfaceManager();

    // Class 116; an undescribed definition is named "Iso Surface %d".
    bool ApplyPropertyGroup(int index, const BKPropertyGroup& group);
    bool GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const;
    // The first item computed from the pair, or -1.
    int FindByIsoScalarResult(const BKIntPair& ids) const;
    // Iso scalar, mapped scalar and contour pairs; vectors: the mapped vector pairs.
    int CollectScalarResultIDs(BKIntPairArray& ids) const override;
    int CollectVectorResultIDs(BKIntPairArray& ids) const override;
};

class BKCutSurfaceManager
    : public BKSurfaceFeatureList<BKCutSurfaceSettings, BKFrameSetPartAttributes>
{
public:
    BKCutSurfaceManager();

    // Class 121; a blank description becomes "Cut Surface %d". 18007 and 18008 are taken
    // only as a face set and as nodes; the surface of a group carrying anything else there
    // is left out (false).
    bool ApplyPropertyGroup(int index, const BKPropertyGroup& group);
    bool GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const;
    // Mapped scalar and contour pairs, each once; vectors: the mapped vector pairs.
    int CollectScalarResultIDs(BKIntPairArray& ids) const override;
    int CollectVectorResultIDs(BKIntPairArray& ids) const override;
};

// The particle traces of a frame set: definitions with their drawing attributes in the
// feature pattern, new ones from a template (description "Particle trace", a basic method)
// with their own clone of its method and no palette colour. The manager makes the tracing
// methods its definitions hold.
class BKParticleTraceManager
    : public BKFeatureList<BKParticleTraceSettings, BKParticleTraceAttributes>,
      public BKParticleTraceMethodFactory
{
public:
    BKParticleTraceManager();

    // False when the template got no tracing method.
    bool IsComplete() const { return m_Template.GetMethod() != nullptr; }
    // 0 basic, 1 element step, 2 mass particle; null for another type or no memory.
    BKParticleTraceMethod* CreateMethod(int type) override;
    // No index checks.
    BKParticleTraceAttributes* GetAttributes(int i) const { return GetPartAttributes(i); }

    // A group of class 117, 118 or 124 to definition `index`, its attributes or its method;
    // false for another class, an index out of range or a receiver that fails.
    bool ApplyPropertyGroup(int index, const BKPropertyGroup& group);
    // The trace's groups of classes 117, 118 and 124 appended to the tree in that order.
    bool GetPropertyGroups(int index, BKPropertyGroup& tree, int frameSetID) const;

    // Emptied first: the mapped scalar pairs and, when asked, those the methods need.
    int CollectScalarResultIDs(BKIntPairArray& ids, bool withMethodResults) const;
    int CollectScalarResultIDs(BKIntPairArray& ids) const override
    {
        return CollectScalarResultIDs(ids, true);
    }
    // Emptied first: the trace velocity and mapped vector pairs, and those of the methods.
    int CollectVectorResultIDs(BKIntPairArray& ids) const override;

    // Whether the frames build element search trees of their parts before tracing and
    // locate points through them; off unless a program sets it.
    bool GetUseSearchTrees() const { return m_bUseSearchTrees; }
    void SetUseSearchTrees(bool on) { m_bUseSearchTrees = on; }
    // Whether tubes are drawn by the cylinder shader; off.
    bool GetUseGLSLCylinders() const { return m_bUseGLSLCylinders; }

private:
    bool m_bUseSearchTrees;
    bool m_bUseGLSLCylinders;
};
