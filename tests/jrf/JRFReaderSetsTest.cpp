// Element sets and part transformations of the JRF reader through the database.
#include "JRFReaderTestSupport.h"

#include "BKOSets.h"

#include <algorithm>

using namespace jrfreader;

namespace
{
// The two parts again from step 2: two states.
const std::string kModel = kTwoParts + R"(%STEP 2
%INDEXEDFACESET
20
%ELEMENTS
10
)";

class JRFReaderSetsTest : public ReaderFixture
{
};

// Copies exactly 16 floats, so `values` must point to a whole matrix; the copy lets a result's raw
// array be compared with `==`.
BKMatrix4 Matrix(const float* values)
{
    BKMatrix4 m;
    std::copy(values, values + 16, m.m);
    return m;
}

// Starts from a default matrix, which has to be the identity, and puts the offset in elements 12
// to 14. These match the fourth row of a matrix in the file: `1 0 0` there is `Translation(1, 0,
// 0)`.
BKMatrix4 Translation(float x, float y, float z)
{
    BKMatrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}
} // namespace

TEST_F(JRFReaderSetsTest, ElementSetsResolveToPartItems)
{
    const std::string sets = R"(*SET 5
%NAME "By number"
%SET_ID 12
%ELEMENT_SET
%MAP_ITEM_INDICES
%BLOCK #10
3
1
*SET 6
%NAME "By id"
%SET_ID 13
%MAP_ITEM_IDS
%BLOCK #10
30
10
*SET 7
%NAME "Unknown id"
%SET_ID 14
%MAP_ITEM_IDS
%BLOCK #10
40
*SET 8
%NAME "Past the end"
%SET_ID 15
%MAP_ITEM_INDICES
%BLOCK #10
4
*SET 9
%SET_ID 16
%MAP_ITEM_INDICES
%BLOCK #11
1
*SET 10
%NAME "Announces more"
%SET_ID 17
%TOTAL_NUM_ITEMS 5
%MAP_ITEM_INDICES
%BLOCK #10
2
)";
    BKDatabase* db = Open(WriteText(kModel + sets, "sets.jrf"));
    ASSERT_NE(db, nullptr);
    // All six sets are listed at opening, including the three that cannot be resolved; their
    // errors only come up in `AddSets`.
    EXPECT_EQ(db->GetMetaData()->m_apSetInfo.GetCount(), 6);
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
    // `id` is the %SET_ID, not the number after *SET. A `code` of 0 means the set must load with
    // `items`; otherwise `items` is unused and the error is checked.
    struct Case
    {
        int id;
        std::vector<int> items;
        int code;
        const char* message;
    };
    // Items are zero-based and ascending, whatever the file's order: indices 3 and 1 become 2 and
    // 0, compared as {0, 2}, and ids 30 and 10 give the same. Set 17 announces five items but
    // lists one, which is enough.
    const std::vector<Case> cases = {
        {12, {0, 2}, 0, ""},
        {13, {0, 2}, 0, ""},
        {17, {1}, 0, ""},
        {14, {}, 1214, "The set \"Unknown id\" refers an Element with ID=40 in part with ID=2"},
        {15, {}, 1214, "The set \"Past the end\" refers an Element with index=4"},
        {16, {}, 1400, "Cannot find FEM geometry from element block (11)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // One set per call, so that a failing set cannot affect the result of another.
        BKIntArray ids;
        ids.Add(c.id);
        const bool ok = db->AddSets(ids);
        EXPECT_EQ(ok, c.code == 0);
        if (!ok)
        {
            const std::string chain = kavtest::JRFErrorChain(*db);
            // Searched for as a part of the chain, since other errors may stand around it.
            EXPECT_NE(chain.find(std::to_string(c.code) + ": " + c.message), std::string::npos)
                << chain;
            continue;
        }
        const BKDataSet* set = db->GetSetManager()->GetSet(c.id);
        ASSERT_NE(set, nullptr);
        std::vector<int> items;
        for (int i = 0; i < set->GetNumItems(); ++i)
        {
            // The second half of the key is the part ID, here that of the element block's part.
            EXPECT_EQ(set->GetItem(i)->key.pair.second, 2);
            items.push_back(set->GetItem(i)->itemIndex);
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(JRFReaderSetsTest, TransformationsMoveTheirParts)
{
    const std::string transformations = R"(*TRANSFORMATIONRESULT 21
%IFS_BLOCK_ID #20
1 0 0
0 1 0
0 0 1
1 0 0
*TRANSFORMATIONRESULT 22
%ELEMENT_BLOCK_ID #10
1 0 0
0 1 0
0 0 1
0 2 0
*TRANSFORMATIONRESULT 23
1 0 0
0 1 0
0 0 1
0 0 3
*KAVRIOTRANSFORMATION 40
%RESULT_ID #7
%STEP 1
21, 22
%STEP 2
21, 23
)";
    BKDatabase* db = Open(WriteText(kModel + transformations, "transformations.jrf"));
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetMetaData()->m_apTransformationInfo.GetCount(), 1);
    // The id comes from %RESULT_ID, not from the block number 40.
    EXPECT_EQ(db->GetMetaData()->m_apTransformationInfo.Get(0)->GetID(), 7);
    // The sixth list of the spec selects transformations by id.
    LoadSpec load({}, {}, {}, {}, {}, {7});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    // The older block, alone in a file of its own.
    BKDatabase* older = Open(WriteText(kModel + R"(*TRANSFORMATIONS 3
%STEP 1
1 0 0
0 1 0
0 0 1
5 0 0
%INDEXEDFACESET
1 0 0
0 1 0
0 0 1
6 0 0
)",
                                       "older.jrf"));
    ASSERT_NE(older, nullptr);
    LoadSpec loadOlder({}, {}, {}, {}, {}, {3});
    ASSERT_TRUE(older->AddStates(StateIDs(*older), &loadOlder.spec, false, nullptr))
        << kavtest::JRFErrorChain(*older);
    // Each case names its database, so both must stay open until the loop ends.
    struct Case
    {
        BKDatabase* db;
        int state;
        int id;
        BKMatrix4 faceSet;
        BKMatrix4 elements;
    };
    // In state 2, block 23 replaces the matrix of block 21 instead of adding to it: the face set
    // ends at (0, 0, 3), not (1, 0, 3).
    const std::vector<Case> cases = {
        {db, 1, 7, Translation(1, 0, 0), Translation(0, 2, 0)},
        // The block without a target moves every part, after the face-set one.
        {db, 2, 7, Translation(0, 0, 3), Translation(0, 0, 3)},
        // The older block gives its matrices by position, element matrices first.
        {older, 1, 3, Translation(5, 0, 0), Translation(6, 0, 0)},
        // It has no step for state 2: the parts stay where they are.
        {older, 2, 3, BKMatrix4(), BKMatrix4()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " id " << c.id);
        BKDataTransformations* result = Model(*c.db, c.state)->GetTransformation(c.id);
        // A result is expected even for a state without a step of its own; its matrices are then
        // the identity.
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->GetNumParts(), 2);
        // Parts follow the geometry's listing: 0 is the face set, 1 the element block.
        EXPECT_TRUE(Matrix(result->GetMatrix(0)) == c.faceSet);
        EXPECT_TRUE(Matrix(result->GetMatrix(1)) == c.elements);
    }
}
