// What a view case draws over its frame, probed on snapshots of a case assigned to a view
// widget: the logo of its class-501 group in the corner the group names and the caption at
// its position. The file is the example with a texture block appended, the logo image; the
// JRF reader reads it, and a subclass of it adds the class-501 group to the case settings as
// the import of older settings writes it (a JRF properties block cannot carry that class).
#include "AppTestSupport.h"

#include "BKOAxisCross.h"
#include "BKOColorLegend.h"
#include "BKODataImageManager.h"
#include "BKODataInterface.h"
#include "BKODataInterfaceJRF.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKOFrameGenerator.h"
#include "BKOImage.h"
#include "BKOInfoBox.h"
#include "BKOJRFBlockBase.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONavigationCube.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "BKOViewSettings.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKImageExporter.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewports.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace
{
const BKRGBColor s_logoColor(255, 0, 255);
const BKRGBColor s_textColor(20, 200, 90);
const BKRGBColor s_background(40, 40, 40);
constexpr int s_iLogoWidth = 100;
constexpr int s_iLogoHeight = 50;

// The logo and caption values of the case's settings; every test sets them.
struct Extras
{
    int corner = 1;
    float widthScale = 0.5f;
    float heightScale = 1.0f;
    const char16_t* caption = u"";
    float x = 0.0f;
    float y = 0.0f;
};
Extras s_extras;

class ExtrasJRFReader : public BKDataJRFInterface
{
public:
    explicit ExtrasJRFReader(BKKavrioAPIInstance* instance) : BKDataJRFInterface(instance) {}
    BKDataInterface* CreateInstance(BKKavrioAPIInstance* instance) override
    {
        return new ExtrasJRFReader(instance);
    }
    bool GetProperties(BKPropertyGroupAPI* root) override
    {
        // The example has no properties block: false without an error, the textures loaded.
        if (!BKDataJRFInterface::GetProperties(root) && HasError())
            return false;
        auto* group = new BKPropertyGroupAPI;
        group->SetClassType(XK_CT_VIEW_CASE_EXTRAS);
        group->SetNumContexts(1);
        group->SetContext(0, 1);
        group->AddPropertyString(XK_PS_VC_LOGO_IMAGE_NAME, BKString(u"Brand"), false);
        group->AddPropertyInt(XK_PI_VC_LOGO_CORNER, s_extras.corner, false);
        group->AddPropertyFloat(XK_PF_VC_LOGO_WIDTH_SCALE, s_extras.widthScale, false);
        group->AddPropertyFloat(XK_PF_VC_LOGO_HEIGHT_SCALE, s_extras.heightScale, false);
        group->AddPropertyString(XK_PS_VC_CAPTION, BKString(s_extras.caption), false);
        group->AddPropertyFloat(XK_PF_VC_CAPTION_X, s_extras.x, false);
        group->AddPropertyFloat(XK_PF_VC_CAPTION_Y, s_extras.y, false);
        return root->AddChildGroup(group);
    }
};

// The example's bytes and a texture block "Brand" of 100 x 50 logo-coloured pixels.
std::string SaveBrandedExample()
{
    kavtest::JRFFileOptions options;
    options.noHeader = true;
    kavtest::JRFFixtureBuilder file(options);
    file.Raw(kavtest::ReadFileBytes(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    std::string pixels;
    for (int i = 0; i < s_iLogoWidth * s_iLogoHeight; ++i)
        pixels += std::string{static_cast<char>(s_logoColor.r), static_cast<char>(s_logoColor.g),
                              static_cast<char>(s_logoColor.b)};
    // Name, width, height and category 0 (an image).
    file.Block(JRF_TEXTURES, 1,
               file.NewBytes().C80("Brand").Int(s_iLogoWidth).Int(s_iLogoHeight).Int(0),
               file.NewBytes().Raw(pixels));
    return file.Save("branded.jrf");
}

class XKViewCaseDrawTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        BKKavrioAPIInstance* instance = app->GetKavrioAPIInstance();
        BKDataInterfaceDirectory* directory = instance->GetDataManager()->GetInterfaceDirectory();
        directory->RemoveAllFactories();
        ASSERT_TRUE(directory->AddFactory(new ExtrasJRFReader(instance)));
        window->openFile(BKString(SaveBrandedExample().c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return viewports()->viewWidget(0)->width() > 200; }, 5000));
        ASSERT_EQ(app->cases().size(), 1);
        databaseID = app->cases().first().m_iDatabaseID;
        database = instance->GetDataManager()->GetDatabases().GetByID(databaseID);
        ASSERT_NE(database, nullptr);
        const BKRGBImage* logo =
            instance->GetDataManager()->GetDataImageManager()->GetImageByName(BKString(u"Brand"));
        ASSERT_NE(logo, nullptr) << "the file's texture";
        ASSERT_EQ(logo->GetWidth(), s_iLogoWidth);
    }

    // The case assigned to the first widget and snapped at 400 x 300 without info box, axis
    // cross, legends, state info and frame number.
    void Snapshot(BKRGBImage& image, const Extras& extras, XKView** shown = nullptr)
    {
        s_extras = extras;
        XKAPIViewWidget* widget = viewports()->viewWidget(0);
        // A new case id: a new view case made with the settings of now.
        widget->assignCase(++caseID, databaseID, false);
        XKView* view = widget->view();
        EXPECT_NE(view, nullptr);
        if (shown)
            *shown = view;
        if (!view)
            return;
        view->GetViewSettings()->GetInfoBox()->SetShow(false);
        view->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
        view->GetNavigationCube()->SetEnabled(false);
        view->GetViewSettings()->SetShowLegend(false);
        view->GetViewSettings()->SetShowStateInfo(false);
        view->GetViewSettings()->SetShowFrameNumber(false);
        BKString error;
        EXPECT_TRUE(XKImageExporter::renderView(image, view, BKIntPair(400, 300), &s_textColor,
                                                &s_background, &error))
            << kavtest::U8(error);
    }
    // Pixels of the colour in the rectangle x0 <= x < x1, y0 <= y < y1 (origin lower left).
    static int Count(const BKRGBImage& image, const BKRGBColor& color, int x0, int y0, int x1,
                     int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.GetPixel(x, y) == color ? 1 : 0;
        return n;
    }

    BKDatabase* database = nullptr;
    int databaseID = -1;
    int caseID = 1000;
};

TEST_F(XKViewCaseDrawTest, TheLogoFillsTheCornerItsGroupNames)
{
    struct Case
    {
        int corner;
        float widthScale, heightScale;
        int x0, y0, x1, y1; // the logo's pixels; x1 == x0: no logo
    };
    const Case cases[] = {
        // 100 x 50 scaled by 0.5 and 1 in the lower left corner: (5, 5) to (55, 55).
        {1, 0.5f, 1.0f, 5, 5, 55, 55},
        {0, 1.0f, 1.0f, 5, 245, 105, 295},
        {2, 0.2f, 0.4f, 375, 275, 395, 295},
        {3, 1.0f, 0.5f, 295, 5, 395, 30},
        // The whole-view position of the view's own logo is no corner here.
        {4, 1.0f, 1.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.corner);
        Extras extras;
        extras.corner = c.corner;
        extras.widthScale = c.widthScale;
        extras.heightScale = c.heightScale;
        BKRGBImage image;
        Snapshot(image, extras);
        ASSERT_EQ(image.GetWidth(), 400);
        ASSERT_EQ(image.GetHeight(), 300);
        const int all = Count(image, s_logoColor, 0, 0, 400, 300);
        if (c.x1 == c.x0)
        {
            EXPECT_EQ(all, 0);
            continue;
        }
        // Inside but the outermost pixels, whose texels blend with the edge, and nothing
        // outside.
        const int w = c.x1 - c.x0 - 2;
        const int h = c.y1 - c.y0 - 2;
        EXPECT_EQ(Count(image, s_logoColor, c.x0 + 1, c.y0 + 1, c.x1 - 1, c.y1 - 1), w * h);
        EXPECT_EQ(Count(image, s_logoColor, c.x0, c.y0, c.x1, c.y1), all);
    }
}

TEST_F(XKViewCaseDrawTest, TheCaptionStandsAtItsPosition)
{
    struct Case
    {
        float x, y;
        int px, py; // the caption's start in pixels
    };
    const Case cases[] = {
        {0.0f, 0.0f, 200, 150},
        {-1.0f, -1.0f, 0, 0},
        {0.5f, -0.5f, 300, 75},
    };
    Extras plain;
    plain.corner = 5;
    BKRGBImage without;
    Snapshot(without, plain);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.px);
        Extras extras = plain;
        extras.caption = u"HHHH";
        extras.x = c.x;
        extras.y = c.y;
        BKRGBImage image;
        Snapshot(image, extras);
        // The text lies right of and above its start; without the caption nothing there has
        // the text colour.
        const int box[4] = {c.px, c.py, c.px + 60, c.py + 16};
        EXPECT_GT(Count(image, s_textColor, box[0], box[1], box[2], box[3]), 20);
        EXPECT_EQ(Count(without, s_textColor, box[0], box[1], box[2], box[3]), 0);
        EXPECT_EQ(Count(image, s_textColor, 0, 0, 400, 300),
                  Count(image, s_textColor, box[0], box[1], box[2], box[3]) +
                      Count(without, s_textColor, 0, 0, 400, 300));
    }
}

TEST_F(XKViewCaseDrawTest, TheAssignedCaseShowsItsResultInTenLevels)
{
    XKView* view = nullptr;
    BKRGBImage image;
    Snapshot(image, Extras(), &view);
    ASSERT_NE(view, nullptr);
    auto* viewCase = dynamic_cast<XKViewCase*>(view->GetCurrentFrameSet());
    ASSERT_NE(viewCase, nullptr);
    EXPECT_EQ(viewCase->logoImageName(), BKString(u"Brand"));
    // The assignment shows the file's first scalar result; its legend is titled by its name.
    const BKIntPair fringe = viewCase->GetFrameGenerator()->GetFringeResultID();
    ASSERT_GE(fringe.first, 0);
    const BKDataResultInfo* info = database->GetMetaData()->m_apScalarInfo.GetByID(fringe.first);
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->GetName().IsBlank());
    const BKColorLegend* legend = viewCase->FindColorLegend(0, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->GetNumLevels(), 10);
    EXPECT_EQ(legend->GetLegendMode(), BK_LEGEND_MODE_LEVELS);
    EXPECT_EQ(kavtest::U8(legend->GetDescription()), kavtest::U8(info->GetName()));
    EXPECT_EQ(viewCase->GetSelectionManager()->GetLabelMode(), 4);
}
} // namespace
