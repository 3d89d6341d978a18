#include "BKOQMainWindow.h"

#include "BKOQString.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace
{
// A key's int value; a value that is missing or no int counts as never stored.
int ReadInt(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.value(key, BKQMainWindow::s_iNotStored).toInt(&ok);
    return ok ? value : BKQMainWindow::s_iNotStored;
}

QRect VirtualDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}
} // namespace

BKQMainWindow::BKQMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

BKQMainWindow::~BKQMainWindow() = default;

void BKQMainWindow::SaveGeometry(const BKString& prefix)
{
    const QString p = BKQToQString(prefix);
    QSettings settings;
    const bool maximised = isMaximized();
    settings.setValue(p + QStringLiteral("MainWindowMaximized"), maximised);
    if (maximised)
        return;
    settings.setValue(p + QStringLiteral("MainWindowX"), x());
    settings.setValue(p + QStringLiteral("MainWindowY"), y());
    settings.setValue(p + QStringLiteral("MainWindowWidth"), width());
    settings.setValue(p + QStringLiteral("MainWindowHeight"), height());
}

bool BKQMainWindow::IsStoredSizeUsable(int x, int y, int width, int height)
{
    // Positions left of or above the primary screen are ordinary on multi-monitor desktops;
    // only a key that was never written counts as missing.
    if (x == s_iNotStored || y == s_iNotStored)
        return false;
    return width >= 1 && width <= s_iMaxStoredEdge && height >= 1 && height <= s_iMaxStoredEdge;
}

bool BKQMainWindow::IsPlaceOnDesktop(int x, int y, int width, int height, const QRect& desktop)
{
    // In 64 bits: a stored place near the int limits must not overflow the edges.
    const qint64 left = std::max<qint64>(x, desktop.x());
    const qint64 top = std::max<qint64>(y, desktop.y());
    const qint64 right = std::min<qint64>(qint64(x) + width, qint64(desktop.x()) + desktop.width());
    const qint64 bottom =
        std::min<qint64>(qint64(y) + height, qint64(desktop.y()) + desktop.height());
    const qint64 area = right > left && bottom > top ? (right - left) * (bottom - top) : 0;
    return area > qint64(width) * height / 20;
}

void BKQMainWindow::RestoreGeometry(const BKString& prefix, bool allowMaximised)
{
    const QString p = BKQToQString(prefix);
    QSettings settings;
    const int x = ReadInt(settings, p + QStringLiteral("MainWindowX"));
    const int y = ReadInt(settings, p + QStringLiteral("MainWindowY"));
    const int width = ReadInt(settings, p + QStringLiteral("MainWindowWidth"));
    const int height = ReadInt(settings, p + QStringLiteral("MainWindowHeight"));
    if (IsStoredSizeUsable(x, y, width, height))
    {
        resize(width, height);
        if (IsPlaceOnDesktop(x, y, width, height, VirtualDesktop()))
            move(x, y);
    }
    if (!allowMaximised ||
        !settings.value(p + QStringLiteral("MainWindowMaximized"), false).toBool())
        return;
    // A hidden window only takes the state: runs that never show the window (help, snapshot)
    // must not show it here.
    if (isVisible())
        showMaximized();
    else
        setWindowState(windowState() | Qt::WindowMaximized);
}
