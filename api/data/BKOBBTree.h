// Axis-aligned bounding-box trees: the generic BKAABBTree over leaves with boxes and
// BKAABBFEMPartElementsTree, which makes one leaf per element of a FEM part and answers
// which element contains a point.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <cstdint>
#include <vector>

class BKBoundingBox;
class BKDataFEMPart;
class BKTraceTimer;

// Centre and half-extents; a negative half-extent means empty.
struct BKAABBTreeBox
{
    BKVector m_vCenter{0.0f, 0.0f, 0.0f};
    BKVector m_vHalfExtents{-1e30f, -1e30f, -1e30f};

    void SetEmpty()
    {
        m_vCenter.Set(0.0f, 0.0f, 0.0f);
        m_vHalfExtents.Set(-1e30f, -1e30f, -1e30f);
    }
    // Both keep every point of their bounds inside the stored box (Contains), widening the
    // half-extents by a unit in the last place where float rounding would cut them off.
    void SetFromBoundingBox(const BKBoundingBox& b);
    void Expand(const BKAABBTreeBox& other);
    // 0, 1 or 2: x wins a tie with y, z wins a tie with x or y.
    int GetLongestAxis() const;
    // Closed on every axis.
    bool Contains(const BKVector& p) const
    {
        return m_vCenter.x - m_vHalfExtents.x <= p.x && p.x <= m_vCenter.x + m_vHalfExtents.x &&
               m_vCenter.y - m_vHalfExtents.y <= p.y && p.y <= m_vCenter.y + m_vHalfExtents.y &&
               m_vCenter.z - m_vHalfExtents.z <= p.z && p.z <= m_vCenter.z + m_vHalfExtents.z;
    }
    // Separating-axis test against other placed by the transform (its centre moved, its
    // axes the first three columns) on this box's and the transformed box's axes only, so
    // it may answer true for some boxes that do not touch, never false for boxes that do.
    bool OverlapsOrientedBox(const BKAABBTreeBox& other, const BKMatrix4& transform) const;
};

enum BKAABBTreeNodeKind : int16_t
{
    BK_AABB_NODE_BASE = 0,
    BK_AABB_NODE_LEAF = 1,
    BK_AABB_NODE_INTERNAL = 2,
    BK_AABB_NODE_LEAF_GROUP = 3
};

class BKAABBTreeNode
{
public:
    explicit BKAABBTreeNode(int16_t kind = BK_AABB_NODE_BASE) : m_iKind(kind) {}
    virtual ~BKAABBTreeNode() = default;
    BKAABBTreeNode(const BKAABBTreeNode&) = delete;
    BKAABBTreeNode& operator=(const BKAABBTreeNode&) = delete;

    int16_t m_iKind;
    BKAABBTreeBox m_box;
};

class BKAABBTreeNodeLeaf : public BKAABBTreeNode
{
public:
    BKAABBTreeNodeLeaf() : BKAABBTreeNode(BK_AABB_NODE_LEAF) {}

    int32_t m_iItem = -1;
};

class BKAABBTreeNodeInternal : public BKAABBTreeNode
{
public:
    BKAABBTreeNodeInternal() : BKAABBTreeNode(BK_AABB_NODE_INTERNAL) {}

    BKAABBTreeNode* m_pChildA = nullptr;
    BKAABBTreeNode* m_pChildB = nullptr;
};

class BKAABBTreeNodeLeafGroup : public BKAABBTreeNode
{
public:
    BKAABBTreeNodeLeafGroup() : BKAABBTreeNode(BK_AABB_NODE_LEAF_GROUP) {}

    // Sorted ascending.
    BKIntArray m_aiItems;
};

using BKAABBTreeNodeList = BKOArray<const BKAABBTreeNode*>;

class BKAABBTree : public BKObject, public BKErrorBase
{
public:
    BKAABBTree();
    ~BKAABBTree() override;
    BKAABBTree(const BKAABBTree&) = delete;
    BKAABBTree& operator=(const BKAABBTree&) = delete;

    // Deletes the hierarchy and the leaves.
    virtual void Clear();
    // Fills the leaf array and count; false on failure.
    virtual bool CreateLeaves() = 0;
    // Storage size in bytes of the node by its kind (0 for a bare base node).
    virtual int GetNodeSize(const BKAABBTreeNode& node) const;
    // Counts into the second test counter.
    virtual bool TestLeaf(const BKAABBTreeBox& box, const BKAABBTreeNode& leaf,
                          const BKMatrix4& transform);
    // Groups the leaves first..last; null on allocation failure.
    virtual BKAABBTreeNode* CreateLeafGroup(int first, int last);

    // Replaces whatever the tree held; false when the leaves or a node could not be made.
    bool BuildTree();
    void SetUseLeafGroups(bool on) { m_bUseLeafGroups = on; }
    bool GetUseLeafGroups() const { return m_bUseLeafGroups; }
    int GetTreeSize() const;
    void ComputeRangeBox(BKAABBTreeBox& out, int first, int last) const;
    // The leaves and leaf groups whose boxes contain p, depth first, child A before child B;
    // true when at least one was collected.
    bool FindLeavesContainingPoint(const BKVector& p, BKAABBTreeNodeList& out) const;

    const BKAABBTreeNode* GetRoot() const { return m_pRoot; }
    int GetNumLeaves() const { return m_iNumLeaves; }
    int GetTestCounter(int i) const { return m_aiTestCounters[i]; }

    // Below this depth the split follows the leaf centres; from it on it halves the range,
    // which keeps every tree within this depth plus log2 of the leaf count.
    static constexpr int kMaxCentreSplitDepth = 64;
    // Enough for the deepest tree the build makes.
    static constexpr int kMaxDepth = kMaxCentreSplitDepth + 34;

protected:
    // Calls visit(node) for every leaf and leaf group whose box contains p, in the order of
    // FindLeavesContainingPoint, until visit returns true; true when it did.
    template <class VISIT> bool VisitLeavesContainingPoint(const BKVector& p, VISIT visit) const;

    BKAABBTreeNodeLeaf** m_ppLeaves;
    int32_t m_iNumLeaves;
    BKAABBTreeNode* m_pRoot;
    bool m_bUseLeafGroups;
    int32_t m_iLeafGroupSize;
    int32_t m_aiTestCounters[3];

private:
    // During BuildTree: box i is the box of leaf i (null: read the leaves).
    BKAABBTreeBox* m_pBuildBoxes = nullptr;

    // An internal node over leaves first..last whose subtree is still to be built.
    struct Subtree
    {
        BKAABBTreeNodeInternal* node;
        int first;
        int last;
        int depth;
    };
    // BuildTree builds the levels above this depth one by one, each level's nodes in
    // parallel, and then the subtrees from it on in parallel (up to 2^depth of them).
    static constexpr int kParallelDepth = 5;

    // BuildTree from the global box on.
    bool BuildHierarchy(BKTraceTimer& timer);
    // Builds node's subtree, or with a list only its children, those to be built further
    // going into the list. False when a node could not be made.
    bool BuildNode(BKAABBTreeNodeInternal& node, int first, int last, int depth,
                   std::vector<Subtree>* subtrees);
    bool BuildBelow(BKAABBTreeNode& child, int first, int last, int depth,
                    std::vector<Subtree>* subtrees);
    // A child over first..last: the leaf itself, a leaf group or a built internal node.
    BKAABBTreeNode* CreateChild(int first, int last, bool& ok);
    void DeleteHierarchy(BKAABBTreeNode* node);
};

template <class VISIT>
bool BKAABBTree::VisitLeavesContainingPoint(const BKVector& p, VISIT visit) const
{
    if (!m_pRoot || !m_pRoot->m_box.Contains(p))
        return false;
    const BKAABBTreeNode* stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = m_pRoot;
    while (top > 0)
    {
        const BKAABBTreeNode* node = stack[--top];
        if (node->m_iKind != BK_AABB_NODE_INTERNAL)
        {
            if (visit(node))
                return true;
            continue;
        }
        const auto* internal = static_cast<const BKAABBTreeNodeInternal*>(node);
        // B goes below A so that A's subtree is finished first.
        if (internal->m_pChildB && internal->m_pChildB->m_box.Contains(p))
            stack[top++] = internal->m_pChildB;
        if (internal->m_pChildA && internal->m_pChildA->m_box.Contains(p))
            stack[top++] = internal->m_pChildA;
    }
    return false;
}

class BKAABBFEMPartElementsTree : public BKAABBTree
{
public:
    BKAABBFEMPartElementsTree();

    void SetPart(BKDataFEMPart* part) { m_pPart = part; }
    BKDataFEMPart* GetPart() const { return m_pPart; }

    bool CreateLeaves() override;
    // The first element, in the tree's depth-first order, that contains p, never the excluded
    // one (-1: none); element may be null.
    bool FindElementContainingPoint(const BKVector& p, int* element,
                                    int excludedElement = -1) const;

private:
    BKDataFEMPart* m_pPart;
};
