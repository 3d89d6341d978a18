// Picking a frame of two squares on the z axis, a surface part below an outline part: which
// parts each pick mode tries, and the frame index and state id every hit carries.
#include "FrameFixture.h"

#include "BKOBeamCrossSection.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

namespace
{
TEST(FramePickTest, PickModesChooseThePartsTried)
{
    BKFrameSet* frameSet = frametest::MakeSquareFrameSet(
        {{2, 0, 0, false, {255, 0, 0}}, {2, 5, 3, false, {0, 0, 255}}});
    struct Case
    {
        int mode;
        int part; // the part of the nearest hit, -1 none
    };
    // Mode 0 tries everything and so finds the nearer outline part; 3 and 5 keep to the
    // surface when it is hit; 6 tries derived items only.
    const Case cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, -1}, {9, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        BKPickRay ray;
        ray.m_vOrigin = BKVector(0.2f, 0.3f, 100.0f);
        ray.m_vDirection = BKVector(0, 0, -1);
        ray.m_iPickMode = c.mode;
        BKPickResult result;
        const bool hit = frameSet->Pick(ray, 0, result);
        ASSERT_EQ(hit, c.part >= 0);
        if (!hit)
        {
            EXPECT_EQ(result.GetNumItems(), 0);
            continue;
        }
        const BKPickItem* item = result.GetFirstItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_part.first, c.part);
        EXPECT_EQ(item->m_frame, BKIntPair(0, 7));
    }

    // An outline part alone is found by mode 5 once the others missed.
    frameSet->GetPartAttributes(0)->GetDrawAttributes().SetVisible(false);
    BKPickRay ray;
    ray.m_vOrigin = BKVector(0.2f, 0.3f, 100.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    ray.m_iPickMode = 5;
    BKPickResult result;
    ASSERT_TRUE(frameSet->Pick(ray, 0, result));
    EXPECT_EQ(result.GetFirstItem()->m_part.first, 1);
    BKRefCountClass::Release(frameSet);
}

// A frame set of one beam along x from (-5, 0, 0) to (5, 0, 0) whose element has the IORH of
// height 10 and flange widths 6 and 8 standing along z: its section's outline spans 8 x 10,
// its size is half that diagonal, 6.4.
BKFrameSet* MakeBeamFrameSet()
{
    auto* nodes = new BKNodes(false);
    EXPECT_TRUE(nodes->SetNumNodes(2));
    (*nodes->GetCoordinates())[0] = BKVector(-5, 0, 0);
    (*nodes->GetCoordinates())[1] = BKVector(5, 0, 0);
    nodes->ComputeBoundingBox();
    auto* elements = new BKDataFEMElements;
    EXPECT_TRUE(elements->Allocate(1, 2, false, false, false, 0, true));
    elements->SetElementType(BK_ELEMENT_BEAM);
    elements->SetElementStart(0, 0);
    const int beam[2] = {0, 1};
    elements->SetElementNodes(0, beam);
    auto* manager = new BKElementExpansionManager(3);
    EXPECT_TRUE(manager->SetNumItems(1, true));
    BKFloatArray values;
    for (float v : {0.0f, 0.0f, 10.0f, 6.0f, 1.0f, 0.5f, 8.0f, 2.0f})
        values.SetGrow(values.GetCount(), v);
    manager->SetExpansionIndex(0, manager->AddExpansion(BKCreateBeamCrossSection(0, values)));
    manager->SetDirection(0, BKVector(0, 0, 1));
    elements->SetElementExpansionManager(manager);
    auto* data = new BKDataFEMPart;
    data->SetElements(elements);
    data->SetNodes(nodes);

    auto* display = new BKDisplayNodes;
    display->SetNodes(nodes);
    auto* ifs = new BKPartIFS;
    EXPECT_TRUE(ifs->Allocate(1, 2, true, 0, false, false, false));
    const int local[2] = {0, 1};
    EXPECT_TRUE(ifs->AddPolygonIndexed(beam, local, 2, 0, 255));
    ifs->ComputeFixedPolygonSize();
    auto* part = new BKPart(BK_PART_TYPE_FEM);
    part->SetDisplayNodes(display);
    part->SetPartIFS(ifs);
    part->SetDataPart(data);
    part->SetIDs(BKPartKey(7, 1, 1, 10));
    part->UpdateBoundingBoxes(true, true, true);

    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    EXPECT_TRUE(frameSet->SetNumPartAttributes(1));
    EXPECT_TRUE(frameSet->SetNumFrames(1));
    auto* frame = new BKFrame;
    frame->SetStateID(7);
    frameSet->SetFrame(0, frame);
    EXPECT_TRUE(frame->SetNumParts(1));
    frame->SetPart(0, part);
    frameSet->GetPartAttributes(0)->GetDrawAttributes().SetVisible(true);
    return frameSet;
}

TEST(FramePickTest, AProfileBeamIsPickedWithinItsSectionSize)
{
    BKFrameSet* frameSet = MakeBeamFrameSet();
    BKElementExpansion* section = frameSet->GetFrame(0)
                                      ->GetPart(0)
                                      ->GetDataElements()
                                      ->GetElementExpansionManager()
                                      ->GetExpansionAt(0);
    struct Case
    {
        float y;
        bool enabled;
        bool hit;
    };
    // Rays down -z at 6 beside the line reach into the section's reach; at 7 they pass it;
    // a switched-off section leaves a bare line that nothing beside it picks.
    const Case cases[] = {
        {0, true, true}, {6, true, true}, {-6, true, true}, {7, true, false}, {6, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        section->m_bEnabled = c.enabled;
        BKPickRay ray;
        ray.m_vOrigin = BKVector(1, c.y, 100);
        ray.m_vDirection = BKVector(0, 0, -1);
        BKPickResult result;
        ASSERT_EQ(c.hit, frameSet->Pick(ray, 0, result));
        if (c.hit)
            EXPECT_EQ(result.GetFirstItem()->m_element.first, 0);
    }
    BKRefCountClass::Release(frameSet);
}
} // namespace
