/*
 * Reads, holds and writes element blocks and element property blocks in the text and the binary
 * form of a JRF file. Work is split in two: ParseBlock takes the header and either counts the text
 * elements or notes the announced binary groups, and ReadBlock later fills the arrays from the
 * same place in the file. Both text passes must therefore walk the lines by the same rules.
 * Elements lie in groups of one type each, and node references are held either as node IDs or as
 * indices from 0, which m_bHoldsNodeIDs records. GetFEMElements joins the groups into one element
 * set, and FreeBlock drops the arrays but keeps the groups, so the data can be read again.
 */
#include "BKOJRFElementBlocks.h"

#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOJRFNodeBlocks.h"
#include "BKOJRFScan.h"
#include "BKOUtils.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace
{
// Appends the decimal digits straight to a reused buffer, so a line of many numbers needs no
// temporary string for each number.
void AppendInt(std::u16string& out, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    // std::to_chars writes no terminating zero, hence the loop up to result.ptr.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* p = digits; p < result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}
} // namespace

// ---------------------------------------------------------------------------------------
// Element type codes

namespace
{
// Binary code of each element type 0 to 19.
constexpr int kElementTypeCodes[20] = {1,  2,  3,  4,  5,  6,  19, 7,  8,  9,
                                       10, 11, 12, 13, 14, 15, 16, 18, 20, 21};

// The element type of a "%" keyword; -1 when the word is no element keyword.
int ElementKeywordType(const BKString& line)
{
    // Only the first word of the line counts; whatever follows the keyword is ignored here.
    const char16_t* word = nullptr;
    int length = 0;
    if (!JRFLineWords(line).Next(word, length))
        return -1;
    for (int type = 0; type <= BK_ELEMENT_UNKNOWN; ++type)
    {
        // Table entries without a keyword cannot be named in a text file and are passed over.
        const char* keyword = BKElementTypeTable[type].m_szKeyword;
        if (!keyword)
            continue;
        int i = 0;
        while (i < length && keyword[i] && word[i] == static_cast<char16_t>(keyword[i]))
            ++i;
        // Both words must end at the same place, so a word that is only the beginning of a
        // keyword, or a keyword with more characters behind it, does not match.
        if (i == length && !keyword[i])
            return type;
    }
    return -1;
}
} // namespace

// Searches the code table backwards: code 19 stands at position 6 and gives type 6, code 18 stands
// at position 17 and gives type 17. A code that is not in the table gives BK_ELEMENT_UNKNOWN
// rather than an error.
int JRFElementTypeFromCode(int code)
{
    // Code 17 is missing from the table, so it is accepted on reading but JRFElementTypeToCode
    // does not produce it.
    if (code == 17)
        return BK_ELEMENT_BEAM;
    for (int type = 0; type < 20; ++type)
    {
        if (kElementTypeCodes[type] == code)
            return type;
    }
    return BK_ELEMENT_UNKNOWN;
}

int JRFElementTypeToCode(int type)
{
    // The table has no entry 999, so a type written with this code reads back as
    // BK_ELEMENT_UNKNOWN.
    return type >= 0 && type < 20 ? kElementTypeCodes[type] : 999;
}

// A type outside the table counts as having no nodes. The callers multiply by this number, so such
// a group asks for no connectivity instead of reading past the table.
int JRFElementGroup::GetNumNodesPerElement() const
{
    if (m_iElementType < 0 || m_iElementType >= BK_NUM_ELEMENT_TYPES)
        return 0;
    return BKElementTypeTable[m_iElementType].m_iNumNodes;
}

// ---------------------------------------------------------------------------------------
// JRFElementBlock

namespace
{
// The full header that WritePartHeaderAndData writes: 31 fields of 4 bytes if the 80-byte text is
// counted as 20 of them.
constexpr int kElementHeaderSize = 124;
// The shortest header accepted ends right after the group count, which occupies bytes 108 to 111.
// The fields behind it are optional when reading.
constexpr int kMinElementHeaderSize = 112;
// Five ints: the header's own size, type code, element count, cross-section block ID and direction
// block ID. The short form holds only the code and the count, 8 bytes.
constexpr int kGroupHeaderSize = 20;

// The node block a block names, or null.
JRFNodeBlock* FindNodeBlock(JRFParser* parser, int nodeBlockID)
{
    // The cast also gives null when the block found under this ID is not a JRFNodeBlock, so
    // callers have a single case to test.
    return parser ? dynamic_cast<JRFNodeBlock*>(parser->FindBlock(JRF_NODES, nodeBlockID))
                  : nullptr;
}

// These directives may stand among the elements. ParseText only notes that they occur; ReadText
// stores the IDs they give in the current group.
bool IsElementGroupDirective(const BKString& line)
{
    return JRFLineIsDirective(line, u"%CROSSECTIONS") || JRFLineIsDirective(line, u"%DIRECTIONS");
}
} // namespace

JRFPartBlock::~JRFPartBlock()
{
    delete[] m_pfColor;
}

BKString JRFPartBlock::GetName() const
{
    // A binary header has one text field, which TakePartHeader stores as the description. Falling
    // back to it gives such a block a name too.
    return m_strName.IsEmpty() ? m_strDescription : m_strName;
}

// The three floats are allocated at the first colour, so a null m_pfColor means that the block has
// none. A later colour overwrites the same array.
bool JRFPartBlock::SetColor(const float* rgb)
{
    if (!m_pfColor)
        m_pfColor = new (std::nothrow) float[3];
    if (!m_pfColor)
        return Error(u"Error Allocation memory");
    std::memcpy(m_pfColor, rgb, 3 * sizeof(float));
    return true;
}

// Gives 1 when the directive was applied, 0 when it is not one of these and the caller should try
// its own, and -1 when storing a colour failed.
int JRFPartBlock::ApplyPartDirective(const BKString& line)
{
    if (JRFLineIsDirective(line, u"%NO_ID"))
        m_bWithIDs = false;
    else if (JRFLineIsDirective(line, u"%WITH_ID"))
        m_bWithIDs = true;
    else if (JRFLineIsDirective(line, u"%NAME"))
        m_strName = GetQuotedString(line);
    else if (JRFLineIsDirective(line, u"%COLORS"))
    {
        float rgb[3];
        // Word 0 is the directive itself, so the three components are words 1 to 3.
        for (int i = 0; i < 3; ++i)
            rgb[i] = JRFLineFloatWord(line, i + 1);
        if (!SetColor(rgb))
            return -1;
    }
    else if (JRFLineIsDirective(line, u"%PART_ID"))
        m_iPartID = JRFLineIntWord(line, 1);
    else if (JRFLineIsDirective(line, u"%MAP_NODE_IDS"))
        m_uMapNodeIDs = JRF_MAP_NODE_IDS;
    else if (JRFLineIsDirective(line, u"%MAP_NODE_INDICES"))
        m_uMapNodeIDs = JRF_MAP_NODE_INDICES;
    else
        return 0;
    return 1;
}

// The order of the reads is the layout of the record. The fields take 4 + 80 + 12 + 4 = 100 bytes,
// which together with the two leading sizes ends at byte 108, where the derived block goes on with
// its own count.
void JRFPartBlock::ReadPartHeader(PartHeader& header)
{
    header.nodeBlockID = m_pParser->ReadOneInt();
    header.text = m_pParser->ReadC80AsString();
    for (float& c : header.color)
        c = m_pParser->ReadOneFloat();
    header.withIDs = m_pParser->ReadOneInt();
}

// Reads the two trailing fields only as far as the header reaches. A header of 120 bytes gives a
// part ID but no kind, and one of 116 gives neither; the missing values stay as PartHeader set
// them. The caller must have read the fields up to byte 116 first if they are present.
void JRFPartBlock::ReadPartHeaderEnd(int headerSize, PartHeader& header)
{
    if (m_pParser->GetReadCount() < headerSize)
        header.partID = m_pParser->ReadOneInt();
    if (m_pParser->GetReadCount() < headerSize)
        header.kind = m_pParser->ReadOneInt();
}

// Copies the values into the block once the caller has read the whole header, so a header cut
// short does not leave the block half changed.
bool JRFPartBlock::TakePartHeader(const PartHeader& header)
{
    m_iNodeBlockID = header.nodeBlockID;
    m_strDescription = header.text;
    m_iPartID = header.partID;
    // Only the low byte of the field tells how nodes are referenced.
    m_uMapNodeIDs = static_cast<uint8_t>(header.kind & 0xFF);
    m_bWithIDs = header.withIDs == 1;
    // A negative first component means that the header carries no colour; only otherwise is one
    // allocated, which can fail.
    return header.color[0] < 0.0f || SetColor(header.color);
}

// These lines must come before the first element line, because reading header directives stops at
// the first line that is none of them.
void JRFPartBlock::WritePartDirectives(bool withIDs, bool holdsIDs)
{
    m_pParser->WriteLine(BKString(withIDs ? u"%WITH_ID" : u"%NO_ID"));
    m_pParser->WriteLine(BKString(holdsIDs ? u"%MAP_NODE_IDS" : u"%MAP_NODE_INDICES"));
    if (m_iPartID >= 0)
        m_pParser->WriteLine(u"%%PART_ID %d", m_iPartID);
}

// Completes the buffered data first, since its size belongs in the header and the header stands
// before the data in the file. The caller must have opened the data block and written its values.
// count1 and count2 fill bytes 108 and 112, whose meaning is the derived block's; an element block
// passes its group count and the flag for long group headers.
bool JRFPartBlock::WritePartHeaderAndData(bool withIDs, bool holdsIDs, int count1, int count2)
{
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    uint8_t record[kElementHeaderSize];
    JRFPutInt(record, kElementHeaderSize);
    JRFPutInt(record + 4, dataSize);
    JRFPutInt(record + 8, m_iNodeBlockID);
    // The name, or the text a binary block came with, so that it survives.
    JRFPutC80(record + 12, GetName());
    // A negative first component is what TakePartHeader takes as no colour.
    JRFPutFloat(record + 92, -1.0f);
    JRFPutFloat(record + 96, -1.0f);
    JRFPutFloat(record + 100, -1.0f);
    JRFPutInt(record + 104, withIDs ? 1 : 0);
    JRFPutInt(record + 108, count1);
    JRFPutInt(record + 112, count2);
    JRFPutInt(record + 116, m_iPartID);
    JRFPutInt(record + 120, holdsIDs ? JRF_MAP_NODE_IDS : JRF_MAP_NODE_INDICES);
    if (!m_pParser->Write(record, kElementHeaderSize) || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}

// The base is given type -1 and the real type is set here.
JRFElementBlock::JRFElementBlock(JRFParser* parser, int blockID) : JRFPartBlock(parser, blockID, -1)
{
    SetClassName("JRFElementBlock");
    m_iBlockType = JRF_ELEMENTS;
}

JRFElementBlock::~JRFElementBlock()
{
    // Inside a destructor the call runs this class's own FreeBlock. It only empties the groups'
    // arrays; the groups themselves are deleted by the next call.
    FreeBlock();
    FreeGroups();
}

void JRFElementBlock::FreeGroups()
{
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
        delete m_apGroups[i];
    m_apGroups.SetSize(0);
}

// The element counts are given only once the data is read, because a binary block has no groups to
// count after the parse alone.
BKString JRFElementBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s\nPart ID: %d", m_strName.GetText(), m_iPartID);
    text += BKString::Formatted(u"\nNode Block ID: #%d", m_iNodeBlockID);
    if (m_bDataRead)
    {
        text += BKString::Formatted(u"\nNum Elements: %d", GetNumElements());
        text += BKString::Formatted(u"\nNum Element Nodes: %d", GetNumElementNodes());
    }
    text += BKString::Formatted(u"\nNum Element Groups: %d", GetNumElementGroups());
    return text;
}

bool JRFElementBlock::ResolveReferences()
{
    // Nothing is left to resolve here: node references are converted group by group in
    // ResolveGroupReferences as the data is read.
    return true;
}

int JRFElementBlock::GetNumEntries()
{
    return GetNumElements();
}

// The block takes ownership of the group and deletes the one it replaces. When the result is false
// the group has not been taken and still belongs to the caller.
bool JRFElementBlock::SetElementGroup(int i, JRFElementGroup* group)
{
    if (i < 0)
        return false;
    if (i >= m_apGroups.GetCount() && !m_apGroups.SetSize(i + 1))
        return false;
    // Setting the same group again must not delete it, or the slot would keep a dangling pointer.
    if (m_apGroups[i] != group)
        delete m_apGroups[i];
    m_apGroups[i] = group;
    return true;
}

int JRFElementBlock::GetNumElements() const
{
    // Summed in 64 bits and capped at INT_MAX, so that groups set one by one cannot turn the total
    // negative.
    int64_t sum = 0;
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
    {
        if (m_apGroups[i])
            sum += m_apGroups[i]->m_iNumElements;
    }
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

int JRFElementBlock::GetNumElementNodes() const
{
    int64_t sum = 0;
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
    {
        const JRFElementGroup* group = m_apGroups[i];
        // Widened before the multiplication: 300 million elements of 8 nodes make 2.4 billion
        // references, more than an int holds.
        if (group)
            sum += static_cast<int64_t>(group->GetNumNodesPerElement()) * group->m_iNumElements;
    }
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// A parsed block goes by what the file stated. A block built in memory goes by its first group
// with connectivity, and the remaining groups are expected to agree; WriteBinary refuses the block
// when one of them has fewer IDs than elements.
bool JRFElementBlock::HasElementIDs() const
{
    if (m_bParsed)
        return m_bWithIDs;
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
    {
        const JRFElementGroup* group = m_apGroups[i];
        if (group && group->m_aiConnectivity.GetCount() > 0)
            return group->m_aiElementIDs.GetCount() > 0;
    }
    return false;
}

bool JRFElementBlock::AppendGroup(int type)
{
    JRFElementGroup* group = new (std::nothrow) JRFElementGroup;
    if (!group)
        return SetAllocError(BK_LOCATION("JRFElementBlock::ParseBlock"));
    group->m_iElementType = type;
    if (!m_apGroups.SetAtGrow(m_apGroups.GetCount(), group))
    {
        // The array did not take the group, so nothing else would delete it.
        delete group;
        return SetAllocError(BK_LOCATION("JRFElementBlock::ParseBlock"));
    }
    return true;
}

bool JRFElementBlock::ParseBlock()
{
    // Reset before each parse, so that ResolveGroupReferences can tell a file that says nothing
    // about node references from one that does.
    m_uMapNodeIDs = JRF_MAP_NODE_UNSTATED;
    return ParseHere(
        [this]
        {
            // Parsing again starts from nothing: the old groups go, and the notes taken from the
            // earlier parse are cleared with them.
            FreeBlock();
            FreeGroups();
            m_bUsesSections = false;
            m_iAnnouncedGroups = 0;
            if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
                return false;
            // Checked after both formats, because every later use of the elements needs the node
            // block they refer to.
            return m_iNodeBlockID >= 0 ||
                   FileError(u"No valid node block is referenced in the header of *ELEMENTS.");
        });
}

// A false result has two meanings, told apart by failed: false means that the line is no header
// directive and so begins the element part, true means that the directive was recognised but could
// not be applied.
bool JRFElementBlock::ApplyHeaderDirective(const BKString& line, bool& failed)
{
    failed = false;
    const int applied = ApplyPartDirective(line);
    if (applied != 0)
    {
        failed = applied < 0;
        return !failed;
    }
    if (JRFLineIsDirective(line, u"%DESCRIPTION"))
        GetDescriptionOrBlockID(line, m_strDescription, m_iDescriptionBlockID);
    else if (JRFLineIsDirective(line, u"%NODES"))
    {
        if (line.Find(u'#') < 0)
        {
            failed = true;
            return FileError(u"No node block ID specified in %NODES. Missing #");
        }
        m_iNodeBlockID = GetReferenceID(line);
    }
    else
        return false;
    return true;
}

// Leaves in line the first line that is not a header directive, already read, for the caller to go
// on with. ParseText and ReadText both begin here, which makes them agree on where the element
// part starts.
bool JRFElementBlock::ApplyHeaderDirectives(BKString& line)
{
    line = m_pParser->ReadLine();
    bool failed = false;
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*') && ApplyHeaderDirective(line, failed))
        line = m_pParser->ReadLine();
    return !failed;
}

bool JRFElementBlock::ParseText()
{
    BKString line;
    if (!ApplyHeaderDirectives(line))
        return false;
    // The next block has already begun. Its line is given back so that the parser finds it again.
    if (JRFStartsWith(line, u'*'))
    {
        m_pParser->UnreadLine();
        return FileError(u"No data in element block");
    }
    // Elements may come before any keyword and are then hexahedra. A keyword on the very first
    // line changes the type of this group instead of adding another.
    if (!AppendGroup(BK_ELEMENT_HEXAHEDRON))
        return false;
    // Element counts of a text file are bounded by its lines; the sums must still fit the
    // int arrays that will hold them.
    int64_t totalElements = 0;
    int64_t totalNodes = 0;
    bool firstLine = true;
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        // Fetched anew for each line, since a keyword may have appended a group. For example, a
        // keyword, two element lines, another keyword and one element line give two groups of 2
        // and 1 elements.
        JRFElementGroup* group = m_apGroups[m_apGroups.GetCount() - 1];
        if (JRFStartsWith(line, u'%'))
        {
            const int type = ElementKeywordType(line);
            if (type >= 0)
            {
                if (firstLine)
                    group->m_iElementType = type;
                else if (!AppendGroup(type))
                    return false;
            }
            else if (IsElementGroupDirective(line))
                m_bUsesSections = true;
            else
            {
                m_pParser->Warning(u"Unknown element type identifier found in block.");
                return FileError(BKString(u"Unknown element type identifier found in block: ") +
                                 JRFLineWord(line, 0));
            }
        }
        else
        {
            // Every line that does not start with % counts as one element. Its words are not
            // looked at until ReadText.
            ++totalElements;
            totalNodes += group->GetNumNodesPerElement();
            if (totalElements > INT_MAX || totalNodes > INT_MAX)
                return FileError(u"Too many elements in element block");
            ++group->m_iNumElements;
        }
        firstLine = false;
        line = m_pParser->ReadLine();
    }
    // The line that ended the loop belongs to the next block.
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

// Takes the header and skips the data. The groups are not known yet, only how many are announced;
// ReadBinary creates them from the data section.
bool JRFElementBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kMinElementHeaderSize, headerSize, dataSize))
        return false;
    PartHeader header;
    ReadPartHeader(header);
    const int numGroups = m_pParser->ReadOneInt();
    int extended = 0;
    // Headers of the minimum length end before this field. The flag then stays 0 and the groups
    // have the short 8-byte headers.
    if (m_pParser->GetReadCount() < headerSize)
        extended = m_pParser->ReadOneInt();
    ReadPartHeaderEnd(headerSize, header);
    if (!SkipRecordRest(headerSize))
        return false;
    m_bExtendedGroupHeaders = (extended & 0xFF) != 0;
    if (!TakePartHeader(header))
        return false;
    const int groupHeaderBytes = m_bExtendedGroupHeaders ? kGroupHeaderSize : 8;
    // Each group needs at least its header, which bounds the count before anything is allocated by
    // it: 3 groups with long headers need 60 bytes of data.
    if (numGroups < 0 ||
        !FitsDataSize(static_cast<int64_t>(numGroups) * groupHeaderBytes, dataSize))
        return FileError(BKString::Formatted(u"Illegal number of element groups: %d", numGroups));
    m_iAnnouncedGroups = numGroups;
    return SkipDataAndCheckEnd(dataSize);
}

// Makes the arrays fit the group's type and element count, which must both be set before. With
// zeroFill false the caller must fill every value or clear the arrays after a failure.
bool JRFElementBlock::AllocateGroup(JRFElementGroup& group, bool zeroFill)
{
    const int64_t nodes =
        static_cast<int64_t>(group.GetNumNodesPerElement()) * group.m_iNumElements;
    if (nodes > INT_MAX)
        return Error(u"Error allocating memory for elements");
    if (nodes >= 1)
    {
        if (!group.m_aiConnectivity.Alloc(static_cast<int>(nodes), -1, true))
            return Error(u"Error allocating memory for elements");
        if (zeroFill)
            group.m_aiConnectivity.SetAll(0);
    }
    else
        group.m_aiConnectivity.Free();
    if (m_bWithIDs && group.m_iNumElements > 0)
    {
        if (!group.m_aiElementIDs.Alloc(group.m_iNumElements, -1, true))
            return Error(u"Error allocating memory for element IDs");
        if (zeroFill)
            group.m_aiElementIDs.SetAll(0);
    }
    else
        group.m_aiElementIDs.Free();
    return true;
}

// Brings the references into the form held in memory. Node IDs stay as they are; node indices
// count from 1 in the file and from 0 here, so 1 5 7 becomes 0 4 6. It must run exactly once after
// each fill, since a second run would shift the indices again.
bool JRFElementBlock::ResolveGroupReferences(JRFElementGroup& group)
{
    bool holdsIDs = m_uMapNodeIDs == JRF_MAP_NODE_IDS;
    if (m_uMapNodeIDs == JRF_MAP_NODE_UNSTATED)
    {
        const JRFNodeBlock* nodes = FindNodeBlock(m_pParser, m_iNodeBlockID);
        // Without a statement in the file the node block decides: references are IDs if it has
        // node IDs. If it is not found they are taken as indices.
        holdsIDs = nodes && nodes->HasNodeIDs();
    }
    m_bHoldsNodeIDs = holdsIDs;
    const int n = group.m_aiConnectivity.GetCount();
    if (!holdsIDs && n > 0 && !BKDecrementAll(group.m_aiConnectivity.GetData(), n))
        return SetError(BK_LOCATION("JRFElementBlock::ReadElements()"), 1007,
                        u"Internal JRF Error!");
    return true;
}

bool JRFElementBlock::ReadElements(JRFElementGroup* group)
{
    if (!group)
        return false;
    const int k = group->GetNumNodesPerElement();
    const int count = group->m_iNumElements;
    // The bytes one element takes in the file: 8 nodes and an ID make 36, so 10 such elements need
    // 360 bytes.
    const int64_t bytesPerElement = 4 * (static_cast<int64_t>(k) + (m_bWithIDs ? 1 : 0));
    // Elements that carry no values are bounded by the section's length, so that a count
    // without data cannot announce more elements than the file could describe.
    const bool fits = bytesPerElement > 0
                          ? static_cast<int64_t>(count) * bytesPerElement <= GetSectionBytes()
                          : count <= m_iSectionLength;
    // Refused before AllocateGroup, so that a count the data cannot back up does not cause a large
    // allocation.
    if (count < 0 || !fits)
        return FileError(BKString::Formatted(
            u"Error reading element data: %d elements reach past the end of the data", count));
    // Every value is read from the file, or the read fails.
    if (!AllocateGroup(*group, false))
        return false;
    if (count > 0)
    {
        int* nodes = group->m_aiConnectivity.GetData();
        if (!m_bWithIDs)
        {
            // Without IDs the node references of the whole group lie one after another and are
            // read in one go.
            if (k > 0)
                m_pParser->ReadInts(nodes, static_cast<int64_t>(k) * count);
        }
        else
        {
            int* ids = group->m_aiElementIDs.GetData();
            // With IDs each element is stored as its ID followed by its nodes, so the two arrays
            // are filled alternately. The loop ends at the first read error instead of running
            // through the remaining count.
            for (int j = 0; j < count && !m_pParser->HasError(); ++j)
            {
                ids[j] = m_pParser->ReadOneInt();
                if (k > 0)
                    m_pParser->ReadInts(nodes + static_cast<int64_t>(j) * k, k);
            }
        }
        if (m_pParser->HasError())
        {
            // A failed read leaves no stale values behind.
            group->m_aiConnectivity.SetAll(0);
            group->m_aiElementIDs.SetAll(0);
            return FileError(u"Error reading element data");
        }
    }
    return ResolveGroupReferences(*group);
}

bool JRFElementBlock::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsBinary() ? ReadBinary() : ReadText(); });
}

bool JRFElementBlock::ReadText()
{
    if (m_apGroups.GetCount() == 0)
        return true;
    // All groups get their room from the counts of the parse before a line is read. They are
    // zeroed because a fault in the lines can end the filling early.
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        if (!AllocateGroup(*m_apGroups[g], true))
            return false;
    }
    // The header directives end where the parse found the element part.
    BKString line;
    if (!ApplyHeaderDirectives(line))
        return false;
    // Groups advance exactly where the parse appended them: at every element keyword but
    // one on the very first line of the element part.
    int g = 0;
    // Elements stored so far in the current group; it starts again from 0 with each group.
    int filled = 0;
    bool firstLine = true;
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        JRFElementGroup* group = m_apGroups[g];
        if (JRFStartsWith(line, u'%'))
        {
            if (ElementKeywordType(line) >= 0)
            {
                if (!firstLine)
                {
                    // A group must be full before the next one begins, and the next one must
                    // exist. Either fault means that the lines no longer match what the parse
                    // counted.
                    if (filled != group->m_iNumElements || g + 1 >= m_apGroups.GetCount())
                        return FileError(u"Internal error. Wrong number of element groups.");
                    ++g;
                    filled = 0;
                }
            }
            else if (JRFLineIsDirective(line, u"%CROSSECTIONS"))
                group->m_iCrossSectionBlockID = GetReferenceID(line);
            else if (JRFLineIsDirective(line, u"%DIRECTIONS"))
                group->m_iDirectionBlockID = GetReferenceID(line);
        }
        else
        {
            // Tested before the line is stored, because the arrays have room for exactly the
            // counted elements.
            if (filled >= group->m_iNumElements)
                return FileError(u"Internal error. Wrong number of elements.");
            JRFLineWords words(line);
            const char16_t* word = nullptr;
            int length = 0;
            if (m_bWithIDs)
            {
                if (!words.Next(word, length))
                    return FileError(u"Error reading element data");
                group->m_aiElementIDs[filled] = JRFWordToInt(word, length);
            }
            const int k = group->GetNumNodesPerElement();
            // Element number filled owns k consecutive references: with k = 8 the third element
            // starts at position 16.
            int* nodes = group->m_aiConnectivity.GetData() + static_cast<int64_t>(filled) * k;
            for (int i = 0; i < k; ++i)
            {
                // A line with too few words is an error; words beyond the last node are ignored.
                if (!words.Next(word, length))
                    return FileError(u"Error reading element data");
                nodes[i] = JRFWordToInt(word, length);
            }
            ++filled;
        }
        firstLine = false;
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    // The end must find the last group current and full, or lines are missing compared with the
    // parse.
    if (g != m_apGroups.GetCount() - 1 || filled != m_apGroups[g]->m_iNumElements)
        return FileError(u"Internal error. Wrong number of elements.");
    // Done only after all lines have passed the checks, once for each group.
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
    {
        if (!ResolveGroupReferences(*m_apGroups[i]))
            return false;
    }
    return true;
}

bool JRFElementBlock::ReadBinary()
{
    m_iSectionLength = 0;
    if (!SkipToData() || !LoadDataSection(&m_iSectionLength))
        return false;
    bool ok = true;
    const int groupHeaderBytes = m_bExtendedGroupHeaders ? kGroupHeaderSize : 8;
    // After FreeBlock the groups are still there and are filled again. They are created at the
    // first read, or anew when an earlier attempt stopped before all of them existed.
    if (m_apGroups.GetCount() != m_iAnnouncedGroups)
    {
        if (static_cast<int64_t>(m_iAnnouncedGroups) * groupHeaderBytes > GetSectionBytes())
            ok = FileError(
                BKString::Formatted(u"Illegal number of element groups: %d", m_iAnnouncedGroups));
        else
        {
            FreeGroups();
            // The type is a placeholder until the group's own header is read below.
            for (int g = 0; ok && g < m_iAnnouncedGroups; ++g)
                ok = AppendGroup(BK_ELEMENT_NULL);
        }
    }
    // Totals over all groups, as GetFEMElements puts them into single arrays indexed by int.
    int64_t totalElements = 0;
    int64_t totalNodes = 0;
    // Each group is a header followed directly by its elements, so a group must be read to its end
    // before the next header can be found. Failures leave the loop with break, not return, so that
    // the data section is still closed below.
    for (int g = 0; ok && g < m_apGroups.GetCount(); ++g)
    {
        JRFElementGroup* group = m_apGroups[g];
        int code = 0;
        int count = 0;
        if (m_bExtendedGroupHeaders)
        {
            const int size = m_pParser->ReadOneInt();
            code = m_pParser->ReadOneInt();
            count = m_pParser->ReadOneInt();
            const int crossSection = m_pParser->ReadOneInt();
            const int direction = m_pParser->ReadOneInt();
            if (m_pParser->HasError())
            {
                ok = FileError(u"Error reading element data");
                break;
            }
            if (!CheckHeaderSize(size, kGroupHeaderSize))
            {
                ok = false;
                break;
            }
            // A header may be longer than the five known fields; the rest is skipped to reach the
            // first element.
            if (!m_pParser->SkipBytes(size - kGroupHeaderSize))
            {
                ok = FileError(u"Error reading element data");
                break;
            }
            group->m_iCrossSectionBlockID = crossSection;
            group->m_iDirectionBlockID = direction;
            if (crossSection >= 0 || direction >= 0)
                m_bUsesSections = true;
        }
        else
        {
            code = m_pParser->ReadOneInt();
            count = m_pParser->ReadOneInt();
            if (m_pParser->HasError())
            {
                ok = FileError(u"Error reading element data");
                break;
            }
        }
        // Set before the sums, because the nodes per element follow from the type.
        group->m_iElementType = JRFElementTypeFromCode(code);
        totalElements += count;
        totalNodes += static_cast<int64_t>(group->GetNumNodesPerElement()) * count;
        // A negative count is refused by its own test, as the totals could hide it behind the
        // elements of earlier groups.
        if (count < 0 || totalElements > INT_MAX || totalNodes > INT_MAX)
        {
            ok = FileError(BKString::Formatted(u"Illegal number of elements: %d", count));
            break;
        }
        group->m_iNumElements = count;
        ok = ReadElements(group);
    }
    m_pParser->FinishReadDataBlock();
    return ok;
}

bool JRFElementBlock::FreeBlock()
{
    // The groups keep their types and counts. ReadText relies on those counts to allocate and
    // check, so only the arrays may go here.
    for (int i = 0; i < m_apGroups.GetCount(); ++i)
    {
        if (m_apGroups[i])
        {
            m_apGroups[i]->m_aiConnectivity.Free();
            m_apGroups[i]->m_aiElementIDs.Free();
        }
    }
    m_bDataRead = false;
    return true;
}

bool JRFElementBlock::WriteBlock()
{
    if (m_iNodeBlockID < 0)
        return Error(u"No node block defined");
    if (!StartWriteBlock())
        return false;
    // References held as node IDs are written as such, whatever the file said.
    const bool holdsIDs = WritesNodeIDs();
    const bool ok = m_pParser->IsBinary() ? WriteBinary(holdsIDs) : WriteText(holdsIDs);
    if (!ok)
        return false;
    return WriteBlockEnd();
}

// Writes what ParseText and ReadText take apart again: header directives first, then for each
// group its keyword, its section directives and one line per element. The first group's keyword
// comes straight after the header, so it sets the type of the group the reader starts with.
bool JRFElementBlock::WriteText(bool holdsIDs)
{
    m_pParser->WriteLine(u"%%NODES #%d", m_iNodeBlockID);
    if (!m_strName.IsBlank())
        m_pParser->WriteLine(u"%%NAME \"%s\"", m_strName.GetText());
    const bool withIDs = HasElementIDs();
    WritePartDirectives(withIDs, holdsIDs);
    // Indices are held from 0 and written from 1, the reverse of ResolveGroupReferences; node IDs
    // are written unchanged.
    const int offset = holdsIDs ? 0 : 1;
    std::u16string out;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        if (!group)
            continue;
        const int type = group->m_iElementType;
        m_pParser->WriteLine(type >= 0 && type <= BK_ELEMENT_UNKNOWN ? BKElementTypeGetKeyword(type)
                                                                     : BKString(u"%UNKNOWN"));
        if (group->m_iCrossSectionBlockID >= 0)
            m_pParser->WriteLine(u"%%CROSSECTIONS #%d", group->m_iCrossSectionBlockID);
        if (group->m_iDirectionBlockID >= 0)
            m_pParser->WriteLine(u"%%DIRECTIONS #%d", group->m_iDirectionBlockID);
        const int k = group->GetNumNodesPerElement();
        const int count = group->m_iNumElements;
        const bool groupIDs = withIDs && group->m_aiElementIDs.GetCount() >= count;
        // Tested before the loop reads k references for each element, for instance when the arrays
        // have been freed.
        if (static_cast<int64_t>(k) * count > group->m_aiConnectivity.GetCount())
            return Error(u"Element group holds fewer node references than elements");
        const int* nodes = group->m_aiConnectivity.GetData();
        for (int j = 0; j < count; ++j)
        {
            out.clear();
            if (groupIDs)
            {
                AppendInt(out, group->m_aiElementIDs[j]);
                out.push_back(u' ');
            }
            for (int i = 0; i < k; ++i)
            {
                AppendInt(out, nodes[static_cast<int64_t>(j) * k + i] + offset);
                out.push_back(u' ');
            }
            // An element without ID and nodes still needs a line of its own: blank lines
            // are no data lines.
            if (out.empty())
                out = u"0";
            m_pParser->WriteLine(BKString(out.c_str()));
        }
    }
    return !m_pParser->HasError() || FileError(u"Error writing data block to file");
}

// Goes through the groups twice: first to check them and add up the size, which
// StartWriteDataBlock needs in advance, then to write them. The second pass relies on the first
// for groups that are not null and arrays that are long enough.
bool JRFElementBlock::WriteBinary(bool holdsIDs)
{
    const bool withIDs = HasElementIDs();
    int64_t size = 0;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        if (!group)
            return Error(u"Empty element group");
        const int64_t k = group->GetNumNodesPerElement();
        if (k * group->m_iNumElements > group->m_aiConnectivity.GetCount() ||
            (withIDs && group->m_aiElementIDs.GetCount() < group->m_iNumElements))
            return Error(u"Element group holds fewer values than elements");
        // A group of 10 elements with 8 nodes takes 320 bytes and a header of 20; with IDs another
        // 40, together 380.
        size += 4 * k * group->m_iNumElements + kGroupHeaderSize;
        if (withIDs)
            size += 4 * static_cast<int64_t>(group->m_iNumElements);
    }
    if (size > INT_MAX)
        return Error(u"Element block too large to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(BK_LOCATION("JRFElementBlock::WriteBlock()"));
    const int offset = holdsIDs ? 0 : 1;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        uint8_t header[kGroupHeaderSize];
        JRFPutInt(header, kGroupHeaderSize);
        JRFPutInt(header + 4, JRFElementTypeToCode(group->m_iElementType));
        JRFPutInt(header + 8, group->m_iNumElements);
        JRFPutInt(header + 12, group->m_iCrossSectionBlockID);
        JRFPutInt(header + 16, group->m_iDirectionBlockID);
        m_pParser->Write(header, kGroupHeaderSize);
        const int k = group->GetNumNodesPerElement();
        const int* nodes = group->m_aiConnectivity.GetData();
        for (int j = 0; j < group->m_iNumElements; ++j)
        {
            // The ID goes before the nodes of each element, in the order in which ReadElements
            // takes them back.
            if (withIDs)
                m_pParser->Write(group->m_aiElementIDs[j]);
            for (int i = 0; i < k; ++i)
                m_pParser->Write(nodes[static_cast<int64_t>(j) * k + i] + offset);
        }
    }
    // The last argument marks the long group headers written above. With 0 in its place a reader
    // would expect 8-byte headers and misread the data.
    return WritePartHeaderAndData(withIDs, holdsIDs, m_apGroups.GetCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Element queries

BKDataFEMElements* JRFElementBlock::GetFEMElements(bool takeData)
{
    if (!m_bDataRead && !ReadBlock())
        return nullptr;
    const int n = GetNumElements();
    const int m = GetNumElementNodes();
    const int numGroups = m_apGroups.GetCount();
    // Every group is checked before anything is allocated, as the copies below trust the counts. A
    // block built in memory can hold a null group or one without data.
    for (int g = 0; g < numGroups; ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        if (!group ||
            static_cast<int64_t>(group->GetNumNodesPerElement()) * group->m_iNumElements >
                group->m_aiConnectivity.GetCount() ||
            (HasElementIDs() && group->m_aiElementIDs.GetCount() < group->m_iNumElements))
        {
            Error(u"Element data not read");
            return nullptr;
        }
    }
    // Node indices must lie within the node block; node IDs are the caller's to map.
    int64_t numNodes = INT64_MAX;
    if (!m_bHoldsNodeIDs)
    {
        const JRFNodeBlock* nodes = FindNodeBlock(m_pParser, m_iNodeBlockID);
        if (!nodes)
        {
            Error(BKString::Formatted(
                u"Element block #%d refers to node block #%d. The node block is not found.",
                m_iBlockID, m_iNodeBlockID));
            return nullptr;
        }
        numNodes = nodes->GetNodeCount();
    }

    BKDataFEMElements* elements = new (std::nothrow) BKDataFEMElements;
    const bool withIDs = HasElementIDs();
    // Only data that can be read again from the file is given away. A single group's arrays
    // that hold exactly the elements are handed over whole.
    const bool release = takeData && m_bParsed;
    // With several groups the arrays have to be joined, so only a lone group can hand its own
    // over.
    JRFElementGroup* single = release && numGroups == 1 ? m_apGroups[0] : nullptr;
    // An array that is borrowed, or whose length differs from the number of references, is copied
    // instead.
    const bool moveNodes = single && m > 0 && single->m_aiConnectivity.GetCount() == m &&
                           single->m_aiConnectivity.IsOwner();
    const bool moveIDs = single && withIDs && n > 0 && single->m_aiElementIDs.GetCount() == n &&
                         single->m_aiElementIDs.IsOwner();
    // No connectivity is allocated if the group's array is about to be attached. One type for all
    // elements is enough with a single group; more than one need a type per element.
    if (!elements ||
        !elements->Allocate(n, moveNodes ? 0 : m, numGroups > 1, withIDs, false, 0, true))
    {
        delete elements;
        SetAllocError(BK_LOCATION("JRFElementBlock::GetFEMElements"));
        return nullptr;
    }
    if (numGroups == 1)
        elements->SetElementType(m_apGroups[0]->m_iElementType);
    // Detach empties the group's array and Attach passes it on, so it has one owner throughout.
    // The group's type and count stay and still serve the loop below.
    if (moveNodes)
        elements->m_aiConnectivity.Attach(single->m_aiConnectivity.Detach(), m);
    if (moveIDs)
        elements->m_paiElementIDs->Attach(single->m_aiElementIDs.Detach(), n);
    // j counts the elements and s the node references of the groups already handled.
    int j = 0;
    int s = 0;
    int* connectivity = elements->m_aiConnectivity.GetData();
    int* starts = elements->m_aiElementStart.GetData();
    // The starts follow from the groups; what can still be wrong is a type out of the table
    // or a node index outside the node block.
    bool typesKnown = true;
    for (int g = 0; g < numGroups; ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        const int c = group->GetNumNodesPerElement();
        const int count = group->m_iNumElements;
        typesKnown =
            typesKnown && group->m_iElementType >= 0 && group->m_iElementType <= BK_ELEMENT_UNKNOWN;
        if (c > 0 && count > 0 && !moveNodes)
            std::memcpy(connectivity + s, group->m_aiConnectivity.GetData(),
                        static_cast<size_t>(c) * static_cast<size_t>(count) * sizeof(int));
        if (withIDs && count > 0 && !moveIDs)
            std::memcpy(elements->m_paiElementIDs->GetData() + j, group->m_aiElementIDs.GetData(),
                        static_cast<size_t>(count) * sizeof(int));
        // Two elements of 8 nodes followed by three of 4 get the starts 0, 8, 16, 20 and 24, and s
        // ends at 28, the total number of references.
        for (int k = 0; k < count; ++k, s += c)
            starts[j + k] = s;
        if (numGroups > 1)
            for (int k = 0; k < count; ++k)
                elements->SetElementTypeAt(j + k, group->m_iElementType);
        j += count;
    }
    elements->SetNumElements(n);
    // Only after the last copy, since this frees the arrays the loop reads. It also clears
    // m_bDataRead, which makes the next call read the file again.
    if (release)
        FreeBlock();
    // The full check, which names what is wrong, runs only when the quick one finds a fault.
    const BKIntArray& nodes = elements->m_aiConnectivity;
    const bool valid = typesKnown && s == nodes.GetCount() &&
                       JRFAllInRange(nodes.GetData(), nodes.GetCount(), numNodes);
    if (!valid && !BKValidateElementConnectivity(*elements, numNodes, this))
    {
        delete elements;
        return nullptr;
    }
    return elements;
}

// Collects the IDs in group order. It does not read the data itself, so without an earlier
// ReadBlock a parsed block gives an empty array. Groups without IDs add nothing; positions match
// element indices only if every group has all of its IDs.
bool JRFElementBlock::GetCombinedElementIDArray(BKIntArray& out)
{
    const int n = GetNumElements();
    if (!out.Alloc(n, -1, false) && n > 0)
        return SetAllocError(BK_LOCATION("JRFElementBlock::GetCombinedElementIDArray()"));
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        if (!group)
            continue;
        // Never more than the room the group's count reserved.
        const int ids = group->m_aiElementIDs.GetCount() < group->m_iNumElements
                            ? group->m_aiElementIDs.GetCount()
                            : group->m_iNumElements;
        if (ids > 0)
            out.AppendNoCheck(group->m_aiElementIDs.GetData(), ids);
    }
    return true;
}

// The index counts through the groups in order: with groups of 4 and 3 elements, an ID at position
// 2 of the second gives 6. If several groups hold the ID the first one wins; -1 means that none
// does.
int JRFElementBlock::FindElementIndex(int elementID) const
{
    int before = 0;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFElementGroup* group = m_apGroups[g];
        if (!group)
            continue;
        const int position = group->m_aiElementIDs.Find(elementID);
        if (position >= 0 && position < group->m_iNumElements)
            return before + position;
        before += group->m_iNumElements;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// JRFElementPropertiesBlock

namespace
{
// Four ints, namely header size, data size, number of IDs and element block ID, followed by the
// 80-byte name.
constexpr int kPropertiesHeaderSize = 96;
}

JRFElementPropertiesBlock::JRFElementPropertiesBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFElementProp");
    m_iBlockType = JRF_ELEMENTPROPERTIES;
}

JRFElementPropertiesBlock::~JRFElementPropertiesBlock() = default;

bool JRFElementPropertiesBlock::ResolveReferences()
{
    return true;
}

int JRFElementPropertiesBlock::GetNumEntries()
{
    return m_iNumPropertyIDs;
}

// Called in the parse and again in the read, which sets the same values twice. Other directives
// are passed over without an error.
void JRFElementPropertiesBlock::ApplyDirective(const BKString& line)
{
    if (JRFLineIsDirective(line, u"%NAME"))
        m_strName = GetQuotedString(line);
    else if (JRFLineIsDirective(line, u"%ELEMENTS"))
        m_iElementBlockID = GetReferenceID(line);
}

// Decides whether a text line counts as a property ID: after blanks and an optional sign there
// must be a digit. "-5" gives a value, "- 5" does not. Parse and read both use it, so they skip
// the same lines; value is left alone when the result is false.
bool JRFElementPropertiesBlock::GetLineValue(const BKString& line, int& value)
{
    const char16_t* text = line.GetText();
    const int length = line.GetLength();
    int i = 0;
    while (i < length && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' ||
                          text[i] == u'\n' || text[i] == u'\f' || text[i] == u'\v'))
        ++i;
    int digits = i;
    if (digits < length && (text[digits] == u'+' || text[digits] == u'-'))
        ++digits;
    if (digits >= length || text[digits] < u'0' || text[digits] > u'9')
        return false;
    value = JRFWordToInt(text + i, length - i);
    return true;
}

bool JRFElementPropertiesBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeBlock();
            m_iNumPropertyIDs = 0;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFElementPropertiesBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kPropertiesHeaderSize, headerSize, dataSize))
        return false;
    const int count = m_pParser->ReadOneInt();
    const int elementBlockID = m_pParser->ReadOneInt();
    const BKString name = m_pParser->ReadC80AsString();
    if (!SkipRecordRest(headerSize))
        return false;
    // Compared with the data size in 64 bits before the count is kept, since ReadBinary allocates
    // by it.
    if (count < 0 || !FitsDataSize(4 * static_cast<int64_t>(count), dataSize))
        return FileError(BKString::Formatted(u"Illegal number of property IDs: %d", count));
    m_iNumPropertyIDs = count;
    m_iElementBlockID = elementBlockID;
    m_strName = name.GetTrimmed();
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFElementPropertiesBlock::ParseText()
{
    int64_t count = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        int value = 0;
        if (JRFStartsWith(line, u'%'))
            ApplyDirective(line);
        else if (GetLineValue(line, value) && ++count > INT_MAX)
            return FileError(u"Too many property IDs");
    }
    m_iNumPropertyIDs = static_cast<int>(count);
    return true;
}

bool JRFElementPropertiesBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (m_pParser->IsBinary() ? ReadBinary() : ReadText())
                return true;
            // A failed read leaves no partly filled array behind.
            m_aiPropertyIDs.Free();
            return false;
        });
}

bool JRFElementPropertiesBlock::ReadBinary()
{
    const int count = m_iNumPropertyIDs;
    if (!SkipToData() || !LoadDataSection(nullptr, 4 * static_cast<int64_t>(count)))
        return false;
    // Created only once the section is loaded; as a local object it is destroyed on each return
    // below.
    JRFDataSectionGuard guard(m_pParser);
    if (count > 0 && 4 * static_cast<int64_t>(count) > GetSectionBytes())
        return FileError(BKString::Formatted(
            u"Error reading data block from file: %d property IDs reach past the end of the "
            u"data",
            count));
    if (count > 0 && !m_aiPropertyIDs.Alloc(count, -1, true))
        return SetAllocError(BK_LOCATION("JRFElementPropertiesBlock::ReadBlock()"));
    if (!ReadData(count > 0 ? m_aiPropertyIDs.GetData() : nullptr, 1, count, nullptr))
        return FileError(u"Error reading data block from file");
    return true;
}

bool JRFElementPropertiesBlock::ReadText()
{
    m_aiPropertyIDs.Free();
    // Room is reserved but the array stays empty, so that its own count tells how many values have
    // been added.
    if (m_iNumPropertyIDs > 0 && !m_aiPropertyIDs.Alloc(m_iNumPropertyIDs, -1, false))
        return SetAllocError(BK_LOCATION("JRFElementPropertiesBlock::ReadBlock()"));
    BKString line;
    while (ReadBlockLine(line))
    {
        int value = 0;
        if (JRFStartsWith(line, u'%'))
            ApplyDirective(line);
        else if (GetLineValue(line, value))
        {
            // More values than the parse counted would outgrow the reserved room; fewer are caught
            // after the loop.
            if (m_aiPropertyIDs.GetCount() >= m_iNumPropertyIDs)
                return FileError(u"Internal error. Wrong number of property IDs.");
            m_aiPropertyIDs.Add(value);
        }
    }
    return m_aiPropertyIDs.GetCount() == m_iNumPropertyIDs ||
           FileError(u"Internal error. Wrong number of property IDs.");
}

bool JRFElementPropertiesBlock::FreeBlock()
{
    // The number of IDs from the parse is kept, because the next read allocates and checks by it.
    m_aiPropertyIDs.Free();
    m_bDataRead = false;
    return true;
}

bool JRFElementPropertiesBlock::WriteBlock()
{
    if (!StartWriteBlock())
        return false;
    const int count = m_aiPropertyIDs.GetCount();
    if (m_pParser->IsBinary())
    {
        if (!m_pParser->StartWriteDataBlock(4 * count))
            return SetAllocError(BK_LOCATION("JRFElementPropertiesBlock::WriteBlock()"));
        for (int i = 0; i < count; ++i)
            m_pParser->Write(m_aiPropertyIDs[i]);
        int dataSize = 0;
        // The data is buffered first and its size asked for, because the header with that size has
        // to be written ahead of it.
        if (!m_pParser->FinishWriteDataBlock(dataSize))
            return FileError(u"Error writing data block to file");
        uint8_t record[kPropertiesHeaderSize];
        JRFPutInt(record, kPropertiesHeaderSize);
        JRFPutInt(record + 4, dataSize);
        JRFPutInt(record + 8, count);
        JRFPutInt(record + 12, m_iElementBlockID);
        JRFPutC80(record + 16, m_strName);
        if (!m_pParser->Write(record, kPropertiesHeaderSize) || !m_pParser->WriteDataBlock())
            return FileError(u"Error writing data block to file");
    }
    else
    {
        if (!m_strName.IsBlank())
            m_pParser->WriteLine(u"%%NAME \"%s\"", m_strName.GetText());
        if (m_iElementBlockID > 0)
            m_pParser->WriteLine(u"%%ELEMENTS #%d", m_iElementBlockID);
        std::u16string out;
        for (int i = 0; i < count; ++i)
        {
            out.clear();
            AppendInt(out, m_aiPropertyIDs[i]);
            m_pParser->WriteLine(BKString(out.c_str()));
        }
        m_pParser->WriteLine(BKString());
    }
    return WriteBlockEnd();
}
