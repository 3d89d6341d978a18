// JRFx2DPlotDataBlock: the plot's document and one float data entry per variable.
#include "BKOJRFxBlocksPlot.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <new>
#include <string>

namespace
{
// Moves a plot between memory and the database: an XML document holds the plot name and the list
// of variables, and the floats of each variable sit in a separate entry that its element refers
// to. Reading walks the document and loads the entries one by one; writing stores the entries
// first and the document last. The data-read flag is set only after a complete read and cleared
// when the list is freed; while it is clear, a read starts by emptying the list.
constexpr int kIllegalParameters = 1004;
constexpr int kFileWriteError = 1106;
constexpr int kInvalidFileStructure = 1252;
constexpr int kInvalidXml = 1256;

// The block classes report as the block family's source.
BKString BlocksLocation(const char* function, int line)
{
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    // Keeps the directory and swaps the file name: in "api/jrfx/BKOJRFxBlocksPlot.cpp" the last
    // slash has index 8, so everything from index 9 on is replaced, giving
    // "api/jrfx/BKOJRFxBlocks.cpp". A path without a slash is replaced whole.
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
// A macro, so that __LINE__ is the line of the use and not one inside the helper.
#define BK_BLOCKS_LOCATION(function) BlocksLocation(function, __LINE__)
} // namespace

JRFx2DPlotDataBlock::JRFx2DPlotDataBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id), m_sName(u"")
{
    SetClassName("JRFx2DPlotDataBlock");
    SetType(JRFX_BT_PLOT_2D);
}

JRFx2DPlotDataBlock::~JRFx2DPlotDataBlock()
{
    JRFx2DPlotDataBlock::FreeBlock();
}

const JRFx2DPlotDataBlock::Variable* JRFx2DPlotDataBlock::GetVariable(int index) const
{
    return index >= 0 && index < m_apVariables.GetCount() ? m_apVariables.Get(index) : nullptr;
}

bool JRFx2DPlotDataBlock::AddVariable(Variable* variable)
{
    // A null variable gives false without touching the list. The data-read flag is not set here,
    // so a ReadBlock() while it is clear deletes the variables appended so far.
    return variable && m_apVariables.Add(variable);
}

bool JRFx2DPlotDataBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCKS_LOCATION("JRFx2DPlotDataBlock::ReadBlock()");
    // What a failed read left goes first.
    m_apVariables.DeleteItemsFrom(0, -1);
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");
    JRFxDatabase* database = GetDatabase();
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString(u""));
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "Variable"); element;
         element = BKXmlElement::NextSiblingElement(element, "Variable"))
    {
        Variable* variable = new (std::nothrow) Variable;
        if (!variable)
            return SetAllocError(location);
        variable->m_sName = BKXmlElement::GetAttributeString(element, "Name", BKString(u""));
        variable->m_iID = BKXmlElement::GetAttributeInt(element, "ID", -1);
        BKString fileName;
        int numItems = -1;
        if (!database->GetFile(element, &fileName, &numItems, nullptr))
        {
            // The list owns a variable only once Add() has succeeded, so each failure exit before
            // that must delete it here. Variables of earlier passes stay in the list until the
            // next read or FreeBlock().
            delete variable;
            return SetError(location, kInvalidFileStructure, u"No data file specified for plot");
        }
        if (!database->ReadDataFloat(fileName, &variable->m_aValues, numItems))
        {
            delete variable;
            return PropagateError(location, database, u"Error reading plot data");
        }
        if (!m_apVariables.Add(variable))
        {
            delete variable;
            return SetAllocError(location);
        }
    }
    SetDataRead(true);
    return true;
}

bool JRFx2DPlotDataBlock::WriteBlock()
{
    const BKString location = BK_BLOCKS_LOCATION("JRFx2DPlotDataBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, kIllegalParameters, u"Block without database");
    // A variable without values would be written without an entry, which no read accepts.
    for (int i = 0; i < m_apVariables.GetCount(); ++i)
    {
        const Variable* variable = m_apVariables.Get(i);
        if (variable->m_aValues.GetCount() < 1)
            return SetError(location, kIllegalParameters, u"Plot variable %d ('%s') has no values",
                            i + 1, variable->m_sName.GetText());
    }
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeString(root, "Name", m_sName);
    const BKString base = GetXmlFileName();
    for (int i = 0; i < m_apVariables.GetCount(); ++i)
    {
        const Variable* variable = m_apVariables.Get(i);
        TiXmlElement* element = BKXmlElement::AddChildElement(root, "Variable");
        if (!element)
            return SetAllocError(location);
        BKXmlElement::SetAttributeString(element, "Name", variable->m_sName);
        BKXmlElement::SetAttributeInt(element, "ID", variable->m_iID);
        // Numbered from 1 and padded to four digits: the first variable of base "X" goes to
        // "X-0001", the twelfth to "X-0012". The number follows the list order, not the variable's
        // ID, so duplicate IDs cannot make two entries collide.
        const BKString entry = BKString::Formatted(u"%s-%.4d", base.GetText(), i + 1);
        if (!database->WriteDataFloat(entry, variable->m_aValues) ||
            !database->AddFile(element, entry, variable->m_aValues.GetCount(), BKString()))
            return PropagateError(location, database, u"");
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFx2DPlotDataBlock::FreeBlock()
{
    // Pointers handed out by GetVariable() dangle after this. The plot name stays.
    m_apVariables.DeleteItemsFrom(0, -1);
    SetDataRead(false);
}

JRFxBlock* JRFxMake2DPlotDataBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFx2DPlotDataBlock(database, id);
}
