/*
 * Lets a user put a case from the tree into a view, either in place of the one shown or
 * superimposed on it. Activating a row and the context menu both end in the view widget's
 * assignCase, while a drag only packs the case's name and ids for the drop target. Bold and italic
 * marks are not stored in the rows: each paint asks the active view which case it shows or
 * superimposes, so a change there becomes visible only once the rows are drawn again.
 */
#include "XKTWCases.h"

#include "BKOFrameSet.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QActionGroup>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

XKTWCaseItem::XKTWCaseItem(QTreeWidget* parent, int type) : QTreeWidgetItem(parent, type) {}

XKTWCaseItem::~XKTWCaseItem() = default;

XKTWPartItem::XKTWPartItem(QTreeWidgetItem* parent, int type) : QTreeWidgetItem(parent, type) {}

XKTWPartItem::~XKTWPartItem() = default;

XKTWResultItem::XKTWResultItem(QTreeWidgetItem* parent, int type) : QTreeWidgetItem(parent, type) {}

XKTWResultItem::~XKTWResultItem() = default;

XKTWSetItem::XKTWSetItem(QTreeWidgetItem* parent, int type) : QTreeWidgetItem(parent, type) {}

XKTWSetItem::~XKTWSetItem() = default;

namespace
{
// The base brush alpha of the active view's row and of a superimposed case's row.
constexpr int s_iCurrentRowAlpha = 85;
constexpr int s_iSuperimposedRowAlpha = 41;

// Whether the view's current frame set is the case's.
bool ShowsCase(const BKView* view, int caseID)
{
    // A null view, or one without a frame set, shows no case; the menu code relies on this when it
    // passes on a view it has not tested.
    const BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet && frameSet->GetID() == caseID;
}

bool Superimposes(const BKView* view, int caseID)
{
    return view && view->FindSuperimposedFrameSet(caseID) != -1;
}

// One checkable menu entry per view widget, carrying its index.
void AddViewEntries(QMenu& menu, QActionGroup& group, int count)
{
    // Groups are exclusive by default, which would let only one view be checked and keep a click
    // from unchecking it; several views can hold the same case, and unchecking is how a
    // superimposed one is removed.
    group.setExclusive(false);
    for (int i = 0; i < count; ++i)
    {
        QAction* action = menu.addAction(XKTWCases::tr("View %1").arg(i));
        action->setCheckable(true);
        action->setData(i);
        group.addAction(action);
    }
}
} // namespace

XKTWCases::XKTWCases(QWidget* parent) : QTreeWidget(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &XKTWCases::slotCustomContextMenuRequested);
    connect(this, &QTreeWidget::itemActivated, this, &XKTWCases::slotCaseItemActivated);
}

void XKTWCases::repaintRows()
{
    // The widget's full size is at least that of its viewport, so no visible row is left out.
    setDirtyRegion(QRegion(0, 0, width(), height()));
}

QByteArray XKTWCases::caseDragData(const XKTWCaseItem& item)
{
    // Works on a copy, so the item keeps its name. For example, name "A\nB" with case 3 and
    // database 1 gives "A B\n3\n1".
    QString name = item.m_sName;
    for (QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator),
                            QChar(QChar::ParagraphSeparator)})
        name.replace(lineBreak, QChar(u' '));
    return (name + QChar(u'\n') + QString::number(item.m_iCaseID) + QChar(u'\n') +
            QString::number(item.m_iDatabaseID))
        .toUtf8();
}

void XKTWCases::slotCaseItemActivated(QTreeWidgetItem* item, int column)
{
    // Rows of another class and activations outside column 0 are ignored.
    auto* caseItem = dynamic_cast<XKTWCaseItem*>(item);
    XKAPIViewWidget* widget = XKApplication::activeViewWidget();
    if (column != 0 || !caseItem || !widget)
        return;
    widget->assignCase(caseItem->m_iCaseID, caseItem->m_iDatabaseID, false);
}

QStyleOptionViewItem XKTWCases::rowOption(const QStyleOptionViewItem& option, int caseID)
{
    QStyleOptionViewItem marked(option);
    const XKView* view = XKApplication::activeView();
    // Tested first, so a case that is both current and superimposed gets the bold style.
    if (ShowsCase(view, caseID))
    {
        marked.font.setWeight(QFont::Bold);
        marked.palette.setBrush(QPalette::Inactive, QPalette::Base,
                                QBrush(QColor(0, 0, 255, s_iCurrentRowAlpha)));
    }
    else if (Superimposes(view, caseID))
    {
        marked.font.setItalic(true);
        marked.palette.setBrush(QPalette::Inactive, QPalette::Base,
                                QBrush(QColor(0, 0, 255, s_iSuperimposedRowAlpha)));
    }
    return marked;
}

void XKTWCases::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    // The id is read from column 0 whatever column the index has; a row without that data reads as
    // case 0.
    const int caseID = index.sibling(index.row(), 0).data(Qt::UserRole).toInt();
    QTreeWidget::drawRow(painter, rowOption(option, caseID), index);
}

QMimeData* XKTWCases::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QMimeData* data = QTreeWidget::mimeData(items);
    // The case format is added only when exactly one case row is dragged; any other selection
    // carries just the base class's data.
    const auto* caseItem =
        items.size() == 1 ? dynamic_cast<const XKTWCaseItem*>(items[0]) : nullptr;
    if (data && caseItem)
        data->setData(QLatin1String(XKAPIViewWidget::s_strCaseMimeType), caseDragData(*caseItem));
    return data;
}

void XKTWCases::slotCustomContextMenuRequested(const QPoint& pos)
{
    XKView* active = XKApplication::activeView();
    auto* item = dynamic_cast<XKTWCaseItem*>(itemAt(pos));
    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    XKViewports* viewports = window ? window->viewports() : nullptr;
    if (!active || topLevelItemCount() == 0 || !item || !viewports)
        return;
    setCurrentItem(item);
    const int count = viewports->GetNumViewports();
    // The ids are copied because the menu runs its own event loop; nothing after it reads the
    // item.
    const int id = item->m_iCaseID;
    const int databaseID = item->m_iDatabaseID;

    QMenu menu(this);
    QAction* assignActive = menu.addAction(tr("Assign Case to Active View"));
    assignActive->setCheckable(true);
    if (ShowsCase(active, id))
    {
        assignActive->setChecked(true);
        assignActive->setEnabled(false);
    }
    QMenu* assignMenu =
        menu.addMenu(QIcon(QStringLiteral(":/viewports_4v_16x16.png")), tr("Assign Case to View"));
    // Parented to the submenu yet on the stack: being declared after the menu, the group is
    // destroyed first and detaches itself, so the menu does not delete it again.
    QActionGroup assignGroup(assignMenu);
    AddViewEntries(*assignMenu, assignGroup, count);
    for (QAction* action : assignGroup.actions())
        if (ShowsCase(viewports->view(action->data().toInt()), id))
        {
            action->setChecked(true);
            action->setEnabled(false);
        }
    assignMenu->setEnabled(count != 1);
    menu.addSeparator();

    QAction* superimposeActive = menu.addAction(tr("Superimpose Case on Active View"));
    superimposeActive->setCheckable(true);
    superimposeActive->setChecked(Superimposes(active, id));
    // Superimposing needs a view that already shows a different case.
    superimposeActive->setEnabled(!ShowsCase(active, id) && active->GetCurrentFrameSet());
    QMenu* superimposeMenu = menu.addMenu(QIcon(QStringLiteral(":/viewports_4v_16x16.png")),
                                          tr("Superimpose Case to View"));
    QActionGroup superimposeGroup(superimposeMenu);
    AddViewEntries(*superimposeMenu, superimposeGroup, count);
    for (QAction* action : superimposeGroup.actions())
    {
        const XKView* view = viewports->view(action->data().toInt());
        action->setChecked(Superimposes(view, id));
        action->setEnabled(view && !ShowsCase(view, id) && view->GetCurrentFrameSet());
    }
    superimposeMenu->setEnabled(count != 1);

    // Qt toggles a checkable entry before exec returns, so isChecked below is the new state:
    // clicking a checked superimpose entry gives false and removes the case.
    QAction* chosen = menu.exec(viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    XKAPIViewWidget* widget = nullptr;
    if (chosen == assignActive || chosen == superimposeActive)
        widget = XKApplication::activeViewWidget();
    else if (chosen->actionGroup() == &assignGroup || chosen->actionGroup() == &superimposeGroup)
        widget = viewports->viewWidget(chosen->data().toInt());
    if (!widget)
        return;
    // Assign entries are handled before the check state is looked at, since it matters only for
    // superimposing.
    if (chosen == assignActive || chosen->actionGroup() == &assignGroup)
        widget->assignCase(id, databaseID, false);
    else if (chosen->isChecked())
        widget->assignCase(id, databaseID, true);
    else
        widget->removeSuperimposedCase(id);
}
