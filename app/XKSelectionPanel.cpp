#include "XKSelectionPanel.h"

#include "BKODisplayManager.h"
#include "BKOFrame.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKOSelection.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPanelSupport.h"
#include "XKTextBrowser.h"
#include "XKUIInputHint.h"
#include "XKView.h"
#include "XKViewCase.h"

#include <QUrl>

#include <climits>

namespace
{
const char* const kDefaultPage = "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr "
                                 "bgcolor=#dee3e7><td><font color=#314dad "
                                 "size=5><b>%1</b></td></tr></table>";

// The decimal int of the whole text; false for anything else, also for a number beyond
// the int range.
bool ReadInt(const QString& text, int& value)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A node or element label: "part:#item" (both from 1) names part and item by index, any
// other label is the item's ID. False for a label that is neither.
bool ReadItemLabel(const QString& label, int& partIndex, int& itemIndex, int& itemID)
{
    partIndex = itemIndex = itemID = -1;
    const int colon = label.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return ReadInt(label, itemID) && itemID >= 0;
    QString item = label.mid(colon + 1);
    if (!item.startsWith(QLatin1Char('#')))
        return false;
    item.remove(0, 1);
    int part = 0;
    int number = 0;
    if (!ReadInt(label.left(colon), part) || !ReadInt(item, number) || part < 1 || number < 1)
        return false;
    partIndex = part - 1;
    itemIndex = number - 1;
    return true;
}
} // namespace

XKSelectionPanel::XKSelectionPanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    for (QToolButton* button : {m_pZoomInButton, m_pZoomOutButton})
        XKUseMonospaceFont(button);
    connect(m_pChbTabsOnTop, &QCheckBox::stateChanged, this,
            &XKSelectionPanel::slotChbTabsOnTopChanged);
    for (XKTextBrowser* browser : {m_pTBPart, m_pTBElement, m_pTBNode})
    {
        connect(browser, &QTextBrowser::anchorClicked, this, &XKSelectionPanel::slotAnchorClicked);
        connect(m_pZoomInButton, &QToolButton::clicked, browser, [browser] { browser->zoomIn(); });
        connect(m_pZoomOutButton, &QToolButton::clicked, browser,
                [browser] { browser->zoomOut(); });
    }
    connect(m_pTBNode, &XKTextBrowser::signalZoomedByKey, this,
            &XKSelectionPanel::slotTBNodeZoomedByKey);
    connect(m_pTBPart, &XKTextBrowser::signalZoomedByKey, this,
            &XKSelectionPanel::slotTBPartZoomedByKey);
    connect(m_pTBElement, &XKTextBrowser::signalZoomedByKey, this,
            &XKSelectionPanel::slotTBElementZoomedByKey);
    m_strNoPartSelected = QString::fromLatin1(kDefaultPage).arg(tr("No part selected."));
    m_strNoElementSelected = QString::fromLatin1(kDefaultPage).arg(tr("No element selected."));
    m_strNoNodeSelected = QString::fromLatin1(kDefaultPage).arg(tr("No node selected."));
    m_pHelpButton->hide();
}

int XKSelectionPanel::tabOfSelectAction(int code)
{
    return code == XKMA_SELECT_PART      ? s_iPartTab
           : code == XKMA_SELECT_ELEMENT ? s_iElementTab
           : code == XKMA_SELECT_NODE    ? s_iNodeTab
                                         : -1;
}

int XKSelectionPanel::selectActionOfTab(int tab)
{
    return tab == s_iPartTab      ? XKMA_SELECT_PART
           : tab == s_iElementTab ? XKMA_SELECT_ELEMENT
           : tab == s_iNodeTab    ? XKMA_SELECT_NODE
                                  : XKMA_UNSET;
}

void XKSelectionPanel::setDefaultPages()
{
    m_pTBPart->setHtml(m_strNoPartSelected);
    m_pTBElement->setHtml(m_strNoElementSelected);
    m_pTBNode->setHtml(m_strNoNodeSelected);
}

void XKSelectionPanel::clear()
{
    m_pLblActiveCase->clear();
    setDefaultPages();
}

XKViewCase* XKSelectionPanel::viewCaseOf(int caseID)
{
    BKKavrioAPIInstance* instance = BKGetAPIInstance();
    auto* display =
        instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    BKFrameSetManager* frameSets = display ? display->GetFrameSetManager() : nullptr;
    return frameSets ? dynamic_cast<XKViewCase*>(frameSets->FindFrameSet(caseID)) : nullptr;
}

bool XKSelectionPanel::showInfo(int caseID, int kind, bool details, XKTextBrowser* browser,
                                bool keepOnBlank)
{
    const XKViewCase* viewCase = viewCaseOf(caseID);
    const BKSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    const BKSelectItem* item = selection ? selection->GetItem(0) : nullptr;
    if (!item || selection->GetItemType() != kind)
        return false;
    const QString page = BKQToQString(viewCase->infoPage(kind, *item, details));
    if (!keepOnBlank || !page.trimmed().isEmpty())
        browser->setHtml(page);
    return true;
}

bool XKSelectionPanel::showPartInfo(int caseID)
{
    return showInfo(caseID, BK_PICK_ITEM_PART, m_bElementDetails, m_pTBPart, true);
}

bool XKSelectionPanel::showElementInfo(int caseID)
{
    return showInfo(caseID, BK_PICK_ITEM_ELEMENT, m_bElementDetails, m_pTBElement, false);
}

bool XKSelectionPanel::showNodeInfo(int caseID)
{
    return showInfo(caseID, BK_PICK_ITEM_NODE, m_bNodeDetails, m_pTBNode, false);
}

void XKSelectionPanel::slotChbTabsOnTopChanged(int state)
{
    if (state == Qt::Checked)
        m_pTabWidget->setTabPosition(QTabWidget::North);
    else if (state == Qt::Unchecked)
        m_pTabWidget->setTabPosition(QTabWidget::West);
}

void XKSelectionPanel::slotAnchorClicked(const QUrl& url)
{
    XKViewCase* viewCase = viewCaseOf(m_iShownCaseID);
    const BKSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    if (!selection || selection->GetNumItems() == 0)
        return;
    // The pages' links are fragments only; labels such as "3:#17" hold a second "#".
    const QString link = url.scheme().isEmpty() && url.path().isEmpty()
                             ? QLatin1Char('#') + url.fragment(QUrl::FullyDecoded)
                             : url.toString();
    const int tab = m_pTabWidget->currentIndex();
    const bool showDetails = link.endsWith(QLatin1String("#details"));
    if (showDetails || link.endsWith(QLatin1String("#nodetails")))
    {
        if (tab == s_iElementTab && m_bElementDetails != showDetails)
        {
            m_bElementDetails = showDetails;
            showElementInfo(m_iShownCaseID);
        }
        else if (tab == s_iNodeTab && m_bNodeDetails != showDetails)
        {
            m_bNodeDetails = showDetails;
            showNodeInfo(m_iShownCaseID);
        }
        return;
    }
    followItemLink(*viewCase, link);
}

void XKSelectionPanel::followItemLink(XKViewCase& viewCase, const QString& link)
{
    BKSelectionManager& selection = *viewCase.GetSelectionManager();
    const QStringList fields = link.split(QLatin1Char(','));
    if (link.startsWith(QLatin1String("#PART")))
    {
        int partID = -1;
        if (fields.size() < 2 || !ReadInt(fields[1], partID))
            return;
        BKIntArray partIDs;
        const int records = viewCase.GetNumPartAttributes();
        if (records > 0)
            viewCase.GetPartIDs(0, records - 1, partIDs, nullptr);
        BKSelectItem item;
        item.m_part.Set(partIDs.Find(partID, 0, true), partID);
        selection.SetItemType(BK_PICK_ITEM_PART);
        selection.Add(item);
        showSelectionInViews(selection);
        showPartInfo(m_iShownCaseID);
        m_pTabWidget->setCurrentIndex(s_iPartTab);
        return;
    }
    const bool node = link.startsWith(QLatin1String("#NODE"));
    if (!node && !link.startsWith(QLatin1String("#ELEMENT")))
        return;
    if (fields.size() < 2)
        return;
    const int dollar = fields[1].lastIndexOf(QLatin1Char('$'));
    int partID = -1;
    int item[2] = {-1, -1};
    int part[2] = {-1, -1};
    if (dollar < 0 || !ReadInt(fields[1].mid(dollar + 1), partID) ||
        !ReadItemLabel(fields[1].left(dollar), part[0], item[0], item[1]))
        return;
    part[1] = partID;
    const int type = node ? BK_PICK_ITEM_NODE : BK_PICK_ITEM_ELEMENT;
    selection.SetItemType(type);
    XKView* active = XKApplication::activeView();
    viewCase.SelectNumberedItem(type, active ? active->GetCurrentFrame() : nullptr, item, part, -1);
    showSelectionInViews(selection);
    if (node)
        showNodeInfo(m_iShownCaseID);
    else
        showElementInfo(m_iShownCaseID);
    m_pTabWidget->setCurrentIndex(node ? s_iNodeTab : s_iElementTab);
}

void XKSelectionPanel::showSelectionInViews(BKSelectionManager& selection) const
{
    // Labelled as a pick in the view labels it, and drawn at once: the views no longer show
    // the item selected before.
    selection.SetLabelPrefix(
        BKQFromQString(XKAPIViewWidget::selectionLabelPrefix(selection.GetItemType())));
    XKRepaintCaseViews(m_iShownCaseID);
}

void XKSelectionPanel::slotTBNodeZoomedByKey(bool zoomedIn)
{
    for (XKTextBrowser* browser : {m_pTBPart, m_pTBElement})
        zoomedIn ? browser->zoomIn(1) : browser->zoomOut(1);
}

void XKSelectionPanel::slotTBPartZoomedByKey(bool zoomedIn)
{
    for (XKTextBrowser* browser : {m_pTBNode, m_pTBElement})
        zoomedIn ? browser->zoomIn(1) : browser->zoomOut(1);
}

void XKSelectionPanel::slotTBElementZoomedByKey(bool zoomedIn)
{
    for (XKTextBrowser* browser : {m_pTBPart, m_pTBNode})
        zoomedIn ? browser->zoomIn(1) : browser->zoomOut(1);
}

void XKSelectionPanel::slotSelectionFinished(BKint caseID)
{
    if (caseID != m_iShownCaseID)
        clear();
    m_iShownCaseID = caseID;
    bool found = false;
    const XKApplication* app = XKApplication::instance();
    const XKCaseInfo* info = app ? &app->caseInfo(caseID, found) : nullptr;
    m_pLblActiveCase->setText(found ? info->m_strName : QString());

    const int current = m_pTabWidget->currentIndex();
    if (current < s_iPartTab || current > s_iNodeTab)
        return;
    // The current tab shows the selection when it is of its kind; every other tab, and the
    // current one otherwise, its default page.
    const bool shown = current == s_iPartTab      ? showPartInfo(caseID)
                       : current == s_iElementTab ? showElementInfo(caseID)
                                                  : showNodeInfo(caseID);
    if (current != s_iPartTab || !shown)
        m_pTBPart->setHtml(m_strNoPartSelected);
    if (current != s_iElementTab || !shown)
        m_pTBElement->setHtml(m_strNoElementSelected);
    if (current != s_iNodeTab || !shown)
        m_pTBNode->setHtml(m_strNoNodeSelected);
    if (auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance()))
        window->setSelectMouseAction(selectActionOfTab(current));
}
