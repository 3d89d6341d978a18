// The settings dock's panel: for the active case, the table of its parts, whose ticks show
// and hide them and whose selected rows take draw style, mesh lines and outline mesh (and
// are highlighted in the views), and the table of its element sets, whose ticks and mode
// buttons choose the elements the frame generator builds. Every change goes straight into
// the case's frame set and repaints the views that show it.
#pragma once

#include "ui_XKSettingsPanel_base.h"

#include <QList>
#include <QMap>
#include <QWidget>

class BKFrameSet;
class BKPropertyValue;
class QButtonGroup;
class QCheckBox;
class QMenu;
class QTreeWidgetItem;
class XKTWPartItem;
class XKTWSetItem;

class XKSettingsPanel : public QWidget, public Ui::XKSettingsPanel_base
{
    Q_OBJECT

public:
    XKSettingsPanel(QWidget* parent, Qt::WindowFlags flags);
    ~XKSettingsPanel() override;

    // Forgets every case's tables (the file was closed).
    void clear();
    // Every row of a table in tree order, its root first.
    QList<QTreeWidgetItem*> allPartItems() const;
    QList<QTreeWidgetItem*> allSetItems() const;
    QMenu* partContextMenu() const { return m_pPartContextMenu; }
    QMenu* setContextMenu() const { return m_pSetContextMenu; }
    QCheckBox* setVisibleBox() const { return m_pChbSetVisible; }

public slots:
    void slotChbTabsOnTopChanged(int state);
    void slotChbPartSettingsAsContextMenu(int state);
    void slotPartContextMenuRequested(const QPoint& pos);
    void slotSetContextMenuRequested(const QPoint& pos);
    void slotActiveCaseChanged(int caseID);
    void slotPartItemSelectionChanged();
    void slotSetItemSelectionChanged();
    void slotUnHighlightAllParts();
    void slotPartItemClicked(QTreeWidgetItem* item, int column);
    void slotSetItemClicked(QTreeWidgetItem* item, int column);
    void slotPartDrawStyleButtonClicked(int style);
    void slotSurfaceStyleButtonClicked(int propertyID);
    void slotChbSetVisible(int state);
    void slotSetDrawStyleButtonClicked(int mode);
    void slotSetDisplacementScaling();

private:
    // Parts table (XKSettingsPanel.cpp).
    //
    // The draw-style group from the rows' part attributes: optionally the rows' ticks, and
    // the buttons from their combined values.
    void updatePartControls(const QList<QTreeWidgetItem*>& rows, bool writeRowStates,
                            bool updateButtons);
    // The value on every part row's attributes; repaints and answers whether any changed.
    bool applyPartProperty(const QList<QTreeWidgetItem*>& rows, const BKPropertyValue& value);
    // Highlight only the rows' parts; with no rows none of the active case's parts.
    void highlightParts(const QList<QTreeWidgetItem*>& rows);
    // The selected rows, or every row when the root is among them.
    QList<QTreeWidgetItem*> selectedOrAll(QTreeWidget* table, bool& rootSelected) const;
    void showPartRoot(int caseID);

    // Element-set table (XKSettingsPanelSets.cpp).
    void buildSetControls();
    void updateSetCheckStates(const QList<QTreeWidgetItem*>& rows, bool writeRowStates);
    void showSetRoot(int caseID);
    // Builds the display model again after a set change; a failure shows the message with
    // the generator's error.
    void regenerate(BKFrameSet& frameSet, const QString& message);

    QButtonGroup* m_pBGPartDrawStyle = nullptr;
    QButtonGroup* m_pBGSurfaceStyle = nullptr;
    QMenu* m_pPartContextMenu = nullptr;
    int m_iAllPartsCheckState = Qt::Checked;
    QMap<int, QTreeWidgetItem*> m_mapPartRoots;

    QButtonGroup* m_pBGSetDrawStyle = nullptr;
    QMenu* m_pSetContextMenu = nullptr;
    QCheckBox* m_pChbSetVisible = nullptr;
    int m_iAllSetsCheckState = Qt::Checked;
    QMap<int, QTreeWidgetItem*> m_mapSetRoots;
};
