// Levels of detail end to end: a plate whose data part carries coarser sub-parts, made through
// the data model, that keep its left half and its left quarter; the frame generator gives the
// display part their companions and the view draws the one its eye distance chooses, so the
// plate's drawn width tells the level.
#include "ViewGLFixture.h"

#include "BKOFEMPart.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "LODModels.h"

namespace
{
using viewtest::Box;
using viewtest::Extent;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(0, 0, 0);
constexpr int kSize = 200;
// The plate of 16 x 4 from the origin.
constexpr int kNx = 16;
constexpr int kNy = 4;
const BKVector kCentre(8.0f, 2.0f, 0.0f);

class ViewLevelOfDetailGL : public viewtest::ViewGL
{
protected:
    // The plate in single colour, with sub-parts of the distances keeping the polygons left
    // of the cuts (a negative cut: a sub-part without face set).
    void ShowPlate(const std::vector<std::pair<float, float>>& subParts)
    {
        OpenView(kSize, kSize);
        BKFrameSet* plate = MakePlate(kNx, kNy);
        ASSERT_NE(plate, nullptr);
        HideLegends(*plate);
        BKPart& part = *plate->GetFrame(0)->GetPart(0);
        const BKPartIFS& surface = *part.GetPartIFS();
        const BKVectorArray& xyz = *part.GetDataPart()->GetNodes()->GetCoordinates();
        for (const auto& [distance, cut] : subParts)
        {
            const kavexamples::LODPolygons left = kavexamples::SurfacePolygons(
                surface,
                [&, cut = cut](int p)
                {
                    const int* nodes = surface.GetIFS()->GetPolygonNodes(p);
                    for (int k = 0; k < surface.GetIFS()->GetPolygonSize(p); ++k)
                        if (xyz[nodes[k]].x > cut)
                            return false;
                    return true;
                });
            ASSERT_TRUE(
                kavexamples::AddLODPart(*part.GetDataPart(), cut < 0 ? nullptr : &left, distance));
        }
        ASSERT_TRUE(plate->GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, false, false));
        m_part = plate->GetFrame(0)->GetPart(0);
        ASSERT_EQ(m_part->GetNumLODParts(), static_cast<int>(subParts.size()));
        plate->GetPartAttributes(0)->GetFringeAttributes().SetDrawFringeColors(false);
        m_view->GetBackground()->SetColor(kBackground);
        ASSERT_EQ(m_view->AddFrameSet(plate), 0);
        m_view->ResetView(false);
        m_view->SetAutoClip(true);
        HideOverlays();
        m_view->GetViewSettings()->SetUsePartLOD(true);
    }
    // The plate's drawn width as a share of its whole width, seen from the distance above
    // its centre (zoomed so that it keeps its size in the picture).
    float WidthShareAt(float distance)
    {
        BKNavigationHandler& navigation = *m_view->GetNavigationHandler();
        EXPECT_TRUE(navigation.SetViewpoint(kCentre + BKVector(0.0f, 0.0f, distance), kCentre,
                                            BKVector(0.0f, 1.0f, 0.0f)));
        navigation.SetZoomFactor(distance / 30.0f);
        BKViewSettings& settings = *m_view->GetViewSettings();
        const Box drawn = Extent(DrawAndRead(), ToRGB(kBackground), kSize);
        settings.SetUsePartLOD(false);
        const Box full = Extent(DrawAndRead(), ToRGB(kBackground), kSize);
        settings.SetUsePartLOD(true);
        EXPECT_FALSE(full.Empty());
        EXPECT_GT(full.x1 - full.x0, kSize / 3);
        return drawn.Empty() ? 0.0f
                             : static_cast<float>(drawn.x1 - drawn.x0 + 1) /
                                   static_cast<float>(full.x1 - full.x0 + 1);
    }

    BKPart* m_part = nullptr;
};

TEST_F(ViewLevelOfDetailGL, EyeDistanceChoosesTheLevel)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> subParts; // distance, cut
        float distance;
        float share;
    } cases[] = {
        {"near: the part", {{100, 8}, {500, 4}}, 50, 1.0f},
        {"beyond the first", {{100, 8}, {500, 4}}, 200, 0.5f},
        {"beyond both", {{100, 8}, {500, 4}}, 1000, 0.25f},
        // The last eligible sub-part in list order wins.
        {"listed far first, beyond both", {{500, 8}, {100, 4}}, 1000, 0.25f},
        {"listed far first, beyond one", {{500, 8}, {100, 4}}, 200, 0.25f},
        {"listed far first, near", {{500, 8}, {100, 4}}, 50, 1.0f},
        // A sub-part without face set is never chosen.
        {"without face set", {{100, 8}, {500, -1}}, 1000, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShowPlate(c.subParts);
        EXPECT_NEAR(WidthShareAt(c.distance), c.share, 0.03f);
    }
}
} // namespace
