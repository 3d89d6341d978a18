#include "XKSystemDetailsDialog.h"

#include "BKOArray.h"
#include "BKOFile.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "BKOSystem.h"
#include "BKOXmlDocument.h"
#include "KavZip.h"
#include "XKApplication.h"
#include "XKPreferences.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
QString DriverText(const GLubyte* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// The label text with one colon at its end.
BKString WithColon(const BKString& label)
{
    const int n = label.GetLength();
    if (n > 0 && label.GetText()[n - 1] == u':')
        return label;
    return label + u':';
}

const QString kEquals(49, QLatin1Char('='));
const QString kHyphens(49, QLatin1Char('-'));
} // namespace

XKSystemDetailsDialog::XKSystemDetailsDialog(BKRenderContext* context, QWidget* parent,
                                             Qt::WindowFlags flags)
    : XKSystemDetailsDialog(gatherValues(context), parent, flags)
{
}

XKSystemDetailsDialog::XKSystemDetailsDialog(const XKSystemDetailsValues& values, QWidget* parent,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // Connected here rather than in the form: uic connects form slots as QDialog's.
    connect(m_pCopyToClipboardBtn, &QPushButton::clicked, this,
            &XKSystemDetailsDialog::slotCopyToClipboard);
    connect(m_pSaveToFileBtn, &QPushButton::clicked, this, &XKSystemDetailsDialog::slotSaveToFile);
    connect(m_pPrintBtn, &QPushButton::clicked, this, &XKSystemDetailsDialog::slotPrint);
    fillValues(values);
}

XKSystemDetailsDialog::~XKSystemDetailsDialog() = default;

XKSystemDetailsValues XKSystemDetailsDialog::gatherValues(BKRenderContext* context)
{
    XKSystemDetailsValues values;
    values.osVersion = osVersionText();
    cpuInfo(values.cpuVendorIdentifier, values.cpuName, values.cpuIdentifier);
    values.physicalMemory = physicalMemoryText();

    BKString apiText;
    int build = 0;
    BKGetAPIVersion(nullptr, nullptr, &apiText, &build);
    values.apiVersion = BKQToQString(apiText) + QStringLiteral(" (Build %1)").arg(build);
    values.qtVersion = QString::fromLatin1(qVersion());
    values.zipVersion = QString::fromLatin1(KavZipLibraryVersion());
    values.tinyXmlVersion = QStringLiteral("%1.%2.%3")
                                .arg(TIXML_MAJOR_VERSION)
                                .arg(TIXML_MINOR_VERSION)
                                .arg(TIXML_PATCH_VERSION);

    // The opener makes the context current; one that is not is made current for the reads.
    std::unique_ptr<BKScopedRenderContext> scope;
    if (context && !context->IsCurrent())
        scope = std::make_unique<BKScopedRenderContext>(*context);
    const QString na = tr("N/A");
    values.vendor = values.renderer = values.glVersion = na;
    if (context && context->IsCurrent())
    {
        values.vendor = BKQToQString(context->GetGLVendorString());
        values.renderer = BKQToQString(context->GetGLRendererString());
        values.glVersion = BKQToQString(context->GetGLVersionString());
    }
    values.gluVersion = DriverText(gluGetString(GLU_VERSION));
    if (values.gluVersion.isEmpty())
        values.gluVersion = na;

    XKDisplayModeTexts& m = values.displayMode;
    pixelFormatInfo(context, m.acceleration, m.doubleBuffering, m.stereoView, m.colorDepth,
                    m.depthBufferSize, m.stencilBufferSize, m.colorBuffer, m.accumulationBuffer,
                    m.offscreenRendering, m.auxiliaryBuffers);

    // glGetString needs a current context; without one the string is left null.
    if (BKGetCurrentRenderContext())
        values.glExtensions = DriverText(glGetString(GL_EXTENSIONS));
    values.gluExtensions = DriverText(gluGetString(GLU_EXTENSIONS));
    return values;
}

QString XKSystemDetailsDialog::osVersionText()
{
    const QString text = BKQToQString(BKGetOSVersionText());
    return text.isEmpty() ? tr("N/A") : text;
}

void XKSystemDetailsDialog::cpuInfo(QString& vendorIdentifier, QString& name, QString& identifier,
                                    const BKString& cpuinfoPath)
{
    // The reader leaves the texts of fields the file does not have as they are.
    const BKString na = BKQFromQString(tr("N/A"));
    BKString vendor(na), model(na), id(na);
    BKGetProcessorInfo(vendor, model, id, cpuinfoPath);
    vendorIdentifier = BKQToQString(vendor);
    name = BKQToQString(model);
    identifier = BKQToQString(id);
}

QString XKSystemDetailsDialog::physicalMemoryText()
{
    return physicalMemoryText(BKGetTotalPhysicalMemory());
}

QString XKSystemDetailsDialog::physicalMemoryText(uint64_t bytes)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000.0;
    int unit = 0;
    while (unit < 3 && value > 999.0)
    {
        value /= 1000.0;
        ++unit;
    }
    // Truncated toward zero; the largest byte count gives some 1.8e7 TB, well inside an int.
    const double whole = std::trunc(value);
    const long long shown = whole < static_cast<double>(std::numeric_limits<long long>::max())
                                ? static_cast<long long>(whole)
                                : std::numeric_limits<long long>::max();
    return QStringLiteral("%1 %2 ").arg(shown).arg(QLatin1String(units[unit]));
}

void XKSystemDetailsDialog::pixelFormatInfo(BKRenderContext* context, QString& acceleration,
                                            QString& doubleBuffering, QString& stereoView,
                                            QString& colorDepth, QString& depthBufferSize,
                                            QString& stencilBufferSize, QString& colorBuffer,
                                            QString& accumulationBuffer,
                                            QString& offscreenRendering, QString& auxiliaryBuffers)
{
    const QString na = tr("N/A");
    for (QString* out : {&acceleration, &doubleBuffering, &stereoView, &colorDepth,
                         &depthBufferSize, &stencilBufferSize, &colorBuffer, &accumulationBuffer,
                         &offscreenRendering, &auxiliaryBuffers})
        *out = na;
    BKPixelFormatDescriptor format;
    if (!context || !context->DescribePixelFormat(format))
        return;
    const XKDisplayModeTexts texts = displayModeTexts(format);
    acceleration = texts.acceleration;
    doubleBuffering = texts.doubleBuffering;
    stereoView = texts.stereoView;
    colorDepth = texts.colorDepth;
    depthBufferSize = texts.depthBufferSize;
    stencilBufferSize = texts.stencilBufferSize;
    colorBuffer = texts.colorBuffer;
    accumulationBuffer = texts.accumulationBuffer;
    offscreenRendering = texts.offscreenRendering;
    auxiliaryBuffers = texts.auxiliaryBuffers;
}

XKDisplayModeTexts XKSystemDetailsDialog::displayModeTexts(const BKPixelFormatDescriptor& format)
{
    auto onOff = [](bool on) { return on ? tr("Enabled") : tr("Disabled"); };
    const bool generic = format.dwFlags & BK_PFD_GENERIC_FORMAT;
    XKDisplayModeTexts texts;
    // A software renderer or a config its driver calls slow is not accelerated.
    if (!generic && !format.bSlowConfig)
        texts.acceleration = tr("Enabled (ICD)");
    else if (generic && (format.dwFlags & BK_PFD_GENERIC_ACCELERATED) && !format.bSlowConfig)
        texts.acceleration = tr("Partially (MCD)");
    else
        texts.acceleration = tr("Disabled");
    texts.doubleBuffering = onOff(format.dwFlags & BK_PFD_DOUBLEBUFFER);
    texts.stereoView = onOff(format.dwFlags & BK_PFD_STEREO);
    texts.colorDepth = QString::number(format.cBufferBits);
    texts.depthBufferSize = QString::number(format.cDepthBits);
    texts.stencilBufferSize = QString::number(format.cStencilBits);
    texts.colorBuffer = QStringLiteral("%1-%2-%3-%4")
                            .arg(format.cRedBits)
                            .arg(format.cGreenBits)
                            .arg(format.cBlueBits)
                            .arg(format.cAlphaBits);
    // EGL configs have no accumulation or auxiliary buffers.
    texts.accumulationBuffer = QStringLiteral("0-0-0-0");
    texts.offscreenRendering = onOff(format.dwFlags & BK_PFD_DRAW_TO_BITMAP);
    texts.auxiliaryBuffers = QStringLiteral("0");
    return texts;
}

void XKSystemDetailsDialog::fillValues(const XKSystemDetailsValues& values)
{
    m_pKavrioAPIVersionText->setText(values.apiVersion);
    m_pQtVersionText->setText(values.qtVersion);
    m_pOSVersionText->setText(values.osVersion);
    m_pZipArchiveVersionText->setText(values.zipVersion);
    m_pTinyXmlVersionText->setText(values.tinyXmlVersion);

    m_pCPUVendorIdentifierText->setText(values.cpuVendorIdentifier);
    m_pCPUNameText->setText(values.cpuName);
    m_pCPUIdentifierText->setText(values.cpuIdentifier);
    m_pPhysicalMemoryText->setText(values.physicalMemory);

    setMainVersion(BKString(u""), BKString(u""));

    m_pVendorText->setText(values.vendor);
    m_pRendererText->setText(values.renderer);
    m_pGLVersionText->setText(values.glVersion);
    m_pGLUVersionText->setText(values.gluVersion);

    const XKDisplayModeTexts& m = values.displayMode;
    m_pAccelerationText->setText(m.acceleration);
    m_pDblBufferingText->setText(m.doubleBuffering);
    m_pStereoViewText->setText(m.stereoView);
    m_pColorDepthText->setText(m.colorDepth);
    m_pDepthBufferSizeText->setText(m.depthBufferSize);
    m_pStencilBufferSizeText->setText(m.stencilBufferSize);
    m_pRGBAText->setText(m.colorBuffer);
    m_pAccumRGBAText->setText(m.accumulationBuffer);
    m_pOffscreenText->setText(m.offscreenRendering);
    m_pAuxBufferText->setText(m.auxiliaryBuffers);

    m_pExtensionListView->setSortingEnabled(true);
    const std::pair<const QString*, QString> lists[] = {
        {&values.glExtensions, QStringLiteral("(GL) ")},
        {&values.gluExtensions, QStringLiteral("(GLU) ")}};
    for (const auto& [text, prefix] : lists)
    {
        if (text->isNull())
            continue;
        BKStringArray parts;
        parts.AddTokens(BKQFromQString(*text), BKString(u" "), true, false);
        for (int i = 0; i < parts.GetCount(); ++i)
            m_pExtensionListView->insertItem(0, prefix + BKQToQString(parts[i]));
    }
}

void XKSystemDetailsDialog::setMainVersion(const BKString& label, const BKString& text)
{
    if (label.IsBlank() || text.IsBlank())
    {
        m_pMainSoftwareVersionText->setText(QString());
        m_pMainSoftwareVersionLabel->hide();
        m_pMainSoftwareVersionText->hide();
        return;
    }
    m_pMainSoftwareVersionLabel->show();
    m_pMainSoftwareVersionText->show();
    m_pMainSoftwareVersionLabel->setText(BKQToQString(WithColon(label)));
    m_pMainSoftwareVersionText->setText(BKQToQString(text));
}

void XKSystemDetailsDialog::addVersionRow(const BKString& label, const BKString& text)
{
    if (label.IsBlank() || text.IsBlank())
        return;
    auto* labelWidget = new QLabel(BKQToQString(WithColon(label)), m_pSoftwareModulesGroup);
    auto* valueWidget = new QLabel(BKQToQString(text), m_pSoftwareModulesGroup);
    const int row = m_pSoftwareModulesGridLayout->rowCount();
    m_pSoftwareModulesGridLayout->addWidget(labelWidget, row, 0);
    m_pSoftwareModulesGridLayout->addWidget(valueWidget, row, 1);
    m_addedRows.SetAtGrow(m_addedRows.GetCount(), labelWidget);
    m_addedRows.SetAtGrow(m_addedRows.GetCount(), valueWidget);
}

QString XKSystemDetailsDialog::reportLine(const QLabel* label, const QLabel* value,
                                          const QString& fallback) const
{
    if (!label->text().isEmpty() && !value->text().isEmpty())
        return label->text() + QLatin1Char(' ') + value->text() + QLatin1Char('\n');
    return fallback + QLatin1Char('\n');
}

QString XKSystemDetailsDialog::reportText() const
{
    struct Row
    {
        const QLabel* label;
        const QLabel* value;
        QString fallback;
    };
    auto heading = [](const QGroupBox* group)
    { return group->title() + QLatin1String(":\n") + kHyphens + QLatin1Char('\n'); };
    auto lines = [this](std::initializer_list<Row> rows)
    {
        QString text;
        for (const Row& row : rows)
            text += reportLine(row.label, row.value, row.fallback);
        return text;
    };

    QString report = windowTitle() + QLatin1String(":\n") + kEquals + QLatin1String("\n\n");

    report += heading(m_pSystemInfoGroup);
    report += lines(
        {{m_pOSVersionLabel, m_pOSVersionText, tr("OS Version: N/A")},
         {m_pCPUVendorIdentifierLabel, m_pCPUVendorIdentifierText, tr("CPU Vendor Identifier N/A")},
         {m_pCPUNameLabel, m_pCPUNameText, tr("CPU Name: N/A")},
         {m_pCPUIdentifierLabel, m_pCPUIdentifierText, tr("CPU Identifier: N/A")},
         {m_pPhysicalMemoryLabel, m_pPhysicalMemoryText, tr("Physical Memory: N/A")}});
    report += QLatin1Char('\n');

    report += heading(m_pSoftwareModulesGroup);
    report +=
        lines({{m_pMainSoftwareVersionLabel, m_pMainSoftwareVersionText,
                tr("Main Software Version: N/A")},
               {m_pKavrioAPIVersionLabel, m_pKavrioAPIVersionText, tr("Kavrio API Version: N/A")},
               {m_pQtVersionLabel, m_pQtVersionText, tr("Qt Version: N/A")},
               {m_pZipArchiveVersionLabel, m_pZipArchiveVersionText, tr("libzip Version: N/A")},
               {m_pTinyXmlVersionLabel, m_pTinyXmlVersionText, tr("TinyXML Version: N/A")}});
    for (int i = 0; i + 1 < m_addedRows.GetCount(); i += 2)
        report += reportLine(m_addedRows[i], m_addedRows[i + 1], tr("Custom Version Info: N/A"));
    report += QLatin1Char('\n');

    report += heading(m_pDriverInfoGroup);
    report += lines({{m_pVendorLabel, m_pVendorText, tr("Vendor: N/A")},
                     {m_pRendererLabel, m_pRendererText, tr("Renderer: N/A")},
                     {m_pGLVersionLabel, m_pGLVersionText, tr("GL Version: N/A")},
                     {m_pGLUVersionLabel, m_pGLUVersionText, tr("GLU Version: N/A")}});
    report += QLatin1Char('\n');

    report += heading(m_pDisplayModeGroup);
    report += lines(
        {{m_pAccelerationLabel, m_pAccelerationText, tr("Acceleration: N/A")},
         {m_pDblBufferingLabel, m_pDblBufferingText, tr("Double Buffering: N/A")},
         {m_pStereoViewLabel, m_pStereoViewText, tr("Stereo View: N/A")},
         {m_pColorDepthLabel, m_pColorDepthText, tr("Color Depth: N/A")},
         {m_pDepthBufferSizeLabel, m_pDepthBufferSizeText, tr("Depth Buffer Size: N/A")},
         {m_pStencilBufferSizeLabel, m_pStencilBufferSizeText, tr("Stencil Buffer Size: N/A")},
         {m_pRGBALabel, m_pRGBAText, tr("Color Buffer (RGBA): N/A")},
         {m_pAccumRGBALabel, m_pAccumRGBAText, tr("Accumulation Buffer (RGBA): N/A")},
         {m_pOffscreenLabel, m_pOffscreenText, tr("Offscreen Rendering: N/A")},
         {m_pAuxBufferLabel, m_pAuxBufferText, tr("Auxiliary Buffers: N/A")}});
    report += QLatin1Char('\n');

    report += heading(m_pExtensionGroup);
    const int count = m_pExtensionListView->count();
    if (count == 0)
        report += tr("No Available Extensions") + QLatin1Char('\n');
    for (int i = 0; i < count; ++i)
    {
        const QString entry = m_pExtensionListView->item(i)->text();
        if (!entry.isEmpty())
            report += entry + QLatin1Char('\n');
    }
    return report;
}

void XKSystemDetailsDialog::slotCopyToClipboard()
{
    const QString report = reportText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
    {
        XKApplication::showErrorMessage(tr("Could not access clipboard."));
        return;
    }
    clipboard->setText(report, QClipboard::Clipboard);
}

void XKSystemDetailsDialog::slotSaveToFile()
{
    const QString caption = tr("Save Information to File");
    const QString startFolder = BKQToQString(XKPreferences::desktopFolder());
    BKString fileName;
    for (;;)
    {
        const QString chosen =
            QFileDialog::getSaveFileName(this, caption, startFolder, QStringLiteral("*.txt"),
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return;
        fileName = BKQFromQString(chosen);
        if (BKString::GetExtension(fileName).IsEmpty())
            fileName = BKString::SetExtension(fileName, BKString(u".txt"), false);
        if (!QFileInfo::exists(BKQToQString(fileName)))
            break;
        QMessageBox question(QMessageBox::Question, caption,
                             tr("Do you want to overwrite %1?\n").arg(BKQToQString(fileName)),
                             QMessageBox::Yes | QMessageBox::No, this, Qt::Tool);
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() == QMessageBox::Yes)
            break;
    }

    // UTF-8 with LF line ends; a report that does not reach the disk whole is reported.
    BKASCIIFile file;
    const QString report = reportText();
    bool written = file.Open(fileName, BKFILE_WRITE | BKFILE_TEXT | BKFILE_CREATE) &&
                   file.WriteString(BKQFromQString(report));
    written = file.Close() && written;
    if (!written)
        XKApplication::showLibraryErrorMessage(
            file, tr("The report could not be saved to %1.").arg(BKQToQString(fileName)));
}

void XKSystemDetailsDialog::slotPrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // A top-level of its own: as a window of this dialog, placed over it, the X server was
    // never shown its picture (a black box). It blocks every window as this one does.
    QPrintDialog dialog(&printer, nullptr);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Tool);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Printing to a PDF file stays offered: it is the one printer every system has.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setPlainText(reportText());
    document.print(&printer);
}
