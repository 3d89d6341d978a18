/*
 * Builds a binary tree of axis-aligned boxes over an array of leaves and answers point queries by
 * entering just those nodes whose box contains the point. BuildTree clears the old tree, lets the
 * derived class fill the leaf array through CreateLeaves, then partitions that array in place,
 * range by range, until a range is a single leaf or small enough for a leaf group. Leaves belong
 * to the array and the other nodes to the hierarchy; a leaf group takes over its items, deletes
 * their leaves and nulls the slots. The tree over a FEM part uses boxes to find candidates and
 * then asks the element itself whether it holds the point.
 */
#include "BKOBBTree.h"

#include "BKOBoundingBox.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOTrace.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace
{
// Leaves made per parallel chunk.
constexpr int64_t kLeavesPerChunk = 16384;

// std::fmin and std::fmax (the number when the other is NaN), inline.
inline float MinOf(float a, float b)
{
    // a != a holds only for NaN, so a NaN in a yields b, while a NaN in b fails the comparison and
    // leaves a.
    return b < a || a != a ? b : a;
}

inline float MaxOf(float a, float b)
{
    return b > a || a != a ? b : a;
}

// Centre and half-extent of low..high. In float, centre + half can fall short of high (or
// centre - half lie above low), and the closed containment test would then lose points on
// the box's own bounds; the half-extent is widened by units in the last place of the
// bounds' magnitude until it covers them.
inline void SetCovering(float low, float high, float& centre, float& half)
{
    // For bounds 1 and 4 this gives half 1.5 and centre 2.5, which reproduce both bounds exactly,
    // so the function returns before any widening.
    half = (high - low) * 0.5f;
    centre = low + half;
    if (!(centre - half > low || centre + half < high))
        return;
    // The unit is taken at the larger bound because a smaller one could vanish when added there:
    // for -1..1000 the step is 2^-14, about 0.00006.
    const float magnitude = MaxOf(std::fabs(low), std::fabs(high));
    const float step = std::nextafter(magnitude, FLT_MAX) - magnitude;
    // Stops as soon as both bounds are covered, and after four steps in any case.
    for (int k = 0; k < 4 && (centre - half > low || centre + half < high); ++k)
        half += step;
}
} // namespace

// Expects low <= high on each axis, since a negative half-extent would read as empty; CreateLeaves
// calls it only for boxes that report themselves valid.
void BKAABBTreeBox::SetFromBoundingBox(const BKBoundingBox& b)
{
    SetCovering(b.m_vMin.x, b.m_vMax.x, m_vCenter.x, m_vHalfExtents.x);
    SetCovering(b.m_vMin.y, b.m_vMax.y, m_vCenter.y, m_vHalfExtents.y);
    SetCovering(b.m_vMin.z, b.m_vMax.z, m_vCenter.z, m_vHalfExtents.z);
}

void BKAABBTreeBox::Expand(const BKAABBTreeBox& other)
{
    // Testing x alone is enough, because SetEmpty makes all three half-extents negative together.
    // Without these two checks the -1e30 extents would enter the minimum and maximum as if they
    // were real bounds.
    if (m_vHalfExtents.x < 0.0f)
    {
        *this = other;
        return;
    }
    if (other.m_vHalfExtents.x < 0.0f)
        return;
    // Indexing from x relies on the vector holding x, y and z as consecutive floats.
    float* centre = &m_vCenter.x;
    float* half = &m_vHalfExtents.x;
    const float* otherCentre = &other.m_vCenter.x;
    const float* otherHalf = &other.m_vHalfExtents.x;
    for (int k = 0; k < 3; ++k)
    {
        // Both bounds must be taken before SetCovering overwrites centre and half. Centre 0, half
        // 1 joined with centre 3, half 1 gives -1..4, stored as centre 1.5, half 2.5.
        const float low = MinOf(centre[k] - half[k], otherCentre[k] - otherHalf[k]);
        const float high = MaxOf(centre[k] + half[k], otherCentre[k] + otherHalf[k]);
        SetCovering(low, high, centre[k], half[k]);
    }
}

int BKAABBTreeBox::GetLongestAxis() const
{
    const float x = m_vHalfExtents.x;
    const float y = m_vHalfExtents.y;
    const float z = m_vHalfExtents.z;
    if (x > y && x > z)
        return 0;
    if (x < y && y > z)
        return 1;
    // Left for ties and for z longest: extents 2,2,1 give 0, while 2,1,2 and 1,2,2 give 2.
    return x > z ? 0 : 2;
}

bool BKAABBTreeBox::OverlapsOrientedBox(const BKAABBTreeBox& other,
                                        const BKMatrix4& transform) const
{
    // Only the centre takes the translation; the axes below are directions and carry just the
    // rotation and scale.
    BKVector centre = other.m_vCenter;
    centre.TransformPoint(transform);
    const BKVector d = centre - m_vCenter;
    const BKVector axes[3] = {BKVector(transform[0], transform[1], transform[2]),
                              BKVector(transform[4], transform[5], transform[6]),
                              BKVector(transform[8], transform[9], transform[10])};
    const float otherHalf[3] = {other.m_vHalfExtents.x, other.m_vHalfExtents.y,
                                other.m_vHalfExtents.z};
    const float half[3] = {m_vHalfExtents.x, m_vHalfExtents.y, m_vHalfExtents.z};
    const float dist[3] = {d.x, d.y, d.z};
    // This box's axes: the projection of the other box on world axis k.
    for (int k = 0; k < 3; ++k)
    {
        // The boxes are apart on this axis when the centre distance exceeds the sum of both
        // projected half-lengths. Halves 1 and 2 on aligned axes give radius 3, and centres
        // exactly 3 apart still count as overlapping.
        float radius = half[k];
        for (int j = 0; j < 3; ++j)
            radius += otherHalf[j] * std::fabs((&axes[j].x)[k]);
        if (std::fabs(dist[k]) > radius)
            return false;
    }
    // The other box's axes (not necessarily unit length; both sides scale alike).
    for (int j = 0; j < 3; ++j)
    {
        const BKVector& u = axes[j];
        float radius =
            half[0] * std::fabs(u.x) + half[1] * std::fabs(u.y) + half[2] * std::fabs(u.z);
        // All three axes are projected on u, not just u itself, so a transform whose axes are not
        // perpendicular is covered too; for perpendicular axes the other two terms are zero.
        for (int i = 0; i < 3; ++i)
            radius += otherHalf[i] * std::fabs(axes[i].Dot(u));
        if (std::fabs(d.Dot(u)) > radius)
            return false;
    }
    return true;
}

// The group size is an exclusive limit: 33 allows groups of at most 32 leaves. It has no effect
// while leaf groups are off.
BKAABBTree::BKAABBTree()
    : BKErrorBase(false), m_ppLeaves(nullptr), m_iNumLeaves(0), m_pRoot(nullptr),
      m_bUseLeafGroups(false), m_iLeafGroupSize(33), m_aiTestCounters{0, 0, 0}
{
    SetClassName("BKAABBTree");
}

BKAABBTree::~BKAABBTree()
{
    // The virtual call would not reach a derived override here; the base Clear is the one.
    BKAABBTree::Clear();
}

void BKAABBTree::DeleteHierarchy(BKAABBTreeNode* node)
{
    // Leaves belong to the leaf array. The depth is bounded by the build (kMaxDepth).
    if (!node || node->m_iKind == BK_AABB_NODE_LEAF)
        return;
    // A build that failed part way leaves null children, which the check above accepts.
    if (node->m_iKind == BK_AABB_NODE_INTERNAL)
    {
        auto* internal = static_cast<BKAABBTreeNodeInternal*>(node);
        DeleteHierarchy(internal->m_pChildA);
        DeleteHierarchy(internal->m_pChildB);
    }
    delete node;
}

void BKAABBTree::Clear()
{
    // The hierarchy goes first because DeleteHierarchy reads the kind of each leaf it reaches, so
    // the leaves must still exist.
    DeleteHierarchy(m_pRoot);
    m_pRoot = nullptr;
    if (m_ppLeaves)
    {
        // Slots are null where a leaf group took the leaf or CreateLeaves failed to make one, and
        // deleting null does nothing. A root that is itself the single leaf is freed here, once.
        for (int i = 0; i < m_iNumLeaves; ++i)
            delete m_ppLeaves[i];
        delete[] m_ppLeaves;
        m_ppLeaves = nullptr;
    }
    m_iNumLeaves = 0;
}

int BKAABBTree::GetNodeSize(const BKAABBTreeNode& node) const
{
    switch (node.m_iKind)
    {
    case BK_AABB_NODE_LEAF:
        return static_cast<int>(sizeof(BKAABBTreeNodeLeaf));
    case BK_AABB_NODE_INTERNAL:
        return static_cast<int>(sizeof(BKAABBTreeNodeInternal));
    case BK_AABB_NODE_LEAF_GROUP:
        // Adds the item storage held outside the node at four bytes each, so a group of 10 items
        // counts 40 bytes on top of its own size.
        return static_cast<int>(sizeof(BKAABBTreeNodeLeafGroup)) +
               4 * static_cast<const BKAABBTreeNodeLeafGroup&>(node).m_aiItems.GetCount();
    default:
        return 0;
    }
}

bool BKAABBTree::TestLeaf(const BKAABBTreeBox& box, const BKAABBTreeNode& leaf,
                          const BKMatrix4& transform)
{
    // The count runs on across builds; neither Clear nor BuildTree resets it.
    ++m_aiTestCounters[1];
    return box.OverlapsOrientedBox(leaf.m_box, transform);
}

BKAABBTreeNode* BKAABBTree::CreateLeafGroup(int first, int last)
{
    auto* group = new (std::nothrow) BKAABBTreeNodeLeafGroup;
    if (!group)
        return nullptr;
    // Must come before the leaves are deleted, since the box may be read from them.
    ComputeRangeBox(group->m_box, first, last);
    // Allocating before any leaf is touched means a failure leaves the whole range in the leaf
    // array, where Clear will free it.
    if (!group->m_aiItems.Alloc(last - first + 1, -1, true))
    {
        delete group;
        return nullptr;
    }
    int* items = group->m_aiItems.GetData();
    for (int i = first; i <= last; ++i)
    {
        items[i - first] = m_ppLeaves[i]->m_iItem;
        delete m_ppLeaves[i];
        // Nulling the slot keeps Clear from deleting the leaf a second time.
        m_ppLeaves[i] = nullptr;
    }
    // Partitioning has shuffled the leaves, so the items arrive in no useful order; sorting makes
    // queries try the lowest item of a group first.
    group->m_aiItems.Sort(true);
    return group;
}

void BKAABBTree::ComputeRangeBox(BKAABBTreeBox& out, int first, int last) const
{
    out.SetEmpty();
    // Both sources give the same box, because BuildNode swaps the copied boxes together with the
    // leaves. Empty boxes add nothing, and a range of only empty ones stays empty.
    if (m_pBuildBoxes)
    {
        for (int i = first; i <= last; ++i)
            out.Expand(m_pBuildBoxes[i]);
        return;
    }
    for (int i = first; i <= last; ++i)
        out.Expand(m_ppLeaves[i]->m_box);
}

int BKAABBTree::GetTreeSize() const
{
    if (!m_pRoot)
        return 0;
    // Each internal node popped puts back at most two, so the stack grows by at most one per level
    // and the maximum depth bounds it.
    const BKAABBTreeNode* stack[kMaxDepth + 2];
    int top = 0;
    int size = 0;
    stack[top++] = m_pRoot;
    while (top > 0)
    {
        const BKAABBTreeNode* node = stack[--top];
        size += GetNodeSize(*node);
        if (node->m_iKind == BK_AABB_NODE_INTERNAL)
        {
            const auto* internal = static_cast<const BKAABBTreeNodeInternal*>(node);
            if (internal->m_pChildB)
                stack[top++] = internal->m_pChildB;
            if (internal->m_pChildA)
                stack[top++] = internal->m_pChildA;
        }
    }
    return size;
}

bool BKAABBTree::FindLeavesContainingPoint(const BKVector& p, BKAABBTreeNodeList& out) const
{
    bool failed = false;
    VisitLeavesContainingPoint(p,
                               [&out, &failed](const BKAABBTreeNode* node)
                               {
                                   // Returning the failure as the visit result ends the walk at
                                   // the first node that could not be stored.
                                   failed = !out.SetAtGrow(out.GetCount(), node);
                                   return failed;
                               });
    // A list cut short by a failed allocation is not an answer.
    return !failed && out.GetCount() > 0;
}

bool BKAABBTree::BuildTree()
{
    static const char* const kFunction = "BKAABBTree::BuildTree()";
    BKTraceTimer timer(kFunction);
    // Needed before CreateLeaves, which stores a new array without freeing an old one.
    Clear();
    // Leaves made before a failure stay in the array until the next Clear; the root is still null,
    // so queries find nothing.
    if (!CreateLeaves())
        return false;
    timer.TraceLapMilliseconds("Create leaves", true);
    // No leaves is a success with a null root, which the queries and GetTreeSize treat as an empty
    // tree.
    if (m_iNumLeaves <= 0 || !m_ppLeaves)
        return true;
    // The leaves' boxes side by side, in the leaves' order while the build reorders them:
    // the range boxes then read memory in sequence instead of one leaf after another. The
    // build goes on from the leaves when there is no memory for them.
    std::unique_ptr<BKAABBTreeBox[]> boxes(new (std::nothrow)
                                               BKAABBTreeBox[static_cast<size_t>(m_iNumLeaves)]);
    if (boxes)
    {
        for (int i = 0; i < m_iNumLeaves; ++i)
            boxes[i] = m_ppLeaves[i]->m_box;
    }
    m_pBuildBoxes = boxes.get();
    const bool ok = BuildHierarchy(timer);
    // The member only borrows the array, which is freed on return, so it must not outlive this
    // call.
    m_pBuildBoxes = nullptr;
    return ok;
}

bool BKAABBTree::BuildHierarchy(BKTraceTimer& timer)
{
    static const char* const kFunction = "BKAABBTree::BuildTree()";
    BKAABBTreeBox global;
    ComputeRangeBox(global, 0, m_iNumLeaves - 1);
    timer.TraceLapMilliseconds("Compute global BB", true);
    // One leaf needs no internal node: the root is the leaf itself and still belongs to the leaf
    // array.
    if (m_iNumLeaves == 1)
    {
        m_pRoot = m_ppLeaves[0];
        return true;
    }
    auto* root = new (std::nothrow) BKAABBTreeNodeInternal;
    if (!root)
        return SetAllocError(BK_LOCATION(kFunction));
    root->m_box = global;
    // Linked before it has children, so that Clear can free whatever a failed build leaves behind.
    m_pRoot = root;
    // Level by level down to kParallelDepth, the nodes of a level in parallel, then the
    // subtrees below in parallel: each node works on a range of leaves of its own, so every
    // node comes out as the serial build makes it.
    std::vector<Subtree> level{Subtree{root, 0, m_iNumLeaves - 1, 0}};
    std::atomic<bool> failed{false};
    // Depths 0 to 4 each build one level and collect the next; the pass at depth 5 then has at
    // most 32 subtrees, which BuildNode finishes by recursion.
    for (int depth = 0; depth <= kParallelDepth && !level.empty() && !failed; ++depth)
    {
        const bool last = depth == kParallelDepth;
        // One list per node, so parallel calls do not append to the same vector.
        std::vector<std::vector<Subtree>> below(last ? 0 : level.size());
        BKParallelSlices(static_cast<int>(level.size()),
                         [&](int k)
                         {
                             const Subtree& t = level[static_cast<size_t>(k)];
                             if (!BuildNode(*t.node, t.first, t.last, t.depth,
                                            last ? nullptr : &below[static_cast<size_t>(k)]))
                                 failed = true;
                         });
        // Only now may the level change, since the parallel calls hold references into it. The
        // lists are joined by node index, so the order does not depend on thread timing.
        level.clear();
        for (const std::vector<Subtree>& children : below)
            level.insert(level.end(), children.begin(), children.end());
    }
    const bool ok = !failed;
    timer.TraceLapMilliseconds("BuildTree:", true);
    timer.TraceMilliseconds("Total:");
    if (BKGetTraceState().bTimingTraces)
        timer.Trace("Tree size: %g MB", GetTreeSize() / 1e6);
    return ok || SetAllocError(BK_LOCATION(kFunction));
}

BKAABBTreeNode* BKAABBTree::CreateChild(int first, int last, bool& ok)
{
    ok = true;
    if (first == last)
        return m_ppLeaves[first];
    // With a group size of 33, ranges of 2 to 32 leaves become groups and a range of 33 is split
    // once more.
    if (m_bUseLeafGroups && last - first + 1 < m_iLeafGroupSize)
    {
        BKAABBTreeNode* group = CreateLeafGroup(first, last);
        ok = group != nullptr;
        return group;
    }
    auto* node = new (std::nothrow) BKAABBTreeNodeInternal;
    ok = node != nullptr;
    if (!node)
        return nullptr;
    ComputeRangeBox(node->m_box, first, last);
    // The caller links the node first, so that a failed build below still frees it.
    return node;
}

bool BKAABBTree::BuildBelow(BKAABBTreeNode& child, int first, int last, int depth,
                            std::vector<Subtree>* subtrees)
{
    // A leaf or leaf group is already complete, so only internal nodes need further work.
    if (child.m_iKind != BK_AABB_NODE_INTERNAL)
        return true;
    auto& internal = static_cast<BKAABBTreeNodeInternal&>(child);
    // With a list the node is queued for the next parallel pass; with none it is built here,
    // recursively.
    if (subtrees)
    {
        subtrees->push_back(Subtree{&internal, first, last, depth});
        return true;
    }
    return BuildNode(internal, first, last, depth, subtrees);
}

// Needs at least two leaves in first..last, which CreateChild ensures by returning a single leaf
// as it is.
bool BKAABBTree::BuildNode(BKAABBTreeNodeInternal& node, int first, int last, int depth,
                           std::vector<Subtree>* subtrees)
{
    int s;
    // An int counts fewer than 2^31 leaves, so at most 31 halvings follow depth 64; the deepest
    // node lies at 95, within kMaxDepth of 98.
    if (depth < kMaxCentreSplitDepth)
    {
        const int axis = node.m_box.GetLongestAxis();
        const float split = (&node.m_box.m_vCenter.x)[axis];
        int i = first;
        int j = last;
        // Leaves before i have their centre below the split, those after j do not. Centres 1, 9,
        // 2, 8 with split 5 become 1, 2, 8, 9 and end at j = 1, giving A the first two and B the
        // rest.
        while (i < j)
        {
            // A leaf with an empty box has centre 0 and is sorted by that like the others.
            const BKAABBTreeBox& box = m_pBuildBoxes ? m_pBuildBoxes[i] : m_ppLeaves[i]->m_box;
            if (split > (&box.m_vCenter.x)[axis])
                ++i;
            else
            {
                // The leaf and its copied box move together; box i must remain the box of leaf i
                // for the range boxes below.
                std::swap(m_ppLeaves[i], m_ppLeaves[j]);
                if (m_pBuildBoxes)
                    std::swap(m_pBuildBoxes[i], m_pBuildBoxes[j]);
                --j;
            }
        }
        s = j;
        // Ending at last would leave B no leaves, and ending at first would split off just one, so
        // both halve the range: 0..9 is cut after 4, and 0..1 gives each child one leaf.
        if (s == first || s == last)
            s = (first + last) / 2;
    }
    else
    {
        // Deep enough that the centres split badly (nested or fanned boxes): halving the
        // range bounds the depth, and with it the build's and the queries' stacks.
        s = (first + last) / 2;
    }

    bool ok;
    // The child is linked before anything is built below it, and a null from a failed allocation
    // is a valid link for DeleteHierarchy.
    node.m_pChildA = CreateChild(first, s, ok);
    if (!ok || !BuildBelow(*node.m_pChildA, first, s, depth + 1, subtrees))
        return false;
    node.m_pChildB = CreateChild(s + 1, last, ok);
    return ok && BuildBelow(*node.m_pChildB, s + 1, last, depth + 1, subtrees);
}

// Until SetPart is called there are no elements, and BuildTree succeeds with an empty tree.
BKAABBFEMPartElementsTree::BKAABBFEMPartElementsTree() : m_pPart(nullptr)
{
    SetClassName("BKAABBFEMElementsTree");
    m_bUseLeafGroups = true;
    m_iLeafGroupSize = 33;
}

bool BKAABBFEMPartElementsTree::CreateLeaves()
{
    const BKDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    const int n = elements ? elements->GetNumElements() : 0;
    if (n <= 0)
        return true;
    static const char* const kFunction = "BKAABBFEMPartElementsTree::CreateLeaves()";
    // The trailing parentheses set every slot to null, so Clear can run over the array even if
    // some leaves are never made.
    m_ppLeaves = new (std::nothrow) BKAABBTreeNodeLeaf*[n]();
    if (!m_ppLeaves)
        return SetAllocError(BK_LOCATION(kFunction));
    // Set before the leaves exist, so that Clear also reaches those made before a failure.
    m_iNumLeaves = n;
    const BKNodes* nodes = m_pPart->GetNodes();
    std::atomic<bool> failed{false};
    // Each chunk writes only its own slots, and the failure flag they share is atomic. The
    // elements and nodes are read from several threads at once.
    BKParallelFor(n, kLeavesPerChunk,
                  [&](int64_t begin, int64_t end)
                  {
                      for (int64_t i = begin; i < end; ++i)
                      {
                          auto* leaf = new (std::nothrow) BKAABBTreeNodeLeaf;
                          if (!leaf)
                          {
                              failed = true;
                              // Ends this chunk only; its remaining slots stay null.
                              return;
                          }
                          m_ppLeaves[i] = leaf;
                          // The item keeps the element index, as the leaf's place in the array
                          // changes during the build.
                          leaf->m_iItem = static_cast<int32_t>(i);
                          BKBoundingBox box;
                          box.SetUndefined();
                          if (nodes)
                              elements->ComputeElementBoundingBox(static_cast<int>(i), *nodes, box);
                          // Without nodes or a valid box the leaf keeps its empty box, which
                          // contains no point, so queries do not reach it through a box test.
                          if (box.IsValid())
                              leaf->m_box.SetFromBoundingBox(box);
                      }
                  });
    return !failed || SetAllocError(BK_LOCATION(kFunction));
}

bool BKAABBFEMPartElementsTree::FindElementContainingPoint(const BKVector& p, int* element,
                                                           int excludedElement) const
{
    const BKDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    const BKNodes* nodes = m_pPart ? m_pPart->GetNodes() : nullptr;
    if (!elements || !nodes)
        return false;
    // Items are checked against the present element count: the tree does not follow later
    // changes of the part.
    const int count = elements->GetNumElements();
    int found = -1;
    auto test = [&](int item)
    {
        // The range check must precede the element test, so that an index from an older state of
        // the part is not passed on.
        if (item < 0 || item >= count || item == excludedElement ||
            !elements->IsPointInElement(item, p, *nodes))
            return false;
        found = item;
        return true;
    };
    // The boxes only narrow the search; returning true from the element test ends the walk at the
    // first hit.
    VisitLeavesContainingPoint(
        p,
        [&](const BKAABBTreeNode* node)
        {
            if (node->m_iKind == BK_AABB_NODE_LEAF)
                return test(static_cast<const BKAABBTreeNodeLeaf*>(node)->m_iItem);
            const BKIntArray& items = static_cast<const BKAABBTreeNodeLeafGroup*>(node)->m_aiItems;
            for (int k = 0; k < items.GetCount(); ++k)
            {
                if (test(items[k]))
                    return true;
            }
            return false;
        });
    // The output is left untouched when nothing is found.
    if (found < 0)
        return false;
    if (element)
        *element = found;
    return true;
}
