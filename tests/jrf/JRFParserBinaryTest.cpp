// Binary value reads in both byte orders, from the file and from loaded data sections, and
// the stored forms of data sections (raw, size word -1, bzip2) around the 4096-byte limit.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;
using kavtest::JRFSection;

namespace
{
std::string OptionsName(const JRFFileOptions& o)
{
    return std::string(o.bigEndian ? "big-endian" : "little-endian") +
           (o.compressed ? ", compressed" : "");
}

const JRFFileOptions kAllForms[] = {
    {}, {.bigEndian = true}, {.compressed = true}, {.bigEndian = true, .compressed = true}};

// One legacy block (kept as an unknown block with the file's ID) around the given fields.
JRFBlock* ParseOne(JRFParser& parser, const JRFFixtureBuilder& file, const char* name)
{
    parser.Reset();
    parser.SetFileName(BKString(file.Save(name).c_str()));
    if (!parser.ParseFile(nullptr))
        return nullptr;
    return parser.GetBlock(JRF_UNKNOWN, 0);
}

// Values of every kind, written through the byte-level builder.
JRFBytes ValueRun(const JRFFixtureBuilder& file)
{
    return file.NewBytes()
        .Int(-5)
        .Int(2000000000)
        .Float(2.5f)
        .Float(-1.0e-3f)
        .Vec(1.0f, -2.0f, 3.5f)
        .C80("name")
        .C80(std::string(80, 'a'))
        .Raw("\x01\x02\x03\x04");
}

void ExpectValueRun(JRFParser& parser, const std::string& where)
{
    parser.SetReadCount(0);
    EXPECT_EQ(parser.ReadOneInt(), -5) << where;
    EXPECT_EQ(parser.ReadOneInt(), 2000000000) << where;
    EXPECT_EQ(parser.ReadOneFloat(), 2.5f) << where;
    EXPECT_EQ(parser.ReadOneFloat(), -1.0e-3f) << where;
    BKVector v;
    ASSERT_TRUE(parser.ReadOneVector(v)) << where;
    EXPECT_EQ(v.x, 1.0f) << where;
    EXPECT_EQ(v.y, -2.0f) << where;
    EXPECT_EQ(v.z, 3.5f) << where;
    EXPECT_EQ(kavtest::U8(parser.ReadC80AsString()), "name") << where;
    char field[80];
    ASSERT_TRUE(parser.ReadC80(field)) << where;
    EXPECT_EQ(std::string(field, 80), std::string(80, 'a')) << where;
    // Raw bytes are never swapped.
    unsigned char raw[4];
    ASSERT_TRUE(parser.ReadBytes(raw, 4)) << where;
    EXPECT_EQ(raw[0], 1) << where;
    EXPECT_EQ(raw[3], 4) << where;
    EXPECT_EQ(parser.GetReadCount(), 4 * 4 + 12 + 160 + 4) << where;
    EXPECT_FALSE(parser.HasError()) << where;
}
} // namespace

TEST(JRFParserValues, ReadFromFileAndSectionInBothByteOrders)
{
    for (const JRFFileOptions& options : kAllForms)
    {
        JRFFixtureBuilder file(options);
        const JRFBytes values = ValueRun(file);
        // The same run as header fields (read from the file) and as the data section.
        file.Block(JRF_PARTATTRIBUTES, 1, values, values);
        JRFParser parser;
        JRFBlock* block = ParseOne(parser, file, "values.jrf");
        ASSERT_NE(block, nullptr) << OptionsName(options);
        ASSERT_TRUE(block->SeekToData());
        const int headerSize = parser.ReadOneInt();
        const int dataSize = parser.ReadOneInt();
        EXPECT_EQ(headerSize, 8 + static_cast<int>(values.Size()));
        ExpectValueRun(parser, OptionsName(options) + " file");
        int length = -1;
        ASSERT_TRUE(parser.StartReadDataBlock(dataSize, &length)) << OptionsName(options);
        EXPECT_TRUE(parser.IsInMemory());
        EXPECT_EQ(length, static_cast<int>(values.Size()));
        ExpectValueRun(parser, OptionsName(options) + " section");
        EXPECT_EQ(parser.GetAvailableBytes(), 0);
        parser.FinishReadDataBlock();
        EXPECT_FALSE(parser.IsInMemory());
        // The end marker follows the section.
        EXPECT_EQ(parser.ReadOneInt(), -999) << OptionsName(options);
    }
}

TEST(JRFParserValues, PositionTextsOfBinaryFilesBeyondTwoGigabytes)
{
    JRFFixtureBuilder file(JRFFileOptions{});
    file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes().Int(1), file.NewBytes().Int(2));
    JRFParser parser;
    ASSERT_NE(ParseOne(parser, file, "position.jrf"), nullptr);
    for (const JRFFilePosition at :
         {JRFFilePosition(12), JRFFilePosition(3000000000LL), JRFFilePosition(9000000000LL)})
    {
        ASSERT_TRUE(parser.SetFilePosition(at));
        EXPECT_EQ(kavtest::U8(parser.GetPositionText()), "Filepos: " + std::to_string(at));
    }
}

// Arrays of tens of megabytes, read on several threads: from the file and from a stored
// section in either byte order, and short of the end of the file still failing.
TEST(JRFParserValues, BigArraysFromTheFileAndFromASection)
{
    constexpr int kCount = 9 << 20;
    auto value = [](int i) { return i * 7 - 3; };
    for (const JRFFileOptions& options : {JRFFileOptions{}, JRFFileOptions{.bigEndian = true}})
    {
        SCOPED_TRACE(OptionsName(options));
        JRFFixtureBuilder file(options);
        JRFBytes values = file.NewBytes();
        for (int i = 0; i < kCount; ++i)
            values.Int(value(i));
        file.Block(JRF_PARTATTRIBUTES, 1, values, values);
        JRFParser parser;
        JRFBlock* block = ParseOne(parser, file, "big.jrf");
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->SeekToData());
        parser.ReadOneInt();
        const int dataSize = parser.ReadOneInt();
        std::vector<int> read(kCount, 0);
        ASSERT_TRUE(parser.ReadInts(read.data(), kCount));
        int wrong = 0;
        for (int i = 0; i < kCount; ++i)
            wrong += read[static_cast<size_t>(i)] != value(i);
        EXPECT_EQ(wrong, 0) << "from the file";
        ASSERT_TRUE(parser.StartReadDataBlock(dataSize));
        std::fill(read.begin(), read.end(), 0);
        ASSERT_TRUE(parser.ReadInts(read.data(), kCount));
        for (int i = 0; i < kCount; ++i)
            wrong += read[static_cast<size_t>(i)] != value(i);
        EXPECT_EQ(wrong, 0) << "from the section";
        parser.FinishReadDataBlock();
        EXPECT_EQ(parser.ReadOneInt(), -999);

        ASSERT_TRUE(parser.SetFilePosition(parser.GetFileLength() - 1000));
        EXPECT_FALSE(parser.ReadInts(read.data(), kCount));
        EXPECT_EQ(parser.GetErrorCode(true), 1105);
    }
}

TEST(JRFParserValues, EndOfFileAndEndOfSection)
{
    JRFFixtureBuilder file({.bigEndian = true});
    file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), file.NewBytes().Ints({10, 20}));
    JRFParser parser;
    JRFBlock* block = ParseOne(parser, file, "end.jrf");
    ASSERT_NE(block, nullptr);

    ASSERT_TRUE(parser.SetFilePosition(parser.GetFileLength()));
    bool eof = false;
    EXPECT_EQ(parser.ReadOneInt(&eof), 0);
    EXPECT_TRUE(eof);
    EXPECT_TRUE(parser.ReadC80AsString(&eof).IsEmpty());
    EXPECT_TRUE(eof);
    EXPECT_EQ(parser.ReadOneFloat(&eof), 0.0f);
    EXPECT_TRUE(eof);
    EXPECT_FALSE(parser.HasError());
    EXPECT_FALSE(parser.SkipBytes(1));
    EXPECT_TRUE(parser.SkipBytes(0));
    EXPECT_TRUE(parser.SkipBytes(-3));
    EXPECT_EQ(parser.ReadOneInt(), 0);
    EXPECT_EQ(parser.GetErrorCode(true), 1105);

    // Two ints in the section: the third read fails instead of reading past the buffer.
    ASSERT_TRUE(block->SeekToData());
    parser.ReadOneInt();
    const int dataSize = parser.ReadOneInt();
    ASSERT_TRUE(parser.StartReadDataBlock(dataSize));
    EXPECT_EQ(parser.GetAvailableBytes(), 8);
    EXPECT_FALSE(parser.SkipBytes(9));
    EXPECT_EQ(parser.ReadOneInt(), 10);
    EXPECT_EQ(parser.ReadOneInt(), 20);
    EXPECT_EQ(parser.ReadOneInt(&eof), 0);
    EXPECT_FALSE(eof);
    EXPECT_EQ(parser.GetErrorCode(true), 1105);
    int ints[2];
    EXPECT_FALSE(parser.ReadInts(ints, 2));
    EXPECT_EQ(parser.GetErrorCode(true), 1105);
    parser.FinishReadDataBlock();
    EXPECT_EQ(parser.ReadOneInt(), -999);
}

TEST(JRFParserSections, FinishingOrLeavingAPartlyReadSection)
{
    for (const JRFFileOptions& options : kAllForms)
    {
        JRFFixtureBuilder file(options);
        file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), file.NewBytes().Ints({7, 8, 9}));
        JRFParser parser;
        JRFBlock* block = ParseOne(parser, file, "partly.jrf");
        ASSERT_NE(block, nullptr) << OptionsName(options);
        ASSERT_TRUE(block->SeekToData());
        ASSERT_TRUE(block->SkipHeader());
        ASSERT_TRUE(parser.StartReadDataBlock(block->GetDataSize()));
        EXPECT_EQ(parser.ReadOneInt(), 7) << OptionsName(options);
        EXPECT_EQ(parser.GetAvailableBytes(), 8) << OptionsName(options);
        parser.FinishReadDataBlock();
        // What was left of the section is passed over.
        EXPECT_EQ(parser.ReadOneInt(), -999) << OptionsName(options);

        // Moving the file elsewhere leaves the section: reads follow the file again.
        ASSERT_TRUE(block->SeekToData());
        ASSERT_TRUE(block->SkipHeader());
        ASSERT_TRUE(parser.StartReadDataBlock(block->GetDataSize()));
        ASSERT_TRUE(parser.SetFilePosition(parser.GetFileLength() - 4));
        EXPECT_EQ(parser.ReadOneInt(), -999) << OptionsName(options);
        parser.FinishReadDataBlock();
        EXPECT_FALSE(parser.HasError()) << OptionsName(options);
    }
}

TEST(JRFParserSections, StoredFormsAroundTheRawLimit)
{
    struct Case
    {
        const char* name;
        bool compressed;
        size_t payload;
        JRFSection section;
        bool expectSizeWordMinus1;
    } cases[] = {
        {"uncompressed file", false, 5000, JRFSection::Auto, false},
        {"4096 bytes stay raw", true, 4096, JRFSection::Auto, true},
        {"4097 bytes compress", true, 4097, JRFSection::Auto, false},
        {"5000 bytes compress", true, 5000, JRFSection::Auto, false},
        {"large raw section", true, 20000, JRFSection::Raw, true},
        {"small compressed section", true, 10, JRFSection::Compressed, false},
        {"one byte", true, 1, JRFSection::Auto, true},
    };
    for (const Case& c : cases)
    {
        for (bool bigEndian : {false, true})
        {
            JRFFixtureBuilder file({.bigEndian = bigEndian, .compressed = c.compressed});
            std::string payload(c.payload, '\0');
            for (size_t i = 0; i < payload.size(); ++i)
                payload[i] = static_cast<char>((i * 7) % 13);
            JRFBlockFrame frame;
            frame.section = c.section;
            file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), file.NewBytes().Raw(payload), frame);
            const std::string stored = file.Section(payload, c.section);
            JRFParser parser;
            JRFBlock* block = ParseOne(parser, file, "section.jrf");
            ASSERT_NE(block, nullptr) << c.name;
            EXPECT_EQ(block->GetDataSize(), static_cast<int>(stored.size())) << c.name;
            if (c.expectSizeWordMinus1)
            {
                EXPECT_EQ(block->GetDataSize(), static_cast<int>(c.payload + 4)) << c.name;
            }
            ASSERT_TRUE(block->SeekToData());
            ASSERT_TRUE(block->SkipHeader());
            int length = 0;
            ASSERT_TRUE(parser.StartReadDataBlock(block->GetDataSize(), &length)) << c.name;
            ASSERT_EQ(length, static_cast<int>(c.payload)) << c.name;
            std::string back(c.payload, '\0');
            ASSERT_TRUE(parser.ReadBytes(back.data(), static_cast<int64_t>(back.size())));
            EXPECT_EQ(back, payload) << c.name;
            parser.FinishReadDataBlock();
            EXPECT_EQ(parser.ReadOneInt(), -999) << c.name;
        }
    }
}

TEST(JRFParserSections, DamagedSectionsFailWithReadError)
{
    const std::string payload(6000, 'q');
    struct Case
    {
        const char* name;
        JRFBlockFrame frame;
    };
    auto frame = [](int64_t sizeWord, size_t cut, JRFSection section)
    {
        JRFBlockFrame f;
        f.sizeWord = sizeWord;
        f.cutSection = cut;
        f.section = section;
        return f;
    };
    const Case cases[] = {
        {"stream cut short", frame(JRFBlockFrame::kAuto, 40, JRFSection::Compressed)},
        {"size word above the stream's length", frame(6001, 0, JRFSection::Compressed)},
        {"size word below the stream's length", frame(5999, 0, JRFSection::Compressed)},
        {"huge size word", frame(2000000000, 0, JRFSection::Compressed)},
        {"raw bytes announced as a stream", frame(6000, 0, JRFSection::Raw)},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file({.compressed = true});
        file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), file.NewBytes().Raw(payload), c.frame);
        JRFParser parser;
        JRFBlock* block = ParseOne(parser, file, "damaged.jrf");
        ASSERT_NE(block, nullptr) << c.name;
        ASSERT_TRUE(block->SeekToData());
        ASSERT_TRUE(block->SkipHeader());
        EXPECT_FALSE(parser.StartReadDataBlock(block->GetDataSize())) << c.name;
        EXPECT_EQ(parser.GetErrorCode(), 1105) << c.name;
        BKError record;
        parser.GetError(record, true);
        EXPECT_EQ(kavtest::U8(record.GetMessage()),
                  "Error reading data section of a block into memory")
            << c.name;
        EXPECT_FALSE(parser.IsInMemory()) << c.name;
    }
}

TEST(JRFParserSections, SizesCheckedAgainstTheFile)
{
    for (bool compressed : {false, true})
    {
        JRFFixtureBuilder file({.compressed = compressed});
        file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), file.NewBytes().Ints({1, 2}));
        JRFParser parser;
        JRFBlock* block = ParseOne(parser, file, "sizes.jrf");
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->SeekToData());
        ASSERT_TRUE(block->SkipHeader());
        EXPECT_TRUE(parser.StartReadDataBlock(0));
        EXPECT_FALSE(parser.IsInMemory());
        EXPECT_TRUE(parser.StartReadDataBlock(-5));
        EXPECT_FALSE(parser.IsInMemory());
        EXPECT_FALSE(parser.StartReadDataBlock(2000000000));
        EXPECT_EQ(parser.GetErrorCode(true), 1105);
        // A negative size word other than -1 reads like -1 (compressed files).
        if (compressed)
        {
            JRFFixtureBuilder odd({.compressed = true});
            JRFBlockFrame f;
            f.sizeWord = -7;
            f.section = JRFSection::Raw;
            odd.Block(JRF_PARTATTRIBUTES, 1, odd.NewBytes(), odd.NewBytes().Ints({5, 6}), f);
            JRFBlock* b = ParseOne(parser, odd, "odd.jrf");
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->SeekToData());
            ASSERT_TRUE(b->SkipHeader());
            int length = 0;
            ASSERT_TRUE(parser.StartReadDataBlock(b->GetDataSize(), &length));
            EXPECT_EQ(length, 8);
            EXPECT_EQ(parser.ReadOneInt(), 5);
            parser.FinishReadDataBlock();
        }
    }
}

TEST(JRFParserSections, TextFilesIgnoreSectionCalls)
{
    const std::string path = kavtest::SandboxDir() + "/text.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n*PARTATTRIBUTES 1\n1 2 3\n"));
    JRFParser parser;
    parser.SetFileName(BKString(path.c_str()));
    ASSERT_TRUE(parser.ParseFile(nullptr));
    JRFBlock* block = parser.GetBlock(JRF_UNKNOWN, 0);
    ASSERT_TRUE(block->SeekToData());
    ASSERT_TRUE(block->SkipHeader());
    EXPECT_TRUE(parser.StartReadDataBlock(100));
    EXPECT_FALSE(parser.IsInMemory());
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "1 2 3\n");
    parser.FinishReadDataBlock();
    EXPECT_TRUE(parser.StartWriteDataBlock(12));
    int size = -1;
    EXPECT_TRUE(parser.FinishWriteDataBlock(size));
    EXPECT_TRUE(parser.WriteDataBlock());
    EXPECT_FALSE(parser.HasError());
}

TEST(JRFParserSections, BzipCalls)
{
    std::string input(20000, 'z');
    for (size_t i = 0; i < input.size(); i += 97)
        input[i] = static_cast<char>(i % 251);
    std::string packed(30000, '\0');
    unsigned int packedLength = static_cast<unsigned int>(packed.size());
    bool full = true;
    ASSERT_TRUE(JRFCompressBuffer(packed.data(), &packedLength, input.data(),
                                  static_cast<unsigned int>(input.size()), &full));
    EXPECT_FALSE(full);
    EXPECT_EQ(std::string(packed.data(), packedLength), kavtest::JRFBzip2(input));

    std::string back(input.size(), '\0');
    unsigned int backLength = static_cast<unsigned int>(back.size());
    // Trailing bytes after the end of the stream are ignored.
    ASSERT_TRUE(JRFDecompressBuffer(back.data(), &backLength, packed.data(), packedLength + 10));
    EXPECT_EQ(backLength, input.size());
    EXPECT_EQ(back, input);

    char tiny[8];
    unsigned int tinyLength = sizeof(tiny);
    EXPECT_FALSE(JRFCompressBuffer(tiny, &tinyLength, input.data(),
                                   static_cast<unsigned int>(input.size()), &full));
    EXPECT_TRUE(full);
    backLength = 100;
    EXPECT_FALSE(JRFDecompressBuffer(back.data(), &backLength, packed.data(), packedLength));
}
