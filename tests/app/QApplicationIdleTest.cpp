// The application object's idle steps and its watch of keyboard modifiers, both off until a
// test switches them on: which events count as user input, the steps after an input, each on
// its own turn of the event loop, and the modifier changes reported.
#include "AppTestSupport.h"
#include "BKOQApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Delivers the event to the widget as the window system would, through the application's
// filters.
void Deliver(QWidget& widget, QEvent& e, bool spontaneous)
{
    if (spontaneous)
        QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::instance()->notify(&widget, &e);
}

void PressKey(QWidget& widget, bool spontaneous = true)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Deliver(widget, press, spontaneous);
}

// Runs the event loop until the condition holds or the time is up.
template <class Condition> bool RunUntil(Condition done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class QApplicationIdle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = BKQApplication::GetInstance();
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override
    {
        app->SetIdleProcessing(false);
        BKQApplication::SetWatchedModifiers(0);
        SetIdleSteps(nullptr);
        QCoreApplication::processEvents();
    }

    BKQApplication* app = nullptr;
    QWidget widget;
};

TEST_F(QApplicationIdle, UserInputIsEverySpontaneousEventButTimersMovesCrossingsAndPaints)
{
    struct Case
    {
        QEvent::Type type;
        bool input;
    } cases[] = {
        {QEvent::KeyPress, true},
        {QEvent::KeyRelease, true},
        {QEvent::MouseButtonPress, true},
        {QEvent::MouseButtonDblClick, true},
        {QEvent::Wheel, true},
        {QEvent::FocusIn, true},
        {QEvent::Timer, false},
        {QEvent::MouseMove, false},
        {QEvent::Enter, false},
        {QEvent::Leave, false},
        {QEvent::Paint, false},
        {QEvent::NonClientAreaMouseMove, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        QEvent e(c.type);
        EXPECT_FALSE(app->IsUserInputEvent(&e)) << "sent by the program";
        QSpontaneKeyEvent::setSpontaneous(&e);
        EXPECT_EQ(app->IsUserInputEvent(&e), c.input);
    }
}

TEST_F(QApplicationIdle, TheFilterIsInstalledOnlyWhileSomethingNeedsIt)
{
    EXPECT_FALSE(app->IsIdleProcessing());
    EXPECT_EQ(BKQApplication::GetWatchedModifiers(), 0);
    EXPECT_FALSE(app->IsEventFilterInstalled()) << "both off, as the program runs";
    PressKey(widget);
    EXPECT_FALSE(app->IsIdleStepScheduled());

    app->SetIdleProcessing(true);
    EXPECT_TRUE(app->IsEventFilterInstalled());
    BKQApplication::SetWatchedModifiers(Qt::ShiftModifier);
    app->SetIdleProcessing(false);
    EXPECT_TRUE(app->IsEventFilterInstalled()) << "the modifier watch still needs it";
    BKQApplication::SetWatchedModifiers(0);
    EXPECT_FALSE(app->IsEventFilterInstalled());
    app->UpdateEventFilter();
    EXPECT_FALSE(app->IsEventFilterInstalled());
}

// After an input the steps 0, 1, 2, ... run until one declines; each waits for its own turn
// of the event loop, so what is posted meanwhile is handled first.
TEST_F(QApplicationIdle, StepsFollowAnInputOneTurnEachUntilOneDeclines)
{
    std::vector<int> steps;
    bool postedHandled = false;
    std::vector<bool> postedBeforeStep;
    SetIdleSteps(
        [&](int step)
        {
            steps.push_back(step);
            postedBeforeStep.push_back(postedHandled);
            if (step == 1)
                QTimer::singleShot(0, &widget, [&] { postedHandled = true; });
            return step < 3;
        });
    app->SetIdleProcessing(true);

    // Neither a program's own event nor a mouse move counts as input.
    PressKey(widget, false);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    Deliver(widget, move, true);
    EXPECT_FALSE(app->IsIdleStepScheduled());

    PressKey(widget);
    EXPECT_TRUE(app->IsIdleStepScheduled());
    EXPECT_TRUE(steps.empty()) << "nothing runs inside the input's delivery";
    ASSERT_TRUE(RunUntil([&] { return steps.size() >= 4; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(postedBeforeStep, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(app->IsIdleStepScheduled());

    // The next input starts again from the first step.
    steps.clear();
    PressKey(widget);
    ASSERT_TRUE(RunUntil([&] { return steps.size() >= 4; }, 2000));
    EXPECT_EQ(steps.front(), 0);
}

// Steps that never decline leave the event loop running its timers, an input in the middle
// starts them again from 0, and switching idle processing off ends them.
TEST_F(QApplicationIdle, EndlessStepsKeepTheLoopRunningUntilSwitchedOff)
{
    std::vector<int> steps;
    SetIdleSteps(
        [&](int step)
        {
            steps.push_back(step);
            return true;
        });
    app->SetIdleProcessing(true);
    PressKey(widget);
    bool timerFired = false;
    QTimer::singleShot(20, &widget, [&] { timerFired = true; });
    ASSERT_TRUE(RunUntil([&] { return timerFired; }, 2000)) << "the steps starve the loop";
    ASSERT_GT(steps.size(), 2u);
    for (size_t k = 0; k < steps.size(); ++k)
        ASSERT_EQ(steps[k], static_cast<int>(k));

    steps.clear();
    PressKey(widget);
    ASSERT_TRUE(RunUntil([&] { return !steps.empty(); }, 2000));
    EXPECT_EQ(steps.front(), 0);

    app->SetIdleProcessing(false);
    QCoreApplication::processEvents();
    const size_t ran = steps.size();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.size(), ran);
    EXPECT_FALSE(app->IsIdleStepScheduled());
}

// Only mouse moves and key presses and releases are read, and only the watched modifiers;
// a change of those is reported once.
TEST_F(QApplicationIdle, ChangesOfTheWatchedModifiersAreReported)
{
    QSignalSpy changes(app, &BKQApplication::signalKeyboardModifiersChanged);
    BKQApplication::SetWatchedModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(app->IsEventFilterInstalled());
    struct Step
    {
        const char* what;
        QEvent::Type type;
        Qt::KeyboardModifiers held;
        int reported;
        int reports;
    } steps[] = {
        {"a with shift", QEvent::KeyPress, Qt::ShiftModifier, Qt::ShiftModifier, 1},
        {"moved with shift", QEvent::MouseMove, Qt::ShiftModifier, Qt::ShiftModifier, 1},
        {"alt is not watched", QEvent::KeyPress, Qt::ShiftModifier | Qt::AltModifier,
         Qt::ShiftModifier, 1},
        {"a wheel is not read", QEvent::Wheel, Qt::NoModifier, Qt::ShiftModifier, 1},
        {"released", QEvent::KeyRelease, Qt::NoModifier, 0, 2},
        {"moved with control", QEvent::MouseMove, Qt::ControlModifier, Qt::ControlModifier, 3},
        {"both", QEvent::KeyPress, Qt::ShiftModifier | Qt::ControlModifier,
         Qt::ShiftModifier | Qt::ControlModifier, 4},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        if (s.type == QEvent::MouseMove)
        {
            QMouseEvent e(s.type, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, s.held);
            Deliver(widget, e, false);
        }
        else if (s.type == QEvent::Wheel)
        {
            QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton,
                          s.held, Qt::NoScrollPhase, false);
            Deliver(widget, e, true);
        }
        else
        {
            QKeyEvent e(s.type, Qt::Key_A, s.held);
            Deliver(widget, e, true);
        }
        EXPECT_EQ(BKQApplication::GetReportedModifiers(), s.reported);
        EXPECT_EQ(changes.count(), s.reports);
    }

    // Unwatched, nothing is read or reported.
    BKQApplication::SetWatchedModifiers(0);
    EXPECT_FALSE(app->IsEventFilterInstalled());
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    Deliver(widget, e, true);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(BKQApplication::GetReportedModifiers(), 0);
}
} // namespace
