// The scene-feature managers a frame set owns: the definitions of its cut planes, cut
// surfaces, iso surfaces and particle traces, and its annotations. Each definition carries
// an id, a change counter that the frame set raises to force recomputation, whether it is
// computed on visible parts only, and the results it is coloured with. Computing and drawing
// the items belong to the features themselves; these lists hold what the frame set asks of
// them.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKFrame;
class BKView;

class BKFeatureDefinition : public BKObject
{
public:
    BKFeatureDefinition();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetChangeCount() const { return m_iChangeCount; }
    void IncrementChangeCount() { ++m_iChangeCount; }
    bool GetVisiblePartsOnly() const { return m_bVisiblePartsOnly; }
    void SetVisiblePartsOnly(bool on) { m_bVisiblePartsOnly = on; }
    // Particle traces: drawn and traced in every frame, each frame starting where the
    // previous one ended.
    bool GetContinuous() const { return m_bContinuous; }
    void SetContinuous(bool on) { m_bContinuous = on; }
    // The mapped scalar, contour and mapped vector results; (-1, -1) when none.
    BKIntPair m_scalarResultID;
    BKIntPair m_contourResultID;
    BKIntPair m_vectorResultID;

private:
    int32_t m_iID;
    int32_t m_iChangeCount;
    bool m_bVisiblePartsOnly;
    bool m_bContinuous;
};

using BKFeatureDefinitionIPArray = BKTemplateIPArray_NRP<BKFeatureDefinition>;

class BKFeatureManager : public BKObject
{
public:
    BKFeatureManager();

    int GetNumItems() const { return m_apItems.GetCount(); }
    // No index check.
    BKFeatureDefinition* GetItem(int i) const { return m_apItems.Get(i); }
    int GetItemIndex(int id) const { return m_apItems.FindIndexByID(id); }
    // A new definition with the id; its index, or -1 for a repeated id or no memory.
    int Add(int id);
    void Clear() { m_apItems.DeleteItemsFrom(0, -1); }
    // Raises the counters of every definition, or only of those on visible parts.
    void IncrementChangeCounts(bool visiblePartsOnly);
    // Adds, without duplicates, the scalar results the items are mapped or contoured with.
    void AddUsedScalarResultIDs(BKIntPairArray& ids) const;
    void AddUsedVectorResultIDs(BKIntPairArray& ids) const;
    // The index of the first item that maps, contours or draws vectors of the pair; -1.
    int FindItemUsingResult(const BKIntPair& ids) const;

private:
    BKFeatureDefinitionIPArray m_apItems;
};

class BKCutPlaneManager : public BKFeatureManager
{
public:
    BKCutPlaneManager() { SetClassName("BKCutPlaneMgr"); }
    int GetNumCutPlanes() const { return GetNumItems(); }
};

class BKCutSurfaceManager : public BKFeatureManager
{
public:
    BKCutSurfaceManager() { SetClassName("BKCutSurfaceMgr"); }
};

class BKIsoSurfaceManager : public BKFeatureManager
{
public:
    BKIsoSurfaceManager() { SetClassName("BKIsoSurfaceMgr"); }
    int GetNumIsoSurfaces() const { return GetNumItems(); }
};

class BKParticleTraceManager : public BKFeatureManager
{
public:
    BKParticleTraceManager() { SetClassName("BKPartTraceMgr"); }
};

// The annotations of a frame set. None are drawn until annotation kinds exist.
class BKAnnotationManager : public BKObject
{
public:
    BKAnnotationManager();

    void SetFrameSet(class BKFrameSet* frameSet) { m_pFrameSet = frameSet; }
    class BKFrameSet* GetFrameSet() const { return m_pFrameSet; }
    int CountAnnotations(int kind, int id) const;
    void RemoveAll() {}
    void Draw(BKDrawContext& drawContext, BKView* view, const BKFrame& frame) const;

private:
    class BKFrameSet* m_pFrameSet;
};
