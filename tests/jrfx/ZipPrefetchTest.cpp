// Entries unpacked together on the worker threads before their reads: the reads give the same
// arrays as entries unpacked one by one when read (and as libzip's own unpacking), and a
// damaged entry fails on every road with the same error.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "JRFxAccessTestSupport.h"
#include "JRFxRawZip.h"
#include "KavZip.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    // Runs of repeated values, as in result files, so that deflate has work to do.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = char(random() % 7 == 0 ? random() : (i ? bytes[i - 1] : 0));
    return bytes;
}

// Every typed read of one entry, and the reader's error message ("" when it succeeded).
struct Reads
{
    std::vector<uint8_t> raw;
    std::vector<int> ints;
    // Float bits, so that NaNs compare.
    std::vector<uint32_t> floats;
    std::vector<uint32_t> vectors;
    std::string error;
};

std::vector<uint32_t> Bits(const float* values, size_t count)
{
    std::vector<uint32_t> bits(count);
    if (count)
        std::memcpy(bits.data(), values, count * sizeof(float));
    return bits;
}

Reads ReadAll(JRFxAccess& access, const std::string& name)
{
    Reads r;
    const BKString entry(name.c_str());
    int size = 0;
    uint8_t* raw = access.ReadDataRaw(entry, &size);
    if (raw)
        r.raw.assign(raw, raw + size);
    std::free(raw);
    // The first read's error; a failed read closes the archive for the later ones.
    r.error = kavtest::ErrorMessage(access);
    BKIntArray ints;
    if (access.ReadIntData(entry, &ints))
        r.ints.assign(ints.GetData(), ints.GetData() + ints.GetCount());
    BKFloatArray floats;
    if (access.ReadFloatData(entry, &floats))
        r.floats = Bits(floats.GetData(), size_t(floats.GetCount()));
    BKVectorArray vectors;
    if (access.ReadVector(entry, &vectors))
        r.vectors = vectors.GetCount() > 0
                        ? Bits(&vectors.GetData()->x, size_t(vectors.GetCount()) * 3)
                        : std::vector<uint32_t>();
    return r;
}

// The reads of the entry from an archive opened for them alone, with or without every
// read's entry prefetched first (each read then takes a prefetch of its own).
Reads ReadAllFrom(const std::string& path, const std::string& name, bool prefetched)
{
    Reads r;
    for (int read = 0; read < 4; ++read)
    {
        JRFxAccess access;
        EXPECT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly))
            << kavtest::ErrorText(access);
        if (prefetched)
            access.Prefetch({{BKString(name.c_str()), uint64_t(1) << 30}});
        const Reads one = ReadAll(access, name);
        if (read == 0)
            r.raw = one.raw;
        else if (read == 1)
            r.ints = one.ints;
        else if (read == 2)
            r.floats = one.floats;
        else
            r.vectors = one.vectors;
        if (r.error.empty())
            r.error = one.error;
    }
    return r;
}

// libzip's own unpacking of the entry (streamed in pieces); false on its failure.
bool LibzipBytes(const std::string& path, const std::string& name, std::vector<uint8_t>& bytes)
{
    KavZipArchive zip;
    if (!zip.Open(path, KavZipArchive::kReadOnly))
        return false;
    bytes.clear();
    return zip.UnpackChunks(zip.Find(name),
                            [&](const uint8_t* p, size_t n)
                            {
                                bytes.insert(bytes.end(), p, p + n);
                                return true;
                            });
}
} // namespace

TEST(ZipPrefetchTest, PrefetchedEntriesReadAsEntriesUnpackedOneByOne)
{
    const std::string path = kavtest::SandboxDir() + "/work/prefetch.zip";
    const std::vector<kavtest::JRFxEntry> entries = {
        {"DB/deflated.dat", RandomBytes(3 << 20, 1)},
        // Big enough that its packed bytes are read and its CRC taken in pieces on the
        // worker threads.
        {"DB/big.dat", RandomBytes((9 << 20) + 12345, 4)},
        {"DB/stored.dat", RandomBytes(1 << 16, 2), 0},
        {"DB/uneven.dat", RandomBytes(1000003, 3)},
        {"DB/small.dat", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03", 9)},
        {"DB/empty.dat", ""},
    };
    ASSERT_TRUE(kavtest::WriteJRFxArchive(path, entries));
    for (const kavtest::JRFxEntry& e : entries)
    {
        SCOPED_TRACE(e.name);
        const Reads one = ReadAllFrom(path, e.name, false);
        const Reads together = ReadAllFrom(path, e.name, true);
        EXPECT_EQ(one.error, "");
        EXPECT_EQ(together.error, "");
        EXPECT_EQ(together.raw, one.raw);
        EXPECT_EQ(together.ints, one.ints);
        EXPECT_EQ(together.floats, one.floats);
        EXPECT_EQ(together.vectors, one.vectors);
        EXPECT_EQ(one.raw, std::vector<uint8_t>(e.bytes.begin(), e.bytes.end()));
        EXPECT_EQ(one.ints.size(), e.bytes.size() / 4);
        EXPECT_EQ(one.vectors.size(), e.bytes.size() / 12 * 3);
        std::vector<uint8_t> libzip;
        EXPECT_TRUE(LibzipBytes(path, e.name, libzip));
        EXPECT_EQ(libzip, one.raw);
    }

    // Several entries prefetched at once each reach their own read, in any order.
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    std::vector<BKZipArchive::PrefetchRequest> requests;
    for (const kavtest::JRFxEntry& e : entries)
        requests.push_back({BKString(e.name.c_str()), uint64_t(1) << 30});
    access.Prefetch(requests);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    {
        int size = 0;
        uint8_t* raw = access.ReadDataRaw(BKString(e->name.c_str()), &size);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), size_t(size)), e->bytes) << e->name;
        std::free(raw);
    }
    access.DropPrefetched();
}

TEST(ZipPrefetchTest, DamagedEntriesFailWithTheirErrorOnEveryRoad)
{
    constexpr uint64_t kZeros = 1 << 20;
    kavtest::RawZipEntry badCrc = kavtest::RawDeflatedZeros("DB/crc.dat", kZeros);
    badCrc.crc ^= 1;
    kavtest::RawZipEntry cut = kavtest::RawDeflatedZeros("DB/cut.dat", kZeros);
    cut.data.resize(cut.data.size() / 2);
    kavtest::RawZipEntry longer = kavtest::RawDeflatedZeros("DB/longer.dat", kZeros);
    longer.size -= 4096; // the stream holds 4 KiB more than declared
    kavtest::RawZipEntry storedCrc = kavtest::RawStored("DB/stored.dat", std::string(64, 'x'));
    storedCrc.crc ^= 1;
    const struct
    {
        kavtest::RawZipEntry entry;
        const char* error; // within the message
    } cases[] = {
        {badCrc, "CRC error"},
        {cut, "Error returned from file access library : "},
        {longer, "more bytes than its header declares"},
        {storedCrc, "CRC error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry.name);
        const std::string path = kavtest::SandboxDir() + "/work/damaged.zip";
        ASSERT_TRUE(kavtest::WriteRawZip(path, kavtest::RawZip({c.entry})));
        const Reads one = ReadAllFrom(path, c.entry.name, false);
        const Reads together = ReadAllFrom(path, c.entry.name, true);
        EXPECT_NE(one.error.find(c.error), std::string::npos) << one.error;
        EXPECT_EQ(together.error, one.error);
        EXPECT_TRUE(one.raw.empty() && one.ints.empty() && one.floats.empty());
        EXPECT_TRUE(together.raw.empty() && together.ints.empty() && together.floats.empty());
        std::vector<uint8_t> libzip;
        EXPECT_FALSE(LibzipBytes(path, c.entry.name, libzip));
    }
}

TEST(ZipPrefetchTest, ABigEntryWithAnotherCrcFailsOnEveryRoad)
{
    // A big entry's CRC is taken in pieces on the worker threads: one that differs from the
    // directory's in its last bit still fails, and so does one whose last byte differs.
    const std::string bytes = RandomBytes((9 << 20) + 12345, 5);
    for (const bool lastByte : {false, true})
    {
        SCOPED_TRACE(lastByte);
        const std::string path = kavtest::SandboxDir() + "/work/bigcrc.zip";
        std::string stored = bytes;
        if (lastByte)
            stored.back() = char(stored.back() ^ 1);
        ASSERT_TRUE(kavtest::WriteJRFxArchive(path, {{"DB/big.dat", stored}}));
        // The CRC of the local header (offset 14) and of the directory entry (offset 16)
        // become those of the original bytes, or have their last bit flipped.
        FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::string zip;
        char chunk[1 << 16];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            zip.append(chunk, n);
        const uint32_t crc = kavtest::RawZipCrc(bytes) ^ (lastByte ? 0u : 1u);
        int patched = 0;
        for (const auto& [signature, offset] :
             {std::pair<std::string, size_t>{"PK\x03\x04", 14}, {"PK\x01\x02", 16}})
        {
            const size_t at = zip.find(signature);
            if (at == std::string::npos)
                continue;
            const unsigned char le[4] = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16),
                                         uint8_t(crc >> 24)};
            std::fseek(file, long(at + offset), SEEK_SET);
            patched += std::fwrite(le, 1, 4, file) == 4;
        }
        std::fclose(file);
        ASSERT_EQ(patched, 2);
        const Reads one = ReadAllFrom(path, "DB/big.dat", false);
        const Reads together = ReadAllFrom(path, "DB/big.dat", true);
        EXPECT_NE(one.error.find("CRC error"), std::string::npos) << one.error;
        EXPECT_EQ(together.error, one.error);
        EXPECT_TRUE(together.raw.empty() && together.ints.empty() && together.floats.empty());
        std::vector<uint8_t> libzip;
        EXPECT_FALSE(LibzipBytes(path, "DB/big.dat", libzip));
    }
}

TEST(ZipPrefetchTest, EntriesAheadOutliveTheRequestUntilAnotherLeavesThemOut)
{
    const std::string path = kavtest::SandboxDir() + "/work/ahead.zip";
    const std::vector<kavtest::JRFxEntry> entries = {
        {"DB/now.dat", RandomBytes(1 << 18, 4)},
        {"DB/next.dat", RandomBytes(1 << 18, 5)},
        {"DB/later.dat", RandomBytes(1 << 18, 6)},
    };
    const auto list = [&](std::initializer_list<int> picks)
    {
        std::vector<BKZipArchive::PrefetchRequest> requests;
        for (int k : picks)
            requests.push_back({BKString(entries[size_t(k)].name.c_str()), uint64_t(1) << 30});
        return requests;
    };
    const struct
    {
        const char* what;
        std::function<void(JRFxAccess&)> steps;
        std::vector<int> held;
        std::vector<int> released;
    } cases[] = {
        {"the request's end keeps the entries ahead only",
         [&](JRFxAccess& a)
         {
             a.Prefetch(list({0}), list({1, 2}));
             a.DropPrefetched(true);
         },
         {1, 2},
         {0}},
        {"a request naming one of them keeps it and releases the other",
         [&](JRFxAccess& a)
         {
             a.Prefetch(list({0}), list({1, 2}));
             a.DropPrefetched(true);
             a.Prefetch(list({1}));
         },
         {1},
         {0, 2}},
        {"a request naming them ahead again keeps them",
         [&](JRFxAccess& a)
         {
             a.Prefetch(list({0}), list({1, 2}));
             a.DropPrefetched(true);
             a.Prefetch(list({1}), list({2}));
             a.DropPrefetched(true);
         },
         {2},
         {0, 1}},
        {"a drop of everything",
         [&](JRFxAccess& a)
         {
             a.Prefetch(list({0}), list({1, 2}));
             a.DropPrefetched();
         },
         {},
         {0, 1, 2}},
    };
    // After the steps the file is emptied under the archive: only what it holds still reads
    // (a failed read closes the archive, so each released entry is tried on an archive of
    // its own).
    const auto reads = [&](int entry, JRFxAccess& access)
    {
        const kavtest::JRFxEntry& e = entries[size_t(entry)];
        int size = 0;
        uint8_t* raw = access.ReadDataRaw(BKString(e.name.c_str()), &size);
        const bool same = raw && std::string(reinterpret_cast<char*>(raw), size_t(size)) == e.bytes;
        std::free(raw);
        return same;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<int>> rounds = {c.held};
        for (int r : c.released)
            rounds.push_back({r});
        for (size_t round = 0; round < rounds.size(); ++round)
        {
            ASSERT_TRUE(kavtest::WriteJRFxArchive(path, entries));
            JRFxAccess access;
            ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
            c.steps(access);
            ASSERT_EQ(truncate(path.c_str(), 0), 0);
            for (int entry : rounds[round])
                EXPECT_EQ(reads(entry, access), round == 0) << entries[size_t(entry)].name;
        }
    }
}
