// Queries of item values from a JRF file, with and without the geometry the items name.
#include "JRFReaderTestSupport.h"

#include "BKODataValueCollection.h"

using namespace jrfreader;

namespace
{
// The two parts with node scalars for two states, element scalars, node vectors and
// element-node scalars.
const std::string kModel = kTwoParts + R"(*RESULTS 101
%PER_NODE #1
1
2
3
4
*RESULTS 102
%PER_NODE #1
10
20
30
40
*KAVRIOSCALAR 1
%STEP 1
101
%STEP 2
102
*RESULTS 103
%PER_ELEMENT #10
0.5
0.25
0.125
*KAVRIOSCALAR 2
103
*RESULTS 104
%PER_NODE #1
%DIMENSION 3
1 0 0
2 0 0
3 0 0
4 0 0
*KAVRIOVECTOR 3
104
*RESULTS 105
%PER_ELEMENT_NODE #10
1
2
3
4
5
6
7
8
9
*KAVRIOSCALAR 4
105
)";

class JRFReaderQueryTest : public ReaderFixture
{
};

// An item is addressed by part index and then by a zero-based item index or an ID; the one not
// used is -1. Without an ID the answer carries the index plus one, so index 2 comes back as 3 and
// index 99 as 100. With both given, as in {1, 1, 9}, the answer carries the ID 9.
struct Item
{
    int partIndex;
    int itemIndex;
    int itemID;
    // The node within its element for element-node values.
    uint8_t node = 255;
};

struct QueryCase
{
    const char* name;
    int mapping;
    int dimension;
    std::vector<int> results;
    std::vector<Item> items;
    bool withGeometry;
    // Per answer: state id, item id and the first component.
    std::vector<std::tuple<int, int, float>> expected;
};
} // namespace

TEST_F(JRFReaderQueryTest, ItemValuesAndUndefinedAnswers)
{
    BKDatabase* db = Open(WriteText(kModel, "query.jrf"));
    ASSERT_NE(db, nullptr);
    // The rows ask the model for its geometry, so the states are added first. No result spec is
    // passed: the values come from the queries themselves.
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
    BKDataInterface* reader = db->GetInterface();
    // Result 1 has a block per step, so node index 2 reads 3 in state 1 and 30 in state 2. Results
    // 2 to 4 have one block without a step, so both states give the same value. Element-node
    // values run element by element: element index 1, node 2 is entry 1 * 3 + 2 = 5 counted from
    // zero, which holds 6. With three nodes per element, node 3 is the first one past it.
    const std::vector<QueryCase> cases = {
        {"node of the element part", 1, 1, {1}, {{1, 2, -1}}, true, {{1, 3, 3}, {2, 3, 30}}},
        {"node past the part", 1, 1, {1}, {{1, 99, -1}}, true, {{1, 100, U}, {2, 100, U}}},
        {"node without a geometry", 1, 1, {1}, {{1, 2, -1}}, false, {{1, 3, U}, {2, 3, U}}},
        {"part past the geometry", 1, 1, {1}, {{7, 0, -1}}, true, {}},
        {"element by id", 2, 1, {2}, {{1, -1, 20}}, true, {{1, 20, 0.25f}, {2, 20, 0.25f}}},
        {"element by id without a geometry",
         2,
         1,
         {2},
         {{1, -1, 30}},
         false,
         {{1, 30, 0.125f}, {2, 30, 0.125f}}},
        {"element node", 3, 1, {4}, {{1, 1, -1, 2}}, true, {{1, 2, 6}, {2, 2, 6}}},
        {"element node past the elements",
         3,
         1,
         {4},
         {{1, 5, -1, 0}},
         true,
         {{1, 6, U}, {2, 6, U}}},
        {"element node past its element",
         3,
         1,
         {4},
         {{1, 1, -1, 3}},
         true,
         {{1, 2, U}, {2, 2, U}}},
        {"vector", 1, 3, {3}, {{1, 1, -1}}, true, {{1, 2, 2}, {2, 2, 2}}},
        {"vector past the values", 1, 3, {3}, {{1, 1, 9}}, false, {{1, 9, U}, {2, 9, U}}},
    };
    for (const QueryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKFEMQuerySpec query;
        query.m_iModelID = 1;
        query.m_iMapping = c.mapping;
        query.m_iDimension = c.dimension;
        for (int id : c.results)
            query.m_aiResultIDs.Add(id);
        query.m_aiStateIDs.Add(1);
        query.m_aiStateIDs.Add(2);
        for (const Item& item : c.items)
        {
            BKFEMQueryItem record;
            record.m_iPartIndex = item.partIndex;
            record.m_iItemIndex = item.itemIndex;
            record.m_iItemID = item.itemID;
            record.m_bFlag = item.node;
            query.GetItems().SetAtGrow(query.GetNumItems(), record);
        }
        // A node given by index needs the geometry: index 2 is answered with 3 when it is set and
        // stays undefined when it is not. An element given by ID finds its value either way.
        if (c.withGeometry)
            query.SetGeometry(Model(*db, 1)->GetGeometry());
        BKDataValueCollection values;
        ASSERT_TRUE(reader->Query(query, values, nullptr)) << kavtest::JRFErrorChain(*reader);
        // Each item gets one answer per state, even an undefined one. A part index past the
        // geometry is the exception and gives no answer at all. The assertion also keeps the loop
        // below from reading past c.expected.
        ASSERT_EQ(values.GetNumValues(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < values.GetNumValues(); ++i)
        {
            const BKDataValue& value = *values.GetValue(i);
            EXPECT_EQ(value.m_iStateID, std::get<0>(c.expected[i]));
            EXPECT_EQ(value.m_iItemID, std::get<1>(c.expected[i]));
            // An undefined vector still has its three components, so the count is checked in every
            // row before component 0 is read.
            ASSERT_EQ(value.m_afComponents.GetCount(), c.dimension);
            EXPECT_EQ(value.m_afComponents[0], std::get<2>(c.expected[i]));
        }
    }
}

TEST_F(JRFReaderQueryTest, RefusedQueries)
{
    BKDatabase* db = Open(WriteText(kModel, "query.jrf"));
    ASSERT_NE(db, nullptr);
    BKDataInterface* reader = db->GetInterface();
    struct Case
    {
        int model;
        int mapping;
        int dimension;
        int result;
        int code;
    };
    // Each row changes one field of the otherwise valid query {1, 1, 1, 1}: model 2, mapping 99,
    // dimension 2 for a scalar, result 9. The four codes differ, so they tell which check refused
    // the query.
    for (const Case& c : std::vector<Case>{
             {2, 1, 1, 1, 1007}, {1, 99, 1, 1, 1004}, {1, 1, 2, 1, 1200}, {1, 1, 1, 9, 1210}})
    {
        SCOPED_TRACE(c.code);
        // Neither items nor a geometry are set, and no states were added, so the refusal rests on
        // the fields of the spec alone.
        BKFEMQuerySpec query;
        query.m_iModelID = c.model;
        query.m_iMapping = c.mapping;
        query.m_iDimension = c.dimension;
        query.m_aiResultIDs.Add(c.result);
        query.m_aiStateIDs.Add(1);
        BKDataValueCollection values;
        EXPECT_FALSE(reader->Query(query, values, nullptr));
        EXPECT_EQ(reader->GetErrorCode(true), c.code);
    }
}

TEST_F(JRFReaderQueryTest, TheSectionPicksTheStepBlock)
{
    // Result 1 in two sections, each its own scalar block; -1 takes the first in the file.
    const std::string body = kTwoParts + R"(*RESULTS 101
%PER_NODE #1
1
2
3
4
*RESULTS 102
%PER_NODE #1
10
20
30
40
*KAVRIOSCALAR 1
%RESULT_ID #1
%SECTION_ID #1
101
*KAVRIOSCALAR 2
%RESULT_ID #1
%SECTION_ID #2
102
)";
    BKDatabase* db = Open(WriteText(body, "sections.jrf"));
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
    BKDataInterface* reader = db->GetInterface();
    // Section -1 reads the same 3 as section 1, whose block comes first in the file; section 2
    // gives 30. No block has section 3, which is refused with the code that an unknown result ID
    // gets in RefusedQueries. The value in that row is not read.
    const struct
    {
        int section;
        float value;
        int code;
    } cases[] = {{-1, 3, 0}, {1, 3, 0}, {2, 30, 0}, {3, 0, 1210}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        BKFEMQuerySpec query;
        query.m_iModelID = 1;
        query.m_iMapping = 1;
        query.m_aiResultIDs.Add(1);
        query.m_iSectionID = c.section;
        query.m_aiStateIDs.Add(1);
        BKFEMQueryItem item;
        item.m_iPartIndex = 1;
        // Index 2 is the third node value, 3 in block 101 and 30 in block 102, so the answer shows
        // which block was read.
        item.m_iItemIndex = 2;
        query.GetItems().SetAtGrow(0, item);
        query.SetGeometry(Model(*db, 1)->GetGeometry());
        BKDataValueCollection values;
        if (c.code != 0)
        {
            EXPECT_FALSE(reader->Query(query, values, nullptr));
            EXPECT_EQ(reader->GetErrorCode(true), c.code);
            continue;
        }
        ASSERT_TRUE(reader->Query(query, values, nullptr)) << kavtest::JRFErrorChain(*reader);
        ASSERT_EQ(values.GetNumValues(), 1);
        EXPECT_EQ(values.GetValue(0)->m_afComponents[0], c.value);
    }
}
