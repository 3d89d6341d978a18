// Cases of an open file in the application's view widgets, on Qt's offscreen platform: the
// delayed open showing the first case, a second viewport sharing the case's frame set,
// superimposition and its refusals, case drops from the case tree and the close.
#include "AppTestSupport.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKORenderSettings.h"
#include "BKOViewManager.h"
#include "KavClock.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKImageExporter.h"
#include "XKLogoView.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKStatusBar.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class XKViewWidgetTest : public ExampleFileTest
{
protected:
    static BKViewManager* manager() { return XKViewports::viewManager(); }
    BKFrameSetManager* frameSets() const
    {
        return static_cast<BKDisplayManager*>(app->GetKavrioAPIInstance()->GetDisplayManager())
            ->GetFrameSetManager();
    }
};

TEST_F(XKViewWidgetTest, TheDelayedOpenShowsTheFirstCaseInOneActiveView)
{
    EXPECT_EQ(window->centralStack()->currentWidget(), viewports());
    EXPECT_EQ(viewports()->GetNumViewports(), 1);
    XKView* view = viewports()->view(0);
    ASSERT_NE(view->GetCurrentFrameSet(), nullptr);
    EXPECT_EQ(view->GetCurrentFrameSet()->GetID(), caseID);
    EXPECT_GT(view->GetCurrentFrameSet()->GetNumFrames(), 0);
    EXPECT_EQ(window->activeView(), view);
    EXPECT_EQ(window->activeViewWidget(), viewports()->viewWidget(0));
    EXPECT_TRUE(view->hasInitialCamera());
}

TEST_F(XKViewWidgetTest, SecondViewportSharesTheCaseAndSuperimpositionIsChecked)
{
    viewports()->setViewportLayout(2, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    // The view survives the new layout and stays with the first widget.
    XKView* first = viewports()->view(0);
    ASSERT_NE(first, nullptr);
    XKAPIViewWidget* second = viewports()->viewWidget(1);
    ASSERT_EQ(second->view(), nullptr);

    second->assignCase(caseID, databaseID, true);
    EXPECT_EQ(QToolTip::text(), "No case assigned to the view, yet. Cannot superimpose.");
    // The view made for the refused call stays, empty.
    ASSERT_NE(second->view(), nullptr);
    EXPECT_EQ(second->view()->GetCurrentFrameSet(), nullptr);

    QSignalSpy activeCase(viewports(), &XKViewports::signalActiveCaseChanged);
    second->assignCase(caseID, databaseID, false);
    EXPECT_EQ(second->view()->GetCurrentFrameSet(), first->GetCurrentFrameSet());
    EXPECT_EQ(manager()->GetActiveView(), second->view());
    ASSERT_FALSE(activeCase.isEmpty());
    EXPECT_EQ(activeCase.last().at(0).toInt(), caseID);
    EXPECT_EQ(frameSets()->GetNumFrameSets(), 1);

    // A second frame set of the same database as another case.
    const int other = caseID + 10;
    XKAPIViewWidget* widget = viewports()->viewWidget(0);
    struct Step
    {
        int caseID;
        bool superimpose;
        const char* tip;
        int superimposed;
    };
    const Step steps[] = {
        {caseID, true, "Case already assigned to the view.", 0},
        {other, true, nullptr, 1},
        {other, true, "Case already superimposed on the view.", 1},
        {caseID, false, "Case already assigned to the view.", 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.tip ? step.tip : "superimposed");
        QToolTip::hideText();
        widget->assignCase(step.caseID, databaseID, step.superimpose);
        if (step.tip)
        {
            EXPECT_EQ(QToolTip::text(), step.tip);
        }
        EXPECT_EQ(first->GetNumSuperimposedFrameSets(), step.superimposed);
        EXPECT_EQ(first->GetCurrentFrameSet()->GetID(), caseID);
    }
    ASSERT_NE(frameSets()->FindFrameSet(other), nullptr);
    EXPECT_GT(frameSets()->FindFrameSet(other)->GetNumFrames(), 0);
    widget->removeSuperimposedCase(other);
    EXPECT_EQ(first->GetNumSuperimposedFrameSets(), 0);

    // Another case replaces the shown one and drops what was superimposed.
    widget->assignCase(other, databaseID, false);
    widget->assignCase(caseID, databaseID, true);
    EXPECT_EQ(first->GetNumSuperimposedFrameSets(), 1);
    widget->assignCase(caseID, databaseID, false);
    EXPECT_EQ(first->GetNumSuperimposedFrameSets(), 0);
    EXPECT_EQ(first->GetCurrentFrameSet()->GetID(), caseID);
}

// The hint of a widget without a view fits narrow and low widgets: none of it reaches the
// edges, where a line too long for the widget would be cut.
TEST_F(XKViewWidgetTest, TheNoCaseHintFitsTheWidget)
{
    for (const QSize size : {QSize(640, 400), QSize(200, 300), QSize(110, 400), QSize(500, 70)})
    {
        XKAPIViewWidget widget(false, nullptr);
        widget.resize(size);
        const QImage image = widget.grab().toImage();
        ASSERT_EQ(image.size(), size);
        int white = 0, atEdge = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (QColor(image.pixel(x, y)).lightness() > 200)
                {
                    ++white;
                    atEdge += x < 3 || y < 3 || x >= size.width() - 3 || y >= size.height() - 3;
                }
        EXPECT_GT(white, 100) << size.width() << " x " << size.height();
        EXPECT_EQ(atEdge, 0) << size.width() << " x " << size.height();
    }
}

TEST_F(XKViewWidgetTest, CaseDropsTakeOnlyCasesOfTheOpenFile)
{
    viewports()->setViewportLayout(2, false);
    XKAPIViewWidget* target = viewports()->viewWidget(1);
    ASSERT_EQ(target->view(), nullptr);
    struct Case
    {
        QByteArray payload;
        bool assigned;
    };
    const QByteArray id = QByteArray::number(caseID);
    const Case cases[] = {
        {"", false},
        {"garbage", false},
        {"Block\n" + id, false},
        {"Block\nx" + id + "\n1", false},
        {"Block\n" + id + "\n1\nmore", false},
        {"Block\n" + QByteArray::number(caseID + 1) + "\n" + QByteArray::number(databaseID), false},
        // The database id of the sender does not count: the case list's is taken.
        {"Block\n" + id + "\n" + QByteArray::number(databaseID + 7), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.payload.toStdString());
        QMimeData data;
        data.setData(XKAPIViewWidget::s_strCaseMimeType, c.payload);
        // Qt delivers a drop only to the widget that took the drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_EQ(target->view() != nullptr, c.assigned);
    }
    ASSERT_NE(target->view(), nullptr);
    EXPECT_EQ(target->view()->GetCurrentFrameSet()->GetID(), caseID);
}

TEST_F(XKViewWidgetTest, DragsOfResultFilesAndCases)
{
    XKAPIViewWidget* widget = viewports()->viewWidget(0);
    widget->DeleteView();
    struct Case
    {
        const char* file;
        bool accepted;
    };
    const Case cases[] = {
        {"/tmp/a.jrf", true}, {"/tmp/B.JRFX", true}, {"/tmp/c.txt", false}, {"/tmp/jrf", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(widget, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
    }
    // A case over an empty widget turns its fill bluish until the drag leaves.
    QMimeData data;
    data.setData(XKAPIViewWidget::s_strCaseMimeType, "Block\n1\n1");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(widget->isDragHighlighted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(widget, &leave);
    EXPECT_FALSE(widget->isDragHighlighted());
}

TEST_F(XKViewWidgetTest, ANewViewTakesTheDrawingPreferences)
{
    const bool flipbook = XKPreferences::useFlipbookAnim;
    const uint8_t fast = XKPreferences::fastSingleFrame;
    struct Case
    {
        bool flipbook;
        uint8_t fast;
        bool fastExpected;
    };
    const Case cases[] = {{true, 0, false}, {false, 1, true}};
    XKAPIViewWidget* widget = viewports()->viewWidget(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fast);
        XKPreferences::useFlipbookAnim = c.flipbook;
        XKPreferences::fastSingleFrame = c.fast;
        widget->DeleteView();
        widget->assignCase(caseID, databaseID, false);
        ASSERT_NE(widget->view(), nullptr);
        EXPECT_EQ(widget->view()->GetUseFlipbookAnimation(), c.flipbook);
        EXPECT_EQ(widget->view()->GetRenderSettings()->GetFastSingleFrame(), c.fastExpected);
    }
    XKPreferences::useFlipbookAnim = flipbook;
    XKPreferences::fastSingleFrame = fast;
}

TEST_F(XKViewWidgetTest, CloseEmptiesViewsCasesAndFrameSets)
{
    window->slotFileClose();
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_EQ(manager()->GetNumViews(), 0);
    EXPECT_EQ(manager()->GetActiveView(), nullptr);
    EXPECT_EQ(frameSets()->GetNumFrameSets(), 0);
    EXPECT_EQ(viewports()->view(0), nullptr);
    EXPECT_EQ(window->centralStack()->currentWidget(), window->logoView());
    EXPECT_EQ(window->activeView(), nullptr);
    EXPECT_EQ(window->activeViewWidget(), viewports()->viewWidget(0));
}

// An assignment lets events run before it sets the animation up again; a close of the file
// among them takes its view away, and the assignment stops there instead of using it.
TEST_F(XKViewWidgetTest, ACloseWhileTheAssignmentRunsEventsEndsIt)
{
    for (bool closeQueued : {false, true})
    {
        SCOPED_TRACE(closeQueued);
        XKAPIViewWidget* widget = viewports()->viewWidget(0);
        // Assigned into a new view.
        widget->DeleteView();
        QSignalSpy activated(widget, &XKAPIViewWidget::signalActiveViewChanged);
        if (closeQueued)
            QMetaObject::invokeMethod(
                window.get(), [this] { window->slotFileClose(); }, Qt::QueuedConnection);
        widget->assignCase(caseID, databaseID, false);
        if (!closeQueued)
        {
            ASSERT_NE(widget->view(), nullptr);
            EXPECT_EQ(widget->view()->GetCurrentFrameSet()->GetID(), caseID);
            EXPECT_EQ(activated.count(), 1);
            continue;
        }
        EXPECT_EQ(widget->view(), nullptr);
        EXPECT_EQ(activated.count(), 0);
        EXPECT_TRUE(app->cases().isEmpty());
        EXPECT_EQ(manager()->GetNumViews(), 0);
    }
    // The window goes on: the file opens again.
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
}

// Each reading of this clock is 150 ms after the last: every step of an operation is shown.
uint32_t g_iSteppingNow = 0;
uint32_t SteppingClock()
{
    return g_iSteppingNow += 150;
}

// A close of the window or of the file that arrives while a long assignment lets the window
// paint waits for the display model to be built whole, and takes effect once it is.
TEST_F(XKViewWidgetTest, AClosePostedWhileTheAssignmentPaintsWaitsForTheModel)
{
    struct Case
    {
        const char* name;
        void (*post)(XKMainWindow& window);
        bool fileClosed;
    };
    const Case cases[] = {
        {"window close",
         [](XKMainWindow& window) { QCoreApplication::postEvent(&window, new QCloseEvent); },
         false},
        {"queued file close",
         [](XKMainWindow& window) {
             QMetaObject::invokeMethod(&window, &XKMainWindow::slotFileClose, Qt::QueuedConnection);
         },
         true},
    };
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    KavSetClockSource(SteppingClock);
    XKAPIViewWidget* widget = viewports()->viewWidget(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        window->show();
        widget->DeleteView();
        // The close is posted from the assignment's first shown step and arrives at a later.
        bool postedInStep = false;
        QMetaObject::invokeMethod(
            window.get(),
            [&]
            {
                postedInStep = XKStatusBar::isLettingWindowPaint();
                c.post(*window);
            },
            Qt::QueuedConnection);
        widget->assignCase(caseID, databaseID, false);
        EXPECT_TRUE(postedInStep);
        if (c.fileClosed)
        {
            // The assignment runs the events itself once the model is built, and stops there.
            EXPECT_TRUE(QTest::qWaitFor([&] { return app->cases().isEmpty(); }, 5000));
            EXPECT_EQ(widget->view(), nullptr);
            EXPECT_EQ(manager()->GetNumViews(), 0);
            continue;
        }
        ASSERT_NE(widget->view(), nullptr);
        ASSERT_NE(widget->view()->GetCurrentFrameSet(), nullptr);
        EXPECT_EQ(widget->view()->GetCurrentFrameSet()->GetID(), caseID);
        EXPECT_GT(widget->view()->GetCurrentFrameSet()->GetNumFrames(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
        EXPECT_FALSE(app->cases().isEmpty());
    }
    KavSetClockSource(nullptr);
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
}

TEST_F(XKViewWidgetTest, AFailedOpenTipShowsTheNameAsItIsSpelt)
{
    // The open's failure box goes to the console instead of waiting for a click.
    XKApplication::setConsoleMessages(true);
    QToolTip::hideText();
    window->openFile(BKString(u"/nonexistent/<b>x</b> & y.jrf"));
    const bool tipShown = QTest::qWaitFor([] { return !QToolTip::text().isEmpty(); }, 5000);
    XKApplication::setConsoleMessages(false);
    ASSERT_TRUE(tipShown);
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_EQ(QToolTip::text(),
              "<qt>Could not load file /nonexistent/&lt;b&gt;x&lt;/b&gt; &amp; y.jrf</qt>");
}
} // namespace

namespace
{
TEST(XKImageExporterLayout, RegionsShareTheSizeByWindowSizes)
{
    struct Case
    {
        const char* name;
        BKIntPair windows[4];
        BKIntPair size;
        BKIntPair regions[4];
    };
    const BKIntPair none(0, 0);
    const Case cases[] = {
        {"one view", {{640, 480}, none, none, none}, {800, 600}, {{800, 600}, none, none, none}},
        {"side by side",
         {{300, 400}, {500, 400}, none, none},
         {800, 400},
         {{300, 400}, {500, 400}, none, none}},
        {"four",
         {{401, 300}, {401, 300}, {401, 300}, {401, 300}},
         {1000, 700},
         {{500, 350}, {500, 350}, {500, 350}, {500, 350}}},
        // The remainder of the truncation goes to the right and lower regions.
        {"thirds",
         {{100, 100}, {200, 100}, none, none},
         {100, 10},
         {{33, 10}, {67, 10}, none, none}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BKView> views[4];
        BKView* pointers[4] = {};
        for (int i = 0; i < 4; ++i)
            if (!c.windows[i].IsZero())
            {
                views[i] = std::make_unique<BKView>(i);
                views[i]->SetViewport(0, 0, c.windows[i].first, c.windows[i].second);
                pointers[i] = views[i].get();
            }
        BKIntPair regions[4];
        ASSERT_TRUE(XKImageExporter::layoutViews(c.size, pointers, regions));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(regions[i], c.regions[i]) << i;
    }
    BKView* empty[4] = {};
    BKIntPair regions[4];
    EXPECT_FALSE(XKImageExporter::layoutViews(BKIntPair(10, 10), empty, regions));
}

TEST_F(XKViewWidgetTest, ExportedImagesJoinTheViewsWithAGap)
{
    XKImageExporter exporter(viewports());
    BKRGBImage image;
    BKString error;
    const BKIntPair zero(0, 0), tall(0, 600), undefined;
    EXPECT_EQ(exporter.exportImage(nullptr, &tall, 3, nullptr, nullptr, &error), -1);
    EXPECT_EQ(BKQToQString(error), "Invalid image: None provided!");
    EXPECT_EQ(exporter.exportImage(&image, nullptr, 3, nullptr, nullptr, &error), -1);
    EXPECT_EQ(BKQToQString(error), "Invalid image size: None provided!");
    EXPECT_EQ(exporter.exportImage(&image, &undefined, 3, nullptr, nullptr, &error), -1);
    EXPECT_EQ(BKQToQString(error), "Invalid image size: Undefined!");
    EXPECT_EQ(exporter.exportImage(&image, &zero, 3, nullptr, nullptr, &error), -1);
    EXPECT_EQ(BKQToQString(error), "Invalid image size: Is zero!");

    const BKIntPair size(800, 600);
    ASSERT_EQ(exporter.exportImage(&image, &size, 3, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(image.GetWidth(), 800);
    EXPECT_EQ(image.GetHeight(), 600);

    // Two views side by side, the second one showing the same case.
    viewports()->setViewportLayout(3, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    viewports()->viewWidget(1)->assignCase(caseID, databaseID, false);
    XKView* first = viewports()->view(0);
    const BKRGBColor before = first->GetBackground()->GetCenterColor();
    const BKRGBColor red(255, 0, 0);
    const BKIntPair wide(800, 400);
    ASSERT_EQ(exporter.exportImage(&image, &wide, 3, nullptr, &red, &error), 2)
        << BKQToQString(error).toStdString();
    EXPECT_EQ(image.GetWidth(), 803);
    EXPECT_EQ(image.GetHeight(), 400);
    BKIntPair regions[4];
    BKView* views[4] = {first, viewports()->view(1), nullptr, nullptr};
    ASSERT_TRUE(XKImageExporter::layoutViews(wide, views, regions));
    for (int x = regions[0].first; x < regions[0].first + 3; ++x)
        EXPECT_EQ(image.GetPixel(x, 200), BKRGBColor(0, 0, 0)) << x;
    EXPECT_EQ(image.GetPixel(2, 2), red);
    EXPECT_EQ(image.GetPixel(800, 2), red);
    // The views on the screen keep their own colours.
    EXPECT_EQ(first->GetBackground()->GetCenterColor(), before);
}

// A viewport that shows no case is exported as what it shows, beside the views that show one.
TEST_F(XKViewWidgetTest, AnEmptyViewportIsExportedAsItsFill)
{
    viewports()->setViewportLayout(3, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    ASSERT_EQ(viewports()->view(1), nullptr);
    XKImageExporter exporter(viewports());
    const BKIntPair wide(800, 400);
    const BKRGBColor red(255, 0, 0);
    struct Case
    {
        const char* name;
        const BKRGBColor* background;
        BKRGBColor empty;
    };
    const Case cases[] = {
        {"its own fill", nullptr, BKRGBColor(128, 128, 128)},
        {"the export's background", &red, red},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKRGBImage image;
        BKString error;
        ASSERT_EQ(exporter.exportImage(&image, &wide, 3, nullptr, c.background, &error), 1)
            << BKQToQString(error).toStdString();
        EXPECT_EQ(image.GetWidth(), 803);
        EXPECT_EQ(image.GetHeight(), 400);
        EXPECT_EQ(image.GetPixel(802, 200), c.empty);
        EXPECT_EQ(image.GetPixel(802, 2), c.empty);
    }
}
} // namespace
