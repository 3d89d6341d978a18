#include "BKOJRFBlockBase.h"

#include "BKOArray.h"
#include "BKOJRFWords.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
const char16_t* const kKeywords[JRF_NUM_BLOCK_TYPES] = {
    u"*NODES",
    u"*DUMMY1",
    u"*COLORS",
    u"*MATERIALS",
    u"*DESCRIPTION",
    u"*INDEXEDFACESET",
    u"*ELEMENTS",
    u"*KAVRIOGEOMETRY",
    u"*RESULTS",
    u"*KAVRIOSCALAR",
    u"*KAVRIOVECTOR",
    u"*KAVRIOVISIBILITY",
    u"*TRANSFORMATIONS",
    u"*VIEWPOINTS",
    u"*KAVRIOCOMMANDS",
    u"*2DPLOTSERIES",
    u"*PARTATTRIBUTES",
    u"*SETTINGS",
    u"*ITEMS",
    u"*TEXTURES",
    u"*USER",
    u"*INTERNALSTRING",
    u"*POSITIONRESULTS",
    u"*KAVRIOPOSITIONRESULT",
    u"*DUMMY2",
    u"*TRANSFORMATIONRESULT",
    u"*KAVRIOTRANSFORMATION",
    u"*CROSSECTIONS",
    u"*DIRECTIONS",
    u"*PROPERTIES",
    u"*KAVRIOSTATEINFO",
    u"*KAVRIODISPLACEMENT",
    u"*SET",
    u"*2DPLOTDATA",
    u"*ELEMENTPROPERTIES",
    u"*PROPERTIES_NEW",
    u"*UNKNOWN",
};

// One word of a line: leading blanks and tabs skipped, the word ends before a blank, a tab
// or a comma, and the cursor moves past that one separator; a trailing line end is dropped.
void NextWord(const char16_t*& p, const char16_t* end, const char16_t*& wordBegin,
              const char16_t*& wordEnd)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    wordBegin = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != ',')
        ++p;
    wordEnd = p;
    while (wordEnd > wordBegin && (wordEnd[-1] == '\n' || wordEnd[-1] == '\r'))
        --wordEnd;
    if (p < end)
        ++p;
}

int WordToInt(const char16_t* begin, const char16_t* end, int def)
{
    int value = def;
    return JRFScanInt(begin, end, value) ? value : def;
}

// The whole word as a number, only white space after it.
float WordToFloat(const char16_t* begin, const char16_t* end, float def)
{
    float value = def;
    if (!JRFScanFloat(begin, end, value))
        return def;
    for (; begin < end; ++begin)
        if (!JRFIsScanSpace(*begin))
            return def;
    return value;
}

} // namespace

int JRFBlockTypeFromKeyword(const BKString& keyword)
{
    for (int i = 0; i < JRF_NUM_BLOCK_TYPES; ++i)
        if (keyword == kKeywords[i])
            return i;
    return JRF_UNKNOWN;
}

const char16_t* JRFBlockTypeToKeyword(int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= JRF_NUM_BLOCK_TYPES)
        return kKeywords[JRF_UNKNOWN];
    return kKeywords[typeIndex];
}

int JRFBlockTypeFromCode(int code)
{
    if (code >= 1001 && code <= 1036)
        return code - 1001;
    if (code >= 1037 && code <= 1500)
        return JRF_UNKNOWN;
    return JRF_ILLEGAL_BLOCK_TYPE;
}

int JRFBlockTypeToCode(int typeIndex)
{
    return typeIndex + 1001;
}

bool JRFBlockTypeIsTextOnly(int typeIndex)
{
    return typeIndex == JRF_COLORS || typeIndex == JRF_MATERIALS || typeIndex == JRF_DESCRIPTION ||
           typeIndex == JRF_KAVRIOCOMMANDS;
}

int JRFFindSortedID(int a, const int* list, int count)
{
    if (!list || a < 0)
        return -1;
    const int64_t s = static_cast<int64_t>(a) + 1;
    for (int i = 1; i < count; ++i)
    {
        if (list[i] < list[i - 1])
        {
            for (int j = 0; j < count; ++j)
                if (list[j] == s)
                    return j;
            return -1;
        }
    }
    if (count <= 0 || s < list[0])
        return -1;
    for (int i = 0; i + 1 < count; ++i)
        if (list[i] <= s && s < list[i + 1])
            return i;
    return count - 1;
}

bool JRFSortedIDIndex::Build(const int* list, int count)
{
    Clear();
    if (count > 0 && (!list || !m_aiValues.Alloc(count, -1, true)))
        return false;
    if (count > 0)
        std::memcpy(m_aiValues.GetData(), list, static_cast<size_t>(count) * sizeof(int));
    m_bAscending = std::is_sorted(list, list + (count > 0 ? count : 0));
    if (!m_bAscending)
    {
        if (!m_aiOrder.Alloc(count, -1, true))
        {
            Clear();
            return false;
        }
        m_aiOrder.SetSequence(count, 0);
        int* order = m_aiOrder.GetData();
        const int* values = m_aiValues.GetData();
        std::stable_sort(order, order + count,
                         [values](int x, int y) { return values[x] < values[y]; });
    }
    m_bBuilt = true;
    return true;
}

void JRFSortedIDIndex::Clear()
{
    m_aiValues.Free();
    m_aiOrder.Free();
    m_bAscending = true;
    m_bBuilt = false;
}

int JRFSortedIDIndex::Find(int a) const
{
    const int count = m_aiValues.GetCount();
    if (a < 0 || count <= 0)
        return -1;
    const int64_t s = static_cast<int64_t>(a) + 1;
    const int* values = m_aiValues.GetData();
    if (m_bAscending)
    {
        if (s < values[0])
            return -1;
        // The last entry at most s.
        return static_cast<int>(std::upper_bound(values, values + count, s,
                                                 [](int64_t v, int x) { return v < x; }) -
                                values) -
               1;
    }
    // The first entry equal to s.
    const int* order = m_aiOrder.GetData();
    const int* at = std::lower_bound(order, order + count, s,
                                     [values](int k, int64_t v) { return values[k] < v; });
    return at < order + count && values[*at] == s ? *at : -1;
}

void JRFPutInt(uint8_t* field, int32_t value)
{
    std::memcpy(field, &value, 4);
}

void JRFPutFloat(uint8_t* field, float value)
{
    std::memcpy(field, &value, 4);
}

void JRFPutC80(uint8_t* field, const BKString& text)
{
    std::memset(field, 0, 80);
    int length = 0;
    char* utf8 = text.ToUTF8(&length);
    if (!utf8)
        return;
    int n = length > 0 ? length - 1 : 0;
    if (n > 79)
    {
        n = 79;
        // Never keep the leading bytes of a character whose rest is cut off.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, utf8, static_cast<size_t>(n));
    delete[] utf8;
}

// ---------------------------------------------------------------------------------------

JRFBlock::JRFBlock(JRFParser* parser, int blockID) : m_iBlockID(blockID), m_pParser(parser)
{
    SetClassName("JRFBlock");
}

JRFBlock::~JRFBlock() = default;

BKString JRFBlock::GetDescription()
{
    return BKString::Formatted(u"%s - ID: %d", JRFBlockTypeToKeyword(m_iBlockType), m_iBlockID);
}

bool JRFBlock::ResolveReferences()
{
    return true;
}

int JRFBlock::AddRef()
{
    return ++m_iRefCount;
}

int JRFBlock::Release()
{
    if (--m_iRefCount <= 0)
    {
        delete this;
        return 0;
    }
    return m_iRefCount;
}

BKString JRFBlock::GetKeyword() const
{
    return BKString(JRFBlockTypeToKeyword(m_iBlockType));
}

bool JRFBlock::StoreFilePosition()
{
    return m_pParser && m_pParser->GetFilePosition(m_DataPosition);
}

bool JRFBlock::SeekToData()
{
    return m_pParser && m_pParser->SetFilePosition(m_DataPosition);
}

bool JRFBlock::SkipHeader()
{
    if (!m_pParser)
        return false;
    if (m_pParser->IsBinary())
    {
        const int headerSize = m_pParser->ReadOneInt();
        m_pParser->ReadOneInt();
        if (m_pParser->HasError())
            return false;
        return m_pParser->SkipBytes(static_cast<int64_t>(headerSize) - 8);
    }
    for (;;)
    {
        BKString line = m_pParser->ReadLine();
        if (line.IsEmpty())
            // A block that ends with the file has no further lines.
            return m_pParser->IsInputAtEnd();
        if (line.GetText()[0] != '%')
        {
            m_pParser->UnreadLine();
            return true;
        }
    }
}

bool JRFBlock::SkipToData()
{
    return SkipHeader() || FileError(u"Error skipping header");
}

bool JRFBlock::LoadDataSection(int* sectionLength, int64_t maxBytes)
{
    if (m_pParser->StartReadDataBlock(m_iDataSize, sectionLength, maxBytes))
        return true;
    if (m_pParser->GetErrorCode() != 1002)
        return FileError(u"Error reading the data section");
    m_pParser->ClearError();
    return SetAllocError(BK_LOCATION("JRFBlock::LoadDataSection()"));
}

bool JRFBlock::SkipDataAndCheckEnd(int dataSize)
{
    if (!m_pParser || !m_pParser->IsBinary())
        return false;
    // The data and the 4-byte end marker must lie inside the file.
    if (dataSize < 0 || static_cast<int64_t>(dataSize) + 4 > m_pParser->GetAvailableBytes())
        return FileError(u"Illegal data size found.");
    if (!m_pParser->SkipBytes(dataSize))
        return false;
    const int marker = m_pParser->ReadOneInt();
    if (!m_pParser->HasError() && m_pParser->IsEndOfBlockMarker(marker))
    {
        m_iDataSize = dataSize;
        return true;
    }
    return FileError(u"End of block marker not found at expected position.");
}

bool JRFBlock::CheckHeaderSize(int size, int minimum)
{
    if (size >= minimum && size <= kMaxHeaderSize)
        return true;
    return FileError(u"Illegal header size found.");
}

bool JRFBlock::ReadRecordStart(int minimum, int& headerSize, int& dataSize)
{
    m_pParser->SetReadCount(0);
    headerSize = m_pParser->ReadOneInt();
    dataSize = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    return CheckHeaderSize(headerSize, minimum);
}

bool JRFBlock::SkipRecordRest(int headerSize)
{
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    if (!m_pParser->SkipBytes(static_cast<int64_t>(headerSize) - m_pParser->GetReadCount()))
        return FileError(u"Illegal header size found.");
    return true;
}

bool JRFBlock::SkipBlockContent(int& headerSize)
{
    headerSize = 0;
    if (!m_pParser->IsBinary())
    {
        SkipBlockLines();
        return true;
    }
    const int size = m_pParser->ReadOneInt();
    const int dataSize = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    if (size < 8 || !m_pParser->SkipBytes(static_cast<int64_t>(size) - 8))
        return FileError(u"Illegal header size found.");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    headerSize = size;
    return true;
}

bool JRFBlock::ReadBlockLine(BKString& line)
{
    line = m_pParser->ReadLine();
    if (line.IsEmpty())
        return false;
    if (!JRFStartsWith(line, u'*'))
        return true;
    m_pParser->UnreadLine();
    return false;
}

void JRFBlock::SkipBlockLines()
{
    BKString line;
    while (ReadBlockLine(line))
    {
    }
}

int64_t JRFBlock::GetSectionBytes() const
{
    return m_pParser && m_pParser->IsInMemory() ? m_pParser->GetAvailableBytes() : 0;
}

bool JRFBlock::FitsDataSize(int64_t neededBytes, int dataSize) const
{
    return m_pParser->IsCompressed() || neededBytes <= static_cast<int64_t>(dataSize);
}

int64_t JRFBlock::GetPayloadLimit(int dataSize)
{
    if (dataSize <= 0)
        return 0;
    if (!m_pParser->IsCompressed())
        return dataSize;
    if (dataSize < 4)
        return 0;
    JRFFilePosition position = 0;
    if (!m_pParser->GetFilePosition(position))
        return 0;
    const int sizeWord = m_pParser->ReadOneInt();
    m_pParser->SetFilePosition(position);
    return sizeWord >= 0 ? sizeWord : static_cast<int64_t>(dataSize) - 4;
}

bool JRFBlock::WriteName80(const BKString& text)
{
    uint8_t field[80];
    JRFPutC80(field, text);
    return m_pParser->Write(field, 80);
}

bool JRFBlock::Error(const BKString& message)
{
    return SetErrorChained(BK_LOCATION("JRFBlock::Error()"), 1200, u"%s\nBlock Type: %s. ID: %d",
                           message.GetText(), JRFBlockTypeToKeyword(m_iBlockType), m_iBlockID);
}

bool JRFBlock::FileError(const BKString& message)
{
    if (!m_pParser || !m_pParser->HasError())
        return Error(message);
    BKError parserError;
    m_pParser->GetError(parserError, true);
    BKString text(BKErrorGetText(parserError.GetCode()));
    if (!parserError.GetMessage().IsBlank())
    {
        text += u"\n";
        text += parserError.GetMessage();
    }
    return SetErrorChained(BK_LOCATION("JRFBlock::FileError()"), 1200,
                           u"%s\nBlock Type: %s. ID: %d\n%s", message.GetText(),
                           JRFBlockTypeToKeyword(m_iBlockType), m_iBlockID, text.GetText());
}

void JRFBlock::GetDescriptionOrBlockID(const BKString& line, BKString& text, int32_t& blockID)
{
    if (line.Find(u'#') >= 0)
        blockID = GetReferenceID(line);
    else
        text = GetQuotedString(line);
}

BKString JRFBlock::GetQuotedString(const BKString& line)
{
    const int first = line.Find(u'"');
    if (first < 0)
        return BKString();
    const int second = line.Find(u'"', first + 1);
    return second < 0 ? line.Mid(first + 1) : line.Mid(first + 1, second - first - 1);
}

int JRFBlock::GetReferenceID(const BKString& text)
{
    const int hash = text.Find(u'#');
    if (hash < 0)
        return 0;
    const int next = text.Find(u'#', hash + 1);
    const char16_t* begin = text.GetText() + hash + 1;
    const char16_t* end = next < 0 ? text.GetText() + text.GetLength() : text.GetText() + next;
    return WordToInt(begin, end, 0);
}

bool JRFBlock::ParseAt(JRFBlock* other)
{
    if (!other)
        return false;
    m_DataPosition = other->m_DataPosition;
    m_bParsed = false;
    m_bDataRead = false;
    if (!SeekToData())
        return false;
    return ParseBlock();
}

bool JRFBlock::WriteBlockHeader()
{
    if (!m_pParser)
        return false;
    if (m_pParser->IsBinary())
    {
        m_pParser->Write(JRFBlockTypeToCode(m_iBlockType));
        m_pParser->Write(m_iBlockID);
    }
    else
        m_pParser->WriteLine(
            BKString::Formatted(u"%s %d", JRFBlockTypeToKeyword(m_iBlockType), m_iBlockID));
    return !m_pParser->HasError();
}

bool JRFBlock::WriteTextHeader()
{
    if (!m_bParsed)
        return Error(u"Block not parsed");
    if (m_pParser->IsBinary())
        return Error(kTextFilesOnlyMessage);
    return WriteBlockHeader() || Error(u"Error writing the header");
}

bool JRFBlock::StartWriteBlock()
{
    if (m_bParsed && !m_bDataRead && !ReadBlock())
        return false;
    return WriteBlockHeader() || Error(u"Error writing the header");
}

bool JRFBlock::WriteCountRecordAndData(int count)
{
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    uint8_t record[12];
    JRFPutInt(record, 12);
    JRFPutInt(record + 4, dataSize);
    JRFPutInt(record + 8, count);
    if (!m_pParser->Write(record, 12) || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}

bool JRFBlock::WriteBlockEnd()
{
    if (!m_pParser)
        return false;
    if (m_pParser->IsBinary())
        m_pParser->WriteEndOfBlockMarker();
    else
        m_pParser->WriteLine(BKString());
    return !m_pParser->HasError();
}

// ---------------------------------------------------------------------------------------
// Item readers

bool JRFBlock::CheckReadData(int valuesPerItem, int numItems, const char16_t* zeroCountMessage)
{
    if (!m_bParsed)
        return Error(u"Block not parsed");
    if (numItems <= 0 || valuesPerItem <= 0)
        return Error(zeroCountMessage);
    if (!m_pParser)
        return Error(u"No parser");
    return true;
}

bool JRFBlock::CheckItemsAvailable(int64_t numItems, int64_t itemBytes)
{
    if (numItems * itemBytes <= m_pParser->GetAvailableBytes())
        return true;
    m_pParser->SetError(BK_LOCATION("JRFBlock::ReadData()"), 1105,
                        u"Items reach past the end of the data: %d items of %d bytes",
                        static_cast<int>(numItems), static_cast<int>(itemBytes));
    return PassOnParserError();
}

bool JRFBlock::PassOnParserError()
{
    if (!m_pParser->HasError())
        return true;
    return PropagateError(BK_LOCATION("JRFBlock::ReadData()"), m_pParser, BKString());
}

bool JRFBlock::ReadData(BKVectorArray& vectors, int count, BKIntArray* ids)
{
    if (!CheckReadData(3, count, u"No nodes in block. Cannot read block"))
        return false;
    if (vectors.GetCapacity() < count || (ids && ids->GetCapacity() < count))
        return Error(u"Item arrays are smaller than the item count");
    BKVector* out = vectors.GetData();
    int* outIDs = ids ? ids->GetData() : nullptr;
    if (m_pParser->IsBinary())
    {
        const int64_t itemBytes = outIDs ? 16 : 12;
        if (!CheckItemsAvailable(count, itemBytes))
            return false;
        if (!outIDs)
        {
            static_assert(sizeof(BKVector) == 3 * sizeof(float));
            m_pParser->ReadFloats(reinterpret_cast<float*>(out), static_cast<int64_t>(count) * 3);
        }
        else
        {
            for (int i = 0; i < count && !m_pParser->HasError(); ++i)
            {
                m_pParser->ReadInts(outIDs + i, 1);
                m_pParser->ReadFloats(&out[i].x, 3);
            }
        }
        return PassOnParserError();
    }
    for (int i = 0; i < count; ++i)
    {
        BKString line = m_pParser->ReadLine();
        const char16_t* p;
        const char16_t* end;
        JRFLineBounds(line, p, end);
        float v[3] = {0.0f, 0.0f, 0.0f};
        int id = 0;
        if (!outIDs || JRFScanInt(p, end, id))
            if (JRFScanFloat(p, end, v[0]) && JRFScanFloat(p, end, v[1]))
                JRFScanFloat(p, end, v[2]);
        out[i].x = v[0];
        out[i].y = v[1];
        out[i].z = v[2];
        if (outIDs)
            outIDs[i] = id;
    }
    return PassOnParserError();
}

bool JRFBlock::ReadIntItems(int* values, int valuesPerItem, int numItems, int* ids)
{
    if (m_pParser->IsBinary())
    {
        if (!CheckItemsAvailable(numItems,
                                 (static_cast<int64_t>(valuesPerItem) + (ids ? 1 : 0)) * 4))
            return false;
        if (!ids)
            m_pParser->ReadInts(values, static_cast<int64_t>(numItems) * valuesPerItem);
        else
        {
            for (int j = 0; j < numItems && !m_pParser->HasError(); ++j)
            {
                m_pParser->ReadInts(ids + j, 1);
                m_pParser->ReadInts(values + static_cast<int64_t>(j) * valuesPerItem,
                                    valuesPerItem);
            }
        }
        return PassOnParserError();
    }
    for (int j = 0; j < numItems; ++j)
    {
        BKString line = m_pParser->ReadLine();
        const char16_t* p;
        const char16_t* end;
        JRFLineBounds(line, p, end);
        int* item = values + static_cast<int64_t>(j) * valuesPerItem;
        if (valuesPerItem > 8)
        {
            const char16_t* wb;
            const char16_t* we;
            if (ids)
            {
                NextWord(p, end, wb, we);
                ids[j] = WordToInt(wb, we, 0);
            }
            for (int k = 0; k < valuesPerItem; ++k)
            {
                NextWord(p, end, wb, we);
                item[k] = WordToInt(wb, we, 0);
            }
            continue;
        }
        // Scanned as "%d %d ...": stops at the first value that cannot be read.
        if (ids && !JRFScanInt(p, end, ids[j]))
            continue;
        for (int k = 0; k < valuesPerItem; ++k)
            if (!JRFScanInt(p, end, item[k]))
                break;
    }
    return PassOnParserError();
}

bool JRFBlock::ReadData(int* values, int valuesPerItem, int numItems, int* ids)
{
    if (!CheckReadData(valuesPerItem, numItems, u"No nodes in block. Cannot read block"))
        return false;
    if (!values)
        return Error(u"No buffer for the item values");
    return ReadIntItems(values, valuesPerItem, numItems, ids);
}

bool JRFBlock::ReadData(BKIntArray& values, int valuesPerItem, int numItems, BKIntArray* ids)
{
    if (!CheckReadData(valuesPerItem, numItems, u"No values in block. Cannot read block"))
        return false;
    const int64_t total = static_cast<int64_t>(valuesPerItem) * numItems;
    if (total > INT_MAX)
        return Error(u"No values in block. Cannot read block");
    if (ids && ids->GetCapacity() < numItems)
        return Error(u"Item arrays are smaller than the item count");
    // In a binary file the values must exist before room is made for them.
    if (m_pParser->IsBinary() &&
        !CheckItemsAvailable(numItems, (static_cast<int64_t>(valuesPerItem) + (ids ? 1 : 0)) * 4))
        return false;
    if (values.GetCapacity() < total && !values.Alloc(static_cast<int>(total), -1, true))
        return SetAllocError(BK_LOCATION("JRFBlock::ReadData()"));
    return ReadIntItems(values.GetData(), valuesPerItem, numItems, ids ? ids->GetData() : nullptr);
}

bool JRFBlock::ReadFloatItems(float* values, int valuesPerItem, int numItems, int* ids,
                              bool presetUndefined)
{
    if (m_pParser->IsBinary())
    {
        if (!CheckItemsAvailable(numItems,
                                 (static_cast<int64_t>(valuesPerItem) + (ids ? 1 : 0)) * 4))
            return false;
        if (!ids)
            m_pParser->ReadFloats(values, static_cast<int64_t>(numItems) * valuesPerItem);
        else
        {
            for (int j = 0; j < numItems && !m_pParser->HasError(); ++j)
            {
                m_pParser->ReadInts(ids + j, 1);
                m_pParser->ReadFloats(values + static_cast<int64_t>(j) * valuesPerItem,
                                      valuesPerItem);
            }
        }
        return PassOnParserError();
    }
    const float wordDefault = presetUndefined ? FLT_MAX : 0.0f;
    const int idDefault = presetUndefined ? -1 : 0;
    for (int j = 0; j < numItems; ++j)
    {
        BKString line = m_pParser->ReadLine();
        const char16_t* p;
        const char16_t* end;
        JRFLineBounds(line, p, end);
        float* item = values + static_cast<int64_t>(j) * valuesPerItem;
        if (valuesPerItem > 3)
        {
            const char16_t* wb;
            const char16_t* we;
            if (ids)
            {
                NextWord(p, end, wb, we);
                ids[j] = WordToInt(wb, we, idDefault);
            }
            for (int k = 0; k < valuesPerItem; ++k)
            {
                NextWord(p, end, wb, we);
                item[k] = WordToFloat(wb, we, wordDefault);
            }
            continue;
        }
        if (presetUndefined)
        {
            for (int k = 0; k < valuesPerItem; ++k)
                item[k] = FLT_MAX;
            if (ids)
                ids[j] = -1;
        }
        if (ids && !JRFScanInt(p, end, ids[j]))
            continue;
        for (int k = 0; k < valuesPerItem; ++k)
            if (!JRFScanFloat(p, end, item[k]))
                break;
    }
    return PassOnParserError();
}

bool JRFBlock::ReadData(BKFloatArray& values, int valuesPerItem, int numItems, BKIntArray* ids)
{
    if (!CheckReadData(valuesPerItem, numItems, u"No nodes in block. Cannot read block"))
        return false;
    if (values.GetCapacity() < static_cast<int64_t>(valuesPerItem) * numItems ||
        (ids && ids->GetCapacity() < numItems))
        return Error(u"Item arrays are smaller than the item count");
    return ReadFloatItems(values.GetData(), valuesPerItem, numItems, ids ? ids->GetData() : nullptr,
                          true);
}

bool JRFBlock::ReadData(float* values, int valuesPerItem, int numItems, int* ids)
{
    if (!CheckReadData(valuesPerItem, numItems, u"No nodes in block. Cannot read block"))
        return false;
    if (!values)
        return Error(u"No buffer for the item values");
    return ReadFloatItems(values, valuesPerItem, numItems, ids, false);
}

// ---------------------------------------------------------------------------------------

JRFUnknownBlock::JRFUnknownBlock(JRFParser* parser, int blockID, int keywordType)
    : JRFBlock(parser, blockID), m_iKeywordType(keywordType)
{
    SetClassName("JRFUnknownBlock");
    m_iBlockType = JRF_UNKNOWN;
}

bool JRFUnknownBlock::ParseBlock()
{
    return ParseHere([this] { return SkipBlockContent(m_iHeaderSize); });
}

bool JRFUnknownBlock::ReadBlock()
{
    return ReadDataOnce([this] { return SkipToData() && SkipDataAndCheckEnd(m_iDataSize); });
}

bool JRFUnknownBlock::WriteBlock()
{
    return false;
}

int JRFUnknownBlock::GetNumEntries()
{
    return m_iHeaderSize + m_iDataSize;
}

bool JRFBlock::FreeBlock()
{
    m_bDataRead = false;
    return true;
}

bool JRFUnknownBlock::FreeBlock()
{
    return true;
}
