// The surface the data model cuts out of the elements of a FEM part for a cut plane or an
// iso surface (BKDataFEMPart::ComputeIntersectionSurface): merged nodes, one polygon per
// cut element and section, and the values carried onto it. The display part that shows it
// is built from this by the display layer.
#pragma once

#include "BKOMath.h"
#include "BKOValues.h"

#include <cstdint>

class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKNodes;
class BKPartIFS;

class BKIntersectionSurface
{
public:
    BKIntersectionSurface() = default;
    // Releases what it holds.
    ~BKIntersectionSurface();
    BKIntersectionSurface(const BKIntersectionSurface&) = delete;
    BKIntersectionSurface& operator=(const BKIntersectionSurface&) = delete;

    void Clear();

    // Part type of the surface: 1 iso surface, 2 cut plane.
    uint8_t m_ucPartType = 0;
    // For a cut plane: its unit normal, the normal of every node.
    BKVector m_vNormal;
    // Each holds one reference; null when absent.
    BKNodes* m_pNodes = nullptr;
    // Polygons with their element indices.
    BKPartIFS* m_pIFS = nullptr;
    // Values A, mapped 1 (per node), 6 (per polygon) or 7 (per polygon node).
    BKDataPartScalarResult* m_pScalar = nullptr;
    // Values B per node, for contour lines.
    BKDataPartScalarResult* m_pContour = nullptr;
    // Vectors per node.
    BKDataPartVectorResult* m_pVectors = nullptr;
    BKIntPair m_ScalarResultID{-1, -1};
    BKIntPair m_ContourResultID{-1, -1};
    BKIntPair m_VectorResultID{-1, -1};
};
