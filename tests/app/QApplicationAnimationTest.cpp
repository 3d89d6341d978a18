// The animation clock end to end: the library's own display manager, the main window's
// timer, the application's timer event and the view manager's tick.
#include "BKOAnimationControl.h"
#include "BKODisplayManager.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQApplication.h"
#include "BKOTimerControl.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Runs a three-frame animation on the real library, first by a timer event posted by hand and then
// by the clock that comes with a main window. Each tick passes from the application through the
// view manager to the view's animation control, whose current step is what the test watches. The
// library must be initialised before the views and the clock can be reached.
TEST(QApplicationAnimation, TheMainWindowsClockStepsTheAnimationUntilItStops)
{
    BKQApplication* app = BKQApplication::GetInstance();
    ASSERT_NE(app, nullptr);
    // Clears any creator that was set, so that InitKavrioAPI installs the library's own display
    // manager.
    BKSetDisplayManagerCreator(nullptr);
    ASSERT_TRUE(app->InitKavrioAPI());
    auto* display =
        dynamic_cast<BKDisplayManager*>(app->GetKavrioAPIInstance()->GetDisplayManager());
    ASSERT_NE(display, nullptr) << "the library's display manager is installed";
    BKViewManager* views = display->GetViewManager();
    ASSERT_EQ(views->AddView(new BKView(0)), 0);
    BKAnimationControl* control = views->GetView(0)->GetAnimationControl();
    for (int f = 0; f < 3; ++f)
        control->AddAnimationFrame(BKAnimationFrame(0, f));
    control->SetFrameChangeDelay(1, true);

    // A posted timer event runs one tick.
    control->SetAnimationRunning(true);
    QCoreApplication::postEvent(app, new QEvent(BKQGetTimerEventType()));
    QCoreApplication::sendPostedEvents(app);
    EXPECT_EQ(control->GetCurrentAnimationStep(), 1);

    // The clock created for the main window re-arms itself through the ticks.
    control->SetAnimationRunning(false);
    QWidget window;
    // Setting the window is what gives the view manager its timer control.
    app->SetMainWindowHandle(&window);
    ASSERT_NE(views->GetTimerControl(), nullptr);
    views->GetTimerControl()->SetDelay(5);
    control->SetAnimationRunning(true);
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    int last = control->GetCurrentAnimationStep();
    // Four changes need more than one shot and more than one pass in a single direction over three
    // frames; the 5 seconds only bound a failure.
    while (changes < 4 && clock.elapsed() < 5000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (control->GetCurrentAnimationStep() != last)
        {
            last = control->GetCurrentAnimationStep();
            ++changes;
        }
    }
    EXPECT_GE(changes, 4) << "the animation kept moving";
    control->SetAnimationRunning(false);
    // Lets a shot that is already under way arrive before the resting step is noted.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int stopped = control->GetCurrentAnimationStep();
    clock.restart();
    while (clock.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(control->GetCurrentAnimationStep(), stopped) << "a stopped animation stays";
    app->ExitKavrioAPI();
}
