#include "XKStatusBar.h"
#include "KavClock.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{
uint32_t g_iNow = 50000;
uint32_t FakeClock()
{
    return g_iNow;
}

// A status bar on a hand-driven clock; the stop checks are real 250 ms timers.
class XKStatusBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_iNow = 50000;
        KavSetClockSource(FakeClock);
        m_pBar = new XKStatusBar(nullptr);
        XKProgressScope::setStatusBarQuery([] { return s_pCurrent; });
        s_pCurrent = m_pBar;
    }
    void TearDown() override
    {
        XKProgressScope::setStatusBarQuery(nullptr);
        s_pCurrent = nullptr;
        delete m_pBar;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        KavSetClockSource(nullptr);
    }
    // Lets the pending stop checks run, the clock going on, until the display is gone.
    bool WaitIdle()
    {
        return QTest::qWaitFor(
            [this]
            {
                g_iNow += 50;
                return m_pBar->isIdle();
            },
            3000);
    }

    static XKStatusBar* s_pCurrent;
    XKStatusBar* m_pBar = nullptr;
};
XKStatusBar* XKStatusBarTest::s_pCurrent = nullptr;

TEST_F(XKStatusBarTest, PercentagesAndMessagesAtMostEvery100ms)
{
    m_pBar->OnPercent(40);
    EXPECT_EQ(m_pBar->progressBar()->value(), -1) << "no progress shown yet";
    m_pBar->startProgress(true, true);
    g_iNow += 99;
    m_pBar->OnPercent(10);
    m_pBar->OnMessage(BKString(u"Reading"));
    EXPECT_EQ(m_pBar->progressBar()->value(), -1);
    EXPECT_TRUE(m_pBar->currentMessage().isEmpty());
    g_iNow += 1;
    m_pBar->OnPercent(20);
    m_pBar->OnMessage(BKString(u"Reading states"));
    EXPECT_EQ(m_pBar->progressBar()->value(), 20);
    EXPECT_EQ(m_pBar->currentMessage(), "Reading states");
    g_iNow += 50;
    m_pBar->OnPercent(30);
    m_pBar->OnMessage(BKString(u"Dropped"));
    EXPECT_EQ(m_pBar->progressBar()->value(), 20);
    EXPECT_EQ(m_pBar->currentMessage(), "Reading states");
}

TEST_F(XKStatusBarTest, StopWaitsForTheNextSecondAndRestoresTheCursorOnce)
{
    g_iNow = 50200;
    {
        XKProgressScope outer;
        EXPECT_EQ(outer.progress(), static_cast<BKProgress*>(m_pBar));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        XKProgressScope inner;
    }
    EXPECT_FALSE(m_pBar->isIdle());
    QTest::qWait(600);
    EXPECT_FALSE(m_pBar->isIdle()) << "the clock has not reached the next second";
    // A second operation before the removal keeps the one display and its cursor.
    {
        XKProgressScope again;
        g_iNow = 51500;
        BKProgress::SetPercent(again.progress(), 50);
    }
    EXPECT_EQ(m_pBar->progressBar()->value(), 50);
    g_iNow = 53000;
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(m_pBar->progressBar()->isHidden());
    EXPECT_TRUE(m_pBar->currentMessage().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one busy cursor, restored once";
}

TEST_F(XKStatusBarTest, ReportsDuringTheStopDelayDoNotKeepTheDisplayForever)
{
    m_pBar->startProgress(true, true);
    m_pBar->stopProgress();
    // Progress reported without a scope while the removal is due clears the deadline; the
    // following checks must still remove the display.
    QTest::qWait(300);
    g_iNow += 200;
    m_pBar->OnPercent(70);
    g_iNow += 5000;
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(XKStatusBarTest, CancelCountsOnlyWhileTheButtonIsShown)
{
    m_pBar->slotCancelButtonClicked();
    EXPECT_FALSE(BKProgress::IsAborted(m_pBar));
    m_pBar->startProgress(true, true);
    EXPECT_FALSE(BKProgress::IsAborted(m_pBar));
    EXPECT_EQ(m_pBar->qt_metacast("BKProgress"),
              static_cast<void*>(static_cast<BKProgress*>(m_pBar)));
    EXPECT_EQ(m_pBar->qt_metacast("XKStatusBar"), static_cast<void*>(m_pBar));
    EXPECT_TRUE(BKString(m_pBar->GetClassName()) == u"XKStatusBar");
}

// A widget that notes its paints and whether the status bar let them through.
class PaintProbe : public QWidget
{
public:
    int paints = 0;
    bool paintedWhileLetThrough = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        paintedWhileLetThrough = XKStatusBar::isLettingWindowPaint();
    }
};

// A shown step of a long operation lets a shown window paint and lay out what waits; timers
// wait for the operation to end, and steps dropped by the 100 ms limit let nothing through.
// The hidden window of a snapshot lets nothing through at all.
TEST_F(XKStatusBarTest, AShownStepLetsTheWindowPaintButNoTimer)
{
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        m_pBar->setVisible(shown);
        PaintProbe probe;
        probe.resize(50, 40);
        probe.show();
        QTest::qWait(50);
        m_pBar->startProgress(true, true);
        bool fired = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
        timer.start(1);
        QTest::qSleep(20);
        const int paints = probe.paints;
        probe.update();
        g_iNow += 50;
        m_pBar->OnPercent(10);
        EXPECT_EQ(probe.paints, paints) << "a dropped step";
        g_iNow += 100;
        m_pBar->OnPercent(20);
        EXPECT_EQ(probe.paints > paints, shown);
        EXPECT_EQ(probe.paintedWhileLetThrough, shown);
        EXPECT_FALSE(XKStatusBar::isLettingWindowPaint());
        EXPECT_FALSE(fired) << "timers wait for the operation";
        QTest::qWait(10);
        EXPECT_TRUE(fired);
        m_pBar->stopProgress();
        EXPECT_TRUE(WaitIdle());
    }
}

// A window that accepts every drag and notes the drag events that reach it.
class DropProbe : public QWidget
{
public:
    int drags = 0;

    DropProbe() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        ++drags;
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        ++drags;
        event->acceptProposedAction();
    }
};

// What arrives while a shown step lets the window paint and could change the operation's data
// waits for the operation's end or is refused; outside a step it acts at once.
TEST_F(XKStatusBarTest, AShownStepHoldsBackClosesAndRefusesDrags)
{
    struct Seen
    {
        bool closed = false;
        bool dragAccepted = false;
        bool dropAccepted = false;
        bool postponed = false;
    };
    for (bool inStep : {true, false})
    {
        SCOPED_TRACE(inStep ? "in a shown step" : "outside");
        DropProbe probe;
        probe.resize(50, 40);
        probe.show();
        QTest::qWait(20);
        QMimeData data;
        data.setText("model.jrf");
        Seen seen;
        int postponedRuns = 0;
        QMetaObject::invokeMethod(
            &probe,
            [&]
            {
                seen.closed = probe.close();
                QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(&probe, &enter);
                seen.dragAccepted = enter.isAccepted();
                QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(&probe, &drop);
                seen.dropAccepted = drop.isAccepted();
                seen.postponed = XKStatusBar::postponedToOperationEnd(&probe, [&postponedRuns]
                                                                      { ++postponedRuns; });
            },
            Qt::QueuedConnection);
        if (inStep)
        {
            m_pBar->show();
            m_pBar->startProgress(true, true);
            g_iNow += 100;
            m_pBar->OnPercent(10);
            EXPECT_TRUE(probe.isVisible());
            EXPECT_EQ(probe.drags, 0);
            EXPECT_EQ(postponedRuns, 0);
            // Another step keeps them waiting.
            g_iNow += 100;
            m_pBar->OnPercent(20);
            EXPECT_TRUE(probe.isVisible());
            EXPECT_EQ(postponedRuns, 0);
            m_pBar->stopProgress();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.closed, !inStep);
        EXPECT_EQ(seen.dragAccepted, !inStep);
        EXPECT_EQ(seen.dropAccepted, !inStep);
        EXPECT_EQ(seen.postponed, inStep);
        EXPECT_EQ(probe.drags, inStep ? 0 : 2);
        // After the operation the close is done and the postponed call has run.
        EXPECT_FALSE(probe.isVisible());
        EXPECT_EQ(postponedRuns, inStep ? 1 : 0);
        EXPECT_TRUE(WaitIdle());
    }
}

// A warning is on the status bar once the operations are over, however their messages
// covered it meanwhile; the removal of the display clears only those messages.
TEST_F(XKStatusBarTest, AWarningOutlastsTheProgressDisplay)
{
    const QString warning = QStringLiteral("The case 'A' selects no states to show.");
    struct Case
    {
        const char* name;
        bool inScope;        // it arrives inside an operation, else after the last one closed
        bool laterOperation; // a second operation with messages follows before the removal
    } cases[] = {{"inside an operation", true, false},
                 {"during the stop delay", false, false},
                 {"before a second operation", false, true}};
    for (const Case& c : cases)
    {
        {
            XKProgressScope scope;
            g_iNow += 200;
            m_pBar->OnMessage(BKString(u"Reading"));
            if (c.inScope)
                m_pBar->showWarning(warning, 15000);
        }
        if (!c.inScope)
            m_pBar->showWarning(warning, 15000);
        EXPECT_EQ(m_pBar->currentMessage().toStdString(), warning.toStdString()) << c.name;
        if (c.laterOperation)
        {
            XKProgressScope scope;
            g_iNow += 200;
            m_pBar->OnMessage(BKString(u"Generating frames"));
            EXPECT_EQ(m_pBar->currentMessage().toStdString(), "Generating frames") << c.name;
        }
        g_iNow += 2000;
        ASSERT_TRUE(WaitIdle()) << c.name;
        EXPECT_EQ(m_pBar->currentMessage().toStdString(), warning.toStdString()) << c.name;

        // The next operation's removal clears its own messages only.
        {
            XKProgressScope scope;
            g_iNow += 200;
            m_pBar->OnMessage(BKString(u"Reading"));
        }
        g_iNow += 2000;
        ASSERT_TRUE(WaitIdle()) << c.name;
        EXPECT_TRUE(m_pBar->currentMessage().isEmpty()) << c.name;
    }
    // Without progress it is shown at once, for its time.
    m_pBar->showWarning(warning, 200);
    EXPECT_EQ(m_pBar->currentMessage().toStdString(), warning.toStdString());
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_pBar->currentMessage().isEmpty(); }, 3000));
}

TEST_F(XKStatusBarTest, ScopesWithoutStatusBar)
{
    s_pCurrent = nullptr;
    XKProgressScope scope;
    EXPECT_EQ(scope.progress(), nullptr);
    BKProgress::SetPercent(scope.progress(), 10);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
} // namespace
