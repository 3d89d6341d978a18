// BKCutPlaneGrid: the regular grid of points a cut plane can carry, I points along one
// in-plane direction by J along the other; point (i, j) has index i + j * I. Each point has
// a valid flag (1 where the point lies on the cut surface and carries values) and, when the
// grid has them, a scalar value and a vector. The displayed cut plane computes it from its
// parts, or a reader fills it from a file.
#pragma once

#include "BKOArray.h"

#include <cstdint>

class BKCutPlanePartAttributes;
class BKDrawContext;
class BKPartColorLegend;
class BKPartViewSettings;
struct BKPartScalarFilter;
struct BKPartVectorSettings;

class BKCutPlaneGrid
{
public:
    // The most points a computed grid may have; larger ones are refused before anything is
    // allocated.
    static constexpr int64_t MAX_COMPUTED_POINTS = 4000000;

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

    // Lines, vectors and labels, as the attributes' three grid switches ask. The vector
    // settings are those of the cut plane's mapped vector result (no vectors without),
    // the scalar filter and legend those of its mapped scalar result (either may be null);
    // vectorScale multiplies the settings' scale factor.
    void Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
              const BKCutPlanePartAttributes& attributes, const BKPartVectorSettings* vectors,
              const BKPartScalarFilter* filter, const BKPartColorLegend* legend,
              float vectorScale) const;
    // Segments between valid horizontal and vertical neighbours.
    void DrawLines(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                   const BKCutPlanePartAttributes& attributes) const;
    // Every (skipBy + 1)-th point from startOffset on, as the settings thin a part's vectors.
    void DrawVectors(BKDrawContext& drawContext, const BKPartVectorSettings& vectors,
                     const BKPartColorLegend* legend, float vectorScale, bool arrowHeads) const;
    // The values as number labels, each in the legend colour of its value when a legend is
    // given, else in the label drawer's own colour.
    void DrawLabels(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                    const BKPartScalarFilter* filter, const BKPartColorLegend* legend) const;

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
