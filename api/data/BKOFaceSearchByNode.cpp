#include "BKOFaceSearchByNode.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "BKOObject.h"
#include "BKOParallel.h"

namespace
{
// Faces aimed at per chunk: their records and their elements' nodes stay in a core's cache.
constexpr int64_t kChunkFaces = int64_t(1) << 13;
// Elements per part: at least this many, at most this many parts.
constexpr int64_t kMinPartElements = 16384;
constexpr int64_t kMaxParts = 64;

constexpr int32_t kUnmatched = INT32_MIN;

} // namespace

BKFaceBuckets::BKFaceBuckets(int count)
    : m_iCount(count > 1 ? count : 1), m_uiInverse(UINT64_MAX / static_cast<uint32_t>(m_iCount) + 1)
{
}

bool BKFaceBuckets::AllocateMarks()
{
    // calloc: the pages no mark touches are never faulted in.
    const size_t words = (static_cast<size_t>(m_iCount) + 63) / 64;
    m_pMarks.reset(static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t))));
    return m_pMarks != nullptr;
}

BKFaceSearchParts::BKFaceSearchParts(int numElements)
    : m_iElements(numElements > 0 ? numElements : 0),
      m_iParts(static_cast<int>(std::clamp<int64_t>(m_iElements / kMinPartElements, 1, kMaxParts)))
{
}

// One face of a chunk: its element and local face, and its nodes in rising order.
struct BKFaceSearchByNode::Face
{
    int32_t m_iElement;
    uint8_t m_iLocal;
    uint8_t m_iNumNodes;
    int32_t m_aiNodes[8];

    // Equal node counts and nodes; faces of one chunk with the same smallest node only.
    bool SameNodes(const Face& other) const
    {
        return m_iNumNodes == other.m_iNumNodes &&
               std::equal(m_aiNodes + 1, m_aiNodes + m_iNumNodes, other.m_aiNodes + 1);
    }
    // In one group: by node count, by nodes, and within equal node sets in falling face
    // index (the later element first, within one element the later face).
    bool Before(const Face& other) const
    {
        if (m_iNumNodes != other.m_iNumNodes)
            return m_iNumNodes < other.m_iNumNodes;
        for (int k = 1; k < m_iNumNodes; ++k)
        {
            if (m_aiNodes[k] != other.m_aiNodes[k])
                return m_aiNodes[k] < other.m_aiNodes[k];
        }
        return m_iElement != other.m_iElement ? m_iElement > other.m_iElement
                                              : m_iLocal > other.m_iLocal;
    }
};

namespace
{
void SortNodes(int32_t* v, int n)
{
    if (n == 4)
    {
        auto order = [v](int a, int b)
        {
            const int32_t low = std::min(v[a], v[b]);
            v[b] = std::max(v[a], v[b]);
            v[a] = low;
        };
        order(0, 1);
        order(2, 3);
        order(0, 2);
        order(1, 3);
        order(1, 2);
        return;
    }
    for (int k = 1; k < n; ++k)
    {
        const int32_t x = v[k];
        int j = k;
        for (; j > 0 && v[j - 1] > x; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}
} // namespace

// What one thread reuses from chunk to chunk.
struct BKFaceSearchByNode::Scratch
{
    std::vector<Face> m_Faces;
    std::vector<uint32_t> m_Order;
    std::vector<uint32_t> m_Offsets;
    std::vector<int32_t> m_Across;
};

BKFaceSearchByNode::BKFaceSearchByNode(const BKElementSetView& set, const BKFaceSearchParts& parts,
                                       int32_t maxNode, int64_t solidFaces)
    : m_Set(set), m_Parts(parts)
{
    const int64_t wanted = std::max<int64_t>(1, solidFaces / kChunkFaces);
    const uint32_t top = maxNode > 0 ? static_cast<uint32_t>(maxNode) : 0;
    while (m_iShift < 31 && int64_t(top >> m_iShift) + 1 > wanted)
        ++m_iShift;
    m_iNumChunks = static_cast<size_t>(top >> m_iShift) + 1;
}

bool BKFaceSearchByNode::Allocate()
{
    try
    {
        m_aiPartChunks.assign(static_cast<size_t>(m_Parts.Count()) * m_iNumChunks, 0);
        m_aiChunkBegin.assign(m_iNumChunks + 1, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

void BKFaceSearchByNode::ClearPart(int part)
{
    uint32_t* own = m_aiPartChunks.data() + static_cast<size_t>(part) * m_iNumChunks;
    std::fill(own, own + m_iNumChunks, 0u);
}

bool BKFaceSearchByNode::Match(const BKFaceStartTable& starts, int32_t* entries)
{
    const int numParts = m_Parts.Count();
    // Each chunk's list holds its parts' elements in part order.
    size_t total = 0;
    for (size_t c = 0; c < m_iNumChunks; ++c)
    {
        m_aiChunkBegin[c] = total;
        for (int p = 0; p < numParts; ++p)
        {
            uint32_t& slot = m_aiPartChunks[static_cast<size_t>(p) * m_iNumChunks + c];
            const uint32_t n = slot;
            slot = static_cast<uint32_t>(total - m_aiChunkBegin[c]);
            total += n;
        }
    }
    m_aiChunkBegin[m_iNumChunks] = total;
    if (total == 0)
        return true;
    std::unique_ptr<int32_t, decltype(&std::free)> lists(
        static_cast<int32_t*>(BKMallocLarge(total * sizeof(int32_t))), &std::free);
    if (!lists)
        return false;
    int32_t* list = lists.get();
    m_piLists = list;
    BKParallelFor(numParts, 1,
                  [&](int64_t pb, int64_t pe)
                  {
                      uint32_t chunks[kFaceSearchMaxLocalFaces];
                      for (int64_t p = pb; p < pe; ++p)
                      {
                          uint32_t* offsets =
                              m_aiPartChunks.data() + static_cast<size_t>(p) * m_iNumChunks;
                          for (int i = m_Parts.Begin(p); i < m_Parts.Begin(p + 1); ++i)
                          {
                              const int numFaces =
                                  BKFaceSearchTypeInfo(m_Set.GetType(i)).m_iNumFaces;
                              if (numFaces == 0)
                                  continue;
                              const int n = ElementChunks(entries + starts[i], numFaces, chunks);
                              for (int k = 0; k < n; ++k)
                                  list[m_aiChunkBegin[chunks[k]] + offsets[chunks[k]]++] = i;
                          }
                      }
                  });

    // The chunks' work differs widely, so each thread takes the next chunk when it is done.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const int threads = BKGetParallelThreads();
    BKParallelSlices(threads,
                     [&](int)
                     {
                         Scratch scratch;
                         try
                         {
                             for (size_t c = next++; c < m_iNumChunks && !failed.load(); c = next++)
                                 MatchChunk(static_cast<uint32_t>(c), starts, entries, scratch);
                         }
                         catch (const std::bad_alloc&)
                         {
                             failed.store(true);
                         }
                     });
    m_piLists = nullptr;
    return !failed.load();
}

void BKFaceSearchByNode::MatchChunk(uint32_t chunk, const BKFaceStartTable& starts,
                                    int32_t* entries, Scratch& scratch)
{
    const size_t begin = m_aiChunkBegin[chunk];
    const size_t end = m_aiChunkBegin[chunk + 1];
    const int32_t code = ChunkCode(chunk);
    std::vector<Face>& faces = scratch.m_Faces;
    faces.clear();
    for (size_t k = begin; k < end; ++k)
    {
        const int32_t e = m_piLists[k];
        const BKElementTypeInfo& info = BKFaceSearchTypeInfo(m_Set.GetType(e));
        const int32_t* nodes = m_Set.GetNodes(e);
        int32_t* entry = entries + starts[e];
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            // The element's other chunks are matched on other threads meanwhile.
            std::atomic_ref<int32_t> slot(entry[f]);
            if (slot.load(std::memory_order_relaxed) != code)
                continue;
            slot.store(-1, std::memory_order_relaxed);
            const BKElementFace& local = info.m_pFaces[f];
            Face& face = faces.emplace_back();
            face.m_iElement = e;
            face.m_iLocal = static_cast<uint8_t>(f);
            face.m_iNumNodes = local.m_iNumNodes;
            for (int n = 0; n < local.m_iNumNodes; ++n)
                face.m_aiNodes[n] = nodes[local.m_aiNodes[n]];
            SortNodes(face.m_aiNodes, local.m_iNumNodes);
        }
    }
    const size_t count = faces.size();
    if (count < 2)
        return;

    // Grouped by smallest node: counted when the chunk's node range is small against its faces,
    // else sorted.
    const uint32_t base = chunk << m_iShift;
    std::vector<uint32_t>& order = scratch.m_Order;
    order.resize(count);
    const size_t range = size_t(1) << m_iShift;
    if (range <= 4 * count + 1024)
    {
        std::vector<uint32_t>& offsets = scratch.m_Offsets;
        offsets.assign(range + 1, 0);
        for (const Face& f : faces)
            ++offsets[static_cast<uint32_t>(f.m_aiNodes[0]) - base + 1];
        for (size_t v = 1; v <= range; ++v)
            offsets[v] += offsets[v - 1];
        for (size_t k = 0; k < count; ++k)
            order[offsets[static_cast<uint32_t>(faces[k].m_aiNodes[0]) - base]++] =
                static_cast<uint32_t>(k);
    }
    else
    {
        for (size_t k = 0; k < count; ++k)
            order[k] = static_cast<uint32_t>(k);
        std::sort(order.begin(), order.end(),
                  [&faces](uint32_t a, uint32_t b)
                  { return faces[a].m_aiNodes[0] < faces[b].m_aiNodes[0]; });
    }
    for (size_t g = 0; g < count;)
    {
        const int32_t smallest = faces[order[g]].m_aiNodes[0];
        size_t last = g + 1;
        while (last < count && faces[order[last]].m_aiNodes[0] == smallest)
            ++last;
        if (last - g > 1)
            MatchGroup(order.data() + g, last - g, starts, entries, scratch);
        g = last;
    }
}

void BKFaceSearchByNode::MatchGroup(uint32_t* group, size_t count, const BKFaceStartTable& starts,
                                    int32_t* entries, Scratch& scratch) const
{
    const std::vector<Face>& faces = scratch.m_Faces;
    auto put = [&](const Face& a, int32_t across)
    {
        std::atomic_ref<int32_t>(entries[starts[a.m_iElement] + a.m_iLocal])
            .store(across, std::memory_order_relaxed);
    };
    auto link = [&](const Face& a, const Face& b)
    {
        if (a.m_iElement == b.m_iElement)
            return;
        put(a, b.m_iElement);
        put(b, a.m_iElement);
    };
    if (count == 2)
    {
        if (faces[group[0]].SameNodes(faces[group[1]]))
            link(faces[group[0]], faces[group[1]]);
        return;
    }
    // Equal sets next to each other, each in falling face index.
    std::sort(group, group + count,
              [&faces](uint32_t a, uint32_t b) { return faces[a].Before(faces[b]); });
    for (size_t r = 0; r < count;)
    {
        const Face& first = faces[group[r]];
        size_t last = r + 1;
        while (last < count && faces[group[last]].SameNodes(first))
            ++last;
        const size_t n = last - r;
        const uint32_t* run = group + r;
        r = last;
        if (n == 2)
            link(first, faces[run[1]]);
        if (n <= 2)
            continue;
        // More than two faces with one set (copied elements): each unmatched face, in falling
        // face index, takes every later unmatched face of another element, and ends up naming
        // the element of the last.
        std::vector<int32_t>& across = scratch.m_Across;
        across.assign(n, kUnmatched);
        for (size_t a = 0; a < n; ++a)
        {
            if (across[a] != kUnmatched)
                continue;
            for (size_t b = a + 1; b < n; ++b)
            {
                const Face& p = faces[run[a]];
                const Face& q = faces[run[b]];
                if (across[b] != kUnmatched || q.m_iElement == p.m_iElement)
                    continue;
                across[a] = q.m_iElement;
                across[b] = p.m_iElement;
            }
        }
        for (size_t k = 0; k < n; ++k)
        {
            if (across[k] != kUnmatched)
                put(faces[run[k]], across[k]);
        }
    }
}
