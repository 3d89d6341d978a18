// The scene features computed for one frame: cut planes, cut surfaces and iso surfaces made
// of derived display parts, and particle traces made of timed points. Frames own them, one
// per definition of the frame set's feature managers, and ask them for value ranges.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

class BKCutPlaneGrid;
class BKPart;

// A surface feature: owned derived parts with the id of its definition.
class BKDisplaySurfaceFeature : public BKObject
{
public:
    BKDisplaySurfaceFeature();
    ~BKDisplaySurfaceFeature() override;
    BKDisplaySurfaceFeature(const BKDisplaySurfaceFeature&) = delete;
    BKDisplaySurfaceFeature& operator=(const BKDisplaySurfaceFeature&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    // Deletes the computed parts (and what a kind adds to them).
    virtual void Clear();
    // Takes the part; -1 (the part still the caller's) when the list cannot grow.
    int AddPart(BKPart* part);
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKPart* GetPart(int i) const { return m_apParts[i]; }
    // The index every part carries.
    void SetIndex(int i);
    // Unions of the parts' ranges; false when no part has the result.
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;

private:
    int32_t m_iID;
    BKOArray<BKPart*> m_apParts;
};

// A cut plane may also carry a regular grid of points (owned).
class BKDisplayCutPlane : public BKDisplaySurfaceFeature
{
public:
    BKDisplayCutPlane() = default;
    ~BKDisplayCutPlane() override;
    BKDisplayCutPlane(const BKDisplayCutPlane&) = delete;
    BKDisplayCutPlane& operator=(const BKDisplayCutPlane&) = delete;

    // Deletes the parts and the grid.
    void Clear() override;
    // Takes the grid, deleting the one held before; null only deletes.
    void SetGrid(BKCutPlaneGrid* grid);
    BKCutPlaneGrid* GetGrid() const { return m_pGrid; }

private:
    BKCutPlaneGrid* m_pGrid = nullptr;
};

class BKDisplayCutSurface : public BKDisplaySurfaceFeature
{
};

class BKDisplayIsoSurface : public BKDisplaySurfaceFeature
{
};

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
