/*
 * Cuts an element list into leaves, short ranges of consecutive elements, and caches them with
 * bounding boxes for several node sets. GetLeaves returns the leaf starts, plus the boxes if they
 * are cached for the given nodes; otherwise boxes made elsewhere can be handed in through
 * KeepBoxes, which adds the group boxes. Starts depend on the elements alone, boxes also on the
 * nodes' modification stamp, so new elements empty the cache while changed nodes merely miss. A
 * mutex guards the shared state, but the costly work runs outside it, and results are checked
 * against the current key before they are stored.
 */
#include "BKOElementLeafIndex.h"

#include "BKOArray.h"
#include "BKOFEMElements.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOSurfaceIntersector.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace
{
constexpr int kLeafElements = BKElementLeaves::kLeafElements;
// Elements, leaves and nodes one thread takes at least.
constexpr int64_t kElementChunk = 16384;

// Whether elements e - 1 and e share a side node.
bool FollowsNeighbour(const BKDataFEMElements& elements, int e)
{
    // Needs e to be at least 1. An element without side nodes joins nothing, as its loop is empty.
    const int a = BKSurfaceIntersector::GetNumSideNodes(elements.GetElementType(e - 1));
    const int b = BKSurfaceIntersector::GetNumSideNodes(elements.GetElementType(e));
    const int* previous = elements.GetElementNodes(e - 1);
    const int* nodes = elements.GetElementNodes(e);
    for (int i = 0; i < b; ++i)
    {
        for (int j = 0; j < a; ++j)
        {
            if (nodes[i] == previous[j])
                return true;
        }
    }
    return false;
}

// The leaves: the elements fall into runs of neighbours; a run of at least
// kMinLeafElements starts a segment, shorter runs join the segment before them, and each
// segment is cut into leaves of near-equal size of at most kLeafElements. Every leaf but
// those of the first segment has at least kMinLeafElements elements. Throws std::bad_alloc.
std::vector<int32_t> MakeStarts(const BKDataFEMElements& elements)
{
    const int n = elements.GetNumElements();
    // One byte per element lets the threads write neighbouring entries without sharing storage,
    // which a vector of bool would not.
    std::vector<uint8_t> joined(static_cast<size_t>(n));
    BKParallelFor(n, kElementChunk,
                  [&](int64_t begin, int64_t end)
                  {
                      for (int e = static_cast<int>(begin); e < end; ++e)
                          joined[static_cast<size_t>(e)] = e > 0 && FollowsNeighbour(elements, e);
                  });
    std::vector<int32_t> starts;
    auto cut = [&starts](int first, int last)
    {
        // Rounds up, then spreads the elements evenly: if kLeafElements were 8, 20 elements would
        // give 3 leaves starting at 0, 6 and 13. The 64-bit leaf count keeps the product below
        // from overflowing.
        const int64_t leaves = (last - first + kLeafElements - 1) / kLeafElements;
        for (int64_t k = 0; k < leaves; ++k)
            starts.push_back(static_cast<int32_t>(first + (last - first) * k / leaves));
    };
    int segment = 0;
    for (int run = 0; run < n;)
    {
        int next = run + 1;
        while (next < n && joined[static_cast<size_t>(next)])
            ++next;
        // The second condition avoids cutting an empty segment. If kMinLeafElements were 4, runs
        // of 2, 10, 1 and 12 would give segments starting at 0, 2 and 13, the single element
        // joining the run of 10.
        if (next - run >= BKElementLeaves::kMinLeafElements && run > segment)
        {
            cut(segment, run);
            segment = run;
        }
        run = next;
    }
    cut(segment, n);
    // The closing entry lets leaf k span starts[k] to starts[k + 1]; without elements it is the
    // only one.
    starts.push_back(n);
    return starts;
}

// The box of each group of leaves. Throws std::bad_alloc.
std::vector<BKBoundingBox> MakeGroupBoxes(const std::vector<BKBoundingBox>& boxes)
{
    const size_t groups =
        (boxes.size() + BKElementLeaves::kGroupLeaves - 1) / BKElementLeaves::kGroupLeaves;
    std::vector<BKBoundingBox> out(groups);
    for (size_t g = 0; g < groups; ++g)
    {
        out[g].SetUndefined();
        const size_t last = std::min(boxes.size(), (g + 1) * BKElementLeaves::kGroupLeaves);
        for (size_t k = g * BKElementLeaves::kGroupLeaves; k < last; ++k)
        {
            // Leaves without a valid box are skipped, so a group made only of such leaves stays
            // undefined.
            if (boxes[k].IsValid())
                out[g].Expand(boxes[k]);
        }
    }
    return out;
}
} // namespace

// True promises only the starts: out.boxes stays null when this node set is not cached. False
// means no coordinates or no memory.
bool BKElementLeafCache::GetLeaves(const BKDataFEMElements& elements, int elementsVersion,
                                   const BKNodes& nodes, BKElementLeaves& out)
{
    out = BKElementLeaves();
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    if (!coordinates)
        return false;
    const ElementsKey key{&elements, elementsVersion, elements.GetNumElements(),
                          elements.m_aiConnectivity.GetCount()};
    const uint64_t stamp = nodes.GetModificationStamp();
    std::shared_ptr<const std::vector<int32_t>> starts;
    {
        const std::lock_guard<std::mutex> guard(m_Lock);
        // Boxes are stored per leaf and per element, so they are dropped together with the starts
        // they belong to.
        if (!(m_Key == key))
        {
            m_pStarts.reset();
            for (Entry& entry : m_aEntries)
                entry = Entry();
            m_Key = key;
        }
        starts = m_pStarts;
        for (Entry& entry : m_aEntries)
        {
            if (entry.boxes && entry.stamp == stamp && entry.numNodes == coordinates->GetCount())
            {
                entry.lastUse = ++m_uiUses;
                // Shared ownership keeps these arrays alive for the caller even if the entry is
                // replaced later.
                out.starts = m_pStarts;
                out.boxes = entry.boxes;
                out.groupBoxes = entry.groupBoxes;
                out.elementBoxes = entry.elementBoxes;
                out.nodeBox = entry.nodeBox;
                return true;
            }
        }
    }
    // Made without the lock, so that other node sets are served meanwhile.
    try
    {
        if (!starts)
            starts = std::make_shared<const std::vector<int32_t>>(MakeStarts(elements));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    {
        const std::lock_guard<std::mutex> guard(m_Lock);
        // Another thread may have stored its starts or changed the key meanwhile; then the ones
        // made here serve this caller only.
        if (m_Key == key && !m_pStarts)
            m_pStarts = starts;
    }
    out.starts = starts;
    return true;
}

void BKElementLeafCache::KeepBoxes(const BKDataFEMElements& elements, int elementsVersion,
                                   const BKNodes& nodes, const BKElementLeaves& leaves,
                                   BKLeafBoxes&& boxes, const BKBoundingBox& nodeBox)
{
    const ElementsKey key{&elements, elementsVersion, elements.GetNumElements(),
                          elements.m_aiConnectivity.GetCount()};
    Entry made;
    made.stamp = nodes.GetModificationStamp();
    made.numNodes = nodes.GetNumNodes();
    made.nodeBox = nodeBox;
    try
    {
        // Has to come before the next statement, which moves the leaf boxes away.
        made.groupBoxes =
            std::make_shared<const std::vector<BKBoundingBox>>(MakeGroupBoxes(boxes.leaves));
        made.boxes = std::make_shared<const std::vector<BKBoundingBox>>(std::move(boxes.leaves));
        made.elementBoxes =
            std::make_shared<const std::vector<BKElementBox>>(std::move(boxes.elements));
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(m_Lock);
    // Compares the pointers, not the contents: boxes are kept only for the very starts held here.
    if (!(m_Key == key) || m_pStarts != leaves.starts)
        return;
    Entry* slot = &m_aEntries[0];
    for (Entry& entry : m_aEntries)
    {
        // Another thread already stored boxes for this node set. Otherwise the least recently used
        // entry is replaced.
        if (entry.boxes && entry.stamp == made.stamp && entry.numNodes == made.numNodes)
            return;
        if (entry.lastUse < slot->lastUse)
            slot = &entry;
    }
    made.lastUse = ++m_uiUses;
    *slot = std::move(made);
}

void BKElementLeafCache::Clear()
{
    const std::lock_guard<std::mutex> guard(m_Lock);
    m_Key = ElementsKey();
    m_pStarts.reset();
    for (Entry& entry : m_aEntries)
        entry = Entry();
    std::fill(std::begin(m_aSeen), std::end(m_aSeen), uint64_t(0));
    m_pMemory.reset();
}

// Hands over ownership, so a second taker gets null until KeepMemory returns an object.
std::unique_ptr<BKExtractionMemory> BKElementLeafCache::TakeMemory()
{
    const std::lock_guard<std::mutex> guard(m_Lock);
    return std::move(m_pMemory);
}

void BKElementLeafCache::KeepMemory(std::unique_ptr<BKExtractionMemory> memory)
{
    const std::lock_guard<std::mutex> guard(m_Lock);
    // Only one object is held; a further one is freed with the parameter.
    if (!m_pMemory)
        m_pMemory = std::move(memory);
}

// Records the stamp on its first appearance. The slots are overwritten in turn, so a stamp pushed
// out by newer ones counts as new again.
bool BKElementLeafCache::SeenBefore(const BKNodes& nodes)
{
    const uint64_t stamp = nodes.GetModificationStamp();
    const std::lock_guard<std::mutex> guard(m_Lock);
    for (const uint64_t seen : m_aSeen)
        if (seen == stamp)
            return true;
    m_aSeen[m_iNextSeen] = stamp;
    m_iNextSeen = (m_iNextSeen + 1) % kRememberedNodeSets;
    return false;
}

int BKElementLeafCache::GetNumNodeSets() const
{
    const std::lock_guard<std::mutex> guard(m_Lock);
    int count = 0;
    for (const Entry& entry : m_aEntries)
        count += entry.boxes ? 1 : 0;
    return count;
}
