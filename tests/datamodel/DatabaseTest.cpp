// The database over the in-memory reader: opening, reloading by state name, cleanup of
// what no frame set uses, sets, and the lookups over loaded states.
#include "DataManagerFixture.h"

#include "BKODataInterface.h"
#include "BKODataResults.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"
#include "BKOSets.h"

#include <cfloat>

using datamodeltest::DataManagerFixture;
using datamodeltest::TestFrameSet;
using kavtest::InMemoryReader;

namespace
{

BKIntArray Ids(std::initializer_list<int> ids)
{
    BKIntArray out;
    for (int id : ids)
        out.Add(id);
    return out;
}

struct ResultRequest
{
    BKIntPairArray scalars;
    BKIntPairArray vectors;
    BKIntArray displacements;
    BKIntArray visibility;
    BKDataStateSpec spec;
    ResultRequest()
    {
        scalars.Add(BKIntPair(0, -1));
        scalars.Add(BKIntPair(1, 1));
        vectors.Add(BKIntPair(0, -1));
        spec.m_paScalarResults = &scalars;
        spec.m_paVectorResults = &vectors;
        spec.m_paiDisplacements = &displacements;
        spec.m_paiVisibilityResults = &visibility;
    }
};

class DatabaseTest : public DataManagerFixture
{
};

TEST_F(DatabaseTest, OpenWithAReaderOnlyOpensAndReadsTheMetaData)
{
    BKDatabase* db = OpenDatabase();
    ASSERT_TRUE(db->IsOpen());
    const BKDatabaseMetaData* meta = db->GetMetaData();
    EXPECT_EQ(meta->GetNumStates(), 3);
    EXPECT_EQ(meta->m_apScalarInfo.GetCount(), 3);
    // Opening again reuses the reader and reads the metadata afresh, not twice over.
    BKDataInterface* reader = db->GetInterface();
    ASSERT_TRUE(db->Open(nullptr));
    EXPECT_EQ(db->GetInterface(), reader);
    EXPECT_EQ(meta->GetNumStates(), 3);
    db->Close();
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(DatabaseTest, UpdateMetaDataReadsTheFileAgain)
{
    const std::string path = WriteFile({"state 1 A 1 7"});
    BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
    ASSERT_TRUE(db->Open(nullptr));
    EXPECT_EQ(db->GetMetaData()->GetNumStates(), 1);
    // The reader keeps what it parsed at open; the metadata is rebuilt from it, not appended.
    ASSERT_TRUE(db->UpdateMetaData(nullptr));
    EXPECT_EQ(db->GetMetaData()->GetNumStates(), 1);
    EXPECT_EQ(db->GetMetaData()->m_apScalarInfo.GetCount(), 3);
    EXPECT_EQ(db->GetDisplacementScaleFactor(1), 10.0f);

    std::unique_ptr<BKDatabase> bare(manager->CreateDatabase());
    EXPECT_FALSE(bare->UpdateMetaData(nullptr)) << "needs a reader";
}

TEST_F(DatabaseTest, OpenWithoutAReaderDetectsAndCreatesOne)
{
    BKDatabase* db = manager->CreateDatabase();
    ASSERT_NE(db, nullptr);
    db->SetParent(manager);
    BKStringArray files;
    files.SetGrow(0, BKString(WriteFile({}).c_str()));
    db->SetFileNames(files);
    ASSERT_TRUE(db->Open(nullptr));
    ASSERT_NE(db->GetInterface(), nullptr);
    EXPECT_EQ(db->GetInterface()->GetType(), InMemoryReader::kDefaultType);
    delete db;

    BKDatabase* unknown = manager->CreateDatabase();
    unknown->SetParent(manager);
    BKStringArray other;
    other.SetGrow(0, BKString("nothing.txt"));
    unknown->SetFileNames(other);
    EXPECT_FALSE(unknown->Open(nullptr));
    EXPECT_EQ(ErrorCode(*unknown), 1302);
    EXPECT_EQ(unknown->GetInterface(), nullptr);
    delete unknown;
}

TEST_F(DatabaseTest, ReloadKeepsStatesByNameUnderTheirNewIds)
{
    const std::string path = WriteFile({"state 1 A 1 7", "state 2 B 1 7", "state 3 C 1 7"});
    BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
    ASSERT_TRUE(db->Open(nullptr));
    ResultRequest r;
    ASSERT_TRUE(db->AddStates(Ids({1, 2, 3}), &r.spec, false, nullptr));
    const BKDataState* kept = db->GetStateByID(2);
    const BKDataFEMGeometry* geometry = kept->GetFEMModel(1)->GetGeometry();

    // B survives as state 20, with model 1 now on geometry 17; A and C are gone.
    WriteFile({"state 10 X 1 7", "state 20 B 1 17"});
    ASSERT_TRUE(db->Reload(nullptr));
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0), kept);
    EXPECT_EQ(kept->GetID(), 20);
    EXPECT_EQ(kept->GetFEMModel(1)->GetGeometry(), geometry) << "loaded data stays";
    EXPECT_EQ(geometry->GetID(), 17);
    EXPECT_NE(kept->GetFEMModel(1)->GetScalarResult(BKIntPair(0, -1)), nullptr);
    EXPECT_EQ(kavtest::U8(kept->GetStateInfo()->GetName()), "B");
    // Looked up by the new ids only.
    EXPECT_EQ(db->GetStateByID(20), kept);
    EXPECT_EQ(db->GetStateByID(2), nullptr);
    EXPECT_EQ(db->FindGeometry(17), geometry);
    EXPECT_EQ(db->FindGeometry(7), nullptr);

    // A model the new state info does not list is dropped; the state keeps its place.
    WriteFile({"state 21 B 2 8"});
    ASSERT_TRUE(db->Reload(nullptr));
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0)->GetNumFEMModels(), 0);
    EXPECT_EQ(db->GetStateByID(21), kept);
    EXPECT_EQ(db->GetStateByID(20), nullptr);
}

TEST_F(DatabaseTest, ReloadOfAVanishedFileLeavesAnEmptyDatabase)
{
    const std::string path = WriteFile({});
    BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
    ASSERT_TRUE(db->Open(nullptr));
    ASSERT_TRUE(db->AddState(1, nullptr, false, nullptr));
    ASSERT_TRUE(db->AddSets(Ids({0})));
    BKDataState* held = db->GetState(0);
    BKRefCountClass::AddRef(held);

    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_FALSE(db->Reload(nullptr));
    EXPECT_EQ(db->GetNumStates(), 0);
    EXPECT_EQ(db->GetMetaData()->GetNumStates(), 0);
    EXPECT_EQ(db->GetSetManager()->GetNumSets(), 0);
    // The first error (the reader's failed open) stays; the state a frame still holds no
    // longer names the database.
    BKError error;
    ASSERT_TRUE(db->GetError(error));
    EXPECT_EQ(kavtest::U8(error.GetMessage()), "");
    ASSERT_NE(error.GetCause(), nullptr);
    EXPECT_EQ(kavtest::U8(error.GetCause()->GetMessage()).rfind("No database: ", 0), 0u);
    EXPECT_EQ(error.GetCode(), 1100);
    EXPECT_EQ(held->GetDatabase(), nullptr);
    EXPECT_EQ(held->GetStateInfo(), nullptr);
    BKRefCountClass::Release(held);
}

TEST_F(DatabaseTest, CleanupDropsWhatNoFrameSetUses)
{
    BKDatabase* db = OpenDatabase();
    BKDatabase* other = OpenDatabase({}, "other.mem");
    ResultRequest r;
    ASSERT_TRUE(db->AddStates(Ids({1, 2, 3}), &r.spec, false, nullptr));
    BKDataState* shown = db->GetStateByID(2);
    BKRefCountClass::AddRef(shown);

    auto frameSet = std::make_unique<TestFrameSet>();
    frameSet->database = db;
    frameSet->scalars = {BKIntPair(0, -1)};
    Display().frameSets.push_back(std::move(frameSet));
    // A frame set of another database keeps nothing of this one alive.
    auto foreign = std::make_unique<TestFrameSet>();
    foreign->database = other;
    foreign->scalars = {BKIntPair(1, 1)};
    foreign->vectors = {BKIntPair(0, -1)};
    Display().frameSets.push_back(std::move(foreign));

    ASSERT_TRUE(db->DeleteUnusedData());
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0), shown);
    for (int id : {1, 2})
    {
        const BKDataFEMModel* model = shown->GetFEMModel(id);
        EXPECT_NE(model->GetScalarResult(BKIntPair(0, -1)), nullptr);
        EXPECT_EQ(model->GetScalarResult(BKIntPair(1, 1)), nullptr);
        EXPECT_EQ(model->GetNumVectorResults(), 0);
    }
    BKRefCountClass::Release(shown);
}

TEST_F(DatabaseTest, SetsAreReadOnceAndGiveThePartItemIndices)
{
    BKDatabase* db = OpenDatabase();
    BKDataSetManager* sets = db->GetSetManager();
    BKIntArray out(42);
    // Before any geometry is loaded the part does not exist.
    EXPECT_FALSE(sets->GetPartItemIndices(BKIntPair(7, 1), Ids({0}), out));
    ASSERT_EQ(out.GetCount(), 1);

    ASSERT_TRUE(db->AddState(1, nullptr, false, nullptr));
    ASSERT_TRUE(db->AddSets(Ids({-1, 0})));
    ASSERT_TRUE(db->AddSets(Ids({0})));
    EXPECT_EQ(Reader(db)->CountCalls("set"), 1);
    ASSERT_EQ(sets->GetNumSets(), 1);
    EXPECT_EQ(db->GetMetaData()->m_apSetInfo.Get(0)->m_iNumItems, 3);

    struct Case
    {
        BKIntPair key;
        bool found;
        std::vector<int> indices;
    } cases[] = {
        {{7, 1}, true, {0, 1}}, {{7, 2}, true, {0}},   {{8, 5}, true, {}},
        {{7, 9}, false, {42}},  {{6, 1}, false, {42}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.key.first) + "/" + std::to_string(c.key.second));
        BKIntArray indices(42);
        EXPECT_EQ(sets->GetPartItemIndices(c.key, Ids({0}), indices), c.found);
        ASSERT_EQ(indices.GetCount(), static_cast<int>(c.indices.size()));
        for (size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(indices[static_cast<int>(i)], c.indices[i]);
    }

    EXPECT_FALSE(db->AddSets(Ids({5})));
    EXPECT_EQ(ErrorCode(*db), 1007);
    EXPECT_EQ(ErrorMessage(*db), "Illegal set ID specified");
}

TEST_F(DatabaseTest, ElementVisibilityIsAndedOverStates)
{
    BKDatabase* db = OpenDatabase();
    ResultRequest r;
    r.visibility.Add(0);
    ASSERT_TRUE(db->AddStates(Ids({1, 2, 3}), &r.spec, false, nullptr));
    struct Case
    {
        std::vector<int> states;
        int partIndex;
        std::vector<uint8_t> expected;
    } cases[] = {
        {{1}, 0, {1, 1}},    {{2}, 0, {1, 0}}, {{1, 2}, 0, {1, 0}},
        {{2, 3}, 0, {0, 0}}, {{3}, 1, {0}},    {{1}, 1, {1}},
    };
    for (const Case& c : cases)
    {
        BKIntArray states;
        for (int s : c.states)
            states.Add(s);
        BKUbyteArray out;
        ASSERT_TRUE(db->GetElementVisibility(0, &states, 7, c.partIndex, out));
        ASSERT_EQ(out.GetCount(), static_cast<int>(c.expected.size()));
        for (size_t k = 0; k < c.expected.size(); ++k)
        {
            EXPECT_EQ(out[static_cast<int>(k)], c.expected[k]);
            EXPECT_EQ(c.expected[k],
                      [&]
                      {
                          uint8_t v = 1;
                          for (int s : c.states)
                              v &= InMemoryReader::VisibilityFlag(s, static_cast<int>(k));
                          return v;
                      }());
        }
    }
    // Nothing contributes: true with the output as it was.
    BKUbyteArray untouched;
    EXPECT_TRUE(db->GetElementVisibility(0, nullptr, 9, 0, untouched));
    EXPECT_EQ(untouched.GetCount(), 0);
    EXPECT_TRUE(db->GetElementVisibility(0, nullptr, 7, 5, untouched));

    // A state whose part has another element count makes the AND impossible.
    BKDataStateSpec onlyBody;
    BKIntArray body = Ids({1});
    onlyBody.m_paiModelIDs = &body;
    onlyBody.m_paiVisibilityResults = &r.visibility;
    ASSERT_TRUE(db->AddState(3, &onlyBody, true, nullptr));
    db->GetStateByID(3)->GetFEMModel(1)->GetGeometry()->GetPart(0)->GetElements()->SetNumElements(
        1);
    BKUbyteArray out;
    EXPECT_FALSE(db->GetElementVisibility(0, nullptr, 7, 0, out));
}

TEST_F(DatabaseTest, GeometryAndModelListsFilterByStateAndModel)
{
    BKDatabase* db = OpenDatabase();
    ASSERT_TRUE(db->AddStates(Ids({1, 2}), nullptr, false, nullptr));
    struct Case
    {
        std::vector<int> states;
        std::vector<int> models;
        int geometryFilter;
        int geometries;
        int femModels;
    } cases[] = {
        {{}, {}, -1, 2, 4}, {{}, {2}, -1, 1, 2}, {{2}, {}, -1, 2, 2},
        {{}, {}, 7, 2, 2},  {{1}, {}, 8, 2, 1},  {{5}, {}, -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        BKIntArray states;
        BKIntArray models;
        for (int s : c.states)
            states.Add(s);
        for (int m : c.models)
            models.Add(m);
        BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*> geometries;
        db->GetGeometries(geometries, &states, &models);
        EXPECT_EQ(geometries.GetCount(), c.geometries);
        BKOArray<BKDataFEMModel*, BKDataFEMModel*> femModels;
        db->GetFEMModels(c.geometryFilter, femModels, &states, &models);
        EXPECT_EQ(femModels.GetCount(), c.femModels);
    }
}

TEST_F(DatabaseTest, ScaleFactorsAreRememberedAndReplaced)
{
    BKDatabase* db = OpenDatabase();
    EXPECT_EQ(db->GetDisplacementScaleFactor(0), FLT_MAX);
    db->SetDisplacementScaleFactor(2.0f, 0, BKIntPair(-1, -1));
    EXPECT_EQ(db->GetDisplacementScaleFactor(0), 2.0f);
    db->SetDisplacementScaleFactor(3.0f, 0, BKIntPair(-1, -1));
    EXPECT_EQ(db->GetDisplacementScaleFactor(0), 3.0f);
    EXPECT_EQ(db->GetDisplacementScaleFactor(1), 10.0f);
}

TEST_F(DatabaseTest, ClearEmptiesStatesMetaDataAndSets)
{
    BKDatabase* db = OpenDatabase();
    ASSERT_TRUE(db->AddState(1, nullptr, false, nullptr));
    ASSERT_TRUE(db->AddSets(Ids({0})));
    const int counter = db->GetSetManager()->GetModificationCounter();
    EXPECT_TRUE(db->Clear());
    EXPECT_EQ(db->GetNumStates(), 0);
    EXPECT_EQ(db->GetMetaData()->m_apStateInfo.GetCount(), 0);
    EXPECT_EQ(db->GetSetManager()->GetNumSets(), 0);
    EXPECT_GT(db->GetSetManager()->GetModificationCounter(), counter);
}

} // namespace
