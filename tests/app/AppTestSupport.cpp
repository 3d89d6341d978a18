#include "AppTestSupport.h"

#include "BKOString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

void SendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, held, modifiers);
    QCoreApplication::sendEvent(&w, &e);
}

void SendWheel(QWidget& w, QPoint p, int delta)
{
    QWheelEvent e(QPointF(p), QPointF(w.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &e);
}

void MainWindowTest::SetUp()
{
    app = XKApplication::instance();
    ASSERT_TRUE(app->initialize());
    window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
    window->init();
    app->setMainWindow(window.get());
    window->resize(800, 600);
    window->show();
}

void MainWindowTest::TearDown()
{
    XKApplication::setConsoleMessages(false);
    app->setMainWindow(nullptr);
    window.reset();
    app->ExitKavrioAPI();
}

XKViewports* MainWindowTest::viewports() const
{
    return window->viewports();
}

void ExampleFileTest::SetUp()
{
    MainWindowTest::SetUp();
    if (HasFatalFailure())
        return;
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    // Nothing is opened before the delay.
    EXPECT_TRUE(app->cases().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
    // The layout gives the widget its size once events run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->viewWidget(0)->width() > 200; }, 5000));
    ASSERT_EQ(app->cases().size(), 1);
    caseID = app->cases().firstKey();
    databaseID = app->cases().first().m_iDatabaseID;
}
