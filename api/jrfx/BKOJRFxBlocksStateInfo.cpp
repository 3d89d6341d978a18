// JRFxStateInfoBlock and the reference-type names of its states.
#include "BKOJRFxBlocksStateInfo.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <memory>
#include <new>

namespace
{

constexpr const char* kExportInfo = "JRFxExportInfo";
constexpr const char* kVisibleSetIDs = "VisibleSetIDs";
constexpr const char* kPartFlags = "PartFlags";
} // namespace

int JRFxStateTypeFromName(const BKString& name)
{
    const BKString upper = name.GetUpper();
    if (upper == u"TIME")
        return JRFX_STATE_TYPE_TIME;
    if (upper == u"FREQUENCY")
        return JRFX_STATE_TYPE_FREQUENCY;
    if (upper == u"LOADCASE")
        return JRFX_STATE_TYPE_LOAD_CASE;
    return JRFX_STATE_TYPE_OTHER;
}

const char16_t* JRFxStateTypeToName(int type)
{
    switch (type)
    {
    case JRFX_STATE_TYPE_TIME:
        return u"Time";
    case JRFX_STATE_TYPE_FREQUENCY:
        return u"Frequency";
    case JRFX_STATE_TYPE_LOAD_CASE:
        return u"LoadCase";
    case JRFX_STATE_TYPE_OTHER:
        return u"Other";
    default:
        return u"Unknown";
    }
}

JRFxStateInfoBlock::JRFxStateInfoBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxStateInfoBlock");
    SetType(JRFX_BT_STATE_INFO);
}

JRFxStateInfoBlock::~JRFxStateInfoBlock()
{
    JRFxStateInfoBlock::FreeBlock();
}

void JRFxStateInfoBlock::DeleteStates()
{
    JRFxDeleteRecords(m_aStates);
}

void JRFxStateInfoBlock::FreeBlock()
{
    DeleteStates();
    SetDataRead(false);
}

JRFxStateInfo* JRFxStateInfoBlock::AddState()
{
    return JRFxAppendNewRecord(m_aStates);
}

bool JRFxStateInfoBlock::ReadBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxStateInfoBlock::ReadBlock()");
    if (IsDataRead())
        return true;
    DeleteStates();
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, 1256, BKString());
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "State"); element;
         element = BKXmlElement::NextSiblingElement(element, "State"))
    {
        JRFxStateInfo* state = AddState();
        if (!state)
            return SetAllocError(location);
        state->SetID(BKXmlElement::GetAttributeInt(element, "ID", -1));
        state->SetName(BKXmlElement::GetAttributeString(element, "Name", BKString()));
        state->SetRefValue(
            BKXmlElement::GetAttributeFloat(element, "RefValue", BK_UNDEFINED_FLOAT));
        state->SetRefType(JRFxStateTypeFromName(
            BKXmlElement::GetAttributeString(element, "RefType", BKString())));
        state->SetParentID(BKXmlElement::GetAttributeInt(element, "ParentID", -1));
        state->SetGroup(BKXmlElement::GetAttributeBool(element, "Group", false));
        const TiXmlElement* info = BKXmlElement::FirstChildElement(element, kExportInfo);
        if (!info)
            continue;
        state->SetPolygonModel(BKXmlElement::GetAttributeBool(info, "PolygonModel", true));
        state->SetVisiblePartsOnly(BKXmlElement::GetAttributeBool(info, "VisiblePartsOnly", false));
        state->SetFirstOrderNodesOnly(
            BKXmlElement::GetAttributeBool(info, "FirstOrderNodesOnly", false));
        // A list that cannot grow keeps what it read; the options are only passed through.
        if (const TiXmlElement* list = BKXmlElement::FirstChildElement(info, kVisibleSetIDs))
            (void)BKXmlElement::ReadIntList(list, state->GetVisibleSetIDs());
        if (const TiXmlElement* list = BKXmlElement::FirstChildElement(info, kPartFlags))
            (void)BKXmlElement::ReadIntList(list, state->GetPartFlags());
    }
    SetDataRead(true);
    return true;
}

bool JRFxStateInfoBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxStateInfoBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    for (int i = 0; i < m_aStates.GetCount(); ++i)
    {
        const JRFxStateInfo* state = m_aStates[i];
        TiXmlElement* element = BKXmlElement::AddChildElement(root, "State");
        if (!element)
            return SetAllocError(location);
        BKXmlElement::SetAttributeInt(element, "ID", state->GetID());
        BKXmlElement::SetAttributeString(element, "Name", state->GetName());
        BKXmlElement::SetAttributeFloat(element, "RefValue", state->GetRefValue());
        BKXmlElement::SetAttributeString(element, "RefType",
                                         BKString(JRFxStateTypeToName(state->GetRefType())));
        BKXmlElement::SetAttributeInt(element, "ParentID", state->GetParentID());
        BKXmlElement::SetAttributeBool(element, "Group", state->GetGroup());
        TiXmlElement* info = BKXmlElement::AddChildElement(element, kExportInfo);
        if (!info)
            return SetAllocError(location);
        BKXmlElement::SetAttributeBool(info, "PolygonModel", state->GetPolygonModel());
        BKXmlElement::SetAttributeBool(info, "VisiblePartsOnly", state->GetVisiblePartsOnly());
        BKXmlElement::SetAttributeBool(info, "FirstOrderNodesOnly",
                                       state->GetFirstOrderNodesOnly());
        TiXmlElement* setIDs = BKXmlElement::AddChildElement(info, kVisibleSetIDs);
        if (!setIDs || !BKXmlElement::WriteIntList(setIDs, state->GetVisibleSetIDs()))
            return SetAllocError(location);
        TiXmlElement* flags = BKXmlElement::AddChildElement(info, kPartFlags);
        if (!flags || !BKXmlElement::WriteIntList(flags, state->GetPartFlags()))
            return SetAllocError(location);
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, 1106, BKString());
    return true;
}

JRFxBlock* JRFxMakeStateInfoBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxStateInfoBlock(database, id);
}
