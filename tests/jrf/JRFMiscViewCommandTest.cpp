/*
 * Checks viewpoint and command blocks, both of which group their data into numbered steps. Tables
 * of expected steps are compared with what the getters answer after ReadBlock(), for the text
 * fixture views.jrf and for binary viewpoint files built in four forms. Bad input is noticed at
 * two times: wrong lines, directives and headers fail the parse, while a step count larger than
 * the data is found when the block is read. WriteBlock() has to refuse for both kinds and leave a
 * message.
 */
#include "BKOJRFMiscBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// The fields stand in the order of a binary step record, in which AddStep() writes them.
struct ViewStep
{
    int number;
    const char* name;
    // FLT_MAX marks a step without a time.
    float time;
    BKVector v[3];
};

// The ASSERT macros return from this function alone, which is why it has to be void; the caller
// goes on after a mismatch.
void ExpectSteps(JRFViewpointBlock& block, const std::vector<ViewStep>& steps)
{
    ASSERT_TRUE(block.ReadBlock()) << kavtest::JRFErrorChain(block);
    // Stops on a wrong count, so that the loop does not ask the block for steps it does not have.
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(steps.size()));
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
    {
        EXPECT_EQ(block.GetStepNumber(i), steps[i].number) << "step " << i;
        EXPECT_EQ(kavtest::U8(block.GetStepName(i)), steps[i].name) << "step " << i;
        // Exact comparison works because the times used, such as 0.5 and 1.5, have an exact float
        // form and FLT_MAX is a marker, not a computed value.
        EXPECT_EQ(block.GetStepTime(i), steps[i].time) << "step " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(block.GetVector(i, k), steps[i].v[k]) << "step " << i << " vector " << k;
    }
}

TEST(JRFMiscViewpointBlock, TextStepsFollowTheStepRule)
{
    struct Case
    {
        int id;
        std::vector<ViewStep> steps;
    };
    const Case cases[] = {
        // "%STEP" before the first data line describes the first step; without "%STEPTIME"
        // the time is undefined, without quotes the name is empty; commas separate values.
        {1,
         {{1, "Front view", 0.5f, {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}}},
          {7, "", FLT_MAX, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}}},
        // No "%STEP" at all: one step with number 1, time 0, no name.
        {2, {{1, "", 0.0f, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}},
        // A "%STEP" after data lines opens the second step.
        {3,
         {{1, "", 0.0f, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
          {5, "", FLT_MAX, {{4, 4, 4}, {5, 5, 5}, {6, 6, 6}}}}},
    };
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/views.jrf"));
    // Find() already reports a missing block, so the loop just moves on to the next case.
    for (const Case& c : cases)
        if (auto* block = Find<JRFViewpointBlock>(*parser, JRF_VIEWPOINTS, c.id))
        {
            SCOPED_TRACE(c.id);
            ExpectSteps(*block, c.steps);
            // Freed and read again after another block moved the file position.
            ASSERT_TRUE(block->FreeBlock());
            EXPECT_FALSE(block->IsDataRead());
            ExpectSteps(*block, c.steps);
        }
}

TEST(JRFMiscViewpointBlock, TextCheckPassErrors)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    const char* nine = "9 values (3 vectors) must be specified for each step.";
    // The cases for nine values: in the third, step 1 has 6 values when "%STEP 2" comes; in the
    // fourth, no "%STEP" separates the lines and one step collects 12; in the fifth, no data line
    // follows and there are none.
    const Case cases[] = {
        {"1 2\n", "3 values must be specified on each line."},
        {"1 2 3 4\n", "3 values must be specified on each line."},
        {"%STEP 1\n1 2 3\n4 5 6\n%STEP 2\n1 2 3\n4 5 6\n7 8 9\n", nine},
        {"1 2 3\n4 5 6\n7 8 9\n1 2 3\n", nine},
        {"%STEP 1\n%STEPNAME \"x\"\n", nine},
        {"%STEP 1\n1 2 3\n4 5 6\n7 8 9\n%VIEW 2\n", "Illegal directive found."},
    };
    for (const Case& c : cases)
    {
        // The ID 4 given here has to come back in the message, which ties the error to this block.
        const std::string path =
            jrfmisc::SaveText("bad.jrf", std::string("*JRF-1.00\n*VIEWPOINTS 4\n") + c.body);
        EXPECT_THAT(jrfmisc::ParseFailure(path),
                    HasSubstr(std::string(c.message) + "\nBlock Type: *VIEWPOINTS. ID: 4"))
            << c.body;
    }
}

TEST(JRFMiscViewpointBlock, CannotBeWritten)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/views.jrf"));
    auto* block = Find<JRFViewpointBlock>(*parser, JRF_VIEWPOINTS, 2);
    ASSERT_NE(block, nullptr);
    // The block has not been read at this point: the refusal does not depend on its data.
    EXPECT_FALSE(block->WriteBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*block),
                HasSubstr("JRFViewpointBlock::WriteBlock, not implemented yet"));
}

class JRFMiscBinaryViewpoints : public testing::TestWithParam<BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // A record takes 124 bytes: 4 for the number, 80 for the name, 4 for the time and 12 for each
    // of the three vectors. Records follow each other without a gap, so a change of order or width
    // here shifts what the reader finds.
    static void AddStep(JRFBytes& data, const ViewStep& s)
    {
        data.Int(s.number).C80(s.name).Float(s.time);
        for (const BKVector& v : s.v)
            data.Vec(v.x, v.y, v.z);
    }
};

// The header size of 100 is the sum of 8 for header size and data size, 80 for the name, 4 for the
// count and 8 for the two extra fields.
TEST_P(JRFMiscBinaryViewpoints, ReadsTheStepRecords)
{
    const std::vector<ViewStep> steps = {
        {3, "Top", 1.5f, {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}}},
        {9, "Side", 2.0f, {{5, 0, 0}, {-1, -2, -3}, {0, 0, 1}}},
    };
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    for (const ViewStep& s : steps)
        AddStep(data, s);
    // A header of 100 bytes: 8 bytes after the known fields are skipped.
    file.Block(JRF_VIEWPOINTS, 2, file.NewBytes().C80("  Camera path ").Int(2).Int(77).Int(78),
               data);
    file.Block(JRF_INTERNALSTRING, 1, file.NewBytes(), file.NewBytes().Raw("next"));
    auto parser = jrfmisc::Parse(file.Save("views.jrf"));
    auto* block = Find<JRFViewpointBlock>(*parser, JRF_VIEWPOINTS, 2);
    ASSERT_NE(block, nullptr);
    // The blanks around the name in the fixed-width field are stripped on reading.
    EXPECT_EQ(kavtest::U8(block->GetName()), "Camera path");
    ExpectSteps(*block, steps);
    // The next block is found only if the parse counted the extra header fields when it moved on.
    EXPECT_NE(parser->FindBlock(JRF_INTERNALSTRING, 1), nullptr);
}

// The header claims two billion steps, the data hold one record of 124 bytes. The claimed size,
// 248000000000 bytes, does not fit into 32 bits, so a size check done in int would go wrong.
TEST_P(JRFMiscBinaryViewpoints, MoreStepsThanTheDataHoldFailTheRead)
{
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    AddStep(data, {1, "only", 0.0f, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}});
    file.Block(JRF_VIEWPOINTS, 1, file.NewBytes().C80("big").Int(2000000000), data);
    // The parse accepts the count; comparing it with the data is left to ReadBlock().
    auto parser = jrfmisc::Parse(file.Save("views.jrf"));
    auto* block = Find<JRFViewpointBlock>(*parser, JRF_VIEWPOINTS, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("do not fit into a data section"));
    // A failed read must not leave the block marked as read, or callers would ask for steps that
    // are not there.
    EXPECT_FALSE(block->IsDataRead());
}

TEST_P(JRFMiscBinaryViewpoints, BadHeadersFailTheParse)
{
    struct Case
    {
        int headerSize; // 0: computed
        int count;
        const char* message;
    };
    // The computed header size is 92, from 8 + 80 + 4, so 88 is one int too short, while 1028 is
    // refused as too long. The last case keeps the computed size so that the count is what fails.
    const Case cases[] = {
        {88, 1, "Illegal header size found."},
        {1028, 1, "Illegal header size found."},
        {0, -1, "Illegal number of steps: -1"},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        kavtest::JRFBlockFrame frame;
        // Zero leaves the frame's default in place, and with it the builder's own size.
        if (c.headerSize)
            frame.headerSize = c.headerSize;
        file.Block(JRF_VIEWPOINTS, 1, file.NewBytes().C80("v").Int(c.count), file.NewBytes(),
                   frame);
        EXPECT_THAT(jrfmisc::ParseFailure(file.Save("bad.jrf")), HasSubstr(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFMiscBinaryViewpoints, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);

struct CommandStep
{
    int number;
    const char* name;
    float time;
    // Command lines are expected with their newline, names without one.
    std::vector<const char*> commands;
};

// A missing time has two values: block 1 has a "%STEP" without a time and gets FLT_MAX, while
// block 2 begins without "%STEP" and its first step gets 0.
TEST(JRFMiscCommandBlock, StepsHoldTheirCommandLines)
{
    struct Case
    {
        int id;
        const char* name;
        bool startup;
        std::vector<CommandStep> steps;
    };
    const Case cases[] = {
        // "%STEP" before the first command describes the first step.
        {1, "Startup commands", true, {{1, "", FLT_MAX, {"command one\n", "command two\n"}}}},
        {2, "", false, {{1, "", 0.0f, {"first\n"}}, {3, "Later", 2.5f, {"second\n", "third\n"}}}},
    };
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/views.jrf"));
    for (const Case& c : cases)
    {
        auto* block = Find<JRFKavrioCommandBlock>(*parser, JRF_KAVRIOCOMMANDS, c.id);
        ASSERT_NE(block, nullptr);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(kavtest::U8(block->GetName()), c.name);
        EXPECT_EQ(block->IsStartup(), c.startup);
        // Name, startup flag and step count are known from the parse, before ReadBlock().
        ASSERT_EQ(block->GetNumEntries(), static_cast<int>(c.steps.size()));
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        for (int i = 0; i < static_cast<int>(c.steps.size()); ++i)
        {
            const CommandStep& s = c.steps[i];
            EXPECT_EQ(block->GetStepNumber(i), s.number);
            EXPECT_EQ(kavtest::U8(block->GetStepName(i)), s.name);
            EXPECT_EQ(block->GetStepTime(i), s.time);
            // Keeps the index into s.commands within its range in the loop below.
            ASSERT_EQ(block->GetNumCommands(i), static_cast<int>(s.commands.size()));
            for (int k = 0; k < block->GetNumCommands(i); ++k)
                EXPECT_EQ(kavtest::U8(block->GetCommand(i, k)), s.commands[k]);
        }
        ASSERT_TRUE(block->FreeBlock());
        // The command lines stay available after FreeBlock().
        EXPECT_EQ(block->GetNumCommands(0), static_cast<int>(c.steps[0].commands.size()));
        EXPECT_FALSE(block->WriteBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block),
                    HasSubstr("JRFKavrioCommandBlock::WriteBlock, not implemented yet"));
    }
}

TEST(JRFMiscCommandBlock, AtMostTenThousandSteps)
{
    for (int steps : {10000, 10001})
    {
        // The command "c" after each "%STEP" matters: a "%STEP" before the first command only
        // describes the first step, so without commands the steps would not add up as intended.
        std::string text = "*JRF-1.00\n*KAVRIOCOMMANDS 1\n";
        for (int i = 1; i <= steps; ++i)
            text += "%STEP " + std::to_string(i) + "\nc\n";
        const std::string path = jrfmisc::SaveText("steps.jrf", text);
        // Parse() would report the expected failure of the 10001 steps as a test failure, so the
        // parser is made and run by hand.
        auto parser = jrfmisc::NewParser(path);
        const bool parsed = parser->ParseFile(nullptr);
        EXPECT_EQ(parsed, steps <= 10000) << steps;
        if (parsed)
        {
            auto* block = Find<JRFKavrioCommandBlock>(*parser, JRF_KAVRIOCOMMANDS, 1);
            ASSERT_TRUE(block && block->ReadBlock());
            EXPECT_EQ(block->GetNumEntries(), steps);
            // Numbers run from 1 and indexes from 0: of 10000 steps, index 9999 holds number
            // 10000.
            EXPECT_EQ(block->GetStepNumber(steps - 1), steps);
        }
        else
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr("More than 10000 steps"));
    }
}

// The directive follows a valid command, and the error comes from the parse, without a
// ReadBlock().
TEST(JRFMiscCommandBlock, UnknownDirectiveFailsTheCheckPass)
{
    const std::string path =
        jrfmisc::SaveText("bad.jrf", "*JRF-1.00\n*KAVRIOCOMMANDS 2\ncmd\n%WAIT 5\n");
    EXPECT_THAT(jrfmisc::ParseFailure(path),
                HasSubstr("Illegal directive found.\nBlock Type: *KAVRIOCOMMANDS. ID: 2"));
}
} // namespace
