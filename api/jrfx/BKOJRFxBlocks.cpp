// JRFxBlock, the base of the block classes, and JRFxBlockFactory.
#include "BKOJRFxBlocks.h"

#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksCrossSections.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksPlot.h"
#include "BKOJRFxBlocksPositions.h"
#include "BKOJRFxBlocksPrecomputed.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"
#include "BKOZipArchive.h"

#include <tinyxml.h>

#include <new>

JRFxBlock::JRFxBlock(JRFxDatabase* database, int id)
    : m_iID(id), m_iType(JRFX_INVALID_BLOCK_TYPE), m_pDatabase(database)
{
    SetClassName("JRFxBlock");
}

JRFxBlock::~JRFxBlock() = default;

bool JRFxBlock::ReadMetaData()
{
    m_bMetaDataRead = true;
    return true;
}

BKString JRFxBlock::GetXmlFileName() const
{
    const char16_t* typeName = JRFxBlockTypeToName(m_iType);
    return BKString::Formatted(u"%s%c%s%.4d", typeName, BKZipArchive::GetPathSeparator(), typeName,
                               m_iID);
}

TiXmlElement* JRFxBlock::GetRootElement(BKXmlDocument& document)
{
    const BKString location = BK_LOCATION("JRFxBlock::GetRootElement()");
    if (!m_pDatabase)
    {
        SetError(location, 1004, u"Block without database");
        return nullptr;
    }
    if (!m_pDatabase->ReadXml(m_sXmlFileName, &document))
    {
        PropagateError(location, m_pDatabase->GetArchive(), u"");
        return nullptr;
    }
    const char16_t* typeName = JRFxBlockTypeToName(m_iType);
    TiXmlElement* root = document.FindRootElement(typeName);
    if (!root)
    {
        SetError(location, 1251, u"Illegal root element in %s block Xml '%s'", typeName,
                 m_sXmlFileName.GetText());
        return nullptr;
    }
    const int rootID = BKXmlElement::GetAttributeInt(root, "ID", -1);
    if (rootID != m_iID)
    {
        SetError(location, 1251, u"%s block ID %d in '%s' does not match ID %d in Database-TOC",
                 typeName, rootID, m_sXmlFileName.GetText(), m_iID);
        return nullptr;
    }
    return root;
}

TiXmlElement* JRFxBlock::CreateRootElement(BKXmlDocument& document)
{
    return BKXmlElement::AddChildElement(&document, JRFxBlockTypeToName(m_iType), m_iID,
                                         BKString(JRFX_NAMESPACE_URI));
}

bool JRFxBlock::WriteBlockXml(const BKXmlDocument& document)
{
    const BKString location = BK_LOCATION("JRFxBlock::WriteBlockXml()");
    if (!m_pDatabase)
        return SetError(location, 1004, u"Block without database");
    const BKString fileName = GetXmlFileName() + BKString(u".xml");
    if (!m_pDatabase->WriteBlock(JRFxBlockTypeToName(m_iType), m_iID, fileName, document, true))
        return PropagateError(location, m_pDatabase, u"");
    return true;
}

namespace
{
// The block class of each type id. A type whose class is not built yet, and the four
// names without a class ("Texture", "User", "Directions", "PerElementProperties"), have no
// maker; adding a block class is filling its row, with a function that
// news the class with std::nothrow.
// Until then the factory creates no block, and every database parse that lists a block
// fails with its "Error create block".
JRFxBlockMaker g_aBlockMakers[JRFX_NUM_BLOCK_TYPES] = {
    /* JRFX_BT_NODES                       */ JRFxMakeNodeBlock,
    /* JRFX_BT_INDEXED_FACE_SET            */ JRFxMakeIndexedFaceSetBlock,
    /* JRFX_BT_ELEMENTS                    */ JRFxMakeElementBlock,
    /* JRFX_BT_GEOMETRY                    */ JRFxMakeGeometryBlock,
    /* JRFX_BT_RESULT_VALUES               */ JRFxNewResultValuesBlock,
    /* JRFX_BT_RESULTS                     */ JRFxNewResultBlock,
    /* JRFX_BT_TEXTURE                     */ nullptr,
    /* JRFX_BT_USER                        */ nullptr,
    /* JRFX_BT_CROSS_SECTIONS              */ JRFxMakeCrossSectionsBlock,
    /* JRFX_BT_DIRECTIONS                  */ nullptr,
    /* JRFX_BT_STATE_INFO                  */ JRFxMakeStateInfoBlock,
    /* JRFX_BT_SET                         */ JRFxMakeSetBlock,
    /* JRFX_BT_PLOT_2D                     */ JRFxMake2DPlotDataBlock,
    /* JRFX_BT_PER_ELEMENT_PROPERTIES      */ nullptr,
    /* JRFX_BT_TRANSFORMATION_RESULT_VALUES */ JRFxMakeTransformationResultValuesBlock,
    /* JRFX_BT_TRANSFORMATION_RESULTS      */ JRFxMakeTransformationResultsBlock,
    /* JRFX_BT_PRECOMPUTED_ITEM            */ JRFxMakePrecomputedItemBlock,
    /* JRFX_BT_POSITION_RESULT_VALUES      */ JRFxMakePositionResultValuesBlock,
};
} // namespace

JRFxBlock* JRFxBlockFactory(int type, JRFxDatabase* database, int id)
{
    if (type < 0 || type >= JRFX_NUM_BLOCK_TYPES || !g_aBlockMakers[type])
        return nullptr;
    return g_aBlockMakers[type](database, id);
}

JRFxBlockMaker JRFxSetBlockMaker(int type, JRFxBlockMaker maker)
{
    if (type < 0 || type >= JRFX_NUM_BLOCK_TYPES)
        return nullptr;
    JRFxBlockMaker previous = g_aBlockMakers[type];
    g_aBlockMakers[type] = maker;
    return previous;
}
