// Stereo eye frusta without GL: the off-axis boxes of both eyes, which meet at the focal
// distance, and the focal distance of each focus mode from the view's camera.
#include "BKONavigationHandler.h"
#include "BKOStereo.h"
#include "BKOView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Where the eye's frustum edge x at the near plane meets the plane at distance d, seen from
// the eye shifted sideways by its offset.
float EdgeAt(float edge, float eyeOffset, float nearDist, float d)
{
    return eyeOffset + edge * d / nearDist;
}

TEST(StereoFrustum, EyesAreOffsetSymmetricallyAndMeetAtTheFocalDistance)
{
    const BKFloatRect box(-1.0f, -0.75f, 1.0f, 0.75f);
    struct Case
    {
        float nearDist, focal, separation, asymmetry;
        float offset; // of the right eye
    } cases[] = {
        // 7 % of the focal plane's width (2 x 10) apart, half to each side.
        {1.0f, 10.0f, 1.0f, 1.0f, 0.7f},
        {1.0f, 10.0f, 2.0f, 1.0f, 1.4f},
        {0.5f, 4.0f, 1.0f, 1.0f, 0.56f},
        // Without asymmetry only the eyes move.
        {1.0f, 10.0f, 1.0f, 0.0f, 0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.nearDist << " " << c.focal << " " << c.separation << " " << c.asymmetry);
        BKFloatRect left, right;
        float leftOffset = 0.0f, rightOffset = 0.0f;
        BKComputeStereoFrustum(right, true, c.nearDist, 100.0f, box, c.focal, c.separation,
                               c.asymmetry, rightOffset);
        BKComputeStereoFrustum(left, false, c.nearDist, 100.0f, box, c.focal, c.separation,
                               c.asymmetry, leftOffset);
        EXPECT_NEAR(rightOffset, c.offset, 1e-5f);
        EXPECT_NEAR(leftOffset, -c.offset, 1e-5f);
        // Heights stay; the boxes move by equal amounts in opposite directions.
        EXPECT_EQ(right.y0, box.y0);
        EXPECT_EQ(right.y1, box.y1);
        EXPECT_NEAR(right.x1 - right.x0, box.x1 - box.x0, 1e-5f);
        EXPECT_NEAR(right.x0 - box.x0, -(left.x0 - box.x0), 1e-6f);
        if (c.asymmetry == 0.0f)
        {
            EXPECT_EQ(right.x0, box.x0);
            EXPECT_EQ(left.x1, box.x1);
            continue;
        }
        // Both frusta cover the focal plane exactly as the centred one does.
        for (const auto& [l, r, centred] :
             {std::tuple{left.x0, right.x0, box.x0}, std::tuple{left.x1, right.x1, box.x1}})
        {
            const float expected = EdgeAt(centred, 0.0f, c.nearDist, c.focal);
            EXPECT_NEAR(EdgeAt(l, leftOffset, c.nearDist, c.focal), expected, 1e-4f);
            EXPECT_NEAR(EdgeAt(r, rightOffset, c.nearDist, c.focal), expected, 1e-4f);
        }
    }
}

class StereoView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.SetViewport(0, 0, 400, 300);
        ASSERT_TRUE(view.SetClipPlanes(2.0f, 50.0f));
        // The eye at 10 on z looking down at the origin.
        ASSERT_TRUE(view.GetNavigationHandler()->SetViewpoint(
            BKVector(0.0f, 0.0f, 10.0f), BKVector(0.0f, 0.0f, 0.0f), BKVector(0.0f, 1.0f, 0.0f)));
        stereo = view.GetViewSettings()->GetStereo();
        ASSERT_NE(stereo, nullptr);
    }
    float Focal()
    {
        BKFloatRect box;
        float nearDist = 0.0f, offset = 0.0f, focal = 0.0f;
        stereo->GetEyeFrustum(box, true, view, nearDist, offset, &focal);
        EXPECT_EQ(nearDist, 2.0f);
        return focal;
    }

    BKView view{1};
    BKStereo* stereo = nullptr;
};

TEST_F(StereoView, FocalDistanceOfEachFocusMode)
{
    EXPECT_FALSE(stereo->IsEnabled());
    EXPECT_EQ(stereo->GetFocusMode(), BK_STEREO_FOCUS_ROTATION_POINT);
    struct Case
    {
        const char* name;
        int mode;
        BKVector point;
        float focal;
    } cases[] = {
        {"rotation point 3 in front", BK_STEREO_FOCUS_ROTATION_POINT, BKVector(0, 0, 7), 3.0f},
        // Only the distance along the viewing direction counts.
        {"focus point off axis", BK_STEREO_FOCUS_FIXED_POINT, BKVector(4, -2, -1), 11.0f},
        {"focus point behind the eye", BK_STEREO_FOCUS_FIXED_POINT, BKVector(0, 0, 12), 1.0f},
        {"focus point in the eye", BK_STEREO_FOCUS_FIXED_POINT, BKVector(5, 0, 10), 1.0f},
        {"fixed distance", BK_STEREO_FOCUS_FIXED_DISTANCE, BKVector(0, 0, 7), 6.5f},
        {"unknown mode as fixed", 9, BKVector(0, 0, 7), 6.5f},
    };
    stereo->SetFocalDistance(6.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        stereo->SetFocusMode(c.mode);
        stereo->SetFocusPoint(c.point);
        view.GetNavigationHandler()->SetRotationPoint(c.point, 0);
        EXPECT_NEAR(Focal(), c.focal, 1e-5f);
    }
}

TEST_F(StereoView, EyeBoxIsTheZoomedProjectionBoxShifted)
{
    stereo->SetFocusMode(BK_STEREO_FOCUS_FIXED_DISTANCE);
    stereo->SetFocalDistance(8.0f);
    stereo->SetEyeSeparationFactor(0.5f);
    stereo->SetFrustumAsymmetryFactor(0.0f);
    view.GetNavigationHandler()->SetZoomFactor(2.0f);
    const BKFloatRect f = view.GetFrustum();
    BKFloatRect box;
    float nearDist = 0.0f, offset = 0.0f;
    stereo->GetEyeFrustum(box, false, view, nearDist, offset, nullptr);
    EXPECT_FLOAT_EQ(box.x0, f.x0 / 2.0f);
    EXPECT_FLOAT_EQ(box.y1, f.y1 / 2.0f);
    // The zoomed width at the near plane, scaled to the focal plane.
    const float width = (f.x1 - f.x0) / 2.0f;
    EXPECT_NEAR(offset, -width * (8.0f / 2.0f) * 0.07f * 0.5f * 0.5f, 1e-5f);
}
} // namespace
