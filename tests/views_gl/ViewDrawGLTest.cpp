// The view's drawing end to end: a generated plate through the frame generator and the view,
// read back from its p-buffer. Fringes are unlit and the background flat, so the probed
// pixels are exact.
#include "ViewGLFixture.h"

#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKODrawContext.h"
#include "BKOInfoBox.h"
#include "BKOPartAttributes.h"
#include "BKOPartDrawSupport.h"
#include "BKOPlot.h"
#include "BKOPropertyGroup.h"
#include "BKOVectorSettings.h"
#include "InfoBoxPixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
using kavtest::RGB;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(20, 40, 60);

int ColorDistance(const RGB& a, const BKRGBColor& b)
{
    return viewtest::ColorDistance(a, ToRGB(b));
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
    // Along the middle row the plate's pixels walk the legend's scheme from its first colour
    // to its last: the plate's edges are nodes of values 0 and 10, the ends of the range.
    void ExpectSchemeAcrossMiddleRow(const BKColorLegend& legend, const std::vector<RGB>& image)
    {
        constexpr int kSamples = 256;
        std::vector<BKRGBColor> scheme(kSamples);
        for (int k = 0; k < kSamples; ++k)
            ASSERT_TRUE(legend.GetSchemeColor(k / (kSamples - 1.0f), scheme[k], nullptr));
        auto place = [&](const RGB& p)
        {
            int nearest = 0;
            for (int k = 1; k < kSamples; ++k)
                if (ColorDistance(p, scheme[k]) < ColorDistance(p, scheme[nearest]))
                    nearest = k;
            return nearest;
        };
        const int y = m_height / 2;
        int left = 0;
        while (left < m_width - 1 && IsBackground(At(image, left, y)))
            ++left;
        int right = m_width - 1;
        while (right > 0 && IsBackground(At(image, right, y)))
            --right;
        ASSERT_LT(left + m_width / 4, right) << "the plate spans half the view";
        EXPECT_LE(place(At(image, left, y)), 4);
        EXPECT_GE(place(At(image, right, y)), kSamples - 5);
        int previous = 0;
        for (int x = left; x <= right; ++x)
        {
            const int t = place(At(image, x, y));
            EXPECT_GE(t, previous) << x;
            previous = t;
        }
    }
};

// Fringes coloured by vertex and through the legend's texture show the same scheme.
TEST_F(ViewDrawGL, PlateFringesRunAcrossTheSchemeBetweenBackgroundCorners)
{
    for (const bool textured : {false, true})
    {
        SCOPED_TRACE(textured ? "textured" : "by vertex");
        BKFrameSet* plate = ShowPlate(200, 150);
        ASSERT_NE(plate, nullptr);
        m_view->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
        HideLegends(*plate);
        BKColorLegend* legend = plate->FindColorLegend(0, BKIntPair(-1, -1));
        ASSERT_NE(legend, nullptr);
        legend->SetTexturedFringes(textured);
        const std::vector<RGB> image = DrawAndRead();
        for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {0, 149}, {199, 149}})
            EXPECT_EQ(At(image, x, y), ToRGB(kBackground)) << x << "," << y;
        ExpectSchemeAcrossMiddleRow(*legend, image);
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
using viewtest::Box;
using viewtest::Difference;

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
        BKFrameSet* plate = ShowPlate(c.width, c.height);
        ASSERT_NE(plate, nullptr);
        // The legend moves with the axis cross; it has its own test.
        HideLegends(*plate);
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

// The info box's rows in its frame: as many rows of fill above the first as below the last,
// whose descenders keep clear of the lower border, the whole frame inside the view.
TEST_F(ViewDrawGL, InfoBoxRowsKeepEqualMarginsInsideTheView)
{
    struct Case
    {
        const char* what;
        bool userMode;
        bool lastRowDescends; // the last row holds "g", "j", "p" or "y"
    };
    const Case cases[] = {
        // The header, the database "plate1.jrf", the model and "Frin: X".
        {"all rows", false, false},
        // The header and the database: the database row descends.
        {"database last", false, true},
        // The header, its empty row and "gjpqy".
        {"user mode", true, true},
    };
    for (const auto& [width, height] : {std::pair{1024, 768}, {800, 600}})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(width) + " " + c.what);
            BKFrameSet* plate = ShowPlate(width, height);
            ASSERT_NE(plate, nullptr);
            HideLegends(*plate);
            m_view->SetTitle(BKString(u"Plate"));
            BKInfoBox& info = *m_view->GetViewSettings()->GetInfoBox();
            info.SetShowModelNames(c.userMode || !c.lastRowDescends);
            info.SetShowResultNames(c.userMode || !c.lastRowDescends);
            info.SetUserMode(c.userMode);
            info.SetCustomText(BKString(u"Kavrio\ngjpqy"));
            const std::vector<RGB> image = DrawAndRead();
            const kavtest::InfoBoxFrame f = kavtest::FindInfoBoxFrame(
                width, height,
                [&](int x, int y)
                {
                    const RGB p = At(image, x, y);
                    return std::array<int, 3>{p.r, p.g, p.b};
                },
                0);
            ASSERT_TRUE(f.found);
            EXPECT_GE(f.bottom, 1);
            EXPECT_LT(f.top, height - 1);
            EXPECT_GT(f.left, 0);
            EXPECT_EQ(f.gaps, 0) << "the frame is closed";
            EXPECT_GE(f.above, 2);
            EXPECT_GE(f.below, 2);
            if (c.lastRowDescends)
            {
                EXPECT_LE(std::abs(f.above - f.below), 1)
                    << f.above << " above, " << f.below << " below";
            }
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

namespace
{
TEST_F(ViewDrawGL, TitleAndDescriptionFromTheTopLeft)
{
    BKFrameSet* plate = ShowPlate(400, 300);
    ASSERT_NE(plate, nullptr);
    // The legend moves down below the title; it has its own test.
    HideLegends(*plate);
    BKViewSettings& settings = *m_view->GetViewSettings();
    m_view->SetTitle(BKString(u"Plate"));
    m_view->SetDescription(BKString(u"Fringe of x"));
    settings.SetShowTitle(false);
    settings.SetShowDescription(false);
    const std::vector<RGB> none = DrawAndRead();
    settings.SetShowTitle(true);
    const std::vector<RGB> titleOnly = DrawAndRead();
    const Box title = Difference(none, titleOnly, 400);
    settings.SetShowDescription(true);
    const Box below = Difference(titleOnly, DrawAndRead(), 400);
    settings.SetShowTitle(false);
    const Box alone = Difference(none, DrawAndRead(), 400);
    ASSERT_FALSE(title.Empty());
    ASSERT_FALSE(below.Empty());
    // 15 pixels in, hanging from 10 below the top; the description on the next line, or in
    // the title's place without one.
    for (const Box& text : {title, alone})
    {
        EXPECT_GE(text.x0, 15);
        EXPECT_LE(text.x0, 18);
        EXPECT_LE(text.y1, 300 - 10);
        EXPECT_GE(text.y1, 300 - 14);
    }
    EXPECT_LT(below.y1, title.y0 + 3);
    EXPECT_GE(below.x0, 15);
}

// The fringe legend stands in the left column between the view's margins: above the fixed
// axis cross (its 90 pixels and 20 more) or 80 pixels without it, below 35 pixels and the
// title line when a title is shown. With the view's legend switch off none is drawn.
TEST_F(ViewDrawGL, LegendKeepsClearOfAxisCrossAndTitle)
{
    ASSERT_NE(ShowPlate(300, 400), nullptr);
    BKViewSettings& settings = *m_view->GetViewSettings();
    settings.SetShowStateInfo(false);
    settings.GetInfoBox()->SetShow(false);
    m_view->SetTitle(BKString(u"Plate"));
    struct Case
    {
        bool cross, title;
    };
    std::vector<Box> boxes;
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{false, true}})
    {
        SCOPED_TRACE(testing::Message() << "cross " << c.cross << " title " << c.title);
        settings.GetAxisCross()->SetShowFixed(c.cross);
        settings.SetShowTitle(c.title);
        settings.SetShowLegend(false);
        const std::vector<RGB> without = DrawAndRead();
        settings.SetShowLegend(true);
        const std::vector<RGB> with = DrawAndRead();
        // The legend's bar and labels; the title and the cross are in both images.
        boxes.push_back(Difference(without, with, 300));
        ASSERT_FALSE(boxes.back().Empty());
        EXPECT_LE(boxes.back().x0, 15);
        EXPECT_LT(boxes.back().x1, 150) << "the left column";
    }
    const Box& cross = boxes[0];
    const Box& plain = boxes[1];
    const Box& title = boxes[2];
    // The bar starts at the margin; its lowest label reaches a little below it.
    EXPECT_LE(cross.y0, 110);
    EXPECT_GE(cross.y0, 100);
    EXPECT_EQ(plain.y0, cross.y0 - 30);
    EXPECT_EQ(plain.y1, cross.y1) << "the top margin stays";
    EXPECT_GE(plain.y1, 400 - 35);
    EXPECT_EQ(title.y0, plain.y0);
    EXPECT_LE(title.y1, plain.y1 - 10) << "the title line is kept free";
}

// A part seen from farther than its visible distance is left out only while the view's
// distance culling is on.
TEST_F(ViewDrawGL, DistanceCullingFollowsTheViewSetting)
{
    BKFrameSet* plate = ShowPlate(200, 150);
    ASSERT_NE(plate, nullptr);
    HideLegends(*plate);
    ASSERT_TRUE(plate->GetPartAttributes(0)->GetDrawAttributes().SetMaxVisibleDistance(0.001f));
    for (const bool culling : {false, true})
    {
        SCOPED_TRACE(culling);
        m_view->GetViewSettings()->SetDistanceCulling(culling);
        EXPECT_EQ(IsBackground(At(DrawAndRead(), 100, 75)), culling);
    }
}

// What dithering and the depth test were while the parts drew their fringes.
class RenderStateRecorder : public BKPartDrawObserver
{
public:
    RenderStateRecorder() { BKSetPartDrawObserver(this); }
    ~RenderStateRecorder() override { BKSetPartDrawObserver(nullptr); }
    RenderStateRecorder(const RenderStateRecorder&) = delete;
    RenderStateRecorder& operator=(const RenderStateRecorder&) = delete;
    void PassBegins(const BKPart&, int pass) override
    {
        if (pass != BK_PDP_FRINGES)
            return;
        ++fringePasses;
        dithering = glIsEnabled(GL_DITHER) == GL_TRUE;
        depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    }
    int fringePasses = 0;
    bool dithering = false;
    bool depthTest = false;
};

// A file's view settings group switches dithering and the z-buffer; the parts draw with
// what it says.
TEST_F(ViewDrawGL, RenderSettingsOfAGroupReachThePartsDraw)
{
    BKFrameSet* plate = ShowPlate(80, 60);
    ASSERT_NE(plate, nullptr);
    const bool cases[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dithering " << c[0] << ", z-buffer " << c[1]);
        BKPropertyGroupAPI group;
        group.SetClassType(BK_CT_VIEW_SETTINGS);
        group.AddPropertyBool(BK_PB_VS_RS_DITHERING, c[0], false);
        group.AddPropertyBool(BK_PB_VS_RS_USE_ZBUFFER, c[1], false);
        ASSERT_TRUE(m_view->ApplyViewSettings(group));
        RenderStateRecorder recorder;
        DrawAndRead();
        ASSERT_EQ(recorder.fringePasses, 1);
        EXPECT_EQ(recorder.dithering, c[0]);
        EXPECT_EQ(recorder.depthTest, c[1]);
    }
}

TEST_F(ViewDrawGL, ActiveBorderAlongTheEdges)
{
    ASSERT_NE(ShowPlate(200, 150), nullptr);
    m_view->SetShowActiveBorder(true);
    const std::vector<RGB> image = DrawAndRead();
    const RGB green{0, 255, 0};
    for (const auto& [x, y] : {std::pair{0, 75}, {199, 75}, {100, 0}, {100, 149}, {1, 40}})
        EXPECT_EQ(At(image, x, y), green) << x << "," << y;
    EXPECT_EQ(At(image, 3, 75), ToRGB(kBackground)) << "two pixels wide";
}

TEST_F(ViewDrawGL, BlockedFrameSetKeepsThePicture)
{
    BKFrameSet* plate = ShowPlate(200, 150);
    ASSERT_NE(plate, nullptr);
    const std::vector<RGB> before = DrawAndRead();
    const int count = m_view->GetDrawCount();
    plate->SetDrawingBlocked(true);
    m_view->GetBackground()->SetColor(BKRGBColor(200, 0, 0));
    EXPECT_TRUE(m_view->Draw(true, true));
    EXPECT_EQ(m_view->GetDrawCount(), count) << "not counted";
    EXPECT_TRUE(Difference(before, kavtest::ReadRGBPixels(200, 150), 200).Empty());
    plate->SetDrawingBlocked(false);
    EXPECT_EQ(At(DrawAndRead(), 0, 0), (RGB{200, 0, 0}));
    EXPECT_EQ(m_view->GetDrawCount(), count + 1);
}

// An opaque plot over the whole view hides the scene and the overlays; the border stays.
TEST_F(ViewDrawGL, OpaqueFullViewPlotCoversTheScene)
{
    ASSERT_NE(ShowPlate(200, 150), nullptr);
    auto* plot = new BKPlot;
    BKRefCountClass::AddRef(plot);
    plot->SetBackgroundColor(BKRGBColor(250, 250, 200));
    plot->SetBackgroundAlpha(255);
    ASSERT_EQ(m_view->AddPlot(plot), 0);
    BKRefCountClass::Release(plot);
    m_view->SetShowActiveBorder(true);
    const std::vector<RGB> image = DrawAndRead();
    // Clear of the message at the centre.
    EXPECT_EQ(At(image, 100, 110), (RGB{250, 250, 200})) << "the plate is hidden";
    EXPECT_EQ(At(image, 20, 20), (RGB{250, 250, 200})) << "and the axis cross";
    EXPECT_EQ(At(image, 0, 75), (RGB{0, 255, 0}));
    // Half transparent, it covers nothing.
    plot->SetBackgroundAlpha(128);
    EXPECT_NE(At(DrawAndRead(), 100, 110), (RGB{250, 250, 200}));
}
} // namespace

namespace
{
// What the info box reads of the view: the case's database, its models and the fringe result.
TEST_F(ViewDrawGL, InfoBoxNamesTheCaseShown)
{
    OpenView(200, 150);
    EXPECT_FALSE(m_view->HasDatabase());
    EXPECT_EQ(m_view->GetNumModels(), 0);
    BKFrameSet* plate = ShowPlate(200, 150);
    ASSERT_NE(plate, nullptr);
    m_view->SetTitle(BKString(u"Left view"));
    EXPECT_EQ(m_view->GetViewTitle(), BKString(u"Left view"));
    ASSERT_TRUE(m_view->HasDatabase());
    EXPECT_EQ(m_view->GetDatabaseName(), plate->GetDatabase()->GetName());
    EXPECT_EQ(m_view->GetNumModels(), 1);
    ASSERT_EQ(m_view->GetNumResults(), 1);
    const BKInfoBoxResult fringe = m_view->GetResult(0);
    EXPECT_EQ(fringe.kind, BKInfoBoxResult::FRINGE);
    EXPECT_EQ(fringe.id, 1);
    EXPECT_TRUE(fringe.named);
    EXPECT_EQ(fringe.name, BKString(u"X"));
    // The case goes: so do its names.
    m_view->RemoveFrameSets(0);
    EXPECT_FALSE(m_view->HasDatabase());
    EXPECT_EQ(m_view->GetNumResults(), 0);
}

// The case's vector result shows as its settings say: line vectors in the vector colour from
// the nodes, the last column's reaching past the plate over the background; 3D arrows lit
// there; nothing once the settings hide them.
TEST_F(ViewDrawGL, VectorResultShowsAsItsSettingsSay)
{
    const RGB vectorColor{255, 0, 255};
    OpenView(240, 120);
    BKFrameSet* plate = MakePlate(10, 5, [](int, int) { return BKVector(1, 0, 0); });
    ASSERT_NE(plate, nullptr);
    HideLegends(*plate);
    m_view->GetBackground()->SetColor(kBackground);
    ASSERT_EQ(m_view->AddFrameSet(plate), 0);
    m_view->ResetView(false);
    const std::vector<RGB> bare = DrawAndRead();
    const viewtest::Box plateBox = viewtest::Extent(bare, ToRGB(kBackground), m_width);
    ASSERT_FALSE(plateBox.Empty());

    plate->GetPartAttributes(0)->GetVectorAttributes().SetDrawVectors(true);
    BKVectorSettings* settings = plate->GetVectorSettings(BKIntPair(2, -1));
    ASSERT_NE(settings, nullptr);
    settings->SetVectorColor(BKRGBColor(vectorColor.r, vectorColor.g, vectorColor.b));
    // What the vectors put right of the plate, on the background: pixels in the vector
    // colour, pixels of other colours.
    auto beyondPlate = [&](const std::vector<RGB>& image, int& inColor, int& other)
    {
        inColor = other = 0;
        for (int y = plateBox.y0; y <= plateBox.y1; ++y)
            for (int x = plateBox.x1 + 1; x < m_width; ++x)
            {
                const RGB p = At(image, x, y);
                if (p == vectorColor)
                    ++inColor;
                else if (!IsBackground(p))
                    ++other;
            }
    };
    int inColor = 0, other = 0;
    beyondPlate(DrawAndRead(), inColor, other);
    EXPECT_GT(inColor, 6 * 3) << "a line of a few pixels from each of the six nodes there";
    EXPECT_EQ(other, 0);

    settings->SetDrawMode(1);
    beyondPlate(DrawAndRead(), inColor, other);
    EXPECT_GT(inColor + other, 6 * 3);

    settings->SetShowVectors(false);
    beyondPlate(DrawAndRead(), inColor, other);
    EXPECT_EQ(inColor + other, 0);
}
} // namespace
