#include "BKOIFSGeometry.h"

#include "BKOBoundingBox.h"
#include "BKODisplayNodes.h"
#include "BKOFEMElements.h"
#include "BKOIntersection.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOSelection.h"
#include "BKOTemplateArray.h"
#include "BKOTrace.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
// Alloc that treats a count below 1 as an empty array rather than a failure.
template <class A> bool AllocEmpty(A& array, int n)
{
    if (n < 1)
    {
        array.Free();
        return true;
    }
    return array.Alloc(n);
}

template <class A> bool MakeArray(A*& array)
{
    if (!array)
        array = new (std::nothrow) A;
    return array != nullptr;
}

template <class A> void DeleteArray(A*& array)
{
    delete array;
    array = nullptr;
}

// A copy of source, or null when it cannot be allocated.
template <class A> A* CopyArray(const A& source)
{
    A* copy = new (std::nothrow) A(source);
    if (copy && source.GetCapacity() > 0 && !copy->GetData())
        DeleteArray(copy);
    return copy;
}

// Makes room for n more entries behind the count.
bool Reserve(BKIntArray& array, int n)
{
    const int64_t need = static_cast<int64_t>(array.GetCount()) + n;
    if (need <= array.GetCapacity())
        return true;
    if (need > INT32_MAX)
        return false;
    return array.Resize(static_cast<int>(need), array.GetGrowStep(), false);
}

// The polygon's start and node count, clipped to the connectivity so that a damaged face set
// cannot lead outside its arrays; size 0 when the layout gives the polygon no nodes.
void PolygonExtent(const BKIFS& ifs, int p, int& start, int& size)
{
    start = 0;
    size = 0;
    const int numRefs = ifs.m_connectivity.GetCount();
    const int fixed = ifs.m_iFixedPolygonSize;
    const bool fixedSize = fixed >= 1 && fixed <= 4;
    const BKIntArray* starts = ifs.m_pPolygonStart;
    const BKUbyteArray* sizes = ifs.m_pPolygonSize;
    int64_t first = 0;
    if (starts)
    {
        if (p >= starts->GetCount())
            return;
        first = (*starts)[p];
    }
    else if (fixedSize)
        first = static_cast<int64_t>(p) * fixed;
    else
        return;
    int64_t count = 0;
    if (sizes)
    {
        if (p >= sizes->GetCount())
            return;
        count = (*sizes)[p];
    }
    else if (fixedSize)
        count = fixed;
    else
        count = (p + 1 < starts->GetCount() ? (*starts)[p + 1] : numRefs) - first;
    if (first < 0 || first > numRefs || count <= 0)
        return;
    start = static_cast<int>(first);
    size = static_cast<int>(count < numRefs - first ? count : numRefs - first);
}

// PolygonExtent for every polygon of one face set: when the polygons all have the fixed size
// and follow each other from the start of the connectivity, as the layout checks once, the
// extents are computed instead of read and checked one by one.
class PolygonExtents
{
public:
    explicit PolygonExtents(const BKIFS& ifs) : m_ifs(ifs)
    {
        const int fixed = ifs.m_iFixedPolygonSize;
        const int n = ifs.m_iNumPolygons;
        if (fixed < 1 || fixed > 4 || n < 0 ||
            static_cast<int64_t>(n) * fixed > ifs.m_connectivity.GetCount())
            return;
        const BKIntArray* starts = ifs.m_pPolygonStart;
        const BKUbyteArray* sizes = ifs.m_pPolygonSize;
        if ((starts && starts->GetCount() < n) || (sizes && sizes->GetCount() < n))
            return;
        // Without sizes the last polygon runs to the end of the connectivity.
        if (starts && !sizes && static_cast<int64_t>(n) * fixed != ifs.m_connectivity.GetCount())
            return;
        for (int p = 0; p < n; ++p)
        {
            if ((starts && (*starts)[p] != p * fixed) || (sizes && (*sizes)[p] != fixed))
                return;
        }
        m_iUniform = fixed;
    }
    void operator()(int p, int& start, int& size) const
    {
        if (m_iUniform > 0)
        {
            start = p * m_iUniform;
            size = m_iUniform;
            return;
        }
        PolygonExtent(m_ifs, p, start, size);
    }

private:
    const BKIFS& m_ifs;
    int m_iUniform = 0;
};

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

// Face sets with at least this many node references get their node types on several
// threads.
constexpr int kParallelNodeTypeReferences = 1 << 16;

// Face sets with at least this many node references get their box on several threads.
constexpr int kParallelBoxReferences = 1 << 16;

// Face sets with at least this many polygons get their normals on several threads.
constexpr int kParallelNormalPolygons = 1 << 14;

// Face sets with at least this many visible node references get their edges typed on
// several threads.
constexpr int64_t kParallelEdgeRefs = 1 << 16;

// The edge uses of a face set are placed and matched in rounds of about this many bytes
// (at most kMaxEdgeRounds rounds): held all at once they took 12 bytes per polygon corner,
// the largest part of a big face set's memory while it was prepared.
constexpr int64_t kEdgeRoundBytes = int64_t(8) << 20;
constexpr int kMaxEdgeRounds = 8;

// The lowest and highest node of each run of polygons, so that a slice owning a range of
// nodes visits only the runs that may touch it: with a coherent node numbering nearly none
// of the others, with a scattered one all of them, as without the runs.
class NodeRuns
{
public:
    static constexpr int kRunPolygons = 2048;

    // nodesOf(p, start, size) gives polygon p's nodes; lineOf(p, size) whether it is a line
    // that the first slice has to visit.
    template <class NodesOf, class LineOf>
    bool Compute(const int* connectivity, int numPolygons, NodesOf nodesOf, LineOf lineOf)
    {
        m_iNumPolygons = numPolygons;
        const int numRuns = (numPolygons + kRunPolygons - 1) / kRunPolygons;
        m_runs.reset(new (std::nothrow) Run[static_cast<size_t>(numRuns)]);
        if (!m_runs)
            return false;
        m_iNumRuns = numRuns;
        Run* runs = m_runs.get();
        BKParallelFor(numRuns, 16,
                      [&](int64_t first, int64_t last)
                      {
                          for (int64_t r = first; r < last; ++r)
                          {
                              Run run{INT_MAX, INT_MIN, false};
                              const int end = static_cast<int>(
                                  std::min<int64_t>(numPolygons, (r + 1) * kRunPolygons));
                              for (int p = static_cast<int>(r * kRunPolygons); p < end; ++p)
                              {
                                  int start = 0;
                                  int size = 0;
                                  nodesOf(p, start, size);
                                  run.hasLines = run.hasLines || lineOf(p, size);
                                  for (int k = 0; k < size; ++k)
                                  {
                                      run.lowest = std::min(run.lowest, connectivity[start + k]);
                                      run.highest = std::max(run.highest, connectivity[start + k]);
                                  }
                              }
                              runs[r] = run;
                          }
                      });
        return true;
    }

    // Calls visit(first, last) for the polygon ranges of the runs whose nodes may fall in
    // lo..hi-1, or whose nodes wrap (below 0 or from wrapAt on), in order or backwards; with
    // withLines also for the runs holding lines.
    template <class Visit>
    void ForEach(bool backwards, int lo, int hi, int wrapAt, bool withLines, Visit visit) const
    {
        for (int i = 0; i < m_iNumRuns; ++i)
        {
            const int r = backwards ? m_iNumRuns - 1 - i : i;
            const Run& run = m_runs[r];
            const bool wraps = run.lowest < 0 || run.highest >= wrapAt;
            if (wraps || (run.highest >= lo && run.lowest < hi) || (withLines && run.hasLines))
                visit(r * kRunPolygons, std::min(m_iNumPolygons, (r + 1) * kRunPolygons));
        }
    }

private:
    struct Run
    {
        int lowest;
        int highest;
        bool hasLines;
    };
    std::unique_ptr<Run[]> m_runs;
    int m_iNumRuns = 0;
    int m_iNumPolygons = 0;
};

// Whether every node index of the list lies in 0..numNodes-1.
bool NodesInRange(const int* nodes, int count, int numNodes)
{
    for (int k = 0; k < count; ++k)
    {
        if (nodes[k] < 0 || nodes[k] >= numNodes)
            return false;
    }
    return true;
}

BKVector Normalized(const BKVector& v)
{
    const double length =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                  static_cast<double>(v.z) * v.z);
    if (!(length > 0.0))
        return v;
    return BKVector(static_cast<float>(v.x / length), static_cast<float>(v.y / length),
                    static_cast<float>(v.z / length));
}
} // namespace

BKIFS::BKIFS()
    : m_iNumPolygons(0), m_iFixedPolygonSize(0), m_pPolygonStart(nullptr), m_pPolygonSize(nullptr),
      m_pSizeGroupStart(nullptr), m_pSizeGroupCount(nullptr), m_pElementIndex(nullptr),
      m_pElementFace(nullptr), m_pElementState(nullptr)
{
    SetClassName("BKIFS");
}

BKIFS::~BKIFS()
{
    DeleteArray(m_pPolygonStart);
    DeleteArray(m_pPolygonSize);
    DeleteArray(m_pSizeGroupStart);
    DeleteArray(m_pSizeGroupCount);
    DeleteArray(m_pElementIndex);
    DeleteArray(m_pElementFace);
    DeleteArray(m_pElementState);
}

bool BKIFS::Allocate(int n, int m, bool withElementIndices, int e, bool withElementFaces,
                     bool fixedLayout, bool setPolygonCount)
{
    auto fail = [] { return BKReportAllocError("BKIFS::Allocate()", __FILE__, __LINE__); };
    m_iNumPolygons = setPolygonCount ? n : 0;
    if (fixedLayout)
        DeleteArray(m_pPolygonStart);
    else if (!MakeArray(m_pPolygonStart))
        return fail();
    if (!withElementIndices)
        DeleteArray(m_pElementIndex);
    else if (!MakeArray(m_pElementIndex))
        return fail();
    if (!AllocEmpty(m_connectivity, m))
        return fail();
    if (m_pPolygonStart && !AllocEmpty(*m_pPolygonStart, n))
        return fail();
    if (fixedLayout)
        DeleteArray(m_pPolygonSize);
    else if (!MakeArray(m_pPolygonSize) || !AllocEmpty(*m_pPolygonSize, n))
        return fail();
    if (withElementIndices)
    {
        if (!AllocEmpty(*m_pElementIndex, n))
            return fail();
        if (withElementFaces)
        {
            DeleteArray(m_pElementFace);
            if (!MakeArray(m_pElementFace) || !AllocEmpty(*m_pElementFace, n))
                return fail();
        }
    }
    if (e >= 1)
    {
        DeleteArray(m_pElementState);
        if (!MakeArray(m_pElementState) || !m_pElementState->Alloc(e, -1, true))
            return fail();
        m_pElementState->SetAll(0);
    }
    return true;
}

bool BKIFS::AddPolygon(const int* nodes, uint8_t count, int elementIndex)
{
    const int start = m_connectivity.GetCount();
    if ((m_pPolygonStart && !m_pPolygonStart->Add(start)) ||
        (m_pPolygonSize && !m_pPolygonSize->Add(count)) ||
        (m_pElementIndex && !m_pElementIndex->Add(elementIndex < 0 ? -1 : elementIndex)))
        return false;
    // Within the room a caller reserved (ReserveMore), the corners go in place: the general
    // Set cost most of a cut surface's merge.
    if (static_cast<int64_t>(start) + count <= m_connectivity.GetCapacity())
    {
        std::copy_n(nodes, count, m_connectivity.GetData() + start);
        m_connectivity.SetCount(start + count);
    }
    else if (!m_connectivity.Set(nodes, count, start))
        return false;
    ++m_iNumPolygons;
    return true;
}

bool BKIFS::AddPolygonIndexed(const int* elementNodes, const int* local, uint8_t count,
                              int elementIndex, uint8_t elementFace)
{
    const int start = m_connectivity.GetCount();
    if ((m_pPolygonStart && !m_pPolygonStart->Add(start)) ||
        (m_pPolygonSize && !m_pPolygonSize->Add(count)) ||
        (m_pElementIndex && !m_pElementIndex->Add(elementIndex < 0 ? -1 : elementIndex)) ||
        (m_pElementFace && !m_pElementFace->Add(elementFace)) || !Reserve(m_connectivity, count))
        return false;
    int* out = m_connectivity.GetData() + start;
    for (int k = 0; k < count; ++k)
        out[k] = elementNodes[local[k]];
    m_connectivity.SetCount(start + count);
    ++m_iNumPolygons;
    return true;
}

bool BKIFS::SetPlacedCounts(int n, int m)
{
    auto fits = [](const auto* array, int count)
    { return !array || array->GetCapacity() >= count; };
    if (n < 0 || m < 0 || m_connectivity.GetCapacity() < m || !fits(m_pPolygonStart, n) ||
        !fits(m_pPolygonSize, n) || !fits(m_pElementIndex, n) || !fits(m_pElementFace, n))
        return false;
    m_connectivity.SetCount(m);
    for (BKIntArray* array : {m_pPolygonStart, m_pElementIndex})
        if (array)
            array->SetCount(n);
    for (BKUbyteArray* array : {m_pPolygonSize, m_pElementFace})
        if (array)
            array->SetCount(n);
    m_iNumPolygons = n;
    return true;
}

bool BKIFS::AddPolygonNoRepeats(bool removeRepeats, bool allowTwoNodes, const int* nodes, int n,
                                int elementIndex)
{
    if (n < 2 || !Reserve(m_connectivity, n))
        return false;
    const int start = m_connectivity.GetCount();
    const int kept =
        BKRemoveRepeatedIndices(nodes, n, removeRepeats, m_connectivity.GetData() + start);
    // A node count must fit the size byte.
    if (kept < 2 || (kept == 2 && n > 2 && !allowTwoNodes) || kept > 255)
        return false;
    if ((m_pPolygonStart && !m_pPolygonStart->Add(start)) ||
        (m_pPolygonSize && !m_pPolygonSize->Add(static_cast<uint8_t>(kept))) ||
        (m_pElementIndex && !m_pElementIndex->Add(elementIndex < 0 ? -1 : elementIndex)))
        return false;
    m_connectivity.SetCount(start + kept);
    ++m_iNumPolygons;
    return true;
}

bool BKIFS::ReserveMore(int n, int m)
{
    for (BKArray* array :
         {static_cast<BKArray*>(m_pPolygonStart), static_cast<BKArray*>(m_pPolygonSize),
          static_cast<BKArray*>(m_pElementIndex), static_cast<BKArray*>(m_pElementFace)})
    {
        if (array && !array->ReserveMore(n))
            return false;
    }
    return m_connectivity.ReserveMore(m);
}

bool BKIFS::ReallocGrow(int n)
{
    auto fail = [] { return BKReportAllocError("BKIFS::ReallocGrow()", __FILE__, __LINE__); };
    if (n == m_iNumPolygons)
        return true;
    if (n < 0)
        return false;
    if (m_pPolygonStart || m_pPolygonSize)
    {
        if (!MakeArray(m_pPolygonStart) || !MakeArray(m_pPolygonSize) || !m_pPolygonSize->Resize(n))
            return fail();
    }
    else
    {
        // Fixed layout becomes variable: the polygons already held get their fixed starts.
        if (!MakeArray(m_pPolygonStart) || !MakeArray(m_pPolygonSize) ||
            !m_pPolygonSize->Alloc(n, -1, true))
            return fail();
        const int size =
            m_iFixedPolygonSize >= 1 && m_iFixedPolygonSize <= 4 ? m_iFixedPolygonSize : 0;
        const int held = m_iNumPolygons < n ? m_iNumPolygons : n;
        if (held > 0)
        {
            if (!m_pPolygonStart->Alloc(n))
                return fail();
            for (int i = 0; i < held; ++i)
            {
                (*m_pPolygonStart)[i] = i * size;
                (*m_pPolygonSize)[i] = static_cast<uint8_t>(size);
            }
            m_pPolygonStart->SetCount(held);
        }
    }
    if (m_pPolygonStart && !m_pPolygonStart->Resize(n))
        return fail();
    if (m_pElementIndex && !m_pElementIndex->Resize(n))
        return fail();
    if (m_pElementFace && !m_pElementFace->Resize(n))
        return fail();
    return true;
}

bool BKIFS::Append(const BKIFS& other, int nodeOffset)
{
    const int otherPolygons = other.m_iNumPolygons;
    const int otherNodes = other.m_connectivity.GetCount();
    if (otherPolygons <= 0 || otherNodes <= 0)
        return true;
    const int64_t total = static_cast<int64_t>(m_iNumPolygons) + otherPolygons;
    const int64_t totalNodes = static_cast<int64_t>(m_connectivity.GetCount()) + otherNodes;
    if (total > INT32_MAX || totalNodes > INT32_MAX)
        return false;
    if (!ReallocGrow(static_cast<int>(total)))
        return false;
    m_pPolygonSize->SetCount(m_iNumPolygons);
    m_pPolygonStart->SetCount(m_iNumPolygons);
    if (m_pElementIndex)
        m_pElementIndex->SetCount(m_iNumPolygons);
    if (m_pElementFace)
        m_pElementFace->SetCount(m_iNumPolygons);
    const int base = m_connectivity.GetCount();
    int position = base;
    for (int j = 0; j < otherPolygons; ++j)
    {
        const int size = other.GetPolygonSize(j);
        m_pPolygonStart->Add(position);
        m_pPolygonSize->Add(static_cast<uint8_t>(size));
        if (m_pElementIndex)
            m_pElementIndex->Add(other.GetElementIndex(j));
        if (m_pElementFace)
            m_pElementFace->Add(other.GetElementFace(j));
        position += size;
    }
    if (!m_connectivity.Resize(static_cast<int>(totalNodes)))
        return BKReportAllocError("BKIFS::Append()", __FILE__, __LINE__);
    const int* source = other.m_connectivity.GetData();
    int* target = m_connectivity.GetData() + base;
    for (int k = 0; k < otherNodes; ++k)
        target[k] = source[k] + nodeOffset;
    m_connectivity.SetCount(static_cast<int>(totalNodes));
    m_iNumPolygons = static_cast<int>(total);
    ComputeFixedPolygonSize();
    return true;
}

void BKIFS::SetConnectivity(const BKIntArray& connectivity)
{
    if (&connectivity != &m_connectivity)
        m_connectivity = connectivity;
}

void BKIFS::SetPolygonStartArray(BKIntArray* starts)
{
    if (starts != m_pPolygonStart)
        delete m_pPolygonStart;
    m_pPolygonStart = starts;
    m_iNumPolygons = starts ? starts->GetCount() : 0;
}

bool BKIFS::Copy(const BKIFS& other)
{
    if (&other == this)
        return true;
    DeleteArray(m_pPolygonStart);
    DeleteArray(m_pElementIndex);
    DeleteArray(m_pElementFace);
    DeleteArray(m_pPolygonSize);
    DeleteArray(m_pSizeGroupStart);
    DeleteArray(m_pSizeGroupCount);
    DeleteArray(m_pElementState);
    m_iNumPolygons = 0;
    m_iFixedPolygonSize = 0;
    m_connectivity = other.m_connectivity;
    bool ok = other.m_connectivity.GetCapacity() < 1 || m_connectivity.GetData();
    auto copy = [&ok](auto*& target, const auto* source)
    {
        if (ok && source)
            ok = (target = CopyArray(*source)) != nullptr;
    };
    if (other.m_pPolygonStart)
    {
        copy(m_pPolygonStart, other.m_pPolygonStart);
        copy(m_pPolygonSize, other.m_pPolygonSize);
    }
    copy(m_pSizeGroupStart, other.m_pSizeGroupStart);
    copy(m_pSizeGroupCount, other.m_pSizeGroupCount);
    if (other.m_pElementIndex)
    {
        copy(m_pElementIndex, other.m_pElementIndex);
        copy(m_pElementFace, other.m_pElementFace);
    }
    copy(m_pElementState, other.m_pElementState);
    if (!ok)
    {
        Clear();
        return BKReportAllocError("BKIFS::Copy()", __FILE__, __LINE__);
    }
    m_iFixedPolygonSize = other.m_iFixedPolygonSize;
    m_iNumPolygons = other.m_iNumPolygons;
    return true;
}

void BKIFS::Clear()
{
    m_connectivity.Free();
    DeleteArray(m_pPolygonStart);
    DeleteArray(m_pElementIndex);
    DeleteArray(m_pPolygonSize);
    DeleteArray(m_pElementFace);
    DeleteArray(m_pElementState);
    m_iNumPolygons = 0;
}

int BKIFS::FindPolygon(int p) const
{
    if (p < 0 || p >= m_connectivity.GetCount() || m_iNumPolygons <= 0)
        return -1;
    const int last = m_iNumPolygons - 1;
    if (m_iFixedPolygonSize != 0 && m_iFixedPolygonSize != 255)
    {
        const int size = m_pPolygonSize ? (*m_pPolygonSize)[0] : m_iFixedPolygonSize;
        if (size <= 0)
            return -1;
        const int polygon = p / size;
        return polygon <= last ? polygon : -1;
    }
    if (!m_pPolygonStart)
        return -1;
    const int* starts = m_pPolygonStart->GetData();
    if (p < starts[0])
        return -1;
    // Largest index whose start is not above p; ties (empty polygons) give the last.
    int lo = 0;
    int hi = last;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo + 1) / 2;
        if (starts[mid] <= p)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo == last && m_pPolygonSize && p >= starts[last] + (*m_pPolygonSize)[last])
        return -1;
    return lo;
}

bool BKIFS::ComputeBoundingBox(const BKNodes& nodes, BKBoundingBox& box) const
{
    box.SetUndefined();
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int numNodes = coordinates ? coordinates->GetCount() : 0;
    const int n = m_connectivity.GetCount();
    const int* indices = m_connectivity.GetData();
    const BKVector* points = coordinates ? coordinates->GetData() : nullptr;
    // The box of each slice of the connectivity, then of the slices: minimum and maximum
    // do not depend on the grouping, so any number of slices gives the same box.
    constexpr int kMaxSlices = 16;
    const int slices =
        n >= kParallelBoxReferences ? std::min(BKGetParallelThreads(), kMaxSlices) : 1;
    BKVector lows[kMaxSlices];
    BKVector highs[kMaxSlices];
    const BKVector initialLow = box.m_vMin;
    const BKVector initialHigh = box.m_vMax;
    auto slice = [&](int s)
    {
        // Kept in locals, which the coordinates read cannot alias.
        BKVector low = initialLow;
        BKVector high = initialHigh;
        const int end = static_cast<int>(static_cast<int64_t>(n) * (s + 1) / slices);
        for (int k = static_cast<int>(static_cast<int64_t>(n) * s / slices); k < end; ++k)
        {
            // Indices outside the node set (a damaged face set) are left out.
            const int i = indices[k];
            if (i < 0 || i >= numNodes)
                continue;
            // std::min and std::max keep the box when a coordinate does not compare (NaN),
            // as the comparisons they stand for do, without a branch.
            const BKVector& v = points[i];
            low.x = std::min(low.x, v.x);
            high.x = std::max(high.x, v.x);
            low.y = std::min(low.y, v.y);
            high.y = std::max(high.y, v.y);
            low.z = std::min(low.z, v.z);
            high.z = std::max(high.z, v.z);
        }
        lows[s] = low;
        highs[s] = high;
    };
    BKParallelSlices(slices, slice);
    BKVector low = initialLow;
    BKVector high = initialHigh;
    for (int s = 0; s < slices; ++s)
    {
        low.x = std::min(low.x, lows[s].x);
        high.x = std::max(high.x, highs[s].x);
        low.y = std::min(low.y, lows[s].y);
        high.y = std::max(high.y, highs[s].y);
        low.z = std::min(low.z, lows[s].z);
        high.z = std::max(high.z, highs[s].z);
    }
    box.m_vMin = low;
    box.m_vMax = high;
    box.m_iKind = 0;
    return true;
}

bool BKIFS::ComputeNormals(BKDisplayNodes* displayNodes, bool averagePerFace,
                           const BKDataFEMElements* elements, float thresholdAngle) const
{
    if (!displayNodes)
        return false;
    if (BKIsUndefinedFloat(thresholdAngle))
        thresholdAngle = 1.0471976f;
    const double cosLimit = thresholdAngle < 3.14159265358979 ? std::cos(thresholdAngle) : -1.0;
    BKNodes* nodes = displayNodes->GetNodes();
    if (!nodes)
    {
        displayNodes->DeleteNormals();
        return false;
    }
    const int numNodes = nodes->GetNumNodes();
    if (numNodes == 0)
    {
        displayNodes->DeleteNormals();
        return true;
    }
    if (!displayNodes->CreateNodeNormals(numNodes) ||
        !displayNodes->CreatePolygonNormals(m_iNumPolygons))
        return false;
    // Cleared slice by slice below.
    BKVectorArray accumulators;
    if (!accumulators.Alloc(numNodes, -1, true))
        return BKReportAllocError("BKIFS::ComputeNormals()", __FILE__, __LINE__);
    BKVector* acc = accumulators.GetData();
    const BKVector* points = nodes->GetCoordinates()->GetData();
    BKNormals* polygonNormals = displayNodes->GetPolygonNormals();
    BKNormals* nodeNormals = displayNodes->GetNodeNormals();
    const PolygonExtents extent(*this);
    const int* connectivity = m_connectivity.GetData();
    // The nodes are split into slices, one per thread; each slice sums the polygons at its
    // nodes in polygon order, as one pass over all nodes would. A polygon's normal is
    // written by the slice of its first node (the first slice when that node is not one).
    const int slices = m_iNumPolygons >= kParallelNormalPolygons ? BKGetParallelThreads() : 1;
    auto slice = [&](int s)
    {
        const int lo = static_cast<int>(static_cast<int64_t>(numNodes) * s / slices);
        const int hi = static_cast<int>(static_cast<int64_t>(numNodes) * (s + 1) / slices);
        std::fill(acc + lo, acc + hi, BKVector(0.0f, 0.0f, 0.0f));
        auto mine = [lo, hi](int node) { return node >= lo && node < hi; };
        for (int p = 0; p < m_iNumPolygons; ++p)
        {
            int start = 0;
            int size = 0;
            extent(p, start, size);
            const int* polygon = connectivity + start;
            bool touches = false;
            for (int k = 0; k < size && !touches; ++k)
                touches = mine(polygon[k]);
            const bool owns =
                size > 0 && polygon[0] >= 0 && polygon[0] < numNodes ? mine(polygon[0]) : s == 0;
            if (!touches && !owns)
                continue;
            const bool inRange = NodesInRange(polygon, size, numNodes);
            BKVector n(0.0f, 0.0f, 1.0f);
            if (inRange)
                BKComputePolygonNormal(polygon, size, points, n);
            if (owns)
                polygonNormals->Set(p, n);
            if (!inRange)
                continue;
            for (int k = 0; k < size; ++k)
            {
                if (!mine(polygon[k]))
                    continue;
                BKVector& a = acc[polygon[k]];
                if (a.x == 0.0f && a.y == 0.0f && a.z == 0.0f)
                {
                    a = n;
                    continue;
                }
                if (BKIsUndefinedFloat(a.x))
                    continue;
                const double dot = static_cast<double>(a.x) * n.x + static_cast<double>(a.y) * n.y +
                                   static_cast<double>(a.z) * n.z;
                const double root =
                    std::sqrt((static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y +
                               static_cast<double>(a.z) * a.z) *
                              (static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                               static_cast<double>(n.z) * n.z));
                const double cosine = root > 1e-30 ? dot / root : 1.0;
                if (cosine < cosLimit)
                    a.x = FLT_MAX;
                else
                    a += n;
            }
        }
        for (int i = lo; i < hi; ++i)
        {
            if (BKIsUndefinedFloat(acc[i].x))
                nodeNormals->SetUndefined(i);
            else
                nodeNormals->Set(i, Normalized(acc[i]));
        }
    };
    BKParallelSlices(slices, slice);
    const int numFaces = averagePerFace && elements ? elements->GetNumFaces(-1) : 0;
    if (numFaces > 0 && m_pElementIndex && m_pElementFace &&
        m_pElementIndex->GetCount() >= m_iNumPolygons &&
        m_pElementFace->GetCount() >= m_iNumPolygons)
    {
        const int numElements = elements->GetNumElements();
        BKVectorArray faceNormals;
        if (!faceNormals.Alloc(numFaces, -1, true))
            return BKReportAllocError("BKIFS::ComputeNormals()", __FILE__, __LINE__);
        faceNormals.SetAll(BKVector(0.0f, 0.0f, 0.0f));
        auto faceSlot = [&](int p)
        {
            const int element = (*m_pElementIndex)[p];
            const int face = (*m_pElementFace)[p];
            if (element < 0 || element >= numElements || face == 255)
                return -1;
            const int s = elements->GetElementFaceStart(element);
            return s >= 0 && s + face < numFaces ? s + face : -1;
        };
        for (int p = 0; p < m_iNumPolygons; ++p)
        {
            const int slot = faceSlot(p);
            if (slot >= 0)
                faceNormals[slot] += polygonNormals->Get(p);
        }
        for (int f = 0; f < numFaces; ++f)
            faceNormals[f] = Normalized(faceNormals[f]);
        for (int p = 0; p < m_iNumPolygons; ++p)
        {
            const int slot = faceSlot(p);
            if (slot >= 0)
                polygonNormals->Set(p, faceNormals[slot]);
        }
    }
    return true;
}

bool BKIFS::ComputePolygonSizes()
{
    if (!m_pPolygonStart)
        return false;
    DeleteArray(m_pPolygonSize);
    const int n = m_iNumPolygons;
    if (!MakeArray(m_pPolygonSize) || (n > 0 && !m_pPolygonSize->Alloc(n, -1, true)))
    {
        DeleteArray(m_pPolygonSize);
        return false;
    }
    const int* starts = m_pPolygonStart->GetData();
    uint8_t* sizes = m_pPolygonSize->GetData();
    for (int i = 0; i + 1 < n; ++i)
        sizes[i] = static_cast<uint8_t>(starts[i + 1] - starts[i]);
    if (n > 0)
        sizes[n - 1] = static_cast<uint8_t>(m_connectivity.GetCount() - starts[n - 1]);
    return true;
}

bool BKIFS::ComputeFixedPolygonSize()
{
    m_iFixedPolygonSize = 255;
    if (m_iNumPolygons <= 0)
        return true;
    if (!m_pPolygonStart)
        return false;
    const int* starts = m_pPolygonStart->GetData();
    const int last = m_iNumPolygons - 1;
    const int size = m_connectivity.GetCount() - starts[last];
    for (int i = 0; i < last; ++i)
    {
        if (starts[i + 1] - starts[i] != size)
            return true;
    }
    if (size >= 1 && size <= 4)
        m_iFixedPolygonSize = size;
    return true;
}

bool BKIFS::EnsureFixedPolygonSize()
{
    if (m_iFixedPolygonSize == 0)
        ComputeFixedPolygonSize();
    return true;
}

bool BKIFS::ReorderPolygons(const BKIntArray& order)
{
    const int n = m_iNumPolygons;
    if (order.GetCount() != n)
        return false;
    int64_t total = 0;
    for (int k = 0; k < n; ++k)
    {
        const int i = order[k];
        if (i < 0 || i >= n)
            return false;
        // Polygons reaching outside the connectivity (a damaged face set) are refused.
        const int64_t start = GetPolygonStart(i);
        const int size = GetPolygonSize(i);
        if (start < 0 || start + size > m_connectivity.GetCount())
            return false;
        total += size;
    }
    if (total > INT32_MAX)
        return false;
    BKIntArray connectivity;
    BKIntArray* starts = new (std::nothrow) BKIntArray;
    BKIntArray* elements = m_pElementIndex ? new (std::nothrow) BKIntArray : nullptr;
    BKUbyteArray* faces = m_pElementFace ? new (std::nothrow) BKUbyteArray : nullptr;
    if (!starts || (m_pElementIndex && !elements) || (m_pElementFace && !faces) ||
        !AllocEmpty(connectivity, static_cast<int>(total)) || !AllocEmpty(*starts, n) ||
        (elements && !AllocEmpty(*elements, n)) || (faces && !AllocEmpty(*faces, n)))
    {
        delete starts;
        delete elements;
        delete faces;
        return false;
    }
    int* out = connectivity.GetData();
    int position = 0;
    for (int k = 0; k < n; ++k)
    {
        const int i = order[k];
        const int size = GetPolygonSize(i);
        const int* nodes = GetPolygonNodes(i);
        (*starts)[k] = position;
        for (int j = 0; j < size; ++j)
            out[position + j] = nodes[j];
        position += size;
        if (elements)
            (*elements)[k] = (*m_pElementIndex)[i];
        if (faces)
            (*faces)[k] = (*m_pElementFace)[i];
    }
    connectivity.SetCount(position);
    starts->SetCount(n);
    m_connectivity.Attach(connectivity.Detach(), position);
    delete m_pPolygonStart;
    m_pPolygonStart = starts;
    if (elements)
    {
        elements->SetCount(n);
        delete m_pElementIndex;
        m_pElementIndex = elements;
    }
    if (faces)
    {
        faces->SetCount(n);
        delete m_pElementFace;
        m_pElementFace = faces;
    }
    return ComputePolygonSizes();
}

void BKIFS::FreeSizeGroups()
{
    if (m_pSizeGroupStart)
        m_pSizeGroupStart->Free();
    if (m_pSizeGroupCount)
        m_pSizeGroupCount->Free();
}

bool BKIFS::FindSizeRun(int sizeClass, int& start, int& count) const
{
    start = -1;
    count = 0;
    if (!m_pPolygonSize)
        return true;
    const uint8_t* sizes = m_pPolygonSize->GetData();
    for (int i = 0; i < m_iNumPolygons; ++i)
    {
        const int size = sizes[i];
        if (sizeClass == 255 ? size <= 4 : size != sizeClass)
            continue;
        if (count == 0)
        {
            start = i;
            count = 1;
        }
        else if (i == start + count)
            ++count;
        else
        {
            start = -1;
            count = 0;
            return false;
        }
    }
    return true;
}

bool BKIFS::SortPolygonsBySize(bool reorderAllowed)
{
    if (!MakeArray(m_pSizeGroupStart) || !MakeArray(m_pSizeGroupCount))
        return false;
    FreeSizeGroups();
    if (m_iFixedPolygonSize != 0 && m_iFixedPolygonSize != 255)
        return true;
    if (m_iNumPolygons <= 0)
        return false;
    static const int kClasses[5] = {1, 2, 3, 4, 255};
    bool contiguous = true;
    for (int c : kClasses)
    {
        int start = -1;
        int count = 0;
        if (FindSizeRun(c, start, count))
        {
            if (!m_pSizeGroupCount->Add(count) || !m_pSizeGroupStart->Add(start))
                return false;
        }
        else
            contiguous = false;
    }
    if (contiguous)
        return true;
    FreeSizeGroups();
    if (!reorderAllowed)
        return false;
    const int n = m_iNumPolygons;
    BKOArray<BKIntArray> lists;
    if (!lists.SetSize(5))
        return false;
    for (int c = 0; c < 5; ++c)
    {
        if (!lists[c].Alloc(n))
            return BKReportAllocError("BKIFS::SortPolygonsBySize()", __FILE__, __LINE__);
    }
    for (int i = 0; i < n; ++i)
    {
        const int size = GetPolygonSize(i);
        if (size >= 1)
            lists[size >= 5 ? 4 : size - 1].Add(i);
    }
    BKIntArray order;
    if (!order.Alloc(n))
        return BKReportAllocError("BKIFS::SortPolygonsBySize()", __FILE__, __LINE__);
    for (int c = 0; c < 5; ++c)
    {
        const int count = lists[c].GetCount();
        if (!m_pSizeGroupCount->Add(count) ||
            !m_pSizeGroupStart->Add(count > 0 ? order.GetCount() : -1))
            return false;
        order.AppendNoCheck(lists[c]);
    }
    return ReorderPolygons(order);
}

namespace
{
int g_iPartIFSSerial = 0;
}

BKPartIFS::BKPartIFS()
    : m_pIFS(new (std::nothrow) BKIFS), m_bTypesOutOfDate(true), m_pNodeTypes(nullptr),
      m_pEdgeTypes(nullptr), m_iSerial(g_iPartIFSSerial++)
{
    SetClassName("BKPartIFS");
    if (m_pIFS)
        BKRefCountClass::AddRef(m_pIFS);
    else
        BKReportAllocError("BKPartIFS::BKPartIFS()", __FILE__, __LINE__);
}

BKPartIFS::~BKPartIFS()
{
    BKRefCountClass::Release(m_pIFS);
    DeleteTypes();
}

// Types dropped with a rebuilt face set must be recomputed before the next draw.
void BKPartIFS::DeleteTypes()
{
    DeleteArray(m_pNodeTypes);
    DeleteArray(m_pEdgeTypes);
    m_bTypesOutOfDate = true;
}

bool BKPartIFS::Allocate(int n, int m, bool withElementIndices, int e, bool withElementFaces,
                         bool fixedLayout, bool setPolygonCount)
{
    if (!m_pIFS->Allocate(n, m, withElementIndices, e, withElementFaces, fixedLayout,
                          setPolygonCount))
        return false;
    DeleteTypes();
    return true;
}

void BKPartIFS::Clear()
{
    m_pIFS->Clear();
    DeleteTypes();
}

bool BKPartIFS::Set(const BKPartIFS& other, bool share)
{
    bool ok = true;
    if (share)
    {
        if (other.m_pIFS != m_pIFS)
        {
            BKRefCountClass::AddRef(other.m_pIFS);
            BKRefCountClass::Release(m_pIFS);
            m_pIFS = other.m_pIFS;
        }
    }
    else if (other.m_pIFS != m_pIFS)
        ok = m_pIFS->Copy(*other.m_pIFS);
    DeleteTypes();
    return ok;
}

bool BKPartIFS::ComputeNodeTypes(const BKDisplayNodes* displayNodes)
{
    const int numNodes = displayNodes ? displayNodes->GetNumNodes() : 0;
    if (numNodes < 1)
        return false;
    BKUbyteArray* types = new (std::nothrow) BKUbyteArray;
    if (!types || !types->Alloc(numNodes, -1, true))
    {
        delete types;
        DeleteArray(m_pNodeTypes);
        return BKReportAllocError("BKPartIFS::ComputeNodeTypes()", __FILE__, __LINE__);
    }
    const int* connectivity = m_pIFS->GetConnectivityArray().GetData();
    const int n = m_pIFS->GetConnectivityArray().GetCount();
    uint8_t* marks = types->GetData();
    // Slices of the nodes, each marking its own from the runs of the connectivity that may
    // hold them.
    const int slices = n >= kParallelNodeTypeReferences ? BKGetParallelThreads() : 1;
    NodeRuns runs;
    const bool withRuns = slices > 1 && runs.Compute(
                                            connectivity, n,
                                            [](int k, int& start, int& size)
                                            {
                                                start = k;
                                                size = 1;
                                            },
                                            [](int, int) { return false; });
    BKParallelSlices(slices,
                     [&](int s)
                     {
                         const int lo = static_cast<int>(int64_t(numNodes) * s / slices);
                         const int hi = static_cast<int>(int64_t(numNodes) * (s + 1) / slices);
                         std::fill(marks + lo, marks + hi, uint8_t(0));
                         auto mark = [&](int first, int last)
                         {
                             for (int k = first; k < last; ++k)
                             {
                                 const int i = connectivity[k];
                                 if (i >= lo && i < hi)
                                     marks[i] = 1;
                             }
                         };
                         if (withRuns)
                             runs.ForEach(false, lo, hi, INT_MAX, false, mark);
                         else
                             mark(0, n);
                     });
    delete m_pNodeTypes;
    m_pNodeTypes = types;
    return true;
}

namespace
{
// One use of an edge: the node pair of an edge of a visible polygon.
struct EdgeUse
{
    int32_t smaller;
    int32_t larger;
    int32_t polygon;
};

// The bucket of an edge by its smaller node: neighbouring polygons share nodes, so edges
// that follow each other in polygon order land in nearby buckets.
int EdgeBucket(int smaller, int numBuckets)
{
    const uint32_t node = static_cast<uint32_t>(smaller);
    const uint32_t count = static_cast<uint32_t>(numBuckets);
    return static_cast<int>(node < count ? node : node % count);
}

// The connectivity position of the first edge of the use's polygon with the use's nodes.
int FirstPositionOf(const BKIFS& ifs, const PolygonExtents& extent, const EdgeUse& use)
{
    int start = 0;
    int size = 0;
    extent(use.polygon, start, size);
    const int* nodes = ifs.GetConnectivityArray().GetData() + start;
    for (int k = 0; k + 1 < size; ++k)
    {
        if ((nodes[k] == use.smaller && nodes[k + 1] == use.larger) ||
            (nodes[k] == use.larger && nodes[k + 1] == use.smaller))
            return start + k;
    }
    return start + size - 1;
}

int PackedDot(const int8_t* a, const int8_t* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

// The uses are spread by smaller node into min(R / 2, highest node + 1) buckets (at least
// one), counted and then placed in polygon order, so that both passes and the
// classification's sweep stay near each other in memory; only the short runs of one bucket
// are sorted. An edge is typed at its first position: the first node of it in the lowest
// polygon that uses it. Big face sets split the buckets into slices, one per thread: every
// slice reads all edges and keeps those of its buckets, so each bucket and its edges belong
// to one slice and the types do not depend on the number of slices.
bool BKPartIFS::ComputeEdgeTypes(const BKNormals* polygonNormals, float creaseAngle,
                                 const BKUbyteArray* polygonFlags, uint8_t flagMask)
{
    auto fail = [this]
    {
        DeleteArray(m_pEdgeTypes);
        return BKReportAllocError("BKPartIFS::ComputeEdgeTypes()", __FILE__, __LINE__);
    };
    BKTraceTimer timer("BKPartIFS::ComputeEdgeTypes");
    DeleteArray(m_pEdgeTypes);
    const BKIFS& ifs = *m_pIFS;
    const int numPolygons = ifs.GetNumPolygons();
    if (numPolygons <= 0 || ifs.GetFixedPolygonSize() == 1)
        return true;
    const int numFlags = polygonFlags ? polygonFlags->GetCount() : 0;
    auto visible = [&](int p) { return p >= numFlags || ((*polygonFlags)[p] & flagMask) == 0; };
    const PolygonExtents extent(ifs);

    const int numRefs = ifs.GetNumPolygonNodes();
    const int* connectivity = ifs.GetConnectivityArray().GetData();
    // The visible references and the highest node, summed over slices of the polygons.
    constexpr int kMaxCountSlices = 16;
    const int countSlices = static_cast<int64_t>(numRefs) >= kParallelEdgeRefs
                                ? std::min(BKGetParallelThreads(), kMaxCountSlices)
                                : 1;
    int64_t sliceRefs[kMaxCountSlices] = {};
    int sliceMax[kMaxCountSlices];
    BKParallelSlices(
        countSlices,
        [&](int s)
        {
            int64_t refs = 0;
            int highest = -1;
            const int last = static_cast<int>(int64_t(numPolygons) * (s + 1) / countSlices);
            for (int p = static_cast<int>(int64_t(numPolygons) * s / countSlices); p < last; ++p)
            {
                int start = 0;
                int size = 0;
                if (!visible(p))
                    continue;
                extent(p, start, size);
                refs += size;
                for (int k = 0; k < size; ++k)
                    highest = std::max(highest, connectivity[start + k]);
            }
            sliceRefs[s] = refs;
            sliceMax[s] = highest;
        });
    int64_t visibleRefs = 0;
    int maxNode = -1;
    for (int s = 0; s < countSlices; ++s)
    {
        visibleRefs += sliceRefs[s];
        maxNode = std::max(maxNode, sliceMax[s]);
    }
    if (numRefs <= 0 || visibleRefs <= 0 || visibleRefs > INT32_MAX)
        return false;
    // Every smaller node below the count has a bucket of its own.
    int numBuckets = visibleRefs / 2 > 0 ? static_cast<int>(visibleRefs / 2) : 1;
    if (maxNode >= 0 && maxNode < numBuckets)
        numBuckets = maxNode + 1;
    const int slices = visibleRefs >= kParallelEdgeRefs ? BKGetParallelThreads() : 1;
    auto sliceBegin = [&](int s)
    { return static_cast<int>(static_cast<int64_t>(numBuckets) * s / slices); };
    // Filled by the passes: no zero fill here.
    BKIntArray bucketStart;
    std::unique_ptr<int64_t[]> sliceBase(new (std::nothrow) int64_t[slices + 1]);
    m_pEdgeTypes = new (std::nothrow) BKUbyteArray;
    if (!sliceBase || !bucketStart.Alloc(numBuckets + 1, -1, true) || !m_pEdgeTypes ||
        !m_pEdgeTypes->Alloc(numRefs, -1, true))
        return fail();
    uint8_t* types = m_pEdgeTypes->GetData();
    int* starts = bucketStart.GetData();
    timer.TraceLapMilliseconds("Init", true);

    // Each slice visits only the runs of polygons whose nodes may fall in its buckets.
    NodeRuns runs;
    const bool withRuns =
        slices > 1 && runs.Compute(connectivity, numPolygons, extent,
                                   [&](int p, int size) { return size == 2 && visible(p); });
    // Calls use(polygon, smaller, larger) for every edge of the visible polygons of three or
    // more nodes whose smaller node may fall in the buckets lo..hi-1, forwards or from the
    // last edge back; with lines, the lines get both bits at their first node.
    auto forEachEdge = [&](bool backwards, bool lines, int lo, int hi, auto use)
    {
        auto polygons = [&](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                const int p = backwards ? last - 1 - (i - first) : i;
                int start = 0;
                int size = 0;
                if (!visible(p))
                    continue;
                extent(p, start, size);
                if (size == 2 && lines)
                    types[start] = 3;
                if (size <= 2)
                    continue;
                for (int j = 0; j < size; ++j)
                {
                    const int k = backwards ? size - 1 - j : j;
                    const int a = connectivity[start + k];
                    const int b = connectivity[start + (k + 1 < size ? k + 1 : 0)];
                    // A degenerate edge is drawn by neither style.
                    if (a != b)
                        use(p, a < b ? a : b, a < b ? b : a);
                }
            }
        };
        if (withRuns)
            runs.ForEach(backwards, lo, hi, numBuckets, lines, polygons);
        else
            polygons(0, numPolygons);
    };
    auto eachSlice = [&](auto body)
    { BKParallelSlices(slices, [&](int s) { body(s, sliceBegin(s), sliceBegin(s + 1)); }); };
    // Counts per bucket, then each bucket's end within its slice; the types start cleared.
    eachSlice(
        [&](int s, int lo, int hi)
        {
            const int64_t first = static_cast<int64_t>(numRefs) * s / slices;
            const int64_t last = static_cast<int64_t>(numRefs) * (s + 1) / slices;
            std::fill(types + first, types + last, uint8_t(0));
            std::fill(starts + lo, starts + hi, 0);
            forEachEdge(false, false, lo, hi,
                        [&](int, int smaller, int)
                        {
                            const int b = EdgeBucket(smaller, numBuckets);
                            if (b >= lo && b < hi)
                                ++starts[b];
                        });
            int64_t sum = 0;
            for (int b = lo; b < hi; ++b)
                starts[b] = static_cast<int>(sum += starts[b]);
            sliceBase[s + 1] = sum;
        });
    int64_t numUses = 0;
    for (int s = 0; s < slices; ++s)
        numUses += sliceBase[s + 1];
    // Round k takes the k-th share of every slice's buckets (a segment), so that each round
    // keeps every thread busy. Per slice and round: the uses of the slice before the segment,
    // the segment's uses and where they start in the round's uses.
    const int rounds = static_cast<int>(std::clamp<int64_t>(
        numUses * int64_t(sizeof(EdgeUse)) / kEdgeRoundBytes + 1, 1, kMaxEdgeRounds));
    struct Segment
    {
        int first, last;
        int64_t before, size, offset;
    };
    std::vector<Segment> segments;
    try
    {
        segments.resize(static_cast<size_t>(slices) * static_cast<size_t>(rounds));
    }
    catch (const std::bad_alloc&)
    {
        return fail();
    }
    auto segmentOf = [&](int k, int s) -> Segment&
    { return segments[static_cast<size_t>(k) * static_cast<size_t>(slices) + size_t(s)]; };
    int64_t largestRound = 0;
    for (int k = 0; k < rounds; ++k)
    {
        int64_t offset = 0;
        for (int s = 0; s < slices; ++s)
        {
            const int lo = sliceBegin(s), hi = sliceBegin(s + 1);
            Segment& segment = segmentOf(k, s);
            segment.first = lo + static_cast<int>(int64_t(hi - lo) * k / rounds);
            segment.last = lo + static_cast<int>(int64_t(hi - lo) * (k + 1) / rounds);
            // The slice's counts run on from its first bucket.
            segment.before = segment.first > lo ? starts[segment.first - 1] : 0;
            const int64_t through = segment.last > lo ? starts[segment.last - 1] : 0;
            segment.size = segment.last > segment.first ? through - segment.before : 0;
            segment.offset = offset;
            offset += segment.size;
        }
        largestRound = std::max(largestRound, offset);
    }
    // Every entry is written by the placing pass: no zero fill first.
    const std::unique_ptr<EdgeUse, FreeDeleter> uses(
        static_cast<EdgeUse*>(BKMallocLarge(static_cast<size_t>(largestRound) * sizeof(EdgeUse))));
    if (largestRound > 0 && !uses)
        return fail();
    EdgeUse* all = uses.get();
    timer.TraceLapMilliseconds("Counting", true);

    const BKIntArray* elementIndex = ifs.GetElementIndexArray();
    if (elementIndex && elementIndex->GetCount() < numPolygons)
        elementIndex = nullptr;
    const BKUbyteArray* elementFace = ifs.m_pElementFace;
    if (elementFace && elementFace->GetCount() < numPolygons)
        elementFace = nullptr;
    auto elementOf = [&](int p) { return elementIndex ? (*elementIndex)[p] : p; };
    auto faceOf = [&](int p) { return elementFace ? (*elementFace)[p] : 0; };
    // Without a normal per polygon no edge counts as a crease.
    const int8_t* normals = polygonNormals && polygonNormals->GetNumNormals() >= numPolygons
                                ? polygonNormals->GetData()
                                : nullptr;
    auto normalOf = [normals](int p) { return normals + 3 * static_cast<int64_t>(p); };
    if (BKIsUndefinedFloat(creaseAngle))
        creaseAngle = 1.0471976f;
    const int threshold =
        static_cast<int>(std::cos(static_cast<double>(creaseAngle)) * 16384.0 + 0.5);

    for (int k = 0; k < rounds; ++k)
    {
        // Placed from the back, so that each bucket's end moves to its start and its uses stay
        // in polygon order.
        eachSlice(
            [&](int s, int, int)
            {
                const Segment& segment = segmentOf(k, s);
                const int lo = segment.first, hi = segment.last;
                const int base = static_cast<int>(segment.offset - segment.before);
                for (int b = lo; b < hi; ++b)
                    starts[b] += base;
                forEachEdge(true, s == 0 && k == 0, lo, hi,
                            [&](int polygon, int smaller, int larger)
                            {
                                const int b = EdgeBucket(smaller, numBuckets);
                                if (b >= lo && b < hi)
                                    all[--starts[b]] = {smaller, larger, polygon};
                            });
            });
        // Each edge lives in one bucket: the slices write distinct positions.
        eachSlice(
            [&](int s, int, int)
            {
                const Segment& segment = segmentOf(k, s);
                const int lo = segment.first, hi = segment.last;
                for (int bucket = lo; bucket < hi; ++bucket)
                {
                    EdgeUse* begin = all + starts[bucket];
                    EdgeUse* end = all + (bucket + 1 < hi ? starts[bucket + 1]
                                                          : segment.offset + segment.size);
                    // Uses of one edge side by side, the first position of each edge in front.
                    if (end - begin > 1)
                        std::sort(begin, end,
                                  [](const EdgeUse& x, const EdgeUse& y)
                                  {
                                      if (x.smaller != y.smaller)
                                          return x.smaller < y.smaller;
                                      if (x.larger != y.larger)
                                          return x.larger < y.larger;
                                      return x.polygon < y.polygon;
                                  });
                    for (EdgeUse* first = begin; first < end;)
                    {
                        const EdgeUse& r = *first;
                        EdgeUse* last = first + 1;
                        while (last < end && last->smaller == r.smaller && last->larger == r.larger)
                            ++last;
                        int samePolygon = 0;
                        int sameFace = 0;
                        for (const EdgeUse* u = first + 1; u < last; ++u)
                        {
                            if (u->polygon == r.polygon)
                                ++samePolygon;
                            else if (elementOf(u->polygon) == elementOf(r.polygon) &&
                                     faceOf(u->polygon) == faceOf(r.polygon))
                                ++sameFace;
                        }
                        uint8_t type = 0;
                        if (last - first == 1)
                            type = 3;
                        else if (sameFace == 0)
                        {
                            type = 1;
                            // A crease when no two of the polygons come closer than the crease
                            // angle.
                            bool crease = samePolygon == 0 && normals;
                            for (const EdgeUse* u = first + 1; crease && u < last; ++u)
                            {
                                for (const EdgeUse* w = first; crease && w < u; ++w)
                                    crease = PackedDot(normalOf(u->polygon),
                                                       normalOf(w->polygon)) <= threshold;
                            }
                            if (crease)
                                type = 3;
                        }
                        types[FirstPositionOf(ifs, extent, r)] = type;
                        first = last;
                    }
                }
            });
    }
    timer.TraceLapMilliseconds("HashingAndMarking", true);
    timer.TraceMilliseconds("Done");
    return true;
}

bool BKPartIFS::UpdateNodeAndEdgeTypes(const BKDisplayNodes* displayNodes, float creaseAngle,
                                       const BKUbyteArray* polygonFlags, uint8_t flagMask)
{
    if (!m_bTypesOutOfDate)
        return true;
    m_pIFS->EnsureFixedPolygonSize();
    ComputeNodeTypes(displayNodes);
    ComputeEdgeTypes(displayNodes ? displayNodes->GetPolygonNormals() : nullptr, creaseAngle,
                     polygonFlags, flagMask);
    m_bTypesOutOfDate = false;
    return true;
}

BKPartPickRay::BKPartPickRay(const BKPickRay& ray)
    : m_vOrigin(ray.m_vOrigin), m_vDirection(ray.m_vDirection),
      m_fToleranceFactor(ray.m_fTolerance), m_aucFlags{0, 0}, m_ucPolygonFlagMask(0),
      m_fPointRadius(0.0f), m_fLineRadius(0.0f), m_fMinDistance(FLT_MAX), m_fMaxDistance(FLT_MAX)
{
}

bool BKIFS::Pick(const BKPartPickRay& ray, const BKDisplayNodes* displayNodes,
                 const BKUbyteArray* polygonFlags, BKPickResult& result) const
{
    const BKNodes* nodes = displayNodes ? displayNodes->GetNodes() : nullptr;
    const BKVector* points = displayNodes ? displayNodes->GetCoordinates() : nullptr;
    if (m_connectivity.GetCount() <= 0 || !nodes || !points)
        return false;
    result.Clear();
    if (m_iNumPolygons <= 0)
        return false;
    const int numNodes = displayNodes->GetCoordinateArray()->GetCount();
    const BKIntArray* ids = nodes->GetNodeIDs();
    const int numIDs = ids ? ids->GetCount() : 0;
    const int numFlags = polygonFlags ? polygonFlags->GetCount() : 0;
    const int numElements = m_pElementIndex ? m_pElementIndex->GetCount() : 0;
    const float growth = ray.m_fToleranceFactor > 0.0f ? ray.m_fToleranceFactor : 0.0f;
    // Every crossing needs a result that keeps them all.
    const bool allHits = (ray.m_aucFlags[0] & BK_PICK_FLAG_ALL_HITS) && result.GetKeepAll();
    BKOArray<BKPickItem> hits;
    float best = 1e30f;
    bool offered = false;
    const PolygonExtents extent(*this);
    for (int p = 0; p < m_iNumPolygons; ++p)
    {
        int start = 0;
        int size = 0;
        extent(p, start, size);
        if (size == 0 || (p < numFlags && ((*polygonFlags)[p] & ray.m_ucPolygonFlagMask) != 0))
            continue;
        const int* polygon = m_connectivity.GetData() + start;
        if (!NodesInRange(polygon, size, numNodes))
            continue;
        BKVector hit;
        float t = 0.0f;
        bool crossed = false;
        if (size == 1)
            crossed = BKIntersectRaySphere(points[polygon[0]], ray.m_fPointRadius, ray.m_vOrigin,
                                           ray.m_vDirection, growth, &hit, &t);
        else if (size == 2)
            crossed =
                BKIntersectRayCylinder(points[polygon[0]], points[polygon[1]], ray.m_fLineRadius,
                                       ray.m_vOrigin, ray.m_vDirection, growth, &hit, t);
        else
            crossed = BKIntersectRayIndexedPolygon(points, polygon, size, ray.m_vOrigin,
                                                   ray.m_vDirection, hit, t);
        if (!crossed || std::isnan(t) ||
            (!BKIsUndefinedFloat(ray.m_fMaxDistance) && t > ray.m_fMaxDistance) ||
            (!BKIsUndefinedFloat(ray.m_fMinDistance) && t < ray.m_fMinDistance) ||
            (!allHits && t > best))
            continue;
        BKPickItem item;
        const int node = BKFindNearestNode(polygon, size, points, hit);
        const int edge = BKFindNearestEdge(polygon, size, points, hit);
        item.m_iPolygon = p;
        item.m_iPolygonEdge = edge >= 0 ? start + edge : -1;
        item.m_element.Set(p < numElements ? (*m_pElementIndex)[p] : -1, -1);
        item.m_node.Set(node, node >= 0 && node < numIDs ? (*ids)[node] : -1);
        item.m_v3DCoordinate = hit;
        item.m_fDistance = t;
        offered = true;
        if (allHits)
        {
            if (!hits.SetAtGrow(hits.GetCount(), item))
                return false;
            continue;
        }
        result.AddNearest(item);
        best = t;
    }
    if (allHits && hits.GetCount() > 0)
    {
        BKIntArray order;
        if (!order.SetSequence(hits.GetCount(), 0))
            return BKReportAllocError("BKIFS::Pick()", __FILE__, __LINE__);
        std::stable_sort(order.GetData(), order.GetData() + order.GetCount(),
                         [&hits](int a, int b)
                         { return hits[a].m_fDistance < hits[b].m_fDistance; });
        for (int k = 0; k < order.GetCount(); ++k)
        {
            if (!result.Add(hits[order[k]]))
                return false;
        }
    }
    return offered;
}
