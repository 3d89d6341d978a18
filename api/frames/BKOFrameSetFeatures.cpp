// BKFrameSet: bringing the scene features of its frames up to date with the definitions of
// its feature managers.
#include "BKOFrameSet.h"

#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOParticleTraceMethods.h"
#include "BKOScalarSettings.h"
#include "BKOUtils.h"

#include <memory>
#include <vector>

namespace
{
// Runs update on every frame in range: the referenced one (none for a negative index), or
// every frame without a reference.
template <class UPDATE>
bool ForFramesInRange(BKFrameSet& frameSet, const BKFrameReference* reference, UPDATE update)
{
    const int n = frameSet.GetNumFrames();
    if (n == 0)
        return false;
    const int first = reference ? reference->frameIndex : 0;
    const int last = reference ? reference->frameIndex : n - 1;
    bool computed = false;
    for (int f = first < 0 ? n : first; f <= last && f < n; ++f)
    {
        if (BKFrame* frame = frameSet.GetFrame(f))
            computed = update(*frame) || computed;
    }
    return computed;
}
} // namespace

bool BKFrameSet::UpdateCutPlanes(const BKFrameReference* reference, bool force, bool option)
{
    return ForFramesInRange(
        *this, reference,
        [&](BKFrame& frame)
        { return frame.ComputeCutPlanes(m_pCutPlaneManager->GetItems(), force, option); });
}

bool BKFrameSet::UpdateIsoSurfaces(const BKFrameReference* reference, bool force, bool option)
{
    return ForFramesInRange(
        *this, reference,
        [&](BKFrame& frame)
        { return frame.ComputeIsoSurfaces(m_pIsoSurfaceManager->GetItems(), force, option); });
}

bool BKFrameSet::UpdateCutSurfaces(const BKFrameReference* reference, bool force, bool option)
{
    return ForFramesInRange(
        *this, reference,
        [&](BKFrame& frame)
        { return frame.ComputeCutSurfaces(m_pCutSurfaceManager->GetItems(), force, option); });
}

bool BKFrameSet::ComputeParticleTraces(const BKFrameReference* reference, bool force, bool option)
{
    const int numFrames = GetNumFrames();
    if (numFrames == 0)
        return false;
    const BKStopwatch watch(true, true);
    const BKOArray<BKParticleTraceSettings*>& definitions = m_pParticleTraceManager->GetItems();
    const int n = definitions.GetCount();
    if (n == 0)
    {
        for (int k = 0; k < numFrames; ++k)
        {
            if (m_apFrames[k])
                m_apFrames[k]->SyncParticleTraces(nullptr);
        }
        return false;
    }
    const int target = reference ? reference->frameIndex : -1;
    BKBoundingBox box;
    const float extent =
        GetBoundingBox(box, 0, false, true, false) && box.IsValid() ? box.GetMaxExtent() : 1.0f;
    // Where each transient trace ended in the frame before.
    std::vector<BKVector> lastPositions(static_cast<size_t>(n), BK_UNDEFINED_VECTOR);
    int computed = 0;
    for (int k = 0; k < numFrames; ++k)
    {
        BKFrame* frame = m_apFrames[k];
        if (!frame)
            continue;
        const BKFrame* next = k + 1 < numFrames ? m_apFrames[k + 1] : nullptr;
        const float endTime =
            next && !BKIsUndefinedFloat(next->GetStateTime()) ? next->GetStateTime() : FLT_MAX;
        frame->SyncParticleTraces(&definitions);
        if (frame->ReadPrecomputedParticleTraces(definitions, force, option))
            continue;
        if (m_pParticleTraceManager->GetUseSearchTrees())
        {
            for (int p = 0; p < frame->GetNumParts(); ++p)
            {
                const BKPart* part = frame->GetPart(p);
                if (part && part->GetDataPart())
                    part->GetDataPart()->CreateSearchTree(false);
            }
        }
        for (int i = 0; i < n && i < frame->GetNumDisplayParticleTraces(); ++i)
        {
            const BKParticleTraceSettings& definition = *definitions[i];
            const BKParticleTraceAttributes& attributes =
                *m_pParticleTraceManager->GetAttributes(i);
            BKDisplayParticleTrace* trace = frame->GetDisplayParticleTrace(i);
            const bool transient = definition.GetTransient();
            if (!trace || !(transient || target < 0 || k == target))
                continue;
            const size_t slot = static_cast<size_t>(i);
            if (force || trace->GetID() != definition.GetID() ||
                trace->GetDefinition().GetChangeCounter() != definition.GetChangeCounter() ||
                trace->NeedsTessellation(attributes, extent))
            {
                std::unique_ptr<BKParticleTraceSettings> copy(
                    BKParticleTraceSettings::Clone(definition, false));
                if (!copy)
                {
                    BKReportAllocError("BKFrameSet::ComputeParticleTraces()", __FILE__, __LINE__);
                    continue;
                }
                if (transient && !BKIsUndefinedVector(lastPositions[slot]))
                    copy->SetStartPosition(lastPositions[slot]);
                if (transient && numFrames > 1)
                {
                    copy->SetBackward(false);
                    copy->SetEndTime(endTime);
                }
                if (k == 0 && copy->GetMethod())
                    copy->GetMethod()->Reset();
                if (frame->ComputeParticleTrace(*copy, attributes, *trace))
                    trace->SetDefinition(definition, false);
                ++computed;
            }
            // A trace kept from before also tells the next frame where to go on.
            if (transient && trace->GetNumPoints() > 0)
                lastPositions[slot] = trace->GetPoints()[trace->GetNumPoints() - 1];
        }
    }
    if (computed == 0)
        return false;
    OnParticleTracesComputed();
    DebugInfo("Computed %d particle traces. Time: %s", n, watch.GetElapsedText().GetAscii());
    return true;
}

void BKFrameSet::UpdateDerivedItems(const BKFrameReference* reference)
{
    bool computed = UpdateCutPlanes(reference, false, false);
    computed = UpdateCutSurfaces(reference, false, false) || computed;
    computed = UpdateIsoSurfaces(reference, false, false) || computed;
    computed = ComputeParticleTraces(reference, false, false) || computed;
    if (!computed)
        return;
    UpdateStamp();
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!database || !database->GetInterface() || !meta || meta->m_bHasPrecomputedItems != 1)
        return;
    BKIntPairArray pairs;
    m_pFrameGenerator->CollectScalarResultIDs(pairs);
    for (int k = 0; k < pairs.GetCount(); ++k)
    {
        const BKScalarSettings* settings = GetScalarSettings(pairs.GetAt(k));
        if (!settings || !settings->GetAutoFullRange())
            continue;
        DebugInfo("Full range set for scalar result due to precomputed items");
        SetScalarFullRange(pairs.GetAt(k));
    }
}
