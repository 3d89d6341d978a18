#include "BKODisplayFeatures.h"

#include "BKOCutPlaneGrid.h"
#include "BKOMath.h"
#include "BKOPart.h"
#include "BKOSelection.h"

namespace
{
template <class A> bool CopyArray(A& to, const A& from)
{
    if (!to.Alloc(from.GetCount(), -1, true))
        return from.GetCount() == 0;
    for (int i = 0; i < from.GetCount(); ++i)
        to[i] = from[i];
    return true;
}

bool IsValidRange(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}
} // namespace

BKDisplaySurfaceFeature::BKDisplaySurfaceFeature()
{
    SetClassName("BKDisplaySurfaceFeature");
}

BKDisplaySurfaceFeature::~BKDisplaySurfaceFeature()
{
    BKDisplaySurfaceFeature::Clear();
}

void BKDisplaySurfaceFeature::Clear()
{
    for (int i = 0; i < m_apParts.GetCount(); ++i)
        delete m_apParts[i];
    m_apParts.SetSize(0);
}

int BKDisplaySurfaceFeature::AddPart(BKPart* part)
{
    const int index = m_apParts.GetCount();
    if (!part || !m_apParts.SetAtGrow(index, part))
        return -1;
    return index;
}

void BKDisplaySurfaceFeature::SetPartIndices(int i)
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->SetIndex(i);
    }
}

void BKDisplaySurfaceFeature::UpdateFringeColors()
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->UpdateFringeColors(true);
    }
}

void BKDisplaySurfaceFeature::UpdateContourLines()
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->UpdateContourLines();
    }
}

bool BKDisplaySurfaceFeature::Pick(const BKPickRay& ray, BKPickResult& result) const
{
    bool hit = false;
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        const BKPart* part = m_apParts[k];
        if (!part)
            continue;
        BKPickResult partResult;
        partResult.SetKeepAll(result.GetKeepAll());
        if (!part->Pick(ray, partResult))
            continue;
        partResult.SetPart(BKIntPair(k, part->GetIDs().pair.second));
        result.MergeNearest(partResult);
        hit = true;
    }
    return hit;
}

bool BKDisplaySurfaceFeature::GetPartsScalarRange(const BKIntPair& ids,
                                                  BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetResultRange(ids, partRange, false, false))
            range.Expand(partRange);
    }
    return IsValidRange(range);
}

bool BKDisplaySurfaceFeature::GetPartsVectorRange(const BKIntPair& ids,
                                                  BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetVectorResultRange(partRange, ids))
            range.Expand(partRange);
    }
    return IsValidRange(range);
}

BKDisplayCutPlane::BKDisplayCutPlane(BKPartFrame* owner)
    : m_vPlanePoint(m_Definition.GetPosition()), m_vPlaneNormal(m_Definition.GetNormal()),
      m_pGrid(nullptr), m_pOwnerFrame(owner)
{
    SetClassName("BKDisplayCutPlane");
}

BKDisplayCutPlane::~BKDisplayCutPlane()
{
    delete m_pGrid;
}

void BKDisplayCutPlane::Clear()
{
    BKDisplaySurfaceFeature::Clear();
    SetGrid(nullptr);
}

void BKDisplayCutPlane::SetDefinition(const BKCutPlaneSettings& definition)
{
    BKDisplaySurfaceFeatureOf::SetDefinition(definition);
    SetPlane(definition.GetPosition(), definition.GetNormal());
}

void BKDisplayCutPlane::SetPlane(const BKVector& point, const BKVector& normal)
{
    m_vPlanePoint = point;
    m_vPlaneNormal = normal;
}

void BKDisplayCutPlane::SetGrid(BKCutPlaneGrid* grid)
{
    if (grid == m_pGrid)
        return;
    delete m_pGrid;
    m_pGrid = grid;
}

BKDisplayIsoSurface::BKDisplayIsoSurface()
{
    SetClassName("BKDisplayIsoSurface");
}

BKDisplayCutSurface::BKDisplayCutSurface()
{
    SetClassName("BKDisplayCutSurface");
}

BKDisplayParticleTrace::BKDisplayParticleTrace() : m_iID(-1)
{
    SetClassName("BKDisplayParticleTrace");
}

bool BKDisplayParticleTrace::Set(const BKVectorArray& points, const BKFloatArray* times,
                                 const BKFloatArray* scalars, const BKVectorArray* vectors)
{
    const int n = points.GetCount();
    if ((times && times->GetCount() != n) || (scalars && scalars->GetCount() != n) ||
        (vectors && vectors->GetCount() != n))
        return false;
    m_timeRange.SetUndefined();
    m_times.SetCount(0);
    m_scalars.SetCount(0);
    m_vectors.SetCount(0);
    if (!CopyArray(m_points, points) || (times && !CopyArray(m_times, *times)) ||
        (scalars && !CopyArray(m_scalars, *scalars)) ||
        (vectors && !CopyArray(m_vectors, *vectors)))
    {
        m_points.SetCount(0);
        m_times.SetCount(0);
        m_scalars.SetCount(0);
        m_vectors.SetCount(0);
        return false;
    }
    for (int i = 0; i < m_times.GetCount(); ++i)
        m_timeRange.Expand(m_times[i]);
    return true;
}

bool BKDisplayParticleTrace::GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    (void)ids;
    bool any = false;
    for (int i = 0; i < m_scalars.GetCount(); ++i)
        any = range.Expand(m_scalars[i], i) || any;
    return any || (m_scalars.GetCount() > 0 && range.minimum <= range.maximum);
}

bool BKDisplayParticleTrace::GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    (void)ids;
    bool any = false;
    for (int i = 0; i < m_vectors.GetCount(); ++i)
    {
        const BKVector& v = m_vectors[i];
        if (!BKIsUndefinedFloat(v.x) && !BKIsUndefinedFloat(v.y) && !BKIsUndefinedFloat(v.z))
            any = range.Expand(v.GetLength(), i) || any;
    }
    return any || (m_vectors.GetCount() > 0 && range.minimum <= range.maximum);
}
