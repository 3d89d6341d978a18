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
class BKDisplayParticleTraceGeometry;
class BKDrawContext;
class BKPart;
class BKPartColorLegend;
class BKPartFrame;
class BKPartViewSettings;
class BKParticleTraceAttributes;
class BKPickResult;
struct BKParticleTraceFrameInfo;
struct BKPartVectorSettings;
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

// The GLSL programs of particle traces: spheres 10010 + m, cylinders 10020 + m, comets
// 10030 + m, the modifier m a bit set (halo 1, fringe scalars 2, radius mapping 4 for
// cylinders).
enum : int
{
    BK_PT_PROGRAM_SPHERES = 10010,
    BK_PT_PROGRAM_CYLINDERS = 10020,
    BK_PT_PROGRAM_COMETS = 10030,
    BK_PT_PROGRAM_MOD_HALO = 1,
    BK_PT_PROGRAM_MOD_FRINGE_SCALARS = 2,
    BK_PT_PROGRAM_MOD_RADIUS_MAPPING = 4,
};

// One particle trace computed for one frame: the points of the path in time order with
// their times, the scalar and vector results sampled along it and reference vectors that
// orient the tessellation, each optional array as long as the points; the copy of the
// definition it was computed from (its change counter tells when to compute again); the
// legend colour indices of the scalars; the time range; and the tube or ribbon mesh. The
// frame fills it point by point, a reader of precomputed traces in one call (Set).
class BKDisplayParticleTrace : public BKObject
{
public:
    // The most samples the emitter, sphere and comet drawings take along a trace, however
    // many animation steps the view counts, so that every draw stays bounded.
    static constexpr int MAX_DRAW_SAMPLES = 1000000;

    BKDisplayParticleTrace();
    ~BKDisplayParticleTrace() override;
    BKDisplayParticleTrace(const BKDisplayParticleTrace&) = delete;
    BKDisplayParticleTrace& operator=(const BKDisplayParticleTrace&) = delete;

    // Shrinks every array to its count (after tracing).
    virtual void Compact();
    // FreeData, then deletes the optional arrays, the colour indices and the mesh.
    virtual void Clear();
    // Frees the contents of every array (the array objects stay); the time range becomes
    // undefined.
    virtual void FreeData();

    // Clears the trace, makes the asked optional arrays and, for a capacity above 0,
    // reserves that many entries in the points and in each of them (counts stay 0). False
    // after an allocation failure, the trace cleared.
    bool Configure(bool withTimes, bool withScalars, bool withVectors, bool withReferenceVectors,
                   int capacity, bool withVelocities = false);
    // Appends the position and an undefined entry to every optional array; the new index,
    // or -1 with every array as it was when any append fails.
    int AddPoint(const BKVector& position);
    // Writes the time and keeps the time range.
    void SetTime(int index, float time);
    // No check of the array or the index.
    void SetScalar(int index, float value) { (*m_pScalars)[index] = value; }
    void SetVector(int index, const BKVector& vector) { (*m_pVectors)[index] = vector; }
    void SetReferenceVector(int index, const BKVector& vector)
    {
        (*m_pReferenceVectors)[index] = vector;
    }
    // The particle's velocity at a traced point (the trace holds velocities when configured
    // with them).
    void SetPointVelocity(int index, const BKVector& velocity)
    {
        (*m_pVelocities)[index] = velocity;
    }
    // The scale factor of the part vector result the trace maps, where the tracing ended.
    void SetVectorScaleFactor(float factor) { m_fVectorScaleFactor = factor; }
    float GetVectorScaleFactor() const { return m_fVectorScaleFactor; }
    // The fill of a precomputed trace: copies the points and the given arrays, deletes those
    // not given and recomputes the time range; the colour indices go with new scalars. An
    // array of another count than the points refuses the whole call (false, nothing
    // changed), as does a failed allocation. The reference vectors are not touched.
    bool Set(const BKVectorArray& points, const BKFloatArray* times, const BKFloatArray* scalars,
             const BKVectorArray* vectors);
    // Copies the definition; deepMethod clones its tracing method instead of sharing it.
    void SetDefinition(const BKParticleTraceSettings& definition, bool deepMethod);
    const BKParticleTraceSettings& GetDefinition() const { return m_Definition; }
    BKParticleTraceSettings& GetDefinition() { return m_Definition; }
    int GetID() const { return m_Definition.GetID(); }

    // The time range over every point; false without times or without a defined time.
    bool UpdateTimeRange();
    // Maps the scalars to legend colour indices (0 undefined, 1 below, 2 above, 3 + level);
    // without scalars the indices are deleted. False when memory runs out.
    bool ComputeColorIndices(const BKPartColorLegend& legend);
    // The range of the scalars, or of the vector lengths, when the pair is the definition's
    // mapped scalar (vector) result; false otherwise or without a defined value.
    bool GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    bool GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const;
    // The tube and sphere radius: feature size x 0.006 x extent when relative, else the
    // feature size.
    static float GetFeatureRadius(const BKParticleTraceAttributes& attributes, float extent);
    // The point the particle is at, at the time: a point whose time equals it (relatively),
    // else the point that starts the segment holding it; -1 outside the times or without.
    int FindPointAtTime(float time) const;

    // Whether the mesh is missing, no longer wanted, or built for another style or radius.
    bool NeedsTessellation(const BKParticleTraceAttributes& attributes, float extent) const;
    // Builds the tube or ribbon mesh, or deletes it for points and without 3D primitives;
    // a mesh that cannot be built is deleted and the trace is drawn as lines. False only
    // when the mesh object cannot be allocated.
    bool ComputeTessellatedGeometry(const BKParticleTraceAttributes& attributes, float extent,
                                    const BKPartColorLegend* legend,
                                    const BKVector* initialReference);

    // Drawing with the fixed-function pipeline: start and current-position markers, the
    // trace up to the particle, its tail, vectors and emitted particles. Spheres, comets and
    // (with the frame info's flag) cylinders go to the GLSL programs when the context has
    // them. last is a point index or -1.
    void Draw(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
              const BKParticleTraceFrameInfo& info);
    void DrawTrace(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                   const BKParticleTraceFrameInfo& info, int last);
    void DrawTail(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                  float time, int last, const BKPartColorLegend* legend, int fringeTexture,
                  const BKPartVectorSettings* vectorSettings);
    // fringeTexture: the legend's position among the frame set's fringe textures (-1 none).
    void DrawLineStrip(BKDrawContext& drawContext, int first, int last, bool colorByLegend,
                       const BKPartColorLegend* legend, int fringeTexture) const;
    void DrawPoints(BKDrawContext& drawContext, int first, int last, bool colorByLegend,
                    const BKPartColorLegend* legend) const;
    void DrawVectors(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                     int first, int last, const BKPartVectorSettings* vectorSettings,
                     const BKPartColorLegend* legend) const;
    void DrawEmittedPoints(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                           const BKParticleTraceFrameInfo& info, int last) const;

    // GLSL: selects, creates, assembles and begins the program of the attributes' kind,
    // ending any other particle-trace program, and sets its uniforms and the arrow
    // texture. False (program id -1) when the kind has no program or it cannot be used.
    bool UseShaderProgram(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                          const BKPartColorLegend* legend, int* programID) const;
    void DrawSpheresGLSL(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                         const BKParticleTraceFrameInfo& info, int last);
    void DrawCylindersGLSL(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                           const BKParticleTraceFrameInfo& info, int last);
    void DrawComets(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                    const BKParticleTraceFrameInfo& info, int last);

    int GetNumPoints() const { return m_points.GetCount(); }
    const BKVectorArray& GetPoints() const { return m_points; }
    // Null when the trace has no such array.
    const BKFloatArray* GetTimes() const { return m_pTimes; }
    const BKFloatArray* GetScalars() const { return m_pScalars; }
    const BKVectorArray* GetVectors() const { return m_pVectors; }
    const BKVectorArray* GetReferenceVectors() const { return m_pReferenceVectors; }
    const BKVectorArray* GetVelocities() const { return m_pVelocities; }
    const BKUshortArray* GetColorIndices() const { return m_pColorIndices; }
    const BKDisplayParticleTraceGeometry* GetGeometry() const { return m_pGeometry; }
    // The earliest and latest time; undefined without times.
    BKFloatRange GetTimeRange() const
    {
        return BKFloatRange(m_TimeRange.minimum, m_TimeRange.maximum);
    }
    bool HasTimes() const { return m_pTimes && m_pTimes->GetCount() > 0; }

private:
    // The colour indices when they belong to the points, else null.
    const uint16_t* GetColorIndexData() const;
    // The position at the time on the trace: the segment j with time(j) <= time <= time(j +
    // 1) is searched forward from segment (updated) up to point last (with relative
    // comparisons when asked); point j itself on the last point or when both times are equal.
    BKVector InterpolateAtTime(float time, int& segment, int last, bool relative) const;
    // Moves first and last into the points; false when nothing is left between them.
    bool ClampToPoints(int& first, int& last) const;
    // The program of the attributes' kind begun; false when the trace was drawn without it
    // (no program to use) or has nothing to draw.
    bool BeginShaderDrawing(BKDrawContext& drawContext, const BKParticleTraceAttributes& attributes,
                            const BKParticleTraceFrameInfo& info, int last, int* programID);

    BKParticleTraceSettings m_Definition;
    BKVectorArray m_points;
    BKFloatArray* m_pTimes;
    BKFloatArray* m_pScalars;
    BKVectorArray* m_pVectors;
    BKVectorArray* m_pReferenceVectors;
    BKVectorArray* m_pVelocities;
    BKUshortArray* m_pColorIndices;
    float m_fVectorScaleFactor;
    BKFloatRangeIndex m_TimeRange;
    BKDisplayParticleTraceGeometry* m_pGeometry;
};

// Ends every particle-trace program in use in the draw context's render context and
// unbinds texture unit 1 after a cylinder or comet program; false without GLSL.
bool BKEndParticleTraceShaderPrograms(BKDrawContext& drawContext);
