// States of JRF files through the data manager: steps with gaps, state info blocks, and the
// geometry each state uses.
#include "JRFReaderTestSupport.h"

using namespace jrfreader;

namespace
{
// Two triangles over four nodes; the geometry uses the first alone from step 1 and both from
// step 3 on (geometry id 7).
const std::string kTwoStepGeometry = R"(*NODES 1
0 0 0
1 0 0
1 1 0
0 1 0
*INDEXEDFACESET 20
%NODES #1
%PART_ID 1
1 2 -3
*INDEXEDFACESET 21
%NODES #1
%PART_ID 2
1 3 -4
*KAVRIOGEOMETRY 1
%INDEXEDFACESET
20
%STEP 3
%GEOMETRY_ID 7
%INDEXEDFACESET
20, 21
)";

std::string NodeResults(int id, float base)
{
    std::string text = "*RESULTS " + std::to_string(id) + "\n%PER_NODE #1\n";
    for (int i = 0; i < 4; ++i)
        text += std::to_string(base + static_cast<float>(i)) + "\n";
    return text;
}

class JRFReaderStatesTest : public ReaderFixture
{
};
} // namespace

TEST_F(JRFReaderStatesTest, StepsWithGapsAreStatesThatLoad)
{
    // Steps 1, 5 and 10 of the scalar: ten states, each with an id of its own, and the steps
    // between take the values of the step before them.
    const std::string body = kTwoStepGeometry + NodeResults(101, 10) + NodeResults(105, 50) +
                             NodeResults(110, 100) +
                             "*KAVRIOSCALAR 1\n%STEP 1\n101\n%STEP 5\n105\n%STEP 10\n110\n";
    BKDatabase* db = Open(WriteText(body, "gaps.jrf"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Ints(StateIDs(*db)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(kavtest::U8(db->GetMetaData()->m_apStateInfo.Get(6)->GetName()), "Step : 7");
    LoadSpec load({1}, {});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    const std::vector<std::pair<int, float>> firstValues = {
        {1, 10}, {4, 10}, {5, 50}, {9, 50}, {10, 100}};
    for (const auto& [state, first] : firstValues)
    {
        BKDataScalarResult* scalar = Model(*db, state)->GetScalarResult(BKIntPair(1, -1));
        ASSERT_NE(scalar, nullptr) << state;
        EXPECT_EQ(Values(scalar->GetPartValues(0)).front(), first) << state;
    }
}

TEST_F(JRFReaderStatesTest, StateInfoStatesWithSparseStepsLoadTheirOwnGeometry)
{
    // State info records out of step order, with steps 1, 3 and 10; each state's metadata
    // names the geometry of its own step, and the loaded geometry is that one.
    const std::string body = kTwoStepGeometry + NodeResults(101, 10) + NodeResults(110, 100) +
                             "*KAVRIOSCALAR 1\n%STEP 1\n101\n%STEP 10\n110\n" +
                             "*KAVRIOSTATEINFO 1\n"
                             "%STATE_ID 30\n%STEP 3\n%STATE_NAME \"third\"\n"
                             "%STATE_ID 10\n%STEP 1\n"
                             "%STATE_ID 100\n%STEP 10\n%REF_VALUE 2.5\n";
    BKDatabase* db = Open(WriteText(body, "stateinfo.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    ASSERT_EQ(Ints(StateIDs(*db)), (std::vector<int>{30, 10, 100}));
    EXPECT_EQ(kavtest::U8(meta.m_apStateInfo.Get(0)->GetName()), "third");
    EXPECT_EQ(meta.m_apStateInfo.Get(2)->m_fRefValue, 2.5f);
    const std::vector<std::pair<int, int>> geometries = {{30, 7}, {10, 1}, {100, 7}};
    LoadSpec load({1}, {});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    for (const auto& [state, geometryID] : geometries)
    {
        SCOPED_TRACE(state);
        const BKDataStateInfo* info = meta.m_apStateInfo.GetByID(state);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetGeometryIDAt(0), geometryID);
        BKDataFEMGeometry* geometry = Model(*db, state)->GetGeometry();
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->GetID(), geometryID);
        EXPECT_EQ(geometry->GetNumParts(), geometryID == 7 ? 2 : 1);
    }
    BKDataScalarResult* last = Model(*db, 100)->GetScalarResult(BKIntPair(1, -1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Values(last->GetPartValues(1)), (std::vector<float>{100, 102, 103}));
}

TEST_F(JRFReaderStatesTest, RepeatedStateIdsReplaceInPlaceAndTimeNamesTheStepLabel)
{
    const std::string body = kTwoStepGeometry + "*KAVRIOSTATEINFO 1\n"
                                                "%STATE_ID 4\n%STEP 1\n%STATE_NAME \"Time 0\"\n"
                                                "%STATE_ID 5\n%STEP 2\n"
                                                "%STATE_ID 4\n%STEP 3\n%STATE_NAME \"Runtime 3\"\n";
    BKDatabase* db = Open(WriteText(body, "repeated.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    ASSERT_EQ(Ints(StateIDs(*db)), (std::vector<int>{4, 5}));
    EXPECT_EQ(kavtest::U8(meta.m_apStateInfo.Get(0)->GetName()), "Runtime 3");
    EXPECT_EQ(kavtest::U8(meta.m_sStepLabel), "Time");
    EXPECT_EQ(meta.m_stepKind, 1);
}

TEST_F(JRFReaderStatesTest, FileWithoutGeometryBlockOpensEmpty)
{
    BKDatabase* db = Open(WriteText("*NODES 1\n0 0 0\n*KAVRIOGEOMETRY 2\n", "nogeometry.jrf"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(StateIDs(*db).GetCount(), 0);
    EXPECT_EQ(db->GetMetaData()->m_apFEMGeometryInfo.GetCount(), 0);
}

TEST_F(JRFReaderStatesTest, CloseAndOpenOfAnotherFileKeepsNothingOfTheFirst)
{
    const std::string first = WriteText(
        kTwoStepGeometry + NodeResults(101, 1) + "*KAVRIOSCALAR 1\n%STEP 4\n101\n", "first.jrf");
    const std::string second = WriteText(kTwoStepGeometry, "second.jrf");
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(files.GetCount(), BKString(first.c_str()));
    ASSERT_TRUE(reader.Open(files, nullptr));
    EXPECT_EQ(reader.GetNumStates(), 4);
    EXPECT_TRUE(reader.Close());
    BKStringArray others;
    others.SetGrow(others.GetCount(), BKString(second.c_str()));
    ASSERT_TRUE(reader.Open(others, nullptr));
    EXPECT_EQ(reader.GetNumStates(), 3);
    EXPECT_EQ(reader.GetParser()->GetNumBlocks(JRF_KAVRIOSCALAR), 0);
    EXPECT_EQ(reader.GetGeometryIDOfState(3), 7);

    // Only the first name of a list counts.
    BKStringArray notFirst;
    notFirst.SetGrow(notFirst.GetCount(),
                     BKString((kavtest::SandboxDir() + "/missing.txt").c_str()));
    notFirst.SetGrow(notFirst.GetCount(), BKString(first.c_str()));
    EXPECT_FALSE(reader.CanOpen(notFirst));
    reader.Close();
    EXPECT_FALSE(reader.Open(notFirst, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1109);
}

TEST_F(JRFReaderStatesTest, GeometryInfosGoByTheIdsTheStatesName)
{
    // The second geometry step has no id of its own: the state of that step, its geometry
    // info and its loaded geometry all name it by the same id.
    std::string body = kTwoStepGeometry;
    body.replace(body.find("%GEOMETRY_ID 7\n"), 15, "");
    BKDatabase* db = Open(WriteText(body, "noids.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    ASSERT_EQ(meta.m_apFEMGeometryInfo.GetCount(), 2);
    const int id = meta.m_apFEMGeometryInfo.Get(1)->GetID();
    EXPECT_NE(id, meta.m_apFEMGeometryInfo.Get(0)->GetID());
    EXPECT_EQ(meta.m_apStateInfo.GetByID(3)->GetGeometryIDAt(0), id);
    EXPECT_NE(meta.GetPartInfo(BKIntPair(id, 2)), nullptr);
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
    EXPECT_EQ(Model(*db, 3)->GetGeometry()->GetID(), id);
    EXPECT_EQ(Model(*db, 3)->GetGeometry()->GetNumParts(), 2);
}

TEST_F(JRFReaderStatesTest, MoreStatesThanAViewCanShowAreRefusedAtOpen)
{
    // A step number or state info records beyond the frame limit: refused before the states
    // are collected, however few bytes name them; the limit itself opens.
    std::string stateInfos = "*KAVRIOSTATEINFO 1\n";
    for (int i = 1; i <= BK_MAX_NUM_FRAMES + 1; ++i)
        stateInfos += "%STATE_ID " + std::to_string(i) + "\n%STEP 1\n";
    const struct
    {
        const char* what;
        std::string body;
        int states;
    } cases[] = {
        {"a scalar step at the limit", "*KAVRIOSCALAR 1\n%STEP 1\n100\n%STEP 100000\n100\n",
         BK_MAX_NUM_FRAMES},
        {"a scalar step one beyond", "*KAVRIOSCALAR 1\n%STEP 1\n100\n%STEP 100001\n100\n", -1},
        {"a visibility step far beyond", "*KAVRIOVISIBILITY 1\n%STEP 983040\n100\n", -1},
        {"state info records one beyond", stateInfos, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BKDatabase* db =
            Create(WriteText(kTwoStepGeometry + NodeResults(100, 0) + c.body, "states.jrf"));
        ASSERT_NE(db, nullptr);
        const bool opened = db->Open(nullptr);
        ASSERT_EQ(opened, c.states >= 0) << kavtest::JRFErrorChain(*db);
        if (opened)
            EXPECT_EQ(StateIDs(*db).GetCount(), c.states);
        else
            EXPECT_NE(kavtest::JRFErrorChain(*db).find("More states than the 100000 frames"),
                      std::string::npos)
                << kavtest::JRFErrorChain(*db);
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFReaderStatesTest, StepsWithoutAStateIdTakeAFreeOneBesideTheLargestId)
{
    // A binary geometry block's steps carry the state ids; the steps between them have none.
    // Once an id is INT_MAX, the next above it would overflow: such a step takes the lowest
    // free id instead.
    const struct
    {
        std::vector<std::pair<int, int>> steps; // step number, state id
        std::vector<int> ids;
    } cases[] = {
        {{{1, INT_MAX}, {3, 2}}, {INT_MAX, 1, 2}},
        {{{1, INT_MAX}, {2, 1}, {4, 3}}, {INT_MAX, 1, 2, 3}},
        {{{1, 7}, {3, 2}}, {7, 8, 2}},
    };
    for (const auto& c : cases)
    {
        kavtest::JRFFixtureBuilder file;
        kavtest::JRFBytes data = file.NewBytes();
        for (const auto& [number, stateID] : c.steps)
            data.Int(number).C80("").Float(FLT_MAX).Ints({0, 0, 0, -1, stateID, number});
        file.Block(JRF_KAVRIOGEOMETRY, 1,
                   file.NewBytes().C80("").Int(static_cast<int>(c.steps.size())).Int(1).Int(1),
                   data);
        BKDatabase* db = Open(file.Save("state_ids.jrf"));
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(Ints(StateIDs(*db)), c.ids);
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFReaderStatesTest, StepsListingTheSamePartsShareOneGeometry)
{
    // Steps 1 and 2 list the same face sets (once as a range), steps 3 and 4 another list:
    // two geometries, each loaded once for the states that show it.
    const std::string body = R"(*NODES 1
0 0 0
1 0 0
1 1 0
0 1 0
*INDEXEDFACESET 20
%NODES #1
1 2 -3
*INDEXEDFACESET 21
%NODES #1
1 3 -4
*KAVRIOGEOMETRY 1
%INDEXEDFACESET
%STEP 1
20, 21
%STEP 2
20-21
%STEP 3
21
%STEP 4
21
)";
    BKDatabase* db = Open(WriteText(body, "repeated.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    std::vector<int> geometryIDs;
    for (int id : Ints(StateIDs(*db)))
        geometryIDs.push_back(meta.m_apStateInfo.GetByID(id)->GetGeometryIDAt(0));
    EXPECT_EQ(geometryIDs, (std::vector<int>{1, 1, 3, 3}));
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    EXPECT_EQ(Model(*db, 1)->GetGeometry(), Model(*db, 2)->GetGeometry());
    EXPECT_EQ(Model(*db, 3)->GetGeometry(), Model(*db, 4)->GetGeometry());
    EXPECT_NE(Model(*db, 1)->GetGeometry(), Model(*db, 3)->GetGeometry());
    EXPECT_EQ(Model(*db, 2)->GetGeometry()->GetNumParts(), 2);
    EXPECT_EQ(Model(*db, 4)->GetGeometry()->GetNumParts(), 1);
}
