#include "BKOFEMElements.h"

#include <new>

#include "BKOElementExpansionManager.h"
#include "BKOElementType.h"
#include "BKOError.h"

namespace
{

// Allocation failures name the geometry source, where the element set belongs.
constexpr const char* kSourceFile = "BKODataFEMGeometry";

BKIntArray* NewIntArray(int n, bool setCount)
{
    BKIntArray* array = new (std::nothrow) BKIntArray();
    if (array && !array->Alloc(n, -1, setCount))
    {
        delete array;
        return nullptr;
    }
    return array;
}

template <class T> void DeleteAndNull(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

// Assigns other to *target, creating the array when needed; false on allocation failure.
bool AssignIntArray(BKIntArray*& target, const BKIntArray* other)
{
    if (!other)
        return true;
    if (!target)
        return false;
    *target = *other;
    return target->GetCapacity() == other->GetCapacity();
}

} // namespace

BKDataFEMElements::BKDataFEMElements()
{
    SetClassName("BKDataFEMElements");
}

BKDataFEMElements::~BKDataFEMElements()
{
    delete m_paiElementIDs;
    delete[] m_piElementTypes;
    delete m_paiElementAux;
    delete m_paiFaceNeighbours;
    delete m_paiElementFaceStart;
    delete m_pExpansionManager;
    for (BKIntArray*& property : m_apaiElementProperties)
        delete property;
}

bool BKDataFEMElements::Allocate(int numElements, int connectivitySize, bool perElementTypes,
                                 bool withIDs, bool withAux, int numPropertyArrays, bool setCount)
{
    FreeArrays();
    if (numElements == 0)
        return true;
    if (numElements < 0)
        return false;
    bool ok = connectivitySize <= 0 || m_aiConnectivity.Alloc(connectivitySize, -1, setCount);
    ok = ok && m_aiElementStart.Alloc(numElements, -1, setCount);
    if (ok && perElementTypes)
    {
        m_piElementTypes = new (std::nothrow) int32_t[static_cast<size_t>(numElements)];
        ok = m_piElementTypes != nullptr;
    }
    if (ok && withIDs)
        ok = (m_paiElementIDs = NewIntArray(numElements, setCount)) != nullptr;
    if (ok && withAux)
        ok = (m_paiElementAux = NewIntArray(numElements, setCount)) != nullptr;
    for (int k = 0; ok && k < numPropertyArrays && k < 3; ++k)
        ok = (m_apaiElementProperties[k] = NewIntArray(numElements, setCount)) != nullptr;
    if (ok)
        return true;
    FreeArrays();
    return BKReportAllocError("BKDataFEMElements::Allocate()", kSourceFile, __LINE__);
}

void BKDataFEMElements::SetNumElements(int n)
{
    if (n == GetNumElements())
        return;
    FreeNodeElementIndex();
    if (n <= 0)
    {
        FreeArrays();
        return;
    }
    if (ReallocNumElementSizeArrays(n))
        m_aiElementStart.SetCount(n);
}

bool BKDataFEMElements::ReallocNumElementSizeArrays(int n)
{
    if (n == m_aiElementStart.GetCapacity())
        return true;
    FreeNodeElementIndex();
    if (n <= 0)
    {
        FreeArrays();
        return true;
    }
    bool ok = true;
    if (m_piElementTypes)
    {
        int32_t* types = new (std::nothrow) int32_t[static_cast<size_t>(n)];
        ok = types != nullptr;
        if (ok)
        {
            const int keep = GetNumElements() < n ? GetNumElements() : n;
            for (int i = 0; i < n; ++i)
                types[i] = i < keep ? m_piElementTypes[i] : BK_ELEMENT_NULL;
            delete[] m_piElementTypes;
            m_piElementTypes = types;
        }
    }
    if (ok && m_paiElementIDs)
        ok = m_paiElementIDs->Resize(n, -1, false);
    if (ok && m_paiElementAux)
        ok = m_paiElementAux->Resize(n, -1, false);
    for (BKIntArray* property : m_apaiElementProperties)
    {
        if (ok && property)
            ok = property->Resize(n, -1, false);
    }
    // The start array's capacity bounds the element count, so its failure counts too.
    ok = ok && m_aiElementStart.Resize(n, -1, false);
    if (ok)
        return true;
    FreeArrays();
    return BKReportAllocError("BKDataFEMElements::ReallocNumElementSizeArrays()", kSourceFile,
                              __LINE__);
}

void BKDataFEMElements::FreeArrays()
{
    m_aiConnectivity.Free();
    m_aiElementStart.Free();
    DeleteAndNull(m_paiElementIDs);
    DeleteAndNull(m_paiElementAux);
    DeleteAndNull(m_paiFaceNeighbours);
    DeleteAndNull(m_paiElementFaceStart);
    FreeNodeElementIndex();
    for (BKIntArray*& property : m_apaiElementProperties)
        DeleteAndNull(property);
    delete[] m_piElementTypes;
    m_piElementTypes = nullptr;
    m_iElementType = BK_ELEMENT_NULL;
}

bool BKDataFEMElements::Copy(const BKDataFEMElements& other)
{
    if (this == &other)
        return true;
    FreeArrays();
    // The type array covers the whole start capacity, so that a later SetNumElements up to
    // that capacity never reads past it.
    const int numTypes = other.m_aiElementStart.GetCapacity();
    bool ok = true;
    if (other.m_piElementTypes && numTypes > 0)
        ok = (m_piElementTypes = new (std::nothrow) int32_t[static_cast<size_t>(numTypes)]) !=
             nullptr;
    if (ok && other.m_paiElementIDs)
        ok = (m_paiElementIDs = new (std::nothrow) BKIntArray()) != nullptr;
    if (ok && other.m_paiElementAux)
        ok = (m_paiElementAux = new (std::nothrow) BKIntArray()) != nullptr;
    if (ok && other.m_paiFaceNeighbours)
        ok = (m_paiFaceNeighbours = new (std::nothrow) BKFaceNeighbourArray()) != nullptr;
    if (ok && other.m_paiElementFaceStart)
        ok = (m_paiElementFaceStart = new (std::nothrow) BKElementFaceStarts()) != nullptr;
    for (int k = 0; ok && k < 3; ++k)
    {
        if (other.m_apaiElementProperties[k])
            ok = (m_apaiElementProperties[k] = new (std::nothrow) BKIntArray()) != nullptr;
    }
    if (ok)
    {
        m_aiConnectivity = other.m_aiConnectivity;
        m_aiElementStart = other.m_aiElementStart;
        ok = m_aiConnectivity.GetCapacity() == other.m_aiConnectivity.GetCapacity() &&
             m_aiElementStart.GetCapacity() == other.m_aiElementStart.GetCapacity();
    }
    m_iElementType = other.m_iElementType;
    ok = ok && AssignIntArray(m_paiElementIDs, other.m_paiElementIDs);
    ok = ok && AssignIntArray(m_paiElementAux, other.m_paiElementAux);
    ok =
        ok && (!other.m_paiFaceNeighbours || m_paiFaceNeighbours->Copy(*other.m_paiFaceNeighbours));
    ok = ok && (!other.m_paiElementFaceStart ||
                m_paiElementFaceStart->Copy(*other.m_paiElementFaceStart));
    if (ok && m_piElementTypes)
    {
        const int count = other.GetNumElements();
        for (int i = 0; i < numTypes; ++i)
            m_piElementTypes[i] = i < count ? other.m_piElementTypes[i] : BK_ELEMENT_NULL;
    }
    for (int k = 0; ok && k < 3; ++k)
        ok = AssignIntArray(m_apaiElementProperties[k], other.m_apaiElementProperties[k]);
    if (!ok)
        FreeArrays();
    return ok;
}

BKDataFEMElements* BKDataFEMElements::Clone()
{
    BKDataFEMElements* copy = new (std::nothrow) BKDataFEMElements();
    if (copy && !copy->Copy(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool BKDataFEMElements::HasElementType(int type) const
{
    if (!m_piElementTypes)
        return type == m_iElementType;
    const int n = GetNumElements();
    for (int i = 0; i < n; ++i)
    {
        if (m_piElementTypes[i] == type)
            return true;
    }
    return false;
}

void BKDataFEMElements::SetElementNodes(int i, const int* nodes)
{
    const int count = BKElementTypeTable[GetElementType(i)].m_iNumNodes;
    FreeNodeElementIndex();
    if (count > 0)
        m_aiConnectivity.Set(nodes, count, m_aiElementStart[i]);
}

int BKDataFEMElements::GetNumElementNodes(int i) const
{
    if (i < 0)
        return m_aiConnectivity.GetCount();
    return BKElementTypeTable[GetElementType(i)].m_iNumNodes;
}

int BKDataFEMElements::GetNumFaces(int i) const
{
    if (i >= 0)
        return BKElementTypeTable[GetElementType(i)].m_iNumFaces;
    const int n = GetNumElements();
    if (!m_piElementTypes)
        return BKElementTypeTable[m_iElementType].m_iNumFaces * n;
    int total = 0;
    for (int e = 0; e < n; ++e)
        total += BKElementTypeTable[m_piElementTypes[e]].m_iNumFaces;
    return total;
}

int BKDataFEMElements::GetNumSurfaceIndices(int i) const
{
    if (i >= 0)
        return BKElementTypeTable[GetElementType(i)].m_iNumSurfaceNodes;
    const int n = GetNumElements();
    if (!m_piElementTypes)
        return BKElementTypeTable[m_iElementType].m_iNumSurfaceNodes * n;
    int total = 0;
    for (int e = 0; e < n; ++e)
        total += BKElementTypeTable[m_piElementTypes[e]].m_iNumSurfaceNodes;
    return total;
}

int BKDataFEMElements::GetNumFaceNodes(int i) const
{
    if (i >= 0)
        return BKElementTypeGetNumFaceNodes(GetElementType(i));
    const int n = GetNumElements();
    if (!m_piElementTypes)
        return BKElementTypeGetNumFaceNodes(m_iElementType) * n;
    int total = 0;
    for (int e = 0; e < n; ++e)
        total += BKElementTypeGetNumFaceNodes(m_piElementTypes[e]);
    return total;
}

int BKDataFEMElements::GetFaceNodeOffset(int i, int f) const
{
    int offset = 0;
    if (!m_piElementTypes)
        offset = BKElementTypeGetNumFaceNodes(m_iElementType) * i;
    else
    {
        for (int e = 0; e < i; ++e)
            offset += BKElementTypeGetNumFaceNodes(m_piElementTypes[e]);
    }
    const int type = GetElementType(i);
    for (int k = 0; k < f; ++k)
        offset += BKElementTypeGetFaceNumNodes(type, k);
    return offset;
}

int BKDataFEMElements::GetElementFaceStart(int i) const
{
    return m_paiElementFaceStart ? (*m_paiElementFaceStart)[i] : -1;
}

int BKDataFEMElements::GetElementIndexFromID(int id) const
{
    return m_paiElementIDs ? m_paiElementIDs->Find(id, 0, true) : -1;
}

int BKDataFEMElements::GetNumElementPropertyArrays() const
{
    int n = 0;
    for (const BKIntArray* property : m_apaiElementProperties)
        n += property ? 1 : 0;
    return n;
}

bool BKDataFEMElements::AddElementPropertyArray(const BKIntArray& values)
{
    const int slot = GetNumElementPropertyArrays();
    if (values.GetCount() != GetNumElements() || slot >= 3)
        return false;
    BKIntArray* array = new (std::nothrow) BKIntArray();
    if (!array)
        return false;
    *array = values;
    if (array->GetCapacity() != values.GetCapacity())
    {
        delete array;
        return false;
    }
    m_apaiElementProperties[slot] = array;
    return true;
}

void BKDataFEMElements::SetElementExpansionManager(BKElementExpansionManager* manager)
{
    if (manager == m_pExpansionManager)
        return;
    delete m_pExpansionManager;
    m_pExpansionManager = manager;
}

bool BKDataFEMElements::GetElementSurface(int i, int f, BKIntArray& out) const
{
    if (f == BK_ELEMENT_NO_FACE)
        return false;
    const BKElementFace& face = BKElementTypeTable[GetElementType(i)].m_pFaces[f];
    if (!out.Alloc(face.m_iNumNodes, -1, false))
        return BKReportAllocError("BKDataFEMElements::GetElementSurface()", kSourceFile, __LINE__);
    const int* nodes = GetElementNodes(i);
    for (int k = 0; k < face.m_iNumNodes; ++k)
        out.Add(nodes[face.m_aiNodes[k]]);
    return true;
}

bool BKDataFEMElements::ComputeElementSurfaceNodeStartArray(BKIntArray& out) const
{
    const int n = GetNumElements();
    const int total = GetNumSurfaceIndices(-1);
    if (n <= 0 || total < 1)
        return true;
    if (!out.Alloc(total, -1, true))
        return BKReportAllocError("BKDataFEMElements::ComputeElementSurfaceNodeStartArray()",
                                  kSourceFile, __LINE__);
    int j = 0;
    int offset = 0;
    for (int e = 0; e < n; ++e)
    {
        const BKElementTypeInfo& info = BKElementTypeTable[GetElementType(e)];
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            out[j++] = offset;
            offset += info.m_pFaces[f].m_iNumNodes;
        }
    }
    return true;
}

bool BKValidateElementConnectivity(const int32_t* types, int singleType, const int32_t* starts,
                                   int64_t numElements, const int32_t* connectivity,
                                   int64_t connectivityCount, int64_t numNodes, BKErrorBase* error)
{
    const auto fail = [error](const char* format, auto... args)
    {
        if (error)
            error->SetError(BK_LOCATION("BKValidateElementConnectivity()"), 1007, format, args...);
        return false;
    };
    if (numElements < 0 || connectivityCount < 0 || numNodes < 0)
        return fail("Inconsistent element data: negative element (%lld), connectivity (%lld) "
                    "or node (%lld) count",
                    static_cast<long long>(numElements), static_cast<long long>(connectivityCount),
                    static_cast<long long>(numNodes));
    if ((numElements > 0 && !starts) || (connectivityCount > 0 && !connectivity))
        return fail("Inconsistent element data: missing element starts or connectivity");
    int64_t expectedStart = 0;
    for (int64_t i = 0; i < numElements; ++i)
    {
        const int type = types ? types[i] : singleType;
        if (type < 0 || type > BK_ELEMENT_UNKNOWN)
            return fail("Inconsistent element data: element %lld has the invalid type %d",
                        static_cast<long long>(i), type);
        if (starts[i] != expectedStart)
            return fail("Inconsistent element data: element %lld starts at %d instead of %lld",
                        static_cast<long long>(i), starts[i],
                        static_cast<long long>(expectedStart));
        expectedStart += BKElementTypeTable[type].m_iNumNodes;
        if (expectedStart > connectivityCount)
            return fail("Inconsistent element data: the nodes of element %lld end at %lld, "
                        "past the %lld connectivity entries",
                        static_cast<long long>(i), static_cast<long long>(expectedStart),
                        static_cast<long long>(connectivityCount));
    }
    if (expectedStart != connectivityCount)
        return fail("Inconsistent element data: the elements use %lld of the %lld "
                    "connectivity entries",
                    static_cast<long long>(expectedStart),
                    static_cast<long long>(connectivityCount));
    for (int64_t k = 0; k < connectivityCount; ++k)
    {
        if (connectivity[k] < 0 || connectivity[k] >= numNodes)
        {
            // Name the element holding the entry; starts are contiguous, so search them.
            int64_t lo = 0;
            int64_t hi = numElements - 1;
            while (lo < hi)
            {
                const int64_t mid = (lo + hi + 1) / 2;
                if (starts[mid] <= k)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            return fail("Inconsistent element data: element %lld refers to node index %d, "
                        "outside 0..%lld",
                        static_cast<long long>(lo), connectivity[k],
                        static_cast<long long>(numNodes - 1));
        }
    }
    return true;
}

bool BKValidateElementConnectivity(const BKDataFEMElements& elements, int64_t numNodes,
                                   BKErrorBase* error)
{
    return BKValidateElementConnectivity(
        elements.m_piElementTypes, elements.m_iElementType, elements.m_aiElementStart.GetData(),
        elements.GetNumElements(), elements.m_aiConnectivity.GetData(),
        elements.GetNumElementNodes(-1), numNodes, error);
}
