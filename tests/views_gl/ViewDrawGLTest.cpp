// The view's drawing end to end: a generated plate through the frame generator and the view,
// read back from its p-buffer. Fringes are unlit and the background flat, so the probed
// pixels are exact.
#include "ViewGLFixture.h"

#include "BKOColorLegend.h"
#include "BKODrawContext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
using kavtest::RGB;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(20, 40, 60);

int ColorDistance(const RGB& a, const BKRGBColor& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class ViewDrawGL : public viewtest::ViewGL
{
protected:
    // The plate of 10 x 5 in the home camera over the flat background.
    BKFrameSet* ShowPlate(int width, int height)
    {
        OpenView(width, height);
        BKFrameSet* plate = MakePlate(10, 5);
        EXPECT_NE(plate, nullptr);
        if (!plate)
            return nullptr;
        m_view->GetBackground()->SetColor(kBackground);
        EXPECT_EQ(m_view->AddFrameSet(plate), 0);
        m_view->ResetView(false);
        return plate;
    }
    bool IsBackground(const RGB& p) const { return p == ToRGB(kBackground); }
};

TEST_F(ViewDrawGL, PlateFringesRunAcrossTheSchemeBetweenBackgroundCorners)
{
    BKFrameSet* plate = ShowPlate(200, 150);
    ASSERT_NE(plate, nullptr);
    m_view->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
    const std::vector<RGB> image = DrawAndRead();
    for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {0, 149}, {199, 149}})
        EXPECT_EQ(At(image, x, y), ToRGB(kBackground)) << x << "," << y;

    const BKColorLegend* legend = plate->FindColorLegend(0, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    constexpr int kSamples = 256;
    std::vector<BKRGBColor> scheme(kSamples);
    for (int k = 0; k < kSamples; ++k)
        ASSERT_TRUE(legend->GetSchemeColor(k / (kSamples - 1.0f), scheme[k], nullptr));
    auto place = [&](const RGB& p)
    {
        int nearest = 0;
        for (int k = 1; k < kSamples; ++k)
            if (ColorDistance(p, scheme[k]) < ColorDistance(p, scheme[nearest]))
                nearest = k;
        return nearest;
    };
    // Along the middle row the plate's pixels walk the scheme from its first colour to its
    // last: the plate's edges are nodes of values 0 and 10, the ends of the range.
    int left = 0;
    while (left < 199 && IsBackground(At(image, left, 75)))
        ++left;
    int right = 199;
    while (right > 0 && IsBackground(At(image, right, 75)))
        --right;
    ASSERT_LT(left + 50, right) << "the plate spans half the view";
    EXPECT_LE(place(At(image, left, 75)), 4);
    EXPECT_GE(place(At(image, right, 75)), kSamples - 5);
    int previous = 0;
    for (int x = left; x <= right; ++x)
    {
        const int t = place(At(image, x, 75));
        EXPECT_GE(t, previous) << x;
        previous = t;
    }
}

TEST_F(ViewDrawGL, EmptyViewIsGrey)
{
    OpenView(200, 150);
    m_view->GetBackground()->SetColor(kBackground);
    const std::vector<RGB> image = DrawAndRead();
    const RGB grey{128, 128, 128};
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [&](const RGB& p) { return p == grey; }));
}
} // namespace

namespace
{
struct Box
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
};

// The pixels (y from the bottom) where two images differ.
Box Difference(const std::vector<RGB>& a, const std::vector<RGB>& b, int width)
{
    Box box;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
        {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            box = Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x),
                      std::max(box.y1, y)};
        }
    return box;
}

TEST_F(ViewDrawGL, DefaultOverlaysInTheirCorners)
{
    struct Case
    {
        int width, height;
        bool infoBoxFits;
    };
    // The info box keeps its 160 pixels and is left out of a view narrower than twice that.
    for (const Case& c : {Case{200, 150, false}, Case{400, 300, true}})
    {
        SCOPED_TRACE(c.width);
        ASSERT_NE(ShowPlate(c.width, c.height), nullptr);
        BKViewSettings& settings = *m_view->GetViewSettings();
        // The state line moves with the axis cross; it has its own test.
        settings.SetShowStateInfo(false);
        const std::vector<RGB> defaults = DrawAndRead();

        settings.GetAxisCross()->SetShowFixed(false);
        const std::vector<RGB> noCross = DrawAndRead();
        const Box cross = Difference(defaults, noCross, c.width);
        ASSERT_FALSE(cross.Empty());
        // Anchored at the bottom left: centred 45 pixels in from both edges, 90 wide.
        EXPECT_LT(cross.x1, 90);
        EXPECT_LT(cross.y1, 90);
        EXPECT_LT(cross.x0, 45);
        EXPECT_LT(cross.y0, 45);

        settings.GetInfoBox()->SetShow(false);
        const Box info = Difference(noCross, DrawAndRead(), c.width);
        if (!c.infoBoxFits)
        {
            EXPECT_TRUE(info.Empty());
            continue;
        }
        // In the bottom right corner, 3 pixels from the right edge and 2 above the bottom.
        EXPECT_EQ(info.x1, c.width - 4);
        EXPECT_EQ(info.y0, 2);
        EXPECT_GT(info.x0, c.width / 2);
        EXPECT_LT(info.y1, c.height / 2);
    }
}

TEST_F(ViewDrawGL, StateLineStartsRightOfTheAxisCross)
{
    ASSERT_NE(ShowPlate(200, 150), nullptr);
    BKViewSettings& settings = *m_view->GetViewSettings();
    settings.SetStateInfoType(BKViewSettings::STATE_INFO_ALL);
    for (bool cross : {true, false})
    {
        SCOPED_TRACE(cross);
        settings.GetAxisCross()->SetShowFixed(cross);
        settings.SetShowStateInfo(true);
        const std::vector<RGB> withLine = DrawAndRead();
        settings.SetShowStateInfo(false);
        const Box line = Difference(withLine, DrawAndRead(), 200);
        ASSERT_FALSE(line.Empty()) << "the state's name and time are drawn";
        // 15 pixels in, or 15 beyond the cross's 90 pixel anchor; 10 above the bottom.
        EXPECT_GE(line.x0, cross ? 105 : 15);
        EXPECT_LE(line.x0, cross ? 110 : 20);
        // The baseline is 10 pixels up; descenders reach below it.
        EXPECT_GE(line.y0, 5);
        EXPECT_LE(line.y0, 12);
    }
}
} // namespace
