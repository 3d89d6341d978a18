#include "XKImageExportDialog.h"

#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "XKApplication.h"
#include "XKImageExporter.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKSnaphotInfo.h"
#include "XKViewports.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

const char* const XKImageExportDialog::s_strDefaultExtension = ".jpg";

namespace
{
// Pixels of black between the views.
const int s_iExportGap = 3;

// The open file's folder and name with the default extension; empty without a file.
QString DefaultFileName()
{
    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    if (!window || window->currentFileName().IsBlank())
        return QString();
    const BKString file = window->currentFileName();
    return BKQToQString(BKString::GetDirectory(file, true)) +
           BKQToQString(BKString::GetFileName(file, false)) +
           QLatin1String(XKImageExportDialog::s_strDefaultExtension);
}
} // namespace

XKImageExportDialog::XKImageExportDialog(XKViewports* viewports, QString* lastFile, QWidget* parent,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pViewports(viewports)
{
    setupUi(this);
    m_pLEFileName->setText(lastFile && !lastFile->isEmpty() ? *lastFile : DefaultFileName());
    connect(m_pPBBrowse, &QPushButton::clicked, this, &XKImageExportDialog::slotBrowse);
    const QSize size = viewports ? viewports->geometry().size() : QSize(800, 600);
    for (QSpinBox* box : {m_pSpBWidth, m_pSpBHeight})
        box->setMaximum(XKSnapshotInfo::s_iMaxImageSize);
    m_pSpBWidth->setValue(size.width());
    m_pSpBHeight->setValue(size.height());
}

void XKImageExportDialog::slotBrowse()
{
    QString start = m_pLEFileName->text();
    if (start.isEmpty())
        start = BKQToQString(XKPreferences::lastOpenDir);
    const QString name = QFileDialog::getSaveFileName(
        this, tr("Export Image"), start,
        tr("Image files (*.jpg *.jpeg *.png *.bmp *.tif *.tiff *.gif *.ppm *.rgb *.eps);;All "
           "files (*)"));
    if (!name.isEmpty())
        m_pLEFileName->setText(name);
}

void XKImageExportDialog::accept()
{
    if (exportImage())
        QDialog::accept();
}

bool XKImageExportDialog::exportImage()
{
    QString name = m_pLEFileName->text().trimmed();
    if (name.isEmpty())
    {
        XKApplication::showErrorMessage(tr("Please enter the name of the image file."));
        return false;
    }
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(s_strDefaultExtension);
    m_pLEFileName->setText(name);

    XKImageExporter exporter(m_pViewports);
    BKQRGBImage image;
    const BKIntPair size(m_pSpBWidth->value(), m_pSpBHeight->value());
    BKString error;
    if (exporter.exportImage(&image, &size, s_iExportGap, nullptr, nullptr, &error) <= 0)
    {
        QString text = tr("Could not render views to image.");
        if (!error.IsEmpty())
            text += QLatin1Char('\n') + BKQToQString(error);
        XKApplication::showErrorMessage(text);
        return false;
    }
    if (!BKQSaveImage(&image, BKQFromQString(name), BKString(), &error))
    {
        XKApplication::showErrorMessage(tr("Could not write the image file '%1'.").arg(name));
        return false;
    }
    return true;
}
