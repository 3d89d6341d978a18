#include "XKInfoHandler.h"

#include "BKOQString.h"
#include "KavConsole.h"
#include "XKApplication.h"

#include <QMainWindow>
#include <QStatusBar>

void XKInfoHandler::Output(int type, const BKString& text)
{
    if (type != WARNING)
        return;
    const QString warning = BKQToQString(text);
    const QByteArray line = QStringLiteral("WARNING: %1\n").arg(warning).toUtf8();
    KavConsoleWrite(KavConsoleStream::Err, line.constData(), static_cast<size_t>(line.size()));
    QMainWindow* window = XKApplication::mainWindowInstance();
    if (!XKApplication::consoleMessages() && window && window->isVisible())
        window->statusBar()->showMessage(
            QString(warning).replace(QLatin1Char('\n'), QLatin1Char(' ')), s_iStatusBarMs);
}
