// The per-user association of JRF and JRFx files with a program, through the foundation's
// XDG file-type registration: the ProgIDs "NlqKavPrim.jrf.8" and "NlqKavPrim.jrfx.8" become
// desktop entries that open a file with the program, the extensions become the MIME types
// application/x-jrf and application/x-jrfx with those entries as the user's defaults, the two
// file-type icons go into the user's hicolor theme under the entries' icon names, and the
// MIME and desktop databases are rebuilt. Texts come from the current branding.
#pragma once

#include "BKOString.h"

#include <QCoreApplication>
#include <QStringList>

class XKFileTypeAssociation
{
    Q_DECLARE_TR_FUNCTIONS(XKFileTypeAssociation)

public:
    struct Format
    {
        const char16_t* extension;
        const char16_t* progID;
        // Follows the application name in the description.
        const char16_t* descriptionSuffix;
        int iconIndex;
        // The icon's pictures are ":/filetypes/<stem>_<n>x<n>.png".
        const char* iconStem;
    };
    static const Format s_aFormats[2];
    // Edges of the icon pictures, each installed as hicolor/<n>x<n>/mimetypes.
    static const int s_aiIconSizes[5];

    // Registers both formats for the program: every step runs even after a failure. Returns
    // the failures, one a line; empty when everything was written and the databases rebuilt.
    static QStringList associate(const BKString& programPath);
    // Takes back the extensions whose default is one of our ProgIDs (exact case); another
    // program's default and our desktop entries stay. Returns the failures.
    static QStringList unassociate();

    // The running program's full path.
    static BKString programPath();
    // What the desktop entry names the icon of index for the program: "<file stem>-<index>".
    static QString iconName(const BKString& programPath, int iconIndex);
    // The icon file of a name and edge under the user's data folder; empty without one.
    static QString iconPath(const QString& name, int size);

    // One line of text on standard error.
    static void printError(const QString& text);
};
