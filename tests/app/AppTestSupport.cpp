#include "AppTestSupport.h"

#include "BKOString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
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

void Describe(const QMenu& menu, const QString& indent, QStringList& lines)
{
    for (const QAction* action : menu.actions())
    {
        if (action->isSeparator())
        {
            lines << indent + QStringLiteral("-");
            continue;
        }
        QString line = indent + action->text();
        if (!action->isEnabled())
            line += QStringLiteral(" off");
        if (action->isCheckable())
            line += action->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        lines << line;
        if (action->menu())
            Describe(*action->menu(), indent + QStringLiteral("  "), lines);
    }
}

QAction* FindEntry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void AnswerMenu(MenuRun& run, const QStringList& path, std::function<void()> during)
{
    QTimer::singleShot(50, qApp,
                       [&run, path, during]
                       {
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           if (!menu)
                               return;
                           run.shown = true;
                           Describe(*menu, QString(), run.entries);
                           if (during)
                               during();
                           for (int i = 0; i < path.size(); ++i)
                           {
                               QAction* entry = FindEntry(*menu, path[i]);
                               if (!entry)
                               {
                                   run.failure = QStringLiteral("no entry ") + path[i];
                                   QTest::keyClick(menu, Qt::Key_Escape);
                                   return;
                               }
                               menu->setActiveAction(entry);
                               if (i + 1 == path.size())
                               {
                                   QTest::keyClick(menu, Qt::Key_Return);
                                   return;
                               }
                               QTest::keyClick(menu, Qt::Key_Right);
                               auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               if (!sub || sub == menu)
                               {
                                   run.failure = QStringLiteral("no submenu ") + path[i];
                                   QTest::keyClick(menu, Qt::Key_Escape);
                                   return;
                               }
                               menu = sub;
                           }
                           QTest::keyClick(menu, Qt::Key_Escape);
                       });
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
