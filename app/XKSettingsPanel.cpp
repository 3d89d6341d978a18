#include "XKSettingsPanel.h"

#include "BKODatabase.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPartAttributes.h"
#include "BKOProperty.h"
#include "BKOView.h"
#include "XKApplication.h"
#include "XKPanelSupport.h"
#include "XKPreferences.h"
#include "XKTWCases.h"
#include "XKView.h"

#include <QButtonGroup>
#include <QDockWidget>
#include <QGridLayout>
#include <QLocale>
#include <QMenu>

namespace
{
// Part draw styles 0 surface, 1 lines, 2 points, 3 outline and 4 hidden lines have a
// button each; 5 (hidden) and 6 (none) have none. Mesh lines go only on surfaces.
constexpr int s_iNumDrawStyleButtons = 5;
constexpr int s_iSurfaceStyle = 0;

bool IsPartRoot(const XKTWPartItem& row)
{
    return row.m_partKey.pair.second == -1;
}

// The part-attribute record of a part row; null for the root and for a row whose frame
// set or record is missing.
BKFrameSetPartAttributes* PartAttributes(const QTreeWidgetItem* item, BKFrameSet** frameSet)
{
    const auto* row = dynamic_cast<const XKTWPartItem*>(item);
    BKFrameSet* owner = row && !IsPartRoot(*row) ? XKFindCaseFrameSet(row->m_iCaseID) : nullptr;
    if (frameSet)
        *frameSet = owner;
    return owner ? owner->FindPartAttributes(row->m_partKey) : nullptr;
}

// A flag combined over rows: 0 or 1 while they agree, 255 when they differ.
void Combine(unsigned char& combined, bool value, bool first)
{
    if (first)
        combined = value ? 1 : 0;
    else if (combined != (value ? 1 : 0))
        combined = 255;
}

void SetBox(QAbstractButton* button, unsigned char combined)
{
    auto* box = static_cast<QCheckBox*>(button);
    XKSignalBlocker blocker(box);
    box->setTristate(combined == 255);
    box->setCheckState(XKApplication::toCheckState(combined));
}
} // namespace

XKSettingsPanel::XKSettingsPanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    m_pBGPartDrawStyle = new QButtonGroup(this);
    m_pBGPartDrawStyle->setExclusive(true);
    QAbstractButton* const styleButtons[s_iNumDrawStyleButtons] = {
        m_pRBDrawAsSurface, m_pRBDrawAsLines, m_pRBDrawAsPoints, m_pRBDrawAsOutlines,
        m_pRBDrawAsHiddenLines};
    for (int style = 0; style < s_iNumDrawStyleButtons; ++style)
        m_pBGPartDrawStyle->addButton(styleButtons[style], style);
    connect(m_pBGPartDrawStyle, &QButtonGroup::idClicked, this,
            &XKSettingsPanel::slotPartDrawStyleButtonClicked);
    m_pBGSetDrawStyle = new QButtonGroup(this);
    m_pBGSetDrawStyle->setExclusive(true);
    m_pBGSurfaceStyle = new QButtonGroup(this);
    m_pBGSurfaceStyle->setExclusive(false);
    m_pBGSurfaceStyle->addButton(m_pChbPartVisible, BK_PB_PA_VISIBLE);
    m_pBGSurfaceStyle->addButton(m_pChbShowMesh, BK_PB_PA_MESH);
    m_pBGSurfaceStyle->addButton(m_pChbShowOutlineMesh, BK_PB_PA_OUTLINE_MESH);
    connect(m_pBGSurfaceStyle, &QButtonGroup::idClicked, this,
            &XKSettingsPanel::slotSurfaceStyleButtonClicked);

    connect(m_pTWParts, &QTreeWidget::itemClicked, this, &XKSettingsPanel::slotPartItemClicked);
    connect(m_pTWParts, &QTreeWidget::itemSelectionChanged, this,
            &XKSettingsPanel::slotPartItemSelectionChanged);
    connect(m_pChbTabsOnTop, &QCheckBox::stateChanged, this,
            &XKSettingsPanel::slotChbTabsOnTopChanged);
    connect(m_pChbPartSettingsAsContextMenu, &QCheckBox::stateChanged, this,
            &XKSettingsPanel::slotChbPartSettingsAsContextMenu);
    connect(m_pTWParts, &QWidget::customContextMenuRequested, this,
            &XKSettingsPanel::slotPartContextMenuRequested);
    connect(m_pTWSets, &QTreeWidget::itemClicked, this, &XKSettingsPanel::slotSetItemClicked);
    connect(m_pTWSets, &QTreeWidget::itemSelectionChanged, this,
            &XKSettingsPanel::slotSetItemSelectionChanged);
    connect(m_pTWSets, &QWidget::customContextMenuRequested, this,
            &XKSettingsPanel::slotSetContextMenuRequested);
    for (QTreeWidget* table : {m_pTWParts, m_pTWSets})
    {
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        table->expandAll();
    }
    if (XKPreferences::partSettingsAsContextMenu)
        m_pChbPartSettingsAsContextMenu->setChecked(true);
    m_pTabWidget->removeTab(2);
    buildSetControls();
    if (auto* dock = qobject_cast<QDockWidget*>(parent))
    {
        connect(dock, &QDockWidget::visibilityChanged, m_pTWParts, &QTreeWidget::clearSelection);
        connect(dock, &QDockWidget::visibilityChanged, this,
                &XKSettingsPanel::slotUnHighlightAllParts);
    }
    m_pHelpButton->hide();
}

XKSettingsPanel::~XKSettingsPanel()
{
    clear();
    delete m_pSetContextMenu;
    delete m_pPartContextMenu;
}

void XKSettingsPanel::clear()
{
    for (QTreeWidget* table : {m_pTWParts, m_pTWSets})
        while (table->topLevelItemCount() > 0)
            table->takeTopLevelItem(0);
    qDeleteAll(m_mapPartRoots);
    qDeleteAll(m_mapSetRoots);
    m_mapPartRoots.clear();
    m_mapSetRoots.clear();
    m_pTWParts->clear();
    m_pTWSets->clear();
}

namespace
{
QList<QTreeWidgetItem*> AllItems(QTreeWidget* table)
{
    QList<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(table); *it; ++it)
        rows.append(*it);
    return rows;
}
} // namespace

QList<QTreeWidgetItem*> XKSettingsPanel::allPartItems() const
{
    return AllItems(m_pTWParts);
}

QList<QTreeWidgetItem*> XKSettingsPanel::allSetItems() const
{
    return AllItems(m_pTWSets);
}

QList<QTreeWidgetItem*> XKSettingsPanel::selectedOrAll(QTreeWidget* table, bool& rootSelected) const
{
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    rootSelected = false;
    for (const QTreeWidgetItem* row : selected)
    {
        const auto* part = dynamic_cast<const XKTWPartItem*>(row);
        const auto* set = dynamic_cast<const XKTWSetItem*>(row);
        rootSelected = rootSelected || (part && IsPartRoot(*part)) || (set && set->m_iSetID == -1);
    }
    return rootSelected ? AllItems(table) : selected;
}

void XKSettingsPanel::updatePartControls(const QList<QTreeWidgetItem*>& rows, bool writeRowStates,
                                         bool updateButtons)
{
    if (rows.isEmpty())
    {
        m_pGBDrawStyle->setEnabled(false);
        return;
    }
    m_pGBDrawStyle->setEnabled(true);
    QTreeWidgetItem* root = nullptr;
    unsigned char visible = 0, mesh = 0, outlineMesh = 0;
    int style = -1;
    bool first = true;
    for (QTreeWidgetItem* row : rows)
    {
        const auto* part = dynamic_cast<const XKTWPartItem*>(row);
        if (part && IsPartRoot(*part))
        {
            root = row;
            continue;
        }
        const BKFrameSetPartAttributes* record = PartAttributes(row, nullptr);
        if (!record)
            continue;
        const BKPartDrawAttributes& draw = record->GetDrawAttributes();
        Combine(visible, draw.GetVisible(), first);
        Combine(mesh, draw.GetMesh(), first);
        Combine(outlineMesh, draw.GetOutlineMesh(), first);
        if (first)
            style = draw.GetDrawStyle();
        else if (style != draw.GetDrawStyle())
            style = -1;
        first = false;
        if (writeRowStates)
            row->setCheckState(0, draw.GetVisible() ? Qt::Checked : Qt::Unchecked);
    }
    if (updateButtons && style != -1)
    {
        if (QAbstractButton* button = m_pBGPartDrawStyle->button(style))
            button->setChecked(true);
        m_pChbShowMesh->setEnabled(style == s_iSurfaceStyle);
        m_pChbShowOutlineMesh->setEnabled(style == s_iSurfaceStyle);
    }
    if (writeRowStates && root)
    {
        root->setCheckState(0, XKApplication::toCheckState(visible));
        m_iAllPartsCheckState = root->checkState(0);
    }
    if (updateButtons)
    {
        SetBox(m_pChbPartVisible, visible);
        SetBox(m_pChbShowMesh, mesh);
        SetBox(m_pChbShowOutlineMesh, outlineMesh);
    }
}

bool XKSettingsPanel::applyPartProperty(const QList<QTreeWidgetItem*>& rows,
                                        const BKPropertyValue& value)
{
    BKFrameSet* frameSet = nullptr;
    for (const QTreeWidgetItem* row : rows)
        if (PartAttributes(row, &frameSet))
            break;
    if (!frameSet)
        return false;
    bool changed = false;
    for (const QTreeWidgetItem* row : rows)
    {
        const auto* part = dynamic_cast<const XKTWPartItem*>(row);
        BKFrameSetPartAttributes* record =
            part && !IsPartRoot(*part) ? frameSet->FindPartAttributes(part->m_partKey) : nullptr;
        if (record)
            changed = record->ApplyProperty(value) || changed;
    }
    if (changed)
        XKRepaintActiveView();
    return changed;
}

void XKSettingsPanel::highlightParts(const QList<QTreeWidgetItem*>& rows)
{
    bool changed = false;
    BKFrameSet* frameSet = nullptr;
    for (const QTreeWidgetItem* row : rows)
        if (PartAttributes(row, &frameSet))
            break;
    if (!frameSet)
    {
        XKView* view = XKApplication::activeView();
        BKFrameSet* current = view ? view->GetCurrentFrameSet() : nullptr;
        if (current && rows.isEmpty())
            changed = current->SetPartAttributeBool(BK_PB_PA_HIGHLIGH, false, 0, -1);
    }
    else
    {
        changed = frameSet->SetPartAttributeBool(BK_PB_PA_HIGHLIGH, false, 0, -1);
        for (const QTreeWidgetItem* row : rows)
            if (BKFrameSetPartAttributes* record = PartAttributes(row, nullptr))
                changed = record->GetDrawAttributes().SetHighlight(true) || changed;
    }
    if (changed)
        XKRepaintActiveView();
}

void XKSettingsPanel::showPartRoot(int caseID)
{
    QTreeWidgetItem* root = m_mapPartRoots.value(caseID);
    if (!root)
    {
        auto* allParts = new XKTWPartItem(nullptr, XK_TW_PART_ITEM);
        allParts->setText(0, tr("All parts"));
        root = allParts;
        bool found = false;
        for (const XKPartListEntry& entry : XKApplication::instance()->casePartList(caseID, found))
        {
            auto* row = new XKTWPartItem(root, XK_TW_PART_ITEM);
            row->m_iCaseID = entry.m_iCaseID;
            row->m_iDatabaseID = entry.m_iDatabaseID;
            row->m_partKey = entry.m_partKey;
            row->setText(0, entry.m_strName);
            row->setToolTip(0, XKPlainToolTip(entry.m_strDescription.isEmpty()
                                                  ? entry.m_strName
                                                  : entry.m_strDescription));
        }
        QList<QTreeWidgetItem*> rows{root};
        for (int i = 0; i < root->childCount(); ++i)
            rows.append(root->child(i));
        updatePartControls(rows, true, false);
        m_mapPartRoots.insert(caseID, root);
    }
    if (m_pTWParts->topLevelItem(0) != root)
    {
        if (m_pTWParts->topLevelItemCount() > 0)
            m_pTWParts->takeTopLevelItem(0);
        m_pTWParts->insertTopLevelItem(0, root);
        m_pTWParts->expandAll();
        m_pTWParts->clearSelection();
    }
    // The box state of the root now shown, which a later click compares with.
    m_iAllPartsCheckState = root->checkState(0);
}

void XKSettingsPanel::slotActiveCaseChanged(int caseID)
{
    XKApplication* app = XKApplication::instance();
    bool found = false;
    const XKCaseInfo& info = app ? app->caseInfo(caseID, found) : XKCaseInfo();
    if (!found)
        return;
    m_pLblActiveCase->setText(info.m_strName);
    showPartRoot(caseID);
    showSetRoot(caseID);
}

void XKSettingsPanel::slotPartItemSelectionChanged()
{
    bool rootSelected = false;
    const QList<QTreeWidgetItem*> rows = selectedOrAll(m_pTWParts, rootSelected);
    updatePartControls(rows, false, true);
    highlightParts(rows);
    m_pGBDrawStyle->setEnabled(true);
}

void XKSettingsPanel::slotUnHighlightAllParts()
{
    const QTreeWidgetItem* first = m_pTWParts->topLevelItem(0);
    const auto* below =
        first ? dynamic_cast<const XKTWPartItem*>(m_pTWParts->itemBelow(first)) : nullptr;
    BKFrameSet* frameSet = below ? XKFindCaseFrameSet(below->m_iCaseID) : nullptr;
    if (frameSet && frameSet->SetPartAttributeBool(BK_PB_PA_HIGHLIGH, false, 0, -1))
        XKRepaintActiveView();
}

void XKSettingsPanel::slotPartItemClicked(QTreeWidgetItem* item, int)
{
    const auto* row = dynamic_cast<const XKTWPartItem*>(item);
    if (!row)
        return;
    const bool root = IsPartRoot(*row);
    if (root && item->checkState(0) == m_iAllPartsCheckState)
        return;
    BKPropertyValue visible(BK_PB_PA_VISIBLE);
    visible.SetBool(item->checkState(0) != Qt::Unchecked);
    if (!applyPartProperty(root ? allPartItems() : QList<QTreeWidgetItem*>{item}, visible))
        return;
    updatePartControls(allPartItems(), true, root);
    if (!root)
        updatePartControls({item}, false, true);
}

void XKSettingsPanel::slotPartDrawStyleButtonClicked(int style)
{
    bool rootSelected = false;
    BKPropertyValue value(BK_PI_PA_DRAW_STYLE);
    value.SetInt(style);
    if (applyPartProperty(selectedOrAll(m_pTWParts, rootSelected), value))
        updatePartControls(allPartItems(), false, true);
}

void XKSettingsPanel::slotSurfaceStyleButtonClicked(int propertyID)
{
    auto* box = qobject_cast<QCheckBox*>(m_pBGSurfaceStyle->button(propertyID));
    if (!box || box->checkState() == Qt::PartiallyChecked)
        return;
    bool rootSelected = false;
    const QList<QTreeWidgetItem*> rows = selectedOrAll(m_pTWParts, rootSelected);
    BKPropertyValue value(propertyID);
    value.SetBool(box->checkState() == Qt::Checked);
    if (!applyPartProperty(rows, value))
        return;
    updatePartControls(allPartItems(), true, rootSelected);
    if (!rootSelected)
        updatePartControls(m_pTWParts->selectedItems(), false, true);
}

void XKSettingsPanel::slotPartContextMenuRequested(const QPoint& pos)
{
    QTreeWidgetItem* row = m_pTWParts->itemAt(pos);
    if (!row)
    {
        XKView* view = XKApplication::activeView();
        if (BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr)
        {
            frameSet->SetPartAttributeBool(BK_PB_PA_HIGHLIGH, false, 0, -1);
            view->repaintLinkedViews(false);
        }
        m_pTWParts->clearSelection();
        m_pGBDrawStyle->setEnabled(false);
    }
    else if (m_pPartContextMenu && dynamic_cast<const XKTWPartItem*>(row))
        m_pPartContextMenu->exec(m_pTWParts->viewport()->mapToGlobal(pos));
}

void XKSettingsPanel::slotChbTabsOnTopChanged(int state)
{
    if (state == Qt::Checked)
        m_pTabWidget->setTabPosition(QTabWidget::North);
    else if (state == Qt::Unchecked)
        m_pTabWidget->setTabPosition(QTabWidget::West);
}

void XKSettingsPanel::slotChbPartSettingsAsContextMenu(int state)
{
    if (state == Qt::Checked && !m_pPartContextMenu)
    {
        m_pTableAndDrawStyleLayout->removeWidget(m_pGBDrawStyle);
        m_pPartContextMenu = new QMenu(nullptr);
        auto* grid = new QGridLayout(m_pPartContextMenu);
        grid->addWidget(m_pGBDrawStyle, 0, 0);
        XKPreferences::partSettingsAsContextMenu = true;
    }
    else if (state == Qt::Unchecked && m_pPartContextMenu)
    {
        m_pPartContextMenu->hide();
        m_pPartContextMenu->layout()->removeWidget(m_pGBDrawStyle);
        m_pTableAndDrawStyleLayout->addWidget(m_pGBDrawStyle, 0, 1);
        m_pGBDrawStyle->show();
        delete m_pPartContextMenu;
        m_pPartContextMenu = nullptr;
        XKPreferences::partSettingsAsContextMenu = false;
    }
}

void XKSettingsPanel::slotSetDisplacementScaling()
{
    bool ok = false;
    const float factor = QLocale::c().toFloat(m_pDisplacementScaling->text().trimmed(), &ok);
    BKFrameSetManager* manager = XKFrameSetManager();
    if (!ok || !(factor > 0.0f) || !manager)
        return;
    for (int i = 0; i < manager->GetNumFrameSets(); ++i)
    {
        BKFrameSet* frameSet = manager->GetFrameSet(i);
        const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        BKDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
        if (!generator || !database)
            continue;
        const int displacement = generator->GetDisplacementResultID();
        database->SetDisplacementScaleFactor(factor, displacement, BKIntPair(-1, -1));
        manager->OnDisplacementScaleChanged(displacement);
    }
    XKRepaintActiveView();
}
