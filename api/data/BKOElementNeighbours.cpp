#include "BKOElementNeighbours.h"

#include <climits>
#include <new>

#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKOObject.h"
#include "BKOSort.h"
#include "BKOTrace.h"

namespace
{

// Types outside the table are treated as the empty end record, so a stray type number can
// never index past the table.
const BKElementTypeInfo& TypeInfo(int type)
{
    if (type < 0 || type >= BK_NUM_ELEMENT_TYPES)
        type = BK_ELEMENT_NULL;
    return BKElementTypeTable[type];
}

// Whether every node of face a occurs among the nodes of face b (both of the same size).
bool FaceNodesContained(const int32_t* nodesA, const BKElementFace& a, const int32_t* nodesB,
                        const BKElementFace& b)
{
    for (int k = 0; k < a.m_iNumNodes; ++k)
    {
        const int32_t node = nodesA[a.m_aiNodes[k]];
        bool found = false;
        for (int m = 0; m < b.m_iNumNodes && !found; ++m)
            found = nodesB[b.m_aiNodes[m]] == node;
        if (!found)
            return false;
    }
    return true;
}

// Pairs up the still unmatched faces of one chain that carry the same node set. Entries
// below -1 encode their own element as -(element + 2).
void MatchFacesInChain(const BKElementSetView& set, const int32_t* faceStart, int32_t* neighbours,
                       const BKHashEntry* head)
{
    if (!head->m_pNext)
    {
        neighbours[head->m_iValue] = -1;
        return;
    }
    for (const BKHashEntry* p = head; p; p = p->m_pNext)
    {
        const int face1 = p->m_iValue;
        if (neighbours[face1] >= -1)
            continue;
        const int element1 = -neighbours[face1] - 2;
        const BKElementTypeInfo& info1 = TypeInfo(set.GetType(element1));
        const BKElementFace& local1 = info1.m_pFaces[face1 - faceStart[element1]];
        const int32_t* nodes1 = set.GetNodes(element1);
        for (const BKHashEntry* q = p->m_pNext; q; q = q->m_pNext)
        {
            const int face2 = q->m_iValue;
            if (neighbours[face2] >= -1)
                continue;
            const int element2 = -neighbours[face2] - 2;
            if (element2 == element1)
                continue;
            const BKElementFace& local2 =
                TypeInfo(set.GetType(element2)).m_pFaces[face2 - faceStart[element2]];
            if (local2.m_iNumNodes != local1.m_iNumNodes)
                continue;
            if (!FaceNodesContained(nodes1, local1, set.GetNodes(element2), local2))
                continue;
            neighbours[face1] = element2;
            neighbours[face2] = element1;
        }
    }
}

} // namespace

int BKComputeElementFaceHashKey(const BKElementSetView& set, int i, int f, int bucketCount)
{
    if (f == BK_ELEMENT_NO_FACE || bucketCount < 1)
        return 0;
    const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
    if (f < 0 || f >= info.m_iNumFaces)
        return 0;
    const BKElementFace& face = info.m_pFaces[f];
    const int32_t* nodes = set.GetNodes(i);
    int64_t sum = 0;
    for (int k = 0; k < face.m_iNumNodes; ++k)
        sum += nodes[face.m_aiNodes[k]];
    int64_t key = sum % bucketCount;
    if (key < 0)
        key += bucketCount;
    return static_cast<int>(key);
}

BKFaceNeighbourResult BKComputeElementFaceNeighbours(const BKElementSetView& set,
                                                     BKIntArray& faceStart, BKIntArray& neighbours,
                                                     const char* function)
{
    BKTraceTimer timer("FEMElements::CompNeighbourInfo");
    const int numElements = set.m_iNumElements > 0 ? set.m_iNumElements : 0;
    int64_t total = 0;
    for (int i = 0; i < numElements; ++i)
        total += TypeInfo(set.GetType(i)).m_iNumFaces;
    if (total > INT_MAX)
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }
    const int faces = static_cast<int>(total);

    if (faces >= 1 && !neighbours.Alloc(faces, -1, true))
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }
    if (numElements >= 1 && !faceStart.Alloc(numElements, -1, true))
    {
        neighbours.Free();
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::ArrayAllocFailed;
    }

    int32_t* starts = faceStart.GetData();
    int32_t* entries = neighbours.GetData();
    int running = 0;
    for (int i = 0; i < numElements; ++i)
    {
        const int n = TypeInfo(set.GetType(i)).m_iNumFaces;
        if (n == 0)
        {
            starts[i] = -1;
            continue;
        }
        starts[i] = running;
        for (int f = 0; f < n; ++f)
            entries[running + f] = -(i + 2);
        running += n;
    }
    timer.TraceLapSeconds("Done creating array");
    if (faces < 1)
        return BKFaceNeighbourResult::Done;

    const int bucketCount = faces / 2 > 1 ? faces / 2 : 1;
    BKHash hash;
    if (!hash.Init(faces, bucketCount))
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKFaceNeighbourResult::HashAllocFailed;
    }
    for (int i = 0; i < numElements; ++i)
    {
        const BKElementTypeInfo& info = TypeInfo(set.GetType(i));
        if (!info.m_bSolid)
            continue;
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            if (!hash.Add(BKComputeElementFaceHashKey(set, i, f, bucketCount), starts[i] + f))
            {
                BKReportAllocError(function, __FILE__, __LINE__);
                return BKFaceNeighbourResult::HashAllocFailed;
            }
        }
    }
    timer.TraceLapSeconds("Hashing");

    for (int b = 0; b < bucketCount; ++b)
    {
        if (const BKHashEntry* head = hash.GetBucket(b))
            MatchFacesInChain(set, starts, entries, head);
    }
    timer.TraceLapSeconds("Finding neighbours");

    for (int k = 0; k < faces; ++k)
    {
        if (entries[k] < 0)
            entries[k] = -1;
    }
    timer.TraceSeconds("Total.");
    return BKFaceNeighbourResult::Done;
}

namespace
{

BKElementSetView MakeView(const BKDataFEMElements& elements)
{
    BKElementSetView view;
    view.m_piTypes = elements.m_piElementTypes;
    view.m_iType = elements.m_iElementType;
    view.m_piStarts = elements.m_aiElementStart.GetData();
    view.m_piConnectivity = elements.m_aiConnectivity.GetData();
    view.m_iNumElements = elements.GetNumElements();
    view.m_iConnectivityCount = elements.m_aiConnectivity.GetCount();
    return view;
}

bool PassesFilter(const BKUbyteArray* flags, uint8_t mask, uint8_t value, int element)
{
    return !flags || ((*flags)[element] & mask) == value;
}

} // namespace

bool BKDataFEMElements::ComputeNeighbourInformation()
{
    if (m_paiFaceNeighbours && m_paiElementFaceStart)
        return true;
    delete m_paiFaceNeighbours;
    delete m_paiElementFaceStart;
    m_paiFaceNeighbours = new (std::nothrow) BKIntArray;
    m_paiElementFaceStart = new (std::nothrow) BKIntArray;
    // Any failure drops both arrays: half-built arrays would pass for computed ones and let
    // the queries read past their ends.
    if (m_paiFaceNeighbours && m_paiElementFaceStart &&
        BKComputeElementFaceNeighbours(
            MakeView(*this), *m_paiElementFaceStart, *m_paiFaceNeighbours,
            "BKDataFEMElements::ComputeNeighbourInformation()") == BKFaceNeighbourResult::Done)
        return true;
    delete m_paiFaceNeighbours;
    delete m_paiElementFaceStart;
    m_paiFaceNeighbours = nullptr;
    m_paiElementFaceStart = nullptr;
    return false;
}

int BKDataFEMElements::ComputeFaceHashKey(int i, int f, int bucketCount) const
{
    return BKComputeElementFaceHashKey(MakeView(*this), i, f, bucketCount);
}

bool BKDataFEMElements::GetFaceNeighbour(int i, int f, int& outElement, int* outFace) const
{
    outElement = -1;
    if (outFace)
        *outFace = -1;
    if (!m_paiFaceNeighbours || !m_paiElementFaceStart)
        return false;
    const int start = (*m_paiElementFaceStart)[i];
    if (start < 0 || f < 0 || f >= TypeInfo(GetElementType(i)).m_iNumFaces)
        return true;
    outElement = (*m_paiFaceNeighbours)[start + f];
    if (outFace && outElement >= 0)
    {
        const int neighbourStart = (*m_paiElementFaceStart)[outElement];
        const int n = TypeInfo(GetElementType(outElement)).m_iNumFaces;
        for (int k = 0; k < n && neighbourStart >= 0; ++k)
        {
            if ((*m_paiFaceNeighbours)[neighbourStart + k] == i)
            {
                *outFace = k;
                break;
            }
        }
    }
    return true;
}

bool BKDataFEMElements::IsOuterFace(int i, int f, const BKUbyteArray* flags, uint8_t mask,
                                    uint8_t value, const BKUbyteArray* visibility) const
{
    const int n = (*m_paiFaceNeighbours)[(*m_paiElementFaceStart)[i] + f];
    if (n < 0)
        return true;
    if (visibility && ((*visibility)[n] & 1) == 0)
        return true;
    if (!flags)
        return false;
    return ((*flags)[n] & mask) != value;
}

bool BKDataFEMElements::GetElementsUsingNode(int node, BKIntArray& out) const
{
    const int numElements = GetNumElements();
    const int count = m_aiConnectivity.GetCount();
    const int* connectivity = m_aiConnectivity.GetData();
    int64_t pos = 0;
    for (int i = 0; i < numElements; ++i)
    {
        const int n = TypeInfo(GetElementType(i)).m_iNumNodes;
        if (pos + n > count)
            break;
        for (int k = 0; k < n; ++k)
        {
            if (connectivity[pos + k] == node)
                out.Add(i);
        }
        pos += n;
    }
    return true;
}

bool BKDataFEMElements::GetElementsUsingEdge(int a, int b, BKIntArray& out) const
{
    const int numElements = GetNumElements();
    const int count = m_aiConnectivity.GetCount();
    const int* connectivity = m_aiConnectivity.GetData();
    int64_t pos = 0;
    for (int i = 0; i < numElements; ++i)
    {
        const BKElementTypeInfo& info = TypeInfo(GetElementType(i));
        if (pos + info.m_iNumNodes > count)
            break;
        const int* nodes = connectivity + pos;
        pos += info.m_iNumNodes;
        bool found = false;
        for (int f = 0; f < info.m_iNumFaces && !found; ++f)
        {
            const BKElementFace& face = info.m_pCornerFaces[f];
            for (int k = 0; k < face.m_iNumNodes && !found; ++k)
            {
                const int p = nodes[face.m_aiNodes[k]];
                const int q = nodes[face.m_aiNodes[(k + 1) % face.m_iNumNodes]];
                found = (p == a && q == b) || (p == b && q == a);
            }
        }
        if (found)
            out.Add(i);
    }
    return true;
}

bool BKDataFEMElements::CreateIFS(BKPartIFS* partIFS, const BKUbyteArray* flags, uint8_t mask,
                                  uint8_t value, const BKUbyteArray* visibility, bool outerOnly,
                                  bool cornerFacesOnly)
{
    if (!ComputeNeighbourInformation())
        return BKReportDebugError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__,
                                  "Error computing element neighbour information");
    const int numElements = GetNumElements();

    int64_t numPolygons = 0;
    int64_t numNodes = 0;
    for (int i = 0; i < numElements; ++i)
    {
        if (!PassesFilter(flags, mask, value, i))
            continue;
        const int type = GetElementType(i);
        const BKElementTypeInfo& info = TypeInfo(type);
        if (info.m_iNumFaces == 0)
        {
            numPolygons += info.m_iNumSurfacePolygons;
            numNodes += info.m_iNumSurfaceNodes;
            continue;
        }
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            if (outerOnly && !IsOuterFace(i, f, flags, mask, value, visibility))
                continue;
            int polygons = 0;
            int nodes = 0;
            BKElementTypeGetSurfacePolygonCounts(type, f, polygons, nodes, cornerFacesOnly);
            numPolygons += polygons;
            numNodes += nodes;
        }
    }
    if (numPolygons < 1 || numNodes < 1)
        return true;
    if (numPolygons > INT_MAX || numNodes > INT_MAX ||
        !partIFS->Allocate(static_cast<int>(numPolygons), static_cast<int>(numNodes), true,
                           numElements, true, false, false))
        return BKReportAllocError("BKDataFEMElements::CreateIFS", __FILE__, __LINE__);

    uint8_t* states = partIFS->GetElementStates();
    for (int j = 0; j < numElements; ++j)
    {
        bool added = false;
        if (PassesFilter(flags, mask, value, j))
        {
            const int type = GetElementType(j);
            const int numFaces = TypeInfo(type).m_iNumFaces;
            const int* nodes = GetElementNodes(j);
            bool ok = true;
            if (numFaces == 0)
            {
                added = true;
                ok = BKElementTypeAddSurfacePolygons(type, nodes, partIFS, j, -1, cornerFacesOnly);
            }
            for (int f = 0; f < numFaces && ok; ++f)
            {
                if (outerOnly && !IsOuterFace(j, f, flags, mask, value, visibility))
                    continue;
                added = true;
                ok = BKElementTypeAddSurfacePolygons(type, nodes, partIFS, j, f, cornerFacesOnly);
            }
            if (!ok)
            {
                partIFS->Free();
                return false;
            }
        }
        uint8_t state = added ? 0 : 1;
        if (visibility && (*visibility)[j] != 0)
            state |= 2;
        if (flags)
            state |= (*flags)[j];
        states[j] = state;
    }
    return true;
}
