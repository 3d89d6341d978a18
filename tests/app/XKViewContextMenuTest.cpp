// The context menu of a view widget: its entries by what the widget shows and the file
// holds, what each entry does, the triple it returns, and entries that find their view or
// case gone after the menu's own event loop. The menu is answered from a timer through
// QApplication::activePopupWidget().
#include "AppTestSupport.h"
#include "BKOFrameSet.h"
#include "BKOInfoBox.h"
#include "BKONavigationHandler.h"
#include "BKOString.h"
#include "BKOViewSettings.h"
#include "ExampleModels.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kavtest::viewcmd
{
namespace
{
const XKUIMouseAction kNone(XKMA_NONE, XKMA_NONE, XKMA_NONE);

bool Near(const BKViewpoint& a, const BKViewpoint& b)
{
    const float tolerance = 1e-3f;
    return (a.m_EyePoint - b.m_EyePoint).GetLength() < tolerance &&
           (a.m_ViewReferencePoint - b.m_ViewReferencePoint).GetLength() < tolerance &&
           (a.m_UpVector - b.m_UpVector).GetLength() < tolerance;
}

BKViewpoint CameraOf(const XKView* view)
{
    return view->GetNavigationHandler()->GetViewpoint();
}

// The hexahedron block with three cases, one with an '&' in its name; the first two side
// by side.
class ThreeCaseTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        const std::string path = folder.filePath(QStringLiteral("cases.jrfx")).toStdString();
        std::string error;
        ASSERT_TRUE(
            kavexamples::WriteJRFxWithCases(path, {"Left", "Salt & Pepper", "Right"}, error))
            << error;
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return viewports()->viewWidget(0)->width() > 120; }, 5000));
        ASSERT_EQ(app->cases().size(), 3);
    }

    XKAPIViewWidget& widget(int i) const { return *viewports()->viewWidget(i); }
    int shownCase(int i) const
    {
        const BKFrameSet* frameSet = viewports()->view(i)->GetCurrentFrameSet();
        return frameSet ? frameSet->GetID() : -1;
    }
    XKUIMouseAction runMenu(int i, MenuRun& run, const QStringList& path,
                            std::function<void()> during = {})
    {
        AnswerMenu(run, path, std::move(during));
        const XKUIMouseAction result = widget(i).execContextMenu(QPoint(40, 40));
        EXPECT_TRUE(run.shown);
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        return result;
    }

    QTemporaryDir folder;
};

TEST_F(ThreeCaseTest, EntriesOfAViewWithSeveralCases)
{
    BKViewSettings* settings = viewports()->view(0)->GetViewSettings();
    // Only the frame number shown still counts as text shown.
    settings->SetShowTitle(false);
    settings->SetShowStateInfo(false);
    settings->SetShowFrameNumber(true);
    settings->SetShowLegend(false);
    settings->GetInfoBox()->SetShow(true);
    MenuRun run;
    EXPECT_EQ(runMenu(0, run, {}), kNone);
    const QStringList expected = {"Select Node",
                                  "Select Part",
                                  "Select Element",
                                  "-",
                                  "Reset View",
                                  "Frame Model",
                                  "-",
                                  "Show/Hide",
                                  "  Text [x]",
                                  "  Color Legend [ ]",
                                  "  Info Box [x]",
                                  "-",
                                  "Assign Case",
                                  "  Left off",
                                  "  Salt && Pepper",
                                  "  Right",
                                  "Superimpose Case",
                                  "  Left off [ ]",
                                  "  Salt && Pepper [ ]",
                                  "  Right [ ]"};
    EXPECT_EQ(run.entries, expected) << run.entries.join('\n').toStdString();
    // Dismissing changed nothing.
    EXPECT_TRUE(settings->GetShowFrameNumber());
    EXPECT_EQ(shownCase(0), 1);
}

TEST_F(ThreeCaseTest, CaseNamesMakeNoShortcut)
{
    MenuRun run;
    QString name;
    QKeySequence mnemonic;
    runMenu(0, run, {},
            [&]
            {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QAction* assign = menu ? FindEntry(*menu, QStringLiteral("Assign Case")) : nullptr;
                QAction* entry =
                    assign ? FindEntry(*assign->menu(), QStringLiteral("Salt && Pepper")) : nullptr;
                if (!entry)
                    return;
                name = entry->text();
                mnemonic = QKeySequence::mnemonic(entry->text());
            });
    EXPECT_EQ(name, QStringLiteral("Salt && Pepper"));
    EXPECT_TRUE(mnemonic.isEmpty()) << mnemonic.toString().toStdString();
}

TEST_F(ThreeCaseTest, SuperimposeRemoveAndAssign)
{
    struct Step
    {
        QStringList path;
        int shown;
        std::vector<int> superimposed;
    };
    // Superimposed cases are added and removed by their check; an assignment replaces them.
    const Step steps[] = {
        {{"Superimpose Case", "Right"}, 1, {3}},
        {{"Superimpose Case", "Salt && Pepper"}, 1, {3, 2}},
        {{"Superimpose Case", "Right"}, 1, {2}},
        {{"Assign Case", "Right"}, 3, {}},
    };
    for (const Step& step : steps)
    {
        MenuRun run;
        EXPECT_EQ(runMenu(0, run, step.path), kNone) << step.path.join('>').toStdString();
        XKView* view = viewports()->view(0);
        EXPECT_EQ(shownCase(0), step.shown);
        ASSERT_EQ(view->GetNumSuperimposedFrameSets(), int(step.superimposed.size()));
        for (int id : step.superimposed)
            EXPECT_GE(view->FindSuperimposedFrameSet(id), 0) << id;
    }
    // The entries show what the last steps left: case 3 shown, greyed in both submenus.
    MenuRun run;
    runMenu(0, run, {});
    EXPECT_TRUE(run.entries.contains("  Right off")) << run.entries.join('\n').toStdString();
    EXPECT_TRUE(run.entries.contains("  Right off [ ]"));
    EXPECT_TRUE(run.entries.contains("  Left [ ]"));
}

TEST_F(ThreeCaseTest, ShowHideEntriesSwitchTheView)
{
    BKViewSettings* settings = viewports()->view(0)->GetViewSettings();
    settings->SetShowTitle(false);
    settings->SetShowStateInfo(false);
    settings->SetShowFrameNumber(true);
    settings->SetShowLegend(false);
    settings->GetInfoBox()->SetShow(true);
    BKViewSettings* other = viewports()->view(1)->GetViewSettings();
    other->SetShowLegend(false);
    other->SetShowTitle(true);
    MenuRun text;
    runMenu(0, text, {"Show/Hide", "Text"});
    EXPECT_FALSE(settings->GetShowTitle());
    EXPECT_FALSE(settings->GetShowStateInfo());
    EXPECT_FALSE(settings->GetShowFrameNumber()) << "Text switches all three off";
    MenuRun textAgain;
    runMenu(0, textAgain, {"Show/Hide", "Text"});
    EXPECT_TRUE(settings->GetShowTitle() && settings->GetShowStateInfo() &&
                settings->GetShowFrameNumber());
    MenuRun legend;
    runMenu(0, legend, {"Show/Hide", "Color Legend"});
    EXPECT_TRUE(settings->GetShowLegend());
    MenuRun info;
    runMenu(0, info, {"Show/Hide", "Info Box"});
    EXPECT_FALSE(settings->GetInfoBox()->GetShow());
    // Only the widget's own view changes.
    EXPECT_FALSE(other->GetShowLegend());
    EXPECT_TRUE(other->GetShowTitle());
}

TEST_F(ThreeCaseTest, SelectEntriesReturnTheSelectTriple)
{
    struct Row
    {
        const char* entry;
        XKUIMouseActionType code;
    };
    const Row rows[] = {{"Select Part", XKMA_SELECT_PART},
                        {"Select Element", XKMA_SELECT_ELEMENT},
                        {"Select Node", XKMA_SELECT_NODE}};
    for (const Row& row : rows)
    {
        MenuRun run;
        const XKUIMouseAction result = runMenu(1, run, {row.entry});
        EXPECT_EQ(result, XKUIMouseAction(row.code, XKMA_NONE, XKMA_NONE)) << row.entry;
        EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(row.code)) << row.entry;
    }
}

TEST_F(ThreeCaseTest, ResetViewFollowsSynchronisedNavigation)
{
    XKView* left = viewports()->view(0);
    XKView* right = viewports()->view(1);
    const BKViewpoint home = CameraOf(left);
    const BKVector side(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(left->GetNavigationHandler()->SetViewDirection(side, nullptr));
    ASSERT_TRUE(right->GetNavigationHandler()->SetViewDirection(side, nullptr));
    const BKViewpoint turned = CameraOf(right);
    ASSERT_FALSE(Near(turned, home));

    MenuRun alone;
    runMenu(0, alone, {"Reset View"});
    EXPECT_TRUE(Near(CameraOf(left), home));
    EXPECT_TRUE(Near(CameraOf(right), turned))
        << "without synchronised navigation the other view stays";

    viewports()->setSyncNavigation(true, false);
    ASSERT_TRUE(left->GetNavigationHandler()->SetViewDirection(side, nullptr));
    MenuRun synced;
    runMenu(0, synced, {"Reset View"});
    EXPECT_TRUE(Near(CameraOf(left), home));
    EXPECT_TRUE(Near(CameraOf(right), home));

    MenuRun frame;
    ASSERT_TRUE(left->GetNavigationHandler()->SetViewDirection(side, nullptr));
    runMenu(0, frame, {"Frame Model"});
    EXPECT_TRUE(Near(CameraOf(right), CameraOf(left)));
}

TEST_F(ThreeCaseTest, AnEmptyWidgetOffersOnlyAssignCase)
{
    viewports()->setViewportLayout(8, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->GetNumViewports() == 4; }, 2000));
    XKAPIViewWidget* empty = nullptr;
    for (int i = 0; i < 4 && !empty; ++i)
        if (!viewports()->view(i))
            empty = viewports()->viewWidget(i);
    ASSERT_NE(empty, nullptr);
    MenuRun run;
    AnswerMenu(run, {"Assign Case", "Salt && Pepper"});
    EXPECT_EQ(empty->execContextMenu(QPoint(20, 20)), kNone);
    EXPECT_EQ(run.entries, QStringList({"Assign Case", "  Left", "  Salt && Pepper", "  Right"}));
    ASSERT_NE(empty->view(), nullptr);
    EXPECT_EQ(empty->view()->GetCurrentFrameSet()->GetID(), 2);
}

// A view that shows no case (a superimposition onto an empty widget leaves one): its entries
// act like those of any view.
TEST_F(ThreeCaseTest, AViewWithoutACaseTakesItsEntries)
{
    viewports()->setViewportLayout(8, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->GetNumViewports() == 4; }, 2000));
    int slot = -1;
    for (int i = 0; i < 4 && slot < 0; ++i)
        if (!viewports()->view(i))
            slot = i;
    ASSERT_GE(slot, 0);
    widget(slot).assignCase(1, app->cases().value(1).m_iDatabaseID, true);
    ASSERT_NE(viewports()->view(slot), nullptr);
    ASSERT_EQ(shownCase(slot), -1);

    MenuRun text;
    runMenu(slot, text, {"Show/Hide", "Info Box"});
    EXPECT_FALSE(viewports()->view(slot)->GetViewSettings()->GetInfoBox()->GetShow());
    MenuRun assign;
    runMenu(slot, assign, {"Assign Case", "Right"});
    EXPECT_EQ(shownCase(slot), 3);
}

// A close queued while the menu is open runs inside the menu's loop: the chosen entry then
// finds its view or its case gone and does nothing.
TEST_F(ThreeCaseTest, EntriesChosenAfterACloseDoNothing)
{
    const QStringList paths[] = {{"Show/Hide", "Text"},
                                 {"Superimpose Case", "Right"},
                                 {"Assign Case", "Right"},
                                 {"Frame Model"},
                                 {"Select Part"}};
    for (const QStringList& path : paths)
    {
        if (!viewports()->view(0))
        {
            window->openFile(
                BKString(folder.filePath(QStringLiteral("cases.jrfx")).toUtf8().constData()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 10000));
        }
        MenuRun run;
        const auto close = [this]
        {
            QMetaObject::invokeMethod(window.get(), "slotFileClose", Qt::QueuedConnection);
            QCoreApplication::processEvents();
        };
        EXPECT_EQ(runMenu(0, run, path, close), kNone) << path.join('>').toStdString();
        EXPECT_TRUE(app->cases().isEmpty());
        EXPECT_EQ(viewports()->view(0), nullptr) << "nothing was assigned after the close";
    }
}

// A right click whose menu loop replaces the viewports' widgets: the release handler must
// not touch the widget it ran in.
TEST_F(ThreeCaseTest, RightClickSurvivesItsWidgetGoing)
{
    QPointer<XKAPIViewWidget> right = viewports()->viewWidget(1);
    MenuRun run;
    AnswerMenu(run, {"Select Part"},
               [this]
               {
                   viewports()->setViewportLayout(1, false);
                   QCoreApplication::processEvents();
               });
    SendMouse(*right, QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton);
    SendMouse(*right, QEvent::MouseButtonRelease, {40, 40}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(viewports()->GetNumViewports(), 1);
    EXPECT_TRUE(right.isNull()) << "the layout change deleted the clicked widget";
}

// A right click opens the menu on release; a chosen select mode stays the widget's action,
// a dismissed menu leaves the profile's default.
TEST_F(ThreeCaseTest, RightClickMakesTheChosenSelectModeCurrent)
{
    XKAPIViewWidget& left = widget(0);
    const auto rightClick = [&](const QStringList& path)
    {
        MenuRun run;
        AnswerMenu(run, path);
        SendMouse(left, QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton);
        SendMouse(left, QEvent::MouseButtonRelease, {40, 40}, Qt::RightButton, Qt::NoButton);
        EXPECT_TRUE(run.shown);
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    };
    left.resetMouseAction();
    const XKUIMouseAction idle = left.mouseAction();
    rightClick({"Select Element"});
    EXPECT_EQ(left.mouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));
    rightClick({});
    EXPECT_EQ(left.mouseAction(), idle);
}

TEST_F(MainWindowTest, NoMenuWithoutCases)
{
    MenuRun run;
    AnswerMenu(run, {});
    EXPECT_EQ(viewports()->viewWidget(0)->execContextMenu(QPoint(10, 10)), kNone);
    QTest::qWait(100);
    EXPECT_FALSE(run.shown);
}

TEST_F(ExampleFileTest, OneCaseGivesNoCaseSubmenuOnItsView)
{
    MenuRun onView;
    AnswerMenu(onView, {});
    EXPECT_EQ(viewports()->viewWidget(0)->execContextMenu(QPoint(30, 30)), kNone);
    EXPECT_TRUE(onView.shown);
    // The view entries only (a trailing separator is not drawn).
    const QStringList viewEntries = {"Select Node",
                                     "Select Part",
                                     "Select Element",
                                     "-",
                                     "Reset View",
                                     "Frame Model",
                                     "-",
                                     "Show/Hide",
                                     "  Text [x]",
                                     "  Color Legend [x]",
                                     "  Info Box [x]",
                                     "-"};
    EXPECT_EQ(onView.entries, viewEntries) << onView.entries.join('\n').toStdString();

    viewports()->setViewportLayout(3, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->GetNumViewports() == 2; }, 2000));
    XKAPIViewWidget* empty =
        viewports()->view(0) ? viewports()->viewWidget(1) : viewports()->viewWidget(0);
    ASSERT_EQ(empty->view(), nullptr);
    MenuRun onEmpty;
    AnswerMenu(onEmpty, {});
    EXPECT_EQ(empty->execContextMenu(QPoint(30, 30)), kNone);
    const QString name = app->cases().first().m_strName;
    EXPECT_EQ(onEmpty.entries, QStringList({"Assign Case", "  " + name}));
}
} // namespace
} // namespace kavtest::viewcmd
