// The scene features computed for one frame: cut planes, cut surfaces and iso surfaces made
// of derived display parts, and particle traces made of timed points. Frames own them, one
// per definition of the frame set's feature managers, each holding a copy of its definition
// as it was when computed (its change counter tells whether the definition has moved on).
// A reader of precomputed items fills them instead of the frame.
#pragma once

#include "BKOArray.h"
#include "BKOFeatureSettings.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOParticleTraceSettings.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

class BKBoundingBox;
class BKCutPlaneGrid;
class BKCutPlanePartAttributes;
class BKDrawContext;
class BKPart;
class BKPartFrame;
class BKPartViewSettings;
class BKPickResult;
struct BKPickRay;

// What the three surface features share: the owned computed parts (part type 1 iso
// surface, 2 cut plane, 3 cut surface). A part's index is the position of its feature in
// the manager, through which it finds its part attributes.
class BKDisplaySurfaceFeature : public BKObject
{
public:
    BKDisplaySurfaceFeature();
    ~BKDisplaySurfaceFeature() override;
    BKDisplaySurfaceFeature(const BKDisplaySurfaceFeature&) = delete;
    BKDisplaySurfaceFeature& operator=(const BKDisplaySurfaceFeature&) = delete;

    // Deletes the computed parts (and what a kind adds to them).
    virtual void Clear();
    // Takes the part; its index, or -1 (the part still the caller's) when the list cannot
    // grow.
    int AddPart(BKPart* part);
    int GetNumParts() const { return m_apParts.GetCount(); }
    // No index check.
    BKPart* GetPart(int i) const { return m_apParts[i]; }
    // The index every part carries: the feature's position in its manager.
    void SetPartIndices(int i);
    void UpdateFringeColors();
    void UpdateContourLines();
    // Each part into a fresh result; a hit's items get (part position, part ID) and the
    // nearer hit is kept in result. True when any part was hit.
    bool Pick(const BKPickRay& ray, BKPickResult& result) const;

protected:
    // Every part, its surface included.
    void DrawParts(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings, bool moving);
    // The union of the parts' ranges of the result; false when it is not a valid range.
    bool GetPartsScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetPartsVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;

private:
    BKOArray<BKPart*> m_apParts;
};

// A surface feature with the copy of its definition S.
template <class S> class BKDisplaySurfaceFeatureOf : public BKDisplaySurfaceFeature
{
public:
    void SetDefinition(const S& definition) { m_Definition = definition; }
    const S& GetDefinition() const { return m_Definition; }
    int GetID() const { return m_Definition.GetID(); }
    // The range of the mapped scalar result, or else of the contour result, over the
    // parts; other pairs give false.
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
    {
        if (ids == m_Definition.GetMapScalarResultID() ||
            ids == m_Definition.GetContourLinesResultID())
            return GetPartsScalarRange(ids, range);
        range.SetUndefined();
        return false;
    }
    // The range of the mapped vector result over the parts; other pairs give false.
    bool GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
    {
        if (ids == m_Definition.GetMapVectorResultID())
            return GetPartsVectorRange(ids, range);
        range.SetUndefined();
        return false;
    }

protected:
    S m_Definition;
};

class BKDisplayCutPlane : public BKDisplaySurfaceFeatureOf<BKCutPlaneSettings>
{
public:
    explicit BKDisplayCutPlane(BKPartFrame* owner = nullptr);
    ~BKDisplayCutPlane() override;
    BKDisplayCutPlane(const BKDisplayCutPlane&) = delete;
    BKDisplayCutPlane& operator=(const BKDisplayCutPlane&) = delete;

    // Deletes the parts and the grid.
    void Clear() override;
    // Copies the definition; the plane the grid lies in becomes its plane.
    void SetDefinition(const BKCutPlaneSettings& definition);
    // The plane the parts were cut with, when a part's draw matrix moved it away from the
    // definition's.
    void SetPlane(const BKVector& point, const BKVector& normal);
    const BKVector& GetPlanePoint() const { return m_vPlanePoint; }
    const BKVector& GetPlaneNormal() const { return m_vPlaneNormal; }
    void SetOwnerFrame(BKPartFrame* frame) { m_pOwnerFrame = frame; }
    BKPartFrame* GetOwnerFrame() const { return m_pOwnerFrame; }

    // Takes the grid, deleting the one held before; null only deletes.
    void SetGrid(BKCutPlaneGrid* grid);
    BKCutPlaneGrid* GetGrid() const { return m_pGrid; }
    // A regular grid in the plane over its crossing with the box, sampled from the parts;
    // false, leaving no grid, when the plane misses the box, the spacing is not a positive
    // number, the grid would have more than BKCutPlaneGrid::MAX_COMPUTED_POINTS points or
    // memory runs out.
    bool ComputeGrid(float spacing, bool relativeSpacing, float offsetI, float offsetJ,
                     float rotation, const BKBoundingBox& box);

    // The parts (with polygon offset under lines and vectors), then the grid.
    void Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings, bool moving,
              const BKCutPlanePartAttributes& attributes);

private:
    BKVector m_vPlanePoint;
    BKVector m_vPlaneNormal;
    BKCutPlaneGrid* m_pGrid;
    BKPartFrame* m_pOwnerFrame;
};

class BKDisplayIsoSurface : public BKDisplaySurfaceFeatureOf<BKIsoSurfaceSettings>
{
public:
    BKDisplayIsoSurface();

    // The parts and nothing else.
    void Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings, bool moving);
};

class BKDisplayCutSurface : public BKDisplaySurfaceFeatureOf<BKCutSurfaceSettings>
{
public:
    BKDisplayCutSurface();

    void SetSettings(const BKCutSurfaceSettings& definition) { SetDefinition(definition); }
    void Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings, bool moving);
};

// Keeps a frame's list of computed items in step with the definitions by ID, keeping each
// object that survives: position i keeps an item of definition i's ID; otherwise an empty
// slot is inserted at i and the item with that ID further on is moved there, or a new one
// (create ()) is made. Items beyond the definitions are deleted. False when memory runs
// out (the list then holds every item it held, some slots possibly empty).
template <class ITEM, class DEFINITION, class CREATE>
bool BKSyncDisplayFeatures(BKOArray<ITEM*>& items, const BKOArray<DEFINITION*>& definitions,
                           CREATE create)
{
    const int n = definitions.GetCount();
    for (int i = 0; i < n; ++i)
    {
        const int id = definitions[i]->GetID();
        if (i < items.GetCount() && items[i] && items[i]->GetID() == id)
            continue;
        if (i < items.GetCount() && items[i] && !items.InsertAt(i, nullptr))
            return false;
        int found = -1;
        for (int k = i + 1; k < items.GetCount() && found < 0; ++k)
        {
            if (items[k] && items[k]->GetID() == id)
                found = k;
        }
        ITEM* item = found >= 0 ? items[found] : create();
        if (!item || !items.SetAtGrow(i, item))
        {
            if (found < 0)
                delete item;
            return false;
        }
        if (found >= 0)
            items[found] = nullptr;
    }
    for (int k = n; k < items.GetCount(); ++k)
        delete items[k];
    if (items.GetCount() > n)
        items.SetSize(n);
    return true;
}

// One particle trace: its points with their times and optional scalar and vector values.
class BKDisplayParticleTrace : public BKObject
{
public:
    BKDisplayParticleTrace();
    BKDisplayParticleTrace(const BKDisplayParticleTrace&) = delete;
    BKDisplayParticleTrace& operator=(const BKDisplayParticleTrace&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    // Copies the trace data; null arrays clear the stored ones. False when a given array's
    // count differs from the point count or memory runs out.
    bool Set(const BKVectorArray& points, const BKFloatArray* times, const BKFloatArray* scalars,
             const BKVectorArray* vectors);
    int GetNumPoints() const { return m_points.GetCount(); }
    // The span of the point times; undefined without times.
    const BKFloatRange& GetTimeRange() const { return m_timeRange; }
    // The ranges of the values and of the vector lengths; the trace carries one result each,
    // so the pair is not compared. False without values.
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;

private:
    int32_t m_iID;
    BKVectorArray m_points;
    BKFloatArray m_times;
    BKFloatArray m_scalars;
    BKVectorArray m_vectors;
    BKFloatRange m_timeRange;
};
