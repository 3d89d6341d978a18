// Picking of one frame: its parts by the pick mode of the ray, once per mirror copy, with
// the hits of a copy moved to where the copy is drawn and cut to the side the clip planes
// keep.
#include "BKOFrame.h"

#include "BKOClipPlane.h"
#include "BKOFrameSet.h"
#include "BKOMirrorHandler.h"

#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOSelection.h"

namespace
{
constexpr int kAllButOutline = 7;
constexpr int kOutlineOnly = 3;
constexpr int kSurfaceOnly = 0;
constexpr int kOutlineStyle = 3;
} // namespace

// Hits are added to what the result already holds, so several calls with different filters build
// up one nearest-hit result. Parts that are null or have no attributes are passed over. A filter
// other than 7 or 3 takes the parts of draw style 0.
bool BKFrame::PickParts(const BKPickRay& ray, BKPickResult& result, int filter) const
{
    bool hit = false;
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const BKPart* part = m_apParts[i];
        const BKFrameSetPartAttributes* attributes = part ? part->GetPartAttributes() : nullptr;
        if (!attributes)
            continue;
        const int style = attributes->GetDrawAttributes().GetDrawStyle();
        const bool passes = filter == kAllButOutline ? style != kOutlineStyle
                            : filter == kOutlineOnly ? style == kOutlineStyle
                                                     : style == 0;
        if (!passes)
            continue;
        BKPickResult partResult;
        if (part->Pick(ray, partResult))
        {
            result.MergeNearest(partResult);
            hit = true;
        }
    }
    return hit;
}

namespace
{
// The hits by pick mode in one copy of the frame.
bool PickByMode(const BKFrame& frame, const BKPickRay& ray, BKPickResult& result)
{
    // The surface parts together with the features.
    auto surfaces = [&]
    {
        const bool hit = frame.PickParts(ray, result, kSurfaceOnly);
        // PickFeatures stands left of the || so that a part hit cannot short-circuit it; a feature
        // in front of the part would otherwise be missed.
        return frame.PickFeatures(ray, result) || hit;
    };
    switch (ray.m_iPickMode)
    {
    case 0:
    {
        bool hit = frame.PickParts(ray, result, kAllButOutline);
        hit = frame.PickParts(ray, result, kOutlineOnly) || hit;
        return frame.PickFeatures(ray, result) || hit;
    }
    case 1:
        // The wider part pick is a fallback here: it runs when surfaces and features both miss, so
        // a part of another style lying nearer than a hit surface does not win.
        return surfaces() || frame.PickParts(ray, result, kAllButOutline);
    case 2:
        if (surfaces())
            return true;
        {
            bool hit = frame.PickParts(ray, result, kAllButOutline);
            return frame.PickParts(ray, result, kOutlineOnly) || hit;
        }
    case 3:
        return surfaces();
    case 4:
    {
        const bool hit = frame.PickParts(ray, result, kAllButOutline);
        return frame.PickFeatures(ray, result) || hit;
    }
    case 5:
        // Outline parts are tried after everything else has missed, unlike case 0, which lets them
        // compete by distance.
        return frame.PickParts(ray, result, kAllButOutline) ||
               frame.PickParts(ray, result, kOutlineOnly);
    case 6:
        return frame.PickFeatures(ray, result);
    default:
        return false;
    }
}

bool IsDefinedPoint(const BKVector& p)
{
    return !BKIsUndefinedFloat(p.x) && !BKIsUndefinedFloat(p.y) && !BKIsUndefinedFloat(p.z);
}
} // namespace

bool BKFrame::Pick(const BKPickRay& ray, BKPickResult& result) const
{
    result.Clear();
    const BKMirrorHandler* mirror = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
    const bool mirroring = mirror && mirror->IsEnabled();
    // Pass 0 is the frame itself, hence the + 1. Two mirror passes give j = 0, 1, 2, and with a
    // reflection the three are picked twice, six copies in all.
    const int passes = mirroring ? mirror->GetNumPasses() + 1 : 1;
    BKMatrix4 reflection;
    const int reflections = mirroring && mirror->GetReflectionMatrix(reflection) ? 2 : 1;
    bool hit = false;
    for (int r = 0; r < reflections; ++r)
    {
        for (int j = 0; j < passes; ++j)
        {
            // S maps the copy's points to the world: the pass first, then the reflection.
            BKMatrix4 copyMatrix;
            if (j > 0)
                mirror->GetPassMatrix(j - 1, &copyMatrix);
            // For the reflected pass 0 no pass matrix was fetched, so the product rests on the
            // matrix as constructed.
            if (r == 1)
                copyMatrix.SetProduct(reflection, copyMatrix);
            const bool mirrored = r == 1 || j > 0;
            BKPickRay copy = ray;
            BKMatrix4 inverse;
            if (mirrored && copyMatrix.GetInverse(inverse))
            {
                // Moving the ray back into the frame's own space lets the same parts serve for
                // each copy. The direction is normalized again because a matrix with scale would
                // change its length.
                copy.m_vOrigin.TransformPoint(inverse);
                copy.m_vDirection.TransformVector(inverse);
                copy.m_vDirection.Normalize();
            }
            BKPickResult copyResult;
            copyResult.SetKeepAll(result.GetKeepAll());
            if (!PickByMode(*this, copy, copyResult))
                continue;
            for (int k = 0; mirrored && k < copyResult.GetNumItems(); ++k)
            {
                BKVector& point = copyResult.GetItem(k)->m_v3DCoordinate;
                // A hit may carry no coordinate; transforming the undefined marker would turn it
                // into an ordinary-looking point.
                if (IsDefinedPoint(point))
                    point.TransformPoint(copyMatrix);
            }
            result.MergeNearest(copyResult);
            hit = true;
        }
    }
    // After a miss the result stays without a frame id.
    if (hit)
        result.SetFrameID(m_iStateID);
    return hit;
}

// Hands the ray's far and near limits, in that order, to the clip planes. Without a clip plane
// manager the ray keeps the limits it came with.
void BKFrameSet::SetPickLimits(BKPartPickRay& ray) const
{
    if (m_pClipPlaneManager)
        m_pClipPlaneManager->ClipPickRay(ray, ray.m_fMaxDistance, ray.m_fMinDistance);
}
