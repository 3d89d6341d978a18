// The position result block and its step block: text and binary forms, the result line
// rules, arrow codes, the step lookups, the writers and the refusal of inconsistent or
// oversized input.
#include "JRFTransformTestSupport.h"

#include "BKOJRFTransformBlocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using jrftransform::Find;
using jrftransform::Parse;
using jrftransform::ParseFailure;
using jrftransform::SaveText;
using jrftransform::Values;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// One expected result line. Which members count depends on the block: value for dimension 1,
// vector and arrow for dimension 3; the others are left at zero and not compared.
struct Result
{
    // Compared when the block has item references, that is with %MAP_ID or %MAP_INDEX; the entries
    // for blocks without them hold -1 as a filler.
    int reference;
    BKVector position;
    float value;     // dimension 1
    BKVector vector; // dimension 3
    int arrow;
};

// Expects a block that was read before. It takes dimension and reference use from the block
// itself, so a wrong dimension would just switch the comparison; TextFixture therefore checks
// m_iDimension on its own.
void ExpectResults(const JRFPositionResultBlock& block, const std::vector<Result>& expected)
{
    ASSERT_EQ(block.m_iNumResults, static_cast<int>(expected.size()));
    ASSERT_EQ(block.m_aPositions.GetCount(), static_cast<int>(expected.size()));
    const bool references = block.HasItemReferences();
    // Without item references the array must be empty, not filled with placeholders, so code that
    // indexes it has to ask HasItemReferences first.
    EXPECT_EQ(block.m_aItemReferences.GetCount(), references ? block.m_iNumResults : 0);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "result " << i);
        const int k = static_cast<int>(i);
        if (references)
        {
            EXPECT_EQ(block.m_aItemReferences[k], expected[i].reference);
        }
        EXPECT_EQ(block.m_aPositions[k], expected[i].position);
        if (block.m_iDimension == 1)
        {
            EXPECT_EQ(block.m_aScalarValues[k], expected[i].value);
        }
        else
        {
            EXPECT_EQ(block.m_aVectorValues[k], expected[i].vector);
            EXPECT_EQ(block.m_aArrowTypes[k], expected[i].arrow);
        }
    }
}

const std::vector<Result> kScalarResults = {{7, {0, 0, 1}, 2.5f, {}, 0},
                                            {8, {0, 0, 2}, 3.5f, {}, 0}};
// The arrow codes come from both groups of codes, below 100 and above, so a round trip that
// narrowed or replaced them would show.
const std::vector<Result> kVectorResults = {{-1, {0, 0, 0}, 0, {1, 0, 0}, 1},
                                            {-1, {1, 0, 0}, 0, {0, 1, 0}, 3},
                                            {-1, {1, 1, 0}, 0, {0, 0, 1}, 101}};

// One expected step. ids is the full list after ranges are expanded, so "1-3" in a file is {1, 2,
// 3} here.
struct Step
{
    int number;
    std::string name;
    // FLT_MAX marks a step whose time was not given. A block without any %STEP line is the
    // exception: its single implied step has time 0.
    float time;
    std::vector<int> ids;
};

// Compares the arrays filled by ReadBlock, which run in parallel with one entry per step. The step
// records of AddStep are a separate store and are not looked at.
void ExpectReadSteps(const JRFKavrioPositionResultBlock& block, const std::vector<Step>& expected)
{
    ASSERT_EQ(block.m_iNumSteps, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step " << i);
        const int s = static_cast<int>(i);
        EXPECT_EQ(block.m_aStepNumbers[s], expected[i].number);
        EXPECT_EQ(kavtest::U8(block.m_aStepNames[s]), expected[i].name);
        EXPECT_EQ(block.m_aStepTimes[s], expected[i].time);
        // The list pointer may be null for a step without ids; that counts as an empty list here.
        const JRFIDList* ids = block.m_apStepIDs[s];
        EXPECT_THAT(ids ? Values(*ids) : std::vector<int>(), ElementsAreArray(expected[i].ids));
    }
}

// Block 50 of the fixture. The numbers 1 and 4 leave a gap, which the lookup test uses for states
// between two steps.
const std::vector<Step> kHotSpotSteps = {{1, "", 0.25f, {31}}, {4, "late", FLT_MAX, {31, 32}}};
} // namespace

TEST(JRFPositionResultBlock, TextFixture)
{
    // The fixture holds a scalar block 31, a vector block 32 and the step block 50, whose steps
    // refer to the first two.
    auto parser = Parse(kavtest::DataPath("jrf/transform/position_results.jrf"));
    auto* scalars = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 31);
    ASSERT_NE(scalars, nullptr);
    EXPECT_EQ(scalars->m_iDimension, 1);
    EXPECT_EQ(scalars->m_iMapToType, 1);
    EXPECT_EQ(scalars->m_iMapToBlockID, 12);
    EXPECT_EQ(scalars->m_iIDMapping, JRFPositionResultBlock::MAP_ID);
    EXPECT_EQ(scalars->GetNumEntries(), 2);
    // The second pass reads the block again after the free. The arrays must be empty in between,
    // while the number of entries stays, as it comes from the parse and the next read depends on
    // it.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(scalars->ReadBlock()) << kavtest::JRFErrorChain(*scalars);
        ExpectResults(*scalars, kScalarResults);
        ASSERT_TRUE(scalars->FreeBlock());
        EXPECT_EQ(scalars->m_aPositions.GetCount(), 0);
        EXPECT_EQ(scalars->GetNumEntries(), 2);
    }

    auto* vectors = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 32);
    ASSERT_NE(vectors, nullptr);
    EXPECT_EQ(vectors->m_iDimension, 3);
    EXPECT_FALSE(vectors->m_bGlobalPositions);
    EXPECT_FALSE(vectors->m_bGlobalResults);
    EXPECT_EQ(vectors->m_fScalingFactor, 2.5f);
    // Two colour numbers given: blue keeps 255.
    EXPECT_THAT(std::vector<int>(vectors->m_aucVectorColor, vectors->m_aucVectorColor + 3),
                ElementsAre(10, 20, 255));
    ASSERT_TRUE(vectors->ReadBlock()) << kavtest::JRFErrorChain(*vectors);
    ExpectResults(*vectors, kVectorResults);
    // A vector block without item mapping leaves both the references and the scalar values empty,
    // so the three kinds of arrays are filled by need.
    EXPECT_EQ(vectors->m_aItemReferences.GetCount(), 0);
    EXPECT_EQ(vectors->m_aScalarValues.GetCount(), 0);
}

// Each case is the body of one block with ID 5. In the vector case "2 1 1 1 0 0 1" is reference 2,
// position (1, 1, 1) and vector (0, 0, 1), with arrow code 1 as default; the line with an eighth
// number takes 2 from it.
TEST(JRFPositionResultBlock, TextDirectivesAndResultLines)
{
    const struct
    {
        const char* name;
        const char* block;
        // Empty when the parse must succeed; the block is then read and compared with results.
        const char* parseError;
        // One entry per result line that the parse counted. A short line is counted too: in "short
        // line" the parse finds two, the read fills entry 0 from "4 5 6 7", and entry 1 keeps its
        // zeros. Directive lines are not counted.
        std::vector<Result> results;
    } cases[] = {
        {"dimension 2",
         "%DIMENSION 2\n0 0 0 1\n",
         "Wrong number of dimensions. Only 1 and 3 accepted",
         {}},
        {"map-to without #",
         "%MAPTO_ELEMENTS 12\n0 0 0 1\n",
         "No element block ID specified in %MAPTO_ELEMENTS. Missing #ID.",
         {}},
        // A line with too few values fills no entry, so the next one takes its place.
        {"short line",
         "%MAPTO_ELEMENTS #1\n1 2 3\n4 5 6 7\n",
         "",
         {{-1, {4, 5, 6}, 7, {}, 0}, {-1, {}, 0, {}, 0}}},
        // Directive lines among the result lines are passed over by the read as by the parse.
        {"directive among results",
         "%MAPTO_ELEMENTS #1\n1 2 3 4\n%GLOBAL_RESULTS\n5 6 7 8\n",
         "",
         {{-1, {1, 2, 3}, 4, {}, 0}, {-1, {5, 6, 7}, 8, {}, 0}}},
        {"unknown directive warns only",
         "%COLORS\n%MAP_INDEX\n3 1 2 3 4.5\n",
         "",
         {{3, {1, 2, 3}, 4.5f, {}, 0}}},
        {"vector with and without arrow code",
         "%DIMENSION 3\n%MAP_ID\n2 1 1 1 0 0 1\n4 0 0 0 1 1 1 2\n",
         "",
         {{2, {1, 1, 1}, 0, {0, 0, 1}, 1}, {4, {0, 0, 0}, 0, {1, 1, 1}, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SaveText("p.jrf", std::string("*POSITIONRESULTS 5\n") + c.block);
        if (*c.parseError)
        {
            const std::string error = ParseFailure(path);
            EXPECT_THAT(error, HasSubstr(c.parseError));
            // The message must also name the block, so that a user can find the place in a file
            // with many blocks.
            EXPECT_THAT(error, HasSubstr("Block Type: *POSITIONRESULTS. ID: 5"));
            continue;
        }
        auto parser = Parse(path);
        auto* block = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 5);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectResults(*block, c.results);
    }
}

// Covers the two result blocks and the step block together, because the step block refers to the
// others by ID and all three share the fixture. The golden file fixes the text form; the round
// trips then check text, binary and compressed binary against the same expectations.
TEST(JRFPositionResultBlock, TextWriterMatchesGoldenAndKeepsArrowCodes)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/position_results.jrf"));
    std::vector<JRFBlock*> blocks = {parser->FindBlock(JRF_POSITIONRESULTS, 31),
                                     parser->FindBlock(JRF_POSITIONRESULTS, 32),
                                     parser->FindBlock(JRF_KAVRIOPOSITIONRESULT, 50)};
    // The writer takes its values from memory, so all blocks must be read before the first file is
    // written.
    for (JRFBlock* block : blocks)
    {
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    }
    // Used once for the golden file and once per form below; writing must therefore leave the
    // blocks as they were, or a later round would differ.
    auto writeAll = [&]
    {
        for (JRFBlock* block : blocks)
            EXPECT_TRUE(block->WriteBlock()) << kavtest::JRFErrorChain(*block);
    };
    // This WriteFile returns the path of the file, unlike the one in jrfmisc, which returns the
    // content; the bytes have to be read from there.
    const std::string text = jrftransform::WriteFile(*parser, "out.jrf", false, false, writeAll);
    EXPECT_EQ(kavtest::ReadFileBytes(text),
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/transform/position_results.golden")));

    // The first flag is binary, the second compressed. Text is included, so that what was written
    // as text is also read back and not just compared.
    for (const auto& form :
         {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}})
    {
        SCOPED_TRACE(testing::Message()
                     << "binary " << form.first << " compressed " << form.second);
        const std::string path =
            jrftransform::WriteFile(*parser, "round.jrf", form.first, form.second, writeAll);
        auto copy = Parse(path);
        auto* scalars = Find<JRFPositionResultBlock>(*copy, JRF_POSITIONRESULTS, 31);
        auto* vectors = Find<JRFPositionResultBlock>(*copy, JRF_POSITIONRESULTS, 32);
        auto* steps = Find<JRFKavrioPositionResultBlock>(*copy, JRF_KAVRIOPOSITIONRESULT, 50);
        ASSERT_TRUE(scalars && vectors && steps);
        ASSERT_TRUE(scalars->ReadBlock()) << kavtest::JRFErrorChain(*scalars);
        ASSERT_TRUE(vectors->ReadBlock()) << kavtest::JRFErrorChain(*vectors);
        ASSERT_TRUE(steps->ReadBlock()) << kavtest::JRFErrorChain(*steps);
        ExpectResults(*scalars, kScalarResults);
        ExpectResults(*vectors, kVectorResults);
        EXPECT_EQ(vectors->m_fScalingFactor, 2.5f);
        EXPECT_FALSE(vectors->m_bGlobalPositions);
        EXPECT_EQ(vectors->m_aucVectorColor[1], 20);
        ExpectReadSteps(*steps, kHotSpotSteps);
        EXPECT_EQ(kavtest::U8(steps->m_sName), "Hot spots");
    }
}

// The blocks are made by hand, not parsed, so each case can break one condition and keep the
// others valid. Apart from the error, the file is checked: nothing of a refused block may have
// been written.
TEST(JRFPositionResultBlock, WriterChecksComeBeforeAnyOutput)
{
    JRFParser parser;
    const struct
    {
        const char* name;
        int results;
        int dimension;
        int mapTo;
        int mapping;
        // The number of item references to allocate. "ids missing" asks for one against two
        // results with MAP_ID set; the writer must notice before it indexes past the end.
        int references;
        const char* error;
    } cases[] = {
        {"no results", 0, 1, 3, 0, 0, "No results in block"},
        {"dimension 2", 1, 2, 3, 0, 0, "Result has illegal dimension."},
        {"no map-to block", 1, 1, -1, 0, 0, "No map to block ID (element) specified."},
        {"ids missing", 2, 1, 3, JRFPositionResultBlock::MAP_ID, 1,
         "Num IDs differs from num. results"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFPositionResultBlock block(&parser, 1);
        // Comes before the field assignments, so the dimension and mapping of the case are what
        // the writer finds, whatever the allocation sets.
        ASSERT_TRUE(block.AllocResults(c.results, false));
        block.m_iDimension = c.dimension;
        block.m_iMapToBlockID = c.mapTo;
        block.m_iIDMapping = c.mapping;
        // With a count of 0 the return value of Alloc is disregarded, since an empty array is what
        // those cases want.
        ASSERT_TRUE(block.m_aItemReferences.Alloc(c.references, -1, true) || c.references == 0);
        const std::string path = jrftransform::WriteFile(parser, "out.jrf", false, false,
                                                         [&] { EXPECT_FALSE(block.WriteBlock()); });
        EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr(c.error));
        EXPECT_EQ(kavtest::ReadFileBytes(path), "*JRF-1.00\n\n");
    }

    // The scaling factor is written for vectors only, and only when it is not 1.
    const struct
    {
        int dimension;
        float factor;
        bool written;
    } factors[] = {{3, 2.0f, true}, {3, 1.0f, false}, {1, 2.0f, false}};
    for (const auto& f : factors)
    {
        // One result and a map-to block ID are the least a block needs to pass the writer's checks
        // above; then the scaling factor alone decides the outcome.
        JRFPositionResultBlock block(&parser, 2);
        block.m_iDimension = f.dimension;
        block.m_iMapToBlockID = 4;
        block.m_fScalingFactor = f.factor;
        ASSERT_TRUE(block.AllocResults(1, false));
        const std::string path = jrftransform::WriteFile(parser, "out.jrf", false, false,
                                                         [&] { EXPECT_TRUE(block.WriteBlock()); });
        // The search result is compared with the expected flag, so the same line covers the
        // directive being there and being absent.
        EXPECT_EQ(kavtest::ReadFileBytes(path).find("%SCALINGFACTOR 2") != std::string::npos,
                  f.written)
            << "dimension " << f.dimension << " factor " << f.factor;
    }
}

// Two ways for ResolveReferences to fail: the block names element block 12, which the file does
// not contain, and a block made by hand that no parse has filled. The second must be reported as
// such and not as a missing element block.
TEST(JRFPositionResultBlock, ReferenceResolutionAndArrowNames)
{
    auto parser = Parse(SaveText("p.jrf", "*POSITIONRESULTS 5\n%MAPTO_ELEMENTS #12\n0 0 0 1\n"));
    auto* block = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ResolveReferences());
    EXPECT_THAT(kavtest::JRFErrorChain(*block),
                HasSubstr("Element block (*ELEMENTS) with id = 12 not found in file"));
    JRFPositionResultBlock unparsed(parser.get(), 6);
    EXPECT_FALSE(unparsed.ResolveReferences());
    EXPECT_THAT(kavtest::JRFErrorChain(unparsed), HasSubstr("Results block not parsed."));

    // Known codes run from 1 to 4 and from 101 to 105. The last three entries, 0, 5 and 106, lie
    // just outside these ranges and must give UNKNOWN, so an index computed from the code has to
    // be checked at both ends.
    const std::pair<int, const char*> names[] = {{1, "NORMAL_ARROW"},
                                                 {2, "REVERSE_ARROW"},
                                                 {3, "DOUBLE_ARROW"},
                                                 {4, "NORMAL_ARROW_OUTLINE"},
                                                 {101, "SYMMERRIC_ARROW"},
                                                 {102, "SYMMETRICREVERSE_ARROW"},
                                                 {103, "SYMMETRIC_DOUBLE_ARROW"},
                                                 {104, "SYMMETRIC_LINE"},
                                                 {105, "SYMMETRIC_BARRED_LINE"},
                                                 {0, "UNKNOWN"},
                                                 {5, "UNKNOWN"},
                                                 {106, "UNKNOWN"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(kavtest::U8(BKString(JRFArrowTypeToText(code))), name) << code;
}

// ---------------------------------------------------------------------------------------
// *KAVRIOPOSITIONRESULT

TEST(JRFKavrioPositionResultBlock, TextFixtureAndLookup)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/position_results.jrf"));
    auto* block = Find<JRFKavrioPositionResultBlock>(*parser, JRF_KAVRIOPOSITIONRESULT, 50);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kavtest::U8(block->GetName()), "Hot spots");
    EXPECT_EQ(kavtest::U8(block->m_sDescription), "spots");
    // Text files cannot give a result id.
    EXPECT_EQ(block->GetResultID(), -1);
    EXPECT_EQ(block->GetNumEntries(), 2);
    // The two counts differ: GetNumEntries gives the steps found in the file, GetNumSteps the
    // records added with AddStep for writing, of which a parsed block has none.
    EXPECT_EQ(block->GetNumSteps(), 0);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectReadSteps(*block, kHotSpotSteps);
    // Succeeds because blocks 31 and 32 are in the same file; the binary step test below shows the
    // failure.
    EXPECT_TRUE(block->ResolveReferences()) << kavtest::JRFErrorChain(*block);

    // A state index is one less than the step number, and the last step at or before that number
    // applies. With steps 1 and 4, index 2 means number 3 and still gives step 1 with one id,
    // index 3 gives step 4 with two, and index 9 stays with step 4. Index -1 lies before the first
    // step and gives -1.
    const struct
    {
        int state;
        int count;
        // The id at position 1 of the step found, or -1 where the step has a single id or no step
        // applies.
        int secondID;
    } lookups[] = {{-1, -1, -1}, {0, 1, -1}, {2, 1, -1}, {3, 2, 32}, {9, 2, 32}};
    for (const auto& l : lookups)
    {
        SCOPED_TRACE(testing::Message() << "state index " << l.state);
        EXPECT_EQ(block->GetNumResultBlockIDs(l.state), l.count);
        EXPECT_EQ(block->GetResultBlockID(l.state, 1), l.secondID);
    }
    EXPECT_EQ(block->GetResultBlockID(0, 0), 31);

    // FreeBlock keeps the number of ids per step, which the parse counted, and the second read
    // fills the same steps from it.
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_THAT(Values(block->m_aIDCounts), ElementsAre(1, 2));
    ASSERT_TRUE(block->ReadBlock());
    ExpectReadSteps(*block, kHotSpotSteps);
}

// Shows which lines start a step and which just describe one. Without %STEP the ids go to an
// implied step 1. Of "%STEP 2" followed by "%STEP 5" before any id, the second replaces the first.
// Later on, a %STEP without ids stays as an empty step, as number 2 does in "step without ids". A
// name given between two id lines still belongs to the current step.
TEST(JRFKavrioPositionResultBlock, TextStepRules)
{
    const struct
    {
        const char* name;
        const char* block;
        std::vector<Step> steps;
    } cases[] = {
        {"no step line", "1-3\n", {{1, "", 0.0f, {1, 2, 3}}}},
        {"step lines before the first id",
         "%STEP 2\n%STEP 5\n%STEPTIME 1.5\n7\n",
         {{5, "", 1.5f, {7}}}},
        // The ids of one step may be split by directive lines.
        {"ids split by a directive",
         "%STEP 1\n1, 2\n%STEPNAME \"x\"\n3\n%STEP 2\n4\n",
         {{1, "x", FLT_MAX, {1, 2, 3}}, {2, "", FLT_MAX, {4}}}},
        {"step without ids",
         "%STEP 1\n5\n%STEP 2\n%STEP 3\n6\n",
         {{1, "", FLT_MAX, {5}}, {2, "", FLT_MAX, {}}, {3, "", FLT_MAX, {6}}}},
        {"description block id", "%DESCRIPTION #4\n9\n", {{1, "", 0.0f, {9}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto parser = Parse(SaveText("k.jrf", std::string("*KAVRIOPOSITIONRESULT 3\n") + c.block));
        auto* block = Find<JRFKavrioPositionResultBlock>(*parser, JRF_KAVRIOPOSITIONRESULT, 3);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectReadSteps(*block, c.steps);
    }
    // A %DESCRIPTION with # names a block instead of giving text; the number goes to
    // m_iDescriptionBlockID and adds no step.
    auto parser = Parse(SaveText("k.jrf", "*KAVRIOPOSITIONRESULT 3\n%DESCRIPTION #4\n9\n"));
    EXPECT_EQ(Find<JRFKavrioPositionResultBlock>(*parser, JRF_KAVRIOPOSITIONRESULT, 3)
                  ->m_iDescriptionBlockID,
              4);
}

// All of these stop the parse, so no block is left to read. An unknown directive is an error here,
// while the position result block merely warns about it.
TEST(JRFKavrioPositionResultBlock, TextRefusals)
{
    // Each step gets its own id, so that the number of steps is what is too large, not a list of
    // ids.
    std::string manySteps = "*KAVRIOPOSITIONRESULT 3\n";
    for (int i = 1; i <= 10001; ++i)
        manySteps += "%STEP " + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    // The range cases ask for far more than the file's size suggests: one short line names
    // 2000000000 ids. The last case spreads 600000 and 400001 ids over two lines, 1000001 in
    // total, so the limit has to hold for the whole step and not per line.
    const struct
    {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        // What the lists of all steps hold together is bounded when the block is read, once
        // the blocks they name are known (JRFStepBlockBaseTest).
        {"unknown directive", "*KAVRIOPOSITIONRESULT 3\n%COLORS\n1\n", "Unknown directive found."},
        {"10001 steps", manySteps, "Too many steps in Geometry block"},
        {"a range of two billion ids", "*KAVRIOPOSITIONRESULT 3\n1-2000000000\n", "Too many ids"},
        {"too many ids in one step", "*KAVRIOPOSITIONRESULT 3\n1-600000\n600001-1000001\n",
         "Too many ids"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string error = ParseFailure(SaveText("k.jrf", c.file));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_THAT(error, HasSubstr("Block Type: *KAVRIOPOSITIONRESULT. ID: 3"));
    }
}

// Builds a block from step records instead of a file. The lookups must work on these records
// without a read, and the writer must take its steps from them.
TEST(JRFKavrioPositionResultBlock, StepRecordsForWriting)
{
    JRFParser parser;
    JRFKavrioPositionResultBlock block(&parser, 8);
    block.m_sName = u"Built";
    // Out of order and with a repeat: 4 comes first, 2 is sorted in before it, and the second 2 is
    // refused. The ids are ten times the number, so 20 and 40 show which record a lookup found.
    for (int number : {4, 2, 2})
    {
        auto* step = new JRFResultStep;
        step->m_iStepNumber = number;
        step->m_aBlockIDs.Add(number * 10);
        // The record is handed over with this call; the test does not use or delete it afterwards,
        // and checks the outcome through the block's error chain and count.
        block.AddStep(step);
    }
    // A repeated number is refused; the records stay sorted.
    ASSERT_EQ(block.GetNumSteps(), 2);
    EXPECT_EQ(block.GetStep(0)->m_iStepNumber, 2);
    EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("Step already defined"));
    // State index 0 means step number 1, which lies before the first step 2, hence -1. Index 1
    // reaches step 2 and index 3 reaches step 4.
    EXPECT_EQ(block.GetNumResultBlockIDs(0), -1);
    EXPECT_EQ(block.GetResultBlockID(1, 0), 20);
    EXPECT_EQ(block.GetResultBlockID(3, 0), 40);
    const std::string path = jrftransform::WriteFile(parser, "out.jrf", false, false,
                                                     [&] { EXPECT_TRUE(block.WriteBlock()); });
    // The steps have neither name nor time set, and the text shows neither directive, so values
    // left at their defaults are not written.
    EXPECT_EQ(
        kavtest::ReadFileBytes(path),
        "*JRF-1.00\n\n*KAVRIOPOSITIONRESULT 8\n%NAME \"Built\"\n%STEP 2\n20\n%STEP 4\n40\n\n");

    // With no records and nothing read there is nothing to write, and the writer says so instead
    // of producing a block without steps.
    JRFKavrioPositionResultBlock empty(&parser, 9);
    jrftransform::WriteFile(parser, "out.jrf", false, false,
                            [&] { EXPECT_FALSE(empty.WriteBlock()); });
    EXPECT_THAT(kavtest::JRFErrorChain(empty), HasSubstr("No steps in block"));
}

// ---------------------------------------------------------------------------------------
// Binary forms

namespace
{
class JRFPositionBinary : public testing::TestWithParam<jrftransform::BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // Fields after header size and data size, in file order: dimension, map-to type, map-to block
    // ID, item mapping, global positions, global results, number of results, three colour numbers
    // and the scaling factor. That is 44 bytes, 52 with the two sizes. extra appends zeros to make
    // a longer header.
    static JRFBytes Header(const JRFFixtureBuilder& file, int dimension, int mapping, int n,
                           size_t extra = 0)
    {
        JRFBytes fields = file.NewBytes();
        // The values differ from the defaults where the test can tell: positions are global and
        // results are not, and the colour 0x1FF does not fit a byte, so that just its low part,
        // 255, may arrive.
        fields.Ints({dimension, 1, 12, mapping, 1, 0, n, 0x1FF, 2, 3}).Float(0.5f);
        fields.Zeros(extra);
        return fields;
    }
};
} // namespace

// A header longer than 52 bytes must be accepted and its extra bytes skipped; a reader that
// started the data right after the known fields would be 4 bytes off and get wrong positions.
TEST_P(JRFPositionBinary, ResultsOfBothDimensions)
{
    for (const size_t extra : {size_t(0), size_t(4)})
    {
        SCOPED_TRACE(testing::Message() << "header size " << 52 + extra);
        JRFFixtureBuilder file = NewFile();
        JRFBytes scalars = file.NewBytes();
        // With mapping 1 each record starts with its reference: 4 bytes, 12 for the position and 4
        // for the value, 20 in all.
        scalars.Int(7).Vec(0, 0, 1).Float(2.5f).Int(8).Vec(0, 0, 2).Float(3.5f);
        file.Block(JRF_POSITIONRESULTS, 31, Header(file, 1, 1, 2, extra), scalars);
        JRFBytes vectors = file.NewBytes();
        // With mapping 0 there is no reference: position, vector and arrow code take 28 bytes. The
        // data is otherwise that of the text fixture, so the same expectations apply.
        vectors.Vec(0, 0, 0).Vec(1, 0, 0).Int(1);
        vectors.Vec(1, 0, 0).Vec(0, 1, 0).Int(3);
        vectors.Vec(1, 1, 0).Vec(0, 0, 1).Int(101);
        file.Block(JRF_POSITIONRESULTS, 32, Header(file, 3, 0, 3, extra), vectors);
        auto parser = Parse(file.Save("p.jrf"));
        auto* first = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 31);
        auto* second = Find<JRFPositionResultBlock>(*parser, JRF_POSITIONRESULTS, 32);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->m_iMapToType, 1);
        EXPECT_EQ(first->m_iMapToBlockID, 12);
        EXPECT_TRUE(first->m_bGlobalPositions);
        EXPECT_FALSE(first->m_bGlobalResults);
        // The low byte of each colour field.
        EXPECT_THAT(std::vector<int>(first->m_aucVectorColor, first->m_aucVectorColor + 3),
                    ElementsAre(255, 2, 3));
        EXPECT_EQ(first->m_fScalingFactor, 0.5f);
        ASSERT_TRUE(first->ReadBlock()) << kavtest::JRFErrorChain(*first);
        ASSERT_TRUE(second->ReadBlock()) << kavtest::JRFErrorChain(*second);
        ExpectResults(*first, kScalarResults);
        ExpectResults(*second, kVectorResults);
    }
}

// The data section holds one scalar result without reference, 16 bytes. Two results would need 32
// and are refused as well as the huge count, so the check compares exact sizes. All cases fail in
// the parse, in contrast to the plot blocks, where a huge count is found by the read.
TEST_P(JRFPositionBinary, RefusesBadCounts)
{
    const struct
    {
        const char* name;
        int dimension;
        int n;
        int headerSize;
        const char* error;
    } cases[] = {
        {"dimension 2", 2, 1, 52, "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"huge number of results", 1, 2000000000, 52, "does not fit the data section"},
        {"negative number of results", 1, -1, 52, "does not fit the data section"},
        {"more results than data", 1, 2, 52, "does not fit the data section"},
        {"header size 51", 1, 1, 51, "Illegal header size found."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = NewFile();
        JRFBytes data = file.NewBytes();
        data.Vec(0, 0, 0).Float(1);
        // Sets the header size written to the file apart from the fields that follow. 52 is the
        // true size; 51 is one byte too small to hold them.
        kavtest::JRFBlockFrame frame;
        frame.headerSize = c.headerSize;
        file.Block(JRF_POSITIONRESULTS, 31, Header(file, c.dimension, 0, c.n), data, frame);
        EXPECT_THAT(ParseFailure(file.Save("p.jrf")), HasSubstr(c.error));
    }
}

// The header is 96 bytes, for the two sizes, result ID, name and step count, and may be longer.
// Each step record is number, 80 bytes of name, time and id count, 92 bytes, followed by its ids,
// so the place of a step depends on the id counts before it.
TEST_P(JRFPositionBinary, StepBlock)
{
    for (const size_t extra : {size_t(0), size_t(8)})
    {
        SCOPED_TRACE(testing::Message() << "header size " << 96 + extra);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        fields.Int(77).C80(" Spots ").Int(2).Zeros(extra);
        JRFBytes data = file.NewBytes();
        data.Int(1).C80("first").Float(0.5f).Int(2).Ints({31, 32});
        data.Int(3).C80("").Float(FLT_MAX).Int(0);
        file.Block(JRF_KAVRIOPOSITIONRESULT, 50, fields, data);
        auto parser = Parse(file.Save("k.jrf"));
        auto* block = Find<JRFKavrioPositionResultBlock>(*parser, JRF_KAVRIOPOSITIONRESULT, 50);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetResultID(), 77);
        // The blanks around the name in the file are cut off.
        EXPECT_EQ(kavtest::U8(block->m_sName), "Spots");
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectReadSteps(*block, {{1, "first", 0.5f, {31, 32}}, {3, "", FLT_MAX, {}}});
        // Index 1 means step number 2, for which step 1 with its two ids still applies. Index 2
        // reaches step 3, which exists but has no ids, so the count is 0 and not -1.
        EXPECT_EQ(block->GetNumResultBlockIDs(1), 2);
        EXPECT_EQ(block->GetNumResultBlockIDs(2), 0);
        // This file has no position result blocks; the first id that cannot be found, 31, is the
        // one reported.
        EXPECT_FALSE(block->ResolveReferences());
        EXPECT_THAT(kavtest::JRFErrorChain(*block),
                    HasSubstr("Position results block (*POSITIONRESULTS) with ID = 31 not found"));

        // Written back from what it read, in the binary form.
        const std::string path = jrftransform::WriteFile(*parser, "copy.jrf", true, false,
                                                         [&] { EXPECT_TRUE(block->WriteBlock()); });
        auto copy = Parse(path);
        auto* again = Find<JRFKavrioPositionResultBlock>(*copy, JRF_KAVRIOPOSITIONRESULT, 50);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetResultID(), 77);
        ASSERT_TRUE(again->ReadBlock());
        ExpectReadSteps(*again, {{1, "first", 0.5f, {31, 32}}, {3, "", FLT_MAX, {}}});
    }
}

// The step count stands in the header and is checked by the parse. The id count stands in the data
// section, so the parse succeeds and the read has to refuse it. One step record with a single id
// is present in each case.
TEST_P(JRFPositionBinary, StepBlockRefusesBadCounts)
{
    const struct
    {
        const char* name;
        int numSteps;
        int ids;
        bool parses;
    } cases[] = {{"huge number of steps", 2000000000, 0, false},
                 {"negative number of steps", -4, 0, false},
                 {"huge number of ids", 1, 1500000000, true},
                 {"negative number of ids", 1, -1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        fields.Int(-1).C80("s").Int(c.numSteps);
        JRFBytes data = file.NewBytes();
        data.Int(1).C80("").Float(0).Int(c.ids).Int(5);
        file.Block(JRF_KAVRIOPOSITIONRESULT, 50, fields, data);
        const std::string path = file.Save("k.jrf");
        if (!c.parses)
        {
            EXPECT_THAT(ParseFailure(path), HasSubstr("does not fit the data section"));
            continue;
        }
        auto parser = Parse(path);
        auto* block = Find<JRFKavrioPositionResultBlock>(*parser, JRF_KAVRIOPOSITIONRESULT, 50);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("does not fit the data section"));
        EXPECT_FALSE(block->IsDataRead());
        // Index 0 would find step 1 in a block that was read; -1 shows that the failed read left
        // no half-filled step for the lookup.
        EXPECT_EQ(block->GetNumResultBlockIDs(0), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFPositionBinary, testing::ValuesIn(jrftransform::kBinaryForms),
                         jrftransform::FormName);
