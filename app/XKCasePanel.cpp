#include "XKCasePanel.h"

#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "BKOView.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKPanelSupport.h"

#include <QLocale>
#include <QMainWindow>
#include <QScreen>

namespace
{
// The rows of the overview's tables.
const char* const s_strTitleHead = "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr "
                                   "bgcolor=#dee3e7><td valign=center nowrap><font color=#314dad "
                                   "size=5><b>";
const char* const s_strTableHead = "<br><table border=0 cellpadding=2 cellspacing=0 width=100%>";
const char* const s_strRowHead = "<tr><td><font color=#555555>";
const char* const s_strCellTail = "</font></td><td>%1</td></tr>";

QString Escaped(const BKString& text)
{
    return BKQToQString(text).toHtmlEscaped();
}

// The name of the result info with the pair's result id; empty when there is none.
QString ResultName(const BKDataResultInfoINPArray& infos, const BKIntPair& ids)
{
    const BKDataResultInfo* info = ids.first >= 0 ? infos.GetByID(ids.first) : nullptr;
    return info ? Escaped(info->GetName()) : QString();
}

QString Row(const QString& label, const QString& cell)
{
    return QLatin1String(s_strRowHead) + label + QString::fromLatin1(s_strCellTail).arg(cell);
}

QString DateText(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

// The rows that say how the case is shown: none while no view case shows it.
QString DisplayRows(int caseID, const BKDatabaseMetaData* meta)
{
    const BKFrameSet* frameSet = XKFindCaseFrameSet(caseID);
    const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    if (!generator || !meta)
        return QString();
    QString rows;
    const BKIntPair fringe = generator->GetFringeResultID();
    if (fringe.first >= 0)
        rows += Row(XKCasePanel::tr("Fringes"), ResultName(meta->m_apScalarInfo, fringe));
    const BKIntPair contour = generator->GetContourResultID();
    if (contour.first >= 0)
        rows += Row(XKCasePanel::tr("Iso Contour"), ResultName(meta->m_apScalarInfo, contour));
    BKIntPairArray vectors;
    generator->GetVectorResultIDs(vectors);
    bool anyVector = false;
    QString cell;
    for (int i = 0; i < vectors.GetCount(); ++i)
    {
        if (i > 0)
            cell += QLatin1String("<br>");
        if (vectors.GetAt(i).first >= 0)
        {
            anyVector = true;
            cell += ResultName(meta->m_apVectorInfo, vectors.GetAt(i));
        }
    }
    if (anyVector)
        rows += Row(XKCasePanel::tr("Vectors"), cell);
    rows +=
        Row(XKCasePanel::tr("Num States"), QString::number(generator->GetStateIDs().GetCount()));
    return rows;
}
} // namespace

XKCasePanel::XKCasePanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    m_pTBCaseInfo->setFrameShape(QFrame::NoFrame);
    for (QToolButton* button : {m_pZoomInButton, m_pZoomOutButton})
        XKUseMonospaceFont(button);
    connect(m_pZoomInButton, &QToolButton::clicked, m_pTBCaseInfo,
            [this] { m_pTBCaseInfo->zoomIn(); });
    connect(m_pZoomOutButton, &QToolButton::clicked, m_pTBCaseInfo,
            [this] { m_pTBCaseInfo->zoomOut(); });
    connect(m_pChbShowLargeIcons, &QCheckBox::stateChanged, this,
            &XKCasePanel::slotChbShowLargeIconsChanged);
    connect(m_pTWCases, &QTreeWidget::itemSelectionChanged, this,
            &XKCasePanel::slotCaseItemSelectionChanged);
    m_pPBHelp->hide();
}

void XKCasePanel::clear()
{
    m_pTWCases->clear();
    m_pTBCaseInfo->clear();
}

void XKCasePanel::fillCaseTree()
{
    clear();
    const XKApplication* app = XKApplication::instance();
    if (!app)
        return;
    const QString date = app->fileDateTime() ? DateText(app->fileDateTime()->date()) : QString();
    for (const XKCaseInfo& info : app->cases())
    {
        auto* item = new XKTWCaseItem(m_pTWCases, XK_TW_CASE_ITEM);
        item->m_sName = info.m_strName;
        item->m_sLongText = info.m_strName + QChar(u'\n');
        bool found = false;
        const XKDatabaseInfo& database = app->databaseInfo(info.m_iDatabaseID, found);
        if (found && !database.m_strName.isEmpty() && database.m_strName != info.m_strName)
            item->m_sLongText += database.m_strName + QChar(u'\n');
        item->m_sLongText += date;
        item->setText(0, m_bShowLargeIcons ? item->m_sLongText : item->m_sName);
        item->setIcon(0, QIcon(QPixmap::fromImage(info.m_snapshot)));
        item->m_iCaseID = info.m_iCaseID;
        item->m_iDatabaseID = info.m_iDatabaseID;
        item->setData(0, Qt::UserRole, info.m_iCaseID);
    }
}

void XKCasePanel::selectCase(int caseID)
{
    auto* item = dynamic_cast<XKTWCaseItem*>(m_pTWCases->currentItem());
    if (!item || item->m_iCaseID != caseID)
    {
        item = nullptr;
        for (QTreeWidgetItemIterator it(m_pTWCases); *it && !item; ++it)
            if (auto* row = dynamic_cast<XKTWCaseItem*>(*it); row && row->m_iCaseID == caseID)
                item = row;
        if (!item)
            return;
        m_pTWCases->setCurrentItem(item);
        slotCaseItemSelectionChanged();
    }
    XKAPIViewWidget* widget = XKApplication::activeViewWidget();
    if (item->icon(0).isNull() && widget)
        connect(widget, &XKAPIViewWidget::signalPainted, this, &XKCasePanel::slotCasePainted,
                Qt::UniqueConnection);
}

void XKCasePanel::slotCasePainted()
{
    auto* widget = qobject_cast<XKAPIViewWidget*>(sender());
    if (!widget)
        return;
    const BKView* view = widget->GetView();
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    XKTWCaseItem* item = nullptr;
    if (frameSet && view->GetNumSuperimposedFrameSets() == 0)
        for (QTreeWidgetItemIterator it(m_pTWCases); *it && !item; ++it)
            if (auto* row = dynamic_cast<XKTWCaseItem*>(*it);
                row && row->m_iCaseID == frameSet->GetID())
                item = row;
    QMainWindow* window = XKApplication::mainWindowInstance();
    const QScreen* screen = window ? window->screen() : nullptr;
    if (item && item->icon(0).isNull() && window && widget->isVisibleTo(window) &&
        window->isActiveWindow() && screen &&
        screen->virtualGeometry().contains(window->geometry()))
    {
        BKQRGBImage image;
        QImage picture;
        if (widget->grabFrameBuffer(&image) && image.ToQImage(picture) && !picture.isNull())
            item->setIcon(
                0, QIcon(QPixmap::fromImage(XKFitIntoBox(picture, s_iIconWidth, s_iIconHeight))));
    }
    disconnect(widget, &XKAPIViewWidget::signalPainted, this, &XKCasePanel::slotCasePainted);
}

void XKCasePanel::slotChbShowLargeIconsChanged(int state)
{
    const bool detailed = state == Qt::Checked;
    if ((state != Qt::Checked && state != Qt::Unchecked) || detailed == m_bShowLargeIcons)
        return;
    if (detailed)
        m_pTWCases->setIconSize(m_largeIconSize);
    else
    {
        m_largeIconSize = m_pTWCases->iconSize();
        m_pTWCases->setIconSize(QSize(16, 16));
    }
    m_bShowLargeIcons = detailed;
    for (QTreeWidgetItemIterator it(m_pTWCases); *it; ++it)
        if (auto* row = dynamic_cast<XKTWCaseItem*>(*it))
            row->setText(0, detailed ? row->m_sLongText : row->m_sName);
}

void XKCasePanel::slotCaseItemSelectionChanged()
{
    const auto* item = dynamic_cast<const XKTWCaseItem*>(m_pTWCases->currentItem());
    if (!item)
        return;
    const QString html = caseOverview(item->m_iCaseID);
    if (!html.isEmpty())
        m_pTBCaseInfo->setHtml(html);
}

QString XKCasePanel::caseOverview(int caseID)
{
    const XKApplication* app = XKApplication::instance();
    if (!app)
        return QString();
    bool caseFound = false, databaseFound = false;
    const XKCaseInfo& info = app->caseInfo(caseID, caseFound);
    const XKDatabaseInfo& databaseInfo =
        caseFound ? app->databaseInfo(info.m_iDatabaseID, databaseFound) : XKDatabaseInfo();
    if (!caseFound || !databaseFound)
        return QString();
    BKKavrioAPIInstance* instance = app->GetKavrioAPIInstance();
    const BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    if (!data || data->GetNumDatabases() == 0)
        return tr("No information available.");
    const BKDatabase* database = XKFindDatabase(info.m_iDatabaseID);
    const BKDataInterface* reader = database ? database->GetInterface() : nullptr;
    const int type = reader ? reader->GetType() : XKApplication::s_iJrfReaderType;

    // Every text from the file is escaped; only the description keeps its markup.
    QString html = QLatin1String(s_strTitleHead);
    if (type == XKApplication::s_iJrfxReaderType)
        html += (info.m_strName.isEmpty() ? tr("JRFx Case %1").arg(caseID)
                                          : info.m_strName.toHtmlEscaped()) +
                QLatin1String("</b></td></tr></table>");
    else
        html += tr("JRF Case") + QLatin1String("</b></font></td></tr></table>");
    if (!info.m_strDescription.isEmpty())
        html += QLatin1String(s_strTableHead) + QLatin1String("<tr><td><font size=4>") +
                info.m_strDescription + QLatin1String("</font></td></tr></table>");
    html += QLatin1String(s_strTableHead) +
            QLatin1String("<tr bgcolor=#e7e7e7><td colspan=2><font color=#314dad size=4><b>") +
            tr("General Information") + QLatin1String("</b></font></td></tr>");

    const QString appName = app->vendorAppName().toHtmlEscaped();
    const QString vendor = app->vendorName().toHtmlEscaped();
    if (!appName.isEmpty() || !vendor.isEmpty())
        html += Row(tr("Application"), appName.isEmpty() || vendor.isEmpty()
                                           ? appName + vendor
                                           : appName + QLatin1String("<br>") + vendor);
    const QDateTime* when = app->fileDateTime();
    html += QLatin1String(s_strRowHead) + tr("Export Date") +
            QStringLiteral("</font></td><td>%1<br>%2</td></tr>")
                .arg(when ? DateText(when->date()) : QString(),
                     when ? QLocale().toString(when->time(), QLocale::ShortFormat) : QString());
    if (!databaseInfo.m_strName.isEmpty())
        html += Row(tr("Database"), databaseInfo.m_strName.toHtmlEscaped());
    html += DisplayRows(caseID, database ? database->GetMetaData() : nullptr);
    html += QLatin1String("</table>");
    return html;
}
