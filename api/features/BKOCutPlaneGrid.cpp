#include "BKOCutPlaneGrid.h"

#include "BKOMath.h"

#include <cfloat>
#include <climits>

int64_t BKCutPlaneGrid::PointCount(int numI, int numJ)
{
    if (numI < 1 || numJ < 1)
        return -1;
    const int64_t n = int64_t(numI) * int64_t(numJ);
    return n <= INT_MAX ? n : -1;
}

BKCutPlaneGrid::BKCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors)
{
    const int64_t count = PointCount(numI, numJ);
    if (count < 0)
        return;
    const int n = int(count);
    if (!m_points.Alloc(n, -1, true) || !m_flags.Alloc(n, -1, true) ||
        (withScalars && !m_scalars.Alloc(n, -1, true)) ||
        (withVectors && !m_vectors.Alloc(n, -1, true)))
    {
        m_points.Free();
        m_flags.Free();
        m_scalars.Free();
        m_vectors.Free();
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        m_points[i].SetUndefined();
        m_flags[i] = 0;
    }
    for (int i = 0; i < m_scalars.GetCount(); ++i)
        m_scalars[i] = FLT_MAX;
    for (int i = 0; i < m_vectors.GetCount(); ++i)
        m_vectors[i].SetUndefined();
    m_iNumI = numI;
    m_iNumJ = numJ;
    m_bWithScalars = withScalars;
    m_bWithVectors = withVectors;
}
