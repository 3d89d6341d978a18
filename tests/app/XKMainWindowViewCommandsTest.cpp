// The View menu's commands on the active view and the viewports: keyboard shortcuts, full
// screen and back, the modes the commands set on the views and the view widgets, the
// buttons that repeat a choice, the frozen central stack of a layout change, distance
// deletion, and the View menu's refresh with its signals live.
#include "AppTestSupport.h"
#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOBackground.h"
#include "BKOBoundingBox.h"
#include "BKODrawSettings.h"
#include "BKODropShadow.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOInfoBox.h"
#include "BKONavigationHandler.h"
#include "BKOPartAttributes.h"
#include "BKOString.h"
#include "BKOViewSettings.h"
#include "ExampleModels.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKLogoView.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavtest::viewcmd
{
namespace
{
// The window's action with the status tip (texts repeat among the viewport actions).
QAction* ActionWithTip(const XKMainWindow& window, const QString& tip)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->statusTip() == tip && !action->menu())
            return action;
    return nullptr;
}

QAction* ActionNamed(const XKMainWindow& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text && !action->menu())
            return action;
    return nullptr;
}

// The submenu of the View menu with the title.
QMenu* ViewSubmenu(const XKMainWindow& window, const QString& title)
{
    for (QAction* action : window.viewMenu()->actions())
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    return nullptr;
}

BKVector TowardsEye(const XKView& view)
{
    return view.GetNavigationHandler()->GetViewpoint().GetDirection(true) * -1.0f;
}

bool Near(const BKVector& a, const BKVector& b, float tolerance = 1e-3f)
{
    return (a - b).GetLength() < tolerance;
}

class ViewCommandsTest : public ExampleFileTest
{
protected:
    void SetUp() override
    {
        ExampleFileTest::SetUp();
        if (HasFatalFailure())
            return;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NE(window->activeView(), nullptr);
    }

    QAction* act(const QString& text) const { return ActionNamed(*window, text); }
    XKView& view() const { return *window->activeView(); }
};

TEST_F(ViewCommandsTest, AxisKeysLookAlongTheAxes)
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        BKVector towardsEye;
    };
    const Key keys[] = {
        {Qt::Key_X, Qt::NoModifier, BKVector(1, 0, 0)},
        {Qt::Key_X, Qt::ShiftModifier, BKVector(-1, 0, 0)},
        {Qt::Key_Y, Qt::NoModifier, BKVector(0, 1, 0)},
        {Qt::Key_Y, Qt::ShiftModifier, BKVector(0, -1, 0)},
        {Qt::Key_Z, Qt::NoModifier, BKVector(0, 0, 1)},
        {Qt::Key_Z, Qt::ShiftModifier, BKVector(0, 0, -1)},
    };
    for (const Key& k : keys)
    {
        QTest::keyClick(window.get(), k.key, k.modifiers);
        const BKVector got = TowardsEye(view());
        EXPECT_TRUE(Near(got, k.towardsEye))
            << k.key << " " << int(k.modifiers) << ": " << got.x << " " << got.y << " " << got.z;
    }
}

// How far the model's centre lies off the view's axis.
float CentreOffAxis(XKView& view)
{
    BKBoundingBox box;
    BKVector eye, vrp, up;
    if (!view.ComputeBoundingBox(box, true, true, true) ||
        !view.GetNavigationHandler()->GetEyeVrpUp(&eye, &vrp, &up))
        return -1.0f;
    BKVector d = vrp - eye;
    d.Normalize();
    const BKVector toCentre = box.GetCenter() - eye;
    return (toCentre - d * toCentre.Dot(d)).GetLength();
}

TEST_F(ViewCommandsTest, FKeyFramesTheModelAndTheModifyButtonRepeatsIt)
{
    BKNavigationHandler* navigation = view().GetNavigationHandler();
    const BKViewpoint start = navigation->GetViewpoint();
    const BKVector away = start.m_UpVector * 20.0f;
    const auto panAway = [&]
    {
        const BKViewpoint now = navigation->GetViewpoint();
        ASSERT_TRUE(navigation->SetViewpoint(now.m_EyePoint + away, now.m_ViewReferencePoint + away,
                                             now.m_UpVector));
        ASSERT_GT(CentreOffAxis(view()), 5.0f);
    };
    panAway();
    QTest::keyClick(window.get(), Qt::Key_F);
    EXPECT_NEAR(CentreOffAxis(view()), 0.0f, 1e-3f);
    EXPECT_TRUE(Near(navigation->GetViewpoint().GetDirection(true), start.GetDirection(true)))
        << "framing keeps the direction";

    // The Modify button now repeats Frame Model; before any choice it repeated Reset View.
    QMenu* modify = ViewSubmenu(*window, QStringLiteral("Modify"));
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->menuAction()->statusTip(), QStringLiteral("Show whole model"));
    panAway();
    modify->menuAction()->trigger();
    EXPECT_NEAR(CentreOffAxis(view()), 0.0f, 1e-3f);
}

TEST_F(MainWindowTest, ModifyButtonRepeatsResetViewBeforeAnyChoice)
{
    QMenu* modify = ViewSubmenu(*window, QStringLiteral("Modify"));
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->menuAction()->statusTip(), QStringLiteral("Reset the view"));
    // Without a view the choice is still remembered.
    ActionNamed(*window, QStringLiteral("Frame Model"))->trigger();
    EXPECT_EQ(modify->menuAction()->statusTip(), QStringLiteral("Show whole model"));
}

TEST_F(ViewCommandsTest, FullScreenAndBackToTheExactGeometry)
{
    window->showNormal();
    window->setGeometry(60, 70, 640, 480);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == QRect(60, 70, 640, 480); }));
    const QRect before = window->geometry();
    QTest::keyClick(window.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isFullScreen(); }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->geometry() == window->screen()->geometry(); }));
    EXPECT_TRUE(window->menuBar()->isHidden());
    EXPECT_TRUE(window->statusBar()->isHidden());
    EXPECT_TRUE(act(QStringLiteral("Full Screen"))->isChecked());
    // The toolbars stay.
    EXPECT_TRUE(window->toolBar(XKMainWindow::s_iViewToolBar)->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isFullScreen(); }));
    EXPECT_FALSE(act(QStringLiteral("Full Screen"))->isChecked());
    EXPECT_FALSE(window->menuBar()->isHidden());
    EXPECT_FALSE(window->statusBar()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == before; }))
        << window->geometry().x() << "," << window->geometry().y() << " "
        << window->geometry().width() << "x" << window->geometry().height();
    EXPECT_FALSE(window->isMaximized());

    // Escape outside full screen changes nothing.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(ViewCommandsTest, FullScreenOfAMaximisedWindowReturnsMaximised)
{
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    QTest::keyClick(window.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isFullScreen(); }));
    QTest::keyClick(window.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isFullScreen(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
}

TEST_F(ViewCommandsTest, PerspectiveOffEndsWalkingInEveryViewConcerned)
{
    QAction* perspective = act(QStringLiteral("Perspective Projection"));
    QAction* walk = act(QStringLiteral("Walk Navigation"));
    window->refreshMenus(false, true, false, false, false);
    if (!perspective->isChecked())
        perspective->setChecked(true);
    ASSERT_TRUE(view().IsPerspective());
    walk->trigger();
    EXPECT_EQ(view().navigationMode(), 1);
    EXPECT_TRUE(view().GetNavigationHandler()->GetAllowWalk());
    EXPECT_FALSE(view().GetNavigationHandler()->GetAllowZoom());
    // Choosing walking again changes nothing.
    view().GetNavigationHandler()->SetAllowZoom(true);
    walk->trigger();
    EXPECT_TRUE(view().GetNavigationHandler()->GetAllowZoom());
    view().GetNavigationHandler()->SetAllowZoom(false);

    perspective->setChecked(false);
    EXPECT_FALSE(view().IsPerspective());
    EXPECT_EQ(view().navigationMode(), 0);
    EXPECT_FALSE(view().GetNavigationHandler()->GetAllowWalk());
    EXPECT_TRUE(view().GetNavigationHandler()->GetAllowZoom());
    EXPECT_FALSE(walk->isEnabled());
    window->refreshMenus(false, true, false, false, false);
    EXPECT_TRUE(act(QStringLiteral("Zoom Navigation"))->isChecked());
    perspective->setChecked(true);
    EXPECT_TRUE(walk->isEnabled());
    EXPECT_TRUE(view().IsPerspective());
}

TEST_F(ViewCommandsTest, DisplaySwitchesReachTheActiveView)
{
    const BKViewSettings* settings = view().GetViewSettings();
    struct Switch
    {
        const char* action;
        std::function<bool()> state;
    };
    const Switch switches[] = {
        {"Info Box", [&] { return settings->GetInfoBox()->GetShow(); }},
        {"Legend", [&] { return settings->GetShowLegend(); }},
        {"Text",
         [&]
         {
             const bool all = settings->GetShowTitle() && settings->GetShowStateInfo() &&
                              settings->GetShowFrameNumber();
             const bool none = !settings->GetShowTitle() && !settings->GetShowStateInfo() &&
                               !settings->GetShowFrameNumber();
             EXPECT_TRUE(all || none) << "the three texts switch together";
             return all;
         }},
        {"Move As Outline", [&] { return settings->GetMoveAsMode() == 4; }},
        {"Automatic Rotation Point", [&] { return view().isAutomaticRotationPoint(); }},
        {"Drop Shadow", [&] { return settings->GetDropShadow()->GetShow(); }},
        {"Show Filled Contours",
         [&]
         {
             bool on = false;
             view().GetCurrentFrameSet()->GetPartAttributeBool(BK_PB_PA_DRAW_FRINGE_COLORS, &on, 0,
                                                               -1);
             return on;
         }},
    };
    for (const Switch& s : switches)
    {
        QAction* action = act(QString::fromLatin1(s.action));
        ASSERT_NE(action, nullptr) << s.action;
        for (bool on : {true, false, true})
        {
            action->setChecked(on);
            EXPECT_EQ(s.state(), on) << s.action << " " << on;
        }
    }
    EXPECT_EQ(settings->GetMoveAsMode(), 4);
    act(QStringLiteral("Move As Outline"))->setChecked(false);
    EXPECT_EQ(settings->GetMoveAsMode(), 0);

    act(QStringLiteral("Set White Background"))->trigger();
    const BKBackground* background = view().GetBackground();
    const BKRGBColor white(255, 255, 255);
    for (const BKRGBColor& c : {background->GetCenterColor(), background->GetTopLeftColor(),
                                background->GetTopRightColor(), background->GetBottomLeftColor(),
                                background->GetBottomRightColor()})
        EXPECT_TRUE(c.r == white.r && c.g == white.g && c.b == white.b);
    const BKRGBColor text = settings->GetDrawSettings()->GetTextColor();
    EXPECT_TRUE(text.r == 0 && text.g == 0 && text.b == 0);
}

// A layout change keeps the most recently used views on screen, in the order the views were
// made: growing from two views to four leaves both where they were.
TEST_F(ViewCommandsTest, ViewsKeepTheirPlacesAcrossLayouts)
{
    struct Change
    {
        int from, views;
        std::vector<int> activated; // widgets whose views are activated, in this order
        int to;
        std::vector<int> shown; // for each widget of the new layout, the index of its view
    };
    const Change changes[] = {
        {3, 2, {1}, 8, {0, 1}},
        {2, 2, {1, 0}, 9, {0, 1}},
        {8, 4, {2, 3}, 3, {2, 3}},
        {8, 4, {1, 3, 0}, 6, {0, 1, 3}},
    };
    for (const Change& c : changes)
    {
        viewports()->setViewportLayout(1, false);
        viewports()->setViewportLayout(c.from, false);
        std::vector<int> ids;
        for (int i = 0; i < c.views; ++i)
        {
            XKAPIViewWidget* widget = viewports()->viewWidget(i);
            ASSERT_NE(widget, nullptr);
            if (!widget->GetView())
                ASSERT_TRUE(widget->CreateView(-1));
            ids.push_back(widget->GetView()->GetID());
        }
        for (int i : c.activated)
            viewports()->viewWidget(i)->ActivateView();
        viewports()->setViewportLayout(c.to, false);
        for (size_t i = 0; i < c.shown.size(); ++i)
        {
            const XKView* shown = viewports()->view(static_cast<int>(i));
            ASSERT_NE(shown, nullptr) << c.from << " to " << c.to << ", widget " << i;
            EXPECT_EQ(shown->GetID(), ids[c.shown[i]])
                << c.from << " to " << c.to << ", widget " << i;
        }
    }
}

TEST_F(ViewCommandsTest, MouseModeCommandsSetTheirTriples)
{
    viewports()->setViewportLayout(3, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    struct Mode
    {
        const char* action;
        XKUIMouseActionType code;
    };
    const Mode modes[] = {
        {"Rubber Band Zoom", XKMA_RUBBERBAND_ZOOM}, {"Set Rotation Point", XKMA_SET_ROTATION_POINT},
        {"Measure Distance", XKMA_MEASURE_FIRST},   {"Select Part", XKMA_SELECT_PART},
        {"Select Element", XKMA_SELECT_ELEMENT},    {"Select Node", XKMA_SELECT_NODE}};
    for (const Mode& m : modes)
    {
        viewports()->resetMouseActions();
        act(QString::fromLatin1(m.action))->trigger();
        for (int i = 0; i < 2; ++i)
        {
            if (!viewports()->view(i))
                continue;
            EXPECT_EQ(viewports()->viewWidget(i)->mouseAction(), XKUIMouseAction(m.code))
                << m.action << " widget " << i;
        }
    }
    // The Selection button repeats the checked mode.
    QMenu* selection = ViewSubmenu(*window, QStringLiteral("Selection"));
    ASSERT_NE(selection, nullptr);
    act(QStringLiteral("Select Element"))->trigger();
    EXPECT_EQ(selection->menuAction()->statusTip(),
              act(QStringLiteral("Select Element"))->statusTip());
    viewports()->resetMouseActions();
    selection->menuAction()->trigger();
    EXPECT_EQ(viewports()->viewWidget(0)->mouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));
}

TEST_F(ViewCommandsTest, SpinModelTurnsTheViewUntilSwitchedOff)
{
    QAction* spin = act(QStringLiteral("Spin Model"));
    spin->trigger();
    EXPECT_TRUE(view().isSpinning());
    spin->trigger();
    EXPECT_FALSE(view().isSpinning());
}

TEST_F(ViewCommandsTest, DeleteDistanceRemovesTheLastMeasurementOnly)
{
    BKAnnotationManager* annotations = view().GetCurrentFrameSet()->GetAnnotationManager();
    QAction* remove = act(QStringLiteral("Delete Distance Measurement"));
    window->refreshMenus(false, true, false, false, false);
    EXPECT_FALSE(remove->isEnabled()) << "nothing to delete yet";
    int ids[3];
    for (int& id : ids)
    {
        auto* distance = new BKAnnotationDistance;
        ASSERT_GE(annotations->Add(distance), 0);
        id = distance->GetID();
    }
    // A measurement completed in a view brings the menu up to date.
    emit viewports()->signalAnnotationFinished();
    EXPECT_TRUE(remove->isEnabled());
    for (int left = 2; left >= 0; --left)
    {
        remove->trigger();
        ASSERT_EQ(annotations->GetNumAnnotations(), left);
        for (int i = 0; i < left; ++i)
            EXPECT_EQ(annotations->GetAnnotation(i)->GetID(), ids[i]) << "the oldest stay";
        EXPECT_EQ(remove->isEnabled(), left > 0);
    }
    remove->trigger();
    EXPECT_EQ(annotations->GetNumAnnotations(), 0);
}

TEST_F(ViewCommandsTest, ALayoutChangeShowsTheLogoAndFreezesTheStack)
{
    QStackedWidget* stack = window->centralStack();
    QWidget* during = nullptr;
    bool updatesDuring = true;
    // Runs in the events the change processes before the viewports return.
    QTimer::singleShot(0, window.get(),
                       [&]
                       {
                           during = stack->currentWidget();
                           updatesDuring = stack->updatesEnabled();
                       });
    QAction* four = ActionWithTip(*window, QStringLiteral("Show four viewports"));
    ASSERT_NE(four, nullptr);
    QElapsedTimer clock;
    clock.start();
    four->trigger();
    EXPECT_EQ(during, window->logoView());
    EXPECT_FALSE(updatesDuring);
    EXPECT_EQ(viewports()->GetNumViewports(), 4);
    EXPECT_EQ(stack->currentWidget(), viewports());
    EXPECT_FALSE(stack->updatesEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->updatesEnabled(); }, 2000));
    EXPECT_GE(clock.elapsed(), 190);
    window->refreshMenus(false, true, false, false, false);
    EXPECT_TRUE(four->isChecked());
    EXPECT_EQ(ViewSubmenu(*window, QStringLiteral("Viewports"))->icon().cacheKey(),
              four->icon().cacheKey());
}

TEST_F(ViewCommandsTest, RefreshSetsChecksWithTheirSlotsLive)
{
    BKViewSettings* settings = view().GetViewSettings();
    act(QStringLiteral("Text"))->setChecked(false);
    // Only the title shown: Text is checked, and its slot switches the other two on.
    settings->SetShowTitle(true);
    settings->SetShowStateInfo(false);
    settings->SetShowFrameNumber(false);
    settings->SetShowLegend(false);
    window->refreshMenus(false, true, false, false, false);
    EXPECT_TRUE(act(QStringLiteral("Text"))->isChecked());
    EXPECT_TRUE(settings->GetShowStateInfo());
    EXPECT_TRUE(settings->GetShowFrameNumber());
    EXPECT_FALSE(act(QStringLiteral("Legend"))->isChecked());

    view().setSpinning(true);
    window->refreshMenus(false, true, false, false, false);
    EXPECT_TRUE(act(QStringLiteral("Spin Model"))->isChecked());
    view().setSpinning(false);
    window->refreshMenus(false, true, false, false, false);
    EXPECT_FALSE(act(QStringLiteral("Spin Model"))->isChecked());
}

// A view that becomes active with some of its texts while Text is checked already for the
// view before gets the others too, its case title among them.
TEST_F(ViewCommandsTest, TextCheckedBeforeStillBringsTheTitle)
{
    BKViewSettings* settings = view().GetViewSettings();
    act(QStringLiteral("Text"))->setChecked(true);
    settings->SetShowTitle(false);
    settings->SetShowStateInfo(true);
    settings->SetShowFrameNumber(true);
    window->refreshMenus(false, true, false, false, false);
    EXPECT_TRUE(act(QStringLiteral("Text"))->isChecked());
    EXPECT_TRUE(settings->GetShowTitle());
}

// The strongly coloured pixels (the model's fringes) of the middle of the view's picture,
// away from the legend, the cube and the info box.
int FringePixels(XKAPIViewWidget& widget)
{
    BKRGBImage image;
    if (!widget.view() || !widget.view()->Draw(true, false) || !widget.grabFrameBuffer(&image))
        return -1;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    int n = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x)
        {
            const BKRGBColor c = image.GetPixel(x, y);
            n += QColor(c.r, c.g, c.b).hsvSaturation() > 100 ? 1 : 0;
        }
    return n;
}

// A rubber-band zoom into a corner leaves a zoom factor and a turned camera behind: a view
// direction and Frame Model still show the whole model.
TEST_F(ViewCommandsTest, AxisKeysAndFrameModelFindTheModelAfterARubberBandZoom)
{
    XKAPIViewWidget& widget = *viewports()->viewWidget(0);
    const BKIntPair size = view().GetViewportSize();
    ASSERT_GT(FringePixels(widget), size.first * size.second / 40);
    for (const Qt::Key key : {Qt::Key_Y, Qt::Key_Z, Qt::Key_F})
    {
        ASSERT_TRUE(view().ZoomToRectangle(4, 4, size.first / 5, size.second / 5));
        QTest::keyClick(window.get(), key);
        EXPECT_GT(FringePixels(widget), size.first * size.second / 40) << key;
    }
}

// With a file and no active view, and with none open, the entries of the View menu that
// need one are grey; the others follow the case count and the shown views.
TEST_F(ViewCommandsTest, EnabledStatesFollowTheActiveViewAndTheFile)
{
    const QStringList needView = {"Info Box",
                                  "Text",
                                  "Legend",
                                  "Navigation Cube",
                                  "Drop Shadow",
                                  "Set White Background",
                                  "Rubber Band Zoom",
                                  "Perspective Projection",
                                  "Move As Outline",
                                  "Automatic Rotation Point",
                                  "Set Rotation Point",
                                  "Spin Model"};
    const QStringList needFile = {"Synchronous Navigation", "Measure Distance"};
    const auto states = [&](bool view, bool file)
    {
        emit window->viewMenu()->aboutToShow();
        for (const QString& name : needView)
            EXPECT_EQ(act(name)->isEnabled(), view) << name.toStdString();
        for (const QString& name : needFile)
            EXPECT_EQ(act(name)->isEnabled(), file) << name.toStdString();
        for (const char* title : {"Modify", "Navigation Mode", "View From"})
            EXPECT_EQ(ViewSubmenu(*window, QString::fromLatin1(title))->isEnabled(), view) << title;
        EXPECT_EQ(ViewSubmenu(*window, QStringLiteral("Viewports"))->isEnabled(), file);
        EXPECT_EQ(ViewSubmenu(*window, QStringLiteral("Selection"))->isEnabled(), file);
        EXPECT_FALSE(act(QStringLiteral("Delete Distance Measurement"))->isEnabled());
        EXPECT_TRUE(act(QStringLiteral("Full Screen"))->isEnabled());
    };
    states(true, true);
    window->slotFileClose();
    states(false, false);
}
} // namespace
} // namespace kavtest::viewcmd

namespace kavtest::viewcmd
{
namespace
{
// The two cases of the JRFx example side by side: with synchronised navigation the
// navigation commands reach both views, without it only the active one.
class TwoViewsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock.jrfx"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 10000));
        viewports()->viewWidget(0)->ActivateView();
        ASSERT_EQ(window->activeView(), viewports()->view(0));
        window->refreshMenus(false, true, false, false, false);
    }
    QAction* act(const QString& text) const { return ActionNamed(*window, text); }
};

TEST_F(TwoViewsTest, NavigationCommandsReachTheViewsConcerned)
{
    XKView* active = viewports()->view(0);
    XKView* other = viewports()->view(1);
    const BKVector otherBefore = TowardsEye(*other);
    for (bool sync : {false, true})
    {
        act(QStringLiteral("Synchronous Navigation"))->setChecked(sync);
        ASSERT_EQ(viewports()->isSyncNavigation(), sync);
        act(QStringLiteral("Walk Navigation"))->trigger();
        EXPECT_EQ(active->navigationMode(), 1);
        EXPECT_EQ(other->navigationMode(), sync ? 1 : 0) << "sync " << sync;
        act(QStringLiteral("Zoom Navigation"))->trigger();
        EXPECT_EQ(active->navigationMode(), 0);
        EXPECT_EQ(other->navigationMode(), 0);

        act(sync ? QStringLiteral("- Y-Axis") : QStringLiteral("+ X-Axis"))->trigger();
        const BKVector expected = sync ? BKVector(0, -1, 0) : BKVector(1, 0, 0);
        EXPECT_TRUE(Near(TowardsEye(*active), expected)) << "sync " << sync;
        EXPECT_TRUE(Near(TowardsEye(*other), sync ? expected : otherBefore)) << "sync " << sync;
    }
}

TEST_F(TwoViewsTest, PerspectiveOffEndsWalkingInBothSynchronisedViews)
{
    XKView* active = viewports()->view(0);
    XKView* other = viewports()->view(1);
    other->setPerspective(true, false);
    act(QStringLiteral("Synchronous Navigation"))->setChecked(true);
    act(QStringLiteral("Perspective Projection"))->setChecked(true);
    act(QStringLiteral("Walk Navigation"))->trigger();
    ASSERT_EQ(other->navigationMode(), 1);
    act(QStringLiteral("Perspective Projection"))->setChecked(false);
    EXPECT_EQ(active->navigationMode(), 0);
    EXPECT_EQ(other->navigationMode(), 0);
    EXPECT_TRUE(other->GetNavigationHandler()->GetAllowZoom());
    EXPECT_FALSE(other->GetNavigationHandler()->GetAllowWalk());
    // Only the active view changes its projection.
    EXPECT_FALSE(active->IsPerspective());
    EXPECT_TRUE(other->IsPerspective());
}
} // namespace
} // namespace kavtest::viewcmd
