// The transformation results block and the transformation result values block: a named
// result with per-state lists of value blocks, and one 4x4 matrix per value block.
#include "BKOJRFxBlocksTransformations.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <new>
#include <string>

namespace
{
constexpr int kFileWriteError = 1106;
constexpr int kInvalidXml = 1256;

// The block classes report under the block base's source file.
BKString BlockLocation(const char* function, int line)
{
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
#define BK_BLOCK_LOCATION(function) BlockLocation(function, __LINE__)
} // namespace

// ---- JRFxTransformationResultValuesBlock

JRFxTransformationResultValuesBlock::JRFxTransformationResultValuesBlock(JRFxDatabase* database,
                                                                         int id)
    : JRFxBlock(database, id), m_iMapToBlockType(JRFX_INVALID_BLOCK_TYPE)
{
    SetClassName("JRFxTransformationResultValuesBlock");
    SetType(JRFX_BT_TRANSFORMATION_RESULT_VALUES);
}

JRFxTransformationResultValuesBlock::~JRFxTransformationResultValuesBlock() = default;

bool JRFxTransformationResultValuesBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCK_LOCATION("JRFxTransformationResultValuesBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");
    m_iMapToBlockID = BKXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_iMapToBlockType =
        JRFxBlockTypeFromName(BKXmlElement::GetAttributeString(root, "MapToBlockType", BKString()));
    BKXmlElement::ReadMatrix(root, m_matrix);
    SetDataRead(true);
    return true;
}

bool JRFxTransformationResultValuesBlock::WriteBlock()
{
    const BKString location =
        BK_BLOCK_LOCATION("JRFxTransformationResultValuesBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    BKXmlElement::SetAttributeString(root, "MapToBlockType",
                                     BKString(JRFxBlockTypeToName(m_iMapToBlockType)));
    if (!BKXmlElement::WriteMatrix(root, m_matrix))
        return SetAllocError(location);
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFxTransformationResultValuesBlock::FreeBlock() {}

// ---- JRFxTransformationResultsBlock

JRFxTransformationResultsBlock::JRFxTransformationResultsBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxTransformationResultsBlock");
    SetType(JRFX_BT_TRANSFORMATION_RESULTS);
}

JRFxTransformationResultsBlock::~JRFxTransformationResultsBlock()
{
    JRFxTransformationResultsBlock::FreeBlock();
}

void JRFxTransformationResultsBlock::ParseRootAttributes(const TiXmlElement* root)
{
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString());
    m_iResultID = BKXmlElement::GetAttributeInt(root, "ResultID", -1);
}

bool JRFxTransformationResultsBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCK_LOCATION("JRFxTransformationResultsBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");
    ParseRootAttributes(root);
    if (!JRFxReadStateResults(root, &m_aStateResults))
        return SetAllocError(location);
    SetDataRead(true);
    return true;
}

bool JRFxTransformationResultsBlock::ReadMetaData()
{
    if (IsMetaDataRead())
        return true;
    SetMetaDataRead(true);
    const BKString location = BK_BLOCK_LOCATION("JRFxTransformationResultsBlock::ReadMetaData()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");
    ParseRootAttributes(root);
    return true;
}

bool JRFxTransformationResultsBlock::WriteBlock()
{
    const BKString location = BK_BLOCK_LOCATION("JRFxTransformationResultsBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeString(root, "Name", m_sName);
    BKXmlElement::SetAttributeInt(root, "ResultID", m_iResultID);
    if (!JRFxWriteStateResults(root, m_aStateResults))
        return SetAllocError(location);
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFxTransformationResultsBlock::FreeBlock()
{
    m_aStateResults.DeleteItemsFrom(0, -1);
    SetDataRead(false);
}

JRFxStateResult* JRFxTransformationResultsBlock::FindStateResult(int stateID) const
{
    for (int i = 0; i < m_aStateResults.GetCount(); ++i)
    {
        JRFxStateResult* record = m_aStateResults.Get(i);
        if (record && record->GetStateID() == stateID)
            return record;
    }
    return nullptr;
}

bool JRFxTransformationResultsBlock::AddStateResult(JRFxStateResult* stateResult)
{
    if (!stateResult)
        return false;
    if (!m_aStateResults.Add(stateResult))
    {
        delete stateResult;
        return false;
    }
    return true;
}

JRFxBlock* JRFxMakeTransformationResultValuesBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxTransformationResultValuesBlock(database, id);
}

JRFxBlock* JRFxMakeTransformationResultsBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxTransformationResultsBlock(database, id);
}
