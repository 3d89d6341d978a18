#include "XKInfoHandler.h"

#include "BKOQString.h"
#include "XKApplication.h"
#include "XKStatusBar.h"

#include <QMainWindow>
#include <QStatusBar>

void XKInfoHandler::Output(int type, const BKString& text)
{
    if (type != WARNING)
        return;
    const QString warning = BKQToQString(text);
    XKApplication::printConsoleError(QStringLiteral("WARNING: %1").arg(warning));
    QMainWindow* window = XKApplication::mainWindowInstance();
    if (XKApplication::consoleMessages() || !window || !window->isVisible())
        return;
    const QString line = QString(warning).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (auto* bar = qobject_cast<XKStatusBar*>(window->statusBar()))
        bar->showWarning(line, s_iStatusBarMs);
    else
        window->statusBar()->showMessage(line, s_iStatusBarMs);
}
