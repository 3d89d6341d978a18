#include "BKOError.h"
#include "BKOFile.h"
#include "BKOString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using kavtest::U8;

struct Recorded
{
    int code;
    std::string message;
    std::string function;
    std::string file;
};

Recorded ErrorOf(BKErrorBase& holder)
{
    BKError record;
    holder.GetError(record);
    return {record.GetCode(), U8(record.GetMessage()), U8(record.GetFunction()),
            U8(record.GetFile())};
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

TEST(FileTest, OpenModes)
{
    const char* kMissing = nullptr;
    const struct
    {
        int flags;
        const char* before;
        const char* after;
    } cases[] = {
        {BKFILE_WRITE, kMissing, "xy"},
        {BKFILE_WRITE, "hello", "xy"},
        {BKFILE_WRITE | BKFILE_KEEP, "hello", "xyllo"},
        {BKFILE_WRITE | BKFILE_KEEP, kMissing, "xy"},
        {BKFILE_READ | BKFILE_WRITE | BKFILE_CREATE | BKFILE_KEEP, kMissing, "xy"},
        {BKFILE_READ | BKFILE_WRITE | BKFILE_CREATE | BKFILE_KEEP, "hello", "xyllo"},
        {BKFILE_READ | BKFILE_WRITE | BKFILE_CREATE, "hello", "xy"},
        {BKFILE_READ | BKFILE_WRITE, "hello", "xyllo"},
        {BKFILE_APPEND, "hello", "helloxy"},
        {BKFILE_APPEND, kMissing, "xy"},
        {BKFILE_APPEND | BKFILE_READ, "hello", "helloxy"},
        {BKFILE_WRITE | BKFILE_TEXT, "hello", "xy"},
        {BKFILE_WRITE | BKFILE_KEEP | BKFILE_UNICODE, "hello", "xyllo"},
    };
    for (const auto& c : cases)
    {
        std::string name = "mode.bin";
        fs::remove(name);
        if (c.before)
        {
            ASSERT_TRUE(kavtest::WriteFileBytes(name, c.before));
        }
        BKFile file;
        ASSERT_TRUE(file.Open(name.c_str(), c.flags)) << "flags " << c.flags;
        EXPECT_FALSE(file.HasError());
        EXPECT_EQ(file.Write("xy", 1, 2), 2u) << "flags " << c.flags;
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(kavtest::ReadFileBytes(name), c.after) << "flags " << c.flags;
    }
}

TEST(FileTest, OpenFailures)
{
    ASSERT_TRUE(kavtest::WriteFileBytes("exists.bin", "x"));
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    const struct
    {
        const char16_t* name;
        int flags;
        int code;
        const char* message;
    } cases[] = {
        {u"", BKFILE_READ, 1100, "Empty file name specified"},
        {u"missing.bin", BKFILE_READ, 1104, "Error opening file missing.bin for reading"},
        {u"missing.bin", BKFILE_READ | BKFILE_WRITE, 1104,
         "Error opening file missing.bin for reading and writing"},
        {u"nodir/f.bin", BKFILE_WRITE, 1104, "Error opening file nodir/f.bin for writing"},
        {u"exists.bin", 0, 1104, "Error opening file exists.bin"},
        {u"folder", BKFILE_READ, 1104, "Error opening file folder for reading"},
        {u"folder", BKFILE_WRITE | BKFILE_KEEP, 1104, "Error opening file folder for writing"},
        // Opening a named pipe would wait for a writer.
        {u"pipe", BKFILE_READ, 1104, "Error opening file pipe for reading"},
        {u"pipe", BKFILE_WRITE, 1104, "Error opening file pipe for writing"},
        {u"100%s.bin", BKFILE_READ, 1104, "Error opening file 100%s.bin for reading"},
    };
    for (const auto& c : cases)
    {
        BKFile file(u"stored.bin", BKFILE_WRITE);
        EXPECT_FALSE(file.Open(c.name, c.flags)) << U8(c.name);
        Recorded e = ErrorOf(file);
        EXPECT_EQ(e.code, c.code) << U8(c.name);
        EXPECT_EQ(e.message, c.message) << U8(c.name);
        EXPECT_EQ(e.function, "BKFile::Open");
        EXPECT_EQ(e.file, "BKOFile");
        EXPECT_EQ(file.GetFilePointer(), nullptr);
        // A failed open keeps the stored name and flags.
        EXPECT_EQ(U8(file.GetFileName()), "stored.bin");
        EXPECT_EQ(file.GetFlags(), BKFILE_WRITE);
    }
    EXPECT_FALSE(fs::exists("missing.bin"));

    BKFile unnamed;
    EXPECT_FALSE(unnamed.Open());
    EXPECT_EQ(unnamed.GetErrorCode(), 1100);
}

TEST(FileTest, LifecycleKeepsAndForgetsNameAndFlags)
{
    fs::create_directory("sub");
    BKFile file(u"life.bin", BKFILE_WRITE);
    EXPECT_EQ(file.GetFilePointer(), nullptr);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(U8(file.GetFullPath()), fs::current_path().string() + "/life.bin");
    // A second open closes the first stream and stores the new name and flags.
    ASSERT_TRUE(file.Open(u"./sub/../life2.bin", BKFILE_WRITE | BKFILE_TEXT));
    EXPECT_EQ(U8(file.GetFileName()), "./sub/../life2.bin");
    EXPECT_EQ(file.GetFlags(), BKFILE_WRITE | BKFILE_TEXT);
    EXPECT_EQ(U8(file.GetFullPath()), fs::current_path().string() + "/life2.bin");

    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetFilePointer(), nullptr);
    EXPECT_TRUE(file.GetFullPath().IsEmpty());
    EXPECT_EQ(U8(file.GetFileName()), "./sub/../life2.bin");
    EXPECT_EQ(file.GetFlags(), BKFILE_WRITE | BKFILE_TEXT);
    EXPECT_TRUE(file.SetFlags(BKFILE_READ));
    EXPECT_TRUE(file.Open());
    EXPECT_TRUE(file.Close());

    // Detach hands over the open stream and forgets everything.
    ASSERT_TRUE(file.Open(u"life.bin", BKFILE_WRITE));
    FILE* stream = file.Detach();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(file.GetFilePointer(), nullptr);
    EXPECT_TRUE(file.GetFileName().IsEmpty());
    EXPECT_EQ(file.GetFlags(), 0);
    EXPECT_TRUE(file.GetFullPath().IsEmpty());
    file.Close();
    EXPECT_EQ(fwrite("still open", 1, 10, stream), 10u);
    EXPECT_EQ(fclose(stream), 0);
    EXPECT_EQ(kavtest::ReadFileBytes("life.bin"), "still open");
}

TEST(FileTest, ReadAndWriteWithoutFileRecord1808)
{
    char buffer[8] = {};
    BKFile file;
    EXPECT_EQ(file.Read(buffer, 1, 8), 0u);
    Recorded e = ErrorOf(file);
    EXPECT_EQ(e.code, 1808);
    EXPECT_EQ(e.function, "BKFile::Read()");

    EXPECT_EQ(file.Write(buffer, 1, 8), 0u);
    e = ErrorOf(file);
    EXPECT_EQ(e.code, 1808);
    EXPECT_EQ(e.function, "BKFile::Write()");

    BKBinaryFile binary;
    EXPECT_EQ(binary.Read(buffer, 4, 2), 0u);
    EXPECT_EQ(ErrorOf(binary).function, "BKBinaryFile::Read()");
    EXPECT_EQ(ErrorOf(binary).code, 1808);

    BKASCIIFile text;
    EXPECT_FALSE(text.WriteString(u"x"));
    EXPECT_EQ(ErrorOf(text).code, 1808);
    EXPECT_EQ(ErrorOf(text).function, "BKASCIIFile::WriteString()");
}

TEST(FileTest, ShortReadAtEndIsNoError)
{
    const int32_t values[3] = {7, 8, 9};
    ASSERT_TRUE(kavtest::WriteFileBytes(
        "three.bin", std::string(reinterpret_cast<const char*>(values), sizeof values)));
    BKFile file(u"three.bin", BKFILE_READ);
    ASSERT_TRUE(file.Open());
    int32_t buffer[10] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(int32_t), 10), 3u);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(buffer[2], 9);
    EXPECT_EQ(file.Read(buffer, sizeof(int32_t), 10), 0u);
    EXPECT_FALSE(file.HasError());
    // A partial element is not counted.
    ASSERT_TRUE(BKFileSetPos(file.GetFilePointer(), 2));
    EXPECT_EQ(file.Read(buffer, sizeof(int32_t), 10), 2u);
}

TEST(FileTest, StreamErrorsRecordReadAndWriteFailures)
{
    // Reading a stream opened for writing only fails in the stream.
    BKFile writeOnly(u"wo.bin", BKFILE_WRITE);
    ASSERT_TRUE(writeOnly.Open());
    char buffer[16];
    EXPECT_EQ(writeOnly.Read(buffer, 1, sizeof buffer), 0u);
    Recorded e = ErrorOf(writeOnly);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(e.function, "BKFile::Read()");

    // A full device: a write larger than the stream buffer fails at once, a small one when
    // the file is closed.
    BKFile full(u"/dev/full", BKFILE_WRITE);
    ASSERT_TRUE(full.Open());
    std::vector<char> big(1 << 20, 'x');
    EXPECT_EQ(full.Write(big.data(), 1, big.size()), 0u);
    EXPECT_EQ(ErrorOf(full).code, 1106);
    EXPECT_EQ(ErrorOf(full).function, "BKFile::Write()");
    full.Close();

    ASSERT_TRUE(full.Open());
    EXPECT_EQ(full.Write("abc", 1, 3), 3u);
    EXPECT_FALSE(full.Close());
    EXPECT_EQ(full.GetErrorCode(), 1106);
    EXPECT_EQ(full.GetFilePointer(), nullptr);

    BKASCIIFile text(u"/dev/full", BKFILE_WRITE);
    ASSERT_TRUE(text.Open());
    EXPECT_FALSE(text.WriteString(BKString(std::string(1 << 20, 'x').c_str())));
    EXPECT_EQ(text.GetErrorCode(), 1106);
}

TEST(FileTest, BinaryFileSwapsReadsNotWrites)
{
    const uint16_t shorts[2] = {0x0102, 0x0304};
    const uint32_t ints[2] = {0x01020304u, 7u};
    const uint64_t longs[1] = {0x0102030405060708ull};
    {
        BKBinaryFile out(u"swap.bin", BKFILE_WRITE, true);
        ASSERT_TRUE(out.Open());
        EXPECT_EQ(out.Write(shorts, 2, 2), 2u);
        EXPECT_EQ(out.Write(ints, 4, 2), 2u);
        EXPECT_EQ(out.Write(longs, 8, 1), 1u);
    }
    std::string raw = kavtest::ReadFileBytes("swap.bin");
    ASSERT_EQ(raw.size(), 20u);
    EXPECT_EQ(std::memcmp(raw.data() + 4, ints, 8), 0) << "writes are never swapped";

    BKBinaryFile in(u"swap.bin", BKFILE_READ, true);
    EXPECT_TRUE(in.GetSwapBytes());
    ASSERT_TRUE(in.Open());
    uint16_t s[2];
    uint32_t i[2];
    uint64_t l[2];
    EXPECT_EQ(in.Read(s, 2, 2), 2u);
    EXPECT_EQ(s[0], 0x0201);
    EXPECT_EQ(s[1], 0x0403);
    EXPECT_EQ(in.Read(i, 4, 2), 2u);
    EXPECT_EQ(i[0], 0x04030201u);
    EXPECT_EQ(i[1], 0x07000000u);
    // The short read at the end swaps what it read.
    EXPECT_EQ(in.Read(l, 8, 2), 1u);
    EXPECT_EQ(l[0], 0x0807060504030201ull);
    EXPECT_FALSE(in.HasError());

    BKBinaryFile plain(u"swap.bin", BKFILE_READ);
    EXPECT_FALSE(plain.GetSwapBytes());
    ASSERT_TRUE(plain.Open());
    EXPECT_EQ(plain.Read(s, 2, 2), 2u);
    EXPECT_EQ(s[0], 0x0102);

    in.Reset();
    EXPECT_FALSE(in.GetSwapBytes());
    BKBinaryFile detached(u"swap.bin", BKFILE_READ, true);
    ASSERT_TRUE(detached.Open());
    fclose(detached.Detach());
    EXPECT_FALSE(detached.GetSwapBytes());
}

TEST(FileTest, SwapBytes)
{
    const struct
    {
        size_t elementSize;
        size_t count;
        const char* expected;
    } cases[] = {
        {4, 1, "\x04\x03\x02\x01"}, {2, 2, "\x02\x01\x04\x03"}, {4, 0, "\x01\x02\x03\x04"},
        {1, 4, "\x01\x02\x03\x04"}, {0, 4, "\x01\x02\x03\x04"},
    };
    for (const auto& c : cases)
    {
        char data[4] = {1, 2, 3, 4};
        BKSwapBytes(data, c.elementSize, c.count);
        EXPECT_EQ(std::string(data, 4), c.expected) << c.elementSize << " x " << c.count;
    }

    // 32 bytes is the largest element size that is reversed.
    char wide[66];
    for (int i = 0; i < 66; ++i)
        wide[i] = static_cast<char>(i);
    BKSwapBytes(wide, 33, 2);
    for (int i = 0; i < 66; ++i)
        ASSERT_EQ(wide[i], i);
    BKSwapBytes(wide, 32, 2);
    EXPECT_EQ(wide[0], 31);
    EXPECT_EQ(wide[31], 0);
    EXPECT_EQ(wide[32], 63);
    EXPECT_EQ(wide[64], 64);
    BKSwapBytes(nullptr, 4, 3);
}

TEST(FileTest, BinaryContentTest)
{
    std::string longText(1024, 'a');
    const struct
    {
        std::string content;
        bool binary;
    } cases[] = {
        {"", false},
        {"line\tone\r\nline two\n", false},
        {Bytes({255, 254, 'a', 0}), true},
        {"abc" + Bytes({1}), true},
        {"abc" + Bytes({0}), true},
        {Bytes({11}), true},
        {Bytes({12}), true},
        {Bytes({27}), true},
        {Bytes({31}), true},
        {Bytes({127, 128, 200, 254}), false},
        {std::string(1023, 'a') + Bytes({2}), true},
        // Only the first 1024 bytes count.
        {longText + Bytes({2}), false},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(kavtest::WriteFileBytes("content.bin", c.content));
        BKFile file(u"content.bin", BKFILE_READ);
        ASSERT_TRUE(file.Open());
        FILE* stream = file.GetFilePointer();
        ASSERT_TRUE(BKFileSetPos(stream, c.content.size() / 2));
        EXPECT_EQ(BKFileIsBinary(stream), c.binary) << "row " << row;
        int64_t position = -1;
        EXPECT_TRUE(BKFileGetPos(stream, position));
        EXPECT_EQ(position, 0) << "row " << row;
        EXPECT_EQ(file.CheckBinary(), c.binary) << "row " << row;
        ++row;
    }

    BKFile missing(u"missing.bin", BKFILE_READ);
    EXPECT_FALSE(missing.CheckBinary());
    Recorded e = ErrorOf(missing);
    EXPECT_EQ(e.code, 1105);
    EXPECT_EQ(e.message, "Error reading from file missing.bin");
    EXPECT_EQ(e.function, "BKFile::CheckBinary()");
}

TEST(FileTest, NeedsByteSwap)
{
    const int32_t kMagic = 231272;
    int32_t swapped = kMagic;
    BKSwapBytes(&swapped, 4, 1);
    auto asBytes = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const struct
    {
        std::string content;
        int lo;
        int hi;
        bool expected;
    } cases[] = {
        {asBytes(kMagic) + "rest", kMagic, kMagic, false},
        {asBytes(swapped) + "rest", kMagic, kMagic, true},
        {asBytes(swapped), kMagic - 1, kMagic + 1, true},
        {asBytes(swapped), kMagic + 1, kMagic + 2, false},
        {asBytes(swapped).substr(0, 3), 0, 0x7FFFFFFF, false},
        {"", -0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(kavtest::WriteFileBytes("order.bin", c.content));
        BKFile file(u"order.bin", BKFILE_READ);
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(BKFileNeedsByteSwap(file.GetFilePointer(), c.lo, c.hi), c.expected)
            << "row " << row++;
        int64_t position = -1;
        EXPECT_TRUE(BKFileGetPos(file.GetFilePointer(), position));
        EXPECT_EQ(position, 0);
    }
}

TEST(FileTest, NullStreams)
{
    int64_t position = 5;
    EXPECT_EQ(BKFileGetLength(nullptr), 0);
    EXPECT_FALSE(BKFileGetPos(nullptr, position));
    EXPECT_EQ(position, 5);
    EXPECT_FALSE(BKFileSetPos(nullptr, 0));
    EXPECT_FALSE(BKFileSkip(nullptr, 1));
    EXPECT_FALSE(BKFileSeekEnd(nullptr));
    EXPECT_FALSE(BKFileIsBinary(nullptr));
    EXPECT_FALSE(BKFileNeedsByteSwap(nullptr, 0, 0));

    // A stream without a file descriptor has no length.
    char memory[8] = "abcdefg";
    FILE* stream = fmemopen(memory, sizeof memory, "r");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(BKFileGetLength(stream), 0);
    fclose(stream);
}

TEST(FileTest, PositionsBeyondFourGiB)
{
    const int64_t kGiB = int64_t(1) << 30;
    BKFile file(u"big.bin", BKFILE_READ | BKFILE_WRITE | BKFILE_CREATE);
    ASSERT_TRUE(file.Open());
    FILE* stream = file.GetFilePointer();
    if (ftruncate(fileno(stream), 5 * kGiB) != 0)
        GTEST_SKIP() << "the file system refuses a sparse 5 GiB file";

    EXPECT_EQ(BKFileGetLength(stream), 5 * kGiB);
    EXPECT_EQ(BKGetFileLength(u"big.bin"), 5 * kGiB);
    ASSERT_TRUE(BKFileSetPos(stream, 4 * kGiB + 10));
    EXPECT_EQ(file.Write("mark", 1, 4), 4u);
    int64_t position = 0;
    ASSERT_TRUE(BKFileGetPos(stream, position));
    EXPECT_EQ(position, 4 * kGiB + 14);

    ASSERT_TRUE(BKFileSetPos(stream, 0));
    ASSERT_TRUE(BKFileSkip(stream, uint64_t(4) * kGiB));
    ASSERT_TRUE(BKFileSkip(stream, 10));
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 1, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "mark");

    EXPECT_TRUE(BKFileSeekEnd(stream));
    ASSERT_TRUE(BKFileGetPos(stream, position));
    EXPECT_EQ(position, 5 * kGiB);
    EXPECT_FALSE(BKFileSkip(stream, UINT64_MAX));
    EXPECT_FALSE(BKFileSetPos(stream, -1));
    ASSERT_TRUE(BKFileGetPos(stream, position));
    EXPECT_EQ(position, 5 * kGiB);

    // Appending grows the file past its old end.
    EXPECT_EQ(file.Write("end", 1, 3), 3u);
    EXPECT_EQ(BKFileGetLength(stream), 5 * kGiB + 3);
    file.Close();
    fs::remove("big.bin");
}

TEST(FileTest, WriteStringEncodings)
{
    const struct
    {
        int flags;
        std::optional<std::string> before;
        std::vector<BKString> texts;
        std::string after;
    } cases[] = {
        {BKFILE_WRITE,
         std::nullopt,
         {u"Gr\u00FC\u00DFe\n", u"\u20AC"},
         "Gr\xC3\xBC\xC3\x9F"
         "e\n\xE2\x82\xAC"},
        {BKFILE_WRITE, std::nullopt, {u"100%s %d\n"}, "100%s %d\n"},
        // A lone surrogate cannot be written as UTF-8.
        {BKFILE_WRITE,
         std::nullopt,
         {BKString(u"a\xD800"
                   "b")},
         "a\xEF\xBF\xBD"
         "b"},
        {BKFILE_WRITE, std::nullopt, {u"", BKString()}, ""},
        {BKFILE_WRITE | BKFILE_UNICODE,
         std::nullopt,
         {u"A\u00E9\n", u"B"},
         Bytes({0xFF, 0xFE, 'A', 0, 0xE9, 0, '\n', 0, 'B', 0})},
        {BKFILE_WRITE | BKFILE_UNICODE, std::nullopt, {u"\u20AC"}, Bytes({0xFF, 0xFE, 0xAC, 0x20})},
        {BKFILE_APPEND | BKFILE_UNICODE,
         Bytes({0xFF, 0xFE, 'A', 0}),
         {u"B"},
         Bytes({0xFF, 0xFE, 'A', 0, 'B', 0})},
        {BKFILE_APPEND | BKFILE_UNICODE, std::nullopt, {u"B"}, Bytes({0xFF, 0xFE, 'B', 0})},
        {BKFILE_APPEND, "old\n", {u"new\n"}, "old\nnew\n"},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        fs::remove("text.txt");
        if (c.before)
        {
            ASSERT_TRUE(kavtest::WriteFileBytes("text.txt", *c.before));
        }
        BKASCIIFile file(u"text.txt", c.flags);
        EXPECT_EQ(file.GetFlags(), c.flags | BKFILE_TEXT);
        ASSERT_TRUE(file.Open()) << "row " << row;
        for (const BKString& text : c.texts)
            EXPECT_TRUE(file.WriteString(text)) << "row " << row;
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(kavtest::ReadFileBytes("text.txt"), c.after) << "row " << row;
        ++row;
    }
}

TEST(FileTest, SeekEndBeforeAppending)
{
    ASSERT_TRUE(kavtest::WriteFileBytes("log.txt", "first\n"));
    BKASCIIFile file(u"log.txt", BKFILE_READ | BKFILE_WRITE | BKFILE_CREATE | BKFILE_KEEP);
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(file.SeekEnd());
    EXPECT_TRUE(file.WriteString(u"second\n"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(kavtest::ReadFileBytes("log.txt"), "first\nsecond\n");
    EXPECT_FALSE(file.SeekEnd());
}

TEST(FileTest, AccessAndLengthByName)
{
    ASSERT_TRUE(kavtest::WriteFileBytes("five.bin", "12345"));
    fs::create_directory("folder");
    const struct
    {
        const char16_t* path;
        int mode;
        bool expected;
    } cases[] = {
        {u"five.bin", 0, true},
        {u"five.bin", 1, true},
        {u"five.bin", 2, true},
        {u"five.bin", 3, true},
        {u"five.bin", 4, false},
        {u"five.bin", -1, false},
        {u"missing.bin", 0, false},
        {u"missing.bin", 1, false},
        {u"missing.bin", 2, false},
        {u"missing.bin", 3, false},
        {u"", 3, false},
        {u"folder", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BKFileAccess(c.path, c.mode), c.expected) << U8(c.path) << " mode " << c.mode;

    EXPECT_EQ(BKGetFileLength(u"five.bin"), 5);
    EXPECT_EQ(BKGetFileLength(u"missing.bin"), 0);
    EXPECT_EQ(BKGetFileLength(u"folder"), 0);
    EXPECT_EQ(BKGetFileLength(u""), 0);

    // Taking the length leaves a read stream where it was.
    BKFile reader(u"five.bin", BKFILE_READ);
    ASSERT_TRUE(reader.Open());
    char two[2];
    EXPECT_EQ(reader.Read(two, 1, 2), 2u);
    EXPECT_EQ(BKFileGetLength(reader.GetFilePointer()), 5);
    EXPECT_EQ(reader.Read(two, 1, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "34");

    // Buffered writes count in the length of an open stream.
    BKFile file(u"grow.bin", BKFILE_WRITE);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Write("abc", 1, 3), 3u);
    EXPECT_EQ(BKFileGetLength(file.GetFilePointer()), 3);
}

TEST(FileTest, OpenFileSetsCloseOnExec)
{
    FILE* stream = BKString(u"cloexec.bin").OpenFile(BKFILE_WRITE);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(fcntl(fileno(stream), F_GETFD) & FD_CLOEXEC);
    fclose(stream);
    stream = BKString(u"created.bin").OpenFile(BKFILE_WRITE | BKFILE_KEEP);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(fcntl(fileno(stream), F_GETFD) & FD_CLOEXEC);
    fclose(stream);
    EXPECT_EQ(BKString(u"x.bin").OpenFile(0), nullptr);
    EXPECT_EQ(BKString(u"").OpenFile(BKFILE_WRITE), nullptr);
}
// The target holds its earlier content or the whole new one; a failure removes the new file
// and names the cause.
TEST(FileTest, WriteFileReplacingLeavesTheWholeOldOrNewContent)
{
    const std::string dir = kavtest::SandboxDir() + "/replacing";
    fs::create_directory(dir);
    const std::string existing = dir + "/existing.jpg";
    ASSERT_TRUE(kavtest::WriteFileBytes(existing, "old content"));
    const std::string folder = dir + "/folder.jpg";
    fs::create_directory(folder);
    // 255 bytes, the longest name a folder entry may have, and one more.
    const std::string longest = std::string(251, 'n') + ".jpg";
    const std::string tooLong = "n" + longest;
    struct Case
    {
        const char* name;
        std::string path;
        bool written;
        // The system's text, in the locale's language.
        std::string cause;
        std::string content; // what the path holds afterwards
    };
    const Case cases[] = {
        {"new file", dir + "/new.jpg", true, "", "new content"},
        {"existing file", existing, true, "", "new content"},
        {"missing folder", dir + "/missing/x.jpg", false, std::strerror(ENOENT), ""},
        {"a folder in the way", folder, false, std::strerror(EISDIR), ""},
        // The temporary name beside it stays within the limit too.
        {"the longest name", dir + "/" + longest, true, "", "new content"},
        {"a name past the limit", dir + "/" + tooLong, false, std::strerror(ENAMETOOLONG), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKString cause;
        EXPECT_EQ(BKWriteFileReplacing(BKString(c.path.c_str()), "new content", 11, &cause),
                  c.written);
        EXPECT_EQ(U8(cause), c.cause);
        EXPECT_EQ(kavtest::ReadFileBytes(c.path), c.content);
    }
    EXPECT_TRUE(fs::is_directory(folder));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"existing.jpg", "folder.jpg", "new.jpg", longest}));
}
} // namespace
