// BKCutPlaneGrid: the regular grid of points a cut plane can carry, I points along one
// in-plane direction by J along the other, stored row by row. Each point has a flag byte
// (non-zero where the point carries results) and, when the grid has them, a scalar value
// and a vector.
#pragma once

#include "BKOArray.h"

#include <cstdint>

class BKCutPlaneGrid
{
public:
    // numI x numJ undefined points with flag 0, scalars FLT_MAX and undefined vectors when
    // asked for. Sizes below 1, a point count beyond an int or a failed allocation leave an
    // empty grid (IsValid false).
    BKCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors);
    BKCutPlaneGrid(const BKCutPlaneGrid&) = delete;
    BKCutPlaneGrid& operator=(const BKCutPlaneGrid&) = delete;

    // numI x numJ when both are at least 1 and the product fits an int, else -1.
    static int64_t PointCount(int numI, int numJ);

    bool IsValid() const { return m_iNumI > 0; }
    int GetNumI() const { return m_iNumI; }
    int GetNumJ() const { return m_iNumJ; }
    int GetNumPoints() const { return m_points.GetCount(); }
    bool HasScalars() const { return m_bWithScalars; }
    bool HasVectors() const { return m_bWithVectors; }

    // One entry per point; the scalar and vector arrays stay empty when the grid has none.
    BKVectorArray& GetPoints() { return m_points; }
    const BKVectorArray& GetPoints() const { return m_points; }
    BKUbyteArray& GetFlags() { return m_flags; }
    const BKUbyteArray& GetFlags() const { return m_flags; }
    BKFloatArray& GetScalars() { return m_scalars; }
    const BKFloatArray& GetScalars() const { return m_scalars; }
    BKVectorArray& GetVectors() { return m_vectors; }
    const BKVectorArray& GetVectors() const { return m_vectors; }

private:
    int32_t m_iNumI = 0;
    int32_t m_iNumJ = 0;
    bool m_bWithScalars = false;
    bool m_bWithVectors = false;
    BKVectorArray m_points;
    BKUbyteArray m_flags;
    BKFloatArray m_scalars;
    BKVectorArray m_vectors;
};
