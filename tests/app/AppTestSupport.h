// Helpers of the application tests: synthetic mouse and wheel input, the idle steps of the
// tests' application object, and a main window with an example file opened into its viewports.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class XKApplication;
class XKMainWindow;
class XKViewports;

void SendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendWheel(QWidget& w, QPoint p, int delta);

// What the application object's idle steps do; empty gives the application's own.
void SetIdleSteps(std::function<bool(int step)> steps);

// Runs body; every modal widget of type T it shows is handed to answer, which must close it.
// Returns how many were answered.
template <typename T>
int AnswerModal(const std::function<void()>& body, const std::function<void(T*)>& answer)
{
    int answered = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget()))
                         {
                             ++answered;
                             answer(modal);
                         }
                     });
    timer.start();
    body();
    return answered;
}

// The initialised application's main window, shown at 800 x 600 without a file.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    XKViewports* viewports() const;

    XKApplication* app = nullptr;
    std::unique_ptr<XKMainWindow> window;
};

// The main window with the one case of the example hex block open in the first view widget,
// laid out to its size.
class ExampleFileTest : public MainWindowTest
{
protected:
    void SetUp() override;

    int caseID = -1;
    int databaseID = -1;
};
