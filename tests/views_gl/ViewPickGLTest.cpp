// Picking through the real view: the ray through a window pixel of the drawn plate hits the
// element under it, also when the view stretches the model.
#include "ViewGLFixture.h"

#include "BKOSelection.h"

namespace
{
constexpr int kWidth = 300;
constexpr int kHeight = 200;

class ViewPickGL : public viewtest::ViewGL
{
protected:
    void SetUp() override
    {
        ViewGL::SetUp();
        if (IsSkipped())
            return;
        OpenView(kWidth, kHeight);
        BKFrameSet* plate = MakePlate(10, 5);
        ASSERT_NE(plate, nullptr);
        ASSERT_EQ(m_view->AddFrameSet(plate), 0);
    }
    // The window pixel (y downward) where the view shows the world point.
    bool WindowPoint(const BKVector& p, int& x, int& y) const
    {
        BKIntPair projected;
        if (!m_view->ProjectToScreen(p, projected))
            return false;
        x = projected.first;
        y = kHeight - 1 - projected.second;
        return true;
    }
    // The element picked at the window pixel, -1 for none.
    int PickedElement(int x, int y)
    {
        BKPickResult result;
        if (!m_view->PickAtPoint(x, y, &result, false, 2) || result.GetNumItems() == 0)
            return -1;
        return result.GetFirstItem()->m_element.first;
    }
};

TEST_F(ViewPickGL, RayHitsTheElementUnderThePixel)
{
    m_view->ResetView(false);
    int x = 0, y = 0;
    BKPickRay ray;
    EXPECT_FALSE(m_view->ComputePickRay(x, y, ray)) << "nothing drawn yet";
    ASSERT_TRUE(m_view->Draw(true, true));
    // Element (i, j) of the plate covers x in [i, i + 1], y in [j, j + 1].
    struct Case
    {
        float wx, wy;
        int element;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 0}, Case{7.5f, 0.5f, 7}, Case{3.5f, 4.5f, 43}})
    {
        ASSERT_TRUE(WindowPoint(BKVector(c.wx, c.wy, 0), x, y));
        EXPECT_EQ(PickedElement(x, y), c.element) << c.wx << "," << c.wy;
    }
    ASSERT_TRUE(m_view->ComputePickRay(x, y, ray));
    EXPECT_NEAR(ray.m_vDirection.GetLength(), 1.0f, 1e-5f);
    EXPECT_EQ(ray.m_pView, m_view.get());
    EXPECT_FALSE(m_view->PickAtPoint(kWidth, 50, nullptr, false, 2)) << "right of the viewport";
    EXPECT_EQ(PickedElement(0, 0), -1) << "the corner shows background";

    // A resize is not drawn yet: no pick until it is.
    m_view->SetViewport(0, 0, kWidth - 10, kHeight);
    EXPECT_FALSE(m_view->ComputePickRay(x, y, ray));
}

// Stretched twice along x about the plate's centre (5, 2.5): the element at x 7.5 is shown
// where x 10 would be, and picked there.
TEST_F(ViewPickGL, StretchedModelPicksWhereItIsShown)
{
    m_view->ResetView(false);
    ASSERT_TRUE(m_view->SetModelScaleFactors(BKVector(2, 1, 1)));
    ASSERT_TRUE(m_view->Draw(true, true));
    int x = 0, y = 0;
    for (const auto& [shownX, element] : {std::pair{10.0f, 27}, {-2.0f, 21}, {5.0f, 25}})
    {
        ASSERT_TRUE(WindowPoint(BKVector(shownX, 2.5f - 0.3f, 0), x, y));
        EXPECT_EQ(PickedElement(x, y), element) << shownX;
    }
}
} // namespace

// Only a pick that asks to select changes the frame set's selection; a pick beside the model
// then empties it.
TEST_F(ViewPickGL, SelectingPickFillsTheFrameSetSelection)
{
    m_view->ResetView(false);
    ASSERT_TRUE(m_view->Draw(true, true));
    BKSelectionManager* selection = m_view->GetCurrentFrameSet()->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(WindowPoint(BKVector(7.5f, 0.5f, 0), x, y));
    EXPECT_TRUE(m_view->PickAtPoint(x, y, nullptr, false, 2));
    EXPECT_EQ(selection->GetNumItems(), 0);
    EXPECT_TRUE(m_view->PickAtPoint(x, y, nullptr, true, 2));
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_EQ(selection->GetItem(0)->m_element.first, 7);
    EXPECT_FALSE(m_view->PickAtPoint(0, 0, nullptr, true, 2)) << "the corner shows background";
    EXPECT_EQ(selection->GetNumItems(), 0);
}
