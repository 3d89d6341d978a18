// The block base: keyword table and type codes, step lookup, directive helpers, error texts,
// header checks, the shared item readers (text and binary), and the block database.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFBlockDB.h"
#include "BKOJRFParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;

namespace
{
// A block whose data are items for the shared readers; its type gives the keyword shown in
// error texts.
class ItemBlock : public JRFBlock
{
public:
    // The type is set to JRF_NODES whatever the block in the file is. That is why the messages
    // expected below say *NODES although the files hold *PARTATTRIBUTES blocks.
    ItemBlock(JRFParser* parser, int id) : JRFBlock(parser, id) { m_iBlockType = JRF_NODES; }

    bool ParseBlock() override
    {
        // The position has to be stored before the size fields are read, since those reads move
        // the parser forward.
        if (!StoreFilePosition())
            return false;
        if (m_pParser->IsBinary())
        {
            // A binary block starts with two ints, the header size and the data size. A text block
            // has neither and needs no more than its stored position.
            const int headerSize = m_pParser->ReadOneInt();
            const int dataSize = m_pParser->ReadOneInt();
            // The header size includes the two ints just read, so 8 is its lower limit and
            // headerSize - 8 bytes are left to skip. A size of 1024, for example, leaves 1016.
            if (!CheckHeaderSize(headerSize, 8) || !m_pParser->SkipBytes(headerSize - 8) ||
                !SkipDataAndCheckEnd(dataSize))
                return false;
        }
        // Set only after the sizes and the end of the data have been accepted; ReadData refuses a
        // block without this flag.
        m_bParsed = true;
        return true;
    }
    // The tests call ReadData directly, so reading and writing the whole block are stubs that
    // report failure.
    bool ReadBlock() override { return false; }
    bool WriteBlock() override { return false; }
    int GetNumEntries() override { return 0; }
    bool FreeBlock() override { return true; }

    // To the data of the block: the lines after the directives, or the loaded section.
    bool Open()
    {
        // The order matters: go to the block, pass its header, then start the data section with
        // the size found by the parse. The first step that fails stops the rest.
        return SeekToData() && SkipHeader() && m_pParser->StartReadDataBlock(m_iDataSize);
    }
    void Close() { m_pParser->FinishReadDataBlock(); }
    // Lets a test turn the flag off on a block that was parsed, to reach the refusal in ReadData.
    void SetParsed(bool parsed) { m_bParsed = parsed; }
    std::string ErrorMessage()
    {
        BKError record;
        GetError(record);
        return kavtest::U8(record.GetMessage());
    }
};

// A parser over a file with one legacy block, and an item block at that block's position.
struct Fixture
{
    // Declared before the block so that it is destroyed after it; the block keeps a pointer to
    // this parser.
    JRFParser parser;
    std::unique_ptr<ItemBlock> block;

    bool Load(const std::string& path)
    {
        // The file has to give exactly one block in the JRF_UNKNOWN list, where *PARTATTRIBUTES
        // ends up. The item block is then parsed at that block's position and opened, ready for
        // ReadData.
        parser.SetFileName(BKString(path.c_str()));
        if (!parser.ParseFile(nullptr) || parser.GetNumBlocks(JRF_UNKNOWN) != 1)
            return false;
        // The ID 4 is independent of the ID 1 in the file; it is the one that appears in the
        // expected error texts.
        block = std::make_unique<ItemBlock>(&parser, 4);
        return block->ParseAt(parser.GetBlock(JRF_UNKNOWN, 0)) && block->Open();
    }
    bool LoadText(const std::string& lines)
    {
        const std::string path = kavtest::SandboxDir() + "/items.jrf";
        // The version line and the block keyword come first, so the caller's text starts at the
        // first line after the keyword, where directives or items are expected.
        return kavtest::WriteFileBytes(path, "*JRF-1.00\n*PARTATTRIBUTES 1\n" + lines) &&
               Load(path);
    }
    bool LoadBinary(JRFFixtureBuilder& file, const JRFBytes& data)
    {
        // The header gets no fields of its own, so the items follow the two size ints directly.
        file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes(), data);
        return Load(file.Save("items.jrf"));
    }
};

// The first entry, with all defaults, is little-endian and uncompressed.
const JRFFileOptions kBinaryForms[] = {{}, {.bigEndian = true}, {.compressed = true}};
} // namespace

TEST(JRFBlockTypes, KeywordsAndCodes)
{
    // A keyword has to match whole and in case: "*nodes", "*NODES " with a space and "NODES"
    // without the star all give 36, the index of *UNKNOWN.
    struct Case
    {
        const char* keyword;
        int index;
    } keywords[] = {{"*NODES", 0},           {"*KAVRIOGEOMETRY", 7}, {"*2DPLOTSERIES", 15},
                    {"*SETTINGS", 17},       {"*DUMMY2", 24},        {"*PROPERTIES", 29},
                    {"*PROPERTIES_NEW", 35}, {"*UNKNOWN", 36},       {"*nodes", 36},
                    {"*NODES ", 36},         {"NODES", 36},          {"", 36}};
    for (const Case& c : keywords)
        EXPECT_EQ(JRFBlockTypeFromKeyword(BKString(c.keyword)), c.index) << c.keyword;
    // Index to keyword and back has to return the same index for the whole table, so no two types
    // may share a keyword.
    for (int i = 0; i < JRF_NUM_BLOCK_TYPES; ++i)
        EXPECT_EQ(JRFBlockTypeFromKeyword(BKString(JRFBlockTypeToKeyword(i))), i);
    // Indices outside the table, on either side, fall back to *UNKNOWN instead of reading past it.
    EXPECT_EQ(kavtest::U8(BKString(JRFBlockTypeToKeyword(40))), "*UNKNOWN");
    EXPECT_EQ(kavtest::U8(BKString(JRFBlockTypeToKeyword(-1))), "*UNKNOWN");

    // A code is the index plus 1001, so 1036 gives 35. Codes from 1037 up to 1500 count as
    // unknown, 36, and codes outside 1001 to 1500 give 500.
    const int codes[][2] = {{1001, 0},   {1036, 35},  {1037, 36}, {1500, 36},
                            {1000, 500}, {1501, 500}, {0, 500},   {-999, 500}};
    for (const auto& c : codes)
        EXPECT_EQ(JRFBlockTypeFromCode(c[0]), c[1]) << c[0];
    // The way back uses the same offset: 1033 - 1001 makes JRF_SET index 32.
    EXPECT_EQ(JRFBlockTypeToCode(JRF_SET), 1033);
    // Types 2, 3, 4 and 14 are the only ones marked as text only; the loop also proves that the
    // others are not.
    for (int i = 0; i < JRF_NUM_BLOCK_TYPES; ++i)
        EXPECT_EQ(JRFBlockTypeIsTextOnly(i), i == 2 || i == 3 || i == 4 || i == 14) << i;
}

TEST(JRFBlockTypes, FindSortedID)
{
    // The number looked for is a + 1. An ascending list gives the last entry not above it: a = 8
    // seeks 9 in {1, 5, 10} and gets index 1, the 5. With a = 20 the last index comes back, and a
    // number below the first entry gives -1.
    const int ascending[] = {1, 5, 10};
    // An unsorted list needs an exact match: a = 4 finds the 5 at index 1, while a = 5 seeks 6 and
    // gives -1.
    const int unsorted[] = {10, 5, 1};
    const int one[] = {3};
    // Repeats in an ascending list give the last of them, so a = 0 returns 1 here.
    const int repeated[] = {1, 1, 4};
    // Repeats in an unsorted list give the first of them: a = 2 seeks 3 and returns 1, not 3.
    const int unsortedRepeats[] = {9, 3, 7, 3, 12};
    // The last two rows sit at the int limit. 2147483646 + 1 still fits and lands on the last
    // entry; for 2147483647 the sum would overflow, and the answer has to be -1.
    struct Case
    {
        int a;
        const int* list;
        int count;
        int expected;
    } cases[] = {
        {4, ascending, 3, 1},
        {0, ascending, 3, 0},
        {20, ascending, 3, 2},
        {8, ascending, 3, 1},
        {9, ascending, 3, 2},
        {-1, ascending, 3, -1},
        {0, one, 1, -1},
        {2, one, 1, 0},
        {7, one, 1, 0},
        {4, unsorted, 3, 1},
        {5, unsorted, 3, -1},
        {0, unsorted, 3, 2},
        {0, repeated, 3, 1},
        {2, repeated, 3, 1},
        {3, repeated, 3, 2},
        {0, nullptr, 3, -1},
        {0, ascending, 0, -1},
        {2, unsortedRepeats, 5, 1},
        {6, unsortedRepeats, 5, 2},
        {11, unsortedRepeats, 5, 4},
        {3, unsortedRepeats, 5, -1},
        {2147483646, one, 1, 0},
        {2147483647, unsorted, 3, -1},
    };
    // The index built once answers every look-up as the search over the list does.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.count);
        EXPECT_EQ(JRFFindSortedID(c.a, c.list, c.count), c.expected);
        JRFSortedIDIndex index;
        // Build fails only for a null list with a count above zero. An empty list is accepted, and
        // after either one Find answers -1.
        EXPECT_EQ(index.Build(c.list, c.count), c.list != nullptr || c.count == 0);
        EXPECT_EQ(index.Find(c.a), c.expected);
    }
}

TEST(JRFBlockHelpers, QuotedStringsAndReferenceIDs)
{
    // The text runs from the first quote to the next one, or to the end of the string when none
    // follows. A string without quotes and an empty pair both give an empty result.
    const char* quoted[][2] = {{"%NAME \"Part one\" rest", "Part one"},
                               {"%NAME \"open to the end", "open to the end"},
                               {"%NAME none", ""},
                               {"\"\"", ""}};
    for (const auto& c : quoted)
        EXPECT_EQ(kavtest::U8(JRFBlock::GetQuotedString(BKString(c[0]))), c[1]) << c[0];

    struct Ref
    {
        // The number is read after the first '#', so "#12#5" gives 12. Blanks before it are
        // skipped, a minus sign counts, and reading stops at the first other character. Without a
        // '#' or a number the result is 0.
        const char* text;
        int id;
    } refs[] = {{"%NODES #7", 7}, {"%NODES 7", 0}, {"%X #12#5", 12}, {"%X #", 0},
                {"%X # 3\n", 3},  {"%X #-4", -4},  {"%X #abc", 0},   {"%X #42abc", 42}};
    for (const Ref& r : refs)
        EXPECT_EQ(JRFBlock::GetReferenceID(BKString(r.text)), r.id) << r.text;
}

TEST(JRFBlockErrors, ErrorTextsAndTakingOverTheParserError)
{
    JRFParser parser;
    ItemBlock block(&parser, 4);
    // Error returns false, which lets a caller record the error and return failure in one
    // statement. The type and ID are added to the message as a second line.
    EXPECT_FALSE(block.Error(BKString(u"First")));
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_EQ(block.ErrorMessage(), "First\nBlock Type: *NODES. ID: 4");

    // A later error keeps the earlier one as its cause.
    parser.SetError(BKString(), 1105, u"");
    // FileError moves the parser's pending error into the block's message and leaves the parser
    // without one, as the next check shows. Code 1105 supplies the words "File read error".
    EXPECT_FALSE(block.FileError(BKString(u"Second")));
    EXPECT_FALSE(parser.HasError());
    EXPECT_EQ(block.ErrorMessage(), "Second\nBlock Type: *NODES. ID: 4\nFile read error");
    BKError record;
    // The message shows only the newest error. The earlier one is reached through the cause of the
    // record.
    block.GetError(record);
    ASSERT_NE(record.GetCause(), nullptr);
    EXPECT_EQ(kavtest::U8(record.GetCause()->GetMessage()), "First\nBlock Type: *NODES. ID: 4");

    // Cleared so that the next error starts without a cause from the steps above.
    block.ClearError();
    // A detail text given with the parser error follows the text of the code on a line of its own.
    parser.SetError(BKString(), 1105, u"with detail");
    block.FileError(BKString(u"Third"));
    EXPECT_EQ(block.ErrorMessage(),
              "Third\nBlock Type: *NODES. ID: 4\nFile read error\nwith detail");

    block.ClearError();
    // With no parser error pending, FileError adds nothing beyond the type and ID line.
    block.FileError(BKString(u"Alone"));
    EXPECT_EQ(block.ErrorMessage(), "Alone\nBlock Type: *NODES. ID: 4");
    EXPECT_EQ(kavtest::U8(block.GetDescription()), "*NODES - ID: 4");
}

TEST(JRFBlockErrors, HeaderSizeLimits)
{
    JRFParser parser;
    ItemBlock block(&parser, 1);
    // Each row holds the size, the minimum and whether it passes. Both limits are inclusive: 1024
    // and 16 pass, 1025 and 15 fail. A negative size fails even with a minimum of 0.
    const int cases[][3] = {{16, 16, 1}, {1024, 16, 1}, {1025, 16, 0}, {15, 16, 0}, {-1, 0, 0}};
    for (const auto& c : cases)
    {
        // Without this, the message compared below could stem from an earlier row.
        block.ClearError();
        EXPECT_EQ(block.CheckHeaderSize(c[0], c[1]), c[2] == 1) << c[0];
        if (c[2] == 0)
        {
            EXPECT_EQ(block.ErrorMessage(),
                      "Illegal header size found.\nBlock Type: *NODES. ID: 1");
        }
    }
}

TEST(JRFBlockHeader, LongHeaderRecordIsSkipped)
{
    for (const JRFFileOptions& options : kBinaryForms)
    {
        JRFFixtureBuilder file(options);
        // 1016 bytes of fields make a 1024-byte record; the reader knows none of them.
        file.Block(JRF_PARTATTRIBUTES, 1, file.NewBytes().Int(77).Zeros(1012),
                   file.NewBytes().Ints({31, 32}));
        Fixture f;
        ASSERT_TRUE(f.Load(file.Save("long-header.jrf")));
        // The first value after the header is 31 only if all 1016 unknown bytes were passed.
        // Stopping short would give a 0 from the padding, and going too far would lose the 31.
        EXPECT_EQ(f.parser.ReadOneInt(), 31);
        EXPECT_EQ(f.parser.ReadOneInt(), 32);
        f.block->Close();
    }
}

TEST(JRFBlockHeader, TextSkipHeaderCases)
{
    // Lines that start with '%' belong to the header. The first line that doesn't, even one that
    // starts with '*', has to remain unread for the next ReadLine.
    struct Case
    {
        const char* lines;
        const char* next; // the line after the directives; empty at the end of the file
    } cases[] = {
        {"%A 1\n%B\ndata 1\n", "data 1\n"},
        {"data 2\n", "data 2\n"},
        {"*ITEMS 1\n", "*ITEMS 1\n"},
        {"%ONLY_DIRECTIVES\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const std::string path = kavtest::SandboxDir() + "/skip.jrf";
        ASSERT_TRUE(
            kavtest::WriteFileBytes(path, std::string("*JRF-1.00\n*PARTATTRIBUTES 1\n") + c.lines));
        JRFParser parser;
        parser.SetFileName(BKString(path.c_str()));
        ASSERT_TRUE(parser.ParseFile(nullptr)) << c.lines;
        // Built by hand rather than with Fixture, because Fixture's Open would already skip the
        // header and start the data section.
        ItemBlock block(&parser, 1);
        ASSERT_TRUE(block.ParseAt(parser.GetBlock(JRF_UNKNOWN, 0)));
        ASSERT_TRUE(block.SeekToData());
        // A block that ends with the file still skips its header.
        EXPECT_TRUE(block.SkipHeader()) << c.lines;
        EXPECT_EQ(kavtest::U8(parser.ReadLine()), c.next) << c.lines;
    }
}

TEST(JRFBlockReadData, VectorsFromText)
{
    // Components are separated by blanks or tabs, and a comma ends the reading: "1,2,3" gives 1,
    // 0, 0. Components not read become 0. An ID that is no number stops the whole line, so "x 1 2
    // 3" gives ID 0 and a zero vector.
    struct Case
    {
        const char* line;
        bool ids;
        int id;
        float x, y, z;
    } cases[] = {
        {"7 1.5 2 3", true, 7, 1.5f, 2.0f, 3.0f},
        {"1e2 -2.5 .5", false, 0, 100.0f, -2.5f, 0.5f},
        {"  4\t0.25   8  ", false, 0, 4.0f, 0.25f, 8.0f},
        {"1 2", false, 0, 1.0f, 2.0f, 0.0f},
        {"1,2,3", false, 0, 1.0f, 0.0f, 0.0f},
        {"x 1 2 3", true, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        ASSERT_TRUE(f.LoadText(std::string(c.line) + "\n"));
        BKVectorArray vectors;
        BKIntArray ids;
        // The vector reader fills an array that already has its size, so both arrays are allocated
        // first.
        ASSERT_TRUE(vectors.Alloc(1, -1, true));
        ASSERT_TRUE(ids.Alloc(1, -1, true));
        ASSERT_TRUE(f.block->ReadData(vectors, 1, c.ids ? &ids : nullptr)) << c.line;
        EXPECT_EQ(vectors[0].x, c.x) << c.line;
        EXPECT_EQ(vectors[0].y, c.y) << c.line;
        EXPECT_EQ(vectors[0].z, c.z) << c.line;
        if (c.ids)
        {
            EXPECT_EQ(ids[0], c.id) << c.line;
        }
    }
}

TEST(JRFBlockReadData, IntsFromText)
{
    // The rules differ with the number of values per item. In the short rows reading stops at the
    // first bad character and leaves the rest untouched: "1,2,3" gives 1, -7, -7. In the rows with
    // 9 or 10 values commas separate too, and an empty, bad or absent field becomes 0: "1 2 abc 4"
    // gives 1, 2, 0, 4 and then zeros. Too large a number is held at 2147483647.
    struct Case
    {
        const char* line;
        int perItem;
        bool ids;
        std::vector<int> expected; // id first when ids; -7 = left as it was
    } cases[] = {
        {"1 2 3 4", 3, false, {1, 2, 3}},
        {"1\t2   3", 3, false, {1, 2, 3}},
        {"1,2,3", 3, false, {1, -7, -7}},
        {"5 1 x 3", 3, true, {5, 1, -7, -7}},
        {"+8 -9", 2, false, {8, -9}},
        {"1,2,,4 5 6 7 8 9 10", 9, false, {1, 2, 0, 4, 5, 6, 7, 8, 9}},
        {"11 1 2 3 4 5 6 7 8 9", 9, true, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 2 abc 4", 10, false, {1, 2, 0, 4, 0, 0, 0, 0, 0, 0}},
        {"99999999999 1", 2, false, {2147483647, 1}},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        // The lines end with a carriage return and a line feed here, so the last value of a line
        // is read in front of both.
        ASSERT_TRUE(f.LoadText(std::string(c.line) + "\r\n"));
        // Filled with -7, a value that none of the lines holds, to make untouched entries visible.
        std::vector<int> values(static_cast<size_t>(c.perItem), -7);
        int id = -7;
        ASSERT_TRUE(f.block->ReadData(values.data(), c.perItem, 1, c.ids ? &id : nullptr))
            << c.line;
        std::vector<int> got;
        if (c.ids)
            got.push_back(id);
        got.insert(got.end(), values.begin(), values.end());
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST(JRFBlockReadData, FloatsFromText)
{
    // The float-array reader stores FLT_MAX for a value it can't read.
    const float U = FLT_MAX;
    // With resultRules, a bad value becomes FLT_MAX and reading goes on behind it: "1 2 x 4" gives
    // 1, 2, FLT_MAX, 4, and a bad ID becomes -1. The buffer reader has other rules: with 3 values
    // a short line leaves the rest untouched, with 4 the rest becomes 0.
    struct Case
    {
        const char* line;
        int perItem;
        bool ids;
        bool resultRules;            // the float-array reader; else the caller-buffer reader
        std::vector<float> expected; // id first when ids; -7 = left as it was
    } cases[] = {
        {"2.5", 1, false, true, {2.5f}},
        {"abc", 1, false, true, {U}},
        {"3 x", 1, true, true, {3.0f, U}},
        {"x", 1, true, true, {-1.0f, U}},
        {"1 2 x 4", 4, false, true, {1.0f, 2.0f, U, 4.0f}},
        {"id 1 2 3 4", 4, true, true, {-1.0f, 1.0f, 2.0f, 3.0f, 4.0f}},
        {"1 2", 3, false, false, {1.0f, 2.0f, -7.0f}},
        {"6 0.5", 1, true, false, {6.0f, 0.5f}},
        {"1 2 x", 4, false, false, {1.0f, 2.0f, 0.0f, 0.0f}},
        {"1.5e3,2 -0", 4, false, false, {1500.0f, 2.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        ASSERT_TRUE(f.LoadText(std::string(c.line) + "\n"));
        std::vector<float> got;
        if (c.resultRules)
        {
            BKFloatArray values;
            BKIntArray ids;
            ASSERT_TRUE(values.Alloc(c.perItem, -1, true));
            ASSERT_TRUE(ids.Alloc(1, -1, true));
            ASSERT_TRUE(f.block->ReadData(values, c.perItem, 1, c.ids ? &ids : nullptr)) << c.line;
            if (c.ids)
                got.push_back(static_cast<float>(ids[0]));
            for (int k = 0; k < c.perItem; ++k)
                got.push_back(values[k]);
        }
        else
        {
            // Prefilled with -7 like the int buffer, so that the row "1 2" with 3 values can show
            // its last entry untouched.
            std::vector<float> values(static_cast<size_t>(c.perItem), -7.0f);
            int id = -7;
            ASSERT_TRUE(f.block->ReadData(values.data(), c.perItem, 1, c.ids ? &id : nullptr))
                << c.line;
            if (c.ids)
                got.push_back(static_cast<float>(id));
            got.insert(got.end(), values.begin(), values.end());
        }
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST(JRFBlockReadData, SeveralItemsOneLineEach)
{
    Fixture f;
    // The ID comes first on a line, so "2 20" gives ID 2 and value 20. The comment line is passed
    // over and uses up no item.
    ASSERT_TRUE(f.LoadText("1 10\n2 20\n# comment between\n3 30\n*FOO 1\n"));
    BKIntArray values;
    BKIntArray ids;
    // The ID array gets its size from the caller, while the value array is left empty for the
    // reader to size.
    ASSERT_TRUE(ids.Alloc(3, -1, true));
    ASSERT_TRUE(f.block->ReadData(values, 1, 3, &ids));
    ASSERT_EQ(values.GetCount(), 3);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[2], 30);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 3);
}

TEST(JRFBlockReadData, BinaryItemsInEveryForm)
{
    for (const JRFFileOptions& options : kBinaryForms)
    {
        const std::string form = options.bigEndian    ? "big-endian"
                                 : options.compressed ? "compressed"
                                                      : "little";
        {
            // A new file and fixture for each kind of item, so that every read starts at the
            // beginning of its own data section.
            Fixture f;
            JRFFixtureBuilder file(options);
            ASSERT_TRUE(
                f.LoadBinary(file, file.NewBytes().Int(7).Vec(1, 2, 3).Int(9).Vec(4, 5, 6)));
            BKVectorArray v;
            BKIntArray ids;
            ASSERT_TRUE(v.Alloc(2, -1, true));
            ASSERT_TRUE(ids.Alloc(2, -1, true));
            ASSERT_TRUE(f.block->ReadData(v, 2, &ids)) << form;
            EXPECT_EQ(ids[0], 7);
            EXPECT_EQ(ids[1], 9);
            EXPECT_EQ(v[1].x, 4.0f);
            EXPECT_EQ(v[1].z, 6.0f);
        }
        {
            Fixture f;
            JRFFixtureBuilder file(options);
            ASSERT_TRUE(f.LoadBinary(file, file.NewBytes().Vec(1, 2, 3).Vec(-4, 5, 6)));
            BKVectorArray v;
            ASSERT_TRUE(v.Alloc(2, -1, true));
            ASSERT_TRUE(f.block->ReadData(v, 2, nullptr)) << form;
            EXPECT_EQ(v[1].x, -4.0f);
        }
        {
            Fixture f;
            JRFFixtureBuilder file(options);
            // Two items of two ints, each behind its ID. The buffer holds the values without the
            // IDs, item after item, so item 1 starts at index 2 with the 3.
            ASSERT_TRUE(f.LoadBinary(file, file.NewBytes().Ints({100, 1, 2, 101, 3, 4})));
            int values[4];
            int ids[2];
            ASSERT_TRUE(f.block->ReadData(values, 2, 2, ids)) << form;
            EXPECT_EQ(ids[1], 101);
            EXPECT_EQ(values[2], 3);
            EXPECT_EQ(values[3], 4);
        }
        {
            Fixture f;
            JRFFixtureBuilder file(options);
            // The ID and the value of an item have different types but the same size of four
            // bytes, so they alternate in the section.
            ASSERT_TRUE(f.LoadBinary(file, file.NewBytes().Int(5).Float(0.5f).Int(6).Float(-2.0f)));
            BKFloatArray values;
            BKIntArray ids;
            ASSERT_TRUE(values.Alloc(2, -1, true));
            ASSERT_TRUE(ids.Alloc(2, -1, true));
            ASSERT_TRUE(f.block->ReadData(values, 1, 2, &ids)) << form;
            EXPECT_EQ(values[1], -2.0f);
            EXPECT_EQ(ids[0], 5);
        }
        {
            Fixture f;
            JRFFixtureBuilder file(options);
            JRFBytes data = file.NewBytes();
            // Value i is i * 0.5, so the last of the 4 items of 3 floats ends with 11 * 0.5 = 5.5.
            for (int i = 0; i < 12; ++i)
                data.Float(static_cast<float>(i) * 0.5f);
            ASSERT_TRUE(f.LoadBinary(file, data));
            float matrix[12];
            ASSERT_TRUE(f.block->ReadData(matrix, 3, 4, nullptr)) << form;
            EXPECT_EQ(matrix[11], 5.5f);
        }
        {
            Fixture f;
            JRFFixtureBuilder file(options);
            ASSERT_TRUE(f.LoadBinary(file, file.NewBytes().Ints({3, 4, 5})));
            // Left without a size on purpose: the int-array reader makes room for the number of
            // values per item times the items, here 1 * 3.
            BKIntArray values;
            ASSERT_TRUE(f.block->ReadData(values, 1, 3, nullptr)) << form;
            ASSERT_EQ(values.GetCount(), 3);
            EXPECT_EQ(values[2], 5);
        }
    }
}

TEST(JRFBlockReadData, CountsBeyondTheDataFailWithoutLooping)
{
    for (const JRFFileOptions& options : kBinaryForms)
    {
        Fixture f;
        JRFFixtureBuilder file(options);
        // The section holds 12 bytes, which both requests below exceed.
        ASSERT_TRUE(f.LoadBinary(file, file.NewBytes().Ints({1, 2, 3})));
        // The request is for 4 * 500000000 ints, or 8000000000 bytes. That doesn't fit in 32 bits,
        // so a size check with a narrower product could wrap and let it through.
        BKIntArray values;
        // Far more items than the section holds: refused before anything is allocated.
        EXPECT_FALSE(f.block->ReadData(values, 4, 500000000, nullptr));
        EXPECT_EQ(f.block->GetErrorCode(), 1105);
        EXPECT_EQ(values.GetCapacity(), 0);
        // The read error now belongs to the block, and the parser is free for further use.
        EXPECT_FALSE(f.parser.HasError());
        f.block->ClearError();
        // One item too many is refused as well: 4 ints need 16 bytes and the section has 12.
        int buffer[4];
        EXPECT_FALSE(f.block->ReadData(buffer, 1, 4, nullptr));
        EXPECT_EQ(f.block->GetErrorCode(), 1105);
        f.block->Close();
    }
}

TEST(JRFBlockReadData, RefusedCalls)
{
    Fixture f;
    ASSERT_TRUE(f.LoadText("1 2 3\n"));
    // These calls fail before any item is read, with the block's own code 1200 rather than the
    // file error 1105. For an empty or negative count, the raw buffer reader says "nodes" and the
    // int-array reader says "values".
    struct Case
    {
        const char* name;
        bool parsed;
        int count;
        bool intArray;
        const char* message;
    } cases[] = {
        {"not parsed", false, 1, false, "Block not parsed"},
        {"no items", true, 0, false, "No nodes in block. Cannot read block"},
        {"negative count", true, -3, false, "No nodes in block. Cannot read block"},
        {"no items, int array", true, 0, true, "No values in block. Cannot read block"},
    };
    for (const Case& c : cases)
    {
        // The error of the previous row has to go first, so that the code and message checked
        // belong to this row.
        f.block->ClearError();
        f.block->SetParsed(c.parsed);
        BKIntArray values;
        int raw[3];
        const bool ok = c.intArray ? f.block->ReadData(values, 1, c.count, nullptr)
                                   : f.block->ReadData(raw, 3, c.count, nullptr);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(f.block->GetErrorCode(), 1200) << c.name;
        EXPECT_EQ(f.block->ErrorMessage(), std::string(c.message) + "\nBlock Type: *NODES. ID: 4")
            << c.name;
    }
    f.block->ClearError();
    f.block->SetParsed(true);
    // The vector array has no room for two items and is refused; unlike the int array, it isn't
    // sized by the reader.
    BKVectorArray small;
    EXPECT_FALSE(f.block->ReadData(small, 2, nullptr));
}

// ---------------------------------------------------------------------------------------
// Block database

namespace
{
// Shared by the tests below and raised by each DBBlock destructor, so a test that checks it has to
// set it to 0 first.
int g_deleted = 0;

// A block with any type and ID and no parser, since the database tests never read from a file. Its
// destructor makes the end of a block visible.
class DBBlock : public JRFUnknownBlock
{
public:
    DBBlock(int type, int id) : JRFUnknownBlock(nullptr, id) { m_iBlockType = type; }
    ~DBBlock() override { ++g_deleted; }
};

// Lists the IDs by position, which shows the order the database keeps within one type.
std::vector<int> IDs(const JRFBlockDB& db, int type)
{
    std::vector<int> ids;
    for (int i = 0; i < db.GetNumBlocks(type); ++i)
        ids.push_back(db.GetBlock(type, i)->GetID());
    return ids;
}
} // namespace

TEST(JRFBlockDatabase, OrderLookupAndReplacement)
{
    g_deleted = 0;
    {
        JRFBlockDB db;
        bool replaced = false;
        // Added out of order on purpose; the positions read below have to follow the IDs.
        for (int id : {3, 1, 2})
            ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_NODES, id), &replaced));
        EXPECT_FALSE(replaced);
        EXPECT_EQ(IDs(db, JRF_NODES), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(db.GetBlock(JRF_NODES, 3), nullptr);
        EXPECT_EQ(db.GetBlock(JRF_NODES, -1), nullptr);

        for (int id : {10, 20, 30, 40, 50})
            ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_SET, id), &replaced));
        for (int id : {0, 1, 2})
            ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_RESULTS, id), &replaced));
        // The rows with -1 cover an ID in a gap, one past the end, one before the start, a
        // negative ID, a type without blocks and a type number outside the table.
        struct Find
        {
            int type;
            int id;
            int index;
        } finds[] = {{JRF_RESULTS, 0, 0}, {JRF_NODES, 3, 2}, {JRF_SET, 40, 3},  {JRF_SET, 10, 0},
                     {JRF_SET, 50, 4},    {JRF_SET, 25, -1}, {JRF_SET, 60, -1}, {JRF_SET, 5, -1},
                     {JRF_SET, -1, -1},   {JRF_USER, 1, -1}, {99, 1, -1}};
        for (const Find& f : finds)
        {
            EXPECT_EQ(db.FindBlockIndex(f.type, f.id), f.index) << f.type << " " << f.id;
            JRFBlock* block = db.FindBlock(f.type, f.id);
            EXPECT_EQ(block ? block->GetID() : -1, f.index < 0 ? -1 : f.id);
        }
        // The position is where a new ID would go: 25 belongs between 20 and 30, so 2. An ID that
        // exists gives -1, and one above all others gives the count, 5.
        EXPECT_EQ(db.GetInsertPosition(JRF_SET, 25), 2);
        EXPECT_EQ(db.GetInsertPosition(JRF_SET, 30), -1);
        EXPECT_EQ(db.GetInsertPosition(JRF_SET, 1), 0);
        EXPECT_EQ(db.GetInsertPosition(JRF_SET, 99), 5);

        // Type order: nodes (3), results (3), sets (5).
        EXPECT_EQ(db.GetBlockByIndex(3)->GetBlockType(), JRF_RESULTS);
        // The index runs through all types: past the 3 nodes, index 4 is the second result block,
        // whose ID is 1.
        EXPECT_EQ(db.GetBlockByIndex(4)->GetID(), 1);
        // 3 nodes and 3 results come before the sets, so index 10 is the fifth set. Index 11
        // equals the total and gives null.
        EXPECT_EQ(db.GetBlockByIndex(10)->GetID(), 50);
        EXPECT_EQ(db.GetBlockByIndex(11), nullptr);
        EXPECT_EQ(db.GetBlockByIndex(-1), nullptr);

        // The same type and ID as a block already stored. The old block is released and destroyed,
        // the new one takes its place, and the number of nodes stays 3.
        DBBlock* second = new DBBlock(JRF_NODES, 2);
        replaced = false;
        ASSERT_TRUE(db.AddBlock(second, &replaced));
        EXPECT_TRUE(replaced);
        EXPECT_EQ(g_deleted, 1);
        EXPECT_EQ(db.FindBlock(JRF_NODES, 2), second);
        // The database holds the only reference to the new block.
        EXPECT_EQ(second->GetRefCount(), 1);
        EXPECT_EQ(IDs(db, JRF_NODES), (std::vector<int>{1, 2, 3}));

        // Negative IDs: the first is kept, a second is refused, neither can be found.
        DBBlock* negative = new DBBlock(JRF_USER, -1);
        DBBlock* again = new DBBlock(JRF_USER, -1);
        EXPECT_TRUE(db.AddBlock(negative, &replaced));
        EXPECT_FALSE(db.AddBlock(again, &replaced));
        // A refused block gets no reference from the database, so it still belongs to the caller,
        // who deletes it.
        EXPECT_EQ(again->GetRefCount(), 0);
        delete again;
        EXPECT_EQ(db.GetNumBlocks(JRF_USER), 1);
        EXPECT_EQ(db.FindBlockIndex(JRF_USER, -1), -1);
        EXPECT_FALSE(db.AddBlock(nullptr, &replaced));

        // Reset after the refused block was deleted, so that the count below covers the database's
        // own blocks only.
        g_deleted = 0;
        db.DeleteAllBlocks();
        // 3 nodes, 3 results, 5 sets and 1 block with a negative ID make 12.
        EXPECT_EQ(g_deleted, 12);
        EXPECT_EQ(db.GetBlockByIndex(0), nullptr);
        // The emptied database takes blocks again. This one stays in it until the end of the scope
        // and makes the count 13.
        ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_NODES, 1), &replaced));
    }
    // The destructor releases what is left.
    EXPECT_EQ(g_deleted, 13);
}

// Blocks that arrive out of ID order: the same order, replacements and refusals as blocks
// that arrive in order, also for look-ups between the adds.
TEST(JRFBlockDatabase, BlocksOutOfOrder)
{
    // Positions count from 0 within adds. In {9, 7, 8, 7, 6} the second 7, at position 3, replaces
    // the first. In the row with negative IDs the second -1 is refused, while -5 is still
    // accepted.
    struct Case
    {
        const char* name;
        std::vector<int> adds;
        std::vector<int> order;
        // Positions in adds of the blocks that replace an earlier one, and of the refused.
        std::vector<size_t> replacing;
        std::vector<size_t> refused;
    };
    const Case cases[] = {
        {"descending", {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, {}, {}},
        {"descending with a repeated ID", {9, 7, 8, 7, 6}, {6, 7, 8, 9}, {3}, {}},
        {"repeated ID while still in order", {1, 2, 2, 0, 2}, {0, 1, 2}, {2, 4}, {}},
        {"negative IDs", {3, -1, 2, -1, -5}, {-5, -1, 2, 3}, {}, {3}},
        {"repeat of the first", {10, 30, 20, 10, 40}, {10, 20, 30, 40}, {3}, {}},
    };
    for (const Case& c : cases)
    {
        g_deleted = 0;
        JRFBlockDB db;
        std::vector<DBBlock*> kept;
        for (size_t i = 0; i < c.adds.size(); ++i)
        {
            // The pointer stays valid after a successful add, since the database then keeps the
            // block alive until it is replaced or the database ends.
            auto* block = new DBBlock(JRF_DESCRIPTION, c.adds[i]);
            bool replaced = false;
            const bool refused =
                std::find(c.refused.begin(), c.refused.end(), i) != c.refused.end();
            EXPECT_EQ(db.AddBlock(block, &replaced), !refused) << c.name << " " << i;
            EXPECT_EQ(replaced,
                      std::find(c.replacing.begin(), c.replacing.end(), i) != c.replacing.end())
                << c.name << " " << i;
            if (refused)
            {
                // The database didn't take it, so it is destroyed here, which also raises
                // g_deleted.
                delete block;
                continue;
            }
            // Every block added so far is found by its ID while the adds go on.
            if (c.adds[i] >= 0)
            {
                EXPECT_EQ(db.FindBlock(JRF_DESCRIPTION, c.adds[i]), block) << c.name << " " << i;
            }
            // Look-ups that find nothing are mixed in between the adds as well and mustn't disturb
            // the order.
            EXPECT_EQ(db.FindBlock(JRF_DESCRIPTION, 100), nullptr) << c.name;
            EXPECT_EQ(db.FindBlock(JRF_DESCRIPTION, -1), nullptr) << c.name;
            kept.push_back(block);
        }
        // Replaced blocks are destroyed by the database and refused ones by the loop above. The
        // remaining blocks are still alive at this point and don't count.
        EXPECT_EQ(g_deleted, static_cast<int>(c.replacing.size() + c.refused.size())) << c.name;
        EXPECT_EQ(IDs(db, JRF_DESCRIPTION), c.order) << c.name;
        for (size_t k = 0; k < c.order.size(); ++k)
        {
            const int id = c.order[k];
            // A block with a negative ID has a position but can't be found by its ID. In the order
            // {-5, -1, 2, 3}, ID 2 is found at index 2, while -1 gives -1.
            EXPECT_EQ(db.FindBlockIndex(JRF_DESCRIPTION, id), id < 0 ? -1 : static_cast<int>(k))
                << c.name << " " << id;
            EXPECT_EQ(db.GetBlockByIndex(static_cast<int>(k))->GetID(), id) << c.name;
        }
    }
}

TEST(JRFBlockDatabase, LookUpsBetweenAddsOutOfOrder)
{
    JRFBlockDB db;
    bool replaced = false;
    // The second ID is lower than the first, so the next look-ups meet a list that was filled out
    // of order.
    for (int id : {9, 7})
        ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_DESCRIPTION, id), &replaced));
    ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_NODES, 1), &replaced));
    EXPECT_EQ(db.GetBlock(JRF_DESCRIPTION, 0)->GetID(), 7);
    // With 7 and 9 stored, 8 belongs at position 1. Asking adds nothing; the 8 itself comes with
    // the next adds.
    EXPECT_EQ(db.GetInsertPosition(JRF_DESCRIPTION, 8), 1);
    for (int id : {8, 6, 10})
        ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_DESCRIPTION, id), &replaced));
    EXPECT_EQ(db.GetNumBlocks(JRF_DESCRIPTION), 5);
    // Type order: nodes first, then the descriptions in ID order.
    EXPECT_EQ(db.GetBlockByIndex(1)->GetID(), 6);
    EXPECT_EQ(IDs(db, JRF_DESCRIPTION), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_FALSE(replaced);
    // The blocks are deleted straight after an add out of order, with no look-up in between.
    ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_DESCRIPTION, 5), &replaced));
    db.DeleteAllBlocks();
    EXPECT_EQ(db.GetNumBlocks(JRF_DESCRIPTION), 0);
    ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_DESCRIPTION, 2), &replaced));
    // Once more a lower ID after a higher one: the order has to be restored in the emptied
    // database too, with nothing left over from the earlier blocks.
    ASSERT_TRUE(db.AddBlock(new DBBlock(JRF_DESCRIPTION, 1), &replaced));
    EXPECT_EQ(IDs(db, JRF_DESCRIPTION), (std::vector<int>{1, 2}));
    EXPECT_FALSE(replaced);
}

TEST(JRFBlockDatabase, ReferenceCounting)
{
    g_deleted = 0;
    DBBlock* block = new DBBlock(JRF_NODES, 1);
    // A new block starts with a count of 0, so the first reference makes it 1.
    EXPECT_EQ(block->AddRef(), 1);
    EXPECT_EQ(block->AddRef(), 2);
    EXPECT_EQ(block->Release(), 1);
    EXPECT_EQ(g_deleted, 0);
    // The count reaches 0 and the block destroys itself, so the pointer mustn't be used after this
    // call.
    EXPECT_EQ(block->Release(), 0);
    EXPECT_EQ(g_deleted, 1);
}
