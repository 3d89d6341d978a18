// The application view's title from the case list, its switch of projection that keeps the
// camera and the polygon offset of its faces, on the example file shown in the main window.
#include "AppTestSupport.h"

#include "BKOAxisCross.h"
#include "BKOBoundingBox.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOInfoBox.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKORenderSettings.h"
#include "BKOViewSettings.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKImageExporter.h"
#include "XKMainWindow.h"
#include "XKUIHintManager.h"
#include "XKUIInputHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A frame set of one empty frame under the id.
class IdFrameSet : public BKFrameSet
{
public:
    explicit IdFrameSet(int id)
    {
        SetID(id);
        SetNumFrames(1);
        SetFrame(0, new BKFrame);
    }
};

XKCaseInfo NamedCase(int id, const char* name)
{
    XKCaseInfo info;
    info.m_iCaseID = id;
    info.m_iDatabaseID = id;
    info.m_strName = QString::fromUtf8(name);
    return info;
}

TEST(XKViewTitleTest, OwnTitleOrCaseNameThenTheSuperimposedNames)
{
    QMap<int, XKCaseInfo> cases;
    cases.insert(1, NamedCase(1, "Alpha"));
    cases.insert(2, NamedCase(2, "Beta"));
    cases.insert(3, NamedCase(3, "Gamma"));
    cases.insert(4, NamedCase(4, ""));
    struct Case
    {
        const char* description;
        const char16_t* ownTitle;
        int current; // id of the assigned frame set, -1: none
        std::vector<int> superimposed;
        const char* title;
    };
    const Case table[] = {
        {"case name", u"", 1, {}, "Alpha"},
        {"case names joined", u"", 1, {2, 3}, "Alpha + Beta + Gamma"},
        {"superimposed in their order", u"", 3, {2, 1}, "Gamma + Beta + Alpha"},
        {"own title kept", u"Mine", 1, {}, "Mine"},
        {"own title and superimposed names", u"Mine", 1, {2}, "Mine + Beta"},
        {"blank own title is none", u" \t\r\n", 2, {}, "Beta"},
        {"unknown and unnamed superimposed skipped", u"", 1, {9, 4, 3}, "Alpha + Gamma"},
        {"unknown current case", u"", 9, {2}, ""},
        {"unnamed current case", u"", 4, {2}, ""},
        {"no current case", u"", -1, {2, 3}, ""},
        {"own title without a case", u"Mine", -1, {2}, "Mine + Beta"},
        {"blank own title without a case", u"  ", -1, {}, ""},
    };
    for (const Case& c : table)
    {
        SCOPED_TRACE(c.description);
        XKView view(1);
        view.SetTitle(BKString(c.ownTitle));
        std::vector<BKFrameSet*> frameSets;
        if (c.current >= 0)
            frameSets.push_back(new IdFrameSet(c.current));
        for (int id : c.superimposed)
            frameSets.push_back(new IdFrameSet(id));
        for (BKFrameSet* frameSet : frameSets)
            BKRefCountClass::AddRef(frameSet);
        size_t next = 0;
        if (c.current >= 0)
        {
            ASSERT_EQ(view.AddFrameSet(frameSets[next++]), 0);
        }
        while (next < frameSets.size())
            ASSERT_TRUE(view.AddSuperimposedFrameSet(frameSets[next++]));
        EXPECT_EQ(kavtest::U8(view.titleFromCases(cases)), c.title);
        view.RemoveFrameSets(0);
        view.RemoveAllSuperimposedFrameSets();
        for (BKFrameSet* frameSet : frameSets)
            BKRefCountClass::Release(frameSet);
    }
}

// The example case shown in the first view, its case named by its file in the application's
// case list.
class XKViewExampleTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        if (HasFatalFailure())
            return;
        view = viewports()->view(0);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCurrentFrameSet(), nullptr);
    }

    XKView* view = nullptr;
};

TEST_F(XKViewExampleTest, TitleIsTheNameOfTheShownCase)
{
    bool found = false;
    const XKCaseInfo& info = app->caseInfo(caseID, found);
    ASSERT_TRUE(found);
    ASSERT_FALSE(info.m_strName.isEmpty());
    view->SetTitle(BKString());
    EXPECT_EQ(kavtest::U8(view->GetTitle()), info.m_strName.toStdString());
    view->SetTitle(BKString(u"Own"));
    EXPECT_EQ(kavtest::U8(view->GetTitle()), "Own");
}

// A view that counts its redraw requests.
class CountingView : public XKView
{
public:
    explicit CountingView(int id) : XKView(id) {}
    void RequestRedraw(bool) override { ++redraws; }
    int redraws = 0;
};

// The example's case in a view of its own at 400 x 300.
TEST_F(XKViewExampleTest, ProjectionSwitchKeepsTheCameraAndFitsTheFrustum)
{
    CountingView own(77);
    ASSERT_EQ(own.AddFrameSet(view->GetCurrentFrameSet()), 0);
    own.SetViewport(0, 0, 400, 300);
    own.UpdateClippingAndFrustum(false, true);
    BKBoundingBox box;
    ASSERT_TRUE(own.ComputeBoundingBox(box, true, true, false));
    const float e = box.GetMaxExtent();
    ASSERT_GT(e, 0.0f);
    ASSERT_TRUE(own.IsPerspective());
    BKNavigationHandler* navigation = own.GetNavigationHandler();
    ASSERT_NE(navigation, nullptr);
    // A camera of the user's, which a reset of the view would undo.
    BKViewpoint camera = navigation->GetViewpoint();
    camera.m_EyePoint = camera.m_EyePoint + BKVector(0.3f * e, 0.2f * e, 0.0f);
    ASSERT_TRUE(navigation->SetViewpoint(camera));
    camera = navigation->GetViewpoint();
    navigation->SetZoomFactor(2.0f);
    ASSERT_TRUE(own.SetClipPlanes(0.5f * e, 3.0f * e));
    const auto same = [](const BKViewpoint& a, const BKViewpoint& b)
    {
        return a.m_EyePoint == b.m_EyePoint && a.m_ViewReferencePoint == b.m_ViewReferencePoint &&
               a.m_UpVector == b.m_UpVector;
    };

    // To parallel projection without a redraw.
    own.setPerspective(false, false);
    EXPECT_EQ(own.redraws, 0);
    EXPECT_FALSE(own.IsPerspective());
    EXPECT_TRUE(same(navigation->GetViewpoint(), camera));
    EXPECT_FLOAT_EQ(navigation->GetZoomFactor(), 2.0f);
    float nearDist = 0.0f;
    float farDist = 0.0f;
    own.GetClipPlanes(&nearDist, &farDist);
    EXPECT_FLOAT_EQ(nearDist, 0.01f * e);
    EXPECT_FLOAT_EQ(farDist, 8.0f * e);
    const float a = 400.0f / 300.0f;
    const float t = 2.0f * e / 1.83f;
    EXPECT_FLOAT_EQ(own.GetFrustum().y1, t);
    EXPECT_FLOAT_EQ(own.GetFrustum().x1, t * a);

    // The same projection again changes nothing and does not redraw.
    ASSERT_TRUE(own.SetClipPlanes(0.5f * e, 3.0f * e));
    const BKFloatRect frustum = own.GetFrustum();
    own.setPerspective(false, true);
    EXPECT_EQ(own.redraws, 0);
    own.GetClipPlanes(&nearDist, &farDist);
    EXPECT_FLOAT_EQ(nearDist, 0.5f * e);
    EXPECT_FLOAT_EQ(farDist, 3.0f * e);
    EXPECT_EQ(own.GetFrustum().y1, frustum.y1);
    EXPECT_EQ(own.GetFrustum().x1, frustum.x1);

    // Back to perspective with a redraw: the 40 degree frustum at the new near plane.
    own.setPerspective(true, true);
    EXPECT_EQ(own.redraws, 1);
    EXPECT_TRUE(own.IsPerspective());
    EXPECT_TRUE(same(navigation->GetViewpoint(), camera));
    own.GetClipPlanes(&nearDist, &farDist);
    EXPECT_FLOAT_EQ(nearDist, 0.01f * e);
    EXPECT_FLOAT_EQ(own.GetFrustum().y1, std::tan(0.34906584f) * 0.01f * e);
    own.RemoveFrameSets(0);
}
} // namespace

// The example block seen obliquely and fitted as Frame Model fits it, then perspective off,
// on and off again: each picture shows the block at the height of the first within 10 % and
// whole, clear of the picture's edges.
TEST_F(XKViewExampleTest, ProjectionSwitchKeepsTheModelsSizeOnScreen)
{
    BKNavigationHandler* navigation = view->GetNavigationHandler();
    ASSERT_NE(navigation, nullptr);
    view->GetViewSettings()->GetInfoBox()->SetShow(false);
    view->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
    view->GetViewSettings()->SetShowLegend(false);
    view->GetViewSettings()->SetShowStateInfo(false);
    view->GetViewSettings()->SetShowFrameNumber(false);
    view->GetViewSettings()->SetShowTitle(false);
    view->GetNavigationCube()->SetEnabled(false);
    BKBoundingBox box;
    ASSERT_TRUE(view->ComputeBoundingBox(box, true, true, true));
    const BKVector centre = box.GetCenter();
    const float e = box.GetMaxExtent();
    ASSERT_TRUE(navigation->SetViewpoint(centre + BKVector(1.4f, 1.1f, 1.7f) * e, centre,
                                         BKVector(0.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(view->IsPerspective());
    navigation->FrameModel(navigation->GetAllowZoom(), 1.0f);

    const BKRGBColor background(40, 40, 40);
    const BKRGBColor text(255, 255, 255);
    const BKIntPair size = view->GetViewportSize();
    ASSERT_GT(size.first, 200);
    ASSERT_GT(size.second, 200);
    // The rows and columns the block covers.
    const auto extent = [&](BKIntRect& covered)
    {
        BKRGBImage image;
        BKString error;
        ASSERT_TRUE(XKImageExporter::renderView(image, view, size, &text, &background, &error))
            << kavtest::U8(error);
        covered = BKIntRect(INT_MAX, INT_MAX, -1, -1);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!(image.GetPixel(x, y) == background))
                {
                    covered.x0 = std::min(covered.x0, x);
                    covered.y0 = std::min(covered.y0, y);
                    covered.x1 = std::max(covered.x1, x);
                    covered.y1 = std::max(covered.y1, y);
                }
    };
    BKIntRect first;
    extent(first);
    ASSERT_GE(first.x1, 0) << "the block is drawn";
    const int height = first.y1 - first.y0 + 1;
    for (const bool perspective : {false, true, false})
    {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        view->setPerspective(perspective, false);
        ASSERT_EQ(view->IsPerspective(), perspective);
        BKIntRect covered;
        extent(covered);
        EXPECT_NEAR(covered.y1 - covered.y0 + 1, height, 0.1 * height);
        EXPECT_GT(covered.x0, 0);
        EXPECT_GT(covered.y0, 0);
        EXPECT_LT(covered.x1, size.first - 1);
        EXPECT_LT(covered.y1, size.second - 1);
    }
    view->setPerspective(true, false);
}

// A new view zooms the way the navigation profile of its moment says.
TEST(XKViewProfileTest, ANewViewTakesTheProfilesZoomInversion)
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    const int before = hints->currentInputId();
    for (const int profile : {1003, 1001})
    {
        ASSERT_TRUE(hints->setCurrentInputId(profile));
        XKView view(5);
        ASSERT_NE(view.GetNavigationHandler(), nullptr);
        EXPECT_EQ(view.GetNavigationHandler()->GetInvertZoom(),
                  hints->currentInputHint()->invertZoom())
            << profile;
    }
    hints->setCurrentInputId(before);
}

// Reset View returns to the stored camera with the clipping planes of the model, not those
// a file or an earlier camera left.
TEST_F(XKViewExampleTest, ResetToTheStoredCameraRenewsTheClippingPlanes)
{
    BKBoundingBox box;
    ASSERT_TRUE(view->ComputeBoundingBox(box, true, true, false));
    const float e = box.GetMaxExtent();
    ASSERT_TRUE(view->hasInitialCamera());
    ASSERT_TRUE(view->SetClipPlanes(0.5f * e, 0.6f * e));
    view->ResetView(false);
    float nearDist = 0.0f;
    float farDist = 0.0f;
    view->GetClipPlanes(&nearDist, &farDist);
    EXPECT_FLOAT_EQ(nearDist, 0.01f * e);
    EXPECT_FLOAT_EQ(farDist, 8.0f * e);
}

// The shown case's faces are drawn with the polygon offset, which keeps mesh lines whole on
// faces seen at a grazing angle, as the settings a case applies leave it.
TEST_F(XKViewExampleTest, TheShownCaseKeepsItsMeshLinesInFrontOfItsFaces)
{
    EXPECT_TRUE(view->GetRenderSettings()->GetPolygonOffset());
}
