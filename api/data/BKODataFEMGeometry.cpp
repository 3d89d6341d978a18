// Resampling of a FEM part's results onto the nodes of another surface: node and
// element-node values are interpolated with the containing element's corner shape functions
// where the element is a solid of a known shape, else weighted by inverse distance.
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
    int type;
    int numNodes;
    const int* nodes;
    int start;
};

// The corner shape functions of a solid type at parametric point (r, s, t) and their
// derivatives by r, s and t: tetrahedra on barycentric r, s, t; pentahedra on a triangle in
// r, s times t in [-1, 1]; hexahedra trilinear in [-1, 1]; pyramids as hexahedra whose top
// face closes into the apex. The number of corners, 0 for other types.
int CornerShapes(int type, double r, double s, double t, double* n, double (*d)[3])
{
    switch (type)
    {
    case BK_ELEMENT_TETRAHEDRON:
    case BK_ELEMENT_TETRAHEDRON_10:
    {
        const double w[4] = {1 - r - s - t, r, s, t};
        const double dw[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 4; ++k)
        {
            n[k] = w[k];
            for (int a = 0; a < 3; ++a)
                d[k][a] = dw[k][a];
        }
        return 4;
    }
    case BK_ELEMENT_PENTAHEDRON:
    case BK_ELEMENT_PENTAHEDRON_15:
    {
        const double tri[3] = {1 - r - s, r, s};
        const double dr[3] = {-1, 1, 0}, ds[3] = {-1, 0, 1};
        for (int k = 0; k < 3; ++k)
            for (int side = 0; side < 2; ++side)
            {
                const double h = side ? 0.5 * (1 + t) : 0.5 * (1 - t);
                const int c = k + 3 * side;
                n[c] = tri[k] * h;
                d[c][0] = dr[k] * h;
                d[c][1] = ds[k] * h;
                d[c][2] = tri[k] * (side ? 0.5 : -0.5);
            }
        return 6;
    }
    case BK_ELEMENT_HEXAHEDRON:
    case BK_ELEMENT_HEXAHEDRON_20:
    case BK_ELEMENT_BRICK:
    case BK_ELEMENT_THICK_SHELL:
    case BK_ELEMENT_PYRAMID:
    case BK_ELEMENT_PYRAMID_13:
    {
        static const int kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        for (int k = 0; k < 8; ++k)
        {
            const double a = 1 + kSigns[k][0] * r, b = 1 + kSigns[k][1] * s,
                         c = 1 + kSigns[k][2] * t;
            n[k] = a * b * c / 8;
            d[k][0] = kSigns[k][0] * b * c / 8;
            d[k][1] = kSigns[k][1] * a * c / 8;
            d[k][2] = kSigns[k][2] * a * b / 8;
        }
        if (type != BK_ELEMENT_PYRAMID && type != BK_ELEMENT_PYRAMID_13)
            return 8;
        for (int k = 5; k < 8; ++k)
        {
            n[4] += n[k];
            for (int a = 0; a < 3; ++a)
                d[4][a] += d[k][a];
        }
        return 5;
    }
    default:
        return 0;
    }
}

// The corner weights at which the element's shape functions reproduce the point (Newton
// steps on its parametric coordinates); false for other types, degenerate elements and
// points the steps do not settle on. Field values that vary linearly in space come out
// exactly.
bool ShapeWeights(const ElementSlots& slots, const BKVectorArray& coordinates,
                  const BKVector& point, double* weights, int& count)
{
    double n[8], d[8][3];
    count = CornerShapes(slots.type, 0.25, 0.25, 0.0, n, d);
    if (count == 0 || count > slots.numNodes)
        return false;
    BKVectorD corners[8];
    for (int k = 0; k < count; ++k)
    {
        const int node = slots.nodes[k];
        if (node < 0 || node >= coordinates.GetCount() ||
            !IsDefinedVector(coordinates.GetData()[node]))
            return false;
        corners[k] = BKVectorD(coordinates.GetData()[node]);
    }
    double x[3] = {0.25, 0.25, 0.0};
    constexpr int kSteps = 20;
    for (int step = 0; step < kSteps; ++step)
    {
        CornerShapes(slots.type, x[0], x[1], x[2], n, d);
        double f[3] = {-point.x, -point.y, -point.z};
        double j[3][3] = {};
        for (int k = 0; k < count; ++k)
        {
            const double c[3] = {corners[k].x, corners[k].y, corners[k].z};
            for (int a = 0; a < 3; ++a)
            {
                f[a] += n[k] * c[a];
                for (int b = 0; b < 3; ++b)
                    j[a][b] += c[a] * d[k][b];
            }
        }
        const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
        if (!(std::fabs(det) > 1e-300))
            return false;
        // Cramer's rule for J dx = f.
        double dx[3];
        for (int col = 0; col < 3; ++col)
        {
            double m[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    m[a][b] = b == col ? f[a] : j[a][b];
            dx[col] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                      det;
        }
        for (int a = 0; a < 3; ++a)
            x[a] -= dx[a];
        if (std::fabs(dx[0]) + std::fabs(dx[1]) + std::fabs(dx[2]) < 1e-10)
        {
            CornerShapes(slots.type, x[0], x[1], x[2], weights, d);
            return true;
        }
    }
    return false;
}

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
    double weights[8];
    int corners = 0;
    if (ShapeWeights(slots, coordinates, point, weights, corners))
    {
        double sum = 0.0;
        for (int k = 0; k < corners; ++k)
            sum += weights[k] * values[k];
        return static_cast<float>(sum);
    }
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
    double weights[8];
    int corners = 0;
    if (ShapeWeights(slots, coordinates, point, weights, corners))
    {
        BKVectorD sum;
        for (int k = 0; k < corners; ++k)
        {
            sum.x += weights[k] * values[k].x;
            sum.y += weights[k] * values[k].y;
            sum.z += weights[k] * values[k].z;
        }
        BKVector out;
        out.SetFromDouble(sum);
        return out;
    }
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
        const int type = elements.GetElementType(e);
        const ElementSlots slots{type, BKElementTypeTable[type].m_iNumNodes,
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
