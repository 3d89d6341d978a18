// The JRF writer: file headers, block framing and data sections compared byte for byte with
// the independent fixture builder, text golden output, appending, and round trips through
// the parser.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;

namespace
{
std::string PathOf(const std::string& name)
{
    return kavtest::SandboxDir() + "/" + name;
}

// A legacy-type block (read back as an unknown block) that writes one header field and a
// payload, or text lines; announced is the section length it announces.
class PayloadBlock : public JRFBlock
{
public:
    PayloadBlock(JRFParser* parser, int id, std::string payload, int announced = -1)
        : JRFBlock(parser, id), m_payload(std::move(payload)),
          m_announced(announced < 0 ? static_cast<int>(m_payload.size()) : announced)
    {
        m_iBlockType = JRF_PARTATTRIBUTES;
    }
    std::vector<std::string> lines;

    bool ParseBlock() override { return false; }
    bool ReadBlock() override { return false; }
    int GetNumEntries() override { return 0; }
    bool FreeBlock() override { return true; }
    bool WriteBlock() override
    {
        if (!WriteBlockHeader())
            return false;
        if (m_pParser->IsBinary())
        {
            JRFHeaderRecord12 header;
            header.iValue1 = 77;
            if (!m_pParser->StartWriteDataBlock(m_announced))
                return false;
            m_pParser->Write(m_payload.data(), static_cast<int64_t>(m_payload.size()));
            if (!m_pParser->FinishWriteDataBlock(header.iDataSize))
                return false;
            m_pParser->Write(&header, static_cast<int64_t>(sizeof(header)));
            if (!m_pParser->WriteDataBlock())
                return false;
        }
        else
        {
            for (const std::string& line : lines)
                m_pParser->WriteLine(BKString(line.c_str()));
        }
        return WriteBlockEnd();
    }

private:
    std::string m_payload;
    int m_announced;
};

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + i / 7) % 251);
    return s;
}

bool Create(JRFParser& writer, const std::string& path, bool binary, bool compressed)
{
    writer.SetOutputFileName(BKString(path.c_str()));
    return writer.CreateOutputFile(binary, compressed);
}
} // namespace

TEST(JRFWriter, FileHeaders)
{
    struct Case
    {
        bool binary;
        bool compressed;
        std::string expected;
    } cases[] = {
        {false, false, "*JRF-1.00\n\n"},
        {false, true, "*JRF-1.00\n\n"},
        {true, false, JRFFixtureBuilder().Bytes()},
        {true, true, JRFFixtureBuilder({.compressed = true}).Bytes()},
    };
    for (const Case& c : cases)
    {
        JRFParser writer;
        const std::string path = PathOf("header.jrf");
        ASSERT_TRUE(Create(writer, path, c.binary, c.compressed));
        EXPECT_EQ(writer.IsCompressed(), c.binary && c.compressed);
        ASSERT_TRUE(writer.CloseOutputFile());
        EXPECT_EQ(kavtest::ReadFileBytes(path), c.expected);
    }
    EXPECT_EQ(JRFFixtureBuilder({.compressed = true}).Bytes().size(), 24u);
}

TEST(JRFWriter, FailuresWithoutAFile)
{
    JRFParser writer;
    EXPECT_FALSE(writer.CreateOutputFile(true, false));
    EXPECT_EQ(writer.GetErrorCode(true), 1103);
    writer.SetOutputFileName(BKString("/nonexistent/dir/out.jrf"));
    EXPECT_FALSE(writer.CreateOutputFile(true, false));
    BKError record;
    writer.GetError(record, true);
    EXPECT_EQ(record.GetCode(), 1102);
    EXPECT_EQ(kavtest::U8(record.GetMessage()),
              "Error creating JRF file: /nonexistent/dir/out.jrf (mode: wb)");
    EXPECT_FALSE(writer.CloseOutputFile());
    // Text writes do nothing, binary ones fail.
    writer.WriteLine(BKString("x"));
    writer.WriteText(u"%d", 5);
    EXPECT_FALSE(writer.HasError());
    EXPECT_FALSE(writer.Write(5));
    EXPECT_EQ(writer.GetErrorCode(true), 1106);
    EXPECT_FALSE(writer.WriteC80(BKString("name")));
    EXPECT_EQ(writer.GetErrorCode(true), 1106);
    EXPECT_FALSE(writer.AppendFile(BKString()));
    EXPECT_EQ(writer.GetErrorCode(true), 1101);
    EXPECT_FALSE(writer.AppendFile(BKString("/nonexistent/in.jrf")));
    writer.GetError(record, true);
    EXPECT_EQ(record.GetCode(), 1104);
    EXPECT_EQ(kavtest::U8(record.GetMessage()), "Append: File not found: /nonexistent/in.jrf");
}

TEST(JRFWriter, TextFieldsOf80Bytes)
{
    struct Case
    {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string(100, 'n'), std::string(80, 'n')},
        {"", std::string(80, '\0')},
        {"Part 1", "Part 1" + std::string(74, '\0')},
        // A character that does not fit whole is left out.
        {std::string(79, 'a') + "\xC3\xA9", std::string(79, 'a') + '\0'},
    };
    for (const Case& c : cases)
    {
        JRFParser writer;
        const std::string path = PathOf("c80.bin");
        writer.SetOutputFileName(BKString(path.c_str()));
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        ASSERT_TRUE(writer.WriteC80(BKString(c.text.c_str())));
        ASSERT_TRUE(writer.CloseOutputFile());
        EXPECT_EQ(kavtest::ReadFileBytes(path).substr(16), c.expected);
    }
}

TEST(JRFWriter, BinaryBlocksMatchTheFixtureBuilder)
{
    const size_t sizes[] = {0, 12, 4096, 4097, 5000, 70000};
    for (bool compressed : {false, true})
    {
        JRFFixtureBuilder expected({.compressed = compressed});
        JRFParser writer;
        const std::string path = PathOf("blocks.jrf");
        ASSERT_TRUE(Create(writer, path, true, compressed));
        int id = 1;
        for (size_t size : sizes)
        {
            const std::string payload = Pattern(size);
            PayloadBlock block(&writer, id, payload);
            ASSERT_TRUE(block.WriteBlock()) << size;
            expected.Block(JRF_PARTATTRIBUTES, id, expected.NewBytes().Int(77),
                           expected.NewBytes().Raw(payload));
            ++id;
        }
        ASSERT_TRUE(writer.CloseOutputFile());
        EXPECT_EQ(kavtest::ReadFileBytes(path), expected.Bytes()) << compressed;

        // Read back: every section gives its payload again.
        JRFParser reader;
        reader.SetFileName(BKString(path.c_str()));
        ASSERT_TRUE(reader.ParseFile(nullptr));
        ASSERT_EQ(reader.GetNumBlocks(JRF_UNKNOWN), 6);
        for (int i = 0; i < 6; ++i)
        {
            JRFBlock* block = reader.GetBlock(JRF_UNKNOWN, i);
            ASSERT_TRUE(block->SeekToData());
            ASSERT_TRUE(block->SkipHeader());
            int length = -1;
            ASSERT_TRUE(reader.StartReadDataBlock(block->GetDataSize(), &length));
            ASSERT_EQ(length, static_cast<int>(sizes[i]));
            std::string back(sizes[i], '\0');
            ASSERT_TRUE(reader.ReadBytes(back.data(), static_cast<int64_t>(back.size())));
            EXPECT_EQ(back, Pattern(sizes[i]));
            reader.FinishReadDataBlock();
        }
    }
}

TEST(JRFWriter, SectionLongerOrShorterThanAnnounced)
{
    struct Case
    {
        int announced;
        std::string payload;
        std::string stored;
    } cases[] = {
        {4, "abcdefghijkl", "abcdefghijkl"},
        {8, "abcd", std::string("abcd") + std::string(4, '\0')},
        {0, "xyz", "xyz"},
    };
    for (const Case& c : cases)
    {
        JRFParser writer;
        const std::string path = PathOf("announced.jrf");
        ASSERT_TRUE(Create(writer, path, true, false));
        PayloadBlock block(&writer, 3, c.payload, c.announced);
        ASSERT_TRUE(block.WriteBlock());
        ASSERT_TRUE(writer.CloseOutputFile());
        JRFFixtureBuilder expected;
        expected.Block(JRF_PARTATTRIBUTES, 3, expected.NewBytes().Int(77),
                       expected.NewBytes().Raw(c.stored));
        EXPECT_EQ(kavtest::ReadFileBytes(path), expected.Bytes()) << c.announced;
    }
}

TEST(JRFWriter, TextBlocksGoldenAndFormats)
{
    JRFParser writer;
    const std::string path = PathOf("text.jrf");
    ASSERT_TRUE(Create(writer, path, false, false));
    PayloadBlock block(&writer, 12, "");
    block.lines = {"%WITH_ID", "1 2.5 -3", "Gr\xC3\xBC\xC3\x9F"};
    ASSERT_TRUE(block.WriteBlock());
    // Format forms: directive texts go in as arguments.
    writer.WriteLine(u"%s #%d", u"%STEP", 4);
    writer.WriteText(u"%g", 0.5);
    writer.WriteText(BKString(u"%DIMENSION"));
    writer.WriteLine(BKString());
    ASSERT_TRUE(writer.CloseOutputFile());
    EXPECT_EQ(kavtest::ReadFileBytes(path),
              "*JRF-1.00\n\n"
              "*PARTATTRIBUTES 12\n%WITH_ID\n1 2.5 -3\nGr\xC3\xBC\xC3\x9F\n\n"
              "%STEP #4\n0.5%DIMENSION\n");
}

TEST(JRFWriter, AppendKeepsTheFileForm)
{
    struct Case
    {
        const char* name;
        bool binary;
        bool compressed;
        std::string start; // empty: written by the writer
    } cases[] = {
        {"text", false, false, ""},
        {"text without final line end", false, false, "*JRF-1.00\n*PARTATTRIBUTES 1\nlast"},
        {"binary", true, false, ""},
        {"binary compressed", true, true, ""},
    };
    for (const Case& c : cases)
    {
        const std::string path = PathOf("append.jrf");
        if (c.start.empty())
        {
            JRFParser first;
            ASSERT_TRUE(Create(first, path, c.binary, c.compressed));
            PayloadBlock block(&first, 1, Pattern(100));
            block.lines = {"one"};
            ASSERT_TRUE(block.WriteBlock());
            ASSERT_TRUE(first.CloseOutputFile());
        }
        else
        {
            ASSERT_TRUE(kavtest::WriteFileBytes(path, c.start));
        }

        JRFParser appender;
        ASSERT_TRUE(appender.AppendFile(BKString(path.c_str()))) << c.name;
        EXPECT_EQ(appender.IsBinary(), c.binary) << c.name;
        EXPECT_EQ(appender.IsCompressed(), c.compressed) << c.name;
        PayloadBlock second(&appender, 2, Pattern(6000));
        second.lines = {"two"};
        ASSERT_TRUE(second.WriteBlock()) << c.name;
        ASSERT_TRUE(appender.CloseOutputFile());

        JRFParser reader;
        reader.SetFileName(BKString(path.c_str()));
        ASSERT_TRUE(reader.ParseFile(nullptr)) << c.name;
        ASSERT_EQ(reader.GetNumBlocks(JRF_UNKNOWN), 2) << c.name;
        JRFBlock* block = reader.FindBlock(JRF_UNKNOWN, 2);
        ASSERT_NE(block, nullptr) << c.name;
        ASSERT_TRUE(block->SeekToData());
        ASSERT_TRUE(block->SkipHeader());
        if (c.binary)
        {
            int length = 0;
            ASSERT_TRUE(reader.StartReadDataBlock(block->GetDataSize(), &length));
            EXPECT_EQ(length, 6000) << c.name;
            // Stored compressed exactly when the file says so.
            EXPECT_EQ(block->GetDataSize() < 6000, c.compressed) << c.name;
            reader.FinishReadDataBlock();
        }
        else
        {
            EXPECT_EQ(kavtest::U8(reader.ReadLine()), "two\n") << c.name;
        }
    }
}
