/*
 * Checks the 2D plot table block in text and binary form: parsing, reading, freeing, writing and
 * refusing bad input. A parse alone gives the separator and the row count, ReadBlock then loads
 * the values, and WriteBlock refuses a block that has not been read. kTextTables holds what blocks
 * 1 and 2 of plotdata.jrf must contain, and ExpectTable compares a block with one entry after
 * reading it. The binary tests either build a file with JRFFixtureBuilder or convert the text
 * blocks, and they expect no units, since the binary form has no place for them.
 */
#include "BKOJRFPlotBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// One expected table, used for the text form, the binary form and both round trips. names and
// types run in parallel, one entry per column, and each inner vector of rows must be as long as
// names, because ExpectTable indexes it by column.
struct Table
{
    int id;
    const char* name;
    // Compared in ReadsTheTextSections alone; ExpectTable ignores it, as a table read from a
    // binary block has no separator to compare.
    char16_t separator;
    std::vector<const char*> names;
    // May be empty, as in table 2; the block must then report zero units, not one empty unit per
    // column.
    std::vector<const char*> units;
    std::vector<int> types;
    // Row after row.
    std::vector<std::vector<float>> rows;
};

const Table kTextTables[] = {
    // A quoted name holds the separator; a data line may hold several rows; types in any case.
    {1, "Table, one", u',', {"Time, s", "Force"}, {"s", "N"}, {1, 0}, {{0, 1}, {1, 2}, {2, 4.5f}}},
    // A field that is no number is 0.
    {2, "", u'\t', {"a", "b", "c"}, {}, {2, 1, 0}, {{1, 2, 3}, {4, 0, 6}}},
};

// Calls ReadBlock itself, so a caller passes a block that is parsed or freed, not yet read. The
// ASSERT checks on counts come before the loops because the loops index the block's arrays and the
// expected vectors with the same counter; a failed one leaves this helper but not the calling
// test.
void ExpectTable(JRF2DPlotDataBlock& block, const Table& t, bool units)
{
    SCOPED_TRACE(t.id);
    ASSERT_TRUE(block.ReadBlock()) << kavtest::JRFErrorChain(block);
    EXPECT_EQ(kavtest::U8(block.GetName()), t.name);
    const int numVariables = static_cast<int>(t.names.size());
    ASSERT_EQ(block.GetNumEntries(), numVariables);
    ASSERT_EQ(block.GetVariableNames().GetCount(), numVariables);
    for (int i = 0; i < numVariables; ++i)
    {
        EXPECT_EQ(kavtest::U8(block.GetVariableNames()[i]), t.names[i]);
        EXPECT_EQ(block.GetVariableTypes()[i], t.types[i]);
    }
    // With units false the expected count is 0 whatever the table says, which is how one table
    // serves both forms.
    const int numUnits = units ? static_cast<int>(t.units.size()) : 0;
    ASSERT_EQ(block.GetVariableUnits().GetCount(), numUnits);
    for (int i = 0; i < numUnits; ++i)
        EXPECT_EQ(kavtest::U8(block.GetVariableUnits()[i]), t.units[i]);
    ASSERT_EQ(block.GetNumValues(), static_cast<int>(t.rows.size()));
    for (int i = 0; i < numVariables; ++i)
    {
        BKFloatArray values;
        // The block hands out one column at a time while the expectation is stored by row, hence
        // rows[r][i]. For table 1, column 1 gives 1, 2, 4.5, one value from each of the three
        // rows.
        block.GetVariableValues(i, values);
        ASSERT_EQ(values.GetCount(), static_cast<int>(t.rows.size()));
        for (int r = 0; r < values.GetCount(); ++r)
            EXPECT_EQ(values[r], t.rows[r][i]) << "variable " << i << " row " << r;
    }
}

TEST(JRFPlotDataBlock, ReadsTheTextSections)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    for (const Table& t : kTextTables)
        if (auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, t.id))
        {
            EXPECT_EQ(block->GetSeparator(), t.separator);
            // Checked before ReadBlock runs: the row count comes from the parse and does not
            // depend on the values being loaded.
            EXPECT_EQ(block->GetNumRows(), static_cast<int>(t.rows.size()));
            ExpectTable(*block, t, true);
            // After the free the block reports no values, and the second ExpectTable must load
            // them again from the file. A free that lost what the parse found would fail there.
            ASSERT_TRUE(block->FreeBlock());
            EXPECT_EQ(block->GetNumValues(), 0);
            ExpectTable(*block, t, true);
        }
}

TEST(JRFPlotDataBlock, SeparatorDirective)
{
    struct Case
    {
        const char* value;
        char16_t separator; // 0: the check pass fails
    };
    // Blanks around the character are accepted, as in " ;  ", but a missing value, two characters
    // or lower-case "tab" are not. TAB and SPACE are words that stand for their characters.
    const Case cases[] = {
        {" ,", u','}, {" TAB", u'\t'}, {" SPACE", u' '}, {" ;  ", u';'},
        {"", 0},      {" ;,", 0},      {" tab", 0},
    };
    for (const Case& c : cases)
    {
        // The value follows %SEPARATOR directly, so each case brings its own leading blank. One
        // column with one value keeps the data line free of separators, and the same text is valid
        // for each accepted case.
        const std::string text = std::string("*JRF-1.00\n*2DPLOTDATA 5\n%SEPARATOR") + c.value +
                                 "\n%VARIABLE_NAMES\nx\n%DATA\n1\n";
        const std::string path = jrfmisc::SaveText("sep.jrf", text);
        // A bad separator stops the parse, so there is no block to look up and the error is taken
        // from the parse failure, with block type and ID after the message.
        if (c.separator == 0)
        {
            EXPECT_THAT(jrfmisc::ParseFailure(path),
                        HasSubstr("Illegal separator specified\nBlock Type: *2DPLOTDATA. ID: 5"))
                << c.value;
            continue;
        }
        auto parser = jrfmisc::Parse(path);
        auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 5);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetSeparator(), c.separator) << c.value;
    }
}

// Blocks 3 and 4 pass the parse and fail in ReadBlock, so both can be found and asked for their
// errors.
TEST(JRFPlotDataBlock, ReadFailures)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    // No variable names: nothing to read.
    auto* noNames = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 3);
    ASSERT_NE(noNames, nullptr);
    EXPECT_EQ(noNames->GetNumEntries(), 0);
    EXPECT_FALSE(noNames->ReadBlock());
    EXPECT_EQ(kavtest::JRFErrorCode(*noNames), 1006);
    // Two blanks end the line after its first value: the row is incomplete.
    auto* shortRow = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 4);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_FALSE(shortRow->ReadBlock());
    // The whole chain is compared, so the refused line must appear as it stands in the file and no
    // further error may be added to it.
    EXPECT_EQ(kavtest::JRFErrorChain(*shortRow), "1252: Illegal 2D plot line:\n3  4\n\n");
    EXPECT_FALSE(shortRow->IsDataRead());
}

// Three names and six values make two rows by count, and there are also two data lines, so the
// parse sees nothing odd. The read fails on the first line: four values are one full row and one
// value left over, and a row may not continue on the next line. %COMMENT is passed over by both
// passes.
TEST(JRFPlotDataBlock, RowSplitOverLinesFailsAndUnknownDirectivesDoNot)
{
    const std::string path = jrfmisc::SaveText(
        "rows.jrf", "*JRF-1.00\n*2DPLOTDATA 8\n%COMMENT anything\n%VARIABLE_NAMES\nu v w\n"
                    "%DATA\n1 2 3 4\n5 6\n");
    auto parser = jrfmisc::Parse(path);
    auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumRows(), 2);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Illegal 2D plot line:\n1 2 3 4"));
}

TEST(JRFPlotDataBlock, TextWriterWritesTheTableAndReadsItBack)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    auto* first = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 1);
    auto* second = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 2);
    ASSERT_TRUE(first && first->ReadBlock() && second && second->ReadBlock());
    // The two flags select binary and compressed output; both false gives plain text. The callback
    // does the writing and returns whether it went as wanted, which is why the refusal tests below
    // negate WriteBlock. The result is the content of the file, not its path.
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false,
                           [&] { return first->WriteBlock() && second->WriteBlock(); });
    EXPECT_EQ(written, kavtest::ReadFileBytes(kavtest::DataPath("jrf/misc/plotdata_written.jrf")));
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (const Table& t : kTextTables)
        if (auto* block = Find<JRF2DPlotDataBlock>(*again, JRF_2DPLOTDATA, t.id))
            ExpectTable(*block, t, true);
}

// The input row is 1000 times six digits plus 999 blanks, 6999 characters, and is read without
// trouble. The writer's own line for the same table exceeds its limit of 8191, so a table that can
// be read from text cannot always be written as text.
TEST(JRFPlotDataBlock, TextWriterRefusesRowsLongerThanALine)
{
    std::string names, row;
    for (int i = 0; i < 1000; ++i)
    {
        names += (i ? " v" : "v") + std::to_string(i);
        row += i ? " 123456" : "123456";
    }
    const std::string path =
        jrfmisc::SaveText("wide.jrf", "*JRF-1.00\n*2DPLOTDATA 1\n%VARIABLE_NAMES\n" + names +
                                          "\n%DATA\n" + row + "\n");
    auto parser = jrfmisc::Parse(path);
    auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 1);
    ASSERT_TRUE(block && block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return !block->WriteBlock(); });
    // Just the file's first line and a blank line are there: the refusal must come before any part
    // of the block reaches the file.
    EXPECT_EQ(written, "*JRF-1.00\n\n");
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("longer than 8191 characters"));
}

// Two different reasons for refusal: block 1 has columns but was not read, block 3 has no columns
// at all. Neither may leave output behind.
TEST(JRFPlotDataBlock, WriterNeedsTheData)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    auto* unread = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 1);
    auto* noNames = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 3);
    ASSERT_TRUE(unread && noNames);
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false,
                           [&] { return !unread->WriteBlock() && !noNames->WriteBlock(); });
    EXPECT_EQ(written, "*JRF-1.00\n\n");
    EXPECT_THAT(kavtest::JRFErrorChain(*noNames), HasSubstr("No series in block"));
}

class JRFPlotDataBinary : public testing::TestWithParam<BinaryForm>
{
protected:
    // Gives a new builder on each call, so that a test looping over cases starts each file empty.
    // Field bytes are taken from the same builder with NewBytes.
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
};

TEST_P(JRFPlotDataBinary, ReadsNamesTypesAndRows)
{
    const Table& t = kTextTables[1];
    JRFFixtureBuilder file = NewFile();
    // The data section runs by kind: all names in 80 bytes each, then all types, then the values
    // row by row.
    JRFBytes data = file.NewBytes();
    for (const char* n : t.names)
        data.C80(n);
    for (int type : t.types)
        data.Int(type);
    for (const auto& row : t.rows)
        for (float v : row)
            data.Float(v);
    // The header counts 3 and 2 are written by hand and must match the columns and rows of
    // kTextTables[1].
    file.Block(JRF_2DPLOTDATA, 2, file.NewBytes().C80(t.name).Int(3).Int(2), data);
    auto parser = jrfmisc::Parse(file.Save("table.jrf"));
    if (auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 2))
        ExpectTable(*block, t, false);
}

// The data section is the same 176 bytes each time: two names, two types, two floats. The counts
// claim far more: 2 columns by 1000000000 rows need 8000000000 bytes, beyond 32 bits, and
// 300000000 names alone need 24000000000. The last pair needs about 1.3e19 bytes for its values,
// past the signed 64-bit limit of about 9.2e18, so a plain product would wrap.
TEST_P(JRFPlotDataBinary, TableLargerThanItsSectionFailsBeforeAllocating)
{
    // The last pair's product of bytes passes the 64-bit range.
    for (const auto& [variables, rows] :
         {std::pair{2, 1000000000}, std::pair{300000000, 1}, std::pair{1700000000, 1953391981}})
    {
        JRFFixtureBuilder file = NewFile();
        file.Block(JRF_2DPLOTDATA, 1, file.NewBytes().C80("big").Int(variables).Int(rows),
                   file.NewBytes().C80("a").C80("b").Ints({0, 0}).Float(1).Float(2));
        // Such counts pass the parse; the comparison with the data section belongs to ReadBlock.
        // Negative counts are refused earlier, see the next test.
        auto parser = jrfmisc::Parse(file.Save("table.jrf"));
        auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("do not fit into a data section"));
        EXPECT_EQ(block->GetNumValues(), 0);
    }
}

// Each count is negative once while the other is valid, so checking one of them, or just their
// product being -2, is told apart from checking both.
TEST_P(JRFPlotDataBinary, NegativeCountsFailTheParse)
{
    for (const auto& [variables, rows] : {std::pair{-1, 2}, std::pair{2, -1}})
    {
        JRFFixtureBuilder file = NewFile();
        file.Block(JRF_2DPLOTDATA, 1, file.NewBytes().C80("t").Int(variables).Int(rows),
                   file.NewBytes());
        EXPECT_THAT(jrfmisc::ParseFailure(file.Save("table.jrf")), HasSubstr("Illegal table size"));
    }
}

// The source is the text file, whose table 1 has units; these are lost on the way, hence units
// false at the end. WriteFile takes no byte order, so of the test parameter just the compressed
// flag has an effect here.
TEST_P(JRFPlotDataBinary, WrittenAndReadBackKeepsAllButTheUnits)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    std::vector<JRF2DPlotDataBlock*> blocks;
    for (const Table& t : kTextTables)
    {
        blocks.push_back(Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, t.id));
        ASSERT_TRUE(blocks.back() && blocks.back()->ReadBlock());
    }
    jrfmisc::WriteFile(*parser, "out.jrf", true, GetParam().compressed,
                       [&]
                       {
                           bool ok = true;
                           // WriteBlock stands before ok in the expression below, so a failed
                           // block does not keep the later ones from being written.
                           for (auto* b : blocks)
                               ok = b->WriteBlock() && ok;
                           return ok;
                       });
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (const Table& t : kTextTables)
        if (auto* block = Find<JRF2DPlotDataBlock>(*again, JRF_2DPLOTDATA, t.id))
            ExpectTable(*block, t, false);
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFPlotDataBinary, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);
} // namespace

namespace
{
// A round trip would not notice a layout error made alike by writer and reader, so the bytes are
// compared with a file put together field by field.
TEST(JRFPlotDataBlock, BinaryFormAsWritten)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotdata.jrf"));
    auto* block = Find<JRF2DPlotDataBlock>(*parser, JRF_2DPLOTDATA, 1);
    ASSERT_TRUE(block && block->ReadBlock());
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", true, false, [&] { return block->WriteBlock(); });
    // The 96-byte header record, then names, types and the rows; no units.
    JRFFixtureBuilder expected;
    JRFBytes data = expected.NewBytes();
    data.C80("Time, s").C80("Force").Ints({1, 0});
    data.Float(0).Float(1).Float(1).Float(2).Float(2).Float(4.5f);
    // The header fields are 80 bytes of name and two counts, 88 in all; with header size and data
    // size in front they make the 96 bytes named above.
    expected.Block(JRF_2DPLOTDATA, 1, expected.NewBytes().C80("Table, one").Int(2).Int(3), data);
    EXPECT_EQ(written, expected.Bytes());
}
} // namespace
