// The library's application object: the animation clock's event and the library instance.
#include "BKODisplayServices.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQApplication.h"
#include "BKOTimerControl.h"
#include "BKOViewManager.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{
struct TickCountingViews : public BKViewManagerServices
{
    ~TickCountingViews() override { delete timer; }
    void SetTimerControl(BKTimerControl* control) override
    {
        if (control != timer)
            delete timer;
        timer = control;
    }
    void StopTimer() override {}
    void UpdateAnimation() override { ++ticks; }

    BKTimerControl* timer = nullptr;
    int ticks = 0;
};

struct TickCountingDisplay : public BKDisplayManagerServices
{
    BKViewManagerServices* GetViewManagerServices() override { return &views; }
    int GetNumFrameSets() const override { return 0; }
    const BKFrameSetUsage* GetFrameSetUsage(int) const override { return nullptr; }

    TickCountingViews views;
};

class QApplicationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = BKQApplication::GetInstance();
        ASSERT_NE(app, nullptr);
        BKSetDisplayManagerCreator([](BKKavrioAPIInstance*) -> BKDisplayManagerServices*
                                   { return new TickCountingDisplay; });
        ASSERT_TRUE(app->InitKavrioAPI());
        display =
            static_cast<TickCountingDisplay*>(app->GetKavrioAPIInstance()->GetDisplayManager());
    }
    void TearDown() override
    {
        app->ExitKavrioAPI();
        BKSetDisplayManagerCreator(nullptr);
    }

    // Runs the event loop until the tick count reaches ticks or the time is up.
    bool WaitForTicks(int ticks, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (display->views.ticks < ticks && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return display->views.ticks >= ticks;
    }

    BKQApplication* app = nullptr;
    TickCountingDisplay* display = nullptr;
};

TEST_F(QApplicationFixture, TimerEventRunsOneTickAndIsConsumed)
{
    EXPECT_EQ(BKQGetTimerEventType(), static_cast<QEvent::Type>(0x14AA));
    QCoreApplication::postEvent(app, new QEvent(BKQGetTimerEventType()));
    QCoreApplication::sendPostedEvents(app);
    EXPECT_EQ(display->views.ticks, 1);

    QEvent tick(BKQGetTimerEventType());
    tick.ignore();
    EXPECT_TRUE(app->event(&tick)) << "consumed";
    EXPECT_TRUE(tick.isAccepted());
    EXPECT_EQ(display->views.ticks, 2);

    // Other events pass to Qt and run no tick.
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 7));
    app->event(&other);
    QCoreApplication::postEvent(app, new QEvent(static_cast<QEvent::Type>(QEvent::User + 7)));
    QCoreApplication::sendPostedEvents(app);
    EXPECT_EQ(display->views.ticks, 2);
}

TEST_F(QApplicationFixture, TheMainWindowsClockDeliversOneTickPerShot)
{
    QWidget window;
    app->SetMainWindowHandle(nullptr);
    EXPECT_EQ(display->views.timer, nullptr);
    app->SetMainWindowHandle(&window);
    ASSERT_NE(display->views.timer, nullptr);
    BKTimerControl* clock = display->views.timer;
    clock->SetDelay(5);
    ASSERT_TRUE(clock->StartOneShot());
    EXPECT_TRUE(WaitForTicks(1, 2000));
    // A one-shot: no second tick arrives.
    EXPECT_FALSE(WaitForTicks(2, 100));
    EXPECT_EQ(display->views.ticks, 1);
}

TEST_F(QApplicationFixture, WithoutTheLibraryTheTimerEventDoesNothing)
{
    app->ExitKavrioAPI();
    EXPECT_EQ(app->GetKavrioAPIInstance(), nullptr);
    EXPECT_FALSE(app->IsKavrioAPIInitialised());
    QEvent tick(BKQGetTimerEventType());
    EXPECT_TRUE(app->event(&tick));
    QWidget window;
    app->SetMainWindowHandle(&window);
    ASSERT_TRUE(app->InitKavrioAPI());
    EXPECT_TRUE(app->IsKavrioAPIInitialised());
}
} // namespace

namespace
{
// The library's input-pending query answers for keyboard and mouse input only: a posted
// event or a due timer waiting in the event loop lets a long draw go on, here and through
// the view manager. (Input waiting in the X queue: tests/qt_x11.)
TEST_F(QApplicationFixture, PostedEventsAndTimersAreNoPendingInput)
{
    BKViewManager views(nullptr);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_FALSE(BKQIsInputPending());
    EXPECT_FALSE(views.IsInputPending());
    QCoreApplication::postEvent(app, new QEvent(static_cast<QEvent::Type>(QEvent::User + 7)));
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_FALSE(BKQIsInputPending());
    EXPECT_FALSE(views.IsInputPending());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(views.IsInputPending());
}
} // namespace
