// The About box: name, version, word size and logo of the current branding, its copyright
// line with an optional partner logo, the library's logo and credit, the contact rows the
// branding fills and its legal notice. Details closes the box and opens the system details.
#pragma once

#include "ui_XKAboutBox_base.h"

#include <QDialog>

class XKAboutBox : public QDialog, public Ui::XKAboutBox_base
{
    Q_OBJECT

public:
    XKAboutBox(QWidget* parent, Qt::WindowFlags flags);

    // "Mmm dd yyyy" (the day right-aligned in two characters) of the build.
    static QString buildDate();

public slots:
    void slotShowSystemDetailsDialog();
    // Hands a link beginning with "mailto:" to the desktop's mail handler when it is a valid
    // mailto URL; anything else is ignored. Never runs a shell.
    void slotEMailLinkActivated(const QString& link);
};
