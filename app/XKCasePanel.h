// The case dock's panel: the open file's cases in the case tree with their snapshot icons,
// and an HTML overview of the selected case (title, description, origin and how it is
// shown). It captures a snapshot icon from the active view the first time a case without
// one is painted there. It only reads: no case, view or setting changes through it.
#pragma once

#include "ui_XKCasePanel_base.h"

#include <QSize>
#include <QWidget>

class XKCasePanel : public QWidget, public Ui::XKCasePanel_base
{
    Q_OBJECT

public:
    XKCasePanel(QWidget* parent, Qt::WindowFlags flags);

    // Empties the tree and the overview (the file was closed).
    void clear();
    // Rebuilds the tree from the application's case list.
    void fillCaseTree();
    // Makes the case's row current; a row without icon takes one at the active view
    // widget's next paint.
    void selectCase(int caseID);
    // The overview of the case with the id in the application's case list; empty when the
    // case or its database is not listed.
    static QString caseOverview(int caseID);

    // The box a snapshot icon is fitted into.
    static constexpr int s_iIconWidth = 128;
    static constexpr int s_iIconHeight = 96;

public slots:
    void slotCasePainted();
    void slotChbShowLargeIconsChanged(int state);
    void slotCaseItemSelectionChanged();

private:
    bool m_bShowLargeIcons = true;
    QSize m_largeIconSize{-1, -1};
};
