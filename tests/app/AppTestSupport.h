// Helpers of the application tests: synthetic mouse and wheel input, the idle steps of the
// tests' application object, and a main window with an example file opened into its viewports.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QMenu;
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

// The menu's entries, one line each: text (as the action holds it, '&' doubled), "-" for a
// separator, then " off" when disabled and " [x]" / " [ ]" for checkable entries; a
// submenu's entries follow it indented by two spaces.
void Describe(const QMenu& menu, const QString& indent, QStringList& lines);
QAction* FindEntry(const QMenu& menu, const QString& text);

// What a timer found and did while a popup menu ran.
struct MenuRun
{
    QStringList entries;
    bool shown = false;
    QString failure;
};

// Answers the next popup menu: records its entries, runs during() with the menu open,
// then walks the path of entry texts (submenus opened by Right, the last entry activated
// by Return) or, with an empty path, dismisses the menu by Escape.
void AnswerMenu(MenuRun& run, const QStringList& path, std::function<void()> during = {});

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
