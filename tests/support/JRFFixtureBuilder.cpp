#include "JRFFixtureBuilder.h"

#include "TestSupport.h"

#include "BKOError.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"

#include <bzlib.h>

#include <cstring>
#include <stdexcept>

namespace
{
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

int32_t Narrow(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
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

std::string JRFBzip2(const std::string& payload)
{
    // bzip2's worst case is about 1% plus 600 bytes larger than the input.
    unsigned int length = static_cast<unsigned int>(payload.size() + payload.size() / 50 + 1024);
    std::string out(length, '\0');
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(payload.data()),
                                            static_cast<unsigned int>(payload.size()), 9, 0, 30);
    if (rc != BZ_OK)
        throw std::runtime_error("bzip2 compression failed in the JRF fixture builder");
    out.resize(length);
    return out;
}

JRFFixtureBuilder::JRFFixtureBuilder(const JRFFileOptions& options) : m_options(options)
{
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
    if (m_options.version >= 2)
        header.Int(4).Int(m_options.compressed ? 1 : 0);
    return Raw(header);
}

std::string JRFFixtureBuilder::Section(const std::string& payload, JRFSection section) const
{
    if (!m_options.compressed)
        return payload;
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
    if (m_options.compressed && frame.sizeWord != JRFBlockFrame::kAuto)
    {
        JRFBytes word = NewBytes();
        word.Int(Narrow(frame.sizeWord));
        stored.replace(0, 4, word.Str());
    }
    if (frame.cutSection > 0)
        stored.resize(frame.cutSection < stored.size() ? stored.size() - frame.cutSection : 0);

    const int64_t typeCode =
        frame.typeCode == JRFBlockFrame::kAuto ? typeIndex + 1001 : frame.typeCode;
    const int64_t headerSize = frame.headerSize == JRFBlockFrame::kAuto
                                   ? 8 + static_cast<int64_t>(headerFields.Size())
                                   : frame.headerSize;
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
            for (int e = 0; e < 16; ++e)
                value.Float(m.GetData()[e]);
            break;
        }
        case BK_PT_STRING:
        {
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
            type = -1;
            break;
        default:
            throw std::invalid_argument("a property value of a type files do not store");
        }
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
    m_bytes.resize(count < m_bytes.size() ? m_bytes.size() - count : 0);
    return *this;
}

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

int JRFErrorCode(BKErrorBase& holder)
{
    return holder.HasError() ? holder.GetErrorCode() : 0;
}

std::string JRFFixtureBuilder::Save(const std::string& name) const
{
    const std::string path = SandboxDir() + "/" + name;
    if (!WriteFileBytes(path, m_bytes))
        throw std::runtime_error("cannot write JRF fixture " + path);
    return path;
}
} // namespace kavtest
