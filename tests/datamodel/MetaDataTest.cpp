/*
 * Checks the metadata of a database: the defaults of its records, look-ups by id, name and
 * geometry, ownership, clearing and the trace dump. The tests fill the public arrays of a
 * BKDatabaseMetaData with records from small helpers; the arrays take over the records, and some
 * are given null entries that look-ups must step over. Several tests look up, change the arrays or
 * records directly and look up again, because the answers must follow such changes. The dump is
 * checked by reading the trace file back.
 */
#include "BKOMetaData.h"
#include "BKOTrace.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Stands in for the display layer's part attributes: a BKObject whose deletion is counted.
class CountedAttributes : public BKObject
{
public:
    // The counter is borrowed and must still exist when the object is destroyed.
    explicit CountedAttributes(int* deleted) : m_pDeleted(deleted) {}
    ~CountedAttributes() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// Like the other New helpers, this returns a record owned by nobody until it is added to an array,
// which then deletes it.
BKDataStateInfo* NewState(int id, bool group = false)
{
    auto* info = new BKDataStateInfo;
    info->m_iID = id;
    info->m_bGroup = group;
    return info;
}

BKDataFEMPartInfo* NewPart(int id, const char16_t* name)
{
    auto* info = new BKDataFEMPartInfo;
    info->m_iID = id;
    info->m_sName = name;
    return info;
}

// With no ids the record applies to every geometry, which the tests use as a catch-all.
BKDataFEMGeometryInfo* NewGeometry(std::vector<int> ids)
{
    auto* info = new BKDataFEMGeometryInfo;
    for (int id : ids)
        info->m_aiIDs.Add(id);
    return info;
}

// A std::vector lets googletest compare the whole list and print it on failure. For a count of
// zero the two pointers are equal and the result is empty.
std::vector<int> ToVector(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Trace lines this test wrote into its working folder (the file's header, which only the
// process's first trace writes, cut off).
std::vector<std::string> TraceLines()
{
    const std::string bytes = kavtest::ReadFileBytes("APItrace.txt");
    const std::string marker = "Trace output:\n-------------\n\n";
    const size_t header = bytes.find(marker);
    const size_t start = header == std::string::npos ? 0 : header + marker.size();
    std::vector<std::string> lines;
    std::string line;
    // Only text closed by a newline becomes a line; an unfinished rest at the end of the file is
    // dropped.
    for (size_t i = start; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += bytes[i];
    }
    return lines;
}
} // namespace

// A field that nobody fills keeps these values, so changing a default changes what such a record
// says. Ids start at -1 and not at 0, because 0 can be a real id, as in the set ids further down.
TEST(MetaDataRecords, StartWithTheirDocumentedDefaults)
{
    BKDataResultInfo result;
    EXPECT_EQ(result.m_iID, -1);
    EXPECT_EQ(result.m_iParentID, -1);
    EXPECT_EQ(result.m_mapping, 99);
    EXPECT_EQ(result.m_resultType, 0);
    EXPECT_EQ(result.m_fScaleFactor, 1.0f);
    EXPECT_FALSE(result.m_bHasScaleFactor);
    EXPECT_TRUE(result.m_sName.IsEmpty());

    BKDataSetInfo set;
    EXPECT_EQ(set.m_iID, -1);
    EXPECT_EQ(set.m_iNumItems, INT_MAX);
    EXPECT_EQ(set.m_type, 0);

    BKDataStateInfo state;
    EXPECT_EQ(state.m_iParentID, -1);
    EXPECT_EQ(state.m_fRefValue, 0.0f);
    EXPECT_EQ(state.m_stateType, 0);
    EXPECT_FALSE(state.m_bGroup);

    BKDataFEMModelInfo model;
    EXPECT_EQ(model.m_iID, -1);
    EXPECT_FALSE(model.m_bReadFromInterface);

    BKDataFEMPartInfo part;
    EXPECT_EQ(part.m_iID, -1);
    EXPECT_EQ(part.GetAttributes(), nullptr);

    BKDatabaseMetaData meta(nullptr);
    EXPECT_EQ(meta.m_stepKind, 1);
    EXPECT_EQ(meta.m_bHasPrecomputedItems, 0);
    EXPECT_TRUE(meta.m_sStepLabel.IsEmpty());
    EXPECT_EQ(meta.GetNumStates(), 0);
}

TEST(MetaDataRecords, StateTypeNames)
{
    // Types 0 to 2 have names. The values on either side of that range, -1 and 3, and one further
    // out give an empty name.
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{0, "Time"}, {1, "Frequency"}, {2, "Load case"}, {3, ""}, {-1, ""}, {7, ""}};
    for (const auto& c : cases)
    {
        BKDataStateInfo state;
        state.m_stateType = c.type;
        EXPECT_EQ(kavtest::U8(state.GetTypeName()), c.name) << "type " << c.type;
    }
}

TEST(MetaDataRecords, GeometryInfoAppliesToListedOrAllIds)
{
    // An empty list applies to any query, even -1. The list {1, 5, 3} is unsorted on purpose: 3
    // must be found although the larger 5 comes before it.
    const struct
    {
        std::vector<int> ids;
        int query;
        bool applies;
    } cases[] = {
        {{}, 3, true},   {{}, -1, true},       {{3}, 3, true},
        {{3}, 4, false}, {{1, 5, 3}, 3, true}, {{1, 5, 3}, 2, false},
    };
    for (const auto& c : cases)
    {
        BKDataFEMGeometryInfo* info = NewGeometry(c.ids);
        EXPECT_EQ(info->AppliesToGeometry(c.query), c.applies)
            << c.ids.size() << " ids, query " << c.query;
        // This record was never added to an array, so the test has to delete it.
        delete info;
    }
}

TEST(MetaDataRecords, SetAttributesKeepsTheSameObjectAndDeletesAReplacedOne)
{
    int deleted = 0;
    auto* first = new CountedAttributes(&deleted);
    {
        BKDataFEMPartInfo part;
        part.SetAttributes(first);
        // Setting the same object again must do nothing. Deleting the old one without comparing
        // would leave the record with a pointer to a destroyed object.
        part.SetAttributes(first);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(part.GetAttributes(), first);

        auto* second = new CountedAttributes(&deleted);
        // The record owns its attributes: replacing them deletes the first object, and the end of
        // the scope deletes the second, which makes 2.
        part.SetAttributes(second);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(part.GetAttributes(), second);
    }
    EXPECT_EQ(deleted, 2);
}

// googletest builds a new fixture for each test, so the metadata starts empty each time. Records
// added to its arrays are left for it to delete.
class MetaDataTest : public ::testing::Test
{
protected:
    BKDatabaseMetaData m_meta{nullptr};
};

TEST_F(MetaDataTest, PartInfoComesFromTheFirstApplyingGeometryInfo)
{
    BKDataFEMGeometryInfo* other = NewGeometry({7});
    other->m_apPartInfo.Add(NewPart(1, u"other geometry"));
    BKDataFEMGeometryInfo* all = NewGeometry({});
    all->m_apPartInfo.Add(nullptr);
    all->m_apPartInfo.Add(NewPart(1, u"every geometry"));
    BKDataFEMGeometryInfo* three = NewGeometry({3});
    three->m_apPartInfo.Add(NewPart(1, u"geometry 3"));
    three->m_apPartInfo.Add(NewPart(2, u"only in 3"));
    // The order of these calls decides the result: for geometry 3 both all and three apply, and
    // the one added first is asked first. The null entries here and among the part infos must be
    // passed over.
    m_meta.m_apFEMGeometryInfo.Add(other);
    m_meta.m_apFEMGeometryInfo.Add(nullptr);
    m_meta.m_apFEMGeometryInfo.Add(all);
    m_meta.m_apFEMGeometryInfo.Add(three);

    // Key {3, 2} shows that the search goes on: all applies but has no part 2, so three supplies
    // it. For {4, 2} only all applies, and nothing is found.
    const struct
    {
        // Geometry id first, then part id.
        BKIntPair key;
        const char* name; // null: no part info
    } cases[] = {
        {{3, 1}, "every geometry"}, // the earlier info wins over the explicit one
        {{7, 1}, "other geometry"}, {{3, 2}, "only in 3"}, {{4, 2}, nullptr}, {{3, 9}, nullptr},
    };
    for (const auto& c : cases)
    {
        const BKDataFEMPartInfo* part = m_meta.GetPartInfo(c.key);
        if (!c.name)
            EXPECT_EQ(part, nullptr) << c.key.first << "/" << c.key.second;
        else
        {
            ASSERT_NE(part, nullptr) << c.key.first << "/" << c.key.second;
            EXPECT_EQ(kavtest::U8(part->m_sName), c.name);
        }
    }
}

// A geometry info of many parts (hashed) answers as a search of its part infos would, in
// the order of these steps: repeated ids, empty slots, infos appended after a look-up and
// ids changed in place.
TEST_F(MetaDataTest, PartInfosOfManyPartsAreFoundAsASearchWould)
{
    BKDataFEMGeometryInfo* many = NewGeometry({3});
    // Part ids are index + 1, so 1 to 50, except that index 5 is null and id 6 is missing.
    for (int i = 0; i < 50; ++i)
        many->m_apPartInfo.Add(i == 5 ? nullptr : NewPart(i + 1, u"first"));
    // Index 40 gives up id 41 and repeats id 20, which index 19 already has. The lower index must
    // win.
    many->m_apPartInfo.Get(40)->m_iID = 20;
    many->m_apPartInfo.Get(40)->m_sName = u"repeated";
    BKDataFEMGeometryInfo* all = NewGeometry({});
    // Part 60 is unknown to the first info until a later step gives it that id. Part 6 is missing
    // there, so a look-up has to go on to this info.
    all->m_apPartInfo.Add(NewPart(60, u"every geometry"));
    all->m_apPartInfo.Add(NewPart(6, u"every geometry"));
    m_meta.m_apFEMGeometryInfo.Add(many);
    m_meta.m_apFEMGeometryInfo.Add(all);
    const std::function<void()> none = [] {};
    // The changes add up and are not undone. Id 99 is looked up as missing first, then appended at
    // index 50. Index 9 turns from 10 into 77, so 10 must no longer be found. Index 19 turns from
    // 20 into 60: id 20 then falls to its repeat at index 40, and 60 is now found in the first
    // info and not in the second.
    const struct
    {
        std::function<void()> change;
        int partID;
        int index;        // in the first geometry info; -1: none
        const char* name; // null: no part info
    } steps[] = {
        {none, 20, 19, "first"},
        {none, 42, 41, "first"},
        {none, 41, -1, nullptr},
        {none, 6, -1, "every geometry"},
        {none, 99, -1, nullptr},
        {[&] { many->m_apPartInfo.Add(NewPart(99, u"appended")); }, 99, 50, "appended"},
        {[&] { many->m_apPartInfo.Get(9)->m_iID = 77; }, 77, 9, "first"},
        {none, 10, -1, nullptr},
        {[&] { many->m_apPartInfo.Get(19)->m_iID = 60; }, 20, 40, "repeated"},
        {none, 60, 19, "first"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.partID);
        step.change();
        const BKDataFEMPartInfo* part = m_meta.GetPartInfo({3, step.partID});
        if (!step.name)
        {
            EXPECT_EQ(part, nullptr);
            continue;
        }
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(kavtest::U8(part->m_sName), step.name);
        // A step with a name but index -1 is answered by the second geometry info, so there only
        // the name is compared.
        if (step.index >= 0)
            EXPECT_EQ(part, many->m_apPartInfo.Get(step.index));
    }
}

TEST_F(MetaDataTest, StateIdsSkipGroupsAndRepeats)
{
    m_meta.m_apStateInfo.Add(NewState(100, true));
    m_meta.m_apStateInfo.Add(NewState(5));
    m_meta.m_apStateInfo.Add(nullptr);
    m_meta.m_apStateInfo.Add(NewState(2));
    m_meta.m_apStateInfo.Add(NewState(5));
    m_meta.m_apStateInfo.Add(NewState(101, true));

    // Filled with old values to show that GetStateIDs replaces the contents and does not append.
    BKIntArray ids(42, 43);
    m_meta.GetStateIDs(ids);
    // The ids come in order of first appearance, not sorted.
    EXPECT_EQ(ToVector(ids), (std::vector<int>{5, 2}));
    // The count differs from the id list: the groups and the null entry are left out, but the
    // repeated 5 counts again, which gives 3.
    EXPECT_EQ(m_meta.GetNumStates(), 3);
    // Array positions do include groups and null entries, so id 2 is at index 3 and the first 5 at
    // index 1.
    EXPECT_EQ(m_meta.m_apStateInfo.GetByID(2), m_meta.m_apStateInfo.Get(3));
    EXPECT_EQ(m_meta.m_apStateInfo.FindIndexByID(5), 1);
}

// A file read again after Clear, as a reload or a metadata update does: as many states as
// before, one of them now repeated ahead of its old place, is found at its first place.
TEST_F(MetaDataTest, StatesReadAgainAtTheSameLengthAreFoundAtTheirFirstPlace)
{
    for (int i = 0; i < 40; ++i)
        m_meta.m_apStateInfo.Add(NewState(100 + i));
    // Looking up before Clear lets an index be built from the first 40 states. The second fill has
    // the same length, so the length alone cannot show that such an index is out of date.
    EXPECT_EQ(m_meta.FindStateInfoIndex(130), 30);
    m_meta.Clear();
    // The fourth state takes id 130 in place of 103. Id 130 is then at 3 and at 30, and 103 is
    // gone.
    for (int i = 0; i < 40; ++i)
        m_meta.m_apStateInfo.Add(NewState(i == 3 ? 130 : 100 + i));
    EXPECT_EQ(m_meta.FindStateInfoIndex(130), 3);
    EXPECT_EQ(m_meta.FindStateInfo(130), m_meta.m_apStateInfo.Get(3));
    EXPECT_EQ(m_meta.FindStateInfoIndex(103), -1);
}

TEST_F(MetaDataTest, ModelIdsAreUniqueSetIdsAreNot)
{
    for (int id : {1, 4, 1})
    {
        auto* model = new BKDataFEMModelInfo;
        model->m_iID = id;
        m_meta.m_apFEMModelInfo.Add(model);
    }
    // The old value 9 must be gone from the result, and the repeated model id 1 is listed once.
    BKIntArray ids(9);
    m_meta.GetFEMModelIDs(ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int>{1, 4}));

    // There are no sets yet, so the model ids still in the array must be cleared away.
    m_meta.GetSetIDs(ids);
    EXPECT_EQ(ids.GetCount(), 0);
    for (int id : {3, 3, 0})
    {
        auto* set = new BKDataSetInfo;
        set->m_iID = id;
        m_meta.m_apSetInfo.Add(set);
    }
    // Set ids are listed as they stand, with the repeat, and 0 counts as an id.
    m_meta.GetSetIDs(ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int>{3, 3, 0}));
}

TEST_F(MetaDataTest, ResultsAreFoundByIdAndByNamePastNullEntries)
{
    // The null entry takes index 0, so ids 10, 11 and 10 sit at 1, 2 and 3, and both kinds of
    // search must step over it.
    m_meta.m_apScalarInfo.Add(nullptr);
    for (int id : {10, 11, 10})
    {
        auto* info = new BKDataResultInfo;
        info->m_iID = id;
        info->m_sName = BKString::Formatted(u"Result %d", id);
        m_meta.m_apScalarInfo.Add(info);
    }
    EXPECT_EQ(m_meta.m_apScalarInfo.FindIndexByID(10), 1);
    EXPECT_EQ(m_meta.m_apScalarInfo.FindIndexByID(12), -1);
    EXPECT_EQ(m_meta.m_apScalarInfo.FindByName(BKString(u"Result 10")), 1);
    // The second argument is the index to start from: beginning at 2 passes the match at 1 and
    // finds the repeat at 3.
    EXPECT_EQ(m_meta.m_apScalarInfo.FindByName(BKString(u"Result 10"), 2), 3);
    // Names are compared with case, so a small r finds nothing.
    EXPECT_EQ(m_meta.m_apScalarInfo.FindByName(BKString(u"result 10")), -1);
}

TEST_F(MetaDataTest, ClearDeletesEveryRecordAndKeepsTheFileFacts)
{
    // The fixture's m_meta outlives this local counter. Clear has to delete the attributes while
    // the test still runs, or their destructor would write to a variable that is gone.
    int deleted = 0;
    BKDataFEMGeometryInfo* geometry = NewGeometry({1});
    BKDataFEMPartInfo* part = NewPart(1, u"Part 1");
    // The attributes sit deepest, owned by a part info inside a geometry info. Their deletion
    // shows that Clear works through the nested records and not just the outer arrays.
    part->SetAttributes((new CountedAttributes(&deleted)));
    geometry->m_apPartInfo.Add(part);
    m_meta.m_apFEMGeometryInfo.Add(geometry);
    m_meta.m_apStateInfo.Add(NewState(1));
    m_meta.m_apFEMModelInfo.Add(new BKDataFEMModelInfo);
    m_meta.m_apScalarInfo.Add(new BKDataResultInfo);
    m_meta.m_apVectorInfo.Add(new BKDataResultInfo);
    m_meta.m_apDisplacementInfo.Add(new BKDataResultInfo);
    m_meta.m_apVisibilityResultInfo.Add(new BKDataResultInfo);
    m_meta.m_apTensorInfo.Add(new BKDataResultInfo);
    m_meta.m_apElementResultInfo.Add(new BKDataResultInfo);
    m_meta.m_apTransformationInfo.Add(new BKDataTransformationInfo);
    m_meta.m_apSetInfo.Add(new BKDataSetInfo);
    m_meta.m_apResultSectionInfo.Add(new BKDataResultSectionInfo);
    m_meta.m_apElementPropertyInfo.Add(new BKDataElementPropertyInfo);
    // These three differ from their defaults of 1, empty and 0, so a reset by Clear would be
    // noticed.
    m_meta.m_stepKind = 4;
    m_meta.m_sStepLabel = u"Step";
    m_meta.m_bHasPrecomputedItems = 1;

    m_meta.Clear();

    EXPECT_EQ(deleted, 1);
    // Lists the arrays that were given a record above. A new array needs an entry in both places,
    // since one that was empty from the start would pass without being cleared.
    const int counts[] = {m_meta.m_apFEMModelInfo.GetCount(),
                          m_meta.m_apStateInfo.GetCount(),
                          m_meta.m_apFEMGeometryInfo.GetCount(),
                          m_meta.m_apScalarInfo.GetCount(),
                          m_meta.m_apVectorInfo.GetCount(),
                          m_meta.m_apDisplacementInfo.GetCount(),
                          m_meta.m_apVisibilityResultInfo.GetCount(),
                          m_meta.m_apTensorInfo.GetCount(),
                          m_meta.m_apElementResultInfo.GetCount(),
                          m_meta.m_apTransformationInfo.GetCount(),
                          m_meta.m_apSetInfo.GetCount(),
                          m_meta.m_apResultSectionInfo.GetCount(),
                          m_meta.m_apElementPropertyInfo.GetCount()};
    for (int count : counts)
        EXPECT_EQ(count, 0);
    EXPECT_EQ(m_meta.m_stepKind, 4);
    EXPECT_EQ(kavtest::U8(m_meta.m_sStepLabel), "Step");
    EXPECT_EQ(m_meta.m_bHasPrecomputedItems, 1);
}

TEST_F(MetaDataTest, DumpWritesOneTraceLinePerField)
{
    BKDataStateInfo* state = NewState(7);
    // The percent sign must come out unchanged and not be taken as a format directive.
    state->m_sName = u"100% load";
    state->m_aiModelIDs.Add(1);
    state->m_aiModelIDs.Add(2);
    state->m_aiGeometryIDs.Add(30); // shorter than the model list
    m_meta.m_apStateInfo.Add(state);
    BKDataFEMGeometryInfo* geometry = NewGeometry({1, 2});
    geometry->m_apPartInfo.Add(NewPart(4, u"Part 4"));
    m_meta.m_apFEMGeometryInfo.Add(geometry);
    // This record lists no section ids and the vector record lists two, which gives the two forms
    // of the section line checked below.
    auto* scalar = new BKDataResultInfo;
    scalar->m_iID = 3;
    m_meta.m_apScalarInfo.Add(scalar);
    auto* vector = new BKDataResultInfo;
    vector->m_aiSectionIDs.Add(1);
    vector->m_aiSectionIDs.Add(2);
    m_meta.m_apVectorInfo.Add(vector);

    m_meta.Dump();

    const std::vector<std::string> lines = TraceLines();
    auto contains = [&](const std::string& line)
    { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // An ASSERT, because the indexing that follows needs at least four lines.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], ">>BKDatabaseMetaData");
    EXPECT_EQ(lines[1], ">>------------------------------------");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "#### Dumping m_apFEMModelInfo");
    EXPECT_TRUE(contains("  m_sName:        100% load"));
    // Models and geometries are paired by position: model 1 with geometry 30, while model 2 has no
    // partner and shows -1.
    EXPECT_TRUE(contains("  Model/Geo map:  Mod:     1 - Geo:    30"));
    EXPECT_TRUE(contains("  Model/Geo map:  Mod:     2 - Geo:    -1"));
    EXPECT_TRUE(contains("  m_iID:          1, 2"));
    // Part fields are indented three spaces deeper than those of the geometry info that holds
    // them.
    EXPECT_TRUE(contains("     m_sName:        Part 4"));
    // An empty section list is written as ALL, not as an empty field.
    EXPECT_TRUE(contains("  m_aiSectionIDs:   ALL"));
    EXPECT_TRUE(contains("  m_aiSectionIDs:   1, 2"));
    EXPECT_TRUE(contains("#### Dumping m_apElementPropertyInfo"));
    // The heading is written even for an array without records, and this one ends the dump.
    EXPECT_EQ(lines.back(), "#### Dumping m_apElementPropertyInfo");
}
