// The nine user preferences: process-wide values with their defaults, read from and
// written to Qt's settings store (the application's organisation and application names),
// and the builders of every settings key of the application ("9.0" + suffix).
#pragma once

#include "BKOString.h"

#include <cstdint>

struct XKPreferences
{
    // Folder the File Open dialog starts in.
    static BKString lastOpenDir;
    // Frames per second at most; 0 or less: no bound.
    static int32_t maxAnimFPS;
    // Chosen navigation profile; -1: the branding's.
    static int32_t prefNavProfile;
    // 0 off, 1 on, 255 automatic.
    static uint8_t fastSingleFrame;
    static bool useSoftwareOpenGL;
    static bool useFlipbookAnim;
    static bool keepData;
    static bool partSettingsAsContextMenu;
    // Icon edge of the toolbars: 24 or 16.
    static int32_t toolbarIconSize;

    // lastOpenDir is the desktop folder, empty when there is none.
    static void setDefaults();
    // The user's desktop folder when it exists, else empty: a dialog started in a missing
    // folder shows its parent and proposes the folder's name as the file name.
    static BKString desktopFolder();
    // A missing key keeps the current value; so does a toolbar icon size other than 16 or 24.
    static void load();
    static void save();

    static BKString keyWindowConfig();
    static BKString keyRecentFiles();
    static BKString keyLastOpenDir();
    static BKString keyMaxAnimFPS();
    static BKString keyPrefNavProfile();
    static BKString keyFastSingleFrame();
    static BKString keyUseSoftwareOpenGL();
    static BKString keyUseFlipbookAnim();
    static BKString keyKeepData();
    static BKString keyPartSettingsAsContextMenu();
    static BKString keyToolbarIconSize();
};
