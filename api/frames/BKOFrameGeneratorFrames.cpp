// The frames no state holds: interstate frames blended between two read frames, and the
// phases of a mode-shape animation scaled from the one read frame.
#include "BKOFrameGenerator.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOProgress.h"

#include <cmath>
#include <new>

// Turns a frame position into the factor its displacements are scaled by. The swing covers half a
// turn, or a quarter turn when only positive factors are wanted, divided by the frame count. With
// 4 frames and neither option, positions 1, 2 and 3 give 45, 90 and 135 degrees, so about 0.71, 0
// and -0.71. The full angle itself would belong to position 4, which is not built.
float BKFrameGenerator::GetModeShapeFactor(int i) const
{
    // The count test also keeps the division below from dividing by zero.
    if (i <= 0 || m_iNumModeShapeFrames <= 0)
        return 1.0f;
    const float pi = 3.1415927f;
    const float halfPi = 1.5707964f;
    const float full = m_bModeShapeOnlyPositive ? halfPi : pi;
    float angle = full / static_cast<float>(m_iNumModeShapeFrames) * static_cast<float>(i);
    // Bounce runs the swing out and back within the same number of frames by doubling the angle.
    // With 4 frames the factors at positions 1, 2 and 3 become 0, -1 and 0.
    if (m_bModeShapeBounce)
    {
        angle *= 2.0f;
        // Folds the second half back below 90 degrees, where the cosine would turn negative. With
        // 4 frames position 3 comes to 135 degrees and folds to 45, so the factors run 0.71, 0,
        // 0.71.
        if (m_bModeShapeOnlyPositive && angle > halfPi)
            angle = pi - angle;
    }
    return std::cos(angle);
}

// Consumes the caller's reference on success and on failure alike, so callers must neither release
// the displacements nor use them afterwards. The pointer must not be null. Without display nodes
// or a part surface the normals are skipped and the displacements are still set.
bool BKFrameGenerator::TakeDisplacements(BKPart& part, BKPartDisplacements* displacements,
                                         const char* where)
{
    BKDisplayNodes* nodes = displacements->GetDisplayNodes();
    // Normals are computed before the part receives the displacements, so a failure leaves the
    // part with those it had.
    if (nodes && part.GetPartIFS() &&
        !part.GetPartIFS()->ComputeNormals(nodes, m_bSameNormalPerFace, part.GetDataElements(),
                                           m_pFrameSet->GetNormalEdgeThreshold()))
    {
        BKRefCountClass::Release(displacements);
        return SetError(BK_LOCATION(where), 1001, "Error computing normals of part %d.",
                        part.GetDataPartID());
    }
    part.SetDisplacements(displacements);
    BKRefCountClass::Release(displacements);
    part.UpdateBoundingBoxes(true, false, true);
    return true;
}

// Pairs parts by index, so all three frames must list their parts in the same order. Each kind of
// result is blended only where both neighbours have it; otherwise the clone keeps what cloning
// gave it. On failure the clone may be half blended, and the caller has to delete it.
bool BKFrameGenerator::BlendInterstateParts(BKFrame& clone, const BKFrame& a, const BKFrame& b,
                                            float x)
{
    static const char* const kWhere = "BKFrameGenerator::CreateInterpolatedFrames";
    const int n = clone.GetNumParts();
    for (int j = 0; j < n; ++j)
    {
        BKPart* part = clone.GetPart(j);
        const BKPart* pa = j < a.GetNumParts() ? a.GetPart(j) : nullptr;
        const BKPart* pb = j < b.GetNumParts() ? b.GetPart(j) : nullptr;
        if (!part || !pa || !pb)
            continue;
        if (pa->GetDisplacements() && pb->GetDisplacements())
        {
            auto* blended = new (std::nothrow) BKPartDisplacements;
            if (!blended)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(blended);
            // The result id and the scale factor come from the earlier frame; the later one
            // contributes only its display nodes.
            blended->SetResultID(pa->GetDisplacements()->GetResultID());
            if (!blended->CreateInterpolatedDisplacements(pa->GetDisplacements()->GetDisplayNodes(),
                                                          pb->GetDisplacements()->GetDisplayNodes(),
                                                          x, pa->GetDisplacements()->GetScaleFactor()))
            {
                BKRefCountClass::Release(blended);
                return SetError(BK_LOCATION(kWhere), 1002, "");
            }
            // No release on this failure path, because the reference is already given up inside
            // the call.
            if (!TakeDisplacements(*part, blended, kWhere))
                return false;
        }
        if (pa->GetScalarResult() && pb->GetScalarResult())
        {
            auto* scalar = new (std::nothrow) BKPartScalarResult;
            if (!scalar)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(scalar);
            const bool ok =
                scalar->CreateInterpolatedResult(*pa->GetScalarResult(), *pb->GetScalarResult(), x);
            // Set only after a successful blend; the local reference is dropped below in either
            // case.
            if (ok)
                part->SetScalarResult(scalar);
            BKRefCountClass::Release(scalar);
            if (!ok)
                return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        for (int v = 0; v < part->GetNumVectorResults(); ++v)
        {
            if (v >= pa->GetNumVectorResults() || v >= pb->GetNumVectorResults() ||
                !pa->GetVectorResult(v) || !pb->GetVectorResult(v))
                continue;
            auto* vector = new (std::nothrow) BKPartVectorResult;
            if (!vector)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(vector);
            const bool ok = vector->CreateInterpolatedResult(*pa->GetVectorResult(v),
                                                             *pb->GetVectorResult(v), x);
            if (ok)
                part->SetVectorResult(v, vector);
            BKRefCountClass::Release(vector);
            if (!ok)
                return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        if (pa->GetContourLines() && pb->GetContourLines())
        {
            BKPartContourLines* lines = pa->GetContourLines()->Clone();
            if (!lines)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(lines);
            bool ok = true;
            // When fringe and contour show the same result, the lines share the data of the part's
            // scalar result instead of blending it again. This is why the scalar step has to come
            // before this one.
            if (m_FringeResult == m_ContourResult && part->GetScalarResult())
            {
                lines->SetDataResult(part->GetScalarResult()->GetDataResult());
            }
            else
            {
                const BKDataPartScalarResult* da = pa->GetContourLines()->GetDataResult();
                const BKDataPartScalarResult* db = pb->GetContourLines()->GetDataResult();
                auto* data = new (std::nothrow) BKDataPartScalarResult;
                ok = data != nullptr;
                if (data)
                {
                    BKRefCountClass::AddRef(data);
                    // Missing data on either side counts as success: the new data object is
                    // dropped and the cloned lines keep the data result they came with.
                    ok = !da || !db || data->CreateInterpolatedResult(*da, *db, x);
                    if (ok && da && db)
                        lines->SetDataResult(data);
                    BKRefCountClass::Release(data);
                }
            }
            if (ok)
                part->SetContourLines(lines);
            BKRefCountClass::Release(lines);
            if (!ok)
                return SetError(BK_LOCATION(kWhere), 1002, "");
        }
    }
    return true;
}

// Expects the frame set to be sized already, with the read frames k + 1 positions apart. For 3
// states and 2 interstate frames the read frames sit at 0, 3 and 6, and this fills 1, 2, 4 and 5.
// A failure ends the run but leaves the frames stored so far in place.
bool BKFrameGenerator::CreateInterpolatedFrames(BKProgress* progress)
{
    static const char* const kWhere = "BKFrameGenerator::CreateInterpolatedFrames";
    const int n = m_aiStateIDs.GetCount();
    const int k = m_iNumInterstateFrames;
    if (n == 0)
        return true;
    const int total = (n - 1) * k;
    BKProgress::Message(progress, BKString(u"Generating interstate frames..."));
    int done = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const int from = i * (k + 1);
        const int to = (i + 1) * (k + 1);
        if (to >= m_pFrameSet->GetNumFrames())
            break;
        const BKFrame* a = m_pFrameSet->GetFrame(from);
        const BKFrame* b = m_pFrameSet->GetFrame(to);
        for (int d = 0; d < k; ++d)
        {
            const int e = from + d + 1;
            // Empties the position first, so that it holds no outdated frame when a neighbour is
            // missing and the loop skips it.
            m_pFrameSet->SetFrame(e, nullptr);
            if (!a || !b)
                continue;
            BKFrame* clone = a->Clone();
            if (!clone)
            {
                BKProgress::SetPercent(progress, 100);
                return SetError(BK_LOCATION(kWhere), 1002, "");
            }
            clone->SetFrameType(BK_FRAME_TYPE_INTERSTATE);
            // Blend position strictly between the neighbours: 3 interstate frames give 0.25, 0.5
            // and 0.75, so neither read frame is repeated.
            const float x = (1.0f / static_cast<float>(k + 1)) * static_cast<float>(d + 1);
            if (!BlendInterstateParts(*clone, *a, *b, x))
            {
                // The clone has not been handed to the frame set yet, so it must be deleted here.
                delete clone;
                BKProgress::SetPercent(progress, 100);
                return false;
            }
            // The clone started as a copy of the earlier frame, whose bounding box no longer fits
            // the blended parts.
            clone->SetBoundingBoxStale();
            m_pFrameSet->SetFrame(e, clone);
            BKProgress::SetStep(progress, ++done, total);
        }
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

// Parts are paired by index with those of the base frame. A part without displacements is skipped
// entirely, so its scalars stay unscaled too.
bool BKFrameGenerator::ScaleModeShapeParts(BKFrame& clone, const BKFrame& base, float w)
{
    static const char* const kWhere = "BKFrameGenerator::CreateModeShapeFrames";
    for (int j = 0; j < clone.GetNumParts() && j < base.GetNumParts(); ++j)
    {
        BKPart* part = clone.GetPart(j);
        const BKPart* source = base.GetPart(j);
        if (!part || !source || !source->GetDisplacements())
            continue;
        const BKPartDisplacements& displaced = *source->GetDisplacements();
        auto* scaled = new (std::nothrow) BKPartDisplacements;
        if (!scaled)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        BKRefCountClass::AddRef(scaled);
        scaled->SetResultID(displaced.GetResultID());
        // Blends from the undisplaced nodes to the displaced ones, so a factor of 1 gives the full
        // shape, 0 the undeformed part, and a negative one the opposite side: a displacement of 3
        // becomes -1.5 at -0.5.
        if (!scaled->CreateInterpolatedDisplacements(source->GetDisplayNodes(),
                                                     displaced.GetDisplayNodes(), w,
                                                     displaced.GetScaleFactor()))
        {
            BKRefCountClass::Release(scaled);
            return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        if (!TakeDisplacements(*part, scaled, kWhere))
            return false;
        if (source->GetContourLines())
        {
            BKPartContourLines* lines = source->GetContourLines()->Clone();
            if (!lines)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(lines);
            part->SetContourLines(lines);
            BKRefCountClass::Release(lines);
        }
        if (source->GetScalarResult() && m_iModeShapeInterpolation != 0)
        {
            auto* scalar = new (std::nothrow) BKPartScalarResult;
            if (!scalar)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            BKRefCountClass::AddRef(scalar);
            // Mode 2 drops the sign, so a factor of -0.5 scales the values by 0.5; any other
            // nonzero mode keeps it. Mode 0 does not get here and leaves the cloned scalars alone.
            const float factor = m_iModeShapeInterpolation == 2 ? std::fabs(w) : w;
            const bool ok = scalar->CreateScaledResult(*source->GetScalarResult(), factor);
            if (ok)
                part->SetScalarResult(scalar);
            BKRefCountClass::Release(scalar);
            if (!ok)
                return SetError(BK_LOCATION(kWhere), 1002, "");
        }
    }
    return true;
}

// Frame 0 must already be built. It serves as both the source and the first phase, with factor 1,
// so the loop starts at 1 and a count of 0 or 1 adds nothing.
bool BKFrameGenerator::CreateModeShapeFrames(BKProgress* progress)
{
    static const char* const kWhere = "BKFrameGenerator::CreateModeShapeFrames";
    const BKFrame* base = m_pFrameSet->GetNumFrames() > 0 ? m_pFrameSet->GetFrame(0) : nullptr;
    if (!base)
        return SetError(BK_LOCATION(kWhere), 1001, "No frame to animate the mode shape of.");
    BKProgress::Message(progress, BKString(u"Setting up mode shape animation..."));
    const int n = m_iNumModeShapeFrames;
    // The second bound keeps the loop inside the frame set when that holds fewer frames than the
    // setting asks for.
    for (int i = 1; i < n && i < m_pFrameSet->GetNumFrames(); ++i)
    {
        m_pFrameSet->SetFrame(i, nullptr);
        BKFrame* clone = base->Clone();
        if (!clone)
        {
            BKProgress::SetPercent(progress, 100);
            return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        clone->SetFrameType(BK_FRAME_TYPE_MODE_SHAPE);
        // Every phase is scaled from frame 0 rather than from the phase before it, so rounding
        // errors do not add up along the animation.
        if (!ScaleModeShapeParts(*clone, *base, GetModeShapeFactor(i)))
        {
            delete clone;
            BKProgress::SetPercent(progress, 100);
            return false;
        }
        clone->SetBoundingBoxStale();
        m_pFrameSet->SetFrame(i, clone);
        // Counts frame 0 as done, so the last phase reports n of n.
        BKProgress::SetStep(progress, i + 1, n);
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}
