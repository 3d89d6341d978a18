/*
 * Checks how JRFResultBlock is parsed, read, queried and written, as text and as binary with plain
 * or compressed sections. ParseFile only finds the blocks and takes in their directives or header;
 * the values come later, through ReadBlock or the first array accessor, so many tests look at a
 * block both before and after that step. Input is a stored data file, a short text saved by the
 * test, or bytes put together by AddResultBlock. WriteResult goes the other way, from a block in
 * memory to file bytes, which are compared with expected bytes or parsed again and handed to
 * ExpectValues.
 */
#include "BKOJRFParser.h"
#include "BKOJRFStepBlocks.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using kavtest::JRFSection;
using testing::HasSubstr;

namespace
{
// A failed parse is recorded but the parser is still returned, so callers check the block they
// look up for null before using it. Tests that expect a parse error build their own JRFParser
// instead.
std::unique_ptr<JRFParser> Parse(const std::string& path)
{
    auto parser = std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Puts the version line and an empty line before the blocks, so callers pass only what follows. A
// second call with the same name writes to the same path.
std::string SaveText(const std::string& name, const std::string& blocks)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n\n" + blocks));
    return path;
}

// Null when the parser has no results block of that ID or the block is of another class. The tests
// use the pointer only while the parser lives and never delete it.
JRFResultBlock* Result(JRFParser& parser, int id)
{
    return dynamic_cast<JRFResultBlock*>(parser.FindBlock(JRF_RESULTS, id));
}

// One expected result item. Scalar blocks use x alone, and id counts only where the block stores
// IDs.
struct Value
{
    int id;
    float x, y, z;
};

// Marks "no override" in AddResultBlock. It cannot be -1, because -1 is itself a count that a test
// announces.
constexpr int kCountOfValues = INT32_MIN;

// Header fields of a binary result block and its data section; announced overrides the count.
void AddResultBlock(JRFFixtureBuilder& file, int id, int dimension, int mapTo, int kind,
                    int withIDs, const std::vector<Value>& values, const JRFBlockFrame& frame = {},
                    int announced = kCountOfValues)
{
    // The data section interleaves IDs and values: with IDs and dimension 3 each item is id, x, y,
    // z.
    JRFBytes data = file.NewBytes();
    for (const Value& v : values)
    {
        // Only the flag value 1 puts IDs into the data, which matches the reader: it takes a flag
        // such as 2 as "no IDs".
        if (withIDs == 1)
            data.Int(v.id);
        // Any dimension other than 1 gets three floats, so a header that says 2 still comes with
        // full vectors.
        if (dimension == 1)
            data.Float(v.x);
        else
            data.Vec(v.x, v.y, v.z);
    }
    // An override changes the header alone and the data keeps its real length; announcing 3 over
    // two scalars leaves 8 bytes where 12 are needed.
    const int count = announced == kCountOfValues ? static_cast<int>(values.size()) : announced;
    file.Block(JRF_RESULTS, id, file.NewBytes().Ints({dimension, mapTo, kind, withIDs, count}),
               data, frame);
}

// Distinct values for each item: i = 2 gives id 114 and the vector (1, -2, 2.25). The IDs never
// repeat and differ from the item's position, so a lookup that mixed up the two would show. The
// fractions are halves and quarters, exact as floats and short in decimal, so for the counts used
// they pass through text unchanged.
std::vector<Value> Ramp(int count)
{
    std::vector<Value> values;
    for (int i = 0; i < count; ++i)
        values.push_back({100 + 7 * i, 0.5f * static_cast<float>(i), -static_cast<float>(i),
                          static_cast<float>(i % 5) + 0.25f});
    return values;
}

// Call it after a successful read, since an unread block reports no values. The IDs in expected
// must be unique, because each is looked up and must lead back to its own index.
void ExpectValues(JRFResultBlock& block, int dimension, const std::vector<Value>& expected,
                  bool withIDs)
{
    // A fatal check, as the loop indexes the block's arrays by the expected count. It leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(block.GetNumValues(), static_cast<int>(expected.size()));
    EXPECT_EQ(block.HasIDs(), withIDs);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int k = static_cast<int>(i);
        if (dimension == 1)
            EXPECT_EQ(block.m_aScalarValues[k], expected[i].x) << "value " << i;
        else
            EXPECT_EQ(block.m_aVectorValues[k],
                      BKVector(expected[i].x, expected[i].y, expected[i].z))
                << "value " << i;
        if (withIDs)
        {
            EXPECT_EQ(block.m_aIDs[k], expected[i].id) << "value " << i;
            EXPECT_EQ(block.GetIndexOfID(expected[i].id), k);
        }
    }
}
} // namespace

TEST(JRFResultBlock, TextVectorsWithIDsReadValuesAndLookup)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/results.jrf"));
    JRFResultBlock* block = Result(*parser, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->HasIDs()) << "from the directive, before reading";
    // Parsing has counted the two value lines but loaded none, so the parsed count is 2 while the
    // number of values held is still 0.
    EXPECT_EQ(block->GetNumValues(), 0);
    EXPECT_EQ(block->GetNumParsedValues(), 2);
    EXPECT_EQ(block->GetDimension(), 3);

    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectValues(*block, 3, {{5, 1, 2, 3}, {9, 4, 5, 6}}, true);
    EXPECT_EQ(block->GetIndexOfID(9), 1);
    EXPECT_EQ(block->GetIndexOfID(7), -1);
    EXPECT_EQ(kavtest::U8(block->GetDescription()),
              "*RESULTS - ID: 1\nNum dim: 3\nNum results: 2\nMap to block: #1\nMapping type: 0");

    // The argument is a mapping kind, not a block ID. The block maps with kind 0 to block 1, so
    // asking for 0, or for -1 as "whatever kind it has", gives 1, and other kinds give -1.
    const struct
    {
        int kind, expected;
    } maps[] = {{-1, 1}, {0, 1}, {1, -1}, {2, -1}};
    for (const auto& m : maps)
        EXPECT_EQ(block->GetMapToBlockID(m.kind), m.expected) << "kind " << m.kind;

    // Freeing drops the values but keeps what the directives said, so HasIDs stays true and the
    // block can be read a second time with the same result.
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_EQ(block->GetNumValues(), 0);
    EXPECT_TRUE(block->HasIDs());
    ASSERT_TRUE(block->ReadBlock());
    ExpectValues(*block, 3, {{5, 1, 2, 3}, {9, 4, 5, 6}}, true);
}

TEST(JRFResultBlock, TextScalarsWithoutIDsNumberItemsFromOne)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/results.jrf"));
    JRFResultBlock* block = Result(*parser, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->HasIDs());
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ASSERT_EQ(block->GetNumValues(), 4);
    EXPECT_EQ(block->GetMappingType(), JRF_MAP_PER_ELEMENT);
    // Here 1 is the kind, equal to the block's JRF_MAP_PER_ELEMENT, and 4 is the ID of the block
    // it maps to.
    EXPECT_EQ(block->GetMapToBlockID(1), 4);
    EXPECT_EQ(block->m_aScalarValues[0], 1.5f);
    EXPECT_EQ(block->m_aScalarValues[1], -2000.0f);
    EXPECT_EQ(block->m_aScalarValues[2], FLT_MAX) << "a word that is no number is undefined";
    EXPECT_EQ(block->m_aScalarValues[3], 0.25f);
    // With no stored IDs the lookup is the position counted from one: ID 1 is index 0 and ID 4 is
    // index 3. Both neighbours of the range, 0 and 5, must give -1 rather than an index outside
    // the four values.
    for (auto [id, index] : {std::pair{1, 0}, {4, 3}, {0, -1}, {5, -1}, {-1, -1}})
        EXPECT_EQ(block->GetIndexOfID(id), index) << "id " << id;
}

TEST(JRFResultBlock, TextUnreadableLinesStayUndefinedAndLaterDirectivesOverride)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/results.jrf"));
    JRFResultBlock* ids = Result(*parser, 3);
    JRFResultBlock* vectors = Result(*parser, 4);
    ASSERT_TRUE(ids && vectors);

    ASSERT_TRUE(ids->ReadBlock()) << kavtest::JRFErrorChain(*ids);
    ASSERT_EQ(ids->GetNumValues(), 2);
    EXPECT_EQ(ids->GetMappingType(), JRF_MAP_PER_ELEMENT_FACE_NODE);
    // A line that cannot be read still takes its slot, with ID -1 and FLT_MAX as value. The next
    // line therefore stays at index 1, and the lookup of 12 finds it there.
    EXPECT_EQ(ids->m_aIDs[0], -1);
    EXPECT_EQ(ids->m_aScalarValues[0], FLT_MAX);
    EXPECT_EQ(ids->m_aIDs[1], 12);
    EXPECT_EQ(ids->m_aScalarValues[1], 7.5f);
    EXPECT_EQ(ids->GetIndexOfID(12), 1);

    // The mapping is checked before ReadBlock because the directives are settled while parsing.
    EXPECT_EQ(vectors->GetMappingType(), JRF_MAP_PER_ELEMENT_FACE);
    EXPECT_EQ(vectors->GetMapToBlockID(-1), 8);
    ASSERT_TRUE(vectors->ReadBlock()) << kavtest::JRFErrorChain(*vectors);
    ASSERT_EQ(vectors->GetNumValues(), 1);
    EXPECT_EQ(vectors->m_aVectorValues[0].x, 1.0f);
    EXPECT_EQ(vectors->m_aVectorValues[0].y, 2.0f);
}

TEST(JRFResultBlock, TextDirectiveErrorsFailTheParse)
{
    // Each entry follows a "*RESULTS 3" line. A missing number after %DIMENSION is reported like a
    // wrong one, a block ID needs its # sign, and directive names are case-sensitive, so %per_node
    // is unknown.
    const struct
    {
        const char* lines;
        const char* message;
    } cases[] = {
        {"%DIMENSION 2\n1\n", "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"%DIMENSION\n1\n", "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"%PER_NODE 1\n1\n", "No node block ID specified in %PER_NODE. Missing #ID."},
        {"%PER_ELEMENT_FACE\n1\n", "No node block ID specified in %PER_ELEMENT_FACE. Missing #ID."},
        {"%PER_POLYGON_NODE\n1\n", "No node block ID specified in %PER_POLYGON_NODE. Missing #ID."},
        {"%PER_POLYGON_NODE #1\n1\n", "Resultsmapping %PER_POLYGON_NODE is not implemented."},
        {"%per_node #1\n1\n", "Unknown Identifier found in block."},
        {"%NAME \"x\"\n1\n", "Unknown Identifier found in block."},
        // A directive among the values would be read as a value and lose the last one.
        {"%PER_NODE #1\n1\n%DIMENSION 1\n2\n", "Directive found between the result values."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        JRFParser parser(
            nullptr, BKString(SaveText("bad.jrf", std::string("*RESULTS 3\n") + c.lines).c_str()));
        EXPECT_FALSE(parser.ParseFile(nullptr));
        EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
        // The error chain names the block as well as the cause, so a user can find the place in a
        // large file.
        EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr("Block Type: *RESULTS. ID: 3"));
        // A block whose directives fail is not left behind in the parser, where a later lookup
        // could pick it up half set.
        EXPECT_EQ(parser.FindBlock(JRF_RESULTS, 3), nullptr);
    }
}

TEST(JRFResultBlock, BinaryBlocksReadInBothByteOrdersAndSectionKinds)
{
    // Five shapes, each written in two byte orders and with plain or compressed sections, make 20
    // files.
    const struct
    {
        int dimension, withIDs, count;
    } kinds[] = {{1, 0, 3}, {1, 1, 4}, {3, 0, 2}, {3, 1, 300}, {2, 1, 2}};
    for (bool big : {false, true})
        for (bool compressed : {false, true})
            for (const auto& k : kinds)
            {
                SCOPED_TRACE(testing::Message()
                             << "big " << big << " compressed " << compressed << " dim "
                             << k.dimension << " ids " << k.withIDs << " count " << k.count);
                JRFFixtureBuilder file({.bigEndian = big, .compressed = compressed});
                const std::vector<Value> values = Ramp(k.count);
                AddResultBlock(file, 7, k.dimension, 3, JRF_MAP_PER_ELEMENT_NODE, k.withIDs,
                               values);
                auto parser = Parse(file.Save("results.jrf"));
                JRFResultBlock* block = Result(*parser, 7);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(block->HasIDs(), k.withIDs == 1);
                EXPECT_EQ(block->GetMappingType(), JRF_MAP_PER_ELEMENT_NODE);
                // The two threes mean different things: the argument is the kind
                // JRF_MAP_PER_ELEMENT_NODE, the result is the block ID passed to AddResultBlock.
                EXPECT_EQ(block->GetMapToBlockID(3), 3);
                ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
                // A dimension other than 1 is read as three-component vectors.
                ExpectValues(*block, k.dimension == 1 ? 1 : 3, values, k.withIDs == 1);
            }
}

TEST(JRFResultBlock, BinaryLongerHeaderIsSkippedAndOtherIDFlagsMeanNoIDs)
{
    // The header has seven integers instead of five. The reader must find the data by the header's
    // stated size; starting right after the count would take 77 and 88 for data. The ID flag is 2,
    // and the 8 data bytes are just enough for two scalars without IDs.
    JRFFixtureBuilder file;
    JRFBytes data = file.NewBytes().Float(1.5f).Float(-3.0f);
    file.Block(JRF_RESULTS, 2, file.NewBytes().Ints({1, 5, JRF_MAP_PER_NODE, 2, 2, 77, 88}), data);
    auto parser = Parse(file.Save("long.jrf"));
    JRFResultBlock* block = Result(*parser, 2);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectValues(*block, 1, {{0, 1.5f, 0, 0}, {0, -3.0f, 0, 0}}, false);
}

TEST(JRFResultBlock, BinaryCountsThatDoNotFitTheSectionAreRefused)
{
    const std::vector<Value> two = Ramp(2);
    // All cases start from two scalars without IDs, 8 bytes of data, and spoil one thing. The huge
    // count would need 8000000000 bytes, more than a 32-bit integer holds, so a size product that
    // wrapped around must not let it pass.
    const struct
    {
        const char* name;
        bool compressed;
        int announced;
        JRFBlockFrame frame;
        const char* message;
    } cases[] = {
        {"header too short",
         false,
         kCountOfValues,
         {.headerSize = 24},
         "Illegal header size found."},
        {"header too long",
         false,
         kCountOfValues,
         {.headerSize = 1025},
         "Illegal header size found."},
        {"negative count", false, -1, {}, "does not fit the data section"},
        {"count beyond the data", false, 3, {}, "does not fit the data section"},
        {"huge count", false, 2000000000, {}, "does not fit the data section"},
        {"compressed count beyond the payload",
         true,
         3,
         {.section = JRFSection::Raw},
         "does not fit the data section"},
        {"end marker missing",
         false,
         kCountOfValues,
         {.endMarker = 5},
         "End of block marker not found at expected position."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file({.compressed = c.compressed});
        AddResultBlock(file, 4, 1, 1, 0, 0, two, c.frame, c.announced);
        JRFParser parser(nullptr, BKString(file.Save("bad.jrf").c_str()));
        // The refusal comes from ParseFile already, before anything is allocated for values by a
        // ReadBlock call.
        EXPECT_FALSE(parser.ParseFile(nullptr));
        EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
    }
}

// The array accessors read an unread block first and answer only the block's own kind (a
// failing read: BinaryCompressedSectionHoldingLessThanAnnouncedFailsTheRead).
TEST(JRFResultBlock, ArrayAccessorsReadFirstAndAnswerTheirDimensionOnly)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/results.jrf"));
    const struct
    {
        int id;
        bool ids, scalars, vectors;
    } cases[] = {{1, true, false, true}, {2, false, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        JRFResultBlock* block = Result(*parser, c.id);
        ASSERT_NE(block, nullptr);
        // Makes sure the block is unread, so that the accessor below has to do the reading.
        // Freeing a block that was never read succeeds too.
        ASSERT_TRUE(block->FreeBlock());
        EXPECT_EQ(block->GetIDArray() != nullptr, c.ids);
        // GetIDArray triggers the read even when its answer is null, as for block 2, which has
        // values but no IDs.
        EXPECT_TRUE(block->IsDataRead());
        EXPECT_EQ(block->GetScalarArray() != nullptr, c.scalars);
        EXPECT_EQ(block->GetVectorArray() != nullptr, c.vectors);
        const int count =
            c.scalars ? block->GetScalarArray()->GetCount() : block->GetVectorArray()->GetCount();
        EXPECT_EQ(count, block->GetNumParsedValues());
    }
}

TEST(JRFResultBlock, BinaryCompressedSectionHoldingLessThanAnnouncedFailsTheRead)
{
    // The size word promises 400 bytes, the stream holds 8.
    JRFFixtureBuilder file({.compressed = true});
    JRFBytes data = file.NewBytes().Float(1).Float(2);
    // The 100 announced scalars need 400 bytes, which agrees with the size word, so parsing
    // succeeds. Only unpacking the stream shows that 8 bytes are there, and the failure moves to
    // ReadBlock.
    file.Block(JRF_RESULTS, 4, file.NewBytes().Ints({1, 1, 0, 0, 100}), data,
               {.sizeWord = 400, .section = JRFSection::Compressed});
    auto parser = Parse(file.Save("short.jrf"));
    JRFResultBlock* block = Result(*parser, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    // A failed read leaves the block empty and still marked unread, so each accessor below tries
    // again and answers null.
    EXPECT_EQ(block->GetNumValues(), 0);
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
    EXPECT_EQ(block->GetScalarArray(), nullptr) << "the accessors read too, and fail";
    EXPECT_EQ(block->GetIDArray(), nullptr);
}

namespace
{
// Writes one result block built in memory; answers the file's bytes.
std::string WriteResult(bool binary, bool compressed, int dimension,
                        const std::vector<Value>& values, bool withIDs, int kind = JRF_MAP_PER_NODE,
                        int mapTo = 1)
{
    // The default kind, mapping target and the block ID 6 are part of the bytes that
    // BinaryWriterMatchesTheFixtureBytes compares, so a change here has to be made there as well.
    const std::string path = kavtest::SandboxDir() + "/written.jrf";
    JRFParser parser;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed));
    JRFResultBlock block(&parser, 6);
    block.m_iDimension = dimension;
    block.m_iMappingType = kind;
    block.m_iMapToBlockID = mapTo;
    const int n = static_cast<int>(values.size());
    // Only the array that belongs to the dimension is filled; the other stays empty.
    EXPECT_TRUE(dimension == 1 ? block.m_aScalarValues.Alloc(n, -1, true)
                               : block.m_aVectorValues.Alloc(n, -1, true));
    // The ID array alone decides whether IDs are written: left empty, the text form says %NO_ID.
    if (withIDs)
    {
        EXPECT_TRUE(block.m_aIDs.Alloc(n, -1, true));
    }
    for (int i = 0; i < n; ++i)
    {
        if (dimension == 1)
            block.m_aScalarValues[i] = values[i].x;
        else
            block.m_aVectorValues[i] = BKVector(values[i].x, values[i].y, values[i].z);
        if (withIDs)
            block.m_aIDs[i] = values[i].id;
    }
    EXPECT_TRUE(block.WriteBlock()) << kavtest::JRFErrorChain(block);
    // The output file is closed before its bytes are read back, so that the answer holds the
    // complete file.
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}
} // namespace

TEST(JRFResultBlock, TextWriterGolden)
{
    // Fixes the text layout byte for byte: ID directive, dimension, mapping, one line per value
    // and an empty line at the end. Numbers carry six significant digits, so FLT_MAX appears as
    // 3.40282e+38 while 123456 stays whole.
    EXPECT_EQ(WriteResult(false, false, 1, {{0, 1.5f, 0, 0}, {0, FLT_MAX, 0, 0}, {0, -1e-5f, 0, 0}},
                          false),
              "*JRF-1.00\n\n*RESULTS 6\n%NO_ID\n%DIMENSION 1\n%PER_NODE "
              "#1\n1.5\n3.40282e+38\n-1e-05\n\n");
    EXPECT_EQ(WriteResult(false, false, 3, {{7, 1, 2.5f, -3}, {9, 0, 0, 123456}}, true,
                          JRF_MAP_PER_ELEMENT_FACE_NODE, 12),
              "*JRF-1.00\n\n*RESULTS 6\n%WITH_ID\n%DIMENSION 3\n%PER_ELEMENT_FACE_NODE #12\n"
              "7 1 2.5 -3\n9 0 0 123456\n\n");
    EXPECT_EQ(WriteResult(false, false, 1, {{4, 2, 0, 0}}, true, JRF_MAP_PER_ELEMENT, 3),
              "*JRF-1.00\n\n*RESULTS 6\n%WITH_ID\n%DIMENSION 1\n%PER_ELEMENT #3\n4 2\n\n");
}

TEST(JRFResultBlock, BinaryWriterMatchesTheFixtureBytes)
{
    const struct
    {
        bool compressed;
        int dimension;
        bool withIDs;
        int count;
    } cases[] = {
        {false, 1, false, 3}, {false, 3, true, 2}, {true, 1, true, 5}, {true, 3, false, 400}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.compressed << c.dimension << c.withIDs << c.count);
        const std::vector<Value> values = Ramp(c.count);
        JRFFixtureBuilder expected({.compressed = c.compressed});
        // Whole files are compared, so ID 6, target 1 and JRF_MAP_PER_NODE repeat what WriteResult
        // uses by default, and the builder's default byte order has to be the writer's.
        AddResultBlock(expected, 6, c.dimension, 1, JRF_MAP_PER_NODE, c.withIDs ? 1 : 0, values);
        EXPECT_EQ(WriteResult(true, c.compressed, c.dimension, values, c.withIDs),
                  expected.Bytes());
    }
}

TEST(JRFResultBlock, WrittenFilesReadBack)
{
    const std::vector<Value> values = Ramp(50);
    for (bool binary : {false, true})
        for (int dimension : {1, 3})
            for (bool withIDs : {false, true})
            {
                SCOPED_TRACE(testing::Message() << binary << dimension << withIDs);
                const std::string path = kavtest::SandboxDir() + "/back.jrf";
                // The binary flag is passed for compression too, so the two forms covered are text
                // and compressed binary. WriteResult uses its own file, and its bytes are copied
                // to the one parsed here.
                kavtest::WriteFileBytes(path, WriteResult(binary, binary, dimension, values,
                                                          withIDs, JRF_MAP_PER_ELEMENT, 2));
                auto parser = Parse(path);
                JRFResultBlock* block = Result(*parser, 6);
                ASSERT_TRUE(block && block->ReadBlock());
                EXPECT_EQ(block->GetMapToBlockID(JRF_MAP_PER_ELEMENT), 2);
                ExpectValues(*block, dimension, values, withIDs);
            }
}

TEST(JRFResultBlock, WriterRefusalsWriteNothing)
{
    const std::string path = kavtest::SandboxDir() + "/refused.jrf";
    // Each case breaks one field and keeps the others valid, so the message can only come from
    // that field. The last number is how many IDs to allocate, where 0 leaves the array empty.
    const struct
    {
        int dimension, kind, mapTo, ids;
        const char* message;
    } cases[] = {
        {2, JRF_MAP_PER_NODE, 1, 0, "Result has illegal dimension."},
        {1, JRF_MAP_PER_NODE, -1, 0, "No map to block ID (node or element) specified."},
        {1, JRF_MAP_PER_NODE, 1, 1, "Num IDs differs from num. results"},
        // A mapping line without its directive would read back as a value line.
        {1, 7, 1, 0, "Result has illegal mapping type."},
    };
    for (bool binary : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << binary << " " << c.message);
            JRFParser parser;
            parser.SetOutputFileName(BKString(path.c_str()));
            ASSERT_TRUE(parser.CreateOutputFile(binary, false));
            JRFResultBlock block(&parser, 1);
            block.m_iDimension = c.dimension;
            block.m_iMappingType = c.kind;
            block.m_iMapToBlockID = c.mapTo;
            // Both arrays get two values, so no case is refused for lack of data, and one ID
            // against two results is a true mismatch.
            ASSERT_TRUE(block.m_aScalarValues.Alloc(2, -1, true));
            ASSERT_TRUE(block.m_aVectorValues.Alloc(2, -1, true));
            if (c.ids)
            {
                ASSERT_TRUE(block.m_aIDs.Alloc(c.ids, -1, true));
            }
            EXPECT_FALSE(block.WriteBlock());
            EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr(c.message));
            ASSERT_TRUE(parser.CloseOutputFile());
            // The checks must come before the first output of the block: after a refusal the file
            // holds just what CreateOutputFile wrote, the same bytes as a fixture with no blocks.
            // Every round reuses the path, so the file also has to start afresh each time.
            EXPECT_EQ(kavtest::ReadFileBytes(path),
                      binary ? JRFFixtureBuilder().Bytes() : std::string("*JRF-1.00\n\n"));
        }
}
