/*
 * Parses, loads and writes the geometry blocks of a JRF file, in text and binary form: face sets,
 * cross-sections, directions and the geometry steps that list which part blocks belong to them.
 * Loading takes two passes: ParseBlock checks the header and counts the entries, then ReadBlock
 * goes over the same data and fills arrays sized from those counts, so both passes must judge a
 * line or record alike. Binary writers fill a data buffer of a size computed beforehand, then put
 * out the header record and the data. Face sets refer to a node block and geometry steps to part
 * blocks by ID, looked up through the parser when needed. JRFCreateGeometryBlock makes the empty
 * block object for a type index.
 */
#include "BKOJRFGeometryBlocks.h"

#include "BKOIFSGeometry.h"
#include "BKOJRFBlockFactory.h"
#include "BKOJRFNodeBlocks.h"
#include "BKOUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Reads a binary header record that holds one count of records of at least recordBytes
// each, and checks the count against the data size; false after recording the error.
bool ReadCountRecord(JRFBlock& block, JRFParser* parser, int recordBytes, const char16_t* what,
                     int& count, int& dataSize)
{
    int headerSize = 0;
    // Twelve bytes are the least this record can have: its own size, the data size and the count,
    // four bytes each.
    if (!block.ReadRecordStart(12, headerSize, dataSize))
        return false;
    count = parser->ReadOneInt();
    // A header longer than the fields read here is accepted; the extra bytes are passed over so
    // that the parser stands at the data.
    if (!block.SkipRecordRest(headerSize))
        return false;
    // The product is taken in 64 bits: 200,000,000 records of 12 bytes make 2.4 billion, more than
    // an int holds, and a wrapped value could pass the size check.
    if (count < 0 || !block.FitsDataSize(recordBytes * static_cast<int64_t>(count), dataSize))
        return block.FileError(BKString::Formatted(u"Illegal number of %s: %d", what, count));
    return true;
}

// Gives null without a parser, when the ID is not found, and when the block found is not a
// JRFNodeBlock, so callers need a single null check.
JRFNodeBlock* FindNodeBlock(JRFParser* parser, int nodeBlockID)
{
    return parser ? dynamic_cast<JRFNodeBlock*>(parser->FindBlock(JRF_NODES, nodeBlockID))
                  : nullptr;
}
} // namespace

// The block starts with ID 0. Null stands both for a type that is not handled here and for a
// failed allocation, so a caller cannot tell the two apart from the result.
JRFBlock* JRFCreateGeometryBlock(int typeIndex, JRFParser* parser)
{
    switch (typeIndex)
    {
    case JRF_INDEXEDFACESET:
        return new (std::nothrow) JRFIndexedFaceSetBlock(parser, 0);
    case JRF_ELEMENTS:
        return new (std::nothrow) JRFElementBlock(parser, 0);
    case JRF_KAVRIOGEOMETRY:
        return new (std::nothrow) JRFKavrioGeometryBlock(parser, 0);
    case JRF_CROSSECTIONS:
        return new (std::nothrow) JRFCrossections(parser, 0);
    case JRF_DIRECTIONS:
        return new (std::nothrow) JRFDirections(parser, 0);
    case JRF_ELEMENTPROPERTIES:
        return new (std::nothrow) JRFElementPropertiesBlock(parser, 0);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// JRFIndexedFaceSetBlock

namespace
{
// Smallest header record that ParseBinary accepts for a face set. Longer headers pass, with their
// extra bytes skipped.
constexpr int kMinIFSHeaderSize = 116;
// Polygon sizes of display face sets are bytes.
constexpr int kMaxPolygonNodes = 255;
} // namespace

JRFIndexedFaceSetBlock::JRFIndexedFaceSetBlock(JRFParser* parser, int blockID)
    : JRFPartBlock(parser, blockID, 0)
{
    SetClassName("JRFIndexedFace");
    m_iBlockType = JRF_INDEXEDFACESET;
}

JRFIndexedFaceSetBlock::~JRFIndexedFaceSetBlock() = default;

BKString JRFIndexedFaceSetBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s\nPart ID: %d", m_strName.GetText(), m_iPartID);
    return text;
}

// Counts the polygons that are loaded, not m_iNumPolygons from the parse, so the count found in
// the file does not show here until ReadBlock has run.
int JRFIndexedFaceSetBlock::GetNumEntries()
{
    return m_aiPolygonStarts.GetCount();
}

void JRFIndexedFaceSetBlock::FreeArrays()
{
    m_aiConnectivity.Free();
    m_aiPolygonStarts.Free();
    m_aiPolygonIDs.Free();
}

// Clearing the flag makes the next ReadBlock load the arrays again. The counts taken by the parse
// are kept, so no second parse is needed for that.
bool JRFIndexedFaceSetBlock::FreeBlock()
{
    FreeArrays();
    m_bDataRead = false;
    return true;
}

// The node mapping goes back to unstated before the parse, so that a statement from an earlier
// parse cannot decide how ReadPolygons takes the references of this one.
bool JRFIndexedFaceSetBlock::ParseBlock()
{
    m_uMapNodeIDs = JRF_MAP_NODE_UNSTATED;
    return ParseHere(
        [this]
        {
            FreeBlock();
            if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
                return false;
            // A negative ID after a good parse means that the header named no node block. Without
            // one, the references have nothing to point to, so the block fails here and not later
            // in ReadPolygons.
            return m_iNodeBlockID >= 0 ||
                   FileError(
                       u"No valid node block is referenced in the header of *INDEXEDFACESET.");
        });
}

// First pass over a text block: takes the directives, then counts polygons and node references
// without storing them. ReadText allocates by these counts and fails if its own count differs.
bool JRFIndexedFaceSetBlock::ParseText()
{
    m_iNumPolygons = 0;
    m_iNumReferences = 0;
    BKString line = m_pParser->ReadLine();
    while (JRFStartsWith(line, u'%'))
    {
        // A negative result is an error, zero means the directive is not one of the common part
        // directives and is judged here, and a positive one means it has been dealt with.
        const int applied = ApplyPartDirective(line);
        if (applied < 0)
            return false;
        if (applied == 0)
        {
            if (JRFLineIsDirective(line, u"%DESCRIPTION"))
                m_strDescription = GetQuotedString(line);
            else if (!JRFLineIsDirective(line, u"%NODES"))
                return FileError(u"Illegal token found");
            else if (line.Find(u'#') < 0)
                return FileError(u"No node block ID specified in %NODES. Missing #ID.");
            else
                m_iNodeBlockID = GetReferenceID(line);
        }
        line = m_pParser->ReadLine();
    }
    // The next block's header follows straight after the directives. It is pushed back before
    // failing, so that the parser can still meet it. An empty line at this place is no error and
    // gives a set of 0 polygons.
    if (JRFStartsWith(line, u'*'))
    {
        m_pParser->UnreadLine();
        return FileError(u"No data in indexed face set block.");
    }
    // Counted in 64 bits so that passing INT_MAX can be seen by the check in the loop before the
    // totals are narrowed to int.
    int64_t polygons = 0;
    int64_t references = 0;
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFStartsWith(line, u'%'))
            return FileError(u"A directive (%XX) was found in the data section.");
        // With polygon IDs the first word of a line is the ID and not a reference: "7 1 2 -3" has
        // four words but three references.
        const int lineReferences = JRFLineWords(line).CountRest() - (m_bWithIDs ? 1 : 0);
        // A polygon needs a reference of its own to end it.
        if (lineReferences < 1)
            return FileError(u"Polygon without node references in indexed face set block.");
        references += lineReferences;
        // The polygon count needs no limit of its own: a polygon adds at least one reference, so
        // it cannot exceed the reference count, which is held to INT_MAX.
        ++polygons;
        if (references > INT_MAX)
            return FileError(u"Too many node references in indexed face set block.");
        line = m_pParser->ReadLine();
    }
    // The header line of the next block ended the loop and has been consumed, so it is handed back
    // for the parser to read again.
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    m_iNumPolygons = static_cast<int>(polygons);
    m_iNumReferences = static_cast<int>(references);
    return true;
}

bool JRFIndexedFaceSetBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kMinIFSHeaderSize, headerSize, dataSize))
        return false;
    PartHeader header;
    ReadPartHeader(header);
    // The two counts lie between the two parts of the part header, so these reads must keep their
    // order; moving one shifts all the fields after it.
    const int polygons = m_pParser->ReadOneInt();
    const int references = m_pParser->ReadOneInt();
    ReadPartHeaderEnd(headerSize, header);
    if (!SkipRecordRest(headerSize) || !TakePartHeader(header))
        return false;
    // Every polygon ends with a reference of its own.
    const int64_t values = static_cast<int64_t>(references) + (m_bWithIDs ? polygons : 0);
    // Polygons of at least 0 and references of at least polygons also rule out negative
    // references. For 10 polygons with IDs and 40 references the data need 50 values, or 200
    // bytes, which must fit the announced data size.
    if (polygons < 0 || references < polygons || !FitsDataSize(4 * values, dataSize))
        return FileError(BKString::Formatted(
            u"Illegal polygon (%d) or node reference (%d) count in indexed face set block.",
            polygons, references));
    m_iNumPolygons = polygons;
    m_iNumReferences = references;
    // The data are stepped over for now; ReadBinary comes back to them through SkipToData.
    return SkipDataAndCheckEnd(dataSize);
}

// The arrays are emptied before the load, and again when it fails, so a failed read does not leave
// half-filled arrays behind for GetIFS or WriteBlock.
bool JRFIndexedFaceSetBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            FreeArrays();
            if (ReadPolygons())
                return true;
            FreeArrays();
            return false;
        });
}

// Loads the arrays in file numbering, then settles whether the references are node IDs or
// positions in the node block. Positions count from 1 in the file and from 0 in memory.
bool JRFIndexedFaceSetBlock::ReadPolygons()
{
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    const JRFNodeBlock* nodes = FindNodeBlock(m_pParser, m_iNodeBlockID);
    if (!nodes)
        return Error(BKString::Formatted(
            u"IFS block #%d refers to node block #%d. The node block is not found.", m_iBlockID,
            m_iNodeBlockID));
    // A mapping stated in the file decides; if none was stated, the references count as IDs
    // exactly when the node block has IDs. That is why the node block must be found before this
    // point.
    m_bHoldsNodeIDs = m_uMapNodeIDs == JRF_MAP_NODE_IDS ||
                      (m_uMapNodeIDs == JRF_MAP_NODE_UNSTATED && nodes->HasNodeIDs());
    const int n = m_aiConnectivity.GetCount();
    // The end marks are gone by now, so a plain decrement is enough: "1 2 -3" was loaded as 1 2 3
    // and becomes 0 1 2. IDs are left as they are.
    if (!m_bHoldsNodeIDs && n > 0 && !BKDecrementAll(m_aiConnectivity.GetData(), n))
        return SetError(BK_LOCATION("JRFIndexedFaceSetBlock::ReadBlock()"), 1007,
                        u"Internal JRF Error!");
    return true;
}

// Second pass over the text: walks the lines that ParseText counted and stores their values. The
// limits are tested again while filling, as the arrays have just the room that the parse
// announced.
bool JRFIndexedFaceSetBlock::ReadText()
{
    const int polygons = m_iNumPolygons;
    const int references = m_iNumReferences;
    // Arrays with a count of 0 are not allocated, so an empty face set loads without being taken
    // for a lack of memory.
    if ((references > 0 && !m_aiConnectivity.Alloc(references, -1, true)) ||
        (polygons > 0 && !m_aiPolygonStarts.Alloc(polygons, -1, true)) ||
        (m_bWithIDs && polygons > 0 && !m_aiPolygonIDs.Alloc(polygons, -1, true)))
        return Error(u"Out of memory.");
    BKString line = m_pParser->ReadLine();
    while (JRFStartsWith(line, u'%'))
        line = m_pParser->ReadLine();
    int* connectivity = m_aiConnectivity.GetData();
    int p = 0;
    int r = 0;
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFStartsWith(line, u'%') || p >= polygons)
            return FileError(u"Internal error. Wrong number of polygons.");
        JRFLineWords words(line);
        const char16_t* word = nullptr;
        int length = 0;
        // Takes the ID word off the line first, so that the inner loop sees references alone.
        if (m_bWithIDs && words.Next(word, length))
            m_aiPolygonIDs[p] = JRFWordToInt(word, length);
        // Keeps the position of the polygon's first reference. Polygons of 3 and 4 nodes get the
        // starts 0 and 3.
        const int start = r;
        while (words.Next(word, length))
        {
            if (r >= references)
                return FileError(u"Internal error. Wrong number of connectivities.");
            connectivity[r++] = JRFWordToInt(word, length);
        }
        if (r == start)
            return FileError(u"Internal error. Wrong number of connectivities.");
        // The file marks the last reference of a polygon by a minus sign, which is taken off here:
        // "1 2 3 -4" is stored as 1 2 3 4. In text the polygon ends with its line, so the sign is
        // not used to find the end.
        connectivity[r - 1] = -connectivity[r - 1];
        m_aiPolygonStarts[p++] = start;
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    // Too many entries fail inside the loop; this catches too few, which would leave array
    // elements unset.
    if (p != polygons)
        return FileError(u"Internal error. Wrong number of polygons.");
    if (r != references)
        return FileError(u"Internal error. Wrong number of connectivities.");
    return true;
}

// Reads the integers in one call and then cuts them into polygons. With polygon IDs, the data hold
// for each polygon its ID followed by its references; without them, references alone.
bool JRFIndexedFaceSetBlock::ReadBinary()
{
    const int polygons = m_iNumPolygons;
    const int references = m_iNumReferences;
    const int64_t values = static_cast<int64_t>(references) + (m_bWithIDs ? polygons : 0);
    if (!SkipToData() || !LoadDataSection(nullptr, 4 * values))
        return false;
    bool ok = true;
    int* buffer = nullptr;
    // The counts were checked against the header's data size during the parse. They are checked
    // once more against the loaded section before any memory is taken for them.
    if (4 * values > GetSectionBytes())
        ok = FileError(u"Face set data reach past the end of the data section.");
    else if ((references > 0 && !m_aiConnectivity.Alloc(references, -1, true)) ||
             (polygons > 0 && !m_aiPolygonStarts.Alloc(polygons, -1, true)) ||
             (m_bWithIDs && polygons > 0 && !m_aiPolygonIDs.Alloc(polygons, -1, true)))
        ok = Error(u"Out of memory.");
    else if (m_bWithIDs && values > 0)
    {
        // IDs are mixed in with the references, so the values need a buffer of their own to be
        // split from. Without IDs they are read straight into the connectivity array and no buffer
        // is made.
        buffer = static_cast<int*>(BKMalloc(static_cast<size_t>(values) * sizeof(int)));
        if (!buffer)
            ok = Error(u"Out of memory.");
    }
    // The values are read in one piece and split into polygons at their end marks; a
    // polygon never takes more references than the header announced.
    if (ok && values > 0)
    {
        // Without a buffer, input and output are the same array. That works because i and r then
        // advance together, so a value is read before its place is written.
        int* in = buffer ? buffer : m_aiConnectivity.GetData();
        if (!m_pParser->ReadInts(in, values))
            ok = FileError(u"Error reading data block from file");
        int64_t i = 0;
        int r = 0;
        int* connectivity = m_aiConnectivity.GetData();
        for (int p = 0; ok && p < polygons; ++p)
        {
            if (m_bWithIDs)
                m_aiPolygonIDs[p] = in[i++];
            m_aiPolygonStarts[p] = r;
            for (;;)
            {
                // Tested before each value, so a polygon without an end mark stops at the end of
                // the data and not beyond it. The break leaves the inner loop, and ok ends the
                // outer one.
                if (i >= values || r >= references)
                {
                    ok = FileError(u"Internal error. Wrong number of connectivities.");
                    break;
                }
                const int value = in[i++];
                // The values 5 8 9 -12 make one polygon with the nodes 5 8 9 12. A value of 0 ends
                // a polygon as well.
                connectivity[r++] = value > 0 ? value : -value;
                if (value <= 0)
                    break;
            }
        }
        // Both counters must land exactly on their totals. Values left over after the last polygon
        // mean that the announced counts do not match the end marks.
        if (ok && (r != references || i != values))
            ok = FileError(u"Internal error. Wrong number of connectivities.");
    }
    // The buffer is null when no IDs were read, which free accepts. From the loaded section
    // onwards, failures arrive here too instead of returning early, so the buffer and the data
    // block are released on these paths.
    std::free(buffer);
    m_pParser->FinishReadDataBlock();
    return ok;
}

// Builds a new display face set from the loaded arrays, loading them first if needed. The caller
// owns the result; null means failure, with an error recorded. The references in it are node IDs
// or positions from 0, as m_bHoldsNodeIDs tells.
BKPartIFS* JRFIndexedFaceSetBlock::GetIFS()
{
    if (!ReadBlock())
        return nullptr;
    const int references = m_aiConnectivity.GetCount();
    const int polygons = m_aiPolygonStarts.GetCount();
    for (int p = 0; p < polygons; ++p)
    {
        // The starts hold no closing entry, so the last polygon ends at the reference count:
        // starts 0 and 3 with 7 references give sizes 3 and 4.
        const int end = p + 1 < polygons ? m_aiPolygonStarts[p + 1] : references;
        if (end - m_aiPolygonStarts[p] > kMaxPolygonNodes)
        {
            Error(BKString::Formatted(u"Polygon %d has %d nodes; at most %d are supported.", p,
                                      end - m_aiPolygonStarts[p], kMaxPolygonNodes));
            return nullptr;
        }
    }
    // Positions can be checked against the node count, IDs cannot. If the node block is no longer
    // found, the count is 0 and the first reference is refused. The message adds 1 to show the
    // number as the file has it.
    if (!m_bHoldsNodeIDs)
    {
        const JRFNodeBlock* nodes = FindNodeBlock(m_pParser, m_iNodeBlockID);
        const int numNodes = nodes ? nodes->GetNodeCount() : 0;
        const int* connectivity = m_aiConnectivity.GetData();
        for (int r = 0; r < references; ++r)
        {
            if (connectivity[r] < 0 || connectivity[r] >= numNodes)
            {
                Error(BKString::Formatted(
                    u"IFS block #%d refers to node index %d outside the %d nodes of node block "
                    u"#%d.",
                    m_iBlockID, connectivity[r] + 1, numNodes, m_iNodeBlockID));
                return nullptr;
            }
        }
    }
    BKPartIFS* ifs = new (std::nothrow) BKPartIFS;
    BKIntArray* starts = nullptr;
    bool ok = ifs && ifs->GetIFS();
    if (ok)
    {
        // The copy returns no result, so a failed one is noticed by comparing the node count
        // afterwards. The copied starts array below is tested by its count in the same way.
        ifs->CopyConnectivity(m_aiConnectivity);
        ok = ifs->GetNumPolygonNodes() == references;
    }
    if (ok)
    {
        starts = new (std::nothrow) BKIntArray(m_aiPolygonStarts);
        ok = starts && starts->GetCount() == polygons;
    }
    if (ok)
    {
        // From here on the face set owns the starts array. The local pointer is cleared so that
        // the cleanup below does not delete it a second time together with ifs.
        ifs->SetPolygonStartArray(starts);
        starts = nullptr;
        ok = ifs->ComputePolygonSizes();
    }
    if (!ok)
    {
        delete starts;
        delete ifs;
        SetAllocError(BK_LOCATION("JRFIndexedFaceSetBlock::GetIFS()"));
        return nullptr;
    }
    return ifs;
}

// Writes the arrays held in memory and takes its counts from them, not from the parse. The arrays
// are checked for agreement before any polygon is written.
bool JRFIndexedFaceSetBlock::WriteBlock()
{
    if (!StartWriteBlock())
        return false;
    const int polygons = m_aiPolygonStarts.GetCount();
    const int references = m_aiConnectivity.GetCount();
    const bool withIDs = !m_aiPolygonIDs.IsEmpty();
    // The IDs are either absent altogether or there is one for each polygon; the write loops index
    // them by polygon without further checks.
    if (withIDs && m_aiPolygonIDs.GetCount() != polygons)
        return Error(u"Num IDs differs from num. polygons");
    for (int p = 0; p < polygons; ++p)
    {
        const int start = m_aiPolygonStarts[p];
        const int end = p + 1 < polygons ? m_aiPolygonStarts[p + 1] : references;
        // Demands that each polygon has at least one reference, which carries the end mark, and
        // that its range lies inside the connectivity array. The loops below rely on both.
        if (start < 0 || end <= start || end > references)
            return Error(u"Polygon starts do not fit the node references");
    }
    // References held as node IDs are written as such, whatever the file said.
    const bool holdsIDs = WritesNodeIDs();
    // Turns positions from 0 back into file numbers from 1, the reverse of the decrement in
    // ReadPolygons: 0 1 2 is written as 1 2 -3.
    const int offset = holdsIDs ? 0 : 1;
    const int* connectivity = m_aiConnectivity.GetData();
    if (m_pParser->IsBinary())
    {
        // A binary polygon ends at its first value of 0 or less, so every file value must be
        // positive.
        for (int r = 0; r < references; ++r)
        {
            // The sum is formed in 64 bits, since a reference of INT_MAX plus an offset of 1 would
            // overflow an int.
            if (static_cast<int64_t>(connectivity[r]) + offset < 1)
                return Error(BKString::Formatted(
                    u"Node reference %d cannot be written to a binary face set.",
                    connectivity[r] + offset));
        }
        // Four bytes for each reference, and four more for each polygon if IDs are written. This
        // must equal what the loop below puts into the buffer.
        const int64_t size = 4 * (static_cast<int64_t>(references) + (withIDs ? polygons : 0));
        if (size > INT_MAX)
            return Error(u"Indexed face set too large to write");
        if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
            return SetAllocError(BK_LOCATION("JRFIndexedFaceSetBlock::WriteBlock()"));
        for (int p = 0; p < polygons; ++p)
        {
            if (withIDs)
                m_pParser->Write(m_aiPolygonIDs[p]);
            const int start = m_aiPolygonStarts[p];
            const int end = p + 1 < polygons ? m_aiPolygonStarts[p + 1] : references;
            for (int r = start; r < end; ++r)
            {
                const int value = connectivity[r] + offset;
                // The minus sign on the last reference is what ReadBinary looks for to end the
                // polygon.
                m_pParser->Write(r + 1 < end ? value : -value);
            }
        }
        if (!WritePartHeaderAndData(withIDs, holdsIDs, polygons, references))
            return false;
    }
    else
    {
        m_pParser->WriteLine(u"%%NODES #%d", m_iNodeBlockID);
        m_pParser->WriteLine(u"%%NAME \"%s\"", m_strName.GetText());
        if (!m_strDescription.IsBlank())
            m_pParser->WriteLine(u"%%DESCRIPTION \"%s\"", m_strDescription.GetText());
        WritePartDirectives(withIDs, holdsIDs);
        BKString out;
        for (int p = 0; p < polygons; ++p)
        {
            out = BKString(u"");
            if (withIDs)
                out += BKString::Formatted(u"%d ", m_aiPolygonIDs[p]);
            const int start = m_aiPolygonStarts[p];
            const int end = p + 1 < polygons ? m_aiPolygonStarts[p + 1] : references;
            for (int r = start; r < end; ++r)
            {
                const int value = connectivity[r] + offset;
                out += BKString::Formatted(u"%d ", r + 1 < end ? value : -value);
            }
            m_pParser->WriteLine(out);
        }
        // The results of the single WriteLine calls are not looked at; a failure of any of them is
        // picked up here from the parser's error state.
        if (m_pParser->HasError())
            return FileError(u"Error writing data block to file");
    }
    return WriteBlockEnd();
}

// ---------------------------------------------------------------------------------------
// Cross-sections and directions

namespace
{
// The position of a word is the section's type number, which binary files store as it is: BOX is
// type 2. Changing the order would change the meaning of stored numbers.
const char16_t* const kSectionWords[9] = {u"IORH",    u"PIPE", u"BOX",           u"CYLINDER", u"L",
                                          u"CHANNEL", u"BAR",  u"UNSYMMETRIC_I", u"CONE"};

// Reads up to n numbers of a line into values (the rest 0).
void ReadLineNumbers(const BKString& line, float* values, int n)
{
    JRFLineWords words(line);
    const char16_t* word = nullptr;
    int length = 0;
    // A short line is no error: "1 2" read with n = 3 gives 1, 2, 0. Words beyond the n-th are
    // ignored.
    for (int i = 0; i < n; ++i)
        values[i] = words.Next(word, length) ? JRFWordToFloat(word, length) : 0.0f;
}
} // namespace

// Limits a code from a binary file to the rows of kSectionWords, so the type can be used as an
// index there; other codes become JRF_SECTION_NONE.
int JRFCrossSectionTypeFromCode(int code)
{
    return code >= 0 && code <= 8 ? code : JRF_SECTION_NONE;
}

// Compares without regard to case or surrounding blanks, so " box " gives type 2. An unknown or
// empty word gives JRF_SECTION_NONE.
int JRFCrossSectionTypeFromWord(const BKString& word)
{
    BKString upper = word.GetTrimmed();
    upper.MakeUpper();
    for (int type = 0; type < 9; ++type)
    {
        if (upper == kSectionWords[type])
            return type;
    }
    return JRF_SECTION_NONE;
}

// Reverse of JRFCrossSectionTypeFromWord. The word "NONE" is not in the table, so reading it back
// gives JRF_SECTION_NONE again.
const char16_t* JRFCrossSectionTypeToWord(int type)
{
    return type >= 0 && type <= 8 ? kSectionWords[type] : u"NONE";
}

// Gives the position of the last nonzero vector, not the number of nonzero ones. If just the
// second is set the result is 2, so that the writer keeps the zero vector before it and the second
// stays in its place.
int JRFCrossSectionRecord::GetNumEccentricities() const
{
    const BKVector zero(0.0f, 0.0f, 0.0f);
    if (m_avEccentricities[2] != zero)
        return 3;
    if (m_avEccentricities[1] != zero)
        return 2;
    return m_avEccentricities[0] != zero ? 1 : 0;
}

// Offsets smaller than 1e-30 in size count as not set, and the writers then leave them out.
bool JRFCrossSectionRecord::HasOffsets() const
{
    return std::fabs(m_fOffsetY) >= 1e-30f || std::fabs(m_fOffsetZ) >= 1e-30f;
}

JRFCrossections::JRFCrossections(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFCrossections");
    m_iBlockType = JRF_CROSSECTIONS;
}

JRFCrossections::~JRFCrossections() = default;

// This count comes from the parse, so it is known before the sections are loaded.
int JRFCrossections::GetNumEntries()
{
    return m_iCount;
}

// Starts from an empty block, because ParseText adds sections one by one to what is there. After a
// text parse m_aSections already holds the types; after a binary parse it is still empty and
// m_iCount alone is set.
bool JRFCrossections::ParseBlock()
{
    return ParseHere(
        [this]
        {
            m_bDataRead = false;
            m_iCount = 0;
            m_aSections.SetSize(0);
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFCrossections::ParseText()
{
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        // A "%TYPE" line opens a new section; the lines up to the next one belong to it.
        if (JRFLineIsDirective(line, u"%TYPE"))
        {
            if (!m_aSections.SetSize(m_iCount + 1))
                return SetAllocError(BK_LOCATION("JRFCrossections::ParseBlock()"));
            JRFLineWords words(line);
            const char16_t* word = nullptr;
            int length = 0;
            // The first word is the directive itself and is dropped; the second names the type. If
            // it is missing, type stays empty and the section gets JRF_SECTION_NONE.
            words.Next(word, length);
            BKString type;
            if (words.Next(word, length))
                type.Set(word, length);
            m_aSections[m_iCount++].m_iType = JRFCrossSectionTypeFromWord(type);
        }
        else if (JRFLineIsDirective(line, u"%ECCENTRICITIES") ||
                 JRFLineIsDirective(line, u"%CENTER_YZ"))
        {
            // The values line; the next block's header line is never taken for it.
            line = m_pParser->ReadLine();
            // Going back to the loop condition without reading on ends the loop with this line
            // still held, and the code below can push a block header back.
            if (line.IsEmpty() || JRFStartsWith(line, u'*'))
                continue;
        }
        else if (JRFStartsWith(line, u'%'))
            m_pParser->Warning(u"Unknown identifier found in cross section result block.");
        else if (m_iCount == 0)
            return FileError(u"No %TYPE identifier in block");
        // Parameter lines after a "%TYPE" come here without being looked at; ReadText collects
        // them.
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

bool JRFCrossections::ParseBinary()
{
    int count = 0;
    int dataSize = 0;
    // A section record takes at least 12 bytes.
    if (!ReadCountRecord(*this, m_pParser, 12, u"cross-sections", count, dataSize))
        return false;
    m_iCount = count;
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFCrossections::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsBinary() ? ReadBinary() : ReadText(); });
}

// Fills in the sections that ParseText created, keeping their types. It must find the same number
// of "%TYPE" lines as the parse did.
bool JRFCrossections::ReadText()
{
    for (int i = 0; i < m_aSections.GetCount(); ++i)
    {
        JRFCrossSectionRecord& section = m_aSections[i];
        // Parameters are appended as lines are read, so the old ones must go first or a second
        // read would add to them. Eccentricities and offsets are reset because the text may not
        // mention them.
        section.m_afParameters.Free();
        for (BKVector& e : section.m_avEccentricities)
            e = BKVector();
        section.m_fOffsetY = 0.0f;
        section.m_fOffsetZ = 0.0f;
    }
    // The sections advance at each "%TYPE" line, as the parse counted them.
    int current = -1;
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFLineIsDirective(line, u"%TYPE"))
        {
            if (++current >= m_aSections.GetCount())
                return FileError(u"Internal error. Wrong number of cross-sections.");
        }
        else if (JRFLineIsDirective(line, u"%ECCENTRICITIES") ||
                 JRFLineIsDirective(line, u"%CENTER_YZ"))
        {
            const bool eccentricities = JRFLineIsDirective(line, u"%ECCENTRICITIES");
            line = m_pParser->ReadLine();
            if (line.IsEmpty() || JRFStartsWith(line, u'*'))
                continue;
            // Values that stand before the first "%TYPE" line have no section to go to. They are
            // passed over here, as the parse did not refuse them either.
            if (current >= 0)
            {
                JRFCrossSectionRecord& section = m_aSections[current];
                float values[9];
                if (eccentricities)
                {
                    // Nine numbers are three vectors. A line with three numbers sets the first
                    // vector and leaves the other two zero, which fits WriteText, where trailing
                    // zero vectors are left out.
                    ReadLineNumbers(line, values, 9);
                    for (int j = 0; j < 3; ++j)
                        section.m_avEccentricities[j] =
                            BKVector(values[3 * j], values[3 * j + 1], values[3 * j + 2]);
                }
                else
                {
                    ReadLineNumbers(line, values, 2);
                    section.m_fOffsetY = values[0];
                    section.m_fOffsetZ = values[1];
                }
            }
        }
        else if (!JRFStartsWith(line, u'%') && current >= 0)
        {
            BKFloatArray& parameters = m_aSections[current].m_afParameters;
            JRFLineWords words(line);
            const char16_t* word = nullptr;
            int length = 0;
            // Words are added behind those already held, so the parameters of a section may run
            // over several lines.
            while (words.Next(word, length))
            {
                if (!parameters.SetGrow(parameters.GetCount(), JRFWordToFloat(word, length)))
                    return SetAllocError(BK_LOCATION("JRFCrossections::ReadBlock"));
            }
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

// Creates the section records, as the binary parse left m_aSections empty. Whatever goes wrong
// within a record stops the loop through ok, and the data block is still finished at the end.
bool JRFCrossections::ReadBinary()
{
    if (!SkipToData() || !LoadDataSection())
        return false;
    bool ok = true;
    // At 12 bytes or more for each section, the count can be checked against the section's size
    // before records are allocated. The array is emptied before it is sized, so values from an
    // earlier read do not remain in the new records.
    if (12 * static_cast<int64_t>(m_iCount) > GetSectionBytes())
        ok = FileError(BKString::Formatted(u"Illegal number of cross-sections: %d", m_iCount));
    else if (!m_aSections.SetSize(0) || !m_aSections.SetSize(m_iCount))
        ok = SetAllocError(BK_LOCATION("JRFCrossections::ReadBlock"));
    for (int i = 0; ok && i < m_iCount; ++i)
    {
        JRFCrossSectionRecord& section = m_aSections[i];
        const int recordSize = m_pParser->ReadOneInt();
        const int type = m_pParser->ReadOneInt();
        const int numParameters = m_pParser->ReadOneInt();
        int numEccentricities = 0;
        int hasOffsets = 0;
        // The size covers the fixed integers alone: 12 bytes are size, type and parameter count,
        // and 20 bytes add the eccentricity count and the offset flag. The float values follow on
        // top of it.
        if (recordSize != 12 && recordSize != 20)
        {
            ok = FileError(
                BKString::Formatted(u"Illegal cross-section record %d: size %d", i, recordSize));
            break;
        }
        // A short record carries neither eccentricities nor offsets, so both numbers stay 0 and
        // nothing is read for them.
        if (recordSize > 12)
        {
            numEccentricities = m_pParser->ReadOneInt();
            hasOffsets = m_pParser->ReadOneInt();
        }
        if (m_pParser->HasError())
        {
            ok = FileError(u"Error reading data block from file");
            break;
        }
        // Eccentricities take 36 bytes, three full vectors whatever their count says, and offsets
        // take 8. Four parameters with both make 16 + 36 + 8 = 60 bytes.
        const int64_t valueBytes = 4 * static_cast<int64_t>(numParameters) +
                                   (numEccentricities > 0 ? 36 : 0) + (hasOffsets > 0 ? 8 : 0);
        // Checked before the allocation, so a huge parameter count cannot ask for more memory than
        // the whole data section has bytes.
        if (numParameters < 0 || valueBytes > GetSectionBytes())
        {
            ok = FileError(BKString::Formatted(u"Illegal cross-section record %d: %d parameters", i,
                                               numParameters));
            break;
        }
        section.m_iType = JRFCrossSectionTypeFromCode(type);
        if (numParameters > 0)
        {
            if (!section.m_afParameters.Alloc(numParameters, -1, true))
            {
                ok = SetAllocError(BK_LOCATION("JRFCrossections::ReadBlock"));
                break;
            }
            m_pParser->ReadFloats(section.m_afParameters.GetData(), numParameters);
        }
        if (numEccentricities > 0)
        {
            float values[9];
            m_pParser->ReadFloats(values, 9);
            for (int j = 0; j < 3; ++j)
                section.m_avEccentricities[j] =
                    BKVector(values[3 * j], values[3 * j + 1], values[3 * j + 2]);
        }
        if (hasOffsets > 0)
        {
            section.m_fOffsetY = m_pParser->ReadOneFloat();
            section.m_fOffsetZ = m_pParser->ReadOneFloat();
        }
        // Tested once for each record, which covers the float reads above; their own results are
        // not looked at.
        if (m_pParser->HasError())
            ok = FileError(u"Error reading data block from file");
    }
    m_pParser->FinishReadDataBlock();
    return ok;
}

bool JRFCrossections::WriteBlock()
{
    if (!StartWriteBlock())
        return false;
    if (!(m_pParser->IsBinary() ? WriteBinary() : WriteText()))
        return false;
    return WriteBlockEnd();
}

bool JRFCrossections::WriteText()
{
    for (int i = 0; i < m_aSections.GetCount(); ++i)
    {
        const JRFCrossSectionRecord& section = m_aSections[i];
        // A line passed as a BKString is written as it stands, so one percent sign is enough; the
        // calls with a format string need "%%" to write one.
        m_pParser->WriteLine(BKString(u"%TYPE ") + JRFCrossSectionTypeToWord(section.m_iType));
        if (!section.m_afParameters.IsEmpty())
        {
            BKString out(u"");
            for (int k = 0; k < section.m_afParameters.GetCount(); ++k)
                out += BKString::Formatted(u"%f ", section.m_afParameters[k]);
            m_pParser->WriteLine(out);
        }
        const int numEccentricities = section.GetNumEccentricities();
        if (numEccentricities > 0)
        {
            m_pParser->WriteLine(BKString(u"%ECCENTRICITIES"));
            BKString out(u"");
            // Stops after the last nonzero vector. Reading fills the missing ones with zeros, so
            // nothing is lost.
            for (int j = 0; j < numEccentricities; ++j)
            {
                const BKVector& e = section.m_avEccentricities[j];
                out += BKString::Formatted(j == 0 ? u"%g %g %g" : u" %g %g %g", e.x, e.y, e.z);
            }
            m_pParser->WriteLine(out);
        }
        if (section.HasOffsets())
        {
            m_pParser->WriteLine(BKString(u"%CENTER_YZ"));
            m_pParser->WriteLine(u"%g %g", section.m_fOffsetY, section.m_fOffsetZ);
        }
    }
    return !m_pParser->HasError() || FileError(u"Error writing data block to file");
}

// Goes over the sections twice: first to add up the bytes, then to write them. The two loops must
// follow the same conditions, as the buffer is started with the size from the first.
bool JRFCrossections::WriteBinary()
{
    int64_t size = 0;
    for (int i = 0; i < m_aSections.GetCount(); ++i)
    {
        const JRFCrossSectionRecord& section = m_aSections[i];
        size += 20 + 4 * static_cast<int64_t>(section.m_afParameters.GetCount()) +
                (section.HasEccentricities() ? 36 : 0) + (section.HasOffsets() ? 8 : 0);
    }
    if (size > INT_MAX)
        return Error(u"Cross-section block too large to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(BK_LOCATION("JRFCrossections::WriteBlock"));
    for (int i = 0; i < m_aSections.GetCount(); ++i)
    {
        const JRFCrossSectionRecord& section = m_aSections[i];
        const int numEccentricities = section.GetNumEccentricities();
        // Sections are written with the long record of 20 bytes, even those without eccentricities
        // or offsets; these then have zeros in the last two fields.
        m_pParser->Write(20);
        m_pParser->Write(static_cast<int>(section.m_iType));
        m_pParser->Write(section.m_afParameters.GetCount());
        m_pParser->Write(numEccentricities);
        m_pParser->Write(section.HasOffsets() ? 1 : 0);
        for (int k = 0; k < section.m_afParameters.GetCount(); ++k)
            m_pParser->Write(section.m_afParameters[k]);
        if (numEccentricities > 0)
        {
            // All three vectors are written even if the count is 1 or 2, because ReadBinary takes
            // nine floats as soon as the count is above 0.
            for (const BKVector& e : section.m_avEccentricities)
                m_pParser->Write(e);
        }
        if (section.HasOffsets())
        {
            m_pParser->Write(section.m_fOffsetY);
            m_pParser->Write(section.m_fOffsetZ);
        }
    }
    return WriteCountRecordAndData(m_aSections.GetCount());
}

JRFDirections::JRFDirections(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFDirections");
    m_iBlockType = JRF_DIRECTIONS;
}

JRFDirections::~JRFDirections() = default;

// Known from the parse on, before the vectors themselves are loaded.
int JRFDirections::GetNumEntries()
{
    return m_iCount;
}

bool JRFDirections::ParseBlock()
{
    return ParseHere(
        [this]
        {
            m_bDataRead = false;
            m_iCount = 0;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFDirections::ParseText()
{
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        // Lines that start with % give a warning and are not counted. For other lines the count
        // goes up inside the condition, and reaching INT_MAX ends the parse before a further
        // increment could overflow.
        if (JRFStartsWith(line, u'%'))
            m_pParser->Warning(u"Unknown Identifier found in directions block.");
        else if (++m_iCount == INT_MAX)
            return FileError(u"Too many directions");
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

bool JRFDirections::ParseBinary()
{
    int count = 0;
    int dataSize = 0;
    // A direction is three floats, which makes 12 bytes.
    if (!ReadCountRecord(*this, m_pParser, 12, u"directions", count, dataSize))
        return false;
    m_iCount = count;
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFDirections::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsBinary() ? ReadBinary() : ReadText(); });
}

bool JRFDirections::ReadText()
{
    // Makes room for the directions but leaves the array's count at 0, since the loop below uses
    // that count as the place of the next vector. An allocation of 0 entries is not treated as an
    // error.
    if (!m_avDirections.Alloc(m_iCount, -1, false) && m_iCount > 0)
        return SetAllocError(BK_LOCATION("JRFDirections::ReadBlock"));
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (!JRFStartsWith(line, u'%'))
        {
            const int n = m_avDirections.GetCount();
            // More lines than the parse counted would write past the room allocated above. Too few
            // are caught after the loop.
            if (n >= m_iCount)
                return FileError(u"Internal error. Wrong number of directions.");
            float values[3];
            ReadLineNumbers(line, values, 3);
            m_avDirections.SetAt(n, values[0], values[1], values[2]);
            m_avDirections.SetCount(n + 1);
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    if (m_avDirections.GetCount() != m_iCount)
        return FileError(u"Internal error. Wrong number of directions.");
    return true;
}

bool JRFDirections::ReadBinary()
{
    if (!SkipToData() || !LoadDataSection(nullptr, 12 * static_cast<int64_t>(m_iCount)))
        return false;
    bool ok = true;
    // Size check, allocation and read form one chain, so a failure skips what comes after it but
    // not FinishReadDataBlock. The floats are read straight over the vector array, which needs
    // BKVector to be exactly three floats without padding.
    if (12 * static_cast<int64_t>(m_iCount) > GetSectionBytes())
        ok = FileError(BKString::Formatted(u"Illegal number of directions: %d", m_iCount));
    else if (!m_avDirections.Alloc(m_iCount, -1, true) && m_iCount > 0)
        ok = SetAllocError(BK_LOCATION("JRFDirections::ReadBlock"));
    else if (m_iCount > 0 &&
             !m_pParser->ReadFloats(reinterpret_cast<float*>(m_avDirections.GetData()),
                                    3 * static_cast<int64_t>(m_iCount)))
        ok = FileError(u"Error reading data block from file");
    m_pParser->FinishReadDataBlock();
    return ok;
}

bool JRFDirections::WriteBlock()
{
    if (!StartWriteBlock())
        return false;
    const int count = m_avDirections.GetCount();
    if (m_pParser->IsBinary())
    {
        // An int can hold the byte size for up to 178,956,970 directions; beyond that the
        // multiplication in the call below would overflow.
        if (12 * static_cast<int64_t>(count) > INT_MAX)
            return Error(u"Direction block too large to write");
        if (!m_pParser->StartWriteDataBlock(12 * count))
            return SetAllocError(BK_LOCATION("JRFDirections::WriteBlock"));
        for (int i = 0; i < count; ++i)
            m_pParser->Write(m_avDirections[i]);
        if (!WriteCountRecordAndData(count))
            return false;
    }
    else
    {
        // One direction goes on each line, as ParseText counts lines and not numbers.
        for (int i = 0; i < count; ++i)
        {
            const BKVector& v = m_avDirections[i];
            m_pParser->WriteLine(u"%f %f %f", v.x, v.y, v.z);
        }
        if (m_pParser->HasError())
            return FileError(u"Error writing data block to file");
    }
    return WriteBlockEnd();
}

// ---------------------------------------------------------------------------------------
// JRFKavrioGeometryBlock

namespace
{
// Bytes of the header record that WriteBinary puts out: two sizes, a name of 80 bytes, the step
// count and two flags, or 4 + 4 + 80 + 4 + 4 + 4.
constexpr int kGeometryHeaderSize = 100;
// The same header without the two flags at its end, which ParseBinary treats as optional.
constexpr int kMinGeometryHeaderSize = 92;
// Fixed part of a step as WriteBinary lays it out: 104 bytes, then the state ID and the geometry
// ID with 4 bytes each.
constexpr int kGeometryStepHeaderSize = 112;
} // namespace

JRFKavrioGeometryBlock::JRFKavrioGeometryBlock(JRFParser* parser, int blockID)
    : JRFStepBlockBase(parser, blockID)
{
    SetClassName("JRFKavrioGeomet");
    m_iBlockType = JRF_KAVRIOGEOMETRY;
}

JRFKavrioGeometryBlock::~JRFKavrioGeometryBlock()
{
    DeleteSteps();
}

// The block owns its step records, so they are deleted before the array of pointers is emptied.
void JRFKavrioGeometryBlock::DeleteSteps()
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        delete m_apSteps[i];
    m_apSteps.SetSize(0);
}

// Frees the ID lists but keeps the step records, so step numbers and names can still be asked for
// after FreeBlock.
void JRFKavrioGeometryBlock::FreeLists()
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        m_apSteps[i]->m_aIFSBlockIDs.Free();
        m_apSteps[i]->m_aElementBlockIDs.Free();
    }
}

// Has nothing to prepare: the listed block IDs are looked up when a part is asked for, in
// FindPartBlock.
bool JRFKavrioGeometryBlock::ResolveReferences()
{
    return true;
}

BKString JRFKavrioGeometryBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s\nNum Steps: %d", m_strName.GetText(), GetNumSteps());
    // The lists are empty until ReadBlock has run, so the text stops here for a block that is only
    // parsed. Otherwise the first three steps at most are described, to keep the text short.
    if (!m_bDataRead)
        return text;
    for (int i = 0; i < GetNumSteps() && i < 3; ++i)
    {
        const JRFKavrioGeometryStep* step = m_apSteps[i];
        text += BKString::Formatted(u"\nSTEP Idx:%d - Geo:%d, State:%d, StepNum:%d, Name:%s", i + 1,
                                    step->m_iGeometryID, step->m_iStateID, step->m_iStepNumber,
                                    step->m_sStepName.GetText());
        if (!step->m_aIFSBlockIDs.IsEmpty())
        {
            text += u"\n%INDEXEDFACESET\n";
            text += GetIDListText(step->m_aIFSBlockIDs);
        }
        if (!step->m_aElementBlockIDs.IsEmpty())
        {
            text += u"\n%ELEMENTS\n";
            text += GetIDListText(step->m_aElementBlockIDs);
        }
    }
    return text;
}

int JRFKavrioGeometryBlock::GetNumEntries()
{
    if (!m_bParsed)
        return 0;
    int64_t sum = 0;
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        sum +=
            m_apSteps[i]->m_aIFSBlockIDs.GetCount() + m_apSteps[i]->m_aElementBlockIDs.GetCount();
    // A sum beyond INT_MAX is reported as INT_MAX instead of wrapping to a negative count.
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

bool JRFKavrioGeometryBlock::AddStep(JRFKavrioGeometryStep* step)
{
    if (!step)
        return false;
    // Noted before the step is handed to InsertStep, so the message below need not touch the step
    // after that. A result of 0 means the number is already taken; for a negative one no error is
    // recorded here.
    const int number = step->m_iStepNumber;
    const int inserted = InsertStep(m_apSteps, step);
    if (inserted == 0)
        SetError(BK_LOCATION("JRFKavrioGeometryBlock::AddStep()"), 1200,
                 u"Step %d in geometry block (ID %d) already defined", number, m_iBlockID);
    return inserted > 0;
}

bool JRFKavrioGeometryBlock::ParseBlock()
{
    m_bStepsHaveStateIDs = false;
    m_bStepsHaveGeometryIDs = false;
    return ParseHere(
        [this]
        {
            m_bDataRead = false;
            DeleteSteps();
            if (m_pParser->IsBinary() ? ParseBinary() : ParseText())
                return true;
            // The steps made so far are deleted, so a failed parse leaves a block without steps
            // and not one with some of them.
            DeleteSteps();
            return false;
        });
}

// Collects the steps and their numbers; names, times, geometry IDs and lists are left to ReadText.
// A first step numbered 1 is made at once, so a block without any "%STEP" line still has a step
// for its lists.
bool JRFKavrioGeometryBlock::ParseText()
{
    JRFKavrioGeometryStep* current = new (std::nothrow) JRFKavrioGeometryStep;
    if (!current)
        return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ParseBlock()"));
    current->m_iStepNumber = 1;
    current->m_iStateID = 1;
    // Records are collected in file order and sorted once at the end, so that a million
    // steps in any order parse in n log n.
    if (!AppendStep(current))
        return false;
    // Tells ReadText which step the first lists belong to, since after sorting that step need not
    // be at the front.
    m_iFirstStepNumber = 1;
    bool listSeen = false;
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFLineIsDirective(line, u"%NAME"))
            m_strName = GetQuotedString(line);
        else if (JRFLineIsDirective(line, u"%DESCRIPTION"))
            GetDescriptionOrBlockID(line, m_strDescription, m_iDescriptionBlockID);
        else if (JRFLineIsDirective(line, u"%STEP"))
        {
            const int n = JRFLineIntWord(line, 1);
            if (!CheckStepNumber(n))
                return false;
            // Until a list line has been seen, "%STEP" renumbers the first step; after that, each
            // one adds a step. The lines "%STEP 5", a list, "%STEP 2", a list give steps 5 and 2,
            // sorted to 2 and 5, with 5 kept as the first number.
            if (!listSeen)
            {
                // Only the first step exists so far: renumbering keeps the list sorted.
                current->m_iStepNumber = n;
                current->m_iStateID = n;
                m_iFirstStepNumber = n;
            }
            else
            {
                current = new (std::nothrow) JRFKavrioGeometryStep;
                if (!current)
                    return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ParseBlock()"));
                current->m_iStepNumber = n;
                current->m_iStateID = n;
                if (!AppendStep(current))
                    return false;
            }
        }
        else if (JRFLineIsDirective(line, u"%GEOMETRY_ID") ||
                 JRFLineIsDirective(line, u"%STEPNAME") || JRFLineIsDirective(line, u"%STEPTIME") ||
                 JRFLineIsDirective(line, u"%INDEXEDFACESET") ||
                 JRFLineIsDirective(line, u"%ELEMENTS"))
        {
        }
        else if (JRFStartsWith(line, u'%'))
            return FileError(u"Illegal directive found.");
        else
            listSeen = true;
        // The directives for step details pass through the empty branch above: they are legal
        // here, but their values are taken when the block is read.
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return SortSteps();
}

// Takes over the step: it is stored in the array, or deleted if the array cannot grow, so the
// caller must not use or delete it after a failure.
bool JRFKavrioGeometryBlock::AppendStep(JRFKavrioGeometryStep* step)
{
    const int count = m_apSteps.GetCount();
    // Grows by doubling.
    if (!m_apSteps.SetSize(count + 1, count < 16 ? 16 : count))
    {
        delete step;
        return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ParseBlock()"));
    }
    m_apSteps[count] = step;
    return true;
}

// Puts the steps in rising order, which the lookup by FindSortedNumber in ReadText needs. Equal
// numbers then stand side by side, so one pass finds them: 3, 1, 3 becomes 1, 3, 3 and is refused.
bool JRFKavrioGeometryBlock::SortSteps()
{
    JRFKavrioGeometryStep** steps = m_apSteps.GetData();
    const int count = m_apSteps.GetCount();
    std::stable_sort(steps, steps + count,
                     [](const JRFKavrioGeometryStep* a, const JRFKavrioGeometryStep* b)
                     { return a->m_iStepNumber < b->m_iStepNumber; });
    for (int i = 1; i < count; ++i)
        if (steps[i]->m_iStepNumber == steps[i - 1]->m_iStepNumber)
            return SetError(BK_LOCATION("JRFKavrioGeometryBlock::AddStep()"), 1200,
                            u"Step %d in geometry block (ID %d) already defined",
                            steps[i]->m_iStepNumber, m_iBlockID);
    return true;
}

bool JRFKavrioGeometryBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kMinGeometryHeaderSize, headerSize, dataSize))
        return false;
    const BKString name = m_pParser->ReadC80AsString();
    const int numSteps = m_pParser->ReadOneInt();
    int stateIDs = 0;
    int geometryIDs = 0;
    // Headers may end after the step count. Each flag is read only if header bytes are left, and
    // counts as 0 otherwise.
    if (m_pParser->GetReadCount() < headerSize)
        stateIDs = m_pParser->ReadOneInt();
    if (m_pParser->GetReadCount() < headerSize)
        geometryIDs = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    m_strName = name.GetTrimmed();
    // Just the lowest byte of each flag counts; the upper three are ignored.
    m_bStepsHaveStateIDs = (stateIDs & 0xFF) != 0;
    m_bStepsHaveGeometryIDs = (geometryIDs & 0xFF) != 0;
    // Fixed bytes of a step: number, 80 bytes of name, time, two list counts and two more integers
    // make 104. The two optional IDs bring it to 112. ReadBinary must use the same sum.
    const int stepBytes = 104 + (m_bStepsHaveStateIDs ? 4 : 0) + (m_bStepsHaveGeometryIDs ? 4 : 0);
    if (numSteps < 0 || numSteps > kMaxStepNumber ||
        !FitsDataSize(static_cast<int64_t>(numSteps) * stepBytes, dataSize))
        return FileError(BKString::Formatted(u"Illegal number of steps: %d", numSteps));
    if (!m_apSteps.SetSize(numSteps))
        return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ParseBlock()"));
    for (int i = 0; i < numSteps; ++i)
    {
        JRFKavrioGeometryStep* step = new (std::nothrow) JRFKavrioGeometryStep;
        if (!step)
            return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ParseBlock()"));
        // Numbers from 1 upwards stand in until ReadBinary takes the real ones from the data
        // section, so step numbers are provisional after a binary parse.
        step->m_iStepNumber = i + 1;
        step->m_iStateID = i + 1;
        m_apSteps[i] = step;
    }
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFKavrioGeometryBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (m_apSteps.GetCount() == 0)
                return Error(u"No steps in geometry block");
            FreeLists();
            // Geometry IDs are made unique only after all steps are read, since the comparison
            // needs the whole set. If either part fails, the lists are dropped again.
            if ((m_pParser->IsBinary() ? ReadBinary() : ReadText()) && AssignUniqueGeometryIDs())
                return true;
            FreeLists();
            return false;
        });
}

// Second pass over the text, which fills in the steps made by ParseText. The rule for when "%STEP"
// begins another step must stay the same as in the parse.
bool JRFKavrioGeometryBlock::ReadText()
{
    // The lists follow the step whose number the "%STEP" line names, so that steps written
    // out of order keep their own lists.
    const auto stepNumbered = [this](int n)
    {
        const int index = FindSortedNumber(n);
        // A number without a step gives null, which the loop reports as an error at the next line
        // it handles.
        return index < 0 ? nullptr : m_apSteps[index];
    };
    JRFKavrioGeometryStep* current = stepNumbered(m_iFirstStepNumber);
    // A list with no directive before it is taken as a list of face sets.
    bool elementList = false;
    bool listRead = false;
    // A step's face-set list may name each face set once, its element list each element
    // block once.
    IDBudget budget;
    const int64_t numFaceSets = m_pParser->GetNumBlocks(JRF_INDEXEDFACESET);
    const int64_t numElementBlocks = m_pParser->GetNumBlocks(JRF_ELEMENTS);
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (!current)
            return FileError(u"Internal error. Step of the geometry block not found.");
        if (JRFLineIsDirective(line, u"%STEP"))
        {
            // Before the first list, "%STEP" only gave the first step its number, and current
            // already points to that step. After it, the line selects the step to fill.
            if (listRead)
                current = stepNumbered(JRFLineIntWord(line, 1));
        }
        else if (JRFLineIsDirective(line, u"%STEPNAME"))
            current->m_sStepName = GetQuotedString(line);
        else if (JRFLineIsDirective(line, u"%STEPTIME"))
            current->m_fStepTime = JRFLineFloatWord(line, 1);
        else if (JRFLineIsDirective(line, u"%GEOMETRY_ID"))
            current->m_iGeometryID = JRFLineIntWord(line, 1);
        else if (JRFLineIsDirective(line, u"%INDEXEDFACESET"))
            elementList = false;
        else if (JRFLineIsDirective(line, u"%ELEMENTS"))
            elementList = true;
        else if (!JRFStartsWith(line, u'%'))
        {
            // This line is already the start of the ID list, so it is handed back for ReadIDList
            // to take the list from its beginning.
            m_pParser->UnreadLine();
            budget.backed = elementList ? numElementBlocks : numFaceSets;
            if (!ReadIDList(elementList ? current->m_aElementBlockIDs : current->m_aIFSBlockIDs,
                            &budget))
                return false;
            listRead = true;
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

// Reads the steps in file order into the records made by the parse. For each one the fixed fields
// come first, then the IDs of the element blocks, then those of the face sets.
bool JRFKavrioGeometryBlock::ReadBinary()
{
    const int stepBytes = 104 + (m_bStepsHaveStateIDs ? 4 : 0) + (m_bStepsHaveGeometryIDs ? 4 : 0);
    const IDBudget budget = GetBackedIDBudget({JRF_INDEXEDFACESET, JRF_ELEMENTS});
    if (!SkipToData() ||
        !LoadDataSection(nullptr, RecordsAndIDs(m_apSteps.GetCount(), stepBytes, budget)))
        return false;
    // The ids of a list as the section holds them, before they join it.
    BKIntArray read;
    const auto readList = [&](JRFIDList& list, int n)
    {
        if (n == 0)
            return true;
        // The one scratch array serves all lists in turn, so it need not be allocated anew for
        // each of them.
        if (!read.ReserveMore(n))
            return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ReadBlock()"));
        if (!m_pParser->ReadInts(read.GetData(), n))
            return FileError(u"Error reading data block from file");
        return list.Append(read.GetData(), n) ||
               SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ReadBlock()"));
    };
    bool ok = true;
    if (static_cast<int64_t>(m_apSteps.GetCount()) * stepBytes > GetSectionBytes())
        ok = FileError(BKString::Formatted(u"Illegal number of steps: %d", m_apSteps.GetCount()));
    for (int i = 0; ok && i < m_apSteps.GetCount(); ++i)
    {
        JRFKavrioGeometryStep* step = m_apSteps[i];
        const int number = m_pParser->ReadOneInt();
        const BKString name = m_pParser->ReadC80AsString();
        const float time = m_pParser->ReadOneFloat();
        const int numElementBlocks = m_pParser->ReadOneInt();
        const int numIFSBlocks = m_pParser->ReadOneInt();
        // Two integers that are not used here are read to get past them; WriteBinary fills them
        // with 0 and -1.
        m_pParser->ReadOneInt();
        m_pParser->ReadOneInt();
        // If the header says that steps carry no state or geometry IDs, those fields are absent
        // from the data, and the step number takes their place.
        const int stateID = m_bStepsHaveStateIDs ? m_pParser->ReadOneInt() : number;
        const int geometryID = m_bStepsHaveGeometryIDs ? m_pParser->ReadOneInt() : number;
        if (m_pParser->HasError())
        {
            ok = FileError(u"Error reading data block from file");
            break;
        }
        if (!CheckStepNumber(number))
        {
            ok = false;
            break;
        }
        // The counts are added in 64 bits, where two large ints cannot overflow, and compared with
        // the section's size before the lists are read.
        if (numElementBlocks < 0 || numIFSBlocks < 0 ||
            4 * (static_cast<int64_t>(numElementBlocks) + numIFSBlocks) > GetSectionBytes())
        {
            ok = FileError(BKString::Formatted(
                u"Illegal number of blocks in step %d: %d element blocks, %d IFS blocks", number,
                numElementBlocks, numIFSBlocks));
            break;
        }
        // The record is changed only after number and counts have passed, so a refused step keeps
        // its provisional values.
        step->m_iStepNumber = number;
        step->m_sStepName = name;
        step->m_fStepTime = time;
        // A negative state ID gives way to the step number. A negative geometry ID is kept, as
        // AssignUniqueGeometryIDs and WriteText take it to mean that none was given.
        step->m_iStateID = stateID < 0 ? number : stateID;
        step->m_iGeometryID = geometryID;
        ok = readList(step->m_aElementBlockIDs, numElementBlocks) &&
             readList(step->m_aIFSBlockIDs, numIFSBlocks);
    }
    m_pParser->FinishReadDataBlock();
    return ok;
}

// If any two steps share a geometry ID, all steps are renumbered from 1: 4, 4, 7 becomes 1, 2, 3
// with a warning. A single step keeps whatever it has.
bool JRFKavrioGeometryBlock::AssignUniqueGeometryIDs()
{
    const int count = m_apSteps.GetCount();
    if (count < 2)
        return true;
    BKIntArray ids;
    if (!ids.Alloc(count, -1, true))
        return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::ReadBlock()"));
    bool anyGiven = false;
    for (int i = 0; i < count; ++i)
    {
        ids[i] = m_apSteps[i]->m_iGeometryID;
        anyGiven = anyGiven || ids[i] >= 0;
    }
    // Works on a copy, so the steps keep their order. Sorting brings equal IDs together, and
    // comparing neighbours then finds any repetition.
    ids.Sort(false);
    bool repeated = false;
    for (int i = 1; i < count && !repeated; ++i)
        repeated = ids[i] == ids[i - 1];
    if (!repeated)
        return true;
    // The warning is for IDs that the data really gave. Steps that all hold the same negative
    // value, such as -1 and -1, are numbered 1 and 2 without one.
    if (anyGiven)
        m_pParser->Warning(u"Non-unique Geometry IDs used. IDs are reassigned.");
    for (int i = 0; i < count; ++i)
        m_apSteps[i]->m_iGeometryID = i + 1;
    return true;
}

// Clearing the flag lets a later ReadBlock fill the lists again in the steps that are kept.
bool JRFKavrioGeometryBlock::FreeBlock()
{
    FreeLists();
    m_bDataRead = false;
    return true;
}

bool JRFKavrioGeometryBlock::WriteBlock()
{
    // Refused before anything is written, since ReadBlock does not accept a block without steps
    // either.
    if (m_apSteps.GetCount() == 0)
        return Error(u"No steps in block");
    if (!StartWriteBlock())
        return false;
    if (!(m_pParser->IsBinary() ? WriteBinary() : WriteText()))
        return false;
    return WriteBlockEnd();
}

bool JRFKavrioGeometryBlock::WriteText()
{
    if (!m_strName.IsBlank())
        m_pParser->WriteLine(u"%%NAME \"%s\"", m_strName.GetText());
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        const JRFKavrioGeometryStep* step = m_apSteps[i];
        m_pParser->WriteLine(u"%%STEP %d", step->m_iStepNumber);
        if (!step->m_sStepName.IsBlank())
            m_pParser->WriteLine(u"%%STEPNAME \"%s\"", step->m_sStepName.GetText());
        if (step->HasStepTime())
            m_pParser->WriteLine(u"%%STEPTIME %g", step->m_fStepTime);
        // A negative geometry ID means that the step has none, so the line is left out.
        if (step->m_iGeometryID >= 0)
            m_pParser->WriteLine(u"%%GEOMETRY_ID %d", step->m_iGeometryID);
        if (!step->m_aIFSBlockIDs.IsEmpty())
        {
            m_pParser->WriteLine(BKString(u"%INDEXEDFACESET"));
            WriteIDList(step->m_aIFSBlockIDs);
        }
        if (!step->m_aElementBlockIDs.IsEmpty())
        {
            m_pParser->WriteLine(BKString(u"%ELEMENTS"));
            WriteIDList(step->m_aElementBlockIDs);
        }
    }
    return !m_pParser->HasError() || FileError(u"Error writing data block to file");
}

bool JRFKavrioGeometryBlock::WriteBinary()
{
    // Adds up the bytes before the buffer is started: a step with 3 face sets and 2 element blocks
    // takes 112 + 4 * 5 = 132.
    int64_t size = 0;
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        size += kGeometryStepHeaderSize +
                4 * (static_cast<int64_t>(m_apSteps[i]->m_aIFSBlockIDs.GetCount()) +
                     m_apSteps[i]->m_aElementBlockIDs.GetCount());
    if (size > INT_MAX)
        return Error(u"Geometry block too large to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(BK_LOCATION("JRFKavrioGeometryBlock::WriteBlock()"));
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        const JRFKavrioGeometryStep* step = m_apSteps[i];
        uint8_t header[kGeometryStepHeaderSize];
        // The offsets follow the reads in ReadBinary: the name fills bytes 4 to 83, so the time
        // starts at 84. Moving a field here means moving its read there.
        JRFPutInt(header, step->m_iStepNumber);
        JRFPutC80(header + 4, step->m_sStepName);
        JRFPutFloat(header + 84, step->m_fStepTime);
        JRFPutInt(header + 88, step->m_aElementBlockIDs.GetCount());
        JRFPutInt(header + 92, step->m_aIFSBlockIDs.GetCount());
        JRFPutInt(header + 96, 0);
        JRFPutInt(header + 100, -1);
        JRFPutInt(header + 104, step->m_iStateID);
        JRFPutInt(header + 108, step->m_iGeometryID);
        m_pParser->Write(header, kGeometryStepHeaderSize);
        // Element blocks come before face sets, the order in which ReadBinary takes the lists.
        for (int k = 0; k < step->m_aElementBlockIDs.GetCount(); ++k)
            m_pParser->Write(step->m_aElementBlockIDs[k]);
        for (int k = 0; k < step->m_aIFSBlockIDs.GetCount(); ++k)
            m_pParser->Write(step->m_aIFSBlockIDs[k]);
    }
    // Finishing the buffer yields the data size that the header must hold. So the data are built
    // first, but the header is written out before them.
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    uint8_t record[kGeometryHeaderSize];
    JRFPutInt(record, kGeometryHeaderSize);
    JRFPutInt(record + 4, dataSize);
    JRFPutC80(record + 8, m_strName);
    JRFPutInt(record + 88, m_apSteps.GetCount());
    // Both flags are set because the step records above always carry a state ID and a geometry ID;
    // a reader would otherwise take 104 bytes for a step and lose its place.
    JRFPutInt(record + 92, 1);
    JRFPutInt(record + 96, 1);
    if (!m_pParser->Write(record, kGeometryHeaderSize) || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}

// Takes the position of the step, not its number. A position out of range gives 0 parts, which
// GetElementBlockID and GetLargestStep can use without a check of their own.
int JRFKavrioGeometryBlock::GetNumIFSParts(int stepIndex) const
{
    if (stepIndex < 0 || stepIndex >= m_apSteps.GetCount())
        return 0;
    return m_apSteps[stepIndex]->m_aIFSBlockIDs.GetCount();
}

int JRFKavrioGeometryBlock::GetNumElementParts(int stepIndex) const
{
    if (stepIndex < 0 || stepIndex >= m_apSteps.GetCount())
        return 0;
    return m_apSteps[stepIndex]->m_aElementBlockIDs.GetCount();
}

int JRFKavrioGeometryBlock::GetIFSBlockID(int a, int part) const
{
    // The first argument is turned into a position by FindStepIndex, while GetNumIFSParts takes a
    // position directly. Negative values are refused before the lookup.
    const int index = a < 0 ? -1 : FindStepIndex(a);
    if (index < 0 || part < 0 || part >= GetNumIFSParts(index))
        return -1;
    return m_apSteps[index]->m_aIFSBlockIDs[part];
}

int JRFKavrioGeometryBlock::GetElementBlockID(int a, int part) const
{
    const int index = a < 0 ? -1 : FindStepIndex(a);
    if (index < 0)
        return -1;
    // Parts are numbered through both lists, face sets first: with 3 face sets, part 3 is the
    // first element block, and parts 0 to 2 give -1 here.
    const int element = part - GetNumIFSParts(index);
    if (element < 0 || element >= GetNumElementParts(index))
        return -1;
    return m_apSteps[index]->m_aElementBlockIDs[element];
}

// Finds the step with the most parts; of equal ones the first wins. If no step has any part, index
// is left as it was, which FindPartBlock relies on.
int JRFKavrioGeometryBlock::GetLargestStep(int& index) const
{
    int largest = 0;
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        const int parts = GetNumIFSParts(i) + GetNumElementParts(i);
        if (parts > largest)
        {
            largest = parts;
            index = i;
        }
    }
    return largest;
}

JRFBlock* JRFKavrioGeometryBlock::FindPartBlock(int part, int step) const
{
    // A negative step asks for the largest one. It stays negative if all steps are empty, and the
    // test below then returns null.
    if (step < 0)
        GetLargestStep(step);
    if (step < 0 || step >= m_apSteps.GetCount() || part < 0 || !m_pParser)
        return nullptr;
    // Both lists come from step record j itself, so its part count and block IDs agree
    // whatever the step numbering.
    const JRFKavrioGeometryStep* record = m_apSteps[step];
    const int numIFS = record->m_aIFSBlockIDs.GetCount();
    // With 2 face sets, parts 0 and 1 come from the face-set list and part 2 is entry 0 of the
    // element list.
    if (part < numIFS)
        return m_pParser->FindBlock(JRF_INDEXEDFACESET, record->m_aIFSBlockIDs[part]);
    if (part - numIFS < record->m_aElementBlockIDs.GetCount())
        return m_pParser->FindBlock(JRF_ELEMENTS, record->m_aElementBlockIDs[part - numIFS]);
    return nullptr;
}

BKString JRFKavrioGeometryBlock::GetPartName(int part, int step) const
{
    JRFBlock* block = FindPartBlock(part, step);
    // The part may be either type of block, so both casts are tried. A null block makes both casts
    // null and ends in the empty name; GetPartID and GetPartColor work the same way.
    if (const auto* ifs = dynamic_cast<JRFIndexedFaceSetBlock*>(block))
        return ifs->GetName();
    if (const auto* elements = dynamic_cast<JRFElementBlock*>(block))
        return elements->GetName();
    return BKString(u"");
}

int JRFKavrioGeometryBlock::GetPartID(int part, int step) const
{
    JRFBlock* block = FindPartBlock(part, step);
    if (const auto* ifs = dynamic_cast<JRFIndexedFaceSetBlock*>(block))
        return ifs->GetPartID();
    if (const auto* elements = dynamic_cast<JRFElementBlock*>(block))
        return elements->GetPartID();
    // Stands for a part that was not found.
    return -1;
}

bool JRFKavrioGeometryBlock::GetPartColor(int part, int step, float color[3]) const
{
    JRFBlock* block = FindPartBlock(part, step);
    const float* source = nullptr;
    if (const auto* ifs = dynamic_cast<JRFIndexedFaceSetBlock*>(block))
        source = ifs->GetColor();
    else if (const auto* elements = dynamic_cast<JRFElementBlock*>(block))
        source = elements->GetColor();
    // On false, the caller's color array has not been touched.
    if (!source)
        return false;
    std::memcpy(color, source, 3 * sizeof(float));
    return true;
}

bool JRFKavrioGeometryBlock::GetGeometryIDs(BKIntArray& out) const
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        // The IDs are added in step order behind whatever out already holds. If adding fails,
        // those added before it stay in the array.
        if (!out.Add(m_apSteps[i]->GetGeometryID()))
            return false;
    }
    return true;
}

// Returns the geometry ID of the first step whose list names the block, or -1. The lists are empty
// until ReadBlock has filled them, so the block must be loaded before this is asked.
int JRFKavrioGeometryBlock::FindGeometryIDOfElementBlock(int elementBlockID) const
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
    {
        if (m_apSteps[i]->m_aElementBlockIDs.Find(elementBlockID) >= 0)
            return m_apSteps[i]->GetGeometryID();
    }
    return -1;
}
