/*
 * Checks that colour and material blocks of JRF files are read, refused and written as expected.
 * Tests parse a file, look a block up by type and ID and hand it to a helper, which calls
 * ReadBlock itself and compares the result with one table row. The write tests compare the output
 * with stored bytes, then parse it again and run the same helpers over it, so one table serves
 * both directions. Malformed text is saved to a file and must already fail while parsing, before a
 * block is read.
 */
#include "BKOJRFMiscBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using jrfmisc::Find;
using testing::HasSubstr;

namespace
{
// One expected *COLORS block. The length of colours is also the expected entry count, and ids is
// looked at only when withIDs is set; it then needs one ID for each colour, because both lists
// share an index.
struct ColourCase
{
    int id;
    bool withIDs;
    bool byteColors;
    std::vector<int> ids;
    std::vector<BKVector> colours;
};

// Byte colours are expected as fractions of 255, so 128 becomes about 0.502. Tests pick rows by
// position (row 2 is block 3, rows 0 to 2 are the written blocks), so new rows belong at the end.
const ColourCase kColourCases[] = {
    // Byte colours are the default.
    {1, false, true, {}, {{1.0f, 128.0f / 255.0f, 0.0f}}},
    // Float colours are clamped to 0..1.
    {2, false, false, {}, {{1.0f, 0.0f, 0.5f}, {0.25f, 0.5f, 0.75f}}},
    // IDs first; a comment line between colour lines is not a colour.
    {3, true, true, {17, 4}, {{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}},
    // A short line: the missing component is 0.
    {4, false, true, {}, {{1.0f / 255.0f, 2.0f / 255.0f, 0.0f}}},
};

// Reads the block itself, so the caller need not. A failed ASSERT returns from this helper only;
// the calling test goes on.
void ExpectColours(JRFColorBlock& block, const ColourCase& c)
{
    ASSERT_TRUE(block.ReadBlock()) << kavtest::JRFErrorChain(block);
    EXPECT_EQ(block.HasIDs(), c.withIDs);
    EXPECT_EQ(block.IsByteColors(), c.byteColors);
    // Must stop on a mismatch, since the loop below indexes the block's array with the table's
    // count.
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(c.colours.size()));
    for (size_t i = 0; i < c.colours.size(); ++i)
    {
        const BKVector& v = block.GetColors()[static_cast<int>(i)];
        EXPECT_FLOAT_EQ(v.x, c.colours[i].x) << "block " << c.id << " colour " << i;
        EXPECT_FLOAT_EQ(v.y, c.colours[i].y) << "block " << c.id << " colour " << i;
        EXPECT_FLOAT_EQ(v.z, c.colours[i].z) << "block " << c.id << " colour " << i;
        if (c.withIDs)
        {
            EXPECT_EQ(block.GetIDs()[static_cast<int>(i)], c.ids[i]);
        }
    }
}

TEST(JRFColourBlock, ReadsTheColourLinesOfEachMode)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/colors.jrf"));
    for (const ColourCase& c : kColourCases)
        if (auto* block = Find<JRFColorBlock>(*parser, JRF_COLORS, c.id))
            ExpectColours(*block, c);
}

TEST(JRFColourBlock, ReadAgainAfterFreeGivesTheSameColours)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/colors.jrf"));
    auto* block = Find<JRFColorBlock>(*parser, JRF_COLORS, 3);
    ASSERT_NE(block, nullptr);
    ExpectColours(*block, kColourCases[2]);
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetColors().GetCount(), 0);
    // Another block read in between moves the shared file position.
    ASSERT_TRUE(Find<JRFColorBlock>(*parser, JRF_COLORS, 1)->ReadBlock());
    // Passes only if the block goes back to its own data instead of reading on from where block 1
    // left the file. Block 3 has IDs, so these must be filled again too.
    ExpectColours(*block, kColourCases[2]);
}

TEST(JRFColourBlock, BlockWithoutColourLinesParsesButCannotBeRead)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/colors.jrf"));
    auto* block = Find<JRFColorBlock>(*parser, JRF_COLORS, 5);
    ASSERT_NE(block, nullptr);
    // Zero entries is no parse error. The refusal comes only with ReadBlock, as code 1200, and
    // leaves no data behind.
    EXPECT_EQ(block->GetNumEntries(), 0);
    EXPECT_FALSE(block->IsByteColors());
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetColors().GetCount(), 0);
}

TEST(JRFColourBlock, UnknownDirectiveFailsTheCheckPass)
{
    // The number line after %GREY_COLORS is well formed, so the directive is what fails. The ID 7
    // expected in the message comes from the *COLORS line.
    const std::string path =
        jrfmisc::SaveText("bad.jrf", "*JRF-1.00\n*COLORS 7\n%GREY_COLORS\n1 2 3\n");
    const std::string chain = jrfmisc::ParseFailure(path);
    EXPECT_THAT(chain, HasSubstr("Unknown Identifier found in block.\nBlock Type: *COLORS. ID: 7"));
}

TEST(JRFColourBlock, WritesTheColoursItReadAndReadsThemBack)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/colors.jrf"));
    std::vector<JRFColorBlock*> blocks;
    for (int id : {1, 2, 3})
    {
        blocks.push_back(Find<JRFColorBlock>(*parser, JRF_COLORS, id));
        // Colour blocks have to be read before they are written: WriteBlock refuses an unread one,
        // as the last colour test shows.
        ASSERT_TRUE(blocks.back() && blocks.back()->ReadBlock());
    }
    const std::string written = jrfmisc::WriteFile(*parser, "out.jrf", false, false,
                                                   [&]
                                                   {
                                                       bool ok = true;
                                                       // WriteBlock stands before ok in the expression
                                                       // inside, so the remaining blocks are still written
                                                       // after one has failed.
                                                       for (JRFColorBlock* b : blocks)
                                                           ok = b->WriteBlock() && ok;
                                                       return ok;
                                                   });
    // Compares the whole file, so a change to spacing or number format in the writer needs a new
    // stored file as well.
    EXPECT_EQ(written, kavtest::ReadFileBytes(kavtest::DataPath("jrf/misc/colors_written.jrf")));

    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (int k = 0; k < 3; ++k)
        if (auto* block = Find<JRFColorBlock>(*again, JRF_COLORS, kColourCases[k].id))
            ExpectColours(*block, kColourCases[k]);
}

TEST(JRFColourBlock, WriterRefusesABlockThatWasNotRead)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/colors.jrf"));
    auto* block = Find<JRFColorBlock>(*parser, JRF_COLORS, 1);
    ASSERT_NE(block, nullptr);
    // The callback returns the negated result: a refused block counts as success here, so
    // WriteFile runs to its end and leaves a file with nothing but the header.
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return !block->WriteBlock(); });
    EXPECT_EQ(written, "*JRF-1.00\n\n");
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
}

// One expected *MATERIALS block. The rows are filled by position, so the order of the members must
// match the tables: four colours of three floats, then shininess and alpha.
struct MaterialCase
{
    int id;
    float ambient[3], diffuse[3], specular[3], emissive[3], shininess, alpha;
};

// Row 3 shows the full set of defaults, and row 1 differs from it only in the ambient colour. The
// write test uses rows 0 and 1 by position.
const MaterialCase kMaterialCases[] = {
    // Only the ambient colour given: the rest keeps the values of a new block.
    {1, {1, 0, 0}, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {0, 0, 0}, 0, 1},
    // Blanks, tabs and commas separate values; a directive given twice keeps the later values.
    {2, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {1, 1, 1}, {0, 0.5f, 0}, 64, 0.5f},
    // No lines at all.
    {3, {0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {0, 0, 0}, 0, 1},
};

void ExpectMaterial(JRFMaterialBlock& block, const MaterialCase& c)
{
    ASSERT_TRUE(block.ReadBlock()) << kavtest::JRFErrorChain(block);
    // A material block counts as one entry even when it has no lines, as block 3.
    EXPECT_EQ(block.GetNumEntries(), 1);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(block.GetAmbient()[k], c.ambient[k]) << "block " << c.id;
        EXPECT_FLOAT_EQ(block.GetDiffuse()[k], c.diffuse[k]) << "block " << c.id;
        EXPECT_FLOAT_EQ(block.GetSpecular()[k], c.specular[k]) << "block " << c.id;
        EXPECT_FLOAT_EQ(block.GetEmissive()[k], c.emissive[k]) << "block " << c.id;
    }
    EXPECT_FLOAT_EQ(block.GetShininess(), c.shininess) << "block " << c.id;
    EXPECT_FLOAT_EQ(block.GetAlpha(), c.alpha) << "block " << c.id;
}

TEST(JRFMaterialBlock, TakesTheDirectiveValues)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/materials.jrf"));
    for (const MaterialCase& c : kMaterialCases)
        if (auto* block = Find<JRFMaterialBlock>(*parser, JRF_MATERIALS, c.id))
            ExpectMaterial(*block, c);
}

TEST(JRFMaterialBlock, WrongLinesFailTheCheckPass)
{
    struct Case
    {
        const char* line;
        const char* message;
    };
    // Too few, too many and missing values are tried, then a line without a directive. %AMBIENTS
    // shows that a name must match as a whole, not just by its beginning.
    const Case cases[] = {
        {"%AMBIENT 1 0", "Not 3 parameters to %AMBIENT section"},
        {"%DIFFUSE 1 0 0 0", "Not 3 parameters to %DIFFUSE section"},
        {"%SPECULAR", "Not 3 parameters to %SPECULAR section"},
        {"%EMISSIVE 1,2", "Not 3 parameters to %EMISSIVE section"},
        {"%SHININESS", "%SHININESS"},
        {"%ALPHA 1 2", "%ALPHA"},
        {"1 0 0", "Unknown Identifier found in block."},
        {"%AMBIENTS 1 0 0", "Unknown Identifier found in block."},
    };
    for (const Case& c : cases)
    {
        // The correct %ALPHA line comes first, so the failure must come from the line under test
        // and not from an empty block.
        const std::string path = jrfmisc::SaveText(
            "bad.jrf", std::string("*JRF-1.00\n*MATERIALS 4\n%ALPHA 1\n") + c.line + "\n");
        const std::string chain = jrfmisc::ParseFailure(path);
        EXPECT_THAT(chain, HasSubstr(std::string(c.message))) << c.line;
        EXPECT_THAT(chain, HasSubstr("Block Type: *MATERIALS. ID: 4")) << c.line;
    }
}

TEST(JRFMaterialBlock, WritesAllValuesAndReadsThemBack)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/materials.jrf"));
    auto* first = Find<JRFMaterialBlock>(*parser, JRF_MATERIALS, 1);
    auto* second = Find<JRFMaterialBlock>(*parser, JRF_MATERIALS, 2);
    ASSERT_TRUE(first && second);
    // Unlike the colour blocks, these are written without a ReadBlock before, so WriteBlock has to
    // work on a block the test has not read.
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false,
                           [&] { return first->WriteBlock() && second->WriteBlock(); });
    EXPECT_EQ(written, kavtest::ReadFileBytes(kavtest::DataPath("jrf/misc/materials_written.jrf")));

    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    // Only blocks 1 and 2 were written, hence two rows.
    for (int k = 0; k < 2; ++k)
        if (auto* block = Find<JRFMaterialBlock>(*again, JRF_MATERIALS, kMaterialCases[k].id))
            ExpectMaterial(*block, kMaterialCases[k]);
}
} // namespace
