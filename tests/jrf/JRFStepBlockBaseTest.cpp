/*
 * Checks how step blocks keep and look up their records, and how id lists are stored, counted,
 * read, limited and written. The step tests fill scalar blocks in memory through AddSteps, with a
 * null parser. Most of the list tests save a small text with SaveText, let JRFParser find the
 * block, and then call a read method on it, so limits that apply only to reading show up after a
 * successful parse. Expected failures are recognised by the text in the block's error chain.
 * SaveText reuses one file name in the sandbox directory, so a test parses and reads one text
 * before saving the next.
 */
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFParser.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// Copies the half-open range from the data pointer to data plus count, so that gmock can compare
// and print it. A count of 0 makes both ends equal and gives an empty vector.
std::vector<int> Values(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so can't be used in a
// function that returns one. GetStepNumbers appends, hence the fresh array.
std::vector<int> StepNumbers(const JRFStepBlockBase& block)
{
    BKIntArray numbers;
    EXPECT_TRUE(block.GetStepNumbers(numbers));
    return Values(numbers);
}

// A scalar block built in memory with records of the given numbers, added in that order;
// record n lists the ids ids[n] when given.
void AddSteps(JRFKavrioScalarBlock& block, const std::vector<int>& numbers,
              const std::vector<std::vector<int>>& ids = {})
{
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        auto* step = new JRFResultStep;
        step->m_iStepNumber = numbers[i];
        // The state id equals the step number here, so tests built on this helper can't tell the
        // two apart.
        step->m_iStateID = numbers[i];
        // The id lists may be fewer than the numbers; records past the end of ids keep an empty
        // list.
        if (i < ids.size())
            for (int id : ids[i])
                step->m_aBlockIDs.Add(id);
        // The outcome is not checked, so a test can pass a repeated number on purpose and look at
        // the block's error state afterwards.
        block.AddStep(step);
    }
}

// Puts the file header line and a blank line in front, so the text passed in starts directly with
// a block keyword. The path comes back even when the write fails; the failed EXPECT marks the
// test.
std::string SaveText(const std::string& text)
{
    const std::string path = kavtest::SandboxDir() + "/ids.jrf";
    EXPECT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n\n" + text));
    return path;
}
} // namespace

// GetStepIndex wants an exact match and gives -1 otherwise, while GetStepInsertIndex gives the
// place behind the last record whose number is not above n. With records 2, 5, 9 the number 6 has
// index -1 and insert index 2; the number 5 has index 1 and also insert index 2.
TEST(JRFStepBlockBase, LookupsByStepNumber)
{
    const struct
    {
        std::vector<int> numbers;
        int n, index, insertIndex;
    } cases[] = {
        {{1, 2, 3}, 2, 1, 2},   {{1, 2, 3}, 0, -1, 0}, {{1, 2, 3}, 4, -1, 3}, {{2, 5, 9}, 5, 1, 2},
        {{2, 5, 9}, 10, -1, 3}, {{2, 5, 9}, 6, -1, 2}, {{2, 5, 9}, 1, -1, 0}, {{2, 5, 9}, 9, 2, 3},
        {{2, 5, 9}, 2, 0, 1},   {{}, 1, -1, 0},        {{}, -1, -1, 0},       {{3, 4}, 1, -1, 0},
        {{-4, 0, 7}, -4, 0, 1}, {{-4, 0, 7}, 0, 1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "records " << testing::PrintToString(c.numbers) << " n " << c.n);
        JRFKavrioScalarBlock block(nullptr, 1);
        AddSteps(block, c.numbers);
        EXPECT_EQ(block.GetStepIndex(c.n), c.index);
        // A miss must give null, and a hit must give the very record object that GetStep holds at
        // that index, not an equal one.
        EXPECT_EQ(block.GetStepByNumber(c.n),
                  c.index < 0 ? nullptr : static_cast<JRFStep*>(block.GetStep(c.index)));
        EXPECT_EQ(block.GetStepInsertIndex(c.n), c.insertIndex);
        // Calling back() on an empty vector is undefined, so the empty case is split off; a block
        // without records answers -1.
        EXPECT_EQ(block.GetLastStepNumber(), c.numbers.empty() ? -1 : c.numbers.back());
    }
}

TEST(JRFStepBlockBase, AddStepKeepsTheListSortedAndRefusesRepeatedNumbers)
{
    JRFKavrioScalarBlock block(nullptr, 4);
    AddSteps(block, {3, 1, 2});
    EXPECT_THAT(StepNumbers(block), ElementsAreArray({1, 2, 3}));
    EXPECT_FALSE(block.HasError());

    // The repeated 2 leaves the three records as they were and puts error 1200 on the block, with
    // the block's keyword and id in the chain.
    AddSteps(block, {2});
    EXPECT_THAT(StepNumbers(block), ElementsAreArray({1, 2, 3}));
    EXPECT_EQ(kavtest::JRFErrorCode(block), 1200);
    EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("Step already defined"));
    EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("Block Type: *KAVRIOSCALAR. ID: 4"));

    // An error already set on the block does not stop later additions, and negative numbers sort
    // like others: -5 goes to the front.
    AddSteps(block, {10, -5});
    EXPECT_THAT(StepNumbers(block), ElementsAreArray({-5, 1, 2, 3, 10}));
    // GetStepInfo takes a list index, not a step number: index 4 is the record numbered 10, and no
    // step 4 exists.
    EXPECT_EQ(block.GetStepInfo(4), block.GetStep(4));

    // The array starts with the one element 77, which must survive in front: GetStepNumbers
    // appends and does not clear.
    BKIntArray appended(77);
    ASSERT_TRUE(block.GetStepNumbers(appended));
    EXPECT_THAT(Values(appended), ElementsAreArray({77, -5, 1, 2, 3, 10}));
}

TEST(JRFStepBlockBase, StateIndicesFindTheRecordInEffect)
{
    // Steps 1 and 3 list 2 and 1 ids; a record serves the states up to the next one.
    JRFKavrioScalarBlock block(nullptr, 1);
    AddSteps(block, {1, 3}, {{4, 5}, {6}});
    const struct
    {
        // State indices count from 0 and step numbers from 1, so state s asks for step s + 1.
        // State 1 is step 2, which has no record, so record 1 still serves it; state 2 is step 3
        // and reaches index 1. State 5 lies past the last record and stays on it.
        int state, index, count, first;
    } cases[] = {{0, 0, 2, 4}, {1, 0, 2, 4}, {2, 1, 1, 6}, {5, 1, 1, 6}, {-1, -1, -1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(block.FindStepIndex(c.state), c.index);
        EXPECT_EQ(block.GetNumResultBlockIDs(c.state), c.count);
        EXPECT_EQ(block.GetResultBlockID(c.state, 0), c.first);
    }
    EXPECT_EQ(block.GetResultBlockID(0, 1), 5);
    // Step 1 lists two ids, at positions 0 and 1; a position outside that range gives -1 on either
    // side.
    EXPECT_EQ(block.GetResultBlockID(0, 2), -1);
    EXPECT_EQ(block.GetResultBlockID(0, -1), -1);

    // State 0 is step 1, which comes before the first record here, so no record is in effect and
    // both queries answer -1. State 1 is step 2 and finds its single id.
    JRFKavrioScalarBlock late(nullptr, 2);
    AddSteps(late, {2, 3}, {{4}, {5}});
    EXPECT_EQ(late.GetNumResultBlockIDs(0), -1);
    EXPECT_EQ(late.GetResultBlockID(0, 0), -1);
    EXPECT_EQ(late.GetNumResultBlockIDs(1), 1);
}

// The order of the assignments matters: the description is set while the name is still empty to
// see the fallback, then the name is set to see that it takes over.
TEST(JRFStepBlockBase, NameFallsBackToTheDescription)
{
    JRFKavrioDisplacementBlock block(nullptr, 1);
    EXPECT_EQ(kavtest::U8(block.GetName()), "");
    block.m_sDescription = u"Described";
    EXPECT_EQ(kavtest::U8(block.GetName()), "Described");
    block.m_sName = u"Named";
    EXPECT_EQ(kavtest::U8(block.GetName()), "Named");
}

TEST(JRFIDList, RunsGiveBackTheIdsInOrder)
{
    // Ranges as (first, last); ids that follow a run join it, whatever call adds them.
    const struct
    {
        // Only the last run can grow. In the second case 7 follows 6, but the last run ends at 2,
        // so 7 opens a third run. Repeated ids are kept and start a new run. The range from 9 to 8
        // adds nothing, yet AddRange still succeeds. INT_MIN must not join the run ending in
        // INT_MAX, which a wrapping "last + 1" would allow.
        std::vector<std::pair<int, int>> ranges;
        std::vector<int> ids;
        int runs;
    } cases[] = {
        {{{1, 3}, {4, 4}, {5, 6}}, {1, 2, 3, 4, 5, 6}, 1},
        {{{5, 6}, {1, 2}, {7, 7}}, {5, 6, 1, 2, 7}, 3},
        {{{3, 3}, {3, 3}, {2, 2}}, {3, 3, 2}, 3},
        {{{-2, 1}, {9, 8}}, {-2, -1, 0, 1}, 1},
        {{{INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN}}, {INT_MAX - 1, INT_MAX, INT_MIN}, 2},
    };
    for (const auto& c : cases)
    {
        JRFIDList list;
        for (const auto& [first, last] : c.ranges)
            ASSERT_TRUE(list.AddRange(first, last));
        // This must stop the test on a mismatch, as the loop below indexes the list up to the
        // expected count.
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.ids.size()));
        EXPECT_EQ(list.GetNumRuns(), c.runs);
        for (size_t i = 0; i < c.ids.size(); ++i)
        {
            EXPECT_EQ(list[static_cast<int>(i)], c.ids[i]) << i;
            // For a repeated id Find gives the first position, as std::find does: in 3, 3, 2 both
            // checks of the id 3 expect position 0.
            EXPECT_EQ(list.Find(c.ids[i]),
                      static_cast<int>(std::find(c.ids.begin(), c.ids.end(), c.ids[i]) -
                                       c.ids.begin()));
        }
        EXPECT_EQ(list.Find(100), -1);
        JRFIDList same;
        ASSERT_TRUE(same.Append(c.ids.data(), static_cast<int>(c.ids.size())));
        EXPECT_TRUE(same.IsEqual(list)) << "one id at a time gives the same runs";
    }
}

TEST(JRFIDList, CountIDsOfOneLine)
{
    const struct
    {
        // Commas, blanks, tabs and the line end all separate entries: 1-3, 7 and 9-9 make 3 + 1 +
        // 1 = 5 ids. A word that is no number still counts as one id. The last line would sum to
        // 4000000000, more than an int holds, and stays at INT32_MAX instead of wrapping.
        const char* line;
        int count;
    } cases[] = {
        {"1-3, 7, 9-9", 5},
        {"1-3 7\t9-9\n", 5},
        {"5-3", 0}, // a descending range stands for no id
        {"", 0},
        {" , ,", 0},
        {"abc", 1},
        {"-2", 3}, // a range from 0
        {"4-", 0},
        {"1-5-9", 5},
        {"1-2000000000", 2000000000},
        {"1-2000000000, 1-2000000000", INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JRFBlock::CountIDs(BKString(c.line)), c.count) << c.line;
}

TEST(JRFIDList, ReadIDListTakesAllFollowingDataLines)
{
    const struct
    {
        // Comment and blank lines inside the list are passed over, and a line starting a directive
        // or a block ends it. In "3 x -1" the x reads as 0 and "-1" as the range 0 to 1, which
        // gives 3, 0, 0, 1.
        const char* lines;
        std::vector<int> ids;
        const char* next;
    } cases[] = {
        {"1-3, 7, 9-9\n", {1, 2, 3, 7, 9}, ""},
        {"5-3\n4\n%STEP 2\n", {4}, "%STEP 2"},
        {"1,2\n# comment\n\n3 x -1\n*KAVRIOSCALAR 8\n", {1, 2, 3, 0, 0, 1}, "*KAVRIOSCALAR 8"},
        {"2147483646-2147483647\n", {2147483646, 2147483647}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        JRFParser parser(nullptr,
                         BKString(SaveText(std::string("*KAVRIOSCALAR 1\n") + c.lines).c_str()));
        ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
        JRFBlock* block = parser.FindBlock(JRF_KAVRIOSCALAR, 1);
        ASSERT_NE(block, nullptr);
        // ParseFile has moved the read position through the file, so it must be put back to the
        // block's data before ReadIDList is called directly.
        ASSERT_TRUE(parser.SetFilePosition(block->GetDataPosition()));
        // The leading 99 shows that the ids are appended to what the array already holds.
        BKIntArray ids(99);
        ASSERT_TRUE(block->ReadIDList(ids)) << kavtest::JRFErrorChain(*block);
        std::vector<int> expected = {99};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_THAT(Values(ids), ElementsAreArray(expected));
        BKString next = parser.ReadLine();
        next.Trim(true);
        EXPECT_EQ(kavtest::U8(next), c.next) << "the line that ended the list is pushed back";
    }
}

TEST(JRFIDList, HugeRangesAreRefusedInsteadOfAllocated)
{
    const struct
    {
        // The limit holds for the sum over all ranges and lines of a list. 1-999999 with
        // 1000000-1000001 makes 999999 + 2 = 1000001 ids, and 1-500000 with 600000-1100000 makes
        // 500000 + 500001, also one too many.
        const char* lines;
        bool ok;
    } cases[] = {
        {"1-1000000\n", true},
        {"1-1000001\n", false},
        {"1-999999, 1000000-1000001\n", false},
        {"1-500000\n600000-1100000\n", false},
        {"-2000000000-2000000000\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        JRFParser parser(nullptr,
                         BKString(SaveText(std::string("*KAVRIOSCALAR 1\n") + c.lines).c_str()));
        ASSERT_TRUE(parser.ParseFile(nullptr));
        JRFBlock* block = parser.FindBlock(JRF_KAVRIOSCALAR, 1);
        ASSERT_TRUE(parser.SetFilePosition(block->GetDataPosition()));
        BKIntArray ids;
        EXPECT_EQ(block->ReadIDList(ids), c.ok);
        if (c.ok)
            EXPECT_EQ(ids.GetCount(), JRFBlock::kMaxIDListLength);
        else
            EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Too many ids in list"));
    }
}

TEST(JRFIDList, AllListsOfABlockTogetherHoldNoMoreThanTheFileCanBack)
{
    // A file of a handful of blocks backs a million ids over all steps of a step block,
    // however the ranges spread over the steps; beyond that the read fails before it
    // collects the ids (2000 steps of a million ids each once asked for gigabytes).
    std::string manySteps;
    // Together these groups announce 2000 times a million ids, so the test is quick only if the
    // sum is checked before ids are stored.
    for (int s = 1; s <= 2000; ++s)
        manySteps += "%STEP " + std::to_string(s) + "\n1-1000000\n";
    const struct
    {
        const char* header;
        int type;
    } kinds[] = {
        {"*KAVRIOGEOMETRY 1\n%ELEMENTS\n", JRF_KAVRIOGEOMETRY},
        {"*KAVRIOSCALAR 1\n", JRF_KAVRIOSCALAR},
        {"*KAVRIOVECTOR 1\n", JRF_KAVRIOVECTOR},
        {"*KAVRIODISPLACEMENT 1\n", JRF_KAVRIODISPLACEMENT},
        {"*KAVRIOVISIBILITY 1\n", JRF_KAVRIOVISIBILITY},
        {"*KAVRIOTRANSFORMATION 1\n", JRF_KAVRIOTRANSFORMATION},
        {"*KAVRIOPOSITIONRESULT 1\n", JRF_KAVRIOPOSITIONRESULT},
    };
    const struct
    {
        // The sum over the steps decides: 500000 + 500000 is exactly a million and passes, 500000
        // + 500001 and 999999 + 2 are one above and fail.
        std::string steps;
        bool ok;
    } cases[] = {
        {"%STEP 1\n1-500000\n%STEP 2\n1-500000\n", true},
        {"%STEP 1\n1-500000\n%STEP 2\n1-500001\n", false},
        {"%STEP 1\n1-999999\n%STEP 2\n7, 8\n", false},
        {manySteps, false},
    };
    for (const auto& kind : kinds)
        for (const auto& c : cases)
        {
            // Only the first 40 characters go into the trace, since the text of the many steps is
            // long.
            SCOPED_TRACE(testing::Message() << kind.header << c.steps.substr(0, 40));
            JRFParser parser(nullptr, BKString(SaveText(kind.header + c.steps).c_str()));
            // The parse accepts even the oversized lists; the limit is applied when ReadBlock
            // runs.
            ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
            JRFBlock* block = parser.FindBlock(kind.type, 1);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->ReadBlock(), c.ok) << kavtest::JRFErrorChain(*block);
            if (!c.ok)
            {
                EXPECT_THAT(kavtest::JRFErrorChain(*block),
                            HasSubstr("Too many ids in list (more than 1000000)"));
            }
        }
}

TEST(JRFIDList, EveryStepMayListEachBlockOfItsKindOnce)
{
    // 2000 blocks of the listed kind named in each of 501 steps: a million ids over the
    // steps, none of them beyond what the file holds, so nothing is refused; naming them
    // twice in a step, or naming blocks of another kind, passes the million that lists
    // naming absent blocks may hold together. The ranges stay runs: no million ids are kept.
    constexpr int kBlocks = 2000;
    // 501 steps of 2000 ids make 1002000, just above a million, so a plain sum over the steps
    // would refuse them.
    constexpr int kSteps = 501;
    const auto steps = [](const std::string& list)
    {
        std::string text;
        for (int s = 1; s <= kSteps; ++s)
            text += "%STEP " + std::to_string(s) + "\n" + list + "\n";
        return text;
    };
    // Counts the ids of the last step, at index kSteps - 1, through whichever class the block has,
    // as the count methods are reached by casting to each class. Geometry blocks hold two lists,
    // of which a kind here fills one, so their sum is the wanted count.
    const auto lastCount = [](JRFBlock& block) -> int
    {
        if (auto* geometry = dynamic_cast<JRFKavrioGeometryBlock*>(&block))
            return geometry->GetNumIFSParts(kSteps - 1) + geometry->GetNumElementParts(kSteps - 1);
        if (auto* results = dynamic_cast<JRFKavrioResultStepBlock*>(&block))
            return results->GetNumResultBlockIDs(kSteps - 1);
        if (auto* visibility = dynamic_cast<JRFKavrioVisibilityBlock*>(&block))
            return visibility->GetNumResultBlockIDs(kSteps - 1);
        if (auto* positions = dynamic_cast<JRFKavrioPositionResultBlock*>(&block))
            return positions->GetNumResultBlockIDs(kSteps - 1);
        // No expected count is negative, so a block of none of these classes fails the comparison.
        return -1;
    };
    const struct
    {
        const char* header;
        int type;
        // The keyword and the lines of the blocks the file holds.
        const char* listed;
        const char* body;
        // True when the listed blocks are of the kind the step block's ids refer to. Element ids
        // are not backed by face sets, for example, even if the numbers match.
        bool backs;
    } kinds[] = {
        {"*KAVRIOGEOMETRY 1\n%ELEMENTS\n", JRF_KAVRIOGEOMETRY, "*ELEMENTS",
         "%NODES #1\n%TRIANGLES\n1 2 3\n", true},
        {"*KAVRIOGEOMETRY 1\n%INDEXEDFACESET\n", JRF_KAVRIOGEOMETRY, "*INDEXEDFACESET", "1 2 -3\n",
         true},
        {"*KAVRIOGEOMETRY 1\n%ELEMENTS\n", JRF_KAVRIOGEOMETRY, "*INDEXEDFACESET", "1 2 -3\n",
         false},
        {"*KAVRIOSCALAR 1\n", JRF_KAVRIOSCALAR, "*RESULTS", "1\n", true},
        {"*KAVRIOVECTOR 1\n", JRF_KAVRIOVECTOR, "*RESULTS", "1\n", true},
        {"*KAVRIODISPLACEMENT 1\n", JRF_KAVRIODISPLACEMENT, "*RESULTS", "1\n", true},
        {"*KAVRIOVISIBILITY 1\n", JRF_KAVRIOVISIBILITY, "*RESULTS", "1\n", true},
        {"*KAVRIOTRANSFORMATION 1\n", JRF_KAVRIOTRANSFORMATION, "*TRANSFORMATIONRESULT", "", true},
        {"*KAVRIOPOSITIONRESULT 1\n", JRF_KAVRIOPOSITIONRESULT, "*POSITIONRESULTS", "", true},
        {"*KAVRIOSCALAR 1\n", JRF_KAVRIOSCALAR, "*POSITIONRESULTS", "", false},
    };
    const struct
    {
        // What counts is the surplus over the blocks present. "1-2000, 7" has one surplus id per
        // step, 501 in all, and passes; naming the range twice has 2000 per step, 1002000 in all,
        // and fails.
        std::string list;
        int count;
        bool backed;
    } cases[] = {
        {"1-2000", kBlocks, true},
        {"1-1000, 1001-2000", kBlocks, true},
        {"1-2000, 1-2000", 2 * kBlocks, false},
        {"1-2000, 7", kBlocks + 1, true},
    };
    for (const auto& kind : kinds)
    {
        std::string blocks;
        for (int b = 1; b <= kBlocks; ++b)
            blocks += std::string(kind.listed) + " " + std::to_string(b) + "\n" + kind.body;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kind.header << kind.listed << " " << c.list);
            JRFParser parser(nullptr,
                             BKString(SaveText(blocks + kind.header + steps(c.list)).c_str()));
            ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
            JRFBlock* block = parser.FindBlock(kind.type, 1);
            ASSERT_NE(block, nullptr);
            const bool ok = kind.backs && c.backed;
            ASSERT_EQ(block->ReadBlock(), ok) << kavtest::JRFErrorChain(*block);
            if (ok)
                EXPECT_EQ(lastCount(*block), c.count);
            else
                EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Too many ids in list"));
        }
    }
}

TEST(JRFIDList, ReadCommaSeparatedDataWantsExactlyTheCount)
{
    const struct
    {
        // Count 0 succeeds when a directive follows at once, as the list is then empty. "1-5"
        // expands to five values and fails for a count of 4, and so does a list of three.
        const char* lines;
        int count;
        bool ok;
    } cases[] = {{"1, 2\n3, 4\n", 4, true},
                 {"1, 2, 3\n", 4, false},
                 {"1-5\n", 4, false},
                 {"%STEP 1\n", 0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        JRFParser parser(
            nullptr,
            BKString(SaveText(std::string("*KAVRIOSCALAR 1\n%NAME \"a\"\n") + c.lines).c_str()));
        ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
        JRFBlock* block = parser.FindBlock(JRF_KAVRIOSCALAR, 1);
        ASSERT_TRUE(parser.SetFilePosition(block->GetDataPosition()));
        // The data position lies before the %NAME directive, so the header has to be skipped
        // before the numbers can be read.
        ASSERT_TRUE(block->SkipHeader());
        int buffer[4] = {-1, -1, -1, -1};
        EXPECT_EQ(block->ReadCommaSeparatedData(buffer, c.count), c.ok);
        // With a count of 0 nothing is stored, so the buffer is compared only where four values
        // were read.
        if (c.ok && c.count == 4)
        {
            EXPECT_THAT(buffer, ElementsAreArray({1, 2, 3, 4}));
        }
        if (!c.ok)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*block),
                        HasSubstr("ReadCommaSeparatedData: Internal error. To many values found."));
        }
    }
}

TEST(JRFIDList, WriteIDListPutsNineIDsOnTheFirstLineAndTenOnEachFurther)
{
    const struct
    {
        // Twenty ids break into 9 + 10 + 1. A line that is continued keeps its trailing comma and
        // blank; the last line ends without them.
        int count;
        const char* text;
    } cases[] = {
        {1, "1\n"},
        {9, "1, 2, 3, 4, 5, 6, 7, 8, 9\n"},
        {10, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10\n"},
        {20, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \n20\n"},
        {19, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10, 11, 12, 13, 14, 15, 16, 17, 18, 19\n"},
    };
    const std::string path = kavtest::SandboxDir() + "/list.jrf";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        JRFParser parser;
        // The name must be set before the file is created, and the file closed before its bytes
        // are read back, so that buffered output is in it.
        parser.SetOutputFileName(BKString(path.c_str()));
        ASSERT_TRUE(parser.CreateOutputFile(false, false));
        JRFKavrioScalarBlock block(&parser, 1);
        BKIntArray ids;
        ASSERT_TRUE(ids.SetSequence(c.count, 1));
        block.WriteIDList(ids);
        ASSERT_TRUE(parser.CloseOutputFile());
        EXPECT_EQ(kavtest::ReadFileBytes(path), std::string("*JRF-1.00\n\n") + c.text);
    }
}
