// The main-window base: which stored geometry is applied, where the window goes, and what
// a maximised window writes. Qt's offscreen platform has one 800 x 800 screen at (0, 0).
#include "BKOQMainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVariant>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace
{
const char16_t* const s_strPrefix = u"9.0/WindowConfig/";

void Store(const QVariant& x, const QVariant& y, const QVariant& width, const QVariant& height)
{
    QSettings settings;
    const QString p = QStringLiteral("9.0/WindowConfig/");
    const std::pair<const char*, QVariant> keys[] = {{"MainWindowX", x},
                                                     {"MainWindowY", y},
                                                     {"MainWindowWidth", width},
                                                     {"MainWindowHeight", height}};
    for (const auto& [key, value] : keys)
        if (value.isValid())
            settings.setValue(p + QLatin1String(key), value);
}

struct RestoreCase
{
    const char* what;
    QVariant x, y, width, height;
    // Expected size and place; none: the window's own.
    std::optional<QSize> size;
    std::optional<QPoint> place;
};

TEST(BKQMainWindow, RestoreAppliesOnlyUsableGeometry)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->virtualGeometry(), QRect(0, 0, 800, 800));
    const RestoreCase cases[] = {
        {"never stored", {}, {}, {}, {}, {}, {}},
        {"on the screen", 40, 30, 500, 400, QSize(500, 400), QPoint(40, 30)},
        // Left of the primary screen on a multi-monitor desktop: a valid place.
        {"partly left of the screen", -100, 20, 400, 300, QSize(400, 300), QPoint(-100, 20)},
        {"above the screen", 10, -50, 400, 300, QSize(400, 300), QPoint(10, -50)},
        // A monitor that is gone: the size is kept, the place is the window system's.
        {"on a missing monitor", -3000, 0, 400, 300, QSize(400, 300), {}},
        // 20 x 300 of 400 x 300 on the desktop is exactly one twentieth: not enough.
        {"one twentieth on the desktop", 780, 0, 400, 300, QSize(400, 300), {}},
        {"a little more on it", 779, 0, 400, 300, QSize(400, 300), QPoint(779, 0)},
        {"one key missing", 40, {}, 500, 400, {}, {}},
        {"zero width", 40, 30, 0, 400, {}, {}},
        {"negative height", 40, 30, 500, -1, {}, {}},
        {"wider than any window", 40, 30, 40000, 400, {}, {}},
        {"no number", 40, 30, QStringLiteral("wide"), 400, {}, {}},
        {"never-stored marker as width", 40, 30, INT_MAX, 400, {}, {}},
        // Edges near the int limits must not overflow the desktop test.
        {"near the int limits", INT_MAX - 1, INT_MIN, 500, 400, QSize(500, 400), {}},
    };
    for (const RestoreCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        QSettings().clear();
        Store(c.x, c.y, c.width, c.height);
        BKQMainWindow window(nullptr, "main", Qt::Window);
        window.setGeometry(5, 6, 321, 123);
        const QPoint before = window.pos();
        window.RestoreGeometry(BKString(s_strPrefix), true);
        EXPECT_EQ(window.size(), c.size.value_or(QSize(321, 123)));
        EXPECT_EQ(window.pos(), c.place.value_or(before));
        EXPECT_FALSE(window.isMaximized());
    }
}

TEST(BKQMainWindow, MaximisedWindowKeepsTheStoredNormalGeometry)
{
    QSettings().clear();
    {
        BKQMainWindow window(nullptr, "main", Qt::Window);
        window.setGeometry(-20, 40, 500, 300);
        window.SaveGeometry(BKString(s_strPrefix));
    }
    {
        BKQMainWindow window(nullptr, "main", Qt::Window);
        window.showMaximized();
        window.SaveGeometry(BKString(s_strPrefix));
    }
    QSettings settings;
    EXPECT_TRUE(settings.value("9.0/WindowConfig/MainWindowMaximized").toBool());
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowX").toInt(), -20);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowWidth").toInt(), 500);

    BKQMainWindow restored(nullptr, "main", Qt::Window);
    restored.RestoreGeometry(BKString(s_strPrefix), false);
    EXPECT_FALSE(restored.isMaximized());
    EXPECT_EQ(restored.geometry(), QRect(-20, 40, 500, 300));
    restored.RestoreGeometry(BKString(s_strPrefix), true);
    EXPECT_TRUE(restored.isMaximized());
    // Restoring does not show a hidden window; it is maximised once shown.
    EXPECT_FALSE(restored.isVisible());
    restored.show();
    EXPECT_TRUE(restored.isVisible());
    EXPECT_TRUE(restored.isMaximized());
    // The normal geometry under the maximised window is the stored one.
    EXPECT_EQ(restored.normalGeometry().size(), QSize(500, 300));
}
} // namespace
