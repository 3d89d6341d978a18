// Helpers of the database and block-base tests: a stand-in block class the factory can be
// given for any type (the real block classes have their own tests), and the documents of
// a database folder as text.
#pragma once

#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include "JRFxAccessTestSupport.h"

#include <tinyxml.h>

#include <string>

namespace kavtest
{
// A block of any type: ReadBlock checks the frame and keeps the root's "Value"; WriteBlock
// writes a frame with that value. Reading metadata from its document, it fails on a bad
// document and on a root with MetaData="bad".
class StandInBlock : public JRFxBlock
{
public:
    StandInBlock(JRFxDatabase* database, int id, int type, bool metaDataFromXml)
        : JRFxBlock(database, id), m_bMetaDataFromXml(metaDataFromXml)
    {
        SetType(type);
    }

    bool ReadBlock() override
    {
        if (IsDataRead())
            return true;
        JRFxXmlDocument document(false);
        TiXmlElement* root = GetRootElement(document);
        if (!root)
            return false;
        m_iValue = BKXmlElement::GetAttributeInt(root, "Value", -1);
        SetDataRead(true);
        return true;
    }
    bool WriteBlock() override
    {
        JRFxXmlDocument document(true);
        TiXmlElement* root = CreateRootElement(document);
        if (!root)
            return false;
        BKXmlElement::SetAttributeInt(root, "Value", m_iValue);
        return WriteBlockXml(document);
    }
    void FreeBlock() override { SetDataRead(false); }
    bool ReadMetaData() override
    {
        if (m_bMetaDataFromXml)
        {
            JRFxXmlDocument document(false);
            const TiXmlElement* root = GetRootElement(document);
            if (!root)
                return false;
            if (BKXmlElement::GetAttributeString(root, "MetaData", BKString()) == u"bad")
                return SetError(BK_LOCATION("StandInBlock::ReadMetaData()"), 1256, u"bad");
        }
        return JRFxBlock::ReadMetaData();
    }

    int m_iValue = -1;

private:
    bool m_bMetaDataFromXml;
};

template <int Type> JRFxBlock* MakeStandIn(JRFxDatabase* database, int id)
{
    // "Results" stands for the classes that read metadata from their block document.
    return new StandInBlock(database, id, Type, Type == JRFX_BT_RESULTS);
}

// While it lives, the factory makes stand-in blocks for the 14 types that have a class.
class StandInFactory
{
public:
    StandInFactory()
    {
        Set<JRFX_BT_NODES, JRFX_BT_INDEXED_FACE_SET, JRFX_BT_ELEMENTS, JRFX_BT_GEOMETRY,
            JRFX_BT_RESULT_VALUES, JRFX_BT_RESULTS, JRFX_BT_CROSS_SECTIONS, JRFX_BT_STATE_INFO,
            JRFX_BT_SET, JRFX_BT_PLOT_2D, JRFX_BT_TRANSFORMATION_RESULT_VALUES,
            JRFX_BT_TRANSFORMATION_RESULTS, JRFX_BT_PRECOMPUTED_ITEM,
            JRFX_BT_POSITION_RESULT_VALUES>();
    }
    ~StandInFactory()
    {
        for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
            JRFxSetBlockMaker(type, m_aPrevious[type]);
    }
    StandInFactory(const StandInFactory&) = delete;
    StandInFactory& operator=(const StandInFactory&) = delete;

private:
    template <int... Types> void Set()
    {
        for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
            m_aPrevious[type] = JRFxSetBlockMaker(type, nullptr);
        ((void)JRFxSetBlockMaker(Types, MakeStandIn<Types>), ...);
    }
    JRFxBlockMaker m_aPrevious[JRFX_NUM_BLOCK_TYPES] = {};
};

// "Database.xml" of a database.
inline std::string DatabaseXml(const std::string& attributes)
{
    return "<?xml version=\"1.0\"?>\n<Database " + attributes + "/>\n";
}

// A table of contents with the ID and the given block elements.
inline std::string TocXml(int databaseID, const std::string& blocks)
{
    return "<DatabaseTOC xmlns=\"urn:other\" DatabaseID=\"" + std::to_string(databaseID) + "\">" +
           blocks + "</DatabaseTOC>";
}

// A block document with its root only.
inline std::string BlockXml(const std::string& root, const std::string& attributes)
{
    return "<" + root + " " + attributes + "/>";
}

inline std::string PrintXml(const TiXmlNode* node)
{
    std::string text;
    if (node)
        BKXmlPrintText(*node, text);
    return text;
}

// Type and ID of every block of the type, in list order, as "1 5 7".
inline std::string BlockIDs(const JRFxDatabase& database, int type)
{
    std::string ids;
    for (int i = 0; i < database.GetNumBlocks(type); ++i)
        ids += (ids.empty() ? "" : " ") + std::to_string(database.GetBlock(type, i)->GetID());
    return ids;
}

// The TOC document's block elements as "Nodes 1 Nodes\Nodes0001.xml; ...".
inline std::string TocEntries(const JRFxDatabase& database)
{
    std::string out;
    const JRFxXmlDocument* toc = database.GetTOCDocument();
    const TiXmlElement* root = toc ? toc->FindRootElement("DatabaseTOC") : nullptr;
    for (const TiXmlElement* e = BKXmlElement::FirstChildElement(root); e;
         e = BKXmlElement::NextSiblingElement(e))
    {
        if (!out.empty())
            out += "; ";
        out += std::string(e->Value()) + " " +
               std::to_string(BKXmlElement::GetAttributeInt(e, "ID", -1)) + " " +
               U8(BKXmlElement::GetAttributeString(e, "File", BKString()));
    }
    return out;
}
} // namespace kavtest
