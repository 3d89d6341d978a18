// The navigation cube of the application's views: each new view takes it from the current
// branding (on, size, face pictures loaded into the library's image registry, corner, names
// and up directions), a view assigned under the edition whose cube sits bottom left hides
// its axis cross, and the View menu's toggle switches it.
#include "AppTestSupport.h"

#include "BKOAxisCross.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKOImage.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationCube.h"
#include "BKOViewSettings.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace
{
class XKViewCubeTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        m_iMedia = XKUIHintManager::instance()->currentMediaId();
    }
    void TearDown() override
    {
        XKUIHintManager::instance()->setCurrentMediaId(m_iMedia);
        ExampleFileTest::TearDown();
    }
    BKDataImageManager& Registry() const
    {
        return *app->GetKavrioAPIInstance()->GetDataManager()->GetDataImageManager();
    }

    int m_iMedia = 0;
};
} // namespace

TEST_F(XKViewCubeTest, NewViewsTakeTheCubeOfTheCurrentBranding)
{
    struct Case
    {
        int branding;
        bool enabled;
        int anchor;
        const char16_t* name; // of the +X face
        BKVector up, polarUp;
        bool labels;
    };
    const Case cases[] = {
        {1002, true, BKNavigationCube::TOP_RIGHT, u"Pos X", BK_UNIT_Z, BK_UNIT_NEG_Y, false},
        {1004, false, BKNavigationCube::TOP_RIGHT, u"Pos X", BK_UNIT_Z, BK_UNIT_NEG_Y, false},
        {1003, true, BKNavigationCube::BOTTOM_LEFT, u"Right", BK_UNIT_Y, BK_UNIT_Z, true},
    };
    XKView* shown = viewports()->view(0);
    ASSERT_NE(shown, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.branding);
        ASSERT_TRUE(XKUIHintManager::instance()->setCurrentMediaId(c.branding));
        const int before = Registry().GetNumImages();
        XKView view(90);
        const BKNavigationCube& cube = *view.GetNavigationCube();
        EXPECT_EQ(cube.IsEnabled(), c.enabled);
        EXPECT_EQ(cube.GetAnchor(), c.anchor);
        EXPECT_EQ(cube.GetViewportSize(), BKIntPair(100, 100));
        EXPECT_EQ(kavtest::U8(cube.GetFaceName(1)), kavtest::U8(BKString(c.name)));
        EXPECT_TRUE(cube.GetUpAxis().IsEqual(c.up));
        EXPECT_TRUE(cube.GetPolarUp().IsEqual(c.polarUp));
        EXPECT_EQ(cube.GetShowAxisLabels(), c.labels);
        // The six pictures, in face order, each registered with an id and a name of it.
        ASSERT_EQ(Registry().GetNumImages(), before + BKNavigationCube::NUM_FACES);
        for (int face = 1; face <= BKNavigationCube::NUM_FACES; ++face)
        {
            const BKRGBImage* image = cube.GetFaceImage(face);
            ASSERT_NE(image, nullptr) << face;
            EXPECT_EQ(Registry().GetImage(before + face - 1), image);
            EXPECT_EQ(kavtest::U8(image->GetName()),
                      "ID:" + std::to_string(BKRGBImage::GetID(image)));
            EXPECT_EQ(image->GetWidth(), 128);
        }
    }
    // A view made earlier keeps its cube.
    EXPECT_EQ(shown->GetNavigationCube()->GetAnchor(), BKNavigationCube::TOP_RIGHT);
    EXPECT_TRUE(shown->GetNavigationCube()->IsEnabled());
}

TEST_F(XKViewCubeTest, AFacePictureThatCannotBeLoadedChangesNothing)
{
    XKView view(91);
    BKNavigationCube& cube = *view.GetNavigationCube();
    const BKRGBImage* before = cube.GetFaceImage(2);
    const int images = Registry().GetNumImages();
    EXPECT_FALSE(XKUIMediaHint::setCubeFaceImage(cube, QStringLiteral(":/navCube/None.png"), 2));
    EXPECT_EQ(cube.GetFaceImage(2), before);
    EXPECT_EQ(Registry().GetNumImages(), images);
    EXPECT_TRUE(XKUIMediaHint::setCubeFaceImage(cube, QStringLiteral(":/navCube/Top.png"), 2));
    EXPECT_NE(cube.GetFaceImage(2), before);
    EXPECT_EQ(Registry().GetNumImages(), images + 1);
}

TEST_F(XKViewCubeTest, TheEditionWithItsCubeBottomLeftHidesTheAxisCross)
{
    XKAPIViewWidget& widget = *viewports()->viewWidget(0);
    EXPECT_TRUE(widget.view()->GetViewSettings()->GetAxisCross()->GetShowFixed());
    ASSERT_TRUE(XKUIHintManager::instance()->setCurrentMediaId(1003));
    widget.DeleteView();
    widget.assignCase(caseID, databaseID, false);
    ASSERT_NE(widget.view(), nullptr);
    EXPECT_EQ(widget.view()->GetNavigationCube()->GetAnchor(), BKNavigationCube::BOTTOM_LEFT);
    EXPECT_FALSE(widget.view()->GetViewSettings()->GetAxisCross()->GetShowFixed());
}

TEST_F(XKViewCubeTest, TheViewMenuTogglesTheActiveViewsCube)
{
    QAction* toggle = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->statusTip() == QStringLiteral("Toggle navigation cube") && !action->menu())
            toggle = action;
    ASSERT_NE(toggle, nullptr);
    XKView* view = window->activeView();
    ASSERT_NE(view, nullptr);
    emit window->viewMenu()->aboutToShow();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    toggle->setChecked(false);
    EXPECT_FALSE(view->GetNavigationCube()->IsEnabled());
    // The refresh reads the cube back.
    view->GetNavigationCube()->SetEnabled(true);
    emit window->viewMenu()->aboutToShow();
    EXPECT_TRUE(toggle->isChecked());
}
