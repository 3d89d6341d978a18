// ZIP archives written byte by byte for the tests of damaged and hostile files: every field
// of an entry's records is the test's to choose (a wrong CRC, a declared size its data cannot
// hold, central records that share one entry's bytes), and the deflate stream of a long run
// of zero bytes is made without compressing them.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kavtest
{
// CRC-32 (ISO-HDLC) of the bytes, continuing crc.
inline uint32_t RawZipCrc(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const auto table = []
    {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

inline uint32_t RawZipCrc(const std::string& bytes)
{
    return RawZipCrc(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A deflate stream (one block of the fixed codes) that inflates to count zero bytes: a
// literal, then matches of 258 bytes at distance 1, 13 bits each.
inline std::string DeflatedZeros(uint64_t count, uint32_t* crc = nullptr)
{
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](uint32_t value, int n) // LSB first
    {
        buffer |= value << bits;
        bits += n;
        while (bits >= 8)
        {
            out.push_back(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    auto code = [&](uint32_t value, int n) // Huffman codes go MSB first
    {
        for (int i = n - 1; i >= 0; --i)
            put((value >> i) & 1, 1);
    };
    put(1, 1); // last block
    put(1, 2); // fixed codes
    uint64_t left = count;
    if (left)
    {
        code(0x30, 8); // literal 0
        --left;
    }
    for (; left >= 258; left -= 258)
    {
        code(0xc5, 8); // length 258 (symbol 285)
        code(0, 5);    // distance 1
    }
    for (; left; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    if (bits)
        put(0, 8 - bits);
    if (crc)
    {
        const std::vector<uint8_t> zeros(1 << 20, 0);
        uint32_t c = 0;
        for (uint64_t done = 0; done < count; done += zeros.size())
            c = RawZipCrc(zeros.data(), size_t(std::min<uint64_t>(zeros.size(), count - done)), c);
        *crc = c;
    }
    return out;
}

struct RawZipEntry
{
    std::string name;
    std::string data; // as stored: raw deflate for method 8
    int method = 0;
    uint32_t crc = 0;
    uint32_t size = 0; // unpacked, as the records declare it
    // The central record declares these instead when set.
    int64_t centralSize = -1;
    int64_t centralCompressedSize = -1;
};

// The stored entry of the bytes.
inline RawZipEntry RawStored(const std::string& name, const std::string& bytes)
{
    return {name, bytes, 0, RawZipCrc(bytes), uint32_t(bytes.size())};
}

// The deflated entry of count zero bytes.
inline RawZipEntry RawDeflatedZeros(const std::string& name, uint64_t count)
{
    RawZipEntry e;
    e.name = name;
    e.method = 8;
    e.data = DeflatedZeros(count, &e.crc);
    e.size = uint32_t(count);
    return e;
}

// The archive of the entries; extraRecords more central records name other entries (their
// names) at the data of entry 0, as a crafted archive would.
inline std::string RawZip(const std::vector<RawZipEntry>& entries,
                          const std::vector<std::string>& extraRecords = {})
{
    std::string out, directory;
    auto put16 = [](std::string& s, uint32_t v)
    {
        s.push_back(char(v & 0xff));
        s.push_back(char((v >> 8) & 0xff));
    };
    auto put32 = [&](std::string& s, uint32_t v)
    {
        put16(s, v & 0xffff);
        put16(s, v >> 16);
    };
    auto record = [&](std::string& s, bool central, const RawZipEntry& e, const std::string& name,
                      uint32_t offset)
    {
        put32(s, central ? 0x02014b50 : 0x04034b50);
        if (central)
            put16(s, 20);
        put16(s, 20);
        put16(s, 0);
        put16(s, uint32_t(e.method));
        put16(s, 0);
        put16(s, 0x21);
        put32(s, e.crc);
        const bool own = central;
        put32(s, uint32_t(own && e.centralCompressedSize >= 0 ? e.centralCompressedSize
                                                              : int64_t(e.data.size())));
        put32(s, uint32_t(own && e.centralSize >= 0 ? e.centralSize : int64_t(e.size)));
        put16(s, uint32_t(name.size()));
        put16(s, 0);
        if (central)
        {
            put16(s, 0);
            put16(s, 0);
            put16(s, 0);
            put32(s, 0);
            put32(s, offset);
        }
        s += name;
    };
    std::vector<uint32_t> offsets;
    for (const RawZipEntry& e : entries)
    {
        offsets.push_back(uint32_t(out.size()));
        record(out, false, e, e.name, 0);
        out += e.data;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        record(directory, true, entries[i], entries[i].name, offsets[i]);
    for (const std::string& name : extraRecords)
        record(directory, true, entries.at(0), name, offsets.at(0));
    const uint32_t directoryOffset = uint32_t(out.size());
    const uint32_t count = uint32_t(entries.size() + extraRecords.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, uint32_t(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

inline bool WriteRawZip(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}
} // namespace kavtest
