// Intersection surfaces from elements: the polygons an intersector cuts out of a FEM part's
// elements, slice by slice, with the points that neighbouring elements make on a shared
// edge merged into one node.
#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKOElementLeafIndex.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOFeatureSettings.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersectionSurface.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOSurfaceIntersector.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kFunction = "BKDataFEMPart::ComputeIntersectionSurface";
// Nodes one thread asks at least; elements and leaves of a slice.
constexpr int64_t kClassifyChunk = 16384;
constexpr int64_t kSliceElements = 16384;
// Parts with fewer elements are cut without leaves, and keep no memory between cuts.
constexpr int kIndexedElements = 2048;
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

// What the cut of one slice of elements makes. Within the slice, an edge cut by several of
// its elements gives one point (the first element's), found by the edge's end nodes; each
// point keeps the end node of its edge nearer to it and the other. Values A mapped per
// element or element node belong to the polygon corners (they differ between the elements
// of an edge) and are kept per polygon node entry; the other values per point.
struct BKIntersectionBatch : IntersectionArrays
{
    BKIntArray sourceNodes;
    BKIntArray farNodes;
    // Per point the direction its edge gave (towards the inside), which the other elements
    // of the edge take instead of cutting it again.
    BKVectorArray directions;
    // The points in the order of their first polygon node entries, each once; per point its
    // output point, once the merge has found them (-1 for a point no polygon uses); and the
    // points that became new output points, in their order.
    std::vector<int> firstUse;
    std::vector<int> merged;
    std::vector<int> newPoints;

    // Empties the arrays, keeping their memory (and the edge table's).
    void Clear()
    {
        for (BKArray* array :
             {static_cast<BKArray*>(&points), static_cast<BKArray*>(&sourceNodes),
              static_cast<BKArray*>(&farNodes), static_cast<BKArray*>(&directions),
              static_cast<BKArray*>(&polygonNodes), static_cast<BKArray*>(&polygonSizes),
              static_cast<BKArray*>(&polygonElements), static_cast<BKArray*>(value1.get()),
              static_cast<BKArray*>(vectors.get()), static_cast<BKArray*>(value2.get())})
        {
            if (array)
                array->SetCount(0);
        }
    }
    // Orders the points by their first use (firstUse, with merged -1 for the unused ones),
    // which the merge follows; false when memory runs out.
    bool OrderByFirstUse()
    {
        const int numPoints = points.GetCount();
        try
        {
            firstUse.clear();
            firstUse.reserve(static_cast<size_t>(numPoints));
            merged.assign(static_cast<size_t>(numPoints), -1);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        const int* entries = polygonNodes.GetData();
        for (int j = 0; j < polygonNodes.GetCount(); ++j)
        {
            int& seen = merged[static_cast<size_t>(entries[j])];
            if (seen < 0)
            {
                seen = 0;
                firstUse.push_back(entries[j]);
            }
        }
        return true;
    }
    // Room for a slice of that many polygons and points; false when memory runs out.
    bool Reserve(int polygons, int numPoints)
    {
        for (BKArray* array :
             {static_cast<BKArray*>(&points), static_cast<BKArray*>(&sourceNodes),
              static_cast<BKArray*>(&farNodes), static_cast<BKArray*>(&directions),
              static_cast<BKArray*>(&polygonNodes), static_cast<BKArray*>(value1.get()),
              static_cast<BKArray*>(vectors.get()), static_cast<BKArray*>(value2.get())})
        {
            if (array && !array->ReserveMore(numPoints))
                return false;
        }
        return polygonSizes.ReserveMore(polygons) && polygonElements.ReserveMore(polygons);
    }
};

// The edges a slice has cut, as open addressing over its points: the edge (smaller node,
// larger node) as key, the point and the slice that filled the slot; a slot of another
// slice is free. Each cutting thread keeps one for all its slices, in its own caches.
struct EdgeTable
{
    std::vector<uint64_t> keys;
    std::vector<int32_t> points;
    std::vector<int32_t> slices;

    // Room for that many points of a slice; false when memory runs out.
    bool Reserve(int numPoints)
    {
        size_t slots = 2;
        while (slots < 2 * static_cast<size_t>(numPoints))
            slots <<= 1;
        if (slots <= keys.size())
            return true;
        try
        {
            keys.assign(slots, 0);
            points.assign(slots, 0);
            slices.assign(slots, 0);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }
    // The slot of the edge in the slice: its point's, or the free one it goes into.
    size_t Slot(uint64_t key, int32_t slice) const
    {
        const size_t mask = keys.size() - 1;
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (slices[slot] == slice && keys[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    }
    static uint64_t Key(int a, int b)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
               static_cast<uint32_t>(std::max(a, b));
    }
};

// An element to cut: its case mask and its count of cut edges.
struct CutElement
{
    int element;
    int mask;
    int count;
};

// What a cutting thread keeps: its list of elements to cut and its edge table.
struct Cutter
{
    std::vector<CutElement> found;
    EdgeTable edges;
};

// An output point by the source node it was registered under (node + 1; 0 marks a free
// slot), in the merge's open addressing.
struct Registered
{
    int32_t node = 0;
    int32_t point = 0;
};

// The buffers of an extraction, kept for the next one over the same part: the batches (a
// slice that cuts something takes a free one, the merge gives it back, and the last one
// given back is taken first, while it is still in a cache), each slice's batch and its
// number once it is cut, the threads' lists of elements to cut and edge tables, the merge's table,
// the first slice number of the next run (the edge tables tell their slices apart by number), and
// the sizes of the last surface, which the next one likely has too.
struct ExtractionMemory : BKExtractionMemory
{
    std::deque<BKIntersectionBatch> batches;
    std::vector<BKIntersectionBatch*> freeBatches;
    std::mutex freeMutex;
    std::vector<BKIntersectionBatch*> sliceBatches;
    std::unique_ptr<std::atomic<int32_t>[]> cutSlices;
    std::unique_ptr<std::atomic<int32_t>[]> mergedSlices;
    size_t numCutSlices = 0;
    std::vector<Cutter> cutters;
    std::vector<Registered> registered;
    int32_t nextSlice = 1;
    int lastPoints = 0, lastEntries = 0, lastPolygons = 0;
    // The largest slice so far, in polygons and points.
    std::atomic<int> largestPolygons{0}, largestPoints{0};

    // Every batch free, and room for that many slices and threads; false when memory runs
    // out.
    bool Prepare(size_t numSlices, int threads)
    {
        try
        {
            freeBatches.clear();
            for (BKIntersectionBatch& batch : batches)
                freeBatches.push_back(&batch);
            sliceBatches.assign(numSlices, nullptr);
            if (cutters.size() < static_cast<size_t>(threads))
                cutters.resize(static_cast<size_t>(threads));
            if (numCutSlices < numSlices)
            {
                cutSlices.reset(new std::atomic<int32_t>[numSlices]);
                mergedSlices.reset(new std::atomic<int32_t>[numSlices]);
                for (size_t k = 0; k < numSlices; ++k)
                {
                    cutSlices[k].store(0, std::memory_order_relaxed);
                    mergedSlices[k].store(0, std::memory_order_relaxed);
                }
                numCutSlices = numSlices;
            }
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }
    // The number of the first of the run's slices. Numbers go on from the last run, so that
    // the edge tables and cut marks hold nothing of this one, and start again (with those
    // emptied) before they run out.
    int32_t NumberSlices(size_t numSlices)
    {
        if (nextSlice > INT32_MAX - static_cast<int64_t>(numSlices) - 1)
        {
            for (Cutter& cutter : cutters)
                std::fill(cutter.edges.slices.begin(), cutter.edges.slices.end(), 0);
            for (size_t k = 0; k < numCutSlices; ++k)
            {
                cutSlices[k].store(0, std::memory_order_relaxed);
                mergedSlices[k].store(0, std::memory_order_relaxed);
            }
            nextSlice = 1;
        }
        const int32_t first = nextSlice;
        nextSlice += static_cast<int32_t>(numSlices);
        return first;
    }
    // A free batch, or a new one; null when memory runs out.
    BKIntersectionBatch* TakeBatch()
    {
        const std::lock_guard<std::mutex> lock(freeMutex);
        if (!freeBatches.empty())
        {
            BKIntersectionBatch* batch = freeBatches.back();
            freeBatches.pop_back();
            return batch;
        }
        try
        {
            // Room to give every batch back without allocating.
            freeBatches.reserve(batches.size() + 1);
            return &batches.emplace_back();
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
    void GiveBack(BKIntersectionBatch* batch)
    {
        const std::lock_guard<std::mutex> lock(freeMutex);
        freeBatches.push_back(batch);
    }
    // Keeps the largest slice a batch was reserved for.
    void NoteSlice(int polygons, int points)
    {
        auto raise = [](std::atomic<int>& largest, int value)
        {
            int seen = largest.load(std::memory_order_relaxed);
            while (value > seen && !largest.compare_exchange_weak(seen, value))
            {
            }
        };
        raise(largestPolygons, polygons);
        raise(largestPoints, points);
    }
};

// The merge writes its counts while the other threads cut, reading the members: the
// object has cache lines of its own, and the merge's counts one apart from the rest.
class alignas(64) Extraction
{
public:
    // leaves may be null: every element is asked. They are used only with an intersector
    // that has a cut-plane test; when they come without boxes, every leaf is looked at and
    // the boxes of the leaves and their elements made into madeBoxes (sized for them).
    Extraction(const BKDataFEMElements& elements, const BKSurfaceIntersector& intersector,
               const BKElementLeaves* leaves, BKLeafBoxes* madeBoxes, const BKUbyteArray* flags,
               uint8_t mask, uint8_t value, ExtractionMemory& memory)
        : m_elements(elements), m_intersector(intersector),
          m_pLeaves(leaves && intersector.GetCutPlaneTest(m_plane) && (leaves->boxes || madeBoxes)
                        ? leaves
                        : nullptr),
          m_pMadeBoxes(m_pLeaves && !m_pLeaves->boxes ? madeBoxes : nullptr),
          m_pPoints(intersector.GetNodes() ? intersector.GetNodes()->GetData() : nullptr),
          m_uiNumPoints(static_cast<unsigned>(intersector.GetNumNodes())), m_flags(flags),
          m_mask(mask), m_value(value), m_bValue1(intersector.GetValuesA() != nullptr),
          m_bVectors(intersector.GetVectors() != nullptr),
          m_bValue2(intersector.GetValuesB() != nullptr), m_iMappingA(intersector.GetMappingA()),
          m_registered(memory.registered), m_memory(memory)
    {
    }

    // Whether every leaf's box was made.
    bool BoxesMade() const { return m_bBoxesMade; }

    // All elements in slices, merged into out; false when memory runs out. The slices (of
    // leaves, or of elements) are classified and cut in parallel (the intersector's
    // questions are read-only, and each element's polygons depend on it alone), each into a
    // batch of its own, while the cut slices are merged one after the other in element
    // order, so that the surface is the same whatever the number of threads. The merge runs
    // in two stages on two of the threads (on one alone with a single thread): the first
    // finds each slice's output points, the second appends its polygons; each cuts the next
    // slice while the one it waits for is not ready.
    bool ComputePolygons(IntersectionArrays& out, BKPartIFS& ifs)
    {
        const int n = m_elements.GetNumElements();
        if (n < 1)
            return true;
        // Where the sides depend on the node alone, each node is asked once (the same answers
        // ClassifyElement gives, without asking a shared node for every element); the leaves
        // test the plane at the corners of the elements they look at.
        std::vector<uint8_t> sides;
        if (!m_pLeaves && m_intersector.HasNodeSides() && !NodeSides(sides))
            return false;
        const int64_t units = m_pLeaves ? m_pLeaves->GetNumLeaves() : n;
        const int64_t perSlice = m_pLeaves ? BKElementLeaves::kGroupLeaves : kSliceElements;
        const size_t numSlices = static_cast<size_t>((units + perSlice - 1) / perSlice);
        const int threads = static_cast<int>(std::min<size_t>(numSlices, BKGetParallelThreads()));
        if (!m_memory.Prepare(numSlices, threads) || !StartOutput(out, ifs))
            return false;
        const int32_t firstSlice = m_memory.NumberSlices(numSlices);
        std::vector<BKIntersectionBatch*>& batches = m_memory.sliceBatches;
        std::atomic<int32_t>* cutSlices = m_memory.cutSlices.get();
        std::atomic<int32_t>* mergedSlices = m_memory.mergedSlices.get();
        // The threads take the slices one by one: a plane leaves many of them without a cut,
        // so equal shares would leave some idle. A failure stops the cutting and merging
        // that is left; every slice taken is still marked cut, so no one waits for it.
        std::atomic<bool> failed{false};
        std::atomic<size_t> next{0};
        std::atomic<int> roles{0};
        constexpr int kFindPoints = 0, kAppendPolygons = 1;
        const bool oneStage = threads < 2;
        auto cutNext = [&](Cutter& cutter)
        {
            const size_t slice = next++;
            if (slice >= numSlices)
                return false;
            const int32_t number = firstSlice + static_cast<int32_t>(slice);
            const int64_t first = static_cast<int64_t>(slice) * perSlice;
            if (!failed && !CutSlice(first, std::min(first + perSlice, units), sides, number,
                                     cutter, batches[slice]))
                failed = true;
            cutSlices[slice].store(number, std::memory_order_release);
            return true;
        };
        BKParallelSlices(threads,
                         [&](int thread)
                         {
                             // The thread's list and table on its own, not beside the others'
                             // (whose writes would share their cache lines).
                             Cutter cutter;
                             std::swap(cutter, m_memory.cutters[static_cast<size_t>(thread)]);
                             const int role = roles++;
                             // Each stage waits for a slice until its mark holds the slice's
                             // number, cutting meanwhile.
                             auto stage = [&](std::atomic<int32_t>* marks, auto&& work)
                             {
                                 for (size_t m = 0; m < numSlices;)
                                 {
                                     const int32_t number = firstSlice + static_cast<int32_t>(m);
                                     if (marks[m].load(std::memory_order_acquire) == number)
                                         work(m++, number);
                                     else if (!cutNext(cutter))
                                         std::this_thread::yield();
                                 }
                             };
                             // The second stage, or both in one, gives the batch back.
                             auto append = [&](size_t m)
                             {
                                 BKIntersectionBatch* batch = batches[m];
                                 if (!batch)
                                     return;
                                 if (!failed && !AppendPolygons(*batch, out, *ifs.GetIFS()))
                                     failed = true;
                                 m_memory.GiveBack(batch);
                             };
                             if (role == kFindPoints)
                                 stage(cutSlices,
                                       [&](size_t m, int32_t number)
                                       {
                                           if (batches[m] && !failed &&
                                               !FindOutputPoints(*batches[m], out))
                                               failed = true;
                                           if (oneStage)
                                               append(m);
                                           mergedSlices[m].store(number, std::memory_order_release);
                                       });
                             else if (role == kAppendPolygons && !oneStage)
                                 stage(mergedSlices, [&](size_t m, int32_t) { append(m); });
                             else
                             {
                                 while (cutNext(cutter))
                                 {
                                 }
                             }
                             std::swap(cutter, m_memory.cutters[static_cast<size_t>(thread)]);
                         });
        if (failed)
            return false;
        m_bBoxesMade = m_pMadeBoxes != nullptr;
        m_memory.lastPoints = out.points.GetCount();
        m_memory.lastEntries = ifs.GetIFS()->GetNumPolygonNodes();
        m_memory.lastPolygons = ifs.GetNumPolygons();
        return true;
    }

private:
    // The output arrays and the merge's table, sized as the last surface was with room for
    // the largest slice beyond it: the merge reserves each slice's points and polygons
    // before it knows how many are new or dropped, and without that room the last slices
    // of the same surface again doubled the arrays. The merge makes them grow as it needs;
    // false when memory runs out.
    bool StartOutput(IntersectionArrays& out, BKPartIFS& ifs)
    {
        constexpr int kFewest = 64;
        const int64_t slicePoints = m_memory.largestPoints.load();
        const int64_t slicePolygons = m_memory.largestPolygons.load();
        auto room = [&](int last, int64_t slice)
        { return static_cast<int>(std::clamp<int64_t>(last + slice, kFewest, INT_MAX)); };
        const int points = room(m_memory.lastPoints, slicePoints);
        // A slice has as many polygon corners as cut edges, its points at most.
        const int entries = room(m_memory.lastEntries, slicePoints);
        const int polygons = room(m_memory.lastPolygons, slicePolygons);
        // Values A go with the points, or with the polygons or their corners.
        const int values1 = PerNode() ? points : entries;
        if (!out.EnsureValueArrays(m_bValue1, m_bVectors, m_bValue2) || !out.points.Alloc(points) ||
            (out.value1 && !out.value1->Alloc(values1)) ||
            (out.vectors && !out.vectors->Alloc(points)) ||
            (out.value2 && !out.value2->Alloc(points)) ||
            !ifs.Allocate(polygons, entries, true, 0, false, false, false))
            return false;
        BKBoundingBox box;
        m_intersector.GetBoundingBox(box);
        const float largest = 1e-5f * box.GetMaxExtent();
        m_fTolerance = largest * largest;
        return ClearRegistered(points);
    }

    // Slots by source node for that many registered points: at least twice as many (a power
    // of two), not one per node of the part, whose table would cost more than the cut itself.
    static size_t RegisteredSlots(int64_t points)
    {
        size_t slots = 2;
        while (slots < 2 * static_cast<size_t>(std::max<int64_t>(points, 0)))
            slots <<= 1;
        return slots;
    }

    // An empty table for that many points; false when memory runs out.
    bool ClearRegistered(int points)
    {
        m_iRegistered = 0;
        try
        {
            m_registered.assign(RegisteredSlots(points), Registered());
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }

    // Room for that many points; a table that grows takes the points registered so far
    // along. False when memory runs out.
    bool ReserveRegistered(int64_t points)
    {
        const size_t slots = RegisteredSlots(points);
        if (slots <= m_registered.size())
            return true;
        try
        {
            std::vector<Registered> old(slots);
            old.swap(m_registered);
            m_iRegistered = 0;
            for (const Registered& r : old)
            {
                if (r.node != 0)
                    Register(r.node - 1, r.point);
            }
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }

    // The units first to last (a group of leaves, or elements) into the batch: the elements that
    // pass the filter and have at least two cut edges, in element order, each with its polygons.
    // False when memory runs out.
    bool CutSlice(int64_t first, int64_t last, const std::vector<uint8_t>& sides, int32_t slice,
                  Cutter& cutter, BKIntersectionBatch*& made) const
    {
        std::vector<CutElement>& cut = cutter.found;
        made = nullptr;
        cut.clear();
        try
        {
            if (m_pMadeBoxes)
            {
                const std::vector<int32_t>& starts = *m_pLeaves->starts;
                for (int64_t k = first; k < last; ++k)
                    MakeLeafBoxes(starts[static_cast<size_t>(k)],
                                  starts[static_cast<size_t>(k) + 1], cut,
                                  m_pMadeBoxes->leaves[static_cast<size_t>(k)]);
            }
            else if (m_pLeaves)
                ClassifyGroup(first, last, cut);
            else
            {
                for (int64_t e = first; e < last; ++e)
                    Classify(static_cast<int>(e), sides, cut);
            }
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        if (cut.empty())
            return true;
        int cutEdges = 0;
        for (const CutElement& element : cut)
            cutEdges += element.count;
        const int numCut = static_cast<int>(cut.size());
        made = m_memory.TakeBatch();
        if (!made)
            return false;
        BKIntersectionBatch& batch = *made;
        batch.Clear();
        m_memory.NoteSlice(numCut + cutEdges / 2, cutEdges);
        if (!batch.EnsureValueArrays(m_bValue1, m_bVectors, m_bValue2) ||
            !batch.Reserve(numCut + cutEdges / 2, cutEdges) || !cutter.edges.Reserve(cutEdges))
            return false;
        for (const CutElement& element : cut)
        {
            if (IntersectElementEdges(element.element, element.count, element.mask, slice, batch,
                                      cutter.edges) < 0)
                return false;
        }
        // Here, on the cutting threads, rather than in the merge.
        return batch.OrderByFirstUse();
    }

    // A leaf the plane may cut: its elements first to last, and of the first 32 those whose
    // boxes it may cut (all without a test of the elements' boxes).
    struct CandidateLeaf
    {
        int first;
        int last;
        bool scaled;
        uint32_t elements;
        BKCutPlaneTest::Scaled within;
    };
    static constexpr int kMaskedElements = 32;

    // The leaves first to last of a group, classified. Most of a cut's time is spent waiting
    // for the memory of elements far apart, which no prefetcher foresees: the loads of all
    // the group's leaves that the plane may cut are started at once, pass by pass, first
    // their element starts and boxes, then the connectivity of the elements the plane may
    // cut, then their corners, so that many are under way while the first ones arrive.
    void ClassifyGroup(int64_t first, int64_t last, std::vector<CutElement>& found) const
    {
        constexpr int64_t perGroup = BKElementLeaves::kGroupLeaves;
        const BKBoundingBox& groupBox =
            (*m_pLeaves->groupBoxes)[static_cast<size_t>(first / perGroup)];
        if (!m_plane.MayCut(groupBox))
            return;
        // Most leaves of a group the plane meets lie apart from it: the test in float
        // rejects those before the one in double.
        BKCutPlaneTest::Quick quick;
        const bool quickTest = m_plane.QuickWithin(groupBox, quick);
        const std::vector<int32_t>& starts = *m_pLeaves->starts;
        const std::vector<BKBoundingBox>& boxes = *m_pLeaves->boxes;
        CandidateLeaf leaves[perGroup];
        int count = 0;
        for (int64_t k = first; k < last && count < perGroup; ++k)
        {
            const BKBoundingBox& box = boxes[static_cast<size_t>(k)];
            if ((quickTest && !quick.MayCut(box)) || !m_plane.MayCut(box))
                continue;
            CandidateLeaf& leaf = leaves[count++];
            leaf.first = starts[static_cast<size_t>(k)];
            leaf.last = starts[static_cast<size_t>(k) + 1];
            leaf.scaled =
                m_pLeaves->elementBoxes && m_plane.ScaleTo(box, BKElementBox::kSteps, leaf.within);
            leaf.elements = ~0u;
        }
        const int* elementStarts = m_elements.m_aiElementStart.GetData();
        const int* connectivity = m_elements.m_aiConnectivity.GetData();
        const BKElementBox* elementBoxes =
            m_pLeaves->elementBoxes ? m_pLeaves->elementBoxes->data() : nullptr;
        for (int j = 0; j < count; ++j)
        {
            const CandidateLeaf& leaf = leaves[j];
            __builtin_prefetch(elementStarts + leaf.first);
            __builtin_prefetch(elementStarts + leaf.last - 1);
            if (leaf.scaled)
            {
                __builtin_prefetch(elementBoxes + leaf.first);
                __builtin_prefetch(elementBoxes + leaf.last - 1);
            }
        }
        for (int j = 0; j < count; ++j)
        {
            CandidateLeaf& leaf = leaves[j];
            if (leaf.scaled)
                leaf.elements = MayCutElements(leaf, elementBoxes);
            ForMasked(leaf, [&](int e) { __builtin_prefetch(connectivity + elementStarts[e]); });
        }
        int type = -1, local = 0;
        for (int j = 0; j < count; ++j)
            ForMasked(leaves[j],
                      [&](int e)
                      {
                          if (const int* nodes = SideNodes(e, type, local))
                          {
                              for (int c = 0; c < local; ++c)
                                  __builtin_prefetch(m_pPoints + nodes[c]);
                          }
                      });
        for (int j = 0; j < count; ++j)
            ClassifyLeaf(leaves[j], found);
    }

    // The leaf's elements among the first kMaskedElements whose boxes the plane may cut.
    static uint32_t MayCutElements(const CandidateLeaf& leaf, const BKElementBox* boxes)
    {
        uint32_t elements = 0;
        const int last = std::min(leaf.last, leaf.first + kMaskedElements);
        for (int e = leaf.first; e < last; ++e)
            elements |= static_cast<uint32_t>(leaf.within.MayCut(boxes[e].lo, boxes[e].hi))
                        << (e - leaf.first);
        return elements;
    }

    // Calls f with each element of the leaf its mask keeps (those past the mask's reach too).
    template <class F> static void ForMasked(const CandidateLeaf& leaf, F&& f)
    {
        for (int e = leaf.first; e < leaf.last; ++e)
        {
            const int bit = e - leaf.first;
            if (bit >= kMaskedElements || (leaf.elements >> bit & 1u))
                f(e);
        }
    }

    // The elements of a leaf that its mask keeps, classified as the plane intersector's
    // ClassifyElement does (a corner outside the coordinates leaves the element uncut), the
    // plane's test inline.
    void ClassifyLeaf(const CandidateLeaf& leaf, std::vector<CutElement>& found) const
    {
        int lastType = -1, local = 0;
        ForMasked(leaf,
                  [&](int e)
                  {
                      if (!Passes(e))
                          return;
                      const int* nodes = SideNodes(e, lastType, local);
                      if (!nodes)
                          return;
                      unsigned pattern = 0;
                      for (int c = 0; c < local; ++c)
                          pattern |= static_cast<unsigned>(m_plane.IsInside(m_pPoints[nodes[c]]))
                                     << c;
                      int mask = 0;
                      const int cutEdges = CutEdges(lastType, local, pattern, mask);
                      if (cutEdges > 1)
                          found.push_back({e, mask, cutEdges});
                  });
    }

    // ClassifyLeaf of every element of the leaf, making its box and its elements' boxes:
    // over the side nodes of all its elements that address the coordinates (the others are
    // never cut), the leaf's spanning everything when one of them is not finite.
    void MakeLeafBoxes(int first, int last, std::vector<CutElement>& found,
                       BKBoundingBox& box) const
    {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        constexpr int kMost = BKElementLeaves::kLeafElements;
        // Per element its low and high corner, or nothing (never cut).
        float corners[kMost][6];
        bool usable[kMost] = {};
        float leaf[6] = {kInfinity, kInfinity, kInfinity, -kInfinity, -kInfinity, -kInfinity};
        bool finite = true;
        int lastType = -1, local = 0;
        for (int e = first; e < last; ++e)
        {
            const int* nodes = SideNodes(e, lastType, local);
            if (!nodes)
                continue;
            float x0 = kInfinity, y0 = kInfinity, z0 = kInfinity;
            float x1 = -kInfinity, y1 = -kInfinity, z1 = -kInfinity;
            unsigned pattern = 0;
            for (int c = 0; c < local; ++c)
            {
                const BKVector& p = m_pPoints[nodes[c]];
                pattern |= static_cast<unsigned>(m_plane.IsInside(p)) << c;
                // Infinite or not a number: the sum is not finite either.
                finite = finite && std::isfinite(p.x + p.y + p.z);
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
                z0 = std::min(z0, p.z);
                z1 = std::max(z1, p.z);
            }
            const float element[6] = {x0, y0, z0, x1, y1, z1};
            for (int i = 0; i < 3; ++i)
            {
                leaf[i] = std::min(leaf[i], element[i]);
                leaf[i + 3] = std::max(leaf[i + 3], element[i + 3]);
            }
            // (A leaf longer than kMost, which the leaves never are, leaves its last
            // elements the whole leaf.)
            if (e - first < kMost)
            {
                std::copy(element, element + 6, corners[e - first]);
                usable[e - first] = true;
            }
            int mask = 0;
            const int cutEdges = Passes(e) ? CutEdges(lastType, local, pattern, mask) : 0;
            if (cutEdges > 1)
                found.push_back({e, mask, cutEdges});
        }
        if (!finite)
            box =
                BKBoundingBox(-kInfinity, -kInfinity, -kInfinity, kInfinity, kInfinity, kInfinity);
        else if (leaf[0] <= leaf[3])
            box = BKBoundingBox(leaf[0], leaf[1], leaf[2], leaf[3], leaf[4], leaf[5]);
        else
            box.SetUndefined();
        BKElementBox* elementBoxes = m_pMadeBoxes->elements.data();
        const BKElementBox::Marks marks(box);
        for (int e = first; e < last; ++e)
        {
            const int slot = e - first;
            elementBoxes[e] = finite && slot < kMost && usable[slot]
                                  ? marks.Of(corners[slot], corners[slot] + 3)
                                  : BKElementBox::Whole();
        }
    }

    // The side nodes of element e when it has some and they all address the coordinates,
    // else null; type and local follow the element's type (the elements of a leaf mostly
    // share it).
    const int* SideNodes(int e, int& type, int& local) const
    {
        const int t = m_elements.GetElementType(e);
        if (t != type)
        {
            type = t;
            local = BKSurfaceIntersector::GetNumSideNodes(t);
        }
        if (local <= 0)
            return nullptr;
        const int* nodes = m_elements.m_aiConnectivity.GetData() + m_elements.GetElementStart(e);
        for (int c = 0; c < local; ++c)
        {
            if (static_cast<unsigned>(nodes[c]) >= m_uiNumPoints)
                return nullptr;
        }
        return nodes;
    }

    void Classify(int e, const std::vector<uint8_t>& sides, std::vector<CutElement>& found) const
    {
        if (!Passes(e))
            return;
        int mask = 0;
        const int count = sides.empty() ? m_intersector.ClassifyElement(m_elements, e, &mask)
                                        : ClassifyBySides(sides, e, mask);
        if (count > 1)
            found.push_back({e, mask, count});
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
        return local > 0 ? CutEdges(type, local, pattern, mask) : 0;
    }

    // The cut edges of an element of that type with that many side nodes on the sides of
    // the pattern (and the case mask); corners all on one side cut nothing.
    static int CutEdges(int type, int local, unsigned pattern, int& mask)
    {
        if (pattern == 0 || pattern == (1u << local) - 1)
            return 0;
        return BKSurfaceIntersector::ClassifyCorners(type, pattern, &mask);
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
    int IntersectElementEdges(int e, int count, int caseIndex, int32_t slice,
                              BKIntersectionBatch& batch, EdgeTable& edges) const
    {
        const int type = m_elements.GetElementType(e);
        const BKElementTypeInfo& info = BKElementTypeTable[type];
        const int* nodes = m_elements.GetElementNodes(e);
        const int start = m_elements.GetElementStart(e);
        const int mappingB = m_intersector.GetMappingB();
        const bool cornerValues = m_bValue1 && !PerNode();
        Corner polygon[kMaxCorners];
        int n = 0;
        BKVector directionSum;
        int corners = 0;
        for (int i = 0; i < count && i < kMaxCorners; ++i)
        {
            const int edge = BKGetIntersectionCaseEdge(caseIndex, i);
            if (edge < 0 || edge >= info.m_iNumEdges)
                break;
            if (i > 0 && BKIsIntersectionCasePolygonStart(caseIndex, i))
            {
                if (!FinishPolygon(e, type, polygon, n, directionSum, batch))
                    return -1;
                n = 0;
                directionSum = BKVector();
            }
            const int a = info.m_pEdges[edge].m_iNodeA;
            const int b = info.m_pEdges[edge].m_iNodeB;
            const int nodeA = nodes[a], nodeB = nodes[b];
            const uint64_t key = EdgeTable::Key(nodeA, nodeB);
            const size_t slot = edges.Slot(key, slice);
            const bool known = edges.slices[slot] == slice;
            float value1 = 0.0f;
            // An edge cut before in the slice has its point and direction; values A of the
            // corners are the element's own.
            if (!known || cornerValues)
            {
                BKVector point, vector, direction;
                float value2 = 0.0f, t = 0.0f;
                m_intersector.IntersectEdge(
                    nodeA, nodeB,
                    BKSurfaceIntersector::MappedIndex(m_iMappingA, nodeA, e, start + a),
                    BKSurfaceIntersector::MappedIndex(m_iMappingA, nodeB, e, start + b),
                    BKSurfaceIntersector::MappedIndex(mappingB, nodeA, e, start + a),
                    BKSurfaceIntersector::MappedIndex(mappingB, nodeB, e, start + b), &point,
                    m_bValue1 ? &value1 : nullptr, m_bVectors ? &vector : nullptr,
                    m_bValue2 ? &value2 : nullptr, &direction, &t);
                if (!known && !AddPoint(batch, edges, slot, key, slice, point, direction,
                                        t < 0.5f ? nodeA : nodeB, t < 0.5f ? nodeB : nodeA,
                                        cornerValues ? nullptr : &value1, value2, vector))
                    return -1;
            }
            // The point's direction, the same for every element of the edge.
            directionSum += batch.directions[edges.points[slot]];
            polygon[n++] = {edges.points[slot], value1};
            ++corners;
        }
        if (!FinishPolygon(e, type, polygon, n, directionSum, batch))
            return -1;
        return corners;
    }

    // A new point of the slice for the edge in the slot, with its nearer and farther end
    // node, its values and its direction; false when an append failed.
    static bool AddPoint(BKIntersectionBatch& batch, EdgeTable& edges, size_t slot, uint64_t key,
                         int32_t slice, const BKVector& point, const BKVector& direction,
                         int nearNode, int farNode, const float* value1, float value2,
                         const BKVector& vector)
    {
        const int g = batch.points.GetCount();
        if (!batch.points.SetGrow(g, point) || !batch.sourceNodes.Add(nearNode) ||
            !batch.farNodes.Add(farNode) || !batch.directions.SetGrow(g, direction) ||
            (batch.value1 && value1 && !batch.value1->SetGrow(batch.value1->GetCount(), *value1)) ||
            (batch.value2 && !batch.value2->SetGrow(batch.value2->GetCount(), value2)) ||
            (batch.vectors && !batch.vectors->SetGrow(batch.vectors->GetCount(), vector)))
            return false;
        edges.keys[slot] = key;
        edges.points[slot] = g;
        edges.slices[slot] = slice;
        return true;
    }

    struct Corner
    {
        int point;
        float value1;
    };

    // The polygon of the n corners: pyramid cuts sorted about their centre, turned to face
    // the sum of the directions, appended with its element (and its corners' values A when
    // they belong to the corners).
    bool FinishPolygon(int e, int type, const Corner* corners, int n, const BKVector& directionSum,
                       BKIntersectionBatch& batch) const
    {
        if (n < 2)
            return true;
        int order[kMaxCorners];
        for (int k = 0; k < n; ++k)
            order[k] = corners[k].point;
        const BKVector* points = batch.points.GetData();
        if (IsPyramid(type))
            SortByAngle(points, order, n, directionSum);
        if (m_intersector.OrientPolygons() && n >= 3 &&
            PolygonNormal(points, order, n).Dot(directionSum) < 0.0f)
            std::reverse(order, order + n);
        const bool cornerValues = batch.value1 && !PerNode();
        for (int k = 0; k < n; ++k)
        {
            if (!batch.polygonNodes.Add(order[k]))
                return false;
            if (cornerValues)
            {
                int c = 0;
                while (corners[c].point != order[k])
                    ++c;
                if (!batch.value1->SetGrow(batch.value1->GetCount(), corners[c].value1))
                    return false;
            }
        }
        return batch.polygonSizes.Add(static_cast<uint8_t>(n)) && batch.polygonElements.Add(e);
    }

    // Whether values A go with the points (else with the polygon corners).
    bool PerNode() const
    {
        return m_iMappingA != kElementMapping && m_iMappingA != kElementNodeMapping;
    }

    // The first slot of node h's run in the table of registered points.
    size_t Home(int h) const
    {
        return static_cast<size_t>((uint64_t(uint32_t(h)) * 0x9E3779B97F4A7C15ull) >> 24) &
               (m_registered.size() - 1);
    }

    // The output point registered under node h within the tolerance of p, or -1.
    int FindPoint(const BKVectorArray& points, int h, const BKVector& p) const
    {
        if (h < 0)
            return -1;
        const size_t mask = m_registered.size() - 1;
        for (size_t slot = Home(h); m_registered[slot].node != 0; slot = (slot + 1) & mask)
        {
            const Registered& r = m_registered[slot];
            if (r.node == h + 1 && points[r.point].GetDistanceSq(p) <= m_fTolerance)
                return r.point;
        }
        return -1;
    }

    void Register(int h, int point)
    {
        ++m_iRegistered;
        const size_t mask = m_registered.size() - 1;
        size_t slot = Home(h);
        while (m_registered[slot].node != 0)
            slot = (slot + 1) & mask;
        m_registered[slot] = {h + 1, point};
    }

    // The merge's first stage: the output point of every point of the batch that a polygon
    // uses (batch.merged), appended when it is new; a point that an output point within the
    // tolerance already stands for, registered under the nearer end node of its edge, becomes
    // that point. A point halfway along an edge is nearer to either end by rounding alone, so
    // the other end's points are looked at too, and both elements sharing the edge find it.
    // The batch's points are taken in the order of their first use. False when memory runs
    // out.
    bool FindOutputPoints(BKIntersectionBatch& batch, IntersectionArrays& out)
    {
        const int numUsed = static_cast<int>(batch.firstUse.size());
        try
        {
            batch.newPoints.clear();
            batch.newPoints.reserve(static_cast<size_t>(numUsed));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        // Room for every point of the slice, so that the appends below do not grow.
        if (!out.points.ReserveMore(numUsed) ||
            !ReserveRegistered(int64_t(m_iRegistered) + numUsed))
            return false;
        for (const int g : batch.firstUse)
        {
            if (!Merge(batch, g, out))
                return false;
        }
        return true;
    }

    // The merge's second stage: the values of the batch's new output points, and its
    // polygons over their output points, each without consecutive repeats; a polygon left
    // with fewer than 2 corners, or with 2 of more, is dropped, and per-polygon and
    // per-polygon-node values stay in step. False when memory runs out.
    bool AppendPolygons(const BKIntersectionBatch& batch, IntersectionArrays& out, BKIFS& faces)
    {
        const int numPolygons = batch.polygonSizes.GetCount();
        const int numEntries = batch.polygonNodes.GetCount();
        const std::vector<int>& merged = batch.merged;
        const int numNew = static_cast<int>(batch.newPoints.size());
        if (!faces.ReserveMore(numPolygons, numEntries) ||
            (out.value1 && !out.value1->ReserveMore(PerNode() ? numNew : numEntries)) ||
            (out.vectors && !out.vectors->ReserveMore(numNew)) ||
            (out.value2 && !out.value2->ReserveMore(numNew)))
            return false;
        for (const int g : batch.newPoints)
        {
            if ((out.value1 && PerNode() &&
                 !out.value1->SetGrow(out.value1->GetCount(), (*batch.value1)[g])) ||
                (out.value2 && !out.value2->SetGrow(out.value2->GetCount(), (*batch.value2)[g])) ||
                (out.vectors &&
                 !out.vectors->SetGrow(out.vectors->GetCount(), (*batch.vectors)[g])))
                return false;
        }
        int entry = 0;
        for (int k = 0; k < numPolygons; ++k)
        {
            const int n = batch.polygonSizes[k];
            int nodes[kMaxCorners];
            int from[kMaxCorners];
            int m = 0;
            for (int j = entry; j < entry + n; ++j)
            {
                const int found = merged[static_cast<size_t>(batch.polygonNodes[j])];
                if (m > 0 && nodes[m - 1] == found)
                    continue;
                from[m] = j;
                nodes[m++] = found;
            }
            while (m > 1 && nodes[m - 1] == nodes[0])
                --m;
            // Without consecutive repeats, the corners are not all one point.
            const bool accepted = m >= 2 && !(m == 2 && n > 2);
            if (accepted &&
                !faces.AddPolygon(nodes, static_cast<uint8_t>(m), batch.polygonElements[k]))
                return false;
            if (accepted && out.value1 && m_iMappingA == kElementMapping &&
                !out.value1->SetGrow(out.value1->GetCount(), (*batch.value1)[entry]))
                return false;
            for (int c = 0; accepted && out.value1 && m_iMappingA == kElementNodeMapping && c < m;
                 ++c)
            {
                if (!out.value1->SetGrow(out.value1->GetCount(), (*batch.value1)[from[c]]))
                    return false;
            }
            entry += n;
        }
        return true;
    }

    // The output point of batch point g into batch.merged, made when no output point within
    // the tolerance stands for it yet (its values follow in the second stage); false when
    // memory runs out.
    bool Merge(BKIntersectionBatch& batch, int g, IntersectionArrays& out)
    {
        int& found = batch.merged[static_cast<size_t>(g)];
        const int h = batch.sourceNodes[g];
        const BKVector& p = batch.points[g];
        found = FindPoint(out.points, h, p);
        if (found < 0)
            found = FindPoint(out.points, batch.farNodes[g], p);
        if (found >= 0)
            return true;
        found = out.points.GetCount();
        if (!out.points.SetGrow(found, p))
            return false;
        // Reserved for every point of the batch.
        batch.newPoints.push_back(g);
        if (h >= 0)
            Register(h, found);
        return true;
    }

    const BKDataFEMElements& m_elements;
    const BKSurfaceIntersector& m_intersector;
    BKCutPlaneTest m_plane;
    const BKElementLeaves* m_pLeaves;
    BKLeafBoxes* m_pMadeBoxes;
    const BKVector* m_pPoints;
    unsigned m_uiNumPoints;
    bool m_bBoxesMade = false;
    const BKUbyteArray* m_flags;
    uint8_t m_mask;
    uint8_t m_value;
    bool m_bValue1;
    bool m_bVectors;
    bool m_bValue2;
    int m_iMappingA;
    float m_fTolerance = 0.0f;
    std::vector<Registered>& m_registered;
    ExtractionMemory& m_memory;
    alignas(64) int m_iRegistered = 0;
};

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

namespace
{
// ComputeIntersectionSurface, through the leaves when they are given.
bool ExtractSurface(const BKDataFEMElements* elements, BKIntersectionSurface& out,
                    const BKSurfaceIntersector& intersector, const BKElementLeaves* leaves,
                    BKLeafBoxes* madeBoxes, const BKUbyteArray* flags, uint8_t mask, uint8_t value,
                    ExtractionMemory& memory, bool& boxesMade)
{
    boxesMade = false;
    out.Clear();
    BKBoundingBox box;
    if (!elements || !intersector.GetBoundingBox(box))
        return false;
    auto fail = [&out]
    {
        out.Clear();
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    };
    // The polygons go into the face set as they are merged, each without consecutive
    // repeats of a merged point; a polygon left with fewer than 2 corners, or with 2 of
    // more, is dropped, and per-polygon and per-polygon-node values stay in step.
    out.m_pIFS = NewRefCounted<BKPartIFS>();
    if (!out.m_pIFS)
        return fail();
    IntersectionArrays arrays;
    Extraction extraction(*elements, intersector, leaves, madeBoxes, flags, mask, value, memory);
    const bool computed = extraction.ComputePolygons(arrays, *out.m_pIFS);
    boxesMade = extraction.BoxesMade();
    if (!computed)
        return fail();
    if (out.m_pIFS->GetNumPolygons() == 0)
    {
        out.Clear();
        return false;
    }
    out.m_ucPartType = intersector.GetPartType();
    out.m_vNormal = intersector.GetNormal();
    out.m_vNormal.Normalize();
    out.m_pNodes = NewRefCounted<BKNodes>();
    auto* points = new (std::nothrow) BKVectorArray;
    if (!out.m_pNodes || !points)
    {
        delete points;
        return fail();
    }
    points->Swap(arrays.points);
    out.m_pNodes->SetCoordinates(points);
    const int mappingA = intersector.GetMappingA();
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

// The cache of a part big enough for leaves and kept memory; null for a smaller one.
BKElementLeafCache* BigPartCache(const BKDataFEMPart& part)
{
    return part.GetNumElements() >= kIndexedElements ? part.GetLeafCache() : nullptr;
}

// The box of the node set for the intersector: the cached one, or when that is stale the
// box of the coordinates, found into box unless known is set (a stale box would give the
// merge a tolerance of another extent, and the box of a set never computed is the point at
// the origin).
const BKBoundingBox* CurrentBox(const BKNodes& nodes, bool known, BKBoundingBox& box)
{
    if (!nodes.IsBoundingBoxStale())
        return nodes.GetBoundingBoxNoUpdate();
    if (!known)
        box = nodes.GetCoordinateBox();
    return &box;
}

// ExtractSurface with the memory the cache keeps (null: memory of its own), given back for
// the next extraction.
bool ExtractKeepingMemory(const BKDataFEMElements* elements, BKElementLeafCache* cache,
                          BKIntersectionSurface& out, const BKSurfaceIntersector& intersector,
                          const BKElementLeaves* leaves, BKLeafBoxes* madeBoxes,
                          const BKUbyteArray* flags, uint8_t mask, uint8_t value, bool& boxesMade)
{
    boxesMade = false;
    std::unique_ptr<BKExtractionMemory> kept = cache ? cache->TakeMemory() : nullptr;
    if (!dynamic_cast<ExtractionMemory*>(kept.get()))
        kept.reset(new (std::nothrow) ExtractionMemory);
    if (!kept)
    {
        out.Clear();
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    }
    // A part that keeps its memory registers the merged points by node.
    const bool made = ExtractSurface(elements, out, intersector, leaves, madeBoxes, flags, mask,
                                     value, static_cast<ExtractionMemory&>(*kept), boxesMade);
    if (cache)
        cache->KeepMemory(std::move(kept));
    return made;
}
} // namespace

bool BKDataFEMPart::ComputeIntersectionSurface(BKIntersectionSurface& out,
                                               const BKSurfaceIntersector& intersector,
                                               const BKUbyteArray* flags, uint8_t mask,
                                               uint8_t value) const
{
    bool boxesMade = false;
    return ExtractKeepingMemory(m_pElements, nullptr, out, intersector, nullptr, nullptr, flags,
                                mask, value, boxesMade);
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
    // Without leaves (too few elements, or no memory for them) every element is asked. The
    // part's own nodes, cut again whenever a plane moves, get the leaves' boxes at their
    // first cut (which looks at all the leaves to make them), kept for the next cuts; any
    // other node set (an animation frame's displaced nodes, mostly cut once) gets them
    // only at a cut while the one before it is remembered, and asks every element before.
    BKElementLeaves leaves;
    BKElementLeafCache* cache = BigPartCache(*this);
    bool indexed = cache && cache->GetLeaves(*m_pElements, m_iElementsVersion, nodes, leaves);
    if (indexed && !leaves.boxes && &nodes != m_pNodes && !cache->SeenBefore(nodes))
        indexed = false;
    BKLeafBoxes madeBoxes;
    const bool making = indexed && !leaves.boxes;
    try
    {
        if (making)
        {
            madeBoxes.leaves.resize(static_cast<size_t>(leaves.GetNumLeaves()));
            madeBoxes.elements.resize(static_cast<size_t>(m_pElements->GetNumElements()));
        }
    }
    catch (const std::bad_alloc&)
    {
        indexed = false;
    }
    BKBoundingBox box = indexed && !making ? leaves.nodeBox : BKBoundingBox();
    const BKBoundingBox* nodeBox = CurrentBox(nodes, indexed && !making, box);
    const BKPlaneIntersector intersector(definition, valuesA, mappingA, vectors, valuesB, mappingB,
                                         coordinates, nodeBox);
    uint8_t mask = 0, value = 0;
    definition.GetElementFilter(mask, value);
    bool boxesMade = false;
    const bool made = ExtractKeepingMemory(
        m_pElements, cache, out, intersector, indexed ? &leaves : nullptr,
        indexed && making ? &madeBoxes : nullptr, flags, mask, value, boxesMade);
    if (boxesMade)
        cache->KeepBoxes(*m_pElements, m_iElementsVersion, nodes, leaves, std::move(madeBoxes),
                         *nodeBox);
    return made;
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
    BKBoundingBox box;
    const BKIsoSurfaceIntersector intersector(definition, isoValues, valuesA ? valuesA : isoValues,
                                              mappingA, vectors, valuesB, mappingB, coordinates,
                                              CurrentBox(nodes, false, box));
    uint8_t mask = 0, value = 0;
    definition.GetElementFilter(mask, value);
    bool boxesMade = false;
    return ExtractKeepingMemory(m_pElements, BigPartCache(*this), out, intersector, nullptr,
                                nullptr, flags, mask, value, boxesMade);
}
