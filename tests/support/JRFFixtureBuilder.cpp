/*
 * Builds JRF files in memory as a growing byte string, in either byte order, and saves them for
 * tests. Values are first written to byte buffers, then Block wraps header fields and data into a
 * framed block, compressing the data section where asked, and appends it to the file. Frame
 * overrides, raw bytes and truncation let a test make a file whose sizes, codes or ending are
 * deliberately wrong. Legacy records start from tables of default words and are patched by word
 * index before being appended. The constructor writes the file header unless told not to, so
 * blocks follow in the order of the calls.
 */
#include "JRFFixtureBuilder.h"

#include "TestSupport.h"

#include "BKOError.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"

#include <bzlib.h>

#include <cfloat>
#include <cstring>
#include <stdexcept>

namespace
{
// Shifts the value instead of copying its memory, so the result does not depend on the host:
// 0x01020304 becomes 01 02 03 04 in big-endian order and 04 03 02 01 otherwise.
void PutWord(std::string& out, uint32_t word, bool bigEndian)
{
    char bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        bytes[i] = static_cast<char>((word >> shift) & 0xFF);
    }
    out.append(bytes, 4);
}

// Keeps the low 32 bits, so an override may be given as an unsigned or oversized number:
// 4294967295 is written as -1, 4294967297 as 1.
int32_t Narrow(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// The record tables of the legacy blocks, word after word from word 0: runs of words of one
// kind ('i' int, 'f' float, 't' text, 20 words per 80-byte field) at their default.
struct WordRun
{
    int words;
    char kind;
    // Ignored for 't' runs, whose words start at zero. For 'i' runs it is cast to int32_t and so
    // must be a whole number in that range.
    double value;
};
// A double holds FLT_MAX exactly, so the cast back to float in the JRFLegacyBytes constructor
// gives the same value.
constexpr double kMax = FLT_MAX;
// The tables are static, so the returned reference stays valid after the call.
const std::vector<WordRun>& LegacyTable(kavtest::JRFLegacyBytes::Kind kind)
{
    using Kind = kavtest::JRFLegacyBytes::Kind;
    // In these tables word 0 is the record's size in bytes and must match the sum of the runs,
    // because AppendTo cuts or pads the record to it. Here 1 + 11 + 13 + 1 + 4 + 20 + 5 = 55 words
    // make 220 bytes, and the text field starts at word 30.
    static const std::vector<WordRun> part = {{1, 'i', 220}, {11, 'i', -1}, {13, 'f', -1},
                                              {1, 'i', 0},   {4, 'f', -1},  {20, 't', 0},
                                              {5, 'i', -1}};
    static const std::vector<WordRun> settings = {
        {1, 'i', 1224},  {12, 'i', -1},  {21, 'f', -1},   {3, 'i', -1},   {9, 'f', -1},
        {2, 'i', -1},    {20, 't', 0},   {13, 'i', -1},   {4, 'f', kMax}, {10, 'i', -1},
        {15, 'f', kMax}, {20, 't', 0},   {2, 'f', kMax},  {20, 't', 0},   {1, 'i', -1},
        {20, 't', 0},    {1, 'i', -1},   {2, 'f', kMax},  {20, 't', 0},   {2, 'i', -1},
        {2, 'f', kMax},  {6, 'i', -1},   {8, 'f', kMax},  {16, 'i', -1},  {1, 'f', kMax},
        {2, 'i', -1},    {1, 'i', -999}, {2, 'i', -1},    {2, 'f', kMax}, {10, 'i', -1},
        {3, 'f', -1},    {1, 'i', -1},   {48, 'f', kMax}, {6, 'i', -1}};
    static const std::vector<WordRun> scalar = {
        {1, 'i', 28}, {2, 'f', kMax}, {2, 'i', -1}, {2, 'f', kMax}};
    static const std::vector<WordRun> vector = {
        {1, 'i', 72}, {1, 'f', kMax}, {1, 'i', -1}, {1, 'f', kMax}, {3, 'f', -1},
        {3, 'i', -1}, {3, 'f', kMax}, {1, 'i', -1}, {2, 'f', kMax}, {2, 'i', -1}};
    static const std::vector<WordRun> auxiliary = {
        {1, 'i', 428}, {60, 't', 0}, {4, 'i', -1}, {2, 'f', -1}, {14, 'i', -1},
        {7, 'f', -1},  {6, 'i', -1}, {3, 'f', 0},  {3, 'i', -1}, {7, 'f', 0}};
    static const std::vector<WordRun> cutPlane = {{1, 'i', 44}, {6, 'f', kMax}, {4, 'i', -1}};
    static const std::vector<WordRun> isoSurface = {{1, 'i', 8}, {1, 'f', kMax}};
    static const std::vector<WordRun> particleTrace = {{1, 'i', 44}, {4, 'i', -1}, {6, 'f', kMax}};
    static const std::vector<WordRun> trace = {{1, 'i', 12}, {2, 'i', -1}};
    switch (kind)
    {
    case Kind::Part:
        return part;
    case Kind::Settings:
        return settings;
    case Kind::Scalar:
        return scalar;
    case Kind::Vector:
        return vector;
    case Kind::Auxiliary:
        return auxiliary;
    case Kind::CutPlane:
        return cutPlane;
    case Kind::IsoSurface:
        return isoSurface;
    case Kind::ParticleTrace:
        return particleTrace;
    // A kind without a case above gets the three-word trace table.
    default:
        return trace;
    }
}

// Copies the bit pattern, not the number, so that floats and ints can share one vector of words.
uint32_t FloatBits(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}
} // namespace

namespace kavtest
{
JRFBytes& JRFBytes::Int(int32_t value)
{
    PutWord(m_bytes, static_cast<uint32_t>(value), m_bigEndian);
    return *this;
}

JRFBytes& JRFBytes::Ints(std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        Int(v);
    return *this;
}

JRFBytes& JRFBytes::Float(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    PutWord(m_bytes, word, m_bigEndian);
    return *this;
}

JRFBytes& JRFBytes::Vec(float x, float y, float z)
{
    return Float(x).Float(y).Float(z);
}

// Takes exactly 80 bytes whatever the length of the text: longer text is cut, shorter is filled
// with zeros. A text of 80 bytes or more has no closing zero.
JRFBytes& JRFBytes::C80(std::string_view text)
{
    const size_t n = text.size() < 80 ? text.size() : 80;
    m_bytes.append(text.data(), n);
    m_bytes.append(80 - n, '\0');
    return *this;
}

JRFBytes& JRFBytes::Raw(std::string_view bytes)
{
    m_bytes.append(bytes.data(), bytes.size());
    return *this;
}

JRFBytes& JRFBytes::Zeros(size_t count)
{
    m_bytes.append(count, '\0');
    return *this;
}

// Expands the runs into two parallel sequences, the value of each word and its kind. The setters
// change only the values; the kinds stay as the table gives them, because AppendTo needs them to
// tell text from numbers.
JRFLegacyBytes::JRFLegacyBytes(Kind kind) : m_kind(kind)
{
    for (const WordRun& run : LegacyTable(kind))
        for (int i = 0; i < run.words; ++i)
        {
            m_kinds += run.kind;
            m_words.push_back(run.kind == 'i'
                                  ? static_cast<uint32_t>(static_cast<int32_t>(run.value))
                              : run.kind == 'f' ? FloatBits(static_cast<float>(run.value))
                                                : 0u);
        }
}

JRFLegacyBytes& JRFLegacyBytes::Int(int word, int32_t value)
{
    // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as well
    // as for one past the end.
    m_words.at(static_cast<size_t>(word)) = static_cast<uint32_t>(value);
    return *this;
}

JRFLegacyBytes& JRFLegacyBytes::Float(int word, float value)
{
    m_words.at(static_cast<size_t>(word)) = FloatBits(value);
    return *this;
}

JRFLegacyBytes& JRFLegacyBytes::Floats(int word, std::initializer_list<float> values)
{
    for (float v : values)
        Float(word++, v);
    return *this;
}

JRFLegacyBytes& JRFLegacyBytes::Text(int word, std::string_view text)
{
    // Checked by hand because the copy below writes 20 words at once without at(). In a part
    // record of 55 words the last start that passes is 35. The word should begin a 't' run, as
    // only such words are written out as plain bytes.
    if (word < 0 || static_cast<size_t>(word) + 20 > m_words.size())
        throw std::out_of_range("legacy text field outside the record");
    // The zeroed field replaces all 80 bytes, so nothing of a longer earlier text remains after a
    // shorter one.
    char field[80] = {};
    std::memcpy(field, text.data(), text.size() < 80 ? text.size() : 80);
    std::memcpy(&m_words[static_cast<size_t>(word)], field, 80);
    return *this;
}

// Changes the size the record states and, unless Written is also used, the length that is really
// stored: Size(12) on an 8-byte isosurface record adds 4 zero bytes.
JRFLegacyBytes& JRFLegacyBytes::Size(int32_t bytes)
{
    return Int(0, bytes);
}

JRFLegacyBytes& JRFLegacyBytes::Written(int32_t bytes)
{
    // Overrides the stored length alone. Word 0 keeps its value, which makes a record whose stated
    // and real sizes differ.
    m_written = bytes;
    return *this;
}

int32_t JRFLegacyBytes::IntAt(int word) const
{
    return static_cast<int32_t>(m_words.at(static_cast<size_t>(word)));
}

float JRFLegacyBytes::FloatAt(int word) const
{
    float value;
    const uint32_t bits = m_words.at(static_cast<size_t>(word));
    std::memcpy(&value, &bits, 4);
    return value;
}

// Numbers are put into the byte order of the target, while text words go out just as they lie in
// memory; swapping them would scramble the letters within each group of four.
void JRFLegacyBytes::AppendTo(JRFBytes& out) const
{
    JRFBytes record(out.BigEndian());
    for (size_t w = 0; w < m_words.size(); ++w)
    {
        if (m_kinds[w] == 't')
            record.Raw(std::string_view(reinterpret_cast<const char*>(&m_words[w]), 4));
        else
            record.Int(static_cast<int32_t>(m_words[w]));
    }
    std::string bytes = record.Str();
    const int32_t length = m_written ? *m_written : IntAt(0);
    // Cuts a longer record or fills a shorter one with zeros. A length of zero or less leaves no
    // bytes at all.
    bytes.resize(static_cast<size_t>(length > 0 ? length : 0), '\0');
    out.Raw(bytes);
}

std::string JRFBzip2(const std::string& payload)
{
    // bzip2's worst case is about 1% plus 600 bytes larger than the input.
    unsigned int length = static_cast<unsigned int>(payload.size() + payload.size() / 50 + 1024);
    std::string out(length, '\0');
    // On entry length is the room in out, on return the bytes used, hence the resize below. The
    // cast is there because the C interface takes a non-const source. The last arguments are the
    // largest block size (900k), no messages, and the default work factor.
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(payload.data()),
                                            static_cast<unsigned int>(payload.size()), 9, 0, 30);
    if (rc != BZ_OK)
        throw std::runtime_error("bzip2 compression failed in the JRF fixture builder");
    out.resize(length);
    return out;
}

JRFFixtureBuilder::JRFFixtureBuilder(const JRFFileOptions& options) : m_options(options)
{
    // A negative version means it follows from the compression option. It must be settled before
    // FileHeader, which writes it and chooses its layout by it.
    if (m_options.version < 0)
        m_options.version = m_options.compressed ? 2 : 1;
    if (!m_options.noHeader)
        FileHeader();
}

JRFFixtureBuilder& JRFFixtureBuilder::FileHeader()
{
    JRFBytes header = NewBytes();
    if (m_options.vessa)
        header.Ints({231272, -160871, -251271, -7897451, 8871211, m_options.vendor});
    else
        header.Ints({231272, -160871, 251271});
    header.Int(m_options.version);
    // Only versions from 2 on carry the compression flag. An explicit lower version together with
    // compression leaves the flag out, though the sections are still written in their
    // compressed-file form.
    if (m_options.version >= 2)
        header.Int(4).Int(m_options.compressed ? 1 : 0);
    return Raw(header);
}

// In a compressed file a section begins with a word: the unpacked size if bzip2 data follows, or
// -1 if the bytes are stored plain. Without file compression the payload is returned bare,
// whatever section kind was asked for.
std::string JRFFixtureBuilder::Section(const std::string& payload, JRFSection section) const
{
    if (!m_options.compressed)
        return payload;
    // In automatic mode 4096 bytes still go in plain and 4097 are compressed.
    const bool compress =
        section == JRFSection::Compressed || (section == JRFSection::Auto && payload.size() > 4096);
    JRFBytes out = NewBytes();
    if (compress)
        out.Int(static_cast<int32_t>(payload.size())).Raw(JRFBzip2(payload));
    else
        out.Int(-1).Raw(payload);
    return out.Str();
}

JRFFixtureBuilder& JRFFixtureBuilder::Block(int typeIndex, int32_t id, const JRFBytes& headerFields,
                                            const JRFBytes& data, const JRFBlockFrame& frame)
{
    std::string stored = Section(data.Str(), frame.section);
    // Only sections of a compressed file have a leading word to replace. This comes before the
    // cut, which could otherwise leave fewer than those four bytes.
    if (m_options.compressed && frame.sizeWord != JRFBlockFrame::kAuto)
    {
        JRFBytes word = NewBytes();
        word.Int(Narrow(frame.sizeWord));
        stored.replace(0, 4, word.Str());
    }
    if (frame.cutSection > 0)
        stored.resize(frame.cutSection < stored.size() ? stored.size() - frame.cutSection : 0);

    // A frame field equal to kAuto is derived from the content, while another value is written as
    // given, even if it contradicts the block.
    const int64_t typeCode =
        frame.typeCode == JRFBlockFrame::kAuto ? typeIndex + 1001 : frame.typeCode;
    // Eight bytes more than the fields passed in: one 80-byte text and three ints give 8 + 92 =
    // 100.
    const int64_t headerSize = frame.headerSize == JRFBlockFrame::kAuto
                                   ? 8 + static_cast<int64_t>(headerFields.Size())
                                   : frame.headerSize;
    // Measured on the section as stored, after compression, size word and cut, so a cut section
    // still has a matching data size unless dataSize is overridden too.
    const int64_t dataSize = frame.dataSize == JRFBlockFrame::kAuto
                                 ? static_cast<int64_t>(stored.size())
                                 : frame.dataSize;

    JRFBytes block = NewBytes();
    block.Int(Narrow(typeCode)).Int(id).Int(Narrow(headerSize)).Int(Narrow(dataSize));
    block.Append(headerFields).Raw(stored);
    if (frame.writeEndMarker)
        block.Int(frame.endMarker == JRFBlockFrame::kAuto ? m_options.endMarker
                                                          : Narrow(frame.endMarker));
    return Raw(block);
}

namespace
{
// Takes data by value and returns it extended, so the caller's buffer changes only if it assigns
// the result. The lists are passed as pointers to avoid copying the records, and their order is
// the order in the file.
JRFBytes Records(JRFBytes data, std::initializer_list<const std::vector<JRFLegacyBytes>*> lists)
{
    for (const auto* list : lists)
        for (const JRFLegacyBytes& record : *list)
            record.AppendTo(data);
    return data;
}

int32_t Count(const std::vector<JRFLegacyBytes>& records)
{
    return static_cast<int32_t>(records.size());
}
} // namespace

JRFFixtureBuilder& JRFFixtureBuilder::Legacy(int32_t id, const JRFLegacyPartAttributes& block,
                                             const JRFBlockFrame& frame)
{
    JRFBytes header = NewBytes();
    // The given header count wins over the real one, so a block can announce more or fewer records
    // than it holds.
    header.Int(block.header ? *block.header : Count(block.parts));
    return Block(16, id, header, Records(NewBytes(), {&block.parts}), frame);
}

JRFFixtureBuilder& JRFFixtureBuilder::Legacy(int32_t id, const JRFLegacySettings& block,
                                             const JRFBlockFrame& frame)
{
    // An override replaces the four counts together. Otherwise the settings and auxiliary records
    // count as 1 or 0, since each is optional.
    const std::array<int32_t, 4> counts =
        block.header ? *block.header
                     : std::array<int32_t, 4>{block.settings ? 1 : 0, Count(block.scalars),
                                              Count(block.vectors), block.auxiliary ? 1 : 0};
    JRFBytes header = NewBytes();
    for (int32_t c : counts)
        header.Int(c);
    // The data must follow the order of the counts: settings, scalars, vectors, auxiliary. The
    // records carry no kind, so their position tells them apart.
    JRFBytes data = NewBytes();
    if (block.settings)
        block.settings->AppendTo(data);
    data = Records(data, {&block.scalars, &block.vectors});
    if (block.auxiliary)
        block.auxiliary->AppendTo(data);
    return Block(17, id, header, data, frame);
}

JRFFixtureBuilder& JRFFixtureBuilder::Legacy(int32_t id, const JRFLegacyItems& block,
                                             const JRFBlockFrame& frame)
{
    const std::array<int32_t, 5> counts =
        block.header ? *block.header
                     : std::array<int32_t, 5>{Count(block.cutPlanes), Count(block.isoSurfaces),
                                              Count(block.particleTraces), Count(block.traces),
                                              Count(block.nodePlots)};
    JRFBytes header = NewBytes();
    for (int32_t c : counts)
        header.Int(c);
    // The lists stand in the same order as the counts in the header, which is what assigns each
    // record to its kind.
    return Block(18, id, header,
                 Records(NewBytes(), {&block.cutPlanes, &block.isoSurfaces, &block.particleTraces,
                                      &block.traces, &block.nodePlots}),
                 frame);
}

// Writes a live property group in the record layout that JRFPropertyValues uses, with class type,
// contexts and IDs read from the group itself.
JRFFixtureBuilder& JRFFixtureBuilder::PropertiesBlock(int32_t id, const BKPropertyGroupAPI& group)
{
    JRFBytes data = NewBytes();
    data.Int(1);
    for (int k = 0; k < group.GetNumContexts(); ++k)
        data.Int(group.GetContext(k));
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue& v = *group.GetProperty(k);
        JRFBytes value = NewBytes();
        // The file's type codes: 1 int, 2 float, 3 bool, 4 vector, 5 matrix, 6 string,
        // 7 colour, 8 int pair, 10 four floats, -1 object.
        int32_t type = 0;
        switch (v.GetType())
        {
        case BK_PT_INT:
            type = 1, value.Int(v.GetInt());
            break;
        case BK_PT_FLOAT:
            type = 2, value.Float(v.GetFloat());
            break;
        case BK_PT_BOOL:
            type = 3, value.Int(v.GetBool() ? 1 : 0);
            break;
        case BK_PT_VECTOR:
        {
            BKVector x;
            v.GetVector(x);
            type = 4, value.Vec(x.x, x.y, x.z);
            break;
        }
        case BK_PT_MATRIX:
        {
            BKMatrix4 m;
            v.GetMatrix(m);
            type = 5;
            // The sixteen floats keep the order in which GetData holds them.
            for (int e = 0; e < 16; ++e)
                value.Float(m.GetData()[e]);
            break;
        }
        case BK_PT_STRING:
        {
            // Text is stored as UTF-8. A non-empty one gets no closing zero, so its value size is
            // its byte count.
            const std::string text = U8(v.GetString());
            // An empty text as files store it: one zero byte.
            type = 6, value.Raw(text.empty() ? std::string(1, '\0') : text);
            break;
        }
        case BK_PT_COLOR:
        {
            BKRGBColor c;
            v.GetColor(c);
            type = 7, value.Ints({c.r, c.g, c.b});
            break;
        }
        case BK_PT_INT_PAIR:
        {
            BKIntPair pair;
            v.GetIntPair(pair);
            type = 8, value.Ints({pair.first, pair.second});
            break;
        }
        case BK_PT_FLOAT4:
        {
            BKColorRGBAFloat c;
            v.GetFloat4(c);
            type = 10, value.Float(c.r).Float(c.g).Float(c.b).Float(c.a);
            break;
        }
        case BK_PT_OBJECT:
            // An object record has no value bytes: its value size is 0 and only the ID and type
            // say that it is there.
            type = -1;
            break;
        default:
            // Stops the fixture rather than writing a record with type 0.
            throw std::invalid_argument("a property value of a type files do not store");
        }
        // Size of the four-word record header, value size, ID and type, then the value.
        data.Int(16).Int(static_cast<int32_t>(value.Size())).Int(v.GetID()).Int(type).Append(value);
    }
    return Block(29, id,
                 NewBytes()
                     .Int(group.GetClassType())
                     .Int(group.GetNumProperties())
                     .Int(4 + 4 * group.GetNumContexts()),
                 data);
}

JRFFixtureBuilder& JRFFixtureBuilder::Raw(const JRFBytes& bytes)
{
    return Raw(bytes.Str());
}

JRFFixtureBuilder& JRFFixtureBuilder::Raw(std::string_view bytes)
{
    m_bytes.append(bytes.data(), bytes.size());
    return *this;
}

JRFFixtureBuilder& JRFFixtureBuilder::Truncate(size_t count)
{
    // Takes bytes off the end of what has been written so far; a count beyond the length leaves an
    // empty file. Blocks added later follow the cut.
    m_bytes.resize(count < m_bytes.size() ? m_bytes.size() - count : 0);
    return *this;
}

// One line per error as "code: message", from the outermost error down through its causes. The
// text is empty when the holder has no error.
std::string JRFErrorChain(BKErrorBase& holder)
{
    BKError record;
    if (!holder.GetError(record))
        return {};
    std::string text;
    for (const BKError* e = &record; e; e = e->GetCause())
        text += std::to_string(e->GetCode()) + ": " + U8(e->GetMessage()) + "\n";
    return text;
}

// Returns 0 when there is no error, so a test can compare codes without asking first.
int JRFErrorCode(BKErrorBase& holder)
{
    return holder.HasError() ? holder.GetErrorCode() : 0;
}

std::string JRFFixtureBuilder::Save(const std::string& name) const
{
    const std::string path = SandboxDir() + "/" + name;
    // A failed write throws here, so the test stops at the cause and not later on a missing file.
    if (!WriteFileBytes(path, m_bytes))
        throw std::runtime_error("cannot write JRF fixture " + path);
    return path;
}
} // namespace kavtest
