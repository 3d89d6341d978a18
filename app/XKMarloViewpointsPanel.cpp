#include "XKMarloViewpointsPanel.h"

#include "BKOAnimationControl.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKONavigationHandler.h"
#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "BKOViewpoint.h"
#include "XKApplication.h"
#include "XKPanelSupport.h"
#include "XKTWCases.h"
#include "XKView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCharFormat>

const char* const XKTWMarloViewpointItem::s_astrKeywords[s_iNumFields] = {
    "viewpoint*", "database ", "state ", "ep ",    "rp ",
    "up ",        "zoom ",     "desc ",  "title ", "snapshot "};
const char* const XKMarloViewpointsPanel::s_strReportFileName = "marlo_report.viewpoints";
const char* const XKMarloViewpointsPanel::s_strSnapshotPattern = "marlo_report_img%1.jpg";

namespace
{
enum : int
{
    s_iCaseField = 1,
    s_iStateField = 2,
    s_iEyeField = 3,
    s_iReferenceField = 4,
    s_iUpField = 5,
    s_iZoomField = 6,
};
const char* const s_strEnvExportDir = "KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR";
const char* const s_strEnvExportSnapshots = "KAVPRIM_MARLO_VIEWPOINTS_EXPORT_SNAPSHOTS";
const char* const s_strEnvAutoShow = "KAVPRIM_MARLO_VIEWPOINTS_PANEL_AUTOSHOW";
const QColor s_colTitleValid(255, 255, 255);
const QColor s_colTitleEmpty(255, 235, 235);

QString Number(float value)
{
    return QStringLiteral("%1").arg(double(value));
}

QString Point(const BKVector& point)
{
    return QStringLiteral("%1 %2 %3")
        .arg(double(point.x))
        .arg(double(point.y))
        .arg(double(point.z));
}

// Exactly "on", nothing around it.
bool EnvironmentIsOn(const char* name)
{
    return qgetenv(name) == QByteArrayLiteral("on");
}

QString UnableToWrite(const QString& fileName)
{
    return XKMarloViewpointsPanel::tr("Unable to open Marlo viewpoints file\n'%1'\nfor writing.")
        .arg(fileName);
}
} // namespace

XKTWMarloViewpointItem::XKTWMarloViewpointItem(QTreeWidgetItem* parent, int type)
    : QTreeWidgetItem(parent, type)
{
}

XKTWMarloViewpointItem::~XKTWMarloViewpointItem() = default;

void XKTWMarloViewpointItem::setCaseID(int caseID)
{
    m_asFields[s_iCaseField] = QString::number(caseID);
}

void XKTWMarloViewpointItem::setStateID(int stateID)
{
    m_asFields[s_iStateField] = QString::number(stateID);
}

void XKTWMarloViewpointItem::setViewpoint(const BKViewpoint& viewpoint)
{
    m_asFields[s_iEyeField] = Point(viewpoint.m_EyePoint);
    m_asFields[s_iReferenceField] = Point(viewpoint.m_ViewReferencePoint);
    m_asFields[s_iUpField] = Point(viewpoint.m_UpVector);
}

void XKTWMarloViewpointItem::setZoom(float zoom)
{
    m_asFields[s_iZoomField] = Number(zoom);
}

void XKTWMarloViewpointItem::setDescription(const QString& html)
{
    m_asFields[s_iDescriptionField] = html;
}

void XKTWMarloViewpointItem::setTitle(const QString& title)
{
    m_asFields[s_iTitleField] = title;
    setText(0, title);
}

void XKTWMarloViewpointItem::setSnapshot(const QImage& image)
{
    m_imgSnapshot = image;
    setIcon(0, QIcon(QPixmap::fromImage(XKFitIntoBox(image, XKMarloViewpointsPanel::s_iIconWidth,
                                                     XKMarloViewpointsPanel::s_iIconHeight))));
}

bool XKTWMarloViewpointItem::write(QIODevice& device, int index, bool snapshots,
                                   QString& failedFile)
{
    bool written = true;
    m_asFields[s_iSnapshotField].clear();
    const auto* file = qobject_cast<const QFile*>(&device);
    if (snapshots && file)
    {
        const QString name = QString::fromLatin1(XKMarloViewpointsPanel::s_strSnapshotPattern)
                                 .arg(index, 4, 10, QChar(u'0'));
        const QString path = QFileInfo(*file).absolutePath() + QDir::separator() + name;
        // The record names its snapshot file by its place in the list; a viewpoint whose
        // snapshot could not be rendered has no picture to write there.
        m_asFields[s_iSnapshotField] = name;
        if (!m_imgSnapshot.isNull() && !m_imgSnapshot.save(path, "JPG", s_iJpegQuality))
        {
            failedFile = path;
            written = false;
        }
    }
    QByteArray record;
    for (int k = 0; k < s_iNumFields; ++k)
        record += QByteArray(s_astrKeywords[k]) + m_asFields[size_t(k)].toUtf8() + '\n';
    device.write(record);
    return written;
}

XKMarloViewpointsPanel::XKMarloViewpointsPanel(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setupUi(this);
    const QString emptyHtml = m_pTEDescription->toHtml();
    m_asRemoveTexts << emptyHtml.left(emptyHtml.indexOf(QLatin1String("<p style")))
                    << QStringLiteral("</body></html>") << QStringLiteral("-qt-list-indent: 1;")
                    << QStringLiteral("-qt-paragraph-type:empty;")
                    << QStringLiteral("vertical-align:top;");
    m_asRemovePatterns << QStringLiteral("margin-top:([\\d]+)px;")
                       << QStringLiteral("margin-bottom:([\\d]+)px;")
                       << QStringLiteral("margin-left:([\\d]+)px;")
                       << QStringLiteral("margin-right:([\\d]+)px;")
                       << QStringLiteral("-qt-block-indent:([\\d]+);")
                       << QStringLiteral("text-indent:([\\d]+)px;")
                       << QStringLiteral(" style=\"\\s*\"");
    connect(m_pTWViewpoints, &QTreeWidget::itemSelectionChanged, this,
            &XKMarloViewpointsPanel::slotViewpointItemSelectionChanged);
    connect(m_pTBNew, &QToolButton::clicked, this, &XKMarloViewpointsPanel::slotCreateNewViewpoint);
    connect(m_pTBUpdate, &QToolButton::clicked, this,
            &XKMarloViewpointsPanel::slotUpdateSelectedViewpoint);
    connect(m_pLETitle, &QLineEdit::textEdited, this, &XKMarloViewpointsPanel::slotTitleEdited);
    connect(m_pTEDescription, &QTextEdit::textChanged, this,
            &XKMarloViewpointsPanel::slotDescriptionChanged);
    connect(m_pTEDescription, &QTextEdit::currentCharFormatChanged, this,
            &XKMarloViewpointsPanel::slotUpdateFontButtons);
    connect(m_pTBBold, &QToolButton::toggled, this, &XKMarloViewpointsPanel::slotBoldToggled);
    connect(m_pTBUp, &QToolButton::clicked, this, &XKMarloViewpointsPanel::slotViewpointUp);
    connect(m_pTBDown, &QToolButton::clicked, this, &XKMarloViewpointsPanel::slotViewpointDown);
    slotViewpointItemSelectionChanged();
}

XKMarloViewpointsPanel::~XKMarloViewpointsPanel()
{
    clearViewpoints();
}

bool XKMarloViewpointsPanel::isAutoShowRequested()
{
    return EnvironmentIsOn(s_strEnvAutoShow);
}

void XKMarloViewpointsPanel::clearViewpoints()
{
    m_pTWViewpoints->clear();
}

void XKMarloViewpointsPanel::takeViewpoint(XKTWMarloViewpointItem& item, XKView& view)
{
    BKFrameSet* frameSet = view.GetCurrentFrameSet();
    item.setCaseID(frameSet ? frameSet->GetID() : -1);
    const BKAnimationControl* animation = view.GetAnimationControl();
    const BKAnimationFrame* current =
        animation->GetNumAnimationFrames() > 0 ? animation->GetCurrentAnimationFrame() : nullptr;
    int index = current ? current->frameIndex : 0;
    if (!frameSet || index < 0 || index >= frameSet->GetNumFrames())
        index = 0;
    const BKFrame* frame =
        frameSet && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(index) : nullptr;
    item.setStateID(frame ? frame->GetStateID() : -1);
    if (const BKNavigationHandler* navigation = view.GetNavigationHandler())
    {
        item.setViewpoint(navigation->GetViewpoint());
        item.setZoom(navigation->GetZoomFactor());
    }
    BKQRGBImage image;
    BKString error;
    const BKIntPair size(s_iSnapshotWidth, s_iSnapshotHeight);
    if (!BKQRenderViewOffScreen(image, view, &size, &error, true))
        XKApplication::showErrorMessage(tr("Error while creating snapshot for viewpoint.") +
                                        QChar(u'\n') + BKQToQString(error));
    QImage picture;
    image.ToQImage(picture);
    item.setSnapshot(picture);
}

void XKMarloViewpointsPanel::slotCreateNewViewpoint()
{
    XKView* view = XKApplication::activeView();
    if (!view)
        return;
    m_pTWViewpoints->clearSelection();
    auto* item = new XKTWMarloViewpointItem(nullptr, XK_TW_MARLO_VIEWPOINT_ITEM);
    item->setTitle(tr("New viewpoint"));
    takeViewpoint(*item, *view);
    m_pTWViewpoints->addTopLevelItem(item);
    item->setSelected(true);
    m_pTWViewpoints->scrollToItem(item);
}

void XKMarloViewpointsPanel::slotUpdateSelectedViewpoint()
{
    if (XKView* view = XKApplication::activeView(); view && m_pCurrentItem)
        takeViewpoint(*m_pCurrentItem, *view);
}

void XKMarloViewpointsPanel::updateMoveButtons()
{
    const int count = m_pTWViewpoints->topLevelItemCount();
    const int index = m_pCurrentItem ? m_pTWViewpoints->indexOfTopLevelItem(m_pCurrentItem) : -1;
    m_pTBUp->setEnabled(count >= 2 && index >= 1);
    m_pTBDown->setEnabled(count >= 2 && index >= 0 && index < count - 1);
}

void XKMarloViewpointsPanel::slotViewpointItemSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_pTWViewpoints->selectedItems();
    if (selected.isEmpty())
    {
        m_pCurrentItem = nullptr;
        m_pGBDescription->setEnabled(false);
        m_pTBUpdate->setEnabled(false);
        updateMoveButtons();
        return;
    }
    m_pCurrentItem = dynamic_cast<XKTWMarloViewpointItem*>(selected.first());
    m_pGBDescription->setEnabled(true);
    m_pTBUpdate->setEnabled(true);
    updateMoveButtons();
    if (!m_pCurrentItem)
        return;
    m_pLETitle->setText(m_pCurrentItem->title());
    m_pTEDescription->setHtml(m_pCurrentItem->description());
}

void XKMarloViewpointsPanel::slotTitleEdited(const QString& text)
{
    if (!m_pCurrentItem)
        return;
    QPalette palette = m_pLETitle->palette();
    palette.setColor(QPalette::Active, QPalette::Base,
                     text.isEmpty() ? s_colTitleEmpty : s_colTitleValid);
    m_pLETitle->setPalette(palette);
    m_pCurrentItem->setTitle(text);
}

void XKMarloViewpointsPanel::slotDescriptionChanged()
{
    if (m_pCurrentItem)
        m_pCurrentItem->setDescription(m_pTEDescription->toHtml());
}

void XKMarloViewpointsPanel::slotBoldToggled(bool on)
{
    m_pTEDescription->setFontWeight(on ? QFont::Bold : QFont::Normal);
}

void XKMarloViewpointsPanel::slotUpdateFontButtons(const QTextCharFormat& format)
{
    const std::pair<QToolButton*, bool> states[] = {{m_pTBBold, format.fontWeight() >= QFont::Bold},
                                                    {m_pTBItalic, format.fontItalic()},
                                                    {m_pTBUnderlined, format.fontUnderline()}};
    for (const auto& [button, on] : states)
    {
        XKSignalBlocker blocker(button);
        button->setChecked(on);
    }
}

void XKMarloViewpointsPanel::moveCurrent(int step)
{
    const int index = m_pCurrentItem ? m_pTWViewpoints->indexOfTopLevelItem(m_pCurrentItem) : -1;
    const int other = index + step;
    if (index < 0 || other < 0 || other >= m_pTWViewpoints->topLevelItemCount())
        return;
    // The neighbour moves across the current row, which keeps its selection.
    QTreeWidgetItem* neighbour = m_pTWViewpoints->takeTopLevelItem(other);
    m_pTWViewpoints->insertTopLevelItem(index, neighbour);
    m_pTWViewpoints->scrollToItem(m_pCurrentItem);
    updateMoveButtons();
}

void XKMarloViewpointsPanel::slotViewpointUp()
{
    moveCurrent(-1);
}

void XKMarloViewpointsPanel::slotViewpointDown()
{
    moveCurrent(1);
}

QString XKMarloViewpointsPanel::cleanDescription(const QString& html) const
{
    QString text = html;
    for (const QString& remove : m_asRemoveTexts)
        if (!remove.isEmpty())
            text.remove(remove);
    for (const QString& pattern : m_asRemovePatterns)
        text.remove(QRegularExpression(pattern));
    text.replace(QChar(u'\n'), QChar(u' '));
    return text;
}

void XKMarloViewpointsPanel::exportViewpoints()
{
    const int count = m_pTWViewpoints->topLevelItemCount();
    if (count == 0)
        return;
    const bool snapshots = EnvironmentIsOn(s_strEnvExportSnapshots);
    const QString folder = QString::fromLocal8Bit(qgetenv(s_strEnvExportDir));
    if (folder.isEmpty())
        XKApplication::showErrorMessage(
            tr("Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR\nfor Marlo viewpoints not defined."));
    else if (!QFileInfo::exists(folder))
        XKApplication::showErrorMessage(tr("Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR\n'%1'\n"
                                           "for Marlo viewpoints does not exist.")
                                            .arg(folder));
    else
    {
        const QString fileName = folder + QDir::separator() + QLatin1String(s_strReportFileName);
        QFile file(fileName);
        // The first file that could not be written, shown once.
        QString failed;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed = fileName;
        else
        {
            for (int i = 0; i < count; ++i)
            {
                auto* item =
                    dynamic_cast<XKTWMarloViewpointItem*>(m_pTWViewpoints->topLevelItem(i));
                if (!item)
                    continue;
                item->setDescription(cleanDescription(item->description()));
                QString failedSnapshot;
                if (!item->write(file, i, snapshots, failedSnapshot) && failed.isEmpty())
                    failed = failedSnapshot;
            }
            const bool reportWritten = file.flush() && file.error() == QFileDevice::NoError;
            file.close();
            if (!reportWritten || file.error() != QFileDevice::NoError)
                failed = fileName;
        }
        if (!failed.isEmpty())
            XKApplication::showErrorMessage(UnableToWrite(failed));
    }
    clearViewpoints();
}
