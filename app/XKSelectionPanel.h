// The selection dock's panel: the information pages of the selected part, element or node
// of a case in three tabs, the pages' details switches, their links turned into new
// selections, and the browsers zoomed together.
#pragma once

#include "BKODefs.h"
#include "ui_XKSelectionPanel_base.h"

#include <QString>
#include <QWidget>

class BKSelectionManager;
class QUrl;
class XKTextBrowser;
class XKViewCase;

class XKSelectionPanel : public QWidget, public Ui::XKSelectionPanel_base
{
    Q_OBJECT

public:
    XKSelectionPanel(QWidget* parent, Qt::WindowFlags flags);

    // The file is closed: no case name, the default pages. The shown case and the details
    // switches stay.
    void clear();
    // The page of the case's first selected item of the tab's kind into its browser; false
    // when the case has no view case, nothing is selected or the selection is of another
    // kind. A blank part page leaves the part browser as it is.
    bool showPartInfo(int caseID);
    bool showElementInfo(int caseID);
    bool showNodeInfo(int caseID);

    // Tabs and the kinds they show: 0 part, 1 element, 2 node.
    static constexpr int s_iPartTab = 0;
    static constexpr int s_iElementTab = 1;
    static constexpr int s_iNodeTab = 2;
    // The tab of select part (8), element (10) or node (9), and back; -1 (16, unset) for
    // other codes (tabs).
    static int tabOfSelectAction(int code);
    static int selectActionOfTab(int tab);

    int shownCaseID() const { return m_iShownCaseID; }
    bool nodeDetails() const { return m_bNodeDetails; }
    bool elementDetails() const { return m_bElementDetails; }
    const QString& noPartSelectedPage() const { return m_strNoPartSelected; }
    const QString& noElementSelectedPage() const { return m_strNoElementSelected; }
    const QString& noNodeSelectedPage() const { return m_strNoNodeSelected; }

public slots:
    void slotChbTabsOnTopChanged(int state);
    void slotAnchorClicked(const QUrl& url);
    void slotTBNodeZoomedByKey(bool zoomedIn);
    void slotTBPartZoomedByKey(bool zoomedIn);
    void slotTBElementZoomedByKey(bool zoomedIn);
    void slotSelectionFinished(BKint caseID);

private:
    // The view case of the case among the frame-set manager's frame sets, or null.
    static XKViewCase* viewCaseOf(int caseID);
    // The page of the kind for the first selected item into the browser.
    bool showInfo(int caseID, int kind, bool details, XKTextBrowser* browser, bool keepOnBlank);
    // The page of the case's part or item link target; nothing for a target that does not
    // parse.
    void followItemLink(XKViewCase& viewCase, const QString& link);
    // A selection a link made: its labels' prefix as the views' picks set it, and the case's
    // views drawn again.
    void showSelectionInViews(BKSelectionManager& selection) const;
    void setDefaultPages();

    bool m_bNodeDetails = false;
    bool m_bElementDetails = false;
    int m_iShownCaseID = -1;
    QString m_strNoPartSelected;
    QString m_strNoElementSelected;
    QString m_strNoNodeSelected;
};
