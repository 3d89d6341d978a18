/*
 * Holds FEM parts and the geometry that lists them, with their ownership and change tracking. A
 * part's setters swap counted pointers through ReplaceCounted and raise a counter;
 * CreateSearchTree remembers the counters it built for, so a later change makes the tree stale
 * without deleting it. A geometry holds one reference per filled slot and finds parts by id
 * through m_partIndex, which must be kept in step with slots and ids. Parts point back at their
 * parent without a reference, so the geometry clears those pointers before it lets parts go.
 */
#include "BKOFEMPart.h"

#include "BKOBBTree.h"
#include "BKOElementLeafIndex.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <new>

namespace
{
// Swaps a counted pointer: a new object gets its reference before the old one is released,
// so an object the old one alone holds survives the release.
template <class T> void ReplaceCounted(T*& slot, T* object)
{
    if (slot == object)
        return;
    BKRefCountClass::AddRef(object);
    T* old = slot;
    slot = object;
    BKRefCountClass::Release(old);
}
} // namespace

BKDataFEMPartLOD::BKDataFEMPartLOD()
    : m_pNodes(nullptr), m_pIFS(nullptr), m_fSwitchDistance(BK_UNDEFINED_FLOAT)
{
    SetClassName("BKDataFEMPartLOD");
}

BKDataFEMPartLOD::~BKDataFEMPartLOD()
{
    BKRefCountClass::Release(m_pNodes);
    BKRefCountClass::Release(m_pIFS);
}

void BKDataFEMPartLOD::SetNodes(BKNodes* nodes)
{
    ReplaceCounted(m_pNodes, nodes);
}

void BKDataFEMPartLOD::SetIFS(BKPartIFS* ifs)
{
    ReplaceCounted(m_pIFS, ifs);
}

BKDataFEMPart::BKDataFEMPart()
    : m_iID(-1), m_pParentGeometry(nullptr), m_pReserved(nullptr), m_pElements(nullptr),
      m_pNodes(nullptr), m_pIFS(nullptr), m_iNodesVersion(0), m_iElementsVersion(0),
      m_iIFSVersion(0), m_pSearchTree(nullptr), m_iTreeNodesVersion(-1), m_iTreeElementsVersion(-1),
      m_pLeafCache(nullptr)
{
    SetClassName("BKDataFEMPart");
}

BKDataFEMPart::~BKDataFEMPart()
{
    BKRefCountClass::Release(m_pElements);
    BKRefCountClass::Release(m_pNodes);
    BKRefCountClass::Release(m_pIFS);
    DeleteSearchTree();
    DeleteLODParts();
    delete m_pLeafCache.load();
}

void BKDataFEMPart::SetElements(BKDataFEMElements* elements)
{
    ReplaceCounted(m_pElements, elements);
    ++m_iElementsVersion;
    // The cached leaves belong to the elements just replaced. Clear empties the cache but keeps
    // the object, so pointers from GetLeafCache stay valid.
    if (BKElementLeafCache* cache = m_pLeafCache.load())
        cache->Clear();
}

BKElementLeafCache* BKDataFEMPart::GetLeafCache() const
{
    // Pairs with the release half of the exchange below, so a thread that sees the pointer also
    // sees a fully built cache.
    BKElementLeafCache* cache = m_pLeafCache.load(std::memory_order_acquire);
    if (cache)
        return cache;
    auto* made = new (std::nothrow) BKElementLeafCache;
    if (!made)
        return nullptr;
    // Another thread may have made one meanwhile: its cache stays, this one goes.
    if (m_pLeafCache.compare_exchange_strong(cache, made, std::memory_order_acq_rel))
        return made;
    delete made;
    // The failed exchange wrote the winner's pointer into cache, which was null until then.
    return cache;
}

void BKDataFEMPart::SetNodes(BKNodes* nodes)
{
    ReplaceCounted(m_pNodes, nodes);
    ++m_iNodesVersion;
}

void BKDataFEMPart::SetIFS(BKPartIFS* ifs)
{
    ReplaceCounted(m_pIFS, ifs);
    ++m_iIFSVersion;
}

int BKDataFEMPart::GetNumElements() const
{
    return m_pElements ? m_pElements->GetNumElements() : 0;
}

int BKDataFEMPart::GetNumNodes() const
{
    return m_pNodes ? m_pNodes->GetNumNodes() : 0;
}

bool BKDataFEMPart::GetNode(int index, BKNode& node) const
{
    if (!m_pNodes)
        return BKReportDebugError("BKDataFEMPart::GetNode()", __FILE__, __LINE__,
                                  "No elements or nodes available");
    m_pNodes->GetNode(index, node);
    return true;
}

void BKDataFEMPart::SetID(int id)
{
    // The parent's index may still map the old id, so it is dropped; setting the same id again
    // costs nothing.
    if (id != m_iID && m_pParentGeometry)
        m_pParentGeometry->ForgetPartIDs();
    m_iID = id;
}

BKIntPair& BKDataFEMPart::GetIDPair(BKIntPair& out) const
{
    // Part 7 of geometry 3 gives (3, 7); without a parent it is (-1, 7).
    out = BK_UNDEFINED_INT_PAIR;
    out.second = m_iID;
    if (m_pParentGeometry)
        out.first = m_pParentGeometry->GetID();
    return out;
}

int BKDataFEMPart::GetIndex() const
{
    return m_pParentGeometry->FindPartIndexByID(m_iID);
}

bool BKDataFEMPart::CreateSearchTree(bool force)
{
    static const char* const kFunction = "BKDataFEMPart::CreateSearchTree()";
    if (!force && IsSearchTreeCurrent())
        return true;
    DeleteSearchTree();
    m_pSearchTree = new (std::nothrow) BKAABBFEMPartElementsTree;
    if (!m_pSearchTree)
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    m_pSearchTree->SetPart(this);
    m_pSearchTree->SetUseLeafGroups(true);
    // On failure the tree counters are still -1 from DeleteSearchTree, so the next call tries
    // again even though the tree object exists.
    if (!m_pSearchTree->BuildTree())
        return BKReportAllocError(kFunction, __FILE__, __LINE__);
    m_iTreeNodesVersion = m_iNodesVersion;
    m_iTreeElementsVersion = m_iElementsVersion;
    return true;
}

void BKDataFEMPart::DeleteSearchTree()
{
    delete m_pSearchTree;
    m_pSearchTree = nullptr;
    m_iTreeNodesVersion = -1;
    m_iTreeElementsVersion = -1;
}

void BKDataFEMPart::DeleteLODParts()
{
    const int n = m_apLODParts.GetCount();
    for (int i = 0; i < n; ++i)
    {
        delete m_apLODParts[i];
        // Nulled so that a second call, such as the one in the destructor, deletes nothing twice.
        m_apLODParts[i] = nullptr;
    }
}

BKDataFEMGeometry::BKDataFEMGeometry() : m_iID(-1)
{
    SetClassName("BKDataFEMGeometry");
}

BKDataFEMGeometry::~BKDataFEMGeometry()
{
    const int n = m_apParts.GetCount();
    for (int i = 0; i < n; ++i)
    {
        if (m_apParts[i] && m_apParts[i]->GetParentGeometry())
            m_apParts[i]->SetParentGeometry(nullptr);
    }
    for (int i = 0; i < n; ++i)
    {
        BKRefCountClass::Release(m_apParts[i]);
        m_apParts[i] = nullptr;
    }
}

int BKDataFEMGeometry::FindPartIndexByID(int id) const
{
    return m_partIndex.Find(id, m_apParts.GetCount(),
                            [this](int i, int& at)
                            {
                                const BKDataFEMPart* part = m_apParts[i];
                                // The 0 for an empty slot is a filler; the false returned with it
                                // marks the slot as having no id.
                                at = part ? part->GetID() : 0;
                                return part != nullptr;
                            });
}

BKDataFEMPart* BKDataFEMGeometry::GetPartByID(int id) const
{
    const int i = FindPartIndexByID(id);
    return i < 0 ? nullptr : m_apParts[i];
}

bool BKDataFEMGeometry::SetPart(int i, BKDataFEMPart* part)
{
    // This also refuses a part that already sits in slot i, since its own id is found. Null skips
    // the test and empties the slot.
    if (part && FindPartIndexByID(part->GetID()) >= 0)
        return false;
    BKDataFEMPart* old = m_apParts[i];
    if (old && old != part && old->GetParentGeometry() == this)
        old->SetParentGeometry(nullptr);
    // Filling an empty slot only adds one entry to the index, which keeps adding many parts cheap;
    // replacing or emptying a filled one drops the whole index.
    if (old)
        m_partIndex.Clear();
    else if (part)
        m_partIndex.Assign(i, part->GetID());
    ReplaceCounted(m_apParts[i], part);
    if (m_apParts[i])
        m_apParts[i]->SetParentGeometry(this);
    return true;
}

void BKDataFEMGeometry::RemovePartsFrom(int start)
{
    // With start 2 and five slots, slots 2 to 4 are released and two remain.
    m_partIndex.Clear();
    const int n = m_apParts.GetCount();
    for (int i = start; i < n; ++i)
    {
        // A part held elsewhere must not keep pointing at a geometry that may die first.
        if (m_apParts[i] && m_apParts[i]->GetParentGeometry() == this)
            m_apParts[i]->SetParentGeometry(nullptr);
        BKRefCountClass::Release(m_apParts[i]);
        m_apParts[i] = nullptr;
    }
    m_apParts.SetSize(start, -1);
}
