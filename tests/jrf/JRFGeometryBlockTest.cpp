/*
 * Checks how a geometry block is parsed, read, queried, freed and written, for text and binary
 * input. The usual path is to parse a fixture or bytes built in the test, fetch the block by type
 * and ID, call ReadBlock, and compare its steps with a table. Parsing and reading are separate
 * stages: bad input may be refused by either, and the error text is then taken from the parser or
 * from the block accordingly. Block pointers come from the parser and are used only while it is
 * alive.
 */
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "JRFGeometryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using geotest::Find;
using geotest::Ints;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// What one step should hold after ReadBlock. Tables list the steps by ascending step number, which
// is the block's order even where the text has them in another.
struct StepExpectation
{
    int number;
    int stateID;
    // Compared with m_iGeometryID itself, not with GetGeometryID(). The two can differ: the second
    // block of the model fixture keeps -1 in the field while the getter gives 1.
    int geometryID; // the field
    std::vector<int> ifs;
    std::vector<int> elements;
    const char* name;
};

// Needs a block whose lists have been read. The fatal size check returns from this helper alone,
// which prevents indexing past either list, but the calling test carries on.
void ExpectSteps(JRFKavrioGeometryBlock& block, const std::vector<StepExpectation>& expected)
{
    ASSERT_EQ(block.GetNumSteps(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const JRFKavrioGeometryStep* step = block.GetStep(static_cast<int>(i));
        // Compares pointers: both accessors must give the same step object, not equal copies.
        EXPECT_EQ(step, block.GetStepInfo(static_cast<int>(i)));
        EXPECT_EQ(step->m_iStepNumber, expected[i].number);
        EXPECT_EQ(step->m_iStateID, expected[i].stateID);
        EXPECT_EQ(step->m_iGeometryID, expected[i].geometryID);
        EXPECT_EQ(Ints(step->m_aIFSBlockIDs), expected[i].ifs);
        EXPECT_EQ(Ints(step->m_aElementBlockIDs), expected[i].elements);
        EXPECT_EQ(kavtest::U8(step->m_sStepName), expected[i].name);
    }
}

// The steps of block 1 in the model fixture, also expected after a free and a second read and
// after each round trip. Step 1 states no geometry ID and keeps -1; step 3 has neither a name nor
// element blocks.
const std::vector<StepExpectation> kModelSteps = {{1, 1, -1, {10, 11}, {20}, "first"},
                                                  {3, 3, 7, {10}, {}, ""}};

// Uses non-fatal checks because a function that returns a value cannot use the ASSERT macros. A
// failed read is recorded but the block is still returned, so a non-null result does not mean that
// the read succeeded.
JRFKavrioGeometryBlock* ReadGeometry(JRFParser& parser, int id)
{
    auto* block = Find<JRFKavrioGeometryBlock>(parser, JRF_KAVRIOGEOMETRY, id);
    EXPECT_NE(block, nullptr);
    if (block)
    {
        EXPECT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    }
    return block;
}

// One binary step header: number, name, time, counts, the reserved pair and the optional
// state and geometry IDs.
void AddStepHeader(JRFBytes& data, int number, const char* name, float time, int elements, int ifs,
                   int flags, int stateID, int geometryID)
{
    // The fixed part is 4 + 80 + 4 + 4 * 4 = 104 bytes. The element count comes before the face
    // set count, and the block IDs that follow a header must be added in that same order.
    data.Int(number).C80(name).Float(time).Int(elements).Int(ifs).Int(0).Int(-1);
    // The values build on each other: 1 adds the state ID, 2 adds the geometry ID as well. The
    // block header must announce these fields, or the reader takes the steps to be 104 bytes long.
    if (flags >= 1)
        data.Int(stateID);
    if (flags >= 2)
        data.Int(geometryID);
}
} // namespace

TEST(JRFGeometryBlock, TextStepsListsAndLookups)
{
    // Declared before the parser, so it is still alive when the parser is destroyed.
    geotest::WarningRecorder warnings;
    auto parser = geotest::ParseFixture("jrf/geometry/model.jrf", &warnings);
    // A second geometry block is accepted with a warning and leaves no error that would
    // fail the reads that follow.
    EXPECT_EQ(warnings.Count("More than one *KAVRIOGEOMETRY block specified."), 1);
    EXPECT_FALSE(parser->HasError()) << kavtest::JRFErrorChain(*parser);
    auto* elements = Find<JRFElementBlock>(*parser, JRF_ELEMENTS, 20);
    ASSERT_TRUE(elements && elements->ReadBlock()) << kavtest::JRFErrorChain(*elements);

    JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
    ASSERT_NE(block, nullptr);
    ExpectSteps(*block, kModelSteps);
    // Counts list entries over all steps, not distinct blocks: 10, 11 and 20 in step 1 plus 10
    // again in step 3.
    EXPECT_EQ(block->GetNumEntries(), 4);
    EXPECT_EQ(kavtest::U8(block->GetName()), "Model");
    EXPECT_EQ(block->GetStep(0)->m_fStepTime, 0.5f);
    EXPECT_FALSE(block->GetStep(1)->HasStepTime());
    BKIntArray ids;
    ASSERT_TRUE(block->GetGeometryIDs(ids));
    // Step 1 holds -1 in its field but is reported as geometry 1.
    EXPECT_EQ(Ints(ids), (std::vector<int>{1, 7}));
    EXPECT_EQ(block->FindGeometryIDOfElementBlock(20), 1);
    EXPECT_EQ(block->FindGeometryIDOfElementBlock(21), -1);

    // The index is a step number counted from 0, not a position in the step list. Index 1 means
    // step 2, which does not exist, so step 1 answers; index 2 finds step 3, and 9 stays on the
    // last step. Parts count the face sets first and then the element blocks: in step 1, parts 0
    // and 1 are face sets 10 and 11, and part 2 is element block 20. Whatever is out of range
    // gives -1.
    const struct
    {
        int index;
        int part;
        int ifs;
        int element;
    } lookups[] = {{0, 0, 10, -1},  {0, 1, 11, -1}, {0, 2, -1, 20}, {0, 3, -1, -1},
                   {1, 0, 10, -1},  {2, 0, 10, -1}, {2, 1, -1, -1}, {9, 0, 10, -1},
                   {-1, 0, -1, -1}, {0, -1, -1, -1}};
    for (const auto& l : lookups)
    {
        SCOPED_TRACE(l.index * 10 + l.part);
        EXPECT_EQ(block->GetIFSBlockID(l.index, l.part), l.ifs);
        EXPECT_EQ(block->GetElementBlockID(l.index, l.part), l.element);
    }
    int largest = -1;
    // Returns the part count and passes the position of that step back through the argument: step
    // 1 has 2 + 1 = 3 parts, step 3 has one.
    EXPECT_EQ(block->GetLargestStep(largest), 3);
    EXPECT_EQ(largest, 0);
    // Unlike the lookups above, these take the position in the step list. Position 1 is step 3
    // with one face set and no elements; read as a step number from 0 it would be step 1 with two
    // face sets. Position 2 is past the end and gives 0.
    EXPECT_EQ(block->GetNumIFSParts(1), 1);
    EXPECT_EQ(block->GetNumElementParts(1), 0);
    EXPECT_EQ(block->GetNumIFSParts(2), 0);
    EXPECT_THAT(kavtest::U8(block->GetDescription()),
                HasSubstr("\nName: Model\nNum Steps: 2\nSTEP Idx:1 - Geo:-1, State:1, StepNum:1, "
                          "Name:first\n%INDEXEDFACESET\n10, 11, \n%ELEMENTS\n20, "));

    JRFKavrioGeometryBlock* second = ReadGeometry(*parser, 2);
    ExpectSteps(*second, {{1, 1, -1, {}, {1, 2, 3, 7}, ""}});
    EXPECT_EQ(second->GetStep(0)->GetGeometryID(), 1);
}

TEST(JRFGeometryBlock, PartNamesIDsAndColours)
{
    auto parser = geotest::ParseFixture("jrf/geometry/model.jrf");
    JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
    // Parts are numbered as in the block ID lookups, so part 2 of the first step is element block
    // 20, "Bars". The step is a position: at 1 there is only part 0. Step -1 is accepted and still
    // finds "Top", while step 5 or a part past the end gives an empty name, -1 and no colour.
    const struct
    {
        int part;
        int step;
        const char* name;
        int partID;
        bool colour;
    } parts[] = {{0, 0, "Top", 4, true}, {1, 0, "Bottom", -1, false}, {2, 0, "Bars", 9, false},
                 {3, 0, "", -1, false},  {0, -1, "Top", 4, true},     {0, 1, "Top", 4, true},
                 {1, 1, "", -1, false},  {0, 5, "", -1, false}};
    for (const auto& p : parts)
    {
        SCOPED_TRACE(p.part * 10 + p.step);
        EXPECT_EQ(kavtest::U8(block->GetPartName(p.part, p.step)), p.name);
        EXPECT_EQ(block->GetPartID(p.part, p.step), p.partID);
        // Starts at a value that is not expected, so a 1.0 found below must have been stored by
        // the call.
        float colour[3] = {-1, -1, -1};
        EXPECT_EQ(block->GetPartColor(p.part, p.step, colour), p.colour);
        if (p.colour)
        {
            EXPECT_EQ(colour[0], 1.0f);
        }
    }
}

TEST(JRFGeometryBlock, FreeKeepsStepsAndReadsListsAgain)
{
    auto parser = geotest::ParseFixture("jrf/geometry/model.jrf");
    JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
    // Freeing drops the block ID lists, hence 0 entries, but the steps with their numbers and
    // names stay usable.
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_EQ(block->GetNumEntries(), 0);
    EXPECT_EQ(block->GetNumSteps(), 2);
    EXPECT_EQ(kavtest::U8(block->GetStep(0)->m_sStepName), "first");
    // Reads a different block in between, so the second read of block 1 has to find its own place
    // in the file again.
    ASSERT_TRUE(ReadGeometry(*parser, 2));
    ASSERT_TRUE(block->ReadBlock());
    ExpectSteps(*block, kModelSteps);
}

TEST(JRFGeometryBlock, TextStepRules)
{
    struct Case
    {
        const char* what;
        const char* body;
        std::vector<StepExpectation> steps;
        int warnings;
    };
    // A bare number goes to the face set list until %ELEMENTS switches the kind, and entries
    // before the first %STEP belong to step 1. A step line directly followed by another leaves no
    // step behind. Geometry IDs that are not unique are replaced by 1, 2 and so on in sorted
    // order: with step 5 written before step 2, step 2 gets ID 1 and step 5 gets ID 2. A single
    // step without an ID keeps -1.
    const Case cases[] = {
        {"two step lines before any list",
         "%STEP 2\n%STEP 3\n%ELEMENTS\n5\n",
         {{3, 3, -1, {}, {5}, ""}},
         0},
        {"steps out of order keep their lists",
         "%STEP 5\n%ELEMENTS\n1\n%STEP 2\n%ELEMENTS\n2-3\n",
         {{2, 2, 1, {}, {2, 3}, ""}, {5, 5, 2, {}, {1}, ""}},
         0},
        {"no geometry IDs: reassigned silently",
         "%STEP 1\n10\n%STEP 2\n11\n",
         {{1, 1, 1, {10}, {}, ""}, {2, 2, 2, {11}, {}, ""}},
         0},
        {"equal geometry IDs: reassigned with a warning",
         "%STEP 1\n%GEOMETRY_ID 5\n10\n%STEP 2\n%GEOMETRY_ID 5\n%STEPNAME \"b\"\n11\n",
         {{1, 1, 1, {10}, {}, ""}, {2, 2, 2, {11}, {}, "b"}},
         1},
        {"list kind holds across steps",
         "%ELEMENTS\n4, 5\n6\n%STEP 2\n7\n",
         {{1, 1, 1, {}, {4, 5, 6}, ""}, {2, 2, 2, {}, {7}, ""}},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        geotest::WarningRecorder warnings;
        bool ok = false;
        auto parser = geotest::ParseBytes(
            geotest::Text(std::string("*KAVRIOGEOMETRY 1\n") + c.body), ok, &warnings);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
        JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
        ASSERT_NE(block, nullptr);
        ExpectSteps(*block, c.steps);
        // Checked for the rows with 0 too: IDs that were never stated must be filled in without a
        // warning.
        EXPECT_EQ(warnings.Count("Non-unique Geometry IDs used. IDs are reassigned."), c.warnings);
    }
}

TEST(JRFGeometryBlock, FindStepIndexFollowsTheStepNumbers)
{
    struct Case
    {
        const char* body;
        std::vector<std::pair<int, int>> indexToStep;
    };
    // Index n asks for step number n + 1 and gets the position of the last step whose number is
    // not larger. With steps 5 and 10, index 3 asks for step 4 and gives -1, index 4 gives
    // position 0, index 8 asks for step 9 and still gives 0, and index 9 gives 1.
    const Case cases[] = {
        {"%STEP 1\n1\n%STEP 3\n2\n", {{0, 0}, {1, 0}, {2, 1}, {7, 1}, {-1, -1}}},
        {"%STEP 5\n1\n%STEP 10\n2\n", {{0, -1}, {3, -1}, {4, 0}, {8, 0}, {9, 1}, {50, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        bool ok = false;
        auto parser =
            geotest::ParseBytes(geotest::Text(std::string("*KAVRIOGEOMETRY 1\n") + c.body), ok);
        ASSERT_TRUE(ok);
        JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
        for (auto [index, step] : c.indexToStep)
            EXPECT_EQ(block->FindStepIndex(index), step) << index;
    }
}

TEST(JRFGeometryBlock, TextErrors)
{
    struct Case
    {
        const char* body;
        // Names the stage that must fail: false for the parse, true for a parse that succeeds and
        // a ReadBlock that does not. The message is compared in the first case only.
        bool parses;
        const char* message;
    };
    const Case cases[] = {
        {"%STEP 1\n%FOO\n", false, "Illegal directive found."},
        {"%STEP 2\n1\n%STEP 2\n3\n", false, "Step 2 in geometry block (ID 1) already defined"},
        {"%STEP 2000000000\n1\n", false, "Step number 2000000000 too large"},
        {"%ELEMENTS\n1-2000000000\n", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Starts as the opposite of the expected result, so the check fails if ParseBytes leaves
        // it untouched.
        bool ok = !c.parses;
        auto parser =
            geotest::ParseBytes(geotest::Text(std::string("*KAVRIOGEOMETRY 1\n") + c.body), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            continue;
        }
        auto* block = Find<JRFKavrioGeometryBlock>(*parser, JRF_KAVRIOGEOMETRY, 1);
        // The text of the range passes the parse; it is refused when the read has to expand it,
        // and no entries are kept.
        EXPECT_FALSE(block->ReadBlock()) << "an id range beyond the list limit";
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
        EXPECT_EQ(block->GetNumEntries(), 0);
    }
}

TEST(JRFGeometryBlock, TextWriterGoldenAndRoundTrip)
{
    auto parser = geotest::ParseFixture("jrf/geometry/model.jrf");
    JRFBlock* block = parser->FindBlock(JRF_KAVRIOGEOMETRY, 1);
    // Lines for values a step does not have are left out: step 1 gets no %GEOMETRY_ID, step 3 no
    // name and no time. Reading the text back therefore gives -1 and an empty name again.
    EXPECT_EQ(geotest::WriteBlocks(*parser, {block}, false),
              "*JRF-1.00\n\n*KAVRIOGEOMETRY 1\n%NAME \"Model\"\n%STEP 1\n%STEPNAME \"first\"\n"
              "%STEPTIME 0.5\n%INDEXEDFACESET\n10, 11\n%ELEMENTS\n20\n%STEP 3\n%GEOMETRY_ID 7\n"
              "%INDEXEDFACESET\n10\n\n");
    for (auto [binary, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        SCOPED_TRACE(binary * 2 + compressed);
        // Every form starts from a newly parsed source, so no round depends on what an earlier one
        // read or wrote.
        auto source = geotest::ParseFixture("jrf/geometry/model.jrf");
        bool ok = false;
        auto back = geotest::ParseBytes(
            geotest::WriteBlocks(*source, {source->FindBlock(JRF_KAVRIOGEOMETRY, 1)}, binary,
                                 compressed),
            ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*back);
        JRFKavrioGeometryBlock* again = ReadGeometry(*back, 1);
        ASSERT_NE(again, nullptr);
        // The -1 of step 1 has to survive the binary forms too, where the field cannot simply be
        // left out as in text.
        ExpectSteps(*again, kModelSteps);
        EXPECT_EQ(kavtest::U8(again->GetName()), "Model");
        EXPECT_EQ(again->GetStep(0)->m_fStepTime, 0.5f);
    }
}

TEST(JRFGeometryBlock, BinaryBlocksInBothByteOrdersAndHeaderSizes)
{
    for (auto [bigEndian, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        // Without the optional fields (0) or with both of them (2); the block header below has to
        // match.
        for (int flags : {0, 2})
        {
            SCOPED_TRACE(bigEndian * 100 + compressed * 10 + flags);
            JRFFixtureBuilder file({.bigEndian = bigEndian, .compressed = compressed});
            JRFBytes data = file.NewBytes();
            AddStepHeader(data, 1, "a", 0.25f, 1, 2, flags, 5, 9);
            // One element block and then two face sets, in the order of the counts: 20 ends up in
            // the element list, 10 and 11 in the face set list.
            data.Ints({20, 10, 11});
            // A negative state ID becomes the step number.
            AddStepHeader(data, 4, "", 3.4e38f, 0, 1, flags, -5, 4);
            data.Int(12);
            JRFBytes header = file.NewBytes();
            // The blanks around the name are there to be trimmed: the block must report "Solid".
            header.C80("  Solid  ").Int(2);
            if (flags)
                header.Int(1).Int(1);
            file.Block(JRF_KAVRIOGEOMETRY, 1, header, data);
            auto parser = geotest::ParseBuilt(file);
            JRFKavrioGeometryBlock* block = ReadGeometry(*parser, 1);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(kavtest::U8(block->GetName()), "Solid");
            // Without the flags the step headers are 104 bytes and both IDs are the number.
            if (flags)
                ExpectSteps(*block, {{1, 5, 9, {10, 11}, {20}, "a"}, {4, 4, 4, {12}, {}, ""}});
            else
                ExpectSteps(*block, {{1, 1, 1, {10, 11}, {20}, "a"}, {4, 4, 4, {12}, {}, ""}});
            // The 3.4e38 written as the time of this step reads as having no time.
            EXPECT_FALSE(block->GetStep(1)->HasStepTime());
        }
    }
}

TEST(JRFGeometryBlock, BinaryWriterMatchesTheFixtureBytes)
{
    JRFFixtureBuilder file;
    JRFBytes data = file.NewBytes();
    // Both optional fields are included because the writer stores them. The second step has no
    // block IDs at all, so its header ends the data.
    AddStepHeader(data, 1, "a", 0.25f, 1, 2, 2, 5, 9);
    data.Ints({20, 10, 11});
    AddStepHeader(data, 2, "b", 1.0f, 0, 0, 2, 2, 3);
    file.Block(JRF_KAVRIOGEOMETRY, 1, file.NewBytes().C80("Solid").Int(2).Int(1).Int(1), data);
    auto parser = geotest::ParseBuilt(file);
    // Compares the complete output, file header included, not just the block.
    EXPECT_EQ(geotest::WriteBlocks(*parser, {parser->FindBlock(JRF_KAVRIOGEOMETRY, 1)}, true),
              file.Bytes());
}

TEST(JRFGeometryBlock, BinaryCountsAreCheckedBeforeUse)
{
    struct Case
    {
        const char* what;
        bool compressed;
        int steps;
        int elements;
        int number;
        bool parses;
        const char* message;
    };
    // Where a bad step count is caught depends on the data. For uncompressed data the parse
    // refuses 500000 steps; for compressed data 5000 steps pass the parse and fail when the
    // section is read, while 2000000000 is over a limit that the parse applies even there. Faults
    // inside a step header show up in ReadBlock.
    const Case cases[] = {
        {"negative step count", false, -1, 0, 1, false, "Illegal number of steps: -1"},
        {"steps beyond the data", false, 500000, 0, 1, false, "Illegal number of steps"},
        {"steps beyond the limit", true, 2000000000, 0, 1, false, "Illegal number of steps"},
        {"steps beyond the section", true, 5000, 0, 1, true, "Illegal number of steps"},
        {"block IDs beyond the data", false, 1, 100000000, 1, true, "Illegal number of blocks"},
        {"negative block ID count", false, 1, -3, 1, true, "Illegal number of blocks"},
        {"step number too large", false, 1, 0, 2000000000, true, "too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFFixtureBuilder file({.compressed = c.compressed});
        JRFBytes data = file.NewBytes();
        // The data is a single step header with no IDs after it, so any block count above 0
        // already points past the end.
        AddStepHeader(data, c.number, "", 0, c.elements, 0, 2, 1, 1);
        file.Block(JRF_KAVRIOGEOMETRY, 1, file.NewBytes().C80("").Int(c.steps).Int(1).Int(1), data);
        bool ok = false;
        auto parser = geotest::ParseBytes(file.Bytes(), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            EXPECT_EQ(kavtest::JRFErrorCode(*parser), 1200);
            continue;
        }
        auto* block = Find<JRFKavrioGeometryBlock>(*parser, JRF_KAVRIOGEOMETRY, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
        // A failed read must not leave the block marked as read.
        EXPECT_FALSE(block->IsDataRead());
    }
}
