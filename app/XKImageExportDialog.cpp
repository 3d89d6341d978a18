#include "XKImageExportDialog.h"

#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "XKApplication.h"
#include "XKImageExporter.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>

#include <cmath>
#include <initializer_list>

namespace
{
const char* const s_strBackgroundProperty = "export_background_color";
const char* const s_strTextProperty = "export_text_color";

XKView* ActiveView()
{
    return XKApplication::activeView();
}

// The suffix of the file-name part (after its last point), upper-cased; empty without one.
QString UpperSuffix(const QString& name)
{
    return QFileInfo(name).suffix().toUpper();
}

QStringList ImageFormats()
{
    QStringList list;
    const BKStringArray formats = BKQGetImageFormatList(true);
    for (int k = 0; k < formats.GetCount(); ++k)
        list.append(BKQToQString(formats[k]));
    return list;
}

BKRGBColor ToRGB(const QColor& c)
{
    return BKRGBColor(static_cast<unsigned char>(c.red()), static_cast<unsigned char>(c.green()),
                      static_cast<unsigned char>(c.blue()));
}
} // namespace

XKImageExportDialog::XKImageExportDialog(XKViewports* viewports, const QString& fileName,
                                         QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_pViewports(viewports)
{
    setupUi(this);
    m_pLblJoinedSize = new QLabel(this);
    m_pLblJoinedSize->setWordWrap(true);
    gridLayout_8->addWidget(m_pLblJoinedSize, 2, 0, 1, 2);
    initFromViews(fileName);
    // Connected after the first initialisation, which so runs none of them.
    connect(this, &QDialog::finished, this, &XKImageExportDialog::slotFinished);
    connect(m_pFileButton, &QPushButton::clicked, this,
            &XKImageExportDialog::slotFileButtonClicked);
    connect(m_pResetButton, &QPushButton::clicked, this,
            &XKImageExportDialog::slotResetButtonClicked);
    connectHeightBox(true);
    connectWidthBox(true);
    connectFormatList(true);
    connect(m_pChbUseCurrentColor, &QCheckBox::stateChanged, this,
            &XKImageExportDialog::slotChbUseCurrentColorChanged);
    connect(m_pBackgroundColorButton, &QPushButton::clicked, this,
            &XKImageExportDialog::slotBackgroundColorButtonClicked);
    connect(m_pTextColorButton, &QPushButton::clicked, this,
            &XKImageExportDialog::slotTextColorButtonClicked);
    for (QSpinBox* box : {m_pSpbWidth, m_pSpbHeight})
        connect(box, &QSpinBox::valueChanged, this, &XKImageExportDialog::updateJoinedSizeNote);
    connect(m_pRBExportAllViews, &QRadioButton::toggled, this,
            &XKImageExportDialog::updateJoinedSizeNote);
    updateJoinedSizeNote();
}

void XKImageExportDialog::updateJoinedSizeNote()
{
    const BKIntPair asked(m_pSpbWidth->value(), m_pSpbHeight->value());
    const BKIntPair joined =
        m_pViewports && m_pRBExportAllViews->isChecked()
            ? XKImageExporter::joinedSize(m_pViewports->GetLayoutType(), asked, s_iExportGap)
            : asked;
    m_pLblJoinedSize->setVisible(joined != asked);
    if (joined != asked)
        m_pLblJoinedSize->setText(
            tr("The views are joined with %1 pixels between them: the image is %2 x %3 "
               "pixels.")
                .arg(s_iExportGap)
                .arg(joined.first)
                .arg(joined.second));
}

void XKImageExportDialog::connectWidthBox(bool on)
{
    if (on)
        m_connWidth = connect(m_pSpbWidth, &QSpinBox::valueChanged, this,
                              &XKImageExportDialog::slotSpbWidthChanged);
    else
        disconnect(m_connWidth);
}

void XKImageExportDialog::connectHeightBox(bool on)
{
    if (on)
        m_connHeight = connect(m_pSpbHeight, &QSpinBox::valueChanged, this,
                               &XKImageExportDialog::slotSpbHeightChanged);
    else
        disconnect(m_connHeight);
}

void XKImageExportDialog::connectFormatList(bool on)
{
    if (on)
        m_connFormat =
            connect(m_pCmbImageFormat, &QComboBox::currentIndexChanged, this,
                    [this](int index)
                    { slotCmbImageFormatCurrentIndexChanged(m_pCmbImageFormat->itemText(index)); });
    else
        disconnect(m_connFormat);
}

QString XKImageExportDialog::freeFileName(const QString& base)
{
    QString candidate = base + QLatin1String(".png");
    for (int k = 0; QFileInfo::exists(candidate); ++k)
        candidate = base + QStringLiteral("_img%1.png").arg(k);
    return candidate;
}

QString XKImageExportDialog::replaceExtension(const QString& name, const QString& format)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < name.lastIndexOf(QLatin1Char('/')))
        return name;
    return name.left(dot + 1) + format.toLower();
}

void XKImageExportDialog::initFromViews(const QString& fileName, bool withColors)
{
    if (withColors)
    {
        setProperty(s_strBackgroundProperty, QColor(Qt::white));
        setProperty(s_strTextProperty, QColor(Qt::black));
    }
    // Without an active view the active-view size is the viewports' as well.
    QSize size =
        m_pViewports ? m_pViewports->size() : QSize(m_pSpbWidth->value(), m_pSpbHeight->value());
    if (!m_pRBExportAllViews->isChecked())
        if (XKView* view = ActiveView())
        {
            const BKIntPair own = view->GetViewportSize();
            size = QSize(own.first, own.second);
        }
    m_pSpbWidth->setValue(size.width());
    m_pSpbHeight->setValue(size.height());
    // Taken after the boxes clamped the size.
    m_fAspectRatio = float(m_pSpbWidth->value()) / float(m_pSpbHeight->value());
    m_pResetButton->setEnabled(false);

    QString name = fileName;
    QPushButton* ok = m_pBBDiablogButtons->button(QDialogButtonBox::Ok);
    if (!name.isEmpty())
        ok->setEnabled(true);
    else
    {
        auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
        const BKString current = window ? window->currentFileName() : BKString();
        if (current.IsBlank())
            ok->setEnabled(false);
        else
        {
            QString base = BKQToQString(BKString::GetFileName(current, false));
            if (base.isEmpty())
                base = QStringLiteral("export");
            name = freeFileName(base);
            ok->setEnabled(true);
        }
    }
    m_pLEFile->setText(name);

    m_pCmbImageFormat->clear();
    m_pCmbImageFormat->addItems(ImageFormats());
    const QString suffix = UpperSuffix(name);
    m_pCmbImageFormat->setCurrentIndex(
        m_pCmbImageFormat->findText(suffix.isEmpty() ? QStringLiteral("PNG") : suffix,
                                    Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void XKImageExportDialog::followAspect(QSpinBox* edited, QSpinBox* other, bool editedIsWidth)
{
    const auto partner = [&](int value)
    {
        // In single precision, as the ratio was taken.
        const float v =
            editedIsWidth ? float(value) / m_fAspectRatio : float(value) * m_fAspectRatio;
        return std::floor(v);
    };
    const int value = edited->value();
    const float computed = partner(value);
    if (computed >= other->minimum() && computed <= other->maximum())
    {
        if (editedIsWidth)
            connectHeightBox(false);
        else
            connectWidthBox(false);
        other->setValue(int(computed));
        if (editedIsWidth)
            connectHeightBox(true);
        else
            connectWidthBox(true);
        return;
    }
    // Out of the other box's range: the edited box steps by its single step until the
    // partner fits (down when it was too large, up when too small); setting that value runs
    // this handler again, which then takes the partner.
    const int step = edited->singleStep();
    const bool tooLarge = computed > other->maximum();
    int next = value;
    for (;;)
    {
        const int candidate = tooLarge ? next - step : next + step;
        if (candidate < edited->minimum() || candidate > edited->maximum())
            break;
        next = candidate;
        const float p = partner(next);
        if (p >= other->minimum() && p <= other->maximum())
            break;
    }
    if (next != value)
        edited->setValue(next);
}

void XKImageExportDialog::slotSpbWidthChanged(int)
{
    if (m_pChbKeepAspectRatio->isChecked())
        followAspect(m_pSpbWidth, m_pSpbHeight, true);
    m_pResetButton->setEnabled(true);
}

void XKImageExportDialog::slotSpbHeightChanged(int)
{
    if (m_pChbKeepAspectRatio->isChecked())
        followAspect(m_pSpbHeight, m_pSpbWidth, false);
    m_pResetButton->setEnabled(true);
}

void XKImageExportDialog::slotResetButtonClicked()
{
    // The chosen colours stay, as their buttons show them.
    connectWidthBox(false);
    connectHeightBox(false);
    connectFormatList(false);
    initFromViews(m_pLEFile->text(), false);
    connectWidthBox(true);
    connectHeightBox(true);
    connectFormatList(true);
}

void XKImageExportDialog::selectFormatOf(const QString& name)
{
    const int index =
        m_pCmbImageFormat->findText(UpperSuffix(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_pCmbImageFormat->setCurrentIndex(index);
}

void XKImageExportDialog::slotFileButtonClicked()
{
    const QString images = tr("Images");
    QString filters;
    for (const QString& format : ImageFormats())
        filters +=
            format + QLatin1Char(' ') + images + QStringLiteral(" (*.%1)\n").arg(format.toLower());
    const QString current = m_pCmbImageFormat->currentText();
    QString selected =
        current + QLatin1Char(' ') + images + QStringLiteral(" (*.%1)").arg(current.toLower());
    QString name = m_pLEFile->text();
    for (;;)
    {
        name = QDir::toNativeSeparators(QFileDialog::getSaveFileName(
            this, tr("Save Image"), name, filters, &selected, QFileDialog::DontConfirmOverwrite));
        if (!QFileInfo::exists(name))
            break;
        QMessageBox question(QMessageBox::Question, tr("Image Export"),
                             tr("Do you want to overwrite %1?\n").arg(name),
                             QMessageBox::Yes | QMessageBox::No, this, Qt::Tool);
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() == QMessageBox::Yes)
        {
            m_qstrConfirmedFile = name;
            break;
        }
    }
    if (name.isEmpty())
        return;
    m_pLEFile->setText(name);
    m_pBBDiablogButtons->button(QDialogButtonBox::Ok)->setEnabled(true);
    selectFormatOf(name);
}

void XKImageExportDialog::slotCmbImageFormatCurrentIndexChanged(const QString& format)
{
    const QString name = m_pLEFile->text();
    if (name.isEmpty() || format.isEmpty() || UpperSuffix(name) == format.toUpper())
        return;
    m_pLEFile->setText(replaceExtension(name, format));
}

void XKImageExportDialog::slotChbUseCurrentColorChanged(int state)
{
    const bool choose = state != Qt::Checked;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pBackgroundColorButton, m_pTextColorButton,
                                                      m_pLblBackgroundColor, m_pLblTextColor})
        w->setEnabled(choose);
    renewColorIcons();
}

QColor XKImageExportDialog::colorProperty(const char* name) const
{
    return property(name).value<QColor>();
}

void XKImageExportDialog::renewColorIcons()
{
    QPixmap text(s_iIconSize, s_iIconSize);
    text.fill(colorProperty(s_strTextProperty));
    m_pTextColorButton->setIcon(QIcon(text));
    QPixmap background(s_iIconSize, s_iIconSize);
    background.fill(colorProperty(s_strBackgroundProperty));
    m_pBackgroundColorButton->setIcon(QIcon(background));
}

void XKImageExportDialog::slotBackgroundColorButtonClicked()
{
    const QColor color = QColorDialog::getColor(colorProperty(s_strBackgroundProperty), this);
    if (!color.isValid())
        return;
    setProperty(s_strBackgroundProperty, color);
    renewColorIcons();
}

void XKImageExportDialog::slotTextColorButtonClicked()
{
    const QColor color = QColorDialog::getColor(colorProperty(s_strTextProperty), this);
    if (!color.isValid())
        return;
    setProperty(s_strTextProperty, color);
    renewColorIcons();
}

void XKImageExportDialog::slotFinished(int result)
{
    if (result == QDialog::Rejected)
        return;
    const QString name = m_pLEFile->text();
    // A name the file chooser did not already ask about is asked about here.
    if (!name.isEmpty() && name != m_qstrConfirmedFile && QFileInfo::exists(name))
    {
        QMessageBox question(QMessageBox::Question, tr("Image Export"),
                             tr("Do you want to overwrite %1?\n").arg(name),
                             QMessageBox::Yes | QMessageBox::No, this, Qt::Tool);
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    XKImageExporter exporter(m_pViewports);
    BKQRGBImage image;
    const BKIntPair size(m_pSpbWidth->value(), m_pSpbHeight->value());
    const bool ownColors = m_pChbUseCurrentColor->isChecked();
    const BKRGBColor text = ToRGB(colorProperty(s_strTextProperty));
    const BKRGBColor background = ToRGB(colorProperty(s_strBackgroundProperty));
    const BKRGBColor* textColor = ownColors ? nullptr : &text;
    const BKRGBColor* backgroundColor = ownColors ? nullptr : &background;
    bool rendered = false;
    if (m_pRBExportAllViews->isChecked())
        rendered = exporter.exportImage(&image, &size, s_iExportGap, textColor, backgroundColor,
                                        nullptr) >= 1;
    else if (XKView* view = ActiveView())
        rendered =
            XKImageExporter::renderView(image, view, size, textColor, backgroundColor, nullptr);
    if (!rendered)
    {
        XKApplication::showErrorMessage(tr("Could not render views to image."));
        return;
    }
    BKString error;
    if (!BKQSaveImage(&image, BKQFromQString(name), BKString(), &error))
        XKApplication::showErrorMessage(
            tr("An error occurred during image export:\n\n%1").arg(BKQToQString(error)));
}
