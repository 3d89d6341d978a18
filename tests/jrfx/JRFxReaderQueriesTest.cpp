// The JRFx reader's queries: values of single nodes and elements for several states and
// results, read from the model database of the sets fixture after its metadata and with the
// geometry the reader builds (parts of compact node sets).
#include "BKODataInterfaceJRFx.h"
#include "BKODataValueCollection.h"
#include "BKOFEMPart.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOMetaData.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <initializer_list>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;

namespace
{
// The model database, its metadata read and geometry 4 of state 1 built: parts 10 (element
// block 5, nodes 103 104 105 108 109 110), 3 (block 6, nodes 101 102 103 106 107 108) and
// 1 (block 8, no element IDs).
class QueryFixture
{
public:
    // The steps depend on each other: the database is opened, its metadata read, and only then the
    // geometry built. The && chain skips what follows a failed step and leaves m_bReady false,
    // while the reader keeps the error for the test's message.
    QueryFixture() : m_reader(nullptr), m_metaData(nullptr)
    {
        BKStringArray names;
        const std::string name = kavtest::ArchivePath("jrfxrd-sets.zip") + "|1";
        // The name joins the archive path and the database ID with a bar, here database 1 of the
        // archive.
        names.SetGrow(0, BKString(name.c_str()));
        m_bReady = m_reader.Open(names, nullptr) && m_reader.GetFileDetails(&m_metaData, nullptr);
        BKFEMGeometrySpec spec;
        spec.m_iGeometryID = 4;
        spec.m_iStateID = 1;
        spec.m_iModelID = 1;
        // Created even when opening failed, so the destructor finds an object to release in either
        // case.
        m_pGeometry = new BKDataFEMGeometry;
        BKRefCountClass::AddRef(m_pGeometry);
        m_bReady = m_bReady && m_reader.GetGeometry(spec, *m_pGeometry, nullptr);
    }
    ~QueryFixture() { BKRefCountClass::Release(m_pGeometry); }
    // A copy would release the same geometry a second time without having added a reference.
    QueryFixture(const QueryFixture&) = delete;
    QueryFixture& operator=(const QueryFixture&) = delete;

    bool Ready() const { return m_bReady; }
    BKDataJRFxInterface& Reader() { return m_reader; }
    BKDataFEMGeometry* Geometry() const { return m_pGeometry; }

private:
    BKDataJRFxInterface m_reader;
    BKDatabaseMetaData m_metaData;
    BKDataFEMGeometry* m_pGeometry = nullptr;
    bool m_bReady = false;
};

// Filled by position in the case tables. The last two members have defaults, so a case names them
// only to leave out the geometry or to ask for another model.
struct Request
{
    int dimension;
    int mapping;
    std::vector<int> results;
    std::vector<int> states;
    // {part index, part ID, item index, item ID, node within the element}
    std::vector<BKFEMQueryItem> items;
    bool withGeometry = true;
    int model = 1;
};

// Appends to the spec's lists and clears nothing, so it needs a freshly made spec. Without
// withGeometry the spec's geometry is left untouched.
void Fill(BKFEMQuerySpec& spec, const Request& request, BKDataFEMGeometry* geometry)
{
    spec.m_iModelID = request.model;
    spec.m_iDimension = request.dimension;
    spec.m_iMapping = request.mapping;
    for (int id : request.results)
        spec.m_aiResultIDs.Add(id);
    for (int id : request.states)
        spec.m_aiStateIDs.Add(id);
    // The current item count is the index one past the end, so each item lands behind the one
    // before it and the order of the request is kept.
    for (const BKFEMQueryItem& item : request.items)
        spec.GetItems().SetAtGrow(spec.GetNumItems(), item);
    if (request.withGeometry)
        spec.SetGeometry(geometry);
}

// FLT_MAX marks an undefined value and prints as a word. Other values get the shortest text that
// reads back as the same float, so 80 gives "80" and 8.5 gives "8.5", without trailing zeros.
std::string Number(float value)
{
    if (value == FLT_MAX)
        return "undef";
    char text[32];
    // to_chars writes no terminating zero; the string is therefore built from the range up to the
    // returned end pointer.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// "result/state/part/item[/node]:components" per value, in collection order.
std::string Values(const BKDataValueCollection& values)
{
    std::string out;
    for (int i = 0; i < values.GetNumValues(); ++i)
    {
        const BKDataValue& v = *values.GetValue(i);
        out += (i ? " " : "") + std::to_string(v.m_iResultID) + "/" + std::to_string(v.m_iStateID) +
               "/" + std::to_string(v.m_iPartID) + "/" + std::to_string(v.m_iItemID);
        // 255 means that no node within an element was asked for, and the node field is then left
        // out: "1/1/10/108:80" against "4/1/3/620/2:17" for node 2 of element 620.
        if (v.m_bFlag != 255)
            out += "/" + std::to_string(v.m_bFlag);
        for (int c = 0; c < v.m_afComponents.GetCount(); ++c)
            out += (c ? "," : ":") + Number(v.m_afComponents[c]);
    }
    return out;
}

// Has to equal the number that Values() tests for, or every node and element answer would gain a
// fifth field.
constexpr uint8_t kNoNode = 255;

TEST(JRFxReaderQueries, ValuesOfItemsForEveryStateAndResult)
{
    struct Case
    {
        const char* what;
        Request request;
        // Answers come state by state and, within a state, in item order; states asked as 2, 1 are
        // answered as 2, 1. An item given by index alone reports index + 1 as its ID, so index 2
        // appears as 3 and index 7 as 8. An item without a value still gets an entry, "undef",
        // whereas a state without values or an unknown part adds none.
        const char* values;
    } cases[] = {
        {"node values through the nodes' node-block positions (state 1) and through node IDs "
         "(state 2); state 3 has no values",
         {1, 1, {1}, {1, 2, 3}, {{-1, 10, -1, 108, kNoNode}, {-1, 3, -1, 101, kNoNode}}},
         "1/1/10/108:80 1/1/3/101:10 1/2/10/108:8.5 1/2/3/101:undef"},
        {"each values block answers the items of the parts built from its element block",
         {1,
          2,
          {3},
          {2},
          {{-1, 3, -1, 610, kNoNode}, {-1, 1, 2, -1, kNoNode}, {-1, 10, -1, 510, kNoNode}}},
         "3/2/10/510:2.5 3/2/1/3:9"},
        {"vectors of nodes by their node-block positions",
         {3, 1, {2}, {1}, {{-1, 10, -1, 110, kNoNode}, {0, -1, 0, -1, kNoNode}}},
         "2/1/10/110:10,20,30 2/1/-1/1:3,6,9"},
        {"element-node values from the element's first value on",
         {1, 3, {4}, {1}, {{-1, 3, -1, 620, 2}, {-1, 3, -1, 610, 0}}},
         "4/1/3/620/2:17 4/1/3/610/0:11"},
        {"indices that address no value answer undefined",
         {1, 3, {4}, {1}, {{-1, 3, -1, 610, 4}, {-1, 3, -1, 999, 0}}},
         "4/1/3/610/4:undef 4/1/3/999/0:undef"},
        {"an element index beyond the part's values",
         {1, 2, {3}, {1}, {{-1, 1, 7, -1, kNoNode}}},
         "3/1/1/8:undef"},
        {"a node ID the part does not have, a vector answer",
         {3, 1, {2}, {3}, {{-1, 10, -1, 999, kNoNode}}},
         "2/3/10/999:undef,undef,undef"},
        {"without a geometry, node IDs of the node block and part index = part ID - 1",
         {1, 1, {1}, {2, 1}, {{-1, 1, -1, 109, kNoNode}}, false},
         "1/2/1/109:9.5 1/1/1/109:undef"},
        {"a part the geometry does not have gets no value",
         {1, 1, {1}, {1}, {{9, -1, 0, -1, kNoNode}}},
         ""},
    };
    for (const Case& c : cases)
    {
        // A new reader for each case, so no block or error of an earlier query can influence the
        // next.
        QueryFixture fixture;
        ASSERT_TRUE(fixture.Ready()) << ErrorText(fixture.Reader());
        BKFEMQuerySpec spec;
        Fill(spec, c.request, fixture.Geometry());
        BKDataValueCollection values;
        // The query succeeds even when all its answers are undefined or the collection stays
        // empty; an item that cannot be resolved is not an error.
        EXPECT_TRUE(fixture.Reader().Query(spec, values, nullptr))
            << c.what << ": " << ErrorText(fixture.Reader());
        EXPECT_EQ(Values(values), c.values) << c.what;
        for (int i = 0; i < values.GetNumValues(); ++i)
            EXPECT_EQ(values.GetValue(i)->m_iQueryKind, 1) << "the model of the answer";
        // The caller's items stay as given.
        EXPECT_EQ(spec.GetItem(0).m_iPartIndex, c.request.items[0].m_iPartIndex) << c.what;
    }
}

// Queries two states and then looks at values blocks 11 and 12: neither may still hold its data
// once Query has returned.
TEST(JRFxReaderQueries, ValuesBlocksAreReleasedAfterTheQuery)
{
    QueryFixture fixture;
    ASSERT_TRUE(fixture.Ready()) << ErrorText(fixture.Reader());
    BKFEMQuerySpec spec;
    Fill(spec, {1, 1, {1}, {1, 2}, {{-1, 10, -1, 108, kNoNode}}}, fixture.Geometry());
    BKDataValueCollection values;
    ASSERT_TRUE(fixture.Reader().Query(spec, values, nullptr)) << ErrorText(fixture.Reader());
    const JRFxDatabase* database = fixture.Reader().GetJRFxDatabase();
    for (int id : {11, 12})
        EXPECT_FALSE(database->FindBlock(JRFX_BT_RESULT_VALUES, id)->IsDataRead()) << id;
}

TEST(JRFxReaderQueries, RefusedQueriesKeepTheirCodeAndText)
{
    struct Case
    {
        // The requests carry no items, as the refusal comes from the model, mapping, dimension or
        // result blocks.
        Request request;
        int code;
        const char* message;
        // Code of the error beneath the reported one; 0 stands for no cause.
        int causeCode;
    } cases[] = {
        {{1, 1, {1}, {1}, {}, true, 2},
         1007,
         "Only model ID 1 is available from the JRFx interface",
         0},
        {{1, 99, {1}, {1}, {}}, 1004, "No mapping specified for query", 0},
        {{2, 1, {1}, {1}, {}}, 1200, "Dimension 2 not supported in JRFx Query. (DB ID 1)", 0},
        {{1, 1, {42}, {1}, {}}, 1210, "(DB ID 1)", 0},
        // A vector query for a scalar result finds no vector block.
        {{3, 1, {1}, {1}, {}}, 1210, "(DB ID 1)", 0},
        {{1, 1, {5}, {1}, {}},
         1200,
         "Could not find result values block (block ID 77) referenced by result block (block ID "
         "5) (DB ID 1)",
         0},
        // Values that map to no block.
        {{1, 1, {6}, {1}, {}}, 1200, "Error querying result results from JRFx file.", 0},
        {{1, 1, {7}, {1}, {}}, 1200, "Error querying result results from JRFx file.", 1007},
    };
    for (const Case& c : cases)
    {
        QueryFixture fixture;
        ASSERT_TRUE(fixture.Ready()) << ErrorText(fixture.Reader());
        BKFEMQuerySpec spec;
        Fill(spec, c.request, fixture.Geometry());
        BKDataValueCollection values;
        EXPECT_FALSE(fixture.Reader().Query(spec, values, nullptr)) << c.message;
        EXPECT_EQ(ErrorCode(fixture.Reader()), c.code) << c.message;
        EXPECT_EQ(ErrorMessage(fixture.Reader()), c.message);
        EXPECT_EQ(kavtest::CauseCode(fixture.Reader()), c.causeCode) << c.message;
        // For result 7 the reported message is only the general one. The mismatch, a scalar query
        // on a block of dimension 3, is told by the cause, so it is searched for in the full error
        // text.
        if (c.causeCode == 1007)
        {
            EXPECT_NE(
                ErrorText(fixture.Reader())
                    .find("Query dimension 1 not equal to result block dimension 3 (DB ID 1)"),
                std::string::npos)
                << ErrorText(fixture.Reader());
        }
    }
}
} // namespace
