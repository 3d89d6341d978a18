// Resampling of a FEM part's results onto the nodes of another surface.
#include "BKOArray.h"
#include "BKOBBTree.h"
#include "BKODataResults.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"

#include <cfloat>
#include <cmath>

namespace
{

constexpr const char* kResampleFunction = "BKDataFEMPart::ResampleResults()";
// BKInterpolateInverseDistance weighs at most this many nodes.
constexpr int kMaxWeightedNodes = 16;

inline bool IsDefinedValue(float v)
{
    return std::fabs(v) <= 2.99e38f;
}

inline bool IsDefinedVector(const BKVector& v)
{
    return IsDefinedValue(v.x) && IsDefinedValue(v.y) && IsDefinedValue(v.z);
}

// Where the values at element e's nodes lie: node values by node number, element-node
// values at the element's connectivity positions.
struct ElementSlots
{
    int numNodes;
    const int* nodes;
    int start;
};

// The source's values gathered for the weighting, or false when one of them is missing or
// undefined: an undefined value must not enter the weighted sum.
template <class T, class DEFINED>
bool Gather(const ElementSlots& slots, int mapping, const T* values, int numValues,
            const BKVectorArray& coordinates, BKVector* pointsOut, T* valuesOut, DEFINED defined)
{
    const int n = slots.numNodes < kMaxWeightedNodes ? slots.numNodes : kMaxWeightedNodes;
    for (int k = 0; k < n; ++k)
    {
        const int slot = mapping == 1 ? slots.nodes[k] : slots.start + k;
        const int node = slots.nodes[k];
        if (slot < 0 || slot >= numValues || !defined(values[slot]) || node < 0 ||
            node >= coordinates.GetCount())
            return false;
        pointsOut[k] = coordinates.GetData()[node];
        valuesOut[k] = values[slot];
    }
    return n > 0;
}

float SampleScalar(const BKDataPartScalarResult& source, const ElementSlots& slots, int element,
                   const BKVectorArray& coordinates, const BKVector& point)
{
    const BKFloatArray* array = source.GetValues();
    if (!array)
        return FLT_MAX;
    const int mapping = source.GetMapping();
    if (mapping == 2)
        return element < array->GetCount() ? array->GetAt(element) : FLT_MAX;
    if (mapping != 1 && mapping != 3)
        return FLT_MAX;
    BKVector points[kMaxWeightedNodes];
    float values[kMaxWeightedNodes];
    if (!Gather(slots, mapping, array->GetData(), array->GetCount(), coordinates, points, values,
                IsDefinedValue))
        return FLT_MAX;
    static constexpr int kLocal[kMaxWeightedNodes] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                      8, 9, 10, 11, 12, 13, 14, 15};
    float out = FLT_MAX;
    BKInterpolateInverseDistance(points, kLocal, slots.numNodes, values, nullptr, 1, &point, &out,
                                 nullptr);
    return out;
}

BKVector SampleVector(const BKDataPartVectorResult& source, const ElementSlots& slots, int element,
                      const BKVectorArray& coordinates, const BKVector& point)
{
    const BKVectorArray* array = source.GetVectors();
    if (!array)
        return BK_UNDEFINED_VECTOR;
    const int mapping = source.GetMapping();
    if (mapping == 2)
        return element < array->GetCount() ? array->GetData()[element] : BK_UNDEFINED_VECTOR;
    if (mapping != 1 && mapping != 3)
        return BK_UNDEFINED_VECTOR;
    BKVector points[kMaxWeightedNodes];
    BKVector values[kMaxWeightedNodes];
    if (!Gather(slots, mapping, array->GetData(), array->GetCount(), coordinates, points, values,
                IsDefinedVector))
        return BK_UNDEFINED_VECTOR;
    static constexpr int kLocal[kMaxWeightedNodes] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                      8, 9, 10, 11, 12, 13, 14, 15};
    BKVector out = BK_UNDEFINED_VECTOR;
    BKInterpolateInverseDistance(points, kLocal, slots.numNodes, nullptr, values, 1, &point,
                                 nullptr, &out);
    return out;
}

} // namespace

bool BKDataFEMPart::ResampleResults(const BKVectorArray& targetCoordinates, const BKMatrix4* matrix,
                                    const BKDataPartScalarResult* scalarSource,
                                    BKDataPartScalarResult* scalarTarget,
                                    const BKDataPartScalarResult* contourSource,
                                    BKDataPartScalarResult* contourTarget,
                                    const BKDataPartVectorResult* vectorSource,
                                    BKDataPartVectorResult* vectorTarget,
                                    const BKNodes* sourceNodes) const
{
    const int n = targetCoordinates.GetCount();
    if (GetNumElements() <= 0)
        return false;
    const BKNodes* nodes = sourceNodes ? sourceNodes : m_pNodes;
    const BKVectorArray* coordinates = nodes ? nodes->GetCoordinates() : nullptr;
    if (!coordinates)
        return false;

    if (!scalarSource)
        scalarTarget = nullptr;
    if (!contourSource)
        contourTarget = nullptr;
    if (!vectorSource)
        vectorTarget = nullptr;
    for (BKDataPartScalarResult* target : {scalarTarget, contourTarget})
    {
        if (target && target->GetNumValues() != n && !target->SetNumResults(n, true))
            return BKReportAllocError(kResampleFunction, __FILE__, __LINE__);
    }
    if (vectorTarget &&
        (!vectorTarget->GetVectors() || vectorTarget->GetVectors()->GetCount() != n))
    {
        if (!vectorTarget->SetNumVectors(n, true))
            return BKReportAllocError(kResampleFunction, __FILE__, __LINE__);
    }
    if (n == 0 || (!scalarTarget && !contourTarget && !vectorTarget))
        return true;

    // A tree built for other counters may name elements that no longer exist.
    const bool useTree = nodes == m_pNodes && IsSearchTreeCurrent();
    BKIntArray located;
    if (!useTree && !m_pElements->FindElementsForPoints(targetCoordinates, matrix, *nodes, located))
        return false;

    const BKDataFEMElements& elements = *m_pElements;
    const BKVectorArray& c = *coordinates;
    for (int k = 0; k < n; ++k)
    {
        BKVector point = targetCoordinates.GetData()[k];
        if (matrix)
            point.TransformPoint(*matrix);
        int e = -1;
        if (useTree)
        {
            if (!m_pSearchTree->FindElementContainingPoint(point, &e))
                e = -1;
        }
        else
            e = located[k];
        if (e < 0)
            continue;
        const ElementSlots slots{BKElementTypeTable[elements.GetElementType(e)].m_iNumNodes,
                                 elements.GetElementNodes(e), elements.GetElementStart(e)};
        if (scalarTarget)
            scalarTarget->SetValue(k, SampleScalar(*scalarSource, slots, e, c, point));
        if (contourTarget)
            contourTarget->SetValue(k, SampleScalar(*contourSource, slots, e, c, point));
        if (vectorTarget)
            vectorTarget->SetVector(k, SampleVector(*vectorSource, slots, e, c, point));
    }
    return true;
}
