// The application object's services that need no running application: the identity texts
// and the command line. The object itself derives from the library's Qt application and
// joins this class together with the view glue.
#pragma once

#include "BKOString.h"

#include <QStringList>

class XKSnapshotInfo;

class XKApplication
{
public:
    static BKString companyNameString();
    static BKString productNameString();
    // "9.0"; with the build number "9.0.17".
    static BKString versionString(bool withBuildNumber);
    // Code of the installed translation ("" when none); brandings pick help pages by it.
    static BKString language();
    static void setLanguage(const BKString& code);

    // Fills every output from the argument list (its first entry, the program path, is
    // skipped). Returns false when the snapshot request is unusable (no snapshot file name,
    // an image size outside 1 to s_iMaxImageSize); the reason is then the snapshot
    // settings' error. Without a snapshot request it returns true.
    static bool parseCommandLine(const QStringList& arguments, bool& software, BKString& fileName,
                                 bool& associate, bool& associateAndQuit, bool& help,
                                 bool& snapshot, XKSnapshotInfo& snapshotInfo, BKString& language);
    // The overview of the options, on the console.
    static void printCommandLineHelp();
};
