/*
 * Stores one property group in a binary block: a header record with class type, property count and
 * context size, then a data section with the context list and one typed record per property.
 * Parsing checks the header, puts the class type into the group and passes over the data; reading
 * relies on that class type and count, so it has to come after parsing. The helpers at the top map
 * in-memory value types to file codes and sizes, and both the size calculation and the writing go
 * through them, so that the two agree. FreeBlock drops the values but keeps the class type, which
 * a later read needs. Text files are refused throughout.
 */
#include "BKOJRFPropertyBlocks.h"

#include "BKOAPIProperties.h"
#include "BKOClassType.h"
#include "BKOPropertyGroup.h"

#include <climits>
#include <cstdlib>
#include <new>

namespace
{
// Value type codes of the file; they differ from the in-memory types from 9 on.
enum FileValueType
{
    FILE_INT = 1,
    FILE_FLOAT = 2,
    FILE_BOOL = 3,
    FILE_VECTOR = 4,
    FILE_MATRIX = 5,
    FILE_STRING = 6,
    FILE_COLOR = 7,
    FILE_INT_PAIR = 8,
    FILE_RAW = 9,
    FILE_FLOAT4 = 10,
    FILE_SIX_INTS = 11,
    FILE_OBJECT = -1,
    // A value without a type: a record header only, which readers pass over.
    FILE_UNDEFINED = 0
};

// File code and value size of an in-memory value; strings give their 8-bit form, which
// the caller releases with delete[].
void DescribeValue(const BKPropertyValue& value, int& fileType, int64_t& size, char** text)
{
    // Cleared first because only strings set it; the caller can then delete[] it whatever the
    // type. Passing a null pointer asks for code and size alone.
    if (text)
        *text = nullptr;
    switch (value.GetType())
    {
    case BK_PT_INT:
        fileType = FILE_INT, size = 4;
        return;
    case BK_PT_FLOAT:
        fileType = FILE_FLOAT, size = 4;
        return;
    case BK_PT_BOOL:
        fileType = FILE_BOOL, size = 4;
        return;
    case BK_PT_VECTOR:
        fileType = FILE_VECTOR, size = 12;
        return;
    case BK_PT_MATRIX:
        fileType = FILE_MATRIX, size = 64;
        return;
    case BK_PT_STRING:
    {
        fileType = FILE_STRING;
        int length = 0;
        // The size never drops below 1, so a string record has at least one value byte. A length
        // of 5 gives size 5; a length of 0 or a failed conversion gives 1, and the writer has to
        // put out exactly that many bytes.
        char* bytes = value.GetString().ToUTF8(&length);
        // A text that cannot be converted is stored empty.
        size = bytes && length > 0 ? length : 1;
        if (text)
            *text = bytes;
        else
            delete[] bytes;
        return;
    }
    case BK_PT_COLOR:
        fileType = FILE_COLOR, size = 12;
        return;
    case BK_PT_INT_PAIR:
        fileType = FILE_INT_PAIR, size = 8;
        return;
    case BK_PT_RAW:
        // Only the record header is stored; its value size names the bytes.
        fileType = FILE_RAW, size = value.GetNumBytes();
        return;
    case BK_PT_FLOAT4:
        fileType = FILE_FLOAT4, size = 16;
        return;
    case BK_PT_PART_ITEM:
        fileType = FILE_SIX_INTS, size = 24;
        return;
    case BK_PT_OBJECT:
        fileType = FILE_OBJECT, size = 0;
        return;
    default:
        fileType = FILE_UNDEFINED, size = 0;
        return;
    }
}

// Bytes the value occupies in the data section after its record header.
int64_t StoredValueBytes(int fileType, int64_t size)
{
    // These types leave nothing behind their record header, even when the header names a size: a
    // raw value of 100 bytes records 100 but adds 0 here. The reader gets no value back for them,
    // so such properties do not survive writing and reading.
    return fileType == FILE_RAW || fileType == FILE_OBJECT || fileType == FILE_UNDEFINED ? 0 : size;
}

// The value size a record of the type must give to be read; -1 for strings (any size)
// and 0 for types whose value cannot be read.
int ExpectedValueSize(int fileType)
{
    // Has to stay in step with the sizes in DescribeValue: a fixed-size type whose two sizes
    // differ would be written but not accepted on reading.
    switch (fileType)
    {
    case FILE_INT:
    case FILE_FLOAT:
    case FILE_BOOL:
        return 4;
    case FILE_VECTOR:
    case FILE_COLOR:
        return 12;
    case FILE_MATRIX:
        return 64;
    case FILE_STRING:
        return -1;
    case FILE_INT_PAIR:
        return 8;
    case FILE_FLOAT4:
        return 16;
    case FILE_SIX_INTS:
        return 24;
    default:
        return 0;
    }
}
} // namespace

JRFPropertiesBlock::JRFPropertiesBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFPropertiesBlock");
    m_iBlockType = JRF_PROPERTIES;
    // The block holds one counted reference to its group, given back in the destructor. A failed
    // allocation leaves the pointer null, which the other methods test before they use the group.
    m_pGroup = new (std::nothrow) BKPropertyGroupAPI();
    if (m_pGroup)
        BKRefCountClass::AddRef(m_pGroup);
    else
        SetAllocError(BK_LOCATION("JRFPropertiesBlock::JRFPropertiesBlock()"));
}

JRFPropertiesBlock::~JRFPropertiesBlock()
{
    BKRefCountClass::Release(m_pGroup);
}

BKString JRFPropertiesBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nID: %d", m_iBlockID);
    text += BKString::Formatted(u"\nNum properties: %d", m_iNumProperties);
    if (!m_pGroup)
        return text;
    const int classType = m_pGroup->GetClassType();
    const BKString className = BKGetClassTypeName(classType);
    text += BKString::Formatted(u"\nClass Type: %s (ID: %d)", className.GetText(), classType);
    // Contexts and values are in the group only after the data has been read; up to then the text
    // ends with the class type.
    if (!m_bDataRead)
        return text;
    if (m_pGroup->GetNumContexts() > 0)
    {
        text += u"\nContext: ";
        for (int i = 0; i < m_pGroup->GetNumContexts(); ++i)
            text += BKString::Formatted(u"[%d]:%d  ", i, m_pGroup->GetContext(i));
    }
    for (int i = 0; i < m_pGroup->GetNumProperties(); ++i)
    {
        const BKPropertyValue* value = m_pGroup->GetProperty(i);
        const BKString name = BKGetPropertyName(value->GetID());
        const BKString valueText = value->GetAsString();
        text += BKString::Formatted(u"\n%s (%d) = %s", name.GetText(), value->GetID(),
                                    valueText.GetText());
    }
    return text;
}

bool JRFPropertiesBlock::ParseBlock()
{
    return ParseHere([this] { return ParseBinary(); });
}

bool JRFPropertiesBlock::ParseBinary()
{
    if (m_pParser->IsASCII())
        return SetError(BK_LOCATION("JRFPropertiesBlock::ParseBlock()"), 1200,
                        u"ASCII Settings not supported");
    if (!m_pGroup)
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ParseBlock()"));
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kHeaderSize, headerSize, dataSize))
        return false;
    // Same order as WritePropertiesBlock writes them, after the header size and data size taken by
    // ReadRecordStart. SkipRecordRest then passes over whatever a longer header holds beyond these
    // fields.
    const int classType = m_pParser->ReadOneInt();
    const int numProperties = m_pParser->ReadOneInt();
    const int contextSize = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    // Kept in the group because ReadBinary looks there for the class type and does not take it
    // from the header again.
    if (!m_pGroup->SetClassType(classType))
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ParseBlock()"));
    if (numProperties < 0)
        return Error(BKString::Formatted(u"Illegal number of properties: %d", numProperties));
    m_iNumProperties = numProperties;
    const int numContexts = BKGetClassTypeNumContexts(classType);
    // The context size counts the leading list count as well as the contexts, so a class with 2
    // contexts must give 4 * 2 + 4 = 12. A class type whose number of contexts is given as -1
    // cannot be checked this way and is let through.
    if (numContexts != -1 && contextSize != 4 * numContexts + 4)
        return Error(u"Illegal context size specified");
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFPropertiesBlock::ReadBlock()
{
    if (m_pParser->IsASCII())
        return SetError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"), 1200,
                        u"ASCII Settings not supported");
    return ReadDataOnce([this] { return ReadBinary(); });
}

bool JRFPropertiesBlock::ReadBinary()
{
    if (!m_pGroup)
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));
    if (!SkipHeader())
        return false;
    // Without a known number of contexts the start of the records cannot be found, so the data is
    // passed over and the block still counts as read without error, with no properties added.
    if (BKGetClassTypeNumContexts(m_pGroup->GetClassType()) == -1)
        return SkipDataAndCheckEnd(m_iDataSize);
    int length = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &length))
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));
    // Created only once the section is open, and destroyed after ReadProperties returns, whichever
    // of its many exits is taken.
    JRFDataSectionGuard guard(m_pParser);
    return ReadProperties(length);
}

bool JRFPropertiesBlock::ReadProperties(int64_t sectionLength)
{
    JRFParser* p = m_pParser;
    // Every read below is checked against what is left of the section first.
    auto available = [&](int64_t n) { return n >= 0 && p->GetAvailableBytes() >= n; };
    const BKString outside(u"The property records reach past the end of the data section");
    if (!available(4))
        return Error(outside);
    if (p->ReadOneInt() != 1)
        return Error(u"One and only one context per group supported.");
    const int n = m_pGroup->GetNumContexts();
    if (n < 1)
        return Error(u"Illegal class type specified");
    // The first test is on what remains after the leading int, the second on the whole section.
    // With 3 contexts, 12 more bytes must be there and the section must be at least 16 long.
    if (!available(4 * static_cast<int64_t>(n)) || sectionLength < 4 + 4 * static_cast<int64_t>(n))
        return Error(outside);
    BKIntArray contexts;
    if (!contexts.Alloc(n, -1, true))
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));
    if (!p->ReadInts(contexts.GetData(), n))
        return FileError(u"Error reading the context list");
    // Emptied only after the context list has been read, so the failures above leave the group as
    // it was, and values from before do not mix with the new ones.
    m_pGroup->RemoveAllProperties();
    m_pGroup->SetID(m_iBlockID);
    if (!m_pGroup->SetContextList(contexts))
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));

    BKPropertyGroupAPI& g = *m_pGroup;
    // The count comes from the header record. If it is larger than the number of records present,
    // the loop stops with an error at the size checks once the section is used up.
    for (int r = 0; r < m_iNumProperties; ++r)
    {
        if (!available(kRecordHeaderSize))
            return Error(outside);
        int header[4];
        if (!p->ReadInts(header, 4))
            return FileError(u"Error reading a property record");
        const int recordSize = header[0], valueSize = header[1], id = header[2], type = header[3];
        if (!CheckHeaderSize(recordSize, kRecordHeaderSize))
            return false;
        if (!available(recordSize - kRecordHeaderSize))
            return Error(outside);
        // A record may have a longer header than the four ints read here; the extra bytes are
        // passed over so that the value is found where it starts. A header 8 bytes longer skips 8.
        p->SkipBytes(recordSize - kRecordHeaderSize);
        const int expected = ExpectedValueSize(type);
        // Raw, object and undefined records have no value bytes in the section, so the next record
        // header follows at once and nothing needs skipping.
        if (expected == 0 || (expected > 0 && valueSize != expected))
            continue;
        // For strings this is the only check of the size, as they have no expected one; it also
        // turns away a negative size before the allocation.
        if (!available(valueSize))
            return Error(outside);
        bool added = true;
        switch (type)
        {
        case FILE_INT:
            added = g.AddPropertyInt(id, p->ReadOneInt(), false);
            break;
        case FILE_FLOAT:
            added = g.AddPropertyFloat(id, p->ReadOneFloat(), false);
            break;
        case FILE_BOOL:
            added = g.AddPropertyBool(id, p->ReadOneInt() != 0, false);
            break;
        case FILE_VECTOR:
        {
            BKVector v;
            p->ReadOneVector(v);
            added = g.AddPropertyVector(id, v, false);
            break;
        }
        case FILE_MATRIX:
        {
            BKMatrix4 m;
            p->ReadFloats(m.GetData(), 16);
            added = g.AddPropertyMatrix(id, m, false);
            break;
        }
        case FILE_STRING:
        {
            // One byte more than the value for the closing zero. The cast comes before the
            // addition so that the largest int does not overflow.
            char* bytes = static_cast<char*>(std::malloc(static_cast<size_t>(valueSize) + 1));
            if (!bytes)
            {
                BKReportAllocError("JRFPropertiesBlock::ReadBlock()", __FILE__, __LINE__);
                return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));
            }
            const bool read = p->ReadBytes(bytes, valueSize);
            // After a failed read the zero goes to the front, so that the uninitialised buffer is
            // not taken as text.
            bytes[read ? valueSize : 0] = 0;
            added = g.AddPropertyString(id, BKString(bytes), false);
            std::free(bytes);
            break;
        }
        case FILE_COLOR:
        {
            // Each channel takes a full int in the file, hence 12 bytes for a colour, and only its
            // low 8 bits are kept: 255 stays 255, 256 becomes 0.
            int c[3] = {0, 0, 0};
            p->ReadInts(c, 3);
            added = g.AddPropertyColor(id,
                                       BKRGBColor(static_cast<uint8_t>(c[0]),
                                                  static_cast<uint8_t>(c[1]),
                                                  static_cast<uint8_t>(c[2])),
                                       false);
            break;
        }
        case FILE_INT_PAIR:
        {
            int v[2] = {0, 0};
            p->ReadInts(v, 2);
            added = g.AddPropertyIntPair(id, BKIntPair(v[0], v[1]), false);
            break;
        }
        case FILE_FLOAT4:
        {
            float v[4] = {0, 0, 0, 0};
            p->ReadFloats(v, 4);
            added = g.AddPropertyFloat4(id, BKColorRGBAFloat(v[0], v[1], v[2], v[3]), false);
            break;
        }
        case FILE_SIX_INTS:
        {
            // FEM model, state, geometry and part ids, then item and sub-item.
            int v[6] = {0, 0, 0, 0, 0, 0};
            p->ReadInts(v, 6);
            // The file has the FEM model before the state, while the constructor is given the
            // state first, so v[1] comes before v[0]. The sub-item is cut to 8 bits: 0x1ff becomes
            // 0xff.
            added = g.AddPropertyPartItem(
                id, BKPartItem(v[1], v[0], v[2], v[3], v[4], static_cast<uint8_t>(v[5] & 0xff)),
                false);
            break;
        }
        default:
            break;
        }
        // The cases above do not look at the results of their reads; a failure shows up here
        // through the parser's error state. It is tested before the result of adding, so a read
        // error is reported as such and not as an allocation error.
        if (p->HasError())
            return FileError(u"Error reading a property value");
        if (!added)
            return SetAllocError(BK_LOCATION("JRFPropertiesBlock::ReadBlock()"));
    }
    return true;
}

bool JRFPropertiesBlock::WriteBlock()
{
    // The number of properties written is that of the group, not the count parsed from the header,
    // so the data must have been read beforehand.
    return WritePropertiesBlock(m_pGroup);
}

// The group need not be the block's own, but the ID written is always that of this block.
bool JRFPropertiesBlock::WritePropertiesBlock(const BKPropertyGroupAPI* group)
{
    if (m_pParser->IsASCII())
        return SetError(BK_LOCATION("JRFPropertiesBlock::WritePropertiesBlock()"), 1200,
                        u"ASCII Settings not supported");
    if (!group)
        return Error(u"No property group to write");
    const int classType = group->GetClassType();
    if (!group->IsContextComplete())
        return SetError(BK_LOCATION("JRFPropertiesBlock::WritePropertiesBlock()"), 1200,
                        u"Property block (class: %d) has an illegal context", classType);
    const int numContexts = group->GetNumContexts();
    const int numValues = group->GetNumProperties();
    // Adds up the section exactly as the second loop writes it. One context and one int property
    // give 4 for the leading 1, 4 for the context, then kRecordHeaderSize + 4. The sum is 64-bit
    // so that the limit below can be tested without overflow.
    int64_t length = 4 + 4 * static_cast<int64_t>(numContexts);
    for (int i = 0; i < numValues; ++i)
    {
        int fileType = 0;
        int64_t size = 0;
        DescribeValue(*group->GetProperty(i), fileType, size, nullptr);
        length += kRecordHeaderSize + StoredValueBytes(fileType, size);
    }
    // Checked before anything is written, so that a failure leaves no half block.
    if (length > INT_MAX)
        return Error(u"The property group is too large for a data section");

    JRFParser* p = m_pParser;
    // The class type picks only the block code; all that follows is laid out the same for both
    // codes.
    p->Write(classType >= kFirstNewClassType ? JRFBlockTypeToCode(JRF_PROPERTIES_NEW)
                                             : JRFBlockTypeToCode(JRF_PROPERTIES));
    p->Write(m_iBlockID);
    if (!p->StartWriteDataBlock(static_cast<int>(length)))
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::WritePropertiesBlock()"));
    // The number of context lists, which the reader requires to be 1. From here on ok carries the
    // first failure along, and later writes are skipped.
    bool ok = p->Write(1);
    for (int i = 0; i < numContexts && ok; ++i)
        ok = p->Write(group->GetContext(i));
    for (int i = 0; i < numValues && ok; ++i)
    {
        const BKPropertyValue& value = *group->GetProperty(i);
        int fileType = 0;
        int64_t size = 0;
        char* text = nullptr;
        DescribeValue(value, fileType, size, &text);
        // The four ints the reader takes as record size, value size, ID and type.
        ok = p->Write(kRecordHeaderSize) && p->Write(static_cast<int>(size)) &&
             p->Write(value.GetID()) && p->Write(fileType);
        // Each case has to write as many bytes as StoredValueBytes counted for its type. Raw,
        // object and unknown types reach the default and add nothing after the record header.
        switch (value.GetType())
        {
        case BK_PT_INT:
            ok = ok && p->Write(value.GetInt());
            break;
        case BK_PT_FLOAT:
            ok = ok && p->Write(value.GetFloat());
            break;
        case BK_PT_BOOL:
            ok = ok && p->Write(value.GetBool() ? 1 : 0);
            break;
        case BK_PT_VECTOR:
        {
            BKVector v;
            ok = ok && p->Write(value.GetVector(v));
            break;
        }
        case BK_PT_MATRIX:
        {
            BKMatrix4 m;
            ok = ok && p->Write(value.GetMatrix(m).GetData(), 64);
            break;
        }
        case BK_PT_STRING:
            // A failed conversion was given size 1, so one byte must still be written to match the
            // record.
            if (text)
                ok = ok && p->Write(text, size);
            else
                ok = ok && p->Write("", 1);
            break;
        case BK_PT_COLOR:
        {
            BKRGBColor c;
            value.GetColor(c);
            ok = ok && p->Write(static_cast<int>(c.r)) && p->Write(static_cast<int>(c.g)) &&
                 p->Write(static_cast<int>(c.b));
            break;
        }
        case BK_PT_INT_PAIR:
        {
            BKIntPair v;
            value.GetIntPair(v);
            ok = ok && p->Write(static_cast<int>(v.first)) && p->Write(static_cast<int>(v.second));
            break;
        }
        case BK_PT_FLOAT4:
        {
            BKColorRGBAFloat v;
            value.GetFloat4(v);
            ok = ok && p->Write(v.r) && p->Write(v.g) && p->Write(v.b) && p->Write(v.a);
            break;
        }
        case BK_PT_PART_ITEM:
        {
            // The first four numbers of the text form (part, geometry, state, FEM model)
            // reversed, then item and sub-item.
            BKPartItem v;
            value.GetPartItem(v);
            ok = ok && p->Write(static_cast<int>(v.key.femModelID)) &&
                 p->Write(static_cast<int>(v.key.stateID)) &&
                 p->Write(static_cast<int>(v.key.pair.first)) &&
                 p->Write(static_cast<int>(v.key.pair.second)) &&
                 p->Write(static_cast<int>(v.itemIndex)) &&
                 p->Write(static_cast<int>(v.subItemIndex));
            break;
        }
        default:
            break;
        }
        // Reached on every pass, as a failed write clears ok without leaving the loop body, so the
        // text is released in that case as well.
        delete[] text;
    }
    int dataSize = 0;
    // The call stands before ok so that the section is finished even after a failed write. The
    // header can only be written afterwards, because it needs the data size returned here;
    // WriteDataBlock then puts the data behind it.
    ok = p->FinishWriteDataBlock(dataSize) && ok;
    ok = ok && p->Write(kHeaderSize) && p->Write(dataSize) && p->Write(classType) &&
         p->Write(numValues) && p->Write(4 * numContexts + 4);
    ok = ok && p->WriteDataBlock() && p->WriteEndOfBlockMarker();
    if (!ok)
        return FileError(u"Error writing data block to file");
    return !p->HasError();
}

int JRFPropertiesBlock::GetNumEntries()
{
    // The count from the header, known after parsing alone. The group may hold fewer: with 10
    // records of which 2 are raw, at most 8 reach it.
    return m_iNumProperties;
}

bool JRFPropertiesBlock::FreeBlock()
{
    // Saved before the release, since the new group would otherwise lack the class type that
    // ReadBinary needs and that only parsing sets.
    const int classType = m_pGroup ? m_pGroup->GetClassType() : -1;
    // The group is replaced, not emptied, so another holder of a reference to the old one keeps
    // its values.
    BKRefCountClass::Release(m_pGroup);
    m_pGroup = new (std::nothrow) BKPropertyGroupAPI();
    // Cleared before the allocation is tested, so that the block does not pass for read when no
    // new group could be made.
    m_bDataRead = false;
    if (!m_pGroup)
        return SetAllocError(BK_LOCATION("JRFPropertiesBlock::FreeBlock()"));
    BKRefCountClass::AddRef(m_pGroup);
    return m_pGroup->SetClassType(classType) ||
           SetAllocError(BK_LOCATION("JRFPropertiesBlock::FreeBlock()"));
}
