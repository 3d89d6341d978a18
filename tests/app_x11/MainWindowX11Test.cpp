/*
 * Builds the real main window for each test, pumps Qt events while a test waits, and reads pixels
 * back from the X server. ShowWindow fills the fixture's members and TearDown undoes them in
 * reverse, also after a skip or a failed assertion that left some null.
 */
#include "MainWindowX11Test.h"

#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool WaitForX11(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked afresh after the loop, so the condition runs at least twice and must bear repetition.
    return condition();
}

QImage ScreenShot(Display* display, const QWidget& widget, int margin)
{
    const QPoint origin = widget.mapToGlobal(QPoint(-margin, -margin));
    const int width = widget.width() + 2 * margin, height = widget.height() + 2 * margin;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), origin.x(), origin.y(),
                  static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage out(width, height, QImage::Format_RGB32);
    // The alpha byte is forced to opaque, so two shots can be compared pixel by pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return out;
}

int Saturated(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)).hsvSaturation() > 150 ? 1 : 0;
    return n;
}

// A skip or failed assertion returns only from here, so a derived SetUp with more to do must check
// IsSkipped() and HasFatalFailure().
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
        // The application must drop its pointer before the window is destroyed.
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
