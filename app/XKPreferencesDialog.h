// The preferences dialog: a form over the user preferences. Accepting sets the changed
// values and applies them at once: the navigation profile to every view widget, the frame
// rate bound to every view, the icon size to the toolbars. The main window writes them to
// the settings store at exit, so that a -software run never stores its forced value.
#pragma once

#include "ui_XKPreferencesDialog_base.h"

#include <QDialog>

class XKPreferencesDialog : public QDialog, public Ui::XKPreferencesDialog_base
{
    Q_OBJECT

public:
    XKPreferencesDialog(QWidget* parent, Qt::WindowFlags flags);

    // The delay between animation frames while no frame rate bound is set.
    static const int s_iDefaultFrameChangeDelayMs = 40;

public slots:
    void accept() override;

private:
    void apply();
};
