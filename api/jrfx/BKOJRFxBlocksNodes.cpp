// JRFxNodeBlock and JRFxIndexedFaceSetBlock: their block documents, data entries and the
// stored form of face-set connects (reference + 1, negated at each polygon's last node).
#include "BKOJRFxBlocksNodes.h"

#include "BKOIFSGeometry.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <new>

namespace
{
constexpr int kIllegalParameters = 1004;
constexpr int kWriteBlockError = 1106;
constexpr int kBadBlockContent = 1256;
// The display face set keeps polygon sizes in bytes.
constexpr int kMaxPolygonNodes = 255;

const BKString& IDsSuffix()
{
    static const BKString suffix(u"-IDs");
    return suffix;
}

// After a block's data entry: its ID entry, when it has IDs, and the "File" element naming
// both. False when the database fails (its error says why).
bool WriteIDsAndFile(JRFxDatabase* database, TiXmlElement* root, const BKString& base, int count,
                     const BKIntArray* ids)
{
    BKString idBase;
    if (ids)
    {
        idBase = base + IDsSuffix();
        if (!database->WriteDataInt(idBase, *ids, 1))
            return false;
    }
    return database->AddFile(root, base, count, idBase);
}
} // namespace

// ---- JRFxNodeBlock

JRFxNodeBlock::JRFxNodeBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxNodeBlock");
    SetType(JRFX_BT_NODES);
}

JRFxNodeBlock::~JRFxNodeBlock()
{
    JRFxNodeBlock::FreeBlock();
}

void JRFxNodeBlock::DeleteNodeIDs()
{
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    m_bIDLookupBuilt = false;
    delete m_pNodeIDs;
    m_pNodeIDs = nullptr;
}

void JRFxNodeBlock::FreeBlock()
{
    DeleteNodeIDs();
    m_aNodes.Free();
    SetDataRead(false);
}

bool JRFxNodeBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxNodeBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kBadBlockContent, BKString());
    JRFxDatabase* database = GetDatabase();
    const bool withID = BKXmlElement::GetAttributeBool(root, "WithID", false);

    BKString fileName;
    BKString idsName;
    int numItems = -1;
    DeleteNodeIDs();
    // A failed read keeps no nodes.
    const auto fail = [this]()
    {
        m_aNodes.SetCount(0);
        DeleteNodeIDs();
        return false;
    };
    if (database->GetFile(root, &fileName, &numItems, &idsName))
    {
        if (!database->ReadDataVector(fileName, &m_aNodes, numItems))
        {
            PropagateError(location, database, "Error reading node data");
            return fail();
        }
        if (withID && !BKXmlName(idsName).IsBlank())
        {
            m_pNodeIDs = new (std::nothrow) BKIntArray;
            if (!m_pNodeIDs)
            {
                SetAllocError(location);
                return fail();
            }
            if (!database->ReadDataInt(idsName, m_pNodeIDs, numItems))
            {
                PropagateError(location, database, "Error reading node IDs");
                return fail();
            }
        }
    }
    else
        m_aNodes.Free();

    // A failed build is tried again by the first search.
    if (m_pNodeIDs)
        BuildIDLookup();
    SetDataRead(true);
    return true;
}

bool JRFxNodeBlock::BuildIDLookup()
{
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    m_bIDLookupBuilt = false;
    if (!m_pNodeIDs)
        return false;
    const int* ids = m_pNodeIDs->GetData();
    const int count = m_pNodeIDs->GetCount();
    if (!std::is_sorted(ids, ids + count))
    {
        m_pIDLookup = new (std::nothrow) BKIntArray;
        if (!m_pIDLookup || !m_pIDLookup->SetSequence(count, 0))
        {
            delete m_pIDLookup;
            m_pIDLookup = nullptr;
            return false;
        }
        int* order = m_pIDLookup->GetData();
        std::sort(order, order + count,
                  [ids](int a, int b) { return ids[a] < ids[b] || (ids[a] == ids[b] && a < b); });
    }
    m_bIDLookupBuilt = true;
    return true;
}

int JRFxNodeBlock::GetIndexOfID(int id)
{
    if (!m_pNodeIDs)
        return id >= 0 && id < m_aNodes.GetCount() ? id : -1;
    if (!m_bIDLookupBuilt && !BuildIDLookup())
        return -1;
    const int* ids = m_pNodeIDs->GetData();
    const int count = m_pNodeIDs->GetCount();
    if (!m_pIDLookup)
    {
        const int* found = std::lower_bound(ids, ids + count, id);
        return found != ids + count && *found == id ? int(found - ids) : -1;
    }
    const int* order = m_pIDLookup->GetData();
    const int* found = std::lower_bound(
        order, order + count, id, [ids](int position, int value) { return ids[position] < value; });
    return found != order + count && ids[*found] == id ? *found : -1;
}

bool JRFxNodeBlock::SetNodeIDs(const BKIntArray* ids)
{
    DeleteNodeIDs();
    if (!ids)
        return true;
    m_pNodeIDs = new (std::nothrow) BKIntArray;
    if (!m_pNodeIDs ||
        (ids->GetCount() > 0 && !m_pNodeIDs->Set(ids->GetData(), ids->GetCount(), 0)))
    {
        DeleteNodeIDs();
        return SetAllocError(BK_JRFX_BLOCKS_LOCATION("JRFxNodeBlock::SetNodeIDs()"));
    }
    return true;
}

bool JRFxNodeBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxNodeBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, kIllegalParameters, u"Block without database");
    const int count = m_aNodes.GetCount();
    // The reader expects one ID per node.
    if (m_pNodeIDs && count > 0 && m_pNodeIDs->GetCount() != count)
        return SetError(location, kIllegalParameters,
                        u"Number of node IDs (%d) does not match number of nodes (%d)",
                        m_pNodeIDs->GetCount(), count);
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeBool(root, "WithID", HasNodeIDs());
    if (count > 0)
    {
        const BKString base = GetXmlFileName();
        if (!database->WriteDataVector(base, m_aNodes) ||
            !WriteIDsAndFile(database, root, base, count, m_pNodeIDs))
            return PropagateError(location, database, BKString());
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kWriteBlockError, BKString());
    return true;
}

// ---- JRFxIndexedFaceSetBlock

JRFxIndexedFaceSetBlock::JRFxIndexedFaceSetBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxIndexedFaceSetBlock");
    SetType(JRFX_BT_INDEXED_FACE_SET);
}

JRFxIndexedFaceSetBlock::~JRFxIndexedFaceSetBlock()
{
    JRFxIndexedFaceSetBlock::FreeBlock();
}

void JRFxIndexedFaceSetBlock::DeleteIDs()
{
    delete m_pIDs;
    m_pIDs = nullptr;
}

void JRFxIndexedFaceSetBlock::FreeBlock()
{
    m_aConnects.Free();
    m_aPolygonStarts.Free();
    DeleteIDs();
    SetDataRead(false);
}

int JRFxIndexedFaceSetBlock::ReadNodeBlockID()
{
    if (IsDataRead())
        return m_iNodeBlockID;
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    return root ? BKXmlElement::GetAttributeInt(root, "NodeBlock", -1) : -1;
}

bool JRFxIndexedFaceSetBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return false;
    JRFxDatabase* database = GetDatabase();
    m_iNodeBlockID = BKXmlElement::GetAttributeInt(root, "NodeBlock", -1);
    m_bMapToNodeIDs = BKXmlElement::GetAttributeBool(root, "MapToNodeIDs", false);
    const bool withID = BKXmlElement::GetAttributeBool(root, "WithID", false);
    const int numPolygons = BKXmlElement::GetAttributeInt(root, "NumPolygons", 0);

    BKString fileName;
    BKString idsName;
    int numItems = -1;
    DeleteIDs();
    if (!database->GetFile(root, &fileName, &numItems, &idsName))
        return SetError(location, kBadBlockContent,
                        u"Cannot get element info from Xml (IFS block ID %d)", GetID());
    // A failed read keeps no connects, so that no half-decoded values are ever seen.
    const auto fail = [this]()
    {
        m_aConnects.SetCount(0);
        m_aPolygonStarts.SetCount(0);
        return false;
    };
    if (!database->ReadDataInt(fileName, &m_aConnects, numItems))
    {
        PropagateError(location, database, u"Error reading IFS connects (IFS block ID %d)",
                       GetID());
        return fail();
    }
    if (!DecodeConnects(numPolygons))
        return fail();
    if (withID && !BKXmlName(idsName).IsBlank())
    {
        m_pIDs = new (std::nothrow) BKIntArray;
        if (!m_pIDs)
        {
            SetAllocError(location);
            return fail();
        }
        if (!database->ReadDataInt(idsName, m_pIDs, numItems))
        {
            PropagateError(location, database, "Error reading IFS IDs");
            DeleteIDs();
            return fail();
        }
    }
    SetDataRead(true);
    return true;
}

bool JRFxIndexedFaceSetBlock::DecodeConnects(int numPolygons)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::DecodeConnects()");
    m_aPolygonStarts.SetCount(0);
    const int count = m_aConnects.GetCount();
    if (count == 0 && numPolygons == 0)
        return true;
    // Every polygon takes at least one value: more polygons than values cannot be right and
    // must not size the start list.
    if (numPolygons <= 0 || numPolygons > count)
        return SetError(location, kBadBlockContent,
                        u"IFS block ID %d: %d connects values cannot hold %d polygons", GetID(),
                        count, numPolygons);
    if (numPolygons > m_aPolygonStarts.GetCapacity() && !m_aPolygonStarts.Alloc(numPolygons))
        return SetAllocError(location);
    int* connects = m_aConnects.GetData();
    int* starts = m_aPolygonStarts.GetData();
    int polygons = 0;
    int start = 0;
    const char16_t* fault = nullptr;
    int at = 0;
    for (; at < count; ++at)
    {
        if (at - start >= kMaxPolygonNodes)
        {
            fault = u"polygon of more than 255 nodes";
            break;
        }
        const int v = connects[at];
        if (v > 0)
            connects[at] = v - 1;
        else if (v < 0)
        {
            if (polygons == numPolygons)
            {
                fault = u"more polygon ends than polygons";
                break;
            }
            starts[polygons++] = start;
            start = at + 1;
            // -(v + 1) cannot overflow, unlike -v - 1 for the smallest int.
            connects[at] = -(v + 1);
        }
        else
        {
            fault = u"value 0";
            break;
        }
    }
    if (!fault && start != count)
        fault = u"values after the last polygon end";
    else if (!fault && polygons != numPolygons)
        fault = u"fewer polygon ends than polygons";
    if (!fault)
    {
        m_aPolygonStarts.SetCount(polygons);
        return true;
    }
    return SetError(location, kBadBlockContent,
                    u"Invalid IFS connects (IFS block ID %d, %d polygons, %d values): %s at "
                    u"position %d",
                    GetID(), numPolygons, count, fault, at);
}

bool JRFxIndexedFaceSetBlock::AddPolygon(const int* nodes, int count)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::AddPolygon()");
    if (!nodes || count < 1 || count > kMaxPolygonNodes)
        return SetError(location, kIllegalParameters, u"Polygon of %d nodes", count);
    const int start = m_aConnects.GetCount();
    if (!m_aPolygonStarts.Add(start))
        return SetAllocError(location);
    for (int k = 0; k < count; ++k)
        if (!m_aConnects.Add(nodes[k]))
        {
            m_aConnects.SetCount(start);
            m_aPolygonStarts.SetCount(m_aPolygonStarts.GetCount() - 1);
            return SetAllocError(location);
        }
    return true;
}

bool JRFxIndexedFaceSetBlock::SetIDs(const BKIntArray* ids)
{
    DeleteIDs();
    if (!ids)
        return true;
    m_pIDs = new (std::nothrow) BKIntArray;
    if (!m_pIDs || (ids->GetCount() > 0 && !m_pIDs->Set(ids->GetData(), ids->GetCount(), 0)))
    {
        DeleteIDs();
        return SetAllocError(BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::SetIDs()"));
    }
    return true;
}

bool JRFxIndexedFaceSetBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, kIllegalParameters, u"Block without database");
    const int count = m_aConnects.GetCount();
    const int numPolygons = m_aPolygonStarts.GetCount();

    // Refuse what the reader would refuse: polygons of 1 to 255 nodes covering connects from
    // its first value, references that have a stored form, one ID per value.
    if (count > 0 || numPolygons > 0)
    {
        if (numPolygons == 0 || m_aPolygonStarts[0] != 0)
            return SetError(location, kIllegalParameters,
                            u"IFS block ID %d: connects not covered by polygons", GetID());
        for (int i = 0; i < numPolygons; ++i)
        {
            const int end = i + 1 < numPolygons ? m_aPolygonStarts[i + 1] : count;
            const int size = end - m_aPolygonStarts[i];
            if (size < 1 || size > kMaxPolygonNodes)
                return SetError(location, kIllegalParameters,
                                u"IFS block ID %d: polygon %d of %d nodes", GetID(), i, size);
        }
        for (int j = 0; j < count; ++j)
            if (m_aConnects[j] < 0 || m_aConnects[j] == INT_MAX)
                return SetError(location, kIllegalParameters,
                                u"IFS block ID %d: node reference %d cannot be stored", GetID(),
                                m_aConnects[j]);
    }
    if (m_pIDs && count > 0 && m_pIDs->GetCount() != count)
        return SetError(location, kIllegalParameters,
                        u"Number of IFS IDs (%d) does not match number of connects (%d)",
                        m_pIDs->GetCount(), count);

    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "NodeBlock", m_iNodeBlockID);
    BKXmlElement::SetAttributeBool(root, "MapToNodeIDs", m_bMapToNodeIDs);
    BKXmlElement::SetAttributeBool(root, "WithID", m_pIDs != nullptr);
    BKXmlElement::SetAttributeInt(root, "NumPolygons", numPolygons);
    if (count > 0)
    {
        BKIntArray stored;
        if (!stored.Alloc(count, -1, true))
            return SetAllocError(location);
        const int* connects = m_aConnects.GetData();
        int* out = stored.GetData();
        for (int j = 0; j < count; ++j)
            out[j] = connects[j] + 1;
        for (int i = 1; i < numPolygons; ++i)
            out[m_aPolygonStarts[i] - 1] = -out[m_aPolygonStarts[i] - 1];
        out[count - 1] = -out[count - 1];

        const BKString base = GetXmlFileName();
        if (!database->WriteDataInt(base, stored, 1) ||
            !WriteIDsAndFile(database, root, base, count, m_pIDs))
            return PropagateError(location, database, BKString());
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kWriteBlockError, BKString());
    return true;
}

BKPartIFS* JRFxIndexedFaceSetBlock::GetIFS()
{
    if (!ReadBlock())
        return nullptr;
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxIndexedFaceSetBlock::GetIFS()");
    BKPartIFS* ifs = new (std::nothrow) BKPartIFS;
    if (!ifs || !ifs->GetIFS())
    {
        delete ifs;
        SetAllocError(location);
        return nullptr;
    }
    BKIntArray* starts = new (std::nothrow) BKIntArray;
    const int numPolygons = m_aPolygonStarts.GetCount();
    if (!starts || (numPolygons > 0 && !starts->Set(m_aPolygonStarts.GetData(), numPolygons, 0)))
    {
        delete starts;
        delete ifs;
        SetAllocError(location);
        return nullptr;
    }
    ifs->CopyConnectivity(m_aConnects);
    ifs->SetPolygonStartArray(starts);
    if (ifs->GetConnectivity().GetCount() != m_aConnects.GetCount() || !ifs->ComputePolygonSizes())
    {
        delete ifs;
        SetAllocError(location);
        return nullptr;
    }
    return ifs;
}

JRFxBlock* JRFxMakeNodeBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxNodeBlock(database, id);
}

JRFxBlock* JRFxMakeIndexedFaceSetBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxIndexedFaceSetBlock(database, id);
}
