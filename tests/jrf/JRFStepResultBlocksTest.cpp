/*
 * Tests scalar, vector and displacement step blocks through parsing, reading, querying and
 * writing, in text and in binary form. Text input comes from a shared data file or from SaveText;
 * binary input is put together with JRFFixtureBuilder through AddStepBlock, and the same helper
 * supplies the bytes that the binary writer must match. ParseFile sets up the blocks with their
 * headers and step records, ReadBlock then fills in the ids, and ExpectSteps compares the records
 * with a list of Step values. Blocks are got from the parser by Find as plain pointers, so each
 * test keeps its parser alive while it uses them.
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
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// The parser is returned even if the parse failed, so the pointer is not null and the caller goes
// on; the failure shows through the EXPECT with the error chain.
std::unique_ptr<JRFParser> Parse(const std::string& path)
{
    auto parser = std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Each call writes to the same name in the sandbox directory, so a text has to be parsed and read
// before the next one is saved.
std::string SaveText(const std::string& blocks)
{
    const std::string path = kavtest::SandboxDir() + "/steps.jrf";
    EXPECT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n\n" + blocks));
    return path;
}

// The result is null when FindBlock gives null and also when the block is not a T, so callers
// assert on it before use.
template <class T> T* Find(JRFParser& parser, int type, int id)
{
    return dynamic_cast<T*>(parser.FindBlock(type, id));
}

std::vector<int> Values(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// The list stores runs and not single ids, so there is no array to copy from; each id is fetched
// by its index.
std::vector<int> Values(const JRFIDList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list[i]);
    return ids;
}

// One expected or to-be-written step record. The tests fill it by position, so the order of the
// fields must stay as it is.
struct Step
{
    int number;
    std::string name;
    float time;
    std::vector<int> ids;
    int stateID;
};

// Returns nothing so that ASSERT_EQ can be used; a wrong number of records leaves this function
// before the loop would index past the end.
void ExpectSteps(JRFKavrioResultStepBlock& block, const std::vector<Step>& expected)
{
    ASSERT_EQ(block.GetNumSteps(), static_cast<int>(expected.size()));
    EXPECT_EQ(block.GetNumEntries(), block.GetNumSteps());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step record " << i);
        const JRFResultStep* step = block.GetStep(static_cast<int>(i));
        EXPECT_EQ(step->m_iStepNumber, expected[i].number);
        EXPECT_EQ(step->m_iStateID, expected[i].stateID);
        EXPECT_EQ(kavtest::U8(step->m_sStepName), expected[i].name);
        // Exact comparison is fine for the times used here, such as 0.5, 2.5 or 0.25, because they
        // are exact binary fractions.
        EXPECT_EQ(step->m_fStepTime, expected[i].time);
        EXPECT_THAT(Values(step->m_aBlockIDs), ElementsAreArray(expected[i].ids));
    }
}

// The time of a record that was given none. The text writer leaves out %STEPTIME for this value.
constexpr float kNoTime = FLT_MAX;
} // namespace

TEST(JRFStepResultBlocks, TextStepsFollowTheStepWiseRule)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/steps.jrf"));
    const struct
    {
        int id;
        // The step numbers known after the parse alone, before ReadBlock; in text files they
        // already have to be the final, sorted ones.
        std::vector<int> parsedNumbers;
        std::vector<Step> steps;
    } cases[] = {
        {1, {1}, {{1, "", kNoTime, {3, 4}, 1}}},
        {2, {2}, {{2, "", kNoTime, {5}, 2}}},
        {3,
         {1, 2, 3},
         {{1, "", kNoTime, {5}, 1}, {2, "", kNoTime, {}, 2}, {3, "", kNoTime, {6}, 3}}},
        {4, {1}, {{1, "first", 0.5f, {1, 2, 3, 7, 9}, 1}}},
        {6, {10, 20}, {{10, "", kNoTime, {11}, 10}, {20, "late", 2.5f, {12}, 20}}},
        // Groups land on the record of their own number, also when the numbers descend.
        {7,
         {2, 5, 9},
         {{2, "", kNoTime, {22}, 2},
          {5, "renumbered", kNoTime, {21}, 5},
          {9, "", kNoTime, {23}, 9}}},
        // The repeated "%STEP 1" group was refused by the parse; its ids are passed over.
        {8, {1, 2}, {{1, "", kNoTime, {31}, 1}, {2, "", kNoTime, {33}, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "block " << c.id);
        auto* block = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, c.id);
        ASSERT_NE(block, nullptr);
        BKIntArray numbers;
        ASSERT_TRUE(block->GetStepNumbers(numbers));
        EXPECT_THAT(Values(numbers), ElementsAreArray(c.parsedNumbers));
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectSteps(*block, c.steps);

        // FreeBlock drops the ids but keeps the records, so the count and numbers remain. Reading
        // again must give the same lists, not lists with the ids added twice.
        ASSERT_TRUE(block->FreeBlock());
        for (int i = 0; i < block->GetNumSteps(); ++i)
            EXPECT_EQ(block->GetStep(i)->m_aBlockIDs.GetCount(), 0);
        ASSERT_TRUE(block->ReadBlock());
        ExpectSteps(*block, c.steps);
    }
    auto* repeated = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 8);
    // The error comes from the parse and is still on the block although the two ReadBlock calls in
    // the loop succeeded.
    EXPECT_EQ(kavtest::JRFErrorCode(*repeated), 1200);
    EXPECT_THAT(kavtest::JRFErrorChain(*repeated), HasSubstr("Step already defined"));
}

TEST(JRFStepResultBlocks, TextDirectivesOfEachKind)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/steps.jrf"));
    auto* scalar = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 4);
    auto* noHash = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 5);
    auto* described = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 6);
    auto* vector = Find<JRFKavrioVectorBlock>(*parser, JRF_KAVRIOVECTOR, 9);
    auto* displacement = Find<JRFKavrioDisplacementBlock>(*parser, JRF_KAVRIODISPLACEMENT, 10);
    // The pointers are checked together here because everything below dereferences them.
    ASSERT_TRUE(scalar && noHash && described && vector && displacement);

    EXPECT_EQ(kavtest::U8(scalar->GetName()), "Temperature");
    EXPECT_EQ(kavtest::U8(scalar->m_sDescription), "Nodal temperature");
    EXPECT_EQ(scalar->m_iResultID, 7);
    EXPECT_EQ(scalar->GetResultID(), 7);
    EXPECT_EQ(scalar->m_iSectionID, 2);
    EXPECT_EQ(scalar->m_fScaleFactor, 2.5f);
    EXPECT_EQ(scalar->m_fOffset, -1.0f);

    // A result id of 0 counts as given, so GetResultID returns 0 here and does not fall back to
    // the block id, which is 5.
    EXPECT_EQ(noHash->m_iResultID, 0) << "\"%RESULT_ID 7\" without \"#\"";
    EXPECT_EQ(noHash->GetResultID(), 0);
    EXPECT_EQ(noHash->m_iDescriptionBlockID, 12);
    EXPECT_EQ(kavtest::U8(noHash->GetName()), "");
    EXPECT_EQ(noHash->m_iSectionID, -1);

    // With no result id in the file GetResultID answers the block id, and with no name GetName
    // answers the description.
    EXPECT_EQ(described->GetResultID(), 6) << "no result id: the block id";
    EXPECT_EQ(kavtest::U8(described->GetName()), "Only a description");

    EXPECT_EQ(kavtest::U8(vector->m_sName), "Velocity");
    EXPECT_EQ(vector->m_afOffset[0], 1.0f);
    EXPECT_EQ(vector->m_afOffset[1], 2.5f);
    EXPECT_EQ(vector->m_afOffset[2], -3.0f);
    EXPECT_FALSE(vector->m_bXValues) << "the component named last wins";
    EXPECT_FALSE(vector->m_bYValues);
    EXPECT_TRUE(vector->m_bZValues);
    EXPECT_TRUE(vector->m_bDeformation);
    EXPECT_EQ(vector->m_fScaleFactor, 0.5f);
    EXPECT_EQ(vector->m_iSectionID, 4);
    EXPECT_EQ(vector->m_iDescriptionBlockID, 6);
    ASSERT_TRUE(vector->ReadBlock());
    ExpectSteps(*vector, {{1, "", kNoTime, {11, 12}, 1}});

    // A displacement block keeps a description beginning with "#" as text, whereas the scalar and
    // vector blocks above hold a reference to a description block.
    EXPECT_EQ(kavtest::U8(displacement->m_sDescription), "#3 is text here");
    EXPECT_TRUE(displacement->IsRelative());
    EXPECT_EQ(displacement->GetScaleFactor(), 1.0f);
    EXPECT_EQ(displacement->GetResultID(), 10);
    ASSERT_TRUE(displacement->ReadBlock());
    ExpectSteps(*displacement, {{1, "", kNoTime, {11}, 1}, {2, "", kNoTime, {12}, 2}});
}

TEST(JRFStepResultBlocks, DescriptionsListTheFirstStepsOnceRead)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/steps.jrf"));
    auto* scalar = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 4);
    auto* displacement = Find<JRFKavrioDisplacementBlock>(*parser, JRF_KAVRIODISPLACEMENT, 10);
    ASSERT_TRUE(scalar && displacement);
    // Before ReadBlock the text ends at the number of steps; the ids are not loaded yet, so no
    // step is listed.
    EXPECT_EQ(kavtest::U8(scalar->GetDescription()),
              "*KAVRIOSCALAR - ID: 4\nName: Temperature\nResultID: 7, SectionID: 2\nNum Steps: 1");
    ASSERT_TRUE(scalar->ReadBlock());
    EXPECT_EQ(kavtest::U8(scalar->GetDescription()),
              "*KAVRIOSCALAR - ID: 4\nName: Temperature\nResultID: 7, SectionID: 2\nNum Steps: 1"
              "\n%STEP Idx:1 - State:1, StepNum:1, Name:first\n1, 2, 3, 7, 9, ");
    ASSERT_TRUE(displacement->ReadBlock());
    // The result id printed is the stored field, -1 when none was given, although GetResultID
    // answers 10 for the same block. Each list of ids ends with a comma and a blank.
    EXPECT_EQ(kavtest::U8(displacement->GetDescription()),
              "*KAVRIODISPLACEMENT - ID: 10\nName: Displacement\nResultID: -1\n"
              "Default Scale Factor: 1.000000\nRelative results: 1\nNum Steps: 2"
              "\n%STEP Idx:1 - State:1, StepNum:1, Name:\n11, "
              "\n%STEP Idx:2 - State:2, StepNum:2, Name:\n12, ");
}

TEST(JRFStepResultBlocks, HasMappingLooksAtTheListedResultBlocks)
{
    auto parser = Parse(kavtest::DataPath("jrf/step/steps.jrf"));
    auto* single = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 5); // step 1: 11
    auto* late = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 6);   // 10: 11, 20: 12
    auto* vector = Find<JRFKavrioVectorBlock>(*parser, JRF_KAVRIOVECTOR, 9); // step 1: 11, 12
    ASSERT_TRUE(single && late && vector);
    EXPECT_FALSE(single->HasMapping(JRF_MAP_PER_NODE, -1)) << "nothing listed before ReadBlock";
    ASSERT_TRUE(single->ReadBlock() && late->ReadBlock() && vector->ReadBlock());

    const struct
    {
        JRFKavrioResultStepBlock* block;
        // State -1 asks about all records together; other values are state indices from 0, where
        // state s stands for step s + 1. In the block with steps 10 and 20, state 0 is step 1 and
        // has no record, state 9 is step 10 and sees result 11, and state 19 is step 20 and sees
        // result 12.
        int kind, state;
        bool expected;
    } cases[] = {
        {single, JRF_MAP_PER_NODE, -1, true},
        {single, JRF_MAP_PER_ELEMENT, -1, false},
        {single, JRF_MAP_PER_NODE, 0, true},
        {single, JRF_MAP_PER_NODE, 4, true},
        // Every record counts for -1, not only those the first state indices reach.
        {late, JRF_MAP_PER_NODE, -1, true},
        {late, JRF_MAP_PER_ELEMENT, -1, true},
        {late, JRF_MAP_PER_FACE, -1, false},
        {late, JRF_MAP_PER_NODE, 0, false},
        {late, JRF_MAP_PER_NODE, 9, true},
        {late, JRF_MAP_PER_ELEMENT, 9, false},
        {late, JRF_MAP_PER_ELEMENT, 19, true},
        {late, JRF_MAP_PER_NODE, 19, false},
        {vector, JRF_MAP_PER_ELEMENT, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "block " << c.block->GetID() << " kind " << c.kind << " state " << c.state);
        // HasMapping is called through the concrete class. The static_cast holds because the cases
        // contain one vector block, and the other entries are both scalar blocks.
        const bool has =
            c.block == vector
                ? vector->HasMapping(c.kind, c.state)
                : static_cast<JRFKavrioScalarBlock*>(c.block)->HasMapping(c.kind, c.state);
        EXPECT_EQ(has, c.expected);
    }

    // Results that are not in the file never count.
    auto* unknown = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 1); // 3, 4
    // The read itself succeeds although the listed results 3 and 4 don't exist; only the mapping
    // query finds nothing.
    ASSERT_TRUE(unknown->ReadBlock());
    // Goes through all mapping kinds, so no kind may be reported by default for an absent result.
    for (int kind = 0; kind < JRF_NUM_RESULT_MAPPINGS; ++kind)
        EXPECT_FALSE(unknown->HasMapping(kind, -1));
}

TEST(JRFStepResultBlocks, TextErrors)
{
    const struct
    {
        const char* text;
        bool parses;
        // Where the parse fails, this text is expected from the parser; where it passes, from
        // ReadBlock. A null pointer means that the read succeeds too. Directives are checked for
        // each block kind and with case: %RELATIVE is refused in a scalar block, and so is
        // "%step". Step number 1000000 is the highest accepted.
        const char* message;
    } cases[] = {
        {"*KAVRIOSCALAR 3\n%FOO\n1\n", false, "Illegal directive found."},
        {"*KAVRIOSCALAR 3\n%RELATIVE\n1\n", false, "Illegal directive found."},
        {"*KAVRIOSCALAR 3\n%step 1\n1\n", false, "Illegal directive found."},
        {"*KAVRIOVECTOR 3\n%ABSOLUTE\n1\n", false, "Illegal directive found."},
        {"*KAVRIODISPLACEMENT 3\n%SECTION_ID #1\n1\n", false, "Illegal directive found."},
        {"*KAVRIODISPLACEMENT 3\n%OFFSET 1\n1\n", false, "Illegal directive found."},
        {"*KAVRIOSCALAR 3\n%STEP 2000000000\n1\n", false, "Step number 2000000000 too large"},
        {"*KAVRIOSCALAR 3\n1\n%STEP 1000001\n2\n", false, "Step number 1000001 too large"},
        {"*KAVRIOSCALAR 3\n%STEP 1000000\n1\n", true, nullptr},
        {"*KAVRIOSCALAR 3\n1-2000000000\n", true, "Too many ids in list"},
        // Lists of more ids together than the file holds result blocks (a million at least).
        {"*KAVRIOSCALAR 3\n%STEP 1\n1-500000\n%STEP 2\n1-500000\n", true, nullptr},
        {"*KAVRIOSCALAR 3\n%STEP 1\n1-600000\n%STEP 2\n1-600000\n", true,
         "Too many ids in list (more than 1000000)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        JRFParser parser(nullptr, BKString(SaveText(c.text).c_str()));
        EXPECT_EQ(parser.ParseFile(nullptr), c.parses) << kavtest::JRFErrorChain(parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
            // The message has to name the block, which all the failing texts give the id 3.
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr("ID: 3"));
            continue;
        }
        JRFBlock* block = parser.GetBlock(
            parser.GetNumBlocks(JRF_KAVRIOSCALAR) ? JRF_KAVRIOSCALAR : JRF_KAVRIOVECTOR, 0);
        ASSERT_NE(block, nullptr);
        // Lists that are too long pass the parse and fail here: 600000 + 600000 is 1200000 ids,
        // above the million, while 500000 + 500000 just reaches it.
        EXPECT_EQ(block->ReadBlock(), c.message == nullptr);
        if (c.message)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
            // After a failed read the block must not count as read, or callers would take partial
            // lists for complete ones.
            EXPECT_FALSE(block->IsDataRead());
        }
    }
}

namespace
{
// A binary step block: header fields (name, count, then the given optional ints) and one
// record per step, with its state id when withStateIDs.
void AddStepBlock(JRFFixtureBuilder& file, int type, int id, const std::string& name,
                  const JRFBytes& optional, const std::vector<Step>& steps, bool withStateIDs)
{
    // The byte buffers come from the file builder so that they follow its byte order; the same
    // steps can then be laid out for either order.
    JRFBytes data = file.NewBytes();
    for (const Step& s : steps)
    {
        // A record is the number, a name field of 80 bytes, the time and the id count, then the
        // state id if stored, then the ids. With a state id and two ids that is 4 + 80 + 4 + 4 + 4
        // + 8 = 104 bytes.
        data.Int(s.number).C80(s.name).Float(s.time).Int(static_cast<int>(s.ids.size()));
        if (withStateIDs)
            data.Int(s.stateID);
        for (int v : s.ids)
            data.Int(v);
    }
    JRFBytes header = file.NewBytes().C80(name).Int(static_cast<int>(steps.size()));
    // The optional fields go last, since a header may stop after any of them and the reader then
    // uses defaults.
    header.Append(optional);
    file.Block(type, id, header, data);
}

std::vector<int> Sequence(int n, int start)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(start + i);
    return v;
}
} // namespace

TEST(JRFStepResultBlocks, BinaryScalarAndVectorReadInBothByteOrders)
{
    // The third record has a gap in the numbering, a negative state id and 1500 ids, so one long
    // list is covered as well. The second has no ids and a state id that differs from its number.
    const std::vector<Step> steps = {{1, "first", 0.5f, {11, 12}, 1},
                                     {2, "", kNoTime, {}, 5},
                                     {4, "fourth step", 1.5f, Sequence(1500, 20), -3}};
    for (bool big : {false, true})
        for (bool compressed : {false, true})
            for (int type : {JRF_KAVRIOSCALAR, JRF_KAVRIOVECTOR})
            {
                SCOPED_TRACE(testing::Message() << big << compressed << type);
                JRFFixtureBuilder file({.bigEndian = big, .compressed = compressed});
                // The three ints are the result id, the section id and the flag that state ids are
                // stored. The blanks around the name must be gone after the parse.
                AddStepBlock(file, type, 3, "  Stress  ", file.NewBytes().Ints({42, 6, 1}), steps,
                             true);
                auto parser = Parse(file.Save("binary.jrf"));
                auto* block = Find<JRFKavrioResultStepBlock>(*parser, type, 3);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(kavtest::U8(block->m_sName), "Stress");
                EXPECT_EQ(block->GetResultID(), 42);
                EXPECT_TRUE(block->m_bStateIDsStored);
                // The section id is a member of the two concrete classes and is not reached
                // through the base pointer here; the cast follows the type the file was built
                // with.
                const int section = type == JRF_KAVRIOSCALAR
                                        ? static_cast<JRFKavrioScalarBlock*>(block)->m_iSectionID
                                        : static_cast<JRFKavrioVectorBlock*>(block)->m_iSectionID;
                EXPECT_EQ(section, 6);
                BKIntArray numbers;
                ASSERT_TRUE(block->GetStepNumbers(numbers));
                // The real numbers stand in the data section, which the parse does not take them
                // from. It counts the records 1, 2, 3, and the number 4 of the third one appears
                // only after ReadBlock.
                EXPECT_THAT(Values(numbers), ElementsAreArray({1, 2, 3}))
                    << "numbered by the parse";

                ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
                // A negative state id becomes the step number.
                ExpectSteps(*block,
                            {steps[0], steps[1], {4, "fourth step", 1.5f, steps[2].ids, 4}});
                EXPECT_EQ(block->GetNumResultBlockIDs(2), 0) << "state 3 is still step 2";
                // State 3 is step 4, which has its own record with the long list; state 2 is step
                // 3 and falls back to the empty step 2.
                EXPECT_EQ(block->GetNumResultBlockIDs(3), 1500);
            }
}

TEST(JRFStepResultBlocks, BinaryShortHeadersUseDefaults)
{
    // Both state ids are 9 and differ from the step numbers, so it can be seen whether a state id
    // was read or derived from the number.
    const std::vector<Step> steps = {{1, "a", 0.25f, {7}, 9}, {3, "b", kNoTime, {8, 9}, 9}};
    const struct
    {
        int type;
        // The header ints after name and step count. For scalar and vector blocks they are result
        // id, section id and state flag; for displacement blocks result id, state flag, scale
        // factor and the relative flag, with no section. Ints beyond the known ones, like 99 and
        // 98, are ignored.
        std::vector<int> fields;
        int resultID, sectionID;
        bool stateIDs;
        float scale;
        bool relative;
    } cases[] = {
        {JRF_KAVRIOSCALAR, {}, -1, -1, false, 1.0f, false},
        {JRF_KAVRIOSCALAR, {5}, 5, -1, false, 1.0f, false},
        {JRF_KAVRIOSCALAR, {5, 2}, 5, 2, false, 1.0f, false},
        {JRF_KAVRIOSCALAR, {5, 2, 1, 99, 98}, 5, 2, true, 1.0f, false},
        {JRF_KAVRIOVECTOR, {5, 2, 0}, 5, 2, false, 1.0f, false},
        {JRF_KAVRIODISPLACEMENT, {}, -1, -1, false, 1.0f, false},
        {JRF_KAVRIODISPLACEMENT, {5, 1}, 5, -1, true, 1.0f, false},
        {JRF_KAVRIODISPLACEMENT, {5, 1, 0x40200000 /* 2.5f */, 1}, 5, -1, true, 2.5f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.fields.size() << " fields");
        JRFFixtureBuilder file;
        JRFBytes fields = file.NewBytes();
        // The scale factor goes in as the int with the same four bytes, which lets one int list
        // describe each header.
        for (int v : c.fields)
            fields.Int(v);
        // The flag passed here must agree with the header fields, as it decides whether the
        // records contain a state id; otherwise the ids would be read from the wrong place.
        AddStepBlock(file, c.type, 2, "n", fields, steps, c.stateIDs);
        auto parser = Parse(file.Save("short.jrf"));
        auto* block = Find<JRFKavrioResultStepBlock>(*parser, c.type, 2);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_iResultID, c.resultID);
        EXPECT_EQ(block->m_bStateIDsStored, c.stateIDs);
        if (auto* scalar = dynamic_cast<JRFKavrioScalarBlock*>(block))
        {
            EXPECT_EQ(scalar->m_iSectionID, c.sectionID);
        }
        if (auto* displacement = dynamic_cast<JRFKavrioDisplacementBlock*>(block))
        {
            EXPECT_EQ(displacement->GetScaleFactor(), c.scale);
            EXPECT_EQ(displacement->IsRelative(), c.relative);
        }
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        const int state = c.stateIDs ? 9 : -1;
        // Without stored state ids each record takes its step number as state id, so 1 and 3 are
        // expected in place of 9.
        ExpectSteps(*block, {{1, "a", 0.25f, {7}, state < 0 ? 1 : state},
                             {3, "b", kNoTime, {8, 9}, state < 0 ? 3 : state}});
    }
}

TEST(JRFStepResultBlocks, BinaryStepNumbersOutOfOrderAreFoundExactly)
{
    JRFFixtureBuilder file;
    // The records stay in file order after the read: index 0 has number 5 and index 1 has number
    // 3.
    AddStepBlock(file, JRF_KAVRIOSCALAR, 1, "", file.NewBytes().Ints({-1, -1, 1}),
                 {{5, "", kNoTime, {50}, 5}, {3, "", kNoTime, {30, 31}, 3}}, true);
    auto parser = Parse(file.Save("unsorted.jrf"));
    auto* block = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 1);
    ASSERT_TRUE(block && block->ReadBlock());
    const struct
    {
        // State s again stands for step s + 1. As the numbers don't ascend, only exact matches
        // count: state 2 is step 3 and state 4 is step 5, but state 3 is step 4 and gets -1
        // instead of an earlier record.
        int state, count, first;
    } cases[] = {{2, 2, 30}, {4, 1, 50}, {3, -1, -1}, {5, -1, -1}, {0, -1, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(block->GetNumResultBlockIDs(c.state), c.count) << c.state;
        EXPECT_EQ(block->GetResultBlockID(c.state, 0), c.first) << c.state;
    }
    // A shortcut that compares with the last number would miss this record, since 5 is above 3.
    EXPECT_EQ(block->GetStepIndex(5), 0) << "found although the last record is numbered 3";
    EXPECT_EQ(block->GetStepIndex(3), 1);
    EXPECT_EQ(block->GetStepIndex(4), -1);
}

TEST(JRFStepResultBlocks, BinaryCountsAreCheckedAgainstTheSection)
{
    // Marks that the true count is to be written. It can't be -1 or any other plain small number,
    // because negative counts are themselves among the cases.
    constexpr int kActual = INT32_MIN;
    // This record takes 96 bytes before its ids and 104 with them, as the state id is stored.
    // Three announced steps need at least 288 bytes and so can't fit.
    const std::vector<Step> one = {{1, "", kNoTime, {4, 5}, 1}};
    const struct
    {
        const char* name;
        bool compressed;
        std::vector<Step> steps;
        // The counts written in place of the true ones. A wrong step count is caught by the parse,
        // a wrong id count only by ReadBlock, which is the first to go through the records.
        int announcedSteps, announcedIDs;
        JRFBlockFrame frame;
        // False if the parse already fails. The short compressed stream passes it: its size word
        // announces 400 bytes, enough for the 288 that three steps need at least, and the shortage
        // appears when the data is read.
        bool parses;
        const char* message;
    } cases[] = {
        {"header too short",
         false,
         one,
         kActual,
         kActual,
         {.headerSize = 88},
         false,
         "Illegal header size found."},
        {"negative step count",
         false,
         one,
         -1,
         kActual,
         {},
         false,
         "does not fit the data section"},
        {"more steps than data",
         false,
         one,
         3,
         kActual,
         {},
         false,
         "does not fit the data section"},
        {"huge step count",
         false,
         one,
         2000000000,
         kActual,
         {},
         false,
         "does not fit the data section"},
        {"compressed, more steps than the payload",
         true,
         one,
         3,
         kActual,
         {.section = JRFSection::Raw},
         false,
         "does not fit the data section"},
        {"compressed stream shorter than its size word",
         true,
         one,
         3,
         kActual,
         {.sizeWord = 400, .section = JRFSection::Compressed},
         true,
         "ID: 1"},
        {"huge id count",
         false,
         one,
         kActual,
         1000000000,
         {},
         true,
         "does not fit the data section"},
        {"negative id count", false, one, kActual, -2, {}, true, "does not fit the data section"},
        {"huge step number",
         false,
         {{2000000000, "", kNoTime, {1}, 1}},
         kActual,
         kActual,
         {},
         true,
         "Step number 2000000000 too large"},
        {"end marker missing",
         false,
         one,
         kActual,
         kActual,
         {.endMarker = 0},
         false,
         "End of block marker not found at expected position."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file({.compressed = c.compressed});
        JRFBytes data = file.NewBytes();
        for (const Step& s : c.steps)
        {
            const int ids =
                c.announcedIDs == kActual ? static_cast<int>(s.ids.size()) : c.announcedIDs;
            // The state id is written in each record because the header below sets the state flag
            // to 1.
            data.Int(s.number).C80("").Float(s.time).Int(ids).Int(s.stateID);
            for (int v : s.ids)
                data.Int(v);
        }
        const int steps =
            c.announcedSteps == kActual ? static_cast<int>(c.steps.size()) : c.announcedSteps;
        file.Block(JRF_KAVRIOSCALAR, 1, file.NewBytes().C80("").Int(steps).Ints({-1, -1, 1}), data,
                   c.frame);
        JRFParser parser(nullptr, BKString(file.Save("bad.jrf").c_str()));
        ASSERT_EQ(parser.ParseFile(nullptr), c.parses) << kavtest::JRFErrorChain(parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
            // A failed parse has been checked in full at this point; the lines below need a parsed
            // block.
            continue;
        }
        auto* block = Find<JRFKavrioScalarBlock>(parser, JRF_KAVRIOSCALAR, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_FALSE(block->IsDataRead());
        // A read that fails must leave no ids behind in the records, not even those read before
        // the error.
        for (int i = 0; i < block->GetNumSteps(); ++i)
            EXPECT_EQ(block->GetStep(i)->m_aBlockIDs.GetCount(), 0);
    }
}

namespace
{
// Copies the values into new records and hands these to the block. AddStep sorts by number, so the
// steps could be given in a different order.
void FillSteps(JRFKavrioResultStepBlock& block, const std::vector<Step>& steps)
{
    for (const Step& s : steps)
    {
        auto* step = new JRFResultStep;
        step->m_iStepNumber = s.number;
        step->m_sStepName = BKString(s.name.c_str());
        step->m_fStepTime = s.time;
        step->m_iStateID = s.stateID;
        for (int v : s.ids)
            step->m_aBlockIDs.Add(v);
        block.AddStep(step);
    }
}

// Writes one block of the given type built in memory; answers the file's bytes.
std::string WriteSteps(int type, bool binary, bool compressed, const std::vector<Step>& steps,
                       const char* name, int resultID, int sectionID, bool relative = false,
                       float scale = 1.0f)
{
    const std::string path = kavtest::SandboxDir() + "/written.jrf";
    // Made without an input file, this parser serves only as the output that the block writes to.
    JRFParser parser;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed));
    // Declared after the parser so that it is destroyed first; the block was given a pointer to
    // the parser.
    std::unique_ptr<JRFKavrioResultStepBlock> block;
    if (type == JRF_KAVRIOSCALAR)
    {
        // The section id is set through the concrete pointer before the base pointer takes over
        // the block, as the base class is not used to reach it.
        auto* scalar = new JRFKavrioScalarBlock(&parser, 5);
        scalar->m_iSectionID = sectionID;
        block.reset(scalar);
    }
    else if (type == JRF_KAVRIOVECTOR)
    {
        auto* vector = new JRFKavrioVectorBlock(&parser, 5);
        vector->m_iSectionID = sectionID;
        block.reset(vector);
    }
    else
    {
        // Displacement blocks use relative and scale and ignore the section id passed in; for the
        // other two kinds it is the reverse.
        auto* displacement = new JRFKavrioDisplacementBlock(&parser, 5);
        displacement->m_bRelative = relative;
        displacement->m_fDefaultScaleFactor = scale;
        block.reset(displacement);
    }
    block->m_sName = BKString(name);
    // If a writer ever put out the description, this text would show up in the file and break the
    // exact comparisons.
    block->m_sDescription = u"not written";
    block->m_iResultID = resultID;
    FillSteps(*block, steps);
    EXPECT_TRUE(block->WriteBlock()) << kavtest::JRFErrorChain(*block);
    // The file has to be closed before it is read back, or buffered bytes could be absent from the
    // result.
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}
} // namespace

TEST(JRFStepResultBlocks, TextWriterGolden)
{
    // The second step has no name, time or ids, so only its %STEP line is written. Its state id 7
    // appears nowhere in the text form.
    const std::vector<Step> steps = {{1, "first", 0.5f, Sequence(20, 1), 1},
                                     {3, "", kNoTime, {}, 7}};
    // The section id is written as part of the name, "Temp (Section 2)", and the result id 9 is
    // left out. The twenty ids break into lines of 9, 10 and 1, and a blank line ends the block.
    EXPECT_EQ(
        WriteSteps(JRF_KAVRIOSCALAR, false, false, steps, "Temp", 9, 2),
        "*JRF-1.00\n\n*KAVRIOSCALAR 5\n%NAME \"Temp (Section 2)\"\n%STEP 1\n%STEPNAME \"first\"\n"
        "%STEPTIME 0.5\n1, 2, 3, 4, 5, 6, 7, 8, 9, \n10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \n20\n"
        "%STEP 3\n\n");
    // An empty name together with section -1 gives no %NAME line at all.
    EXPECT_EQ(WriteSteps(JRF_KAVRIOVECTOR, false, false, {{2, "", -1.25e-3f, {4}, 2}}, "", 9, -1),
              "*JRF-1.00\n\n*KAVRIOVECTOR 5\n%STEP 2\n%STEPTIME -0.00125\n4\n\n");
    // Nine ids fill the first line exactly, so there is no trailing comma. A displacement block
    // states %ABSOLUTE or %RELATIVE in either case.
    EXPECT_EQ(WriteSteps(JRF_KAVRIODISPLACEMENT, false, false,
                         {{1, "", kNoTime, Sequence(9, 1), 1}}, "Disp", 9, -1, false),
              "*JRF-1.00\n\n*KAVRIODISPLACEMENT 5\n%NAME \"Disp\"\n%ABSOLUTE\n%STEP 1\n"
              "1, 2, 3, 4, 5, 6, 7, 8, 9\n\n");
    EXPECT_EQ(WriteSteps(JRF_KAVRIODISPLACEMENT, false, false, {{1, "", kNoTime, {}, 1}}, "", 9, -1,
                         true),
              "*JRF-1.00\n\n*KAVRIODISPLACEMENT 5\n%RELATIVE\n%STEP 1\n\n");
}

TEST(JRFStepResultBlocks, BinaryWriterMatchesTheFixtureBytes)
{
    // The name of 100 characters is longer than its field, and the list of 1200 ids covers a
    // larger block. State id 8 differs from step number 2, so mixing up the two would change the
    // bytes.
    const std::vector<Step> steps = {{1, "first", 0.5f, {11, 12}, 1},
                                     {2, std::string(100, 'x'), kNoTime, {}, 8},
                                     {6, "", 3.0f, Sequence(1200, 1), 6}};
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        // Names are cut to 79 bytes so that the field keeps a terminating zero.
        std::vector<Step> stored = steps;
        stored[1].name = std::string(79, 'x');
        for (int type : {JRF_KAVRIOSCALAR, JRF_KAVRIOVECTOR})
        {
            JRFFixtureBuilder expected({.compressed = compressed});
            // The header ints 9, 3 and 1 are the result id, the section id and the state flag,
            // which the writer sets because it stores state ids.
            AddStepBlock(expected, type, 5, "Temp", expected.NewBytes().Ints({9, 3, 1}), stored,
                         true);
            EXPECT_EQ(WriteSteps(type, true, compressed, steps, "Temp", 9, 3), expected.Bytes())
                << type;
        }
        JRFFixtureBuilder expected({.compressed = compressed});
        // Here the order is result id, state flag, scale factor and relative flag, the same layout
        // that the header test above reads.
        AddStepBlock(expected, JRF_KAVRIODISPLACEMENT, 5, "Disp",
                     expected.NewBytes().Ints({9, 1}).Float(2.5f).Int(1), stored, true);
        EXPECT_EQ(
            WriteSteps(JRF_KAVRIODISPLACEMENT, true, compressed, steps, "Disp", 9, -1, true, 2.5f),
            expected.Bytes());
    }
}

TEST(JRFStepResultBlocks, WrittenFilesReadBack)
{
    // State ids equal the step numbers on purpose: the text form doesn't store them, and the
    // reader derives them from the numbers.
    const std::vector<Step> steps = {{1, "first", 0.5f, {11, 12}, 1},
                                     {2, "", kNoTime, {}, 2},
                                     {6, "sixth", 3.0f, Sequence(30, 100), 6}};
    // A different name from the one WriteSteps uses, so the file being parsed is not the one it
    // writes to.
    const std::string path = kavtest::SandboxDir() + "/back.jrf";
    for (bool binary : {false, true})
        for (int type : {JRF_KAVRIOSCALAR, JRF_KAVRIOVECTOR, JRF_KAVRIODISPLACEMENT})
        {
            SCOPED_TRACE(testing::Message() << binary << " " << type);
            // The binary flag is passed for compression too, so the binary round trip is a
            // compressed one.
            kavtest::WriteFileBytes(
                path, WriteSteps(type, binary, binary, steps, "Name", 4, 2, true, 0.5f));
            auto parser = Parse(path);
            auto* block = Find<JRFKavrioResultStepBlock>(*parser, type, 5);
            ASSERT_TRUE(block && block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            ExpectSteps(*block, steps);
            if (binary)
            {
                EXPECT_EQ(kavtest::U8(block->m_sName), "Name");
                EXPECT_EQ(block->GetResultID(), 4);
            }
            // The text form carries the section in the name and no result id.
            auto* scalar = dynamic_cast<JRFKavrioScalarBlock*>(block);
            // Reading does not split the section off again: it stays in the name, the section id
            // keeps -1, and GetResultID falls back to the block id 5.
            if (!binary && scalar)
            {
                EXPECT_EQ(kavtest::U8(block->m_sName), "Name (Section 2)");
                EXPECT_EQ(scalar->m_iSectionID, -1);
                EXPECT_EQ(block->GetResultID(), 5);
            }
            if (binary && scalar)
            {
                EXPECT_EQ(scalar->m_iSectionID, 2);
            }
            if (auto* displacement = dynamic_cast<JRFKavrioDisplacementBlock*>(block))
            {
                EXPECT_TRUE(displacement->IsRelative());
                // The text form has no scale factor, so the 0.5 is lost there and the default 1.0
                // comes back.
                EXPECT_EQ(displacement->GetScaleFactor(), binary ? 0.5f : 1.0f);
            }
        }
}

TEST(JRFStepResultBlocks, WriterWithoutStepsWritesNothing)
{
    const std::string path = kavtest::SandboxDir() + "/empty.jrf";
    for (bool binary : {false, true})
    {
        JRFParser parser;
        parser.SetOutputFileName(BKString(path.c_str()));
        ASSERT_TRUE(parser.CreateOutputFile(binary, false));
        JRFKavrioVectorBlock block(&parser, 1);
        // The write must fail before it puts out the block's keyword, otherwise a block with no
        // content would be left in the file.
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("No steps in block"));
        ASSERT_TRUE(parser.CloseOutputFile());
        // What remains is a file without blocks: the header in the text form, and in the binary
        // form the same bytes that a builder with no blocks produces.
        EXPECT_EQ(kavtest::ReadFileBytes(path),
                  binary ? JRFFixtureBuilder().Bytes() : std::string("*JRF-1.00\n\n"));
    }
}

TEST(JRFStepResultBlocks, ManyTextStepsInDescendingOrderLandOnTheirRecords)
{
    // Sorting once and finding groups by binary search keeps this fast; insertion one by
    // one would move the list for every step.
    const int n = 100000;
    // The first %STEP line is written here and skipped in the loop for step n; a second one would
    // be refused as a repeated number.
    std::string text = "*KAVRIOSCALAR 1\n%STEP " + std::to_string(n) + "\n";
    for (int step = n; step >= 1; --step)
    {
        if (step != n)
            text += "%STEP " + std::to_string(step) + "\n";
        // The id is ten times the step number, so a group that landed on a wrong record would
        // show.
        text += std::to_string(10 * step) + "\n";
    }
    auto parser = Parse(SaveText(text));
    auto* block = Find<JRFKavrioScalarBlock>(*parser, JRF_KAVRIOSCALAR, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetNumSteps(), n);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    // Samples both ends and the middle: index 50000 must hold step 50001 with the id 500010, even
    // though its group stood in the opposite order in the file.
    for (int i : {0, 1, n / 2, n - 1})
    {
        EXPECT_EQ(block->GetStep(i)->m_iStepNumber, i + 1);
        EXPECT_THAT(Values(block->GetStep(i)->m_aBlockIDs), ElementsAreArray({10 * (i + 1)}));
    }
}
