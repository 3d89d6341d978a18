// The dock panels on the X server with the panels fixture (two cases, three parts, two
// scalar results, a cut plane, two element sets): the case dock's rows, overview, snapshot
// icon and the ways of putting a case into a view; the results panel's colour scale, typed
// range and continuous mode seen in screenshots; part ticks, draw styles and element-set
// modes seen in screenshots; the viewpoint report written at the close; and single letters
// typed into the panels' fields that reach the fields, not the View menu's shortcuts.
#include "AppTestSupport.h"
#include "MainWindowX11Test.h"

#include "BKOColorLegend.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKONavigationHandler.h"
#include "BKOPart.h"
#include "BKOString.h"
#include "BKOViewpoint.h"
#include "ExampleModels.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKCasePanel.h"
#include "XKMainWindow.h"
#include "XKMarloViewpointsPanel.h"
#include "XKResultsPanel.h"
#include "XKSettingsPanel.h"
#include "XKTWCases.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The edition with the results panel and the report features.
constexpr int s_iReportEdition = 1004;

int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

int CaseOf(const XKView* view)
{
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet ? frameSet->GetID() : -1;
}

class PanelsX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(1200, 820);
        if (IsSkipped() || HasFatalFailure())
            return;
        XKUIHintManager* hints = XKUIHintManager::instance();
        ASSERT_TRUE(hints->setCurrentApplicationId(s_iReportEdition));
        window->applyHints();
        const std::string path = m_dir.path().toStdString() + "/panels.jrfx";
        std::string error;
        ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error)) << error;
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(WaitForX11([&] { return viewports()->view(1) != nullptr; }));
        ASSERT_TRUE(WaitForX11([&] { return viewports()->viewWidget(1)->width() > 200; }));
        window->activateWindow();
        ASSERT_TRUE(WaitForX11([&] { return window->isActiveWindow(); }));
        viewports()->viewWidget(0)->ActivateView();
        ASSERT_TRUE(WaitForX11([&] { return Saturated(shot()) > 1000; }));
    }
    void TearDown() override
    {
        if (window)
            window->viewpointsPanel()->clearViewpoints();
        MainWindowX11Test::TearDown();
    }

    XKAPIViewWidget& widget(int i = 0) const { return *viewports()->viewWidget(i); }
    XKView& view() const { return *window->activeView(); }
    BKFrameSet& frameSet() const { return *view().GetCurrentFrameSet(); }
    // The first view widget as drawn now, after the pending repaints.
    QImage shot()
    {
        QApplication::processEvents();
        widget().repaint();
        QApplication::processEvents();
        return ScreenShot(m_pDisplay, widget());
    }
    XKCasePanel& cases() const { return *window->casePanel(); }
    XKResultsPanel& results() const { return *window->resultsPanel(); }
    XKSettingsPanel& settings() const { return *window->settingsPanel(); }
    XKMarloViewpointsPanel& viewpoints() const { return *window->viewpointsPanel(); }
    QTreeWidgetItem* caseRow(int i) const { return cases().m_pTWCases->topLevelItem(i); }
    QTreeWidgetItem* part(int i) const { return settings().m_pTWParts->topLevelItem(0)->child(i); }
    void tick(QTreeWidget* table, QTreeWidgetItem* row, Qt::CheckState state)
    {
        row->setCheckState(0, state);
        emit table->itemClicked(row, 0);
    }
    // The pixels of an image that differ from the same view with every part hidden.
    static int ModelPixels(const QImage& image, const QImage& empty)
    {
        return Differing(image, empty);
    }

    QTemporaryDir m_dir;
};

TEST_F(PanelsX11Test, TheCaseDockPutsCasesIntoViews)
{
    QDockWidget* dock = window->dock(0);
    ASSERT_TRUE(WaitForX11([&] { return dock->isVisible(); }));
    ASSERT_EQ(cases().m_pTWCases->topLevelItemCount(), 2);
    EXPECT_TRUE(caseRow(0)->text(0).startsWith(QStringLiteral("Temperature case\n")));
    EXPECT_TRUE(caseRow(1)->text(0).startsWith(QStringLiteral("Pressure case\n")));
    const QList<int> ids = app->cases().keys();
    // The active case's overview, and its icon taken from the view once painted.
    ASSERT_TRUE(WaitForX11(
        [&] { return cases().m_pTBCaseInfo->toPlainText().contains(QStringLiteral("Fringes")); }));
    const QString overview = cases().m_pTBCaseInfo->toPlainText();
    for (const char* row : {"General Information", "Application", "Export Date", "Database",
                            "Temperature", "Num States"})
        EXPECT_TRUE(overview.contains(QLatin1String(row))) << row;
    widget().update();
    ASSERT_TRUE(WaitForX11([&] { return !caseRow(0)->icon(0).isNull(); }, 5000));
    // The icon is the view's picture: the model's fringe colours, not a blank buffer.
    EXPECT_GT(Saturated(caseRow(0)->icon(0).pixmap(QSize(128, 128)).toImage()), 500);

    // A double click assigns the row's case to the active view: its row is drawn bold.
    QWidget* rows = cases().m_pTWCases->viewport();
    cases().m_pTWCases->scrollToItem(caseRow(1));
    const QPoint at = cases().m_pTWCases->visualItemRect(caseRow(1)).center();
    SendMouse(*rows, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(*rows, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    SendMouse(*rows, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(*rows, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(WaitForX11([&] { return CaseOf(&view()) == ids[1]; }));
    EXPECT_EQ(XKTWCases::rowOption(QStyleOptionViewItem(), ids[1]).font.weight(), QFont::Bold);

    // The tree's menu superimposes the first case on the active view: its row is italic.
    MenuRun run;
    AnswerMenu(run, {"Superimpose Case on Active View"});
    emit cases().m_pTWCases->customContextMenuRequested(
        cases().m_pTWCases->visualItemRect(caseRow(0)).center());
    ASSERT_TRUE(WaitForX11([&] { return view().FindSuperimposedFrameSet(ids[0]) != -1; }));
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_TRUE(XKTWCases::rowOption(QStyleOptionViewItem(), ids[0]).font.italic());

    // The row dragged onto the second widget assigns it there; with Alt it is superimposed.
    std::unique_ptr<QMimeData> data(
        cases().m_pTWCases->model()->mimeData({cases().m_pTWCases->indexFromItem(caseRow(0))}));
    ASSERT_TRUE(data);
    const QPoint centre = widget(1).rect().center();
    auto dropOnSecond = [&](Qt::KeyboardModifiers modifiers)
    {
        QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&widget(1), &enter);
        QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&widget(1), &drop);
        QApplication::processEvents();
    };
    dropOnSecond(Qt::NoModifier);
    EXPECT_EQ(CaseOf(widget(1).view()), ids[0]);
    widget(1).assignCase(ids[1], app->cases().value(ids[1]).m_iDatabaseID, false);
    dropOnSecond(Qt::AltModifier);
    EXPECT_EQ(CaseOf(widget(1).view()), ids[1]);
    EXPECT_NE(widget(1).view()->FindSuperimposedFrameSet(ids[0]), -1);
}

TEST_F(PanelsX11Test, TheResultsPanelRecoloursTheFringes)
{
    // The fixture's parts show their part colours until the fringes are switched on.
    window->slotViewFringes(true);
    QTreeWidgetItem* group = results().m_pTWResults->topLevelItem(0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("Temperature"));
    EXPECT_EQ(group->child(1)->text(0), QStringLiteral("Pressure"));
    EXPECT_TRUE(group->child(0)->isSelected());
    const BKIntPair fringe = frameSet().GetFrameGenerator()->GetFringeResultID();
    BKColorLegend* legend = frameSet().FindColorLegend(BK_CL_TYPE_SCALAR, fringe);
    ASSERT_TRUE(legend);

    const QImage coloured = shot();
    results().m_pCmbColorMap->setCurrentIndex(2);
    ASSERT_EQ(legend->GetColorScheme(), 2);
    const QImage grey = shot();
    int changed = 0, coloredAfter = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
        {
            if (grey.pixel(x, y) == coloured.pixel(x, y))
                continue;
            ++changed;
            const QColor c(grey.pixel(x, y));
            coloredAfter += c.red() == c.green() && c.green() == c.blue() ? 0 : 1;
        }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(coloredAfter, 0);

    // A typed range moves the colours over the model.
    results().m_pCmbColorMap->setCurrentIndex(0);
    const QImage before = shot();
    const BKFloatRange range = legend->GetRange();
    results().m_pGBRangeSettings->setChecked(false);
    results().m_pLEMin->setText(
        XKResultsPanel::formatBound(range.minimum + range.GetExtent() * 0.5f));
    emit results().m_pLEMin->editingFinished();
    EXPECT_GT(Differing(before, shot()), 500);

    results().m_pRBContinuous->click();
    EXPECT_EQ(legend->GetLegendMode(), BK_CL_MODE_INTERPOLATED);
    EXPECT_EQ(legend->GetNumInterpolatedContourLevels(), 512);
}

TEST_F(PanelsX11Test, PartTicksDrawStylesAndSetsChangeThePicture)
{
    window->showDock(window->dock(1));
    QTreeWidget* parts = settings().m_pTWParts;
    QTreeWidgetItem* root = parts->topLevelItem(0);
    ASSERT_TRUE(root);
    const QImage base = shot();
    tick(parts, root, Qt::Unchecked);
    const QImage empty = shot();
    tick(parts, root, Qt::Checked);
    EXPECT_EQ(Differing(shot(), base), 0);
    const int model = ModelPixels(base, empty);
    ASSERT_GT(model, 5000);

    // Unticking the left part removes its pixels; ticking it again gives them back.
    tick(parts, part(0), Qt::Unchecked);
    const QImage withoutLeft = shot();
    EXPECT_LT(ModelPixels(withoutLeft, empty), model - 1000);
    tick(parts, part(0), Qt::Checked);
    EXPECT_EQ(Differing(shot(), base), 0);

    // Lines leave background between them.
    root->setSelected(true);
    settings().m_pRBDrawAsLines->click();
    const QImage lines = shot();
    const int linePixels = ModelPixels(lines, empty);
    EXPECT_GT(linePixels, 100);
    EXPECT_LT(linePixels, model / 2);
    settings().m_pRBDrawAsSurface->click();
    parts->clearSelection();

    // In "Show visible" mode an unticked set's elements are built no more.
    QTreeWidget* sets = settings().m_pTWSets;
    tick(sets, sets->topLevelItem(0), Qt::Checked);
    settings().m_pRBShowVisibleSets->click();
    ASSERT_EQ(frameSet().GetFrameGenerator()->GetSetMode(), 1);
    const QImage bothSets = shot();
    tick(sets, sets->topLevelItem(0)->child(1), Qt::Unchecked);
    const QImage cornerOnly = shot();
    EXPECT_LT(ModelPixels(cornerOnly, empty), ModelPixels(bothSets, empty) - 1000);
    const BKFrame* frame = view().GetCurrentFrame();
    for (int p = 0; frame && p < frame->GetNumParts(); ++p)
    {
        if (frame->GetPart(p) && frame->GetPart(p)->GetIDs().pair.second == 3)
        {
            EXPECT_EQ(frame->GetPart(p)->GetNumPolygons(), 0);
        }
    }
}

TEST_F(PanelsX11Test, TheCloseWritesTheViewpointReport)
{
    window->showDock(window->dock(4));
    viewpoints().m_pTBNew->click();
    ASSERT_EQ(viewpoints().m_pTWViewpoints->topLevelItemCount(), 1);
    EXPECT_FALSE(viewpoints().m_pTWViewpoints->topLevelItem(0)->icon(0).isNull());
    const BKNavigationHandler* navigation = view().GetNavigationHandler();
    const BKViewpoint camera = navigation->GetViewpoint();
    const float zoom = navigation->GetZoomFactor();
    auto point = [](const BKVector& v)
    { return QStringLiteral("%1 %2 %3").arg(double(v.x)).arg(double(v.y)).arg(double(v.z)); };
    const QString folder = m_dir.path() + QStringLiteral("/report");
    QDir().mkpath(folder);
    setenv("KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR", folder.toUtf8().constData(), 1);
    setenv("KAVPRIM_MARLO_VIEWPOINTS_EXPORT_SNAPSHOTS", "on", 1);
    window->slotFileClose();
    QFile file(folder + QStringLiteral("/marlo_report.viewpoints"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[3], QStringLiteral("ep ") + point(camera.m_EyePoint));
    EXPECT_EQ(lines[4], QStringLiteral("rp ") + point(camera.m_ViewReferencePoint));
    EXPECT_EQ(lines[5], QStringLiteral("up ") + point(camera.m_UpVector));
    EXPECT_EQ(lines[6], QStringLiteral("zoom %1").arg(double(zoom)));
    EXPECT_EQ(QImage(folder + QStringLiteral("/marlo_report_img0000.jpg")).size(),
              QSize(1024, 768));
}

TEST_F(PanelsX11Test, AnUnsetReportFolderSaysSoAndEmptiesTheList)
{
    viewpoints().m_pTBNew->click();
    unsetenv("KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR");
    QStringList texts;
    AnswerModal<QMessageBox>([&] { window->slotFileClose(); },
                             [&](QMessageBox* box)
                             {
                                 texts << box->text();
                                 box->button(QMessageBox::Ok)->click();
                             });
    EXPECT_EQ(texts, QStringList{QStringLiteral("Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR\n"
                                                "for Marlo viewpoints not defined.")});
    EXPECT_EQ(viewpoints().m_pTWViewpoints->topLevelItemCount(), 0);
}

TEST_F(PanelsX11Test, LettersTypedIntoPanelFieldsStayThere)
{
    // The View menu's single-letter shortcuts: Frame Model and the view directions.
    QList<QAction*> letters;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcut().count() == 1 &&
            action->shortcut()[0].keyboardModifiers() == Qt::NoModifier &&
            action->shortcut()[0].key() >= Qt::Key_A && action->shortcut()[0].key() <= Qt::Key_Z)
            letters << action;
    ASSERT_GE(letters.size(), 4);
    auto triggers = [&](const std::function<void()>& typing)
    {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction* action : letters)
            spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
        typing();
        int n = 0;
        for (const auto& spy : spies)
            n += int(spy->count());
        return n;
    };
    window->activateWindow();
    ASSERT_TRUE(WaitForX11([&] { return window->isActiveWindow(); }));
    // Over the view the letter is the shortcut.
    widget().setFocus();
    EXPECT_EQ(triggers([&] { QTest::keyClick(&widget(), Qt::Key_F); }), 1);

    // The results dock alone on the left, where the case dock above it would make the window
    // taller than the screen.
    window->dock(0)->hide();
    window->showDock(window->dock(3));
    results().m_pGBRangeSettings->setChecked(false);
    QLineEdit* field = results().m_pLEMin;
    field->clear();
    field->setFocus();
    ASSERT_TRUE(WaitForX11([&] { return field->hasFocus(); }));
    EXPECT_EQ(triggers([&] { QTest::keyClicks(field, QStringLiteral("xf")); }), 0);
    EXPECT_EQ(field->text(), QStringLiteral("xf"));

    window->showDock(window->dock(4));
    viewpoints().m_pTBNew->click();
    QLineEdit* title = viewpoints().m_pLETitle;
    title->clear();
    title->setFocus();
    ASSERT_TRUE(WaitForX11([&] { return title->hasFocus(); }));
    EXPECT_EQ(triggers([&] { QTest::keyClicks(title, QStringLiteral("fx")); }), 0);
    EXPECT_EQ(title->text(), QStringLiteral("fx"));
}
} // namespace
