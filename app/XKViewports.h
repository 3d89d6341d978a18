// The main window's viewports: one to four application view widgets in one of the nine
// layouts. They hand the view manager's views to new widgets in activation order, apply a
// file's viewport configuration and report the case of the view that became active.
#pragma once

#include "BKOJRFxAccess.h"
#include "BKOQViewports.h"
#include "XKUIInputHint.h"

#include <QTimer>

class BKView;
class XKAPIViewWidget;
class XKView;

class XKViewports : public BKQViewports
{
    Q_OBJECT

public:
    explicit XKViewports(QWidget* parent);
    // Deletes every widget's view.
    ~XKViewports() override;

    XKAPIViewWidget* viewWidget(int index) const;
    XKAPIViewWidget* viewWidgetOfView(const BKView* view) const;
    XKView* view(int index) const;
    // The file closed: every widget loses its view.
    void clearViews();
    // Layout 0, and the current layout unless forced, change nothing.
    void setViewportLayout(int layout, bool force);
    // After a file was opened: its layout and cases, or the first case in one view.
    void setupFromViewportConfig(const JRFxAccess::ViewportConfiguration& config);
    bool isSyncNavigation() const { return m_bSyncNavigation; }
    void setSyncNavigation(bool on, bool syncNow);
    // Every widget takes the navigation profile's default mouse action.
    void resetMouseActions();
    // The view keeps turning by the last rotation step of the user's rotation.
    void spinView(int viewID);
    // The view with the id stops turning; null when there is none.
    XKView* stopSpinningView(int viewID);

    BKQAPIViewWidget* CreateViewWidget(QWidget* parent, int index) override;
    // The running library instance's view manager; null before initialisation.
    static BKViewManager* viewManager();

signals:
    // The case id of the active view's current frame set, -1 without one.
    void signalActiveCaseChanged(int caseID);
    // A select click finished in a view showing the case.
    void signalSelectionFinished(int caseID);
    // A distance measurement was completed.
    void signalAnnotationFinished();

public slots:
    // The follow-up of a widget's special action, then the widgets' mouse actions reset.
    void slotSpecialMouseActionFinished(XKUIMouseActionType code, int viewID);
    void slotActiveViewChanged();
    // One tick of the spinning views; re-armed while any view spins.
    void slotSpinTimer();

private:
    bool m_bSyncNavigation = false;
    bool m_bContextErrorShown = false;
    // Single-shot; restarting it keeps one tick pending however often spinning is started.
    QTimer m_spinTimer;
};
