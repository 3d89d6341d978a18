// The case panel's tree of the open file's cases, and the small row classes of the
// application's panels. A case row is put into a view by activation, by the tree's context
// menu or by dragging it onto a view widget; the row of the active view's case is drawn bold,
// that of a case superimposed on the active view italic.
#pragma once

#include "BKOValues.h"

#include <QByteArray>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// The item types of the panels' rows.
enum : int
{
    XK_TW_CASE_ITEM = 13900,
    XK_TW_PART_ITEM = 13901,
    XK_TW_RESULT_ITEM = 13902,
    XK_TW_SET_ITEM = 13903,
    XK_TW_MARLO_VIEWPOINT_ITEM = 13904,
};

// A case of the file; its case id is also column-0 data under Qt::UserRole, which the row
// drawing reads.
class XKTWCaseItem : public QTreeWidgetItem
{
public:
    XKTWCaseItem(QTreeWidget* parent, int type);
    ~XKTWCaseItem() override;

    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    // Name, database and date on their lines: the text of the detailed view.
    QString m_sLongText;
    QString m_sName;
};

// A part of a case, or with all ids -1 the "All parts" root.
class XKTWPartItem : public QTreeWidgetItem
{
public:
    XKTWPartItem(QTreeWidgetItem* parent, int type);
    ~XKTWPartItem() override;

    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    BKPartKey m_partKey;
};

// A result of a case, or with the undefined pair the "Scalars" group.
class XKTWResultItem : public QTreeWidgetItem
{
public:
    XKTWResultItem(QTreeWidgetItem* parent, int type);
    ~XKTWResultItem() override;

    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    // 0 scalar.
    int m_iResultType = -1;
    // Result id and section id.
    BKIntPair m_resultID{-1, -1};
    QString m_sName;
};

// An element set of a case, or with set id -1 the "All sets" root.
class XKTWSetItem : public QTreeWidgetItem
{
public:
    XKTWSetItem(QTreeWidgetItem* parent, int type);
    ~XKTWSetItem() override;

    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    int m_iSetID = -1;
};

class XKTWCases : public QTreeWidget
{
    Q_OBJECT

public:
    explicit XKTWCases(QWidget* parent);

    // Every row is drawn again (after the active case changed).
    void repaintRows();
    // How the row of the case is drawn: bold on a blue tint when the active view shows the
    // case, italic on a lighter tint when it is superimposed there, else as given.
    static QStyleOptionViewItem rowOption(const QStyleOptionViewItem& option, int caseID);
    // The drag data of a case row: name, case id and database id on three lines, UTF-8, the
    // name's line breaks turned into blanks so that the drop reads exactly three lines.
    static QByteArray caseDragData(const XKTWCaseItem& item);

public slots:
    void slotCaseItemActivated(QTreeWidgetItem* item, int column);
    void slotCustomContextMenuRequested(const QPoint& pos);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};
