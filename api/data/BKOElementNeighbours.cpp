#include "BKOElementNeighbours.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFaceSearchByNode.h"
#include "BKOIFSGeometry.h"
#include "BKOObject.h"
#include "BKOParallel.h"
#include "BKOTrace.h"

namespace
{

const BKElementTypeInfo& TypeInfo(int type)
{
    return BKFaceSearchTypeInfo(type);
}

// Whether a-b (either way round) is an edge of a corner face of the element at nodes.
bool HasCornerEdge(const BKElementTypeInfo& info, const int* nodes, int a, int b)
{
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        const BKElementFace& face = info.m_pCornerFaces[f];
        for (int k = 0; k < face.m_iNumNodes; ++k)
        {
            const int p = nodes[face.m_aiNodes[k]];
            const int q = nodes[face.m_aiNodes[(k + 1) % face.m_iNumNodes]];
            if ((p == a && q == b) || (p == b && q == a))
                return true;
        }
    }
    return false;
}

// Whether every node of face a occurs among the nodes of face b (both of the same size).
bool FaceNodesContained(const int32_t* nodesA, const BKElementFace& a, const int32_t* nodesB,
                        const BKElementFace& b)
{
    for (int k = 0; k < a.m_iNumNodes; ++k)
    {
        const int32_t node = nodesA[a.m_aiNodes[k]];
        bool found = false;
        for (int m = 0; m < b.m_iNumNodes && !found; ++m)
            found = nodesB[b.m_aiNodes[m]] == node;
        if (!found)
            return false;
    }
    return true;
}

// A solid face packed into 64 bits for sorting: bucket (30 bits, the bucket count is at most
// INT_MAX / 2), element (31 bits) and face within the element (3 bits).
constexpr int kLocalFaceBits = 3;
constexpr int kMaxLocalFaces = 1 << kLocalFaceBits;
static_assert(kMaxLocalFaces == kFaceSearchMaxLocalFaces);
constexpr int kBucketShift = 31 + kLocalFaceBits;
constexpr int kDigitBits = 11;

uint64_t PackFace(int64_t bucket, int element, int local)
{
    return static_cast<uint64_t>(bucket) << kBucketShift |
           static_cast<uint64_t>(element) << kLocalFaceBits | static_cast<uint64_t>(local);
}
int FaceElement(uint64_t record)
{
    return static_cast<int>(record >> kLocalFaceBits & 0x7fffffffu);
}
int FaceLocal(uint64_t record)
{
    return static_cast<int>(record & (kMaxLocalFaces - 1));
}

// Face records in a big block (huge pages where the allocator gives them); null when it
// cannot be had.
class FaceBuffer
{
public:
    explicit FaceBuffer(size_t count)
        : m_p(count > 0 && count <= SIZE_MAX / sizeof(uint64_t)
                  ? static_cast<uint64_t*>(BKMallocLarge(count * sizeof(uint64_t)))
                  : nullptr)
    {
    }
    ~FaceBuffer() { std::free(m_p); }
    FaceBuffer(const FaceBuffer&) = delete;
    FaceBuffer& operator=(const FaceBuffer&) = delete;
    uint64_t* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    uint64_t* m_p;
};

// Stable LSD radix sort of the records by their bucket bits; returns the buffer that holds
// the sorted records (records or scratch).
uint64_t* SortByBucket(uint64_t* records, uint64_t* scratch, size_t n, int bucketBits)
{
    for (int low = 0; low < bucketBits; low += kDigitBits)
    {
        const int shift = kBucketShift + low;
        const int bits = bucketBits - low < kDigitBits ? bucketBits - low : kDigitBits;
        const uint64_t mask = (uint64_t(1) << bits) - 1;
        size_t offsets[size_t(1) << kDigitBits] = {};
        for (size_t k = 0; k < n; ++k)
            ++offsets[records[k] >> shift & mask];
        size_t sum = 0;
        for (size_t d = 0; d <= mask; ++d)
        {
            const size_t c = offsets[d];
            offsets[d] = sum;
            sum += c;
        }
        for (size_t k = 0; k < n; ++k)
            scratch[offsets[records[k] >> shift & mask]++] = records[k];
        std::swap(records, scratch);
    }
    return records;
}

// One face of a bucket with more than two faces: its nodes, and its neighbour so far.
struct ChainFace
{
    int32_t m_iElement;
    int32_t m_iFace;
    int32_t m_iNeighbour; // kUnmatched until matched
    int32_t m_iNumNodes;
    bool m_bRepeatsNode;
    uint32_t m_uiHash; // of the node set in any order, to skip most pairs that differ
    int32_t m_aiNodes[8];
};
constexpr int32_t kUnmatched = INT32_MIN;

// Whether every node of a occurs among the nodes of b.
bool NodesContained(const ChainFace& a, const ChainFace& b)
{
    for (int k = 0; k < a.m_iNumNodes; ++k)
    {
        if (std::find(b.m_aiNodes, b.m_aiNodes + b.m_iNumNodes, a.m_aiNodes[k]) ==
            b.m_aiNodes + b.m_iNumNodes)
            return false;
    }
    return true;
}

// Equal node lists; both sorted.
bool SameNodes(const ChainFace& a, const ChainFace& b)
{
    return a.m_iNumNodes == b.m_iNumNodes &&
           std::equal(a.m_aiNodes, a.m_aiNodes + a.m_iNumNodes, b.m_aiNodes);
}

// Pairs up the faces of one bucket, listed in falling face index. Each still unmatched face,
// in list order, is matched with every later unmatched face of another element whose nodes
// include all of its own (same node count): both take the other's element, and the first
// face goes on matching, so when more than two faces share a node set the first ends up
// naming the element of the last. A face with distinct nodes can only match faces with the
// same node set, so those are looked up in classes of equal sets instead of the whole
// bucket; a face that repeats a node is compared with the rest of the bucket.
class BucketMatcher
{
public:
    // False when the scratch lists cannot grow.
    bool Match(const BKElementSetView& set, const BKFaceStartTable& faceStart, int32_t* neighbours,
               const uint64_t* records, size_t count)
    {
        if (count == 2)
        {
            MatchPair(set, faceStart, neighbours, records[0], records[1]);
            return true;
        }
        if (count <= kShortBucket)
        {
            ChainFace faces[kShortBucket];
            for (size_t k = 0; k < count; ++k)
                Gather(set, faceStart, records[k], faces[k]);
            MatchShort(faces, count);
            Store(faces, count, neighbours);
            return true;
        }
        try
        {
            m_faces.resize(count);
            for (size_t k = 0; k < count; ++k)
                Gather(set, faceStart, records[k], m_faces[k]);
            LinkClasses();
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        for (size_t a = 0; a < count; ++a)
        {
            ChainFace& p = m_faces[a];
            if (p.m_iNeighbour != kUnmatched)
                continue;
            if (!p.m_bRepeatsNode)
            {
                for (int32_t b = m_next[a]; b >= 0; b = m_next[b])
                    MatchIfFree(p, m_faces[b]);
                continue;
            }
            for (size_t b = a + 1; b < count; ++b)
            {
                ChainFace& q = m_faces[b];
                if (q.m_iNumNodes == p.m_iNumNodes && NodesContained(p, q))
                    MatchIfFree(p, q);
            }
        }
        Store(m_faces.data(), count, neighbours);
        return true;
    }

private:
    // Buckets up to this size compare all pairs, from a copy on the stack.
    static constexpr size_t kShortBucket = 32;

    static void MatchShort(ChainFace* faces, size_t count)
    {
        for (size_t a = 0; a < count; ++a)
        {
            ChainFace& p = faces[a];
            if (p.m_iNeighbour != kUnmatched)
                continue;
            for (size_t b = a + 1; b < count; ++b)
            {
                ChainFace& q = faces[b];
                if (q.m_iNumNodes == p.m_iNumNodes &&
                    (p.m_bRepeatsNode || (q.m_uiHash == p.m_uiHash && !q.m_bRepeatsNode)) &&
                    NodesContained(p, q))
                    MatchIfFree(p, q);
            }
        }
    }

    static void Store(const ChainFace* faces, size_t count, int32_t* neighbours)
    {
        for (size_t k = 0; k < count; ++k)
        {
            if (faces[k].m_iNeighbour != kUnmatched)
                neighbours[faces[k].m_iFace] = faces[k].m_iNeighbour;
        }
    }

    static void MatchPair(const BKElementSetView& set, const BKFaceStartTable& faceStart,
                          int32_t* neighbours, uint64_t first, uint64_t second)
    {
        const int e1 = FaceElement(first);
        const int e2 = FaceElement(second);
        if (e1 == e2)
            return;
        const BKElementFace& f1 = TypeInfo(set.GetType(e1)).m_pFaces[FaceLocal(first)];
        const BKElementFace& f2 = TypeInfo(set.GetType(e2)).m_pFaces[FaceLocal(second)];
        if (f1.m_iNumNodes != f2.m_iNumNodes ||
            !FaceNodesContained(set.GetNodes(e1), f1, set.GetNodes(e2), f2))
            return;
        neighbours[faceStart[e1] + FaceLocal(first)] = e2;
        neighbours[faceStart[e2] + FaceLocal(second)] = e1;
    }

    static void MatchIfFree(ChainFace& p, ChainFace& q)
    {
        if (q.m_iNeighbour != kUnmatched || q.m_iElement == p.m_iElement)
            return;
        p.m_iNeighbour = q.m_iElement;
        q.m_iNeighbour = p.m_iElement;
    }

    static void Gather(const BKElementSetView& set, const BKFaceStartTable& faceStart,
                       uint64_t record, ChainFace& c)
    {
        c.m_iElement = FaceElement(record);
        const int local = FaceLocal(record);
        c.m_iFace = faceStart[c.m_iElement] + local;
        c.m_iNeighbour = kUnmatched;
        const BKElementFace& face = TypeInfo(set.GetType(c.m_iElement)).m_pFaces[local];
        const int32_t* nodes = set.GetNodes(c.m_iElement);
        c.m_iNumNodes = face.m_iNumNodes;
        for (int n = 0; n < face.m_iNumNodes; ++n)
            c.m_aiNodes[n] = nodes[face.m_aiNodes[n]];
        c.m_bRepeatsNode = false;
        c.m_uiHash = 0;
        for (int n = 0; n < c.m_iNumNodes; ++n)
        {
            const int32_t v = c.m_aiNodes[n];
            for (int m = 0; m < n; ++m)
                c.m_bRepeatsNode |= c.m_aiNodes[m] == v;
            const uint32_t x = static_cast<uint32_t>(v) * 0x9e3779b1u;
            c.m_uiHash += x ^ (x >> 15);
        }
    }

    // m_next[k]: the next face after k in list order with the same node set (faces with
    // distinct nodes only), -1 for none.
    void LinkClasses()
    {
        const size_t count = m_faces.size();
        m_next.assign(count, -1);
        m_order.clear();
        for (size_t k = 0; k < count; ++k)
        {
            ChainFace& c = m_faces[k];
            if (!c.m_bRepeatsNode)
            {
                std::sort(c.m_aiNodes, c.m_aiNodes + c.m_iNumNodes);
                m_order.push_back(static_cast<int32_t>(k));
            }
        }
        std::sort(m_order.begin(), m_order.end(),
                  [this](int32_t a, int32_t b)
                  {
                      const ChainFace& x = m_faces[a];
                      const ChainFace& y = m_faces[b];
                      if (x.m_iNumNodes != y.m_iNumNodes)
                          return x.m_iNumNodes < y.m_iNumNodes;
                      const auto d =
                          std::mismatch(x.m_aiNodes, x.m_aiNodes + x.m_iNumNodes, y.m_aiNodes);
                      if (d.first != x.m_aiNodes + x.m_iNumNodes)
                          return *d.first < *d.second;
                      return a < b;
                  });
        for (size_t k = 1; k < m_order.size(); ++k)
        {
            if (SameNodes(m_faces[m_order[k - 1]], m_faces[m_order[k]]))
                m_next[m_order[k - 1]] = m_order[k];
        }
    }

    std::vector<ChainFace> m_faces;
    std::vector<int32_t> m_next;
    std::vector<int32_t> m_order;
};

// Face records per chunk of buckets aimed at, and records held at a time: the chunks are
// matched in rounds of consecutive chunks, a round's chunks in parallel.
constexpr size_t kChunkRecords = size_t(1) << 15;
constexpr size_t kRoundRecords = size_t(1) << 20;
// At most this many chunks (their counts are kept per part).
constexpr int kMaxChunkBits = 10;
// Matches the buckets of sorted records; false when the matcher's scratch cannot grow.
bool MatchBuckets(const BKElementSetView& set, const BKFaceStartTable& starts, int32_t* entries,
                  const uint64_t* sorted, size_t count, BucketMatcher& matcher)
{
    // The faces of a bucket lie anywhere in the connectivity: their face starts and then
    // their nodes are fetched ahead of their turn.
    constexpr size_t kAhead = 32;
    size_t startsAhead = 0;
    size_t nodesAhead = 0;
    for (size_t g = 0; g < count;)
    {
        for (; startsAhead < g + kAhead && startsAhead < count; ++startsAhead)
        {
            const int e = FaceElement(sorted[startsAhead]);
            __builtin_prefetch(starts.Address(e));
            __builtin_prefetch(set.m_piStarts + e);
        }
        for (; nodesAhead < g + kAhead / 2 && nodesAhead < count; ++nodesAhead)
            __builtin_prefetch(set.GetNodes(FaceElement(sorted[nodesAhead])));
        const uint64_t bucket = sorted[g] >> kBucketShift;
        size_t end = g + 1;
        while (end < count && sorted[end] >> kBucketShift == bucket)
            ++end;
        if (end - g > 1 && !matcher.Match(set, starts, entries, sorted + g, end - g))
            return false;
        g = end;
    }
    return true;
}

} // namespace

int BKComputeElementFaceHashKey(const BKElementSetView& set, int i, int f, int bucketCount)
{
    if (f == BK_ELEMENT_NO_FACE || bucketCount < 1)
        return 0;
    const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
    if (f < 0 || f >= info.m_iNumFaces)
        return 0;
    const BKElementFace& face = info.m_pFaces[f];
    const int32_t* nodes = set.GetNodes(i);
    int64_t sum = 0;
    for (int k = 0; k < face.m_iNumNodes; ++k)
        sum += nodes[face.m_aiNodes[k]];
    int64_t key = sum % bucketCount;
    if (key < 0)
        key += bucketCount;
    return static_cast<int>(key);
}
namespace
{

// The bucket search over the faces whose entries hold their bucket b as -(b + 2): the buckets
// are matched in chunks of aligned bucket ranges, so only a round of chunks' face records is
// held at a time; each bucket is matched on its own, so the chunks may come in any order and
// on any thread. False when its room cannot be had; every entry reads as matched or -1 after.
bool MatchPendingFaces(const BKElementSetView& set, const BKFaceStartTable& starts,
                       int32_t* entries, int faces, size_t count, const BKFaceBuckets& buckets,
                       const BKFaceSearchParts& parts)
{
    const int numParts = parts.Count();
    int bucketBits = 0;
    while (bucketBits < 31 && (int64_t(1) << bucketBits) < buckets.Count())
        ++bucketBits;
    int chunkBits = bucketBits;
    while (chunkBits > 0 && bucketBits - chunkBits < kMaxChunkBits &&
           (count >> (bucketBits - chunkBits)) > kChunkRecords)
        --chunkBits;
    const size_t numChunks = size_t(1) << (bucketBits - chunkBits);
    // Per part and chunk: the part's pending faces in the chunk, later where they go.
    std::vector<uint32_t> partChunks;
    std::vector<size_t> chunkSizes;
    std::vector<size_t> chunkBase;
    try
    {
        partChunks.assign(static_cast<size_t>(numParts) * numChunks, 0);
        chunkSizes.assign(numChunks, 0);
        chunkBase.assign(numChunks, 0);
    }
    catch (const std::bad_alloc&)
    {
        std::fill(entries, entries + faces, -1);
        return false;
    }
    BKParallelFor(
        numParts, 1,
        [&](int64_t pb, int64_t pe)
        {
            for (int64_t p = pb; p < pe; ++p)
            {
                uint32_t* inChunk = partChunks.data() + static_cast<size_t>(p) * numChunks;
                for (int i = parts.Begin(p); i < parts.Begin(p + 1); ++i)
                {
                    const int n = TypeInfo(set.GetType(i)).m_iNumFaces;
                    const int32_t* entry = entries + starts[i];
                    for (int f = 0; f < n; ++f)
                    {
                        if (entry[f] <= -2)
                            ++inChunk[static_cast<size_t>(-int64_t(entry[f]) - 2) >> chunkBits];
                    }
                }
            }
        });

    // Within a chunk the later parts' faces come first; each part's count becomes its
    // offset there.
    size_t largest = 0;
    for (size_t c = 0; c < numChunks; ++c)
    {
        size_t run = 0;
        for (int p = numParts - 1; p >= 0; --p)
        {
            uint32_t& slot = partChunks[static_cast<size_t>(p) * numChunks + c];
            const uint32_t n = slot;
            slot = static_cast<uint32_t>(run);
            run += n;
        }
        chunkSizes[c] = run;
        largest = std::max(largest, run);
    }
    const size_t capacity = std::max(std::min(count, kRoundRecords), largest);
    const FaceBuffer records(capacity);
    const FaceBuffer scratch(chunkBits > 0 ? capacity : 0);
    if (!records || (chunkBits > 0 && !scratch))
    {
        // Every entry must read as unmatched, not as a pending bucket.
        std::fill(entries, entries + faces, -1);
        return false;
    }

    std::atomic<bool> failed{false};
    for (size_t first = 0; first < numChunks;)
    {
        // The round: chunks first .. last - 1, as many as the buffer holds.
        size_t last = first;
        size_t held = 0;
        while (last < numChunks && (last == first || held + chunkSizes[last] <= capacity))
        {
            chunkBase[last] = held;
            held += chunkSizes[last++];
        }
        if (held == 0)
        {
            first = last;
            continue;
        }
        uint64_t* recordData = records.get();
        // The round's faces to their chunks' records, in falling face index; their entries
        // are reset to unmatched.
        BKParallelFor(numParts, 1,
                      [&](int64_t pb, int64_t pe)
                      {
                          for (int64_t p = pb; p < pe; ++p)
                          {
                              uint32_t* offsets =
                                  partChunks.data() + static_cast<size_t>(p) * numChunks;
                              for (int i = parts.Begin(p + 1) - 1; i >= parts.Begin(p); --i)
                              {
                                  const int numFaces = TypeInfo(set.GetType(i)).m_iNumFaces;
                                  if (numFaces == 0)
                                      continue;
                                  int32_t* entry = entries + starts[i];
                                  for (int f = numFaces - 1; f >= 0; --f)
                                  {
                                      if (entry[f] > -2)
                                          continue;
                                      const int64_t bucket = -int64_t(entry[f]) - 2;
                                      const size_t c = static_cast<size_t>(bucket) >> chunkBits;
                                      if (c < first || c >= last)
                                          continue;
                                      entry[f] = -1;
                                      recordData[chunkBase[c] + offsets[c]++] =
                                          PackFace(bucket, i, f);
                                  }
                              }
                          }
                      });
        BKParallelFor(static_cast<int64_t>(last - first), 1,
                      [&](int64_t cb, int64_t ce)
                      {
                          BucketMatcher matcher;
                          for (int64_t k = cb; k < ce; ++k)
                          {
                              const size_t c = first + static_cast<size_t>(k);
                              const size_t n = chunkSizes[c];
                              if (n == 0)
                                  continue;
                              const uint64_t* sorted = SortByBucket(
                                  recordData + chunkBase[c],
                                  scratch.get() ? scratch.get() + chunkBase[c] : nullptr, n,
                                  chunkBits);
                              if (!MatchBuckets(set, starts, entries, sorted, n, matcher))
                                  failed.store(true, std::memory_order_relaxed);
                          }
                      });
        if (failed.load())
        {
            // Later rounds' entries still hold their buckets.
            std::fill(entries, entries + faces, -1);
            return false;
        }
        first = last;
    }
    return true;
}

} // namespace

BKFaceNeighbourResult BKComputeElementFaceNeighbours(const BKElementSetView& set,
                                                     BKIntArray& faceStart, BKIntArray& neighbours,
                                                     const char* function)
{
    BKTraceTimer timer("FEMElements::CompNeighbourInfo");
    const int numElements = set.m_iNumElements > 0 ? set.m_iNumElements : 0;
    const BKFaceSearchParts parts(numElements);
    const int numParts = parts.Count();
    // Per part: its faces (later the first of them), the faces that take part in the
    // matching, the faces left to the bucket search, the largest node of the connectivity.
    struct PartCount
    {
        int64_t faces = 0;
        int64_t solid = 0;
        int64_t pending = 0;
        int32_t maxNode = -1;
    };
    std::vector<PartCount> counts;
    try
    {
        counts.resize(static_cast<size_t>(numParts));
    }
    catch (const std::bad_alloc&)
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }
    const int64_t connectivity = std::max(set.m_iConnectivityCount, 0);
    BKParallelFor(numParts, 1,
                  [&](int64_t pb, int64_t pe)
                  {
                      for (int64_t p = pb; p < pe; ++p)
                      {
                          PartCount c;
                          for (int i = parts.Begin(p); i < parts.Begin(p + 1); ++i)
                          {
                              const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
                              c.faces += info.m_iNumFaces;
                              // Elements whose nodes lie outside the connectivity take no
                              // part in the matching.
                              if (BKFaceSearchTakesElement(set, i, info))
                                  c.solid += info.m_iNumFaces;
                          }
                          // The part's share of the connectivity, for the largest node.
                          const int32_t* node = set.m_piConnectivity + connectivity * p / numParts;
                          const int32_t* end =
                              set.m_piConnectivity + connectivity * (p + 1) / numParts;
                          int32_t largest = -1;
                          for (; node < end; ++node)
                              largest = std::max(largest, *node);
                          c.maxNode = largest;
                          counts[static_cast<size_t>(p)] = c;
                      }
                  });
    int64_t total = 0;
    int64_t solidFaces = 0;
    int32_t maxNode = -1;
    for (PartCount& c : counts)
    {
        const int64_t own = c.faces;
        c.faces = total;
        total += own;
        solidFaces += c.solid;
        maxNode = std::max(maxNode, c.maxNode);
    }
    if (total > INT_MAX)
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }
    const int faces = static_cast<int>(total);
    if (faces >= 1 && !neighbours.Alloc(faces, -1, true))
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }
    // A set of one type has its starts at a stride: no array for them.
    BKFaceStartTable starts;
    int32_t* startData = nullptr;
    if (set.m_piTypes)
    {
        if (numElements >= 1 && !faceStart.Alloc(numElements, -1, true))
        {
            neighbours.Free();
            BKReportAllocError(function, __FILE__, __LINE__);
            return BKFaceNeighbourResult::ArrayAllocFailed;
        }
        startData = faceStart.GetData();
        starts.m_piStarts = startData;
    }
    else
    {
        faceStart.Free();
        starts.m_iStride = TypeInfo(set.m_iType).m_iNumFaces;
    }
    int32_t* entries = neighbours.GetData();
    // Every face goes to bucket (node index sum) mod (half the face count); the buckets that
    // hold an irregular face are matched by the bucket search, every face in them with it.
    BKFaceBuckets buckets(faces / 2);
    BKFaceSearchByNode byNode(set, parts, maxNode, solidFaces);
    auto failed = [&]()
    {
        // Every entry must read as unmatched, not as a pending bucket.
        std::fill(entries, entries + faces, -1);
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::HashAllocFailed;
    };
    if (solidFaces > 0 && (!buckets.AllocateMarks() || !byNode.Allocate()))
        return failed();

    // Face starts and entries part by part: a regular face's entry holds the code of its chunk
    // of smallest nodes, an irregular face's its bucket b as -(b + 2).
    BKParallelFor(numParts, 1,
                  [&](int64_t pb, int64_t pe)
                  {
                      BKSearchFace face;
                      for (int64_t p = pb; p < pe; ++p)
                      {
                          int64_t irregular = 0;
                          int running = static_cast<int>(counts[static_cast<size_t>(p)].faces);
                          for (int i = parts.Begin(p); i < parts.Begin(p + 1); ++i)
                          {
                              const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
                              const int n = info.m_iNumFaces;
                              if (startData)
                                  startData[i] = n == 0 ? -1 : running;
                              int32_t* entry = entries + running;
                              running += n;
                              if (!BKFaceSearchTakesElement(set, i, info))
                              {
                                  std::fill(entry, entry + n, -1);
                                  continue;
                              }
                              const int32_t* nodes = set.GetNodes(i);
                              for (int f = 0; f < n; ++f)
                              {
                                  face.Gather(info.m_pFaces[f], nodes);
                                  if (!face.m_bIrregular)
                                  {
                                      entry[f] = byNode.CodeOf(face);
                                      continue;
                                  }
                                  const int64_t bucket = buckets.Of(face.m_iSum);
                                  buckets.Mark(bucket);
                                  entry[f] = static_cast<int32_t>(-(bucket + 2));
                                  ++irregular;
                              }
                              byNode.CountElement(static_cast<int>(p), entry, n);
                          }
                          counts[static_cast<size_t>(p)].pending = irregular;
                      }
                  });
    timer.TraceLapSeconds("Done creating array");
    if (solidFaces < 1)
        return BKFaceNeighbourResult::Done;
    size_t pending = 0;
    for (const PartCount& c : counts)
        pending += static_cast<size_t>(c.pending);
    if (pending > 0)
    {
        // The regular faces in the marked buckets go to the bucket search too.
        BKParallelFor(numParts, 1,
                      [&](int64_t pb, int64_t pe)
                      {
                          BKSearchFace face;
                          for (int64_t p = pb; p < pe; ++p)
                          {
                              byNode.ClearPart(static_cast<int>(p));
                              int64_t moved = 0;
                              for (int i = parts.Begin(p); i < parts.Begin(p + 1); ++i)
                              {
                                  const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
                                  if (!BKFaceSearchTakesElement(set, i, info))
                                      continue;
                                  int32_t* entry = entries + starts[i];
                                  for (int f = 0; f < info.m_iNumFaces; ++f)
                                  {
                                      if (!BKFaceSearchByNode::IsCode(entry[f]))
                                          continue;
                                      face.Gather(info.m_pFaces[f], set.GetNodes(i));
                                      const int64_t bucket = buckets.Of(face.m_iSum);
                                      if (!buckets.Marked(bucket))
                                          continue;
                                      entry[f] = static_cast<int32_t>(-(bucket + 2));
                                      ++moved;
                                  }
                                  byNode.CountElement(static_cast<int>(p), entry, info.m_iNumFaces);
                              }
                              counts[static_cast<size_t>(p)].pending += moved;
                          }
                      });
        pending = 0;
        for (const PartCount& c : counts)
            pending += static_cast<size_t>(c.pending);
    }
    if (!byNode.Match(starts, entries))
        return failed();
    timer.TraceLapSeconds("Hashing");
    if (pending > 0 && !MatchPendingFaces(set, starts, entries, faces, pending, buckets, parts))
        return failed();
    timer.TraceLapSeconds("Finding neighbours");
    timer.TraceSeconds("Total.");
    return BKFaceNeighbourResult::Done;
}

namespace
{

BKElementSetView MakeView(const BKDataFEMElements& elements)
{
    BKElementSetView view;
    view.m_piTypes = elements.m_piElementTypes;
    view.m_iType = elements.m_iElementType;
    view.m_piStarts = elements.m_aiElementStart.GetData();
    view.m_piConnectivity = elements.m_aiConnectivity.GetData();
    view.m_iNumElements = elements.GetNumElements();
    view.m_iConnectivityCount = elements.m_aiConnectivity.GetCount();
    return view;
}

bool PassesFilter(const BKUbyteArray* flags, uint8_t mask, uint8_t value, int element)
{
    return !flags || ((*flags)[element] & mask) == value;
}

} // namespace

bool BKDataFEMElements::ComputeNeighbourInformation()
{
    if (HasNeighbourInformation())
        return true;
    delete m_paiFaceNeighbours;
    delete m_paiElementFaceStart;
    m_paiFaceNeighbours = new (std::nothrow) BKFaceNeighbourArray;
    m_paiElementFaceStart = new (std::nothrow) BKElementFaceStarts;
    // Any failure drops both arrays: half-built arrays would pass for computed ones and let
    // the queries read past their ends.
    BKIntArray starts;
    BKIntArray neighbours;
    if (m_paiFaceNeighbours && m_paiElementFaceStart &&
        BKComputeElementFaceNeighbours(MakeView(*this), starts, neighbours,
                                       "BKDataFEMElements::ComputeNeighbourInformation()") ==
            BKFaceNeighbourResult::Done)
    {
        // A set of one type has the same number of faces for every element.
        if (m_piElementTypes)
            m_paiElementFaceStart->Assign(starts, -1);
        else
            m_paiElementFaceStart->AssignStride(GetNumElements(),
                                                TypeInfo(m_iElementType).m_iNumFaces);
        m_paiFaceNeighbours->Assign(neighbours, *m_paiElementFaceStart);
        return true;
    }
    delete m_paiFaceNeighbours;
    delete m_paiElementFaceStart;
    m_paiFaceNeighbours = nullptr;
    m_paiElementFaceStart = nullptr;
    return false;
}

int BKDataFEMElements::ComputeFaceHashKey(int i, int f, int bucketCount) const
{
    return BKComputeElementFaceHashKey(MakeView(*this), i, f, bucketCount);
}

bool BKDataFEMElements::GetFaceNeighbour(int i, int f, int& outElement, int* outFace) const
{
    outElement = -1;
    if (outFace)
        *outFace = -1;
    if (!HasNeighbourInformation())
        return false;
    const int start = (*m_paiElementFaceStart)[i];
    if (start < 0 || f < 0 || f >= TypeInfo(GetElementType(i)).m_iNumFaces)
        return true;
    outElement = m_paiFaceNeighbours->Get(i, start + f);
    if (outFace && outElement >= 0)
    {
        const int neighbourStart = (*m_paiElementFaceStart)[outElement];
        const int n = TypeInfo(GetElementType(outElement)).m_iNumFaces;
        for (int k = 0; k < n && neighbourStart >= 0; ++k)
        {
            if (m_paiFaceNeighbours->Get(outElement, neighbourStart + k) == i)
            {
                *outFace = k;
                break;
            }
        }
    }
    return true;
}

bool BKDataFEMElements::IsOuterFace(int i, int f, const BKUbyteArray* flags, uint8_t mask,
                                    uint8_t value, const BKUbyteArray* visibility) const
{
    const int n = m_paiFaceNeighbours->Get(i, (*m_paiElementFaceStart)[i] + f);
    if (n < 0)
        return true;
    if (visibility && ((*visibility)[n] & 1) == 0)
        return true;
    if (!flags)
        return false;
    return ((*flags)[n] & mask) != value;
}

bool BKDataFEMElements::ComputeNodeElementIndex()
{
    FreeNodeElementIndex();
    const int numElements = GetNumElements();
    const int count = m_aiConnectivity.GetCount();
    const int* connectivity = m_aiConnectivity.GetData();
    // The elements the scans reach: up to the first whose nodes run past the connectivity.
    // The index serves them only when each starts where the scans find its nodes.
    int64_t used = 0;
    int covered = 0;
    int maxNode = -1;
    for (; covered < numElements; ++covered)
    {
        const int n = TypeInfo(GetElementType(covered)).m_iNumNodes;
        if (used + n > count)
            break;
        if (GetElementStart(covered) != used)
            return false;
        for (int k = 0; k < n; ++k)
            maxNode = std::max(maxNode, connectivity[used + k]);
        used += n;
    }
    BKIntArray& starts = m_aiNodeElementStart;
    BKIntArray& elements = m_aiNodeElements;
    if (!starts.Alloc(maxNode + 2, -1, true) ||
        (used > 0 && !elements.Alloc(static_cast<int>(used), -1, true)))
    {
        FreeNodeElementIndex();
        return false;
    }
    int* start = starts.GetData();
    std::fill(start, start + maxNode + 2, 0);
    for (int64_t p = 0; p < used; ++p)
    {
        if (connectivity[p] >= 0)
            ++start[connectivity[p] + 1];
    }
    for (int node = 0; node <= maxNode; ++node)
        start[node + 1] += start[node];
    // Filled in element order, each node's start moving to its end, then moved back.
    int64_t pos = 0;
    for (int i = 0; i < covered; ++i)
    {
        const int n = TypeInfo(GetElementType(i)).m_iNumNodes;
        for (int k = 0; k < n; ++k, ++pos)
        {
            if (connectivity[pos] >= 0)
                elements[start[connectivity[pos]]++] = i;
        }
    }
    for (int node = maxNode; node > 0; --node)
        start[node] = start[node - 1];
    start[0] = 0;
    return true;
}

void BKDataFEMElements::FreeNodeElementIndex()
{
    m_aiNodeElementStart.Free();
    m_aiNodeElements.Free();
}

bool BKDataFEMElements::GetElementsUsingNode(int node, BKIntArray& out) const
{
    if (HasNodeElementIndex() && node >= 0)
    {
        if (node + 1 < m_aiNodeElementStart.GetCount())
        {
            for (int j = m_aiNodeElementStart[node]; j < m_aiNodeElementStart[node + 1]; ++j)
                out.Add(m_aiNodeElements[j]);
        }
        return true;
    }
    const int numElements = GetNumElements();
    const int count = m_aiConnectivity.GetCount();
    const int* connectivity = m_aiConnectivity.GetData();
    int64_t pos = 0;
    for (int i = 0; i < numElements; ++i)
    {
        const int n = TypeInfo(GetElementType(i)).m_iNumNodes;
        if (pos + n > count)
            break;
        for (int k = 0; k < n; ++k)
        {
            if (connectivity[pos + k] == node)
                out.Add(i);
        }
        pos += n;
    }
    return true;
}

bool BKDataFEMElements::GetElementsUsingEdge(int a, int b, BKIntArray& out) const
{
    if (HasNodeElementIndex() && a >= 0)
    {
        if (a + 1 >= m_aiNodeElementStart.GetCount())
            return true;
        int last = -1;
        for (int j = m_aiNodeElementStart[a]; j < m_aiNodeElementStart[a + 1]; ++j)
        {
            const int i = m_aiNodeElements[j];
            if (i != last && HasCornerEdge(TypeInfo(GetElementType(i)), GetElementNodes(i), a, b))
                out.Add(i);
            last = i;
        }
        return true;
    }
    const int numElements = GetNumElements();
    const int count = m_aiConnectivity.GetCount();
    const int* connectivity = m_aiConnectivity.GetData();
    int64_t pos = 0;
    for (int i = 0; i < numElements; ++i)
    {
        const BKElementTypeInfo& info = TypeInfo(GetElementType(i));
        if (pos + info.m_iNumNodes > count)
            break;
        if (HasCornerEdge(info, connectivity + pos, a, b))
            out.Add(i);
        pos += info.m_iNumNodes;
    }
    return true;
}

bool BKDataFEMElements::CreateIFS(BKPartIFS* partIFS, const BKUbyteArray* flags, uint8_t mask,
                                  uint8_t value, const BKUbyteArray* visibility, bool outerOnly,
                                  bool cornerFacesOnly)
{
    if (!ComputeNeighbourInformation())
        return BKReportDebugError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__,
                                  "Error computing element neighbour information");
    const int numElements = GetNumElements();

    // Bit f of an element's entry tells that face f goes into the face set, found in parallel
    // for the count and kept for the fill; faces from the ninth on are asked again.
    struct Totals
    {
        int64_t polygons = 0;
        int64_t nodes = 0;
    };
    const int numParts = BKFaceSearchParts(numElements).Count();
    std::unique_ptr<uint8_t[]> faceBits(
        numElements > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(numElements)] : nullptr);
    std::vector<Totals> partTotals;
    try
    {
        partTotals.resize(static_cast<size_t>(numParts));
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__);
    }
    if (numElements > 0 && !faceBits)
        return BKReportAllocError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__);
    auto takes = [&](int i, int f)
    { return !outerOnly || IsOuterFace(i, f, flags, mask, value, visibility); };
    BKParallelFor(
        numParts, 1,
        [&](int64_t pb, int64_t pe)
        {
            for (int64_t p = pb; p < pe; ++p)
            {
                Totals totals;
                const int end = static_cast<int>(int64_t(numElements) * (p + 1) / numParts);
                for (int i = static_cast<int>(int64_t(numElements) * p / numParts); i < end; ++i)
                {
                    uint8_t bits = 0;
                    if (PassesFilter(flags, mask, value, i))
                    {
                        const int type = GetElementType(i);
                        const BKElementTypeInfo& info = TypeInfo(type);
                        if (info.m_iNumFaces == 0)
                        {
                            int polygons = 0;
                            int nodes = 0;
                            BKElementTypeGetSurfacePolygonCounts(type, -1, polygons, nodes,
                                                                 cornerFacesOnly);
                            totals.polygons += polygons;
                            totals.nodes += nodes;
                        }
                        for (int f = 0; f < info.m_iNumFaces; ++f)
                        {
                            if (!takes(i, f))
                                continue;
                            if (f < 8)
                                bits |= static_cast<uint8_t>(1u << f);
                            int polygons = 0;
                            int nodes = 0;
                            BKElementTypeGetSurfacePolygonCounts(type, f, polygons, nodes,
                                                                 cornerFacesOnly);
                            totals.polygons += polygons;
                            totals.nodes += nodes;
                        }
                    }
                    faceBits[static_cast<size_t>(i)] = bits;
                }
                partTotals[static_cast<size_t>(p)] = totals;
            }
        });
    int64_t numPolygons = 0;
    int64_t numNodes = 0;
    for (const Totals& totals : partTotals)
    {
        numPolygons += totals.polygons;
        numNodes += totals.nodes;
    }
    if (numPolygons < 1 || numNodes < 1)
        return true;
    if (numPolygons > INT_MAX || numNodes > INT_MAX ||
        !partIFS->Allocate(static_cast<int>(numPolygons), static_cast<int>(numNodes), true,
                           numElements, true, false, false))
        return BKReportAllocError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__);

    // Each part fills its own places, from where the parts before it end.
    BKIFS* ifs = partIFS->GetIFS();
    if (!ifs->SetPlacedCounts(static_cast<int>(numPolygons), static_cast<int>(numNodes)))
        return BKReportAllocError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__);
    Totals base;
    for (Totals& totals : partTotals)
    {
        const Totals own = totals;
        totals = base;
        base.polygons += own.polygons;
        base.nodes += own.nodes;
    }
    uint8_t* states = partIFS->GetElementStates();
    std::atomic<bool> mismatch{false};
    BKParallelFor(
        numParts, 1,
        [&](int64_t pb, int64_t pe)
        {
            for (int64_t part = pb; part < pe; ++part)
            {
                const Totals begin = partTotals[static_cast<size_t>(part)];
                const Totals end = part + 1 < numParts ? partTotals[static_cast<size_t>(part + 1)]
                                                       : Totals{numPolygons, numNodes};
                int64_t polygon = begin.polygons;
                int64_t node = begin.nodes;
                const int last = static_cast<int>(int64_t(numElements) * (part + 1) / numParts);
                for (int j = static_cast<int>(int64_t(numElements) * part / numParts); j < last;
                     ++j)
                {
                    bool added = false;
                    if (PassesFilter(flags, mask, value, j))
                    {
                        const int type = GetElementType(j);
                        const int numFaces = TypeInfo(type).m_iNumFaces;
                        const int* nodes = GetElementNodes(j);
                        const unsigned bits = faceBits[static_cast<size_t>(j)];
                        // A polygon past the part's counted places would be one the count
                        // did not see.
                        auto put = [&](const uint8_t* local, int count, uint8_t face)
                        {
                            if (polygon >= end.polygons || node + count > end.nodes)
                                return false;
                            ifs->PutPolygonAt(static_cast<int>(polygon), static_cast<int>(node),
                                              nodes, local, static_cast<uint8_t>(count), j, face);
                            ++polygon;
                            node += count;
                            return true;
                        };
                        bool ok = true;
                        if (numFaces == 0)
                        {
                            added = true;
                            ok = BKElementTypeForEachSurfacePolygon(type, -1, cornerFacesOnly, put);
                        }
                        for (int f = 0; f < numFaces && ok; ++f)
                        {
                            if (f < 8 ? (bits >> f & 1u) == 0 : !takes(j, f))
                                continue;
                            added = true;
                            ok = BKElementTypeForEachSurfacePolygon(type, f, cornerFacesOnly, put);
                        }
                        if (!ok)
                            mismatch = true;
                    }
                    uint8_t state = added ? 0 : 1;
                    if (visibility && (*visibility)[j] != 0)
                        state |= 2;
                    if (flags)
                        state |= (*flags)[j];
                    states[j] = state;
                }
                if (polygon != end.polygons || node != end.nodes)
                    mismatch = true;
            }
        });
    if (mismatch)
    {
        partIFS->Free();
        return BKReportDebugError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__,
                                  "Surface polygons differ from their count");
    }
    return true;
}
