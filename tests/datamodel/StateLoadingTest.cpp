// Loading states on demand through the in-memory reader: models, geometries shared by id,
// results, the errors of bad requests and the nesting of progress ranges.
#include "DataManagerFixture.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOProgress.h"

#include <cfloat>

using datamodeltest::DataManagerFixture;
using kavtest::InMemoryReader;

namespace
{

// Owns the lists a state request points to.
struct Request
{
    BKIntArray models;
    BKIntPairArray scalars;
    BKIntPairArray vectors;
    BKIntPairArray elements;
    BKIntArray displacements;
    BKIntArray transformations;
    BKIntArray visibility;
    BKDataStateSpec spec;

    Request()
    {
        spec.m_paScalarResults = &scalars;
        spec.m_paVectorResults = &vectors;
        spec.m_paElementResults = &elements;
        spec.m_paiDisplacements = &displacements;
        spec.m_paiTransformations = &transformations;
        spec.m_paiVisibilityResults = &visibility;
    }
    Request& Models(std::initializer_list<int> ids)
    {
        for (int id : ids)
            models.Add(id);
        spec.m_paiModelIDs = &models;
        return *this;
    }
};

BKIntArray Ids(std::initializer_list<int> ids)
{
    BKIntArray out;
    for (int id : ids)
        out.Add(id);
    return out;
}

class StateLoadingTest : public DataManagerFixture
{
};

TEST_F(StateLoadingTest, AddStatesLoadsTheRequestedModelsAndResults)
{
    BKDatabase* db = OpenDatabase();
    Request r;
    r.Models({1});
    r.scalars.Add(BKIntPair(0, -1));
    r.scalars.Add(BKIntPair(1, 3));
    r.vectors.Add(BKIntPair(0, -1));
    r.elements.Add(BKIntPair(0, -1));
    r.displacements.Add(0);
    r.transformations.Add(0);
    r.visibility.Add(0);
    ASSERT_TRUE(db->AddStates(Ids({1, 2}), &r.spec, false, nullptr));
    EXPECT_FALSE(db->HasError());

    ASSERT_EQ(db->GetNumStates(), 2);
    for (int s = 0; s < 2; ++s)
    {
        const BKDataState* state = db->GetState(s);
        const int sid = s + 1;
        ASSERT_EQ(state->GetID(), sid);
        EXPECT_EQ(state->GetDatabase(), db);
        ASSERT_EQ(state->GetNumFEMModels(), 1) << "only the requested model";
        const BKDataFEMModel* model = state->GetFEMModel(1);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetGeometry()->GetID(), 7);

        // Part 2 (the hexahedron) is the second part of geometry 7.
        const BKPartKey hex(sid, 1, 7, 2);
        const BKDataPartScalarResult* temperature =
            state->GetPartScalarResult(hex, BKIntPair(0, -1));
        ASSERT_NE(temperature, nullptr);
        EXPECT_EQ(temperature->GetValue(7), InMemoryReader::ScalarValue(sid, 2, -1, 7));
        const BKDataPartScalarResult* stress =
            state->GetPartScalarResult(BKPartKey(sid, 1, 7, 1), BKIntPair(1, 3));
        ASSERT_NE(stress, nullptr);
        EXPECT_EQ(stress->GetValue(1), InMemoryReader::ScalarValue(sid, 1, 3, 1));
        const BKDataPartVectorResult* velocity = state->GetPartVectorResult(hex, BKIntPair(0, -1));
        ASSERT_NE(velocity, nullptr);
        EXPECT_TRUE(velocity->GetVector(3) == InMemoryReader::VectorValue(sid, 2, 3));
        EXPECT_NE(state->GetPartElementResult(hex, BKIntPair(0, -1)), nullptr);
        EXPECT_NE(state->GetPartVisibility(hex, 0), nullptr);
        const float* matrix = state->GetPartTransformation(hex, 0);
        ASSERT_NE(matrix, nullptr);
        EXPECT_EQ(matrix[12], static_cast<float>(sid));

        const BKNodes* displaced =
            BKDataPartDisplacements::GetNodes(state->GetPartDisplacements(hex, 0));
        const BKNodes* original = model->GetGeometry()->GetPartByID(2)->GetNodes();
        ASSERT_NE(displaced, nullptr);
        EXPECT_FLOAT_EQ((*displaced->GetCoordinates())[4].x - (*original->GetCoordinates())[4].x,
                        InMemoryReader::DisplacementOffset(sid));
    }
    const BKDataStateInfo* info = db->GetState(1)->GetStateInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(kavtest::U8(info->GetName()), "Step_2");
}

TEST_F(StateLoadingTest, GeometryOfTheSameIdIsSharedBetweenStatesAndReadOnce)
{
    BKDatabase* db = OpenDatabase();
    InMemoryReader* reader = Reader(db);
    ASSERT_TRUE(db->AddStates(Ids({1, 2, 3}), nullptr, false, nullptr));
    // One read per geometry id (7 for model 1, 8 for model 2), not per state.
    EXPECT_EQ(reader->CountCalls("geometry"), 2);
    const BKDataFEMGeometry* body = db->GetState(0)->GetFEMModel(1)->GetGeometry();
    const BKDataFEMGeometry* plate = db->GetState(0)->GetFEMModel(2)->GetGeometry();
    for (int s = 1; s < 3; ++s)
    {
        EXPECT_EQ(db->GetState(s)->GetFEMModel(1)->GetGeometry(), body);
        EXPECT_EQ(db->GetState(s)->GetFEMModel(2)->GetGeometry(), plate);
    }
    EXPECT_EQ(db->FindGeometry(7), body);
    EXPECT_EQ(db->FindGeometry(9), nullptr);

    // A reload reads again and gives only the reloading state's model the new object.
    Request r;
    r.Models({1});
    ASSERT_TRUE(db->AddState(2, &r.spec, true, nullptr));
    EXPECT_EQ(reader->CountCalls("geometry"), 3);
    const BKDataFEMGeometry* fresh = db->GetState(1)->GetFEMModel(1)->GetGeometry();
    EXPECT_NE(fresh, body);
    EXPECT_EQ(fresh->GetID(), 7);
    EXPECT_EQ(db->GetState(0)->GetFEMModel(1)->GetGeometry(), body);
    EXPECT_EQ(db->GetState(2)->GetFEMModel(1)->GetGeometry(), body);
}

TEST_F(StateLoadingTest, TheFirstStateHoldingAGeometrySharesItAsStatesComeAndGo)
{
    BKDatabase* db = OpenDatabase();
    InMemoryReader* reader = Reader(db);
    Request body;
    body.Models({1});
    ASSERT_TRUE(db->AddStates(Ids({1, 2, 3}), &body.spec, false, nullptr));
    const BKDataFEMGeometry* shared = db->GetState(1)->GetFEMModel(1)->GetGeometry();
    ASSERT_EQ(reader->CountCalls("geometry"), 1);

    // The first state reads its geometry again: its new object is the one found first.
    ASSERT_TRUE(db->AddState(1, &body.spec, true, nullptr));
    const BKDataFEMGeometry* fresh = db->GetState(0)->GetFEMModel(1)->GetGeometry();
    ASSERT_NE(fresh, shared);
    EXPECT_EQ(db->FindGeometry(7), fresh);

    // Without that state the others' object is found, and a state loaded again takes it.
    db->RemoveStates(0, 1);
    EXPECT_EQ(db->FindGeometry(7), shared);
    EXPECT_EQ(db->GetStateByID(1), nullptr);
    EXPECT_EQ(db->GetStateByID(3), db->GetState(1));
    ASSERT_TRUE(db->AddState(1, &body.spec, false, nullptr));
    EXPECT_EQ(db->GetStateByID(1), db->GetState(2));
    EXPECT_EQ(db->GetStateByID(1)->GetFEMModel(1)->GetGeometry(), shared);
    EXPECT_EQ(reader->CountCalls("geometry"), 2);

    // Without any state it is read again.
    db->RemoveStates(0, db->GetNumStates());
    EXPECT_EQ(db->FindGeometry(7), nullptr);
    ASSERT_TRUE(db->AddState(2, &body.spec, false, nullptr));
    EXPECT_EQ(reader->CountCalls("geometry"), 3);
}

TEST_F(StateLoadingTest, LoadedResultsAreReadAgainOnlyOnReload)
{
    BKDatabase* db = OpenDatabase();
    InMemoryReader* reader = Reader(db);
    Request r;
    r.Models({2});
    r.scalars.Add(BKIntPair(0, -1));
    r.displacements.Add(0);
    r.visibility.Add(0);
    ASSERT_TRUE(db->AddState(1, &r.spec, false, nullptr));
    const size_t afterFirst = reader->GetCalls().size();
    const BKDataScalarResult* first =
        db->GetState(0)->GetFEMModel(2)->GetScalarResult(BKIntPair(0, -1));

    ASSERT_TRUE(db->AddState(1, &r.spec, false, nullptr));
    EXPECT_EQ(reader->GetCalls().size(), afterFirst);

    ASSERT_TRUE(db->AddState(1, &r.spec, true, nullptr));
    EXPECT_EQ(reader->CountCalls("scalar"), 2);
    EXPECT_EQ(reader->CountCalls("displacement"), 2);
    EXPECT_EQ(reader->CountCalls("visibility"), 2);
    const BKDataFEMModel* model = db->GetState(0)->GetFEMModel(2);
    EXPECT_EQ(model->GetNumScalarResults(), 1) << "the reloaded result replaces the old one";
    EXPECT_EQ(model->GetNumDisplacements(), 1);
    EXPECT_EQ(model->GetNumVisibilityResults(), 1);
    EXPECT_NE(model->GetScalarResult(BKIntPair(0, -1)), first);
}

TEST_F(StateLoadingTest, ResultsOfOtherModelsAndUnreadModelsAreSkipped)
{
    BKDatabase* db = OpenDatabase({"state 1 S1 1,2,3 7,8,8"});
    InMemoryReader* reader = Reader(db);
    Request r;
    r.scalars.Add(BKIntPair(2, -1));
    ASSERT_TRUE(db->AddState(1, &r.spec, false, nullptr));
    const BKDataState* state = db->GetState(0);
    EXPECT_EQ(state->GetFEMModel(3), nullptr) << "model 3 is not read from the interface";
    EXPECT_EQ(state->GetFEMModel(1)->GetNumScalarResults(), 0);
    EXPECT_EQ(state->GetFEMModel(2)->GetNumScalarResults(), 1);
    EXPECT_EQ(reader->CountCalls("scalar"), 1);
}

struct BadRequestCase
{
    const char* what;
    int kind; // 0 scalar, 1 vector, 2 element result
    BKIntPair pair;
    int code;
    const char* message;
};

TEST_F(StateLoadingTest, BadResultRequestsFailWithTheirCodeAndMessage)
{
    const BadRequestCase cases[] = {
        {"unknown scalar",
         0,
         {9, -1},
         1502,
         "Could not find scalar result with ID: 9 in state ID: 1"},
        {"section of another result",
         0,
         {1, 4},
         1502,
         "Section \"Middle\" not available for result \"Stress\""},
        {"section without info", 0, {1, 2}, 1502, "Illegal result section specified: 2"},
        {"section for unsectioned result",
         0,
         {0, 1},
         1502,
         "Section 1 specified for results with no section information: \"Temperature\""},
        {"unknown vector",
         1,
         {9, -1},
         1503,
         "Could not find vector result with ID: 9 in state ID: 1"},
        {"vector section",
         1,
         {0, 3},
         1503,
         "Section 3 specified for results with no section information: \"Velocity\""},
        {"unknown element result",
         2,
         {4, -1},
         1506,
         "Could not find element result with ID: 4 in state ID: 1"},
    };
    for (const BadRequestCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        manager->DeleteAllDatabases();
        BKDatabase* db = OpenDatabase();
        Request r;
        r.Models({1});
        (c.kind == 0 ? r.scalars : c.kind == 1 ? r.vectors : r.elements).Add(c.pair);
        EXPECT_FALSE(db->AddState(1, &r.spec, false, nullptr));
        EXPECT_EQ(ErrorCode(*db), c.code);
        EXPECT_EQ(ErrorMessage(*db), c.message);
        EXPECT_EQ(Reader(db)->CountCalls("scalar") + Reader(db)->CountCalls("vector") +
                      Reader(db)->CountCalls("element"),
                  0);
    }
}

TEST_F(StateLoadingTest, MissingDisplacementOrTransformationInfoIsRecordedButLoadingGoesOn)
{
    struct Case
    {
        bool displacement;
        int code;
        const char* message;
    } cases[] = {
        {true, 1504, "Could not find displacement result with ID: 5 in state ID: 1"},
        {false, 1006, "Could not find transformation result with ID: 5 in state ID: 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        manager->DeleteAllDatabases();
        BKDatabase* db = OpenDatabase();
        Request r;
        r.Models({1});
        (c.displacement ? r.displacements : r.transformations).Add(5);
        r.scalars.Add(BKIntPair(0, -1));
        EXPECT_TRUE(db->AddState(1, &r.spec, false, nullptr));
        EXPECT_EQ(ErrorCode(*db), c.code);
        EXPECT_EQ(ErrorMessage(*db), c.message);
        EXPECT_NE(db->GetState(0)->GetFEMModel(1)->GetScalarResult(BKIntPair(0, -1)), nullptr);
    }
}

TEST_F(StateLoadingTest, StateOrGeometryThatCannotBeFoundFailsCleanly)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        int state;
        int code;
        int statesAfter;
        int geometryReads;
    } cases[] = {
        {"no state info", {}, 42, 1505, 0, 0},
        {"no models and no geometry info",
         {"state 4 Bare - -", "no-geometry-infos"},
         4,
         1501,
         1,
         0},
        // Two models but one geometry id: the second model has none, and nothing past the
        // end of the geometry list is read.
        {"geometry list shorter than model list", {"state 5 Short 1,2 7"}, 5, 1501, 1, 1},
        {"negative geometry id", {"state 6 Negative 1 -3"}, 6, 1501, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        manager->DeleteAllDatabases();
        BKDatabase* db = OpenDatabase(c.lines);
        EXPECT_FALSE(db->AddState(c.state, nullptr, false, nullptr));
        EXPECT_EQ(ErrorCode(*db), c.code);
        EXPECT_EQ(db->GetNumStates(), c.statesAfter);
        EXPECT_EQ(Reader(db)->CountCalls("geometry"), c.geometryReads);
    }
}

TEST_F(StateLoadingTest, StateInfoWithoutModelsUsesTheFirstGeometryInfo)
{
    BKDatabase* db = OpenDatabase({"state 4 Bare - -"});
    ASSERT_TRUE(db->AddState(4, nullptr, false, nullptr));
    const BKDataState* state = db->GetState(0);
    ASSERT_EQ(state->GetNumFEMModels(), 2);
    EXPECT_EQ(state->GetFEMModel(1)->GetGeometry()->GetID(), 7);
    EXPECT_EQ(state->GetFEMModel(2)->GetGeometry(), state->GetFEMModel(1)->GetGeometry());
}

TEST_F(StateLoadingTest, AddStatesStopsAtTheFirstFailure)
{
    BKDatabase* db = OpenDatabase();
    EXPECT_FALSE(db->AddStates(Ids({1, 99, 2}), nullptr, false, nullptr));
    EXPECT_EQ(ErrorCode(*db), 1505);
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0)->GetID(), 1);
    for (const kavtest::ReaderCall& call : Reader(db)->GetCalls())
        EXPECT_NE(call.stateID, 2);
    EXPECT_TRUE(db->AddStates(BKIntArray(), nullptr, false, nullptr));
}

TEST_F(StateLoadingTest, AddFirstStateLoadsTheFirstNonGroupStateGeometryOnly)
{
    BKDatabase* db = OpenDatabase({"group 100 All - -", "state 3 Later 1 7", "state 2 Sooner 1 7"});
    ASSERT_TRUE(db->AddFirstState());
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0)->GetID(), 3);
    InMemoryReader* reader = Reader(db);
    EXPECT_EQ(reader->CountCalls("geometry"), 1);
    EXPECT_EQ(reader->GetCalls().size(), 3u) << "open, metadata and geometry only";

    manager->DeleteAllDatabases();
    BKDatabase* groupsOnly = OpenDatabase({"group 100 All - -", "state -1 Unnumbered 1 7"});
    EXPECT_FALSE(groupsOnly->AddFirstState());
}

TEST_F(StateLoadingTest, UndefinedDisplacementsAreRefused)
{
    BKDatabase* db = OpenDatabase({"undefined-displacement"});
    Request r;
    r.Models({1});
    r.displacements.Add(0);
    EXPECT_FALSE(db->AddState(1, &r.spec, false, nullptr));
    EXPECT_EQ(ErrorCode(*db), 1007);
    EXPECT_EQ(ErrorMessage(*db), "Undefined displacement results are not allowed.");
    EXPECT_EQ(db->GetState(0)->GetFEMModel(1)->GetNumDisplacements(), 0);
}

TEST_F(StateLoadingTest, RememberedScaleFactorsApplyToDisplacementsLoadedLater)
{
    BKDatabase* db = OpenDatabase();
    // Displacement 1 carries the default factor 10 from the metadata; 0 has none.
    EXPECT_EQ(db->GetDisplacementScaleFactor(1), 10.0f);
    EXPECT_EQ(db->GetDisplacementScaleFactor(0), FLT_MAX);
    Request r;
    r.Models({2});
    r.displacements.Add(0);
    r.displacements.Add(1);
    ASSERT_TRUE(db->AddState(2, &r.spec, false, nullptr));
    const BKDataState* state = db->GetState(0);
    const BKPartKey plate(2, 2, 8, 5);
    const BKNodes* original = state->GetFEMModel(2)->GetGeometry()->GetPart(0)->GetNodes();
    const float x0 = (*original->GetCoordinates())[1].x;
    const float offset = InMemoryReader::DisplacementOffset(2);
    EXPECT_FLOAT_EQ((*BKDataPartDisplacements::GetNodes(state->GetPartDisplacements(plate, 0))
                          ->GetCoordinates())[1]
                            .x -
                        x0,
                    offset);
    EXPECT_FLOAT_EQ((*BKDataPartDisplacements::GetNodes(state->GetPartDisplacements(plate, 1))
                          ->GetCoordinates())[1]
                            .x -
                        x0,
                    10.0f * offset);
}

TEST_F(StateLoadingTest, NodeAveragesFollowTheFactoryFlag)
{
    for (bool average : {true, false})
    {
        SCOPED_TRACE(average);
        manager->DeleteAllDatabases();
        auto* factory = static_cast<InMemoryReader*>(
            manager->GetInterfaceDirectory()->FindFactory(InMemoryReader::kDefaultType));
        factory->SetNodeAverage(average);
        BKDatabase* db = OpenDatabase();
        EXPECT_EQ(db->GetInterface()->GetNodeAverageFlag(), average);
        Request r;
        r.Models({1});
        r.scalars.Add(BKIntPair(1, 1));
        ASSERT_TRUE(db->AddState(1, &r.spec, false, nullptr));
        const BKDataPartScalarResult* stress =
            db->GetState(0)->GetPartScalarResult(BKPartKey(1, 1, 7, 1), BKIntPair(1, 1));
        ASSERT_NE(stress, nullptr);
        EXPECT_EQ(stress->GetNodeAverages() != nullptr, average);
    }
}

// Every failure of the reader reaches the database with a non-zero code and, when the
// reader recorded one, its error as the cause; the reader stays usable.
TEST_F(StateLoadingTest, ReaderFailuresReachTheDatabaseError)
{
    struct Case
    {
        const char* operation;
        int readerCode;
        int expectedCode;
        const char* message;
    } cases[] = {
        {"geometry", 1210, 1210, "Error getting geometry from interface"},
        {"scalar", 1205, 1205, "Error getting scalar result"},
        {"vector", 1205, 1205, "Error getting vector result"},
        {"displacement", 1205, 1205, "Error getting displacement result"},
        {"transformation", 1200, 1200, "Error reading transformations from state with ID: 1."},
        {"visibility", 1200, 1200, "Error reading visibility result from state with ID: 1."},
        {"element", 1200, 1200, "Error getting element result"},
        // A reader that records code 0, or nothing at all, still yields a failure code.
        {"scalar", 0, 1001, "Error getting scalar result"},
        {"geometry", -1, 1001, "Error getting geometry from interface"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.readerCode));
        manager->DeleteAllDatabases();
        BKDatabase* db =
            OpenDatabase({"fail " + std::string(c.operation) + " " + std::to_string(c.readerCode)});
        Request r;
        r.Models({1});
        r.scalars.Add(BKIntPair(0, -1));
        r.vectors.Add(BKIntPair(0, -1));
        r.elements.Add(BKIntPair(0, -1));
        r.displacements.Add(0);
        r.transformations.Add(0);
        r.visibility.Add(0);
        EXPECT_FALSE(db->AddState(1, &r.spec, false, nullptr));
        BKError error;
        ASSERT_TRUE(db->GetError(error));
        EXPECT_EQ(error.GetCode(), c.expectedCode);
        EXPECT_EQ(kavtest::U8(error.GetMessage()), c.message);
        if (c.readerCode >= 0)
        {
            ASSERT_NE(error.GetCause(), nullptr);
            EXPECT_EQ(error.GetCause()->GetCode(), c.readerCode);
        }
        else
            EXPECT_EQ(error.GetCause(), nullptr);
        EXPECT_FALSE(db->GetInterface()->HasError()) << "the reader is left clean and usable";
    }
}

TEST_F(StateLoadingTest, OpenAndSetFailuresOfTheReaderReachTheDatabaseError)
{
    struct Case
    {
        const char* operation;
        int readerCode;
        int expectedCode;
    } cases[] = {{"open", 1205, 1205},
                 {"metadata", 1200, 1200},
                 {"open", -1, 1001},
                 {"set", 1200, 1200},
                 {"set", 0, 1001}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.readerCode));
        manager->DeleteAllDatabases();
        const std::string path =
            WriteFile({"fail " + std::string(c.operation) + " " + std::to_string(c.readerCode)});
        BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        ASSERT_NE(db, nullptr);
        const bool opened = db->Open(nullptr);
        bool ok = opened;
        if (opened)
        {
            ASSERT_TRUE(db->AddState(1, nullptr, false, nullptr));
            ok = db->AddSets(Ids({0}));
        }
        EXPECT_FALSE(ok);
        BKError error;
        ASSERT_TRUE(db->GetError(error));
        EXPECT_EQ(error.GetCode(), c.expectedCode);
        EXPECT_EQ(error.GetCause() != nullptr, c.readerCode >= 0);
    }
}

TEST_F(StateLoadingTest, ProgressRangesNestAsTheLoadSplitsThem)
{
    BKDatabase* db = OpenDatabase();
    InMemoryReader* reader = Reader(db);
    kavtest::RecordingProgress progress;
    Request r;
    r.Models({1});
    r.scalars.Add(BKIntPair(0, -1));
    r.vectors.Add(BKIntPair(0, -1));

    // Geometry read: it gets [5, 50], the two results share [50, 100].
    ASSERT_TRUE(db->AddState(1, &r.spec, false, &progress));
    const std::vector<kavtest::ReaderCall>& calls = reader->GetCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].operation, "geometry");
    EXPECT_EQ(std::make_pair(calls[2].rangeFrom, calls[2].rangeTo), std::make_pair(5, 50));
    EXPECT_EQ(std::make_pair(calls[3].rangeFrom, calls[3].rangeTo), std::make_pair(50, 75));
    EXPECT_EQ(std::make_pair(calls[4].rangeFrom, calls[4].rangeTo), std::make_pair(75, 100));
    ASSERT_FALSE(progress.percents.empty());
    EXPECT_EQ(progress.percents.front(), 5);
    EXPECT_EQ(progress.percents.back(), 100);
    EXPECT_EQ(BKProgress::GetDepth(&progress), 0);

    // Shared geometry: the results share [5, 100] in slices of 47.
    reader->ClearCalls();
    ASSERT_TRUE(db->AddState(2, &r.spec, false, &progress));
    ASSERT_EQ(reader->GetCalls().size(), 2u);
    EXPECT_EQ(reader->GetCalls()[0].rangeFrom, 5);
    EXPECT_EQ(reader->GetCalls()[0].rangeTo, 52);
    EXPECT_EQ(reader->GetCalls()[1].rangeFrom, 52);
    EXPECT_EQ(reader->GetCalls()[1].rangeTo, 99);

    // Inside a caller's range [0, 50], the geometry-only load maps [5, 100] into it.
    reader->ClearCalls();
    progress.percents.clear();
    const BKIntPair saved = BKProgress::PushRange(&progress, 0, 50);
    ASSERT_TRUE(db->AddState(3, nullptr, false, &progress));
    BKProgress::PopRange(&progress, saved);
    // Model 1 shares geometry 7; only geometry 8 of model 2 is read.
    ASSERT_EQ(reader->GetCalls().size(), 1u);
    EXPECT_EQ(reader->GetCalls()[0].rangeFrom, 3);
    EXPECT_EQ(reader->GetCalls()[0].rangeTo, 50);
    EXPECT_EQ(progress.percents.back(), 50);
}

} // namespace
