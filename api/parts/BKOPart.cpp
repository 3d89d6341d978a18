// Lifecycle, shared members, queries and bounding boxes of a display part.
#include "BKOPart.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPartShared.h"

#include <cfloat>
#include <new>

namespace
{
// Takes the pointer by reference so that the caller's own member becomes null, which leaves no
// stale pointer behind after the reference is given up.
template <class T> void ReleaseShared(T*& member)
{
    BKRefCountClass::Release(member);
    member = nullptr;
}

// Linear search that returns the first match. Empty slots are skipped, since SetVectorResult can
// store a null entry.
template <class T> int FindByResultIDs(const BKOArray<T*, T*>& results, const BKIntPair& ids)
{
    for (int i = 0; i < results.GetCount(); ++i)
    {
        if (results[i] && results[i]->GetResultIDs() == ids)
            return i;
    }
    return -1;
}

// Adds a reference and appends; the new index, or -1 (the reference stays added).
template <class T> int AppendShared(BKOArray<T*, T*>& results, T* result)
{
    BKRefCountClass::AddRef(result);
    // The count before growing is the new entry's index: with three entries present, the result
    // goes to slot 3 and 3 is returned.
    const int index = results.GetCount();
    return results.SetAtGrow(index, result) ? index : -1;
}

// An index out of range is ignored. The reference is dropped before the slot goes, because the
// array holds plain pointers and does no counting in this code.
template <class T> void RemoveShared(BKOArray<T*, T*>& results, int i)
{
    if (i < 0 || i >= results.GetCount())
        return;
    BKRefCountClass::Release(results[i]);
    results.RemoveAt(i);
}

template <class T> T* FindShared(const BKOArray<T*, T*>& results, const BKIntPair& ids)
{
    const int i = FindByResultIDs(results, ids);
    return i >= 0 ? results[i] : nullptr;
}

// Gives up the array's reference on each entry, then empties the array, so a second call finds
// nothing to release.
template <class T> void ReleaseAll(BKOArray<T*, T*>& results)
{
    for (int i = 0; i < results.GetCount(); ++i)
    {
        BKRefCountClass::Release(results[i]);
        results[i] = nullptr;
    }
    results.SetSize(0);
}
} // namespace

BKPartLOD::BKPartLOD() : m_pPartIFS(nullptr), m_pDisplayNodes(nullptr), m_fDistance(FLT_MAX)
{
    SetClassName("BKPartLOD");
}

// The level holds its own references to both objects, so parts or other levels that share them are
// unaffected by its deletion.
BKPartLOD::~BKPartLOD()
{
    ReleaseShared(m_pPartIFS);
    ReleaseShared(m_pDisplayNodes);
}

void BKPartLOD::SetPartIFS(BKPartIFS* ifs)
{
    BKSetShared(m_pPartIFS, ifs);
}

void BKPartLOD::SetDisplayNodes(BKDisplayNodes* nodes)
{
    BKSetShared(m_pDisplayNodes, nodes);
}

BKPart::BKPart(int partType)
    : m_iIndex(-1), m_partType(static_cast<uint8_t>(partType)), m_pMatrix(nullptr),
      m_polygonFlagsUsed(0), m_pPartIFS(nullptr), m_pDisplayNodes(nullptr),
      m_pDisplacements(nullptr), m_pScalarResult(nullptr), m_pContourLines(nullptr),
      m_pItemColors(nullptr), m_pDataPart(nullptr), m_pFrame(nullptr), m_bHighlighted(false),
      m_pHighlight(nullptr), m_iNodesVersion(-1), m_iElementsVersion(-1), m_iIFSVersion(-1),
      m_pComplementIFS(nullptr), m_pComplementNodes(nullptr)
{
    SetClassName("BKPart");
    m_boundingBox.SetUndefined();
    m_displacedBoundingBox.SetUndefined();
}

// Three kinds of ownership meet here: the matrix, highlight and LOD levels belong to this part
// alone and are deleted, the shared objects only lose one reference, and m_pFrame is borrowed and
// left alone.
BKPart::~BKPart()
{
    delete m_pMatrix;
    delete m_pHighlight;
    ReleaseShared(m_pPartIFS);
    ReleaseShared(m_pDisplayNodes);
    ReleaseShared(m_pDisplacements);
    ReleaseShared(m_pScalarResult);
    ReleaseShared(m_pContourLines);
    ReleaseShared(m_pItemColors);
    ReleaseAll(m_apVectorResults);
    ReleaseAll(m_apElementResults);
    DeleteLODParts();
    ReleaseShared(m_pComplementIFS);
    ReleaseShared(m_pComplementNodes);
    ReleaseShared(m_pDataPart);
}

// Expects a newly constructed target: the shared pointers are overwritten without releasing what
// they held. The matrix and polygon flags are duplicated, while geometry and results are shared by
// adding references. LOD levels, complement geometry and highlight state are not carried over.
// After false the target is partly filled but can still be deleted, as each pointer copied so far
// has its reference.
bool BKPart::CopyMembers(const BKPart& other)
{
    m_iIndex = other.m_iIndex;
    m_partKey = other.m_partKey;
    m_partType = other.m_partType;
    m_boundingBox = other.m_boundingBox;
    m_displacedBoundingBox = other.m_displacedBoundingBox;
    if (other.m_pMatrix)
    {
        SetMatrix(other.m_pMatrix);
        // SetMatrix returns nothing, so a matrix that is still null is the only sign that its
        // allocation failed.
        if (!m_pMatrix)
            return BKReportAllocError("BKPart::CopyMembers()", "BKOPart", __LINE__);
    }
    // A failed Alloc counts as an error only when there are flags to copy; a source without
    // polygon flags is valid.
    if (!m_polygonFlags.Alloc(other.m_polygonFlags.GetCount(), -1, true) &&
        other.m_polygonFlags.GetCount() > 0)
        return BKReportAllocError("BKPart::CopyMembers()", "BKOPart", __LINE__);
    for (int i = 0; i < other.m_polygonFlags.GetCount(); ++i)
        m_polygonFlags[i] = other.m_polygonFlags[i];
    m_polygonFlagsUsed = other.m_polygonFlagsUsed;

    m_pPartIFS = other.m_pPartIFS;
    BKRefCountClass::AddRef(m_pPartIFS);
    m_pDisplayNodes = other.m_pDisplayNodes;
    BKRefCountClass::AddRef(m_pDisplayNodes);
    m_pDisplacements = other.m_pDisplacements;
    BKRefCountClass::AddRef(m_pDisplacements);
    m_pScalarResult = other.m_pScalarResult;
    BKRefCountClass::AddRef(m_pScalarResult);
    m_pContourLines = other.m_pContourLines;
    BKRefCountClass::AddRef(m_pContourLines);
    m_pItemColors = other.m_pItemColors;
    BKRefCountClass::AddRef(m_pItemColors);

    const int numVectors = other.m_apVectorResults.GetCount();
    if (!m_apVectorResults.SetSize(numVectors))
        return BKReportAllocError("BKPart::CopyMembers()", "BKOPart", __LINE__);
    for (int i = 0; i < numVectors; ++i)
    {
        m_apVectorResults[i] = other.m_apVectorResults[i];
        // Counted right after the slot is filled, so the destructor's one release per entry stays
        // balanced.
        BKRefCountClass::AddRef(m_apVectorResults[i]);
    }
    const int numElementResults = other.m_apElementResults.GetCount();
    if (!m_apElementResults.SetSize(numElementResults))
        return BKReportAllocError("BKPart::CopyMembers()", "BKOPart", __LINE__);
    for (int i = 0; i < numElementResults; ++i)
    {
        m_apElementResults[i] = other.m_apElementResults[i];
        BKRefCountClass::AddRef(m_apElementResults[i]);
    }

    m_pDataPart = other.m_pDataPart;
    BKRefCountClass::AddRef(m_pDataPart);
    // Copied without a reference, since the part does not own its frame; the frame has to outlive
    // the copy's use of it.
    m_pFrame = other.m_pFrame;
    m_iNodesVersion = other.m_iNodesVersion;
    m_iElementsVersion = other.m_iElementsVersion;
    m_iIFSVersion = other.m_iIFSVersion;
    return true;
}

BKPart* BKPart::Clone() const
{
    // The type given here is provisional, because CopyMembers replaces it with the source's type.
    BKPart* part = new (std::nothrow) BKPart(BK_PART_TYPE_FEM);
    if (!part)
    {
        BKReportAllocError("BKPart::Clone()", "BKOPart", __LINE__);
        return nullptr;
    }
    if (!part->CopyMembers(*this))
    {
        delete part;
        return nullptr;
    }
    return part;
}

BKPartFrameSet* BKPart::GetFrameSet() const
{
    return m_pFrame ? m_pFrame->GetFrameSet() : nullptr;
}

// Looked up through the frame on each call with the model ID from the part key, so a part without
// a frame has no model.
BKDataFEMModel* BKPart::GetFEMModel() const
{
    return m_pFrame ? m_pFrame->GetFEMModel(m_partKey.femModelID) : nullptr;
}

void BKPart::SetDataPart(BKDataFEMPart* part)
{
    BKSetShared(m_pDataPart, part);
}

int BKPart::GetDataPartID() const
{
    return m_pDataPart ? m_pDataPart->GetID() : -1;
}

int BKPart::GetDataGeometryID() const
{
    if (!m_pDataPart)
        return -1;
    BKIntPair ids;
    return m_pDataPart->GetIDPair(ids).first;
}

BKDataFEMElements* BKPart::GetDataElements() const
{
    return m_pDataPart ? m_pDataPart->GetElements() : nullptr;
}

// Copies the values, so the caller keeps its matrix. Null removes the part's matrix, and an
// existing one is overwritten in place without a new allocation.
void BKPart::SetMatrix(const BKMatrix4* matrix)
{
    if (!matrix)
    {
        delete m_pMatrix;
        m_pMatrix = nullptr;
        return;
    }
    if (!m_pMatrix)
        m_pMatrix = new (std::nothrow) BKMatrix4();
    if (m_pMatrix)
        *m_pMatrix = *matrix;
}

void BKPart::SetPartIFS(BKPartIFS* ifs)
{
    // The flags hold one byte per polygon of this face set, so bytes and count from the previous
    // set would not fit the new one.
    if (BKSetShared(m_pPartIFS, ifs))
        ResetPolygonFlags();
}

void BKPart::SetDisplayNodes(BKDisplayNodes* nodes)
{
    BKSetShared(m_pDisplayNodes, nodes);
}

void BKPart::SetDisplacements(BKPartDisplacements* displacements)
{
    BKSetShared(m_pDisplacements, displacements);
}

void BKPart::SetScalarResult(BKPartScalarResult* result)
{
    BKSetShared(m_pScalarResult, result);
}

void BKPart::SetContourLines(BKPartContourLines* lines)
{
    BKSetShared(m_pContourLines, lines);
}

void BKPart::SetItemColors(BKPartItemColors* colors)
{
    BKSetShared(m_pItemColors, colors);
}

// Leaves the polygon flags alone, as they are sized for the main face set only.
bool BKPart::SetComplementIFS(BKPartIFS* ifs)
{
    BKSetShared(m_pComplementIFS, ifs);
    return true;
}

bool BKPart::SetComplementNodes(BKDisplayNodes* nodes)
{
    BKSetShared(m_pComplementNodes, nodes);
    return true;
}

int BKPart::AddVectorResult(BKPartVectorResult* result)
{
    return AppendShared(m_apVectorResults, result);
}

// Replaces slot i or grows the array up to it; i must not be negative. A null result is accepted
// and leaves an empty slot that the searches skip.
void BKPart::SetVectorResult(int i, BKPartVectorResult* result)
{
    // Without this exit, setting the same result again would release it first, which could destroy
    // it if this slot held the last reference.
    if (i < m_apVectorResults.GetCount() && m_apVectorResults[i] == result)
        return;
    if (i < m_apVectorResults.GetCount())
        BKRefCountClass::Release(m_apVectorResults[i]);
    if (m_apVectorResults.SetAtGrow(i, result))
        BKRefCountClass::AddRef(result);
}

void BKPart::RemoveVectorResult(int i)
{
    RemoveShared(m_apVectorResults, i);
}

BKPartVectorResult* BKPart::FindVectorResult(const BKIntPair& ids) const
{
    return FindShared(m_apVectorResults, ids);
}

int BKPart::GetVectorResultIndex(const BKIntPair& ids) const
{
    return FindByResultIDs(m_apVectorResults, ids);
}

int BKPart::AddElementResult(BKPartElementResult* result)
{
    return AppendShared(m_apElementResults, result);
}

void BKPart::RemoveElementResult(int i)
{
    RemoveShared(m_apElementResults, i);
}

BKPartElementResult* BKPart::FindElementResult(const BKIntPair& ids) const
{
    return FindShared(m_apElementResults, ids);
}

int BKPart::GetElementResultIndex(const BKIntPair& ids) const
{
    return FindByResultIDs(m_apElementResults, ids);
}

// The mark is set on the shared objects themselves, so a clone that refers to the same geometry or
// results sees it too. Item colors, complement geometry and LOD levels are not touched.
void BKPart::SetResultsUpdated(bool updated)
{
    BKRefCountClass* shared[] = {m_pPartIFS, m_pDisplayNodes, m_pDisplacements, m_pScalarResult,
                                 m_pContourLines};
    for (BKRefCountClass* object : shared)
    {
        if (object)
            object->SetUpdated(updated);
    }
    for (int i = 0; i < m_apVectorResults.GetCount(); ++i)
    {
        if (m_apVectorResults[i])
            m_apVectorResults[i]->SetUpdated(updated);
    }
    for (int i = 0; i < m_apElementResults.GetCount(); ++i)
    {
        if (m_apElementResults[i])
            m_apElementResults[i]->SetUpdated(updated);
    }
}

// On success the part owns the level and later frees it with delete, so it must come from new and
// be added to one part only.
bool BKPart::AddLODPart(BKPartLOD* lod)
{
    return m_apLODParts.SetAtGrow(m_apLODParts.GetCount(), lod);
}

void BKPart::DeleteLODParts()
{
    for (int i = 0; i < m_apLODParts.GetCount(); ++i)
    {
        delete m_apLODParts[i];
        m_apLODParts[i] = nullptr;
    }
    m_apLODParts.SetSize(0);
}

// Leaves one zero byte per polygon, or no array at all when there is no face set, it is empty, or
// the allocation fails. The used bits are cleared in each case, so GetUsedPolygonFlags returns
// null afterwards.
void BKPart::ResetPolygonFlags()
{
    const int n = m_pPartIFS ? m_pPartIFS->GetNumPolygons() : 0;
    if (n > 0 && m_polygonFlags.Alloc(n, -1, true))
    {
        for (int i = 0; i < n; ++i)
            m_polygonFlags[i] = 0;
    }
    else
        m_polygonFlags.Free();
    m_polygonFlagsUsed = 0;
}

// Changes only the summary of bits in use, not the bytes of the polygons. With bits 1 and 4 in use
// (5), switching 4 off computes 5 & 0xFB and leaves 1.
void BKPart::SetPolygonFlagUsed(uint8_t bits, bool on)
{
    if (on)
        m_polygonFlagsUsed |= bits;
    else
        m_polygonFlagsUsed &= static_cast<uint8_t>(~bits);
}

// Null tells the caller that no polygon needs a flag test, either because no bit is marked as used
// or because no flags exist. The array still belongs to the part and is replaced or freed by
// ResetPolygonFlags.
const BKUbyteArray* BKPart::GetUsedPolygonFlags() const
{
    return m_polygonFlagsUsed != 0 && m_polygonFlags.GetCount() > 0 ? &m_polygonFlags : nullptr;
}

void BKPart::SetVersions(int nodes, int elements, int ifs)
{
    m_iNodesVersion = nodes;
    m_iElementsVersion = elements;
    m_iIFSVersion = ifs;
}
