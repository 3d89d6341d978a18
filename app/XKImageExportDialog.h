// The image export dialog: the file, the image size (optionally locked to the views' aspect
// ratio), the format, chosen or the views' own colours, and the active view or all views.
// When it finishes accepted it renders the views off screen at the size and writes the file
// in the format its extension names; failures are shown in the error box.
#pragma once

#include "ui_XKImageExportDialog_base.h"

#include <QDialog>
#include <QLabel>
#include <QMetaObject>

class XKViewports;

class XKImageExportDialog : public QDialog, public Ui::XKImageExportDialog_base
{
    Q_OBJECT

public:
    // fileName: the name accepted last, shown as it is; empty proposes a free name after the
    // open result file.
    XKImageExportDialog(XKViewports* viewports, const QString& fileName, QWidget* parent,
                        Qt::WindowFlags flags);

    // Size, ratio, name, format list and selection from the views and the name; the colours
    // back to white and black as well when withColors.
    void initFromViews(const QString& fileName, bool withColors = true);

    // The first name base + ".png", base + "_img0.png", base + "_img1.png", ... that names no
    // file (relative names resolve against the working folder).
    static QString freeFileName(const QString& base);
    // The file-name part's extension of name replaced by format in lower case; a file-name
    // part without a point is left alone.
    static QString replaceExtension(const QString& name, const QString& format);

    float aspectRatio() const { return m_fAspectRatio; }
    // Below the options: the size the file will have when the views are joined with gaps
    // between them; hidden when the file has the size asked for.
    QLabel* joinedSizeNote() const { return m_pLblJoinedSize; }

    static const int s_iExportGap = 3;
    static const int s_iIconSize = 16;

public slots:
    void slotFinished(int result);
    void slotSpbWidthChanged(int width);
    void slotSpbHeightChanged(int height);
    void slotResetButtonClicked();
    void slotFileButtonClicked();
    void slotCmbImageFormatCurrentIndexChanged(const QString& format);
    void slotChbUseCurrentColorChanged(int state);
    void slotBackgroundColorButtonClicked();
    void slotTextColorButtonClicked();

private:
    // Connects or removes the handlers of the size boxes and of the format list.
    void connectWidthBox(bool on);
    void connectHeightBox(bool on);
    void connectFormatList(bool on);
    // The edited box follows the other through the ratio; see slotSpbWidthChanged.
    void followAspect(QSpinBox* edited, QSpinBox* other, bool editedIsWidth);
    void selectFormatOf(const QString& name);
    void renewColorIcons();
    void updateJoinedSizeNote();
    QColor colorProperty(const char* name) const;

    XKViewports* m_pViewports;
    QLabel* m_pLblJoinedSize = nullptr;
    float m_fAspectRatio = 1.0f;
    // The name the file chooser's overwrite question was answered Yes for.
    QString m_qstrConfirmedFile;
    QMetaObject::Connection m_connWidth;
    QMetaObject::Connection m_connHeight;
    QMetaObject::Connection m_connFormat;
};
