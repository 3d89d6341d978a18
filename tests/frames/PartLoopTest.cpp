// The part loop of the frame generator: surfaces by set mode with their complement meshes,
// level-of-detail parts from the data parts, parts it leaves alone, the computed features
// it discards when the geometry changes, the displaced range of the models, and the timing
// traces of each run.
#include "GeneratorFixture.h"

#include "../foundation/TimingTraces.h"

#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"

namespace
{
using framestest::FrameGeneratorTest;

int Polygons(const BKPartIFS* ifs)
{
    return ifs ? ifs->GetNumPolygons() : -1;
}

TEST_F(FrameGeneratorTest, SetModeChoosesTheSurfaceAndTheComplementTheRest)
{
    // Set 0 holds both elements of part 1 and the hexahedron of part 2, nothing of part 5.
    // Counts are polygons per part position; -1 is no surface at all.
    struct Case
    {
        int mode;
        bool complement;
        int surface[3];
        int rest[3];
    };
    const Case cases[] = {
        {0, true, {2, 6, 1}, {-1, -1, -1}},
        {1, false, {2, 6, 0}, {-1, -1, -1}},
        {1, true, {2, 6, 0}, {0, 0, 1}},
        {2, true, {0, 0, 1}, {2, 6, 0}},
    };
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << c.complement);
        Generator().SetSetMode(c.mode);
        frameSet->GetFrameSetAttributes()->SetComplementMesh(c.complement);
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
        const BKFrame& frame = *frameSet->GetFrame(0);
        ASSERT_EQ(frame.GetNumParts(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const BKPart& part = *frame.GetPart(i);
            EXPECT_EQ(Polygons(part.GetPartIFS()), c.surface[i]) << i;
            EXPECT_EQ(Polygons(part.GetComplementIFS()), c.rest[i]) << i;
            if (part.GetComplementIFS())
            {
                ASSERT_NE(part.GetComplementNodes(), nullptr);
                EXPECT_EQ(part.GetComplementNodes()->GetNodes(), part.GetDataPart()->GetNodes());
            }
        }
    }
}

TEST_F(FrameGeneratorTest, VisibleSetsAreLoadedWithEachStateAndTheirFailureEndsTheRun)
{
    BKDatabase* database = OpenDatabase();
    Use(database, {1, 2});
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    Generator().SetSetMode(1);
    Reader(database)->ClearCalls();
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_GE(Reader(database)->CountCalls("set"), 1);
    EXPECT_EQ(Polygons(frameSet->GetFrame(1)->GetPart(2)->GetPartIFS()), 0);

    Use(OpenDatabase({"MEMDB", "fail set 1234"}, "failing.mem"), {1, 2});
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(ErrorCode(Generator()), 1100);
    EXPECT_EQ(ErrorMessage(Generator()), "Error creating display model");
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    EXPECT_FALSE(frameSet->IsDrawingBlocked());
}

TEST_F(FrameGeneratorTest, LevelOfDetailPartsFollowTheDataPart)
{
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKPart& part = *frameSet->GetFrame(0)->GetPart(0);
    EXPECT_EQ(part.GetNumLODParts(), 0);

    // A coarse stand-in: the part's own face set over nodes of its own.
    BKDataFEMPart& data = *part.GetDataPart();
    auto* coarse = new BKDataFEMPartLOD;
    auto* nodes = new BKNodes(false);
    ASSERT_TRUE(nodes->SetNumNodes(data.GetNumNodes()));
    for (int i = 0; i < data.GetNumNodes(); ++i)
        (*nodes->GetCoordinates())[i] = (*data.GetNodes()->GetCoordinates())[i];
    coarse->SetNodes(nodes);
    coarse->SetIFS(part.GetPartIFS());
    coarse->SetSwitchDistance(40.0f);
    ASSERT_TRUE(data.GetLODParts().SetAtGrow(0, coarse));

    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(part.GetNumLODParts(), 1);
    const BKPartLOD* lod = part.GetLODPart(0);
    EXPECT_EQ(lod->GetDistance(), 40.0f);
    EXPECT_EQ(lod->GetPartIFS(), part.GetPartIFS());
    ASSERT_NE(lod->GetDisplayNodes(), nullptr);
    EXPECT_EQ(lod->GetDisplayNodes()->GetNodes(), nodes);
    EXPECT_NE(lod->GetDisplayNodes()->GetNodeNormals(), nullptr);

    // Unchanged data keeps the LOD part; a data part without them drops them.
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(part.GetLODPart(0), lod);
    data.DeleteLODParts();
    data.GetLODParts().SetSize(0);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(part.GetNumLODParts(), 0);
}

TEST_F(FrameGeneratorTest, ForeignPartsStayAndFeaturesGoWithTheGeometry)
{
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKFrame& frame = *frameSet->GetFrame(0);
    auto* foreign = new BKPart(-1);
    foreign->SetIDs(BKPartKey(-1, 9, 99, 77));
    ASSERT_EQ(frame.AddPart(foreign), 3);
    auto* plane = new BKDisplayCutPlane;
    ASSERT_TRUE(frame.GetDisplayCutPlanes()->SetAtGrow(0, plane));

    // Nothing changed: the features stay; the foreign part is kept behind the FEM parts.
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frame.GetNumParts(), 4);
    EXPECT_EQ(frame.GetPart(3), foreign);
    EXPECT_EQ(foreign->GetIndex(), 3);
    ASSERT_EQ(frame.GetNumDisplayCutPlanes(), 1);
    EXPECT_EQ(frame.GetDisplayCutPlane(0), plane);

    // Another state in the frame: the features are computed again, the foreign part stays.
    ASSERT_TRUE(Generator().SetStateID(2));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frameSet->GetFrame(0), &frame);
    EXPECT_EQ(frame.GetNumDisplayCutPlanes(), 0);
    ASSERT_EQ(frame.GetNumParts(), 4);
    EXPECT_EQ(frame.GetPart(3), foreign);
}

TEST_F(FrameGeneratorTest, DisplacedRangeOfTheModelsIsComputed)
{
    Use(OpenDatabase(), {2});
    Generator().SetDisplacementResultID(0);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKDataState& state = *frameSet->GetFrame(0)->GetDataState();
    int models = 0;
    for (int k = 0; k < state.GetNumFEMModels(); ++k)
    {
        const BKDataFEMModel* model = state.GetFEMModelAt(k);
        const BKDataDisplacements* displacements = model ? model->GetDisplacement(0) : nullptr;
        if (!displacements)
            continue;
        ++models;
        EXPECT_GT(displacements->GetRange().maximum, 0.0f);
        EXPECT_LE(displacements->GetRange().minimum, displacements->GetRange().maximum);
    }
    EXPECT_GT(models, 0);
}

TEST_F(FrameGeneratorTest, TimingTracesMarkEachPartLoopAndItsTotal)
{
    Use(OpenDatabase(), {1, 2});
    kavtest::TimingTraces traces;
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const std::string loop = "0: BKFrameGenerator::UpdateFrameParts: part loop";
    const std::string total = "1: BKFrameGenerator::UpdateFrameParts: Total";
    EXPECT_EQ(traces.Steps("BKFrameGenerator::UpdateFrameParts"),
              (std::vector<std::string>{loop, total, loop, total}));
}

TEST_F(FrameGeneratorTest, TimingTracesBracketTheFringeVisibilityUpdate)
{
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKFrame* frame = frameSet->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    kavtest::TimingTraces traces;
    frame->UpdateFringeVisibility(true);
    // Nothing to do, nothing traced.
    frame->UpdateFringeVisibility(false);
    EXPECT_EQ(traces.Steps("BKFrame::UpdateFringeVisibility()"),
              (std::vector<std::string>{"0: BKFrame::UpdateFringeVisibility()"}));
}
} // namespace
