#include "XKInfoHandler.h"

#include "BKOQString.h"
#include "XKApplication.h"

#include <QMainWindow>
#include <QStatusBar>

void XKInfoHandler::Output(int type, const BKString& text)
{
    if (type != WARNING)
        return;
    const QString warning = BKQToQString(text);
    XKApplication::printConsoleError(QStringLiteral("WARNING: %1").arg(warning));
    QMainWindow* window = XKApplication::mainWindowInstance();
    if (!XKApplication::consoleMessages() && window && window->isVisible())
        window->statusBar()->showMessage(
            QString(warning).replace(QLatin1Char('\n'), QLatin1Char(' ')), s_iStatusBarMs);
}
