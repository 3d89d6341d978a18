/*
 * Checks the cross-section and direction blocks of JRF files in text and binary form: reading,
 * writing back and refusing bad counts. A test takes its file from a fixture, an inline text or a
 * JRFFixtureBuilder, parses it, looks the block up by type and id, calls ReadBlock and compares
 * the contents with ExpectSections or ExpectDirections. Parsing and reading are separate steps, so
 * a bad block may fail in either one, and the tests state which. The tables for the text fixture
 * serve both the reading and the round-trip test, so a changed fixture needs changes there and in
 * the golden file.
 */
#include "BKOJRFGeometryBlocks.h"
#include "JRFGeometryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using geotest::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// What one section must hold after ReadBlock. Eccentricities left as {} compare as zero vectors,
// so a missing one and a zero one look alike here; a test that must tell them apart asks
// GetNumEccentricities or HasOffsets.
struct SectionExpectation
{
    int type;
    std::vector<float> parameters;
    BKVector eccentricities[3];
    float offsetY;
    float offsetZ;
};

// Copies the array by its pointer range so that gmock can compare and print it as a container.
std::vector<float> Floats(const BKFloatArray& array)
{
    return std::vector<float>(array.GetData(), array.GetData() + array.GetCount());
}

// The two ASSERT lines guard the loop: with a wrong count they leave this helper before an index
// is used. They leave the helper only, so the calling test goes on. Floats are compared exactly,
// without a tolerance.
void ExpectSections(JRFCrossections& block, const std::vector<SectionExpectation>& expected)
{
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(expected.size()));
    ASSERT_EQ(block.GetNumSections(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const int s = static_cast<int>(i);
        const SectionExpectation& e = expected[i];
        EXPECT_EQ(block.GetSectionType(s), e.type);
        EXPECT_THAT(Floats(block.GetParameters(s)), ElementsAreArray(e.parameters));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(block.GetEccentricity(s, j), e.eccentricities[j]) << j;
        EXPECT_EQ(block.GetOffsetY(s), e.offsetY);
        EXPECT_EQ(block.GetOffsetZ(s), e.offsetZ);
    }
}

// In file order. A test refers to the entry at index 1 by position, so new entries belong behind
// it.
const std::vector<SectionExpectation> kTextSections = {
    {JRF_SECTION_PIPE, {10, 1}, {}, 0, 0},
    // No data line: eccentricities and offsets still go to this section.
    {JRF_SECTION_NONE, {}, {{0, 0, 1}, {0, 0, 2}, {}}, 0.5f, -0.25f},
    // Parameters over two lines, commas separating.
    {JRF_SECTION_IORH, {1, 2, 3, 4, 5, 6}, {}, 0, 0},
    // A type word that is not in the table.
    {JRF_SECTION_NONE, {}, {}, 0, 0},
};

const std::vector<BKVector> kTextDirections = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Both the block's entry count and the length of its array must match first, because the loop runs
// to the array's length while it indexes expected.
void ExpectDirections(JRFDirections& block, const std::vector<BKVector>& expected)
{
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(expected.size()));
    const BKVectorArray& d = block.GetDirections();
    ASSERT_EQ(d.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < d.GetCount(); ++i)
        EXPECT_EQ(d[i], expected[static_cast<size_t>(i)]) << i;
}

// Builds one binary section record: size, type and parameter count, for a size above 12 also the
// eccentricity and offset counts, then the floats. The size covers the leading ints only, 3 x 4 =
// 12 or 5 x 4 = 20 bytes. With parameters {10, 1} and both counts 1 the whole record takes 20 + 8
// + 36 + 8 = 72 bytes.
JRFBytes SectionRecord(const JRFFixtureBuilder& file, int size, int type,
                       const std::vector<float>& parameters, int eccentricities, int offsets)
{
    JRFBytes r = file.NewBytes();
    r.Int(size).Int(type).Int(static_cast<int>(parameters.size()));
    // A 12-byte record has no room for the two counts, so callers pass 0 for both; otherwise
    // floats would follow that no count announces.
    if (size > 12)
        r.Int(eccentricities).Int(offsets);
    for (float p : parameters)
        r.Float(p);
    // A positive count writes all three vectors, 36 bytes, with zeros in the unused ones.
    if (eccentricities > 0)
        r.Vec(1, 2, 3).Vec(0, 0, 0).Vec(0, 0, 0);
    if (offsets > 0)
        r.Float(0.5f).Float(0.75f);
    return r;
}
} // namespace

TEST(JRFGeometrySections, TextBlocksReadWithWarningsForUnknownDirectives)
{
    // Declared before the parser and so destroyed after it, which keeps the handler valid for the
    // parser's whole life.
    geotest::WarningRecorder warnings;
    auto parser = geotest::ParseFixture("jrf/geometry/sections.jrf", &warnings);
    // Both warnings arise in ParseFile: they are counted before ReadBlock is called.
    EXPECT_EQ(warnings.Count("Unknown identifier found in cross section result block."), 1);
    EXPECT_EQ(warnings.Count("Unknown Identifier found in directions block."), 1);
    auto* sections = Find<JRFCrossections>(*parser, JRF_CROSSECTIONS, 3);
    ASSERT_NE(sections, nullptr);
    // The entry count is already known from parsing, before the data is read.
    EXPECT_EQ(sections->GetNumEntries(), 4);
    ASSERT_TRUE(sections->ReadBlock()) << kavtest::JRFErrorChain(*sections);
    ExpectSections(*sections, kTextSections);
    // The table cannot tell a missing third eccentricity from a zero one, so the number given in
    // the file is checked by itself.
    EXPECT_EQ(sections->GetSection(1).GetNumEccentricities(), 2);
    EXPECT_TRUE(sections->GetSection(1).HasOffsets());
    auto* directions = Find<JRFDirections>(*parser, JRF_DIRECTIONS, 8);
    ASSERT_NE(directions, nullptr);
    ASSERT_TRUE(directions->ReadBlock()) << kavtest::JRFErrorChain(*directions);
    ExpectDirections(*directions, kTextDirections);

    // Freed and read again (after the other block moved the file position): the same.
    ASSERT_TRUE(sections->FreeBlock());
    ASSERT_TRUE(directions->FreeBlock());
    ASSERT_TRUE(directions->ReadBlock());
    ASSERT_TRUE(sections->ReadBlock());
    ExpectSections(*sections, kTextSections);
    ExpectDirections(*directions, kTextDirections);
}

TEST(JRFGeometrySections, WriterGoldenAndRoundTrip)
{
    auto parser = geotest::ParseFixture("jrf/geometry/sections.jrf");
    // The comparison is byte for byte, so a change of number format or line breaks in the text
    // writer needs a new golden file.
    EXPECT_EQ(geotest::WriteBlocks(
                  *parser,
                  {parser->FindBlock(JRF_CROSSECTIONS, 3), parser->FindBlock(JRF_DIRECTIONS, 8)},
                  false),
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/geometry/sections.golden.jrf")));
    // Text, binary and compressed binary, shown in the trace as 0, 2 and 3.
    for (auto [binary, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        SCOPED_TRACE(binary * 2 + compressed);
        // Each form starts from a fresh parser, as WriteBlocks sets an output file on the one it
        // is given.
        auto source = geotest::ParseFixture("jrf/geometry/sections.jrf");
        bool ok = false;
        auto back =
            geotest::ParseBytes(geotest::WriteBlocks(*source,
                                                     {source->FindBlock(JRF_CROSSECTIONS, 3),
                                                      source->FindBlock(JRF_DIRECTIONS, 8)},
                                                     binary, compressed),
                                ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*back);
        auto* sections = Find<JRFCrossections>(*back, JRF_CROSSECTIONS, 3);
        auto* directions = Find<JRFDirections>(*back, JRF_DIRECTIONS, 8);
        // The null test comes first, so a block lost on the way fails the assertion instead of
        // being dereferenced.
        ASSERT_TRUE(sections && sections->ReadBlock());
        ASSERT_TRUE(directions && directions->ReadBlock());
        ExpectSections(*sections, kTextSections);
        ExpectDirections(*directions, kTextDirections);
    }
}

TEST(JRFGeometrySections, TextEdgeCases)
{
    struct Case
    {
        const char* body;
        // False when ParseFile itself must fail; sections then stays empty and is not looked at.
        bool parses;
        std::vector<SectionExpectation> sections;
    };
    // In the last case the eccentricity line holds only 1, which becomes (1, 0, 0). The offset
    // 1e-31 is still returned as a value, while HasOffsets answers false.
    const Case cases[] = {
        {"*CROSSECTIONS 1\n1 2\n%TYPE BOX\n", false, {}},
        // An eccentricity line cut off by the next block takes nothing of its header line.
        {"*CROSSECTIONS 1\n%TYPE bar\n3\n%ECCENTRICITIES\n*DIRECTIONS 2\n1 0 0\n",
         true,
         {{JRF_SECTION_BAR, {3}, {}, 0, 0}}},
        // Missing numbers are 0; offsets below 1e-30 count as none.
        {"*CROSSECTIONS 1\n%TYPE cone\n%ECCENTRICITIES\n1\n%CENTER_YZ\n0 1e-31\n",
         true,
         {{JRF_SECTION_CONE, {}, {{1, 0, 0}, {}, {}}, 0, 1e-31f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Starts as the opposite of the expected result, so the check below passes only if
        // ParseBytes really sets it.
        bool ok = !c.parses;
        auto parser = geotest::ParseBytes(geotest::Text(c.body), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr("No %TYPE identifier in block"));
            continue;
        }
        auto* block = Find<JRFCrossections>(*parser, JRF_CROSSECTIONS, 1);
        ASSERT_TRUE(block && block->ReadBlock());
        ExpectSections(*block, c.sections);
        EXPECT_FALSE(block->GetSection(0).HasOffsets());
    }
    // The second case again, seen from the directions block: its header line must not be taken for
    // eccentricity values, and its one data line must be read.
    bool ok = false;
    auto parser = geotest::ParseBytes(
        geotest::Text("*CROSSECTIONS 1\n%TYPE bar\n3\n%ECCENTRICITIES\n*DIRECTIONS 2\n1 0 0\n"),
        ok);
    auto* directions = Find<JRFDirections>(*parser, JRF_DIRECTIONS, 2);
    ASSERT_NE(directions, nullptr) << "the next block survives a cut-off values line";
    ASSERT_TRUE(directions->ReadBlock());
    ExpectDirections(*directions, {{1, 0, 0}});
}

TEST(JRFGeometrySections, BinaryBlocksInBothByteOrders)
{
    // Little-endian, big-endian and compressed big-endian, traced as 0, 2 and 3.
    for (auto [bigEndian, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        SCOPED_TRACE(bigEndian * 2 + compressed);
        JRFFixtureBuilder file({.bigEndian = bigEndian, .compressed = compressed});
        JRFBytes data = file.NewBytes();
        data.Append(SectionRecord(file, 20, 1, {10, 1}, 1, 1));
        // A 12-byte record has no eccentricity and offset fields.
        data.Append(SectionRecord(file, 12, 6, {3, 2, 1}, 0, 0));
        // Codes 9 and -5 lie outside 0 to 8 and become JRF_SECTION_NONE. Their records still count
        // as sections, so the block holds four.
        data.Append(SectionRecord(file, 20, 9, {}, 0, 0));
        data.Append(SectionRecord(file, 20, -5, {}, 0, 0));
        // A longer header record: its last 4 bytes are skipped.
        file.Block(JRF_CROSSECTIONS, 3, file.NewBytes().Int(4).Int(0), data);
        JRFBytes directions = file.NewBytes();
        directions.Vec(1, 0, 0).Vec(0, 0.5f, -1);
        file.Block(JRF_DIRECTIONS, 8, file.NewBytes().Int(2), directions);
        auto parser = geotest::ParseBuilt(file);
        auto* sections = Find<JRFCrossections>(*parser, JRF_CROSSECTIONS, 3);
        ASSERT_TRUE(sections && sections->ReadBlock()) << kavtest::JRFErrorChain(*sections);
        ExpectSections(*sections, {{JRF_SECTION_PIPE, {10, 1}, {{1, 2, 3}, {}, {}}, 0.5f, 0.75f},
                                   {JRF_SECTION_BAR, {3, 2, 1}, {}, 0, 0},
                                   {JRF_SECTION_NONE, {}, {}, 0, 0},
                                   {JRF_SECTION_NONE, {}, {}, 0, 0}});
        auto* d = Find<JRFDirections>(*parser, JRF_DIRECTIONS, 8);
        ASSERT_TRUE(d && d->ReadBlock()) << kavtest::JRFErrorChain(*d);
        ExpectDirections(*d, {{1, 0, 0}, {0, 0.5f, -1}});
    }
}

TEST(JRFGeometrySections, BinaryWriterMatchesTheFixtureBytes)
{
    // The whole file is compared, header and framing included. The bar has neither eccentricities
    // nor offsets, yet its record is 20 bytes long: the writer is expected to use the long form
    // here too.
    JRFFixtureBuilder file;
    JRFBytes data = file.NewBytes();
    data.Append(SectionRecord(file, 20, 1, {10, 1}, 1, 1));
    data.Append(SectionRecord(file, 20, 6, {3}, 0, 0));
    file.Block(JRF_CROSSECTIONS, 3, file.NewBytes().Int(2), data);
    file.Block(JRF_DIRECTIONS, 8, file.NewBytes().Int(1), file.NewBytes().Vec(0, 1, 0));
    auto parser = geotest::ParseBuilt(file);
    const std::string written = geotest::WriteBlocks(
        *parser, {parser->FindBlock(JRF_CROSSECTIONS, 3), parser->FindBlock(JRF_DIRECTIONS, 8)},
        true);
    EXPECT_EQ(written, file.Bytes());
}

// In an uncompressed file a count that cannot fit the data is refused by ParseFile; in a
// compressed one the same count passes parsing and is refused by ReadBlock. Three ints are 12
// bytes, room for one shortest section record or one direction, against counts of 100000000 and
// 1000000.
TEST(JRFGeometrySections, BinaryCountsAreCheckedBeforeUse)
{
    struct Case
    {
        const char* what;
        bool compressed;
        int type;
        int count;
        std::vector<int32_t> data;
        bool parses;
        const char* message;
    };
    // The two record cases keep a section count of 1, so they parse and fail only when read. Size
    // 16 lies between the known sizes 12 and 20. A parameter count of 1000000000 means 4000000000
    // bytes, more than a signed 32-bit int holds, so the check must not rely on such a product.
    const Case cases[] = {
        {"negative section count",
         false,
         JRF_CROSSECTIONS,
         -1,
         {},
         false,
         "Illegal number of cross-sections: -1"},
        {"sections beyond the data",
         false,
         JRF_CROSSECTIONS,
         100000000,
         {12, 1, 0},
         false,
         "Illegal number of cross-sections"},
        {"sections beyond the section",
         true,
         JRF_CROSSECTIONS,
         100000000,
         {12, 1, 0},
         true,
         "Illegal number of cross-sections"},
        {"record size 16",
         false,
         JRF_CROSSECTIONS,
         1,
         {16, 1, 0, 0},
         true,
         "Illegal cross-section record 0: size 16"},
        {"parameters beyond the data",
         false,
         JRF_CROSSECTIONS,
         1,
         {12, 1, 1000000000},
         true,
         "Illegal cross-section record 0"},
        {"directions beyond the data",
         false,
         JRF_DIRECTIONS,
         1000000,
         {0, 0, 0},
         false,
         "Illegal number of directions"},
        {"directions beyond the section",
         true,
         JRF_DIRECTIONS,
         1000000,
         {0, 0, 0},
         true,
         "Illegal number of directions"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFFixtureBuilder file({.compressed = c.compressed});
        JRFBytes data = file.NewBytes();
        for (int32_t v : c.data)
            data.Int(v);
        file.Block(c.type, 4, file.NewBytes().Int(c.count), data);
        bool ok = false;
        auto parser = geotest::ParseBytes(file.Bytes(), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        // A failed ParseFile leaves its error on the parser, a failed ReadBlock on the block, so
        // each branch asks a different object.
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            EXPECT_EQ(kavtest::JRFErrorCode(*parser), 1200);
            continue;
        }
        JRFBlock* block = parser->FindBlock(c.type, 4);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
    }
}

TEST(JRFGeometrySections, TypeWordsAndCodes)
{
    // Case and surrounding blanks do not matter. NONE, an unknown word and an empty word all give
    // -999.
    const struct
    {
        const char16_t* word;
        int type;
    } words[] = {{u"IORH", 0}, {u" pipe ", 1},  {u"Box", 2},         {u"CYLINDER", 3},
                 {u"l", 4},    {u"channel", 5}, {u"BAR", 6},         {u"unsymmetric_i", 7},
                 {u"CONE", 8}, {u"NONE", -999}, {u"TRIANGLE", -999}, {u"", -999}};
    for (const auto& w : words)
        EXPECT_EQ(JRFCrossSectionTypeFromWord(BKString(w.word)), w.type);
    for (int code : {-5, 9, 1000})
        EXPECT_EQ(JRFCrossSectionTypeFromCode(code), JRF_SECTION_NONE);
    // Each code's word must lead back to the same code, so the two functions have to change
    // together.
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(JRFCrossSectionTypeFromWord(BKString(JRFCrossSectionTypeToWord(code))), code);
}
