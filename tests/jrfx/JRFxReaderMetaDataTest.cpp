// The reader's metadata: states with their geometry, parts, results with sections, the step
// label, transformations, sets and the file-details text, read from a hand-made archive; and
// every consistency error of the info blocks, each on a small archive written for the case.
#include "BKODataInterfaceJRFx.h"
#include "BKODatabase.h"
#include "BKOMath.h"
#include "BKOMetaData.h"

#include "JRFxAccessTestSupport.h"
#include "JRFxReaderOpenTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

using kavtest::ArchivePath;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;
using namespace kavtest::jrfxmeta;

namespace
{
std::vector<int> Ints(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// "id:name" of every info of a list.
template <class Infos> std::vector<std::string> IdsAndNames(const Infos& infos)
{
    std::vector<std::string> out;
    for (int i = 0; i < infos.GetCount(); ++i)
        out.push_back(std::to_string(infos.Get(i)->m_iID) + ":" + U8(infos.Get(i)->m_sName));
    return out;
}

class JRFxReaderMetaDataTest : public ::testing::Test
{
protected:
    OpenedReader m_db;

    void OpenFixture(int databaseID, const char* archive = "jrfxrd-meta.jrfx",
                     const std::string& password = "")
    {
        ASSERT_TRUE(m_db.Open(DatabaseName(ArchivePath(archive), databaseID), password))
            << ErrorText(*m_db.reader);
        ASSERT_TRUE(m_db.Read()) << ErrorText(*m_db.reader);
    }
};

TEST_F(JRFxReaderMetaDataTest, StatesShareTheOneGeometryDefinition)
{
    OpenFixture(4);
    const BKDatabaseMetaData& m = m_db.metaData;
    ASSERT_EQ(m.m_apFEMModelInfo.GetCount(), 1);
    EXPECT_EQ(m.m_apFEMModelInfo.Get(0)->m_iID, 1);
    EXPECT_TRUE(m.m_apFEMModelInfo.Get(0)->m_sName.IsEmpty());
    EXPECT_TRUE(m.m_apFEMModelInfo.Get(0)->m_bReadFromInterface);

    ASSERT_EQ(m.m_apFEMGeometryInfo.GetCount(), 1);
    const BKDataFEMGeometryInfo* geometry = m.m_apFEMGeometryInfo.Get(0);
    EXPECT_EQ(Ints(geometry->m_aiIDs), std::vector<int>{7});
    EXPECT_EQ(U8(geometry->m_sName), "Bracket");
    // A part without ID is numbered by its position, and named after that number.
    EXPECT_EQ(IdsAndNames(geometry->m_apPartInfo),
              (std::vector<std::string>{"1:Part 1", "12:Shell", "30:Part 30"}));

    struct Expected
    {
        int id;
        const char* name;
        float refValue;
        int refType;
        bool group;
        int parent;
    };
    const Expected states[] = {{10, "Time 0.5", 0.5f, 0, false, -1},
                               {20, "Time 1.0", 1.0f, 0, false, -1},
                               {30, "Modes", BK_UNDEFINED_FLOAT, 1, true, -1},
                               {31, "Mode 1", 12.5f, 1, false, 30},
                               {40, "Load", BK_UNDEFINED_FLOAT, 2, false, -1}};
    ASSERT_EQ(m.m_apStateInfo.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const BKDataStateInfo* state = m.m_apStateInfo.Get(i);
        EXPECT_EQ(state->m_iID, states[i].id);
        EXPECT_EQ(U8(state->m_sName), states[i].name);
        EXPECT_EQ(state->m_fRefValue, states[i].refValue);
        EXPECT_EQ(state->m_stateType, states[i].refType);
        EXPECT_EQ(state->m_bGroup, states[i].group);
        EXPECT_EQ(state->m_iParentID, states[i].parent);
        EXPECT_EQ(Ints(state->m_aiModelIDs), std::vector<int>{1});
        EXPECT_EQ(Ints(state->m_aiGeometryIDs), std::vector<int>{7});
    }
    EXPECT_EQ(m.m_stepKind, 1);
    EXPECT_EQ(U8(m.m_sStepLabel), "Time");
}

TEST_F(JRFxReaderMetaDataTest, ResultsCollectTheirSections)
{
    OpenFixture(4);
    const BKDatabaseMetaData& m = m_db.metaData;
    // The first block of a result gives its name and mapping.
    ASSERT_EQ(m.m_apScalarInfo.GetCount(), 1);
    const BKDataResultInfo* stress = m.m_apScalarInfo.Get(0);
    EXPECT_EQ(stress->m_iID, 7);
    EXPECT_EQ(U8(stress->m_sName), "Stress");
    EXPECT_EQ(stress->m_resultType, 0);
    EXPECT_EQ(stress->m_mapping, 3);
    EXPECT_EQ(stress->m_iParentID, -1);
    EXPECT_FALSE(stress->m_bGroup);
    EXPECT_EQ(Ints(stress->m_aiSectionIDs), (std::vector<int>{0, 1}));
    EXPECT_FALSE(stress->m_bHasScaleFactor);

    ASSERT_EQ(m.m_apVectorInfo.GetCount(), 2);
    EXPECT_EQ(IdsAndNames(m.m_apVectorInfo), (std::vector<std::string>{"2:Velocity", "8:Flux"}));
    EXPECT_TRUE(m.m_apVectorInfo.Get(0)->m_aiSectionIDs.GetCount() == 0);
    EXPECT_EQ(m.m_apVectorInfo.Get(1)->m_mapping, 4);
    EXPECT_EQ(Ints(m.m_apVectorInfo.Get(1)->m_aiSectionIDs), (std::vector<int>{3, 1}));

    ASSERT_EQ(m.m_apDisplacementInfo.GetCount(), 1);
    const BKDataResultInfo* displacement = m.m_apDisplacementInfo.Get(0);
    EXPECT_EQ(displacement->m_iID, 3);
    EXPECT_EQ(displacement->m_resultType, 2);
    EXPECT_TRUE(displacement->m_bHasScaleFactor);
    EXPECT_FLOAT_EQ(displacement->m_fScaleFactor, 2.5f);

    ASSERT_EQ(m.m_apElementResultInfo.GetCount(), 1);
    EXPECT_EQ(m.m_apElementResultInfo.Get(0)->m_resultType, 5);
    EXPECT_EQ(Ints(m.m_apElementResultInfo.Get(0)->m_aiSectionIDs), std::vector<int>{2});

    // Scalar sections first, then vector ones, each once; element results add none.
    EXPECT_EQ(IdsAndNames(m.m_apResultSectionInfo),
              (std::vector<std::string>{"0:Section 0", "1:Section 1", "3:Section 3"}));
    EXPECT_EQ(m.m_apVisibilityResultInfo.GetCount(), 0);
    EXPECT_EQ(m.m_apTensorInfo.GetCount(), 0);
}

TEST_F(JRFxReaderMetaDataTest, TransformationsSetsAndFileDetails)
{
    OpenFixture(4);
    const BKDatabaseMetaData& m = m_db.metaData;
    EXPECT_EQ(IdsAndNames(m.m_apTransformationInfo),
              (std::vector<std::string>{"5:Rigid body", "0:Rotor"}));
    ASSERT_EQ(m.m_apSetInfo.GetCount(), 2);
    EXPECT_EQ(IdsAndNames(m.m_apSetInfo), (std::vector<std::string>{"20:Welds", "21:Bolts"}));
    EXPECT_EQ(m.m_apSetInfo.Get(0)->m_type, 4);
    EXPECT_EQ(m.m_apSetInfo.Get(0)->m_iNumItems, 3);
    EXPECT_EQ(m.m_apSetInfo.Get(1)->m_iNumItems, 0);
    EXPECT_EQ(m.m_bHasPrecomputedItems, 1);
    EXPECT_EQ(U8(m.m_sFileDetails), "Compressed : Yes Signed : No Encrypted : No Binary : Yes");
}

TEST_F(JRFxReaderMetaDataTest, FileDetailsTellEncryptedAndSignedFiles)
{
    OpenFixture(4, "jrfxrd-meta-aes.jrfx", kavtest::kJRFxPassword);
    EXPECT_EQ(U8(m_db.metaData.m_sFileDetails),
              "Compressed : Yes Signed : No Encrypted : Yes Binary : Yes");
    EXPECT_EQ(m_db.metaData.m_apStateInfo.GetCount(), 5);

    OpenedReader example;
    ASSERT_TRUE(example.Open(DatabaseName(std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx", 1)))
        << ErrorText(*example.reader);
    ASSERT_TRUE(example.Read()) << ErrorText(*example.reader);
    EXPECT_EQ(U8(example.metaData.m_sFileDetails),
              "Compressed : Yes Signed : Yes Encrypted : No Binary : Yes");
    EXPECT_EQ(example.metaData.m_apStateInfo.GetCount(), 5);
    EXPECT_EQ(IdsAndNames(example.metaData.m_apScalarInfo),
              std::vector<std::string>{"1:Temperature"});
    EXPECT_EQ(example.metaData.m_bHasPrecomputedItems, 0);
}

TEST_F(JRFxReaderMetaDataTest, DatabaseWithoutGeometryHasNoMetaData)
{
    OpenFixture(5);
    const BKDatabaseMetaData& m = m_db.metaData;
    EXPECT_EQ(m.m_apStateInfo.GetCount(), 0);
    EXPECT_EQ(m.m_apFEMModelInfo.GetCount(), 0);
    EXPECT_TRUE(m.m_sFileDetails.IsEmpty());
    EXPECT_FALSE(m_db.reader->HasError());
}

// The step label follows the first state's name.
TEST(JRFxReaderStepLabel, TimeInTheFirstStateNameMeansTime)
{
    struct Row
    {
        const char* first;
        int kind;
        const char* label;
    };
    const Row rows[] = {{"Time 0.5", 1, "Time"},
                        {"TIME STEP", 1, "Time"},
                        {"Runtime", 1, "Time"},
                        {"Step 1", 4, "Step"},
                        {"Tim e", 4, "Step"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.first);
        EntryMap entries = SmallDatabase();
        entries["DB/StateInfo/StateInfo0001.xml"] =
            BlockXml("StateInfo", 1, "",
                     std::string("<State ID=\"1\" Name=\"") + row.first +
                         "\" /><State ID=\"2\" Name=\"Time 2\" />");
        OpenedReader db;
        ASSERT_TRUE(db.Open(DatabaseName(WriteArchive(entries), 9))) << ErrorText(*db.reader);
        ASSERT_TRUE(db.Read()) << ErrorText(*db.reader);
        EXPECT_EQ(db.metaData.m_stepKind, row.kind);
        EXPECT_EQ(U8(db.metaData.m_sStepLabel), row.label);
    }
}

std::string Geometry(const std::string& states)
{
    return BlockXml("Geometry", 1, "Name=\"G\"", states);
}

std::string States(int n)
{
    std::string children;
    for (int i = 1; i <= n; ++i)
        children += "<State ID=\"" + std::to_string(i) + "\" />";
    return BlockXml("StateInfo", 1, "", children);
}

std::string Result(int id, const std::string& attributes)
{
    return BlockXml("Results", id, attributes);
}

std::string ResultEntry(int id)
{
    return "DB/Results/Results000" + std::to_string(id) + ".xml";
}

struct ErrorRow
{
    const char* name;
    EntryMap changes;
    int code;
    std::string message;
};

void PrintTo(const ErrorRow& row, std::ostream* out)
{
    *out << row.name;
}

class JRFxReaderMetaDataErrors : public ::testing::TestWithParam<ErrorRow>
{
};

TEST_P(JRFxReaderMetaDataErrors, RefuseTheDatabase)
{
    EntryMap entries = SmallDatabase();
    for (const auto& [name, text] : GetParam().changes)
        entries[name] = text;
    OpenedReader db;
    ASSERT_TRUE(db.Open(DatabaseName(WriteArchive(entries), 9))) << ErrorText(*db.reader);
    EXPECT_FALSE(db.Read());
    EXPECT_EQ(ErrorCode(*db.reader), GetParam().code) << ErrorText(*db.reader);
    EXPECT_EQ(ErrorMessage(*db.reader), GetParam().message);
    EXPECT_NE(ErrorText(*db.reader).find("BKOJRFxInterface"), std::string::npos);
}

const std::string kGeometry = "DB/Geometry/Geometry0001.xml";
const std::string kStates = "DB/StateInfo/StateInfo0001.xml";
const std::string kNodal = "ResultMapping=\"Node\" Name=\"R\" ";

const ErrorRow kErrorRows[] = {
    {"MoreDefinitionsThanStates",
     {{kGeometry, Geometry("<State ID=\"1\" GeometryID=\"1\" /><State ID=\"2\" GeometryID=\"2\" />"
                           "<State ID=\"3\" GeometryID=\"3\" />")},
      {kStates, States(2)}},
     1257,
     "State info block defines 2 states, and the geometry block 3 states.\nIf the geometry "
     "changes per state, it has to be defined for every state. (DB ID 9)"},
    // A block that cannot be read passes its own error up.
    {"UnreadableGeometry",
     {{kGeometry, Geometry("<State ID=\"1\" GeometryID=\"1\"><Nodes BlockID=\"1\" /></State>")}},
     1251,
     "(DB ID 9"},
    {"NoStates",
     {{kStates, States(0)}},
     1257,
     "State info block defines no states, at least one state definition is required. (DB ID 9)"},
    {"NoStateInfoBlock", {{kStates, ""}}, 1257, "No state info block found (DB ID 9)"},
    {"StateWithoutDefinition",
     {{kGeometry,
       Geometry("<State ID=\"1\" GeometryID=\"1\" /><State ID=\"5\" GeometryID=\"2\" />")},
      {kStates, States(2)}},
     1257,
     "State ID 2 has no geometry definition (DB ID 9)"},
    {"GeometryIDTwice",
     {{kGeometry,
       Geometry("<State ID=\"1\" GeometryID=\"4\" /><State ID=\"2\" GeometryID=\"4\" />")},
      {kStates, States(2)}},
     1400,
     "State at Idx 1 has geometry ID 4, which is already in use by state at Idx 0 (DB ID 9)"},
    {"StateIDTwice",
     {{kGeometry, Geometry("<State ID=\"2\" GeometryID=\"1\" /><State ID=\"3\" GeometryID=\"2\" />"
                           "<State ID=\"2\" GeometryID=\"3\" />")},
      {kStates, States(3)}},
     1400,
     "State at Idx 2 has state ID 2, which is already in use by state at Idx 0 (DB ID 9)"},
    {"PartCountDiffers",
     {{kGeometry, Geometry("<State ID=\"1\" GeometryID=\"1\"><Elements BlockID=\"1\" /></State>"
                           "<State ID=\"2\" GeometryID=\"2\"><Elements BlockID=\"1\" />"
                           "<Elements BlockID=\"2\" /></State>")},
      {kStates, States(2)}},
     1400,
     "State ID 2 defines 2 parts, differing from a previous definition (1 parts) (DB ID 9)"},
    {"PartOrderDiffers",
     {{kGeometry,
       Geometry("<State ID=\"1\" GeometryID=\"1\"><Elements BlockID=\"1\" PartID=\"1\" />"
                "<Elements BlockID=\"2\" PartID=\"2\" /></State>"
                "<State ID=\"2\" GeometryID=\"2\"><Elements BlockID=\"2\" PartID=\"2\" />"
                "<Elements BlockID=\"1\" PartID=\"1\" /></State>")},
      {kStates, States(2)}},
     1400,
     "State ID 2 defined a part ordering different from a previous definition (Part at Idx 0 "
     "has ID 2, expected 1) (DB ID 9)"},
    {"PartIDBelowMinusOne",
     {{kGeometry, Geometry("<State ID=\"1\" GeometryID=\"1\"><Elements BlockID=\"1\" />"
                           "<Elements BlockID=\"2\" PartID=\"-3\" /></State>")}},
     1400,
     "State ID 1 defined invalid part ID -3 for part at Idx 1 (DB ID 9)"},
    {"SectionTwice",
     {{ResultEntry(1), Result(1, kNodal + "ResultID=\"7\" SectionID=\"0\"")},
      {ResultEntry(2), Result(2, kNodal + "ResultID=\"7\" SectionID=\"1\"")},
      {ResultEntry(3), Result(3, kNodal + "ResultID=\"7\" SectionID=\"1\"")}},
     1007,
     "Result block (block ID 3) uses the result section ID 1 which has already been used. "
     "(DB ID 9)"},
    {"SectionlessAfterSections",
     {{ResultEntry(1), Result(1, kNodal + "ResultID=\"7\" SectionID=\"0\"")},
      {ResultEntry(2), Result(2, kNodal + "ResultID=\"7\" SectionID=\"1\"")},
      {ResultEntry(3), Result(3, kNodal + "ResultID=\"7\"")}},
     1007,
     "Result (block ID 3) uses the result ID 7 which has already been used. (DB ID 9)"},
    {"ResultIDTwice",
     {{ResultEntry(1), Result(1, kNodal + "ResultID=\"7\"")},
      {ResultEntry(2), Result(2, kNodal + "ResultID=\"7\"")}},
     1007,
     "Result (block ID 2) uses the result ID 7 which has already been used. (DB ID 9)"},
    {"SectionBelowMinusOne",
     {{ResultEntry(1), Result(1, kNodal + "ResultID=\"7\" SectionID=\"-2\"")}},
     1007,
     "Result (block ID 1) uses the result ID 7 which has already been used. (DB ID 9)"},
    {"ElementDisplacement",
     {{ResultEntry(1),
       Result(1,
              "Name=\"D\" ResultType=\"Displacement\" ResultMapping=\"Element\" ResultID=\"1\"")}},
     1007,
     "Displacement result (result block ID 1) is not a nodal result. (DB ID 9)"},
    {"DisplacementSection",
     {{ResultEntry(1),
       Result(1, kNodal + "ResultType=\"Displacement\" ResultID=\"1\" SectionID=\"0\"")}},
     1007,
     "Displacement result (result block ID 1) uses a section ID 0, not supported. (DB ID 9)"},
    // A later block of the same displacement is held to the same rules as the first.
    {"LaterDisplacementSection",
     {{ResultEntry(1), Result(1, kNodal + "ResultType=\"Displacement\" ResultID=\"1\"")},
      {ResultEntry(2),
       Result(2, kNodal + "ResultType=\"Displacement\" ResultID=\"1\" SectionID=\"0\"")}},
     1007,
     "Displacement result (result block ID 2) uses a section ID 0, not supported. (DB ID 9)"},
    {"Visibility",
     {{ResultEntry(1), Result(1, kNodal + "ResultType=\"Visibility\" ResultID=\"1\"")}},
     1007,
     "Illegal result type 3 found in result block (block ID 1) (DB ID 9)"},
    {"Tensor",
     {{ResultEntry(2), Result(2, kNodal + "ResultType=\"Tensor\" ResultID=\"1\"")}},
     1007,
     "Illegal result type 4 found in result block (block ID 2) (DB ID 9)"},
    {"NoResultID",
     {{ResultEntry(1), Result(1, kNodal)}},
     1007,
     "Illegal result ID -1 found in result block (block ID 1) (DB ID 9)"},
    {"EmptyResultName",
     {{ResultEntry(4), Result(4, "ResultID=\"2\"")}},
     1007,
     "Result block (block ID 4) has empty result name (DB ID 9)"},
    {"TransformationWithoutID",
     {{"DB/TransformationResults/TransformationResults0001.xml",
       BlockXml("TransformationResults", 1, "Name=\"T\"")}},
     1007,
     "Transformation result block (block ID 1) uses invalid result ID -1 (DB ID 9)"},
    {"TransformationIDTwice",
     {{"DB/TransformationResults/TransformationResults0001.xml",
       BlockXml("TransformationResults", 1, "Name=\"T\" ResultID=\"3\"")},
      {"DB/TransformationResults/TransformationResults0002.xml",
       BlockXml("TransformationResults", 2, "Name=\"U\" ResultID=\"3\"")}},
     1007,
     "Transformation result block (block ID 2) uses non unique result ID 3 (DB ID 9)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JRFxReaderMetaDataErrors, ::testing::ValuesIn(kErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// As many states as a view shows frames, each with a geometry of its own: every state finds
// its definition, and a repeated ID names the first state that has it, without a search of
// the states before for each (which took seconds, and minutes under the sanitizers).
TEST(JRFxReaderMetaDataMany, EveryStateWithAGeometryOfItsOwnReadsPromptly)
{
    const auto archive = [](const std::string& extra)
    {
        std::string geometries, states;
        for (int i = 1; i <= BK_MAX_NUM_FRAMES; ++i)
        {
            const std::string id = std::to_string(i);
            geometries += "<State ID=\"" + id + "\" GeometryID=\"" + id +
                          "\"><Elements BlockID=\"1\" PartID=\"1\" /></State>";
            states += "<State ID=\"" + id + "\" />";
        }
        EntryMap entries = SmallDatabase();
        entries["DB/Geometry/Geometry0001.xml"] =
            BlockXml("Geometry", 1, "Name=\"G\"", geometries + extra);
        entries["DB/StateInfo/StateInfo0001.xml"] = BlockXml("StateInfo", 1, "", states);
        return DatabaseName(WriteArchive(entries), 9);
    };
    const std::string every = archive("");
    const std::string repeated = archive("<State ID=\"7\" GeometryID=\"0\"><Elements "
                                         "BlockID=\"1\" PartID=\"1\" /></State>");

    const auto start = std::chrono::steady_clock::now();
    OpenedReader db;
    ASSERT_TRUE(db.Open(every)) << ErrorText(*db.reader);
    ASSERT_TRUE(db.Read()) << ErrorText(*db.reader);
    OpenedReader refused;
    ASSERT_TRUE(refused.Open(repeated)) << ErrorText(*refused.reader);
    EXPECT_FALSE(refused.Read());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // About a second here, five under the sanitizers; the searches took fifteen.
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(seconds, 20.0);
#else
    EXPECT_LT(seconds, 8.0);
#endif

    const BKDataStateInfoINPArray& infos = db.metaData.m_apStateInfo;
    ASSERT_EQ(infos.GetCount(), BK_MAX_NUM_FRAMES);
    EXPECT_EQ(infos.Get(BK_MAX_NUM_FRAMES - 1)->GetGeometryIDAt(0), BK_MAX_NUM_FRAMES);
    EXPECT_EQ(ErrorMessage(*refused.reader),
              "State at Idx 100000 has state ID 7, which is already in use by state at Idx 6 "
              "(DB ID 9)");
}

// A second read starts from the state-to-geometry lists of its own geometry block: nothing
// of the first read is counted as already used.
TEST(JRFxReaderMetaDataAgain, SecondReadGivesTheSameInfos)
{
    OpenedReader db;
    ASSERT_TRUE(db.Open(DatabaseName(ArchivePath("jrfxrd-meta.jrfx"), 4)));
    ASSERT_TRUE(db.Read()) << ErrorText(*db.reader);
    db.metaData.Clear();
    ASSERT_TRUE(db.Read()) << ErrorText(*db.reader);
    EXPECT_EQ(db.metaData.m_apFEMGeometryInfo.GetCount(), 1);
    EXPECT_EQ(db.metaData.m_apStateInfo.GetCount(), 5);
    EXPECT_EQ(db.metaData.m_apResultSectionInfo.GetCount(), 3);
}
// The data model's road: a database opens through the reader and empties and refills its
// metadata on an update; a refused open carries the reader's code.
TEST(JRFxReaderMetaDataDatabase, OpensAndUpdatesThroughTheDataModel)
{
    BKDatabase database;
    database.SetFileNames(Names({DatabaseName(ArchivePath("jrfxrd-meta.jrfx"), 4)}));
    database.SetInterface(new BKDataJRFxInterface(nullptr));
    ASSERT_TRUE(database.Open(nullptr)) << ErrorText(database);
    EXPECT_EQ(database.GetMetaData()->m_apStateInfo.GetCount(), 5);
    ASSERT_TRUE(database.UpdateMetaData(nullptr)) << ErrorText(database);
    EXPECT_EQ(database.GetMetaData()->m_apStateInfo.GetCount(), 5);
    EXPECT_EQ(database.GetMetaData()->m_apScalarInfo.GetCount(), 1);

    BKDatabase refused;
    refused.SetFileNames(Names({DatabaseName(ArchivePath("jrfxrd-meta.jrfx"), 6)}));
    refused.SetInterface(new BKDataJRFxInterface(nullptr));
    EXPECT_FALSE(refused.Open(nullptr));
    EXPECT_EQ(ErrorCode(refused), 1251) << ErrorText(refused);
}
} // namespace
