// The preferences dialog: a form over the user preferences. Accepting sets the changed
// values and applies them at once: the navigation profile to every view widget, the frame
// rate bound to every view, the icon size to the toolbars. The main window writes them to
// the settings store at exit, so that a -software run never stores its forced value.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

class XKPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    XKPreferencesDialog(QWidget* parent, Qt::WindowFlags flags);

    QSpinBox* maxAnimFPSSpinBox() const { return m_pSpBMaxAnimFPS; }
    QComboBox* navProfileComboBox() const { return m_pCmbNavProfile; }
    QComboBox* fastSingleFrameComboBox() const { return m_pCmbFastSingleFrame; }
    QCheckBox* softwareOpenGLCheckBox() const { return m_pChBSoftwareOpenGL; }
    QCheckBox* flipbookCheckBox() const { return m_pChBFlipbook; }
    QCheckBox* keepDataCheckBox() const { return m_pChBKeepData; }
    QComboBox* toolbarIconSizeComboBox() const { return m_pCmbToolbarIconSize; }

    // The delay between animation frames while no frame rate bound is set.
    static const int s_iDefaultFrameChangeDelayMs = 40;

public slots:
    void accept() override;

private:
    void apply();

    QSpinBox* m_pSpBMaxAnimFPS;
    QComboBox* m_pCmbNavProfile;
    QComboBox* m_pCmbFastSingleFrame;
    QCheckBox* m_pChBSoftwareOpenGL;
    QCheckBox* m_pChBFlipbook;
    QCheckBox* m_pChBKeepData;
    QComboBox* m_pCmbToolbarIconSize;
};
