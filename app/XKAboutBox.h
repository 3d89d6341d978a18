// The About box: logo, name, version, copyright, vendor and contact rows and the legal notice
// of the current branding. Rows the branding leaves empty are not shown.
#pragma once

#include "ui_XKAboutBox_base.h"

#include <QDialog>

class XKAboutBox : public QDialog, public Ui::XKAboutBox_base
{
    Q_OBJECT

public:
    XKAboutBox(QWidget* parent, Qt::WindowFlags flags);
};
