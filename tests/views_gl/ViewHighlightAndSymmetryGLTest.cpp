// What a view shows of a case's selection and symmetry settings, read back from its
// p-buffer: a selected element in the highlight colour where the element lies, a mirror
// copy set up by a mirror-settings group where the reflection puts it, and the side a
// clip-plane group cuts away left as background, in the copy too.
#include "ViewGLFixture.h"

#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOMirrorHandler.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::ColorDistance;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(20, 40, 60);

class ViewHighlightAndSymmetryGL : public viewtest::ViewGL
{
protected:
    // The plate of 10 x 5 unit elements framed in the view.
    BKFrameSet* ShowPlate()
    {
        OpenView(240, 160);
        BKFrameSet* plate = MakePlate(10, 5);
        EXPECT_NE(plate, nullptr);
        if (!plate)
            return nullptr;
        HideLegends(*plate);
        m_view->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
        m_view->GetViewSettings()->SetShowStateInfo(false);
        m_view->GetBackground()->SetColor(kBackground);
        EXPECT_EQ(m_view->AddFrameSet(plate), 0);
        return plate;
    }
    bool IsBackground(const RGB& p) const { return p == ToRGB(kBackground); }
};

TEST_F(ViewHighlightAndSymmetryGL, SelectedElementInTheHighlightColour)
{
    BKFrameSet* plate = ShowPlate();
    ASSERT_NE(plate, nullptr);
    m_view->ResetView(false);
    const Box plateBox = viewtest::Extent(DrawAndRead(), ToRGB(kBackground), m_width);
    ASSERT_FALSE(plateBox.Empty());

    const RGB magenta{255, 0, 255};
    BKSelectionManager& selection = *plate->GetSelectionManager();
    selection.SetItemType(BK_PICK_ITEM_ELEMENT);
    selection.SetHighlight(true);
    selection.SetHighlightColor(BKRGBColor(magenta.r, magenta.g, magenta.b));
    // The element of the fifth column and third row: x from 4 to 5, y from 2 to 3.
    BKSelectItem item;
    item.m_part.Set(0, -1);
    item.m_element.Set(24, -1);
    ASSERT_TRUE(selection.Add(item));
    const std::vector<RGB> image = DrawAndRead();
    // Drawn lit, the colour gains some white; no fringe colour is full red and full blue.
    auto highlighted = [](const RGB& p) { return p.r == 255 && p.b == 255 && p.g < 160; };
    Box lit;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (highlighted(At(image, x, y)))
                lit.Add(x, y);
    ASSERT_FALSE(lit.Empty()) << "the element shows in the highlight colour";
    const float w = (plateBox.x1 - plateBox.x0 + 1) / 10.0f;
    const float h = (plateBox.y1 - plateBox.y0 + 1) / 5.0f;
    EXPECT_NEAR(lit.x0, plateBox.x0 + 4 * w, 1.5f);
    EXPECT_NEAR(lit.x1 + 1, plateBox.x0 + 5 * w, 1.5f);
    EXPECT_NEAR(lit.y0, plateBox.y0 + 2 * h, 1.5f);
    EXPECT_NEAR(lit.y1 + 1, plateBox.y0 + 3 * h, 1.5f);

    selection.Clear();
    const std::vector<RGB> cleared = DrawAndRead();
    for (int y = lit.y0; y <= lit.y1; ++y)
        for (int x = lit.x0; x <= lit.x1; ++x)
            ASSERT_FALSE(highlighted(At(cleared, x, y))) << x << "," << y;
}

TEST_F(ViewHighlightAndSymmetryGL, MirrorCopyAndClippedSidesFromTheirGroups)
{
    BKFrameSet* plate = ShowPlate();
    ASSERT_NE(plate, nullptr);
    // Mirrored in x = 0 (the plate's left edge) by a group of the older numbering.
    BKPropertyGroupAPI mirror;
    mirror.SetClassType(BK_CT_MIRROR_SETTINGS);
    mirror.AddPropertyBool(16001, true, false);
    mirror.AddPropertyInt(BK_PI_MI_NUM_PASSES, 1, false);
    ASSERT_TRUE(plate->GetMirrorHandler()->ApplyPropertyGroup(mirror));
    m_view->ResetView(false);
    const std::vector<RGB> both = DrawAndRead();
    const Box box = viewtest::Extent(both, ToRGB(kBackground), m_width);
    ASSERT_FALSE(box.Empty());
    const int y = (box.y0 + box.y1) / 2;
    const int width = box.x1 - box.x0 + 1;
    ASSERT_GT(width, m_width / 3);
    // The fringes run from x = 10 at both ends to x = 0 in the middle.
    for (const int d : {2, width / 8, width / 4, 3 * width / 8})
        EXPECT_LE(ColorDistance(At(both, box.x0 + d, y), At(both, box.x1 - d, y)), 12) << d;
    EXPECT_GT(ColorDistance(At(both, box.x0 + 2, y), At(both, box.x0 + width / 2, y)), 100);

    // A plane keeping x <= 5 cuts away the right half of the plate and, moved with the
    // copy, the left half of the copy.
    BKPropertyGroupAPI clip;
    clip.SetClassType(BK_CT_CLIPPING_SETTINGS);
    clip.SetContext(1, 3);
    clip.AddPropertyFloat(BK_PF_CS_PLANE_A, -1, false);
    clip.AddPropertyFloat(BK_PF_CS_PLANE_D, 5, false);
    auto* plane = new BKClipPlane;
    plane->SetID(clip.GetContext(1));
    ASSERT_GE(plate->GetClipPlaneManager()->Add(plane), 0);
    ASSERT_TRUE(plane->ApplyPropertyGroup(clip));
    const std::vector<RGB> cut = DrawAndRead();
    for (const int d : {2, width / 8, width / 5})
    {
        EXPECT_TRUE(IsBackground(At(cut, box.x0 + d, y))) << d;
        EXPECT_TRUE(IsBackground(At(cut, box.x1 - d, y))) << d;
    }
    for (const int d : {width / 3, width / 2 - 2})
    {
        EXPECT_EQ(At(cut, box.x0 + d, y), At(both, box.x0 + d, y)) << d;
        EXPECT_EQ(At(cut, box.x1 - d, y), At(both, box.x1 - d, y)) << d;
    }
}
} // namespace
