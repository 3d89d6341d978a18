// The main window after init: branding, central logo page, docks, toolbars, status bar, the
// size it takes without stored geometry, and the settings it reads and writes. Qt's
// offscreen platform has one 800 x 800 screen.
#include "XKMainWindow.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKLogoView.h"
#include "XKPreferences.h"
#include "XKStatusBar.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsSvgItem>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<XKMainWindow> MakeWindow(bool software = false)
{
    auto window = std::make_unique<XKMainWindow>(software, nullptr, Qt::Window);
    window->init();
    return window;
}

TEST(XKMainWindow, InitShowsTheDefaultBrandingOnTheLogoPage)
{
    auto window = MakeWindow();
    XKUIHintManager* hints = XKUIHintManager::instance();
    EXPECT_EQ(hints->currentMediaId(), 1001);
    EXPECT_EQ(hints->currentInputId(), 1001);
    EXPECT_EQ(hints->currentApplicationId(), 1001);
    XKUIMediaHint* media = hints->currentMediaHint();
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(window->windowTitle(), media->applicationName());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kavrio Vessa"));
    const QList<QSize> iconSizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    ASSERT_NE(window->centralStack(), nullptr);
    EXPECT_EQ(window->centralWidget(), window->centralStack());
    EXPECT_EQ(window->centralStack()->currentWidget(), window->logoView());
    EXPECT_EQ(window->logoView()->centralLogo(), media->centralLogo());
    ASSERT_NE(window->logoView()->svgItem(), nullptr);
    EXPECT_GT(window->logoView()->svgItem()->boundingRect().width(), 0.0);

    EXPECT_EQ(window->statusBar(), window->statusBarWidget());
    EXPECT_TRUE(window->statusBarWidget()->isIdle());
    EXPECT_EQ(window->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(XKMainWindow, LibraryInstanceTakesTheApplicationName)
{
    XKApplication* app = XKApplication::instance();
    ASSERT_TRUE(app->initialize());
    auto window = MakeWindow();
    EXPECT_EQ(BKQToQString(app->GetKavrioAPIInstance()->GetName()), QStringLiteral("Kavrio Vessa"));
    window.reset();
    app->ExitKavrioAPI();
}

TEST(XKMainWindow, DocksAreTabbedAndHidden)
{
    auto window = MakeWindow();
    window->show();
    QMap<QString, QDockWidget*> docks;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        docks.insert(dock->windowTitle(), dock);
    ASSERT_EQ(docks.size(), 5);
    for (QDockWidget* dock : docks)
        EXPECT_TRUE(dock->isHidden()) << dock->windowTitle().toStdString();
    // Shown again, the docks come back in their tabbed places.
    for (QDockWidget* dock : docks)
        window->showDock(dock);
    EXPECT_EQ(window->dockWidgetArea(docks["Case Panel"]), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(docks["Selection Panel"]), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->tabifiedDockWidgets(docks["Case Panel"]),
              QList<QDockWidget*>({docks["Settings Panel"]}));
    EXPECT_EQ(window->tabifiedDockWidgets(docks["Selection Panel"]),
              QList<QDockWidget*>({docks["Marlo Panel"]}));
    // The default edition has no results panel: its dock is not in the window.
    EXPECT_EQ(window->dockWidgetArea(docks["Results Panel"]), Qt::NoDockWidgetArea);
    EXPECT_TRUE(docks["Settings Panel"]->isVisible());
    QDockWidget stranger;
    window->showDock(&stranger);
    EXPECT_TRUE(stranger.isHidden());
}

TEST(XKMainWindow, FirstStartOnASmallScreen)
{
    auto window = MakeWindow();
    // No stored geometry: a share of the 800 x 800 screen.
    EXPECT_EQ(window->size(), QSize(551, 494));
    EXPECT_FALSE(window->isMaximized());
    // Screens up to 1024 pixels wide get the small icons, which the preferences keep.
    EXPECT_EQ(XKPreferences::toolbarIconSize, 16);
    const QString titles[] = {"File", "View", "Animation", "Case", "Panels"};
    for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
    {
        EXPECT_EQ(window->toolBar(i)->windowTitle(), titles[i]);
        EXPECT_EQ(window->toolBar(i)->iconSize(), QSize(16, 16));
        EXPECT_EQ(window->toolBar(i)->allowedAreas(), Qt::TopToolBarArea);
    }
    window.reset();
    EXPECT_EQ(QSettings().value("9.0/toolbarIconSize").toInt(), 16);
}

TEST(XKMainWindow, ToolbarsWrapIntoRowsOfTheWindowWidth)
{
    auto window = MakeWindow();
    window->show();
    // The filled toolbars that take room (the Case toolbar is hidden without a file).
    QList<QToolBar*> shown;
    int total = 0;
    int widest = 0;
    for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
        if (window->toolBar(i)->isVisible())
        {
            shown.append(window->toolBar(i));
            total += window->toolBar(i)->sizeHint().width();
            widest = std::max(widest, window->toolBar(i)->sizeHint().width());
        }
    ASSERT_GE(shown.size(), 3);
    auto breaks = [&]
    {
        // The resize itself arranges the rows.
        QCoreApplication::processEvents();
        int n = 0;
        for (QToolBar* toolBar : shown)
            n += window->toolBarBreak(toolBar) ? 1 : 0;
        return n;
    };
    // Room for all in one row, then only for the widest in a row, then one row again.
    window->resize(total + 200, 400);
    EXPECT_EQ(breaks(), 0);
    window->resize(widest + 10, 400);
    EXPECT_GE(breaks(), 1);
    for (QToolBar* toolBar : shown)
        EXPECT_LE(toolBar->geometry().right(), window->width())
            << toolBar->windowTitle().toStdString();
    window->resize(total + 200, 400);
    EXPECT_EQ(breaks(), 0);
}

TEST(XKMainWindow, SettingsSurviveTheNextStart)
{
    {
        QSettings settings;
        settings.setValue("9.0/prefNavProfile", 10031);
        settings.setValue("9.0/maxAnimFPS", 12);
    }
    {
        auto window = MakeWindow();
        EXPECT_EQ(XKUIHintManager::instance()->inputOverrideId(), 10031);
        EXPECT_EQ(XKPreferences::maxAnimFPS, 12);
        window->setGeometry(-30, 25, 600, 420);
    }
    QSettings settings;
    EXPECT_EQ(settings.fileName().toStdString(),
              kavtest::SandboxDir() + "/config/Norlind AS/Kavrio Vessa.conf");
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowX").toInt(), -30);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowY").toInt(), 25);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowWidth").toInt(), 600);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowHeight").toInt(), 420);
    EXPECT_FALSE(settings.value("9.0/WindowConfig/MainWindowMaximized").toBool());
    EXPECT_EQ(settings.value("9.0/prefNavProfile").toInt(), 10031);
    EXPECT_EQ(settings.value("9.0/maxAnimFPS").toInt(), 12);

    settings.setValue("9.0/prefNavProfile", -1);
    settings.sync();
    auto window = MakeWindow();
    EXPECT_EQ(window->geometry(), QRect(-30, 25, 600, 420));
    EXPECT_FALSE(XKUIHintManager::instance()->hasInputOverride());
}

TEST(XKMainWindow, StoredSizeEqualToTheInitialSizeCountsAsNone)
{
    const QSize initial = XKMainWindow(false, nullptr, Qt::Window).size();
    QSettings settings;
    settings.setValue("9.0/WindowConfig/MainWindowX", 10);
    settings.setValue("9.0/WindowConfig/MainWindowY", 10);
    settings.setValue("9.0/WindowConfig/MainWindowWidth", initial.width());
    settings.setValue("9.0/WindowConfig/MainWindowHeight", initial.height());
    settings.sync();
    EXPECT_EQ(MakeWindow()->size(), QSize(551, 494));
}

TEST(XKMainWindow, SoftwareOptionLeavesTheStoredPreference)
{
    XKPreferences::setDefaults();
    XKPreferences::save();
    {
        auto window = MakeWindow(true);
        EXPECT_TRUE(XKPreferences::useSoftwareOpenGL);
    }
    EXPECT_FALSE(XKPreferences::useSoftwareOpenGL);
    EXPECT_EQ(QSettings().value("9.0/useSoftwareOpenGL").toInt(), 0);
}

TEST(XKMainWindow, DefaultHintResource)
{
    int id = 0;
    EXPECT_TRUE(XKMainWindow::readDefaultHintId(
        QString::fromLatin1(XKMainWindow::s_strDefaultHintResource), id));
    EXPECT_EQ(id, 1001);
    const std::string dir = kavtest::SandboxDir() + "/temp/";
    const std::pair<const char*, std::string> bad[] = {
        {"short", std::string("\xe9\x03\x00", 3)},
        {"long", std::string("\xe9\x03\x00\x00\x00", 5)},
        {"empty", std::string()}};
    for (const auto& [name, bytes] : bad)
    {
        ASSERT_TRUE(kavtest::WriteFileBytes(dir + name, bytes));
        id = 7;
        EXPECT_FALSE(XKMainWindow::readDefaultHintId(QString::fromStdString(dir + name), id))
            << name;
        EXPECT_EQ(id, 7);
    }
    EXPECT_FALSE(XKMainWindow::readDefaultHintId(QStringLiteral(":/no/such/resource"), id));
}

TEST(XKMainWindow, ErrorBoxIsModalOverTheMainWindow)
{
    XKApplication* app = XKApplication::instance();
    ASSERT_NE(app, nullptr);
    auto window = MakeWindow();
    app->setMainWindow(window.get());
    window->show();
    QString text;
    QWidget* parent = nullptr;
    QTimer::singleShot(
        0,
        [&]
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        });
    XKApplication::showErrorMessage(QStringLiteral("The file could not be read."));
    app->setMainWindow(nullptr);
    EXPECT_EQ(text, QStringLiteral("The file could not be read."));
    EXPECT_EQ(parent, window.get());
}
} // namespace
