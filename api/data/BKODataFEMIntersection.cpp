// Intersection surfaces from elements: the polygons an intersector cuts out of a FEM part's
// elements, batch by batch, with the points that neighbouring elements make on a shared
// edge merged into one node.
#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOFeatureSettings.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersectionSurface.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOSort.h"
#include "BKOSurfaceIntersector.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
constexpr const char* kFunction = "BKDataFEMPart::ComputeIntersectionSurface";
// Cut elements per batch beyond the first (a batch spans up to this many plus one).
constexpr int kBatchElements = 1000;
// Elements one thread classifies at least.
constexpr int64_t kClassifyChunk = 16384;
// The most corners one polygon of the case table has.
constexpr int kMaxCorners = BK_INTERSECTION_CASE_ROW_LENGTH;
// Mappings of the surface's values A: per node, per polygon, per polygon node.
constexpr int kNodeMapping = 1;
constexpr int kElementMapping = 2;
constexpr int kElementNodeMapping = 3;
constexpr int kPolygonMapping = 6;
constexpr int kPolygonNodeMapping = 7;
constexpr float kFullTurn = 6.2831853f;

bool IsPyramid(int type)
{
    return type == BK_ELEMENT_PYRAMID || type == BK_ELEMENT_PYRAMID_13;
}

// The normal of a polygon by Newell's sums (not normalised).
BKVector PolygonNormal(const BKVector* points, const int* order, int n)
{
    BKVector normal;
    for (int k = 0; k < n; ++k)
    {
        const BKVector& a = points[order[k]];
        const BKVector& b = points[order[(k + 1) % n]];
        normal += BKVector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                           (a.x - b.x) * (a.y + b.y));
    }
    return normal;
}

// Sorts the corners by their signed angle about the centroid, turning about the axis, the
// first corner at angle 0; a cut through a pyramid comes out as the convex polygon it is.
void SortByAngle(const BKVector* points, int* order, int n, BKVector axis)
{
    if (n < 3)
        return;
    BKVector centre;
    for (int k = 0; k < n; ++k)
        centre += points[order[k]];
    centre /= static_cast<float>(n);
    if (!axis.Normalize())
    {
        axis = PolygonNormal(points, order, n);
        if (!axis.Normalize())
            return;
    }
    const BKVector u = points[order[0]] - centre;
    float angle[kMaxCorners];
    for (int k = 0; k < n; ++k)
    {
        const BKVector v = points[order[k]] - centre;
        const float a = k == 0 ? 0.0f : std::atan2(axis.Dot(u.Cross(v)), u.Dot(v));
        angle[k] = a < 0.0f ? a + kFullTurn : a;
    }
    int index[kMaxCorners];
    for (int k = 0; k < n; ++k)
        index[k] = k;
    std::sort(index, index + n, [&](int a, int b) { return angle[a] < angle[b]; });
    int sorted[kMaxCorners];
    for (int k = 0; k < n; ++k)
        sorted[k] = order[index[k]];
    std::copy(sorted, sorted + n, order);
}

// What the cut of the elements collects: points with their values, and polygons of point
// indices with their elements.
struct IntersectionArrays
{
    BKVectorArray points;
    BKIntArray polygonNodes;
    BKUbyteArray polygonSizes;
    BKIntArray polygonElements;
    std::unique_ptr<BKFloatArray> value1;
    std::unique_ptr<BKVectorArray> vectors;
    std::unique_ptr<BKFloatArray> value2;

    // Creates each requested array that is missing; false when memory runs out.
    bool EnsureValueArrays(bool withValue1, bool withVectors, bool withValue2)
    {
        if (withValue1 && !value1)
            value1.reset(new (std::nothrow) BKFloatArray);
        if (withVectors && !vectors)
            vectors.reset(new (std::nothrow) BKVectorArray);
        if (withValue2 && !value2)
            value2.reset(new (std::nothrow) BKFloatArray);
        return (!withValue1 || value1) && (!withVectors || vectors) && (!withValue2 || value2);
    }
};

// The buffers of one batch of elements, reused batch after batch. Within a batch points and
// polygon node entries grow together, each point with the end node of its edge nearer to it.
struct BKIntersectionBatch : IntersectionArrays
{
    BKIntArray sourceNodes;
    // The edge's other end node.
    BKIntArray farNodes;

    template <class A> static bool ReserveArray(A* array, int n)
    {
        return !array || array->GetCapacity() >= n || array->Alloc(n, -1, false);
    }
    bool Reserve(int polygons, int numPoints)
    {
        numPoints = std::max(1, numPoints);
        polygons = std::max(1, polygons);
        return ReserveArray(&points, numPoints) && ReserveArray(&sourceNodes, numPoints) &&
               ReserveArray(&farNodes, numPoints) && ReserveArray(&polygonNodes, numPoints) &&
               ReserveArray(value1.get(), numPoints) && ReserveArray(vectors.get(), numPoints) &&
               ReserveArray(value2.get(), numPoints) && ReserveArray(&polygonSizes, polygons) &&
               ReserveArray(&polygonElements, polygons);
    }
    void Clear()
    {
        for (BKArray* array :
             {static_cast<BKArray*>(&points), static_cast<BKArray*>(&sourceNodes),
              static_cast<BKArray*>(&polygonNodes), static_cast<BKArray*>(&polygonSizes),
              static_cast<BKArray*>(&polygonElements), static_cast<BKArray*>(value1.get()),
              static_cast<BKArray*>(vectors.get()), static_cast<BKArray*>(value2.get())})
        {
            if (array)
                array->SetCount(0);
        }
    }
};

class Extraction
{
public:
    Extraction(const BKDataFEMElements& elements, const BKSurfaceIntersector& intersector,
               const BKUbyteArray* flags, uint8_t mask, uint8_t value)
        : m_elements(elements), m_intersector(intersector), m_flags(flags), m_mask(mask),
          m_value(value), m_bValue1(intersector.GetValuesA() != nullptr),
          m_bVectors(intersector.GetVectors() != nullptr),
          m_bValue2(intersector.GetValuesB() != nullptr), m_iMappingA(intersector.GetMappingA())
    {
    }

    // All elements in batches, merged into out; false when memory runs out. The elements
    // are classified first, in parallel (the intersector's questions are read-only); the cut
    // ones are then intersected and merged in element order, so the surface is the same
    // whatever the number of threads.
    bool ComputePolygons(IntersectionArrays& out)
    {
        const int n = m_elements.GetNumElements();
        if (n < 1)
            return true;
        std::vector<CutElement> cut;
        int cutEdges = 0;
        if (!ClassifyElements(n, cut, cutEdges))
            return false;
        const int c = std::max(10, static_cast<int>(cut.size()));
        const int points = std::max(10, cutEdges);
        if (!out.EnsureValueArrays(m_bValue1, m_bVectors, m_bValue2) ||
            !out.points.Alloc(points, points, false) ||
            !out.polygonNodes.Alloc(points, points, false) ||
            !out.polygonSizes.Alloc(c, c, false) || !out.polygonElements.Alloc(c, c, false) ||
            (out.value1 && !out.value1->Alloc(points, points, false)) ||
            (out.vectors && !out.vectors->Alloc(points, points, false)) ||
            (out.value2 && !out.value2->Alloc(points, points, false)))
            return false;
        BKBoundingBox box;
        m_intersector.GetBoundingBox(box);
        const float largest = 1e-5f * box.GetMaxExtent();
        m_fTolerance = largest * largest;
        // Buckets by source node: twice as many as the cut points (a power of two), not one
        // per node of the part, whose table would cost more than the cut itself.
        int buckets = 1;
        while (buckets < 2 * cutEdges && buckets < (1 << 30))
            buckets <<= 1;
        m_iBucketMask = buckets - 1;
        if (!m_hash.Init(0, buckets))
            return false;
        // The batches are cut in parallel (each element's polygons depend on it alone) and
        // merged one after the other in element order.
        const int l = kBatchElements + 1;
        const int numBatches = static_cast<int>((cut.size() + l - 1) / l);
        std::vector<BKIntersectionBatch> batches;
        try
        {
            batches.resize(static_cast<size_t>(numBatches));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        std::atomic<bool> failed{false};
        BKParallelSlices(
            numBatches,
            [&](int b)
            {
                BKIntersectionBatch& batch = batches[static_cast<size_t>(b)];
                const size_t first = static_cast<size_t>(b) * l;
                const size_t last = std::min(first + l, cut.size());
                const int count = static_cast<int>(last - first);
                if (!batch.EnsureValueArrays(m_bValue1, m_bVectors, m_bValue2) ||
                    !batch.Reserve(count, kMaxCorners * count))
                {
                    failed = true;
                    return;
                }
                for (size_t j = first; j < last; ++j)
                {
                    if (IntersectElementEdges(cut[j].element, cut[j].count, cut[j].mask, batch) < 0)
                    {
                        failed = true;
                        return;
                    }
                }
            });
        if (failed)
            return false;
        for (const BKIntersectionBatch& batch : batches)
        {
            if (!MergeInto(batch, out))
                return false;
        }
        return true;
    }

private:
    struct CutElement
    {
        int element;
        int mask;
        int count;
    };

    // The elements that pass the filter and have at least two cut edges, in element order,
    // with the number of their cut edges.
    bool ClassifyElements(int n, std::vector<CutElement>& cut, int& cutEdges) const
    {
        struct Chunk
        {
            int64_t begin;
            std::vector<CutElement> elements;
        };
        std::vector<Chunk> chunks;
        std::mutex lock;
        bool failed = false;
        // Where the sides depend on the node alone, each node is asked once (the same answers
        // ClassifyElement gives, without asking a shared node for every element).
        std::vector<uint8_t> sides;
        if (m_intersector.HasNodeSides() && !NodeSides(sides))
            return false;
        BKParallelFor(n, kClassifyChunk,
                      [&](int64_t begin, int64_t end)
                      {
                          try
                          {
                              Chunk chunk{begin, {}};
                              for (int e = static_cast<int>(begin); e < end; ++e)
                              {
                                  if (!Passes(e))
                                      continue;
                                  int mask = 0;
                                  const int count =
                                      sides.empty()
                                          ? m_intersector.ClassifyElement(m_elements, e, &mask)
                                          : ClassifyBySides(sides, e, mask);
                                  if (count > 1)
                                      chunk.elements.push_back({e, mask, count});
                              }
                              const std::lock_guard<std::mutex> guard(lock);
                              chunks.push_back(std::move(chunk));
                          }
                          catch (const std::bad_alloc&)
                          {
                              const std::lock_guard<std::mutex> guard(lock);
                              failed = true;
                          }
                      });
        if (failed)
            return false;
        std::sort(chunks.begin(), chunks.end(),
                  [](const Chunk& a, const Chunk& b) { return a.begin < b.begin; });
        size_t total = 0;
        for (const Chunk& chunk : chunks)
            total += chunk.elements.size();
        try
        {
            cut.reserve(total);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        cutEdges = 0;
        for (const Chunk& chunk : chunks)
            for (const CutElement& element : chunk.elements)
            {
                cut.push_back(element);
                cutEdges += element.count;
            }
        return true;
    }

    bool NodeSides(std::vector<uint8_t>& sides) const
    {
        const int numNodes = m_intersector.GetNumNodes();
        try
        {
            sides.resize(static_cast<size_t>(numNodes));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        const int mappingB = m_intersector.GetMappingB();
        BKParallelFor(numNodes, kClassifyChunk,
                      [&](int64_t begin, int64_t end)
                      {
                          for (int node = static_cast<int>(begin); node < end; ++node)
                              sides[static_cast<size_t>(node)] =
                                  static_cast<uint8_t>(m_intersector.GetCornerSide(
                                      node,
                                      BKSurfaceIntersector::MappedIndex(m_iMappingA, node, 0, 0),
                                      BKSurfaceIntersector::MappedIndex(mappingB, node, 0, 0)));
                      });
        return true;
    }

    int ClassifyBySides(const std::vector<uint8_t>& sides, int e, int& mask) const
    {
        mask = 0;
        const int type = m_elements.GetElementType(e);
        const int local = BKSurfaceIntersector::GetNumSideNodes(type);
        const int* nodes = m_elements.GetElementNodes(e);
        const int numNodes = static_cast<int>(sides.size());
        unsigned pattern = 0;
        for (int i = 0; i < local; ++i)
        {
            const int node = nodes[i];
            if (node < 0 || node >= numNodes ||
                sides[static_cast<size_t>(node)] == BKSurfaceIntersector::CORNER_UNUSABLE)
                return 0;
            pattern |= static_cast<unsigned>(sides[static_cast<size_t>(node)]) << i;
        }
        return local > 0 ? BKSurfaceIntersector::ClassifyCorners(type, pattern, &mask) : 0;
    }

    bool Passes(int e) const
    {
        if (!m_flags)
            return true;
        const uint8_t flag = e < m_flags->GetCount() ? (*m_flags)[e] : 0;
        return (flag & m_mask) == m_value;
    }

    // The polygons of one element: one per cycle of its row. The corner count, or -1 when
    // an append failed.
    int IntersectElementEdges(int e, int count, int caseIndex, BKIntersectionBatch& batch) const
    {
        const int type = m_elements.GetElementType(e);
        const BKElementTypeInfo& info = BKElementTypeTable[type];
        const int* nodes = m_elements.GetElementNodes(e);
        const int start = m_elements.GetElementStart(e);
        const int mappingB = m_intersector.GetMappingB();
        int polygonFirst = batch.points.GetCount();
        BKVector directionSum;
        int corners = 0;
        for (int i = 0; i < count && i < kMaxCorners; ++i)
        {
            const int edge = BKGetIntersectionCaseEdge(caseIndex, i);
            if (edge < 0 || edge >= info.m_iNumEdges)
                break;
            if (i > 0 && BKIsIntersectionCasePolygonStart(caseIndex, i))
            {
                if (!FinishPolygon(e, type, polygonFirst, directionSum, batch))
                    return -1;
                polygonFirst = batch.points.GetCount();
                directionSum = BKVector();
            }
            const int a = info.m_pEdges[edge].m_iNodeA;
            const int b = info.m_pEdges[edge].m_iNodeB;
            const int nodeA = nodes[a], nodeB = nodes[b];
            BKVector point, vector, direction;
            float value1 = 0.0f, value2 = 0.0f, t = 0.0f;
            m_intersector.IntersectEdge(
                nodeA, nodeB, BKSurfaceIntersector::MappedIndex(m_iMappingA, nodeA, e, start + a),
                BKSurfaceIntersector::MappedIndex(m_iMappingA, nodeB, e, start + b),
                BKSurfaceIntersector::MappedIndex(mappingB, nodeA, e, start + a),
                BKSurfaceIntersector::MappedIndex(mappingB, nodeB, e, start + b), &point,
                m_bValue1 ? &value1 : nullptr, m_bVectors ? &vector : nullptr,
                m_bValue2 ? &value2 : nullptr, &direction, &t);
            if (!batch.points.SetGrow(batch.points.GetCount(), point) ||
                !batch.sourceNodes.Add(t < 0.5f ? nodeA : nodeB) ||
                !batch.farNodes.Add(t < 0.5f ? nodeB : nodeA) ||
                (batch.value1 && !batch.value1->SetGrow(batch.value1->GetCount(), value1)) ||
                (batch.value2 && !batch.value2->SetGrow(batch.value2->GetCount(), value2)) ||
                (batch.vectors && !batch.vectors->SetGrow(batch.vectors->GetCount(), vector)))
                return -1;
            directionSum += direction;
            ++corners;
        }
        if (!FinishPolygon(e, type, polygonFirst, directionSum, batch))
            return -1;
        return corners;
    }

    // The polygon of the points from first on: pyramid cuts sorted about their centre,
    // turned to face the sum of the directions, appended with its element.
    bool FinishPolygon(int e, int type, int first, const BKVector& directionSum,
                       BKIntersectionBatch& batch) const
    {
        const int n = batch.points.GetCount() - first;
        if (n < 2)
            return true;
        int order[kMaxCorners];
        for (int k = 0; k < n; ++k)
            order[k] = first + k;
        const BKVector* points = batch.points.GetData();
        if (IsPyramid(type))
            SortByAngle(points, order, n, directionSum);
        if (m_intersector.OrientPolygons() && n >= 3 &&
            PolygonNormal(points, order, n).Dot(directionSum) < 0.0f)
            std::reverse(order, order + n);
        for (int k = 0; k < n; ++k)
        {
            if (!batch.polygonNodes.Add(order[k]))
                return false;
        }
        return batch.polygonSizes.Add(static_cast<uint8_t>(n)) && batch.polygonElements.Add(e);
    }

    // The output point registered under node h within the tolerance of p, or -1.
    int FindPoint(const IntersectionArrays& out, int h, const BKVector& p) const
    {
        if (h < 0)
            return -1;
        for (const BKHashEntry* entry = m_hash.GetBucket(h & m_iBucketMask); entry;
             entry = entry->m_pNext)
        {
            if (out.points[entry->m_iValue].GetDistanceSq(p) <= m_fTolerance)
                return entry->m_iValue;
        }
        return -1;
    }

    // Appends the batch to the output; a point that an output point within the tolerance
    // already stands for, registered under the nearer end node of its edge, becomes that
    // point. A point halfway along an edge is nearer to either end by rounding alone, so
    // the other end's points are looked at too, and both elements sharing the edge find it.
    bool MergeInto(const BKIntersectionBatch& batch, IntersectionArrays& out)
    {
        const bool perNode = m_iMappingA != kElementMapping && m_iMappingA != kElementNodeMapping;
        const BKVector* points = batch.points.GetData();
        const int numEntries = batch.polygonNodes.GetCount();
        for (int j = 0; j < numEntries; ++j)
        {
            const int g = batch.polygonNodes[j];
            const int h = batch.sourceNodes[g];
            const BKVector& p = points[g];
            int found = FindPoint(out, h, p);
            if (found < 0)
                found = FindPoint(out, batch.farNodes[g], p);
            if (found < 0)
            {
                found = out.points.GetCount();
                if ((out.value1 && perNode &&
                     !out.value1->SetGrow(out.value1->GetCount(), (*batch.value1)[g])) ||
                    (out.value2 &&
                     !out.value2->SetGrow(out.value2->GetCount(), (*batch.value2)[g])) ||
                    (out.vectors &&
                     !out.vectors->SetGrow(out.vectors->GetCount(), (*batch.vectors)[g])) ||
                    !out.points.SetGrow(found, p) ||
                    (h >= 0 && !m_hash.Add(h & m_iBucketMask, found)))
                    return false;
            }
            if (!out.polygonNodes.Add(found))
                return false;
        }
        if (out.value1 && !perNode)
        {
            int entry = 0;
            for (int k = 0; k < batch.polygonSizes.GetCount(); ++k)
            {
                const int size = batch.polygonSizes[k];
                for (int c = 0; c < size; ++c)
                {
                    if ((c == 0 || m_iMappingA == kElementNodeMapping) &&
                        !out.value1->SetGrow(out.value1->GetCount(),
                                             (*batch.value1)[batch.polygonNodes[entry + c]]))
                        return false;
                }
                entry += size;
            }
        }
        return out.polygonSizes.AddGrow(batch.polygonSizes) &&
               out.polygonElements.AddGrow(batch.polygonElements);
    }

    const BKDataFEMElements& m_elements;
    const BKSurfaceIntersector& m_intersector;
    const BKUbyteArray* m_flags;
    uint8_t m_mask;
    uint8_t m_value;
    bool m_bValue1;
    bool m_bVectors;
    bool m_bValue2;
    int m_iMappingA;
    float m_fTolerance = 0.0f;
    int m_iBucketMask = 0;
    BKHash m_hash;
};

// The face set of the polygons, each without consecutive repeats of a merged point; a
// polygon left with fewer than 2 corners, or with 2 of more, is dropped. Per-polygon and
// per-polygon-node values stay in step with what is kept.
bool BuildFaceSet(const IntersectionArrays& in, int mappingA, BKPartIFS& ifs,
                  std::unique_ptr<BKFloatArray>& value1)
{
    const int numPolygons = in.polygonSizes.GetCount();
    if (!ifs.Allocate(numPolygons, in.polygonNodes.GetCount(), true, 0, false, false, false))
        return false;
    std::unique_ptr<BKFloatArray> kept;
    const bool perPolygon = value1 && mappingA == kElementMapping;
    const bool perCorner = value1 && mappingA == kElementNodeMapping;
    if (perPolygon || perCorner)
    {
        kept.reset(new (std::nothrow) BKFloatArray);
        if (!kept || !kept->Alloc(perPolygon ? numPolygons : in.polygonNodes.GetCount(), -1, false))
            return false;
    }
    BKIFS& faces = *ifs.GetIFS();
    int entry = 0;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int n = in.polygonSizes[p];
        const int* corners = in.polygonNodes.GetData() + entry;
        int nodes[kMaxCorners];
        int from[kMaxCorners];
        int m = 0;
        for (int k = 0; k < n; ++k)
        {
            if (m > 0 && nodes[m - 1] == corners[k])
                continue;
            from[m] = entry + k;
            nodes[m++] = corners[k];
        }
        while (m > 1 && nodes[m - 1] == nodes[0])
            --m;
        const bool accepted =
            m >= 2 && !(m == 2 && n > 2) &&
            faces.AddPolygonNoRepeats(false, true, nodes, m, in.polygonElements[p]);
        if (accepted && perPolygon)
            kept->SetGrow(kept->GetCount(), (*value1)[p]);
        for (int k = 0; accepted && perCorner && k < m; ++k)
            kept->SetGrow(kept->GetCount(), (*value1)[from[k]]);
        entry += n;
    }
    if (kept)
        value1 = std::move(kept);
    return true;
}

template <class T> T* NewRefCounted()
{
    T* object = new (std::nothrow) T;
    if (object)
        BKRefCountClass::AddRef(object);
    return object;
}
} // namespace

BKIntersectionSurface::~BKIntersectionSurface()
{
    Clear();
}

void BKIntersectionSurface::Clear()
{
    BKRefCountClass::Release(m_pNodes);
    BKRefCountClass::Release(m_pIFS);
    BKRefCountClass::Release(m_pScalar);
    BKRefCountClass::Release(m_pContour);
    BKRefCountClass::Release(m_pVectors);
    m_pNodes = nullptr;
    m_pIFS = nullptr;
    m_pScalar = nullptr;
    m_pContour = nullptr;
    m_pVectors = nullptr;
}

bool BKDataFEMPart::ComputeIntersectionSurface(BKIntersectionSurface& out,
                                               const BKSurfaceIntersector& intersector,
                                               const BKUbyteArray* flags, uint8_t mask,
                                               uint8_t value) const
{
    out.Clear();
    BKBoundingBox box;
    if (!m_pElements || !intersector.GetBoundingBox(box))
        return false;
    auto fail = [&out]
    {
        out.Clear();
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    };
    IntersectionArrays arrays;
    Extraction extraction(*m_pElements, intersector, flags, mask, value);
    if (!extraction.ComputePolygons(arrays))
        return fail();
    if (arrays.polygonSizes.GetCount() == 0)
        return false;

    out.m_ucPartType = intersector.GetPartType();
    out.m_vNormal = intersector.GetNormal();
    out.m_vNormal.Normalize();
    out.m_pIFS = NewRefCounted<BKPartIFS>();
    out.m_pNodes = NewRefCounted<BKNodes>();
    auto* points = new (std::nothrow) BKVectorArray;
    if (!out.m_pIFS || !out.m_pNodes || !points)
    {
        delete points;
        return fail();
    }
    points->Swap(arrays.points);
    out.m_pNodes->SetCoordinates(points);
    const int mappingA = intersector.GetMappingA();
    if (!BuildFaceSet(arrays, mappingA, *out.m_pIFS, arrays.value1))
        return fail();
    if (out.m_pIFS->GetNumPolygons() == 0)
    {
        out.Clear();
        return false;
    }
    if (arrays.value1)
    {
        out.m_pScalar = NewRefCounted<BKDataPartScalarResult>();
        if (!out.m_pScalar)
            return fail();
        out.m_pScalar->SetValueArray(arrays.value1.release());
        out.m_pScalar->SetMapping(mappingA == kElementMapping       ? kPolygonMapping
                                  : mappingA == kElementNodeMapping ? kPolygonNodeMapping
                                                                    : kNodeMapping);
        out.m_pScalar->ComputeRange();
        out.m_ScalarResultID = intersector.GetResultIDA();
    }
    if (arrays.value2)
    {
        out.m_pContour = NewRefCounted<BKDataPartScalarResult>();
        if (!out.m_pContour)
            return fail();
        out.m_pContour->SetValueArray(arrays.value2.release());
        out.m_pContour->SetMapping(kNodeMapping);
        out.m_pContour->ComputeRange();
        out.m_ContourResultID = intersector.GetResultIDB();
    }
    if (arrays.vectors)
    {
        out.m_pVectors = NewRefCounted<BKDataPartVectorResult>();
        if (!out.m_pVectors)
            return fail();
        out.m_pVectors->SetVectorArray(arrays.vectors.release());
        out.m_pVectors->SetMapping(kNodeMapping);
        out.m_pVectors->ComputeRange();
        out.m_VectorResultID = intersector.GetVectorResultID();
    }
    return true;
}

bool BKDataFEMPart::CreateCutPlaneSurface(BKIntersectionSurface& out,
                                          const BKCutPlaneSettings& definition, int mappingA,
                                          const BKNodes& nodes, const BKUbyteArray* flags,
                                          const BKFloatArray* valuesA, const BKVectorArray* vectors,
                                          int mappingB, const BKFloatArray* valuesB) const
{
    out.Clear();
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    if (!m_pElements || !coordinates)
        return false;
    const BKPlaneIntersector intersector(definition, valuesA, mappingA, vectors, valuesB, mappingB,
                                         coordinates, nodes.GetBoundingBoxNoUpdate());
    uint8_t mask = 0, value = 0;
    definition.GetElementFilter(mask, value);
    return ComputeIntersectionSurface(out, intersector, flags, mask, value);
}

bool BKDataFEMPart::CreateIsoSurface(BKIntersectionSurface& out,
                                     const BKIsoSurfaceSettings& definition, int mappingA,
                                     const BKNodes& nodes, const BKFloatArray* isoValues,
                                     const BKUbyteArray* flags, const BKFloatArray* valuesA,
                                     const BKVectorArray* vectors, int mappingB,
                                     const BKFloatArray* valuesB) const
{
    out.Clear();
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    if (!m_pElements || !coordinates || !isoValues)
        return false;
    const BKIsoSurfaceIntersector intersector(definition, isoValues, valuesA ? valuesA : isoValues,
                                              mappingA, vectors, valuesB, mappingB, coordinates,
                                              nodes.GetBoundingBoxNoUpdate());
    uint8_t mask = 0, value = 0;
    definition.GetElementFilter(mask, value);
    return ComputeIntersectionSurface(out, intersector, flags, mask, value);
}
