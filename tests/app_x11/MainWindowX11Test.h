// The initialised application's main window shown on the X server, with a display
// connection of the test's own for reading the screen back; skipped without an X server.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QImage;
class QWidget;
class XKApplication;
class XKMainWindow;
class XKViewports;
typedef struct _XDisplay Display;

// Runs the event loop until condition holds or ms pass; the condition's last answer.
bool WaitForX11(const std::function<bool()>& condition, int ms = 10000);
// The screen's pixels under the widget and a margin around it, read from the root window
// (the tests run one at a time, so no other window covers it); null when it cannot be read.
QImage ScreenShot(Display* display, const QWidget& widget, int margin = 0);
// The number of strongly coloured pixels (the model's fringes, a legend bar).
int Saturated(const QImage& image);

class MainWindowX11Test : public ::testing::Test
{
protected:
    // Shows the window at width x height; a derived SetUp calls it first.
    void ShowWindow(int width, int height);
    void TearDown() override;

    XKViewports* viewports() const;

    Display* m_pDisplay = nullptr;
    XKApplication* app = nullptr;
    std::unique_ptr<XKMainWindow> window;
};
