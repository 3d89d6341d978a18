// Recognition, header checks, block framing (text and binary) and the error rules of the
// JRF parser, through small files written into the test's sandbox.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOInfoHandler.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFBlockDB.h"
#include "BKOJRFParser.h"
#include "BKOProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;

namespace
{
// Returns the path even when writing fails; the failure is recorded and the test goes on. Tests
// that reuse a name overwrite the earlier file.
std::string SaveFile(const std::string& name, const std::string& bytes)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, bytes));
    return path;
}

// Correct for ASCII only, since the high byte is always zero. Callers add the mark where they want
// one.
std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii)
    {
        out += c;
        out += '\0';
    }
    return out;
}

// Collects what the parser sends to the info handler.
class CaptureInfo : public BKInfoHandler
{
public:
    // Any type other than WARNING counts as info. Both kinds land in the same list, in order of
    // arrival.
    void Output(int type, const BKString& text) override
    {
        lines.push_back(kavtest::U8(text));
        if (type == WARNING)
            ++warnings;
        else
            ++infos;
    }
    std::vector<std::string> lines;
    int warnings = 0;
    int infos = 0;
};

// Formats the error record that the parser holds at this moment, so it has to run before the next
// Reset.
std::string ErrorText(JRFParser& parser)
{
    BKError record;
    parser.GetError(record);
    return kavtest::U8(record.GetText(false, -1));
}

// A snapshot taken right after ParseFile; later calls on the parser do not change it.
struct ParseRun
{
    bool ok;
    int code;
    std::string text;
};

// Reset comes first so that one parser can run through a whole table of cases without carrying
// over errors or blocks. It also clears the file name, so SetFileName has to follow it. A
// successful run gives code 0.
ParseRun Parse(JRFParser& parser, const std::string& path)
{
    parser.Reset();
    parser.SetFileName(BKString(path.c_str()));
    const bool ok = parser.ParseFile(nullptr);
    return {ok, parser.GetErrorCode(), ErrorText(parser)};
}

// A block of a chosen type that parses like an unknown one, for filling a database.
class TypedBlock : public JRFUnknownBlock
{
public:
    // The type is overwritten after the base constructor has run, so the database files the block
    // under the given type while it still behaves as an unknown block.
    TypedBlock(int type, int id) : JRFUnknownBlock(nullptr, id) { m_iBlockType = type; }
};

// Empty, so the same constant serves builders of either byte order.
const JRFBytes kNoFields;
} // namespace

// IsJRFFile is a quick look at the start of a file and differs from parsing in both directions. It
// accepts the marker anywhere on the first line, where the parser wants it at the line start, and
// it refuses a leading comment line, which the parser skips.
TEST(JRFParserSniff, RecognisesTextBinaryAndCompressedFiles)
{
    JRFFixtureBuilder little;
    little.Block(JRF_PARTATTRIBUTES, 1, little.NewBytes(), little.NewBytes());
    JRFFixtureBuilder big({.bigEndian = true});
    big.Block(JRF_PARTATTRIBUTES, 1, big.NewBytes(), big.NewBytes());
    JRFFixtureBuilder packed({.compressed = true});
    packed.Block(JRF_PARTATTRIBUTES, 1, packed.NewBytes(), packed.NewBytes().Zeros(6000));
    std::string wrongMagic = little.Bytes();
    // Byte 4 is the lowest byte of the second little-endian int, so that int is off by one while
    // the first stays right.
    wrongMagic[4] ^= 0x01;
    // 16 bytes are four ints, two short of the six that recognition needs.
    const std::string headerOnly = little.Bytes().substr(0, 16);

    struct Case
    {
        const char* name;
        std::string bytes;
        bool expected;
    } cases[] = {
        {"plain text", "*JRF-1.00\n*NODES 1\n", true},
        {"marker anywhere on the first line", "  x *JRF-1.00\n", true},
        {"UTF-8 mark and CRLF", "\xEF\xBB\xBF*JRF-1.00\r\n", true},
        {"UTF-16 little-endian mark", "\xFF\xFE" + Utf16("*JRF-1.00\n"), true},
        {"UTF-16 without mark counts as binary", Utf16("*JRF-1.00\n*NODES 1\n"), false},
        {"comment before the header line", "# made by hand\n*JRF-1.00\n", false},
        {"other text", "hello\n", false},
        {"empty file", "", false},
        {"binary little-endian", little.Bytes(), true},
        {"binary big-endian", big.Bytes(), true},
        {"binary compressed", packed.Bytes(), true},
        {"binary with a wrong second magic int", wrongMagic, false},
        {"binary shorter than six ints", headerOnly, false},
    };
    JRFParser parser;
    for (const Case& c : cases)
    {
        const std::string path = SaveFile("sniff.jrf", c.bytes);
        // Starts as true so that the check below proves the call wrote false. For files that are
        // not recognised the value is left unchecked.
        bool vessa = true;
        EXPECT_EQ(parser.IsJRFFile(BKString(path.c_str()), &vessa), c.expected) << c.name;
        if (c.expected)
        {
            EXPECT_FALSE(vessa) << c.name;
        }
    }
    // The second argument may be null.
    EXPECT_FALSE(parser.IsJRFFile(BKString("/nonexistent/file.jrf"), nullptr));
    // Recognition leaves the parser as it was.
    EXPECT_FALSE(parser.HasInputFile());
    EXPECT_FALSE(parser.HasError());
}

// The version is the leading whole number after "*JRF-": 2.99 gives 2, 1.5-extra gives 1, and abc
// gives 0, which is accepted. From 3 on the file is refused with 1202. Code 1203 means no header
// line was found, and 1204 that no block follows a good header.
TEST(JRFParserHeader, TextHeaderLines)
{
    struct Case
    {
        const char* text;
        bool ok;
        int code;
        // -1 marks cases in which no version could be read; the check is skipped for them.
        int version;
    } cases[] = {
        {"*JRF-1.00\n*PARTATTRIBUTES 1\n", true, 0, 1},
        {"*JRF-2.99\n*PARTATTRIBUTES 1\n", true, 0, 2},
        {"*JRF-abc\n*PARTATTRIBUTES 1\n", true, 0, 0},
        {"*JRF-1.5-extra\n*PARTATTRIBUTES 1\n", true, 0, 1},
        {"# comment\n\n! other\n*JRF-1.00\n*PARTATTRIBUTES 1\n", true, 0, 1},
        {"\xEF\xBB\xBF*JRF-1.00\r\n*PARTATTRIBUTES 1\r\n", true, 0, 1},
        {"*JRF-3.00\n*PARTATTRIBUTES 1\n", false, 1202, 3},
        {"*jrf-1.00\n*PARTATTRIBUTES 1\n", false, 1203, -1},
        {" *JRF-1.00\n*PARTATTRIBUTES 1\n", false, 1203, -1},
        {"*JRF\n*PARTATTRIBUTES 1\n", false, 1203, -1},
        {"", false, 1203, -1},
        {"*JRF-1.00\n", false, 1204, 1},
        {"*JRF-1.00\n# only comments\n\n", false, 1204, 1},
    };
    JRFParser parser;
    for (const Case& c : cases)
    {
        const std::string path = SaveFile("header.jrf", c.text);
        const ParseRun run = Parse(parser, path);
        EXPECT_EQ(run.ok, c.ok) << c.text << run.text;
        EXPECT_EQ(run.code, c.code) << c.text << run.text;
        if (c.version >= 0)
        {
            EXPECT_EQ(parser.GetVersion(), c.version) << c.text;
        }
        // Only these two codes are expected to carry the header text; 1204 is about what comes
        // after the header.
        if (c.code == 1202 || c.code == 1203)
        {
            EXPECT_NE(run.text.find("has an error in the header."), std::string::npos) << c.text;
        }
        // Holds for failed runs too, even for the empty file.
        EXPECT_TRUE(parser.IsASCII()) << c.text;
    }
}

TEST(JRFParserHeader, BinaryHeaders)
{
    // Adds one block, because a file with a header alone does not parse. Takes an rvalue so that a
    // temporary builder can be passed in directly.
    auto withBlock = [](JRFFixtureBuilder&& b)
    {
        b.Block(JRF_PARTATTRIBUTES, 1, b.NewBytes(), b.NewBytes());
        return b.Bytes();
    };
    // These headers are written int by int: three magic ints, the version, the size of the
    // extension in bytes, then the extension itself. A size of -8 must be refused before it is
    // used to move in the file.
    JRFFixtureBuilder badExtension({.noHeader = true});
    badExtension.Raw(badExtension.NewBytes().Ints({231272, -160871, 251271, 2, -8, 1}));
    JRFFixtureBuilder hugeExtension({.noHeader = true});
    // The size fits in an int but points far past the end of this small file.
    hugeExtension.Raw(hugeExtension.NewBytes().Ints({231272, -160871, 251271, 2, 2000000000, 1}));
    JRFFixtureBuilder longExtension({.noHeader = true});
    // 12 bytes are three ints. The first, 1, turns compression on; 77 and 78 have to be skipped,
    // or they would be taken for the start of the next block.
    longExtension.Raw(longExtension.NewBytes().Ints({231272, -160871, 251271, 2, 12, 1, 77, 78}));
    longExtension.Block(JRF_PARTATTRIBUTES, 4, longExtension.NewBytes(), longExtension.NewBytes());
    JRFFixtureBuilder wrongMagic({.noHeader = true});
    // Only the third magic int differs, 251272 instead of 251271. A bare block follows, so the
    // header alone is to blame for the failure.
    wrongMagic.Raw(wrongMagic.NewBytes().Ints({231272, -160871, 251272, 1, 1017, 1, 8, 0, -999}));

    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        int code;
        // The expected values assume a little-endian host, where only big-endian files need
        // swapping.
        bool swapped;
        bool compressed;
    } cases[] = {
        {"little-endian", withBlock(JRFFixtureBuilder()), true, 0, false, false},
        {"big-endian", withBlock(JRFFixtureBuilder({.bigEndian = true})), true, 0, true, false},
        {"compressed", withBlock(JRFFixtureBuilder({.compressed = true})), true, 0, false, true},
        {"version 2 with compression off", withBlock(JRFFixtureBuilder({.version = 2})), true, 0,
         false, false},
        {"longer extension is skipped", longExtension.Bytes(), true, 0, false, true},
        {"version 3", withBlock(JRFFixtureBuilder({.version = 3})), false, 1202, false, false},
        {"wrong magic int", wrongMagic.Bytes(), false, 1001, false, false},
        {"negative extension size", badExtension.Bytes(), false, 1105, false, true},
        {"extension past the end", hugeExtension.Bytes(), false, 1105, false, true},
    };
    JRFParser parser;
    for (const Case& c : cases)
    {
        const ParseRun run = Parse(parser, SaveFile("binary-header.jrf", c.bytes));
        EXPECT_EQ(run.ok, c.ok) << c.name << run.text;
        EXPECT_EQ(run.code, c.code) << c.name << run.text;
        // Checked for failures as well: a bad header does not turn the file into a text file.
        EXPECT_TRUE(parser.IsBinary()) << c.name;
        if (c.ok)
        {
            EXPECT_EQ(parser.IsSwapBytes(), c.swapped) << c.name;
            EXPECT_EQ(parser.IsCompressed(), c.compressed) << c.name;
            // The part attributes block is counted under JRF_UNKNOWN, since the parser stores it
            // as a JRFUnknownBlock. Its original kind is available from GetKeywordType.
            EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 1) << c.name;
        }
    }
}

// Two different failures: 1101 when no name was set, 1104 when the named file cannot be opened.
TEST(JRFParserHeader, MissingFileAndName)
{
    JRFParser parser;
    EXPECT_FALSE(parser.ParseFile(nullptr));
    EXPECT_EQ(parser.GetErrorCode(), 1101);
    // Clears the 1101 error, so the next code belongs to the second attempt alone.
    parser.Reset();
    parser.SetFileName(BKString("/nonexistent/x.jrf"));
    EXPECT_FALSE(parser.ParseFile(nullptr));
    EXPECT_EQ(parser.GetErrorCode(), 1104);
    EXPECT_NE(ErrorText(parser).find("Error opening JRF file : /nonexistent/x.jrf"),
              std::string::npos);
    // Without an open file there is no header to check, so the call just returns false.
    EXPECT_FALSE(parser.CheckFileHeader());
}

TEST(JRFParserText, BlockFraming)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        int code;
        // An empty string is found in any text, so cases without a message pass that check.
        const char* message; // part of the error text
        int blocks;          // of type 36
        // Reserved keywords stop the parse with an error and do not count as warnings. Equal
        // negative IDs also fail, while equal IDs of 0 or more are not covered by this table; see
        // the duplicate test for ID 1.
        int warnings;
    } cases[] = {
        {"unknown keyword skipped to the next block",
         "*JRF-1.00\n*FOO 3\nabc\n%X\n*PARTATTRIBUTES 2\n", true, 0, "", 1, 1},
        {"unknown keyword as the last block", "*JRF-1.00\n*PARTATTRIBUTES 2\n*FOO 3\nabc\n", true,
         0, "", 1, 1},
        {"*UNKNOWN row is passed over", "*JRF-1.00\n*UNKNOWN 4\n*PARTATTRIBUTES 2\n", true, 0, "",
         1, 0},
        {"*UNKNOWN followed by a directive", "*JRF-1.00\n*UNKNOWN 4\n%DIRECTIVE\n", false, 1200,
         "Block Not Found. \nLine: 3\nContents: %DIRECTIVE", 0, 0},
        {"data where a block is expected", "*JRF-1.00\n*PARTATTRIBUTES 2\n*UNKNOWN\ndata\n", false,
         1200, "Block Not Found.", 1, 0},
        {"reserved keyword", "*JRF-1.00\n*DUMMY1 1\n", false, 1205, "", 0, 0},
        {"appended header before a block", "*JRF-1.00\n*PARTATTRIBUTES 1\n*JRF-1.00\n*ITEMS 9\n",
         true, 0, "", 2, 0},
        {"appended header before no block", "*JRF-1.00\n*PARTATTRIBUTES 1\n*JRF-1.00\nxyz\n", false,
         1207, "Contents: xyz", 1, 0},
        {"two blocks with the same negative ID",
         "*JRF-1.00\n*PARTATTRIBUTES -5\n*PARTATTRIBUTES -5\n", false, 1205,
         "Error adding block to database", 1, 0},
        {"CRLF line ends", "*JRF-1.00\r\n*PARTATTRIBUTES 1\r\nline\r\n*SETTINGS 3\r\n", true, 0, "",
         2, 0},
    };
    for (const Case& c : cases)
    {
        CaptureInfo info;
        // A new parser and a new handler for each case, so the warning count starts at zero.
        JRFParser parser(&info);
        const ParseRun run = Parse(parser, SaveFile("framing.jrf", c.text));
        EXPECT_EQ(run.ok, c.ok) << c.name << run.text;
        EXPECT_EQ(run.code, c.code) << c.name << run.text;
        EXPECT_NE(run.text.find(c.message), std::string::npos) << c.name << run.text;
        // Checked after failures too: blocks completed before the error stay in the database. The
        // case with "data" after *UNKNOWN keeps its one block.
        EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), c.blocks) << c.name;
        EXPECT_EQ(info.warnings, c.warnings) << c.name;
        // Warnings never leave an error behind.
        EXPECT_EQ(parser.HasError(), !c.ok) << c.name;
    }
}

// *ITEMS and *SETTINGS get the fixed IDs 1001 and 1002 whatever the file says, here 3 and 7. A
// missing ID becomes 0, and "12," is read as 12 because the number ends at the comma.
TEST(JRFParserText, LegacyBlockIdsAndMissingId)
{
    const std::string path =
        SaveFile("legacy.jrf",
                 "*JRF-1.00\n*PARTATTRIBUTES\nx\n*SETTINGS 7\ny\n*ITEMS 3\n*PARTATTRIBUTES 12,\n");
    JRFParser parser;
    ASSERT_TRUE(Parse(parser, path).ok) << ErrorText(parser);
    ASSERT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 4);
    struct Expect
    {
        int id;
        // Listed by rising ID, which is the order the database returns, not the order in the file:
        // there *SETTINGS comes second and ID 12 last.
        int keywordType;
    } expected[] = {
        {0, JRF_PARTATTRIBUTES}, {12, JRF_PARTATTRIBUTES}, {1001, JRF_ITEMS}, {1002, JRF_SETTINGS}};
    for (int i = 0; i < 4; ++i)
    {
        // GetBlock returns the base type, and the keyword type is asked of the derived one.
        auto* block = dynamic_cast<JRFUnknownBlock*>(parser.GetBlock(JRF_UNKNOWN, i));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetID(), expected[i].id);
        EXPECT_EQ(block->GetKeywordType(), expected[i].keywordType);
        EXPECT_TRUE(block->IsParsed());
        EXPECT_EQ(block->GetParser(), &parser);
    }
    // FindBlock takes an ID, GetBlock an index within the type: ID 1002 sits at index 3.
    EXPECT_EQ(parser.FindBlock(JRF_UNKNOWN, 1002), parser.GetBlock(JRF_UNKNOWN, 3));
    // With blocks of a single type in the database, the overall index and the index within the
    // type agree.
    EXPECT_EQ(parser.GetBlockByIndex(1), parser.GetBlock(JRF_UNKNOWN, 1));
}

// A repeated positive ID is no error: the later block wins, the count stays at 1, and the handler
// gets an info line instead of a warning. The line names *UNKNOWN, the type under which the block
// is stored.
TEST(JRFParserText, DuplicateBlockReplacedWithInfo)
{
    CaptureInfo info;
    JRFParser parser(&info);
    const std::string path =
        SaveFile("dup.jrf", "*JRF-1.00\n*PARTATTRIBUTES 1\na\n*PARTATTRIBUTES 1\nb\nc\n");
    ASSERT_TRUE(Parse(parser, path).ok);
    ASSERT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 1);
    EXPECT_EQ(info.infos, 1);
    ASSERT_EQ(info.lines.size(), 1u);
    EXPECT_EQ(info.lines[0], "Info : Duplicate block replaced: Blocktype: *UNKNOWN, ID: 1");
    // The second block is the one kept: its data position lies after the first's.
    JRFBlock* block = parser.GetBlock(JRF_UNKNOWN, 0);
    EXPECT_GT(block->GetDataPosition(), 30);
}

TEST(JRFParserText, LongLinesCountAsSeveralLines)
{
    CaptureInfo info;
    JRFParser parser(&info);
    // 10000 characters exceed the piece limit of the line reader, so this line is delivered as
    // 8191 and 1809.
    const std::string path = SaveFile("long.jrf", "*JRF-1.00\n*FOO 1\n" + std::string(10000, 'x') +
                                                      "\n*PARTATTRIBUTES 2\n");
    ASSERT_TRUE(Parse(parser, path).ok);
    // Header, *FOO, two pieces of the long line, *PARTATTRIBUTES.
    EXPECT_EQ(parser.GetLineNumber(), 5);
    EXPECT_EQ(info.warnings, 1);
    ASSERT_EQ(info.lines.size(), 1u);
    // The warning gives the line of the keyword itself, however many lines are skipped after it,
    // and quotes that line with its newline.
    EXPECT_EQ(info.lines[0],
              "Warning! : An unknown block was found in the file.\nLine: 2: *FOO 1\n");
}

// ReadLine passes over blank lines and lines starting with #, ; or !, and returns the rest with
// CRLF turned into "\n".
TEST(JRFParserText, ReadLineSkipsCommentsAndReturnsToPositions)
{
    const std::string path =
        SaveFile("lines.jrf",
                 "*JRF-1.00\r\n*PARTATTRIBUTES 1\r\n# note\r\n; other\r\n!x\r\n  \r\nvalue 1\r\n"
                 "value 2\r\n");
    JRFParser parser;
    ASSERT_TRUE(Parse(parser, path).ok);
    JRFBlock* block = parser.GetBlock(JRF_UNKNOWN, 0);
    // Works after ParseFile has finished because the parser keeps the input file open.
    ASSERT_TRUE(block->SeekToData());
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "value 1\n");
    JRFFilePosition position = 0;
    // Taken after "value 1", so it marks the start of "value 2" and is used again below.
    ASSERT_TRUE(parser.GetFilePosition(position));
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "value 2\n");
    // Hands the last line back; the next ReadLine returns it again instead of reading on.
    parser.UnreadLine();
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "value 2\n");
    // An empty result means the end of the input. It cannot be a blank line, since those are
    // skipped.
    EXPECT_TRUE(parser.ReadLine().IsEmpty());
    EXPECT_TRUE(parser.IsInputAtEnd());
    // Leaves a line handed back just before the seek. SetFilePosition has to drop it, or the next
    // ReadLine would return that instead of "value 2".
    parser.UnreadLine();
    ASSERT_TRUE(parser.SetFilePosition(position));
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "value 2\n");
    const std::string position_text = kavtest::U8(parser.GetPositionText());
    // rfind with start 0 matches only at the beginning, so this is a "starts with" check.
    EXPECT_EQ(position_text.rfind("\nLine: ", 0), 0u) << position_text;
    EXPECT_NE(position_text.find("\nContents: value 2\n"), std::string::npos) << position_text;
    // Reading at the end of the input is not an error.
    EXPECT_FALSE(parser.HasError());
}

// Runs each framing case in plain little-endian, big-endian and compressed form, and expects the
// same outcome from all three. Bad sizes or a bad marker give 1206 in a block with an unknown
// code, which is only being skipped, and 1200 in a block of a known type.
TEST(JRFParserBinary, BlockFraming)
{
    const JRFFileOptions orders[] = {{}, {.bigEndian = true}, {.compressed = true}};
    for (const JRFFileOptions& options : orders)
    {
        // Gives each case an empty builder with the options of this round.
        auto file = [&] { return JRFFixtureBuilder(options); };
        struct Case
        {
            const char* name;
            JRFFixtureBuilder bytes;
            bool ok;
            int code;
            const char* message;
            int blocks;
            int warnings;
        };
        std::vector<Case> cases;
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame unknown;
            // Within the legal range of 1001 to 1500 but not a known code, so the block is skipped
            // with a warning. A code outside the range is an error.
            unknown.typeCode = 1040;
            b.Block(0, 5, b.NewBytes().Int(3), b.NewBytes().Ints({1, 2, 3}), unknown);
            b.Block(JRF_PARTATTRIBUTES, 2, kNoFields, b.NewBytes());
            cases.push_back({"unknown code skipped", b, true, 0, "", 1, 1});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_COLORS, 5, b.NewBytes().Int(1), b.NewBytes().Ints({1, 2, 3}));
            b.Block(JRF_KAVRIOCOMMANDS, 6, kNoFields, b.NewBytes().Int(9));
            b.Block(JRF_PARTATTRIBUTES, 2, kNoFields, b.NewBytes());
            // Both kinds exist only in text files; each is skipped with its own warning, hence 2.
            cases.push_back({"text-only kinds skipped", b, true, 0, "", 1, 2});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame unknown;
            unknown.typeCode = 1040;
            // Skipping relies on the sizes, and the marker confirms that they led to the right
            // place. Anything but -999 there stops the parse.
            unknown.endMarker = -998;
            b.Block(0, 5, kNoFields, b.NewBytes().Int(1), unknown);
            cases.push_back({"unknown code without end marker", b, false, 1206,
                             "End marker found: -998", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame unknown;
            unknown.typeCode = 1100;
            unknown.dataSize = 2000000000;
            b.Block(0, 5, kNoFields, b.NewBytes().Int(1), unknown);
            cases.push_back(
                {"unknown code with a data size past the end", b, false, 1206, "", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame unknown;
            unknown.typeCode = 1100;
            // Followed blindly, a negative size would move backwards in the file.
            unknown.headerSize = -2000000000;
            b.Block(0, 5, kNoFields, b.NewBytes().Int(1), unknown);
            cases.push_back({"unknown code with a negative header size", b, false, 1206, "", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_PARTATTRIBUTES, 2, kNoFields, b.NewBytes());
            // A bare block: the type code comes first, 8 is the header size, 0 the data size, and
            // -999 ends it. The block before it stays in the database, hence one block.
            b.Raw(b.NewBytes().Ints({0, 1, 8, 0, -999}));
            cases.push_back({"type code 0", b, false, 1205, "Illegal block type found: 0", 1, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Raw(b.NewBytes().Ints({999, 1, 8, 0, -999}));
            cases.push_back({"type code below the range", b, false, 1205,
                             "Illegal block type found: 999. Legal range: 1001 - 1500", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_DUMMY2, 1, kNoFields, b.NewBytes());
            cases.push_back({"reserved type", b, false, 1205, "", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes());
            // A second header in the middle, as in two files joined together, is read over and
            // parsing goes on.
            b.FileHeader();
            // Has the same ID as the block before but does not replace it, because *SETTINGS is
            // stored under 1002.
            b.Block(JRF_SETTINGS, 1, kNoFields, b.NewBytes().Int(4));
            cases.push_back({"appended file header", b, true, 0, "", 2, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame frame;
            frame.dataSize = 2000000000;
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes().Int(1), frame);
            cases.push_back(
                {"data size past the end", b, false, 1200, "Illegal data size found.", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame frame;
            frame.dataSize = -4;
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes().Int(1), frame);
            cases.push_back(
                {"negative data size", b, false, 1200, "Illegal data size found.", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame frame;
            // A header size includes 8 bytes of its own, so 4 is impossible.
            frame.headerSize = 4;
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes(), frame);
            cases.push_back({"header size below its own fields", b, false, 1200,
                             "Illegal header size found.", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame frame;
            // With size 0 the marker is expected right where the data begin, and what stands there
            // is not -999.
            frame.dataSize = 0;
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes().Int(1), frame);
            cases.push_back({"data size 4 bytes short of the marker", b, false, 1200,
                             "End of block marker not found at expected position.", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes().Int(1));
            // Removes the four bytes of the end marker and two bytes in front of it.
            b.Truncate(6);
            cases.push_back({"truncated in the data", b, false, 1200, "", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes());
            // A type code with nothing behind it is a read error, 1105, and not a normal end of
            // the file. The complete block before it is kept.
            b.Raw(b.NewBytes().Int(1017));
            cases.push_back({"truncated after a type code", b, false, 1105, "", 1, 0});
        }
        {
            JRFFixtureBuilder b = file();
            JRFBlockFrame frame;
            // Even a last block without data needs its marker; reaching the end of the file does
            // not replace it.
            frame.writeEndMarker = false;
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes(), frame);
            cases.push_back({"last block without data and end marker", b, false, 1200, "", 0, 0});
        }
        {
            JRFFixtureBuilder b = file();
            b.Block(JRF_PARTATTRIBUTES, 1, kNoFields, b.NewBytes().Int(2));
            // The file ends directly behind this marker, which is the regular way to end.
            b.Block(JRF_PARTATTRIBUTES, 2, kNoFields, b.NewBytes());
            cases.push_back({"last block with no data", b, true, 0, "", 2, 0});
        }
        for (Case& c : cases)
        {
            CaptureInfo info;
            JRFParser parser(&info);
            const ParseRun run = Parse(parser, c.bytes.Save("framing.jrf"));
            // Names the round as well, since the same case runs three times.
            const std::string name = std::string(c.name) +
                                     (options.bigEndian ? " (big-endian)" : "") +
                                     (options.compressed ? " (compressed)" : "");
            EXPECT_EQ(run.ok, c.ok) << name << run.text;
            EXPECT_EQ(run.code, c.code) << name << run.text;
            EXPECT_NE(run.text.find(c.message), std::string::npos) << name << run.text;
            EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), c.blocks) << name;
            EXPECT_EQ(info.warnings, c.warnings) << name;
            EXPECT_EQ(parser.HasError(), !c.ok) << name;
        }
    }
}

// The header size is 8 bytes of its own plus two ints, 16. The data are three ints, 12 bytes. The
// number of entries is the sum, 28. As in text files, *ITEMS gets the ID 1001 in place of 3.
TEST(JRFParserBinary, UnknownBlockKeepsItsSizesAndReadsAgain)
{
    JRFFixtureBuilder b({.bigEndian = true});
    b.Block(JRF_ITEMS, 3, b.NewBytes().Ints({7, 8}), b.NewBytes().Ints({1, 2, 3}));
    JRFParser parser;
    ASSERT_TRUE(Parse(parser, b.Save("items.jrf")).ok);
    auto* block = dynamic_cast<JRFUnknownBlock*>(parser.FindBlock(JRF_UNKNOWN, 1001));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetHeaderSize(), 16);
    EXPECT_EQ(block->GetDataSize(), 12);
    EXPECT_EQ(block->GetNumEntries(), 28);
    EXPECT_EQ(kavtest::U8(block->GetDescription()), "*UNKNOWN - ID: 1001");
    // Two rounds show that FreeBlock drops only what was read: the block can fetch its data from
    // the file again.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_TRUE(block->ReadBlock());
        EXPECT_TRUE(block->IsDataRead());
        EXPECT_TRUE(block->FreeBlock());
    }
    // An unknown block can be read but not written.
    EXPECT_FALSE(block->WriteBlock());
}

// The *FOO line causes a warning during the parse, yet no error may remain, because a warning must
// not make a good file look failed.
TEST(JRFParserRules, SuccessLeavesNoErrorAndTwoGeometryBlocksWarn)
{
    CaptureInfo info;
    JRFParser parser(&info);
    const std::string path = SaveFile("ok.jrf", "*JRF-1.00\n*PARTATTRIBUTES 1\n*FOO\n");
    ASSERT_TRUE(Parse(parser, path).ok);
    EXPECT_FALSE(parser.HasError());
    EXPECT_TRUE(parser.IsParsed());

    bool replaced = false;
    // The test keeps no pointer to the new blocks, so from here on only the database can reach
    // them. The IDs differ, so the second block does not replace the first.
    ASSERT_TRUE(parser.GetBlockDB()->AddBlock(new TypedBlock(JRF_KAVRIOGEOMETRY, 1), &replaced));
    ASSERT_TRUE(parser.GetBlockDB()->AddBlock(new TypedBlock(JRF_KAVRIOGEOMETRY, 2), &replaced));
    // Drops the warning about *FOO; what follows comes from CheckBlockIDs alone. The counters are
    // not reset, so the test looks at the lines.
    info.lines.clear();
    // Returns true in spite of the second geometry block, which is worth a warning only.
    EXPECT_TRUE(parser.CheckBlockIDs());
    EXPECT_FALSE(parser.HasError());
    ASSERT_EQ(info.lines.size(), 1u);
    EXPECT_NE(info.lines[0].find("More than one *KAVRIOGEOMETRY block specified."),
              std::string::npos);
    // The parser stays usable: a block reads afterwards.
    EXPECT_TRUE(parser.GetBlock(JRF_UNKNOWN, 0)->SeekToData());
}

// One parser takes a bad file, then a good one. The line "data" after the header gives 1200, not
// 1204: something follows the header, but it is not a block.
TEST(JRFParserRules, ResetAfterAFailureParsesTheNextFile)
{
    JRFParser parser;
    const ParseRun bad = Parse(parser, SaveFile("bad.jrf", "*JRF-1.00\ndata\n"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.code, 1200);
    const ParseRun good = Parse(parser, SaveFile("good.jrf", "*JRF-1.00\n*PARTATTRIBUTES 1\n"));
    EXPECT_TRUE(good.ok) << good.text;
    EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 1);
    // Removes the blocks, closes the input and forgets the file name, so a new name is needed
    // before the next parse.
    parser.Reset();
    EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 0);
    EXPECT_FALSE(parser.HasInputFile());
    EXPECT_TRUE(parser.GetFileName().IsEmpty());
}

namespace
{
// Records all reports and gives the same answer to every abort query, so with true the parse stops
// at the first one.
class Progress : public BKProgress
{
public:
    explicit Progress(bool abort) : m_bAbort(abort) {}
    void OnPercent(int percent) override { percents.push_back(percent); }
    bool OnQueryAbort() override { return m_bAbort; }
    void OnMessage(const BKString& text) override { messages.push_back(kavtest::U8(text)); }
    std::vector<int> percents;
    std::vector<std::string> messages;

private:
    bool m_bAbort;
};
} // namespace

TEST(JRFParserRules, ProgressReportsAndAborts)
{
    std::string text = "*JRF-1.00\n";
    // The IDs 1 to 50 are all different, so no block replaces another.
    for (int i = 1; i <= 50; ++i)
        text += "*PARTATTRIBUTES " + std::to_string(i) + "\nsome data line\n";
    const std::string path = SaveFile("progress.jrf", text);

    Progress going(false);
    JRFParser parser;
    // Set up by hand because the Parse helper passes no progress object.
    parser.SetFileName(BKString(path.c_str()));
    ASSERT_TRUE(parser.ParseFile(&going));
    ASSERT_EQ(going.messages.size(), 1u);
    EXPECT_EQ(going.messages[0], "Parsing JRF file...");
    ASSERT_FALSE(going.percents.empty());
    EXPECT_EQ(going.percents.back(), 100);
    // Percentages rise strictly, so a value is reported once and never repeated, and the last one
    // is 100.
    for (size_t i = 1; i < going.percents.size(); ++i)
        EXPECT_GT(going.percents[i], going.percents[i - 1]);

    Progress stop(true);
    parser.Reset();
    parser.SetFileName(BKString(path.c_str()));
    EXPECT_FALSE(parser.ParseFile(&stop));
    // An abort is reported as a failure with its own code, 2001.
    EXPECT_EQ(parser.GetErrorCode(), 2001);
    // No block is in the database after the abort, unlike the framing errors above, which leave
    // the earlier blocks in place.
    EXPECT_EQ(parser.GetBlockByIndex(0), nullptr);
}

TEST(JRFParserText, HandWrittenFile)
{
    CaptureInfo info;
    JRFParser parser(&info);
    const std::string path = kavtest::DataPath("jrf/parser/mixed.jrf");
    // The comment on the first line hides the header from recognition, not from parsing.
    EXPECT_FALSE(parser.IsJRFFile(BKString(path.c_str())));
    const ParseRun run = Parse(parser, path);
    ASSERT_TRUE(run.ok) << run.text;
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(info.warnings, 1);
    struct Expect
    {
        // Again by rising ID, with the fixed IDs 1001 and 1002 behind the block that has its ID
        // from the file.
        int id;
        int keywordType;
    } expected[] = {{3, JRF_PARTATTRIBUTES}, {1001, JRF_ITEMS}, {1002, JRF_SETTINGS}};
    ASSERT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* block = dynamic_cast<JRFUnknownBlock*>(parser.GetBlock(JRF_UNKNOWN, i));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetID(), expected[i].id);
        EXPECT_EQ(block->GetKeywordType(), expected[i].keywordType);
    }
    JRFBlock* part = parser.FindBlock(JRF_UNKNOWN, 3);
    // Has to come before the two reads below, which continue from the start of the data: first the
    // quoted name, then the numbers.
    ASSERT_TRUE(part->SeekToData());
    // Returns only the text between the quotes, without the newline that ReadLine leaves on the
    // line.
    EXPECT_EQ(kavtest::U8(JRFBlock::GetQuotedString(parser.ReadLine())), "wheel");
    EXPECT_EQ(kavtest::U8(parser.ReadLine()), "1 2 3\n");
    // An unknown block of a text file has no binary data to check.
    EXPECT_FALSE(part->ReadBlock());
}
