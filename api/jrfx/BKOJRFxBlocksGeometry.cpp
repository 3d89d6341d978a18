// JRFxGeometryBlock and its state and part records.
#include "BKOJRFxBlocksGeometry.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <new>

namespace
{

constexpr const char* kAPIGeometryIDs = "KavrioAPIGeometryIDs";
} // namespace

JRFxGeometryState::~JRFxGeometryState()
{
    JRFxDeleteRecords(m_aParts);
}

JRFxGeometryPart* JRFxGeometryState::AddPart()
{
    return JRFxAppendNewRecord(m_aParts);
}

JRFxGeometryBlock::JRFxGeometryBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxGeometryBlock");
    SetType(JRFX_BT_GEOMETRY);
}

JRFxGeometryBlock::~JRFxGeometryBlock()
{
    JRFxGeometryBlock::FreeBlock();
}

void JRFxGeometryBlock::DeleteStates()
{
    JRFxDeleteRecords(m_aStates);
    m_stateIndex.Clear();
}

void JRFxGeometryBlock::FreeBlock()
{
    DeleteStates();
    SetDataRead(false);
}

JRFxGeometryState* JRFxGeometryBlock::AddGeometryState()
{
    return JRFxAppendNewRecord(m_aStates);
}

bool JRFxGeometryBlock::ReadBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxGeometryBlock::ReadBlock()");
    if (IsDataRead())
        return true;
    DeleteStates();
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, 1256, BKString());
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString());
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "State"); element;
         element = BKXmlElement::NextSiblingElement(element, "State"))
    {
        // Listed only once complete, so a refused state does not stay behind.
        std::unique_ptr<JRFxGeometryState> state(new (std::nothrow) JRFxGeometryState);
        if (!state)
            return SetAllocError(location);
        state->SetStateID(BKXmlElement::GetAttributeInt(element, "ID", -1));
        state->SetGeometryID(BKXmlElement::GetAttributeInt(element, "GeometryID", 1));
        const TiXmlElement* ids = BKXmlElement::FirstChildElement(element, kAPIGeometryIDs);
        if (ids && !BKXmlElement::ReadIntList(ids, state->GetAPIGeometryIDs()))
            return SetAllocError(location);
        for (const TiXmlElement* child = BKXmlElement::FirstChildElement(element); child;
             child = BKXmlElement::NextSiblingElement(child))
        {
            const char* name = child->Value();
            if (name && std::strcmp(name, kAPIGeometryIDs) == 0)
                continue;
            const int type = JRFxBlockTypeFromName(BKString(name));
            if (type != JRFX_BT_ELEMENTS && type != JRFX_BT_INDEXED_FACE_SET)
                return SetError(
                    location, 1251,
                    u"Only Elements and Indexed face sets are allowed in geometry spec");
            JRFxGeometryPart* part = state->AddPart();
            if (!part)
                return SetAllocError(location);
            part->SetBlockType(type);
            part->SetBlockID(BKXmlElement::GetAttributeInt(child, "BlockID", -1));
            part->SetPartID(BKXmlElement::GetAttributeInt(child, "PartID", -1));
            part->SetPartName(BKXmlElement::GetAttributeString(child, "PartName", BKString()));
            part->SetAPIGeometryID(BKXmlElement::GetAttributeInt(child, "APIGeometryID", -1));
        }
        if (!m_aStates.SetAtGrow(m_aStates.GetCount(), state.get()))
            return SetAllocError(location);
        state.release();
    }
    SetDataRead(true);
    return true;
}

bool JRFxGeometryBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxGeometryBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeString(root, "Name", m_sName);
    for (int i = 0; i < m_aStates.GetCount(); ++i)
    {
        const JRFxGeometryState* state = m_aStates[i];
        TiXmlElement* element = BKXmlElement::AddChildElement(root, "State");
        if (!element)
            return SetAllocError(location);
        BKXmlElement::SetAttributeInt(element, "ID", state->GetStateID());
        BKXmlElement::SetAttributeInt(element, "GeometryID", state->GetGeometryID());
        if (state->GetAPIGeometryIDs().GetCount() > 0)
        {
            TiXmlElement* ids = BKXmlElement::AddChildElement(element, kAPIGeometryIDs);
            if (!ids || !BKXmlElement::WriteIntList(ids, state->GetAPIGeometryIDs()))
                return SetAllocError(location);
        }
        for (int k = 0; k < state->GetNumParts(); ++k)
        {
            const JRFxGeometryPart* part = state->GetPart(k);
            TiXmlElement* child =
                BKXmlElement::AddChildElement(element, JRFxBlockTypeToName(part->GetBlockType()));
            if (!child)
                return SetAllocError(location);
            BKXmlElement::SetAttributeInt(child, "BlockID", part->GetBlockID());
            BKXmlElement::SetAttributeInt(child, "PartID", part->GetPartID());
            BKXmlElement::SetAttributeString(child, "PartName", part->GetPartName());
            BKXmlElement::SetAttributeInt(child, "APIGeometryID", part->GetAPIGeometryID());
        }
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, 1106, BKString());
    return true;
}

JRFxGeometryState* JRFxGeometryBlock::FindGeometryState(int stateID) const
{
    const int count = m_aStates.GetCount();
    if (count == 1)
        return m_aStates[0];
    const int index = m_stateIndex.Find(stateID, count,
                                        [this](int i, int& id)
                                        {
                                            id = m_aStates[i]->GetStateID();
                                            return true;
                                        });
    return index >= 0 ? m_aStates[index] : nullptr;
}

int JRFxGeometryBlock::FindGeometryID(int blockType, int blockID) const
{
    for (int i = 0; i < m_aStates.GetCount(); ++i)
    {
        const JRFxGeometryState* state = m_aStates[i];
        for (int k = 0; k < state->GetNumParts(); ++k)
        {
            const JRFxGeometryPart* part = state->GetPart(k);
            if (part->GetBlockType() == blockType && part->GetBlockID() == blockID)
                return state->GetGeometryID();
        }
    }
    return -1;
}

JRFxBlock* JRFxMakeGeometryBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxGeometryBlock(database, id);
}
