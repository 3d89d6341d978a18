// The preferences dialog: a form over the user preferences, filled once when it is made.
// Accepting stores each value that changed and applies it at once to the running program:
// the navigation profile to every view widget's mouse mapping, flipbook animation, fast
// single frame drawing and the frame rate bound to every view, software OpenGL by
// re-creating the view widgets, the icon size to the toolbars. The main window writes the
// preferences to the settings store at exit, so that a -software run never stores its forced
// value. The Associate and Unassociate buttons register the program for .jrf and .jrfx files
// (XKFileTypeAssociation).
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
    // What the frame-rate spin box shows while no bound is set.
    static const int s_iDefaultMaxAnimationFPS = 25;

public slots:
    // Stores and applies the values that differ from the preferences, then closes.
    void accept() override;
    // The spin box follows the check box.
    void slotChbMaxAnimationFPSChanged(int state);
    // Software OpenGL draws no flipbook and decides fast single frame drawing itself.
    void slotChbUseSoftwareOpenGLChanged(int state);
    // Registers the program for both formats, after asking when ask is set. Failures are
    // shown in an error box; without ask (the command line's quiet association) they go to
    // standard error instead.
    void slotAssociateWithJRFxButtonClicked(bool ask);
    // The Associate button: asks first.
    void slotAssociateWithJRFxButtonClicked();
    // Takes back the extensions that point at this program, without asking.
    void slotUnassociateWithJRFxButtonClicked();

private:
    void fillFromPreferences();
    // The controls of the rows that software OpenGL rules out.
    void setSoftwareOpenGLRows(bool software);
};
