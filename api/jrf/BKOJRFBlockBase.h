// The base of every JRF block (two phases: ParseBlock while the file is parsed, ReadBlock
// on demand, FreeBlock to drop the data again), the keyword table of the 37 block types,
// the shared item readers (ReadData), and JRFUnknownBlock for blocks kept uninterpreted.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOJRFIDList.h"
#include "BKOJRFParser.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <cstdint>
#include <initializer_list>

class BKFloatArray;
class BKIntArray;
class BKVectorArray;

// Block type indexes of the keyword table; binary type code = index + 1001.
enum JRFBlockTypeIndex : int
{
    JRF_NODES = 0,
    JRF_DUMMY1 = 1,
    JRF_COLORS = 2,
    JRF_MATERIALS = 3,
    JRF_DESCRIPTION = 4,
    JRF_INDEXEDFACESET = 5,
    JRF_ELEMENTS = 6,
    JRF_KAVRIOGEOMETRY = 7,
    JRF_RESULTS = 8,
    JRF_KAVRIOSCALAR = 9,
    JRF_KAVRIOVECTOR = 10,
    JRF_KAVRIOVISIBILITY = 11,
    JRF_TRANSFORMATIONS = 12,
    JRF_VIEWPOINTS = 13,
    JRF_KAVRIOCOMMANDS = 14,
    JRF_2DPLOTSERIES = 15,
    JRF_PARTATTRIBUTES = 16,
    JRF_SETTINGS = 17,
    JRF_ITEMS = 18,
    JRF_TEXTURES = 19,
    JRF_USER = 20,
    JRF_INTERNALSTRING = 21,
    JRF_POSITIONRESULTS = 22,
    JRF_KAVRIOPOSITIONRESULT = 23,
    JRF_DUMMY2 = 24,
    JRF_TRANSFORMATIONRESULT = 25,
    JRF_KAVRIOTRANSFORMATION = 26,
    JRF_CROSSECTIONS = 27,
    JRF_DIRECTIONS = 28,
    JRF_PROPERTIES = 29,
    JRF_KAVRIOSTATEINFO = 30,
    JRF_KAVRIODISPLACEMENT = 31,
    JRF_SET = 32,
    JRF_2DPLOTDATA = 33,
    JRF_ELEMENTPROPERTIES = 34,
    JRF_PROPERTIES_NEW = 35,
    JRF_UNKNOWN = 36,
    JRF_NUM_BLOCK_TYPES = 37,
    // JRFBlockTypeFromCode for a code outside 1001 to 1500.
    JRF_ILLEGAL_BLOCK_TYPE = 500
};

// Row of the keyword that equals the text exactly (case-sensitive); 36 when none.
int JRFBlockTypeFromKeyword(const BKString& keyword);
// The keyword of a row; "*UNKNOWN" outside 0 to 36.
const char16_t* JRFBlockTypeToKeyword(int typeIndex);
// code - 1001 for 1001 to 1036, 36 for 1037 to 1500, 500 for anything else.
int JRFBlockTypeFromCode(int code);
int JRFBlockTypeToCode(int typeIndex);
// Kinds that exist only in text files (colours, materials, descriptions, commands); the
// parser skips them in binary files like blocks of unknown codes.
bool JRFBlockTypeIsTextOnly(int typeIndex);

// For a zero-based state index a, the position of the step record that applies: the last
// entry at most a + 1 of an ascending list, an exact match of a + 1 in an unsorted one;
// -1 when none.
int JRFFindSortedID(int a, const int* list, int count);

// JRFFindSortedID for many look-ups in one list: the list is copied and looked at once, each
// look-up then is a binary search (over the list when it ascends, else over its positions
// ordered by value), so that a million steps cost no million scans.
class JRFSortedIDIndex
{
public:
    // False without memory (the index is then empty).
    bool Build(const int* list, int count);
    void Clear();
    bool IsBuilt() const { return m_bBuilt; }
    int GetCount() const { return m_aiValues.GetCount(); }
    int Find(int a) const;

private:
    BKIntArray m_aiValues;
    // Positions ordered by value, the first of equal values first; only for unsorted lists.
    BKIntArray m_aiOrder;
    bool m_bAscending = true;
    bool m_bBuilt = false;
};

// The binary header records shared by several block classes: header size, data size and
// one to three ints, in the file's byte order when read field by field.
struct JRFHeaderRecord12
{
    int32_t iHeaderSize = 12;
    int32_t iDataSize = 0;
    int32_t iValue1 = 0;
};
struct JRFHeaderRecord16
{
    int32_t iHeaderSize = 16;
    int32_t iDataSize = 0;
    int32_t iValue1 = 0;
    int32_t iValue2 = 0;
};
struct JRFHeaderRecord20
{
    int32_t iHeaderSize = 20;
    int32_t iDataSize = 0;
    int32_t iValue1 = 0;
    int32_t iValue2 = 0;
    int32_t iValue3 = 0;
};

// Header record fields in this machine's byte order, as the writers store them; an 80-byte
// text field holds at most 79 bytes of UTF-8 (never a cut character), zero-filled.
void JRFPutInt(uint8_t* field, int32_t value);
void JRFPutFloat(uint8_t* field, float value);
void JRFPutC80(uint8_t* field, const BKString& text);

// The block object for a type index from the group creators of BKOJRFBlockFactory.h, a
// JRFUnknownBlock (keyword type = the type index) when none knows it; null on allocation
// failure. The block gets the ID.
class JRFBlock;
JRFBlock* JRFCreateBlockForType(int typeIndex, int blockID, JRFParser* parser);

class JRFBlock : public BKObject, public BKErrorBase
{
public:
    // Largest header record a reader accepts.
    static constexpr int kMaxHeaderSize = 1024;
    // The error of a text-only kind met in a binary file.
    static constexpr const char16_t* kTextFilesOnlyMessage = u"The block exists in text files only";

    JRFBlock(JRFParser* parser, int blockID);
    JRFBlock(const JRFBlock&) = delete;
    JRFBlock& operator=(const JRFBlock&) = delete;
    ~JRFBlock() override;

    // "%s - ID: %d" (keyword, block ID); classes append their own lines.
    virtual BKString GetDescription();
    // True in the base; the parser does not call it.
    virtual bool ResolveReferences();
    virtual bool ParseBlock() = 0;
    virtual bool ReadBlock() = 0;
    virtual bool WriteBlock() = 0;
    virtual int GetNumEntries() = 0;
    // Releases the data read; the base only clears the data-read flag (what the data
    // read left in the block stays until the next read).
    virtual bool FreeBlock();

    // The new count. Release deletes the block when the count drops to 0 or below and then
    // answers 0.
    int AddRef();
    int Release();
    int GetRefCount() const { return m_iRefCount; }

    int GetID() const { return m_iBlockID; }
    // The group creators of BKOJRFBlockFactory.h know no block ID; the parser sets it on
    // the new block.
    void SetID(int blockID) { m_iBlockID = blockID; }
    int GetBlockType() const { return m_iBlockType; }
    BKString GetKeyword() const;
    JRFParser* GetParser() const { return m_pParser; }
    bool IsParsed() const { return m_bParsed; }
    bool IsDataRead() const { return m_bDataRead; }
    int GetDataSize() const { return m_iDataSize; }
    const JRFFilePosition& GetDataPosition() const { return m_DataPosition; }

    bool StoreFilePosition();
    bool SeekToData();
    // From the data position to the block's data: binary skips the header record, text the
    // directive lines. A text block that ends at the end of the file answers true.
    bool SkipHeader();
    // SkipHeader, with FileError "Error skipping header" when that fails.
    bool SkipToData();
    // Loads the block's data section (JRFParser::StartReadDataBlock with the data size and
    // the longest payload the block's counts let it read, maxBytes); an allocation failure
    // becomes error 1002 of the block, any other failure FileError "Error reading the data
    // section".
    bool LoadDataSection(int* sectionLength = nullptr,
                         int64_t maxBytes = JRFParser::kUnboundedSection);
    // Binary only: skips data size bytes and requires the end-of-block marker; stores the
    // data size. A size that is negative or reaches past the end of the file fails.
    bool SkipDataAndCheckEnd(int dataSize);
    // minimum <= size <= 1024, else FileError "Illegal header size found.".
    bool CheckHeaderSize(int size, int minimum);
    // Binary header records: ReadRecordStart restarts the parser's read count, reads the
    // header size and the data size and checks the header size against minimum;
    // SkipRecordRest skips what the record holds beyond the fields read since. Both answer
    // false after recording the error.
    bool ReadRecordStart(int minimum, int& headerSize, int& dataSize);
    bool SkipRecordRest(int headerSize);
    // Text: the next line of this block into line; false at the end of the file or at the
    // header line of the next block, which is pushed back for the parser.
    bool ReadBlockLine(BKString& line);
    // Text: reads the lines of this block up to the next block's header line or the end.
    void SkipBlockLines();
    // The parse of a block whose content is passed over: the text lines up to the next
    // block, or the binary header record (at least its two size words, the size given
    // back) and the data section behind it. A text block gives a header size of 0.
    bool SkipBlockContent(int& headerSize);

    // The frames the blocks' ParseBlock and ReadBlock share. ParseHere stores the data
    // position and parses through parse(); the block counts as parsed when that succeeds.
    // ReadDataOnce is true at once when the data are read, else returns to the data
    // position of the parsed block and reads through read(); the data count as read when
    // that succeeds.
    // Called by both frames once the block's records may have changed (the step blocks
    // drop their look-up index).
    virtual void RecordsChanged() {}
    template <class PARSE> bool ParseHere(PARSE parse)
    {
        if (!StoreFilePosition())
            return false;
        m_bParsed = parse();
        RecordsChanged();
        return m_bParsed;
    }
    // ParseHere for the kinds that exist in text files only.
    template <class PARSE> bool ParseTextHere(PARSE parse)
    {
        return ParseHere([&]
                         { return m_pParser->IsASCII() ? parse() : Error(kTextFilesOnlyMessage); });
    }
    template <class READ> bool ReadDataOnce(READ read)
    {
        if (m_bDataRead)
            return true;
        if (!m_bParsed)
            return Error(u"Block not parsed");
        if (!SeekToData())
            return FileError(u"Error seeking to the block data");
        m_bDataRead = read();
        RecordsChanged();
        return m_bDataRead;
    }

    // Binary data sections. Bytes left in the loaded section; none when nothing was loaded
    // (a data size of 0), so that a block never reads on into the file behind it.
    int64_t GetSectionBytes() const;
    // Whether a binary header's counts (neededBytes) fit into its data size; in a compressed
    // file the check waits for the loaded section.
    bool FitsDataSize(int64_t neededBytes, int dataSize) const;
    // The longest payload the data section at the current position can hold: its data size,
    // or in a compressed file the length its size word announces. The position is kept.
    int64_t GetPayloadLimit(int dataSize);
    // An 80-byte text field as the writers store it (JRFPutC80).
    bool WriteName80(const BKString& text);

    // Code 1200 "%s\nBlock Type: %s. ID: %d" with the block's earlier error as cause;
    // always false. FileError first takes over an error the parser holds and appends its
    // text.
    bool Error(const BKString& message);
    bool FileError(const BKString& message);

    // Text between the first two double quotes (to the end without a second; empty
    // without any).
    static BKString GetQuotedString(const BKString& line);
    // The integer after the first "#", up to the next "#" or the end; 0 when none.
    static int GetReferenceID(const BKString& text);
    // A "%DESCRIPTION" line: a description block id after "#" into blockID, else the quoted
    // text into text.
    static void GetDescriptionOrBlockID(const BKString& line, BKString& text, int32_t& blockID);

    // Parses this block at the other block's data position.
    bool ParseAt(JRFBlock* other);

    // Framing as written: the header line or type code and ID; the empty line or end marker.
    bool WriteBlockHeader();
    bool WriteBlockEnd();
    // The start of a text-only kind's WriteBlock: Error "Block not parsed" for a block that
    // was not parsed, the text-only error in a binary file; then the header line.
    bool WriteTextHeader();
    // The start of WriteBlock for kinds that may come from a file: the data are read first
    // when the block is parsed and not read; then the header ("Error writing the header").
    bool StartWriteBlock();
    // Binary: ends the data section begun with StartWriteDataBlock and writes the 12-byte
    // header record {12, data size, count}, then the section ("Error writing data block to
    // file").
    bool WriteCountRecordAndData(int count);

    // Item readers from text lines (one line per item) or binary values (the loaded data
    // section or the file). All need a parsed block and a non-zero count, check the buffers
    // against the count, and in binary files check that the items fit into what can still
    // be read before reading. A parser read error is passed on with its code.
    //
    // count vectors x, y, z, each after its ID when ids is given; the caller sizes both
    // arrays to count. Text: "%d %f %f %f" or "%f %f %f"; what cannot be scanned is 0.
    bool ReadData(BKVectorArray& vectors, int count, BKIntArray* ids);
    // numItems items of valuesPerItem ints into caller buffers (numItems x valuesPerItem
    // values, numItems IDs). Text up to 8 values: scanned as "%d %d ..." (blanks and tabs
    // separate, a comma ends the scan; what is not scanned stays as it was); above 8: words
    // separated by blanks, tabs or commas, 0 when not numeric.
    bool ReadData(int* values, int valuesPerItem, int numItems, int* ids);
    // numItems items of valuesPerItem floats into the array, which the caller sized to hold
    // them, and IDs into ids (sized to numItems). Text, 1 to 3 values: components preset to
    // FLT_MAX and the ID to -1, then scanned; above 3: words, FLT_MAX (ID -1) when not
    // numeric.
    bool ReadData(BKFloatArray& values, int valuesPerItem, int numItems, BKIntArray* ids);
    // numItems items of valuesPerItem floats into a caller buffer, IDs into ids. Text, 1 to
    // 3 values: scanned (unscanned values stay); above 3: words, 0 when not numeric.
    bool ReadData(float* values, int valuesPerItem, int numItems, int* ids);
    // As the raw int reader, into an int array that is allocated (count set) when its
    // capacity is too small; ids is sized by the caller to numItems.
    bool ReadData(BKIntArray& values, int valuesPerItem, int numItems, BKIntArray* ids);

    // Id lists of text blocks (defined in BKOJRFStepBlocks.cpp). Data lines hold words
    // separated by blanks, tabs and commas, each an integer or a range a-b (a, a+1, ..., b;
    // nothing when b < a). A list never grows beyond kMaxIDListLength ids.
    static constexpr int kMaxIDListLength = 1000000;
    // What the lists of one block that name other blocks may hold: each list as many ids as
    // the file holds blocks of the kind it names (backed: a list naming each block once), and
    // all lists together at most limit ids beyond that, which name blocks the file lacks or
    // name some twice. So every step may list the same blocks, while ranges over absent or
    // repeated blocks cannot make the steps stand for more than a million ids.
    struct IDBudget
    {
        int64_t backed = 0;
        int64_t limit = kMaxIDListLength;
        int64_t used = 0;
    };
    // Appends the ids of the following data lines (the caller pushed the first one back) up
    // to the next "%" or "*" line, which is pushed back. False, with a block error, when the
    // list would exceed kMaxIDListLength, or the budget together with the block's lists
    // before it; refused before the ids are collected.
    bool ReadIDList(JRFIDList& out, IDBudget* budget = nullptr);
    // The same, each id stored (for lists of values rather than of blocks).
    bool ReadIDList(BKIntArray& out);
    // The budget of a block whose lists name blocks of the kinds.
    IDBudget GetBackedIDBudget(std::initializer_list<int> typeIndices) const;
    // The longest binary payload of records of recordBytes each, each with an id list (4 bytes
    // an id) that names every block of the budget's kinds once, and of the ids beyond that
    // the budget allows all lists together: what the section of such a block can hold that
    // its reader reads.
    static int64_t RecordsAndIDs(int64_t numRecords, int64_t recordBytes, const IDBudget& budget)
    {
        int64_t records = 0;
        if (__builtin_mul_overflow(numRecords, recordBytes + 4 * budget.backed, &records) ||
            __builtin_add_overflow(records, 4 * budget.limit, &records))
            return INT64_MAX;
        return records;
    }
    // Number of ids one data line stands for, saturating at INT32_MAX.
    static int CountIDs(const BKString& line);
    // Comma-separated lines: 9 ids on the first, 10 on every further one.
    void WriteIDList(const BKIntArray& ids);
    void WriteIDList(const JRFIDList& ids);
    // "%d, " for every id, the descriptions' form of a list; made in one pass, so that a
    // list of a million ids costs no million copies of the text so far.
    static BKString GetIDListText(const JRFIDList& ids);
    // Exactly count ids through ReadIDList into buffer, else a block error.
    bool ReadCommaSeparatedData(int* buffer, int count);

protected:
    // The id lists' line loop, over add(first, last) for each range that fits (defined and
    // used in BKOJRFStepBlocks.cpp only).
    template <class LIST, class ADD> bool ReadIDLines(LIST& out, IDBudget* budget, ADD add);
    template <class LIST> void WriteIDLines(const LIST& ids);
    // The binary or text reading shared by the int readers, and by the float readers;
    // presetUndefined selects the result-block rules (FLT_MAX and ID -1 for what is not
    // numeric) over the buffer rules.
    bool ReadIntItems(int* values, int valuesPerItem, int numItems, int* ids);
    bool ReadFloatItems(float* values, int valuesPerItem, int numItems, int* ids,
                        bool presetUndefined);
    // The common checks: parsed, non-zero counts; message is the zero-count text.
    bool CheckReadData(int valuesPerItem, int numItems, const char16_t* zeroCountMessage);
    // Binary: whether numItems items of itemBytes fit into what the parser can still read;
    // records 1105 in the parser and passes it on otherwise.
    bool CheckItemsAvailable(int64_t numItems, int64_t itemBytes);
    // After the loop: the parser's error, if any, becomes the block's.
    bool PassOnParserError();

    int m_iBlockID;
    bool m_bParsed = false;
    bool m_bDataRead = false;
    int m_iBlockType = JRF_UNKNOWN;
    JRFParser* m_pParser;
    JRFFilePosition m_DataPosition = 0;
    int m_iDataSize = -1;
    int m_iRefCount = 0;
};

// A block the reader does not interpret: unknown keywords, and the legacy part-attribute,
// settings and items blocks (keyword types 16, 17, 18), which are filed under type 36.
class JRFUnknownBlock : public JRFBlock
{
public:
    JRFUnknownBlock(JRFParser* parser, int blockID, int keywordType = JRF_UNKNOWN);

    bool ParseBlock() override;
    bool ReadBlock() override;
    // An unknown block cannot be written.
    bool WriteBlock() override;
    // Header size + data size.
    int GetNumEntries() override;
    bool FreeBlock() override;

    int GetHeaderSize() const { return m_iHeaderSize; }
    int GetKeywordType() const { return m_iKeywordType; }

private:
    int m_iHeaderSize = 0;
    int m_iKeywordType;
};
