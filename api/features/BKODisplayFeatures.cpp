#include "BKODisplayFeatures.h"

#include "BKOCutPlaneGrid.h"
#include "BKOMath.h"
#include "BKOPart.h"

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
} // namespace

BKDisplaySurfaceFeature::BKDisplaySurfaceFeature() : m_iID(-1)
{
    SetClassName("BKDisplaySurfaceFeature");
}

BKDisplaySurfaceFeature::~BKDisplaySurfaceFeature()
{
    Clear();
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
    part->SetIndex(index);
    return index;
}

void BKDisplaySurfaceFeature::SetIndex(int i)
{
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        if (m_apParts[k])
            m_apParts[k]->SetIndex(i);
    }
}

bool BKDisplaySurfaceFeature::GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    bool any = false;
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetResultRange(ids, partRange, false, false))
            any = range.Expand(partRange) || any;
    }
    return any;
}

bool BKDisplaySurfaceFeature::GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    bool any = false;
    for (int k = 0; k < m_apParts.GetCount(); ++k)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[k] && m_apParts[k]->GetVectorResultRange(partRange, ids))
            any = range.Expand(partRange) || any;
    }
    return any;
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

void BKDisplayCutPlane::SetGrid(BKCutPlaneGrid* grid)
{
    if (grid == m_pGrid)
        return;
    delete m_pGrid;
    m_pGrid = grid;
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
