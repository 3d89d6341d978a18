// Picking of one frame: its parts by the pick mode of the ray. Derived feature items and
// mirror copies are not part of frames yet, so the frame is its own only copy.
#include "BKOFrame.h"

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

bool BKFrame::Pick(const BKPickRay& ray, BKPickResult& result) const
{
    result.Clear();
    bool hit = false;
    switch (ray.m_iPickMode)
    {
    case 0:
        hit = PickParts(ray, result, kAllButOutline);
        hit = PickParts(ray, result, kOutlineOnly) || hit;
        break;
    case 1:
        hit = PickParts(ray, result, kSurfaceOnly) || PickParts(ray, result, kAllButOutline);
        break;
    case 2:
        hit = PickParts(ray, result, kSurfaceOnly);
        if (!hit)
        {
            hit = PickParts(ray, result, kAllButOutline);
            hit = PickParts(ray, result, kOutlineOnly) || hit;
        }
        break;
    case 3:
        hit = PickParts(ray, result, kSurfaceOnly);
        break;
    case 4:
        hit = PickParts(ray, result, kAllButOutline);
        break;
    case 5:
        hit = PickParts(ray, result, kAllButOutline) || PickParts(ray, result, kOutlineOnly);
        break;
    default:
        break;
    }
    if (hit)
        result.SetFrameID(m_iStateID);
    return hit;
}
