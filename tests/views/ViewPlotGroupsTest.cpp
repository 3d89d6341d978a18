// Embedded plots from a view's tree: taken only when the shown case's reader has 2D plot
// data, placed in pixels or relative to the view, and curves checked against their plot.
#include "../datamodel/DataManagerFixture.h"

#include "BKOClassType.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPlot.h"
#include "BKOPropertyGroup.h"
#include "BKOView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The in-memory reader with 2D plot data.
class PlotReader : public kavtest::InMemoryReader
{
public:
    int GetNumPlots() override { return 1; }
};

class ViewPlotGroupsTest : public datamodeltest::DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        frameSets = std::make_unique<BKFrameSetManager>(&Display(), instance.get());
        database = OpenDatabase();
        ASSERT_NE(database, nullptr);
        auto* frameSet = new BKFrameSet;
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(2);
        frameSet->GetFrameGenerator()->SetDatabaseID(database->GetID());
        ASSERT_TRUE(frameSets->AddFrameSet(frameSet));
        BKRefCountClass::Release(frameSet);
        view = std::make_unique<BKView>(1);
        ASSERT_EQ(view->AddFrameSet(frameSet), 0);
        root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
    }
    void TearDown() override
    {
        BKRefCountClass::Release(root);
        view.reset();
        frameSets.reset();
        DataManagerFixture::TearDown();
    }
    // A pixel-placed plot group of the rectangle (bottom, left, top, right).
    BKPropertyGroupAPI& PlotGroup(int plotID, float bottom, float left, float top, float right)
    {
        BKPropertyGroupAPI& g = kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, plotID});
        g.AddPropertyBool(BK_PB_EP_RELATIVE_PLACEMENT, false, false);
        g.AddPropertyFloat(BK_PF_EP_POS_BOTTOM, bottom, false);
        g.AddPropertyFloat(BK_PF_EP_POS_LEFT, left, false);
        g.AddPropertyFloat(BK_PF_EP_POS_TOP, top, false);
        g.AddPropertyFloat(BK_PF_EP_POS_RIGHT, right, false);
        return g;
    }

    std::unique_ptr<BKFrameSetManager> frameSets;
    BKDatabase* database = nullptr;
    std::unique_ptr<BKView> view;
    BKPropertyGroupAPI* root = nullptr;
};

TEST_F(ViewPlotGroupsTest, PlotsComeOnlyWithPlotData)
{
    PlotGroup(3, 10.0f, 20.0f, 110.0f, 220.0f);
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root));
    EXPECT_EQ(view->GetNumPlots(), 0);
    // A curve of no plot passes unnoticed as well.
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 9, 0});
    EXPECT_TRUE(view->ApplyAllPropertyGroups(*root));
}

TEST_F(ViewPlotGroupsTest, PlotGroupPlacesThePlotAndCurvesNeedTheirPlot)
{
    database->SetInterface(new PlotReader);
    // Pixel rectangles truncate; values beyond a million pixels are clamped, and a side that
    // is no finite number keeps the plot's own (a new plot's 0, 0, 100, 100).
    PlotGroup(3, 10.9f, 20.2f, 110.5f, 220.7f)
        .AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, 300, false);
    PlotGroup(4, NAN, -1e30f, 1e30f, 5.0f);
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, 5})
        .AddPropertyFloat(BK_PF_EP_POS_RIGHT, 0.5f, false);
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 3, 0});
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root)) << ErrorMessage(*view);
    ASSERT_EQ(view->GetNumPlots(), 3);
    const BKPlot* pixels = view->FindPlot(3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_FALSE(pixels->IsRelativePlacement());
    const BKIntRect& r = pixels->GetPixelRect();
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}), (std::vector<int>{20, 10, 220, 110}));
    // Stored as a byte.
    EXPECT_EQ(pixels->GetBackgroundAlpha(), 300 % 256);
    const BKIntRect& clamped = view->FindPlot(4)->GetPixelRect();
    EXPECT_EQ((std::vector<int>{clamped.x0, clamped.y0, clamped.x1, clamped.y1}),
              (std::vector<int>{-1000000, 0, 5, 1000000}));
    // Relative placement keeps the plot's rectangle where the group gives no value.
    const float* relative = view->FindPlot(5)->GetRelativeRect();
    EXPECT_EQ(std::vector<float>(relative, relative + 4),
              (std::vector<float>{-1.0f, -1.0f, 0.5f, 1.0f}));

    // The export gives the pixel rectangle back, bottom, left, top and right.
    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    ASSERT_TRUE(view->GetAllPropertyGroups(*exported));
    const BKPropertyGroup* plot = nullptr;
    for (int i = 0; i < exported->GetNumChildGroups() && !plot; ++i)
        if (exported->GetChildGroup(i)->GetClassType() == BK_CT_EMBEDDED_2D_PLOT)
            plot = exported->GetChildGroup(i);
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(plot->GetBool(BK_PB_EP_RELATIVE_PLACEMENT, true));
    EXPECT_EQ(plot->GetFloat(BK_PF_EP_POS_BOTTOM, 0.0f), 10.0f);
    EXPECT_EQ(plot->GetFloat(BK_PF_EP_POS_RIGHT, 0.0f), 220.0f);
    BKRefCountClass::Release(exported);

    // A curve whose plot is missing ends the call.
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 9, 0});
    EXPECT_FALSE(view->ApplyAllPropertyGroups(*root));
    EXPECT_EQ(ErrorCode(*view), 1007);
    EXPECT_EQ(ErrorMessage(*view), "An embedded 2D curve referes a 2D block that is not found");
}
} // namespace
