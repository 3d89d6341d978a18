#include "XKPreferences.h"

#include "BKOQString.h"
#include "XKApplication.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

BKString XKPreferences::lastOpenDir;
int32_t XKPreferences::maxAnimFPS = -1;
int32_t XKPreferences::prefNavProfile = -1;
uint8_t XKPreferences::fastSingleFrame = 255;
bool XKPreferences::useSoftwareOpenGL = false;
bool XKPreferences::useFlipbookAnim = false;
bool XKPreferences::keepData = true;
bool XKPreferences::partSettingsAsContextMenu = false;
int32_t XKPreferences::toolbarIconSize = 24;

namespace
{
BKString Key(const char16_t* suffix)
{
    return XKApplication::versionString(false) + BKString(suffix);
}

QString QtKey(const BKString& key)
{
    return BKQToQString(key);
}

// The stored integer, or current when the key is missing; text that is no number reads as 0.
int ReadInt(QSettings& settings, const BKString& key, int current)
{
    return settings.value(QtKey(key), current).toInt();
}
} // namespace

BKString XKPreferences::desktopFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(folder).isDir() ? BKQFromQString(folder) : BKString();
}

void XKPreferences::setDefaults()
{
    lastOpenDir = desktopFolder();
    maxAnimFPS = -1;
    prefNavProfile = -1;
    fastSingleFrame = 255;
    useSoftwareOpenGL = false;
    useFlipbookAnim = false;
    keepData = true;
    partSettingsAsContextMenu = false;
    toolbarIconSize = 24;
}

void XKPreferences::load()
{
    QSettings settings;
    lastOpenDir = BKQFromQString(
        settings.value(QtKey(keyLastOpenDir()), BKQToQString(lastOpenDir)).toString());
    maxAnimFPS = ReadInt(settings, keyMaxAnimFPS(), maxAnimFPS);
    prefNavProfile = ReadInt(settings, keyPrefNavProfile(), prefNavProfile);
    fastSingleFrame =
        static_cast<uint8_t>(ReadInt(settings, keyFastSingleFrame(), fastSingleFrame));
    useSoftwareOpenGL = ReadInt(settings, keyUseSoftwareOpenGL(), useSoftwareOpenGL) != 0;
    useFlipbookAnim = ReadInt(settings, keyUseFlipbookAnim(), useFlipbookAnim) != 0;
    keepData = ReadInt(settings, keyKeepData(), keepData) != 0;
    partSettingsAsContextMenu =
        ReadInt(settings, keyPartSettingsAsContextMenu(), partSettingsAsContextMenu) != 0;
    // The toolbars know two icon sizes; any other stored value would size them at will.
    int iconSize = ReadInt(settings, keyToolbarIconSize(), toolbarIconSize);
    if (iconSize == 16 || iconSize == 24)
        toolbarIconSize = iconSize;
}

void XKPreferences::save()
{
    QSettings settings;
    settings.setValue(QtKey(keyLastOpenDir()), BKQToQString(lastOpenDir));
    settings.setValue(QtKey(keyMaxAnimFPS()), maxAnimFPS);
    settings.setValue(QtKey(keyPrefNavProfile()), prefNavProfile);
    settings.setValue(QtKey(keyFastSingleFrame()), static_cast<int>(fastSingleFrame));
    settings.setValue(QtKey(keyUseSoftwareOpenGL()), useSoftwareOpenGL ? 1 : 0);
    settings.setValue(QtKey(keyUseFlipbookAnim()), useFlipbookAnim ? 1 : 0);
    settings.setValue(QtKey(keyKeepData()), keepData ? 1 : 0);
    settings.setValue(QtKey(keyPartSettingsAsContextMenu()), partSettingsAsContextMenu ? 1 : 0);
    settings.setValue(QtKey(keyToolbarIconSize()), toolbarIconSize);
}

BKString XKPreferences::keyWindowConfig()
{
    return Key(u"/WindowConfig/");
}

BKString XKPreferences::keyRecentFiles()
{
    return Key(u"/RecentFiles/");
}

BKString XKPreferences::keyLastOpenDir()
{
    return Key(u"/lastOpenDir");
}

BKString XKPreferences::keyMaxAnimFPS()
{
    return Key(u"/maxAnimFPS");
}

BKString XKPreferences::keyPrefNavProfile()
{
    return Key(u"/prefNavProfile");
}

BKString XKPreferences::keyFastSingleFrame()
{
    return Key(u"/fastSingleFrame");
}

BKString XKPreferences::keyUseSoftwareOpenGL()
{
    return Key(u"/useSoftwareOpenGL");
}

BKString XKPreferences::keyUseFlipbookAnim()
{
    return Key(u"/useFlipbookAnim");
}

BKString XKPreferences::keyKeepData()
{
    return Key(u"/keepData");
}

BKString XKPreferences::keyPartSettingsAsContextMenu()
{
    return Key(u"/partSettingsAsContextMenu");
}

BKString XKPreferences::keyToolbarIconSize()
{
    return Key(u"/toolbarIconSize");
}
