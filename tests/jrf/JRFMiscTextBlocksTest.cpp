/*
 * Checks how description, user and internal string blocks are parsed, read and written, first from
 * the text fixture texts.jrf, then from binary files built in the test. A parse finds the blocks.
 * ReadBlock() is called before the text of an internal string is checked, while a description
 * answers its text right after the parse. Round trips write through the parser that holds the
 * source and parse the result with a second one. A parser has to stay alive while its blocks are
 * used, so the tests keep it in a local variable.
 */
#include "BKOJRFMiscBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::EndsWith;
using testing::HasSubstr;

namespace
{
std::string U8(const BKString& s)
{
    // The qualification is needed: a plain U8(s) would find this function and call itself without
    // end.
    return kavtest::U8(s);
}

TEST(JRFMiscDescriptionBlock, KeepsTheLinesBetweenBeginAndEnd)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/texts.jrf"));
    auto* block = Find<JRFDescriptionBlock>(*parser, JRF_DESCRIPTION, 1);
    ASSERT_NE(block, nullptr);
    // The blank line is dropped by the line reader; indentation stays.
    const std::string text =
        "First line of the model\nSecond line, after a blank line\n  Third line, indented\n";
    EXPECT_EQ(U8(block->GetText()), text);
    // The count is of kept lines, one for each newline in the text, so the dropped blank line does
    // not add to it.
    EXPECT_EQ(block->GetNumEntries(), 3);
    ASSERT_TRUE(block->ReadBlock());
    ASSERT_TRUE(block->FreeBlock());
    // Freeing takes back the data-read mark, but the text, there since the parse, remains for
    // GetText().
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(U8(block->GetText()), text);

    auto* empty = Find<JRFDescriptionBlock>(*parser, JRF_DESCRIPTION, 2);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumEntries(), 0);
}

TEST(JRFMiscDescriptionBlock, CheckPassNeedsBeginAndEnd)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    // "%BEGINS" shows that the directive has to match as a whole word. The last two cases miss
    // %END in different ways: one runs into the "*USER" line of the next block, the other into the
    // end of the file.
    const Case cases[] = {
        {"first line\n%END\n", "%BEGIN not found in *DESCRIPTION block"},
        {"%BEGINS\n%END\n", "%BEGIN not found in *DESCRIPTION block"},
        {"%BEGIN\ntext\n*USER 1\n", "No end of description block found. Missing %END"},
        {"%BEGIN\ntext\n", "No end of description block found. Missing %END"},
    };
    for (const Case& c : cases)
    {
        // ParseFailure() has destroyed its parser by the time it returns, so the next case can
        // write the same file name again.
        const std::string path =
            jrfmisc::SaveText("bad.jrf", std::string("*JRF-1.00\n*DESCRIPTION 3\n") + c.body);
        const std::string chain = jrfmisc::ParseFailure(path);
        EXPECT_THAT(chain, HasSubstr(std::string(c.message) + "\nBlock Type: *DESCRIPTION. ID: 3"))
            << c.body;
    }
}

TEST(JRFMiscDescriptionBlock, WritesItsTextAndReadsItBack)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/texts.jrf"));
    auto* block = Find<JRFDescriptionBlock>(*parser, JRF_DESCRIPTION, 1);
    ASSERT_NE(block, nullptr);
    // No ReadBlock() comes before the write, because the text is already there after the parse.
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return block->WriteBlock(); });
    EXPECT_EQ(written, "*JRF-1.00\n\n*DESCRIPTION 1\n%BEGIN\nFirst line of the model\n"
                       "Second line, after a blank line\n  Third line, indented\n%END\n\n");
    // WriteFile() answers the bytes and not the path, so the path is put together again here. The
    // output file is closed by then.
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    auto* copy = Find<JRFDescriptionBlock>(*again, JRF_DESCRIPTION, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(U8(copy->GetText()), U8(block->GetText()));
}

TEST(JRFMiscUserBlock, TextContentIsSkippedAndNothingIsWritten)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/texts.jrf"));
    auto* block = Find<JRFUserBlock>(*parser, JRF_USER, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumEntries(), 0);
    // The read succeeds although the block keeps no content.
    EXPECT_TRUE(block->ReadBlock());
    // Its "%WHATEVER" line did not end the parse: the blocks after it are there.
    EXPECT_NE(parser->FindBlock(JRF_INTERNALSTRING, 2), nullptr);
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return block->WriteBlock(); });
    // WriteBlock() still answers true, which WriteFile() checks. What remains is the file's first
    // line and the blank line after it.
    EXPECT_EQ(written, "*JRF-1.00\n\n");
}

TEST(JRFMiscInternalStringBlock, TextFormKeepsEveryLine)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/texts.jrf"));
    struct Case
    {
        int id;
        const char* text;
    };
    // The first text starts with "%CUTPLANE", which shows that a percent line is content in this
    // block and not a directive.
    const Case cases[] = {
        {2, "%CUTPLANE 1 \"Cut\"\nsecond line\n"},
        {20004, "boundingbox;0;0;0;1;2;3\n"},
    };
    for (const Case& c : cases)
    {
        auto* block = Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, c.id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        EXPECT_EQ(U8(block->GetText()), c.text);
        // Entries are characters here, not lines: "boundingbox;0;0;0;1;2;3" has 23 and its newline
        // makes 24.
        EXPECT_EQ(block->GetNumEntries(), static_cast<int>(std::string(c.text).size()));
        EXPECT_THAT(U8(block->GetDescription()),
                    EndsWith(" - ID: " + std::to_string(c.id) + "\n" + c.text));
    }
}

TEST(JRFMiscInternalStringBlock, TextWriterWritesTheTextAsItsLines)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/texts.jrf"));
    auto* block = Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, 2);
    ASSERT_TRUE(block && block->ReadBlock());
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return block->WriteBlock(); });
    // The final newline of the text ends "second line"; the writer adds one more, which gives the
    // blank line after the block.
    EXPECT_EQ(written, "*JRF-1.00\n\n*INTERNALSTRING 2\n%CUTPLANE 1 \"Cut\"\nsecond line\n\n");
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    auto* copy = Find<JRFInternalStringBlock>(*again, JRF_INTERNALSTRING, 2);
    ASSERT_TRUE(copy && copy->ReadBlock());
    EXPECT_EQ(U8(copy->GetText()), U8(block->GetText()));
}

// Its tests run once for each entry of kBinaryForms; byte order and compression come from
// GetParam().
class JRFMiscBinaryTextBlocks : public testing::TestWithParam<BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
};

TEST_P(JRFMiscBinaryTextBlocks, InternalStringsReadTheirText)
{
    JRFFixtureBuilder file = NewFile();
    // Of the four texts this one alone is above 4096 bytes, the size up to which a compressed file
    // stores a section raw. The compressed forms therefore unpack this block and read the others
    // as they are.
    const std::string longText(5000, 'x');
    file.Block(JRF_INTERNALSTRING, 1, file.NewBytes(),
               file.NewBytes().Raw("%ISOSURFACE 2 \"Iso\""));
    file.Block(JRF_INTERNALSTRING, 2, file.NewBytes(), file.NewBytes());
    // A longer header record: the reader skips the fields it does not know.
    file.Block(JRF_INTERNALSTRING, 3, file.NewBytes().Int(5).Int(6), file.NewBytes().Raw("abc"));
    file.Block(JRF_INTERNALSTRING, 4, file.NewBytes(), file.NewBytes().Raw(longText));
    auto parser = jrfmisc::Parse(file.Save("strings.jrf"));
    const std::pair<int, std::string> cases[] = {
        {1, "%ISOSURFACE 2 \"Iso\""}, {2, ""}, {3, "abc"}, {4, longText}};
    for (const auto& [id, text] : cases)
    {
        auto* block = Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        EXPECT_EQ(U8(block->GetText()), text) << "block " << id;
    }
}

TEST_P(JRFMiscBinaryTextBlocks, InternalStringHeaderSizeIsChecked)
{
    // A header without fields of its own takes 8 bytes, the header size and the data size. A size
    // of 4 cannot hold them, and 1025 is refused as too long.
    for (int headerSize : {4, 1025})
    {
        JRFFixtureBuilder file = NewFile();
        JRFBlockFrame frame;
        // Replaces the size the builder would compute; the fields passed to Block() stay as they
        // are.
        frame.headerSize = headerSize;
        file.Block(JRF_INTERNALSTRING, 1, file.NewBytes(), file.NewBytes().Raw("abc"), frame);
        EXPECT_THAT(jrfmisc::ParseFailure(file.Save("bad.jrf")),
                    HasSubstr("Illegal header size found."))
            << headerSize;
    }
}

// The header size of 40 is made of 32 zero bytes plus 4 each for header size and data size. Block
// 5 behind it proves the skip: if the parser moved on by a wrong number of bytes, that block would
// not be found with its text.
TEST_P(JRFMiscBinaryTextBlocks, UserBlockIsSkippedWhole)
{
    JRFFixtureBuilder file = NewFile();
    // Header size 40 and a data section of 1000 bytes.
    file.Block(JRF_USER, 1, file.NewBytes().Zeros(32), file.NewBytes().Zeros(1000));
    file.Block(JRF_INTERNALSTRING, 5, file.NewBytes(), file.NewBytes().Raw("after"));
    auto parser = jrfmisc::Parse(file.Save("user.jrf"));
    auto* user = Find<JRFUserBlock>(*parser, JRF_USER, 1);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->ReadBlock());
    auto* next = Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, 5);
    ASSERT_TRUE(next && next->ReadBlock());
    EXPECT_EQ(U8(next->GetText()), "after");
}

// The literal with the umlaut is split before its last letter because a hex escape takes in all
// hex digits that follow: written in one piece, "\x9Fe" would be a single value too large for a
// char.
TEST_P(JRFMiscBinaryTextBlocks, InternalStringWrittenAndReadBackKeepsItsText)
{
    // UTF-8 is the narrow character set; the long text goes through compression.
    const std::string texts[] = {"boundingbox;-1;-2;-3;1;2;3", "",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 std::string(6000, 'q')};
    JRFFixtureBuilder seed = NewFile();
    for (int i = 0; i < 4; ++i)
        seed.Block(JRF_INTERNALSTRING, i + 1, seed.NewBytes(), seed.NewBytes().Raw(texts[i]));
    auto parser = jrfmisc::Parse(seed.Save("seed.jrf"));
    std::vector<JRFInternalStringBlock*> blocks;
    for (int i = 0; i < 4; ++i)
    {
        blocks.push_back(Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, i + 1));
        // Each text is read into its block before the writing starts.
        ASSERT_TRUE(blocks.back() && blocks.back()->ReadBlock());
    }
    // The output is binary in all four forms and WriteFile() takes no byte order, so the byte
    // order of the form applies to the seed file alone.
    jrfmisc::WriteFile(*parser, "out.jrf", true, GetParam().compressed,
                       [&]
                       {
                           bool ok = true;
                           // The call stands before "&& ok" so that one failing block does not
                           // keep the later ones from being written. With the operands swapped,
                           // the first false would skip the remaining calls.
                           for (auto* b : blocks)
                               ok = b->WriteBlock() && ok;
                           return ok;
                       });
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (int i = 0; i < 4; ++i)
    {
        auto* copy = Find<JRFInternalStringBlock>(*again, JRF_INTERNALSTRING, i + 1);
        ASSERT_TRUE(copy && copy->ReadBlock()) << kavtest::JRFErrorChain(*copy);
        EXPECT_EQ(U8(copy->GetText()), texts[i]);
    }
}

// FormName() gives the ending of the test names, for example "BigPlain" for {true, false}.
INSTANTIATE_TEST_SUITE_P(Forms, JRFMiscBinaryTextBlocks, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);

TEST(JRFMiscInternalStringBlock, BinaryFormAsWritten)
{
    // Byte-level check of the writer: type code, ID, header record (8, data size), the text
    // without a terminating zero, the end marker.
    JRFFixtureBuilder seed;
    seed.Block(JRF_INTERNALSTRING, 9, seed.NewBytes(), seed.NewBytes().Raw("hello"));
    auto parser = jrfmisc::Parse(seed.Save("seed.jrf"));
    auto* block = Find<JRFInternalStringBlock>(*parser, JRF_INTERNALSTRING, 9);
    ASSERT_TRUE(block && block->ReadBlock());
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", true, false, [&] { return block->WriteBlock(); });
    // Built with the same options, ID and text as the seed, so reading the block and writing it
    // again has to give the seed's bytes.
    JRFFixtureBuilder expected;
    expected.Block(JRF_INTERNALSTRING, 9, expected.NewBytes(), expected.NewBytes().Raw("hello"));
    EXPECT_EQ(written, expected.Bytes());
}
} // namespace
