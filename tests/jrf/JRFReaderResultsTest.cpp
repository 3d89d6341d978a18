// Displacements, visibility and element results of the JRF reader, the rule for results a
// getter fails to fill, and inconsistent files.
#include "JRFReaderTestSupport.h"

#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "JRFFixtureBlocks.h"

using namespace jrfreader;

namespace
{
// Three quadrilaterals with element ids 7, 8, 9 over eight nodes with ids 1..8; one state.
const std::string kStrip = R"(*NODES 1
%WITH_ID
1 0 0 0
2 1 0 0
3 2 0 0
4 3 0 0
5 0 1 0
6 1 1 0
7 2 1 0
8 3 1 0
*ELEMENTS 10
%NODES #1
%WITH_ID
%MAP_NODE_IDS
%QUADS
7 1 2 6 5
8 2 3 7 6
9 3 4 8 7
*KAVRIOGEOMETRY 1
%ELEMENTS
10
)";

class JRFReaderResultsTest : public ReaderFixture
{
protected:
    // Writes the strip with the given result blocks behind it, opens it and adds its states with
    // the results that load asks for. Null means the file did not open. A failed load is recorded
    // with EXPECT_TRUE, as the ASSERT macros cannot be used in a function that returns a value,
    // and the database is still returned.
    BKDatabase* LoadStrip(const std::string& results, const LoadSpec& load)
    {
        BKDatabase* db = Open(WriteText(kStrip + results, "strip.jrf"));
        if (db)
        {
            EXPECT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
                << kavtest::JRFErrorChain(*db);
        }
        return db;
    }
};

// Copies the coordinates into a vector that EXPECT_EQ can compare. Null nodes or a null array give
// an empty vector, so a comparison with expected positions fails instead of crashing the test.
std::vector<BKVector> Coordinates(const BKNodes* nodes)
{
    const BKVectorArray* c = nodes ? nodes->GetCoordinates() : nullptr;
    return c ? std::vector<BKVector>(c->GetData(), c->GetData() + c->GetCount())
             : std::vector<BKVector>();
}
} // namespace

TEST_F(JRFReaderResultsTest, FaceNodeResultsOfQuadraticShellsRunElementByElement)
{
    // Two elements of one quadratic shell type on nodes of their own; values per element
    // face node are 3 on every face node of the first and 7 on the second. Each element
    // carries as many values as its faces list has entries, the element value and the node
    // averages read them there.
    const struct
    {
        const char* keyword;
        int nodes;
        // %QUADS_9 is the row where the two counts differ: nine nodes, but eight values per
        // element.
        int faceNodes;
    } types[] = {{"%TRIANGLES_6", 6, 6}, {"%QUADS_8", 8, 8}, {"%QUADS_9", 9, 8}};
    for (const auto& type : types)
    {
        SCOPED_TRACE(type.keyword);
        std::string body = "*NODES 1\n";
        // One row of nodes per element, at y = 0 for the first and y = 1 for the second. As the
        // elements share no node, no average mixes the 3s with the 7s.
        for (int i = 0; i < 2 * type.nodes; ++i)
            body += std::to_string(i % type.nodes) + " " + std::to_string(i / type.nodes) + " 0\n";
        body += std::string("*ELEMENTS 10\n%NODES #1\n") + type.keyword + "\n";
        for (int e = 0; e < 2; ++e)
        {
            // Node references count from 1, so with nine nodes per element the second one lists 10
            // to 18.
            for (int k = 1; k <= type.nodes; ++k)
                body += std::to_string(e * type.nodes + k) + " ";
            body += "\n";
        }
        body += "*RESULTS 100\n%PER_ELEMENT_FACE_NODE #10\n";
        // The count follows the face nodes, so %QUADS_9 writes 16 values for its 18 nodes.
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < type.faceNodes; ++k)
                body += e == 0 ? "3\n" : "7\n";
        body += "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n*KAVRIOSCALAR 1\n100\n";
        BKDatabase* db = Open(WriteText(body, "facenodes.jrf"));
        ASSERT_NE(db, nullptr);
        LoadSpec load({1}, {});
        ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
            << kavtest::JRFErrorChain(*db);
        BKDataFEMModel* model = Model(*db, 1);
        ASSERT_NE(model, nullptr);
        const BKDataFEMPart* part = model->GetGeometry()->GetPart(0);
        BKDataScalarResult* scalar = model->GetScalarResult(BKIntPair(1, -1));
        ASSERT_TRUE(part && part->GetElements() && scalar && scalar->GetPartResult(0));
        const BKDataPartScalarResult& values = *scalar->GetPartResult(0);
        EXPECT_EQ(values.GetMapping(), 5);
        std::vector<float> stored(type.faceNodes, 3.0f);
        // resize fills only the new entries, so %QUADS_8 expects eight 3s followed by eight 7s.
        stored.resize(2 * type.faceNodes, 7.0f);
        EXPECT_EQ(Values(values.GetValues()), stored);
        // Taking nine values per element for %QUADS_9 would pull the first 7 of the second element
        // into the first one. An exact 3 here shows that the step from element to element is the
        // face node count.
        EXPECT_EQ(values.GetElementValue(0, *part->GetElements(), nullptr), 3.0f);
        EXPECT_EQ(values.GetElementValue(1, *part->GetElements(), nullptr), 7.0f);
        // The averages have one entry per node, not per stored value. For %QUADS_9 that makes 18
        // entries, of which 8 and 17 receive no value.
        std::vector<float> averages(type.nodes, 3.0f);
        averages.resize(2 * type.nodes, 7.0f);
        if (type.nodes > type.faceNodes)
            averages[type.nodes - 1] = averages[2 * type.nodes - 1] = U; // the mid-face node
        EXPECT_EQ(Values(values.GetNodeAverages()), averages);
        // The next pass writes facenodes.jrf again, so the database of this pass is dropped first.
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFReaderResultsTest, ResultInfosOnePerIDInBlockOrderWithEverySection)
{
    // Scalar and vector blocks whose result ids repeat out of order (the block id stands in
    // for a missing one), with section ids: one info per id in the order of the first block
    // of each, every section id of its blocks, each section once.
    std::string results = "*RESULTS 100\n%PER_NODE #1\n";
    // One value per node of the strip. All blocks below refer to this one data block, since only
    // their IDs and sections matter here.
    for (int i = 0; i < 8; ++i)
        results += "1\n";
    const std::string blocks[] = {
        "*KAVRIOSCALAR 1\n%RESULT_ID #30\n%SECTION_ID #2\n100\n",
        "*KAVRIOSCALAR 2\n%RESULT_ID #10\n100\n",
        "*KAVRIOSCALAR 3\n%RESULT_ID #30\n%SECTION_ID #5\n100\n",
        "*KAVRIOSCALAR 4\n100\n",
        "*KAVRIOSCALAR 5\n%RESULT_ID #10\n%SECTION_ID #2\n100\n",
        "*KAVRIOVECTOR 6\n%RESULT_ID #30\n%SECTION_ID #7\n100\n",
        "*KAVRIOVECTOR 7\n%RESULT_ID #30\n%SECTION_ID #5\n100\n",
    };
    std::string body = kStrip + results;
    for (const std::string& block : blocks)
        body += block;
    BKDatabase* db = Open(WriteText(body, "infos.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    struct Expected
    {
        const BKDataResultInfoINPArray* list;
        std::vector<int> ids;
        std::vector<std::vector<int>> sections;
    };
    // Scalar result 30 collects sections 2 and 5 from blocks 1 and 3. Result 10 finds section 2
    // only in its second block, and block 4 stands under its own ID without a section. Vector
    // results have a list of their own, where 30 keeps 7 before 5: sections follow the order of
    // the blocks and are not sorted.
    const Expected expected[] = {
        {&meta.m_apScalarInfo, {30, 10, 4}, {{2, 5}, {2}, {}}},
        {&meta.m_apVectorInfo, {30}, {{7, 5}}},
    };
    for (const Expected& e : expected)
    {
        ASSERT_EQ(e.list->GetCount(), static_cast<int>(e.ids.size()));
        for (int i = 0; i < e.list->GetCount(); ++i)
        {
            EXPECT_EQ(e.list->Get(i)->GetID(), e.ids[i]);
            EXPECT_EQ(Ints(e.list->Get(i)->m_aiSectionIDs), e.sections[i]) << e.ids[i];
        }
    }
    std::vector<int> sections;
    for (int i = 0; i < meta.m_apResultSectionInfo.GetCount(); ++i)
        sections.push_back(meta.m_apResultSectionInfo.Get(i)->GetID());
    // In file order the blocks name sections 2, 5, 2, 7, 5, which leaves 2, 5, 7 once the repeats
    // are dropped.
    EXPECT_EQ(sections, (std::vector<int>{2, 5, 7}));
    // The file gives no name for a section, so the name is made from the ID.
    EXPECT_EQ(kavtest::U8(meta.m_apResultSectionInfo.Get(2)->GetName()), "Section 7");
}

TEST_F(JRFReaderResultsTest, ElementResultInfosOnePerResultIDNamedByTheFirstBlock)
{
    kavtest::JRFFixtureBuilder file;
    kavtest::HexBlockModel(file, 1, {});
    // Both IDs repeat and the larger one comes first, so a list sorted by ID, or one with an entry
    // per block, would fail the checks below.
    const std::pair<int32_t, const char*> blocks[] = {{6, "a"}, {3, "b"}, {6, "c"}, {3, "d"}};
    int id = 1;
    for (const auto& [resultID, name] : blocks)
    {
        // Result id, name, one step without position result blocks.
        file.Block(JRF_KAVRIOPOSITIONRESULT, id++, file.NewBytes().Int(resultID).C80(name).Int(1),
                   file.NewBytes().Int(1).C80("").Float(0).Int(0));
    }
    BKDatabase* db = Open(file.Save("elementinfos.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDataResultInfoINPArray& infos = db->GetMetaData()->m_apElementResultInfo;
    // Four blocks give two infos; the names "c" and "d" of the later blocks are not taken over.
    ASSERT_EQ(infos.GetCount(), 2);
    EXPECT_EQ(infos.Get(0)->GetID(), 6);
    EXPECT_EQ(kavtest::U8(infos.Get(0)->GetName()), "a");
    EXPECT_EQ(infos.Get(1)->GetID(), 3);
    EXPECT_EQ(kavtest::U8(infos.Get(1)->GetName()), "b");
}

TEST_F(JRFReaderResultsTest, DisplacementsMoveEveryListedNode)
{
    struct Case
    {
        const char* name;
        const char* results;
        std::vector<BKVector> expected;
    };
    // The nodes of the strip in file order: a to d are IDs 1 to 4 at y = 0, e to h are IDs 5 to 8
    // at y = 1.
    const BKVector a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(3, 0, 0);
    const BKVector e(0, 1, 0), f(1, 1, 0), g(2, 1, 0), h(3, 1, 0);
    // A relative value is added to the position, so node 8 goes from (3, 1, 0) to (3, 1, 1). An
    // absolute one replaces it, which puts node 8 at (0, 0, 1). Nodes without a value keep their
    // position in both modes.
    const std::vector<Case> cases = {
        // By node id: the last nodes move although the block holds only two values.
        {"relative by id",
         "%RELATIVE\n",
         {a, b, c, d, e, f, g + BKVector(0, 0, 2), h + BKVector(0, 0, 1)}},
        {"absolute by id", "%ABSOLUTE\n", {a, b, c, d, e, f, BKVector(0, 0, 2), BKVector(0, 0, 1)}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The two values stand in the order 8, 7. Matched by row instead of by ID, they would move
        // nodes 1 and 2.
        const std::string results =
            std::string("*RESULTS 50\n%PER_NODE #1\n%DIMENSION 3\n%WITH_ID\n"
                        "8 0 0 1\n7 0 0 2\n*KAVRIODISPLACEMENT 3\n") +
            test.results + "%STEP 1\n50\n";
        // The third list holds the displacement IDs to load; the tests further down use the fourth
        // for visibility and the fifth for element results.
        LoadSpec load({}, {}, {3});
        BKDatabase* db = LoadStrip(results, load);
        ASSERT_NE(db, nullptr);
        BKDataDisplacements* displacement = Model(*db, 1)->GetDisplacement(3);
        ASSERT_NE(displacement, nullptr);
        EXPECT_EQ(Coordinates(displacement->GetPartDisplacements(0)->GetNodes()), test.expected);
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFReaderResultsTest, VectorResultsServeAsDisplacementsWithoutDisplacementBlocks)
{
    // The four nodes at y = 0 get (1, 0, 0), the four at y = 1 get (0, 1, 0).
    const std::string results = "*RESULTS 60\n%PER_NODE #1\n%DIMENSION 3\n"
                                "1 0 0\n1 0 0\n1 0 0\n1 0 0\n0 1 0\n0 1 0\n0 1 0\n0 1 0\n"
                                "*KAVRIOVECTOR 12\n%RESULT_ID #4\n%NAME \"Shift\"\n60\n";
    BKDatabase* db = Open(WriteText(kStrip + results, "vector.jrf"));
    ASSERT_NE(db, nullptr);
    const BKDataResultInfoINPArray& displacements = db->GetMetaData()->m_apDisplacementInfo;
    // The file has no *KAVRIODISPLACEMENT block, so the vector result is offered as a
    // displacement, under its result ID 4 and not its block ID 12.
    ASSERT_EQ(displacements.GetCount(), 1);
    EXPECT_EQ(displacements.Get(0)->GetID(), 4);
    LoadSpec load({}, {}, {4});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    const std::vector<BKVector> moved =
        Coordinates(Model(*db, 1)->GetDisplacement(4)->GetPartDisplacements(0)->GetNodes());
    ASSERT_EQ(moved.size(), 8u);
    // The vectors are added to the positions like relative displacements: node 1 goes from the
    // origin to (1, 0, 0), node 8 from (3, 1, 0) to (3, 2, 0).
    EXPECT_EQ(moved[0], BKVector(1, 0, 0));
    EXPECT_EQ(moved[7], BKVector(3, 2, 0));
}

TEST_F(JRFReaderResultsTest, VisibilityHonoursElementIds)
{
    struct Case
    {
        const char* directive;
        const char* values;
        std::vector<uint8_t> expected;
    };
    // The expected flags are in the order of elements 7, 8, 9, with 1 for visible. A value of 1
    // does not mean visible: it marks an element that departs from the default. Under
    // %DEFAULTVISIBLE the line "9 1" therefore hides element 9, while "7 0" leaves 7 visible, and
    // the unlisted 8 keeps the default. A value of 0.4 counts like 0, so 0, 1, 0.4 gives {0, 1, 0}
    // with one default and {1, 0, 1} with the other.
    const std::vector<Case> cases = {
        {"%DEFAULTVISIBLE", "%WITH_ID\n9 1\n7 0\n", {1, 1, 0}},
        {"%DEFAULTINVISIBLE", "%WITH_ID\n9 1\n", {0, 0, 1}},
        {"%DEFAULTINVISIBLE", "0\n1\n0.4\n", {0, 1, 0}},
        {"%DEFAULTVISIBLE", "0\n1\n0.4\n", {1, 0, 1}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.directive) + " " + test.values);
        const std::string results = std::string("*RESULTS 70\n%PER_ELEMENT #10\n%DIMENSION 1\n") +
                                    test.values + "*KAVRIOVISIBILITY 6\n" + test.directive +
                                    "\n70\n";
        LoadSpec load({}, {}, {}, {6});
        BKDatabase* db = LoadStrip(results, load);
        ASSERT_NE(db, nullptr);
        BKDataVisibilityResult* visibility = Model(*db, 1)->GetVisibilityResult(6);
        ASSERT_NE(visibility, nullptr);
        const BKUbyteArray* flags = visibility->GetPartResult(0)->GetVisibilityArray();
        ASSERT_NE(flags, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(flags->GetData(), flags->GetData() + flags->GetCount()),
                  test.expected);
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFReaderResultsTest, ElementResultsGoOnlyToElementsOfThePart)
{
    // Element ids 8 and 99 (absent), element numbers 3 and 4 (past the part), by id again 8.
    const std::string results = R"(*POSITIONRESULTS 31
%DIMENSION 1
%MAPTO_ELEMENTS #10
%MAP_ID
8 0.5 0.5 0 2.5
99 0 0 0 9
*POSITIONRESULTS 32
%DIMENSION 1
%MAPTO_ELEMENTS #10
%MAP_INDEX
3 0 0 0 3.5
4 0 0 0 4.5
*POSITIONRESULTS 33
%DIMENSION 1
%MAPTO_ELEMENTS #10
%MAP_ID
8 1 1 0 5.5
*KAVRIOPOSITIONRESULT 50
%NAME "Hot spots"
31, 32, 33
)";
    LoadSpec load({}, {}, {}, {}, {50});
    BKDatabase* db = LoadStrip(results, load);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetMetaData()->m_apElementResultInfo.GetCount(), 1);
    EXPECT_EQ(kavtest::U8(db->GetMetaData()->m_apElementResultInfo.Get(0)->GetName()), "Hot spots");
    BKDataElementResult* result = Model(*db, 1)->GetElementResultByID(BKIntPair(50, -1));
    ASSERT_NE(result, nullptr);
    const BKDataPartElementResult* part = result->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    // There is one slot per element of the part, in the order 7, 8, 9. No record names element 7,
    // so its slot stays null.
    ASSERT_EQ(part->GetNum1DSlots(), 3);
    EXPECT_EQ(part->Get1DResult(0), nullptr);
    ASSERT_NE(part->Get1DResult(1), nullptr);
    // Blocks 31 and 33 both name ID 8. Their values gather in one slot, in the order in which the
    // step lists the blocks.
    EXPECT_EQ(part->Get1DResult(1)->GetNumValues(), 2);
    EXPECT_EQ(part->Get1DResult(1)->GetValue(0), 2.5f);
    EXPECT_EQ(part->Get1DResult(1)->GetValue(1), 5.5f);
    ASSERT_NE(part->Get1DResult(2), nullptr);
    // Element numbers count from 1, so number 3 of block 32 lands in slot 2, the element with ID
    // 9.
    EXPECT_EQ(part->Get1DResult(2)->GetValue(0), 3.5f);
    // Three of the five records are kept. ID 99 and number 4 match no element and are passed over
    // without failing the load.
    EXPECT_EQ(part->GetTotalNum1DValues(), 3);
}

TEST_F(JRFReaderResultsTest, AFailedGetterLeavesItsResultEmptyAndTheCallersOwn)
{
    // Every step block lists a data block the file does not hold.
    const std::string results = "*KAVRIOSCALAR 1\n99\n*KAVRIOVECTOR 2\n99\n"
                                "*KAVRIODISPLACEMENT 3\n99\n*KAVRIOVISIBILITY 6\n99\n"
                                "*KAVRIOPOSITIONRESULT 50\n99\n";
    BKDatabase* db = Open(WriteText(kStrip + results, "missing.jrf"));
    ASSERT_NE(db, nullptr);
    // No results are asked for, so the missing block 99 does not matter yet and the geometry
    // needed below can be loaded.
    ASSERT_TRUE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
    BKDataInterface* reader = db->GetInterface();
    BKFEMResultSpec spec;
    spec.m_iStateID = 1;
    spec.SetGeometry(Model(*db, 1)->GetGeometry());

    // Runs one getter on a result to which the test holds the single reference. The getter lambdas
    // also capture spec by reference, so the result ID set in here is the one they pass to the
    // reader.
    auto check = [&](const char* name, auto* result, int resultID, auto get)
    {
        SCOPED_TRACE(name);
        BKRefCountClass::AddRef(result);
        // The parts are set beforehand so that the count of 0 after the call shows that the getter
        // emptied the result.
        result->SetNumParts(4);
        spec.m_iResultID = resultID;
        EXPECT_FALSE(get(*result));
        EXPECT_EQ(reader->GetErrorCode(true), 1200);
        EXPECT_EQ(result->GetNumParts(), 0);
        // The one reference left is the test's own: the failed getter has neither kept a reference
        // nor released the caller's. The Release that follows gives up this last one.
        EXPECT_EQ(BKRefCountClass::GetRefCount(result), 1);
        BKRefCountClass::Release(result);
    };
    check("scalar", new BKDataScalarResult, 1,
          [&](BKDataScalarResult& r) { return reader->GetScalar(spec, r, nullptr); });
    check("vector", new BKDataVectorResult, 2,
          [&](BKDataVectorResult& r) { return reader->GetVector(spec, r, nullptr); });
    check("displacement", new BKDataDisplacements, 3,
          [&](BKDataDisplacements& r) { return reader->GetDisplacement(spec, r, nullptr); });
    check("visibility", new BKDataVisibilityResult, 6,
          [&](BKDataVisibilityResult& r) { return reader->GetVisibility(spec, r, nullptr); });
    auto* element = new BKDataElementResult;
    BKRefCountClass::AddRef(element);
    // spec is shared with the calls above, so the state and the geometry are still set and only
    // the result ID changes.
    spec.m_iResultID = 50;
    EXPECT_FALSE(reader->GetElementResult(spec, *element, nullptr));
    EXPECT_EQ(reader->GetErrorCode(true), 1200);
    EXPECT_EQ(element->GetNumParts(), 0);
    BKRefCountClass::Release(element);

    // Through the database the load fails with the reader's error as the cause.
    LoadSpec load({1}, {});
    // Now scalar 1 is requested, so the missing block that the first AddStates passed over fails
    // the load. The message names both the absent data block and the block that refers to it.
    EXPECT_FALSE(db->AddStates(StateIDs(*db), &load.spec, true, nullptr));
    EXPECT_NE(kavtest::JRFErrorChain(*db).find("Could not find *RESULTS block with ID #99. "
                                               "Referenced by *KAVRIOSCALAR block with ID #1"),
              std::string::npos)
        << kavtest::JRFErrorChain(*db);
}

TEST_F(JRFReaderResultsTest, InconsistentFilesGiveErrors)
{
    // Four nodes without IDs, so by index the references 1 to 4 are the valid ones.
    const std::string nodes = "*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    const std::string geometry = "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n";
    struct Case
    {
        const char* name;
        std::string body;
        // The text expected in the error chain of the failed load.
        const char* error;
    };
    // Most rows add one bad reference to an otherwise small model: index 5 of four nodes, node ID
    // 7, a face set whose last entry goes past the nodes, node block 4 where only block 1 exists,
    // and element block 10 that is absent. The last row has sound references but gives two
    // properties for a single quadrilateral.
    const std::vector<Case> cases = {
        {"element node index past the node block",
         nodes + "*ELEMENTS 10\n%NODES #1\n%MAP_NODE_INDICES\n%QUADS\n1 2 3 5\n" + geometry,
         "Error creating elements from JRF file. Element Block: 10, Node Block: 1"},
        {"element node id not in the node block",
         nodes + "*ELEMENTS 10\n%NODES #1\n%MAP_NODE_IDS\n%QUADS\n0 1 2 7\n" + geometry,
         "Element block 10 with Node block 1 has a reference to node 7 which does not exist."},
        {"face-set node past the node block",
         nodes + "*INDEXEDFACESET 20\n%NODES #1\n%MAP_NODE_INDICES\n1 2 -9\n"
                 "*KAVRIOGEOMETRY 1\n%INDEXEDFACESET\n20\n",
         "Error creating IFS from JRF file. IFS Block: 20, Node Block: 1"},
        {"element block over a missing node block",
         nodes + "*ELEMENTS 10\n%NODES #4\n%QUADS\n1 2 3 4\n" + geometry,
         "Element block 10 has a reference to Node block 4 which does not exist."},
        {"geometry over a missing element block", nodes + geometry,
         "The geometry refers to an Element block with ID: 10, which does not exist."},
        {"property count that disagrees with the elements",
         nodes +
             "*ELEMENTS 10\n%NODES #1\n%QUADS\n1 2 3 4\n"
             "*ELEMENTPROPERTIES 2\n%ELEMENTS #10\n5\n6\n" +
             geometry,
         "Error reading element properties from JRF file. Element Block: 10"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        BKDatabase* db = Open(WriteText(test.body, "broken.jrf"));
        // Opening succeeds in every row. The inconsistency comes up only when the states are
        // added, and does so with no results requested, since building the model is enough to meet
        // it.
        ASSERT_NE(db, nullptr);
        EXPECT_FALSE(db->AddStates(StateIDs(*db), nullptr, false, nullptr));
        const std::string chain = kavtest::JRFErrorChain(*db);
        EXPECT_NE(chain.find(test.error), std::string::npos) << chain;
        EXPECT_NE(kavtest::JRFErrorCode(*db), 0);
        manager->DeleteAllDatabases();
    }
}
