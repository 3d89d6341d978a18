// The image export dialog: file name, image width and height (the viewports' size at first).
// Accepting renders every view the viewports show into one image of that size and writes it
// in the format of the file name's extension; a failure is shown and the dialog stays open.
#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;
class XKViewports;

class XKImageExportDialog : public QDialog
{
    Q_OBJECT

public:
    // lastFile: the name accepted last, offered again (not kept; may be null).
    XKImageExportDialog(XKViewports* viewports, QString* lastFile, QWidget* parent,
                        Qt::WindowFlags flags);

    QLineEdit* fileNameEdit() const { return m_pLEFileName; }
    QSpinBox* widthSpinBox() const { return m_pSpBWidth; }
    QSpinBox* heightSpinBox() const { return m_pSpBHeight; }
    // The extension given to a name without one.
    static const char* const s_strDefaultExtension;

public slots:
    void accept() override;
    void slotBrowse();

private:
    // Renders and writes the image; false after the failure was shown.
    bool exportImage();

    XKViewports* m_pViewports;
    QLineEdit* m_pLEFileName;
    QSpinBox* m_pSpBWidth;
    QSpinBox* m_pSpBHeight;
};
