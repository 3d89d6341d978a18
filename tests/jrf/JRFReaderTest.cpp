// The JRF reader through the data manager: opening, metadata, geometry and the results of
// every state, in each file form.
#include "JRFReaderTestSupport.h"

#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKOPartAttributes.h"
#include "BKOProgress.h"

#include <utility>

using namespace jrfreader;

namespace
{
// Nine nodes with ids 101..109 (109 unused), a face-set lid over the top nodes by node id,
// a hexahedron by node id, and per state a node scalar, a node vector and displacements.
// State 2 lists its scalars by node id, only for nodes 105 and 108.
const char* const kModel = R"(*NODES 1
%WITH_ID
101 0 0 0
102 1 0 0
103 1 1 0
104 0 1 0
105 0 0 1
106 1 0 1
107 1 1 1
108 0 1 1
109 5 5 5
*INDEXEDFACESET 20
%NODES #1
%NAME "Lid"
%MAP_NODE_IDS
%PART_ID 4
105 106 107 -108
*ELEMENTS 10
%NODES #1
%NAME "Block"
%MAP_NODE_IDS
%PART_ID 3
%HEXAHEDRONS
101 102 103 104 105 106 107 108
*KAVRIOGEOMETRY 1
%NAME "Model"
%INDEXEDFACESET
20
%ELEMENTS
10
*RESULTS 100
%PER_NODE #1
%DIMENSION 1
1
2
3
4
5
6
7
8
9
*RESULTS 101
%PER_NODE #1
%DIMENSION 1
%WITH_ID
108 80
105 50
*RESULTS 102
%PER_NODE #1
%DIMENSION 1
10
20
30
40
50
60
70
80
90
*KAVRIOSCALAR 1
%NAME "Temperature"
%STEP 1
100
%STEP 2
101
%STEP 3
102
*RESULTS 200
%PER_NODE #1
%DIMENSION 3
1 0 0
2 0 0
3 0 0
4 0 0
5 0 0
6 0 0
7 0 0
8 0 0
9 0 0
*KAVRIOVECTOR 2
%NAME "Velocity"
%STEP 1
200
*RESULTS 300
%PER_NODE #1
%DIMENSION 3
0 0 1
0 0 1
0 0 1
0 0 1
0 0 1
0 0 1
0 0 1
0 0 1
0 0 1
*KAVRIODISPLACEMENT 5
%NAME "Displacement"
%RELATIVE
%STEP 1
300
)";

const char* FileDetails(Form form)
{
    switch (form)
    {
    case Form::Text:
        return "JRF ASCII file";
    case Form::Binary:
        return "JRF Binary file";
    case Form::Compressed:
        return "JRF Binary file [Compressed]";
    default:
        return "JRF Vessa file (binary)";
    }
}

class JRFReaderTest : public ReaderFixture, public ::testing::WithParamInterface<Form>
{
protected:
    // Writes the text in the test's form, opens it, loads every state and gives the first
    // state's geometry (null after a failed assertion).
    const BKDataFEMGeometry* FirstGeometry(const std::string& text, const std::string& name)
    {
        const Form form = GetParam();
        const std::string path =
            Rewrite(WriteText(text, name + ".jrf"), form, name + "_" + FormName(form) + ".jrf");
        BKDatabase* db = Open(path);
        EXPECT_NE(db, nullptr);
        if (!db)
            return nullptr;
        const bool loaded = db->AddStates(StateIDs(*db), nullptr, false, nullptr);
        EXPECT_TRUE(loaded) << kavtest::JRFErrorChain(*db);
        return loaded ? Model(*db, StateIDs(*db)[0])->GetGeometry() : nullptr;
    }
};
} // namespace

TEST_P(JRFReaderTest, OpensListsAndLoadsEveryState)
{
    const Form form = GetParam();
    const std::string path = Rewrite(WriteText(kModel, "model.jrf"), form,
                                     std::string("model_") + FormName(form) + ".jrf");
    EXPECT_EQ(manager->DetectInterfaceTypeForFile(BKString(path.c_str())), 1);
    BKDatabase* db = Open(path);
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    EXPECT_EQ(kavtest::U8(meta.m_sFileDetails), FileDetails(form));
    EXPECT_EQ(kavtest::U8(meta.m_sStepLabel), "Step");
    ASSERT_EQ(Ints(StateIDs(*db)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kavtest::U8(meta.m_apStateInfo.Get(1)->GetName()), "Step : 2");
    ASSERT_EQ(meta.m_apFEMGeometryInfo.GetCount(), 1);
    const BKDataFEMGeometryInfo& geometryInfo = *meta.m_apFEMGeometryInfo.Get(0);
    EXPECT_EQ(kavtest::U8(geometryInfo.GetName()), "Model");
    ASSERT_EQ(geometryInfo.m_apPartInfo.GetCount(), 2);
    EXPECT_EQ(geometryInfo.m_apPartInfo.Get(0)->GetID(), 4);
    EXPECT_EQ(kavtest::U8(geometryInfo.m_apPartInfo.Get(0)->GetName()), "Lid");
    EXPECT_EQ(kavtest::U8(geometryInfo.m_apPartInfo.Get(1)->GetName()), "Block");
    ASSERT_EQ(meta.m_apScalarInfo.GetCount(), 1);
    EXPECT_EQ(kavtest::U8(meta.m_apScalarInfo.Get(0)->GetName()), "Temperature");
    EXPECT_EQ(meta.m_apScalarInfo.Get(0)->m_mapping, 1);
    ASSERT_EQ(meta.m_apVectorInfo.GetCount(), 1);
    EXPECT_EQ(meta.m_apVectorInfo.Get(0)->GetID(), 2);
    ASSERT_EQ(meta.m_apDisplacementInfo.GetCount(), 1);
    EXPECT_EQ(meta.m_apDisplacementInfo.Get(0)->GetID(), 5);
    EXPECT_EQ(meta.m_apFEMModelInfo.GetCount(), 1);

    LoadSpec load({1}, {2}, {5});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    // Expected scalars of the hexahedron's nodes (node block positions 0..7) per state.
    const std::vector<std::vector<float>> hexValues = {
        {1, 2, 3, 4, 5, 6, 7, 8}, {U, U, U, U, 50, U, U, 80}, {10, 20, 30, 40, 50, 60, 70, 80}};
    for (int s = 1; s <= 3; ++s)
    {
        SCOPED_TRACE(s);
        BKDataFEMModel* model = Model(*db, s);
        ASSERT_NE(model, nullptr);
        BKDataFEMGeometry* geometry = model->GetGeometry();
        ASSERT_NE(geometry, nullptr);
        ASSERT_EQ(geometry->GetNumParts(), 2);
        const BKDataFEMPart* lid = geometry->GetPart(0);
        const BKDataFEMPart* hex = geometry->GetPart(1);
        ASSERT_TRUE(lid && hex);
        EXPECT_EQ(lid->GetID(), 4);
        EXPECT_EQ(hex->GetID(), 3);
        // Only used nodes, renumbered in node block order, with ids and positions kept.
        EXPECT_EQ(Ints(lid->GetNodes()->GetNodeIDs()), (std::vector<int>{105, 106, 107, 108}));
        EXPECT_EQ(Ints(lid->GetNodes()->GetSourceIndices()), (std::vector<int>{4, 5, 6, 7}));
        EXPECT_EQ(Ints(&lid->GetIFS()->GetConnectivity()), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(hex->GetNumNodes(), 8);
        ASSERT_EQ(hex->GetNumElements(), 1);
        EXPECT_EQ(hex->GetElements()->GetElementNodes(0)[7], 7);

        BKDataScalarResult* scalar = model->GetScalarResult(BKIntPair(1, -1));
        ASSERT_NE(scalar, nullptr);
        EXPECT_EQ(Values(scalar->GetPartValues(1)), hexValues[s - 1]);
        EXPECT_EQ(Values(scalar->GetPartValues(0)),
                  std::vector<float>(hexValues[s - 1].begin() + 4, hexValues[s - 1].end()));
        EXPECT_EQ(scalar->GetPartResult(1)->GetMapping(), 1);

        // A result given at step 1 only serves every later state.
        BKDataVectorResult* vector = model->GetVectorResult(BKIntPair(2, -1));
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(vector->GetPartResult(1)->GetVector(6), BKVector(7, 0, 0));
        BKDataDisplacements* displacement = model->GetDisplacement(5);
        ASSERT_NE(displacement, nullptr);
        const BKNodes* moved = displacement->GetPartDisplacements(1)->GetNodes();
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ((*moved->GetCoordinates())[6], BKVector(1, 1, 2));
    }
    // States share the geometry by its id.
    EXPECT_EQ(Model(*db, 1)->GetGeometry(), Model(*db, 3)->GetGeometry());
}

// Two element blocks over all nodes of one node block (the part may take the node block's
// arrays over, the next one must still find them) and a third over some of them.
TEST_P(JRFReaderTest, PartsSharingANodeBlockKeepTheirOwnNodes)
{
    const BKDataFEMGeometry* geometry = FirstGeometry(R"(*NODES 1
%WITH_ID
11 0 0 0
12 1 0 0
13 0 1 0
*ELEMENTS 10
%NODES #1
%MAP_NODE_IDS
%PART_ID 1
%TRIANGLES
11 12 13
*ELEMENTS 11
%NODES #1
%MAP_NODE_IDS
%PART_ID 2
%TRIANGLES
13 12 11
*ELEMENTS 12
%NODES #1
%MAP_NODE_IDS
%PART_ID 3
%BEAMS
13 12
*KAVRIOGEOMETRY 1
%ELEMENTS
10
11
12
)",
                                                      "shared");
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 3);
    const struct
    {
        std::vector<int> ids, sources, connectivity;
    } expected[] = {{{11, 12, 13}, {0, 1, 2}, {0, 1, 2}},
                    {{11, 12, 13}, {0, 1, 2}, {2, 1, 0}},
                    {{12, 13}, {1, 2}, {1, 0}}};
    for (int p = 0; p < 3; ++p)
    {
        SCOPED_TRACE(p);
        const BKDataFEMPart* part = geometry->GetPart(p);
        ASSERT_TRUE(part && part->GetNodes() && part->GetElements());
        const BKNodes& nodes = *part->GetNodes();
        EXPECT_EQ(Ints(nodes.GetNodeIDs()), expected[p].ids);
        EXPECT_EQ(Ints(nodes.GetSourceIndices()), expected[p].sources);
        EXPECT_EQ(Ints(part->GetElements()->m_aiConnectivity), expected[p].connectivity);
        ASSERT_EQ(nodes.GetCoordinates()->GetCount(), static_cast<int>(expected[p].ids.size()));
        const BKVector positions[] = {BKVector(0, 0, 0), BKVector(1, 0, 0), BKVector(0, 1, 0)};
        for (int n = 0; n < nodes.GetCoordinates()->GetCount(); ++n)
            EXPECT_EQ((*nodes.GetCoordinates())[n], positions[expected[p].sources[n]]);
    }
}

// Parts of a few nodes each and a part of many beside them in one node block of 100 nodes,
// by node id and by index: each keeps its used nodes in block order, whatever the parts
// before it used.
TEST_P(JRFReaderTest, PartsOfFewNodesInABigNodeBlockKeepTheirOwnNodes)
{
    std::string text = "*NODES 1\n%WITH_ID\n";
    for (int i = 0; i < 100; ++i)
        text += std::to_string(1000 + i) + " " + std::to_string(i) + " 0 0\n";
    std::string chain;
    for (int i = 20; i < 33; ++i)
        chain += std::to_string(1000 + i) + " " + std::to_string(1001 + i) + "\n";
    text += "*ELEMENTS 10\n%NODES #1\n%MAP_NODE_IDS\n%PART_ID 1\n%TRIANGLES\n"
            "1090 1003 1050\n1003 1090 1099\n"
            "*ELEMENTS 11\n%NODES #1\n%MAP_NODE_IDS\n%PART_ID 2\n%BEAMS\n" +
            chain +
            "*ELEMENTS 12\n%NODES #1\n%MAP_NODE_INDICES\n%PART_ID 3\n%TRIANGLES\n51 21 4\n"
            "*ELEMENTS 13\n%NODES #1\n%MAP_NODE_IDS\n%PART_ID 4\n%BEAMS\n1020 1099\n"
            "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n11\n12\n13\n";
    const BKDataFEMGeometry* geometry = FirstGeometry(text, "fewnodes");
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 4);
    std::vector<int> chainSources;
    std::vector<int> chainConnectivity;
    for (int i = 0; i < 14; ++i)
        chainSources.push_back(20 + i);
    for (int i = 0; i < 13; ++i)
        chainConnectivity.insert(chainConnectivity.end(), {i, i + 1});
    const struct
    {
        std::vector<int> sources, connectivity;
    } expected[] = {{{3, 50, 90, 99}, {2, 0, 1, 0, 2, 3}},
                    {chainSources, chainConnectivity},
                    {{3, 20, 50}, {2, 1, 0}},
                    {{20, 99}, {0, 1}}};
    for (int p = 0; p < 4; ++p)
    {
        SCOPED_TRACE(p);
        const BKDataFEMPart* part = geometry->GetPart(p);
        ASSERT_TRUE(part && part->GetNodes() && part->GetElements());
        const BKNodes& nodes = *part->GetNodes();
        const std::vector<int>& sources = expected[p].sources;
        EXPECT_EQ(Ints(nodes.GetSourceIndices()), sources);
        EXPECT_EQ(Ints(part->GetElements()->m_aiConnectivity), expected[p].connectivity);
        ASSERT_EQ(nodes.GetCoordinates()->GetCount(), static_cast<int>(sources.size()));
        for (size_t n = 0; n < sources.size(); ++n)
        {
            EXPECT_EQ((*nodes.GetNodeIDs())[static_cast<int>(n)], 1000 + sources[n]);
            EXPECT_EQ((*nodes.GetCoordinates())[static_cast<int>(n)],
                      BKVector(static_cast<float>(sources[n]), 0, 0));
        }
    }
}

namespace
{
// At each percentage a geometry read reports: which of the node blocks 1, 2 and element
// blocks 10, 11, 12 hold their data.
class BlockDataWatch : public BKProgress
{
public:
    explicit BlockDataWatch(const JRFParser& parser) : m_parser(parser) {}
    void OnPercent(int percent) override
    {
        std::string held;
        for (const auto& [type, id] :
             {std::pair{JRF_NODES, 1}, std::pair{JRF_NODES, 2}, std::pair{JRF_ELEMENTS, 10},
              std::pair{JRF_ELEMENTS, 11}, std::pair{JRF_ELEMENTS, 12}})
        {
            const JRFBlock* block = m_parser.FindBlock(type, id);
            held += block && block->IsDataRead() ? '1' : '0';
        }
        seen.emplace_back(percent, held);
    }
    std::vector<std::pair<int, std::string>> seen;

private:
    const JRFParser& m_parser;
};
} // namespace

// Each part of a geometry uses some of the nodes of its node block (so no part takes the
// block's arrays over): a node or element block holds its data up to the last part that
// uses it, and no longer, so that a geometry of several big node blocks holds one at a time.
TEST(JRFReaderGeometry, BlocksAreFreedOnceTheLastPartUsingThemIsBuilt)
{
    const std::string path = WriteText(R"(*NODES 1
0 0 0
1 0 0
0 1 0
1 1 0
*NODES 2
0 0 1
1 0 1
0 1 1
1 1 1
*ELEMENTS 10
%NODES #1
%PART_ID 1
%TRIANGLES
1 2 3
*ELEMENTS 11
%NODES #1
%PART_ID 2
%TRIANGLES
2 3 4
*ELEMENTS 12
%NODES #2
%PART_ID 3
%TRIANGLES
1 2 4
*KAVRIOGEOMETRY 1
%ELEMENTS
10, 11, 12
)",
                                       "parts.jrf");
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(path.c_str()));
    ASSERT_TRUE(reader.Open(files, nullptr)) << kavtest::JRFErrorChain(reader);
    BKFEMGeometrySpec spec;
    spec.m_iStateID = 1;
    spec.m_iGeometryID = 1;
    auto* geometry = new BKDataFEMGeometry;
    BKRefCountClass::AddRef(geometry);
    BlockDataWatch watch(*reader.GetParser());
    EXPECT_TRUE(reader.GetGeometry(spec, *geometry, &watch)) << kavtest::JRFErrorChain(reader);
    EXPECT_EQ(geometry->GetNumParts(), 3);
    BKRefCountClass::Release(geometry);
    const std::vector<std::pair<int, std::string>> expected = {
        {33, "10000"}, {66, "00000"}, {100, "00000"}, {100, "00000"}};
    EXPECT_EQ(watch.seen, expected);
}

// Each geometry step has a part info per listed block, in list order: a face-set block and an
// element block of the same block ID are two parts; a block without a part ID takes its
// position in the step + 1 (and its name from that id) wherever it is listed; a coloured
// block's attributes name the part in each geometry.
TEST(JRFReaderMetaData, PartInfosOfEveryGeometryStep)
{
    const std::string path = WriteText(R"(*NODES 1
0 0 0
1 0 0
0 1 0
*INDEXEDFACESET 10
%NODES #1
%NAME "Skin"
%PART_ID 7
1 2 -3
*ELEMENTS 10
%NODES #1
%PART_ID 8
%COLORS 1 0.5 0
%TRIANGLES
1 2 3
*ELEMENTS 11
%NODES #1
%TRIANGLES
1 2 3
*KAVRIOGEOMETRY 1
%STEP 1
%INDEXEDFACESET
10
%ELEMENTS
10, 11
%STEP 2
11, 10
)",
                                       "partinfos.jrf");
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(path.c_str()));
    ASSERT_TRUE(reader.Open(files, nullptr)) << kavtest::JRFErrorChain(reader);
    BKDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(reader.GetFileDetails(&meta, nullptr)) << kavtest::JRFErrorChain(reader);

    struct Part
    {
        int id;
        const char* name;
        bool coloured;
    };
    const std::vector<std::vector<Part>> expected = {
        {{7, "Skin", false}, {8, "Part 8", true}, {3, "Part 3", false}},
        {{1, "Part 1", false}, {8, "Part 8", true}}};
    ASSERT_EQ(meta.m_apFEMGeometryInfo.GetCount(), 2);
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        const BKDataFEMGeometryInfo& info = *meta.m_apFEMGeometryInfo.Get(g);
        EXPECT_EQ(info.GetID(), g + 1);
        ASSERT_EQ(info.m_apPartInfo.GetCount(), static_cast<int>(expected[g].size()));
        for (int p = 0; p < info.m_apPartInfo.GetCount(); ++p)
        {
            SCOPED_TRACE(p);
            const BKDataFEMPartInfo& part = *info.m_apPartInfo.Get(p);
            EXPECT_EQ(part.GetID(), expected[g][p].id);
            EXPECT_EQ(kavtest::U8(part.GetName()), expected[g][p].name);
            const auto* attributes =
                dynamic_cast<const BKFrameSetPartAttributes*>(part.GetAttributes());
            ASSERT_EQ(attributes != nullptr, expected[g][p].coloured);
            if (!attributes)
                continue;
            int partID = 0;
            int geometryID = 0;
            attributes->GetPartIDs(&partID, &geometryID);
            EXPECT_EQ(partID, 8);
            EXPECT_EQ(geometryID, g + 1);
            const float* diffuse = attributes->GetMaterialAttributes().GetDiffuse(true);
            EXPECT_EQ(std::vector<float>(diffuse, diffuse + 3), (std::vector<float>{1, 0.5f, 0}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFReaderTest,
                         ::testing::Values(Form::Text, Form::Binary, Form::Compressed, Form::Vessa),
                         [](const auto& info) { return std::string(FormName(info.param)); });
