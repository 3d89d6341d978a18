// Picking a frame of two squares on the z axis, a surface part below an outline part: which
// parts each pick mode tries, and the frame index and state id every hit carries.
#include "FrameFixture.h"

#include "BKOSelection.h"

#include <gtest/gtest.h>

namespace
{
TEST(FramePickTest, PickModesChooseThePartsTried)
{
    BKFrameSet* frameSet =
        frametest::MakeSquareFrameSet({{2, 0, 0, false, {255, 0, 0}}, {2, 5, 3, false, {0, 0, 255}}});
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
} // namespace
