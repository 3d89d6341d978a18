/*
 * Checks how JRFKavrioVisibilityBlock objects are parsed, read, queried, freed and refused for
 * writing, from text files and from binary files built in memory and saved. Reading has two
 * stages: ParseFile finds the blocks and fills header data such as the step count, then ReadBlock
 * loads the ids, which FreeBlock drops again. Expected contents are lists of Step values, compared
 * field by field by ExpectSteps and also used to build the binary fixtures. Failure cases check at
 * which stage the error appears and what its error chain says.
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
// Uses EXPECT rather than ASSERT, so the parser is returned even after a failed parse. Only for
// inputs that must parse; tests of bad files build their own JRFParser.
std::unique_ptr<JRFParser> Parse(const std::string& path)
{
    auto parser = std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// The cast yields null both when no block is found and when the found block has another type, so
// callers test the pointer first. The result is used only while the parser is alive.
JRFKavrioVisibilityBlock* Visibility(JRFParser& parser, int id)
{
    return dynamic_cast<JRFKavrioVisibilityBlock*>(parser.FindBlock(JRF_KAVRIOVISIBILITY, id));
}

struct Step
{
    int number;
    std::string name;
    float time;
    std::vector<int> ids;
};

// Call after a successful ReadBlock. The ASSERTs leave only this helper, not the calling test, and
// guard the indexing that follows them.
void ExpectSteps(JRFKavrioVisibilityBlock& block, const std::vector<Step>& expected)
{
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(expected.size()));
    ASSERT_EQ(block.m_aStepNumbers.GetCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step " << i);
        const int k = static_cast<int>(i);
        EXPECT_EQ(block.m_aStepNumbers[k], expected[i].number);
        EXPECT_EQ(kavtest::U8(block.m_aStepNames[k]), expected[i].name);
        EXPECT_EQ(block.m_aStepTimes[k], expected[i].time);
        // Must hold before the ids are compared, because the loop below indexes the block's array
        // by the expected size.
        ASSERT_EQ(block.m_aIDCounts[k], static_cast<int>(expected[i].ids.size()));
        // A step without ids has a null array rather than an empty one. The loop below then runs
        // zero times and never dereferences it.
        EXPECT_EQ(block.m_apStepIDs[k] == nullptr, expected[i].ids.empty());
        for (size_t j = 0; j < expected[i].ids.size(); ++j)
            EXPECT_EQ((*block.m_apStepIDs[k])[static_cast<int>(j)], expected[i].ids[j]);
    }
}
} // namespace

TEST(JRFStepVisibilityBlock, TextStepsNamesTimesAndIDs)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/visibility.jrf"));
    const struct
    {
        int id;
        bool defaultVisible;
        std::vector<Step> steps;
    } cases[] = {
        // Without "%STEP" the one step has number 1 and time 0.
        {1, true, {{1, "", 0.0f, {4, 5, 6}}}},
        {2, false, {{2, "second", FLT_MAX, {7, 8}}}},
        {3, true, {{1, "", 0.25f, {1, 2, 3}}, {4, "", FLT_MAX, {}}, {6, "", FLT_MAX, {5, 6}}}},
        {4, true, {{2, "", FLT_MAX, {1}}, {4, "", FLT_MAX, {2}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "block " << c.id);
        JRFKavrioVisibilityBlock* block = Visibility(*parser, c.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_bDefaultVisible, c.defaultVisible);
        EXPECT_EQ(block->GetNumEntries(), static_cast<int>(c.steps.size()));
        // The step count is already known after parsing, but ids are not, so the query returns -1
        // and not 0.
        EXPECT_EQ(block->GetNumResultBlockIDs(0), -1) << "nothing before ReadBlock";
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectSteps(*block, c.steps);

        // Freeing drops the ids but keeps the step count, and a second ReadBlock must restore
        // identical contents.
        ASSERT_TRUE(block->FreeBlock());
        EXPECT_EQ(block->GetNumResultBlockIDs(0), -1);
        EXPECT_EQ(block->GetNumEntries(), static_cast<int>(c.steps.size()));
        ASSERT_TRUE(block->ReadBlock());
        ExpectSteps(*block, c.steps);
    }
    EXPECT_EQ(kavtest::U8(Visibility(*parser, 1)->m_sName), "Eroded");
    EXPECT_EQ(Visibility(*parser, 2)->m_iDescriptionBlockID, 5);
    EXPECT_EQ(kavtest::U8(Visibility(*parser, 3)->m_sDescription), "Visible parts");
    // GetDescription builds its text from the block type and id; it is not the m_sDescription
    // value checked just above.
    EXPECT_EQ(kavtest::U8(Visibility(*parser, 3)->GetDescription()), "*KAVRIOVISIBILITY - ID: 3");
}

// States count from 0 and steps from 1, so state s uses the last step whose number is at most s +
// 1. With steps 1, 4 and 6, state 2 looks up 3 and gets step 1, while state 5 looks up 6 and gets
// step 6.
TEST(JRFStepVisibilityBlock, StateIndicesFindTheStepInEffect)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/visibility.jrf"));
    JRFKavrioVisibilityBlock* three = Visibility(*parser, 3); // steps 1, 4, 6
    JRFKavrioVisibilityBlock* late = Visibility(*parser, 4);  // steps 2, 4
    // The pointers come first in the chain so that short-circuiting stops before a null one is
    // used.
    ASSERT_TRUE(three && late && three->ReadBlock() && late->ReadBlock());
    const struct
    {
        JRFKavrioVisibilityBlock* block;
        // A count of 0 means the step in effect lists no ids; -1 means no step is in effect, as
        // for a negative state or one before the first step. An id of -1 also marks an index past
        // the end, as with the single id of each step in "late".
        int state, count, first, second;
    } cases[] = {
        {three, 0, 3, 1, 2}, {three, 2, 3, 1, 2},  {three, 3, 0, -1, -1},   {three, 4, 0, -1, -1},
        {three, 5, 2, 5, 6}, {three, 99, 2, 5, 6}, {three, -1, -1, -1, -1}, {late, 0, -1, -1, -1},
        {late, 1, 1, 1, -1}, {late, 3, 1, 2, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "block " << c.block->GetID() << " state " << c.state);
        EXPECT_EQ(c.block->GetNumResultBlockIDs(c.state), c.count);
        EXPECT_EQ(c.block->GetResultBlockID(c.state, 0), c.first);
        EXPECT_EQ(c.block->GetResultBlockID(c.state, 1), c.second);
        EXPECT_EQ(c.block->GetResultBlockID(c.state, -1), -1);
    }
}

TEST(JRFStepVisibilityBlock, SplitDataRunsOfOneStepFailTheRead)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/visibility.jrf"));
    JRFKavrioVisibilityBlock* split = Visibility(*parser, 5);
    ASSERT_NE(split, nullptr);
    // The count is set by parsing, before ReadBlock. The read then meets more values than the 2
    // counted and fails.
    EXPECT_EQ(split->m_aIDCounts[0], 2);
    EXPECT_FALSE(split->ReadBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*split),
                HasSubstr("ReadCommaSeparatedData: Internal error. To many values found."));
    EXPECT_FALSE(split->IsDataRead());
    EXPECT_EQ(split->GetNumResultBlockIDs(0), -1);
}

TEST(JRFStepVisibilityBlock, TextLimitsAndErrors)
{
    // Exactly at the step limit, each step with one id. Adding a single further step, even without
    // ids, must fail.
    std::string steps10000;
    for (int i = 1; i <= 10000; ++i)
        steps10000 += "%STEP " + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    const struct
    {
        // Text placed after the block's keyword line. In the two-range case the ids add up across
        // lines: 600000 + 500000 = 1100000.
        std::string lines;
        bool parses;
        // Null for inputs that parse, since it is only looked at after a failure.
        const char* message;
    } cases[] = {
        {steps10000, true, nullptr},
        {steps10000 + "%STEP 10001\n", false,
         "Too many steps in visibility block (at most 10000)."},
        {"%STEP 1\n1\n%FOO\n", false, "Illegal directive found."},
        {"%SECTION_ID #1\n", false, "Illegal directive found."},
        {"1-2000000000\n", false, "Too many ids in list"},
        {"1-600000\n600001-1100000\n", false, "Too many ids in list"},
        // Counted as many ids as the list holds: none for a descending range.
        {"5-3\n", true, nullptr},
    };
    const std::string path = kavtest::SandboxDir() + "/visibility.jrf";
    for (const auto& c : cases)
    {
        // Shortened because the step limit cases are thousands of lines long.
        SCOPED_TRACE(c.lines.substr(0, 40));
        ASSERT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n\n*KAVRIOVISIBILITY 7\n" + c.lines));
        JRFParser parser(nullptr, BKString(path.c_str()));
        EXPECT_EQ(parser.ParseFile(nullptr), c.parses) << kavtest::JRFErrorChain(parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
            EXPECT_THAT(kavtest::JRFErrorChain(parser),
                        HasSubstr("Block Type: *KAVRIOVISIBILITY. ID: 7"));
            continue;
        }
        JRFKavrioVisibilityBlock* block = Visibility(parser, 7);
        ASSERT_TRUE(block && block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    }
}

TEST(JRFStepVisibilityBlock, WriteAlwaysFailsAndWritesNothing)
{
    const std::string path = kavtest::SandboxDir() + "/written.jrf";
    for (bool binary : {false, true})
    {
        JRFParser parser;
        parser.SetOutputFileName(BKString(path.c_str()));
        ASSERT_TRUE(parser.CreateOutputFile(binary, false));
        JRFKavrioVisibilityBlock block(&parser, 1);
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(block),
                    HasSubstr("JRFKavrioVisibilityBlock::WriteBlock, not implemented yet"));
        // Close before comparing, so the file on disk is complete. It must equal a file without
        // blocks: the bare text header, or the bytes of an empty fixture.
        ASSERT_TRUE(parser.CloseOutputFile());
        EXPECT_EQ(kavtest::ReadFileBytes(path),
                  binary ? JRFFixtureBuilder().Bytes() : std::string("*JRF-1.00\n\n"));
    }
}

namespace
{
// Builds a binary block: name, default visibility and step count in the header, then number, name,
// time, id count and ids for each step in the data. The announced values replace only the stored
// counts, not the data, so the two can disagree. INT32_MIN means "use the real count", which
// leaves -1 free as a bad count to test.
void AddVisibilityBlock(JRFFixtureBuilder& file, int id, const std::string& name, int visible,
                        const std::vector<Step>& steps, const JRFBytes& extraHeader,
                        int announced = INT32_MIN, int announcedIDs = INT32_MIN,
                        const JRFBlockFrame& frame = {})
{
    JRFBytes data = file.NewBytes();
    for (const Step& s : steps)
    {
        data.Int(s.number).C80(s.name).Float(s.time);
        data.Int(announcedIDs == INT32_MIN ? static_cast<int>(s.ids.size()) : announcedIDs);
        for (int v : s.ids)
            data.Int(v);
    }
    JRFBytes header = file.NewBytes().C80(name).Int(visible).Int(
        announced == INT32_MIN ? static_cast<int>(steps.size()) : announced);
    // Extra bytes follow the known header fields, letting a test check that a longer header is
    // accepted.
    header.Append(extraHeader);
    file.Block(JRF_KAVRIOVISIBILITY, id, header, data, frame);
}
} // namespace

TEST(JRFStepVisibilityBlock, BinaryReadsInBothByteOrdersAndSectionKinds)
{
    // Ids 0, 3, 6 and so on up to 3 * 1999 = 5997, which the lookup of index 1999 below expects.
    std::vector<int> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(3 * i);
    const std::vector<Step> steps = {
        {1, "one", 0.5f, {4, 5}}, {3, "", FLT_MAX, {}}, {7, "seven", 2.0f, many}};
    for (bool big : {false, true})
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << big << compressed);
            JRFFixtureBuilder file({.bigEndian = big, .compressed = compressed});
            // The padded name must come back trimmed, and the surplus header integer must not
            // disturb the fields or the data.
            AddVisibilityBlock(file, 2, " Hidden ", 0, steps, file.NewBytes().Int(12345));
            auto parser = Parse(file.Save("visibility.jrf"));
            JRFKavrioVisibilityBlock* block = Visibility(*parser, 2);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(kavtest::U8(block->m_sName), "Hidden");
            EXPECT_FALSE(block->m_bDefaultVisible);
            EXPECT_EQ(block->GetNumEntries(), 3);
            ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            ExpectSteps(*block, steps);
            // State 5 looks up step 6, so step 3 with its empty list is in effect; state 6 reaches
            // step 7.
            EXPECT_EQ(block->GetNumResultBlockIDs(5), 0);
            EXPECT_EQ(block->GetResultBlockID(6, 1999), 5997);
            ASSERT_TRUE(block->FreeBlock());
            ASSERT_TRUE(block->ReadBlock());
            ExpectSteps(*block, steps);
        }
}

// A bad step count or header size already fails ParseFile. A bad id count lies in the data
// section, so parsing succeeds and ReadBlock reports it.
TEST(JRFStepVisibilityBlock, BinaryCountsAreCheckedAgainstTheSection)
{
    const std::vector<Step> one = {{1, "", 0.0f, {4, 5}}};
    const struct
    {
        const char* name;
        bool compressed;
        // Counts written in place of the real ones; INT32_MIN keeps the real count of one step or
        // two ids.
        int announced, announcedIDs;
        JRFBlockFrame frame;
        // Tells which stage must fail: false for ParseFile, true for ReadBlock.
        bool parses;
        const char* message;
    } cases[] = {
        {"header too short",
         false,
         INT32_MIN,
         INT32_MIN,
         {.headerSize = 92},
         false,
         "Illegal header size found."},
        {"negative step count", false, -1, INT32_MIN, {}, false, "does not fit the data section"},
        {"too many steps", false, 10001, INT32_MIN, {}, false, "does not fit the data section"},
        {"more steps than data", false, 2, INT32_MIN, {}, false, "does not fit the data section"},
        {"compressed, more steps than the payload",
         true,
         2,
         INT32_MIN,
         {.section = JRFSection::Raw},
         false,
         "does not fit the data section"},
        {"huge id count", false, INT32_MIN, 1000000000, {}, true, "does not fit the data section"},
        {"negative id count", false, INT32_MIN, -1, {}, true, "does not fit the data section"},
        {"compressed stream shorter than its size word",
         true,
         3,
         INT32_MIN,
         {.sizeWord = 400, .section = JRFSection::Compressed},
         true,
         "ID: 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file({.compressed = c.compressed});
        AddVisibilityBlock(file, 1, "", 1, one, file.NewBytes(), c.announced, c.announcedIDs,
                           c.frame);
        JRFParser parser(nullptr, BKString(file.Save("bad.jrf").c_str()));
        ASSERT_EQ(parser.ParseFile(nullptr), c.parses) << kavtest::JRFErrorChain(parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
            continue;
        }
        JRFKavrioVisibilityBlock* block = Visibility(parser, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        // A failed read must leave the block as if never read, with no partly loaded steps to
        // query.
        EXPECT_FALSE(block->IsDataRead());
        EXPECT_EQ(block->GetNumResultBlockIDs(0), -1);
    }
}
