// The displayed particle trace's data: configuration for tracing, point by point filling,
// the one-call fill of precomputed traces, time range, colour indices, value ranges and the
// search of the point at a time.
#include "BKODisplayFeatures.h"

#include "BKOMath.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceGeometry.h"
#include "BKOParticleTraceSettings.h"

#include <cmath>
#include <memory>
#include <new>

namespace
{
const char* const kSource = "BKOParticleTrace";

// Room reserved up front at most; a longer trace grows as it is filled.
constexpr int kMaxReservedPoints = 1000000;

template <class A> void DeleteArray(A*& array)
{
    delete array;
    array = nullptr;
}

// A copy of from in to, whose old contents go; false when memory runs out.
template <class A> bool CopyInto(A& to, const A& from)
{
    const int n = from.GetCount();
    if (!to.Alloc(n, -1, true))
        return n == 0;
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
    return true;
}

// A new array holding a copy of source, or null (out left alone) for the array the trace
// already holds; false when memory runs out.
template <class A> bool PrepareCopy(const A* source, const A* held, std::unique_ptr<A>& out)
{
    if (!source || source == held)
        return true;
    out.reset(new (std::nothrow) A);
    return out && CopyInto(*out, *source);
}

// Puts a prepared copy into slot; without a source the slot's array goes.
template <class A> void Commit(const A* source, std::unique_ptr<A>& copy, A*& slot)
{
    if (!source)
        DeleteArray(slot);
    else if (copy)
    {
        delete slot;
        slot = copy.release();
    }
}

bool IsValid(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}

template <class A> bool Reserve(A* array, int capacity)
{
    return !array || capacity <= 0 || array->Alloc(capacity, -1, false);
}

template <class A, class V> bool Append(A* array, int index, const V& value)
{
    return !array || array->SetGrow(index, value);
}

template <class A> void CutTo(A* array, int count)
{
    if (array && array->GetCount() > count)
        array->SetCount(count);
}
} // namespace

BKDisplayParticleTrace::BKDisplayParticleTrace()
    : m_pTimes(nullptr), m_pScalars(nullptr), m_pVectors(nullptr), m_pReferenceVectors(nullptr),
      m_pVelocities(nullptr), m_pColorIndices(nullptr), m_fVectorScaleFactor(1.0f),
      m_pGeometry(nullptr)
{
    SetClassName("BKDisplayParticleTrace");
}

BKDisplayParticleTrace::~BKDisplayParticleTrace()
{
    BKDisplayParticleTrace::Clear();
}

void BKDisplayParticleTrace::Compact()
{
    m_points.Resize(-1);
    if (m_pTimes)
        m_pTimes->Resize(-1);
    if (m_pScalars)
        m_pScalars->Resize(-1);
    if (m_pVectors)
        m_pVectors->Resize(-1);
    if (m_pReferenceVectors)
        m_pReferenceVectors->Resize(-1);
    if (m_pVelocities)
        m_pVelocities->Resize(-1);
}

void BKDisplayParticleTrace::Clear()
{
    FreeData();
    DeleteArray(m_pTimes);
    DeleteArray(m_pScalars);
    DeleteArray(m_pVectors);
    DeleteArray(m_pReferenceVectors);
    DeleteArray(m_pVelocities);
    DeleteArray(m_pColorIndices);
    m_fVectorScaleFactor = 1.0f;
    delete m_pGeometry;
    m_pGeometry = nullptr;
}

void BKDisplayParticleTrace::FreeData()
{
    m_points.Free();
    if (m_pTimes)
        m_pTimes->Free();
    if (m_pScalars)
        m_pScalars->Free();
    if (m_pVectors)
        m_pVectors->Free();
    if (m_pReferenceVectors)
        m_pReferenceVectors->Free();
    if (m_pVelocities)
        m_pVelocities->Free();
    if (m_pColorIndices)
        m_pColorIndices->Free();
    m_TimeRange.SetUndefined();
}

bool BKDisplayParticleTrace::Configure(bool withTimes, bool withScalars, bool withVectors,
                                       bool withReferenceVectors, int capacity, bool withVelocities)
{
    Clear();
    const int reserve = capacity < kMaxReservedPoints ? capacity : kMaxReservedPoints;
    bool ok = true;
    if (withTimes)
        ok = (m_pTimes = new (std::nothrow) BKFloatArray) != nullptr;
    if (ok && withScalars)
        ok = (m_pScalars = new (std::nothrow) BKFloatArray) != nullptr;
    if (ok && withVectors)
        ok = (m_pVectors = new (std::nothrow) BKVectorArray) != nullptr;
    if (ok && withReferenceVectors)
        ok = (m_pReferenceVectors = new (std::nothrow) BKVectorArray) != nullptr;
    if (ok && withVelocities)
        ok = (m_pVelocities = new (std::nothrow) BKVectorArray) != nullptr;
    ok = ok && Reserve(&m_points, reserve) && Reserve(m_pTimes, reserve) &&
         Reserve(m_pScalars, reserve) && Reserve(m_pVectors, reserve) &&
         Reserve(m_pReferenceVectors, reserve) && Reserve(m_pVelocities, reserve);
    if (ok)
        return true;
    Clear();
    return BKReportAllocError("BKDisplayParticleTrace::Configure()", kSource, __LINE__);
}

int BKDisplayParticleTrace::AddPoint(const BKVector& position)
{
    const int index = m_points.GetCount();
    BKVector undefined;
    undefined.SetUndefined();
    if (m_points.SetGrow(index, position) && Append(m_pTimes, index, BK_UNDEFINED_FLOAT) &&
        Append(m_pScalars, index, BK_UNDEFINED_FLOAT) && Append(m_pVectors, index, undefined) &&
        Append(m_pReferenceVectors, index, undefined) && Append(m_pVelocities, index, undefined))
        return index;
    CutTo(&m_points, index);
    CutTo(m_pTimes, index);
    CutTo(m_pScalars, index);
    CutTo(m_pVectors, index);
    CutTo(m_pReferenceVectors, index);
    CutTo(m_pVelocities, index);
    return -1;
}

void BKDisplayParticleTrace::SetTime(int index, float time)
{
    (*m_pTimes)[index] = time;
    if (!IsValid(m_TimeRange) ||
        (index != m_TimeRange.minimumIndex && index != m_TimeRange.maximumIndex))
        m_TimeRange.Expand(time, index);
    else
        UpdateTimeRange();
}

bool BKDisplayParticleTrace::Set(const BKVectorArray& points, const BKFloatArray* times,
                                 const BKFloatArray* scalars, const BKVectorArray* vectors)
{
    // Every array the trace keeps is as long as the points, so a count that differs
    // refuses the call before anything changes.
    const int n = points.GetCount();
    if ((times && times->GetCount() != n) || (scalars && scalars->GetCount() != n) ||
        (vectors && vectors->GetCount() != n))
        return false;
    BKVectorArray newPoints;
    std::unique_ptr<BKFloatArray> newTimes;
    std::unique_ptr<BKFloatArray> newScalars;
    std::unique_ptr<BKVectorArray> newVectors;
    if ((&points != &m_points && !CopyInto(newPoints, points)) ||
        !PrepareCopy(times, m_pTimes, newTimes) || !PrepareCopy(scalars, m_pScalars, newScalars) ||
        !PrepareCopy(vectors, m_pVectors, newVectors))
        return BKReportAllocError("BKDisplayParticleTrace::Set()", kSource, __LINE__);
    if (&points != &m_points)
        m_points.Swap(newPoints);
    if (newScalars)
        DeleteArray(m_pColorIndices);
    Commit(times, newTimes, m_pTimes);
    Commit(scalars, newScalars, m_pScalars);
    Commit(vectors, newVectors, m_pVectors);
    // Indices of another trace would be read past its points.
    if (m_pColorIndices && m_pColorIndices->GetCount() != n)
        DeleteArray(m_pColorIndices);
    if (m_pReferenceVectors && m_pReferenceVectors->GetCount() != n)
        DeleteArray(m_pReferenceVectors);
    if (m_pVelocities && m_pVelocities->GetCount() != n)
        DeleteArray(m_pVelocities);
    UpdateTimeRange();
    return true;
}

void BKDisplayParticleTrace::SetDefinition(const BKParticleTraceSettings& definition,
                                           bool deepMethod)
{
    m_Definition.Copy(definition, deepMethod);
}

bool BKDisplayParticleTrace::UpdateTimeRange()
{
    m_TimeRange.SetUndefined();
    if (!m_pTimes)
        return false;
    const int n = m_pTimes->GetCount() < GetNumPoints() ? m_pTimes->GetCount() : GetNumPoints();
    for (int i = 0; i < n; ++i)
        m_TimeRange.Expand((*m_pTimes)[i], i);
    return IsValid(m_TimeRange);
}

bool BKDisplayParticleTrace::ComputeColorIndices(const BKPartColorLegend& legend)
{
    const int n = m_pScalars ? m_pScalars->GetCount() : 0;
    if (n < 1)
    {
        DeleteArray(m_pColorIndices);
        return true;
    }
    if (!m_pColorIndices && !(m_pColorIndices = new (std::nothrow) BKUshortArray))
        return BKReportAllocError("BKDisplayParticleTrace::ComputeColorIndices()", kSource,
                                  __LINE__);
    if (!m_pColorIndices->Alloc(n, -1, true))
    {
        DeleteArray(m_pColorIndices);
        return BKReportAllocError("BKDisplayParticleTrace::ComputeColorIndices()", kSource,
                                  __LINE__);
    }
    legend.MapValuesToColorIndices(m_pScalars->GetData(), n, nullptr, n,
                                   m_pColorIndices->GetData());
    return true;
}

bool BKDisplayParticleTrace::GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    if (ids != m_Definition.GetMapScalarResultID() || !m_pScalars)
        return false;
    range = m_pScalars->GetRange();
    return IsValid(range);
}

bool BKDisplayParticleTrace::GetVectorRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    range.SetUndefined();
    if (ids != m_Definition.GetMapVectorResultID() || !m_pVectors)
        return false;
    for (int i = 0; i < m_pVectors->GetCount(); ++i)
    {
        const BKVector& v = (*m_pVectors)[i];
        if (!BKIsUndefinedFloat(v.x) && !BKIsUndefinedFloat(v.y) && !BKIsUndefinedFloat(v.z))
            range.Expand(v.GetLength(), i);
    }
    return IsValid(range);
}

int BKDisplayParticleTrace::FindPointAtTime(float time) const
{
    if (!HasTimes())
        return -1;
    int position = 0;
    const int found = m_pTimes->FindSorted(time, false, 0, -1, &position);
    if (found >= 0)
        return found;
    return position != 0 && position != m_pTimes->GetCount() ? position - 1 : -1;
}

float BKDisplayParticleTrace::GetFeatureRadius(const BKParticleTraceAttributes& attributes,
                                               float extent)
{
    return attributes.GetFeatureRadius(extent);
}

bool BKDisplayParticleTrace::NeedsTessellation(const BKParticleTraceAttributes& attributes,
                                               float extent) const
{
    const int style = attributes.m_iDrawStyle;
    const bool threeD = attributes.m_bDraw3DPrimitives;
    if (!m_pGeometry)
        return style != 2 && threeD;
    // A radius that is not a number is built once, not again on every frame.
    const float radius = GetFeatureRadius(attributes, extent);
    const bool sameRadius = BKIsEqualRelative(radius, m_pGeometry->GetRadius()) ||
                            (std::isnan(radius) && std::isnan(m_pGeometry->GetRadius()));
    return style == 2 || !threeD || style != m_pGeometry->GetDrawStyle() || !sameRadius;
}

bool BKDisplayParticleTrace::ComputeTessellatedGeometry(const BKParticleTraceAttributes& attributes,
                                                        float extent,
                                                        const BKPartColorLegend* legend,
                                                        const BKVector* initialReference)
{
    if (attributes.m_iDrawStyle == 2 || !attributes.m_bDraw3DPrimitives)
    {
        delete m_pGeometry;
        m_pGeometry = nullptr;
        return true;
    }
    if (!m_pGeometry && !(m_pGeometry = new (std::nothrow) BKDisplayParticleTraceGeometry))
        return BKReportAllocError("BKDisplayParticleTrace::ComputeTessellatedGeometry()", kSource,
                                  __LINE__);
    const BKUshortArray* indices = m_pColorIndices && m_pColorIndices->GetCount() == GetNumPoints()
                                       ? m_pColorIndices
                                       : nullptr;
    if (!m_pGeometry->Create(attributes, GetFeatureRadius(attributes, extent), m_points,
                             m_pReferenceVectors, legend, indices, initialReference))
    {
        delete m_pGeometry;
        m_pGeometry = nullptr;
    }
    return true;
}
