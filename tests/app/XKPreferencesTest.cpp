#include "XKPreferences.h"
#include "BKOQString.h"
#include "TestSupport.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace
{
void ExpectDefaults()
{
    EXPECT_EQ(BKQToQString(XKPreferences::lastOpenDir),
              BKQToQString(XKPreferences::desktopFolder()));
    EXPECT_EQ(XKPreferences::maxAnimFPS, -1);
    EXPECT_EQ(XKPreferences::prefNavProfile, -1);
    EXPECT_EQ(XKPreferences::fastSingleFrame, 255);
    EXPECT_FALSE(XKPreferences::useSoftwareOpenGL);
    EXPECT_FALSE(XKPreferences::useFlipbookAnim);
    EXPECT_TRUE(XKPreferences::keepData);
    EXPECT_FALSE(XKPreferences::partSettingsAsContextMenu);
    EXPECT_EQ(XKPreferences::toolbarIconSize, 24);
}

TEST(XKPreferences, EmptyStoreKeepsTheDefaults)
{
    XKPreferences::setDefaults();
    XKPreferences::load();
    ExpectDefaults();
    // The store is the INI file of the organisation and application names.
    XKPreferences::save();
    QSettings settings;
    EXPECT_EQ(settings.fileName().toStdString(),
              kavtest::SandboxDir() + "/config/Norlind AS/Kavrio Vessa.conf");
}

// The File Open dialog starts in the desktop folder only when there is one: started in a
// missing folder it would show the parent and propose "Desktop" as the file name.
TEST(XKPreferences, TheDefaultFolderIsTheDesktopWhenItExists)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_FALSE(desktop.isEmpty());
    QDir(desktop).removeRecursively();
    XKPreferences::setDefaults();
    EXPECT_TRUE(XKPreferences::lastOpenDir.IsEmpty())
        << BKQToQString(XKPreferences::lastOpenDir).toStdString();

    ASSERT_TRUE(QDir().mkpath(desktop));
    XKPreferences::setDefaults();
    EXPECT_EQ(BKQToQString(XKPreferences::lastOpenDir), desktop);
    QDir(desktop).removeRecursively();
}

TEST(XKPreferences, SaveAndLoadUnderTheVersionPrefix)
{
    XKPreferences::setDefaults();
    XKPreferences::lastOpenDir = BKString(u"/data/r\u00e9sultats");
    XKPreferences::maxAnimFPS = 25;
    XKPreferences::prefNavProfile = 10031;
    XKPreferences::fastSingleFrame = 0;
    XKPreferences::useSoftwareOpenGL = true;
    XKPreferences::useFlipbookAnim = true;
    XKPreferences::keepData = false;
    XKPreferences::partSettingsAsContextMenu = true;
    XKPreferences::toolbarIconSize = 16;
    XKPreferences::save();
    {
        QSettings settings;
        EXPECT_EQ(settings.value("9.0/maxAnimFPS").toString(), "25");
        EXPECT_EQ(settings.value("9.0/keepData").toString(), "0");
        EXPECT_EQ(settings.value("9.0/useFlipbookAnim").toString(), "1");
        EXPECT_EQ(settings.value("9.0/fastSingleFrame").toString(), "0");
        EXPECT_EQ(settings.value("9.0/lastOpenDir").toString(),
                  QString::fromUtf8("/data/résultats"));
        // Values of another version are neither read nor changed.
        settings.setValue("8.5/maxAnimFPS", 99);
    }
    XKPreferences::setDefaults();
    XKPreferences::load();
    EXPECT_EQ(kavtest::U8(XKPreferences::lastOpenDir), "/data/résultats");
    EXPECT_EQ(XKPreferences::maxAnimFPS, 25);
    EXPECT_EQ(XKPreferences::prefNavProfile, 10031);
    EXPECT_EQ(XKPreferences::fastSingleFrame, 0);
    EXPECT_TRUE(XKPreferences::useSoftwareOpenGL);
    EXPECT_TRUE(XKPreferences::useFlipbookAnim);
    EXPECT_FALSE(XKPreferences::keepData);
    EXPECT_TRUE(XKPreferences::partSettingsAsContextMenu);
    EXPECT_EQ(XKPreferences::toolbarIconSize, 16);
    XKPreferences::save();
    EXPECT_EQ(QSettings().value("8.5/maxAnimFPS").toInt(), 99);
}

TEST(XKPreferences, StoredValuesOfTheWrongKind)
{
    {
        QSettings settings;
        settings.setValue("9.0/maxAnimFPS", "fast");
        settings.setValue("9.0/fastSingleFrame", 2);
        settings.setValue("9.0/keepData", "no");
        settings.setValue("9.0/useSoftwareOpenGL", 7);
        settings.setValue("9.0/toolbarIconSize", 100000);
    }
    XKPreferences::setDefaults();
    XKPreferences::load();
    EXPECT_EQ(XKPreferences::maxAnimFPS, 0) << "text that is no number reads as 0";
    EXPECT_EQ(XKPreferences::fastSingleFrame, 2);
    EXPECT_FALSE(XKPreferences::keepData);
    EXPECT_TRUE(XKPreferences::useSoftwareOpenGL);
    EXPECT_EQ(XKPreferences::toolbarIconSize, 24) << "only 16 and 24 are icon sizes";
}

TEST(XKPreferences, Keys)
{
    EXPECT_EQ(kavtest::U8(XKPreferences::keyWindowConfig()), "9.0/WindowConfig/");
    EXPECT_EQ(kavtest::U8(XKPreferences::keyRecentFiles()), "9.0/RecentFiles/");
    EXPECT_EQ(kavtest::U8(XKPreferences::keyLastOpenDir()), "9.0/lastOpenDir");
    EXPECT_EQ(kavtest::U8(XKPreferences::keyPartSettingsAsContextMenu()),
              "9.0/partSettingsAsContextMenu");
    EXPECT_EQ(kavtest::U8(XKPreferences::keyToolbarIconSize()), "9.0/toolbarIconSize");
}
} // namespace
