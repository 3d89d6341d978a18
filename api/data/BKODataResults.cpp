/*
 * Stores analysis results as one record per part and derives node averages and ranges from them. A
 * mapping number says what a value belongs to: 1 a node, 2 an element, 3 an element's node, 4 an
 * element face, 5 a face's node, 6 a polygon, 7 a polygon's node. The result classes pair slot i
 * with part i of the geometry, pass the work to the part records and merge their ranges. After
 * values change, compute the node averages first and the ranges second, because averaging clears
 * the old average range. FLT_MAX marks an undefined scalar.
 */
#include "BKODataResults.h"

#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOParallel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace
{

constexpr const char* kSourceFile = "BKODataResults";

// Callers hand the result straight on as their own return value, where false means failure.
bool ReportAlloc(const char* function, int line)
{
    return BKReportAllocError(function, kSourceFile, line);
}

// The type record of element e, null for a type number outside the table.
const BKElementTypeInfo* ElementTypeOf(const BKDataFEMElements& elements, int e)
{
    const int type = elements.GetElementType(e);
    return type >= 0 && type < BK_NUM_ELEMENT_TYPES ? &BKElementTypeTable[type] : nullptr;
}

// True when entries first..first+n-1 lie inside an array of count entries.
bool InRange(int64_t first, int64_t n, int64_t count)
{
    // The sum is taken in 64 bits, so two large int values cannot wrap around and pass the test.
    // With first 8 and n 4, a count of 12 passes and 11 does not.
    return first >= 0 && n >= 0 && first + n <= count;
}

// The two overloads of this test, and those of SetUndefinedValue, let one averaging template serve
// both floats and vectors.
bool IsUndefined(float v)
{
    return BKIsUndefinedFloat(v);
}

bool IsUndefined(const BKVector& v)
{
    return BKIsUndefinedVector(v);
}

void SetUndefinedValue(float& v)
{
    v = FLT_MAX;
}

void SetUndefinedValue(BKVector& v)
{
    v.SetUndefined();
}

// Sums and counts per node, for node averaging.
template <class V> struct NodeAccumulator
{
    V* sums;
    int* counts;
    int numNodes;

    void Add(int node, const V& v)
    {
        // An undefined value changes neither sum nor count, so it does not pull down the mean of
        // its node. The node test is needed because the numbers come from the connectivity and
        // index both arrays directly.
        if (IsUndefined(v) || node < 0 || node >= numNodes)
            return;
        sums[node] += v;
        ++counts[node];
    }
};

// Adds every defined value of an element-based mapping to the nodes it touches. False when
// the part has no elements.
template <class V>
bool AccumulateElementValues(const BKDataFEMElements* elements, int mapping, const V* values,
                             int numValues, NodeAccumulator<V>& acc)
{
    // False tells ComputeNodeAverage to drop the prepared array. Running out of values further
    // down returns true instead and keeps what was summed so far.
    if (!elements || elements->GetNumElements() <= 0)
        return false;
    const int numElements = elements->GetNumElements();
    const int* connectivity = elements->m_aiConnectivity.GetData();
    const int64_t connectivityCount = elements->m_aiConnectivity.GetCount();
    // Running value position for the face mappings, whose layout does not follow the
    // connectivity.
    int64_t w = 0;
    for (int e = 0; e < numElements; ++e)
    {
        const BKElementTypeInfo* info = ElementTypeOf(*elements, e);
        if (!info)
            continue;
        const int n = info->m_iNumNodes;
        const int64_t start = elements->GetElementStart(e);
        if (!InRange(start, n, connectivityCount))
            continue;
        const int* nodes = connectivity + start;
        switch (mapping)
        {
        case 2:
            // Mapping 2 gives the element's single value to each of its nodes. If element 0 on
            // nodes 0, 1, 2 holds 3 and element 1 on nodes 1, 2, 3 holds 5, node 1 collects 8 from
            // two values and ends at 4, while node 0 ends at 3.
            if (e >= numValues)
                return true;
            for (int k = 0; k < n; ++k)
                acc.Add(nodes[k], values[e]);
            break;
        case 3:
            for (int k = 0; k < n; ++k)
            {
                // Under mapping 3 the values run parallel to the connectivity, so an element that
                // starts at 8 reads values[10] for its local node 2.
                if (start + k >= numValues)
                    return true;
                acc.Add(nodes[k], values[start + k]);
            }
            break;
        case 4:
        case 5:
            // A type without a face table adds nothing and uses up no values, so w stays where it
            // is for the next element.
            if (!info->m_pFaces)
                break;
            for (int f = 0; f < info->m_iNumFaces; ++f)
            {
                const BKElementFace& face = info->m_pFaces[f];
                if (mapping == 4)
                {
                    // Mapping 4 stores one value per face, element after element. With two
                    // elements of a six-faced type, the first uses values 0 to 5 and the second
                    // starts at 6.
                    if (w >= numValues)
                        return true;
                    const V& v = values[w++];
                    for (int i = 0; i < face.m_iNumNodes; ++i)
                    {
                        // The face table holds node numbers local to the element. One that reaches
                        // n would read the connectivity of the following element.
                        if (face.m_aiNodes[i] < n)
                            acc.Add(nodes[face.m_aiNodes[i]], v);
                    }
                    // Goes on to the next face and so keeps mapping 4 out of the loop below, which
                    // belongs to mapping 5.
                    continue;
                }
                for (int i = 0; i < face.m_iNumNodes; ++i)
                {
                    if (w >= numValues)
                        return true;
                    // Mapping 5 stores a value for each node of each face. The position moves on
                    // even when the node is then rejected, or later values would land on the wrong
                    // nodes.
                    const V& v = values[w++];
                    if (face.m_aiNodes[i] < n)
                        acc.Add(nodes[face.m_aiNodes[i]], v);
                }
            }
            break;
        default:
            // A mapping without a rule here adds nothing but still counts as done, so the nodes
            // all end up undefined.
            return true;
        }
    }
    return true;
}

// Mean per node over the touched entries; untouched nodes become undefined.
template <class V> void FinishAverages(NodeAccumulator<V>& acc)
{
    for (int i = 0; i < acc.numNodes; ++i)
    {
        // The sums become means in place. The count test separates nodes that got no defined
        // value, which would otherwise be divided by zero, from nodes whose sum happens to be 0.
        if (acc.counts[i] < 1)
            SetUndefinedValue(acc.sums[i]);
        else
            acc.sums[i] /= static_cast<float>(acc.counts[i]);
    }
}

// Adds every defined value to the nodes it touches. False when the part lacks what the
// mapping refers to (face set or elements).
template <class V>
bool AccumulateNodeValues(const BKDataFEMPart& part, int mapping, const V* values, int numValues,
                          NodeAccumulator<V>& acc)
{
    // Mappings 6 and 7 refer to the part's polygons, and the others are handled through its
    // elements.
    if (mapping != 6 && mapping != 7)
        return AccumulateElementValues(part.GetElements(), mapping, values, numValues, acc);
    const BKPartIFS* ifs = part.GetIFS();
    if (!ifs || !ifs->GetIFS())
        return false;
    const BKIntArray& connectivity = ifs->GetConnectivity();
    const int* nodes = connectivity.GetData();
    const int connectivityCount = connectivity.GetCount();
    if (mapping == 7)
    {
        // Under mapping 7 value i belongs to connectivity entry i, so polygon borders do not
        // matter. The shorter of the two arrays sets the limit.
        const int n = connectivityCount < numValues ? connectivityCount : numValues;
        for (int i = 0; i < n; ++i)
            acc.Add(nodes[i], values[i]);
        return true;
    }
    const int numPolygons = ifs->GetNumPolygons() < numValues ? ifs->GetNumPolygons() : numValues;
    for (int j = 0; j < numPolygons; ++j)
    {
        const int64_t start = ifs->GetPolygonStart(j);
        const int size = ifs->GetPolygonNumNodes(j);
        // A polygon whose nodes lie outside the connectivity is left out. The value is picked by
        // polygon number, so the polygons after it keep their own values.
        if (!InRange(start, size, connectivityCount))
            continue;
        for (int k = 0; k < size; ++k)
            acc.Add(nodes[start + k], values[j]);
    }
    return true;
}

// Arrays of four pieces and more are scanned in pieces of this many values on several
// threads.
constexpr int64_t kRangePiece = int64_t(1) << 16;

// The range that add(range, i) builds over i = 0 .. count - 1 in order, with the first index
// of each end: the pieces' ranges are joined in order with the same strict comparisons, so a
// tie keeps the earlier index and an end no piece moved stays as it started.
template <class Add> BKFloatRangeIndex ScanInPieces(int count, const Add& add)
{
    const auto scan = [&add](int64_t begin, int64_t end)
    {
        BKFloatRangeIndex range;
        for (int64_t i = begin; i < end; ++i)
            add(range, int(i));
        return range;
    };
    // Rounds up to whole pieces. For 200000 values this gives 265535 / 65536 = 4 pieces, the last
    // one holding the 3392 values from 196608 on. With 196608 values or fewer there are at most 3
    // pieces and no threads are used.
    const int64_t pieces = (int64_t(count) + kRangePiece - 1) / kRangePiece;
    std::unique_ptr<BKFloatRangeIndex[]> ranges(
        pieces >= 4 ? new (std::nothrow) BKFloatRangeIndex[size_t(pieces)] : nullptr);
    // The pointer is null for a small array and also when the allocation failed. One pass over
    // everything gives the same range, so neither case is an error.
    if (!ranges)
        return scan(0, count);
    BKParallelSlices(int(pieces),
                     [&](int piece)
                     {
                         // The piece number is multiplied in 64 bits. Each call writes only its
                         // own entry of ranges, which is why no lock is needed.
                         const int64_t begin = piece * kRangePiece;
                         ranges[size_t(piece)] =
                             scan(begin, std::min<int64_t>(begin + kRangePiece, count));
                     });
    BKFloatRangeIndex range;
    for (int64_t k = 0; k < pieces; ++k)
    {
        const BKFloatRangeIndex& piece = ranges[size_t(k)];
        // A negative index means that no value moved this end of the piece's range, so there is
        // nothing to join. If pieces 0 and 2 share the same minimum, the strict comparison keeps
        // the index from piece 0.
        if (piece.minimumIndex >= 0 && piece.minimum < range.minimum)
        {
            range.minimum = piece.minimum;
            range.minimumIndex = piece.minimumIndex;
        }
        if (piece.maximumIndex >= 0 && piece.maximum > range.maximum)
        {
            range.maximum = piece.maximum;
            range.maximumIndex = piece.maximumIndex;
        }
    }
    return range;
}

// A null array leaves the range undefined, so a record without node averages reports no range for
// them.
template <class ARRAY> void ScanRange(const ARRAY* values, BKFloatRangeIndex& range)
{
    range.SetUndefined();
    if (!values)
        return;
    const auto* data = values->GetData();
    range = ScanInPieces(values->GetCount(),
                         [data](BKFloatRangeIndex& r, int i) { r.Expand(data[i], i); });
}

// Squared lengths of the defined vectors, then their square roots when the range is sound.
void ScanMagnitudeRange(const BKVectorArray* vectors, BKFloatRangeIndex& range)
{
    range.SetUndefined();
    if (!vectors)
        return;
    const BKVector* data = vectors->GetData();
    range = ScanInPieces(vectors->GetCount(),
                         [data](BKFloatRangeIndex& r, int i)
                         {
                             // The vector itself has to be tested, because Expand sees only the
                             // squared length and could not tell that it came from an undefined
                             // vector.
                             if (!BKIsUndefinedVector(data[i]))
                                 r.Expand(data[i].GetLengthSq(), i);
                         });
    // Roots are taken only for the two ends, which saves one per vector. Squaring keeps the order
    // of lengths, so the indexes stay right: squared ends of 4 and 9 become 2 and 3. A range that
    // no defined vector reached fails the test and stays undefined.
    if (!BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
        range.minimum <= range.maximum && range.minimum >= 0.0f)
    {
        range.minimum = std::sqrt(range.minimum);
        range.maximum = std::sqrt(range.maximum);
    }
}

} // namespace

// ---- BKDataPartScalarResult

BKDataPartScalarResult::BKDataPartScalarResult()
{
    SetClassName("BKDataPartScalarResult");
    // The value array exists from the start, even if empty. If the allocation fails the pointer
    // stays null, so methods that use the array have to allow for that.
    m_pafValues = new (std::nothrow) BKFloatArray;
    if (!m_pafValues)
        ReportAlloc("BKDataPartScalarResult::BKDataPartScalarResult()", __LINE__);
}

BKDataPartScalarResult::~BKDataPartScalarResult()
{
    delete m_pafValues;
    delete m_pafNodeAverages;
}

// Takes ownership of the array and deletes the old one. Null only empties the current array, so
// later calls still have one to fill. Passing the array already held must return early, or it
// would be deleted while in use. Node averages and ranges are not refreshed here.
void BKDataPartScalarResult::SetValueArray(BKFloatArray* values)
{
    if (values == m_pafValues)
        return;
    if (!values)
    {
        if (m_pafValues)
            m_pafValues->SetCount(0);
        return;
    }
    delete m_pafValues;
    m_pafValues = values;
}

// Assigns into the array already held and leaves the caller's array with the caller, whereas
// SetValueArray takes over the one it is given.
void BKDataPartScalarResult::CopyValues(const BKFloatArray& from)
{
    if (m_pafValues && m_pafValues != &from)
        *m_pafValues = from;
}

// Sizes the value array, with a count of zero or less releasing the buffer. Without setUndefined
// the caller has to fill the entries itself. Node averages and ranges stay as they were.
bool BKDataPartScalarResult::SetNumResults(int n, bool setUndefined)
{
    // Emptying is no allocation and cannot fail, though the array's Alloc says false when it
    // releases a buffer.
    if (n <= 0 && m_pafValues)
    {
        m_pafValues->Free();
        return true;
    }
    if (!m_pafValues || !m_pafValues->Alloc(n, -1, true))
        return ReportAlloc("BKDataPartScalarResult::SetNumResults()", __LINE__);
    if (setUndefined)
    {
        float* data = m_pafValues->GetData();
        for (int i = 0, capacity = m_pafValues->GetCapacity(); i < capacity; ++i)
            data[i] = FLT_MAX;
    }
    return true;
}

float BKDataPartScalarResult::GetValue(int i) const
{
    return i >= 0 && i < GetNumValues() ? m_pafValues->GetAt(i) : FLT_MAX;
}

// The stored range can only grow here. If 9 was the maximum and is overwritten with 5, the maximum
// stays 9 until ComputeRange scans the values again. The index -1 records no position for the new
// end.
void BKDataPartScalarResult::SetValue(int i, float v)
{
    if (i < 0 || i >= GetNumValues())
        return;
    m_pafValues->SetAt(i, v);
    m_valueRange.Expand(v, -1);
}

void BKDataPartScalarResult::SetAllValues(float v)
{
    // Values and node averages get the same number, since the mean of equal values is that value.
    // This is also why the value range can be set below without a scan.
    for (BKFloatArray* array : {m_pafValues, m_pafNodeAverages})
    {
        if (!array)
            continue;
        float* data = array->GetData();
        for (int i = 0, capacity = array->GetCapacity(); i < capacity; ++i)
            data[i] = v;
    }
    m_valueRange.minimum = v;
    m_valueRange.maximum = v;
}

// The record's own mapping is tested first, so a per-node result answers mapping 1 with its values
// and not with averages. For another mapping only 1 can be served, and even that is null until
// averages were computed.
BKFloatArray* BKDataPartScalarResult::GetValueArray(int mapping)
{
    if (mapping == m_iMapping)
        return m_pafValues;
    return mapping == 1 ? m_pafNodeAverages : nullptr;
}

const BKFloatArray* BKDataPartScalarResult::GetValueArrayConst(int mapping) const
{
    if (mapping == m_iMapping)
        return m_pafValues;
    return mapping == 1 ? m_pafNodeAverages : nullptr;
}

// Follows the same choice as GetValueArray, so a range matches the array handed out for that
// mapping. An unsupported mapping gets a newly constructed range.
BKFloatRangeIndex BKDataPartScalarResult::GetRange(int mapping) const
{
    if (mapping == m_iMapping)
        return m_valueRange;
    return mapping == 1 ? m_nodeAverageRange : BKFloatRangeIndex();
}

// Reads a stored average and never computes one, so ComputeNodeAverage has to run first unless the
// values are per node. The averaged flag depends on the mapping alone and is set even when FLT_MAX
// is returned.
float BKDataPartScalarResult::GetNodeValue(int node, bool* averaged) const
{
    if (averaged)
        *averaged = m_iMapping != 1;
    if (m_iMapping == 1)
        return GetValue(node);
    if (m_pafNodeAverages && node >= 0 && node < m_pafNodeAverages->GetCount())
        return m_pafNodeAverages->GetAt(node);
    return FLT_MAX;
}

// Returns the stored value for mapping 2 and otherwise the plain mean of the values that belong to
// the element. The switch only works out how many values there are and where they begin. Polygon
// mappings have no link to an element and give FLT_MAX.
float BKDataPartScalarResult::GetElementValue(int element, const BKDataFEMElements& elements,
                                              bool* computed) const
{
    if (computed)
        *computed = m_iMapping != 2;
    const int count = GetNumValues();
    if (count <= 0 || element < 0 || element >= elements.GetNumElements())
        return FLT_MAX;
    if (m_iMapping == 2)
        return GetValue(element);

    const BKElementTypeInfo* info = ElementTypeOf(elements, element);
    if (!info)
        return FLT_MAX;
    const float* values = m_pafValues->GetData();
    const int64_t start = elements.GetElementStart(element);
    int n = 0;
    int64_t first = 0;
    switch (m_iMapping)
    {
    case 1:
        n = info->m_iNumNodes;
        // Only mapping 1 reads the connectivity itself, so only here must the element's span be
        // checked against it. For the other mappings the loop checks each position against the
        // value count.
        if (!InRange(start, n, elements.m_aiConnectivity.GetCount()))
            return FLT_MAX;
        break;
    case 3:
        n = info->m_iNumNodes;
        first = start;
        break;
    case 4:
        n = info->m_iNumFaces;
        first = elements.GetElementFaceStart(element);
        if (first < 0)
            return FLT_MAX;
        break;
    case 5:
        n = elements.GetNumFaceNodes(element);
        first = elements.GetFaceNodeOffset(element, 0);
        break;
    default:
        return FLT_MAX;
    }

    float sum = 0.0f;
    // For mapping 1 the pointer is moved to the element's first node, and the values are then
    // found through node numbers. The other mappings read n neighbouring values from first on.
    const int* nodes = elements.m_aiConnectivity.GetData() + (m_iMapping == 1 ? start : 0);
    for (int k = 0; k < n; ++k)
    {
        const int64_t index = m_iMapping == 1 ? nodes[k] : first + k;
        // One missing or undefined value makes the whole element undefined, unlike node averaging,
        // which skips such values. Values 1, 2, 3, 6 give 12 / 4 = 3, but if one of them is
        // undefined the result is FLT_MAX.
        if (index < 0 || index >= count || BKIsUndefinedFloat(values[index]))
            return FLT_MAX;
        sum += values[index];
    }
    // With n at 0 nothing was summed, and the result is 0 instead of a division by zero.
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

float BKDataPartScalarResult::GetElementNodeValue(int element, unsigned char localNode,
                                                  const BKDataFEMElements& elements,
                                                  bool* averaged) const
{
    // Set before the first return so that the caller gets an answer on every path. GetNodeValue
    // sets it again further down, and for the mappings that get there the two rules agree.
    if (averaged)
        *averaged = m_iMapping != 1 && m_iMapping != 3;
    if (element < 0 || element >= elements.GetNumElements())
        return FLT_MAX;
    const int64_t position = static_cast<int64_t>(elements.GetElementStart(element)) + localNode;
    // Mapping 3 has its own value for this corner of the element, so neighbouring elements may
    // differ at a shared node. Other mappings look up the node number and return the value shared
    // by that node.
    if (m_iMapping == 3)
        return position >= 0 && position < GetNumValues() ? m_pafValues->GetAt(int(position))
                                                          : FLT_MAX;
    if (position < 0 || position >= elements.m_aiConnectivity.GetCount())
        return FLT_MAX;
    return GetNodeValue(elements.m_aiConnectivity[int(position)], averaged);
}

void BKDataPartScalarResult::ComputeRange()
{
    // A locked record keeps the ranges it has, both for the values and for the node averages.
    if (m_bRangeLocked)
        return;
    ScanRange(m_pafValues, m_valueRange);
    ScanRange(m_pafNodeAverages, m_nodeAverageRange);
}

bool BKDataPartScalarResult::Copy(const BKDataPartScalarResult& from)
{
    if (&from == this)
        return true;
    // The old averages go first, so a source without averages leaves this record without them too.
    // The ranges are taken over at the end and not scanned again.
    delete m_pafNodeAverages;
    m_pafNodeAverages = nullptr;
    if (from.m_pafValues)
        CopyValues(*from.m_pafValues);
    if (from.m_pafNodeAverages)
    {
        m_pafNodeAverages = new (std::nothrow) BKFloatArray;
        if (!m_pafNodeAverages)
            return ReportAlloc("BKDataPartScalarResult::Copy()", __LINE__);
        *m_pafNodeAverages = *from.m_pafNodeAverages;
    }
    m_valueRange = from.m_valueRange;
    m_nodeAverageRange = from.m_nodeAverageRange;
    return true;
}

// Blends two records into this one, for example for a state between two stored ones. Values and
// node averages are blended separately, so no part is needed to average again. The mapping comes
// from a, and false means either that b is too short or that memory ran out.
bool BKDataPartScalarResult::CreateInterpolatedResult(const BKDataPartScalarResult& a,
                                                      const BKDataPartScalarResult& b, float t)
{
    constexpr const char* kFunction = "BKDataPartScalarResult::CreateInterpolatedResult()";
    // b must pair every value (and node average) of a; otherwise nothing changes.
    if (b.GetNumValues() < a.GetNumValues())
        return false;
    if (a.m_pafNodeAverages && a.m_pafNodeAverages->GetCount() > 0 &&
        (!b.m_pafNodeAverages || b.m_pafNodeAverages->GetCount() < a.m_pafNodeAverages->GetCount()))
        return false;

    if (!a.m_pafNodeAverages)
        ClearNodeAverage();
    else if (!m_pafNodeAverages)
    {
        m_pafNodeAverages = new (std::nothrow) BKFloatArray;
        if (!m_pafNodeAverages)
            return ReportAlloc(kFunction, __LINE__);
    }
    if (!m_pafValues)
        return ReportAlloc(kFunction, __LINE__);
    // Stands in for a missing array, because SetInterpolated needs an object to refer to.
    static const BKFloatArray kEmpty;
    if (!m_pafValues->SetInterpolated(a.m_pafValues ? *a.m_pafValues : kEmpty,
                                      b.m_pafValues ? *b.m_pafValues : kEmpty, t))
        return ReportAlloc(kFunction, __LINE__);
    if (m_pafNodeAverages && a.m_pafNodeAverages &&
        !m_pafNodeAverages->SetInterpolated(*a.m_pafNodeAverages,
                                            b.m_pafNodeAverages ? *b.m_pafNodeAverages : kEmpty, t))
        return ReportAlloc(kFunction, __LINE__);
    m_iMapping = a.m_iMapping;
    ComputeRange();
    return true;
}

// The range is reset together with the array. Otherwise GetRange(1) would still report averages
// that no longer exist.
void BKDataPartScalarResult::ClearNodeAverage()
{
    delete m_pafNodeAverages;
    m_pafNodeAverages = nullptr;
    m_nodeAverageRange.SetUndefined();
}

// ---- BKDataPartVectorResult

BKDataPartVectorResult::BKDataPartVectorResult()
{
    // No vector array is made here. In this class a null array is the normal state for no vectors,
    // unlike the scalar record, which starts with an empty array.
    SetClassName("BKDataPartVectorResult");
}

BKDataPartVectorResult::~BKDataPartVectorResult()
{
    delete m_pavVectors;
    delete m_pavNodeAverages;
}

// A count of zero or less deletes the array object itself, bringing the record back to its state
// after construction.
bool BKDataPartVectorResult::SetNumVectors(int n, bool setUndefined)
{
    constexpr const char* kFunction = "BKDataPartVectorResult::SetNumVectors()";
    if (n <= 0)
    {
        delete m_pavVectors;
        m_pavVectors = nullptr;
        return true;
    }
    if (!m_pavVectors)
    {
        m_pavVectors = new (std::nothrow) BKVectorArray;
        if (!m_pavVectors)
            return ReportAlloc(kFunction, __LINE__);
    }
    if (!m_pavVectors->Alloc(n, -1, true))
        return ReportAlloc(kFunction, __LINE__);
    if (setUndefined)
    {
        BKVector* data = m_pavVectors->GetData();
        for (int i = 0, capacity = m_pavVectors->GetCapacity(); i < capacity; ++i)
            data[i].SetUndefined();
    }
    return true;
}

// Changes the count through Resize where there are vectors to keep, and falls back to
// SetNumVectors where there are none or n is 0. A negative count is refused, while SetNumVectors
// treats it as 0.
bool BKDataPartVectorResult::Realloc(int n, bool setUndefined)
{
    if (n < 0)
        return false;
    if (n == 0 || !m_pavVectors || m_pavVectors->GetCount() == 0)
        return SetNumVectors(n, setUndefined);
    const int oldCount = m_pavVectors->GetCount();
    if (!m_pavVectors->Resize(n, -1, true))
        return ReportAlloc("BKDataPartVectorResult::Realloc()", __LINE__);
    if (setUndefined)
    {
        BKVector* data = m_pavVectors->GetData();
        // Only the added entries are marked. Growing from 10 to 14 touches 10 to 13, and shrinking
        // touches none.
        for (int i = oldCount; i < n; ++i)
            data[i].SetUndefined();
    }
    return true;
}

// Takes ownership of the array. Null removes the current one, whereas the scalar record would only
// empty it.
void BKDataPartVectorResult::SetVectorArray(BKVectorArray* vectors)
{
    if (vectors == m_pavVectors)
        return;
    delete m_pavVectors;
    m_pavVectors = vectors;
}

bool BKDataPartVectorResult::CopyVectors(const BKVectorArray& from)
{
    if (!m_pavVectors)
    {
        m_pavVectors = new (std::nothrow) BKVectorArray;
        if (!m_pavVectors)
            return ReportAlloc("BKDataPartVectorResult::CopyVectors()", __LINE__);
    }
    if (m_pavVectors != &from)
        *m_pavVectors = from;
    return true;
}

BKVector BKDataPartVectorResult::GetVector(int i) const
{
    BKVector v;
    if (m_pavVectors && i >= 0 && i < m_pavVectors->GetCount())
        return m_pavVectors->GetAt(i);
    v.SetUndefined();
    return v;
}

// An index outside the array is ignored. The magnitude range is not adjusted, so ComputeRange has
// to follow once the changes are done.
void BKDataPartVectorResult::SetVector(int i, const BKVector& v)
{
    if (m_pavVectors && i >= 0 && i < m_pavVectors->GetCount())
        m_pavVectors->SetAt(i, v);
}

BKVectorArray* BKDataPartVectorResult::GetVectorArray(int mapping)
{
    if (mapping == m_iMapping)
        return m_pavVectors;
    return mapping == 1 ? m_pavNodeAverages : nullptr;
}

void BKDataPartVectorResult::ComputeRange()
{
    if (m_bRangeLocked)
        return;
    ScanMagnitudeRange(m_pavVectors, m_magnitudeRange);
    ScanMagnitudeRange(m_pavNodeAverages, m_nodeAverageRange);
}

bool BKDataPartVectorResult::CreateInterpolatedResult(const BKDataPartVectorResult& a,
                                                      const BKDataPartVectorResult& b, float t)
{
    constexpr const char* kFunction = "BKDataPartVectorResult::CreateInterpolatedResult()";
    const int count = a.m_pavVectors ? a.m_pavVectors->GetCount() : 0;
    // b must pair every vector of a; otherwise nothing changes.
    if (count > 0 && (!b.m_pavVectors || b.m_pavVectors->GetCount() < count))
        return false;
    // Reset only after the length check has passed, so a refused pair leaves this record as it
    // was. When a has no vectors the method ends early and the range stays undefined.
    m_magnitudeRange.SetUndefined();
    m_iMapping = a.m_iMapping;
    if (!a.m_pavVectors)
    {
        delete m_pavVectors;
        m_pavVectors = nullptr;
        return true;
    }
    BKVectorArray* vectors = new (std::nothrow) BKVectorArray;
    if (!vectors)
        return ReportAlloc(kFunction, __LINE__);
    // The record takes the new array before it is filled, so a failed interpolation leaves it with
    // an owner and nothing leaks.
    SetVectorArray(vectors);
    if (!vectors->SetInterpolated(*a.m_pavVectors, *b.m_pavVectors, t))
        return ReportAlloc(kFunction, __LINE__);
    ComputeRange();
    return true;
}

void BKDataPartVectorResult::ClearNodeAverage()
{
    delete m_pavNodeAverages;
    m_pavNodeAverages = nullptr;
    m_nodeAverageRange.SetUndefined();
}

// ---- Node averaging

namespace
{

// Creates the averages (zero) and counts for numNodes nodes; false on allocation failure.
template <class ARRAY>
bool PrepareAverages(ARRAY*& averages, BKIntArray& counts, int numNodes, const char* function)
{
    // The pointer is a reference to the record's member, so the record already owns the array if a
    // later allocation fails. Both arrays have to start at zero because the accumulator only adds
    // to them.
    averages = new (std::nothrow) ARRAY;
    if (!averages)
        return ReportAlloc(function, __LINE__);
    if (!averages->Alloc(numNodes, -1, true) || !counts.Alloc(numNodes, -1, true))
        return ReportAlloc(function, __LINE__);
    auto* data = averages->GetData();
    for (int i = 0, capacity = averages->GetCapacity(); i < capacity; ++i)
        data[i] = {};
    int* c = counts.GetData();
    for (int i = 0, capacity = counts.GetCapacity(); i < capacity; ++i)
        c[i] = 0;
    return true;
}

} // namespace

// Rebuilds the averages in three steps: zeroed sums and counts, one pass that adds the values,
// then the division. Per-node values need no averages, so the method returns true with none
// stored. False is kept for failed allocations. The average range is left undefined until
// ComputeRange runs.
bool BKDataPartScalarResult::ComputeNodeAverage(const BKDataFEMPart& part)
{
    const int mapping = m_iMapping;
    ClearNodeAverage();
    const int numNodes = part.GetNumNodes();
    if (numNodes <= 0 || mapping == 1)
        return true;
    BKIntArray counts;
    if (!PrepareAverages(m_pafNodeAverages, counts, numNodes,
                         "BKDataPartScalarResult::ComputeNodeAverage()"))
        return false;
    NodeAccumulator<float> acc{m_pafNodeAverages->GetData(), counts.GetData(), numNodes};
    if (!AccumulateNodeValues(part, mapping, m_pafValues ? m_pafValues->GetData() : nullptr,
                              GetNumValues(), acc))
    {
        // The part has no elements or polygons to spread the values over. The array is dropped
        // because its zeros would look like real averages.
        ClearNodeAverage();
        return true;
    }
    FinishAverages(acc);
    return true;
}

bool BKDataPartVectorResult::ComputeNodeAverage(const BKDataFEMPart& part)
{
    if (!m_pavVectors)
        return true;
    const int mapping = m_iMapping;
    // The old averages are gone before the new ones are attempted, so averages of an earlier
    // mapping or part cannot survive an early return below.
    ClearNodeAverage();
    const int numNodes = part.GetNumNodes();
    if (numNodes <= 0 || mapping == 1)
        return true;
    BKIntArray counts;
    if (!PrepareAverages(m_pavNodeAverages, counts, numNodes,
                         "BKDataPartVectorResult::ComputeNodeAverage()"))
        return false;
    NodeAccumulator<BKVector> acc{m_pavNodeAverages->GetData(), counts.GetData(), numNodes};
    if (!AccumulateNodeValues(part, mapping, m_pavVectors->GetData(), m_pavVectors->GetCount(),
                              acc))
    {
        ClearNodeAverage();
        return true;
    }
    FinishAverages(acc);
    return true;
}

// ---- BKDataPartDisplacements

BKDataPartDisplacements::BKDataPartDisplacements()
{
    SetClassName("BKDataPartDisplacements");
}

BKDataPartDisplacements::~BKDataPartDisplacements()
{
    // The nodes are reference counted, so the record gives up its share and does not delete them.
    BKRefCountClass::Release(m_pNodes);
}

void BKDataPartDisplacements::SetNodes(BKNodes* nodes)
{
    if (nodes == m_pNodes)
        return;
    // The new reference is taken before the old one is given up, so releasing the old nodes cannot
    // also destroy the new ones.
    BKRefCountClass::AddRef(nodes);
    BKRefCountClass::Release(m_pNodes);
    m_pNodes = nodes;
}

void BKDataPartDisplacements::ComputeRange(const BKNodes* partNodes)
{
    if (!m_pNodes || !partNodes)
        return;
    m_lengthRange.SetUndefined();
    const BKVectorArray* displaced = m_pNodes->GetCoordinates();
    const BKVectorArray* original = partNodes->GetCoordinates();
    if (displaced && original)
    {
        // Positions are compared in pairs, so nodes present on only one side are left out of the
        // range.
        const int count = displaced->GetCount() < original->GetCount() ? displaced->GetCount()
                                                                       : original->GetCount();
        for (int i = 0; i < count; ++i)
            m_lengthRange.Expand((*displaced)[i].GetDistanceSq((*original)[i]), i);
    }
    // Where no usable distance was found the range becomes 0 to 0, unlike vector magnitudes, which
    // stay undefined. Otherwise the squared ends are turned into lengths, so 9 becomes 3.
    BKFloatRangeIndex& r = m_lengthRange;
    if (BKIsUndefinedFloat(r.minimum) || BKIsUndefinedFloat(r.maximum) || r.minimum > r.maximum ||
        r.minimum < 0.0f)
    {
        r.minimum = 0.0f;
        r.maximum = 0.0f;
    }
    else
    {
        r.minimum = std::sqrt(r.minimum);
        r.maximum = std::sqrt(r.maximum);
    }
}

// Moves the displaced nodes to a new scale. With a vector result the positions are built from the
// original nodes. Without one, the offsets already stored are stretched by the ratio of new to old
// scale. The length range is not updated, so ComputeRange has to follow if it is needed.
void BKDataPartDisplacements::ComputeDisplacedNodes(float scale, const BKNodes* partNodes,
                                                    const BKDataPartVectorResult* displacement)
{
    if (!m_pNodes || !partNodes)
        return;
    BKVectorArray* displaced = m_pNodes->GetCoordinates();
    const BKVectorArray* original = partNodes->GetCoordinates();
    const int count = displaced ? displaced->GetCount() : 0;
    const int numOriginal = original ? original->GetCount() : 0;
    if (displacement)
    {
        // An original position of 1 with a vector of 0.5 and a scale of 10 gives 1 + 0.5 * 10 = 6.
        const BKVectorArray* vectors = displacement->GetVectors();
        const int numVectors = vectors ? vectors->GetCount() : 0;
        for (int i = 0; i < count; ++i)
        {
            BKVector& p = (*displaced)[i];
            // A missing or undefined input leaves the position undefined.
            if (i >= numOriginal || i >= numVectors || BKIsUndefinedVector((*original)[i]) ||
                BKIsUndefinedVector((*vectors)[i]))
                p.SetUndefined();
            else
                p = (*original)[i] + (*vectors)[i] * scale;
        }
    }
    else
    {
        const float old = m_fScaleFactor;
        // At an old scale near 0 the positions hold no offset that could be stretched, and the
        // division would blow up. Leaving that scale takes a call with vectors. An unchanged scale
        // needs no work.
        if (std::fabs(old) < 1e-30f || BKIsEqualRelative(old, scale))
            return;
        // Going from scale 10 to 20 gives a factor of 2. A node at 6 with its original at 1 moves
        // to 1 + 5 * 2 = 11, the same as building it from the vector 0.5.
        const float factor = scale / old;
        for (int i = 0; i < count; ++i)
        {
            BKVector& p = (*displaced)[i];
            if (i >= numOriginal || BKIsUndefinedVector((*original)[i]) || BKIsUndefinedVector(p))
                p.SetUndefined();
            else
                p = (*original)[i] + (p - (*original)[i]) * factor;
        }
    }
    // The next call without vectors divides by this number, so it must match the scale of the
    // positions just written.
    m_fScaleFactor = scale;
    // The coordinates were changed in place through the array, so the nodes object has to be told,
    // and its bounding box is computed from the new positions.
    m_pNodes->MarkStale();
    m_pNodes->ComputeBoundingBox();
}

// ---- BKDataPartVisibilityResult

BKDataPartVisibilityResult::BKDataPartVisibilityResult()
{
    SetClassName("BKDataPartVisibilityResult");
    m_pabFlags = new (std::nothrow) BKUbyteArray;
    if (!m_pabFlags)
        ReportAlloc("BKDataPartVisibilityResult::BKDataPartVisibilityResult()", __LINE__);
}

BKDataPartVisibilityResult::~BKDataPartVisibilityResult()
{
    delete m_pabFlags;
}

// Follows the same ownership rule as the scalar record: the array given is taken over, and null
// only empties the current one.
void BKDataPartVisibilityResult::SetVisibilityArray(BKUbyteArray* flags)
{
    if (flags == m_pabFlags)
        return;
    if (!flags)
    {
        if (m_pabFlags)
            m_pabFlags->SetCount(0);
        return;
    }
    delete m_pabFlags;
    m_pabFlags = flags;
}

// ---- BKDataScalarResult

BKDataScalarResult::BKDataScalarResult()
{
    SetClassName("BKDataScalarResult");
}

BKDataScalarResult::~BKDataScalarResult() = default;

// Null stands for a missing slot as well as for a record whose array could not be allocated.
BKFloatArray* BKDataScalarResult::GetPartValues(int i) const
{
    BKDataPartScalarResult* r = m_apParts.Get(i);
    return r ? r->GetValues() : nullptr;
}

// The first filled slot answers for the whole result, so the parts are expected to share one
// mapping. With no filled slot the answer is 99, which none of the mapping rules here handles.
int BKDataScalarResult::GetMapping() const
{
    for (int i = 0, n = m_apParts.GetCount(); i < n; ++i)
    {
        if (const BKDataPartScalarResult* r = m_apParts.Get(i))
            return r->GetMapping();
    }
    return 99;
}

// Returns merged ranges, which are only as fresh as the last UpdateRange call.
BKFloatRangeIndex BKDataScalarResult::GetRange(int mapping) const
{
    if (mapping == GetMapping())
        return m_valueRange;
    return mapping == 1 ? m_nodeAverageRange : BKFloatRangeIndex();
}

namespace
{

// Shared by scalar and vector results. Slot i is averaged on part i, and empty slots or slots
// beyond the last part are skipped. The first failed allocation stops the loop, and records before
// it keep their new averages.
template <class SLOTS>
bool ComputeSlotNodeAverages(const SLOTS& slots, const BKDataFEMGeometry& geometry)
{
    const int numParts = geometry.GetNumParts();
    for (int i = 0, n = slots.GetCount(); i < n; ++i)
    {
        auto* record = slots.Get(i);
        const BKDataFEMPart* part = i < numParts ? geometry.GetPart(i) : nullptr;
        if (record && part && !record->ComputeNodeAverage(*part))
            return false;
    }
    return true;
}

} // namespace

// Call UpdateRange afterwards, since the part records have cleared their old average ranges by
// then.
bool BKDataScalarResult::ComputeNodeAverages(const BKDataFEMGeometry& geometry)
{
    return ComputeSlotNodeAverages(m_apParts, geometry);
}

void BKDataScalarResult::UpdateRange()
{
    m_valueRange.SetUndefined();
    m_nodeAverageRange.SetUndefined();
    for (int i = 0, n = m_apParts.GetCount(); i < n; ++i)
    {
        BKDataPartScalarResult* r = m_apParts.Get(i);
        if (!r)
            continue;
        // Each record is brought up to date before it is merged, except that a locked one adds the
        // range it was given. Parts with 1 to 4 and 3 to 9 give 1 to 9 for the result.
        r->ComputeRange();
        m_valueRange.Expand(r->GetRange(r->GetMapping()));
        m_nodeAverageRange.Expand(r->GetNodeAverageRange());
    }
}

// ---- BKDataVectorResult

BKDataVectorResult::BKDataVectorResult()
{
    SetClassName("BKDataVectorResult");
}

BKDataVectorResult::~BKDataVectorResult() = default;

bool BKDataVectorResult::ComputeNodeAverages(const BKDataFEMGeometry& geometry)
{
    return ComputeSlotNodeAverages(m_apParts, geometry);
}

// Works like the scalar version but merges only the magnitudes. Average ranges are computed in the
// part records and stay there.
void BKDataVectorResult::UpdateRange()
{
    m_magnitudeRange.SetUndefined();
    for (int i = 0, n = m_apParts.GetCount(); i < n; ++i)
    {
        BKDataPartVectorResult* r = m_apParts.Get(i);
        if (!r)
            continue;
        r->ComputeRange();
        m_magnitudeRange.Expand(r->GetMagnitudeRange());
    }
}

// ---- BKDataDisplacements

BKDataDisplacements::BKDataDisplacements()
{
    SetClassName("BKDataDisplacements");
}

BKDataDisplacements::~BKDataDisplacements() = default;

void BKDataDisplacements::ComputeRange(const BKDataFEMGeometry& geometry, bool recomputeParts)
{
    m_lengthRange.SetUndefined();
    const int numParts = geometry.GetNumParts();
    for (int i = 0, n = m_apParts.GetCount(); i < n; ++i)
    {
        BKDataPartDisplacements* record = m_apParts.Get(i);
        const BKDataFEMPart* part = i < numParts ? geometry.GetPart(i) : nullptr;
        if (!record || !part || !part->GetNodes())
            continue;
        // Without recomputeParts the ranges stored in the records are merged as they are, which is
        // enough when the positions have not changed since the last call.
        if (recomputeParts)
            record->ComputeRange(part->GetNodes());
        m_lengthRange.Expand(record->GetRange());
    }
}

void BKDataDisplacements::ComputeDisplacedNodes(float scale, const BKDataFEMGeometry& geometry,
                                                const BKDataVectorResult* displacementVectors)
{
    const int numParts = geometry.GetNumParts();
    for (int i = 0, n = m_apParts.GetCount(); i < n; ++i)
    {
        BKDataPartDisplacements* record = m_apParts.Get(i);
        const BKDataFEMPart* part = i < numParts ? geometry.GetPart(i) : nullptr;
        if (!record || !part)
            continue;
        // A null vector record selects the rescaling path in the part. That happens for the whole
        // geometry when no vectors are passed, and for a single part when its slot in the vector
        // result is empty.
        record->ComputeDisplacedNodes(scale, part->GetNodes(),
                                      displacementVectors ? displacementVectors->GetPartResult(i)
                                                          : nullptr);
    }
}

// ---- BKDataVisibilityResult, BKDataTransformations

BKDataVisibilityResult::BKDataVisibilityResult()
{
    SetClassName("BKDataVisibilityResult");
}

BKDataVisibilityResult::~BKDataVisibilityResult() = default;

BKDataTransformations::BKDataTransformations()
{
    SetClassName("BKDataTransformations");
}

BKDataTransformations::~BKDataTransformations() = default;

bool BKDataTransformations::SetNumParts(int n)
{
    if (n <= 0)
    {
        m_amMatrices.Free();
        return true;
    }
    // Has to be read before Alloc, which can change the capacity. It is true only when the size
    // differs: going from 5 to 6 parts sets all matrices to the default again, while asking for 5
    // when there are 5 skips that loop.
    const bool fresh = n != m_amMatrices.GetCapacity();
    if (!m_amMatrices.Alloc(n, -1, true))
        return false;
    for (int i = 0, capacity = fresh ? m_amMatrices.GetCapacity() : 0; i < capacity; ++i)
        m_amMatrices[i] = BKMatrix4();
    return true;
}
