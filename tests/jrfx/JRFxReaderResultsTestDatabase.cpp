// The reader's results on the data model's road: database 7 of jrfxrd-results.zip opened as
// "file|7" through a data manager whose type-2 factory is the JRFx reader, states added
// with their scalar, vector, displacement and element results on the geometry the reader
// builds (the triangle's compact nodes sit at node-block positions 3, 7 and 9).
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOBoundingBox.h"
#include "BKODataElementResults.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOMetaData.h"
#include "BKONodes.h"

#include "JRFxAccessTestSupport.h"
#include "JRFxReaderOpenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using kavtest::ErrorText;

namespace
{
constexpr float kU = FLT_MAX;

struct Road
{
    Road()
    {
        manager = std::make_unique<BKDataManager>(nullptr);
        EXPECT_TRUE(manager->GetInterfaceDirectory()->AddFactory(new BKDataJRFxInterface(nullptr)));
        const std::string name = kavtest::JRFxArchive("jrfxrd-results.zip") + "|7";
        db = manager->AddCreateDatabaseFromFile(BKString(name.c_str()), 7,
                                                BKDataJRFxInterface::s_iInterfaceType);
        EXPECT_NE(db, nullptr);
        if (db)
        {
            EXPECT_TRUE(db->Open(nullptr)) << ErrorText(*db);
        }
    }
    BKDataFEMModel* Model(int stateID) const
    {
        BKDataState* state = db ? db->GetStateByID(stateID) : nullptr;
        return state ? state->GetFEMModel(1) : nullptr;
    }

    std::unique_ptr<BKDataManager> manager;
    BKDatabase* db = nullptr;
};

std::vector<float> Values(const BKDataScalarResult* result, int part)
{
    std::vector<float> out;
    const BKDataPartScalarResult* record = result ? result->GetPartResult(part) : nullptr;
    for (int i = 0; record && i < record->GetNumValues(); ++i)
        out.push_back(record->GetValue(i));
    return out;
}

TEST(JRFxReaderResultsRoad, StatesLoadEveryKindOfResult)
{
    Road road;
    ASSERT_NE(road.db, nullptr);
    BKIntPairArray scalars, vectors, elements;
    scalars.Add(BKIntPair(1, -1));
    scalars.Add(BKIntPair(2, -1));
    vectors.Add(BKIntPair(14, -1));
    elements.Add(BKIntPair(10, -1));
    BKIntArray displacements;
    displacements.Add(9);
    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    spec.m_paVectorResults = &vectors;
    spec.m_paElementResults = &elements;
    spec.m_paiDisplacements = &displacements;
    ASSERT_TRUE(road.db->AddState(1, &spec, false, nullptr)) << ErrorText(*road.db);

    BKDataFEMModel* model = road.Model(1);
    ASSERT_NE(model, nullptr);
    BKDataFEMGeometry* geometry = model->GetGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 3);
    const BKIntArray* positions = geometry->GetPart(1)->GetNodes()->GetSourceIndices();
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(std::vector<int>(positions->GetData(), positions->GetData() + positions->GetCount()),
              (std::vector<int>{3, 7, 9}));

    const BKDataScalarResult* nodal = model->GetScalarResult(BKIntPair(1, -1));
    EXPECT_EQ(Values(nodal, 0), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Values(nodal, 1), (std::vector<float>{3, 7, 9}));
    EXPECT_EQ(Values(nodal, 2), std::vector<float>{});
    EXPECT_EQ(Values(model->GetScalarResult(BKIntPair(2, -1)), 2),
              (std::vector<float>{5, 1, kU, 3}));

    const BKDataVectorResult* vector = model->GetVectorResult(BKIntPair(14, -1));
    ASSERT_NE(vector, nullptr);
    ASSERT_NE(vector->GetPartResult(2), nullptr);
    EXPECT_EQ(kavtest::Components(vector->GetPartResult(2)->GetVectors()),
              (std::vector<float>{2, 2, 2, kU, kU, kU, 1, 1, 1, kU, kU, kU}));

    const BKDataDisplacements* displacement = model->GetDisplacement(9);
    ASSERT_NE(displacement, nullptr);
    const BKNodes* moved = BKDataPartDisplacements::GetNodes(displacement->GetPartDisplacements(2));
    ASSERT_NE(moved, nullptr);
    // Each node moved by its vector; the nodes no vector reaches stay.
    ASSERT_NE(model->GetGeometry(), nullptr);
    const BKNodes& own = *model->GetGeometry()->GetPart(2)->GetNodes();
    ASSERT_EQ(moved->GetNumNodes(), own.GetNumNodes());
    BKVectorArray moves;
    for (int i = 0; i < own.GetNumNodes(); ++i)
    {
        const BKVector move = (*moved->GetCoordinates())[i] - (*own.GetCoordinates())[i];
        ASSERT_TRUE(moves.AddGrow(&move, 1));
    }
    EXPECT_EQ(kavtest::Components(&moves),
              (std::vector<float>{2, 2, 2, 0, 0, 0, 1, 1, 1, 0, 0, 0}));

    const BKDataElementResult* element = model->GetElementResultByID(BKIntPair(10, -1));
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->GetPartResult(0), nullptr);
    const BKDataElementResult1D* first = element->GetPartResult(0)->Get1DResult(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNumValues(), 3);
}

// The states share one geometry; each loads its own values.
TEST(JRFxReaderResultsRoad, EveryStateOfTheNodalScalar)
{
    Road road;
    ASSERT_NE(road.db, nullptr);
    BKIntPairArray scalars;
    scalars.Add(BKIntPair(1, -1));
    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    BKIntArray states;
    for (int s : {1, 2, 3})
        states.Add(s);
    ASSERT_TRUE(road.db->AddStates(states, &spec, false, nullptr)) << ErrorText(*road.db);
    const struct
    {
        int state;
        std::vector<float> parts[3];
    } cases[] = {
        {1, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 7, 9}, {}}},
        {2, {{100, 101, 102, 103, 104, 105, kU, kU, kU, kU}, {103, kU, kU}, {}}},
        {3, {{}, {}, {10, kU, kU, 40}}},
    };
    for (const auto& c : cases)
    {
        BKDataFEMModel* model = road.Model(c.state);
        ASSERT_NE(model, nullptr) << c.state;
        EXPECT_EQ(model->GetGeometry(), road.Model(1)->GetGeometry());
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Values(model->GetScalarResult(BKIntPair(1, -1)), p), c.parts[p])
                << "state " << c.state << ", part " << p;
    }
}

// The JRFx example and its JRF twin move the same nodes to the same places: the displaced
// nodes of every state span the same box in both files.
TEST(JRFxReaderResultsRoad, TheExampleIsDisplacedAsItsJRFTwin)
{
    struct File
    {
        std::string name;
        BKDataInterface* reader;
    };
    const File files[] = {{"hexblock.jrf", new BKAUInterfaceJRFKavrio6(nullptr)},
                          {"hexblock.jrfx|1", new BKDataJRFxInterface(nullptr)}};
    std::vector<std::vector<std::string>> boxes;
    for (const File& file : files)
    {
        SCOPED_TRACE(file.name);
        BKDatabase database;
        BKStringArray names;
        names.SetGrow(0, BKString((std::string(KAV_EXAMPLES_DIR) + "/" + file.name).c_str()));
        database.SetFileNames(names);
        database.SetInterface(file.reader);
        ASSERT_TRUE(database.Open(nullptr)) << ErrorText(database);
        const BKDatabaseMetaData& meta = *database.GetMetaData();
        ASSERT_GT(meta.m_apDisplacementInfo.GetCount(), 0);
        BKIntArray displacements;
        displacements.Add(meta.m_apDisplacementInfo.Get(0)->m_iID);
        BKIntArray states;
        meta.GetStateIDs(states);
        BKDataStateSpec spec;
        spec.m_paiDisplacements = &displacements;
        ASSERT_TRUE(database.AddStates(states, &spec, false, nullptr)) << ErrorText(database);
        std::vector<std::string> perState;
        for (int s = 0; s < states.GetCount(); ++s)
        {
            const BKDataFEMModel* model = database.GetStateByID(states[s])->GetFEMModelAt(0);
            ASSERT_NE(model, nullptr);
            const BKDataDisplacements* moved = model->GetDisplacement(displacements[0]);
            ASSERT_NE(moved, nullptr);
            BKBoundingBox box;
            box.SetUndefined();
            for (int p = 0; p < moved->GetNumParts(); ++p)
            {
                BKNodes* nodes = BKDataPartDisplacements::GetNodes(moved->GetPartDisplacements(p));
                BKBoundingBox partBox;
                if (nodes && nodes->GetBoundingBox(&partBox))
                    box.Expand(partBox);
            }
            char text[160];
            snprintf(text, sizeof text, "(%g %g %g) (%g %g %g)", box.m_vMin.x, box.m_vMin.y,
                     box.m_vMin.z, box.m_vMax.x, box.m_vMax.y, box.m_vMax.z);
            perState.push_back(text);
        }
        boxes.push_back(perState);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], boxes[1]);
}

// Two Quad_8 elements on eight nodes each, a scalar per element face node: 1 to 8 on the
// first element's faces list, 11 to 18 on the second's. Each element carries its 8 values,
// not its type's 18 surface indices, so the second's are its own.
TEST(JRFxReaderResultsRoad, FaceNodeValuesOfQuadraticShellsRunElementByElement)
{
    using namespace kavtest::jrfxmeta;
    EntryMap entries = SmallDatabase();
    std::string nodes, connectivity, values;
    for (int e = 0; e < 2; ++e)
    {
        for (int k = 0; k < 8; ++k)
        {
            nodes += std::to_string(k % 3 + 3 * e) + " " + std::to_string(k / 3) + " 0\n";
            connectivity += std::to_string(8 * e + k + 1) + (k < 7 ? " " : "\n");
            values += std::to_string(10 * e + k + 1) + "\n";
        }
    }
    entries["DB/Nodes/Nodes0001.xml"] =
        BlockXml("Nodes", 1, "WithID=\"false\"",
                 "<File Filename=\"Nodes\\Nodes0001.txt\" NumItems=\"16\" />");
    entries["DB/Nodes/Nodes0001.txt"] = nodes;
    entries["DB/Elements/Elements0001.xml"] =
        BlockXml("Elements", 1, "NodeBlock=\"1\" MapToNodeIDs=\"false\" WithID=\"false\"",
                 "<ElementGroup Type=\"Quad_8\"><File Filename=\"Elements\\Elements0001.txt\" "
                 "NumItems=\"2\" /></ElementGroup>");
    entries["DB/Elements/Elements0001.txt"] = connectivity;
    entries["DB/Results/Results0001.xml"] =
        BlockXml("Results", 1,
                 "Name=\"Face nodes\" ResultType=\"Scalar\" ResultMapping=\"SurfaceNode\" "
                 "ResultID=\"1\" SectionID=\"-1\"",
                 "<State ID=\"1\"><ResultValues><Value0>1</Value0></ResultValues></State>");
    entries["DB/ResultValues/ResultValues0001.xml"] = BlockXml(
        "ResultValues", 1,
        "MapToBlockID=\"1\" MapToBlockType=\"Elements\" NumDimensions=\"1\" WithID=\"false\"",
        "<File Filename=\"ResultValues\\ResultValues0001.txt\" NumItems=\"16\" />");
    entries["DB/ResultValues/ResultValues0001.txt"] = values;

    BKDataManager manager(nullptr);
    ASSERT_TRUE(manager.GetInterfaceDirectory()->AddFactory(new BKDataJRFxInterface(nullptr)));
    BKDatabase* db =
        manager.AddCreateDatabaseFromFile(BKString(DatabaseName(WriteArchive(entries), 9).c_str()),
                                          9, BKDataJRFxInterface::s_iInterfaceType);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->Open(nullptr)) << ErrorText(*db);
    BKIntPairArray scalars;
    scalars.Add(BKIntPair(1, -1));
    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    ASSERT_TRUE(db->AddState(1, &spec, false, nullptr)) << ErrorText(*db);

    const BKDataFEMModel* model = db->GetStateByID(1)->GetFEMModelAt(0);
    ASSERT_TRUE(model && model->GetGeometry() && model->GetGeometry()->GetNumParts() == 1);
    const BKDataFEMElements* elements = model->GetGeometry()->GetPart(0)->GetElements();
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->GetNumElements(), 2);
    const BKDataScalarResult* scalar = model->GetScalarResult(BKIntPair(1, -1));
    ASSERT_NE(scalar, nullptr);
    const BKDataPartScalarResult* part = scalar->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetMapping(), 5);
    EXPECT_EQ(Values(scalar, 0),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(part->GetElementValue(0, *elements, nullptr), 4.5f);
    EXPECT_EQ(part->GetElementValue(1, *elements, nullptr), 14.5f);
    EXPECT_EQ(part->GetElementValue(2, *elements, nullptr), kU);
}
} // namespace
