// Per-part scalar results with their fringe colour indices, vector and element results,
// displaced nodes, and the interstate and mode-shape results made from two frames.
#include "BKOPartResults.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartServices.h"
#include "BKOPartShared.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
constexpr const char* kSourceFile = "BKOPartResults";

// What the callers do next: Array means fill exactly the wanted number of entries, Empty means
// there is nothing to fill and counts as success, Failed means give up.
enum class Sized
{
    Array,
    Empty,
    Failed,
};

// Reuses the array for an unchanged count, else frees it and allocates the wanted count
// (none for 0 or below). A failed allocation is reported and leaves no array.
Sized SizeIndexArray(uint16_t*& array, int32_t& count, int wanted, const char* function)
{
    // The count must always describe the array it is passed with, because an equal count is the
    // only test for reuse. Reused memory still holds the old indices, so the caller has to
    // overwrite every entry.
    if (wanted != count)
    {
        std::free(array);
        array = nullptr;
        // Pointer and count are reset together before any return, so an empty or failed sizing
        // leaves the pair null and 0 and a later call starts from a valid state.
        count = 0;
        if (wanted <= 0)
            return Sized::Empty;
        array = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(wanted) * sizeof(uint16_t)));
        if (!array)
        {
            BKReportAllocError(function, kSourceFile, __LINE__);
            return Sized::Failed;
        }
        count = wanted;
    }
    // Reached without an allocation when the counts were equal. With both at 0 the array is null,
    // which is reported as Empty.
    return array ? Sized::Array : Sized::Empty;
}

// A new data result blended from a and b and handed to setData; true without blending when
// either is missing.
template <class Data, class SetData>
bool BlendDataResults(Data* a, Data* b, float t, const char* function, SetData setData)
{
    if (!a || !b)
        return true;
    Data* result = new (std::nothrow) Data();
    if (!result)
        return BKReportAllocError(function, kSourceFile, __LINE__);
    // Holds the new result through the blend and the hand-over. After a failed blend setData is
    // not called, so the target stays as the caller left it, which here means without a data
    // result.
    BKKeepAlive keep(result);
    const bool ok = result->CreateInterpolatedResult(*a, *b, t);
    if (ok)
        setData(result);
    return ok;
}

// Values stored under the result's own mapping, not the node averages. Null for a missing result
// too, so the callers need one test for both cases.
const BKFloatArray* OwnValues(const BKDataPartScalarResult* result)
{
    return result ? result->GetValueArrayConst(result->GetMapping()) : nullptr;
}

// Position of node among the count nodes, -1 when absent.
int FindNode(const int* nodes, int count, int node)
{
    // The first match wins when a node is listed more than once: looking for 9 in {7, 9, 9} gives
    // 1.
    for (int l = 0; l < count; ++l)
    {
        if (nodes[l] == node)
            return l;
    }
    return -1;
}
} // namespace

// Both index arrays start as null with count 0, the state SizeIndexArray needs for its first call.
BKPartScalarResult::BKPartScalarResult()
    : m_iNumColorIndices(0), m_pColorIndices(nullptr), m_iNumNodeAverageColorIndices(0),
      m_pNodeAverageColorIndices(nullptr), m_pDataResult(nullptr), m_iIFSSerial(-1)
{
    SetClassName("BKPartScalarResult");
}

// The index arrays belong to this object alone, while the data result is shared and only loses one
// reference.
BKPartScalarResult::~BKPartScalarResult()
{
    FreeColorIndices();
    FreeNodeAverageColorIndices();
    BKRefCountClass::Release(m_pDataResult);
}

// Exchanges the data result only. Both index arrays keep describing the previous values until an
// update or free call, so whoever replaces the result must refresh or free them as well.
void BKPartScalarResult::SetDataResult(BKDataPartScalarResult* result)
{
    BKSetShared(m_pDataResult, result);
}

int BKPartScalarResult::GetResultMapping() const
{
    return m_pDataResult ? m_pDataResult->GetMapping() : 99;
}

// Must stay std::free, since SizeIndexArray gets the memory from std::malloc. Calling it again is
// harmless because the pointer is null by then.
void BKPartScalarResult::FreeColorIndices()
{
    std::free(m_pColorIndices);
    m_pColorIndices = nullptr;
    m_iNumColorIndices = 0;
}

void BKPartScalarResult::FreeNodeAverageColorIndices()
{
    std::free(m_pNodeAverageColorIndices);
    m_pNodeAverageColorIndices = nullptr;
    m_iNumNodeAverageColorIndices = 0;
}

// The own mapping is tested first, so a node result asked for mapping 1 answers with its native
// indices even when node-average indices exist. GetFringeColorIndices prefers them the other way
// round.
const uint16_t* BKPartScalarResult::GetColorIndices(const BKPartScalarResult* result, int mapping)
{
    if (!result)
        return nullptr;
    if (mapping == result->GetResultMapping())
        return result->m_pColorIndices;
    return mapping == 1 ? result->m_pNodeAverageColorIndices : nullptr;
}

const uint16_t* BKPartScalarResult::GetFringeColorIndices(const BKPartScalarResult* result)
{
    if (!result)
        return nullptr;
    if (result->m_pNodeAverageColorIndices)
        return result->m_pNodeAverageColorIndices;
    // Without averages only a node result has one native index per node. The native indices of
    // other mappings are counted per polygon or per polygon corner and would be read at wrong
    // positions.
    return result->GetResultMapping() == 1 ? result->m_pColorIndices : nullptr;
}

// Checks that there are values and a face set, then lets the mapping choose the routine that fills
// the native indices. The node-average indices are not touched here; UpdateNodeAverageResultColors
// fills those.
bool BKPartScalarResult::UpdateFringeColors(const BKPartColorLegend& legend, const BKPart& part)
{
    if (!OwnValues(m_pDataResult))
    {
        FreeColorIndices();
        return false;
    }
    const BKPartIFS* ifs = part.GetPartIFS();
    if (!ifs)
        return false;
    const BKDataFEMElements* elements = part.GetDataElements();
    // The mapping says what a value belongs to: 1 node, 2 element, 3 element node, 4 element face,
    // 5 node of an element face, 6 polygon, 7 polygon corner. The indices come out one per node
    // for 1, one per element index entry for 2, one per polygon for 4 and 6, and one per polygon
    // corner for 3, 5 and 7.
    switch (GetResultMapping())
    {
    case 1:
        return UpdateNodeFringeColors(legend, part.GetNumNodes());
    case 2:
        return UpdateElementFringeColors(legend, ifs->GetElementIndexArray());
    case 3:
        return UpdateElementNodeFringeColors(legend, elements, *ifs);
    case 4:
        return UpdateElementSurfaceFringeColors(legend, elements, *ifs);
    case 5:
        return UpdateElementSurfaceNodeFringeColors(legend, elements, *ifs);
    case 6:
        return UpdatePolygonFringeColors(legend, ifs->GetNumPolygons());
    case 7:
        return UpdatePolygonNodeFringeColors(legend, ifs->GetNumPolygonNodes());
    // An unlisted mapping leaves the present indices in place, unlike missing values, which free
    // them.
    default:
        return false;
    }
}

namespace
{
// Maps the own values of the result with position i = i (or the listed positions).
bool MapIndices(const BKPartColorLegend& legend, const BKDataPartScalarResult* result,
                const int* positions, int count, uint16_t*& array, int32_t& arrayCount,
                const char* function)
{
    const BKFloatArray* values = OwnValues(result);
    if (!values)
        return false;
    switch (SizeIndexArray(array, arrayCount, count, function))
    {
    case Sized::Failed:
        return false;
    // Nothing to colour is a success: a part without nodes or polygons returns true with a null
    // array.
    case Sized::Empty:
        return true;
    case Sized::Array:
        break;
    }
    // Both counts are passed because they have different sources: the number of values comes from
    // the result, the number of indices from the part.
    legend.MapValuesToColorIndices(values->GetData(), values->GetCount(), positions, count, array);
    return true;
}
} // namespace

bool BKPartScalarResult::UpdateNodeFringeColors(const BKPartColorLegend& legend, int count)
{
    return MapIndices(legend, m_pDataResult, nullptr, count, m_pColorIndices, m_iNumColorIndices,
                      "BKPartScalarResult::UpdateNodeFringeColors()");
}

bool BKPartScalarResult::UpdatePolygonFringeColors(const BKPartColorLegend& legend, int count)
{
    return MapIndices(legend, m_pDataResult, nullptr, count, m_pColorIndices, m_iNumColorIndices,
                      "BKPartScalarResult::UpdatePolygonFringeColors()");
}

bool BKPartScalarResult::UpdatePolygonNodeFringeColors(const BKPartColorLegend& legend, int count)
{
    return MapIndices(legend, m_pDataResult, nullptr, count, m_pColorIndices, m_iNumColorIndices,
                      "BKPartScalarResult::UpdatePolygonNodeFringeColors()");
}

// The element index of a polygon is itself the position of its value, so the index array serves
// directly as the position list. With element indices {0, 0, 1} and values {5, 8} the three
// polygons get the colours of 5, 5 and 8.
bool BKPartScalarResult::UpdateElementFringeColors(const BKPartColorLegend& legend,
                                                   const BKIntArray* elementIndices)
{
    if (!elementIndices)
    {
        FreeColorIndices();
        return false;
    }
    return MapIndices(legend, m_pDataResult, elementIndices->GetData(), elementIndices->GetCount(),
                      m_pColorIndices, m_iNumColorIndices,
                      "BKPartScalarResult::UpdateElementFringeColors()");
}

namespace
{
// Value positions of mappings 3 to 5, handed over item by item in item order (-1 maps to
// 0) and mapped in chunks; an item may instead take a colour index of its own.
template <class PositionOf>
bool MapItems(const BKPartColorLegend& legend, const BKDataPartScalarResult* result, int count,
              uint16_t*& array, int32_t& arrayCount, const char* function, PositionOf positionOf)
{
    const BKFloatArray* values = OwnValues(result);
    if (!values)
        return false;
    switch (SizeIndexArray(array, arrayCount, count, function))
    {
    case Sized::Failed:
        return false;
    case Sized::Empty:
        return true;
    case Sized::Array:
        break;
    }
    // Positions are collected in fixed stack buffers, so no list as long as the whole mesh has to
    // be allocated. 2500 items are mapped in runs of 1024, 1024 and 452.
    constexpr int kChunk = 1024;
    int positions[kChunk];
    // Chunk slots that take a given index instead of their position's.
    int givenSlots[kChunk];
    uint16_t givenIndices[kChunk];
    int held = 0;
    int given = 0;
    int first = 0;
    const auto flush = [&]
    {
        // The whole chunk is mapped first and the given indices are written over it afterwards. In
        // the other order the placeholder positions would overwrite them with 0.
        legend.MapValuesToColorIndices(values->GetData(), values->GetCount(), positions, held,
                                       array + first);
        for (int k = 0; k < given; ++k)
            array[first + givenSlots[k]] = givenIndices[k];
        first += held;
        held = 0;
        given = 0;
    };
    const auto take = [&](int position)
    {
        // A full buffer is flushed at once, so there is always a free slot on entry.
        positions[held++] = position;
        if (held == kChunk)
            flush();
    };
    const auto give = [&](uint16_t index)
    {
        // The slot and index must be recorded before take is called: take advances held and may
        // flush, which consumes and clears the given list. The placeholder -1 uses up the slot, so
        // the following items stay aligned and given never exceeds held.
        givenSlots[given] = held;
        givenIndices[given++] = index;
        take(-1);
    };
    // The callback must hand over exactly count items through take and give together. The flush
    // writes behind first without checking the array size, and missing items would leave entries
    // unset.
    positionOf(take, give);
    flush();
    return true;
}
} // namespace

// Finds each polygon corner in the node list of the polygon's element and adds the element's start
// to that place. With start 16 and element nodes {4, 5, 9, 8}, a corner at node 9 is found at 2
// and takes value 18.
bool BKPartScalarResult::UpdateElementNodeFringeColors(const BKPartColorLegend& legend,
                                                       const BKDataFEMElements* elements,
                                                       const BKPartIFS& ifs)
{
    if (!ifs.GetElementIndexArray() || !elements)
    {
        FreeColorIndices();
        return false;
    }
    return MapItems(legend, m_pDataResult, ifs.GetNumPolygonNodes(), m_pColorIndices,
                    m_iNumColorIndices, "BKPartScalarResult::UpdateElementNodeFringeColors()",
                    [&](auto map, auto)
                    {
                        int corner = 0;
                        const int numElements = elements->GetNumElements();
                        for (int p = 0; p < ifs.GetNumPolygons(); ++p)
                        {
                            const int n = ifs.GetPolygonNumNodes(p);
                            const int* nodes = ifs.GetPolygonNodes(p);
                            const int e = ifs.GetElementIndex(p);
                            for (int k = 0; k < n; ++k, ++corner)
                            {
                                // Stays -1, drawn as undefined, when the polygon has no valid
                                // element or the element does not list the corner's node. An item
                                // is handed over even then, as the corners must keep their order
                                // and number.
                                int position = -1;
                                if (e >= 0 && e < numElements)
                                {
                                    const int l =
                                        FindNode(elements->GetElementNodes(e),
                                                 elements->GetNumElementNodes(e), nodes[k]);
                                    if (l >= 0)
                                        position = elements->GetElementStart(e) + l;
                                }
                                map(position);
                            }
                        }
                    });
}

// One value per element face, found at the element's first face position plus the polygon's face
// number: start 12 and face 2 give value 14. Every corner of a polygon shares that one index.
bool BKPartScalarResult::UpdateElementSurfaceFringeColors(const BKPartColorLegend& legend,
                                                          const BKDataFEMElements* elements,
                                                          const BKPartIFS& ifs)
{
    if (!ifs.GetElementIndexArray() || !elements)
    {
        FreeColorIndices();
        return false;
    }
    return MapItems(legend, m_pDataResult, ifs.GetNumPolygons(), m_pColorIndices,
                    m_iNumColorIndices, "BKPartScalarResult::UpdateElementSurfaceFringeColors()",
                    [&](auto map, auto)
                    {
                        const int numElements = elements->GetNumElements();
                        for (int p = 0; p < ifs.GetNumPolygons(); ++p)
                        {
                            const int e = ifs.GetElementIndex(p);
                            const int f = ifs.GetElementFace(p);
                            int position = -1;
                            // The element range is tested before the element is asked for its face
                            // start, and a negative start means that the element has no face
                            // values to point at.
                            if (e >= 0 && e < numElements && f != BK_ELEMENT_NO_FACE)
                            {
                                const int start = elements->GetElementFaceStart(e);
                                if (start >= 0)
                                    position = start + f;
                            }
                            map(position);
                        }
                    });
}

// Needs two lookups: the element's face start plus the face number selects an entry of
// faceNodeStarts, and that entry plus the node's place on the face is the value position. With
// face start 6, face 2, faceNodeStarts[8] = 24 and place 3, the value is 27.
bool BKPartScalarResult::UpdateElementSurfaceNodeFringeColors(const BKPartColorLegend& legend,
                                                              const BKDataFEMElements* elements,
                                                              const BKPartIFS& ifs)
{
    constexpr const char* kFunction = "BKPartScalarResult::UpdateElementSurfaceNodeFringeColors()";
    if (!ifs.GetElementIndexArray() || !elements)
    {
        FreeColorIndices();
        return false;
    }
    BKIntArray faceNodeStarts;
    // Without polygons the start array stays empty and is never indexed, so its computation is
    // skipped and cannot fail.
    if (ifs.GetNumPolygons() > 0 && !elements->ComputeElementSurfaceNodeStartArray(faceNodeStarts))
    {
        FreeColorIndices();
        return BKReportAllocError(kFunction, kSourceFile, __LINE__);
    }
    const BKFloatArray* values = OwnValues(m_pDataResult);
    // A node of a drawing polygon that lies on none of its element's faces (the centre of a
    // Quad_9) takes the mean of the element's defined face-node values, so that a uniform
    // element is drawn uniform.
    int meanElement = -1;
    uint16_t meanIndex = 0;
    // Remembers the index of the last element asked for, so consecutive polygons of one element
    // compute the mean once. Returning to an earlier element computes it again with the same
    // outcome.
    const auto meanIndexOf = [&](int e, int faceStart)
    {
        if (e == meanElement)
            return meanIndex;
        // Takes the element's face-node values as one consecutive run beginning at its first face.
        // The sum is formed in 64 bits so it cannot overflow, and the end is cut to the number of
        // values present, so a short value array is not read past its end.
        const int64_t first = faceNodeStarts[faceStart];
        const int64_t end = std::min<int64_t>(first + elements->GetNumFaceNodes(e),
                                              values ? values->GetCount() : 0);
        double sum = 0.0;
        int defined = 0;
        for (int64_t i = first; i < end; ++i)
        {
            const float v = (*values)[static_cast<int>(i)];
            if (!BKIsUndefinedFloat(v))
            {
                sum += v;
                ++defined;
            }
        }
        // Undefined values count neither in the sum nor in the divisor: 2, undefined and 4 give 6
        // / 2 = 3. With no defined value the mean itself is undefined and maps to index 0.
        const float mean = defined > 0 ? static_cast<float>(sum / defined) : BK_UNDEFINED_FLOAT;
        legend.MapValuesToColorIndices(&mean, 1, nullptr, 1, &meanIndex);
        meanElement = e;
        return meanIndex;
    };
    return MapItems(
        legend, m_pDataResult, ifs.GetNumPolygonNodes(), m_pColorIndices, m_iNumColorIndices,
        kFunction,
        [&](auto map, auto give)
        {
            const int numElements = elements->GetNumElements();
            for (int p = 0; p < ifs.GetNumPolygons(); ++p)
            {
                const int n = ifs.GetPolygonNumNodes(p);
                const int* nodes = ifs.GetPolygonNodes(p);
                const int e = ifs.GetElementIndex(p);
                const int f = ifs.GetElementFace(p);
                // An element out of range gets -1, which leaves info null, so neither its type nor
                // its node list is read.
                const int faceStart =
                    e >= 0 && e < numElements ? elements->GetElementFaceStart(e) : -1;
                const BKElementTypeInfo* info =
                    faceStart >= 0 ? &BKElementTypeTable[elements->GetElementType(e)] : nullptr;
                // Guards the lookups below: the face number must exist in the element type's table
                // and its entry must exist in faceNodeStarts.
                const bool onFace = info && f != BK_ELEMENT_NO_FACE && f < info->m_iNumFaces &&
                                    faceStart + f < faceNodeStarts.GetCount();
                for (int k = 0; k < n; ++k)
                {
                    int position = -1;
                    bool offFace = false;
                    if (onFace)
                    {
                        const BKElementFace& face = info->m_pFaces[f];
                        const int l = FindNode(elements->GetElementNodes(e),
                                               elements->GetNumElementNodes(e), nodes[k]);
                        // Assumed off the face as soon as the element knows the node, and
                        // withdrawn if the loop finds it on face f. A node unknown to the element
                        // is not off the face in this sense and keeps position -1.
                        offFace = l >= 0;
                        for (int m = 0; l >= 0 && m < face.m_iNumNodes; ++m)
                        {
                            // Face tables list places within the element's node list, not node
                            // numbers of the part, so the comparison is with l and not with
                            // nodes[k].
                            if (face.m_aiNodes[m] == l)
                            {
                                position = faceNodeStarts[faceStart + f] + m;
                                offFace = false;
                                break;
                            }
                        }
                    }
                    if (offFace)
                        give(meanIndexOf(e, faceStart));
                    else
                        map(position);
                }
            }
        });
}

// Works like UpdateNodeFringeColors but reads the node averages and fills the second index array,
// so a result of another mapping can also be drawn with one colour per node.
bool BKPartScalarResult::UpdateNodeAverageResultColors(const BKPartColorLegend& legend, int count)
{
    const BKFloatArray* averages = m_pDataResult ? m_pDataResult->GetNodeAverages() : nullptr;
    if (!averages)
    {
        FreeNodeAverageColorIndices();
        return false;
    }
    switch (SizeIndexArray(m_pNodeAverageColorIndices, m_iNumNodeAverageColorIndices, count,
                           "BKPartScalarResult::UpdateNodeAverageResultColors()"))
    {
    case Sized::Failed:
        return false;
    case Sized::Empty:
        return true;
    case Sized::Array:
        break;
    }
    legend.MapValuesToColorIndices(averages->GetData(), averages->GetCount(), nullptr, count,
                                   m_pNodeAverageColorIndices);
    return true;
}

// Replaces this result by the blend of a and b under the IDs of a. If either lacks data it still
// returns true and ends without a data result. The colour indices are only freed, so
// UpdateFringeColors has to be called before fringes are drawn.
bool BKPartScalarResult::CreateInterpolatedResult(const BKPartScalarResult& a,
                                                  const BKPartScalarResult& b, float t)
{
    // a or b may be this object: keep their data alive while it is replaced.
    BKDataPartScalarResult* dataA = a.m_pDataResult;
    BKDataPartScalarResult* dataB = b.m_pDataResult;
    const BKKeepAlive keepA(dataA), keepB(dataB);
    const BKIntPair ids = a.GetResultIDs();
    // Everything old goes before the blend, so a failure leaves an empty result and never the
    // former values under new IDs.
    SetDataResult(nullptr);
    FreeColorIndices();
    FreeNodeAverageColorIndices();
    SetResultIDs(ids);
    return BlendDataResults(dataA, dataB, t, "BKPartScalarResult::CreateInterpolatedResult()",
                            [this](BKDataPartScalarResult* r) { SetDataResult(r); });
}

// Scales by blending from an all-zero result towards a: with a linear blend, a value of 8 at t =
// 0.25 becomes 2. Unlike CreateInterpolatedResult it returns false when a has no data, and then
// leaves this object unchanged.
bool BKPartScalarResult::CreateScaledResult(const BKPartScalarResult& a, float t)
{
    if (!a.m_pDataResult)
        return false;
    BKPartScalarResult zero;
    BKDataPartScalarResult* copy = new (std::nothrow) BKDataPartScalarResult();
    if (!copy)
        return BKReportAllocError("BKPartScalarResult::CreateScaledResult()", kSourceFile,
                                  __LINE__);
    // The local result takes its reference before the copy is filled, so its destructor also
    // releases it on the early return below.
    zero.SetDataResult(copy);
    if (!copy->Copy(*a.m_pDataResult))
        return false;
    // The values are cleared only after the full copy, which gives the zero side the same mapping
    // and layout as a for the blend.
    copy->SetAllValues(0.0f);
    zero.SetResultIDs(a.GetResultIDs());
    const bool ok = CreateInterpolatedResult(zero, a, t);
    zero.SetDataResult(nullptr);
    return ok;
}

BKPartVectorResult::BKPartVectorResult() : m_fScaleFactor(1.0f), m_pDataResult(nullptr)
{
    SetClassName("BKPartVectorResult");
}

BKPartVectorResult::~BKPartVectorResult()
{
    BKRefCountClass::Release(m_pDataResult);
}

void BKPartVectorResult::SetDataResult(BKDataPartVectorResult* result)
{
    BKSetShared(m_pDataResult, result);
}

int BKPartVectorResult::GetResultMapping() const
{
    return m_pDataResult ? m_pDataResult->GetMapping() : 99;
}

// The own mapping has priority, so a node result returns its vectors for mapping 1 and not its
// node averages.
const BKVectorArray* BKPartVectorResult::GetValues(int mapping) const
{
    if (!m_pDataResult)
        return nullptr;
    if (mapping == m_pDataResult->GetMapping())
        return m_pDataResult->GetVectors();
    return mapping == 1 ? m_pDataResult->GetNodeAverages() : nullptr;
}

// Follows the scalar version, but there are no colour indices to free. The scale factor is taken
// from a alone; that of b is ignored, and the vectors are not multiplied by it here.
bool BKPartVectorResult::CreateInterpolatedResult(const BKPartVectorResult& a,
                                                  const BKPartVectorResult& b, float t)
{
    BKDataPartVectorResult* dataA = a.m_pDataResult;
    BKDataPartVectorResult* dataB = b.m_pDataResult;
    const BKKeepAlive keepA(dataA), keepB(dataB);
    const BKIntPair ids = a.GetResultIDs();
    const float scale = a.m_fScaleFactor;
    SetDataResult(nullptr);
    SetResultIDs(ids);
    m_fScaleFactor = scale;
    return BlendDataResults(dataA, dataB, t, "BKPartVectorResult::CreateInterpolatedResult()",
                            [this](BKDataPartVectorResult* r) { SetDataResult(r); });
}

BKPartElementResult::BKPartElementResult() : m_fScaleFactor(1.0f), m_pDataResult(nullptr)
{
    SetClassName("BKPartElementResult");
}

BKPartElementResult::~BKPartElementResult()
{
    BKRefCountClass::Release(m_pDataResult);
}

void BKPartElementResult::SetDataResult(BKDataPartElementResult* result)
{
    BKSetShared(m_pDataResult, result);
}

// Holds up to two views of the same displaced nodes, one for display and one as data with the
// scale factor. Both are shared references and may be null.
BKPartDisplacements::BKPartDisplacements()
    : m_iResultID(-1), m_pDisplayNodes(nullptr), m_pDataDisplacements(nullptr)
{
    SetClassName("BKPartDisplacements");
}

BKPartDisplacements::~BKPartDisplacements()
{
    BKRefCountClass::Release(m_pDisplayNodes);
    BKRefCountClass::Release(m_pDataDisplacements);
}

void BKPartDisplacements::SetDisplayNodes(BKDisplayNodes* nodes)
{
    BKSetShared(m_pDisplayNodes, nodes);
}

void BKPartDisplacements::SetDataDisplacements(BKDataPartDisplacements* displacements)
{
    BKSetShared(m_pDataDisplacements, displacements);
}

float BKPartDisplacements::GetScaleFactor() const
{
    return m_pDataDisplacements ? m_pDataDisplacements->GetScaleFactor() : 1.0f;
}

// Builds new display nodes and data displacements that share one interpolated node set. If a or b
// has no nodes, both objects are still created, with the scale set but no nodes, and the call
// succeeds.
bool BKPartDisplacements::CreateInterpolatedDisplacements(const BKDisplayNodes* a,
                                                          const BKDisplayNodes* b, float t,
                                                          float scale)
{
    constexpr const char* kFunction = "BKPartDisplacements::CreateInterpolatedDisplacements()";
    // a or b may be held by this object.
    BKNodes* nodesA = BKDisplayNodes::GetNodes(a);
    BKNodes* nodesB = BKDisplayNodes::GetNodes(b);
    // Taken before the setters below, which may drop the last other reference to these nodes when
    // a or b belongs to this object.
    const BKKeepAlive keepA(nodesA), keepB(nodesB);
    SetDisplayNodes(nullptr);
    SetDataDisplacements(nullptr);
    bool ok = true;
    BKDisplayNodes* displayNodes = new (std::nothrow) BKDisplayNodes();
    BKDataPartDisplacements* data = new (std::nothrow) BKDataPartDisplacements();
    if (!displayNodes || !data)
    {
        // Only one of the two allocations may have failed, so both pointers are deleted; deleting
        // null does nothing. This object has not taken either of them yet.
        delete displayNodes;
        delete data;
        ok = BKReportAllocError(kFunction, kSourceFile, __LINE__);
    }
    else
    {
        data->SetScaleFactor(scale);
        SetDisplayNodes(displayNodes);
        SetDataDisplacements(data);
        if (nodesA && nodesB)
        {
            BKNodes* nodes = new (std::nothrow) BKNodes();
            if (!nodes)
                ok = BKReportAllocError(kFunction, kSourceFile, __LINE__);
            else
            {
                const BKKeepAlive keep(nodes);
                // The node set is attached only after it has been interpolated completely, so a
                // failure leaves both holders without nodes instead of with half-filled ones.
                ok = nodes->CreateInterpolatedNodes(*nodesA, *nodesB, t, true);
                if (ok)
                {
                    displayNodes->SetNodes(nodes);
                    data->SetNodes(nodes);
                }
            }
        }
    }
    return ok;
}

// Takes the result ID and scale factor from a. When b is null or either side has no display nodes,
// the displacements are cleared and true is returned, so success does not imply that there are
// nodes to draw.
bool BKPartDisplacements::InterpolateFrom(const BKPartDisplacements& a,
                                          const BKPartDisplacements* b, float t)
{
    m_iResultID = a.m_iResultID;
    if (a.m_pDisplayNodes && b && b->m_pDisplayNodes)
    {
        BKDisplayNodes* nodesA = a.m_pDisplayNodes;
        BKDisplayNodes* nodesB = b->m_pDisplayNodes;
        // a or b may be this object, and the call below drops its display nodes. The scale factor
        // is read as an argument, before the data displacements holding it are released.
        const BKKeepAlive keepA(nodesA), keepB(nodesB);
        return CreateInterpolatedDisplacements(nodesA, nodesB, t, a.GetScaleFactor());
    }
    SetDisplayNodes(nullptr);
    SetDataDisplacements(nullptr);
    return true;
}
