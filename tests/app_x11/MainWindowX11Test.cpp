#include "MainWindowX11Test.h"

#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <X11/Xlib.h>

bool WaitForX11(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

void MainWindowX11Test::ShowWindow(int width, int height)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    m_pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(m_pDisplay, nullptr);
    app = XKApplication::instance();
    ASSERT_TRUE(app->initialize());
    window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
    window->init();
    app->setMainWindow(window.get());
    window->resize(width, height);
    window->show();
}

void MainWindowX11Test::TearDown()
{
    if (window)
    {
        window->slotFileClose();
        app->setMainWindow(nullptr);
        window.reset();
        app->ExitKavrioAPI();
    }
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

XKViewports* MainWindowX11Test::viewports() const
{
    return window->viewports();
}
