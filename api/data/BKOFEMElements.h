// Element connectivity of one geometry part (BKDataFEMElements) and the check that every
// reader runs on connectivity read from a file before anything is built from it.
#pragma once

#include <cstdint>

#include "BKOArray.h"
#include "BKOFaceNeighbours.h"
#include "BKOObject.h"

class BKBoundingBox;
class BKErrorBase;
class BKElementExpansionManager;
class BKNodes;
class BKPartIFS;

class BKDataFEMElements : public BKRefCountClass
{
public:
    BKDataFEMElements();
    ~BKDataFEMElements() override;
    BKDataFEMElements(const BKDataFEMElements&) = delete;
    BKDataFEMElements& operator=(const BKDataFEMElements&) = delete;

    virtual void Free() { FreeArrays(); }
    // Deep copy without the expansion manager; null on failure.
    virtual BKDataFEMElements* Clone();

    bool Allocate(int numElements, int connectivitySize, bool perElementTypes, bool withIDs,
                  bool withAux, int numPropertyArrays, bool setCount);
    void SetNumElements(int n);
    bool ReallocNumElementSizeArrays(int n);
    // Keeps the expansion manager.
    void FreeArrays();
    bool Copy(const BKDataFEMElements& other);

    int GetNumElements() const { return m_aiElementStart.GetCount(); }

    // Element access; indices are not checked.
    int GetElementType(int i) const
    {
        return m_piElementTypes ? m_piElementTypes[i] : m_iElementType;
    }
    void SetElementType(int type) { m_iElementType = type; }
    void SetElementTypeAt(int i, int type) { m_piElementTypes[i] = type; }
    bool HasElementType(int type) const;
    bool HasPerElementTypes() const { return m_piElementTypes != nullptr; }
    void SetElementStart(int i, int start) { m_aiElementStart[i] = start; }
    int GetElementStart(int i) const { return m_aiElementStart[i]; }
    int* GetElementNodes(int i) { return m_aiConnectivity.GetData() + m_aiElementStart[i]; }
    const int* GetElementNodes(int i) const
    {
        return m_aiConnectivity.GetData() + m_aiElementStart[i];
    }
    void SetElementNodes(int i, const int* nodes);
    // i < 0: the connectivity count.
    int GetNumElementNodes(int i) const;
    // i = -1: total over all elements.
    int GetNumFaces(int i) const;
    int GetNumSurfaceIndices(int i) const;
    // Entries of the element's faces lists together (i = -1: over all elements): the values
    // one element carries of results per element surface node (mapping 5), which run
    // element by element, face by face, in each face's node order.
    int GetNumFaceNodes(int i) const;
    int GetFaceNodeOffset(int i, int f) const;
    int GetElementFaceStart(int i) const;
    int GetElementIndexFromID(int id) const;

    BKIntArray* GetElementPropertyArray(int k) const { return m_apaiElementProperties[k]; }
    int GetElementProperty(int k, int i) const { return (*m_apaiElementProperties[k])[i]; }
    int GetNumElementPropertyArrays() const;
    bool AddElementPropertyArray(const BKIntArray& values);

    BKElementExpansionManager* GetElementExpansionManager() const { return m_pExpansionManager; }
    // Takes ownership; deletes the present manager.
    void SetElementExpansionManager(BKElementExpansionManager* manager);

    // All nodes of face f of element i (255 = whole element: false).
    bool GetElementSurface(int i, int f, BKIntArray& out) const;
    bool ComputeElementSurfaceNodeStartArray(BKIntArray& out) const;

    // Face neighbours, outer faces and adjacency (BKOElementNeighbours.cpp). flags is an
    // optional per-element byte array: element e passes when (flags[e] & mask) == value;
    // visibility is optional, bit 0 set = shown.
    bool ComputeNeighbourInformation();
    bool HasNeighbourInformation() const { return m_paiFaceNeighbours && m_paiElementFaceStart; }
    int ComputeFaceHashKey(int i, int f, int bucketCount) const;
    // outFace may be null.
    bool GetFaceNeighbour(int i, int f, int& outElement, int* outFace) const;
    // The neighbour arrays must exist.
    bool IsOuterFace(int i, int f, const BKUbyteArray* flags, uint8_t mask, uint8_t value,
                     const BKUbyteArray* visibility) const;
    bool CreateIFS(BKPartIFS* partIFS, const BKUbyteArray* flags, uint8_t mask, uint8_t value,
                   const BKUbyteArray* visibility, bool outerOnly, bool cornerFacesOnly);
    // Both append in element order; with the node index they look at the elements of one
    // node only, else they scan all elements.
    bool GetElementsUsingNode(int node, BKIntArray& out) const;
    bool GetElementsUsingEdge(int a, int b, BKIntArray& out) const;
    // The elements of every node, made on demand (the particle walk asks at nodes and
    // edges); false, and no index, when it cannot be made.
    bool ComputeNodeElementIndex();
    bool HasNodeElementIndex() const { return m_aiNodeElementStart.GetCount() > 0; }
    void FreeNodeElementIndex();

    // Element geometry and point location (BKOElementGeometry.cpp). An element that refers
    // to a node outside the node set, or to a node with an undefined coordinate, has no
    // geometry: positions and centres come out undefined, its box stays as it was and no
    // point lies in it.
    // The point at element coordinates rst (each -1..1), from the corner nodes.
    BKVector& ComputePositionFromParametric(int i, const BKVector& rst, const BKNodes& nodes,
                                            BKVector& out) const;
    // rst scaled by 1 - shrink, a component then beyond 0.99 in magnitude taken at 0.75 of it.
    BKVector& ComputeShrunkPosition(int i, const BKVector& rst, const BKNodes& nodes, float shrink,
                                    BKVector& out) const;
    // Mean of all the element's nodes.
    void ComputeElementCenter(int i, const BKNodes& nodes, BKVector& out) const;
    // Face f = 255: the element centre and 0. Otherwise the mean of the face's nodes, each
    // moved by shrink (when given) towards the element centre, and the face's node count.
    int ComputeFaceCenter(int i, int f, const BKNodes& nodes, BKVector& out,
                          const float* shrink = nullptr) const;
    // Grows box (not reset) by the element's nodes.
    void ComputeElementBoundingBox(int i, const BKNodes& nodes, BKBoundingBox& box) const;
    // Face-plane test of a point against a solid element of the type with nodeCount nodes
    // at elementNodes: inside, or on face outFace within a relative tolerance; false for
    // other types. outFace may be null.
    static bool IsPointInsideFaces(const BKVector& point, const BKVectorArray& coordinates,
                                   const int* elementNodes, int nodeCount, int type, int* outFace);
    // False for points outside the element's box and for types that are not solid.
    bool IsPointInElement(int i, const BKVector& point, const BKNodes& nodes,
                          int* outFace = nullptr) const;
    // The first solid element containing the point; else the element and face whose face
    // plane lies nearest, within tolerance, to a point in the element's box (outDistance
    // receives that distance). The excluded element (-1: none) is never the answer.
    bool FindElementContainingPoint(const BKVector& point, const BKNodes& nodes, int& outElement,
                                    int& outFace, float tolerance, float* outDistance = nullptr,
                                    int excludedElement = -1) const;
    // out[k]: the first element containing point k (moved by matrix when given), -1 when
    // none does, -999 when the point lies outside the nodes' box.
    bool FindElementsForPoints(const BKVectorArray& points, const BKMatrix4* matrix,
                               const BKNodes& nodes, BKIntArray& out) const;

    BKIntArray m_aiConnectivity;
    BKIntArray m_aiElementStart;
    BKIntArray* m_paiElementIDs = nullptr;
    BKIntArray* m_paiElementAux = nullptr;
    int32_t* m_piElementTypes = nullptr;
    int32_t m_iElementType = 21;
    // Both made together on first demand, kept compact (BKOFaceNeighbours.h).
    BKFaceNeighbourArray* m_paiFaceNeighbours = nullptr;
    BKElementFaceStarts* m_paiElementFaceStart = nullptr;
    // Node n's elements are m_aiNodeElements[start[n]] up to start[n + 1].
    BKIntArray m_aiNodeElementStart;
    BKIntArray m_aiNodeElements;
    BKIntArray* m_apaiElementProperties[3] = {nullptr, nullptr, nullptr};
    BKElementExpansionManager* m_pExpansionManager = nullptr;
};

// Checks connectivity read from a file: every element type in 0..20 (types is null when
// all elements have singleType), element i starting where element i-1 ends (the first at 0)
// and the last ending at connectivityCount, every connectivity entry a node index in
// 0..numNodes-1. Records code 1007 with a message naming the first bad element (or
// connectivity position) in error (may be null) and returns false otherwise.
bool BKValidateElementConnectivity(const int32_t* types, int singleType, const int32_t* starts,
                                   int64_t numElements, const int32_t* connectivity,
                                   int64_t connectivityCount, int64_t numNodes, BKErrorBase* error);
// The same over a filled element set.
bool BKValidateElementConnectivity(const BKDataFEMElements& elements, int64_t numNodes,
                                   BKErrorBase* error);
