// The view's text items drawn over the scene: a class 122 group of the view's tree gives a
// yellow box in the top right corner, sized by the text and its margin; items that cannot be
// drawn leave the picture alone.
#include "ViewGLFixture.h"

#include "BKOBitmapFont.h"
#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOPropertyGroup.h"
#include "BKOViewTextManager.h"

#include <cstdlib>
#include <functional>

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::Difference;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(20, 40, 60);
constexpr int kWidth = 400;
constexpr int kHeight = 300;
const BKString kText(u"Note");

class ViewTextGL : public viewtest::ViewGL
{
protected:
    void SetUp() override
    {
        ViewGL::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenView(kWidth, kHeight);
        BKFrameSet* plate = MakePlate(10, 5);
        ASSERT_NE(plate, nullptr);
        HideLegends(*plate);
        m_view->GetBackground()->SetColor(kBackground);
        BKViewSettings& settings = *m_view->GetViewSettings();
        settings.GetAxisCross()->SetShowFixed(false);
        settings.GetInfoBox()->SetShow(false);
        settings.SetShowStateInfo(false);
        ASSERT_EQ(m_view->AddFrameSet(plate), 0);
        m_view->ResetView(false);
        m_plain = DrawAndRead();
    }

    // The view's tree with one text group; the item is then drawn.
    std::vector<RGB> DrawTextGroup(const std::function<void(BKPropertyGroupAPI&)>& values)
    {
        auto* root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
        BKPropertyGroupAPI& group = kavtest::AddChildGroup(*root, BK_CT_VIEW_TEXT, {1, 0});
        group.AddPropertyString(BK_PS_VT_TEXT, kText, false);
        values(group);
        EXPECT_TRUE(m_view->ApplyAllPropertyGroups(*root));
        BKRefCountClass::Release(root);
        return DrawAndRead();
    }

    std::vector<RGB> m_plain;
};

TEST_F(ViewTextGL, TextGroupDrawsAYellowBoxInTheTopRightCorner)
{
    const std::vector<RGB> image = DrawTextGroup([](BKPropertyGroupAPI&) {});
    // The 10 point font of the default font type, measured in the view's context.
    BKBitmapFont* font = m_view->GetDrawContext()->GetFont(2);
    ASSERT_NE(font, nullptr);
    const BKIntPair text = font->GetTextSize(kText);
    ASSERT_GT(text.first, 0);
    const Box box = Difference(m_plain, image, kWidth);
    ASSERT_FALSE(box.Empty());
    EXPECT_EQ(box.x1, kWidth - 1);
    EXPECT_EQ(box.y1, kHeight - 1);
    // Text plus a margin of 3 on each side; the border's line may take the pixel column or
    // row on either side of the box's edge.
    EXPECT_NEAR(box.x0, kWidth - (text.first + 6), 1);
    EXPECT_NEAR(box.y0, kHeight - (text.second + 6), 1);
    // Inside the margin, right of the text and below the top edge: the box's background.
    const RGB yellow{255, 255, 0};
    EXPECT_EQ(At(image, kWidth - 2, kHeight - 2), yellow);
    EXPECT_EQ(At(image, kWidth - 2, kHeight - text.second - 3), yellow);
    // The text is drawn in black inside the box.
    int dark = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            dark += At(image, x, y) == RGB{0, 0, 0};
    EXPECT_GT(dark, 10);
    // Elsewhere the picture is unchanged.
    EXPECT_EQ(At(image, 0, 0), ToRGB(kBackground));
}

// Lines are stacked with the line spacing (2) between them.
TEST_F(ViewTextGL, ThreeLinesMakeABoxThreeLinesHigh)
{
    const BKString lines(u"Note\nNo\nN");
    const std::vector<RGB> image = DrawTextGroup(
        [&](BKPropertyGroupAPI& g) { g.AddPropertyString(BK_PS_VT_TEXT, lines, false); });
    BKBitmapFont* font = m_view->GetDrawContext()->GetFont(2);
    ASSERT_NE(font, nullptr);
    const BKIntPair widest = font->GetTextSize(kText);
    const Box box = Difference(m_plain, image, kWidth);
    ASSERT_FALSE(box.Empty());
    EXPECT_NEAR(box.x0, kWidth - (widest.first + 6), 1);
    EXPECT_NEAR(box.y0, kHeight - (3 * widest.second + 2 * 2 + 6), 1);
}

TEST_F(ViewTextGL, ItemsThatCannotBeDrawnLeaveThePictureAlone)
{
    struct Case
    {
        const char* what;
        std::function<void(BKPropertyGroupAPI&)> values;
    };
    const Case cases[] = {
        {"font type outside 0 to 6",
         [](BKPropertyGroupAPI& g) { g.AddPropertyInt(BK_PI_VT_FONT_TYPE, 9, false); }},
        {"negative font type",
         [](BKPropertyGroupAPI& g) { g.AddPropertyInt(BK_PI_VT_FONT_TYPE, -1, false); }},
        {"box left of the view",
         [](BKPropertyGroupAPI& g)
         {
             g.AddPropertyInt(BK_PI_VT_POSITION_BASE, 0, false);
             g.AddPropertyInt(BK_PI_VT_POSITION_OFFSET_X, -500, false);
         }},
        {"hidden",
         [](BKPropertyGroupAPI& g) { g.AddPropertyBool(BK_PB_VT_VISIBLE, false, false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The same item each time: its group has the id 0.
        EXPECT_TRUE(Difference(m_plain, DrawTextGroup(c.values), kWidth).Empty());
        EXPECT_EQ(m_view->GetViewTextManager()->GetNumItems(), 1);
    }
}

TEST_F(ViewTextGL, TranslucentBackgroundBlendsWithTheScene)
{
    const std::vector<RGB> image = DrawTextGroup(
        [](BKPropertyGroupAPI& g)
        {
            g.AddPropertyFloat4(BK_PT_VT_BACKGROUND_COLOR, BKColorRGBAFloat(1.0f, 1.0f, 0.0f, 0.5f),
                                false);
        });
    const RGB p = At(image, kWidth - 2, kHeight - 2);
    EXPECT_NEAR(p.r, (255 + kBackground.r) / 2, 2);
    EXPECT_NEAR(p.g, (255 + kBackground.g) / 2, 2);
    EXPECT_NEAR(p.b, kBackground.b / 2, 2);
    // Blending is off again after the texts.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}
} // namespace
