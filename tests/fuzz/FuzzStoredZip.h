// A ZIP archive of stored (uncompressed) entries built in memory, for fuzz targets whose
// inputs are the entries rather than the archive bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavfuzz
{
class StoredZip
{
public:
    void Add(const std::string& name, const uint8_t* data, size_t size)
    {
        const uint32_t crc = Crc32(data, size);
        const uint32_t offset = static_cast<uint32_t>(m_bytes.size());
        Header(m_bytes, 0x04034b50, false, name, crc, size, 0);
        m_bytes.insert(m_bytes.end(), data, data + size);
        Header(m_directory, 0x02014b50, true, name, crc, size, offset);
        ++m_count;
    }
    void Add(const std::string& name, const std::string& text)
    {
        Add(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // The archive's bytes: the entries, the central directory and its end record.
    const std::vector<uint8_t>& Finish()
    {
        const uint32_t offset = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), m_directory.begin(), m_directory.end());
        Put32(m_bytes, 0x06054b50);
        Put16(m_bytes, 0);
        Put16(m_bytes, 0);
        Put16(m_bytes, m_count);
        Put16(m_bytes, m_count);
        Put32(m_bytes, static_cast<uint32_t>(m_directory.size()));
        Put32(m_bytes, offset);
        Put16(m_bytes, 0);
        return m_bytes;
    }

private:
    static void Put16(std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v)
    {
        Put16(out, v & 0xffff);
        Put16(out, v >> 16);
    }
    // A local header (central false) or a central directory record of a stored entry.
    static void Header(std::vector<uint8_t>& out, uint32_t signature, bool central,
                       const std::string& name, uint32_t crc, size_t size, uint32_t offset)
    {
        Put32(out, signature);
        if (central)
            Put16(out, 20); // made by
        Put16(out, 20);     // needed to extract
        Put16(out, 0);      // flags
        Put16(out, 0);      // stored
        Put16(out, 0);      // time
        Put16(out, 0x21);   // date: 1980-01-01
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(size));
        Put32(out, static_cast<uint32_t>(size));
        Put16(out, static_cast<uint32_t>(name.size()));
        Put16(out, 0); // extra field
        if (central)
        {
            Put16(out, 0); // comment
            Put16(out, 0); // disk
            Put16(out, 0); // internal attributes
            Put32(out, 0); // external attributes
            Put32(out, offset);
        }
        out.insert(out.end(), name.begin(), name.end());
    }
    static uint32_t Crc32(const uint8_t* data, size_t size)
    {
        static const std::array<uint32_t, 256> table = []
        {
            std::array<uint32_t, 256> t{};
            for (uint32_t i = 0; i < 256; ++i)
            {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[i] = c;
            }
            return t;
        }();
        uint32_t crc = 0xffffffffu;
        for (size_t i = 0; i < size; ++i)
            crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
        return crc ^ 0xffffffffu;
    }

    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_directory;
    uint32_t m_count = 0;
};
} // namespace kavfuzz
