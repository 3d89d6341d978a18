// JRFxSetBlock and its item groups.
#include "BKOJRFxBlocksSet.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <new>

namespace
{

// Shared by the reading and writing checks, so each refusal carries the same text.
constexpr const char16_t* kOnlyElementSets = u"Only element sets are supported";
} // namespace

JRFxSetBlock::JRFxSetBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxSetBlock");
    SetType(JRFX_BT_SET);
}

// The group array holds plain pointers, so the groups have to be deleted explicitly.
JRFxSetBlock::~JRFxSetBlock()
{
    DeleteGroups();
}

void JRFxSetBlock::DeleteGroups()
{
    JRFxDeleteRecords(m_aGroups);
}

// Empties the item lists but keeps the groups with their block IDs and types, so these can still
// be asked for. The next ReadBlock replaces the groups altogether.
void JRFxSetBlock::FreeBlock()
{
    for (int i = 0; i < m_aGroups.GetCount(); ++i)
        m_aGroups[i]->GetItems().Free();
    SetDataRead(false);
}

JRFxSetBlock::ItemGroup* JRFxSetBlock::AddItemGroup()
{
    return JRFxAppendNewRecord(m_aGroups);
}

// A stored total of zero or more takes precedence over counting, so the number is available from
// the metadata alone, without the items being loaded.
int JRFxSetBlock::GetTotalNumItems() const
{
    if (m_iTotalNumItems >= 0)
        return m_iTotalNumItems;
    // With no stored total, no data read and no groups, the size is unknown and is reported as the
    // largest int, not as an empty set.
    if (!IsDataRead() && m_aGroups.GetCount() == 0)
        return INT_MAX;
    // Summed in 64 bits because the int counts may overflow together: two groups of 1,500,000,000
    // items make 3,000,000,000, which is returned as INT_MAX.
    int64_t total = 0;
    for (int i = 0; i < m_aGroups.GetCount(); ++i)
        total += m_aGroups[i]->GetItems().GetCount();
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// Shared by ReadMetaData and ReadBlock. The fields are assigned before the item type is checked,
// so a refused set still carries its ID, name and total.
bool JRFxSetBlock::DoReadMetaData(const TiXmlElement* root)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxSetBlock::DoReadMetaData()");
    m_iSetID = BKXmlElement::GetAttributeInt(root, "SetID", -1);
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString());
    m_bItemsSpecifiedAsIDs = BKXmlElement::GetAttributeBool(root, "ItemsSpecifiedAsIDs", false);
    m_iTotalNumItems = BKXmlElement::GetAttributeInt(root, "TotalNumItems", 0);
    // A blank "ItemType" is refused, not taken as the default.
    BKString itemType(u"Element");
    // Testing for the attribute itself tells an absent one, which keeps the default, from one that
    // is present but blank. Case and surrounding blanks do not matter: " ELEMENT " is accepted.
    if (root && root->Attribute("ItemType"))
        itemType = BKXmlElement::GetAttributeString(root, "ItemType", BKString());
    itemType.MakeLower();
    itemType.Trim();
    if (!(itemType == u"element"))
        return SetError(location, 1251, kOnlyElementSets);
    return true;
}

bool JRFxSetBlock::ReadMetaData()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxSetBlock::ReadMetaData()");
    if (IsMetaDataRead())
        return true;
    // Set first: a failed read is not repeated.
    SetMetaDataRead(true);
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, 1256, BKString());
    return DoReadMetaData(root);
}

bool JRFxSetBlock::ReadBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxSetBlock::ReadBlock()");
    if (IsDataRead())
        return true;
    // Groups can remain from a failed read or from before FreeBlock; without this they would be
    // listed twice. Group pointers obtained earlier end here.
    DeleteGroups();
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, 1256, BKString());
    // DoReadMetaData has already set the error, so it is passed on without another one.
    if (!DoReadMetaData(root))
        return false;
    JRFxDatabase* database = GetDatabase();
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "Items"); element;
         element = BKXmlElement::NextSiblingElement(element, "Items"))
    {
        // The smart pointer deletes the group on each early return below, until the array has
        // taken it.
        std::unique_ptr<ItemGroup> group(new (std::nothrow) ItemGroup);
        if (!group)
            return SetAllocError(location);
        group->SetBlockID(BKXmlElement::GetAttributeInt(element, "BlockID", -1));
        const int type = JRFxBlockTypeFromName(
            BKXmlElement::GetAttributeString(element, "BlockType", BKString()));
        if (type != JRFX_BT_ELEMENTS)
            return SetError(location, 1251, kOnlyElementSets);
        group->SetBlockType(type);
        BKString fileName;
        int numItems = -1;
        // No file information is not an error: the group just stays empty, which matches
        // WriteBlock adding none for an empty group. Only a failed read of an entry that is named
        // ends the method.
        if (database->GetFile(element, &fileName, &numItems, nullptr) &&
            !database->ReadDataInt(fileName, &group->GetItems(), numItems))
            return PropagateError(location, database, u"Error reading set data");
        // Storing at the current count appends. The release comes only after success, so the group
        // has one owner at any time.
        if (!m_aGroups.SetAtGrow(m_aGroups.GetCount(), group.get()))
            return SetAllocError(location);
        group.release();
    }
    SetDataRead(true);
    return true;
}

// Writes one data entry per non-empty group and the XML last, after all the entries it names.
bool JRFxSetBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxSetBlock::WriteBlock()");
    if (m_iSetType != JRFX_SET_TYPE_ELEMENT)
        return SetError(location, 1251, kOnlyElementSets);
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, 1004, u"Block without database");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "SetID", m_iSetID);
    BKXmlElement::SetAttributeString(root, "Name", m_sName);
    BKXmlElement::SetAttributeBool(root, "ItemsSpecifiedAsIDs", m_bItemsSpecifiedAsIDs);
    BKXmlElement::SetAttributeInt(root, "TotalNumItems", GetTotalNumItems());
    BKXmlElement::SetAttributeString(root, "ItemType", BKString(u"Element"));
    const BKString base = GetXmlFileName();
    for (int i = 0; i < m_aGroups.GetCount(); ++i)
    {
        const ItemGroup* group = m_aGroups[i];
        TiXmlElement* element = BKXmlElement::AddChildElement(root, "Items");
        if (!element)
            return SetAllocError(location);
        BKXmlElement::SetAttributeInt(element, "BlockID", group->GetBlockID());
        BKXmlElement::SetAttributeString(element, "BlockType",
                                         BKString(JRFxBlockTypeToName(group->GetBlockType())));
        const int count = group->GetItems().GetCount();
        // The "Items" element with its block ID is kept for an empty group, but it refers to no
        // data entry.
        if (count == 0)
            continue;
        // The suffix is the group's position, counted from 1 and padded to four digits. Skipped
        // groups keep their number: with 3, 0 and 5 items the entries end in -0001 and -0003.
        const BKString entry = BKString::Formatted(u"%s-%.4d", base.GetText(), i + 1);
        if (!database->WriteDataInt(entry, group->GetItems(), 1) ||
            !database->AddFile(element, entry, count, BKString()))
            return PropagateError(location, database, BKString());
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, 1106, BKString());
    return true;
}

JRFxBlock* JRFxMakeSetBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxSetBlock(database, id);
}
