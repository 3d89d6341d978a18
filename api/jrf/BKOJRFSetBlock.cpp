#include "BKOJRFSetBlock.h"

#include "BKOJRFWords.h"
#include "BKOUtils.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
constexpr int kHeaderSize = 112;
constexpr int kSubHeaderSize = 12;

// An item as written: plus 1 for indices, wrapping like the int it is stored in.
int WrittenItem(int item, int offset)
{
    return static_cast<int>(static_cast<uint32_t>(item) + static_cast<uint32_t>(offset));
}
} // namespace

JRFSetBlock::JRFSetBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFSetBlock");
    m_iBlockType = JRF_SET;
}

JRFSetBlock::~JRFSetBlock()
{
    DeleteItemBlocks();
}

void JRFSetBlock::DeleteItemBlocks()
{
    for (int i = 0; i < m_apItemBlocks.GetCount(); ++i)
        delete m_apItemBlocks[i];
    m_apItemBlocks.SetSize(0);
}

void JRFSetBlock::FreeItems()
{
    for (int i = 0; i < m_apItemBlocks.GetCount(); ++i)
        m_apItemBlocks[i]->m_aItems.Free();
}

bool JRFSetBlock::AddItemBlock(JRFSetItemBlock* record)
{
    return m_apItemBlocks.SetAtGrow(m_apItemBlocks.GetCount(), record);
}

int JRFSetBlock::GetNumItems() const
{
    if (m_iTotalNumItems > 0)
        return m_iTotalNumItems;
    if (m_bParsed && !m_bDataRead)
        return INT_MAX;
    int64_t sum = 0;
    for (int i = 0; i < m_apItemBlocks.GetCount(); ++i)
        sum += m_apItemBlocks[i]->m_aItems.GetCount();
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

bool JRFSetBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            DeleteItemBlocks();
            m_bDataRead = false;
            if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
                return false;
            // Readers size their item lists by the announced total: it may exceed the items
            // held, but not what the file could hold.
            return m_iTotalNumItems <= m_pParser->GetFileLength() ||
                   FileError(BKString::Formatted(
                       u"Announced number of items (%d) exceeds the size of the file.",
                       m_iTotalNumItems));
        });
}

bool JRFSetBlock::ParseText()
{
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFStartsWith(line, u'%'))
        {
            const int n = GetNumItemBlocks();
            if (n == 0)
                return Error(u"SetBlock has data before the first %BLOCK identifier.");
            JRFSetItemBlock* record = m_apItemBlocks[n - 1];
            if (record->m_iNumItemLines == INT_MAX)
                return FileError(u"Too many items in a set item block.");
            ++record->m_iNumItemLines;
            continue;
        }
        const BKString word = JRFLineWord(line, 0);
        if (word == u"%NAME")
            m_sName = GetQuotedString(line);
        else if (word == u"%SET_ID")
            m_iSetID = JRFLineIntWord(line, 1);
        else if (word == u"%GEOMETRY_ID")
            m_iGeometryID = JRFLineIntWord(line, 1);
        else if (word == u"%TOTAL_NUM_ITEMS")
            m_iTotalNumItems = JRFLineIntWord(line, 1);
        else if (word == u"%ELEMENT_SET")
            m_iItemType = kElementItems;
        else if (word == u"%MAP_ITEM_IDS")
            m_bMapItemIDs = true;
        else if (word == u"%MAP_ITEM_INDICES")
            m_bMapItemIDs = false;
        else if (word == u"%BLOCK")
        {
            JRFSetItemBlock* record = new (std::nothrow) JRFSetItemBlock;
            if (!record || !AddItemBlock(record))
            {
                delete record;
                return SetAllocError(BK_LOCATION("JRFSetBlock::ParseBlock()"));
            }
            record->m_iBlockID = GetReferenceID(line);
        }
    }
    return true;
}

bool JRFSetBlock::ParseBinary()
{
    m_pParser->SetReadCount(0);
    const int headerSize = m_pParser->ReadOneInt();
    const int dataSize = m_pParser->ReadOneInt();
    const int setID = m_pParser->ReadOneInt();
    BKString name = m_pParser->ReadC80AsString();
    const int itemType = m_pParser->ReadOneInt();
    const int mapIDs = m_pParser->ReadOneInt();
    const int numItemBlocks = m_pParser->ReadOneInt();
    const int geometryID = m_pParser->ReadOneInt();
    const int total = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    if (!CheckHeaderSize(headerSize, kHeaderSize))
        return false;
    if (!m_pParser->SkipBytes(static_cast<int64_t>(headerSize) - kHeaderSize))
        return FileError(u"Illegal header size found.");
    if (dataSize < 0 || dataSize > m_pParser->GetAvailableBytes())
        return FileError(u"Illegal data size found.");
    if (numItemBlocks < 0)
        return FileError(u"Illegal number of item blocks found.");
    name.Trim();
    m_sName = name;
    m_iSetID = setID;
    m_iItemType = itemType;
    m_bMapItemIDs = mapIDs == 1;
    m_iGeometryID = geometryID;
    m_iTotalNumItems = total;

    int sectionLength = 0;
    if (!m_pParser->StartReadDataBlock(dataSize, &sectionLength))
        return FileError(u"Error reading the data section");
    {
        JRFDataSectionGuard guard(m_pParser);
        // Every item block needs at least its sub-header in the section.
        if (static_cast<int64_t>(numItemBlocks) * kSubHeaderSize > sectionLength)
            return FileError(u"Illegal number of item blocks found.");
        if (numItemBlocks > 0 && !m_apItemBlocks.SetSize(numItemBlocks))
            return SetAllocError(BK_LOCATION("JRFSetBlock::ParseBlock()"));
        for (int i = 0; i < numItemBlocks; ++i)
        {
            JRFSetItemBlock* record = new (std::nothrow) JRFSetItemBlock;
            if (!record)
                return SetAllocError(BK_LOCATION("JRFSetBlock::ParseBlock()"));
            m_apItemBlocks[i] = record;
            int count = 0;
            if (!ReadItemHeader(*record, count))
                return false;
            const int64_t skip = static_cast<int64_t>(count) * 4;
            if (count < 0 || skip > m_pParser->GetAvailableBytes() || !m_pParser->SkipBytes(skip))
                return FileError(u"Illegal number of items found.");
        }
    }
    const int marker = m_pParser->ReadOneInt();
    if (m_pParser->HasError() || !m_pParser->IsEndOfBlockMarker(marker))
        return FileError(u"End of block marker not found at expected position.");
    m_iDataSize = dataSize;
    return true;
}

bool JRFSetBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (GetNumItemBlocks() == 0)
                return true;
            if (ReadItems())
                return true;
            FreeItems();
            return false;
        });
}

bool JRFSetBlock::ReadItems()
{
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    if (m_bMapItemIDs)
        return true;
    for (int i = 0; i < GetNumItemBlocks(); ++i)
    {
        BKIntArray& items = m_apItemBlocks[i]->m_aItems;
        if (!BKDecrementAll(items.GetData(), items.GetCount()))
            return SetError(BK_LOCATION("JRFSetBlock::ReadBlock()"), 1007, u"Internal JRF Error!");
    }
    return true;
}

// Each "%BLOCK" line moves to the next record, as the parse made one record per line;
// item lines fill the current record up to the count the parse gave it.
bool JRFSetBlock::ReadText()
{
    int current = -1;
    int filled = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFStartsWith(line, u'%'))
        {
            if (JRFLineWord(line, 0) != u"%BLOCK")
                continue;
            if (++current >= GetNumItemBlocks())
                return Error(u"More item blocks than found when the file was parsed.");
            m_apItemBlocks[current]->m_iBlockID = GetReferenceID(line);
            filled = 0;
            continue;
        }
        if (current < 0)
            return Error(u"SetBlock has data before the first %BLOCK identifier.");
        JRFSetItemBlock* record = m_apItemBlocks[current];
        if (filled == 0)
        {
            // Items that are not numbers read as 0.
            if (!record->m_aItems.Alloc(record->m_iNumItemLines, -1, true))
                return SetAllocError(BK_LOCATION("JRFSetBlock::ReadBlock()"));
            record->m_aItems.SetAll(0);
        }
        if (filled >= record->m_aItems.GetCount())
            return Error(u"More items than found when the file was parsed.");
        m_pParser->UnreadLine();
        if (!ReadData(record->m_aItems.GetData() + filled, 1, 1, nullptr))
            return false;
        ++filled;
    }
    return !m_pParser->HasError() || FileError(u"Error reading the set items");
}

bool JRFSetBlock::ReadItemHeader(JRFSetItemBlock& record, int& count)
{
    const int subHeaderSize = m_pParser->ReadOneInt();
    const int blockID = m_pParser->ReadOneInt();
    count = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading an item block");
    if (!CheckHeaderSize(subHeaderSize, kSubHeaderSize))
        return false;
    if (!m_pParser->SkipBytes(static_cast<int64_t>(subHeaderSize) - kSubHeaderSize))
        return FileError(u"Illegal header size found.");
    record.m_iBlockID = blockID;
    return true;
}

bool JRFSetBlock::ReadBinary()
{
    if (!SkipToData() || !LoadDataSection())
        return false;
    JRFDataSectionGuard guard(m_pParser);
    for (int i = 0; i < GetNumItemBlocks(); ++i)
    {
        JRFSetItemBlock* record = m_apItemBlocks[i];
        int count = 0;
        if (!ReadItemHeader(*record, count))
            return false;
        if (!ReadData(record->m_aItems, 1, count, nullptr))
            return false;
        record->m_aItems.SetCount(count);
    }
    return true;
}

bool JRFSetBlock::FreeBlock()
{
    FreeItems();
    m_bDataRead = false;
    return true;
}

bool JRFSetBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    if (GetNumItemBlocks() == 0)
        return Error(u"No item blocks in block");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    if (!(m_pParser->IsBinary() ? WriteBinary() : WriteText()))
        return false;
    return WriteBlockEnd() || FileError(u"Error writing the block end");
}

bool JRFSetBlock::WriteText()
{
    if (!m_sName.IsBlank())
        m_pParser->WriteLine(BKString(u"%NAME \"") + m_sName + BKString(u"\""));
    if (m_iSetID >= 0)
        m_pParser->WriteLine(BKString(u"%SET_ID ") + m_iSetID);
    if (m_iGeometryID >= 0)
        m_pParser->WriteLine(BKString(u"%GEOMETRY_ID ") + m_iGeometryID);
    m_pParser->WriteLine(BKString(u"%TOTAL_NUM_ITEMS ") + GetNumItems());
    m_pParser->WriteLine(BKString(u"%ELEMENT_SET"));
    m_pParser->WriteLine(BKString(m_bMapItemIDs ? u"%MAP_ITEM_IDS" : u"%MAP_ITEM_INDICES"));
    const int offset = m_bMapItemIDs ? 0 : 1;
    for (int i = 0; i < GetNumItemBlocks(); ++i)
    {
        const JRFSetItemBlock* record = m_apItemBlocks[i];
        m_pParser->WriteLine(BKString(u"%BLOCK #") + record->m_iBlockID);
        for (int k = 0; k < record->m_aItems.GetCount(); ++k)
            m_pParser->WriteLine(BKString(WrittenItem(record->m_aItems[k], offset)));
    }
    return true;
}

bool JRFSetBlock::WriteBinary()
{
    int64_t length = 0;
    for (int i = 0; i < GetNumItemBlocks(); ++i)
        length += kSubHeaderSize + 4 * static_cast<int64_t>(m_apItemBlocks[i]->m_aItems.GetCount());
    if (length > INT_MAX)
        return Error(u"Too many items to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(length)))
        return SetAllocError(BK_LOCATION("JRFSetBlock::WriteBlock()"));
    const int offset = m_bMapItemIDs ? 0 : 1;
    for (int i = 0; i < GetNumItemBlocks(); ++i)
    {
        const JRFSetItemBlock* record = m_apItemBlocks[i];
        const int count = record->m_aItems.GetCount();
        m_pParser->Write(kSubHeaderSize);
        m_pParser->Write(record->m_iBlockID);
        m_pParser->Write(count);
        for (int k = 0; k < count; ++k)
            m_pParser->Write(WrittenItem(record->m_aItems[k], offset));
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    m_pParser->Write(kHeaderSize);
    m_pParser->Write(dataSize);
    m_pParser->Write(m_iSetID);
    WriteName80(m_sName);
    m_pParser->Write(m_iItemType);
    m_pParser->Write(m_bMapItemIDs ? 1 : 0);
    m_pParser->Write(GetNumItemBlocks());
    m_pParser->Write(m_iGeometryID);
    m_pParser->Write(GetNumItems());
    if (m_pParser->HasError() || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}
