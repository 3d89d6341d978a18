// Navigation through the real view: the handler's moves seen in the view's image of the
// plate, with only the axis cross and the info box switched off.
#include "ViewGLFixture.h"

#include "BKONavigationHandler.h"

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::Extent;
using viewtest::ToRGB;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr BKRGBColor kBackground(10, 10, 10);

class ViewNavigationGL : public viewtest::ViewGL
{
protected:
    void ShowPlate(bool perspective)
    {
        OpenView(kWidth, kHeight);
        BKFrameSet* plate = MakePlate(10, 5);
        ASSERT_NE(plate, nullptr);
        HideLegends(*plate);
        BKViewSettings& settings = *m_view->GetViewSettings();
        settings.GetBackground()->SetColor(kBackground);
        settings.GetAxisCross()->SetShowFixed(false);
        settings.GetInfoBox()->SetShow(false);
        settings.SetShowStateInfo(false);
        ASSERT_EQ(m_view->AddFrameSet(plate), 0);
        m_view->SetPerspective(perspective, false);
        m_view->ResetView(false);
    }
    Box PlateInImage() { return Extent(DrawAndRead(), ToRGB(kBackground), kWidth); }
    // How far the plate reaches from the view's centre, as a share of the half width or
    // half height, whichever is more (in perspective its picture is not centred).
    static float Fill(const Box& plate, int width, int height)
    {
        const float cx = width / 2.0f, cy = height / 2.0f;
        return std::max(std::max(cx - plate.x0, plate.x1 + 1.0f - cx) / cx,
                        std::max(cy - plate.y0, plate.y1 + 1.0f - cy) / cy);
    }
    BKNavigationHandler& Handler() { return *m_view->GetNavigationHandler(); }
    // One drag in window pixels (y downward), as the view widget sends it.
    void Drag(int mode, int ax, int ay, int bx, int by)
    {
        Handler().BeginNavigationAt(mode, ax, ay);
        EXPECT_TRUE(Handler().MouseMove(bx, by, true));
        Handler().EndNavigation(true);
    }
};

// In both projections; a parallel one shows the same frustum height at every depth.
TEST_F(ViewNavigationGL, PanMovesThePictureWithTheMouse)
{
    struct Case
    {
        bool perspective;
        int dx, dy;
    };
    for (const Case& c : {Case{true, 37, -23}, Case{false, -41, 17}})
    {
        SCOPED_TRACE(c.perspective);
        ShowPlate(c.perspective);
        const Box before = PlateInImage();
        ASSERT_FALSE(before.Empty());
        // The plate lies at the rotation point's depth.
        Drag(BKNavigationHandler::MODE_PAN, 200, 150, 200 + c.dx, 150 + c.dy);
        const Box after = PlateInImage();
        // Window y grows downward, image rows upward.
        EXPECT_NEAR(after.x0 - before.x0, c.dx, 1);
        EXPECT_NEAR(after.x1 - before.x1, c.dx, 1);
        EXPECT_NEAR(after.y0 - before.y0, -c.dy, 1);
        EXPECT_NEAR(after.y1 - before.y1, -c.dy, 1);
    }
}

TEST_F(ViewNavigationGL, WheelStepZoomsByTheFactor)
{
    for (bool perspective : {true, false})
    {
        SCOPED_TRACE(perspective);
        ShowPlate(perspective);
        const Box before = PlateInImage();
        // A wheel step is a zoom drag of a fifth of the height.
        Drag(BKNavigationHandler::MODE_ZOOM, 200, 150, 200, 150 - kHeight / 5);
        const Box after = PlateInImage();
        const float widthRatio = (after.x1 - after.x0 + 1.0f) / (before.x1 - before.x0 + 1.0f);
        const float heightRatio = (after.y1 - after.y0 + 1.0f) / (before.y1 - before.y0 + 1.0f);
        EXPECT_NEAR(widthRatio, 1.2f, 0.02f);
        EXPECT_NEAR(heightRatio, 1.2f, 0.03f);
        // About the centre of the view, where the model's centre is.
        EXPECT_NEAR((after.x0 + after.x1) / 2.0f, (before.x0 + before.x1) / 2.0f, 1.0f);
    }
}

TEST_F(ViewNavigationGL, FitToModelFramesTheWholePlate)
{
    for (bool perspective : {true, false})
    {
        SCOPED_TRACE(perspective);
        ShowPlate(perspective);
        // Off to the side, askew and zoomed in: the plate runs out of the picture.
        Handler().SetViewpoint(BKVector(14, 9, 25), BKVector(8, 4, 0), BKVector(0, 1, 0));
        Handler().SetZoomFactor(3.0f);
        const Box cut = PlateInImage();
        ASSERT_TRUE(cut.x0 == 0 || cut.y0 == 0 || cut.x1 == kWidth - 1 || cut.y1 == kHeight - 1);

        Handler().FrameModel(true, 1.0f);
        const Box framed = PlateInImage();
        EXPECT_GT(framed.x0, 0);
        EXPECT_GT(framed.y0, 0);
        EXPECT_LT(framed.x1, kWidth - 1);
        EXPECT_LT(framed.y1, kHeight - 1);
        EXPECT_NEAR(Fill(framed, kWidth, kHeight), 0.9f, 0.01f);
        BKBoundingBox box;
        ASSERT_TRUE(m_view->ComputeBoundingBox(box, true, true, false));
        BKIntPair centre;
        ASSERT_TRUE(m_view->ProjectToScreen(box.GetCenter(), centre));
        EXPECT_NEAR(centre.first, kWidth / 2, 1);
        EXPECT_NEAR(centre.second, kHeight / 2, 1);

        // A view made narrower, as by a dock opening beside it, fits the untouched camera
        // again; once the camera moved, a resize leaves it alone.
        constexpr int kNarrow = 150;
        const auto plateInNarrowView = [&]
        {
            const std::vector<RGB> image = DrawAndRead();
            std::vector<RGB> left;
            for (int y = 0; y < kHeight; ++y)
                left.insert(left.end(), image.begin() + y * kWidth,
                            image.begin() + y * kWidth + kNarrow);
            return Extent(left, ToRGB(kBackground), kNarrow);
        };
        m_view->SetViewport(0, 0, kNarrow, kHeight);
        const Box narrow = plateInNarrowView();
        EXPECT_GT(narrow.x0, 0);
        EXPECT_LT(narrow.x1, kNarrow - 1);
        EXPECT_NEAR(Fill(narrow, kNarrow, kHeight), 0.9f, 0.01f);
        m_view->SetViewport(0, 0, kWidth, kHeight);
        Handler().SetZoomFactor(Handler().GetZoomFactor() * 2.0f);
        const float zoomed = Handler().GetZoomFactor();
        m_view->SetViewport(0, 0, kNarrow, kHeight);
        EXPECT_EQ(Handler().GetZoomFactor(), zoomed);
    }
}
} // namespace
