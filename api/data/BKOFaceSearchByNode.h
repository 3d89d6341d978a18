// The face-neighbour search for solid faces whose nodes are all distinct. Such a face matches
// only a face with the same node set, and the two share their smallest node: the faces are
// listed per chunk of smallest nodes (an aligned range of node indices holding about a cache's
// worth of faces) and each chunk is matched on its own, its faces grouped by smallest node with
// a counting sort. The elements of one chunk lie close together in a meshed model, so their
// nodes are gathered from cache, and no face is written or read twice. The faces of a set
// match in falling face index, as the bucket search of BKComputeElementFaceNeighbours
// matches them.
//
// Faces that repeat a node (or hold a negative one) match by node containment within the
// buckets of the node sum instead; they and every face of their buckets are left to the bucket
// search, which marks those buckets in a BKFaceBuckets.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BKOElementNeighbours.h"
#include "BKOElementType.h"

// Types outside the table are treated as the empty end record, so a stray type number can
// never index past the table.
inline const BKElementTypeInfo& BKFaceSearchTypeInfo(int type)
{
    if (type < 0 || type >= BK_NUM_ELEMENT_TYPES)
        type = BK_ELEMENT_NULL;
    return BKElementTypeTable[type];
}

// Faces per element the searches take at most (the local face fits in 3 bits).
constexpr int kFaceSearchMaxLocalFaces = 8;

// Whether the faces of element i take part in the matching: a solid type of at most eight
// faces whose node list lies inside the connectivity.
inline bool BKFaceSearchTakesElement(const BKElementSetView& set, int i,
                                     const BKElementTypeInfo& info)
{
    const int64_t start = set.m_piStarts[i];
    return info.m_bSolid && info.m_iNumFaces <= kFaceSearchMaxLocalFaces && start >= 0 &&
           start + info.m_iNumNodes <= set.m_iConnectivityCount;
}

// Element -> the index of its first face: the array, or for a set of one type the stride.
struct BKFaceStartTable
{
    const int32_t* m_piStarts = nullptr;
    int32_t m_iStride = 0;

    int32_t operator[](int i) const
    {
        return m_piStarts ? m_piStarts[i] : m_iStride > 0 ? i * m_iStride : -1;
    }
    // Where the array holds element i's entry, for a prefetch; the table itself without one.
    const void* Address(int i) const
    {
        return m_piStarts ? static_cast<const void*>(m_piStarts + i) : this;
    }
};

// The nodes of one face as the searches see them.
struct BKSearchFace
{
    int32_t m_aiNodes[8];
    int m_iNumNodes = 0;
    int64_t m_iSum = 0;
    int32_t m_iSmallest = 0;
    // A node repeated, or a negative one: matched by containment in the bucket search.
    bool m_bIrregular = false;

    void Gather(const BKElementFace& face, const int32_t* elementNodes)
    {
        m_iNumNodes = face.m_iNumNodes;
        if (m_iNumNodes == 4)
        {
            // The faces of hexahedra, the bulk of big models, without the general loops.
            int32_t* v = m_aiNodes;
            for (int k = 0; k < 4; ++k)
                v[k] = elementNodes[face.m_aiNodes[k]];
            m_iSum = int64_t(v[0]) + v[1] + v[2] + v[3];
            m_iSmallest = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
            m_bIrregular = (v[0] == v[1]) | (v[0] == v[2]) | (v[0] == v[3]) | (v[1] == v[2]) |
                           (v[1] == v[3]) | (v[2] == v[3]) | (m_iSmallest < 0);
            return;
        }
        m_iSum = 0;
        m_iSmallest = INT32_MAX;
        m_bIrregular = false;
        for (int k = 0; k < m_iNumNodes; ++k)
        {
            const int32_t v = elementNodes[face.m_aiNodes[k]];
            for (int j = 0; j < k; ++j)
                m_bIrregular |= m_aiNodes[j] == v;
            m_aiNodes[k] = v;
            m_iSum += v;
            m_iSmallest = v < m_iSmallest ? v : m_iSmallest;
        }
        m_bIrregular |= m_iSmallest < 0;
    }
};

// The buckets of the bucket search (node sum modulo the bucket count, half the face count)
// and the ones it keeps for itself, those holding an irregular face.
class BKFaceBuckets
{
public:
    explicit BKFaceBuckets(int count);
    int Count() const { return m_iCount; }
    int64_t Of(int64_t sum) const
    {
        // The remainder of sums that fit in 32 bits by a multiplication (exact for every
        // 32-bit dividend and divisor); a division per face would cost more than the rest.
        if (sum >= 0 && sum <= UINT32_MAX)
            return static_cast<int64_t>(
                (static_cast<unsigned __int128>(m_uiInverse * static_cast<uint64_t>(sum)) *
                 static_cast<uint32_t>(m_iCount)) >>
                64);
        const int64_t bucket = sum % m_iCount;
        return bucket < 0 ? bucket + m_iCount : bucket;
    }
    // Room for the marks, untouched until marked; false when it cannot be had.
    bool AllocateMarks();
    // From several threads at once.
    void Mark(int64_t bucket)
    {
        std::atomic_ref<uint64_t>(m_pMarks.get()[static_cast<size_t>(bucket) >> 6])
            .fetch_or(uint64_t(1) << (bucket & 63), std::memory_order_relaxed);
    }
    bool Marked(int64_t bucket) const
    {
        return m_pMarks && (m_pMarks.get()[static_cast<size_t>(bucket) >> 6] >> (bucket & 63) & 1);
    }

private:
    struct Free
    {
        void operator()(uint64_t* p) const { std::free(p); }
    };
    int m_iCount;
    uint64_t m_uiInverse;
    std::unique_ptr<uint64_t[], Free> m_pMarks;
};

// The elements in fixed parts for the parallel passes; the parts depend on the element count
// alone.
struct BKFaceSearchParts
{
    explicit BKFaceSearchParts(int numElements);
    int Count() const { return m_iParts; }
    int Begin(int64_t p) const { return static_cast<int>(int64_t(m_iElements) * p / m_iParts); }

    int m_iElements;
    int m_iParts;
};

// Until the search by node has matched it, the entry of a face it takes holds the code of the
// face's chunk, below every bucket code of the bucket search (-(b + 2), b < 2^30).
class BKFaceSearchByNode
{
public:
    // maxNode: the largest node of a face the search may see; solidFaces: how many faces
    // take part in any search.
    BKFaceSearchByNode(const BKElementSetView& set, const BKFaceSearchParts& parts, int32_t maxNode,
                       int64_t solidFaces);
    // Room for the per-part counts; false when it cannot be had.
    bool Allocate();
    // The entry of a regular face until it is matched.
    int32_t CodeOf(const BKSearchFace& face) const
    {
        return ChunkCode(static_cast<uint32_t>(face.m_iSmallest) >> m_iShift);
    }
    static bool IsCode(int32_t entry) { return entry <= ChunkCode(0); }
    // Counts an element of part `part` once in each chunk its entries name; each part from
    // one thread. ClearPart drops the part's counts before they are made again.
    void CountElement(int part, const int32_t* entries, int numFaces)
    {
        uint32_t chunks[kFaceSearchMaxLocalFaces];
        const int n = ElementChunks(entries, numFaces, chunks);
        uint32_t* own = m_aiPartChunks.data() + static_cast<size_t>(part) * m_iNumChunks;
        for (int k = 0; k < n; ++k)
            ++own[chunks[k]];
    }
    void ClearPart(int part);
    // Lists the counted elements per chunk and matches every chunk's faces: each coded entry
    // becomes the element across the face, or -1. False when the lists cannot be had.
    bool Match(const BKFaceStartTable& starts, int32_t* entries);

private:
    struct Face;
    struct Scratch;
    static constexpr int32_t kFirstCode = -(int32_t(1) << 30) - 2;
    static constexpr int32_t ChunkCode(uint32_t chunk)
    {
        return kFirstCode - static_cast<int32_t>(chunk);
    }
    // The distinct chunks that coded entries name.
    static int ElementChunks(const int32_t* entries, int numFaces, uint32_t* chunks)
    {
        int n = 0;
        for (int f = 0; f < numFaces; ++f)
        {
            if (!IsCode(entries[f]))
                continue;
            const uint32_t c = static_cast<uint32_t>(kFirstCode - entries[f]);
            bool seen = false;
            for (int k = 0; k < n; ++k)
                seen |= chunks[k] == c;
            if (!seen)
                chunks[n++] = c;
        }
        return n;
    }
    void MatchChunk(uint32_t chunk, const BKFaceStartTable& starts, int32_t* entries,
                    Scratch& scratch);
    // Matches the faces of one smallest node, given by their places in the scratch.
    void MatchGroup(uint32_t* group, size_t count, const BKFaceStartTable& starts, int32_t* entries,
                    Scratch& scratch) const;

    const BKElementSetView& m_Set;
    const BKFaceSearchParts& m_Parts;
    int m_iShift = 0;
    size_t m_iNumChunks = 1;
    // Per part and chunk: the part's elements in the chunk, later where the next one goes.
    std::vector<uint32_t> m_aiPartChunks;
    // Per chunk: where its list begins; one more for the end.
    std::vector<size_t> m_aiChunkBegin;
    // The elements of every chunk, during Match.
    const int32_t* m_piLists = nullptr;
};
