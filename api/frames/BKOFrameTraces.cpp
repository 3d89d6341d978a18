// The particle traces of one frame: kept in step with the frame set's definitions by ID,
// taken precomputed from the file, or traced through the frame's parts, the particle handed
// from part to part where it leaves one.
#include "BKOFrame.h"

#include "BKODataInterface.h"
#include "BKODisplayFeatures.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOParticleTraceMethods.h"
#include "BKOParticleTraceSettings.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr int kScalarLegend = 0;

// The largest side of the frame set's box as drawn, the scale of the traces' meshes.
float ModelExtent(const BKFrameSet* frameSet)
{
    BKBoundingBox box;
    if (!frameSet || !frameSet->GetBoundingBox(box, 0, false, true, false) || !box.IsValid())
        return 1.0f;
    return box.GetMaxExtent();
}

const BKPartColorLegend* ScalarLegend(const BKFrameSet* frameSet,
                                      const BKParticleTraceSettings& definition)
{
    const BKIntPair& ids = definition.GetMapScalarResultID();
    return frameSet && ids.first >= 0 ? frameSet->GetColorLegend(kScalarLegend, ids) : nullptr;
}

// Colours and mesh of a trace that holds its points.
void FinishTrace(const BKFrameSet* frameSet, const BKParticleTraceSettings& definition,
                 const BKParticleTraceAttributes& attributes, BKDisplayParticleTrace& trace)
{
    const BKPartColorLegend* legend = ScalarLegend(frameSet, definition);
    if (legend)
        trace.ComputeColorIndices(*legend);
    trace.ComputeTessellatedGeometry(attributes, ModelExtent(frameSet), legend, nullptr);
}

// Where a particle left or entered a part in a hand-over, and how many of those a trace
// remembers to tell a hand-over that repeats an earlier one.
struct HandOver
{
    int part;
    BKVector position;
};
constexpr size_t kHandOverMemory = 16;

// The points one direction of a trace produces before they go into the displayed trace.
struct TracePoints
{
    BKVectorArray positions;
    BKFloatArray times;
    BKFloatArray scalars;
    BKVectorArray vectors;
    BKVectorArray orientations;
};

// The particle's velocity at point k of one pass: its displacement over the time of the step
// that reached the point, of the step that leaves it at the first point; undefined where the
// times do not tell (a single point, undefined or equal times).
BKVector PointVelocity(const TracePoints& points, int k)
{
    const int n = points.positions.GetCount();
    const int from = k > 0 ? k - 1 : k;
    const int to = k > 0 ? k : k + 1;
    BKVector velocity;
    velocity.SetUndefined();
    if (to >= n || to >= points.times.GetCount())
        return velocity;
    const float dt = points.times[to] - points.times[from];
    if (BKIsUndefinedFloat(points.times[to]) || BKIsUndefinedFloat(points.times[from]) ||
        std::fabs(dt) < 1e-30f)
        return velocity;
    return (points.positions[to] - points.positions[from]) / dt;
}
} // namespace

void BKFrame::SyncParticleTraces(const BKOArray<BKParticleTraceSettings*>* definitions)
{
    if (!definitions)
    {
        DeleteParticleTraces();
        return;
    }
    if (m_papParticleTraces)
        BKSyncDisplayFeatures(*m_papParticleTraces, *definitions,
                              [] { return new (std::nothrow) BKDisplayParticleTrace; });
}

bool BKFrame::ReadPrecomputedParticleTraces(const BKOArray<BKParticleTraceSettings*>& definitions,
                                            bool force, bool option)
{
    const int n = definitions.GetCount();
    if (n == 0)
        return true;
    BKDataInterface* reader = GetPrecomputedItemReader(m_pFrameSet);
    const BKParticleTraceManager* manager =
        m_pFrameSet ? m_pFrameSet->GetParticleTraceManager() : nullptr;
    if (!reader || !manager)
        return false;
    const float extent = ModelExtent(m_pFrameSet);
    int unchanged = 0;
    int read = 0;
    for (int i = 0; i < n && i < GetNumDisplayParticleTraces() && i < manager->GetNumItems(); ++i)
    {
        BKDisplayParticleTrace* trace = GetDisplayParticleTrace(i);
        BKParticleTraceSettings& definition = *definitions[i];
        const BKParticleTraceAttributes& attributes = *manager->GetAttributes(i);
        if (!trace)
            continue;
        if (!force && trace->GetID() == definition.GetID() &&
            trace->GetDefinition().GetChangeCounter() == definition.GetChangeCounter() &&
            !trace->NeedsTessellation(attributes, extent))
        {
            ++unchanged;
            continue;
        }
        if (!reader->GetParticleTrace(this, &definition, GetStateID(), trace, option))
            continue;
        trace->SetDefinition(definition, false);
        FinishTrace(m_pFrameSet, definition, attributes, *trace);
        ++read;
    }
    if (unchanged == n)
        return true;
    if (unchanged + read == n)
    {
        m_pFrameSet->DebugInfo("All pre-computed particle trace(s) read from interface.");
        return true;
    }
    if (read > 0)
        m_pFrameSet->DebugInfo("Some pre-computed particle trace(s) read from interface.");
    return false;
}

bool BKFrame::ComputeParticleTrace(const BKParticleTraceSettings& definition,
                                   const BKParticleTraceAttributes& attributes,
                                   BKDisplayParticleTrace& trace)
{
    trace.SetDefinition(definition, false);
    if (!trace.Configure(true, definition.GetMapScalarResultID().first >= 0,
                         definition.GetMapVectorResultID().first >= 0, true,
                         definition.GetPointBudget(), true))
        return false;
    const BKParticleTraceManager* manager =
        m_pFrameSet ? m_pFrameSet->GetParticleTraceManager() : nullptr;
    const bool trees = manager && manager->GetUseSearchTrees();
    int part = -1;
    int element = -1;
    int face = -1;
    if (!FindPartAtPoint(definition.GetStartPosition(), part, element, face, nullptr,
                         definition.GetPointOnSurfaceThreshold(), trees))
        return false;
    if (definition.GetBackward() && !TraceParticle(definition, trace, part, element, face, true))
        return false;
    if (definition.GetForward() && !TraceParticle(definition, trace, part, element, face, false))
        return false;
    trace.Compact();
    FinishTrace(m_pFrameSet, definition, attributes, trace);
    return true;
}

bool BKFrame::FindPartAtPoint(const BKVector& point, int& part, int& element, int& face,
                              const BKIntArray* excluded, float threshold,
                              bool useSearchTrees) const
{
    part = -1;
    element = -1;
    face = -1;
    float best = 1e30f;
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const BKPart* candidate = m_apParts[i];
        BKBoundingBox box;
        if (!candidate || (excluded && excluded->Find(i) >= 0) ||
            !candidate->GetBoundingBox(box, 0, false, true) || !box.Contains(point))
            continue;
        int e = -1;
        int f = -1;
        float distance = 1e30f;
        if (candidate->LocateElement(point, e, f, threshold, distance, useSearchTrees) &&
            distance < best)
        {
            best = distance;
            part = i;
            element = e;
            face = f;
        }
    }
    return part >= 0;
}

bool BKFrame::TraceParticle(const BKParticleTraceSettings& definition,
                            BKDisplayParticleTrace& trace, int part, int element, int face,
                            bool backward, BKParticleState* finalState) const
{
    const BKParticleTraceMethod* method = definition.GetMethod();
    if (!method || part < 0 || part >= GetNumParts() || !m_apParts[part])
        return false;
    const BKParticleTraceManager* manager =
        m_pFrameSet ? m_pFrameSet->GetParticleTraceManager() : nullptr;
    const bool trees = manager && manager->GetUseSearchTrees();
    const int budget = definition.GetPointBudget() - trace.GetNumPoints();
    const bool withScalars = definition.GetMapScalarResultID().first >= 0;
    const bool withVectors = definition.GetMapVectorResultID().first >= 0;
    const float timeLimit = definition.GetEndTime();
    const int steps = definition.GetExtrapolationSteps();
    // Out of a part the search takes no tolerance when it steps on beyond the exit.
    const float threshold =
        definition.UsesExtrapolation() ? 0.0f : definition.GetPointOnSurfaceThreshold();

    BKParticleState current;
    current.SetFromSeed(definition);
    current.SetLocation(part, element, face);
    const float start = GetStateTime();
    current.SetTime(BKIsUndefinedFloat(start) ? 0.0f : start, BK_PARTICLE_MOVING);
    current.m_vector = definition.GetStartVelocity();

    TracePoints points;
    if (budget > 0 &&
        !(points.positions.Alloc(budget) && points.times.Alloc(budget) &&
          (!withScalars || points.scalars.Alloc(budget)) &&
          (!withVectors || points.vectors.Alloc(budget)) && points.orientations.Alloc(budget)))
        return BKReportAllocError("BKFrame::TraceParticle()", __FILE__, __LINE__);
    std::vector<HandOver> handOvers;
    BKIntArray excluded;
    // The mapped vectors' scale where the particle was last traced.
    float vectorScale = 1.0f;
    while (budget - points.positions.GetCount() >= 1)
    {
        const int stored = points.times.GetCount();
        if (stored > 0 && points.times[stored - 1] > timeLimit)
            break;
        BKPart& tracePart = *m_apParts[current.m_iPartIndex];
        BKParticleState previous = current;
        int exitElement = -1;
        if (tracePart.TraceParticle(*method, budget - points.positions.GetCount(), timeLimit,
                                    backward, BKParticleState(current), current, points.positions,
                                    points.times, withScalars ? &points.scalars : nullptr,
                                    withVectors ? &points.vectors : nullptr, &points.orientations,
                                    &exitElement, &previous) < 0)
            return false;
        if (withVectors)
        {
            if (const BKPartVectorResult* mapped =
                    tracePart.FindVectorResult(definition.GetMapVectorResultID()))
                vectorScale = mapped->GetScaleFactor();
        }
        if (current.m_iStatus != BK_PARTICLE_LEFT_PART)
            break;
        // Left the part: another part at the exit, or one found stepping on along the last
        // step, or another element of this part; else no part takes the particle.
        const BKVector exit = current.m_position;
        const BKVector step = steps > 0 ? (current.m_position - previous.m_position) *
                                              (definition.GetExtrapolateRatio() / float(steps))
                                        : BKVector(0.0f, 0.0f, 0.0f);
        BKVector at = exit;
        int nextPart = -1;
        int nextElement = -1;
        int nextFace = -1;
        excluded.SetCount(0);
        excluded.Add(current.m_iPartIndex);
        bool found =
            FindPartAtPoint(at, nextPart, nextElement, nextFace, &excluded, threshold, trees);
        for (int k = 0; k < steps && !found; ++k)
        {
            at = at + step;
            found = FindPartAtPoint(at, nextPart, nextElement, nextFace, &excluded, 0.0f, trees);
        }
        BKBoundingBox box;
        const bool boxed = tracePart.GetBoundingBox(box, 0, false, true);
        const auto inPart = [&](float tolerance)
        {
            float distance = 0.0f;
            return boxed && box.Contains(at) &&
                   tracePart.LocateElement(at, nextElement, nextFace, tolerance, distance, trees,
                                           exitElement);
        };
        if (!found)
        {
            at = exit;
            found = inPart(threshold);
        }
        for (int k = 0; k < steps && !found; ++k)
        {
            at = at + step;
            found = inPart(0.0f);
        }
        if (found && nextPart < 0)
            nextPart = current.m_iPartIndex;
        if (!found)
        {
            current.m_iStatus = BK_PARTICLE_NO_PART;
            break;
        }
        // A hand-over into a part at a point where the particle left or entered that part
        // in one of the last hand-overs goes to and fro between parts without getting
        // anywhere: the trace would repeat itself until the budget is spent.
        const HandOver arrival{nextPart, at};
        if (std::any_of(handOvers.begin(), handOvers.end(),
                        [&](const HandOver& h)
                        { return h.part == arrival.part && h.position.IsEqual(arrival.position); }))
        {
            current.m_iStatus = BK_PARTICLE_STOPPED;
            break;
        }
        if (handOvers.size() + 2 > kHandOverMemory)
            handOvers.erase(handOvers.begin(), handOvers.begin() + 2);
        handOvers.push_back(HandOver{current.m_iPartIndex, exit});
        handOvers.push_back(arrival);
        current.m_position = at;
        current.SetLocation(nextPart, nextElement, nextFace);
        current.SetTime(current.m_fTime, BK_PARTICLE_MOVING);
    }
    if (finalState)
        *finalState = current;
    const int n = points.positions.GetCount();
    for (int k = 0; k < n; ++k)
    {
        const int from = backward ? n - 1 - k : k;
        const int index = trace.AddPoint(points.positions[from]);
        if (index < 0)
            return BKReportAllocError("BKFrame::TraceParticle()", __FILE__, __LINE__);
        trace.SetTime(index, points.times[from]);
        if (withScalars && trace.GetScalars())
            trace.SetScalar(index, points.scalars[from]);
        if (withVectors && trace.GetVectors())
            trace.SetVector(index, points.vectors[from]);
        if (trace.GetReferenceVectors())
            trace.SetReferenceVector(index, points.orientations[from]);
        if (trace.GetVelocities())
            trace.SetPointVelocity(index, PointVelocity(points, from));
    }
    trace.SetVectorScaleFactor(vectorScale);
    return true;
}
