// The settings panel's element-set tab: set visibility and the set mode of the frame
// generator of the active case, which builds its display model again after a change.
#include "XKSettingsPanel.h"

#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "XKApplication.h"
#include "XKPanelSupport.h"
#include "XKStatusBar.h"
#include "XKTWCases.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QMenu>

namespace
{
// Set modes of the frame generator: every element, those of the visible sets, those of the
// invisible sets.
constexpr int s_iIgnoreSets = 0;
constexpr int s_iSetsTab = 1;

BKFrameGenerator* Generator(const BKFrameSet* frameSet)
{
    return frameSet ? frameSet->GetFrameGenerator() : nullptr;
}

// The frame set of the first set row's case (root rows skipped); null when there is none.
BKFrameSet* FirstSetFrameSet(const QList<QTreeWidgetItem*>& rows)
{
    for (const QTreeWidgetItem* item : rows)
        if (const auto* row = dynamic_cast<const XKTWSetItem*>(item); row && row->m_iSetID != -1)
            return XKFindCaseFrameSet(row->m_iCaseID);
    return nullptr;
}

// Every set id of the case: those of the root's rows, which list the file's sets (the
// database's set manager holds only the sets read so far).
BKIntArray AllSetIDs(const QTreeWidgetItem& root)
{
    BKIntArray ids;
    for (int i = 0; i < root.childCount(); ++i)
        if (const auto* row = dynamic_cast<const XKTWSetItem*>(root.child(i)))
            ids.Add(row->m_iSetID);
    return ids;
}

// Makes every set visible (or none); false when the list already was so.
bool SetAllVisible(BKFrameGenerator& generator, const QTreeWidgetItem& root, bool visible)
{
    if (visible)
    {
        if (generator.GetVisibleSetIDs().GetCount() == root.childCount())
            return false;
        generator.SetVisibleSetIDs(AllSetIDs(root));
        return true;
    }
    if (generator.GetVisibleSetIDs().GetCount() == 0)
        return false;
    generator.SetVisibleSetIDs(BKIntArray());
    return true;
}

// Adds or removes a set id; whether the list changed.
bool SetVisible(BKFrameGenerator& generator, int setID, bool visible)
{
    const int before = generator.GetVisibleSetIDs().GetCount();
    if (visible)
        generator.AddVisibleSetID(setID);
    else
        generator.RemoveVisibleSetID(setID);
    return generator.GetVisibleSetIDs().GetCount() != before;
}
} // namespace

void XKSettingsPanel::buildSetControls()
{
    m_pBGSetDrawStyle->addButton(m_pRBIgnoreSets, 0);
    m_pBGSetDrawStyle->addButton(m_pRBShowVisibleSets, 1);
    m_pBGSetDrawStyle->addButton(m_pRBShowInvisibleSets, 2);
    connect(m_pBGSetDrawStyle, &QButtonGroup::idClicked, this,
            &XKSettingsPanel::slotSetDrawStyleButtonClicked);
    m_pSetContextMenu = new QMenu(nullptr);
    auto* grid = new QGridLayout(m_pSetContextMenu);
    m_pChbSetVisible = new QCheckBox(tr("Visible"), m_pSetContextMenu);
    m_pChbSetVisible->setIcon(QIcon(QStringLiteral(":/draw_style_visible_24x24.png")));
    m_pChbSetVisible->setIconSize(QSize(24, 24));
    grid->addWidget(m_pChbSetVisible, 0, 0);
    connect(m_pChbSetVisible, &QCheckBox::stateChanged, this, &XKSettingsPanel::slotChbSetVisible);
}

void XKSettingsPanel::updateSetCheckStates(const QList<QTreeWidgetItem*>& rows, bool writeRowStates)
{
    const BKFrameGenerator* generator = Generator(FirstSetFrameSet(rows));
    if (!generator)
        return;
    const BKIntArray& visibleIDs = generator->GetVisibleSetIDs();
    unsigned char combined = 0;
    bool first = true;
    QTreeWidgetItem* root = nullptr;
    for (QTreeWidgetItem* item : rows)
    {
        const auto* row = dynamic_cast<const XKTWSetItem*>(item);
        if (!row)
            continue;
        if (row->m_iSetID == -1)
        {
            root = item;
            continue;
        }
        const bool visible = visibleIDs.Find(row->m_iSetID) >= 0;
        if (first)
            combined = visible ? 1 : 0;
        else if (combined != (visible ? 1 : 0))
            combined = 255;
        first = false;
        if (writeRowStates)
            item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
    }
    if (writeRowStates && root)
    {
        root->setCheckState(0, XKApplication::toCheckState(combined));
        m_iAllSetsCheckState = root->checkState(0);
    }
}

void XKSettingsPanel::showSetRoot(int caseID)
{
    QTreeWidgetItem* root = m_mapSetRoots.value(caseID);
    if (!root)
    {
        auto* allSets = new XKTWSetItem(nullptr, XK_TW_SET_ITEM);
        allSets->m_iCaseID = caseID;
        allSets->setText(0, tr("All sets"));
        root = allSets;
        bool found = false;
        for (const XKSetListEntry& entry : XKApplication::instance()->caseSetList(caseID, found))
        {
            auto* row = new XKTWSetItem(root, XK_TW_SET_ITEM);
            row->m_iCaseID = entry.m_iCaseID;
            row->m_iDatabaseID = entry.m_iDatabaseID;
            row->m_iSetID = entry.m_iSetID;
            row->setText(0, entry.m_strName);
            row->setToolTip(0, XKPlainToolTip(entry.m_strName));
        }
        QList<QTreeWidgetItem*> rows{root};
        for (int i = 0; i < root->childCount(); ++i)
            rows.append(root->child(i));
        updateSetCheckStates(rows, true);
        m_mapSetRoots.insert(caseID, root);
    }
    m_pTabWidget->setTabEnabled(s_iSetsTab, root->childCount() > 0);
    if (m_pTWSets->topLevelItem(0) != root)
    {
        if (m_pTWSets->topLevelItemCount() > 0)
            m_pTWSets->takeTopLevelItem(0);
        m_pTWSets->insertTopLevelItem(0, root);
        m_pTWSets->expandAll();
        m_pTWSets->clearSelection();
    }
    m_iAllSetsCheckState = root->checkState(0);
    const BKFrameGenerator* generator = Generator(XKFindCaseFrameSet(caseID));
    const int mode = generator ? generator->GetSetMode() : s_iIgnoreSets;
    if (QAbstractButton* button = m_pBGSetDrawStyle->button(mode))
        button->setChecked(true);
    if (mode == s_iIgnoreSets)
        m_pTWSets->clearSelection();
    m_pTWSets->setEnabled(mode != s_iIgnoreSets);
}

void XKSettingsPanel::regenerate(BKFrameSet& frameSet, const QString& message)
{
    XKProgressScope scope;
    BKFrameGenerator* generator = frameSet.GetFrameGenerator();
    if (generator && !generator->GenerateDisplayModel(scope.progress(), -1, false, false))
        XKApplication::showLibraryErrorMessage(*generator, message);
    XKRepaintActiveView();
}

void XKSettingsPanel::slotSetItemClicked(QTreeWidgetItem* item, int)
{
    const auto* row = dynamic_cast<const XKTWSetItem*>(item);
    BKFrameSet* frameSet = row ? XKFindCaseFrameSet(row->m_iCaseID) : nullptr;
    BKFrameGenerator* generator = Generator(frameSet);
    if (!generator)
        return;
    const bool ticked = item->checkState(0) != Qt::Unchecked;
    if (row->m_iSetID != -1)
    {
        if (!SetVisible(*generator, row->m_iSetID, ticked))
            return;
    }
    else if (item->checkState(0) == m_iAllSetsCheckState ||
             !SetAllVisible(*generator, *item, ticked))
        return;
    // The error box is plain text, so the set's name shows as it is spelt.
    QString message = tr("Error while updating element set visibility for '%s'.");
    regenerate(*frameSet, message.replace(QLatin1String("%s"), item->text(0)));
    updateSetCheckStates(allSetItems(), true);
}

void XKSettingsPanel::slotSetItemSelectionChanged()
{
    bool rootSelected = false;
    const QList<QTreeWidgetItem*> rows = selectedOrAll(m_pTWSets, rootSelected);
    const BKFrameGenerator* generator = Generator(FirstSetFrameSet(rows));
    unsigned char combined = 0;
    bool first = true;
    for (const QTreeWidgetItem* item : rows)
    {
        const auto* row = dynamic_cast<const XKTWSetItem*>(item);
        if (!row || row->m_iSetID == -1 || !generator)
            continue;
        const bool visible = generator->GetVisibleSetIDs().Find(row->m_iSetID) >= 0;
        if (first)
            combined = visible ? 1 : 0;
        else if (combined != (visible ? 1 : 0))
            combined = 255;
        first = false;
    }
    disconnect(m_pChbSetVisible, &QCheckBox::stateChanged, this,
               &XKSettingsPanel::slotChbSetVisible);
    m_pChbSetVisible->setTristate(combined == 255);
    m_pChbSetVisible->setCheckState(XKApplication::toCheckState(combined));
    connect(m_pChbSetVisible, &QCheckBox::stateChanged, this, &XKSettingsPanel::slotChbSetVisible);
}

void XKSettingsPanel::slotChbSetVisible(int state)
{
    bool rootSelected = false;
    const QList<QTreeWidgetItem*> rows = selectedOrAll(m_pTWSets, rootSelected);
    const auto* first = rows.isEmpty() ? nullptr : dynamic_cast<const XKTWSetItem*>(rows.first());
    BKFrameSet* frameSet = first ? XKFindCaseFrameSet(first->m_iCaseID) : nullptr;
    BKFrameGenerator* generator = Generator(frameSet);
    if (generator)
    {
        const bool visible = state != Qt::Unchecked;
        bool changed = false;
        if (rootSelected)
            changed = SetAllVisible(*generator, *m_pTWSets->topLevelItem(0), visible);
        else
            for (const QTreeWidgetItem* item : rows)
                if (const auto* row = dynamic_cast<const XKTWSetItem*>(item))
                    changed = SetVisible(*generator, row->m_iSetID, visible) || changed;
        if (changed)
        {
            regenerate(*frameSet, tr("Error while updating element set visibility."));
            updateSetCheckStates(allSetItems(), true);
        }
    }
    m_pChbSetVisible->setTristate(false);
}

void XKSettingsPanel::slotSetDrawStyleButtonClicked(int mode)
{
    if (m_pTWSets->topLevelItemCount() == 0)
        return;
    if (mode == s_iIgnoreSets)
        m_pTWSets->clearSelection();
    m_pTWSets->setEnabled(mode != s_iIgnoreSets);
    const auto* root = dynamic_cast<const XKTWSetItem*>(m_pTWSets->topLevelItem(0));
    BKFrameSet* frameSet = root ? XKFindCaseFrameSet(root->m_iCaseID) : nullptr;
    BKFrameGenerator* generator = Generator(frameSet);
    if (!generator || generator->GetSetMode() == mode)
        return;
    generator->SetSetMode(mode);
    regenerate(*frameSet, tr("Error while changing element set draw style."));
}

void XKSettingsPanel::slotSetContextMenuRequested(const QPoint& pos)
{
    if (dynamic_cast<const XKTWSetItem*>(m_pTWSets->itemAt(pos)))
        m_pSetContextMenu->exec(m_pTWSets->viewport()->mapToGlobal(pos));
}
