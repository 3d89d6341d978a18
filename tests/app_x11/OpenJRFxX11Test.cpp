// JRFx files opened in the main window on an X server: the two cases of the example drawn
// side by side, and the password typed into the question without being shown.
#include "MainWindowX11Test.h"

#include "BKOString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx";
const std::string kEncrypted = std::string(KAV_EXAMPLES_DIR) + "/hexblock_encrypted.jrfx";

// Supplies a default timeout of ten seconds; events are pumped by WaitForX11.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    return WaitForX11(condition, ms);
}

// Pixels of the window that the X server holds in fringe colours (saturated, not the grey
// placeholder, the black background or white text).
int FringePixels(Display* display, QWidget* widget)
{
    if (!widget)
        return 0;
    // Coordinates are relative to the widget's own X window, unlike ScreenShot, which reads the
    // root window.
    XImage* image = XGetImage(display, widget->winId(), 0, 0, widget->width(), widget->height(),
                              AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int n = 0;
    for (int y = 0; y < widget->height(); ++y)
        for (int x = 0; x < widget->width(); ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            // Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight:
            // 0xff8000 gives 255, 128, 0, whose saturation of 255 counts, while any grey has 0.
            n += QColor((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff).hsvSaturation() > 150 ? 1 : 0;
        }
    XDestroyImage(image);
    return n;
}

class OpenJRFxX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override { ShowWindow(900, 600); }
};

TEST_F(OpenJRFxX11Test, TheExampleShowsItsTwoCasesSideBySide)
{
    window->openFile(BKString(kExample.c_str()));
    // Must hold before the widgets are fetched, since the checks below use both.
    ASSERT_TRUE(WaitFor([&] { return viewports()->view(1) != nullptr; }));
    XKAPIViewWidget* left = viewports()->viewWidget(0);
    XKAPIViewWidget* right = viewports()->viewWidget(1);
    // The added 1 lets the widgets touch: a left one ending at 500 passes with the right one
    // starting at 500, but not at 499.
    EXPECT_LT(left->mapToGlobal(QPoint(0, 0)).x() + left->width(),
              right->mapToGlobal(QPoint(0, 0)).x() + 1);
    // The model fills much of each view with its fringe colours.
    const int area = left->width() * left->height();
    // Drawing may finish after the view exists, so the count is polled; a 400 by 500 widget needs
    // more than 50000 fringe pixels.
    EXPECT_TRUE(WaitFor([&] { return FringePixels(m_pDisplay, left) > area / 4; }))
        << FringePixels(m_pDisplay, left);
    EXPECT_TRUE(WaitFor([&] { return FringePixels(m_pDisplay, right) > area / 4; }))
        << FringePixels(m_pDisplay, right);
}

TEST_F(OpenJRFxX11Test, ThePasswordIsTypedUnseen)
{
    const QString password = QStringLiteral("hexblock-example");
    QString shown;
    bool hidden = false;
    // Started before the file is opened, so that its ticks can answer the question even while a
    // modal dialog's event loop holds up openFile.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                         QLineEdit* field = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
                         // Until the question is on screen a tick does nothing, and the next one
                         // looks again 20 ms later.
                         if (!field || !dialog->isVisible())
                             return;
                         QTest::keyClicks(field, password);
                         // The field is read before Return is sent, because accepting the dialog
                         // ends its use. displayText() gives what the user sees, text() what was
                         // really typed.
                         shown = field->displayText();
                         hidden = field->echoMode() == QLineEdit::Password && field->text() == password;
                         QTest::keyClick(field, Qt::Key_Return);
                     });
    timer.start();
    window->openFile(BKString(kEncrypted.c_str()));
    ASSERT_TRUE(WaitFor([&] { return viewports()->view(1) != nullptr; }));
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(shown.contains(QStringLiteral("hexblock"))) << shown.toStdString();
    // An empty string would also pass the check above; equal length shows that each typed
    // character got one mask character.
    EXPECT_EQ(shown.size(), password.size());
    EXPECT_EQ(app->cases().size(), 2);
}
} // namespace
