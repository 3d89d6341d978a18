// The set block: text and binary forms, index mapping, the item counts, the writers and the
// refusal of inconsistent or oversized input.
#include "JRFTransformTestSupport.h"

#include "BKOJRFSetBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using jrftransform::Find;
using jrftransform::Parse;
using jrftransform::SaveText;
using jrftransform::Values;
using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
struct ItemBlock
{
    int blockID;
    std::vector<int> items;
};

void ExpectItemBlocks(const JRFSetBlock& set, const std::vector<ItemBlock>& expected)
{
    ASSERT_EQ(set.GetNumItemBlocks(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "item block " << i);
        EXPECT_EQ(set.GetItemBlock(static_cast<int>(i))->m_iBlockID, expected[i].blockID);
        EXPECT_THAT(Values(set.GetItemBlock(static_cast<int>(i))->m_aItems),
                    ElementsAreArray(expected[i].items));
    }
}

JRFSetBlock* ReadSet(JRFParser& parser, int id)
{
    auto* set = Find<JRFSetBlock>(parser, JRF_SET, id);
    if (set)
    {
        EXPECT_TRUE(set->ReadBlock()) << kavtest::JRFErrorChain(*set);
    }
    return set;
}
} // namespace

TEST(JRFSetBlock, TextFixtureReadsIndicesFromZeroAndIdsAsWritten)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/set_indices.jrf"));
    auto* indices = Find<JRFSetBlock>(*parser, JRF_SET, 5);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(kavtest::U8(indices->GetName()), "Left wing");
    EXPECT_EQ(indices->GetSetID(), 12);
    EXPECT_EQ(indices->GetGeometryID(), 1);
    EXPECT_EQ(indices->GetItemType(), 4);
    EXPECT_FALSE(indices->GetMapItemIDs());
    // Parsed, not read and no announced total: the count is unknown.
    EXPECT_EQ(indices->GetNumItems(), INT_MAX);
    ASSERT_TRUE(indices->ReadBlock()) << kavtest::JRFErrorChain(*indices);
    ExpectItemBlocks(*indices, {{3, {0, 1, 2}}, {4, {6}}});
    EXPECT_EQ(indices->GetNumItems(), 4);
    EXPECT_EQ(indices->GetNumEntries(), 4);

    // Freed, the records and their block ids stay; a second read gives the same items.
    ASSERT_TRUE(indices->FreeBlock());
    EXPECT_EQ(indices->GetNumItemBlocks(), 2);
    EXPECT_EQ(indices->GetItemBlock(0)->m_aItems.GetCount(), 0);
    EXPECT_EQ(indices->GetNumItems(), INT_MAX);
    ASSERT_TRUE(indices->ReadBlock());
    ExpectItemBlocks(*indices, {{3, {0, 1, 2}}, {4, {6}}});

    auto* ids = Find<JRFSetBlock>(*parser, JRF_SET, 6);
    ASSERT_NE(ids, nullptr);
    EXPECT_TRUE(ids->GetMapItemIDs());
    EXPECT_EQ(ids->GetGeometryID(), -1);
    // The announced total wins whatever the block holds.
    EXPECT_EQ(ids->GetNumItems(), 7);
    ASSERT_TRUE(ids->ReadBlock());
    ExpectItemBlocks(*ids, {{3, {100, 205}}});
    EXPECT_EQ(ids->GetNumItems(), 7);
}

TEST(JRFSetBlock, TextWriterAddsOneToIndicesAndMatchesGolden)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/set_indices.jrf"));
    JRFSetBlock* blocks[] = {ReadSet(*parser, 5), ReadSet(*parser, 6)};
    ASSERT_NE(blocks[0], nullptr);
    ASSERT_NE(blocks[1], nullptr);
    const std::string path = jrftransform::WriteFile(*parser, "set.jrf", false, false,
                                                     [&]
                                                     {
                                                         for (JRFSetBlock* block : blocks)
                                                             EXPECT_TRUE(block->WriteBlock())
                                                                 << kavtest::JRFErrorChain(*block);
                                                     });
    EXPECT_EQ(kavtest::ReadFileBytes(path),
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/transform/set_indices.golden")));
}

TEST(JRFSetBlock, RoundTripThroughEveryWrittenForm)
{
    auto source = Parse(kavtest::DataPath("jrf/transform/set_indices.jrf"));
    JRFSetBlock* blocks[] = {ReadSet(*source, 5), ReadSet(*source, 6)};
    ASSERT_NE(blocks[0], nullptr);
    ASSERT_NE(blocks[1], nullptr);
    const struct
    {
        bool binary;
        bool compressed;
    } forms[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(testing::Message()
                     << "binary " << form.binary << " compressed " << form.compressed);
        const std::string path =
            jrftransform::WriteFile(*source, "set_round.jrf", form.binary, form.compressed,
                                    [&]
                                    {
                                        for (JRFSetBlock* block : blocks)
                                            EXPECT_TRUE(block->WriteBlock())
                                                << kavtest::JRFErrorChain(*block);
                                    });
        auto parser = Parse(path);
        JRFSetBlock* indices = ReadSet(*parser, 5);
        ASSERT_NE(indices, nullptr);
        EXPECT_EQ(kavtest::U8(indices->GetName()), "Left wing");
        EXPECT_EQ(indices->GetSetID(), 12);
        EXPECT_EQ(indices->GetGeometryID(), 1);
        EXPECT_FALSE(indices->GetMapItemIDs());
        ExpectItemBlocks(*indices, {{3, {0, 1, 2}}, {4, {6}}});
        JRFSetBlock* ids = ReadSet(*parser, 6);
        ASSERT_NE(ids, nullptr);
        EXPECT_TRUE(ids->GetMapItemIDs());
        EXPECT_EQ(ids->GetNumItems(), 7);
        ExpectItemBlocks(*ids, {{3, {100, 205}}});
    }
}

TEST(JRFSetBlock, TextEdgeCases)
{
    const struct
    {
        const char* name;
        const char* block;
        bool readOK;
        std::vector<ItemBlock> expected;
        int errorCode;
        const char* error;
    } cases[] = {
        {"block without # and non-numeric set id",
         "*SET 1\n%SET_ID abc\n%MAP_ITEM_IDS\n%BLOCK\n4\n",
         true,
         {{0, {4}}},
         0,
         ""},
        {"no %BLOCK at all", "*SET 1\n%NAME \"empty\"\n", true, {}, 0, ""},
        {"empty later item block, ids",
         "*SET 1\n%MAP_ITEM_IDS\n%BLOCK #2\n5\n%BLOCK #3\n",
         true,
         {{2, {5}}, {3, {}}},
         0,
         ""},
        {"empty later item block, indices",
         "*SET 1\n%BLOCK #2\n5\n%BLOCK #3\n",
         false,
         {},
         1007,
         "Internal JRF Error!"},
        // Each "%BLOCK" is its own record, also when the first holds no items.
        {"empty first item block, ids",
         "*SET 1\n%MAP_ITEM_IDS\n%BLOCK #2\n%BLOCK #3\n7\n8\n",
         true,
         {{2, {}}, {3, {7, 8}}},
         0,
         ""},
        {"directive between item lines",
         "*SET 1\n%MAP_ITEM_IDS\n%BLOCK #2\n7\n%NAME \"x\"\n8\n",
         true,
         {{2, {7, 8}}},
         0,
         ""},
        {"last line without line end",
         "*SET 1\n%MAP_ITEM_IDS\n%BLOCK #2\n17\n1234",
         true,
         {{2, {17, 1234}}},
         0,
         ""},
        {"unknown directive and CRLF",
         "*SET 1\r\n%FOO 3\r\n%BLOCK #9\r\n2\r\n3\r\n",
         true,
         {{9, {1, 2}}},
         0,
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto parser = Parse(SaveText("set.jrf", c.block));
        auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 1);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->ReadBlock(), c.readOK) << kavtest::JRFErrorChain(*set);
        if (c.readOK)
        {
            ExpectItemBlocks(*set, c.expected);
        }
        else
        {
            EXPECT_EQ(kavtest::JRFErrorCode(*set), c.errorCode);
            EXPECT_THAT(kavtest::JRFErrorChain(*set), HasSubstr(c.error));
            EXPECT_FALSE(set->IsDataRead());
        }
    }
    auto parser = Parse(SaveText("set.jrf", "*SET 1\n%SET_ID abc\n%BLOCK\n4\n"));
    EXPECT_EQ(Find<JRFSetBlock>(*parser, JRF_SET, 1)->GetSetID(), 0);
}

TEST(JRFSetBlock, TextRefusals)
{
    EXPECT_THAT(
        jrftransform::ParseFailure(SaveText("set.jrf", "*SET 1\n%SET_ID 3\n4\n%BLOCK #1\n")),
        HasSubstr("SetBlock has data before the first %BLOCK identifier."));

    auto parser = Parse(SaveText("set.jrf", "*SET 1\n%SET_ID 3\n"));
    auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 1);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->ReadBlock());
    EXPECT_EQ(set->GetNumItemBlocks(), 0);
    std::string error;
    const std::string path = jrftransform::WriteFile(*parser, "out.jrf", false, false,
                                                     [&]
                                                     {
                                                         EXPECT_FALSE(set->WriteBlock());
                                                         error = kavtest::JRFErrorChain(*set);
                                                     });
    EXPECT_THAT(error, HasSubstr("No item blocks in block"));
    EXPECT_THAT(error, HasSubstr("Block Type: *SET. ID: 1"));
    // Nothing of the refused block reaches the file.
    EXPECT_EQ(kavtest::ReadFileBytes(path), "*JRF-1.00\n\n");
}

namespace
{
class JRFSetBlockBinary : public testing::TestWithParam<jrftransform::BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // Header fields after header size and data size, extra zero bytes appended.
    static JRFBytes Header(const JRFFixtureBuilder& file, int numItemBlocks, int mapIDs,
                           int itemKind = 4, size_t extra = 0)
    {
        JRFBytes header = file.NewBytes();
        header.Int(21).C80("  Rim  ").Int(itemKind).Int(mapIDs).Int(numItemBlocks).Int(3).Int(0);
        header.Zeros(extra);
        return header;
    }
    // Two item blocks: sub-header 12 with items 1, 2, 10; sub-header 16 (4 unknown bytes)
    // with items 5, 6.
    static JRFBytes Items(const JRFFixtureBuilder& file)
    {
        JRFBytes data = file.NewBytes();
        data.Ints({12, 8, 3, 1, 2, 10});
        data.Ints({16, 9, 2, -77, 5, 6});
        return data;
    }
};
} // namespace

TEST_P(JRFSetBlockBinary, ReadsHeaderAndItemBlocks)
{
    for (const size_t extra : {size_t(0), size_t(1024 - 112)})
    {
        SCOPED_TRACE(testing::Message() << "header size " << 112 + extra);
        JRFFixtureBuilder file = NewFile();
        file.Block(JRF_SET, 2, Header(file, 2, 0, 4, extra), Items(file));
        auto parser = Parse(file.Save("set.jrf"));
        auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 2);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(kavtest::U8(set->GetName()), "Rim");
        EXPECT_EQ(set->GetSetID(), 21);
        EXPECT_EQ(set->GetGeometryID(), 3);
        ASSERT_EQ(set->GetNumItemBlocks(), 2);
        EXPECT_EQ(set->GetItemBlock(1)->m_iBlockID, 9);
        EXPECT_EQ(set->GetNumItems(), INT_MAX);
        ASSERT_TRUE(set->ReadBlock()) << kavtest::JRFErrorChain(*set);
        ExpectItemBlocks(*set, {{8, {0, 1, 9}}, {9, {4, 5}}});
        EXPECT_EQ(set->GetNumItems(), 5);
    }
}

// A section above 4096 bytes is stored bzip2-compressed in compressed files; both passes
// walk it.
TEST_P(JRFSetBlockBinary, LargeSection)
{
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    std::vector<int> expected;
    data.Ints({12, 4, 1500});
    for (int i = 0; i < 1500; ++i)
    {
        data.Int(3 * i);
        expected.push_back(3 * i);
    }
    data.Ints({12, 5, 1, 9});
    file.Block(JRF_SET, 2, Header(file, 2, 1), data);
    auto parser = Parse(file.Save("set.jrf"));
    auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 2);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetNumItemBlocks(), 2);
    EXPECT_EQ(set->GetItemBlock(1)->m_iBlockID, 5);
    ASSERT_TRUE(set->ReadBlock()) << kavtest::JRFErrorChain(*set);
    ExpectItemBlocks(*set, {{4, expected}, {5, {9}}});
}

TEST_P(JRFSetBlockBinary, TextWriterStatesElementSetForAnyItemKind)
{
    JRFFixtureBuilder file = NewFile();
    file.Block(JRF_SET, 2, Header(file, 2, 1, 7), Items(file));
    auto parser = Parse(file.Save("set.jrf"));
    auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 2);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetItemType(), 7);
    ASSERT_TRUE(set->ReadBlock());
    ExpectItemBlocks(*set, {{8, {1, 2, 10}}, {9, {5, 6}}});
    const std::string path = jrftransform::WriteFile(*parser, "out.jrf", false, false,
                                                     [&] { EXPECT_TRUE(set->WriteBlock()); });
    EXPECT_EQ(kavtest::ReadFileBytes(path),
              "*JRF-1.00\n\n*SET 2\n%NAME \"Rim\"\n%SET_ID 21\n"
              "%GEOMETRY_ID 3\n%TOTAL_NUM_ITEMS 5\n%ELEMENT_SET\n"
              "%MAP_ITEM_IDS\n%BLOCK #8\n1\n2\n10\n%BLOCK #9\n5\n6\n\n");
}

TEST_P(JRFSetBlockBinary, RefusesBadSizesAndCounts)
{
    const struct
    {
        const char* name;
        int headerSize; // 0: computed
        int numItemBlocks;
        std::vector<int> data;
        bool parses;
        const char* error;
    } cases[] = {
        {"header size 1025",
         1025,
         2,
         {12, 8, 3, 1, 2, 10, 12, 9, 2, 5, 6},
         false,
         "Illegal header size found."},
        {"header size 111",
         111,
         2,
         {12, 8, 3, 1, 2, 10, 12, 9, 2, 5, 6},
         false,
         "Illegal header size found."},
        {"sub-header size 11", 0, 1, {11, 8, 1, 1}, false, "Illegal header size found."},
        {"huge number of item blocks",
         0,
         2000000000,
         {12, 8, 1, 1},
         false,
         "Illegal number of item blocks found."},
        {"negative number of item blocks",
         0,
         -1,
         {12, 8, 1, 1},
         false,
         "Illegal number of item blocks found."},
        {"huge item count", 0, 1, {12, 8, 2000000000, 1}, false, "Illegal number of items found."},
        {"negative item count", 0, 1, {12, 8, -5, 1}, false, "Illegal number of items found."},
        {"item block without items",
         0,
         1,
         {12, 8, 0},
         true,
         "No values in block. Cannot read block"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = NewFile();
        JRFBytes header = Header(file, c.numItemBlocks, 1);
        if (c.headerSize > 112)
            header.Zeros(static_cast<size_t>(c.headerSize - 112));
        JRFBytes data = file.NewBytes();
        for (int v : c.data)
            data.Int(v);
        JRFBlockFrame frame;
        if (c.headerSize > 0)
            frame.headerSize = c.headerSize;
        file.Block(JRF_SET, 2, header, data, frame);
        const std::string path = file.Save("set.jrf");
        if (!c.parses)
        {
            const std::string error = jrftransform::ParseFailure(path);
            EXPECT_THAT(error, HasSubstr(c.error));
            EXPECT_THAT(error, HasSubstr("Block Type: *SET. ID: 2"));
            continue;
        }
        auto parser = Parse(path);
        auto* set = Find<JRFSetBlock>(*parser, JRF_SET, 2);
        ASSERT_NE(set, nullptr);
        EXPECT_FALSE(set->ReadBlock());
        EXPECT_EQ(kavtest::JRFErrorCode(*set), 1200);
        EXPECT_THAT(kavtest::JRFErrorChain(*set), HasSubstr(c.error));
        EXPECT_FALSE(set->IsDataRead());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFSetBlockBinary, testing::ValuesIn(jrftransform::kBinaryForms),
                         jrftransform::FormName);
