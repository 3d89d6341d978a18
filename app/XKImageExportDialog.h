// The image export dialog: file name, image width and height (the viewports' size at first).
// Accepting renders every view the viewports show into one image of that size and writes it
// in the format of the file name's extension; a failure is shown and the dialog stays open.
#pragma once

#include "ui_XKImageExportDialog_base.h"

#include <QDialog>

class XKViewports;

class XKImageExportDialog : public QDialog, public Ui::XKImageExportDialog_base
{
    Q_OBJECT

public:
    // lastFile: the name accepted last, offered again (not kept; may be null).
    XKImageExportDialog(XKViewports* viewports, QString* lastFile, QWidget* parent,
                        Qt::WindowFlags flags);

    // The extension given to a name without one.
    static const char* const s_strDefaultExtension;

public slots:
    void accept() override;
    void slotBrowse();

private:
    // Renders and writes the image; false after the failure was shown.
    bool exportImage();

    XKViewports* m_pViewports;
};
