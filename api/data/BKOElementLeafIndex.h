// Leaves of neighbouring elements of a FEM part (BKElementLeafCache), for extractions that
// need only the elements near a surface, such as the cut by a plane: the elements in their
// own order cut into leaves of up to a few dozen, a leaf ending where the next element shares
// no node with the one before it, and per node set each leaf's box. An extraction tests the
// boxes and looks only at the elements of the leaves the surface may pass through, reading
// them in order, as they lie in memory.
//
// The leaves follow the connectivity alone and are made once for an element set. The boxes
// are made by a cut that looks at every element: the first cut of the part's own nodes, and
// of another node set the cut after the first (a set cut once gets none). They are kept for
// the last few node sets, each under its node set's modification stamp, so a changed or another set
// gets boxes of its own. The cache also keeps the buffers of the part's last extraction for
// the next one. The element order of meshes
// from meshers and solvers keeps neighbours together; where it does not, the boxes grow and more
// leaves are looked at, the result staying the same.
#pragma once

#include "BKOBoundingBox.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class BKDataFEMElements;
class BKNodes;

// The leaves over one node set: leaf k holds the elements starts[k] up to (not including)
// starts[k + 1]. A box covers the side nodes of the leaf's elements that address the node
// set (other elements are never cut) and spans everything when one of those nodes has a
// coordinate that is not finite; a leaf whose elements are never cut has an invalid box.
struct BKElementLeaves
{
    // The most elements of a leaf, and the fewest of a leaf of neighbours.
    static constexpr int kLeafElements = 16;
    static constexpr int kMinLeafElements = 8;

    // Leaves come in groups of kGroupLeaves (the last may be smaller), each with the box of
    // its leaves' boxes, which a surface is tested against first.
    static constexpr int kGroupLeaves = 64;

    std::shared_ptr<const std::vector<int32_t>> starts;
    std::shared_ptr<const std::vector<BKBoundingBox>> boxes;
    std::shared_ptr<const std::vector<BKBoundingBox>> groupBoxes;
    // The box of all the node set's coordinates, as BKBoundingBox::Expand finds it.
    BKBoundingBox nodeBox;

    int GetNumLeaves() const { return starts ? static_cast<int>(starts->size()) - 1 : 0; }
};

// What an extraction keeps of its memory between its runs over a part, so that the next
// run finds its buffers made (fresh memory costs a page fault per page).
class BKExtractionMemory
{
public:
    virtual ~BKExtractionMemory() = default;
};

class BKElementLeafCache
{
public:
    // The node sets whose boxes are kept.
    static constexpr int kMaxNodeSets = 3;

    BKElementLeafCache() = default;
    BKElementLeafCache(const BKElementLeafCache&) = delete;
    BKElementLeafCache& operator=(const BKElementLeafCache&) = delete;

    // The leaves of the elements (at the version their part counts), made when the cache
    // holds none, with their boxes over the nodes when the cache holds them (else null: the
    // caller makes them, see KeepBoxes); false, out empty, when memory runs out. Safe to
    // call from several threads at once, as KeepBoxes.
    bool GetLeaves(const BKDataFEMElements& elements, int elementsVersion, const BKNodes& nodes,
                   BKElementLeaves& out);
    // Keeps the boxes of the leaves GetLeaves gave (one per leaf, as BKElementLeaves tells)
    // over the nodes, with the box of all their coordinates, for the node set as it is now.
    void KeepBoxes(const BKDataFEMElements& elements, int elementsVersion, const BKNodes& nodes,
                   const BKElementLeaves& leaves, std::vector<BKBoundingBox>&& boxes,
                   const BKBoundingBox& nodeBox);
    // Drops everything.
    void Clear();
    // The memory the last extraction left, or null: the caller's until it gives it back.
    std::unique_ptr<BKExtractionMemory> TakeMemory();
    // Kept for the next extraction, unless another one was given back meanwhile.
    void KeepMemory(std::unique_ptr<BKExtractionMemory> memory);
    // The node sets whose boxes are held.
    int GetNumNodeSets() const;
    // Whether the node set, as it is now, was asked about before (among the last
    // kRememberedNodeSets); the first time it is noted and the answer is false. Making a set's
    // boxes costs more than a cut of every element, so a set cut only once (an animation
    // frame's displaced nodes) gets none.
    bool SeenBefore(const BKNodes& nodes);
    static constexpr int kRememberedNodeSets = 16;

private:
    struct ElementsKey
    {
        const BKDataFEMElements* elements = nullptr;
        int version = 0;
        int numElements = 0;
        int connectivity = 0;

        bool operator==(const ElementsKey& other) const
        {
            return elements == other.elements && version == other.version &&
                   numElements == other.numElements && connectivity == other.connectivity;
        }
    };
    struct Entry
    {
        uint64_t stamp = 0;
        int numNodes = 0;
        uint64_t lastUse = 0;
        std::shared_ptr<const std::vector<BKBoundingBox>> boxes;
        std::shared_ptr<const std::vector<BKBoundingBox>> groupBoxes;
        BKBoundingBox nodeBox;
    };

    mutable std::mutex m_Lock;
    ElementsKey m_Key;
    std::shared_ptr<const std::vector<int32_t>> m_pStarts;
    Entry m_aEntries[kMaxNodeSets];
    uint64_t m_uiUses = 0;
    uint64_t m_aSeen[kRememberedNodeSets] = {};
    int m_iNextSeen = 0;
    std::unique_ptr<BKExtractionMemory> m_pMemory;
};
