// The main window's menus and toolbars on Qt's offscreen platform: the enabled, checked and
// visible state of every menu entry through an open, an animation and a close; the Case
// toolbar and the case commands; the docks and their Panels actions; the entries the hints
// and the branding at start-up add or leave out; the toolbar contents and rows.
#include "AppTestSupport.h"
#include "BKOAnimationControl.h"
#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kavtest::menus
{
// What a menu entry shows: '-' disabled, 'e' enabled, 'x' disabled and checked, 'E'
// enabled and checked, 'h' hidden (nothing else compared), 'a' not in the menu.
char EntryState(const QAction* action)
{
    if (!action)
        return 'a';
    if (!action->isVisible())
        return 'h';
    if (action->isChecked())
        return action->isEnabled() ? 'E' : 'x';
    return action->isEnabled() ? 'e' : '-';
}

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Every entry of the menu and its submenus by path ("View/Viewports/Two Viewports #2" for
// the second entry of that text), separators left out.
void CollectEntries(const QMenu* menu, const QString& prefix, QMap<QString, QAction*>& entries)
{
    QMap<QString, int> seen;
    for (QAction* action : menu->actions())
    {
        if (action->isSeparator())
            continue;
        QString path = prefix + QLatin1Char('/') + Plain(action->text());
        if (const int n = ++seen[path]; n > 1)
            path += QStringLiteral(" #%1").arg(n);
        entries.insert(path, action);
        if (action->menu())
            CollectEntries(action->menu(), path, entries);
    }
}

QMap<QString, QAction*> MenuEntries(XKMainWindow& window)
{
    QMap<QString, QAction*> entries;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu())
            CollectEntries(top->menu(), Plain(top->menu()->title()), entries);
    return entries;
}

// The texts of a toolbar's or menu's entries in order, "|" for a separator and "[x]" for a
// hidden entry.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
    {
        QString text = action->isSeparator() ? QStringLiteral("|") : Plain(action->text());
        if (!action->isVisible())
            text = QLatin1Char('[') + text + QLatin1Char(']');
        texts << text;
    }
    return texts;
}

// As the user sees them: every menu is brought up to date as on opening it.
void OpenEveryMenu(XKMainWindow& window)
{
    for (QAction* top : window.menuBar()->actions())
        if (top->menu())
            emit top->menu()->aboutToShow();
    window.refreshMenus(false, false, true, true, true);
}

QDockWidget* DockTitled(XKMainWindow& window, const QString& title)
{
    for (int i = 0; i < XKMainWindow::s_iNumDocks; ++i)
        if (window.dock(i)->windowTitle() == title)
            return window.dock(i);
    return nullptr;
}

int CaseOfView(const XKView* view)
{
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet ? frameSet->GetID() : -1;
}

// A JRFx file of the example block with the given number of cases, written at test time.
std::string CasesFile(int numCases)
{
    const std::string path = SandboxDir() + "/cases" + std::to_string(numCases) + ".jrfx";
    std::vector<std::string> names;
    for (int id = 1; id <= numCases; ++id)
        names.push_back("Case " + std::to_string(id));
    std::string error;
    EXPECT_TRUE(kavexamples::WriteJRFxWithCases(path, names, error)) << error;
    return path;
}

class MenusTest : public MainWindowTest
{
protected:
    bool OpenAndWait(const std::string& path)
    {
        window->slotFileClose();
        window->openFile(BKString(path.c_str()));
        // Until the viewports have the size of the page they fill.
        return QTest::qWaitFor([&] { return !app->cases().isEmpty() && window->activeView(); },
                               5000) &&
               QTest::qWaitFor(
                   [&] { return viewports()->size() == window->centralStack()->size(); }, 5000);
    }
    QAction* entry(const QString& path) { return MenuEntries(*window).value(path); }
    int activeCase() const { return CaseOfView(window->activeView()); }
};

// One row per entry: its state before an open, after opening the one-case example (one
// view), after opening three cases (two viewports, the second case active), after a distance
// measurement in the active view, after deleting it, while playing, after Stop, after the
// close. Default edition: no multi-case command, no report entries, no results panel.
struct MenuRow
{
    const char* path;
    const char* states;
};

const MenuRow s_aMenuRows[] = {
    {"File/Open File...", "eeeeeeee"},
    {"File/Close", "-eeeeee-"},
    {"File/Export Image...", "-eeeeee-"},
    {"File/Copy to Clipboard", "-eeeeee-"},
    {"File/Copy to Clipboard/All Views", "eeeeeeee"},
    {"File/Copy to Clipboard/Active View", "eeeeeeee"},
    {"File/Preferences...", "eeeeeeee"},
    {"File/Recent Files", "-eeeeeee"},
    {"File/Marlo Report", "hhhhhhhh"},
    {"File/Marlo Report/Show Marlo Report...", "eeeeeeee"},
    {"File/Marlo Report/Export Marlo Report...", "eeeeeeee"},
    {"File/Exit", "eeeeeeee"},
    {"View/Info Box", "-EEEEEEx"},
    {"View/Text", "-EEEEEEx"},
    {"View/Legend", "-EEEEEEx"},
    {"View/Navigation Cube", "-EEEEEEx"},
    {"View/Drop Shadow", "-eeeeee-"},
    {"View/Set White Background", "-eeeeee-"},
    {"View/Show Filled Contours", "aaaaaaaa"},
    {"View/Modify", "-eeeeee-"},
    {"View/Modify/Reset View", "eeeeeeee"},
    {"View/Modify/Frame Model", "eeeeeeee"},
    {"View/Rubber Band Zoom", "-eeeeee-"},
    {"View/Viewports", "-eeeeee-"},
    {"View/Viewports/One Viewport", "EEeeeeee"},
    {"View/Viewports/Two Viewports", "eeEEEEEE"},
    {"View/Viewports/Two Viewports #2", "eeeeeeee"},
    {"View/Viewports/Three Viewports", "eeeeeeee"},
    {"View/Viewports/Three Viewports #2", "eeeeeeee"},
    {"View/Viewports/Four Viewports", "eeeeeeee"},
    {"View/Perspective Projection", "-EEEEEEx"},
    {"View/Move As Outline", "-eeeeee-"},
    {"View/Synchronous Navigation", "-eeeeee-"},
    {"View/Automatic Rotation Point", "-eeeeee-"},
    {"View/Set Rotation Point", "-eeeeee-"},
    {"View/Navigation Mode", "-eeeeee-"},
    {"View/Navigation Mode/Zoom Navigation", "eEEEEEEE"},
    {"View/Navigation Mode/Walk Navigation", "eeeeeeee"},
    {"View/Spin Model", "-eeeeee-"},
    {"View/View From", "-eeeeee-"},
    {"View/View From/+ X-Axis", "eeeeeeee"},
    {"View/View From/- X-Axis", "eeeeeeee"},
    {"View/View From/+ Y-Axis", "eeeeeeee"},
    {"View/View From/- Y-Axis", "eeeeeeee"},
    {"View/View From/+ Z-Axis", "eeeeeeee"},
    {"View/View From/- Z-Axis", "eeeeeeee"},
    {"View/Selection", "-eeeeee-"},
    {"View/Selection/Select Part", "eeeeeeee"},
    {"View/Selection/Select Element", "eeeeeeee"},
    {"View/Selection/Select Node", "EEEEEEEE"},
    {"View/Measure Distance", "-eeeeee-"},
    // Enabled only while the active view's case holds a measurement.
    {"View/Delete Distance Measurement", "---e----"},
    {"View/Full Screen", "eeeeeeee"},
    {"Animation/Play Backward", "-eeeeee-"},
    {"Animation/Step Backward", "-eeeeee-"},
    // The close leaves the last check in the greyed group.
    {"Animation/Pause", "-EEEEeEx"},
    {"Animation/Stop", "-eeeeee-"},
    {"Animation/Step Forward", "-eeeeee-"},
    {"Animation/Play", "-eeeeEe-"},
    {"Animation/Setup multi case animation", "hhhhhhhh"},
    {"Case/Next Case", "--eeeee-"},
    {"Case/Previous Case", "--eeeee-"},
    {"Panels/Case Panel", "-eEEEEE-"},
    {"Panels/Selection Panel", "-eeeeee-"},
    {"Panels/Settings Panel", "-eeeeee-"},
    {"Panels/Results Panel", "aaaaaaaa"},
    {"Panels/Marlo Panel", "hhhhhhhh"},
    {"Help/Help Contents", "eeeeeeee"},
    {"Help/About", "eeeeeeee"},
};

TEST_F(MenusTest, EveryEntryFollowsTheFileAndTheAnimation)
{
    const char* const scenarios[] = {"before an open", "one case",       "three cases",
                                     "measured",       "deleted",        "playing",
                                     "after Stop",     "after the close"};
    const auto check = [&](int scenario)
    {
        OpenEveryMenu(*window);
        const QMap<QString, QAction*> entries = MenuEntries(*window);
        for (const MenuRow& row : s_aMenuRows)
            EXPECT_EQ(EntryState(entries.value(QString::fromLatin1(row.path))),
                      row.states[scenario])
                << row.path << ", " << scenarios[scenario];
    };
    check(0);
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    ASSERT_GE(window->activeView()->GetAnimationControl()->GetNumAnimationFrames(), 2);
    check(1);
    ASSERT_TRUE(OpenAndWait(CasesFile(3)));
    ASSERT_EQ(app->cases().size(), 3);
    ASSERT_NE(viewports()->view(1), nullptr);
    EXPECT_EQ(activeCase(), 2);
    check(2);

    // Two points measured on the active view's model, then the measurement deleted.
    XKAPIViewWidget* widget = viewports()->viewWidgetOfView(window->activeView());
    ASSERT_NE(widget, nullptr);
    QPaintEvent paint(widget->rect());
    QCoreApplication::sendEvent(widget, &paint);
    entry("View/Measure Distance")->trigger();
    const QPoint centre = widget->rect().center();
    for (const QPoint& p : {centre, centre + QPoint(15, 10)})
    {
        SendMouse(*widget, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(*widget, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    ASSERT_EQ(window->activeView()->GetCurrentFrameSet()->GetAnnotationManager()->GetCount(
                  BK_ANNOTATION_DISTANCE, -1),
              1);
    check(3);
    entry("View/Delete Distance Measurement")->trigger();
    check(4);

    entry("Animation/Play")->trigger();
    EXPECT_TRUE(window->activeView()->GetAnimationControl()->IsAnimationRunning());
    check(5);
    entry("Animation/Stop")->trigger();
    EXPECT_FALSE(window->activeView()->GetAnimationControl()->IsAnimationRunning());
    check(6);
    window->slotFileClose();
    check(7);

    // The table names every entry but the recent files.
    QStringList unlisted;
    for (const QString& path : MenuEntries(*window).keys())
        if (!path.startsWith(QLatin1String("File/Recent Files/")) &&
            std::none_of(std::begin(s_aMenuRows), std::end(s_aMenuRows),
                         [&](const MenuRow& row) { return path == QLatin1String(row.path); }))
            unlisted << path;
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join(QStringLiteral(", ")).toStdString();
}

TEST_F(MenusTest, PlayBackwardAndStepsCheckTheirState)
{
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    const BKAnimationControl* control = window->activeView()->GetAnimationControl();
    entry("Animation/Play Backward")->trigger();
    EXPECT_TRUE(control->IsAnimationRunning());
    EXPECT_EQ(control->GetAnimationDirection(), 1);
    EXPECT_TRUE(entry("Animation/Play Backward")->isChecked());
    // A step stops the running animation first and checks Pause.
    const int before = control->GetCurrentAnimationStep();
    entry("Animation/Step Forward")->trigger();
    EXPECT_FALSE(control->IsAnimationRunning());
    EXPECT_EQ(control->GetAnimationDirection(), 0);
    EXPECT_NE(control->GetCurrentAnimationStep(), before);
    EXPECT_TRUE(entry("Animation/Pause")->isChecked());
    // Stop goes back to the first frame.
    entry("Animation/Stop")->trigger();
    EXPECT_EQ(control->GetCurrentAnimationStep(), 0);
    // The step control's numbers count from 1; 0 and below do nothing.
    window->slotSpBAnimationStepChanged(3);
    EXPECT_EQ(control->GetCurrentAnimationStep(), 2);
    window->slotSpBAnimationStepChanged(0);
    window->slotSpBAnimationStepChanged(-4);
    EXPECT_EQ(control->GetCurrentAnimationStep(), 2);
}

// A case of one state has no animation: the commands are greyed, and after Pause or Stop
// the refresh checks Stop.
TEST_F(MenusTest, ACaseWithoutAnimationChecksStop)
{
    const std::string plate = kavexamples::WritePlateJRF(SandboxDir() + "/plate.jrf", 3, 2, "T",
                                                         [](int i, int j) { return float(i + j); });
    ASSERT_FALSE(plate.empty());
    ASSERT_TRUE(OpenAndWait(plate));
    ASSERT_LT(window->activeView()->GetAnimationControl()->GetNumAnimationFrames(), 2);
    EXPECT_TRUE(entry("Animation/Stop")->isChecked());
    for (const char* command : {"Animation/Pause", "Animation/Stop"})
    {
        entry("Animation/Play")->setChecked(true);
        window->slotAnimationActTriggered(entry(QString::fromLatin1(command)));
        EXPECT_TRUE(entry("Animation/Stop")->isChecked()) << command;
        EXPECT_FALSE(entry("Animation/Play")->isEnabled()) << command;
    }
}

TEST_F(MenusTest, CaseToolbarAndCaseCommands)
{
    QToolBar* caseBar = window->toolBar(XKMainWindow::s_iCaseToolBar);
    QComboBox* combo = window->caseComboBox();
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    EXPECT_FALSE(caseBar->isVisible());
    EXPECT_FALSE(combo->isEnabled());

    // An edition with the multi-case command.
    ASSERT_TRUE(XKUIHintManager::instance()->setCurrentApplicationId(1003));
    window->applyHints();
    EXPECT_FALSE(entry("Animation/Setup multi case animation")->isEnabled());
    ASSERT_TRUE(OpenAndWait(CasesFile(3)));
    EXPECT_TRUE(caseBar->isVisible());
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->itemData(combo->currentIndex()).toInt(), 2);
    EXPECT_TRUE(entry("Animation/Setup multi case animation")->isEnabled());
    QAction* next = entry("Case/Next Case");
    QAction* previous = entry("Case/Previous Case");
    // The toolbar repeats the commands, previous first.
    EXPECT_EQ(caseBar->actions().mid(0, 2), QList<QAction*>({previous, next}));

    next->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeCase() == 3; }, 5000));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_EQ(combo->itemData(combo->currentIndex()).toInt(), 3);
    // On the highest case the command only disables itself.
    next->setEnabled(true);
    window->slotCaseLoadNext();
    EXPECT_EQ(activeCase(), 3);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(viewports()->view(1), window->activeView());

    // The combo box loads the chosen case into the active view.
    emit combo->activated(combo->findData(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeCase() == 1; }, 5000));
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    previous->setEnabled(true);
    window->slotCaseLoadPrevious();
    EXPECT_EQ(activeCase(), 1);
    EXPECT_FALSE(previous->isEnabled());

    window->slotFileClose();
    EXPECT_FALSE(caseBar->isVisible());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
}
TEST_F(MenusTest, DocksAndTheirPanelsActions)
{
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    struct Row
    {
        const char* action;
        const char* dock;
    };
    for (const Row& row :
         {Row{"Panels/Case Panel", "Case Panel"}, Row{"Panels/Selection Panel", "Selection Panel"},
          Row{"Panels/Settings Panel", "Settings Panel"}})
    {
        QAction* action = entry(QString::fromLatin1(row.action));
        QDockWidget* dock = DockTitled(*window, QString::fromLatin1(row.dock));
        ASSERT_TRUE(action && dock) << row.action;
        ASSERT_FALSE(dock->isVisible()) << row.action;
        action->trigger();
        EXPECT_TRUE(action->isChecked()) << row.action;
        EXPECT_TRUE(dock->isVisible()) << row.action;
        // The dock's own close button unchecks the action.
        auto* close =
            dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr) << row.action;
        close->click();
        EXPECT_FALSE(dock->isVisible()) << row.action;
        EXPECT_FALSE(action->isChecked()) << row.action;
        // Shown again and unchecked: the action hides it.
        action->trigger();
        EXPECT_TRUE(dock->isVisible()) << row.action;
        action->trigger();
        EXPECT_FALSE(dock->isVisible()) << row.action;
    }
    // Two docks in one tabbed area: checking the hidden tab's action brings it to the front.
    entry("Panels/Case Panel")->trigger();
    entry("Panels/Settings Panel")->trigger();
    entry("Panels/Case Panel")->trigger();
    entry("Panels/Case Panel")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(DockTitled(*window, "Case Panel")->visibleRegion().isEmpty());
    // The close hides every dock and the actions follow.
    window->slotFileClose();
    EXPECT_FALSE(entry("Panels/Case Panel")->isChecked());
    EXPECT_FALSE(entry("Panels/Settings Panel")->isChecked());
}

// What the feature hints add: by hint id, the Results Panel action and dock, the multi-case
// command and its separator, the report entries and the Marlo Panel action.
TEST_F(MenusTest, FeatureHintsShowAndHideTheirEntries)
{
    struct Row
    {
        int id;
        bool results;
        bool multiCase;
        bool report;
    };
    const Row rows[] = {{1003, true, true, false},
                        {1004, true, false, true},
                        {1001, false, false, false},
                        {1004, true, false, true}};
    XKUIHintManager* hints = XKUIHintManager::instance();
    QToolBar* panelsBar = window->toolBar(XKMainWindow::s_iPanelsToolBar);
    QToolBar* fileBar = window->toolBar(XKMainWindow::s_iFileToolBar);
    QDockWidget* results = DockTitled(*window, "Results Panel");
    for (const Row& row : rows)
    {
        ASSERT_TRUE(hints->setCurrentApplicationId(row.id));
        window->applyHints();
        const QString expectedPanels =
            QStringLiteral("Case Panel,Selection Panel,Settings Panel,%1%2")
                .arg(row.results ? QStringLiteral("Results Panel,") : QString(),
                     row.report ? QStringLiteral("Marlo Panel") : QStringLiteral("[Marlo Panel]"));
        EXPECT_EQ(Texts(window->panelsMenu()->actions()).join(u','), expectedPanels) << row.id;
        EXPECT_EQ(Texts(panelsBar->actions()).join(u','), expectedPanels) << row.id;
        EXPECT_EQ(window->dockWidgetArea(results),
                  row.results ? Qt::LeftDockWidgetArea : Qt::NoDockWidgetArea)
            << row.id;

        const QStringList animation = Texts(window->animationMenu()->actions());
        EXPECT_EQ(animation.mid(6).join(u','),
                  row.multiCase ? QStringLiteral("|,Setup multi case animation")
                                : QStringLiteral("[|],[Setup multi case animation]"))
            << row.id;

        // The report separator and button, in the File menu and on the File toolbar.
        const QStringList report =
            row.report ? QStringList{"|", "Marlo Report"} : QStringList{"[|]", "[Marlo Report]"};
        EXPECT_EQ(Texts(fileBar->actions()), QStringList{"Open File..."} + report) << row.id;
        const QStringList file = Texts(window->fileMenu()->actions());
        EXPECT_EQ(file.mid(file.indexOf("Recent Files") + 1, 2), report) << row.id;
    }
    // The results dock is back in its tabbed place and shown by its action.
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    entry("Panels/Results Panel")->trigger();
    EXPECT_TRUE(results->isVisible());
    ASSERT_TRUE(hints->setCurrentApplicationId(1001));
    window->applyHints();
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(entry("Panels/Results Panel"));
}

TEST_F(MenusTest, ToolbarsHoldTheirCommandsInOrder)
{
    const QStringList expected[XKMainWindow::s_iNumToolBars] = {
        {"Open File...", "[|]", "[Marlo Report]"},
        {"Info Box",
         "Text",
         "Legend",
         "Navigation Cube",
         "Drop Shadow",
         "|",
         "Modify",
         "Rubber Band Zoom",
         "Viewports",
         "|",
         "Move As Outline",
         "Synchronous Navigation",
         "Automatic Rotation Point",
         "Set Rotation Point",
         "|",
         "Selection",
         "|",
         "Measure Distance",
         "Delete Distance Measurement",
         "|",
         "Full Screen"},
        {"Play Backward", "Step Backward", "Pause", "Stop", "Step Forward", "Play"},
        {"Previous Case", "Next Case", ""},
        {"Case Panel", "Selection Panel", "Settings Panel", "[Marlo Panel]"},
    };
    for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
        EXPECT_EQ(Texts(window->toolBar(i)->actions()), expected[i]) << i;
    // The combo box is the Case toolbar's widget.
    EXPECT_EQ(window->toolBar(XKMainWindow::s_iCaseToolBar)
                  ->widgetForAction(window->toolBar(XKMainWindow::s_iCaseToolBar)->actions()[2]),
              window->caseComboBox());

    // A submenu button drops its menu from the arrow; pressing it triggers the menu action
    // (with a view, so that the commands are enabled).
    ASSERT_TRUE(OpenAndWait(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    QToolBar* viewBar = window->toolBar(XKMainWindow::s_iViewToolBar);
    for (const char* title : {"Modify", "Viewports", "Selection"})
    {
        QAction* menuAction = nullptr;
        for (QAction* action : viewBar->actions())
            if (action->menu() && action->text() == QLatin1String(title))
                menuAction = action;
        ASSERT_NE(menuAction, nullptr) << title;
        auto* button = qobject_cast<QToolButton*>(viewBar->widgetForAction(menuAction));
        ASSERT_NE(button, nullptr) << title;
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << title;
        QSignalSpy triggered(menuAction, &QAction::triggered);
        button->click();
        EXPECT_EQ(triggered.count(), 1) << title;
    }
    // The buttons start with the icon and tip of Reset View, One Viewport and Select Node.
    EXPECT_EQ(entry("View/Modify")->statusTip(), entry("View/Modify/Reset View")->statusTip());
    EXPECT_EQ(entry("View/Selection")->statusTip(),
              entry("View/Selection/Select Node")->statusTip());
    EXPECT_TRUE(entry("View/Selection/Select Node")->isChecked());
    EXPECT_TRUE(entry("View/Viewports/One Viewport")->isChecked());
    EXPECT_EQ(entry("View/Viewports")->icon().cacheKey(),
              entry("View/Viewports/One Viewport")->icon().cacheKey());
}

// Every shortcut is one action's: two on one key would make Qt ignore the key. Every icon
// resource the commands name exists, in both sizes (the view-from icons in one).
TEST_F(MenusTest, ShortcutsAreUniqueAndIconsExist)
{
    const QMap<QString, QAction*> entries = MenuEntries(*window);
    QMap<QString, QString> byKey;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
    {
        const QString key = it.value()->shortcut().toString();
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(byKey.contains(key))
            << key.toStdString() << ": " << byKey.value(key).toStdString() << " and "
            << it.key().toStdString();
        byKey.insert(key, it.key());
    }
    const QMap<QString, QString> shortcuts = {{"Ctrl+O", "File/Open File..."},
                                              {"Ctrl+S", "File/Export Image..."},
                                              {"Ctrl+C", "File/Copy to Clipboard/All Views"},
                                              {"Ctrl+Alt+C", "File/Copy to Clipboard/Active View"},
                                              {"Alt+F4", "File/Exit"},
                                              {"F", "View/Modify/Frame Model"},
                                              {"X", "View/View From/+ X-Axis"},
                                              {"Shift+X", "View/View From/- X-Axis"},
                                              {"Y", "View/View From/+ Y-Axis"},
                                              {"Shift+Y", "View/View From/- Y-Axis"},
                                              {"Z", "View/View From/+ Z-Axis"},
                                              {"Shift+Z", "View/View From/- Z-Axis"},
                                              {"F11", "View/Full Screen"},
                                              {"F1", "Help/Help Contents"}};
    EXPECT_EQ(byKey, shortcuts);

    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
    {
        const QIcon icon = it.value()->icon();
        if (icon.isNull())
            continue;
        const QList<QSize> sizes = icon.availableSizes();
        const QList<QSize> expected = it.key().startsWith(QLatin1String("View/View From/"))
                                          ? QList<QSize>{QSize(16, 16)}
                                          : QList<QSize>{QSize(16, 16), QSize(24, 24)};
        EXPECT_EQ(sizes, expected) << it.key().toStdString();
    }
    // The entries that come without an icon.
    for (const char* path :
         {"File/Close", "File/Exit", "View/Set White Background", "View/Spin Model",
          "Animation/Setup multi case animation", "Help/About"})
        EXPECT_TRUE(entry(QString::fromLatin1(path))->icon().isNull()) << path;
    // And those that must have one.
    for (const char* path : {"File/Open File...", "File/Marlo Report", "View/Info Box",
                             "View/Navigation Mode/Walk Navigation", "Animation/Stop",
                             "Case/Next Case", "Panels/Marlo Panel"})
        EXPECT_FALSE(entry(QString::fromLatin1(path))->icon().isNull()) << path;
}

TEST_F(MenusTest, FiveFilledToolbarsWrapToTheWindowWidth)
{
    ASSERT_TRUE(OpenAndWait(CasesFile(3)));
    ASSERT_TRUE(window->toolBar(XKMainWindow::s_iCaseToolBar)->isVisible());
    int total = 0;
    int widest = 0;
    for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
    {
        total += window->toolBar(i)->sizeHint().width();
        widest = std::max(widest, window->toolBar(i)->sizeHint().width());
    }
    const auto rows = [&]
    {
        QCoreApplication::processEvents();
        QSet<int> tops;
        for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
        {
            const QToolBar* toolBar = window->toolBar(i);
            EXPECT_LE(toolBar->geometry().right(), window->width()) << i;
            tops.insert(toolBar->geometry().top());
        }
        return tops.size();
    };
    window->resize(total + 100, 600);
    EXPECT_EQ(rows(), 1);
    // At no width that holds the widest is a toolbar cut short (its last commands behind
    // the extension button).
    for (int w = widest; w < total + 100; w += 7)
    {
        window->resize(w, 600);
        QCoreApplication::processEvents();
        for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
            EXPECT_GE(window->toolBar(i)->width(), window->toolBar(i)->sizeHint().width())
                << "toolbar " << i << " at window width " << w;
    }
    window->resize(total / 2, 600);
    EXPECT_GE(rows(), 2);
    window->resize(total + 100, 600);
    EXPECT_EQ(rows(), 1);
}
} // namespace kavtest::menus

namespace
{
// The hints as registered at start-up, registered again into a fresh registry with the
// given branding first.
void RegisterWithBrandingFirst(int first)
{
    XKUIHintManager* old = XKUIHintManager::instance();
    const auto media = old->mediaHints();
    const auto input = old->inputHints();
    const auto features = old->applicationHints();
    const int inputId = old->currentInputId();
    const int featureId = old->currentApplicationId();
    XKUIHintManager::destroyInstance();
    XKUIHintManager* fresh = XKUIHintManager::instance();
    if (first > 0)
        fresh->registerMediaHint(first, media.value(first));
    for (auto it = media.cbegin(); it != media.cend(); ++it)
        if (it.key() != first)
            fresh->registerMediaHint(it.key(), it.value());
    for (auto it = input.cbegin(); it != input.cend(); ++it)
        fresh->registerInputHint(it.key(), it.value());
    for (auto it = features.cbegin(); it != features.cend(); ++it)
        fresh->registerApplicationHint(it.key(), it.value());
    fresh->setCurrentInputId(inputId);
    fresh->setCurrentApplicationId(featureId);
}

// The View menu and toolbar of a window made when the given branding is the first one.
TEST(XKMainWindowBranding, TheFirstBrandingDecidesTheViewEntries)
{
    struct Row
    {
        int first;
        QStringList menuHead;
        QStringList toolbarHead;
    };
    const Row rows[] = {
        // The default order: 1006 first, neither variant.
        {0,
         {"Info Box", "Text", "Legend", "Navigation Cube", "Drop Shadow", "Set White Background",
          "|", "Modify"},
         {"Info Box", "Text", "Legend", "Navigation Cube", "Drop Shadow", "|", "Modify"}},
        {1004,
         {"Info Box", "Text", "Legend", "|", "Modify"},
         {"Info Box", "Text", "Legend", "|", "Modify"}},
        {1010,
         {"Info Box", "Text", "Legend", "Navigation Cube", "Drop Shadow", "Set White Background",
          "|", "Show Filled Contours", "|", "Modify"},
         {"Info Box", "Text", "Legend", "Navigation Cube", "Drop Shadow", "|",
          "Show Filled Contours", "|", "Modify"}},
    };
    for (const Row& row : rows)
    {
        RegisterWithBrandingFirst(row.first);
        auto window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
        window->init();
        // The default hints applied by init change nothing of it.
        EXPECT_EQ(XKUIHintManager::instance()->currentMediaId(), 1001) << row.first;
        const QStringList menu = kavtest::menus::Texts(window->viewMenu()->actions());
        const QStringList toolbar =
            kavtest::menus::Texts(window->toolBar(XKMainWindow::s_iViewToolBar)->actions());
        EXPECT_EQ(menu.mid(0, row.menuHead.size()), row.menuHead) << row.first;
        EXPECT_EQ(toolbar.mid(0, row.toolbarHead.size()), row.toolbarHead) << row.first;
        EXPECT_EQ(menu.mid(row.menuHead.size()), QStringList({"Rubber Band Zoom",
                                                              "Viewports",
                                                              "|",
                                                              "Perspective Projection",
                                                              "|",
                                                              "Move As Outline",
                                                              "Synchronous Navigation",
                                                              "Automatic Rotation Point",
                                                              "Set Rotation Point",
                                                              "|",
                                                              "Navigation Mode",
                                                              "Spin Model",
                                                              "View From",
                                                              "|",
                                                              "Selection",
                                                              "|",
                                                              "Measure Distance",
                                                              "Delete Distance Measurement",
                                                              "|",
                                                              "Full Screen"}))
            << row.first;
        window->applyHints();
        EXPECT_EQ(kavtest::menus::Texts(window->viewMenu()->actions()), menu) << row.first;
    }
}
} // namespace
