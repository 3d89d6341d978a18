// BKFrameSet: bringing the scene features of its frames up to date with the definitions of
// its feature managers.
#include "BKOFrameSet.h"

#include "BKODatabase.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOMetaData.h"
#include "BKOScalarSettings.h"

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

void BKFrameSet::UpdateDerivedItems(const BKFrameReference* reference)
{
    bool computed = UpdateCutPlanes(reference, false, false);
    computed = UpdateCutSurfaces(reference, false, false) || computed;
    computed = UpdateIsoSurfaces(reference, false, false) || computed;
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
