// BKIFS, the indexed face set of a display part: polygons of any node count as index lists
// into the part's display nodes, optionally tied to the element and element face they came
// from; and BKPartIFS, the reference-counted owner of one face set that parts hold.
//
// Layouts: variable (per-polygon start and size arrays) or fixed (no per-polygon arrays,
// every polygon has m_iFixedPolygonSize nodes, 1 to 4). The fixed size is 255 when sizes
// differ or exceed 4, and 0 until determined. Appending never checks capacity: size the
// arrays with Allocate first.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"

#include <cstdint>

class BKBoundingBox;
class BKDataFEMElements;
class BKDisplayNodes;
class BKNodes;
class BKNormals;
class BKPickResult;
struct BKPickRay;

// Bit of BKPartPickRay::m_aucFlags[0]: every crossing of the ray is reported, nearest first,
// instead of the nearest hits only (when the pick result keeps all hits).
constexpr uint8_t BK_PICK_FLAG_ALL_HITS = 1;

// A pick ray as a part hands it to its face set: in part coordinates, with the radii of
// point and line hits and the distance limits the part sets.
struct BKPartPickRay
{
    explicit BKPartPickRay(const BKPickRay& ray);

    BKVector m_vOrigin;
    BKVector m_vDirection;
    // Point and line radii grow by this much per unit of distance from the origin.
    float m_fToleranceFactor;
    uint8_t m_aucFlags[2];
    // Polygons whose flag byte shares a bit with the mask are not picked.
    uint8_t m_ucPolygonFlagMask;
    float m_fPointRadius;
    float m_fLineRadius;
    // FLT_MAX: no limit.
    float m_fMinDistance;
    float m_fMaxDistance;
};

class BKIFS : public BKRefCountClass
{
public:
    BKIFS();
    ~BKIFS() override;
    BKIFS(const BKIFS&) = delete;
    BKIFS& operator=(const BKIFS&) = delete;

    // Sizes the arrays for appending n polygons of m node references in total; e >= 1
    // makes a zeroed element-state array of e bytes.
    bool Allocate(int n, int m, bool withElementIndices, int e, bool withElementFaces,
                  bool fixedLayout, bool setPolygonCount);
    bool AddPolygon(const int* nodes, uint8_t count, int elementIndex);
    // Node k is elementNodes[local[k]].
    bool AddPolygonIndexed(const int* elementNodes, const int* local, uint8_t count,
                           int elementIndex, uint8_t elementFace);
    // A face set allocated for exactly n polygons of m node references takes them in any
    // order, also from several threads: SetPlacedCounts gives every array those counts
    // (false when the allocation is smaller), then PutPolygonAt writes polygon p, its
    // references from start on.
    bool SetPlacedCounts(int n, int m);
    void PutPolygonAt(int p, int start, const int* elementNodes, const uint8_t* local,
                      uint8_t count, int elementIndex, uint8_t elementFace)
    {
        if (m_pPolygonStart)
            (*m_pPolygonStart)[p] = start;
        if (m_pPolygonSize)
            (*m_pPolygonSize)[p] = count;
        if (m_pElementIndex)
            (*m_pElementIndex)[p] = elementIndex < 0 ? -1 : elementIndex;
        if (m_pElementFace)
            (*m_pElementFace)[p] = elementFace;
        int* out = m_connectivity.GetData() + start;
        for (int k = 0; k < count; ++k)
            out[k] = elementNodes[local[k]];
    }
    // False (nothing added) when the polygon degenerates below two nodes, or to two out of
    // more without allowTwoNodes.
    bool AddPolygonNoRepeats(bool removeRepeats, bool allowTwoNodes, const int* nodes, int n,
                             int elementIndex);
    // Exact growth of the per-polygon arrays; the connectivity is the caller's.
    bool ReallocGrow(int n);
    // Room for n more polygons of m more node references to be appended, each array that
    // has to grow at least doubled (an append alone grows by at most 1024 entries).
    bool ReserveMore(int n, int m);
    bool Append(const BKIFS& other, int nodeOffset);
    void SetConnectivity(const BKIntArray& connectivity);
    // Adopts the array; the polygon count becomes its count.
    void SetPolygonStartArray(BKIntArray* starts);
    void SetFixedPolygonSize(int size) { m_iFixedPolygonSize = size; }
    bool Copy(const BKIFS& other);
    // Keeps the size groups and the fixed size.
    void Clear();

    int GetNumPolygons() const { return m_iNumPolygons; }
    void SetNumPolygons(int n) { m_iNumPolygons = n; }
    int GetNumPolygonNodes() const { return m_connectivity.GetCount(); }
    BKIntArray& GetConnectivityArray() { return m_connectivity; }
    const BKIntArray& GetConnectivityArray() const { return m_connectivity; }
    int GetPolygonStart(int i) const
    {
        if (m_pPolygonStart)
            return (*m_pPolygonStart)[i];
        return m_iFixedPolygonSize >= 1 && m_iFixedPolygonSize <= 4 ? i * m_iFixedPolygonSize : 0;
    }
    int GetPolygonSize(int i) const
    {
        return m_pPolygonSize ? (*m_pPolygonSize)[i] : m_iFixedPolygonSize;
    }
    int* GetPolygonNodes(int i) { return m_connectivity.GetData() + GetPolygonStart(i); }
    const int* GetPolygonNodes(int i) const
    {
        return m_connectivity.GetData() + GetPolygonStart(i);
    }
    int GetFixedPolygonSize() const { return m_iFixedPolygonSize; }
    BKIntArray* GetPolygonStartArray() const { return m_pPolygonStart; }
    BKUbyteArray* GetPolygonSizeArray() const { return m_pPolygonSize; }
    const uint8_t* GetPolygonSizes() const
    {
        return m_pPolygonSize ? m_pPolygonSize->GetData() : nullptr;
    }
    BKIntArray* GetSizeGroupStart() const { return m_pSizeGroupStart; }
    BKIntArray* GetSizeGroupCount() const { return m_pSizeGroupCount; }

    BKIntArray* GetElementIndexArray() const { return m_pElementIndex; }
    int GetElementIndex(int i) const { return m_pElementIndex ? (*m_pElementIndex)[i] : -1; }
    const uint8_t* GetElementFaces() const
    {
        return m_pElementFace ? m_pElementFace->GetData() : nullptr;
    }
    uint8_t GetElementFace(int i) const { return m_pElementFace ? (*m_pElementFace)[i] : 255; }
    int GetNumElementStates() const { return m_pElementState ? m_pElementState->GetCount() : 0; }
    uint8_t* GetElementStates() const
    {
        return m_pElementState ? m_pElementState->GetData() : nullptr;
    }

    // The polygon holding connectivity position p, -1 when none.
    int FindPolygon(int p) const;
    // The box of every referenced node; always true.
    bool ComputeBoundingBox(const BKNodes& nodes, BKBoundingBox& box) const;

    // Packed polygon normals and node normals averaged over the polygons at a node; a node
    // where polygon normals part by more than the threshold angle gets the undefined normal.
    // With averagePerFace and elements, polygons of one element face share one normal.
    bool ComputeNormals(BKDisplayNodes* displayNodes, bool averagePerFace,
                        const BKDataFEMElements* elements, float thresholdAngle) const;

    // The polygons, line segments (two-node polygons) and points (one-node polygons) the ray
    // hits, into the cleared result: the nearest ones, or with BK_PICK_FLAG_ALL_HITS every
    // one in order of distance. Polygons whose flag byte shares a bit with the ray's mask
    // are left out. False when nothing was hit; false with the result untouched when the
    // connectivity or the nodes are missing.
    bool Pick(const BKPartPickRay& ray, const BKDisplayNodes* displayNodes,
              const BKUbyteArray* polygonFlags, BKPickResult& result) const;

    bool ComputePolygonSizes();
    bool ComputeFixedPolygonSize();
    bool EnsureFixedPolygonSize();
    // order[k] is the old index of new polygon k.
    bool ReorderPolygons(const BKIntArray& order);
    // Makes each size class (1, 2, 3, 4, more) one run and records the runs.
    bool SortPolygonsBySize(bool reorderAllowed);
    // Size class 1 to 4, or 255 for more than 4; false when the class is not contiguous.
    bool FindSizeRun(int sizeClass, int& start, int& count) const;
    void FreeSizeGroups();

    int32_t m_iNumPolygons;
    BKIntArray m_connectivity;
    int32_t m_iFixedPolygonSize;
    BKIntArray* m_pPolygonStart;
    BKUbyteArray* m_pPolygonSize;
    BKIntArray* m_pSizeGroupStart;
    BKIntArray* m_pSizeGroupCount;
    BKIntArray* m_pElementIndex;
    BKUbyteArray* m_pElementFace;
    BKUbyteArray* m_pElementState;
};

// The face set as a display part holds it, with the cached node and edge types.
class BKPartIFS : public BKRefCountClass
{
public:
    BKPartIFS();
    ~BKPartIFS() override;
    BKPartIFS(const BKPartIFS&) = delete;
    BKPartIFS& operator=(const BKPartIFS&) = delete;

    BKIFS* GetIFS() const { return m_pIFS; }

    // The face set's Allocate; on success the cached types are dropped and marked stale.
    bool Allocate(int n, int m, bool withElementIndices, int e, bool withElementFaces,
                  bool fixedLayout, bool setPolygonCount);
    // Empties the face set and drops the cached types, marking them stale.
    void Clear();
    void Free() { Clear(); }
    // With share the other's face set is referenced, otherwise copied.
    bool Set(const BKPartIFS& other, bool share);

    bool AddPolygonIndexed(const int* elementNodes, const int* local, uint8_t count,
                           int elementIndex, uint8_t elementFace)
    {
        return m_pIFS->AddPolygonIndexed(elementNodes, local, count, elementIndex, elementFace);
    }
    bool AddElementPolygon(const int* elementNodes, const int* local, uint8_t count,
                           int elementIndex, uint8_t elementFace)
    {
        return m_pIFS->AddPolygonIndexed(elementNodes, local, count, elementIndex, elementFace);
    }

    int GetNumPolygons() const { return m_pIFS->GetNumPolygons(); }
    int GetNumPolygonNodes() const { return m_pIFS->GetNumPolygonNodes(); }
    BKIntArray& GetConnectivity() { return m_pIFS->GetConnectivityArray(); }
    const BKIntArray& GetConnectivity() const { return m_pIFS->GetConnectivityArray(); }
    void SetConnectivity(const BKIntArray& connectivity) { m_pIFS->SetConnectivity(connectivity); }
    void CopyConnectivity(const BKIntArray& connectivity) { m_pIFS->SetConnectivity(connectivity); }
    int GetPolygonStart(int i) const { return m_pIFS->GetPolygonStart(i); }
    void SetPolygonStartArray(BKIntArray* starts) { m_pIFS->SetPolygonStartArray(starts); }
    const uint8_t* GetPolygonSizes() const { return m_pIFS->GetPolygonSizes(); }
    int GetPolygonNumNodes(int i) const { return m_pIFS->GetPolygonSize(i); }
    int* GetPolygonNodes(int i) { return m_pIFS->GetPolygonNodes(i); }
    const int* GetPolygonNodes(int i) const { return m_pIFS->GetPolygonNodes(i); }
    int GetFixedPolygonSize() const { return m_pIFS->GetFixedPolygonSize(); }
    bool ComputePolygonSizes() { return m_pIFS->ComputePolygonSizes(); }
    bool ComputeFixedPolygonSize() { return m_pIFS->ComputeFixedPolygonSize(); }
    BKIntArray* GetElementIndexArray() const { return m_pIFS->GetElementIndexArray(); }
    int GetElementIndex(int i) const { return m_pIFS->GetElementIndex(i); }
    const uint8_t* GetElementFaces() const { return m_pIFS->GetElementFaces(); }
    uint8_t GetElementFace(int i) const { return m_pIFS->GetElementFace(i); }
    int GetNumElementStates() const { return m_pIFS->GetNumElementStates(); }
    uint8_t* GetElementStates() const { return m_pIFS->GetElementStates(); }
    uint8_t GetElementState(int i) const { return m_pIFS->GetElementStates()[i]; }
    int FindPolygon(int p) const { return m_pIFS->FindPolygon(p); }
    bool ComputeBoundingBox(const BKNodes& nodes, BKBoundingBox& box) const
    {
        return m_pIFS->ComputeBoundingBox(nodes, box);
    }

    bool ComputeNormals(BKDisplayNodes* displayNodes, bool averagePerFace,
                        const BKDataFEMElements* elements, float thresholdAngle) const
    {
        return m_pIFS->ComputeNormals(displayNodes, averagePerFace, elements, thresholdAngle);
    }
    bool Pick(const BKPartPickRay& ray, const BKDisplayNodes* displayNodes,
              const BKUbyteArray* polygonFlags, BKPickResult& result) const
    {
        return m_pIFS->Pick(ray, displayNodes, polygonFlags, result);
    }
    // Normals for a face set built from elements; a non-zero flag averages per element face.
    bool CreateFromElements(BKDisplayNodes* displayNodes, uint8_t flags,
                            const BKDataFEMElements* elements, float creaseAngle) const
    {
        return ComputeNormals(displayNodes, flags != 0, elements, creaseAngle);
    }
    // One byte per display node: 1 when a polygon references it.
    bool ComputeNodeTypes(const BKDisplayNodes* displayNodes);
    // One byte per connectivity position for the edge from that node to the next one of its
    // polygon: bit 1 drawn as mesh (between elements or element faces), bit 2 as outline (a
    // boundary, or a crease where the packed polygon normals part by at least the crease
    // angle). Each distinct edge is typed at one of its positions only. Polygons whose flag
    // byte shares a bit with the mask take no part.
    bool ComputeEdgeTypes(const BKNormals* polygonNormals, float creaseAngle,
                          const BKUbyteArray* polygonFlags, uint8_t flagMask);
    // Node and edge types from the display nodes, when marked out of date.
    bool UpdateNodeAndEdgeTypes(const BKDisplayNodes* displayNodes, float creaseAngle,
                                const BKUbyteArray* polygonFlags, uint8_t flagMask);

    void SetTypesOutOfDate(bool outOfDate) { m_bTypesOutOfDate = outOfDate; }
    bool AreTypesOutOfDate() const { return m_bTypesOutOfDate; }
    uint8_t* GetNodeTypes() const { return m_pNodeTypes ? m_pNodeTypes->GetData() : nullptr; }
    uint8_t* GetEdgeTypes() const { return m_pEdgeTypes ? m_pEdgeTypes->GetData() : nullptr; }
    int GetSerial() const { return m_iSerial; }

    BKIFS* m_pIFS;
    bool m_bTypesOutOfDate;
    BKUbyteArray* m_pNodeTypes;
    BKUbyteArray* m_pEdgeTypes;
    int32_t m_iSerial;

private:
    void DeleteTypes();
};
