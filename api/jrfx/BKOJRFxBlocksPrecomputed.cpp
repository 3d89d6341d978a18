// JRFxPrecomputedItemBlock: the item's root attributes and its "State" records with their
// "Part", "Grid" and "ParticleTrace" children.
#include "BKOJRFxBlocksPrecomputed.h"

#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <new>
#include <string>

namespace
{
// Translates a precomputed item between its XML document and a list of state records, each owning
// its parts. The root's item type steers both directions: particle traces have a trace element,
// cut planes may have a grid, and parts are handled for every type. Block IDs are stored as plain
// numbers and not looked up here, with values below 0 standing for none. ReadBlock() and
// WriteBlock() handle the root and leave each state to a helper, whose false result they report as
// an allocation error. The data-read flag is set after all states are read and cleared by
// FreeBlock().
constexpr int kFileWriteError = 1106;

// The block classes report as the block family's source.
BKString BlocksLocation(const char* function, int line)
{
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    // Replaces what follows the last slash, or the whole text when there is none, so the directory
    // is kept.
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
#define BK_BLOCKS_LOCATION(function) BlocksLocation(function, __LINE__)

// Upper-case names compared on reading, and the names written, by item type.
const char16_t* const kTypeKeys[] = {u"CUTPLANE", u"ISOSURFACE", u"CUTSURFACE", u"PARTICLETRACE"};
// Both tables are indexed by the JRFX_PI_ constants, so their order must follow those values.
// JRFX_PI_UNKNOWN is 4, the index a fifth name would get; adding a type means moving that constant
// as well as extending both tables.
const char16_t* const kTypeNames[] = {u"Cutplane", u"IsoSurface", u"CutSurface", u"ParticleTrace"};
constexpr int kNumTypes = static_cast<int>(sizeof(kTypeKeys) / sizeof(kTypeKeys[0]));

int ReadInt(const TiXmlElement* element, const char* name)
{
    // A missing attribute gives -1, the same value the record fields start with, so "absent" and
    // "none" are one case for the callers.
    return BKXmlElement::GetAttributeInt(element, name, -1);
}

// Writes the attribute only for a block ID of 0 or more.
void SetBlockIDIfAny(TiXmlElement* element, const char* name, int id)
{
    if (id >= 0)
        BKXmlElement::SetAttributeInt(element, name, id);
}

using PrecomputedState = JRFxPrecomputedItemBlock::PrecomputedState;
using PrecomputedPart = JRFxPrecomputedItemBlock::PrecomputedPart;

// Reads one "State" element's parts, grid and trace; false when a record cannot be made.
bool ReadState(const TiXmlElement* element, int itemType, PrecomputedState& state)
{
    state.m_iStateID = ReadInt(element, "ID");
    // A trace element under any other item type is ignored. If a particle trace has none, the four
    // trace IDs keep their initial -1.
    if (itemType == JRFX_PI_PARTICLETRACE)
    {
        if (const TiXmlElement* trace = BKXmlElement::FirstChildElement(element, "ParticleTrace"))
        {
            state.m_iTracePositionNodeBlockID = ReadInt(trace, "PositionNodeBlockID");
            state.m_iTraceTimeResultBlockID = ReadInt(trace, "TimeResultBlockID");
            state.m_iTraceScalarResultBlockID = ReadInt(trace, "ScalarResultBlockID");
            state.m_iTraceVectorResultBlockID = ReadInt(trace, "VectorResultBlockID");
        }
    }
    for (const TiXmlElement* p = BKXmlElement::FirstChildElement(element, "Part"); p;
         p = BKXmlElement::NextSiblingElement(p, "Part"))
    {
        PrecomputedPart* part = new (std::nothrow) PrecomputedPart;
        if (!part)
            return false;
        part->m_iIFSBlockID = ReadInt(p, "IFSBlockID");
        part->m_iNodeBlockID = ReadInt(p, "NodeBlockID");
        part->m_iFringesResultBlockID = ReadInt(p, "FringesResultBlockID");
        // A missing attribute counts as "Node", which gives the per-node mapping and not the code
        // for an unknown name.
        part->m_iFringesResultMapping = JRFxResultMappingFromName(
            BKXmlElement::GetAttributeString(p, "FringesResultMapping", BKString(u"Node")));
        part->m_iContourLinesResultBlockID = ReadInt(p, "ContourLinesResultBlockID");
        part->m_iVectorResultBlockID = ReadInt(p, "VectorResultBlockID");
        if (!state.m_apParts.Add(part))
        {
            // This part never got into the list, so it is deleted here; the parts added before it
            // belong to the state, which the caller deletes.
            delete part;
            return false;
        }
    }
    if (itemType == JRFX_PI_CUTPLANE)
    {
        if (const TiXmlElement* grid = BKXmlElement::FirstChildElement(element, "Grid"))
        {
            state.m_iGridNodeBlockID = ReadInt(grid, "NodeBlockID");
            state.m_iGridNumI = ReadInt(grid, "NumI");
            state.m_iGridNumJ = ReadInt(grid, "NumJ");
            state.m_iGridComputedResultBlockID = ReadInt(grid, "ComputedResultBlockID");
            state.m_iGridScalarResultBlockID = ReadInt(grid, "ScalarResultBlockID");
            state.m_iGridVectorResultBlockID = ReadInt(grid, "VectorResultBlockID");
        }
    }
    return true;
}

// Adds one "State" element; false when an element cannot be made.
bool WriteState(TiXmlElement* root, int itemType, const PrecomputedState& state)
{
    TiXmlElement* element = BKXmlElement::AddChildElement(root, "State");
    if (!element)
        return false;
    BKXmlElement::SetAttributeInt(element, "ID", state.m_iStateID);
    if (itemType == JRFX_PI_PARTICLETRACE)
    {
        // Added even when all four IDs are below 0. The element then has no attributes, and
        // reading it gives -1 for each ID again.
        TiXmlElement* trace = BKXmlElement::AddChildElement(element, "ParticleTrace");
        if (!trace)
            return false;
        SetBlockIDIfAny(trace, "PositionNodeBlockID", state.m_iTracePositionNodeBlockID);
        SetBlockIDIfAny(trace, "TimeResultBlockID", state.m_iTraceTimeResultBlockID);
        SetBlockIDIfAny(trace, "ScalarResultBlockID", state.m_iTraceScalarResultBlockID);
        SetBlockIDIfAny(trace, "VectorResultBlockID", state.m_iTraceVectorResultBlockID);
    }
    for (int i = 0; i < state.GetNumParts(); ++i)
    {
        const PrecomputedPart* part = state.GetPart(i);
        TiXmlElement* p = BKXmlElement::AddChildElement(element, "Part");
        if (!p)
            return false;
        // Unlike the trace IDs, part IDs are written even when negative. Reading gives the same
        // result either way, as a missing ID also becomes -1.
        BKXmlElement::SetAttributeInt(p, "IFSBlockID", part->m_iIFSBlockID);
        BKXmlElement::SetAttributeInt(p, "NodeBlockID", part->m_iNodeBlockID);
        BKXmlElement::SetAttributeInt(p, "FringesResultBlockID", part->m_iFringesResultBlockID);
        BKXmlElement::SetAttributeString(p, "FringesResultMapping",
                                         JRFxResultMappingToName(part->m_iFringesResultMapping));
        BKXmlElement::SetAttributeInt(p, "ContourLinesResultBlockID",
                                      part->m_iContourLinesResultBlockID);
        BKXmlElement::SetAttributeInt(p, "VectorResultBlockID", part->m_iVectorResultBlockID);
    }
    // The node block ID alone decides whether there is a grid. A cut plane with NumI 10 and NumJ
    // 20 but node block ID -1 gets no "Grid" element, and both numbers read back as -1.
    if (itemType == JRFX_PI_CUTPLANE && state.m_iGridNodeBlockID >= 0)
    {
        TiXmlElement* grid = BKXmlElement::AddChildElement(element, "Grid");
        if (!grid)
            return false;
        BKXmlElement::SetAttributeInt(grid, "NodeBlockID", state.m_iGridNodeBlockID);
        BKXmlElement::SetAttributeInt(grid, "NumI", state.m_iGridNumI);
        BKXmlElement::SetAttributeInt(grid, "NumJ", state.m_iGridNumJ);
        BKXmlElement::SetAttributeInt(grid, "ComputedResultBlockID",
                                      state.m_iGridComputedResultBlockID);
        BKXmlElement::SetAttributeInt(grid, "ScalarResultBlockID",
                                      state.m_iGridScalarResultBlockID);
        BKXmlElement::SetAttributeInt(grid, "VectorResultBlockID",
                                      state.m_iGridVectorResultBlockID);
    }
    return true;
}
} // namespace

int JRFxPrecomputedItemTypeFromName(const BKString& name)
{
    BKString key = name;
    // Upper-casing a copy makes the comparison ignore case: "IsoSurface" becomes "ISOSURFACE",
    // matches index 1 and gives JRFX_PI_ISOSURFACE.
    key.MakeUpper();
    for (int type = 0; type < kNumTypes; ++type)
        if (key == kTypeKeys[type])
            return type;
    return JRFX_PI_UNKNOWN;
}

const char16_t* JRFxPrecomputedItemTypeToName(int type)
{
    // The "Unknown" written for an out-of-range type matches no key on reading, so it comes back
    // as JRFX_PI_UNKNOWN.
    return type >= 0 && type < kNumTypes ? kTypeNames[type] : u"Unknown";
}

JRFxPrecomputedItemBlock::JRFxPrecomputedItemBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxPrecomputedItemBlock");
    SetType(JRFX_BT_PRECOMPUTED_ITEM);
}

JRFxPrecomputedItemBlock::~JRFxPrecomputedItemBlock()
{
    // The qualified name fixes which FreeBlock() runs, as virtual dispatch would not reach a
    // derived class from a destructor anyway.
    JRFxPrecomputedItemBlock::FreeBlock();
}

const JRFxPrecomputedItemBlock::PrecomputedState*
JRFxPrecomputedItemBlock::GetState(int index) const
{
    return index >= 0 && index < m_apStates.GetCount() ? m_apStates.Get(index) : nullptr;
}

const JRFxPrecomputedItemBlock::PrecomputedState*
JRFxPrecomputedItemBlock::FindState(int stateID) const
{
    const int count = m_apStates.GetCount();
    // A single record with ID -1 answers for every state: FindState(7) returns it. With two
    // records, -1 and 3, this shortcut does not apply and FindState(7) gives null.
    if (count == 1 && m_apStates.Get(0)->m_iStateID == -1)
        return m_apStates.Get(0);
    // Of several records with the same ID, the first in file order wins.
    for (int i = 0; i < count; ++i)
        if (m_apStates.Get(i)->m_iStateID == stateID)
            return m_apStates.Get(i);
    return nullptr;
}

bool JRFxPrecomputedItemBlock::AddState(PrecomputedState* state)
{
    // Leaves the data-read flag alone, so a ReadBlock() while the flag is clear deletes the states
    // appended here.
    return state && m_apStates.Add(state);
}

bool JRFxPrecomputedItemBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCKS_LOCATION("JRFxPrecomputedItemBlock::ReadBlock()");
    // What a failed read left goes first.
    m_apStates.DeleteItemsFrom(0, -1);
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return false;
    // The type has to be known before the states are read, because ReadState() picks the trace or
    // grid element by it. With an unknown type, only the IDs and parts of each state are read.
    m_iItemType = JRFxPrecomputedItemTypeFromName(
        BKXmlElement::GetAttributeString(root, "ItemType", BKString(u"")));
    m_iItemID = ReadInt(root, "ItemID");
    m_iCaseID = ReadInt(root, "CaseID");
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "State"); element;
         element = BKXmlElement::NextSiblingElement(element, "State"))
    {
        PrecomputedState* state = new (std::nothrow) PrecomputedState;
        if (!state)
            return SetAllocError(location);
        // Add() is tried only after a successful ReadState(), so on either failure the state is
        // not in the list and has to be deleted here.
        if (!ReadState(element, m_iItemType, *state) || !m_apStates.Add(state))
        {
            delete state;
            return SetAllocError(location);
        }
    }
    SetDataRead(true);
    return true;
}

bool JRFxPrecomputedItemBlock::WriteBlock()
{
    const BKString location = BK_BLOCKS_LOCATION("JRFxPrecomputedItemBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeString(root, "ItemType", JRFxPrecomputedItemTypeToName(m_iItemType));
    BKXmlElement::SetAttributeInt(root, "ItemID", m_iItemID);
    BKXmlElement::SetAttributeInt(root, "CaseID", m_iCaseID);
    // The states are built in the document in memory only. A failure here returns before
    // WriteBlockXml(), so no half-filled document is written.
    for (int i = 0; i < m_apStates.GetCount(); ++i)
        if (!WriteState(root, m_iItemType, *m_apStates.Get(i)))
            return SetAllocError(location);
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFxPrecomputedItemBlock::FreeBlock()
{
    // Pointers from GetState() and FindState(), and the parts reached through them, are invalid
    // after this. The item type, item ID and case ID stay until the next read or setter call.
    m_apStates.DeleteItemsFrom(0, -1);
    SetDataRead(false);
}

JRFxBlock* JRFxMakePrecomputedItemBlock(JRFxDatabase* database, int id)
{
    // Null when the memory for the block cannot be had, so the result needs a check before use.
    return new (std::nothrow) JRFxPrecomputedItemBlock(database, id);
}
