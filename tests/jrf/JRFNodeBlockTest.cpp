/*
 * Checks that node blocks give the same coordinates, IDs and ID lookup whether they come from text
 * or binary files, and that the writer produces files the reader takes back. Binary input is built
 * by AddNodeBlock() from a node list, which ExpectNodes() then compares with the block. A parse
 * settles whether the block has IDs; the nodes themselves arrive with ReadBlock() and go with
 * FreeBlock(). Damaged sizes and counts have to fail with code 1200, and the failed reads tested
 * here must leave no section open in the parser.
 */
#include "BKOJRFNodeBlocks.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// The ID is ignored where a block is expected or written without IDs; the tables then put 0 there.
struct Node
{
    int id;
    float x, y, z;
};

// Answers the parser even after a failed parse, so callers still have to check the block they look
// up.
std::unique_ptr<JRFParser> Parse(const std::string& path)
{
    auto parser = std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Null if there is no such block or it is of another class.
JRFNodeBlock* NodeBlock(JRFParser& parser, int id)
{
    return dynamic_cast<JRFNodeBlock*>(parser.FindBlock(JRF_NODES, id));
}

void ExpectNodes(JRFNodeBlock& block, const std::vector<Node>& expected, bool withIDs)
{
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(expected.size()));
    EXPECT_EQ(block.HasNodeIDs(), withIDs);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const BKVector& v = block.GetNodes()[static_cast<int>(i)];
        // Compared without a tolerance: reading and writing must give back the same floats.
        EXPECT_EQ(v, BKVector(expected[i].x, expected[i].y, expected[i].z)) << "node " << i;
        if (withIDs)
        {
            EXPECT_EQ(block.GetNodeIDs()[static_cast<int>(i)], expected[i].id) << "node " << i;
        }
    }
}

// A binary node block: header fields with-IDs flag and count, then the node records.
void AddNodeBlock(JRFFixtureBuilder& file, int id, int withIDsFlag, const std::vector<Node>& nodes,
                  const JRFBlockFrame& frame = {})
{
    JRFBytes data = file.NewBytes();
    for (const Node& n : nodes)
    {
        // Records take 16 bytes with an ID and 12 without. A flag of 2 goes into the header as it
        // is, but its records have no ID, as for 0.
        if (withIDsFlag == 1)
            data.Int(n.id);
        data.Vec(n.x, n.y, n.z);
    }
    file.Block(JRF_NODES, id, file.NewBytes().Int(withIDsFlag).Int(static_cast<int>(nodes.size())),
               data, frame);
}

// The IDs fall by 3 from 1000, so ID and position differ, and a lookup that just answered its
// argument would be noticed. Node 1 is {997, 0.5, -1.25, 1.001}. From node 334 on the IDs are
// negative, starting with -2.
std::vector<Node> Grid(int count)
{
    std::vector<Node> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back({1000 - 3 * i, 0.5f * static_cast<float>(i),
                         -1.25f * static_cast<float>(i % 7), static_cast<float>(i % 13) + 1e-3f});
    return nodes;
}
} // namespace

TEST(JRFNodeBlock, TextWithIDsReadsCoordinatesIDsAndLookup)
{
    auto parser = Parse(kavtest::DataPath("jrf/node/nodes_with_ids.jrf"));
    JRFNodeBlock* block = NodeBlock(*parser, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->HasNodeIDs()) << "from the directive, before reading";
    // The count is still 0 although the parse succeeded: it comes from the nodes in memory.
    EXPECT_EQ(block->GetNumEntries(), 0);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectNodes(*block, {{7, 1.5f, 2, 3}, {12, -0.4f, 0, 1000}, {9, 0, 0, -2.25f}}, true);

    // The IDs are out of order, so a position cannot be derived from the size of an ID. An unknown
    // ID gives -1, including 0 and the negative of a known one.
    const struct
    {
        int id, index;
    } lookups[] = {{7, 0}, {12, 1}, {9, 2}, {8, -1}, {0, -1}, {-7, -1}};
    for (const auto& c : lookups)
        EXPECT_EQ(block->GetNodeIndex(c.id), c.index) << "ID " << c.id;
    EXPECT_EQ(kavtest::U8(block->GetDescription()), "*NODES - ID: 1\nNum nodes: 3\nWith ID: 1");
}

TEST(JRFNodeBlock, TextWithoutIDsIndexIsTheIDAndEmptyBlocksRead)
{
    auto parser = Parse(kavtest::DataPath("jrf/node/nodes_without_ids.jrf"));
    JRFNodeBlock* two = NodeBlock(*parser, 2);
    JRFNodeBlock* empty = NodeBlock(*parser, 3);
    JRFNodeBlock* plain = NodeBlock(*parser, 4);
    ASSERT_TRUE(two && empty && plain);

    ASSERT_TRUE(two->ReadBlock()) << kavtest::JRFErrorChain(*two);
    ExpectNodes(*two, {{0, 1.5f, 2, 3}, {0, -1, -2, -3.5f}}, false);
    // Without IDs a number inside the range is its own index. With two nodes that holds for 0 and
    // 1, while -1 and 2 lie just outside and give -1.
    for (int n : {-1, 0, 1, 2})
        EXPECT_EQ(two->GetNodeIndex(n), n == 0 || n == 1 ? n : -1) << n;

    // A block without nodes is read successfully; index 0 is then already out of range.
    ASSERT_TRUE(empty->ReadBlock());
    EXPECT_EQ(empty->GetNumEntries(), 0);
    EXPECT_EQ(empty->GetNodeIndex(0), -1);

    ASSERT_TRUE(plain->ReadBlock());
    ExpectNodes(*plain, {{0, 0, 0, 1}}, false);
}

// Directives match as a whole and in upper case. The parse alone is checked, without ReadBlock(),
// so the same data line of four values can stand after both ID kinds.
TEST(JRFNodeBlock, TextDirectiveOtherThanTheIDKindsFailsTheParse)
{
    const struct
    {
        const char* directive;
        bool ok;
    } cases[] = {{"%WITH_ID", true},
                 {"%NO_ID", true},
                 {"%WITH_IDS", false},
                 {"%with_id", false},
                 {"%DIMENSION 3", false}};
    for (const auto& c : cases)
    {
        const std::string path = kavtest::SandboxDir() + "/directive.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(path, std::string("*JRF-1.00\n*NODES 1\n") +
                                                      c.directive + "\n1 2 3 4\n"));
        JRFParser parser(nullptr, BKString(path.c_str()));
        EXPECT_EQ(parser.ParseFile(nullptr), c.ok) << c.directive;
        if (!c.ok)
        {
            EXPECT_EQ(kavtest::JRFErrorCode(parser), 1200) << c.directive;
            EXPECT_THAT(kavtest::JRFErrorChain(parser),
                        HasSubstr("Unknown Identifier found in block.\nBlock Type: *NODES. ID: 1"));
        }
    }
}

// The sizes follow from 16 bytes a node with IDs and 12 without: 400 * 12 and 300 * 16 both give
// 4800, above the limit of 4096, while 341 * 12 = 4092 and 256 * 16 = 4096 stay raw. The limit
// itself thus still counts as small.
TEST(JRFNodeBlock, BinaryFormsReadInBothByteOrders)
{
    const struct
    {
        bool bigEndian, compressed;
        int withIDsFlag, count;
    } cases[] = {
        {false, false, 1, 3},  {true, false, 1, 3},
        {false, false, 0, 2},  {true, false, 2, 2},  // any flag but 1 means no IDs
        {false, true, 1, 3},   {true, true, 0, 3},   // small: stored raw after size word -1
        {false, true, 0, 400}, {true, true, 1, 300}, // above 4096 bytes: bzip2
        {true, true, 0, 400},                        // bzip2 without IDs, swapped in place
        {false, true, 0, 341}, {true, true, 1, 256}, // 4092 and 4096 bytes: still raw
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "bigEndian " << c.bigEndian << " compressed " << c.compressed << " flag "
                     << c.withIDsFlag << " count " << c.count);
        JRFFixtureBuilder file({.bigEndian = c.bigEndian, .compressed = c.compressed});
        const std::vector<Node> nodes = Grid(c.count);
        AddNodeBlock(file, 4, c.withIDsFlag, nodes);
        auto parser = Parse(file.Save("nodes.jrf"));
        JRFNodeBlock* block = NodeBlock(*parser, 4);
        ASSERT_NE(block, nullptr);
        // Known from the header before any node is read.
        EXPECT_EQ(block->HasNodeIDs(), c.withIDsFlag == 1);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectNodes(*block, nodes, c.withIDsFlag == 1);
        if (c.withIDsFlag == 1)
        {
            // With three nodes the IDs are 1000, 997 and 994, so looking up 994 has to give 2.
            EXPECT_EQ(block->GetNodeIndex(nodes.back().id), c.count - 1);
        }

        // Freed and read again: the same data.
        ASSERT_TRUE(block->FreeBlock());
        // Freeing drops the nodes and with them the count, so the second read has to fill both
        // again.
        EXPECT_EQ(block->GetNumEntries(), 0);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectNodes(*block, nodes, c.withIDsFlag == 1);
    }
}

// In the dense case 2 is a gap inside the range from -2 to 3, while 4 and -3 lie next to its ends.
// The sparse IDs span 4000000000, more than a 32-bit int holds, so a lookup must neither compute
// that range in int nor allocate a table for it.
TEST(JRFNodeBlock, IDLookupOverDenseSparseAndRepeatedIDs)
{
    const struct
    {
        const char* what;
        std::vector<int> ids;
        std::vector<std::pair<int, int>> lookups; // ID, expected position
    } cases[] = {
        {"dense, unordered, negative",
         {-2, 3, 0, 1},
         {{-2, 0}, {3, 1}, {0, 2}, {2, -1}, {4, -1}, {-3, -1}}},
        {"sparse", {5, 2000000000, -2000000000}, {{2000000000, 1}, {-2000000000, 2}, {6, -1}}},
        {"repeated", {4, 4, 5}, {{5, 2}, {6, -1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Node> nodes;
        for (int id : c.ids)
            nodes.push_back({id, static_cast<float>(id), 0, 0});
        JRFFixtureBuilder file({.bigEndian = true});
        AddNodeBlock(file, 1, 1, nodes);
        auto parser = Parse(file.Save("ids.jrf"));
        JRFNodeBlock* block = NodeBlock(*parser, 1);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        for (const auto& [id, position] : c.lookups)
            EXPECT_EQ(block->GetNodeIndex(id), position) << "ID " << id;
        // The string object makes this compare characters; two const char pointers would be
        // compared by address.
        if (std::string(c.what) == "repeated")
        {
            // ID 4 stands at positions 0 and 1. Which of them is answered is left open; the ID
            // found there has to be 4.
            EXPECT_EQ(block->GetNodeIDs()[block->GetNodeIndex(4)], 4);
        }
    }
}

// The smallest header has four ints: header size, data size, ID flag and count, 16 bytes together.
// Longer ones are accepted up to 1024.
TEST(JRFNodeBlock, BinaryHeaderSizesFromSixteenToTheLimit)
{
    const struct
    {
        int headerSize;
        bool ok;
    } cases[] = {{16, true}, {20, true}, {1024, true}, {15, false}, {1025, false}, {-16, false}};
    for (const auto& c : cases)
    {
        JRFFixtureBuilder file;
        JRFBytes fields = file.NewBytes().Int(1).Int(1);
        // Fills the header up to the stated size, so that for 20 and 1024 the data begin where the
        // size says. The condition also keeps the difference positive before the cast to an
        // unsigned type.
        if (c.headerSize > 16)
            fields.Zeros(static_cast<size_t>(c.headerSize - 16));
        JRFBlockFrame frame;
        frame.headerSize = c.headerSize;
        file.Block(JRF_NODES, 1, fields, file.NewBytes().Int(5).Vec(1, 2, 3), frame);
        JRFParser parser(nullptr, BKString(file.Save("header.jrf").c_str()));
        ASSERT_EQ(parser.ParseFile(nullptr), c.ok) << c.headerSize;
        if (!c.ok)
        {
            EXPECT_EQ(kavtest::JRFErrorCode(parser), 1200);
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr("Illegal header size found."));
            continue;
        }
        JRFNodeBlock* block = NodeBlock(parser, 1);
        ASSERT_TRUE(block && block->ReadBlock()) << c.headerSize;
        ExpectNodes(*block, {{5, 1, 2, 3}}, true);
    }
}

// The data section holds one node of 12 bytes. A count of 2 would need 24 bytes, and two billion
// nodes need 24000000000, which overflows 32 bits. The parse refuses negative counts; one that is
// too large passes it and fails in ReadBlock().
TEST(JRFNodeBlock, CountsThatTheDataCannotHoldFailWithoutAllocating)
{
    const struct
    {
        bool compressed;
        int count;
        bool parses;
    } cases[] = {{false, 2, true},         {false, 2000000000, true}, {true, 2000000000, true},
                 {false, INT32_MAX, true}, {false, -1, false},        {true, -5, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compressed " << c.compressed << " count " << c.count);
        JRFFixtureBuilder file({.compressed = c.compressed});
        file.Block(JRF_NODES, 1, file.NewBytes().Int(0).Int(c.count), file.NewBytes().Vec(1, 2, 3));
        JRFParser parser(nullptr, BKString(file.Save("count.jrf").c_str()));
        ASSERT_EQ(parser.ParseFile(nullptr), c.parses) << kavtest::JRFErrorChain(parser);
        if (!c.parses)
        {
            EXPECT_EQ(kavtest::JRFErrorCode(parser), 1200);
            continue;
        }
        JRFNodeBlock* block = NodeBlock(parser, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Error reading node values"));
        // No capacity means that the count was checked against the data before memory was
        // requested for it.
        EXPECT_EQ(block->GetNodes().GetCapacity(), 0);
        EXPECT_FALSE(parser.IsInMemory()) << "the section is ended on the way out";
    }
}

TEST(JRFNodeBlock, DamagedCompressedSectionFailsTheRead)
{
    JRFFixtureBuilder file({.compressed = true});
    JRFBlockFrame frame;
    frame.cutSection = 40;
    // 400 nodes without IDs make 4800 bytes, enough for the section to be really compressed; a
    // section of up to 4096 bytes would be stored raw and not reach the unpacking.
    AddNodeBlock(file, 1, 0, Grid(400), frame);
    JRFParser parser(nullptr, BKString(file.Save("cut.jrf").c_str()));
    // The parse does not notice the damage, as it shows when ReadBlock() unpacks the section.
    ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
    JRFNodeBlock* block = NodeBlock(parser, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
    EXPECT_THAT(kavtest::JRFErrorChain(*block),
                HasSubstr("Error reading data section of a block into memory"));
    // The parser must be out of its memory mode after the failure too, or later reads would not go
    // to the file.
    EXPECT_FALSE(parser.IsInMemory());
}

namespace
{
// Writes one node block with the parser's writer; answers the file's bytes.
std::string WriteNodes(bool binary, bool compressed, const std::vector<Node>& nodes, bool withIDs)
{
    const std::string path = kavtest::SandboxDir() + "/written.jrf";
    // A parser without an input file is enough for writing; the block reaches the output through
    // it.
    JRFParser parser;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed));
    JRFNodeBlock block(&parser, 5);
    EXPECT_TRUE(block.GetNodes().Alloc(static_cast<int>(nodes.size()), -1, true));
    // The ID array is what tells the writer which form to use: left empty, the block is written
    // without IDs.
    if (withIDs)
    {
        EXPECT_TRUE(block.GetNodeIDs().Alloc(static_cast<int>(nodes.size()), -1, true));
    }
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        block.GetNodes()[static_cast<int>(i)] = BKVector(nodes[i].x, nodes[i].y, nodes[i].z);
        if (withIDs)
            block.GetNodeIDs()[static_cast<int>(i)] = nodes[i].id;
    }
    EXPECT_TRUE(block.WriteBlock()) << kavtest::JRFErrorChain(block);
    // Closed before the bytes are read back, so that the whole output is in the file.
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}
} // namespace

// "%WITH_ID" is written for blocks with IDs, and no directive at all for the others. Numbers take
// their short form: 2 without a fraction, 1e-5 as "1e-05".
TEST(JRFNodeBlock, TextWriterGolden)
{
    EXPECT_EQ(WriteNodes(false, false, {{7, 1.5f, 2, 3}, {-2, -0.25f, 1e-5f, 123456}}, true),
              "*JRF-1.00\n\n*NODES 5\n%WITH_ID\n7 1.5 2 3\n-2 -0.25 1e-05 123456\n\n");
    EXPECT_EQ(WriteNodes(false, false, {{0, 0, -1, 0.5f}}, false),
              "*JRF-1.00\n\n*NODES 5\n0 -1 0.5\n\n");
}

// Both compressed cases stay within the limit for raw storage, with 5 * 12 = 60 and 256 * 16 =
// 4096 bytes, so the comparison of bytes does not depend on compressed output.
TEST(JRFNodeBlock, BinaryWriterMatchesTheFixtureBytes)
{
    const struct
    {
        bool compressed, withIDs;
        int count;
    } cases[] = {{false, true, 3}, {false, false, 2}, {true, false, 5}, {true, true, 256}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compressed " << c.compressed << " IDs " << c.withIDs
                                        << " count " << c.count);
        const std::vector<Node> nodes = Grid(c.count);
        JRFFixtureBuilder expected({.compressed = c.compressed});
        AddNodeBlock(expected, 5, c.withIDs ? 1 : 0, nodes);
        EXPECT_EQ(WriteNodes(true, c.compressed, nodes, c.withIDs), expected.Bytes());
    }
}

// 500 nodes make 6000 bytes without IDs and 8000 with them, both above 4096, so the compressed
// binary cases really pack and unpack. The three loops give eight combinations, text with the
// compression flag set among them.
TEST(JRFNodeBlock, WrittenFilesReadBack)
{
    const std::vector<Node> nodes = Grid(500);
    for (bool binary : {false, true})
        for (bool compressed : {false, true})
            for (bool withIDs : {false, true})
            {
                SCOPED_TRACE(testing::Message() << binary << compressed << withIDs);
                // Saved under a second name, as WriteNodes() uses its own file again in the next
                // round.
                kavtest::WriteFileBytes(kavtest::SandboxDir() + "/back.jrf",
                                        WriteNodes(binary, compressed, nodes, withIDs));
                auto parser = Parse(kavtest::SandboxDir() + "/back.jrf");
                JRFNodeBlock* block = NodeBlock(*parser, 5);
                ASSERT_TRUE(block && block->ReadBlock());
                ExpectNodes(*block, nodes, withIDs);
            }
}

// Two IDs for three nodes are a mismatch, whereas an empty ID array would mean a block without
// IDs.
TEST(JRFNodeBlock, WriterRefusesIDCountMismatchBeforeWritingAnything)
{
    const std::string path = kavtest::SandboxDir() + "/mismatch.jrf";
    for (bool binary : {false, true})
    {
        JRFParser parser;
        parser.SetOutputFileName(BKString(path.c_str()));
        ASSERT_TRUE(parser.CreateOutputFile(binary, false));
        JRFNodeBlock block(&parser, 1);
        ASSERT_TRUE(block.GetNodes().Alloc(3, -1, true));
        ASSERT_TRUE(block.GetNodeIDs().Alloc(2, -1, true));
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("Num IDs differs from num. nodes"));
        ASSERT_TRUE(parser.CloseOutputFile());
        // The file holds what CreateOutputFile() and CloseOutputFile() leave, the same bytes as a
        // builder without blocks. A check made after the block's header was written would leave a
        // partial block here.
        EXPECT_EQ(kavtest::ReadFileBytes(path),
                  binary ? JRFFixtureBuilder().Bytes() : std::string("*JRF-1.00\n\n"));
    }
}
