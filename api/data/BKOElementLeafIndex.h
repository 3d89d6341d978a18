// Leaves of neighbouring elements of a FEM part (BKElementLeafCache), for extractions that
// need only the elements near a surface, such as the cut by a plane: the elements in their
// own order cut into leaves of up to a few dozen, a leaf ending where the next element shares
// no node with the one before it, and per node set each leaf's box and each element's box
// inside it. An extraction tests the leaves' boxes, and in a leaf the surface may pass
// through the boxes of its elements, reading the corners only of the elements it may cut.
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

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class BKDataFEMElements;
class BKNodes;

// An element's box inside the box of its leaf, in 6 bytes: per axis the first and the last of
// kSteps + 1 marks spread evenly across the leaf's extent, rounded outward, so that the box
// holds every corner.
struct BKElementBox
{
    static constexpr int kSteps = 255;

    uint8_t lo[3];
    uint8_t hi[3];

    // The whole leaf.
    static BKElementBox Whole() { return {{0, 0, 0}, {kSteps, kSteps, kSteps}}; }

    // The marks across a leaf's box (valid and finite). Their rounding in float stays far
    // below the margin of the plane's test of the boxes (BKCutPlaneTest::Scaled).
    class Marks
    {
    public:
        explicit Marks(const BKBoundingBox& leaf)
        {
            const float from[3] = {leaf.m_vMin.x, leaf.m_vMin.y, leaf.m_vMin.z};
            const float to[3] = {leaf.m_vMax.x, leaf.m_vMax.y, leaf.m_vMax.z};
            for (int i = 0; i < 3; ++i)
            {
                m_afFrom[i] = from[i];
                m_afScale[i] = to[i] > from[i] ? kSteps / (to[i] - from[i]) : 0.0f;
            }
        }
        // The box from lo to hi (inside the leaf's box).
        BKElementBox Of(const float lo[3], const float hi[3]) const
        {
            BKElementBox box;
            for (int i = 0; i < 3; ++i)
            {
                const float a = (lo[i] - m_afFrom[i]) * m_afScale[i];
                const float b = (hi[i] - m_afFrom[i]) * m_afScale[i];
                // Down and up to whole marks (a conversion cuts towards zero).
                const int low = a > 0.0f ? static_cast<int>(std::min(a, float(kSteps))) : 0;
                int high = b > 0.0f ? static_cast<int>(std::min(b, float(kSteps))) : 0;
                high += static_cast<float>(high) < b && high < kSteps;
                box.lo[i] = static_cast<uint8_t>(low);
                box.hi[i] = static_cast<uint8_t>(high);
            }
            return box;
        }

    private:
        float m_afFrom[3];
        float m_afScale[3];
    };
};

// The boxes a cut that looks at every leaf makes: one per leaf and one per element (whose
// leaf's box is not finite, or that is never cut, the whole leaf).
struct BKLeafBoxes
{
    std::vector<BKBoundingBox> leaves;
    std::vector<BKElementBox> elements;
};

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
    // One per element, in the box of its leaf.
    std::shared_ptr<const std::vector<BKElementBox>> elementBoxes;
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
    // and of their elements over the nodes, with the box of all their coordinates, for the
    // node set as it is now.
    void KeepBoxes(const BKDataFEMElements& elements, int elementsVersion, const BKNodes& nodes,
                   const BKElementLeaves& leaves, BKLeafBoxes&& boxes,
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
        std::shared_ptr<const std::vector<BKElementBox>> elementBoxes;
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
