// BKQMainWindow: the library's main-window base. It stores its position, size and maximised
// state in the application's settings store and restores them at the next start, keeping
// the window on the desktop.
#pragma once

#include "BKOString.h"

#include <QMainWindow>
#include <QRect>

class BKQMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    BKQMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~BKQMainWindow() override;

    // Writes prefix + "MainWindowMaximized", and while the window is not maximised its frame
    // position and client size (prefix + "MainWindowX", "MainWindowY", "MainWindowWidth",
    // "MainWindowHeight"). While maximised the stored normal geometry is kept.
    void SaveGeometry(const BKString& prefix);
    // Applies the stored size, and the stored place when enough of the window lies on the
    // desktop. When the window was maximised and allowMaximised is set, it is shown
    // maximised; a hidden window stays hidden and is maximised when it is shown.
    void RestoreGeometry(const BKString& prefix, bool allowMaximised);

    // Whether a stored place and size is applied, and whether the window moves there: the
    // place only when more than a twentieth of the window lies on the desktop.
    static bool IsStoredSizeUsable(int x, int y, int width, int height);
    static bool IsPlaceOnDesktop(int x, int y, int width, int height, const QRect& desktop);

    // Value of a geometry key that was never stored.
    static const int s_iNotStored = 2147483647;
    // Largest window edge taken from the settings (X window sizes are 16-bit).
    static const int s_iMaxStoredEdge = 32767;
};
