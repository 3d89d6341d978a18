// The library's input-pending query on an X server: keyboard and mouse events that a second
// client sends to a window wait in Qt's X queue until the GUI thread takes them; posted
// events, timers and a property change of the window are no input.
#include "BKOQApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
// Runs events until the condition holds (at most ms milliseconds).
bool WaitFor(const std::function<bool()>& condition, int ms = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Waits without running events, as a long draw does, until input is pending.
bool PendingWithin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!BKQIsInputPending() && timer.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return BKQIsInputPending();
}

TEST(QInputPendingX11, OnlyKeyboardAndMouseEventsInTheXQueueArePending)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        GTEST_SKIP() << "no X display";
    QWidget widget;
    widget.resize(120, 80);
    widget.show();
    ASSERT_TRUE(
        WaitFor([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }));
    ASSERT_TRUE(WaitFor([] { return !BKQIsInputPending(); }));

    // Posted events and a due timer wait in the event loop, but are no input.
    QCoreApplication::postEvent(qApp, new QEvent(static_cast<QEvent::Type>(QEvent::User + 7)));
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(BKQIsInputPending());
    ASSERT_TRUE(WaitFor([&] { return fired; }));

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window window = static_cast<Window>(widget.winId());
    const auto send = [&](int type)
    {
        XEvent event{};
        event.type = type;
        event.xany.display = other;
        event.xany.window = window;
        switch (type)
        {
        case KeyPress:
            event.xkey.root = DefaultRootWindow(other);
            event.xkey.keycode = XKeysymToKeycode(other, 'a');
            event.xkey.same_screen = True;
            break;
        case ButtonPress:
            event.xbutton.root = DefaultRootWindow(other);
            event.xbutton.button = Button1;
            event.xbutton.x = event.xbutton.y = 10;
            event.xbutton.same_screen = True;
            break;
        case MotionNotify:
            event.xmotion.root = DefaultRootWindow(other);
            event.xmotion.x = event.xmotion.y = 20;
            event.xmotion.same_screen = True;
            break;
        default:
            break;
        }
        // An empty mask sends the event to the client that made the window: Qt.
        XSendEvent(other, window, False, 0, &event);
        XSync(other, False);
    };
    // A property another client changes on the window reaches Qt's queue as an event too,
    // and is no input.
    const Atom property = XInternAtom(other, "KAV_TEST_PROPERTY", False);
    const unsigned char value = 1;
    XChangeProperty(other, window, property, XA_CARDINAL, 8, PropModeReplace, &value, 1);
    XSync(other, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(BKQIsInputPending());
    ASSERT_TRUE(WaitFor([] { return !BKQIsInputPending(); }));

    const struct
    {
        const char* name;
        int type;
    } inputs[] = {{"key", KeyPress}, {"button", ButtonPress}, {"motion", MotionNotify}};
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.name);
        send(input.type);
        EXPECT_TRUE(PendingWithin(2000));
        // Once the GUI thread has taken it, nothing waits.
        EXPECT_TRUE(WaitFor([] { return !BKQIsInputPending(); }));
    }
    XCloseDisplay(other);
}
} // namespace
