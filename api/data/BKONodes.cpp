/*
 * Holds node coordinates with optional ids and source indices, and stores normals as packed bytes.
 * The coordinate array alone decides the node count; SetNumNodes resizes the other two arrays
 * along with it. A change to coordinates goes through MarkStale, which flags the cached box and
 * renews the stamp, while replacing ids or source indices renews the stamp only. GetBoundingBox
 * recomputes a flagged box on demand, so several edits in a row cost one pass over the points.
 */
#include "BKONodes.h"

#include "BKOArray.h"
#include "BKOParallel.h"
#include "BKOTrace.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <new>

namespace
{
// The last stamp handed out; a node set made at a freed set's address gets a new one.
std::atomic<uint64_t> s_uiLastStamp{0};
// The box of the coordinates: nodes per chunk at least, and the most chunks.
constexpr int64_t kBoxChunk = 65536;
// Also the size of the array GetCoordinateBox keeps on the stack, so a higher limit costs stack
// space in each call.
constexpr int kMaxBoxChunks = 64;
} // namespace

// An array that was not asked for stays null, and the other methods take null to mean that the set
// has no ids or no source indices.
BKNodes::BKNodes(bool withIDs, bool withSourceIndices)
    : m_pCoordinates(new (std::nothrow) BKVectorArray),
      m_pNodeIDs(withIDs ? new (std::nothrow) BKIntArray : nullptr),
      m_pSourceIndices(withSourceIndices ? new (std::nothrow) BKIntArray : nullptr), m_uiStamp(0)
{
    NewStamp();
    SetClassName("BKNodes");
    if (!m_pCoordinates || (withIDs && !m_pNodeIDs) || (withSourceIndices && !m_pSourceIndices))
        BKReportAllocError("BKNodes::BKNodes()", __FILE__, __LINE__);
}

BKNodes::~BKNodes()
{
    delete m_pCoordinates;
    delete m_pNodeIDs;
    delete m_pSourceIndices;
}

void BKNodes::NewStamp()
{
    // Relaxed order is enough: only the number has to be unique, and no other data is published
    // through it. Adding 1 makes the first stamp 1.
    m_uiStamp = s_uiLastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void BKNodes::MarkStale()
{
    m_box.m_iKind = 1;
    NewStamp();
}

int BKNodes::GetNumNodes() const
{
    return m_pCoordinates ? m_pCoordinates->GetCount() : 0;
}

bool BKNodes::SetNumNodes(int n)
{
    // Comes before the resizing, so that a call that fails halfway still leaves the box stale and
    // the stamp renewed.
    MarkStale();
    if (n == 0)
    {
        // Only the contents go; the array objects stay, so a later SetNumNodes still sizes ids and
        // source indices next to the coordinates.
        if (m_pCoordinates)
            m_pCoordinates->Free();
        if (m_pNodeIDs)
            m_pNodeIDs->Free();
        if (m_pSourceIndices)
            m_pSourceIndices->Free();
        return true;
    }
    if (!m_pCoordinates || !m_pCoordinates->Resize(n, -1, true))
        return false;
    if (m_pNodeIDs && !m_pNodeIDs->Resize(n, -1, true))
        return false;
    if (m_pSourceIndices && !m_pSourceIndices->Resize(n, -1, true))
        return false;
    return true;
}

void BKNodes::SetCoordinates(BKVectorArray* coordinates)
{
    // Handing in the array already held must not delete it. The set is still marked as changed in
    // that case.
    if (coordinates != m_pCoordinates)
        delete m_pCoordinates;
    m_pCoordinates = coordinates;
    MarkStale();
}

bool BKNodes::CopyCoordinates(const BKVectorArray& coordinates)
{
    if (!m_pCoordinates)
    {
        m_pCoordinates = new (std::nothrow) BKVectorArray;
        if (!m_pCoordinates)
            return false;
    }
    // Copying the set's own array onto itself changes nothing, so this returns before the box and
    // stamp are touched.
    if (&coordinates == m_pCoordinates)
        return true;
    MarkStale();
    return m_pCoordinates->Set(coordinates, -1, 0, 0);
}

void BKNodes::SetNodeIDs(BKIntArray* ids)
{
    if (ids != m_pNodeIDs)
        delete m_pNodeIDs;
    m_pNodeIDs = ids;
    // Ids have no influence on the box, so the cached one stays valid and only the stamp is
    // renewed.
    NewStamp();
}

void BKNodes::SetSourceIndices(BKIntArray* indices)
{
    if (indices != m_pSourceIndices)
        delete m_pSourceIndices;
    m_pSourceIndices = indices;
    NewStamp();
}

int BKNodes::GetNodeIndexFromID(int id) const
{
    if (!m_pNodeIDs || GetNumNodes() == 0)
        return -1;
    const int n = m_pNodeIDs->GetCount();
    const int* ids = m_pNodeIDs->GetData();
    // The lowest index wins for duplicate ids: with ids 7, 9, 9 a search for 9 returns 1.
    for (int i = 0; i < n; ++i)
    {
        if (ids[i] == id)
            return i;
    }
    return -1;
}

void BKNodes::GetNode(int index, BKNode& node) const
{
    node.m_vCoordinate = (*m_pCoordinates)[index];
    node.m_iID = m_pNodeIDs ? (*m_pNodeIDs)[index] : -1;
    node.m_iSourceIndex = m_pSourceIndices ? (*m_pSourceIndices)[index] : -1;
}

void BKNodes::SetNode(int index, const BKNode& node)
{
    (*m_pCoordinates)[index] = node.m_vCoordinate;
    // A record that GetNode filled from a set without ids carries -1, and writing it here keeps
    // the id already stored.
    if (node.m_iID >= 0 && m_pNodeIDs)
        (*m_pNodeIDs)[index] = node.m_iID;
    if (node.m_iSourceIndex >= 0 && m_pSourceIndices)
        (*m_pSourceIndices)[index] = node.m_iSourceIndex;
    MarkStale();
}

void BKNodes::ComputeBoundingBox()
{
    m_box = GetCoordinateBox();
    // Has to follow the assignment, which overwrites m_iKind along with the rest of the box.
    m_box.m_iKind = 0;
}

BKBoundingBox BKNodes::GetCoordinateBox() const
{
    BKBoundingBox box;
    box.SetUndefined();
    const int n = GetNumNodes();
    if (n == 0)
        return box;
    // A box per chunk, merged in chunk order: the box one pass gives, min and max being
    // exact.
    const int chunks =
        static_cast<int>(std::min<int64_t>(kMaxBoxChunks, (n + kBoxChunk - 1) / kBoxChunk));
    // 200000 nodes give (200000 + 65535) / 65536 = 4 chunks of 50000 each; once the limit of 64 is
    // reached, the chunks grow instead. Each slice writes only its own entry, so no lock is
    // needed.
    BKBoundingBox parts[kMaxBoxChunks];
    const BKVector* points = m_pCoordinates->GetData();
    BKParallelSlices(chunks,
                     [&](int c)
                     {
                         parts[c].SetUndefined();
                         // The end of one slice is computed like the begin of the next, so no node
                         // is skipped or taken twice. The product needs 64 bits, since n * c can
                         // exceed an int.
                         const int64_t begin = int64_t(n) * c / chunks;
                         const int64_t end = int64_t(n) * (c + 1) / chunks;
                         for (int64_t i = begin; i < end; ++i)
                             parts[c].Expand(BKBoundingBox(points[i], points[i]));
                     });
    for (int c = 0; c < chunks; ++c)
        box.Expand(parts[c]);
    return box;
}

// The result points at the cached box itself, whose values change with a later recompute; out
// receives a copy that does not.
const BKBoundingBox* BKNodes::GetBoundingBox(BKBoundingBox* out)
{
    if (GetNumNodes() == 0)
        return nullptr;
    if (IsBoundingBoxStale())
        ComputeBoundingBox();
    if (out)
        *out = m_box;
    return &m_box;
}

// Being const, this cannot refresh the cache. A caller that needs the box to match the coordinates
// checks IsBoundingBoxStale first.
const BKBoundingBox* BKNodes::GetBoundingBoxNoUpdate(BKBoundingBox* out) const
{
    if (GetNumNodes() == 0)
        return nullptr;
    if (out)
        *out = m_box;
    return &m_box;
}

bool BKNodes::CreateInterpolatedNodes(const BKNodes& a, const BKNodes& b, float t, bool copyIDs)
{
    static const char* const kFunction = "BKNodes::CreateInterpolatedNodes()";
    MarkStale();
    // Takes the member pointer by reference, so that it can drop an array that is not wanted or
    // create one that is.
    auto ensure = [](BKIntArray*& array, bool wanted)
    {
        if (!wanted)
        {
            delete array;
            array = nullptr;
            return true;
        }
        if (!array)
            array = new (std::nothrow) BKIntArray;
        return array != nullptr;
    };
    // Settled before SetNumNodes, which resizes only arrays that exist. Ids and source indices
    // come from a alone; with copyIDs false, those this set held are removed.
    if (!ensure(m_pNodeIDs, copyIDs && a.m_pNodeIDs) ||
        !ensure(m_pSourceIndices, copyIDs && a.m_pSourceIndices))
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    if (!m_pCoordinates)
    {
        m_pCoordinates = new (std::nothrow) BKVectorArray;
        if (!m_pCoordinates)
            return BKReportAllocError(kFunction, __FILE__, __LINE__);
    }
    const int n = a.GetNumNodes();
    if (!SetNumNodes(n))
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    if (n == 0)
        return true;
    // A b shorter than a would be read past its end; blend only what both hold.
    if (b.GetNumNodes() < n)
        return false;
    m_pCoordinates->SetInterpolated(*a.m_pCoordinates, *b.m_pCoordinates, t);
    if (copyIDs)
    {
        if (a.m_pNodeIDs && !m_pNodeIDs->Set(*a.m_pNodeIDs, -1, 0, 0))
            return BKReportAllocError(kFunction, __FILE__, __LINE__);
        if (a.m_pSourceIndices && !m_pSourceIndices->Set(*a.m_pSourceIndices, -1, 0, 0))
            return BKReportAllocError(kFunction, __FILE__, __LINE__);
    }
    // Leaves the box current, so that GetBoundingBoxNoUpdate can be used right away.
    ComputeBoundingBox();
    return true;
}

void BKNodes::Dump()
{
    DumpRange(0, -1);
}

void BKNodes::DumpRange(int start, int count)
{
    const int n = GetNumNodes();
    BKTracePrint(">>>>BKNodes   total num nodes = %d", n);
    if (start >= n)
    {
        BKTracePrint(">>>>ERROR in requested range (iStartIdx)");
        start = n > 0 ? n - 1 : 0;
    }
    if (start < 0)
        start = 0;
    // With 10 nodes, start 8 and count 5 give last = 12, which is cut to 9, so two nodes are
    // printed. A count of 0 gives last = 7 and prints none.
    int last = count < 0 ? n - 1 : start + count - 1;
    if (last > n - 1)
    {
        BKTracePrint(">>>>ERROR in requested range (iNumNodes)");
        last = n - 1;
    }
    const int dumped = last >= start ? last - start + 1 : 0;
    BKTracePrint(">>>>dumping range %d to %d (num nodes %d)", start, last, dumped);
    BKTracePrint(">>>>-----------------------------------------------");
    for (int i = start; i <= last; ++i)
    {
        const BKVector& v = (*m_pCoordinates)[i];
        BKString line;
        line.Format(u"%d: ", i);
        if (m_pNodeIDs)
            line += BKString::Formatted(u"id=%d  ", (*m_pNodeIDs)[i]);
        if (m_pSourceIndices)
            line += BKString::Formatted(u"src=%d  ", (*m_pSourceIndices)[i]);
        line += u" coord=";
        for (float c : {v.x, v.y, v.z})
        {
            if (BKIsUndefinedFloat(c))
                line += u"UNDEF  ";
            else
                line += BKString::Formatted(u"%f  ", static_cast<double>(c));
        }
        line += u"\n";
        BKTrace("%s", line.GetText());
    }
}

BKNormals::~BKNormals()
{
    std::free(m_pData);
}

bool BKNormals::SetNumNormals(int n)
{
    if (n == m_iNumNormals)
        return true;
    std::free(m_pData);
    m_pData = nullptr;
    // Reset before the allocation, so that a failure leaves an empty set and not a count without
    // data.
    m_iNumNormals = 0;
    // A negative n also empties the set, but reports false.
    if (n < 1)
        return n == 0;
    // The product is formed as size_t because the byte count can exceed an int: 800 million
    // normals take 2.4 billion bytes.
    m_pData = static_cast<int8_t*>(BKMalloc(3 * static_cast<size_t>(n)));
    if (!m_pData)
        return false;
    m_iNumNormals = n;
    return true;
}

void BKNormals::SetAll(const BKVector& v)
{
    // Packed once, then copied to each normal: (0, 0, 1) becomes 0, 0, 127 and (0, 0, -1) becomes
    // 0, 0, -128.
    int8_t packed[3];
    Pack(v, packed);
    int8_t* p = m_pData;
    for (int i = 0; i < m_iNumNormals; ++i, p += 3)
    {
        p[0] = packed[0];
        p[1] = packed[1];
        p[2] = packed[2];
    }
}
