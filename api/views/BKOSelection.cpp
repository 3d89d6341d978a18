#include "BKOSelection.h"

#include "BKOArray.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOTrace.h"

#include <new>

namespace
{
// A query field matches when it is undefined or equal.
bool Matches(int stored, int query)
{
    return query < 0 || stored == query;
}

bool MatchesByte(uint8_t stored, uint8_t query)
{
    return query == 255 || stored == query;
}

BKString FormatID(int id, int index, int partIndex)
{
    if (id >= 0)
        return BKString::Formatted("%d", id);
    return BKString::Formatted("%d:#%d", partIndex + 1, index + 1);
}
} // namespace

BKSelectItem::BKSelectItem()
    : m_ucPartType(0), m_iPartItemVersion(-1), m_iGeometryID(-1), m_iFEMModelID(-1), m_iPolygon(-1),
      m_iPolygonEdge(-1), m_ucElementNode(255), m_ucElementFace(255), m_ucElementFaceNode(255),
      m_v3DCoordinate(BK_UNDEFINED_VECTOR)
{
    SetClassName("BKSelectItem");
}

BKSelectItem::BKSelectItem(const BKSelectItem& other) : BKSelectItem()
{
    *this = other;
}

BKSelectItem& BKSelectItem::operator=(const BKSelectItem& other)
{
    m_ucPartType = other.m_ucPartType;
    m_partTypeItem = other.m_partTypeItem;
    m_iPartItemVersion = other.m_iPartItemVersion;
    m_iGeometryID = other.m_iGeometryID;
    m_iFEMModelID = other.m_iFEMModelID;
    m_part = other.m_part;
    m_frame = other.m_frame;
    m_element = other.m_element;
    m_node = other.m_node;
    m_iPolygon = other.m_iPolygon;
    m_iPolygonEdge = other.m_iPolygonEdge;
    m_ucElementNode = other.m_ucElementNode;
    m_ucElementFace = other.m_ucElementFace;
    m_ucElementFaceNode = other.m_ucElementFaceNode;
    m_v3DCoordinate = other.m_v3DCoordinate;
    return *this;
}

int BKSelectItem::GetItemIndex(int type) const
{
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        return m_node.first;
    case BK_PICK_ITEM_POLYGON:
        return m_iPolygon;
    case BK_PICK_ITEM_POLYGON_EDGE:
        return m_iPolygonEdge;
    case BK_PICK_ITEM_ELEMENT:
    case BK_PICK_ITEM_ELEMENT_NODE:
    case BK_PICK_ITEM_ELEMENT_FACE:
    case BK_PICK_ITEM_ELEMENT_FACE_NODE:
        return m_element.first;
    case BK_PICK_ITEM_PART:
        return m_part.first;
    default:
        return -1;
    }
}

int BKSelectItem::GetSubItemIndex(int type) const
{
    switch (type)
    {
    case BK_PICK_ITEM_ELEMENT_NODE:
        return m_ucElementNode;
    case BK_PICK_ITEM_ELEMENT_FACE:
        return m_ucElementFace;
    case BK_PICK_ITEM_ELEMENT_FACE_NODE:
        return m_ucElementFaceNode;
    default:
        return -1;
    }
}

bool BKSelectItem::HasItem(int type) const
{
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        return m_node.first >= 0;
    case BK_PICK_ITEM_POLYGON:
        return m_iPolygon >= 0;
    case BK_PICK_ITEM_POLYGON_EDGE:
        return m_iPolygonEdge >= 0;
    case BK_PICK_ITEM_ELEMENT:
        return m_element.first >= 0;
    case BK_PICK_ITEM_ELEMENT_NODE:
        return m_element.first >= 0 && m_ucElementNode != 255;
    case BK_PICK_ITEM_ELEMENT_FACE:
        return m_element.first >= 0 && m_ucElementFace != 255;
    case BK_PICK_ITEM_ELEMENT_FACE_NODE:
        return m_element.first >= 0 && m_ucElementFaceNode != 255;
    case BK_PICK_ITEM_PART:
        return m_part.first >= 0;
    case BK_PICK_ITEM_3D_COORDINATE:
        return !BKIsUndefinedFloat(m_v3DCoordinate.x) && !BKIsUndefinedFloat(m_v3DCoordinate.y) &&
               !BKIsUndefinedFloat(m_v3DCoordinate.z);
    default:
        return false;
    }
}

bool BKSelectItem::IsSameItem(const BKSelectItem& query, int type) const
{
    if (!HasItem(type) || !query.HasItem(type) || m_ucPartType != query.m_ucPartType)
        return false;
    if (!Matches(m_partTypeItem.second, query.m_partTypeItem.second) ||
        !Matches(m_partTypeItem.first, query.m_partTypeItem.first) ||
        !Matches(m_iPartItemVersion, query.m_iPartItemVersion) ||
        !Matches(m_iGeometryID, query.m_iGeometryID) ||
        !Matches(m_part.second, query.m_part.second) || !Matches(m_part.first, query.m_part.first))
        return false;
    const bool sameElement = Matches(m_element.first, query.m_element.first) &&
                             Matches(m_element.second, query.m_element.second);
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        return Matches(m_node.first, query.m_node.first) &&
               Matches(m_node.second, query.m_node.second);
    case BK_PICK_ITEM_POLYGON:
        return Matches(m_iPolygon, query.m_iPolygon);
    case BK_PICK_ITEM_POLYGON_EDGE:
        return Matches(m_iPolygonEdge, query.m_iPolygonEdge);
    case BK_PICK_ITEM_ELEMENT:
        return sameElement;
    case BK_PICK_ITEM_ELEMENT_NODE:
        return sameElement && MatchesByte(m_ucElementNode, query.m_ucElementNode);
    case BK_PICK_ITEM_ELEMENT_FACE:
        return sameElement && MatchesByte(m_ucElementFace, query.m_ucElementFace);
    case BK_PICK_ITEM_ELEMENT_FACE_NODE:
        return sameElement && MatchesByte(m_ucElementFaceNode, query.m_ucElementFaceNode);
    case BK_PICK_ITEM_PART:
        return true;
    case BK_PICK_ITEM_3D_COORDINATE:
        return m_v3DCoordinate.IsEqual(query.m_v3DCoordinate);
    default:
        return false;
    }
}

BKString BKSelectItem::FormatItemText(int type) const
{
    const BKString element = BKFormatElementID(m_element.second, m_element.first, m_part.first);
    const BKString partPrefix = BKString::Formatted("#%d:", m_part.first + 1);
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        return BKFormatNodeID(m_node.second, m_node.first, m_part.first);
    case BK_PICK_ITEM_POLYGON:
        return BKString::Formatted("%s%d", partPrefix.GetText(), m_iPolygon + 1);
    case BK_PICK_ITEM_POLYGON_EDGE:
        return BKString::Formatted("%s%d", partPrefix.GetText(), m_iPolygonEdge + 1);
    case BK_PICK_ITEM_ELEMENT:
        return element;
    case BK_PICK_ITEM_ELEMENT_NODE:
        return BKString::Formatted("%s.%d", element.GetText(), m_ucElementNode + 1);
    case BK_PICK_ITEM_ELEMENT_FACE:
        return BKString::Formatted("%s.%d", element.GetText(), m_ucElementFace + 1);
    case BK_PICK_ITEM_ELEMENT_FACE_NODE:
        return BKString::Formatted("%s.%d", element.GetText(), m_ucElementFaceNode + 1);
    case BK_PICK_ITEM_PART:
        return BKString::Formatted("%d", m_part.second >= 0 ? m_part.second : m_part.first + 1);
    default:
        return BKString();
    }
}

void BKSelectItem::Dump()
{
    BKTracePrint(">>>>BKSelectItem");
    BKTracePrint("  Part type:\t\t\t%d", m_ucPartType);
    BKTracePrint("  partTypeItem:      %d,%d", m_partTypeItem.first, m_partTypeItem.second);
    BKTracePrint("  part item version: %d", m_iPartItemVersion);
    BKTracePrint("  frame (idx,ID):    %d,%d", m_frame.first, m_frame.second);
    BKTracePrint("  part (idx,ID):     %d,%d", m_part.first, m_part.second);
    BKTracePrint("  geometry ID:       %d", m_iGeometryID);
    BKTracePrint("  FEMModel ID:       %d", m_iFEMModelID);
    BKTracePrint("  element (idx,ID):  %d,%d", m_element.first, m_element.second);
    BKTracePrint("  element node:\t    %d", m_ucElementNode);
    BKTracePrint("  element face:\t    %d", m_ucElementFace);
    BKTracePrint("  element face node:\t%d", m_ucElementFaceNode);
}

BKPickItem::BKPickItem() : m_fDistance(1e30f)
{
    SetClassName("PickItem");
}

BKPickItem::BKPickItem(const BKPickItem& other) : BKPickItem()
{
    *this = other;
}

BKPickItem& BKPickItem::operator=(const BKPickItem& other)
{
    BKSelectItem::operator=(other);
    m_fDistance = other.m_fDistance;
    return *this;
}

BKPickResult::BKPickResult() : m_bKeepAll(true)
{
    SetClassName("BKPickResult");
}

BKPickItem* BKPickResult::GetItem(int i) const
{
    return i >= 0 && i < m_apItems.GetCount() ? m_apItems.Get(i) : nullptr;
}

bool BKPickResult::Add(const BKPickItem& item)
{
    if (!m_bKeepAll && m_apItems.GetCount() > 0 && m_apItems.Get(0))
    {
        *m_apItems.Get(0) = item;
        return true;
    }
    BKPickItem* copy = new (std::nothrow) BKPickItem(item);
    if (!copy || !m_apItems.Add(copy))
    {
        delete copy;
        return BKReportAllocError("BKPickResult::Add()", __FILE__, __LINE__);
    }
    return true;
}

bool BKPickResult::AddNearest(const BKPickItem& item)
{
    const BKPickItem* first = GetFirstItem();
    if (first && item.m_fDistance != first->m_fDistance)
    {
        if (!(item.m_fDistance < first->m_fDistance))
            return true;
        Clear();
    }
    return Add(item);
}

bool BKPickResult::AddAll(const BKPickResult& other)
{
    const int n = m_bKeepAll ? other.GetNumItems() : (other.GetNumItems() > 0 ? 1 : 0);
    for (int i = 0; i < n; ++i)
    {
        const BKPickItem* item = other.GetItem(i);
        if (item && !Add(*item))
            return false;
    }
    return true;
}

bool BKPickResult::MergeNearest(const BKPickResult& other)
{
    const BKPickItem* theirs = other.GetFirstItem();
    if (!theirs)
        return true;
    const BKPickItem* ours = GetFirstItem();
    if (ours && theirs->m_fDistance != ours->m_fDistance)
    {
        if (!(theirs->m_fDistance < ours->m_fDistance))
            return true;
        Clear();
    }
    return AddAll(other);
}

void BKPickResult::Clear()
{
    m_apItems.DeleteItemsFrom(0, -1);
}

namespace
{
template <class F> void ForEachItem(const BKPickItemArray& items, F f)
{
    for (int i = 0; i < items.GetCount(); ++i)
    {
        if (BKPickItem* item = items.Get(i))
            f(*item);
    }
}
} // namespace

void BKPickResult::SetPart(const BKIntPair& part)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_part = part; });
}

void BKPickResult::SetFrameIndex(int index)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_frame.first = index; });
}

void BKPickResult::SetFrameID(int id)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_frame.second = id; });
}

void BKPickResult::SetGeometryID(int id)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_iGeometryID = id; });
}

void BKPickResult::SetFEMModelID(int id)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_iFEMModelID = id; });
}

void BKPickResult::SetPartTypeItem(const BKIntPair& partTypeItem)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_partTypeItem = partTypeItem; });
}

void BKPickResult::SetPartItemVersion(int version)
{
    ForEachItem(m_apItems, [&](BKPickItem& item) { item.m_iPartItemVersion = version; });
}

BKSelectionManager::BKSelectionManager()
    : m_iItemType(BK_PICK_ITEM_ELEMENT), m_pFrameSet(nullptr), m_bAppend(false), m_bToggle(false),
      m_bHighlight(true), m_bShowHighlights(true), m_highlightColor(255, 255, 255),
      m_iHighlightLineWidth(2), m_iLabelMode(0), m_iLabelVariant(0)
{
    SetClassName("BKSelectionManager");
}

BKSelectionManager::~BKSelectionManager()
{
    Clear();
}

void BKSelectionManager::SetFrameSet(BKSelectionFrameSet* frameSet)
{
    m_pFrameSet = frameSet;
    UpdateStamp();
}

void BKSelectionManager::SetLabelMode(int mode)
{
    m_iLabelMode = mode;
    UpdateStamp();
}

void BKSelectionManager::SetLabelPrefix(const BKString& prefix)
{
    m_sLabelPrefix = prefix;
    UpdateStamp();
}

void BKSelectionManager::UpdateStamp()
{
    if (m_pFrameSet)
        m_pFrameSet->UpdateStamp();
}

bool BKSelectionManager::SetItemType(int type)
{
    if (type != m_iItemType)
    {
        m_iItemType = type;
        Clear();
    }
    return true;
}

BKSelectItem* BKSelectionManager::GetItem(int i) const
{
    return i >= 0 && i < m_apItems.GetCount() ? m_apItems.Get(i) : nullptr;
}

bool BKSelectionManager::Add(const BKSelectItem& item)
{
    if (!item.HasItem(m_iItemType))
        return false;
    const int n = FindItem(item, m_iItemType, 0);
    if (n >= 0)
    {
        if (m_bToggle)
        {
            Remove(n);
            return true;
        }
        *m_apItems.Get(n) = item;
        if (m_bHighlight)
            HighlightItem(n, true);
        UpdateStamp();
        return true;
    }
    BKSelectItem* copy = new (std::nothrow) BKSelectItem(item);
    if (!copy)
        return BKReportAllocError("BKSelectionManager::Add()", __FILE__, __LINE__);
    if (!m_bAppend)
        Clear();
    if (!m_apItems.Add(copy))
    {
        delete copy;
        return BKReportAllocError("BKSelectionManager::Add()", __FILE__, __LINE__);
    }
    if (m_bHighlight)
        HighlightItem(m_apItems.GetCount() - 1, true);
    UpdateStamp();
    return true;
}

bool BKSelectionManager::AddPickResult(const BKPickResult& result)
{
    if (result.GetNumItems() == 0)
    {
        if (!m_bAppend)
            Clear();
        return true;
    }
    for (int i = 0; i < result.GetNumItems(); ++i)
    {
        const BKPickItem* item = result.GetItem(i);
        if (item && !Add(*item))
            return false;
    }
    UpdateStamp();
    return true;
}

void BKSelectionManager::Remove(int index)
{
    if (index < 0 || index >= m_apItems.GetCount())
        return;
    if (m_bHighlight)
        HighlightItem(index, false);
    m_apItems.RemoveRange(index, 1, true);
    UpdateStamp();
}

void BKSelectionManager::Clear()
{
    if (m_bHighlight)
        ClearHighlights();
    m_apItems.DeleteItemsFrom(0, -1);
    UpdateStamp();
}

int BKSelectionManager::FindItem(const BKSelectItem& query, int type, int start) const
{
    if (!query.HasItem(type))
        return -1;
    for (int i = start < 0 ? 0 : start; i < m_apItems.GetCount(); ++i)
    {
        const BKSelectItem* item = m_apItems.Get(i);
        if (item && item->IsSameItem(query, type))
            return i;
    }
    return -1;
}

bool BKSelectionManager::HighlightItem(int index, bool on)
{
    const BKSelectItem* item = GetItem(index);
    if (!m_pFrameSet || !item)
        return false;
    // Derived parts (iso surfaces, cut planes, cut surfaces) carry no highlights.
    if (item->m_ucPartType != 0)
        return true;
    const int type = m_iItemType;
    const int c = item->GetItemIndex(type);
    if (c == -1 && type != BK_PICK_ITEM_3D_COORDINATE)
        return false;
    const int s = item->GetSubItemIndex(type);
    BKSelectionPartArray parts;
    m_pFrameSet->GetParts(item->m_part.first, item->m_iGeometryID, item->m_part.second, parts);
    const BKIntArray items(c);
    const BKIntArray subItems(s);
    const BKVectorArray points(item->m_v3DCoordinate);
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        BKSelectionPart* part = parts[i];
        if (!part)
            continue;
        if (type == BK_PICK_ITEM_PART)
            part->SetHighlighted(on);
        else if (type == BK_PICK_ITEM_3D_COORDINATE)
        {
            if (on)
                part->AddHighlight3DCoordinates(points);
            else
                part->RemoveHighlight3DCoordinates(points);
        }
        else if (on)
            part->AddHighlightItems(type, items, subItems);
        else
            part->RemoveHighlightItems(type, items, subItems);
    }
    UpdateStamp();
    return true;
}

bool BKSelectionManager::HighlightAll()
{
    if (!m_pFrameSet)
        return false;
    for (int i = 0; i < m_apItems.GetCount(); ++i)
        HighlightItem(i, true);
    return true;
}

bool BKSelectionManager::ClearHighlights()
{
    if (!m_pFrameSet)
        return false;
    BKSelectionPartArray parts;
    m_pFrameSet->GetParts(-1, -1, -1, parts);
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        if (BKSelectionPart* part = parts[i])
        {
            part->ClearHighlights();
            part->SetHighlighted(false);
        }
    }
    UpdateStamp();
    return true;
}

bool BKSelectionManager::SelectElement(BKSelectionFrame* frame, int element[2], const int part[2],
                                       int femModelID)
{
    return SelectByNumber(BK_PICK_ITEM_ELEMENT, frame, element, part, femModelID);
}

bool BKSelectionManager::SelectNode(BKSelectionFrame* frame, int node[2], const int part[2],
                                    int femModelID)
{
    return SelectByNumber(BK_PICK_ITEM_NODE, frame, node, part, femModelID);
}

bool BKSelectionManager::SelectByNumber(int type, BKSelectionFrame* frame, int item[2],
                                        const int part[2], int femModelID)
{
    if (m_iItemType != type || !frame)
        return false;
    const bool elements = type == BK_PICK_ITEM_ELEMENT;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const BKSelectionPart* candidate = frame->GetPart(i);
        if (!candidate)
            continue;
        BKPartKey key;
        candidate->GetIDs(key);
        if ((part[0] >= 0 && i != part[0]) || (part[1] >= 0 && key.pair.second != part[1]) ||
            (femModelID >= 0 && key.femModelID != femModelID))
            continue;
        int c = item[0];
        if (c < 0)
            c = elements ? candidate->FindElementIndex(item[1]) : candidate->FindNodeIndex(item[1]);
        const int count = elements ? candidate->GetNumDataElements() : candidate->GetNumNodes();
        if (c < 0 || c >= count)
            continue;
        if (item[1] < 0)
            item[1] = elements ? candidate->GetElementID(c, false) : candidate->GetNodeID(c, false);
        BKSelectItem selected;
        selected.m_frame.Set(
            m_pFrameSet ? m_pFrameSet->FindFrameIndexByStateID(frame->GetStateID()) : -1, -1);
        selected.m_iGeometryID = candidate->GetDataGeometryID();
        selected.m_part.Set(candidate->GetIndex(), candidate->GetPartID());
        if (elements)
            selected.m_element.Set(c, item[1]);
        else
            selected.m_node.Set(c, item[1]);
        Add(selected);
        return true;
    }
    UpdateStamp();
    return false;
}

void BKSelectionManager::Dump()
{
    BKTracePrint(">>>>BKSelectionManager-------------------------------------------");
    BKTracePrint("item type: %d", m_iItemType);
    BKTracePrint("#items:    %d", m_apItems.GetCount());
    for (int i = 0; i < m_apItems.GetCount(); ++i)
    {
        if (BKSelectItem* item = m_apItems.Get(i))
            item->Dump();
    }
}

BKString BKGetPickItemTypeName(int type)
{
    static const char16_t* const kNames[] = {
        u"None",         u"Node",          u"Polygon",           u"Polygon Edge", u"Element",
        u"Element Node", u"Element Face",  u"Element Face Node", u"Element Edge", u"Part",
        u"Intersection", u"3D coordinate", u"A 2D coordinate"};
    if (type < 0 || type >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return BKString(u"Unknown");
    return BKString(kNames[type]);
}

BKString BKFormatNodeID(int id, int index, int partIndex)
{
    return FormatID(id, index, partIndex);
}

BKString BKFormatElementID(int id, int index, int partIndex)
{
    return FormatID(id, index, partIndex);
}

BKKavrioAPIInstance* BKGetAPIInstance()
{
    return BKKavrioAPIInstance::GetCurrentInstance();
}
