// The navigation cube drawn by the view into its p-buffer: its square in the corner, the face
// towards the eye in its axis colour, the highlight, a face picture, and the room the state
// line and the legends leave for it.
#include "ViewGLFixture.h"

#include "BKODataImageManager.h"
#include "BKOImage.h"
#include "BKONavigationCube.h"

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::Difference;
using viewtest::ToRGB;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr BKRGBColor kBackground(10, 10, 10);
// The default cube's square at the top right: x 273 to 397, y 173 to 297 (y upward); the
// front face spans about 0.53 of the half square around its centre.
constexpr int kCentreX = 273 + 62;
constexpr int kCentreY = 173 + 62;
constexpr int kCornerSquare = 28;

bool BlueDominant(const RGB& p)
{
    return p.b > p.r + 40 && p.b > p.g + 20;
}

bool Grey(const RGB& p)
{
    return std::abs(p.r - p.g) < 6 && std::abs(p.g - p.b) < 6 && p.r > 60;
}

class NavigationCubeGL : public viewtest::ViewGL
{
protected:
    void ShowPlate()
    {
        OpenView(kWidth, kHeight);
        m_plate = MakePlate(10, 5);
        ASSERT_NE(m_plate, nullptr);
        BKViewSettings& settings = *m_view->GetViewSettings();
        settings.GetBackground()->SetColor(kBackground);
        settings.GetAxisCross()->SetShowFixed(false);
        settings.GetInfoBox()->SetShow(false);
        settings.SetShowStateInfo(false);
        ASSERT_EQ(m_view->AddFrameSet(m_plate), 0);
        m_view->ResetView(false);
        Cube().SetEnabled(true);
    }
    BKNavigationCube& Cube() { return *m_view->GetNavigationCube(); }
    // Widget coordinates (y downward) of an image point (y upward).
    static int WidgetY(int yUp) { return kHeight - 1 - yUp; }

    BKFrameSet* m_plate = nullptr;
};

TEST_F(NavigationCubeGL, TheFrontFaceShowsInTheCornerSquare)
{
    ShowPlate();
    HideLegends(*m_plate);
    const std::vector<RGB> image = DrawAndRead();
    // The reset camera looks along -Z: the +Z face, whose corner squares carry no name.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
        {
            const RGB p = At(image, kCentreX + sx * kCornerSquare, kCentreY + sy * kCornerSquare);
            EXPECT_TRUE(BlueDominant(p))
                << sx << " " << sy << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        }
    // Just outside the square, and in its empty bottom-right corner, the background.
    for (const auto& [x, y] : {std::pair{272, kCentreY}, std::pair{kCentreX, 172},
                               std::pair{398, kCentreY}, std::pair{394, 176}})
        EXPECT_EQ(At(image, x, y), ToRGB(kBackground)) << x << " " << y;

    Cube().SetEnabled(false);
    const std::vector<RGB> without = DrawAndRead();
    const Box cube = Difference(image, without, kWidth);
    ASSERT_FALSE(cube.Empty());
    EXPECT_GE(cube.x0, 273);
    EXPECT_LE(cube.x1, 397);
    EXPECT_GE(cube.y0, 173);
    EXPECT_LE(cube.y1, 297);
}

TEST_F(NavigationCubeGL, TheRegionUnderTheMouseTurnsGrey)
{
    ShowPlate();
    HideLegends(*m_plate);
    const int x = kCentreX + kCornerSquare;
    const int y = kCentreY + kCornerSquare;
    Cube().UpdateHighlight(x, WidgetY(y));
    ASSERT_EQ(Cube().GetHighlightedRegion(), 7) << "the corner (1, 1, 1)";
    std::vector<RGB> image = DrawAndRead();
    EXPECT_TRUE(Grey(At(image, x, y)));
    EXPECT_TRUE(BlueDominant(At(image, kCentreX - kCornerSquare, y))) << "another corner";
    Cube().ClearHighlight();
    image = DrawAndRead();
    EXPECT_TRUE(BlueDominant(At(image, x, y)));
}

TEST_F(NavigationCubeGL, AFacePictureFromTheRegistryCoversTheMiddleBand)
{
    ShowPlate();
    HideLegends(*m_plate);
    auto* picture = new BKRGBImage;
    BKRefCountClass::AddRef(picture);
    ASSERT_TRUE(picture->Alloc(16, 16, true));
    for (int i = 0; i < 16 * 16; ++i)
        picture->GetData()[3 * i + 1] = 255;
    ASSERT_GE(m_instance->GetDataManager()->GetDataImageManager()->AddImage(picture), 0);
    Cube().SetFaceImage(5, picture);
    BKRefCountClass::Release(picture);
    const std::vector<RGB> image = DrawAndRead();
    // Green modulated by the lit face colour in the middle, the corner squares untouched.
    for (int dx : {-20, 0, 20})
    {
        const RGB p = At(image, kCentreX + dx, kCentreY);
        EXPECT_GT(p.g, 60) << dx;
        EXPECT_LT(p.r, 10) << dx;
        EXPECT_LT(p.b, 10) << dx;
    }
    EXPECT_TRUE(BlueDominant(At(image, kCentreX + kCornerSquare, kCentreY + kCornerSquare)));
}

// A picture with a red top-left, green top-right, blue bottom-left and black bottom-right
// quarter on every face: looked at straight, the face shows it upright and unmirrored,
// whichever up the camera and the cube's convention take.
TEST_F(NavigationCubeGL, FacePicturesStandUprightFacingTheEye)
{
    ShowPlate();
    HideLegends(*m_plate);
    constexpr int n = 16;
    auto* picture = new BKRGBImage;
    BKRefCountClass::AddRef(picture);
    ASSERT_TRUE(picture->Alloc(n, n, true));
    for (int row = 0; row < n; ++row) // bottom-up
        for (int col = 0; col < n; ++col)
        {
            const bool top = row >= n / 2;
            const bool left = col < n / 2;
            uint8_t* p = picture->GetData() + 3 * (row * n + col);
            p[0] = top && left ? 255 : 0;
            p[1] = top && !left ? 255 : 0;
            p[2] = !top && left ? 255 : 0;
        }
    ASSERT_GE(m_instance->GetDataManager()->GetDataImageManager()->AddImage(picture), 0);
    for (int face = 1; face <= 6; ++face)
        Cube().SetFaceImage(face, picture);
    BKRefCountClass::Release(picture);
    const BKRGBColor white(255, 255, 255);
    Cube().SetXFaceColor(white);
    Cube().SetYFaceColor(white);
    Cube().SetZFaceColor(white);

    struct Case
    {
        const char* name;
        BKVector fromModel; // towards the eye
        BKVector up;
        BKVector cubeUp; // the cube's up axis and polar up
        BKVector polarUp;
    };
    const BKVector x = BK_UNIT_X, y = BK_UNIT_Y, z = BK_UNIT_Z;
    const Case cases[] = {
        {"+Z, Y up", z, y, z, -y},
        {"-Z, Y up", -z, y, z, -y},
        {"+X, Z up", x, z, z, -y},
        {"-X, Z up", -x, z, z, -y},
        {"+Y, Z up", y, z, z, -y},
        {"-Y, Z up", -y, z, z, -y},
        {"+X rolled, -Z up", x, -z, z, -y},
        {"-Y rolled, X up", -y, x, z, -y},
        {"+X, Z up, Y-up cube", x, z, y, z},
        {"+Y, Z up, Y-up cube", y, z, y, z},
        {"-Y, Z up, Y-up cube", -y, z, y, z},
    };
    BKNavigationHandler& navigation = *m_view->GetNavigationHandler();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Cube().SetUpAxis(c.cubeUp);
        Cube().SetPolarUp(c.polarUp);
        ASSERT_TRUE(navigation.SetViewpoint(c.fromModel * 10.0f, BKVector(), c.up));
        const std::vector<RGB> image = DrawAndRead();
        const RGB topLeft = At(image, kCentreX - 10, kCentreY + 8);
        const RGB topRight = At(image, kCentreX + 10, kCentreY + 8);
        const RGB bottomLeft = At(image, kCentreX - 10, kCentreY - 8);
        const RGB bottomRight = At(image, kCentreX + 10, kCentreY - 8);
        EXPECT_TRUE(topLeft.r > 60 && topLeft.g < 20 && topLeft.b < 20)
            << int(topLeft.r) << " " << int(topLeft.g) << " " << int(topLeft.b);
        EXPECT_TRUE(topRight.g > 60 && topRight.r < 20 && topRight.b < 20)
            << int(topRight.r) << " " << int(topRight.g) << " " << int(topRight.b);
        EXPECT_TRUE(bottomLeft.b > 60 && bottomLeft.r < 20 && bottomLeft.g < 20)
            << int(bottomLeft.r) << " " << int(bottomLeft.g) << " " << int(bottomLeft.b);
        EXPECT_TRUE(bottomRight.r < 20 && bottomRight.g < 20 && bottomRight.b < 20)
            << int(bottomRight.r) << " " << int(bottomRight.g) << " " << int(bottomRight.b);
    }
}

TEST_F(NavigationCubeGL, ModelScalingLeavesTheCubeAlone)
{
    ShowPlate();
    HideLegends(*m_plate);
    const std::vector<RGB> plain = DrawAndRead();
    // The plate lies in z = 0, so only a cube scaled with the model would change.
    ASSERT_TRUE(m_view->SetModelScaleFactors(BKVector(1.0f, 1.0f, 3.0f)));
    EXPECT_TRUE(Difference(plain, DrawAndRead(), kWidth).Empty());
}

TEST_F(NavigationCubeGL, StateLineStartsRightOfABottomLeftCube)
{
    ShowPlate();
    HideLegends(*m_plate);
    BKViewSettings& settings = *m_view->GetViewSettings();
    settings.SetStateInfoType(BKViewSettings::STATE_INFO_ALL);
    for (int anchor : {BKNavigationCube::BOTTOM_LEFT, BKNavigationCube::TOP_RIGHT})
    {
        SCOPED_TRACE(anchor);
        Cube().SetAnchor(anchor);
        settings.SetShowStateInfo(true);
        const std::vector<RGB> withLine = DrawAndRead();
        settings.SetShowStateInfo(false);
        const Box line = Difference(withLine, DrawAndRead(), kWidth);
        ASSERT_FALSE(line.Empty());
        // 15 pixels beyond the cube's offset 2 and width 125, or the plain 15.
        const int x = anchor == BKNavigationCube::BOTTOM_LEFT ? 142 : 15;
        EXPECT_GE(line.x0, x);
        EXPECT_LE(line.x0, x + 5);
    }
}

// The legend stands in the left column; a cube in that column's corner moves the legend's
// end on its side to the cube's offset and size plus 10 (137 instead of 35 or 80).
TEST_F(NavigationCubeGL, LegendsOnTheCubesSideStartBeyondIt)
{
    ShowPlate();
    BKViewSettings& settings = *m_view->GetViewSettings();
    auto legend = [&]
    {
        settings.SetShowLegend(false);
        const std::vector<RGB> without = DrawAndRead();
        settings.SetShowLegend(true);
        return Difference(without, DrawAndRead(), kWidth);
    };
    Cube().SetEnabled(false);
    const Box plain = legend();
    ASSERT_FALSE(plain.Empty());
    ASSERT_LT(plain.x1, kWidth / 2) << "the left column";
    Cube().SetEnabled(true);
    struct Case
    {
        int anchor;
        int top, bottom; // shifts of the legend's ends, downward and upward
    };
    for (const Case& c : {Case{BKNavigationCube::TOP_LEFT, 137 - 35, 0},
                          Case{BKNavigationCube::BOTTOM_LEFT, 0, 137 - 80},
                          Case{BKNavigationCube::TOP_RIGHT, 0, 0}})
    {
        SCOPED_TRACE(c.anchor);
        Cube().SetAnchor(c.anchor);
        const Box moved = legend();
        ASSERT_FALSE(moved.Empty());
        EXPECT_EQ(moved.y1, plain.y1 - c.top);
        EXPECT_EQ(moved.y0, plain.y0 + c.bottom);
    }
}
} // namespace
