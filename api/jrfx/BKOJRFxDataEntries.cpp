// The data entries of a JRFx database folder: one array of ints, floats or vectors per
// entry, as text (".txt": one item per line, ints up to 20 per line) or as packed
// little-endian 32-bit words (any other name), and the XML elements that name them.
#include "BKOJRFxDatabase.h"

#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOTextCodec.h"
#include "BKOXmlDocument.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

namespace
{
constexpr int kIllegalParameters = 1004;
constexpr int kInconsistentData = 1007;
constexpr int kInvalidBlockXml = 1251;
// Most int values a text line holds (further ones are ignored) and a writer may put on one.
constexpr int kMaxIntsPerLine = 20;

// Values above this are undefined and written "UNDEF".
constexpr float kUndefinedLimit = 2.99e38f;
// Most characters of a bad line quoted in an int read's message.
constexpr int kQuotedIntLine = 240;
constexpr int kQuotedFloatLine = 15;
constexpr int kQuotedVectorLine = 45;
// Text writers hand the archive pieces of about this size.
constexpr size_t kWriteChunk = 1 << 16;

// The operations report as the database's own.
BKString DatabaseLocation(const char* function, int line)
{
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxDatabase.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
#define BK_DB_LOCATION(function) DatabaseLocation(function, __LINE__)

// White space inside a line (a carriage return before the line feed included).
bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsLineSpace(*p))
        ++p;
    return p;
}

// "%d" at p (leading white space skipped, optional sign); false when nothing converts or
// the value does not fit an int.
bool ConvertInt(const char*& p, const char* end, int& value)
{
    const char* q = SkipSpace(p, end);
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q == end || *q < '0' || *q > '9')
        return false;
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(q, end, magnitude);
    if (result.ec != std::errc() || magnitude > (negative ? 2147483648ULL : 2147483647ULL))
        return false;
    value = negative ? int(-static_cast<long long>(magnitude)) : int(magnitude);
    p = result.ptr;
    return true;
}

// "%g" into a float at p (leading white space skipped, optional sign, "inf" and "nan").
bool ConvertFloat(const char*& p, const char* end, float& value)
{
    const char* q = SkipSpace(p, end);
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q == end || *q == '+' || *q == '-')
        return false;
    float f = 0.0f;
    auto result = std::from_chars(q, end, f, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the float range: the C library's rounding to infinity or zero.
        const std::string copy(q, result.ptr);
        f = strtof_l(copy.c_str(), nullptr, BKGetCLocale());
    }
    else if (result.ec != std::errc())
        return false;
    value = negative ? -f : f;
    p = result.ptr;
    return true;
}

BKString Quote(const char* line, const char* end, int most)
{
    std::string text(line, std::min<size_t>(size_t(end - line), size_t(most)));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return BKString(text.c_str());
}

// Text when the extension is ".txt" in any letter case; every other name is binary.
bool IsTextEntryName(const BKString& name)
{
    const int n = name.GetLength();
    return n >= 4 && name.Mid(n - 4).CompareNoCase(BKString(u".txt")) == 0;
}

// Most items a text entry of the bytes can hold: each needs a character and a separator
// (the last one no line feed).
int MostTextItems(int bytes)
{
    return int((int64_t(bytes) + 1) / 2);
}

// Empties the array and reserves the expected count, but never more than the bytes can hold
// and nothing for a negative count.
template <class Array>
bool Reserve(Array* data, int expected, int most, BKErrorBase* errors, const BKString& location)
{
    const int reserve = std::clamp(expected, 0, most);
    data->SetCount(0);
    if (reserve > data->GetCapacity() && !data->Alloc(reserve))
        return errors->SetAllocError(location);
    return true;
}

// Appends, doubling the storage when more items arrive than were reserved (up to what the
// entry can hold), so that a wrong count costs no repeated regrowing.
template <class Array, class Value>
bool Append(Array* data, const Value& value, int most, BKErrorBase* errors,
            const BKString& location)
{
    const int count = data->GetCount();
    if (count >= data->GetCapacity())
    {
        const int64_t grown = std::min<int64_t>(std::max<int64_t>(int64_t(count) * 2, 64), most);
        if (!data->Resize(int(std::max<int64_t>(grown, count + 1)), -1, false))
            return errors->SetAllocError(location);
    }
    data->GetData()[count] = value;
    data->SetCount(count + 1);
    return true;
}

// The three reads: binary entries through the archive's typed read; text entries unpacked
// whole and parsed line by line (parseLine(start, end) appends or records the error); then
// the count check.
template <class Array, class BinaryRead, class ParseLine>
bool ReadEntry(JRFxAccess* archive, BKErrorBase* errors, const BKString& fullName, Array* data,
               int expected, const BKString& location, BinaryRead&& readBinary,
               const char* binaryFail, const char* textFail, ParseLine&& parseLine)
{
    if (!data)
        return errors->SetError(location, kIllegalParameters, BKString());
    if (!archive)
        return errors->SetError(location, kIllegalParameters, BKString());
    int most = 0;
    const auto mismatch = [&](int64_t items)
    {
        return errors->SetError(
            location, kInvalidBlockXml,
            "Number of specified items (%d) does not match number of items (%d) in '%s'", expected,
            int(std::min<int64_t>(items, INT_MAX)), fullName.GetText());
    };
    if (!IsTextEntryName(fullName))
    {
        // The declared size tells the count before anything is unpacked: an entry of other
        // size is refused without allocating it.
        using Value = std::remove_reference_t<decltype(*data->GetData())>;
        uint64_t declared = 0;
        if (archive->GetDeclaredSize(fullName, declared) &&
            declared / sizeof(Value) != uint64_t(std::max(expected, 0)))
            return mismatch(int64_t(std::min<uint64_t>(declared / sizeof(Value), INT64_MAX)));
        if (!readBinary(fullName, data))
            return errors->PropagateError(location, archive, binaryFail);
    }
    else
    {
        // An empty entry reads as an empty array (the text writers make such entries).
        BKUbyteArray bytes;
        if (!archive->ReadData(fullName, &bytes))
            return errors->PropagateError(location, archive, textFail);
        most = MostTextItems(bytes.GetCount());
        if (!Reserve(data, expected, most, errors, location))
            return false;
        const char* p = reinterpret_cast<const char*>(bytes.GetData());
        const char* end = p + bytes.GetCount();
        while (p < end)
        {
            const char* feed = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* lineEnd = feed ? feed : end;
            if (!parseLine(p, lineEnd, most))
                return false;
            p = feed ? feed + 1 : end;
        }
    }
    if (data->GetCount() == expected)
        return true;
    return mismatch(data->GetCount());
}

// Collects text lines and hands them to the archive's new entry in pieces.
class TextEntryWriter
{
public:
    TextEntryWriter(JRFxAccess* archive, BKErrorBase* errors, const BKString& location)
        : m_pArchive(archive), m_pErrors(errors), m_location(location)
    {
    }

    bool Open(const BKString& fullName, const char* failText)
    {
        if (!m_pArchive->OpenNewFile(fullName))
            return m_pErrors->PropagateError(m_location, m_pArchive, failText);
        m_sBuffer.reserve(kWriteChunk + 256);
        return true;
    }

    void AppendInt(int value, char after)
    {
        char text[16];
        char* end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
        *end++ = after;
        m_sBuffer.append(text, end);
    }

    // "%g", or "UNDEF" above the undefined limit.
    void AppendFloat(float value, char after)
    {
        char text[40];
        char* end = std::to_chars(text, text + sizeof(text) - 1, double(value),
                                  std::chars_format::general, 6)
                        .ptr;
        *end++ = after;
        m_sBuffer.append(text, end);
    }

    void AppendUndefined() { m_sBuffer.append("UNDEF\n"); }
    void EndLine() { m_sBuffer.push_back('\n'); }

    // Hands the collected lines over once a piece is full (or whatever there is with force).
    // A failure closes the entry, keeping what was written before.
    bool Flush(const char* failText, bool force = false)
    {
        if (m_sBuffer.empty() || (!force && m_sBuffer.size() < kWriteChunk))
            return true;
        const bool ok = m_pArchive->WriteNewFile(BKString(m_sBuffer.c_str()));
        m_sBuffer.clear();
        if (ok)
            return true;
        m_pErrors->PropagateError(m_location, m_pArchive, failText);
        m_pArchive->CloseNewFile();
        return false;
    }

    bool Close(const char* failText)
    {
        if (!Flush(failText, true))
            return false;
        if (!m_pArchive->CloseNewFile())
            return m_pErrors->PropagateError(m_location, m_pArchive, BKString());
        return true;
    }

private:
    JRFxAccess* m_pArchive;
    BKErrorBase* m_pErrors;
    BKString m_location;
    std::string m_sBuffer;
};

bool IsUndefined(const BKVector& v)
{
    return v.x > kUndefinedLimit || v.y > kUndefinedLimit || v.z > kUndefinedLimit;
}

// The first child of the name: false, outputs untouched, when there is none; otherwise the
// outputs asked for ("NumItems" -1 when missing) and whether "Filename" is not blank.
bool ReadReference(const TiXmlElement* element, const BKXmlName& child, BKString* fileName,
                   int* numItems, BKString* ids)
{
    const TiXmlElement* reference = BKXmlElement::FirstChildElement(element, child);
    if (!reference)
        return false;
    const BKString name = BKXmlElement::GetAttributeString(reference, "Filename", BKString());
    if (fileName)
        *fileName = name;
    if (numItems)
        *numItems = BKXmlElement::GetAttributeInt(reference, "NumItems", -1);
    if (ids)
        *ids = BKXmlElement::GetAttributeString(reference, "IDs", BKString());
    return !BKXmlName(name).IsBlank();
}
} // namespace

BKString JRFxDatabase::GetDataFileName(const BKString& base) const
{
    return base + BKString(m_bTextDataMode ? u".txt" : u".dat");
}

bool JRFxDatabase::ReadDataInt(const BKString& fileName, BKIntArray* data, int expectedCount)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::ReadDataInt()");
    const BKString fullName = GetEntryName(fileName);
    return ReadEntry(
        m_pArchive, this, fullName, data, expectedCount, location,
        [this](const BKString& name, BKIntArray* array)
        { return m_pArchive->ReadIntData(name, array); },
        "Could not read binary int data", "Could not read ASCII int data",
        [&](const char* line, const char* end, int most)
        {
            const char* p = line;
            int converted = 0;
            int value = 0;
            for (; converted < kMaxIntsPerLine && ConvertInt(p, end, value); ++converted)
                if (!Append(data, value, most, this, location))
                    return false;
            if (converted > 0)
                return true;
            return SetError(location, kInconsistentData,
                            "Could not read integer values '%s' from file '%s'",
                            Quote(line, end, kQuotedIntLine).GetText(), fullName.GetText());
        });
}

bool JRFxDatabase::ReadDataFloat(const BKString& fileName, BKFloatArray* data, int expectedCount)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::ReadDataFloat()");
    const BKString fullName = GetEntryName(fileName);
    return ReadEntry(
        m_pArchive, this, fullName, data, expectedCount, location,
        [this](const BKString& name, BKFloatArray* array)
        { return m_pArchive->ReadFloatData(name, array); },
        "Could not read binary float data", "Could not read ASCII float data",
        [&](const char* line, const char* end, int most)
        {
            float value = BK_UNDEFINED_FLOAT;
            const char* p = line;
            if (*line != 'U' && !ConvertFloat(p, end, value))
                return SetError(location, kInconsistentData,
                                "Could not read float value '%s' from file '%s'",
                                Quote(line, end, kQuotedFloatLine).GetText(), fullName.GetText());
            return Append(data, value, most, this, location);
        });
}

bool JRFxDatabase::ReadDataVector(const BKString& fileName, BKVectorArray* data, int expectedCount)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::ReadDataVector()");
    const BKString fullName = GetEntryName(fileName);
    return ReadEntry(
        m_pArchive, this, fullName, data, expectedCount, location,
        [this](const BKString& name, BKVectorArray* array)
        { return m_pArchive->ReadVector(name, array); },
        "Could not read binary vector data", "Could not read ASCII vector data",
        [&](const char* line, const char* end, int most)
        {
            BKVector v(BK_UNDEFINED_FLOAT, BK_UNDEFINED_FLOAT, BK_UNDEFINED_FLOAT);
            const char* p = line;
            if (*line != 'U' && !(ConvertFloat(p, end, v.x) && ConvertFloat(p, end, v.y) &&
                                  ConvertFloat(p, end, v.z)))
                return SetError(location, kInconsistentData,
                                "Could not read vector value '%s' from file '%s'",
                                Quote(line, end, kQuotedVectorLine).GetText(), fullName.GetText());
            return Append(data, v, most, this, location);
        });
}

bool JRFxDatabase::WriteDataInt(const BKString& base, const BKIntArray& data, int itemsPerLine)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::WriteDataInt()");
    if (itemsPerLine < 0 || itemsPerLine > kMaxIntsPerLine)
        return SetError(location, kIllegalParameters,
                        "Max number of items per line is 20, %d were requested", itemsPerLine);
    if (!m_pArchive)
        return SetError(location, kIllegalParameters, BKString());
    const BKString fullName = GetEntryName(GetDataFileName(base));
    if (!m_bTextDataMode)
    {
        if (!m_pArchive->WriteDataInt(fullName, data))
            return PropagateError(location, m_pArchive,
                                  "Could not write new file for binary int data.");
        return true;
    }
    TextEntryWriter writer(m_pArchive, this, location);
    if (!writer.Open(fullName, "Could not open new file for ASCII int data."))
        return false;
    const char* lineFail = "Could not write new file for ASCII int data.";
    const int count = data.GetCount();
    int i = 0;
    // Full lines while enough values remain, then one value per line.
    if (itemsPerLine >= 2)
        for (; count - i >= itemsPerLine; i += itemsPerLine)
        {
            for (int k = 0; k < itemsPerLine; ++k)
                writer.AppendInt(data[i + k], ' ');
            writer.EndLine();
            if (!writer.Flush(lineFail))
                return false;
        }
    for (; i < count; ++i)
    {
        writer.AppendInt(data[i], '\n');
        if (!writer.Flush(lineFail))
            return false;
    }
    return writer.Close(lineFail);
}

bool JRFxDatabase::WriteDataFloat(const BKString& base, const BKFloatArray& data)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::WriteDataFloat()");
    if (!m_pArchive)
        return SetError(location, kIllegalParameters, BKString());
    const BKString fullName = GetEntryName(GetDataFileName(base));
    if (!m_bTextDataMode)
    {
        if (!m_pArchive->WriteDataFloat(fullName, data))
            return PropagateError(location, m_pArchive, "Error writing binary float data");
        return true;
    }
    TextEntryWriter writer(m_pArchive, this, location);
    if (!writer.Open(fullName, "Could not open new file for ASCII float data."))
        return false;
    const char* lineFail = "Error writing ASCII float value";
    for (int i = 0; i < data.GetCount(); ++i)
    {
        if (data[i] > kUndefinedLimit)
            writer.AppendUndefined();
        else
            writer.AppendFloat(data[i], '\n');
        if (!writer.Flush(lineFail))
            return false;
    }
    return writer.Close(lineFail);
}

bool JRFxDatabase::WriteDataVector(const BKString& base, const BKVectorArray& data)
{
    const BKString location = BK_DB_LOCATION("JRFxDatabase::WriteDataVector()");
    if (!m_pArchive)
        return SetError(location, kIllegalParameters, BKString());
    const BKString fullName = GetEntryName(GetDataFileName(base));
    if (!m_bTextDataMode)
    {
        if (!m_pArchive->WriteDataVector(fullName, data))
            return PropagateError(location, m_pArchive, "Error writing binary vector data");
        return true;
    }
    TextEntryWriter writer(m_pArchive, this, location);
    if (!writer.Open(fullName, "Could not open new file for ASCII vector data."))
        return false;
    const char* lineFail = "Error writing ASCII vector value";
    for (int i = 0; i < data.GetCount(); ++i)
    {
        const BKVector& v = data[i];
        if (IsUndefined(v))
            writer.AppendUndefined();
        else
        {
            writer.AppendFloat(v.x, ' ');
            writer.AppendFloat(v.y, ' ');
            writer.AppendFloat(v.z, '\n');
        }
        if (!writer.Flush(lineFail))
            return false;
    }
    return writer.Close(lineFail);
}

bool JRFxDatabase::AddFile(TiXmlElement* element, const BKString& base, int numItems,
                           const BKString& idBase)
{
    if (!element)
        return false;
    TiXmlElement* file = BKXmlElement::AddChildElement(element, "File");
    if (!file)
        return SetAllocError(BK_DB_LOCATION("JRFxDatabase::AddFile()"));
    BKXmlElement::SetAttributeString(file, "Filename", GetDataFileName(base));
    BKXmlElement::SetAttributeInt(file, "NumItems", numItems);
    if (!idBase.IsEmpty())
        BKXmlElement::SetAttributeString(file, "IDs", GetDataFileName(idBase));
    return true;
}

bool JRFxDatabase::AddFileInfo(TiXmlElement* element, const BKXmlName& childName,
                               const BKString& base, int numItems)
{
    if (!element)
        return false;
    TiXmlElement* info = BKXmlElement::AddChildElement(element, childName);
    if (!info)
        return SetAllocError(BK_DB_LOCATION("JRFxDatabase::AddFileInfo()"));
    BKXmlElement::SetAttributeString(info, "Filename", GetDataFileName(base));
    BKXmlElement::SetAttributeInt(info, "NumItems", numItems);
    return true;
}

bool JRFxDatabase::GetFile(const TiXmlElement* element, BKString* fileName, int* numItems,
                           BKString* ids) const
{
    return ReadReference(element, "File", fileName, numItems, ids);
}

bool JRFxDatabase::GetFileInfo(const TiXmlElement* element, const BKXmlName& childName,
                               BKString* fileName, int* numItems) const
{
    return ReadReference(element, childName, fileName, numItems, nullptr);
}

namespace
{
// No item of a binary data entry holds more: the node indices of the element type with
// the most nodes, and then some.
constexpr uint64_t kMostBytesPerItem = 128;
// The block documents peeked at for their references are small.
constexpr uint64_t kMostBlockDocument = uint64_t(16) << 20;

void CollectReferences(const JRFxDatabase& database, const TiXmlElement* element,
                       std::vector<BKZipArchive::PrefetchRequest>& requests)
{
    for (; element; element = element->NextSiblingElement())
    {
        const int items = BKXmlElement::GetAttributeInt(element, "NumItems", -1);
        for (const char* attribute : {"Filename", "IDs"})
        {
            const BKString name = BKXmlElement::GetAttributeString(element, attribute, BKString());
            if (items > 0 && !BKXmlName(name).IsBlank() && !IsTextEntryName(name))
                requests.push_back(
                    {database.GetEntryName(name), uint64_t(items) * kMostBytesPerItem});
        }
        CollectReferences(database, element->FirstChildElement(), requests);
    }
}
} // namespace

void JRFxDatabase::PrefetchBlockData(std::vector<JRFxBlock*> blocks, bool withNodeBlocks,
                                     const std::vector<JRFxBlock*>& ahead)
{
    if (!m_pArchive)
        return;
    // The references of the blocks' documents; node blocks named by blocks of the list join
    // it when asked for.
    const auto collect = [this](std::vector<JRFxBlock*>& list, bool withNodes,
                                std::vector<BKZipArchive::PrefetchRequest>& requests)
    {
        for (size_t b = 0; b < list.size(); ++b)
        {
            JRFxBlock* block = list[b];
            std::string text;
            if (!block || block->IsDataRead() ||
                !m_pArchive->PeekEntry(GetEntryName(block->GetXmlEntryName()), kMostBlockDocument,
                                       text))
                continue;
            JRFxXmlDocument document(false);
            if (!BKXmlParseText(document, text.data(), text.size(), nullptr))
                continue;
            const TiXmlElement* root = document.FirstChildElement();
            if (!root)
                continue;
            CollectReferences(*this, root->FirstChildElement(), requests);
            const int nodeBlockID = BKXmlElement::GetAttributeInt(root, "NodeBlock", -1);
            JRFxBlock* nodes =
                withNodes && nodeBlockID >= 0 ? FindBlock(JRFX_BT_NODES, nodeBlockID) : nullptr;
            if (nodes && std::find(list.begin(), list.end(), nodes) == list.end())
                list.push_back(nodes);
        }
    };
    std::vector<BKZipArchive::PrefetchRequest> requests;
    collect(blocks, withNodeBlocks, requests);
    std::vector<BKZipArchive::PrefetchRequest> later;
    std::vector<JRFxBlock*> aheadBlocks = ahead;
    collect(aheadBlocks, false, later);
    m_pArchive->Prefetch(requests, later);
}

bool JRFxDatabase::FollowsLastValuesRead(int resultType, int resultBlockID, int position)
{
    const bool follows = m_aiLastValuesRead[0] == resultType &&
                         m_aiLastValuesRead[1] == resultBlockID &&
                         m_aiLastValuesRead[2] == position - 1;
    m_aiLastValuesRead[0] = resultType;
    m_aiLastValuesRead[1] = resultBlockID;
    m_aiLastValuesRead[2] = position;
    return follows;
}

JRFxBlockPrefetch::JRFxBlockPrefetch(JRFxDatabase* database, std::vector<JRFxBlock*> blocks,
                                     bool withNodeBlocks, const std::vector<JRFxBlock*>& ahead)
    : m_pDatabase(database)
{
    if (m_pDatabase)
        m_pDatabase->PrefetchBlockData(std::move(blocks), withNodeBlocks, ahead);
}

JRFxBlockPrefetch::~JRFxBlockPrefetch()
{
    if (m_pDatabase && m_pDatabase->GetArchive())
        m_pDatabase->GetArchive()->DropPrefetched(true);
}
