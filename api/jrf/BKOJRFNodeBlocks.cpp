/*
 * Reads, checks and writes node blocks and state info blocks, in text and in binary form. Both
 * blocks work in two passes: ParseBlock walks over the block and keeps little more than a count,
 * and ReadBlock later uses that count to size the arrays it fills. Because the count comes from
 * the file, the binary readers compare it with the bytes at hand before they make room for it.
 * FreeBlock drops the data but keeps what the check pass found. Writing works from the arrays
 * alone, so a block can also be filled by hand and written without having been parsed.
 */
#include "BKOJRFNodeBlocks.h"

#include "BKOJRFBlockFactory.h"
#include "BKOJRFScan.h"
#include "BKOJRFWords.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

// Answers a new block with ID 0 that the caller must delete. Null has two meanings here: the type
// is not one of the two handled, or memory ran out.
JRFBlock* JRFCreateNodeBlock(int typeIndex, JRFParser* parser)
{
    if (typeIndex == JRF_NODES)
        return new (std::nothrow) JRFNodeBlock(parser, 0);
    if (typeIndex == JRF_KAVRIOSTATEINFO)
        return new (std::nothrow) JRFKavrioStateInfoBlock(parser, 0);
    return nullptr;
}

// ---------------------------------------------------------------------------------------

JRFNodeBlock::JRFNodeBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFNodeBlock");
    m_iBlockType = JRF_NODES;
}

JRFNodeBlock::~JRFNodeBlock()
{
    // The lookup is held by a plain pointer, so it has to be deleted here. The call is qualified
    // because virtual dispatch no longer reaches derived classes in a destructor.
    JRFNodeBlock::FreeBlock();
}

BKString JRFNodeBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text +=
        BKString::Formatted(u"\nNum nodes: %d\nWith ID: %d", GetNumEntries(), HasNodeIDs() ? 1 : 0);
    return text;
}

// The count is cleared first and, in the binary form, set again only after the whole block has
// been checked, so a failed binary parse leaves a count of 0 and nothing to read.
bool JRFNodeBlock::ParseBlock()
{
    m_iNodeCount = 0;
    return ParseHere([this] { return m_pParser->IsBinary() ? ParseBinary() : ParseText(); });
}

// Each line that is not a directive counts as one node; its numbers are not looked at until
// ReadBlock. When both ID directives occur, the last one holds for the whole block. An unknown
// directive fails the block, unlike in the state info block, which passes over it.
bool JRFNodeBlock::ParseText()
{
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFStartsWith(line, u'%'))
        {
            if (JRFLineIsDirective(line, u"%NO_ID"))
                m_bWithIDs = false;
            else if (JRFLineIsDirective(line, u"%WITH_ID"))
                m_bWithIDs = true;
            else
                return FileError(u"Unknown Identifier found in block.");
            continue;
        }
        if (m_iNodeCount == INT_MAX)
            return FileError(u"Too many nodes in block.");
        ++m_iNodeCount;
    }
    return true;
}

// Takes the ID flag and the node count from the header record and steps over the data without
// reading nodes. A header longer than 16 bytes is accepted, since SkipRecordRest passes over what
// follows the known fields. The members are set last, once the end of the block has been checked
// too.
bool JRFNodeBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(16, headerSize, dataSize))
        return false;
    const int withIDs = m_pParser->ReadOneInt();
    const int count = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    if (count < 0)
        return FileError(u"Illegal node count found.");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    // Only the value 1 means that IDs are present; any other number reads as no IDs.
    m_bWithIDs = withIDs == 1;
    m_iNodeCount = count;
    return true;
}

bool JRFNodeBlock::ReadBlock()
{
    return ReadDataOnce([this] { return SkipToData() && (m_iNodeCount <= 0 || ReadNodes()); });
}

// Loads the data section, fills the node array (and the ID array), refuses coordinates that are
// not finite and then prepares the ID search. The guard is created only after the section has
// loaded, so that the returns below it need no clean-up of the section of their own.
bool JRFNodeBlock::ReadNodes()
{
    // The section holds no more than the nodes, so that a small stream cannot make us inflate
    // what the block would not read.
    const int64_t nodeBytes = m_bWithIDs ? 16 : 12;
    if (!LoadDataSection(nullptr, static_cast<int64_t>(m_iNodeCount) * nodeBytes))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // The count comes from the file: the nodes must be there before room is made for them.
    if (m_pParser->IsBinary() &&
        static_cast<int64_t>(m_iNodeCount) * nodeBytes > m_pParser->GetAvailableBytes())
        return Error(BKString::Formatted(u"Error reading node values: %d nodes do not fit into "
                                         u"the data section",
                                         m_iNodeCount));
    // An inflated section of coordinates alone becomes the node array, so that a big block
    // does not take twice its size while it is read.
    static_assert(sizeof(BKVector) == 3 * sizeof(float));
    // With IDs, each node is an integer followed by three floats, 16 bytes in all, so the section
    // cannot serve as an array of vectors. A null answer is no error: the arrays are then
    // allocated and filled by ReadData.
    void* inflated = m_bWithIDs ? nullptr : m_pParser->TakeSectionValues(3 * m_iNodeCount);
    if (inflated)
        m_aNodes.Attach(static_cast<BKVector*>(inflated), m_iNodeCount);
    else if (!m_aNodes.Alloc(m_iNodeCount, -1, true) ||
             (m_bWithIDs && !m_aNodeIDs.Alloc(m_iNodeCount, -1, true)))
    {
        m_aNodes.Free();
        m_aNodeIDs.Free();
        return SetAllocError(BK_LOCATION("JRFNodeBlock::ReadBlock()"));
    }
    if (!inflated && !ReadData(m_aNodes, m_iNodeCount, m_bWithIDs ? &m_aNodeIDs : nullptr))
        return FileError(u"Error reading node values");
    if (!CheckCoordinatesFinite())
        return false;
    // The direct table is tried first. When BuildIDTable declines, because the IDs are too widely
    // spread, repeated or the table cannot be allocated, the sorted lookup takes over, and only
    // its failure fails the read.
    if (m_bWithIDs && !BuildIDTable())
    {
        m_pIDLookup = new (std::nothrow) BKIntSortedLookup(m_aNodeIDs);
        if (!m_pIDLookup || !m_pIDLookup->Build())
        {
            delete m_pIDLookup;
            m_pIDLookup = nullptr;
            return SetAllocError(BK_LOCATION("JRFNodeBlock::ReadBlock()"));
        }
    }
    return true;
}

// Tests all coordinates in one sweep, three floats per node, and searches node by node only when
// that fails, to name the first bad one. The message counts nodes from 1, whereas GetNodeIndex
// answers positions from 0.
bool JRFNodeBlock::CheckCoordinatesFinite()
{
    const BKVector* nodes = m_aNodes.GetData();
    const int count = m_aNodes.GetCount();
    if (JRFAllFinite(&nodes->x, 3 * static_cast<int64_t>(count)))
        return true;
    for (int i = 0; i < count; ++i)
    {
        if (std::isfinite(nodes[i].x) && std::isfinite(nodes[i].y) && std::isfinite(nodes[i].z))
            continue;
        // A model with such a node is not drawn: nothing of the block's data stays.
        const BKString message =
            m_bWithIDs
                ? BKString::Formatted(u"Node %d (ID %d) has a coordinate that is not a finite "
                                      u"number (NaN or infinity).",
                                      i + 1, m_aNodeIDs[i])
                : BKString::Formatted(
                      u"Node %d has a coordinate that is not a finite number (NaN or infinity).",
                      i + 1);
        // The arrays may go only now, as the message above still reads the node's ID from them.
        m_aNodes.Free();
        m_aNodeIDs.Free();
        return Error(message);
    }
    return true;
}

// Whether IDs are written depends on the ID array being filled, not on the flag from the check
// pass. A block without nodes is valid and is written with a count of 0.
bool JRFNodeBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    const int count = m_aNodes.GetCount();
    const bool withIDs = !m_aNodeIDs.IsEmpty();
    // Checked before anything is written, so a refused block leaves no partial block behind.
    if (withIDs && m_aNodeIDs.GetCount() != count)
        return Error(u"Num IDs differs from num. nodes");
    const int64_t nodeBytes = withIDs ? 16 : 12;
    // The size of a data section is passed as an int. With 16 bytes per node that allows 134217727
    // nodes, with 12 bytes 178956970. The product is formed in 64 bits so that the comparison
    // itself cannot overflow.
    if (m_pParser->IsBinary() && static_cast<int64_t>(count) * nodeBytes > INT_MAX)
        return Error(u"Too many nodes for one data section");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");

    const BKVector* nodes = m_aNodes.GetData();
    const int* ids = m_aNodeIDs.GetData();
    if (!m_pParser->IsBinary())
    {
        if (withIDs)
            m_pParser->WriteLine(BKString(u"%WITH_ID"));
        for (int i = 0; i < count; ++i)
        {
            if (withIDs)
                m_pParser->WriteLine(u"%d %g %g %g", ids[i], nodes[i].x, nodes[i].y, nodes[i].z);
            else
                m_pParser->WriteLine(u"%g %g %g", nodes[i].x, nodes[i].y, nodes[i].z);
        }
        return WriteBlockEnd();
    }

    JRFHeaderRecord16 header;
    header.iValue1 = withIDs ? 1 : 0;
    header.iValue2 = count;
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(count * nodeBytes)))
        return SetAllocError(BK_LOCATION("JRFNodeBlock::WriteBlock()"));
    if (withIDs)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pParser->Write(ids[i]);
            m_pParser->Write(nodes[i]);
        }
    }
    else if (count > 0)
        m_pParser->Write(nodes, static_cast<int64_t>(count) * 12);
    // The header stands before the data in the file but carries the data's size, which is known
    // only when the section is finished. So the section is filled and finished first, then the
    // header is written, then the section.
    if (!m_pParser->FinishWriteDataBlock(header.iDataSize) ||
        !m_pParser->Write(&header, sizeof(header)) || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

// Counts the nodes held in memory: 0 after ParseBlock until the block is read, and 0 again after
// FreeBlock or TakeNodes.
int JRFNodeBlock::GetNumEntries()
{
    return m_aNodes.GetCount();
}

// Builds a table that leads from an ID straight to its position. IDs 10, 12, 15 give the base 10
// and the table 0, -1, 1, -1, -1, 2, where -1 marks an ID that no node has. False is not reported
// as an error; it tells ReadNodes to use the sorted lookup instead.
bool JRFNodeBlock::BuildIDTable()
{
    m_aIDTable.Free();
    const int count = m_aNodeIDs.GetCount();
    if (count <= 0)
        return false;
    const int* ids = m_aNodeIDs.GetData();
    int low = ids[0];
    int high = ids[0];
    for (int n = 1; n < count; ++n)
    {
        low = ids[n] < low ? ids[n] : low;
        high = ids[n] > high ? ids[n] : high;
    }
    // Widened before subtracting, since the distance between a very low negative ID and a high one
    // does not fit into an int.
    const int64_t range = static_cast<int64_t>(high) - low + 1;
    // Limits the table to about two slots per node plus 1024. Three nodes may span 1030 IDs: 1 to
    // 1030 still gets a table, 1 to 1031 does not. Without the limit two IDs far apart would
    // demand a huge table.
    if (range > 2 * static_cast<int64_t>(count) + 1024 || range > INT_MAX ||
        !m_aIDTable.Alloc(static_cast<int>(range), -1, true))
        return false;
    m_aIDTable.SetAll(-1);
    int* table = m_aIDTable.GetData();
    for (int n = 0; n < count; ++n)
    {
        int& slot = table[ids[n] - low];
        // Repeated IDs keep the sorted lookup's choice of position.
        if (slot >= 0)
        {
            // GetNodeIndex trusts any table that is not empty, so a half-filled one must not stay
            // behind.
            m_aIDTable.Free();
            return false;
        }
        slot = n;
    }
    m_iIDTableBase = low;
    return true;
}

// The node count and the ID flag from ParseBlock are kept, and with m_bDataRead cleared HasNodeIDs
// answers from that flag again.
bool JRFNodeBlock::FreeBlock()
{
    m_aNodes.Free();
    m_aNodeIDs.Free();
    m_aIDTable.Free();
    delete m_pIDLookup;
    m_pIDLookup = nullptr;
    m_bDataRead = false;
    return true;
}

// Hands the arrays over without copying them and leaves the block as after FreeBlock. It refuses,
// with the caller's arrays untouched, when the block has not been read or does not own its memory.
// Without an ids argument the block's IDs are discarded.
bool JRFNodeBlock::TakeNodes(BKVectorArray& coordinates, BKIntArray* ids)
{
    if (!m_bParsed || !m_bDataRead || !m_aNodes.IsOwner() || (ids && !m_aNodeIDs.IsOwner()))
        return false;
    // Emptied before the swap, so that the block receives an empty array and not the caller's old
    // coordinates.
    coordinates.Free();
    coordinates.Swap(m_aNodes);
    if (ids)
    {
        // The count must be taken before Detach, which gives the array away.
        const int count = m_aNodeIDs.GetCount();
        ids->Attach(m_aNodeIDs.Detach(), count);
    }
    FreeBlock();
    return true;
}

// Between parsing and reading the ID array is still empty, so the flag from the file answers. In
// all other cases the array decides, which also covers a block filled by hand.
bool JRFNodeBlock::HasNodeIDs() const
{
    if (m_bParsed && !m_bDataRead)
        return m_bWithIDs;
    return m_aNodeIDs.GetCount() > 0 || m_aNodeIDs.GetCapacity() > 0;
}

// Answers the position of a node counted from 0, or -1 when there is none. Without IDs the number
// given is itself the position and is only checked against the range. With IDs the direct table is
// asked first, then the sorted lookup; the plain search serves ID arrays for which neither was
// built.
int JRFNodeBlock::GetNodeIndex(int nodeID)
{
    if (HasNodeIDs())
    {
        if (m_aIDTable.GetCount() > 0)
        {
            // In 64 bits, because a negative ID minus a large base could overflow an int. With
            // base 10, ID 12 gives slot 2, and ID 9 gives -1, which is out of range.
            const int64_t slot = static_cast<int64_t>(nodeID) - m_iIDTableBase;
            return slot >= 0 && slot < m_aIDTable.GetCount() ? m_aIDTable[static_cast<int>(slot)]
                                                             : -1;
        }
        if (m_pIDLookup)
            return m_pIDLookup->Find(nodeID);
        return m_aNodeIDs.Find(nodeID);
    }
    return nodeID >= 0 && nodeID < m_aNodes.GetCount() ? nodeID : -1;
}

// ---------------------------------------------------------------------------------------

namespace
{
// State record of the binary form: 112 bytes as written; readers accept 100 to 1024.
constexpr int kStateRecordSize = 112;
// Two leading integers (8 bytes), ID and step (8), the name (80) and the reference value (4) make
// 100. Type, group and parent add 12 and give the 112 bytes written.
constexpr int kMinStateRecordSize = 100;
// Largest step number, as the step blocks accept: states are looked up by step number.
constexpr int kMaxStateStep = 1000000;
} // namespace

JRFKavrioStateInfoBlock::JRFKavrioStateInfoBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFKavrioStateI");
    m_iBlockType = JRF_KAVRIOSTATEINFO;
}

JRFKavrioStateInfoBlock::~JRFKavrioStateInfoBlock()
{
    DeleteRecords();
}

// The array owns its records. Slots may be null, as SetState leaves gaps, and deleting null does
// nothing.
void JRFKavrioStateInfoBlock::DeleteRecords()
{
    for (int i = 0; i < m_aStates.GetCount(); ++i)
        delete m_aStates[i];
    m_aStates.SetSize(0);
}

bool JRFKavrioStateInfoBlock::ParseBlock()
{
    m_iStateCount = 0;
    return ParseHere([this] { return m_pParser->IsBinary() ? ParseBinary() : ParseText(); });
}

// Only the "%STATE_ID" lines are counted, as each of them opens one state. ReadText relies on this
// count for its records.
bool JRFKavrioStateInfoBlock::ParseText()
{
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFLineIsDirective(line, u"%STATE_ID"))
            continue;
        if (m_iStateCount == INT_MAX)
            return FileError(u"Too many states in block.");
        ++m_iStateCount;
    }
    return true;
}

bool JRFKavrioStateInfoBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(12, headerSize, dataSize))
        return false;
    const int count = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    if (count < 0)
        return FileError(u"Illegal state count found.");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    m_iStateCount = count;
    return true;
}

// Fills the records and then completes them, the same way for both forms. A negative ID is
// replaced by the step number, and this must come before the naming: a state with ID -1, step 3
// and a blank name becomes ID 3 with the name "State 3".
bool JRFKavrioStateInfoBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (m_iStateCount <= 0)
                return true;
            if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
                return false;
            for (int i = 0; i < m_aStates.GetCount(); ++i)
            {
                JRFStateInfoRecord* state = m_aStates[i];
                if (state->m_iStateID < 0)
                    state->m_iStateID = state->m_iStep;
                if (state->m_strName.IsBlank())
                    state->m_strName = BKString::Formatted(u"State %d", state->m_iStateID);
            }
            return true;
        });
}

// Creates all records up front from the count of the check pass, then hands them out one per
// "%STATE_ID" line. The lines that follow apply to the latest state until the next such line.
// Lines that are not known directives are passed over.
bool JRFKavrioStateInfoBlock::ReadText()
{
    DeleteRecords();
    if (!m_aStates.SetSize(m_iStateCount))
        return Error(u"Error allocating memory");
    for (int i = 0; i < m_iStateCount; ++i)
    {
        m_aStates[i] = new (std::nothrow) JRFStateInfoRecord;
        if (!m_aStates[i])
            return Error(u"Error allocating memory");
    }

    // The switch below works with positions in this list, so the order matters. The four reference
    // types must stay together at 3 to 6, as their position less 3 is the stored type:
    // "%REF_LOADCASE" at 5 becomes 2, which WriteBlock turns back into the same directive.
    static const char16_t* const kDirectives[] = {
        u"%STEP",         u"%STATE_NAME", u"%REF_VALUE", u"%REF_TIME", u"%REF_FREQUENCY",
        u"%REF_LOADCASE", u"%REF_OTHER",  u"%GROUP",     u"%PARENT"};
    JRFStateInfoRecord* state = nullptr;
    int next = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFLineIsDirective(line, u"%STATE_ID"))
        {
            // The lines were counted by ParseBlock; a changed file cannot add records.
            if (next >= m_aStates.GetCount())
                return Error(u"More states than found when the block was parsed");
            state = m_aStates[next++];
            state->m_iStateID = JRFLineIntWord(line, 1);
            continue;
        }
        int directive = -1;
        for (int d = 0; d < static_cast<int>(std::size(kDirectives)); ++d)
            if (JRFLineIsDirective(line, kDirectives[d]))
                directive = d;
        if (directive < 0)
            continue;
        if (!state)
            return Error(
                BKString::Formatted(u"STATE_ID not defined before %s", kDirectives[directive]));
        switch (directive)
        {
        case 0:
            state->m_iStep = JRFLineIntWord(line, 1);
            if (state->m_iStep > kMaxStateStep)
                return Error(BKString::Formatted(u"Step number %d too large (at most %d).",
                                                 state->m_iStep, kMaxStateStep));
            break;
        case 1:
            state->m_strName = GetQuotedString(line);
            break;
        case 2:
            state->m_fRefValue = JRFLineFloatWord(line, 1);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            state->m_iRefType = directive - 3;
            break;
        case 7:
            state->m_bGroup = true;
            break;
        default:
            state->m_iParent = JRFLineIntWord(line, 1);
            break;
        }
    }
    return !m_pParser->HasError() || FileError(u"Error reading state info");
}

// Reads records that each state their own length, so shorter and longer ones than those written
// are accepted. Errors within the loop only leave it; the section is then closed in one place and
// the error flags decide the result.
bool JRFKavrioStateInfoBlock::ReadBinary()
{
    // No record is longer than the longest header record.
    if (!SkipToData() ||
        !LoadDataSection(nullptr, static_cast<int64_t>(m_iStateCount) * kMaxHeaderSize))
        return false;
    // Every record takes at least the smallest accepted record size.
    if (static_cast<int64_t>(m_iStateCount) * kMinStateRecordSize > m_pParser->GetAvailableBytes())
    {
        m_pParser->FinishReadDataBlock();
        return Error(BKString::Formatted(
            u"Error reading state info records: %d states do not fit into the data section",
            m_iStateCount));
    }
    DeleteRecords();
    bool ok = m_aStates.SetSize(m_iStateCount);
    for (int i = 0; ok && i < m_iStateCount; ++i)
        ok = (m_aStates[i] = new (std::nothrow) JRFStateInfoRecord) != nullptr;
    if (!ok)
    {
        m_pParser->FinishReadDataBlock();
        return Error(u"Error allocating memory");
    }

    for (int i = 0; i < m_iStateCount; ++i)
    {
        JRFStateInfoRecord* state = m_aStates[i];
        // The length includes these two integers, so 8 bytes less than it must still be available.
        // The second integer is read only to move past it.
        const int recordSize = m_pParser->ReadOneInt();
        m_pParser->ReadOneInt();
        if (m_pParser->HasError() || !CheckHeaderSize(recordSize, kMinStateRecordSize))
            break;
        if (recordSize - 8 > m_pParser->GetAvailableBytes())
        {
            Error(u"State record reaches past the end of the data section");
            break;
        }
        state->m_iStateID = m_pParser->ReadOneInt();
        state->m_iStep = m_pParser->ReadOneInt();
        if (state->m_iStep > kMaxStateStep)
        {
            Error(BKString::Formatted(u"Step number %d too large (at most %d).", state->m_iStep,
                                      kMaxStateStep));
            break;
        }
        char name[81];
        m_pParser->ReadC80(name);
        // Ends the text in the extra byte, as a name that fills all 80 characters need not bring
        // its own terminator.
        name[80] = '\0';
        state->m_strName = BKString(name);
        state->m_fRefValue = m_pParser->ReadOneFloat();
        // Records of 100 to 111 bytes end before the last fields, which keep their defaults.
        int consumed = 100;
        if (recordSize >= consumed + 4)
        {
            state->m_iRefType = m_pParser->ReadOneInt();
            consumed += 4;
        }
        if (recordSize >= consumed + 4)
        {
            // Only the lowest byte counts, so a stored 256 reads as false.
            state->m_bGroup = (m_pParser->ReadOneInt() & 0xFF) != 0;
            consumed += 4;
        }
        if (recordSize >= consumed + 4)
        {
            state->m_iParent = m_pParser->ReadOneInt();
            consumed += 4;
        }
        if (m_pParser->HasError() || !m_pParser->SkipBytes(recordSize - consumed))
            break;
    }
    m_pParser->FinishReadDataBlock();
    if (HasError() || m_pParser->HasError())
        return FileError(u"Error reading state info records");
    return true;
}

// Needs at least one state, unlike the node block, which may be written empty. This and the size
// limit are checked before the header goes out, so a refused block leaves nothing in the file.
bool JRFKavrioStateInfoBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    const int count = m_aStates.GetCount();
    if (count == 0)
        return Error(u"No state info in block");
    // Dividing avoids the overflow that multiplying could cause: at most 19173961 records of 112
    // bytes fit.
    if (m_pParser->IsBinary() && count > INT_MAX / kStateRecordSize)
        return Error(u"Too many states for one data section");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");

    // Stands in for null slots, so that gaps left by SetState are written as default states and
    // later states keep their positions.
    static const JRFStateInfoRecord kDefault;
    if (!m_pParser->IsBinary())
    {
        static const char16_t* const kRefTypes[] = {u"%REF_TIME", u"%REF_FREQUENCY",
                                                    u"%REF_LOADCASE", u"%REF_OTHER"};
        for (int i = 0; i < count; ++i)
        {
            const JRFStateInfoRecord& state = m_aStates[i] ? *m_aStates[i] : kDefault;
            m_pParser->WriteLine(u"%%STATE_ID %d", state.m_iStateID);
            // The text form leaves out what is not set: steps of 0 or less, blank names, reference
            // values above 2.99e38, types outside 0 to 3 and negative parents. The binary form
            // below has fixed fields and writes them all.
            if (state.m_iStep > 0)
                m_pParser->WriteLine(u"%%STEP %d", state.m_iStep);
            if (!state.m_strName.IsBlank())
                m_pParser->WriteLine(u"%%STATE_NAME \"%s\"", state.m_strName.GetText());
            if (state.m_fRefValue <= 2.99e38f)
                m_pParser->WriteLine(u"%%REF_VALUE %g", state.m_fRefValue);
            if (state.m_iRefType >= 0 && state.m_iRefType <= 3)
                m_pParser->WriteLine(BKString(kRefTypes[state.m_iRefType]));
            if (state.m_bGroup)
                m_pParser->WriteLine(BKString(u"%GROUP"));
            if (state.m_iParent >= 0)
                m_pParser->WriteLine(u"%%PARENT %d", state.m_iParent);
        }
        return WriteBlockEnd();
    }

    JRFHeaderRecord12 header;
    header.iValue1 = count;
    if (!m_pParser->StartWriteDataBlock(count * kStateRecordSize))
        return SetAllocError(BK_LOCATION("JRFKavrioStateInfoBlock::WriteBlock()"));
    for (int i = 0; i < count; ++i)
    {
        const JRFStateInfoRecord& state = m_aStates[i] ? *m_aStates[i] : kDefault;
        // The order and sizes of these writes must match ReadBinary and add up to
        // kStateRecordSize, since that length is what a reader uses to find the next record.
        m_pParser->Write(kStateRecordSize);
        m_pParser->Write(0);
        m_pParser->Write(state.m_iStateID);
        m_pParser->Write(state.m_iStep);
        WriteName80(state.m_strName);
        m_pParser->Write(state.m_fRefValue);
        m_pParser->Write(state.m_iRefType);
        m_pParser->Write(state.m_bGroup ? 1 : 0);
        m_pParser->Write(state.m_iParent);
    }
    if (!m_pParser->FinishWriteDataBlock(header.iDataSize) ||
        !m_pParser->Write(&header, sizeof(header)) || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

// Before reading, the count of the check pass answers; once there are records, their number does,
// including those added by SetState.
int JRFKavrioStateInfoBlock::GetNumEntries()
{
    return m_aStates.GetCount() > 0 ? m_aStates.GetCount() : m_iStateCount;
}

bool JRFKavrioStateInfoBlock::FreeBlock()
{
    DeleteRecords();
    m_bDataRead = false;
    return true;
}

// Null means either an index out of range or an empty slot. The record stays owned by the block
// and is deleted by FreeBlock.
JRFStateInfoRecord* JRFKavrioStateInfoBlock::GetState(int i)
{
    return i >= 0 && i < m_aStates.GetCount() ? m_aStates[i] : nullptr;
}

// Takes over the record when it succeeds; on false it still belongs to the caller. An index past
// the end enlarges the list: setting state 4 in a list of 2 leaves slots 2 and 3 null. A null
// record empties the slot. INT_MAX is refused because i + 1 would overflow.
bool JRFKavrioStateInfoBlock::SetState(int i, JRFStateInfoRecord* record)
{
    if (i < 0 || i == INT_MAX)
        return false;
    if (i >= m_aStates.GetCount())
    {
        const int old = m_aStates.GetCount();
        if (!m_aStates.SetSize(i + 1))
            return false;
        // Includes slot i itself, as it is compared and deleted below and must hold a defined
        // value by then.
        for (int k = old; k <= i; ++k)
            m_aStates[k] = nullptr;
    }
    // Setting the record that is already there must not delete it, or the slot would keep a
    // dangling pointer.
    if (m_aStates[i] != record)
        delete m_aStates[i];
    m_aStates[i] = record;
    return true;
}
