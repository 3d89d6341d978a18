// Mesh lines on a plate seen at a grazing angle in perspective, near and far: with the render
// settings' polygon offset each grid line is drawn whole over the plate's fill, not broken
// into dashes where the fill's depth wins.
#include "ViewGLFixture.h"

#include "BKODrawSettings.h"
#include "BKONavigationHandler.h"
#include "BKORenderSettings.h"

namespace
{
using kavtest::RGB;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kCellsX = 10;
constexpr int kCellsY = 5;

class ViewMeshLinesGL : public viewtest::ViewGL
{
protected:
    void ShowPlate()
    {
        OpenView(kWidth, kHeight);
        m_plate = MakePlate(kCellsX, kCellsY);
        ASSERT_NE(m_plate, nullptr);
        HideLegends(*m_plate);
        BKViewSettings& settings = *m_view->GetViewSettings();
        settings.GetBackground()->SetColor(BKRGBColor(0, 0, 0));
        settings.GetAxisCross()->SetShowFixed(false);
        settings.GetInfoBox()->SetShow(false);
        settings.SetShowStateInfo(false);
        settings.GetDrawSettings()->SetMeshColor(BKRGBColor(255, 255, 255));
        settings.GetRenderSettings()->SetPolygonOffset(true);
        ASSERT_EQ(m_view->AddFrameSet(m_plate), 0);
        m_view->SetPerspective(true, false);
        m_view->ResetView(false);
    }
    void SetMesh(bool on)
    {
        for (int i = 0; i < m_plate->GetNumPartAttributes(); ++i)
            m_plate->GetPartAttributes(i)->GetDrawAttributes().SetMesh(on);
        m_view->Invalidate();
    }

    BKFrameSet* m_plate = nullptr;
};

// The share of points along the plate's inner grid lines that have a mesh pixel (one that
// the mesh changed) within one pixel.
float CoveredShare(const std::vector<RGB>& with, const std::vector<RGB>& without,
                   const BKView& view)
{
    const auto meshAt = [&](int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
                    continue;
                const size_t i = static_cast<size_t>(py) * kWidth + px;
                if (viewtest::ColorDistance(with[i], without[i]) > 60)
                    return true;
            }
        return false;
    };
    int samples = 0, covered = 0;
    const auto walk = [&](const BKVector& a, const BKVector& b)
    {
        for (int k = 5; k <= 95; ++k)
        {
            BKIntPair p;
            if (!view.ProjectToScreen(a + (b - a) * (k / 100.0f), p) || p.first < 1 ||
                p.second < 1 || p.first >= kWidth - 1 || p.second >= kHeight - 1)
                continue;
            ++samples;
            covered += meshAt(p.first, p.second) ? 1 : 0;
        }
    };
    for (int i = 1; i < kCellsX; ++i)
        walk(BKVector(float(i), 0.0f, 0.0f), BKVector(float(i), float(kCellsY), 0.0f));
    for (int j = 1; j < kCellsY; ++j)
        walk(BKVector(0.0f, float(j), 0.0f), BKVector(float(kCellsX), float(j), 0.0f));
    return samples > 200 ? float(covered) / float(samples) : 0.0f;
}

TEST_F(ViewMeshLinesGL, GridLinesStayWholeOnAPlateSeenAtAGrazingAngle)
{
    ShowPlate();
    struct Case
    {
        const char* name;
        float elevation; // of the eye above the plate's plane, in degrees
        float distance;  // from the plate's centre
    };
    const Case cases[] = {
        {"20 degrees, near", 20.0f, 14.0f},
        {"10 degrees, near", 10.0f, 14.0f},
        {"20 degrees, far", 20.0f, 60.0f},
        {"10 degrees, far", 10.0f, 60.0f},
    };
    BKNavigationHandler& navigation = *m_view->GetNavigationHandler();
    const BKVector centre(kCellsX / 2.0f, kCellsY / 2.0f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float a = c.elevation * 3.1415927f / 180.0f;
        // From the side of the long edge, slightly turned, so both line directions slant.
        const BKVector toEye(0.3f * std::cos(a), -std::cos(a), std::sin(a));
        BKVector unit = toEye;
        unit.Normalize();
        ASSERT_TRUE(navigation.SetViewpoint(centre + unit * c.distance, centre,
                                            BKVector(0.0f, 0.0f, 1.0f)));
        navigation.FrameModel(true, 1.0f);
        SetMesh(false);
        const std::vector<RGB> without = DrawAndRead();
        SetMesh(true);
        const std::vector<RGB> with = DrawAndRead();
        EXPECT_GE(CoveredShare(with, without, *m_view), 0.99f);
    }
}
} // namespace
