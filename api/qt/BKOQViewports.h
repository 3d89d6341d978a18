// BKQViewports: the frame in the main window's centre that lays out one to four view widgets
// in one of nine arrangements of up to three splitters, optionally each inside a container
// whose border shows the active view, and hands the view manager's views to the widgets. A
// layout change builds new widgets; the views survive in the view manager.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPalette>

class BKIntArray;
class BKQAPIViewWidget;
class BKViewManager;
class QHBoxLayout;
class QSplitter;

// A frame around one view widget whose border colour shows whether its view is active.
class BKQVPWidgetContainer : public QFrame
{
    Q_OBJECT

public:
    BKQVPWidgetContainer(QWidget* parent, const QString& name);

    void SetActive(bool active, bool force);
    // Shows the active flag of the contained widget's view.
    void UpdateActiveState(bool force);
    BKQAPIViewWidget* GetViewWidget() const { return m_pViewWidget; }
    bool IsActive() const { return m_bActive; }
    bool GetHighlight() const { return m_bHighlight; }
    QColor GetActiveColor() const { return m_ActiveColor; }
    QColor GetInactiveColor() const { return m_InactiveColor; }

protected:
    // The first polished widget child goes into the layout; a view widget child becomes the
    // contained widget.
    void childEvent(QChildEvent* event) override;

private:
    BKQAPIViewWidget* m_pViewWidget;
    QHBoxLayout* m_pBoxLayout;
    QPalette m_Palette;
    bool m_bActive;
    bool m_bHighlight;
    int m_iBorderWidth;
    QColor m_ActiveColor;
    QColor m_InactiveColor;
};

class BKQViewports : public QFrame
{
    Q_OBJECT

public:
    // Layout flags of one layout type; orientation is Qt's (1 side by side, 2 one above the
    // other).
    struct LayoutFlags
    {
        bool split;
        int orientation;
        bool firstSub;
        bool secondSub;
    };

    BKQViewports(QWidget* parent, const QString& name);

    virtual void Relayout(bool split, int orientation, bool firstSub, bool secondSub,
                          BKViewManager* viewManager, bool shownViewsFirst);
    // 0 rebuilds the current type; a type outside 1-9 is ignored.
    virtual void SetLayoutType(int type, BKViewManager* viewManager, bool shownViewsFirst);
    // Shows the views of the ids (all of the manager's without them), the preferred ones
    // first.
    virtual void AssignViews(BKViewManager* viewManager, const BKIntArray* viewIds,
                             const BKIntArray* preferredIds);
    virtual void RefreshActiveViewState();
    // Builds splitters, containers and widgets; the number of view widgets.
    virtual int CreateLayout(bool split, int orientation, bool firstSub, bool secondSub);
    virtual BKQAPIViewWidget* CreateViewWidget(QWidget* parent, int index);
    virtual BKQVPWidgetContainer* CreateContainer(QWidget* parent, int index);

    int GetLayoutType() const { return m_iLayoutType; }
    int GetNumViewports() const;
    BKQAPIViewWidget* GetViewWidget(int index) const;
    BKQVPWidgetContainer* GetContainer(int index) const;
    BKQAPIViewWidget* GetViewWidgetWithoutView() const;
    int FindViewIndex(int viewId) const;
    bool GetUseContainers() const { return m_bUseContainers; }
    void SetUseContainers(bool use) { m_bUseContainers = use; }
    QSplitter* GetMainSplitter() const { return m_pSplitterMain; }
    QSplitter* GetFirstSubSplitter() const { return m_pSplitterSub1; }
    QSplitter* GetSecondSubSplitter() const { return m_pSplitterSub2; }

    static int GetLayoutTypeFromFlags(bool split, int orientation, bool firstSub, bool secondSub);
    static bool GetFlagsFromLayoutType(int type, LayoutFlags& flags);
    // Sizes the splitter's first two panes in the ratio a : b (even for equal or empty
    // weights).
    static void SetSplitterRatio(QSplitter* splitter, int a, int b);
    // The order in which ids are shown on n widgets: the ids that are among the first n
    // preferred ones present, then the others, each group in the order of ids.
    static void OrderViewIds(const BKIntArray& ids, const BKIntArray* preferredIds, int n,
                             BKIntArray& order);

public slots:
    void slotRefreshActiveViewStateFromAPI();

private:
    // The widget of a pane, inside its container when containers are on.
    void CreatePane(QSplitter* splitter, int index);
    QSplitter* CreateSplitter(QWidget* parent, const char* name, Qt::Orientation orientation);
    void DestroyLayout();

    int m_iLayoutType;
    bool m_bUseContainers;
    BKQAPIViewWidget* m_apViewWidgets[4];
    BKQVPWidgetContainer* m_apContainers[4];
    QSplitter* m_pSplitterMain;
    QSplitter* m_pSplitterSub1;
    QSplitter* m_pSplitterSub2;
    QHBoxLayout* m_pBoxLayout;
};
