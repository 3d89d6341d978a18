// Face neighbours of FEM elements over plain connectivity arrays: which element lies across
// each face, found by bucketing the faces by the sum of their node indices and comparing the
// node sets within a bucket. BKDataFEMElements keeps the two result arrays and builds its
// outer-face and adjacency queries on them.
#pragma once

#include <cstdint>

class BKIntArray;

// A read-only look at one element set: its types (one per element, or one for all), the
// start of every element in the connectivity and the connectivity itself.
struct BKElementSetView
{
    const int32_t* m_piTypes = nullptr;
    int32_t m_iType = 21;
    const int32_t* m_piStarts = nullptr;
    const int32_t* m_piConnectivity = nullptr;
    int32_t m_iNumElements = 0;
    int32_t m_iConnectivityCount = 0;

    int GetType(int i) const { return m_piTypes ? m_piTypes[i] : m_iType; }
    const int32_t* GetNodes(int i) const { return m_piConnectivity + m_piStarts[i]; }
};

enum class BKFaceNeighbourResult
{
    Done,
    ArrayAllocFailed,
    HashAllocFailed
};

// Sum of the global node indices of face f of element i, taken modulo bucketCount; 0 for
// face 255. The sum runs in 64 bits so large node indices cannot overflow.
int BKComputeElementFaceHashKey(const BKElementSetView& set, int i, int f, int bucketCount);

// Sizes and fills faceStart (one entry per element, -1 for elements without faces; left empty
// for a set of one type, whose element i starts at face i times the type's face count) and
// neighbours (one entry per face: the element across it, -1 for none). Only solid elements
// take part in the matching. Allocation failures are reported with the given function text.
BKFaceNeighbourResult BKComputeElementFaceNeighbours(const BKElementSetView& set,
                                                     BKIntArray& faceStart, BKIntArray& neighbours,
                                                     const char* function);
