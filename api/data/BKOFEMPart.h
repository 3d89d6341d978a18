// A FEM part (BKDataFEMPart: elements with their nodes, or a ready face set) and the
// geometry that numbers the parts of one model state (BKDataFEMGeometry). Both are
// reference counted; the part counts every change of its nodes, elements and face set so
// that consumers know when to rebuild what they derived.
#pragma once

#include "BKOIndexByID.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <atomic>
#include <cstdint>

class BKDataFEMElements;
class BKElementLeafCache;
class BKDataFEMGeometry;
class BKNodes;
class BKPartIFS;
class BKAABBFEMPartElementsTree;
class BKDataPartScalarResult;
class BKDataPartVectorResult;
class BKCutPlaneSettings;
class BKFloatArray;
class BKIntersectionSurface;
class BKIsoSurfaceSettings;
class BKSurfaceIntersector;
class BKUbyteArray;
class BKVectorArray;
struct BKMatrix4;
struct BKNode;

// Ids of the file blocks a part was built from; only the readers use them.
struct BKDataFEMPartSourceIDs
{
    int32_t m_aiIDs[5] = {-1, -1, -1, -1, -1};
};

// A coarser stand-in of a data part for distant views: nodes of its own, an optional face
// set, and the eye distance beyond which it replaces the part (FLT_MAX: never).
class BKDataFEMPartLOD : public BKObject
{
public:
    BKDataFEMPartLOD();
    ~BKDataFEMPartLOD() override;
    BKDataFEMPartLOD(const BKDataFEMPartLOD&) = delete;
    BKDataFEMPartLOD& operator=(const BKDataFEMPartLOD&) = delete;

    // Both take a reference (null allowed).
    void SetNodes(BKNodes* nodes);
    BKNodes* GetNodes() const { return m_pNodes; }
    void SetIFS(BKPartIFS* ifs);
    BKPartIFS* GetIFS() const { return m_pIFS; }
    void SetSwitchDistance(float distance) { m_fSwitchDistance = distance; }
    float GetSwitchDistance() const { return m_fSwitchDistance; }

private:
    BKNodes* m_pNodes;
    BKPartIFS* m_pIFS;
    float m_fSwitchDistance;
};

class BKDataFEMPart : public BKRefCountClass
{
public:
    BKDataFEMPart();
    ~BKDataFEMPart() override;
    BKDataFEMPart(const BKDataFEMPart&) = delete;
    BKDataFEMPart& operator=(const BKDataFEMPart&) = delete;

    // A new id is told to the parent geometry, which finds its parts by id.
    void SetID(int id);
    int GetID() const { return m_iID; }

    // Each takes a reference to the new object (null allowed), releases the old one and
    // raises its change counter, also when the pointer is unchanged.
    void SetElements(BKDataFEMElements* elements);
    void SetNodes(BKNodes* nodes);
    void SetIFS(BKPartIFS* ifs);
    BKDataFEMElements* GetElements() const { return m_pElements; }
    BKNodes* GetNodes() const { return m_pNodes; }
    BKPartIFS* GetIFS() const { return m_pIFS; }

    // For callers that changed the content in place.
    void IncrementNodesVersion() { ++m_iNodesVersion; }
    void IncrementElementsVersion() { ++m_iElementsVersion; }
    void IncrementIFSVersion() { ++m_iIFSVersion; }
    int GetNodesVersion() const { return m_iNodesVersion; }
    int GetElementsVersion() const { return m_iElementsVersion; }
    int GetIFSVersion() const { return m_iIFSVersion; }

    int GetNumElements() const;
    int GetNumNodes() const;
    bool GetNode(int index, BKNode& node) const;

    void SetParentGeometry(BKDataFEMGeometry* geometry) { m_pParentGeometry = geometry; }
    BKDataFEMGeometry* GetParentGeometry() const { return m_pParentGeometry; }
    // (parent geometry id, part id); the geometry id is -1 without a parent.
    BKIntPair& GetIDPair(BKIntPair& out) const;
    // The part's slot in its parent geometry; the part must have a parent.
    int GetIndex() const;

    BKDataFEMPartSourceIDs& GetSourceIDs() { return m_sourceIDs; }
    const BKDataFEMPartSourceIDs& GetSourceIDs() const { return m_sourceIDs; }

    BKAABBFEMPartElementsTree* GetSearchTree() const { return m_pSearchTree; }
    // Builds the element search tree unless one exists for the current node and element
    // counters (always with force). A failed build is reported and keeps the tree object.
    bool CreateSearchTree(bool force);
    // Deletes the tree; both tree counters become -1.
    void DeleteSearchTree();
    // Whether the tree exists and was built for the current node and element counters.
    bool IsSearchTreeCurrent() const
    {
        return m_pSearchTree && m_iTreeNodesVersion == m_iNodesVersion &&
               m_iTreeElementsVersion == m_iElementsVersion;
    }

    // Carries this part's results over to target node coordinates (BKODataFEMGeometry.cpp):
    // each target coordinate, moved by matrix when given, is located in an element of this
    // part over sourceNodes (null: the part's own nodes) and gets the source values there.
    // A target result is used for its source only when both are given; it is sized to the
    // target count (all undefined) unless it already holds that many values, and a target
    // node in no element keeps its values. False without elements or when sizing fails.
    bool ResampleResults(const BKVectorArray& targetCoordinates, const BKMatrix4* matrix,
                         const BKDataPartScalarResult* scalarSource,
                         BKDataPartScalarResult* scalarTarget,
                         const BKDataPartScalarResult* contourSource,
                         BKDataPartScalarResult* contourTarget,
                         const BKDataPartVectorResult* vectorSource,
                         BKDataPartVectorResult* vectorTarget, const BKNodes* sourceNodes) const;

    // The surface the intersector cuts out of the elements (BKODataFEMIntersection.cpp).
    // An element takes part when flags is null or (its flag byte & mask) == value. False,
    // the output empty, when nothing is cut (no report) or memory runs out (reported).
    bool ComputeIntersectionSurface(BKIntersectionSurface& out,
                                    const BKSurfaceIntersector& intersector,
                                    const BKUbyteArray* flags, uint8_t mask, uint8_t value) const;
    // The cut of the definition's plane through the elements over the nodes, carrying
    // values A (mapping mappingA), the node vectors and values B (mapping mappingB), each
    // optional; the definition's element filter applies with the flags. A part of many
    // elements looks only at the elements near the plane, through leaves of its elements
    // kept for the last few node sets (BKOElementLeafIndex.h); the surface is the same.
    // Cuts and iso surfaces of such a part reuse the buffers of the one before.
    bool CreateCutPlaneSurface(BKIntersectionSurface& out, const BKCutPlaneSettings& definition,
                               int mappingA, const BKNodes& nodes, const BKUbyteArray* flags,
                               const BKFloatArray* valuesA, const BKVectorArray* vectors,
                               int mappingB, const BKFloatArray* valuesB) const;
    // The iso surface of the definition's iso value in isoValues (of mapping mappingA);
    // without valuesA the iso values are carried as values A.
    bool CreateIsoSurface(BKIntersectionSurface& out, const BKIsoSurfaceSettings& definition,
                          int mappingA, const BKNodes& nodes, const BKFloatArray* isoValues,
                          const BKUbyteArray* flags, const BKFloatArray* valuesA,
                          const BKVectorArray* vectors, int mappingB,
                          const BKFloatArray* valuesB) const;

    int GetNumLODParts() const { return m_apLODParts.GetCount(); }
    BKObject* GetLODPart(int i) const { return m_apLODParts[i]; }
    // Entry i as a level-of-detail part; null for an empty entry or another kind of object.
    BKDataFEMPartLOD* GetDataLODPart(int i) const
    {
        return dynamic_cast<BKDataFEMPartLOD*>(m_apLODParts[i]);
    }
    BKOArray<BKObject*>& GetLODParts() { return m_apLODParts; }
    // Deletes every entry and nulls its slot; the count stays.
    void DeleteLODParts();

    // The cache of element leaves for the cut planes, made on first demand; null when
    // memory runs out.
    BKElementLeafCache* GetLeafCache() const;

    int32_t m_iID;
    BKDataFEMGeometry* m_pParentGeometry;
    void* m_pReserved;
    BKDataFEMElements* m_pElements;
    BKNodes* m_pNodes;
    BKPartIFS* m_pIFS;
    BKDataFEMPartSourceIDs m_sourceIDs;
    int32_t m_iNodesVersion;
    int32_t m_iElementsVersion;
    int32_t m_iIFSVersion;
    BKAABBFEMPartElementsTree* m_pSearchTree;
    int32_t m_iTreeNodesVersion;
    int32_t m_iTreeElementsVersion;
    // Owned level-of-detail companions, deleted through their virtual destructor.
    BKOArray<BKObject*> m_apLODParts;
    // Owned; emptied when the elements are replaced.
    mutable std::atomic<BKElementLeafCache*> m_pLeafCache;
};

class BKDataFEMGeometry : public BKRefCountClass
{
public:
    BKDataFEMGeometry();
    ~BKDataFEMGeometry() override;
    BKDataFEMGeometry(const BKDataFEMGeometry&) = delete;
    BKDataFEMGeometry& operator=(const BKDataFEMGeometry&) = delete;

    void SetID(int id) { m_iID = id; }
    int GetID() const { return m_iID; }

    // Slots, null ones included.
    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataFEMPart* GetPart(int i) const { return m_apParts[i]; }
    // First non-null slot whose part has the id; -1 when none. Hashed, so that a look-up
    // per part stays cheap on geometries of many parts.
    int FindPartIndexByID(int id) const;
    BKDataFEMPart* GetPartByID(int id) const;
    // Refuses (false) a part whose id some slot already holds. Slot i must exist.
    bool SetPart(int i, BKDataFEMPart* part);
    // Releases the parts from start on; the list then has exactly start slots.
    void RemovePartsFrom(int start);
    // A part of the list changed its id (its SetID tells its parent geometry).
    void ForgetPartIDs() { m_partIndex.Clear(); }

    int32_t m_iID;
    // Slots change through SetPart and RemovePartsFrom, or are added or dropped at the end;
    // a part held by two geometries tells only its parent of a new id.
    BKOArray<BKDataFEMPart*> m_apParts;

private:
    BKFirstIndexByID m_partIndex{true};
};
